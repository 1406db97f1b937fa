/*
 * Keeps the spelling entries of a popup menu as weak references beside the text service, and
 * forwards editor events to optional handler lists. Entries are added one by one, then either
 * forgotten singly or deleted together through their menus. Clearing raises a flag that turns
 * single removal into a no-op until it ends.
 */
#include "editor/fmxQXEditRootProps.h"

#include "framework/controls/fwControl.h"
#include "framework/controls/fwMenu.h"
#include "framework/core/fwScopeGuard.h"

#include <algorithm>

namespace folian {

// ---- TQXEditRootProperties ----

TQXEditRootProperties::TQXEditRootProperties(fw::TControl* owner)
{
    if (owner)
        TextService = fw::TTextService::Create(*owner);
}

TQXEditRootProperties::~TQXEditRootProperties()
{
    TextService.reset();
    ClearSpellMenuItems();
}

void TQXEditRootProperties::SetTextServiceLastText(const TQXUnicodeString& s)
{
    TextServiceItemNo = -1;
    TextServiceLastText = s;
    TextServiceIgnoreDuplicate = true;
}

void TQXEditRootProperties::AddSpellMenuItem(fw::TMenuItem* item)
{
    // Duplicates are not filtered: an item added twice counts as two, and one removal drops both.
    if (item)
        FSpellMenuItems.emplace_back(item);
}

void TQXEditRootProperties::RemoveSpellMenuItemWithoutFreeing(fw::TMenuItem* item)
{
    if (FClearingSpellMenuItems)
        return;
    // An entry that its menu has freed reads null; it goes with the one asked for.
    std::erase_if(FSpellMenuItems, [item](const fw::Weak<fw::TMenuItem>& entry) { return !entry || entry == item; });
}

void TQXEditRootProperties::ClearSpellMenuItems()
{
    FClearingSpellMenuItems = true;
    fw::ScopeGuard restore([this] { FClearingSpellMenuItems = false; });
    // The loop walks a local list, so changes to the member while menus delete items cannot
    // invalidate its iterators.
    auto items = std::move(FSpellMenuItems);
    FSpellMenuItems.clear();
    for (auto& entry : items) {
        fw::TMenuItem* item = entry.Get();
        // Checked at each turn, since deleting an earlier item may have freed this one too.
        if (!item)
            continue;
        // An item outside a popup menu is dropped from the list but not deleted.
        if (fw::TPopupMenu* menu = item->Menu())
            menu->DeleteItem(item);
    }
}

int TQXEditRootProperties::SpellMenuItemCount() const
{
    // Freed entries may linger in the vector, so three entries with one freed give 2.
    return static_cast<int>(std::count_if(FSpellMenuItems.begin(), FSpellMenuItems.end(),
        [](const fw::Weak<fw::TMenuItem>& entry) { return static_cast<bool>(entry); }));
}

// ---- TQXEditRootEvents ----

TQXEditRootEvents::~TQXEditRootEvents() = default;

namespace {

void Run(const std::unique_ptr<TQXEventHandlerList>& handlers, fw::TObject* sender)
{
    // A null list means nobody has registered for that event.
    if (handlers)
        handlers->Execute(sender);
}

} // namespace

void TQXEditRootEvents::ExecuteCurTextStyleChange(fw::TObject* sender)
{
    Run(CurTextStyleChangeHandlers, sender);
}

void TQXEditRootEvents::ExecuteCurParaStyleChange(fw::TObject* sender)
{
    Run(CurParaStyleChangeHandlers, sender);
}

void TQXEditRootEvents::ExecuteCaretMove(fw::TObject* sender)
{
    Run(CaretMoveHandlers, sender);
}

void TQXEditRootEvents::ExecuteChange(fw::TObject* sender)
{
    Run(ChangeHandlers, sender);
}

} // namespace folian
