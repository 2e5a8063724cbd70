/*
 * Keeps a list of picture buttons, draws them and finds the one under a tap. Add fixes a button's
 * rectangle from its picture at that moment, and drawing and hit testing then work from the stored
 * numbers, so the pictures must be in place before a screen adds its buttons. Draw and HitTest
 * share one border test, so the glow and the tap agree at the edges.
 */
#include "app/button_panel.h"

namespace {

constexpr uint16_t kGlowColour = 0x7EFD;
constexpr uint16_t kLabelShadowColour = 0xCE59;

// The edges themselves do not count: a button from 10 to 42 takes x from 11 to 41. A button with
// no size holds no point.
bool StrictlyInside(const Button& button, int32_t x, int32_t y) {
    return button.left < x && x < button.right && button.top < y && y < button.bottom;
}

}  // namespace

ButtonPanel::ButtonPanel() {
    images.SetGrowBy(1);
    buttons.SetGrowBy(1);
}

// An index without a slot, an empty slot and an empty picture all come out as null, so callers
// need one test.
Image* ButtonPanel::GetPicture(int32_t imageIndex) const {
    Image* const* slot = images.At(imageIndex);
    if (slot == nullptr || *slot == nullptr || (*slot)->IsEmpty()) return nullptr;
    return *slot;
}

void ButtonPanel::Add(int32_t id, int32_t left, int32_t top, int32_t imageIndex, const char* text) {
    Button button;
    button.id = id;
    button.imageIndex = imageIndex;
    button.left = left;
    button.top = top;
    button.enabled = 1;
    button.text = text;
    const Image* picture = GetPicture(imageIndex);
    button.right = left + (picture != nullptr ? picture->width : 0);
    button.bottom = top + (picture != nullptr ? picture->height : 0);
    buttons.Add(button);
}

void ButtonPanel::ClearLayout(int32_t growBy) {
    layoutId = 0;
    buttons.Free();
    buttons.SetGrowBy(growBy);
}

int32_t ButtonPanel::DrawButton(Image* target, Image* picture, BitmapFont* font, int32_t left, int32_t top,
                                const char* text) {
    if (target == nullptr || picture == nullptr || picture->IsEmpty()) return 0;
    target->BlitKeyed(*picture, left, top, kColourKey);
    if (font == nullptr) return 0;
    // One line of text centred vertically on the picture.
    const int32_t y = top + (font->GetLineSpacing() - font->GetLineHeight() + picture->height) / 2;
    return font->DrawTextTo(target, left + picture->width / 2, y, kTextCentre, text);
}

void ButtonPanel::Draw(Image* target, BitmapFont* font, int32_t pointerX, int32_t pointerY) {
    if (target == nullptr) return;
    if (font != nullptr) {
        // The font is shared, so its style is changed only for the labels and set back after the
        // loop.
        font->style.colour = 0;
        font->style.shadowColour = kLabelShadowColour;
    }
    for (const Button& button : buttons) {
        Image* picture = GetPicture(button.imageIndex);
        if (picture == nullptr) continue;
        DrawButton(target, picture, font, button.left, button.top, button.text);
        if (!button.enabled) {
            target->FillRect(button.left + 1, button.top + 1, button.right - 1, button.bottom - 1, 0, 64);
        } else if (StrictlyInside(button, pointerX, pointerY)) {
            // Three nested frames fade inwards: the last argument is 185, then 115, then 45.
            for (int32_t i = 1; i <= 3; ++i) {
                target->FrameRect(button.left + i, button.top + i, button.right - i, button.bottom - i, kGlowColour,
                                  static_cast<uint8_t>(255 - 70 * i));
            }
        }
    }
    // The other screens draw with the font's usual white.
    if (font != nullptr) {
        font->style.colour = 0xFFFF;
        font->style.shadowColour = 0;
        font->style.shadow = 1;
    }
}

int32_t ButtonPanel::HitTest(int32_t x, int32_t y) const {
    for (const Button& button : buttons) {
        // A skipped button does not end the search, so an overlapping one added later can still
        // take the tap.
        if (!button.enabled || GetPicture(button.imageIndex) == nullptr) continue;
        if (StrictlyInside(button, x, y)) return button.id;
    }
    return -1;
}

Button* ButtonPanel::Find(int32_t id) {
    for (Button& button : buttons) {
        if (button.id == id) return &button;
    }
    return nullptr;
}

const Button* ButtonPanel::Find(int32_t id) const {
    for (const Button& button : buttons) {
        if (button.id == id) return &button;
    }
    return nullptr;
}

bool ButtonPanel::GetRect(int32_t id, Rect* out) const {
    const Button* button = Find(id);
    if (button == nullptr) return false;
    // With a null out the call only tells whether the button exists.
    if (out != nullptr) out->Set(button->left, button->top, button->right, button->bottom);
    return true;
}

void ButtonPanel::SetButtonText(int32_t id, const char* text) {
    if (Button* button = Find(id)) button->text = text;
}

void ButtonPanel::SetButtonEnabled(int32_t id, bool enabled) {
    if (Button* button = Find(id)) button->enabled = enabled ? 1 : 0;
}
