#pragma once

#include <cstdint>

#include "engine/graphics/image.h"
#include "engine/graphics/particle_system.h"

// The grey 565 colour of a brightness from 0 to 255.
uint16_t Grey565(int32_t brightness);

// The rearmost moving layer of the play field: grey stars fall straight down, the brighter ones
// faster, and every star that leaves is replaced at once, so the field keeps its number of stars.
// Set-up gives it the play field as clip rectangle; positions are screen pixels with y downwards.
class StarField : public FixedParticleSystem {
public:
    // One star at (x, y): four in five are dim (50..127), the rest bright (128..254).
    void AddStar(float x, float y);
    // Adds stars until wanted exist: spread over the whole field when it was empty, else on the
    // top row.
    void Fill(int32_t wanted);
    // A star that fell out at the bottom re-enters as far below the top as it had passed the
    // bottom; one that left otherwise re-enters on the top row.
    void OnRemove(FixedParticle& star) override;
    // Empties the field without replacing its stars: a replacement would be freed at once, and its
    // random draws would make a level's play depend on the stars the last level left.
    void Clear() override;
    // Every star: one opaque pixel when reduced; else added (saturating) as a single pixel, or a
    // pixel and the one above for a bright star, or on wide screens a 2 x 2 block (dim) or a plus
    // (bright). Pixels outside the target are dropped: a zoomed play field may reach the screen's
    // edge, where a star's neighbours would lie past it.
    void Draw(Image& target, bool reduced, bool wide) const;

    // Pixels per second before the layer speed is applied.
    float minSpeed = 2.0f;
    float maxSpeed = 25.0f;

private:
    bool clearing_ = false;
};
