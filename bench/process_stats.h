#pragma once

// What the benchmarks that run the game as a child process read of it from outside: its CPU time,
// every thread's and the main thread's alone.
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace bench_support {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// User plus system time of a process so far (every thread, those ended too), in seconds.
inline double CpuSeconds(pid_t pid) {
    clockid_t clock{};
    timespec now{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &now) == 0)
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    // Else from /proc, in clock ticks. The name (field 2) is in parentheses and has no blanks
    // here; utime and stime are fields 14 and 15.
    std::istringstream stat(ReadText("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    for (int i = 1; i < 14 && stat >> field; ++i) {
    }
    long long user = 0, system = 0;
    stat >> user >> system;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The CPU time of the process's main thread alone so far, in seconds (the scheduler's count, in
// nanoseconds).
inline double MainThreadCpuSeconds(pid_t pid) {
    std::istringstream stat(ReadText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat"));
    long long nanoseconds = 0;
    stat >> nanoseconds;
    return static_cast<double>(nanoseconds) * 1e-9;
}

}  // namespace bench_support
