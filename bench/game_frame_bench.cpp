// One frame of play, headless: 32 balls among a full level of bricks with the paddle and both tanks,
// updated and drawn by the game frame and presented through the frame-buffer display, beside the
// frame that only clears the back buffer and presents it. The counter "x_clear_present" is the
// game frame's time over the bare frame's, "fps" the game frames per second; both are measured in
// the same run. Time runs in fixed steps of 1/60 s, so the balls move as they do in play.
//
// BM_GameFrameLayers runs the same game frame (without the present) with the background layers off,
// with the space gas and the star field on (as the game runs them: the display set-up turns the
// drifting pictures off), and with all three on, at 640 by 480 and at 240 by 320; "x_layers_off" is
// a frame with layers over the frame without them at that size.
//
// The pictures come from the generated data package beside the build folder when it is there;
// otherwise plain pictures of the usual sizes stand in for them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/headless_display.h"
#include "engine/core/random.h"
#include "engine/graphics/image.h"
#include "engine/platform/application.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/system/clock.h"
#include "engine/system/device.h"
#include "engine/system/window.h"
#include "game/effects/background_pictures.h"
#include "game/effects/space_gas.h"
#include "game/effects/particle_pools.h"
#include "game/play/front_end.h"
#include "game/play/game_frame.h"
#include "game/play/game_mode.h"
#include "game/play/game_setup.h"
#include "game/play/game_state.h"
#include "game/play/level.h"
#include "game/play/new_ball.h"
#include "game/play/virtual_screen.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "game/world/tank.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBalls = 32;
constexpr int kColumns = 12;
constexpr int kRows = 10;

std::string packagePath;
double barePresentNanoseconds = 0;
GapiDisplay* display = nullptr;
Image shadowImage;

// The package's pictures when it can be read, else a plain 32 by 16 picture (14 by 14 for balls).
class BenchImageLoader final : public ResourceLoader<Image> {
public:
    Result Load(const String& name, Image** out, const char*) override {
        Image* image = new Image;
        if (!packagePath.empty() && Succeeded(LoadImageFile(name.c_str(), image, packagePath.c_str()))) {
            *out = image;
            return kOk;
        }
        const bool ball = name.Find("ball") >= 0;
        image->Create(ball ? 14 : 32, ball ? 14 : 16);
        image->Fill(static_cast<uint16_t>(0x3333 + name.Length() * 97));
        *out = image;
        return kOk;
    }
    Result Free(const String&, Image* image) override {
        delete image;
        return kOk;
    }
};
BenchImageLoader images;

double NanosecondsPerIteration(std::chrono::steady_clock::duration total, benchmark::State& state) {
    return std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(state.iterations());
}

void PresentBackBuffer() {
    display->Present(backBuffer.pixels, kWidth, kHeight, PresentFlag::NoCompare, -1, -1, -1, -1, shadowImage.pixels);
}

// A full level: kRows rows of kColumns plain bricks over the upper play field, standing ready.
void BuildFullLevel() {
    RemoveObjectsOfType(ObjectType::Brick, false);
    Level level;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            level.SetCell(static_cast<uint16_t>((row + column) % 21), static_cast<uint16_t>(100 + column * 40),
                          static_cast<uint16_t>(420 - row * 18));
    level.BuildBricks();
    StartPlay();
}

// Gameplay alone and silent, drawing at 60 frames per second.
class BenchFrontEnd final : public FrontEnd {
public:
    float FrameRate() const override { return 60.0f; }
};
BenchFrontEnd frontEnd;

void SetUpGame(int width = kWidth, int height = kHeight) {
    imageCache.SetLoader(&images);
    screenWidth = width;
    screenHeight = height;
    playAreaWidth = static_cast<float>(width);
    playAreaHeight = static_cast<float>(height);
    InstallFrontEnd(&frontEnd);
    SetPlayfieldBounds();
    SetEffectLimits(width > 320);
    ResetParticlePools(false);
    ClearGameObjects();

    gameState.gameSpeedPercent = 100;
    gameState.ballSpeed = 260.0f;
    gameState.autoPlay = 1;  // balls bounce off the floor, so all 32 stay in play
    gameState.particlesEnabled = 1;
    gameState.ballCollisions = 1;
    gameMode = GameMode::Playing;

    paddle = new Paddle;
    paddle->LoadImages("gui\\pad2.bmp");
    paddle->x = kWidth / 2.0f;
    paddle->y = static_cast<float>(VirtualToScreenY(50));
    paddle->layer = 50;
    objectList.Insert(paddle);
    leftTank = new Tank;
    leftTank->Init("gui\\tankRed.bmp", VirtualToScreenX(30), VirtualToScreenY(240));
    objectList.Insert(leftTank);
    rightTank = new Tank;
    rightTank->Init("gui\\tankBlue.bmp", VirtualToScreenX(610), VirtualToScreenY(240));
    objectList.Insert(rightTank);

    BuildFullLevel();
    for (int i = 0; i < kBalls; ++i) {
        Ball* ball = new Ball;
        ball->LoadImages("balls\\ball0000.bmp");
        ball->x = static_cast<float>(playfieldLeft + 20 + (i * 37) % (playfieldRight - playfieldLeft - 40));
        ball->y = 60.0f + static_cast<float>((i * 53) % 120);
        ball->vx = (i % 2 ? 1.0f : -1.0f) * 150.0f;
        ball->vy = 200.0f;
        objectList.Insert(ball);
    }
    firstGameFrame = 1;
}

