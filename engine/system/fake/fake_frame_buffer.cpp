/*
 * Stands in for a frame-buffer library with plain functions that forward to the one current
 * FakeFrameBuffer. The constructor fills `table` with them, describes a 16-bit 565 frame and
 * installs the table; callers then arrive through the function pointers, which count the call and
 * answer from the object's public fields. SetGeometry turns size and pitches into an origin and
 * two steps, from which Pixel and SetPixel find their place in memory. A mask of frame pixels lets
 * Fill and the checking methods tell the frame from its surroundings.
 */
#include "engine/system/fake/fake_frame_buffer.h"

namespace sys {

FakeFrameBuffer* FakeFrameBuffer::current_ = nullptr;

namespace {

// The entry points have no context argument, so they find their object through the static pointer.
// It is dereferenced unchecked: call them only while a fake is current.
FakeFrameBuffer& Fake() { return *FakeFrameBuffer::Current(); }

int OpenDisplay(WindowId window, uint32_t flags) {
    ++Fake().calls.openDisplay;
    Fake().openedWindow = window;
    Fake().openFlags = flags;
    return Fake().openDisplayResult;
}
int CloseDisplay() { return ++Fake().calls.closeDisplay, 1; }
void* BeginDraw() {
    ++Fake().calls.beginDraw;
    return Fake().beginDrawReturnsNull ? nullptr : Fake().Origin();
}
int EndDraw() { return ++Fake().calls.endDraw, 1; }
int OpenInput() { return ++Fake().calls.openInput, 1; }
int CloseInput() { return ++Fake().calls.closeInput, 1; }
DisplayProperties GetDisplayProperties() {
    ++Fake().calls.getDisplayProperties;
    return Fake().properties;
}
KeyList GetDefaultKeys(int which) {
    ++Fake().calls.getDefaultKeys;
    Fake().defaultKeysAsked = which;
    return Fake().keys;
}
int Suspend() { return ++Fake().calls.suspend, 1; }
int Resume() { return ++Fake().calls.resume, 1; }
int SetViewport(uint32_t, uint32_t, uint32_t, uint32_t) { return ++Fake().calls.setViewport, 1; }
int MarkChanged(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ++Fake().calls.markChanged;
    Fake().markedChange = {left, top, right, bottom};
    return 1;
}
void* BeginUprightDraw(FramePlacement placement, int32_t width, int32_t height) {
    FakeFrameBuffer& fake = Fake();
    ++fake.calls.beginUprightDraw;
    // Both sides must be positive before the multiplication, so a negative size cannot wrap around
    // into a match. A 480 by 640 picture needs 307200 elements in `upright`.
    const bool fits = width > 0 && height > 0 && fake.upright.size() == static_cast<size_t>(width) * height;
    return fake.showsUpright && placement == fake.uprightPlacement && fits ? fake.upright.data() : nullptr;
}
int IsDisplayDRAMBuffer() {
    ++Fake().calls.isDisplayDRAMBuffer;
    return Fake().dramAnswer;
}

}  // namespace

FakeFrameBuffer::FakeFrameBuffer() {
    table.path = "/fake/framebuffer.so";
    table.OpenDisplay = OpenDisplay;
    table.CloseDisplay = CloseDisplay;
    table.BeginDraw = BeginDraw;
    table.EndDraw = EndDraw;
    table.OpenInput = OpenInput;
    table.CloseInput = CloseInput;
    table.GetDisplayProperties = GetDisplayProperties;
    table.GetDefaultKeys = GetDefaultKeys;
    table.Suspend = Suspend;
    table.Resume = Resume;
    table.SetViewport = SetViewport;
    table.MarkChanged = MarkChanged;
    table.BeginUprightDraw = BeginUprightDraw;
    table.IsDisplayDRAMBuffer = IsDisplayDRAMBuffer;

    keys = kDeviceDefaultKeys;

    properties.cBPP = 16;
    properties.ffFormat = displayFormat::Direct | displayFormat::Direct565;
    SetUpright(480, 640);

    SetInstalled(true);
}

void FakeFrameBuffer::SetInstalled(bool installed) {
    // The fake becomes the current one even when it plays a missing library, so its destructor
    // still restores the settings.
    current_ = this;
    SetFrameBufferLibraryForTesting(installed ? &table : nullptr);
    SetFrameBufferLibraryAvailable(installed);
}

FakeFrameBuffer::~FakeFrameBuffer() {
    // A fake that a later one has replaced must not take away the later one's table.
    if (current_ == this) {
        current_ = nullptr;
        SetFrameBufferLibraryForTesting(nullptr);
        SetFrameBufferLibraryAvailable(true);
    }
}

void FakeFrameBuffer::SetGeometry(uint32_t width, uint32_t height, int32_t xPitchBytes, int32_t yPitchBytes) {
    properties.cxWidth = width;
    properties.cyHeight = height;
    properties.cbxPitch = xPitchBytes;
    properties.cbyPitch = yPitchBytes;
    // Pitches are in bytes, but memory_ is indexed in 16-bit pixels: SetUpright(480, 640) passes 2
    // and 960 and gets steps of 1 and 480.
    xStep_ = xPitchBytes / 2;
    yStep_ = yPitchBytes / 2;

    // Offsets of the lowest and highest frame pixel from pixel (0, 0). SetAcross(480, 640) has
    // steps 640 and -1, so xSpan is 306560, ySpan is -639, low is -639 and high is 306560.
    ptrdiff_t low = 0, high = 0;
    if (width > 0 && height > 0) {
        const ptrdiff_t xSpan = static_cast<ptrdiff_t>(width - 1) * xStep_;
        const ptrdiff_t ySpan = static_cast<ptrdiff_t>(height - 1) * yStep_;
        low = (xSpan < 0 ? xSpan : 0) + (ySpan < 0 ? ySpan : 0);
        high = (xSpan > 0 ? xSpan : 0) + (ySpan > 0 ? ySpan : 0);
    }
    // Puts the lowest pixel right behind the leading guard: with low at -639, pixel (0, 0) lands
    // at 256 + 639 = 895.
    origin_ = kGuardPixels - low;
    const size_t size = static_cast<size_t>(kGuardPixels + (high - low + 1) + kGuardPixels);
    // All memory starts as guard and the loop clears frame pixels only, so gaps between rows also
    // count as outside.
    memory_.assign(size, kGuard);
    inFrame_.assign(size, false);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const ptrdiff_t index = IndexOf(static_cast<int>(x), static_cast<int>(y));
            memory_[index] = 0;
            inFrame_[index] = true;
        }
    }
}

// The index is not checked; callers keep x and y inside the frame.
ptrdiff_t FakeFrameBuffer::IndexOf(int x, int y) const { return origin_ + x * xStep_ + y * yStep_; }

uint16_t FakeFrameBuffer::Pixel(int x, int y) const { return memory_[IndexOf(x, y)]; }

void FakeFrameBuffer::SetPixel(int x, int y, uint16_t value) { memory_[IndexOf(x, y)] = value; }

void FakeFrameBuffer::Fill(uint16_t value) {
    for (size_t i = 0; i < memory_.size(); ++i)
        if (inFrame_[i]) memory_[i] = value;
}

int FakeFrameBuffer::CountDifferentFrom(uint16_t value) const {
    int count = 0;
    for (size_t i = 0; i < memory_.size(); ++i)
        if (inFrame_[i] && memory_[i] != value) ++count;
    return count;
}

bool FakeFrameBuffer::OutsideUntouched() const {
    for (size_t i = 0; i < memory_.size(); ++i)
        if (!inFrame_[i] && memory_[i] != kGuard) return false;
    return true;
}

}  // namespace sys
