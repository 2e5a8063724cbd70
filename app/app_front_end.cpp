// What gameplay asks of the front end (game/base/front_end.h), answered by the application object.
#include "app/app.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/text_line_cache.h"
#include "engine/system/message_box.h"
#include "engine/ui/popup_queue.h"
#include "game/base/front_end.h"
#include "game/play/program.h"

namespace {

class AppFrontEnd final : public FrontEnd {
public:
    void ShowTitleMenu() override { app.SetMode(AppMode::TitleMenu); }
    void ShowPauseMenu() override { app.SetMode(AppMode::PauseMenu); }
    bool IsPauseMenuShown() const override { return app.mode == AppMode::PauseMenu; }
    bool IsPauseMenuHelpShown() const override {
        return app.mode == AppMode::PauseMenu && !app.controlsScreenShown && app.MenuHelpLine() != nullptr;
    }

    int32_t DrawTextFromBottom(int32_t font, const char* text, int32_t x, int32_t yFromBottom,
                               uint32_t flags) override {
        const BitmapFont* chosen = FontByNumber(font);
        if (chosen == nullptr) return 0;
        return hudLines.DrawTextTo(*chosen, chosen->target, x, app.height - chosen->GetLineHeight() - yFromBottom,
                                   flags, text);
    }
    int32_t GetFontHeight(int32_t font) const override {
        const BitmapFont* chosen = FontByNumber(font);
        return chosen != nullptr ? chosen->GetLineHeight() : 0;
    }
    BitmapFont* Font(int32_t font) const override { return FontByNumber(font); }
    void PlaySound(const char* name, int32_t pan, int32_t /*reserved*/, bool loop, int32_t volume) override {
        app.PlaySound(name, false, pan, loop, volume);
    }
    void PlayMenuSound(int32_t alt) override { app.PlayMenuSound(alt); }
    void PreloadAllSounds() override { app.PreloadSounds(false); }

    void TellPlayer(const char* text) override { app.TellPlayer(text); }
    sys::WindowId MainWindow() const override { return mainWindow; }
    bool IsLargeScreen() const override { return largeScreen; }
    bool IsKeypadDevice() const override { return keypadDevice; }
    float FrameRate() const override { return appFrameRate; }
    bool PresentsPlayfieldOnly() const override { return playfieldOnlyFrame != 0; }
    int32_t StylusX() const override { return stylusX; }
    int32_t StylusY() const override { return stylusY; }
    void SubmitOnlineStats() override { ::SubmitOnlineStats(); }
    void ApplyStatsUploadResults() override { ::ApplyStatsUploadResults(); }
    void CountMinutePlayed() override { minutesPlayed += 1; }

private:
    // Gameplay numbers the fonts its own way (GameFont).
    static BitmapFont* FontByNumber(int32_t font) {
        switch (font) {
            case GameFont::Title: return &app.fonts[App::kTitleFont];
            case GameFont::Text: return &app.fonts[App::kTextFont];
            case GameFont::Small: return &app.fonts[App::kSmallFont];
            default: return nullptr;
        }
    }

    // The HUD draws much the same lines over the same frame picture every frame.
    TextLineCache hudLines;
};

}  // namespace

void App::TellPlayer(const char* text) {
    // The popup queue is drawn while a game is on; elsewhere (menus, the GAMES screen, the end of
    // the run) it would wait unseen, so a box says it.
    const bool gameOn =
        !runEnding && (mode == AppMode::Playing || mode == AppMode::PauseMenu || mode == AppMode::Loading);
    if (gameOn && popups.Add(&backBuffer, text, -1, -1, kPopupOkButton, 0, -1, -1)) return;
    sys::ShowMessageBox(mainWindow, text, kAppTitle, msgStyleError);
}

void App::ShowNotice(const char* text) {
    if (!runEnding && mode == AppMode::GamesScreen && popups.Add(&backBuffer, text, -1, -1, kPopupOkButton, 0, -1, -1))
        return;
    TellPlayer(text);
}

void InstallAppFrontEnd() {
    // Made on first use, so that it exists whatever order the program's globals are built in.
    static AppFrontEnd frontEnd;
    InstallFrontEnd(&frontEnd);
}
