/*
 * Answers which bricks, paddles, saucers and balls a region may touch by keeping brick indices in
 * the cells of a uniform grid. A query first calls Refresh, which runs Build when the list version
 * or a recorded brick box or kind has changed. CollectBricks then gathers brick indices for the
 * region, and the query turns them into object pointers. The region queries share their scratch
 * vectors and the answer vector, so a caller must finish with one answer before asking again.
 */
#include "game/world/collision_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/world/brick.h"
#include "game/world/game_object.h"

CollisionGrid collisionGrid;

namespace {

constexpr float kCellSize = 32.0f;  // about a brick: a ball's step meets a few cells
constexpr int32_t kMaxCellsPerSide = 64;
// Beyond this a float box has too little precision for the cell arithmetic to be trusted; such
// bricks (and regions) are matched with everything instead.
constexpr float kLargest = 1.0e6f;

bool Is(const GameObject* o, ObjectType t) { return o->type == static_cast<uint32_t>(t); }

bool IsFieldKind(uint32_t kind) {
    return kind == static_cast<uint32_t>(BrickKind::Repel) || kind == static_cast<uint32_t>(BrickKind::Attract);
}

// Comparing bits lets a NaN coordinate equal itself, so such a brick does not force a rebuild on
// each query. 0.0 and -0.0 count as different, which costs only a rebuild.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// NaN and infinity fail this comparison too.
bool Usable(float v) { return std::fabs(v) < kLargest; }

}  // namespace

// Clamps to the edge columns. The negated test also sends NaN to column 0, and the upper limit is
// tested before the cast so that a huge value is not converted. With originX 100 and 32 wide
// cells, x 170 gives floor(2.19), column 2.
int32_t CollisionGrid::Column(float x) const {
    const float f = std::floor((x - originX) / cellSize);
    if (!(f >= 0.0f)) return 0;
    if (f >= static_cast<float>(columns - 1)) return columns - 1;
    return static_cast<int32_t>(f);
}

int32_t CollisionGrid::Row(float y) const {
    const float f = std::floor((y - originY) / cellSize);
    if (!(f >= 0.0f)) return 0;
    if (f >= static_cast<float>(rows - 1)) return rows - 1;
    return static_cast<int32_t>(f);
}

// Reads through the stored brick pointers, so it may run only when the list version shows that no
// brick has gone since the build.
bool CollisionGrid::StillPlaced() const {
    for (const Placed& p : placed) {
        const Brick* b = p.brick;
        if (b->kind != p.kind || !SameBits(b->x, p.x) || !SameBits(b->y, p.y) || !SameBits(b->width, p.width) ||
            !SameBits(b->height, p.height))
            return false;
    }
    return true;
}

void CollisionGrid::Refresh() {
    // The version is checked first: a brick destroyed since the build must not be read.
    if (built && builtVersion == objectListVersion && (placesHeld || StillPlaced())) return;
    Build();
}

// The flag is cleared first so that Refresh checks the bricks even inside another holder. A
// version change still causes a rebuild while places are held.
CollisionGrid::PlacesHeld::PlacesHeld(CollisionGrid& held) : grid(held), wasHeld(held.placesHeld) {
    grid.placesHeld = false;
    grid.Refresh();
    grid.placesHeld = true;
}

// Restores the earlier state instead of clearing it, so an inner holder does not end an outer one.
CollisionGrid::PlacesHeld::~PlacesHeld() { grid.placesHeld = wasHeld; }

