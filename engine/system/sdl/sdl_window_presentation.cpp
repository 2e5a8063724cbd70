// The SDL window's picture: the texture that holds what the window shows (or, without a hardware
// OpenGL, the window's own pixels), the presents that send what changed, the captures of a
// scripted run, and the wait that keeps the frames' pace.
#include "engine/system/sdl/sdl_window_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/system/clock.h"
#include "engine/system/device.h"
#include "engine/system/scripted_run.h"
#include "engine/system/sdl/sdl_capture_file.h"
#include "engine/system/sdl/sdl_gl_probe.h"
#include "engine/system/sdl/sdl_window.h"
#include "engine/system/window_scale.h"

namespace sys::sdl {
namespace {

// SDL's software renderer asked for, or an OpenGL that is software itself (or none at all, where
// SDL would fall back to its software renderer): then every frame would be scaled and converted
// whole on the processor, by SDL or by the software OpenGL's threads.
bool NoHardwareToDrawWith() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver != nullptr && SDL_strcasecmp(driver, "software") == 0) return true;
    // Another driver asked for by name is taken at its word.
    if (driver != nullptr && driver[0] != '\0' && SDL_strncasecmp(driver, "opengl", 6) != 0) return false;
    // Once SDL's video runs, a child would share its display connection: the renderer decides.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return ProbeOpenGl() != OpenGlKind::Hardware;
}

}  // namespace

void SdlWindowSystem::ChoosePictureRoad(bool headless) {
    onSurface_ = !headless && NoHardwareToDrawWith();
    if (onSurface_) WindowSurfacePicture::AskForPlainSurfaces();
}

bool SdlWindowSystem::OpenPicture(bool headless, bool vsync) {
    if (onSurface_) {
        if (surface_.Open(window_)) return true;
        Log("The window has no pixels of its own to draw into (%s): SDL's renderer draws it.\n", SDL_GetError());
        onSurface_ = false;
    }
    Uint32 rendererFlags = headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (!headless && vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    return renderer_ != nullptr;
}

void SdlWindowSystem::ClosePicture() {
    texture_.Destroy();
    surface_.Close();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlWindowSystem::PicturePointOf(int& x, int& y) const {
    // A renderer's logical size has SDL give the events in the picture's pixels already.
    if (onSurface_) surface_.WindowToPicture(x, y);
}

bool SdlWindowSystem::WindowPointOf(int x, int y, int& windowX, int& windowY) const {
    if (onSurface_) {
        surface_.PictureToWindow(x, y, windowX, windowY);
        return true;
    }
    if (renderer_ == nullptr) return false;
    SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, &windowX,
                              &windowY);
    return true;
}

void SdlWindowSystem::RestorePicture() {
    CatchUpShown();
    texture_.Upload(shown_.data(), 0, 0, viewWidth_, viewHeight_);
    ShowCurrentPicture();
}

void SdlWindowSystem::ShowChanges(const uint16_t* picture, int left, int top, int right, int bottom) {
    if (!onSurface_) texture_.Upload(picture, left, top, right, bottom);
    else if (pictureDrawing_) surface_.Show(picture, viewWidth_, viewHeight_, left, top, right, bottom);
}

void SdlWindowSystem::WaitForNextFrame(double atLeastSeconds) {
    if (main_ == kNoWindow || IsFixedStep()) return;
    const FramePacer::Wait wait = pacer_.NextWait(Seconds(), atLeastSeconds);
    if (pacer_.TakeVsyncDoubt()) {
        Log("The presents do not wait for vertical sync after all: the game keeps to %.0f Hz itself.\n",
            pacer_.RefreshHz());
    }
    if (wait.seconds <= 0.0) return;
    if (!wait.untilInput) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait.seconds));
        return;
    }
    // Input ends a still picture's wait at once: the game answers without delay.
    const int ms = static_cast<int>(wait.seconds * 1000.0) + 1;
    if (!queue_.empty() || SDL_WaitEventTimeout(nullptr, ms) == 1) pacer_.Woken(Seconds());
}

void SdlWindowSystem::FillWithFrameColour(WindowId window, const WindowRect& rect) {
    if (window != main_ || main_ == kNoWindow || !FollowViewSize(false)) return;
    CatchUpShown();
    const int left = rect.left < 0 ? 0 : rect.left;
    const int top = rect.top < 0 ? 0 : rect.top;
    const int right = rect.right > viewWidth_ ? viewWidth_ : rect.right;
    const int bottom = rect.bottom > viewHeight_ ? viewHeight_ : rect.bottom;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) shown_[static_cast<size_t>(y) * viewWidth_ + x] = 0;  // black frame
    }
    lastView_ = nullptr;
    ShowChanges(shown_.data(), left, top, right, bottom);
    if (!onSurface_) ShowCurrentPicture();
}

