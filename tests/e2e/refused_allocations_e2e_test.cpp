// The game started on a machine short of memory: a library preloaded into it refuses allocations of
// the start's saved-game work (the rescan of the save folder and the load of the current game: the
// program folder's, the save folder's and the file's paths, the listing, the read, what the player
// is told, and the new game made in its place), one to eight at a time, on a first start and on a
// save folder with games. Every start must go on and end as a start does; a saved game that could
// not be read for want of memory stays where it is, as it is, and the player is told that it cannot
// be opened or read. Where the owner's game was not told so, it is still the current one when the
// game ends.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/core/result.h"
#include "engine/core/text_format.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/world/text_names.h"
#include "tests/e2e/e2e_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = GLIMMERBALL_PATH;
const fs::path kBuildFolder = kExecutable.parent_path();

// A sanitizer's runtime takes the game's allocations in hand itself, past the preloaded library,
// which then sees too few of them to refuse. gcc names the sanitizers with macros; clang answers
// only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_UNDER_A_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GAME_UNDER_A_SANITIZER 1
#endif
#if defined(GAME_UNDER_A_SANITIZER)
constexpr bool kUnderASanitizer = true;
#else
constexpr bool kUnderASanitizer = false;
#endif

// A start of the game with the refusing library in place.
struct Start {
    long from = -1;  // the first allocation refused, -1 for none
    long count = 0;
    fs::path folder;
    pid_t child = -1;
    int status = -1;
    long counted = -1;  // allocations of the saved-game work
    long refused = -1;
    std::string output;  // stdout and stderr
};

// Starts the game in start.folder for a few frames; Finish waits for it and reads what it left.
void Begin(Start& start) {
    const fs::path report = start.folder / "allocations.txt";
    const fs::path output = start.folder / "output.txt";
    fs::remove(report);
    start.child = fork();
    if (start.child == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("LC_ALL", "en_GB.UTF-8", 1);
        setenv("LD_PRELOAD", REFUSE_ALLOCATIONS_PATH, 1);
        // A sanitizer runtime would refuse to start behind the preloaded library.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        setenv("GLIMMERBALL_REFUSE_FROM", std::to_string(start.from).c_str(), 1);
        setenv("GLIMMERBALL_REFUSE_COUNT", std::to_string(start.count).c_str(), 1);
        setenv("GLIMMERBALL_ALLOCATIONS_FILE", report.c_str(), 1);
        const std::string program = (start.folder / "glimmerball").string();
        execl(program.c_str(), program.c_str(), "--headless", "--fixed-step", "--frames", "20",
              static_cast<char*>(nullptr));
        _exit(127);
    }
}

void Finish(Start& start) {
    waitpid(start.child, &start.status, 0);
    start.output = e2e::ReadText(start.folder / "output.txt");
    if (std::FILE* report = std::fopen((start.folder / "allocations.txt").c_str(), "r")) {
        if (std::fscanf(report, "%ld %ld", &start.counted, &start.refused) != 2) start.counted = start.refused = -1;
        std::fclose(report);
    }
}

