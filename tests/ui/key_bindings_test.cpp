/*
 * Checks the binary key map, read and written as 32-bit values, and the wording of key names. The
 * file tests spell out bytes with Ints or save a map, load it over default actions and compare the
 * key and flag arrays. The defaults have to be set again before each further load, as a load can
 * replace both arrays. Action names are not in the file, so a loaded key belongs to its action by
 * index alone.
 */
#include "engine/ui/key_bindings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

// Spells each value as four bytes, lowest first, whatever the host's byte order: 200 becomes C8 00
// 00 00. Going through uint32_t makes -1 four FF bytes and keeps the shifts unsigned.
std::string Ints(std::initializer_list<int32_t> values) {
    std::string bytes;
    for (int32_t v : values) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((u >> shift) & 0xFF);
    }
    return bytes;
}

std::vector<int32_t> Values(const Array<int32_t>& a) { return std::vector<int32_t>(a.begin(), a.end()); }

// Four actions with the shape of the game's defaults: the last one fixed.
class KeyBindingsFile : public ::testing::Test {
protected:
    void SetUp() override { SetDefaults(bindings); }

    // Static, so that a test can also prepare a second object. Without the Reset a repeated call
    // would append four more actions. A failed ASSERT_TRUE leaves only this function; the calling
    // test goes on.
    static void SetDefaults(KeyBindings& b) {
        b.Reset();
        ASSERT_TRUE(b.AddAction("Fire", 193, 0));
        ASSERT_TRUE(b.AddAction("Left", 37, 0));
        ASSERT_TRUE(b.AddAction("Right", 39, 0));
        ASSERT_TRUE(b.AddAction("Menu", 196, KeyBindings::kFlagFixed));
    }

    int32_t LoadBytes(const std::string& bytes) {
        EXPECT_TRUE(WriteBinaryFile(path, bytes));
        return bindings.LoadFromFile(path.c_str());
    }

    void ExpectDefaults() {
        EXPECT_EQ(Values(bindings.primaryKeys), (std::vector<int32_t>{193, 37, 39, 196}));
        EXPECT_EQ(Values(bindings.actionFlags), (std::vector<int32_t>{0, 0, 0, 1}));
    }

    ScratchFolder folder;
    std::string path = folder.File("controls.dat");
    KeyBindings bindings;
};

