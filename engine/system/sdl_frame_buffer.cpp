#include "engine/system/frame_buffer.h"

#include <cstddef>
#include <vector>

#include "engine/system/device.h"
#include "engine/system/sdl_window.h"

// The frame-buffer library of the simulated handheld: a device-size RGB 565 buffer in memory that
// EndDraw turns back upright and shows in the window.
namespace sys {
namespace {

struct FrameBufferState {
    bool open = false;
    int width = 0;  // the device size at the time the display was opened
    int height = 0;
    std::vector<uint16_t> frame;
    std::vector<uint16_t> view;
    // What the writer marked as changed since BeginDraw; without a mark, all of it.
    bool changeMarked = false;
    int changedLeft = 0, changedTop = 0, changedRight = 0, changedBottom = 0;
    // The view holds the whole frame as it was at the last EndDraw.
    bool viewCurrent = false;
};

FrameBufferState& State() {
    static FrameBufferState state;
    return state;
}

const FrameBufferLibrary* testingLibrary = nullptr;
bool libraryAvailable = true;

int OpenDisplay(WindowId window, uint32_t) {
    FrameBufferState& state = State();
    if (window == kNoWindow || window != sdl::MainWindow()) return 0;
    const DeviceSettings& settings = TheDevice().Settings();
    state.width = settings.width;
    state.height = settings.height;
    state.frame.assign(static_cast<size_t>(state.width) * state.height, 0);
    state.open = true;
    return 1;
}

int CloseDisplay() {
    FrameBufferState& state = State();
    state.open = false;
    state.frame.clear();
    state.frame.shrink_to_fit();
    state.view.clear();
    state.view.shrink_to_fit();
    state.viewCurrent = false;
    return 1;
}

void* BeginDraw() {
    FrameBufferState& state = State();
    state.changeMarked = false;
    return state.open ? state.frame.data() : nullptr;
}

int MarkChanged(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    FrameBufferState& state = State();
    state.changeMarked = true;
    state.changedLeft = left, state.changedTop = top, state.changedRight = right, state.changedBottom = bottom;
    return 1;
}

int EndDraw() {
    FrameBufferState& state = State();
    if (!state.open) return 0;
    const Device& device = TheDevice();
    // The frame keeps the size it was opened with; a device reconfigured since cannot be shown.
    if (device.Settings().width != state.width || device.Settings().height != state.height) {
        state.viewCurrent = false;
        return 0;
    }
    const size_t viewSize = static_cast<size_t>(device.ViewWidth()) * device.ViewHeight();
    if (state.view.size() != viewSize) {
        state.view.assign(viewSize, 0);
        state.viewCurrent = false;
    }
    // Only what changed is turned and shown anew; the rest of the view still holds the last frame.
    int left = 0, top = 0, right = state.width, bottom = state.height;
    if (state.changeMarked && state.viewCurrent) {
        left = state.changedLeft, top = state.changedTop, right = state.changedRight, bottom = state.changedBottom;
    }
    device.TurnFrameAreaToView(state.frame.data(), state.width, state.view.data(), left, top, right, bottom);
    state.viewCurrent = true;
    return sdl::PresentViewArea(state.view.data(), left, top, right, bottom) ? 1 : 0;
}

int Succeed() { return 1; }

DisplayProperties GetDisplayProperties() {
    const DeviceSettings& settings = TheDevice().Settings();
    DisplayProperties properties;
    properties.cxWidth = static_cast<uint32_t>(settings.width);
    properties.cyHeight = static_cast<uint32_t>(settings.height);
    properties.cbxPitch = 2;
    properties.cbyPitch = 2 * settings.width;
    properties.cBPP = 16;
    properties.ffFormat = displayFormat::Direct565;
    return properties;
}

KeyList GetDefaultKeys(int) { return kDeviceDefaultKeys; }

int SetViewport(uint32_t, uint32_t, uint32_t, uint32_t) { return 1; }

const FrameBufferLibrary kLibrary = [] {
    FrameBufferLibrary library;
    library.path = "built-in SDL frame buffer";
    library.OpenDisplay = OpenDisplay;
    library.CloseDisplay = CloseDisplay;
    library.BeginDraw = BeginDraw;
    library.EndDraw = EndDraw;
    library.OpenInput = Succeed;
    library.CloseInput = Succeed;
    library.GetDisplayProperties = GetDisplayProperties;
    library.GetDefaultKeys = GetDefaultKeys;
    library.Suspend = Succeed;
    library.Resume = Succeed;
    library.SetViewport = SetViewport;
    library.IsDisplayDRAMBuffer = Succeed;
    library.MarkChanged = MarkChanged;
    return library;
}();

}  // namespace

const FrameBufferLibrary* LoadFrameBufferLibrary() {
    if (testingLibrary != nullptr) return testingLibrary;
    if (!libraryAvailable) return nullptr;
    return &kLibrary;
}

void FreeFrameBufferLibrary(const FrameBufferLibrary* library) {
    if (library == &kLibrary && State().open) CloseDisplay();
}

void SetFrameBufferLibraryForTesting(const FrameBufferLibrary* library) { testingLibrary = library; }

void SetFrameBufferLibraryAvailable(bool available) { libraryAvailable = available; }

int QueryRawFrameBuffer(RawFrameBufferInfo&) { return 0; }

}  // namespace sys
