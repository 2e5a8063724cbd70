// What the frame loop's waiting costs: the real game run headless in real time (no fixed step, so
// the frame loop keeps to the display's rate itself, as it must where presents do not wait for
// vertical sync), as a child process measured from outside.
//
// BM_AnimatedTitleMenu and BM_PausedGame: the share of one core that the process takes over ten
// seconds of wall time on two screens that wait for the player ("cpu_share", CPU time over wall
// time). The title menu is not still: its arcs move every frame, so the frame loop draws it at the
// display's rate. The paused game is: after half a second of the same picture the loop slows to ten
// frames a second. Each is set beside the reference timed in the same ten seconds, the share that
// copying the 640 by 480 frame sixty times a second takes ("copy_60hz_share",
// bench/frame_copy_reference.h). The first over the second, "cpu_x_copy_60hz", is the figure that
// carries from machine to machine; its aim, "cpu_target_x_copy_60hz", is 10 frame copies.
//
// BM_PlayAtSixtyCap: the first level in play (the console's "auto" keeps the ball in play) at the
// settings' 60 fps cap, over the stretch of play between two frames of the script. "cpu_per_second"
// is the process's CPU time (every thread: the frame loop, the mixer, SDL's) per second of wall
// time; "fps" the frames shown per second. The reference, "sixty_frames", is the work and present
// of sixty of those very frames: the main thread's CPU time less what its sleeps took, which the
// wait meter (bench/wait_meter) preloaded into the game counts. "x_sixty_frames" is the first over
// the second (the aim is at most 1.5): what the loop's waits, the other threads and the sound add
// to the frames' own work. "sleeps_per_frame" counts the loop's waits (one a frame when it neither
// spins nor stalls), "metered_sleeps_per_frame" those the meter saw (the same when it saw them all).
//
// The same stretch also runs with --fixed-step and no cap, once before and once after, where
// nothing waits and every frame follows the last at once: "warm_sixty_frames" is the main thread's
// CPU time for sixty frames there, the mean of the two runs, and "x_warm_sixty_frames" the capped
// run's CPU per second over it. A frame that starts after a sleep costs more than one run back to
// back, its buffers having left the processor's caches meanwhile (on a virtual machine shared with
// others, a memory-bound frame two to three times as much), so this second ratio holds that cost
// besides the waits'.
//
// Figures, not a pass or fail.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/app.h"
#include "bench/benchmark_main.h"
#include "bench/first_level_script.h"
#include "bench/frame_copy_reference.h"
#include "bench/game_folder.h"
#include "bench/process_stats.h"
#include "bench/shared_record.h"
#include "bench/wait_meter/wait_meter.h"
#include "game/base/game_state.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kGame = GLIMMERBALL_PATH;
constexpr auto kMeasured = 10s;

using bench_support::kIntoPlay;
using bench_support::kToThePause;

// The two screens' aim, in copies of the frame at 60 Hz: where that copy takes 0.8-1.2 % of a core
// (the EPYC of family 25 model 17 and the Xeon of docs/PERFORMANCE.md), some 8-12 % of a core.
constexpr double kScreenTarget = 10;

// The stretch of play measured: from the capture of the first frame to that of the second (the
// ball has been at the bricks for a while at the first). Ten seconds at sixty frames a second.
constexpr int kPlayFrom = 500;
constexpr int kPlayTo = 1100;

using bench_support::CpuSeconds;
using bench_support::MainThreadCpuSeconds;
using bench_support::ReadText;

// How many times the process's main thread has gone to sleep so far: its waits.
long long MainThreadSleeps(pid_t pid) {
    std::istringstream status(ReadText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atoll(line.c_str() + line.find(':') + 1);
    }
    return 0;
}

// The wait meter's record of one run, in the run's folder.
class WaitMeter : public shared_record::File<wait_meter::WaitMeterRecord> {
public:
    using File::File;
    double WaitSeconds() const {
        return Get() != nullptr ? static_cast<double>(Get()->waitNanoseconds.load()) * 1e-9 : 0.0;
    }
    long long Waits() const { return Get() != nullptr ? Get()->waits.load() : 0; }
};

