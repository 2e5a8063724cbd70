// The two screenshot keys: the back buffer as the first free shot0000.jpg (or .bmp) of the save
// folder, created so that it never replaces a file that is there.
#include <vector>

#include "app/app.h"
#include "app/failure_notice.h"
#include "engine/core/log.h"
#include "engine/files/numbered_name.h"
#include "engine/resources/bmp_codec.h"
#include "engine/resources/jpeg_codec.h"
#include "engine/system/files.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/world/text_names.h"

bool App::SaveScreenshot(bool bmp) {
    // The player pressed a key for it: a picture that could not be written is said, not only
    // missing from the folder.
    String reason;
    if (WriteScreenshot(bmp, &reason)) return true;
    const bool logged = Log("Screenshot not saved: %s.\n", reason.c_str());
    ShowNotice(
        FailureNotice(logged, Text::ScreenshotNotSaved, Text::ScreenshotNotSavedBecause, reason.c_str()).c_str());
    return false;
}

bool App::WriteScreenshot(bool bmp, String* reason) {
    String ignored;
    String& why = reason != nullptr ? *reason : ignored;
    std::vector<uint8_t> bytes;
    const bool encoded =
        bmp ? EncodeBmp(&backBuffer, &bytes)
            : Succeeded(EncodeJpeg(backBuffer.pixels, backBuffer.width, backBuffer.height, kJpegWriteQuality, &bytes));
    if (!encoded) {
        why = "the picture could not be encoded";
        return false;
    }
    String folder;
    GetSaveFolder(&folder);
    if (folder.IsEmpty()) {
        why = "there is no save folder";
        return false;
    }
    String name;
    // A name that another writer takes between the search and the creation is simply skipped: the
    // next search sees it taken. Every attempt takes a name, so the search ends.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        if (!FindFreeNumberedName(folder.c_str(), "shot", bmp ? ".bmp" : ".jpg", 4, &name)) {
            why = "every name from shot0000 to shot9999 is taken";
            return false;
        }
        switch (sys::WriteNewFile(sys::NativePath(name.c_str()), bytes.data(), bytes.size())) {
            case sys::NewFileStatus::Ok: return true;
            case sys::NewFileStatus::Taken: continue;
            case sys::NewFileStatus::Failed:
                // The folder is named by the notice; the file alone is what the player looks for.
                why = name.Mid(name.ReverseFind(String("\\")) + 1) + String(" could not be written");
                return false;
        }
    }
    why = "every free name was taken by another program meanwhile";
    return false;
}
