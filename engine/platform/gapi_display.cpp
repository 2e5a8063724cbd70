#include "engine/platform/gapi_display.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/string.h"
#include "engine/graphics/changed_pairs.h"
#include "engine/graphics/quarter_turn.h"
#include "engine/system/machine.h"
#include "engine/system/message_box.h"
#include "engine/system/registry.h"

namespace {

constexpr const char* kEngineKey = "Software\\KV17\\Tolmar Engine";
// The one device whose frame buffer the library describes wrongly; its true layout is known.
constexpr const char* kTableDevice = "compaq ipaq h3800";

// Where this frame is written: the frame buffer's origin (pixel (0, 0)), its size, and the steps
// in pixels to the right and downward neighbour.
struct FrameTarget {
    uint16_t* origin = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    ptrdiff_t xStep = 0;
    ptrdiff_t yStep = 0;
    bool usedRaw = false;
    bool upright = false;  // origin is the picture as the library shows it, W by H
};

// The lowest and highest pixel offset from the origin that a geometry covers.
struct Extent {
    ptrdiff_t low = 0;
    ptrdiff_t high = 0;
};

Extent ExtentOf(int32_t width, int32_t height, ptrdiff_t xStep, ptrdiff_t yStep) {
    const ptrdiff_t xSpan = static_cast<ptrdiff_t>(width - 1) * xStep;
    const ptrdiff_t ySpan = static_cast<ptrdiff_t>(height - 1) * yStep;
    Extent e;
    e.low = (xSpan < 0 ? xSpan : 0) + (ySpan < 0 ? ySpan : 0);
    e.high = (xSpan > 0 ? xSpan : 0) + (ySpan > 0 ? ySpan : 0);
    return e;
}

inline uint32_t LoadPair(const uint16_t* p) {
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline void StorePair(uint16_t* p, uint32_t word) { std::memcpy(p, &word, sizeof word); }

// One pixel to the frame; with a shadow, only when it changed.
template <bool Compare>
inline void CopyPixel(uint16_t* destination, const uint16_t* source, uint16_t* shadow) {
    if constexpr (Compare) {
        if (*source == *shadow) return;
        *shadow = *source;
    }
    *destination = *source;
}

template <bool Compare, int N>
inline void CopyPixelBlock(uint16_t*& destination, ptrdiff_t step, const uint16_t*& source, uint16_t*& shadow) {
    for (int k = 0; k < N; ++k) {
        if constexpr (Compare) CopyPixel<true>(destination + k * step, source + k, shadow + k);
        else CopyPixel<false>(destination + k * step, source + k, nullptr);
    }
    destination += N * step;
    source += N;
    if constexpr (Compare) shadow += N;
}

// A row of `count` pixels, unrolled by 16, then by 4, then one at a time.
template <bool Compare>
void CopyRowPerPixel(uint16_t* destination, ptrdiff_t step, const uint16_t* source, uint16_t* shadow, int32_t count) {
    for (; count >= 16; count -= 16) CopyPixelBlock<Compare, 16>(destination, step, source, shadow);
    for (; count >= 4; count -= 4) CopyPixelBlock<Compare, 4>(destination, step, source, shadow);
    for (; count > 0; --count) CopyPixelBlock<Compare, 1>(destination, step, source, shadow);
}

// A row moved two pixels per 32-bit word; with a shadow, a pair that did not change is skipped.
// An odd last pixel (odd image width, or a span that could not be widened) goes on its own, so
// nothing past the row is read or written.
template <bool Compare>
void CopyRowPairs(uint16_t* destination, ptrdiff_t step, const uint16_t* source, uint16_t* shadow, int32_t count) {
    for (; count >= 2; count -= 2) {
        const uint32_t word = LoadPair(source);
        if constexpr (Compare) {
            if (word != LoadPair(shadow)) {
                destination[0] = static_cast<uint16_t>(word);
                destination[step] = static_cast<uint16_t>(word >> 16);
                StorePair(shadow, word);
            }
            shadow += 2;
        } else {
            destination[0] = static_cast<uint16_t>(word);
            destination[step] = static_cast<uint16_t>(word >> 16);
        }
        destination += 2 * step;
        source += 2;
    }
    if (count == 1) CopyPixel<Compare>(destination, source, shadow);
}

// Rows [top, bottom) of columns [left, right) into a destination of the same layout, written
// only where they differ from it; returns the rows that differed.
TurnedArea CopyDifferentRows(uint16_t* destination, const uint16_t* source, ptrdiff_t pitch, int32_t left, int32_t top,
                             int32_t right, int32_t bottom) {
    TurnedArea changed;
    const size_t bytes = static_cast<size_t>(right - left) * sizeof(uint16_t);
    for (int32_t r = top; r < bottom; ++r) {
        const ptrdiff_t at = pitch * r + left;
        if (std::memcmp(destination + at, source + at, bytes) == 0) continue;
        std::memcpy(destination + at, source + at, bytes);
        changed.Add(left, r, right, r + 1);
    }
    return changed;
}

// A rectangle of the frame buffer, half-open.
struct FrameArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Where a back-buffer rectangle lies in a frame buffer of rows one pixel step apart, placed as
// Present places it (frameWidth by frameHeight).
FrameArea FrameAreaOf(const TurnedArea& area, int32_t frameWidth, int32_t frameHeight, bool sameShape, bool flip) {
    if (area.IsEmpty()) return {};
    auto place = [&](int32_t x, int32_t y, int32_t& fx, int32_t& fy) {
        if (sameShape && !flip) fx = x, fy = y;
        else if (sameShape) fx = frameWidth - 1 - x, fy = frameHeight - 1 - y;
        else if (!flip) fx = y, fy = frameHeight - 1 - x;
        else fx = frameWidth - 1 - y, fy = x;
    };
    int32_t x0, y0, x1, y1;
    place(area.left, area.top, x0, y0);
    place(area.right - 1, area.bottom - 1, x1, y1);
    return {x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, (x0 > x1 ? x0 : x1) + 1, (y0 > y1 ? y0 : y1) + 1};
}

// One present's back buffer and what it asks for.
struct PresentJob {
    const uint16_t* pixels = nullptr;
    int32_t W = 0;
    int32_t H = 0;
    uint32_t flags = 0;
    uint16_t* shadow = nullptr;  // null, or the picture last presented, brought up to date
    bool compare = false;        // the changed-pixel test against the shadow
    bool flip = false;
};

// A half-open rectangle of the back buffer.
struct BackRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// What writing the frame changed, in back-buffer pixels, and whether the rectangle went to its own
// frame coordinates (the plain walk), flipped or not.
struct FrameWrite {
    TurnedArea changed;
    bool plainPlacement = false;
};

// The raw frame buffer, as the system describes it; false when it has none.
bool TakeRawFrameBuffer(FrameTarget& target) {
    sys::RawFrameBufferInfo raw;
    if (sys::QueryRawFrameBuffer(raw) <= 0 || raw.pFramePointer == nullptr) return false;
    target.origin = static_cast<uint16_t*>(raw.pFramePointer);
    target.width = raw.cxPixels;
    target.height = raw.cyPixels;
    target.xStep = raw.cxStride / 2;
    target.yStep = raw.cyStride / 2;
    target.usedRaw = true;
    return true;
}

// Where the library shows the frame buffer turned straight back, the picture goes to it unturned:
// the turn here and the library's turn back would only cancel. The pixel loops' own variants
// (PlainCopy, PerPixel) keep the frame buffer. Sets target.upright when the library agreed.
void TryUprightDraw(const GapiDisplay& display, const PresentJob& job, FrameTarget& target) {
    const uint32_t ownLoops = PresentFlag::PlainCopy | PresentFlag::PerPixel;
    if (display.GXBeginUprightDraw == nullptr || display.overrideActive || target.xStep != 1 ||
        target.yStep != target.width || (job.flags & ownLoops) != 0)
        return;
    const bool same = target.width == job.W && target.height == job.H;
    if (!same && !(target.width == job.H && target.height == job.W)) return;
    using sys::FramePlacement;
    const FramePlacement placement = same ? (job.flip ? FramePlacement::HalfTurn : FramePlacement::Same)
                                          : (job.flip ? FramePlacement::QuarterTurnBack : FramePlacement::QuarterTurn);
    target.origin = static_cast<uint16_t*>(display.GXBeginUprightDraw(placement, job.W, job.H));
    target.upright = target.origin != nullptr;
}

// The frame buffer for this frame. A buffer address from the device table or the registry is
// deliberately not used: on this system it names no memory of ours, so the library's pointer is
// taken instead and the override only reshapes the geometry (FitGeometryOverride). False when
// there is no frame buffer to write.
bool BeginFrame(const GapiDisplay& display, const PresentJob& job, FrameTarget& target) {
    if (display.useRawFrameBuffer) return TakeRawFrameBuffer(target);
    const sys::DisplayProperties current =
        display.GXGetDisplayProperties != nullptr ? display.GXGetDisplayProperties() : display.properties;
    target.width = static_cast<int32_t>(current.cxWidth);
    target.height = static_cast<int32_t>(current.cyHeight);
    target.xStep = current.cbxPitch / 2;
    target.yStep = current.cbyPitch / 2;
    TryUprightDraw(display, job, target);
    if (!target.upright)
        target.origin = display.GXBeginDraw != nullptr ? static_cast<uint16_t*>(display.GXBeginDraw()) : nullptr;
    return target.origin != nullptr;
}

// Overridden sizes and steps may only rearrange the buffer the library handed out, never reach
// beyond it: false when they would.
bool FitGeometryOverride(const GapiDisplay& display, FrameTarget& target) {
    if (!display.overrideActive ||
        (display.width == 0 && display.height == 0 && display.xPitch == 0 && display.yPitch == 0))
        return true;
    const Extent library = ExtentOf(target.width, target.height, target.xStep, target.yStep);
    if (display.width != 0) target.width = display.width;
    if (display.height != 0) target.height = display.height;
    if (display.xPitch != 0) target.xStep = display.xPitch / 2;
    if (display.yPitch != 0) target.yStep = display.yPitch / 2;
    const Extent wanted = ExtentOf(target.width, target.height, target.xStep, target.yStep);
    return target.width > 0 && target.height > 0 && wanted.low >= library.low && wanted.high <= library.high;
}

// The rectangle asked for, -1 meaning that image edge, within the back buffer.
BackRect ClampedRectangle(uint32_t flags, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t W,
                          int32_t H) {
    if (flags & PresentFlag::WholeImage) left = top = right = bottom = -1;
    if (left == -1) left = 0;
    if (right == -1) right = W;
    if (top == -1) top = 0;
    if (bottom == -1) bottom = H;
    auto clamp = [](int32_t v, int32_t high) { return v < 0 ? 0 : (v > high ? high : v); };
    return {clamp(left, W), clamp(top, H), clamp(right, W), clamp(bottom, H)};
}

// The same pixels as the placements of WriteTurned, written unturned. Where those loops move whole
// pixel pairs, the rectangle is widened as they widen it.
TurnedArea WriteUpright(const PresentJob& job, BackRect rect, uint16_t* frame, bool sameShape) {
    const int32_t W = job.W;
    int32_t left = rect.left, right = rect.right;
    const int32_t top = rect.top, bottom = rect.bottom;
    if (job.compare || !sameShape || job.flip) {
        if ((left & 1) && left > 0) --left;
        if ((right & 1) && right < W) ++right;
    }
    // Without the shadow, the rows that differ from what is shown are the change.
    if (!job.compare) return CopyDifferentRows(frame, job.pixels, W, left, top, right, bottom);
    const uint16_t* const pixels = job.pixels;
    uint16_t* const shadow = job.shadow;
    TurnedArea changedRows;
    const size_t bytes = static_cast<size_t>(right - left) * sizeof(uint16_t);
    for (int32_t r = top; r < bottom; ++r) {
        const ptrdiff_t s = static_cast<ptrdiff_t>(W) * r + left;
        if (std::memcmp(pixels + s, shadow + s, bytes) == 0) continue;
        CopyChangedPairs(frame + s, pixels + s, shadow + s, right - left);
        changedRows.Add(left, r, right, r + 1);
    }
    return changedRows;
}

// The plain walk places the rectangle at its own frame coordinates, which only exist on a frame
// buffer of the back buffer's shape.
void WritePlainWalk(const PresentJob& job, BackRect rect, const FrameTarget& target) {
    const int32_t W = job.W;
    const int32_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const int32_t span = right - left;
    const uint16_t* const pixels = job.pixels;
    uint16_t* const shadow = job.shadow;
    const bool compare = job.compare, flip = job.flip;
    const ptrdiff_t xs = target.xStep, ys = target.yStep;
    for (int32_t i = 0; i < bottom - top; ++i) {
        uint16_t* d = target.origin + (top + i) * ys + left * xs;
        const ptrdiff_t row = flip ? bottom - 1 - i : top + i;
        const ptrdiff_t start = row * W + (flip ? right - 1 : left);
        const ptrdiff_t step = flip ? -1 : 1;
        for (int32_t j = 0; j < span; ++j, d += xs) {
            const ptrdiff_t s = start + j * step;
            if (compare) {
                CopyPixel<true>(d, pixels + s, shadow + s);
            } else {
                *d = pixels[s];
            }
        }
    }
}

// The placements by pixel pairs (or single pixels with PerPixel), turned or flipped as the frame
// buffer lies; returns what changed, widened to whole pairs.
TurnedArea WriteTurned(const PresentJob& job, BackRect rect, const FrameTarget& target, bool sameShape,
                       bool turnedShape) {
    const int32_t W = job.W;
    int32_t left = rect.left, right = rect.right;
    const int32_t top = rect.top, bottom = rect.bottom;
    const uint16_t* const pixels = job.pixels;
    uint16_t* const shadow = job.shadow;
    const bool compare = job.compare, flip = job.flip;
    uint16_t* const frame = target.origin;
    const ptrdiff_t xs = target.xStep, ys = target.yStep;
    const bool perPixel = (job.flags & PresentFlag::PerPixel) != 0;
    if (!perPixel) {
        // Pairs start on even columns; a span ending at an odd image edge keeps an odd last pixel,
        // which the pair loop copies on its own.
        if ((left & 1) && left > 0) --left;
        if ((right & 1) && right < W) ++right;
    }
    const int32_t count = right - left;
    ptrdiff_t start, pixelStep, rowStep;
    if (sameShape && !flip) {
        start = top * ys + left * xs;
        pixelStep = xs;
        rowStep = ys;
    } else if (sameShape) {
        start = (target.height - top - 1) * ys + (target.width - left - 1) * xs;
        pixelStep = -xs;
        rowStep = -ys;
    } else if (!flip) {
        start = (target.height - left - 1) * ys + top * xs;
        pixelStep = -ys;
        rowStep = xs;
    } else {
        start = (target.width - top - 1) * xs + left * ys;
        pixelStep = ys;
        rowStep = -xs;
    }
    const ptrdiff_t origin = static_cast<ptrdiff_t>(W) * top + left;
    const TurnedArea widened{left, top, right, bottom};
    if (!perPixel && turnedShape && (rowStep == 1 || rowStep == -1)) {
        // A quarter turn, in tiles: the same pixels as the row walk below, in a cache-friendly order.
        if (!compare) {
            TurnQuarter(frame + start, pixelStep, rowStep, pixels + origin, W, count, bottom - top);
            return widened;
        }
        const TurnedArea area = TurnQuarterChanged(frame + start, pixelStep, rowStep, pixels + origin, shadow + origin,
                                                   W, count, bottom - top);
        return area.IsEmpty() ? TurnedArea{}
                              : TurnedArea{left + area.left, top + area.top, left + area.right, top + area.bottom};
    }
    TurnedArea changedRows;
    for (int32_t r = top; r < bottom; ++r) {
        uint16_t* d = frame + start + (r - top) * rowStep;
        const ptrdiff_t s = static_cast<ptrdiff_t>(W) * r + left;
        const uint16_t* source = pixels + s;
        uint16_t* shadowRow = compare ? shadow + s : nullptr;
        // A row equal to its shadow writes nothing; the rows that differ are the change.
        if (compare) {
            if (std::memcmp(source, shadowRow, static_cast<size_t>(count) * sizeof(uint16_t)) == 0) continue;
            changedRows.Add(left, r, right, r + 1);
        }
        if (perPixel) {
            if (compare) CopyRowPerPixel<true>(d, pixelStep, source, shadowRow, count);
            else CopyRowPerPixel<false>(d, pixelStep, source, shadowRow, count);
        } else {
            if (compare) CopyRowPairs<true>(d, pixelStep, source, shadowRow, count);
            else CopyRowPairs<false>(d, pixelStep, source, shadowRow, count);
        }
    }
    return compare ? changedRows : widened;
}

// Writes the rectangle into the frame buffer by the fastest placement that fits it. An empty or
// inverted rectangle, or a frame buffer of neither shape, receives nothing.
FrameWrite WriteFrame(const PresentJob& job, const BackRect& rect, const FrameTarget& target) {
    const int32_t W = job.W, H = job.H;
    const bool sameShape = target.width == W && target.height == H;
    const bool turnedShape = !sameShape && target.width == H && target.height == W;
    FrameWrite write;
    if (rect.left >= rect.right || rect.top >= rect.bottom || !(sameShape || turnedShape)) return write;
    write.changed = TurnedArea{rect.left, rect.top, rect.right, rect.bottom};
    const int32_t left = rect.left, top = rect.top, bottom = rect.bottom;
    const int32_t span = rect.right - left;
    uint16_t* const frame = target.origin;
    const uint16_t* const pixels = job.pixels;
    const ptrdiff_t xs = target.xStep, ys = target.yStep;
    if (target.upright) {
        write.changed = WriteUpright(job, rect, frame, sameShape);
    } else if (!job.flip && !job.compare && sameShape && xs == 1 && ys == W) {
        for (int32_t r = top; r < bottom; ++r)
            std::memcpy(frame + ys * r + left, pixels + static_cast<ptrdiff_t>(W) * r + left, span * sizeof(uint16_t));
    } else if (!job.flip && !job.compare && turnedShape && xs == W && ys == -1) {
        for (int32_t r = top; r < bottom; ++r)
            std::memcpy(frame + xs * r - target.height + left + 1, pixels + static_cast<ptrdiff_t>(W) * r + left,
                        span * sizeof(uint16_t));
    } else if ((job.flags & PresentFlag::PlainCopy) && sameShape) {
        // A turned frame buffer takes WriteTurned's loops instead.
        write.plainPlacement = true;
        WritePlainWalk(job, rect, target);
    } else {
        write.changed = WriteTurned(job, rect, target, sameShape, turnedShape);
    }
    return write;
}

// Tells the library what changed, where its frame buffer has rows one pixel step apart, and ends
// the draw.
void EndFrame(const GapiDisplay& display, const PresentJob& job, const FrameTarget& target, const FrameWrite& write) {
    if (target.usedRaw) return;
    if (display.GXMarkChanged != nullptr && target.xStep == 1 && target.yStep == target.width) {
        const bool sameShape = target.width == job.W && target.height == job.H;
        const FrameArea area =
            FrameAreaOf(write.changed, target.width, target.height, sameShape, job.flip && !write.plainPlacement);
        display.GXMarkChanged(area.left, area.top, area.right, area.bottom);
    }
    if (display.GXEndDraw != nullptr) display.GXEndDraw();
}

}  // namespace

bool GapiDisplay::Load() {
    Unload();
    const sys::FrameBufferLibrary* loaded = sys::LoadFrameBufferLibrary();
    if (loaded == nullptr) return false;
    if (loaded->OpenDisplay == nullptr) {
        sys::FreeFrameBufferLibrary(loaded);
        return false;
    }
    library = loaded;
    GXOpenDisplay = loaded->OpenDisplay;
    GXCloseDisplay = loaded->CloseDisplay;
    GXBeginDraw = loaded->BeginDraw;
    GXEndDraw = loaded->EndDraw;
    GXOpenInput = loaded->OpenInput;
    GXCloseInput = loaded->CloseInput;
    GXGetDisplayProperties = loaded->GetDisplayProperties;
    GXGetDefaultKeys = loaded->GetDefaultKeys;
    GXSuspend = loaded->Suspend;
    GXResume = loaded->Resume;
    GXSetViewport = loaded->SetViewport;
    GXIsDisplayDRAMBuffer = loaded->IsDisplayDRAMBuffer;
    GXMarkChanged = loaded->MarkChanged;
    GXBeginUprightDraw = loaded->BeginUprightDraw;

    // Systems from 4.21 on may answer the raw frame-buffer query; older ones never do.
    sys::OsVersion version;
    if (!sys::MachineFacts().GetOsVersion(version)) return true;
    if (version.major < 4 || (version.major == 4 && version.minor < 21)) return true;
    if (allowRawFrameBuffer) useRawFrameBuffer = 1;
    return true;
}

void GapiDisplay::Unload() {
    // The library goes away with this: an open display is closed first.
    if (open && GXCloseDisplay != nullptr) GXCloseDisplay();
    open = 0;
    GXOpenDisplay = nullptr;
    GXCloseDisplay = nullptr;
    GXBeginDraw = nullptr;
    GXEndDraw = nullptr;
    GXOpenInput = nullptr;
    GXCloseInput = nullptr;
    GXGetDisplayProperties = nullptr;
    GXGetDefaultKeys = nullptr;
    GXSuspend = nullptr;
    GXResume = nullptr;
    GXSetViewport = nullptr;
    GXIsDisplayDRAMBuffer = nullptr;
    GXMarkChanged = nullptr;
    GXBeginUprightDraw = nullptr;
    properties = sys::DisplayProperties{};
    keys = sys::KeyList{};
    if (library != nullptr) sys::FreeFrameBufferLibrary(library);
    library = nullptr;
}

bool GapiDisplay::Open(sys::WindowId newWindow) {
    if (library == nullptr && !Load()) return false;
    if (open) return false;

    if (GXOpenDisplay(newWindow, sys::kOpenFullScreen) == 0) {
        ShowLastErrorBox();
        return false;
    }
    properties = GXGetDisplayProperties != nullptr ? GXGetDisplayProperties() : sys::DisplayProperties{};
    window = newWindow;

    if (properties.cBPP != 16 || (properties.ffFormat & sys::displayFormat::Direct565) == 0) {
        if (GXCloseDisplay != nullptr) GXCloseDisplay();
        sys::ShowMessageBox(window, "This application only supports 16 bit 565 color devices.", "Error", sys::mb::Ok);
        return false;
    }

    if (GXGetDefaultKeys != nullptr) keys = GXGetDefaultKeys(sys::kNormalKeys);
    isDramBuffer = (GXIsDisplayDRAMBuffer != nullptr && GXIsDisplayDRAMBuffer() == 1) ? 1 : 0;

    ApplyDeviceOverrides();

    // A raw query that fails now is never tried again. It is asked also while an override is in
    // force: otherwise a system that never answers it would fail every present.
    bool rawAnswered = false;
    sys::RawFrameBufferInfo raw;
    if (useRawFrameBuffer) {
        rawAnswered = sys::QueryRawFrameBuffer(raw) > 0;
        if (!rawAnswered) useRawFrameBuffer = 0;
    }
    if (!overrideActive) {
        if (rawAnswered) {
            width = raw.cxPixels;
            height = raw.cyPixels;
            bpp = raw.wBPP;
        } else {
            width = static_cast<int32_t>(properties.cxWidth);
            height = static_cast<int32_t>(properties.cyHeight);
            bpp = properties.cBPP;
        }
    }
    open = 1;
    return true;
}

bool GapiDisplay::ApplyDeviceOverrides() {
    std::string oem;
    if (sys::MachineFacts().GetOemInfo(oem) && EqualsIgnoringCase(oem.c_str(), kTableDevice)) {
        overrideActive = 1;
        overrideBuffer = 0xAC0755A0u;
        width = 240;
        height = 320;
        bpp = 16;
        xPitch = -640;
        yPitch = 2;
        beginDrawWithOverride = 0;
        endDrawWithOverride = 0;
    }

    // The key's presence alone puts the override in force; each value present replaces a field.
    sys::RegistryKey key;
    if (key.Open(sys::RegistryRoot::LocalMachine, kEngineKey)) {
        overrideActive = 1;
        uint32_t value = 0;
        if (key.ReadDword("buffer", value)) overrideBuffer = value;
        if (key.ReadDword("begindraw", value)) beginDrawWithOverride = value;
        if (key.ReadDword("enddraw", value)) endDrawWithOverride = value;
        if (key.ReadDword("width", value)) width = static_cast<int32_t>(value);
        if (key.ReadDword("height", value)) height = static_cast<int32_t>(value);
        if (key.ReadDword("xpitch", value)) xPitch = static_cast<int32_t>(value);
        if (key.ReadDword("ypitch", value)) yPitch = static_cast<int32_t>(value);
        key.Close();
    }
    return true;
}

bool GapiDisplay::Present(const uint16_t* pixels, int32_t W, int32_t H, uint32_t flags, int32_t left, int32_t top,
                          int32_t right, int32_t bottom, uint16_t* shadow) {
    if (!open) return false;
    if (pixels == nullptr || W <= 0 || H <= 0) return false;
    PresentJob job;
    job.pixels = pixels;
    job.W = W;
    job.H = H;
    job.flags = flags;
    job.shadow = shadow;
    job.compare = (flags & PresentFlag::NoCompare) == 0 && shadow != nullptr;
    job.flip = (flags & PresentFlag::Flip) != 0;

    FrameTarget target;
    if (!BeginFrame(*this, job, target)) return false;
    const bool geometryFits = FitGeometryOverride(*this, target);
    FrameWrite write;
    if (geometryFits) write = WriteFrame(job, ClampedRectangle(flags, left, top, right, bottom, W, H), target);
    EndFrame(*this, job, target, write);
    return geometryFits;
}

void ShowLastErrorBox() {
    const int code = errno;
    const uint32_t style = sys::mb::IconInformation | sys::mb::SetForeground;
    const char* text = code != 0 ? std::strerror(code) : nullptr;
    if (text != nullptr && text[0] != '\0') {
        sys::ShowMessageBox(sys::kNoWindow, text, "Error", style);
        return;
    }
    char number[64];
    std::snprintf(number, sizeof number, "0x%08x\r\n%u", static_cast<unsigned>(code), static_cast<unsigned>(code));
    sys::ShowMessageBox(sys::kNoWindow, number, "Generic Error", style);
}
