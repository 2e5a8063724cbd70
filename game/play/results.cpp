/*
 * Settles a finished level and shows how the whole package has gone. StoreLevelResults pays the
 * bonuses, copies the score into the level's record, turns leftover balls into energy, and then
 * files the record in the package progress or, for a replay, asks first; the game is saved after
 * that. RatePackage and DrawPackageTrophies read those records back. Bonus, rating and trophies
 * all judge a level through GetLevelMedal, so they agree on its medal.
 */
#include "game/play/results.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/text_format.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/system/message_box.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/current_saved_game.h"
#include "game/play/game_input.h"
#include "game/play/level_flow.h"
#include "game/play/program.h"
#include "game/play/scoring.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/power_item.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"
#include "game/world/text_names.h"

namespace {

// StoreLevelResults compares with a literal 180 before it awards the time bonus, so the two values
// have to change together.
constexpr uint32_t kGoldSeconds = 180;  // a level won faster than this is worth gold or silver

// The tiers of the package rating, best first: the conditions on the medal counts and the
// double-points levels, then the event totals that pick one of the tier's four titles.
struct RatingTier {
    int minTotal;
    int minGold;
    int minGoldAndSilver;
    int minDoublePoints;
    int eventSteps[3];
    int firstText;
};

// The last row asks for nothing, so the search always ends in a tier. With 30 gold, 35 silver and
// 70 events, the first two rows fail on the total of 65, the third fits, and 70 reaches its second
// step of 65: RatingTitles + 9.
constexpr RatingTier kRatingTiers[] = {
    {100, 90, 0, 1, {200, 180, 160}, Text::RatingTitles}, {80, 70, 0, 1, {140, 120, 100}, Text::RatingTitles + 4},
    {60, 0, 60, 0, {80, 65, 50}, Text::RatingTitles + 8}, {40, 0, 40, 0, {40, 30, 25}, Text::RatingTitles + 12},
    {20, 0, 0, 0, {20, 16, 12}, Text::RatingTitles + 16}, {0, 0, 0, 0, {8, 5, 2}, Text::RatingTitles + 20},
};

Image* GetTrophy(Medal medal) {
    Image* image = nullptr;
    if (!GetImage(GetSmallTrophyName(medal), &image)) return nullptr;
    return image;
}

void DrawCentredAt(const char* text, int32_t x, int32_t yFromBottom) {
    DrawTextFromBottom(GameFont::Text, text, x, yFromBottom, kTextCentre);
}

// Leftover balls become energy: one ball's cost per ball made from the tanks, or points when both
// tanks are already full.
void ConvertBallsToEnergy() {
    int balls = 0, materialised = 0;
    const float cost = static_cast<float>(gameState.ballCost);
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        if (o->type != static_cast<uint32_t>(ObjectType::Ball)) continue;
        ++balls;
        if (!static_cast<Ball*>(o)->fromTanks) continue;
        ++materialised;
        // Tested afresh for each ball, since the one before may have filled the tanks: the first
        // can top them up and the second earn points.
        const bool full = leftTank != nullptr && rightTank != nullptr && leftTank->level >= Tank::kFull &&
                          rightTank->level >= Tank::kFull;
        if (full) {
            AwardPoints(languageTable.GetText(Text::SpareBallBonus), 500, 0.7f, "", true, 1);
            gameState.levelRecord.events[kEventBallToEnergy] =
                static_cast<uint16_t>(gameState.levelRecord.events[kEventBallToEnergy] + 1);
        } else {
            if (leftTank != nullptr) leftTank->AddLevel(cost);
            if (rightTank != nullptr) rightTank->AddLevel(cost);
            PlaySound("liquidflow.wav", 0, 0, false, 100);
        }
    }
    // When no leftover ball came from the tanks, one ball's cost is still added, once, however
    // many balls there are.
    if (balls > 0 && materialised == 0) {
        if (leftTank != nullptr) leftTank->AddLevel(cost);
        if (rightTank != nullptr) rightTank->AddLevel(cost);
        PlaySound("liquidflow.wav", 0, 0, false, 100);
    }
}

