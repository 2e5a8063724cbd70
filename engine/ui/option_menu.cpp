/*
 * Holds a menu as pages of heap-allocated items bound to outside variables, and turns activations
 * into changes of those variables. Activate steps the selected item's variable, renews the value
 * text, then reports through Notify to the callback and after it to the listener. The position
 * (page and selection) is shared by these steps, and ClampPosition pulls it back into range after
 * a move. Pages have to be added before items, since AddItem appends to the last page. Clear is
 * where a rebuild starts, and its generation count lets Notify notice one that happens inside the
 * callback.
 */
#include "engine/ui/option_menu.h"

#include <cstdio>
#include <new>

namespace {

constexpr const char* kDefaultOnText = "ON";
constexpr const char* kDefaultOffText = "OFF";

// Value texts are cut to this many characters.
constexpr int kMaxValueText = 255;

// The pointer belongs to the item's own string, so it must not be kept across a change of that
// text or a Clear.
const char* TextOrNull(const String& text) { return text.IsEmpty() ? nullptr : text.c_str(); }

}  // namespace

OptionMenu::OptionMenu() : onText(kDefaultOnText), offText(kDefaultOffText) {}

// The pages hold plain pointers, so freeing the array alone would leak the items.
OptionMenu::~OptionMenu() { Clear(); }

void OptionMenu::Clear() {
    // Items go first: once the pages are freed, no pointer to them is left. The bound variables
    // belong to the owner and are not touched.
    for (OptionPage& page : pages) {
        for (OptionItem* item : page.items) delete item;
    }
    pages.Free();
    onText = kDefaultOnText;
    offText = kDefaultOffText;
    // Notify compares this count, because a new item could be allocated at a deleted one's address
    // and a pointer comparison would miss the rebuild.
    ++generation_;
}

void OptionMenu::AddPage(const String& name, const String& title) {
    OptionPage page;
    page.name = name;
    page.title = title;
    pages.Add(page);
}

bool OptionMenu::AddItem(const OptionItemDesc& desc) {
    if (pages.IsEmpty()) return false;
    OptionItem* item = new (std::nothrow) OptionItem;
    if (item == nullptr) return false;
    item->label = desc.label;
    item->helpText = desc.helpText;
    item->linkPage = desc.linkPage;
    item->type = desc.type;
    item->value = desc.value;
    item->min = desc.min;
    item->max = desc.max;
    item->step = desc.step;
    item->format = desc.format;
    if (desc.type == OptionItemType::Choice && desc.choices != nullptr) {
        // Both ends count: min 0 and max 3 take 4 texts, and choices[0] belongs to min.
        const int count = static_cast<int>(desc.max - desc.min + 1.0);
        for (int i = 0; i < count; ++i) item->choices.Add(String(desc.choices[i]));
    }
    OptionPage& last = pages[pages.Count() - 1];
    if (!last.items.Add(item)) {
        // The page did not take the pointer, so Clear would never find this item.
        delete item;
        return false;
    }
    // Gives the row its value text at once, without waiting for GoToPage.
    UpdateItemText(pages.Count() - 1, last.items.Count() - 1);
    return true;
}

// Bool items added later get these texts through AddItem. Clear puts the defaults back, so a
// rebuilt menu needs this call again.
void OptionMenu::SetOnOffTexts(const char* on, const char* off) {
    onText = on;
    offText = off;
    for (int page = 0; page < pages.Count(); ++page) {
        for (int item = 0; item < pages[page].items.Count(); ++item) UpdateItemText(page, item);
    }
}

void OptionMenu::SetCallbacks(OptionMenuCallback fn, void* context, OptionMenuListener* newListener) {
    callback = fn;
    callbackContext = context;
    listener = newListener;
}

// A page past the end becomes the last one: 7 of 3 pages gives 2. The texts are made anew because
// the bound variables may have been changed elsewhere since they were last formatted.
void OptionMenu::GoToPage(int page) {
    currentPage = page;
    selection = -1;
    ClampPosition();
    for (int item = 0; item < GetItemCount(currentPage); ++item) UpdateItemText(currentPage, item);
}

