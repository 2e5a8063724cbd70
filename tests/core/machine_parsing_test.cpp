/*
 * Checks the parsers that turn a Linux system's own texts into plain values: a locale name into a
 * language, a kernel release into three numbers, and memory and processor listings into figures
 * and a name. The text comes in as an argument, so the results do not depend on the machine that
 * runs the tests.
 */
#include "engine/core/machine_parsing.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(MachineParsing, LanguageFromLocale) {
    struct Case {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "German"}, {"fr_CA", "French"},      {"es", "Spanish"},
        {"it_IT@euro", "Italian"}, {"nl_BE.UTF-8", "Dutch"}, {"pt_BR", "Portuguese"},
        {"sv_SE", "Swedish"},      {"nb_NO", "Norwegian"},   {"en_GB.UTF-8", "English"},
        {"C", "English"},          {"POSIX", "English"},     {"C.UTF-8", "English"},
        {"", "English"},           {"xx_YY", "English"},     {"DE_de", "German"},
    };
    // The part before '_', '.' or '@' decides, in either letter case, and an unknown or empty
    // locale falls back to English.
    for (const Case& c : cases) EXPECT_EQ(LanguageNameFromLocale(c.locale), c.language) << c.locale;
}

TEST(MachineParsing, KernelRelease) {
    struct Case {
        const char* release;
        uint32_t major, minor, build;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0},
        {"5.15.133.1-microsoft-standard-WSL2", 5, 15, 133},
        {"4.19", 4, 19, 0},
        {"weird", 0, 0, 0},
    };
    // Parts after the third number are ignored, a missing part is 0, and a text without numbers
    // gives three zeros.
    for (const Case& c : cases) {
        OsVersion version;
        ParseKernelRelease(c.release, version);
        EXPECT_EQ(version.major, c.major) << c.release;
        EXPECT_EQ(version.minor, c.minor) << c.release;
        EXPECT_EQ(version.build, c.build) << c.release;
    }
}

TEST(MachineParsing, MemInfoAndCpuInfo) {
    MemoryStatus status;
    ASSERT_TRUE(
        ParseMemInfo("MemTotal:        8000000 kB\nMemFree:  1000 kB\nMemAvailable:    2000000 kB\n"
                     "SwapTotal: 1000000 kB\nSwapFree: 500000 kB\n",
                     status));
    // (8000000 - 2000000) * 100 / 8000000 = 75. The virtual figures below are physical plus swap:
    // 8000000 + 1000000 and 2000000 + 500000 kB.
    EXPECT_EQ(status.memoryLoad, 75u);
    EXPECT_EQ(status.totalPhysical, 8000000ull * 1024);
    EXPECT_EQ(status.availablePhysical, 2000000ull * 1024);
    EXPECT_EQ(status.totalVirtual, 9000000ull * 1024);
    EXPECT_EQ(status.availableVirtual, 2500000ull * 1024);
    // Old kernels without MemAvailable: free + buffers + cached.
    ASSERT_TRUE(ParseMemInfo("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 100 kB\nCached: 300 kB\n", status));
    // 100 + 100 + 300 = 500 of 1000 kB are available, so half is in use.
    EXPECT_EQ(status.memoryLoad, 50u);
    EXPECT_FALSE(ParseMemInfo("garbage\n", status));

    // The first matching line wins, and the blank at its end is trimmed.
    EXPECT_EQ(CpuInfoValue("processor\t: 0\nmodel name\t: Test CPU @ 3.0GHz \nmodel name\t: second\n", "model name"),
              "Test CPU @ 3.0GHz");
    EXPECT_EQ(CpuInfoValue("processor\t: 0\n", "model name"), "");
}

}  // namespace
}  // namespace sys
