// The item container: life, the forwarding virtual operations, item access, deletion and the services that
// every document answers through its root.

#include "document/fmxCQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXStr.h"
#include "framework/controls/fwDialogs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXThumbCache.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <charconv>

namespace folian {

TCustomQXData::TCustomQXData() = default;
TCustomQXData::~TCustomQXData() = default;

void TCustomQXData::Init()
{
    Inherited::Init();
    if (!ShareItems()) {
        FOwnItems.reset(new TQXItemList);
        FItems = FOwnItems.get();
    }
}

void TCustomQXData::Dispose()
{
    Clear();
    FItems = nullptr;
    FOwnItems.reset();
    Inherited::Dispose();
}

// ---- Forwarding operations. A base document with no parent answers for itself. ----

TQXDataRootProperties* TCustomQXData::GetRootProperties()
{
    auto* root = GetAbsoluteRootData();
    return root != this ? root->GetRootProperties() : nullptr;
}

TQXDataRootEvents* TCustomQXData::GetRootEvents()
{
    auto* root = GetAbsoluteRootData();
    return root != this ? root->GetRootEvents() : nullptr;
}

bool TCustomQXData::IsWordWrapAllowed()
{
    auto* root = GetAbsoluteRootData();
    return root != this ? root->IsWordWrapAllowed() : true;
}

TQXOptions TCustomQXData::GetOptions()
{
    auto* root = GetRootData();
    return root != this ? root->GetOptions() : TQXOptions();
}

void TCustomQXData::SetOptions(TQXOptions value)
{
    if (auto* root = GetRootData(); root != this)
        root->SetOptions(value);
}

int TCustomQXData::GetMaxLength()
{
    auto* root = GetAbsoluteRootData();
    return root != this ? root->GetMaxLength() : 0;
}

TQXStyle* TCustomQXData::GetQXStyle()
{
    auto* parent = GetParentData();
    return parent ? parent->GetQXStyle() : nullptr;
}

fw::TControl* TCustomQXData::GetParentControl()
{
    auto* root = GetRootData();
    return root != this ? root->GetParentControl() : nullptr;
}

void TCustomQXData::GetParentInfo(int& ParentItemNo, fw::Owned<TQXStoreSubQXData>& Location)
{
    ParentItemNo = -1;
    Location.reset();
}

TQXUnicodeString TCustomQXData::GetNoteText()
{
    if (auto* parent = GetAbsoluteParentData())
        return parent->GetNoteText();
    auto* props = GetRootProperties();
    return props ? props->NoteText : TQXUnicodeString(u"?");
}

TQXBiDiMode TCustomQXData::GetBiDiMode()
{
    auto* root = GetRootData();
    return root != this ? root->GetBiDiMode() : qxbdUnspecified;
}

void TCustomQXData::ItemAction(
    TQXItemAction Action, TCustomQXItemInfo* Item, TQXUnicodeString& Text, TCustomQXData* QXData)
{
    if (auto* root = GetAbsoluteRootData(); root != this)
        root->ItemAction(Action, Item, Text, QXData);
}

void TCustomQXData::DoBeforeSaving()
{
    if (!GetFlags().Has(qxflRoot))
        return;
    if (auto* host = GetPaginexInterface())
        host->BeforeSaving(GetParentControl());
}

void TCustomQXData::AfterReadNote(TCustomQXData* QXData, int ItemNo)
{
    if (auto* host = GetPaginexInterface())
        host->AfterReadNote(QXData, ItemNo);
}

void TCustomQXData::ControlAction2(
    TCustomQXData* /*QXData*/, TQXControlAction /*Action*/, int /*ItemNo*/, fw::TControl*& /*Control*/)
{
}

TQXDocParameters* TCustomQXData::GetDocParameters()
{
    auto* root = GetAbsoluteRootData();
    return root != this ? root->GetDocParameters() : nullptr;
}

TQXUnicodeString TCustomQXData::GetItemHint(TCustomQXData* QXData, int ItemNo, const TQXUnicodeString& UpperRVDataHint)
{
    auto* parent = GetAbsoluteParentData();
    return parent ? parent->GetItemHint(QXData, ItemNo, UpperRVDataHint) : UpperRVDataHint;
}

void TCustomQXData::ControlAction(
    TCustomQXData* /*QXData*/, TQXControlAction /*Action*/, int /*ItemNo*/, TCustomQXItemInfo* /*Item*/)
{
}

IQXPaginexInterface* TCustomQXData::GetPaginexInterface()
{
    auto* root = GetAbsoluteRootData();
    return root != this ? root->GetPaginexInterface() : nullptr;
}

void TCustomQXData::DoStyleTemplatesChange()
{
    if (auto* root = GetAbsoluteRootData(); root != this)
        root->DoStyleTemplatesChange();
}

void TCustomQXData::ModifyStyleNoByTemplate(TCustomQXItemInfo* Item, int NewStyleNo)
{
    if (Item->StyleNo < 0)
        Item->SetAssociatedTextStyleNo(NewStyleNo);
    else
        Item->StyleNo = NewStyleNo;
}

void TCustomQXData::AfterAddStyle(TCustomQXInfo* StyleInfo)
{
    if (auto* root = GetAbsoluteRootData(); root != this)
        root->AfterAddStyle(StyleInfo);
}

void TCustomQXData::ChangeParagraphStyles(
    const TQXIntegerList* ParaMapList, const TQXIntegerList* NewIndices, TQXIntegerList* OldIndices, int& Index)
{
    for (auto* item : *FItems)
        item->ChangeParagraphStyles(ParaMapList, NewIndices, OldIndices, Index);
}

void TCustomQXData::ChangeTextStyles(
    const TQXIntegerList* TextMapList, const TQXIntegerList* NewIndices, TQXIntegerList* OldIndices, int& Index)
{
    for (auto* item : *FItems)
        item->ChangeTextStyles(TextMapList, NewIndices, OldIndices, Index);
}

void TCustomQXData::ConvertToDifferentUnits(TQXStyleUnits OldUnits, TQXStyleUnits NewUnits, bool ConvertItems)
{
    if (!ConvertItems)
        return;
    auto* data = GetQXData();
    auto* style = GetQXStyle();
    for (auto* item : *data->Items())
        item->ConvertToDifferentUnits(style, OldUnits, NewUnits, true);
}

void TCustomQXData::InitStyleMappings(TQXIntegerList*& PTextStylesMapping, TQXIntegerList*& PParaStylesMapping,
    TQXIntegerList*& PListStylesMapping, TQXStyleUnits*& PUnits, int*& PPixelsPerInch)
{
    if (auto* parent = GetParentData()) {
        parent->InitStyleMappings(PTextStylesMapping, PParaStylesMapping, PListStylesMapping, PUnits, PPixelsPerInch);
        return;
    }
    PTextStylesMapping = nullptr;
    PParaStylesMapping = nullptr;
    PListStylesMapping = nullptr;
    PUnits = nullptr;
    PPixelsPerInch = nullptr;
}

void TCustomQXData::DoneStyleMappings(TQXIntegerList* PTextStylesMapping, TQXIntegerList* PParaStylesMapping,
    TQXIntegerList* PListStylesMapping, bool AsSubDoc)
{
    if (auto* parent = GetParentData())
        parent->DoneStyleMappings(PTextStylesMapping, PParaStylesMapping, PListStylesMapping, AsSubDoc);
}

void TCustomQXData::SetQXFUseUnits(bool Value)
{
    if (auto* parent = GetParentData())
        parent->SetQXFUseUnits(Value);
}

TQXSeqList* TCustomQXData::GetSeqList(bool AllowCreate)
{
    auto* parent = GetAbsoluteParentData();
    return parent ? parent->GetSeqList(AllowCreate) : nullptr;
}

TQXMarkerList* TCustomQXData::GetMarkers(bool AllowCreate)
{
    auto* parent = GetAbsoluteParentData();
    return parent ? parent->GetMarkers(AllowCreate) : nullptr;
}

TQXPrintFieldList* TCustomQXData::GetPrintFieldList(bool AllowCreate)
{
    auto* parent = GetAbsoluteParentData();
    return parent ? parent->GetPrintFieldList(AllowCreate) : nullptr;
}

void TCustomQXData::DestroySeqList()
{
    if (auto* parent = GetAbsoluteParentData())
        parent->DestroySeqList();
}

void TCustomQXData::DestroyMarkers()
{
    if (auto* parent = GetAbsoluteParentData())
        parent->DestroyMarkers();
}

void TCustomQXData::DestroyPrintFieldList()
{
    if (auto* parent = GetAbsoluteParentData())
        parent->DestroyPrintFieldList();
}

void TCustomQXData::QXFGetLimits(TQXFSaveScope /*Scope*/, int& StartItemNo, int& EndItemNo, int& StartOffs,
    int& EndOffs, TQXPaintItemPart*& StartPart, TQXPaintItemPart*& EndPart, TCustomQXItemInfo*& SelectedItem)
{
    StartItemNo = 0;
    EndItemNo = GetItemCount() - 1;
    if (GetItemCount() > 0) {
        StartOffs = GetOffsBeforeItem(0);
        EndOffs = GetOffsAfterItem(EndItemNo);
    }
    StartPart = nullptr;
    EndPart = nullptr;
    SelectedItem = nullptr;
}

// ---- Item access ----

TCustomQXItemInfo* TCustomQXData::GetItem(int ItemNo) const
{
    return FItems->GetObject(ItemNo);
}

int TCustomQXData::GetItemCount() const
{
    return FItems ? FItems->Count() : 0;
}

// Callers walk documents in order, so the last answer or a neighbour of it is nearly always right; the
// hint is checked before it is trusted.
int TCustomQXData::GetItemNo(const TCustomQXItemInfo* Item) const
{
    if (!FItems || !Item)
        return -1;
    const int count = FItems->Count();
    for (int candidate : {FItemNoHint, FItemNoHint + 1, FItemNoHint - 1})
        if (candidate >= 0 && candidate < count && FItems->GetObject(candidate) == Item) {
            FItemNoHint = candidate;
            return candidate;
        }
    const int index = FItems->IndexOfObject(Item);
    if (index >= 0)
        FItemNoHint = index;
    return index;
}

int TCustomQXData::GetItemPara(int ItemNo) const
{
    return GetItem(ItemNo)->ParaNo;
}

TQXItemOptions TCustomQXData::GetItemOptions(int ItemNo) const
{
    return GetItem(ItemNo)->ItemOptions;
}

TParaInfo* TCustomQXData::GetItemParaStyle(int ItemNo)
{
    auto* style = GetQXStyle();
    return style ? style->ParaStyles()->Items(GetItemPara(ItemNo)) : nullptr;
}

TQXUnicodeString TCustomQXData::GetItemTextW(int ItemNo) const
{
    return FItems->GetItem(ItemNo);
}

void TCustomQXData::SetItemTextW(int ItemNo, const TQXUnicodeString& S)
{
    FItems->SetItem(ItemNo, S);
}

bool TCustomQXData::IsWideEmptyTextItem(int ItemNo)
{
    auto* item = GetItem(ItemNo);
    if (!item->ItemText.empty())
        return false;
    auto* style = GetQXStyle();
    if (!style || item->StyleNo < 0)
        return false;
    return style->TextStyles()->Items(item->GetActualTextStyleNo(*style))->EmptyWidth > 0;
}

int TCustomQXData::GetItemLength(int ItemNo)
{
    auto* item = GetItem(ItemNo);
    if (item->StyleNo < 0)
        return 1;
    if (item->ItemText.empty())
        return IsWideEmptyTextItem(ItemNo) ? 1 : 0;
    return static_cast<int>(item->ItemText.size());
}

int TCustomQXData::GetItemTextLength(int ItemNo) const
{
    auto* item = GetItem(ItemNo);
    return item->StyleNo < 0 ? 1 : static_cast<int>(item->ItemText.size());
}

// The effective kind of an item is negative exactly when its stored kind is: the default text style and
// style templates only ever map a text style to a text style.
int TCustomQXData::GetOffsBeforeItem(int ItemNo)
{
    return GetItem(ItemNo)->StyleNo >= 0 ? 1 : 0;
}

int TCustomQXData::GetOffsAfterItem(int ItemNo)
{
    auto* item = GetItem(ItemNo);
    if (item->StyleNo < 0)
        return 1;
    if (item->ItemText.empty())
        return IsWideEmptyTextItem(ItemNo) ? 2 : 1;
    return static_cast<int>(item->ItemText.size()) + 1;
}

bool TCustomQXData::IsFromNewLine(int ItemNo) const
{
    return !GetItem(ItemNo)->GetSameAsPrev();
}

bool TCustomQXData::IsParaStart(int ItemNo) const
{
    auto* item = GetItem(ItemNo);
    return !item->GetSameAsPrev() && !item->GetBR();
}

bool TCustomQXData::IsLineEnd(int ItemNo) const
{
    return ItemNo + 1 >= GetItemCount() || !GetItem(ItemNo + 1)->GetSameAsPrev();
}

bool TCustomQXData::IsEmpty()
{
    const int count = GetItemCount();
    if (count == 0)
        return true;
    if (count > 1)
        return false;
    auto* item = GetItem(0);
    return item->StyleNo >= 0 && item->ItemText.empty();
}

int TCustomQXData::FindControlItemNo(const fw::TControl* Control) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->OwnsControl(const_cast<fw::TControl*>(Control)))
            return i;
    return -1;
}

