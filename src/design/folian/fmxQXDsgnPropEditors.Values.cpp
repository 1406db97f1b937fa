// Code pages by name, and lengths with their units.

#include "design/folian/fmxQXDsgnPropEditors.h"

#include "document/fmxQXDocParams.h"
#include "foundation/fmxQXCodePages.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXBack.h"
#include "printing/fmxPtblQX.h"
#include "printing/fmxQXPP.h"
#include "style/fmxQXStyle.Infos.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

namespace folian {

namespace {

// Converts code pages to names and back, and draws lengths followed by their unit. Drawing goes
// from `ValueDrawing` through `CommonUnitName` and `Common` to the virtual `GetUnitName`, asked
// per selected object, so a descendant only overrides the rule for its unit. The two base length
// editors ask a replaceable hook first, then search from the object to the one that holds the
// units. An empty string means "no unit" throughout and ends in the designer's own drawing.
template <class T> const T* As(const fw::TObject* obj)
{
    return obj && obj->InheritsFrom(T::StaticClass()) ? static_cast<const T*>(obj) : nullptr;
}

/// The owner of a collection item's collection; null when it has none.
fw::TPersistent* CollectionOwner(const fw::TCollectionItem& item)
{
    return item.Collection() ? item.Collection()->GetOwner() : nullptr;
}

/// The unit of style lengths of the object: its style sheet's, found through its owners.
fw::UnicodeString StyleUnitsOf(fw::TPersistent* obj)
{
    // Owners form a short chain; the bound guards against an owner loop.
    for (int depth = 0; obj && depth < 16; ++depth) {
        if (auto* sheet = As<TQXStyle>(obj))
            return fw::Utf8ToUnicode(QXGetQXStyleUnitsName(sheet->Units()));
        // A viewer leads to its style sheet, not to its owner. If `Style()` gives null, the loop
        // ends and there is no unit.
        if (auto* viewer = As<TCustomFolian>(obj))
            obj = viewer->Style();
        else if (auto* info = As<TCustomQXInfo>(obj)) {
            fw::TPersistent* owner = CollectionOwner(*info);
            // An info outside any collection may be held by a style template; the search then goes
            // on from the owner of the template's collection. If that fails too, `obj` becomes
            // null and the result is empty.
            if (!owner)
                if (auto* styleTemplate = As<TQXStyleTemplate>(info->GetOwner()))
                    owner = CollectionOwner(*styleTemplate);
            obj = owner;
        } else if (auto* level = As<TQXListLevel>(obj))
            obj = CollectionOwner(*level);
        else if (auto* tab = As<TQXTabInfo>(obj))
            obj = CollectionOwner(*tab);
        else if (As<TQXBorder>(obj) || As<TQXBackgroundRect>(obj) || As<TQXRect>(obj)
            || As<TQXBackgroundProperties>(obj))
            obj = obj->GetOwner();
        else
            return {};
    }
    return {};
}

// Indexed by the ordinal of `TQXUnits`, so the order here must follow the enumeration. The blank
// belongs to the suffix because the first one has none.
constexpr std::u16string_view UnitSuffixes[] = {u"'", u" cm", u" mm", u" pc", u" px", u" pt"};

fw::UnicodeString SuffixOf(TQXUnits units)
{
    // The cast to an unsigned type makes a negative ordinal huge, so the one comparison below
    // rejects values on both sides of the table.
    auto index = static_cast<std::size_t>(units);
    return index < std::size(UnitSuffixes) ? fw::UnicodeString(UnitSuffixes[index]) : fw::UnicodeString();
}

/// The unit that every live selected object gives; empty when any gives none or two differ.
template <class Ask> fw::UnicodeString Common(const fw::TPropertyEditor& editor, Ask ask)
{
    fw::UnicodeString common;
    bool first = true;
    for (int i = 0; i < editor.PropCount(); ++i) {
        fw::TPersistent* obj = editor.GetComponent(i);
        // A null entry is skipped and does not count as an object without a unit: "px", null, "px"
        // still gives "px".
        if (!obj)
            continue;
        fw::UnicodeString unit = ask(obj);
        // `first` keeps the first unit from being compared with the still empty `common`. "px"
        // then "tw" returns empty at the second object.
        if (unit.empty() || (!first && unit != common))
            return {};
        common = unit;
        first = false;
    }
    return common;
}

constexpr float DrawingInset = 1;

} // namespace

// --- Code pages

fw::TPropertyAttributes TQXCodePageProperty::GetAttributes() const
{
    return {fw::paValueList, fw::paMultiSelect, fw::paRevertable};
}

fw::UnicodeString TQXCodePageProperty::GetValue() const
{
    return CodePageToIdent(static_cast<TQXCodePage>(GetOrdValue()));
}

std::vector<fw::UnicodeString> TQXCodePageProperty::GetValues() const
{
    std::vector<fw::UnicodeString> values;
    GetCodePageValues([&](fw::UnicodeView name) { values.emplace_back(name); });
    return values;
}

void TQXCodePageProperty::SetValue(fw::UnicodeView value)
{
    TQXCodePage codePage = 0;
    // `codePage` is used only after a successful lookup; other text, such as a typed number, is
    // left to the integer editor.
    if (IdentToCodePage(value, codePage))
        SetOrdValue(codePage);
    else
        fw::TIntegerProperty::SetValue(value);
}

// --- Lengths in style units

fw::UnicodeString TQXStyleLengthProperty::GetUnitName(
    fw::TPersistent* component, std::string_view propName, std::int64_t) const
{
    if (!component)
        return {};
    // Calling an empty `std::function` throws, hence the test. An empty answer from the hook is no
    // final answer: the style sheet is asked next.
    if (QXGetUnitNameFunc)
        if (fw::UnicodeString unit = QXGetUnitNameFunc(component, propName); !unit.empty())
            return unit;
    return StyleUnitsOf(component);
}

fw::UnicodeString TQXStyleLengthProperty::CommonUnitName() const
{
    // Read once for the whole selection. With `TQXDualLengthProperty`, a first value of -50000
    // therefore shows the percentage unit even if other selected objects hold lengths.
    std::int64_t value = GetOrdValue();
    std::string name = fw::UnicodeToUtf8(GetName());
    return Common(*this, [&](fw::TPersistent* obj) { return GetUnitName(obj, name, value); });
}

fw::TPropertyValueDrawing TQXStyleLengthProperty::ValueDrawing(const fw::TRectF& rect) const
{
    fw::UnicodeString value = GetVisualValue();
    fw::UnicodeString unit = CommonUnitName();
    if (value.empty() || unit.empty())
        return {};
    return {true, value + u" " + unit, {rect.Left + DrawingInset, rect.Top + DrawingInset}};
}

fw::UnicodeString TQXDualLengthProperty::GetUnitName(
    fw::TPersistent* component, std::string_view propName, std::int64_t value) const
{
    // The sign alone decides, before hook and style sheet are asked. The text reads on from the
    // number: "-50000 / -1000 %" is 50 %. Zero counts as a length.
    if (value < 0)
        return u"/ -1000 %";
    return TQXStyleLengthProperty::GetUnitName(component, propName, value);
}

fw::UnicodeString TQXDualSignedLengthProperty::GetUnitName(
    fw::TPersistent* component, std::string_view propName, std::int64_t value) const
{
    // Each offset has its own kind, so the name selects which one to read. Names are compared
    // without case, and a property with another name gets no unit, not even from the hook.
    bool horizontal = fw::SameText(propName, "HorizontalOffset");
    if (!horizontal && !fw::SameText(propName, "VerticalOffset"))
        return {};
    // A percentage is positive or negative here, so the kind decides and not the sign: 25000 /
    // 1000 % is 25 %. Null or another class falls through to the base rule.
    if (auto* back = As<TQXBackgroundProperties>(component)) {
        TQXDualSignedLengthKind kind = horizontal ? back->HorizontalOffsetKind() : back->VerticalOffsetKind();
        if (kind == qxdslkPercent)
            return u"/ 1000 %";
    }
    return TQXStyleLengthProperty::GetUnitName(component, propName, value);
}

fw::UnicodeString TQXLineSpacingValueProperty::GetUnitName(
    fw::TPersistent* component, std::string_view propName, std::int64_t value) const
{
    // Percent spacing must be caught first, or the number would be shown with the style sheet's
    // length unit.
    if (auto* para = As<TCustomQXParaInfo>(component); para && para->LineSpacingType == qxlsPercent)
        return u"%";
    return TQXStyleLengthProperty::GetUnitName(component, propName, value);
}

// --- Lengths in user units

fw::UnicodeString TQXLengthProperty::GetUnitName(fw::TPersistent* component, std::string_view propName) const
{
    if (!component)
        return {};
    if (QXGetQXUnitNameFunc)
        if (fw::UnicodeString unit = QXGetQXUnitNameFunc(component, propName); !unit.empty())
            return unit;
    fw::TPersistent* obj = component;
    for (int depth = 0; obj && depth < 16; ++depth) {
        if (auto* params = As<TQXDocParameters>(obj))
            return SuffixOf(params->Units);
        if (auto* print = As<TQXPrint>(obj))
            return SuffixOf(print->Units());
        if (auto* printable = As<TPrintableQX>(obj))
            return SuffixOf(printable->FUnits);
        // Only a `TQXUnitsRect` passes the question on to its owner; an object of another class
        // ends the search. A rectangle owned by document parameters thus takes their units.
        if (!As<TQXUnitsRect>(obj))
            return {};
        obj = obj->GetOwner();
    }
    return {};
}

fw::UnicodeString TQXLengthProperty::CommonUnitName() const
{
    std::string name = fw::UnicodeToUtf8(GetName());
    return Common(*this, [&](fw::TPersistent* obj) { return GetUnitName(obj, name); });
}

fw::TPropertyValueDrawing TQXLengthProperty::ValueDrawing(const fw::TRectF& rect) const
{
    fw::UnicodeString value = GetVisualValue();
    fw::UnicodeString unit = CommonUnitName();
    if (value.empty() || unit.empty())
        return {};
    // No blank is added because the suffix brings its own: "2.5" and " cm" give "2.5 cm", "1" and
    // "'" give "1'".
    return {true, value + unit, {rect.Left + DrawingInset, rect.Top + DrawingInset}};
}

} // namespace folian
