#include "engine/system/frame_buffer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/graphics/quarter_turn.h"
#include "engine/system/device.h"
#include "engine/system/sdl/sdl_window.h"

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
    // The view is the whole frame turned back by `viewRotation` (a marked turn-back under another
    // rotation leaves a view that is neither turn of the frame).
    bool viewTurnKnown = false;
    ScreenRotation viewRotation = ScreenRotation::Upright;
    // The drawing between BeginUprightDraw and EndDraw goes straight into the view.
    bool uprightDraw = false;
    // Upright draws left the frame behind: the view holds the picture, and the frame is made from
    // it when someone asks for the frame itself.
    bool frameBehind = false;
    // The window shows the view without a copy of its own (sdl::PresentViewChanges).
    bool windowBehind = false;
};

FrameBufferState& State() {
    static FrameBufferState state;
    return state;
}

const FrameBufferLibrary* testingLibrary = nullptr;
bool libraryAvailable = true;

// The placement whose picture the view shows unturned.
FramePlacement PlacementUndoneBy(ScreenRotation rotation) {
    switch (rotation) {
        case ScreenRotation::Upright: break;
        case ScreenRotation::Rotate90: return FramePlacement::QuarterTurn;
        case ScreenRotation::Rotate270: return FramePlacement::QuarterTurnBack;
        case ScreenRotation::Rotate180: return FramePlacement::HalfTurn;
    }
    return FramePlacement::Same;
}

// After upright draws the frame is made again from the view, which is the frame turned back by
// viewRotation: each frame pixel is read back from where that turn put it.
void CatchUpFrame(FrameBufferState& state) {
    if (!state.frameBehind) return;
    state.frameBehind = false;
    if (state.view.size() != state.frame.size()) return;
    const int fw = state.width, fh = state.height;
    uint16_t* frame = state.frame.data();
    const uint16_t* view = state.view.data();
    switch (state.viewRotation) {
        case ScreenRotation::Upright: std::copy(view, view + state.frame.size(), frame); break;
        case ScreenRotation::Rotate90:  // view (vx, vy) is frame (vy, fh - 1 - vx); the view is fh wide
            TurnQuarter(frame + static_cast<ptrdiff_t>(fh - 1) * fw, -fw, 1, view, fh, fh, fw);
            break;
        case ScreenRotation::Rotate270:  // view (vx, vy) is frame (fw - 1 - vy, vx)
            TurnQuarter(frame + (fw - 1), fw, -1, view, fh, fh, fw);
            break;
        case ScreenRotation::Rotate180: std::reverse_copy(view, view + state.frame.size(), frame); break;
    }
}

// The window is to keep its own copy of the view before the view changes other than by an
// upright draw.
void LetWindowCatchUp(FrameBufferState& state) {
    if (!state.windowBehind) return;
    state.windowBehind = false;
    sdl::ReleaseView(state.view.data());
}

int OpenDisplay(WindowId window, uint32_t) {
    FrameBufferState& state = State();
    if (window == kNoWindow || window != sdl::MainWindow()) return 0;
    const DeviceSettings& settings = TheDevice().Settings();
    state.width = settings.width;
    state.height = settings.height;
    state.frame.assign(static_cast<size_t>(state.width) * state.height, 0);
    state.frameBehind = false;
    state.viewTurnKnown = false;  // the view still shows the frame before
    state.open = true;
    return 1;
}

int CloseDisplay() {
    FrameBufferState& state = State();
    LetWindowCatchUp(state);
    state.open = false;
    state.frame.clear();
    state.frame.shrink_to_fit();
    state.view.clear();
    state.view.shrink_to_fit();
    state.viewCurrent = false;
    state.viewTurnKnown = false;
    state.uprightDraw = false;
    state.frameBehind = false;
    return 1;
}

void* BeginDraw() {
    FrameBufferState& state = State();
    state.changeMarked = false;
    state.uprightDraw = false;
    if (!state.open) return nullptr;
    CatchUpFrame(state);
    return state.frame.data();
}

void* BeginUprightDraw(FramePlacement placement, int32_t width, int32_t height) {
    FrameBufferState& state = State();
    state.changeMarked = false;
    state.uprightDraw = false;
    const Device& device = TheDevice();
    if (!state.open || !state.viewCurrent || !state.viewTurnKnown) return nullptr;
    if (device.Settings().width != state.width || device.Settings().height != state.height) return nullptr;
    if (device.Rotation() != state.viewRotation || placement != PlacementUndoneBy(state.viewRotation)) return nullptr;
    if (width != device.ViewWidth() || height != device.ViewHeight()) return nullptr;
    state.uprightDraw = true;
    return state.view.data();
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
    const bool upright = state.uprightDraw;
    state.uprightDraw = false;
    if (upright) state.frameBehind = true;
    const Device& device = TheDevice();
    // The frame keeps the size it was opened with; a device reconfigured since cannot be shown.
    if (device.Settings().width != state.width || device.Settings().height != state.height) {
        state.viewCurrent = false;
        return 0;
    }
    if (!upright) {
        CatchUpFrame(state);
        LetWindowCatchUp(state);
        const size_t viewSize = static_cast<size_t>(device.ViewWidth()) * device.ViewHeight();
        if (state.view.size() != viewSize) {
            sdl::ReleaseView(state.view.data());
            state.view.assign(viewSize, 0);
            state.viewCurrent = false;
        }
    }
    // Only what changed is shown anew; the rest of the view still holds the last frame.
    int left = 0, top = 0, right = state.width, bottom = state.height;
    if (state.changeMarked && state.viewCurrent) {
        left = state.changedLeft, top = state.changedTop, right = state.changedRight, bottom = state.changedBottom;
    }
    if (upright) {
        // The writer wrote the view itself: what it marked is exactly what changed.
        device.FrameAreaInView(left, top, right, bottom);
        state.windowBehind = true;
        return sdl::PresentViewChanges(state.view.data(), left, top, right, bottom) ? 1 : 0;
    }
    const bool whole = !state.viewCurrent || !state.changeMarked;
    if (whole) {
        state.viewTurnKnown = true;
        state.viewRotation = device.Rotation();
    } else if (device.Rotation() != state.viewRotation) {
        state.viewTurnKnown = false;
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
    library.BeginUprightDraw = BeginUprightDraw;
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
