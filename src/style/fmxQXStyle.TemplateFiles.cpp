/*
 * Copies, merges, sorts and lists style templates, and moves them through INI data, template files
 * and component streams. Parent and next links exist both as ids and as pointers, and ids mean
 * something only within one collection, so copying first creates the templates and then links
 * them. Reading a template file fills a temporary collection, converts its units and only then
 * replaces or merges into the real one. The functions that work on whole files or streams turn
 * exceptions into a false result.
 */
#include "style/fmxQXStyle.Ini.h"

#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "framework/streaming/fwFiler.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <span>
#include <unordered_map>

namespace folian {

namespace {

// Template files use this one section; the section argument of SaveToINIEx and LoadFromINIEx is
// ignored.
constexpr fw::UnicodeView templateFileSection = u"Styles";

/// "ST%s" with the index after it.
fw::UnicodeString TemplatePattern(int index)
{
    return u"ST%s" + fw::IntToStr(index);
}

/// The pattern of the paragraph style of the template written under `templatePattern`.
fw::UnicodeString TemplateParaPattern(fw::UnicodeView templatePattern)
{
    // An empty name leaves the bare stem, so "ST%s2" leads to "ST2Para%s". Saving, loading and the
    // count of tabs all use this function, which keeps their keys the same.
    return QXIniKey(templatePattern, u"") + u"Para%s";
}

/// The members of a set by name without their four-letter prefix, separated by blanks.
template <class E> TQXUnicodeString SetToText(const fw::Set<E>& set)
{
    TQXUnicodeString text;
    for (E member : set) {
        if (!text.empty())
            text += u' ';
        // The prefix is cut by length, so this suits enumerations whose names begin with exactly
        // four prefix letters; TextToSet puts it back.
        text += fw::Utf8ToUnicode(fw::EnumNames<E>()[member].substr(4));
    }
    return text;
}

/// The members named in `text` (blank-separated, prefix left out); unknown names are ignored.
template <class E> fw::Set<E> TextToSet(fw::UnicodeView text, std::string_view prefix)
{
    fw::Set<E> set;
    const auto& names = fw::EnumNames<E>();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(u' ', at);
        if (end == fw::UnicodeView::npos)
            end = text.size();
        // Two blanks in a row give an empty word, which becomes the bare prefix and is looked up
        // like other names.
        std::string name = std::string(prefix) + fw::UnicodeToUtf8(text.substr(at, end - at));
        // The position of a name in the table is the ordinal of its member; case is ignored.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (fw::SameText(fw::ByteView(names[i]), fw::ByteView(name)))
                set.Include(static_cast<E>(i));
        at = end + 1;
    }
    return set;
}

/// A new template of the class of `source` (or of the item class) at the end of `templates`.
TQXStyleTemplate* AddLike(fw::TCollection& templates, const TQXStyleTemplate& source)
{
    // A source class that does not descend from this collection's item class is not used, so the
    // collection keeps to items of its own kind.
    fw::ClassRef<fw::TCollectionItem> itemClass = source.InheritsFrom(templates.ItemClass().Info())
        ? fw::ClassRef<fw::TCollectionItem>::Cast(source.ClassType())
        : templates.ItemClass();
    return static_cast<TQXStyleTemplate*>(templates.Add(itemClass));
}

TQXUnicodeString GetTSetStr(TQXFontInfoProperties set)
{
    return SetToText(set);
}

TQXUnicodeString GetPSetStr(TQXParaInfoProperties set)
{
    return SetToText(set);
}

TQXFontInfoProperties GetTSetVal(fw::UnicodeView text)
{
    return TextToSet<TQXFontInfoProperty>(text, "qxfi");
}

TQXParaInfoProperties GetPSetVal(fw::UnicodeView text)
{
    return TextToSet<TQXParaInfoProperty>(text, "qxpi");
}

/// Ordinal and case-sensitive.
bool CompareStyleTemplateNames(const TQXStyleTemplate* a, const TQXStyleTemplate* b)
{
    // Equal names compare as not less, so the stable sort keeps them in their former order.
    return QXCompareStringsW(a->Name(), b->Name()) < 0;
}

/// `SetParentId` for templates that come from elsewhere, whose links were never checked against this
/// collection: a parent that it refuses (of the wrong kind, or closing a loop) leaves the template
/// without one, and the copy goes on.
void LinkParent(TQXStyleTemplate& styleTemplate, int parentId)
{
    try {
        // Only EFolianError is taken as a refusal; other exceptions reach the caller.
        styleTemplate.SetParentId(parentId);
    } catch (const EFolianError&) {
    }
}

/// Links `here` to the templates of `templates` named like the resolved parent and next template of
/// `from`, a template of another collection. With `keepOwnNext` a template that is its own next keeps
/// the next that `here` has.
void LinkByName(
    TQXStyleTemplateCollection& templates, TQXStyleTemplate& here, const TQXStyleTemplate& from, bool keepOwnNext)
{
    // Names are used because an id from the other collection may belong to a different template
    // here. When no template has the name, the link that `here` already has stays.
    if (from.Parent())
        if (TQXStyleTemplate* parent = templates.FindItemByName(from.Parent()->Name()))
            LinkParent(here, parent->GetId());
    // Without `keepOwnNext`, a template that follows itself is looked up by its own name, so a
    // uniquely named copy follows itself too.
    if (from.Next() && !(keepOwnNext && from.Next() == &from))
        if (TQXStyleTemplate* next = templates.FindItemByName(from.Next()->Name()))
            here.SetNextId(next->GetId());
}

} // namespace

