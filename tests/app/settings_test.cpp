// "settings.dat": the record's layout, its round trip, the clamping of every value and the player
// name that becomes a file name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/menu_page.h"
#include "app/settings.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/files.h"
#include "engine/system/memory_registry.h"
#include "engine/system/paths.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/play/save_notices.h"
#include "game/world/text_names.h"
#include "tests/support/scratch_folder.h"

namespace {

// The file as the layout table describes it, written by hand so that the test does not lean on
// the code that reads it.
enum class Width { U8, I32, F32, Text };
// Entry i describes value i + 1 of the record, and the same index is used in FileValues::numbers,
// so moving an entry means moving its number too. The 21 U8 entries and 16 four-byte entries make
// 85 bytes; the one Text entry has no fixed size and comes on top of that.
constexpr Width kLayout[38] = {
    Width::U8,  Width::U8,  Width::U8, Width::I32, Width::I32, Width::U8,  Width::U8,  Width::I32,
    Width::I32, Width::I32, Width::U8, Width::F32, Width::I32, Width::I32, Width::I32, Width::I32,
    Width::I32, Width::U8,  Width::U8, Width::U8,  Width::U8,  Width::U8,  Width::U8,  Width::Text,
    Width::U8,  Width::U8,  Width::U8, Width::I32, Width::U8,  Width::I32, Width::U8,  Width::I32,
    Width::U8,  Width::U8,  Width::U8, Width::I32, Width::U8,  Width::I32,
};

// What BuildFile turns into bytes. A default-made object equals a freshly saved file of default
// settings with the player name "Player", so a test changes just the one value it is about and
// leaves the rest valid.
struct FileValues {
    // Kept as double so that one array can hold flags, 32-bit integers, the float and even a NaN;
    // BuildFile narrows each number to its width. Index 23 belongs to the Text entry and is only a
    // placeholder, as the text comes from name.
    double numbers[38] = {1, 0, 1, 1, 1, 1, 1, 100, 70, 0, 0,  0, 1, 10, 130, 1, 0, 1, 1,
                          1, 1, 0, 0, 0, 0, 0, 1,   0,  1, 10, 1, 5, 0,  0,   1, 0, 0, 0};
    std::string name = "Player";
    uint32_t version = kSettingsVersion;
    uint32_t magic = kSettingsMagic;
};

// The number of bytes appended is the size of T, which is deduced from the argument. The casts at
// the call sites therefore decide the file layout; passing a plain int where a uint8_t is meant
// would shift the values behind it by three bytes.
template <typename T>
void Put(std::vector<uint8_t>& out, T value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Writes the version, the magic and then the 38 values without padding. With the default values,
// value 8 starts at byte 21: 8 header bytes, three flags, two integers and two more flags are 8 +
// 3 + 8 + 2.
std::vector<uint8_t> BuildFile(const FileValues& v) {
    std::vector<uint8_t> out;
    Put(out, v.version);
    Put(out, v.magic);
    for (int i = 0; i < 38; ++i) {
        switch (kLayout[i]) {
            case Width::U8: Put(out, static_cast<uint8_t>(v.numbers[i])); break;
            case Width::I32: Put(out, static_cast<int32_t>(v.numbers[i])); break;
            case Width::F32: Put(out, static_cast<float>(v.numbers[i])); break;
            case Width::Text:
                // The text takes its length plus one byte, since the zero is what ends it.
                // "Player" gives 7 bytes, and the values behind it move along with the length of
                // the name.
                out.insert(out.end(), v.name.begin(), v.name.end());
                out.push_back(0);
                break;
        }
    }
    return out;
}

// Takes the bytes by value because SerializeBuffer is given a writable pointer, so the caller's
// vector stays as it was. The result is the number of bytes used: the full size for a complete
// file, 0 for a refused one and less than the size for a cut one.
int32_t Load(std::vector<uint8_t> bytes) {
    return app.SerializeBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), true);
}

// Asks for the size first and then writes into a buffer of exactly that size. The two passes must
// agree on the length, which depends on the player name, so the written count is checked against
// the announced one on every save.
std::vector<uint8_t> Save() {
    const int32_t size = app.GetSerializedSize();
    std::vector<uint8_t> bytes(static_cast<size_t>(size > 0 ? size : 0));
    // A size below zero was turned into an empty buffer above, so such a result fails this
    // comparison instead of asking for a huge allocation.
    EXPECT_EQ(app.SerializeBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()), false), size);
    return bytes;
}

