#include "game/play/hints.h"

#include <iterator>

#include "engine/core/rect.h"
#include "engine/graphics/image.h"
#include "engine/system/window.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/current_saved_game.h"
#include "game/play/game_input.h"
#include "game/play/new_ball.h"
#include "game/world/brick.h"
#include "game/world/brick_looks.h"
#include "game/world/game_object.h"
#include "game/world/paddle.h"
#include "game/world/saucer.h"
#include "game/world/text_names.h"

float levelStartHintTimer = 0.0f;
uint8_t levelStartHintsShown = 0;

namespace {

struct CategoryRange {
    int offset;  // first hint byte
    int count;
};
constexpr CategoryRange kRanges[] = {{0, 32}, {32, 64}, {96, 32}, {128, 32}};

constexpr int kNotAHint = -1;   // nothing happens
constexpr int kNoText = 0;      // nothing is shown, but the hint counts as shown
constexpr int kBuiltText = -2;  // the paddle's text, built from three

constexpr int kGeneralTexts[] = {257,     258,     259,     260,     261, 262,        263, kNoText, kNoText, 256,
                                 kNoText, kNoText, kNoText, kNoText, 264, kBuiltText, 265, 266,     574,     576};
// By BrickKind; kinds that share a text share their flags too.
constexpr int kBrickTexts[] = {267, 268, 269, 270, 271, 271, 272, 273, 274, 274, 274, 274, 275, 275, 276, 277,
                               278, 279, 280, 281, 281, 281, 281, 282, 283, 284, 285, 285, 286, 286, 287};
constexpr int kPowerItemCount = 26;

// The hint flags of the first 16 events (the events of the level records).
constexpr int kRecordedEvents = 16;

int HintByte(HintCategory category, int index) { return kRanges[static_cast<int>(category)].offset + index; }

uint8_t* Flag(HintCategory category, int index) { return &currentSavedGame.hintShown[HintByte(category, index)]; }

bool InRange(HintCategory category, int index) {
    const int c = static_cast<int>(category);
    return c >= 0 && c < 4 && index >= 0 && index < kRanges[c].count;
}

// The language text of a hint, kNoText or kBuiltText, or kNotAHint.
int TextOf(HintCategory category, int index, bool once) {
    switch (category) {
        case HintCategory::General:
            return index < static_cast<int>(std::size(kGeneralTexts)) ? kGeneralTexts[index] : kNotAHint;
        case HintCategory::Brick:
            if (index >= static_cast<int>(std::size(kBrickTexts))) return kNotAHint;
            // A plain brick is explained when pointed at, but never announced.
            return index == static_cast<int>(BrickKind::Plain) && once ? kNoText : kBrickTexts[index];
        case HintCategory::Event: return index < kEventHintCount ? Text::EventHints + index : kNotAHint;
        case HintCategory::PowerItem: return index < kPowerItemCount ? Text::PowerItemHints + index : kNotAHint;
    }
    return kNotAHint;
}

int CountSetFlags(HintCategory category, int count) {
    int set = 0;
    for (int i = 0; i < count; ++i) set += *Flag(category, i) != 0 ? 1 : 0;
    return set;
}

// One-time hints wait in `popups` under the id of their hint byte from here, so that a level's end
// can take them back (WithdrawWaitingHints); every other popup there has a smaller id.
constexpr uint32_t kOnceHintPopupIds = 0x100;

void AddPopup(PopupQueue& queue, const char* text, int32_t x, int32_t y, uint32_t id = 0) {
    if (text == nullptr || text[0] == '\0') return;
    queue.Add(&backBuffer, text, x, y, 1, id, -1, -1);
}

// The results of a won or lost level are on the screen (or about to be): what the level showed
// is over.
bool LevelHasEnded() { return gameState.levelOutcome != 0 || gameState.levelResultsStored != 0; }

// The tour's popups on the top row point at the score, the bricks counter and the strip a tap
// pauses in (virtual y from the top).
constexpr int32_t kTourTopRowY = 29;

void AddPopupAtVirtual(int text, int32_t x, int32_t y) {
    AddPopup(popups, languageTable.GetText(text), VirtualToScreenX(x), VirtualToScreenY(y));
}

// The screen point of an object, y from the top.
int32_t ScreenY(const GameObject& object) { return screenHeight - static_cast<int32_t>(object.y); }

void SetFlagAndSave(HintCategory category, int index) {
    *Flag(category, index) = 1;
    SaveCurrentGame();
}

// The last brick in list order that must be cleared and holds an item (or holds none).
const Brick* LastBrickToClear(bool holdingItem) {
    const Brick* found = nullptr;
    for (GameObject* o = objectList.First(); o != nullptr; o = o->next) {
        if (o->type != static_cast<uint32_t>(ObjectType::Brick)) continue;
        const Brick* brick = static_cast<const Brick*>(o);
        if (!MustBeClearedToWin(static_cast<BrickKind>(brick->kind))) continue;
        if ((brick->dropItem >= 0) == holdingItem) found = brick;
    }
    return found;
}

void AddPopupAtBrick(int text, const Brick* brick) {
    if (brick == nullptr) {
        AddPopup(popups, languageTable.GetText(text), -1, -1);
    } else {
        AddPopup(popups, languageTable.GetText(text), static_cast<int32_t>(brick->x), ScreenY(*brick));
    }
}

void QueueTour() {
    AddPopup(popups, languageTable.GetText(Text::TourWelcome), -1, -1);
    const String paddleText = BuildHintText();
    if (paddle != nullptr) {
        AddPopup(popups, paddleText.c_str(), static_cast<int32_t>(paddle->x), ScreenY(*paddle));
    } else {
        AddPopup(popups, paddleText.c_str(), -1, -1);
    }
    AddPopupAtBrick(Text::TourBricksToBreak, LastBrickToClear(false));
    AddPopupAtBrick(Text::TourItemBricks, LastBrickToClear(true));
    AddPopupAtVirtual(Text::TourScore, 322, kTourTopRowY);
    AddPopupAtVirtual(Text::TourBricksLeft, 540, kTourTopRowY);
    AddPopupAtVirtual(Text::TourBallLost, 180, 360);
    AddPopupAtVirtual(Text::TourTanks, 23, 150);
    ShowBrickHints();
    AddPopupAtVirtual(Text::TourPause, 320, kTourTopRowY);
    AddPopup(popups, languageTable.GetText(Text::FirstBallPrompt), VirtualToScreenX(320),
             paddle != nullptr ? ScreenY(*paddle) : screenHeight / 2);
    String last = languageTable.GetText(Text::TourEnd);
    last.Append(languageTable.GetText(Text::TourAdvice));
    last.Append(languageTable.GetText(Text::TourGoodLuck));
    AddPopup(popups, last.c_str(), -1, -1);
}

// The hot areas of the pointed help, in the virtual screen; area 16 is the message strip, whose
// height follows the small font (see PointedHelpArea).
struct HotArea {
    int32_t left, top, right, bottom;
    int text;  // a language text, or kEventArea for the XP bars' event hints
};
constexpr int kEventArea = -1;
constexpr HotArea kHotAreas[] = {
    {70, 15, 174, 41, 444},         {243, 17, 396, 40, 445},        {450, 17, 580, 39, 446},
    {2, 57, 32, 264, 447},          {6, 269, 28, 290, 448},         {6, 297, 29, 320, 449},
    {50, 448, 587, 457, 450},       {607, 58, 635, 262, 451},       {611, 268, 634, 292, 452},
    {609, 299, 635, 322, 453},      {605, 373, 638, 455, 454},      {1, 461, 39, 480, 455},
    {209, 461, 422, 480, 456},      {465, 461, 591, 480, 457},      {604, 462, 646, 486, 458},
    {10, 410, 30, 440, 459},        {60, 0, 160, 0, 575},           {52, 54, 128, 70, kEventArea},
    {164, 54, 248, 70, kEventArea}, {280, 54, 362, 70, kEventArea}, {393, 54, 475, 70, kEventArea},
    {507, 54, 589, 70, kEventArea},
};
constexpr int kMessageStripArea = 16;
constexpr int kFirstEventArea = 17;

// An area in screen pixels. The message strip lies a small-font line above the screen's bottom
// edge wherever the layout puts the play area, so its height is measured on the screen itself.
Rect PointedHelpArea(int area) {
    const HotArea& a = kHotAreas[area];
    Rect rect;
    if (area == kMessageStripArea) {
        rect.Set(VirtualToScreenX(a.left), screenHeight - GetFontHeight(GameFont::Small) - 4, VirtualToScreenX(a.right),
                 screenHeight - 4);
    } else {
        rect.Set(VirtualToScreenX(a.left), VirtualToScreenY(a.top), VirtualToScreenX(a.right),
                 VirtualToScreenY(a.bottom));
    }
    return rect;
}

// The hint of an object under the pointer; false for objects without one.
bool PointedObjectHint(const GameObject& object, HintCategory* category, int* index) {
    switch (static_cast<ObjectType>(object.type)) {
        case ObjectType::Ball: *category = HintCategory::General, *index = GeneralHint::Ball; return true;
        case ObjectType::Brick: *category = HintCategory::Brick, *index = static_cast<int>(object.kind); return true;
        case ObjectType::Paddle: *category = HintCategory::General, *index = GeneralHint::Paddle; return true;
        case ObjectType::Saucer:
            // Between runs the saucer is invisible where it last flew: nothing is there to explain.
            if (!static_cast<const Saucer&>(object).active) return false;
            *category = HintCategory::General, *index = GeneralHint::Saucer;
            return true;
        case ObjectType::PowerItem:
            *category = HintCategory::PowerItem, *index = static_cast<int>(object.kind);
            return true;
        default: return false;
    }
}

}  // namespace

