/*
 * Draws the wordmark and the emblem, and supplies coverage fields of their solid parts. The
 * wordmark starts from a letter coverage field, from which distances outwards give the outline and
 * halo and distances inwards give the bevel. The emblem is described in design units by a ball and
 * a table of bricks for its right half, and painting and silhouette both mirror that table. In
 * both drawings light is added first and solids go over it, with small sparkles last. A glow of
 * zero leaves out halos and sparkles, though the chrome keeps its tint from the glow colour.
 */
#include "tools/datagen/art_logo.h"

#include <algorithm>
#include <cmath>

#include "tools/datagen/art_filters.h"
#include "tools/datagen/art_noise.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_text.h"

namespace datagen::art {

bool WordmarkLetters(int width, int height, Field* letters, std::string* error) {
    return RenderTextFitted(LogoFontPath(), kGameName, width, height, 0.02f, letters, error);
}

namespace {

// Distance from every pixel outside the letters to the nearest letter pixel.
Field OutsideDistance(const Field& letters) {
    // InsideDistance measures inwards from a shape's edge, so turning the coverage inside out
    // makes it measure the background instead.
    Field inverse(letters.width, letters.height);
    for (size_t i = 0; i < letters.values.size(); ++i) inverse.values[i] = 1.0f - letters.values[i];
    return InsideDistance(inverse, false);
}

// Grows the letters by the outline width with a one pixel soft edge. For an outline of 2.5, a
// pixel at distance 2 gets 1, one at 2.5 gets 0.5 and one at 3 gets 0. The maximum keeps the
// letters' own coverage where that is higher.
Field Silhouette(const Field& letters, const Field& outside, float outline) {
    Field out(letters.width, letters.height);
    for (size_t i = 0; i < out.values.size(); ++i) {
        out.values[i] = std::max(letters.values[i], Clamp01(outline + 0.5f - outside.values[i]));
    }
    return out;
}

// Chrome reflecting a bright sky above a sharp horizon and a violet floor below.
Rgb ChromeRamp(float t) {
    // Rows of padding above and below the ink give values outside 0..1, which take the end
    // colours.
    t = Clamp01(t);
    if (t < 0.5f) return Mix(Hex(0xF4FBFF), Hex(0x72B4FF), SmoothStep(0.0f, 0.5f, t));
    // The short span from 0.5 to 0.57 makes the horizon look sharp. Neighbouring spans share their
    // end colours, so changing one colour means changing it in both places.
    if (t < 0.57f) return Mix(Hex(0x72B4FF), Hex(0x121858), SmoothStep(0.5f, 0.57f, t));
    return Mix(Hex(0x121858), Hex(0xB8A0FF), SmoothStep(0.57f, 1.0f, t));
}

// Finds the rows the letters occupy as a half-open range, so bottom - top is the ink's height.
// Coverage under one half does not count, which keeps faint antialiased fringes from stretching
// the range.
void InkRows(const Field& letters, int* top, int* bottom) {
    *top = letters.height;
    *bottom = 0;
    for (int y = 0; y < letters.height; ++y) {
        for (int x = 0; x < letters.width; ++x) {
            if (letters.At(x, y) >= 0.5f) {
                *top = std::min(*top, y);
                *bottom = std::max(*bottom, y + 1);
            }
        }
    }
    // A field with no ink yields its full height, so a caller can divide by the range.
    if (*bottom <= *top) {
        *top = 0;
        *bottom = letters.height;
    }
}

}  // namespace

// The result has the size of the input, so an outline that reaches past the field is cut off. The
// letters need at least that much empty border to keep it whole.
Field WordmarkSilhouette(const Field& letters, float outline) {
    return Silhouette(letters, OutsideDistance(letters), outline);
}

void PaintWordmark(Canvas& canvas, const Field& letters, int left, int top, const WordmarkStyle& style) {
    // Room for outline and halo around the letters. The default style gives int(7 * 3 + 2.5) + 2 =
    // 25 pixels.
    const int margin = int(style.glowRadius * 3.0f + style.outline) + 2;
    const Field padded = Pad(letters, margin);
    const Field outside = OutsideDistance(padded);
    const Field silhouette = Silhouette(padded, outside, style.outline);
    // Padding moved the letters in by the margin, so the origin moves back by as much and they
    // still land at (left, top).
    const int ox = left - margin, oy = top - margin;

    // Halo: a tight bright one and a wide soft one.
    if (style.glow > 0.0f) {
        // The lower limits keep a blur of at least one and two pixels for a tiny glow radius. The
        // default of 7 gives radii of 3 and 11.
        const Field near = Blur(silhouette, std::max(1, int(style.glowRadius * 0.45f)));
        const Field far = Blur(silhouette, std::max(2, int(style.glowRadius * 1.6f)));
        for (int y = 0; y < padded.height; ++y) {
            for (int x = 0; x < padded.width; ++x) {
                const float k = near.At(x, y) * 0.75f + far.At(x, y) * 0.45f;
                if (k > 0.001f) canvas.AddLight(ox + x, oy + y, style.glowColour * (k * style.glow));
            }
        }
    }

    // The outline: a deep navy rim that separates the chrome from any background.
    PaintField(canvas, silhouette, ox, oy, Hex(0x070B22));

    // Chrome letters: a sky-to-horizon ramp over the ink's height, lit by the bevel.
    int inkTop = 0, inkBottom = 0;
    // Measured on the padded field, so the rows match the loops below.
    InkRows(padded, &inkTop, &inkBottom);
    const Field inside = InsideDistance(padded);
    Field height(padded.width, padded.height);
    for (size_t i = 0; i < height.values.size(); ++i) {
        // The height climbs from 0 at the letter's edge to the bevel width at that same depth and
        // is flat further in. The relief thus shades the rims and leaves the middle of thick
        // strokes to the plain ramp.
        height.values[i] = SmoothStep(0.0f, style.bevel, inside.values[i]) * style.bevel;
    }
    const Field relief = Relief(Blur(height, 1), -0.8f, -1.0f, 1.0f);
    for (int y = 0; y < padded.height; ++y) {
        // Uses the pixel's centre and the ink's range, so the full ramp spans the capitals
        // whatever the padding.
        const float t = (float(y) + 0.5f - float(inkTop)) / float(inkBottom - inkTop);
        const Rgb ramp = ChromeRamp(t);
        for (int x = 0; x < padded.width; ++x) {
            const float k = padded.At(x, y);
            if (k <= 0.0f) continue;
            Rgb c = ramp;
            const float r = relief.At(x, y);
            if (r > 0.0f) {
                // Positive relief pulls the colour towards white, and negative relief scales it
                // towards black.
                c = c + (Rgb{1.0f, 1.0f, 1.0f} - c) * Clamp01(r * 1.1f);
            } else {
                c = c * (1.0f - Clamp01(-r * 0.9f));
            }
            // A thin cool line just inside the edge catches the glow's colour.
            const float d = inside.At(x, y);
            // Peaks 1.2 pixels inside the edge and has dropped to about 0.12 at the edge itself,
            // exp(-1.44 * 1.5).
            const float edge = std::exp(-(d - 1.2f) * (d - 1.2f) * 1.5f);
            c = c + style.glowColour * (edge * 0.22f);
            canvas.Over(ox + x, oy + y, c, k);
        }
    }

    // The glimmer: two sparkles catching the light on the first and the last letter's top.
    if (style.glow > 0.0f) {
        // Starting with the two crossed over makes the test below fail when no pixel qualifies.
        int first = padded.width, last = 0;
        for (int x = 0; x < padded.width; ++x) {
            // Looks at the top three ink rows, so the sparkles sit on the outermost strokes that
            // reach the full height.
            for (int y = inkTop; y < inkTop + 3 && y < padded.height; ++y) {
                if (padded.At(x, y) >= 0.5f) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        if (first < last) {
            const float size = float(inkBottom - inkTop) * 0.1f;
            AddSparkle(canvas, float(ox + first) + size * 0.5f, float(oy + inkTop) + size * 0.3f, size,
                       Rgb{1.0f, 1.0f, 1.0f} * (1.4f * style.glow));
            AddSparkle(canvas, float(ox + last) - size * 0.3f, float(oy + inkTop) + size * 0.3f, size * 0.8f,
                       Rgb{0.85f, 0.95f, 1.0f} * (1.2f * style.glow));
        }
    }
}

namespace {

struct EmblemBrick {
    // Centre, half extents and rotation in design units, before scaling.
    float x, y, halfW, halfH, angle;
    uint32_t colour;
};

// Right half of the emblem at design size; the left half mirrors it. The bricks fly outwards and a
// little upwards from the ball, each one smaller than the last.
constexpr EmblemBrick kBricks[] = {
    {192.0f, 25.0f, 20.0f, 9.0f, 0.0f, 0x7B3CFF},
    {233.0f, 22.5f, 15.0f, 7.0f, -0.16f, 0x0FB5A0},
    {265.0f, 19.5f, 11.0f, 5.2f, -0.32f, 0xFF9A1A},
};
// The ball sits at 146, half the design width of 292, and is the mirror axis: a brick at 192 has
// its twin at 2 * 146 - 192 = 100.
constexpr float kBallX = 146.0f, kBallY = 25.0f, kBallRadius = 18.0f;

}  // namespace

void PaintEmblem(Canvas& canvas, float left, float top, float scale, float glow) {
    auto at = [&](float x, float y) { return Vec2{left + x * scale, top + y * scale}; };
    // Every glow goes down before the solids, so no halo washes over a brick.
    if (glow > 0.0f) {
        // The streak of light the ball leaves: a thin horizontal line through the emblem.
        const float cy = top + kBallY * scale;
        // Six units each way is enough, since the Gaussian of width 1.6 has faded to almost
        // nothing there.
        for (int y = int(cy - 6.0f * scale); y <= int(cy + 6.0f * scale); ++y) {
            const float dy = (float(y) + 0.5f - cy) / (1.6f * scale);
            const float vertical = std::exp(-dy * dy);
            for (int x = int(left); x < int(left + float(kEmblemWidth) * scale); ++x) {
                // Runs from -1 to 1 across the emblem, so 1 - u * u is full at the ball and fades
                // to zero at both ends.
                const float u = (float(x) + 0.5f - (left + kBallX * scale)) / (kBallX * scale);
                const float horizontal = std::max(0.0f, 1.0f - u * u);
                canvas.AddLight(x, y, Rgb{0.45f, 0.8f, 1.0f} * (0.55f * glow * vertical * horizontal));
            }
        }
        for (const EmblemBrick& b : kBricks) {
            for (float x : {b.x, 2.0f * kBallX - b.x}) {
                AddGlow(canvas, at(x, b.y), b.halfW * scale * 1.3f, Hex(b.colour) * (0.16f * glow));
            }
        }
        AddGlow(canvas, at(kBallX, kBallY), kBallRadius * scale * 1.5f, Hex(0x9FE8FF) * (0.55f * glow));
        AddGlow(canvas, at(kBallX, kBallY), kBallRadius * scale * 3.2f, Hex(0x9FE8FF) * (0.18f * glow));
    }
    for (const EmblemBrick& b : kBricks) {
        for (int side = 0; side < 2; ++side) {
            const float x = side == 0 ? b.x : 2.0f * kBallX - b.x;
            // A mirrored brick leans the other way, so its angle changes sign along with its
            // position.
            const float angle = side == 0 ? b.angle : -b.angle;
            // The 1.2 floor takes over below a scale of about 0.46, so this width does not vanish
            // on small emblems.
            PaintBrick(canvas, at(x, b.y), Vec2{b.halfW, b.halfH} * scale, Hex(b.colour), std::max(1.2f, 2.6f * scale),
                       angle);
        }
    }
    PaintBall(canvas, at(kBallX, kBallY), kBallRadius * scale, Hex(0x9FE8FF), 0.0f);
    if (glow > 0.0f) {
        AddSparkle(canvas, left + (kBallX - 7.0f) * scale, top + (kBallY - 8.0f) * scale, 2.2f * scale,
                   Rgb{1.0f, 1.0f, 1.0f} * (0.8f * glow));
    }
}

// The minimum of the distances joins ball and bricks into one shape. The mirroring here has to
// match PaintEmblem, or the mask would no longer fit the picture.
Field EmblemSilhouette() {
    return ShapeField(kEmblemWidth, kEmblemHeight, [](Vec2 p) {
        float d = SdCircle(p, {kBallX, kBallY}, kBallRadius);
        for (const EmblemBrick& b : kBricks) {
            d = std::min(d, SdBrick(p, {b.x, b.y}, {b.halfW, b.halfH}, b.angle));
            d = std::min(d, SdBrick(p, {2.0f * kBallX - b.x, b.y}, {b.halfW, b.halfH}, -b.angle));
        }
        return d;
    });
}

}  // namespace datagen::art
