#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/graphics/image.h"
#include "engine/graphics/image_clip.h"

// A scan-line edge walk in floats. Edge A runs from the top vertex backwards through the vertex
// list and edge B forwards; each scan line spans from A to B, so a counter-clockwise quadrilateral
// spans nothing. The walk is bounded whatever the vertices are: the two edges take at most the
// four sides between them, only the scan lines on the image are stepped one by one, and rows
// above it are passed over in one go.

namespace {

struct Vertex {
    float x;
    float y;
    int64_t ceilY;  // first scan line at or below the vertex
};

struct Edge {
    int to = 0;         // vertex the edge runs towards
    int64_t lines = 0;  // scan lines left
    float x = 0.0f;     // x on the current scan line
    float slope = 0.0f;
};

// Scan lines ceilY(from) to ceilY(to) - 1; a negative count means the walk turned upward.
Edge MakeEdge(const Vertex* v, int from, int to) {
    Edge e;
    e.to = to;
    e.lines = v[to].ceilY - v[from].ceilY;
    if (e.lines > 0) {
        e.slope = (v[to].x - v[from].x) / (v[to].y - v[from].y);
        e.x = v[from].x + e.slope * (static_cast<float>(v[from].ceilY) - v[from].y);
    }
    return e;
}

// Moves an edge down n scan lines. Short skips add the slope line by line, as drawing does, so a
// shape looks the same whether or not it starts above the image; long ones multiply.
void Skip(Edge& e, int64_t n) {
    constexpr int64_t kStepwiseLimit = 65536;
    if (n <= kStepwiseLimit) {
        for (int64_t i = 0; i < n; ++i) e.x += e.slope;
    } else {
        e.x += e.slope * static_cast<float>(n);
    }
}

// ceil(x) as a column, held within [-1, width + 1] so that far-out edges convert safely.
int64_t Column(float x, int32_t width) {
    const float c = std::ceil(x);
    if (!(c > -1.0f)) return -1;  // also NaN from an edge of infinite slope
    if (c > static_cast<float>(width) + 1.0f) return width + 1;
    return static_cast<int64_t>(c);
}

}  // namespace

void Image::FillQuad(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                     uint16_t colour, uint8_t alpha) {
    if (alpha == 0 || !pixels) return;
    Vertex v[4];
    const int32_t xs[4] = {x1, x2, x3, x4};
    const int32_t ys[4] = {y1, y2, y3, y4};
    for (int i = 0; i < 4; ++i) {
        v[i].x = static_cast<float>(xs[i]);
        v[i].y = static_cast<float>(ys[i]);
        v[i].ceilY = static_cast<int64_t>(std::ceil(v[i].y));
    }
    int top = 0;
    for (int i = 1; i < 4; ++i) {
        if (v[i].y < v[top].y) top = i;
    }
    // A flat top edge from vertex 4 to vertex 1 starts at vertex 4, so that both edges leave it
    // downward-going along the list.
    if (top == 0 && v[3].y == v[0].y) top = 3;

    auto previous = [](int i) { return (i + 3) & 3; };
    auto next = [](int i) { return (i + 1) & 3; };
    Edge a = MakeEdge(v, top, previous(top));
    Edge b = MakeEdge(v, top, next(top));
    int sidesTaken = 2;
    int64_t y = v[top].ceilY;

    for (;;) {
        // An edge that has run out continues along the next side in its direction. When all four
        // sides have been taken the edges have met: the walk is over.
        while (a.lines == 0) {
            if (sidesTaken == 4) return;
            a = MakeEdge(v, a.to, previous(a.to));
            ++sidesTaken;
        }
        while (b.lines == 0) {
            if (sidesTaken == 4) return;
            b = MakeEdge(v, b.to, next(b.to));
            ++sidesTaken;
        }
        if (a.lines < 0 || b.lines < 0) return;

        int64_t n = std::min(a.lines, b.lines);
        if (y < 0) {
            const int64_t skipped = std::min(n, -y);
            Skip(a, skipped);
            Skip(b, skipped);
            a.lines -= skipped;
            b.lines -= skipped;
            y += skipped;
            n -= skipped;
        }
        for (; n > 0; --n, ++y) {
            if (y >= height) return;  // scan lines only go down from here
            const int64_t start = Column(a.x, width);
            const int64_t end = Column(b.x, width);
            if (end - start >= 1 && end >= 1 && start < width) DrawSpan(*this, y, start, end, colour, alpha);
            a.x += a.slope;
            b.x += b.slope;
            --a.lines;
            --b.lines;
        }
    }
}
