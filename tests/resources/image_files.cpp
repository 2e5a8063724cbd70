/*
 * Builds BMP, TGA and JPEG files in memory from spec structs and runs a decoder over the bytes.
 * The BMP and TGA builders start from a zeroed header, patch its fields at fixed offsets with the
 * little-endian writers and append the pixel data; the JPEG builder feeds its samples through
 * libjpeg. Spec values go into the headers as given, so a header and its data can disagree. Decode
 * copies the raw array a decoder hands over into a Decoded, whose colours tests can then compare
 * through Near565.
 */
#include "tests/resources/image_files.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "engine/resources/pixel_formats.h"

void PutLe16(Bytes& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, so 0x11223344 is stored as 44 33 22 11. The string must already reach
// at + 3, because nothing here grows it.
void PutLe32(Bytes& bytes, size_t at, uint32_t value) {
    PutLe16(bytes, at, value & 0xFFFF);
    PutLe16(bytes, at + 2, value >> 16);
}

uint16_t Rgb(uint32_t rgb) { return Rgb888To565(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }

Bytes BuildBmp(const BmpSpec& spec) {
    Bytes pixels;
    if (spec.compression == 1) {
        pixels = spec.rle;
    } else {
        for (const Bytes& row : spec.rows) {
            pixels += row;
            // The outer % 4 turns a padding of 4 into none: a row of 6 bytes gets 2 zeros, a row
            // of 8 gets 0.
            pixels.append((4 - row.size() % 4) % 4, '\0');
        }
    }
    // The palette follows the 14-byte file header and the information header: with infoSize 40 and
    // two entries it starts at 54, and the pixels start at 62.
    const size_t paletteAt = 14 + spec.infoSize;
    const size_t dataAt = paletteAt + 4 * spec.palette.size();
    // Fields not set below stay zero. The fixed offsets reach byte 49, so headers and palette
    // together must take at least 50 bytes.
    Bytes file(dataAt, '\0');
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(file, 2, static_cast<uint32_t>(dataAt + pixels.size()));
    PutLe32(file, kBmpDataOffsetAt, static_cast<uint32_t>(dataAt));
    PutLe32(file, kBmpInfoSizeAt, spec.infoSize);
    PutLe32(file, kBmpWidthAt, static_cast<uint32_t>(spec.width));
    // A negative height keeps its two's complement bits: -1 is stored as 0xFFFFFFFF.
    PutLe32(file, kBmpHeightAt, static_cast<uint32_t>(spec.height));
    PutLe16(file, 26, 1);
    PutLe16(file, kBmpBitsAt, spec.bits);
    PutLe32(file, kBmpCompressionAt, spec.compression);
    PutLe32(file, 34, static_cast<uint32_t>(pixels.size()));
    PutLe32(file, 46, spec.coloursUsed);
    // Little-endian order puts an 0xRRGGBB entry into the file as B, G, R, 0.
    for (size_t i = 0; i < spec.palette.size(); ++i) PutLe32(file, paletteAt + 4 * i, spec.palette[i]);
    return file + pixels;
}

Bytes BuildTga(const TgaSpec& spec) {
    Bytes file(18, '\0');
    file[0] = static_cast<char>(spec.id.size());
    file[1] = static_cast<char>(spec.colourMapType);
    file[2] = static_cast<char>(spec.imageType);
    PutLe16(file, 5, spec.colourMapLength);
    file[7] = static_cast<char>(spec.colourMapBits);
    PutLe16(file, 12, spec.width);
    PutLe16(file, 14, spec.height);
    file[16] = static_cast<char>(spec.depth);
    file[17] = static_cast<char>(spec.descriptor);
    file += spec.id;
    // Entry bits are rounded up to whole bytes: 256 entries of 15 bits take 512 bytes.
    if (spec.colourMapType == 1) file.append(size_t{spec.colourMapLength} * ((spec.colourMapBits + 7) / 8), '\0');
    return file + spec.data;
}

Bytes Bgr(uint32_t rgb) {
    return Bytes{static_cast<char>(rgb & 0xFF), static_cast<char>((rgb >> 8) & 0xFF), static_cast<char>(rgb >> 16)};
}

Bytes Bgra(uint32_t rgb, uint8_t alpha) { return Bgr(rgb) + static_cast<char>(alpha); }

Bytes EncodeJpeg(const JpegSpec& spec) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);  // the inputs are well formed: libjpeg's exit never comes
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Given a null buffer, libjpeg allocates the output with malloc and grows it as needed. The
    // caller owns the result, hence the free at the end.
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = static_cast<JDIMENSION>(spec.width);
    cinfo.image_height = static_cast<JDIMENSION>(spec.height);
    cinfo.input_components = spec.components;
    cinfo.in_color_space = spec.components == 1 ? JCS_GRAYSCALE : spec.components == 4 ? JCS_CMYK : JCS_RGB;
    // The defaults depend on in_color_space, so that is set before, and the settings below come
    // after or they would be overwritten.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    if (!spec.subsampled) {
        for (int i = 0; i < cinfo.num_components; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    }
    if (spec.progressive) jpeg_simple_progression(&cinfo);
    // Declared outside the branch because cinfo keeps a pointer into it until compression has
    // finished.
    std::vector<jpeg_scan_info> scans;
    if (spec.scanPerCoefficient) {
        // Zeroed, Ss = Se = 0 picks coefficient 0 alone. libjpeg switches to progressive mode for
        // such a partial range, so spec.progressive need not be set.
        jpeg_scan_info dc{};
        dc.comps_in_scan = cinfo.num_components;
        for (int c = 0; c < cinfo.num_components; ++c) dc.component_index[c] = c;
        scans.push_back(dc);
        for (int c = 0; c < cinfo.num_components; ++c) {
            for (int k = 1; k < 64; ++k) {
                // A progressive scan of further coefficients may hold one component only, and that
                // component's DC scan has to come first.
                jpeg_scan_info ac{};
                ac.comps_in_scan = 1;
                ac.component_index[0] = c;
                ac.Ss = ac.Se = k;
                scans.push_back(ac);
            }
        }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg accepts extra markers only between the start of compression and the first scanline,
    // with at most 65533 bytes in each.
    if (spec.commentBytes > 0) {
        const Bytes comment(spec.commentBytes, 'c');
        jpeg_write_marker(&cinfo, JPEG_COM, reinterpret_cast<const JOCTET*>(comment.data()),
                          static_cast<unsigned>(comment.size()));
    }
    const size_t stride = static_cast<size_t>(spec.width) * spec.components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The cast is needed because libjpeg's row type is not const, though it only reads the
        // row. Writing advances next_scanline, which ends the loop.
        JSAMPROW row = const_cast<JSAMPLE*>(spec.samples.data() + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes file(reinterpret_cast<char*>(out), outSize);
    std::free(out);
    return file;
}

// Blocks take colours row by row and start over at the end of the list: with 4 blocks a row and 5
// colours, block (2, 1) is number 6 and gets colour 1. The list must not be empty; grey uses only
// the low byte.
JpegSpec FlatBlocksJpeg(int blocksWide, int blocksHigh, int components, const std::vector<uint32_t>& colours) {
    JpegSpec spec;
    spec.width = blocksWide * 8;
    spec.height = blocksHigh * 8;
    spec.components = components;
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            const uint32_t colour = colours[static_cast<size_t>((y / 8) * blocksWide + x / 8) % colours.size()];
            if (components == 1) {
                spec.samples.push_back(static_cast<uint8_t>(colour & 0xFF));
            } else {
                spec.samples.push_back(static_cast<uint8_t>(colour >> 16));
                spec.samples.push_back(static_cast<uint8_t>(colour >> 8));
                spec.samples.push_back(static_cast<uint8_t>(colour));
            }
        }
    }
    return spec;
}

