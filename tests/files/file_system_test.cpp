/*
 * Drives FileSystem's load path against a scratch program folder holding loose files and a
 * "demo.zip", and checks which source answers, when a load is retried, how the load buffer grows,
 * and which names are refused. FileSystem is used through static calls, so its switches and buffer
 * outlive a test unless the fixture resets them. A test writes its files, turns on the sources it
 * needs, then calls Load, which leaves the bytes and their address in the fixture. The last tests
 * call the free file routines directly.
 */
#include "engine/files/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/system/fake/fake_clock.h"
#include "engine/system/paths.h"
#include "engine/system/service.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

using Sleeps = std::vector<uint32_t>;
// The pauses lie between attempts, with none after the last, so four entries stand for five tries.
const Sleeps kAllRetries = {10, 20, 30, 40};

// A program folder of its own with "demo.zip" in it, the file system as before the program's first
// load, and a clock whose sleeps are only recorded.
class FileSystemTest : public ::testing::Test {
protected:
    FileSystemTest() {
        std::filesystem::create_directories(programFolder_);
        sys::SetProgramFolderForTesting(programFolder_);
        FileSystem::ResetForTesting();
    }
    // The body runs before the members are destroyed, so the scratch folder and the recording
    // clock are still there during the reset.
    ~FileSystemTest() override {
        FileSystem::ResetForTesting();
        sys::SetProgramFolderForTesting("");
    }

    // A failed ASSERT_TRUE returns from this helper only; the test is marked failed but carries
    // on. The macro also needs the helper to return void.
    void WritePackage(const std::vector<ZipItem>& items) { ASSERT_TRUE(WriteZip(packagePath_, items)); }
    // Takes forward slashes, since the path goes straight to std::filesystem; backslashes belong
    // in the names given to Load.
    void WriteLoose(const std::string& relative, const std::string& data) {
        const std::filesystem::path path = std::filesystem::path(programFolder_) / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(WriteBinaryFile(path.string(), data));
    }

    // Copies the bytes out at once, because the next load may overwrite the same buffer. The
    // address is kept only so that a test can compare it. A failed load clears both, so the result
    // of an earlier one cannot pass for it.
    Result Load(const char* name) {
        uint8_t* data = nullptr;
        int size = 0;
        const Result result = FileSystem::LoadFile(name, packagePath_.c_str(), &data, &size);
        loaded = Succeeded(result) ? std::string(reinterpret_cast<char*>(data), size) : std::string();
        loadedAt = Succeeded(result) ? data : nullptr;
        return result;
    }

    // The order of these members matters: each path is built from the one above it, and the clock
    // must exist before it is installed and outlive that installation. The slash ending the
    // program folder lets file names be appended directly.
    ScratchFolder scratch_;
    std::string programFolder_ = scratch_.File("program/");
    std::string packagePath_ = programFolder_ + "demo.zip";
    sys::ManualClock clock_;
    sys::ScopedService<sys::Clock> useClock_{clock_};
    std::string loaded;
    const uint8_t* loadedAt = nullptr;
};

// A name missing from the package falls through to the disk within the same attempt, which is why
// no sleep is recorded for either load.
TEST_F(FileSystemTest, PackageFileWinsOverALooseFileOfTheSameName) {
    WritePackage({{"gui/title.bmp", "from the package"}});
    WriteLoose("gui/title.bmp", "loose");
    WriteLoose("gui/only loose.bmp", "loose only");
    FileSystem::EnableZipPackages(true);
    FileSystem::EnableDiskFiles(true);
    EXPECT_EQ(Load("gui\\title.bmp"), kOk);
    EXPECT_EQ(loaded, "from the package");
    EXPECT_EQ(Load("gui\\only loose.bmp"), kOk);
    EXPECT_EQ(loaded, "loose only");
    EXPECT_TRUE(clock_.sleeps.empty());
}

