/*
 * Fills the global saved game with one package before a test and empties it afterwards, so tests
 * can play levels, upload them and look at the result. A test usually adds records, names a host,
 * starts the upload and waits for it before reading the submitted flags, either in memory or from
 * the saved file. The free functions take a request's query apart to check what was sent. As the
 * saved game is global, only one such setup can exist at a time.
 */
#pragma once

// A current saved game with a package of played levels for the online statistics, in a program
// folder of the test's own, over a registry that names the statistics host. The upload's worker
// is real: WaitForUpload waits for it, bounded in real time.

#include <gtest/gtest.h>

#include <string>

#include "app/online_stats.h"
#include "engine/system/memory_registry.h"
#include "engine/system/paths.h"
#include "game/base/game_state.h"
#include "game/base/saved_game.h"
#include "game/play/saved_game_store.h"
#include "tests/game/level_files_fixture.h"
#include "tests/support/loopback_http_server.h"

namespace stats_test {

constexpr uint32_t kPackageChecksum = 0x5A5A0001;
constexpr int kUploadTimeoutMs = 20000;

class StatsTest : public LevelFilesTest {
protected:
    // The base class goes first because the save folder lies in the program folder it prepares.
    // Old entries are deleted before the new one is added, so currentPackage 0 and Entry() both
    // mean the package made here.
    void SetUp() override {
        LevelFilesTest::SetUp();
        ASSERT_TRUE(sys::EnsureSaveFolder());
        gameState.savedGameName = "tester";
        gameState.cheatUsed = 0;
        currentSavedGame.DeleteEntries();
        currentSavedGame.guid = "{01234567-89AB-CDEF-0A00-000000000000}";
        currentSavedGame.levelStarts = 9;
        auto* entry = new PackageProgress;
        entry->name = "Demo";
        entry->packageChecksum = kPackageChecksum;
        entry->completions = 2;
        currentSavedGame.entries.Add(entry);
        currentSavedGame.currentPackage = 0;
    }
    // PrepareToQuit comes before the entries are deleted, while the saved game that an upload
    // works from is still whole.
    void TearDown() override {
        PrepareToQuit();
        currentSavedGame.DeleteEntries();
        currentSavedGame.currentPackage = -1;
        gameState.savedGameName = "";
        LevelFilesTest::TearDown();
    }

    // Looks the entry up on every call and does not check for an empty list, so it is valid only
    // while the package exists.
    PackageProgress& Entry() { return *currentSavedGame.entries[0]; }

    // levels played records (paddle hits 1 + i, checksum 1000 + i), the package's level index after them.
    void AddPlayedLevels(int levels) {
        // Values grow with i so that records can be told apart: the second has 200 points, 51
        // level points, checksum 1001 and 2 paddle hits. A second call appends the same values
        // again, so free the records first.
        for (int i = 0; i < levels; ++i) {
            LevelRecord record;
            ClearLevelRecord(&record);
            record.points = 100u * static_cast<uint32_t>(i + 1);
            record.levelPoints = 50u + static_cast<uint32_t>(i);
            record.timeTenths = 321;
            record.levelChecksum = 1000u + static_cast<uint32_t>(i);
            record.checksumKnown = 1;
            record.paddleHits = static_cast<uint16_t>(1 + i);
            record.difficulty = 2;
            record.mostBalls = 3;
            record.events[kEventSaucerShot] = 4;
            record.itemsCaught[25] = 7;
            Entry().records.Add(record);
        }
        Entry().levelIndex = static_cast<uint16_t>(levels);
    }

    void SetStatsHost(const std::string& address) {
        // The key is created before the value is written below it.
        ASSERT_TRUE(registry_.CreateKey(sys::RegistryRoot::LocalMachine, "Software\\Brevant Graphics\\Web"));
        ASSERT_TRUE(registry_.WriteString(sys::RegistryRoot::LocalMachine, "Software\\Brevant Graphics\\Web",
                                          "StatsHost", address.c_str()));
    }

    // True at once when no upload is running, false when the time runs out.
    static bool WaitForUpload() {
        return test_support::WaitUntil([] { return !IsStatsUploadRunning(); }, kUploadTimeoutMs);
    }

    // The submitted bytes of the saved game's file.
    std::string SubmittedInFile() {
        // Read into an object of its own, so the result shows what reached the disk and not what
        // is in memory.
        SavedGame stored;
        String path;
        EXPECT_TRUE(GetSavedGamePath(&path, gameState.savedGameName));
        EXPECT_GT(LoadSavedGame(&stored, path.c_str()), 0);
        std::string flags;
        const PackageProgress* entry = stored.GetEntry(0);
        if (entry == nullptr) return flags;
        // One digit per record: the first sent and the second unsent gives "10".
        for (const LevelRecord& record : entry->records) flags += static_cast<char>('0' + record.submitted);
        return flags;
    }

    std::string Submitted() {
        std::string flags;
        for (const LevelRecord& record : Entry().records) flags += static_cast<char>('0' + record.submitted);
        return flags;
    }

    sys::MemoryRegistry registry_;
    sys::ScopedService<sys::Registry> installedRegistry_{registry_};
};

// The value of a query key in an address or a request target ("" when absent), and the keys in order.
inline std::string QueryValue(const std::string& url, const std::string& key) {
    // For "p?a=1&b=2" and key "b" this returns "2". The first match wins, the value stays encoded,
    // and a key without "=" gives an empty string just like an absent one.
    const size_t query = url.find('?');
    if (query == std::string::npos) return "";
    size_t start = query + 1;
    while (start < url.size()) {
        size_t end = url.find('&', start);
        if (end == std::string::npos) end = url.size();
        const std::string pair = url.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (pair.substr(0, equals) == key) return equals == std::string::npos ? "" : pair.substr(equals + 1);
        start = end + 1;
    }
    return "";
}

// "p?a=1&b" gives "a,b"; repeated keys are listed again.
inline std::string QueryKeys(const std::string& url) {
    std::string keys;
    const size_t query = url.find('?');
    if (query == std::string::npos) return keys;
    size_t start = query + 1;
    while (start < url.size()) {
        size_t end = url.find('&', start);
        if (end == std::string::npos) end = url.size();
        const std::string pair = url.substr(start, end - start);
        if (!keys.empty()) keys += ",";
        keys += pair.substr(0, pair.find('='));
        start = end + 1;
    }
    return keys;
}

// Percent-decoding, as the service reads the values.
inline std::string PercentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Needs two characters behind the percent sign, so a cut "%2" at the end is copied as it
        // is. "%7B" becomes "{", and a plus sign stays a plus sign.
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace stats_test