bool IsHintShown(HintCategory category, int index) { return InRange(category, index) && *Flag(category, index) != 0; }

bool ShowHint(HintCategory category, int index, int32_t x, int32_t y, bool once) {
    if (once && !gameState.hintsEnabled) return false;
    if (!InRange(category, index)) return false;
    const int text = TextOf(category, index, once);
    if (text == kNotAHint) return false;
    if (once && (*Flag(category, index) != 0 || IsHintShown(HintCategory::General, kHintNoMoreHints))) return false;
    // What happens while the results are shown (their bonuses, the cleared field) belongs to no
    // level any more; the hint stays unseen for the next time.
    if (once && LevelHasEnded()) return false;

    PopupQueue& queue = once ? popups : hintPopups;
    const uint32_t id = once ? kOnceHintPopupIds + static_cast<uint32_t>(HintByte(category, index)) : 0;
    if (once && category == HintCategory::Event && CountSetFlags(HintCategory::Event, kRecordedEvents) == 0) {
        AddPopup(queue, languageTable.GetText(Text::EventIntro), x, y, id);
    }
    if (once && category == HintCategory::PowerItem) {
        // The first item a player meets brings the general word on items, the second the warning
        // about the bad ones.
        const int seen = CountSetFlags(HintCategory::PowerItem, kRanges[static_cast<int>(category)].count);
        if (seen == 0) ShowHint(HintCategory::General, GeneralHint::FirstPowerItem, x, y, once);
        if (seen == 1) ShowHint(HintCategory::General, GeneralHint::BadPowerItems, x, y, once);
    }

    String shown;
    if (text == kBuiltText) {
        shown = BuildHintText();
    } else if (text != kNoText && category == HintCategory::Event) {
        if (once) shown = languageTable.GetText(Text::EventHeading);
        shown.Append(languageTable.GetText(text));
        shown.Append(languageTable.GetText(Text::EventFooter));
    } else if (text != kNoText) {
        shown = languageTable.GetText(text);
    }
    if (category == HintCategory::Brick && text != kNoText) {
        // The kinds that share a text are one hint: seeing it for one of them is seeing it for all,
        // also when it was only pointed at.
        int sharing = 0;
        for (int kind : kBrickTexts) sharing += kind == text ? 1 : 0;
        for (int kind = 0; sharing > 1 && kind < static_cast<int>(std::size(kBrickTexts)); ++kind) {
            if (kBrickTexts[kind] == text) *Flag(category, kind) = 1;
        }
    }
    AddPopup(queue, shown.c_str(), x, y, id);

    if (once) SetFlagAndSave(category, index);
    return true;
}

