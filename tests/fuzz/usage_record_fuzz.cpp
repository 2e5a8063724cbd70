// Reads arbitrary bytes as the usage record of the registry file (the encoded "Config" string):
// whatever pairs are read must write out as a record that reads back to the same pairs, and the
// counters read from it must not overflow.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/usage_stats.h"
#include "engine/system/memory_registry.h"
#include "engine/system/service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const std::string stored(reinterpret_cast<const char*>(data), size);
    sys::MemoryRegistry registry;
    sys::ScopedService<sys::Registry> installed(registry);
    const std::string key = std::string("Software\\Brevant Graphics\\Config\\") + UsageStats::kSubKey;
    registry.CreateKey(sys::RegistryRoot::LocalMachine, key.c_str());
    registry.WriteString(sys::RegistryRoot::LocalMachine, key.c_str(), "Config", stored.c_str());

    UsageStats stats;
    if (!stats.Load(UsageStats::kSubKey)) return 0;
    if (stats.keys.Count() != stats.values.Count()) std::abort();
    int32_t runs = 0, minutes = 0;
    stats.GetInt("Runs", runs);
    stats.GetInt("Minutes", minutes);
    stats.IsNotToday("LastPlayed");

    // What was read is kept as it reads back.
    if (!stats.Save(UsageStats::kSubKey)) return 0;
    UsageStats again;
    if (!again.Load(UsageStats::kSubKey) && stats.keys.Count() > 0) std::abort();
    if (again.keys.Count() != stats.keys.Count()) std::abort();
    for (int i = 0; i < stats.keys.Count(); ++i) {
        if (again.Get(stats.keys[i].c_str()) != stats.Get(stats.keys[i].c_str())) std::abort();
    }
    return 0;
}
