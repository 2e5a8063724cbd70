// Input routing: which screen each key press and pointer event reaches and what it does there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/menu_page.h"
#include "engine/system/files.h"
#include "engine/system/keys.h"
#include "engine/system/paths.h"
#include "game/play/control_actions.h"
#include "engine/ui/popup_queue.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/base/game_state.h"
#include "tests/app/front_end_fixture.h"
#include "tests/support/block_font.h"
#include "tests/support/scratch_folder.h"

namespace {

using front_end_test::FrontEndTest;

// Keys given to the screen-key actions that have none by default.
constexpr int16_t kMinimiseKey = 'M';
constexpr int16_t kHelpKey = sys::key::F1 + 1;
constexpr int16_t kMusicKey = 'U';
constexpr int16_t kSwallowedKey = 'Q';
constexpr int16_t kNextTrackKey = 'N';
// Unlike the keys above, this one is not assigned in SetUp; the tests rely on it working as the
// back key with the default controls.
constexpr int16_t kBackKey = sys::key::BackButton;

// Feeds key and pointer events straight into the app and judges each by the mode, the menu page,
// the quit flags and the sounds it leaves behind.
class InputRoutingTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The keys are assigned after the base SetUp because that one sets the default controls,
        // which would overwrite them.
        controls.primaryKeys[ControlAction::Minimise] = kMinimiseKey;
        controls.primaryKeys[ControlAction::Help] = kHelpKey;
        controls.primaryKeys[ControlAction::MusicOnOff] = kMusicKey;
        controls.primaryKeys[ControlAction::Swallowed] = kSwallowedKey;
        controls.primaryKeys[ControlAction::NextTrack] = kNextTrackKey;
    }

    // Puts the App on a screen without going through the mode's entry.
    void Enter(AppMode mode, MenuPage page) {
        app.mode = mode;
        app.menu.GoToPage(static_cast<int>(page));
        // Forgets the sounds of earlier steps, so that Clicked speaks only of what happened since
        // the last Enter. The popups, the loading step and the controls screen flag are left as
        // they are, and some tests build on that.
        fake.ClearCalls();
        clock.Advance(100);  // clear of the replay throttle
    }
    bool Clicked(const char* name) const { return PlayCount(std::string("sounds\\") + name) > 0; }
};

// The digit is the button number passed to OnButtonDown or OnButtonUp.
enum class Event { Key, Press1, Release1, Release2, Release3 };

// One event sent to one screen and the state expected after it. The key counts only for
// Event::Key, and pageAfter is compared only when the event ends in one of the two menus.
struct RoutingCase {
    const char* what;
    AppMode mode;
    MenuPage page;
    Event event;
    int16_t key;
    // effect
    AppMode modeAfter;
    MenuPage pageAfter;
    bool quits;
    // With null, neither of the two clicks may be heard; with a name, that one must be heard and
    // the other must not.
    const char* click;  // "menu.wav", "menu3.wav" or null
};

