/*
 * Exercises String's storage contract: when it owns a heap block, what bytes that block holds, and
 * what happens to the text when memory runs out. Two helpers carry most checks. Bytes returns the
 * text plus its terminator, so padding and stray characters show up where a C string comparison
 * would stop early, and ExpectEmptyWithoutBlock checks the form an empty string takes. Block
 * addresses are noted before an operation and compared after it, to tell reuse, copying and
 * stealing apart. Tables of cases cover the searching, cutting and comparing functions, mostly at
 * their limits.
 */
#include "engine/core/string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/core/alloc_failure.h"

namespace {

// The whole block, terminator included, so that stray bytes past the text show up.
std::string Bytes(const String& s) { return s.Data() ? std::string(s.Data(), s.Length() + 1) : std::string(); }

// An empty string has a null Data(), yet c_str() still hands out a readable empty text. Callers
// can therefore pass c_str() on without a check, while code that uses Data() has to expect null.
void ExpectEmptyWithoutBlock(const String& s) {
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_EQ(s.Data(), nullptr);
    EXPECT_STREQ(s.c_str(), "");
}

TEST(StringTest, EmptyTextsOwnNoBlock) {
    ExpectEmptyWithoutBlock(String());
    ExpectEmptyWithoutBlock(String(nullptr));
    ExpectEmptyWithoutBlock(String(""));
    String s("abc");
    // Cutting a filled string to length 0 must give its block up, not keep one that holds just a
    // terminator.
    s.SetLength(0);
    ExpectEmptyWithoutBlock(s);
}

TEST(StringTest, ConstructionCopiesAndTerminates) {
    const char text[] = "abc";
    String s(text);
    EXPECT_EQ(s.Length(), 3u);
    EXPECT_NE(s.Data(), text);
    // The count of 4 makes the expected value include the zero; building it from the literal alone
    // would stop after "abc".
    EXPECT_EQ(Bytes(s), std::string("abc\0", 4));
}

TEST(StringTest, CopiesAreDeepAndMovesSteal) {
    String a("abc");
    String b(a);
    EXPECT_NE(a.Data(), b.Data());
    // Writing through b would also change a if the two shared a block.
    b[0] = 'x';
    EXPECT_STREQ(a.c_str(), "abc");

    // c exists before the assignment, so this goes through the assignment operator, whereas b went
    // through the copy constructor.
    String c;
    c = a;
    EXPECT_NE(c.Data(), a.Data());
    EXPECT_STREQ(c.c_str(), "abc");

    // One address is followed from a to d to c. At the second move c still holds its own copy of
    // "abc", so an assignment that merely swapped blocks would leave d filled and fail the last
    // check.
    const char* block = a.Data();
    String d(std::move(a));
    EXPECT_EQ(d.Data(), block);
    ExpectEmptyWithoutBlock(a);  // NOLINT(bugprone-use-after-move): moved-from is empty
    c = std::move(d);
    EXPECT_EQ(c.Data(), block);
    ExpectEmptyWithoutBlock(d);  // NOLINT(bugprone-use-after-move)
}

TEST(StringTest, AssignToItselfKeepsBlockAndEmptySourceFreesIt) {
    String s("abc");
    const char* block = s.Data();
    // The reference hides the self-assignment from compilers that warn about it. Freeing the old
    // block before copying would destroy the source here.
    const String& alias = s;
    s = alias;
    EXPECT_EQ(s.Data(), block);
    EXPECT_STREQ(s.c_str(), "abc");
    s = String();
    ExpectEmptyWithoutBlock(s);
}

TEST(StringTest, AssignFromTextOfOwnBlock) {
    String s("hello");
    // The source points into the block being replaced, so its characters must be copied before
    // that block is released. "hello" from index 1 gives "ello", and from index 2 of that two
    // characters give "lo".
    s = s.c_str() + 1;
    EXPECT_STREQ(s.c_str(), "ello");
    s.Assign(s.c_str() + 2, 2);
    EXPECT_STREQ(s.c_str(), "lo");
}

TEST(StringTest, AssignCountedTextPadsWithZeros) {
    struct Case {
        const char* text;
        int n;
        std::string bytes;  // whole block, terminator included; empty means no block
    };
    // The count decides the length, not the text: characters are copied up to the text's own end
    // and the rest is zero. For "ab" with 4 that makes two letters, two zeros and the terminator,
    // 5 bytes. A null text with a positive count gives zeros alone.
    const Case cases[] = {
        {"ab", 4, std::string("ab\0\0\0", 5)},  // length 4 even though the text is shorter
        {"abcdef", 3, std::string("abc\0", 4)},
        {"abc", 0, ""},
        {"abc", -2, ""},  // a negative count empties instead of asking for 4 GB
        {nullptr, 2, std::string("\0\0\0", 3)},
    };
    for (const Case& c : cases) {
        // Starting with a filled string shows that the old text goes away, also in the cases that
        // must end without a block.
        String s("previous");
        s.Assign(c.text, c.n);
        EXPECT_EQ(Bytes(s), c.bytes) << (c.text ? c.text : "null") << " n " << c.n;
        if (c.bytes.empty()) {
            EXPECT_EQ(s.Data(), nullptr);
        }
    }
}

// Copying just the two letters and their terminator over "wxyz" would leave the z standing at
// index 3, inside the length of 4.
TEST(StringTest, AssignCountedTextOverSameLengthClearsOldTail) {
    String s("wxyz");
    s.Assign("ab", 4);  // same length: the block is reused, its old characters must not show
    EXPECT_EQ(Bytes(s), std::string("ab\0\0\0", 5));
}

TEST(StringTest, SetLengthKeepsPrefixAndZeroFills) {
    String s("abc");
    // Growing from 3 to 5 keeps "abc" and adds two zeros before the terminator, 6 bytes in all.
    // Shrinking to 2 then drops the c and must write a new terminator after the b.
    s.SetLength(5);
    EXPECT_EQ(Bytes(s), std::string("abc\0\0\0", 6));
    s.SetLength(2);
    EXPECT_EQ(Bytes(s), std::string("ab\0", 3));
    const char* block = s.Data();
    s.SetLength(2);
    EXPECT_EQ(s.Data(), block);
}

TEST(StringTest, SetLengthBeyondLimitChangesNothing) {
    String s("abc");
    // A length over the limit is refused outright, not reduced to the limit, so a caller who needs
    // the room has to check Length() afterwards.
    s.SetLength(String::kMaxLength + 1u);
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.Length(), 3u);
}

