#include "engine/system/device.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/graphics/quarter_turn.h"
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
    int left = 0, top = 0, right = settings_.width, bottom = settings_.height;
    TurnFrameAreaToView(frame, pitch, view, left, top, right, bottom);
}

namespace {

// Keeps a half-open rectangle to the frame of fw by fh; an empty one becomes all zero. True when
// something is left.
bool ClampFrameArea(int fw, int fh, int& left, int& top, int& right, int& bottom) {
    left = std::clamp(left, 0, fw), right = std::clamp(right, 0, fw);
    top = std::clamp(top, 0, fh), bottom = std::clamp(bottom, 0, fh);
    if (left < right && top < bottom) return true;
    left = top = right = bottom = 0;
    return false;
}

}  // namespace

void Device::FrameAreaInView(int& left, int& top, int& right, int& bottom) const {
    const int fw = settings_.width;
    const int fh = settings_.height;
    if (!ClampFrameArea(fw, fh, left, top, right, bottom)) return;
    const int width = right - left, height = bottom - top;
    int viewLeft = left, viewTop = top;
    switch (rotation_) {
        case ScreenRotation::Upright: break;
        case ScreenRotation::Rotate90: viewLeft = fh - bottom, viewTop = left; break;
        case ScreenRotation::Rotate270: viewLeft = top, viewTop = fw - right; break;
        case ScreenRotation::Rotate180: viewLeft = fw - right, viewTop = fh - bottom; break;
    }
    const bool quarter = rotation_ == ScreenRotation::Rotate90 || rotation_ == ScreenRotation::Rotate270;
    left = viewLeft, top = viewTop;
    right = viewLeft + (quarter ? height : width);
    bottom = viewTop + (quarter ? width : height);
}

void Device::TurnFrameAreaToView(const uint16_t* frame, int pitch, uint16_t* view, int& left, int& top, int& right,
                                 int& bottom) const {
    const int fw = settings_.width;
    const int fh = settings_.height;
    const int w = ViewWidth();
    if (!ClampFrameArea(fw, fh, left, top, right, bottom)) return;
    const int width = right - left, height = bottom - top;
    const uint16_t* in = frame + static_cast<ptrdiff_t>(top) * pitch + left;
    // Frame pixel (x, y) lands at view(vx, vy): the inverse of the present's placement.
    switch (rotation_) {
        case ScreenRotation::Upright:
            for (int y = 0; y < height; ++y)
                std::memcpy(view + static_cast<ptrdiff_t>(top + y) * w + left, in + static_cast<ptrdiff_t>(y) * pitch,
                            width * sizeof(uint16_t));
            break;
        case ScreenRotation::Rotate90:  // view(fh - 1 - y, x)
            TurnQuarter(view + static_cast<ptrdiff_t>(left) * w + (fh - 1 - top), w, -1, in, pitch, width, height);
            break;
        case ScreenRotation::Rotate270:  // view(y, fw - 1 - x)
            TurnQuarter(view + static_cast<ptrdiff_t>(fw - 1 - left) * w + top, -w, 1, in, pitch, width, height);
            break;
        case ScreenRotation::Rotate180:  // view(fw - 1 - x, fh - 1 - y)
            for (int y = 0; y < height; ++y) {
                uint16_t* out = view + static_cast<ptrdiff_t>(fh - 1 - top - y) * w + (fw - 1 - left);
                const uint16_t* row = in + static_cast<ptrdiff_t>(y) * pitch;
                for (int x = 0; x < width; ++x) out[-x] = row[x];
            }
            break;
    }
    FrameAreaInView(left, top, right, bottom);
}

Device& TheDevice() {
    static Device device;
    return device;
}

}  // namespace sys
