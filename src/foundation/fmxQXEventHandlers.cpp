/*
 * Holds listeners in shared entries, so that a walk survives changes to the list. Execute copies
 * the vector but not the entries; unregistering a listener or destroying the list marks its entry
 * as removed, and a walk under way sees that mark through its copy.
 */
#include "foundation/fmxQXEventHandlers.h"

#include "framework/core/fwList.h"

namespace folian {

TQXEventHandlerList::~TQXEventHandlerList()
{
    for (auto& entry : FItems)
        Remove(*entry);
}

void TQXEventHandlerList::Remove(Entry& entry)
{
    entry.Removed = true;
}

TQXEventHandlerItem* TQXEventHandlerList::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    // Entries live on the heap, so this pointer stays valid when the vector grows, but not once
    // the entry is gone.
    return &FItems[static_cast<std::size_t>(index)]->Item;
}

void TQXEventHandlerList::SetItem(int index, const TQXEventHandlerItem& item)
{
    *GetItem(index) = item;
}

int TQXEventHandlerList::Find(const fw::TObject* component) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->Item.Component == component)
            return static_cast<int>(i);
    return -1;
}

void TQXEventHandlerList::RegisterHandler(fw::TObject* component, fw::TNotifyEvent event)
{
    int index = Find(component);
    if (index >= 0) {
        // Changes the shared entry, so a running walk that has not reached it yet calls the new
        // handler.
        FItems[static_cast<std::size_t>(index)]->Item.Event = std::move(event);
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->Item.Component = component;
    entry->Item.Event = std::move(event);
    FItems.push_back(std::move(entry));
}

void TQXEventHandlerList::UnregisterHandler(const fw::TObject* component)
{
    int index = Find(component);
    if (index < 0)
        return;
    // Marked before the erase, which drops only the list's own reference.
    Remove(*FItems[static_cast<std::size_t>(index)]);
    FItems.erase(FItems.begin() + index);
}

void TQXEventHandlerList::Walk(Entries snapshot, fw::TObject* sender)
{
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        const auto& entry = **it;
        if (entry.Removed)
            continue;
        // The handler may replace the event of its own entry; it runs from a copy.
        auto event = entry.Item.Event;
        event(sender);
    }
}

} // namespace folian
