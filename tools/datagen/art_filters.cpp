/*
 * Computes new fields from an input field that is left unchanged: soft blurs, added margins, depth
 * inside a shape, and light on a height map. Blur alternates passes over rows and columns, and
 * InsideDistance solves columns and then rows with DistanceLine, so the second direction works on
 * the result of the first. Blur counts everything beyond the field as zero and can't spread past
 * its edge; Pad adds empty room for that.
 */
#include "tools/datagen/art_filters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace datagen::art {

namespace {

// One box pass along rows (step 1) or columns (step width), edges treated as zero.
void BoxPass(const std::vector<float>& in, std::vector<float>& out, int length, int lines, int along, int across,
             int radius) {
    // The divisor is the full window even near the ends, so values fade there: radius 1 turns 3,
    // 0, 0 into 1, 1, 0.
    const float scale = 1.0f / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const size_t base = size_t(line) * size_t(across);
        float sum = 0.0f;
        for (int i = 0; i <= radius && i < length; ++i) sum += in[base + size_t(i) * size_t(along)];
        for (int i = 0; i < length; ++i) {
            out[base + size_t(i) * size_t(along)] = sum * scale;
            // The sum slides by one cell per step, so the cost doesn't grow with the radius. in
            // and out must be separate, because the cell dropped here has already been written in
            // out.
            const int add = i + radius + 1, drop = i - radius;
            if (add < length) sum += in[base + size_t(add) * size_t(along)];
            if (drop >= 0) sum -= in[base + size_t(drop) * size_t(along)];
        }
    }
}

// Squared distance transform of one line (Felzenszwalb and Huttenlocher's lower envelope of
// parabolas); "far" stands for infinity so the arithmetic stays finite.
constexpr float kFar = 1e20f;

// Gives d[q] the smallest (q - p)^2 + f[p] over the line. v lists the parabolas that are lowest
// somewhere, from left to right, and v[k] rules from z[k] to z[k + 1], so z needs n + 1 entries.
void DistanceLine(const std::vector<float>& f, std::vector<float>& d, int n, std::vector<int>& v,
                  std::vector<float>& z) {
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    // Where the parabolas of q and p cross, with q > p: cells 0 and 3, both holding 0, meet at 9 /
    // 6 = 1.5.
    auto intersection = [&](int q, int p) {
        return ((f[size_t(q)] + float(q) * float(q)) - (f[size_t(p)] + float(p) * float(p))) / float(2 * q - 2 * p);
    };
    for (int q = 1; q < n; ++q) {
        float s = intersection(q, v[size_t(k)]);
        // The new parabola hides those whose stretch starts at or after the crossing. z[0] is
        // minus infinity, which stops the loop at the first one.
        while (s <= z[size_t(k)]) {
            --k;
            s = intersection(q, v[size_t(k)]);
        }
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = std::numeric_limits<float>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[size_t(k) + 1] < float(q)) ++k;
        const int p = v[size_t(k)];
        d[size_t(q)] = (float(q) - float(p)) * (float(q) - float(p)) + f[size_t(p)];
    }
}

}  // namespace

// Three box passes come close to a Gaussian and spread a pixel up to three times the radius each
// way.
Field Blur(const Field& field, int radius) {
    if (radius <= 0 || field.values.empty()) return field;
    Field out = field;
    std::vector<float> scratch(field.values.size());
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(out.values, scratch, field.width, field.height, 1, field.width, radius);
        // Columns: line = x, step along = width; base index is x itself.
        const float scale = 1.0f / float(2 * radius + 1);
        for (int x = 0; x < field.width; ++x) {
            float sum = 0.0f;
            for (int i = 0; i <= radius && i < field.height; ++i)
                sum += scratch[size_t(i) * size_t(field.width) + size_t(x)];
            for (int y = 0; y < field.height; ++y) {
                out.values[size_t(y) * size_t(field.width) + size_t(x)] = sum * scale;
                const int add = y + radius + 1, drop = y - radius;
                if (add < field.height) sum += scratch[size_t(add) * size_t(field.width) + size_t(x)];
                if (drop >= 0) sum -= scratch[size_t(drop) * size_t(field.width) + size_t(x)];
            }
        }
    }
    return out;
}

