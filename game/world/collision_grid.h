#pragma once

#include <cstdint>
#include <vector>

class Brick;
class GameObject;

// What a ball may run into, found without walking the whole object list: the bricks sit in the
// cells of a grid over the box they cover, and the few other objects a ball meets (paddles,
// saucers, and the balls when they collide with each other) in a short list. Every answer comes in
// list order, so a caller that takes the first of equally near hits picks the same object as a
// walk of the list does; and it is a superset of the objects whose box meets the region asked
// about, so the caller's own tests decide exactly as before.
//
// The grid follows the list by itself: it is built again when a ball, brick, paddle or saucer was
// inserted into or destroyed from objectList (objectListVersion), or when a brick moved, changed
// size or kind since it was built. The answers hold until the next call.
class CollisionGrid {
public:
    // Bricks whose box may meet [minX, maxX] x [minY, maxY], and every paddle and saucer (every
    // ball too with withBalls), in list order.
    const std::vector<GameObject*>& SweepCandidates(float minX, float maxX, float minY, float maxY, bool withBalls);
    // Bricks whose box may meet [minX, maxX] x [minY, maxY], in list order.
    const std::vector<GameObject*>& BricksNear(float minX, float maxX, float minY, float maxY);
    // Bricks of the repelling and attracting kinds, in list order.
    const std::vector<Brick*>& FieldBricks();

    // While one lives, the bricks' places and kinds are checked once, when it starts, instead of
    // for every answer. For one ball's update: nothing in it moves a brick or changes its kind
    // (bricks move in their own updates, in the level editor and at set-up; their kind is set
    // when they are made), and a check of every brick on every pass costs a good part of what the
    // grid saves.
    class PlacesHeld {
    public:
        explicit PlacesHeld(CollisionGrid& grid);
        ~PlacesHeld();
        PlacesHeld(const PlacesHeld&) = delete;
        PlacesHeld& operator=(const PlacesHeld&) = delete;

    private:
        CollisionGrid& grid;
        bool wasHeld;
    };

private:
    // The box and kind a brick had when it was placed in the cells.
    struct Placed {
        Brick* brick;
        uint32_t ordinal;  // place in the list among the objects the grid knows
        uint32_t kind;
        float x, y, width, height;
    };
    struct Other {
        GameObject* object;
        uint32_t ordinal;
    };

    void Refresh();
    bool StillPlaced() const;
    void Build();
    void CollectBricks(float minX, float maxX, float minY, float maxY);
    int32_t Column(float x) const;
    int32_t Row(float y) const;

    bool built = false;
    bool placesHeld = false;
    uint32_t builtVersion = 0;
    std::vector<Placed> placed;
    std::vector<Other> others;  // paddles and saucers
    std::vector<Other> balls;
    std::vector<Brick*> fieldBricks;
    std::vector<uint32_t> unplaced;  // bricks of no usable box: taken for every region
    float originX = 0.0f, originY = 0.0f, cellSize = 1.0f;
    int32_t columns = 0, rows = 0;
    std::vector<uint32_t> cellStart;   // columns * rows + 1 offsets into cellBricks
    std::vector<uint32_t> cellBricks;  // indices into placed, ascending in each cell
    std::vector<uint32_t> seenStamp;   // per placed brick: the query that last took it
    uint32_t queryStamp = 0;
    std::vector<uint32_t> found;  // indices into placed
    std::vector<Other> merged;
    std::vector<GameObject*> answer;
};

extern CollisionGrid collisionGrid;
