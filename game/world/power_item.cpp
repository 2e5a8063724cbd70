/*
 * Turns a power item kind into an animation and into a falling object in the world.
 * SetPowerItemLook loads frames from the animation table, while SpawnPowerItem copies a template,
 * so the templates must be loaded before the first spawn. The particle effects arrive as function
 * pointers, and a spawn goes ahead without those that are null.
 */
#include "game/world/power_item.h"

#include <new>

#include "game/base/game_state.h"

AnimatedObject powerItemTemplates[kPowerItemKinds];
PowerItemEffects powerItemEffects;

namespace {

// Rows stand in PowerItemKind order, since the kind's number is the index: Emerald is 18 and finds
// the nineteenth row. Its 9 frames at 15 a second make a cycle of 0.6 seconds, so the 10 loops of
// a gem last 6 seconds.
constexpr PowerItemAnimation kAnimations[kPowerItemKinds] = {
    {"powerups\\ppu0000.bmp", 30, 30.0f, false},        {"powerups\\ppd0000.bmp", 30, 30.0f, false},
    {"powerups\\pbup0000.bmp", 30, 30.0f, false},       {"powerups\\pbdown0000.bmp", 30, 30.0f, false},
    {"powerups\\pred0000.bmp", 30, 30.0f, false},       {"powerups\\pblue0000.bmp", 30, 30.0f, false},
    {"powerups\\ppbigger0000.bmp", 30, 30.0f, false},   {"powerups\\ppsmaller0000.bmp", 30, 30.0f, false},
    {"powerups\\pmball0000.bmp", 30, 30.0f, false},     {"powerups\\prb0000.bmp", 30, 30.0f, false},
    {"powerups\\pelec0000.bmp", 30, 30.0f, false},      {"powerups\\pauto0000.bmp", 30, 30.0f, false},
    {"powerups\\pgonc0000.bmp", 30, 30.0f, false},      {"powerups\\pgonb0000.bmp", 30, 30.0f, false},
    {"powerups\\pgona0000.bmp", 30, 30.0f, false},      {"powerups\\zapper0000.bmp", 30, 30.0f, false},
    {"powerups\\gluon0000.bmp", 30, 30.0f, false},      {"powerups\\laser0000.bmp", 30, 30.0f, false},
    {"powerups\\emerald00.bmp", 9, 15.0f, true},        {"powerups\\gem_topaz00.bmp", 9, 15.0f, true},
    {"powerups\\gem_ruby00.bmp", 9, 15.0f, true},       {"powerups\\tnt0000.bmp", 30, 30.0f, false},
    {"powerups\\prediction0000.bmp", 30, 30.0f, false}, {"powerups\\random0000.bmp", 30, 30.0f, false},
    {"powerups\\cannon0000.bmp", 30, 30.0f, false},     {"powerups\\tractor0000.bmp", 30, 30.0f, false},
};

}  // namespace

const PowerItemAnimation& GetPowerItemAnimation(uint32_t kind) {
    return kAnimations[kind < static_cast<uint32_t>(kPowerItemKinds) ? kind : 0];
}

void SetPowerItemLook(AnimatedObject* item, PowerItemKind kind, uint32_t loopLimit) {
    if (item == nullptr) return;
    const PowerItemAnimation& row = GetPowerItemAnimation(static_cast<uint32_t>(kind));
    item->LoadFrames(row.pattern, row.frames, row.fps, row.gem ? kGemLoopLimit : loopLimit, 0.0f, true);
}

AnimatedObject* SpawnPowerItem(PowerItemKind kind, int32_t x, int32_t y, const Sprite* source) {
    // There is one template per kind: a number from elsewhere (a console word, a level file) that
    // names none spawns nothing rather than reading past the templates.
    const uint32_t index = static_cast<uint32_t>(kind);
    if (index >= static_cast<uint32_t>(kPowerItemKinds)) return nullptr;
    // The pointers are tested before morphHasRoom is called, and morph is tested here too, so the
    // call at the end needs no check of its own.
    const bool morph = source != nullptr && gameState.itemMorph != 0 && powerItemEffects.morphHasRoom != nullptr &&
                       powerItemEffects.morph != nullptr && powerItemEffects.morphHasRoom();

    AnimatedObject* item = new (std::nothrow) AnimatedObject;
    if (item == nullptr) return nullptr;
    item->layer = kPowerItemLayer;
    item->x = static_cast<float>(x);
    item->y = static_cast<float>(y);
    item->type = static_cast<uint32_t>(ObjectType::PowerItem);
    item->kind = index;
    item->vy = static_cast<float>(gameState.itemFallSpeed);
    item->vx = 0.0f;
    item->CopyFrom(&powerItemTemplates[index]);
    // Written after the template copy so that the item's own delay stands; without a morph it is
    // 0.
    item->startDelay = morph ? 1.0f : 0.0f;
    objectList.Insert(item);

    if (powerItemEffects.sparkle != nullptr) powerItemEffects.sparkle(x, y);
    // Runs last because the particles head for the item, which must have its place and its
    // template's look by then.
    if (morph) powerItemEffects.morph(source, item);
    return item;
}
