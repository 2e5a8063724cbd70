/*
 * Checks that FormatText treats a text as a printf format when its conversions match the arguments
 * passed, and otherwise copies it unformatted and returns false. Two tables, one for each outcome,
 * run through RunCases, which compares both the return value and the output. The remaining tests
 * cover cutting to the buffer size, a null text, and FormatTextAccepts, which answers the matching
 * question from the argument types alone.
 */
#include "engine/core/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace {

struct Case {
    const char* what;
    // The buffer is passed as a reference to an array so that its size stays in the type and
    // FormatText can deduce the 64; a plain pointer would lose it. std::function lets lambdas of
    // different types share one table.
    std::function<bool(char (&)[64])> format;
    const char* expected;
};

void RunCases(const Case* cases, size_t count, bool formatted) {
    for (size_t i = 0; i < count; ++i) {
        char out[64];
        // The filler makes a missing terminator show up as trailing x characters, which a zeroed
        // buffer would hide.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(cases[i].format(out), formatted) << cases[i].what;
        EXPECT_STREQ(out, cases[i].expected) << cases[i].what;
    }
}

TEST(FormatText, MatchingConversionsAreFormattedAsPrintfWould) {
    const String name("Zoe");
    // Signedness need not match: an unsigned 7 is accepted by %d. Small integers and float are
    // accepted too, in line with the promotions of variable arguments. In the combined case %8.3s
    // cuts "abcdef" to "abc" and pads it with five spaces to width 8.
    const Case cases[] = {
        {"int", [](auto& o) { return FormatText(o, "Level %d", 5); }, "Level 5"},
        {"text and int", [](auto& o) { return FormatText(o, "%s: %d pts", "Zoe", -12); }, "Zoe: -12 pts"},
        {"String argument", [&](auto& o) { return FormatText(o, "Hi %s!", name); }, "Hi Zoe!"},
        {"null text prints empty", [](auto& o) { return FormatText(o, "[%s]", static_cast<const char*>(nullptr)); },
         "[]"},
        {"u32 points with %u", [](auto& o) { return FormatText(o, "%u", 4000000000u); }, "4000000000"},
        {"u32 points with %d", [](auto& o) { return FormatText(o, "%d", 7u); }, "7"},
        {"u16 counter with %u", [](auto& o) { return FormatText(o, "%u", uint16_t{65535}); }, "65535"},
        {"hex", [](auto& o) { return FormatText(o, "%04X", 0xbeef); }, "BEEF"},
        {"double", [](auto& o) { return FormatText(o, "%.1f s", 3.14159); }, "3.1 s"},
        {"float promoted", [](auto& o) { return FormatText(o, "%lf", 0.5f); }, "0.500000"},
        {"flags, width, precision",
         [](auto& o) { return FormatText(o, "%-4d|%03d|%+.2e|%8.3s|", 7, 5, 1.0, "abcdef"); },
         "7   |005|+1.00e+00|     abc|"},
        {"percent sign", [](auto& o) { return FormatText(o, "%d%% of %d", 50, 60); }, "50% of 60"},
        {"no conversions", [](auto& o) { return FormatText(o, "100%% plain"); }, "100% plain"},
        {"three ints (gold, silver, bronze)", [](auto& o) { return FormatText(o, "%d/%d/%d", 1, 2, 3); }, "1/2/3"},
        {"real, int, real", [](auto& o) { return FormatText(o, "%.1f %d %.1f", 12.5, 300, 4.0); }, "12.5 300 4.0"},
    };
    RunCases(cases, std::size(cases), true);
}

