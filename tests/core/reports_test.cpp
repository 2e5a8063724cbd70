/*
 * Checks the two text reports, one on the machine and one on its timers, by comparing the written
 * file with the expected text. A fake machine and a manual clock stand in for the real services,
 * so every figure is fixed by the test. The fixture fills in a machine that answers everything;
 * the failure test copies it and breaks one answer at a time. Reports append to their file, which
 * matters wherever a test writes more than one.
 */
#include "engine/core/system_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/system/fake/fake_clock.h"
#include "engine/system/fake/fake_machine.h"
#include "tests/support/scratch_folder.h"

namespace {

class ReportsTest : public ::testing::Test {
protected:
    // The body runs after useMachine is already in place, and the values set here still reach the
    // reports. The OS version fields are major, minor, build, platform number and info text, in
    // the order the report prints them.
    ReportsTest() {
        machine.oemInfo = "ACME Deskbox 9";
        machine.processorName = "Example Core 3000";
        machine.platformType = "PocketPC";
        machine.osVersion = {6, 8, 12, 2, "#1 SMP PREEMPT_DYNAMIC"};
        machine.memory = {37, 1073741824ull, 536870912ull, 30000037020ull, 3221225471ull};
        machine.diskFreeToCaller = 100000012345ull;
        machine.diskTotal = 1ull << 40;
    }

    // Returns the whole file, so a second call without removing it would also return the earlier
    // report.
    std::string SystemReport() {
        LogSystemInfo(path.c_str());
        return ScratchFolder::Read(path);
    }

    // Declaration order matters here: each service must exist before the scope object that
    // installs it and outlive it, and path is built from folder.
    sys::FakeMachine machine;
    sys::ScopedService<sys::Machine> useMachine{machine};
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> useClock{clock};
    ScratchFolder folder;
    std::string path = folder.File("report.txt");
};

TEST_F(ReportsTest, SystemReportDescribesTheMachine) {
    // Memory is converted in single precision (30000037020 bytes shows as 28610.27, not .26),
    // disk space in double precision (100000012345 bytes shows as 95367.44, not .45).
    EXPECT_EQ(SystemReport(),
              "OEM: ACME Deskbox 9\n"
              "Processor: Example Core 3000\n"
              "Platform: PocketPC\n"
              "Version: 6.8\n"
              "Build 12\n"
              "Platform: 2\n"
              "Info: #1 SMP PREEMPT_DYNAMIC\n"
              "Mem load: 37\n"
              "Mem phys total: 1024.00 MB\n"
              "Mem phys avail: 512.00 MB\n"
              "Mem virt total: 28610.27 MB\n"
              "Mem virt avail: 3072.00 MB\n"
              "Free disk: 95367.44 MB\n"
              "Total disk: 1048576.00 MB\n"
              "\n");
}

TEST_F(ReportsTest, SystemReportNamesEachAnswerItCouldNotGet) {
    struct Case {
        const char* what;
        // Each case makes one change. The present text often runs on into the next line, which
        // proves that the report continues right after the failed part; absent is null where there
        // is nothing to rule out.
        std::function<void(sys::FakeMachine&)> breakIt;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {"oem", [](auto& m) { m.oemFails = true; }, "OEM: Could not get oem info.\nProcessor:", "ACME"},
        {"processor", [](auto& m) { m.processorName.clear(); }, "\nProcessor: Unknown\n", nullptr},
        {"platform", [](auto& m) { m.platformFails = true; }, "\nPlatform: Could not get platform info.\nVersion",
         "PocketPC"},
        {"version", [](auto& m) { m.osVersionFails = true; }, "\nCould not get version info.\nMem load", "Build"},
        {"empty info", [](auto& m) { m.osVersion.info.clear(); }, "\nPlatform: 2\nMem load", "Info:"},
        {"memory", [](auto& m) { m.memoryFails = true; }, "\nCould not get memory info.\nFree disk", "Mem "},
        {"disk", [](auto& m) { m.diskFails = true; }, "\nCould not get disk info.\n\n", "disk:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sys::FakeMachine broken = machine;
        c.breakIt(broken);
        // Takes over from the fixture's machine until the end of this pass.
        sys::ScopedService<sys::Machine> useBroken(broken);
        // Without this the previous case's report would still be in the file and could satisfy or
        // spoil the searches.
        std::filesystem::remove(path);
        const std::string report = SystemReport();
        EXPECT_NE(report.find(c.present), std::string::npos) << report;
        if (c.absent != nullptr) {
            EXPECT_EQ(report.find(c.absent), std::string::npos) << report;
        }
    }
}

TEST_F(ReportsTest, TimerReportShowsBothWordsAndTheWholeCounter) {
    // The high and low 32-bit words are printed apart: 2^32 + 2 shows as "1 2" and 5 * 2^32 + 3 as
    // "5 3", or 21474836483 whole. The tick count lies above the signed 32-bit maximum, so
    // printing it as signed would give a negative number.
    clock.frequency = (int64_t{1} << 32) + 2;
    clock.counter = (int64_t{5} << 32) + 3;
    clock.tickCount = 4000000000u;
    LogTimerInfo(path.c_str());
    EXPECT_EQ(ScratchFolder::Read(path), "QPF: 1 2\nQPC: 5 3\nQPC: 21474836483\nGTC: 4000000000\n\n");

    clock.hasCounter = false;
    // A leftover value that must not appear, since the clock now says it has no counter.
    clock.counter = 7;
    LogTimerInfo(path.c_str());
    EXPECT_EQ(ScratchFolder::Read(path),
              "QPF: 1 2\nQPC: 5 3\nQPC: 21474836483\nGTC: 4000000000\n\n"
              "QPF: 0 0\nQPC: 0 0\nQPC: 0\nGTC: 4000000000\n\n")
        << "reports append, and a missing counter shows as zeros";
}

TEST_F(ReportsTest, ReportsWriteNothingWithoutAUsablePath) {
    const std::string tooLong = folder.Path() + "/" + std::string(300, 'r');
    // The cast gives all three elements the type const char*, which the list needs to be deduced.
    for (const char* target : {static_cast<const char*>(nullptr), "", tooLong.c_str()}) {
        LogSystemInfo(target);
        LogTimerInfo(target);
    }
    EXPECT_TRUE(folder.IsEmpty());
}

}  // namespace
