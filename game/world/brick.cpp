/*
 * Builds bricks from rows of the look table and runs them from pop-up to destruction. CreateBrick
 * places a brick, sets its look and inserts it into objectList, which ForEachBrick walks whenever
 * one brick must affect or count others. Update takes a brick through start delay and pop-up, then
 * burns its fuse and runs the movement or cycle of its kind. Fuses, blasts and shots end in Hit,
 * which asks IsSolid, takes a hit point and, at zero, sets the dead flag and drops items.
 * Explosions light fuses, so chains spread over later updates.
 */
#include "game/world/brick.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/core/random.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/play/scoring.h"
#include "game/world/power_item.h"
#include "game/world/text_names.h"

float timeSinceBrickHit = 0.0f;
int32_t brickSoundSet = 0;
uint8_t playStarted = 0;

namespace {

// Hit subtracts the whole seconds of timer from its own 3 to get the score factor, so the two
// numbers belong together: with a longer opening, a hit at 3.5 s would give factor 0.
constexpr float kWindowOpenSeconds = 3.0f;
constexpr float kSlotStepSeconds = 0.1f;

bool IsBrick(const GameObject* o) { return o->type == static_cast<uint32_t>(ObjectType::Brick); }

bool IsKind(const GameObject* o, BrickKind k) { return IsBrick(o) && o->kind == static_cast<uint32_t>(k); }

// Calls f on every brick of the list. Hits may insert objects (items, shines) but never delete one,
// and the next pointer is read first all the same.
template <typename F>
void ForEachBrick(F f) {
    GameObject* o = objectList.head;
    while (o != nullptr) {
        GameObject* following = o->next;
        if (IsBrick(o)) f(static_cast<Brick*>(o));
        o = following;
    }
}

void AdvanceBrickFrame(Brick* brick) {
    if (brick->animation != nullptr) brick->animation->AdvanceFrame();
}

// The item falls from where the brick was; with a source the brick's image morphs into it.
void DropItem(PowerItemKind item, float x, float y, const Sprite* morphSource) {
    SpawnPowerItem(item, static_cast<int32_t>(x), static_cast<int32_t>(y), morphSource);
}

void AddRecordEvent(int index, int32_t amount) {
    // The record is packed: its counters are reached through the member, never by reference.
    gameState.levelRecord.events[index] = static_cast<uint16_t>(gameState.levelRecord.events[index] + amount);
}

}  // namespace

// SetKind and the destructor adjust this by the kind a brick holds, so writing kind directly would
// leave it off.
int32_t fieldBrickCount = 0;

namespace {
bool IsFieldKind(uint32_t kind) {
    return kind == static_cast<uint32_t>(BrickKind::Repel) || kind == static_cast<uint32_t>(BrickKind::Attract);
}
}  // namespace

Brick::Brick() { type = static_cast<uint32_t>(ObjectType::Brick); }

Brick::~Brick() {
    if (IsFieldKind(kind)) --fieldBrickCount;
    delete animation;
    animation = nullptr;
}

int32_t Brick::GetFrame() const { return animation != nullptr ? animation->currentFrame : 0; }

int32_t Brick::GetFrameCount() const { return animation != nullptr ? static_cast<int32_t>(animation->frameCount) : 0; }

Sprite* Brick::GetCurrentSprite() { return animation != nullptr ? animation->GetCurrentFrame() : &sprite; }

void Brick::ReleaseImages() {
    if (animation != nullptr) {
        animation->ReleaseImages();
    } else {
        sprite.ReleaseImages();
    }
}

void Brick::RestoreImages() {
    if (animation != nullptr) {
        animation->RestoreImages();
    } else {
        sprite.RestoreImages();
    }
}

// ---- looks ----