void ShowHintAtObject(HintCategory category, int index, const GameObject& object, bool once) {
    ShowHint(category, index, static_cast<int32_t>(object.x), ScreenY(object), once);
}

String BuildHintText() {
    String text = languageTable.GetText(Text::PaddleHint);
    text.Append("  ");
    text.Append(languageTable.GetText(Text::LaunchHint));
    text.Append("  ");
    text.Append(languageTable.GetText(Text::PauseHint));
    return text;
}

void ShowBrickHints() {
    for (GameObject* o = objectList.First(); o != nullptr; o = o->next) {
        if (o->type != static_cast<uint32_t>(ObjectType::Brick)) continue;
        ShowHintAtObject(HintCategory::Brick, static_cast<int>(o->kind), *o, true);
    }
}

void WithdrawWaitingHints() {
    bool changed = false;
    for (int32_t i = popups.GetCount() - 1; i >= 0; --i) {
        const PopupMessage* message = popups.GetMessage(i);
        if (message->id < kOnceHintPopupIds || message->id >= kOnceHintPopupIds + SavedGame::kHintFlagCount) continue;
        // The one open on the screen has been read, or is being read: it counts as seen.
        const bool seen = i == 0 && message->openTime >= popups.openDuration;
        const uint32_t byte = message->id - kOnceHintPopupIds;
        popups.Remove(i);
        if (seen) continue;
        currentSavedGame.hintShown[byte] = 0;
        // The kinds that share a brick's text were marked with it.
        const int kind = static_cast<int>(byte) - kRanges[static_cast<int>(HintCategory::Brick)].offset;
        if (kind >= 0 && kind < static_cast<int>(std::size(kBrickTexts))) {
            for (int other = 0; other < static_cast<int>(std::size(kBrickTexts)); ++other)
                if (kBrickTexts[other] == kBrickTexts[kind]) *Flag(HintCategory::Brick, other) = 0;
        }
        changed = true;
    }
    if (changed && !gameState.savedGameName.IsEmpty()) SaveCurrentGame();
}

