#include "engine/resources/jpeg_codec.h"

#include <new>

#include "engine/core/log.h"
#include "engine/resources/jpeg_support_internal.h"
#include "engine/resources/pixel_formats.h"

namespace {

// A progressive file may hold any number of scans, each a pass over the whole picture; a hostile
// one with thousands of empty scans would keep the decoder busy for minutes. Real files have a
// dozen at most.
constexpr int kMaxScans = 100;

struct ScanLimit {
    jpeg_progress_mgr pub;  // first, so libjpeg's progress pointer is also ours
};

void CheckScanCount(j_common_ptr cinfo) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxScans) {
        Log("JPEG: more than %d scans; not decoded.\n", kMaxScans);
        std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
    }
}

void ConvertRow(const JSAMPLE* row, int components, uint32_t width, uint16_t* out) {
    if (components == 3) {
        for (uint32_t x = 0; x < width; ++x, row += 3) out[x] = Rgb888To565(row[0], row[1], row[2]);
    } else {
        for (uint32_t x = 0; x < width; ++x) out[x] = Rgb888To565(row[x], row[x], row[x]);
    }
}

Result Refuse(j_decompress_ptr cinfo, const char* reason) {
    Log("JPEG: %s; not decoded.\n", reason);
    jpeg_destroy_decompress(cinfo);
    return kFail;
}

}  // namespace

Result DecodeJpeg(const uint8_t* data, int32_t size, uint16_t** pixels, int32_t* width, int32_t* height) {
    if (pixels == nullptr || width == nullptr || height == nullptr) return kInvalidArgument;
    *pixels = nullptr;

    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    ScanLimit scanLimit{};
    scanLimit.pub.progress_monitor = CheckScanCount;
    // Written after the jump point and read after a jump back: volatile keeps it out of registers.
    uint16_t* volatile out = nullptr;

    cinfo.err = InitJpegErrorManager(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete[] out;
        return kFail;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &scanLimit.pub;
    SetJpegMemorySource(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // A header can claim any size in a few bytes: refused before libjpeg allocates for it.
    if (!IsDecodableSize(cinfo.image_width, cinfo.image_height)) {
        return Refuse(&cinfo, "the picture is too large");
    }
    if (cinfo.num_components != 1 && cinfo.num_components != 3) {
        return Refuse(&cinfo, "only greyscale and three-component files are read");
    }
    jpeg_start_decompress(&cinfo);

    const uint32_t w = cinfo.output_width;
    const uint32_t h = cinfo.output_height;
    const int components = cinfo.output_components;
    if (!IsDecodableSize(w, h) || (components != 1 && components != 3)) {
        return Refuse(&cinfo, "unexpected output format");
    }
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                w * static_cast<uint32_t>(components), 1);
    out = new (std::nothrow) uint16_t[static_cast<size_t>(w) * h];
    if (out == nullptr) {
        Log("JPEG: no memory for %u x %u pixels.\n", w, h);
        jpeg_destroy_decompress(&cinfo);
        return kOutOfMemory;
    }
    while (cinfo.output_scanline < h) {
        const uint32_t y = cinfo.output_scanline;
        // Our source never suspends, so every call delivers a row; anything else would loop.
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) {
            delete[] out;
            return Refuse(&cinfo, "the decoder delivered no row");
        }
        ConvertRow(row[0], components, w, out + static_cast<size_t>(y) * w);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);

    *pixels = out;
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
    return kOk;
}
