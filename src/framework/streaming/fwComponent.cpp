/*
 * Builds a tree of components, where the owner holds its children in `FComponents` and each child
 * points back through `FOwner`. Inserting and renaming both pass through the owner's
 * `ValidateRename`, so a name clash is raised before anything changes. Beside the tree run
 * free-notification links, stored on both ends so that either one can cut them. `Notification`
 * carries insertions and removals down the tree, and `Dispose` cuts the links before it frees the
 * children.
 */
#include "framework/streaming/fwComponent.h"

#include "framework/core/fwList.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwProperties.h"

#include <algorithm>
#include <string>

namespace fw {

// Accepts ASCII letters, digits and underscores, with no digit in front: `Button1` passes and
// `1Button` does not. Empty is refused here, but `SetName` allows it without asking.
bool IsValidComponentName(UnicodeView name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

TComponent::TComponent(TComponent*) { }

TComponent::~TComponent()
{
    // Normally Dispose has done this; a component deleted without it must not stay in others' lists.
    for (TComponent* other : FFreeNotifies)
        std::erase(other->FFreeNotifies, this);
}

void TComponent::Publish(Properties<TComponent>& table)
{
    // The name is the record's own; it is never written as a property.
    table.Add("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    table.Add("Tag", &TComponent::Tag).Default(0);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        detail::RaiseListIndexError(index);
    return FComponents[static_cast<std::size_t>(index)].get();
}

// Looks at direct children only. Unnamed children cannot be found, as an empty name returns null
// at once.
TComponent* TComponent::FindComponent(UnicodeView name) const
{
    if (name.empty())
        return nullptr;
    for (const auto& c : FComponents)
        if (SameText(c->FName, name))
            return c.get();
    return nullptr;
}

TComponent* TComponent::InsertComponent(Owned<TComponent> component)
{
    if (!component)
        throw EComponentError("Cannot insert a nil component");
    if (component->FOwner)
        throw EComponentError("The component " + UnicodeToUtf8(component->FName) + " has an owner already");
    // Walks up from this component to the root. If A owns B, inserting A into B meets A on the way
    // and is refused, which keeps the tree free of cycles.
    for (const TComponent* c = this; c; c = c->FOwner)
        if (c == component.get())
            throw EComponentError("A component cannot own itself");
    ValidateRename(component.get(), component->FName);
    TComponent* inserted = component.get();
    inserted->FOwner = this;
    FComponents.push_back(std::move(component));
    if (FState.Has(csDesigning))
        inserted->SetDesigning(true);
    // The new child is already in the list and owned here, so it hears of its own insertion along
    // with its siblings.
    Notification(inserted, opInsert);
    return inserted;
}

Owned<TComponent> TComponent::RemoveComponent(TComponent* component)
{
    auto owned = [&] {
        return std::find_if(
            FComponents.begin(), FComponents.end(), [&](const Owned<TComponent>& c) { return c.get() == component; });
    };
    if (owned() == FComponents.end())
        throw EComponentError("The component is not owned here");
    // Sent while the component is still owned, so it hears the news too. On the way down, each
    // component that handles it here cuts its free-notification link to the one leaving.
    Notification(component, opRemove);
    // A handler may have changed the list; look again.
    auto it = owned();
    if (it == FComponents.end())
        throw EComponentError("The component is not owned here");
    Owned<TComponent> taken = std::move(*it);
    FComponents.erase(it);
    taken->FOwner = nullptr;
    return taken;
}

void TComponent::SetName(UnicodeView value)
{
    if (value == FName)
        return;
    if (!value.empty() && !IsValidComponentName(value))
        throw EComponentError("\"" + UnicodeToUtf8(value) + "\" is not a valid component name");
    if (FOwner)
        FOwner->ValidateRename(this, value);
    FName = UnicodeString(value);
}

void TComponent::ValidateRename(const TComponent* component, UnicodeView newName) const
{
    CheckUniqueName(newName, component);
}

// `except` is the component being named, so its present name does not count against it. Any number
// of children may be unnamed.
void TComponent::CheckUniqueName(UnicodeView name, const TComponent* except) const
{
    if (name.empty())
        return;
    for (const auto& c : FComponents)
        if (c.get() != except && SameText(c->FName, name))
            throw EComponentError("A component named " + UnicodeToUtf8(name) + " already exists");
}

// Links both ways, so whichever of the two is disposed first tells the other. The searches keep a
// repeated call from adding a second entry.
void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
        FFreeNotifies.push_back(component);
    auto& theirs = component->FFreeNotifies;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end())
        theirs.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (component)
        Unlink(component);
}

// Both sides are erased together; a link left on one side would point at a component that may be
// gone. Without a link this does nothing.
void TComponent::Unlink(TComponent* other)
{
    std::erase(FFreeNotifies, other);
    std::erase(other->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component)
        Unlink(component);
    // Owned components hear the news too; the list is walked as a snapshot of live components.
    std::vector<Weak<TComponent>> owned(FComponents.begin(), FComponents.end());
    for (auto& c : owned)
        if (TComponent* live = c.Get(); live && live->FOwner == this)
            live->Notification(component, operation);
}

void TComponent::SetDesigning(bool value, bool inSubComponents)
{
    if (value)
        FState.Include(csDesigning);
    else
        FState.Exclude(csDesigning);
    if (inSubComponents)
        for (auto& c : FComponents)
            c->SetDesigning(value, true);
}

void TComponent::Loaded()
{
    FState.Exclude(csLoading);
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) { }

void TComponent::SetParentComponent(TComponent*) { }

void TComponent::ObserverAdded(int, TObserver&) { }

void TComponent::Dispose()
{
    FState.Include(csDestroying);
    // Everyone linked by a free notification forgets this component first.
    while (!FFreeNotifies.empty()) {
        // Unlinking shortens the list before the handler runs, so each pass makes progress and
        // `other` no longer holds a link to this component when it is told.
        TComponent* other = FFreeNotifies.back();
        Unlink(other);
        other->Notification(this, opRemove);
    }
    // Then the owned components go, last first.
    while (!FComponents.empty()) {
        // The child is out of the list and has no owner before it is let go, so code that runs
        // during its teardown does not find it among the components here.
        Owned<TComponent> child = std::move(FComponents.back());
        FComponents.pop_back();
        child->FOwner = nullptr;
        child.reset();
    }
    TPersistent::Dispose();
}

} // namespace fw
