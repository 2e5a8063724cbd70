/*
 * Runs the player's paddle during play: its timers, its contact with balls and falling items, its
 * tractor beam and its drawing. Update moves the pad, counts the timers down, works the beam,
 * clamps the pad into the field and then collides. Draw comes later and rebuilds the pad image
 * when the size class has changed, so a new width first counts from that draw. The beams live in
 * the shared objectLinks array, where a looping sound is tied to their existence. World y grows
 * upwards and screen y downwards, hence the repeated screenHeight minus y.
 */
#include "game/world/paddle.h"

#include <cstdint>

#include "engine/core/line_rect.h"
#include "engine/core/random.h"
#include "engine/core/vec2.h"
#include "engine/graphics/image.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/colour.h"
#include "game/effects/particle_pools.h"
#include "game/play/game_frame.h"
#include "game/play/new_ball.h"
#include "game/play/scoring.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/creature.h"
#include "game/world/object_links.h"
#include "game/world/playfield.h"
#include "game/world/power_item.h"
#include "game/world/text_names.h"

Paddle* paddle = nullptr;

namespace {

// Seconds that the size and speed effect still runs after the XP mode last refreshed it.
constexpr float kEffectSeconds = 15.0f;
constexpr float kXpBallPeriod = 10.0f;
// Indexed by size (small, normal, big), with the three small-screen variants following in the same
// order; RebuildImage relies on both.
constexpr const char* kPadImages[6] = {"gui\\pad1.bmp",       "gui\\pad2.bmp",       "gui\\pad3.bmp",
                                       "gui\\small pad1.bmp", "gui\\small pad2.bmp", "gui\\small pad3.bmp"};
// The link code stops this loop by its name, so the name here must stay the same as the one in
// object_links.cpp.
constexpr const char* kTractorSound = "arc_weld.wav";
constexpr const char* kTractorBolt = "gui\\bolt green small.bmp";

void DrawAddedImage(const char* name, int32_t left, int32_t top) {
    Image* image = nullptr;
    if (GetImage(name, &image) && image != nullptr) backBuffer.BlitBlend(*image, left, top, BlendMode::Add);
}

// The whole pad stays inside the play field.
void ClampIntoPlayfield(Paddle& pad) {
    // With a field from 10 to 310 and a pad 80 wide, x is held between 50 and 270. The right edge
    // is tested last, so it wins if the pad is wider than the field.
    const float half = pad.width / 2;
    if (pad.x - half < static_cast<float>(playfieldLeft)) pad.x = static_cast<float>(playfieldLeft) + half;
    if (pad.x + half > static_cast<float>(playfieldRight)) pad.x = static_cast<float>(playfieldRight) - half;
}

void DrawSpriteAt(Sprite& sprite, float x, float y) {
    sprite.x = x;
    sprite.y = y;
    sprite.Draw(255);
}

}  // namespace

// Null matches every object, so all tractor links go. The sound is stopped only when a link was
// really removed, so a second call does nothing.
void StopTractorBeams() { RemoveTractorLinks(nullptr); }

Paddle::Paddle() { type = static_cast<uint32_t>(ObjectType::Paddle); }

Paddle::~Paddle() {
    // Only the paddle that the global points to clears it; destroying another one leaves the
    // pointer alone.
    if (paddle == this) paddle = nullptr;
}

// The pad image alone sets the size used for collisions; the other sprites are only placed
// relative to it.
void Paddle::LoadImages(const char* padImage) {
    padSprite.LoadImage(padImage, true);
    width = padSprite.width;
    height = padSprite.height;
    zapperSprite.LoadImage("gui\\blasterZapper.bmp", true);
    gluonSprite.LoadImage("gui\\blasterGluon.bmp", true);
    laserSprite.LoadImage("gui\\blasterLaser.bmp", true);
    cannonSprite.LoadImage("gui\\blasterCannon.bmp", true);
    tractorLeftSprite.LoadImage("gui\\tractor left.bmp", true);
    tractorRightSprite.LoadImage("gui\\tractor right.bmp", true);
}

