/*
 * Tints a set of grey cloud pictures for a level, emits clouds that use them and draws the clouds
 * with as few additive blits as it can. Load fills the picture list, Fill gives each new cloud the
 * index of a picture, and Draw looks the picture up again through PictureOf. The clip rectangle,
 * which Fill uses for start positions and lifetimes, has to be placed before Load, because tinting
 * raises its top. The view rectangle only cuts what is drawn.
 */
#include "game/effects/space_gas.h"

#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/rect.h"
#include "engine/graphics/wide_blend_blit.h"
#include "game/base/virtual_screen.h"
#include "game/effects/colour.h"
#include "game/effects/star_field.h"

SpaceGasLayer spaceGas;

namespace {

constexpr int32_t kCloudPictures = 13;
// Clouds beyond this many in one draw are all added: correct, only slower.
constexpr int32_t kMaxOpaqueCandidates = 64;

// A cloud's blit rectangle before and after the view's cut.
struct CloudRect {
    int32_t dstX, dstY, srcX, srcY, width, height;
    bool visible;
};

}  // namespace

SpaceGasLayer::SpaceGasLayer() { pictures.SetGrowBy(1); }

Image* SpaceGasLayer::PictureOf(const Particle& cloud) const {
    // The comparison is unsigned, so an index with its top bit set also counts as outside the list
    // and never turns into a negative subscript.
    if (cloud.reserved >= static_cast<uint32_t>(pictures.Count())) return nullptr;
    return pictures[static_cast<int32_t>(cloud.reserved)];
}

void SpaceGasLayer::Load(int32_t levelIndex) {
    // The clouds go first: they hold indexes into the picture list that is emptied next.
    Clear();
    pictures.SetCount(0);
    tallestHeight = 0;
    largestArea = 0;
    smallestArea = 0;

    // Every level of a package gets the same three hues and saturations; only the choice among the
    // hues is random. (In 64 bits, so that no level index overflows.)
    const int64_t s = levelIndex;
    // The remainder of a negative number is negative in C++; adding m and reducing again brings it
    // into 0 to m - 1, so -1 becomes 359 for m = 360.
    auto wrap = [](int64_t v, int64_t m) { return static_cast<int32_t>(((v % m) + m) % m); };
    // Level index 0 gives the hues 307, 251 and 19 degrees.
    const float hues[3] = {static_cast<float>(wrap((s + 11) * 257, 360)), static_cast<float>(wrap((s + 13) * 47, 360)),
                           static_cast<float>(wrap((s + 17) * 107, 360))};
    int64_t k = (s + 29) * 271;
    char name[32];
    for (int32_t n = 0; n < kCloudPictures; ++n) {
        std::snprintf(name, sizeof name, "spacegas\\%02d.jpg", n);
        // The last level tinted the cached copy: a fresh load is grey again.
        ReleaseImage(name);
        Image* picture = nullptr;
        const bool loaded = GetImage(name, &picture) && picture != nullptr && !picture->IsEmpty();
        // The draw is made, and k advanced below, even when the picture is missing, so that one
        // absent file does not change the tints of those after it.
        const int32_t r = Random();
        // Lies between 0.1 and just under 0.6. For level index 0, k starts at 7859, which leaves
        // 859 and gives 0.5295; the next picture has k 8130 and gets 0.165.
        const float saturation = static_cast<float>(wrap(k, 1000)) * 0.001f * 0.5f + 0.1f;
        if (loaded) AddTintedPicture(picture, hues[r % 3], saturation);
        k += 271;
    }
}

