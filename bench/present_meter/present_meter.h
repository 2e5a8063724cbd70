#pragma once

// What the present meter, preloaded into the game by the window benchmark, counts: the game's own
// calls that put a picture on the screen (SDL_RenderPresent on the texture road,
// SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects on the window-surface road), from any
// thread. SDL's calls inside itself do not pass through the program's symbol lookup, so a present
// is counted once however SDL carries it out.
//
// The meter writes the count into the file that the environment variable below names (made by the
// benchmark, at least sizeof(PresentMeterRecord) long), mapped shared, so that the benchmark reads
// it while the game runs.
#include <atomic>
#include <cstdint>

namespace present_meter {

constexpr const char* kFileVariable = "GLIMMERBALL_PRESENT_METER";

struct PresentMeterRecord {
    std::atomic<int64_t> presents{0};
};
static_assert(std::atomic<int64_t>::is_always_lock_free, "the record is shared between processes");

}  // namespace present_meter
