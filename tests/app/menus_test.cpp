// The menus: the pages the builder makes on each kind of device, the title page's farewell text,
// stepping every bound option, and the command table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/menu_commands.h"
#include "app/menu_page.h"
#include "engine/core/random.h"
#include "engine/system/fake/fake_file_dialogs.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/keys.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/language_table.h"
#include "game/play/control_actions.h"
#include "game/play/game_frame.h"
#include "game/play/game_mode.h"
#include "game/play/level.h"
#include "game/play/level_editor.h"
#include "game/world/text_names.h"
#include "tests/app/front_end_fixture.h"

namespace {

using front_end_test::FrontEndTest;

std::string T(int n) { return "T" + std::to_string(n); }

// Every language text n reads "T<n>", so a label tells which text it came from.
class MenusTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        saved_ = languageTable.strings;
        savedName_ = languageTable.name;
        languageTable.strings.Free();
        for (int n = 0; n < Text::kCount; ++n) languageTable.strings.Add(String(T(n).c_str()));
        languageTable.name = "English";
        keypadDevice = false;
        screenWidth = app.width = 320;
        app.height = 240;
        largeScreen = false;
        app.mode = AppMode::TitleMenu;
        app.menu.SetCallbacks(ForwardMenuEvent, &app, nullptr);
    }
    void TearDown() override {
        languageTable.strings = saved_;
        languageTable.name = savedName_;
        keypadDevice = false;
        app.menu.SetCallbacks(nullptr, nullptr, nullptr);
        app.menuRebuildPending = 0;
        FrontEndTest::TearDown();
    }

    std::vector<std::string> Labels(MenuPage page) const {
        std::vector<std::string> labels;
        const int p = static_cast<int>(page);
        for (int i = 0; i < app.menu.GetItemCount(p); ++i) {
            const char* label = app.menu.GetItemLabel(p, i);
            labels.push_back(label != nullptr ? label : "");
        }
        return labels;
    }
    // The page and item whose label is `label`; false when there is none.
    bool Find(const std::string& label, int* page, int* item) const {
        for (int p = 0; p < app.menu.GetPageCount(); ++p)
            for (int i = 0; i < app.menu.GetItemCount(p); ++i) {
                const char* text = app.menu.GetItemLabel(p, i);
                if (text != nullptr && label == text) {
                    *page = p;
                    *item = i;
                    return true;
                }
            }
        return false;
    }

    // The bytes of every option field the menu edits, the messages option included.
    std::vector<uint8_t> Options() const {
        std::vector<uint8_t> bytes;
        auto add = [&](const void* field, size_t size) {
            const auto* b = static_cast<const uint8_t*>(field);
            bytes.insert(bytes.end(), b, b + size);
        };
        for (int p = 0; p < app.menu.GetPageCount(); ++p)
            for (int i = 0; i < app.menu.GetItemCount(p); ++i) {
                const OptionItem* item = app.menu.GetItem(p, i);
                if (item->value != nullptr) add(item->value, item->type == OptionItemType::Bool ? 1 : 4);
            }
        add(&gameState.messagesEnabled, sizeof gameState.messagesEnabled);
        return bytes;
    }

    Array<String> saved_;
    String savedName_;
};

using LabelList = std::vector<std::string>;

