// One frame of play, headless, as a new player has it: the first level of the generated data
// package at 640 by 480 with the default settings (every effect switched on as they come), the
// game's fonts and the front end's own answers, with 32 (and 256) balls in play, updated and drawn
// by the game frame and presented through the frame-buffer display the way the application
// presents (the playfield only with the changed-pixel test, the whole screen every tenth frame). As
// in play, a frame that presents the field alone draws only the field.
//
// Every time is the thread's CPU time, which other programs on a loaded machine disturb less than
// the wall clock. The reference is a memcpy of the 600 KB frame, timed in turns with the game
// frames round by round; every figure is the median of the rounds. Time runs in fixed steps of
// 1/60 s, so the balls move as they do in play, and starts again from nought at every set-up of the
// level, which then plays alike every time. A round sets the level up, plays it untimed until the
// balls are about to reach the bricks and times the frames that follow: up to the upload of the
// window's texture ("frame_ms", split into "update_draw_ms" and "present_ms"). Then it sets the
// level up again and times the very same frames whole, with SDL's drawing as the game's headless
// run does it ("whole_frame_ms": a headless run draws through SDL only the frames that a capture
// asks for); the balls thin the level out as they go, and a half timed after the other would have
// the cheaper frames. Each is also given over the memcpy ("x_memcpy", "update_draw_x_memcpy",
// "present_x_memcpy", "whole_frame_x_memcpy", printed beside its aim "whole_frame_target_x_memcpy").
// "field_only_share" is the share of timed frames that drew the play field alone. The same frames
// run once more with the background layers off, the part of update and draw that is not theirs.
//
// BM_GameFrameBalls: the update and draw of the frame with 256 balls over that with 32, from rounds
// of the two taken in turns in one benchmark ("x_32_balls"), with the layers on and off.
//
// BM_GameFrameLayers plays the same level with 32 balls with the space gas and the star field on (as
// the game runs them: its display set-up turns the drifting pictures off), or with the pictures too,
// in turns with the frame with every layer off, each round from a set-up of its own as above, on
// the default screen and on a 240 by 320 one; "x_layers_off" is the median frame with the layers
// over the median frame without them, and "layers_x_memcpy" and "layers_off_x_memcpy" each over the
// memcpy of the 640 by 480 frame, timed in the same turns; the "update_draw" counters give the same
// for the update and draw alone, without the present. The small screen's frames are updated and
// drawn only (the 640 by 480 display cannot present them), and move the clock on as a present
// would, so that its scene moves as the other's does; a round whose scene stood still is an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "bench/headless_display.h"
#include "bench/interleaved.h"
#include "engine/core/fast_math.h"
#include "engine/core/random.h"
#include "engine/files/file_system.h"
#include "engine/graphics/image.h"
#include "engine/platform/application.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/system/clock.h"
#include "engine/system/paths.h"
#include "engine/system/sdl/sdl_window.h"
#include "game/base/game_state.h"
#include "game/base/saved_game.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/play/current_saved_game.h"
#include "game/play/game_frame.h"
#include "game/play/game_mode.h"
#include "game/play/game_setup.h"
#include "game/play/level_flow.h"
#include "game/play/new_ball.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/game_object.h"
#include "game/world/playfield.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRounds = 31;
constexpr int kFramesPerRound = 20;

GapiDisplay* display = nullptr;
Image shadowImage;
std::string setupError;
uint32_t presentedFrames = 0;

// The screen the game believes it has, and a back buffer of its size.
bool UseScreen(int width, int height) {
    app.width = width;
    app.height = height;
    screenWidth = width;
    screenHeight = height;
    playAreaWidth = static_cast<float>(width);
    playAreaHeight = static_cast<float>(height);
    largeScreen = width > 320 ? 1 : 0;
    return backBuffer.Create(width, height);
}

// Before a frame is drawn: whether it presents the play field alone, by the application's own
// rule under the default settings. The game then draws only the field (no frame picture, HUD or
// tanks), as it does in play.
void BeginFrame() {
    app.mode = AppMode::Playing;
    app.fullRedraw = 0;
    ::presentedFrames = presentedFrames;
    playfieldOnlyFrame = app.IsPlayfieldOnlyFrame() ? 1 : 0;
}

