/*
 * Messages wait in an array and element 0 is the one on screen: clocks, drawing, taps and keys all
 * go to it. SetSkin has to succeed before Add accepts anything, because Add measures the text at
 * once and stores the finished box in the message. Drawing and hit testing then rely on that
 * stored box and on the same tile and button sizes, so their formulas must change together. Taps
 * and keys end in Remove, which frees the message and brings up the next; a question first leaves
 * its answer in results, where PopResult finds it by id.
 */
#include "engine/ui/popup_queue.h"

#include <algorithm>
#include <new>

namespace {

// Skins need at least one pixel per tile; a smaller one would give tiles of width 0.
constexpr int32_t kMinSkinSide = 3;

// Black is transparent in every skin picture.
constexpr uint16_t kSkinKey = 0;

// The ring around a question's chosen button: a warm yellow that stands out from the light skins.
constexpr uint16_t kChosenRingColour = 0xFE60;

// Reset copies this into textStyle, which DrawMessage lends to the font while it draws a box.
const TextStyle kDefaultTextStyle{GlyphMode::ColourKey, 1, 1, 1, 0x66BF, 0, nullptr};

// The null test must stay first, since the others read through the pointer. A side of 3 gives
// tiles of 1 pixel, a side of 2 would give 2 / 3 = 0.
bool IsUsableSkin(const Image* skin) {
    return skin != nullptr && !skin->IsEmpty() && skin->width >= kMinSkinSide && skin->height >= kMinSkinSide;
}

// Tiles from start up to end, the last one cut to fit.
void DrawTiles(const Image& skin, Image& target, int32_t sx, int32_t sy, int32_t tileWidth, int32_t rowHeight,
               int64_t start, int64_t end, int32_t y, uint8_t alpha, uint16_t key, bool useKey) {
    // Counting in 64 bits keeps x += tileWidth from overflowing near the int32_t limit. A start at
    // or past end draws nothing.
    for (int64_t x = start; x < end; x += tileWidth) {
        // From 10 to 31 with tiles of 8, the widths are 8, 8 and 5.
        const int32_t w = static_cast<int32_t>(std::min<int64_t>(tileWidth, end - x));
        if (useKey) target.BlitAlphaKeyedRect(skin, sx, sy, w, rowHeight, static_cast<int32_t>(x), y, alpha, key);
        else target.BlitAlphaRect(skin, sx, sy, w, rowHeight, static_cast<int32_t>(x), y, alpha);
    }
}

}  // namespace

PopupQueue::PopupQueue() { Reset(); }

PopupQueue::~PopupQueue() { Clear(); }

// Pointers obtained earlier from GetMessage or HitTest dangle after this, as Clear deletes the
// messages.
void PopupQueue::Reset() {
    Clear();
    results.Free();
    font = nullptr;
    frameSkin = buttonSkin = tailUp = tailDown = closeImage = nullptr;
    tileWidth = tileHeight = buttonWidth = maxBoxWidth = screenMargin = 0;
    openDuration = kOpenDuration;
    yesText = "YES";
    noText = "NO";
    okText = "OK";
    textStyle = kDefaultTextStyle;
    tileWidthOverride = tileHeightOverride = 0;
}

bool PopupQueue::SetSkin(BitmapFont* newFont, const Image* newFrameSkin, const Image* newButtonSkin,
                         const Image* newTailUp, const Image* newTailDown, int32_t newButtonWidth,
                         int32_t newMaxBoxWidth, int32_t newScreenMargin, const Image* newCloseImage) {
    // All checks come before the first assignment, so a refused call leaves the earlier skin in
    // use.
    if (newFont == nullptr || !IsUsableSkin(newFrameSkin) || !IsUsableSkin(newButtonSkin)) return false;
    font = newFont;
    frameSkin = newFrameSkin;
    buttonSkin = newButtonSkin;
    tailUp = newTailUp;
    tailDown = newTailDown;
    buttonWidth = newButtonWidth;
    maxBoxWidth = newMaxBoxWidth;
    screenMargin = newScreenMargin;
    closeImage = newCloseImage;
    // Layout and the tap areas use these thirds of the frame skin, while DrawSkinFrame works out
    // tile sizes again for each picture. Messages already queued are not laid out anew for a
    // changed skin.
    tileWidth = frameSkin->width / 3;
    tileHeight = frameSkin->height / 3;
    return true;
}

