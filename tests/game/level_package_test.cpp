/*
 * Checks the checksum of level bytes, the parser that takes level names out of a package text, the
 * rules for package names and paths, and the choice between loose files and the data package. The
 * tests before PackageFilesTest work on strings in memory or on the two source flags alone. The
 * later ones lay out files through the fixture and ask ReadPackageLevelList and
 * ComputeLevelChecksum for them, usually with different contents in the two sources so that the
 * answer tells which was read. The source flags are global, so each test that switches them starts
 * from a reset file system with zip on and ends with a reset.
 */
#include "game/base/level_package.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/files/file_system.h"
#include "game/base/level_checksum.h"
#include "tests/game/level_files_fixture.h"

namespace {

// Copied to standard strings so that whole lists can be compared, and printed when they differ.
std::vector<std::string> ToVector(const Array<String>& names) {
    std::vector<std::string> out;
    for (const String& name : names) out.emplace_back(name.c_str());
    return out;
}

TEST(LevelChecksum, MatchesTheCrc32Mpeg2CheckValues) {
    struct Case {
        std::string bytes;
        uint32_t crc;
    };
    // With no bytes the result is the starting value 0xFFFFFFFF, because this CRC applies no final
    // XOR. For the same reason a finished value can be passed back to UpdateLevelCrc to go on from
    // there.
    const Case cases[] = {{"123456789", 0x0376E6E7u}, {"abc", 0x9B73448Cu}, {"", 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelCrc(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), c.crc) << c.bytes;
    }
    // Continuing in pieces gives the same value as one block.
    EXPECT_EQ(UpdateLevelCrc(LevelCrc("1234", 4), "56789", 5), 0x0376E6E7u);
}

TEST(PackageText, ListsTheNamesAfterTheMarker) {
    // One character over the longest line that is accepted; substr(1) drops one and gives the 256
    // that still fit.
    const std::string longName(257, 'x');
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        std::vector<std::string> names;
    };
    // An overlong line is no error: the names before it stand, those after it are lost, and the
    // parse succeeds. A second "Levels:" is read as an ordinary name. An empty list also passes
    // here, although ReadPackageLevelList refuses such a package.
    const Case cases[] = {
        {"LF with a blank line", "Banner\nLevels:\n\nA.lvl\nB.lvl\n", true, {"A.lvl", "B.lvl"}},
        {"CRLF", "Banner\r\nLevels:\r\n\r\nA.lvl\r\nB.lvl\r\n", true, {"A.lvl", "B.lvl"}},
        {"name on the marker line", "Levels:A.lvl\r\nB.lvl", true, {"A.lvl", "B.lvl"}},
        {"blank lines between names", "Levels:\nA.lvl\n\r\n\nB.lvl", true, {"A.lvl", "B.lvl"}},
        {"a leading blank is kept", "Levels:\n A.lvl\n", true, {" A.lvl"}},
        {"a long line ends the list", "Levels:\nA.lvl\n" + longName + "\nB.lvl\n", true, {"A.lvl"}},
        {"256 characters still fit", "Levels:\n" + longName.substr(1) + "\n", true, {longName.substr(1)}},
        {"only the first marker counts", "Levels:\nLevels:\n", true, {"Levels:"}},
        {"no marker", "A.lvl\nB.lvl\n", false, {}},
        {"empty list", "Levels:\r\n", true, {}},
    };
    for (const Case& c : cases) {
        Array<String> names;
        EXPECT_EQ(ParsePackageLevelList(c.text.c_str(), static_cast<uint32_t>(c.text.size()), &names), c.ok) << c.what;
        EXPECT_EQ(ToVector(names), c.names) << c.what;
        // Checked for the text without a marker too, so the growth step has to be set even when
        // parsing fails.
        EXPECT_EQ(names.GrowBy(), 16) << c.what;
    }
}

TEST(PackageText, NeverReadsPastTheGivenSize) {
    // The first line takes 8 bytes, so a size of 10 leaves "A." of the first name, and 6 leaves
    // "Levels" without its colon. The text goes on past both sizes, so a parser that ran to the
    // terminator would return full names.
    const char text[] = "Levels:\nA.lvl\nB.lvl";
    Array<String> names;
    ASSERT_TRUE(ParsePackageLevelList(text, 10, &names));  // ends inside "A.lvl"
    EXPECT_EQ(ToVector(names), std::vector<std::string>{"A."});
    EXPECT_FALSE(ParsePackageLevelList(text, 6, &names));  // the marker itself is cut
}

