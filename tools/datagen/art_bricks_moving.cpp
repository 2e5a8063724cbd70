// Bricks that move or move the ball: swinging and sliding bricks show their direction, the mad
// brick a jagged bolt, the field bricks arrows out of (repel) or into (attract) their centre, the
// bouncers a rubber cushion with their speed, and the ghosts a pale spectre.
#include <cmath>
#include <vector>

#include "tools/datagen/art_bricks_output.h"
#include "tools/datagen/art_bricks_paint.h"
#include "tools/datagen/art_noise.h"

namespace datagen::art::bricks {

namespace {

const Rgb kInk = Hex(0xFFFFFF);

Canvas Slab(Rgb colour, float bevel = 2.2f) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, GlossFace(colour), bevel);
    return canvas;
}

// A curved double arrow: a shaft along the middle of the arc (t from 0.2 to 0.8) and a head at
// each end, each head a triangle of three corners.
struct Head {
    Vec2 a, b, c;
};
template <class Arc>
void PaintCurvedArrow(Canvas& canvas, Arc arc, Head first, Head second) {
    PaintSymbol(
        canvas,
        [&](Vec2 p) {
            std::vector<Vec2> points;
            for (int i = 2; i <= 8; ++i) points.push_back(arc(float(i) / 10.0f));
            const float shaft = SdPolyline(p, points, 0.9f);
            const float one = SdTriangle(p, first.a, first.b, first.c);
            const float other = SdTriangle(p, second.a, second.b, second.c);
            return Union(shaft, Union(one, other));
        },
        kInk);
}

// Swinging bricks carry curved double arrows (they rock to and fro around home); sliding bricks
// straight arrows with speed lines (they travel until they meet something).
Canvas Swing(bool horizontal) {
    Canvas canvas = Slab(Hex(0x7A48E0));
    if (horizontal) {
        const auto arc = [](float t) { return Vec2{5.0f + 15.0f * t, 8.8f - 3.2f * std::sin(t * 3.14159f)}; };
        PaintCurvedArrow(canvas, arc, {{3.2f, 9.6f}, {8.2f, 6.4f}, {8.0f, 11.6f}},
                         {{21.8f, 9.6f}, {16.8f, 6.4f}, {17.0f, 11.6f}});
    } else {
        const auto arc = [](float t) { return Vec2{10.6f + 4.2f * std::sin(t * 3.14159f), 2.0f + 10.0f * t}; };
        PaintCurvedArrow(canvas, arc, {{10.2f, 0.9f}, {14.6f, 4.6f}, {8.4f, 5.0f}},
                         {{10.2f, 13.1f}, {14.6f, 9.4f}, {8.4f, 9.0f}});
    }
    return canvas;
}

Canvas Slide(bool horizontal) {
    Canvas canvas = Slab(Hex(0x12A898));
    if (horizontal) {
        PaintSymbol(
            canvas,
            [](Vec2 p) {
                const float arrows = Union(SdArrow(p, {12.5f, 7.0f}, {22.5f, 7.0f}, 0.9f, 4.0f, 3.4f),
                                           SdArrow(p, {12.5f, 7.0f}, {2.5f, 7.0f}, 0.9f, 4.0f, 3.4f));
                return arrows;
            },
            kInk);
        for (const float y : {3.3f, 10.7f}) {
            PaintFlat(
                canvas,
                [y](Vec2 p) {
                    return SdCapsule(p, {9.0f, y}, {16.0f, y}, 0.55f);
                },
                kInk, 0.75f);
        }
    } else {
        PaintSymbol(
            canvas,
            [](Vec2 p) {
                return Union(SdArrow(p, {12.5f, 7.0f}, {12.5f, 1.2f}, 0.9f, 3.6f, 3.6f),
                             SdArrow(p, {12.5f, 7.0f}, {12.5f, 12.8f}, 0.9f, 3.6f, 3.6f));
            },
            kInk);
        for (const float x : {6.5f, 18.5f}) {
            PaintFlat(
                canvas,
                [x](Vec2 p) {
                    return SdCapsule(p, {x, 4.5f}, {x, 9.5f}, 0.55f);
                },
                kInk, 0.75f);
        }
    }
    return canvas;
}

// The mad brick throws the ball anywhere: a hot face with a jagged yellow bolt.
Canvas Mad() {
    Canvas canvas = Slab(Hex(0xC81858));
    PaintSymbol(
        canvas,
        [](Vec2 p) {
            return SdPolyline(
                p, {{2.5f, 8.5f}, {7.0f, 4.0f}, {10.5f, 10.0f}, {14.5f, 3.5f}, {18.0f, 10.0f}, {22.5f, 5.0f}}, 1.05f);
        },
        Hex(0xFFE040));
    return canvas;
}

// Field bricks: a core with arrows leaving it (repel, blue) or arriving at it (attract, red), the
// colours of the field circles the game draws round them.
Canvas Field(bool repel) {
    Canvas canvas = Slab(repel ? Hex(0x2458D8) : Hex(0xD0262E));
    const Rgb ink = repel ? Hex(0xD8F0FF) : Hex(0xFFE0D0);
    PaintSymbol(
        canvas, [](Vec2 p) { return SdCircle(p, kCentre, 2.3f); }, ink);
    PaintSymbol(
        canvas,
        [repel](Vec2 p) {
            if (repel) {
                return Union(SdArrow(p, {16.0f, 7.0f}, {23.0f, 7.0f}, 0.8f, 3.3f, 2.9f),
                             SdArrow(p, {9.0f, 7.0f}, {2.0f, 7.0f}, 0.8f, 3.3f, 2.9f));
            }
            return Union(SdArrow(p, {23.0f, 7.0f}, {15.6f, 7.0f}, 0.8f, 3.3f, 2.9f),
                         SdArrow(p, {2.0f, 7.0f}, {9.4f, 7.0f}, 0.8f, 3.3f, 2.9f));
        },
        ink);
    return canvas;
}

