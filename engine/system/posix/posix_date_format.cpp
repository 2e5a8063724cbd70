/*
 * Turns a UTC record into the local date and time as Windows-1252 texts, by way of the seconds
 * since 1970.
 */
#include "engine/system/date_format.h"

#include <ctime>

#include "engine/core/text_encoding.h"

namespace sys {

bool FormatLocalDateAndTime(const TimeRecord& utc, std::string* date, std::string* time) {
    if (date == nullptr || time == nullptr) return false;
    // Only each field's own range is checked; timegm carries the rest over, so 31 February 2023
    // comes out as 3 March.
    if (utc.year < 1970 || utc.month < 1 || utc.month > 12 || utc.day < 1 || utc.day > 31 || utc.hour > 23 ||
        utc.minute > 59 || utc.second > 60) {
        return false;
    }
    std::tm fields{};
    fields.tm_year = utc.year - 1900;
    fields.tm_mon = utc.month - 1;
    fields.tm_mday = utc.day;
    fields.tm_hour = utc.hour;
    fields.tm_min = utc.minute;
    fields.tm_sec = utc.second;
    // -1 would also be the last second of 1969, but the year check has excluded that, so here it
    // means failure.
    const std::time_t moment = timegm(&fields);
    std::tm local{};
    if (moment == static_cast<std::time_t>(-1) || localtime_r(&moment, &local) == nullptr) return false;
    char dateText[64];
    char timeText[32];
    // strftime returns 0 when the text does not fit. Both texts are made before either output is
    // written, so a failure leaves the caller's strings alone.
    if (std::strftime(dateText, sizeof dateText, "%e %B %Y", &local) == 0) return false;
    if (std::strftime(timeText, sizeof timeText, "%H:%M", &local) == 0) return false;
    const char* start = dateText;
    while (*start == ' ') ++start;  // %e pads single-digit days
    *date = Utf8ToWindows1252(start);
    *time = Utf8ToWindows1252(timeText);
    return true;
}

}  // namespace sys
