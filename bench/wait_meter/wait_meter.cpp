// The wait meter (wait_meter.h): stands in front of the C library's sleeps and, on the process's
// main thread, adds the processor time each sleep took (entering it, the switches away and back,
// leaving it) to the shared record. The standard library's and SDL's sleeps all come here through
// nanosleep or clock_nanosleep.
#include "bench/wait_meter/wait_meter.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

wait_meter::WaitMeterRecord* record = nullptr;

__attribute__((constructor)) void OpenRecord() {
    const char* path = std::getenv(wait_meter::kFileVariable);
    if (path == nullptr) return;
    const int file = open(path, O_RDWR | O_CLOEXEC);
    if (file < 0) return;
    void* mapped = mmap(nullptr, sizeof(wait_meter::WaitMeterRecord), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    close(file);
    if (mapped != MAP_FAILED) record = static_cast<wait_meter::WaitMeterRecord*>(mapped);
}

bool OnMainThread() { return gettid() == getpid(); }

int64_t ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

template <typename Sleep>
int Metered(Sleep sleep) {
    if (record == nullptr || !OnMainThread()) return sleep();
    const int64_t before = ThreadNanoseconds();
    const int result = sleep();
    record->waitNanoseconds.fetch_add(ThreadNanoseconds() - before, std::memory_order_relaxed);
    record->waits.fetch_add(1, std::memory_order_relaxed);
    return result;
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int nanosleep(const timespec* wanted, timespec* left) {
    static const auto next = Next<int (*)(const timespec*, timespec*)>("nanosleep");
    return Metered([&] { return next(wanted, left); });
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec* wanted, timespec* left) {
    static const auto next = Next<int (*)(clockid_t, int, const timespec*, timespec*)>("clock_nanosleep");
    return Metered([&] { return next(clock, flags, wanted, left); });
}
