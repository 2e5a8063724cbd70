// The online statistics over a fake web: what a batch holds, in what order a level result's values
// go out and how they read back, and what a finished, failed or stopped batch leaves in the saved
// game.
#include "app/online_stats.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/web_requests.h"
#include "engine/system/fake/fake_web.h"
#include "tests/app/stats_fixture.h"

namespace {

using stats_test::QueryKeys;
using stats_test::QueryValue;

// Drives the statistics upload from batch to saved game with a fake web in place of the network.
// SubmitOnlineStats builds the requests and a worker sends them, so a test waits for the worker
// before it reads the recorded addresses or the counters. Sending alone marks nothing:
// ApplyStatsUploadResults sets the submitted flags afterwards, and a test can change the game
// between the two steps. The requests, the counters and the saved game's entry are shared state,
// so flags must be cleared by hand before a level can be sent a second time.
class OnlineStatsTest : public stats_test::StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        SetStatsHost("http://stats.test/kv/");
        // The default answer is success for any address; tests of failures and stops replace this
        // responder before they submit.
        web_.SetResponder([](const std::string&, std::string* body, const std::atomic<bool>*) {
            *body = "OK";
            return sys::DownloadStatus::Ok;
        });
    }

    // Runs one batch to its end but leaves the results unapplied. The list returned holds the
    // requests of the whole test so far, so a second call also returns those of the first. The
    // wait is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    std::vector<std::string> Upload() {
        SubmitOnlineStats();
        EXPECT_TRUE(WaitForUpload());
        return web_.Requested();
    }

    // Must stay declared before installedWeb_, which holds a reference to it: members are
    // destroyed in reverse order, so the installation ends while the fake still exists.
    sys::FakeWeb web_;
    sys::ScopedService<sys::Web> installedWeb_{web_};
};

// The query keys in the order they stand in a level's address: three fixed ones, a0 to a67 for the
// 68 values, then the sp keys with sp4 ahead of sp1.
std::string ExpectedStatsKeys() {
    std::string keys = "Action,Game,StatsVersion";
    for (int i = 0; i <= 67; ++i) keys += ",a" + std::to_string(i);
    return keys + ",sp4,sp1,sp2,sp3,sp5";
}

TEST_F(OnlineStatsTest, ABatchHoldsTheGameAndAtMostTwentyUnsentPlayedLevels) {
    AddPlayedLevels(25);
    // Of the 25 levels, 23 remain after this one and the next are left out. The first batch takes
    // indexes 0 and 3 to 21, which makes twenty, and leaves 22, 23 and 24.
    Entry().records[1].paddleHits = 0;  // not really played: never sent
    Entry().records[2].submitted = 1;   // sent before

    const std::vector<std::string> first = Upload();
    ASSERT_EQ(first.size(), 21u);
    EXPECT_EQ(first[0].rfind("http://stats.test/kv/stats.asp?Action=SubmitGame&Game=KW&StatsVersion=2&", 0), 0u);
    EXPECT_EQ(QueryKeys(first[0]), "Action,Game,StatsVersion,sp1,sp2,sp3,sp4,sp5,sp6,sp7,sp8");
    EXPECT_EQ(QueryValue(first[0], "sp6"), "tester");
    EXPECT_EQ(QueryValue(first[0], "sp4"), "9");
    EXPECT_EQ(QueryValue(first[0], "sp8"), "ppc");
    // QueryValue returns the text still percent-encoded. Punctuation such as braces, hyphens and
    // points is encoded, while letters and digits stay as they are.
    EXPECT_EQ(QueryValue(first[0], "sp3"), "%7B01234567%2D89AB%2DCDEF%2D0A00%2D000000000000%7D");
    // The levels with the lowest indexes, skipping the unplayed and the sent one.
    std::vector<std::string> levels;
    for (size_t i = 1; i < first.size(); ++i) {
        EXPECT_EQ(QueryKeys(first[i]), ExpectedStatsKeys());
        EXPECT_EQ(QueryValue(first[i], "sp2"), "67");
        EXPECT_EQ(QueryValue(first[i], "sp5"), "3%2E1");
        levels.push_back(QueryValue(first[i], "a21"));
    }
    EXPECT_EQ(statsSentCount.load(), 21u);
    ApplyStatsUploadResults();
    // Index 1 stays 0 because it was never sent, index 2 was already 1, and the three zeros at the
    // end are the levels beyond the limit of twenty.
    EXPECT_EQ(Submitted(), "1011111111111111111111000");
    EXPECT_EQ(SubmittedInFile(), Submitted());

    const std::vector<std::string> second = Upload();
    // The web's list keeps growing: 21 requests from the first batch, then the game again and
    // levels 22 to 24, 25 in all.
    EXPECT_EQ(second.size(), 21u + 1u + 3u) << "the game once more and the three levels left";
    ApplyStatsUploadResults();
    EXPECT_EQ(Submitted(), "1011111111111111111111111");
}

