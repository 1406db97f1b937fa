#pragma once

// Property editors: what a designer's property inspector shows and edits for one published property of
// the components that are selected together. An editor reads the first selected component's value,
// writes a value into every selected component, and may offer a value list, sub-properties, a dialog
// (`Edit`) and a drawing of its own for the value column.
//
// The designer makes an editor for each property through the registry (fwDesigner.h), which picks the
// most specific registered editor class or the standard editor of the property's kind. Editors keep the
// selected objects as `Weak` links: a component that the designer deletes while its editor lives reads as
// null, and the editor then leaves it out.

#include "framework/core/fwEnum.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwProperties.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class IDesigner;
class TCanvas;
class TPersistent;

/// What an editor offers the inspector.
FW_ENUM(TPropertyAttribute, std::uint8_t,
    paValueList, ///< `GetValues` gives a list to choose from.
    paSubProperties, ///< `GetProperties` gives editors of parts of the value.
    paDialog, ///< `Edit` opens a dialog (the inspector shows a button).
    paMultiSelect, ///< Shown when several components are selected.
    paAutoUpdate, ///< Set on every change of the text, not only when it is confirmed.
    paSortList, ///< The inspector sorts the value list.
    paReadOnly, ///< The value text cannot be typed.
    paRevertable) ///< The inspector may set the property back to its inherited value.
using TPropertyAttributes = Set<TPropertyAttribute>;

/// How an editor wants its value column drawn: the inspector's own way (`Custom` false), or `Text` at
/// `Origin` (the text's top left corner).
struct TPropertyValueDrawing {
    bool Custom = false;
    UnicodeString Text;
    TPointF Origin;
};

/// The base of property editors. Made with the designer, the selected objects (at least one) and the
/// name of the property, which every selected object publishes; the property is looked up in each
/// object's own class, so objects of different classes may be edited together.
class TPropertyEditor : public TObject {
    FW_CLASS(TPropertyEditor, TObject)

public:
    /// Editors are made by class reference from the registry with these arguments.
    using ConstructorArgs = fw::ConstructorArgs<IDesigner&, std::span<TPersistent* const>, std::string_view>;

    TPropertyEditor(IDesigner& designer, std::span<TPersistent* const> selection, std::string_view propName);

    IDesigner& Designer() const { return *FDesigner; }
    /// The number of selected objects, also of those that are gone since.
    int PropCount() const { return static_cast<int>(FSelection.size()); }
    /// The selected object; null when it is gone. EListError outside 0 to PropCount() - 1.
    TPersistent* GetComponent(int index) const;
    /// The property as the object's class publishes it; EPropertyError when it is gone or lacks it.
    const TPropInfo& PropInfo(int index = 0) const;

    /// The property's name; element and nested editors name their part.
    virtual UnicodeString GetName() const;
    virtual TPropertyAttributes GetAttributes() const;
    /// The value text of the first selected object.
    virtual UnicodeString GetValue() const;
    /// Sets every selected object from the text and tells the designer the form changed. Errors are the
    /// conversion's (EConvertError, EPropertyError) or the setter's.
    virtual void SetValue(UnicodeView value);
    /// The value list, in the order that the editor gives it.
    virtual std::vector<UnicodeString> GetValues() const;
    /// The editors of the value's parts, in order.
    virtual std::vector<Owned<TPropertyEditor>> GetProperties() const;
    /// True when every selected object has the first one's value.
    virtual bool AllEqual() const;
    /// True when the first selected object holds the property's default.
    virtual bool GetIsDefault() const;
    /// The double-click or dialog action; none by default.
    virtual void Edit();

    /// The value text when all selected objects agree, else empty.
    UnicodeString GetVisualValue() const;
    /// How the value column inside `rect` is to be drawn; the inspector's own way by default.
    virtual TPropertyValueDrawing ValueDrawing(const TRectF& rect) const;
    /// Draws the value column inside `rect`: the custom drawing when the editor gives one, else the
    /// visual value, 2 pixels in and centred vertically.
    void PropDrawValue(TCanvas& canvas, const TRectF& rect, bool selected) const;

protected:
    /// Tells the designer that the form changed.
    void Modified() const;
    /// The objects that are still alive, in selection order.
    std::vector<TPersistent*> LiveComponents() const;
    std::int64_t GetOrdValue() const;
    /// Sets every live selected object and tells the designer.
    void SetOrdValue(std::int64_t value) const;
    double GetFloatValue() const;
    void SetFloatValue(double value) const;
    UnicodeString GetStrValue() const;
    void SetStrValue(UnicodeView value) const;
    TObject* GetObjectValue() const;

private:
    IDesigner* FDesigner = nullptr;
    std::vector<Weak<TPersistent>> FSelection;
    std::string FPropName;
};

