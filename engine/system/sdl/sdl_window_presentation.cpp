// The SDL window's picture: the texture that holds what the window shows, the presents that
// upload what changed, the captures of a scripted run, and the wait that keeps the frames' pace.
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
#include "engine/system/sdl/sdl_window.h"

namespace sys::sdl {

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
    SDL_UpdateTexture(texture_, nullptr, shown_.data(), viewWidth_ * 2);
    ShowCurrentPicture();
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
    if (changed) {
        const SDL_Rect area{left, changedTop, right - left, changedBottom - changedTop};
        SDL_UpdateTexture(texture_, &area, shown_.data() + static_cast<size_t>(changedTop) * viewWidth_ + left,
                          viewWidth_ * 2);
    }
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
        const SDL_Rect area{left, top, right - left, bottom - top};
        SDL_UpdateTexture(texture_, &area, view + static_cast<size_t>(top) * viewWidth_ + left, viewWidth_ * 2);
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
    // The window shows that picture already: a still screen costs the renderer nothing (on a
    // software renderer the drawing is most of a frame's cost).
    const bool draw = changed || capture;
    if (draw && pictureDrawing_) {
        DrawPicture();
        if (capture) Capture(run.CapturePath(run.FramesShown()));
        SDL_RenderPresent(renderer_);
    }
    pacer_.OnPresented(changed, draw && pictureDrawing_, Seconds());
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
    SDL_RendererInfo info{};
    const bool presentsWait =
        vsyncAsked && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    pacer_.Configure(refresh, presentsWait);
    if (sdl::IsHeadlessRun()) return;  // no display to speak of
    Log("Display refresh %.0f Hz%s; presents %s for vertical sync.\n", pacer_.RefreshHz(),
        refresh <= 0 ? " (not reported)" : "", presentsWait ? "wait" : "do not wait");
}

bool SdlWindowSystem::FollowViewSize(bool opening) {
    const int width = TheDevice().ViewWidth();
    const int height = TheDevice().ViewHeight();
    if (texture_ != nullptr && width == viewWidth_ && height == viewHeight_) return true;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) {
        std::fprintf(stderr, "Could not make the picture's texture: %s\n", SDL_GetError());
        return false;
    }
    SDL_RenderSetLogicalSize(renderer_, width, height);
    if (!opening && !fullScreen_) SDL_SetWindowSize(window_, width * scale_, height * scale_);
    viewWidth_ = width;
    viewHeight_ = height;
    shown_.assign(static_cast<size_t>(width) * height, 0);
    lastView_ = nullptr;
    shownBehind_ = false;
    SDL_UpdateTexture(texture_, nullptr, shown_.data(), width * 2);
    return true;
}

void SdlWindowSystem::DrawPicture() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void SdlWindowSystem::ShowCurrentPicture() {
    if (renderer_ == nullptr || texture_ == nullptr) return;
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
    if (surface == nullptr || SDL_SaveBMP(surface, path.c_str()) != 0) {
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
