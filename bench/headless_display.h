#pragma once

// The benchmarks that present frames run them through a real GAPI display on a window of SDL's
// dummy video driver, which never waits for the screen: what is measured is the work, not vsync.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/benchmark_main.h"
#include "engine/platform/application.h"
#include "engine/system/device.h"
#include "engine/system/window.h"

namespace bench_support {

inline int64_t NoProcedure(sys::WindowId, uint32_t, uint64_t, int64_t) { return 0; }

// Opens the headless window and its display (turned as the game's default landscape mode), points
// *display at it for the run of every registered benchmark (null when it could not be opened), then
// closes both. The program's exit status: 1 when a benchmark ended in an error (bench/benchmark_main.h).
inline int RunBenchmarksWithDisplay(int argc, char** argv, const char* windowClassName, const char* title,
                                    GapiDisplay** display) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    sys::TheDevice().SetRotation(sys::ScreenRotation::Rotate90);
    sys::WindowClass windowClass;
    windowClass.name = windowClassName;
    windowClass.procedure = NoProcedure;
    sys::Windows().RegisterWindowClass(windowClass);
    sys::WindowId window = sys::Windows().CreateMainWindow(windowClass.name, title, nullptr);
    int status = 0;
    {
        GapiDisplay gapi;
        if (window != sys::kNoWindow && gapi.Open(window)) *display = &gapi;
        benchmark::Initialize(&argc, argv);
        status = RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        *display = nullptr;
        if (gapi.open && gapi.GXCloseDisplay) gapi.GXCloseDisplay();
    }
    if (window != sys::kNoWindow) sys::Windows().DestroyWindow(window);
    return status;
}

}  // namespace bench_support