TEST(PackageNames, PlainNamesOnly) {
    for (const char* name : {"Main", "My levels", "x.y"}) EXPECT_TRUE(IsPlainName(name)) << name;
    // A name becomes part of a path, so separators and colons are refused, and two dots in a row
    // even inside a name, while the single dot of "x.y" passes.
    for (const char* name : {"", "..", "a\\b", "a/b", "../x", "C:x", "a..b", "\x01"}) {
        EXPECT_FALSE(IsPlainName(name)) << name;
    }
    EXPECT_FALSE(IsPlainName(nullptr));
    EXPECT_TRUE(IsBuiltInPackage("Main"));
    EXPECT_TRUE(IsBuiltInPackage("Demo"));
    // Built-in names match by exact case, so "main" counts as a user package and is looked for
    // among the loose files.
    EXPECT_FALSE(IsBuiltInPackage("main"));
    EXPECT_FALSE(IsBuiltInPackage(nullptr));
}

TEST(PackagePaths, FollowTheLevelFolder) {
    String path;
    GetPackagePath(&path, "Mine");
    EXPECT_STREQ(path.c_str(), "levels\\Mine.package");
    GetLevelFilePath(&path, "Mine", "one.lvl");
    EXPECT_STREQ(path.c_str(), "levels\\Mine\\one.lvl");
}

// A user package's Begin turns zip off and loose files on, and its End puts back what that Begin
// found. Here zip and disk go from on/off to off/on at the outer "Mine", stay so through both
// inner pairs, and return to on/off only at the last matching End.
TEST(PackageAccess, NestedBracketsRestoreWhatEachFound) {
    FileSystem::ResetForTesting();
    FileSystem::EnableZipPackages(true);
    BeginPackageAccess("Mine");
    EXPECT_FALSE(zipSourceEnabled);
    EXPECT_TRUE(diskSourceEnabled);
    BeginPackageAccess("Other");
    BeginPackageAccess("Main");  // built in: no change
    EXPECT_FALSE(zipSourceEnabled);
    EndPackageAccess("Main");
    EndPackageAccess("Other");
    EXPECT_FALSE(zipSourceEnabled);  // the inner End must not undo the outer Begin
    EXPECT_TRUE(diskSourceEnabled);
    EndPackageAccess("Mine");
    EXPECT_TRUE(zipSourceEnabled);
    EXPECT_FALSE(diskSourceEnabled);
    EndPackageAccess("Mine");  // unbalanced: nothing happens
    EXPECT_TRUE(zipSourceEnabled);

    // Brackets past the depth limit change nothing and unwind cleanly.
    for (int i = 0; i < kMaxPackageAccessDepth + 3; ++i) BeginPackageAccess("Mine");
    for (int i = 0; i < kMaxPackageAccessDepth + 3; ++i) EndPackageAccess("Mine");
    EXPECT_TRUE(zipSourceEnabled);
    EXPECT_FALSE(diskSourceEnabled);
    // This test runs without the fixture, so it has to put the global file system state back
    // itself.
    FileSystem::ResetForTesting();
}

using PackageFilesTest = LevelFilesTest;

TEST_F(PackageFilesTest, UserPackageComesFromLooseFilesOnly) {
    WriteDataPackage({{"levels/Mine.package", "Levels:\nzip.lvl\n"}, {"levels/Mine/zip.lvl", "z"}});
    WriteLoose("levels/Mine.package", "Levels:\r\na.lvl\r\nb.lvl\r\n");
    WriteLoose("levels/Mine/a.lvl", "123456789");
    WriteLoose("levels/Mine/b.lvl", "abc");

    Array<String> names;
    ASSERT_TRUE(ReadPackageLevelList("Mine", &names));
    EXPECT_EQ(ToVector(names), (std::vector<std::string>{"a.lvl", "b.lvl"}));
    uint32_t crc = 0;
    ASSERT_TRUE(ComputeLevelChecksum("Mine", "a.lvl", &crc));
    EXPECT_EQ(crc, 0x0376E6E7u);
    // This level exists only in the data package, which must stay out of reach for a user package.
    EXPECT_FALSE(ComputeLevelChecksum("Mine", "zip.lvl", &crc));
    // The sources are as the game had them.
    EXPECT_TRUE(zipSourceEnabled);
    EXPECT_FALSE(diskSourceEnabled);
}

