/*
 * Keeps the game's objects in a doubly linked list ordered by layer, and gives them their basic
 * movement, sprite drawing and frame animation. Insert links an object in, and the base destructor
 * tells the listeners and unlinks it again. An animated object moves and picks its frame in
 * Update; drawing copies its position to that frame, whose sprite fetches a live image and blits
 * it to the back buffer. Inserting or destroying a ball, brick, paddle or saucer raises
 * objectListVersion, by which the collision grid notices that its pointers are out of date.
 */
#include "game/world/game_object.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/random.h"
#include "engine/core/rect.h"
#include "engine/resources/image_cache.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/play/game_mode.h"
#include "game/play/game_setup.h"
#include "game/play/hints.h"
#include "game/play/level.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/power_item.h"

ObjectList objectList;
uint32_t objectListVersion = 0;
int32_t liveDebrisCount = 0;
Sprite brickStarSprite;

namespace {

constexpr const char* kStubImage = "gui\\stub.bmp";
constexpr int kMaxListeners = 16;
// A null slot is free; removals leave holes that later additions fill.
ObjectDestroyedListener listeners[kMaxListeners] = {};

// Reads only the base field type, so it still works in the base destructor, when the derived parts
// are already gone.
void CountListChange(const GameObject* object) {
    switch (static_cast<ObjectType>(object->type)) {
        case ObjectType::Ball:
        case ObjectType::Brick:
        case ObjectType::Paddle:
        case ObjectType::Saucer: ++objectListVersion; break;
        default: break;
    }
}

}  // namespace

// The whole table is searched for the listener before a free slot is taken, because a hole may
// come before its existing entry. Adding it twice succeeds without a second call later; null or a
// full table gives false.
bool AddObjectDestroyedListener(ObjectDestroyedListener listener) {
    if (listener == nullptr) return false;
    for (ObjectDestroyedListener existing : listeners) {
        if (existing == listener) return true;
    }
    for (ObjectDestroyedListener& slot : listeners) {
        if (slot == nullptr) {
            slot = listener;
            return true;
        }
    }
    return false;
}

// Entries are cleared in place and not shifted, so a listener may remove itself while the
// destructor is walking the table.
void RemoveObjectDestroyedListener(ObjectDestroyedListener listener) {
    for (ObjectDestroyedListener& slot : listeners) {
        if (slot == listener) slot = nullptr;
    }
}

// ---- GameObject ----

GameObject::GameObject(GameObject* nextObject, GameObject* prevObject) : next(nextObject), prev(prevObject) {}

// Listeners run while the object is still linked to its neighbours but after its derived
// destructors, so they may use its address and base fields only.
GameObject::~GameObject() {
    CountListChange(this);
    for (ObjectDestroyedListener listener : listeners) {
        if (listener != nullptr) listener(this);
    }
    if (prev != nullptr) prev->next = next;
    if (next != nullptr) next->prev = prev;
    // A head that is destroyed without ObjectList::Delete must not leave the list pointing at it.
    if (objectList.head == this) objectList.head = next;
    // ObjectList::Delete moves only the head, so the tail is repaired here. Insert starts its
    // search from it and would otherwise read a destroyed object.
    if (objectList.tail == this) objectList.tail = prev;
    next = prev = nullptr;
}

// Positions are box centres, and touching edges count as overlap: widths 20 and 30 meet up to a
// horizontal distance of 25.
bool GameObject::Overlaps(const GameObject* other) const {
    if (other == nullptr) return false;
    return std::fabs(static_cast<double>(x - other->x)) <= (width + other->width) * 0.5f &&
           std::fabs(static_cast<double>(y - other->y)) <= (height + other->height) * 0.5f;
}

// The previous position is taken before the move, so the two together span this step.
void GameObject::Update(float dt) {
    prevX = x;
    prevY = y;
    x += vx * dt;
    y += vy * dt;
}

void GameObject::Draw(int32_t) {}
void GameObject::DrawBlended(int32_t) {}
void GameObject::ReleaseImages() {}
void GameObject::RestoreImages() {}

// ---- ObjectList ----

void ObjectList::Insert(GameObject* object) {
    if (object == nullptr) return;
    CountListChange(object);
    // Searches back from the tail for the last object of a strictly lower layer. The new one goes
    // ahead of its equals: inserting 3 into 1, 3, 5 puts it right after the 1.
    GameObject* after = tail;
    while (after != nullptr && !(after->layer < object->layer)) after = after->prev;
    // No lower layer was found, or the list is empty, so the object becomes the head.
    if (after == nullptr) {
        object->prev = nullptr;
        object->next = head;
        if (head != nullptr) head->prev = object;
        head = object;
        if (tail == nullptr) tail = object;
        return;
    }
    object->prev = after;
    object->next = after->next;
    if (after->next != nullptr) after->next->prev = object;
    after->next = object;
    if (tail == after) tail = object;
}