// The replay of a chosen level replaces its stored record only when the player agrees.
void OfferReplayRecord(PackageProgress* progress) {
    const int32_t index = gameState.chosenLevel;
    LevelRecord stored{};
    ClearLevelRecord(&stored);
    if (const LevelRecord* record = progress->records.At(index)) stored = *record;
    const LevelRecord& live = gameState.levelRecord;

    // The comparison picks the wording of the question and nothing else: more points are named
    // before a faster time, and a Yes stores even a weaker result.
    int text = Text::NotBetterThanRecord;
    if (live.levelPoints > stored.levelPoints) text = Text::BetterPointsThanRecord;
    else if (live.timeTenths < stored.timeTenths) text = Text::FasterThanRecord;

    ShowGameCursor(true);
    gameState.paused = 1;
    const sys::Answer answer = sys::ShowMessageBox(MainWindow(), languageTable.GetText(text),
                                                   languageTable.GetText(Text::LevelRecordCaption), msgStyleYesNo);
    if (answer == sys::Answer::Yes) {
        if (EnsureLevelRecord(progress, index)) progress->records[index] = live;
        else Log("Out of memory for the result of level %d\n", index);
    }
    gameState.paused = 0;
}

void StoreIntoProgress(PackageProgress* progress) {
    const int32_t index = progress->levelIndex;
    // Without room for the record nothing is changed, so the package stays on this level.
    if (!EnsureLevelRecord(progress, index)) {
        Log("Out of memory for the result of level %d\n", index);
        return;
    }
    progress->records[index] = gameState.levelRecord;
    // The record goes in at the old index before the index steps on, so after level 4 is stored
    // levelIndex is 5 and records 0 to 4 are the played ones. RatePackage counts on this.
    progress->levelIndex = static_cast<uint16_t>(index + 1);
    if (scoreDisplay != nullptr) progress->score = scoreDisplay->score;
    // The saved level is a whole number with the fraction cut off, so 7.8 is stored as 7; the
    // clamp keeps the conversion in range.
    if (leftTank != nullptr) progress->redTank = static_cast<uint8_t>(std::clamp(leftTank->level, 0.0f, Tank::kFull));
    if (rightTank != nullptr)
        progress->blueTank = static_cast<uint8_t>(std::clamp(rightTank->level, 0.0f, Tank::kFull));
    StoreCarriedXp(progress);
    std::copy(std::begin(gameState.ammo), std::end(gameState.ammo), progress->ammo);
}

}  // namespace

Medal GetLevelMedal(const LevelRecord& record) {
    // Tenths are cut to whole seconds: 1799 gives 179 and still counts as fast, 1800 gives 180 and
    // does not. One caught Points500 item lifts the medal by one step, from silver to gold or from
    // bronze to silver.
    const uint32_t seconds = record.timeTenths / 10;
    const bool bigPoints = record.itemsCaught[static_cast<int>(PowerItemKind::Points500)] > 0;
    if (seconds < kGoldSeconds) return bigPoints ? Medal::Gold : Medal::Silver;
    return bigPoints ? Medal::Silver : Medal::Bronze;
}

const char* GetSmallTrophyName(Medal medal) {
    switch (medal) {
        case Medal::Gold: return "gui\\trophy small gold.bmp";
        case Medal::Silver: return "gui\\trophy small silver.bmp";
        default: return "gui\\trophy small bronze.bmp";
    }
}

uint32_t GetTimeBonus(uint32_t timeTenths) {
    const uint32_t seconds = timeTenths / 10;
    // The subtraction is unsigned, so the test also keeps it from wrapping at longer times. 1205
    // tenths are 120 seconds and give (180 - 120) * 5 = 300.
    return seconds < kGoldSeconds ? (kGoldSeconds - seconds) * 5 : 0;
}

