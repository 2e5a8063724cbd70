/*
 * Decodes true-colour TGA files, plain or run-length coded, into a new[] array of 565 pixels.
 * DecodeTga checks the header fields, steps over the ID field and colour map, and tests whether
 * enough data is left before it allocates. Pixels are then converted one by one or unpacked by
 * DecodeRunLength, and rows stored bottom-up are reversed in place, except in uncompressed 16-bit
 * files. The output pointer is set to null early and receives the array only after everything has
 * succeeded.
 */
#include "engine/resources/tga_codec.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/resources/pixel_formats.h"

namespace {

constexpr int32_t kHeaderSize = 18;
constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeRunLengthTrueColour = 10;
constexpr int kMaxPacketPixels = 128;
constexpr uint8_t kDescriptorTopOrigin = 0x20;

Result Refuse(const char* reason) {
    Log("TGA: %s; not decoded.\n", reason);
    return kFail;
}

// Run-length packets: a header byte, then one pixel for a run or (h AND 127) + 1 pixels for a
// literal packet. Writing stops when the picture is full, also inside a packet, so a last packet
// that claims more than is left needs only the bytes of the pixels that are written.
bool DecodeRunLength(const uint8_t* data, int64_t size, int64_t pos, int32_t bytesPerPixel, uint16_t* out,
                     int64_t total) {
    int64_t written = 0;
    while (written < total) {
        if (pos >= size) return false;
        const uint8_t header = data[pos++];
        // The low seven bits hold the count less one: 0x83 is a run of 4 and 0x02 a literal packet
        // of 3. Clipping to what is left of the picture keeps the writes inside out.
        const int64_t count = std::min<int64_t>((header & 0x7F) + 1, total - written);
        if (header & 0x80) {
            if (size - pos < bytesPerPixel) return false;
            uint16_t pixel = 0;
            TgaPixelTo565(&pixel, data + pos, bytesPerPixel);
            pos += bytesPerPixel;
            std::fill_n(out + written, count, pixel);
        } else {
            // Dividing the bytes left gives the whole pixels available, so the loop below needs no
            // check of its own.
            if ((size - pos) / bytesPerPixel < count) return false;
            for (int64_t i = 0; i < count; ++i, pos += bytesPerPixel)
                TgaPixelTo565(out + written + i, data + pos, bytesPerPixel);
        }
        written += count;
    }
    return true;
}

// Swaps rows from the outside in and needs no second buffer. With 5 rows it swaps 0 with 4 and 1
// with 3, and row 2 stays; a single row is left alone.
void ReverseRows(uint16_t* out, int32_t width, int32_t height) {
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(out + static_cast<int64_t>(top) * width, out + static_cast<int64_t>(top + 1) * width,
                         out + static_cast<int64_t>(bottom) * width);
    }
}

}  // namespace

// Three- and four-byte pixels are stored blue first, hence the reversed indices; the fourth byte
// is ignored. Any other size leaves *out unchanged, but DecodeTga admits only 2, 3 and 4.
void TgaPixelTo565(uint16_t* out, const uint8_t* pixel, int32_t bytesPerPixel) {
    switch (bytesPerPixel) {
        case 2: *out = Argb1555To565(ReadLe16(pixel)); break;
        case 3:
        case 4: *out = Rgb888To565(pixel[2], pixel[1], pixel[0]); break;
        default: break;
    }
}

Result DecodeTga(const uint8_t* data, int32_t size, uint16_t** pixels, int32_t* width, int32_t* height) {
    if (pixels == nullptr || width == nullptr || height == nullptr) return kInvalidArgument;
    *pixels = nullptr;
    if (data == nullptr || size < kHeaderSize) return Refuse("the header is cut short");

    const uint8_t idLength = data[0];
    const uint8_t colourMapType = data[1];
    const uint8_t imageType = data[2];
    const uint16_t colourMapLength = ReadLe16(data + 5);
    const uint8_t colourMapEntryBits = data[7];
    const int32_t w = ReadLe16(data + 12);
    const int32_t h = ReadLe16(data + 14);
    const uint8_t depth = data[16];
    const bool topDown = (data[17] & kDescriptorTopOrigin) != 0;

    if (imageType != kTypeTrueColour && imageType != kTypeRunLengthTrueColour) return Refuse("unsupported image type");
    if (depth != 16 && depth != 24 && depth != 32) return Refuse("unsupported pixel depth");
    if (colourMapType > 1) return Refuse("unknown colour-map type");
    if (!IsDecodableSize(w, h)) return Refuse("the picture has no pixels or is too large");

    const int32_t bytesPerPixel = depth / 8;
    const int64_t total = static_cast<int64_t>(w) * h;
    int64_t pos = kHeaderSize + idLength;
    // The map is skipped, not used. Entry bits round up to whole bytes: 256 entries of 15 bits
    // take 512 bytes, so without an ID field the pixels start at 530.
    if (colourMapType == 1) pos += static_cast<int64_t>(colourMapLength) * ((colourMapEntryBits + 7) / 8);
    // Keeps remaining from going negative in the checks below. A position exactly at the end
    // passes here and is refused there, since total is at least 1.
    if (pos > size) return Refuse("the ID field or colour map runs past the end of the file");
    const int64_t remaining = size - pos;

    // Before allocating: the pixel data must be there (uncompressed) or could be there (each
    // packet of at most 128 pixels takes at least a header byte and one pixel).
    if (imageType == kTypeTrueColour && remaining / bytesPerPixel < total) return Refuse("the pixel data is cut short");
    // For 200 x 100 pixels at 24 bits, 20000 pixels need at least 157 packets of 4 bytes, so fewer
    // than 628 bytes are refused. This is only a lower bound; DecodeRunLength still checks each
    // packet.
    if (imageType == kTypeRunLengthTrueColour &&
        remaining / (1 + bytesPerPixel) < (total + kMaxPacketPixels - 1) / kMaxPacketPixels) {
        return Refuse("the packets are cut short");
    }

    uint16_t* out = new (std::nothrow) uint16_t[static_cast<size_t>(total)];
    if (out == nullptr) {
        Log("TGA: no memory for %d x %d pixels.\n", w, h);
        return kOutOfMemory;
    }

    if (imageType == kTypeTrueColour && bytesPerPixel == 2) {
        // Already 565 and in display order: the words are taken as they stand.
        for (int64_t i = 0; i < total; ++i) out[i] = ReadLe16(data + pos + 2 * i);
    } else {
        if (imageType == kTypeTrueColour) {
            for (int64_t i = 0; i < total; ++i) TgaPixelTo565(out + i, data + pos + i * bytesPerPixel, bytesPerPixel);
        } else if (!DecodeRunLength(data, size, pos, bytesPerPixel, out, total)) {
            // The caller's pointer is still null at this point, so the array has to be freed here.
            delete[] out;
            return Refuse("the packets are cut short");
        }
        // Without the top-origin bit the file's first row is the bottom one, while the result has
        // the top row first.
        if (!topDown) ReverseRows(out, w, h);
    }

    *pixels = out;
    *width = w;
    *height = h;
    return kOk;
}
