/*
 * Checks what happens when a level or a package has been won: the medal and time bonus of a
 * record, the rating text of a package, the storing of the live level into the progress and the
 * saved game, and the drawing of the trophies. The helpers fill the current package's records
 * directly, so each test decides how many records exist and, separately, how many levels count as
 * won. The storing tests start a real game, set known scores and tank levels, call
 * StoreLevelResults and then look at the progress, the file and the recorded front end calls. They
 * share global game state, so values are set again before each case that relies on them.
 */
#include "game/play/results.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/play/level_flow.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/power_item.h"
#include "tests/game/play_fixture.h"

namespace {

using play_test::PlayTest;

// Builds a record from the two values a medal depends on. The other fields keep what
// ClearLevelRecord gives them, so no counter or double points flag slips into a rating.
LevelRecord MakeRecord(uint32_t timeTenths, uint16_t points500) {
    LevelRecord record;
    ClearLevelRecord(&record);
    record.timeTenths = timeTenths;
    record.itemsCaught[static_cast<int>(PowerItemKind::Points500)] = points500;
    return record;
}

// Replaces the records with count cleared ones. Each is cleared explicitly, so no test depends on
// what SetCount leaves in new elements. levelIndex, the number of levels won, is passed separately
// because some tests need it to disagree with the number of records.
void SetRecords(PackageProgress* pp, int count, uint16_t levelIndex) {
    pp->records.Free();
    pp->records.SetCapacity(count, false);
    pp->records.SetCount(count);
    for (int i = 0; i < count; ++i) ClearLevelRecord(&pp->records[i]);
    pp->levelIndex = levelIndex;
}

// Two conditions decide the medal: a time below 1800 tenths and at least one 500 points item. Both
// give gold, either one alone silver, neither bronze.
TEST(Medals, UnderThreeMinutesAndTheBigPointsItem) {
    struct Case {
        uint32_t tenths;
        uint16_t points500;
        Medal medal;
    };
    // 1799 and 1800 lie on the two sides of the limit, which itself is already too slow. Three
    // items earn no more than one does.
    const Case cases[] = {
        {1799, 1, Medal::Gold},   {1799, 0, Medal::Silver}, {1800, 1, Medal::Silver},
        {1800, 0, Medal::Bronze}, {0, 3, Medal::Gold},      {100000, 0, Medal::Bronze},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetLevelMedal(MakeRecord(c.tenths, c.points500)), c.medal) << c.tenths << " " << c.points500;
    }
}

// The expected values are 5 points for each second left of 180, with the elapsed time cut to whole
// seconds. 1799 tenths count as 179 seconds and leave 1, so 5 points; 600 tenths leave 120, so 600
// points. From 1800 on the bonus stays at 0 and does not go negative.
TEST(Medals, TimeBonus) {
    const struct { uint32_t tenths, bonus; } cases[] = {{600, 600}, {1799, 5}, {1800, 0}, {5000, 0}, {0, 900}};
    for (const auto& c : cases) EXPECT_EQ(GetTimeBonus(c.tenths), c.bonus) << c.tenths;
}

class ResultsTest : public PlayTest {};

