#pragma once

// Component editors: the verbs that a designer adds to a component's context menu and the action of a
// double-click on it. The designer makes one through the registry (fwDesigner.h) for the component that
// the user points at and frees it afterwards; it may also delete the component while the editor lives,
// so the editor holds it as a `Weak` link.

#include "framework/core/fwObject.h"
#include "framework/core/fwString.h"

#include <vector>

namespace fw {

class IDesigner;
class TComponent;
class TPropertyEditor;

/// The base of component editors: no verbs, and a double-click that does nothing.
class TComponentEditor : public TObject {
    FW_CLASS(TComponentEditor, TObject)

public:
    /// Editors are made by class reference from the registry with these arguments.
    using ConstructorArgs = fw::ConstructorArgs<TComponent&, IDesigner&>;

    TComponentEditor(TComponent& component, IDesigner& designer);

    /// The edited component; null once it is gone.
    TComponent* Component() const { return FComponent.Get(); }
    IDesigner& Designer() const { return *FDesigner; }

    /// The number of verbs, separators ("-") included.
    virtual int GetVerbCount() const { return 0; }
    /// The verb's caption; empty for an index that names no verb.
    virtual UnicodeString GetVerb(int index) const;
    /// Runs the verb; nothing for an index that names none.
    virtual void ExecuteVerb(int index);
    /// The double-click action.
    virtual void Edit() { }

private:
    Weak<TComponent> FComponent;
    IDesigner* FDesigner = nullptr;
};

/// A component editor whose double-click offers each published property of the component, in table
/// order, to `EditProperty`, until one of them stops the walk.
class TDefaultEditor : public TComponentEditor {
    FW_CLASS(TDefaultEditor, TComponentEditor)

public:
    using TComponentEditor::TComponentEditor;
    void Edit() override;

protected:
    /// Asked for each property's editor in turn; clearing `continueWalk` ends the walk. Nothing by default.
    virtual void EditProperty(TPropertyEditor& editor, bool& continueWalk);
};

} // namespace fw
