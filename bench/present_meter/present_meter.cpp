// The present meter (present_meter.h): stands in front of SDL's presents and counts each one in
// the shared record before handing it on.
#include "bench/present_meter/present_meter.h"
#include "bench/shared_record.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

// SDL's types as far as the calls need them; the meter does not include SDL's headers so that it
// builds without them.
struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;

namespace {

present_meter::PresentMeterRecord* record = nullptr;

__attribute__((constructor)) void OpenRecord() {
    record = shared_record::MapExisting<present_meter::PresentMeterRecord>(std::getenv(present_meter::kFileVariable));
}

void Count() {
    if (record != nullptr) record->presents.fetch_add(1, std::memory_order_relaxed);
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto next = Next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    Count();
    next(renderer);
}

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static const auto next = Next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    Count();
    return next(window);
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto next = Next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    Count();
    return next(window, rects, count);
}
