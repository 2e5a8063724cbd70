// The game killed at random moments while it saves: on the GAMES screen the player makes one new
// saved game after another (each saves the game left and the new one, the settings follow at the
// menus), and the kill can land in the middle of any write. After every kill each file of the
// save folder must be a whole version of itself that loads with its checksums intact, and in the
// end the game must start again and show the progress. `make test` runs a few dozen kills; `make
// kill-test` runs many more (GLIMMERBALL_KILLS).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/system/files.h"
#include "game/base/game_state.h"
#include "game/base/saved_game.h"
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

// Starts the game on the script and kills it after `micros` microseconds (or lets it end).
// True when the kill landed while it still ran.
bool RunAndKill(const fs::path& folder, const fs::path& script, useconds_t micros) {
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("LC_ALL", "en_GB.UTF-8", 1);
        const std::string program = (folder / "glimmerball").string();
        const std::string scriptPath = script.string();
        execl(program.c_str(), program.c_str(), "--headless", "--fixed-step", "--script", scriptPath.c_str(),
              "--frames", "100000", static_cast<char*>(nullptr));
        _exit(127);
    }
    usleep(micros);
    const bool killed = kill(child, SIGKILL) == 0;
    int status = 0;
    waitpid(child, &status, 0);
    return killed && WIFSIGNALED(status);
}

// Every player file of the save folder, checked as the game would read it.
::testing::AssertionResult SaveFolderIsWhole(const fs::path& save) {
    if (!fs::exists(save)) return ::testing::AssertionSuccess();
    for (const auto& entry : fs::directory_iterator(save)) {
        const fs::path path = entry.path();
        const std::string name = path.filename().string();
        if (!entry.is_regular_file() || sys::IsOwnTemporaryName(name)) continue;  // cleared at the next start
        if (path.extension() == ".savedgame") {
            SavedGame game;
            if (game.LoadFromFile(path.c_str()) <= 0 || game.damagedOnLoad)
                return ::testing::AssertionFailure() << name << " is torn or damaged";
        } else if (name == "settings.dat") {
            std::ifstream in(path, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SetDefaultSettings();
            if (bytes.size() < 8 || app.SerializeBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), true) <= 0)
                return ::testing::AssertionFailure() << name << " does not load (" << bytes.size() << " bytes)";
        }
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

    // The kills fall within the time one whole run takes on this machine, however fast or busy it
    // is: fixed delays would mostly land after the end on a fast machine and say nothing.
    const auto started = std::chrono::steady_clock::now();
    int status = -1;
    e2e::RunCommand("LC_ALL=en_GB.UTF-8 '" + (folder / "glimmerball").string() +
                        "' --headless --fixed-step --frames 100000 --script '" + scriptPath.string() + "'",
                    &status);
    ASSERT_EQ(status, 0) << "the run to be killed does not end by itself";
    const auto whole =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    ASSERT_TRUE(SaveFolderIsWhole(save)) << "after a whole run";
    std::mt19937 random(20261218);
    std::uniform_int_distribution<useconds_t> delay(static_cast<useconds_t>(whole.count() / 20),
                                                    static_cast<useconds_t>(whole.count() * 19 / 20));
    const int kills = KillCount();
    int landed = 0;
    for (int i = 0; i < kills; ++i) {
        landed += RunAndKill(folder, scriptPath, delay(random)) ? 1 : 0;
        ASSERT_TRUE(SaveFolderIsWhole(save)) << "after kill " << i + 1;
    }
    std::printf("kills survived: %d of %d runs\n", landed, kills);
    EXPECT_GT(landed, kills / 3) << "most runs must be killed while they run";

    // The game comes up again with the games made so far, and nothing tells of damage.
    size_t games = 0;
    for (const auto& entry : fs::directory_iterator(save)) games += entry.path().extension() == ".savedgame";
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
