/*
 * Gives a level its drifting background, built from one cached image, with a separate size, place
 * and velocity for each object. CreateBackgroundObjects picks the image and blend style, then
 * inserts the objects into objectList. From then on Update moves and bounces an object and Draw
 * blends its picture onto backBuffer, both under the same condition.
 */
#include "game/effects/background_pictures.h"

#include <cstdio>
#include <new>

#include "engine/core/random.h"
#include "engine/graphics/wide_blend_blit.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/world/playfield.h"

int32_t backgroundPictureIndex = 0;

namespace {

constexpr int32_t kPictures = 10;

// Update and Draw share this test, so when the frame rate drops below 30 the pictures vanish, and
// later reappear where they stopped.
bool PicturesMove() { return gameState.backgroundsEnabled != 0 && AppFrameRate() >= 30.0f; }

// 10 to 40 pixels per second.
float RandomDriftSpeed() { return RandomUnit() * 30.0f + 10.0f; }

}  // namespace

BackgroundObject::BackgroundObject() {
    type = static_cast<uint32_t>(ObjectType::Background);
    layer = 1;
}

void BackgroundObject::LoadPicture(const char* name, float scale) {
    Image* cached = nullptr;
    if (!GetImage(name, &cached) || cached == nullptr || cached->IsEmpty()) return;
    // Resizing and darkening work on the object's own copy, so the cached image stays unchanged
    // for the next object.
    if (!picture.CopyFrom(*cached)) return;
    picture.Resize(static_cast<int32_t>(static_cast<float>(picture.width) * scale),
                   static_cast<int32_t>(static_cast<float>(picture.height) * scale), 0);
    // Black at half weight halves every channel.
    picture.FillRect(0, 0, picture.width, picture.height, 0, 128);
}

void BackgroundObject::Update(float dt) {
    if (!PicturesMove()) return;
    GameObject::Update(dt);
    const float w = picture.width;
    const float h = picture.height;
    if (x < static_cast<float>(playfieldLeft)) {
        // prevX is set along with x so that it holds no position beyond the edge. With the edge at
        // 100, x = 97 and vx = -20 become 100 and 20.
        x = prevX = static_cast<float>(playfieldLeft);
        vx = -vx;
    }
    if (x + w >= static_cast<float>(playfieldRight)) {
        x = prevX = static_cast<float>(playfieldRight) - w;
        vx = -vx;
    }
    if (y < static_cast<float>(playfieldTop)) {
        y = prevY = static_cast<float>(playfieldTop);
        vy = -vy;
    }
    if (y + h >= static_cast<float>(playfieldBottom)) {
        y = prevY = static_cast<float>(playfieldBottom) - h;
        vy = -vy;
    }
}

void BackgroundObject::Draw(int32_t /*alpha*/) {
    if (!PicturesMove() || picture.IsEmpty()) return;
    BlitBlendWide(backBuffer, picture, static_cast<int32_t>(x), static_cast<int32_t>(y),
                  static_cast<BlendMode>(gameState.backgroundStyle));
}

void CreateBackgroundObjects(int32_t level) {
    if (!gameState.backgroundsEnabled) return;
    // While cheatUsed is set, the index left by the previous call and the current style stay in
    // force.
    if (!gameState.cheatUsed) {
        backgroundPictureIndex = level % kPictures;
        // Styles 0, 1, 3, 4 (Add, Subtract, Or, Xor) in turn every ten levels.
        int32_t style = (level / 10) % 4;
        // Steps over style 2: level 23 gives (23 / 10) % 4 = 2, which becomes 3, and level 35
        // gives 3, which becomes 4.
        if (style > 1) style += 1;
        gameState.backgroundStyle = style;
    }
    char name[40];
    std::snprintf(name, sizeof name, "background\\%02d.bmp", backgroundPictureIndex);
    for (int32_t i = 0; i < kPictures; ++i) {
        BackgroundObject* object = new (std::nothrow) BackgroundObject;
        if (object == nullptr) break;
        object->LoadPicture(name, (RandomUnit() + 1.0f) * 0.25f);
        // The start may lie outside the play field; the edge tests in Update then pull the picture
        // in. The size check avoids a modulo by zero.
        const int32_t y = screenHeight > 0 ? Random() % screenHeight : 0;
        const int32_t x = screenWidth > 0 ? Random() % screenWidth : 0;
        object->x = object->prevX = static_cast<float>(x);
        object->y = object->prevY = static_cast<float>(y);
        const float sx = RandomDriftSpeed();
        const float sy = RandomDriftSpeed();
        object->vx = Random() % 2 == 0 ? -sx : sx;
        object->vy = Random() % 2 == 0 ? -sy : sy;
        objectList.Insert(object);
    }
    backgroundPictureIndex += 1;
}