TEST_F(KeyBindingsFile, SaveWritesVersionKeysAndFlagsAndLoadsBackOverTheDefaults) {
    bindings.Reset();
    bindings.AddAction("a", 65, 0);
    bindings.AddAction("b", -1, 1);
    bindings.AddAction("c", 200, 2);
    ASSERT_EQ(bindings.SaveToFile(path.c_str()), 36);  // nine i32 values
    EXPECT_EQ(ScratchFolder::Read(path), Ints({1, 3, 65, -1, 200, 3, 0, 1, 2}));

    // The player's map from an earlier run replaces the defaults; the names stay the defaults'.
    SetDefaults(bindings);
    bindings.primaryKeys[1] = 65;
    bindings.primaryKeys[2] = -1;
    // Four actions make 1 + 1 + 4 + 1 + 4 values, and 11 x 4 is 44 bytes.
    ASSERT_EQ(bindings.SaveToFile(path.c_str()), 44);
    KeyBindings loaded;
    SetDefaults(loaded);
    EXPECT_EQ(loaded.LoadFromFile(path.c_str()), 44);
    EXPECT_EQ(Values(loaded.primaryKeys), (std::vector<int32_t>{193, 65, -1, 196}));
    EXPECT_EQ(Values(loaded.actionFlags), (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_STREQ(loaded.actionNames[1].c_str(), "Left");
}

TEST_F(KeyBindingsFile, AnotherVersionLoadsAsASuccessThatChangesNothing) {
    // The result 4 covers the version alone; being positive, it is no error to the caller.
    EXPECT_EQ(LoadBytes(Ints({2, 2, 1, 2, 2, 1, 1})), 4);
    ExpectDefaults();
}

TEST_F(KeyBindingsFile, AShorterMapLeavesNewActionsUnboundAndKeepsUnknownEntries) {
    // Saved by a build with two actions: the two others become unbound with flags 0.
    EXPECT_EQ(LoadBytes(Ints({1, 2, 70, 71, 1, 1})), 24);
    EXPECT_EQ(Values(bindings.primaryKeys), (std::vector<int32_t>{70, 71, -1, -1}));
    EXPECT_EQ(Values(bindings.actionFlags), (std::vector<int32_t>{1, 0, 0, 0}));

    // Saved by a build with more actions: the extra entries stay.
    SetDefaults(bindings);
    EXPECT_EQ(LoadBytes(Ints({1, 5, 1, 2, 3, 4, 5, 5, 0, 0, 0, 0, 0})), 52);
    EXPECT_EQ(Values(bindings.primaryKeys), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(bindings.actionFlags.Count(), 5);
}

TEST_F(KeyBindingsFile, ADamagedFileFailsAndLeavesTheDefaultsInForce) {
    // Cut at 16 bytes this keeps the version, the count and two of the four keys; cut at 24 it
    // keeps all the keys but no flag count. In the row with the far too large flag count the keys
    // are in order, so they must not reach the bindings before the flags are read too. There
    // 0x40000000 x 4 is 2^32, which a 32-bit size would hold as 0.
    const std::string whole = Ints({1, 4, 10, 11, 12, 13, 4, 0, 0, 0, 0});
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside the version", whole.substr(0, 2)},
        {"cut inside the keys", whole.substr(0, 16)},
        {"cut before the flag count", whole.substr(0, 24)},
        {"cut inside the flags", whole.substr(0, whole.size() - 1)},
        {"key count far beyond the file", Ints({1, 0x7fffffff, 10, 11})},
        {"flag count far beyond the file", Ints({1, 1, 10, 0x40000000, 0})},
        {"negative key count", Ints({1, -4, 10, 11, 12, 13})},
    };
    for (const auto& c : cases) {
        SetDefaults(bindings);
        EXPECT_LT(LoadBytes(c.bytes), 0) << c.what;
        ExpectDefaults();
    }
    // The uncut sample loads, so the failures above come from the damage and not from the sample.
    EXPECT_EQ(LoadBytes(whole), static_cast<int32_t>(whole.size()));
    EXPECT_EQ(Values(bindings.primaryKeys), (std::vector<int32_t>{10, 11, 12, 13}));
}

TEST_F(KeyBindingsFile, AMissingOrEmptyFileFails) {
    EXPECT_EQ(bindings.LoadFromFile(folder.File("none.dat").c_str()), kArchiveCannotOpen);
    // An empty file can be opened, so it fails at the first read, with another code than a missing
    // file.
    EXPECT_EQ(LoadBytes(""), kArchiveCannotReadWrite);
    ExpectDefaults();
}

TEST(KeyBindings, KeyNamesPreferTheRegisteredNameThenTheCharacterThenHex) {
    KeyBindings bindings;
    bindings.AddKeyName(13, "Enter");
    bindings.AddKeyName(65, "First A");
    bindings.AddKeyName(65, "Second A");
    // An unregistered code shows as its character from 33 to 126; 32 and 127 test both edges. Of
    // two names for one code the first added counts, and -1 prints as its unsigned 32-bit value.
    const struct {
        int32_t code;
        const char* name;
    } cases[] = {
        {13, "Enter"}, {65, "First A"}, {66, "B"},     {33, "!"},          {126, "~"},
        {32, "0x20"},  {127, "0x7f"},   {200, "0xc8"}, {0x1234, "0x1234"}, {-1, "0xffffffff"},
    };
    for (const auto& c : cases) EXPECT_STREQ(bindings.GetKeyName(c.code).c_str(), c.name) << c.code;

    bindings.AddKeyName(-1, "None");
    EXPECT_STREQ(bindings.GetKeyName(-1).c_str(), "None");
    bindings.ClearKeyNames();
    EXPECT_STREQ(bindings.GetKeyName(13).c_str(), "0x0d");
}

TEST(KeyBindings, ResetEmptiesTheActionsButKeepsTheKeyNames) {
    KeyBindings bindings;
    bindings.AddAction("Fire", 193, 0);
    bindings.AddKeyName(193, "Space");
    bindings.Reset();
    EXPECT_EQ(bindings.actionNames.Count(), 0);
    EXPECT_EQ(bindings.primaryKeys.Count(), 0);
    EXPECT_EQ(bindings.actionFlags.Count(), 0);
    EXPECT_STREQ(bindings.GetKeyName(193).c_str(), "Space");
}

}  // namespace