// --- Copying templates

void TQXStyleTemplate::Assign(const fw::TPersistent* source)
{
    // A null source or one of another type also ends up in the base class, which decides what to
    // do with it.
    const auto* other = dynamic_cast<const TQXStyleTemplate*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    if (other == this)
        return;
    FTextStyle->Assign(other->FTextStyle.get());
    FParaStyle->Assign(other->FParaStyle.get());
    // Ids are copied only between templates of one collection, where they name the same items. For
    // other sources the caller must set the links. Two templates outside any collection do not
    // count as siblings.
    if (Collection() && Collection() == other->Collection()) {
        FParentId = other->FParentId;
        FNextId = other->FNextId;
        // Links follow the ids at once, so that none is left pointing at the former parent.
        UpdateReferences();
    }
    SetName(other->FName);
    SetKind(other->FKind);
    QuickAccess = other->QuickAccess;
    ValidTextProperties = other->ValidTextProperties;
    ValidParaProperties = other->ValidParaProperties;
}

// Takes over the ids and the kind exactly as stored, without resolving the links. Call
// UpdateReferences once all templates are in place, as ReplaceWith does.
void TQXStyleTemplate::CopyAsLoaded(const TQXStyleTemplate& source)
{
    Assign(&source);
    SetIdValue(source.FId);
    FParentId = source.FParentId;
    FNextId = source.FNextId;
    // Written directly, so the kind ends up equal to the source's whatever SetKind did with it.
    FKind = source.FKind;
}

void TQXStyleTemplateCollection::Assign(const fw::TPersistent* source)
{
    if (const auto* other = dynamic_cast<const TQXStyleTemplateCollection*>(source)) {
        // A plain assignment does not carry over the ids; the links are rebuilt between the
        // copies.
        AssignStyleTemplates(*other, false);
        return;
    }
    TCollection::Assign(source);
}

