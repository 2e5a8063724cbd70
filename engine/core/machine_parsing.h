#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/system/machine.h"

// The text parsing behind the machine facts, kept apart so that it can be checked against sample
// texts without the machine's own files.
namespace sys {

// "de_DE.UTF-8" -> "German"; C, POSIX, empty and unknown languages -> "English".
std::string LanguageNameFromLocale(std::string_view locale);

// The kernel release ("6.1.0-18-amd64"): major, minor and the patch number as the build.
void ParseKernelRelease(std::string_view release, OsVersion& out);

// /proc/meminfo's text; false when MemTotal is missing. Load = 100 - available * 100 / total.
bool ParseMemInfo(std::string_view text, MemoryStatus& out);

// The value of the first "key : value" line of /proc/cpuinfo with this key, or "".
std::string CpuInfoValue(std::string_view text, std::string_view key);

}  // namespace sys
