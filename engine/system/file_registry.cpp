/*
 * Registry keys are turned into text and back here, and that text is tied to one file on disk.
 * Load parses the file and notes in damage_ whether something had to be dropped; Store formats all
 * keys anew and, while damage_ is set, has KeepDamagedFile put the old content aside before it
 * writes. The formatter and the parser have to agree on every escape, so AppendEscaped, Unescape
 * and NameEnd can only be changed together.
 */
#include "engine/system/file_registry.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "engine/core/log.h"
#include "engine/system/files.h"
#include "engine/system/paths.h"

namespace sys {
namespace {

// Keeps a badly broken file from flooding the log; the problems beyond this number are told as one
// count.
constexpr size_t kMaxReportedProblems = 20;
constexpr int kFreeNameTries = 1000;

const char* RootName(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? "HKLM" : "HKCU"; }

// The name "[a=b" becomes "\[a\=b", while the same text as a string value stays as it is: it
// stands behind the separating '=' and the type, where neither character has a meaning.
void AppendEscaped(std::string& out, const std::string& text, bool isName) {
    // A name must not make its line look like a section or a comment.
    if (isName && !text.empty() && (text[0] == '[' || text[0] == ';' || text[0] == '#')) out += '\\';
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '=':
                if (isName) out += "\\=";
                else out += c;
                break;
            default: out += c;
        }
    }
}

// Undoes AppendEscaped; false on a dangling or unknown escape.
bool Unescape(std::string_view text, std::string& out) {
    // Filled along the way, so after a failure out holds the part before the bad escape; the
    // parser then drops the whole line.
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '=':
            case '[':
            case ';':
            case '#': out += text[i]; break;
            default: return false;
        }
    }
    return true;
}

bool ParseHexDword(std::string_view text, uint32_t& out) {
    // Three to ten characters are the prefix and one to eight digits, so the shifts below cannot
    // push a digit out of 32 bits. "0x1F" gives 1, then 1 * 16 + 15 = 31. A failure leaves out
    // unchanged.
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    uint32_t value = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    out = value;
    return true;
}

// The end of a value name: the first '=' that is not escaped.
size_t NameEnd(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i) {
        // Steps over the escaped character along with its backslash: in "a\=b=dword:0x1" the '='
        // at index 2 is passed and 4 is returned. The line has to be split before it is unescaped,
        // or the two would look alike.
        if (line[i] == '\\') ++i;
        else if (line[i] == '=') return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string FormatRegistryFile(const RegistryData& data) {
    std::string out = "; The game's registry. Written whole by the game on every change.\n";
    for (const auto& [mapKey, key] : data.keys) {
        out += '[';
        out += RootName(key.root);
        if (!key.path.empty()) {
            out += '\\';
            out += key.path;
        }
        out += "]\n";
        for (const auto& [lowerName, value] : key.values) {
            // The name is written as value.name spells it; the map's key is the folded form and
            // would lose the spelling.
            AppendEscaped(out, value.name, true);
            if (value.type == RegistryValue::Type::Dword) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%08x", value.dword);
                out += "=dword:";
                out += hex;
            } else {
                out += "=string:";
                AppendEscaped(out, value.text, false);
            }
            out += '\n';
        }
    }
    return out;
}

void ParseRegistryFile(std::string_view text, RegistryData& data, std::vector<std::string>& problems) {
    RegistryKeyData* current = nullptr;
    // Tells an unusable section from no section at all, as current is null in both cases. A bad
    // section is thus reported once, and not again for each value below it.
    bool inUnusableSection = false;
    size_t lineNumber = 0;
    auto problem = [&](const char* reason) {
        problems.push_back("line " + std::to_string(lineNumber) + ": " + reason);
    };
    while (!text.empty()) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Accepts files saved with "\r\n" line ends. A '\r' that belongs to a value is written as
        // an escape, so it is not lost here.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // The section name is passed on as a C string below, where a zero byte would cut it short.
        if (line.find('\0') != std::string_view::npos) {
            problem("holds a zero byte");
            continue;
        }
        if (line[0] == '[') {
            // Cleared first, so that after any early exit below the following values are skipped
            // instead of landing in the previous section.
            current = nullptr;
            inUnusableSection = true;
            if (line.back() != ']') {
                problem("section without its closing bracket");
                continue;
            }
            // A lone "[" was refused above because it ends in '[', so the line has at least two
            // characters and size() - 2 cannot wrap.
            std::string_view name = line.substr(1, line.size() - 2);
            RegistryRoot root;
            if (name.substr(0, 4) == "HKLM") root = RegistryRoot::LocalMachine;
            else if (name.substr(0, 4) == "HKCU") root = RegistryRoot::CurrentUser;
            else {
                problem("section outside HKLM and HKCU");
                continue;
            }
            name.remove_prefix(4);
            // Only the bare root or a root followed by a backslash counts: "[HKLMx]" is refused.
            if (!name.empty() && name[0] != '\\') {
                problem("section outside HKLM and HKCU");
                continue;
            }
            std::string path;
            if (!NormaliseRegistryPath(std::string(name).c_str(), path)) {
                problem("section name with control characters");
                continue;
            }
            current = &data.Add(root, path);
            inUnusableSection = false;
            continue;
        }
        if (current == nullptr) {
            if (!inUnusableSection) problem("value outside a section");
            continue;
        }
        const size_t equals = NameEnd(line);
        if (equals == std::string_view::npos) {
            problem("neither a section nor a value");
            continue;
        }
        RegistryValue value;
        // The limit applies to the unescaped name, so escapes in the file do not count against it.
        if (!Unescape(line.substr(0, equals), value.name) || value.name.size() > MemoryRegistry::kMaxNameLength) {
            problem("bad value name");
            continue;
        }
        const std::string_view typed = line.substr(equals + 1);
        if (typed.substr(0, 6) == "dword:") {
            value.type = RegistryValue::Type::Dword;
            if (!ParseHexDword(typed.substr(6), value.dword)) {
                problem("bad dword (expected 0x and up to eight hex digits)");
                continue;
            }
        } else if (typed.substr(0, 7) == "string:") {
            value.type = RegistryValue::Type::String;
            if (!Unescape(typed.substr(7), value.text) || value.text.size() > MemoryRegistry::kMaxStringLength) {
                problem("bad string value");
                continue;
            }
        } else {
            problem("unknown value type");
            continue;
        }
        // Names that fold alike share one entry, and the later line replaces the earlier without a
        // note. The name is still intact when it is folded, as value is moved from only in the
        // assignment itself.
        current->values[FoldRegistryName(value.name)] = std::move(value);
    }
}

