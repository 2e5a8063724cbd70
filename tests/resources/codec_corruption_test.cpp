// Damaged files for every reader: each must fail cleanly (kFail, nothing handed over) or give a
// whole picture, never read outside the file or crash. Run under the address sanitizer (the fuzz
// build) these also prove that no byte beside the input is touched.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/resources/bmp_codec.h"
#include "engine/resources/jpeg_codec.h"
#include "engine/resources/pixel_formats.h"
#include "engine/resources/tga_codec.h"
#include "tests/resources/image_files.h"

namespace {

// Pairs a well-formed file with its reader, so the same damage can be applied to every format in
// one loop.
struct Sample {
    const char* name;
    DecodeFunction decode;
    Bytes file;
};

// All 256 palette entries share one colour. The palette takes 1024 bytes, so the pixel data starts
// at 54 + 1024 = 1078, and each five-pixel row needs three bytes of padding.
Bytes PaletteBmp() {
    BmpSpec spec;
    spec.width = 5;
    spec.height = 2;
    spec.bits = 8;
    spec.palette = std::vector<uint32_t>(256, 0x336699);
    spec.rows = {Bytes("\x01\x02\x03\x04\x05", 5), Bytes("\x05\x04\x03\x02\x01", 5)};
    return BuildBmp(spec);
}

Bytes TrueColourBmp(uint16_t bits) {
    BmpSpec spec;
    spec.width = 3;
    // Negative, so the rows run from the top down and this path of the reader is damaged too. At
    // 24 bits a row is 9 bytes padded to 12; at 32 bits it is 12 without padding.
    spec.height = -2;
    spec.bits = bits;
    const Bytes pixel = bits == 24 ? Bgr(0x123456) : Bgra(0x123456, 9);
    spec.rows = {pixel + pixel + pixel, pixel + pixel + pixel};
    return BuildBmp(spec);
}

Bytes Rle8Bmp(const Bytes& codes, int32_t width = 4, int32_t height = 2) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bits = 8;
    spec.compression = 1;
    spec.palette = {0x000000, 0xFF0000, 0x00FF00};
    spec.coloursUsed = 3;
    spec.rle = codes;
    return BuildBmp(spec);
}

// Two pixels of colour 1, three literals with a padding byte, end of line, four pixels of colour
// 2, end of bitmap. In a row of four the third literal falls past the right edge, so the undamaged
// file already exercises the cut at the row's end.
const Bytes kRleCodes = Bytes("\x02\x01\x00\x03\x02\x01\x02\x00\x00\x00\x04\x02\x00\x01", 14);

Bytes Tga(uint8_t type, uint8_t depth, uint16_t w, uint16_t h, const Bytes& data) {
    TgaSpec spec;
    spec.imageType = type;
    spec.depth = depth;
    spec.width = w;
    spec.height = h;
    spec.data = data;
    return BuildTga(spec);
}

const Bytes kTgaPixels = Bgr(0x102030) + Bgr(0x405060) + Bgr(0x708090) + Bgr(0xA0B0C0);
// The high bit of a packet's first byte tells a run from literals, and the low seven bits hold the
// count less one: 0x81 repeats one pixel twice, 0x01 is followed by two separate pixels. Together
// they fill the 2 by 2 picture.
const Bytes kTgaPackets = "\x81" + Bgr(0x102030) + "\x01" + Bgr(0x405060) + Bgr(0x708090);

std::vector<Sample> Samples() {
    return {
        {"8-bit BMP", DecodeBmp, PaletteBmp()},
        {"24-bit BMP", DecodeBmp, TrueColourBmp(24)},
        {"32-bit BMP", DecodeBmp, TrueColourBmp(32)},
        {"RLE8 BMP", DecodeBmp, Rle8Bmp(kRleCodes)},
        {"TGA", DecodeTga, Tga(2, 24, 2, 2, kTgaPixels)},
        {"RLE TGA", DecodeTga, Tga(10, 24, 2, 2, kTgaPackets)},
        {"16-bit TGA", DecodeTga, Tga(2, 16, 2, 1, Bytes("\x01\x02\x03\x04", 4))},
        {"grey JPEG", DecodeJpeg, EncodeJpeg(FlatBlocksJpeg(2, 2, 1, {0x20, 0xE0}))},
        {"colour JPEG", DecodeJpeg, EncodeJpeg(FlatBlocksJpeg(2, 2, 3, {0xFF0000, 0x0000FF}))},
        {"progressive JPEG", DecodeJpeg,
         [] {
             // A lambda called on the spot, because the spec needs one field changed before it is
             // encoded.
             JpegSpec spec = FlatBlocksJpeg(2, 2, 3, {0xFF0000, 0x0000FF});
             spec.progressive = true;
             return EncodeJpeg(spec);
         }()},
    };
}

