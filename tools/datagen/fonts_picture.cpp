#include "tools/datagen/fonts_picture.h"

#include <algorithm>

#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/image.h"
#include "engine/resources/pixel_formats.h"
#include "tools/datagen/fonts_codepage.h"

namespace datagen::fonts {

namespace {

constexpr int kMaxCellWidth = 255;       // the font keeps glyph widths in 8 bits
constexpr int kMaxPictureWidth = 65535;  // and cell offsets in 16

// A glyph on the grid of its cell's columns: its own coverage and the coverage of the glyph
// grown by the rim, both `rim` pixels larger on every side than the ink.
struct Cell {
    int width = 0, height = 0;
    int top = 0;  // rows from the baseline up to the top of the grid
    std::vector<uint8_t> face;
    std::vector<uint8_t> body;
};

Cell GrowByRim(const GlyphInk& ink, int rim) {
    Cell cell;
    cell.width = ink.width + 2 * rim;
    cell.height = ink.height + 2 * rim;
    cell.top = ink.top + rim;
    const size_t size = static_cast<size_t>(cell.width) * cell.height;
    cell.face.assign(size, 0);
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x)
            cell.face[static_cast<size_t>(y + rim) * cell.width + x + rim] = ink.At(x, y);
    }
    // The rim is the glyph's coverage spread over a disc, so anti-aliased edges keep their
    // softness on the outside too; radius 1 takes the whole 3 x 3 neighbourhood.
    cell.body = cell.face;
    const int reach = rim * rim + rim;
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            uint8_t most = 0;
            for (int dy = -rim; dy <= rim; ++dy) {
                for (int dx = -rim; dx <= rim; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (dx * dx + dy * dy > reach || sx < 0 || sy < 0 || sx >= cell.width || sy >= cell.height)
                        continue;
                    most = std::max(most, cell.face[static_cast<size_t>(sy) * cell.width + sx]);
                }
            }
            cell.body[static_cast<size_t>(y) * cell.width + x] = most;
        }
    }
    return cell;
}

// Where a glyph goes in its cell: the cell's width and the first column of the ink with its rim.
struct Placement {
    int width = 1;
    int inkColumn = 0;
};

// Glyphs that keep the typeface's spacing get the advance less the spacing the game adds after
// it, with the ink at its bearing (the spacing taken half from each side); ink wider than that
// widens the cell. Rimmed glyphs are cut to their rim, as outlined bitmap fonts are: the game's
// spacing of -1 for the small outlined fonts makes neighbouring rims share a column, and a rim
// never reaches into a neighbour's face.
Placement PlaceLetter(const GlyphInk& ink, int rim, bool cutToInk, int charSpacing) {
    const int grown = ink.width + 2 * rim;
    if (cutToInk || rim > 0) return {grown, 0};
    const int width = std::max(grown, ink.advance - charSpacing);
    return {width, std::clamp(ink.left - charSpacing / 2, 0, width - grown)};
}

// A word gap should stay what the typeface makes it (its blank plus the bearings of two letters,
// measured on 'n'), and exceed a letter gap by a whole blank where the letters were cut to their
// rims, so that words never run together.
int BlankWidth(const GlyphInk& blank, const GlyphInk& n, int rim, bool cutToInk, int charSpacing) {
    if (blank.advance <= 1) return 1;  // the empty glyphs of codes that stand for nothing
    int letterGap = 0, typefaceBearings = 0;
    if (n.HasInk()) {
        letterGap = PlaceLetter(n, rim, cutToInk, charSpacing).width + charSpacing - n.width;
        typefaceBearings = std::max(n.advance - n.width, 0);
    }
    const int advance = std::max(blank.advance + typefaceBearings - letterGap, blank.advance);
    return std::max(advance - charSpacing, 1);
}

uint8_t MixChannel(uint8_t a, uint8_t b, int weight) {  // weight 0..255 towards b
    return static_cast<uint8_t>((a * (255 - weight) + b * weight + 127) / 255);
}

Colour Mix(Colour a, Colour b, int weight) {
    return {MixChannel(a.r, b.r, weight), MixChannel(a.g, b.g, weight), MixChannel(a.b, b.b, weight)};
}

uint16_t To565(Colour c) { return Rgb888To565(c.r, c.g, c.b); }

