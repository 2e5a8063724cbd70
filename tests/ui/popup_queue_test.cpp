// The popup queue on skins and a font drawn here: layout of boxes and balloons, the opening zoom
// under an injected clock, taps on OK, YES and NO, answers by id, and the refusal of unusable
// skins.
#include "engine/ui/popup_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/timer.h"
#include "engine/graphics/blend565.h"
#include "engine/system/fake/fake_clock.h"
#include "tests/support/block_font.h"

namespace {

constexpr uint16_t kPopupBackground = 0x0000;
constexpr uint16_t kFrameColour = 0x8410;
constexpr uint16_t kButtonColour = 0x4208;
constexpr uint16_t kUpColour = 0x001F;
constexpr uint16_t kDownColour = 0xF800;

using test_font::GlyphColour;

Image SolidImage(int w, int h, uint16_t colour) {
    Image image;
    image.Create(w, h);
    image.Fill(colour);
    return image;
}

struct Box {
    int left, top, right, bottom;
    bool operator==(const Box& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << "," << b.top << " - " << b.right << "," << b.bottom << ")";
}

// The bounding box of everything drawn; all zero when nothing was.
Box InkBox(const Image& image) {
    Box box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (image.pixels[y * image.width + x] == kPopupBackground) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box.right == 0 ? Box{0, 0, 0, 0} : box;
}

Box BoxOf(const PopupMessage& m) { return Box{m.left, m.top, m.right, m.bottom}; }

uint16_t Pixel(const Image& image, int x, int y) { return image.pixels[y * image.width + x]; }

// A 200 x 150 screen; the frame skin has 10-pixel tiles and corners, the button skin 5-pixel ones;
// buttons 40 wide, boxes at most 150 wide, 4 pixels from the edges.
class PopupQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_font::PaintBlockFont(font);
        ASSERT_TRUE(queue.SetSkin(&font, &frame, &button, &up, &down, 40, 150, 4, nullptr));
    }

    // Lets the first message finish opening.
    void Open() { queue.Update(PopupQueue::kOpenDuration); }

    BitmapFont font;
    Image frame = SolidImage(30, 30, kFrameColour);
    Image button = SolidImage(15, 15, kButtonColour);
    Image up = SolidImage(10, 10, kUpColour);
    Image down = SolidImage(10, 10, kDownColour);
    Image screen = SolidImage(200, 150, kPopupBackground);
    PopupQueue queue;
};

TEST_F(PopupQueueTest, LaysOutCentredBoxesWithAndWithoutButtons) {
    // "hi" is 8 wide and one row of 4: the box adds a tile on every side.
    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, 0, 0, -1, -1));
    EXPECT_EQ(BoxOf(*queue.GetMessage(0)), (Box{86, 63, 114, 87}));
    EXPECT_EQ(queue.GetMessage(0)->width, 28);
    EXPECT_EQ(queue.GetMessage(0)->height, 24);

    // Buttons add a row of text height and two tiles, and widen the box to hold two buttons.
    for (uint32_t flags : {kPopupOkButton, kPopupYesNoButtons}) {
        SCOPED_TRACE(flags);
        queue.Clear();
        ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, flags, 0, -1, -1));
        EXPECT_EQ(BoxOf(*queue.GetMessage(0)), (Box{45, 51, 155, 99}));
    }

    // Over a given area instead of the whole target.
    queue.Clear();
    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, 0, 0, 100, 50));
    EXPECT_EQ(BoxOf(*queue.GetMessage(0)), (Box{36, 13, 64, 37}));
}

TEST_F(PopupQueueTest, LongTextsWrapInsideTheWidestBox) {
    // Limit 150 - 2 x (4 + 10) = 122: ten words "ab" (10 x 12 - 4 = 116) fit on a row, eleven do
    // not; 25 words make three rows.
    std::string text;
    for (int i = 0; i < 25; ++i) text += i == 0 ? "ab" : " ab";
    ASSERT_TRUE(queue.Add(&screen, text.c_str(), -1, -1, 0, 0, -1, -1));
    EXPECT_EQ(queue.GetMessage(0)->width, 116 + 20);
    EXPECT_EQ(queue.GetMessage(0)->height, 3 * 4 + 20);
}

