/*
 * Defines the shared game mode, which starts as no game.
 */
#include "game/play/game_mode.h"

GameMode gameMode = GameMode::None;
