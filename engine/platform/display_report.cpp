/*
 * Builds a plain-text report on a GapiDisplay in one string and hands it to the log at the end.
 * The first part prints what the display object already holds: library path, properties, buffer
 * kind and keys. The second part asks the system for its raw frame buffer afresh, so it can differ
 * from what the display is using.
 */
#include "engine/platform/display_report.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/gapi_display.h"
#include "engine/system/frame_buffer.h"

namespace {

void AppendFormatted(std::string& text, const char* format, ...) GLIMMER_PRINTF_FORMAT(2, 3);

// The return value of vsnprintf is the full length wanted, not the length stored, so only its sign
// is used. Text beyond 511 characters is cut, and a formatting error adds nothing.
void AppendFormatted(std::string& text, const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length > 0) text += line;
}

struct FormatLine {
    uint32_t bit;
    const char* text;
};

// Each bit is tested on its own, so several lines can appear: 0x88 gives the 270 degree line and
// "565".
constexpr FormatLine kFormatLines[] = {
    {8, "Screen is rotated 270 degrees.\n"},
    {16, "Pixel values are indexes into a palette.\n"},
    {32, "Pixel values contain actual level information.\n"},
    {64, "555\n"},
    {128, "565\n"},
    {0x100, "888\n"},
    {0x200, "444\n"},
    {0x400, "Direct Inverted\n"},
};

}  // namespace

bool LogDisplayInfo(const char* path, GapiDisplay* display) {
    if (display == nullptr) return true;

    std::string text = "GAPI properties:\n";
    // Only the library's path is reported: its file attributes are not ours to read up here.
    if (display->library != nullptr && display->library->path != nullptr && display->library->path[0] != '\0')
        AppendFormatted(text, "DLL path: %s\n", display->library->path);

    // These are the values stored by GapiDisplay::Open, whereas Present asks the library again for
    // each frame.
    const sys::DisplayProperties& p = display->properties;
    AppendFormatted(text, "width:%d height:%d\n", static_cast<int>(p.cxWidth), static_cast<int>(p.cyHeight));
    AppendFormatted(text, "xpitch:%d ypitch:%d\n", static_cast<int>(p.cbxPitch), static_cast<int>(p.cbyPitch));
    // The whole word is printed too, so bits that have no line in the table still show.
    AppendFormatted(text, "ffFormat:0x%08x\n", static_cast<unsigned>(p.ffFormat));
    text += "format flags:\n";
    for (const FormatLine& line : kFormatLines)
        if (p.ffFormat & line.bit) text += line.text;

    text += display->isDramBuffer ? "DRAM Buffer: 1\n" : "DRAM Buffer: 0\n";

    const sys::KeyList& k = display->keys;
    AppendFormatted(text, "vkUp:    %d\n", k.vkUp.vkCode);
    AppendFormatted(text, "vkDown:  %d\n", k.vkDown.vkCode);
    AppendFormatted(text, "vkLeft:  %d\n", k.vkLeft.vkCode);
    AppendFormatted(text, "vkRight: %d\n", k.vkRight.vkCode);
    AppendFormatted(text, "vkA:     %d\n", k.vkA.vkCode);
    AppendFormatted(text, "vkB:     %d\n", k.vkB.vkCode);
    AppendFormatted(text, "vkC:     %d\n", k.vkC.vkCode);
    AppendFormatted(text, "vkStart: %d\n", k.vkStart.vkCode);
    text += "\n";

    text += "GETRAWFRAMEBUFFER info\n";
    sys::RawFrameBufferInfo raw;
    // Asked even when useRawFrameBuffer is 0. As in TakeRawFrameBuffer, only a positive answer
    // counts as success, so the fields of raw are printed only then.
    const int answer = sys::QueryRawFrameBuffer(raw);
    AppendFormatted(text, "ExtEscape returned %d\n", answer);
    if (answer > 0) {
        // There is no device context here; the line keeps its place in the report. Addresses are
        // printed whole, whatever their width.
        AppendFormatted(text, "HDC %08" PRIxPTR "\n", static_cast<uintptr_t>(0));
        AppendFormatted(text, "cxPixels:%d cyPixels:%d\n", raw.cxPixels, raw.cyPixels);
        AppendFormatted(text, "cxStride:%d cyStride:%d\n", raw.cxStride, raw.cyStride);
        AppendFormatted(text, "pFramePointer: %08" PRIxPTR "\n", reinterpret_cast<uintptr_t>(raw.pFramePointer));
        AppendFormatted(text, "wBPP: %u\n", static_cast<unsigned>(raw.wBPP));
        AppendFormatted(text, "wFormat: %u\n", static_cast<unsigned>(raw.wFormat));
    }
    text += "\n";

    LogFile(path).Write(text.c_str());
    return false;
}
