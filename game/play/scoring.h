#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"

// Points, the floating bonus texts that burst into pixels in the middle of the play field, and the
// five XP skills with their milestones, the final rank and its double points.

struct FloatingMessage {
    FloatingMessage() = default;
    FloatingMessage(int32_t value, const char* text, float delay, const char* sound);

    int32_t value = 0;   // points shown under the text; 0 for none
    float delay = 0.0f;  // seconds before the next message may start
    String text;
    String sound;  // played as the message starts; empty for none
};

// Waiting messages, the oldest first; at most kMaxWaitingMessages wait for the next award.
inline constexpr int kMaxWaitingMessages = 10;
extern Array<FloatingMessage> floatingMessages;
extern float floatingMessageTimer;  // seconds until the next message starts

enum class XpSkill : int32_t { Bricks = 0, Saucers = 1, PointStreak = 2, ItemStreak = 3, BrickCombo = 4 };
inline constexpr int32_t kXpSkillMax[5] = {20, 5, 5, 5, 20};

// points x the score multiplier onto the level score and the score line (nothing without one).
void AddScore(int32_t points);
// AddScore(points x factor); with the messages option on, also queues the text with its total
// (points x multiplier x factor), an "x m" line after it when m > 1, and shows the banner.
void AwardPoints(const char* text, int32_t points, float delay, const char* sound, bool showInBanner, int32_t factor);
// Empties the queue and its timer (every game set-up).
void ResetFloatingMessages();
// Starts the next due message, then moves, fades, draws and lets the balls stir the bonus pixels.
void UpdateFloatingMessages(float dt);
// The text (and the value under it, when not 0) drawn with the gameplay font into the message-line
// image and shattered from the screen's centre into bonusParticles.
void TextToParticles(int32_t value, const char* text);
// Once per brick a ball destroys: the brick run and the brick combo with their bonuses and skills.
void CountBrickMilestones();
// A skill reached its maximum: the announcement, and the final rank when every skill is complete.
void AnnounceSkillUp(const char* skillName);
// Raises the skill by one while below its maximum and announces it on reaching it.
void RaiseXpSkill(XpSkill skill, const char* skillName);

// The five XP bars above the play field; nothing without their frame image or on a frame that
// presents only the play field.
void DrawXpPanel();
// One bar; in the pause menu captioned with its label and standing, or with the standing alone
// when valuesOnly (the panel decides that for all five bars alike).
void DrawXpBar(int32_t x, int32_t y, const char* label, int32_t value, int32_t max, int32_t progress, int32_t step,
               int32_t r, int32_t g, int32_t b, const Image& frame, bool valuesOnly);
