/*
 * Turns the marked top row of a font picture into tables of glyph offsets and widths, then
 * measures and draws text from them. BuildGlyphTable has to run first: until then the tables are
 * empty, characters measure 0 and nothing is drawn. The printf forms format into a buffer and pass
 * it to DrawTextTo, which places one DrawGlyph per character; DrawWrapped cuts a paragraph into
 * words and sends each through DrawTextTo too. GetLineBounds repeats DrawTextTo's pen walk and
 * DrawGlyph's choice of what to paint, so a change to either belongs there as well.
 */
#include "engine/graphics/bitmap_font.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// One counter for all fonts, raised before it is handed out, so the first build gets 1 and 0 stays
// free for a font never built.
uint32_t lastBuildStamp = 0;
}  // namespace

bool BitmapFont::BuildGlyphTable() {
    if (IsEmpty()) return false;
    // Taken before the tables are touched, so a build that fails halfway also changes the stamp.
    buildStamp = ++lastBuildStamp;
    glyphWidths.Free();
    glyphOffsets.Free();
    if (!glyphWidths.SetCapacity(kMaxGlyphs, false) || !glyphOffsets.SetCapacity(kMaxGlyphs, false)) return false;
    // The row is read directly rather than through GetPixel, so that a clip rectangle left on the
    // picture cannot hide glyph runs.
    const uint16_t* row = pixels;
    // In a row 10 pixels wide with marks at 0..4 and 6..9, the offsets become 0 and 6 and the
    // widths 5 and 4. At least one pixel of another colour must part two runs, or they count as
    // one glyph.
    int32_t x = 0;
    while (x < width) {
        while (x < width && row[x] != kWidthColour) ++x;
        const int32_t offset = x;
        while (x < width && row[x] == kWidthColour) ++x;
        // A row that ends outside a run gets one last glyph of width 0 at the picture's width.
        if (!glyphOffsets.Add(static_cast<uint16_t>(offset))) return false;
        if (!glyphWidths.Add(static_cast<uint8_t>(x - offset))) return false;
    }
    return true;
}

int32_t BitmapFont::GetLineHeight() const { return lineSpacing + height - 1; }

int32_t BitmapFont::UsableGlyphCount() const {
    // Both tables grow together, but a failed append may leave one a glyph longer.
    int32_t count = glyphWidths.Count() < glyphOffsets.Count() ? glyphWidths.Count() : glyphOffsets.Count();
    // Glyphs past the 224th would otherwise be reached by the control bytes 0..31 (their index
    // wraps to 224..255) and give invisible characters a width.
    return count < kMaxGlyphs ? count : kMaxGlyphs;
}

int32_t BitmapFont::GetCharWidth(char c) const {
    // The inner cast keeps bytes from 128 up positive where char is signed. 'A' (65) gives index
    // 33; a line feed (10) wraps to 234, past the last usable glyph, and measures 0.
    const int32_t index = static_cast<uint8_t>(static_cast<uint8_t>(c) - 32);
    if (index >= UsableGlyphCount()) return 0;
    return charSpacing + glyphWidths[index];
}

int32_t BitmapFont::GetTextWidth(const char* text) const {
    if (text == nullptr) return 0;
    int32_t total = 0;
    // The spacing after the last glyph counts too: widths 5 and 4 with a charSpacing of 1 give 11.
    for (const char* p = text; *p != '\0'; ++p) total += GetCharWidth(*p);
    return total;
}