void SpaceGasLayer::AddTintedPicture(Image* picture, float hue, float saturation) {
    if (picture == nullptr) return;
    uint16_t table[256];
    // One recolouring for each grey level, then a lookup for each pixel.
    for (int32_t v = 0; v < 256; ++v) table[v] = RecolourPixel565(Grey565(v), hue, saturation);
    const int32_t count = picture->width * picture->height;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t green = (picture->pixels[i] >> 5) & 63;
        // Stretches the six green bits over the table: 0 gives 0, 32 gives 129 and 63 gives 255,
        // so the index stays inside it.
        picture->pixels[i] = table[green * 255 / 63];
    }
    if (picture->height > tallestHeight) {
        // Only the growth over the tallest so far is taken off: from a clip top of 40, heights
        // 100, 160 and 120 lead to -60, -120 and -120. The change is relative and Load does not
        // undo it, so the clip rectangle must be placed anew before each Load.
        clipTop -= picture->height - tallestHeight;
        tallestHeight = picture->height;
    }
    const int32_t area = count;
    // The first picture sets both bounds; otherwise the smallest area would stay at its initial 0.
    if (pictures.Count() == 0) {
        largestArea = smallestArea = area;
    } else {
        if (area > largestArea) largestArea = area;
        if (area < smallestArea) smallestArea = area;
    }
    pictures.Add(picture);
}

void SpaceGasLayer::Fill(int32_t wanted, float minSpeed, float maxSpeed) {
    const int32_t count = pictures.Count();
    if (count == 0) return;
    // Taken once, before the loop: the pool stops being empty after the first cloud, yet the whole
    // first filling has to be spread over the height.
    const bool first = particles.Count() == 0;
    const int32_t height = clipBottom - clipTop;
    const int32_t width = clipRight - clipLeft;
    while (particles.Count() < wanted) {
        const int32_t before = particles.Count();
        float y = static_cast<float>(clipTop);
        if (first) y = static_cast<float>(clipTop + (height > 0 ? Random() % height : 0));
        const int32_t index = Random() % count;
        const Image* picture = pictures[index];
        // Larger clouds are faster; when all pictures are equally large every cloud takes the
        // middle speed (the share would be 0 / 0).
        float share = 0.5f;
        const int32_t span = largestArea - smallestArea;
        if (span > 0) {
            share = static_cast<float>(picture->width * picture->height - smallestArea) / static_cast<float>(span);
            if (share < 0.0f) share = 0.0f;
            if (share > 1.0f) share = 1.0f;
        }
        // With areas from 10000 to 40000, a picture of 20000 has a share of one third; between
        // speeds 30 and 60 it moves at 40 and crosses a clip height of 600 in its life of 15 s.
        const float speed = (maxSpeed - minSpeed) * share + minSpeed;
        const float life = static_cast<float>(height) / speed;
        const float x = static_cast<float>(clipLeft + (width > 0 ? Random() % width : 0));
        Emit(x, y, 0.0f, speed, 0, life, 0);
        if (particles.Count() <= before) return;  // the pool cannot grow
        // Emit takes no picture index, so it is written afterwards into the last particle, the one
        // just added.
        particles[particles.Count() - 1].reserved = static_cast<uint32_t>(index);
    }
}

// srcX and srcY are written only when the left or top edge is cut, so the caller must pass them as
// 0. With viewLeft 40, a blit at 10 of width 100 becomes one at 40 of width 70 that starts at
// source column 30.
bool SpaceGasLayer::ClipToView(int32_t& dstX, int32_t& dstY, int32_t& srcX, int32_t& srcY, int32_t& width,
                               int32_t& height) const {
    if (dstX + width < viewLeft || dstX >= viewRight || dstY + height < viewTop || dstY >= viewBottom) return false;
    if (dstX < viewLeft) {
        srcX = viewLeft - dstX;
        width -= viewLeft - dstX;
        dstX = viewLeft;
    }
    // Must follow the left cut, since it measures from the moved dstX.
    if (dstX + width >= viewRight) width = viewRight - dstX;
    if (dstY < viewTop) {
        srcY = viewTop - dstY;
        height -= viewTop - dstY;
        dstY = viewTop;
    }
    if (dstY + height >= viewBottom) height = viewBottom - dstY;
    return true;
}