void BM_ClearAndPresent(benchmark::State& state) {
    if (display == nullptr) {
        state.SkipWithError("the frame-buffer display did not open");
        return;
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        backBuffer.Fill(0);
        PresentBackBuffer();
    }
    barePresentNanoseconds = NanosecondsPerIteration(std::chrono::steady_clock::now() - start, state);
}

void BM_GameFrame(benchmark::State& state) {
    if (display == nullptr) {
        state.SkipWithError("the frame-buffer display did not open");
        return;
    }
    SetUpGame();
    state.counters["bricks"] = CountBricksToClear();
    std::chrono::steady_clock::duration paused{};
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        backBuffer.Fill(0);
        RunGameFrame();
        PresentBackBuffer();
        // The balls clear the level as they go: a thinned-out level is built again, off the clock.
        if (CountBricksToClear() < kRows * kColumns / 2) {
            const auto rebuild = std::chrono::steady_clock::now();
            state.PauseTiming();
            BuildFullLevel();
            state.ResumeTiming();
            paused += std::chrono::steady_clock::now() - rebuild;
        }
    }
    const double ns = NanosecondsPerIteration(std::chrono::steady_clock::now() - start - paused, state);
    if (barePresentNanoseconds > 0) state.counters["x_clear_present"] = ns / barePresentNanoseconds;
    state.counters["fps"] = 1e9 / ns;
    state.counters["balls"] = ballCount;
    ClearGameObjects();
    gameMode = GameMode::None;
}

// The game frame alone on a screen of the given size, with the background layers on or off.
double layersOffNanoseconds[2] = {};

void BM_GameFrameLayers(benchmark::State& state) {
    const int layers = static_cast<int>(state.range(0));  // 0 none, 1 gas and stars, 2 all three
    const bool layersOn = layers != 0;
    const int size = static_cast<int>(state.range(1));
    const int width = size == 0 ? 640 : 240;
    const int height = size == 0 ? 480 : 320;
    imageCache.ReleaseAll();  // the pictures are fitted anew to this screen
    Image savedBuffer = std::move(backBuffer);
    backBuffer.Create(width, height);
    gameState.backgroundsEnabled = layers == 2 ? 1 : 0;
    gameState.spaceGas = layersOn ? 1 : 0;
    gameState.starField = layersOn ? 1 : 0;
    SetUpGame(width, height);
    CreateBackgroundObjects();
    spaceGas.Load(0);
    if (GetImage("gui\\border.jpg", &borderImage) && borderImage != nullptr)
        borderImage->FillRect(playfieldLeft, playfieldTop, playfieldRight, playfieldBottom, 0, 255);

    std::chrono::steady_clock::duration paused{};
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        RunGameFrame();
        if (CountBricksToClear() < kRows * kColumns / 2) {
            const auto rebuild = std::chrono::steady_clock::now();
            state.PauseTiming();
            BuildFullLevel();
            state.ResumeTiming();
            paused += std::chrono::steady_clock::now() - rebuild;
        }
    }
    const double ns = NanosecondsPerIteration(std::chrono::steady_clock::now() - start - paused, state);
    if (!layersOn) layersOffNanoseconds[size] = ns;
    if (layersOn && layersOffNanoseconds[size] > 0) state.counters["x_layers_off"] = ns / layersOffNanoseconds[size];
    state.counters["fps"] = 1e9 / ns;
    state.counters["stars"] = starField.particles.Count();
    state.counters["clouds"] = spaceGas.particles.Count();
    state.counters["balls"] = ballCount;
    int pictures = 0;
    for (GameObject* o = objectList.First(); o != nullptr; o = o->next)
        pictures += o->type == static_cast<uint32_t>(ObjectType::Background) ? 1 : 0;
    state.counters["pictures"] = pictures;

    ClearGameObjects();
    spaceGas.Clear();
    starField.Clear();
    borderImage = nullptr;
    gameState.backgroundsEnabled = 0;
    gameState.spaceGas = 0;
    gameState.starField = 0;
    gameMode = GameMode::None;
    backBuffer = std::move(savedBuffer);
    screenWidth = kWidth;
    screenHeight = kHeight;
    playAreaWidth = static_cast<float>(kWidth);
    playAreaHeight = static_cast<float>(kHeight);
    imageCache.ReleaseAll();
}

BENCHMARK(BM_ClearAndPresent);
BENCHMARK(BM_GameFrame);
// Off before on at each size, so that every ratio has its reference from the same run.
BENCHMARK(BM_GameFrameLayers)
    ->ArgNames({"layers", "small"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1});

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sys::SetFixedStep(true);
    const std::filesystem::path package = std::filesystem::path(argv[0]).parent_path().parent_path() / "demo.zip";
    if (std::filesystem::exists(package)) packagePath = package.string();

    backBuffer.Create(kWidth, kHeight);
    shadowImage.Create(kWidth, kHeight);
    return bench_support::RunBenchmarksWithDisplay(argc, argv, "Game Frame Bench WndCls", "Game Frame Bench", &display);
}
