#include "game/effects/background_layers.h"

#include "engine/graphics/image.h"
#include "game/effects/particle_pools.h"
#include "game/effects/space_gas.h"
#include "game/play/front_end.h"
#include "game/play/game_setup.h"
#include "game/play/game_state.h"
#include "game/play/virtual_screen.h"
#include "game/world/playfield.h"

float layerSpeed = 1.0f;
float layerSpeedTarget = 1.0f;

namespace {

constexpr float kCloudMinSpeed = 2.0f;  // pixels per second
constexpr float kCloudMaxSpeed = 25.0f;

// On a frame that presents only the play field that rectangle is cleared, otherwise the frame
// picture (its field black) covers the whole screen, or, without that picture, black does (else
// last frame's objects would stay on the screen).
void ClearField() {
    if (PresentsPlayfieldOnly()) {
        backBuffer.FillRect(playfieldLeft, playfieldTop, playfieldRight, playfieldBottom, 0, 255);
    } else if (borderImage != nullptr) {
        backBuffer.Blit(*borderImage, VirtualToScreenX(0), VirtualToScreenY(0));
    } else {
        backBuffer.Fill(0);
    }
}

}  // namespace

void DrawBackgroundLayers(float dt, float baseSpeed) {
    const float d = dt * baseSpeed;
    ClearField();

    const float step = 2.0f * d;
    if (layerSpeed < layerSpeedTarget) {
        layerSpeed = layerSpeed + step < layerSpeedTarget ? layerSpeed + step : layerSpeedTarget;
    } else if (layerSpeed > layerSpeedTarget) {
        layerSpeed = layerSpeed - step > layerSpeedTarget ? layerSpeed - step : layerSpeedTarget;
    }
    layerSpeedTarget = gameState.xpRank != 0 ? 5.0f : 1.0f;

    if (gameState.spaceGas) {
        spaceGas.Fill(backgroundDetail, kCloudMinSpeed, kCloudMaxSpeed);
        spaceGas.Update(layerSpeed * d, 0.0f, 0.0f);
        spaceGas.Draw(backBuffer, gameState.debugOverlay != 0);
    }
    if (gameState.starField) {
        starField.Fill(starLimit);
        starField.Update(layerSpeed * d, 0.0f, 0.0f);
        const bool reduced = AppFrameRate() < 30.0f && UseReducedEffects() && screenWidth < 480;
        starField.Draw(backBuffer, reduced, screenWidth >= 480);
    }
}
