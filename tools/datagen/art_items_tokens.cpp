/*
 * Paints the round token behind an item symbol, in two passes with the symbol drawn between them.
 * The base pass picks a palette from the style, bevels the ring from a signed distance function,
 * sinks the face into it and, except on the bad token, adds a travelling glint. The finish pass
 * then lays gloss and a moving shine over whatever the face holds by that time, so it has to run
 * last. Both passes take the same phase, and their motion closes on itself at phase 1, so a series
 * of frames loops without a jump.
 */
#include "tools/datagen/art_items_tokens.h"

#include <cmath>
#include <vector>

#include "tools/datagen/art_objects.h"

namespace datagen::items {

namespace {

using art::Rgb;
using art::Vec2;

constexpr float kPi = 3.14159265f;
constexpr Vec2 kCentre{kItemCentre, kItemCentre};
constexpr float kRingRadius = 11.2f;
constexpr int kBadTeeth = 8;

struct Look {
    art::Metal rim;
    Rgb faceInner, faceOuter;
};

Look LookOf(TokenStyle style) {
    switch (style) {
        case TokenStyle::Good:
            return {
                {art::Hex(0xF2F8FF), art::Hex(0x9DB4CF), art::Hex(0x34445E)}, art::Hex(0x2A5FA8), art::Hex(0x0C1A3A)};
        case TokenStyle::Bad:
            return {
                {art::Hex(0xFFB0A0), art::Hex(0xE02A22), art::Hex(0x5A0A0C)}, art::Hex(0x7A1822), art::Hex(0x2A060A)};
        // A coin takes its face from its own metal: the middle tone dimmed to 90 percent in the
        // centre, running out to the dark tone at the ring.
        case TokenStyle::Bronze: {
            const art::Metal m = art::Bronze();
            return {m, m.mid * 0.9f, m.dark};
        }
        case TokenStyle::Silver: {
            const art::Metal m = art::Silver();
            return {m, m.mid * 0.9f, m.dark};
        }
        case TokenStyle::Gold:
        default: {
            const art::Metal m = art::Gold();
            return {m, m.mid * 0.9f, m.dark};
        }
    }
}

bool IsCoin(TokenStyle style) { return style != TokenStyle::Good && style != TokenStyle::Bad; }

// The saw edge of a bad token for a frame: one tooth's turn per cycle looks like a steady spin,
// since the teeth are all alike.
std::vector<Vec2> SawEdge(float phase) {
    // A full cycle turns the edge by 2*pi/8, or 45 degrees, which is two vertex steps of pi/8. At
    // phase 1 each tip therefore lands where the next tip stood at phase 0.
    const float turn = phase * 2.0f * kPi / float(kBadTeeth);
    std::vector<Vec2> v;
    for (int i = 0; i < kBadTeeth * 2; ++i) {
        const float angle = turn + float(i) * kPi / float(kBadTeeth);
        // Even vertices are tips and odd ones are valleys. A tip at 11.9 from the centre at 12
        // still fits the 24 pixel item, so a larger radius would clip the teeth.
        const float r = (i % 2) == 0 ? 11.9f : 9.4f;
        v.push_back({kCentre.x + std::sin(angle) * r, kCentre.y - std::cos(angle) * r});
    }
    return v;
}

// Signed distance to the token's whole outline, negative inside. The saw polygon is read for the
// bad style alone, so other styles may pass an empty vector.
float SdRing(Vec2 p, TokenStyle style, const std::vector<Vec2>& saw) {
    const float r = art::Length(p - kCentre);
    if (style != TokenStyle::Bad) return r - kRingRadius;
    // Deep inside or well outside the teeth only the disc matters (and is far cheaper).
    if (r < 8.0f) return r - 10.0f;
    // The teeth reach no further than 11.9, so this never overstates the distance to the edge.
    if (r > 13.5f) return r - 11.9f;
    // The minimum joins disc and saw into one shape: the valleys at 9.4 are filled up to radius
    // 10, and the teeth stand out from there to 11.9.
    return std::min(r - 10.0f, art::SdPolygon(p, saw));
}

}  // namespace

// Adds a Gaussian spot that falls to 1/e of its strength at the radius. The loop reaches three
// radii, where exp(-9) is about 0.0001 and already under the 0.002 cut-off, so the square window
// leaves no visible border.
void AddLightOnSolid(art::Canvas& canvas, Vec2 centre, float radius, Rgb colour) {
    const int reach = int(radius * 3.0f) + 1;
    for (int y = int(centre.y) - reach; y <= int(centre.y) + reach; ++y) {
        for (int x = int(centre.x) - reach; x <= int(centre.x) + reach; ++x) {
            if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height()) continue;
            // Partly covered edge pixels are left out too, which keeps light off the antialiased
            // rim.
            if (canvas.Coverage(x, y) < 0.95f) continue;
            const Vec2 d = Vec2{float(x) + 0.5f, float(y) + 0.5f} - centre;
            const float k = std::exp(-art::Dot(d, d) / (radius * radius));
            if (k > 0.002f) canvas.AddLight(x, y, colour * k);
        }
    }
}