void Brick::SetLook(BrickLook newLook) {
    // Stored before the set-up below because StartGhostCycle, reached through SetStaticLook, picks
    // the ghost period by look.
    look = newLook;
    const BrickLookInfo& info = GetBrickLookInfo(newLook);
    if (info.frames == 0) {
        SetStaticLook(info.image, false, info.hitPoints, info.kind);
    } else {
        SetAnimatedLook(info.image, info.frames, info.fps, info.hitPoints, info.runsByItself, info.kind);
    }
    if (newLook == kSequenceLook) {
        // Numbers follow creation order: with two sequence bricks in the list the new one becomes
        // 3. CreateBrick calls SetLook before inserting the brick, so it does not count itself.
        int32_t before = 0;
        ForEachBrick([&](Brick* b) {
            if (IsKind(b, BrickKind::Sequence)) ++before;
        });
        sequenceNumber = static_cast<uint16_t>(1 + before);
    }
}

void Brick::SetKind(BrickKind brickKind) {
    if (IsFieldKind(kind)) --fieldBrickCount;
    kind = static_cast<uint32_t>(brickKind);
    if (IsFieldKind(kind)) ++fieldBrickCount;
}

void Brick::SetStaticLook(const char* imageName, bool /*keyed*/, int32_t points, BrickKind brickKind) {
    SetKind(brickKind);
    // A brick that changes from an animated look to a still one would otherwise keep showing and
    // stepping its old animation.
    delete animation;
    animation = nullptr;
    // Reduced effects: still bricks are drawn without a colour key.
    sprite.LoadImage(imageName, false);
    hitPoints = points;
    width = sprite.width;
    height = sprite.height;
    // The present position becomes the centre of movement, so x and y must be set before the look,
    // as CreateBrick does. A brick moved afterwards still swings around the old centre.
    homeX = x;
    homeY = y;
    movePhase = 0.0f;
    if (brickKind == BrickKind::Ghost) StartGhostCycle(true);
}

void Brick::SetAnimatedLook(const char* pattern, int32_t frames, float fps, int32_t points, bool runs,
                            BrickKind brickKind) {
    SetKind(brickKind);
    delete animation;
    animation = new (std::nothrow) AnimatedObject();
    if (animation == nullptr) return;
    hitPoints = points;
    animation->LoadFrames(pattern, frames, fps, 0, 0.0f, true);
    width = animation->width;
    height = animation->height;
    animationRunsByItself = runs ? 1 : 0;
    if (brickKind == BrickKind::Slot && frames > 0) {
        animation->currentFrame = Random() % frames;
    } else if (brickKind == BrickKind::Window) {
        // Starts the window shut for (r + 1) x 5 seconds, r from RandomUnit: r = 0.5 gives timer
        // -7.5, and UpdateWindow opens it once the timer passes 0.
        timer = -(RandomUnit() + 1.0f) * 5.0f;
    }
}

Brick* CreateBrick(BrickLook look, int32_t x, int32_t y, int32_t dropItem) {
    Brick* brick = new (std::nothrow) Brick();
    if (brick == nullptr) return nullptr;
    brick->x = brick->prevX = static_cast<float>(x);
    brick->y = brick->prevY = static_cast<float>(y);
    brick->SetLook(look);
    objectList.Insert(brick);
    brick->dropItem = dropItem;
    return brick;
}

// ---- solidity and hits ----

bool Brick::IsSolid() const {
    if (dead) return false;
    switch (static_cast<BrickKind>(kind)) {
        // The timer runs from 2 x ghostPeriod down to 0, so a ghost is solid in the first half of
        // its cycle: with a period of 3 s, while timer goes from 6 to 3.
        case BrickKind::Ghost: return timer > ghostPeriod;
        case BrickKind::DoorA:
        // With two frames the A and B kinds are opposites: at frame 0 A is open and B solid, at
        // frame 1 the reverse. Without an animation GetFrame gives 0, so B stays solid and A open.
        case BrickKind::SwitchA: return animation != nullptr && GetFrame() == GetFrameCount() - 1;
        case BrickKind::DoorB:
        case BrickKind::SwitchB: return GetFrame() == 0;
        default: return true;
    }
}