// With only the package on, a missing name is a final answer. Once the disk is on, or when no
// source is, the failure is retried to the end, and even a null name goes through all the attempts
// before its error comes back.
TEST_F(FileSystemTest, EachSourceServesOnlyWhileItIsOn) {
    WritePackage({{"in package", "zip"}});
    WriteLoose("on disk", "disk");
    struct Case {
        bool zip, disk;
        const char* name;
        Result result;
        Sleeps sleeps;
    } cases[] = {
        {true, false, "in package", kOk, {}},
        {true, false, "on disk", kNotInPackage, {}},  // at once, without retries
        {false, true, "on disk", kOk, {}},
        {false, true, "in package", kFail, kAllRetries},
        {true, true, "nowhere", kFail, kAllRetries},  // five attempts, 100 ms of sleep
        {false, false, "in package", kFail, kAllRetries},
        {true, true, nullptr, kInvalidArgument, kAllRetries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zip << c.disk << (c.name ? c.name : "null"));
        // The clock serves all the rows, so the sleeps of the row before must go first.
        clock_.sleeps.clear();
        FileSystem::EnableZipPackages(c.zip);
        FileSystem::EnableDiskFiles(c.disk);
        EXPECT_EQ(Load(c.name), c.result);
        EXPECT_EQ(clock_.sleeps, c.sleeps);
    }
}

// Relies on the fixture's reset leaving both sources off. The returned value is the setting before
// the call, even when the call changes nothing, so a caller can put it back.
TEST_F(FileSystemTest, EnableSwitchesReturnTheirPreviousSetting) {
    EXPECT_FALSE(FileSystem::EnableZipPackages(true));
    EXPECT_TRUE(FileSystem::EnableZipPackages(false));
    EXPECT_FALSE(FileSystem::EnableDiskFiles(true));
    EXPECT_TRUE(FileSystem::EnableDiskFiles(true));
}

TEST_F(FileSystemTest, BufferGrowsToExactlyTheLargestFileAndIsReusedAfterwards) {
    // 208896 is 0x33000, the initial size set below, so this file is 1234 bytes too large for the
    // first buffer and forces it to grow.
    const std::string large(208896 + 1234, 'L');
    WritePackage({{"large.bmp", large}, {"small.bmp", "small"}});
    WriteLoose("larger.txt", std::string(300000, 'D'));
    FileSystem::SetInitialBufferSize(0x33000);
    FileSystem::EnableZipPackages(true);
    FileSystem::EnableDiskFiles(true);
    // Setting the initial size allocates nothing; the capacity stays 0 until the first load.
    EXPECT_EQ(FileSystem::GetBufferCapacity(), 0);

    EXPECT_EQ(Load("large.bmp"), kOk);
    EXPECT_EQ(loaded, large);
    EXPECT_EQ(FileSystem::GetBufferCapacity(), static_cast<int>(large.size()));
    const uint8_t* buffer = loadedAt;

    EXPECT_EQ(Load("small.bmp"), kOk);
    EXPECT_EQ(loaded, "small");
    EXPECT_EQ(loadedAt, buffer);
    EXPECT_EQ(FileSystem::GetBufferCapacity(), static_cast<int>(large.size()));

    EXPECT_EQ(Load("larger.txt"), kOk);  // a loose file grows it the same way
    EXPECT_EQ(loaded.size(), 300000u);
    EXPECT_EQ(FileSystem::GetBufferCapacity(), 300000);
    // Growing the buffer and reading again is not counted as a failed attempt, so it costs no
    // sleep.
    EXPECT_TRUE(clock_.sleeps.empty());
}

// The 3-byte file leaves the capacity at 4096: the buffer is not cut down to what was read.
TEST_F(FileSystemTest, FirstLoadUsesTheInitialSizeSetBeforeIt) {
    WriteLoose("a.txt", "abc");
    FileSystem::EnableDiskFiles(true);
    FileSystem::SetInitialBufferSize(4096);
    EXPECT_EQ(Load("a.txt"), kOk);
    EXPECT_EQ(FileSystem::GetBufferCapacity(), 4096);
    FileSystem::SetInitialBufferSize(100);  // too late to matter
    EXPECT_EQ(Load("a.txt"), kOk);
    EXPECT_EQ(FileSystem::GetBufferCapacity(), 4096);
}

