/*
 * Stands in for the form designer of an IDE, so that design-time editors and registration can be
 * tested without windows. A test places components, then asks for their verbs, runs one or obtains
 * a property editor, with this object passed along as the designer. Requests to open a dialog come
 * back to it and are recorded, not shown. Registration calls are written to Log as one text line
 * per entry and then handed on to TDesignRegistry, so they take effect as well.
 */
#include "support/DesignHost.h"

#include "framework/core/fwStrUtils.h"

namespace folian::testing {

TTestDesigner::TTestDesigner() : FForm(fw::Make<fw::TComponent>(nullptr))
{
    FForm->SetDesigning(true);
}

TTestDesigner::~TTestDesigner() = default;

// The design flag is set before the name, so the component is already in design mode when it is
// renamed. It is not added to the form here.
void TTestDesigner::Place(fw::TComponent& component, fw::UnicodeView name)
{
    component.SetDesigning(true);
    component.SetName(name);
}

void TTestDesigner::Delete(fw::TComponent& component)
{
    FForm->RemoveComponent(&component);
}

std::vector<fw::UnicodeString> TTestDesigner::Verbs(fw::TComponent& component)
{
    // The editor lives for this call alone. The verbs are collected in index order, so a position
    // in the result is the index that ExecuteVerb takes.
    auto editor = MakeComponentEditor(component, *this);
    std::vector<fw::UnicodeString> verbs;
    for (int i = 0; i < editor->GetVerbCount(); ++i)
        verbs.push_back(editor->GetVerb(i));
    return verbs;
}

void TTestDesigner::ExecuteVerb(fw::TComponent& component, int index)
{
    // A new editor is made on each call and lasts to the end of the statement, so nothing it holds
    // carries over to the next one.
    MakeComponentEditor(component, *this)->ExecuteVerb(index);
}

void TTestDesigner::DoubleClick(fw::TComponent& component)
{
    MakeComponentEditor(component, *this)->Edit();
}

fw::Owned<fw::TPropertyEditor> TTestDesigner::Editor(
    std::span<fw::TPersistent* const> selection, std::string_view propName)
{
    return MakePropertyEditor(*this, selection, propName);
}

fw::Owned<fw::TPropertyEditor> TTestDesigner::Editor(fw::TPersistent& object, std::string_view propName)
{
    // The array ends with this call. An editor may keep the object's pointer from it, but not the
    // span.
    fw::TPersistent* selection[] = {&object};
    return MakePropertyEditor(*this, selection, propName);
}

void TTestDesigner::ShowCollectionEditor(fw::TPersistent& owner, std::string_view propName, fw::TCollection& collection)
{
    // The name is copied, while the owner and the collection are kept as plain pointers. Both must
    // outlive the record if a test follows them.
    CollectionEditors.push_back({&owner, std::string(propName), &collection});
}

bool TTestDesigner::EditStrings(fw::UnicodeView caption, fw::TStrings& lines)
{
    // The caption is recorded before the handler runs, so it is there even when no handler is set.
    StringsEditorCaptions.emplace_back(caption);
    // Without a handler the answer is false and no call is made. Otherwise the handler may change
    // the lines, and its result is passed on.
    return StringsEditor && StringsEditor(lines);
}

void TTestDesigner::RegisterComponents(std::string_view page, std::span<const fw::ClassRef<fw::TComponent>> classes)
{
    // One line for each class, such as "page Samples TFoo" for page Samples and class TFoo. An
    // empty list logs nothing but still reaches the registry.
    for (const auto& cls : classes)
        Log.push_back("page " + std::string(page) + " " + std::string(cls.Name()));
    TDesignRegistry::RegisterComponents(page, classes);
}

void TTestDesigner::RegisterPaletteImage(std::string_view name, const fw::TPaletteImage& image)
{
    // The size follows the name, as in "image TFoo 24x16" for a width of 24 and a height of 16.
    Log.push_back(
        "image " + std::string(name) + " " + std::to_string(image.Width) + "x" + std::to_string(image.Height));
    TDesignRegistry::RegisterPaletteImage(name, image);
}

void TTestDesigner::RegisterComponentEditor(
    fw::ClassRef<fw::TComponent> componentClass, fw::ClassRef<fw::TComponentEditor> editor)
{
    Log.push_back("component-editor " + std::string(componentClass.Name()) + " " + std::string(editor.Name()));
    TDesignRegistry::RegisterComponentEditor(componentClass, editor);
}

void TTestDesigner::RegisterPropertyEditor(std::string_view typeName, fw::ClassRef<fw::TPersistent> componentClass,
    std::string_view propName, fw::ClassRef<fw::TPropertyEditor> editor)
{
    // A star stands for a filter left open: a null class or an empty property name. An editor
    // bound by type alone is logged as "property-editor TBar * * TBarEditor".
    Log.push_back("property-editor " + std::string(typeName) + " "
        + (componentClass ? std::string(componentClass.Name()) : "*") + " "
        + (propName.empty() ? "*" : std::string(propName)) + " " + std::string(editor.Name()));
    TDesignRegistry::RegisterPropertyEditor(typeName, componentClass, propName, editor);
}

void TTestDesigner::RegisterPropertiesInCategory(std::string_view category,
    fw::ClassRef<fw::TPersistent> componentClass, std::span<const std::string_view> propNames)
{
    std::string line = "category " + std::string(category) + " " + std::string(componentClass.Name()) + " ";
    // The comma goes before each name but the first, so the names A and B end the line as "A,B".
    for (std::size_t i = 0; i < propNames.size(); ++i)
        line += (i ? "," : "") + std::string(propNames[i]);
    Log.push_back(line);
    TDesignRegistry::RegisterPropertiesInCategory(category, componentClass, propNames);
}

} // namespace folian::testing