TEST_F(InputRoutingTest, EachModeAndEventHasItsEffect) {
    using M = AppMode;
    using P = MenuPage;
    // The back key climbs one level at a time: Effects leads to Display, Display to Options, and
    // Options to Title or Pause depending on which menu is open. On the top page it quits from the
    // title menu but resumes play from the pause menu. The row with key -1 checks that an action
    // without a key, stored as -1, is not set off by such a code.
    const RoutingCase cases[] = {
        {"back on the title page quits", M::TitleMenu, P::Title, Event::Key, kBackKey, M::TitleMenu, P::Title, true,
         nullptr},
        {"back from options in the title menu", M::TitleMenu, P::Options, Event::Key, kBackKey, M::TitleMenu, P::Title,
         false, "menu.wav"},
        {"back from options in the pause menu", M::PauseMenu, P::Options, Event::Key, kBackKey, M::PauseMenu, P::Pause,
         false, "menu.wav"},
        {"back from extras in the pause menu", M::PauseMenu, P::Extras, Event::Key, kBackKey, M::PauseMenu, P::Pause,
         false, "menu.wav"},
        {"back from extras in the title menu", M::TitleMenu, P::Extras, Event::Key, kBackKey, M::TitleMenu, P::Title,
         false, "menu.wav"},
        {"back from display", M::TitleMenu, P::Display, Event::Key, kBackKey, M::TitleMenu, P::Options, false,
         "menu.wav"},
        {"back from sound", M::PauseMenu, P::Sound, Event::Key, kBackKey, M::PauseMenu, P::Options, false, "menu.wav"},
        {"back from misc", M::TitleMenu, P::Misc, Event::Key, kBackKey, M::TitleMenu, P::Options, false, "menu.wav"},
        {"back from controls", M::TitleMenu, P::Controls, Event::Key, kBackKey, M::TitleMenu, P::Options, false,
         "menu.wav"},
        {"back from gameplay", M::TitleMenu, P::Gameplay, Event::Key, kBackKey, M::TitleMenu, P::Options, false,
         "menu.wav"},
        {"back from effects", M::TitleMenu, P::Effects, Event::Key, kBackKey, M::TitleMenu, P::Display, false,
         "menu.wav"},
        {"back from performance", M::PauseMenu, P::Performance, Event::Key, kBackKey, M::PauseMenu, P::Display, false,
         "menu.wav"},
        {"back on the pause page resumes play", M::PauseMenu, P::Pause, Event::Key, kBackKey, M::Playing, P::Pause,
         false, "menu.wav"},
        {"another key in a menu moves the selection", M::TitleMenu, P::Options, Event::Key, sys::key::Up, M::TitleMenu,
         P::Options, false, "menu3.wav"},
        {"back in play pauses", M::Playing, P::Title, Event::Key, kBackKey, M::PauseMenu, P::Pause, false, "menu.wav"},
        {"help in play pauses", M::Playing, P::Title, Event::Key, kHelpKey, M::PauseMenu, P::Pause, false, nullptr},
        {"the swallowed key in play", M::Playing, P::Title, Event::Key, kSwallowedKey, M::Playing, P::Title, false,
         nullptr},
        {"any key on the information screen", M::InfoScreen, P::Title, Event::Key, 'X', M::TitleMenu, P::Title, false,
         nullptr},
        {"back on the GAMES screen", M::GamesScreen, P::Title, Event::Key, kBackKey, M::TitleMenu, P::Title, false,
         "menu.wav"},
        {"a key on the loading screen", M::Loading, P::Title, Event::Key, kBackKey, M::Loading, P::Title, false,
         nullptr},
        {"unbound actions never match", M::Playing, P::Title, Event::Key, -1, M::Playing, P::Title, false, nullptr},
        {"release of the second button without a level in play", M::Playing, P::Title, Event::Release2, 0, M::Playing,
         P::Title, false, "menu.wav"},
        {"a tap in play without popups", M::Playing, P::Title, Event::Release1, 0, M::Playing, P::Title, false,
         nullptr},
        {"a release on the information screen", M::InfoScreen, P::Title, Event::Release3, 0, M::TitleMenu, P::Title,
         false, "menu.wav"},
        {"a press on the information screen", M::InfoScreen, P::Title, Event::Press1, 0, M::InfoScreen, P::Title, false,
         nullptr},
        {"a tap in the title menu", M::TitleMenu, P::Options, Event::Release1, 0, M::TitleMenu, P::Options, false,
         nullptr},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Enter(c.mode, c.page);
        switch (c.event) {
            case Event::Key: app.OnKeyDown(c.key); break;
            case Event::Press1: app.OnButtonDown(30, 40, 1); break;
            case Event::Release1: app.OnButtonUp(30, 40, 1); break;
            case Event::Release2: app.OnButtonUp(30, 40, 2); break;
            case Event::Release3: app.OnButtonUp(30, 40, 3); break;
        }
        EXPECT_EQ(app.mode, c.modeAfter);
        // Outside the two menus the current page has no meaning for the player, so it is not
        // compared there.
        if (c.modeAfter == AppMode::TitleMenu || c.modeAfter == AppMode::PauseMenu) {
            EXPECT_EQ(app.menu.currentPage, static_cast<int>(c.pageAfter));
        }
        EXPECT_EQ(app.quitPending, c.quits ? 1 : 0);
        EXPECT_EQ(app.quitRequested, c.quits ? 1u : 0u) << "the key's own event asks the framework to quit";
        EXPECT_EQ(Clicked("menu.wav"), c.click != nullptr && std::string(c.click) == "menu.wav");
        EXPECT_EQ(Clicked("menu3.wav"), c.click != nullptr && std::string(c.click) == "menu3.wav");
        // Enter does not clear the quit flags, so a case that quits would make the following ones
        // look as if they quit too.
        app.quitPending = 0;
        app.quitRequested = 0;
    }
}

