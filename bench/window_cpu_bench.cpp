// What the game costs in a real window on a machine without a GPU: the real game in an X server
// of its own (Xvfb, with openbox as the window manager when it is installed), drawn by whatever
// SDL and Mesa choose there (Mesa's software OpenGL, or the window's own surface), as a child
// process measured from outside. Without Xvfb every benchmark says it skipped, an error that ends
// the run with 1.
//
// BM_Window/scale/scene/renderer: the window at integer scale 1 or 2; scene 0 is the title menu
// (its arcs animated, measured after two seconds), 1 the first level of the Demo package in play
// (the console's "auto" keeps the ball in play; measured from frame 500); renderer 0 is SDL's
// default choice, 1 SDL_RENDER_DRIVER=software. Over ten seconds of wall time:
//   "cpu_share"         the whole process's CPU time (every thread) over the wall time, a share of
//                       one core of this machine,
//   "main_thread_share" the main thread's alone,
//   "copy_60hz_share"   the reference, timed in the same ten seconds: the share of a core that
//                       copying the 640 by 480 frame sixty times a second takes
//                       (bench/frame_copy_reference.h),
//   "cpu_x_copy_60hz", "main_thread_x_copy_60hz" the two shares over the reference: the figures
//                       that carry from machine to machine,
//   "presents_per_s"    the game's presents a second (counted by bench/present_meter, preloaded),
//   "rss_mb", "threads" the process's resident memory and threads at the end,
//   "cpu_target_x_copy_60hz", "rss_target_mb" what they should stay within (8 frame copies at
//                       scale 1, 12 at scale 2, 80 MB in play), and "cpu_x_target" the process's
//                       figure over its target,
//   "load"              the machine's one-minute load average when the measure began.
// Figures, not a pass or fail.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <fcntl.h>

#include "bench/benchmark_main.h"
#include "bench/first_level_script.h"
#include "bench/frame_copy_reference.h"
#include "bench/game_folder.h"
#include "bench/process_stats.h"
#include "bench/present_meter/present_meter.h"
#include "bench/shared_record.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kGame = GLIMMERBALL_PATH;
constexpr auto kMeasured = 10s;
constexpr int kPlayFrom = 500;  // the frame of play at which the measure begins
// The aims, in copies of the frame at 60 Hz, hold where the copy takes 0.8-1.2 % of a core (the EPYC
// of family 25 model 17 and the Xeon of docs/PERFORMANCE.md): some 7-10 % and 10-14 % of a core. Where
// it takes less (the page's EPYCs of family 25 model 1 and family 23 model 49) the same game reads
// more copies, and its share of a core is the figure to set beside the page's. The copy's own share
// ("copy_60hz_share") tells which a machine is, not its cache: those two EPYCs have the same L2, and
// the second's memcpy of the frame in game_frame_bench is slower than on family 25 model 17.
constexpr double kTargetScale1 = 8;
constexpr double kTargetScale2 = 12;

using bench_support::CpuSeconds;
using bench_support::MainThreadCpuSeconds;
using bench_support::ReadText;

// An executable of that name on the PATH, or nothing.
std::optional<fs::path> FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// A number field of /proc/PID/status ("VmRSS", in kB; "Threads").
long long StatusField(pid_t pid, const std::string& name) {
    std::istringstream status(ReadText("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::atoll(line.c_str() + name.size() + 1);
    }
    return 0;
}

pid_t Spawn(const std::vector<std::string>& words, const std::vector<std::pair<std::string, std::string>>& env,
            int keepFd = -1) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<std::string> copy = words;
        std::vector<char*> argv;
        for (std::string& word : copy) argv.push_back(word.data());
        argv.push_back(nullptr);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::freopen("/dev/null", "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The X server of the run and its window manager, started once for every benchmark.
struct XServer {
    pid_t server = -1;
    pid_t windowManager = -1;
    std::string display;  // ":N", empty when there is none
    std::string why;      // why there is none

    void Start() {
        const std::optional<fs::path> xvfb = FindProgram("Xvfb");
        if (!xvfb) {
            why = "skipped: Xvfb is not installed";
            return;
        }
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) {
            why = "skipped: no pipe for the X server's display number";
            return;
        }
        // The server picks a free display and writes its number to the pipe once it listens. The
        // screen holds the window at scale 2 with its title bar.
        server = Spawn({xvfb->string(), "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1920x1200x24",
                        "-nolisten", "tcp"},
                       {}, pipeFds[1]);
        close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeFds[0]);
        if (number.empty()) {
            why = "skipped: Xvfb did not start";
            Stop(server);
            server = -1;
            return;
        }
        display = ":" + number;
        if (const std::optional<fs::path> openbox = FindProgram("openbox")) {
            windowManager = Spawn({openbox->string()}, {{"DISPLAY", display}});
            std::this_thread::sleep_for(1s);
        }
    }

    void End() {
        Stop(windowManager);
        Stop(server);
    }
};

