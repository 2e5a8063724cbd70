/*
 * Gathers facts about the machine and its clocks and writes them to a log file as plain text. Each
 * report opens its LogFile, leaves at once if that is off, builds one string from plain appends
 * and AppendFormatted, and ends it with a blank line before the single write. A query that fails
 * puts a substitute line or value in the report instead of stopping it.
 */
#include "engine/core/system_report.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/system/clock.h"
#include "engine/system/machine.h"

namespace {

void AppendFormatted(std::string& text, const char* format, ...) GLIMMER_PRINTF_FORMAT(2, 3);

void AppendFormatted(std::string& text, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    // The first vsnprintf only measures, and it uses up the list it is given, so it works on a
    // copy and leaves the original for the real formatting.
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length > 0) {
        const size_t oldSize = text.size();
        // vsnprintf also writes a terminator, so the string grows by one byte more than the text
        // needs and is then trimmed: a 5-character result grows it by 6 and cuts it back to 5.
        text.resize(oldSize + static_cast<size_t>(length) + 1);
        std::vsnprintf(&text[oldSize], static_cast<size_t>(length) + 1, format, arguments);
        text.resize(oldSize + static_cast<size_t>(length));
    }
    va_end(arguments);
}

// Memory sizes in MB as the report has always shown them: the byte count in single precision.
double MegabytesSingle(uint64_t bytes) { return static_cast<float>(bytes) * 9.536743e-7f; }

double MegabytesDouble(uint64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

// Splits a 64-bit value for a pair of %u fields: 4294967298 is 2^32 + 2, so the high word is 1 and
// the low word 2. Going through uint64_t makes the shift well defined for negative values too.
uint32_t HighWord(int64_t value) { return static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32); }
uint32_t LowWord(int64_t value) { return static_cast<uint32_t>(static_cast<uint64_t>(value)); }

}  // namespace

std::string GetProcessorName() {
    std::string name = sys::MachineFacts().GetProcessorName();
    return name.empty() ? std::string("Unknown") : name;
}

void LogSystemInfo(const char* path) {
    const LogFile file(path);
    if (!file.IsOn()) return;
    sys::Machine& machine = sys::MachineFacts();
    std::string text;

    std::string oem;
    text += "OEM: ";
    // The condition runs before either branch is evaluated, so oem is already filled when it is
    // read. The fallback is wrapped in std::string to give both branches the same type.
    text += machine.GetOemInfo(oem) ? oem : std::string("Could not get oem info.");
    text += "\n";

    text += "Processor: ";
    text += GetProcessorName();
    text += "\n";

    std::string platform;
    text += "Platform: ";
    text += machine.GetPlatformType(platform) ? platform : std::string("Could not get platform info.");
    text += "\n";

    sys::OsVersion version;
    if (machine.GetOsVersion(version)) {
        AppendFormatted(text, "Version: %u.%u\nBuild %u\n", version.major, version.minor, version.build);
        AppendFormatted(text, "Platform: %u\n", version.platformId);
        if (!version.info.empty()) AppendFormatted(text, "Info: %s\n", version.info.c_str());
    } else {
        text += "Could not get version info.\n";
    }

    // Without the memory figures the lines would claim a machine with no memory at all.
    sys::MemoryStatus memory;
    if (machine.GetMemoryStatus(memory)) {
        AppendFormatted(text, "Mem load: %d\n", static_cast<int>(memory.memoryLoad));
        AppendFormatted(text, "Mem phys total: %.2f MB\n", MegabytesSingle(memory.totalPhysical));
        AppendFormatted(text, "Mem phys avail: %.2f MB\n", MegabytesSingle(memory.availablePhysical));
        AppendFormatted(text, "Mem virt total: %.2f MB\n", MegabytesSingle(memory.totalVirtual));
        AppendFormatted(text, "Mem virt avail: %.2f MB\n", MegabytesSingle(memory.availableVirtual));
    } else {
        text += "Could not get memory info.\n";
    }

    uint64_t freeToCaller = 0;
    uint64_t total = 0;
    if (machine.GetDiskSpace(freeToCaller, total)) {
        AppendFormatted(text, "Free disk: %.2f MB\n", MegabytesDouble(freeToCaller));
        AppendFormatted(text, "Total disk: %.2f MB\n", MegabytesDouble(total));
    } else {
        text += "Could not get disk info.\n";
    }

    text += "\n";
    file.Write(text.c_str());
}

void LogTimerInfo(const char* path) {
    const LogFile file(path);
    if (!file.IsOn()) return;
    sys::Clock& clock = sys::Clocks();
    // A call that fails reports 0 rather than whatever it may have left in its output.
    int64_t frequency = 0;
    if (!clock.QueryPerformanceFrequency(frequency)) frequency = 0;
    int64_t counter = 0;
    if (!clock.QueryPerformanceCounter(counter)) counter = 0;
    const uint32_t ticks = clock.GetTickCount();

    std::string text;
    AppendFormatted(text, "QPF: %u %u\n", HighWord(frequency), LowWord(frequency));
    AppendFormatted(text, "QPC: %u %u\n", HighWord(counter), LowWord(counter));
    // The same counter reading again, this time as one decimal number, so the two QPC lines always
    // describe the same moment.
    AppendFormatted(text, "QPC: %" PRIu64 "\n", static_cast<uint64_t>(counter));
    AppendFormatted(text, "GTC: %u\n", ticks);
    text += "\n";
    file.Write(text.c_str());
}
