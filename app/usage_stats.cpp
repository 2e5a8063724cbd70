/*
 * Keeps the usage record as two parallel arrays of texts and moves it to and from one encoded
 * registry value. Loading decodes the value into pairs, renews the identity facts when there is no
 * record or it has another version, and copies the stored totals into the globals minutesPlayed
 * and runCount. UpdateOnExit writes those globals back and saves, so LoadOrCreate must come first,
 * or the stored totals are replaced by fresh ones.
 */
#include "app/usage_stats.h"

#include <cstdio>
#include <string>

#include "app/guid.h"
#include "engine/core/log.h"
#include "engine/system/clock.h"
#include "engine/system/machine.h"
#include "engine/system/registry.h"

uint32_t minutesPlayed = 0;
uint32_t runCount = 0;

namespace {

constexpr const char* kVersion = "3.1";
constexpr const char* kStatsKey = "Software\\Brevant Graphics\\Config";
constexpr const char* kValueName = "Config";
// Every byte of the joined text is stored shifted by this much (mod 256), as two hex digits.
constexpr unsigned kEncodingOffset = 0x47;
// The value is read into a buffer of 4048 bytes of wide characters, its terminator included.
constexpr size_t kMaxStoredLength = 4048 / 2 - 1;

String KeyPath(const char* subKey) {
    String path = kStatsKey;
    path += "\\";
    path += subKey;
    return path;
}

// The first match wins and -1 means absent. The index is used for values too, so keys and values
// must grow together.
int FindKey(const Array<String>& keys, const char* key) {
    for (int i = 0; i < keys.Count(); ++i) {
        if (keys[i] == key) return i;
    }
    return -1;
}

}  // namespace