const std::string& FileRegistry::Path() {
    if (path_.empty()) path_ = SaveFolder() + "registry.ini";
    return path_;
}

std::string FreeDamagedRegistryPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept: "a/registry.ini" gives "a/" and the folder's name, while a bare file name
    // gives the folder's name alone.
    const std::string folder =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kObsoleteFolder;
    return FreeNumberedPath(folder + "/registry damaged", ".ini", kFreeNameTries);
}

void FileRegistry::Load(RegistryData& data) {
    const std::string& path = Path();
    // Read as a regular file only, and without waiting: a named pipe in its place would hold the
    // start-up for ever.
    std::vector<uint8_t> bytes;
    const ReadOutcome read = ReadWholeFile(path, bytes, kMaxFileSize);
    if (read.status == ReadStatus::TooLarge) {
        Log("The registry %s is larger than %zu bytes: not read, every key in it is dropped.\n", path.c_str(),
            kMaxFileSize);
        // Counts as unreadable because its bytes were never taken in: KeepDamagedFile then has
        // nothing to copy and moves the file itself.
        damage_ = Damage::Unreadable;
        return;
    }
    if (read.status != ReadStatus::Ok) {
        // A missing file is no damage: damage_ stays None, and the first Store creates the file
        // with nothing to put aside.
        if (!Exists(path)) return;  // no registry yet
        Log("The registry %s cannot be read (no permission, or not a file): every key in it is dropped.\n",
            path.c_str());
        damage_ = Damage::Unreadable;
        return;
    }
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> problems;
    ParseRegistryFile(text, data, problems);
    if (problems.empty()) return;
    for (size_t i = 0; i < problems.size() && i < kMaxReportedProblems; ++i)
        Log("The registry %s, %s: dropped.\n", path.c_str(), problems[i].c_str());
    if (problems.size() > kMaxReportedProblems)
        Log("The registry %s: %zu more lines dropped.\n", path.c_str(), problems.size() - kMaxReportedProblems);
    damage_ = Damage::LinesDropped;
    // Kept from this read instead of being read again later, so the copy holds exactly the text
    // that was parsed, even if the file changes in between.
    damagedBytes_ = std::move(text);
}

bool FileRegistry::KeepDamagedFile() {
    const std::string& path = Path();
    if (damage_ == Damage::Unreadable && !Exists(path)) {
        // What could not be read has gone since (taken away by the player): nothing is left to keep.
        damage_ = Damage::None;
        return true;
    }
    const std::string kept = FreeDamagedRegistryPath(path);
    const size_t slash = kept.rfind('/');
    bool done = MakeFolder(kept.substr(0, slash));
    if (done && damage_ == Damage::LinesDropped) {
        // The file is still there beside the copy until the new one replaces it.
        done = WriteNewFile(kept, damagedBytes_.data(), damagedBytes_.size()) == NewFileStatus::Ok;
    } else if (done) {
        // What cannot be read cannot be copied either: the file itself goes aside, untouched.
        done = MoveWithoutReplacing(path, kept);
    }
    // damage_ stays set on failure, so the next Store tries again before it may write.
    if (!done) {
        Log("Cannot keep the damaged registry %s aside: it is not rewritten.\n", path.c_str());
        return false;
    }
    Log("Kept the damaged registry as %s.\n", kept.c_str());
    damage_ = Damage::None;
    damagedBytes_.clear();
    damagedBytes_.shrink_to_fit();
    return true;
}

bool FileRegistry::Store(const RegistryData& next) {
    const std::string text = FormatRegistryFile(next);
    if (text.size() > kMaxFileSize) return false;  // it could not be read back
    const std::string& path = Path();
    // Only the default place has its folder created. For any other path the folder must already
    // exist, or the write fails and the change is refused.
    if (path == SaveFolder() + "registry.ini") EnsureSaveFolder();
    // Has to come before the write, which replaces whatever is at path. If the write then fails,
    // the copy or the moved file remains in the obsolete folder and is not made a second time.
    if (damage_ != Damage::None && !KeepDamagedFile()) return false;
    return WriteFileAtomically(path, text.data(), text.size()) == WriteStatus::Ok;
}

}  // namespace sys
