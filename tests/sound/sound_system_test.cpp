// SoundSystem: the registry's settings and the mix-rate retries, over the recording fake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/sound.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/fake/fake_sound_library.h"
#include "engine/system/memory_registry.h"
#include "engine/system/service.h"

namespace {

using sys::FakeSoundLibrary;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Checks call by call what SoundSystem asks of the sound library at start and stop. A test sets
// the fake's answers and the registry's contents, runs Init and compares the recorded calls, and
// in some cases the clock's sleeps, with the expected ones. Init asks for the version first, then
// makes one try with the registry's settings if their key exists. If there is no key or that try
// fails, it walks a list of mix rates until one starts.
constexpr auto kUser = sys::RegistryRoot::CurrentUser;

class SoundSystemTest : public ::testing::Test {
protected:
    std::vector<std::string> InitCalls() const {
        std::vector<std::string> inits;
        for (const std::string& call : fake.calls) {
            // rfind with position 0 tests for a prefix without searching the rest of the string.
            if (call.rfind("Init ", 0) == 0) inits.push_back(call);
        }
        return inits;
    }
    void CreateSettingsKey() { ASSERT_TRUE(registry.CreateKey(kUser, SoundSystem::kRegistryKey)); }
    void Setting(const char* name, uint32_t value) {
        ASSERT_TRUE(registry.WriteDword(kUser, SoundSystem::kRegistryKey, name, value));
    }

    FakeSoundLibrary fake;
    sys::ScopedService<sys::SoundLibrary> useLibrary{fake};
    sys::MemoryRegistry registry;
    sys::ScopedService<sys::Registry> useRegistry{registry};
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> useClock{clock};
};

TEST_F(SoundSystemTest, WithoutTheKeyTheFirstRateThatStartsWins) {
    EXPECT_TRUE(SoundSystem::Init(false, 16000, false));
    // With both flags false, output and mixer are chosen before the library's Init. With both
    // true, as in the second start below, neither call is made.
    EXPECT_THAT(fake.calls, ElementsAre("GetVersion", "SetOutput 1", "SetMixer 8", "Init 16000 36 0"));
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_FALSE(registry.KeyExists(kUser, SoundSystem::kRegistryKey)) << "the key is never created";

    fake.ClearCalls();
    EXPECT_TRUE(SoundSystem::Init(true, 44100, true));
    EXPECT_THAT(fake.calls, ElementsAre("GetVersion", "Init 44100 36 0")) << "hardware and stereo keep their defaults";
}

TEST_F(SoundSystemTest, EveryRateIsTriedSixTimesBeforeGivingUp) {
    fake.initAnswer = [](int, int) { return false; };
    EXPECT_FALSE(SoundSystem::Init(false, 32000, true));
    const std::vector<std::string> inits = InitCalls();
    // Nine rates with six tries each.
    ASSERT_EQ(inits.size(), 54u);
    // The asked rate comes first and a fixed list of eight follows. The asked rate is not taken
    // out of that list, so 32000 is tried again at the end.
    const int rates[] = {32000, 22050, 22050, 16000, 11025, 8000, 44100, 48000, 32000};
    std::vector<std::string> expected;
    for (int rate : rates) {
        for (int i = 0; i < 6; ++i) expected.push_back("Init " + std::to_string(rate) + " 36 0");
    }
    EXPECT_THAT(inits, ElementsAreArray(expected));
    // Five pauses for each of nine rates make 45, each of 100 ms.
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>(45, 100)) << "a pause before each retry, none before a new rate";
}

TEST_F(SoundSystemTest, ASuccessOnTheFifthRetryEndsTheSearch) {
    int calls = 0;
    // The sixth call is the last one for the first rate; one more refusal would have moved the
    // search to the next rate.
    fake.initAnswer = [&](int, int) { return ++calls == 6; };
    EXPECT_TRUE(SoundSystem::Init(false, 22050, false));
    EXPECT_EQ(InitCalls().size(), 6u);
    EXPECT_EQ(clock.sleeps.size(), 5u);
}

TEST_F(SoundSystemTest, AnOldLibraryIsNotStarted) {
    fake.version = 3.71f;
    EXPECT_FALSE(SoundSystem::Init(false, 22050, false));
    // The version is checked before any setting, so a refused library receives no further call.
    EXPECT_THAT(fake.calls, ElementsAre("GetVersion"));
}

