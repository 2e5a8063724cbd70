// The game killed while it saves: on the GAMES screen the player makes one new saved game after
// another (each saves the game left and the new one, the settings follow at the menus). The kill
// lands at a step of a save chosen at random (before or after making, writing, flushing, closing
// or renaming a file, or halfway through a write), counted by a library preloaded into the game,
// so where the kills land does not depend on the machine's speed or load. After every kill each
// file of the save folder must be a whole version of itself that loads with its checksums intact,
// and in the end the game must start again and show the progress. `make test` runs a few dozen
// kills; `make kill-test` runs many more (GLIMMERBALL_KILLS).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/system/files.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = GLIMMERBALL_PATH;
const fs::path kBuildFolder = kExecutable.parent_path();

int KillCount() {
    const char* wanted = std::getenv("GLIMMERBALL_KILLS");
    const int count = wanted != nullptr ? std::atoi(wanted) : 0;
    return count > 0 ? count : 24;
}

class Script : public e2e::ScriptSteps<Script> {};

// Runs the game on the script with the save-step library preloaded, with killAt (when above 0) the
// save point where it dies, and with pointsFile (when given) where it writes how many points the
// run passed. The wait status of the run.
int RunToSavePoint(const fs::path& folder, const fs::path& script, long killAt, const fs::path& pointsFile = {}) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("LC_ALL", "en_GB.UTF-8", 1);
        setenv("LD_PRELOAD", SAVE_STEP_KILL_PATH, 1);
        // A sanitizer runtime would refuse to start behind the preloaded library.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        if (killAt > 0) setenv("GLIMMERBALL_KILL_AT_POINT", std::to_string(killAt).c_str(), 1);
        if (!pointsFile.empty()) setenv("GLIMMERBALL_SAVE_POINTS_FILE", pointsFile.c_str(), 1);
        const std::string program = (folder / "glimmerball").string();
        const std::string scriptPath = script.string();
        execl(program.c_str(), program.c_str(), "--headless", "--fixed-step", "--script", scriptPath.c_str(),
              "--frames", "100000", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

bool Killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

bool HoldsTemporary(const fs::path& save) {
    if (!fs::exists(save)) return false;
    for (const auto& entry : fs::directory_iterator(save)) {
        if (sys::IsOwnTemporaryName(entry.path().filename().string())) return true;
    }
    return false;
}

// Every player file of the save folder, checked as the game would read it.
::testing::AssertionResult SaveFolderIsWhole(const fs::path& save) {
    if (!fs::exists(save)) return ::testing::AssertionSuccess();
    for (const auto& entry : fs::directory_iterator(save)) {
        const fs::path path = entry.path();
        const std::string name = path.filename().string();
        if (!entry.is_regular_file() || sys::IsOwnTemporaryName(name)) continue;  // cleared at the next start
        if (::testing::AssertionResult loads = e2e::PlayerFileLoads(path); !loads) return loads;
    }
    return ::testing::AssertionSuccess();
}

TEST(KillDuringSaves, EveryFileStaysWholeAndTheGameStartsAgain) {
    if (!fs::exists(kBuildFolder / "demo.zip")) GTEST_SKIP() << "the data package has not been generated";
    const fs::path folder = e2e::MakeProgramFolder("glimmerball_kills", kExecutable, "glimmerball", true);
    const fs::path save = folder / "save";

    // The first visit of the GAMES screen asks about the tour: No. Then "New" again and again;
    // each page change in between writes the settings when they changed (the new game's name).
    Script script;
    script.At(6).Key(40).Key(193);
    script.At(30).Tap(398, 251);
    for (int frame = 50; frame < 50 + 8 * 30; frame += 30) script.At(frame).Tap(462, 85);
    script.At(320).Key(196);
    script.At(340).Line("close");  // a run that lives this long ends cleanly and writes the settings
    const fs::path scriptPath = folder / "script.txt";
    std::ofstream(scriptPath) << script.Text();

    // Whole runs with the library in place say how many save points there are to aim at: the
    // second, as the first start also makes the owner's game and the registry.
    const fs::path pointsFile = folder / "points.txt";
    long points = 0;
    for (int run = 0; run < 2; ++run) {
        const int status = RunToSavePoint(folder, scriptPath, 0, pointsFile);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run to be killed does not end by itself";
        points = std::atol(e2e::ReadText(pointsFile).c_str());
        ASSERT_TRUE(SaveFolderIsWhole(save)) << "after a whole run";
    }
    ASSERT_GT(points, 20) << "the run saves too little to aim at";
    std::mt19937 random(20261218);
    std::uniform_int_distribution<long> point(1, points);
    const int kills = KillCount();
    int landed = 0;
    int midWrite = 0;
    for (int i = 0; i < kills; ++i) {
        const long at = point(random);
        if (Killed(RunToSavePoint(folder, scriptPath, at))) {
            ++landed;
            midWrite += HoldsTemporary(save) ? 1 : 0;
        }
        ASSERT_TRUE(SaveFolderIsWhole(save)) << "after kill " << i + 1 << " at save point " << at << " of " << points;
    }
    std::printf("kills at save points: %d of %d runs (%d with a file half made), %ld points in a run\n", landed, kills,
                midWrite, points);
    // A run after a kill may save a little less (a save the kill cut off is not made again), and a
    // kill aimed past its last save finds it ended. Every kill that landed was inside a save.
    EXPECT_GE(landed, kills * 3 / 4) << "most kills must land";
    EXPECT_GT(midWrite, 0) << "no kill left a file half made";

    // The game comes up again with the games made so far, and nothing tells of damage.
    size_t games = 0;
    for (const auto& entry : fs::directory_iterator(save)) games += entry.path().extension() == ".savedgame";
    int status = -1;
    const std::string output = e2e::RunCommand(
        "LC_ALL=en_GB.UTF-8 '" + (folder / "glimmerball").string() + "' --headless --fixed-step --frames 8", &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find("[message box]"), std::string::npos) << output;
    const std::string log = e2e::ReadText(save / "log.txt");
    EXPECT_NE(log.find("Loaded fonts.\n"), std::string::npos) << log;
    size_t gamesAfter = 0;
    for (const auto& entry : fs::directory_iterator(save)) gamesAfter += entry.path().extension() == ".savedgame";
    EXPECT_EQ(gamesAfter, games) << "a game made before the kills loads: no fresh one was needed";
    EXPECT_EQ(log.find("checksum"), std::string::npos) << log;
    for (const auto& entry : fs::directory_iterator(save))
        EXPECT_FALSE(sys::IsOwnTemporaryName(entry.path().filename().string())) << "left behind";
    EXPECT_GE(games, 2u) << "the runs made new games";
    if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
