// Two copies of the game on one program folder: started at the same moment, as a double click on a
// desktop launcher starts them, or one after the other with the first one's lock file deleted in
// between. Exactly one plays, and the other ends before it touches the save folder. A library
// preloaded into the game makes copies reach the single-instance lock together, or holds one with
// the lock taken (see start_together/start_together.cpp), whatever the machine's speed or load.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kExecutable = GLIMMERBALL_PATH;
constexpr auto kPatience = std::chrono::seconds(120);

// A copy of the game, started with the meeting library in front.
struct Copy {
    pid_t pid = 0;
    int status = -1;
    bool ended = false;
    fs::path output;

    void Start(const fs::path& folder, const fs::path& meeting, const std::string& name) {
        output = folder / (name + ".txt");
        pid = fork();
        if (pid != 0) return;
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("LC_ALL", "en_GB.UTF-8", 1);
        setenv("LD_PRELOAD", START_TOGETHER_PATH, 1);
        setenv("GLIMMERBALL_START_TOGETHER", meeting.c_str(), 1);
        // A sanitizer runtime would refuse to start behind the preloaded library.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        const std::string program = (folder / "glimmerball").string();
        execl(program.c_str(), program.c_str(), "--headless", "--fixed-step", "--frames", "30",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    bool Ended() {
        if (!ended && pid > 0 && waitpid(pid, &status, WNOHANG) == pid) ended = true;
        return ended;
    }
    void Stop() {
        if (pid <= 0 || Ended()) return;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ended = true;
    }
    bool EndedWithStatusZero() const { return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    std::string Output() const { return e2e::ReadText(output); }
};

template <typename Condition>
bool WaitUntil(Condition condition) {
    const auto until = Clock::now() + kPatience;
    while (!condition()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Every file of the save folder but the lock, with its bytes and its time of change.
std::map<std::string, std::pair<std::string, fs::file_time_type>> SaveFolderAsItIs(const fs::path& save) {
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::directory_iterator(save)) {
        if (entry.path().extension() == ".lock") continue;
        files[entry.path().filename().string()] = {e2e::ReadText(entry.path()), entry.last_write_time()};
    }
    return files;
}

TEST(TwoCopies, StartedTogetherOnlyOnePlaysAndTheOtherLeavesTheSaveFolderAlone) {
    if (!fs::exists(kExecutable.parent_path() / "demo.zip")) GTEST_SKIP() << "the data package has not been generated";
    const fs::path folder = e2e::MakeProgramFolder("glimmerball_two_copies", kExecutable, "glimmerball", true);
    const fs::path save = folder / "save";
    int status = -1;
    const std::string first = e2e::RunCommand(
        "LC_ALL=en_GB.UTF-8 '" + (folder / "glimmerball").string() + "' --headless --fixed-step --frames 8", &status);
    ASSERT_EQ(status, 0) << first;
    const auto before = SaveFolderAsItIs(save);
    ASSERT_TRUE(before.count("log.txt") && before.count("settings.dat")) << "the first run saved nothing";

    const fs::path meeting = folder / "meeting";
    fs::create_directories(meeting);
    Copy copies[2];
    copies[0].Start(folder, meeting, "a");
    copies[1].Start(folder, meeting, "b");
    int loser = -1;
    const bool oneEnded = WaitUntil([&] {
        for (int i = 0; i < 2; ++i) {
            if (copies[i].Ended()) loser = i;
        }
        return loser >= 0;
    });
    Copy& refused = copies[loser >= 0 ? loser : 0];
    Copy& holder = copies[loser >= 0 ? 1 - loser : 1];
    const bool holderWaited = !holder.Ended() && fs::exists(meeting / ("holding-" + std::to_string(holder.pid)));
    const auto after = SaveFolderAsItIs(save);
    std::ofstream(meeting / "go").flush();
    const bool holderEnded = WaitUntil([&] { return holder.Ended(); });
    holder.Stop();
    refused.Stop();
    ASSERT_TRUE(oneEnded) << "neither copy ended while the lock's holder waited";
    ASSERT_TRUE(holderWaited) << "the copy still running did not hold the lock, or both ended:\n"
                              << copies[0].Output() << "\n"
                              << copies[1].Output();

    // The copy that lost brought the holder forward, said so and ended before touching anything.
    const std::string refusal = refused.Output();
    EXPECT_TRUE(refused.EndedWithStatusZero()) << refusal;
    EXPECT_NE(refusal.find("Glimmerball Demo is already running (process " + std::to_string(holder.pid) +
                           "): its window comes to the front."),
              std::string::npos)
        << refusal;
    EXPECT_TRUE(after == before) << "the copy that did not run wrote in the save folder:\n" << refusal;

    // The holder played its run to the end.
    const std::string played = holder.Output();
    ASSERT_TRUE(holderEnded) << played;
    EXPECT_TRUE(holder.EndedWithStatusZero()) << played;
    EXPECT_EQ(played.find("already running"), std::string::npos) << played;
    EXPECT_EQ(played.find("held by another instance"), std::string::npos) << played;
    EXPECT_NE(e2e::ReadText(save / "log.txt").find("Loaded fonts.\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(save / "Glimmerball Demo WndCls.lock")) << "the holder's lock stayed after its end";
    if (!HasFailure()) fs::remove_all(folder);
}

// The running copy's lock file deleted from outside (a clean-up tool, a sync program, a player
// tidying the folder), and then a second copy started: it is refused, says that another copy holds
// the save folder, and writes nothing there, so the first copy's game is what stays saved. The
// meeting library holds the first copy with its locks taken, as it idles on the title; it meets no
// partner there, since the test leaves an arrival for it.
TEST(TwoCopies, WithTheLockFileDeletedASecondCopyIsStillRefusedAndTheFirstOnesGameStays) {
    if (!fs::exists(kExecutable.parent_path() / "demo.zip")) GTEST_SKIP() << "the data package has not been generated";
    const fs::path folder = e2e::MakeProgramFolder("glimmerball_lock_deleted", kExecutable, "glimmerball", true);
    const fs::path save = folder / "save";
    const std::string program =
        "LC_ALL=en_GB.UTF-8 '" + (folder / "glimmerball").string() + "' --headless --fixed-step";
    int status = -1;
    const std::string earlier = e2e::RunCommand(program + " --frames 8", &status);
    ASSERT_EQ(status, 0) << earlier;

    const fs::path meeting = folder / "meeting";
    fs::create_directories(meeting);
    std::ofstream(meeting / "arrived-alone").flush();
    Copy first;
    first.Start(folder, meeting, "first");
    const fs::path lock = save / "Glimmerball Demo WndCls.lock";
    const bool holding =
        WaitUntil([&] { return first.Ended() || fs::exists(meeting / ("holding-" + std::to_string(first.pid))); }) &&
        !first.Ended();
    const std::string named = e2e::ReadText(lock);
    const bool removed = fs::remove(lock);
    const auto before = SaveFolderAsItIs(save);
    const std::string refusal = e2e::RunCommand(program + " --frames 30", &status);
    const auto after = SaveFolderAsItIs(save);
    const bool lockMade = fs::exists(lock);
    std::ofstream(meeting / "go").flush();
    const bool firstEnded = WaitUntil([&] { return first.Ended(); });
    first.Stop();
    ASSERT_TRUE(holding) << "the first copy ended before it held the lock:\n" << first.Output();
    ASSERT_EQ(named, std::to_string(first.pid) + "\nGlimmerball Demo\n") << "the first copy did not hold the lock";
    ASSERT_TRUE(removed);

    // The second copy ended at once, told why, and touched nothing of the first copy's.
    EXPECT_EQ(status, 0) << refusal;
    EXPECT_NE(refusal.find("Glimmerball Demo is already running: another copy holds the save folder "),
              std::string::npos)
        << refusal;
    EXPECT_NE(refusal.find("save/, but its lock file is gone, so it could not be asked to come to the front."),
              std::string::npos)
        << refusal;
    EXPECT_TRUE(after == before) << "the copy that did not run wrote in the save folder:\n" << refusal;
    EXPECT_FALSE(lockMade) << "the copy that did not run made a lock file";

    // The first copy played its run to the end and saved its game whole.
    const std::string played = first.Output();
    ASSERT_TRUE(firstEnded) << played;
    EXPECT_TRUE(first.EndedWithStatusZero()) << played;
    EXPECT_EQ(played.find("already running"), std::string::npos) << played;
    const auto saved = SaveFolderAsItIs(save);
    std::string game;  // named after the player
    for (const auto& [name, file] : saved) {
        if (fs::path(name).extension() == ".savedgame") game = name;
    }
    ASSERT_TRUE(saved.count("settings.dat") && !game.empty() && after.count(game)) << played;
    for (const std::string& name : {std::string("settings.dat"), game}) {
        EXPECT_TRUE(e2e::PlayerFileLoads(save / name));
        EXPECT_GT(saved.at(name).second, after.at(name).second) << name << " was not saved by the first copy";
    }
    EXPECT_NE(e2e::ReadText(save / "log.txt").find("Loaded fonts.\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(lock));
    if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
