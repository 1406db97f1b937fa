#pragma once

// The design-time editors of the rich-text family: the component editors of the style sheet and of the
// viewers, and the property editors that show lengths with their units, name code pages, style-template
// names and ids, and edit the large property sets of style templates member by member.
//
// Editors keep their components as weak links (the designer may delete a component while an editor
// lives); objects of an unexpected class raise fw::EInvalidCast.

#include "foundation/fmxQXStyleTypes.h"
#include "framework/design/fwDesigner.h"

#include <functional>
#include <string>
#include <string_view>

namespace folian {

class TQXStyle;
class TQXStyleTemplate;
class TQXStyleTemplateCollection;

// --- Start-up, categories and registration

/// The designer's category names, copied when the unit starts and cleared when it shuts down.
extern std::string sLocalizableCategoryName;
extern std::string sInputCategoryName;
extern std::string sVisualCategoryName;
extern std::string sLegacyCategoryName;
extern std::string sHelpCategoryName;
extern std::string sDragNDropCategoryName;

/// Counted: the first call imports the category names, later ones only count.
void QXDsgnPropEditorsStartup();
/// Counted: the call that balances the first start-up clears the category names.
void QXDsgnPropEditorsShutdown();
/// The component editors, property editors and property categories, in that order.
void QXDsgnPropEditorsRegister(fw::TDesignRegistry& registry);

// --- Unit names

/// Supplies a unit name for a property of an object; empty for none.
using TQXGetUnitNameFunc = std::function<fw::UnicodeString(fw::TPersistent* obj, std::string_view propName)>;
/// Asked first by the style-length editors; other plug-ins set it to name the units of their classes.
extern TQXGetUnitNameFunc QXGetUnitNameFunc;
/// Asked first by `TQXLengthProperty`.
extern TQXGetUnitNameFunc QXGetQXUnitNameFunc;

// --- Component editors

/// The style sheet: its collections, conversions to other units, INI files and style-template files.
class TQXStyleComponentEditor : public fw::TDefaultEditor {
    FW_CLASS(TQXStyleComponentEditor, fw::TDefaultEditor)

public:
    using fw::TDefaultEditor::TDefaultEditor;

    int GetVerbCount() const override { return 14; }
    fw::UnicodeString GetVerb(int index) const override;
    /// Verbs 7, 8, 11 and 12 run their file actions; every other verb up to 14 (the conversions 4 and 5
    /// after converting) opens the collection that it names, if any, and leaves `VerbIndex` at 0.
    void ExecuteVerb(int index) override;

    /// Which collection property the next `Edit` opens: 0 text styles, 1 paragraph styles, 2 list styles,
    /// 10 style templates.
    int VerbIndex = 0;

protected:
    void EditProperty(fw::TPropertyEditor& editor, bool& continueWalk) override;

private:
    TQXStyle& Sheet() const;
    void LoadStyles();
    void SaveStyles();
    /// A template file that cannot be read or written raises fw::EFileError naming it.
    void LoadStyleTemplates();
    void SaveStyleTemplates();
};

/// The viewer and the editor control: "Settings..." opens the settings dialog.
class TFolianComponentEditor : public fw::TDefaultEditor {
    FW_CLASS(TFolianComponentEditor, fw::TDefaultEditor)

public:
    using fw::TDefaultEditor::TDefaultEditor;