void FormatStatsTime(const sys::TimeRecord& t, char* out, size_t size) {
    std::snprintf(out, size, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
}

bool UsageStats::Set(const char* key, const char* value) {
    if (key == nullptr || value == nullptr) return false;
    String stored = value;
    for (uint32_t i = 0; i < stored.Length(); ++i) {
        if (stored[i] == ',') stored[i] = ';';
    }
    const int index = FindKey(keys, key);
    if (index >= 0) {
        values[index] = stored;
        return true;
    }
    keys.Add(key);
    values.Add(stored);
    return false;
}

String UsageStats::Get(const char* key) const {
    String value;
    GetValue(key, value);
    return value;
}

bool UsageStats::GetValue(const char* key, String& out) const {
    if (key == nullptr) return false;
    const int index = FindKey(keys, key);
    if (index < 0 || index >= values.Count()) return false;
    out = values[index];
    return true;
}

void UsageStats::GetInt(const char* key, int32_t& out) const {
    String value;
    if (!GetValue(key, value)) return;
    int parsed = 0;
    if (std::sscanf(value.c_str(), "%d", &parsed) == 1) out = parsed;
}

void UsageStats::SetNow(const char* key) {
    char text[40];  // room for any 16-bit field
    FormatStatsTime(sys::Clocks().GetSystemTime(), text, sizeof text);
    Set(key, text);
}

// A missing or unreadable date counts as another day, which is how a new record gets its first
// day. The time after the date is ignored.
bool UsageStats::IsNotToday(const char* key) const {
    String value;
    if (!GetValue(key, value)) return true;
    int month = 0, day = 0, year = 0;
    if (std::sscanf(value.c_str(), "%02d/%02d/%04d", &month, &day, &year) != 3) return true;
    const sys::TimeRecord now = sys::Clocks().GetSystemTime();
    return month != now.month || day != now.day || year != now.year;
}

// Joins the pairs as "key,value,key,value" and shifts each byte: the pair A and 1 gives "A,1",
// stored as "887378" (0x41, 0x2c and 0x31, each plus 0x47).
String UsageStats::Encode() const {
    String plain;
    for (int i = 0; i < keys.Count() && i < values.Count(); ++i) {
        if (i > 0) plain += ",";
        plain += keys[i];
        plain += ",";
        plain += values[i];
    }
    std::string hex;
    hex.reserve(plain.Length() * 2);
    for (uint32_t i = 0; i < plain.Length(); ++i) {
        char pair[3];
        // The mask keeps the sum to two digits: 0xC0 + 0x47 is 0x107 and is stored as "07".
        std::snprintf(pair, sizeof pair, "%02x", (static_cast<unsigned char>(plain[i]) + kEncodingOffset) & 0xFFu);
        hex += pair;
    }
    return hex.c_str();
}

bool UsageStats::Decode(const char* encoded) {
    if (encoded == nullptr) return false;
    String plain;
    // An odd last digit has no partner and is left out.
    for (const char* p = encoded; p[0] != 0 && p[1] != 0; p += 2) {
        const char pair[3] = {p[0], p[1], 0};
        unsigned byte = 0;
        char rest = 0;
        // Just one conversion means both characters were hex digits; "4g" gives two, the g landing
        // in rest.
        if (std::sscanf(pair, "%2x%c", &byte, &rest) != 1) continue;  // an unreadable pair is skipped
        plain += static_cast<char>((byte - kEncodingOffset) & 0xFFu);
    }
    if (plain.IsEmpty()) return false;
    Array<String> pieces;
    String::Split(plain, ",", pieces);
    // Set replaces the value of a key already present, so a repeated key ends with its last value.
    // A last piece without a partner is dropped: "A,1,B" sets only A.
    for (int i = 0; i + 1 < pieces.Count(); i += 2) Set(pieces[i].c_str(), pieces[i + 1].c_str());
    return true;
}

bool UsageStats::Load(const char* subKey) {
    sys::RegistryKey key;
    std::string stored;
    if (!key.Open(sys::RegistryRoot::LocalMachine, KeyPath(subKey).c_str()) || !key.ReadString(kValueName, stored) ||
        stored.size() > kMaxStoredLength)
        return false;
    return Decode(stored.c_str());
}

bool UsageStats::Save(const char* subKey) const {
    sys::RegistryKey key;
    if (!key.Create(sys::RegistryRoot::LocalMachine, KeyPath(subKey).c_str())) return false;
    return key.WriteString(kValueName, Encode().c_str());
}

void UsageStats::LoadOrCreate() {
    // The result is not needed: without a readable record FirstPlayed is empty, and the next test
    // fills the record in.
    Load(kSubKey);
    // A change of version also renews Id and FirstPlayed, while TimePlayed, Sessions and
    // NumDaysPlayed carry on.
    if (Get("FirstPlayed").IsEmpty() || Get("Version") != kVersion) {
        String id;
        MakeGuidString(id);
        Set("Id", id.c_str());
        Set("Version", kVersion);
        SetNow("FirstPlayed");
        std::string oem;
        if (!sys::MachineFacts().GetOemInfo(oem) || oem.empty()) oem = "PC";
        Set("OEM", oem.substr(0, 256).c_str());
        sys::OsVersion os;
        char version[32] = "0";
        if (sys::MachineFacts().GetOsVersion(os)) std::snprintf(version, sizeof version, "%u.%u", os.major, os.minor);
        Set("OSVersion", version);
    }
    int32_t minutes = 0;
    GetInt("TimePlayed", minutes);
    minutesPlayed = static_cast<uint32_t>(minutes);
    int32_t runs = 0;
    GetInt("Sessions", runs);
    // Counts this start: a stored 4 becomes 5. UpdateOnExit writes the number without adding to
    // it, so further calls in this run do not count it again.
    runCount = static_cast<uint32_t>(runs) + 1;
    // Saves at once, so the start is counted even if the run never reaches its normal end.
    UpdateOnExit();
}

void UsageStats::UpdateOnExit() {
    // The days on which the game ran: one more only when the last run was on another day.
    int32_t days = 0;
    GetInt("NumDaysPlayed", days);
    // Must be asked before SetNow moves LastPlayed to today; after that the day would never count.
    if (IsNotToday("LastPlayed")) days += 1;
    if (days < 1) days = 1;
    char number[16];
    std::snprintf(number, sizeof number, "%d", days);
    Set("NumDaysPlayed", number);
    std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(minutesPlayed));
    Set("TimePlayed", number);
    std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(runCount));
    Set("Sessions", number);
    SetNow("LastPlayed");
    // The run goes on either way; the log says why the record did not move on.
    if (!Save(kSubKey)) Log("Cannot write the usage record to the registry: this update of it is lost.\n");
}