TEST_F(PopupQueueTest, AWidestBoxBeyondTheTargetIsLoweredForGood) {
    ASSERT_TRUE(queue.SetSkin(&font, &frame, &button, &up, &down, 40, 1000, 4, nullptr));
    Image wide = SolidImage(300, 100, kPopupBackground);
    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, 0, 0, -1, -1));
    EXPECT_EQ(queue.maxBoxWidth, 200);
    ASSERT_TRUE(queue.Add(&wide, "hi", -1, -1, 0, 0, -1, -1));
    EXPECT_EQ(queue.maxBoxWidth, 200);
}

TEST_F(PopupQueueTest, BalloonsKeepClearOfTheEdgesAndPointWithTheRightArrow) {
    struct Case {
        const char* name;
        const char* text;
        int x, y;
        Box box;
        uint16_t arrow;  // 0: no arrow
        int arrowX, arrowY;
    };
    // A box 28 x 24 for "hi", 64 x 24 for "hello there". The arrow stands on the top row (raised by
    // a tile) of a box below its point and on the bottom row of a box above it, at the point but
    // kept a corner's width inside the box.
    const Case cases[] = {
        {"above the point", "hi", 100, 100, {90, 66, 118, 90}, kDownColour, 98, 80},
        {"near the top: below the point", "hi", 100, 5, {90, 15, 118, 39}, kUpColour, 98, 5},
        {"near the bottom", "hi", 100, 140, {90, 106, 118, 130}, kDownColour, 98, 120},
        {"near the left edge", "hello there", 2, 100, {4, 66, 68, 90}, kDownColour, 14, 80},
        {"near the right edge", "hello there", 198, 100, {132, 66, 196, 90}, kDownColour, 176, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue.Clear();
        screen.Fill(kPopupBackground);
        ASSERT_TRUE(queue.Add(&screen, c.text, c.x, c.y, 0, 0, -1, -1));
        EXPECT_EQ(BoxOf(*queue.GetMessage(0)), c.box);
        Open();
        queue.Draw(&screen, 255, 0, 0);
        EXPECT_EQ(Pixel(screen, c.arrowX, c.arrowY), c.arrow);
        EXPECT_NE(Pixel(screen, c.arrowX - 1, c.arrowY), c.arrow) << "the arrow's left edge";
        int arrowPixels = 0;
        for (int i = 0; i < 200 * 150; ++i)
            arrowPixels += screen.pixels[i] == kUpColour || screen.pixels[i] == kDownColour;
        EXPECT_EQ(arrowPixels, 100) << "exactly one arrow";
    }

    // A centred box has no arrow, however the picture is shifted.
    queue.Clear();
    screen.Fill(kPopupBackground);
    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, 0, 0, -1, -1));
    Open();
    queue.Draw(&screen, 255, 3, 5);  // the point (-1, -1) would land above the box
    for (int i = 0; i < 200 * 150; ++i) ASSERT_NE(screen.pixels[i], kUpColour);
}

