#include "game/effects/background_layers.h"

#include <cstring>

#include "engine/graphics/image.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/space_gas.h"
#include "game/play/game_setup.h"
#include "game/world/playfield.h"

float layerSpeed = 1.0f;
float layerSpeedTarget = 1.0f;

namespace {

constexpr float kCloudMinSpeed = 2.0f;  // pixels per second
constexpr float kCloudMaxSpeed = 25.0f;

// The frame picture exactly covering the screen, its black field cleared rather than copied: the
// same pixels, without reading the largest part of the picture every frame. False (nothing drawn)
// when the picture lies otherwise.
bool CopyBorderAroundField(int32_t dx, int32_t dy) {
    const Image& border = *borderImage;
    if (dx != 0 || dy != 0 || border.width != backBuffer.width || border.height != backBuffer.height ||
        backBuffer.HasClip() || border.IsEmpty() || backBuffer.IsEmpty() || border.pixels != borderBlackPixels)
        return false;
    const Rect& field = borderBlackField;
    if (field.left < 0 || field.top < 0 || field.right > border.width || field.bottom > border.height ||
        field.left >= field.right || field.top >= field.bottom)
        return false;
    const size_t width = border.width;
    auto copyRows = [&](int32_t from, int32_t to) {
        std::memcpy(backBuffer.pixels + from * width, border.pixels + from * width, (to - from) * width * 2);
    };
    copyRows(0, field.top);
    for (int32_t row = field.top; row < field.bottom; ++row) {
        uint16_t* target = backBuffer.pixels + row * width;
        const uint16_t* source = border.pixels + row * width;
        std::memcpy(target, source, static_cast<size_t>(field.left) * 2);
        std::memset(target + field.left, 0, static_cast<size_t>(field.right - field.left) * 2);
        std::memcpy(target + field.right, source + field.right, (width - field.right) * 2);
    }
    copyRows(field.bottom, border.height);
    return true;
}

// On a frame that presents only the play field that rectangle is cleared, otherwise the frame
// picture (its field black) covers the whole screen, or, without that picture, black does (else
// last frame's objects would stay on the screen).
void ClearField() {
    if (PresentsPlayfieldOnly()) {
        backBuffer.FillRect(playfieldLeft, playfieldTop, playfieldRight, playfieldBottom, 0, 255);
    } else if (borderImage != nullptr) {
        const int32_t dx = VirtualToScreenX(0);
        const int32_t dy = VirtualToScreenY(0);
        if (!CopyBorderAroundField(dx, dy)) backBuffer.Blit(*borderImage, dx, dy);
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
