#include "game/play/save_notices.h"

#include <set>
#include <string>

#include "engine/core/log.h"
#include "game/base/front_end.h"

namespace {

std::set<std::string>& FailingFiles() {
    static std::set<std::string> failing;
    return failing;
}

}  // namespace

bool NoteSaveOutcome(const char* file, bool saved, const char* text) {
    const std::string key = file != nullptr ? file : "";
    if (saved) {
        FailingFiles().erase(key);
        return true;
    }
    Log("%s (%s)\n", text, key.c_str());
    if (FailingFiles().insert(key).second) TheFrontEnd().TellPlayer(text);
    return false;
}

bool IsSaveFailing(const char* file) { return FailingFiles().count(file != nullptr ? file : "") > 0; }

void ForgetSaveFailures() { FailingFiles().clear(); }
