#pragma once

#include <functional>
#include <vector>

#include "tools/datagen/art_canvas.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"

// The painting vocabulary of the bricks: every look is a 25 by 14 slab with its own face and a
// symbol that says what the brick does. Everything here is drawn for two sizes at once: the design
// size and the 13 by 8 of the smallest screens, so symbols are bold, at least two pixels thick, and
// always sit on a darker outline that keeps them apart from the face.
namespace datagen::art::bricks {

inline constexpr int kWidth = 25;
inline constexpr int kHeight = 14;
inline constexpr Vec2 kCentre{12.5f, 7.0f};
inline constexpr Vec2 kHalf{12.5f, 7.0f};
// Rounded enough that the corner pixels stay black: the game pops bricks up with black as the
// transparent colour and takes an animated brick's top-left pixel as its key.
inline constexpr float kCornerRadius = 3.0f;

Rgb Lighten(Rgb colour, float k);
Rgb Grey(float v);

// The outline of a brick inset by `inset` pixels on every side.
float SdSlab(Vec2 p, float inset = 0.0f, float radius = kCornerRadius);

// A face colour for a pixel of the slab.
using Face = std::function<Rgb(Vec2)>;

// The glossy plastic face of the plain bricks: light at the top, deep at the bottom.
Face GlossFace(Rgb colour);
// A polished metal: sky reflection, horizon line, floor reflection (see MetalRamp).
Face MetalFace(const Metal& metal);

// A bevelled slab with the given face over the whole brick (or a part of it, `inset` pixels in).
void PaintSlab(Canvas& canvas, const Face& face, float bevelWidth = 2.2f, float inset = 0.0f,
               float radius = kCornerRadius);
void PaintSlab(Canvas& canvas, const Distance& shape, const Face& face, float bevelWidth);

// A symbol: a dark outline `outline` pixels wide, then the fill with a light upper edge, so that it
// stands out on any face.
void PaintSymbol(Canvas& canvas, const Distance& shape, Rgb fill, float outline = 0.9f, Rgb outlineColour = {});
// The same without the outline, for details inside symbols.
void PaintFlat(Canvas& canvas, const Distance& shape, Rgb fill, float opacity = 1.0f);
// Light added only where the brick already has colour, so glows never spill into its keyed corners.
void AddInnerGlow(Canvas& canvas, Vec2 centre, float radius, Rgb colour);

// Shapes of the symbols.
float SdCapsule(Vec2 p, Vec2 a, Vec2 b, float radius);
float SdTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
// A polyline of capsules.
float SdPolyline(Vec2 p, const std::vector<Vec2>& points, float radius);
// An arrow from `from` to `to`: a shaft of the given half thickness and a head `head` long.
float SdArrow(Vec2 p, Vec2 from, Vec2 to, float shaft, float head, float headHalfWidth);
// Small raised screw heads in the four corners of a slab `inset` pixels in.
void PaintRivets(Canvas& canvas, Rgb colour, float inset = 3.0f);

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }

}  // namespace datagen::art::bricks