// A failure counts as clean with exactly kFail and nothing handed over; another failure code does
// not pass. A success must have an allowed size and one pixel for each position. The cast comes
// before the multiplication, so damaged sizes cannot overflow an int there.
bool IsClean(const Decoded& d) {
    if (Failed(d.result)) return d.result == kFail && d.nullOnFailure;
    return IsDecodableSize(d.width, d.height) && d.pixels.size() == static_cast<size_t>(d.width) * d.height;
}

TEST(DamagedImageFiles, EveryTruncationFailsOrGivesTheWholePicture) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        // The undamaged file must decode first; otherwise every cut would fail and the test would
        // pass without showing anything.
        const Decoded whole = Decode(sample.decode, sample.file);
        ASSERT_EQ(whole.result, kOk);
        const bool jpeg = sample.decode == DecodeJpeg;
        // Runs from the empty file up to one byte short of the whole.
        for (size_t keep = 0; keep < sample.file.size(); ++keep) {
            SCOPED_TRACE(keep);
            const Decoded cut = Decode(sample.decode, sample.file.substr(0, keep));
            ASSERT_TRUE(IsClean(cut));
            if (Failed(cut.result)) continue;
            // A cut JPEG scan is completed by libjpeg; BMP and TGA only survive losing bytes they
            // never read (the last row's padding, an end-of-bitmap code after the top row).
            EXPECT_EQ(cut.width, whole.width);
            EXPECT_EQ(cut.height, whole.height);
            // The pixels libjpeg fills in for a cut scan may differ from the real ones, so for
            // JPEG the size alone is compared.
            if (!jpeg) {
                EXPECT_EQ(cut.pixels, whole.pixels);
            }
        }
    }
}

TEST(DamagedImageFiles, EverySingleByteCorruptionIsHandled) {
    for (const Sample& sample : Samples()) {
        SCOPED_TRACE(sample.name);
        // Each position costs four decodes, so the bound keeps the ten samples to at most 28,000.
        // In the 8-bit BMP it ends inside the palette, before the pixels.
        const size_t end = std::min<size_t>(sample.file.size(), 700);  // headers and tables
        for (size_t at = 0; at < end; ++at) {
            // Zero, the largest positive signed byte, the sign bit alone and all bits set: in the
            // top byte of a size or offset these make it small, huge or negative.
            for (char value : {'\x00', '\x7F', '\x80', '\xFF'}) {
                Bytes damaged = sample.file;
                damaged[at] = value;
                const Decoded d = Decode(sample.decode, damaged);
                ASSERT_TRUE(IsClean(d)) << "byte " << at << " = " << int(uint8_t(value));
            }
        }
    }
}

struct Corruption {
    const char* name;
    Bytes file;
};

// Works on its own copy and returns it, so calls can be nested to change several fields of one
// sample. Values are stored low byte first; a byte count other than 1, 2 or 4 leaves the file as
// it was.
Bytes With(Bytes file, size_t at, uint32_t value, int bytes) {
    if (bytes == 1) file[at] = static_cast<char>(value);
    if (bytes == 2) PutLe16(file, at, value);
    if (bytes == 4) PutLe32(file, at, value);
    return file;
}

TEST(DamagedImageFiles, BmpHeadersThatDoNotAddUpFail) {
    const Bytes palette = PaletteBmp();
    const Bytes colour = TrueColourBmp(24);
    const Bytes rle = Rle8Bmp(kRleCodes);
    // Most cases change one field of a file that otherwise decodes, so the failure comes from that
    // field. The height 0x80000000 has no positive counterpart in 32 bits and cannot simply be
    // negated, while 0xFFFFFF00 is -256, far more rows than the two stored. The oversized pictures
    // use the RLE8 sample because the length of its codes does not limit the picture's size. The
    // last case fills the bottom row and then stops with neither an end code nor a top row.
    const Corruption cases[] = {
        {"no signature", With(palette, 0, 'X', 1)},
        {"core header", With(palette, kBmpInfoSizeAt, 12, 4)},
        {"header beyond the file", With(palette, kBmpInfoSizeAt, 0xFFFFFF00u, 4)},
        {"RLE4", With(palette, kBmpCompressionAt, 2, 4)},
        {"bit fields", With(colour, kBmpCompressionAt, 3, 4)},
        {"RLE8 at 24 bits", With(colour, kBmpCompressionAt, 1, 4)},
        {"2 bits per pixel", With(palette, kBmpBitsAt, 2, 2)},
        {"zero width", With(palette, kBmpWidthAt, 0, 4)},
        {"negative width", With(palette, kBmpWidthAt, static_cast<uint32_t>(-5), 4)},
        {"zero height", With(colour, kBmpHeightAt, 0, 4)},
        {"smallest height", With(colour, kBmpHeightAt, 0x80000000u, 4)},
        {"width beyond 16 bits", With(rle, kBmpWidthAt, 70000, 4)},
        {"area beyond the limit", With(With(rle, kBmpWidthAt, 5000, 4), kBmpHeightAt, 5000, 4)},
        {"rows beyond the file", With(colour, kBmpHeightAt, 0xFFFFFF00u, 4)},
        {"data offset beyond the file", With(colour, kBmpDataOffsetAt, 0xFFFFFFFFu, 4)},
        {"data offset leaves too few rows",
         With(colour, kBmpDataOffsetAt, static_cast<uint32_t>(colour.size() - 2), 4)},
        {"palette beyond the file", PaletteBmp().substr(0, 54 + 1000)},
        {"RLE8 run without its index", Rle8Bmp(Bytes("\x05", 1))},
        {"RLE8 absolute run beyond the file", Rle8Bmp(Bytes("\x00\x40\x01\x01", 4))},
        {"RLE8 delta without its offsets", Rle8Bmp(Bytes("\x00\x02\x01", 3))},
        {"RLE8 codes end before the picture", Rle8Bmp(Bytes("\x04\x01\x00\x00", 4))},
    };
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(DecodeBmp, c.file);
        EXPECT_EQ(d.result, kFail);
        EXPECT_TRUE(d.nullOnFailure);
    }
}