TEST_F(InputRoutingTest, TheLoadingScreenTakesNoTapBeforeTheGameIsSetUp) {
    // In steps 0 and 1 a tap must neither start play nor make a sound; from step 2, set below, the
    // same tap starts the game.
    for (int32_t step : {0, 1}) {
        Enter(AppMode::Loading, MenuPage::Title);
        app.loadingStep = step;
        app.OnButtonUp(10, 10, 1);
        EXPECT_EQ(app.mode, AppMode::Loading) << "step " << step;
        EXPECT_TRUE(Played().empty());
    }
    Enter(AppMode::Loading, MenuPage::Title);
    app.loadingStep = 2;
    // The press is sent alone first, to show that it is the release that counts as the tap.
    app.OnButtonDown(10, 10, 1);
    EXPECT_EQ(app.mode, AppMode::Loading) << "a press is no tap";
    app.OnButtonUp(10, 10, 1);
    EXPECT_EQ(app.mode, AppMode::Playing);
    EXPECT_TRUE(Clicked("menu.wav"));
}

TEST_F(InputRoutingTest, TheControlsScreenTakesEveryKeyFirst) {
    Enter(AppMode::Playing, MenuPage::Title);
    // The flag is independent of the mode, so the controls screen can lie over play. The help key
    // is chosen because in play it would open the pause menu, which would show if the key went
    // further.
    app.controlsScreenShown = 1;
    app.OnKeyDown(kHelpKey);
    EXPECT_EQ(app.controlsScreenShown, 0) << "outside rebinding any key closes it";
    EXPECT_EQ(app.mode, AppMode::Playing) << "and goes no further";
    EXPECT_TRUE(Clicked("menu.wav"));

    Enter(AppMode::TitleMenu, MenuPage::Controls);
    app.controlsScreenShown = 1;
    // An index of 0 or above means that a control is waiting for its key. The back key would
    // otherwise leave this menu page, so the unchanged page and the menu3.wav click show that it
    // was taken as a binding.
    app.redefineIndex = 3;
    app.OnKeyDown(kBackKey);
    EXPECT_EQ(app.controlsScreenShown, 1) << "during rebinding even the back key is a binding";
    EXPECT_EQ(app.menu.currentPage, static_cast<int>(MenuPage::Controls));
    EXPECT_TRUE(Clicked("menu3.wav"));
    app.controlsScreenShown = 0;
    app.redefineIndex = -1;
}

TEST_F(InputRoutingTest, MusicKeysWorkOnEveryScreen) {
    // Two tracks are needed to tell the steps apart: the next-track key moves from 0 to 1, the
    // music key then stops the playlist, and a second press starts it again at 0 rather than at
    // the track that was stopped.
    soundManager.AddTrack("music\\one.oxm", "demo.zip", true);
    soundManager.AddTrack("music\\two.oxm", "demo.zip", true);
    Enter(AppMode::TitleMenu, MenuPage::Title);
    app.OnKeyDown(kNextTrackKey);
    // The track information is set to show for 5 seconds on a change of track, and stopping the
    // music below takes it away at once.
    EXPECT_EQ(app.musicInfoTime, 5.0f);
    EXPECT_EQ(soundManager.currentTrack, 1);
    EXPECT_EQ(app.quitPending, 0) << "a screen key does not reach the menu";

    app.OnKeyDown(kMusicKey);
    EXPECT_EQ(app.musicInfoTime, 0.0f);
    EXPECT_EQ(soundManager.playlistActive, 0u) << "playing music is stopped";
    app.OnKeyDown(kMusicKey);
    EXPECT_EQ(soundManager.playlistActive, 1u) << "stopped music starts at the first track";
    EXPECT_EQ(soundManager.currentTrack, 0);
}

