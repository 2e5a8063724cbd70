/*
 * Renders a line of text with FreeType into a coverage field, scaled to fit a given box and
 * centred in it. The text is laid out once at a probe size, its ink is measured, and the size is
 * scaled from that and laid out again. A layout yields separate letter bitmaps placed around a
 * common pen origin, which are then merged into one field cropped to the ink, so fitting and
 * centring go by visible ink and not by letter advances. Failures come back as false with a
 * message in `error`.
 */
#include "tools/datagen/art_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace datagen::art {

// The search runs once, on the first call, and its result is kept for the rest of the run. An
// empty string means that no candidate exists; Face reports that as a font not installed.
const std::string& LogoFontPath() {
    // League Spartan: a bold geometric sans (SIL Open Font License) from "fonts-league-spartan".
    static const std::string path = [] {
        for (const char* candidate : {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
                                      "/usr/share/fonts/truetype/league-spartan/LeagueSpartan-Bold.ttf"}) {
            if (std::filesystem::exists(candidate)) return std::string(candidate);
        }
        return std::string();
    }();
    return path;
}

namespace {

struct TextLayout {
    float pixelSize = 64.0f;  // the face's em size in pixels
    float tracking = 0.0f;    // extra pixels between letters
};

// The coverage holds one byte per pixel in rows without padding. A space has no ink and leaves it
// empty, but still moves the pen.
struct Glyph {
    int left = 0, top = 0;  // ink position relative to the pen origin, y down
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// Owns the FreeType library and one face. A failed constructor leaves face_ null and fills in the
// error, so Ok() must be checked before Layout(), which uses the face unchecked.
class Face {
public:
    Face(const std::string& path, std::string* error) {
        if (FT_Init_FreeType(&library_) != 0) {
            *error = "FreeType cannot start";
            return;
        }
        if (path.empty() || FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
            *error = "the logo font cannot be loaded (" + (path.empty() ? std::string("not installed") : path) +
                     "); scripts/install-deps installs it";
            face_ = nullptr;
        }
    }
    ~Face() {
        // The face goes first, because closing the library destroys the faces that belong to it.
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    // A copy would release the same handles twice.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool Ok() const { return face_ != nullptr; }

    // Renders each letter at its sub-pixel pen position; the pen starts at x 0 on the baseline.
    bool Layout(const std::string& text, const TextLayout& layout, std::vector<Glyph>* glyphs) {
        // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel: 64 pixels become
        // 4096.
        if (FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(layout.pixelSize * 64.0f)), 72, 72) != 0) return false;
        FT_Pos pen = 0;  // 26.6
        FT_UInt previous = 0;
        // Each byte is looked up as a character code of its own, so multi-byte UTF-8 sequences are
        // not decoded.
        for (unsigned char c : text) {
            const FT_UInt index = FT_Get_Char_Index(face_, c);
            if (previous != 0 && FT_HAS_KERNING(face_)) {
                FT_Vector kern;
                if (FT_Get_Kerning(face_, previous, index, FT_KERNING_UNFITTED, &kern) == 0) pen += kern.x;
            }
            // Without hinting the shapes scale almost linearly, which lets the probe size predict
            // the final one. Embedded bitmaps are refused because only outlines can be shifted by
            // part of a pixel.
            if (FT_Load_Glyph(face_, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
            FT_GlyphSlot slot = face_->glyph;
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                // The pen's fraction moves the outline and its whole pixels go into g.left: a pen
                // of 1000 is 15 pixels and 40/64.
                FT_Outline_Translate(&slot->outline, pen & 63, 0);
            }
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
            Glyph g;
            g.left = int(pen >> 6) + slot->bitmap_left;
            g.top = -slot->bitmap_top;
            g.width = int(slot->bitmap.width);
            g.height = int(slot->bitmap.rows);
            g.coverage.resize(size_t(g.width) * size_t(g.height));
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    // Rows are pitch bytes apart, which may exceed the width. The pixels are
                    // copied because the next glyph load reuses the slot.
                    g.coverage[size_t(y) * size_t(g.width) + size_t(x)] =
                        slot->bitmap.buffer[y * slot->bitmap.pitch + x];
                }
            }
            glyphs->push_back(std::move(g));
            pen += slot->advance.x + FT_Pos(std::lround(layout.tracking * 64.0f));
            previous = index;
        }
        return true;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

bool Compose(const std::vector<Glyph>& glyphs, Field* out) {
    // Starting with the bounds inside out means that text without ink, such as an empty string or
    // only spaces, fails the check below.
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    for (const Glyph& g : glyphs) {
        if (g.width == 0 || g.height == 0) continue;
        left = std::min(left, g.left);
        top = std::min(top, g.top);
        right = std::max(right, g.left + g.width);
        bottom = std::max(bottom, g.top + g.height);
    }
    if (right <= left || bottom <= top) return false;
    *out = Field(right - left, bottom - top);
    for (const Glyph& g : glyphs) {
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                float& v = out->At(g.left - left + x, g.top - top + y);
                // Letters that touch add their coverage instead of leaving a seam.
                v = std::min(1.0f, v + float(g.coverage[size_t(y) * size_t(g.width) + size_t(x)]) / 255.0f);
            }
        }
    }
    return true;
}

}  // namespace

bool RenderTextFitted(const std::string& fontPath, const std::string& text, int width, int height, float trackingPerEm,
                      Field* out, std::string* error) {
    Face face(fontPath, error);
    if (!face.Ok()) return false;
    const float probeSize = 100.0f;
    std::vector<Glyph> glyphs;
    Field ink;
    if (!face.Layout(text, {probeSize, probeSize * trackingPerEm}, &glyphs) || !Compose(glyphs, &ink)) {
        *error = "the text \"" + text + "\" cannot be rendered";
        return false;
    }
    // The tighter side decides: ink of 400 x 80 in a box of 200 x 60 gives ratios 0.5 and 0.75, so
    // the size becomes 50.
    float size = probeSize * std::min(float(width) / float(ink.width), float(height) / float(ink.height));
    // Rounding of the outlines may overshoot by a pixel: shrink until the ink fits.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Layout() appends, so letters from the previous attempt must go first.
        glyphs.clear();
        if (!face.Layout(text, {size, size * trackingPerEm}, &glyphs) || !Compose(glyphs, &ink)) {
            *error = "the text \"" + text + "\" cannot be rendered";
            return false;
        }
        if (ink.width <= width && ink.height <= height) break;
        size *= 0.99f;
    }
    *out = Field(width, height);
    // An odd spare pixel ends up on the right or at the bottom.
    const int dx = (width - ink.width) / 2, dy = (height - ink.height) / 2;
    for (int y = 0; y < ink.height && y + dy < height; ++y) {
        for (int x = 0; x < ink.width && x + dx < width; ++x) out->At(x + dx, y + dy) = ink.At(x, y);
    }
    return true;
}

}  // namespace datagen::art
