#pragma once

#include <cstdint>
#include <string>

#include "engine/system/machine.h"

namespace sys {

// Machine facts chosen by the test. Every answer is a public field; each call that can fail has
// its own switch, and a failing call leaves its outputs untouched.
class FakeMachine : public Machine {
public:
    MemoryStatus memory{50, 512ull << 20, 256ull << 20, 2048ull << 20, 1024ull << 20};
    bool memoryFails = false;

    uint64_t diskFreeToCaller = 1ull << 30;
    uint64_t diskTotal = 8ull << 30;
    bool diskFails = false;

    std::string oemInfo = "PC";
    bool oemFails = false;

    std::string platformType = "PocketPC";
    bool platformFails = false;

    OsVersion osVersion{6, 1, 1234, 2, ""};
    bool osVersionFails = false;

    std::string processorName = "Test CPU";
    std::string userLanguageName = "English";
    std::string ownerName = "Player";

    bool GetMemoryStatus(MemoryStatus& out) override;
    bool GetDiskSpace(uint64_t& freeToCaller, uint64_t& total) override;
    bool GetOemInfo(std::string& out) override;
    bool GetPlatformType(std::string& out) override;
    bool GetOsVersion(OsVersion& out) override;
    std::string GetProcessorName() override { return processorName; }
    std::string GetUserLanguageName() override { return userLanguageName; }
    std::string GetOwnerName() override { return ownerName; }
};

}  // namespace sys
