#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The locale SDL's X11 box draws through. The box sets the locale from the environment while it is
// up (in a child process of its own, so nothing the game sets in its own locale reaches it) and
// draws UTF-8 through it: where that locale's character type is not UTF-8 (C, no locale named, or a
// locale named but not generated, which leaves C) it ends every line at the line's first character
// outside ASCII.
namespace sys {

// The UTF-8 locales the box may be given, first the one every glibc since 2.35 has.
constexpr const char* kBoxUtf8Locales[] = {"C.UTF-8", "en_US.UTF-8"};

// While it lives, the environment names a UTF-8 locale for the box (LC_ALL, the first of the
// candidates that loads) where the environment's own would not draw UTF-8; once it is gone the
// environment is as it was. It is made on the thread that shows the box, while no other thread of
// the game changes the environment. Other threads may read it meanwhile (the web worker's downloads
// read curl's proxy variables, and the programs it starts are handed the environment): they see
// LC_ALL set or not, which changes nothing for them but a started program's locale. The C library
// does not guard setenv against them, so a reader that walks the environment just when setenv
// grows it (where LC_ALL was unset) may read the array it frees; the box's two calls make that
// window small, not closed.
class BoxLocale {
public:
    explicit BoxLocale(std::span<const char* const> candidates = kBoxUtf8Locales);
    ~BoxLocale();
    BoxLocale(const BoxLocale&) = delete;
    BoxLocale& operator=(const BoxLocale&) = delete;

    // False where no UTF-8 locale could be had for the box.
    bool DrawsUtf8() const { return utf8_; }
    // The Windows-1252 text as the box can draw it: as it is where the box draws UTF-8, else with '?'
    // for every character outside ASCII, which every locale draws, so that no line is cut short.
    std::string Drawable(std::string_view text) const;

private:
    bool utf8_ = false;
    bool changed_ = false;                 // LC_ALL was set for the box
    std::optional<std::string> oldLcAll_;  // LC_ALL as it was, where it was set
};

}  // namespace sys
