/*
 * Serves each query that can fail from public fields: its failure switch is tested before anything
 * is written, and the fields are read at call time, so a test can change an answer between two
 * calls.
 */
#include "engine/system/fake/fake_machine.h"

namespace sys {

bool FakeMachine::GetMemoryStatus(MemoryStatus& out) {
    if (memoryFails) return false;
    out = memory;
    return true;
}

bool FakeMachine::GetDiskSpace(uint64_t& freeToCaller, uint64_t& total) {
    if (diskFails) return false;
    freeToCaller = diskFreeToCaller;
    total = diskTotal;
    return true;
}

bool FakeMachine::GetOemInfo(std::string& out) {
    if (oemFails) return false;
    out = oemInfo;
    return true;
}

bool FakeMachine::GetPlatformType(std::string& out) {
    if (platformFails) return false;
    out = platformType;
    return true;
}

bool FakeMachine::GetOsVersion(OsVersion& out) {
    if (osVersionFails) return false;
    out = osVersion;
    return true;
}

}  // namespace sys