void SpaceGasLayer::Draw(Image& target, bool debug) {
    const int32_t n = particles.Count();
    auto rectOf = [this](const Particle& cloud, CloudRect& r) {
        const Image* picture = PictureOf(cloud);
        r = CloudRect{0, 0, 0, 0, 0, 0, false};
        if (picture == nullptr) return;
        r.dstX = static_cast<int32_t>(cloud.x) - (picture->width >> 1);
        r.dstY = static_cast<int32_t>(cloud.y);
        r.width = picture->width;
        r.height = picture->height;
        r.visible = ClipToView(r.dstX, r.dstY, r.srcX, r.srcY, r.width, r.height);
    };

    for (int32_t i = 0; i < n; ++i) {
        CloudRect r;
        rectOf(particles[i], r);
        particles[i].extra = static_cast<uint32_t>(r.width > 0 && r.height > 0 ? r.width * r.height : 0);
    }
    // Largest visible area first (the few clouds of a level make a simple exchange sort enough).
    for (int32_t i = 0; i < n; ++i) {
        // The inner loop has to start at 0: with this comparison, a start at i + 1 would sort the
        // smallest first. Areas 1, 3, 2 become 3, 1, 2 and then 3, 2, 1.
        for (int32_t j = 0; j < n; ++j) {
            if (particles[i].extra > particles[j].extra) {
                // Whole particles change places in the pool itself, so each keeps its picture
                // index and motion, and the new order lasts beyond this draw.
                const Particle swap = particles[i];
                particles[i] = particles[j];
                particles[j] = swap;
            }
        }
    }

    // First pass: opaque copies of the clouds that overlap none drawn before them.
    bool added[kMaxOpaqueCandidates] = {};
    Rect drawn[kMaxOpaqueCandidates];
    int32_t drawnCount = 0;
    for (int32_t i = 0; i < n && i < kMaxOpaqueCandidates; ++i) {
        CloudRect r;
        rectOf(particles[i], r);
        added[i] = true;
        if (!r.visible) continue;
        const Rect clipped{r.dstX, r.dstY, r.dstX + r.width, r.dstY + r.height};
        bool overlaps = false;
        for (int32_t j = 0; j < drawnCount && !overlaps; ++j) overlaps = clipped.Intersects(drawn[j]);
        if (overlaps) continue;
        const Image* picture = PictureOf(particles[i]);
        // The copy also writes the picture's black surroundings and so replaces whatever the
        // target held there. Anything meant to show in front of the clouds has to be drawn after
        // them.
        target.BlitRect(*picture, r.srcX, r.srcY, r.width, r.height, r.dstX, r.dstY);
        if (debug) target.FrameRect(r.dstX, r.dstY, r.dstX + r.width, r.dstY + r.height, 0x07E0, 255);
        added[i] = false;
        // Its full rectangle, as it lies before the view's cut.
        const int32_t left = static_cast<int32_t>(particles[i].x) - (picture->width >> 1);
        const int32_t top = static_cast<int32_t>(particles[i].y);
        drawn[drawnCount++] = Rect{left, top, left + picture->width, top + picture->height};
    }
    // Second pass: the rest are added.
    for (int32_t i = 0; i < n; ++i) {
        // The index is tested first because the flags exist only for the first
        // kMaxOpaqueCandidates clouds.
        if (i < kMaxOpaqueCandidates && !added[i]) continue;
        CloudRect r;
        rectOf(particles[i], r);
        if (!r.visible) continue;
        // A visible cloud has a picture, since the rectangle of one without stays invisible; that
        // is why the pointer is used untested.
        BlitBlendRectWide(target, *PictureOf(particles[i]), r.srcX, r.srcY, r.width, r.height, r.dstX, r.dstY,
                          BlendMode::Add);
        if (debug) target.FrameRect(r.dstX, r.dstY, r.dstX + r.width, r.dstY + r.height, 0xF800, 255);
    }
}
