#pragma once

#include <cstdint>
#include <string>

#include "engine/system/service.h"

// Facts about the machine the game runs on, for the start-up checks and the log's reports.
namespace sys {

struct MemoryStatus {
    uint32_t memoryLoad = 0;  // percent in use
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
    uint64_t totalVirtual = 0;
    uint64_t availableVirtual = 0;
};

struct OsVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint32_t platformId = 0;
    std::string info;  // free text (the kernel's version line), may be empty
};

class Machine {
public:
    virtual ~Machine() = default;
    virtual bool GetMemoryStatus(MemoryStatus& out) = 0;
    // Storage of the volume that holds the program: bytes free to us and in all.
    virtual bool GetDiskSpace(uint64_t& freeToCaller, uint64_t& total) = 0;
    // Maker and model ("PC" when the machine does not say).
    virtual bool GetOemInfo(std::string& out) = 0;
    // The handheld's platform type as the game asks for it ("PocketPC").
    virtual bool GetPlatformType(std::string& out) = 0;
    virtual bool GetOsVersion(OsVersion& out) = 0;
    // The processor's model name.
    virtual std::string GetProcessorName() = 0;
    // The user's language as an English language name from the locale ("English", "German"...).
    virtual std::string GetUserLanguageName() = 0;
    // The owner's name (the passwd entry's full name, else the login name).
    virtual std::string GetOwnerName() = 0;

    static Machine& Real();
};

inline Machine& MachineFacts() { return Service<Machine>::Get(); }

}  // namespace sys
