// The hints on a real level set-up (every language text n reads "T<n>"): which text each hint
// shows and in which queue, the one-time flags in the saved game and what shares them, the
// level-start questions and their answers, the level intro that starts play by itself, and a save
// that fails while a flag is set.
#include "game/play/hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/system/fake/fake_window.h"
#include "engine/system/files.h"
#include "engine/ui/popup_queue.h"
#include "game/play/current_saved_game.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/new_ball.h"
#include "game/world/brick.h"
#include "game/world/paddle.h"
#include "game/world/saucer.h"
#include "tests/game/play_fixture.h"
#include "tests/support/block_font.h"

namespace {

using play_test::PlayTest;

std::vector<std::string> Texts(const PopupQueue& queue) {
    std::vector<std::string> texts;
    for (int i = 0; i < queue.GetCount(); ++i) texts.push_back(queue.GetMessage(i)->text.c_str());
    return texts;
}

class HintsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        test_font::PaintBlockFont(font_);
        skin_.Create(30, 30);
        skin_.Fill(0x8410);
        for (PopupQueue* queue : {&popups, &hintPopups}) {
            ASSERT_TRUE(queue->SetSkin(&font_, &skin_, &skin_, nullptr, nullptr, 40, 480, 4, nullptr));
        }
        for (uint8_t& flag : currentSavedGame.hintShown) flag = 0;
        gameState.hintsEnabled = 1;
        gameState.starField = 0;
    }
    void TearDown() override {
        popups.Reset();
        hintPopups.Reset();
        sys::SetSaveFolderReadOnly(false);
        PlayTest::TearDown();
    }

    static uint8_t Byte(int offset) { return currentSavedGame.hintShown[offset]; }

    // Answers the question with that id as a tap on its button would.
    static void Answer(uint32_t id, uint32_t answer) { popups.results.Add(PopupResult{id, answer}); }

    BitmapFont font_;
    Image skin_;
};

TEST_F(HintsTest, EachHintShowsItsTextInItsQueue) {
    struct Case {
        HintCategory category;
        int index;
        bool once;
        bool shown;
        std::vector<std::string> popups;  // in the queue of its kind
    };
    const Case cases[] = {
        {HintCategory::General, 0, true, true, {"T257"}},
        {HintCategory::General, 9, true, true, {"T256"}},
        {HintCategory::General, 16, true, true, {"T265"}},
        {HintCategory::General, 15, false, true, {"T252  T253  T255"}},
        {HintCategory::General, 7, true, true, {}},  // no text, yet counted as shown
        {HintCategory::General, 20, true, false, {}},
        {HintCategory::Brick, 0, false, true, {"T267"}},
        {HintCategory::Brick, 0, true, true, {}},  // a plain brick is never announced
        {HintCategory::Brick, 11, true, true, {"T274"}},
        {HintCategory::Brick, 30, true, true, {"T287"}},
        {HintCategory::Brick, 31, true, false, {}},
        {HintCategory::Brick, 64, false, false, {}},
        {HintCategory::Event, 3, false, true, {"T293T297"}},
        {HintCategory::Event, 3, true, true, {"T288", "T289T293T297"}},  // the first event says what events are
        {HintCategory::Event, 7, true, false, {}},
        {HintCategory::PowerItem, 25, false, true, {"T323"}},
        {HintCategory::PowerItem, 26, true, false, {}},
        {HintCategory::General, -1, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << static_cast<int>(c.category) << " index " << c.index
                                        << (c.once ? " once" : ""));
        for (uint8_t& flag : currentSavedGame.hintShown) flag = 0;
        popups.Clear();
        hintPopups.Clear();
        EXPECT_EQ(ShowHint(c.category, c.index, 100, 200, c.once), c.shown);
        EXPECT_EQ(Texts(c.once ? popups : hintPopups), c.popups);
        EXPECT_EQ((c.once ? hintPopups : popups).GetCount(), 0) << "the other queue stays empty";
        if (!c.popups.empty()) {
            EXPECT_EQ(popups.GetCount() + hintPopups.GetCount(), static_cast<int>(c.popups.size()));
        }
    }
}