const char* RatePackage(const PackageProgress& progress, int* gold, int* silver, int* bronze, int* events) {
    // The record list can be longer or shorter than the number of levels passed, so the smaller of
    // the two bounds the loop.
    const int count = std::min<int>(progress.levelIndex, progress.records.Count());
    int g = 0, s = 0, b = 0, e = 0, doublePoints = 0;
    for (int i = 0; i < count; ++i) {
        const LevelRecord& record = progress.records[i];
        switch (GetLevelMedal(record)) {
            case Medal::Gold: ++g; break;
            case Medal::Silver: ++s; break;
            default: ++b; break;
        }
        for (int k = 0; k < kRecordEventCounters; ++k) e += record.events[k];
        if (record.doublePoints) ++doublePoints;
    }
    const int total = g + s + b;
    int text = Text::Newcomer;
    for (const RatingTier& tier : kRatingTiers) {
        if (total < tier.minTotal || g < tier.minGold || g + s < tier.minGoldAndSilver ||
            doublePoints < tier.minDoublePoints) {
            continue;
        }
        text = tier.firstText + 3;
        for (int step = 0; step < 3; ++step) {
            // The steps run from high to low, so the first one reached is the best title; reaching
            // none leaves the tier's fourth.
            if (e >= tier.eventSteps[step]) {
                text = tier.firstText + step;
                break;
            }
        }
        break;
    }
    if (gold) *gold = g;
    if (silver) *silver = s;
    if (bronze) *bronze = b;
    if (events) *events = e;
    return languageTable.GetText(text);
}

bool SaveProgressOrWarn() {
    // The save tells the player of a failure itself, once until the file can be written again.
    return Succeeded(SaveCurrentGame());
}

void StoreLevelResults() {
    // The rank runs down by one per finished level, and at 0 the skills are lost. This comes
    // before StoreCarriedXp, so the next level starts with the lowered values.
    if (gameState.xpRank > 0) {
        gameState.xpRank -= 1;
        if (gameState.xpRank == 0) std::fill(std::begin(gameState.xpSkills), std::end(gameState.xpSkills), 0);
    }
    const uint32_t seconds = gameState.levelRecord.timeTenths / 10;
    if (seconds < 180)
        AwardPoints(languageTable.GetText(Text::TimeBonus),
                    static_cast<int32_t>(GetTimeBonus(gameState.levelRecord.timeTenths)), 1.5f, "", true, 1);
    const int32_t balls = CountBalls();
    // Without a lost ball, each ball in play earns a point per second: 2 balls after 150 seconds
    // give 300.
    if (gameState.ballLost == 0 && balls > 0)
        AwardPoints(languageTable.GetText(Text::NoBallLost), balls * static_cast<int32_t>(seconds), 1.5f, "", true, 1);
    const Medal medal = GetLevelMedal(gameState.levelRecord);
    if (medal == Medal::Gold) AwardPoints(languageTable.GetText(Text::GoldMedalBonus), 300, 1.5f, "", true, 1);
    if (medal == Medal::Silver) AwardPoints(languageTable.GetText(Text::SilverMedalBonus), 200, 1.5f, "", true, 1);
    gameState.ballLost = 0;
    if (scoreDisplay != nullptr) {
        gameState.levelRecord.points = scoreDisplay->score;
        gameState.levelRecord.levelPoints = scoreDisplay->levelScore;
    }
    // Runs before the progress is written, because it changes the tank levels and the record's
    // event count, and both are stored there.
    ConvertBallsToEnergy();

    PackageProgress* progress = GetCurrentPackageProgress();
    if (progress == nullptr) {
        Log("No current level package for the level's results\n");
        return;
    }
    if (gameState.chosenLevel != -1) OfferReplayRecord(progress);
    else StoreIntoProgress(progress);
    // The result is not used: the online statistics are sent even when saving failed.
    SaveProgressOrWarn();
    if (gameState.onlineStatsEnabled) TheFrontEnd().SubmitOnlineStats();
}