// Each row builds a package with the given medals, double points and events, and expects one text
// number. The first two rows differ only in the double points record, which alone moves the text
// from 372 to 380.
TEST_F(ResultsTest, PackageRatingTiers) {
    struct Case {
        const char* name;
        int gold, silver, bronze, doublePoints, events;
        int text;
    };
    const Case cases[] = {
        {"tier 1", 95, 0, 5, 1, 210, 372},
        {"tier 1 without double points falls to tier 3", 95, 0, 5, 0, 210, 380},
        {"tier 1 lowest", 90, 0, 10, 1, 0, 375},
        {"tier 2", 70, 0, 10, 1, 120, 377},
        {"tier 3", 30, 30, 0, 0, 50, 382},
        {"tier 4", 20, 20, 0, 0, 25, 386},
        {"tier 5", 0, 0, 20, 0, 20, 388},
        {"tier 6", 0, 0, 19, 0, 8, 392},
        {"nothing won", 0, 0, 0, 0, 0, 395},
    };
    PackageProgress& pp = Progress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int total = c.gold + c.silver + c.bronze;
        // Passing total twice makes every record count as won. In the last row it is 0, which
        // leaves the package without records.
        SetRecords(&pp, total, static_cast<uint16_t>(total));
        for (int i = 0; i < total; ++i) {
            // Gold records come first, then silver, then bronze. With 30 gold and 30 silver,
            // records 0 to 29 are fast with the item and 30 to 59 fast without it; bronze ones
            // take 2400 tenths and have no item.
            pp.records[i] = MakeRecord(i < c.gold + c.silver ? 600 : 2400, i < c.gold ? 1 : 0);
        }
        for (int i = 0; i < c.doublePoints; ++i) pp.records[i].doublePoints = 1;
        // Spread the events over counters and records.
        for (int e = 0; e < c.events; ++e) {
            // A row with events needs at least one medal, since total is the divisor here. The row
            // without medals has no events, so the loop body is not reached.
            LevelRecord& r = pp.records[e % total];
            // The cast is there because the addition is done in int while the counter holds 16
            // bits. Only the sum over all counters matters to the check below.
            r.events[e % kRecordEventCounters] = static_cast<uint16_t>(r.events[e % kRecordEventCounters] + 1);
        }
        // Starting at -1 makes a count that RatePackage fails to write show up, even where 0 is
        // expected.
        int gold = -1, silver = -1, bronze = -1, events = -1;
        EXPECT_EQ(std::string(RatePackage(pp, &gold, &silver, &bronze, &events)), "T" + std::to_string(c.text));
        EXPECT_EQ(gold, c.gold);
        EXPECT_EQ(silver, c.silver);
        EXPECT_EQ(bronze, c.bronze);
        EXPECT_EQ(events, c.events);
        RatePackage(pp, nullptr, nullptr, nullptr, nullptr);  // every out pointer is optional
    }
}

TEST_F(ResultsTest, RatingCountsOnlyWonLevelsThatHaveRecords) {
    PackageProgress& pp = Progress();
    SetRecords(&pp, 3, 40);  // a progress claiming more won levels than it holds records
    // Only this record has the item. The other two are cleared, so their time of 0 is fast but
    // without the item, which makes them silver: 1 gold and 2 silver from the 3 records, not 40
    // medals.
    pp.records[2] = MakeRecord(0, 1);
    int gold = 0, silver = 0;
    RatePackage(pp, &gold, &silver, nullptr, nullptr);
    EXPECT_EQ(gold, 1);
    EXPECT_EQ(silver, 2);
    pp.levelIndex = 1;  // the level being played has a record but is not won yet
    RatePackage(pp, &gold, &silver, nullptr, nullptr);
    EXPECT_EQ(gold + silver, 1);
}

// Starts a game whose live level has 700 points, a package score of 5000 and a time of 950 tenths.
// The tests below expect these numbers in the stored record.
class StoreResultsTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ASSERT_TRUE(StartGame());
        RemoveObjectsOfType(ObjectType::Brick, false);
        scoreDisplay->score = 5000;
        scoreDisplay->levelScore = 700;
        gameState.levelRecord.timeTenths = 950;
        // The end-of-level bonuses are the scoring tests' subject: here they add nothing, whatever
        // multiplier an earlier test left behind.
        gameState.scoreMultiplier = 0;
    }
    // The ball goes into the shared object list, from which RemoveObjectsOfType takes it again
    // between cases.
    static void AddBall(bool fromTanks) {
        Ball* ball = new Ball;
        ball->fromTanks = fromTanks ? 1 : 0;
        objectList.Insert(ball);
    }
};

TEST_F(StoreResultsTest, TheWonLevelGoesIntoTheProgressAndIsSaved) {
    PackageProgress& pp = Progress();
    // The progress holds whole tank levels, and the fraction is cut off, not rounded: 30.7 becomes
    // 30.
    leftTank->level = 30.7f;
    rightTank->level = 64.0f;
    gameState.ammo[0] = 9;
    // The two bytes differ so that their order shows: the low byte 0x02 must land in xpCounters[2]
    // and the high byte 0x01 in xpCounters[3].
    gameState.bricksSincePaddle = 0x0102;
    gameState.xpSkills[4] = 3;
    gameState.xpRank = 0;
    gameState.ballLost = 1;

    StoreLevelResults();
    EXPECT_EQ(pp.levelIndex, 1);
    EXPECT_EQ(pp.score, 5000u);
    EXPECT_EQ(pp.redTank, 30);
    EXPECT_EQ(pp.blueTank, 64);
    EXPECT_EQ(pp.ammo[0], 9);
    EXPECT_EQ(pp.xpCounters[2], 0x02);
    EXPECT_EQ(pp.xpCounters[3], 0x01);
    EXPECT_EQ(pp.xpSkills[4], 3);
    EXPECT_EQ(gameState.ballLost, 0u);
    // The record is copied first because its fields are packed, and the EXPECT macros bind
    // references, which must not be misaligned.
    const LevelRecord stored = pp.records[0];
    EXPECT_EQ(stored.points, 5000u);
    EXPECT_EQ(stored.levelPoints, 700u);
    EXPECT_EQ(stored.timeTenths, 950u);

    // Reading the file back shows that the result reached the disk and not just the progress in
    // memory.
    SavedGame saved;
    ReadBack(&saved);
    ASSERT_EQ(saved.entries.Count(), 1);
    EXPECT_EQ(saved.entries[0]->levelIndex, 1);
    const LevelRecord fromFile = saved.entries[0]->records[0];
    EXPECT_EQ(fromFile.levelPoints, 700u);
    EXPECT_TRUE(boxes_.shown.empty());
}