class SettingsTest : public ::testing::Test {
protected:
    // Loading the settings also counts the run in the usage record, which goes here.
    sys::MemoryRegistry registry_;
    // Declared behind registry_ because it refers to it: members are destroyed in reverse order,
    // so the registry outlives its installation.
    sys::ScopedService<sys::Registry> installedRegistry_{registry_};

    // app and gameState are globals that keep their values from test to test, so every field the
    // tests rely on is put back here. The loops over cases also call this directly to give each
    // case the same start.
    void SetUp() override {
        SetDefaultSettings();
        app.soundOn = 1;
        app.musicOn = 1;
        app.musicTrack = 0;
        app.useHardwareSound = 1;
        gameState.displayMode = 0;
        gameState.displayModeActive = 0;
    }
};

TEST_F(SettingsTest, NewFileHoldsVersionMagicAndEveryValue) {
    gameState.savedGameName = "Player";
    const std::vector<uint8_t> bytes = Save();
    // 85 bytes are the fixed-width values, and the name with its zero makes 7 more. A changed size
    // means a changed file layout, even if reading and writing still agree with each other.
    ASSERT_EQ(bytes.size(), 100u);  // 8 + 85 + "Player" and its zero byte
    EXPECT_EQ(bytes, BuildFile(FileValues{}));
}

