#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/rect.h"
#include "engine/core/string.h"
#include "engine/graphics/bitmap_font.h"
#include "engine/graphics/image.h"
#include "engine/graphics/text_style.h"

// Message flags. Other bits are carried along and have no effect inside the queue.
constexpr uint32_t kPopupOkButton = 2;
constexpr uint32_t kPopupYesNoButtons = 4;
constexpr uint32_t kPopupCloseImage = 8;

// Answers of YES/NO messages.
constexpr uint32_t kPopupAnswerYes = 1;
constexpr uint32_t kPopupAnswerNo = 2;

// One queued box.
struct PopupMessage {
    Image* target = nullptr;  // the picture the box is laid out against
    String text;              // "\r\n" breaks lines, blanks separate words
    int32_t x = -1;           // the point the box refers to; both -1 centre the box
    int32_t y = -1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t flags = 0;
    float openTime = 0.0f;   // seconds spent opening, up to the queue's openDuration
    float aliveTime = 0.0f;  // seconds counted while first, except the update that ends the opening
    uint32_t id = 0;         // the caller's number for the answer
    bool noChosen = false;   // a question's button that the keys have chosen: YES until moved
};

// What a key does to the shown popup: Press presses the chosen button (or closes a box without a
// question), Escape answers NO (or closes), Left and Right choose between YES and NO. Any other
// key is Other: taken, and nothing happens.
enum class PopupKey { Press, Escape, Left, Right, Other };

struct PopupResult {
    uint32_t id;
    uint32_t result;  // kPopupAnswerYes or kPopupAnswerNo
};

// Text boxes shown over the screen one at a time: notes, speech balloons pointing at a spot with
// an arrow, boxes with an OK button and YES/NO questions. Only the first queued message is drawn
// and takes taps; closing it shows the next. A box opens with a short zoom of its frame; frame,
// buttons and arrow come from nine-part skin pictures in which black is transparent. Answers are
// kept by message id until the asking code collects them.
//
// The queue owns its messages but none of the pictures or the font.
class PopupQueue {
public:
    static constexpr float kOpenDuration = 0.3f;

    PopupQueue();
    ~PopupQueue();
    PopupQueue(const PopupQueue&) = delete;
    PopupQueue& operator=(const PopupQueue&) = delete;

    // Refused (false, nothing stored) without a font, and without a frame or button skin of at least
    // 3 x 3 pixels: a smaller skin has no tiles to draw. The arrows may be null (no arrow is drawn),
    // as may the close picture.
    bool SetSkin(BitmapFont* newFont, const Image* newFrameSkin, const Image* newButtonSkin, const Image* newTailUp,
                 const Image* newTailDown, int32_t newButtonWidth, int32_t newMaxBoxWidth, int32_t newScreenMargin,
                 const Image* newCloseImage);
    void SetButtonTexts(const char* yes, const char* no, const char* ok);
    void SetTextStyle(const TextStyle& style) { textStyle = style; }

    // Queues a message laid out against target over an area of the given size (-1: the target's
    // size). Refused (false) before a skin with its font is set, without a target, with a null or
    // empty text, or when memory runs out: such a box could never be drawn or closed and would hold
    // up every later message.
    bool Add(Image* target, const char* text, int32_t x, int32_t y, uint32_t flags, uint32_t id, int32_t areaWidth,
             int32_t areaHeight);
    bool AddYesNo(Image* target, const char* text, uint32_t id, int32_t x, int32_t y);

    // Deletes every queued message; stored answers stay.
    void Clear();
    // Deletes the queued message at index (0 is the one shown); nothing outside the queue.
    void Remove(int32_t index);
    // Back to the state of a new queue: no messages, answers, skin or font; default labels and style.
    void Reset();
    int32_t GetCount() const { return messages.Count(); }
    // The queued message at index (0 is the one shown), or null.
    PopupMessage* GetMessage(int32_t index) const;
    // The first stored answer with that id, removed; 0 when there is none.
    uint32_t PopResult(uint32_t id);

    // Advances the first message's clocks; true in the call in which it finishes opening.
    bool Update(float dt);
    void Draw(Image* target, uint8_t alpha, int32_t dx, int32_t dy);
    // The first message when the point lies in its box, edges included; null otherwise.
    PopupMessage* HitTest(const Point& point) const;
    // True when the tap was taken.
    bool OnClick(const Point& point);
    // A key for the first message, also while it opens. True when a message was shown: it takes
    // every key, understood or not, so that nothing behind it sees the key.
    bool OnKey(PopupKey key);

    void Layout(PopupMessage* message, int32_t areaWidth, int32_t areaHeight);
    void DrawMessage(Image* target, PopupMessage* message, uint8_t alpha, int32_t dx, int32_t dy);

    Array<PopupResult> results;     // answers not yet collected, oldest first
    Array<PopupMessage*> messages;  // the first one is shown
    BitmapFont* font = nullptr;
    const Image* frameSkin = nullptr;
    const Image* buttonSkin = nullptr;
    const Image* tailUp = nullptr;    // arrow of a box below its point
    const Image* tailDown = nullptr;  // arrow of a box above its point
    const Image* closeImage = nullptr;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t buttonWidth = 0;
    int32_t maxBoxWidth = 0;
    int32_t screenMargin = 0;
    float openDuration = kOpenDuration;
    String yesText;
    String noText;
    String okText;
    TextStyle textStyle;
    int32_t tileWidthOverride = 0;  // 0: a third of the skin picture's size
    int32_t tileHeightOverride = 0;

private:
    void Answer(PopupMessage* message, uint32_t answer);
    // The tap areas of a YES/NO message's two buttons.
    Rect AnswerArea(const PopupMessage& message, bool yes) const;
};

// A nine-part frame from a 3 x 3 skin (tiles of the override size, else a third of the skin),
// with an arrow picture pointing at (pointX, pointY) unless either is -1 or the point lies beside
// the box. Corners and arrows are drawn keyed, middle tiles keyed only with useKey.
void DrawSkinFrame(Image* target, const Image* skin, const Image* tailUp, const Image* tailDown, int32_t left,
                   int32_t top, int32_t right, int32_t bottom, int32_t pointX, int32_t pointY, uint8_t alpha,
                   uint16_t key, uint8_t useKey, int32_t tileWidthOverride, int32_t tileHeightOverride);

// One row of such a frame: corner, repeated middle tiles (leaving room for the arrow at tailX),
// corner.
void DrawSkinRow(const Image* skin, Image* target, int32_t sx, int32_t sy, int32_t left, int32_t y, int32_t cornerWidth,
                 int32_t rowHeight, int32_t tileWidth, int32_t frameWidth, uint8_t alpha, uint16_t key, uint8_t useKey,
                 int32_t tailX, const Image* tail, int32_t tailDy);

// The application's two queues: menus, confirmations and level messages (it takes the taps), and
// the hints of play and the level editor.
extern PopupQueue popups;
extern PopupQueue hintPopups;
