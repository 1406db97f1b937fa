// Style-template names, ids and collections, and the large property sets of templates.

#include "design/folian/fmxQXDsgnPropEditors.h"

#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.Infos.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

namespace folian {

// --- Names

namespace {

/// A name, or a pattern with "%d" and the numbers that fill it.
struct TTemplateNameRow {
    std::u16string_view Name;
    // The defaults make an empty range, 0 to -1, which is how a row without numbers is recognised.
    int From = 0;
    int To = -1;
};

// The names are offered in this order. A row such as {u"heading %d", 1, 9} stands for nine of
// them.
constexpr TTemplateNameRow TemplateNames[] = {
    {u"Normal"},
    {u"Normal Indent"},
    {u"heading %d", 1, 9},
    {u"List Bullet"},
    {u"List Bullet %d", 2, 5},
    {u"List Number"},
    {u"List Number %d", 2, 5},
    {u"List"},
    {u"List %d", 2, 5},
    {u"List Paragraph"},
    {u"Block Text"},
    {u"Body Text"},
    {u"Body Text %d", 2, 5},
    {u"Body Text Indent"},
    {u"Body Text Indent %d", 2, 5},
    {u"Body Text First Indent"},
    {u"Body Text First Indent %d", 2, 5},
    {u"Hyperlink"},
    {u"FollowedHyperlink"},
    {u"Plain Text"},
    {u"Title"},
    {u"Normal (Web)"},
    {u"HTML Code"},
    {u"HTML Acronym"},
    {u"HTML Definition"},
    {u"HTML Keyboard"},
    {u"HTML Sample"},
    {u"HTML Variable"},
    {u"HTML Typewriter"},
    {u"HTML Preformatted"},
    {u"HTML Cite"},
    {u"Subtitle"},
    {u"Emphasis"},
    {u"Subtle Emphasis"},
    {u"Intense Emphasis"},
    {u"Strong"},
    {u"Quote"},
    {u"Intense Quote"},
    {u"Subtle Reference"},
    {u"Intense Reference"},
    {u"Book Title"},
    {u"caption"},
    {u"Bibliography"},
    {u"header"},
    {u"footer"},
    {u"endnote reference"},
    {u"footnote reference"},
    {u"Sidenote Reference"},
    {u"annotation reference"},
    {u"endnote text"},
    {u"footnote text"},
    {u"Sidenote Text"},
    {u"page number"},
    {u"line number"},
};

} // namespace

fw::TPropertyAttributes TQXStyleTemplateNameProperty::GetAttributes() const
{
    // Starts from the attributes of a string property and takes out multiple selection, so a name
    // is edited for one template at a time. The list only suggests names.
    return (fw::TStringProperty::GetAttributes() - fw::TPropertyAttributes{fw::paMultiSelect, fw::paRevertable})
        + fw::paValueList;
}

std::vector<fw::UnicodeString> TQXStyleTemplateNameProperty::GetValues() const
{
    std::vector<fw::UnicodeString> names;
    for (const auto& row : TemplateNames) {
        // A plain name is added as it stands, without going through `Format`.
        if (row.To < row.From) {
            names.emplace_back(row.Name);
            continue;
        }
        // Both ends count: {u"List %d", 2, 5} gives "List 2", "List 3", "List 4" and "List 5".
        for (int n = row.From; n <= row.To; ++n)
            names.push_back(fw::Format(row.Name, n));
    }
    return names;
}

// --- Ids

namespace {

// These three are shown in place of a template and are recognised again by `SetValue`, so both
// directions must use the same constants.
constexpr std::u16string_view NoneText = u"(none)";
constexpr std::u16string_view ErrorText = u"(error)";
constexpr std::u16string_view UnknownText = u"(unknown)";

fw::UnicodeString TemplateText(const TQXStyleTemplate& item)
{
    // A template "Normal" with id 12 becomes "Normal (id=12)". `IdInShownForm` reads this form
    // back, so the closing "=12)" part can't change in one place only.
    return fw::Format(u"%s (id=%d)", item.Name(), item.Id());
}

/// The id that text in the shown form names: the digits before the closing ")" back to an "=".
std::optional<int> IdInShownForm(fw::UnicodeView text)
{
    if (text.empty() || text.back() != u')')
        return std::nullopt;
    std::size_t end = text.size() - 1;
    // Reading from the end keeps digits, brackets or "=" within a template's name from being taken
    // for the id. In "Normal (id=12)", `end` is 13, the ")", and `start` moves back to 11, so two
    // characters, "12", are converted.
    std::size_t start = end;
    while (start > 0 && text[start - 1] >= u'0' && text[start - 1] <= u'9')
        --start;
    // The test for 0 comes first so that text such as "12)", which has nothing before its digits,
    // doesn't read in front of the string. A negative number is refused too, as a "-" and not "="
    // precedes its digits.
    if (start == 0 || text[start - 1] != u'=')
        return std::nullopt;
    return fw::TryStrToInt(text.substr(start, end - start));
}

} // namespace

fw::TPropertyAttributes TQXStyleTemplateIdProperty::GetAttributes() const
{
    // Multiple selection is not offered, which fits the methods below: they look at component 0
    // alone.
    return {fw::paValueList};
}

TQXStyleTemplateCollection& TQXStyleTemplateIdProperty::Templates() const
{
    // The property belongs either to a template, whose own collection is then the one to choose
    // from, or to a style. For a style the way leads through its collection to the sheet that owns
    // it, and from there to the sheet's templates.
    fw::TPersistent* obj = GetComponent(0);
    if (auto* styleTemplate
        = obj && obj->InheritsFrom(TQXStyleTemplate::StaticClass()) ? static_cast<TQXStyleTemplate*>(obj) : nullptr)
        return fw::CheckedCast<TQXStyleTemplateCollection>(styleTemplate->Collection());
    auto& info = fw::CheckedCast<TCustomQXInfo>(obj);
    fw::TCollection* styles = info.Collection();
    auto& sheet = fw::CheckedCast<TQXStyle>(styles ? styles->GetOwner() : nullptr);
    return fw::CheckedCast<TQXStyleTemplateCollection>(sheet.StyleTemplates());
}

fw::UnicodeString TQXStyleTemplateIdProperty::GetValue() const
{
    if (!GetComponent(0))
        return fw::UnicodeString(ErrorText);
    std::int64_t id = GetOrdValue();
    // Zero and negative ids both count as no template here, while `SetValue` writes -1 for that.
    if (id <= 0)
        return fw::UnicodeString(NoneText);
    // An id that no template has, perhaps after its template was removed, is shown as unknown and
    // keeps its stored value.
    TQXStyleTemplate* found = Templates().FindItemById(static_cast<int>(id));
    return found ? TemplateText(*found) : fw::UnicodeString(UnknownText);
}

std::vector<fw::UnicodeString> TQXStyleTemplateIdProperty::GetValues() const
{
    // The entry for no template comes first and is offered even when there are no templates or no
    // component.
    std::vector<fw::UnicodeString> values{fw::UnicodeString(NoneText)};
    fw::TPersistent* obj = GetComponent(0);
    if (!obj)
        return values;
    TQXStyleTemplateCollection& templates = Templates();
    // Stays null when a style is edited. A style is not part of the parent chain, so the whole
    // collection is offered to it.
    const auto* edited
        = obj->InheritsFrom(TQXStyleTemplate::StaticClass()) ? static_cast<TQXStyleTemplate*>(obj) : nullptr;
    for (int i = 0; i < templates.Count(); ++i) {
        TQXStyleTemplate* item = templates.Items(i);
        // Choosing the template itself or a descendant would close a loop of parents.
        if (edited && edited->IsAncestorFor(item))
            continue;
        values.push_back(TemplateText(*item));
    }
    return values;
}

void TQXStyleTemplateIdProperty::SetValue(fw::UnicodeView value)
{
    // An empty text and the three placeholders all clear the reference. "(unknown)" must be caught
    // here because it ends in ")" but holds no id.
    if (value.empty() || value == NoneText || value == ErrorText || value == UnknownText) {
        SetOrdValue(-1);
        return;
    }
    // Only the id counts; the name in front of it isn't compared with the template's.
    if (std::optional<int> id = IdInShownForm(value)) {
        SetOrdValue(*id);
        return;
    }
    // Anything else is treated as a number typed by hand, such as "12".
    fw::TIntegerProperty::SetValue(value);
}

// --- The collection

fw::TPropertyAttributes TQXStyleTemplateCollectionProperty::GetAttributes() const
{
    return fw::TCollectionProperty::GetAttributes() + fw::paSubProperties;
}

std::vector<fw::Owned<fw::TPropertyEditor>> TQXStyleTemplateCollectionProperty::GetProperties() const
{
    return fw::TCollectionProperty::GetProperties();
}

// --- Large sets

namespace {

// A pointer to one of the template's set fields, which lets `StoreInto` serve both the paragraph
// and the text properties.
template <class E> using MemberOf = fw::Set<E> TQXStyleTemplate::*;

template <class E> std::vector<std::string_view> NamesInSet(const fw::Set<E>& set)
{
    std::vector<std::string_view> names;
    // The position in the name table is cast to the enumerator, so this relies on enumerators
    // numbered from 0 without gaps. The names come out in that order, not in the order of
    // inclusion.
    const auto& all = fw::EnumNames<E>();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (set.Has(static_cast<E>(i)))
            names.push_back(all[i]);
    return names;
}

template <class Element, class E>
std::vector<fw::Owned<fw::TPropertyEditor>> ElementsOf(const fw::TPropertyEditor& parent)
{
    std::vector<fw::Owned<fw::TPropertyEditor>> elements;
    elements.reserve(std::size_t(fw::EnumCount<E>()));
    // One editor is made for each enumerator, whether or not it is in the set, so that a missing
    // member can be switched on as well.
    for (int i = 0; i < fw::EnumCount<E>(); ++i)
        elements.push_back(fw::Make<Element>(parent, static_cast<E>(i)));
    return elements;
}

/// Gives every live selected template the first one's set with the member changed, into the field.
template <class E> void StoreInto(const fw::TPropertyEditor& editor, MemberOf<E> field, E member, bool include)
{
    std::vector<TQXStyleTemplate*> templates;
    // Components that are gone give null and are skipped; with none left, nothing is written.
    for (int i = 0; i < editor.PropCount(); ++i)
        if (fw::TPersistent* obj = editor.GetComponent(i))
            templates.push_back(&fw::CheckedCast<TQXStyleTemplate>(obj));
    if (templates.empty())
        return;
    // The set is a copy of the first template's. With {A} and {B} selected, including C gives both
    // {A, C}: the second loses B, because whole sets are assigned and not single members.
    fw::Set<E> set = templates.front()->*field;
    if (include)
        set.Include(member);
    else
        set.Exclude(member);
    for (TQXStyleTemplate* item : templates)
        item->*field = set;
}

} // namespace

fw::TPropertyAttributes TQXLargeSetEditProperty::GetAttributes() const
{
    // Read-only applies to the text in brackets; the set is changed through its sub-properties,
    // one member at a time.
    return {fw::paSubProperties, fw::paMultiSelect, fw::paReadOnly, fw::paRevertable};
}

fw::UnicodeString TQXLargeSetEditProperty::GetValue() const
{
    // Two members give "[first,second]" without a space, and an empty set gives "[]".
    fw::UnicodeString text = u"[";
    std::vector<std::string_view> names = MembersInSet();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += u',';
        text += fw::Utf8ToUnicode(names[i]);
    }
    return text + u"]";
}