// Starts the game in the folder on the script with the run options, headless; with `meter`, the
// wait meter counts its sleeps.
pid_t Start(const fs::path& folder, const std::string& script, const std::vector<std::string>& options,
            const WaitMeter* meter = nullptr) {
    std::ofstream(folder / "script.txt") << script;
    std::vector<std::string> words = {(folder / "glimmerball").string(), "--headless", "--no-vsync", "--script",
                                      (folder / "script.txt").string()};
    words.insert(words.end(), options.begin(), options.end());
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        setenv("LC_ALL", "en_GB.UTF-8", 1);
        if (meter != nullptr && meter->Open()) {
            setenv("LD_PRELOAD", WAIT_METER_PATH, 1);
            setenv(wait_meter::kFileVariable, meter->Path().c_str(), 1);
        }
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    kill(pid, SIGTERM);  // SDL turns it into the window's close
    int status = 0;
    waitpid(pid, &status, 0);
}

// Waits until the file exists, looking every `step`, at most `limit`; false when it never came or
// the process ended.
bool WaitForFile(const fs::path& file, pid_t pid, std::chrono::microseconds step, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::error_code error;
    while (!fs::exists(file, error)) {
        if (std::chrono::steady_clock::now() > end || waitpid(pid, nullptr, WNOHANG) != 0) return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

// What a screen cost: the process's share of a core, and the reference's in the same time.
struct ScreenShare {
    double game = -1.0;  // negative when the run did not get to the screen
    double copy60Hz = 0;
};

// Starts the game on the script, waits until the log holds `ready` and `settle` more has passed,
// then measures.
ScreenShare MeasureScreen(const std::string& name, const std::string& script, const char* ready,
                          std::chrono::seconds settle) {
    ScreenShare share;
    const fs::path folder = MakeGameFolder(kGame, "idle_" + name);
    if (folder.empty()) return share;
    const pid_t pid = Start(folder, script, {});
    for (int tries = 0; tries < 300 && share.game < 0; ++tries) {
        if (ReadText(folder / "save" / "log.txt").find(ready) != std::string::npos) {
            std::this_thread::sleep_for(settle);
            const double before = CpuSeconds(pid);
            const auto start = std::chrono::steady_clock::now();
            share.copy60Hz = bench_support::FrameCopyShareDuring(kMeasured);
            const double used = CpuSeconds(pid) - before;
            share.game = used / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        } else {
            std::this_thread::sleep_for(100ms);
        }
    }
    Stop(pid);
    fs::remove_all(folder);
    return share;
}

void Report(benchmark::State& state, const ScreenShare& share) {
    if (share.game < 0) {
        state.SkipWithError("the game did not reach the screen to measure");
        return;
    }
    state.counters["cpu_share"] = share.game;
    state.counters["copy_60hz_share"] = share.copy60Hz;
    state.counters["cpu_x_copy_60hz"] = share.game / share.copy60Hz;
    state.counters["cpu_target_x_copy_60hz"] = kScreenTarget;
}

void BM_AnimatedTitleMenu(benchmark::State& state) {
    for (auto _ : state) Report(state, MeasureScreen("title", "", "Loaded fonts.\n", 2s));
}

void BM_PausedGame(benchmark::State& state) {
    // The pause comes some 250 frames after the level is set up.
    for (auto _ : state) Report(state, MeasureScreen("paused", kToThePause, "INIT GAME LEVEL", 8s));
}

// What one stretch of play cost, as measured between the captures of kPlayFrom and kPlayTo.
struct Stretch {
    bool reached = false;
    double wallSeconds = 0;
    double processCpu = 0;     // every thread
    double mainThreadCpu = 0;  // the frame loop: work, present and waits
    long long mainThreadSleeps = 0;
    double meteredWaitCpu = 0;  // of mainThreadCpu, what the sleeps took (a metered run's)
    long long meteredWaits = 0;
};

// Plays the first level into the stretch and measures it. The captures mark its ends: the file
// of a frame appears while that frame is presented (each end pays for one capture, so they cancel).
// A fixed-step run has no settings file: no cap, and nothing waits. A real-time run's sleeps are
// metered.
Stretch MeasurePlay(const std::string& name, bool fixedStep, const std::vector<uint8_t>& settings) {
    Stretch stretch;
    const fs::path folder = MakeGameFolder(kGame, "idle_" + name);
    if (folder.empty()) return stretch;
    const WaitMeter meter(folder / "wait_meter");
    if (!settings.empty()) {
        fs::create_directories(folder / "save");
        std::ofstream(folder / "save" / "settings.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(settings.data()), static_cast<std::streamsize>(settings.size()));
    }
    const std::string script =
        kIntoPlay + "at " + std::to_string(kPlayFrom) + "\ncapture\nat " + std::to_string(kPlayTo) + "\ncapture\n";
    std::vector<std::string> options = {"--capture", (folder / "capture").string()};
    if (fixedStep) options.push_back("--fixed-step");
    const pid_t pid = Start(folder, script, options, fixedStep ? nullptr : &meter);

    // A fixed-step run goes flat out, under a millisecond a frame: its ends are watched closely. A
    // real-time run's are looked for seldom, so that the looking does not disturb what it measures.
    const std::chrono::microseconds step = fixedStep ? 100us : 5000us;
    char name0[40], name1[40];
    std::snprintf(name0, sizeof name0, "frame-%06d.bmp", kPlayFrom);
    std::snprintf(name1, sizeof name1, "frame-%06d.bmp", kPlayTo);
    if (WaitForFile(folder / "capture" / name0, pid, step, 120s)) {
        const auto start = std::chrono::steady_clock::now();
        const double process = CpuSeconds(pid), mainThread = MainThreadCpuSeconds(pid);
        const long long sleeps = MainThreadSleeps(pid);
        const double waitCpu = meter.WaitSeconds();
        const long long waits = meter.Waits();
        if (WaitForFile(folder / "capture" / name1, pid, step, 120s)) {
            stretch.meteredWaitCpu = meter.WaitSeconds() - waitCpu;
            stretch.meteredWaits = meter.Waits() - waits;
            stretch.processCpu = CpuSeconds(pid) - process;
            stretch.mainThreadCpu = MainThreadCpuSeconds(pid) - mainThread;
            stretch.mainThreadSleeps = MainThreadSleeps(pid) - sleeps;
            stretch.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            stretch.reached = true;
        }
    }
    Stop(pid);
    fs::remove_all(folder);
    return stretch;
}

// A new player's settings file with the frame-rate cap at `cap`, written by the game's own code.
std::vector<uint8_t> SettingsWithCap(float cap) {
    SetDefaultSettings();
    gameState.frameRateCap = cap;
    return app.SettingsRecord();
}

void BM_PlayAtSixtyCap(benchmark::State& state) {
    const std::vector<uint8_t> capped = SettingsWithCap(60.0f);
    for (auto _ : state) {
        const Stretch before = MeasurePlay("reference", true, {});
        const Stretch play = MeasurePlay("capped", false, capped);
        const Stretch after = MeasurePlay("reference", true, {});
        if (!before.reached || !play.reached || !after.reached) {
            state.SkipWithError("the game did not reach the stretch of play to measure");
            return;
        }
        if (play.meteredWaits == 0) {
            state.SkipWithError("the wait meter saw no sleep of the capped run");
            return;
        }
        constexpr double kFrames = kPlayTo - kPlayFrom;
        const double sixtyFrames = (play.mainThreadCpu - play.meteredWaitCpu) / kFrames * 60.0;
        const double warmSixtyFrames = (before.mainThreadCpu + after.mainThreadCpu) / 2.0 / kFrames * 60.0;
        const double perSecond = play.processCpu / play.wallSeconds;
        state.counters["fps"] = kFrames / play.wallSeconds;
        state.counters["cpu_per_second"] = perSecond;
        state.counters["main_thread_per_second"] = play.mainThreadCpu / play.wallSeconds;
        state.counters["sleeps_per_frame"] = static_cast<double>(play.mainThreadSleeps) / kFrames;
        state.counters["metered_sleeps_per_frame"] = static_cast<double>(play.meteredWaits) / kFrames;
        state.counters["sixty_frames"] = sixtyFrames;
        state.counters["warm_sixty_frames"] = warmSixtyFrames;
        state.counters["x_warm_sixty_frames"] = perSecond / warmSixtyFrames;
        state.counters["x_sixty_frames"] = perSecond / sixtyFrames;
    }
}

BENCHMARK(BM_AnimatedTitleMenu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PausedGame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PlayAtSixtyCap)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return bench_support::BenchmarkMain(argc, argv); }
