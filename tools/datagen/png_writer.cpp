#include "tools/datagen/png_writer.h"

#include <zlib.h>

namespace datagen {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The chunk's CRC covers its type and data.
    Put32(out,
          static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(4 + data.size()))));
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return {};

    // Every row with the "Sub" filter: each byte minus the same channel of the pixel to its left,
    // which makes the flat areas of a contact sheet compress to almost nothing.
    const size_t rowBytes = size_t(width) * 3;
    // Written through a pointer into a buffer sized once: the big sheets are megabytes, and a
    // push_back a byte cost as much as a good part of the compression.
    std::vector<uint8_t> filtered((rowBytes + 1) * size_t(height));
    uint8_t* to = filtered.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgb.data() + size_t(y) * rowBytes;
        *to++ = 1;
        for (size_t i = 0; i < 3; ++i) *to++ = row[i];
        for (size_t i = 3; i < rowBytes; ++i) *to++ = static_cast<uint8_t>(row[i] - row[i - 3]);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 6) != Z_OK)
        return {};
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace

    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(kSignature, kSignature + 8);
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace datagen
