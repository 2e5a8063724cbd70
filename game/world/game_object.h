#pragma once

#include <cstdint>

#include "engine/core/string.h"
#include "engine/graphics/image.h"

// Everything on the play field is a GameObject, and every live one is a node of objectList, kept in
// ascending draw layer. Positions are centres in screen pixels with y growing upward from the
// bottom edge of the screen; a drawing turns y into a row as screenHeight minus its integer part.

enum class ObjectType : uint32_t {
    None = 0,  // tanks, score display, level, sprites used as members
    Ball = 1,
    Brick = 2,
    Paddle = 3,
    Debris = 5,  // animated debris of particle bursts
    Saucer = 6,
    Background = 7,
    Projectile = 8,
    PowerItem = 9,
};

class GameObject {
public:
    // The game always passes null for both; they are the list links.
    explicit GameObject(GameObject* nextObject = nullptr, GameObject* prevObject = nullptr);
    // Tells the destroyed-object listeners, then unlinks the object from its neighbours.
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Boxes that touch count as overlapping.
    virtual bool Overlaps(const GameObject* other) const;
    // Moves by the velocity; the previous position is kept.
    virtual void Update(float dt);
    virtual void Draw(int32_t alpha);
    virtual void DrawBlended(int32_t mode);
    // Objects that hold member sprites forward these; the base and plain sprites do nothing.
    virtual void ReleaseImages();
    virtual void RestoreImages();

    GameObject* next = nullptr;
    GameObject* prev = nullptr;
    uint32_t type = 0;  // ObjectType
    uint32_t kind = 0;  // BrickKind of a brick, PowerItemKind of a power item
    uint32_t dead = 0;  // 1: the game loop deletes the object after its update
    int32_t layer = 100;
    float startDelay = 0.0f;  // seconds before the object acts and appears
    float width = 0.0f, height = 0.0f;
    float x = 0.0f, y = 0.0f;
    float prevX = 0.0f, prevY = 0.0f;
    float vx = 0.0f, vy = 0.0f;  // pixels per second
};

// The global list of live objects.
class ObjectList {
public:
    // After the last object of a lower layer, so among equal layers the newest comes first.
    // Searched from the tail: the new object's layer is mostly at or near the top of the list
    // (balls, sparks, shines), and the last lower one is the first met from that end.
    void Insert(GameObject* object);
    // Null is ignored. Destroys the object (which unlinks it); the head moves on when it was first.
    void Delete(GameObject* object);
    GameObject* First() const { return head; }
    bool IsEmpty() const { return head == nullptr; }
    // Whether the object is a node of the list now (a walk, for checks that a pointer is live).
    bool Contains(const GameObject* object) const;

    GameObject* head = nullptr;
    GameObject* tail = nullptr;  // the last node; kept by Insert and by the object's destructor
};

extern ObjectList objectList;

// Counts up whenever a ball, brick, paddle or saucer is inserted into objectList or destroyed: what
// keeps those apart from the rest (the collision grid) knows by it when to look again. The other
// objects come and go too often (sparks, debris) and matter to no such holder.
extern uint32_t objectListVersion;

// Holders of object pointers (object links, the ball being materialised, an item's morph source)
// register here and drop their pointer when that object is destroyed, so no pointer outlives its
// object. A listener is called from the destructor, before the object is unlinked. Up to 16
// listeners; false when full. Adding one twice keeps one.
using ObjectDestroyedListener = void (*)(GameObject* object);
bool AddObjectDestroyedListener(ObjectDestroyedListener listener);
void RemoveObjectDestroyedListener(ObjectDestroyedListener listener);

// One still image. The image belongs to the image cache, which may release it at any time (a new
// display size empties the cache); a sprite therefore keeps the image's name and checks the pointer
// against the cache before every use, so it never draws a released image.
class Sprite : public GameObject {
public:
    Sprite();

    // Zeroes the image fields.
    void Init();
    // On failure the stub image "gui\stub.bmp" is taken instead, the sizes stay and the result is false.
    bool LoadImage(const char* name, bool keyed);
    bool LoadImage(const String& name, bool keyed);
    // Shares the other sprite's image (and its name, size and hotspot).
    void CopyImage(const Sprite* other);

    // Counts the start delay down; a sprite never moves by itself.
    void Update(float dt) override;
    // Into backBuffer, centred on the hotspot, at the given alpha.
    void Draw(int32_t alpha) override;
    // The same position, BlitBlend with the given BlendMode.
    void DrawBlended(int32_t mode) override;
    // The source rectangle of the image with its top left at the position (no hotspot).
    virtual void DrawClipped(int32_t sx, int32_t sy, int32_t w, int32_t h);

    // The image as the cache holds it now: the same image, a fresh load of the same name after a
    // release, or null when it cannot be had.
    Image* GetLiveImage();

    uint32_t imageWidth = 0, imageHeight = 0;
    int32_t hotspotX = 0, hotspotY = 0;  // half the image size, rounded down
    Image* image = nullptr;              // owned by the image cache
    uint8_t colourKeyed = 0;             // the image's top-left pixel is transparent
    String imageName;                    // the cache name of image
    uint32_t imageGeneration = 0;        // the cache's generation when image was last found there; 0 unchecked
};

// An animation of up to 31 loaded frames (32 slots).
class AnimatedObject : public GameObject {
public:
    static constexpr int32_t kMaxFrames = 32;

    AnimatedObject();
    // Counts a debris object out of liveDebrisCount.
    ~AnimatedObject() override;

    // Frame, loops, frame count, clock and hold become 0; secondsPerFrame stays.
    void ResetAnimation();
    // Frames 0 .. frames - 1 from numbered files: the two characters two after the first "0000" of
    // the pattern (else at the first "00") become the frame number. 32 frames or more load nothing.
    void LoadFrames(const char* pattern, int32_t count, float fps, uint32_t loops, float hold, bool keyed);
    // Shares the template's frames and timing. Null is ignored.
    void CopyFrom(const AnimatedObject* source);
    // The next frame, wrapping to 0 after the last.
    void AdvanceFrame();
    // The frame shown now (always a valid slot).
    Sprite* GetCurrentFrame();
    // The pixel at (px, py) of the current frame's image; 0 without an image or outside it.
    uint16_t GetFramePixel(int32_t px, int32_t py);

    void Update(float dt) override;
    void Draw(int32_t alpha) override;
    void DrawBlended(int32_t mode) override;

    Sprite frames[kMaxFrames];
    int32_t currentFrame = 0;
    uint32_t loopLimit = 0;  // cycles after which the object dies; 0 = forever
    float loopsDone = 0.0f;
    float frameCount = 0.0f;  // frames in use
    float secondsPerFrame = 0.0f;
    float timeInCycle = 0.0f;
    float holdTime = 0.0f;  // seconds the first frame is held before animating
};

extern int32_t liveDebrisCount;
extern Sprite brickStarSprite;  // the star over bricks that hold an item

// Whether the last pointer position (StylusX(), StylusY(), from the top left) lies in the object's box
// (right and bottom edges excluded). False for null.
bool IsObjectAtStylus(const GameObject* object);
// Deletes every object of the list.
void ClearGameObjects();
void RemoveFallingItems();
// burst: a particle burst where each object was.
void RemoveObjectsOfType(ObjectType type, bool burst);
// A brick breaks up; a ball shatters into the bonus particles.
void PlayEffectOnObjectsOfType(ObjectType type);

// Plays a world sound panned by x: volume 100, not looped; an x of exactly -1 is the centre.
void PlayWorldSound(const char* name, float x);
