/*
 * Checks the small value types and helpers: 2D vectors, integer rectangles, a 64-bit fixed-point
 * number, sorts that carry an index array along with the keys, and the crossing of a line with a
 * rectangle. Most tests walk a table of inputs and expected results, chosen at the edges: shared
 * borders, rounding of negative values, overflow, division by zero and empty ranges. The sorts of
 * floats and of fixed-point numbers go through one common checker, which compares them with
 * std::sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/fixed64.h"
#include "engine/core/line_rect.h"
#include "engine/core/rect.h"
#include "engine/core/sort.h"
#include "engine/core/vec2.h"

namespace {

constexpr int64_t kOne = Fixed64::kOne;

// 16777216 is 2^24, so a value has 24 fraction bits: 1.5 becomes 25165824. The cast drops anything
// finer.
Fixed64 Fx(double real) { return Fixed64(static_cast<int64_t>(real * 16777216.0)); }
// The value goes to unsigned before the shift, so zeros and not copies of the sign come in from
// the left.
uint32_t High(Fixed64 f) { return static_cast<uint32_t>(static_cast<uint64_t>(f.value) >> 32); }
uint32_t Low(Fixed64 f) { return static_cast<uint32_t>(static_cast<uint64_t>(f.value)); }

// ---- Vec2 ----

TEST(Vec2Test, Arithmetic) {
    Vec2 p;
    // MakePoint fills its argument and returns a reference to that same object, not to a copy.
    EXPECT_EQ(&MakePoint(p, 3.0f, -4.0f), &p);
    EXPECT_EQ(p.x, 3.0f);
    EXPECT_EQ(p.y, -4.0f);

    Vec2 n = p.Negate();
    EXPECT_EQ(n.x, -3.0f);
    EXPECT_EQ(n.y, 4.0f);

    EXPECT_EQ(Vec2::DistanceSquared(Vec2(1.0f, 1.0f), Vec2(4.0f, 5.0f)), 25.0f);
    EXPECT_EQ(Vec2::DistanceSquared(p, p), 0.0f);

    Vec2 copy(0.0f, 0.0f);
    copy.Assign(p);
    EXPECT_EQ(copy.x, 3.0f);
    EXPECT_EQ(copy.y, -4.0f);
}

TEST(Vec2Test, Lerp) {
    const Vec2 a(2.0f, -2.0f);
    const Vec2 b(6.0f, 2.0f);
    struct Case {
        float t;
        Vec2 expected;
    };
    // t is not clamped: at -1 the point lies as far before a as b lies after it, 2 - (6 - 2) = -2
    // and -2 - (2 + 2) = -6.
    const Case cases[] = {{0.0f, {2.0f, -2.0f}}, {0.5f, {4.0f, 0.0f}}, {1.0f, {6.0f, 2.0f}}, {-1.0f, {-2.0f, -6.0f}}};
    for (const Case& c : cases) {
        Vec2 out;
        Vec2::Lerp(out, a, b, c.t);
        EXPECT_EQ(out.x, c.expected.x) << c.t;
        EXPECT_EQ(out.y, c.expected.y) << c.t;
    }
}

// ---- Rect ----

TEST(RectTest, SetAndOffsets) {
    Rect r;
    // The last two arguments shift the whole rectangle: 1 + 5 = 6 and 11 + 5 = 16 across, 2 - 2 =
    // 0 and 22 - 2 = 20 down.
    r.Set(1, 2, 11, 22, 5, -2);
    EXPECT_EQ(r.left, 6);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 16);
    EXPECT_EQ(r.bottom, 20);

    Rect moved;
    moved.CopyOffset(r, -6, 1);
    EXPECT_EQ(moved.left, 0);
    EXPECT_EQ(moved.top, 1);
    EXPECT_EQ(moved.right, 10);
    EXPECT_EQ(moved.bottom, 21);

    moved.Offset(Point{2, 3});
    EXPECT_EQ(moved.left, 2);
    EXPECT_EQ(moved.top, 4);
    EXPECT_EQ(moved.right, 12);
    EXPECT_EQ(moved.bottom, 24);

    Rect copy;
    copy.Assign(moved);
    EXPECT_EQ(copy.left, 2);
    EXPECT_EQ(copy.bottom, 24);
}

TEST(RectTest, ContainsIsHalfOpen) {
    const Rect r{0, 0, 10, 20};
    struct Case {
        Point p;
        bool inside;
    };
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so (9, 19)
    // is the last point inside. Two rectangles side by side therefore never both contain a point.
    const Case cases[] = {
        {{0, 0}, true},   {{9, 19}, true},  {{10, 0}, false}, {{0, 20}, false},
        {{-1, 5}, false}, {{5, -1}, false}, {{5, 5}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(RectTest, IntersectsCountsTouchingEdges) {
    const Rect r{0, 0, 10, 10};
    struct Case {
        Rect other;
        bool overlaps;
    };
    // Unlike Contains, this test counts the right and bottom edges: x = 10 still meets 0..10, and
    // 11 does not.
    const Case cases[] = {
        {{5, 5, 15, 15}, true},   {{10, 0, 20, 10}, true},   // shares the right edge
        {{0, 10, 10, 20}, true},  {{10, 10, 20, 20}, true},  // shares a corner
        {{11, 0, 20, 10}, false}, {{0, 11, 10, 20}, false}, {{2, 2, 4, 4}, true}, {{-5, -5, 20, 20}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Intersects(c.other), c.overlaps) << c.other.left << "," << c.other.top;
        // The answer must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.Intersects(r), c.overlaps) << c.other.left << "," << c.other.top;
    }
}

TEST(RectTest, CenterTruncatesTowardsZero) {
    struct Case {
        Rect r;
        Point expected;
    };
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    // (-3 + 0) / 2 = -1.5 gives -1, and (-5 + 0) / 2 = -2.5 gives -2, where an arithmetic shift
    // would round down to -2 and -3. In the last row the two x values add up to nearly 2^32, so
    // the sum needs more than 32 bits.
    const Case cases[] = {
        {{-3, 1, 0, 4}, {-1, 2}},
        {{-4, -5, -1, 0}, {-2, -2}},
        {{0, 0, 640, 480}, {320, 240}},
        {{kMax - 1, kMin, kMax, kMin + 1}, {kMax - 1, kMin + 1}},  // no overflow in the sums
    };
    for (const Case& c : cases) {
        Point p = c.r.GetCenter();
        EXPECT_EQ(p.x, c.expected.x) << c.r.left << ".." << c.r.right;
        EXPECT_EQ(p.y, c.expected.y) << c.r.top << ".." << c.r.bottom;
    }
}

// ---- Fixed64 ----

TEST(Fixed64Test, DefaultIsZero) {
    Fixed64 f;
    EXPECT_EQ(f.value, 0);
}

TEST(Fixed64Test, AddWraps) {
    Fixed64 f(Fx(1.5));
    f.Add(Fx(-2.0));
    EXPECT_EQ(f.value, Fx(-0.5).value);
    Fixed64 top(std::numeric_limits<int64_t>::max());
    // Signed overflow is undefined in C++, so the addition cannot be a plain signed one if this
    // wrap is to be relied on.
    top.Add(Fixed64(1));
    EXPECT_EQ(top.value, std::numeric_limits<int64_t>::min());
}

TEST(Fixed64Test, Mul) {
    struct Case {
        Fixed64 a;
        Fixed64 b;
        int64_t expected;
    };
    // The raw values are multiplied, the product is cut to 64 bits and only then shifted right by
    // 24. The order shows in the row with 2^80: shifting first would leave 2^56 instead of 0.
    const Case cases[] = {
        {Fx(1.5), Fx(2.0), Fx(3.0).value},
        {Fx(-1.5), Fx(2.0), Fx(-3.0).value},
        {Fx(-0.5), Fx(-0.5), Fx(0.25).value},
        {Fixed64(-1), Fixed64(1), -1},  // the shift is arithmetic: -2^-48 rounds down, not to 0
        {Fixed64(int64_t{1} << 40), Fixed64(int64_t{1} << 40), 0},       // 2^80 keeps its low 64 bits
        {Fixed64(std::numeric_limits<int64_t>::max()), Fixed64(2), -1},  // wraps to -2, then >> 24
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fixed64::Mul(c.a, c.b).value, c.expected) << c.a.value << " * " << c.b.value;
    }
}

TEST(Fixed64Test, MulFloat) {
    EXPECT_EQ(Fixed64::MulFloat(Fx(2.0), 0.5f).value, kOne);
    EXPECT_EQ(Fixed64::MulFloat(Fx(3.0), -0.25f).value, Fx(-0.75).value);
    // The factor is turned into fixed point before the multiplication: 1e-9 * 2^24 is about 0.017,
    // which becomes 0. The true product would still have been representable, so small factors lose
    // everything.
    EXPECT_EQ(Fixed64::MulFloat(Fx(1000.0), 1e-9f).value, 0);  // the factor truncates to 0
    // Converting NaN to an integer is undefined in C++, so it needs a case of its own, which
    // yields 0.
    EXPECT_EQ(Fixed64::MulFloat(Fx(5.0), std::nanf("")).value, 0);
    // A factor too large for the type is held at the largest 64-bit value, and the product then
    // wraps as in Mul. Here that gives 2^87 - 2^24, whose low 64 bits are -2^24, and so a raw
    // result of -1.
    EXPECT_EQ(Fixed64::MulFloat(Fixed64(kOne), 1e30f).value,
              Fixed64::Mul(Fixed64(kOne), Fixed64(std::numeric_limits<int64_t>::max())).value);
}

TEST(Fixed64Test, DivGivesWholeQuotient) {
    struct Case {
        Fixed64 a;
        Fixed64 b;
        int64_t expected;
    };
    // The raw values are divided as integers and the quotient is then shifted left by 24, so only
    // whole results come out: 765 / 4 = 191.25 gives 191. With the smallest value as dividend, the
    // shift pushes every set bit out, which leaves 0.
    const Case cases[] = {
        {Fx(3.0), Fx(2.0), kOne},
        {Fx(-3.0), Fx(2.0), -kOne},  // truncated towards zero
        {Fx(3.0), Fx(-2.0), -kOne},
        {Fx(-3.0), Fx(-2.0), kOne},
        {Fx(7.5), Fx(2.0), Fx(3.0).value},  // the fraction of the quotient is dropped
        {Fx(255.0 * 3), Fx(4.0), Fx(191.0).value},
        {Fx(1.0), Fx(3.0), 0},
        // The smallest value over -1 overflows; it wraps instead of being undefined.
        {Fixed64(std::numeric_limits<int64_t>::min()), Fixed64(-1), 0},
        {Fixed64(std::numeric_limits<int64_t>::min()), Fixed64(1), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fixed64::Div(c.a, c.b).value, c.expected) << c.a.value << " / " << c.b.value;
    }
}

TEST(Fixed64Test, DivByZeroSaturates) {
    // The sign of the dividend picks the limit, and 0 counts as positive. The limits are plus and
    // minus (2^59 - 1), not the ends of the 64-bit range, so code that looks for a saturated
    // result must compare with these.
    for (int64_t a : {int64_t{0}, kOne, std::numeric_limits<int64_t>::max()}) {
        Fixed64 q = Fixed64::Div(Fixed64(a), Fixed64());
        EXPECT_EQ(High(q), 0x07FFFFFFu) << a;
        EXPECT_EQ(Low(q), 0xFFFFFFFFu) << a;
    }
    for (int64_t a : {-kOne, int64_t{-1}, std::numeric_limits<int64_t>::min()}) {
        Fixed64 q = Fixed64::Div(Fixed64(a), Fixed64());
        EXPECT_EQ(High(q), 0xF8000000u) << a;
        EXPECT_EQ(Low(q), 1u) << a;
    }
}

TEST(Fixed64Test, ComparisonsAreSigned) {
    EXPECT_TRUE(Fixed64::IsGreater(Fx(1.0), Fx(-2.0)));
    EXPECT_FALSE(Fixed64::IsGreater(Fx(-2.0), Fx(1.0)));
    EXPECT_FALSE(Fixed64::IsGreater(Fx(1.0), Fx(1.0)));
    // Compared as unsigned, the smallest value would be 2^63 and count as the larger one.
    EXPECT_TRUE(Fixed64::IsLess(Fixed64(std::numeric_limits<int64_t>::min()), Fixed64(0)));
    EXPECT_FALSE(Fixed64::IsLess(Fx(1.0), Fx(1.0)));
}

// ---- Sorting with a companion array ----

template <typename Key>
struct SortCase {
    std::vector<Key> keys;
    std::vector<uint32_t> indices;
};

// Deterministic keys with many duplicates, so that equal keys and long runs are exercised.
std::vector<float> SampleKeys(int n, uint32_t seed) {
    std::vector<float> keys;
    for (int i = 0; i < n; ++i) {
        seed = seed * 214013u + 2531011u;
        // Gives one of 13 values from -3.0 to 3.0 in steps of 0.5, so 100 keys must repeat, and
        // each value is exact both as a float and in fixed point. The cast to int comes before the
        // subtraction, since an unsigned 0 - 6 would wrap.
        keys.push_back(static_cast<float>(static_cast<int>((seed >> 16) % 13) - 6) * 0.5f);
    }
    return keys;
}

// These overloads let the checker compare both key types as double. The raw fixed-point keys used
// here reach at most 3 * 2^24, which a double holds exactly.
float KeyOf(float f) { return f; }
double KeyOf(Fixed64 f) { return static_cast<double>(f.value); }

// Key comes first so that a caller names only that type and Sort is deduced. With Key fixed, a
// lambda without captures converts to the function pointer make.
template <typename Key, typename Sort>
void CheckSortsWithCompanion(Sort sort, Key (*make)(float)) {
    for (int n : {1, 2, 3, 5, 16, 100}) {
        for (bool ascending : {true, false}) {
            std::vector<Key> keys;
            for (float f : SampleKeys(n, static_cast<uint32_t>(n))) keys.push_back(make(f));
            const std::vector<Key> original = keys;
            std::vector<uint32_t> indices(n);
            for (int i = 0; i < n; ++i) indices[i] = static_cast<uint32_t>(i);

            // Both bounds are inclusive, hence n - 1.
            sort(keys.data(), 0, n - 1, ascending, indices.data());

            std::vector<double> expected;
            for (const Key& k : original) expected.push_back(KeyOf(k));
            if (ascending) {
                std::sort(expected.begin(), expected.end());
            } else {
                // Sorting through reverse iterators leaves the largest value at the front.
                std::sort(expected.rbegin(), expected.rend());
            }
            // Sorted, the indices must read 0 to n - 1. Without this, an index that appears twice
            // among equal keys would pass the check that key and index belong together.
            std::vector<uint32_t> seen = indices;
            std::sort(seen.begin(), seen.end());
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(KeyOf(keys[i]), expected[i]) << "n " << n << " at " << i;
                // Each key travelled with its own index, and every index is still there once.
                EXPECT_EQ(KeyOf(keys[i]), KeyOf(original[indices[i]])) << "n " << n << " at " << i;
                EXPECT_EQ(seen[i], static_cast<uint32_t>(i));
            }
        }
    }
}

TEST(SortTest, FloatsSortWithTheirIndices) {
    CheckSortsWithCompanion<float>(SortFloatsWithIndex, [](float f) { return f; });
}

TEST(SortTest, Fixed64SortWithTheirIndices) {
    CheckSortsWithCompanion<Fixed64>(SortFixed64WithIndex, [](float f) { return Fx(f); });
}

// Equal keys end up in the order this partitioning produces (not a stable order): the particle
// culls see the same picks on every run.
TEST(SortTest, EqualKeysFollowThePartitioning) {
    float keys[] = {2.0f, 1.0f, 2.0f, 1.0f};
    uint32_t indices[] = {0, 1, 2, 3};
    SortFloatsWithIndex(keys, 0, 3, true, indices);
    EXPECT_EQ(std::vector<float>(keys, keys + 4), (std::vector<float>{1.0f, 1.0f, 2.0f, 2.0f}));
    // A stable sort would give 1, 3, 0, 2. Here index 3 comes before 1 although both keys are 1.0,
    // so replacing the algorithm, even with a correct one, can change this result.
    EXPECT_EQ(std::vector<uint32_t>(indices, indices + 4), (std::vector<uint32_t>{3, 1, 0, 2}));

    // The same pattern with large and small swapped and the order descending, so both sorts must
    // treat ties alike.
    Fixed64 fixed[] = {Fx(1.0), Fx(2.0), Fx(1.0), Fx(2.0)};
    uint32_t fixedIndices[] = {0, 1, 2, 3};
    SortFixed64WithIndex(fixed, 0, 3, false, fixedIndices);
    EXPECT_EQ(std::vector<uint32_t>(fixedIndices, fixedIndices + 4), (std::vector<uint32_t>{3, 1, 0, 2}));
}

TEST(SortTest, SortsOnlyTheGivenRangeAndWorksWithoutCompanion) {
    float keys[] = {9.0f, 5.0f, 3.0f, 4.0f, 1.0f, 0.0f};
    // Sorts positions 1 to 4 only. The 9 in front and the 0 behind would both move if the range
    // were overrun, and a null index array means that the keys are sorted alone.
    SortFloatsWithIndex(keys, 1, 4, true, nullptr);
    EXPECT_EQ(std::vector<float>(keys, keys + 6), (std::vector<float>{9.0f, 1.0f, 3.0f, 4.0f, 5.0f, 0.0f}));
}

TEST(SortTest, EmptyRangeDoesNothing) {
    float keys[] = {3.0f, 1.0f};
    uint32_t indices[] = {0, 1};
    SortFloatsWithIndex(keys, 1, 0, true, indices);
    // An upper bound below the lower one must return before any element is touched, so null arrays
    // are fine here.
    SortFloatsWithIndex(nullptr, 0, -1, true, nullptr);
    SortFixed64WithIndex(nullptr, 5, 2, false, nullptr);
    EXPECT_EQ(keys[0], 3.0f);
    EXPECT_EQ(indices[0], 0u);
}

// ---- Line and rectangle ----

TEST(LineRectTest, CrossingPoints) {
    struct Case {
        const char* name;
        int32_t a, b, c;
        int32_t xmin, ymin, xmax, ymax;
        bool result;
        int32_t x1, y1, x2, y2;
    };
    // The line is a * x + b * y + c = 0, so 4, -1, -4 is y = 4x - 4, which meets y = 0 at x = 1
    // and y = 20 at x = 6. The crossing with the smaller y comes first, and for a horizontal line
    // the left one. Fractions are cut towards zero: x = 2.5 gives 2 and -2.5 gives -2. With a and
    // b both 0 there is no line to cross.
    const Case cases[] = {
        {"vertical", 1, 0, -5, 0, 0, 10, 20, true, 5, 0, 5, 20},
        {"vertical on the left edge", 1, 0, 0, 0, 0, 10, 20, true, 0, 0, 0, 20},
        {"steep, top to bottom", 4, -1, -4, 0, 0, 10, 20, true, 1, 0, 6, 20},
        {"truncates", 2, 0, -5, 0, 0, 10, 20, true, 2, 0, 2, 20},
        {"truncates towards zero", 2, 0, 5, -10, 0, 10, 20, true, -2, 0, -2, 20},
        {"left side to bottom", 1, -1, 5, 0, 0, 10, 10, true, 0, 5, 5, 10},
        {"right side to bottom", 1, 1, -15, 0, 0, 10, 10, true, 10, 5, 5, 10},
        {"top to left side", 1, 1, -5, 0, 0, 10, 10, true, 5, 0, 0, 5},
        {"top to right side", 1, -1, -5, 0, 0, 10, 10, true, 5, 0, 10, 5},
        {"horizontal, both sides", 0, 1, -4, 0, 0, 10, 10, true, 0, 4, 10, 4},
        {"misses on the right", 1, 0, -15, 0, 0, 10, 20, false, 0, 0, 0, 0},
        {"misses below", 0, 1, -11, 0, 0, 10, 10, false, 0, 0, 0, 0},
        {"no line", 0, 0, 3, 0, 0, 10, 10, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool result = IntersectLineRect(c.a, c.b, c.c, c.xmin, c.ymin, c.xmax, c.ymax, x1, y1, x2, y2);
        EXPECT_EQ(result, c.result) << c.name;
        // The zeros in the rows that miss are only fillers; what the outputs hold after a false
        // result is not checked.
        if (!c.result) continue;
        EXPECT_EQ(x1, c.x1) << c.name;
        EXPECT_EQ(y1, c.y1) << c.name;
        EXPECT_EQ(x2, c.x2) << c.name;
        EXPECT_EQ(y2, c.y2) << c.name;
    }
}

// Coefficients and coordinates whose products leave 32 bits still give the right crossings:
// y = 3x - 150000 written with coefficients 10000 times larger.
TEST(LineRectTest, LargeCoefficients) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // At y = 0, x = 1500000000 / 30000 = 50000. At y = 100000 the numerator is 1500000000 +
    // 1000000000 = 2500000000, which is above the signed 32-bit maximum, and 2500000000 / 30000 is
    // cut to 83333.
    EXPECT_TRUE(IntersectLineRect(30000, -10000, -1500000000, 0, 0, 100000, 100000, x1, y1, x2, y2));
    EXPECT_EQ(x1, 50000);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(x2, 83333);
    EXPECT_EQ(y2, 100000);
}

}  // namespace
