/*
 * Supplies the do-nothing verbs of the base editor and the double-click walk, which makes an
 * editor for each published property and hands it to `EditProperty`.
 */
#include "framework/design/fwComponentEditors.h"

#include "framework/design/fwDesigner.h"
#include "framework/streaming/fwComponent.h"

namespace fw {

TComponentEditor::TComponentEditor(TComponent& component, IDesigner& designer)
    : FComponent(&component), FDesigner(&designer)
{
}

UnicodeString TComponentEditor::GetVerb(int) const
{
    return {};
}

void TComponentEditor::ExecuteVerb(int) { }

void TDefaultEditor::Edit()
{
    TComponent* component = Component();
    if (!component)
        return;
    TPersistent* selection[] = {component};
    for (const TPropInfo* prop : PublishedProperties(component->ClassType())) {
        auto editor = Designer().Registry().MakePropertyEditor(Designer(), selection, prop->Name());
        // Null when the property has neither a registered nor a standard editor; the walk then
        // goes on with the next property.
        if (!editor)
            continue;
        bool continueWalk = true;
        EditProperty(*editor, continueWalk);
        // The property's editor may have let the designer delete the component.
        if (!continueWalk || !Component())
            return;
    }
}

void TDefaultEditor::EditProperty(TPropertyEditor&, bool&) { }

} // namespace fw
