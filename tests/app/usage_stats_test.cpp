// The usage record: its first start, a record of another version, the days played, and the stored
// form, which always reads back as written (a maker's name with a comma included).
#include "app/usage_stats.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/core/log.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/fake/fake_machine.h"
#include "engine/system/memory_registry.h"
#include "tests/support/scratch_folder.h"

namespace {

// The path carries no root, so calls pass LocalMachine beside it. A test below writes a value here
// and then loads through UsageStats::kSubKey, so both must lead to the same place, or that test
// would only see an absent record.
constexpr const char* kKey = "Software\\Brevant Graphics\\Config\\QZP";

// Puts a hand-set clock, a made-up machine and an in-memory registry in place of the system
// services for one test. Googletest builds a new fixture for each test, so the registry starts
// without a record, while the program's global counters have to be reset by hand.
class UsageStatsTest : public ::testing::Test {
protected:
    // minutesPlayed and runCount are globals that outlive the fixture, and without the reset a
    // total would carry over from the test before. Together with the date, hour 17 gives the
    // "12/18/2026 17:00:00" expected below.
    void SetUp() override {
        SetDay(2026, 12, 18);
        clock_.systemTime.hour = 17;
        minutesPlayed = 0;
        runCount = 0;
    }
    // Only the date moves. The hour stays at 17, which is why a run on 3 January 2027 is stored as
    // "01/03/2027 17:00:00".
    void SetDay(uint16_t year, uint16_t month, uint16_t day) {
        clock_.systemTime.year = year;
        clock_.systemTime.month = month;
        clock_.systemTime.day = day;
    }
    // What the registry holds, read back into a fresh record.
    UsageStats Stored() {
        // Uses EXPECT because googletest's ASSERT macros need a function that returns void. After
        // a failed load the caller still gets a record, and its own checks go on.
        UsageStats stored;
        EXPECT_TRUE(stored.Load(UsageStats::kSubKey));
        return stored;
    }
    // One run of the program: start, some minutes of play, exit.
    void Run(uint32_t minutes) {
        // A new UsageStats per call means that one run can hand something to the next only through
        // the registry or the global counters. The minutes are added between start and exit, so
        // that UpdateOnExit finds them.
        UsageStats stats;
        stats.LoadOrCreate();
        minutesPlayed += minutes;
        stats.UpdateOnExit();
    }

