// The option menu: wrap-around stepping of every item kind, paging and selection, value texts,
// and the order of reports, also when the report rebuilds the menu.
#include "engine/ui/option_menu.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// The descriptor keeps the caller's pointer, and steps write through it, so the variable must live
// as long as the menu uses the item. Bounds and step are floats for every kind of item, integers
// included. Choice items still need their choices set by the caller afterwards.
OptionItemDesc Item(OptionItemType type, const char* label, void* value, float min, float max, float step,
                    const char* format = "%d") {
    OptionItemDesc desc;
    desc.label = label;
    desc.type = type;
    desc.value = value;
    desc.min = min;
    desc.max = max;
    desc.step = step;
    desc.format = format;
    return desc;
}

// The page is an index counted from 0 in the order of the AddPage calls. It may name a page that
// does not exist yet: the fixture links to page 1 before adding it.
OptionItemDesc Link(const char* label, uint8_t page) {
    OptionItemDesc desc;
    desc.label = label;
    desc.type = OptionItemType::Link;
    desc.linkPage = page;
    return desc;
}

// Building a std::string from a null pointer is undefined, so null becomes a visible marker. That
// also keeps an item without a text apart from one whose text is empty.
std::string ValueText(const OptionMenu& menu, int page, int item) {
    const char* text = menu.GetItemValueText(page, item);
    return text ? text : "(null)";
}

constexpr int kIncrease = 39;  // any input but the decrease one
constexpr int kDecrease = 37;

// One item alone on one page, selected, so that Activate steps it.
struct SingleItem {
    OptionMenu menu;
    // The page comes first because AddItem fails on a menu without pages. EXPECT is used since
    // ASSERT macros return from the function and do not compile in a constructor.
    explicit SingleItem(const OptionItemDesc& desc) {
        menu.AddPage("page", "");
        EXPECT_TRUE(menu.AddItem(desc));
        menu.SetSelection(0);
    }
    // Activate steps down only when its first argument equals its second: (37, 37) decreases, (39,
    // 37) increases.
    void Step(bool up) { menu.Activate(up ? kIncrease : kDecrease, kDecrease); }
    std::string Text() const { return ValueText(menu, 0, 0); }
};

