#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sys {

// The text, Windows-1252 (a byte a character), broken into lines of at most lineLength characters
// for a reader that breaks lines only at the text's own line ends ('\n', a CR before it not
// counted), which stay. A line is broken before the word that would not fit, the spaces before that
// word giving way to one '\n'; spaces that would end a line past the bound are dropped; a word
// longer than a line (a path, a web address) is cut after a '/' or before a '?' or '&' where that
// leaves the line more than half full, else where the line is full. Every other character stays,
// in order.
std::string BreakIntoLines(std::string_view text, size_t lineLength);

}  // namespace sys
