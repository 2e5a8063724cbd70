#include "tools/datagen/fonts.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphics/image.h"
#include "tools/datagen/fonts_codepage.h"
#include "tools/datagen/fonts_face.h"

namespace datagen {

namespace fonts {

namespace {

constexpr char kBebasNeue[] = "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf";
constexpr char kOpenSansBold[] = "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf";
constexpr char kOpenSansExtraBold[] = "/usr/share/fonts/truetype/open-sans/OpenSans-ExtraBold.ttf";
constexpr char kDejaVuSansBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr char kPlayBold[] = "/usr/share/fonts/truetype/play/Play-Bold.ttf";
constexpr char kCreep2[] = "/usr/share/fonts/opentype/creep2/creep2.otb";

// The keyed fonts are white shading to ice blue inside a near-black rim, readable on the dark
// screens and on the light skins alike; the opaque ones are gold on black.
constexpr Colour kIceTop{255, 255, 255}, kIceBottom{196, 220, 255}, kIceRim{6, 8, 24};
constexpr Colour kGoldTop{255, 244, 184}, kGoldBottom{255, 166, 32}, kGoldRim{96, 32, 8};

constexpr CellLook kCoverage{GlyphMode::Solid, 0, false, {}, {}, {}};
constexpr CellLook kPixelCoverage{GlyphMode::Solid, 0, true, {}, {}, {}};
constexpr CellLook kKeyedIce{GlyphMode::ColourKey, 1, true, kIceTop, kIceBottom, kIceRim};
constexpr CellLook kOpaqueGold{GlyphMode::Opaque, 2, true, kGoldTop, kGoldBottom, kGoldRim};

std::string CodeName(uint8_t code) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// Stand-in text is drawn letter by letter, one pixel apart, as one glyph.
GlyphInk JoinInks(const std::vector<GlyphInk>& parts) {
    int pen = 0, top = 0, bottom = 0, right = 0;
    bool any = false;
    std::vector<int> placed;
    for (const GlyphInk& part : parts) {
        placed.push_back(pen);
        if (!part.HasInk()) {
            pen += part.advance;
            continue;
        }
        top = any ? std::max(top, part.top) : part.top;
        bottom = any ? std::min(bottom, part.top - part.height) : part.top - part.height;
        any = true;
        right = pen + part.width;
        pen += part.width + 1;
    }
    GlyphInk joined;
    joined.advance = pen;
    if (!any) return joined;
    joined.width = right;
    joined.height = top - bottom;
    joined.top = top;
    joined.coverage.assign(static_cast<size_t>(joined.width) * joined.height, 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        const GlyphInk& part = parts[i];
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.width; ++x) {
                const int row = top - part.top + y;
                joined.coverage[static_cast<size_t>(row) * joined.width + placed[i] + x] = part.At(x, y);
            }
        }
    }
    return joined;
}

bool DrawCode(const TypeFace& face, uint8_t code, GlyphInk* ink, std::string* error) {
    const uint32_t unicode = UnicodeOfCode(code);
    if (unicode == 0) {  // a code that stands for nothing: the narrowest blank cell
        *ink = GlyphInk{};
        ink->advance = 1;
        return true;
    }
    const bool blank = code == ' ' || code == 0xA0;
    if (face.HasCharacter(unicode)) {
        if (!face.Draw(unicode, ink, error)) return false;
        if (ink->HasInk() || blank) return true;
    }
    const char* standIn = StandInForCode(code);
    if (standIn == nullptr) {
        *error = "the typeface has no glyph for code " + CodeName(code) + " and there is no stand-in";
        return false;
    }
    std::vector<GlyphInk> parts;
    for (const char* p = standIn; *p != '\0'; ++p) {
        const uint8_t partCode = static_cast<uint8_t>(*p);
        GlyphInk part;
        if (!face.HasCharacter(UnicodeOfCode(partCode)) || !face.Draw(UnicodeOfCode(partCode), &part, error)) {
            *error = "the typeface can draw neither code " + CodeName(code) + " nor its stand-in";
            return false;
        }
        parts.push_back(std::move(part));
    }
    *ink = JoinInks(parts);
    return true;
}

}  // namespace

const std::vector<FontPictureRecipe>& FontPictureRecipes() {
    // The em sizes give cells close to the heights the screens were laid out for: 29, 20, 42,
    // 17, 16, 13, 27 and 11 rows with accents, descenders and outlines; the pixel font has one
    // size of its own. The spacings are those the game sets on each font.
    static const std::vector<FontPictureRecipe> recipes = {
        // Menu titles on large screens: a tall condensed display face in capitals only.
        {"fonts\\BreakawayCapsSSK 24.bmp", kBebasNeue, "fonts-bebas-neue", 27, 1.0f, 3, kCoverage},
        // Running text on large screens: a humanist sans, bold.
        {"fonts\\Trebuchet MS 14 bold outlined.bmp", kOpenSansBold, "fonts-open-sans", 14, 1.0f, 1, kKeyedIce},
        {"fonts\\Arial Black 34 bold outlined.bmp", kOpenSansExtraBold, "fonts-open-sans", 32, 1.0f, 1, kOpaqueGold},
        {"fonts\\Trebuchet MS 12 bold.bmp", kOpenSansBold, "fonts-open-sans", 12, 1.0f, 1, kCoverage},
        // Small screens: a wide-eyed sans made for screens, and a pixel font for the smallest text.
        {"fonts\\Verdana 10 bold outlined.bmp", kDejaVuSansBold, "fonts-dejavu-core", 10, 1.0f, -1, kKeyedIce},
        {"fonts\\UPF Silkscreen ReMix 8 outlined.bmp", kCreep2, "fonts-creep2", 8, 1.0f, -1, kKeyedIce},
        // A technical face, widened.
        {"fonts\\MagCardExtendedSSK 24 bold outlined.bmp", kPlayBold, "fonts-play", 20, 1.25f, 1, kOpaqueGold},
        {"fonts\\UPF Silkscreen ReMix 8.bmp", kCreep2, "fonts-creep2", 8, 1.0f, 1, kPixelCoverage},
    };
    return recipes;
}

void AddFontPicture(const FontPictureRecipe& recipe, Package& package) {
    const std::string failure = "fonts: " + recipe.dataName + ": ";
    TypeFace face;
    std::string error;
    if (!face.Open(recipe.typefaceFile, &error)) {
        package.Fail(failure + error + " (Debian package " + recipe.debianPackage +
                     "; scripts/install-deps installs it)");
        return;
    }
    if (!face.SetSize(recipe.emPixels, recipe.widthScale, &error)) {
        package.Fail(failure + error);
        return;
    }
    std::vector<GlyphInk> glyphs(kGlyphCount);
    for (int i = 0; i < kGlyphCount; ++i) {
        if (!DrawCode(face, static_cast<uint8_t>(kFirstCode + i), &glyphs[static_cast<size_t>(i)], &error)) {
            package.Fail(failure + error);
            return;
        }
    }
    Image picture;
    if (!BuildFontPicture(glyphs, recipe.look, recipe.charSpacing, &picture, &error)) {
        package.Fail(failure + error);
        return;
    }
    package.AddBmp(recipe.dataName, picture, "fonts");
}

}  // namespace fonts

void GenerateFonts(Package& package) {
    for (const fonts::FontPictureRecipe& recipe : fonts::FontPictureRecipes()) fonts::AddFontPicture(recipe, package);
}

}  // namespace datagen
