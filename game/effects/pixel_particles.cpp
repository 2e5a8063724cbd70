/*
 * Breaks images into coloured particles, spawns bursts of pixels or animated sparks, and paints
 * two of the pixel pools into a picture. The image and pixel effects end in EmitOrReplace, which
 * keeps a full pool at its size by overwriting a random live particle. Sparks take another path:
 * they are heap objects put into objectList and bounded by liveDebrisCount. Pool positions are
 * screen pixels with y downwards while objects have y upwards, so the code flips y wherever it
 * passes from one to the other. The drawing functions trim their pool before they paint it.
 */
#include "game/effects/pixel_particles.h"

#include <new>

#include "engine/core/fast_math.h"
#include "engine/core/random.h"
#include "engine/core/vec2.h"
#include "engine/graphics/blend565.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"

namespace {

// More than this many live sparks stop a burst (the one that crosses it is still made).
constexpr int32_t kSparkCap = 500;
constexpr int32_t kSparkLayer = 500;
// A burst that asks for exactly this rate leaves the spark's frame time as CopyFrom left it.
constexpr float kSparkTemplateRate = 25.0f;
constexpr float kSparkHoldSeconds = 0.25f;

// A draw from the program's generator in -spread .. spread - 1, with no draw when there is no spread.
int32_t RandomOffset(int32_t spread) { return spread != 0 ? Random() % (2 * spread) - spread : 0; }

// The integer part of a fixed-point coordinate, rounded toward minus infinity as the pools' clip
// test rounds it.
int32_t WholePart(Fixed64 value) { return static_cast<int32_t>(value.value >> Fixed64::kFractionBits); }

// The pool's update keeps its particles inside a clip rectangle that set-up places inside the
// picture, but a particle emitted after the update, or a play field that the zoom lets reach past
// the screen's edge, could still put a footprint outside: each particle is tested once, whole.
bool FootprintInside(const Image& target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // right and bottom are the last pixels touched, not one past them, hence the strict comparison
    // with width and height.
    return left >= 0 && top >= 0 && right < target.width && bottom < target.height;
}

// Removes from the front until at most limit - 2 particles remain: with a limit of 500, a pool of
// 500 is cut to 498. The test for a non-empty pool ends the loop when the limit is 1 or less.
void TrimPool(FixedParticleSystem& pool, int32_t limit) {
    while (pool.particles.Count() > 0 && pool.particles.Count() >= limit - 1) {
        int32_t first = 0;
        pool.RemoveAt(first);
    }
}

}  // namespace

void EmitOrReplace(FixedParticleSystem& pool, int32_t limit, float x, float y, float vx, float vy, uint16_t colour,
                   float life) {
    const int32_t count = pool.particles.Count();
    // An empty pool emits even at a limit of 0, because the replacement below takes a remainder by
    // count and needs at least one particle.
    if (count < limit || count == 0) {
        pool.Emit(x, y, vx, vy, colour, life, 0.0f);
        return;
    }
    FixedParticle& p = pool.particles[Random() % count];
    p.x = Fixed64::FromFloat(x);
    p.y = Fixed64::FromFloat(y);
    p.vx = Fixed64::FromFloat(vx);
    p.vy = Fixed64::FromFloat(vy);
    p.colour = colour;
    p.life = Fixed64::FromFloat(life);
    // The age has to restart with the new life: DrawFadingParticles takes the opacity from age
    // over life, so an old age would show the new particle already faded.
    p.age = Fixed64(0);
}

