#include "engine/core/script.h"

#include <algorithm>
#include <string_view>

namespace sys {
namespace {

constexpr int64_t kMaxFrame = 1'000'000'000'000;
constexpr int kMaxCoordinate = 32767;
constexpr int kMaxWheelNotches = 273;  // 273 * 120 still fits the message's signed 16 bits

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the line is the command word followed by a blank or nothing; *rest is then what follows
// the blanks after it.
bool TakeRestOfLine(std::string_view line, std::string_view word, std::string_view* rest) {
    if (line.substr(0, word.size()) != word || (line.size() > word.size() && !IsBlank(line[word.size()]))) return false;
    size_t start = word.size();
    while (start < line.size() && IsBlank(line[start])) ++start;
    *rest = line.substr(start);
    return true;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A whole decimal number with an optional sign, within [low, high].
bool ParseNumber(std::string_view text, int64_t low, int64_t high, int64_t& out) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 18) return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace

bool ParseScript(const std::string& source, Script& out, std::string& error) {
    out.events.clear();
    error.clear();
    std::vector<ScriptEvent> events;
    int64_t frame = 0;
    size_t lineNumber = 0;
    std::string_view rest(source);
    auto fail = [&](const std::string& reason) {
        error = "line " + std::to_string(lineNumber) + ": " + reason;
        return false;
    };

    while (!rest.empty()) {
        ++lineNumber;
        const size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // "text" keeps the rest of its line as it stands, '#' included.
        size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) ++start;
        const std::string_view trimmed = line.substr(start);
        // "choose" likewise takes the rest of its line as a path, blanks included; alone it cancels.
        std::string_view argument;
        const bool isText = TakeRestOfLine(trimmed, "text", &argument);
        if (isText || TakeRestOfLine(trimmed, "choose", &argument)) {
            if (isText && argument.empty()) return fail("text needs characters to type");
            ScriptEvent event;
            event.frame = frame;
            event.action = isText ? ScriptAction::Text : ScriptAction::ChooseFile;
            event.text = std::string(argument);
            events.push_back(event);
            continue;
        }

        // "form" too: its values may hold any character but '|', which separates them.
        if (trimmed.substr(0, 4) == "form" && (trimmed.size() == 4 || IsBlank(trimmed[4]))) {
            const std::vector<std::string_view> words = Words(trimmed);
            if (words.size() < 2) return fail("form needs a button: form ok|cancel|1..9 [VALUE|VALUE...]");
            ScriptEvent event;
            event.frame = frame;
            event.action = ScriptAction::Form;
            if (words[1] == "ok") event.amount = 0;
            else if (words[1] == "cancel") event.amount = -1;
            else if (words[1].size() == 1 && words[1][0] >= '1' && words[1][0] <= '9') event.amount = words[1][0] - '0';
            else return fail("bad form button '" + std::string(words[1]) + "' (ok, cancel or 1..9)");
            const size_t valuesStart = static_cast<size_t>(words[1].data() + words[1].size() - trimmed.data());
            size_t textStart = valuesStart;
            while (textStart < trimmed.size() && IsBlank(trimmed[textStart])) ++textStart;
            event.text = std::string(trimmed.substr(textStart));
            events.push_back(event);
            continue;
        }

        const size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        const std::string_view command = words[0];
        const size_t arguments = words.size() - 1;
        auto needs = [&](size_t low, size_t high, const char* usage) {
            if (arguments < low || arguments > high) return fail(std::string("usage: ") + usage);
            return true;
        };
        auto number = [&](size_t index, int64_t low, int64_t high, const char* what, int64_t& value) {
            if (!ParseNumber(words[index], low, high, value)) {
                return fail(std::string("bad ") + what + " '" + std::string(words[index]) + "' (" +
                            std::to_string(low) + " to " + std::to_string(high) + ")");
            }
            return true;
        };

        ScriptEvent event;
        event.frame = frame;
        int64_t a = 0, b = 0, c = 1;
        if (command == "at") {
            if (!needs(1, 1, "at FRAME") || !number(1, 0, kMaxFrame, "frame", a)) return false;
            if (a < frame) {
                return fail("frame " + std::to_string(a) + " lies before frame " + std::to_string(frame) +
                            " (frames only move forward)");
            }
            frame = a;
            continue;
        }
        if (command == "wait") {
            if (!needs(1, 1, "wait FRAMES") || !number(1, 0, kMaxFrame, "frame count", a)) return false;
            if (frame + a > kMaxFrame) return fail("frame number too large");
            frame += a;
            continue;
        }
        if (command == "keydown" || command == "keyup" || command == "key") {
            if (!needs(1, 1, "key CODE") || !number(1, 1, 255, "key code", a)) return false;
            event.key = static_cast<int>(a);
            event.action = command == "keyup" ? ScriptAction::KeyUp : ScriptAction::KeyDown;
            events.push_back(event);
            if (command == "key") {
                event.action = ScriptAction::KeyUp;
                event.frame = frame + 1;
                events.push_back(event);
            }
            continue;
        }
        if (command == "move" || command == "press" || command == "release" || command == "tap") {
            const bool takesButton = command == "press" || command == "release";
            if (!needs(2, takesButton ? 3 : 2, takesButton ? "press|release X Y [BUTTON]" : "move|tap X Y") ||
                !number(1, 0, kMaxCoordinate, "x", a) || !number(2, 0, kMaxCoordinate, "y", b)) {
                return false;
            }
            if (arguments == 3 && !number(3, 1, 3, "button", c)) return false;
            event.x = static_cast<int>(a);
            event.y = static_cast<int>(b);
            event.button = static_cast<int>(c);
            if (command == "move") event.action = ScriptAction::Move;
            else if (command == "release") event.action = ScriptAction::Release;
            else event.action = ScriptAction::Press;
            events.push_back(event);
            if (command == "tap") {
                event.action = ScriptAction::Release;
                event.frame = frame + 1;
                events.push_back(event);
            }
            continue;
        }
        if (command == "wheel") {
            if (!needs(1, 1, "wheel NOTCHES") || !number(1, -kMaxWheelNotches, kMaxWheelNotches, "notch count", a)) {
                return false;
            }
            event.action = ScriptAction::Wheel;
            event.amount = static_cast<int>(a);
            events.push_back(event);
            continue;
        }
        if (command == "answer") {
            if (!needs(1, 1, "answer ok|cancel|yes|no")) return false;
            const std::string_view word = words[1];
            if (word == "ok") event.answer = Answer::Ok;
            else if (word == "cancel") event.answer = Answer::Cancel;
            else if (word == "yes") event.answer = Answer::Yes;
            else if (word == "no") event.answer = Answer::No;
            else return fail("bad answer '" + std::string(word) + "' (ok, cancel, yes or no)");
            event.action = ScriptAction::Answer;
            events.push_back(event);
            continue;
        }
        if (command == "focus") {
            if (!needs(1, 1, "focus on|off")) return false;
            if (words[1] == "on") event.action = ScriptAction::FocusOn;
            else if (words[1] == "off") event.action = ScriptAction::FocusOff;
            else return fail("bad focus '" + std::string(words[1]) + "' (on or off)");
            events.push_back(event);
            continue;
        }
        if (command == "savefolder") {
            if (!needs(1, 1, "savefolder readonly|full|writable")) return false;
            if (words[1] == "readonly") event.action = ScriptAction::SaveFolderReadOnly;
            else if (words[1] == "full") event.action = ScriptAction::SaveFolderFull;
            else if (words[1] == "writable") event.action = ScriptAction::SaveFolderWritable;
            else return fail("bad savefolder '" + std::string(words[1]) + "' (readonly, full or writable)");
            events.push_back(event);
            continue;
        }
        if (command == "capture" || command == "close" || command == "restore") {
            if (!needs(0, 0, std::string(command).c_str())) return false;
            event.action = command == "capture" ? ScriptAction::Capture
                           : command == "close" ? ScriptAction::Close
                                                : ScriptAction::Restore;
            events.push_back(event);
            continue;
        }
        return fail("unknown command '" + std::string(command) + "'");
    }

    // The second halves of key and tap land one frame later; a stable sort puts them before what
    // later lines do at that frame, and keeps every frame's events in line order.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& x, const ScriptEvent& y) { return x.frame < y.frame; });
    out.events = std::move(events);
    return true;
}

}  // namespace sys
