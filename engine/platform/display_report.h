#pragma once

struct GapiDisplay;

// Appends the display report (frame-buffer library, its properties and default keys, the raw
// frame-buffer query) to the log file at `path`, in one write. Written also on the bitmap-buffer
// road, where the properties are zero. True only for a null display, which writes nothing.
bool LogDisplayInfo(const char* path, GapiDisplay* display);
