/*
 * Converts between BMP bytes and RGB 565 pixels held top row first. Decoding turns the headers and
 * palette into a checked layout; uncompressed rows are then measured against the file once, before
 * memory is allocated, while run-length codes are bounds-checked as they are read, and only a
 * complete picture reaches the caller. Encoding goes the other way and builds the whole file in
 * memory, and those bytes go to disk only when encoding succeeded.
 */
#include "engine/resources/bmp_codec.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/resources/pixel_formats.h"
#include "engine/system/files.h"

namespace {

constexpr uint16_t kSignature = 0x4D42;  // "BM"
constexpr int32_t kFileHeaderSize = 14;
constexpr int32_t kInfoHeaderSize = 40;
constexpr int32_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;

Result Refuse(const char* reason) {
    Log("BMP: %s; not decoded.\n", reason);
    return kFail;
}

// What the row decoders rely on: once ReadLayout succeeds, width and height have passed
// IsDecodableSize, bits is a supported depth and dataOffset is not beyond the end of the file.
struct BmpLayout {
    int32_t width = 0;
    int32_t height = 0;  // rows in the picture
    bool topDown = false;
    int32_t bits = 0;
    bool rle8 = false;
    int64_t dataOffset = 0;
    uint16_t palette[256] = {};  // entries the file lacks stay black
};

Result ReadLayout(const uint8_t* data, int32_t size, BmpLayout& out) {
    // These 54 bytes cover every fixed field read below, the last being the four at offset 46, so
    // the fields can be read first and judged afterwards.
    if (data == nullptr || size < kHeadersSize) return Refuse("the headers are cut short");
    if (ReadLe16(data) != kSignature) return Refuse("no BM signature");
    const uint32_t infoSize = ReadLe32(data + 14);
    const int32_t width = static_cast<int32_t>(ReadLe32(data + 18));
    const int32_t height = static_cast<int32_t>(ReadLe32(data + 22));
    const uint16_t bits = ReadLe16(data + 28);
    const uint32_t compression = ReadLe32(data + 30);
    const uint32_t coloursUsed = ReadLe32(data + 46);

    // Older, shorter headers lay their fields out differently.
    if (infoSize < kInfoHeaderSize) return Refuse("the information header is too short");
    if (compression != kCompressionNone && !(compression == kCompressionRle8 && bits == 8)) {
        return Refuse("unsupported compression");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return Refuse("unsupported bit count");
    }
    // Widened first: the height of the top-down flag may be INT32_MIN.
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    if (!IsDecodableSize(width, rows)) return Refuse("the picture has no pixels or is too large");

    if (bits <= 8) {
        const uint32_t fullPalette = 1u << bits;
        // A count of 0 or one above 2^bits reads the full palette. An 8-bit file with a count of
        // 16 has 16 entries read, 64 bytes from offset 54 behind a 40-byte header; a pixel index
        // of 20 then finds black.
        const uint32_t entries = coloursUsed >= 1 && coloursUsed < fullPalette ? coloursUsed : fullPalette;
        const int64_t paletteOffset = int64_t{kFileHeaderSize} + infoSize;
        if (paletteOffset + int64_t{4} * entries > size) return Refuse("the palette runs past the end of the file");
        for (uint32_t i = 0; i < entries; ++i) {
            const uint8_t* entry = data + paletteOffset + 4 * i;
            // Palette entries are stored blue, green, red and an unused byte, hence the reversed
            // indices.
            out.palette[i] = Rgb888To565(entry[2], entry[1], entry[0]);
        }
    }

    // The field is 64 bits wide, so a huge stored offset stays positive and fails the comparison
    // with size instead of wrapping negative.
    out.dataOffset = ReadLe32(data + 10);
    if (out.dataOffset > size) return Refuse("the pixel data starts past the end of the file");
    out.width = width;
    out.height = static_cast<int32_t>(rows);
    out.topDown = height < 0;
    out.bits = bits;
    out.rle8 = compression == kCompressionRle8;
    return kOk;
}

// Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so (72 + 31) /
// 32 = 3 words, 12 bytes.
int64_t StoredRowBytes(const BmpLayout& bmp) { return (int64_t{bmp.width} * bmp.bits + 31) / 32 * 4; }

// Every row is padded to 4 bytes, except that the last row's padding is never read.
bool HasUncompressedRows(const BmpLayout& bmp, int32_t size) {
    const int64_t lastRowBytes = (int64_t{bmp.width} * bmp.bits + 7) / 8;
    // For 3 x 2 pixels of 24 bits this asks for 12 + 9 = 21 bytes, not 24.
    return StoredRowBytes(bmp) * (bmp.height - 1) + lastRowBytes <= size - bmp.dataOffset;
}

void DecodeRow(const BmpLayout& bmp, const uint8_t* src, uint16_t* out) {
    const int32_t w = bmp.width;
    switch (bmp.bits) {
        case 1:
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            for (int32_t x = 0; x < w; ++x) out[x] = bmp.palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int32_t x = 0; x < w; ++x) out[x] = bmp.palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
            break;
        case 8:
            for (int32_t x = 0; x < w; ++x) out[x] = bmp.palette[src[x]];
            break;
        case 16:
            for (int32_t x = 0; x < w; ++x) out[x] = Argb1555To565(ReadLe16(src + 2 * x));
            break;
        case 24:
            for (int32_t x = 0; x < w; ++x) out[x] = Rgb888To565(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 32:
            for (int32_t x = 0; x < w; ++x) out[x] = Rgb888To565(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
            break;
        default: break;
    }
}

void DecodeUncompressed(const BmpLayout& bmp, const uint8_t* data, uint16_t* out) {
    const int64_t rowBytes = StoredRowBytes(bmp);
    for (int32_t stored = 0; stored < bmp.height; ++stored) {
        // The output is top row first, so with a height of 3 a bottom-up file's stored row 0 lands
        // in row 2.
        const int32_t row = bmp.topDown ? stored : bmp.height - 1 - stored;
        DecodeRow(bmp, data + bmp.dataOffset + stored * rowBytes, out + int64_t{row} * bmp.width);
    }
}

// RLE8 always runs from the bottom row up. Whatever the codes do not reach (the rest of a line
// ended early, skipped pixels, the rows above an early end) is palette colour 0. False when the
// codes run out before the end-of-bitmap code or the top of the picture.
bool DecodeRle8(const BmpLayout& bmp, const uint8_t* data, int32_t size, uint16_t* out) {
    const int32_t w = bmp.width;
    const uint16_t background = bmp.palette[0];
    int64_t pos = bmp.dataOffset;
    int32_t row = bmp.height - 1;
    int32_t col = 0;
    auto at = [&](int32_t x) -> uint16_t& { return out[int64_t{row} * w + x]; };

    while (row >= 0) {
        if (size - pos < 2) return false;
        const uint8_t n = data[pos];
        const uint8_t v = data[pos + 1];
        pos += 2;
        if (n > 0) {
            // A run does not wrap. With w = 10 and col = 8, a run of 5 writes 2 pixels and leaves
            // col at 10 until an end of line or a delta moves on.
            for (int32_t i = 0; i < n && col < w; ++i) at(col++) = bmp.palette[v];
        } else if (v == 0) {  // end of line
            for (; col < w; ++col) at(col) = background;
            col = 0;
            --row;
        } else if (v == 1) {  // end of bitmap
            break;
        } else if (v == 2) {  // delta: the skipped pixels, wrapping upwards, never past the top row
            if (size - pos < 2) return false;
            // A delta of 3 right and 1 up is walked as 1 * w + 3 pixels: with w = 10 and col = 4,
            // 6 pixels end this row and 7 begin the next, leaving col = 7 one row up. Walking
            // instead of jumping paints each passed pixel, which matters because the array starts
            // uninitialised.
            int64_t skipped = int64_t{data[pos + 1]} * w + data[pos];
            pos += 2;
            if (col == w) {  // a run filled the row up to its end
                col = 0;
                --row;
            }
            for (; skipped > 0 && row >= 0; --skipped) {
                at(col) = background;
                if (++col == w) {
                    col = 0;
                    --row;
                }
            }
        } else {  // absolute run of v indices, padded to a whole word
            if (size - pos < v) return false;
            // Indices beyond the row's end are dropped; the column stays at the end.
            for (int32_t i = 0; i < v && col < w; ++i) at(col++) = bmp.palette[data[pos + i]];
            // If the pad byte is missing at the end of the file, pos ends one past size and the
            // next length test fails before anything is read.
            pos += v + (v & 1);
        }
    }

    // Still inside the picture only after an end-of-bitmap code. Row counts from the top, so the
    // rows above are 0 to row - 1, the first row * w pixels.
    if (row >= 0) {
        for (; col < w; ++col) at(col) = background;
        std::fill_n(out, int64_t{row} * w, background);
    }
    return true;
}

}  // namespace

Result DecodeBmp(const uint8_t* data, int32_t size, uint16_t** pixels, int32_t* width, int32_t* height) {
    if (pixels == nullptr || width == nullptr || height == nullptr) return kInvalidArgument;
    *pixels = nullptr;
    BmpLayout bmp;
    const Result layout = ReadLayout(data, size, bmp);
    if (Failed(layout)) return layout;
    if (!bmp.rle8 && !HasUncompressedRows(bmp, size)) return Refuse("the pixel rows are cut short");

    const int64_t total = int64_t{bmp.width} * bmp.height;
    uint16_t* out = new (std::nothrow) uint16_t[static_cast<size_t>(total)];
    if (out == nullptr) {
        Log("BMP: no memory for %d x %d pixels.\n", bmp.width, bmp.height);
        return kOutOfMemory;
    }
    if (bmp.rle8) {
        if (!DecodeRle8(bmp, data, size, out)) {
            // The caller's pointer is still null, so the partly filled array has to be freed here.
            delete[] out;
            return Refuse("the run-length codes are cut short");
        }
    } else {
        DecodeUncompressed(bmp, data, out);
    }
    *pixels = out;
    *width = bmp.width;
    *height = bmp.height;
    return kOk;
}

bool EncodeBmp(const Image* image, std::vector<uint8_t>* out) {
    if (image == nullptr || out == nullptr || image->width == 0 || image->height == 0) return false;
    const int32_t w = image->width;
    const int32_t h = image->height;
    // width mod 4 bytes of padding bring width * 3 up to a multiple of 4.
    const int32_t padding = w % 4;
    const int64_t rowBytes = int64_t{w} * 3 + padding;
    const int64_t imageBytes = rowBytes * h;
    const int64_t fileBytes = imageBytes + kHeadersSize;
    if (fileBytes > UINT32_MAX) {
        Log("BMP: %d x %d pixels do not fit in a BMP file.\n", w, h);
        return false;
    }
    std::vector<uint8_t>& file = *out;
    // Header fields skipped below rely on this zero fill, among them the compression field, where
    // 0 means uncompressed.
    file.assign(static_cast<size_t>(fileBytes), 0);

    uint8_t* p = file.data();
    WriteLe16(p, kSignature);
    WriteLe32(p + 2, static_cast<uint32_t>(fileBytes));
    WriteLe32(p + 10, kHeadersSize);
    p += kFileHeaderSize;
    WriteLe32(p, kInfoHeaderSize);
    WriteLe32(p + 4, static_cast<uint32_t>(w));
    WriteLe32(p + 8, static_cast<uint32_t>(h));  // positive: rows bottom-up
    WriteLe16(p + 12, 1);                        // colour planes
    WriteLe16(p + 14, 24);
    WriteLe32(p + 20, static_cast<uint32_t>(imageBytes));
    WriteLe32(p + 24, 1);  // pixels per metre
    WriteLe32(p + 28, 1);
    p += kInfoHeaderSize;

    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t x = 0; x < w; ++x) {
            // Bytes go out blue, green, red: 0xF800 looks up 0, 0 and then 31 for red.
            const uint16_t pixel = image->GetPixel(x, y);
            *p++ = expand5To8[pixel & 0x1F];
            *p++ = expand6To8[(pixel >> 5) & 0x3F];
            *p++ = expand5To8[pixel >> 11];
        }
        p += padding;  // already zero
    }
    return true;
}

bool WriteBmp(const char* path, const Image* image) {
    if (path == nullptr) return false;
    std::vector<uint8_t> file;
    if (!EncodeBmp(image, &file)) {
        Log("BMP [%s]: not written.\n", path);
        return false;
    }
    const sys::WriteStatus status = sys::WriteFileAtomically(sys::NativePath(path), file.data(), file.size());
    if (status != sys::WriteStatus::Ok) {
        Log("BMP [%s]: the file could not be %s.\n", path,
            status == sys::WriteStatus::CannotCreate ? "created" : "written");
        return false;
    }
    return true;
}