TEST_F(InputRoutingTest, TheMinimiseKeyAsksForASuspendInPlayOnly) {
    // The title menu comes first, as the request flag is not cleared between the two halves: it
    // must still be 0 there before play sets it to 1.
    Enter(AppMode::TitleMenu, MenuPage::Title);
    app.OnKeyDown(kMinimiseKey);
    EXPECT_EQ(app.suspendRequested, 0u);
    Enter(AppMode::Playing, MenuPage::Title);
    app.OnKeyDown(kMinimiseKey);
    EXPECT_EQ(app.suspendRequested, 1u);
    EXPECT_EQ(app.mode, AppMode::Playing);
    EXPECT_TRUE(Clicked("menu.wav"));
}

TEST_F(InputRoutingTest, PointerEventsUpdateThePointerState) {
    Enter(AppMode::Playing, MenuPage::Title);
    // A value other than 0 is set first so that the press can be seen to restart the idle time.
    pointerIdleTime = 3.0f;
    app.OnButtonDown(10, 20, 1);
    EXPECT_EQ(pointerIdleTime, 0.0f);
    EXPECT_EQ(stylusX, 10);
    EXPECT_EQ(stylusY, 20);
    EXPECT_EQ(app.pointer.eventKind, PointerEvent::Down1);
    EXPECT_EQ(app.pointer.buttonDown[0], 1);
    EXPECT_EQ(app.pointer.prevButtonDown[0], 0);

    app.OnMouseMove(15, 27);
    EXPECT_EQ(app.pointer.eventKind, PointerEvent::Move);
    EXPECT_EQ(app.pointer.prevX, 10);
    EXPECT_EQ(app.pointer.prevY, 20);
    // The delta is the previous position minus the new one: 10 - 15 = -5 and 20 - 27 = -7. A move
    // to the right or down therefore gives negative values.
    EXPECT_EQ(app.pointer.deltaX, -5);
    EXPECT_EQ(app.pointer.deltaY, -7);
    EXPECT_EQ(app.pointer.buttonDown[0], 1) << "a move changes no button";

    // Button numbers start at 1 and the array at 0, so button 3 is entry 2. Releasing it leaves
    // button 1 down, which is why the release of button 1 after it still finds a previous state of
    // 1.
    app.OnButtonUp(15, 27, 3);
    EXPECT_EQ(app.pointer.eventKind, PointerEvent::Up3);
    EXPECT_EQ(app.pointer.buttonDown[2], 0);
    app.OnButtonUp(15, 27, 1);
    EXPECT_EQ(app.pointer.buttonDown[0], 0);
    EXPECT_EQ(app.pointer.prevButtonDown[0], 1);

    pointerIdleTime = 1.0f;
    app.OnDoubleClick(40, 50, 1);
    EXPECT_EQ(stylusX, 40);
    EXPECT_EQ(pointerIdleTime, 0.0f);
    // The double click moves the stylus position to 40, but the pointer record keeps the 15 of the
    // last release.
    EXPECT_EQ(app.pointer.x, 15) << "a double click is no pointer event";
}

TEST_F(InputRoutingTest, AButtonWithoutANumberRepeatsNoEarlierTap) {
    Enter(AppMode::InfoScreen, MenuPage::Title);
    // Leaves the kind of an earlier tap in place. Button 4 has no event kind of its own, so if the
    // old Up1 were still acted on, the information screen would close as it does on a release.
    app.pointer.eventKind = PointerEvent::Up1;
    app.OnButtonUp(5, 5, 4);
    EXPECT_EQ(app.mode, AppMode::InfoScreen);
    EXPECT_EQ(stylusX, 5) << "the position is still taken";
}

TEST_F(InputRoutingTest, AQuitPendingFromElsewhereEndsTheRunAtTheNextEvent) {
    Enter(AppMode::TitleMenu, MenuPage::Title);
    // Sets the flag as other code would. A pointer move has nothing to do with quitting, yet it
    // must pass the pending quit on to the framework as a request.
    app.quitPending = 1;
    app.OnMouseMove(1, 1);
    EXPECT_EQ(app.quitRequested, 1u);
    app.quitRequested = 0;
    // The test leaves quitPending alone between the two events, so the request staying at 0 is due
    // to the kind of event.
    app.OnKeyUp(sys::key::Up);
    EXPECT_EQ(app.quitRequested, 0u) << "key releases make no quit test";
}