TEST(StringTest, AppendForms) {
    String s("ab");
    // The chain works because each Append returns the string itself; if it returned a copy, s
    // would stop at "abcd". The lengths add up to 2 + 2 + 2 + 1 = 7, plus the terminator.
    s.Append(String("cd")).Append("ef").Append('g');
    EXPECT_EQ(Bytes(s), std::string("abcdefg\0", 8));

    const char* block = s.Data();
    s.Append(String()).Append("").Append(static_cast<const char*>(nullptr));
    EXPECT_EQ(s.Data(), block);  // nothing to append: no reallocation
    EXPECT_STREQ(s.c_str(), "abcdefg");

    String empty;
    empty.Append("x");
    EXPECT_STREQ(empty.c_str(), "x");
}

TEST(StringTest, AppendZeroByteCountsInLength) {
    String s("a");
    // The character form takes a zero like any other character. The length becomes 2 although
    // c_str() still reads as "a", which is why the bytes are compared too.
    s.Append('\0');
    EXPECT_EQ(s.Length(), 2u);
    EXPECT_EQ(Bytes(s), std::string("a\0\0", 3));
}

TEST(StringTest, AppendToItself) {
    String s("ab");
    // Source and target are the same object, so the source's length and characters must be taken
    // from the old state: 2 + 2 = 4 characters.
    s.Append(s);
    EXPECT_STREQ(s.c_str(), "abab");
    s.Append(s.c_str() + 2);  // a text inside the block the append replaces
    EXPECT_STREQ(s.c_str(), "ababab");
    EXPECT_EQ(s.Length(), 6u);
}

