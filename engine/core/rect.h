#pragma once

#include <cstdint>

struct Point {
    int32_t x;
    int32_t y;
};

// An integer rectangle. Contains is half-open (right and bottom excluded) while Intersects counts
// rectangles that merely touch as overlapping: the two callers' needs differ.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    Rect& Set(int32_t l, int32_t t, int32_t r, int32_t b, int32_t dx = 0, int32_t dy = 0) {
        left = l + dx;
        top = t + dy;
        right = r + dx;
        bottom = b + dy;
        return *this;
    }

    Rect& CopyOffset(const Rect& source, int32_t dx, int32_t dy) {
        return Set(source.left, source.top, source.right, source.bottom, dx, dy);
    }

    Rect& Offset(const Point& d) {
        left += d.x;
        right += d.x;
        top += d.y;
        bottom += d.y;
        return *this;
    }

    Rect& Assign(const Rect& other) {
        left = other.left;
        top = other.top;
        right = other.right;
        bottom = other.bottom;
        return *this;
    }

    bool Contains(const Point& p) const { return left <= p.x && p.x < right && top <= p.y && p.y < bottom; }

    bool Intersects(const Rect& other) const {
        int32_t minRight = right < other.right ? right : other.right;
        int32_t maxLeft = left > other.left ? left : other.left;
        int32_t minBottom = bottom < other.bottom ? bottom : other.bottom;
        int32_t maxTop = top > other.top ? top : other.top;
        return minRight >= maxLeft && minBottom >= maxTop;
    }

    // Truncates towards zero; the sums are taken in 64 bits so that far-out edges cannot overflow.
    Point GetCenter() const {
        return Point{static_cast<int32_t>((static_cast<int64_t>(left) + right) / 2),
                     static_cast<int32_t>((static_cast<int64_t>(top) + bottom) / 2)};
    }
};