TEST_F(PackageFilesTest, BuiltInPackageComesFromTheDataPackage) {
    // The reverse of the test above: the loose copy lists another level, so reading it by mistake
    // would show in the names.
    WriteDataPackage({{"levels/Main.package", "Levels:\nm.lvl\n"}, {"levels/Main/m.lvl", "abc"}});
    WriteLoose("levels/Main.package", "Levels:\nloose.lvl\n");
    WriteLoose("levels/Main/loose.lvl", "x");
    Array<String> names;
    ASSERT_TRUE(ReadPackageLevelList("Main", &names));
    EXPECT_EQ(ToVector(names), std::vector<std::string>{"m.lvl"});
    uint32_t crc = 0;
    ASSERT_TRUE(ComputeLevelChecksum("Main", "m.lvl", &crc));
    EXPECT_EQ(crc, 0x9B73448Cu);
}

// Two names are one package when they reach the same files: a user package's loose files are found
// without regard to case, the data package's only by their exact names.
TEST_F(PackageFilesTest, NamesAreOnePackageWhenTheyReachTheSameFiles) {
    WriteDataPackage({{"levels/Demo.package", "Levels:\nd.lvl\n"}, {"levels/Demo/d.lvl", "d"}});
    WriteLoose("levels/Mine.package", "Levels:\na.lvl\n");
    WriteLoose("levels/Mine/a.lvl", "a");
    Array<String> names;
    EXPECT_TRUE(ReadPackageLevelList("mINE", &names));
    EXPECT_FALSE(ReadPackageLevelList("demo", &names));
    // "demo" and "DEMO" are both user names, since neither is the exact built-in one, and so
    // differ only by case: the same package. "Demo" against "demo" sets a built-in package against
    // a user one, so they differ.
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Mine", "Mine", true},   {"Mine", "mINE", true},   {"Mine", "Mind", false}, {"Demo", "Demo", true},
        {"Demo", "demo", false},  {"dEMO", "Demo", false},  {"demo", "DEMO", true},  {"Main", "MAIN", false},
        {"Mine", "Mine ", false}, {nullptr, "Mine", false},
    };
    // Each pair is asked both ways round, as the answer must not depend on the order; this also
    // puts the null on either side.
    for (const auto& c : cases) {
        EXPECT_EQ(IsSamePackage(c.a, c.b), c.same) << (c.a != nullptr ? c.a : "(null)") << " and " << c.b;
        EXPECT_EQ(IsSamePackage(c.b, c.a), c.same) << c.b << " and " << (c.a != nullptr ? c.a : "(null)");
    }
}

TEST_F(PackageFilesTest, RefusesBrokenPackages) {
    // One missing level refuses the whole package, though a.lvl is there.
    WriteLoose("levels/Gap.package", "Levels:\na.lvl\nmissing.lvl\n");
    WriteLoose("levels/Gap/a.lvl", "x");
    WriteLoose("levels/Blank.package", "Levels:\n");
    WriteLoose("levels/NoMarker.package", "a.lvl\n");
    WriteLoose("levels/NoMarker/a.lvl", "x");
    // The parser keeps the leading blank, so " a.lvl" is looked for and the existing a.lvl does
    // not answer to it.
    WriteLoose("levels/Spaced.package", "Levels:\n a.lvl\n");
    WriteLoose("levels/Spaced/a.lvl", "x");
    // "levels\..\outside.package" leads here, so "..\outside" is not refused for want of a package
    // file.
    WriteLoose("outside.package", "Levels:\nlevels/Gap/a.lvl\n");
    for (const char* package : {"Gap", "Blank", "NoMarker", "Spaced", "Absent", "..\\outside", ""}) {
        Array<String> names;
        // A failed read must also empty the list, or a caller would go on with the names of an
        // earlier package.
        names.Add("stale");
        EXPECT_FALSE(ReadPackageLevelList(package, &names)) << package;
        EXPECT_TRUE(names.IsEmpty()) << package;
    }
    EXPECT_FALSE(ReadPackageLevelList(nullptr, nullptr));
    uint32_t crc = 0;
    EXPECT_FALSE(ComputeLevelChecksum("Gap", "missing.lvl", &crc));
    // Failed reads have to close their access bracket as well; otherwise zip would stay off for
    // whatever the game reads next.
    EXPECT_TRUE(zipSourceEnabled);
    EXPECT_FALSE(diskSourceEnabled);
}

}  // namespace
