// The picture written into a window's own pixels, on a window of SDL's dummy driver (which gives
// windows a plain surface of their own): at scale 1 exactly what SDL's own blit of the 565 picture
// gives, letterboxed as a renderer's logical size lays it out, the border black, a resize taken
// whole, only the changed rows rewritten, the pointer mapped to the picture and back; and the
// OpenGL renderer names that mean no hardware.
#include "engine/system/sdl/sdl_window_surface.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/system/sdl/sdl_gl_probe.h"
#include "temp_folder.h"
#include "tests/support/file_size_limit.h"

namespace {

using sys::sdl::OpenGlKind;
using sys::sdl::WindowSurfacePicture;

TEST(OpenGlKindTest, SoftwareRenderersAreToldFromHardwareOnes) {
    struct Case {
        const char* renderer;
        OpenGlKind kind;
    };
    const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", OpenGlKind::Software},
                          {"softpipe", OpenGlKind::Software},
                          {"Software Rasterizer (swrast)", OpenGlKind::Software},
                          {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", OpenGlKind::Hardware},
                          {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", OpenGlKind::Hardware},
                          {"", OpenGlKind::None},
                          {nullptr, OpenGlKind::None}};
    for (const Case& c : cases) {
        EXPECT_EQ(sys::sdl::OpenGlKindOf(c.renderer), c.kind) << (c.renderer != nullptr ? c.renderer : "(null)");
    }
}

class WindowSurface : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        WindowSurfacePicture::AskForPlainSurfaces();
        window_ = SDL_CreateWindow("surface", 0, 0, 100, 60, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_TRUE(picture_.Open(window_)) << SDL_GetError();
        for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = static_cast<uint16_t>(0x0841 * (i % 31) + 1);
    }
    void TearDown() override {
        picture_.Close();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The window's pixel at (x, y) as 8-bit red, green, blue.
    SDL_Color At(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        Uint32 value = 0;
        std::memcpy(
            &value,
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel,
            surface->format->BytesPerPixel);
        SDL_Color colour{};
        SDL_GetRGB(value, surface->format, &colour.r, &colour.g, &colour.b);
        return colour;
    }
    // What a picture pixel looks like in the window: as SDL's own conversion, which a renderer's
    // 565 texture goes through, makes it in the window's format.
    SDL_Color Expected(uint16_t pixel) const {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        Uint32 value = 0;
        SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_RGB565, &pixel, 2, surface->format->format, &value, 4);
        SDL_Color colour{};
        SDL_GetRGB(value, surface->format, &colour.r, &colour.g, &colour.b);
        return colour;
    }
    bool Black(int x, int y) const {
        const SDL_Color c = At(x, y);
        return c.r == 0 && c.g == 0 && c.b == 0;
    }
    bool Shows(int x, int y, int px, int py) const {
        const SDL_Color c = At(x, y), e = Expected(pixels_[static_cast<size_t>(py * kWidth + px)]);
        return c.r == e.r && c.g == e.g && c.b == e.b;
    }

    static constexpr int kWidth = 20, kHeight = 10;
    SDL_Window* window_ = nullptr;
    WindowSurfacePicture picture_;
    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(kWidth * kHeight);
};

TEST_F(WindowSurface, AtScaleOneThePixelsAreThoseOfSdlsOwnBlit) {
    // Every 565 colour once, in a window of the picture's size.
    SDL_SetWindowSize(window_, 256, 256);
    std::vector<uint16_t> every(65536);
    for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<uint16_t>(i);
    ASSERT_TRUE(picture_.Show(every.data(), 256, 256, 0, 0, 256, 256));
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(every.data(), 256, 256, 16, 512, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* blitted = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, window->format->format);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(blitted, nullptr);
    ASSERT_EQ(SDL_BlitSurface(source, nullptr, blitted, nullptr), 0);
    int differing = 0;
    for (int y = 0; y < 256; ++y)
        differing += std::memcmp(static_cast<uint8_t*>(window->pixels) + y * window->pitch,
                                 static_cast<uint8_t*>(blitted->pixels) + y * blitted->pitch, 256 * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows unlike SDL's blit";
    SDL_FreeSurface(blitted);
    SDL_FreeSurface(source);
}

TEST_F(WindowSurface, ThePictureIsLetterboxedAndFollowsAResize) {
    // 100 by 60 for a 20 by 10 picture: scale 5, 100 by 50, five black rows above and below.
    ASSERT_TRUE(picture_.Show(pixels_.data(), kWidth, kHeight, 0, 0, kWidth, kHeight));
    EXPECT_TRUE(Black(50, 0) && Black(50, 4) && Black(50, 55) && Black(50, 59));
    EXPECT_TRUE(Shows(0, 5, 0, 0));
    EXPECT_TRUE(Shows(99, 54, 19, 9));
    EXPECT_TRUE(Shows(52, 31, 10, 5));

    // Taller than the picture's aspect at 40 by 60: the whole width at scale 2, 40 by 20 from row 20.
    SDL_SetWindowSize(window_, 40, 60);
    ASSERT_TRUE(picture_.Show(pixels_.data(), kWidth, kHeight, 3, 3, 4, 4));  // taken whole all the same
    EXPECT_TRUE(Black(15, 19) && Black(15, 40));
    EXPECT_TRUE(Shows(0, 20, 0, 0));
    EXPECT_TRUE(Shows(39, 39, 19, 9));

    // Wider at 90 by 30: the whole height, 60 by 30 from column 15, black at the sides.
    SDL_SetWindowSize(window_, 90, 30);
    ASSERT_TRUE(picture_.ShowAgain(pixels_.data(), kWidth, kHeight));
    EXPECT_TRUE(Black(14, 15) && Black(75, 15));
    EXPECT_TRUE(Shows(15, 0, 0, 0));
    EXPECT_TRUE(Shows(74, 29, 19, 9));
}

TEST_F(WindowSurface, AFractionalFactorShowsTheLargestWholeScaleWithWiderBars) {
    // 50 by 25 would be a factor of 2.5, where nearest pixels come out 3, 2, 3, 2 wide: scale 2 it
    // is, 40 by 20 from (5, 2), every picture pixel a square of 2 by 2, black around it.
    SDL_SetWindowSize(window_, 50, 25);
    ASSERT_TRUE(picture_.Show(pixels_.data(), kWidth, kHeight, 0, 0, kWidth, kHeight));
    int uneven = 0;
    for (int y = 2; y < 22; ++y)
        for (int x = 5; x < 45; ++x) uneven += !Shows(x, y, (x - 5) / 2, (y - 2) / 2);
    EXPECT_EQ(uneven, 0) << "window pixels not in their picture pixel's square";
    for (int y = 0; y < 25; ++y) EXPECT_TRUE(Black(4, y) && Black(45, y)) << y;
    for (int x = 0; x < 50; ++x) EXPECT_TRUE(Black(x, 1) && Black(x, 22)) << x;
}

TEST_F(WindowSurface, AResizeAndBackBetweenTwoShowsTakesTheWholePicture) {
    // The window's new surface at the old size often lies where the old one lay: only the size
    // event (TakeResize) says that its pixels hold no picture.
    ASSERT_TRUE(picture_.Show(pixels_.data(), kWidth, kHeight, 0, 0, kWidth, kHeight));
    SDL_SetWindowSize(window_, 70, 52);
    ASSERT_NE(SDL_GetWindowSurface(window_), nullptr);  // the surface SDL makes for that size
    SDL_SetWindowSize(window_, 100, 60);
    picture_.TakeResize();
    ASSERT_TRUE(picture_.Show(pixels_.data(), kWidth, kHeight, 4, 2, 5, 3));  // one pixel changed
    int missing = 0;
    for (int y = 5; y < 55; ++y)
        for (int x = 0; x < 100; ++x) missing += !Shows(x, y, x / 5, (y - 5) / 5);
    EXPECT_EQ(missing, 0) << "window pixels without their picture after the resize";

    // The same after an expose, which sends the surface as it stands.
    SDL_SetWindowSize(window_, 70, 52);
    SDL_SetWindowSize(window_, 100, 60);
    picture_.TakeResize();
    ASSERT_TRUE(picture_.ShowAgain(pixels_.data(), kWidth, kHeight));
    EXPECT_TRUE(Shows(0, 5, 0, 0) && Shows(99, 54, 19, 9) && Shows(52, 31, 10, 5));
}

TEST_F(WindowSurface, OnlyTheChangedRectangleIsRewritten) {
    ASSERT_TRUE(picture_.Show(pixels_.data(), kWidth, kHeight, 0, 0, kWidth, kHeight));
    std::vector<uint16_t> changed(pixels_.size(), 0xFFFF);
    pixels_.swap(changed);
    ASSERT_TRUE(picture_.Show(pixels_.data(), kWidth, kHeight, 4, 2, 8, 3));
    pixels_.swap(changed);
    // Inside the rectangle the new picture (white), outside it the old one.
    const SDL_Color inside = At(4 * 5, 5 + 2 * 5), white = Expected(0xFFFF);
    EXPECT_TRUE(inside.r == white.r && inside.g == white.g && inside.b == white.b);
    EXPECT_TRUE(Shows(8 * 5, 5 + 2 * 5, 8, 2));
    EXPECT_TRUE(Shows(4 * 5, 5 + 3 * 5, 4, 3));
    EXPECT_TRUE(Shows(3 * 5 + 4, 5 + 2 * 5, 3, 2));
}

// A capture is given its name only once it is written whole: one whose write fails (cut short as
// on a full disk) or that cannot be given its name (a folder holds it) leaves no file at its name,
// nothing beside it, and an earlier capture of that name as it was.
TEST_F(WindowSurface, ACaptureIsWholeUnderItsNameOrNotThere) {
    ASSERT_TRUE(picture_.Show(pixels_.data(), kWidth, kHeight, 0, 0, kWidth, kHeight));
    const TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string shot = folder.Path() + "frame-000001.bmp";
    ASSERT_TRUE(picture_.Capture(shot));
    const auto bytes = [](const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string whole = bytes(shot);
    SDL_Surface* loaded = SDL_LoadBMP(shot.c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    EXPECT_EQ(loaded->w, 100);  // the letterboxed picture, at scale 5
    EXPECT_EQ(loaded->h, 50);
    SDL_FreeSurface(loaded);
    {
        const ScopedFileSizeLimit limit(4096);  // the capture is some 20 KB
        ASSERT_TRUE(limit.Active());
        testing::internal::CaptureStderr();
        EXPECT_FALSE(picture_.Capture(shot));
        EXPECT_FALSE(picture_.Capture(folder.Path() + "frame-000002.bmp"));
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("Could not write " + folder.Path() + "frame-000002.bmp"), std::string::npos) << told;
    }
    std::filesystem::create_directories(folder.Path() + "frame-000003.bmp/inside");
    EXPECT_FALSE(picture_.Capture(folder.Path() + "frame-000003.bmp"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "frame-000003.bmp/inside"));
    std::filesystem::remove_all(folder.Path() + "frame-000003.bmp");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"frame-000001.bmp"});
    EXPECT_TRUE(bytes(shot) == whole) << "the earlier capture was cut";
}

TEST_F(WindowSurface, PointerPointsMapToThePictureAndBack) {
    SDL_SetWindowSize(window_, 90, 30);  // scale 3, from column 15
    ASSERT_TRUE(picture_.Show(pixels_.data(), kWidth, kHeight, 0, 0, kWidth, kHeight));
    struct Case {
        int windowX, windowY, x, y;
    };
    const Case cases[] = {{15, 0, 0, 0}, {17, 2, 0, 0}, {18, 3, 1, 1}, {74, 29, 19, 9}, {46, 14, 10, 4}};
    for (const Case& c : cases) {
        int x = c.windowX, y = c.windowY;
        picture_.WindowToPicture(x, y);
        EXPECT_EQ(x, c.x) << c.windowX << "," << c.windowY;
        EXPECT_EQ(y, c.y) << c.windowX << "," << c.windowY;
        int backX = 0, backY = 0;
        picture_.PictureToWindow(c.x, c.y, backX, backY);
        EXPECT_EQ(backX, 15 + 3 * c.x + 1);
        EXPECT_EQ(backY, 3 * c.y + 1);
    }
}

}  // namespace