XServer xServer;

// The present meter's record of one run, in the run's folder.
class PresentMeter : public shared_record::File<present_meter::PresentMeterRecord> {
public:
    using File::File;
    long long Presents() const { return Get() != nullptr ? Get()->presents.load() : 0; }
};

// Waits until `ready` says so, looking every 50 ms, at most `limit`; false when it never did or
// the process ended. An ended process is reaped here and `ended` set: its pid may be another
// process's by now, not to be stopped.
template <typename Ready>
bool WaitUntil(Ready&& ready, pid_t pid, std::chrono::seconds limit, bool& ended) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (waitpid(pid, nullptr, WNOHANG) != 0) {
            ended = true;
            return false;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

void BM_Window(benchmark::State& state) {
    if (xServer.display.empty()) {
        state.SkipWithError(xServer.why.c_str());
        return;
    }
    const int scale = static_cast<int>(state.range(0));
    const bool play = state.range(1) != 0;
    const bool software = state.range(2) != 0;
    for (auto _ : state) {
        const fs::path folder = MakeGameFolder(kGame, "window_" + std::to_string(scale) + (play ? "_play" : "_title"));
        if (folder.empty()) {
            state.SkipWithError("no folder could be made for the game's run");
            return;
        }
        const PresentMeter meter(folder / "present_meter");
        std::ofstream(folder / "script.txt")
            << (play ? bench_support::kIntoPlay + "at " + std::to_string(kPlayFrom) + "\ncapture\n" : std::string());
        std::vector<std::pair<std::string, std::string>> env = {
            {"DISPLAY", xServer.display},
            {"LC_ALL", "en_GB.UTF-8"},
            {"SDL_AUDIODRIVER", "dummy"},  // the mixer runs as with a sound device, but nothing is heard
            {"LD_PRELOAD", PRESENT_METER_PATH},
            {present_meter::kFileVariable, meter.Path().string()}};
        if (software) env.emplace_back("SDL_RENDER_DRIVER", "software");
        const pid_t pid = Spawn({(folder / "glimmerball").string(), "--scale", std::to_string(scale), "--script",
                                 (folder / "script.txt").string(), "--capture", (folder / "capture").string()},
                                env);
        char first[40];
        std::snprintf(first, sizeof first, "frame-%06d.bmp", kPlayFrom);
        bool ended = false;
        const bool reached =
            play ? WaitUntil([&] { return fs::exists(folder / "capture" / first); }, pid, 120s, ended)
                 : WaitUntil(
                       [&] {
                           return ReadText(folder / "save" / "log.txt").find("Loaded fonts.\n") != std::string::npos;
                       },
                       pid, 60s, ended);
        if (!play) std::this_thread::sleep_for(2s);
        if (!reached || !meter.Open()) {
            if (!ended) Stop(pid);
            fs::remove_all(folder);
            state.SkipWithError("the game did not reach the screen to measure");
            return;
        }
        double load = 0;
        getloadavg(&load, 1);
        const auto start = std::chrono::steady_clock::now();
        const double cpu = CpuSeconds(pid), mainThread = MainThreadCpuSeconds(pid);
        const long long presents = meter.Presents();
        const double copyShare = bench_support::FrameCopyShareDuring(kMeasured);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double share = (CpuSeconds(pid) - cpu) / wall;
        const double mainThreadShare = (MainThreadCpuSeconds(pid) - mainThread) / wall;
        const double target = scale == 1 ? kTargetScale1 : kTargetScale2;
        state.counters["load"] = load;
        state.counters["threads"] = static_cast<double>(StatusField(pid, "Threads"));
        state.counters["rss_mb"] = static_cast<double>(StatusField(pid, "VmRSS")) / 1024.0;
        if (play) state.counters["rss_target_mb"] = 80;
        state.counters["presents_per_s"] = static_cast<double>(meter.Presents() - presents) / wall;
        state.counters["main_thread_share"] = mainThreadShare;
        state.counters["cpu_share"] = share;
        state.counters["copy_60hz_share"] = copyShare;
        state.counters["main_thread_x_copy_60hz"] = mainThreadShare / copyShare;
        state.counters["cpu_x_copy_60hz"] = share / copyShare;
        state.counters["cpu_target_x_copy_60hz"] = target;
        state.counters["cpu_x_target"] = share / copyShare / target;
        Stop(pid);
        fs::remove_all(folder);
    }
}

BENCHMARK(BM_Window)
    ->ArgNames({"scale", "play", "software"})
    ->Args({1, 0, 0})
    ->Args({2, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 1, 0})
    ->Args({1, 0, 1})
    ->Args({2, 0, 1})
    ->Args({1, 1, 1})
    ->Args({2, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    xServer.Start();
    if (xServer.display.empty()) std::printf("window_cpu_bench: %s\n", xServer.why.c_str());
    const int status = bench_support::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    xServer.End();
    return status;
}
