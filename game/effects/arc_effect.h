#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vec2.h"
#include "engine/graphics/image.h"
#include "game/effects/lightning_bolt.h"

// Electric arcs that crawl over the solid pixels of a mask image: each arc's two ends drift along
// the mask's sides, and the arc spans the first solid run of the mask on the line between them.
// An arc end near the stylus jumps to it. The title screen shows two of these over its artwork.

// A position in mask pixels; (0, 0) means "not found" (row 0 and column 0 are never tested).
struct ArcHit {
    int32_t x = 0;
    int32_t y = 0;
    bool Found() const { return x != 0 || y != 0; }
};

struct ArcElement {
    Vec2 a{0.0f, 0.0f};  // the ends, in mask pixels
    Vec2 b{0.0f, 0.0f};
    Vec2 velocityA{0.0f, 0.0f};  // mask pixels per second
    Vec2 velocityB{0.0f, 0.0f};
    ArcHit hitA;  // where the arc starts on the mask
    ArcHit hitB;  // where it ends
    LightningBolt bolt;
};

class ArcEffect {
public:
    // One frame: the arcs are made when too few exist (every one seeded anew), their ends drift,
    // arcs that lost the mask are seeded again, and the end of each arc that lies within radius
    // of the stylus (end A first, at most one) jumps to it, adding 1 to *hits. Nothing without a
    // mask; when the arcs cannot be allocated the frame is given up.
    void Update(float dt, int32_t tapX, int32_t tapY, int32_t radius, int32_t* hits);
    // Every arc whose start and end were both found.
    void Draw(Image* target);

    // New ends on two different sides of the mask, then the trace and the bolt's settings.
    void SeedArc(ArcElement& arc);
    // A random point of the side (0 bottom, 1 top, 2 right, 3 left) and a random speed along it.
    void PlaceOnSide(int32_t side, Vec2* position, Vec2* velocity);
    // The first solid run of the mask along the Bresenham line from A towards B (B itself
    // excluded): hitA its first solid pixel, hitB the first empty pixel after it.
    void TraceArc(ArcElement& arc);
    // The effect off: no mask and no arcs.
    void Clear();

    Image* mask = nullptr;    // 16 bit; a non-zero pixel is solid; null = off; image cache's
    Image* sprite = nullptr;  // given to every arc's bolt; image cache's
    int32_t minSpeed = 100;   // mask pixels per second
    int32_t maxSpeed = 200;
    int32_t originX = 0;  // screen position of the mask's top-left pixel
    int32_t originY = 0;
    int32_t depth = 5;      // given to every arc's bolt
    float spacing = 4.0f;   // given to every arc's bolt
    int32_t arcCount = 10;  // arcs wanted
    Array<ArcElement> arcs;
};

// The two effects over the title screen's artwork.
extern ArcEffect titleArcsA;
extern ArcEffect titleArcsB;

// Entering the title menu: both effects get their masks, sprites and settings, and every arc is
// seeded anew on the next update.
void ConfigureTitleArcs();
// Leaving it: both effects lose their masks and arcs.
void ClearTitleArcs();