// The object must have been made with new. The head moves on before the delete, so listeners do
// not find the dying object there; the destructor does the rest of the unlinking.
void ObjectList::Delete(GameObject* object) {
    if (object == nullptr) return;
    // The ball being materialised drops its pointer through its destroyed-object listener.
    if (object == head) head = object->next;
    delete object;
}

// Compares addresses without reading through the argument, so a pointer that may be out of date
// can be looked up.
bool ObjectList::Contains(const GameObject* object) const {
    for (const GameObject* o = head; o != nullptr; o = o->next) {
        if (o == object) return true;
    }
    return false;
}

// ---- Sprite ----

Sprite::Sprite() { Init(); }

void Sprite::Init() {
    imageWidth = imageHeight = 0;
    hotspotX = hotspotY = 0;
    image = nullptr;
    colourKeyed = 0;
    imageName = "";
    imageGeneration = 0;
}

// On failure the sprite takes the stub image, or none, and returns false. Its width, height and
// hotspot then keep their earlier values.
bool Sprite::LoadImage(const String& name, bool keyed) {
    colourKeyed = keyed ? 1 : 0;
    // Forgets the generation noted for the former image, so that it cannot vouch for the new one.
    imageGeneration = 0;
    Image* loaded = nullptr;
    if (::GetImage(name, &loaded) && loaded != nullptr) {
        image = loaded;
        imageName = name;
        imageWidth = loaded->width;
        imageHeight = loaded->height;
        width = static_cast<float>(imageWidth);
        height = static_cast<float>(imageHeight);
        // The hotspot is the image's middle, which makes x and y the centre when drawing. An odd
        // size rounds down: 33 gives 16.
        hotspotX = static_cast<int32_t>(imageWidth >> 1);
        hotspotY = static_cast<int32_t>(imageHeight >> 1);
        return true;
    }
    Image* stub = nullptr;
    if (::GetImage(kStubImage, &stub) && stub != nullptr) {
        image = stub;
        imageName = kStubImage;
    } else {
        image = nullptr;
        imageName = "";
    }
    return false;
}

bool Sprite::LoadImage(const char* name, bool keyed) { return LoadImage(String(name != nullptr ? name : ""), keyed); }

// Shares the image pointer and copies no pixels. Position, speed and start delay stay this
// sprite's own.
void Sprite::CopyImage(const Sprite* other) {
    if (other == nullptr) return;
    colourKeyed = other->colourKeyed;
    width = other->width;
    height = other->height;
    imageWidth = other->imageWidth;
    imageHeight = other->imageHeight;
    hotspotX = other->hotspotX;
    hotspotY = other->hotspotY;
    image = other->image;
    imageName = other->imageName;
    imageGeneration = 0;
}

// The drawing methods take their image from here and not from the field, because the cache may
// have released it since it was stored. Null means there is nothing to draw now.
Image* Sprite::GetLiveImage() {
    // An image that did not come from the cache (no name) belongs to whoever set it.
    if (imageName.IsEmpty()) return image;
    // Nothing left the cache since the image was found there: it is still the cached one. The
    // generation is read before the search, so a release during it is seen next time.
    const uint32_t generation = imageCache.Generation();
    if (image != nullptr && imageGeneration == generation) return image;
    Image* cached = imageCache.Find(imageName);
    // Released: a fresh request loads and fits it again at the sizes of now. One that cannot be
    // had is asked for again next time (the cache refuses a failed name cheaply).
    if (cached == nullptr && !::GetImage(imageName, &cached)) cached = nullptr;
    image = cached;
    imageGeneration = cached != nullptr ? generation : 0;
    return image;
}

// Only the start delay runs here. The base Update is not called, so a sprite's speed does not move
// it.
void Sprite::Update(float dt) {
    if (startDelay > 0.0f) startDelay -= dt;
}