bool EndedAsAStartDoes(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// The saved game that settings.dat names current, read as the game reads it; empty when the file
// does not load.
std::string CurrentGameNamedIn(const fs::path& save) {
    const std::string bytes = e2e::ReadText(save / "settings.dat");
    std::vector<uint8_t> record(bytes.begin(), bytes.end());
    SetDefaultSettings();
    if (record.size() < 8 || app.SerializeBuffer(record.data(), static_cast<uint32_t>(record.size()), true) <= 0)
        return "";
    return gameState.savedGameName.c_str();
}

// A save folder as it was kept, put back before each start.
void PutBack(const fs::path& kept, const fs::path& save) {
    fs::remove_all(save);
    fs::copy(kept, save, fs::copy_options::recursive);
}

TEST(AllocationsRefusedAtTheStart, LeaveTheSavedGamesAsTheyAreAndTheGameGoesOn) {
    if (kUnderASanitizer)
        GTEST_SKIP() << "the sanitizer's allocator keeps the game's allocations from the refusing library";
    if (!fs::exists(kBuildFolder / "demo.zip")) GTEST_SKIP() << "the data package has not been generated";
    LanguageTable texts;
    ASSERT_EQ(texts.LoadFile((kBuildFolder / "languages" / "English.txt").c_str()), kOk);
    const auto toldUnreadable = [&](const std::string& output, const fs::path& game) {
        char notice[1024];
        FormatText(notice, texts.GetText(Text::SavedGameCannotBeOpened), game.stem().c_str());
        return output.find(notice) != std::string::npos;
    };
    // Starts run side by side, each in a program folder of its own.
    constexpr int kLanes = 4;
    std::vector<fs::path> folders;
    for (int lane = 0; lane < kLanes; ++lane) {
        folders.push_back(
            e2e::MakeProgramFolder("glimmerball_refused_" + std::to_string(lane), kExecutable, "glimmerball", true));
    }

    // A clean start (nothing refused) on a save folder as kept: it says how many allocations the
    // work makes there.
    const auto countedOn = [&](const fs::path& kept) {
        Start clean;
        clean.folder = folders[0];
        PutBack(kept, clean.folder / "save");
        Begin(clean);
        Finish(clean);
        EXPECT_TRUE(EndedAsAStartDoes(clean.status)) << clean.output;
        EXPECT_GT(clean.counted, 100) << "the library did not see the start's saved-game work between the log "
                                         "lines of the controls and \"Init and loaded games\"";
        return clean.counted;
    };
    // Two save folders to start on: a first start's, empty, where the owner's game is made; and one
    // with that game and a second ("Aaa", listed first), which stands in when the owner's cannot be
    // read.
    const fs::path first = folders[0] / "kept first";
    const fs::path twoGames = folders[0] / "kept games";
    fs::create_directories(first);
    PutBack(first, folders[0] / "save");
    ASSERT_GT(countedOn(first), 100);
    fs::copy(folders[0] / "save", twoGames, fs::copy_options::recursive);
    std::vector<fs::path> games;
    for (const auto& entry : fs::directory_iterator(twoGames))
        if (entry.path().extension() == ".savedgame") games.push_back(entry.path().filename());
    ASSERT_EQ(games.size(), 1u);
    fs::copy_file(twoGames / games[0], twoGames / "Aaa.savedgame");
    games.push_back("Aaa.savedgame");

    struct Round {
        fs::path kept;
        std::vector<fs::path> games;
        std::vector<long> offsets;
    } rounds[] = {{first, {}, {}}, {twoGames, games, {}}};
    // Across the first start's whole work; at each of the first allocations with the games there
    // (the paths, the listing, the read) and across the rest.
    const long firstCounted = countedOn(first);
    for (long at = 0; at < firstCounted; at += firstCounted / 48 + 1) rounds[0].offsets.push_back(at);
    const long gamesCounted = countedOn(twoGames);
    for (long at = 0; at < 64; ++at) rounds[1].offsets.push_back(at);
    for (long at = 64; at < gamesCounted; at += (gamesCounted - 64) / 16 + 1) rounds[1].offsets.push_back(at);
    ASSERT_FALSE(HasFailure());

    int started = 0;
    int told = 0;
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.kept.filename().string());
        size_t next = 0;
        while (next < round.offsets.size() && !HasFailure()) {
            std::vector<Start> starts;
            for (int lane = 0; lane < kLanes && next < round.offsets.size(); ++lane, ++next) {
                Start start;
                start.from = round.offsets[next];
                start.count = start.from % 8 + 1;
                start.folder = folders[lane];
                PutBack(round.kept, start.folder / "save");
                starts.push_back(start);
            }
            for (Start& start : starts) Begin(start);
            for (Start& start : starts) Finish(start);
            for (const Start& start : starts) {
                SCOPED_TRACE("allocations " + std::to_string(start.from) + " to " +
                             std::to_string(start.from + start.count - 1) + " refused\n" + start.output);
                ++started;
                EXPECT_TRUE(EndedAsAStartDoes(start.status));
                EXPECT_GT(start.refused, 0) << "no refusal landed";
                const fs::path save = start.folder / "save";
                EXPECT_FALSE(fs::exists(save / "obsolete")) << "a game was set aside";
                // The owner's game stays current unless the player was told it could not be read: a
                // start short of memory never plays another game without a word.
                if (!round.games.empty() && !toldUnreadable(start.output, round.games[0])) {
                    EXPECT_EQ(CurrentGameNamedIn(save), round.games[0].stem().string());
                }
                for (const fs::path& game : round.games) {
                    // One that could not be read is left as it was; one that was read may have been saved.
                    if (toldUnreadable(start.output, game)) {
                        ++told;
                        EXPECT_EQ(e2e::ReadText(save / game), e2e::ReadText(round.kept / game)) << game;
                    } else {
                        EXPECT_TRUE(e2e::PlayerFileLoads(save / game));
                    }
                }
            }
        }
    }
    std::printf("%d starts with allocations refused, %d saved games told unreadable\n", started, told);
    EXPECT_GT(told, 0) << "no refusal kept a saved game from being read";
    if (!HasFailure()) {
        for (const fs::path& folder : folders) fs::remove_all(folder);
    }
}

}  // namespace
