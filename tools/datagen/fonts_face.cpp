/*
 * Draws single characters of a font file through FreeType and hands them out as coverage trimmed
 * to their ink. A TypeFace owns the FreeType library and one face: Open must succeed first, then
 * SetSize, and then Draw may be called for one character after another. Outline fonts are scaled
 * and rendered in grey, bitmap fonts keep their own size and come as single bits; TakeInk turns
 * both into the same 0..255 form.
 */
#include "tools/datagen/fonts_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace datagen::fonts {

namespace {

// Fixed load flags, so that the same FreeType draws the same pixels on every build: the light
// hinting snaps only heights (crisp baselines and stems across rows at 10..14 pixels without
// distorting the shapes), and embedded bitmaps of outline fonts are never used.
constexpr FT_Int32 kOutlineLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;
// Bitmap fonts must not get FT_LOAD_NO_BITMAP, since their bitmaps are all they have.
constexpr FT_Int32 kBitmapLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_RENDER;

std::string CharacterName(uint32_t unicode) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(unicode));
    return text;
}

std::string FreeTypeFailure(const std::string& what, const std::string& path, FT_Error code) {
    return what + " " + path + " (FreeType error " + std::to_string(code) + ")";
}

// The bitmap FreeType left in the slot, as 0..255 coverage cut to the rows and columns with ink.
void TakeInk(const FT_GlyphSlot slot, GlyphInk* ink) {
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    auto value = [&](int x, int y) -> uint8_t {
        // Rows are stepped by pitch, not width, because FreeType may pad them.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        // Eight pixels a byte, the leftmost in the highest bit: x = 10 is byte 1, shifted right by
        // 5.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
        return row[x];
    };
    // The bounds start inside out, so right is still -1 after the scan when no pixel has ink.
    int left = width, right = -1, top = rows, bottom = -1;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            if (value(x, y) == 0) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    // The advance is in 1/64 pixel and adding 32 rounds it to the nearest: 480 (7.5 pixels) gives
    // 8, 479 gives 7.
    ink->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    ink->coverage.clear();
    // A blank such as the space keeps its advance but has no size and no coverage.
    if (right < 0) {
        ink->width = ink->height = ink->left = ink->top = 0;
        return;
    }
    ink->width = right - left + 1;
    ink->height = bottom - top + 1;
    ink->left = slot->bitmap_left + left;
    // bitmap_top counts upwards from the baseline and rows count downwards, so trimming is
    // subtracted: a top of 10 with two empty rows becomes 8.
    ink->top = slot->bitmap_top - top;
    ink->coverage.reserve(static_cast<size_t>(ink->width) * ink->height);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) ink->coverage.push_back(value(x, y));
    }
}

}  // namespace

TypeFace::~TypeFace() {
    // The face goes first, because FT_Done_FreeType also frees the faces of its library.
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

bool TypeFace::Open(const std::string& path, std::string* error) {
    path_ = path;
    // The overload with an error code reports failure as false instead of throwing.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        *error = "missing font file " + path;
        return false;
    }
    FT_Error code = FT_Init_FreeType(&library_);
    if (code != 0) {
        // Null tells the destructor that there is nothing to release; face_ is treated likewise
        // below.
        library_ = nullptr;
        *error = FreeTypeFailure("FreeType did not start for", path, code);
        return false;
    }
    code = FT_New_Face(library_, path.c_str(), 0, &face_);
    if (code != 0) {
        face_ = nullptr;
        *error = FreeTypeFailure("cannot read the font file", path, code);
        return false;
    }
    if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0) {
        *error = "the font file " + path + " has no Unicode character map";
        return false;
    }
    return true;
}

bool TypeFace::SetSize(int emPixels, float widthScale, std::string* error) {
    FT_Error code;
    if (FT_IS_SCALABLE(face_)) {
        // Sizes are in 1/64 pixel: an em of 20 gives a height of 1280, and a width scale of 1.25
        // makes the width 1600, or 25 pixels.
        const FT_F26Dot6 height = static_cast<FT_F26Dot6>(emPixels) * 64;
        const FT_F26Dot6 width = static_cast<FT_F26Dot6>(std::lround(static_cast<double>(height) * widthScale));
        code = FT_Set_Char_Size(face_, width, height, 72, 72);  // 72 dpi: points are pixels
    } else if (face_->num_fixed_sizes > 0) {
        // Picks the first built-in size; emPixels and widthScale have no effect here.
        code = FT_Select_Size(face_, 0);
    } else {
        *error = "the font file " + path_ + " has neither outlines nor bitmaps";
        return false;
    }
    if (code != 0) {
        *error = FreeTypeFailure("cannot size the font", path_, code);
        return false;
    }
    return true;
}

// FreeType returns index 0 for a character the font lacks.
bool TypeFace::HasCharacter(uint32_t unicode) const { return FT_Get_Char_Index(face_, unicode) != 0; }

bool TypeFace::Draw(uint32_t unicode, GlyphInk* ink, std::string* error) const {
    const FT_UInt index = FT_Get_Char_Index(face_, unicode);
    if (index == 0) {
        *error = "no character " + CharacterName(unicode) + " in " + path_;
        return false;
    }
    const bool outlines = FT_IS_SCALABLE(face_);
    FT_Error code = FT_Load_Glyph(face_, index, outlines ? kOutlineLoadFlags : kBitmapLoadFlags);
    // FT_LOAD_RENDER has already left bitmap fonts as bitmaps; outlines are loaded without it and
    // are rendered here.
    if (code == 0 && face_->glyph->format != FT_GLYPH_FORMAT_BITMAP)
        code = FT_Render_Glyph(face_->glyph, outlines ? FT_RENDER_MODE_LIGHT : FT_RENDER_MODE_MONO);
    if (code != 0) {
        *error = FreeTypeFailure("cannot draw " + CharacterName(unicode) + " of", path_, code);
        return false;
    }
    const unsigned char mode = face_->glyph->bitmap.pixel_mode;
    // TakeInk reads only one bit or one byte a pixel, so any other layout is refused before it
    // gets there.
    if (mode != FT_PIXEL_MODE_MONO && mode != FT_PIXEL_MODE_GRAY) {
        *error = "unexpected bitmap kind " + std::to_string(mode) + " in " + path_;
        return false;
    }
    // The slot belongs to the face and the next load overwrites it, so the ink is copied out now.
    TakeInk(face_->glyph, ink);
    return true;
}

}  // namespace datagen::fonts
