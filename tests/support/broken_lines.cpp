/*
 * Checks two properties of text split into lines and reports the first violation as a gtest
 * failure. LinesBrokenFrom measures the lines first, then walks the original and the broken text
 * with one index in each, accepting a difference only where a breaking rule allows it.
 * Utf8LinesWithin has no original to compare with and judges the lines alone. Both go through
 * ForEachLine, whose visitors cannot stop it, so they guard the first failure from being
 * overwritten.
 */
#include "tests/support/broken_lines.h"

#include <string>

#include "engine/core/text_encoding.h"

namespace {

// The lines of a text, without their line ends (a CR before a '\n' is part of the line end).
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    size_t start = 0;
    for (int number = 1;; ++number) {
        const size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Without a '\n' after it a CR counts as a character: "ab\r\n" gives "ab" and then an
        // empty line, "ab\r" one line of three.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        visit(number, line);
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

// A long word (a path, a web address) may be cut before its character at, short of a full line.
bool CutWhereAReaderExpects(std::string_view text, size_t at) {
    return (at > 0 && text[at - 1] == '/') || (at < text.size() && (text[at] == '?' || text[at] == '&'));
}

std::string Around(std::string_view text, size_t at) {
    // Unsigned arithmetic would wrap for a small position. At 50 the quote covers characters 30 to
    // 69, and substr shortens it at the end of the text.
    const size_t from = at < 20 ? 0 : at - 20;
    return "\"" + std::string(text.substr(from, 40)) + "\"";
}

}  // namespace

::testing::AssertionResult LinesBrokenFrom(std::string_view text, std::string_view broken, size_t bound) {
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    ForEachLine(broken, [&](int number, std::string_view line) {
        if (result && line.size() > bound)
            result = ::testing::AssertionFailure()
                     << "line " << number << " has " << line.size() << " characters: \"" << line << "\"";
    });
    if (!result) return result;

    const auto lineEndsAt = [&](size_t k) {
        return k == text.size() || text[k] == '\n' || (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n');
    };
    const auto spacesEnd = [&](size_t k) {
        while (k < text.size() && text[k] == ' ') ++k;
        return k;
    };
    size_t i = 0, j = 0;
    size_t column = 0;         // characters before j on its line of the broken text
    bool spaceOnLine = false;  // that line has a space, so a word on it could have moved down
    // A pass that does not return advances i, j or both, so the loop ends. It runs until both
    // texts are used up, so a missing or extra tail is examined too.
    while (i < text.size() || j < broken.size()) {
        if (i < text.size() && j < broken.size() && text[i] == broken[j]) {
            column = text[i] == '\n' ? 0 : column + 1;
            spaceOnLine = text[i] != '\n' && (spaceOnLine || text[i] == ' ');
            ++i;
            ++j;
        } else if (j < broken.size() && broken[j] == '\n') {
            if (i < text.size() && (text[i] == '\r' || text[i] == '\n')) {
                return ::testing::AssertionFailure() << "the line end at " << i << " was changed, " << Around(text, i);
            } else if (i < text.size() && text[i] == ' ') {
                const size_t wordStart = spacesEnd(i);
                size_t wordEnd = wordStart;
                while (wordEnd < text.size() && text[wordEnd] != ' ' && !lineEndsAt(wordEnd)) ++wordEnd;
                if (lineEndsAt(wordStart))
                    return ::testing::AssertionFailure()
                           << "an empty line was made of the spaces at " << i << ", " << Around(text, i);
                // With a bound of 10, "hello my world" may break after "my", since 8 + 1 + 5 is
                // 14; with a bound of 14 the same break fails.
                if (column + (wordStart - i) + (wordEnd - wordStart) <= bound)
                    return ::testing::AssertionFailure()
                           << "a line was broken at " << i << " where the next word fit, " << Around(text, i);
                i = wordStart;
            } else if (spaceOnLine || (column != bound && !(column > bound / 2 && CutWhereAReaderExpects(text, i)))) {
                return ::testing::AssertionFailure() << "a word was cut at " << i << " on a line of " << column
                                                     << " characters that it did not fill alone, " << Around(text, i);
            }
            ++j;
            column = 0;
            spaceOnLine = false;
        } else if (i < text.size() && text[i] == ' ' && lineEndsAt(spacesEnd(i))) {
            // Only i moves, so the next pass compares what follows the spaces with the same place
            // in the broken text.
            i = spacesEnd(i);
        } else {
            return ::testing::AssertionFailure()
                   << "the text was changed at " << i << ", " << Around(text, i) << " became " << Around(broken, j);
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Utf8LinesWithin(std::string_view utf8, size_t bound) {
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    ForEachLine(utf8, [&](int number, std::string_view line) {
        if (!result) return;
        // A character split between two lines leaves stray bytes on both, which do not come back
        // the same from the round trip.
        if (sys::Windows1252ToUtf8(sys::Utf8ToWindows1252(line)) != line) {
            result = ::testing::AssertionFailure()
                     << "line " << number << " is not whole characters: \"" << line << "\"";
            return;
        }
        size_t characters = 0;
        for (char c : line) {
            // Continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
            // count as one character.
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        }
        if (characters > bound)
            result = ::testing::AssertionFailure()
                     << "line " << number << " has " << characters << " characters: \"" << line << "\"";
    });
    return result;
}
