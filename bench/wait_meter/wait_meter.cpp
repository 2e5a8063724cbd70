// The wait meter (wait_meter.h): stands in front of the C library's sleeps and, on the process's
// main thread, adds the processor time each sleep took (entering it, the switches away and back,
// leaving it) to the shared record. The standard library's and SDL's sleeps all come here through
// nanosleep or clock_nanosleep.
#include "bench/wait_meter/wait_meter.h"
#include "bench/shared_record.h"

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

namespace {

wait_meter::WaitMeterRecord* record = nullptr;

__attribute__((constructor)) void OpenRecord() {
    record = shared_record::MapExisting<wait_meter::WaitMeterRecord>(std::getenv(wait_meter::kFileVariable));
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