TEST_F(PopupQueueTest, TheBoxZoomsOpenFromItsCentre) {
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> useClock{clock};
    Timer frameTimer;
    auto nextFrame = [&](uint32_t ms) {
        clock.Advance(ms);
        const float dt = frameTimer.GetSeconds();
        frameTimer.Reset();
        return queue.Update(dt);
    };

    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, 0, 0, -1, -1));
    const Box full{86, 63, 114, 87};

    // 0 s: scale 0, nothing to see.
    queue.Draw(&screen, 255, 0, 0);
    EXPECT_EQ(InkBox(screen), (Box{0, 0, 0, 0}));

    // 0.15 s: half the size about the centre (100, 75), half faded, the frame only.
    EXPECT_FALSE(nextFrame(150));
    screen.Fill(kPopupBackground);
    queue.Draw(&screen, 255, 0, 0);
    EXPECT_EQ(InkBox(screen), (Box{93, 69, 107, 81}));
    EXPECT_EQ(Pixel(screen, 93, 69), Blend565(kPopupBackground, kFrameColour, AlphaWeight(127)));
    // Where the corners of the small frame overlap they blend twice; nothing is drawn at full
    // strength and no text is drawn.
    for (int i = 0; i < 200 * 150; ++i) {
        ASSERT_NE(screen.pixels[i], kFrameColour);
        ASSERT_FALSE(screen.pixels[i] >= GlyphColour(33) && screen.pixels[i] <= GlyphColour(127));
    }

    // 0.3 s: open, reported once; full size, full strength, with its text.
    EXPECT_TRUE(nextFrame(150));
    screen.Fill(kPopupBackground);
    queue.Draw(&screen, 255, 0, 0);
    EXPECT_EQ(InkBox(screen), full);
    EXPECT_EQ(Pixel(screen, 86, 63), kFrameColour);
    EXPECT_EQ(Pixel(screen, 96, 73), GlyphColour('h'));
    EXPECT_FLOAT_EQ(queue.GetMessage(0)->aliveTime, 0.15f) << "the opening call counts no life";

    EXPECT_FALSE(nextFrame(20));
    EXPECT_FLOAT_EQ(queue.GetMessage(0)->aliveTime, 0.17f);

    // Drawn shifted, with a given alpha.
    screen.Fill(kPopupBackground);
    queue.Draw(&screen, 128, -10, 5);
    EXPECT_EQ(InkBox(screen), (Box{76, 68, 104, 92}));
    EXPECT_EQ(Pixel(screen, 76, 68), Blend565(kPopupBackground, kFrameColour, AlphaWeight(128)));
}

TEST_F(PopupQueueTest, MessagesDrawInTheQueueStyleAndLeaveTheFontAsItWas) {
    font.style.mode = GlyphMode::Solid;
    font.style.colour = 0x1111;
    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, 0, 0, -1, -1));
    Open();
    queue.Draw(&screen, 255, 0, 0);
    EXPECT_EQ(Pixel(screen, 96, 73), GlyphColour('h')) << "the queue's colour-keyed style";
    EXPECT_EQ(font.style.mode, GlyphMode::Solid);
    EXPECT_EQ(font.style.colour, 0x1111);
}

TEST_F(PopupQueueTest, OnlyTheFirstMessageIsShownAndTakesTaps) {
    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, 0, 1, -1, -1));    // [86, 63) - (114, 87)
    ASSERT_TRUE(queue.Add(&screen, "hi", 100, 140, 0, 2, -1, -1));  // [90, 106) - (118, 130)
    EXPECT_EQ(queue.GetCount(), 2);
    Open();
    queue.Draw(&screen, 255, 0, 0);
    EXPECT_EQ(InkBox(screen), (Box{86, 63, 114, 87}));

    EXPECT_EQ(queue.HitTest(Point{100, 110}), nullptr);
    EXPECT_FALSE(queue.OnClick(Point{100, 110})) << "inside the second box only";
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.HitTest(Point{114, 87}), queue.GetMessage(0)) << "edges belong to the box";

    EXPECT_TRUE(queue.OnClick(Point{90, 70}));
    ASSERT_EQ(queue.GetCount(), 1);
    EXPECT_EQ(queue.GetMessage(0)->id, 2u);
    // The next message opens in its turn, reported once.
    EXPECT_FALSE(queue.Update(0.1f));
    EXPECT_TRUE(queue.Update(0.2f));
    EXPECT_FALSE(queue.Update(0.2f));

    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_FALSE(queue.Update(0.5f));
    EXPECT_FALSE(queue.OnClick(Point{100, 110}));
}

TEST_F(PopupQueueTest, YesAndNoAnswerByIdFromTheirTapAreas) {
    // Box [45, 51) - (155, 99), gap 10: YES taps [55, 95) x [65, 89), NO taps [105, 145) x [65, 89).
    struct Case {
        int x, y;
        bool taken;
        uint32_t answer;  // 0: none, the question stays
    };
    const Case cases[] = {
        {55, 65, true, kPopupAnswerYes},
        {94, 88, true, kPopupAnswerYes},
        {105, 65, true, kPopupAnswerNo},
        {144, 88, true, kPopupAnswerNo},
        {95, 70, false, 0},  // between the buttons
        {54, 70, false, 0},
        {145, 70, false, 0},  // beside them
        {60, 64, false, 0},
        {60, 89, false, 0},  // above and below
        {30, 70, false, 0},  // outside the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        queue.Clear();
        ASSERT_TRUE(queue.AddYesNo(&screen, "hi", 9, -1, -1));
        EXPECT_EQ(queue.OnClick(Point{c.x, c.y}), c.taken);
        EXPECT_EQ(queue.GetCount(), c.answer != 0 ? 0 : 1);
        EXPECT_EQ(queue.PopResult(9), c.answer);
        EXPECT_EQ(queue.PopResult(9), 0u) << "an answer is given once";
    }
}