// While a popup shows in play or on the GAMES screen it takes every key, and the releases of the
// keys it took: the key that closes it starts nothing behind it. Keys held from before still end
// in gameplay, and in the menus the keys stay the menu's.
class PopupKeysTest : public InputRoutingTest {
protected:
    void SetUp() override {
        InputRoutingTest::SetUp();
        test_font::PaintBlockFont(font_);
        skin_.Create(30, 30);
        skin_.Fill(0x8410);
        screen_.Create(320, 240);
        // The queue is given the addresses of the fixture's font and images, so these have to
        // outlive its use of them.
        ASSERT_TRUE(popups.SetSkin(&font_, &skin_, &skin_, nullptr, nullptr, 40, 300, 4, nullptr));
        // Gameplay must be in its playing state to hear the keys that get past the popups;
        // otherwise a key that wrongly got through would leave no trace.
        gameMode = GameMode::Playing;
        gameState.consoleOpen = 1;  // letters typed into the console show what gameplay heard
        ClearGameInput();
    }
    void TearDown() override {
        // Emptied first, while the font, skin and screen images that the popups were given still
        // exist; the members are destroyed after TearDown.
        popups.Reset();
        gameMode = GameMode::None;
        gameState.consoleOpen = 0;
        gameState.paused = 0;
        ClearGameInput();
        InputRoutingTest::TearDown();
    }
    // An ASSERT in these helpers ends just the helper, so a popup that could not be added shows up
    // in the test's later checks of the count.
    void Balloon() { ASSERT_TRUE(popups.Add(&screen_, "note", 50, 50, 1, 0, -1, -1)); }
    // The id is what the answer is asked for by later. PopResult gives 0 as long as the question
    // has none.
    void Question(uint32_t id) { ASSERT_TRUE(popups.AddYesNo(&screen_, "question", id, -1, -1)); }
    // A full press and release, so that the key is not left held; tests about held keys call
    // OnKeyDown and OnKeyUp themselves.
    void Type(int16_t key) {
        app.OnKeyDown(key);
        app.OnKeyUp(key);
    }

    BitmapFont font_;
    Image skin_, screen_;
};

TEST_F(PopupKeysTest, TheGamesScreenQuestionTakesTheActionKeyThatWouldStartTheGame) {
    Enter(AppMode::GamesScreen, MenuPage::Title);
    Question(1);
    // A question starts on Yes, so Right moves the choice to No and the action key then gives that
    // answer. On this screen the action key would start a game if it went past the popup.
    Type(controls.primaryKeys[ControlAction::Right]);
    EXPECT_EQ(popups.GetCount(), 1) << "Right only chooses";
    Type(controls.primaryKeys[ControlAction::Action]);
    EXPECT_EQ(app.mode, AppMode::GamesScreen) << "no game was started";
    EXPECT_EQ(popups.GetCount(), 0);
    EXPECT_EQ(popups.PopResult(1), kPopupAnswerNo);
    EXPECT_TRUE(Clicked("brick popup\\click1.wav"));
}

TEST_F(PopupKeysTest, InPlayTheClosingKeyGoesNoFurtherAndPlayResumes) {
    Enter(AppMode::Playing, MenuPage::Title);
    // This press reaches gameplay because no popup shows yet, so its release must get there too,
    // even though two balloons come and go in between.
    app.OnKeyDown('K');  // held before the balloon comes
    Balloon();
    Balloon();
    // Routing has to lift this pause itself when the last popup closes: it still holds with one
    // balloon left and is gone with none.
    gameState.paused = 1;  // as the frame holds the game still under a popup
    app.OnKeyDown('S');
    EXPECT_EQ(popups.GetCount(), 2) << "a key the popup does not know is only taken";
    app.OnKeyDown(sys::key::Enter);
    EXPECT_EQ(popups.GetCount(), 1) << "Return closes a balloon";
    EXPECT_EQ(gameState.paused, 1) << "one is still waiting";
    app.OnKeyDown(controls.primaryKeys[ControlAction::Action]);
    EXPECT_EQ(popups.GetCount(), 0);
    EXPECT_EQ(gameState.paused, 0) << "the last one gone, play goes on";
    // These releases come when no popup shows any more, but S, Return and the action key were
    // pressed on one. They must be swallowed by what was remembered at the press, not by what
    // shows now.
    app.OnKeyUp('S');
    app.OnKeyUp(sys::key::Enter);
    app.OnKeyUp(controls.primaryKeys[ControlAction::Action]);
    app.OnKeyUp('K');
    EXPECT_STREQ(consoleLine, "k") << "only the key pressed before the balloons reached gameplay";
    EXPECT_EQ(app.mode, AppMode::Playing);

    // Escape answers a question No, and does not pause as it would in play.
    Question(3);
    Type(kBackKey);
    EXPECT_EQ(popups.PopResult(3), kPopupAnswerNo);
    EXPECT_EQ(app.mode, AppMode::Playing);
}