void TQXStyleTemplateCollection::AssignStyleTemplates(const TQXStyleTemplateCollection& source, bool copyIds)
{
    // Copying starts by clearing this collection, which would empty the source too if they were
    // the same.
    if (&source == this)
        return;
    BeginUpdate();
    try {
        CopyTemplates(source, copyIds);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TQXStyleTemplateCollection::CopyTemplates(const TQXStyleTemplateCollection& source, bool copyIds)
{
    Clear();
    // Maps each source template to its copy, so links can be translated once all copies exist; a
    // parent may stand later in the list than its child.
    std::unordered_map<const TQXStyleTemplate*, TQXStyleTemplate*> copies;
    for (int i = 0; i < source.Count(); ++i) {
        const TQXStyleTemplate* from = source.Items(i);
        TQXStyleTemplate* copy = AddLike(*this, *from);
        copy->Assign(from);
        copies.emplace(from, copy);
    }
    for (int i = 0; i < source.Count(); ++i) {
        const TQXStyleTemplate* from = source.Items(i);
        TQXStyleTemplate* copy = copies[from];
        if (copyIds) {
            // With copied ids this pass sets ids only. Linking waits for the loop below, because a
            // link may name a template whose copy has not yet received its id.
            copy->SetIdValue(from->FId);
            continue;
        }
        // A link to a template outside the source collection has no copy to point at and is
        // dropped.
        if (from->FParent && copies.contains(from->FParent))
            LinkParent(*copy, copies[from->FParent]->GetId());
        if (from->FNext && copies.contains(from->FNext))
            copy->SetNextId(copies[from->FNext]->GetId());
    }
    if (copyIds)
        for (int i = 0; i < source.Count(); ++i) {
            const TQXStyleTemplate* from = source.Items(i);
            TQXStyleTemplate* copy = copies[from];
            LinkParent(*copy, from->FParentId);
            copy->SetNextId(from->FNextId);
        }
}

void TQXStyleTemplateCollection::ReplaceWith(const TQXStyleTemplateCollection& loaded)
{
    if (&loaded == this)
        return;
    BeginUpdate();
    try {
        Clear();
        for (int i = 0; i < loaded.Count(); ++i) {
            const TQXStyleTemplate* from = loaded.Items(i);
            // Links are stored as bare ids here and resolved by one UpdateReferences call after
            // the last template, so a child may come before its parent.
            AddLike(*this, *from)->CopyAsLoaded(*from);
        }
        UpdateReferences();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Adds the templates of `other` whose names are new here; those already present stay as they are.
// Entry i of `map` receives the index here of template i of `other`: merging B, C into A, B gives
// 1, 2.
void TQXStyleTemplateCollection::MergeWith(const TQXStyleTemplateCollection& other, TQXIntegerList* map)
{
    if (map)
        map->Clear();
    std::vector<std::pair<TQXStyleTemplate*, const TQXStyleTemplate*>> appended;
    for (int i = 0; i < other.Count(); ++i) {
        const TQXStyleTemplate* from = other.Items(i);
        // Templates appended earlier in this loop are found as well, so a name that occurs twice
        // in `other` is normally added once and both map entries share its index.
        int index = FindByName(from->Name());
        if (index < 0) {
            TQXStyleTemplate* copy = Add();
            copy->Assign(from);
            appended.emplace_back(copy, from);
            index = Count() - 1;
        }
        if (map)
            map->Add(index);
    }
    // Linking comes after the loop because a parent or next template may itself be appended later.
    // Only new templates are linked.
    for (auto [copy, from] : appended)
        LinkByName(*this, *copy, *from, false);
}

// --- Ordering and listing

void TQXStyleTemplateCollection::Sort()
{
    // The order is worked out on a separate list, since SetIndex moves items within the
    // collection. Placing them from the front leaves the positions already filled undisturbed.
    std::vector<TQXStyleTemplate*> order;
    order.reserve(std::size_t(Count()));
    for (int i = 0; i < Count(); ++i)
        order.push_back(Items(i));
    std::stable_sort(order.begin(), order.end(), CompareStyleTemplateNames);
    for (int i = 0; i < int(order.size()); ++i)
        order[std::size_t(i)]->SetIndex(i);
}

void TQXStyleTemplateCollection::AssignToStrings(
    fw::TStringList& strings, bool withIds, TQXStyleTemplateKinds kinds, const TQXStyleTemplate* exclude) const
{
    strings.BeginUpdate();
    try {
        strings.Clear();
        for (int i = 0; i < Count(); ++i) {
            TQXStyleTemplate* t = Items(i);
            // The excluded template's descendants are left out with it. This suits a list of
            // possible parents, where choosing a descendant would close a loop.
            if (!kinds.Has(t->Kind()) || t == exclude || (exclude && exclude->IsAncestorFor(t)))
                continue;
            // The number stored with each string is the template's id, not its index.
            if (withIds)
                strings.AddWithInt(t->DisplayName(), t->GetId());
            else
                strings.Add(t->DisplayName());
        }
    } catch (...) {
        strings.EndUpdate();
        throw;
    }
    strings.EndUpdate();
}

// --- INI keys

void TQXStyleTemplate::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    auto key = [keyPattern](fw::UnicodeView name) { return QXIniKey(keyPattern, name); };
    ini.WriteInteger(section, key(u"Id"), GetId());
    WriteUnicodeStringToIni(ini, section, key(u"Name"), FName, u"");
    ini.WriteInteger(section, key(u"ParentId"), FParentId);
    ini.WriteInteger(section, key(u"NextId"), FNextId);
    ini.WriteInteger(section, key(u"Kind"), FKind);
    // Written only when it differs from true, so LoadFromINI must use true as the default for a
    // missing key.
    WriteBoolToIniIfNE(ini, section, key(u"QuickAccess"), QuickAccess, true);
    ini.WriteString(section, key(u"ValidTextProperties"), GetTSetStr(ValidTextProperties));
    ini.WriteString(section, key(u"ValidParaProperties"), GetPSetStr(ValidParaProperties));
    fw::UnicodeString parts = key(u"");
    // Only the properties marked valid are passed on for saving, here and for the paragraph style.
    FTextStyle->SaveToINI(ini, section, parts + u"Font%s", ValidTextProperties);
    FParaStyle->SaveToINI(ini, section, TemplateParaPattern(keyPattern), ValidParaProperties);
}

void TQXStyleTemplate::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern)
{
    auto key = [keyPattern](fw::UnicodeView name) { return QXIniKey(keyPattern, name); };
    SetIdValue(IniReadInt(ini, section, key(u"Id"), -1));
    SetName(ReadUnicodeStringFromIni(ini, section, key(u"Name"), u""));
    // The ids are taken as they stand and resolved by `UpdateReferences`; links to what they named go.
    if (FParent)
        FParent->RemoveChild(this);
    FParent = nullptr;
    FNext = nullptr;
    FParentId = IniReadInt(ini, section, key(u"ParentId"), -1);
    FNextId = IniReadInt(ini, section, key(u"NextId"), -1);
    FKind = IniReadEnum(ini, section, key(u"Kind"), qxstkParaText);
    QuickAccess = IniReadBool(ini, section, key(u"QuickAccess"), true);
    // A missing key reads as an empty set, so no property counts as valid.
    ValidTextProperties = GetTSetVal(ini.ReadString(section, key(u"ValidTextProperties"), u""));
    ValidParaProperties = GetPSetVal(ini.ReadString(section, key(u"ValidParaProperties"), u""));
    fw::UnicodeString parts = key(u"");
    // The qualified name bypasses virtual dispatch: the reader of TCustomQXFontInfo runs even if
    // the object's own class overrides it.
    FTextStyle->TCustomQXFontInfo::LoadFromINI(ini, section, parts + u"Font%s");
    FParaStyle->LoadFromINI(ini, section, TemplateParaPattern(keyPattern));
}

void TQXStyleTemplateCollection::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section)
{
    ini.WriteInteger(section, u"STItemCount", Count());
    for (int i = 0; i < Count(); ++i)
        Items(i)->SaveToINI(ini, section, TemplatePattern(i));
}

void TQXStyleTemplateCollection::LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section)
{
    int count = QXReadIniCount(ini, section, u"STItemCount", 0);
    TQXIniNestedCounts tabs;
    // The tab counts of all templates are gathered before Clear, so an exception raised here
    // leaves the present templates in place.
    for (int i = 0; i < count; ++i)
        tabs.Add(ini, section, TCustomQXParaInfo::TabCountIniKey(TemplateParaPattern(TemplatePattern(i))));
    Clear();
    for (int i = 0; i < count; ++i)
        Add()->LoadFromINI(ini, section, TemplatePattern(i));
}

