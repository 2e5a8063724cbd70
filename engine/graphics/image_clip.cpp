/*
 * Cuts drawing rectangles down to pixels that exist, so that the row loops fed with the result
 * need no checks of their own. A blit rectangle is first fitted to the source, then to the
 * destination box, and each cut on the left or top moves the matching corner of the other image by
 * the same amount.
 */
#include "engine/graphics/image_clip.h"

#include <algorithm>

ClipBox ClipBoxOf(const Image& image) {
    if (!image.pixels) return ClipBox{0, 0, 0, 0};
    ClipBox box;
    box.right = std::min<int32_t>(image.clipRight, image.width);
    box.bottom = std::min<int32_t>(image.clipBottom, image.height);
    // Capping left at the finished right edge turns a clip wholly past the image into an empty
    // box: clipLeft 50 on a width of 40 gives left = right = 40.
    box.left = std::min<int32_t>(image.clipLeft, box.right);
    box.top = std::min<int32_t>(image.clipTop, box.bottom);
    return box;
}

ClipBox BoundsOf(const Image& image) {
    if (!image.pixels) return ClipBox{0, 0, 0, 0};
    return ClipBox{0, 0, image.width, image.height};
}

bool ClipBlitArea(const ClipBox& destination, int32_t sourceWidth, int32_t sourceHeight, int32_t sx32, int32_t sy32,
                  int32_t sw32, int32_t sh32, int32_t dx32, int32_t dy32, BlitArea& out) {
    int64_t sx = sx32, sy = sy32, sw = sw32, sh = sh32, dx = dx32, dy = dy32;
    if (sx >= sourceWidth || sy >= sourceHeight) return false;
    // A rectangle starting left of or above the source starts drawing that much later.
    if (sx < 0) {
        // With sx = -3, sw = 10 and dx = 5 this gives dx = 8, sw = 7 and sx = 0.
        dx -= sx;
        sw += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        sh += sy;
        sy = 0;
    }
    sw = std::min<int64_t>(sw, sourceWidth - sx);
    sh = std::min<int64_t>(sh, sourceHeight - sy);
    if (dx < -sw || dy < -sh || dx >= destination.right || dy >= destination.bottom) return false;
    if (dx < destination.left) {
        sx += destination.left - dx;
        sw -= destination.left - dx;
        dx = destination.left;
    }
    if (dy < destination.top) {
        sy += destination.top - dy;
        sh -= destination.top - dy;
        dy = destination.top;
    }
    sw = std::min<int64_t>(sw, destination.right - dx);
    sh = std::min<int64_t>(sh, destination.bottom - dy);
    // Sizes that came in as zero or negative, or were used up by the cuts, end here; out is
    // written only on success.
    if (sw < 1 || sh < 1) return false;
    out = BlitArea{static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(dx),
                   static_cast<int32_t>(dy), static_cast<int32_t>(sw), static_cast<int32_t>(sh)};
    return true;
}