// The application's present of a playing frame under the default settings. A frame drawn but not
// presented (the small screen's) still counts, and moves the fixed-step clock on as its present
// would: without that the next frame's time step is nought and the scene stands still.
void EndFrame(bool present = true) {
    const uint32_t flags = gameState.compareFrames ? 0 : PresentFlag::NoCompare;
    if (!present) {
        sys::Clocks().OnFramePresented();
    } else if (playfieldOnlyFrame == 0) {
        display->Present(backBuffer.pixels, kWidth, kHeight, flags, -1, -1, -1, -1, shadowImage.pixels);
    } else {
        display->Present(backBuffer.pixels, kWidth, kHeight, flags, playfieldLeft, playfieldTop, playfieldRight,
                         playfieldBottom, shadowImage.pixels);
    }
    ++presentedFrames;
}

void SetLayers(bool gasAndStars, bool pictures);

// The layer settings as a benchmark found them, put back when it ends, however it ends.
class KeptLayers {
public:
    KeptLayers() = default;
    KeptLayers(const KeptLayers&) = delete;
    KeptLayers& operator=(const KeptLayers&) = delete;
    ~KeptLayers() {
        gameState.backgroundsEnabled = pictures_;
        gameState.spaceGas = gas_;
        gameState.starField = stars_;
    }

private:
    int32_t pictures_ = gameState.backgroundsEnabled;
    uint8_t gas_ = gameState.spaceGas, stars_ = gameState.starField;
};

// The first level of the built-in package, set up as a saved game enters it, with its intro over and
// `balls` balls in play; the console's "auto" keeps them all in play.
bool StartLevel(int balls) {
    PackageProgress* progress = GetCurrentPackageProgress();
    if (progress == nullptr) return false;
    progress->SetDefaults();
    progress->levelIndex = 0;
    gameState.chosenLevel = -1;
    // Time starts again from nought: the level seeds its random numbers from the clock, and the
    // fixed steps' microseconds fall by the frame's count, so every set-up then plays alike.
    sys::SetFixedStep(false);
    sys::SetFixedStep(true);
    ResetGameFrameLoop();
    ResetRandom();
    if (!InitGameObjects() || !InitGameLevel()) return false;
    StartPlay();
    gameState.autoPlay = 1;
    for (int i = 0; i < balls; ++i) {
        Ball* ball = new Ball;
        ball->LoadImages("balls\\ball0000.bmp");
        ball->x = static_cast<float>(playfieldLeft + 20 + (i * 37) % (playfieldRight - playfieldLeft - 40));
        ball->y = 60.0f + static_cast<float>((i * 53) % 120);
        ball->vx = (i % 2 ? 1.0f : -1.0f) * 150.0f;
        ball->vy = 200.0f;
        objectList.Insert(ball);
    }
    return true;
}

// What the play has come to: every object's type and position, and the bricks left. Two stretches
// of play that end alike played the same frames.
uint64_t PlayedState() {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    mix(static_cast<uint64_t>(CountBricksToClear()));
    for (const GameObject* object = objectList.First(); object != nullptr; object = object->next) {
        uint32_t x = 0, y = 0;
        std::memcpy(&x, &object->x, sizeof x);
        std::memcpy(&y, &object->y, sizeof y);
        mix(object->type);
        mix((static_cast<uint64_t>(x) << 32) | y);
    }
    return hash;
}

// The untimed frames between a set-up and a round's timed ones: the balls start low and reach the
// bricks from about the 30th frame, so the timed frames hold both the flight and the first hits.
constexpr int kLeadInFrames = 20;

// Plays a level just set up to where a round's timed frames begin, with the frames presented
// counted from `presentedAtStart`, so that the same frames present the field alone every time.
void PlayLeadIn(uint32_t presentedAtStart, bool present = true) {
    presentedFrames = presentedAtStart;
    for (int frame = 0; frame < kLeadInFrames; ++frame) {
        BeginFrame();
        RunGameFrame();
        EndFrame(present);
    }
}

