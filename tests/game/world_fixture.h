#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/graphics/image.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/world/brick.h"
#include "game/world/game_object.h"
#include "game/world/object_links.h"
#include "tests/game/whole_screen.h"

namespace world_test {

// Makes a 20 by 10 image for every name, filled with a colour that changes with every load (its
// top-left pixel the colour key), and
// records the names it was asked for; names containing "missing" fail.
class FakeImageLoader final : public ResourceLoader<Image> {
public:
    Result Load(const String& name, Image** out, const char* /*packagePath*/) override {
        names.push_back(name.c_str());
        if (name.Find("missing") >= 0) return kFail;
        Image* image = new Image;
        image->Create(20, 10);
        const uint16_t colour = static_cast<uint16_t>(0x1000 + names.size());
        for (int i = 0; i < 20 * 10; ++i) image->pixels[i] = colour;
        image->pixels[0] = 0xF81F;  // the colour key of keyed images
        *out = image;
        return kOk;
    }
    Result Free(const String& /*name*/, Image* image) override {
        delete image;
        return kOk;
    }
    std::vector<std::string> names;
};

// A 640 by 480 screen with a play field of (63..577) x (82 from the top) and a brick floor of 150,
// an empty object list, fresh random numbers and play started.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        imageCache.ResetForTesting();
        imageCache.SetLoader(&loader);
        UseWholeScreen(640, 480);
        playfieldLeft = 63;
        playfieldRight = 577;
        playfieldTop = 82;
        brickFloorY = 150;
        playStarted = 1;
        timeSinceBrickHit = 5.0f;
        ResetRandom();
        ClearLevelRecord(&gameState.levelRecord);
        backBuffer.Create(640, 480);
        backBuffer.Clear();
        RemoveAllObjectLinks();
        ClearGameObjects();
    }
    void TearDown() override {
        RemoveAllObjectLinks();
        ClearGameObjects();
        imageCache.ResetForTesting();
        imageCache.SetLoader(&imageLoader);
        playStarted = 0;
    }

    // A brick standing ready (no start delay, no pop-up).
    static Brick* MakeBrick(BrickLook look, int32_t x = 300, int32_t y = 300, int32_t drop = -1) {
        Brick* brick = CreateBrick(look, x, y, drop);
        EXPECT_NE(brick, nullptr);
        return brick;
    }

    static void UpdateAll(float dt) {
        for (GameObject* o = objectList.head; o != nullptr; o = o->next) o->Update(dt);
    }

    FakeImageLoader loader;
};

}  // namespace world_test