void ShatterImage(FixedParticleSystem& pool, const Image& image, int32_t x, int32_t y, int32_t /*unused*/,
                  float minSpeed, float maxSpeed, float life, int32_t jitter, float pushX, float pushY,
                  int32_t startColumn, int32_t startRow, int32_t width, int32_t height, int32_t centreX,
                  int32_t centreY, float scale, bool fromPoint) {
    if (!gameState.messagesEnabled || image.IsEmpty()) return;
    // The pixels are read straight from the buffer: a part larger than the image is cut to it.
    const int32_t w = width != 0 && width < image.width ? width : image.width;
    // width and height are end positions, not extents from the start: startColumn 10 with width 30
    // visits columns 10 to 29.
    const int32_t h = height != 0 && height < image.height ? height : image.height;
    const float halfW = static_cast<float>(w) * 0.5f;
    const float halfH = static_cast<float>(h) * 0.5f;
    const float left = static_cast<float>(x) - halfW;
    const float top = static_cast<float>(y) - halfH;
    // A centre of (0, 0) stands for the middle, so the top-left pixel itself cannot be asked for
    // as the centre.
    if (centreX == 0 && centreY == 0) {
        centreX = static_cast<int32_t>(halfW);
        centreY = static_cast<int32_t>(halfH);
    }
    // For a 64 x 64 part the halves add up to 64, the root is 8 and the scale 0.125, so a pixel 32
    // columns from the centre flies at about 4 times its drawn speed.
    if (scale == 0.0f) scale = 1.0f / FastSqrt(halfW + halfH);
    if (startColumn < 0) startColumn = 0;
    if (startRow < 0) startRow = 0;
    for (int32_t row = startRow; row < h; ++row) {
        float py = static_cast<float>(row) + top;
        // Drawn once for the row, so its pixels shift up or down together; the horizontal shake
        // below is drawn for each pixel. With jitter 3 the shift runs from -3 to 2.
        if (jitter != 0) py += static_cast<float>(Random() % (2 * jitter) - jitter);
        const float dy = static_cast<float>(row - centreY) * scale;
        const uint16_t* line = image.pixels + row * image.width;
        for (int32_t column = startColumn; column < w; ++column) {
            const uint16_t c = line[column];
            if (c == 0) continue;
            const float speed = RandomUnit() * (maxSpeed - minSpeed) + minSpeed;
            const float vx = static_cast<float>(column - centreX) * speed * scale + pushX;
            // pushY is subtracted because screen y grows downwards: a positive push lifts the
            // pixels.
            const float vy = speed * dy - pushY;
            float px = static_cast<float>(x);
            float startY = static_cast<float>(y);
            if (!fromPoint) {
                px = static_cast<float>(column) + left;
                if (jitter != 0) px += static_cast<float>(Random() % (2 * jitter) - jitter);
                startY = py;
            }
            // The limit is the bonus pool's whichever pool is passed. An image with more coloured
            // pixels than the limit starts to overwrite particles, its own earlier ones among
            // them.
            EmitOrReplace(pool, bonusParticleLimit, px, startY, vx, vy, c, life);
        }
    }
}

void ShatterImageToRect(FixedParticleSystem& pool, const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        int32_t centreX, int32_t centreY, float minSpeed, float maxSpeed, float jitter) {
    if (!gameState.shatterEnabled || image.IsEmpty()) return;
    const float left = static_cast<float>(centreX) - static_cast<float>(image.width) * 0.5f;
    const float top = static_cast<float>(centreY) - static_cast<float>(image.height) * 0.5f;
    const int32_t rangeX = x2 - x1;
    const int32_t rangeY = y2 - y1;
    for (int32_t row = 0; row < image.height; ++row) {
        float py = static_cast<float>(row) + top;
        if (jitter > 0.0f) py += RandomUnit() * 2.0f * jitter - jitter;
        for (int32_t column = 0; column < image.width; ++column) {
            const uint16_t c = image.GetPixel(column, row);
            if (c == 0) continue;
            float px = static_cast<float>(column) + left;
            if (jitter > 0.0f) px += RandomUnit() * 2.0f * jitter - jitter;
            const int32_t targetX = x1 + (rangeX > 0 ? Random() % rangeX : 0);
            const int32_t targetY = y1 + (rangeY > 0 ? Random() % rangeY : 0);
            Vec2 d(static_cast<float>(targetX) - px, static_cast<float>(targetY) - py);
            const float speed = RandomUnit() * (maxSpeed - minSpeed) + minSpeed;
            // Written as a negation so that a speed that is not a number is left out too; the
            // division by speed below relies on it.
            if (!(speed > 0.0f)) continue;
            // A pixel already at its target (no length to measure) arrives at once.
            float distance = 0.0f;
            if (FastDistance(d.x, d.y) > 0.0f) {
                // Leaves d with length 1 and gives the old length. An offset of (30, 40) becomes
                // (0.6, 0.8) with distance 50; at speed 100 the velocity is (60, 80) and the life
                // 0.5 s, just enough to arrive.
                distance = d.Normalize();
            } else {
                d = Vec2(0.0f, 0.0f);
            }
            EmitOrReplace(pool, liquidParticleLimit, px, py, d.x * speed, d.y * speed, c, distance / speed);
        }
    }
}

void ShatterObject(FixedParticleSystem& pool, AnimatedObject& object, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   float minSpeed, float maxSpeed, int32_t jitter) {
    Sprite* frame = object.GetCurrentFrame();
    const Image* image = frame != nullptr ? frame->GetLiveImage() : nullptr;
    if (image == nullptr) return;
    // The object's y is measured from the bottom of the screen: with a screen height of 480, y 100
    // becomes row 380.
    ShatterImageToRect(pool, *image, x1, y1, x2, y2, static_cast<int32_t>(object.x),
                       static_cast<int32_t>(static_cast<float>(screenHeight) - object.y), minSpeed, maxSpeed,
                       static_cast<float>(jitter));
}