TEST(DamagedImageFiles, TgaHeadersThatDoNotAddUpFail) {
    const Bytes plain = Tga(2, 24, 2, 2, kTgaPixels);
    const Bytes packed = Tga(10, 24, 2, 2, kTgaPackets);
    // The plain numbers are offsets into the 18-byte TGA header: 0 is the ID length, 1 the
    // colour-map type, 2 the image type, 5 and 7 the map's length and entry size, 12 and 14 the
    // width and height, 16 the depth. Width 3 asks for 18 bytes of pixels where 12 are stored; a
    // map of 65535 entries of 32 bits would take 262140 bytes. In the last case 0x03 announces
    // four literal pixels and one follows.
    const Corruption cases[] = {
        {"header cut short", plain.substr(0, 17)},
        {"colour-mapped", With(plain, 2, 1, 1)},
        {"greyscale", With(plain, 2, 3, 1)},
        {"run-length colour-mapped", With(packed, 2, 9, 1)},
        {"8 bits per pixel", With(plain, 16, 8, 1)},
        {"15 bits per pixel", With(plain, 16, 15, 1)},
        {"colour-map type 2", With(plain, 1, 2, 1)},
        {"zero width", With(plain, 12, 0, 2)},
        {"zero height", With(packed, 14, 0, 2)},
        {"ID beyond the file", With(plain, 0, 255, 1)},
        {"colour map beyond the file", With(With(With(plain, 1, 1, 1), 5, 0xFFFF, 2), 7, 32, 1)},
        {"pixels beyond the file", With(plain, 12, 3, 2)},
        {"packets for a huge picture", With(With(packed, 12, 4000, 2), 14, 4000, 2)},
        {"area beyond the limit", With(With(packed, 12, 65535, 2), 14, 65535, 2)},
        {"last packet cut", packed.substr(0, packed.size() - 1)},
        {"literal packet beyond the file", Tga(10, 24, 4, 1, "\x03" + Bgr(1))},
    };
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(DecodeTga, c.file);
        EXPECT_EQ(d.result, kFail);
        EXPECT_TRUE(d.nullOnFailure);
    }
}

TEST(DamagedImageFiles, JpegsBeyondWhatTheGameReadsFail) {
    Bytes huge = EncodeJpeg(FlatBlocksJpeg(2, 2, 3, {0xFF0000}));
    // FF C0 opens the baseline frame header. Behind the marker come two bytes of length and one of
    // precision, so the height lies at 5 and 6 and the width at 7 and 8.
    const size_t frame = huge.find("\xFF\xC0");
    ASSERT_NE(frame, Bytes::npos);
    // 60000 is 0xEA60. The area, 3.6 billion pixels, is more than a signed 32-bit number holds, so
    // a size check that multiplies in that type would be fooled.
    huge[frame + 5] = huge[frame + 7] = '\xEA';  // 60000 x 60000, big-endian
    huge[frame + 6] = huge[frame + 8] = '\x60';

    // An intact 8 by 8 JPEG, refused for its number of components and not for any damage.
    JpegSpec cmyk;
    cmyk.width = cmyk.height = 8;
    cmyk.components = 4;
    cmyk.samples.assign(8 * 8 * 4, 0x40);

    const Corruption cases[] = {
        {"a frame too large", huge},
        {"four components", EncodeJpeg(cmyk)},
    };
    for (const Corruption& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = Decode(DecodeJpeg, c.file);
        EXPECT_EQ(d.result, kFail);
        EXPECT_TRUE(d.nullOnFailure);
    }
}

}  // namespace