// The keys of a desktop player: a question starts on YES, Left and Right choose, Press presses the
// chosen button and Escape answers NO; a box without a question closes on Press and Escape. Only the
// first message hears a key, and while one is queued every key is taken.
TEST_F(PopupQueueTest, KeysAnswerOrCloseTheShownMessage) {
    EXPECT_FALSE(queue.OnKey(PopupKey::Press)) << "no message, no key taken";
    struct Case {
        const char* name;
        uint32_t flags;
        std::vector<PopupKey> keys;
        bool closed;
        uint32_t answer;
    };
    using K = PopupKey;
    const Case cases[] = {
        {"YES is chosen first", kPopupYesNoButtons, {K::Press}, true, kPopupAnswerYes},
        {"Right chooses NO", kPopupYesNoButtons, {K::Right, K::Press}, true, kPopupAnswerNo},
        {"and Left YES again", kPopupYesNoButtons, {K::Right, K::Left, K::Left, K::Press}, true, kPopupAnswerYes},
        {"Escape says NO", kPopupYesNoButtons, {K::Escape}, true, kPopupAnswerNo},
        {"other keys wait", kPopupYesNoButtons, {K::Other, K::Right, K::Other}, false, 0},
        {"a balloon closes on Press", 1, {K::Left, K::Other, K::Press}, true, 0},
        {"and on Escape", 1, {K::Escape}, true, 0},
        {"an OK box on Press", kPopupOkButton, {K::Right, K::Press}, true, 0},
        {"a box with a close picture too", kPopupCloseImage, {K::Press}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue.Clear();
        ASSERT_TRUE(queue.Add(&screen, "first", -1, -1, c.flags, 4, -1, -1));
        ASSERT_TRUE(queue.AddYesNo(&screen, "second", 5, -1, -1));
        for (PopupKey key : c.keys) EXPECT_TRUE(queue.OnKey(key));
        EXPECT_EQ(queue.GetCount(), c.closed ? 1 : 2);
        EXPECT_EQ(queue.PopResult(4), c.answer);
        EXPECT_EQ(queue.PopResult(5), 0u) << "the second message heard nothing";
    }
}

TEST_F(PopupQueueTest, TheChosenButtonIsRinged) {
    ASSERT_TRUE(queue.AddYesNo(&screen, "hi", 1, -1, -1));
    Open();
    // Buttons 40 x 14 at (55, 75) and (105, 75): the ring lies two and three pixels outside.
    auto ringed = [&](int buttonLeft) {
        screen.Fill(kPopupBackground);
        queue.Draw(&screen, 255, 0, 0);
        const uint16_t ring = Pixel(screen, buttonLeft - 2, 80);
        return ring != kFrameColour && ring == Pixel(screen, buttonLeft - 3, 80) &&
               ring == Pixel(screen, buttonLeft + 41, 80) && ring == Pixel(screen, buttonLeft + 10, 72);
    };
    EXPECT_TRUE(ringed(55));
    EXPECT_FALSE(ringed(105));
    queue.OnKey(PopupKey::Right);
    EXPECT_FALSE(ringed(55));
    EXPECT_TRUE(ringed(105));
}

TEST_F(PopupQueueTest, AnswersWaitForTheirAskersOldestFirst) {
    ASSERT_TRUE(queue.AddYesNo(&screen, "one", 5, -1, -1));
    ASSERT_TRUE(queue.AddYesNo(&screen, "two", 6, -1, -1));
    ASSERT_TRUE(queue.AddYesNo(&screen, "three", 5, -1, -1));
    EXPECT_TRUE(queue.OnClick(Point{60, 70}));   // YES to 5
    EXPECT_TRUE(queue.OnClick(Point{110, 70}));  // NO to 6
    ASSERT_EQ(queue.GetCount(), 1);
    queue.Clear();  // answers outlive the messages
    EXPECT_EQ(queue.PopResult(7), 0u);
    EXPECT_EQ(queue.PopResult(6), kPopupAnswerNo);
    EXPECT_EQ(queue.PopResult(5), kPopupAnswerYes);
    EXPECT_EQ(queue.PopResult(5), 0u);
}

TEST_F(PopupQueueTest, OkAndPlainMessagesCloseOnAnyTapInTheirBox) {
    // On the button or not, edges included. Without a close picture flag 8 closes the same way, and
    // bits the queue does not know change nothing.
    const Point inside[] = {{45, 51}, {155, 99}, {100, 60}, {100, 80}};
    for (uint32_t flags : {kPopupOkButton, kPopupOkButton | kPopupCloseImage, kPopupOkButton | 1u}) {
        for (const Point& p : inside) {
            SCOPED_TRACE(testing::Message() << flags << ": " << p.x << "," << p.y);
            queue.Clear();
            ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, flags, 0, -1, -1));
            EXPECT_TRUE(queue.OnClick(p));
            EXPECT_EQ(queue.GetCount(), 0);
        }
    }
    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, kPopupOkButton, 0, -1, -1));
    EXPECT_FALSE(queue.OnClick(Point{156, 99}));
    EXPECT_FALSE(queue.OnClick(Point{44, 60}));
    EXPECT_EQ(queue.GetCount(), 1);
}

