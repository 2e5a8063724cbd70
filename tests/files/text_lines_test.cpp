/*
 * Checks the helpers that read text in place through a moving pointer. FindAfter gives the
 * starting point, ReadLine copies a line without moving, and SkipNewlines and SkipLine advance the
 * caller's pointer, so a loop must pair each ReadLine with a SkipLine.
 */
#include "engine/files/text_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Ten characters fit a max of 10, and an eleventh gives -1. An empty line and the end of the text
// both return 0, so the result alone cannot tell them apart.
TEST(ReadLine, CopiesUpToTheLineEndAndRefusesLinesLongerThanMax) {
    struct Case {
        const char* src;
        int max;
        int result;
        const char* line;  // null: dst is left unterminated
    } cases[] = {
        {"0123456789\r\nnext", 10, 10, "0123456789"},
        {"0123456789A", 10, -1, nullptr},
        {"abc\nxyz", 10, 3, "abc"},
        {"abc\rxyz", 10, 3, "abc"},
        {"abc", 10, 3, "abc"},
        {"\r\nabc", 10, 0, ""},
        {"", 10, 0, ""},
        {"a", 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.src);
        char dst[16];
        std::memset(dst, 'X', sizeof dst);
        EXPECT_EQ(ReadLine(c.src, dst, c.max), c.result);
        if (c.line != nullptr) {
            EXPECT_STREQ(dst, c.line);
        } else {
            // Exactly max characters were written and nothing behind them: dst needs max + 1 bytes.
            EXPECT_EQ(std::string(dst, c.max), std::string(c.src, c.max));
            EXPECT_EQ(dst[c.max], 'X');
        }
    }
    char dst[4];
    EXPECT_EQ(ReadLine(nullptr, dst, 3), -1);
    EXPECT_EQ(ReadLine("a", nullptr, 3), -1);
}

// "Title" with its line end takes 7 characters and "Levels:" another 7, hence 14. Case counts, and
// the later match is ignored.
TEST(FindAfter, PointsJustBehindTheFirstOccurrence) {
    const char* text = "Title\r\nLevels:\r\none.lvl\r\nLevels:";
    EXPECT_EQ(FindAfter(text, "Levels:"), text + 14);
    EXPECT_EQ(FindAfter(text, "levels:"), nullptr);
    EXPECT_EQ(FindAfter(nullptr, "x"), nullptr);
    EXPECT_EQ(FindAfter(text, nullptr), nullptr);
}

// The way a level-package list is read: find the header, then one line at a time.
TEST(TextWalking, WalksAPackageListLineByLine) {
    const char* text = "Name: Test\r\nLevels:\r\n\r\nfirst.lvl\r\nsecond.lvl\n\nthird.lvl";
    const char* p = FindAfter(text, "Levels:");
    ASSERT_NE(p, nullptr);
    // Without this the line end left behind the header would read as an empty line and end the
    // loop at once.
    SkipNewlines(&p);
    std::vector<std::string> lines;
    char line[257];
    // Stops on 0 at the end and on -1 for an overlong line. The blank line after "second.lvl" does
    // not stop it, because SkipLine passes the whole run of line ends.
    while (ReadLine(p, line, 256) > 0) {
        lines.push_back(line);
        SkipLine(&p);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"first.lvl", "second.lvl", "third.lvl"}));
    // Shows that the walk ended at the end of the text and not at a line it could not read.
    EXPECT_EQ(*p, '\0');

    const char* end = "";
    SkipLine(&end);  // stays on the terminator
    EXPECT_EQ(*end, '\0');
}

}  // namespace