void TQXStyleTemplateCollection::SaveToINIEx(fw::TCustomIniFile& ini, fw::UnicodeView, TQXStyleUnits units)
{
    // Clears the keys of an earlier save. Writing three templates over five would otherwise leave
    // the keys of the last two behind.
    ini.EraseSection(templateFileSection);
    SaveToINI(ini, templateFileSection);
    // Lengths are stored as plain numbers, so the unit must travel with them.
    ini.WriteInteger(templateFileSection, u"Units", units);
}

// Replaces the templates with those of the INI data, converted to `units`. Everything is read and
// converted in a temporary collection first, so an error up to that point leaves the present
// templates untouched.
void TQXStyleTemplateCollection::LoadFromINIEx(
    const fw::TCustomIniFile& ini, fw::UnicodeView, TQXStyleUnits units, TQXStyle* style)
{
    try {
        // Data without a unit key is taken to be in pixels.
        TQXStyleUnits fileUnits = IniReadEnum(ini, templateFileSection, u"Units", qxstuPixels);
        auto loaded = fw::Make<TQXStyleTemplateCollection>();
        loaded->DefStyleName = DefStyleName;
        loaded->LoadFromINI(ini, templateFileSection);
        if (fileUnits != units) {
            // A sheet is needed only when the units differ; the caller's goes before the owner's.
            TQXStyle* sheet = style ? style : OwnerSheet();
            if (!sheet)
                throw EFolianError(u"Converting the units of style templates needs a style sheet");
            loaded->ConvertToDifferentUnits(*sheet, fileUnits, units);
        }
        ReplaceWith(*loaded);
    } catch (...) {
        // An exception may have stopped ReplaceWith before it resolved the ids, so the links are
        // brought in line with the templates now present before the error goes on.
        UpdateReferences();
        throw;
    }
}

