// What a still screen costs: the real game run headless in real time (no fixed step, so the frame
// loop keeps to the display's rate itself, as it must where presents do not wait for vertical
// sync), and the share of one core that its process takes over ten seconds of wall time on the
// title menu and in a paused game. The counter "cpu_share" is CPU time over wall time in the
// same run; the aim is below 0.10. A figure, not a pass or fail.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kGame = GLIMMERBALL_PATH;
constexpr auto kMeasured = 10s;

// Title menu to the first level's pause menu on the default device: the GAMES screen, its
// first-visit question answered No, Start, the intro ended, the level's two questions answered No,
// then the back key.
constexpr const char* kToThePause =
    "at 6\nkey 40\nwait 2\nkey 193\n"
    "at 40\ntap 398 251\nat 60\ntap 515 332\n"
    "at 130\nkey 193\nat 215\ntap 386 258\nat 235\ntap 405 266\n"
    "at 255\nkey 196\n";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// User plus system time of a process so far, in seconds (from /proc, in clock ticks).
double CpuSeconds(pid_t pid) {
    std::istringstream stat(ReadText("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    // The name (field 2) is in parentheses and has no blanks here; utime and stime are 14 and 15.
    for (int i = 1; i < 14 && stat >> field; ++i) {
    }
    long long user = 0, system = 0;
    stat >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A program folder of its own, so that the run's saves and lock do not meet anyone else's.
fs::path MakeFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("glimmerball_idle_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(kGame, folder / "glimmerball");
    fs::copy_file(kGame.parent_path() / "demo.zip", folder / "demo.zip");
    fs::copy(kGame.parent_path() / "languages", folder / "languages", fs::copy_options::recursive);
    return folder;
}

// Starts the game on the script, waits until the log holds `ready` and `settle` more has passed,
// then measures. The share of a core, or a negative number when the run did not get there.
double MeasureStillScreen(const std::string& name, const char* script, const char* ready, std::chrono::seconds settle) {
    const fs::path folder = MakeFolder(name);
    std::ofstream(folder / "script.txt") << script;
    const std::string program = (folder / "glimmerball").string();
    const std::string scriptPath = (folder / "script.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("LC_ALL", "en_GB.UTF-8", 1);
        std::freopen("/dev/null", "w", stderr);
        execl(program.c_str(), program.c_str(), "--headless", "--no-vsync", "--script", scriptPath.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    double share = -1.0;
    for (int tries = 0; tries < 300 && share < 0; ++tries) {
        if (ReadText(folder / "save" / "log.txt").find(ready) != std::string::npos) {
            std::this_thread::sleep_for(settle);
            const double before = CpuSeconds(pid);
            const auto start = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(kMeasured);
            const double used = CpuSeconds(pid) - before;
            share = used / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } else {
            std::this_thread::sleep_for(100ms);
        }
    }
    kill(pid, SIGTERM);  // SDL turns it into the window's close
    int status = 0;
    waitpid(pid, &status, 0);
    fs::remove_all(folder);
    return share;
}

void Report(benchmark::State& state, double share) {
    if (share < 0) {
        state.SkipWithError("the game did not reach the screen to measure");
        return;
    }
    state.counters["cpu_share"] = share;
}

void BM_TitleMenuStill(benchmark::State& state) {
    for (auto _ : state) Report(state, MeasureStillScreen("title", "", "Loaded fonts.\n", 2s));
}

void BM_PausedGame(benchmark::State& state) {
    // The pause comes some 250 frames after the level is set up.
    for (auto _ : state) Report(state, MeasureStillScreen("paused", kToThePause, "INIT GAME LEVEL", 8s));
}

BENCHMARK(BM_TitleMenuStill)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PausedGame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
