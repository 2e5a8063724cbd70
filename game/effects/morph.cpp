#include "game/effects/morph.h"

#include "engine/core/random.h"
#include "engine/graphics/blend565.h"
#include "game/base/virtual_screen.h"
#include "game/effects/pixel_particles.h"
#include "game/world/power_item.h"

namespace {

constexpr float kFarAway = 1.0e9f;

uint16_t PixelAt(const Image& image, int32_t x, int32_t y) {
    if (image.IsEmpty() || x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.pixels[y * image.width + x];
}

// Pairs the indices 0..count - 1 of a with those of b (0..countB - 1) by scaling: index i takes
// the b indices below (i + 1) * countB / count that no earlier index took, and at least one while
// b has any left. So a b twice as large gives each a index two (a 2 x 2 block per pixel), a b half
// as large gives each b index two a indices, and no b index lies outside b. (Ending the run at
// i * countB / count instead would leave b's last column and row unpaired, and pair the first a
// index with one b index only.) Integer arithmetic, so the last index lands exactly on b's end.
template <class Visit>
void PairRuns(int32_t count, int32_t countB, Visit visit) {
    int32_t lastB = -1;
    for (int32_t a = 0; a < count; ++a) {
        const int32_t end = static_cast<int32_t>((static_cast<int64_t>(a) + 1) * countB / count);
        for (int32_t b = lastB + 1; b < countB && (b < end || b == lastB + 1); ++b) visit(a, b);
        if (end - 1 > lastB) lastB = end - 1;
    }
}

bool MorphHasRoom() { return morphParticles.particles.Count() < morphParticleLimit; }

void MorphSourceIntoItem(const Sprite* source, AnimatedObject* item) {
    if (source == nullptr || item == nullptr) return;
    const Image* from = source->image;
    const Image* to = item->frames[0].image;
    if (from == nullptr || to == nullptr) return;
    // The item stands where the brick was. The source sprite knows that place only from the brick's
    // last drawing, which a brick broken before it was ever drawn never had.
    const int32_t x = static_cast<int32_t>(item->x);
    const int32_t y = screenHeight - static_cast<int32_t>(item->y);
    MorphParticles::MorphImages(morphParticles, x, y, -(static_cast<int32_t>(source->width) / 2),
                                -(static_cast<int32_t>(source->height) / 2), -(static_cast<int32_t>(item->width) / 2),
                                -(static_cast<int32_t>(item->height) / 2), *from, *to, 1.0f);
}

void SparkleAround(int32_t x, int32_t y) {
    SpawnParticles(15, x, y, ScaleToScreenX(16), ScaleToScreenY(16), 0, 0.0f, 0.0f, 25.0f);
}

}  // namespace

void MorphParticles::MorphImages(MorphParticles& pool, int32_t x, int32_t y, int32_t aOffsetX, int32_t aOffsetY,
                                 int32_t bOffsetX, int32_t bOffsetY, const Image& a, const Image& b, float seconds) {
    // An empty picture has nothing to pair (and its sizes would divide by zero).
    if (a.IsEmpty() || b.IsEmpty() || a.width == 0 || a.height == 0 || b.width == 0 || b.height == 0) return;
    if (!(seconds > 0.0f)) return;
    const float rate = 1.0f / seconds;
    const int32_t wA = a.width, hA = a.height, wB = b.width, hB = b.height;
    PairRuns(hA, hB, [&](int32_t rowA, int32_t rowB) {
        PairRuns(wA, wB, [&](int32_t columnA, int32_t columnB) {
            int32_t xa = columnA, ya = rowA, xb = columnB, yb = rowB;
            uint16_t pa = a.pixels[ya * wA + xa];
            uint16_t pb = b.pixels[yb * wB + xb];
            if (pa == 0 && pb == 0) return;
            if (pb == 0) FindPixelTowardCentre(b, &pb, &xb, &yb, wB, hB);
            if (pa == 0) FindPixelTowardCentre(a, &pa, &xa, &ya, wA, hA);
            pool.Emit(static_cast<float>(x + aOffsetX + xa), static_cast<float>(y + aOffsetY + ya),
                      static_cast<float>(xb - xa + bOffsetX - aOffsetX) * rate,
                      static_cast<float>(yb - ya + bOffsetY - aOffsetY) * rate, pa, seconds, pb);
        });
    });
}

bool FindPixelTowardCentre(const Image& image, uint16_t* pixel, int32_t* px, int32_t* py, int32_t width,
                           int32_t height) {
    const int32_t centreX = width >> 1;
    const int32_t centreY = height >> 1;
    int32_t x = *px, y = *py;
    const int32_t dx = centreX > x ? centreX - x : x - centreX;
    const int32_t dy = centreY > y ? centreY - y : y - centreY;
    const int32_t stepX = centreX > x ? 1 : -1;
    const int32_t stepY = centreY > y ? 1 : -1;
    // Bresenham's walk along the longer axis; its last step would land on the centre.
    const bool alongY = 2 * dx <= 2 * dy;
    const int32_t major = alongY ? dy : dx;
    const int32_t minor = alongY ? dx : dy;
    int32_t error = 2 * minor - major;
    for (int32_t step = 1; step < major; ++step) {
        if (alongY) {
            y += stepY;
        } else {
            x += stepX;
        }
        if (error >= 0) {
            if (alongY) {
                x += stepX;
            } else {
                y += stepY;
            }
            error += 2 * minor - 2 * major;
        } else {
            error += 2 * minor;
        }
        const uint16_t found = PixelAt(image, x, y);
        if (found != 0) {
            *pixel = found;
            *px = x;
            *py = y;
            return true;
        }
    }
    *px = width > 0 ? Random() % width : 0;
    *py = height > 0 ? Random() % height : 0;
    *pixel = PixelAt(image, *px, *py);
    return true;
}

void DrawMorphParticles(const MorphParticles& pool, Image& target, int32_t offsetX, int32_t offsetY) {
    if (target.IsEmpty()) return;
    for (const Particle& p : pool.particles) {
        // Far outside any picture (a position no integer holds) is not drawn either.
        if (!(p.x > -kFarAway && p.x < kFarAway && p.y > -kFarAway && p.y < kFarAway)) continue;
        const int32_t px = static_cast<int32_t>(p.x) - offsetX;
        const int32_t py = static_cast<int32_t>(p.y) - offsetY;
        if (py < 1 || py > target.height - 2 || px < 1 || px > target.width - 2) continue;
        // A particle without a life shows its end colour.
        const float progress = p.age / p.life * 255.0f;
        const int32_t k = progress >= 0.0f && progress < kFarAway ? static_cast<int32_t>(progress) & 255 : 255;
        const uint16_t end = static_cast<uint16_t>(p.extra);
        target.pixels[py * target.width + px] = Blend565(p.colour, end, k >> 2);
    }
}

void InstallPowerItemEffects() {
    powerItemEffects.morphHasRoom = MorphHasRoom;
    powerItemEffects.morph = MorphSourceIntoItem;
    powerItemEffects.sparkle = SparkleAround;
}