void ResetHints() {
    for (uint8_t& flag : currentSavedGame.hintShown) flag = 0;
    if (!gameState.savedGameName.IsEmpty()) SaveCurrentGame();
}

void UpdateLevelIntro(float dt) {
    if (!introEnded) {
        introEnded = AllBricksPoppedUp() ? 1 : 0;
        if (introEnded) {
            // With the star field on, the paddle builds itself from stars before play starts.
            if (gameState.starField && paddle != nullptr) {
                paddle->startDelay = 3.1f;
                paddle->AssembleFromParticles(3.2f);
            }
            PlaySound("levelon.wav", 0, 0, false, 100);
        }
    }
    if (!playStarted) {
        // Play starts by itself once the paddle stands; the action button starts it at once.
        if (introEnded && (paddle == nullptr || paddle->startDelay <= 0.0f)) playStarted = 1;
        return;
    }
    levelStartHintTimer += dt;
    if (levelStartHintTimer <= 1.0f || levelStartHintsShown) return;
    levelStartHintsShown = 1;
    if (!IsHintShown(HintCategory::General, kHintNoTourQuestion)) {
        popups.AddYesNo(&backBuffer, languageTable.GetText(Text::TourQuestion), kTourQuestionPopupId, -1, -1);
    }
    if (!IsHintShown(HintCategory::General, kHintNoHintsQuestion)) {
        popups.AddYesNo(&backBuffer, languageTable.GetText(Text::HintsQuestion), kHintsQuestionPopupId, -1, -1);
    } else {
        ShowBrickHints();
    }
}

void RunFirstPlayHelp() {
    const uint32_t tour = popups.PopResult(kTourQuestionPopupId);
    if (tour == kPopupAnswerYes) {
        // A Yes asks again at the next level; only a No is remembered. A level that has ended
        // meanwhile has nothing left to show around.
        if (!LevelHasEnded()) QueueTour();
    } else if (tour == kPopupAnswerNo) {
        SetFlagAndSave(HintCategory::General, kHintNoTourQuestion);
    }
    const uint32_t hints = popups.PopResult(kHintsQuestionPopupId);
    if (hints == 0) return;
    *Flag(HintCategory::General, kHintNoHintsQuestion) = 1;
    if (hints == kPopupAnswerNo) *Flag(HintCategory::General, kHintNoMoreHints) = 1;
    SaveCurrentGame();
    ShowBrickHints();
}

void ShowPointedHelp() {
    if (!gameState.paused || !IsPauseMenuShown() || !IsCursorInWindow()) return;
    if (sys::Windows().GetActiveWindow() != MainWindow()) return;
    if (pointerIdleTime < 0.5f) {
        // The pointer moved: the hints of where it rested go at once.
        if (hintPopups.GetCount() > 0) hintPopups.Clear();
        return;
    }
    if (pointerIdleTime <= 0.5f || hintPopups.GetCount() > 0) return;

    const Point stylus{StylusX(), StylusY()};
    for (int area = 0; area < static_cast<int>(std::size(kHotAreas)); ++area) {
        const Rect rect = PointedHelpArea(area);
        if (!rect.Contains(stylus)) continue;
        const int32_t cx = (rect.left + rect.right) / 2;
        const int32_t cy = (rect.top + rect.bottom) / 2;
        if (area >= kFirstEventArea) {
            ShowHint(HintCategory::Event, area - kFirstEventArea, cx, cy, false);
        } else {
            AddPopup(hintPopups, languageTable.GetText(kHotAreas[area].text), cx, cy);
        }
    }
    // Of the objects under the pointer, the one drawn last (the topmost) is explained.
    const GameObject* pointed = nullptr;
    HintCategory category = HintCategory::General;
    int index = 0;
    for (GameObject* o = objectList.First(); o != nullptr; o = o->next) {
        HintCategory c;
        int i;
        if (!IsObjectAtStylus(o) || !PointedObjectHint(*o, &c, &i)) continue;
        pointed = o, category = c, index = i;
    }
    if (pointed != nullptr) ShowHintAtObject(category, index, *pointed, false);
}