bool SdlWindowSystem::Present(const uint16_t* view, int left, int top, int right, int bottom) {
    if (main_ == kNoWindow || !FollowViewSize(false)) {
        ForgetLastView();
        return false;
    }
    CatchUpShown();
    if (view != lastView_) left = 0, top = 0, right = viewWidth_, bottom = viewHeight_;
    lastView_ = view;
    left = std::clamp(left, 0, viewWidth_), right = std::clamp(right, 0, viewWidth_);
    top = std::clamp(top, 0, viewHeight_), bottom = std::clamp(bottom, 0, viewHeight_);
    // Only the rectangle may differ from what the window shows; of it, only the rows that do
    // differ are copied and uploaded.
    int changedTop = bottom, changedBottom = top;
    if (left < right) {
        const size_t span = static_cast<size_t>(right - left) * sizeof(uint16_t);
        for (int y = top; y < bottom; ++y) {
            const size_t at = static_cast<size_t>(y) * viewWidth_ + left;
            if (std::memcmp(shown_.data() + at, view + at, span) == 0) continue;
            std::memcpy(shown_.data() + at, view + at, span);
            changedTop = std::min(changedTop, y);
            changedBottom = y + 1;
        }
    }
    const bool changed = changedTop < changedBottom;
    if (changed) ShowChanges(shown_.data(), left, changedTop, right, changedBottom);
    return FinishPresent(changed);
}

bool SdlWindowSystem::PresentChanges(const uint16_t* view, int left, int top, int right, int bottom) {
    if (main_ == kNoWindow || !FollowViewSize(false)) {
        ForgetLastView();
        return false;
    }
    if (view != lastView_) return Present(view, 0, 0, viewWidth_, viewHeight_);
    left = std::clamp(left, 0, viewWidth_), right = std::clamp(right, 0, viewWidth_);
    top = std::clamp(top, 0, viewHeight_), bottom = std::clamp(bottom, 0, viewHeight_);
    const bool changed = left < right && top < bottom;
    if (changed) {
        ShowChanges(view, left, top, right, bottom);
        shownBehind_ = true;
    }
    return FinishPresent(changed);
}

void SdlWindowSystem::ReleaseView(const uint16_t* view) {
    if (view == nullptr || view != lastView_) return;
    CatchUpShown();
    lastView_ = nullptr;
}

bool SdlWindowSystem::FinishPresent(bool changed) {
    ScriptedRun& run = TheScriptedRun();
    const bool capture = pictureDrawing_ && run.CaptureWanted(run.FramesShown());
    bool presented = false;
    if (onSurface_) {
        // The changed rows went to the window as they were written.
        presented = changed;
        if (capture) surface_.Capture(run.CapturePath(run.FramesShown()));
    } else {
        // The window shows that picture already: a still screen costs the renderer nothing (on a
        // software renderer the drawing is most of a frame's cost). Nobody sees a headless run's
        // window: its picture is drawn only for a capture.
        const bool draw = (IsHeadlessRun() ? capture : changed || capture) && pictureDrawing_;
        if (draw) {
            DrawPicture();
            if (capture) Capture(run.CapturePath(run.FramesShown()));
            SDL_RenderPresent(renderer_);
        }
        presented = draw;
    }
    pacer_.OnPresented(changed, presented, Seconds());
    Clocks().OnFramePresented();
    FrameEnded();
    return true;
}

void SdlWindowSystem::CatchUpShown() {
    if (!shownBehind_) return;
    shownBehind_ = false;
    if (lastView_ != nullptr) std::memcpy(shown_.data(), lastView_, shown_.size() * sizeof(uint16_t));
}

void SdlWindowSystem::ForgetLastView() {
    CatchUpShown();
    lastView_ = nullptr;
}

double SdlWindowSystem::Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlWindowSystem::ConfigurePacing(bool vsyncAsked) {
    SDL_DisplayMode mode{};
    int refresh = 0;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0) refresh = mode.refresh_rate;
    if (refresh <= 0 && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0)
        refresh = mode.refresh_rate;
    // The window's own pixels go to the display at once: only a renderer may wait.
    SDL_RendererInfo info{};
    const bool presentsWait = vsyncAsked && renderer_ != nullptr && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                              (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    pacer_.Configure(refresh, presentsWait);
    if (sdl::IsHeadlessRun()) return;  // no display to speak of
    Log("Display refresh %.0f Hz%s; presents %s for vertical sync.\n", pacer_.RefreshHz(),
        refresh <= 0 ? " (not reported)" : "", presentsWait ? "wait" : "do not wait");
}

