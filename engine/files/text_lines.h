#pragma once

// Walking a zero-terminated text line by line (lines end at CR, LF or the terminator), as the
// level-package lists are read.

// Copies the line at src into dst and terminates it; the number of characters copied. A line of
// more than max characters gives -1 and leaves dst unterminated, so dst must hold max + 1 bytes.
// A null src or dst, or a negative max, gives -1.
int ReadLine(const char* src, char* dst, int max);
// The position just behind the first occurrence of key in text, or null.
const char* FindAfter(const char* text, const char* key);
// Moves *p past a run of CR and LF.
void SkipNewlines(const char** p);
// Moves *p to the end of its line, then past the run of CR and LF that follows.
void SkipLine(const char** p);
