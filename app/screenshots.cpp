// The two screenshot keys: the back buffer as the first free shot0000.jpg (or .bmp) of the save
// folder, created so that it never replaces a file that is there.
#include <vector>

#include "app/app.h"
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
    if (WriteScreenshot(bmp)) return true;
    ShowNotice(languageTable.GetText(Text::ScreenshotNotSaved));
    return false;
}

bool App::WriteScreenshot(bool bmp) {
    std::vector<uint8_t> bytes;
    const bool encoded =
        bmp ? EncodeBmp(&backBuffer, &bytes)
            : Succeeded(EncodeJpeg(backBuffer.pixels, backBuffer.width, backBuffer.height, kJpegWriteQuality, &bytes));
    if (!encoded) {
        Log("Screenshot not encoded.\n");
        return false;
    }
    String folder;
    GetSaveFolder(&folder);
    if (folder.IsEmpty()) return false;
    String name;
    // A name that another writer takes between the search and the creation is simply skipped: the
    // next search sees it taken. Every attempt takes a name, so the search ends.
    for (int attempt = 0; attempt < 10000; ++attempt) {
        if (!FindFreeNumberedName(folder.c_str(), "shot", bmp ? ".bmp" : ".jpg", 4, &name)) {
            Log("Screenshot not written: every name is taken.\n");
            return false;
        }
        switch (sys::WriteNewFile(sys::NativePath(name.c_str()), bytes.data(), bytes.size())) {
            case sys::NewFileStatus::Ok: return true;
            case sys::NewFileStatus::Taken: continue;
            case sys::NewFileStatus::Failed: Log("Screenshot %s not written.\n", name.c_str()); return false;
        }
    }
    return false;
}
