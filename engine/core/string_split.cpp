/*
 * Walks a text with Find and adds the pieces between separators to out, which is not cleared
 * first.
 */
#include "engine/core/array.h"
#include "engine/core/string.h"

void String::Split(const String& text, const String& separator, Array<String>& out) {
    if (separator.IsEmpty()) {
        out.Add(text);
        return;
    }
    int start = 0;
    for (;;) {
        const int found = text.Find(separator, start);
        if (found < 0) break;
        String piece;
        piece.Assign(text.c_str() + start, found - start);
        out.Add(piece);
        // For "a,,b" and ",", start goes 0, 2, 3, and the pieces are "a", "" and "b".
        start = found + static_cast<int>(separator.Length());
    }
    String last;
    last.Assign(text.c_str() + start, static_cast<int>(text.Length()) - start);
    out.Add(last);
}
