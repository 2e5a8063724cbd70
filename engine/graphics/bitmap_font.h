#pragma once

#include <cstdarg>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/text_style.h"

// Text flags of DrawTextTo and DrawWrapped.
constexpr uint32_t kTextCentre = 1;       // the line is centred on x
constexpr uint32_t kTextRight = 2;        // the line ends at x
constexpr uint32_t kTextMeasureOnly = 4;  // nothing is drawn, the width is still returned

// A proportional font cut from a font picture, which the font itself is: the picture's top row
// marks every glyph with a run of 0x07FF pixels (its left edge and width), and the rows below hold
// the glyphs. Glyphs stand for the characters 32..255 in the order of the runs. Text is single-byte
// Windows-1252; bytes below 32 and bytes without a glyph are skipped.
//
// Glyphs are drawn straight from the picture, one blit per glyph (two with a shadow); nothing is
// cached.
class BitmapFont : public Image {
public:
    // The colour of the glyph runs in the top row.
    static constexpr uint16_t kWidthColour = 0x07FF;
    // Characters 32..255: runs beyond these are kept in the tables but never drawn or measured.
    static constexpr int32_t kMaxGlyphs = 224;
    // Printf output beyond this many characters is cut.
    static constexpr int32_t kMaxFormatted = 1023;

    BitmapFont() = default;
    ~BitmapFont() = default;

    // Reads the width row of the picture. False without a picture or when the tables get no room.
    bool BuildGlyphTable();

    void SetTarget(Image* image) { target = image; }
    void SetCharSpacing(int32_t n) { charSpacing = n; }
    void SetLineSpacing(int32_t n) { lineSpacing = n; }
    int32_t GetLineSpacing() const { return lineSpacing; }
    // Line spacing plus the glyph height (the picture's height less the width row).
    int32_t GetLineHeight() const;
    int32_t GetGlyphCount() const { return glyphWidths.Count(); }
    // Differs after every BuildGlyphTable of any font, so that a drawing kept for a font is not
    // taken for the font loaded in its place (0 before the first build).
    uint32_t GetBuildStamp() const { return buildStamp; }

    // Spacing plus glyph width; 0 for a byte without a glyph.
    int32_t GetCharWidth(char c) const;
    // 0 for a null text.
    int32_t GetTextWidth(const char* text) const;

    // Glyph index = character code - 32; the cell's top-left corner goes to (x, y).
    void DrawGlyph(Image* destination, int32_t index, int32_t x, int32_t y) const;

    // One line with its top at y; returns its width (0 without a picture or text).
    int32_t DrawTextTo(Image* destination, int32_t x, int32_t y, uint32_t flags, const char* text) const;
    // A box (left and top inside, right and bottom one past) holding every pixel DrawTextTo may
    // change for the same arguments, before the destination's clipping; empty when it changes none.
    // False for textured glyphs, whose pixels depend on a picture besides the font.
    bool GetLineBounds(int32_t x, int32_t y, uint32_t flags, const char* text, int32_t& left, int32_t& top,
                       int32_t& right, int32_t& bottom) const;
    int32_t DrawText(int32_t x, int32_t y, uint32_t flags, const char* text) const {
        return DrawTextTo(target, x, y, flags, text);
    }
    int32_t PrintfTo(Image* destination, int32_t x, int32_t y, uint32_t flags, const char* format, ...) const
        GLIMMER_PRINTF_FORMAT(6, 7);
    int32_t Printf(int32_t x, int32_t y, uint32_t flags, const char* format, ...) const GLIMMER_PRINTF_FORMAT(5, 6);

    // A paragraph: source lines end at "\r\n", words are separated by single blanks and wrap when
    // they would pass x + maxWidth. maxWidth, maxHeight and charLimit of -1 mean no limit; with a
    // charLimit only that many characters of the text (blanks and line breaks included) are drawn,
    // the rest only measured. *outRest (when given) receives the first character that was neither
    // drawn nor measured, *outWidest (when given) the widest row. Returns the number of rows.
    int32_t DrawWrapped(Image* destination, int32_t x, int32_t y, int32_t maxWidth, int32_t maxHeight, uint32_t flags,
                        const char* text, const char** outRest, int32_t* outWidest, int32_t charLimit) const;

    Array<uint8_t> glyphWidths;
    Array<uint16_t> glyphOffsets;  // left edge of each glyph's cell
    Image* target = nullptr;       // where DrawText and Printf draw; not owned
    int32_t charSpacing = 0;       // extra pixels after every glyph, may be negative
    int32_t lineSpacing = 0;       // extra pixels between lines, may be negative
    TextStyle style;

private:
    uint32_t buildStamp = 0;

    int32_t DrawFormatted(Image* destination, int32_t x, int32_t y, uint32_t flags, const char* format,
                          va_list args) const;
    int32_t UsableGlyphCount() const;
};

// Cuts text in place at every separator (its bytes become 0) and appends a pointer to each piece.
// An empty text gives no piece, consecutive separators give empty pieces, and a separator at the
// very end gives no empty last piece. False when out cannot grow (the pieces found so far stay).
bool SplitString(char* text, const char* separator, Array<char*>& out);