void TCustomQXData::CheckItemIndex(int Index) const
{
    if (Index < 0 || Index >= GetItemCount())
        throw EFolianError(errQXItemRangeError);
}

void TCustomQXData::CheckItemClass(int ItemNo, const fw::TClassInfo* ItemClass) const
{
    if (!GetItem(ItemNo)->InheritsFrom(ItemClass))
        throw EFolianError(errQXTypesMismatch);
}

void TCustomQXData::AdjustInItemsRange(int& ItemNo) const
{
    ItemNo = std::max(0, std::min(ItemNo, GetItemCount() - 1));
}

void TCustomQXData::SetParagraphStyleToAll(int ParaNo)
{
    for (auto* item : *FItems)
        if (item->StyleNo != qxikBreak)
            item->ParaNo = ParaNo;
}

TCustomQXData* TCustomQXData::GetTopLevelChosenQXData()
{
    TCustomQXData* data = this;
    while (auto* chosen = data->GetChosenQXData())
        data = chosen;
    return data;
}

// ---- Deletion ----

void TCustomQXData::FreeItem(int ItemNo, bool Clearing)
{
    auto* item = FItems->GetObject(ItemNo);
    if (!item)
        return;
    TQXUnicodeString text = item->ItemText;
    ItemAction(qxiaDestroying, item, text, this);
    ControlAction(this, qxcaDestroy, ItemNo, item);
    // The slot is emptied before the item goes, so that nothing reaches a freed item through the list.
    InternalFreeItem(FItems->SetObject(ItemNo, nullptr), Clearing);
}