JpegSpec NoiseJpeg(int width, int height) {
    JpegSpec spec;
    spec.width = width;
    spec.height = height;
    // The fixed seed gives the same noise in each run. Overflow wraps modulo 2^32, and the samples
    // come from bits 16 to 23, as the low bits of such a generator repeat quickly. The first
    // sample is 160.
    uint32_t x = 12345;
    for (int i = 0; i < width * height * 3; ++i) {
        x = x * 214013 + 2531011;
        spec.samples.push_back(static_cast<uint8_t>(x >> 16));
    }
    return spec;
}

Decoded Decode(DecodeFunction decode, const Bytes& file) {
    Decoded decoded;
    uint16_t* pixels = reinterpret_cast<uint16_t*>(1);  // must come back null on failure
    int32_t width = -1;
    int32_t height = -1;
    decoded.result = decode(reinterpret_cast<const uint8_t*>(file.data()), static_cast<int32_t>(file.size()), &pixels,
                            &width, &height);
    if (Succeeded(decoded.result)) {
        decoded.width = width;
        decoded.height = height;
        if (pixels != nullptr && width > 0 && height > 0) {
            decoded.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
        }
        // The decoder must have allocated with new[]. A success without pixels is harmless here,
        // since deleting null does nothing.
        delete[] pixels;
    } else {
        // Nothing is freed on failure, because the pointer may still be the made-up address 1.
        decoded.nullOnFailure = pixels == nullptr;
    }
    return decoded;
}

bool Near565(uint16_t a, uint16_t b, int steps) {
    // The values are widened to int, so a difference can go negative and both directions are
    // tested. Channels are compared apart: 0xF800 and 0xF000 are 2048 apart as numbers but one red
    // step as colours.
    auto close = [steps](int x, int y) { return x - y <= steps && y - x <= steps; };
    return close(a >> 11, b >> 11) && close((a >> 5) & 0x3F, (b >> 5) & 0x3F) && close(a & 0x1F, b & 0x1F);
}
