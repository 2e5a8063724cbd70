/*
 * Small cursor helpers that never look past the terminator, which counts as a line end for all of
 * them.
 */
#include "engine/files/text_lines.h"

#include <cstring>

namespace {

bool EndsLine(char c) { return c == '\0' || c == '\r' || c == '\n'; }

}  // namespace

int ReadLine(const char* src, char* dst, int max) {
    if (src == nullptr || dst == nullptr || max < 0) return -1;
    for (int i = 0;; ++i) {
        if (EndsLine(src[i])) {
            dst[i] = '\0';
            return i;
        }
        // Tested after the line end, so a line of exactly max characters still fits, its
        // terminator going to dst[max].
        if (i == max) return -1;
        dst[i] = src[i];
    }
}

const char* FindAfter(const char* text, const char* key) {
    if (text == nullptr || key == nullptr) return nullptr;
    const char* found = std::strstr(text, key);
    return found != nullptr ? found + std::strlen(key) : nullptr;
}

void SkipNewlines(const char** p) {
    if (p == nullptr || *p == nullptr) return;
    while (**p == '\r' || **p == '\n') ++*p;
}

// Empty lines go with the run: from the start of "a\r\n\r\nb", *p lands on b.
void SkipLine(const char** p) {
    if (p == nullptr || *p == nullptr) return;
    while (!EndsLine(**p)) ++*p;
    SkipNewlines(p);
}