void Sprite::Draw(int32_t alpha) {
    if (startDelay > 0.0f) return;
    Image* live = GetLiveImage();
    if (live == nullptr) return;
    const int32_t left = static_cast<int32_t>(x) - hotspotX;
    // World y counts up from the bottom and screen y down from the top: with a height of 600, y
    // 100 and hotspot 16, the top is 484.
    const int32_t top = screenHeight - static_cast<int32_t>(y) - hotspotY;
    // Only the low eight bits are kept, so alpha must be 0 to 255; 256 would become 0.
    const uint8_t a = static_cast<uint8_t>(alpha);
    // The top left pixel gives the transparent colour, so a keyed image needs background in that
    // corner.
    if (colourKeyed) {
        backBuffer.BlitAlphaKeyed(*live, left, top, a, live->GetPixel(0, 0));
    } else {
        backBuffer.BlitAlpha(*live, left, top, a);
    }
}

void Sprite::DrawBlended(int32_t mode) {
    if (startDelay > 0.0f) return;
    Image* live = GetLiveImage();
    if (live == nullptr) return;
    backBuffer.BlitBlend(*live, static_cast<int32_t>(x) - hotspotX, screenHeight - static_cast<int32_t>(y) - hotspotY,
                         static_cast<BlendMode>(mode));
}

// Here x and y are the top left corner of the drawn part; the hotspot is not applied.
void Sprite::DrawClipped(int32_t sx, int32_t sy, int32_t w, int32_t h) {
    if (startDelay > 0.0f) return;
    Image* live = GetLiveImage();
    if (live == nullptr) return;
    const int32_t left = static_cast<int32_t>(x);
    const int32_t top = screenHeight - static_cast<int32_t>(y);
    if (colourKeyed) {
        backBuffer.BlitKeyedRect(*live, sx, sy, w, h, left, top, live->GetPixel(0, 0));
    } else {
        backBuffer.BlitRect(*live, sx, sy, w, h, left, top);
    }
}

// ---- AnimatedObject ----

AnimatedObject::AnimatedObject() { ResetAnimation(); }

// Judged by the type at destruction, so an object counted as debris must keep that type for the
// count to balance.
AnimatedObject::~AnimatedObject() {
    if (type == static_cast<uint32_t>(ObjectType::Debris)) --liveDebrisCount;
}

// With no frames the cycle has no length, so Update stays on the first frame until frames are
// loaded or copied.
void AnimatedObject::ResetAnimation() {
    currentFrame = 0;
    loopLimit = 0;
    loopsDone = 0.0f;
    frameCount = 0.0f;
    timeInCycle = 0.0f;
    holdTime = 0.0f;
}

// A null or overlong pattern, a count that reaches kMaxFrames, or a pattern without the zeros
// returns before anything is changed, leaving the former animation in place.
void AnimatedObject::LoadFrames(const char* pattern, int32_t count, float fps, uint32_t loops, float hold, bool keyed) {
    if (pattern == nullptr || count >= kMaxFrames) return;
    char name[512];
    const size_t length = std::strlen(pattern);
    if (length >= sizeof name) return;
    std::memcpy(name, pattern, length + 1);
    // Two digits are written over the zeros. With four zeros the last two are used, so frame 7 of
    // "a0000.bmp" is "a0007.bmp"; with two, "a00.bmp" becomes "a07.bmp".
    char* digits = std::strstr(name, "0000");
    if (digits != nullptr) {
        digits += 2;
    } else {
        digits = std::strstr(name, "00");
    }
    if (digits == nullptr) return;

    secondsPerFrame = 1.0f / fps;
    frameCount = static_cast<float>(count);
    loopLimit = loops;
    holdTime = hold;
    for (int32_t i = 0; i < count; ++i) {
        char number[4];
        std::snprintf(number, sizeof number, "%02d", i);
        digits[0] = number[0];
        digits[1] = number[1];
        if (!frames[i].LoadImage(name, keyed)) return;
    }
    // The first frame sets the object's own size, which Overlaps and the collision grid use.
    width = frames[0].width;
    height = frames[0].height;
}

// Rewinds this animation and takes over the source's settings and shared images. Since Update
// counts holdTime down, the copy gets what is left of the source's hold, not its full length.
void AnimatedObject::CopyFrom(const AnimatedObject* source) {
    if (source == nullptr) return;
    ResetAnimation();
    secondsPerFrame = source->secondsPerFrame;
    frameCount = source->frameCount;
    loopLimit = source->loopLimit;
    holdTime = source->holdTime;
    for (int32_t i = 0; i < kMaxFrames && static_cast<float>(i) < frameCount; ++i) {
        frames[i].CopyImage(&source->frames[i]);
    }
    width = frames[0].width;
    height = frames[0].height;
}