TEST_F(MenusTest, TheBuilderLeavesOutItemsByDeviceAndScreenWidth) {
    struct Case {
        bool keypad;
        int32_t width;
        LabelList options, display, sound;
    };
    const LabelList optionsAll = {T(48), T(50), T(54), T(52), T(56), T(58)};
    const LabelList optionsKeypad = {T(48), T(50), T(54), T(52), T(58)};
    const LabelList displayNarrow = {"Screen Rotation", "Zoom Play Area", T(512), T(514), T(68), T(58)};
    const LabelList displayWide = {"Screen Rotation", T(512), T(514), T(68), T(58)};
    const LabelList soundAll = {T(73), T(75), T(77), T(79), T(516), T(518), T(58)};
    const LabelList soundKeypad = {T(73), T(77), T(79), T(516), T(518), T(58)};
    const Case cases[] = {
        {false, 320, optionsAll, displayNarrow, soundAll},    {false, 479, optionsAll, displayNarrow, soundAll},
        {false, 480, optionsAll, displayWide, soundAll},      {true, 240, optionsKeypad, displayNarrow, soundKeypad},
        {true, 640, optionsKeypad, displayWide, soundKeypad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.keypad) + " " + std::to_string(c.width));
        keypadDevice = c.keypad;
        screenWidth = c.width;
        ASSERT_TRUE(app.BuildMenus());
        ASSERT_EQ(app.menu.GetPageCount(), 11);
        EXPECT_EQ(Labels(MenuPage::Options), c.options);
        EXPECT_EQ(Labels(MenuPage::Display), c.display);
        EXPECT_EQ(Labels(MenuPage::Sound), c.sound);
        // The rest is the same on every device; the Misc page stays even where nothing leads to it.
        EXPECT_EQ(Labels(MenuPage::Title), (LabelList{T(26), T(28), T(30), T(32), T(14)}));
        EXPECT_EQ(Labels(MenuPage::Misc), (LabelList{T(132), T(134), T(136), T(58)}));
        EXPECT_EQ(Labels(MenuPage::Pause), (LabelList{T(85), T(16), T(28), T(89)}));
        EXPECT_EQ(Labels(MenuPage::Extras), (LabelList{T(91), T(58)}));
        EXPECT_EQ(Labels(MenuPage::Controls), (LabelList{T(109), T(111), T(113), T(58)}));
        EXPECT_EQ(Labels(MenuPage::Effects), (LabelList{T(115), T(117), T(119), T(121), T(64), T(66), T(58)}));
        EXPECT_EQ(Labels(MenuPage::Gameplay), (LabelList{T(126), T(128), T(571), "Language", T(138), T(58)}));
        EXPECT_EQ(Labels(MenuPage::Performance), (LabelList{T(146), T(142), T(144), T(130), T(123), T(58)}));
        EXPECT_EQ(app.menu.pages[static_cast<int>(MenuPage::Pause)].name, String(T(83).c_str()));
        EXPECT_EQ(app.menu.pages[static_cast<int>(MenuPage::Pause)].title, String(T(84).c_str()));
        EXPECT_TRUE(app.menu.pages[static_cast<int>(MenuPage::Effects)].title.IsEmpty());
    }
}

TEST_F(MenusTest, SwitchesShowTheLanguagesOnOffTextsAndKeysAreNamed) {
    gameState.ballOutline = 1;
    gameState.metalHitSounds = 0;
    ASSERT_TRUE(app.BuildMenus());
    app.menu.GoToPage(static_cast<int>(MenuPage::Display));
    EXPECT_STREQ(app.menu.GetItemValueText(2, 2), T(504).c_str());
    app.menu.GoToPage(static_cast<int>(MenuPage::Sound));
    EXPECT_STREQ(app.menu.GetItemValueText(3, 0), T(505).c_str());
    struct Name {
        int32_t code;
        std::string name;
    } const names[] = {{193, T(520)}, {197, T(524)}, {134, T(525)}, {37, T(8)},   {38, T(506)}, {40, T(10)},
                       {27, T(530)},  {17, T(535)},  {112, "F1"},   {123, "F12"}, {-1, T(536)}, {65, "A"}};
    for (const Name& n : names) EXPECT_EQ(controls.GetKeyName(n.code).c_str(), n.name) << n.code;
}

TEST_F(MenusTest, WithoutTheSkinTheMenusStandButNoKeyIsNamed) {
    controls.ClearKeyNames();
    images.missingPrefix = "gui\\";
    EXPECT_FALSE(app.BuildMenus());
    EXPECT_EQ(app.menu.GetPageCount(), 11);
    EXPECT_EQ(controls.GetKeyName(193), String("0xc1"));
}

TEST_F(MenusTest, TheFarewellHelpIsDrawnAtRandomOnEveryBuild) {
    ResetRandom();
    const int32_t r = Random() % 10;
    ResetRandom();
    ASSERT_TRUE(app.BuildMenus());
    EXPECT_EQ(app.menu.GetItemHelp(0, 4), T(r <= 8 ? 38 + r : 37));
    std::set<std::string> seen;
    for (int build = 0; build < 300; ++build) {
        app.BuildMenus();
        seen.insert(app.menu.GetItemHelp(0, 4));
    }
    std::set<std::string> expected;
    for (int n = 37; n <= 46; ++n) expected.insert(T(n));
    EXPECT_EQ(seen, expected);
}