std::vector<std::string_view> TQXValidParaPropertiesEditProperty::MembersInSet() const
{
    // With several templates selected, the text describes the first.
    return NamesInSet(fw::CheckedCast<TQXStyleTemplate>(GetComponent(0)).ValidParaProperties);
}

std::vector<fw::Owned<fw::TPropertyEditor>> TQXValidParaPropertiesEditProperty::MakeElements() const
{
    // The element editor and the enumeration must belong together, since each enumerator is passed
    // to the element's constructor.
    return ElementsOf<TQXValidParaPropertiesElementProperty, TQXParaInfoProperty>(*this);
}

std::vector<std::string_view> TQXValidTextPropertiesEditProperty::MembersInSet() const
{
    return NamesInSet(fw::CheckedCast<TQXStyleTemplate>(GetComponent(0)).ValidTextProperties);
}

std::vector<fw::Owned<fw::TPropertyEditor>> TQXValidTextPropertiesEditProperty::MakeElements() const
{
    // The counterpart for text properties, over the font enumeration.
    return ElementsOf<TQXValidTextPropertiesElementProperty, TQXFontInfoProperty>(*this);
}

TQXLargeSetElementProperty::TQXLargeSetElementProperty(const fw::TPropertyEditor& parent, std::string_view memberName)
    : fw::TNestedProperty(parent), FMemberName(memberName)
{
}