TEST_F(PopupKeysTest, AHeldKeyEndsInTheGameThatHeldItWhenItWasPressed) {
    Enter(AppMode::Playing, MenuPage::Title);
    const int16_t left = static_cast<int16_t>(controls.primaryKeys[ControlAction::Left]);
    const int16_t right = static_cast<int16_t>(controls.primaryKeys[ControlAction::Right]);

    // Steering when a balloon comes: the held key's repeats answer nothing.
    app.OnKeyDown(left);
    Balloon();
    // Pressing a key again without a release is how a held key repeats. The key was the game's
    // before the balloon came, so the repeat neither closes the balloon nor clicks.
    app.OnKeyDown(left);
    EXPECT_EQ(popups.GetCount(), 1);
    EXPECT_FALSE(Clicked("menu3.wav")) << "Left chooses nothing on a balloon";
    Type(sys::key::Enter);
    ASSERT_EQ(popups.GetCount(), 0);
    // The release must still reach gameplay after the balloon has gone, or the game would believe
    // that Left is held for good.
    app.OnKeyUp(left);
    EXPECT_FALSE(IsKeyHeld(left)) << "the game saw the release: the paddle does not steer on";

    // Pressed on a balloon and held past its closing, a key stays the popup's until released.
    Balloon();
    // The opposite order: the first press falls on the balloon, so the key belongs to the popup.
    // The repeat after closing is kept from the game, the release ends that ownership, and the
    // press after it steers again.
    app.OnKeyDown(right);
    Type(sys::key::Enter);
    app.OnKeyDown(right);
    EXPECT_FALSE(IsKeyHeld(right)) << "the repeat after the closing starts no steering";
    app.OnKeyUp(right);
    app.OnKeyDown(right);
    EXPECT_TRUE(IsKeyHeld(right)) << "the next press is the game's again";
    app.OnKeyUp(right);
    EXPECT_FALSE(IsKeyHeld(right));

    // On a question Left and Right choose, with a click.
    Question(4);
    // Right moves the choice from Yes to No, and Return then gives that answer while Right is
    // still held. Its release afterwards is the popup's as well.
    app.OnKeyDown(right);
    EXPECT_TRUE(Clicked("menu3.wav"));
    Type(sys::key::Enter);
    app.OnKeyUp(right);
    EXPECT_EQ(popups.PopResult(4), kPopupAnswerNo);
}

// A popup answers only a press that began while it showed: the repeats of a key held from before
// it came, or held on from the popup before it, would answer a question the player has not read.
TEST_F(PopupKeysTest, APopupAnswersOnlyPressesThatBeganWhileItShowed) {
    Enter(AppMode::Playing, MenuPage::Title);
    gameState.paused = 1;  // as the frame holds the game still under a popup
    const int16_t action = static_cast<int16_t>(controls.primaryKeys[ControlAction::Action]);

    // This press belongs to the game, so neither of the repeats sent after the question appears
    // may count as an answer. The release further down frees the key for a real one.
    app.OnKeyDown(action);  // down before the question comes
    Question(1);
    app.OnKeyDown(action);
    app.OnKeyDown(action);
    EXPECT_EQ(popups.GetCount(), 1) << "a repeat is not an answer";
    EXPECT_EQ(popups.PopResult(1), 0u);
    app.OnKeyUp(action);

    // Pressed on the first of two questions and held: it answers the first one only.
    Question(2);
    app.OnKeyDown(action);
    EXPECT_EQ(popups.PopResult(1), kPopupAnswerYes);
    ASSERT_EQ(popups.GetCount(), 1);
    for (int repeat = 0; repeat < 3; ++repeat) app.OnKeyDown(action);
    EXPECT_EQ(popups.GetCount(), 1) << "the next question was answered unseen";
    EXPECT_EQ(popups.PopResult(2), 0u);
    app.OnKeyUp(action);
    app.OnKeyDown(action);
    EXPECT_EQ(popups.PopResult(2), kPopupAnswerYes) << "a new press answers it";
    // The pause set at the start holds through both questions and is lifted with the last answer.
    EXPECT_EQ(gameState.paused, 0) << "and play goes on";
    app.OnKeyUp(action);
}