void Brick::Hit(bool breakEffect, float pushX, float pushY) {
    // A brick out of hit points is merely flagged dead below, not deleted; without this test
    // another hit on it would drop its items again.
    if (hitPoints < 1) return;
    const BrickKind k = static_cast<BrickKind>(kind);
    if (k == BrickKind::Ghost && timer < ghostPeriod * 0.5f) return;
    if (k == BrickKind::Key) {
        // Keys are never damaged: each hit flips every door between its two frames.
        ForEachBrick([](Brick* b) {
            if (IsKind(b, BrickKind::Key) || IsKind(b, BrickKind::DoorA) || IsKind(b, BrickKind::DoorB)) {
                AdvanceBrickFrame(b);
            }
        });
        timeSinceBrickHit = 0.0f;
        return;
    }
    if (!IsSolid()) return;
    timeSinceBrickHit = 0.0f;
    if (k == BrickKind::SwitchA || k == BrickKind::SwitchB) {
        ForEachBrick([](Brick* b) {
            if (IsKind(b, BrickKind::SwitchA) || IsKind(b, BrickKind::SwitchB)) AdvanceBrickFrame(b);
        });
        return;
    }
    if (k == BrickKind::Slot) {
        // A non-negative Random() gives 10 to 39 steps. A hit on a slot that is still spinning
        // draws a new count in place of the old one.
        slotSpins = static_cast<uint8_t>(Random() % 30 + 10);
        return;
    }
    if (k == BrickKind::Sequence) {
        // Bricks go in front of older ones, so the last sequence brick of the list is the lowest
        // number left: only that one can be broken.
        Brick* last = nullptr;
        ForEachBrick([&](Brick* b) {
            if (IsKind(b, BrickKind::Sequence)) last = b;
        });
        if (last != this) {
            AdvanceBrickFrame(this);
            return;
        }
    }

    hitPoints -= 1;
    if (hitPoints > 0) {
        // With as many frames as hit points, a hit that does not destroy shows the next stage of
        // damage: 4 points and 4 frames step three times, and the fourth hit destroys the brick.
        if (!animationRunsByItself) AdvanceBrickFrame(this);
        return;
    }

    dead = 1;
    bool effectShown = false;
    switch (k) {
        case BrickKind::LiquidBlue: DropItem(PowerItemKind::BlueEnergy, x, y, nullptr); break;
        case BrickKind::LiquidRed: DropItem(PowerItemKind::RedEnergy, x, y, nullptr); break;
        case BrickKind::Window:
            if (GetFrame() >= 1) {
                // The sooner after opening, the higher the factor: timer 0.4 gives 3, 1.2 gives 2
                // and 2.5 gives 1. The frame test has excluded a shut window, whose timer can be
                // negative.
                const int32_t factor = 3 - static_cast<int32_t>(timer);
                AwardPoints("Pemby", 1000, 0.7f, "squarepickup1.wav", true, factor);
                AddRecordEvent(kEventWindowOpened, 1);
                if (factor > 1) AddRecordEvent(kEventWindowOpenedQuickly, 1);
                PlayWorldSound("zumbo explode.wav", x);
                BreakEffect(0.0f, 0.0f);
                effectShown = true;
            }
            break;
        case BrickKind::Explode:
            IgniteNeighbours(1.5f, 0.1f);
            // The first pass has just lit the bricks within reach 1.5, so this one finds the
            // non-exploding ones burning and hits them at once, while those between 1.5 and 2.5
            // get the fuse. An inner brick with points left loses another when its fuse ends.
            if (look == 51 || look == 52) IgniteNeighbours(2.5f, 0.1f);
            BreakEffect(pushX, pushY);
            effectShown = true;
            break;
        default:
            if (breakEffect) {
                BreakEffect(pushX, pushY);
                effectShown = true;
            }
            break;
    }

    if (dropItem == -1) return;
    DropItem(static_cast<PowerItemKind>(dropItem), x, y, effectShown ? nullptr : GetCurrentSprite());
}

void Brick::BreakEffect(float pushX, float pushY) {
    Sprite* shown = GetCurrentSprite();
    const Image* image = shown != nullptr ? shown->GetLiveImage() : nullptr;
    if (image != nullptr) {
        ShatterImage(bonusParticles, *image, static_cast<int32_t>(x),
                     static_cast<int32_t>(static_cast<float>(screenHeight) - y), 1, 0.0f, 25.0f, 3.0f, 0, pushX, pushY,
                     0, 0, 0, 0, 0, 0, 0.0f, false);
    }
    PlayWorldSound("blowup.wav", x);
}

