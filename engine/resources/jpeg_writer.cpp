/*
 * Codes 565 pixels as a JPEG in memory and, for WriteJpeg, puts the result on disk. EncodeJpeg
 * widens one row at a time to 8-bit RGB and hands it to libjpeg, which writes into a
 * JpegMemoryDestination through its Init, Grow and Term callbacks. The destination's block and the
 * row buffer are plain new[] memory, so each way out of EncodeJpeg frees them by hand, including
 * the jump back from a libjpeg error.
 */
#include <cstring>
#include <new>
#include <vector>

#include <jerror.h>

#include "engine/core/log.h"
#include "engine/resources/jpeg_codec.h"
#include "engine/resources/jpeg_support_internal.h"
#include "engine/resources/pixel_formats.h"
#include "engine/system/files.h"

namespace {

// Collects the coded file in one growing block, so that it reaches the disk whole or not at all.
struct JpegMemoryDestination {
    static constexpr size_t kFirstBlock = 64 * 1024;

    jpeg_destination_mgr pub;  // first, so libjpeg's dest pointer is also ours
    uint8_t* block;
    size_t capacity;
    size_t used;

    static JpegMemoryDestination* Of(j_compress_ptr cinfo) {
        return reinterpret_cast<JpegMemoryDestination*>(cinfo->dest);
    }

    // libjpeg calls this from jpeg_start_compress, so from that call on there is a block to free.
    static void Init(j_compress_ptr cinfo) {
        JpegMemoryDestination* dest = Of(cinfo);
        dest->block = new (std::nothrow) uint8_t[kFirstBlock];
        if (dest->block == nullptr) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
        dest->capacity = kFirstBlock;
        dest->pub.next_output_byte = dest->block;
        dest->pub.free_in_buffer = dest->capacity;
    }

    // Called with the block full: doubles it.
    static boolean Grow(j_compress_ptr cinfo) {
        JpegMemoryDestination* dest = Of(cinfo);
        uint8_t* larger = new (std::nothrow) uint8_t[dest->capacity * 2];
        // The old block is still in dest here, so the error path in EncodeJpeg can free it.
        if (larger == nullptr) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
        std::memcpy(larger, dest->block, dest->capacity);
        delete[] dest->block;
        dest->block = larger;
        // Output goes on behind the copied bytes: growing from 65536 to 131072 leaves the second
        // 65536 free, which is the old capacity. That is why capacity is doubled last.
        dest->pub.next_output_byte = larger + dest->capacity;
        dest->pub.free_in_buffer = dest->capacity;
        dest->capacity *= 2;
        return TRUE;
    }

    // Called from jpeg_finish_compress; used stays 0 until then. With a capacity of 131072 and
    // 31072 bytes free, the file is 100000 bytes long.
    static void Term(j_compress_ptr cinfo) {
        JpegMemoryDestination* dest = Of(cinfo);
        dest->used = dest->capacity - dest->pub.free_in_buffer;
    }
};

// Writes three samples per pixel in the order red, green, blue: 0x8410 holds 16, 32 and 16 and
// becomes 131, 129, 131.
void ExpandRow(const uint16_t* pixels, int32_t width, JSAMPLE* out) {
    for (int32_t x = 0; x < width; ++x) {
        const uint16_t pixel = pixels[x];
        *out++ = expand5To8[pixel >> 11];
        *out++ = expand6To8[(pixel >> 5) & 0x3F];
        *out++ = expand5To8[pixel & 0x1F];
    }
}

}  // namespace

Result EncodeJpeg(const uint16_t* pixels, int32_t width, int32_t height, int32_t quality, std::vector<uint8_t>* out) {
    if (pixels == nullptr || out == nullptr || width <= 0 || height <= 0) return kInvalidArgument;

    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    // Zeroed, so that block is null and can be deleted if libjpeg fails before Init has run.
    JpegMemoryDestination dest{};
    dest.pub.init_destination = JpegMemoryDestination::Init;
    dest.pub.empty_output_buffer = JpegMemoryDestination::Grow;
    dest.pub.term_destination = JpegMemoryDestination::Term;
    // Written after the jump point and read after a jump back: volatile keeps it out of registers.
    JSAMPLE* volatile row = nullptr;

    cinfo.err = InitJpegErrorManager(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        delete[] row;
        delete[] dest.block;
        Log("JPEG: the picture could not be coded.\n");
        return kFail;
    }
    jpeg_create_compress(&cinfo);
    // Must follow jpeg_create_compress, which clears the object except for its err field.
    cinfo.dest = &dest.pub;
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Picks its defaults by in_color_space, so that is set before; the quality comes after, or the
    // defaults would replace it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    row = new (std::nothrow) JSAMPLE[static_cast<size_t>(width) * 3];
    if (row == nullptr) {
        jpeg_destroy_compress(&cinfo);
        delete[] dest.block;
        Log("JPEG: no memory for a row.\n");
        return kOutOfMemory;
    }
    // jpeg_write_scanlines advances next_scanline, which also selects the source row, so the loop
    // has no counter of its own.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row};
        ExpandRow(pixels + static_cast<size_t>(cinfo.next_scanline) * width, width, row);
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    delete[] row;

    // The caller's vector is first touched here, so a failed call leaves its contents as they
    // were.
    out->assign(dest.block, dest.block + dest.used);
    delete[] dest.block;
    return kOk;
}

Result WriteJpeg(const char* path, const uint16_t* pixels, int32_t width, int32_t height, int32_t quality) {
    if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0) return kInvalidArgument;
    std::vector<uint8_t> file;
    const Result coded = EncodeJpeg(pixels, width, height, quality, &file);
    // EncodeJpeg has logged the reason without a name; this line adds which file was meant.
    if (Failed(coded)) {
        Log("JPEG [%s]: not written.\n", path);
        return coded;
    }
    const sys::WriteStatus status = sys::WriteFileAtomically(sys::NativePath(path), file.data(), file.size());
    if (status != sys::WriteStatus::Ok) {
        Log("JPEG [%s]: the file could not be %s.\n", path,
            status == sys::WriteStatus::CannotCreate ? "created" : "written");
        return kFail;
    }
    return kOk;
}