void BM_GameFrame(benchmark::State& state) {
    if (display == nullptr || !setupError.empty()) {
        state.SkipWithError(setupError.empty() ? "the frame-buffer display did not open" : setupError.c_str());
        return;
    }
    const int balls = static_cast<int>(state.range(0));
    const bool layers = state.range(1) != 0;
    const KeptLayers keptLayers;
    if (!layers) SetLayers(false, false);
    if (!StartLevel(balls)) {
        state.SkipWithError("the level could not be set up");
        return;
    }
    const int bricksAtStart = CountBricksToClear();
    std::vector<uint16_t> copyTarget(static_cast<size_t>(kWidth) * kHeight);
    std::vector<double> frameTimes, updateTimes, presentTimes, wholeTimes, copyTimes;
    int timedFrames = 0, fieldOnlyTimed = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // Both halves of a round play the same frames from the same set-up: the balls thin the
            // level out within a round, so a half played after the other would have the cheaper frames.
            const uint32_t roundStart = presentedFrames;
            if (!StartLevel(balls)) {
                state.SkipWithError("the level could not be set up");
                return;
            }
            PlayLeadIn(roundStart);
            double update = 0, present = 0, whole = 0;
            for (int frame = 0; frame < kFramesPerRound; ++frame) {
                BeginFrame();
                ++timedFrames;
                if (playfieldOnlyFrame != 0) ++fieldOnlyTimed;
                const double start = bench_support::ThreadSeconds();
                RunGameFrame();
                const double drawn = bench_support::ThreadSeconds();
                EndFrame();
                const double shown = bench_support::ThreadSeconds();
                update += drawn - start;
                present += shown - drawn;
            }
            const uint64_t played = PlayedState();
            if (!StartLevel(balls)) {
                state.SkipWithError("the level could not be set up");
                return;
            }
            PlayLeadIn(roundStart);
            sys::sdl::SetPictureDrawing(true);
            for (int frame = 0; frame < kFramesPerRound; ++frame) {
                BeginFrame();
                const double start = bench_support::ThreadSeconds();
                RunGameFrame();
                EndFrame();
                whole += bench_support::ThreadSeconds() - start;
            }
            sys::sdl::SetPictureDrawing(false);
            if (PlayedState() != played) {
                state.SkipWithError("the two halves of a round did not play the same frames");
                return;
            }
            updateTimes.push_back(update / kFramesPerRound);
            presentTimes.push_back(present / kFramesPerRound);
            frameTimes.push_back((update + present) / kFramesPerRound);
            wholeTimes.push_back(whole / kFramesPerRound);
            copyTimes.push_back(bench_support::ThreadSecondsPerRun(
                [&] {
                    std::memcpy(copyTarget.data(), backBuffer.pixels, copyTarget.size() * sizeof(uint16_t));
                    benchmark::DoNotOptimize(copyTarget.data());
                    benchmark::ClobberMemory();
                },
                kFramesPerRound));
        }
    }
    const double frame = bench_support::Median(frameTimes);
    const double update = bench_support::Median(updateTimes);
    const double present = bench_support::Median(presentTimes);
    const double whole = bench_support::Median(wholeTimes);
    const double copy = bench_support::Median(copyTimes);
    state.counters["balls"] = ballCount;
    state.counters["field_only_share"] = static_cast<double>(fieldOnlyTimed) / std::max(1, timedFrames);
    state.counters["bricks"] = bricksAtStart;
    state.counters["frame_ms"] = frame * 1e3;
    state.counters["update_draw_ms"] = update * 1e3;
    state.counters["present_ms"] = present * 1e3;
    state.counters["whole_frame_ms"] = whole * 1e3;
    state.counters["memcpy_ms"] = copy * 1e3;
    state.counters["update_draw_x_memcpy"] = update / copy;
    state.counters["present_x_memcpy"] = present / copy;
    state.counters["whole_frame_x_memcpy"] = whole / copy;
    state.counters["whole_frame_target_x_memcpy"] = 20;
    state.counters["x_memcpy"] = frame / copy;
}