void TCustomQXData::InternalFreeItem(fw::Owned<TCustomQXItemInfo> Item, bool /*Clearing*/)
{
    if (!Item)
        return;
    if (Item->Checkpoint) {
        TQXCPInfo* cp = Item->Checkpoint;
        Item->Checkpoint = nullptr;
        FreeCheckpoint(cp, true, true);
    }
    if (Item->StyleNo < 0 && dynamic_cast<IQXThumbnailOwner*>(Item.get()))
        if (auto* props = GetRootProperties())
            props->GetThumbnailCache()->RemoveThumbnail(Item.get());
    Item.reset();
}

void TCustomQXData::RemoveEmptySlots(int FirstItemNo, int Count)
{
    for (int i = FirstItemNo + Count - 1; i >= FirstItemNo; --i)
        if (!FItems->GetObject(i))
            FItems->Extract(i);
}

void TCustomQXData::DeleteItems(int FirstItemNo, int Count)
{
    if (ShareItems() || FirstItemNo >= GetItemCount() || Count <= 0)
        return;
    Count = std::min(Count, GetItemCount() - FirstItemNo);
    // Whatever raises, the slots of the items already freed go, and the others stay with their items.
    fw::ScopeGuard removeSlots([&] { RemoveEmptySlots(FirstItemNo, Count); });
    for (int i = FirstItemNo; i < FirstItemNo + Count; ++i)
        FreeItem(i, false);
}

