#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/graphics/image.h"
#include "engine/graphics/particle_system.h"

// The layer of coloured gas clouds that scroll down behind the bricks, larger clouds faster. Each
// particle is one cloud: x its horizontal centre, y its top edge (screen pixels, y downwards), vy
// its speed; extra the area it showed at the last draw, reserved the index of its picture in
// pictures. The clouds are black outside their shapes, so a cloud that overlaps no other is copied
// opaque and only overlapping ones are added.
class SpaceGasLayer : public ParticleSystem {
public:
    SpaceGasLayer();

    // The thirteen cloud pictures "spacegas\00.jpg".."spacegas\12.jpg", fetched afresh and tinted in
    // one of three hues that follow from the level index (and saturations that follow from it
    // too). A picture that does not load is left out.
    void Load(int32_t levelIndex);
    // Recolours the picture in place (the image cache's own copy), reading it as grey through its
    // green channel, and adds it to the list; a taller picture raises the clip top, so that clouds
    // enter from above the field and leave only once they are wholly below it.
    void AddTintedPicture(Image* picture, float hue, float saturation);
    // Emits clouds until wanted exist: spread over the field when it held none, else at the clip
    // top; the speed grows from minSpeed to maxSpeed with the picture's area. Nothing without
    // pictures.
    void Fill(int32_t wanted, float minSpeed, float maxSpeed);
    // Opaque copies for the clouds that overlap no cloud drawn before them (largest first), added
    // ones for the rest. With debug, the first kind is framed green, the second red.
    void Draw(Image& target, bool debug);
    // Cuts a blit rectangle to the view; false when it lies wholly outside.
    bool ClipToView(int32_t& dstX, int32_t& dstY, int32_t& srcX, int32_t& srcY, int32_t& width, int32_t& height) const;

    // The picture a cloud shows; null for an index outside the list.
    Image* PictureOf(const Particle& cloud) const;

    Array<Image*> pictures;  // held by the image cache
    int32_t tallestHeight = 0;
    int32_t largestArea = 0, smallestArea = 0;
    // The rectangle the clouds are drawn into: the play field (set-up).
    int32_t viewLeft = 0, viewTop = 0, viewRight = 0, viewBottom = 0;
};

extern SpaceGasLayer spaceGas;
