/*
 * Turns a script's text into a list of events sorted by frame, or into one error message that
 * names the line. ParseScript cuts the source into lines and hands them in order to
 * ScriptReader::Line, which tries the whole-line commands first and otherwise cuts off the
 * comment, splits the words and picks a handler. The handlers share the current frame: "at" and
 * "wait" move it, the others append events at that frame or one after it. The word views point
 * into the source, so it must stay alive and unchanged while the reader works.
 */
#include "engine/core/script.h"

#include <algorithm>
#include <string_view>

namespace sys {
namespace {

// Small enough that the sum of two such frame numbers stays far inside 64 bits, which Wait relies
// on.
constexpr int64_t kMaxFrame = 1'000'000'000'000;
constexpr int kMaxCoordinate = 32767;
constexpr int kMaxWheelNotches = 273;  // 273 * 120 still fits the message's signed 16 bits

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether the line is the command word followed by a blank or nothing; *rest is then what follows
// the blanks after it.
bool TakeRestOfLine(std::string_view line, std::string_view word, std::string_view* rest) {
    // The character after the word must be a blank, so "texting" is not taken for "text". On
    // false, *rest is left as it was.
    if (line.substr(0, word.size()) != word || (line.size() > word.size() && !IsBlank(line[word.size()]))) return false;
    size_t start = word.size();
    while (start < line.size() && IsBlank(line[start])) ++start;
    *rest = line.substr(start);
    return true;
}

// The words are views into line, not copies, so they are valid only as long as its characters are.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Blanks at the end of the line leave an empty range here, which is no word.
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
    // Eighteen digits are at most 999999999999999999, which fits in int64_t, so the loop below
    // needs no overflow check. Leading zeros count towards the limit, and a sign alone is refused.
    if (text.empty() || text.size() > 18) return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    // out is written only after this check, so a refused number leaves the caller's value alone.
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// Reads a script line by line: the frame the lines have reached, the events so far, and the first
// error, named with its line number.
class ScriptReader {
public:
    explicit ScriptReader(std::string& error) : error_(error) {}

    // One line, without its line break; false (with the error set) when it makes no sense.
    bool Line(std::string_view line) {
        // Counted before anything can return, so blank and comment lines count too and the first
        // line is 1.
        ++lineNumber_;
        // Drops the CR of a CRLF line end, which "text" would otherwise keep as a typed character.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) ++start;
        const std::string_view trimmed = line.substr(start);
        bool taken = false;
        // This has to come before the '#' cut below, since '#' is ordinary text for these
        // commands. The result counts only when taken is set.
        const bool read = WholeLineCommand(trimmed, taken);
        if (taken) return read;

        // For the other commands '#' starts a comment even inside a word: "wait 5#x" reads as
        // "wait 5".
        const size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        words_ = Words(line);
        if (words_.empty()) return true;
        return Command(words_[0]);
    }

    // The events in the order they come: the second halves of key and tap land one frame later;
    // a stable sort puts them before what later lines do at that frame, and keeps every frame's
    // events in line order.
    std::vector<ScriptEvent> TakeEvents() {
        // With "key 65" at frame 5, then "wait 1" and "move 1 2", the list holds key down at 5,
        // key up at 6 and move at 6; the release was appended first, so it stays ahead of the
        // move.
        std::stable_sort(events_.begin(), events_.end(),
                         [](const ScriptEvent& x, const ScriptEvent& y) { return x.frame < y.frame; });
        // Moves the list out of the reader, so this is called once, after the last line.
        return std::move(events_);
    }

private:
    // Returns false so that a handler can set the error and leave in one statement.
    bool Fail(const std::string& reason) {
        error_ = "line " + std::to_string(lineNumber_) + ": " + reason;
        return false;
    }

