// The online statistics against a real HTTP server on 127.0.0.1, over libcurl: the service reads
// every value back with the documented key and checksum, a won level goes up and is marked in the
// saved game's file, entering the title menu stops a slow upload, a refused connection fails the
// batch, and a game with the cheat flag sends nothing. Loopback only; every wait is bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/online_stats.h"
#include "tests/app/stats_fixture.h"
#include "tests/support/loopback_http_server.h"

namespace {

using stats_test::PercentDecode;
using stats_test::QueryValue;

class OnlineStatsHttpTest : public stats_test::StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        ASSERT_TRUE(server_.IsListening());
        SetStatsHost(server_.BaseAddress() + "svc/");
        gameState.onlineStatsEnabled = 1;
    }
    test_support::LoopbackHttpServer server_;
};

// What the service does with a SubmitStats request: undo the scrambling with the request's key,
// and check the values against the checksum. The values in order, empty when the checksum fails.
std::vector<uint32_t> ReadLevelResult(const std::string& target) {
    const int32_t key = std::stoi(QueryValue(target, "sp3"));
    const uint32_t count = static_cast<uint32_t>(std::stoul(QueryValue(target, "sp2"))) + 1;
    std::vector<uint32_t> values;
    uint32_t checksum = 0;
    for (uint32_t n = 0; n < count; ++n) {
        const std::string scrambled = PercentDecode(QueryValue(target, "a" + std::to_string(n)));
        const uint32_t value =
            static_cast<uint32_t>(std::stoul(UnscrambleStatValue(scrambled.c_str(), StatValueKey(key, n)).c_str()));
        values.push_back(value);
        checksum = AbsorbStatValue(checksum, value);
    }
    if (QueryValue(target, "sp1") != std::to_string(checksum)) values.clear();
    return values;
}

TEST_F(OnlineStatsHttpTest, AWonLevelIsUploadedReadBackAndMarkedInTheSavedGame) {
    AddPlayedLevels(2);
    // The results screen submits through the front end when the option is on.
    TheFrontEnd().SubmitOnlineStats();
    ASSERT_TRUE(WaitForUpload());
    const std::vector<std::string> targets = server_.Targets();
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].rfind("/svc/stats.asp?Action=SubmitGame&", 0), 0u);
    for (int level = 0; level < 2; ++level) {
        const std::vector<uint32_t> values = ReadLevelResult(targets[1 + level]);
        ASSERT_EQ(values.size(), 68u) << "checksum or count wrong";
        // The record is packed: its fields are compared as values, as gtest binds references.
        const LevelRecord& r = Entry().records[level];
        EXPECT_EQ(values[0], uint32_t{r.points});
        EXPECT_EQ(values[3], uint32_t{r.levelChecksum});
        EXPECT_EQ(values[4], uint32_t{r.paddleHits});
        EXPECT_EQ(values[21], static_cast<uint32_t>(level + 1));
        EXPECT_EQ(values[22], stats_test::kPackageChecksum);
        EXPECT_EQ(values[27], 4u) << "event 1";
        EXPECT_EQ(values[67], 7u) << "item 25";
    }
    EXPECT_EQ(statsSentCount.load(), 3u);
    EXPECT_EQ(statsFailedCount.load(), 0u);
    TheFrontEnd().ApplyStatsUploadResults();
    EXPECT_EQ(SubmittedInFile(), "11");
}

TEST_F(OnlineStatsHttpTest, EnteringTheTitleMenuStopsASlowUploadAndKeepsWhatWasSent) {
    AddPlayedLevels(3);
    server_.HoldFrom(2);  // the game's and the first level's requests go through, then the server stalls
    SubmitOnlineStats();
    ASSERT_TRUE(server_.WaitForRequests(3, stats_test::kUploadTimeoutMs));
    EXPECT_TRUE(IsStatsUploadRunning());
    EXPECT_EQ(statsSentCount.load(), 2u);
    app.SetMode(AppMode::TitleMenu);
    EXPECT_FALSE(IsStatsUploadRunning());
    EXPECT_EQ(pendingStatsRequests.Count(), 0);
    EXPECT_EQ(SubmittedInFile(), "100");
    server_.Release();
    app.mode = AppMode::Startup;
}

TEST_F(OnlineStatsHttpTest, ARefusedConnectionFailsTheWholeBatch) {
    test_support::ClosedLoopbackPort closed;
    SetStatsHost(closed.BaseAddress());
    AddPlayedLevels(2);
    SubmitOnlineStats();
    ASSERT_TRUE(WaitForUpload());
    EXPECT_EQ(statsSentCount.load(), 0u);
    EXPECT_EQ(statsFailedCount.load(), 3u);
    ApplyStatsUploadResults();
    EXPECT_EQ(SubmittedInFile(), "00");
}

TEST_F(OnlineStatsHttpTest, AGameWithTheCheatFlagSendsNothing) {
    AddPlayedLevels(2);
    gameState.cheatUsed = 1;
    TheFrontEnd().SubmitOnlineStats();
    // No worker was started, so nothing can reach the server later either.
    EXPECT_FALSE(IsStatsUploadRunning());
    EXPECT_EQ(pendingStatsRequests.Count(), 0);
    EXPECT_TRUE(server_.Targets().empty());
    EXPECT_EQ(Submitted(), "00");
    gameState.cheatUsed = 0;
}

}  // namespace
