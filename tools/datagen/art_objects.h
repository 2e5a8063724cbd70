#pragma once

#include <functional>

#include "tools/datagen/art_canvas.h"
#include "tools/datagen/art_shapes.h"

// The recurring things of the game's look, shared by the front-end pictures: bevelled solids lit
// from the top left, the glowing ball, bricks and metals.
namespace datagen::art {

using Distance = std::function<float(Vec2)>;

struct Bevel {
    float width = 3.0f;    // pixels of slope inside the edge
    float light = 0.55f;   // how much the lit slopes brighten
    float shadow = 0.55f;  // how much the slopes facing away darken
    float rim = 0.6f;      // darkening of the outermost pixel (a crisp outline)
    float gloss = 0.25f;   // a soft highlight over the upper part of the face
};

// Paints the shape given by its distance with a face colour that may vary over the shape, and a
// bevel whose slopes follow the distance's gradient. Only the rectangle [left, right) x [top,
// bottom) is visited.
void PaintBevelled(Canvas& canvas, const Distance& sd, const std::function<Rgb(Vec2)>& face, const Bevel& bevel,
                   int left, int top, int right, int bottom);

// A brick of the play field: a rounded, bevelled slab, turned by `angle` radians (clockwise).
float SdBrick(Vec2 p, Vec2 centre, Vec2 half, float angle);
void PaintBrick(Canvas& canvas, Vec2 centre, Vec2 half, Rgb colour, float bevelWidth, float angle = 0.0f);

// The glimmer ball: a lit sphere with a specular spot, a cool rim and a glow around it.
void PaintBall(Canvas& canvas, Vec2 centre, float radius, Rgb colour, float glow);

// A polished metal as a colour ramp for a height-dependent face (0 top .. 1 bottom): bright sky
// reflection above, a dark horizon line, a warm floor reflection below.
Rgb MetalRamp(Rgb light, Rgb mid, Rgb dark, float t);

// Metals of the medals.
struct Metal {
    Rgb light, mid, dark;
};
Metal Gold();
Metal Silver();
Metal Bronze();

}  // namespace datagen::art