// layers 1: as a new player has them; 0: the background pictures, the space gas and the star field
// off, which leaves the balls, bricks, items and effects.
BENCHMARK(BM_GameFrame)
    ->ArgNames({"balls", "layers"})
    ->Args({32, 1})
    ->Args({256, 1})
    ->Args({32, 0})
    ->Args({256, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The update and draw of 256 balls over 32, in rounds taken in turns: each round sets its level up
// again off the clock, so that both counts start every round from the same picture.
void BM_GameFrameBalls(benchmark::State& state) {
    if (display == nullptr || !setupError.empty()) {
        state.SkipWithError(setupError.empty() ? "the frame-buffer display did not open" : setupError.c_str());
        return;
    }
    const bool layers = state.range(0) != 0;
    const KeptLayers keptLayers;
    if (!layers) SetLayers(false, false);
    std::vector<double> fewTimes, manyTimes;
    auto round = [&](int balls, std::vector<double>& times) {
        if (!StartLevel(balls)) return false;
        // The first frames after a set-up fill the caches and the text lines; they are not timed.
        for (int frame = 0; frame < 3; ++frame) {
            BeginFrame();
            RunGameFrame();
            EndFrame();
        }
        double update = 0;
        for (int frame = 0; frame < kFramesPerRound; ++frame) {
            BeginFrame();
            const double start = bench_support::ThreadSeconds();
            RunGameFrame();
            update += bench_support::ThreadSeconds() - start;
            EndFrame();
        }
        times.push_back(update / kFramesPerRound);
        return true;
    };
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            if (!round(32, fewTimes) || !round(256, manyTimes)) {
                state.SkipWithError("the level could not be set up");
                break;
            }
        }
    }
    const double few = bench_support::Median(fewTimes);
    const double many = bench_support::Median(manyTimes);
    state.counters["update_draw_32_ms"] = few * 1e3;
    state.counters["update_draw_256_ms"] = many * 1e3;
    state.counters["x_32_balls"] = few > 0 ? many / few : 0;
}

BENCHMARK(BM_GameFrameBalls)->ArgNames({"layers"})->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// Fills a pool to its capacity with slow, long-lived pixels spread over its clip rectangle, so that
// every one of them is updated and drawn in the frames that follow.
template <class Pool>
void FillToCapacity(Pool& pool, int32_t capacity, std::mt19937& random) {
    std::uniform_real_distribution<float> across(static_cast<float>(pool.clipLeft + 2),
                                                 static_cast<float>(pool.clipRight - 3));
    std::uniform_real_distribution<float> down(static_cast<float>(pool.clipTop + 2),
                                               static_cast<float>(pool.clipBottom - 3));
    std::uniform_real_distribution<float> drift(-4.0f, 4.0f);
    while (pool.particles.Count() < capacity) {
        pool.Emit(across(random), down(random), drift(random), drift(random), static_cast<uint16_t>(random() | 1),
                  100.0f, 0);
    }
}

// The effects' cost at its worst: the same 32-ball frame with every particle pool (bursts, pixels,
// liquid, morphs) topped up to its capacity before each frame, in turns with the frame with the
// effect options off and the pools empty. "x_effects_off" is the median full frame over the median
// frame without effects; each is also given in milliseconds.
void BM_GameFrameWithFullPools(benchmark::State& state) {
    if (display == nullptr || !setupError.empty()) {
        state.SkipWithError(setupError.empty() ? "the frame-buffer display did not open" : setupError.c_str());
        return;
    }
    if (!StartLevel(32)) {
        state.SkipWithError("the level could not be set up");
        return;
    }
    const uint32_t particles = gameState.particlesEnabled, messages = gameState.messagesEnabled;
    const uint8_t shatter = gameState.shatterEnabled;
    std::mt19937 random(7);
    std::vector<double> fullTimes, offTimes;
    int32_t filled = 0;
    // One round of frames with the effects as given, timed without the topping up. Each round
    // plays the same stretch from a set-up of its own: the balls thin the level out as they play,
    // so rounds that took turns on one level would time the two settings on different frames.
    auto apply = [](bool effects) {
        gameState.particlesEnabled = effects ? 1 : 0;
        gameState.shatterEnabled = effects ? 1 : 0;
        gameState.messagesEnabled = effects ? 1 : 0;
    };
    auto round = [&](bool effects) {
        const uint32_t roundStart = presentedFrames;
        apply(effects);  // the lead-in plays under the round's own settings too
        if (!StartLevel(32)) return -1.0;
        apply(effects);
        PlayLeadIn(roundStart);
        double seconds = 0;
        for (int frame = 0; frame < kFramesPerRound; ++frame) {
            if (effects) {
                FillToCapacity(bonusParticles, bonusParticleLimit, random);
                FillToCapacity(effectParticles, effectParticleLimit, random);
                FillToCapacity(liquidParticles, liquidParticleLimit, random);
                FillToCapacity(morphParticles, morphParticleLimit, random);
                filled = bonusParticles.particles.Count() + effectParticles.particles.Count() +
                         liquidParticles.particles.Count() + morphParticles.particles.Count();
            } else {
                bonusParticles.particles.SetCount(0);
                effectParticles.particles.SetCount(0);
                liquidParticles.particles.SetCount(0);
                morphParticles.particles.SetCount(0);
            }
            BeginFrame();
            const double start = bench_support::ThreadSeconds();
            RunGameFrame();
            EndFrame();
            seconds += bench_support::ThreadSeconds() - start;
        }
        return seconds / kFramesPerRound;
    };
    for (auto _ : state) {
        for (int i = 0; i < kRounds; ++i) {
            fullTimes.push_back(round(true));
            offTimes.push_back(round(false));
            if (fullTimes.back() < 0 || offTimes.back() < 0) break;
        }
    }
    gameState.particlesEnabled = particles;
    gameState.shatterEnabled = shatter;
    gameState.messagesEnabled = messages;
    if (fullTimes.back() < 0 || offTimes.back() < 0) {
        state.SkipWithError("the level could not be set up");
        return;
    }
    const double full = bench_support::Median(fullTimes);
    const double off = bench_support::Median(offTimes);
    state.counters["particles"] = filled;
    state.counters["full_pools_ms"] = full * 1e3;
    state.counters["effects_off_ms"] = off * 1e3;
    state.counters["x_effects_off"] = full / off;
}

