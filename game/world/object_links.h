#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/effects/lightning_bolt.h"

class GameObject;

// Electric beams whose ends follow game objects: the paddle's tractor beam to a falling item, the
// bolts from the tanks to a ball being materialised and the brick blaster's bolt. Each link is a
// lightning bolt that holds its ObjectLink record as its user data.

inline constexpr uint32_t kLinkTractor = 1;
inline constexpr uint32_t kLinkNewBall = 2;
inline constexpr uint32_t kLinkBrickBlaster = 3;
inline constexpr uint32_t kAnyLink = 0xFFFFFFFF;

struct ObjectLink {
    uint32_t kind = 0;           // kLinkTractor, kLinkNewBall or kLinkBrickBlaster
    GameObject* from = nullptr;  // where the beam starts; null: a fixed start
    GameObject* to = nullptr;    // where it ends; null: a fixed end
    float fromDx = 0.0f;         // offset of the start from the object's screen position
    float fromDy = 0.0f;         // (screen pixels, y downwards)
    float toDx = 0.0f;
    float toDy = 0.0f;
};

// The live links, in the order they were made. Each bolt and its record are owned here.
class ObjectLinkArray : public Array<LightningBolt*> {
public:
    ObjectLinkArray() = default;
    // Frees the links left at exit, and first stops listening for destroyed objects: globals
    // destroyed after this array must not reach it.
    ~ObjectLinkArray();
};
extern ObjectLinkArray objectLinks;

// A beam stamped with the image (from the image cache), from (x1, y1) to (x2, y2) in screen pixels
// until its objects move the ends; depth 5 and the spacing scaled to the screen whatever is asked.
// The index of the new link, or -1 (nothing added) when the image or memory is missing.
int32_t AddObjectLink(const char* image, float x1, float y1, float x2, float y2, GameObject* from, GameObject* to,
                      float fromDx, float fromDy, float toDx, float toDy, uint32_t kind, float spacing, int32_t depth);
// Removes every link whose kind matches in its low byte (kAnyLink: all) and, with an object, that
// starts or ends at it. The number removed.
int32_t RemoveObjectLinks(uint32_t kind, GameObject* object);
// Every link (game set-up, level end and quitting).
void RemoveAllObjectLinks();
// The index of the first link of exactly this kind (and, with an object, at it); -1 when none.
int32_t FindObjectLink(uint32_t kind, GameObject* object);
// Once per playing frame, after the objects are drawn: each beam's ends go to its objects, it
// flickers by dt and is drawn into the back buffer, except while the pause menu stands over the
// field. An end without an object stays where it was.
void UpdateObjectLinks(float dt);

// An object is being destroyed: a falling item takes its links along (and the tractor beam's sound
// stops with the last beam); any other object's links keep that end at its last position until
// their owner removes them. Called through the destroyed-object listeners.
void OnObjectDestroyed(GameObject* object);

// The tractor beam's looping sound runs exactly while a tractor link exists: the first link starts
// it, and removing the last one stops it.
void RemoveTractorLinks(GameObject* object);
bool IsTractorSoundLooping();
