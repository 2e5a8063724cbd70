#include "engine/core/text_encoding.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(TextEncoding, Windows1252AndUtf8) {
    // Latin-1 letters, the euro sign and the typographic quotes of 0x80..0x9F.
    const std::string game = "Caf\xE9 \x80 \x93\x94 \xFF";
    const std::string utf8 = "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C\xE2\x80\x9D \xC3\xBF";
    EXPECT_EQ(Windows1252ToUtf8(game), utf8);
    EXPECT_EQ(Utf8ToWindows1252(utf8), game);
    // Unmappable characters (CJK, emoji) and malformed sequences are dropped.
    EXPECT_EQ(Utf8ToWindows1252("a\xE4\xB8\xAD"
                                "b\xF0\x9F\x98\x80"
                                "c\xC0\xAF"
                                "d\xE2\x82"
                                "e\x80"
                                "f\xE2\x82"),
              "abcdef");
    EXPECT_EQ(Utf8ToWindows1252("\xED\xA0\x80x"), "x") << "a surrogate is not a character";
}

}  // namespace
}  // namespace sys