void PaintTokenBase(art::Canvas& canvas, TokenStyle style, float phase) {
    const Look look = LookOf(style);
    art::Bevel bevel;
    bevel.width = 1.8f;
    bevel.light = 0.8f;
    bevel.shadow = 0.6f;
    bevel.rim = 0.5f;
    const auto rimFace = [&](Vec2 p) {
        return art::MetalRamp(look.rim.light, look.rim.mid, look.rim.dark, p.y / 24.0f);
    };
    // Built once per frame, because the distance function below runs for many pixels and shares
    // this polygon.
    const std::vector<Vec2> saw = style == TokenStyle::Bad ? SawEdge(phase) : std::vector<Vec2>();
    art::PaintBevelled(
        canvas, [&](Vec2 p) { return SdRing(p, style, saw); }, rimFace, bevel, 0, 0, kItemSize, kItemSize);

    // The face sits lower than the ring: its upper-left edge lies in the ring's shadow and its
    // lower-right edge catches the light.
    const float pulse = style == TokenStyle::Bad ? 1.0f + 0.35f * std::sin(phase * 2.0f * kPi) : 1.0f;
    const Vec2 towardsLight{-0.7071f, -0.7071f};
    art::PaintShape(
        canvas, [](Vec2 p) { return art::SdCircle(p, kCentre, kFaceRadius); },
        [&](Vec2 p, float d) {
            const Vec2 q = p - kCentre;
            const float r = art::Length(q) / kFaceRadius;
            Rgb colour = art::Mix(look.faceInner * pulse, look.faceOuter, art::SmoothStep(0.0f, 1.0f, r));
            // Runs from 1 at the face's border to 0 at 2.2 pixels inside it, which confines the
            // shading to a narrow band.
            const float edge = 1.0f - art::Clamp01(-d / 2.2f);
            // Cosine between the direction from the centre and the light: 1 at the upper left, -1
            // at the lower right. The length test avoids a division by zero at the centre.
            const float facing = art::Length(q) > 0.01f ? art::Dot(q * (1.0f / art::Length(q)), towardsLight) : 0.0f;
            if (facing > 0.0f) colour = colour * (1.0f - 0.55f * edge * facing);
            else colour = colour + (Rgb{1.0f, 1.0f, 1.0f} - colour) * (0.25f * edge * -facing);
            return colour;
        });
    if (style != TokenStyle::Bad) {
        // A glint travels round the ring once per cycle (the bad ring spins instead).
        const float angle = phase * 2.0f * kPi - 0.75f * kPi;
        // Halfway between face and ring edge, (11.2 + 8.4) / 2 = 9.8. With y pointing down, the
        // angle starts at the upper left and grows clockwise.
        const float r = (kRingRadius + kFaceRadius) * 0.5f;
        AddLightOnSolid(canvas, {kCentre.x + std::cos(angle) * r, kCentre.y + std::sin(angle) * r}, 1.4f,
                        Rgb{0.9f, 0.95f, 1.0f});
    }
}

void PaintTokenFinish(art::Canvas& canvas, TokenStyle style, float phase) {
    // Gloss over the upper left of the face.
    for (int y = 0; y < kItemSize; ++y) {
        for (int x = 0; x < kItemSize; ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float d = art::SdCircle(p, kCentre, kFaceRadius);
            // Staying half a pixel inside the face keeps the added light off the ring's inner
            // edge.
            if (d > -0.5f || canvas.Coverage(x, y) < 0.95f) continue;
            const Vec2 g = p - Vec2{kCentre.x - 3.0f, kCentre.y - 4.0f};
            const float gloss = std::exp(-(g.x * g.x / 18.0f + g.y * g.y / 6.0f)) * (IsCoin(style) ? 0.12f : 0.2f);
            // The shine: a bright diagonal band crossing between a quarter and two thirds of the cycle.
            const float along = ((p.x - kCentre.x) + (p.y - kCentre.y)) * 0.7071f;
            // The band's position along the diagonal runs from -15 to 15. At phase 0.46 it is
            // (0.46 - 0.25) / 0.42 = 0.5, so the band crosses the centre. Both ends lie well
            // beyond the face radius of 8.4, so the shine enters and leaves unseen.
            const float band = -15.0f + 30.0f * art::Clamp01((phase - 0.25f) / 0.42f);
            const float shine =
                (phase > 0.25f && phase < 0.67f) ? std::exp(-(along - band) * (along - band) / 2.2f) * 0.5f : 0.0f;
            canvas.AddLight(x, y, Rgb{1.0f, 1.0f, 1.0f} * (gloss + shine));
        }
    }
}

}  // namespace datagen::items