// The first read has no room at all, so this load succeeds only by growing the buffer.
TEST_F(FileSystemTest, InitialSizeOfZeroStillLoads) {
    WriteLoose("a.txt", "abc");
    FileSystem::EnableDiskFiles(true);
    FileSystem::SetInitialBufferSize(0);
    EXPECT_EQ(Load("a.txt"), kOk);
    EXPECT_EQ(loaded, "abc");
}

// A file that is being replaced shows up during the retries; the first good attempt ends them.
TEST_F(FileSystemTest, RetriesEndAtTheFirstSuccess) {
    // Attempts one and two find nothing. The file is written during the second sleep, so the third
    // attempt succeeds and the 30 and 40 ms pauses never happen. The base call comes first so that
    // the count includes the current sleep.
    struct AppearingFileClock : sys::ManualClock {
        std::string path;
        void Sleep(uint32_t milliseconds) override {
            ManualClock::Sleep(milliseconds);
            if (sleeps.size() == 2) WriteBinaryFile(path, "there now");
        }
    } clock;
    clock.path = programFolder_ + "late.txt";
    // Takes the place of the fixture's clock until the test ends.
    sys::ScopedService<sys::Clock> useClock(clock);
    FileSystem::EnableDiskFiles(true);
    EXPECT_EQ(Load("late.txt"), kOk);
    EXPECT_EQ(loaded, "there now");
    EXPECT_EQ(clock.sleeps, (Sleeps{10, 20}));
}

// Needs a disk that tells case apart, or the second of the two files would overwrite the first.
// With both present, a search ignoring case could return either, so the exact name has to be tried
// first.
TEST_F(FileSystemTest, LooseFilesAreFoundExactlyFirstThenWithoutRegardToCase) {
    WriteLoose("levels/MyPack/Level 1.lvl", "mixed case on disk");
    WriteLoose("exact.txt", "lower");
    WriteLoose("EXACT.txt", "upper");
    FileSystem::EnableDiskFiles(true);
    EXPECT_EQ(Load("levels\\MyPack\\Level 1.lvl"), kOk);
    EXPECT_EQ(loaded, "mixed case on disk");
    EXPECT_EQ(Load("LEVELS\\mypack\\level 1.LVL"), kOk);
    EXPECT_EQ(loaded, "mixed case on disk");
    EXPECT_EQ(Load("EXACT.txt"), kOk);
    EXPECT_EQ(loaded, "upper");
    EXPECT_EQ(Load("exact.txt"), kOk);
    EXPECT_EQ(loaded, "lower");
}

// Data names come from data files and from the player (level packages); one that climbs out of
// the program folder could read any file of the player's.
TEST_F(FileSystemTest, LooseNamesThatLeaveTheProgramFolderAreRefused) {
    // Lies beside the program folder, so "..\secret.txt" names a file that exists and a refusal
    // cannot be mistaken for a missing file.
    const std::string outside = scratch_.File("secret.txt");
    ASSERT_TRUE(WriteBinaryFile(outside, "secret"));
    WriteLoose("levels/a.lvl", "inside");
    FileSystem::EnableDiskFiles(true);
    // The last name leads back to an existing file inside the folder and is refused all the same:
    // ".." is not resolved first to see where it ends.
    for (const std::string& name : {std::string("..\\secret.txt"), std::string("levels\\..\\..\\secret.txt"),
                                    std::string("../secret.txt"), outside, std::string("levels\\..\\levels\\a.lvl")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(name.c_str()), kFail);
    }
    EXPECT_EQ(Load("levels\\a.lvl"), kOk);

    // A path the player chose on purpose is read as it stands while the caller allows it.
    EXPECT_FALSE(FileSystem::AllowAbsolutePaths(true));
    EXPECT_EQ(Load(outside.c_str()), kOk);
    EXPECT_EQ(loaded, "secret");
    EXPECT_EQ(Load("..\\secret.txt"), kFail);  // relative names stay confined
    EXPECT_TRUE(FileSystem::AllowAbsolutePaths(false));
    EXPECT_EQ(Load(outside.c_str()), kFail);
}

