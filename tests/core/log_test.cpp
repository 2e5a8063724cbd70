/*
 * Exercises the text log through logFile, the shared object that Log writes to, and through
 * separate LogFile objects that hold a path of their own. The tests write into a scratch folder
 * and read the file back, so the text on disk is checked along with the returned results. The
 * shared object outlives each test, so the fixture has to switch it off again.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the log is off before its folder goes.
    // The first test also relies on this, as it asserts that logFile starts out off.
    void TearDown() override { logFile.SetPath(nullptr); }

    ScratchFolder folder;
};

TEST_F(LogTest, DoesNothingUntilThePathIsSetAndAppendsAfterwards) {
    ASSERT_FALSE(logFile.IsOn());
    Log("lost %d\n", 1);
    EXPECT_TRUE(folder.IsEmpty());

    const std::string path = folder.File("log.txt");
    ASSERT_TRUE(logFile.SetPath(path.c_str()));
    Log("first %d\n", 1);
    Log("%s", "second\n");
    EXPECT_EQ(ScratchFolder::Read(path), "first 1\nsecond\n");

    logFile.SetPath("");
    Log("after switching off\n");
    EXPECT_EQ(ScratchFolder::Read(path), "first 1\nsecond\n");
}

TEST_F(LogTest, LongMessagesAreCutTo2047Characters) {
    const std::string path = folder.File("log.txt");
    logFile.SetPath(path.c_str());
    std::string message(3000, 'x');
    // Every hundredth character is a letter that steps through the alphabet ('a' at 0, 'b' at 100,
    // 'u' at 2000), so text lost or repeated in the middle shows up as well as a wrong length.
    for (size_t i = 0; i < message.size(); i += 100) message[i] = static_cast<char>('a' + i / 100 % 26);

    Log("%s", message.c_str());
    EXPECT_EQ(ScratchFolder::Read(path), message.substr(0, 2047));

    // A LogFile's own Printf is bounded the same way.
    const std::string other = folder.File("other.txt");
    LogFile(other.c_str()).Printf("%s", message.c_str());
    EXPECT_EQ(ScratchFolder::Read(other), message.substr(0, 2047));
}

TEST_F(LogTest, APathThatDoesNotFitTurnsTheLogOffInsteadOfBeingCut) {
    const std::string earlier = folder.File("earlier.txt");
    ASSERT_TRUE(logFile.SetPath(earlier.c_str()));

    const std::string prefix = folder.Path() + "/";
    // 259 characters is the longest path accepted and 260 the shortest refused. The prefix must be
    // shorter than 259, or the unsigned subtraction wraps.
    const std::string fits = prefix + std::string(259 - prefix.size(), 'f');
    const std::string tooLong = prefix + std::string(260 - prefix.size(), 'g');
    ASSERT_EQ(fits.size(), 259u);

    EXPECT_FALSE(logFile.SetPath(tooLong.c_str()));
    EXPECT_FALSE(logFile.IsOn());
    Log("nowhere\n");
    EXPECT_TRUE(folder.IsEmpty()) << "neither the earlier file nor the cut name may be written";

    EXPECT_TRUE(logFile.SetPath(fits.c_str()));
    Log("here\n");
    EXPECT_EQ(ScratchFolder::Read(fits), "here\n");
}

// Every write tells whether its text is in the file: a notice that sends the player to the log
// must know that the reason is there.
TEST_F(LogTest, NullTextsAndUnopenableFilesAreIgnoredAndSaidLost) {
    const std::string path = folder.File("log.txt");
    LogFile file(path.c_str());
    // A null text must fail before the file is opened. Both objects use the same path, so one
    // check that no file exists covers both.
    EXPECT_FALSE(file.Write(nullptr));
    EXPECT_FALSE(file.Printf(nullptr));
    logFile.SetPath(path.c_str());
    EXPECT_FALSE(Log(nullptr));
    EXPECT_FALSE(ScratchFolder::Exists(path));

    LogFile off;
    EXPECT_FALSE(off.Write("text"));
    EXPECT_FALSE(off.Printf("%s", "text"));
    EXPECT_TRUE(folder.IsEmpty());

    LogFile missingFolder(folder.File("missing/log.txt").c_str());
    EXPECT_FALSE(missingFolder.Write("text\n"));  // lost without a message
    EXPECT_FALSE(ScratchFolder::Exists(folder.File("missing")));

    std::filesystem::create_directories(folder.File("folder.txt"));
    EXPECT_FALSE(LogFile(folder.File("folder.txt").c_str()).Printf("%d\n", 1)) << "a folder where the log belongs";
    EXPECT_FALSE(LogFile("/dev/full").Write("text\n")) << "a full disk refuses the text when it is flushed";

    // Write takes its text literally, so the percent sign is not read as a format.
    EXPECT_TRUE(file.Write("100% as it stands\n"));
    EXPECT_TRUE(Log("%s\n", "formatted"));
    EXPECT_EQ(ScratchFolder::Read(path), "100% as it stands\nformatted\n");
}

TEST_F(LogTest, BackslashesInThePathReachTheFileSystemAsSlashes) {
    // On Linux a backslash is an ordinary character in a name, so without the conversion this
    // would create one oddly named file beside the scratch folder.
    const std::string program = folder.Path() + "\\save\\log.txt";
    std::filesystem::create_directories(folder.File("save"));
    LogFile(program.c_str()).Write("saved\n");
    EXPECT_EQ(ScratchFolder::Read(folder.File("save/log.txt")), "saved\n");
}

}  // namespace
