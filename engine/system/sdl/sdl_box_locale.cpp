#include "engine/system/sdl/sdl_box_locale.h"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <cstring>

namespace sys {
namespace {

// True where setlocale(LC_ALL, name) would give a UTF-8 character type, "" naming the environment's
// locale. Where a category of it cannot be loaded the call fails as a whole, and the box keeps the
// locale the game has, C, which the game never changes.
bool LoadsUtf8(const char* name) {
    const locale_t locale = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return false;
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    freelocale(locale);
    return utf8;
}

}  // namespace

BoxLocale::BoxLocale(std::span<const char* const> candidates) {
    utf8_ = LoadsUtf8("");
    if (utf8_) return;
    for (const char* name : candidates) {
        if (!LoadsUtf8(name)) continue;
        // LC_ALL, not LC_CTYPE alone: LANG naming a locale not generated fails the box's setlocale
        // whatever LC_CTYPE says.
        if (const char* old = std::getenv("LC_ALL")) oldLcAll_ = old;
        // It fails only for want of memory, and the box then cuts its lines as it would have.
        setenv("LC_ALL", name, 1);
        changed_ = utf8_ = true;
        return;
    }
}

BoxLocale::~BoxLocale() {
    if (!changed_) return;
    if (oldLcAll_) setenv("LC_ALL", oldLcAll_->c_str(), 1);
    else unsetenv("LC_ALL");
}

std::string BoxLocale::Drawable(std::string_view text) const {
    std::string out(text);
    if (utf8_) return out;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    return out;
}

}  // namespace sys
