// Loads arbitrary bytes as a saved game. A load either fails or gives a game that saves and loads
// back to the same bytes (checksums and all: a saved game's own checksums always pass).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/play/saved_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > (1u << 20)) return 0;
    std::vector<uint8_t> copy(data, data + size);
    SavedGame game;
    if (game.SerializeBuffer(copy.data(), static_cast<uint32_t>(size), true) < 0) return 0;
    if (game.difficulty > 3) std::abort();

    const int32_t measured = game.GetSerializedSize();
    if (measured <= 0) std::abort();
    std::vector<uint8_t> first(static_cast<size_t>(measured));
    if (game.SerializeBuffer(first.data(), static_cast<uint32_t>(measured), false) != measured) std::abort();

    SavedGame again;
    if (again.SerializeBuffer(first.data(), static_cast<uint32_t>(measured), true) != measured) std::abort();
    std::vector<uint8_t> second(static_cast<size_t>(measured));
    if (again.SerializeBuffer(second.data(), static_cast<uint32_t>(measured), false) != measured) std::abort();
    if (first != second) std::abort();
    return 0;
}
