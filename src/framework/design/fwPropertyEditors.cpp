/*
 * Carries one property of a group of selected objects to and from the inspector. Reads take the
 * first object of the selection, while writes go through `LiveComponents`, look the property up in
 * each object's own class and end with one `Modified` call to the designer. The typed editors
 * parse the text before they write, so text that does not parse leaves the objects untouched. Part
 * editors either work on the nested objects (`TClassProperty`) or take over their parent's
 * selection and property name (`TNestedProperty`). `StandardPropertyEditor` maps a property's kind
 * to the editor class that serves it.
 */
#include "framework/design/fwPropertyEditors.h"

#include "framework/controls/fwDialogs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "framework/core/fwVariant.h"
#include "framework/design/fwDesigner.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwIdents.h"
#include "framework/streaming/fwPersistent.h"

namespace fw {

// --- The base ------------------------------------------------------------------------------------------

TPropertyEditor::TPropertyEditor(
    IDesigner& designer, std::span<TPersistent* const> selection, std::string_view propName)
    : FDesigner(&designer), FPropName(propName)
{
    // The span is read only here; the editor keeps links of its own, so the caller's array need
    // not outlive the constructor.
    FSelection.reserve(selection.size());
    for (TPersistent* obj : selection)
        FSelection.emplace_back(obj);
}

TPersistent* TPropertyEditor::GetComponent(int index) const
{
    // Tested before the cast, because -1 as an unsigned index would be huge. Positions stay stable
    // when an object goes: with three selected and the second deleted, index 1 gives null and
    // index 2 is still the third.
    if (index < 0 || index >= PropCount())
        throw EListError("Property editor selection index out of bounds (" + std::to_string(index) + ")");
    return FSelection[std::size_t(index)].Get();
}

const TPropInfo& TPropertyEditor::PropInfo(int index) const
{
    // A deleted object and a class without the property end in the same exception, so the getters
    // below test `GetComponent` for null before they call this.
    TPersistent* obj = GetComponent(index);
    const TPropInfo* prop = obj ? FindProperty(obj->ClassType(), FPropName) : nullptr;
    if (!prop)
        throw EPropertyError("Property " + FPropName + " has no object to edit");
    return *prop;
}

UnicodeString TPropertyEditor::GetName() const
{
    return Utf8ToUnicode(FPropName);
}

TPropertyAttributes TPropertyEditor::GetAttributes() const
{
    // Without `paMultiSelect` here, a derived editor has to add it in its override to be shown for
    // several components.
    return {paRevertable};
}

UnicodeString TPropertyEditor::GetValue() const
{
    TPersistent* obj = GetComponent(0);
    return obj ? GetPropText(*obj, FPropName) : UnicodeString();
}

void TPropertyEditor::SetValue(UnicodeView value)
{
    // The text is converted anew for each object, since the property may be of a different type in
    // each class.
    for (TPersistent* obj : LiveComponents())
        SetPropText(*obj, FPropName, value);
    Modified();
}

std::vector<UnicodeString> TPropertyEditor::GetValues() const
{
    return {};
}

std::vector<Owned<TPropertyEditor>> TPropertyEditor::GetProperties() const
{
    return {};
}

bool TPropertyEditor::AllEqual() const
{
    // Compares value texts, which works across classes. No live object or a single one counts as
    // agreement, and `live[0]` need not be selection index 0 when that object is gone.
    std::vector<TPersistent*> live = LiveComponents();
    if (live.size() < 2)
        return true;
    UnicodeString first = GetPropText(*live[0], FPropName);
    for (std::size_t i = 1; i < live.size(); ++i)
        if (GetPropText(*live[i], FPropName) != first)
            return false;
    return true;
}

bool TPropertyEditor::GetIsDefault() const
{
    TPersistent* obj = GetComponent(0);
    // The null test must come first: `PropInfo` throws for an object that is gone.
    return obj && PropInfo().IsDefault(*obj);
}

void TPropertyEditor::Edit() { }

UnicodeString TPropertyEditor::GetVisualValue() const
{
    return AllEqual() ? GetValue() : UnicodeString();
}

TPropertyValueDrawing TPropertyEditor::ValueDrawing(const TRectF&) const
{
    return {};
}

void TPropertyEditor::PropDrawValue(TCanvas& canvas, const TRectF& rect, bool selected) const
{
    TPropertyValueDrawing drawing = ValueDrawing(rect);
    // The layout needs its text before it is placed, because its height decides the vertical
    // position. For a `rect` with Top 10 and height 20 and a text 14 high, the top is 10 + (20 -
    // 14) / 2 = 13. A custom origin is used unchanged.
    TTextLayout layout(TFont(), drawing.Custom ? drawing.Text : GetVisualValue());
    layout.SetColor(selected ? 0xFFFFFFFF : 0xFF000000);
    layout.SetTopLeft(
        drawing.Custom ? drawing.Origin : TPointF{rect.Left + 2, rect.Top + (rect.Height() - layout.Height()) / 2});
    layout.Draw(canvas);
}

void TPropertyEditor::Modified() const
{
    FDesigner->Modified();
}

std::vector<TPersistent*> TPropertyEditor::LiveComponents() const
{
    // Gives plain pointers, good only as long as nothing deletes the objects. The methods here
    // therefore build the list anew for each operation and do not store it.
    std::vector<TPersistent*> live;
    for (const auto& link : FSelection)
        if (TPersistent* obj = link.Get())
            live.push_back(obj);
    return live;
}

std::int64_t TPropertyEditor::GetOrdValue() const
{
    TPersistent* obj = GetComponent(0);
    return obj ? PropInfo().GetOrdinal(*obj) : 0;
}

void TPropertyEditor::SetOrdValue(std::int64_t value) const
{
    // Looks up by class rather than through `PropInfo(index)`, because positions in the live list
    // no longer match selection indexes once an object is gone. The result is used without a null
    // test: it relies on the rule that every selected object publishes the property.
    for (TPersistent* obj : LiveComponents())
        FindProperty(obj->ClassType(), FPropName)->SetOrdinal(*obj, value);
    Modified();
}

double TPropertyEditor::GetFloatValue() const
{
    TPersistent* obj = GetComponent(0);
    return obj ? PropInfo().GetFloat(*obj) : 0;
}

void TPropertyEditor::SetFloatValue(double value) const
{
    for (TPersistent* obj : LiveComponents())
        FindProperty(obj->ClassType(), FPropName)->SetFloat(*obj, value);
    Modified();
}

UnicodeString TPropertyEditor::GetStrValue() const
{
    TPersistent* obj = GetComponent(0);
    return obj ? PropInfo().GetString(*obj) : UnicodeString();
}

void TPropertyEditor::SetStrValue(UnicodeView value) const
{
    for (TPersistent* obj : LiveComponents())
        FindProperty(obj->ClassType(), FPropName)->SetString(*obj, value);
    Modified();
}

TObject* TPropertyEditor::GetObjectValue() const
{
    // Null has two meanings here: the first object is gone, or its property holds no object.
    TPersistent* obj = GetComponent(0);
    return obj ? PropInfo().GetObject(*obj) : nullptr;
}

// --- The standard editors ------------------------------------------------------------------------------

TPropertyAttributes TIntegerProperty::GetAttributes() const
{
    return {paMultiSelect, paRevertable};
}

void TIntegerProperty::SetValue(UnicodeView value)
{
    std::string utf8 = UnicodeToUtf8(Trim(value));
    std::int32_t identValue = 0;
    // Identifiers are tried before numbers, and only for a property whose type names its values;
    // other properties go straight to the number.
    if (!PropInfo().IdentType().empty() && IdentToInt(PropInfo().IdentType(), utf8, identValue)) {
        SetOrdValue(identValue);
        return;
    }
    // Parsed as 64 bits whatever the property's size, so this step rejects only text that is no
    // such integer. Whether the number fits the property is left to `SetOrdinal`.
    std::optional<std::int64_t> number = TryStrToInt64(ByteView(utf8));
    if (!number)
        throw EConvertError("'" + UnicodeToUtf8(value) + "' is not a valid integer value");
    SetOrdValue(*number);
}

TPropertyAttributes TFloatProperty::GetAttributes() const
{
    return {paMultiSelect, paRevertable};
}

void TFloatProperty::SetValue(UnicodeView value)
{
    // Blanks around the number are accepted, but the error message below quotes the text as it was
    // typed.
    std::optional<double> number = TryStrToFloat(ByteView(UnicodeToUtf8(Trim(value))));
    if (!number)
        throw EConvertError("'" + UnicodeToUtf8(value) + "' is not a valid floating point value");
    SetFloatValue(*number);
}

TPropertyAttributes TStringProperty::GetAttributes() const
{
    return {paMultiSelect, paRevertable};
}

UnicodeString TStringProperty::GetValue() const
{
    // Only `pkString` is read directly; another kind, such as `pkAnsiString`, goes through the
    // base class's text conversion. `SetValue` makes the same test, and the two must stay in step
    // so that a shown text can be set back.
    if (PropInfo().Kind() == pkString)
        return GetStrValue();
    return TPropertyEditor::GetValue();
}

void TStringProperty::SetValue(UnicodeView value)
{
    if (PropInfo().Kind() == pkString)
        SetStrValue(value);
    else
        TPropertyEditor::SetValue(value);
}

TPropertyAttributes TEnumProperty::GetAttributes() const
{
    return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::vector<UnicodeString> TEnumProperty::GetValues() const
{
    // Booleans get fixed names here; `MemberNames` is asked only for the other kinds.
    if (PropInfo().Kind() == pkBoolean)
        return {u"False", u"True"};
    std::vector<UnicodeString> values;
    for (std::string_view name : PropInfo().MemberNames())
        values.push_back(Utf8ToUnicode(name));
    return values;
}

TPropertyAttributes TSetProperty::GetAttributes() const
{
    return {paMultiSelect, paRevertable};
}

TPropertyAttributes TClassProperty::GetAttributes() const
{
    return {paMultiSelect, paSubProperties, paReadOnly};
}

std::vector<Owned<TPropertyEditor>> TClassProperty::GetProperties() const
{
    std::vector<TPersistent*> nested;
    for (TPersistent* obj : LiveComponents()) {
        // One missing or non-persistent value means no parts at all, so that a part never edits
        // just some of the live objects. The class test is also what makes the `static_cast` below
        // valid.
        TObject* value = FindProperty(obj->ClassType(), UnicodeToUtf8(GetName()))->GetObject(*obj);
        if (!value || !value->InheritsFrom(TPersistent::StaticClass()))
            return {};
        nested.push_back(static_cast<TPersistent*>(value));
    }
    // Reached with an empty list when all selected objects are gone; an editor needs at least one
    // object.
    if (nested.empty())
        return {};
    return Designer().Registry().MakePropertyEditors(Designer(), nested);
}

TPropertyAttributes TCollectionProperty::GetAttributes() const
{
    // Replaces the inherited set, so neither sub-properties nor multiple selection are offered,
    // although `GetProperties` is inherited.
    return {paDialog, paReadOnly};
}

void TCollectionProperty::Edit()
{
    TPersistent* owner = GetComponent(0);
    TObject* value = GetObjectValue();
    if (owner && value)
        Designer().ShowCollectionEditor(*owner, UnicodeToUtf8(GetName()), CheckedCast<TCollection>(value));
}

TPropertyAttributes TStringListProperty::GetAttributes() const
{
    return {paMultiSelect, paDialog, paReadOnly, paRevertable};
}

UnicodeString TStringListProperty::GetValue() const
{
    return u"(" + Utf8ToUnicode(PropInfo().TypeName()) + u")";
}

void TStringListProperty::Edit()
{
    TPersistent* first = GetComponent(0);
    if (!first)
        return;
    // The dialog works on this copy, so cancelling changes nothing. An object without a list
    // starts with no lines.
    TStringList lines;
    if (const auto* value = static_cast<const TStrings*>(GetObjectValue()))
        lines.Assign(*value);
    if (!Designer().EditStrings(GetName(), lines))
        return;
    // Collected after the dialog has returned, so the pointers written through are not ones held
    // while it was open.
    for (TPersistent* obj : LiveComponents())
        FindProperty(obj->ClassType(), PropInfo().Name())->SetStrings(*obj, lines);
    Modified();
}

TPropertyAttributes TVariantProperty::GetAttributes() const
{
    return {paMultiSelect, paSubProperties, paRevertable};
}

std::vector<Owned<TPropertyEditor>> TVariantProperty::GetProperties() const
{
    std::vector<Owned<TPropertyEditor>> parts;
    parts.push_back(Make<TVariantTypeProperty>(*this));
    return parts;
}

TPropertyAttributes TComponentProperty::GetAttributes() const
{
    return {paMultiSelect, paRevertable};
}

TPropertyAttributes TFontNameProperty::GetAttributes() const
{
    return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::vector<UnicodeString> TFontNameProperty::GetValues() const
{
    return FontFamilies();
}

namespace {

std::vector<TPersistent*> SelectionOf(const TPropertyEditor& parent)
{
    std::vector<TPersistent*> selection;
    selection.reserve(std::size_t(parent.PropCount()));
    // Objects that are gone are passed on as null, which keeps the nested editor's indexes equal
    // to its parent's.
    for (int i = 0; i < parent.PropCount(); ++i)
        selection.push_back(parent.GetComponent(i));
    return selection;
}

} // namespace

// The parent's `GetName` must be the real property name, as it becomes the lookup key. An editor
// that names its part, such as `TVariantTypeProperty` with "Type", does not fit as a parent.
TNestedProperty::TNestedProperty(const TPropertyEditor& parent)
    : TPropertyEditor(parent.Designer(), SelectionOf(parent), UnicodeToUtf8(parent.GetName()))
{
}

namespace {

/// The kind's name without its prefix: "Double" for `vkDouble`.
std::string_view VariantKindName(TVariantKind kind)
{
    return EnumNames<TVariantKind>()[kind].substr(2);
}

} // namespace

TPropertyAttributes TVariantTypeProperty::GetAttributes() const
{
    return {paMultiSelect, paValueList, paSortList};
}

UnicodeString TVariantTypeProperty::GetValue() const
{
    TPersistent* obj = GetComponent(0);
    return obj ? Utf8ToUnicode(VariantKindName(PropInfo().GetVariant(*obj).Kind())) : UnicodeString();
}

std::vector<UnicodeString> TVariantTypeProperty::GetValues() const
{
    std::vector<UnicodeString> values;
    values.reserve(std::size_t(EnumCount<TVariantKind>()));
    // Relies on the kinds being numbered from 0 without gaps, as the search in `SetValue` does.
    for (int kind = 0; kind < EnumCount<TVariantKind>(); ++kind)
        values.push_back(Utf8ToUnicode(VariantKindName(static_cast<TVariantKind>(kind))));
    return values;
}

bool TVariantTypeProperty::AllEqual() const
{
    // Compares kinds, not values: two `vkInt32` values 1 and 2 agree here, though the parent
    // editor sees them as different.
    std::vector<TPersistent*> live = LiveComponents();
    for (std::size_t i = 1; i < live.size(); ++i)
        if (PropInfo().GetVariant(*live[i]).Kind() != PropInfo().GetVariant(*live[0]).Kind())
            return false;
    return true;
}

void TVariantTypeProperty::SetValue(UnicodeView value)
{
    std::string name = UnicodeToUtf8(Trim(value));
    int kind = 0;
    // Stops at the matching kind, or at the count when no name matches.
    while (kind < EnumCount<TVariantKind>() && !SameText(ByteView(name), VariantKindName(TVariantKind(kind))))
        ++kind;
    if (kind == EnumCount<TVariantKind>())
        throw EConvertError("'" + name + "' is not a variant type");
    const auto target = static_cast<TVariantKind>(kind);
    for (TPersistent* obj : LiveComponents()) {
        const TPropInfo& prop = *FindProperty(obj->ClassType(), PropInfo().Name());
        Variant current = prop.GetVariant(*obj);
        // Stays as constructed for `vkUnassigned`, which is why that target has no branch of its
        // own.
        Variant converted;
        if (target == vkNull)
            converted = Variant::Null();
        else if (target != vkUnassigned) {
            // An empty value gets a starting value to convert: Null set to `vkDouble` becomes 0
            // first and then a double, while `vkText` starts from empty text.
            if (current.IsUnassignedOrNull())
                current = target == vkText ? Variant(u"") : Variant(0);
            try {
                converted = current.ConvertTo(target);
            } catch (const EOverflow& error) {
                // Overflow is reported as a conversion error, so a value too large for the kind
                // looks to the caller like an unknown kind name; other exceptions pass unchanged.
                throw EConvertError(error.what());
            }
        }
        prop.SetVariant(*obj, converted);
    }
    Modified();
}

ClassRef<TPropertyEditor> StandardPropertyEditor(const TPropInfo& prop)
{
    // Works from the kind alone, so a font name gets the plain string editor here. A kind without
    // a case falls through to the base editor, which edits through the general text conversion.
    switch (prop.Kind()) {
    case pkInteger:
        return ClassOf<TIntegerProperty>();
    case pkBoolean:
    case pkEnumeration:
        return ClassOf<TEnumProperty>();
    case pkSet:
        return ClassOf<TSetProperty>();
    case pkFloat:
        return ClassOf<TFloatProperty>();
    case pkString:
    case pkAnsiString:
        return ClassOf<TStringProperty>();
    case pkObject:
        return ClassOf<TClassProperty>();
    case pkCollection:
        return ClassOf<TCollectionProperty>();
    case pkComponent:
        return ClassOf<TComponentProperty>();
    case pkStringList:
        return ClassOf<TStringListProperty>();
    case pkVariant:
        return ClassOf<TVariantProperty>();
    }
    return ClassOf<TPropertyEditor>();
}

} // namespace fw