void BitmapFont::DrawGlyph(Image* destination, int32_t index, int32_t x, int32_t y) const {
    if (destination == nullptr || IsEmpty() || index < 0 || index >= UsableGlyphCount()) return;
    const int32_t sx = glyphOffsets[index];
    const int32_t w = glyphWidths[index];
    // The source rectangles below start at row 1, under the width row, hence one row less than the
    // picture.
    const int32_t h = height - 1;
    switch (style.mode) {
        case GlyphMode::ColourKey: destination->BlitKeyedRect(*this, sx, 1, w, h, x, y, kColourKey); break;
        case GlyphMode::Solid:
            // The shadow goes down first so that the glyph covers it where the two overlap.
            if (style.shadow)
                destination->FillThroughMask(*this, style.shadowColour, sx, 1, w, h, x + style.shadowDx,
                                             y + style.shadowDy);
            destination->FillThroughMask(*this, style.colour, sx, 1, w, h, x, y);
            break;
        case GlyphMode::Textured:
            if (style.shadow)
                destination->FillThroughMask(*this, style.shadowColour, sx, 1, w, h, x + style.shadowDx,
                                             y + style.shadowDy);
            // The blit itself refuses a texture of another size than the picture, leaving the shadow.
            if (style.texture != nullptr) destination->BlitAlphaMask(*style.texture, *this, sx, 1, w, h, x, y);
            break;
        case GlyphMode::Opaque:
            destination->BlitRect(*this, sx, 1, w, h, x, y);
            // In this mode shadow only switches on the filling of the spacing gap to the right of
            // the glyph; shadowDx and shadowDy play no part.
            if (style.shadow) destination->FillRect(x + w, y, x + w + charSpacing, y + h, style.shadowColour, 255);
            break;
    }
}

int32_t BitmapFont::DrawTextTo(Image* destination, int32_t x, int32_t y, uint32_t flags, const char* text) const {
    if (IsEmpty() || text == nullptr || *text == '\0') return 0;
    const int32_t w = GetTextWidth(text);
    if ((flags & kTextMeasureOnly) != 0 || destination == nullptr) return w;
    int32_t pen = x;
    // A text 11 wide at x 100 starts at 95 when centred (11 / 2 is 5) and at 89 when
    // right-aligned.
    if ((flags & kTextCentre) != 0) pen -= w / 2;
    if ((flags & kTextRight) != 0) pen -= w;
    const int32_t usable = UsableGlyphCount();
    for (const char* p = text; *p != '\0'; ++p) {
        const uint8_t c = static_cast<uint8_t>(*p);
        // The bytes skipped here are the ones GetCharWidth measures as 0, so the pen ends exactly
        // w past its start and the alignment above holds.
        if (c < 32 || c - 32 >= usable) continue;
        DrawGlyph(destination, c - 32, pen, y);
        pen += charSpacing + glyphWidths[c - 32];
    }
    return w;
}

bool BitmapFont::GetLineBounds(int32_t x, int32_t y, uint32_t flags, const char* text, int32_t& left, int32_t& top,
                               int32_t& right, int32_t& bottom) const {
    // Cleared before any return, so each early way out hands back an empty box.
    left = top = right = bottom = 0;
    if (style.mode == GlyphMode::Textured) return false;
    if (IsEmpty() || text == nullptr || (flags & kTextMeasureOnly) != 0) return true;
    // The same walk as DrawTextTo's; 64 bits, since a place far off with a shadow offset could wrap.
    const int32_t w = GetTextWidth(text);
    int64_t pen = x;
    if ((flags & kTextCentre) != 0) pen -= w / 2;
    if ((flags & kTextRight) != 0) pen -= w;
    const int64_t h = height - 1;
    // DrawGlyph offsets a shadow for solid and textured glyphs only, and textured ones have
    // already left above.
    const bool shadowed = style.shadow != 0 && style.mode == GlyphMode::Solid;
    // An opaque line fills the spacing gap after each glyph.
    const int64_t gap = style.shadow != 0 && style.mode == GlyphMode::Opaque && charSpacing > 0 ? charSpacing : 0;
    int64_t x0 = INT64_MAX, x1 = INT64_MIN;
    const int32_t usable = UsableGlyphCount();
    for (const char* p = text; *p != '\0'; ++p) {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (c < 32 || c - 32 >= usable) continue;
        const int64_t glyphWidth = glyphWidths[c - 32];
        // A glyph of width 0 without a gap paints nothing and must not stretch the box, though the
        // pen still moves on below.
        if (glyphWidth + gap > 0) {
            // A negative charSpacing can move the pen backwards, so the extremes are taken glyph
            // by glyph and not from the first and last pen positions.
            x0 = std::min(x0, pen);
            x1 = std::max(x1, pen + glyphWidth + gap);
            if (shadowed) {
                x0 = std::min(x0, pen + style.shadowDx);
                x1 = std::max(x1, pen + style.shadowDx + glyphWidth);
            }
        }
        pen += charSpacing + glyphWidth;
    }
    // x0 and x1 still hold their starting extremes when no glyph painted anything; h is 0 when the
    // picture has nothing but its width row.
    if (x0 >= x1 || h <= 0) return true;
    int64_t y0 = y, y1 = y + h;
    // With y 10, h 16 and shadowDy 2 the box runs from 10 to 28; a negative shadowDy raises its
    // top instead.
    if (shadowed) {
        y0 = std::min(y0, static_cast<int64_t>(y) + style.shadowDy);
        y1 = std::max(y1, static_cast<int64_t>(y) + style.shadowDy + h);
    }
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    left = clamp(x0);
    top = clamp(y0);
    right = clamp(x1);
    bottom = clamp(y1);
    return true;
}