// Only the bound in the direction of the step is tested, and passing it gives the opposite bound
// itself. So 95 + 10 = 105 exceeds 100 and gives 0, not 5, while 12 - 1 = 11 is not below 0 and
// stays, though it is above 10. Fractions are cut first: 0.9, 3.7 and 1.9 act as 0, 3 and 1, so 3
// + 1 = 4 wraps to 0. INT_MAX + 5 does not fit in 32 bits, yet must still count as past the
// maximum.
TEST(OptionMenuStepping, IntegersWrapToTheOtherEndDroppingTheOvershoot) {
    struct Case {
        const char* name;
        float min, max, step;
        int32_t start;
        bool up;
        int32_t expected;
    };
    const Case cases[] = {
        {"up within the range", 0, 100, 10, 40, true, 50},
        {"up past the maximum", 0, 100, 10, 100, true, 0},
        {"down past the minimum", 0, 100, 10, 0, false, 100},
        {"an overshoot is dropped", 0, 100, 10, 95, true, 0},
        {"outside the range, up", 0, 10, 1, 12, true, 0},
        {"outside the range, down stays outside", 0, 10, 1, 12, false, 11},
        {"below the range, down", 5, 10, 1, 2, false, 10},
        {"bounds and step truncated", 0.9f, 3.7f, 1.9f, 3, true, 0},
        {"no overflow at the top", 0, 10, 5, INT_MAX, true, 0},
        {"no overflow at the bottom", -3, 10, 5, INT_MIN, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Int and Choice share the same stepping rules. The value starts afresh for each type, or
        // the second run would begin from the first one's result.
        for (OptionItemType type : {OptionItemType::Int, OptionItemType::Choice}) {
            int32_t value = c.start;
            SingleItem single(Item(type, "n", &value, c.min, c.max, c.step));
            single.Step(c.up);
            EXPECT_EQ(value, c.expected);
        }
    }
}

TEST(OptionMenuStepping, FloatRampsLandOnSinglePrecisionValues) {
    // 0..0.5 by 0.05 from 0: nine steps show 0.05 .. 0.45; the tenth gives 0.50000006, past the
    // maximum, and wraps to 0.
    float volume = 0.0f;
    SingleItem ramp(Item(OptionItemType::Float, "volume", &volume, 0.0f, 0.5f, 0.05f, "%.2f"));
    EXPECT_EQ(ramp.Text(), "0.00");
    const char* shown[] = {"0.05", "0.10", "0.15", "0.20", "0.25", "0.30", "0.35", "0.40", "0.45"};
    for (const char* text : shown) {
        ramp.Step(true);
        EXPECT_EQ(ramp.Text(), text);
    }
    // The text is rounded to two decimals, so the stored number is checked as well.
    EXPECT_GT(volume, 0.449f);
    ramp.Step(true);
    // Exact comparison works here because a wrap stores the bound itself, not the result of a sum.
    EXPECT_EQ(volume, 0.0f);
    EXPECT_EQ(ramp.Text(), "0.00");

    // 0.1..2.0 by 0.1 from 1.0: 1.1 .. 1.9, then 2.0000002 wraps to 0.1; down from 0.1 gives 0.0,
    // below the minimum, and wraps to 2.0.
    float speed = 1.0f;
    SingleItem scale(Item(OptionItemType::Float, "speed", &speed, 0.1f, 2.0f, 0.1f, "%.1f"));
    for (int i = 1; i <= 9; ++i) {
        scale.Step(true);
        EXPECT_EQ(scale.Text(), "1." + std::to_string(i));
    }
    scale.Step(true);
    EXPECT_EQ(speed, 0.1f);
    scale.Step(false);
    EXPECT_EQ(speed, 2.0f);
    EXPECT_EQ(scale.Text(), "2.0");
    scale.Step(false);
    // This one is a computed difference: 2.0f - 0.1f rounds to the same single-precision number as
    // the literal 1.9f.
    EXPECT_EQ(speed, 1.9f);
}

TEST(OptionMenuStepping, BoolsToggleEitherWay) {
    uint8_t flag = 0;
    // Range and step are all zero: a Bool ignores them and flips its byte. Up takes 1 to 0 and
    // down takes 0 to 1, so the direction does not matter either.
    SingleItem single(Item(OptionItemType::Bool, "music", &flag, 0, 0, 0));
    EXPECT_EQ(single.Text(), "OFF");
    single.Step(true);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(single.Text(), "ON");
    single.Step(true);
    EXPECT_EQ(flag, 0);
    single.Step(false);
    EXPECT_EQ(flag, 1);
    flag = 7;  // any non-zero byte reads as on, and toggles to off
    single.Step(false);
    EXPECT_EQ(flag, 0);
}

TEST(OptionMenuStepping, ChoicesShowTheirTextOnlyInsideTheRange) {
    const char* names[] = {"low", "mid", "high", "max"};
    int32_t quality = 7;
    OptionItemDesc desc = Item(OptionItemType::Choice, "quality", &quality, 0, 3, 1, "");
    // The array carries no length; the menu derives the count from the range, so there must be max
    // - min + 1 entries, here 3 - 0 + 1 = 4. It has to be set before the descriptor is handed to
    // the menu.
    desc.choices = names;
    SingleItem single(desc);
    EXPECT_EQ(single.Text(), "(null)") << "7 has no text; a new item shows none";
    // 7 + 1 = 8 is past the maximum 3, so the step brings the value back into the range at 0,
    // where a text exists.
    single.Step(true);
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(single.Text(), "low");
    quality = -4;
    // Writing the variable directly does not touch the shown text, so the refresh is asked for by
    // hand.
    single.menu.UpdateItemText(0, 0);
    EXPECT_EQ(single.Text(), "low") << "a value outside keeps the old text";
    // -4 - 1 = -5 is below the minimum 0, so the value wraps to 3, the last text.
    single.Step(false);
    EXPECT_EQ(single.Text(), "max");

    // Texts count from the minimum.
    const char* days[] = {"one", "two", "three"};
    int32_t day = 2;
    OptionItemDesc fromOne = Item(OptionItemType::Choice, "day", &day, 1, 3, 1, "");
    fromOne.choices = days;
    SingleItem second(fromOne);
    // The index is the value less the minimum: 2 - 1 = 1, the second entry.
    EXPECT_EQ(second.Text(), "two");
    EXPECT_EQ(second.menu.GetItem(0, 0)->choices.Count(), 3);
}

TEST(OptionMenuStepping, IntegerTextsFollowTheFormat) {
    int32_t percent = 90;
    // The doubled percent sign is printf's way to print one, so 90 shows as 90%.
    SingleItem single(Item(OptionItemType::Int, "speed", &percent, 10, 200, 10, "%d%%"));
    EXPECT_EQ(single.Text(), "90%");
    single.Step(true);
    EXPECT_EQ(single.Text(), "100%");
}

// Two pages: page 0 holds a link to page 1, a command and a switch; page 1 a number and a link back.
struct OptionMenuPages : ::testing::Test {
    // AddItem appends to the page added last, so the order of calls decides where each item lands.
    // A failed ASSERT here makes GoogleTest skip the test body.
    void SetUp() override {
        menu.AddPage("Main", "Welcome");
        ASSERT_TRUE(menu.AddItem(Link("More", 1)));
        ASSERT_TRUE(menu.AddItem(Item(OptionItemType::Label, "Play", nullptr, 0, 0, 0)));
        ASSERT_TRUE(menu.AddItem(Item(OptionItemType::Bool, "Sound", &sound, 0, 0, 0)));
        menu.AddPage("More", "");
        ASSERT_TRUE(menu.AddItem(Item(OptionItemType::Int, "Lives", &lives, 1, 9, 1)));
        ASSERT_TRUE(menu.AddItem(Link("Back", 0)));
    }

    OptionMenu menu;
    uint8_t sound = 1;
    int32_t lives = 3;
};

TEST_F(OptionMenuPages, PagesClampAndLinksOpenTheirPage) {
    EXPECT_EQ(menu.currentPage, 0);
    EXPECT_EQ(menu.selection, -1);
    // Out-of-range pages are clamped to the nearest one: with two pages, 99 becomes index 1 and -3
    // becomes 0.
    menu.GoToPage(99);
    EXPECT_EQ(menu.currentPage, 1);
    menu.GoToPage(-3);
    EXPECT_EQ(menu.currentPage, 0);

    for (int i = 0; i < 9; ++i) menu.AddPage("extra", "");
    menu.GoToPage(99);
    EXPECT_EQ(menu.currentPage, 10) << "11 pages";
    EXPECT_EQ(menu.selection, -1);

    menu.GoToPage(0);
    // The selection is set after the page change, since it is an index into the current page.
    menu.SetSelection(0);
    menu.Activate(kIncrease, kDecrease);
    EXPECT_EQ(menu.currentPage, 1);
    EXPECT_EQ(menu.selection, -1) << "a link leaves no selection";
    menu.SetSelection(1);
    menu.Activate(kDecrease, kDecrease);  // a link opens its page whatever the direction
    EXPECT_EQ(menu.currentPage, 0);
}

TEST_F(OptionMenuPages, SelectionWrapsAroundThePage) {
    menu.SelectNext();
    EXPECT_EQ(menu.selection, 0) << "from none to the first";
    menu.SelectNext();
    menu.SelectNext();
    EXPECT_EQ(menu.selection, 2);
    menu.SelectNext();
    EXPECT_EQ(menu.selection, 0) << "from the last to the first";
    menu.SelectPrevious();
    EXPECT_EQ(menu.selection, 2) << "from the first to the last";
    menu.SetSelection(-1);
    menu.SelectPrevious();
    EXPECT_EQ(menu.selection, 2) << "from none to the last";
    // The page has indices 0 to 2. Unlike a page number, a bad selection is not clamped but
    // becomes none.
    menu.SetSelection(3);
    EXPECT_EQ(menu.selection, -1) << "outside the page";

    menu.AddPage("Empty", "");
    menu.GoToPage(2);
    // With no items there is nothing to wrap to, so both directions must leave -1 rather than
    // produce index 0.
    menu.SelectNext();
    EXPECT_EQ(menu.selection, -1);
    menu.SelectPrevious();
    EXPECT_EQ(menu.selection, -1);
}

TEST_F(OptionMenuPages, ValueTextsAreACacheRefreshedOnEnteringAPage) {
    EXPECT_EQ(ValueText(menu, 1, 0), "3");
    // The change bypasses the menu, so the old text stays until GoToPage refreshes the page.
    lives = 8;
    EXPECT_EQ(ValueText(menu, 1, 0), "3");
    menu.GoToPage(1);
    EXPECT_EQ(ValueText(menu, 1, 0), "8");

    EXPECT_EQ(ValueText(menu, 0, 0), "(null)") << "links show no value";
    EXPECT_EQ(ValueText(menu, 0, 1), "(null)") << "nor do commands";
    EXPECT_STREQ(menu.GetItemLabel(0, 1), "Play");
    EXPECT_EQ(menu.GetItemHelp(0, 1), nullptr);
    // Indices past the end or negative give null, so callers can probe without checking the counts
    // first. Here page 0 has three items and the menu two pages.
    EXPECT_EQ(menu.GetItemLabel(0, 3), nullptr);
    EXPECT_EQ(menu.GetItemLabel(2, 0), nullptr);
    EXPECT_EQ(menu.GetItemLabel(-1, 0), nullptr);

    EXPECT_TRUE(menu.IsValueItem(0, 2));
    EXPECT_TRUE(menu.IsValueItem(1, 0));
    EXPECT_FALSE(menu.IsValueItem(0, 0));
    EXPECT_FALSE(menu.IsValueItem(0, 1));
    EXPECT_FALSE(menu.IsValueItem(0, 9));
}

TEST_F(OptionMenuPages, OnOffTextsChangeEveryBoolOfEveryPage) {
    uint8_t other = 0;
    // This lands on page 1 as item 2, because that page was added last, although page 0 is the
    // current one.
    ASSERT_TRUE(menu.AddItem(Item(OptionItemType::Bool, "Hints", &other, 0, 0, 0)));
    menu.SetOnOffTexts("AN", "AUS");
    EXPECT_EQ(ValueText(menu, 0, 2), "AN");
    EXPECT_EQ(ValueText(menu, 1, 2), "AUS");
    EXPECT_EQ(ValueText(menu, 1, 0), "3") << "other items are refreshed too, unchanged";

    // Clear drops the pages and also the custom on and off texts, so a rebuild in another language
    // has to set them again.
    menu.Clear();
    EXPECT_EQ(menu.GetPageCount(), 0);
    EXPECT_FALSE(menu.AddItem(Item(OptionItemType::Bool, "Hints", &other, 0, 0, 0))) << "no page to add to";
    menu.AddPage("Again", "");
    ASSERT_TRUE(menu.AddItem(Item(OptionItemType::Bool, "Hints", &other, 0, 0, 0)));
    EXPECT_EQ(ValueText(menu, 0, 0), "OFF") << "Clear restores the texts";
}

// Records reports in order, with what the item showed at the time.
std::vector<std::string> reports;
// Everything is copied into a string at once, so the record stays valid whatever later happens to
// the item or the menu.
uint32_t RecordCallback(OptionMenu* menu, void* context, int inputCode, const String* pageName, const String* pageTitle,
                        OptionItem* item) {
    reports.push_back(std::string("callback ") + static_cast<const char*>(context) + " " + std::to_string(inputCode) +
                      " " + pageName->c_str() + "/" + pageTitle->c_str() + " " + item->label.c_str() + "=" +
                      item->valueText.c_str() + " sel " + std::to_string(menu->selection));
    return 0;
}

struct RecordingListener : OptionMenuListener {
    uint32_t OnOptionActivated(OptionMenu*, void* context, int inputCode, const String* pageName, const String*,
                               OptionItem* item) override {
        reports.push_back(std::string("listener ") + static_cast<const char*>(context) + " " +
                          std::to_string(inputCode) + " " + pageName->c_str() + " " + item->label.c_str() + "=" +
                          item->valueText.c_str());
        lastItem = item;
        // A value different from the callback's 0 shows whose result Activate returns when both
        // are set.
        return 77;
    }
    OptionItem* lastItem = nullptr;
};

TEST_F(OptionMenuPages, ReportsComeAfterTheChangeCallbackFirst) {
    // The list is shared by the whole file, so entries from an earlier test must be dropped first.
    reports.clear();
    RecordingListener listener;
    char context[] = "ctx";
    menu.SetCallbacks(RecordCallback, context, &listener);

    menu.SetSelection(2);
    EXPECT_EQ(menu.Activate(kIncrease, kDecrease), 77u);
    EXPECT_EQ(sound, 0);
    menu.SetSelection(1);
    // The input code is passed on unchanged and need not be a direction. A Label has no value, so
    // the report ends with nothing after the equals sign.
    menu.Activate(13, kDecrease);
    menu.SetSelection(0);
    EXPECT_EQ(menu.Activate(kIncrease, kDecrease), 0u) << "links are not reported";
    menu.Activate(kIncrease, kDecrease);  // nothing selected: nothing reported

    const std::vector<std::string> expected = {
        "callback ctx 39 Main/Welcome Sound=OFF sel 2",  // the new value, already shown
        "listener ctx 39 Main Sound=OFF",
        "callback ctx 13 Main/Welcome Play= sel 1",
        "listener ctx 13 Main Play=",
    };
    EXPECT_EQ(reports, expected);

    menu.SetCallbacks(nullptr, nullptr, nullptr);
    menu.GoToPage(1);
    menu.SetSelection(0);
    // With no listener the result is 0, but the step still happens: 3 - 1 = 2.
    EXPECT_EQ(menu.Activate(kDecrease, kDecrease), 0u);
    EXPECT_EQ(lives, 2);
    EXPECT_EQ(reports.size(), 4u);
}

// The game's menu builder: the callback clears the menu and fills it again, as a language change
// does.
struct Rebuild {
    OptionMenu* menu;
    int32_t* lives;
    uint8_t* sound;
    int builds = 0;
    std::string nameSeen;
};

// Clear must come first, or the pages would be added behind the old ones. The Sound switch stays
// item 2 of page 0, which lets the test find it at the same position afterwards.
void Build(Rebuild& r) {
    r.menu->Clear();
    r.menu->AddPage("Main", "Welcome");
    r.menu->AddItem(Link("More", 1));
    r.menu->AddItem(Item(OptionItemType::Label, "Play", nullptr, 0, 0, 0));
    r.menu->AddItem(Item(OptionItemType::Bool, "Sound", r.sound, 0, 0, 0));
    r.menu->AddPage("More", "");
    r.menu->AddItem(Item(OptionItemType::Int, "Lives", r.lives, 1, 9, 1));
    ++r.builds;
}

// The item parameter is left alone, since the rebuild destroys the item it pointed to. The name
// can be read afterwards only because the menu passes a copy that outlives its pages.
uint32_t RebuildingCallback(OptionMenu*, void* context, int, const String* pageName, const String*, OptionItem*) {
    Rebuild& r = *static_cast<Rebuild*>(context);
    Build(r);
    r.nameSeen = pageName->c_str();  // read after the rebuild freed the page's own text
    return 0;
}

TEST_F(OptionMenuPages, ACallbackMayRebuildTheMenu) {
    Rebuild rebuild{&menu, &lives, &sound, 0, {}};
    RecordingListener listener;
    menu.SetCallbacks(RebuildingCallback, &rebuild, &listener);
    menu.SetSelection(2);
    reports.clear();
    // The switch goes from 1 to 0 before the callback runs, so the rebuilt item reads 0 and shows
    // OFF. The item is then looked up again by page and index for the listener.
    menu.Activate(kIncrease, kDecrease);

    EXPECT_EQ(rebuild.builds, 1);
    EXPECT_EQ(rebuild.nameSeen, "Main");
    EXPECT_EQ(sound, 0);
    EXPECT_EQ(menu.currentPage, 0);
    EXPECT_EQ(menu.selection, 2) << "the position survives the rebuild";
    EXPECT_EQ(listener.lastItem, menu.GetItem(0, 2)) << "the listener hears of the rebuilt item";
    EXPECT_EQ(ValueText(menu, 0, 2), "OFF");

    // A rebuild that leaves nothing at the position reports nothing more.
    menu.GoToPage(1);
    menu.SetSelection(0);
    listener.lastItem = nullptr;
    // A lambda without captures converts to the plain function pointer that SetCallbacks takes. It
    // empties the menu, so the lookup after the callback finds no item and the listener is
    // skipped.
    menu.SetCallbacks(
        [](OptionMenu* m, void*, int, const String*, const String*, OptionItem*) -> uint32_t {
            m->Clear();
            return 0;
        },
        nullptr, &listener);
    EXPECT_EQ(menu.Activate(kIncrease, kDecrease), 0u);
    EXPECT_EQ(listener.lastItem, nullptr);
    // The step from 3 to 4 was stored before the callback, so clearing the menu does not undo it.
    EXPECT_EQ(lives, 4);
}

}  // namespace
