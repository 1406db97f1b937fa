/*
 * Turns templates that inherit from one another into concrete text and paragraph styles, and keeps
 * the collection holding them consistent. A template stores its parent and next template as ids;
 * the matching pointers are resolved by the setters once the collection is live, or later by
 * UpdateReferences. The collection keeps maps by id and by name beside its items, so a registered
 * template's id or name must not change without its map entry changing too. Applying a template
 * walks up the parents, takes a property from the nearest template that declares it, and fills
 * gaps from the default classes. A reverse pass walks the same chains to work out which properties
 * of a style count as modified.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwList.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace folian {

namespace {

// A template with this name is treated specially: SetName records it in FNormalStyleTemplate,
// AdjustKind fixes its kind as qxstkPara, and SetParentId leaves it without a parent.
constexpr fw::UnicodeView normalName = u"Normal";

/// "heading 1" to "heading 9", in lower case only.
bool IsHeadingName(fw::UnicodeView name)
{
    constexpr fw::UnicodeView prefix = u"heading ";
    // The size test makes back() the single character after the prefix. "heading 10" fails because
    // it has 10 characters and not 9, and "heading 0" because its digit is out of range.
    return name.size() == prefix.size() + 1 && name.starts_with(prefix) && name.back() >= u'1' && name.back() <= u'9';
}

// Gives null when there is no owner, when the owner is in no collection, or when the collection
// belongs to something other than a TQXStyle. The dynamic_cast passes a null through, so it needs
// no test of its own.
TQXStyle* SheetOf(const TQXStyleTemplate* owner)
{
    const fw::TCollection* templates = owner ? owner->Collection() : nullptr;
    fw::TPersistent* sheet = templates ? templates->GetOwner() : nullptr;
    return dynamic_cast<TQXStyle*>(sheet);
}

/// Assigns `props` from a new text style of the default class.
void AssignTextDefaults(TCustomQXFontInfo& textStyle, TQXFontInfoProperties props)
{
    fw::Owned<TFontInfo> defaults = DefQXFontInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
    textStyle.AssignSelectedProperties(*defaults, props);
}

void AssignParaDefaults(TCustomQXParaInfo& paraStyle, TQXParaInfoProperties props)
{
    fw::Owned<TParaInfo> defaults = DefQXParaInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
    paraStyle.AssignSelectedProperties(*defaults, props);
}

/// Walks the template and its parents while `step` returns true.
template <class Step> void WalkUp(const TQXStyleTemplate* from, Step step)
{
    // A null start takes no step at all, so callers can pass a template that may not exist.
    for (const TQXStyleTemplate* t = from; t; t = t->Parent())
        if (!step(*t))
            return;
}

} // namespace

// --- The parts of a template

template <class V> void TQXSTFontInfo::Refuse(const V&)
{
    // Acts as the setter of the read-only properties published below, so writing one through the
    // table raises an error. It is a template because the table needs a setter of the matching
    // type for each property.
    throw EFolianError(errQXInvProp);
}

template <class V> void TQXSTParaInfo::Refuse(const V&)
{
    throw EFolianError(errQXInvProp);
}

template <class V> void TQXSTListInfo::Refuse(const V&)
{
    throw EFolianError(errQXInvProp);
}

void TQXSTFontInfo::Publish(fw::Properties<TQXSTFontInfo>& table)
{
    table.Add("StyleTemplateId", &TQXSTFontInfo::StyleTemplateId, &TQXSTFontInfo::Refuse<TQXStyleTemplateId>)
        .Type("TQXStyleTemplateId")
        .Stored(false);
    table.Add("StyleName", &TQXSTFontInfo::StyleName, &TQXSTFontInfo::Refuse<TQXUnicodeString>).Stored(false);
    table.Add("Standard", &TQXSTFontInfo::Standard, &TQXSTFontInfo::Refuse<bool>).Stored(false);
    table.Add("BaseStyleNo", &TQXSTFontInfo::BaseStyleNo, &TQXSTFontInfo::Refuse<int>).Stored(false);
}

fw::TPersistent* TQXSTFontInfo::GetOwner() const
{
    return FOwner;
}

// Found by way of the owning template's collection, so it is null while that template is outside a
// sheet.
TQXStyle* TQXSTFontInfo::GetQXStyle() const
{
    return SheetOf(FOwner);
}

void TQXSTParaInfo::Publish(fw::Properties<TQXSTParaInfo>& table)
{
    table.Add("StyleTemplateId", &TQXSTParaInfo::StyleTemplateId, &TQXSTParaInfo::Refuse<TQXStyleTemplateId>)
        .Type("TQXStyleTemplateId")
        .Stored(false);
    table.Add("StyleName", &TQXSTParaInfo::StyleName, &TQXSTParaInfo::Refuse<TQXUnicodeString>).Stored(false);
    table.Add("Standard", &TQXSTParaInfo::Standard, &TQXSTParaInfo::Refuse<bool>).Stored(false);
    table.Add("BaseStyleNo", &TQXSTParaInfo::BaseStyleNo, &TQXSTParaInfo::Refuse<int>).Stored(false);
}

fw::TPersistent* TQXSTParaInfo::GetOwner() const
{
    return FOwner;
}

TQXStyle* TQXSTParaInfo::GetQXStyle() const
{
    return SheetOf(FOwner);
}

// Unlike the text and paragraph parts, this one publishes no StyleTemplateId.
void TQXSTListInfo::Publish(fw::Properties<TQXSTListInfo>& table)
{
    table.Add("StyleName", &TQXSTListInfo::StyleName, &TQXSTListInfo::Refuse<TQXUnicodeString>).Stored(false);
    table.Add("Standard", &TQXSTListInfo::Standard, &TQXSTListInfo::Refuse<bool>).Stored(false);
    table.Add("BaseStyleNo", &TQXSTListInfo::BaseStyleNo, &TQXSTListInfo::Refuse<int>).Stored(false);
}

fw::TPersistent* TQXSTListInfo::GetOwner() const
{
    return FOwner;
}

TQXStyle* TQXSTListInfo::GetQXStyle() const
{
    return SheetOf(FOwner);
}

// --- Templates

TQXStyleTemplate::TQXStyleTemplate(fw::TCollection* collection) : TCollectionItem(collection) { }

TQXStyleTemplate::~TQXStyleTemplate() = default;

void TQXStyleTemplate::Publish(fw::Properties<TQXStyleTemplate>& table)
{
    table.Add("TextStyle", &TQXStyleTemplate::TextStyle, &TQXStyleTemplate::SetTextStyle);
    table.Add("ParaStyle", &TQXStyleTemplate::ParaStyle, &TQXStyleTemplate::SetParaStyle);
    table.Add("Name", &TQXStyleTemplate::Name, &TQXStyleTemplate::SetName).Type("TQXStyleTemplateName");
    table.Add("Id", &TQXStyleTemplate::Id).Stored(false);
    // -1 stands for no parent. SetParentId and Resolve look up only ids above 0.
    table.Add("ParentId", &TQXStyleTemplate::ParentId, &TQXStyleTemplate::SetParentId)
        .Type("TQXStyleTemplateId")
        .Default(-1);
    table.Add("NextId", &TQXStyleTemplate::NextId, &TQXStyleTemplate::SetNextId).Type("TQXStyleTemplateId").Default(-1);
    table.Add("Kind", &TQXStyleTemplate::Kind, &TQXStyleTemplate::SetKind).Default(qxstkParaText);
    table.Add("QuickAccess", &TQXStyleTemplate::QuickAccess).Default(true);
    table.Add("ValidParaPropertiesEditor", &TQXStyleTemplate::EditorText, &TQXStyleTemplate::SetEditorText)
        .Stored(false);
    table.Add("ValidTextPropertiesEditor", &TQXStyleTemplate::EditorText, &TQXStyleTemplate::SetEditorText)
        .Stored(false);
}

// The parts receive this template as their owner, which is what their GetOwner and GetQXStyle work
// from. SetTextStyle and SetParaStyle assign into them, so Init has to run first.
void TQXStyleTemplate::Init()
{
    TCollectionItem::Init();
    FTextStyle = fw::Make<TQXSTFontInfo>(this);
    FParaStyle = fw::Make<TQXSTParaInfo>(this);
    FListStyle = fw::Make<TQXSTListInfo>(this);
}

// Null when the template is in no collection or in one of another class, so callers test the
// result before using it.
TQXStyleTemplateCollection* TQXStyleTemplate::Templates() const
{
    return dynamic_cast<TQXStyleTemplateCollection*>(Collection());
}

// Copies into the part the template already owns and does not keep the pointer, so the caller
// still owns `value`. Null and the template's own part are ignored.
void TQXStyleTemplate::SetTextStyle(TQXSTFontInfo* value)
{
    if (value && value != FTextStyle.get())
        FTextStyle->Assign(value);
}

void TQXStyleTemplate::SetParaStyle(TQXSTParaInfo* value)
{
    if (value && value != FParaStyle.get())
        FParaStyle->Assign(value);
}

fw::UnicodeString TQXStyleTemplate::DisplayName() const
{
    return QXU_UnicodeToUIString(FName);
}

TQXStyleTemplate* TQXStyleTemplate::Children(int index) const
{
    if (index < 0 || index >= ChildCount())
        fw::detail::RaiseListIndexError(index);
    return FChildren[std::size_t(index)];
}

void TQXStyleTemplate::AddChild(TQXStyleTemplate* child)
{
    // A template is among the children of the template that is its resolved parent and of no other, and
    // it is linked only once it has left its former parent; so it is not here yet.
    FChildren.push_back(child);
}

void TQXStyleTemplate::RemoveChild(TQXStyleTemplate* child)
{
    // Does nothing when the child is absent. SetParentId relies on this, because it may ask the
    // same parent twice to drop a child.
    std::erase(FChildren, child);
}

// Ids

void TQXStyleTemplate::SetIdValue(int value)
{
    if (value == FId)
        return;
    TQXStyleTemplateCollection* templates = Templates();
    // Has to come before FId changes: UnregisterId looks the entry up under the item's current id
    // and could not find it under the new one.
    if (templates)
        templates->UnregisterId(this);
    FId = value;
    // Ids of 0 and below mean "no id yet" and stay out of the map, as they do in Register.
    if (templates && FId > 0)
        templates->FById.emplace(FId, this);
}

void TQXStyleTemplate::DrawId()
{
    const TQXStyleTemplateCollection* templates = Templates();
    int id = 0;
    do {
        id = QXRandomStyleId();
        // 0 would read as having no id, so 1 is tried in its place. It still has to pass the test
        // below, and a new number is drawn if 1 is taken. Outside a collection there is nothing to
        // compare with, so the first number stands.
        if (id == 0)
            id = 1;
    } while (templates && templates->IsIdUsed(id));
    SetIdValue(id);
}

// Ids are given on first request, so this getter can change the template, its siblings and the id
// map. With three templates that have no id, asking the first gives the second and third theirs
// before its own is drawn. DrawId tests against the map and does not call GetId, so there is no
// recursion.
int TQXStyleTemplate::GetId()
{
    if (FId > 0)
        return FId;
    // While this template draws, it asks the others for their ids, which gives ids to those without.
    if (TQXStyleTemplateCollection* templates = Templates())
        for (int i = 0; i < templates->Count(); ++i)
            if (TQXStyleTemplate* other = templates->Items(i); other != this && other->FId <= 0)
                other->DrawId();
    DrawId();
    return FId;
}

// Names and kinds

void TQXStyleTemplate::SetName(fw::UnicodeView value)
{
    if (value == FName)
        return;
    TQXStyleTemplateCollection* templates = Templates();
    if (templates) {
        // Two templates can carry this name, so the pointer is cleared only if it refers to this
        // one.
        if (FName == normalName && templates->FNormalStyleTemplate == this)
            templates->FNormalStyleTemplate = nullptr;
        // Must run while FName still holds the old name, since that is the key the entry is found
        // under.
        templates->UnregisterName(this);
    }
    FName = value;
    if (templates) {
        // A name already in use is not refused here. The map can hold several templates under one
        // name, and lookups then choose the one with the lowest index.
        templates->FByName.emplace(FName, this);
        if (FName == normalName)
            templates->FNormalStyleTemplate = this;
    }
    AdjustKind();
    // A template that had a parent before it took this name is unlinked from it here.
    if (FName == normalName)
        SetParentId(-1);
}

void TQXStyleTemplate::SetKind(TQXStyleTemplateKind value)
{
    FKind = value;
    AdjustKind();
}

// Some names dictate the kind, whatever SetKind was given: SetKind(qxstkText) on "heading 2" ends
// as qxstkParaText. "caption" is only kept from being a text template, so qxstkParaText stays as
// it is there. Both SetName and SetKind call this, so the rule holds whichever of the two changes
// last.
void TQXStyleTemplate::AdjustKind()
{
    if (FName == normalName) {
        FKind = qxstkPara;
        return;
    }
    if (FKind != qxstkParaText && IsHeadingName(FName)) {
        FKind = qxstkParaText;
        return;
    }
    if (FKind != qxstkText && FName == u"Hyperlink")
        FKind = qxstkText;
    else if (FKind == qxstkText && FName == u"caption")
        FKind = qxstkPara;
}

// Parents and next templates

void TQXStyleTemplate::SetParentId(int value)
{
    if (value == FParentId)
        return;
    if (FName == normalName)
        value = -1;
    TQXStyleTemplateCollection* templates = Templates();
    bool live = templates && templates->IsLive();
    // The stored id and the resolved pointer need not lead to the same template when ids repeat,
    // so the child is removed from both. If they do agree, the second removal finds nothing.
    if (live && FParentId > 0)
        if (TQXStyleTemplate* former = templates->FindItemById(FParentId))
            former->RemoveChild(this);
    if (FParent)
        FParent->RemoveChild(this);
    FParentId = value;
    FParent = nullptr;
    // Until the collection is live only the id is recorded. The template it names may not have
    // been read yet, and UpdateReferences makes the link later.
    if (!live || FParentId <= 0)
        return;
    TQXStyleTemplate* parent = templates->FindItemById(FParentId);
    // An id that matches no template is kept, so a later UpdateReferences can still link it once
    // such a template exists.
    if (!parent)
        return;
    // The id is reset before throwing, so that a later UpdateReferences does not link the refused
    // parent. The former parent has been dropped by then and is not restored: after the exception
    // the template has no parent.
    auto refuse = [this](fw::UnicodeView message) {
        FParentId = -1;
        throw EFolianError(message);
    };
    // A text template may only have a text parent, and the other kinds only a parent that is not a
    // text template. A qxstkText template under a qxstkPara one compares true with false and is
    // refused.
    if ((FKind == qxstkText) != (parent->FKind == qxstkText))
        refuse(errQXBadStyleTemplateParent2);
    // The walk starts at the new parent itself, so this also refuses a template as its own parent.
    // It must run before FParent is set, while the links are still free of loops.
    if (IsAncestorFor(parent))
        refuse(errQXBadStyleTemplateParent);
    FParent = parent;
    parent->AddChild(this);
}

// Unlike a parent, the next template is linked without a loop test, so a template can name itself
// as its next one.
void TQXStyleTemplate::SetNextId(int value)
{
    if (value == FNextId)
        return;
    FNextId = value;
    FNext = nullptr;
    TQXStyleTemplateCollection* templates = Templates();
    if (templates && templates->IsLive() && FNextId > 0)
        FNext = templates->FindItemById(FNextId);
}

// Expects the template to be unlinked already, because AddChild appends without looking for a
// duplicate. An id that matches nothing is kept for a later attempt.
void TQXStyleTemplate::Resolve(TQXStyleTemplateCollection& templates)
{
    if (FParentId > 0)
        if (TQXStyleTemplate* parent = templates.FindItemById(FParentId)) {
            // Where SetParentId would throw, a parent that closes a loop is dropped quietly here,
            // leaving the template at the top of its own tree.
            if (IsAncestorFor(parent))
                FParentId = -1;
            else {
                FParent = parent;
                parent->AddChild(this);
            }
        }
    if (FNextId > 0)
        FNext = templates.FindItemById(FNextId);
}

// Renews only this template's own links. Its children keep pointing to it and stay in its list.
void TQXStyleTemplate::UpdateReferences()
{
    if (FParent)
        FParent->RemoveChild(this);
    FParent = nullptr;
    FNext = nullptr;
    if (TQXStyleTemplateCollection* templates = Templates())
        Resolve(*templates);
}

// The resolved parents never form a loop (see the header), so these walks end.

bool TQXStyleTemplate::IsAncestorFor(const TQXStyleTemplate* value) const
{
    // The walk begins with `value` itself, so a template counts as its own ancestor. Null gives
    // false.
    for (const TQXStyleTemplate* t = value; t; t = t->FParent)
        if (t == this)
            return true;
    return false;
}

bool TQXStyleTemplate::IsInheritedFrom(fw::UnicodeView name) const
{
    // Starts at this template, so its own name also gives true.
    for (const TQXStyleTemplate* t = this; t; t = t->FParent)
        if (t->FName == name)
            return true;
    return false;
}

// Applying templates to styles

TQXFontInfoProperties TQXStyleTemplate::AssignToTextStyle(
    TCustomQXFontInfo& textStyle, TQXFontInfoProperties props, bool noDefaults) const
{
    TQXFontInfoProperties done;
    WalkUp(this, [&](const TQXStyleTemplate& t) {
        // Subtracting what is done lets the nearest template win. If a, b and c are wanted, the
        // template declares a, and its parent declares a and b, then the template supplies a, the
        // parent only b, and c is left for the defaults.
        TQXFontInfoProperties mine = t.ValidTextProperties * props - done;
        if (!mine.IsEmpty()) {
            textStyle.AssignSelectedProperties(*t.FTextStyle, mine);
            done += mine;
        }
        return true;
    });
    // With noDefaults set, the leftover properties are missing from the result, which tells the
    // caller that they still need a value from elsewhere.
    TQXFontInfoProperties rest = QXAllFontInfoProperties * props - done;
    if (!noDefaults && !rest.IsEmpty()) {
        AssignTextDefaults(textStyle, rest);
        done += rest;
    }
    return done;
}

TQXParaInfoProperties TQXStyleTemplate::AssignToParaStyle(
    TCustomQXParaInfo& paraStyle, TQXParaInfoProperties props) const
{
    TQXParaInfoProperties done;
    // Resolve links parents without comparing kinds, so a chain can lead into a text template. The
    // walk stops there, because paragraph properties are not taken from one.
    bool reachedText = false;
    WalkUp(this, [&](const TQXStyleTemplate& t) {
        if (t.FKind == qxstkText) {
            reachedText = true;
            return false;
        }
        TQXParaInfoProperties mine = t.ValidParaProperties * props - done;
        if (!mine.IsEmpty()) {
            paraStyle.AssignSelectedProperties(*t.FParaStyle, mine);
            done += mine;
        }
        return true;
    });
    // Defaults are skipped in this case: properties not found so far keep the values they have in
    // paraStyle and are absent from the result.
    if (reachedText)
        return done;
    TQXParaInfoProperties rest = QXAllParaInfoProperties * props - done;
    if (!rest.IsEmpty()) {
        AssignParaDefaults(paraStyle, rest);
        done += rest;
    }
    return done;
}

// Fills the style in order of precedence: the text template and its parents, then the paragraph
// template and its parents, then the defaults. `wanted` shrinks at each stage, so a later one
// cannot overwrite an earlier one.
void ApplyToTextStyle(
    TQXStyleTemplate* styleTemplate, TCustomQXFontInfo& textStyle, const TQXStyleTemplate* paraTemplate)
{
    TQXFontInfoProperties wanted = QXAllFontInfoProperties;
    auto* sheetStyle = dynamic_cast<TFontInfo*>(&textStyle);
    // Properties marked as modified in the style are left alone by all the stages below.
    if (sheetStyle)
        wanted -= sheetStyle->ModifiedProperties;
    if (!styleTemplate) {
        if (sheetStyle)
            sheetStyle->StyleTemplateId = -1;
    } else {
        // A paragraph-only template is not recorded as the style's text template, yet its text
        // properties are still applied below.
        if (sheetStyle)
            sheetStyle->StyleTemplateId = styleTemplate->Kind() == qxstkPara ? -1 : styleTemplate->GetId();
        // Defaults are held back here, since they would otherwise fill in properties that the
        // paragraph template should supply.
        wanted -= styleTemplate->AssignToTextStyle(textStyle, wanted, true);
    }
    if (paraTemplate && paraTemplate != styleTemplate && paraTemplate->Kind() != qxstkText && !wanted.IsEmpty())
        wanted -= paraTemplate->AssignToTextStyle(textStyle, wanted, false);
    // Something is left only when the paragraph template was not used, because that call supplies
    // the defaults itself.
    if (!wanted.IsEmpty())
        AssignTextDefaults(textStyle, wanted);
}

void ApplyToParaStyle(TQXStyleTemplate* styleTemplate, TCustomQXParaInfo& paraStyle)
{
    auto* sheetStyle = dynamic_cast<TParaInfo*>(&paraStyle);
    // Without a template only the link is cleared and the formatting stays as it is, whereas
    // ApplyToTextStyle falls back to defaults.
    if (!styleTemplate) {
        if (sheetStyle)
            sheetStyle->StyleTemplateId = -1;
        return;
    }
    TQXParaInfoProperties wanted = QXAllParaInfoProperties;
    if (sheetStyle) {
        sheetStyle->StyleTemplateId = styleTemplate->GetId();
        wanted -= sheetStyle->ModifiedProperties;
    }
    styleTemplate->AssignToParaStyle(paraStyle, wanted);
}

void UpdateModifiedTextStyleProperties(
    const TQXStyleTemplate* styleTemplate, TFontInfo& textStyle, const TQXStyleTemplate* paraTemplate)
{
    textStyle.ModifiedProperties = {};
    TQXFontInfoProperties rest = QXAllFontInfoProperties;
    // Skipped when the style's own chain ends at a template that is not a text template: that template
    // speaks for the paragraph as well.
    bool skipParaTemplate = !styleTemplate && !paraTemplate;
    // A property is compared with the nearest template that declares it and then leaves `rest`, so
    // farther templates no longer count for it. This is the order in which ApplyToTextStyle takes
    // values. Returning false ends the walk once nothing is left to compare.
    auto compare = [&](const TQXStyleTemplate& t) {
        textStyle.IncludeModifiedProperties(*t.TextStyle(), rest * t.ValidTextProperties);
        rest -= t.ValidTextProperties;
        return !rest.IsEmpty();
    };
    if (styleTemplate && styleTemplate->Kind() != qxstkPara)
        WalkUp(styleTemplate, [&](const TQXStyleTemplate& t) {
            bool more = compare(t);
            // Set anew at each step, so the last template visited decides.
            skipParaTemplate = t.Kind() != qxstkText;
            return more;
        });
    if (!skipParaTemplate && paraTemplate && paraTemplate != styleTemplate && !rest.IsEmpty())
        WalkUp(paraTemplate, compare);
    // No template declares these properties, so they go to the variant that is given no template
    // to compare with.
    if (!rest.IsEmpty())
        textStyle.IncludeModifiedProperties2(rest);
}

void UpdateModifiedParaStyleProperties(const TQXStyleTemplate* styleTemplate, TParaInfo& paraStyle)
{
    paraStyle.ModifiedProperties = {};
    if (!styleTemplate) {
        paraStyle.IncludeModifiedProperties2(QXAllParaInfoProperties);
        return;
    }
    TQXParaInfoProperties rest = QXAllParaInfoProperties;
    bool reachedText = false;
    WalkUp(styleTemplate, [&](const TQXStyleTemplate& t) {
        if (t.Kind() == qxstkText) {
            reachedText = true;
            return false;
        }
        paraStyle.IncludeModifiedProperties(*t.ParaStyle(), rest * t.ValidParaProperties);
        rest -= t.ValidParaProperties;
        return !rest.IsEmpty();
    });
    // Mirrors AssignToParaStyle: when a text template ended the walk, defaults were not applied to
    // the rest, so the rest is not examined here either.
    if (!reachedText && !rest.IsEmpty())
        paraStyle.IncludeModifiedProperties2(rest);
}

// Returns the tabs of the nearest template that declares them, or null when none does before the
// chain ends or reaches a text template. A declared list ends the walk even if it is empty, and so
// hides the tabs of the parents. No copy is made here.
const TQXTabInfos* GetTabs(const TQXStyleTemplate* styleTemplate)
{
    const TQXTabInfos* tabs = nullptr;
    WalkUp(styleTemplate, [&](const TQXStyleTemplate& t) {
        if (t.Kind() == qxstkText)
            return false;
        if (t.ValidParaProperties.Has(qxpiTabs)) {
            tabs = t.ParaStyle()->Tabs();
            return false;
        }
        return true;
    });
    return tabs;
}

// --- Template collections

void TQXStyleTemplateCollection::Publish(fw::Properties<TQXStyleTemplateCollection>& table)
{
    table.Add("DefStyleName", &TQXStyleTemplateCollection::DefStyleName)
        .Stored(&TQXStyleTemplateCollection::StoreDefStyleName);
}

TQXStyleTemplate* TQXStyleTemplateCollection::Add()
{
    return static_cast<TQXStyleTemplate*>(TCollection::Add());
}

void TQXStyleTemplateCollection::Clear()
{
    // Keeps Notify from detaching the items one by one, which would scan the whole collection for
    // each of them. The maps are emptied first so that they hold no pointers to removed templates,
    // and the guard resets the flag even if an exception is thrown.
    FClearing = true;
    fw::ScopeGuard done([this] { FClearing = false; });
    FById.clear();
    FByName.clear();
    FNormalStyleTemplate = nullptr;
    TCollection::Clear();
}

void TQXStyleTemplateCollection::Dispose()
{
    // Unlike in Clear, the flag stays set after this call.
    FClearing = true;
    FById.clear();
    FByName.clear();
    FNormalStyleTemplate = nullptr;
    TCollection::Dispose();
}

// True only under a component that has finished loading. With no owner, or one that is not a
// component, the collection is not live, and the setters record ids without linking them.
bool TQXStyleTemplateCollection::IsLive() const
{
    const auto* owner = dynamic_cast<const fw::TComponent*>(GetOwner());
    return owner && !owner->ComponentState().Has(fw::csLoading);
}

// Not the opposite of IsLive: a collection without an owner is neither live nor loading.
bool TQXStyleTemplateCollection::IsOwnerLoading() const
{
    const auto* sheet = dynamic_cast<const TQXStyle*>(GetOwner());
    return sheet && sheet->ComponentState().Has(fw::csLoading);
}

// No owner gives null, but an owner of another class raises an invalid cast error.
TQXStyle* TQXStyleTemplateCollection::OwnerSheet() const
{
    fw::TPersistent* owner = GetOwner();
    if (!owner)
        return nullptr;
    auto* sheet = dynamic_cast<TQXStyle*>(owner);
    if (!sheet)
        fw::RaiseInvalidCast(owner->ClassName(), TQXStyle::StaticClass()->Name);
    return sheet;
}

// Maps of ids and names

void TQXStyleTemplateCollection::Register(TQXStyleTemplate* item)
{
    // A template without an id is not entered here; SetIdValue adds it once an id is drawn.
    if (item->FId > 0)
        FById.emplace(item->FId, item);
    FByName.emplace(item->FName, item);
    if (item->FName == normalName)
        FNormalStyleTemplate = item;
}

void TQXStyleTemplateCollection::UnregisterId(TQXStyleTemplate* item)
{
    // Several templates can share an id, so the entry is picked by its pointer; erasing by key
    // would drop the others as well. The loop has to end after erase, which invalidates the
    // iterator.
    auto [first, last] = FById.equal_range(item->FId);
    for (auto it = first; it != last; ++it)
        if (it->second == item) {
            FById.erase(it);
            return;
        }
}

void TQXStyleTemplateCollection::UnregisterName(TQXStyleTemplate* item)
{
    auto [first, last] = FByName.equal_range(item->FName);
    for (auto it = first; it != last; ++it)
        if (it->second == item) {
            FByName.erase(it);
            return;
        }
}

void TQXStyleTemplateCollection::Unregister(TQXStyleTemplate* item)
{
    UnregisterId(item);
    UnregisterName(item);
    if (FNormalStyleTemplate == item)
        FNormalStyleTemplate = nullptr;
}

// The hint is trusted only if the item is really found there. Once the first of five templates is
// removed, the one with hint 3 sits at 2, the test fails, and the pass below renumbers them all.
// The item must belong to this collection, or the number returned means nothing.
int TQXStyleTemplateCollection::PositionOf(const TQXStyleTemplate* item) const
{
    int hint = item->FIndexHint;
    if (hint >= 0 && hint < Count() && TCollection::Items(hint) == item)
        return hint;
    // The templates moved since: one pass puts every hint right again.
    for (int i = 0; i < Count(); ++i)
        static_cast<const TQXStyleTemplate*>(TCollection::Items(i))->FIndexHint = i;
    return item->FIndexHint;
}

// Among templates with the same id or name the one that comes first in the collection wins,
// whatever order the map holds them in. A single match returns early and needs no positions.
template <class Range> TQXStyleTemplate* TQXStyleTemplateCollection::LowestIndex(Range range) const
{
    auto [first, last] = range;
    if (first == last)
        return nullptr;
    TQXStyleTemplate* best = first->second;
    if (std::next(first) == last)
        return best;
    int bestIndex = PositionOf(best);
    for (auto it = std::next(first); it != last; ++it)
        if (int index = PositionOf(it->second); index < bestIndex) {
            best = it->second;
            bestIndex = index;
        }
    return best;
}

TQXStyleTemplate* TQXStyleTemplateCollection::FindItemById(int id) const
{
    return id > 0 ? LowestIndex(FById.equal_range(id)) : nullptr;
}

TQXStyleTemplate* TQXStyleTemplateCollection::FindItemByName(fw::UnicodeView name) const
{
    return LowestIndex(FByName.equal_range(TQXUnicodeString(name)));
}

int TQXStyleTemplateCollection::FindById(int id) const
{
    const TQXStyleTemplate* item = FindItemById(id);
    return item ? PositionOf(item) : -1;
}

int TQXStyleTemplateCollection::FindByName(fw::UnicodeView name) const
{
    const TQXStyleTemplate* item = FindItemByName(name);
    return item ? PositionOf(item) : -1;
}

int TQXStyleTemplateCollection::GetNormalStyleTemplateId() const
{
    // GetId may draw an id here, so a Normal template that has none yet receives one.
    return FNormalStyleTemplate ? FNormalStyleTemplate->GetId() : -1;
}

// Forbidden ids count as used although no template has them, so DrawId passes over them.
bool TQXStyleTemplateCollection::IsIdUsed(int id) const
{
    return FById.contains(id) || (FForbiddenIds && FForbiddenIds->IndexOf(id) >= 0);
}

// `ignore` lets a template keep its own name without clashing with itself; with null, every holder
// of the name counts.
bool TQXStyleTemplateCollection::IsNameUsed(fw::UnicodeView name, const TQXStyleTemplate* ignore) const
{
    auto [first, last] = FByName.equal_range(TQXUnicodeString(name));
    for (auto it = first; it != last; ++it)
        if (it->second != ignore)
            return true;
    return false;
}

TQXIntegerList& TQXStyleTemplateCollection::GetForbiddenIds()
{
    // The list is created on first request; until then IsIdUsed treats it as empty.
    if (!FForbiddenIds)
        FForbiddenIds = std::make_unique<TQXIntegerList>();
    return *FForbiddenIds;
}

// Joining and leaving

void TQXStyleTemplateCollection::Notify(fw::TCollectionItem* item, fw::TCollectionNotification action)
{
    TCollection::Notify(item, action);
    auto* t = dynamic_cast<TQXStyleTemplate*>(item);
    if (!t)
        return;
    switch (action) {
    case fw::cnAdded:
        t->FIndexHint = Count() - 1; // where Add puts it
        // A new template is named before it joins the maps, where taking it out from under the empty
        // name would cost a pass over every template that has no name yet; one read from a stream waits
        // for its own name.
        if (t->FName.empty() && !IsOwnerLoading()) {
            // Numbering restarts with the first template, so a collection that was emptied begins
            // again at 1.
            if (Count() == 1)
                FNameCounter = 0;
            t->FName = GetUniqueName(t);
        }
        Register(t);
        break;
    case fw::cnExtracting:
        // Clear and Dispose have already emptied the maps and remove all the templates, so links
        // between them need no repair.
        if (!FClearing)
            Detach(t);
        break;
    case fw::cnDeleting:
        break;
    }
}

void TQXStyleTemplateCollection::Detach(TQXStyleTemplate* item)
{
    // Comes first, so that the lookups made by SetParentId and SetNextId below no longer find this
    // template.
    Unregister(item);
    if (item->FParent)
        item->FParent->RemoveChild(item);
    item->FParent = nullptr;
    // The list is moved out because SetParentId(-1) makes each child remove itself from this
    // item's FChildren, which would upset a loop running over it. The clear() that follows gives
    // the moved-from vector a definite state.
    std::vector<TQXStyleTemplate*> children = std::move(item->FChildren);
    item->FChildren.clear();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        (*child)->SetParentId(-1);
    item->FNext = nullptr;
    for (int i = 0; i < Count(); ++i) {
        TQXStyleTemplate* other = Items(i);
        if (other == item)
            continue;
        if (item->FId > 0 && other->FNextId == item->FId)
            other->SetNextId(-1);
        // Pointers are also compared directly, since a link may remain where the ids do not match.
        if (other->FNext == item)
            other->FNext = nullptr;
        if (other->FParent == item)
            other->FParent = nullptr;
    }
}

void TQXStyleTemplateCollection::UpdateReferences()
{
    const auto count = static_cast<std::size_t>(Count());
    std::unordered_map<const TQXStyleTemplate*, std::size_t> position;
    position.reserve(count);
    // All links are cleared before the first new one is made, so no old link can mix with the new
    // ones in the loop tests.
    for (std::size_t i = 0; i < count; ++i) {
        TQXStyleTemplate* t = Items(int(i));
        t->FParent = nullptr;
        t->FNext = nullptr;
        t->FChildren.clear();
        position.emplace(t, i);
    }
    // Parents are linked in index order, as template by template. When template i comes to be linked it
    // has no parent yet, so it is the top of its tree, and its parent would close a loop exactly when
    // that parent's topmost ancestor is i. The topmost ancestors are kept as a union-find forest, which
    // keeps this linear however long the chains that a file builds.
    std::vector<std::size_t> top(count);
    std::iota(top.begin(), top.end(), std::size_t(0));
    auto topOf = [&top](std::size_t i) {
        // Each step also shortens the path by pointing an entry at its grandparent. For the chain
        // 0 to 1 to 2 to 3, starting at 0 sets top[0] to 2 and goes on from 2, whose top is
        // already 3.
        while (top[i] != i)
            i = top[i] = top[top[i]];
        return i;
    };
    for (std::size_t i = 0; i < count; ++i) {
        TQXStyleTemplate* t = Items(int(i));
        if (TQXStyleTemplate* parent = FindItemById(t->FParentId)) {
            std::size_t parentTop = topOf(position[parent]);
            // Suppose template 0 names 1 as its parent and 1 names 0. Template 0 is linked first
            // and top[0] becomes 1; for template 1 the topmost ancestor of 0 is then 1 itself, so
            // its parent id is dropped. A template naming itself is caught in the same way.
            if (parentTop == i)
                t->FParentId = -1;
            else {
                t->FParent = parent;
                parent->FChildren.push_back(t);
                top[i] = parentTop;
            }
        }
        t->FNext = FindItemById(t->FNextId);
    }
}

// Generated names

namespace {

/// The pattern with its first "%d" replaced by the number, or the number appended when it has none.
TQXUnicodeString GeneratedName(fw::UnicodeView pattern, int number)
{
    // "Style%d" and "Style" both give "Style3" for 3, while "%d-%d" gives "3-%d".
    TQXUnicodeString name(pattern);
    std::size_t at = name.find(u"%d");
    if (at == TQXUnicodeString::npos)
        name += fw::IntToStr(number);
    else
        name.replace(at, 2, fw::IntToStr(number));
    return name;
}

} // namespace

TQXUnicodeString TQXStyleTemplateCollection::GetUniqueName(const TQXStyleTemplate* ignore)
{
    TQXUnicodeString name;
    do {
        // The counter restarts before the increment could overflow an int, so 2147483647 is
        // followed by 1.
        if (FNameCounter == 2147483647)
            FNameCounter = 0;
        name = GeneratedName(DefStyleName, ++FNameCounter);
    } while (IsNameUsed(name, ignore));
    return name;
}

TQXUnicodeString TQXStyleTemplateCollection::MakeNameUnique(fw::UnicodeView name) const
{
    TQXUnicodeString result(name);
    // With "Body" and "Body_" both taken the result is "Body__". Neither the name counter nor a
    // template is changed.
    while (IsNameUsed(result, nullptr))
        result += u'_';
    return result;
}

void TQXStyleTemplateCollection::AssignUniqueNameTo(TQXStyleTemplate& styleTemplate)
{
    // A template that is alone in the collection gets number 1 again.
    if (Count() == 1 && Items(0) == &styleTemplate)
        FNameCounter = 0;
    styleTemplate.SetName(GetUniqueName(&styleTemplate));
}

// Clearing formatting and making styles

void TQXStyleTemplateCollection::ClearTextFormat(TCustomQXFontInfo& textStyle) const
{
    textStyle.StyleTemplateId = -1;
    auto* sheetStyle = dynamic_cast<TFontInfo*>(&textStyle);
    if (!sheetStyle) {
        textStyle.Reset();
        return;
    }
    // Emptied before the template is applied, because ApplyToTextStyle would otherwise preserve
    // the very properties that are to be cleared.
    sheetStyle->ModifiedProperties = {};
    const TQXStyleTemplate* paraTemplate = FindItemById(sheetStyle->ParaStyleTemplateId);
    // Text marked as a jump goes back to the "Hyperlink" template and not to plain text. If there
    // is no such template, the null leaves the paragraph template and the defaults to supply
    // everything.
    TQXStyleTemplate* hyperlink = sheetStyle->Jump ? FindItemByName(u"Hyperlink") : nullptr;
    ApplyToTextStyle(hyperlink, textStyle, paraTemplate);
}

void TQXStyleTemplateCollection::ClearParaFormat(TCustomQXParaInfo& paraStyle) const
{
    if (auto* sheetStyle = dynamic_cast<TParaInfo*>(&paraStyle))
        sheetStyle->ModifiedProperties = {};
    if (FNormalStyleTemplate) {
        ApplyToParaStyle(FNormalStyleTemplate, paraStyle);
        // ApplyToParaStyle records the id only in a TParaInfo, so it is set here for other classes
        // as well.
        paraStyle.StyleTemplateId = FNormalStyleTemplate->GetId();
    } else {
        paraStyle.Reset();
        paraStyle.StyleTemplateId = -1;
    }
}

int TQXStyleTemplateCollection::MakeParaStyle(int paraNo, fw::UnicodeView templateName, int defTemplateId)
{
    TQXStyle* sheet = OwnerSheet();
    if (!sheet)
        return -1;
    // The work is done on a copy outside the sheet, so the style at paraNo, which other paragraphs
    // may use, is not changed.
    fw::Owned<TParaInfo> style = sheet->GetParaStyleClass().Create(static_cast<fw::TCollection*>(nullptr));
    style->Assign(sheet->ParaStyles()->Items(paraNo));
    TQXStyleTemplate* styleTemplate = FindItemByName(templateName);
    if (!styleTemplate)
        styleTemplate = FindItemById(defTemplateId);
    // If neither the name nor the default id matches, the null template only clears the link, and
    // the copied formatting is kept.
    ApplyToParaStyle(styleTemplate, *style);
    return sheet->FindParaStyle(*style);
}

int TQXStyleTemplateCollection::MakeTextStyle(int styleNo, int paraNo, fw::UnicodeView templateName)
{
    TQXStyle* sheet = OwnerSheet();
    if (!sheet)
        return -1;
    fw::Owned<TFontInfo> style = sheet->GetTextStyleClass().Create(static_cast<fw::TCollection*>(nullptr));
    style->Assign(sheet->TextStyles()->Items(styleNo));
    TQXStyleTemplate* paraTemplate = FindItemById(sheet->ParaStyles()->Items(paraNo)->StyleTemplateId);
    ApplyToTextStyle(FindItemByName(templateName), *style, paraTemplate);
    // Recorded so that ClearTextFormat can later find the paragraph template for this text style.
    style->ParaStyleTemplateId = paraTemplate ? paraTemplate->GetId() : -1;
    return sheet->FindTextStyle(*style);
}

void TQXStyleTemplateCollection::ConvertToDifferentUnits(
    TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    // Goes over the items and not up the parent chains, so a template that is the parent of
    // several others is converted once.
    for (int i = 0; i < Count(); ++i) {
        TQXStyleTemplate* item = Items(i);
        item->TextStyle()->ConvertToDifferentUnits(style, oldUnits, newUnits);
        item->ParaStyle()->ConvertToDifferentUnits(style, oldUnits, newUnits);
    }
}

} // namespace folian
