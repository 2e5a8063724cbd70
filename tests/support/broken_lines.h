#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

// Checks of a text broken into lines for a reader that breaks lines only at the text's own line
// ends (engine/core/line_breaking.h).

// `broken` is `text` (both Windows-1252) in lines of at most `bound` characters with nothing lost:
// its line ends kept, a line broken at spaces only where the next word would not have fit (the
// spaces giving way to one line end), inside a word only where a line holding nothing else is full
// or, more than half full, after a '/' or before a '?' or '&', and spaces dropped only at the end
// of a line. A failure says where.
::testing::AssertionResult LinesBrokenFrom(std::string_view text, std::string_view broken, size_t bound);

// Every line of the UTF-8 text is whole Windows-1252 characters, at most `bound` of them.
::testing::AssertionResult Utf8LinesWithin(std::string_view utf8, size_t bound);
