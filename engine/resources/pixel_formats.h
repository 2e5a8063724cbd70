#pragma once

#include <array>
#include <cstdint>

// What every image codec shares: the channel conversions to and from RGB 565, the little-endian
// field reads of the file headers, and the size limit that guards the decoders.

// 8-bit channels to 565 by dropping the low bits: no rounding and no dithering, so a picture
// converted twice comes out the same.
constexpr uint16_t Rgb888To565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3);
}

// A1 R5 G5 B5 (16-bit TGA and BMP words) to 565: red and blue keep their 5 bits, green's 5 bits
// move up by one and its low bit stays 0.
constexpr uint16_t Argb1555To565(uint16_t word) {
    return static_cast<uint16_t>((word & 0x7C00) << 1 | (word & 0x03E0) << 1 | (word & 0x001F));
}

// 565 channels back to 8 bits for the writers: entry i is floor(i * 255 / 31) (red, blue) or
// floor(i * 255 / 63) (green), so full intensity stays 255.
template <int Bits>
constexpr std::array<uint8_t, (1 << Bits)> ChannelExpansionTable() {
    constexpr int top = (1 << Bits) - 1;
    std::array<uint8_t, (1 << Bits)> table{};
    for (int i = 0; i <= top; ++i) table[i] = static_cast<uint8_t>(i * 255 / top);
    return table;
}
inline constexpr std::array<uint8_t, 32> expand5To8 = ChannelExpansionTable<5>();
inline constexpr std::array<uint8_t, 64> expand6To8 = ChannelExpansionTable<6>();

inline uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline void WriteLe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void WriteLe32(uint8_t* p, uint32_t v) {
    WriteLe16(p, v);
    WriteLe16(p + 2, v >> 16);
}

// Largest picture a decoder accepts: 4096 x 4096 pixels (32 MB of 565). A run-length file or a
// JPEG header can claim any size in a few bytes; this keeps a hostile file from making the game
// allocate gigabytes. The game's own art is far below it.
constexpr int64_t kMaxDecodedPixels = int64_t{1} << 24;
// Image keeps its sides in 16 bits.
constexpr int64_t kMaxDecodedSide = 65535;

// Whether a decoder may allocate a width x height picture: both sides 1..65535 and the area
// within kMaxDecodedPixels.
constexpr bool IsDecodableSize(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxDecodedSide && height <= kMaxDecodedSide &&
           width * height <= kMaxDecodedPixels;
}
