#include "game/play/save_notices.h"

#include <new>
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
    const char* name = file != nullptr ? file : "";
    // The C++ library's strings and set throw when memory runs out, and the game has no exceptions:
    // a failure that cannot be noted is told as a new one.
    bool tell = !saved;
    try {
        const std::string key = name;
        if (saved) {
            FailingFiles().erase(key);
        } else {
            tell = FailingFiles().insert(key).second;
        }
    } catch (const std::bad_alloc&) {
    }
    if (saved) return true;
    Log("%s (%s)\n", text, name);
    if (tell) TheFrontEnd().TellPlayer(text);
    return false;
}

bool IsSaveFailing(const char* file) { return FailingFiles().count(file != nullptr ? file : "") > 0; }

void ForgetSaveFailures() { FailingFiles().clear(); }