TEST(StringTest, ConcatLeavesOperandsAlone) {
    String a("foo");
    String b("bar");
    String c = a + b;
    EXPECT_STREQ(c.c_str(), "foobar");
    EXPECT_STREQ(a.c_str(), "foo");
    // The temporary lives until the end of the full expression, so the pointer from c_str() stays
    // readable during the comparison.
    EXPECT_STREQ((String() + String()).c_str(), "");
    EXPECT_EQ((String() + String()).Data(), nullptr);
    EXPECT_STREQ((a + String()).c_str(), "foo");
    EXPECT_STREQ(String::Concat(String(), b).c_str(), "bar");
}

TEST(StringTest, Erase) {
    struct Case {
        const char* text;
        uint32_t pos;
        uint32_t count;
        const char* expected;
    };
    // A position at or past the end removes nothing; otherwise the count is cut to Length minus
    // position. For "abc" at 1 with 0xffffffff, adding the two would wrap to 0, but comparing the
    // count with the 2 remaining characters gives "a".
    const Case cases[] = {
        {"abc", 1, 100, "a"},
        {"abc", 3, 1, "abc"},
        {"abc", 7, 1, "abc"},
        {"abcdef", 1, 2, "adef"},
        {"abcdef", 0, 1, "bcdef"},
        {"abc", 1, 0, "abc"},
        {"abc", 0, 0x7fffffff, ""},
        // pos + count wraps past 32 bits: still clamped to the characters that remain.
        {"abc", 1, 0xffffffffu, "a"},
        {"abc", 2, 0xfffffffeu, "ab"},
    };
    for (const Case& c : cases) {
        String s(c.text);
        s.Erase(c.pos, c.count);
        EXPECT_STREQ(s.c_str(), c.expected) << c.text << " " << c.pos << " " << c.count;
        EXPECT_EQ(s.Length(), std::strlen(c.expected));
        // Erasing all the characters frees the block, as SetLength(0) does.
        if (*c.expected == '\0') {
            EXPECT_EQ(s.Data(), nullptr);
        }
    }
}

TEST(StringTest, MakeLowerTouchesOnlyAsciiCapitals) {
    // The signs next to the letter ranges catch a bound that is off by one: @ comes just before A,
    // and [ just after Z. The bytes 0xC0 and 0xDD are capital letters in Latin-1 and must stay as
    // they are.
    String s("AbZ[@`\xC0\xDD");
    s.MakeLower();
    EXPECT_STREQ(s.c_str(), "abz[@`\xC0\xDD");
    String empty;
    empty.MakeLower();
    ExpectEmptyWithoutBlock(empty);
}

TEST(StringTest, EqualityOfStrings) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"abc", "abc", true}, {"abc", "abd", false}, {"abc", "ab", false},  {"", "", true},
        {"", "a", false},     {"a", "", false},      {"ABC", "abc", false},
    };
    for (const Case& c : cases) {
        String a(c.a);
        String b(c.b);
        EXPECT_EQ(a.Equals(b), c.equal) << c.a << " / " << c.b;
        // The two results are opposites for texts without zero bytes inside. A later test shows a
        // pair for which both are false, so neither function may be replaced by the negation of
        // the other.
        EXPECT_EQ(a.NotEquals(b), !c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a != b, !c.equal);
    }
}

TEST(StringTest, EqualityWithText) {
    String empty;
    String abc("abc");
    EXPECT_FALSE(empty.Equals(""));  // a non-null empty text is not an empty string
    EXPECT_TRUE(empty.Equals(nullptr));
    EXPECT_FALSE(abc.Equals(nullptr));
    EXPECT_TRUE(abc.Equals("abc"));
    EXPECT_FALSE(abc.Equals("abcd"));
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE(abc != "ab");
}

