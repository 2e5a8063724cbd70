#pragma once

#include <cstdint>

#include "engine/core/string.h"

// The text that tells the player of a failure whose reason went to the log. While the reason is
// in the log, the text that sends the player to save/log.txt; when the log could not take it (a
// save folder that refuses the player's files often refuses the log too), the text that carries
// the reason itself, a format with one "%s".
String FailureNotice(bool reasonLogged, int32_t textPointingAtTheLog, int32_t textWithTheReason, const char* reason);
