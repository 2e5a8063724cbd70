// The collision grid against a walk of the whole object list: for every region, the objects of
// its answers that the ball's box test lets through are exactly the walk's, in the walk's order,
// also after bricks move, change size or kind, die and come, and for bricks and regions the cells
// cannot place.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "game/world/brick.h"
#include "game/world/collision_grid.h"
#include "tests/game/world_fixture.h"

namespace {

using world_test::WorldFixture;

struct Region {
    float minX, maxX, minY, maxY;
};

// The ball's box test: touching counts.
bool Meets(const GameObject* o, const Region& r) {
    return !(o->x - o->width / 2 > r.maxX || o->x + o->width / 2 < r.minX || o->y - o->height / 2 > r.maxY ||
             o->y + o->height / 2 < r.minY);
}

bool IsType(const GameObject* o, ObjectType t) { return o->type == static_cast<uint32_t>(t); }

bool SweepKind(const GameObject* o, bool withBalls) {
    return IsType(o, ObjectType::Brick) || IsType(o, ObjectType::Paddle) || IsType(o, ObjectType::Saucer) ||
           (withBalls && IsType(o, ObjectType::Ball));
}

// What a walk of the list finds: of the kinds asked for, the objects that meet the region.
std::vector<GameObject*> Walk(const Region& r, bool bricksOnly, bool withBalls) {
    std::vector<GameObject*> out;
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        const bool kind = bricksOnly ? IsType(o, ObjectType::Brick) : SweepKind(o, withBalls);
        if (kind && Meets(o, r)) out.push_back(o);
    }
    return out;
}

std::vector<GameObject*> Meeting(const std::vector<GameObject*>& answer, const Region& r) {
    std::vector<GameObject*> out;
    for (GameObject* o : answer) {
        if (Meets(o, r)) out.push_back(o);
    }
    return out;
}

class CollisionGridTest : public WorldFixture {
protected:
    static Brick* AddBrick(float x, float y, float w, float h, BrickKind kind = BrickKind::Plain) {
        Brick* b = new Brick;
        b->x = x;
        b->y = y;
        b->width = w;
        b->height = h;
        b->kind = static_cast<uint32_t>(kind);
        objectList.Insert(b);
        return b;
    }
    static GameObject* AddObject(ObjectType type, float x, float y, int32_t layer) {
        GameObject* o = new GameObject;
        o->type = static_cast<uint32_t>(type);
        o->layer = layer;
        o->x = x;
        o->y = y;
        o->width = o->height = 10;
        objectList.Insert(o);
        return o;
    }

    // Regions of every size over the field and beyond it, the degenerate ones included.
    void ExpectSameAsWalk(const char* what) {
        SCOPED_TRACE(what);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> at(-100.0f, 740.0f), size(0.0f, 120.0f);
        std::vector<Region> regions = {
            {300, 300, 300, 300},
            {-1e9f, 1e9f, -1e9f, 1e9f},
            {std::numeric_limits<float>::quiet_NaN(), 10, 0, 10},
            {5000, 5100, 5000, 5100},
        };
        for (int i = 0; i < 300; ++i) {
            const float x = at(random), y = at(random);
            regions.push_back({x, x + size(random), y, y + size(random)});
        }
        for (const Region& r : regions) {
            for (bool withBalls : {false, true}) {
                EXPECT_EQ(Meeting(collisionGrid.SweepCandidates(r.minX, r.maxX, r.minY, r.maxY, withBalls), r),
                          Walk(r, false, withBalls))
                    << r.minX << ".." << r.maxX << " x " << r.minY << ".." << r.maxY << " balls " << withBalls;
            }
            EXPECT_EQ(Meeting(collisionGrid.BricksNear(r.minX, r.maxX, r.minY, r.maxY), r), Walk(r, true, false));
        }
        std::vector<Brick*> fields;
        for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
            if (!IsType(o, ObjectType::Brick)) continue;
            if (o->kind == static_cast<uint32_t>(BrickKind::Repel) ||
                o->kind == static_cast<uint32_t>(BrickKind::Attract))
                fields.push_back(static_cast<Brick*>(o));
        }
        EXPECT_EQ(collisionGrid.FieldBricks(), fields);
    }
};

TEST_F(CollisionGridTest, AnswersAsAWalkOfTheListThroughEveryChange) {
    // Bricks in rows that share cell edges, one over many cells, one of no size, interleaved in
    // the list with balls, a paddle and a saucer of the same layer.
    std::vector<Brick*> bricks;
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 12; ++col) {
            bricks.push_back(AddBrick(80.0f + 40.0f * col, 250.0f + 16.0f * row, 40, 16,
                                      col % 5 == 0 ? BrickKind::Repel : BrickKind::Plain));
        }
    }
    AddBrick(320, 200, 300, 64);
    AddBrick(64, 64, 0, 0);
    AddObject(ObjectType::Paddle, 300, 40, 100);
    AddObject(ObjectType::Saucer, 200, 400, 100);
    for (int i = 0; i < 8; ++i) AddObject(ObjectType::Ball, 100.0f + 50.0f * i, 150.0f, i % 2 ? 100 : 200);
    AddObject(ObjectType::Debris, 300, 300, 100);
    ExpectSameAsWalk("as built");

    bricks[3]->x += 17.5f;
    bricks[20]->y -= 40.0f;
    bricks[40]->width = 200;
    ExpectSameAsWalk("moved and widened");

    bricks[7]->kind = static_cast<uint32_t>(BrickKind::Attract);
    bricks[0]->kind = static_cast<uint32_t>(BrickKind::Plain);
    ExpectSameAsWalk("kinds changed");

    objectList.Delete(bricks[5]);
    objectList.Delete(bricks[30]);
    AddBrick(90, 90, 40, 16);
    AddObject(ObjectType::Ball, 310, 260, 100);
    ExpectSameAsWalk("bricks and a ball gone and come");

    bricks[10]->x = std::numeric_limits<float>::quiet_NaN();
    bricks[11]->width = -30;
    bricks[12]->y = 3e7f;
    ExpectSameAsWalk("bricks the cells cannot place");

    {
        // The places are held from their start: a brick moved before (as a brick's own update
        // does before the balls') is where the answers find it.
        bricks[50]->x -= 90.0f;
        const CollisionGrid::PlacesHeld held(collisionGrid);
        ExpectSameAsWalk("moved just before the places were held");
    }

    ClearGameObjects();
    ExpectSameAsWalk("an empty list");
}

}  // namespace
