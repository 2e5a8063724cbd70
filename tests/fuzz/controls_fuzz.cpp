// Reads arbitrary bytes as controls.dat. A load either fails and keeps the key map, or gives one
// that saves and loads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/ui/key_bindings.h"
#include "tests/fuzz/serialized_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    std::vector<uint8_t> copy(data, data + size);
    KeyBindings keys;
    keys.primaryKeys.Add(37);
    keys.actionFlags.Add(0);
    const std::vector<uint8_t> before = SavedBytes(keys);
    if (keys.SerializeBuffer(copy.data(), static_cast<uint32_t>(size), true) <= 0) {
        if (SavedBytes(keys) != before) std::abort();
        return 0;
    }
    const std::vector<uint8_t> first = SavedBytes(keys);
    KeyBindings again;
    std::vector<uint8_t> reread = first;
    if (again.SerializeBuffer(reread.data(), static_cast<uint32_t>(reread.size()), true) <= 0) std::abort();
    if (SavedBytes(again) != first) std::abort();
    return 0;
}