TEST(FormatText, TextsWhoseConversionsDoNotMatchAreUsedAsTheyStand) {
    // The whole text has to pass before anything is formatted, so "%d and %s" with two ints comes
    // out unchanged, not as "1 and %s". Several conversions that printf itself knows, such as %c,
    // %p and %ld, are refused as well, and so are surplus arguments.
    const Case cases[] = {
        {"string conversion, int passed", [](auto& o) { return FormatText(o, "Name %s", 5); }, "Name %s"},
        {"int conversion, string passed", [](auto& o) { return FormatText(o, "Level %d", "one"); }, "Level %d"},
        {"real conversion, int passed", [](auto& o) { return FormatText(o, "%.1f s", 3); }, "%.1f s"},
        {"int conversion, real passed", [](auto& o) { return FormatText(o, "%d s", 3.5); }, "%d s"},
        {"too few arguments", [](auto& o) { return FormatText(o, "%d of %d", 1); }, "%d of %d"},
        {"too many arguments", [](auto& o) { return FormatText(o, "%d", 1, 2); }, "%d"},
        {"fallback text with an argument", [](auto& o) { return FormatText(o, "Todo", 1); }, "Todo"},
        {"good first, bad second: nothing half formatted", [](auto& o) { return FormatText(o, "%d and %s", 1, 2); },
         "%d and %s"},
        {"%n writes memory", [](auto& o) { return FormatText(o, "a%nb", 1); }, "a%nb"},
        {"%p", [](auto& o) { return FormatText(o, "%p", 1); }, "%p"},
        {"%c", [](auto& o) { return FormatText(o, "%c", 65); }, "%c"},
        {"long modifier on int", [](auto& o) { return FormatText(o, "%ld", 1); }, "%ld"},
        {"long long", [](auto& o) { return FormatText(o, "%lld", 1); }, "%lld"},
        {"short modifier", [](auto& o) { return FormatText(o, "%hd", 1); }, "%hd"},
        {"star width reads an argument", [](auto& o) { return FormatText(o, "%*d", 3, 4); }, "%*d"},
        {"positional", [](auto& o) { return FormatText(o, "%1$d", 3); }, "%1$d"},
        {"percent at the end", [](auto& o) { return FormatText(o, "50%", 1); }, "50%"},
        {"huge width", [](auto& o) { return FormatText(o, "%1000d", 1); }, "%1000d"},
        {"huge precision", [](auto& o) { return FormatText(o, "%.5000f", 1.0); }, "%.5000f"},
        {"zero flag on a string", [](auto& o) { return FormatText(o, "%05s", "a"); }, "%05s"},
        {"alternate flag on an int", [](auto& o) { return FormatText(o, "%#d", 1); }, "%#d"},
        {"glibc's %m", [](auto& o) { return FormatText(o, "%m", 1); }, "%m"},
    };
    RunCases(cases, std::size(cases), false);
}

TEST(FormatText, OutputIsBoundedAndAlwaysTerminated) {
    char small[8];
    // Cutting does not count as failure: the result says whether the text was used as a format,
    // not whether it fitted. Eight bytes leave room for seven characters and the terminator.
    EXPECT_TRUE(FormatText(small, "%s and more", "abcdefghij"));
    EXPECT_STREQ(small, "abcdefg");
    EXPECT_TRUE(FormatText(small, "%d%d%d", 1234, 5678, 9));
    EXPECT_STREQ(small, "1234567");
    // The unformatted copy is held to the same limit.
    EXPECT_FALSE(FormatText(small, "%s but a much longer text", 1));
    EXPECT_STREQ(small, "%s but ");

    // Nothing is written past size, also when size is 0.
    char guarded[6] = {'g', 'g', 'g', 'g', 'g', 'g'};
    // Size 3 gives "12" and a terminator at index 2, so index 3 must keep its g.
    FormatText(guarded, 3, "%d", 12345);
    EXPECT_STREQ(guarded, "12");
    EXPECT_EQ(guarded[3], 'g');
    // With size 0 there is no room even for a terminator, so nothing may be written.
    FormatText(guarded + 4, 0, "%d", 1);
    EXPECT_EQ(guarded[4], 'g');

    // The buffer still holds the previous text, so a null format has to clear it actively.
    EXPECT_FALSE(FormatText(small, nullptr, 1));
    EXPECT_STREQ(small, "");
}

TEST(FormatText, AcceptsTellsWhetherATextFitsTheArgumentTypes) {
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_TRUE((FormatTextAccepts<int, int>("%d/%d")));
    EXPECT_TRUE((FormatTextAccepts<double, unsigned, double>("%.1f s, %u pts, %.1f s")));
    EXPECT_TRUE(FormatTextAccepts<const char*>("Rating: %s"));
    EXPECT_TRUE(FormatTextAccepts<>("50%% off"));
    EXPECT_FALSE(FormatTextAccepts<int>("%s"));
    // A single percent sign before " off" reads as a conversion: the space is a flag and the o
    // means octal. It would need an argument, and none is given.
    EXPECT_FALSE(FormatTextAccepts<>("50% off"));
    EXPECT_FALSE(FormatTextAccepts<int>(nullptr));
}

}  // namespace