// Shared by both variadic forms. vsnprintf uses up args, so the caller may only va_end it
// afterwards.
int32_t BitmapFont::DrawFormatted(Image* destination, int32_t x, int32_t y, uint32_t flags, const char* format,
                                  va_list args) const {
    if (IsEmpty() || format == nullptr) return 0;
    char buffer[kMaxFormatted + 1];
    // vsnprintf cuts longer output to the buffer and always terminates it.
    if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) return 0;
    return DrawTextTo(destination, x, y, flags, buffer);
}

int32_t BitmapFont::PrintfTo(Image* destination, int32_t x, int32_t y, uint32_t flags, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    const int32_t w = DrawFormatted(destination, x, y, flags, format, args);
    va_end(args);
    return w;
}

int32_t BitmapFont::Printf(int32_t x, int32_t y, uint32_t flags, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    // Without a target DrawTextTo draws nothing but still returns the width.
    const int32_t w = DrawFormatted(target, x, y, flags, format, args);
    va_end(args);
    return w;
}

// Works on a private copy of the text, cut first into source lines and then into words. The cuts
// leave every character where it was, so a pointer's distance from copy is also its offset in
// text; charLimit and *outRest rest on that.
int32_t BitmapFont::DrawWrapped(Image* destination, int32_t x, int32_t y, int32_t maxWidth, int32_t maxHeight,
                                uint32_t flags, const char* text, const char** outRest, int32_t* outWidest,
                                int32_t charLimit) const {
    if (outWidest != nullptr) *outWidest = 0;
    // Set before the early returns, so a call that gives up reports the whole text as still to be
    // drawn.
    if (outRest != nullptr) *outRest = text;
    if (IsEmpty() || text == nullptr) return 0;

    // The text is cut in place, so it is copied first: short paragraphs on the stack.
    const size_t length = std::strlen(text);
    if (length > String::kMaxLength) return 0;
    char local[kMaxFormatted + 1];
    String heapCopy;
    char* copy = local;
    if (length < static_cast<size_t>(kMaxFormatted)) {
        std::memcpy(local, text, length + 1);
    } else {
        heapCopy.Assign(text, static_cast<int>(length));
        // A length that differs means the copy was not made; offsets into it would not match text.
        if (heapCopy.Length() != length) return 0;
        copy = heapCopy.Data();
    }

    Array<char*> lines;
    lines.SetGrowBy(16);
    SplitString(copy, "\r\n", lines);

    const int32_t rowAdvance = GetLineHeight();
    const int32_t spaceAdvance = GetCharWidth(' ');
    const int64_t bottomLimit = static_cast<int64_t>(y) + maxHeight;
    // Alignment is settled once per source line through penX; passing those flags on would shift
    // each word again by its own width.
    const uint32_t wordFlags = flags & kTextMeasureOnly;
    // Positions are taken from where each piece lies in the copy, so blanks and line breaks count
    // exactly as they stand in the text (a trailing blank included) for charLimit and *outRest.
    size_t rest = length;
    int32_t widest = 0;
    int32_t rows = 0;
    int32_t penY = y;
    bool stopped = false;

    Array<char*> words;
    words.SetGrowBy(16);
    for (int32_t lineIndex = 0; lineIndex < lines.Count() && !stopped; ++lineIndex) {
        char* line = lines[lineIndex];
        int32_t penX = x;
        // Measured before the split below, which puts zeros in place of the blanks and would end
        // the line at its first word.
        if ((flags & kTextCentre) != 0) penX -= GetTextWidth(line) / 2;
        if ((flags & kTextRight) != 0) penX -= GetTextWidth(line);

        // SplitString appends, so the previous line's words have to go first.
        words.SetCount(0);
        if (SplitString(line, " ", words)) {
            for (char* word : words) {
                const int32_t wordWidth = GetTextWidth(word);
                // The blank behind a word is not counted: with x 0 and maxWidth 100, a word 40
                // wide at penX 60 stays, one 41 wide wraps.
                if (maxWidth != -1 && static_cast<int64_t>(penX) + wordWidth > static_cast<int64_t>(x) + maxWidth) {
                    penX = x;
                    penY += rowAdvance;
                    ++rows;
                    if (maxHeight != -1 && penY >= bottomLimit) {
                        stopped = true;
                        rest = static_cast<size_t>(word - copy);
                        break;
                    }
                }
                const size_t position = static_cast<size_t>(word - copy);
                const size_t wordLength = std::strlen(word);
                size_t shown = wordLength;
                if (charLimit >= 0) {
                    const size_t limit = static_cast<size_t>(charLimit);
                    // For "one two" and a charLimit of 5, "two" lies at position 4, so shown is 1
                    // and only its "t" is drawn.
                    shown = position >= limit ? 0 : (limit - position < wordLength ? limit - position : wordLength);
                }
                if (shown == wordLength) {
                    DrawTextTo(destination, penX, penY, wordFlags, word);
                } else if (shown > 0) {
                    // The word is cut for this one call only. The pen still advances by the full
                    // wordWidth, so raising charLimit step by step reveals text without moving it.
                    const char kept = word[shown];
                    word[shown] = '\0';
                    DrawTextTo(destination, penX, penY, wordFlags, word);
                    word[shown] = kept;
                }
                penX += wordWidth;
                // Taken before the blank is added, so the gap after a row's last word does not
                // count.
                if (penX - x > widest) widest = penX - x;
                // Consecutive blanks give empty words, and each still moves the pen by one blank.
                penX += spaceAdvance;
            }
        }

        // An empty source line has no words and comes straight here, so it still takes up a row.
        penY += rowAdvance;
        ++rows;
        if (stopped) break;
        // Another source line is begun only if its whole row ends above bottomLimit. With y 0,
        // maxHeight 40 and rows of 16, the second line starts (32 is below 40) and a third does
        // not (48).
        if (maxHeight != -1 && static_cast<int64_t>(penY) + rowAdvance >= bottomLimit) {
            if (lineIndex + 1 < lines.Count()) rest = static_cast<size_t>(lines[lineIndex + 1] - copy);
            break;
        }
    }

    if (outWidest != nullptr) *outWidest = widest;
    // The offset is applied to the caller's text, since the copy is gone after the return. When
    // nothing was left over, this is the terminator.
    if (outRest != nullptr) *outRest = text + rest;
    return rows;
}

bool SplitString(char* text, const char* separator, Array<char*>& out) {
    if (text == nullptr) return true;
    const size_t separatorLength = separator != nullptr ? std::strlen(separator) : 0;
    char* p = text;
    while (*p != '\0') {
        if (!out.Add(p)) return false;
        // Without a separator the whole text is one piece (searching for "" would never advance).
        if (separatorLength == 0) break;
        char* found = std::strstr(p, separator);
        if (found == nullptr) break;
        // Overwriting without moving anything keeps each piece at its old offset: "ab\r\ncd" gives
        // pieces at 0 and 4.
        std::memset(found, 0, separatorLength);
        p = found + separatorLength;
    }
    return true;
}