// The order matters: the sprite lets go of its image, the cache drops its copies, and only then is
// the image loaded again. Tinting a copy that was already tinted would build one recolouring on
// another.
void Paddle::RebuildImage() {
    padSprite.ReleaseImages();
    // Released so that the next load is a fresh copy, untouched by an earlier tint.
    for (const char* name : kPadImages) ReleaseImage(name);
    const bool smallScreen = screenWidth >= 240 && screenWidth <= 320;
    // Size class 3 on a screen 320 wide gives 2 + 3 = 5, the last name in the table. A class other
    // than 1 or 3 counts as normal.
    int index = 1;
    if (sizeClass == 1) index = 0;
    if (sizeClass == 3) index = 2;
    if (smallScreen) index += 3;
    const bool loaded = padSprite.LoadImage(kPadImages[index], true);
    // Tinted in the cache's own copy, which the releases above made fresh (never the shared stub
    // that a failed load leaves): red when fast, blue when slow, each pixel at its own lightness.
    Image* pad = padSprite.image;
    if (loaded && pad != nullptr && !pad->IsEmpty() && speed != baseSpeed) {
        // With a base speed of 400, a speed of 500 gives hue 0 and a speed of 300 gives hue 200;
        // at exactly 400 the pixels are left as loaded.
        const float hue = speed > baseSpeed ? 0.0f : 200.0f;
        const int32_t count = static_cast<int32_t>(pad->width) * pad->height;
        for (int32_t i = 0; i < count; ++i) pad->pixels[i] = RecolourPixel565(pad->pixels[i], hue, 0.25f);
    }
    // The collision tests read these fields, so the touchable area changes together with the
    // picture. A pad that grew beside a wall is brought back inside by the next clamp.
    width = padSprite.width;
    height = padSprite.height;
}

void Paddle::ReleaseImages() { padSprite.ReleaseImages(); }

void Paddle::RestoreImages() { padSprite.RestoreImages(); }

void Paddle::Update(float dt) {
    if (gameState.levelEndTimer > 0.0f) return;
    // The update that uses up the delay still returns here, so movement and timers begin with the
    // one after it.
    if (startDelay > 0.0f) {
        startDelay -= dt;
        return;
    }
    if (!playStarted) return;

    GameObject::Update(dt);

    // Refilling the timer on every update keeps the expiry step below from ending the big size
    // while the rank is set. Speed shares this timer, so a changed speed lasts as long too.
    if (gameState.xpRank != 0) {
        effectTimer = kEffectSeconds;
        sizeClass = 3;
        // The countdown stands still while no ball is in play. It restarts from the full period,
        // so any overshoot is dropped.
        if (CountBalls() > 0) {
            xpBallTimer -= dt;
            if (xpBallTimer < 0.0f) {
                xpBallTimer = kXpBallPeriod;
                ApplyBallPowerItem(PowerItemKind::MultiBall);
                AwardPoints(languageTable.GetText(Text::FreeMultiBall), 0, 0.7f, "", true, 1);
            }
        }
    }

    // Kind and timer are cleared together when the time runs below zero, so no gun stays mounted
    // without time left.
    if (weaponTimer > 0.0f) {
        weaponTimer -= dt;
        if (weaponTimer < 0.0f) {
            newBallHoldTime = 0.0f;
            weaponKind = 0;
            weaponTimer = 0.0f;
        }
    }

    // The update that takes the timer to zero or below still works the beam; the next one takes
    // the other branch and clears its links.
    if (tractorTimer > 0.0f) {
        tractorTimer -= dt;
        UpdateTractorBeam(dt);
    } else if (IsTractorSoundLooping()) {
        // The beam is over: its bolts and sound must not go on without it.
        StopTractorBeams();
    }

    if (aimGuideTimer > 0.0f) aimGuideTimer -= dt;

    ClampIntoPlayfield(*this);

    // The floor is cleared on every update that finds no Auto time left, so it lasts only while
    // this timer is kept above zero.
    if (autoTimer > 0.0f) {
        autoTimer -= dt;
    } else {
        gameState.safetyFloor = 0;
    }

    // The flag picks how an overlapping ball is pushed out: along the paddle's motion when it is
    // moving, otherwise back along the ball's own path. The clamp comes first, so contact is
    // tested at the pad's final position.
    Collide(vx != 0.0f);

    // A timer taken below zero is seen here one update later. The rebuild is called directly
    // because Draw compares only size classes: a pad that was merely tinted for speed would
    // otherwise keep its colour.
    if (effectTimer < 0.0f) {
        effectTimer = 0.0f;
        speed = baseSpeed;
        sizeClass = 2;
        RebuildImage();
    } else if (effectTimer > 0.0f) {
        effectTimer -= dt;
    }

    UpdateCreature(*this, dt);
}