// Steps every value item up and down with the keys, checking that it edits its own field and
// only that, then checks the edges where values wrap.
TEST_F(MenusTest, EveryValueItemStepsItsFieldAndWraps) {
    gameState.keySteerSpeed = 1.0f;
    gameState.keySteerRampSeconds = 0.2f;
    gameState.frameRateCap = 30.0f;
    gameState.fullFrameInterval = 5;
    gameState.effectsVolume = gameState.musicVolume = 50;
    ASSERT_TRUE(app.BuildMenus());
    const int right = controls.primaryKeys[ControlAction::Right];
    const int left = controls.primaryKeys[ControlAction::Left];
    int stepped = 0;
    for (int p = 0; p < app.menu.GetPageCount(); ++p) {
        for (int i = 0; i < app.menu.GetItemCount(p); ++i) {
            if (!app.menu.IsValueItem(p, i)) continue;
            OptionItem* item = app.menu.GetItem(p, i);
            if (item->label == "Language") continue;  // reloads the language: checked apart below
            SCOPED_TRACE(item->label.c_str());
            app.menu.GoToPage(p);
            app.menu.SetSelection(i);
            const std::vector<uint8_t> before = Options();
            const uint8_t switchBefore = app.messagesSwitch;
            const std::string textBefore = app.menu.GetItemValueText(p, i);
            fake.ClearCalls();
            clock.Advance(100);  // clear of the replay throttle
            app.NavigateMenuByKey(right);
            EXPECT_EQ(PlayCount("sounds\\menu3.wav"), 1);
            EXPECT_NE(Options(), before) << "the step changed no option";
            app.NavigateMenuByKey(left);
            EXPECT_EQ(app.menu.currentPage, p);
            EXPECT_EQ(app.menu.selection, i);
            EXPECT_EQ(app.messagesSwitch, switchBefore);
            EXPECT_EQ(app.menu.GetItemValueText(p, i), textBefore);
            // Floats step in single precision and need not land on the very same bits.
            if (item->type != OptionItemType::Float) {
                EXPECT_EQ(Options(), before) << "up and down again is not the same";
            }
            ++stepped;
        }
    }
    EXPECT_EQ(stepped, 27);

    struct Edge {
        std::string label;
        void* field;
        int steps;  // positive up, negative down
        std::string text;
    } const edges[] = {
        {T(77), &gameState.effectsVolume, 1, "0%"},  // from 100
        {T(79), &gameState.musicVolume, -1, "90%"},  // from 100
        {T(113), &gameState.keySteerRampSeconds, 9, "0.45 s"},
        {T(113), &gameState.keySteerRampSeconds, 10, "0.00 s"},
        {T(113), &gameState.keySteerRampSeconds, -1, "0.50 s"},
        {T(518), &gameState.sampleRateIndex, 3, "8000 Hz"},  // from 22050 Hz
        {T(144), &gameState.fullFrameInterval, -1, "10"},
        {"Screen Rotation", &gameState.displayMode, -1, "Inverted"},
        {T(123), &gameState.frameRateCap, 2, "20"},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.label + " " + std::to_string(e.steps));
        gameState.effectsVolume = gameState.musicVolume = 100;
        gameState.keySteerRampSeconds = 0.0f;
        gameState.sampleRateIndex = 3;
        gameState.fullFrameInterval = 0;
        gameState.displayMode = 0;
        gameState.frameRateCap = 0.0f;
        int p = 0, i = 0;
        ASSERT_TRUE(Find(e.label, &p, &i));
        EXPECT_EQ(app.menu.GetItem(p, i)->value, e.field);
        app.menu.GoToPage(p);
        app.menu.SetSelection(i);
        for (int s = 0; s < (e.steps < 0 ? -e.steps : e.steps); ++s) app.NavigateMenuByKey(e.steps < 0 ? left : right);
        EXPECT_STREQ(app.menu.GetItemValueText(p, i), e.text.c_str());
    }

    // The language cycles through its eight entries, "System" included (value change only: the
    // reload is the command's business).
    int p = 0, i = 0;
    ASSERT_TRUE(Find("Language", &p, &i));
    gameState.language = 7;
    app.menu.ChangeValue(p, i, true);
    app.menu.UpdateItemText(p, i);
    EXPECT_EQ(gameState.language, 0);
    EXPECT_STREQ(app.menu.GetItemValueText(p, i), "System");
}

