/*
 * Holds the menu's item list, the modal popup sequence and the process-wide text translator.
 * Inserting an item sets its back pointer FMenu, and each path that removes one clears it, so
 * Menu() tells whether an item still belongs here. Popup relies on that after the host returns,
 * because handlers may have changed the menu meanwhile.
 */
#include "framework/controls/fwMenu.h"

#include "framework/controls/fwForm.h"
#include "framework/core/fwException.h"

#include <algorithm>

namespace fw {

namespace {

std::function<UnicodeString(UnicodeView)>& Translator()
{
    // A function-local static is built on first use, so a translator can be set during static
    // initialisation of other code.
    static std::function<UnicodeString(UnicodeView)> translator;
    return translator;
}

} // namespace

UnicodeString Translate(UnicodeView text)
{
    auto& translator = Translator();
    return translator ? translator(text) : UnicodeString(text);
}

void SetTranslator(std::function<UnicodeString(UnicodeView)> translator)
{
    Translator() = std::move(translator);
}

void TMenuItem::Publish(Properties<TMenuItem>& table)
{
    // These defaults repeat the member initialisers in the class; change both together.
    table.Add("Checked", &TMenuItem::Checked).Default(false);
    table.Add("Enabled", &TMenuItem::Enabled).Default(true);
    table.Add("ImageIndex", &TMenuItem::ImageIndex).Default(-1);
    table.Add("StyleName", &TMenuItem::StyleName);
    table.Add("Text", &TMenuItem::Text);
    table.Add("Visible", &TMenuItem::Visible).Default(true);
}

// Tests neither Enabled nor Visible; Popup does that before calling it.
void TMenuItem::Click()
{
    if (OnClick)
        OnClick(this);
}

TMenuItem* TPopupMenu::Items(int index) const
{
    if (index < 0 || index >= ItemsCount())
        throw EListError("Menu item index out of bounds");
    return FItems[static_cast<std::size_t>(index)].get();
}

int TPopupMenu::IndexOf(const TMenuItem* item) const
{
    auto it = std::ranges::find_if(FItems, [&](const Owned<TMenuItem>& i) { return i.get() == item; });
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TPopupMenu::AddItem(Owned<TMenuItem> item)
{
    return InsertItem(ItemsCount(), std::move(item));
}

TMenuItem* TPopupMenu::InsertItem(int index, Owned<TMenuItem> item)
{
    // An index equal to the count is allowed and appends, which is how AddItem works.
    if (index < 0 || index > ItemsCount())
        throw EListError("Menu item index out of bounds");
    // The raw pointer is taken first because the move below empties the owner.
    TMenuItem* raw = item.get();
    raw->FMenu = this;
    FItems.insert(FItems.begin() + index, std::move(item));
    return raw;
}

Owned<TMenuItem> TPopupMenu::ExtractItem(TMenuItem* item)
{
    auto it = std::ranges::find_if(FItems, [&](const Owned<TMenuItem>& i) { return i.get() == item; });
    if (it == FItems.end())
        return nullptr;
    Owned<TMenuItem> result = std::move(*it);
    // Later items move down by one, so indices held by callers shift.
    FItems.erase(it);
    result->FMenu = nullptr;
    return result;
}

void TPopupMenu::DeleteItem(TMenuItem* item)
{
    if (Owned<TMenuItem> owned = ExtractItem(item))
        DeleteLater(std::move(owned));
}

void TPopupMenu::Clear()
{
    while (!FItems.empty()) {
        // Each item leaves the list before it is handed over, so the list never holds an emptied
        // owner.
        Owned<TMenuItem> item = std::move(FItems.back());
        FItems.pop_back();
        item->FMenu = nullptr;
        DeleteLater(std::move(item));
    }
}

void TPopupMenu::SetPopupComponent(TControl* control)
{
    FPopupComponent = control;
}

void TPopupMenu::Popup(float screenX, float screenY)
{
    Host* host = CurrentHost();
    // A menu that is already showing ignores a second call, as does one without a host.
    if (!host || FPopping)
        return;
    HandlerScope scope;
    Weak<TPopupMenu> self(this);
    // Runs before the menu shows, so the handler can still add, remove or disable items.
    if (OnPopup)
        OnPopup(this);
    if (!self)
        return;
    TControl* component = FPopupComponent.Get();
    TForm* form = component ? component->Form() : nullptr;
    FPopping = true;
    // Blocks until the menu closes. The result is weak because the item may be destroyed in the
    // meantime.
    Weak<TMenuItem> chosen = host->PopupMenu(form, *this, {screenX, screenY});
    if (!self)
        return;
    // Cleared before the click, so that the click's handler can show this menu again.
    FPopping = false;
    if (TMenuItem* item = chosen.Get();
        item && item->Menu() == this && item->Enabled && item->Visible && !item->IsSeparator())
        item->Click();
}

void TPopupMenu::Dispose()
{
    while (!FItems.empty()) {
        Owned<TMenuItem> item = std::move(FItems.back());
        FItems.pop_back();
        // Cleared before the item is destroyed at the end of this pass, so its teardown sees no
        // menu.
        item->FMenu = nullptr;
    }
    Inherited::Dispose();
}

} // namespace fw