void Paddle::UpdateTractorBeam(float dt) {
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        if (o->type != static_cast<uint32_t>(ObjectType::PowerItem)) continue;
        // The band reaches one full pad height either way, ends excluded: with y 40 and height 20,
        // an item is held between 20 and 60.
        if (!(o->y > y - height && o->y < y + height)) {
            RemoveTractorLinks(o);
            continue;
        }
        // Run back three quarters of a frame: the item falls at a quarter of its speed while it is
        // level with the paddle.
        o->Update(-0.75f * dt);
        // An item that already has a beam keeps it, and with it the emitter first chosen, even if
        // the item later crosses to the pad's other side.
        if (FindObjectLink(kLinkTractor, o) >= 0) continue;
        // The green bolt joins the item to the emitter on its side of the pad.
        const float reach = tractorRightSprite.width / 2 + width / 2;
        // This must be read before the link is added, since afterwards the new beam itself would
        // be found.
        const bool firstBeam = FindObjectLink(kLinkTractor, nullptr) < 0;
        // These fixed ends serve only until UpdateObjectLinks moves both ends to the pad and the
        // item.
        const float startX = static_cast<float>(VirtualToScreenX(53));
        const float endX = static_cast<float>(VirtualToScreenX(320));
        const float rowY = static_cast<float>(VirtualToScreenY(355));
        int32_t added = -1;
        // The pad is the beam's start for an item on its right and its end for one on its left, so
        // the offset goes with a different end each time. With a pad 80 wide and an emitter 10
        // wide, the reach is 40 + 5 = 45.
        if (o->x >= x) {
            added = AddObjectLink(kTractorBolt, startX, rowY, endX, rowY, this, o, reach, 0.0f, 0.0f, 0.0f,
                                  kLinkTractor, 2.5f, 5);
        } else {
            added = AddObjectLink(kTractorBolt, startX, rowY, endX, rowY, o, this, 0.0f, 0.0f, -reach, 0.0f,
                                  kLinkTractor, 2.5f, 5);
        }
        // The sound starts with the first beam that is really there, so that a beam that could not
        // be made leaves no sound looping without a beam to stop it.
        if (added >= 0 && firstBeam) PlaySound(kTractorSound, 0, 0, true, 100);
    }
}

// Overlaps is the first filter; BounceBall then makes its own capsule test and may still leave the
// ball alone.
void Paddle::Collide(bool paddleMoving) {
    if (gameState.levelEndTimer > 0.0f) return;
    ClampIntoPlayfield(*this);

    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        if (o == this || o->dead) continue;
        if (!Overlaps(o)) continue;
        if (o->type == static_cast<uint32_t>(ObjectType::Ball)) {
            BounceBall(static_cast<Ball*>(o), paddleMoving, true);
        } else if (o->type == static_cast<uint32_t>(ObjectType::PowerItem)) {
            // Marked before the catch is handled, so that a later pass skips the item and it is
            // not caught twice.
            o->dead = 1;
            CatchItem(static_cast<AnimatedObject*>(o));
        }
    }
}

void Paddle::Draw(int32_t /*alpha*/) {
    // The same conditions hold back Update, so the paddle appears only once it can move.
    if (gameState.levelEndTimer > 0.0f || !playStarted || startDelay > 0.0f) return;

    // Other code only has to set sizeClass; the image and the new width follow here. A change of
    // speed alone is not noticed by this test.
    if (builtSize != sizeClass) {
        RebuildImage();
        builtSize = sizeClass;
    }

    const int32_t px = static_cast<int32_t>(x);
    const int32_t sy = screenHeight - static_cast<int32_t>(y);
    if (gameState.xpRank == 0 && gameState.ballOutline) {
        // A white capsule slightly larger than the pad, drawn first so that the pad covers its
        // middle. For px 100, sy 200, width 80 and height 20, the bar spans x 70 to 130 and the
        // circles have radius 11.
        const int32_t a = static_cast<int32_t>(width / 2);
        const int32_t b = static_cast<int32_t>(height / 2);
        backBuffer.FillRect(px - a + b, sy - b - 1, px + a - b, sy + b + 2, 0xFFFF, 255);
        backBuffer.FillCircle(px - a + b - 1, sy, b + 1, 0xFFFF, 255);
        backBuffer.FillCircle(px + a - b, sy, b + 1, 0xFFFF, 255);
    } else if (gameState.xpRank != 0) {
        DrawAddedImage("gui\\xp indicator.bmp", VirtualToScreenX(64), VirtualToScreenY(86));
        DrawAddedImage("gui\\xp indicator.bmp", VirtualToScreenX(515), VirtualToScreenY(86));
    }

    DrawSpriteAt(padSprite, x, y);
    if (gameState.xpRank != 0) {
        Image* glow = nullptr;
        if (GetImage("gui\\pad glow.bmp", &glow) && glow != nullptr) {
            backBuffer.BlitBlend(*glow, px - glow->width / 2, sy - glow->height / 2, BlendMode::Add);
        }
    }

    if (weaponTimer > 0.0f) {
        switch (static_cast<PowerItemKind>(weaponKind)) {
            case PowerItemKind::Zapper:
                // One sprite serves both barrels, because it is moved before each draw; at width
                // 80 they stand 32 pixels either side of the centre.
                DrawSpriteAt(zapperSprite, x - 0.4f * width, y);
                DrawSpriteAt(zapperSprite, x + 0.4f * width, y);
                break;
            case PowerItemKind::Gluon: DrawSpriteAt(gluonSprite, x, y); break;
            case PowerItemKind::Laser: DrawSpriteAt(laserSprite, x, y); break;
            case PowerItemKind::Cannon: DrawSpriteAt(cannonSprite, x, y); break;
            default: break;
        }
    }

    if (tractorTimer > 0.0f) {
        DrawSpriteAt(tractorLeftSprite, x - width / 2 - 3.0f, y);
        DrawSpriteAt(tractorRightSprite, x + width / 2 + 3.0f, y);
    }

    if (aimGuideTimer > 0.0f) {
        for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
            if (o->type == static_cast<uint32_t>(ObjectType::Ball)) DrawAimGuide(static_cast<Ball*>(o));
        }
    }

    DrawCreature(*this);
}

