/*
 * Keeps a flickering jagged line as a binary tree of segments and stamps a sprite along it. The
 * end-point setters write to the root, and Recompute carries the change down to the leaves. Jitter
 * redraws displacements as countdowns expire, and Draw flattens the leaves into a list of points.
 * Segments have no destructor, so the bolt that holds the root must free the tree through
 * DestroyChildren.
 */
#include "game/effects/lightning_bolt.h"

#include <new>

#include "engine/core/array.h"
#include "engine/core/fast_math.h"
#include "engine/core/random.h"

namespace {

// Stamps closer than this would not move the stamp position along a long line (the float sum stops
// changing), so a smaller or non-positive spacing is raised to it. No bolt of the game comes near.
constexpr float kMinSpacing = 0.25f;

// The unit vector of v, or (0, 0) when it has no measurable length (both ends at one point).
Vec2 UnitOrZero(Vec2 v) {
    if (FastDistance(v.x, v.y) > 0.0f) {
        v.Normalize();
        return v;
    }
    return Vec2(0.0f, 0.0f);
}

}  // namespace

// ---- BoltSegment ----

bool BoltSegment::Build(int32_t d) {
    depth = d;
    DestroyChildren();
    if (d < 1) return true;
    left = new (std::nothrow) BoltSegment;
    right = new (std::nothrow) BoltSegment;
    // If either allocation fails both children go, so a node has two children or none, as the leaf
    // tests expect.
    if (left == nullptr || right == nullptr) {
        DestroyChildren();
        return false;
    }
    left->owner = owner;
    right->owner = owner;
    // Must come before the recursion: it sets each child's ends and midpoint, from which the
    // child's own Build places the next level.
    RecomputeChildren();
    const bool leftBuilt = left->Build(d - 1);
    const bool rightBuilt = right->Build(d - 1);
    // Both results are stored first, so the right side is built even when the left one failed.
    return leftBuilt && rightBuilt;
}

void BoltSegment::Recompute() {
    mid = Vec2((p1.x + p2.x) * 0.5f, (p1.y + p2.y) * 0.5f);
    // A segment whose ends coincide has no normal: its midpoint stays undisplaced.
    const Vec2 normal = UnitOrZero(Vec2(p2.y - p1.y, -(p2.x - p1.x)));
    // For ends (0, 0) and (100, 0) the normal is (0, -1), so a displacement of 10 moves the
    // midpoint from (50, 0) to (50, -10).
    mid.x += displacement * normal.x;
    mid.y += displacement * normal.y;
    RecomputeChildren();
}

void BoltSegment::RecomputeChildren() {
    if (left == nullptr || right == nullptr) return;
    left->p1 = p1;
    left->p2 = mid;
    left->Recompute();
    right->p1 = mid;
    right->p2 = p2;
    right->Recompute();
}

void BoltSegment::Jitter(float dt) {
    countdown -= dt;
    if (countdown < 0.0f && owner != nullptr) {
        const float length = FastDistance(p1.x - p2.x, p1.y - p2.y);
        const float k = owner->jitter * length;
        // Uniform between -k and +k: a length of 100 and jitter 0.25 give -25 to 25 pixels. This
        // node is updated before its children, so they measure their lengths from the new ends.
        displacement = RandomUnit() * 2.0f * k - k;
        Recompute();
        // The countdown is replaced, not added to, so one long step causes a single redraw per
        // node.
        countdown = RandomUnit() * (owner->maxInterval - owner->minInterval) + owner->minInterval;
    }
    if (left != nullptr) left->Jitter(dt);
    if (right != nullptr) right->Jitter(dt);
}

void BoltSegment::DestroyChildren() {
    if (left != nullptr) left->DestroyChildren();
    if (right != nullptr) right->DestroyChildren();
    // Deleting a node does not free what hangs below it, hence the recursion first.
    delete left;
    delete right;
    left = right = nullptr;
}

void BoltSegment::CollectLeafMids(Vec2* points, int32_t* count) const {
    if (left == nullptr || right == nullptr) {
        // Only leaves add a point; an inner node's midpoint serves just as the common end of its
        // children.
        points[(*count)++] = mid;
        return;
    }
    left->CollectLeafMids(points, count);
    right->CollectLeafMids(points, count);
}

void BoltSegment::SetOwner(LightningBolt* bolt) {
    owner = bolt;
    if (left != nullptr) left->SetOwner(bolt);
    if (right != nullptr) right->SetOwner(bolt);
}