// Storing a level and finishing a package each submit once when the option is 1. The calls are
// cleared once per pass, so the second count includes the first: 2 with the option, 0 without.
TEST_F(StoreResultsTest, WonLevelsAndFinishedPackagesAreSubmittedOnlyWithTheOnlineOption) {
    for (const uint8_t option : {0, 1}) {
        SCOPED_TRACE(int{option});
        gameState.onlineStatsEnabled = option;
        frontEnd.calls.clear();
        StoreLevelResults();
        EXPECT_EQ(frontEnd.Count("SubmitOnlineStats"), option);
        FinishPackage();
        EXPECT_EQ(frontEnd.Count("SubmitOnlineStats"), 2 * option);
        // The next pass gets a newly started game instead of the state FinishPackage left.
        ASSERT_TRUE(StartGame());
    }
    // gameState outlives the test, so the option is switched off again for the tests that follow.
    gameState.onlineStatsEnabled = 0;
}

// Each stored level takes one off xpRank. Going from 2 to 1 keeps the skills; going from 1 to 0
// clears them.
TEST_F(StoreResultsTest, TheFinalRankRunsOutAtLevelEnd) {
    gameState.xpSkills[0] = 5;
    gameState.xpRank = 2;
    StoreLevelResults();
    EXPECT_EQ(gameState.xpRank, 1);
    EXPECT_EQ(gameState.xpSkills[0], 5);
    gameState.xpRank = 1;
    StoreLevelResults();
    EXPECT_EQ(gameState.xpRank, 0);
    EXPECT_EQ(gameState.xpSkills[0], 0);
}