void SpawnParticles(int32_t count, int32_t x, int32_t y, int32_t spreadX, int32_t spreadY, int32_t kind, float vx,
                    float vyUp, float rate) {
    if (!gameState.particlesEnabled) return;
    const int32_t n = count < effectParticleLimit ? count : effectParticleLimit;
    if (n < 1) return;

    // A colour other than 0 selects the pixel branch; kinds that leave it at 0 become sparks of
    // the chosen template.
    uint16_t colour = 0;
    int32_t sparkTemplate = 2;
    switch (kind) {
        case 1:
        case 5:
        case 6:
        case 7: colour = 0xFFFF; break;
        case 2: colour = 0xF800; break;
        case 3: colour = 0x001F; break;
        case 4: sparkTemplate = 0; break;
        case 8: sparkTemplate = 1; break;
        default: break;
    }

    if (colour != 0) {
        const float life = rate > 0.0f ? 4.0f / rate : 1.0f;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t dx = RandomOffset(spreadX);
            const int32_t dy = RandomOffset(spreadY);
            // Both the position and the speed are flipped here, since the pool counts y downwards.
            // The spark branch keeps y and vyUp as they come.
            EmitOrReplace(effectParticles, effectParticleLimit, static_cast<float>(x + dx),
                          static_cast<float>(screenHeight - y + dy), vx, -vyUp, colour, life);
        }
        return;
    }

    for (int32_t i = 0; i < n; ++i) {
        if (liveDebrisCount > kSparkCap) return;
        AnimatedObject* spark = new (std::nothrow) AnimatedObject;
        if (spark == nullptr) return;
        spark->layer = kSparkLayer;
        // The type and the counter belong together: the destructor counts out debris objects, so
        // setting one without the other would make the count drift and the cap stop bursts too
        // early or too late.
        spark->type = static_cast<uint32_t>(ObjectType::Debris);
        ++liveDebrisCount;  // the destructor of a debris object counts it out
        // The copy comes before the fields below are set, so that nothing it writes can replace
        // this spark's own timing, position and velocity.
        spark->CopyFrom(&debrisTemplates[sparkTemplate]);
        if (rate != kSparkTemplateRate) spark->secondsPerFrame = 1.0f / rate;
        spark->holdTime = RandomUnit() * kSparkHoldSeconds;
        // dy is drawn before dx, the reverse of the pixel branch. Exchanging them would hand the
        // generator's numbers to the other axis.
        const int32_t dy = RandomOffset(spreadY);
        const int32_t dx = RandomOffset(spreadX);
        spark->x = static_cast<float>(x + dx);
        spark->y = static_cast<float>(y + dy);
        // A new spark has no motion behind it.
        spark->prevX = spark->x;
        spark->prevY = spark->y;
        spark->vx = vx;
        spark->vy = vyUp;
        objectList.Insert(spark);
    }
}

void DrawFadingParticles(FixedParticleSystem& pool, Image& target) {
    TrimPool(pool, effectParticleLimit);
    for (const FixedParticle& p : pool.particles) {
        const int32_t px = WholePart(p.x);
        const int32_t py = WholePart(p.y);
        if (!FootprintInside(target, px, py, px + 1, py + 1)) continue;
        // Share of life used, on a scale of 255. At age 1 of life 2 it is 127, which gives alpha
        // 128 and a blend weight of 32, half the particle's colour; the weight runs from 63 when
        // new down to 0.
        const Fixed64 k = Fixed64::Div(Fixed64::MulFloat(p.age, 255.0f), p.life);
        const int32_t alpha = 255 - static_cast<int32_t>(WholePart(k) & 255);
        const int32_t a = alpha >> 2;
        uint16_t* at = target.pixels + py * target.width + px;
        at[0] = Blend565(at[0], p.colour, a);
        at[1] = Blend565(at[1], p.colour, a);
        at[target.width] = Blend565(at[target.width], p.colour, a);
    }
}

void DrawSolidParticles(FixedParticleSystem& pool, Image& target) {
    TrimPool(pool, liquidParticleLimit);
    for (const FixedParticle& p : pool.particles) {
        const int32_t px = WholePart(p.x);
        const int32_t py = WholePart(p.y);
        // The footprint is one column of three rows. Testing the rows above and below here is what
        // keeps the two neighbour accesses inside the buffer.
        if (!FootprintInside(target, px, py - 1, px, py + 1)) continue;
        uint16_t* at = target.pixels + py * target.width + px;
        at[0] = p.colour;
        at[-target.width] = Blend565(at[-target.width], p.colour, 32);
        at[target.width] = Blend565(at[target.width], p.colour, 32);
    }
}
