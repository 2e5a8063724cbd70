/*
 * Judges an address by its text alone: scheme first, then each byte, then the host part.
 */
#include "engine/system/web.h"

#include <cctype>

namespace sys {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // tolower is undefined for negative values, hence the cast. Only text is folded, so prefix
        // must be lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view text) {
    size_t hostStart = 0;
    if (StartsWithNoCase(text, "http://")) hostStart = 7;
    else if (StartsWithNoCase(text, "https://")) hostStart = 8;
    else return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || c == '\\') return false;
    }
    // A host, and no user part that could make the address read as another host.
    const size_t hostEnd = text.find_first_of("/?#", hostStart);
    const std::string_view authority =
        text.substr(hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
    // A leading ':' would be a port without a host.
    return !authority.empty() && authority.find('@') == std::string_view::npos && authority[0] != ':';
}

}  // namespace sys
