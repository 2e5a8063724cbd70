#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text that SDL's box is given on an X11 desktop. That box breaks lines only at the text's line
// ends and is as wide as its widest line, whatever the screen, so the text comes to it broken.
namespace sys {

// Characters in a line of the box. It draws with the X server's core fonts, the first that
// "-*-*-medium-r-normal--*-120-*-*-*-*-*-*" finds for each character set of its locale
// (sdl_box_locale.h). The widest face it finds in Debian's X font packages (xfonts-base, -75dpi,
// -100dpi, -scalable, fonts-urw-base35) is URW Gothic of fonts-urw-base35
// (-adobe-avantgarde-medium-r-normal--17-120-100-100-p-0-), which it takes where no bitmap font
// comes first (xfonts-base's fixed face does, 7 pixels a character): there the widest
// character of Windows-1252 measures 20 pixels (the OE ligature; W and m 16), and the box adds 46
// pixels to its widest line, openbox a border of 2. A line of 36 makes a box of at most 768 pixels,
// which leaves a screen 800 pixels wide room for a wider frame or an icon. Where no font matches,
// the box does not open, and SDL turns to zenity where it can.
constexpr size_t kBoxLineLength = 36;

// The Windows-1252 text as UTF-8, in lines of at most kBoxLineLength characters (line_breaking.h).
std::string BoxText(std::string_view text);

}  // namespace sys