TEST_F(HintsTest, AOneTimeHintShowsOnceForThisPlayerAndNotAtAllWhenTurnedOff) {
    EXPECT_TRUE(ShowHint(HintCategory::General, 1, -1, -1, true));
    EXPECT_FALSE(ShowHint(HintCategory::General, 1, -1, -1, true)) << "seen already";
    EXPECT_EQ(popups.GetCount(), 1);
    EXPECT_TRUE(ShowHint(HintCategory::General, 1, -1, -1, false)) << "pointed help explains it again";
    EXPECT_EQ(hintPopups.GetCount(), 1);

    SavedGame saved;
    ReadBack(&saved);
    EXPECT_EQ(saved.hintShown[1], 1) << "the flag is in the player's file";

    popups.Clear();
    gameState.hintsEnabled = 0;
    EXPECT_FALSE(ShowHint(HintCategory::General, 2, -1, -1, true));
    gameState.hintsEnabled = 1;
    currentSavedGame.hintShown[kHintNoMoreHints] = 1;  // the player declined question 417
    EXPECT_FALSE(ShowHint(HintCategory::Brick, 3, -1, -1, true));
    EXPECT_EQ(popups.GetCount(), 0);
    EXPECT_EQ(Byte(2), 0);
    EXPECT_EQ(Byte(32 + 3), 0);
}

TEST_F(HintsTest, BrickKindsThatShareAHintShareTheirFlags) {
    struct Case {
        int kind;
        std::vector<int> sharing;  // every kind flagged afterwards
    };
    const Case cases[] = {
        {5, {4, 5}},    {9, {8, 9, 10, 11}}, {12, {12, 13}}, {22, {19, 20, 21, 22}},
        {27, {26, 27}}, {28, {28, 29}},      {3, {3}},  // glass has a hint of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        for (uint8_t& flag : currentSavedGame.hintShown) flag = 0;
        popups.Clear();
        ASSERT_TRUE(ShowHint(HintCategory::Brick, c.kind, -1, -1, true));
        std::vector<int> flagged;
        for (int kind = 0; kind < 64; ++kind)
            if (Byte(32 + kind) != 0) flagged.push_back(kind);
        EXPECT_EQ(flagged, c.sharing);
        for (int kind : c.sharing) EXPECT_FALSE(ShowHint(HintCategory::Brick, kind, -1, -1, true)) << kind;
        EXPECT_EQ(popups.GetCount(), 1);
    }

    // Pointing at a liquid brick counts for both liquids; pointing at glass counts for nothing.
    for (uint8_t& flag : currentSavedGame.hintShown) flag = 0;
    ASSERT_TRUE(ShowHint(HintCategory::Brick, 4, -1, -1, false));
    ASSERT_TRUE(ShowHint(HintCategory::Brick, 3, -1, -1, false));
    EXPECT_EQ(Byte(32 + 4), 1);
    EXPECT_EQ(Byte(32 + 5), 1);
    EXPECT_EQ(Byte(32 + 3), 0);
}

TEST_F(HintsTest, TheFirstPowerItemBringsGeneralHintTwoAndTheSecondGeneralHintThree) {
    EXPECT_TRUE(ShowHint(HintCategory::PowerItem, 8, 10, 20, true));
    EXPECT_EQ(Texts(popups), (std::vector<std::string>{"T259", "T306"}));
    popups.Clear();
    EXPECT_TRUE(ShowHint(HintCategory::PowerItem, 1, 10, 20, true));
    EXPECT_EQ(Texts(popups), (std::vector<std::string>{"T260", "T299"}));
    popups.Clear();
    EXPECT_TRUE(ShowHint(HintCategory::PowerItem, 2, 10, 20, true));
    EXPECT_EQ(Texts(popups), (std::vector<std::string>{"T300"})) << "the third comes alone";
    EXPECT_EQ(Byte(2), 1);
    EXPECT_EQ(Byte(3), 1);
}