// Under a popup the screen keys that open nothing of their own keep their meaning; help and
// Minimise act too, and the popup waits for the player's return.
TEST_F(PopupKeysTest, TheScreenKeysKeepTheirMeaningUnderAPopup) {
    ScratchFolder folder;
    sys::SetProgramFolderForTesting(folder.Path() + "/");
    String save;
    GetSaveFolder(&save);
    // Stops the test before the screenshot paths are built from an empty folder name.
    ASSERT_FALSE(save.IsEmpty());
    const std::filesystem::path shots = sys::NativePath(save.c_str());
    std::filesystem::create_directories(shots);
    // The screenshot keys write the back buffer to a file, so it must have a size even though its
    // content does not matter.
    ASSERT_TRUE(backBuffer.Create(64, 48));
    soundManager.AddTrack("music\\one.oxm", "demo.zip", true);
    soundManager.AddTrack("music\\two.oxm", "demo.zip", true);

    Enter(AppMode::GamesScreen, MenuPage::Title);
    Question(1);
    Type(static_cast<int16_t>(controls.primaryKeys[ControlAction::ScreenshotJpeg]));
    EXPECT_TRUE(std::filesystem::exists(shots / "shot0000.jpg"));
    EXPECT_FALSE(std::filesystem::exists(shots / "shot0001.jpg")) << "one press, one picture";
    // The numbering runs separately for each file type: the bitmap is also number 0000, although a
    // JPEG with that number exists already.
    Type(static_cast<int16_t>(controls.primaryKeys[ControlAction::ScreenshotBmp]));
    EXPECT_TRUE(std::filesystem::exists(shots / "shot0000.bmp"));
    // The track moves from 0 to 1 and its information shows; the music key after it stops the
    // music and clears the information, all with the question still open.
    Type(kNextTrackKey);
    EXPECT_EQ(soundManager.currentTrack, 1);
    EXPECT_EQ(app.musicInfoTime, 5.0f);
    Type(kMusicKey);
    EXPECT_EQ(app.musicInfoTime, 0.0f);
    EXPECT_EQ(popups.GetCount(), 1);
    EXPECT_EQ(popups.PopResult(1), 0u) << "none of them answered the question";

    // Enter leaves the popup queue alone, so question 1 from the GAMES screen now waits over play.
    Enter(AppMode::Playing, MenuPage::Title);
    Type(kMinimiseKey);
    EXPECT_EQ(app.suspendRequested, 1u);
    EXPECT_EQ(app.mode, AppMode::Playing);
    Type(kHelpKey);
    EXPECT_EQ(app.mode, AppMode::PauseMenu) << "help puts play aside";
    EXPECT_EQ(popups.GetCount(), 1) << "the question waits";

    backBuffer.Free();
    sys::SetProgramFolderForTesting("");
}

TEST_F(PopupKeysTest, TheMenusKeepTheirKeysWhileAPopupWaitsUnderThem) {
    Enter(AppMode::PauseMenu, MenuPage::Pause);
    Balloon();
    // Were the popup asked first, the back key would close the balloon. Instead the menu resumes
    // play and the balloon is still counted.
    Type(kBackKey);
    EXPECT_EQ(app.mode, AppMode::Playing) << "the back key resumed play from the pause page";
    EXPECT_EQ(popups.GetCount(), 1);
    // The app is in play now, where the popup takes the keys, but the controls screen comes before
    // it: the key closes that screen and the balloon stays.
    app.controlsScreenShown = 1;
    Type('X');
    EXPECT_EQ(app.controlsScreenShown, 0) << "the controls screen, shown over play, takes its key";
    EXPECT_EQ(popups.GetCount(), 1);
}

}  // namespace
