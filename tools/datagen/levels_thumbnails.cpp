/*
 * Builds one small RGB565 tile per brick look when constructed, then draws whole levels by copying
 * those tiles. A look whose picture is in the package gets that picture averaged down to tile
 * size; one without gets a bevelled block in a colour from LookColour. Since the constructor fills
 * a tile for every look, Draw needs neither the package nor a fallback, and one object can serve
 * many levels.
 */
#include "tools/datagen/levels_thumbnails.h"

#include <algorithm>

#include "game/world/brick_looks.h"

namespace datagen {

namespace {

// Both constants are already packed as RGB565, unlike the 0xRRGGBB values in LookColour, so Draw
// stores them without conversion.
constexpr uint16_t kGround = 0x0864;   // the dark of the play field
constexpr uint16_t kGridDot = 0x2128;  // marks the centre of an empty cell

// Packs 0xRRGGBB by cutting each channel's low bits without rounding: 0x3070E0 gives red 6, green
// 28 and blue 28, packed as 0x339C.
uint16_t Rgb565(uint32_t rgb) {
    return static_cast<uint16_t>(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}

// Stand-in colours by look, the families the brick art paints.
uint32_t LookColour(int look) {
    static const uint32_t kPlain[7] = {0x3070E0, 0x30C040, 0xE03030, 0xF08020, 0xF0D030, 0xD040D0, 0x30D0E0};
    if (look <= 20) {
        // 0 is the dark blue; 1..6 the dark, 7..13 the plain and 14..20 the light colours.
        const int family = look == 0 ? 0 : look <= 6 ? look : look <= 13 ? look - 7 : look - 14;
        const uint32_t c = kPlain[family];
        const int shade = look <= 6 ? 0 : look <= 13 ? 1 : 2;
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t v = (c >> shift) & 0xFF;
            // Shading works on one channel at a time and stays within 0..255, so nothing carries
            // into the next channel. Family 2, 0xE03030, becomes 0x861C1C as look 2, stays as it
            // is for look 9 and becomes 0xEF9797 as look 16.
            const uint32_t shaded = shade == 0 ? v * 3 / 5 : shade == 1 ? v : v + (255 - v) / 2;
            out |= shaded << shift;
        }
        return out;
    }
    static const uint32_t kMetal[9] = {0xD4AF37, 0x4A6FA5, 0xC8CCD0, 0xA8B0B8, 0xB87333,
                                       0xE8D080, 0xA04040, 0xB0B0B8, 0x80B8E0};
    // Looks up to 20 have returned by now, so the index runs from 0 to 8.
    if (look <= 29) return kMetal[look - 21];
    switch (look) {
        case 30: return 0xC01818;
        case 31: return 0x1848D0;
        case 32: return 0x7A5230;
        case 33: return 0x6A4A2A;
        case 34: return 0x8A6A40;
        case 35: return 0xA0E0F0;
        case 36: return 0xF8F0B0;
        case 37: return 0xF060F0;
        case 38: return 0x60F060;
        case 39: return 0xF0A040;
        case 40:
        case 41:
        case 42:
        case 43: return 0x9080E0;
        case 44:
        case 45: return 0x7060C0;
        case 46: return 0xA0F020;
        case 47: return 0x4080FF;
        case 48: return 0xFF4040;
        case 49:
        case 50: return 0xF06020;
        case 51:
        case 52: return 0xD02010;
        case 53:
        case 54:
        case 55: return 0x9098A8;
        case 56:
        case 57: return 0x40E0A0;
        case 58:
        case 59: return 0x60A090;
        case 60: return 0x60C0F0;
        case 61: return 0xF0F060;
        case 62: return 0xF06080;
        case 63: return 0x80F0E0;
        case 64: return 0xE0C040;
        case 65: return 0x80C0F0;
        case 66: return 0x30B0A0;
        case 67:
        case 68:
        case 69: return 0xF0D040;
        case 70: return 0x20A040;
        case 71: return 0xC02020;
        case 72: return 0x2040C0;
        case 73: return 0xE0E020;
        case 74: return 0xC020C0;
        case 75: return 0x20C0C0;
        default: return 0x707880;  // the switches
    }
}

}  // namespace

LevelThumbnails::LevelThumbnails(const Package& package) {
    std::map<std::string, const Package::SheetPicture*> pictures;
    // When several pictures share a name, emplace keeps the first one, which is how a look gets
    // its first frame.
    for (const Package::SheetPicture& picture : package.SheetPictures()) pictures.emplace(picture.name, &picture);
    for (int look = 0; look < 80; ++look) {
        auto& tile = tiles_[look];
        const auto found = pictures.find(StoredName(GetBrickLookInfo(static_cast<BrickLook>(look)).image));
        // A picture with no width or height has no pixel to sample, so it is treated like a
        // missing one.
        if (found != pictures.end() && found->second->width > 0 && found->second->height > 0) {
            // The brick picture shrunk by averaging the pixels that fall into each tile pixel.
            const Package::SheetPicture& art = *found->second;
            for (int ty = 0; ty < kThumbnailCellHeight; ++ty) {
                for (int tx = 0; tx < kThumbnailCellWidth; ++tx) {
                    const int x0 = tx * art.width / kThumbnailCellWidth, y0 = ty * art.height / kThumbnailCellHeight;
                    // Each span ends where the next begins: art 30 wide gives columns 0..1, then
                    // 2..4. For art narrower than the tile the maximum forces at least one pixel,
                    // so source pixels repeat and n is never zero.
                    const int x1 = std::max(x0 + 1, (tx + 1) * art.width / kThumbnailCellWidth);
                    const int y1 = std::max(y0 + 1, (ty + 1) * art.height / kThumbnailCellHeight);
                    uint32_t r = 0, g = 0, b = 0, n = 0;
                    for (int y = y0; y < y1; ++y) {
                        for (int x = x0; x < x1; ++x) {
                            const uint16_t p = art.pixels[size_t(y) * size_t(art.width) + size_t(x)];
                            // The channels are summed apart at their own 5, 6 and 5 bits, so the
                            // averages fit straight back into place.
                            r += p >> 11;
                            g += (p >> 5) & 63;
                            b += p & 31;
                            ++n;
                        }
                    }
                    tile[ty][tx] = static_cast<uint16_t>(((r / n) << 11) | ((g / n) << 5) | (b / n));
                }
            }
            continue;
        }
        // A bevelled block: lighter along the top and left, darker along the bottom and right.
        const uint32_t c = LookColour(look);
        const uint16_t face = Rgb565(c);
        // The mask drops the bit that halving shifts in from the neighbouring channel, and adding
        // 0x80 to at most 0x7F cannot overflow. 0x3070E0 gives light 0x98B8F0 and dark 0x183870.
        const uint16_t light = Rgb565(((c >> 1) & 0x7F7F7F) + 0x808080);
        const uint16_t dark = Rgb565((c >> 1) & 0x7F7F7F);
        for (int ty = 0; ty < kThumbnailCellHeight; ++ty) {
            for (int tx = 0; tx < kThumbnailCellWidth; ++tx) {
                // Top and left are tested first, so the top right and bottom left corners are
                // light.
                tile[ty][tx] = (ty == 0 || tx == 0)                                                ? light
                               : (ty == kThumbnailCellHeight - 1 || tx == kThumbnailCellWidth - 1) ? dark
                                                                                                   : face;
            }
        }
    }
}

// Returns false without drawing when the image cannot be created.
bool LevelThumbnails::Draw(const LevelSource& level, Image* out) const {
    const int width = kLevelColumns * kThumbnailCellWidth + 2 * kThumbnailBorder;
    const int height = kLevelRows * kThumbnailCellHeight + 2 * kThumbnailBorder;
    if (!out->Create(width, height)) return false;
    // The border and most of an empty cell are never written again, so the ground must be laid
    // first.
    for (int i = 0; i < width * height; ++i) out->pixels[i] = kGround;
    for (int row = 0; row < kLevelRows; ++row) {
        for (int column = 0; column < kLevelColumns; ++column) {
            const int left = kThumbnailBorder + column * kThumbnailCellWidth;
            const int top = kThumbnailBorder + row * kThumbnailCellHeight;
            // A negative look means an empty cell; any other value indexes tiles_ directly and
            // must be below 80.
            const int look = level.looks[row][column];
            if (look < 0) {
                out->pixels[(top + kThumbnailCellHeight / 2) * width + left + kThumbnailCellWidth / 2] = kGridDot;
                continue;
            }
            const auto& tile = tiles_[look];
            for (int y = 0; y < kThumbnailCellHeight; ++y) {
                for (int x = 0; x < kThumbnailCellWidth; ++x) out->pixels[(top + y) * width + left + x] = tile[y][x];
            }
        }
    }
    return true;
}

}  // namespace datagen