// Finds where the ball's path meets the paddle, bounces a stand-alone copy there and fills the
// band between the two edges of its new path. Any step that finds no line to draw ends the method,
// without asking for slow motion.
void Paddle::DrawAimGuide(Ball* ball) {
    if (ball == nullptr || !(ball->vy < 0.0f)) return;
    const float w = static_cast<float>(screenWidth);
    const float br = ball->width * 0.5f;

    Vec2 crossing(0.0f, 0.0f);
    // The path is extended both ways along the velocity and crossed with the pad's centre line,
    // widened by the ball's radius at each end so that grazing hits count.
    if (!IntersectSegments(ball->x - w * ball->vx, ball->y - w * ball->vy, ball->x + w * ball->vx,
                           ball->y + w * ball->vy, x - width / 2 - br, y, x + width / 2 + br, y, &crossing.x,
                           &crossing.y)) {
        return;
    }

    // The velocity is not zero here (it points down), so it can be normalised.
    Vec2 unit(ball->vx, ball->vy);
    unit.Normalize();
    // One radius back along the path: for radius 5 and direction (0.6, -0.8), a crossing at (100,
    // 40) gives a contact at (97, 44).
    const Vec2 contact(crossing.x - br * unit.x, crossing.y - br * unit.y);

    float ux = 0.0f, uy = 0.0f;
    {
        // BounceBall moves the ball and turns its velocity, so it works on a copy. With hit
        // effects off, the prediction plays no sound and adds nothing to the hit counters.
        Ball probe;
        probe.width = ball->width;
        probe.height = ball->height;
        probe.radius = ball->radius;
        probe.x = contact.x;
        probe.y = contact.y;
        probe.prevX = ball->x;
        probe.prevY = ball->y;
        probe.vx = ball->vx;
        probe.vy = ball->vy;
        BounceBall(&probe, false, false);
        ux = probe.vx;
        uy = probe.vy;
    }

    const int32_t r = static_cast<int32_t>(br);
    const int32_t cy = screenHeight - static_cast<int32_t>(contact.y);
    // The pad's top edge on the screen, where the band is cut off: height 480, y 40 and pad height
    // 20 give 430.
    const int32_t bottom = screenHeight - static_cast<int32_t>(y + height / 2);
    int32_t points[2][4];
    for (int side = 0; side < 2; ++side) {
        const int64_t x1 = static_cast<int64_t>(contact.x) + (side == 0 ? -r : r);
        const int64_t y1 = cy;
        const int64_t x2 = x1 + static_cast<int64_t>(w * ux);
        const int64_t y2 = y1 + static_cast<int64_t>(w * -uy);
        // Coefficients of a*x + b*y + c = 0 through both points. From (10, 20) to (13, 16) they
        // are 4, 3 and -100. The products are taken in 64 bits so that the range test below sees
        // their true values.
        const int64_t a = y1 - y2;
        const int64_t b = x2 - x1;
        const int64_t c = x1 * y2 - x2 * y1;
        // Far beyond any screen: no band rather than an overflowing line.
        if (c > INT32_MAX || c < INT32_MIN || a > INT32_MAX || a < INT32_MIN || b > INT32_MAX || b < INT32_MIN) return;
        int32_t* p = points[side];
        if (!IntersectLineRect(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c), playfieldLeft,
                               playfieldTop, playfieldRight, bottom, p[0], p[1], p[2], p[3])) {
            return;
        }
    }
    // First points of both edges, then the second points in reverse, so the corners run round the
    // band instead of crossing it.
    int32_t q[8] = {points[0][0], points[0][1], points[1][0], points[1][1],
                    points[1][2], points[1][3], points[0][2], points[0][3]};
    // The quadrilateral fill draws clockwise vertices only; the band's corner order turns with
    // the direction of the bounce, so it is put clockwise first.
    int64_t twiceArea = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // The shoelace sum. With y downwards, the square (0, 0), (10, 0), (10, 10), (0, 10) gives
        // +200, which is clockwise on the screen; a negative sum means the corners must be passed
        // in reverse.
        twiceArea += static_cast<int64_t>(q[2 * i]) * q[2 * j + 1] - static_cast<int64_t>(q[2 * j]) * q[2 * i + 1];
    }
    if (twiceArea < 0) {
        backBuffer.FillQuad(q[6], q[7], q[4], q[5], q[2], q[3], q[0], q[1], 0xFFFF, 128);
    } else {
        backBuffer.FillQuad(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], 0xFFFF, 128);
    }

    // Reached only when a band was drawn, and then only for a ball in the lower half of the
    // screen.
    if (ball->y < static_cast<float>(screenHeight) * 0.5f) slowMotionRequest = 1;
}