bool SdlWindowSystem::FollowViewSize(bool opening) {
    const int width = TheDevice().ViewWidth();
    const int height = TheDevice().ViewHeight();
    const bool ready = onSurface_ ? !shown_.empty() : texture_.Exists();
    if (ready && width == viewWidth_ && height == viewHeight_) return true;
    if (!onSurface_) {
        // Headless runs keep RGB 565, which SDL's software renderer converts for the captures.
        if (!texture_.Make(renderer_, width, height, IsHeadlessRun())) return false;
        SDL_RenderSetLogicalSize(renderer_, width, height);
    }
    if (!opening && !fullScreen_) SDL_SetWindowSize(window_, width * scale_, height * scale_);
    viewWidth_ = width;
    viewHeight_ = height;
    shown_.assign(static_cast<size_t>(width) * height, 0);
    lastView_ = nullptr;
    shownBehind_ = false;
    // The window's surface takes the new size's picture whole at its next present.
    texture_.Upload(shown_.data(), 0, 0, width, height);
    FitPictureToOutput();
    return true;
}

void SdlWindowSystem::DrawPicture() { texture_.Draw(); }

void SdlWindowSystem::TakeResize() {
    surface_.TakeResize();
    FitPictureToOutput();
    ShowCurrentPicture();
}

void SdlWindowSystem::FitPictureToOutput() {
    if (window_ == nullptr || viewWidth_ <= 0 || viewHeight_ <= 0) return;
    int outputWidth = 0, outputHeight = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0)
        SDL_GetWindowSize(window_, &outputWidth, &outputHeight);
    const PictureFit fit = FitPicture(viewWidth_, viewHeight_, outputWidth, outputHeight);
    // SDL keeps to whole scales as FitPicture does, but would crop an output smaller than the
    // picture instead of shrinking it.
    if (renderer_ != nullptr) SDL_RenderSetIntegerScale(renderer_, fit.scale >= 1 ? SDL_TRUE : SDL_FALSE);
    if (fit.width == fittedWidth_ && fit.height == fittedHeight_) return;
    fittedWidth_ = fit.width;
    fittedHeight_ = fit.height;
    if (IsHeadlessRun()) return;
    const char* where = fullScreen_ ? "full screen" : "window";
    if (fit.scale < 1) {
        Log("The picture is shrunk to %d x %d in the %d x %d %s, which is smaller than it.\n", fit.width, fit.height,
            outputWidth, outputHeight, where);
    } else if (fit.width == outputWidth && fit.height == outputHeight) {
        Log("The picture is shown at scale %d in the %d x %d %s.\n", fit.scale, outputWidth, outputHeight, where);
    } else {
        Log("The picture is shown at scale %d (%d x %d) in the %d x %d %s, with black bars around it: the largest "
            "whole scale that fits, so that every pixel is a square of one size.\n",
            fit.scale, fit.width, fit.height, outputWidth, outputHeight, where);
    }
}

void SdlWindowSystem::ShowCurrentPicture() {
    if (onSurface_) {
        if (!shown_.empty())
            surface_.ShowAgain(shownBehind_ && lastView_ != nullptr ? lastView_ : shown_.data(), viewWidth_,
                               viewHeight_);
        return;
    }
    if (renderer_ == nullptr || !texture_.Exists()) return;
    DrawPicture();
    SDL_RenderPresent(renderer_);
}

void SdlWindowSystem::Capture(const std::string& path) {
    int outputWidth = 0, outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
    SDL_Rect viewport{};
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    int width = static_cast<int>(std::floor(viewport.w * scaleX));
    int height = static_cast<int>(std::floor(viewport.h * scaleY));
    if (width <= 0 || height <= 0 || width > outputWidth || height > outputHeight) {
        width = outputWidth;
        height = outputHeight;
    }
    const int pitch = outputWidth * 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * outputHeight, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), pitch) != 0) {
        std::fprintf(stderr, "Could not read the picture back for %s: %s\n", path.c_str(), SDL_GetError());
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, pitch, SDL_PIXELFORMAT_RGB888);
    if (surface == nullptr || !SaveBmpWhole(surface, path)) {
        std::fprintf(stderr, "Could not write %s: %s\n", path.c_str(), SDL_GetError());
    }
    if (surface != nullptr) SDL_FreeSurface(surface);
}

bool PresentView(const uint16_t* view) { return TheSdlWindows().Present(view, 0, 0, INT_MAX, INT_MAX); }
bool PresentViewArea(const uint16_t* view, int left, int top, int right, int bottom) {
    return TheSdlWindows().Present(view, left, top, right, bottom);
}
bool PresentViewChanges(const uint16_t* view, int left, int top, int right, int bottom) {
    return TheSdlWindows().PresentChanges(view, left, top, right, bottom);
}
void ReleaseView(const uint16_t* view) { TheSdlWindows().ReleaseView(view); }
void SetPictureDrawing(bool on) { TheSdlWindows().SetPictureDrawing(on); }
void ShowPicture() { TheSdlWindows().ShowPicture(); }

}  // namespace sys::sdl
