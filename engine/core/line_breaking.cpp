#include "engine/core/line_breaking.h"

#include <algorithm>

namespace sys {
namespace {

// Where a word longer than a line is cut, as a reader of a path or a web address expects it: the
// last place after a '/' or before a '?' or '&' among the fits characters from from, that leaves
// the line (column characters on it already) more than half full; else where the line is full.
size_t CutInLongWord(std::string_view line, size_t from, size_t fits, size_t column, size_t lineLength) {
    for (size_t at = from + fits; at > from && column + (at - from) > lineLength / 2; --at) {
        if (at < line.size() && (line[at] == '?' || line[at] == '&')) return at;
        if (line[at - 1] == '/') return at;
    }
    return from + fits;
}

// Adds one line of the text (without its line end) to out, broken.
void BreakLine(std::string_view line, size_t lineLength, std::string& out) {
    size_t column = 0;  // characters on the line being written
    size_t at = 0;
    while (at < line.size()) {
        size_t wordStart = at;
        while (wordStart < line.size() && line[wordStart] == ' ') ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < line.size() && line[wordEnd] != ' ') ++wordEnd;
        const size_t spaces = wordStart - at;
        if (wordEnd == wordStart) {
            // Spaces at the end: kept where they fit, since no word comes after them.
            if (column + spaces <= lineLength) out.append(spaces, ' ');
            return;
        }
        // The spaces before the word, and the word; where they do not fit, the word alone on the
        // next line. Spaces at the start of the line are its indent: they stay with the word.
        size_t from = at;
        if (column > 0 && column + spaces + (wordEnd - wordStart) > lineLength) {
            out += '\n';
            column = 0;
            from = wordStart;
        }
        for (size_t i = from; i < wordEnd;) {
            if (column == lineLength) {  // only a word longer than a line gets here
                out += '\n';
                column = 0;
            }
            const size_t fits = std::min(wordEnd - i, lineLength - column);
            const size_t cut = i + fits == wordEnd ? wordEnd : CutInLongWord(line, i, fits, column, lineLength);
            out.append(line.substr(i, cut - i));
            column = cut == i + fits ? column + fits : lineLength;
            i = cut;
        }
        at = wordEnd;
    }
}

}  // namespace

std::string BreakIntoLines(std::string_view text, size_t lineLength) {
    if (lineLength == 0) lineLength = 1;
    std::string out;
    out.reserve(text.size() + text.size() / lineLength + 1);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const bool carriageReturn = end != std::string_view::npos && !line.empty() && line.back() == '\r';
        if (carriageReturn) line.remove_suffix(1);
        BreakLine(line, lineLength, out);
        if (end == std::string_view::npos) break;
        out += carriageReturn ? "\r\n" : "\n";
        start = end + 1;
    }
    return out;
}

}  // namespace sys
