#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"

// Small image files built byte by byte for the codec tests, and a decoded picture held safely.

using Bytes = std::string;

void PutLe16(Bytes& bytes, size_t at, uint32_t value);
void PutLe32(Bytes& bytes, size_t at, uint32_t value);

// 0xRRGGBB in, 565 out, by the codecs' rule (low bits dropped).
uint16_t Rgb(uint32_t rgb);

struct BmpSpec {
    int32_t width = 0;
    int32_t height = 0;  // negative: rows stored top-down
    uint16_t bits = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB entries, written after the information header
    uint32_t coloursUsed = 0;
    uint32_t infoSize = 40;  // longer headers are padded with zeros
    // Uncompressed: the rows as stored, each padded to 4 bytes by the builder. RLE8: the codes.
    std::vector<Bytes> rows;
    Bytes rle;
};
// Header fields at these offsets may be rewritten by tests.
constexpr size_t kBmpDataOffsetAt = 10;
constexpr size_t kBmpInfoSizeAt = 14;
constexpr size_t kBmpWidthAt = 18;
constexpr size_t kBmpHeightAt = 22;
constexpr size_t kBmpBitsAt = 28;
constexpr size_t kBmpCompressionAt = 30;
Bytes BuildBmp(const BmpSpec& spec);

struct TgaSpec {
    uint8_t imageType = 2;
    uint8_t depth = 24;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t descriptor = 0;  // 0x20: top-left origin
    Bytes id;
    uint8_t colourMapType = 0;
    uint16_t colourMapLength = 0;
    uint8_t colourMapBits = 0;  // the builder writes a map of zeros of this size
    Bytes data;                 // pixel data or packets as stored
};
Bytes BuildTga(const TgaSpec& spec);

// Pixel bytes in file order: B, G, R (and A) for 0xRRGGBB.
Bytes Bgr(uint32_t rgb);
Bytes Bgra(uint32_t rgb, uint8_t alpha);

struct JpegSpec {
    int width = 0;
    int height = 0;
    int components = 3;            // 1: greyscale, 3: RGB samples, 4: CMYK
    std::vector<uint8_t> samples;  // width * height * components, top row first
    bool progressive = false;
    int quality = 95;
    size_t commentBytes = 0;  // a COM marker of this many bytes before the frame
    bool subsampled = false;  // libjpeg's default half-resolution colour
    // Progressive, with a scan for the DC of all components and one scan for each further
    // coefficient of each component: 64 scans for grey, 190 for colour.
    bool scanPerCoefficient = false;
};
// Unless subsampled, colour keeps full resolution, so that colours stay block by block.
Bytes EncodeJpeg(const JpegSpec& spec);
// A picture of flat 8 x 8 blocks, each of one colour from the list in turn: JPEG keeps flat blocks
// (almost) exact, so tests can check colours.
JpegSpec FlatBlocksJpeg(int blocksWide, int blocksHigh, int components, const std::vector<uint32_t>& colours);
// Fine noise that compresses badly, for files larger than a few kilobytes.
JpegSpec NoiseJpeg(int width, int height);

// What a decoder returned, its pixel array copied and freed.
struct Decoded {
    Result result = kFail;
    int32_t width = -1;
    int32_t height = -1;
    std::vector<uint16_t> pixels;  // empty unless the decoder handed some over
    bool nullOnFailure = true;     // on failure the decoder left *pixels null

    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
using DecodeFunction = Result (*)(const uint8_t*, int32_t, uint16_t**, int32_t*, int32_t*);
Decoded Decode(DecodeFunction decode, const Bytes& file);

// Whether two 565 colours differ by at most `steps` in each channel (JPEG is lossy).
bool Near565(uint16_t a, uint16_t b, int steps);