void Brick::IgniteNeighbours(float reach, float newFuse) {
    // Reach is in brick sizes around the centre: for a 40 x 20 brick reach 1.5 gives 60 x 30,
    // taking in the brick 40 pixels away but not the one at 80; reach 2.5 gives 100 x 50 and takes
    // in both.
    const float rx = width * reach;
    const float ry = height * reach;
    ForEachBrick([&](Brick* b) {
        if (b == this) return;
        if (!(std::fabs(b->x - x) < rx && std::fabs(b->y - y) < ry)) return;
        // Exploding bricks get a fuse even when burning, so one explosion never calls Hit on the
        // next from inside itself and a row of them goes off one by one. Setting the fuse again
        // restarts its time.
        if (!IsKind(b, BrickKind::Explode) && b->fuse > 0.0f) {
            b->Hit(true, 0.0f, 0.0f);
        } else {
            b->fuse = newFuse;
        }
    });
}

void HitBricksInRadius(float cx, float cy, float radius, float fuse) {
    ForEachBrick([&](Brick* b) {
        const float dx = b->x - cx;
        const float dy = b->y - cy;
        if (!(dx * dx + dy * dy < radius * radius)) return;
        if (IsKind(b, BrickKind::Explode)) {
            b->fuse = fuse;
        } else if (!(b->fuse > 0.0f) && fuse != 0.0f) {
            b->fuse = fuse;
        } else {
            b->Hit(true, 0.0f, 0.0f);
        }
    });
}

void SpawnGlassSplinters(const Brick& brick) {
    const int32_t splinters = 4 + Random() % 6;
    const float fall = -80.0f - 70.0f * RandomUnit();
    SpawnParticles(splinters, static_cast<int32_t>(brick.x), static_cast<int32_t>(brick.y), ScaleToScreenX(13),
                   ScaleToScreenY(7), 1, 0.0f, fall, 25.0f);
}

void ShowMetalShine(Brick* brick, float x, float y) {
    if (gameState.metalHitSounds) {
        const char* sound = "ball_metal.wav";
        // A null brick counts as look 0 and keeps the default sound. The case numbers are rows of
        // the look table.
        switch (brick != nullptr ? brick->look : 0) {
            case 21:
            case 27: sound = "metalstep1b.wav"; break;
            case 22:
            case 28:
            case 29: sound = "metalstep1.wav"; break;
            case 25:
            case 26: sound = "ball_metal2.wav"; break;
            default: break;
        }
        PlayWorldSound(sound, x);
    }
    AnimatedObject* shine = new (std::nothrow) AnimatedObject();
    if (shine == nullptr) return;
    shine->LoadFrames("effects\\bmshine00.bmp", 5, 40.0f, 1, 0.0f, true);
    shine->x = shine->prevX = x;
    shine->y = shine->prevY = y;
    shine->layer = 499;
    objectList.Insert(shine);
}

// ---- update ----

float Brick::SwingOffset(float dt) {
    // A 4-second triangle wave between -1 and 1, in brick sizes: phase 0.5 gives 0.5, 1 gives 1,
    // 2.5 and 3.5 both give -0.5. Past 4 the phase restarts at 0 and the excess is dropped.
    movePhase += dt;
    if (movePhase > 4.0f) movePhase = 0.0f;
    const float p = movePhase;
    if (p > 3.0f) return p - 4.0f;
    if (p > 2.0f) return -(p - 2.0f);
    if (p > 1.0f) return 1.0f - (p - 1.0f);
    if (p > 0.0f) return p;
    return 0.0f;
}

Brick* Brick::FindOverlappingBrick() {
    Brick* found = nullptr;
    ForEachBrick([&](Brick* b) {
        if (found != nullptr || b == this) return;
        // Centre distances are compared with this brick's own size, which is exact for bricks of
        // equal size. The tests are strict, so bricks that just touch do not overlap.
        if (b->x > x - width && b->x < x + width && b->y > y - height && b->y < y + height) found = b;
    });
    return found;
}