void TCustomQXData::Clear()
{
    const bool wasClearing = State.Has(qxstClearing);
    State.Include(qxstClearing);
    fw::ScopeGuard restoreState([&] {
        if (!wasClearing)
            State.Exclude(qxstClearing);
    });
    State.Exclude(qxstFirstParaAborted);
    State.Exclude(qxstLastParaAborted);
    FFirstParaListNo = -1;
    FFirstParaLevel = -1;
    if (!ShareItems() && FItems) {
        // An item that raises while it goes does not stop the others from being freed.
        for (int i = 0; i < FItems->Count(); ++i) {
            try {
                FreeItem(i, true);
            } catch (...) {
            }
        }
        for (int i = 0; i < FItems->Count(); ++i) {
            try {
                InternalFreeItem(FItems->SetObject(i, nullptr), true);
            } catch (...) {
            }
        }
        FItems->Clear();
        FItemNoHint = -1;
    }
    if (NotAddedCP)
        FreeCheckpoint(NotAddedCP, false, true);
    // Records of items that failed to free themselves are still linked; they belong to the document.
    while (FirstCP) {
        TQXCPInfo* cp = FirstCP;
        FirstCP = cp->Next;
        fw::Owned<TQXCPInfo> gone(cp);
    }
    FirstCP = nullptr;
    LastCP = nullptr;
    if (!ShareItems())
        CPCount = 0;
    if (GetFlags().Has(qxflRoot))
        if (auto* props = GetRootProperties())
            props->ClearDocProperties();
    if (auto* objects = GetDocObjects())
        objects->Clear();
}

