#pragma once

// Multicast notify events: several components listen to one event of a document, each with its own
// handler. The list is keyed by component; a component has at most one handler in it.

#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"

#include <memory>
#include <vector>

namespace folian {

/// A listener and its handler.
class TQXEventHandlerItem {
public:
    fw::TObject* Component = nullptr;
    fw::TNotifyEvent Event;
};

/// The listeners of one event.
class TQXEventHandlerList {
public:
    TQXEventHandlerList() = default;
    TQXEventHandlerList(const TQXEventHandlerList&) = delete;
    TQXEventHandlerList& operator=(const TQXEventHandlerList&) = delete;
    ~TQXEventHandlerList();

    int Count() const { return static_cast<int>(FItems.size()); }
    /// The item at the index; fw::EListError outside 0 to Count - 1.
    TQXEventHandlerItem* GetItem(int index) const;
    /// Replaces the listener and handler at the index.
    void SetItem(int index, const TQXEventHandlerItem& item);
    TQXEventHandlerItem* operator[](int index) const { return GetItem(index); }

    /// The index of the component's item, or -1.
    int Find(const fw::TObject* component) const;
    /// Gives the component this handler: a new item at the end, or the component's item keeps its place
    /// and takes the new handler.
    void RegisterHandler(fw::TObject* component, fw::TNotifyEvent event);
    /// Removes the component's item, if any.
    void UnregisterHandler(const fw::TObject* component);
    /// Calls every handler with `sender`, the one registered last first. Handlers may register and
    /// unregister, and may even free the list: the walk goes over the items as they were when it began,
    /// skipping those removed meanwhile, and never touches the list once the first handler runs.
    void Execute(fw::TObject* sender) const { Walk(FItems, sender); }

private:
    struct Entry {
        TQXEventHandlerItem Item;
        bool Removed = false;
    };
    using Entries = std::vector<std::shared_ptr<Entry>>;
    static void Remove(Entry& entry);
    /// Static, so that it holds only its own copy of the entries: the list may be gone after any handler.
    static void Walk(Entries snapshot, fw::TObject* sender);

    Entries FItems;
};

} // namespace folian