TEST_F(OnlineStatsTest, ALevelResultsValuesReadBackWithTheRequestKey) {
    AddPlayedLevels(1);
    const std::vector<std::string> sent = Upload();
    ASSERT_EQ(sent.size(), 2u);
    const std::string& url = sent[1];
    const int32_t key = std::stoi(QueryValue(url, "sp3"));
    EXPECT_GE(key, 1);
    EXPECT_LE(key, 30000);

    const LevelRecord& r = Entry().records[0];
    // The list follows the order of a0 to a25, so a position here is part of the format: mostBalls
    // is a10, the level's number counted from one is a21 and difficulty is a25. The zeros keep the
    // later values in their places.
    std::vector<uint32_t> expected = {r.points,
                                      r.levelPoints,
                                      r.timeTenths,
                                      r.levelChecksum,
                                      r.paddleHits,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      r.mostBalls,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      1,
                                      stats_test::kPackageChecksum,
                                      2,
                                      0,
                                      r.difficulty};
    // The events start at a26 and the caught items follow at a42. With the 26 values above they
    // make 68, which agrees with sp2 holding the last index, 67.
    for (uint16_t value : r.events) expected.push_back(value);
    for (uint16_t value : r.itemsCaught) expected.push_back(value);
    ASSERT_EQ(expected.size(), 68u);
    uint32_t checksum = 0;
    std::string scrambledTexts;
    for (uint32_t n = 0; n < expected.size(); ++n) {
        // The percent-encoding has to come off first, since unscrambling works on the characters
        // that scrambling produced. The key depends on the value's position n as well as on the
        // request's key.
        const std::string scrambled = stats_test::PercentDecode(QueryValue(url, "a" + std::to_string(n)));
        scrambledTexts += scrambled + " ";
        const String plain = UnscrambleStatValue(scrambled.c_str(), StatValueKey(key, n));
        EXPECT_EQ(std::string(plain.c_str()), std::to_string(expected[n])) << "a" << n;
        // The checksum runs over the plain values in sending order, starting from zero, and not
        // over the scrambled texts.
        checksum = AbsorbStatValue(checksum, expected[n]);
    }
    EXPECT_EQ(QueryValue(url, "sp1"), std::to_string(checksum));
    // Equal values look different in different places: the many zeros are not all one text.
    EXPECT_NE(stats_test::PercentDecode(QueryValue(url, "a5")), stats_test::PercentDecode(QueryValue(url, "a6")));
}

TEST_F(OnlineStatsTest, ScramblingIsReversibleAndStaysPrintable) {
    for (const char* text : {"0", "4294967295", "1234567890", "!~ az"}) {
        // There are 94 characters from '!' to '~', so 93 and 94 try the keys around that count,
        // next to no shift, a small one and a large one.
        for (uint32_t valueKey : {0u, 1u, 93u, 94u, 210007u}) {
            const String scrambled = ScrambleStatValue(text, valueKey);
            ASSERT_EQ(scrambled.Length(), std::string(text).size());
            for (uint32_t i = 0; i < scrambled.Length(); ++i) {
                const char c = scrambled[i];
                EXPECT_TRUE(c == ' ' || (c >= '!' && c <= '~'));
            }
            EXPECT_STREQ(UnscrambleStatValue(scrambled.c_str(), valueKey).c_str(), text);
        }
    }
}

TEST_F(OnlineStatsTest, NothingIsSentWithTheCheatFlagOrWhileAnUploadRuns) {
    AddPlayedLevels(2);
    gameState.cheatUsed = 1;
    SubmitOnlineStats();
    EXPECT_FALSE(IsStatsUploadRunning());
    EXPECT_TRUE(web_.Requested().empty());
    EXPECT_EQ(pendingStatsRequests.Count(), 0);

    // A download that waits until it is stopped keeps the upload running.
    gameState.cheatUsed = 0;
    // The answer is held back until the cancel flag is set. The time limit keeps a stop that never
    // comes from hanging the test.
    web_.SetResponder([](const std::string&, std::string*, const std::atomic<bool>* cancel) {
        test_support::WaitUntil([cancel] { return cancel->load(); }, stats_test::kUploadTimeoutMs);
        return sys::DownloadStatus::Cancelled;
    });
    SubmitOnlineStats();
    // Waits until the worker is inside the first download. Without this the second submit and the
    // request count below would depend on how fast the thread starts.
    ASSERT_TRUE(test_support::WaitUntil([&] { return web_.Requested().size() == 1; }, stats_test::kUploadTimeoutMs));
    SubmitOnlineStats();
    EXPECT_TRUE(IsStatsUploadRunning());
    // Still the game and two levels: the second submit added nothing to the running batch.
    EXPECT_EQ(pendingStatsRequests.Count(), 3);
    AbortStatsUpload();
    EXPECT_FALSE(IsStatsUploadRunning());
    // The two level requests behind the stopped one were never asked for.
    EXPECT_EQ(web_.Requested().size(), 1u);
    EXPECT_EQ(pendingStatsRequests.Count(), 0);
    EXPECT_EQ(Submitted(), "00");
}