void PopupQueue::SetButtonTexts(const char* yes, const char* no, const char* ok) {
    yesText = yes;
    noText = no;
    okText = ok;
}

bool PopupQueue::Add(Image* target, const char* text, int32_t x, int32_t y, uint32_t flags, uint32_t id,
                     int32_t areaWidth, int32_t areaHeight) {
    // Testing the font here is what lets Layout measure the text below.
    if (font == nullptr || target == nullptr || text == nullptr || *text == '\0') return false;
    PopupMessage* message = new (std::nothrow) PopupMessage;
    if (message == nullptr) return false;
    message->target = target;
    message->text = text;
    message->x = x;
    message->y = y;
    message->flags = flags;
    message->id = id;
    // The order matters: a message whose text copy came out empty is not added. In both failing
    // cases the queue does not hold the pointer, so it is deleted here.
    if (message->text.IsEmpty() || !messages.Add(message)) {
        delete message;
        return false;
    }
    Layout(message, areaWidth, areaHeight);
    return true;
}

// The two -1 sizes make Layout use the target's own size; x and y both -1 centre the question.
bool PopupQueue::AddYesNo(Image* target, const char* text, uint32_t id, int32_t x, int32_t y) {
    return Add(target, text, x, y, kPopupYesNoButtons, id, -1, -1);
}

void PopupQueue::Clear() {
    // The array holds plain pointers, so freeing it alone would leak the messages.
    for (PopupMessage* message : messages) delete message;
    messages.Free();
}

void PopupQueue::Remove(int32_t index) {
    PopupMessage* message = GetMessage(index);
    if (message == nullptr) return;
    // The slot goes before the object, so the queue holds no dangling pointer. Removing index 0
    // shows the next message, whose openTime is still 0, so it plays its own zoom.
    messages.RemoveAt(index);
    delete message;
}

PopupMessage* PopupQueue::GetMessage(int32_t index) const {
    PopupMessage* const* slot = messages.At(index);
    return slot != nullptr ? *slot : nullptr;
}

// With two answers under one id, the older comes out first and the next call gets the other. The 0
// for "none" differs from both answer values.
uint32_t PopupQueue::PopResult(uint32_t id) {
    for (int32_t i = 0; i < results.Count(); ++i) {
        if (results[i].id != id) continue;
        const uint32_t answer = results[i].result;
        results.RemoveAt(i);
        return answer;
    }
    return 0;
}

// With an openDuration of 0.3 and steps of 0.125, openTime runs 0.125, 0.25, 0.375 and the third
// call returns true. The first two calls also count into aliveTime, which then stands at 0.25.
// With an openDuration of 0 no call returns true.
bool PopupQueue::Update(float dt) {
    PopupMessage* message = GetMessage(0);
    if (message == nullptr) return false;
    if (message->openTime < openDuration) {
        message->openTime += dt;
        if (message->openTime >= openDuration) return true;
    }
    message->aliveTime += dt;
    return false;
}

// The shift moves the picture alone; HitTest and OnClick compare with the unshifted box.
void PopupQueue::Draw(Image* target, uint8_t alpha, int32_t dx, int32_t dy) {
    PopupMessage* message = GetMessage(0);
    if (message != nullptr) DrawMessage(target, message, alpha, dx, dy);
}

// Tests the full box from Layout, even while the zoom still draws it smaller.
PopupMessage* PopupQueue::HitTest(const Point& point) const {
    PopupMessage* message = GetMessage(0);
    if (message == nullptr) return nullptr;
    const bool inside =
        point.x >= message->left && point.x <= message->right && point.y >= message->top && point.y <= message->bottom;
    return inside ? message : nullptr;
}