void Brick::UpdateSlideHorizontal(float distance, float dt) {
    const float left = static_cast<float>(playfieldLeft);
    const float right = static_cast<float>(playfieldRight);
    // Phase 0 means no direction yet. The brick tries one step right, then one left, keeps the
    // first free direction and goes back home; Update makes the real step. With width 40 and dt
    // 0.02, distance 80 gives a trial of 1.6 pixels. When both sides are blocked the phase stays 0
    // and the next update tries again.
    if (movePhase == 0.0f) {
        x = homeX + distance * dt;
        if (FindOverlappingBrick() == nullptr && x + width / 2 < right) {
            movePhase = 1.0f;
        } else {
            x = homeX - distance * dt;
            if (FindOverlappingBrick() == nullptr && x - width / 2 > left) movePhase = -1.0f;
        }
        x = homeX;
        y = homeY;
        return;
    }
    // ClampToPlayfield can leave the brick exactly on the border, so equality has to count as
    // contact; otherwise the brick would stay pinned there.
    if (FindOverlappingBrick() != nullptr || x + width / 2 >= right || x - width / 2 <= left) movePhase = -movePhase;
}

void Brick::UpdateSlideVertical(float distance, float dt) {
    if (dt == 0.0f) return;
    const float bottom = static_cast<float>(brickFloorY);
    const float top = static_cast<float>(screenHeight - playfieldTop);
    if (movePhase == 0.0f) {
        y = homeY + distance * dt;
        if (FindOverlappingBrick() == nullptr && y + height / 2 < top) {
            movePhase = 1.0f;
        } else {
            y = homeY - distance * dt;
            if (FindOverlappingBrick() == nullptr && y - height / 2 > bottom) movePhase = -1.0f;
        }
        x = homeX;
        y = homeY;
        return;
    }
    if (FindOverlappingBrick() != nullptr || y + height / 2 >= top || y - height / 2 <= bottom) movePhase = -movePhase;
}

void Brick::ClampToPlayfield() {
    const float halfW = width / 2;
    const float halfH = height / 2;
    if (x > playfieldRight - halfW) x = playfieldRight - halfW;
    if (x < playfieldLeft + halfW) x = playfieldLeft + halfW;
    const float top = static_cast<float>(screenHeight - playfieldTop);
    if (y > top - halfH) y = top - halfH;
    if (y < brickFloorY + halfH) y = brickFloorY + halfH;
}

void Brick::StartGhostCycle(bool initial) {
    // Looks 54 and 55 have fixed periods of 3 and 7 seconds. Other ghosts draw one for each cycle:
    // r = 0.5 gives 3 s at set-up and 4.5 s afterwards. A cycle lasts two periods.
    if (look == 54) {
        ghostPeriod = 3.0f;
    } else if (look == 55) {
        ghostPeriod = 7.0f;
    } else {
        const float r = RandomUnit();
        ghostPeriod = initial ? r * 6.0f : (r + 1.0f) * 3.0f;
    }
    timer = 2.0f * ghostPeriod;
}

void Brick::UpdateWindow(float dt) {
    timer += dt;
    if (animation == nullptr) return;
    if (timer <= 0.0f) {
        animation->currentFrame = 0;
        return;
    }
    const int32_t n = GetFrameCount() - 1;
    // One frame step takes 1/15 s: 6 frames make n = 5 and a ramp of 0.333 s. Timer 0.1 shows
    // frame 1, 1.5 shows frame 5, and 2.75, on the way back, shows frame 3.
    const float ramp = static_cast<float>(n) * 0.06666667f;
    int32_t frame = 0;
    if (timer < ramp) {
        frame = static_cast<int32_t>(std::floor(n / ramp * timer));
    } else if (timer < kWindowOpenSeconds - ramp) {
        frame = n;
    } else if (timer < kWindowOpenSeconds) {
        // A window of one frame has no ramp; it just stays open.
        frame = ramp > 0.0f ? static_cast<int32_t>((kWindowOpenSeconds - timer) / ramp * n) : n;
    } else {
        timer = -(RandomUnit() + 1.0f) * 5.0f;
        frame = 0;
    }
    if (frame > n) frame = n;
    if (frame < 0) frame = 0;
    animation->currentFrame = frame;
}

