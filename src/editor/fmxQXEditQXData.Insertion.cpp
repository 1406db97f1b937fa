// The insertion engine: where exactly an item typed, pasted or placed at the caret goes against the item
// under the caret, whether it starts or continues a line, which paragraph style it takes, whether the text
// under the caret is split, replaced or left alone, and whether protection or sticking items forbid it.
// Every change goes through the recording primitives, inside the undo step that the caller opened.

#include "editor/fmxQXEditQXData.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

#include <utility>

namespace folian {

namespace {

bool IsMarker(const TCustomQXItemInfo& item)
{
    return item.StyleNo == qxikListMarker;
}

bool IsFullWidth(const TCustomQXItemInfo& item)
{
    return item.GetBoolValue(qxbpFullWidth);
}

bool HasPersistentCheckpoint(const TCustomQXItemInfo& item)
{
    return item.Checkpoint && item.Checkpoint->Persistent;
}

} // namespace

// ---- Text items ----

fw::Owned<TCustomQXItemInfo> QX_CreateTextCopy(const TCustomQXItemInfo& source, TCustomQXData& qxData)
{
    auto item = QXItemFactory().TextItemClass.Create(&qxData);
    item->Assign(&source);
    item->ItemOptions = {qxioUnicode};
    item->SetSameAsPrev(source.GetSameAsPrev());
    item->Tag = QX_CopyTag(source.Tag, qxData.GetOptions().Has(qxoTagsArePChars));
    return item;
}

fw::Owned<TCustomQXItemInfo> TQXEditQXData::CreateTextItem(
    const TQXTag& tag, int paraNo, int styleNo, bool sameAsPrev, bool br)
{
    auto item = QXItemFactory().TextItemClass.Create(this);
    item->StyleNo = styleNo;
    item->ParaNo = paraNo;
    item->SetSameAsPrev(sameAsPrev);
    item->SetBR(br);
    item->Tag = tag;
    return item;
}

fw::Owned<TCustomQXItemInfo> TQXEditQXData::CreateTextItem2(
    const TQXTag& tag, const TCustomQXItemInfo& source, bool sameAsPrev, bool br)
{
    auto item = QXItemFactory().TextItemClass.Create(this);
    item->Assign(&source);
    item->ItemOptions = {qxioUnicode};
    item->SetSameAsPrev(sameAsPrev);
    item->SetBR(br);
    item->Tag = tag;
    return item;
}

TCustomQXItemInfo* TQXEditQXData::InsString(const TQXUnicodeString& s, int index, const TQXTag& tag, int paraNo,
    int styleNo, bool sameAsPrev, bool br, bool& fullReformat)
{
    auto item = CreateTextItem(tag, paraNo, styleNo, sameAsPrev, br);
    TCustomQXItemInfo* inserted = item.get();
    TQXUnicodeString text = s;
    Do_InsertItem(index, text, std::move(item), false, fullReformat);
    return inserted;
}

TCustomQXItemInfo* TQXEditQXData::InsString2(const TQXUnicodeString& s, int index, const TQXTag& tag,
    const TCustomQXItemInfo& source, bool sameAsPrev, bool br, bool& fullReformat)
{
    auto item = CreateTextItem2(tag, source, sameAsPrev, br);
    TCustomQXItemInfo* inserted = item.get();
    TQXUnicodeString text = s;
    Do_InsertItem(index, text, std::move(item), false, fullReformat);
    return inserted;
}

TCustomQXItemInfo* TQXEditQXData::InsEmptyString(
    int index, const TQXTag& tag, int paraNo, int styleNo, bool sameAsPrev, bool br)
{
    bool fullReformat = false;
    return InsString({}, index, tag, paraNo, styleNo, sameAsPrev, br, fullReformat);
}

// ---- Inserting at the caret ----

bool TQXEditQXData::InsertSomething(fw::Owned<TCustomQXItemInfo> info, TQXUnicodeString& s, TQXUnicodeString& splitText,
    bool autoTag, bool caretBefore, bool callTEEvent)
{
    splitText.clear();
    if (!info)
        return false;
    if (info->StyleNo != qxikBreak && !HasPersistentCheckpoint(*info))
        info->ParaNo = FCurParaStyleNo;
    if (PartialSelectedItem() || !CaretIsValid()) {
        Beep();
        return false;
    }
    // The caret line as it was: its paragraphs are the ones formatted again.
    const int firstDrawItemNo = CharEnds.Items(0)->DrawItemNo;
    int lastDrawItemNo = CharEnds.Items(CharEnds.Count() - 1)->DrawItemNo;
    const fw::Weak<TCustomQXItemInfo> item(info.get());
    const bool isText = info->StyleNo >= 0;
    const bool isSeq = dynamic_cast<const TQXSeqItemInfo*>(info.get()) != nullptr;
    int insertPoint = -1;
    int itemsAdded = 0;
    bool fullReformat = false;
    int newListNo = -1;
    if (!InsSomething(
            info, s, splitText, autoTag, callTEEvent, insertPoint, itemsAdded, fullReformat, newListNo, false, true)) {
        Beep();
        return false;
    }
    if (!item)
        return true; // dropped: nothing changed
    insertPoint = GetItemNo(item.Get());
    // The host hears of the caret and the styles at it, and may close the editor meanwhile: the item stays
    // inserted.
    fw::Weak<TQXEditQXData> alive(this);

    // A full-width item ends the paragraph it went into: the lines after it there begin a paragraph of their
    // own, with its indents, and are formatted again too. Their records are still those of the old layout.
    if (IsFullWidth(*item) && insertPoint + 1 < GetItemCount())
        lastDrawItemNo = std::max(
            lastDrawItemNo, std::min(GetItem(GetLastParaItem(insertPoint + 1))->DrawItemNo, DrawItems.Count() - 1));
    const bool fits = QXLessOrEqualCoords(CalculateMinItemWidthPlusEx(insertPoint), DocumentWidth);
    if ((!fullReformat && fits) || QXEqualCoords(DocumentWidth, CalculateMinDocWidthPlus(0, nullptr, nullptr))) {
        FormatParas(firstDrawItemNo, lastDrawItemNo, itemsAdded, false);
        if (isSeq)
            UpdateRangeAfterMarkersOrSeq(insertPoint, insertPoint);
    } else {
        Format_(false, true, false, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
        Invalidate();
        ChangeCaret(false, false, true, false);
        if (!alive)
            return true;
    }

    int caretOffs = 0;
    if (isText)
        caretOffs = caretBefore ? 1 : static_cast<int>(GetItemTextW(insertPoint).size()) + 1;
    else
        caretOffs = caretBefore ? 0 : 1;
    int drawItemNo = -1;
    int drawItemOffs = 0;
    Item2DrawItem(insertPoint, caretOffs, drawItemNo, drawItemOffs, qxdpBetterBelow);
    if (drawItemNo >= 0) {
        IQXPaginexInterface* host = GetPaginexInterface();
        if (host)
            host->CaretPlacingAfterInsertion(this);
        CaretDrawItemNo = drawItemNo;
        OnChangeCaretLine(drawItemOffs - 2);
        ChangeCaret(false, true, false, false);
        if (!alive)
            return true;
        if (host)
            host->CaretPlacedAfterInsertion(this);
    }
    DoAfterFormatAndCaretPositioning(true);
    return true;
}

// ---- The engine ----

/// The working values of one insertion; the references are the out-arguments of `InsSomething`.
struct TQXEditQXData::TInsertion {
    fw::Owned<TCustomQXItemInfo>& Info;
    TQXUnicodeString& S;
    TQXUnicodeString& SplitText;
    int& InsertPoint;
    int& ItemsAdded;
    bool& FullReformat;
    int& NewListNo;
    bool AutoTag = false;
    bool CallTEEvent = false;
    bool FromNewLine = false;
    /// The paragraph style the item brought with it, given to its whole paragraph at the end; -1 for none.
    int OldParaNo = -1;
    /// The checkpoint of a replaced empty text item, for the item that takes its place.
    fw::Owned<TQXCPInfo> InheritedCheckpoint;

    TCustomQXItemInfo& Item() const { return *Info; }
    bool IsText() const { return Info->StyleNo >= 0; }
    void Join(bool fullReformat) { FullReformat = FullReformat || fullReformat; }
    /// The item is not placed; the document stays as it is.
    void Drop() { Info.reset(); }
};

bool TQXEditQXData::InsSomething(fw::Owned<TCustomQXItemInfo>& info, TQXUnicodeString& s, TQXUnicodeString& splitText,
    bool autoTag, bool callTEEvent, int& insertPoint, int& itemsAdded, bool& fullReformat, int& newListNo,
    bool fromNewLine, bool applyCurParaStyle)
{
    splitText.clear();
    newListNo = -1;
    fullReformat = false;
    itemsAdded = 1;
    if (!info)
        return false;
    TInsertion ins{info, s, splitText, insertPoint, itemsAdded, fullReformat, newListNo};
    ins.AutoTag = autoTag;
    ins.CallTEEvent = callTEEvent;
    ins.FromNewLine = fromNewLine;
    TQXStyle* style = GetQXStyle();
    TCustomQXItemInfo& item = ins.Item();
    const bool validPara = style && item.ParaNo >= 0 && item.ParaNo < style->ParaStyles()->Count();
    ins.OldParaNo = item.GetSameAsPrev() || !validPara ? -1 : item.ParaNo;

    const bool caretValid = CaretIsValid();
    if (!fromNewLine && caretValid && !IsFullWidth(item) && !HasPersistentCheckpoint(item) && !IsMarker(item)) {
        item.SetSameAsPrev(true);
        item.ParaNo = GetItem(DrawItems[CaretDrawItemNo]->ItemNo)->ParaNo;
    } else {
        item.SetSameAsPrev(false);
        if (applyCurParaStyle)
            item.ParaNo = FCurParaStyleNo;
    }
    if (IsParaProtected(item.ParaNo, qxpaoReadOnly) || !caretValid) {
        ins.Drop();
        return false;
    }
    if (autoTag && item.Tag.empty() && ShouldCopyCurTag(item.StyleNo, FCurTagStyleNo))
        item.Tag = QX_CopyTag(FCurTag, GetOptions().Has(qxoTagsArePChars));

    const auto* pos = CharEnds.Items(CaretOffs);
    const int itemNo = DrawItems[pos->DrawItemNo]->ItemNo;
    const int offs = GetOffsInItem(CaretOffs);
    const TCustomQXItemInfo& under = *GetItem(itemNo);
    bool allowed = false;
    if (under.StyleNo < 0)
        allowed = InsertNearNonText(ins, itemNo, offs);
    else if (!under.ItemText.empty() || IsWideEmptyTextItem(itemNo))
        allowed = InsertInText(ins, itemNo, offs);
    else
        allowed = ReplaceEmptyText(ins, itemNo);
    if (!allowed) {
        ins.Drop();
        return false;
    }
    if (!info)
        return true;

    TCustomQXItemInfo* placed = info.get();
    bool fr = false;
    if (insertPoint > 0 && IsMarker(*GetItem(insertPoint - 1)))
        placed->SetSameAsPrev(true);
    if (IsFullWidth(*placed)) {
        if (insertPoint < GetItemCount()) {
            Do_NewLine(insertPoint, false, -1, fr);
            ins.Join(fr);
            Do_BR(insertPoint, false, fr);
            ins.Join(fr);
        }
        if (placed->StyleNo == qxikBreak)
            placed->ParaNo = 0;
    }
    {
        TCustomQXData* root = GetAbsoluteRootData();
        const bool hadState = root->State.Has(qxstNoStyleTemplateAdjustment);
        root->State.Include(qxstNoStyleTemplateAdjustment);
        fw::ScopeGuard restore([root, hadState] {
            if (!hadState)
                root->State.Exclude(qxstNoStyleTemplateAdjustment);
        });
        Do_InsertItem(insertPoint, s, std::move(info), false, fr);
        ins.Join(fr);
    }
    if (ins.InheritedCheckpoint && !placed->Checkpoint)
        Do_AddCP(insertPoint, std::move(ins.InheritedCheckpoint));
    const int next = insertPoint + 1;
    if (next < GetItemCount())
        MovePersistentCheckpoint(next, false);
    // The rest of the paragraph may carry another style than the item even where the item already has
    // OldParaNo: one put in place of a paragraph's empty first item, say.
    if (ins.OldParaNo >= 0 && placed->StyleNo != qxikBreak) {
        int first = insertPoint;
        int last = insertPoint;
        ExpandToPara(insertPoint, insertPoint, first, last);
        placed->ParaNo = ins.OldParaNo;
        Do_Para(first, last, ins.OldParaNo, fr);
        ins.Join(fr);
    }
    if (next < GetItemCount() && !IsParaStart(next) && ItemHasPersistentCheckpoint(next)) {
        Do_NewLine(next, false, -1, fr);
        ins.Join(fr);
    }
    LaterSetBackLiveSpellingTo(insertPoint, 0, true);
    return true;
}

// ---- Placements ----

void TQXEditQXData::TakeOverLineStart(TInsertion& ins, int itemNo)
{
    TCustomQXItemInfo& item = ins.Item();
    const TCustomQXItemInfo* x = GetItem(itemNo);
    const bool br = x->GetBR();
    const bool pageBreak = x->GetPageBreakBefore();
    const bool clearLeft = x->GetClearLeft();
    const bool clearRight = x->GetClearRight();
    item.SetSameAsPrev(false);
    item.SetBR(br);
    if (br)
        ins.OldParaNo = -1;
    item.SetPageBreakBefore(pageBreak);
    item.SetClearLeft(clearLeft);
    item.SetClearRight(clearRight);
    bool fr = false;
    Do_NewLine(itemNo, true, -1, fr);
    ins.Join(fr);
}

bool TQXEditQXData::InsertNearNonText(TInsertion& ins, int itemNo, int offs)
{
    TCustomQXItemInfo& item = ins.Item();
    if (offs <= 0) {
        ins.InsertPoint = itemNo;
        if (IsMarker(item) && !ins.FromNewLine && !IsParaStart(itemNo)) {
            ins.Drop();
            return true;
        }
        // Refused like a sticking pair inside text, so that the caller knows nothing went in.
        if (IsSticking(itemNo - 1, true))
            return false;
        if (IsFromNewLine(itemNo)) {
            TakeOverLineStart(ins, itemNo);
            return true;
        }
        ins.OldParaNo = -1;
        const bool afterMarker = itemNo > 0 && IsMarker(*GetItem(itemNo - 1));
        if (afterMarker
            && (IsFullWidth(item) || IsMarker(item)
                || (HasPersistentCheckpoint(item) && HasPersistentCheckpoint(*GetItem(itemNo - 1))))) {
            InsEmptyString(itemNo, {}, GetItemPara(itemNo), FCurTextStyleNo, true, false);
            ++ins.InsertPoint;
            ++ins.ItemsAdded;
        }
        return true;
    }
    ins.OldParaNo = -1;
    ins.InsertPoint = itemNo + 1;
    const bool afterFullWidth = IsFullWidth(*GetItem(itemNo));
    if (IsMarker(item) && !ins.FromNewLine && !afterFullWidth) {
        ins.Drop();
        return true;
    }
    if (IsStickingEx(ins, itemNo + 1))
        return false;
    if (afterFullWidth)
        item.SetSameAsPrev(false);
    return true;
}

bool TQXEditQXData::InsertInText(TInsertion& ins, int itemNo, int offs)
{
    TCustomQXItemInfo& item = ins.Item();
    const bool afterMarker = itemNo > 0 && IsMarker(*GetItem(itemNo - 1));
    const bool keepsMarkerLine = afterMarker
        && (IsFullWidth(item) || IsMarker(item)
            || (HasPersistentCheckpoint(item) && HasPersistentCheckpoint(*GetItem(itemNo - 1))));

    if (offs <= GetOffsBeforeItem(itemNo) && !keepsMarkerLine) {
        ins.InsertPoint = itemNo;
        if (IsMarker(item) && !ins.FromNewLine && !IsParaStart(itemNo)) {
            ins.Drop();
            return true;
        }
        AdjustTag(ins, itemNo, itemNo - 1);
        if (IsStickingEx(ins, itemNo))
            return false;
        const bool keepsEmptyPara = ins.FromNewLine && ins.IsText() && !item.GetSameAsPrev() && ins.S.empty();
        if (!IsFullWidth(item) && IsFromNewLine(itemNo) && !keepsEmptyPara)
            TakeOverLineStart(ins, itemNo);
        else
            ins.OldParaNo = -1;
        return true;
    }

    if (offs <= GetOffsBeforeItem(itemNo) || offs >= GetOffsAfterItem(itemNo)) {
        ins.OldParaNo = -1;
        ins.InsertPoint = itemNo + 1;
        if (IsMarker(item) && !ins.FromNewLine) {
            ins.Drop();
            return true;
        }
        AdjustTag(ins, itemNo, itemNo + 1);
        return !IsStickingEx(ins, itemNo + 1);
    }

    // Inside the text: it is split at the caret and the item goes between the halves.
    if (IsProtected(itemNo, qxprModifyProtect))
        return false;
    const TQXUnicodeString text = GetItemTextW(itemNo);
    TQXUnicodeString tail = text.substr(static_cast<std::size_t>(offs - 1));
    if (IsMarker(item) && !ins.FromNewLine && !(tail == text && IsParaStart(itemNo))) {
        ins.Drop();
        return true;
    }
    ins.OldParaNo = -1;
    ++ins.ItemsAdded;
    LaterSetBackLiveSpellingTo(itemNo, offs, true);
    ins.InsertPoint = itemNo + 1;
    ins.SplitText = text;
    Do_DeleteSubstring(itemNo, offs, -1);
    auto copy = QX_CreateTextCopy(*GetItem(itemNo), *this);
    copy->SetSameAsPrev(true);
    bool fr = false;
    if (ins.CallTEEvent) {
        // The host may close the editor from its text-edit handler: nothing goes in then.
        const fw::Weak<TQXEditQXData> alive(this);
        DoItemTextEdit(text, itemNo);
        if (!alive) {
            ins.Drop();
            return true;
        }
        Do_InsertItem(itemNo + 1, tail, std::move(copy), false, fr);
        DoItemTextEdit(text, itemNo + 1);
        if (!alive) {
            ins.Drop();
            return true;
        }
        ins.SplitText.clear();
    } else
        Do_InsertItem(itemNo + 1, tail, std::move(copy), false, fr);
    ins.Join(fr);
    AdjustTag(ins, itemNo + 1, -1);
    return true;
}

bool TQXEditQXData::ReplaceEmptyText(TInsertion& ins, int itemNo)
{
    TCustomQXItemInfo& item = ins.Item();
    if (IsSticking(itemNo - 1, true) || IsSticking(itemNo, true))
        return false;
    const bool afterMarker = itemNo > 0 && IsMarker(*GetItem(itemNo - 1));
    if ((afterMarker && IsFullWidth(item)) || (ins.FromNewLine && !item.GetSameAsPrev())
        || (HasPersistentCheckpoint(item) && ParaHasPersistentCheckpoint(itemNo))) {
        ins.InsertPoint = itemNo + 1;
        return true;
    }

    if (IsMarker(item))
        ContinuePreviousList(ins, itemNo);
    const TCustomQXItemInfo* empty = GetItem(itemNo);
    // Past a paragraph's start the item joins E's paragraph and keeps its style, as an item that continues a
    // line does elsewhere; the current style, which may be another paragraph's, goes to an empty paragraph only.
    const bool joinsPara = !IsParaStart(itemNo) && !IsMarker(item);
    const int paraNo = joinsPara ? empty->ParaNo : ParaStyleInPlaceOfEmptyItem(itemNo);
    if (joinsPara)
        ins.OldParaNo = -1;
    if (IsFromNewLine(itemNo)) {
        item.SetSameAsPrev(false);
        if (!IsMarker(item)) {
            item.SetBR(empty->GetBR());
            if (empty->GetBR())
                ins.OldParaNo = -1;
        }
        item.SetPageBreakBefore(empty->GetPageBreakBefore());
        item.SetClearLeft(empty->GetClearLeft());
        item.SetClearRight(empty->GetClearRight());
    }
    // The checkpoint (a bookmark of an empty paragraph, say) stays where the empty item stood.
    if (empty->Checkpoint && !item.Checkpoint)
        ins.InheritedCheckpoint = empty->Checkpoint->CreateCopy(GetOptions().Has(qxoTagsArePChars));
    bool fr = false;
    Do_DeleteItem(itemNo, fr);
    ins.Join(fr);
    ins.InsertPoint = itemNo;
    --ins.ItemsAdded;
    item.ParaNo = paraNo;
    if (IsMarker(item) && itemNo > 0 && IsMarker(*GetItem(itemNo - 1))) {
        Do_DeleteItem(itemNo - 1, fr);
        ins.Join(fr);
        --ins.InsertPoint;
        --ins.ItemsAdded;
    }
    return true;
}

int TQXEditQXData::ParaStyleInPlaceOfEmptyItem(int itemNo) const
{
    // The current style may still be that of a paragraph that the caret has left, as when text there went hidden.
    const bool wholeParagraph = IsParaStart(itemNo) && (itemNo + 1 >= GetItemCount() || IsParaStart(itemNo + 1));
    return wholeParagraph ? FCurParaStyleNo : GetItemPara(itemNo);
}

// A numbered list marker put in place of an empty paragraph goes on with the list of the paragraph before,
// when that one begins with a marker of an equal list.
void TQXEditQXData::ContinuePreviousList(TInsertion& ins, int itemNo)
{
    auto& marker = static_cast<TQXMarkerItemInfo&>(ins.Item());
    TQXStyle* style = GetQXStyle();
    auto* lists = style ? style->ListStyles() : nullptr;
    if (!lists || marker.ListNo < 0 || marker.ListNo >= lists->Count() || !lists->Items(marker.ListNo)->HasNumbering())
        return;
    int paraStart = itemNo;
    while (paraStart > 0 && !IsParaStart(paraStart))
        --paraStart;
    int prevStart = paraStart - 1;
    while (prevStart > 0 && !IsParaStart(prevStart))
        --prevStart;
    if (prevStart < 0 || !IsMarker(*GetItem(prevStart)))
        return;
    const auto* prev = dynamic_cast<const TQXMarkerItemInfo*>(GetItem(prevStart));
    if (!prev || prev->ListNo < 0 || prev->ListNo >= lists->Count())
        return;
    if (!lists->Items(prev->ListNo)->IsSimpleEqual(*lists->Items(marker.ListNo), true, true))
        return;
    ins.NewListNo = prev->ListNo;
    marker.ListNo = prev->ListNo;
}

// ---- Tags and sticking ----

void TQXEditQXData::AdjustTag(TInsertion& ins, int itemNo, int otherItemNo)
{
    if (!ins.AutoTag || !ins.IsText())
        return;
    const int count = GetItemCount();
    const int styleNo = ins.Item().StyleNo;
    const bool valid = itemNo >= 0 && itemNo < count;
    const bool otherValid = otherItemNo >= 0 && otherItemNo < count;
    int examined = valid ? itemNo : -1;
    if ((!valid || GetItem(itemNo)->StyleNo != styleNo) && otherValid && !IsFromNewLine(std::max(itemNo, otherItemNo)))
        examined = otherItemNo;
    if (examined < 0)
        return;
    const TCustomQXItemInfo* neighbour = GetItem(examined);
    if (!neighbour->Tag.empty() && neighbour->StyleNo == styleNo)
        ins.Item().Tag = QX_CopyTag(neighbour->Tag, GetOptions().Has(qxoTagsArePChars));
}

bool TQXEditQXData::IsStickingEx(TInsertion& ins, int itemNo)
{
    // A host's handler may close the editor as it is asked: nothing goes in then.
    const fw::Weak<TQXEditQXData> alive(this);
    if (!IsSticking(itemNo - 1, true))
        return false;
    if (!alive)
        return true;
    const int count = GetItemCount();
    TCustomQXItemInfo* item = &ins.Item();
    if (itemNo - 1 >= 0
        && QX_DoCanConcateItems(GetItem(itemNo - 1), item, GetItemTextW(itemNo - 1), ins.S, false, false, false))
        return false;
    if (itemNo < count && QX_DoCanConcateItems(item, GetItem(itemNo), ins.S, GetItemTextW(itemNo), false, false, false))
        return false;
    Beep();
    return true;
}

} // namespace folian
