/*
 * Converts text between UTF-8 and single-byte Windows-1252. Both directions share kHighControls,
 * indexed by byte minus 0x80: encoding reads it directly, decoding searches it for the code point.
 * Malformed UTF-8 and characters that Windows-1252 lacks are dropped without a report, so a result
 * can be shorter than its source suggests.
 */
#include "engine/core/text_encoding.h"

#include <cstdint>

namespace sys {
namespace {

// 0x80..0x9F are where Windows-1252 differs from Latin-1. The five holes (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) keep the C1 control of the same number, as the desktop's own conversion does.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough, because the callers pass only single-byte values and table entries, all
// below 0x10000. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

int CodePointToWindows1252(char32_t c) {
    // Outside 0x80..0x9F the byte equals the code point. Code points inside that range go through
    // the table, which holds just the five holes, so 0x81 maps to itself and 0x80 gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) return 0x80 + i;
    }
    return -1;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07;
        } else {
            ++i;  // a stray continuation byte or an invalid lead
            continue;
        }
        if (i + length > utf8.size()) break;  // cut off at the end
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const uint8_t next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then
            // 0x20AC, which maps to byte 0x80.
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are malformed too.
        if (valid && ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
                      (c >= 0xD800 && c <= 0xDFFF))) {
            valid = false;
        }
        if (!valid) {
            // Only the lead is skipped, so a good character right behind it survives: E2 41 42
            // still yields "AB".
            ++i;
            continue;
        }
        i += length;
        const int mapped = CodePointToWindows1252(c);
        if (mapped >= 0) out += static_cast<char>(mapped);
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    // A starting guess only; a byte can expand to three, and the string then grows by itself.
    out.reserve(text.size() + text.size() / 2);
    for (char ch : text) {
        const uint8_t b = static_cast<uint8_t>(ch);
        if (b >= 0x80 && b < 0xA0) {
            AppendUtf8(out, kHighControls[b - 0x80]);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

}  // namespace sys
