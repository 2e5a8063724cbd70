// The web in a headless run of the real game: the help key and the GAMES screen's statistics button
// name the pages they would open (the help page of the program folder, the statistics page on the
// configured host), and nothing is opened: an opener placed first on PATH would have left a mark.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = GLIMMERBALL_PATH;

constexpr int kDown = 40, kAction = 193, kF2 = 113;
constexpr int kTourNoX = 398, kTourNoY = 251, kStatsX = 515, kStatsY = 382;

class Script : public e2e::ScriptSteps<Script> {
public:
    // Opening a page suspends the game; the player comes back to its window.
    Script& ComeBack() { return Line("wait 5").Line("focus off").Line("wait 5").Line("focus on").Line("wait 10"); }
};

TEST(WebE2e, HelpAndTheStatisticsPageAreNamedAndNothingIsOpened) {
    const fs::path folder = e2e::MakeProgramFolder("web_pages", kExecutable, "glimmerball", true);
    fs::copy_file(kExecutable.parent_path() / "help.html", folder / "help.html");
    fs::create_directories(folder / "save");
    std::ofstream(folder / "save" / "registry.ini")
        << "[HKLM\\Software\\Brevant Graphics\\Web]\nStatsHost=string:http://127.0.0.1:9/kv/\n";
    e2e::WriteControlsWithHelpOnF2(folder / "save" / "controls.dat");
    fs::create_directories(folder / "bin");
    const fs::path opener = folder / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\necho \"$@\" >> '" << (folder / "opened.txt").string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);

    Script script;
    script.At(120).Key(kF2).ComeBack();
    script.Key(kDown).Key(kAction).Line("wait 30").Tap(kTourNoX, kTourNoY).Line("wait 20");
    script.Tap(kStatsX, kStatsY).ComeBack();
    std::ofstream(folder / "script.txt") << script.Text();

    int status = -1;
    const std::string output =
        e2e::RunCommand("cd '" + folder.string() + "' && PATH='" + (folder / "bin").string() +
                            "':\"$PATH\" ./glimmerball --headless --fixed-step --script script.txt "
                            "--frames 300",
                        &status);
    EXPECT_EQ(status, 0) << output;
    const std::string help = "Open: " + fs::canonical(folder / "help.html").string() + "\n";
    const std::string page = "Open: http://127.0.0.1:9/kv/stats.asp?pid=qzp\n";
    const size_t helpAt = output.find(help);
    ASSERT_NE(helpAt, std::string::npos) << output;
    EXPECT_NE(output.find(page, helpAt), std::string::npos) << output;
    // The statistics page follows the question of a saved game with nothing to send.
    EXPECT_NE(output.find("[message box] Online Statistics:"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(folder / "opened.txt")) << "the desktop's opener was started";
    // The log keeps the page without its query, which can carry a player's names and addresses.
    const std::string log = e2e::ReadText(folder / "save" / "log.txt");
    EXPECT_NE(log.find("Open (headless, not opened): http://127.0.0.1:9/kv/stats.asp?...\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("pid=qzp"), std::string::npos) << log;
}

}  // namespace
