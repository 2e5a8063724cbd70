// The GUI skin: the popup queues' frame, button and arrow pictures, labels and text style, and the
// button panel's three pictures. Screens wider than 320 pixels take the large skin.
#include "app/gui_skin.h"

#include "app/app.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "game/base/virtual_screen.h"
#include "game/world/text_names.h"

const char* GuiSkinFolder(bool large) { return large ? "gui\\blue\\" : "gui\\small\\"; }

namespace {

bool GetSkinImage(const char* folder, const char* file, Image** out) {
    String name(folder);
    name += file;
    return GetImage(name, out) && *out != nullptr;
}

}  // namespace

bool App::LoadGuiSkin() {
    TextStyle style;
    style.mode = GlyphMode::Solid;
    style.shadow = 1;
    style.shadowDx = 1;
    style.shadowDy = 1;
    style.shadowColour = 0x66BF;
    style.colour = 0;
    style.texture = nullptr;

    const char* folder = GuiSkinFolder(largeScreen);
    Image* dialog = nullptr;
    Image* button = nullptr;
    Image* arrowUp = nullptr;
    Image* arrowDown = nullptr;
    if (!GetSkinImage(folder, "dialog.bmp", &dialog) || !GetSkinImage(folder, "button.bmp", &button) ||
        !GetSkinImage(folder, "tt arrow up.bmp", &arrowUp) || !GetSkinImage(folder, "tt arrow down.bmp", &arrowDown))
        return false;

    const int32_t widestBox = width * 3 / 4;
    const int32_t margin = static_cast<int32_t>(static_cast<float>(width + height) * 0.007142857f);
    for (PopupQueue* queue : {&popups, &hintPopups}) {
        queue->Clear();
        if (!queue->SetSkin(&fonts[kSmallFont], dialog, button, arrowUp, arrowDown, 80, widestBox, margin, nullptr))
            return false;
        queue->SetButtonTexts(languageTable.GetText(Text::BoxYes), languageTable.GetText(Text::BoxNo),
                              languageTable.GetText(Text::BoxOk));
        queue->SetTextStyle(style);
    }

    // The button pictures are the same for both skin sizes: they lie in "gui\" itself and are
    // fitted to the screen when they load.
    buttonPanel.layoutId = 0;
    buttonPanel.images.Free();
    buttonPanel.buttons.Free();
    static constexpr const char* kButtonPictures[] = {"button small.bmp", "button med.bmp", "button large.bmp"};
    for (const char* file : kButtonPictures) {
        Image* picture = nullptr;
        if (!GetSkinImage("gui\\", file, &picture)) return false;
        buttonPanel.images.Add(picture);
    }
    return true;
}

void App::AddButtonAt(int32_t id, int32_t x, int32_t y, int32_t imageIndex, const char* text) {
    buttonPanel.Add(id, VirtualToScreenX(x), VirtualToScreenY(y), imageIndex, text);
}