void OptionMenu::SetSelection(int item) {
    selection = item;
    ClampPosition();
}

void OptionMenu::SelectNext() {
    const int count = GetItemCount(currentPage);
    // With 4 items, 3 wraps to 0, and no selection starts at 0. On an empty page the 0 is turned
    // back into -1 by the clamp.
    selection = (selection < 0 || selection >= count - 1) ? 0 : selection + 1;
    ClampPosition();
}

void OptionMenu::SelectPrevious() {
    const int count = GetItemCount(currentPage);
    // No selection goes to the last item, as the first item does. An empty page gives 0 - 1, which
    // is already "none".
    selection = selection <= 0 ? count - 1 : selection - 1;
    ClampPosition();
}

uint32_t OptionMenu::Activate(int inputCode, int decreaseCode) {
    // The step comes before the report, so the owner finds the new value in its variable.
    ChangeValue(currentPage, selection, inputCode != decreaseCode);
    // A Link has moved to its page and left no selection by now: nothing to refresh or report.
    UpdateItemText(currentPage, selection);
    // Nothing of the menu is used after the report: the callback may have rebuilt it.
    return Notify(inputCode);
}

bool OptionMenu::IsValueItem(int page, int item) const {
    const OptionItem* entry = GetItem(page, item);
    return entry != nullptr && entry->type != OptionItemType::Label && entry->type != OptionItemType::Link;
}

// The one place where indices are checked: a selection of -1 or a stale position yields null,
// which the callers test for.
OptionItem* OptionMenu::GetItem(int page, int item) const {
    const OptionPage* entry = pages.At(page);
    if (entry == nullptr) return nullptr;
    OptionItem* const* slot = entry->items.At(item);
    return slot != nullptr ? *slot : nullptr;
}

int OptionMenu::GetItemCount(int page) const {
    const OptionPage* entry = pages.At(page);
    return entry != nullptr ? entry->items.Count() : 0;
}

const char* OptionMenu::GetItemLabel(int page, int item) const {
    const OptionItem* entry = GetItem(page, item);
    return entry != nullptr ? TextOrNull(entry->label) : nullptr;
}

const char* OptionMenu::GetItemHelp(int page, int item) const {
    const OptionItem* entry = GetItem(page, item);
    return entry != nullptr ? TextOrNull(entry->helpText) : nullptr;
}

const char* OptionMenu::GetItemValueText(int page, int item) const {
    const OptionItem* entry = GetItem(page, item);
    return entry != nullptr ? TextOrNull(entry->valueText) : nullptr;
}

void OptionMenu::ChangeValue(int page, int item, bool increase) {
    OptionItem* entry = GetItem(page, item);
    if (entry == nullptr) return;
    switch (entry->type) {
        case OptionItemType::Bool: {
            if (entry->value == nullptr) return;
            uint8_t& v = *static_cast<uint8_t*>(entry->value);
            // Any nonzero byte counts as on and becomes 0. Both directions toggle.
            v = v == 0 ? 1 : 0;
            break;
        }
        case OptionItemType::Int:
        case OptionItemType::Choice: {
            if (entry->value == nullptr) return;
            int32_t& v = *static_cast<int32_t*>(entry->value);
            // The truncation turns a step below 1 into 0, which leaves a value within the bounds
            // where it is.
            const int64_t s = static_cast<int32_t>(entry->step);
            const int32_t lo = static_cast<int32_t>(entry->min);
            const int32_t hi = static_cast<int32_t>(entry->max);
            // Stepped in 64 bits, so a value read from outside near the ends of the range cannot
            // overflow; the overshoot is dropped and the value wraps to the other end.
            if (increase) {
                const int64_t next = static_cast<int64_t>(v) + s;
                // With bounds 0 to 10 and step 3, 9 would become 12 and so wraps to 0; going down,
                // 1 would become -2 and wraps to 10.
                v = next > hi ? lo : static_cast<int32_t>(next);
            } else {
                const int64_t next = static_cast<int64_t>(v) - s;
                v = next < lo ? hi : static_cast<int32_t>(next);
            }
            break;
        }
        case OptionItemType::Float: {
            if (entry->value == nullptr) return;
            float& v = *static_cast<float*>(entry->value);
            // Single precision and no rounding to the step: 0.1 stepped up from 1.9 gives 2.0000002,
            // which is past a maximum of 2.0 and wraps.
            if (increase) {
                const float next = v + entry->step;
                // Reaching the maximum exactly is kept: with step 0.5 and maximum 1.0, 0.5 gives
                // 1.0, and the next step wraps to the minimum.
                v = next > entry->max ? entry->min : next;
            } else {
                const float next = v - entry->step;
                v = next < entry->min ? entry->max : next;
            }
            break;
        }
        // Deletes nothing, so entry stays valid, but currentPage and selection are different
        // afterwards.
        case OptionItemType::Link: GoToPage(entry->linkPage); break;
        case OptionItemType::Label: break;
    }
}