// When a level ends, the one-time hints still waiting are taken back and come another time: all but
// the one already open on the screen count as unseen again (in the player's file too), the other
// popups stay, and until the next level nothing new is queued.
TEST_F(HintsTest, HintsOfALevelThatHasEndedWaitForTheNextTime) {
    ASSERT_TRUE(ShowHint(HintCategory::PowerItem, 8, 10, 20, true));  // General 2 first, then the item
    popups.Update(popups.openDuration);                               // General 2 is open
    popups.AddYesNo(&backBuffer, "T416", kTourQuestionPopupId, -1, -1);
    ASSERT_TRUE(ShowHint(HintCategory::Brick, 5, 30, 40, true));  // marks both liquids
    ASSERT_TRUE(ShowHint(HintCategory::Event, 1, 30, 40, true));  // with the events' intro
    ASSERT_EQ(popups.GetCount(), 6);

    gameState.levelResultsStored = 1;
    WithdrawWaitingHints();
    EXPECT_EQ(Texts(popups), (std::vector<std::string>{"T416"})) << "the question is no hint";
    EXPECT_EQ(Byte(2), 1) << "the open one was seen";
    EXPECT_EQ(Byte(128 + 8), 0);
    EXPECT_EQ(Byte(32 + 4), 0);
    EXPECT_EQ(Byte(32 + 5), 0);
    EXPECT_EQ(Byte(96 + 1), 0);
    SavedGame saved;
    ReadBack(&saved);
    EXPECT_EQ(saved.hintShown[128 + 8], 0) << "the player's file forgets them too";
    EXPECT_EQ(saved.hintShown[2], 1);

    EXPECT_FALSE(ShowHint(HintCategory::Brick, 4, 30, 40, true)) << "nothing over the results";
    EXPECT_EQ(Byte(32 + 4), 0);
    gameState.levelResultsStored = 0;
    EXPECT_TRUE(ShowHint(HintCategory::Brick, 4, 30, 40, true)) << "the next level shows it";
}

TEST_F(HintsTest, AFailedSaveKeepsTheFlagInMemoryAndThePlayersFileWhole) {
    ASSERT_TRUE(Succeeded(SaveCurrentGame()));
    SavedGame before;
    ReadBack(&before);
    String path;
    ASSERT_TRUE(GetSavedGamePath(&path, gameState.savedGameName));
    const std::string bytes = ReadBinaryFile(path.c_str());

    sys::SetSaveFolderReadOnly(true);
    EXPECT_TRUE(ShowHint(HintCategory::General, 0, -1, -1, true));
    sys::SetSaveFolderReadOnly(false);
    EXPECT_EQ(Byte(0), 1) << "the hint stays seen for this run";
    EXPECT_FALSE(ShowHint(HintCategory::General, 0, -1, -1, true));
    EXPECT_EQ(ReadBinaryFile(path.c_str()), bytes) << "the file is as the last good save left it";
    SavedGame after;
    ReadBack(&after);
    EXPECT_EQ(after.hintShown[0], 0);
}

TEST_F(HintsTest, ResetHintsClearsEveryFlagAndSaves) {
    ASSERT_TRUE(ShowHint(HintCategory::General, 0, -1, -1, true));
    currentSavedGame.hintShown[255] = 1;
    currentSavedGame.hintShown[kHintNoMoreHints] = 1;
    ResetHints();
    SavedGame saved;
    ReadBack(&saved);
    for (int i = 0; i < SavedGame::kHintFlagCount; ++i) {
        EXPECT_EQ(Byte(i), 0) << i;
        EXPECT_EQ(saved.hintShown[i], 0) << i;
    }
    EXPECT_TRUE(ShowHint(HintCategory::General, 0, -1, -1, true)) << "seen again";
}

// The pause menu with the pointer resting in the main window, which is active.
class PointedHelpTest : public HintsTest {
protected:
    void SetUp() override {
        HintsTest::SetUp();
        windows_.clientRect = {0, 0, 640, 480};
        windows_.activeWindow = 7;
        frontEnd.mainWindow = 7;
        frontEnd.pauseMenuShown = true;
        gameState.paused = 1;
    }
    void TearDown() override {
        gameState.paused = 0;
        pointerIdleTime = 0.0f;
        HintsTest::TearDown();
    }
    void RestAt(int32_t x, int32_t y) {
        frontEnd.stylusX = x;
        frontEnd.stylusY = y;
        pointerIdleTime = 0.6f;
    }
    sys::FakeWindowSystem windows_;
    sys::ScopedService<sys::WindowSystem> useWindows_{windows_};
};

