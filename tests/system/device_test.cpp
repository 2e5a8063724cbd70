#include "engine/system/device.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/system/keys.h"

namespace sys {
namespace {

// What the framework does with a device point and a device arrow key (W and H the logical size);
// the device's mappings must be their exact inverses.
void FrameworkRotatePoint(ScreenRotation rotation, int w, int h, int& x, int& y) {
    const int px = x, py = y;
    switch (rotation) {
        case ScreenRotation::Upright: break;
        case ScreenRotation::Rotate90:
            x = w - py;
            y = px;
            break;
        case ScreenRotation::Rotate270:
            x = py;
            y = h - px;
            break;
        case ScreenRotation::Rotate180:
            x = w - px;
            y = h - py;
            break;
    }
}

int16_t FrameworkFilterKey(ScreenRotation rotation, int16_t k) {
    static const int16_t turned[4][4] = {
        {37, 38, 39, 40},  // upright
        {38, 39, 40, 37},  // Rotate90
        {40, 37, 38, 39},  // Rotate270
        {39, 40, 37, 38},  // Rotate180
    };
    if (k < 37 || k > 40) return k;
    return turned[static_cast<int>(rotation)][k - 37];
}

// Where the present loops put back-buffer pixel (x, y) in the portrait frame (fw by fh).
int FrameIndexOfPresent(ScreenRotation rotation, int fw, int fh, int pitch, int x, int y) {
    switch (rotation) {
        case ScreenRotation::Upright: return y * pitch + x;
        case ScreenRotation::Rotate90: return (fh - 1 - x) * pitch + y;              // H by W, no flip
        case ScreenRotation::Rotate270: return x * pitch + (fw - 1 - y);             // H by W, flip
        case ScreenRotation::Rotate180: return (fh - 1 - y) * pitch + (fw - 1 - x);  // W by H, flip
    }
    return -1;
}

constexpr ScreenRotation kRotations[] = {ScreenRotation::Upright, ScreenRotation::Rotate90, ScreenRotation::Rotate270,
                                         ScreenRotation::Rotate180};

Device MakeDevice(int width, int height, ScreenRotation rotation) {
    Device device;
    DeviceSettings settings;
    settings.width = width;
    settings.height = height;
    device.Configure(settings);
    device.SetRotation(rotation);
    return device;
}

TEST(Device, ViewSizeAndPointsTable) {
    struct Case {
        ScreenRotation rotation;
        int viewWidth, viewHeight;
        int x, y;              // logical point
        int deviceX, deviceY;  // expected device point
    } cases[] = {
        {ScreenRotation::Upright, 240, 320, 10, 300, 10, 300},
        // The framework's own example: device (10, 300) reaches the game as (20, 10).
        {ScreenRotation::Rotate90, 320, 240, 20, 10, 10, 300},
        {ScreenRotation::Rotate270, 320, 240, 20, 10, 230, 20},
        {ScreenRotation::Rotate180, 240, 320, 20, 10, 220, 310},
        // The far corner of the picture lies one past the device's edge.
        {ScreenRotation::Rotate90, 320, 240, 0, 0, 0, 320},
    };
    for (const Case& c : cases) {
        const Device device = MakeDevice(240, 320, c.rotation);
        EXPECT_EQ(device.ViewWidth(), c.viewWidth);
        EXPECT_EQ(device.ViewHeight(), c.viewHeight);
        int dx = -1, dy = -1;
        device.ViewPointToDevice(c.x, c.y, dx, dy);
        EXPECT_EQ(dx, c.deviceX) << "rotation " << static_cast<int>(c.rotation);
        EXPECT_EQ(dy, c.deviceY) << "rotation " << static_cast<int>(c.rotation);
    }
}

TEST(Device, EveryPointSurvivesTheFrameworksTurning) {
    for (ScreenRotation rotation : kRotations) {
        const Device device = MakeDevice(4, 6, rotation);
        for (int y = 0; y < device.ViewHeight(); ++y) {
            for (int x = 0; x < device.ViewWidth(); ++x) {
                int px = 0, py = 0;
                device.ViewPointToDevice(x, y, px, py);
                FrameworkRotatePoint(rotation, device.ViewWidth(), device.ViewHeight(), px, py);
                ASSERT_EQ(px, x) << "rotation " << static_cast<int>(rotation);
                ASSERT_EQ(py, y) << "rotation " << static_cast<int>(rotation);
            }
        }
    }
}

TEST(Device, KeysSurviveTheFrameworksTurning) {
    for (ScreenRotation rotation : kRotations) {
        const Device device = MakeDevice(480, 640, rotation);
        for (int16_t k : {int16_t{37}, int16_t{38}, int16_t{39}, int16_t{40}}) {
            EXPECT_EQ(FrameworkFilterKey(rotation, device.ViewKeyToDevice(k)), k) << static_cast<int>(rotation);
        }
        for (int16_t other : {key::PrimaryButton, key::Enter, key::LetterA, int16_t{36}, int16_t{41}}) {
            EXPECT_EQ(device.ViewKeyToDevice(other), other);
        }
    }
    // Rotate90: the left arrow is sent as down, which the framework turns back into left.
    EXPECT_EQ(MakeDevice(480, 640, ScreenRotation::Rotate90).ViewKeyToDevice(key::Left), key::Down);
}

TEST(Device, FrameTurnsBackToTheUprightPicture) {
    constexpr int kWidth = 4, kHeight = 6, kPitch = 5;  // a pitch past the width must be honoured
    for (ScreenRotation rotation : kRotations) {
        const Device device = MakeDevice(kWidth, kHeight, rotation);
        const int w = device.ViewWidth(), h = device.ViewHeight();
        std::vector<uint16_t> frame(kPitch * kHeight, 0xDEAD);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                frame[FrameIndexOfPresent(rotation, kWidth, kHeight, kPitch, x, y)] =
                    static_cast<uint16_t>(y * 100 + x);
            }
        }
        std::vector<uint16_t> view(w * h, 0);
        device.TurnFrameToView(frame.data(), kPitch, view.data());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(view[y * w + x], y * 100 + x)
                    << "rotation " << static_cast<int>(rotation) << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace sys
