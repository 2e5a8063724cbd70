#pragma once

#include "tools/datagen/art_canvas.h"
#include "tools/datagen/art_shapes.h"

// The round token every ordinary power item sits in. Its frame tells good from bad before the
// symbol is read: a good item is a smooth steel ring round a deep blue glass face, a bad one a red
// saw-toothed ring round a dark red face, so the two kinds differ in outline as well as colour.
// The point items are coins of their metal; they are good too and stay smooth.
namespace datagen::items {

enum class TokenStyle { Good, Bad, Bronze, Silver, Gold };

constexpr int kItemSize = 24;
constexpr float kItemCentre = 12.0f;
// The face inside the ring, where the symbols go.
constexpr float kFaceRadius = 8.4f;

// The ring and the face for a frame at `phase` (0..1 over the series): the bad ring turns by one
// tooth per cycle and its face pulses; a good ring or a coin carries a glint round once per cycle.
void PaintTokenBase(art::Canvas& canvas, TokenStyle style, float phase);
// Over the symbol: the face's gloss and a shine that sweeps across it once per cycle (clear of
// frame 0, which a breaking brick morphs into).
void PaintTokenFinish(art::Canvas& canvas, TokenStyle style, float phase);

// Light added only where the canvas is already solid, so effects never change an outline.
void AddLightOnSolid(art::Canvas& canvas, art::Vec2 centre, float radius, art::Rgb colour);

}  // namespace datagen::items
