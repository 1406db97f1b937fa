#pragma once

// A designer for tests: it records every registration that plug-ins make, holds a form whose components
// it marks as being designed and names, offers their verbs and edits their properties as a designer's
// inspector does. The form changed notices and the collection editors it was asked for are counted.

#include "framework/design/fwDesigner.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwComponent.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace folian::testing {

class TTestDesigner : public fw::TDesignRegistry, public fw::IDesigner {
public:
    /// A collection editor that an editor asked for.
    struct TCollectionEditorCall {
        fw::TPersistent* Owner = nullptr;
        std::string PropName;
        fw::TCollection* Collection = nullptr;
    };

    TTestDesigner();
    ~TTestDesigner() override;

    /// One line per registration, in order: "page Folian TQXStyle", "component-editor TQXStyle
    /// TQXStyleComponentEditor", "property-editor TQXCodePage * * TQXCodePageProperty", "category Input
    /// TFontInfo NextStyleNo,Protection", "image TQXSTYLE16 16x16".
    std::vector<std::string> Log;
    int ModifiedCount = 0;
    std::vector<TCollectionEditorCall> CollectionEditors;
    /// What the lines editor does with the lines it is given: the user's edit, answering whether it was
    /// confirmed. Unset: the user cancels. The captions it was opened with are kept.
    std::function<bool(fw::TStrings& lines)> StringsEditor;
    std::vector<fw::UnicodeString> StringsEditorCaptions;

    // --- The form

    fw::TComponent& Form() const { return *FForm; }
    /// Makes a component of class T on the form, marks it as being designed and names it.
    template <class T> T* Add(fw::UnicodeView name)
    {
        T* component = fw::MakeComponent<T>(*FForm);
        Place(*component, name);
        return component;
    }
    /// Deletes a component of the form, as a designer does when the user deletes it.
    void Delete(fw::TComponent& component);

    // --- What a user does

    /// The captions of the component's verbs.
    std::vector<fw::UnicodeString> Verbs(fw::TComponent& component);
    void ExecuteVerb(fw::TComponent& component, int index);
    void DoubleClick(fw::TComponent& component);
    /// The editor that the inspector shows for the property of the objects selected together; null when
    /// it shows none.
    fw::Owned<fw::TPropertyEditor> Editor(std::span<fw::TPersistent* const> selection, std::string_view propName);
    fw::Owned<fw::TPropertyEditor> Editor(fw::TPersistent& object, std::string_view propName);

    // --- IDesigner

    void Modified() override { ++ModifiedCount; }
    void ShowCollectionEditor(fw::TPersistent& owner, std::string_view propName, fw::TCollection& collection) override;
    bool EditStrings(fw::UnicodeView caption, fw::TStrings& lines) override;
    const fw::TDesignRegistry& Registry() const override { return *this; }

    // --- Registration, recorded

    void RegisterComponents(std::string_view page, std::span<const fw::ClassRef<fw::TComponent>> classes) override;
    void RegisterPaletteImage(std::string_view name, const fw::TPaletteImage& image) override;
    void RegisterComponentEditor(
        fw::ClassRef<fw::TComponent> componentClass, fw::ClassRef<fw::TComponentEditor> editor) override;
    void RegisterPropertyEditor(std::string_view typeName, fw::ClassRef<fw::TPersistent> componentClass,
        std::string_view propName, fw::ClassRef<fw::TPropertyEditor> editor) override;
    void RegisterPropertiesInCategory(std::string_view category, fw::ClassRef<fw::TPersistent> componentClass,
        std::span<const std::string_view> propNames) override;

private:
    void Place(fw::TComponent& component, fw::UnicodeView name);

    fw::Owned<fw::TComponent> FForm;
};

} // namespace folian::testing
