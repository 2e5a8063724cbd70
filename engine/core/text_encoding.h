#pragma once

#include <string>
#include <string_view>

// The game keeps its text in Windows-1252; SDL and the operating system speak UTF-8. These two
// conversions are the only crossing between them.
namespace sys {

// Characters that Windows-1252 cannot hold, and malformed UTF-8, are dropped.
std::string Utf8ToWindows1252(std::string_view utf8);
std::string Windows1252ToUtf8(std::string_view text);

// One code point in Windows-1252, or -1 when it has no place there.
int CodePointToWindows1252(char32_t codePoint);

}  // namespace sys