namespace {

// Must use the same leaf test as CollectLeafMids, because Draw sizes its array from this count. A
// full tree of depth 5 has 32 leaves, hence 34 points with the two ends.
int32_t CountLeaves(const BoltSegment& segment) {
    if (segment.left == nullptr || segment.right == nullptr) return 1;
    return CountLeaves(*segment.left) + CountLeaves(*segment.right);
}

void Stamp(Image* target, const Image& sprite, const Vec2& at, BlendMode blend) {
    target->BlitBlend(sprite, static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), blend);
}

}  // namespace

// ---- LightningBolt ----

LightningBolt::LightningBolt() {
    root.owner = this;
    root.Build(depth);
}

LightningBolt::~LightningBolt() { root.DestroyChildren(); }

LightningBolt::LightningBolt(LightningBolt&& other) noexcept : LightningBoltBase(other), root(other.root) {
    // The root was copied with its child pointers, so the source must let go of them or both bolts
    // would delete the same nodes. The nodes still name the old bolt as owner until SetOwner.
    other.root.left = other.root.right = nullptr;
    root.SetOwner(this);
}

LightningBolt& LightningBolt::operator=(LightningBolt&& other) noexcept {
    if (this == &other) return *this;
    root.DestroyChildren();
    LightningBoltBase::operator=(other);
    root = other.root;
    other.root.left = other.root.right = nullptr;
    root.SetOwner(this);
    return *this;
}

void LightningBolt::SetSprite(Image* image) {
    sprite = image;
    halfWidth = image != nullptr ? static_cast<float>(image->width / 2) : 0.0f;
    halfHeight = image != nullptr ? static_cast<float>(image->height / 2) : 0.0f;
    // The stored ends are shifted once more by the new half size: callers set the sprite first and
    // the end points after it.
    const Vec2 from = root.p1;
    const Vec2 to = root.p2;
    SetEndpoints(from, to, true);
}

void LightningBolt::SetDepth(int32_t d) { root.Build(d); }

void LightningBolt::SetEndpoints(const Vec2& from, const Vec2& to, bool rebuild) {
    // With a 16 x 16 sprite, (100, 50) is stored as (92, 42). Draw reads the root's ends directly,
    // so they show at once even when the inner points are not recomputed.
    root.p1 = Vec2(from.x - halfWidth, from.y - halfHeight);
    root.p2 = Vec2(to.x - halfWidth, to.y - halfHeight);
    if (rebuild) root.Recompute();
}

void LightningBolt::SetStartPoint(const Vec2& point, bool recompute) {
    root.p1 = Vec2(point.x - halfWidth, point.y - halfHeight);
    if (recompute) root.Recompute();
}

void LightningBolt::SetEndPoint(const Vec2& point, bool recompute) {
    root.p2 = Vec2(point.x - halfWidth, point.y - halfHeight);
    if (recompute) root.Recompute();
}

void LightningBolt::Draw(Image* target) {
    if (target == nullptr || sprite == nullptr || sprite->IsEmpty()) return;
    const int32_t count = CountLeaves(root) + 2;
    Array<Vec2> points;
    Array<float> lengths;
    if (!points.SetSize(count, false) || !lengths.SetSize(count - 1, false)) return;

    int32_t filled = 0;
    points[filled++] = root.p1;
    root.CollectLeafMids(points.Data(), &filled);
    points[filled++] = root.p2;
    for (int32_t i = 0; i + 1 < count; ++i) {
        lengths[i] = FastDistance(points[i].x - points[i + 1].x, points[i].y - points[i + 1].y);
    }

    const float step = spacing > kMinSpacing ? spacing : kMinSpacing;
    // carry < 0: the next stamp lies -carry pixels into the coming piece.
    float carry = 0.0f;
    // Spacing runs on across corners. With step 5 and pieces of 12 and 10, the first gets stamps
    // at 0, 5 and 10 and leaves carry at -3, so the second gets them at 3 and 8.
    for (int32_t i = 0; i + 1 < count; ++i) {
        Vec2 start = points[i];
        const Vec2 dir = UnitOrZero(Vec2(points[i + 1].x - start.x, points[i + 1].y - start.y));
        if (carry < 0.0f) {
            // The piece ends before the next stamp is due: it only shortens the remaining
            // distance.
            if (-carry > lengths[i]) {
                carry += lengths[i];
                continue;
            }
            start.x += dir.x * -carry;
            start.y += dir.y * -carry;
        }
        carry += lengths[i];
        while (carry > 0.0f) {
            Stamp(target, *sprite, start, blend);
            start.x += dir.x * step;
            start.y += dir.y * step;
            carry -= step;
        }
    }
    // The spacing rarely lands exactly on the end, so this stamp makes the bolt reach it.
    Stamp(target, *sprite, points[count - 1], blend);
}
