/*
 * Remembers drawn text lines as two pixel boxes, the destination before and after drawing.
 * DrawTextTo looks for a line with the same inputs and, if the destination still shows the same
 * background, copies the finished box instead of calling the font. Otherwise the font draws, and
 * the boxes around that drawing are stored for the next call. Calls that cannot be kept go
 * straight to the font.
 */
#include "engine/graphics/text_line_cache.h"

#include <algorithm>
#include <cstring>

namespace {

bool SameStyle(const TextStyle& a, const TextStyle& b) {
    return a.mode == b.mode && a.shadow == b.shadow && a.shadowDx == b.shadowDx && a.shadowDy == b.shadowDy &&
           a.shadowColour == b.shadowColour && a.colour == b.colour && a.texture == b.texture;
}

// Rows of the box from the image into out (toImage false) or back (true).
void CopyBox(Image& image, int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t* out, bool toImage) {
    // The kept box is packed, its rows right - left pixels apart, while the image rows are
    // image.width apart. The box must lie inside the image, since nothing is checked here.
    const size_t rowPixels = static_cast<size_t>(right - left);
    for (int32_t row = top; row < bottom; ++row) {
        uint16_t* place = image.pixels + static_cast<size_t>(row) * image.width + left;
        uint16_t* kept = out + static_cast<size_t>(row - top) * rowPixels;
        if (toImage) std::memcpy(place, kept, rowPixels * sizeof(uint16_t));
        else std::memcpy(kept, place, rowPixels * sizeof(uint16_t));
    }
}

bool BoxEquals(const Image& image, int32_t left, int32_t top, int32_t right, int32_t bottom, const uint16_t* kept) {
    const size_t rowPixels = static_cast<size_t>(right - left);
    for (int32_t row = top; row < bottom; ++row) {
        const uint16_t* place = image.pixels + static_cast<size_t>(row) * image.width + left;
        if (std::memcmp(place, kept + static_cast<size_t>(row - top) * rowPixels, rowPixels * sizeof(uint16_t)) != 0)
            return false;
    }
    return true;
}

}  // namespace

bool TextLineCache::Line::Matches(const Line& other) const {
    // The addresses of the font and the destination are not enough: the font's stamp, style and
    // spacing and the image's pixels, size and clip can change behind the same address. The boxes,
    // the width and lastUse are results, not part of the key.
    return font == other.font && fontStamp == other.fontStamp && fontPixels == other.fontPixels &&
           charSpacing == other.charSpacing && destination == other.destination &&
           destinationPixels == other.destinationPixels && destinationWidth == other.destinationWidth &&
           destinationHeight == other.destinationHeight && clipLeft == other.clipLeft && clipTop == other.clipTop &&
           clipRight == other.clipRight && clipBottom == other.clipBottom && x == other.x && y == other.y &&
           flags == other.flags && SameStyle(style, other.style) && text == other.text;
}

int32_t TextLineCache::DrawTextTo(const BitmapFont& font, Image* destination, int32_t x, int32_t y, uint32_t flags,
                                  const char* text) {
    // These calls have no pixels worth keeping; the font still runs, because the caller needs its
    // return value.
    if (destination == nullptr || destination->IsEmpty() || text == nullptr || *text == '\0' ||
        (flags & kTextMeasureOnly) != 0)
        return font.DrawTextTo(destination, x, y, flags, text);
    int32_t left, top, right, bottom;
    if (!font.GetLineBounds(x, y, flags, text, left, top, right, bottom))
        return font.DrawTextTo(destination, x, y, flags, text);
    // The box is cut to the part of the image that can be drawn on. Right and bottom are also
    // limited by the image size, because CopyBox addresses the pixel memory directly.
    left = std::max(left, static_cast<int32_t>(destination->clipLeft));
    top = std::max(top, static_cast<int32_t>(destination->clipTop));
    right = std::min(right, static_cast<int32_t>(std::min(destination->clipRight, destination->width)));
    bottom = std::min(bottom, static_cast<int32_t>(std::min(destination->clipBottom, destination->height)));
    // A box that is clipped away or holds more than kMaxPixels is not stored. The area is computed
    // in 64 bits so that the test itself cannot overflow.
    if (left >= right || top >= bottom ||
        static_cast<int64_t>(right - left) * (bottom - top) > static_cast<int64_t>(kMaxPixels))
        return font.DrawTextTo(destination, x, y, flags, text);

    Line wanted;
    wanted.font = &font;
    wanted.fontStamp = font.GetBuildStamp();
    wanted.fontPixels = font.pixels;
    wanted.style = font.style;
    wanted.charSpacing = font.charSpacing;
    wanted.destination = destination;
    wanted.destinationPixels = destination->pixels;
    wanted.destinationWidth = destination->width;
    wanted.destinationHeight = destination->height;
    wanted.clipLeft = destination->clipLeft;
    wanted.clipTop = destination->clipTop;
    wanted.clipRight = destination->clipRight;
    wanted.clipBottom = destination->clipBottom;
    wanted.x = x;
    wanted.y = y;
    wanted.flags = flags;
    wanted.text = text;

    // A counter serves as the clock for lastUse; calls passed straight to the font above do not
    // advance it.
    ++uses;
    auto found = std::find_if(lines.begin(), lines.end(), [&](const Line& line) { return line.Matches(wanted); });
    // The same inputs do not suffice, as the result may depend on what lay underneath. Drawing a
    // line twice without restoring the background normally misses here, because the box then holds
    // the text already.
    if (found != lines.end() &&
        BoxEquals(*destination, found->left, found->top, found->right, found->bottom, found->before.data())) {
        CopyBox(*destination, found->left, found->top, found->right, found->bottom, found->after.data(), true);
        found->lastUse = uses;
        ++hits;
        // The font is not called on a hit, so the width it returned at the recorded drawing stands
        // in for its result.
        return found->width;
    }
    // A line that matched but had another background skips this part and is refreshed in place, so
    // it does not get a second entry.
    if (found == lines.end()) {
        if (static_cast<int32_t>(lines.size()) < kMaxLines) {
            // Growing the vector may move its storage, so found is taken afresh afterwards.
            lines.emplace_back();
            found = lines.end() - 1;
        } else {
            // The line used longest ago gives way: with lastUse 7, 3 and 9 it is the one with 3.
            found = std::min_element(lines.begin(), lines.end(),
                                     [](const Line& a, const Line& b) { return a.lastUse < b.lastUse; });
        }
        // The old buffers are taken out before the assignment, which would replace them with the
        // empty ones of wanted, and are put back so that their memory can be reused by the resize
        // below.
        std::vector<uint16_t> before = std::move(found->before), after = std::move(found->after);
        *found = std::move(wanted);
        found->before = std::move(before);
        found->after = std::move(after);
    }
    found->left = left;
    found->top = top;
    found->right = right;
    found->bottom = bottom;
    found->lastUse = uses;
    const size_t boxPixels = static_cast<size_t>(right - left) * static_cast<size_t>(bottom - top);
    found->before.resize(boxPixels);
    found->after.resize(boxPixels);
    // The order matters: the background must be saved before the font draws and the result after
    // it. GetLineBounds must cover all pixels the font changes within the clip, because a later
    // hit restores nothing outside this box.
    CopyBox(*destination, left, top, right, bottom, found->before.data(), false);
    found->width = font.DrawTextTo(destination, x, y, flags, text);
    CopyBox(*destination, left, top, right, bottom, found->after.data(), false);
    return found->width;
}