TEST_F(OnlineStatsTest, AFailedNetworkFailsTheRestOfTheBatchButAnAnswerDoesNot) {
    AddPlayedLevels(3);
    struct Case {
        sys::DownloadStatus second;
        size_t requested;
        uint32_t failed;
        const char* submitted;
    } cases[] = {
        {sys::DownloadStatus::NoConnection, 2, 3, "000"},  // the first level's request finds no network
        {sys::DownloadStatus::HttpError, 4, 1, "011"},     // the service refused one result
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.second));
        // The previous case may have marked levels, and a marked level would be left out of this
        // batch.
        for (LevelRecord& record : Entry().records) record.submitted = 0;
        sys::FakeWeb web;
        sys::ScopedService<sys::Web> installed(web);
        // An address is recorded before the responder runs, so a count of 2 means that the first
        // level's request is being answered.
        web.SetResponder([&web, &c](const std::string&, std::string*, const std::atomic<bool>*) {
            return web.Requested().size() == 2 ? c.second : sys::DownloadStatus::Ok;
        });
        SubmitOnlineStats();
        ASSERT_TRUE(WaitForUpload());
        EXPECT_EQ(web.Requested().size(), c.requested);
        EXPECT_EQ(statsFailedCount.load(), c.failed);
        ApplyStatsUploadResults();
        EXPECT_EQ(Submitted(), c.submitted);
    }
}

TEST_F(OnlineStatsTest, WithoutAHostNothingLeavesTheMachineAndTheBatchFails) {
    registry_.WriteString(sys::RegistryRoot::LocalMachine, "Software\\Brevant Graphics\\Web", "StatsHost", "");
    AddPlayedLevels(2);
    const std::vector<std::string> asked = Upload();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("stats.asp?", 0), 0u);
    // One request was asked, yet three count as failed: the game's failure ends the batch, and the
    // two levels fail with it.
    EXPECT_EQ(statsFailedCount.load(), 3u);
    ApplyStatsUploadResults();
    EXPECT_EQ(Submitted(), "00");
}

TEST_F(OnlineStatsTest, AResultOfAnotherGameOrChangedLevelIsDropped) {
    AddPlayedLevels(3);
    SubmitOnlineStats();
    ASSERT_TRUE(WaitForUpload());
    // The result went out with the old checksum. It no longer matches the record, so only this
    // level stays unmarked.
    Entry().records[1].levelChecksum = 77;  // the level file changed meanwhile
    ApplyStatsUploadResults();
    EXPECT_EQ(Submitted(), "101");

    for (LevelRecord& record : Entry().records) record.submitted = 0;
    SubmitOnlineStats();
    ASSERT_TRUE(WaitForUpload());
    // The results belong to the game that was submitted; under another name the whole batch is
    // dropped, although its requests succeeded.
    gameState.savedGameName = "other";
    ApplyStatsUploadResults();
    EXPECT_EQ(Submitted(), "000");
}

TEST_F(OnlineStatsTest, QuittingStopsTheUploadAndDropsTheBatch) {
    AddPlayedLevels(2);
    web_.SetResponder([](const std::string&, std::string*, const std::atomic<bool>* cancel) {
        test_support::WaitUntil([cancel] { return cancel->load(); }, stats_test::kUploadTimeoutMs);
        return sys::DownloadStatus::Cancelled;
    });
    SubmitOnlineStats();
    // The responder blocks until it is cancelled, so the upload cannot have finished by itself
    // before this check.
    ASSERT_TRUE(IsStatsUploadRunning());
    PrepareToQuit();
    EXPECT_FALSE(IsStatsUploadRunning());
    EXPECT_EQ(pendingStatsRequests.Count(), 0);
    EXPECT_EQ(Submitted(), "00");
}

TEST_F(OnlineStatsTest, ResendingClearsEverySubmittedByteOfThePackage) {
    AddPlayedLevels(3);
    for (LevelRecord& record : Entry().records) record.submitted = 1;
    ClearSubmittedResults();
    EXPECT_EQ(Submitted(), "000");
}

}  // namespace
