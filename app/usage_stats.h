#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/string.h"
#include "engine/system/clock.h"

// How the game is used on this machine: an identifier, the version, first and last play, the
// machine's maker and system version, the runs, the minutes played and the days played, kept as
// text keys with text values in one encoded string of the registry file. Read and counted at
// start-up, written again at start-up and when the window goes.
class UsageStats {
public:
    static constexpr const char* kSubKey = "QZP";

    void LoadOrCreate();
    void UpdateOnExit();

    // True when the key existed and its value was replaced; false when the pair was appended (or
    // an argument is null, when nothing happens). Commas in a value become semicolons: the record
    // is stored comma-separated, and a comma would shift every later pair.
    bool Set(const char* key, const char* value);
    String Get(const char* key) const;
    bool GetValue(const char* key, String& out) const;
    // Reads the value with "%d" into out when the key exists and it parses; out stays otherwise.
    void GetInt(const char* key, int32_t& out) const;
    // The current UTC time, "MM/DD/YYYY hh:mm:ss".
    void SetNow(const char* key);
    // False only when the value starts with today's UTC date "MM/DD/YYYY".
    bool IsNotToday(const char* key) const;

    bool Load(const char* subKey);
    bool Save(const char* subKey) const;

    // The stored form of the record and its reading (the encoding is the program's own).
    String Encode() const;
    // Appends the pairs of an encoded text; false when nothing could be read.
    bool Decode(const char* encoded);

    Array<String> keys;
    Array<String> values;
};

// The time format of the usage record and of the statistics requests: "MM/DD/YYYY hh:mm:ss".
void FormatStatsTime(const sys::TimeRecord& t, char* out, size_t size);

extern uint32_t minutesPlayed;  // minutes of play; the game frame counts them
extern uint32_t runCount;       // starts of the program