// Reads the font untested, so the caller must have checked it, as OnClick does.
Rect PopupQueue::AnswerArea(const PopupMessage& message, bool yes) const {
    const int32_t lineHeight = font->GetLineHeight();
    // The free width is split into three equal gaps, as in DrawMessage. A width of 200 with
    // buttons of 70 gives gaps of 20: YES covers 20 to 90 and NO, offset by 90, covers 110 to 180.
    const int32_t gap = (message.width - 2 * buttonWidth) / 3;
    // The area reaches a tile above the drawn button, over the gap below the text.
    Rect area{message.left + gap, message.bottom - 3 * tileHeight - lineHeight, message.left + gap + buttonWidth,
              message.bottom - tileHeight};
    if (!yes) area.Offset(Point{gap + buttonWidth, 0});
    return area;
}

bool PopupQueue::OnClick(const Point& point) {
    PopupMessage* message = HitTest(point);
    if (message == nullptr || font == nullptr) return false;

    // A question is settled before the other flags are looked at, so a tap cannot close it without
    // an answer.
    if ((message->flags & kPopupYesNoButtons) != 0) {
        uint32_t answer = 0;
        if (AnswerArea(*message, true).Contains(point)) answer = kPopupAnswerYes;
        else if (AnswerArea(*message, false).Contains(point)) answer = kPopupAnswerNo;
        else return false;  // between or beside the buttons: the question stays
        // Answer deletes the message; the pointer must not be used after this call.
        Answer(message, answer);
        return true;
    }

    // Without the close picture the whole box closes the message; a queue without a close picture
    // treats flag 8 the same way, so such a message can still be closed.
    if ((message->flags & kPopupCloseImage) != 0 && closeImage != nullptr && !closeImage->IsEmpty()) {
        // The same place as in DrawMessage: the picture's centre lies half a tile inside the right
        // edge. With right 200, a picture 16 wide and tiles of 10, left is 200 - 8 - 5 = 187.
        const int32_t left = message->right - closeImage->width / 2 - tileWidth / 2;
        const int32_t top = message->top + tileHeight / 2;
        const Rect area{left, top, left + closeImage->width, top + closeImage->height};
        // A tap elsewhere in the box is taken, yet the message stays open.
        if (!area.Contains(point)) return true;
    }
    Remove(0);
    return true;
}

// Left and Right set the choice rather than toggle it, so repeating one changes nothing. Press on
// an untouched question answers YES; Escape answers NO whatever is chosen. Answer frees the
// message, so nothing after the switch may read it.
bool PopupQueue::OnKey(PopupKey key) {
    PopupMessage* message = GetMessage(0);
    if (message == nullptr) return false;
    if ((message->flags & kPopupYesNoButtons) != 0) {
        switch (key) {
            case PopupKey::Left: message->noChosen = false; break;
            case PopupKey::Right: message->noChosen = true; break;
            case PopupKey::Press: Answer(message, message->noChosen ? kPopupAnswerNo : kPopupAnswerYes); break;
            case PopupKey::Escape: Answer(message, kPopupAnswerNo); break;
            case PopupKey::Other: break;
        }
        return true;
    }
    // A note, a balloon or an OK box: the close picture is for the stylus; a key closes the box.
    if (key == PopupKey::Press || key == PopupKey::Escape) Remove(0);
    return true;
}

// The message must be the first in the queue, since index 0 is what gets removed. Its id is copied
// into results before Remove deletes it.
void PopupQueue::Answer(PopupMessage* message, uint32_t answer) {
    results.Add(PopupResult{message->id, answer});
    Remove(0);
}

