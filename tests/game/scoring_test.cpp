/*
 * Runs the scoring, message and experience-bar code against a fake world and a front end that
 * records sounds and drawn texts, then checks the globals that code changes. The score, message
 * queue, banner text, particle pool, back buffer and skill counters are all global, so the fixture
 * sets them up before each test and puts back those that would leak. Awards feed the message
 * queue, UpdateFloatingMessages takes messages off it and turns their letters into particles, and
 * DrawXpPanel paints the skills straight to the back buffer. Table-driven tests reset the state
 * they measure at the start of each case, because one case would otherwise add to the next.
 */
#include "game/play/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/language_table.h"
#include "game/base/saved_game.h"
#include "game/effects/particle_pools.h"
#include "game/play/banner.h"
#include "game/play/game_setup.h"
#include "game/play/results.h"
#include "game/world/ball_draw_queue.h"
#include "game/world/score_display.h"
#include "game/world/text_names.h"
#include "tests/game/recording_front_end.h"
#include "tests/game/world_fixture.h"
#include "tests/support/block_font.h"

namespace {

// A world with a score line, every language text n reading "T<n>", the messages option on, the
// block font as the small font and a message line 64 by 4.
class ScoringTest : public world_test::WorldFixture, public gameplay_test::WithRecordingFrontEnd {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The language table outlives a single test, so its strings are set aside before Free and
        // put back in TearDown.
        savedTexts_ = languageTable.strings;
        languageTable.strings.Free();
        // Strings are added in index order, so a test that sees "T344" knows that text number 344
        // was asked for.
        for (int n = 0; n < Text::kCount; ++n) languageTable.strings.Add(String(("T" + std::to_string(n)).c_str()));
        scoreDisplay = new ScoreDisplay;
        objectList.Insert(scoreDisplay);
        gameState.messagesEnabled = 1;
        gameState.scoreMultiplier = 1;
        gameState.xpRank = 0;
        std::fill(std::begin(gameState.xpSkills), std::end(gameState.xpSkills), 0);
        std::fill(std::begin(gameState.ammo), std::end(gameState.ammo), 0);
        gameState.bricksSinceWall = 0;
        gameState.bricksSincePaddle = 0;
        bannerText[0] = '\0';
        bannerTimer = 0.0f;
        ResetFloatingMessages();
        SetEffectLimits(true);
        playfieldBottom = 448;
        ResetParticlePools(false);
        test_font::PaintBlockFont(font_);
        frontEnd.smallFont = &font_;
        // A fatal failure here makes the test framework skip the test body, while TearDown still
        // runs.
        ASSERT_TRUE(messageLineImage.Create(64, 4));
    }
    // Clears the globals before the base fixture takes its world down, so no queued message,
    // particle or skill reaches the next test.
    void TearDown() override {
        ResetFloatingMessages();
        bonusParticles.Clear();
        messageLineImage.Free();
        gameState.messagesEnabled = 0;
        gameState.xpRank = 0;
        std::fill(std::begin(gameState.xpSkills), std::end(gameState.xpSkills), 0);
        bannerText[0] = '\0';
        bannerTimer = 0.0f;
        languageTable.strings = savedTexts_;
        WorldFixture::TearDown();
    }

    // Flattens the queue into one string, in order, so text, value and sequence are compared at
    // once. A 100-point award at multiplier 2 reads "Bonus=200;x 2=0;".
    static std::string Texts() {
        std::string all;
        for (const FloatingMessage& m : floatingMessages)
            all += std::string(m.text.c_str()) + "=" + std::to_string(m.value) + ";";
        return all;
    }

    BitmapFont font_;
    Array<String> savedTexts_;
};

