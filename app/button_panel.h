#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/rect.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/image.h"

// One tappable picture button of the panel.
struct Button {
    int32_t id = 0;          // the screen's number for the button
    int32_t imageIndex = 0;  // 0 small, 1 medium, 2 large
    int32_t left = 0, top = 0;
    int32_t right = 0, bottom = 0;  // left + picture width, top + picture height
    int32_t enabled = 1;
    const char* text = nullptr;  // not copied: language texts or literals that outlive the panel
};

// The row of picture buttons of the GAMES and key-redefinition screens. A screen lays its buttons
// out once (layoutId says which screen did) and hit-tests taps against them.
//
// A button whose picture is missing (the skin failed to load, or its index names no picture) is
// kept, so that operations by id still find it, but it is neither drawn nor hit: a tap could not
// land on something the player cannot see.
class ButtonPanel {
public:
    // The panel's pictures by index.
    static constexpr int32_t kSmallImage = 0;
    static constexpr int32_t kMediumImage = 1;
    static constexpr int32_t kLargeImage = 2;

    ButtonPanel();

    // Appends an enabled button at screen pixels (left, top); its size is its picture's (none
    // without a picture).
    void Add(int32_t id, int32_t left, int32_t top, int32_t imageIndex, const char* text);
    // Every button, with a glow on the enabled one under the pointer and a shade on disabled ones.
    void Draw(Image* target, BitmapFont* font, int32_t pointerX, int32_t pointerY);
    // The picture keyed at (left, top) and the label centred on it; the label's width (0 when
    // nothing was drawn).
    int32_t DrawButton(Image* target, Image* picture, BitmapFont* font, int32_t left, int32_t top, const char* text);
    // Id of the first enabled button with a picture that holds (x, y) strictly inside; -1 when none.
    int32_t HitTest(int32_t x, int32_t y) const;
    // The first button with that id: its full rectangle. False when there is none.
    bool GetRect(int32_t id, Rect* out) const;
    // Act on the first button with that id; nothing when there is none.
    void SetButtonText(int32_t id, const char* text);
    void SetButtonEnabled(int32_t id, bool enabled);

    // The picture of an index, null when it has none.
    Image* GetPicture(int32_t imageIndex) const;
    // Drops the buttons of the current layout; the next screen lays out its own.
    void ClearLayout(int32_t growBy);

    Array<Image*> images;  // from the image cache, not owned
    Array<Button> buttons;
    int32_t layoutId = 0;  // 0 none, 1 GAMES screen, 5 key-redefinition screen

private:
    Button* Find(int32_t id);
    const Button* Find(int32_t id) const;
};