void PopupQueue::Layout(PopupMessage* message, int32_t areaWidth, int32_t areaHeight) {
    if (message == nullptr || message->target == nullptr || message->text.IsEmpty() || font == nullptr) return;
    const Image& target = *message->target;
    // Each side is replaced on its own, so a caller can give a width and leave the height to the
    // target.
    if (areaWidth == -1) areaWidth = target.width;
    if (areaHeight == -1) areaHeight = target.height;
    const int32_t lineHeight = font->GetLineHeight();
    // Kept lowered for every later message.
    if (maxBoxWidth > target.width) maxBoxWidth = target.width;

    // A negative limit would wrap before every word, and -1 would even lift the limit.
    const int32_t textLimit = std::max(0, maxBoxWidth - 2 * (screenMargin + tileWidth));
    int32_t widest = 0;
    // A measuring pass without a target: it yields the line count and, through widest, the longest
    // line's width.
    const int32_t lines =
        font->DrawWrapped(nullptr, 0, 0, textLimit, -1, kTextMeasureOnly, message->text.c_str(), nullptr, &widest, -1);

    // One tile of border on each side: a widest line of 100 with tiles of 8 gives 116.
    int32_t boxWidth = widest + 2 * tileWidth;
    int32_t boxHeight = 2 * tileHeight + lines * lineHeight;
    if ((message->flags & (kPopupYesNoButtons | kPopupOkButton)) != 0) {
        // From the top: a tile, the text, a tile, the button (a line plus a tile), a tile. Two
        // lines of 12 with tiles 8 high give 24 + 32 + 12 = 68.
        boxHeight = lines * lineHeight + 4 * tileHeight + lineHeight;
        // The minimum leaves room for two buttons and three gaps of at least one tile, so the gap
        // computed for a question is not negative.
        boxWidth = std::max(boxWidth, 3 * tileWidth + 2 * buttonWidth);
    }

    if (message->x == -1 && message->y == -1) {
        message->left = (areaWidth - boxWidth) / 2;
        message->top = (areaHeight - boxHeight) / 2;
        message->right = message->left + boxWidth;
        message->bottom = message->top + boxHeight;
    } else {
        // A balloon: beside the point, kept screenMargin inside the area, above the point when there
        // is room and below it otherwise, a tile's width away.
        int32_t left = std::max(message->x - tileWidth, screenMargin);
        // This limit comes second and so wins: a box too wide for the area keeps the right margin
        // and gives up the left one. With area 320, margin 10 and box 116, a left of 292 becomes
        // 194.
        if (left + boxWidth > areaWidth - screenMargin) left = areaWidth - screenMargin - boxWidth;
        int32_t top = std::max(message->y - tileWidth - boxHeight, screenMargin);
        if (top + boxHeight > areaHeight - screenMargin) top = areaHeight - screenMargin - boxHeight;
        // With margin 10, box height 40 and tiles of 8, a point at y 100 gets top 52, and 52 + 40
        // + 8 = 100 just fits above it. A point at y 30 gets top 10, which would cover it, so top
        // becomes 38.
        if (message->y < top + boxHeight + tileWidth) top = message->y + tileWidth;
        message->left = left;
        message->right = left + boxWidth;
        message->top = top;
        message->bottom = top + boxHeight;
    }
    message->width = boxWidth;
    message->height = boxHeight;
}

