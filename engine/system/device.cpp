#include "engine/system/device.h"

#include <cstddef>

#include "engine/system/keys.h"

namespace sys {

int Device::ViewWidth() const {
    const bool quarterTurn = rotation_ == ScreenRotation::Rotate90 || rotation_ == ScreenRotation::Rotate270;
    return quarterTurn ? settings_.height : settings_.width;
}

int Device::ViewHeight() const {
    const bool quarterTurn = rotation_ == ScreenRotation::Rotate90 || rotation_ == ScreenRotation::Rotate270;
    return quarterTurn ? settings_.width : settings_.height;
}

// The framework turns a device point (x, y) into the logical one with
//   Rotate90 (W - y, x), Rotate270 (y, H - x), Rotate180 (W - x, H - y),
// W and H being the logical size; these are its inverses, so the game receives exactly the point
// the player pointed at.
void Device::ViewPointToDevice(int x, int y, int& deviceX, int& deviceY) const {
    const int w = ViewWidth();
    const int h = ViewHeight();
    switch (rotation_) {
        case ScreenRotation::Upright:
            deviceX = x;
            deviceY = y;
            break;
        case ScreenRotation::Rotate90:
            deviceX = y;
            deviceY = w - x;
            break;
        case ScreenRotation::Rotate270:
            deviceX = h - y;
            deviceY = x;
            break;
        case ScreenRotation::Rotate180:
            deviceX = w - x;
            deviceY = h - y;
            break;
    }
}

// The framework turns a device arrow key with
//   Rotate90  left->up, up->right, right->down, down->left
//   Rotate270 left->down, up->left, right->up, down->right
//   Rotate180 left<->right, up<->down
// so the key to send is the one that turns into what the player pressed.
int16_t Device::ViewKeyToDevice(int16_t k) const {
    if (k < key::Left || k > key::Down) return k;
    switch (rotation_) {
        case ScreenRotation::Upright: return k;
        case ScreenRotation::Rotate90: return k == key::Left ? key::Down : static_cast<int16_t>(k - 1);
        case ScreenRotation::Rotate270: return k == key::Down ? key::Left : static_cast<int16_t>(k + 1);
        case ScreenRotation::Rotate180: return static_cast<int16_t>(k <= key::Up ? k + 2 : k - 2);
    }
    return k;
}

// The back end writes the logical picture into the portrait frame buffer turned for the display
// mode: a quarter turn for Rotate90 (logical (x, y) at frame column y, row FH-1-x), the other
// quarter turn for Rotate270 (column FW-1-y, row x), a half turn for Rotate180. Reading the frame
// back through the same mapping gives the upright picture.
void Device::TurnFrameToView(const uint16_t* frame, int pitch, uint16_t* view) const {
    const ptrdiff_t fw = settings_.width;
    const ptrdiff_t fh = settings_.height;
    const int w = ViewWidth();
    const int h = ViewHeight();
    // view(x, y) = frame[base + x * stepX + y * stepY]: the inverse of the present's placement.
    ptrdiff_t base = 0, stepX = 1, stepY = pitch;
    switch (rotation_) {
        case ScreenRotation::Upright: break;
        case ScreenRotation::Rotate90:  // frame(column y, row fh - 1 - x)
            base = (fh - 1) * pitch, stepX = -pitch, stepY = 1;
            break;
        case ScreenRotation::Rotate270:  // frame(column fw - 1 - y, row x)
            base = fw - 1, stepX = pitch, stepY = -1;
            break;
        case ScreenRotation::Rotate180:  // frame(column fw - 1 - x, row fh - 1 - y)
            base = (fh - 1) * pitch + fw - 1, stepX = -1, stepY = -pitch;
            break;
    }
    // A quarter turn reads the frame across its rows; square tiles keep those reads in the cache.
    constexpr int kTile = 32;
    for (int ty = 0; ty < h; ty += kTile) {
        const int yEnd = ty + kTile < h ? ty + kTile : h;
        for (int tx = 0; tx < w; tx += kTile) {
            const int xEnd = tx + kTile < w ? tx + kTile : w;
            for (int y = ty; y < yEnd; ++y) {
                uint16_t* out = view + static_cast<ptrdiff_t>(y) * w;
                const uint16_t* in = frame + base + y * stepY;
                for (int x = tx; x < xEnd; ++x) out[x] = in[x * stepX];
            }
        }
    }
}

Device& TheDevice() {
    static Device device;
    return device;
}

}  // namespace sys
