#pragma once

#include <string>

#include "engine/system/clock.h"

namespace sys {

// A UTC time record as the user's local long date ("18 December 2026") and local time ("14:05"),
// in Windows-1252. False for a record that names no real moment (a zeroed one, month 13...).
bool FormatLocalDateAndTime(const TimeRecord& utc, std::string* date, std::string* time);

}  // namespace sys
