#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/script.h"
#include "engine/system/message_box.h"

// The state of a scripted run: the script's events still to come, the frames to capture, the
// frame limit, the count of frames shown so far and the answers queued for message boxes. The
// window layer asks it what is due after each frame; this part knows nothing of SDL.
namespace sys {

class ScriptedRun {
public:
    // Starts over with this script (may be empty), capture folder ("" for none) and frame limit
    // (-1 for none). The answers of frame 0 are queued at once: a box may come up before the
    // window exists.
    void Start(const Script& script, const std::string& captureFolder, int64_t frameLimit);

    // Frames shown so far (each present, and each idle wait of a game in the background).
    int64_t FramesShown() const { return framesShown_; }
    // Counts a frame; true when that was the last one the run may show.
    bool CountFrame();
    bool LimitReached() const { return frameLimit_ >= 0 && framesShown_ >= frameLimit_; }

    // The events due by frame `frame` that were not handed out yet, in script order. Answers go
    // to the answer queue instead and captures stay marked; the rest is for the window to play.
    void TakeDueEvents(int64_t frame, std::vector<ScriptEvent>& out);

    // Whether frame `frame` is to be written, and where.
    bool CaptureWanted(int64_t frame) const { return !captureFolder_.empty() && captureFrames_.count(frame) != 0; }
    std::string CapturePath(int64_t frame) const;

    // Message-box answers, first in first out.
    void QueueAnswer(Answer answer) { answers_.push_back(answer); }
    bool TakeAnswer(Answer& out);

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    std::set<int64_t> captureFrames_;
    std::string captureFolder_;
    int64_t frameLimit_ = -1;
    int64_t framesShown_ = 0;
    std::vector<Answer> answers_;
};

ScriptedRun& TheScriptedRun();

}  // namespace sys