/// Integers: decimal text, or the identifier of a property that names its values (`Idents`).
class TIntegerProperty : public TPropertyEditor {
    FW_CLASS(TIntegerProperty, TPropertyEditor)

public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() const override;
    /// An identifier of the property's type, or an integer; EConvertError ("'x' is not a valid integer
    /// value") for anything else, EPropertyError for a number outside the type.
    void SetValue(UnicodeView value) override;
};

/// Floating-point numbers, in their shortest exact decimal form.
class TFloatProperty : public TPropertyEditor {
    FW_CLASS(TFloatProperty, TPropertyEditor)

public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() const override;
    /// EConvertError ("'x' is not a valid floating point value") for text that is no number.
    void SetValue(UnicodeView value) override;
};

/// Strings, set as typed.
class TStringProperty : public TPropertyEditor {
    FW_CLASS(TStringProperty, TPropertyEditor)

public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() const override;
    UnicodeString GetValue() const override;
    void SetValue(UnicodeView value) override;
};

/// Enumerations and Booleans: the member names as the value list.
class TEnumProperty : public TPropertyEditor {
    FW_CLASS(TEnumProperty, TPropertyEditor)

public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() const override;
    std::vector<UnicodeString> GetValues() const override;
};

/// Sets, shown and typed as "[a,b]".
class TSetProperty : public TPropertyEditor {
    FW_CLASS(TSetProperty, TPropertyEditor)

public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() const override;
};

/// Nested persistent objects: "(ClassName)", with the object's own published properties as parts.
class TClassProperty : public TPropertyEditor {
    FW_CLASS(TClassProperty, TPropertyEditor)

public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() const override;
    std::vector<Owned<TPropertyEditor>> GetProperties() const override;
};

/// Collections: `Edit` opens the designer's collection editor, for one component at a time.
class TCollectionProperty : public TClassProperty {
    FW_CLASS(TCollectionProperty, TClassProperty)

public:
    using TClassProperty::TClassProperty;
    TPropertyAttributes GetAttributes() const override;
    void Edit() override;
};

/// String lists: "(ClassName)"; `Edit` hands a copy of the first object's lines to the designer's lines
/// editor and, when that is confirmed, sets every selected object to the edited lines.
class TStringListProperty : public TPropertyEditor {
    FW_CLASS(TStringListProperty, TPropertyEditor)

public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() const override;
    UnicodeString GetValue() const override;
    void Edit() override;
};

/// Variants: the value as text, set in the value's kind (`SetPropText`), with the kind as a part ("Type").
class TVariantProperty : public TPropertyEditor {
    FW_CLASS(TVariantProperty, TPropertyEditor)

public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() const override;
    std::vector<Owned<TPropertyEditor>> GetProperties() const override;
};

/// Component references: the referenced component's name.
class TComponentProperty : public TPropertyEditor {
    FW_CLASS(TComponentProperty, TPropertyEditor)

public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() const override;
};

/// Font family names: a string with the families available for drawing as a sorted value list.
class TFontNameProperty : public TStringProperty {
    FW_CLASS(TFontNameProperty, TStringProperty)

public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() const override;
    std::vector<UnicodeString> GetValues() const override;
};

/// An editor of a part of another editor's value (a member of a set, say). It edits the same objects and
/// property as its parent and names its part itself.
class TNestedProperty : public TPropertyEditor {
    FW_CLASS(TNestedProperty, TPropertyEditor)

public:
    explicit TNestedProperty(const TPropertyEditor& parent);
};

/// The kind of a variant property's value, by name ("Unassigned", "Null", "Boolean", "Int32", "Double",
/// "Text", ...). Setting a kind converts every selected object's value to it; an unassigned or Null value
/// becomes that kind's zero (or empty text). EConvertError for an unknown name or a value that does not
/// convert.
class TVariantTypeProperty : public TNestedProperty {
    FW_CLASS(TVariantTypeProperty, TNestedProperty)

public:
    using TNestedProperty::TNestedProperty;
    UnicodeString GetName() const override { return u"Type"; }
    TPropertyAttributes GetAttributes() const override;
    UnicodeString GetValue() const override;
    void SetValue(UnicodeView value) override;
    std::vector<UnicodeString> GetValues() const override;
    bool AllEqual() const override;
};

/// The standard editor class of the property's kind.
ClassRef<TPropertyEditor> StandardPropertyEditor(const TPropInfo& prop);

} // namespace fw
