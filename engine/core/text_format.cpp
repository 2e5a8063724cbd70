#include "engine/core/text_format.h"

#include <cstdio>
#include <cstring>

namespace text_format_detail {
namespace {

// Longer widths and precisions are refused: "%999999999d" would make printf write a gigabyte of
// blanks just to count them, even into a short buffer.
constexpr int kMaxDigits = 3;

enum class Class { Signed, Unsigned, Real, Text };

// One parsed conversion: its characters from the percent sign on, ready for snprintf.
struct Conversion {
    char spec[24];  // '%', flags, width, precision, 'l', the conversion: well below 24
    Class what;
};

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Parses the conversion that starts at text (just behind its '%'); the characters it takes, or 0
// when it is not one we accept.
int ParseConversion(const char* text, Conversion& out) {
    int used = 0;
    int put = 0;
    out.spec[put++] = '%';
    bool alternate = false, zero = false, sign = false;
    while (IsFlag(text[used])) {
        if (put >= 8) return 0;  // five flags at most make sense; more is noise
        alternate |= text[used] == '#';
        zero |= text[used] == '0';
        sign |= text[used] == '+' || text[used] == ' ';
        out.spec[put++] = text[used++];
    }
    for (int digits = 0; IsDigit(text[used]); ++digits) {
        if (digits == kMaxDigits) return 0;
        out.spec[put++] = text[used++];
    }
    if (text[used] == '.') {
        out.spec[put++] = text[used++];
        for (int digits = 0; IsDigit(text[used]); ++digits) {
            if (digits == kMaxDigits) return 0;
            out.spec[put++] = text[used++];
        }
    }
    const bool longModifier = text[used] == 'l';
    if (longModifier) out.spec[put++] = text[used++];

    const char c = text[used++];
    switch (c) {
        case 'd':
        case 'i':
            if (alternate) return 0;
            out.what = Class::Signed;
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (sign || (alternate && c == 'u')) return 0;
            out.what = Class::Unsigned;
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': out.what = Class::Real; break;
        case 's':
            if (alternate || zero || sign) return 0;
            out.what = Class::Text;
            break;
        default: return 0;
    }
    // 'l' only where it changes nothing: "%lf" is a double as "%f" is.
    if (longModifier && out.what != Class::Real) return 0;
    out.spec[put++] = c;
    out.spec[put] = '\0';
    return used;
}

bool Matches(Class what, Kind kind) {
    switch (what) {
        case Class::Signed:
        case Class::Unsigned: return kind == Kind::Integer || kind == Kind::Unsigned;
        case Class::Real: return kind == Kind::Real;
        case Class::Text: return kind == Kind::Text;
    }
    return false;
}

// Walks the text once. With out null it only checks; otherwise it writes the formatted text.
bool Walk(const char* text, const Argument* arguments, int count, char* out, size_t size) {
    size_t length = 0;  // characters written so far, at most size - 1
    auto putChars = [&](const char* chars, size_t n) {
        if (out == nullptr) return;
        const size_t room = size - 1 - length;
        if (n > room) n = room;
        std::memcpy(out + length, chars, n);
        length += n;
    };

    int used = 0;
    for (const char* p = text; *p != '\0';) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            const size_t n = next != nullptr ? static_cast<size_t>(next - p) : std::strlen(p);
            putChars(p, n);
            p += n;
            continue;
        }
        if (p[1] == '%') {
            putChars("%", 1);
            p += 2;
            continue;
        }
        Conversion conversion;
        const int taken = ParseConversion(p + 1, conversion);
        if (taken == 0 || used >= count || !Matches(conversion.what, arguments[used].kind)) return false;
        const Argument& argument = arguments[used++];
        p += 1 + taken;
        if (out == nullptr) continue;

        // Each conversion goes to snprintf alone, with an argument of exactly the type it reads.
        char* at = out + length;
        const size_t room = size - length;
        int written = 0;
        switch (conversion.what) {
            case Class::Signed:
                written = std::snprintf(at, room, conversion.spec, static_cast<int>(argument.integer));
                break;
            case Class::Unsigned:
                written = std::snprintf(at, room, conversion.spec, static_cast<unsigned>(argument.integer));
                break;
            case Class::Real: written = std::snprintf(at, room, conversion.spec, argument.real); break;
            case Class::Text:
                written = std::snprintf(at, room, conversion.spec, argument.text != nullptr ? argument.text : "");
                break;
        }
        if (written < 0) written = 0;
        length += static_cast<size_t>(written) < room ? static_cast<size_t>(written) : room - 1;
        out[length] = '\0';
    }
    if (used != count) return false;
    if (out != nullptr) out[length] = '\0';
    return true;
}

void CopyUnformatted(char* out, size_t size, const char* text) {
    const size_t n = std::strlen(text);
    const size_t kept = n < size - 1 ? n : size - 1;
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

}  // namespace

bool Accepts(const char* text, const Argument* arguments, int count) {
    return text != nullptr && Walk(text, arguments, count, nullptr, 0);
}

bool Format(char* out, size_t size, const char* text, const Argument* arguments, int count) {
    if (out == nullptr || size == 0) return Accepts(text, arguments, count);
    if (text == nullptr) {
        out[0] = '\0';
        return false;
    }
    // Checked whole before anything is formatted: a mismatch late in the text must not leave half
    // a formatted line behind.
    if (!Accepts(text, arguments, count)) {
        CopyUnformatted(out, size, text);
        return false;
    }
    out[0] = '\0';
    Walk(text, arguments, count, out, size);
    return true;
}

}  // namespace text_format_detail