// --- Template files

bool TQXStyleTemplateCollection::SaveToQXST(const std::filesystem::path& fileName, TQXStyleUnits units)
{
    try {
        fw::TMemIniFile ini(fileName);
        SaveToINIEx(ini, templateFileSection, units);
        // The changes are put into the file here; a failure before this point does not reach the
        // call.
        ini.UpdateFile();
        return true;
    } catch (...) {
        return false;
    }
}

bool TQXStyleTemplateCollection::LoadFromQXST(
    const std::filesystem::path& fileName, TQXStyleUnits units, TQXStyle* style)
{
    try {
        std::error_code error;
        // The overload with an error code reports a bad path without raising. The check matters
        // because INI data without a template count loads as zero templates, so a wrong path read
        // as empty would clear the collection.
        if (!std::filesystem::is_regular_file(fileName, error))
            return false;
        fw::TMemIniFile ini(fileName);
        LoadFromINIEx(ini, templateFileSection, units, style);
        return true;
    } catch (...) {
        return false;
    }
}

bool TQXStyleTemplateCollection::SaveToStreamQXST(fw::TStream& stream, TQXStyleUnits units)
{
    try {
        // Made without a file name, so the data goes only to the stream.
        fw::TMemIniFile ini;
        SaveToINIEx(ini, templateFileSection, units);
        ini.SaveToStream(stream);
        return true;
    } catch (...) {
        return false;
    }
}

bool TQXStyleTemplateCollection::LoadFromStreamQXST(fw::TStream& stream, TQXStyleUnits units, TQXStyle* style)
{
    try {
        fw::TMemIniFile ini;
        ini.LoadFromStream(stream);
        LoadFromINIEx(ini, templateFileSection, units, style);
        return true;
    } catch (...) {
        return false;
    }
}

