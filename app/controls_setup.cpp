// The key map's defaults for this device, and "controls.dat" in the save folder.
#include "app/app.h"
#include "engine/ui/key_bindings.h"
#include "game/base/game_state.h"
#include "game/play/control_actions.h"
#include "game/play/save_notices.h"

void App::SetDefaultControls() { BindDefaultControls(keypadDevice); }

bool App::LoadSaveControls(bool save) {
    String path;
    GetSaveFolder(&path);
    // Without a save folder there is no file: a bare "controls.dat" would land in whatever folder
    // the program was started from.
    if (path.IsEmpty()) return false;
    path += "controls.dat";
    if (save)
        return NoteSaveOutcome("controls.dat", controls.SaveToFile(path.c_str()) > 0,
                               "The controls could not be saved.");
    return controls.LoadFromFile(path.c_str()) > 0;
}
