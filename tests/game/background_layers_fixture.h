/*
 * Gives each background test the same starting screen, pictures and global settings, and clears
 * the layers' own state afterwards. A test puts a file name into the loader's map, the image cache
 * asks the loader for that name, and the code under test receives a plain image of one colour.
 * Set-up runs the world fixture's part first and then overwrites the shared globals; tear-down
 * goes the other way round, so the layers are emptied before the world fixture finishes.
 */
#pragma once

// The world fixture's screen with the play field's bottom at 448, an image cache whose pictures a
// test names with their size and colour (other names fail to load), a recording front end at 60
// frames per second and the background layers' state reset.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/random.h"
#include "engine/graphics/image.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/background_layers.h"
#include "game/effects/background_pictures.h"
#include "game/effects/particle_pools.h"
#include "game/effects/space_gas.h"
#include "game/play/game_setup.h"
#include "game/world/game_object.h"
#include "game/world/playfield.h"
#include "tests/game/recording_front_end.h"
#include "tests/game/whole_screen.h"
#include "tests/game/world_fixture.h"

namespace layers_test {

// The lookup compares the whole name as text, so a test must spell it as the game asks for it,
// folder and backslash included.
class PictureLoader final : public ResourceLoader<Image> {
public:
    struct Picture {
        int32_t width, height;
        uint16_t colour;
    };
    Result Load(const String& name, Image** out, const char* /*packagePath*/) override {
        const auto found = pictures.find(name.c_str());
        if (found == pictures.end()) return kFail;
        // Ownership goes out with this pointer and ends in Free, which deletes it. On an unknown
        // name nothing is allocated and the out pointer is left alone.
        Image* image = new Image;
        image->Create(found->second.width, found->second.height);
        image->Fill(found->second.colour);
        *out = image;
        return kOk;
    }
    Result Free(const String& /*name*/, Image* image) override {
        delete image;
        return kOk;
    }
    std::map<std::string, Picture> pictures;
};

class LayersTest : public world_test::WorldFixture, public gameplay_test::WithRecordingFrontEnd {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        imageCache.SetLoader(&pictureLoader);
        playfieldBottom = 448;
        backBuffer.Fill(0);
        frontEnd.frameRate = 60.0f;
        borderImage = nullptr;
        // With speed and target equal, the easing has nothing to do until a test changes the rank.
        layerSpeed = layerSpeedTarget = 1.0f;
        backgroundPictureIndex = 0;
        gameState.backgroundsEnabled = 1;
        gameState.cheatUsed = 0;
        gameState.xpRank = 0;
        gameState.spaceGas = 0;
        gameState.starField = 0;
        gameState.debugOverlay = 0;
        ResetParticlePools(false);
        spaceGas.pictures.SetCount(0);
        spaceGas.tallestHeight = spaceGas.largestArea = spaceGas.smallestArea = 0;
    }
    void TearDown() override {
        spaceGas.Clear();
        spaceGas.pictures.SetCount(0);
        starField.Clear();
        currentSavedGame.DeleteEntries();
        currentSavedGame.currentPackage = -1;
        gameState.cheatUsed = 0;
        gameState.xpRank = 0;
        gameState.backgroundStyle = 0;
        gameState.backgroundsEnabled = 0;
        gameState.spaceGas = 0;
        gameState.starField = 0;
        borderImage = nullptr;
        WorldFixture::TearDown();
    }

    // The image cache holds this member's address from SetUp on, so it has to live as long as the
    // fixture.
    PictureLoader pictureLoader;
};

}  // namespace layers_test