TEST(StringTest, EqualsComparesLengthsButNotEqualsStopsAtZeroByte) {
    String a("ab");
    String b("ab");
    // b now has length 3 against 2, so Equals says no. NotEquals reads "ab" up to the zero in both
    // and finds no difference.
    b.Append('\0');
    EXPECT_FALSE(a.Equals(b));
    EXPECT_FALSE(a.NotEquals(b));
}

TEST(StringTest, EqualsIgnoringCaseFoldsOnlyAsciiCapitals) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Folding must test the range first: @ and `, [ and {, and 0xC0 and 0xE0 are each 32 apart,
    // just like A and a, so ignoring that one bit would make them equal.
    const Case cases[] = {
        {"SmartPhone", "smartphone", true},
        {"Compaq iPAQ H3800", "compaq ipaq h3800", true},
        {"", "", true},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"[@`", "{`@", false},    // the neighbours of the letters
        {"\xC0", "\xE0", false},  // no folding above ASCII
        {"\xC0z", "\xC0Z", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        // Swapping the arguments puts the shorter text on either side.
        EXPECT_EQ(EqualsIgnoringCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(StringTest, Find) {
    struct Case {
        const char* haystack;
        const char* needle;
        int start;
        int expected;
    };
    // A negative start counts as 0, and one past the end finds nothing. The result is an index
    // into the whole string, so "b" searched from 2 in "abcb" gives 3. An empty text is found at
    // the start position, up to and including the length, but not in an empty string.
    const Case cases[] = {
        {"abcb", "b", 0, 1},  {"abcb", "b", -4, 1}, {"abcb", "b", 2, 3}, {"abcb", "b", 5, -1},
        {"abcb", "b", 4, -1}, {"abcb", "", 4, 4},   {"abcb", "", 1, 1},  {"abcb", "cb", 0, 2},
        {"abcb", "x", 0, -1}, {"", "a", 0, -1},     {"", "", 0, -1},     {"abcb", "abcbx", 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.haystack).Find(c.needle, c.start), c.expected)
            << c.haystack << " / " << c.needle << " from " << c.start;
    }
    EXPECT_EQ(String("abc").Find(static_cast<const char*>(nullptr)), -1);
}

TEST(StringTest, FindWithStringNeedle) {
    String s("abcb");
    EXPECT_EQ(s.Find(String("b"), 2), 3);
    EXPECT_EQ(s.Find(String()), -1);  // unlike an empty text, an empty string is never found
}

TEST(StringTest, ReverseFind) {
    struct Case {
        const char* haystack;
        const char* needle;
        int before;
        int expected;
    };
    // A match at i counts if i plus the needle's length is at most the limit. The five characters
    // a\b\c have backslashes at 1 and 3: with limit 3 the second would end at 4, so 1 is the
    // answer, while limit 4 admits it. An empty needle is not found.
    const Case cases[] = {
        {"\\abc", "\\", 0x7fffffff, 0}, {"a\\b\\c", "\\", 0x7fffffff, 3}, {"abc", "\\", 0x7fffffff, -1},
        {"a\\b\\c", "\\", 3, 1},  // the needle must end at or before `before`
        {"a\\b\\c", "\\", 4, 3},        {"a\\b\\c", "\\", 1, -1},         {"a\\b\\c", "\\", -5, -1},
        {"abab", "ab", 0x7fffffff, 2},  {"ab", "abc", 0x7fffffff, -1},    {"", "a", 0x7fffffff, -1},
        {"abc", "", 0x7fffffff, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.haystack).ReverseFind(String(c.needle), c.before), c.expected)
            << c.haystack << " / " << c.needle << " before " << c.before;
    }
}

TEST(StringTest, Mid) {
    struct Case {
        int start;
        int count;
        const char* expected;
    };
    // A negative start uses up part of the count: start -1 with count 2 covers positions -1 and 0,
    // which leaves "a". The smallest int is written as a difference because 2147483648 does not
    // fit an int.
    const Case cases[] = {
        {0, 0x7fffffff, "abc"},
        {1, 1, "b"},
        {-1, 2, "a"},
        {3, 1, ""},
        {5, 1, ""},
        {1, 0, ""},
        {1, -1, "bc"},  // a count read as unsigned runs to the end
        // A negative start that eats the whole count leaves nothing, never a wrapped count.
        {-1, 1, ""},
        {-5, 2, ""},
        {-2147483647 - 1, 5, ""},
    };
    const String abc("abc");
    for (const Case& c : cases) {
        String m = abc.Mid(c.start, c.count);
        EXPECT_STREQ(m.c_str(), c.expected) << "start " << c.start << " count " << c.count;
        // The text comparison stops at the first zero, so the length is checked as well to catch
        // extra zeros at the end.
        EXPECT_EQ(m.Length(), std::strlen(c.expected)) << "start " << c.start << " count " << c.count;
    }
    EXPECT_EQ(String().Mid(0, 5).Data(), nullptr);
}

TEST(StringTest, IndexAccess) {
    String s("abc");
    s[1] = 'x';
    EXPECT_STREQ(s.c_str(), "axc");
    // The const reference selects the reading operator, which accepts the index equal to the
    // length; the writing one refuses it, as the death test below shows.
    const String& c = s;
    EXPECT_EQ(c[2], 'c');
    EXPECT_EQ(c[3], '\0');  // the terminator may be read
    const String empty;
    EXPECT_EQ(empty[0], '\0');
}

TEST(StringDeathTest, IndexOutsideTheTextAborts) {
    String s("abc");
    // Index 3 is the terminator, and writing there would leave the text without an end. The
    // parentheses are escaped because the expected message is a regular expression.
    EXPECT_DEATH(s[3] = 'x', "String: index 3 out of range \\(size 3\\)");
    const String& c = s;
    EXPECT_DEATH((void)c[4], "String: index 4");
    String empty;
    EXPECT_DEATH(empty[0] = 'x', "String: index 0");
}

// Every change of length needs a new block; when none can be had the string keeps its text.
TEST(StringTest, FailedAllocationLeavesTextUnchanged) {
    struct Case {
        const char* name;
        std::function<void(String&, const String&)> change;
    };
    const Case cases[] = {
        {"SetLength", [](String& s, const String&) { s.SetLength(9); }},
        {"Assign string", [](String& s, const String& other) { s = other; }},
        {"Assign text", [](String& s, const String&) { s = "other"; }},
        {"Assign counted", [](String& s, const String&) { s.Assign("xy", 2); }},
        {"Append string", [](String& s, const String& other) { s.Append(other); }},
        {"Append text", [](String& s, const String&) { s.Append("!"); }},
        {"Append char", [](String& s, const String&) { s.Append('!'); }},
        {"Append itself", [](String& s, const String&) { s.Append(s); }},
        {"Erase", [](String& s, const String&) { s.Erase(1, 2); }},
    };
    // Built before allocations fail, so that the source itself is complete. With six characters
    // against the five of "hello", assigning it changes the length.
    const String other("world!");
    for (const Case& c : cases) {
        String s("hello");
        {
            // The inner braces end the failure with each round, since the next one has to allocate
            // "hello" again.
            ScopedAllocationFailure failure;
            c.change(s, other);
            // Without a refused request the unchanged text would prove nothing, as the change
            // might never have asked for memory.
            EXPECT_GT(failure.Refused(), 0) << c.name;
        }
        EXPECT_STREQ(s.c_str(), "hello") << c.name;
        EXPECT_EQ(s.Length(), 5u) << c.name;
    }
}

TEST(StringTest, FailedConstructionLeavesEmptyString) {
    ScopedAllocationFailure failure;
    String s("abc");
    // Neither constructor throws or reports the failure; the empty result is the sign a caller can
    // look for.
    String copy(s);
    ExpectEmptyWithoutBlock(s);
    ExpectEmptyWithoutBlock(copy);
    EXPECT_TRUE(String("abc").Mid(0, 2).IsEmpty());
}

}  // namespace
