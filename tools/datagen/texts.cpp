// The texts module: the language files and the help page are written by hand in data/ and go to
// the program folder as they stand (the game reads them as loose files, never from the package).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/datagen/package.h"

namespace datagen {

namespace {

// The language files must keep their CR LF line breaks: the game splits wrapped texts at "\r\n"
// only, and a checkout that turned them into bare LFs would glue the lines of every popup.
std::string LineBreakFault(const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return "has a line break without CR";
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return "has a CR without LF";
    }
    return {};
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

void AddLanguages(Package& package) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(SourceFolder() + "languages", error)) {
        if (item.is_regular_file() && item.path().extension() == ".txt")
            names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());  // the folder's own order is the file system's
    if (std::find(names.begin(), names.end(), "English.txt") == names.end()) {
        package.Fail("texts: " + SourceFolder() + "languages/English.txt is missing; the game cannot start without it");
    }
    for (const std::string& name : names) {
        const std::string path = "languages/" + name;
        std::vector<uint8_t> bytes;
        if (!ReadSourceFile(path, &bytes)) {
            package.Fail("texts: cannot read " + SourceFolder() + path);
            continue;
        }
        const std::string fault = LineBreakFault(bytes);
        if (!fault.empty()) {
            package.Fail("texts: " + path + " " + fault);
        } else if (!Contains(bytes, "<LANGUAGE>") || !Contains(bytes, "</LANGUAGE>")) {
            package.Fail("texts: " + path + " does not name its language; the game would skip it");
        } else {
            package.AddLooseFile(path, std::move(bytes));
        }
    }
}

}  // namespace

void GenerateTexts(Package& package) {
    AddLanguages(package);
    std::vector<uint8_t> help;
    if (!ReadSourceFile("help.html", &help)) {
        package.Fail("texts: cannot read " + SourceFolder() + "help.html");
    } else {
        package.AddLooseFile("help.html", std::move(help));
    }
}

}  // namespace datagen