// ---- Moving items between containers ----

void TCustomQXData::ShareItemsFrom(TCustomQXData* Source)
{
    if (!ShareItems())
        return;
    Clear();
    FItems = Source->FItems;
}

void TCustomQXData::AssignItemsFrom(TCustomQXData* Source)
{
    FItems = Source->FItems;
}

void TCustomQXData::Inserting(TCustomQXData* QXData, bool Safe)
{
    for (auto* item : *FItems) {
        TQXUnicodeString text = item->ItemText;
        item->Inserting(QXData, text, Safe);
        item->ItemText = std::move(text);
    }
}

void TCustomQXData::Inserted(TCustomQXData* QXData)
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->Inserted(QXData, i);
}

// ---- Progress ----

bool TCustomQXData::SaveProgressInit(int& Progress, int Max, TQXLongOperation Operation)
{
    Progress = 0;
    auto* events = GetRootEvents();
    if (Max <= 1000 || !events || !events->IsOnProgressAssigned())
        return false;
    events->DoProgress(Operation, qxpstgStarting, 0);
    return true;
}

void TCustomQXData::SaveProgressRun(int& Progress, int Position, int Max, TQXLongOperation Operation)
{
    if (Max <= 0)
        return;
    const int percent = static_cast<int>(static_cast<std::int64_t>(Position) * 100 / Max);
    if (percent == Progress)
        return;
    Progress = percent;
    if (auto* events = GetRootEvents())
        events->DoProgress(Operation, qxpstgRunning, percent);
}

