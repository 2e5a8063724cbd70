#pragma once

// A front end for tests of gameplay alone: the facts are fields a test sets, and every menu switch,
// sound and statistics call is recorded in order.

#include <cstring>
#include <string>
#include <vector>

#include "engine/graphics/bitmap_font.h"
#include "engine/system/service.h"
#include "game/base/front_end.h"
#include "game/play/save_notices.h"

namespace gameplay_test {

class RecordingFrontEnd final : public FrontEnd {
public:
    void ShowTitleMenu() override {
        calls.push_back("ShowTitleMenu");
        pauseMenuShown = false;
    }
    void ShowPauseMenu() override {
        calls.push_back("ShowPauseMenu");
        pauseMenuShown = true;
    }
    bool IsPauseMenuShown() const override { return pauseMenuShown; }
    void PlaySound(const char* name, int32_t pan, int32_t /*reserved*/, bool /*loop*/, int32_t /*volume*/) override {
        calls.push_back(std::string("PlaySound ") + name);
        pans.push_back(pan);
    }
    void PlayMenuSound(int32_t alt) override { calls.push_back("PlayMenuSound " + std::to_string(alt)); }
    void PreloadAllSounds() override { calls.push_back("PreloadAllSounds"); }
    void SubmitOnlineStats() override { calls.push_back("SubmitOnlineStats"); }
    void ApplyStatsUploadResults() override { calls.push_back("ApplyStatsUploadResults"); }
    void CountMinutePlayed() override { calls.push_back("CountMinutePlayed"); }
    void TellPlayer(const char* text) override { told.push_back(text); }

    sys::WindowId MainWindow() const override { return mainWindow; }
    bool IsLargeScreen() const override { return largeScreen; }
    bool IsKeypadDevice() const override { return keypadDevice; }
    float FrameRate() const override { return frameRate; }
    bool PresentsPlayfieldOnly() const override { return playfieldOnly; }
    int32_t StylusX() const override { return stylusX; }
    int32_t StylusY() const override { return stylusY; }
    BitmapFont* Font(int32_t font) const override { return font == 2 ? smallFont : nullptr; }
    int32_t GetFontHeight(int32_t /*font*/) const override { return fontHeight; }
    int32_t DrawTextFromBottom(int32_t /*font*/, const char* text, int32_t /*x*/, int32_t yFromBottom,
                               uint32_t flags) override {
        if ((flags & kTextMeasureOnly) == 0) {
            drawnTexts.push_back(text);
            drawnYsFromBottom.push_back(yFromBottom);
        }
        return static_cast<int32_t>(std::strlen(text)) * charWidth;
    }

    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& made : calls) n += made == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    bool pauseMenuShown = false;
    sys::WindowId mainWindow = sys::kNoWindow;
    bool largeScreen = false;
    bool keypadDevice = false;
    float frameRate = 0.0f;
    bool playfieldOnly = false;
    int32_t stylusX = 0, stylusY = 0;
    BitmapFont* smallFont = nullptr;         // font 2
    int32_t fontHeight = 0;                  // of every font
    std::vector<std::string> drawnTexts;     // every DrawTextFromBottom that drew, in order
    std::vector<int32_t> drawnYsFromBottom;  // and where
    int32_t charWidth = 0;                   // the width of every character, as texts are measured
    std::vector<int32_t> pans;               // the pan of every PlaySound, in order
    std::vector<std::string> told;           // every TellPlayer, in order
};

// Installs a recording front end for the lifetime of a test; failed saves told to an earlier
// test's front end are forgotten, so this one is told afresh.
struct WithRecordingFrontEnd {
    WithRecordingFrontEnd() { ForgetSaveFailures(); }
    ~WithRecordingFrontEnd() { ForgetSaveFailures(); }
    RecordingFrontEnd frontEnd;
    sys::ScopedService<FrontEnd> installed{frontEnd};
};

}  // namespace gameplay_test
