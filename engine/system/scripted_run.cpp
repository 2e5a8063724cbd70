/*
 * Splits a script into events for the window to play, frames to capture and answers for dialogs,
 * and hands them out as the run advances. Start must come first, as it resets the run's state;
 * answers for frame 0 are queued there, later ones when TakeDueEvents reaches their frame.
 */
#include "engine/system/scripted_run.h"

#include <cstdio>

#include "engine/system/form_dialog.h"

namespace sys {

namespace {

FormAnswer ToFormAnswer(const ScriptEvent& event) {
    FormAnswer answer;
    answer.button = event.amount;
    size_t start = 0;
    // "a||b" gives "a", "" and "b"; empty text gives no values at all.
    while (!event.text.empty()) {
        const size_t end = event.text.find('|', start);
        answer.values.push_back(event.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return answer;
}

}  // namespace

void ScriptedRun::Start(const Script& script, const std::string& captureFolder, int64_t frameLimit) {
    events_.clear();
    captureFrames_.clear();
    answers_.clear();
    next_ = 0;
    framesShown_ = 0;
    frameLimit_ = frameLimit;
    captureFolder_ = captureFolder;
    if (!captureFolder_.empty() && captureFolder_.back() != '/') captureFolder_ += '/';
    for (const ScriptEvent& event : script.events) {
        if (event.action == ScriptAction::Capture) {
            captureFrames_.insert(event.frame);
        } else if (event.action == ScriptAction::Answer && event.frame == 0) {
            answers_.push_back(event.answer);
        } else if (event.action == ScriptAction::Form && event.frame == 0) {
            QueueFormAnswer(ToFormAnswer(event));
        } else {
            events_.push_back(event);
        }
    }
}

bool ScriptedRun::CountFrame() {
    ++framesShown_;
    // Equality makes this true once, at the frame that reaches the limit; LimitReached stays true
    // after it.
    return frameLimit_ >= 0 && framesShown_ == frameLimit_;
}

void ScriptedRun::TakeDueEvents(int64_t frame, std::vector<ScriptEvent>& out) {
    // Stops at the first later event, so events must be in frame order; those of frames passed
    // over are caught up here.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const ScriptEvent& event = events_[next_++];
        if (event.action == ScriptAction::Answer) answers_.push_back(event.answer);
        else if (event.action == ScriptAction::Form) QueueFormAnswer(ToFormAnswer(event));
        else out.push_back(event);
    }
}

std::string ScriptedRun::CapturePath(int64_t frame) const {
    char name[40];
    // Frame 42 gives "frame-000042.bmp"; the padding keeps names in frame order when sorted, up to
    // six digits.
    std::snprintf(name, sizeof name, "frame-%06lld.bmp", static_cast<long long>(frame));
    return captureFolder_ + name;
}

bool ScriptedRun::TakeAnswer(Answer& out) {
    if (answers_.empty()) return false;
    out = answers_.front();
    answers_.erase(answers_.begin());
    return true;
}

ScriptedRun& TheScriptedRun() {
    static ScriptedRun run;
    return run;
}

}  // namespace sys
