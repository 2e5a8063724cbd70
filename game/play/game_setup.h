#pragma once

#include <cstdint>

#include "engine/core/rect.h"
#include "engine/graphics/image.h"
#include "game/world/game_object.h"

// Builds the game screen for one level: the play field and effect budgets for this screen, the
// particle pools, the standing objects (paddle, tank liquids, tanks, score line, level) and every
// image and sound play needs, so that no frame of play stalls on a load. InitGameLevel follows it.
// Always true; the caller times it and logs "INIT GAME OBJECTS in %f seconds.".
bool InitGameObjects();

// The play-field bounds and the brick floor for the current screen (the virtual 63..577 by
// 82..448, floor 150).
void SetPlayfieldBounds();

// The liquids behind the two tanks ("effects\\liqr0000.bmp" and "effects\\liqy0000.bmp"); null
// outside a game. Each clears itself when its object is destroyed.
extern AnimatedObject* leftTankLiquid;
extern AnimatedObject* rightTankLiquid;

// Handles kept for the HUD and the power items (owned by the image cache; null when missing).
extern Image* ledOnImage;         // "gui\led on.bmp"
extern Image* ledOffImage;        // "gui\led off.bmp"
extern Image* xpOffImage;         // "gui\xpoff.bmp"
extern Image* gemTankImage;       // "gui\gem tank.bmp"
extern Image* goodItemHighlight;  // "gui\good item highlight.bmp"
extern Image* badItemHighlight;   // "gui\bad item highlight.bmp"
// The frame around the play field: "gui\border.jpg" with the field cut out in black, and
// "gui\border bottom.jpg".
extern Image* borderImage;
// The part of borderImage made black when it was loaded, in the picture's own coordinates, and
// the pixel buffer it was made black in (null before).
extern Rect borderBlackField;
extern const uint16_t* borderBlackPixels;
extern Image* borderBottomImage;
// One line of the small font as wide as the play field, for the floating messages.
extern Image messageLineImage;

// Forgets the kept handles (the objects are gone; the images stay with the cache).
void ClearGameScreenImages();