void PopupQueue::DrawMessage(Image* target, PopupMessage* message, uint8_t alpha, int32_t dx, int32_t dy) {
    if (target == nullptr || message == nullptr || font == nullptr || frameSkin == nullptr) return;
    const int32_t left = message->left + dx;
    const int32_t top = message->top + dy;
    const int32_t right = message->right + dx;
    const int32_t bottom = message->bottom + dy;

    // Times count up from 0, so an openDuration of 0 skips this branch and its division.
    if (message->openTime < openDuration) {
        // The opening zoom: the frame alone, grown from the box's centre and faded in.
        float s = message->openTime / openDuration;
        s = std::clamp(s, 0.0f, 1.0f);
        const int32_t cx = (left + right) / 2;
        const int32_t cy = (top + bottom) / 2;
        auto toward = [s](int32_t edge, int32_t centre) {
            // At s = 0.5 an edge at 100 with its centre at 158 is drawn at 129.
            return static_cast<int32_t>(static_cast<float>(centre) + static_cast<float>(edge - centre) * s);
        };
        // Before the first Update s is 0, so fade is 0 and DrawSkinFrame draws nothing.
        const uint8_t fade = static_cast<uint8_t>(static_cast<float>(alpha) * s);
        DrawSkinFrame(target, frameSkin, nullptr, nullptr, toward(left, cx), toward(top, cy), toward(right, cx),
                      toward(bottom, cy), -1, -1, fade, kSkinKey, 1, tileWidthOverride, tileHeightOverride);
        return;
    }

    // A centred box points nowhere, however far the picture is shifted.
    const bool centred = message->x == -1 && message->y == -1;
    // Without this test a shift of 5 would turn the -1 of a centred box into 4, which passes for a
    // real point.
    DrawSkinFrame(target, frameSkin, tailUp, tailDown, left, top, right, bottom, centred ? -1 : message->x + dx,
                  centred ? -1 : message->y + dy, alpha, kSkinKey, 1, tileWidthOverride, tileHeightOverride);

    // The font is shared with other users, so its style is put back at the end; a return added in
    // between would leave this one set.
    const TextStyle savedStyle = font->style;
    font->style = textStyle;
    const int32_t lineHeight = font->GetLineHeight();
    // With bottom 200, tiles 8 high and lines of 12, the button runs from 172 to 192. AnswerArea
    // repeats this sum, ending at 192 too but starting at 164.
    const int32_t buttonTop = bottom - 2 * tileHeight - lineHeight;
    const int32_t buttonBottom = buttonTop + tileHeight + lineHeight;
    const int32_t labelY = buttonTop + tileHeight / 2 + font->GetLineSpacing() / 2;
    auto drawButton = [&](int32_t buttonLeft, const String& label, bool chosen) {
        DrawSkinFrame(target, buttonSkin, nullptr, nullptr, buttonLeft, buttonTop, buttonLeft + buttonWidth,
                      buttonBottom, -1, -1, alpha, kSkinKey, 1, tileWidthOverride, tileHeightOverride);
        font->DrawTextTo(target, buttonLeft + buttonWidth / 2, labelY, kTextCentre, label.c_str());
        if (chosen) {
            // The button the keys would press: a ring just outside it.
            target->FrameRect(buttonLeft - 2, buttonTop - 2, buttonLeft + buttonWidth + 2, buttonBottom + 2,
                              kChosenRingColour, alpha);
            // A second outline one pixel further out thickens the ring.
            target->FrameRect(buttonLeft - 3, buttonTop - 3, buttonLeft + buttonWidth + 3, buttonBottom + 3,
                              kChosenRingColour, alpha);
        }
    };
    if ((message->flags & kPopupYesNoButtons) != 0) {
        // Must match the gap in AnswerArea, or taps would miss the drawn buttons.
        const int32_t gap = (message->width - 2 * buttonWidth) / 3;
        drawButton(left + gap, yesText, !message->noChosen);
        drawButton(left + 2 * gap + buttonWidth, noText, message->noChosen);
    }
    if ((message->flags & kPopupOkButton) != 0) drawButton(left + (message->width - buttonWidth) / 2, okText, false);
    if ((message->flags & kPopupCloseImage) != 0 && closeImage != nullptr) {
        target->BlitAlphaKeyed(*closeImage, right - tileWidth / 2 - closeImage->width / 2, top + tileHeight / 2, alpha,
                               kSkinKey);
    }
    // The text gets the box width less a tile on each side, which is at least the widest line
    // Layout measured.
    font->DrawWrapped(target, left + tileWidth, top + tileHeight, message->width - 2 * tileWidth, -1, 0,
                      message->text.c_str(), nullptr, nullptr, -1);
    font->style = savedStyle;
}

