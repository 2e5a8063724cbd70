#pragma once

#include <string>

#include "tools/datagen/art_canvas.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/package.h"

// The pieces of the item art module: the falling power items, the balls with their overlays and
// the small effects (shots, shines, sparks, the tank reservoirs).
namespace datagen::items {

// "powerups\": the 23 thirty-frame series and the three nine-frame gems.
void AddPowerItems(Package& package);
void AddGems(Package& package);
// "balls\": the spinning ball and its mad, fast and slow overlays; "effects\elec": the electric
// overlay that goes with them.
void AddBalls(Package& package);
// "effects\": the gun shots, the metal shine, the three spark templates and the two reservoirs.
void AddEffects(Package& package);
// "effects\liqr0000.bmp" and "effects\liqy0000.bmp": the opaque energy reservoirs under the tanks.
void AddReservoirs(Package& package);
// The contact-sheet-only review pictures ("items", "items-fit-320x240") of what the others made;
// runs last.
void AddItemSheets(Package& package);

// A frame name as the game's frame loader expands it: `stem` followed by the frame number in two
// digits and ".bmp" ("powerups\\ppu00" + 7 -> "powerups\\ppu0007.bmp").
std::string FrameName(const std::string& stem, int frame);

// Adds a picture keyed by its own top-left pixel: a black ground, the figure never pure black.
// Fails the package when the corner is covered, since the game would then key out the wrong
// colour.
void AddKeyedFrame(Package& package, const std::string& name, const art::Canvas& canvas, const std::string& sheet);

// Small painting helpers shared by the item pictures.
// A shape in one flat colour.
template <class Sd>
void PaintFlat(art::Canvas& canvas, Sd sd, art::Rgb colour, float opacity = 1.0f) {
    art::PaintShape(
        canvas, sd, [colour](art::Vec2, float) { return colour; }, opacity);
}
// A distance grown into a stroke of the given thickness.
inline float Stroke(float distance, float thickness) { return distance - thickness * 0.5f; }
// A chevron (an arrow head without shaft) with its tip at `tip`, pointing up (dir -1) or down (+1).
float SdChevron(art::Vec2 p, art::Vec2 tip, float halfWidth, float height, float dir, float thickness);
// A lit sphere without glow: the game's ball look, for icons.
void PaintSphere(art::Canvas& canvas, art::Vec2 centre, float radius, art::Rgb colour);
// A frame's phase in [0, 1) of its series.
inline float Phase(int frame, int frames) { return float(frame) / float(frames); }

}  // namespace datagen::items