fw::UnicodeString TQXLargeSetElementProperty::GetName() const
{
    return fw::Utf8ToUnicode(FMemberName);
}

fw::TPropertyAttributes TQXLargeSetElementProperty::GetAttributes() const
{
    return {fw::paValueList, fw::paMultiSelect, fw::paSortList};
}

TQXStyleTemplate& TQXLargeSetElementProperty::TemplateAt(int index) const
{
    // Meant for an index whose component is present. `AllEqual` and `StoreInto`, which go through
    // the whole selection, test for null themselves.
    return fw::CheckedCast<TQXStyleTemplate>(GetComponent(index));
}

fw::UnicodeString TQXLargeSetElementProperty::GetValue() const
{
    return InSet(TemplateAt(0)) ? u"True" : u"False";
}

std::vector<fw::UnicodeString> TQXLargeSetElementProperty::GetValues() const
{
    return {u"False", u"True"};
}

bool TQXLargeSetElementProperty::AllEqual() const
{
    // Only this one member is compared, not the sets. For {A, B} and {A, C} the editor of A
    // reports equal and that of B does not. Missing components are passed over, and a single
    // selection is equal without a comparison.
    bool first = InSet(TemplateAt(0));
    for (int i = 1; i < PropCount(); ++i)
        if (fw::TPersistent* obj = GetComponent(i); obj && InSet(fw::CheckedCast<TQXStyleTemplate>(obj)) != first)
            return false;
    return true;
}

