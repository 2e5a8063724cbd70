#pragma once

#include <cstdint>

#include "engine/system/messages.h"
#include "engine/system/service.h"

class BitmapFont;

// Gameplay's fonts, by the numbers that DrawTextFromBottom, GetFontHeight and Font take; the front
// end maps them onto its own four (app/app.h).
namespace GameFont {
inline constexpr int32_t Title = 0;
inline constexpr int32_t Text = 1;
inline constexpr int32_t Small = 2;
}  // namespace GameFont

// Everything gameplay asks of the program around it, in one interface that gameplay owns: the
// menus it switches to, text in the front end's fonts, sounds under the front end's settings, the
// facts the front end keeps, and the statistics it reports to. The front end installs its
// implementation when it is made; until then (and in tests of gameplay alone) the do-nothing
// defaults below answer, so gameplay links and runs without any front end at all.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // ---- menus ----
    virtual void ShowTitleMenu() {}
    virtual void ShowPauseMenu() {}
    virtual bool IsPauseMenuShown() const { return false; }
    // The pause menu's highlighted item has a help line: it takes the message strip's place.
    virtual bool IsPauseMenuHelpShown() const { return false; }

    // ---- text and sounds ----
    // In a GameFont; the text's top lies one line height plus yFromBottom above the screen's bottom
    // edge. The width drawn, 0 for a number that is no GameFont.
    virtual int32_t DrawTextFromBottom(int32_t /*font*/, const char* /*text*/, int32_t /*x*/, int32_t /*yFromBottom*/,
                                       uint32_t /*flags*/) {
        return 0;
    }
    virtual int32_t GetFontHeight(int32_t /*font*/) const { return 0; }
    // A font by the numbers of DrawTextFromBottom, for drawing into gameplay's own images; null for
    // another number and before the fonts are loaded.
    virtual BitmapFont* Font(int32_t /*font*/) const { return nullptr; }
    // The third argument is not read.
    virtual void PlaySound(const char* /*name*/, int32_t /*pan*/, int32_t /*reserved*/, bool /*loop*/,
                           int32_t /*volume*/) {}
    virtual void PlayMenuSound(int32_t /*alt*/) {}
    virtual void PreloadAllSounds() {}

    // A message the player must see, such as a save that failed: a popup while a game is on,
    // else a box.
    virtual void TellPlayer(const char* /*text*/) {}

    // ---- facts the front end keeps ----
    virtual sys::WindowId MainWindow() const { return sys::kNoWindow; }
    // The logical screen is wider than 320 pixels.
    virtual bool IsLargeScreen() const { return false; }
    // A device without a touch screen.
    virtual bool IsKeypadDevice() const { return false; }
    // Frames per second, measured over the last second.
    virtual float FrameRate() const { return 0.0f; }
    // This frame presents only the play field, so nothing outside it needs drawing.
    virtual bool PresentsPlayfieldOnly() const { return false; }
    // The last pointer position in screen pixels from the top left.
    virtual int32_t StylusX() const { return 0; }
    virtual int32_t StylusY() const { return 0; }

    // ---- statistics ----
    // Sends the current saved game's unsent level results to the online statistics.
    virtual void SubmitOnlineStats() {}
    // Marks the level records whose finished uploads came back as sent.
    virtual void ApplyStatsUploadResults() {}
    // One more minute of play for the usage statistics.
    virtual void CountMinutePlayed() {}

    // The installed implementation when none is: the do-nothing one (used by sys::Service).
    static FrontEnd& Real();
};

// The front end in use, and how a front end or a test installs one (not owned; null goes back to
// the do-nothing one).
inline FrontEnd& TheFrontEnd() { return sys::Service<FrontEnd>::Get(); }
inline void InstallFrontEnd(FrontEnd* frontEnd) { sys::Service<FrontEnd>::Install(frontEnd); }

// Gameplay's calls keep their short spelling through these.
inline void ShowTitleMenu() { TheFrontEnd().ShowTitleMenu(); }
inline void ShowPauseMenu() { TheFrontEnd().ShowPauseMenu(); }
inline bool IsPauseMenuShown() { return TheFrontEnd().IsPauseMenuShown(); }
inline bool IsPauseMenuHelpShown() { return TheFrontEnd().IsPauseMenuHelpShown(); }
inline int32_t DrawTextFromBottom(int32_t font, const char* text, int32_t x, int32_t yFromBottom, uint32_t flags) {
    return TheFrontEnd().DrawTextFromBottom(font, text, x, yFromBottom, flags);
}
inline int32_t GetFontHeight(int32_t font) { return TheFrontEnd().GetFontHeight(font); }
inline void PlaySound(const char* name, int32_t pan, int32_t reserved, bool loop, int32_t volume) {
    TheFrontEnd().PlaySound(name, pan, reserved, loop, volume);
}
inline void PlayMenuSound(int32_t alt) { TheFrontEnd().PlayMenuSound(alt); }
inline void PreloadAllSounds() { TheFrontEnd().PreloadAllSounds(); }
inline sys::WindowId MainWindow() { return TheFrontEnd().MainWindow(); }
inline bool IsLargeScreen() { return TheFrontEnd().IsLargeScreen(); }
inline bool IsKeypadDevice() { return TheFrontEnd().IsKeypadDevice(); }
inline float AppFrameRate() { return TheFrontEnd().FrameRate(); }
inline bool PresentsPlayfieldOnly() { return TheFrontEnd().PresentsPlayfieldOnly(); }
inline int32_t StylusX() { return TheFrontEnd().StylusX(); }
inline int32_t StylusY() { return TheFrontEnd().StylusY(); }
