#pragma once

#include <cstdint>

// The simulated handheld. The game believes it runs on a portrait device screen (480 by 640 unless
// --device says otherwise) and may turn its logical screen a quarter or half turn against it; the
// window shows the logical picture upright. Everything that crosses between the desktop and the
// device goes through here: the picture turned back, pointer points and arrow keys turned so that
// the framework's own turning gives back what the player did.
namespace sys {

// How the game's logical screen lies on the device screen; the framework's display mode.
enum class ScreenRotation { Upright, Rotate90, Rotate270, Rotate180 };

struct DeviceSettings {
    int width = 480;  // device screen, portrait, even sizes, width below height
    int height = 640;
    int scale = 0;            // window scale; 0 picks the largest integer scale that fits the desktop
    bool fullScreen = false;  // fill the desktop
    bool vsync = true;        // presents wait for vertical sync (never in headless runs)
};

class Device {
public:
    const DeviceSettings& Settings() const { return settings_; }
    void Configure(const DeviceSettings& settings) { settings_ = settings; }

    // Set by the framework once it knows its display mode (upright on the bitmap-buffer road).
    void SetRotation(ScreenRotation rotation) { rotation_ = rotation; }
    ScreenRotation Rotation() const { return rotation_; }

    // The logical picture the window shows: the device screen, turned by the rotation.
    int ViewWidth() const;
    int ViewHeight() const;

    // A point of the logical picture as the device point that the framework's point turning maps
    // back onto it exactly (it subtracts from the logical width and height, so the result may lie
    // one past the device's edge).
    void ViewPointToDevice(int x, int y, int& deviceX, int& deviceY) const;
    // The arrow key the player pressed as the device key that the framework's key turning maps
    // back onto it; other keys unchanged.
    int16_t ViewKeyToDevice(int16_t key) const;
    // The device frame buffer (device width by height, rows `pitch` pixels apart) turned back into
    // the upright logical picture (ViewWidth by ViewHeight, rows ViewWidth apart).
    void TurnFrameToView(const uint16_t* frame, int pitch, uint16_t* view) const;
    // Only the half-open frame rectangle [left, right) by [top, bottom) (clipped to the frame);
    // returns where it lies in the view, through the same out parameters.
    void TurnFrameAreaToView(const uint16_t* frame, int pitch, uint16_t* view, int& left, int& top, int& right,
                             int& bottom) const;
    // Where the half-open frame rectangle lies in the view, as TurnFrameAreaToView reports it,
    // without turning anything.
    void FrameAreaInView(int& left, int& top, int& right, int& bottom) const;

private:
    DeviceSettings settings_;
    ScreenRotation rotation_ = ScreenRotation::Upright;
};

// The one device of the program.
Device& TheDevice();

}  // namespace sys