TEST_F(PointedHelpTest, TheRestingPointerExplainsWhatItRestsOnAndAMoveClearsIt) {
    ASSERT_TRUE(StartGame());
    const GameObject* brick = nullptr;
    for (GameObject* o = objectList.First(); o != nullptr; o = o->next)
        if (o->type == static_cast<uint32_t>(ObjectType::Brick)) brick = o;
    ASSERT_NE(brick, nullptr);
    struct Case {
        int32_t x, y;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {100, 30, {"T444"}},     // the score line
        {90, 60, {"T290T297"}},  // the first XP bar: the brick run
        {20, 430, {"T459"}},     // the medal
        {static_cast<int32_t>(brick->x), screenHeight - static_cast<int32_t>(brick->y), {"T267"}},  // a plain brick
        {320, 200, {}},                                                                             // nothing there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        hintPopups.Clear();
        RestAt(c.x, c.y);
        ShowPointedHelp();
        EXPECT_EQ(Texts(hintPopups), c.texts);
        EXPECT_EQ(popups.GetCount(), 0);
    }
    EXPECT_EQ(Byte(32), 0) << "pointed help marks nothing as seen";

    // The saucer is explained only while it flies: between runs it is not on the field.
    ASSERT_NE(saucer, nullptr);
    saucer->x = 320.0f;
    saucer->y = static_cast<float>(screenHeight - 200);
    for (uint8_t active : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(active));
        saucer->active = active;
        hintPopups.Clear();
        RestAt(320, 200);
        ShowPointedHelp();
        EXPECT_EQ(hintPopups.GetCount(), active);
    }
    saucer->active = 0;

    RestAt(100, 30);
    ShowPointedHelp();
    ShowPointedHelp();
    EXPECT_EQ(hintPopups.GetCount(), 1) << "one explanation while it rests";
    pointerIdleTime = 0.1f;  // the pointer moved
    ShowPointedHelp();
    EXPECT_EQ(hintPopups.GetCount(), 0);

    // Outside the pause menu, or with another window in front, nothing is explained.
    RestAt(100, 30);
    frontEnd.pauseMenuShown = false;
    ShowPointedHelp();
    frontEnd.pauseMenuShown = true;
    windows_.activeWindow = 8;
    ShowPointedHelp();
    EXPECT_EQ(hintPopups.GetCount(), 0);
}

// The level intro: bricks pop up, then play starts by itself and a second later the two
// questions are asked; the answers are remembered as the player gave them.
class LevelIntroTest : public HintsTest {
protected:
    // Frames of 1/60 s of the intro, with the bricks and the paddle moving as in play.
    static void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            for (GameObject* o = objectList.First(); o != nullptr; o = o->next) o->Update(1.0f / 60.0f);
            UpdateLevelIntro(1.0f / 60.0f);
            RunFirstPlayHelp();
        }
    }
    // Frames until the flag is set, -1 when it is not within the limit.
    static int FramesUntil(const uint8_t& flag, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (flag) return i;
            Run(1);
        }
        return -1;
    }
    static int FramesUntilPlay(int limit) { return FramesUntil(playStarted, limit); }
};

TEST_F(LevelIntroTest, PlayStartsByItselfOnceTheBricksStandAndThePaddleHasAssembled) {
    for (const bool starField : {false, true}) {
        SCOPED_TRACE(starField ? "star field" : "no star field");
        gameState.starField = starField ? 1 : 0;
        ASSERT_TRUE(StartGame());
        ASSERT_EQ(playStarted, 0);
        ASSERT_EQ(introEnded, 0);
        frontEnd.calls.clear();
        const int intro = FramesUntil(introEnded, 20 * 60);
        ASSERT_GT(intro, 0) << "the bricks never stood";
        EXPECT_TRUE(AllBricksPoppedUp());
        EXPECT_EQ(std::count(frontEnd.calls.begin(), frontEnd.calls.end(), "PlaySound levelon.wav"), 1);
        // Assembling the paddle from stars takes 3.1 s (186 frames) before play starts.
        const int assembly = FramesUntilPlay(20 * 60);
        ASSERT_GE(assembly, 0) << "play never started without the action key";
        if (starField) {
            EXPECT_GE(assembly, 186);
            EXPECT_LE(assembly, 188);
        } else {
            EXPECT_LE(assembly, 1);
        }
        EXPECT_EQ(popups.GetCount(), 0) << "the questions wait a second";
        Run(61);
        EXPECT_EQ(Texts(popups), (std::vector<std::string>{"T416", "T417"}));
        EXPECT_EQ(popups.GetMessage(0)->id, kTourQuestionPopupId);
        EXPECT_EQ(popups.GetMessage(1)->id, kHintsQuestionPopupId);
        Run(120);
        EXPECT_EQ(popups.GetCount(), 2) << "asked once per level";
        popups.Clear();
    }
}

