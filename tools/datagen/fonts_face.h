#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// FreeType behind the font pictures: one typeface file at one size, drawing single characters.
namespace datagen::fonts {

// A character's ink as drawn: coverage 0..255 per pixel, top row first, cut to the ink.
struct GlyphInk {
    int width = 0, height = 0;  // 0 x 0 when the character leaves no ink (a blank)
    int left = 0;               // columns from the pen to the first ink column
    int top = 0;                // rows from the baseline up to the top of the first ink row
    int advance = 0;            // whole pixels the pen moves after the character
    std::vector<uint8_t> coverage;

    bool HasInk() const { return width > 0; }
    uint8_t At(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
};

class TypeFace {
public:
    TypeFace() = default;
    ~TypeFace();
    TypeFace(const TypeFace&) = delete;
    TypeFace& operator=(const TypeFace&) = delete;

    // False (with the reason) when the file is missing or FreeType cannot read it.
    bool Open(const std::string& path, std::string* error);
    // Outline faces: the em in pixels, widened by widthScale. Faces made only of bitmaps (pixel
    // fonts) keep their first size whatever is asked, and draw without anti-aliasing.
    bool SetSize(int emPixels, float widthScale, std::string* error);

    bool HasCharacter(uint32_t unicode) const;
    // False (with the reason) when the face has no such character or FreeType fails.
    bool Draw(uint32_t unicode, GlyphInk* ink, std::string* error) const;

private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::string path_;
};

}  // namespace datagen::fonts
