/*
 * Animates lightning bolts that cling to the solid parts of a mask image, with two such effects
 * for the title screen. ConfigureTitleArcs has to run once the screen sizes are set, because it
 * fetches masks fitted to the screen and turns the layout positions into pixels. Update then seeds
 * missing arcs, moves their ends, traces each line across the mask and passes the hits to the
 * bolts in screen coordinates. Draw shows what the last Update left. The images belong to the
 * cache, so the effects hold plain pointers and never release them.
 */
#include "game/effects/arc_effect.h"

#include <cstdlib>

#include "engine/core/random.h"
#include "game/base/virtual_screen.h"

ArcEffect titleArcsA;
ArcEffect titleArcsB;

namespace {

// A hit that was not found maps to the mask's top-left corner, so Draw has to check the hits
// before it shows a bolt.
Vec2 ScreenPoint(const ArcEffect& effect, const ArcHit& hit) {
    return Vec2(static_cast<float>(effect.originX + hit.x), static_cast<float>(effect.originY + hit.y));
}

// Compares squares to avoid a root, in 64 bits so that distant positions do not overflow. The
// limit itself is outside: with radius 10 an offset of (6, 8) gives 100 and misses, (6, 7) gives
// 85 and counts. Radius 0 matches nothing.
bool WithinRadius(int32_t tapX, int32_t tapY, const Vec2& point, int32_t radius) {
    const int64_t dx = tapX - static_cast<int64_t>(point.x);
    const int64_t dy = tapY - static_cast<int64_t>(point.y);
    return dx * dx + dy * dy < static_cast<int64_t>(radius) * radius;
}

// The sign of `from` with the size of `value`.
float WithSignOf(float value, float from) {
    const float size = value < 0.0f ? -value : value;
    return from < 0.0f ? -size : size;
}

struct TitleArcSettings {
    const char* mask;
    const char* sprite;
    int32_t arcCount, minSpeed, maxSpeed, depth;
    float spacing;
    int32_t virtualX, virtualY;
};

void Configure(ArcEffect& effect, const TitleArcSettings& settings) {
    // Emptying the array makes the next Update seed again. That is needed for new settings to
    // show, since sprite, depth and spacing reach a bolt only through SeedArc.
    effect.arcs.Free();
    effect.mask = nullptr;
    effect.sprite = nullptr;
    if (!GetImage(settings.mask, &effect.mask)) effect.mask = nullptr;
    if (!GetImage(settings.sprite, &effect.sprite)) effect.sprite = nullptr;
    effect.arcCount = settings.arcCount;
    effect.minSpeed = settings.minSpeed;
    effect.maxSpeed = settings.maxSpeed;
    effect.depth = settings.depth;
    effect.spacing = settings.spacing;
    effect.originX = VirtualToScreenX(settings.virtualX);
    effect.originY = VirtualToScreenY(settings.virtualY);
}

}  // namespace

void ArcEffect::Update(float dt, int32_t tapX, int32_t tapY, int32_t radius, int32_t* hits) {
    if (mask == nullptr) return;
    if (arcs.Count() < arcCount) {
        // Fresh arcs, the old ones discarded. Without the memory the frame is given up (and the
        // next frame tries again) rather than retried here.
        if (!arcs.SetSize(arcCount, false)) {
            arcs.Free();
            return;
        }
        for (ArcElement& arc : arcs) SeedArc(arc);
    }
    // The ends are not held to the mask's sides. An end may slide past a corner, and the arc lives
    // on until its line no longer meets a solid pixel.
    for (ArcElement& arc : arcs) {
        arc.a.x += arc.velocityA.x * dt;
        arc.a.y += arc.velocityA.y * dt;
        arc.b.x += arc.velocityB.x * dt;
        arc.b.y += arc.velocityB.y * dt;
        TraceArc(arc);
    }
    for (ArcElement& arc : arcs) {
        // TraceArc sets hitB only after hitA, so this means the line met nothing solid. An arc
        // with hitA alone keeps drifting undrawn. A new seed may miss as well and is then replaced
        // on the next frame.
        if (!arc.hitA.Found() && !arc.hitB.Found()) SeedArc(arc);
        Vec2 a = ScreenPoint(*this, arc.hitA);
        Vec2 b = ScreenPoint(*this, arc.hitB);
        const Vec2 tap(static_cast<float>(tapX), static_cast<float>(tapY));
        if (WithinRadius(tapX, tapY, a, radius)) {
            a = tap;
            // Added to, not set: the caller clears the count, and a stylus held near an arc scores
            // again on each frame.
            if (hits != nullptr) *hits += 1;
        } else if (WithinRadius(tapX, tapY, b, radius)) {
            b = tap;
            if (hits != nullptr) *hits += 1;
        }
        // The jump changes just the bolt's endpoints, not the stored hits, so the arc returns to
        // the mask once the stylus is gone.
        arc.bolt.SetEndpoints(a, b, true);
        arc.bolt.root.Jitter(dt);
    }
}

void ArcEffect::Draw(Image* target) {
    for (ArcElement& arc : arcs) {
        if (arc.hitA.Found() && arc.hitB.Found()) arc.bolt.Draw(target);
    }
}