TEST_F(MenusTest, TheMessagesSwitchWritesTheWholeOption) {
    // A value above one byte, as a settings file may hold it: the switch shows it as on, and
    // turning it off clears the whole field rather than its low byte.
    gameState.messagesEnabled = 0x100;
    ASSERT_TRUE(app.BuildMenus());
    int p = 0, i = 0;
    ASSERT_TRUE(Find(T(66), &p, &i));
    app.menu.GoToPage(p);
    EXPECT_STREQ(app.menu.GetItemValueText(p, i), T(504).c_str());
    app.menu.SetSelection(i);
    app.NavigateMenuByKey(controls.primaryKeys[ControlAction::Right]);
    EXPECT_EQ(gameState.messagesEnabled, 0u);
    EXPECT_STREQ(app.menu.GetItemValueText(p, i), T(505).c_str());
    app.NavigateMenuByKey(controls.primaryKeys[ControlAction::Action]);
    EXPECT_EQ(gameState.messagesEnabled, 1u);
}

TEST_F(MenusTest, KeysSelectBeforeTheyActivate) {
    ASSERT_TRUE(app.BuildMenus());
    app.menu.GoToPage(0);
    fake.ClearCalls();
    clock.Advance(100);
    const int action = controls.primaryKeys[ControlAction::Action];
    app.NavigateMenuByKey(action);
    EXPECT_EQ(app.menu.selection, 0) << "the first press only selects";
    EXPECT_TRUE(Played().empty());
    app.NavigateMenuByKey(controls.primaryKeys[ControlAction::Down]);
    EXPECT_EQ(app.menu.selection, 1);
    app.NavigateMenuByKey(action);  // the Options link
    EXPECT_EQ(app.menu.currentPage, static_cast<int>(MenuPage::Options));
    EXPECT_EQ(PlayCount("sounds\\menu.wav"), 1);
    app.NavigateMenuByKey('Z');
    EXPECT_EQ(app.menu.selection, -1) << "other keys do nothing";

    // Return does what the action key does.
    app.menu.GoToPage(0);
    app.NavigateMenuByKey(sys::key::Enter);
    EXPECT_EQ(app.menu.selection, 0);
    app.NavigateMenuByKey(controls.primaryKeys[ControlAction::Down]);
    app.NavigateMenuByKey(sys::key::Enter);
    EXPECT_EQ(app.menu.currentPage, static_cast<int>(MenuPage::Options));
}