    int GetVerbCount() const override { return 1; }
    fw::UnicodeString GetVerb(int index) const override;
    /// Verb 0 shows the settings dialog for the component and, when it closes with OK, tells the designer
    /// that the form changed.
    void ExecuteVerb(int index) override;
};

// --- Code pages

/// A code page by its identifier from the table of named code pages, else as a number.
class TQXCodePageProperty : public fw::TIntegerProperty {
    FW_CLASS(TQXCodePageProperty, fw::TIntegerProperty)

public:
    using fw::TIntegerProperty::TIntegerProperty;
    fw::TPropertyAttributes GetAttributes() const override;
    fw::UnicodeString GetValue() const override;
    std::vector<fw::UnicodeString> GetValues() const override;
    /// An identifier of the table exactly, else the integer editor's reading.
    void SetValue(fw::UnicodeView value) override;
};

// --- Lengths

/// A length in style units, drawn with the unit of its style sheet.
class TQXStyleLengthProperty : public fw::TIntegerProperty {
    FW_CLASS(TQXStyleLengthProperty, fw::TIntegerProperty)

public:
    using fw::TIntegerProperty::TIntegerProperty;
    /// The unit of the property of the object with that value ("px", "tw", "emu"); empty for none, and for
    /// no object.
    virtual fw::UnicodeString GetUnitName(
        fw::TPersistent* component, std::string_view propName, std::int64_t value) const;
    /// The unit that every selected object gives (asked with the first one's value); empty when any gives
    /// none or two differ.
    fw::UnicodeString CommonUnitName() const;
    /// The visual value, a blank and the unit, 1 pixel in from the top left corner; the designer's own
    /// drawing when either is empty.
    fw::TPropertyValueDrawing ValueDrawing(const fw::TRectF& rect) const override;
};

/// A length or, when negative, a percentage times 1000, negated.
class TQXDualLengthProperty : public TQXStyleLengthProperty {
    FW_CLASS(TQXDualLengthProperty, TQXStyleLengthProperty)

public:
    using TQXStyleLengthProperty::TQXStyleLengthProperty;
    fw::UnicodeString GetUnitName(
        fw::TPersistent* component, std::string_view propName, std::int64_t value) const override;
};

/// The offsets of a background: a length, or a percentage times 1000 when their kind says so.
class TQXDualSignedLengthProperty : public TQXStyleLengthProperty {
    FW_CLASS(TQXDualSignedLengthProperty, TQXStyleLengthProperty)

public:
    using TQXStyleLengthProperty::TQXStyleLengthProperty;
    fw::UnicodeString GetUnitName(
        fw::TPersistent* component, std::string_view propName, std::int64_t value) const override;
};

/// Line spacing: a percentage for percent spacing, else a length.
class TQXLineSpacingValueProperty : public TQXStyleLengthProperty {
    FW_CLASS(TQXLineSpacingValueProperty, TQXStyleLengthProperty)

public:
    using TQXStyleLengthProperty::TQXStyleLengthProperty;
    fw::UnicodeString GetUnitName(
        fw::TPersistent* component, std::string_view propName, std::int64_t value) const override;
};

/// A length in user units (document parameters, unit rectangles, the printing component).
class TQXLengthProperty : public fw::TFloatProperty {
    FW_CLASS(TQXLengthProperty, fw::TFloatProperty)

public:
    using fw::TFloatProperty::TFloatProperty;
    /// The suffix of the object's units, with its own leading blank ("'" for inches, " cm", " mm", " pc",
    /// " px", " pt"); empty for none.
    virtual fw::UnicodeString GetUnitName(fw::TPersistent* component, std::string_view propName) const;
    fw::UnicodeString CommonUnitName() const;
    /// The visual value immediately followed by the suffix, 1 pixel in; the designer's own drawing when
    /// either is empty.
    fw::TPropertyValueDrawing ValueDrawing(const fw::TRectF& rect) const override;
};

// --- Style templates

/// A template name: the standard names as a value list; any other text may be typed.
class TQXStyleTemplateNameProperty : public fw::TStringProperty {
    FW_CLASS(TQXStyleTemplateNameProperty, fw::TStringProperty)

public:
    using fw::TStringProperty::TStringProperty;
    fw::TPropertyAttributes GetAttributes() const override;
    /// The 80 standard names, in their fixed order.
    std::vector<fw::UnicodeString> GetValues() const override;
};

/// The id of a template: "Name (id=7)", "(none)" for none.
class TQXStyleTemplateIdProperty : public fw::TIntegerProperty {
    FW_CLASS(TQXStyleTemplateIdProperty, fw::TIntegerProperty)

public:
    using fw::TIntegerProperty::TIntegerProperty;
    fw::TPropertyAttributes GetAttributes() const override;
    fw::UnicodeString GetValue() const override;
    /// "(none)", then every template of the collection, leaving out the edited template and its
    /// descendants.
    std::vector<fw::UnicodeString> GetValues() const override;
    /// "(none)", "(error)", "(unknown)" and empty text store -1; text in the shown form stores the id that
    /// it names; anything else goes to the integer editor.
    void SetValue(fw::UnicodeView value) override;

private:
    /// The collection of the templates that the edited object refers to. EInvalidCast when the object
    /// belongs to none.
    TQXStyleTemplateCollection& Templates() const;
};

/// The collection of templates: the collection editor, with the collection's own properties as parts.
class TQXStyleTemplateCollectionProperty : public fw::TCollectionProperty {
    FW_CLASS(TQXStyleTemplateCollectionProperty, fw::TCollectionProperty)

public:
    using fw::TCollectionProperty::TCollectionProperty;
    fw::TPropertyAttributes GetAttributes() const override;
    std::vector<fw::Owned<fw::TPropertyEditor>> GetProperties() const override;
};

// --- Large sets

/// A set of a template too large for the designer's set editor, edited through a pseudo-property. The
/// value is "[" + the members' names, separated by "," + "]"; each member is a part of its own.
class TQXLargeSetEditProperty : public fw::TPropertyEditor {
    FW_CLASS(TQXLargeSetEditProperty, fw::TPropertyEditor)

public:
    using fw::TPropertyEditor::TPropertyEditor;
    fw::TPropertyAttributes GetAttributes() const override;
    fw::UnicodeString GetValue() const override;
    std::vector<fw::Owned<fw::TPropertyEditor>> GetProperties() const override { return MakeElements(); }

protected:
    /// The names of the members in the first selected template's set, in member order.
    virtual std::vector<std::string_view> MembersInSet() const = 0;
    /// One element editor for each member of the enumeration, in member order.
    virtual std::vector<fw::Owned<fw::TPropertyEditor>> MakeElements() const = 0;
};

class TQXValidParaPropertiesEditProperty : public TQXLargeSetEditProperty {
    FW_CLASS(TQXValidParaPropertiesEditProperty, TQXLargeSetEditProperty)

public:
    using TQXLargeSetEditProperty::TQXLargeSetEditProperty;

protected:
    std::vector<std::string_view> MembersInSet() const override;
    std::vector<fw::Owned<fw::TPropertyEditor>> MakeElements() const override;
};

class TQXValidTextPropertiesEditProperty : public TQXLargeSetEditProperty {
    FW_CLASS(TQXValidTextPropertiesEditProperty, TQXLargeSetEditProperty)

public:
    using TQXLargeSetEditProperty::TQXLargeSetEditProperty;

protected:
    std::vector<std::string_view> MembersInSet() const override;
    std::vector<fw::Owned<fw::TPropertyEditor>> MakeElements() const override;
};

/// One member of a large set: "True" or "False".
class TQXLargeSetElementProperty : public fw::TNestedProperty {
    FW_CLASS(TQXLargeSetElementProperty, fw::TNestedProperty)

public:
    TQXLargeSetElementProperty(const fw::TPropertyEditor& parent, std::string_view memberName);