Field Pad(const Field& field, int margin) {
    Field out(field.width + 2 * margin, field.height + 2 * margin);
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) out.At(x + margin, y + margin) = field.At(x, y);
    }
    return out;
}

Field InsideDistance(const Field& coverage, bool borderIsOutside) {
    const int w = coverage.width, h = coverage.height;
    Field out(w, h);
    if (w == 0 || h == 0) return out;
    const int n = std::max(w, h);
    std::vector<float> f(size_t(n) + 1), d(size_t(n) + 1), z(size_t(n) + 2);
    std::vector<int> v(size_t(n) + 1);
    std::vector<float> grid(size_t(w) * size_t(h));
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = coverage.values[i] >= 0.5f ? kFar : 0.0f;
    // The picture's border counts as outside, so shapes touching it still get a rim.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[size_t(y)] = grid[size_t(y) * size_t(w) + size_t(x)];
        f[size_t(h)] = borderIsOutside ? 0.0f : kFar;
        DistanceLine(f, d, h + 1, v, z);
        for (int y = 0; y < h; ++y) {
            // The border before the first pixel has no cell in f, so its squared distance is
            // worked out directly: row 2 is 3 away, giving 9.
            const float top = borderIsOutside ? float((y + 1) * (y + 1)) : kFar;
            grid[size_t(y) * size_t(w) + size_t(x)] = std::min(d[size_t(y)], top);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) f[size_t(x)] = grid[size_t(y) * size_t(w) + size_t(x)];
        f[size_t(w)] = borderIsOutside ? 0.0f : kFar;
        DistanceLine(f, d, w + 1, v, z);
        for (int x = 0; x < w; ++x) {
            // A fully covered pixel next to an outside one gets 1 - 1.5 + 1 = 0.5; at coverage 0.5
            // it gets 0. With no outside pixel and borderIsOutside false, the result is about
            // 1e10.
            const float c = coverage.At(x, y);
            if (c < 0.5f) continue;
            const float left = borderIsOutside ? float((x + 1) * (x + 1)) : kFar;
            // Distance from this pixel centre to the edge, which sits half a pixel before the first
            // outside pixel and moves with the edge pixels' coverage.
            out.At(x, y) = std::max(0.0f, std::sqrt(std::min(d[size_t(x)], left)) - 1.5f + c);
        }
    }
    return out;
}

// lx and ly point towards the light and must not both be zero, or the divisor 1 - lzn would
// vanish.
Field Relief(const Field& height, float lx, float ly, float strength) {
    Field out(height.width, height.height);
    const float lz = 1.0f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll;
    ly /= ll;
    const float lzn = lz / ll;
    for (int y = 0; y < height.height; ++y) {
        for (int x = 0; x < height.width; ++x) {
            const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, height.width - 1);
            const int y0 = std::max(y - 1, 0), y1 = std::min(y + 1, height.height - 1);
            const float gx = (height.At(x1, y) - height.At(x0, y)) / float(std::max(x1 - x0, 1)) * strength;
            const float gy = (height.At(x, y1) - height.At(x, y0)) / float(std::max(y1 - y0, 1)) * strength;
            const float nl = std::sqrt(gx * gx + gy * gy + 1.0f);
            const float dot = (-gx * lx - gy * ly + lzn) / nl;
            // Flat ground gives 0, a slope facing the light gives 1, and slopes turned away go
            // negative. With lx = 1 and ly = 0, a gx of -1 gives 1 and a gx of 1 gives about -2.4.
            out.At(x, y) = (dot - lzn) / (1.0f - lzn);
        }
    }
    return out;
}

}  // namespace datagen::art
