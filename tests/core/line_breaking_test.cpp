#include "engine/core/line_breaking.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/text_encoding.h"
#include "tests/support/broken_lines.h"

namespace sys {
namespace {

TEST(LineBreaking, BreaksAtSpacesCutsOnlyLongWordsAndKeepsTheTextsLineEnds) {
    const struct {
        const char* text;
        const char* broken;  // in lines of 10
    } cases[] = {
        {"", ""},
        {"ten  chars", "ten  chars"},  // a full line, its spaces as they are
        {"eleven char", "eleven\nchar"},
        {"two   words", "two\nwords"},  // the spaces at a break give way to it
        {"word1 word2 word3 word4", "word1\nword2\nword3\nword4"},
        // The text's line ends stay, as CR LF or LF, and a line counts from each.
        {"aaaaa bbbb\r\ncccc ddddd\neeeeeeeeee", "aaaaa bbbb\r\ncccc ddddd\neeeeeeeeee"},
        {"aaaa bbbbbbb\r\n\r\ncc", "aaaa\nbbbbbbb\r\n\r\ncc"},
        // A word longer than a line takes lines of its own, cut where each is full.
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"to abcdefghijklm no", "to\nabcdefghij\nklm no"},
        // Spaces past the end of a line take no room there.
        {"aaaaaaaaaa   \r\nb", "aaaaaaaaaa\r\nb"},
        {"aaaaaaaa  ", "aaaaaaaa  "},
        // Windows-1252 above 127 is one character a byte; a no-break space joins its words.
        {"\xE9\xE9\xE9\xE9 \x80\x93\x94\x85\x96", "\xE9\xE9\xE9\xE9 \x80\x93\x94\x85\x96"},
        {"\xE9\xE9\xE9\xE9\xE9 \x80\x93\x94\x85\x97", "\xE9\xE9\xE9\xE9\xE9\n\x80\x93\x94\x85\x97"},
        {"aaaaa\xA0"
         "bbbbbb",
         "aaaaa\xA0"
         "bbbb\nbb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string broken = BreakIntoLines(c.text, 10);
        EXPECT_EQ(broken, c.broken);
        EXPECT_TRUE(LinesBrokenFrom(c.text, broken, 10));
    }
}

// A path or a web address, a word longer than a line, is cut where a reader expects it: after a
// '/', before a '?' or '&', the last such place that leaves the line more than half full; where there
// is none, where the line is full.
TEST(LineBreaking, APathOrAnAddressIsCutWhereAReaderExpects) {
    const std::string x36(36, 'x');
    const struct {
        std::string text, broken;  // in lines of 36
    } cases[] = {
        {"https://stats.test/stats.asp?pid=qzp", "https://stats.test/stats.asp?pid=qzp"},
        {"https://stats.test/stats.asp?pid=qzpq", "https://stats.test/stats.asp\n?pid=qzpq"},
        {x36 + "yz", x36 + "\nyz"},  // nowhere to break: cut at the length
        {"/home/player/games/glimmerball-3.1/a-rather-long-folder/build/help.html",
         "/home/player/games/glimmerball-3.1/\na-rather-long-folder/build/help.html"},
        {"at: http://maker.test/taf.asp?tellafriend=true&product=18&toname=Bob",
         "at:\nhttp://maker.test/taf.asp\n?tellafriend=true&product=18\n&toname=Bob"},
        // A break in the line's first half would leave it short: cut at the length.
        {"http://maker.test/" + x36, "http://maker.test/" + std::string(18, 'x') + "\n" + std::string(18, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string broken = BreakIntoLines(c.text, 36);
        EXPECT_EQ(broken, c.broken);
        EXPECT_TRUE(LinesBrokenFrom(c.text, broken, 36));
    }
}

// A long text in several paragraphs, with a word of 200 characters and characters above 127, loses
// nothing at any line length, and each line stays whole characters once it is UTF-8.
TEST(LineBreaking, ALongTextLosesNothingAtAnyLineLength) {
    std::string text;
    const char* const words[] = {"the",   "saved",    "game",   "caf\xE9", "\x93quoted\x94", "na\xEFve",
                                 "5\x80", "obsolete", "levels", "GAMES",   "screen."};
    for (int n = 0; text.size() < 2000; ++n) {
        if (n == 40) text += std::string(200, 'w') + " ";
        text += words[n % 11];
        text += n % 29 == 28 ? "\r\n" : n % 13 == 12 ? "  " : " ";
    }
    text.resize(2000);
    for (size_t bound : {1u, 7u, 36u, 80u, 250u}) {
        SCOPED_TRACE(bound);
        const std::string broken = BreakIntoLines(text, bound);
        EXPECT_TRUE(LinesBrokenFrom(text, broken, bound));
        EXPECT_TRUE(Utf8LinesWithin(Windows1252ToUtf8(broken), bound));
    }
}

}  // namespace
}  // namespace sys