// Each ball from the tanks adds 20 to both tanks, up to 100: two of them take 30 and 50 to 70 and
// 90, and the plain ball beside them adds nothing. Without any tank ball, plain balls together
// refill once, so three still add only 20. When both tanks are full, each tank ball is counted as
// an event instead.
TEST_F(StoreResultsTest, LeftoverBallsBecomeEnergy) {
    struct Case {
        const char* name;
        int materialised, plain;
        float left, right;
        float leftAfter, rightAfter;
        uint16_t fullTankEvents;
    };
    const Case cases[] = {
        {"one tank ball", 1, 0, 30, 50, 50, 70, 0},
        {"two tank balls", 2, 1, 30, 50, 70, 90, 0},
        {"refills stop at full", 1, 0, 95, 90, 100, 100, 0},
        {"full tanks give points instead", 2, 0, 100, 100, 100, 100, 2},
        {"balls not from the tanks refill once", 0, 3, 30, 50, 50, 70, 0},
        {"no balls", 0, 0, 30, 50, 30, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveObjectsOfType(ObjectType::Ball, false);
        gameState.levelRecord.events[kEventBallToEnergy] = 0;
        for (int i = 0; i < c.materialised; ++i) AddBall(true);
        for (int i = 0; i < c.plain; ++i) AddBall(false);
        leftTank->level = c.left;
        rightTank->level = c.right;
        StoreLevelResults();
        EXPECT_FLOAT_EQ(leftTank->level, c.leftAfter);
        EXPECT_FLOAT_EQ(rightTank->level, c.rightAfter);
        // Every call moves levelIndex on by one, so the record just stored lies one below it.
        const LevelRecord stored = Progress().records[Progress().levelIndex - 1];
        EXPECT_EQ(stored.events[kEventBallToEnergy], c.fullTankEvents);
    }
}

// The question depends on how the live level compares with the stored one. More points give text
// 430 even when the time is worse (700 against 600, 950 tenths against 900); equal points in less
// time give 431; anything else in the table gives 432. The record is replaced only on yes.
TEST_F(StoreResultsTest, AReplayedLevelAsksBeforeReplacingItsRecord) {
    struct Case {
        const char* name;
        uint32_t storedPoints, storedTime;
        sys::Answer answer;
        int text;
        bool replaced;
    };
    // The live level scored 700 points in 95 seconds.
    const Case cases[] = {
        {"more points, yes", 600, 900, sys::Answer::Yes, 430, true},
        {"more points, no", 600, 900, sys::Answer::No, 430, false},
        {"faster", 700, 1000, sys::Answer::Yes, 431, true},
        {"neither", 800, 900, sys::Answer::Yes, 432, true},
    };
    PackageProgress& pp = Progress();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetRecords(&pp, 1, 1);
        pp.records[0].levelPoints = c.storedPoints;
        pp.records[0].timeTenths = c.storedTime;
        // Choosing level 0 makes this a replay of the first level instead of a win that advances
        // the package.
        gameState.chosenLevel = 0;
        boxes_.shown.clear();
        boxes_.answers = {c.answer};
        StoreLevelResults();
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text, "T" + std::to_string(c.text));
        EXPECT_EQ(boxes_.shown[0].caption, "T433");
        EXPECT_EQ(boxes_.shown[0].owner, frontEnd.mainWindow);
        EXPECT_EQ(boxes_.shown[0].style & sys::mb::ButtonMask, sys::mb::YesNo);
        const LevelRecord after = pp.records[0];
        EXPECT_EQ(after.levelPoints, c.replaced ? 700u : c.storedPoints);
        EXPECT_EQ(pp.levelIndex, 1);  // a replay never moves the package on
        EXPECT_EQ(gameState.paused, 0);
    }
    // A replayed level without a stored record compares with a zeroed one, and gets one on yes.
    SetRecords(&pp, 0, 0);
    boxes_.shown.clear();
    boxes_.answers = {sys::Answer::Yes};
    StoreLevelResults();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    // Against a zeroed record, 700 points are more than 0, so the question is the one for more
    // points.
    EXPECT_EQ(boxes_.shown[0].text, "T430");
    ASSERT_EQ(pp.records.Count(), 1);
    const LevelRecord created = pp.records[0];
    EXPECT_EQ(created.levelPoints, 700u);
}

// Progress in memory advances even though the save fails, so the two differ until a save succeeds.
// The failure is remembered under the file name with its extension, which is what IsSaveFailing is
// asked for.
TEST_F(StoreResultsTest, AFailedSaveIsToldToThePlayerOnceUntilItSucceeds) {
    gameState.savedGameName = "no/such/name";
    StoreLevelResults();
    EXPECT_EQ(Progress().levelIndex, 1);  // the progress itself moved on
    EXPECT_EQ(frontEnd.told, (std::vector<std::string>{"Your progress could not be saved."}));
    // The same file failing again (every hint saves) is logged but not told again.
    StoreLevelResults();
    EXPECT_EQ(frontEnd.told.size(), 1u);
    EXPECT_TRUE(IsSaveFailing("no/such/name.savedgame"));
}

TEST_F(StoreResultsTest, NoCurrentPackageStoresNothingAndDoesNotCrash) {
    // The started game has a single entry, so index 3 names no package, and both calls below have
    // to cope without one.
    currentSavedGame.currentPackage = 3;
    StoreLevelResults();
    DrawPackageTrophies();
    EXPECT_EQ(Progress().levelIndex, 0);
}

// The trophy images of the fake loader: 20 by 10, each a colour of its own but for the top-left
// pixel, so a trophy fully seen covers 199 pixels of its colour.
class TrophyTest : public PlayTest {
protected:
    // Pixels of the back buffer in the colour of the trophy image, and the columns they cover.
    struct Coverage {
        int pixels = 0;
        // The start values lie outside any screen, so the first matching pixel sets both ends. If
        // nothing matches they stay at 100000 and -1.
        int left = 100000, right = -1;
        std::set<int> rows;
    };
    // Finds a trophy by its colour, read from pixel 1 because pixel 0 is the one that differs.
    // Trophies that overlap hide pixels of each other, so the total falls below 199 for each one
    // drawn.
    Coverage Covered(const char* trophy) {
        Image* image = nullptr;
        EXPECT_TRUE(GetImage(trophy, &image));
        const uint16_t colour = image->pixels[1];
        Coverage c;
        for (int y = 0; y < backBuffer.height; ++y) {
            for (int x = 0; x < backBuffer.width; ++x) {
                if (backBuffer.GetPixel(x, y) != colour) continue;
                ++c.pixels;
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.rows.insert(y);
            }
        }
        return c;
    }
};

