// SoundLoader over the file system and the recording fake of the sound library.
#include "engine/sound/sound_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/files/file_system.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/fake/fake_sound_library.h"
#include "engine/system/paths.h"
#include "engine/system/service.h"
#include "tests/support/zip_builder.h"
#include "tests/system/temp_folder.h"

namespace {

using sys::FakeSoundLibrary;

// Loads sounds by name out of a zip package and checks what reaches the recording sound library.
// The constructor builds the package in a scratch folder and points the file system at it. Each
// test then calls Load, looks at the Sound and at the bytes the fake recorded, and hands a loaded
// Sound back through Free. The file system state is shared by the whole process, so it is reset
// before and after each test.
class SoundLoaderTest : public ::testing::Test {
protected:
    SoundLoaderTest() {
        std::filesystem::create_directories(programFolder);
        sys::SetProgramFolderForTesting(programFolder);
        FileSystem::ResetForTesting();
        FileSystem::EnableZipPackages(true);
        fake.Init(44100, 36, 0);
        EXPECT_TRUE(WriteZip(package, {{"sounds/hit.WAV", "RIFF-hit"},
                                       {"sounds/tone.ogg", "OggS-tone"},
                                       {"sounds/odd.Mp3", "ID3-odd"},
                                       {"music/song.mod", "M.K.-song"},
                                       {"music/song.it", "IMPM-song"},
                                       {"ab", "xy"}}));
    }
    ~SoundLoaderTest() override {
        FileSystem::ResetForTesting();
        sys::SetProgramFolderForTesting("");
    }

    // Declaration order matters here: programFolder is built from scratch and package from
    // programFolder. Each service object stands before the scope that installs it, so the scope
    // ends first.
    TempFolder scratch;
    std::string programFolder = scratch.Path() + "program/";
    std::string package = programFolder + "demo.zip";
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> useClock{clock};
    FakeSoundLibrary fake;
    sys::ScopedService<sys::SoundLibrary> useLibrary{fake};
    SoundLoader loader;
};

TEST_F(SoundLoaderTest, TheNameChoosesSampleOrModule) {
    struct Case {
        // These names use backslashes while the package entries use forward slashes, and the
        // extensions mix upper and lower case. Load has to cope with both.
        const char* name;
        bool sample;
        const char* bytes;
    } cases[] = {
        {"sounds\\hit.WAV", true, "RIFF-hit"},  {"sounds\\tone.ogg", true, "OggS-tone"},
        {"sounds\\odd.Mp3", true, "ID3-odd"},   {"music\\song.mod", false, "M.K.-song"},
        {"music\\song.it", false, "IMPM-song"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sound* sound = nullptr;
        ASSERT_EQ(loader.Load(c.name, &sound, package.c_str()), kOk);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->sample != nullptr, c.sample);
        EXPECT_EQ(sound->module != nullptr, !c.sample);
        // The fake appends one record for each load, so the last record belongs to the sound just
        // loaded.
        const std::vector<uint8_t>& given = c.sample ? fake.samples.back().bytes : fake.modules.back().bytes;
        EXPECT_EQ(std::string(given.begin(), given.end()), c.bytes) << "the file's bytes reach the library";
        EXPECT_EQ(loader.Free(c.name, sound), kOk);
    }
    EXPECT_EQ(fake.CountCalls("SampleFree"), 3);
    EXPECT_EQ(fake.CountCalls("MusicFreeSong"), 2);
    EXPECT_EQ(loader.Free("x", nullptr), kOk);
}

TEST_F(SoundLoaderTest, FailuresAreReportedAndLeaveNoSoundBehind) {
    // A pointer that is neither null nor valid shows that a failed Load writes null itself. It is
    // never dereferenced.
    Sound* sound = reinterpret_cast<Sound*>(1);
    EXPECT_EQ(loader.Load("sounds\\missing.wav", &sound, package.c_str()), kNotInPackage);
    EXPECT_EQ(sound, nullptr);
    // The entry "ab" does exist in the package, so kFail instead of kNotInPackage shows that the
    // name is refused, not the lookup.
    EXPECT_EQ(loader.Load("ab", &sound, package.c_str()), kFail) << "too short a name";
    fake.failLoads = true;
    EXPECT_EQ(loader.Load("sounds\\hit.WAV", &sound, package.c_str()), kFail);
    EXPECT_EQ(loader.Load("music\\song.it", &sound, package.c_str()), kFail);
    EXPECT_EQ(sound, nullptr);
}

}  // namespace
