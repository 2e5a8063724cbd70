#pragma once

#include <cstdint>

#include "engine/graphics/image.h"
#include "game/world/game_object.h"

// One of the dim pictures that drift and bounce inside the play field behind the bricks, drawn in
// the blend mode of GameState::backgroundStyle. Unlike other objects its position is the picture's
// top-left corner, in screen pixels from the top. Draw layer 1, type Background.
class BackgroundObject : public GameObject {
public:
    BackgroundObject();

    // A scaled copy of the cached picture, darkened to half; a picture that is not found leaves it
    // empty (it then draws nothing).
    void LoadPicture(const char* name, float scale);
    // Both only while the background pictures are on and the game runs at 30 frames per second or
    // more: moves, and bounces off the play field's edges.
    void Update(float dt) override;
    void Draw(int32_t alpha) override;

    Image picture;  // owned
};

// The number of the next background picture; 0 at start, kept from level to level.
extern int32_t backgroundPictureIndex;

// Ten pictures of the level's number, when the background pictures are on. The index of the level
// being set up picks the picture (index mod 10) and the blend style (every ten levels the next of
// Add, Subtract, Or, Xor), except for a level loaded from a file, which keeps both.
void CreateBackgroundObjects(int32_t levelIndex);