// The values stored here differ from the defaults and lie inside their permitted ranges. A value
// that was not loaded would show up as its default, and clamping cannot alter what comes back.
TEST_F(SettingsTest, RoundTripKeepsEveryValue) {
    GameState& g = gameState;
    g.windowRestored = 0;
    g.showFrameRate = 1;
    g.showLevelStats = 0;
    g.backgroundsEnabled = 0;
    g.messagesEnabled = 0;
    app.soundOn = 0;
    app.musicOn = 0;
    g.effectsVolume = 33;
    g.musicVolume = 44;
    g.showMusicInfo = 1;
    g.frameRateCap = 45.5f;
    app.useHardwareSound = 0;
    g.percentSettingA = 55;
    g.percentSettingB = 66;
    g.wheelSetting = 0;
    g.reservedSetting = 77;
    g.itemBadges = 0;
    g.starField = 0;
    g.spaceGas = 0;
    g.itemMorph = 0;
    g.newBallAtPaddle = 1;
    g.ballCollisions = 1;
    g.savedGameName = "Anna Lee";
    g.secondButtonFires = 1;
    g.onlineStatsEnabled = 1;
    g.shatterEnabled = 0;
    g.playfieldUpdateOnly = 0;
    g.fullFrameInterval = 3;
    g.compareFrames = 0;
    g.sampleRateIndex = 2;
    g.stereo = 1;
    g.ballOutline = 1;
    g.hintsEnabled = 0;
    g.language = 4;
    g.zoomPlayArea = 1;
    g.displayMode = 2;
    const std::vector<uint8_t> bytes = Save();

    // Puts the defaults back between saving and loading; otherwise the checks below would pass on
    // the values still left in memory, even if Load did nothing.
    SetDefaultSettings();
    app.soundOn = app.musicOn = 1;
    app.useHardwareSound = 1;
    gameState.displayMode = 0;
    ASSERT_EQ(Load(bytes), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(g.windowRestored, 0);
    EXPECT_EQ(g.showFrameRate, 1);
    EXPECT_EQ(g.showLevelStats, 0);
    EXPECT_EQ(g.backgroundsEnabled, 0);
    EXPECT_EQ(g.messagesEnabled, 0u);
    EXPECT_EQ(app.soundOn, 0);
    EXPECT_EQ(app.musicOn, 0);
    EXPECT_EQ(g.effectsVolume, 33);
    EXPECT_EQ(g.musicVolume, 44);
    EXPECT_EQ(g.showMusicInfo, 1);
    EXPECT_FLOAT_EQ(g.frameRateCap, 45.5f);
    EXPECT_EQ(app.useHardwareSound, 0);
    EXPECT_EQ(g.percentSettingA, 55);
    EXPECT_EQ(g.percentSettingB, 66);
    EXPECT_EQ(g.wheelSetting, 0);
    EXPECT_EQ(g.reservedSetting, 77);
    // These four flags default to 1 and were saved as 0, so one that was not restored would raise
    // the sum above 0.
    EXPECT_EQ(g.itemBadges + g.starField + g.spaceGas + g.itemMorph, 0);
    EXPECT_EQ(g.newBallAtPaddle, 1);
    EXPECT_EQ(g.ballCollisions, 1);
    EXPECT_STREQ(g.savedGameName.c_str(), "Anna Lee");
    EXPECT_EQ(g.secondButtonFires, 1);
    EXPECT_EQ(g.onlineStatsEnabled, 1);
    EXPECT_EQ(g.shatterEnabled, 0);
    EXPECT_EQ(g.playfieldUpdateOnly, 0);
    EXPECT_EQ(g.fullFrameInterval, 3);
    EXPECT_EQ(g.compareFrames, 0);
    EXPECT_EQ(g.sampleRateIndex, 2);
    EXPECT_EQ(g.stereo, 1);
    EXPECT_EQ(g.ballOutline, 1);
    EXPECT_EQ(g.hintsEnabled, 0);
    EXPECT_EQ(g.language, 4);
    EXPECT_EQ(g.zoomPlayArea, 1);
    EXPECT_EQ(g.zoomActive, 1);  // the enlarged play area takes effect at this start
    EXPECT_EQ(g.displayMode, 2);
    // The file holds the mode in use twice, as value 28 and as value 38. Loading takes both fields
    // from value 38, so they agree after a start.
    EXPECT_EQ(g.displayModeActive, 2);
}

// The magic is checked before anything is taken over: a volume of 12 is in the file, but the
// default of 100 stays and the result is 0.
TEST_F(SettingsTest, WrongMagicChangesNothing) {
    FileValues values;
    values.magic = 0xABCD1231u;
    values.numbers[7] = 12;  // effects volume
    EXPECT_EQ(Load(BuildFile(values)), 0);
    EXPECT_EQ(gameState.effectsVolume, 100);
    EXPECT_STREQ(gameState.savedGameName.c_str(), "");
}

TEST_F(SettingsTest, VersionZeroKeepsTheDefaultsAndStillCountsAsLoaded) {
    FileValues values;
    values.version = 0;
    values.numbers[7] = 12;
    // Only the 8 header bytes count as used. The result differs from the 0 of a wrong magic, so a
    // caller can tell an accepted file from a refused one.
    EXPECT_EQ(Load(BuildFile(values)), 8);
    EXPECT_EQ(gameState.effectsVolume, 100);
}

TEST_F(SettingsTest, ShortFileTakesTheValuesUpToItsEnd) {
    FileValues values;
    values.numbers[7] = 12;  // effects volume, bytes 21..24
    values.numbers[8] = 13;  // music volume, bytes 25..28
    std::vector<uint8_t> bytes = BuildFile(values);
    // Bytes 0 to 26 remain, so only bytes 25 and 26 of the music volume are there. If reading went
    // on with narrower values, the one-byte value 11 would fit and would take byte 25, which holds
    // 13, as showMusicInfo. Reading must therefore stop at the first value that does not fit.
    bytes.resize(27);  // music volume cut in half; the values behind it must not be read from its bytes
    gameState.showMusicInfo = 0;
    // 25 is the offset at which the incomplete value starts: the two bytes left over are not
    // counted.
    EXPECT_EQ(Load(bytes), 25);
    EXPECT_EQ(gameState.effectsVolume, 12);
    EXPECT_EQ(gameState.musicVolume, 70);
    EXPECT_EQ(gameState.showMusicInfo, 0);
}

// Each out-of-range value of a file and what it loads as.
struct ClampCase {
    int value;  // 1..38 as the layout numbers them
    double stored;
    // A function rather than a value, because the field must be read after the file of the case
    // has been loaded and not when the table is built.
    std::function<double()> loaded;
    double expected;
};

// Every case puts one number into an otherwise valid file. Negative numbers appear only for I32
// and F32 values, since converting a negative double to uint8_t is undefined in C++.
TEST_F(SettingsTest, OutOfRangeValuesAreClamped) {
    GameState& g = gameState;
    // A NaN fails every ordered comparison, so a plain test against the lower and upper bound
    // would let it through. It has to end up as 0 like a number below the range.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ClampCase cases[] = {
        {1, 5, [&] { return g.windowRestored; }, 1},
        {2, 5, [&] { return g.showFrameRate; }, 1},
        {3, 5, [&] { return g.showLevelStats; }, 1},
        {4, 7, [&] { return g.backgroundsEnabled; }, 1},
        {4, -3, [&] { return g.backgroundsEnabled; }, 0},
        {5, 9, [&] { return g.messagesEnabled; }, 1},
        {6, 5, [&] { return app.soundOn; }, 1},
        {7, 5, [&] { return app.musicOn; }, 1},
        {8, 250, [&] { return g.effectsVolume; }, 100},
        {8, -5, [&] { return g.effectsVolume; }, 0},
        {9, 101, [&] { return g.musicVolume; }, 100},
        {10, 9, [&] { return app.musicTrack; }, 6},
        {10, -1, [&] { return app.musicTrack; }, 0},
        {11, 5, [&] { return g.showMusicInfo; }, 5},  // not clamped
        {12, 150, [&] { return g.frameRateCap; }, 100},
        {12, -1, [&] { return g.frameRateCap; }, 0},
        {12, nan, [&] { return g.frameRateCap; }, 0},
        {13, 7, [&] { return app.useHardwareSound; }, 7},  // not clamped
        {14, 150, [&] { return g.percentSettingA; }, 100},
        {14, -1, [&] { return g.percentSettingA; }, 0},
        {15, 10, [&] { return g.percentSettingB; }, 50},
        {15, 300, [&] { return g.percentSettingB; }, 200},
        {16, 2, [&] { return g.wheelSetting; }, 1},
        {16, -2, [&] { return g.wheelSetting; }, 0},
        {18, 5, [&] { return g.itemBadges; }, 1},
        {19, 5, [&] { return g.starField; }, 1},
        {20, 5, [&] { return g.spaceGas; }, 1},
        {21, 5, [&] { return g.itemMorph; }, 1},
        {22, 5, [&] { return g.newBallAtPaddle; }, 1},
        {23, 5, [&] { return g.ballCollisions; }, 1},
        {25, 5, [&] { return g.secondButtonFires; }, 1},
        {26, 5, [&] { return g.onlineStatsEnabled; }, 1},
        {27, 5, [&] { return g.shatterEnabled; }, 1},
        {28, 3, [&] { return g.displayModeActive; }, 0},  // replaced by value 38
        {29, 5, [&] { return g.playfieldUpdateOnly; }, 1},
        {30, 11, [&] { return g.fullFrameInterval; }, 10},
        {30, -1, [&] { return g.fullFrameInterval; }, 0},
        {31, 5, [&] { return g.compareFrames; }, 1},
        {32, 6, [&] { return g.sampleRateIndex; }, 5},
        {32, -1, [&] { return g.sampleRateIndex; }, 0},
        {33, 5, [&] { return g.stereo; }, 1},
        {34, 5, [&] { return g.ballOutline; }, 1},
        {38, 7, [&] { return g.displayModeActive; }, 3},
        {38, 7, [&] { return g.displayMode; }, 3},
        {38, -2, [&] { return g.displayMode; }, 0},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value) + " stored as " + std::to_string(c.stored));
        SetUp();
        FileValues values;
        // The table counts from 1 and the array from 0: value 8, the effects volume, is
        // numbers[7].
        values.numbers[c.value - 1] = c.stored;
        Load(BuildFile(values));
        EXPECT_EQ(c.loaded(), c.expected);
    }
}