    fw::UnicodeString GetName() const override;
    fw::TPropertyAttributes GetAttributes() const override;
    /// Membership in the first selected template's set.
    fw::UnicodeString GetValue() const override;
    std::vector<fw::UnicodeString> GetValues() const override;
    /// Every selected template has the same membership.
    bool AllEqual() const override;
    /// The member is not in the set.
    bool GetIsDefault() const override;
    /// "True" (ASCII case ignored) adds the member to the first template's set, anything else removes it;
    /// the set is stored into every selected template.
    void SetValue(fw::UnicodeView value) override;

protected:
    virtual bool InSet(const TQXStyleTemplate& styleTemplate) const = 0;
    /// Gives every selected template the first one's set with the member included or excluded, directly
    /// (no setter).
    virtual void Store(bool include) const = 0;
    TQXStyleTemplate& TemplateAt(int index) const;

private:
    std::string FMemberName;
};

class TQXValidParaPropertiesElementProperty : public TQXLargeSetElementProperty {
    FW_CLASS(TQXValidParaPropertiesElementProperty, TQXLargeSetElementProperty)

public:
    TQXValidParaPropertiesElementProperty(const fw::TPropertyEditor& parent, TQXParaInfoProperty element);
    TQXParaInfoProperty FElement;

protected:
    bool InSet(const TQXStyleTemplate& styleTemplate) const override;
    void Store(bool include) const override;
};

class TQXValidTextPropertiesElementProperty : public TQXLargeSetElementProperty {
    FW_CLASS(TQXValidTextPropertiesElementProperty, TQXLargeSetElementProperty)

public:
    TQXValidTextPropertiesElementProperty(const fw::TPropertyEditor& parent, TQXFontInfoProperty element);
    TQXFontInfoProperty FElement;

protected:
    bool InSet(const TQXStyleTemplate& styleTemplate) const override;
    void Store(bool include) const override;
};

} // namespace folian
