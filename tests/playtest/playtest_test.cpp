// Every level of the built-in packages played to its end by a player who never misses: the
// console's "auto" keeps the balls in play, the paddle stays under the lowest ball, the action key
// makes new balls and fires the brick blaster. Each level must be won within five minutes of game
// time. The default run plays every tenth level of each package (from the first of "Demo" and the
// sixth of "Main", so that packages that share levels still show different ones);
// GLIMMERBALL_PLAYTEST=all (the `make playtest` target) plays them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/system/paths.h"
#include "tests/playtest/playtest_session.h"

namespace playtest {
namespace {

constexpr int kBoundSeconds = 5 * 60;
constexpr int kBoundFrames = kBoundSeconds * kFramesPerSecond;
constexpr int kSampleStep = 10;
constexpr size_t kSlowestShown = 10;

// The package the build generates beside the program folder (the test programs live in tests/).
const std::string& BuiltPackagePath() {
    static const std::string path = (std::filesystem::path(sys::ProgramFolder()) / ".." / "demo.zip").string();
    return path;
}

bool PlayEveryLevel() {
    const char* choice = std::getenv("GLIMMERBALL_PLAYTEST");
    return choice != nullptr && std::string(choice) == "all";
}

void PrintSlowest(const char* package, std::vector<LevelRun> runs, int levelCount, double runSeconds) {
    double gameSeconds = 0.0;
    for (const LevelRun& run : runs) gameSeconds += FramesToSeconds(run.frames);
    std::sort(runs.begin(), runs.end(), [](const LevelRun& a, const LevelRun& b) {
        return a.frames != b.frames ? a.frames > b.frames : a.index < b.index;
    });
    std::printf("\"%s\": %zu of %d levels played, %.1f s of game time in %.1f s\n", package, runs.size(), levelCount,
                gameSeconds, runSeconds);
    std::printf("  slowest:  frames  seconds  level\n");
    for (size_t i = 0; i < runs.size() && i < kSlowestShown; ++i) {
        const LevelRun& run = runs[i];
        std::printf("          %7d  %7.1f  %3d %s%s\n", run.frames, FramesToSeconds(run.frames), run.index + 1,
                    run.name.c_str(), run.won ? "" : "  (not won)");
    }
    std::fflush(stdout);
}

struct PackageCase {
    const char* package;
    int sampleStart;  // the first level index of the default run's sample
};

void PrintTo(const PackageCase& c, std::ostream* out) { *out << c.package; }

class PackagePlaytest : public ::testing::TestWithParam<PackageCase> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(BuiltPackagePath()))
            GTEST_SKIP() << "no generated package at " << BuiltPackagePath();
    }
};

TEST_P(PackagePlaytest, EveryLevelIsWonWithinTheBound) {
    const char* package = GetParam().package;
    PlaytestSession session(BuiltPackagePath());
    ASSERT_TRUE(session.Ready()) << session.Error();
    if (!session.UsePackage(package)) GTEST_SKIP() << "the package \"" << package << "\" has no levels yet";
    const int count = session.LevelCount();
    ASSERT_GT(count, 0);

    const bool all = PlayEveryLevel();
    const int step = all ? 1 : kSampleStep;
    const auto started = std::chrono::steady_clock::now();
    std::vector<LevelRun> runs;
    for (int index = all ? 0 : GetParam().sampleStart % count; index < count; index += step) {
        runs.push_back(session.PlayLevel(index, kBoundFrames));
        const LevelRun& run = runs.back();
        EXPECT_TRUE(run.won) << package << " level " << index + 1 << " \"" << run.name << "\": " << run.failure;
    }
    const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    PrintSlowest(package, runs, count, runSeconds);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, PackagePlaytest, ::testing::Values(PackageCase{"Demo", 0}, PackageCase{"Main", 5}),
                         [](const ::testing::TestParamInfo<PackageCase>& testInfo) {
                             return std::string(testInfo.param.package);
                         });

// Fixed steps and seeded play: a level replays frame for frame and point for point, also after
// another level has been played in between (no state leaks from one level into the next).
TEST(Playtest, ALevelReplaysExactly) {
    if (!std::filesystem::exists(BuiltPackagePath())) GTEST_SKIP() << "no generated package";
    PlaytestSession session(BuiltPackagePath());
    ASSERT_TRUE(session.Ready()) << session.Error();
    if (!session.UsePackage("Demo") || session.LevelCount() < 2) GTEST_SKIP() << "the Demo package has too few levels";

    const LevelRun first = session.PlayLevel(0, kBoundFrames);
    ASSERT_TRUE(first.won) << first.failure;
    session.PlayLevel(1, kBoundFrames);
    const LevelRun again = session.PlayLevel(0, kBoundFrames);
    EXPECT_TRUE(again.won) << again.failure;
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_EQ(again.score, first.score);
}

}  // namespace
}  // namespace playtest