TEST_F(LevelIntroTest, TheGameFrameStartsPlayWithoutTheActionKey) {
    gameState.gameSpeedPercent = 100;
    ASSERT_TRUE(StartGame());
    int frames = 0;
    for (; frames < 20 * 60 && !playStarted; ++frames) {
        clock_.OnFramePresented();
        RunGameFrame();
    }
    ASSERT_EQ(playStarted, 1) << "the level still waits for the action key";
    EXPECT_GT(frames, 60) << "the bricks fly in first";
    for (int i = 0; i < 70; ++i) {
        clock_.OnFramePresented();
        RunGameFrame();
    }
    EXPECT_EQ(Texts(popups), (std::vector<std::string>{"T416", "T417"}));
}

TEST_F(LevelIntroTest, TheAnswersToTheQuestionsAreKept) {
    ASSERT_TRUE(StartGame());
    ASSERT_GT(FramesUntilPlay(20 * 60), 0);
    Run(61);
    ASSERT_EQ(popups.GetCount(), 2);
    popups.Clear();
    Answer(kTourQuestionPopupId, kPopupAnswerYes);
    Run(1);
    const std::vector<std::string> tour = Texts(popups);
    ASSERT_GE(tour.size(), 10u);
    EXPECT_EQ(tour.front(), "T403");
    EXPECT_EQ(tour[1], "T252  T253  T255");
    EXPECT_EQ(tour.back(), "T410T411T413");
    EXPECT_EQ(Byte(kHintNoTourQuestion), 0) << "a Yes asks again at the next level";
    popups.Clear();

    Answer(kHintsQuestionPopupId, kPopupAnswerNo);
    Run(1);
    EXPECT_EQ(Byte(kHintNoHintsQuestion), 1);
    EXPECT_EQ(Byte(kHintNoMoreHints), 1);
    EXPECT_EQ(popups.GetCount(), 0) << "no brick hints after a No";

    // The next level asks only the tour question again; a No to it is final.
    ASSERT_TRUE(StartGame());
    ASSERT_GT(FramesUntilPlay(20 * 60), 0);
    Run(61);
    EXPECT_EQ(Texts(popups), (std::vector<std::string>{"T416"}));
    popups.Clear();
    Answer(kTourQuestionPopupId, kPopupAnswerNo);
    Run(1);
    SavedGame saved;
    ReadBack(&saved);
    EXPECT_EQ(saved.hintShown[kHintNoTourQuestion], 1);
    EXPECT_EQ(saved.hintShown[kHintNoMoreHints], 1);
    ASSERT_TRUE(StartGame());
    ASSERT_GT(FramesUntilPlay(20 * 60), 0);
    Run(61);
    EXPECT_EQ(popups.GetCount(), 0) << "nothing is asked any more";
}

TEST_F(LevelIntroTest, AYesToTheHintsQuestionShowsTheBrickHintsOnce) {
    ASSERT_TRUE(StartGame());
    // A glass brick beside the plain ones: its hint comes, the plain ones' never.
    Brick* glass = nullptr;
    for (GameObject* o = objectList.First(); o != nullptr; o = o->next)
        if (o->type == static_cast<uint32_t>(ObjectType::Brick)) glass = static_cast<Brick*>(o);
    ASSERT_NE(glass, nullptr);
    glass->kind = static_cast<uint32_t>(BrickKind::Glass);
    Answer(kHintsQuestionPopupId, kPopupAnswerYes);
    RunFirstPlayHelp();
    EXPECT_EQ(Texts(popups), (std::vector<std::string>{"T270"}));
    EXPECT_EQ(Byte(kHintNoHintsQuestion), 1);
    EXPECT_EQ(Byte(kHintNoMoreHints), 0);
    popups.Clear();
    ShowBrickHints();
    EXPECT_EQ(popups.GetCount(), 0);
}

}  // namespace