TEST_F(SoundSystemTest, TheRegistryKeyBringsItsOwnSettings) {
    CreateSettingsKey();
    EXPECT_TRUE(SoundSystem::Init(true, 22050, true));
    // The key alone is enough to replace the arguments: 22050 was asked for, yet the default of
    // 44100 is used.
    EXPECT_THAT(fake.calls, ElementsAre("GetVersion", "SetOutput 1", "Init 44100 36 0"))
        << "an empty key means hardware 0, 44100 Hz, 36 channels, no buffer size";

    Setting("hardware", 1);
    Setting("buffer", 120);
    Setting("frequency", 32000);
    Setting("channels", 16);
    fake.ClearCalls();
    EXPECT_TRUE(SoundSystem::Init(false, 22050, false));
    // Neither SetOutput nor SetMixer appears although both flags are false, because the registry's
    // settings take the place of the arguments. The buffer size is set before the library's Init.
    EXPECT_THAT(fake.calls, ElementsAre("GetVersion", "SetBufferSize 120", "Init 32000 16 0"));
}

TEST_F(SoundSystemTest, WhenTheRegistrySettingsFailTheRateListFollows) {
    CreateSettingsKey();
    fake.initAnswer = [](int rate, int) { return rate == 16000; };
    EXPECT_TRUE(SoundSystem::Init(false, 11025, false));
    // Once with the registry's settings, then 11025 and 22050 twice, six times each, then 16000.
    const std::vector<std::string> inits = InitCalls();
    // The registry's settings get one try without retries. Three list entries of six tries follow,
    // so 22050 begins at index 7, and the first try at 16000 succeeds.
    ASSERT_EQ(inits.size(), 1u + 18u + 1u);
    EXPECT_EQ(inits.front(), "Init 44100 36 0");
    EXPECT_EQ(inits[1], "Init 11025 36 0");
    EXPECT_EQ(inits[7], "Init 22050 36 0");
    EXPECT_EQ(inits.back(), "Init 16000 36 0");
    // The mixer is chosen once for the whole list, not again for each rate.
    EXPECT_EQ(fake.CountCalls("SetMixer 8"), 1);
}

TEST_F(SoundSystemTest, RegistryValuesOutOfRangeNeverReachTheLibrary) {
    // Values outside the range are moved to its nearest end: 8000 to 48000 for the frequency, at
    // most 256 channels, 10 to 1000 for the buffer. A frequency or channel count of 0 keeps the
    // default. The limits must apply to the unsigned value, since 0x80000000 would be negative as
    // an int and end up at the wrong end.
    struct Case {
        const char* name;
        uint32_t value;
        const char* call;  // the call that carries the setting
    } cases[] = {
        {"frequency", 0, "Init 44100 36 0"},  // 0 keeps the default
        {"frequency", 1, "Init 8000 36 0"},           {"frequency", 1000000, "Init 48000 36 0"},
        {"frequency", 0xFFFFFFFF, "Init 48000 36 0"},  // not read as -1
        {"channels", 0, "Init 44100 36 0"},           {"channels", 5000, "Init 44100 256 0"},
        {"channels", 0x80000000, "Init 44100 256 0"}, {"buffer", 1, "SetBufferSize 10"},
        {"buffer", 99999, "SetBufferSize 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        // A new registry for each case, so that no value from an earlier case remains.
        sys::MemoryRegistry fresh;
        sys::ScopedService<sys::Registry> useFresh(fresh);
        ASSERT_TRUE(fresh.CreateKey(kUser, SoundSystem::kRegistryKey));
        ASSERT_TRUE(fresh.WriteDword(kUser, SoundSystem::kRegistryKey, c.name, c.value));
        fake.ClearCalls();
        // Called directly, because Init would go on to the rate list and could hide a failure of
        // the registry's settings.
        EXPECT_TRUE(SoundSystem::InitFromRegistry());
        EXPECT_EQ(fake.CountCalls(c.call), 1) << ::testing::PrintToString(fake.calls);
    }
}

TEST_F(SoundSystemTest, CloseStopsTheLibrary) {
    SoundSystem::Init(false, 22050, false);
    EXPECT_TRUE(SoundSystem::Close());
    EXPECT_EQ(fake.calls.back(), "Close");
    EXPECT_FALSE(fake.initialised);
}

}  // namespace
