// Reads arbitrary bytes as settings.dat. Whatever the load keeps (clamped to what the menus can
// set) saves and loads back to the same bytes, and the player name is a plain name or empty.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/app.h"
#include "game/base/game_state.h"
#include "tests/fuzz/serialized_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 16)) return 0;
    SetDefaultSettings();
    gameState.savedGameName = "";
    std::vector<uint8_t> copy(data, data + size);
    if (app.SerializeBuffer(copy.data(), static_cast<uint32_t>(size), true) <= 0) return 0;
    const std::vector<uint8_t> first = SavedBytes(app);
    std::vector<uint8_t> reread = first;
    SetDefaultSettings();
    if (app.SerializeBuffer(reread.data(), static_cast<uint32_t>(reread.size()), true) <= 0) std::abort();
    if (SavedBytes(app) != first) std::abort();
    for (uint32_t i = 0; i < gameState.savedGameName.Length(); ++i) {
        const char c = gameState.savedGameName.c_str()[i];
        if (c == '/' || c == '\\') std::abort();
    }
    return 0;
}