void CollisionGrid::Build() {
    built = true;
    builtVersion = objectListVersion;
    placed.clear();
    others.clear();
    balls.clear();
    fieldBricks.clear();
    unplaced.clear();

    // Counts all objects in the list, including those the grid ignores. These may come and go
    // without a rebuild, since only the relative order of the numbers matters.
    uint32_t ordinal = 0;
    for (GameObject* o = objectList.head; o != nullptr; o = o->next, ++ordinal) {
        if (Is(o, ObjectType::Brick)) {
            Brick* b = static_cast<Brick*>(o);
            placed.push_back({b, ordinal, b->kind, b->x, b->y, b->width, b->height});
            if (IsFieldKind(b->kind)) fieldBricks.push_back(b);
        } else if (Is(o, ObjectType::Paddle) || Is(o, ObjectType::Saucer)) {
            others.push_back({o, ordinal});
        } else if (Is(o, ObjectType::Ball)) {
            balls.push_back({o, ordinal});
        }
    }

    // The grid covers the bricks' boxes; regions beyond it fall into its edge cells.
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    // The first usable brick sets all four bounds; otherwise the initial zeros would stretch the
    // grid to the coordinate origin.
    bool any = false;
    std::vector<bool> usable(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        usable[i] = Usable(p.x) && Usable(p.y) && p.width >= 0.0f && p.width < kLargest && p.height >= 0.0f &&
                    p.height < kLargest;
        if (!usable[i]) {
            unplaced.push_back(static_cast<uint32_t>(i));
            continue;
        }
        const float left = p.x - p.width / 2, right = p.x + p.width / 2;
        const float bottom = p.y - p.height / 2, top = p.y + p.height / 2;
        if (!any || left < minX) minX = left;
        if (!any || right > maxX) maxX = right;
        if (!any || bottom < minY) minY = bottom;
        if (!any || top > maxY) maxY = top;
        any = true;
    }
    originX = minX;
    originY = minY;
    const float extent = std::max(maxX - minX, maxY - minY);
    // Cells grow when 32 would need too many: an extent of 640 keeps 32 and gives 21 columns,
    // while 3150 gives cells of 50 and 64 columns.
    cellSize = std::max(kCellSize, extent / static_cast<float>(kMaxCellsPerSide - 1));
    columns = std::min(kMaxCellsPerSide, static_cast<int32_t>((maxX - minX) / cellSize) + 1);
    rows = std::min(kMaxCellsPerSide, static_cast<int32_t>((maxY - minY) / cellSize) + 1);

    // Counted, then filled in list order, so each cell's bricks stay in list order.
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    // Counts go one slot up so that the running sum turns them into start offsets: counts 2, 0, 3
    // become 0, 2, 2, 5.
    cellStart.assign(cells + 1, 0);
    auto forEachCell = [&](const Placed& p, auto&& visit) {
        const int32_t c0 = Column(p.x - p.width / 2), c1 = Column(p.x + p.width / 2);
        const int32_t r0 = Row(p.y - p.height / 2), r1 = Row(p.y + p.height / 2);
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) visit(static_cast<size_t>(r) * static_cast<size_t>(columns) + c);
        }
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        if (usable[i]) forEachCell(placed[i], [&](size_t cell) { ++cellStart[cell + 1]; });
    }
    for (size_t cell = 0; cell < cells; ++cell) cellStart[cell + 1] += cellStart[cell];
    cellBricks.resize(cellStart[cells]);
    // Write positions for each cell, copied so that cellStart keeps the offsets the queries need.
    std::vector<uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < placed.size(); ++i) {
        if (usable[i])
            forEachCell(placed[i], [&](size_t cell) { cellBricks[fill[cell]++] = static_cast<uint32_t>(i); });
    }
    seenStamp.assign(placed.size(), 0);
    queryStamp = 0;
}

void CollisionGrid::CollectBricks(float minX, float maxX, float minY, float maxY) {
    found.clear();
    // When the counter wraps to 0, old stamps could match new queries, so they are wiped and
    // counting restarts at 1.
    if (++queryStamp == 0) {
        std::fill(seenStamp.begin(), seenStamp.end(), 0);
        queryStamp = 1;
    }
    if (!(Usable(minX) && Usable(maxX) && Usable(minY) && Usable(maxY))) {
        // A region the cells cannot place: every brick, as the walk would test them.
        for (size_t i = 0; i < placed.size(); ++i) found.push_back(static_cast<uint32_t>(i));
        return;
    }
    if (!placed.empty()) {
        const int32_t c0 = Column(minX), c1 = Column(maxX);
        const int32_t r0 = Row(minY), r1 = Row(maxY);
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                const size_t cell = static_cast<size_t>(r) * static_cast<size_t>(columns) + c;
                for (uint32_t k = cellStart[cell]; k < cellStart[cell + 1]; ++k) {
                    const uint32_t i = cellBricks[k];
                    if (seenStamp[i] == queryStamp) continue;  // a brick over several cells
                    seenStamp[i] = queryStamp;
                    found.push_back(i);
                }
            }
        }
    }
    // These bricks are in no cell, so adding them cannot repeat an index.
    found.insert(found.end(), unplaced.begin(), unplaced.end());
    // Placed in list order, so the index order is the list order.
    std::sort(found.begin(), found.end());
}

const std::vector<GameObject*>& CollisionGrid::SweepCandidates(float minX, float maxX, float minY, float maxY,
                                                               bool withBalls) {
    Refresh();
    CollectBricks(minX, maxX, minY, maxY);
    // The bricks and the other objects put together by their place in the list.
    merged.clear();
    for (uint32_t i : found) merged.push_back({placed[i].brick, placed[i].ordinal});
    merged.insert(merged.end(), others.begin(), others.end());
    if (withBalls) merged.insert(merged.end(), balls.begin(), balls.end());
    // Ordinals are unique, so an unstable sort still gives one fixed order.
    std::sort(merged.begin(), merged.end(), [](const Other& a, const Other& b) { return a.ordinal < b.ordinal; });
    answer.clear();
    for (const Other& m : merged) answer.push_back(m.object);
    return answer;
}

const std::vector<GameObject*>& CollisionGrid::BricksNear(float minX, float maxX, float minY, float maxY) {
    Refresh();
    CollectBricks(minX, maxX, minY, maxY);
    answer.clear();
    for (uint32_t i : found) answer.push_back(placed[i].brick);
    return answer;
}

// This vector is filled by Build and not by the region queries, so it changes only with a rebuild.
const std::vector<Brick*>& CollisionGrid::FieldBricks() {
    Refresh();
    return fieldBricks;
}
