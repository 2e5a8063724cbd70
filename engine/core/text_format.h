#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/string.h"

// Formatting of texts that come from outside the program (the language files) and serve as printf
// formats. Such a text is data: a translator may write "%s" where the code passes a number, forget
// a conversion, or add one. Handing that to printf reads arguments that were never passed. So the
// text is formatted only when its conversions match the arguments in number and kind; otherwise it
// is copied as it stands. The argument kinds come from the argument types, so a caller cannot
// describe its arguments wrongly:
//
//   char line[32];
//   FormatText(line, languageTable.GetText(scoreText), score);
//
// Accepted conversions, each with flags, a width and a precision of at most three digits:
//   d i u x X o   an integer argument (int, unsigned and the smaller integer types);
//   f F e E g G a A (also with l)   a float or double;
//   s             a const char* (null prints as "") or a String.
// "%%" is a literal percent sign. Anything else after a '%' (%c, %p, %n, %ld, %*d, %1$s, a '%' at
// the end...) makes the text unformattable. Other argument types (bool, char, 64-bit integers,
// other pointers) do not compile: pass them converted.

namespace text_format_detail {

enum class Kind : uint8_t { None, Integer, Unsigned, Real, Text };

struct Argument {
    Kind kind = Kind::None;
    int64_t integer = 0;  // Integer and Unsigned
    double real = 0.0;
    const char* text = nullptr;
};

inline Argument MakeArgument(int value) { return Argument{Kind::Integer, value, 0.0, nullptr}; }
inline Argument MakeArgument(unsigned value) { return Argument{Kind::Unsigned, value, 0.0, nullptr}; }
inline Argument MakeArgument(double value) { return Argument{Kind::Real, 0, value, nullptr}; }
inline Argument MakeArgument(const char* value) { return Argument{Kind::Text, 0, 0.0, value}; }
inline Argument MakeArgument(const String& value) { return Argument{Kind::Text, 0, 0.0, value.c_str()}; }
// These would otherwise be taken for numbers: say what is meant with a cast.
Argument MakeArgument(bool) = delete;
Argument MakeArgument(char) = delete;
Argument MakeArgument(std::nullptr_t) = delete;

bool Format(char* out, size_t size, const char* text, const Argument* arguments, int count);
bool Accepts(const char* text, const Argument* arguments, int count);

}  // namespace text_format_detail

// Formats text with the arguments into out (at most size - 1 characters and a zero byte; nothing
// is written when size is 0). True when the text was formatted; false when its conversions did not
// match the arguments and it was copied unformatted instead (a null text gives "").
template <typename... Args>
bool FormatText(char* out, size_t size, const char* text, const Args&... args) {
    using text_format_detail::MakeArgument;
    const text_format_detail::Argument arguments[] = {MakeArgument(args)..., text_format_detail::Argument{}};
    return text_format_detail::Format(out, size, text, arguments, static_cast<int>(sizeof...(Args)));
}

// The same into a character array, whose size is taken from its type.
template <size_t N, typename... Args>
bool FormatText(char (&out)[N], const char* text, const Args&... args) {
    return FormatText(static_cast<char*>(out), N, text, args...);
}

// Whether FormatText would format text with arguments of these types (for checking language files).
template <typename... Args>
bool FormatTextAccepts(const char* text) {
    using text_format_detail::MakeArgument;
    const text_format_detail::Argument arguments[] = {MakeArgument(Args{})..., text_format_detail::Argument{}};
    return text_format_detail::Accepts(text, arguments, static_cast<int>(sizeof...(Args)));
}