void TCustomQXData::SaveProgressDone(TQXLongOperation Operation)
{
    if (auto* events = GetRootEvents())
        events->DoProgress(Operation, qxpstgEnding, 0);
}

// ---- Services answered through the root ----

float TCustomQXData::GetPixelsPerInch()
{
    auto* props = GetRootProperties();
    return props ? props->GetRealDocumentPixelsPerInch() : 96.0f;
}

void TCustomQXData::Beep()
{
    auto* style = GetQXStyle();
    if (style && style->UseSound())
        fw::Beep();
}

bool TCustomQXData::IsDelimiterW(TQXUnicodeChar Ch)
{
    if (Ch == u'\t')
        return true;
    auto* props = GetRootProperties();
    const fw::UnicodeView delimiters = props ? fw::UnicodeView(props->Delimiters) : QXDefaultDelimiters;
    return delimiters.find(Ch) != fw::UnicodeView::npos;
}

bool TCustomQXData::IsDelimiter(fw::UnicodeView S, int Index)
{
    if (Index < 1 || Index > static_cast<int>(S.size()))
        return false;
    return IsDelimiterW(S[static_cast<std::size_t>(Index - 1)]);
}

fw::TAlphaColor TCustomQXData::GetActualColor(fw::TAlphaColor Color)
{
    auto* props = GetRootProperties();
    const bool darkMode = props && props->DarkMode;
    if (auto* host = GetPaginexInterface())
        return QX_GetColor(host->GetControl(), Color, host->GetColorMode(), darkMode);
    if (darkMode)
        return QX_InvertLuminance(Color);
    if (props && props->UseThemes && Color == 0xFF000000)
        return props->TextColor;
    return Color;
}

TQXColorMode TCustomQXData::GetScreenColorMode()
{
    if (auto* host = GetPaginexInterface())
        return host->GetColorMode();
    auto* props = GetRootProperties();
    return props && props->UseThemes ? qxcmFMXThemeColor : qxcmColor;
}

void TCustomQXData::GetObjectPropertiesForSaving(int ItemNo, TQXSaveFormat Format, TQXObjectExportProperties& Props)
{
    if (auto* events = GetRootEvents())
        events->GetObjectPropertiesForSaving(this, ItemNo, Format, Props);
    if (!((Format == qxsfRTF && !Props.Id.empty()) || Format == qxsfDocX))
        return;
    // A decimal integer: an optional sign and at least one digit, nothing else.
    fw::UnicodeView id = Props.Id;
    if (!id.empty() && (id.front() == u'-' || id.front() == u'+'))
        id.remove_prefix(1);
    const bool digits
        = !id.empty() && std::all_of(id.begin(), id.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (!digits)
        throw EFolianError(errQXIntegerIdExpected);
}

bool TCustomQXData::ShouldSaveTextToFormat(int StyleNo, TQXTextOption AllowedCode)
{
    auto* style = GetQXStyle();
    if (!style)
        return true;
    const TQXTextOptions codes = style->TextStyles()->Items(StyleNo)->Options
        * TQXTextOptions{qxteoHTMLCode, qxteoRTFCode, qxteoDocXCode, qxteoDocXInRunCode};
    return codes.IsEmpty() || codes == TQXTextOptions{AllowedCode};
}

void TCustomQXData::Replace0(TQXAnsiString& S)
{
    std::replace(S.begin(), S.end(), '\0', '?');
}

} // namespace folian