    // The commands that take the rest of their line as it stands: "text" keeps it as typed, '#'
    // included; "choose" takes it as a path, blanks included, and alone it cancels; "form"'s
    // values may hold any character but '|', which separates them. `taken` tells whether the line
    // was one of them.
    bool WholeLineCommand(std::string_view trimmed, bool& taken) {
        std::string_view argument;
        const bool isText = TakeRestOfLine(trimmed, "text", &argument);
        // The short circuit matters: once "text" has matched, argument is not filled again. Blanks
        // before the argument are skipped, those at its end stay.
        if (isText || TakeRestOfLine(trimmed, "choose", &argument)) {
            taken = true;
            if (isText && argument.empty()) return Fail("text needs characters to type");
            ScriptEvent event = EventHere();
            event.action = isText ? ScriptAction::Text : ScriptAction::ChooseFile;
            event.text = std::string(argument);
            events_.push_back(event);
            return true;
        }
        // True with taken still false means that the line is not one of these commands, and Line
        // goes on to read it as words.
        if (trimmed.substr(0, 4) != "form" || (trimmed.size() != 4 && !IsBlank(trimmed[4]))) return true;
        taken = true;
        const std::vector<std::string_view> words = Words(trimmed);
        if (words.size() < 2) return Fail("form needs a button: form ok|cancel|1..9 [VALUE|VALUE...]");
        ScriptEvent event = EventHere();
        event.action = ScriptAction::Form;
        // The button travels in amount: 0 for ok, -1 for cancel, otherwise the digit itself.
        if (words[1] == "ok") event.amount = 0;
        else if (words[1] == "cancel") event.amount = -1;
        else if (words[1].size() == 1 && words[1][0] >= '1' && words[1][0] <= '9') event.amount = words[1][0] - '0';
        else return Fail("bad form button '" + std::string(words[1]) + "' (ok, cancel or 1..9)");
        // words[1] is a view into trimmed, so the pointer difference is the offset just past the
        // button. In "form ok  a|b" that is 7; skipping two blanks gives 9, and the text is "a|b".
        const size_t valuesStart = static_cast<size_t>(words[1].data() + words[1].size() - trimmed.data());
        size_t textStart = valuesStart;
        while (textStart < trimmed.size() && IsBlank(trimmed[textStart])) ++textStart;
        event.text = std::string(trimmed.substr(textStart));
        events_.push_back(event);
        return true;
    }

    // Picks the handler by the first word. Command words are case-sensitive, so "Wait" is unknown.
    bool Command(std::string_view command) {
        if (command == "at") return At();
        if (command == "wait") return Wait();
        if (command == "keydown" || command == "keyup" || command == "key") return Key(command);
        if (command == "move" || command == "press" || command == "release" || command == "tap")
            return Pointer(command);
        if (command == "wheel") return Wheel();
        if (command == "answer") return AnswerCommand();
        if (command == "focus") return Focus();
        if (command == "savefolder") return SaveFolder();
        if (command == "capture" || command == "close" || command == "restore") return Bare(command);
        return Fail("unknown command '" + std::string(command) + "'");
    }

    // An event stamped with the current frame; the handler then fills in the fields that its
    // action uses.
    ScriptEvent EventHere() const {
        ScriptEvent event;
        event.frame = frame_;
        return event;
    }

    // Needs at least one word, or the subtraction would wrap; Line returns before this for a line
    // without words.
    size_t Arguments() const { return words_.size() - 1; }

    // Has to succeed before Number or a handler indexes words_, because those accesses are not
    // checked. The callers keep that order with && or an early return.
    bool Needs(size_t low, size_t high, const char* usage) {
        if (Arguments() < low || Arguments() > high) return Fail(std::string("usage: ") + usage);
        return true;
    }

    // Reads the word at index, where 0 is the command itself and 1 its first argument. The error
    // message quotes the word and the permitted range.
    bool Number(size_t index, int64_t low, int64_t high, const char* what, int64_t& value) {
        if (!ParseNumber(words_[index], low, high, value)) {
            return Fail(std::string("bad ") + what + " '" + std::string(words_[index]) + "' (" + std::to_string(low) +
                        " to " + std::to_string(high) + ")");
        }
        return true;
    }

    bool At() {
        int64_t a = 0;
        if (!Needs(1, 1, "at FRAME") || !Number(1, 0, kMaxFrame, "frame", a)) return false;
        // Naming the current frame again is allowed; only going back is an error.
        if (a < frame_) {
            return Fail("frame " + std::to_string(a) + " lies before frame " + std::to_string(frame_) +
                        " (frames only move forward)");
        }
        frame_ = a;
        return true;
    }

    bool Wait() {
        int64_t a = 0;
        if (!Needs(1, 1, "wait FRAMES") || !Number(1, 0, kMaxFrame, "frame count", a)) return false;
        // Both terms are at most kMaxFrame, so the sum cannot overflow before it is compared.
        if (frame_ + a > kMaxFrame) return Fail("frame number too large");
        frame_ += a;
        return true;
    }

    // "key" is a press and, a frame later, its release.
    bool Key(std::string_view command) {
        int64_t a = 0;
        if (!Needs(1, 1, "key CODE") || !Number(1, 1, 255, "key code", a)) return false;
        ScriptEvent event = EventHere();
        event.key = static_cast<int>(a);
        event.action = command == "keyup" ? ScriptAction::KeyUp : ScriptAction::KeyDown;
        events_.push_back(event);
        // Only the release is moved on; frame_ stays. After "at 10", the lines "key 65" and "key
        // 66" therefore press both keys at 10 and release both at 11.
        if (command == "key") {
            event.action = ScriptAction::KeyUp;
            event.frame = frame_ + 1;
            events_.push_back(event);
        }
        return true;
    }