// The loose file's 4 bytes would fit the 100-byte buffer, so falling back to it would look like
// success with the wrong content. Instead the caller gets kOutOfMemory and the size needed, 5000,
// which Load uses to grow and read again.
TEST_F(FileSystemTest, PackageFileTooLargeForTheBufferIsNotReplacedByALooseOne) {
    const std::string big(5000, 'P');
    WritePackage({{"x.bin", big}});
    WriteLoose("x.bin", "tiny");
    FileSystem::SetInitialBufferSize(100);
    FileSystem::EnableZipPackages(true);
    FileSystem::EnableDiskFiles(true);
    // Goes in as the buffer's capacity and comes back as the entry's size.
    int size = 100;
    std::vector<uint8_t> buffer(100);
    EXPECT_EQ(FileSystem::LoadFromSources("x.bin", packagePath_.c_str(), buffer.data(), &size), kOutOfMemory);
    EXPECT_EQ(size, 5000);
    EXPECT_EQ(Load("x.bin"), kOk);
    EXPECT_EQ(loaded, big);
}

// The first path loaded keeps its package, while the other paths take turns in the second. An open
// ZipPackage ignores the path it is given, so the third path cannot simply be handed to the one
// still open on the second.
TEST_F(FileSystemTest, OtherPackagePathsAreServedByTheSecondPackage) {
    WritePackage({{"a", "first"}});
    const std::string other = scratch_.File("other.zip");
    const std::string third = scratch_.File("third.zip");
    ASSERT_TRUE(WriteZip(other, {{"a", "second"}}));
    ASSERT_TRUE(WriteZip(third, {{"a", "third"}}));
    FileSystem::EnableZipPackages(true);
    auto loadFrom = [&](const std::string& package) {
        uint8_t* data = nullptr;
        int size = 0;
        if (Failed(FileSystem::LoadFile("a", package.c_str(), &data, &size))) return std::string("failed");
        return std::string(reinterpret_cast<char*>(data), size);
    };
    EXPECT_EQ(loadFrom(packagePath_), "first");
    EXPECT_EQ(loadFrom(other), "second");
    EXPECT_EQ(loadFrom(third), "third");
    EXPECT_EQ(loadFrom(packagePath_), "first");
    EXPECT_TRUE(zipPackage.Path().Equals(packagePath_.c_str()));
}

// The file has 4 bytes. A capacity of 4 or 5 reads it without a terminator; only from 6, two bytes
// to spare, is a zero written behind the data. Callers that treat the buffer as text must allow
// for both.
TEST_F(FileSystemTest, ReadWholeFileTerminatesOnlyWhenThereIsRoomToSpare) {
    WriteLoose("t.txt", "abcd");
    const std::string path = programFolder_ + "t.txt";
    uint8_t buffer[8];
    struct Case {
        int capacity;
        Result result;
        bool terminated;
    } cases[] = {{3, kOutOfMemory, false}, {4, kOk, false}, {5, kOk, false}, {6, kOk, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        // A filler other than zero, so that a zero at index 4 can only have been written by the
        // call.
        std::fill(std::begin(buffer), std::end(buffer), 0xEE);
        EXPECT_EQ(ReadWholeFile(path.c_str(), buffer, c.capacity), c.result);
        EXPECT_EQ(buffer[4] == 0, c.terminated);
    }
    EXPECT_EQ(ReadWholeFile((programFolder_ + "missing").c_str(), buffer, 8), kFail);
    EXPECT_EQ(ReadWholeFile(nullptr, buffer, 8), kInvalidArgument);
    EXPECT_EQ(ReadWholeFile(path.c_str(), nullptr, 8), kInvalidArgument);
}

TEST_F(FileSystemTest, SmallFileRoutines) {
    EXPECT_STREQ(GetExeDirectory().c_str(), programFolder_.c_str());
    WriteLoose("levels/gone.lvl", "x");
    // The directory comes with its closing separator, and these routines take backslashes as Load
    // does.
    const std::string path = std::string(GetExeDirectory().c_str()) + "levels\\gone.lvl";
    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_TRUE(FileExists((programFolder_ + "levels").c_str()));  // folders are found too
    RemoveFile(path.c_str());
    EXPECT_FALSE(FileExists(path.c_str()));
    RemoveFile(path.c_str());  // already gone: ignored
    RemoveFile(nullptr);
    RemoveFile("");
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(FileExists(""));
}

}  // namespace