TEST_F(PopupQueueTest, ACloseImageIsTheOnlyClosingArea) {
    Image close = SolidImage(6, 6, 0x7777);
    ASSERT_TRUE(queue.SetSkin(&font, &frame, &button, &up, &down, 40, 150, 4, &close));
    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, kPopupCloseImage, 0, -1, -1));  // [86, 63) - (114, 87)
    // The picture's rectangle: from (114 - 3 - 5, 63 + 5), 6 x 6.
    Open();
    queue.Draw(&screen, 255, 0, 0);
    EXPECT_EQ(Pixel(screen, 106, 68), 0x7777);
    EXPECT_TRUE(queue.OnClick(Point{100, 80})) << "taken, but the box stays";
    EXPECT_EQ(queue.GetCount(), 1);
    EXPECT_TRUE(queue.OnClick(Point{106, 68}));
    EXPECT_EQ(queue.GetCount(), 0);
}

TEST_F(PopupQueueTest, ButtonsAreDrawnFromTheButtonSkinWithTheirLabels) {
    queue.SetButtonTexts("JA", "NEE", "GOED");
    ASSERT_TRUE(queue.AddYesNo(&screen, "hi", 1, -1, -1));
    Open();
    queue.Draw(&screen, 255, 0, 0);
    // Buttons 40 x 14 at (55, 75) and (105, 75); labels centred on them, 5 pixels down.
    EXPECT_EQ(Pixel(screen, 55, 75), kButtonColour);
    EXPECT_EQ(Pixel(screen, 94, 88), kButtonColour);
    EXPECT_EQ(Pixel(screen, 55, 74), kFrameColour);
    EXPECT_EQ(Pixel(screen, 71, 80), GlyphColour('J'));
    EXPECT_EQ(Pixel(screen, 119, 80), GlyphColour('N'));

    queue.Clear();
    screen.Fill(kPopupBackground);
    ASSERT_TRUE(queue.Add(&screen, "hi", -1, -1, kPopupOkButton, 0, -1, -1));
    Open();
    queue.Draw(&screen, 255, 0, 0);
    EXPECT_EQ(Pixel(screen, 80, 75), kButtonColour);
    EXPECT_EQ(Pixel(screen, 79, 75), kFrameColour);
    EXPECT_EQ(Pixel(screen, 92, 80), GlyphColour('G'));
}

