#pragma once

#include <cstdint>

// The heads-up display drawn under the objects of every playing frame: the Auto wall, the danger
// eye, the tank percentages, the message strip (pause notice, level statistics, banner, caption and
// the level's title), the three ready lamps, the gem tank with its ammunition gauges and the medal
// the level in play would earn now.

// A triangle wave of period 2 s that the XP bars blink with.
extern float hudPulseTime;
extern uint8_t hudPulseAlpha;

// The caption of the message strip while no banner is shown.
inline constexpr const char* kHudCaption = "Glimmerball";

// The whole HUD; dt is the game time step. Nothing on a frame that presents only the play field.
void DrawHud(float dt);
// The eye that shows how low the first ball is, while the aim guide runs.
void DrawDangerEye();
// The eye's frame for a ball at height y (up from the bottom) on a screen h pixels high; 2 without
// a ball.
int32_t DangerEyeFrame(bool haveBall, float y, int32_t h);
