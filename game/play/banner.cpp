/*
 * Keeps the banner as one shared buffer and countdown; a null text counts as empty, and longer
 * text is cut.
 */
#include "game/play/banner.h"

#include <cstring>

char bannerText[kBannerTextSize] = {};
float bannerTimer = 0.0f;

void SetBanner(const char* text, float seconds) {
    if (text == nullptr) text = "";
    std::strncpy(bannerText, text, kBannerTextSize - 1);
    bannerText[kBannerTextSize - 1] = '\0';
    bannerTimer = seconds;
}

void ClearBanner() { SetBanner("", 0.0f); }