// The expected score is points times multiplier times factor: 100 * 2 * 2 gives 400, and the
// second line then shows the combined "x 4". With zero points there is no multiplier line and no
// number in the banner. With messages off the score still rises, but neither queue nor banner
// changes.
TEST_F(ScoringTest, AwardsAddTheMultipliedScoreAndQueueTheirLinesOnlyWithMessagesOn) {
    struct Case {
        uint32_t messages;
        int32_t multiplier, points, factor;
        uint32_t score;
        const char* queued;
        const char* banner;
    } cases[] = {
        {1, 1, 100, 1, 100, "Bonus=100;", "Bonus 100"},
        {1, 2, 100, 1, 200, "Bonus=200;x 2=0;", "Bonus 200"},
        {1, 2, 100, 2, 400, "Bonus=400;x 4=0;", "Bonus 400"},
        {1, 2, 0, 1, 0, "Bonus=0;", "Bonus"},
        {0, 2, 100, 1, 200, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        ResetFloatingMessages();
        bannerText[0] = '\0';
        scoreDisplay->score = scoreDisplay->levelScore = 0;
        gameState.messagesEnabled = c.messages;
        gameState.scoreMultiplier = c.multiplier;
        AwardPoints("Bonus", c.points, 0.7f, "ding.wav", true, c.factor);
        EXPECT_EQ(scoreDisplay->score, c.score);
        EXPECT_EQ(scoreDisplay->levelScore, c.score);
        EXPECT_EQ(Texts(), c.queued);
        EXPECT_STREQ(bannerText, c.banner);
    }
    gameState.messagesEnabled = 1;
    ResetFloatingMessages();
    // The multiplier is still 2 from the last case, so this award queues two lines: the text with
    // its own sound, then "x 2" with a sound and delay of its own.
    AwardPoints("Bonus", 100, 0.7f, "ding.wav", false, 1);
    ASSERT_EQ(floatingMessages.Count(), 2);
    EXPECT_STREQ(floatingMessages[0].sound.c_str(), "ding.wav");
    EXPECT_FLOAT_EQ(floatingMessages[1].delay, 0.5f);
    EXPECT_STREQ(floatingMessages[1].sound.c_str(), "merging.wav");
    EXPECT_STREQ(bannerText, "");  // not shown in the banner
}

TEST_F(ScoringTest, OnceElevenWaitTheNextAwardPushesOutTheOldest) {
    // Zero points at multiplier 1 queue one line per award. Twelve awards, m0 to m11, lose just
    // m0, so m1 moves to index 0 and m11 ends at index kMaxWaitingMessages.
    for (int i = 0; i < 12; ++i) AwardPoints(("m" + std::to_string(i)).c_str(), 0, 0.7f, "", false, 1);
    ASSERT_EQ(floatingMessages.Count(), kMaxWaitingMessages + 1);
    EXPECT_STREQ(floatingMessages[0].text.c_str(), "m1");
    EXPECT_STREQ(floatingMessages[kMaxWaitingMessages].text.c_str(), "m11");
}

// The counters start one short of the brick being counted: a run of 9 becomes 10 and pays 150,
// while 99 becomes 100 and pays 3000, which is ten times 150, doubled. Combos fit the same pattern
// from 100: the 20th brick pays 200 and the 100th pays 2000. In the last case both pay at once and
// the run's message is queued first.
TEST_F(ScoringTest, EveryTenthBrickOfARunAndOfACombosPaysAndTheHundredthPaysDouble) {
    struct Case {
        uint16_t run, combo;
        int32_t multiplier;
        uint32_t score;
        const char* first;
        uint8_t bricksSkill, comboSkill;
    } cases[] = {
        {8, 8, 1, 0, nullptr, 0, 0},    {9, 3, 1, 150, "T344", 1, 0},   {99, 5, 1, 3000, "T343", 1, 0},
        {99, 5, 2, 6000, "T343", 1, 0}, {4, 99, 1, 2000, "T346", 0, 1}, {9, 19, 1, 150 + 200, "T344", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        ResetFloatingMessages();
        // Skills and level record start from zero in each case, so the 0 or 1 expected below is
        // exactly what this one brick added.
        std::fill(std::begin(gameState.xpSkills), std::end(gameState.xpSkills), 0);
        ClearLevelRecord(&gameState.levelRecord);
        scoreDisplay->score = 0;
        gameState.bricksSinceWall = c.run;
        gameState.bricksSincePaddle = c.combo;
        gameState.scoreMultiplier = c.multiplier;
        CountBrickMilestones();
        EXPECT_EQ(gameState.bricksSinceWall, c.run + 1);
        EXPECT_EQ(gameState.bricksSincePaddle, c.combo + 1);
        EXPECT_EQ(scoreDisplay->score, c.score);
        // A null first text stands for a brick that reaches no milestone and must leave the queue
        // empty.
        if (c.first != nullptr) {
            ASSERT_GT(floatingMessages.Count(), 0);
            EXPECT_STREQ(floatingMessages[0].text.c_str(), c.first);
        } else {
            EXPECT_EQ(floatingMessages.Count(), 0);
        }
        EXPECT_EQ(gameState.xpSkills[static_cast<int>(XpSkill::Bricks)], c.bricksSkill);
        EXPECT_EQ(gameState.xpSkills[static_cast<int>(XpSkill::BrickCombo)], c.comboSkill);
        EXPECT_EQ(gameState.levelRecord.events[kEventBrickRun], c.bricksSkill);
        EXPECT_EQ(gameState.levelRecord.events[kEventBrickCombo], c.comboSkill);
    }
}

TEST_F(ScoringTest, TheLastSkillRefillsAmmunitionAndGivesThreeWonLevelsOfDoublePoints) {
    for (int i = 0; i < 5; ++i) gameState.xpSkills[i] = static_cast<uint8_t>(kXpSkillMax[i]);
    // All skills are at their maximum except this one, which is one step short of 20, so the next
    // raise completes the set.
    gameState.xpSkills[static_cast<int>(XpSkill::Bricks)] = 19;
    // Each letter of this text becomes a message of its own, so a two-letter text keeps the
    // expected queue short.
    languageTable.strings[503] = "XP";

    RaiseXpSkill(XpSkill::Bricks, "Bricks");
    RaiseXpSkill(XpSkill::Bricks, "Bricks");  // at its maximum: no second announcement
    EXPECT_EQ(gameState.xpSkills[static_cast<int>(XpSkill::Bricks)], 20);
    EXPECT_EQ(gameState.xpRank, 3);
    for (uint8_t a : gameState.ammo) EXPECT_EQ(a, 100);
    // The skill, the letters of text 503 spaced out, text 324, then the rank four times.
    EXPECT_EQ(Texts(), "Bricks=0;X =0; P=0;T324=0;T326=0;T326=0;T326=0;T326=0;");
    EXPECT_STREQ(bannerText, "T325");

    // The rank is checked before each stored result, so it has to last through 3, 2 and 1 and
    // reach zero on the third. The skills start again from zero once it has run out.
    for (int level = 0; level < 3; ++level) {
        EXPECT_GT(gameState.xpRank, 0) << level;
        StoreLevelResults();
    }
    EXPECT_EQ(gameState.xpRank, 0);
    for (uint8_t skill : gameState.xpSkills) EXPECT_EQ(skill, 0);
}

TEST_F(ScoringTest, EachShatterCarriesOnlyItsOwnTextAndTheValueBelowIt) {
    // The block font gives glyphs their own colours, so counting particles by colour tells which
    // letter they came from. One glyph bursts into 12 particles.
    const auto countColour = [](uint16_t colour) {
        int n = 0;
        for (const FixedParticle& p : bonusParticles.particles) n += p.colour == colour;
        return n;
    };
    TextToParticles(0, "BBB");
    EXPECT_EQ(countColour(test_font::GlyphColour('B')), 3 * 12);
    bonusParticles.Clear();
    // The blank is transparent: without clearing, the middle B would burst again.
    TextToParticles(0, "A A");
    EXPECT_EQ(countColour(test_font::GlyphColour('A')), 2 * 12);
    EXPECT_EQ(bonusParticles.particles.Count(), 2 * 12);
    bonusParticles.Clear();

    // A non-zero value is shattered along with the text: two letters and one digit give 3 * 12
    // particles. The earlier calls pass 0 and get no digit.
    TextToParticles(7, "C C");
    EXPECT_EQ(countColour(test_font::GlyphColour('C')), 2 * 12);
    EXPECT_EQ(countColour(test_font::GlyphColour('7')), 12);
    EXPECT_EQ(bonusParticles.particles.Count(), 3 * 12);
}

TEST_F(ScoringTest, AStartedMessageSoundsBurstsAndIsDrawnIntoTheBackBuffer) {
    AwardPoints("A", 0, 0.5f, "ding.wav", false, 1);
    AwardPoints("B", 0, 0.5f, "", false, 1);
    UpdateFloatingMessages(0.01f);
    EXPECT_EQ(floatingMessages.Count(), 1);  // the second waits for the first one's delay
    EXPECT_EQ(frontEnd.Count("PlaySound ding.wav"), 1);
    ASSERT_EQ(bonusParticles.particles.Count(), 12);
    // Counts non-black pixels anywhere, since the test cares that something was drawn, not where.
    int lit = 0;
    for (int i = 0; i < backBuffer.width * backBuffer.height; ++i) lit += backBuffer.pixels[i] != 0;
    EXPECT_GT(lit, 0);
    // A step of 0.6 is longer than the 0.5 delay, so the second message starts too and the queue
    // empties.
    UpdateFloatingMessages(0.6f);
    EXPECT_EQ(floatingMessages.Count(), 0);
}

TEST_F(ScoringTest, OnlyQueuedBallsStirTheParticlesWithinTheirReachAndOldOnesGo) {
    // Velocities are held as fixed point, so the raw value is divided by Fixed64::kOne to compare
    // it with the ball's speed.
    const auto velocityX = [](int i) {
        return static_cast<float>(static_cast<double>(bonusParticles.particles[i].vx.value) / Fixed64::kOne);
    };
    // The pass without a ball is the control: the particles start at rest, so the 3.0 seen in the
    // second pass can only come from the queued ball.
    for (int balls : {0, 1}) {
        SCOPED_TRACE(balls);
        bonusParticles.Clear();
        queuedBalls.SetCount(0);
        if (balls > 0) queuedBalls.Add(QueuedBall{nullptr, 3.0f, -2.0f, 320, 240, 50});
        bonusParticles.Emit(322.0f, 241.0f, 0.0f, 0.0f, 0xFFFF, 5.0f, 0.0f);    // within the reach
        bonusParticles.Emit(400.0f, 240.0f, 0.0f, 0.0f, 0xFFFF, 5.0f, 0.0f);    // beyond it
        // Emitted last, so its removal leaves the other two at indices 0 and 1, where the checks
        // look for them.
        bonusParticles.Emit(300.0f, 240.0f, 0.0f, 0.0f, 0xFFFF, 0.001f, 0.0f);  // outlives its life now
        UpdateFloatingMessages(0.01f);
        ASSERT_EQ(bonusParticles.particles.Count(), 2);
        EXPECT_FLOAT_EQ(velocityX(0), balls > 0 ? 3.0f : 0.0f);
        EXPECT_FLOAT_EQ(velocityX(1), 0.0f);
        EXPECT_NE(backBuffer.GetPixel(322, 241), 0);
    }
    // The queue is global, and the entry added above holds a null pointer, so it is emptied before
    // another test can draw from it.
    queuedBalls.SetCount(0);
}

TEST_F(ScoringTest, XpBarsShowFrameFillAndProgress) {
    Image frame;
    ASSERT_TRUE(frame.Create(21, 9));
    // A black frame means any non-zero pixel inside the bar was painted by the fill or the
    // progress strip.
    frame.Fill(0x0000);
    xpOffImage = &frame;
    frontEnd.largeScreen = false;
    frontEnd.smallFont = nullptr;                                // the captions measure by charWidth and fontHeight
    gameState.xpSkills[static_cast<int>(XpSkill::Bricks)] = 10;  // half of 20
    gameState.bricksSinceWall = 5;                               // half a step of 10
    DrawXpPanel();
    const int32_t x = VirtualToScreenX(59), y = VirtualToScreenY(58);
    // Packs red, green and blue into 5, 6 and 5 bits as the back buffer stores them: 53, 93 and
    // 207 become 6, 23 and 25, giving 0x32F9.
    const uint16_t blue = static_cast<uint16_t>((53 >> 3) << 11 | (93 >> 2) << 5 | (207 >> 3));
    EXPECT_EQ(backBuffer.GetPixel(x + 3, y + 1), blue);    // filled, upper half
    EXPECT_EQ(backBuffer.GetPixel(x + 15, y + 1), 0);      // beyond the fill
    EXPECT_EQ(backBuffer.GetPixel(x + 3, y + 7), 0xFFFF);  // the progress strip, lower half
    EXPECT_EQ(backBuffer.GetPixel(x + 12, y + 7), 0);      // beyond the progress
    const int32_t saucers = VirtualToScreenX(174);
    EXPECT_EQ(backBuffer.GetPixel(saucers + 3, y + 1), 0);  // an empty skill

    // The pause menu names every bar and its standing on one line inside the bar itself, clear of
    // its light top edge and of the field below; a complete skill glows while the rank lasts.
    frontEnd.pauseMenuShown = true;
    frontEnd.fontHeight = 8;  // taller than the frame's 7 rows inside
    frontEnd.charWidth = 1;   // "T327 00.0/20" is 12 wide: inside the frame's 19
    gameState.xpSkills[static_cast<int>(XpSkill::Saucers)] = 5;
    gameState.xpRank = 1;
    DrawXpPanel();
    // The decimal is the progress towards the next step: skill 10 with 5 of 10 bricks reads 10.5.
    // A complete skill shows no decimal.
    const std::vector<std::string> captions = {"T327 10.5/20", "T328 5/5", "T329 0.0/5", "T330 0.0/5", "T331 0.0/20"};
    EXPECT_EQ(frontEnd.drawnTexts, captions);
    for (int32_t fromBottom : frontEnd.drawnYsFromBottom) {
        // The front end records the distance from the screen's bottom, so this turns it back into
        // the letters' top row. With 8 rows of letters in a 9-row bar, the two limits below leave
        // y + 1 as the one allowed place.
        const int32_t top = backBuffer.height - 8 - fromBottom;
        EXPECT_GE(top, y + 1) << "the bar's light top edge crosses the caption";
        EXPECT_LE(top + 8, y + 9) << "the caption runs below the bar";
    }
    EXPECT_EQ(std::count(loader.names.begin(), loader.names.end(), "gui\\xp bar glow.bmp"), 1);

    // Where a name and its value are wider than the bar every bar shows its value alone, and a
    // value wider still is left out rather than run past the bar.
    struct Case {
        int32_t charWidth;
        std::vector<std::string> drawn;
    };
    // The inside is 19 wide. At 2 per letter "T327 10.5/20" needs 24, so all names go, though
    // "T328 5/5" would fit at 16. At 3 per letter "10.5/20" needs 21 and is dropped, while
    // "0.0/20" fits at 18.
    const Case cases[] = {{2, {"10.5/20", "5/5", "0.0/5", "0.0/5", "0.0/20"}},
                          {3, {"5/5", "0.0/5", "0.0/5", "0.0/20"}}};
    for (const Case& c : cases) {
        // The recorder keeps adding to its list, so it is emptied before each draw.
        frontEnd.drawnTexts.clear();
        frontEnd.charWidth = c.charWidth;
        DrawXpPanel();
        EXPECT_EQ(frontEnd.drawnTexts, c.drawn) << c.charWidth;
    }

    // Starts from a blank buffer, so a pixel that was blue before must stay black when just the
    // playfield is shown.
    backBuffer.Clear();
    frontEnd.playfieldOnly = true;
    DrawXpPanel();
    EXPECT_EQ(backBuffer.GetPixel(x + 3, y + 1), 0);
    // The global points at a local image and must not keep that address once the test returns.
    xpOffImage = nullptr;
}

// The pause menu's captions stand inside their bars whatever the font. Where the letters are
// taller than a whole bar (the small screens' font beside their small bars) they ran out below it:
// such a bar grows about its place until it holds them, its rims still one row wide.
TEST_F(ScoringTest, XpCaptionsStayInsideTheirBarsWhichGrowForLettersTallerThanABar) {
    struct Case {
        const char* what;
        int32_t frameRows, letterRows;
        int32_t barRows;  // as drawn
    };
    // The middle bar keeps its 9 rows because the top rim and 8 rows of letters just fit, with the
    // letters allowed to lie over the bottom rim. In the last case 9 rows of letters cannot fit in
    // 6, so the bar grows to the letters plus both rims, 11 rows.
    const Case cases[] = {
        {"the large screen's bar and font", 12, 10, 12},
        {"letters one row taller than the inside", 9, 8, 9},
        {"the small screen's bar and font", 6, 9, 11},
    };
    // Two distinct colours let the scan below tell the top rim from the bottom one and both from
    // the black inside.
    constexpr uint16_t kTopRim = 0xAD55, kBottomRim = 0x39E7;
    frontEnd.pauseMenuShown = true;
    frontEnd.smallFont = nullptr;  // the captions measure by charWidth and fontHeight
    frontEnd.charWidth = 1;
    const int32_t x = VirtualToScreenX(174), y = VirtualToScreenY(58);  // the saucers' bar, empty
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image frame;
        ASSERT_TRUE(frame.Create(21, c.frameRows));
        frame.Fill(0x0000);
        frame.FillRect(0, 0, 21, 1, kTopRim, 255);
        frame.FillRect(0, c.frameRows - 1, 21, c.frameRows, kBottomRim, 255);
        xpOffImage = &frame;
        frontEnd.fontHeight = c.letterRows;
        frontEnd.drawnYsFromBottom.clear();
        backBuffer.Clear();
        DrawXpPanel();
        // Cleared right after the draw, because a failing ASSERT below leaves the test at once and
        // the frame goes with it.
        xpOffImage = nullptr;

        // Walks down one column through the bar. A rim stretched over several rows would be
        // counted more than once, so a total of two also proves that growing the bar did not
        // thicken its rims.
        int32_t top = -1, bottom = -1, rims = 0;
        for (int32_t row = 0; row < backBuffer.height; ++row) {
            const uint16_t pixel = backBuffer.GetPixel(x + 5, row);
            if (pixel == kTopRim) top = row, ++rims;
            if (pixel == kBottomRim) bottom = row, ++rims;
        }
        ASSERT_EQ(rims, 2) << "each rim one row wide";
        EXPECT_EQ(bottom - top + 1, c.barRows);
        // A grown bar may reach past its old place on either side, but must still cover all the
        // rows the original frame had.
        EXPECT_LE(top, y) << "the bar left its place";
        EXPECT_GE(bottom, y + c.frameRows - 1) << "the bar left its place";
        ASSERT_EQ(frontEnd.drawnYsFromBottom.size(), 5u);
        // Index 1 is the saucers' caption, the second of the five bars and the one whose column
        // was scanned.
        const int32_t letters = backBuffer.height - c.letterRows - frontEnd.drawnYsFromBottom[1];
        // The top limit is strict and the bottom one is not: letters may share a row with the
        // bottom rim but never with the light top rim.
        EXPECT_GT(letters, top) << "the light top rim crosses the letters";
        EXPECT_LE(letters + c.letterRows - 1, bottom) << "the letters run out below the bar";
    }
}

}  // namespace
