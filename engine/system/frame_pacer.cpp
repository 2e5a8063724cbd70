#include "engine/system/frame_pacer.h"

namespace sys {

void FramePacer::Configure(double refreshHz, bool presentsWait) {
    // A rate outside what displays offer is a driver's guess: 60 Hz is the safe one.
    period_ = refreshHz >= 20.0 && refreshHz <= 1000.0 ? 1.0 / refreshHz : 1.0 / 60.0;
    presentsWait_ = presentsWait;
    doubted_ = false;
    unchangedFrames_ = 0;
    shortPresents_ = 0;
    lastPresented_ = false;
    lastPresent_ = -1.0;
    anchor_ = -1.0;
}

void FramePacer::OnPresented(bool changed, bool presented, double now) {
    unchangedFrames_ = changed ? 0 : unchangedFrames_ + 1;
    lastPresented_ = presented;
    if (!presented) return;
    if (presentsWait_) {
        const bool isShort = lastPresent_ >= 0.0 && now - lastPresent_ < 0.5 * period_;
        shortPresents_ = isShort ? shortPresents_ + 1 : 0;
        if (shortPresents_ >= kShortPresentsToDoubt) {
            presentsWait_ = false;
            doubted_ = true;
        }
    }
    lastPresent_ = now;
}

FramePacer::Wait FramePacer::NextWait(double now, double atLeast) {
    const bool idle = unchangedFrames_ >= kFramesBeforeIdle;
    const double interval = idle ? kIdleFrameSeconds : presentsWait_ && lastPresented_ ? 0.0 : period_;
    // The next frame is due one interval after the last one was due, so that the rate holds
    // however long each sleep overshoots; a late frame starts the count again from now.
    const double due = anchor_ < 0.0 ? now : anchor_ + interval;
    Wait wait;
    if (interval <= 0.0 || due <= now) {
        anchor_ = now;
    } else {
        anchor_ = due;
        wait = {due - now, idle};
    }
    if (atLeast > wait.seconds) wait.seconds = atLeast;
    return wait;
}

bool FramePacer::TakeVsyncDoubt() {
    const bool doubted = doubted_;
    doubted_ = false;
    return doubted;
}

}  // namespace sys
