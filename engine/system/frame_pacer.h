#pragma once

// How long the frame loop waits after a frame, so that it keeps to the display's refresh rate
// where presents do not wait for vertical sync (a software renderer, a virtual display, vsync
// refused by the driver), and so that a picture that does not change costs almost nothing. Times
// are seconds on any steady clock; the window system measures them and does the waiting.
namespace sys {

class FramePacer {
public:
    // A still picture is shown this many frames at the full rate before the loop slows down.
    static constexpr int kFramesBeforeIdle = 30;
    // Between the frames of a still picture the loop waits for input at most this long.
    static constexpr double kIdleFrameSeconds = 0.1;
    // A present that claims to wait for vertical sync and returns this many times in a row well
    // within a refresh period does not wait.
    static constexpr int kShortPresentsToDoubt = 30;

    // refreshHz: the display's refresh rate (60 when it is not known, 0 or less).
    void Configure(double refreshHz, bool presentsWait);

    // A frame ended at `now`: `changed` tells whether its picture differs from the one before,
    // `presented` whether it went to the display (a picture the window shows already need not).
    void OnPresented(bool changed, bool presented, double now);

    struct Wait {
        double seconds = 0;       // 0: the next frame may start at once
        bool untilInput = false;  // an idle wait, which input ends early
    };
    // After a frame step at `now`: how long to wait before the next one, at least `atLeast`
    // seconds. The least wait does not move the refresh periods' deadlines.
    Wait NextWait(double now, double atLeast = 0.0);
    // An idle wait ended early at `now` because input came.
    void Woken(double now) { anchor_ = now; }

    bool PresentsWait() const { return presentsWait_; }
    // True once after the presents turned out not to wait for vertical sync after all.
    bool TakeVsyncDoubt();
    double RefreshHz() const { return 1.0 / period_; }

private:
    double period_ = 1.0 / 60.0;
    bool presentsWait_ = false;
    bool doubted_ = false;
    int unchangedFrames_ = 0;
    int shortPresents_ = 0;
    bool lastPresented_ = false;  // the last frame went to the display, which may have waited
    double lastPresent_ = -1.0;
    double anchor_ = -1.0;  // when the last wait ended (or was due to end); -1 before the first
};

}  // namespace sys