namespace {

// The frames in use as a slot count: at least 1, at most every slot.
int32_t UsableFrames(float frameCount) {
    // The negated test also catches NaN, and both limits are checked before the cast.
    if (!(frameCount >= 1.0f)) return 1;
    if (frameCount >= static_cast<float>(AnimatedObject::kMaxFrames)) return AnimatedObject::kMaxFrames;
    return static_cast<int32_t>(frameCount);
}

}  // namespace

// Steps the frame by hand without touching timeInCycle, so a later timed Update picks the frame
// from the time again.
void AnimatedObject::AdvanceFrame() {
    // With no frames in use the index would run past the last slot; it stays within the cycle.
    currentFrame = currentFrame + 1;
    if (currentFrame >= UsableFrames(frameCount) || currentFrame < 0) currentFrame = 0;
}

// Resets an index outside the slots, so the result is not null.
Sprite* AnimatedObject::GetCurrentFrame() {
    if (currentFrame < 0 || currentFrame >= kMaxFrames) currentFrame = 0;
    return &frames[currentFrame];
}

uint16_t AnimatedObject::GetFramePixel(int32_t px, int32_t py) {
    Image* frameImage = GetCurrentFrame()->GetLiveImage();
    if (frameImage == nullptr) return 0;
    return frameImage->GetPixel(px, py);
}

void AnimatedObject::Update(float dt) {
    // While the delay runs the object neither moves nor animates. Time left over from the last
    // delayed step is dropped, so movement begins with the next update.
    if (startDelay > 0.0f) {
        startDelay -= dt;
        return;
    }
    GameObject::Update(dt);
    // The object already moves during the hold, but its picture stands still.
    if (holdTime > 0.0f) {
        holdTime -= dt;
        if (holdTime < 0.0f) holdTime = 0.0f;
        return;
    }
    const float cycle = secondsPerFrame * frameCount;
    // An animation without frames or timing has no cycle: it shows its first frame and never ends
    // by itself (a division by a zero cycle would give no usable frame index).
    if (!(cycle > 0.0f) || !std::isfinite(cycle)) {
        currentFrame = 0;
        return;
    }
    // Counts loops in fractions: with a cycle of 0.8 seconds, a limit of 2 is reached after 1.6.
    loopsDone += dt / cycle;
    // The remainder keeps the phase across the loop's end: with a cycle of 0.8, time 0.75 plus a
    // step of 0.1 gives 0.05.
    double t = std::fmod(static_cast<double>(timeInCycle) + dt, static_cast<double>(cycle));
    // A negative step (the tractor beam runs an item backwards) wraps into the cycle from its end.
    if (t < 0.0) t += cycle;
    timeInCycle = static_cast<float>(t);
    // Narrowing to float can round a time just below the cycle up to the cycle itself, which would
    // lie past the last frame.
    if (timeInCycle >= cycle || timeInCycle < 0.0f) timeInCycle = 0.0f;
    // A limit of 0 loops without end. The object is only marked here, not deleted.
    if (loopLimit != 0 && loopsDone >= static_cast<float>(loopLimit)) dead = 1;
    // For 8 frames in 0.8 seconds, time 0.45 gives 4.5, so frame 4 is shown.
    int32_t frame = static_cast<int32_t>(timeInCycle / cycle * frameCount);
    const int32_t usable = UsableFrames(frameCount);
    if (frame < 0) frame = 0;
    if (frame >= usable) frame = usable - 1;
    currentFrame = frame;
}

// The glow added over a falling item: a warning one over the items that hinder the player.
static void DrawItemHighlight(const AnimatedObject& item) {
    const auto kind = static_cast<PowerItemKind>(item.kind);
    const bool bad = kind == PowerItemKind::PaddleSlow || kind == PowerItemKind::BallFast ||
                     kind == PowerItemKind::PaddleSmall || kind == PowerItemKind::MadBall;
    Image* highlight = nullptr;
    if (!GetImage(bad ? "gui\\bad item highlight.bmp" : "gui\\good item highlight.bmp", &highlight) ||
        highlight == nullptr || highlight->IsEmpty())
        return;
    const int32_t cx = static_cast<int32_t>(item.x);
    const int32_t cy = screenHeight - static_cast<int32_t>(item.y);
    // Centred by the highlight's own size, which need not match the item's.
    backBuffer.BlitBlend(*highlight, cx - highlight->width / 2, cy - highlight->height / 2, BlendMode::Add);
}

