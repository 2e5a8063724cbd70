// The save folder on a real full disk: a small tmpfs mounted over it (where the machine lets the
// test mount; elsewhere the test says so and is skipped), filled up after a first good run. The
// player makes a new game and leaves: every save fails, the player is told once per file, and the
// files of the first run stay as they were.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/files/file_system.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/zip_builder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = GLIMMERBALL_PATH;
const fs::path kBuildFolder = kExecutable.parent_path();

class Script : public e2e::ScriptSteps<Script> {};

std::map<std::string, std::string> PlayerFiles(const fs::path& save) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(save)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "log.txt" && name != "filler" && name.find(".lock") == std::string::npos)
            files[name] = ReadBinaryFile(entry.path().string());
    }
    return files;
}

TEST(FullDisk, NothingIsLostAndThePlayerIsToldOncePerFile) {
    if (!fs::exists(kBuildFolder / "demo.zip")) GTEST_SKIP() << "the data package has not been generated";
    const fs::path folder = e2e::MakeProgramFolder("glimmerball_full_disk", kExecutable, "glimmerball", true);
    const fs::path save = folder / "save";
    fs::create_directories(save);
    if (mount("tmpfs", save.c_str(), "tmpfs", 0, "size=256k") != 0) {
        const std::string reason = std::strerror(errno);
        fs::remove_all(folder);
        GTEST_SKIP() << "cannot mount a small tmpfs here (" << reason << "); the fake full disk of "
                     << "tests/app covers the same paths";
    }
    struct Unmount {
        const fs::path& at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{save};

    const std::string command =
        "LC_ALL=en_GB.UTF-8 '" + (folder / "glimmerball").string() + "' --headless --fixed-step --script '";
    int status = -1;
    std::string output = e2e::RunCommand(command + "/dev/null' --frames 8", &status);
    ASSERT_EQ(status, 0) << output;
    const auto before = PlayerFiles(save);
    ASSERT_GE(before.size(), 2u) << "a saved game and the settings";

    // The disk fills up: the old log goes, and a filler takes every block left.
    fs::remove(save / "log.txt");
    {
        std::ofstream filler(save / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {
        }
    }
    Script script;
    script.At(6).Key(40).Key(193);  // the GAMES screen
    script.At(30).Tap(398, 251);    // no tour
    script.At(50).Tap(462, 85);     // a new game
    script.At(80).Tap(462, 85);     // and another
    script.At(110).Key(196);        // back to the title
    script.At(140).Line("close");
    std::ofstream(folder / "script.txt") << script.Text();
    output = e2e::RunCommand(command + (folder / "script.txt").string() + "' --frames 200", &status);
    EXPECT_EQ(status, 0) << output;

    EXPECT_EQ(PlayerFiles(save), before) << "a file of the first run changed or a new one appeared";
    std::vector<std::string> told;
    for (size_t at = output.find("[message box] "); at != std::string::npos; at = output.find("[message box] ", at + 1))
        told.push_back(output.substr(at, output.find('\n', at) - at));
    size_t progress = 0, settings = 0;
    for (const std::string& line : told) {
        progress += line.find("Your progress could not be saved.") != std::string::npos;
        settings += line.find("Your settings could not be saved") != std::string::npos;
    }
    EXPECT_GE(progress, 1u) << output;
    EXPECT_LE(progress, 3u) << "once per saved game that failed\n" << output;
    EXPECT_EQ(settings, 1u) << "once, at the end of the run\n" << output;
    umount2(save.c_str(), MNT_DETACH);
    if (!HasFailure()) fs::remove_all(folder);
}

}  // namespace
