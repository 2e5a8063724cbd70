#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text that SDL's box is given on an X11 desktop. That box breaks lines only at the text's line
// ends and is as wide as its widest line, whatever the screen, so the text comes to it broken.
namespace sys {

// Characters in a line of the box. It draws with a font of the desktop (asked for as
// "-*-*-medium-r-normal--*-120-*-*-*-*-*-*", 17 pixels high on Xvfb), whose widest character of
// Windows-1252 measured 20 pixels (the OE ligature; W and m 16), and adds 46 pixels to its widest
// line, openbox a border of 2: a line of 36 makes a box of at most 768 pixels, which leaves a screen
// 800 pixels wide room for a wider frame or an icon.
constexpr size_t kBoxLineLength = 36;

// The Windows-1252 text as UTF-8, in lines of at most kBoxLineLength characters (line_breaking.h).
std::string BoxText(std::string_view text);

}  // namespace sys