TEST(PopupQueueSkin, UnusableSkinsAndFontsAreRefused) {
    BitmapFont font;
    test_font::PaintBlockFont(font);
    Image good = SolidImage(30, 30, kFrameColour);
    Image tiny = SolidImage(3, 3, kFrameColour);
    Image narrow = SolidImage(2, 30, kFrameColour);
    Image flat = SolidImage(30, 2, kFrameColour);
    Image empty;
    struct Case {
        const char* name;
        BitmapFont* font;
        const Image* frame;
        const Image* button;
        bool accepted;
    };
    const Case cases[] = {
        {"no font", nullptr, &good, &good, false},
        {"no frame skin", &font, nullptr, &good, false},
        {"empty frame skin", &font, &empty, &good, false},
        {"frame skin 2 wide", &font, &narrow, &good, false},
        {"frame skin 2 high", &font, &flat, &good, false},
        {"no button skin", &font, &good, nullptr, false},
        {"button skin 2 wide", &font, &good, &narrow, false},
        {"the smallest skins", &font, &tiny, &tiny, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupQueue queue;
        Image screen = SolidImage(100, 100, kPopupBackground);
        EXPECT_EQ(queue.SetSkin(c.font, c.frame, c.button, nullptr, nullptr, 20, 80, 2, nullptr), c.accepted);
        EXPECT_EQ(queue.font, c.accepted ? &font : nullptr) << "nothing stored when refused";
        EXPECT_EQ(queue.Add(&screen, "hi", 50, 50, kPopupYesNoButtons, 0, -1, -1), c.accepted)
            << "no message without a font";
        EXPECT_EQ(queue.GetCount(), c.accepted ? 1 : 0);
        queue.Update(1.0f);
        queue.Draw(&screen, 255, 0, 0);  // must end, with tiles of a pixel
    }

    // A refused skin leaves the one set before.
    PopupQueue queue;
    ASSERT_TRUE(queue.SetSkin(&font, &good, &good, nullptr, nullptr, 20, 80, 2, nullptr));
    EXPECT_FALSE(queue.SetSkin(&font, &narrow, &good, nullptr, nullptr, 20, 80, 2, nullptr));
    EXPECT_EQ(queue.frameSkin, &good);
    EXPECT_EQ(queue.tileWidth, 10);
}

TEST(PopupQueueSkin, FramesWithoutTilesDrawNothingAndEnd) {
    Image screen = SolidImage(40, 40, kPopupBackground);
    Image skin = SolidImage(2, 2, kFrameColour);
    DrawSkinFrame(&screen, &skin, nullptr, nullptr, 5, 5, 30, 30, -1, -1, 255, 0, 1, 0, 0);
    Image good = SolidImage(9, 9, kFrameColour);
    DrawSkinFrame(&screen, &good, nullptr, nullptr, 5, 5, 30, 30, -1, -1, 255, 0, 1, -3, 0);
    DrawSkinFrame(&screen, &good, nullptr, nullptr, 5, 5, 30, 30, -1, -1, 255, 0, 1, 10, 0);
    EXPECT_EQ(InkBox(screen), (Box{0, 0, 0, 0}));
    DrawSkinFrame(&screen, &good, nullptr, nullptr, 5, 5, 30, 30, -1, -1, 255, 0, 1, 0, 0);
    EXPECT_EQ(InkBox(screen), (Box{5, 5, 30, 30}));
}

TEST(PopupQueueAdd, MessagesThatCouldNeverShowAreRefused) {
    BitmapFont font;
    test_font::PaintBlockFont(font);
    Image skin = SolidImage(30, 30, kFrameColour);
    Image screen = SolidImage(100, 100, kPopupBackground);
    PopupQueue queue;
    EXPECT_FALSE(queue.Add(&screen, "hi", -1, -1, 0, 0, -1, -1)) << "before the skin and font";
    ASSERT_TRUE(queue.SetSkin(&font, &skin, &skin, nullptr, nullptr, 20, 80, 2, nullptr));
    EXPECT_FALSE(queue.Add(nullptr, "hi", -1, -1, 0, 0, -1, -1));
    EXPECT_FALSE(queue.Add(&screen, "", -1, -1, 0, 0, -1, -1));
    EXPECT_FALSE(queue.AddYesNo(&screen, nullptr, 1, -1, -1));
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_TRUE(queue.Add(&screen, "hi", -1, -1, 0, 0, -1, -1));

    queue.Reset();
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(queue.font, nullptr);
    EXPECT_STREQ(queue.yesText.c_str(), "YES");
    EXPECT_EQ(queue.textStyle.shadowColour, 0x66BF);
}

}  // namespace
