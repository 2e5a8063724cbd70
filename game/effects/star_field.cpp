#include "game/effects/star_field.h"

#include "engine/core/random.h"

namespace {

// Bright stars are drawn larger: decided by the green field expanded to 0..255.
bool IsBright(uint16_t colour) { return ((colour >> 5) & 63) * 255 / 63 >= 131; }

int32_t WholePart(Fixed64 value) { return static_cast<int32_t>(value.value >> Fixed64::kFractionBits); }

// An offset from 0 to range - 1, or 0 for an empty range.
int32_t RandomOffset(int32_t range) { return range > 0 ? Random() % range : 0; }

// Called up to five times per star for hundreds of stars a frame: inline, so that a star's
// pixels need no calls.
inline void AddTo(uint16_t& d, uint16_t colour) {
    uint32_t r = (d >> 11) + (colour >> 11);
    uint32_t g = ((d >> 5) & 63) + ((colour >> 5) & 63);
    uint32_t b = (d & 31) + (colour & 31);
    if (r > 31) r = 31;
    if (g > 63) g = 63;
    if (b > 31) b = 31;
    d = static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

void AddSaturated(Image& target, int32_t x, int32_t y, uint16_t colour) {
    if (x < 0 || y < 0 || x >= target.width || y >= target.height) return;
    AddTo(target.pixels[y * target.width + x], colour);
}

// How many stars ahead the rows are fetched: a star's drawing is short, and a fetch from memory
// takes about as long as a dozen of them.
constexpr int32_t kStarsAhead = 16;

// The star's own pixel when it and the row above lie inside the target, else null.
const uint16_t* StarPixel(const Image& target, const FixedParticle& star) {
    const int32_t px = WholePart(star.x);
    const int32_t py = WholePart(star.y);
    if (px < 0 || py < 1 || px >= target.width || py >= target.height) return nullptr;
    return target.pixels + py * target.width + px;
}

}  // namespace

uint16_t Grey565(int32_t b) {
    const uint32_t v = static_cast<uint32_t>(b) & 0xFF;
    return static_cast<uint16_t>(((v & 0xF8) << 8) | ((v & 0xFC) << 3) | (v >> 3));
}

void StarField::AddStar(float x, float y) {
    const int32_t brightness = Random() % 100 >= 20 ? 50 + Random() % 78 : 128 + Random() % 127;
    const float speed = (maxSpeed - minSpeed) * (static_cast<float>(brightness) * (1.0f / 191.0f)) + minSpeed;
    Emit(x, y, 0.0f, speed, Grey565(brightness), static_cast<float>(clipBottom - clipTop) / speed, 0.0f);
}

void StarField::Fill(int32_t wanted) {
    const bool first = particles.Count() == 0;
    int32_t y = clipTop;
    while (particles.Count() < wanted) {
        const int32_t before = particles.Count();
        if (first) y = clipTop + RandomOffset(clipBottom - clipTop);
        const int32_t x = clipLeft + RandomOffset(clipRight - clipLeft);
        AddStar(static_cast<float>(x), static_cast<float>(y));
        if (particles.Count() <= before) return;  // the pool cannot grow
    }
}

void StarField::Clear() {
    clearing_ = true;
    FixedParticleSystem::Clear();
    clearing_ = false;
}

void StarField::OnRemove(FixedParticle& star) {
    if (clearing_) return;
    const int32_t y = WholePart(star.y);
    const int64_t h = static_cast<int64_t>(clipBottom) - clipTop;
    int64_t newY = clipTop;
    if (y >= clipBottom && h > 0) {
        // Back by whole field heights until it lies above the bottom (in one step: a long frame may
        // carry a star far past it).
        const int64_t steps = (static_cast<int64_t>(y) - clipBottom) / h + 1;
        newY = y - steps * h;
    }
    const int32_t x = clipLeft + RandomOffset(clipRight - clipLeft);
    AddStar(static_cast<float>(x), static_cast<float>(newY));
}

void StarField::Draw(Image& target, bool reduced, bool wide) const {
    if (target.IsEmpty()) return;
    const int32_t count = particles.Count();
    for (int32_t i = 0; i < count; ++i) {
        // The stars lie scattered over the frame, so nearly each one reads rows that are not in the
        // cache: the star's row and the one above (where all shapes but the plus lie wholly) are
        // fetched for a star further on while this one is drawn.
        if (i + kStarsAhead < count) {
            if (const uint16_t* ahead = StarPixel(target, particles[i + kStarsAhead])) {
                __builtin_prefetch(ahead - target.width, 1);
                __builtin_prefetch(ahead, 1);
            }
        }
        const FixedParticle& star = particles[i];
        const int32_t px = WholePart(star.x);
        const int32_t py = WholePart(star.y);
        const uint16_t c = star.colour;
        if (reduced) {
            if (px >= 0 && py >= 0 && px < target.width && py < target.height)
                target.pixels[py * target.width + px] = c;
            continue;
        }
        const bool bright = IsBright(c);
        // Nearly every star lies a pixel or more inside the target: its shape is added without a
        // bounds test per pixel. Those at the edge take the tested path below.
        const int32_t w = target.width;
        if (px >= 1 && py >= 1 && px + 1 < w && py + 1 < target.height) {
            uint16_t* p = target.pixels + py * w + px;
            if (wide && !bright) {
                AddTo(p[-w], c);
                AddTo(p[1 - w], c);
                AddTo(p[0], c);
                AddTo(p[1], c);
            } else if (wide) {
                AddTo(p[-1], c);
                AddTo(p[-w], c);
                AddTo(p[0], c);
                AddTo(p[w], c);
                AddTo(p[1], c);
            } else {
                AddTo(p[0], c);
                if (bright) AddTo(p[-w], c);
            }
            continue;
        }
        if (wide && !bright) {
            AddSaturated(target, px, py - 1, c);
            AddSaturated(target, px + 1, py - 1, c);
            AddSaturated(target, px, py, c);
            AddSaturated(target, px + 1, py, c);
        } else if (wide) {
            AddSaturated(target, px - 1, py, c);
            AddSaturated(target, px, py - 1, c);
            AddSaturated(target, px, py, c);
            AddSaturated(target, px, py + 1, c);
            AddSaturated(target, px + 1, py, c);
        } else {
            AddSaturated(target, px, py, c);
            if (bright) AddSaturated(target, px, py - 1, c);
        }
    }
}