bool TQXLargeSetElementProperty::GetIsDefault() const
{
    // A member counts as default when it is absent, judged by the first template.
    return !InSet(TemplateAt(0));
}

void TQXLargeSetElementProperty::SetValue(fw::UnicodeView value)
{
    // Only "True", as `SameText` compares it, includes the member; every other text excludes it.
    Store(fw::SameText(value, u"True"));
    // `Store` assigns the templates' fields directly, so the change has to be announced here,
    // after the write.
    Modified();
}

TQXValidParaPropertiesElementProperty::TQXValidParaPropertiesElementProperty(
    const fw::TPropertyEditor& parent, TQXParaInfoProperty element)
    : TQXLargeSetElementProperty(parent, fw::EnumName(element)), FElement(element)
{
}

bool TQXValidParaPropertiesElementProperty::InSet(const TQXStyleTemplate& styleTemplate) const
{
    // `FElement` does the lookup, while the name given to the base class is only for display; both
    // come from the same constructor argument.
    return styleTemplate.ValidParaProperties.Has(FElement);
}

void TQXValidParaPropertiesElementProperty::Store(bool include) const
{
    // The field passed here must be the one that `InSet` reads, or the editor would show one set
    // and change the other.
    StoreInto(*this, &TQXStyleTemplate::ValidParaProperties, FElement, include);
}

TQXValidTextPropertiesElementProperty::TQXValidTextPropertiesElementProperty(
    const fw::TPropertyEditor& parent, TQXFontInfoProperty element)
    : TQXLargeSetElementProperty(parent, fw::EnumName(element)), FElement(element)
{
}

bool TQXValidTextPropertiesElementProperty::InSet(const TQXStyleTemplate& styleTemplate) const
{
    return styleTemplate.ValidTextProperties.Has(FElement);
}

void TQXValidTextPropertiesElementProperty::Store(bool include) const
{
    // Differs from the paragraph version only in the field and the enumeration; the rule that the
    // first template's set is given to all applies here too.
    StoreInto(*this, &TQXStyleTemplate::ValidTextProperties, FElement, include);
}

} // namespace folian