// Bouncers are rubber: a deeply rounded cushion with a thick soft rim. Fast ones carry a double
// chevron, slow ones a lazy wave; the metal ones sit the cushion in a screwed steel frame.
void PaintSpeedSign(Canvas& canvas, bool fast, Vec2 centre, float scale) {
    if (fast) {
        PaintSymbol(
            canvas,
            [centre, scale](Vec2 p) {
                const Vec2 q = (p - centre) * (1.0f / scale);
                return scale * Union(SdPolyline(q, {{-4.5f, -3.5f}, {-1.0f, 0.0f}, {-4.5f, 3.5f}}, 1.0f),
                                     SdPolyline(q, {{0.5f, -3.5f}, {4.0f, 0.0f}, {0.5f, 3.5f}}, 1.0f));
            },
            Hex(0xFFF060));
    } else {
        PaintSymbol(
            canvas,
            [centre, scale](Vec2 p) {
                const Vec2 q = (p - centre) * (1.0f / scale);
                std::vector<Vec2> wave;
                for (int i = 0; i <= 12; ++i) {
                    const float x = -5.5f + 11.0f * float(i) / 12.0f;
                    wave.push_back({x, 1.6f * std::sin(x * 0.95f)});
                }
                return scale * SdPolyline(q, wave, 1.0f);
            },
            Hex(0xD8FFF4));
    }
}

Face Rubber(Rgb colour) {
    return [colour](Vec2 p) {
        const float t = Clamp01(p.y / float(kHeight));
        return Mix(Lighten(colour, 0.25f), colour * 0.6f, t);
    };
}

Canvas Bounce(bool fast) {
    Canvas canvas(kWidth, kHeight);
    const Rgb rubber = fast ? Hex(0xF04A18) : Hex(0x18A070);
    PaintSlab(canvas, Rubber(rubber), 3.5f, 0.0f, 6.0f);
    PaintSpeedSign(canvas, fast, kCentre, 1.0f);
    return canvas;
}

Canvas BounceMetal(bool fast) {
    Canvas canvas(kWidth, kHeight);
    const Metal steel{Hex(0xF0F4FA), Hex(0x8C98A8), Hex(0x262C36)};
    PaintSlab(canvas, MetalFace(steel), 2.4f);
    PaintRivets(canvas, Hex(0xC8D0DA), 1.6f);
    const Rgb rubber = fast ? Hex(0xF04A18) : Hex(0x18A070);
    PaintSlab(
        canvas,
        [](Vec2 p) {
            return SdRoundBox(p, kCentre, {8.6f, 4.6f}, 4.0f);
        },
        Rubber(rubber), 2.0f);
    PaintSpeedSign(canvas, fast, kCentre, 0.72f);
    return canvas;
}

// Ghosts fade in and out while they play; the picture is a pale, misty slab with a spectre on it.
Canvas Ghost(Rgb tint, uint32_t seed) {
    Canvas canvas(kWidth, kHeight);
    const ValueNoise mist(seed);
    PaintSlab(
        canvas,
        [tint, mist](Vec2 p) {
            const float m = mist.Fractal(p.x * 0.3f, p.y * 0.3f, 2);
            return Mix(Lighten(tint, 0.55f), tint * 0.62f, Clamp01(p.y / float(kHeight) * 0.8f + m * 0.4f));
        },
        1.6f);
    const Distance spectre = [](Vec2 p) {
        const float head = SdCircle(p, {12.5f, 6.0f}, 4.2f);
        const float body = SdRoundBox(p, {12.5f, 8.6f}, {4.2f, 2.8f}, 0.5f);
        // Three scallops cut from the hem.
        float hem = 1e9f;
        for (const float x : {9.7f, 12.5f, 15.3f}) hem = Union(hem, SdCircle(p, {x, 12.6f}, 1.25f));
        return Subtract(Union(head, body), hem);
    };
    PaintSymbol(canvas, spectre, Hex(0xFCFCFF), 0.8f, tint * 0.35f);
    for (const float x : {10.8f, 14.2f}) {
        PaintFlat(
            canvas,
            [x](Vec2 p) {
                return SdEllipse(p, {x, 6.0f}, {0.95f, 1.35f});
            },
            Hex(0x1A1830));
    }
    return canvas;
}

}  // namespace

void AddMovingBricks(BrickOutput& out) {
    out.Still("b_move1.bmp", Swing(true));
    out.Still("b_move2.bmp", Swing(false));
    out.Still("b_move3.bmp", Slide(true));
    out.Still("b_move4.bmp", Slide(false));
    out.Still("b_mad.bmp", Mad());
    out.Still("b_repell.bmp", Field(true));
    out.Still("b_attract.bmp", Field(false));
    out.Still("b_bounce_slow.bmp", Bounce(false));
    out.Still("b_bounce_fast.bmp", Bounce(true));
    out.Still("b_bounce_slow_metal.bmp", BounceMetal(false));
    out.Still("b_bounce_fast_metal.bmp", BounceMetal(true));
    // Three ghosts told apart by tint alone: their names and their periods disagree, so the
    // pictures make no claim about speed.
    out.Still("b_ghost.bmp", Ghost(Hex(0xB8A8F0), 3));
    out.Still("b_ghost_slow.bmp", Ghost(Hex(0x98D8E0), 5));
    out.Still("b_ghost_fast.bmp", Ghost(Hex(0xB8E4A8), 9));
}

}  // namespace datagen::art::bricks
