#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/string.h"

enum class OptionItemType : int32_t {
    Label = 0,   // a command: reported to the owner, changes nothing
    Bool = 1,    // a byte, 0 or 1
    Int = 2,     // a signed 32-bit integer
    Float = 3,   // a 32-bit float
    Choice = 4,  // a signed 32-bit integer naming one of the item's texts
    Link = 5,    // opens another page
};

// One row of a page; owned by the menu.
struct OptionItem {
    String label;           // the owner also recognises commands by it
    String helpText;        // shown while the item is selected
    String valueText;       // the value as text, kept by the menu; empty for Label and Link
    String format;          // printf format of Int and Float values
    Array<String> choices;  // Choice: one text per value from min to max
    uint8_t linkPage = 0;
    void* value = nullptr;  // the bound variable; not owned
    float min = 0.0f;       // Int and Choice use the bounds and the step truncated to integers
    float max = 0.0f;
    float step = 0.0f;
    OptionItemType type = OptionItemType::Label;
};

struct OptionPage {
    String name;  // name and title are only passed to the callbacks
    String title;
    Array<OptionItem*> items;  // not owned by the page: the menu deletes them
};

// What AddItem copies into a new item.
struct OptionItemDesc {
    String label;
    String helpText;
    uint8_t linkPage = 0;
    OptionItemType type = OptionItemType::Label;
    void* value = nullptr;
    float min = 0.0f;
    float max = 0.0f;
    float step = 0.0f;
    String format;
    // Choice only: (int)(max - min + 1) texts.
    const char* const* choices = nullptr;
};

class OptionMenu;

// The owner's report of an activation; the result is ignored. The callback may rebuild the menu
// (Clear and refill it): pageName and pageTitle stay valid for the whole call, the item does not
// outlive a rebuild.
using OptionMenuCallback = uint32_t (*)(OptionMenu* menu, void* context, int inputCode, const String* pageName,
                                        const String* pageTitle, OptionItem* item);

class OptionMenuListener {
public:
    virtual ~OptionMenuListener() = default;
    virtual uint32_t OnOptionActivated(OptionMenu* menu, void* context, int inputCode, const String* pageName,
                                       const String* pageTitle, OptionItem* item) = 0;
};

// The paged menu widget. It holds pages of items, the current page and the selected item, steps
// bound variables in place with wrap-around, keeps every item's value text, and reports
// activations to its owner. It draws nothing and reads no input: the owner draws the rows through
// the accessors and passes activations in.
//
// After every page or selection operation the current page is a valid page (0 when there are no
// pages) and the selection is -1 or an item of the current page. Bound variables may hold values
// outside their range (read from a settings file, say); stepping copes.
class OptionMenu {
public:
    OptionMenu();
    ~OptionMenu();
    OptionMenu(const OptionMenu&) = delete;
    OptionMenu& operator=(const OptionMenu&) = delete;

    // Deletes every item and page and restores the on/off texts. The position is kept, so a
    // rebuild with the same pages stays where it was.
    void Clear();
    void AddPage(const String& name, const String& title);
    // Appends an item to the page added last; false when there is no page or no memory.
    bool AddItem(const OptionItemDesc& desc);
    // The value texts of Bool items; every item of every page is refreshed.
    void SetOnOffTexts(const char* on, const char* off);
    void SetCallbacks(OptionMenuCallback fn, void* context, OptionMenuListener* newListener);

    // Enters a page with nothing selected, refreshing the value texts of its items.
    void GoToPage(int page);
    // An index outside the page gives no selection.
    void SetSelection(int item);
    void SelectNext();
    void SelectPrevious();
    // Steps the selected item (down for decreaseCode, up for any other input), refreshes its text
    // and reports it. Returns the listener's answer, 0 without one.
    uint32_t Activate(int inputCode, int decreaseCode);
    bool IsValueItem(int page, int item) const;

    // Null for a bad index and for an empty text.
    const char* GetItemLabel(int page, int item) const;
    const char* GetItemHelp(int page, int item) const;
    const char* GetItemValueText(int page, int item) const;

    OptionItem* GetItem(int page, int item) const;
    int GetPageCount() const { return pages.Count(); }
    // 0 for a bad page.
    int GetItemCount(int page) const;

    void ChangeValue(int page, int item, bool increase);
    void UpdateItemText(int page, int item);
    void ClampPosition();
    uint32_t Notify(int inputCode);

    Array<OptionPage> pages;
    int currentPage = 0;
    int selection = -1;
    OptionMenuCallback callback = nullptr;
    void* callbackContext = nullptr;
    String onText;
    String offText;
    OptionMenuListener* listener = nullptr;

private:
    // Counts rebuilds, so that Notify can tell whether the callback deleted the reported item.
    uint32_t generation_ = 0;
};