void ArcEffect::SeedArc(ArcElement& arc) {
    const int32_t sideA = Random() % 4;
    int32_t sideB = Random() % 4;
    while (sideB == sideA) sideB = Random() % 4;
    PlaceOnSide(sideA, &arc.a, &arc.velocityA);
    PlaceOnSide(sideB, &arc.b, &arc.velocityB);
    // Ends on opposite sides drift the same way, so the arc slides rather than turns.
    const int32_t low = sideA < sideB ? sideA : sideB;
    const int32_t high = sideA < sideB ? sideB : sideA;
    // B keeps its own speed and takes A's direction: -30 and 45 become -30 and -45. Ends on
    // adjacent sides move along different axes and need no match.
    if (low == 0 && high == 1) arc.velocityB.x = WithSignOf(arc.velocityB.x, arc.velocityA.x);
    if (low == 2 && high == 3) arc.velocityB.y = WithSignOf(arc.velocityB.y, arc.velocityA.y);

    // The trace comes first because the bolt's endpoints are taken from its hits.
    TraceArc(arc);
    arc.bolt.SetSprite(sprite);
    arc.bolt.SetEndpoints(ScreenPoint(*this, arc.hitA), ScreenPoint(*this, arc.hitB), true);
    arc.bolt.SetDepth(depth);
    arc.bolt.SetSpacing(spacing);
}

void ArcEffect::PlaceOnSide(int32_t side, Vec2* position, Vec2* velocity) {
    const int32_t w = mask != nullptr ? mask->width : 0;
    const int32_t h = mask != nullptr ? mask->height : 0;
    *position = Vec2(0.0f, 0.0f);
    *velocity = Vec2(0.0f, 0.0f);
    const bool alongX = side == 0 || side == 1;
    const int32_t size = alongX ? w : h;
    // The size test keeps the remainder from dividing by zero when there is no mask or it is
    // empty.
    const float along = size > 0 ? static_cast<float>(Random() % size) : 0.0f;
    switch (side) {
        case 0: *position = Vec2(along, static_cast<float>(h)); break;
        case 1: *position = Vec2(along, 0.0f); break;
        case 2: *position = Vec2(static_cast<float>(w), along); break;
        default: *position = Vec2(0.0f, along); break;
    }
    // The random part picks a speed between the limits, and the sign is drawn separately: with 20
    // and 50, a draw of 0.5 gives 35 or -35.
    float speed = RandomUnit() * static_cast<float>(maxSpeed - minSpeed) + static_cast<float>(minSpeed);
    if (Random() % 2 != 0) speed = -speed;
    if (alongX) velocity->x = speed;
    else velocity->y = speed;
}

void ArcEffect::TraceArc(ArcElement& arc) {
    // Cleared first, so that an early return or a line without solid pixels reads as not found.
    arc.hitA = ArcHit();
    arc.hitB = ArcHit();
    if (mask == nullptr || mask->IsEmpty()) return;
    const int32_t w = mask->width;
    const int32_t h = mask->height;
    int32_t x = static_cast<int32_t>(arc.a.x);
    int32_t y = static_cast<int32_t>(arc.a.y);
    const int32_t dx = static_cast<int32_t>(arc.b.x) - x;
    const int32_t dy = static_cast<int32_t>(arc.b.y) - y;
    const int32_t sx = dx >= 0 ? 1 : -1;
    const int32_t sy = dy >= 0 ? 1 : -1;
    const int32_t adx = std::abs(dx);
    const int32_t ady = std::abs(dy);
    // Steps along the longer axis, with ties going to y, while error decides when the other axis
    // moves. From (0, 0) to (4, 2) it visits (0, 0), (1, 1), (2, 1) and (3, 2).
    const bool stepInY = 2 * adx <= 2 * ady;
    const int32_t steps = stepInY ? ady : adx;
    int32_t error = stepInY ? 2 * adx - ady : 2 * ady - adx;
    bool inside = false;
    for (int32_t i = 0; i < steps; ++i) {
        // Also keeps the pixel index inside the mask, since a side's starting point can lie on x =
        // w or y = h and drifting ends can go further out.
        if (x > 0 && x < w && y > 0 && y < h) {
            const bool solid = mask->pixels[y * w + x] != 0;
            if (!inside && solid) {
                arc.hitA = ArcHit{x, y};
                inside = true;
            } else if (inside && !solid) {
                // Walking right over solid columns 5 to 8 gives hitA at 5 and hitB at 9. If the
                // line ends while still on solid pixels, hitB stays unset and the arc is not
                // drawn.
                arc.hitB = ArcHit{x, y};
                return;
            }
        }
        if (stepInY) {
            if (error >= 0) {
                error -= 2 * ady;
                x += sx;
            }
            error += 2 * adx;
            y += sy;
        } else {
            if (error >= 0) {
                error -= 2 * adx;
                y += sy;
            }
            error += 2 * ady;
            x += sx;
        }
    }
}

void ArcEffect::Clear() {
    mask = nullptr;
    arcs.Free();
}

void ConfigureTitleArcs() {
    // The last two values are the mask's top-left corner in layout units. The speeds are in pixels
    // of the fitted mask and are not scaled, so on a smaller screen an end crosses its side
    // sooner.
    static constexpr TitleArcSettings kA = {
        "gui\\xp title mask.bmp", "gui\\bolt green small.bmp", 4, 20, 50, 4, 1.0f, 174, 60};
    static constexpr TitleArcSettings kB = {
        "gui\\qz title mask.bmp", "gui\\bolt cyan small.bmp", 10, 30, 60, 4, 1.0f, 23, 117};
    Configure(titleArcsA, kA);
    Configure(titleArcsB, kB);
}

void ClearTitleArcs() {
    titleArcsA.Clear();
    titleArcsB.Clear();
}
