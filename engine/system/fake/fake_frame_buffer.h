#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/system/frame_buffer.h"

namespace sys {

// A frame-buffer library without a screen. While one FakeFrameBuffer lives it is what
// LoadFrameBufferLibrary returns: the entry points of `table` act on it. Its frame memory holds
// exactly the pixels the properties describe, in the layout their pitches give, surrounded by
// guard pixels, so a test can check pixel by pixel what was written and that nothing was written
// outside. Every answer is a public field; every entry point counts its calls.
class FakeFrameBuffer {
public:
    static constexpr uint16_t kGuard = 0xDEAD;  // what lies outside the frame
    static constexpr int kGuardPixels = 256;    // guard pixels before and after the frame

    // A 480 by 640 portrait frame buffer, 16-bit 565, rows of 480 pixels; installed.
    FakeFrameBuffer();
    ~FakeFrameBuffer();
    FakeFrameBuffer(const FakeFrameBuffer&) = delete;
    FakeFrameBuffer& operator=(const FakeFrameBuffer&) = delete;

    // LoadFrameBufferLibrary returns this fake's table again, or (false) no library at all, as on
    // a device without one.
    void SetInstalled(bool installed);

    // Lays the frame out anew (all pixels 0) and sets the size and pitches in `properties`.
    void SetGeometry(uint32_t width, uint32_t height, int32_t xPitchBytes, int32_t yPitchBytes);
    // Rows of `width` pixels, one after the other.
    void SetUpright(uint32_t width, uint32_t height) { SetGeometry(width, height, 2, static_cast<int32_t>(2 * width)); }
    // A frame buffer stored across its picture: moving right steps `height` pixels, moving down
    // steps one pixel back (memory rows are the frame's columns, bottom pixel first).
    void SetAcross(uint32_t width, uint32_t height) {
        SetGeometry(width, height, static_cast<int32_t>(2 * height), -2);
    }

    // ---- answers ----
    DisplayProperties properties;  // size and pitches come from SetGeometry
    KeyList keys;                  // the device's default keys unless changed
    int openDisplayResult = 1;     // 0: OpenDisplay fails
    bool beginDrawReturnsNull = false;
    // BeginUprightDraw hands out `upright` (the picture as the screen shows it, rows of the
    // picture's width) when asked for this placement and `upright` has the picture's size; else null.
    bool showsUpright = false;
    FramePlacement uprightPlacement = FramePlacement::Same;
    std::vector<uint16_t> upright;
    int dramAnswer = 0;
    // The entry points handed out; a test may clear one to act as a library that lacks it.
    FrameBufferLibrary table;

    // ---- records ----
    struct Calls {
        int openDisplay = 0, closeDisplay = 0, beginDraw = 0, endDraw = 0, openInput = 0, closeInput = 0,
            getDisplayProperties = 0, getDefaultKeys = 0, suspend = 0, resume = 0, setViewport = 0,
            isDisplayDRAMBuffer = 0, markChanged = 0, beginUprightDraw = 0;
    } calls;
    // The last MarkChanged rectangle: left, top, right, bottom.
    struct Rectangle {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    } markedChange;
    WindowId openedWindow = kNoWindow;
    uint32_t openFlags = 0;
    int defaultKeysAsked = -1;  // GetDefaultKeys argument

    // ---- the frame ----
    uint16_t* Origin() { return memory_.data() + origin_; }  // pixel (0, 0), what BeginDraw returns
    uint16_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint16_t value);
    void Fill(uint16_t value);  // every frame pixel
    // Frame pixels that do not hold `value`.
    int CountDifferentFrom(uint16_t value) const;
    // True when every pixel outside the frame still holds kGuard.
    bool OutsideUntouched() const;

    static FakeFrameBuffer* Current() { return current_; }

private:
    ptrdiff_t IndexOf(int x, int y) const;

    std::vector<uint16_t> memory_;
    std::vector<bool> inFrame_;
    ptrdiff_t origin_ = 0;
    ptrdiff_t xStep_ = 0, yStep_ = 0;
    static FakeFrameBuffer* current_;
};

}  // namespace sys