void Brick::UpdateSlot(float dt) {
    if (slotSpins == 0) return;
    timer -= dt;
    // The timer is left negative after the last step, so a new spin makes its first step at the
    // next update; later steps wait 0.1 s each.
    if (timer >= 0.0f) return;
    slotSpins -= 1;
    AdvanceBrickFrame(this);
    if (slotSpins > 0) {
        timer = kSlotStepSeconds;
        return;
    }
    int32_t count = 1;
    // The brick that stops last decides: one still spinning or showing another frame blocks the
    // award. With three slots on the same frame count is 3, used both as score factor and as the
    // amount recorded.
    bool allMatch = true;
    const int32_t frame = GetFrame();
    ForEachBrick([&](Brick* b) {
        if (b == this || !IsKind(b, BrickKind::Slot)) return;
        ++count;
        if (b->GetFrame() != frame || b->slotSpins != 0) allMatch = false;
    });
    if (allMatch) {
        AwardPoints(languageTable.GetText(Text::Jackpot), 1000, 0.7f, "squarepickup1.wav", true, count);
        AddRecordEvent(kEventSlotJackpot, count);
    }
}

void Brick::Update(float dt) {
    // A stage that runs out here still returns, so the next one starts at the following update and
    // the overshoot is dropped.
    if (startDelay > 0.0f) {
        startDelay -= dt;
        return;
    }
    if (popupTimer > 0.0f) {
        popupTimer -= dt;
        if (popupTimer <= 0.0f) {
            static constexpr const char* kPopupSounds[] = {
                "brick popup\\mousetick1.wav", "brick popup\\mousetick2.wav", "brick popup\\tingsine.wav",
                "brick popup\\click1.wav",     "brick popup\\footpad1.wav",
            };
            if (brickSoundSet >= 0 && brickSoundSet < 5) PlayWorldSound(kPopupSounds[brickSoundSet], x);
        }
        return;
    }
    if (!playStarted) return;

    if (animation != nullptr && animationRunsByItself) animation->Update(dt);
    if (fuse > 0.0f) {
        fuse -= dt;
        if (fuse <= 0.0f) {
            Hit(true, 0.0f, 0.0f);
            fuse = 0.0f;
        }
    }
    switch (static_cast<BrickKind>(kind)) {
        case BrickKind::SwingRight:
            x = homeX + width * SwingOffset(dt);
            ClampToPlayfield();
            break;
        case BrickKind::SwingLeft:
            x = homeX - width * SwingOffset(dt);
            ClampToPlayfield();
            break;
        case BrickKind::SwingUp:
            y = homeY + height * SwingOffset(dt);
            ClampToPlayfield();
            break;
        case BrickKind::SwingDown:
            y = homeY - height * SwingOffset(dt);
            ClampToPlayfield();
            break;
        case BrickKind::SlideHorizontal:
            UpdateSlideHorizontal(2 * width, dt);
            x += movePhase * 2 * width * dt;
            ClampToPlayfield();
            break;
        case BrickKind::SlideVertical:
            UpdateSlideVertical(2 * width, dt);
            y += movePhase * 2 * width * dt;
            ClampToPlayfield();
            break;
        case BrickKind::Ghost:
            timer -= dt;
            if (timer < 0.0f) StartGhostCycle(false);
            break;
        case BrickKind::Slot: UpdateSlot(dt); break;
        case BrickKind::Window: UpdateWindow(dt); break;
        default: break;
    }
}

// ---- drawing ----

