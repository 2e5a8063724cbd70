#include "game/world/object_links.h"

#include <new>

#include "engine/graphics/image.h"
#include "game/base/front_end.h"
#include "game/base/virtual_screen.h"
#include "game/world/game_object.h"

ObjectLinkArray objectLinks;

namespace {

constexpr const char* kTractorSound = "arc_weld.wav";
// The effects are always reduced on this game's devices: every beam has the same depth.
constexpr int32_t kReducedDepth = 5;

ObjectLink* LinkOf(const LightningBolt* bolt) { return static_cast<ObjectLink*>(bolt->userData); }

bool Touches(const ObjectLink& link, const GameObject* object) {
    return object == nullptr || link.from == object || link.to == object;
}

void DeleteLink(LightningBolt* bolt) {
    delete LinkOf(bolt);
    delete bolt;  // its destructor deletes the segment tree
}

Vec2 EndAt(const GameObject& object, float dx, float dy) {
    return Vec2(object.x + dx, (static_cast<float>(screenHeight) - object.y) + dy);
}

}  // namespace

ObjectLinkArray::~ObjectLinkArray() {
    RemoveObjectDestroyedListener(OnObjectDestroyed);
    RemoveAllObjectLinks();
}

int32_t AddObjectLink(const char* image, float x1, float y1, float x2, float y2, GameObject* from, GameObject* to,
                      float fromDx, float fromDy, float toDx, float toDy, uint32_t kind, float spacing,
                      int32_t /*depth*/) {
    Image* sprite = nullptr;
    if (image == nullptr || !GetImage(image, &sprite) || sprite == nullptr) return -1;
    const int32_t depth = kReducedDepth;
    spacing = ScaleByScreenSize(spacing);

    LightningBolt* bolt = new (std::nothrow) LightningBolt;
    ObjectLink* link = new (std::nothrow) ObjectLink;
    if (bolt == nullptr || link == nullptr) {
        delete bolt;
        delete link;
        return -1;
    }
    link->kind = kind;
    link->from = from;
    link->to = to;
    link->fromDx = fromDx;
    link->fromDy = fromDy;
    link->toDx = toDx;
    link->toDy = toDy;
    bolt->SetSprite(sprite);
    bolt->SetEndpoints(Vec2(x1, y1), Vec2(x2, y2), true);
    bolt->SetDepth(depth);
    bolt->SetSpacing(spacing);
    bolt->SetUserData(link);
    if (!objectLinks.Add(bolt)) {
        DeleteLink(bolt);
        return -1;
    }
    // The ends' objects may be destroyed at any time: the listener drops them from the link first.
    AddObjectDestroyedListener(OnObjectDestroyed);
    return objectLinks.Count() - 1;
}

int32_t RemoveObjectLinks(uint32_t kind, GameObject* object) {
    int32_t removed = 0;
    for (int32_t i = 0; i < objectLinks.Count();) {
        LightningBolt* bolt = objectLinks[i];
        const ObjectLink& link = *LinkOf(bolt);
        const bool kindMatches = kind == kAnyLink || (link.kind & 0xFF) == (kind & 0xFF);
        if (kindMatches && Touches(link, object)) {
            objectLinks.RemoveAt(i);
            DeleteLink(bolt);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

void RemoveAllObjectLinks() { RemoveObjectLinks(kAnyLink, nullptr); }

int32_t FindObjectLink(uint32_t kind, GameObject* object) {
    for (int32_t i = 0; i < objectLinks.Count(); ++i) {
        const ObjectLink& link = *LinkOf(objectLinks[i]);
        if (link.kind == kind && Touches(link, object)) return i;
    }
    return -1;
}

void UpdateObjectLinks(float dt) {
    // The pause menu's box only darkens the field by half: a beam, added light, would shine on
    // through it and run across the menu's items. The field stands still behind the menu, so the
    // beams wait to be drawn until play goes on.
    const bool drawn = !IsPauseMenuShown();
    for (LightningBolt* bolt : objectLinks) {
        const ObjectLink& link = *LinkOf(bolt);
        if (link.from != nullptr && objectList.Contains(link.from)) {
            bolt->SetStartPoint(EndAt(*link.from, link.fromDx, link.fromDy), false);
        }
        if (link.to != nullptr && objectList.Contains(link.to)) {
            bolt->SetEndPoint(EndAt(*link.to, link.toDx, link.toDy), false);
        }
        bolt->root.Jitter(dt);
        if (drawn) bolt->Draw(&backBuffer);
    }
}

void OnObjectDestroyed(GameObject* object) {
    if (object == nullptr) return;
    if (object->type == static_cast<uint32_t>(ObjectType::PowerItem)) {
        // Only the end of a beam stops the beam's sound: items also die while the title screen
        // plays its own loop of the same sound (a game cleared away behind the menu).
        const bool held = FindObjectLink(kLinkTractor, object) >= 0;
        RemoveObjectLinks(kAnyLink, object);
        if (held && FindObjectLink(kLinkTractor, nullptr) < 0) StopSoundByName(kTractorSound);
        return;
    }
    // The link stays (its owner removes it), with that end where the object was last seen; the
    // pointer goes, so that it is never used after the object, nor mistaken for a new object
    // made at the same address.
    for (LightningBolt* bolt : objectLinks) {
        ObjectLink& link = *LinkOf(bolt);
        if (link.from == object) link.from = nullptr;
        if (link.to == object) link.to = nullptr;
    }
}

void RemoveTractorLinks(GameObject* object) {
    if (RemoveObjectLinks(kLinkTractor, object) > 0 && FindObjectLink(kLinkTractor, nullptr) < 0) {
        StopSoundByName(kTractorSound);
    }
}

bool IsTractorSoundLooping() { return FindObjectLink(kLinkTractor, nullptr) >= 0; }