// The name becomes part of a path, so separators, a colon, ".." and control characters including
// 0x7F make the whole name empty; nothing is cut out or replaced. Characters outside ASCII stay,
// as "Zoë" shows, and ".." is refused even between letters.
TEST_F(SettingsTest, PlayerNameThatIsNoPlainFileNameIsDropped) {
    const struct {
        const char* name;
        bool kept;
    } cases[] = {
        {"Player One", true},   {"Zoë", true},        {"", true},         {"..\\..\\x", false},
        {"../registry", false}, {"sub/dir", false},   {"a\\b", false},    {"C:boot", false},
        {"a..b", false},        {"tab\there", false}, {"del\x7f", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        FileValues values;
        values.name = c.name;
        Load(BuildFile(values));
        EXPECT_STREQ(gameState.savedGameName.c_str(), c.kept ? c.name : "");
    }
}

TEST_F(SettingsTest, SavingWritesTheTrackBeingPlayed) {
    app.musicTrack = 4;  // remembered when play was last left
    const int32_t playing = soundManager.currentTrack;
    soundManager.currentTrack = 2;
    const std::vector<uint8_t> bytes = Save();
    // soundManager is shared with other tests, so its track is put back at once, before any check
    // can end the test.
    soundManager.currentTrack = playing;
    int32_t track = -1;
    // Values 1 to 9 take 21 bytes (three flags, two integers, two flags, two integers: 3 + 8 + 2 +
    // 8), so value 10 starts at byte 29. It must hold the 2 of the sound manager and not the
    // remembered 4.
    std::memcpy(&track, bytes.data() + 8 + 21, 4);  // value 10, behind values 1..9
    EXPECT_EQ(track, 2);
}

TEST_F(SettingsTest, FileInTheSaveFolderSurvivesARun) {
    ScratchFolder folder;
    sys::SetProgramFolderForTesting(folder.Path() + "/");
    gameState.effectsVolume = 42;
    gameState.savedGameName = "Kim";
    app.SaveSettings();
    EXPECT_TRUE(ScratchFolder::Exists(folder.File("save/settings.dat")));

    // Overwrites the volume in memory so that the 42 checked below can only come from the file.
    gameState.effectsVolume = 1;
    EXPECT_TRUE(app.LoadSettings());  // sets the defaults first, then reads the file
    EXPECT_EQ(gameState.effectsVolume, 42);
    EXPECT_STREQ(gameState.savedGameName.c_str(), "Kim");
    EXPECT_EQ(gameState.chosenLevel, -1);  // a play-state default
    EXPECT_TRUE(registry_.KeyExists(sys::RegistryRoot::LocalMachine, "Software\\Brevant Graphics\\Config\\QZP"))
        << "the usage record is brought up to date with the settings";
    sys::SetProgramFolderForTesting("");
}

// Settings that cannot be written at the end of the run: a box says so before the window closes,
// also when a failure was already told during the run; a good save says nothing.
TEST_F(SettingsTest, SettingsThatCannotBeWrittenAtTheEndAreToldInABox) {
    ScratchFolder folder;
    sys::SetProgramFolderForTesting(folder.Path() + "/");
    sys::FakeMessageBoxes boxes;
    sys::ScopedService<sys::MessageBoxes> installed(boxes);
    // The folder has to exist before it is made read-only; the failure under test is then the
    // writing of the file and not a missing folder.
    ASSERT_TRUE(sys::EnsureSaveFolder());
    sys::SetSaveFolderReadOnly(true);
    app.WriteSettings();  // a failure during the run, told once
    // How many boxes the failure during the run shows is left open. What counts is that the save
    // at the end adds exactly one to them.
    const size_t toldInRun = boxes.shown.size();
    app.SaveSettings();
    ASSERT_EQ(boxes.shown.size(), toldInRun + 1);
    EXPECT_EQ(boxes.shown.back().text, languageTable.GetText(Text::SettingsLostAtExit));
    EXPECT_FALSE(ScratchFolder::Exists(folder.File("save/settings.dat")));

    sys::SetSaveFolderReadOnly(false);
    app.SaveSettings();
    EXPECT_EQ(boxes.shown.size(), toldInRun + 1);
    EXPECT_TRUE(ScratchFolder::Exists(folder.File("save/settings.dat")));
    // The failures told here are remembered beyond this test and would otherwise influence what a
    // later test is told.
    ForgetSaveFailures();
    sys::SetProgramFolderForTesting("");
}

TEST_F(SettingsTest, LeavingAMenuPageAfterAChangeWritesTheSettings) {
    ScratchFolder folder;
    sys::SetProgramFolderForTesting(folder.Path() + "/");
    const std::string file = folder.File("save/settings.dat");
    // With -1 no page is being tracked, so the first call only takes note of the Title page. The
    // file is written when the page differs from the tracked one and a setting has changed; the
    // walk from Title over Options to Sound meets only the first condition.
    app.settingsTrackedPage = -1;
    app.menu.currentPage = static_cast<int>(MenuPage::Title);
    app.WriteSettingsOnPageChange();
    app.menu.currentPage = static_cast<int>(MenuPage::Options);
    app.WriteSettingsOnPageChange();
    app.menu.currentPage = static_cast<int>(MenuPage::Sound);
    app.WriteSettingsOnPageChange();
    EXPECT_FALSE(ScratchFolder::Exists(file)) << "nothing changed, nothing written";

    gameState.effectsVolume = 37;
    app.WriteSettingsOnPageChange();
    EXPECT_FALSE(ScratchFolder::Exists(file)) << "still on the page";
    app.menu.currentPage = static_cast<int>(MenuPage::Options);
    app.WriteSettingsOnPageChange();
    ASSERT_TRUE(ScratchFolder::Exists(file));
    // The volume is spoiled in memory, so getting 37 back proves that the file was written on the
    // way from Sound to Options.
    gameState.effectsVolume = 1;
    EXPECT_TRUE(app.LoadSettings());
    EXPECT_EQ(gameState.effectsVolume, 37) << "a crash now would keep the change";
    app.settingsTrackedPage = -1;
    sys::SetProgramFolderForTesting("");
}

TEST_F(SettingsTest, MissingFileKeepsTheDefaults) {
    ScratchFolder folder;
    sys::SetProgramFolderForTesting(folder.Path() + "/");
    gameState.effectsVolume = 1;
    // A first start has no file, and that counts as success. The volume of 1 set above is replaced
    // by the default of 100 because the defaults are set before the file is looked for.
    EXPECT_TRUE(app.LoadSettings());
    EXPECT_EQ(gameState.effectsVolume, 100);
    EXPECT_EQ(gameState.musicVolume, 70);
    sys::SetProgramFolderForTesting("");
}

}  // namespace
