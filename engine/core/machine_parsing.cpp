/*
 * Turns locale names, kernel releases and the text of /proc files into plain values, working on
 * string views and touching no files itself. The two /proc parsers walk their text line by line
 * and split each line at its first colon. Trim and LeadingNumber do the shared low-level work, and
 * LeadingNumber also moves the view past the digits it read, so a caller can go on from there.
 */
#include "engine/core/machine_parsing.h"

#include <cctype>
#include <cstdlib>

namespace sys {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Takes the digits off the front of text and returns their value, capped at 0xFFFFFFFF. The value
// stops growing once it reaches the cap, so the 64-bit sum cannot overflow, but the remaining
// digits are still removed. Without a leading digit the result is 0 and text is unchanged.
uint32_t LeadingNumber(std::string_view& text) {
    uint64_t value = 0;
    while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) {
        if (value < 0xFFFFFFFFu) value = value * 10 + static_cast<uint64_t>(text.front() - '0');
        text.remove_prefix(1);
    }
    return value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

struct LanguageEntry {
    const char* code;
    const char* name;
};

// Codes are in lower case because the lookup lowers the locale's letters before comparing.
constexpr LanguageEntry kLanguages[] = {
    {"en", "English"},   {"de", "German"},     {"fr", "French"},  {"es", "Spanish"}, {"it", "Italian"},
    {"nl", "Dutch"},     {"pt", "Portuguese"}, {"sv", "Swedish"}, {"da", "Danish"},  {"nb", "Norwegian"},
    {"nn", "Norwegian"}, {"no", "Norwegian"},  {"fi", "Finnish"}, {"pl", "Polish"},  {"cs", "Czech"},
    {"hu", "Hungarian"}, {"ru", "Russian"},    {"el", "Greek"},   {"tr", "Turkish"}, {"ja", "Japanese"},
    {"zh", "Chinese"},   {"ko", "Korean"},
};

}  // namespace

std::string LanguageNameFromLocale(std::string_view locale) {
    // The language is the part before the territory, the codeset and the modifier.
    size_t end = 0;
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) ++end;
    // "pt_BR" gives "pt"; "C" gives "c", which matches no entry and falls through to English.
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const LanguageEntry& entry : kLanguages) {
        if (code == entry.code) return entry.name;
    }
    return "English";
}

// Parts that are absent stay 0. "6.1.0-18-amd64" gives 6, 1 and 0; reading stops at the '-'.
void ParseKernelRelease(std::string_view release, OsVersion& out) {
    out.major = LeadingNumber(release);
    out.minor = 0;
    out.build = 0;
    if (!release.empty() && release.front() == '.') {
        release.remove_prefix(1);
        out.minor = LeadingNumber(release);
        if (!release.empty() && release.front() == '.') {
            release.remove_prefix(1);
            out.build = LeadingNumber(release);
        }
    }
}

bool ParseMemInfo(std::string_view text, MemoryStatus& out) {
    uint64_t total = 0, available = 0, freeMemory = 0, buffers = 0, cached = 0, swapTotal = 0, swapFree = 0;
    bool haveTotal = false, haveAvailable = false;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, colon);
        std::string_view rest = Trim(line.substr(colon + 1));
        // Stops at the unit after the number: "16384 kB" gives 16384.
        const uint64_t kib = LeadingNumber(rest);
        const uint64_t bytes = kib * 1024;
        if (key == "MemTotal") {
            total = bytes;
            haveTotal = true;
        } else if (key == "MemAvailable") {
            available = bytes;
            haveAvailable = true;
        } else if (key == "MemFree") freeMemory = bytes;
        else if (key == "Buffers") buffers = bytes;
        else if (key == "Cached") cached = bytes;
        else if (key == "SwapTotal") swapTotal = bytes;
        else if (key == "SwapFree") swapFree = bytes;
    }
    if (!haveTotal || total == 0) return false;
    if (!haveAvailable) available = freeMemory + buffers + cached;  // kernels before 3.14
    // Keeps the subtraction for the load below from going under zero.
    if (available > total) available = total;
    out.totalPhysical = total;
    out.availablePhysical = available;
    // The division rounds down, so the load rounds up: 1 of 3 parts available gives 100 - 33 = 67.
    out.memoryLoad = static_cast<uint32_t>(100 - available * 100 / total);
    out.totalVirtual = total + swapTotal;
    // Free swap is capped at the swap total, so the available sum cannot exceed totalVirtual.
    out.availableVirtual = available + (swapFree > swapTotal ? swapTotal : swapFree);
    return true;
}

std::string CpuInfoValue(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        // The key is trimmed because blanks or tabs may stand before the colon. Later colons stay
        // in the value.
        if (Trim(line.substr(0, colon)) == key) return std::string(Trim(line.substr(colon + 1)));
    }
    return {};
}

}  // namespace sys