void Paddle::AssembleFromParticles(float seconds) {
    // Written this way round, the test also turns away a NaN; a zero would break the division
    // below.
    if (!(seconds > 0.0f)) return;
    Image* pad = padSprite.GetLiveImage();
    if (pad == nullptr || pad->IsEmpty()) return;
    // The top-left pixel gives the key colour. Pixels of value 0 are left out as well, whether or
    // not the sprite is keyed.
    const uint16_t key = pad->GetPixel(0, 0);
    const int32_t left = static_cast<int32_t>(x) - static_cast<int32_t>(width / 2);
    const int32_t top = screenHeight - static_cast<int32_t>(y) - static_cast<int32_t>(height / 2);
    // Makes each particle cover its whole distance in its lifetime: 150 pixels in 2 seconds gives
    // 150 * 0.5 = 75 pixels a second.
    const float rate = 1.0f / seconds;
    for (int32_t py = 0; py < pad->height; ++py) {
        for (int32_t px = 0; px < pad->width; ++px) {
            const uint16_t pixel = pad->GetPixel(px, py);
            // The pad is drawn colour-keyed: its key pixels are not part of it.
            if (pixel == 0 || (padSprite.colourKeyed && pixel == key)) continue;
            const float targetX = static_cast<float>(left + px);
            const float targetY = static_cast<float>(top + py);
            // Each pixel flies in from a star of the field; without stars it appears in place.
            float startX = targetX;
            float startY = targetY;
            uint16_t startColour = pixel;
            const int32_t stars = starField.particles.Count();
            if (stars > 0) {
                // Stars are drawn at random with repeats, so several pixels may start from the
                // same one.
                const FixedParticle& star = starField.particles[Random() % stars];
                startX = star.x.ToFloat();
                startY = star.y.ToFloat();
                startColour = star.colour;
            }
            Particle particle;
            particle.x = startX;
            particle.y = startY;
            particle.vx = (targetX - startX) * rate;
            particle.vy = (targetY - startY) * rate;
            particle.colour = startColour;
            particle.age = 0.0f;
            particle.life = seconds;
            particle.extra = pixel;  // the end colour
            const int32_t count = morphParticles.particles.Count();
            // At the limit a new pixel replaces a random particle, so the count stays put and the
            // pad may arrive with gaps. A limit that leaves no room at all ends the effect, which
            // also avoids a remainder by zero.
            if (count >= liquidParticleLimit) {
                if (count == 0) return;
                morphParticles.particles[Random() % count] = particle;
            } else {
                morphParticles.Emit(particle.x, particle.y, particle.vx, particle.vy, particle.colour, particle.life,
                                    particle.extra);
            }
        }
    }
}

void ClearPaddleWeaponIfLastBall() {
    // Acts only while exactly one ball is counted, so it has to be called before the ball that is
    // going is taken off the count.
    if (ballCount != 1 || paddle == nullptr) return;
    paddle->weaponKind = 0;
    paddle->weaponTimer = 0.0f;
}
