/*
 * Supplies the shared brushwork for bricks: distance functions that say how far a point lies from
 * a shape, faces that give a colour for each point, and painters that combine the two on a canvas.
 * Slabs and symbols end in PaintBevelled with fixed light settings, while flat marks and rivets go
 * through PaintShape. Painting is layered, so call order matters: the slab goes down first, and
 * AddInnerGlow depends on the coverage already there.
 */
#include "tools/datagen/art_bricks_paint.h"

#include <algorithm>
#include <cmath>

namespace datagen::art::bricks {

Rgb Lighten(Rgb colour, float k) { return colour + (Rgb{1.0f, 1.0f, 1.0f} - colour) * Clamp01(k); }

Rgb Grey(float v) { return {v, v, v}; }

float SdSlab(Vec2 p, float inset, float radius) {
    // The corner radius shrinks by half the inset but stays at least 0.5: inset 2 with radius 1.5
    // gives 1.5 - 1 = 0.5.
    return SdRoundBox(p, kCentre, {kHalf.x - inset, kHalf.y - inset}, std::max(0.5f, radius - inset * 0.5f));
}

Face GlossFace(Rgb colour) {
    return [colour](Vec2 p) {
        const float t = Clamp01(p.y / float(kHeight));
        // The two ramps do not meet at 0.45: the upper ends a little lighter than the colour, the
        // lower starts at 0.92 of it, which leaves a crisp edge across the face.
        Rgb c = t < 0.45f ? Mix(Lighten(colour, 0.42f), Lighten(colour, 0.06f), t / 0.45f)
                          : Mix(colour * 0.92f, colour * 0.55f, (t - 0.45f) / 0.55f);
        // A thin specular streak along the upper face catches the light of the scene.
        if (p.y > 2.0f && p.y < 3.0f && p.x > 4.0f && p.x < 21.0f) c = Lighten(c, 0.35f);
        return c;
    };
}

Face MetalFace(const Metal& metal) {
    return [metal](Vec2 p) {
        // The horizon leans a little, as on a polished slab seen from above the play field.
        const float t = Clamp01((p.y - 1.0f + (p.x - kCentre.x) * 0.06f) / float(kHeight - 2));
        // At ten pixels right of centre the lean adds 0.6 to the height, so the ramp is read
        // slightly further down there.
        return MetalRamp(metal.light, metal.mid, metal.dark, t);
    };
}

void PaintSlab(Canvas& canvas, const Distance& shape, const Face& face, float bevelWidth) {
    Bevel bevel;
    bevel.width = bevelWidth;
    bevel.light = 0.8f;
    bevel.shadow = 0.62f;
    bevel.rim = 0.55f;
    PaintBevelled(canvas, shape, face, bevel, 0, 0, canvas.Width(), canvas.Height());
}

void PaintSlab(Canvas& canvas, const Face& face, float bevelWidth, float inset, float radius) {
    PaintSlab(
        canvas, [inset, radius](Vec2 p) { return SdSlab(p, inset, radius); }, face, bevelWidth);
}

void PaintSymbol(Canvas& canvas, const Distance& shape, Rgb fill, float outline, Rgb outlineColour) {
    if (outline > 0.0f) {
        // Subtracting the outline from the distance grows the shape by that many pixels. It is
        // painted first, so the symbol then covers all but the rim.
        PaintShape(
            canvas, [&](Vec2 p) { return shape(p) - outline; }, [&](Vec2, float) { return outlineColour; }, 0.85f);
    }
    Bevel bevel;
    bevel.width = 1.2f;
    bevel.light = 0.55f;
    bevel.shadow = 0.35f;
    bevel.rim = 0.15f;
    PaintBevelled(
        canvas, shape, [fill](Vec2) { return fill; }, bevel, 0, 0, canvas.Width(), canvas.Height());
}

void PaintFlat(Canvas& canvas, const Distance& shape, Rgb fill, float opacity) {
    PaintShape(
        canvas, shape, [fill](Vec2, float) { return fill; }, opacity);
}

void AddInnerGlow(Canvas& canvas, Vec2 centre, float radius, Rgb colour) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float cover = canvas.Coverage(x, y);
            // Pixels less than half covered are skipped, which keeps the light off the open
            // corners.
            if (cover < 0.5f) continue;
            const Vec2 d = Vec2{float(x) + 0.5f, float(y) + 0.5f} - centre;
            // The light falls to about 0.37 at one radius and drops under the 0.002 cut-off near
            // 2.5 radii.
            const float k = std::exp(-Dot(d, d) / (radius * radius));
            if (k > 0.002f) canvas.AddLight(x, y, colour * (k * cover));
        }
    }
}

float SdCapsule(Vec2 p, Vec2 a, Vec2 b, float radius) { return SdSegment(p, a, b) - radius; }

float SdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) { return SdPolygon(p, {a, b, c}); }

float SdPolyline(Vec2 p, const std::vector<Vec2>& points, float radius) {
    // With fewer than two points this huge distance remains, so nothing is drawn.
    float d = 1e9f;
    for (size_t i = 1; i < points.size(); ++i) d = std::min(d, SdSegment(p, points[i - 1], points[i]));
    return d - radius;
}

float SdArrow(Vec2 p, Vec2 from, Vec2 to, float shaft, float head, float headHalfWidth) {
    const Vec2 along = to - from;
    const float length = Length(along);
    // The two end points must differ, since the direction is divided by their distance.
    const Vec2 u = along * (1.0f / length);
    const Vec2 n{-u.y, u.x};
    const Vec2 base = to - u * head;
    const float headShape = SdTriangle(p, to, base + n * headHalfWidth, base - n * headHalfWidth);
    // The shaft runs half a pixel into the head so that no seam shows. From x 12.5 to 22.5 with a
    // head of 4, the base is at 18.5 and the shaft's axis ends at 19.
    return Union(SdCapsule(p, from, base + u * 0.5f, shaft), headShape);
}

void PaintRivets(Canvas& canvas, Rgb colour, float inset) {
    const float left = inset + 0.5f, right = float(kWidth) - inset - 0.5f;
    const float top = inset + 0.5f, bottom = float(kHeight) - inset - 0.5f;
    for (const Vec2 c : {Vec2{left, top}, Vec2{right, top}, Vec2{left, bottom}, Vec2{right, bottom}}) {
        // The shadow goes down before the rivet, shifted to the lower right, so only its far edge
        // stays visible.
        PaintFlat(
            canvas,
            [c](Vec2 p) {
                return SdCircle(p, c + Vec2{0.35f, 0.35f}, 1.25f);
            },
            colour * 0.3f, 0.7f);
        PaintShape(
            canvas, [c](Vec2 p) { return SdCircle(p, c, 1.2f); },
            [c, colour](Vec2 p, float) {
                // Half lit at the centre; 0.6 up and 0.6 left gives 0.5 + 1.2 * 0.45 = 1.04,
                // clamped to full light.
                const float lit = Clamp01(0.5f - (p.x - c.x + p.y - c.y) * 0.45f);
                return Mix(colour * 0.55f, Lighten(colour, 0.6f), lit);
            });
    }
}

}  // namespace datagen::art::bricks