BENCHMARK(BM_GameFrameWithFullPools)->Iterations(1)->Unit(benchmark::kMillisecond);

void SetLayers(bool gasAndStars, bool pictures) {
    gameState.spaceGas = gasAndStars ? 1 : 0;
    gameState.starField = gasAndStars ? 1 : 0;
    gameState.backgroundsEnabled = pictures ? 1 : 0;
}

void BM_GameFrameLayers(benchmark::State& state) {
    if (display == nullptr || !setupError.empty()) {
        state.SkipWithError(setupError.empty() ? "the frame-buffer display did not open" : setupError.c_str());
        return;
    }
    const bool pictures = state.range(0) == 2;
    const bool small = state.range(1) != 0;
    const KeptLayers keptLayers;
    if (small) {
        imageCache.ReleaseAll();  // the pictures are fitted anew to the small screen
        UseScreen(240, 320);
    }
    // The reference is the memcpy of a 640 by 480 frame on either screen: from the back buffer, or
    // from a frame of its own where the back buffer is the small one.
    std::vector<uint16_t> copyTarget(static_cast<size_t>(kWidth) * kHeight);
    std::vector<uint16_t> copySource(small ? copyTarget.size() : 0, 0x1234);
    const uint16_t* copyFrom = small ? copySource.data() : backBuffer.pixels;
    std::vector<double> onTimes, offTimes, onDrawTimes, offDrawTimes, copyTimes;
    const char* fault = nullptr;
    // One round of frames from a set-up of the level, presented as counted from `presentedAtStart`;
    // the whole frame's mean time goes to `frames`, update and draw alone to `draws`. False, with
    // the fault, when the round could not be played as it should.
    auto round = [&](bool layers, uint32_t presentedAtStart, std::vector<double>& frames, std::vector<double>& draws) {
        // Set up with the layers on, so that the pictures exist; a round without them switches them off.
        SetLayers(true, pictures);
        if (!StartLevel(32)) {
            fault = "the level could not be set up";
            return false;
        }
        SetLayers(layers, layers && pictures);
        PlayLeadIn(presentedAtStart, !small);
        const uint64_t before = PlayedState();
        double seconds = 0, drawSeconds = 0;
        for (int frame = 0; frame < kFramesPerRound; ++frame) {
            BeginFrame();
            const double start = bench_support::ThreadSeconds();
            RunGameFrame();
            const double drawn = bench_support::ThreadSeconds();
            EndFrame(!small);
            seconds += bench_support::ThreadSeconds() - start;
            drawSeconds += drawn - start;
        }
        frames.push_back(seconds / kFramesPerRound);
        draws.push_back(drawSeconds / kFramesPerRound);
        if (PlayedState() == before) {
            // A still scene costs less than one in play: its figures would flatter the layers.
            fault = "the scene stood still through a round";
            return false;
        }
        return true;
    };
    for (auto _ : state) {
        for (int i = 0; i < kRounds && fault == nullptr; ++i) {
            // The rounds with and without the layers play the same stretch from the same set-up: the
            // balls thin the level out as they go, so a round played later would have cheaper
            // frames. (The gas and the stars draw on the game's random numbers, so the two rounds
            // play the same stretch but not the very same frames.)
            const uint32_t turnStart = presentedFrames;
            if (!round(true, turnStart, onTimes, onDrawTimes) || !round(false, turnStart, offTimes, offDrawTimes))
                break;
            copyTimes.push_back(bench_support::ThreadSecondsPerRun(
                [&] {
                    std::memcpy(copyTarget.data(), copyFrom, copyTarget.size() * sizeof(uint16_t));
                    benchmark::DoNotOptimize(copyTarget.data());
                    benchmark::ClobberMemory();
                },
                kFramesPerRound));
        }
    }
    ClearGameObjects();
    gameMode = GameMode::None;
    if (small) {
        imageCache.ReleaseAll();
        UseScreen(kWidth, kHeight);
    }
    if (fault != nullptr) {
        state.SkipWithError(fault);
        return;
    }
    const double on = bench_support::Median(onTimes);
    const double off = bench_support::Median(offTimes);
    const double copy = bench_support::Median(copyTimes);
    state.counters["layers_ms"] = on * 1e3;
    state.counters["layers_off_ms"] = off * 1e3;
    state.counters["x_layers_off"] = on / off;
    state.counters["memcpy_ms"] = copy * 1e3;
    state.counters["layers_x_memcpy"] = on / copy;
    state.counters["layers_off_x_memcpy"] = off / copy;
    const double onDraw = bench_support::Median(onDrawTimes);
    const double offDraw = bench_support::Median(offDrawTimes);
    state.counters["update_draw_x_layers_off"] = onDraw / offDraw;
    state.counters["layers_update_draw_x_memcpy"] = onDraw / copy;
    state.counters["layers_off_update_draw_x_memcpy"] = offDraw / copy;
}