    sys::ManualClock clock_;
    sys::FakeMachine machine_;
    sys::MemoryRegistry registry_;
    // The guards are declared after the fakes they refer to. Members are destroyed in reverse
    // order, so each guard goes while its fake still exists.
    sys::ScopedService<sys::Clock> installedClock_{clock_};
    sys::ScopedService<sys::Machine> installedMachine_{machine_};
    sys::ScopedService<sys::Registry> installedRegistry_{registry_};
};

TEST_F(UsageStatsTest, TheFirstStartWritesAWholeRecordAtOnce) {
    // The machine has to be described before LoadOrCreate, which copies the maker and the system
    // version into the new record.
    machine_.oemInfo = "Acme Computers";
    machine_.osVersion.major = 6;
    machine_.osVersion.minor = 8;
    UsageStats stats;
    stats.LoadOrCreate();

    const UsageStats stored = Stored();
    const char* keys[] = {"Id",         "Version",  "FirstPlayed", "OEM", "OSVersion", "NumDaysPlayed",
                          "TimePlayed", "Sessions", "LastPlayed"};
    // Fatal on a mismatch, because the loop below indexes nine keys. It compares them by position,
    // so the order in which a new record gets its keys is checked too.
    ASSERT_EQ(stored.keys.Count(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_STREQ(stored.keys[i].c_str(), keys[i]);
    // The identifier is in upper-case hexadecimal between braces. In the fourth group only the
    // second digit may vary, and the last twelve digits are zeros:
    // {0123ABCD-4567-89EF-0A00-000000000000} would match.
    EXPECT_TRUE(std::regex_match(stored.Get("Id").c_str(),
                                 std::regex(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-0[0-9A-F]00-0{12}\})")));
    EXPECT_STREQ(stored.Get("Version").c_str(), "3.1");
    EXPECT_STREQ(stored.Get("FirstPlayed").c_str(), "12/18/2026 17:00:00");
    EXPECT_STREQ(stored.Get("OEM").c_str(), "Acme Computers");
    EXPECT_STREQ(stored.Get("OSVersion").c_str(), "6.8");
    // Starting is enough to count a session and a day. UpdateOnExit has not run here, and no
    // minutes were played.
    EXPECT_STREQ(stored.Get("Sessions").c_str(), "1");
    EXPECT_STREQ(stored.Get("TimePlayed").c_str(), "0");
    EXPECT_STREQ(stored.Get("NumDaysPlayed").c_str(), "1");
    EXPECT_EQ(runCount, 1u);
}

// A version other than 3.1 gets a new Id and first date, but the counts go on: 41 sessions become
// 42 with this start, and the 300 minutes stay.
TEST_F(UsageStatsTest, ARecordOfAnotherVersionStartsAgainButKeepsItsOtherKeys) {
    UsageStats old;
    old.Set("Id", "{OLD}");
    old.Set("Version", "2.0");
    old.Set("FirstPlayed", "01/01/2020 00:00:00");
    old.Set("Sessions", "41");
    old.Set("TimePlayed", "300");
    old.Set("Custom", "kept");
    ASSERT_TRUE(old.Save(UsageStats::kSubKey));

    UsageStats stats;
    stats.LoadOrCreate();
    const UsageStats stored = Stored();
    EXPECT_STRNE(stored.Get("Id").c_str(), "{OLD}");
    EXPECT_STREQ(stored.Get("Version").c_str(), "3.1");
    EXPECT_STREQ(stored.Get("FirstPlayed").c_str(), "12/18/2026 17:00:00");
    EXPECT_STREQ(stored.Get("Sessions").c_str(), "42");
    EXPECT_STREQ(stored.Get("TimePlayed").c_str(), "300");
    EXPECT_STREQ(stored.Get("Custom").c_str(), "kept");
    EXPECT_EQ(stored.keys[0], "Id") << "existing keys keep their place";
}

// Five runs on three dates give 5 sessions, 3 days and 5 + 7 + 1 + 1 + 0 = 14 minutes.
TEST_F(UsageStatsTest, RunsCountSessionsMinutesAndDistinctDays) {
    Run(5);
    Run(7);  // the same day
    EXPECT_STREQ(Stored().Get("NumDaysPlayed").c_str(), "1");
    SetDay(2026, 12, 19);
    Run(1);
    Run(1);
    // The day of the month falls from 19 to 3 here, so a new day cannot be told by a growing day
    // number. The run of 0 minutes still counts as a session and a day.
    SetDay(2027, 1, 3);
    Run(0);
    const UsageStats stored = Stored();
    EXPECT_STREQ(stored.Get("NumDaysPlayed").c_str(), "3");
    EXPECT_STREQ(stored.Get("Sessions").c_str(), "5");
    EXPECT_STREQ(stored.Get("TimePlayed").c_str(), "14");
    EXPECT_STREQ(stored.Get("FirstPlayed").c_str(), "12/18/2026 17:00:00");
    EXPECT_STREQ(stored.Get("LastPlayed").c_str(), "01/03/2027 17:00:00");
}

TEST_F(UsageStatsTest, TheStoredFormReadsBackAsWritten) {
    // The comma comes back as a semicolon. The record being encoded holds the semicolon as well,
    // since its values are compared with the decoded ones and must be equal.
    machine_.oemInfo = "Maker, Inc.";
    UsageStats stats;
    stats.LoadOrCreate();
    // Set after LoadOrCreate, so these two pairs exist in memory only. They take a control
    // character, bytes above 0x7F and an empty value through Encode and Decode.
    stats.Set("Odd", "\xe9\x01\xff|%;");
    stats.Set("Empty", "");
    const String encoded = stats.Encode();
    // isxdigit is undefined for negative values, and a plain char may be signed, hence the cast.
    for (uint32_t i = 0; i < encoded.Length(); ++i) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(encoded[i])));
    EXPECT_EQ(std::string(encoded.c_str()).find("Maker"), std::string::npos) << "not stored as plain text";

    UsageStats decoded;
    ASSERT_TRUE(decoded.Decode(encoded.c_str()));
    ASSERT_EQ(decoded.keys.Count(), stats.keys.Count());
    for (int i = 0; i < stats.keys.Count(); ++i) {
        EXPECT_EQ(decoded.keys[i], stats.keys[i]);
        EXPECT_EQ(decoded.values[i], stats.values[i]) << stats.keys[i].c_str();
    }
    EXPECT_STREQ(decoded.Get("OEM").c_str(), "Maker; Inc.");
    EXPECT_STREQ(decoded.Get("Sessions").c_str(), "1") << "the pairs after the maker stay in place";
}

TEST_F(UsageStatsTest, HostileStoredValuesLeaveTheRecordUsable) {
    struct Case {
        const char* stored;
        int pairs;
    } cases[] = {
        {"", 0},     // nothing
        {"zz", 0},   // not hexadecimal
        {"abc", 0},  // one byte and an odd digit: one unpaired piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        registry_.CreateKey(sys::RegistryRoot::LocalMachine, kKey);
        // The LoadOrCreate that ends a round stores a whole record, so the next round must put its
        // own value back before it loads.
        registry_.WriteString(sys::RegistryRoot::LocalMachine, kKey, "Config", c.stored);
        UsageStats stats;
        stats.Load(UsageStats::kSubKey);
        EXPECT_EQ(stats.keys.Count(), c.pairs);
        stats.LoadOrCreate();
        EXPECT_STREQ(stats.Get("Version").c_str(), "3.1");
    }
    // Too long for the value's buffer: not read at all.
    registry_.WriteString(sys::RegistryRoot::LocalMachine, kKey, "Config", std::string(5000, 'a').c_str());
    // The 5000 characters are all hexadecimal digits, so it is the length that makes Load fail,
    // not the content.
    UsageStats stats;
    EXPECT_FALSE(stats.Load(UsageStats::kSubKey));
}

// A registry file that cannot be written (a full disk): the run goes on, and the log says the
// record was not written.
TEST_F(UsageStatsTest, AFailedWriteOfTheRecordIsLogged) {
    // Overrides the string write alone. Reading and creating keys work as in the memory registry,
    // so the run gets as far as saving.
    class RefusingRegistry : public sys::MemoryRegistry {
    public:
        bool WriteString(sys::RegistryRoot, const char*, const char*, const char*) override { return false; }
    } refusing;
    sys::ScopedService<sys::Registry> installed(refusing);
    ScratchFolder folder;
    const std::string log = folder.File("log.txt");
    ASSERT_TRUE(logFile.SetPath(log.c_str()));
    UsageStats stats;
    stats.LoadOrCreate();
    stats.UpdateOnExit();
    // Takes the log off the scratch file before the file is read and before the folder object goes
    // out of scope.
    logFile.SetPath(nullptr);
    const std::string line = "Cannot write the usage record to the registry: this update of it is lost.\n";
    const std::string logged = ScratchFolder::Read(log);
    EXPECT_NE(logged.find(line), std::string::npos) << logged;
    // The second search starts one character after the first match, so it needs another copy of
    // the line. If there is no first match, npos + 1 wraps to 0 and the search fails again.
    EXPECT_NE(logged.find(line, logged.find(line) + 1), std::string::npos) << "the start's write and the exit's";
}

// Set returns true only when it replaces the value of an existing key. A new key gives false, and
// so does a null key or value, which adds nothing: the count stays at 1.
TEST(UsageStatsRecord, SetGetAndNumbers) {
    UsageStats stats;
    EXPECT_FALSE(stats.Set("a", "1"));
    EXPECT_TRUE(stats.Set("a", "2"));
    EXPECT_FALSE(stats.Set(nullptr, "x"));
    EXPECT_FALSE(stats.Set("b", nullptr));
    EXPECT_EQ(stats.keys.Count(), 1);
    String out = "unchanged";
    EXPECT_FALSE(stats.GetValue("missing", out));
    EXPECT_STREQ(out.c_str(), "unchanged");
    // Neither text that does not begin with a number nor a missing key touches the output, so the
    // 9 survives both calls.
    int32_t number = 9;
    stats.Set("n", "x12");
    stats.GetInt("n", number);
    stats.GetInt("missing", number);
    EXPECT_EQ(number, 9);
    stats.GetInt("a", number);
    EXPECT_EQ(number, 2);
}

// A text with n separators gives n + 1 pieces, empty ones included. In "a--b---c" the first two of
// the three dashes separate, and the third begins the last piece. An empty separator leaves the
// text whole.
TEST(StringSplit, PiecesBetweenSeparators) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",", ",", {"", ""}},
        {"abc", ",", {"abc"}},
        {"abc", "", {"abc"}},
        {"", ",", {""}},
        {"a--b---c", "--", {"a", "b", "-c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Array<String> out;
        // Split appends to the array and does not clear it, so the pieces start at index 1 and the
        // count is one higher.
        out.Add("before");
        String::Split(c.text, c.separator, out);
        ASSERT_EQ(out.Count(), static_cast<int>(c.pieces.size()) + 1);
        EXPECT_EQ(out[0], "before");
        for (size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_STREQ(out[static_cast<int>(i) + 1].c_str(), c.pieces[i].c_str());
    }
}

}  // namespace