// Returns the height used, not a position; the caller adds it to its y. A trophy 30 high and a
// line of 16 give 31 + 16 + 8 = 55.
int32_t DrawTrophyRow(Image* trophy, int32_t left, int32_t top, int32_t width, int32_t count, const char* label) {
    // A long player's hundred medals overlapped into one bar over the count: the trophies stand
    // side by side, as many as the row holds, and the count on its own line below says the rest.
    int32_t labelTop = top;
    if (trophy != nullptr && trophy->width > 0 && count > 0) {
        const int32_t step = trophy->width + 1;
        // The last trophy needs no gap after it, hence width + 1: trophies 19 wide step by 20, and
        // a row of 99 holds 100 / 20 = 5 of them.
        const int32_t shown = std::min(count, std::max(0, (width + 1) / step));
        int32_t x = left + (width - (shown * step - 1)) / 2;
        for (int32_t i = 0; i < shown; ++i, x += step) backBuffer.BlitKeyed(*trophy, x, top, 0);
        labelTop = top + trophy->height + 1;
    }
    char text[64];
    FormatText(text, "%d %s", count, label);
    const int32_t lineHeight = GetFontHeight(GameFont::Text);
    // labelTop counts from the top of the screen while DrawCentredAt wants the distance from the
    // bottom, so the value is turned over here.
    DrawCentredAt(text, VirtualToScreenX(320), screenHeight - lineHeight - labelTop);
    // Half a line apart, the three kinds read as three groups.
    return labelTop + lineHeight + lineHeight / 2 - top;
}

void DrawPackageTrophies() {
    const PackageProgress* progress = GetCurrentPackageProgress();
    if (progress == nullptr) return;
    const int32_t margin = ScaleToScreenX(72);
    const int32_t top = VirtualToScreenY(280);

    int gold = 0, silver = 0, bronze = 0;
    const char* title = RatePackage(*progress, &gold, &silver, &bronze, nullptr);
    char text[256];
    FormatText(text, languageTable.GetText(Text::PackageRating), title);
    DrawCentredAt(text, screenWidth / 2, screenHeight / 2);
    DrawCentredAt(languageTable.GetText(Text::RatingAdvice), VirtualToScreenX(320), VirtualToScreenY(205));

    const int32_t rowWidth = screenWidth - 2 * margin;
    // Past 90 levels each medal kind gets one row with its count, and the summary line at the end
    // is skipped.
    if (progress->levelIndex > 90) {
        const int counts[3] = {gold, silver, bronze};
        int32_t y = top;
        for (int m = 0; m < 3; ++m) {
            // Relies on the Medal values running 1 gold, 2 silver, 3 bronze, in step with counts
            // and the MedalNames texts.
            Image* trophy = GetTrophy(static_cast<Medal>(m + 1));
            y += DrawTrophyRow(trophy, margin, y, rowWidth, counts[m], languageTable.GetText(Text::MedalNames + m));
        }
        return;
    }

    // One trophy per won level, in rows centred on the screen.
    Image* trophies[3] = {GetTrophy(Medal::Gold), GetTrophy(Medal::Silver), GetTrophy(Medal::Bronze)};
    const Image* sample = trophies[0] != nullptr ? trophies[0] : trophies[1] != nullptr ? trophies[1] : trophies[2];
    const int count = std::min<int>(progress->levelIndex, progress->records.Count());
    if (sample != nullptr && sample->width > 0) {
        const int32_t step = sample->width;
        // Centres what is left, capped at one full row. On an 800 wide screen with a row width of
        // 620 and a step of 40, 5 trophies start at 300 and 20 start at 90.
        auto rowStart = [&](int remaining) { return (screenWidth - std::min(remaining * step, rowWidth)) / 2; };
        int32_t x = rowStart(count);
        int32_t y = top;
        for (int i = 0; i < count; ++i) {
            // A medal whose image failed to load leaves its place empty, since x moves on
            // regardless.
            Image* trophy = trophies[static_cast<int>(GetLevelMedal(progress->records[i])) - 1];
            if (trophy != nullptr) backBuffer.BlitKeyed(*trophy, x, y, 0);
            x += step;
            if (x >= screenWidth - margin) {
                y += sample->height;
                x = rowStart(count - i);
            }
        }
    }
    FormatText(text, languageTable.GetText(Text::MedalCounts), gold, silver, bronze);
    DrawCentredAt(text, VirtualToScreenX(320), VirtualToScreenY(35));
}