    // "tap" is a press and, a frame later, its release.
    bool Pointer(std::string_view command) {
        // Button 1 stands when none is given, and for move and tap, which accept no button.
        int64_t a = 0, b = 0, c = 1;
        const bool takesButton = command == "press" || command == "release";
        if (!Needs(2, takesButton ? 3 : 2, takesButton ? "press|release X Y [BUTTON]" : "move|tap X Y") ||
            !Number(1, 0, kMaxCoordinate, "x", a) || !Number(2, 0, kMaxCoordinate, "y", b)) {
            return false;
        }
        // Three arguments can get here only for press and release, since Needs has refused them
        // for move and tap.
        if (Arguments() == 3 && !Number(3, 1, 3, "button", c)) return false;
        ScriptEvent event = EventHere();
        event.x = static_cast<int>(a);
        event.y = static_cast<int>(b);
        event.button = static_cast<int>(c);
        // The last branch serves both press and the first half of tap.
        if (command == "move") event.action = ScriptAction::Move;
        else if (command == "release") event.action = ScriptAction::Release;
        else event.action = ScriptAction::Press;
        events_.push_back(event);
        if (command == "tap") {
            event.action = ScriptAction::Release;
            event.frame = frame_ + 1;
            events_.push_back(event);
        }
        return true;
    }

    bool Wheel() {
        int64_t a = 0;
        // The sign gives the direction: "wheel -2" stores an amount of -2.
        if (!Needs(1, 1, "wheel NOTCHES") || !Number(1, -kMaxWheelNotches, kMaxWheelNotches, "notch count", a)) {
            return false;
        }
        ScriptEvent event = EventHere();
        event.action = ScriptAction::Wheel;
        event.amount = static_cast<int>(a);
        events_.push_back(event);
        return true;
    }

    bool AnswerCommand() {
        if (!Needs(1, 1, "answer ok|cancel|yes|no")) return false;
        ScriptEvent event = EventHere();
        const std::string_view word = words_[1];
        // The event is appended only after the word is recognised, so a bad answer adds nothing to
        // the list.
        if (word == "ok") event.answer = Answer::Ok;
        else if (word == "cancel") event.answer = Answer::Cancel;
        else if (word == "yes") event.answer = Answer::Yes;
        else if (word == "no") event.answer = Answer::No;
        else return Fail("bad answer '" + std::string(word) + "' (ok, cancel, yes or no)");
        event.action = ScriptAction::Answer;
        events_.push_back(event);
        return true;
    }

    bool Focus() {
        if (!Needs(1, 1, "focus on|off")) return false;
        ScriptEvent event = EventHere();
        if (words_[1] == "on") event.action = ScriptAction::FocusOn;
        else if (words_[1] == "off") event.action = ScriptAction::FocusOff;
        else return Fail("bad focus '" + std::string(words_[1]) + "' (on or off)");
        events_.push_back(event);
        return true;
    }

    bool SaveFolder() {
        if (!Needs(1, 1, "savefolder readonly|full|writable")) return false;
        ScriptEvent event = EventHere();
        if (words_[1] == "readonly") event.action = ScriptAction::SaveFolderReadOnly;
        else if (words_[1] == "full") event.action = ScriptAction::SaveFolderFull;
        else if (words_[1] == "writable") event.action = ScriptAction::SaveFolderWritable;
        else return Fail("bad savefolder '" + std::string(words_[1]) + "' (readonly, full or writable)");
        events_.push_back(event);
        return true;
    }

    // The commands without arguments.
    bool Bare(std::string_view command) {
        // The command doubles as its usage text. It is copied into a string because a view need
        // not end in a terminator; the copy lives until the call has returned.
        if (!Needs(0, 0, std::string(command).c_str())) return false;
        ScriptEvent event = EventHere();
        event.action = command == "capture" ? ScriptAction::Capture
                       : command == "close" ? ScriptAction::Close
                                            : ScriptAction::Restore;
        events_.push_back(event);
        return true;
    }

    // Refers to the caller's string, which must outlive the reader.
    std::string& error_;
    std::vector<ScriptEvent> events_;
    // Starts at 0, so commands before the first "at" or "wait" belong to frame 0. It does not
    // decrease, which keeps appended events nearly in order before the sort.
    int64_t frame_ = 0;
    size_t lineNumber_ = 0;
    std::vector<std::string_view> words_;  // of the line being read, its comment left out
};

}  // namespace

// Stops at the first bad line: the result is then false, error is set and out.events stays empty,
// since events reach it only after the last line was read. An empty source succeeds with no
// events.
bool ParseScript(const std::string& source, Script& out, std::string& error) {
    out.events.clear();
    error.clear();
    ScriptReader reader(error);
    std::string_view rest(source);
    while (!rest.empty()) {
        const size_t newline = rest.find('\n');
        const std::string_view line = rest.substr(0, newline);
        // A last line without '\n' is still read, and a '\n' at the very end adds no empty line
        // after it.
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        if (!reader.Line(line)) return false;
    }
    out.events = reader.TakeEvents();
    return true;
}

}  // namespace sys
