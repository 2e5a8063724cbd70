#pragma once

#include <string>

// The start-up reports that describe the machine in the log. Each builds its whole text first and
// appends it in one write to the file at path (nothing is written when the path is null, empty or
// too long for a log path).

// OEM, processor, platform, OS version, memory and storage.
void LogSystemInfo(const char* path);
// The high-resolution counter's frequency and value and the tick count.
void LogTimerInfo(const char* path);
// The machine's processor model name, "Unknown" when it does not say.
std::string GetProcessorName();