void OptionMenu::UpdateItemText(int page, int item) {
    OptionItem* entry = GetItem(page, item);
    if (entry == nullptr) return;
    char buffer[kMaxValueText + 1];
    switch (entry->type) {
        case OptionItemType::Bool:
            if (entry->value == nullptr) return;
            entry->valueText = *static_cast<const uint8_t*>(entry->value) != 0 ? onText : offText;
            break;
        case OptionItemType::Int:
            if (entry->value == nullptr) return;
            // If formatting fails before writing anything, the text comes out empty rather than as
            // uninitialised bytes. The format must take exactly the one int passed here.
            buffer[0] = '\0';
            std::snprintf(buffer, sizeof buffer, entry->format.c_str(), *static_cast<const int32_t*>(entry->value));
            entry->valueText = buffer;
            break;
        case OptionItemType::Float:
            if (entry->value == nullptr) return;
            buffer[0] = '\0';
            std::snprintf(buffer, sizeof buffer, entry->format.c_str(),
                          static_cast<double>(*static_cast<const float*>(entry->value)));
            entry->valueText = buffer;
            break;
        case OptionItemType::Choice: {
            if (entry->value == nullptr) return;
            // Texts are numbered from min: with min 2, a value of 3 shows choices[1]. The 64-bit
            // difference cannot overflow.
            const int64_t index =
                static_cast<int64_t>(*static_cast<const int32_t*>(entry->value)) - static_cast<int32_t>(entry->min);
            // A value outside the texts keeps the old text.
            if (index >= 0 && index < entry->choices.Count())
                entry->valueText = entry->choices[static_cast<int>(index)];
            break;
        }
        case OptionItemType::Label:
        case OptionItemType::Link: break;
    }
}

void OptionMenu::ClampPosition() {
    // Without pages the position rests on page 0, where the first page will appear.
    if (currentPage < 0 || pages.IsEmpty()) {
        currentPage = 0;
    } else if (currentPage > pages.Count() - 1) {
        currentPage = pages.Count() - 1;
    }
    // Checked after the page is settled, because the item count is that of the corrected page.
    if (selection < 0 || selection >= GetItemCount(currentPage)) selection = -1;
}

uint32_t OptionMenu::Notify(int inputCode) {
    OptionItem* item = GetItem(currentPage, selection);
    if (item == nullptr) return 0;
    // The callback may rebuild the menu, which frees the page's texts and every item. The report
    // therefore carries copies of the page texts, and nothing the callback may have deleted is
    // touched once it returns.
    const String pageName = pages[currentPage].name;
    const String pageTitle = pages[currentPage].title;
    const uint32_t generationBefore = generation_;
    // The callback runs first and its result is dropped; the listener is read only afterwards, so
    // one set by the callback is the one called.
    if (callback != nullptr) callback(this, callbackContext, inputCode, &pageName, &pageTitle, item);
    if (listener == nullptr) return 0;
    if (generation_ != generationBefore) {
        // Rebuilt: the listener hears of the item now at the position, if there still is one.
        item = GetItem(currentPage, selection);
        if (item == nullptr) return 0;
    }
    // Without a rebuild this is still the activated item, even if the callback moved to another
    // page.
    return listener->OnOptionActivated(this, callbackContext, inputCode, &pageName, &pageTitle, item);
}