// Covers both sides of the switch in layout: up to 90 trophies are drawn singly, while 91 of a
// kind become one row with a count.
TEST_F(TrophyTest, NinetyLevelsOneByOneNinetyOneAsCountedRows) {
    PackageProgress& pp = Progress();
    for (int levels : {90, 91}) {
        SCOPED_TRACE(levels);
        SetRecords(&pp, levels, static_cast<uint16_t>(levels));
        for (int i = 0; i < levels; ++i) pp.records[i] = MakeRecord(0, 1);  // all gold
        backBuffer.Clear();
        DrawPackageTrophies();
        const Coverage gold = Covered("gui\\trophy small gold.bmp");
        if (levels == 90) {
            EXPECT_EQ(gold.pixels, 90 * 199);  // side by side, none overlapping
            EXPECT_GE(gold.left, ScaleToScreenX(72));
            EXPECT_EQ(gold.rows.size(), 40u);  // rows of 25, 25, 25 and 15
        } else {
            // One row of what fits side by side, 21 pixels apart: 23 of them in 640 - 2 * 72.
            EXPECT_EQ(gold.pixels, 23 * 199);
            EXPECT_EQ(gold.rows.size(), 10u);
        }
    }
}

// Drawing must be bounded by the records as well as by levelIndex, or it would read past the
// fourth record.
TEST_F(TrophyTest, TrophiesStopAtTheRecordsHeld) {
    PackageProgress& pp = Progress();
    SetRecords(&pp, 4, 50);  // claims 50 won levels, holds 4 records
    pp.records[0] = MakeRecord(0, 1);
    backBuffer.Clear();
    DrawPackageTrophies();
    EXPECT_EQ(Covered("gui\\trophy small gold.bmp").pixels, 199);
    EXPECT_EQ(Covered("gui\\trophy small silver.bmp").pixels, 3 * 199);  // zeroed records: fast, no item
}

TEST_F(TrophyTest, ACountedRowShowsWhatFitsCentredWithTheCountBelow) {
    Image* trophy = nullptr;
    ASSERT_TRUE(GetImage("gui\\trophy small gold.bmp", &trophy));
    // The label height enters the returned height: 10 for the trophy and 12 for the font, plus 1
    // and 6 pixels, make 29 for every count.
    frontEnd.fontHeight = 12;
    struct Case {
        int count;
        // Both columns are inclusive. Five trophies start at 198, the last at 198 + 84 = 282, and
        // its 20 columns end at 301. A single one starts at 100 + (300 - 20) / 2 = 240 and ends at
        // 259.
        int left, right;  // covered columns
        int pixels;
    };
    // Row from 100 over 300 pixels holds 14 trophies 21 apart: 5 start at 100 + (300 - 104) / 2 =
    // 198; 107 show the 14 that fit, from 100 + (300 - 293) / 2 = 103.
    const Case cases[] = {
        {5, 198, 198 + 4 * 21 + 19, 5 * 199}, {1, 240, 259, 199}, {107, 103, 103 + 13 * 21 + 19, 14 * 199}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        backBuffer.Clear();
        // The recorded texts are emptied so that index 0 below is this case's label.
        frontEnd.drawnTexts.clear();
        frontEnd.drawnYsFromBottom.clear();
        EXPECT_EQ(DrawTrophyRow(trophy, 100, 50, 300, c.count, "label"), 10 + 1 + 12 + 6);
        const Coverage covered = Covered("gui\\trophy small gold.bmp");
        EXPECT_EQ(covered.left, c.left);
        EXPECT_EQ(covered.right, c.right);
        EXPECT_EQ(covered.pixels, c.pixels) << "no trophy hides another";
        ASSERT_EQ(frontEnd.drawnTexts.size(), 1u);
        EXPECT_EQ(frontEnd.drawnTexts[0], std::to_string(c.count) + " label") << "the whole count";
        // The front end records the label's height above the bottom, so it is turned into a
        // distance from the top before comparing. In a buffer 480 high, a label 408 above the
        // bottom has its top at row 60, just below the trophies.
        const int labelTop = backBuffer.height - 12 - frontEnd.drawnYsFromBottom[0];
        EXPECT_GE(labelTop, 50 + 10) << "the count line lies below the row";
    }
    DrawTrophyRow(nullptr, 100, 50, 300, 3, "label");  // a missing image draws only the label
}

}  // namespace