// The command table, case by case: the label the item carries, the page and mode it is reported
// from, and what it does.
TEST_F(MenusTest, CommandsActByLabelPageAndMode) {
    enum class Effect {
        Nothing,
        Quits,
        Resumes,
        Suspends,
        OptionsPage,
        TitlePage,
        PausePage,
        InfoScreen,
        ControlsScreen
    };
    struct Case {
        const char* what;
        std::string label;
        MenuPage page;
        AppMode mode;
        int inputCode;  // 0: the action key
        Effect effect;
    };
    const int up = controls.primaryKeys[ControlAction::Up];
    const Case cases[] = {
        {"quit on the title page", T(14), MenuPage::Title, AppMode::TitleMenu, 0, Effect::Quits},
        {"quit by a tap", T(14), MenuPage::Title, AppMode::TitleMenu, 1, Effect::Quits},
        {"the quit text elsewhere", T(14), MenuPage::Pause, AppMode::PauseMenu, 0, Effect::Nothing},
        {"an input code that is no activation", T(14), MenuPage::Title, AppMode::TitleMenu, up, Effect::Nothing},
        {"resume", T(85), MenuPage::Pause, AppMode::PauseMenu, 0, Effect::Resumes},
        {"minimise", T(16), MenuPage::Pause, AppMode::PauseMenu, 0, Effect::Suspends},
        {"options from the pause page", T(28), MenuPage::Pause, AppMode::PauseMenu, 0, Effect::OptionsPage},
        {"information", T(32), MenuPage::Title, AppMode::TitleMenu, 0, Effect::InfoScreen},
        {"redefine keys", T(109), MenuPage::Controls, AppMode::TitleMenu, 0, Effect::ControlsScreen},
        {"options back in the title menu", T(58), MenuPage::Options, AppMode::TitleMenu, 0, Effect::TitlePage},
        {"options back in the pause menu", T(58), MenuPage::Options, AppMode::PauseMenu, 0, Effect::PausePage},
        {"back text on another page", T(58), MenuPage::Display, AppMode::TitleMenu, 0, Effect::Nothing},
        {"an unknown label", "Nonsense", MenuPage::Title, AppMode::TitleMenu, 0, Effect::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.BuildMenus();
        app.mode = c.mode;
        app.menu.GoToPage(static_cast<int>(c.page));
        app.quitPending = 0;
        app.suspendRequested = 0;
        app.controlsScreenShown = 0;
        OptionItem item;
        item.label = c.label.c_str();
        const String name("page");
        app.OnMenuCommand(&app.menu, c.inputCode == 0 ? controls.primaryKeys[ControlAction::Action] : c.inputCode,
                          &name, &name, &item);
        EXPECT_EQ(app.quitPending, c.effect == Effect::Quits ? 1 : 0);
        EXPECT_EQ(app.suspendRequested != 0, c.effect == Effect::Suspends);
        EXPECT_EQ(app.controlsScreenShown, c.effect == Effect::ControlsScreen ? 1 : 0);
        const AppMode mode = c.effect == Effect::Resumes      ? AppMode::Playing
                             : c.effect == Effect::InfoScreen ? AppMode::InfoScreen
                                                              : c.mode;
        EXPECT_EQ(app.mode, mode);
        const MenuPage page = c.effect == Effect::OptionsPage ? MenuPage::Options
                              : c.effect == Effect::TitlePage ? MenuPage::Title
                              : c.effect == Effect::PausePage ? MenuPage::Pause
                                                              : c.page;
        if (mode == AppMode::TitleMenu || mode == AppMode::PauseMenu) {
            EXPECT_EQ(app.menu.currentPage, static_cast<int>(page));
        }
    }
}

// End Game stands in the pause menu over the level editor too, and leaves as the editor's own
// leave does: a changed level is asked about, and only No (or a level saved after Yes) lets it go;
// Cancel leaves the author in the pause menu over the level.
TEST_F(MenusTest, EndGameOverAChangedEditorLevelAsksTheLeaveQuestion) {
    sys::FakeMessageBoxes boxes;
    sys::ScopedService<sys::MessageBoxes> useBoxes{boxes};
    sys::FakeFileDialogs dialogs;
    sys::ScopedService<sys::FileDialogs> useDialogs{dialogs};
    using sys::Answer;
    const struct {
        const char* what;
        bool changed;
        std::vector<Answer> answers;
        std::vector<std::string> chosen;  // the save dialog's answers ("" cancels)
        bool leaves;
    } cases[] = {
        {"an unchanged level: nothing is asked", false, {}, {}, true},
        {"Cancel", true, {Answer::Cancel}, {}, false},
        {"Yes, then the save dialog cancelled", true, {Answer::Yes}, {""}, false},
        {"No", true, {Answer::No}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app.BuildMenus();
        EnterLevelEditor();
        ASSERT_NE(currentLevel, nullptr);
        if (c.changed) currentLevel->SetCell(2, 81, 203);
        app.mode = AppMode::PauseMenu;
        app.menu.GoToPage(static_cast<int>(MenuPage::Pause));
        boxes.shown.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        dialogs.answers.assign(c.chosen.begin(), c.chosen.end());

        OptionItem item;
        item.label = T(Text::EndGame).c_str();
        const String name("page");
        app.OnMenuCommand(&app.menu, controls.primaryKeys[ControlAction::Action], &name, &name, &item);
        EXPECT_EQ(boxes.shown.size(), c.answers.size());
        EXPECT_TRUE(boxes.answers.empty() && dialogs.answers.empty()) << "fewer questions than expected";
        EXPECT_EQ(gameMode, c.leaves ? GameMode::None : GameMode::LevelEditor);
        if (!c.leaves) {
            EXPECT_EQ(app.mode, AppMode::PauseMenu);
            ASSERT_NE(currentLevel, nullptr) << "the level was left";
            EXPECT_EQ(currentLevel->cells.Count(), 1) << "the level is kept";
            EXPECT_EQ(currentLevel->modified, 1);
        }
        ClearGameObjects();
    }
    gameMode = GameMode::None;
}

TEST_F(MenusTest, AnAmbiguousLabelActsAsNoCommand) {
    // Labels are compared as text: a file that gives "resume" the quit text must not make the
    // title page's resume row quit, nor a short table (every missing text reads the same) make
    // every row quit.
    // Two rows of the same command under one label are no ambiguity.
    languageTable.strings[518] = T(516).c_str();
    EXPECT_EQ(FindMenuCommand(T(516).c_str(), 9), MenuCommand::RestartSound);
    languageTable.strings[85] = T(14).c_str();
    EXPECT_EQ(FindMenuCommand(T(14).c_str(), 0), MenuCommand::None);
    EXPECT_EQ(FindMenuCommand(T(14).c_str(), 5), MenuCommand::Resume) << "quit is a title-page row only";
    languageTable.strings.SetCount(10);
    EXPECT_EQ(FindMenuCommand(languageTable.fallback.c_str(), 0), MenuCommand::None);
    EXPECT_EQ(FindMenuCommand(languageTable.fallback.c_str(), 3), MenuCommand::None);
    EXPECT_EQ(FindMenuCommand("Language", 9), MenuCommand::Language);
}

// A 240 by 320 screen with an item font of line height 17 and three items: the rows lie at 199,
// 216 and 233, between the margins of 16 pixels.
TEST_F(MenusTest, TapsFindTheRowAndStepByTheHalfOfTheScreen) {
    app.width = 240;
    app.height = 320;
    app.menuMargin = 16;
    app.menuTopOffset = 30;
    for (int f : {0, 1}) {
        ASSERT_TRUE(app.fonts[f].Create(8, 18));  // glyphs 17 high
        app.fonts[f].SetLineSpacing(0);
    }
    int32_t value = 5;
    app.menu.Clear();
    app.menu.AddPage(String("page"), String(""));
    OptionItemDesc number;
    number.type = OptionItemType::Int;
    number.label = "Number";
    number.value = &value;
    number.max = 10;
    number.step = 1;
    app.menu.AddItem(number);
    OptionItemDesc command;
    command.label = "Nonsense";
    app.menu.AddItem(command);
    app.menu.AddItem(command);
    app.menu.GoToPage(0);

    struct Case {
        int x, y;
        bool click;
        int selection;  // afterwards
        bool used;
        int value;
    } const cases[] = {
        {120, 199, true, 0, true, 6},                                    // the exact centre increases
        {119, 215, true, 0, true, 5},                                    // one pixel to the left decreases
        {200, 216, false, 1, false, 5},                                  // held over the second row: highlighted only
        {200, 248, false, 2, false, 5}, {200, 250, true, -1, false, 5},  // below the last row
        {15, 205, true, -1, false, 5},                                   // in the margin
        {224, 205, true, -1, false, 5},                                  // the right margin starts at W - 16
        {223, 205, true, 0, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(app.OnMenuTap(c.x, c.y, c.click), c.used);
        EXPECT_EQ(app.menu.selection, c.selection);
        EXPECT_EQ(value, c.value);
    }

    // Nine rows would run from 148 to 301, onto the title menu's help line (at 320 - 8 - 17 = 295):
    // they rise to end half a row above it, from 295 - 8 - 9 * 17 = 134 to 287.
    app.mode = AppMode::TitleMenu;
    for (int i = 0; i < 6; ++i) app.menu.AddItem(command);
    EXPECT_FALSE(app.OnMenuTap(200, 133, false));
    EXPECT_EQ(app.menu.selection, -1);
    app.OnMenuTap(200, 134, false);
    EXPECT_EQ(app.menu.selection, 0);
    app.OnMenuTap(200, 286, false);
    EXPECT_EQ(app.menu.selection, 8);
    app.OnMenuTap(200, 287, false);
    EXPECT_EQ(app.menu.selection, -1) << "the help line is clear of the last row";
    app.mode = AppMode::Startup;
    for (int f : {0, 1}) app.fonts[f].Free();
}

}  // namespace