void DrawSkinFrame(Image* target, const Image* skin, const Image* tailUp, const Image* tailDown, int32_t left,
                   int32_t top, int32_t right, int32_t bottom, int32_t pointX, int32_t pointY, uint8_t alpha,
                   uint16_t key, uint8_t useKey, int32_t tileWidthOverride, int32_t tileHeightOverride) {
    if (target == nullptr || skin == nullptr || skin->IsEmpty() || alpha == 0) return;
    // Each override replaces its own axis; the other still takes a third of the skin.
    const int32_t tileWidth = tileWidthOverride != 0 ? tileWidthOverride : skin->width / 3;
    const int32_t tileHeight = tileHeightOverride != 0 ? tileHeightOverride : skin->height / 3;
    // Tiles of no width would repeat forever; tiles wider than the skin leave no corners.
    if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > skin->width || tileHeight > skin->height) return;
    if (right < left || bottom < top) return;
    // What the middle tile leaves is shared by the two corners: a skin 30 wide has corners of 10
    // with tiles of 10, and of 5 with tiles of 20.
    const int32_t cornerWidth = (skin->width - tileWidth) / 2;
    const int32_t cornerHeight = (skin->height - tileHeight) / 2;

    // The arrow of a box below its point sits on the top row, that of a box above on the bottom row.
    const Image* topTail = nullptr;
    const Image* bottomTail = nullptr;
    if (pointX != -1 && pointY != -1) {
        // A point level with the box, from top to bottom inclusive, gets no arrow.
        if (pointY < top) topTail = tailUp;
        else if (pointY > bottom) bottomTail = tailDown;
    }
    // Keeps the arrow off the corners and makes its place relative to left. With left 100, right
    // 216, corners of 8 and a point at 300, the clamp gives 200, so tailX is 100.
    const int32_t tailX = std::min(std::max(pointX, left + cornerWidth), right - 2 * cornerWidth) - left;
    const int32_t frameWidth = right - left;

    // The negative tile height lifts the arrow so that it stands above the box.
    DrawSkinRow(skin, target, 0, 0, left, top, cornerWidth, cornerHeight, tileWidth, frameWidth, alpha, key, useKey,
                tailX, topTail, -tileHeight);
    // Middle rows fill what the corner rows leave. A box from 0 to 36 with corners and tiles of 8
    // gets rows of 8, 8 and 4; one lower than two corners gets none.
    const int64_t middleEnd = static_cast<int64_t>(bottom) - cornerHeight;
    for (int64_t y = static_cast<int64_t>(top) + cornerHeight; y < middleEnd; y += tileHeight) {
        const int32_t rowHeight = static_cast<int32_t>(std::min<int64_t>(tileHeight, middleEnd - y));
        DrawSkinRow(skin, target, 0, cornerHeight, left, static_cast<int32_t>(y), cornerWidth, rowHeight, tileWidth,
                    frameWidth, alpha, key, useKey, tailX, nullptr, 0);
    }
    DrawSkinRow(skin, target, 0, cornerHeight + tileHeight, left, bottom - cornerHeight, cornerWidth, cornerHeight,
                tileWidth, frameWidth, alpha, key, useKey, tailX, bottomTail, 0);
}

void DrawSkinRow(const Image* skin, Image* target, int32_t sx, int32_t sy, int32_t left, int32_t y, int32_t cornerWidth,
                 int32_t rowHeight, int32_t tileWidth, int32_t frameWidth, uint8_t alpha, uint16_t key, uint8_t useKey,
                 int32_t tailX, const Image* tail, int32_t tailDy) {
    // DrawTiles advances by tileWidth, so 0 would loop without end.
    if (skin == nullptr || target == nullptr || tileWidth <= 0) return;
    const int64_t right = static_cast<int64_t>(left) + frameWidth;
    const int64_t middleStart = static_cast<int64_t>(left) + cornerWidth;
    const int64_t middleEnd = right - cornerWidth;
    const int32_t middleSx = sx + cornerWidth;

    target->BlitAlphaKeyedRect(*skin, sx, sy, cornerWidth, rowHeight, left, y, alpha, key);
    if (tail != nullptr) {
        const int64_t tailLeft = static_cast<int64_t>(left) + tailX;
        // The tiles stop where the arrow starts, or at the right corner if that comes first.
        DrawTiles(*skin, *target, middleSx, sy, tileWidth, rowHeight, middleStart, std::min(tailLeft, middleEnd), y,
                  alpha, key, useKey != 0);
        target->BlitAlphaKeyed(*tail, static_cast<int32_t>(tailLeft), y + tailDy, alpha, key);
        // The hole is one tile wide whatever the arrow's own width: with left 100, tailX 40 and
        // tiles of 8, tiles end at 140 and resume at 148.
        DrawTiles(*skin, *target, middleSx, sy, tileWidth, rowHeight, tailLeft + tileWidth, middleEnd, y, alpha, key,
                  useKey != 0);
    } else {
        DrawTiles(*skin, *target, middleSx, sy, tileWidth, rowHeight, middleStart, middleEnd, y, alpha, key,
                  useKey != 0);
    }
    // The right corner's source lies past the left corner and one tile: at 20 in a skin 30 wide.
    target->BlitAlphaKeyedRect(*skin, sx + cornerWidth + tileWidth, sy, cornerWidth, rowHeight,
                               static_cast<int32_t>(right - cornerWidth), y, alpha, key);
}
