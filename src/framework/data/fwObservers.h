#pragma once

// Data binding: the observers that a binding attaches to a component, the identifiers by which a component
// tells their kinds apart, and the registry of the members through which binding reads and writes a
// control's value.
//
//     auto link = std::make_shared<fw::TEditLinkObserver>();
//     fw::AddObserver(editor, fw::TObserverMapping::EditLinkID, *link); // the editor installs its handler
//     link->SetActive(true);                                              // ... and follows the link

#include "framework/core/fwObject.h"

#include <memory>
#include <string>
#include <string_view>

namespace fw {

/// Identifiers of observers, as `CanObserve` receives them.
namespace TObserverMapping {
inline constexpr int EditLinkID = 1; ///< a link that edits the control's value
inline constexpr int PositionLinkID = 3;
inline constexpr int ControlValueID = 4; ///< a watcher of the control's value
} // namespace TObserverMapping

class TComponent;
class TObserver;

/// What an observed component installs in an observer to hear when the binding starts or stops
/// (`TObserver::SetActive`). Shared: the observer keeps it for as long as it needs it.
class IObserverToggleHandler {
public:
    virtual ~IObserverToggleHandler() = default;
    virtual void Toggle(TObserver& observer, bool value) = 0;
};

/// The binding's end of a link to one component; the binding owns it.
class TObserver {
public:
    virtual ~TObserver() = default;

    bool Active() const { return FActive; }
    /// Starts (true) or stops (false) the binding and tells the toggle handler, when one is installed,
    /// even when the value does not change.
    void SetActive(bool value);

    IObserverToggleHandler* OnObserverToggle() const { return FOnObserverToggle.get(); }
    void SetOnObserverToggle(std::shared_ptr<IObserverToggleHandler> handler)
    {
        FOnObserverToggle = std::move(handler);
    }

private:
    bool FActive = false;
    std::shared_ptr<IObserverToggleHandler> FOnObserverToggle;
};

/// An observer that edits the component's value; a read-only link makes the component read-only.
class TEditLinkObserver : public TObserver {
public:
    /// Whether the bound value may not be edited (a read-only field, for example).
    virtual bool IsReadOnly() const { return ReadOnly; }
    bool ReadOnly = false;
};

/// Attaches `observer` to `component` as an observer of the kind `id` (`TObserverMapping`), through the
/// component's `ObserverAdded` hook. The observer must outlive its link to the component.
void AddObserver(TComponent& component, int id, TObserver& observer);

/// Registers `member` as the observable member of `cls` (and its descendants) for the binding framework
/// `framework`; a second registration of the class replaces the first.
void RegisterObservableMember(const TClassInfo* cls, std::string_view member, std::string_view framework);
void UnregisterObservableMember(const TClassInfo* cls);
/// The member registered for the class or its nearest registered ancestor; empty when none.
std::string FindObservableMember(const TClassInfo* cls);

} // namespace fw
