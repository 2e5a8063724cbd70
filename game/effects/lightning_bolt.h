#pragma once

#include <cstdint>

#include "engine/core/vec2.h"
#include "engine/graphics/image.h"

// An electric beam between two points: a small sprite stamped at even spacing along a jagged line.
// The line is a tree of segments built by midpoint displacement: every segment's midpoint is
// pushed sideways by its own displacement, and each displacement is drawn again at random after a
// random interval, which makes the bolt flicker. The object links (the tractor beam, the new-ball
// and brick-blaster bolts) and the title screen's arcs draw with it.

class LightningBolt;

// One node of a bolt's tree: either two children (p1..mid and mid..p2) or none.
struct BoltSegment {
    // depth child levels below this one; the children start straight (no displacement). False
    // when a child cannot be allocated (the tree is then cut where it failed).
    bool Build(int32_t d);
    // The displaced midpoint from the ends, and the children's ends from it, down the tree.
    void Recompute();
    // The left child spans p1..mid, the right one mid..p2 (each recomputed, down the tree); the
    // children keep their own displacements.
    void RecomputeChildren();
    // Advances the flicker of this node and its subtrees (pre-order): a node whose countdown runs
    // out draws a new displacement within +-jitter x its length and a new countdown.
    void Jitter(float dt);
    // Deletes both subtrees.
    void DestroyChildren();
    // The leaves' midpoints from left to right, appended to points (which has room for them).
    void CollectLeafMids(Vec2* points, int32_t* count) const;
    // The owner of this node and every node below it.
    void SetOwner(LightningBolt* bolt);

    Vec2 p1{0.0f, 0.0f};
    Vec2 p2{0.0f, 0.0f};
    Vec2 mid{0.0f, 0.0f};
    float countdown = 0.0f;     // seconds until the displacement is drawn again
    float displacement = 0.0f;  // signed sideways offset of mid, in pixels
    int32_t depth = 0;          // child levels below this node
    BoltSegment* left = nullptr;
    BoltSegment* right = nullptr;
    LightningBolt* owner = nullptr;  // whose jitter and interval settings apply
};

// The settings every bolt has. The setters only store their field, except where LightningBolt
// overrides them.
class LightningBoltBase {
public:
    virtual void SetSprite(Image* image) { sprite = image; }
    virtual void SetDepth(int32_t d) { depth = d; }
    virtual void SetJitter(float value) { jitter = value; }
    virtual void SetMinInterval(float seconds) { minInterval = seconds; }
    virtual void SetMaxInterval(float seconds) { maxInterval = seconds; }
    virtual void SetSpacing(float pixels) { spacing = pixels; }
    virtual void SetBlend(BlendMode mode) { blend = mode; }
    virtual void SetUserData(void* data) { userData = data; }

    Image* sprite = nullptr;  // stamped along the bolt; owned by the image cache
    int32_t depth = 5;        // subdivision depth used when the bolt is constructed
    float minInterval = 0.0f;
    float maxInterval = 0.1f;  // seconds between two draws of a displacement
    float jitter = 0.25f;      // largest displacement as a fraction of the segment's length
    float spacing = 5.0f;      // pixels between two stamps
    BlendMode blend = BlendMode::Add;
    void* userData = nullptr;  // the owner's record (an object link keeps its link here)
    float halfWidth = 0.0f;    // the sprite's integer half size
    float halfHeight = 0.0f;

protected:
    LightningBoltBase() = default;
    // Bolts are deleted as themselves, never through the base.
    ~LightningBoltBase() = default;
    LightningBoltBase(const LightningBoltBase&) = default;
    LightningBoltBase& operator=(const LightningBoltBase&) = default;
};

class LightningBolt final : public LightningBoltBase {
public:
    // The tree built to the base's depth, straight, with both ends at (0, 0).
    LightningBolt();
    ~LightningBolt();
    LightningBolt(const LightningBolt&) = delete;
    LightningBolt& operator=(const LightningBolt&) = delete;
    // Takes the other's tree (arrays of arcs move their elements).
    LightningBolt(LightningBolt&& other) noexcept;
    LightningBolt& operator=(LightningBolt&& other) noexcept;

    // Stores the sprite and its half size, then shifts the ends by it anew. Callers set the sprite
    // before the end points.
    void SetSprite(Image* image) override;
    // Rebuilds the tree to depth d (the base's depth field is left alone).
    void SetDepth(int32_t d) override;

    // The ends are stored shifted by minus the half sprite size, so that a sprite stamped with its
    // top-left corner at a point of the line is centred on it. With rebuild (recompute) the inner
    // points follow at once; otherwise only when the segments next re-jitter.
    void SetEndpoints(const Vec2& from, const Vec2& to, bool rebuild);
    void SetStartPoint(const Vec2& point, bool recompute);
    void SetEndPoint(const Vec2& point, bool recompute);

    // Stamps the sprite along root.p1, the leaves' midpoints and root.p2 every `spacing` pixels,
    // and once more at the end. Nothing without a sprite.
    void Draw(Image* target);

    BoltSegment root;
};