void Brick::Draw(int32_t alpha) {
    if (startDelay > 0.0f) return;
    if (popupTimer > 0.0f) {
        // The brick grows about its centre: with popupDuration 0.7 and popupTimer 0.35, f is 0.5,
        // and a brick 40 wide at x 100 covers 90 to 110.
        const float f = popupDuration > 0.0f ? 1.0f - popupTimer / popupDuration : 1.0f;
        const int32_t left = static_cast<int32_t>(x - f * width / 2);
        const int32_t top = screenHeight - static_cast<int32_t>(y + f * height / 2);
        const int32_t right = static_cast<int32_t>(x + f * width / 2);
        const int32_t bottom = screenHeight - static_cast<int32_t>(y - f * height / 2);
        const uint8_t a = static_cast<uint8_t>(alpha);
        if (Image* still = sprite.GetLiveImage()) {
            backBuffer.StretchBlit(*still, left, top, right - left, bottom - top, 0, a, true);
        }
        if (animation != nullptr) {
            if (Image* frame = animation->GetCurrentFrame()->GetLiveImage()) {
                backBuffer.StretchBlit(*frame, left, top, right - left, bottom - top, 0, a, true);
            }
        }
        return;
    }

    int32_t drawAlpha = alpha;
    if (kind == static_cast<uint32_t>(BrickKind::Ghost) && timer < ghostPeriod && ghostPeriod > 0.0f) {
        const float half = ghostPeriod / 2;
        // The non-solid half of the cycle fades out, then in: with a period of 3 s, timer 2.25
        // gives 127, 1.5 gives 0 and 0.75 gives 128. This replaces the alpha passed in.
        const int32_t fade = timer <= half ? 255 - static_cast<int32_t>(timer / half * 255)
                                           : static_cast<int32_t>((timer - half) / half * 255);
        drawAlpha = fade & 0xFF;
    }
    GameObject* shown = animation != nullptr ? static_cast<GameObject*>(animation) : &sprite;
    shown->prevX = shown->x;
    shown->prevY = shown->y;
    shown->x = x;
    shown->y = y;
    shown->Draw(drawAlpha);

    // One shared sprite serves the bricks by being moved before its draw. Ghosts keep the star
    // while not solid, so it fades with them; an open door loses it.
    if (dropItem != -1 && hitPoints == 1 && (IsSolid() || kind == static_cast<uint32_t>(BrickKind::Ghost))) {
        brickStarSprite.x = x;
        brickStarSprite.y = y;
        brickStarSprite.Draw(drawAlpha);
    }
    if (kind == static_cast<uint32_t>(BrickKind::Sequence)) {
        char number[8];
        std::snprintf(number, sizeof number, "%d", sequenceNumber);
        DrawTextFromBottom(GameFont::Small, number, static_cast<int32_t>(x), static_cast<int32_t>(y - height / 2 + 1),
                           kTextCentre);
    }
}

// ---- queries and mass actions ----

bool AllBricksPoppedUp() {
    // With no brick in the list this gives true.
    bool all = true;
    ForEachBrick([&](Brick* b) {
        if (b->startDelay > 0.0f || b->popupTimer > 0.0f) all = false;
    });
    return all;
}

int32_t CountPlainBricks() {
    int32_t count = 0;
    ForEachBrick([&](Brick* b) {
        if (IsKind(b, BrickKind::Plain)) ++count;
    });
    return count;
}

int32_t CountBalls() {
    int32_t count = 0;
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        if (o->type == static_cast<uint32_t>(ObjectType::Ball)) ++count;
    }
    return count;
}

int32_t CountBricksToClear() {
    int32_t count = 0;
    ForEachBrick([&](Brick* b) { count += MustBeClearedToWin(static_cast<BrickKind>(b->kind)) ? 1 : 0; });
    return count;
}

int32_t HitAllBricks() {
    // Two keys flip the doors twice, which leaves two-frame doors as they were. Metal bricks lose
    // one of their 100 points.
    ForEachBrick([](Brick* b) { b->Hit(false, 0.0f, 0.0f); });
    return 0;
}

void KillAllBricks() {
    // Sets the flag without going through Hit, so nothing drops, shatters or scores here.
    ForEachBrick([](Brick* b) { b->dead = 1; });
}

void RandomizeBrickFuses(float minSeconds, float maxSeconds) {
    // Overwrites fuses that are already burning. With limits of 1 and 3 seconds a RandomUnit of
    // 0.5 gives 2.
    ForEachBrick([&](Brick* b) { b->fuse = minSeconds + RandomUnit() * (maxSeconds - minSeconds); });
}