// Layers 1: the space gas and the star field; 2: the drifting pictures too. small: 240 by 320.
BENCHMARK(BM_GameFrameLayers)
    ->ArgNames({"layers", "small"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The game in-process on the built package: a program folder of its own with the package linked
// in, the default settings, the fonts and a fresh saved game of the "Demo" package.
std::string SetUpGame(const fs::path& package, const fs::path& folder) {
    std::error_code failed;
    fs::remove_all(folder, failed);
    fs::create_directories(folder, failed);
    fs::create_symlink(package, folder / "demo.zip", failed);
    if (failed) return "the data package could not be placed in " + folder.string();
    sys::SetProgramFolderForTesting(folder.string() + "/");
    FileSystem::EnableZipPackages(true);
    imageCache.SetLoader(&imageLoader);
    InitMathTables();
    SetDefaultSettings();
    // As the game's display set-up does at every start: a new player has the gas and the stars but
    // not the drifting pictures (BM_GameFrameLayers measures those on their own).
    gameState.backgroundsEnabled = 0;
    InstallAppFrontEnd();
    app.soundOn = 0;  // nothing is heard; the mixer has a benchmark of its own
    app.musicOn = 0;
    appFrameRate = 60.0f;
    if (!UseScreen(kWidth, kHeight) || !shadowImage.Create(kWidth, kHeight)) return "no back buffer";
    if (!app.LoadFonts()) return std::string("the fonts did not load: ") + app.fatalError.c_str();
    app.SetDefaultControls();
    SavedGame fresh;
    currentSavedGame.Swap(fresh);
    gameState.savedGameName = "Bench";
    if (!AddPackage("Demo")) return "the Demo package could not be read";
    currentSavedGame.currentPackage = currentSavedGame.entries.Count() - 1;
    if (!RefreshCurrentPackageInfo()) return "the Demo package has no levels";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sys::SetFixedStep(true);
    std::error_code failed;
    const fs::path self = fs::canonical("/proc/self/exe", failed);
    const fs::path package = self.parent_path().parent_path() / "demo.zip";
    const fs::path folder =
        fs::temp_directory_path() / ("glimmer_frame_bench_" + std::to_string(std::random_device()()));
    if (failed || !fs::exists(package)) {
        std::fprintf(stderr, "no data package at %s: build the game first\n", package.c_str());
        return 1;
    }
    setupError = SetUpGame(package, folder);
    // The present is measured up to the texture upload, and whole where BM_GameFrame says so.
    sys::sdl::SetPictureDrawing(false);
    const int status =
        bench_support::RunBenchmarksWithDisplay(argc, argv, "Game Frame Bench WndCls", "Game Frame Bench", &display);
    ClearGameObjects();
    gameMode = GameMode::None;
    fs::remove_all(folder, failed);
    return status;
}
