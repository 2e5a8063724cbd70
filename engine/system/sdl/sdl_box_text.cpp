#include "engine/system/sdl/sdl_box_text.h"

#include "engine/core/line_breaking.h"
#include "engine/core/text_encoding.h"

namespace sys {

// Broken before the conversion, where a character is a byte, so that no line ends inside one.
std::string BoxText(std::string_view text) { return Windows1252ToUtf8(BreakIntoLines(text, kBoxLineLength)); }

}  // namespace sys