// The colour of one cell pixel from the glyph's coverage there (face) and that of the glyph
// with its rim (body).
uint16_t CellPixel(const CellLook& look, Colour fill, uint8_t face, uint8_t body) {
    switch (look.mode) {
        case GlyphMode::Solid:
        case GlyphMode::Textured: return To565({face, face, face});
        case GlyphMode::ColourKey: {
            // Without alpha a pixel is in or out: the half-covered ones join the glyph.
            if (body < 128) return kColourKey;
            const uint16_t colour = To565(Mix(look.rimColour, fill, face));
            return colour == kColourKey ? static_cast<uint16_t>(colour | 0x0020) : colour;
        }
        case GlyphMode::Opaque: return To565(Mix(Colour{}, Mix(look.rimColour, fill, face), body));
    }
    return 0;
}

}  // namespace

bool BuildFontPicture(const std::vector<GlyphInk>& glyphs, const CellLook& look, int charSpacing, Image* picture,
                      std::string* error) {
    if (glyphs.size() != static_cast<size_t>(kGlyphCount)) {
        *error = "a font needs " + std::to_string(kGlyphCount) + " glyphs, not " + std::to_string(glyphs.size());
        return false;
    }
    const int rim = look.mode == GlyphMode::Solid ? 0 : look.rim;
    std::vector<Cell> cells;
    std::vector<Placement> placements;
    int ascent = 0, descent = 0;  // rows above and below the baseline that some glyph reaches
    int pictureWidth = -1;        // no unmarked column after the last cell
    for (const GlyphInk& ink : glyphs) {
        cells.push_back(ink.HasInk() ? GrowByRim(ink, rim) : Cell{});
        const Cell& cell = cells.back();
        const Placement placement =
            ink.HasInk() ? PlaceLetter(ink, rim, look.cutToInk, charSpacing)
                         : Placement{BlankWidth(ink, glyphs['n' - kFirstCode], rim, look.cutToInk, charSpacing), 0};
        if (placement.width > kMaxCellWidth) {
            *error = "a glyph of " + std::to_string(placement.width) + " pixels is wider than a font cell can be";
            return false;
        }
        placements.push_back(placement);
        pictureWidth += placement.width + 1;
        if (ink.HasInk()) {
            ascent = std::max(ascent, cell.top);
            descent = std::max(descent, cell.height - cell.top);
        }
    }
    if (pictureWidth > kMaxPictureWidth) {
        *error = "the glyphs need a picture " + std::to_string(pictureWidth) + " pixels wide";
        return false;
    }
    const int cellHeight = ascent + descent;
    if (!picture->Create(pictureWidth, 1 + cellHeight)) {
        *error = "no memory for a font picture";
        return false;
    }
    picture->Fill(look.mode == GlyphMode::ColourKey ? kColourKey : 0);
    picture->FillRect(0, 0, pictureWidth, 1, 0, 255);

    // The face is shaded from the top of the capitals (row 1 + ascent - capital height) down to
    // the baseline; accents above and descenders below keep the end colours.
    const GlyphInk& capital = glyphs['H' - kFirstCode];
    const int capitalHeight = std::max(capital.HasInk() ? capital.top : ascent, 2);
    std::vector<Colour> fillOfRow(static_cast<size_t>(cellHeight));
    for (int row = 0; row < cellHeight; ++row) {
        const int fromCapitalTop = std::clamp(row - (ascent - capitalHeight), 0, capitalHeight - 1);
        fillOfRow[static_cast<size_t>(row)] =
            Mix(look.fillTop, look.fillBottom, fromCapitalTop * 255 / (capitalHeight - 1));
    }

    int x = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Placement& placement = placements[i];
        picture->FillRect(x, 0, x + placement.width, 1, BitmapFont::kWidthColour, 255);
        const Cell& cell = cells[i];
        const int firstRow = 1 + ascent - cell.top;
        for (int y = 0; y < cell.height; ++y) {
            const Colour fill = fillOfRow[static_cast<size_t>(firstRow - 1 + y)];
            for (int cx = 0; cx < cell.width; ++cx) {
                const size_t at = static_cast<size_t>(y) * cell.width + cx;
                if (cell.body[at] == 0) continue;
                picture->PutPixel(x + placement.inkColumn + cx, firstRow + y,
                                  CellPixel(look, fill, cell.face[at], cell.body[at]));
            }
        }
        x += placement.width + 1;
    }
    return true;
}

}  // namespace datagen::fonts