// The current frame, moved to where the object stands (its last place kept as the previous one).
static Sprite* PlaceFrame(AnimatedObject& object) {
    // A sprite draws at its own x and y, so the object's place must be copied to it before each
    // draw. Placing the same frame twice without a move makes its previous position equal the
    // current one.
    Sprite* frame = object.GetCurrentFrame();
    frame->prevX = frame->x;
    frame->prevY = frame->y;
    frame->x = object.x;
    frame->y = object.y;
    return frame;
}

void AnimatedObject::Draw(int32_t alpha) {
    if (startDelay > 0.0f) return;
    // Hint and glow are for power items during play only. The glow is drawn first and so lies
    // beneath the item.
    if (type == static_cast<uint32_t>(ObjectType::PowerItem) && gameMode == GameMode::Playing) {
        ShowHintAtObject(HintCategory::PowerItem, static_cast<int>(kind), *this, true);
        if (gameState.itemBadges) DrawItemHighlight(*this);
    }
    PlaceFrame(*this)->Draw(alpha);
}

void AnimatedObject::DrawBlended(int32_t mode) {
    if (startDelay > 0.0f) return;
    PlaceFrame(*this)->DrawBlended(mode);
}

// ---- queries and sweeps ----

bool IsObjectAtStylus(const GameObject* object) {
    if (object == nullptr) return false;
    Rect box;
    box.Set(static_cast<int32_t>(object->x - object->width / 2), static_cast<int32_t>(object->y - object->height / 2),
            static_cast<int32_t>(object->x + object->width / 2), static_cast<int32_t>(object->y + object->height / 2));
    // The stylus y counts down from the top and is turned to match the upward world y of the box.
    return box.Contains(Point{StylusX(), screenHeight - StylusY()});
}

// The head is read afresh after each deletion, so a destructor that takes other objects with it
// leaves no stale pointer in this loop.
void ClearGameObjects() {
    while (objectList.head != nullptr) objectList.Delete(objectList.head);
    currentLevel = nullptr;
    // The paddle, tanks, score display, liquids and saucer clear their own globals as they are
    // deleted.
    ClearGameScreenImages();
}

void RemoveObjectsOfType(ObjectType type, bool burst) {
    GameObject* o = objectList.head;
    while (o != nullptr) {
        // The successor and the position are read before the object is deleted. Deleting one
        // object must therefore not destroy the one after it.
        GameObject* following = o->next;
        if (o->type == static_cast<uint32_t>(type)) {
            const int32_t x = static_cast<int32_t>(o->x);
            const int32_t y = static_cast<int32_t>(o->y);
            objectList.Delete(o);
            if (burst) {
                SpawnParticles(20 + Random() % 10, x, y, ScaleToScreenX(8), ScaleToScreenY(8), 0, 0.0f, 0.0f, 25.0f);
            }
        }
        o = following;
    }
}

void RemoveFallingItems() { RemoveObjectsOfType(ObjectType::PowerItem, false); }

void PlayWorldSound(const char* name, float x) {
    int32_t pan = 0;
    // An x of exactly -1 means no position and plays in the middle. Otherwise the pan grows with
    // the distance from the screen's centre: at width 640, x 0 gives -100 and x 640 gives 100.
    if (x != -1.0f) pan = static_cast<int32_t>((x - static_cast<float>(screenWidth) / 2) * 0.3125f);
    PlaySound(name, pan, 0, false, 100);
}

// Shows the effect but leaves the objects in the list; removing them is up to the caller. Types
// other than balls and bricks have no effect here.
void PlayEffectOnObjectsOfType(ObjectType type) {
    GameObject* o = objectList.head;
    while (o != nullptr) {
        GameObject* following = o->next;
        if (o->type == static_cast<uint32_t>(ObjectType::Ball) && type == ObjectType::Ball) {
            Sprite* frame = static_cast<Ball*>(o)->animation.GetCurrentFrame();
            const Image* image = frame != nullptr ? frame->GetLiveImage() : nullptr;
            if (image != nullptr) {
                ShatterImage(bonusParticles, *image, static_cast<int32_t>(o->x),
                             static_cast<int32_t>(static_cast<float>(screenHeight) - o->y), 1, 0.0f, 25.0f, 3.0f, 0,
                             0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f, false);
            }
        }
        if (o->type == static_cast<uint32_t>(ObjectType::Brick) && type == ObjectType::Brick) {
            static_cast<Brick*>(o)->BreakEffect(0.0f, 0.0f);
        }
        o = following;
    }
}