// Merges a template file into this collection. Unlike MergeWith, it overwrites a template of the
// same name with the one from the file; templates the file does not mention stay.
bool TQXStyleTemplateCollection::InsertFromQXST(
    const std::filesystem::path& fileName, TQXStyleUnits units, TQXStyle* style)
{
    try {
        // The temporary collection is made without an owner, so the sheet for converting units is
        // looked up from this one and passed along.
        TQXStyle* sheet = style ? style : OwnerSheet();
        auto loaded = fw::Make<TQXStyleTemplateCollection>();
        if (!loaded->LoadFromQXST(fileName, units, sheet))
            return false;
        for (int i = 0; i < loaded->Count(); ++i) {
            const TQXStyleTemplate* from = loaded->Items(i);
            TQXStyleTemplate* here = FindItemByName(from->Name());
            if (!here)
                here = Add();
            // The source belongs to another collection, so Assign leaves the links alone; the
            // second loop sets them once every template of the file is present.
            here->Assign(from);
        }
        for (int i = 0; i < loaded->Count(); ++i) {
            const TQXStyleTemplate* from = loaded->Items(i);
            TQXStyleTemplate* here = FindItemByName(from->Name());
            if (!here)
                continue;
            // A template that names itself as next in the file does not replace the next template
            // already chosen here.
            LinkByName(*this, *here, *from, true);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// --- Component streams

void TQXStyleTemplate::WriteValidProperties(fw::TWriter& writer, bool paragraph) const
{
    if (paragraph)
        writer.WriteSet(ValidParaProperties);
    else
        writer.WriteSet(ValidTextProperties);
}

void TQXStyleTemplate::ReadValidProperties(fw::TReader& reader, bool paragraph)
{
    fw::UnicodeView name = paragraph ? u"ValidParaProps" : u"ValidTextProps";
    // Checked before anything is consumed, so a value of another type raises an error naming the
    // property.
    if (reader.NextValue() != fw::vaSet)
        throw EFolianError(fw::Format(errQXInvalidPropertyValue, name));
    // Consumes the type code; the member names follow as strings, and an empty one ends the set.
    reader.ReadValue();
    // Names that are not members are passed over.
    std::span<const std::string_view> names = paragraph
        ? std::span<const std::string_view>(fw::EnumNames<TQXParaInfoProperty>())
        : std::span<const std::string_view>(fw::EnumNames<TQXFontInfoProperty>());
    // Members are collected in local sets, so the template's own set changes only after the whole
    // list has been read. Just one of the two is used.
    TQXFontInfoProperties text;
    TQXParaInfoProperties para;
    for (std::string member = reader.ReadStr(); !member.empty(); member = reader.ReadStr())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (fw::SameText(fw::ByteView(names[i]), fw::ByteView(member))) {
                if (paragraph)
                    para.Include(static_cast<TQXParaInfoProperty>(i));
                else
                    text.Include(static_cast<TQXFontInfoProperty>(i));
            }
    if (paragraph)
        ValidParaProperties = para;
    else
        ValidTextProperties = text;
}

void TQXStyleTemplate::DefineProperties(fw::TFiler& filer)
{
    TCollectionItem::DefineProperties(filer);
    // The id is written in every case, because the links of other templates refer to it. The two
    // sets below are left out when empty.
    filer.DefineProperty(
        "IDProp", [this](fw::TReader& reader) { SetIdValue(reader.ReadInteger()); },
        [this](fw::TWriter& writer) { writer.WriteInteger(GetId()); }, true);
    filer.DefineProperty(
        "ValidParaProps", [this](fw::TReader& reader) { ReadValidProperties(reader, true); },
        [this](fw::TWriter& writer) { WriteValidProperties(writer, true); }, !ValidParaProperties.IsEmpty());
    filer.DefineProperty(
        "ValidTextProps", [this](fw::TReader& reader) { ReadValidProperties(reader, false); },
        [this](fw::TWriter& writer) { WriteValidProperties(writer, false); }, !ValidTextProperties.IsEmpty());
}

} // namespace folian
