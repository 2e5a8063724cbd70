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
        case ScreenRotation::Upright: deviceX = x; deviceY = y; break;
        case ScreenRotation::Rotate90: deviceX = y; deviceY = w - x; break;
        case ScreenRotation::Rotate270: deviceX = h - y; deviceY = x; break;
        case ScreenRotation::Rotate180: deviceX = w - x; deviceY = h - y; break;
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
    const int fw = settings_.width;
    const int fh = settings_.height;
    const int w = ViewWidth();
    const int h = ViewHeight();
    for (int y = 0; y < h; ++y) {
        uint16_t* out = view + static_cast<ptrdiff_t>(y) * w;
        switch (rotation_) {
            case ScreenRotation::Upright: {
                const uint16_t* row = frame + static_cast<ptrdiff_t>(y) * pitch;
                for (int x = 0; x < w; ++x) out[x] = row[x];
                break;
            }
            case ScreenRotation::Rotate90:
                for (int x = 0; x < w; ++x) out[x] = frame[static_cast<ptrdiff_t>(fh - 1 - x) * pitch + y];
                break;
            case ScreenRotation::Rotate270:
                for (int x = 0; x < w; ++x) out[x] = frame[static_cast<ptrdiff_t>(x) * pitch + (fw - 1 - y)];
                break;
            case ScreenRotation::Rotate180: {
                const uint16_t* row = frame + static_cast<ptrdiff_t>(fh - 1 - y) * pitch;
                for (int x = 0; x < w; ++x) out[x] = row[fw - 1 - x];
                break;
            }
        }
    }
}

Device& TheDevice() {
    static Device device;
    return device;
}

}  // namespace sys
