// Recording primitives of paragraphs, lines and breaks, styles of items, tags, alignment and extra
// properties, and the markers that tell the undo what to format.
//
// A paragraph is the run of items from one without `qxioSameAsPrev` and `qxioBR` to the next such item; all
// its items carry the paragraph style of its first item. Full-width items always stand on a line of their
// own, and the line-start primitives leave them alone.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxQXUndoInfos.h"
#include "editor/fmxQXUndoRecording.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"

#include <algorithm>

namespace folian {

namespace {

bool IsFullWidth(const TCustomQXItemInfo& item)
{
    return item.GetBoolValue(qxbpFullWidth);
}

} // namespace

// ---- Paragraph styles ----

bool TQXEditQXData::SetParaStyle(int startItemNo, int endItemNo, int paraNo, bool& fullReformat)
{
    fullReformat = false;
    const float widthBefore = CalculateParaSectionsMinWidthDef(startItemNo, endItemNo);
    TQXStyle* style = GetQXStyle();
    int firstChanged = -1;
    int lastChanged = -1;
    for (int i = startItemNo; i <= endItemNo; ++i) {
        TCustomQXItemInfo* item = GetItem(i);
        if (item->ParaNo == paraNo)
            continue;
        const bool protectedStyle = style && style->ParaStyles()->Items(item->ParaNo)->Options.Has(qxpaoStyleProtect);
        // A protected style gives way only inside a paragraph whose start already took the new one.
        const bool continues = i > 0 && (item->GetSameAsPrev() || item->GetBR()) && GetItem(i - 1)->ParaNo == paraNo;
        if (protectedStyle && !continues)
            continue;
        item->ParaNo = paraNo;
        if (firstChanged < 0)
            firstChanged = i;
        lastChanged = i;
    }
    if (firstChanged < 0)
        return false;
    NoteParaChanged(firstChanged, lastChanged);
    const float widthAfter = CalculateParaSectionsMinWidthDef(startItemNo, endItemNo);
    fullReformat = widthAfter > DocumentWidth || widthBefore >= DocumentWidth;
    return true;
}

bool TQXEditQXData::Do_Para(int firstItemNo, int endItemNo, int paraNo, bool& fullReformat)
{
    fullReformat = false;
    endItemNo = std::min(endItemNo, GetItemCount() - 1);
    if (endItemNo < firstItemNo || firstItemNo < 0)
        return false;
    bool same = true;
    for (int i = firstItemNo; i <= endItemNo && same; ++i)
        same = GetItemPara(i) == paraNo;
    if (same)
        return false;
    auto* ui = QXNewRecord<TQXUndoParaListInfo>(*this, qxuPara);
    if (ui) {
        ui->StartItemNo = firstItemNo;
        ui->List.SetCapacity(endItemNo - firstItemNo + 1);
        for (int i = firstItemNo; i <= endItemNo; ++i)
            ui->List.Add(GetItemPara(i));
    }
    const bool changed = SetParaStyle(firstItemNo, endItemNo, paraNo, fullReformat);
    if (ui)
        ui->FR = fullReformat;
    return changed;
}

bool TQXEditQXData::Do_ParaList(int firstItemNo, const TQXIntegerList& paraList, bool& fullReformat)
{
    fullReformat = false;
    const int count = std::min(paraList.Count(), GetItemCount() - firstItemNo);
    if (count <= 0 || firstItemNo < 0)
        return false;
    const int last = firstItemNo + count - 1;
    bool same = true;
    for (int i = 0; i < count && same; ++i)
        same = GetItemPara(firstItemNo + i) == paraList[i];
    if (same)
        return false;
    auto* ui = QXNewRecord<TQXUndoParaListInfo>(*this, qxuPara);
    if (ui) {
        ui->StartItemNo = firstItemNo;
        ui->List.SetCapacity(count);
        for (int i = firstItemNo; i <= last; ++i)
            ui->List.Add(GetItemPara(i));
    }
    const float widthBefore = CalculateParaSectionsMinWidthDef(firstItemNo, last);
    for (int i = 0; i < count; ++i)
        GetItem(firstItemNo + i)->ParaNo = paraList[i];
    NoteParaChanged(firstItemNo, last);
    fullReformat
        = QXWidthMayChangeDocument(widthBefore, CalculateParaSectionsMinWidthDef(firstItemNo, last), DocumentWidth);
    if (ui)
        ui->FR = fullReformat;
    return true;
}

// ---- Text styles ----

void TQXEditQXData::Do_StyleNo(int itemNo, int styleNo)
{
    CheckItemIndex(itemNo);
    TCustomQXItemInfo* item = GetItem(itemNo);
    // The sign of the number tells text from other items: a text item never becomes another kind.
    if (item->StyleNo < 0 || styleNo < 0 || item->StyleNo == styleNo)
        return;
    if (auto* ui = QXNewItemRecord<TQXUndoStyleNoInfo>(*this, qxuStyleNo, itemNo))
        ui->WasStyleNo = item->StyleNo;
    const bool wasHidden = IsHiddenItem(itemNo);
    item->StyleNo = styleNo;
    // Hidden items are left out of their paragraphs: the next item shown may begin or join a paragraph (and
    // a list marker show or go), which changes the indents of that paragraph's later lines too.
    if (IsHiddenItem(itemNo) != wasHidden) {
        const int next = GetNextNonHiddenItemNo(itemNo);
        NoteParaChanged(itemNo, GetLastParaItem(next >= 0 ? next : itemNo));
    }
}

void TQXEditQXData::Do_AssociatedTextStyleNo(int itemNo, int textStyleNo)
{
    CheckItemIndex(itemNo);
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (item->GetAssociatedTextStyleNo() == textStyleNo)
        return;
    if (auto* ui = QXNewItemRecord<TQXUndoAssociatedTextStyleNoInfo>(*this, qxuStyleNo, itemNo))
        ui->WasStyleNo = item->GetAssociatedTextStyleNo();
    item->SetAssociatedTextStyleNo(textStyleNo);
}

// ---- Line and paragraph starts ----

void TQXEditQXData::Do_NewLine(int itemNo, bool sameAsPrev, int paraNo, bool& fullReformat)
{
    fullReformat = false;
    CheckItemIndex(itemNo);
    {
        TCustomQXItemInfo* item = GetItem(itemNo);
        if (IsFullWidth(*item) || (!sameAsPrev && !item->GetSameAsPrev()))
            return;
    }
    if (sameAsPrev) {
        // The item's own flags go, not those of a list marker before it.
        bool brReformat = false;
        Do_BR(itemNo, false, brReformat);
        fullReformat = fullReformat || brReformat;
        Do_PageBreakOf(itemNo, false);
    }
    int lastAffected = -1;
    if (itemNo + 1 < GetItemCount() && !IsParaStart(itemNo + 1))
        lastAffected = GetLastParaItemEx(itemNo);
    TCustomQXItemInfo* item = GetItem(itemNo);
    auto* ui = QXNewItemRecord<TQXUndoNewLineInfo>(*this, qxuNewLine, itemNo);
    if (ui) {
        ui->WasSameAsPrev = item->GetSameAsPrev();
        ui->WasParaNo = item->ParaNo;
        ui->LastAffectedItemNo = lastAffected;
    }
    const int last = lastAffected == -1 ? itemNo : lastAffected;
    bool paraReformat = false;
    if (sameAsPrev && itemNo > 0)
        Do_Para(itemNo, last, GetItemPara(itemNo - 1), paraReformat);
    else if (!sameAsPrev && paraNo != -1)
        Do_Para(itemNo, last, paraNo, paraReformat);
    fullReformat = fullReformat || paraReformat;
    GetItem(itemNo)->SetSameAsPrev(sameAsPrev);
    if (ui)
        ui->FR = fullReformat;
}

void TQXEditQXData::Do_BR(int itemNo, bool br, bool& fullReformat)
{
    fullReformat = false;
    CheckItemIndex(itemNo);
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (item->GetSameAsPrev() || item->GetBR() == br || IsFullWidth(*item))
        return;
    // The lines after it in its paragraph change paragraphs with it, and with that their indents: they are
    // formatted again with it, and by its undo too.
    const int last = GetLastParaItem(itemNo);
    if (last > itemNo)
        NoteParaChanged(itemNo, last);
    if (auto* ui = QXNewItemRecord<TQXUndoBRInfo>(*this, qxuBR, itemNo)) {
        ui->WasBR = item->GetBR();
        if (last > itemNo)
            ui->LastAffectedItemNo = last;
    }
    const float widthBefore = CalculateMinItemWidthPlusEx(itemNo);
    item->SetBR(br);
    fullReformat = QXWidthMayChangeDocument(widthBefore, CalculateMinItemWidthPlusEx(itemNo), DocumentWidth);
}

int TQXEditQXData::ParagraphFlagsItemNo(int itemNo)
{
    if (itemNo > 0 && GetItem(itemNo - 1)->InheritsFrom(TQXMarkerItemInfo::StaticClass())
        && GetItem(itemNo - 1)->StyleNo == qxikListMarker)
        return itemNo - 1;
    return itemNo;
}

void TQXEditQXData::Do_PageBreak(int itemNo, bool pageBreak)
{
    CheckItemIndex(itemNo);
    Do_PageBreakOf(ParagraphFlagsItemNo(itemNo), pageBreak);
}

void TQXEditQXData::Do_PageBreakOf(int itemNo, bool pageBreak)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (item->GetSameAsPrev() || item->GetPageBreakBefore() == pageBreak)
        return;
    // A page break starts a paragraph: a line break of the item goes first, so that undo brings it back.
    if (pageBreak && item->GetBR()) {
        bool fullReformat = false;
        Do_BR(itemNo, false, fullReformat);
        item = GetItem(itemNo);
    }
    if (auto* ui = QXNewItemRecord<TQXUndoPageBreakInfo>(*this, qxuPageBreak, itemNo))
        ui->WasPageBreak = item->GetPageBreakBefore();
    item->SetPageBreakBefore(pageBreak);
}

void TQXEditQXData::Do_ClearTextFlow(int itemNo, bool left, bool right)
{
    CheckItemIndex(itemNo);
    itemNo = ParagraphFlagsItemNo(itemNo);
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (item->GetSameAsPrev() || (item->GetClearLeft() == left && item->GetClearRight() == right))
        return;
    if (auto* ui = QXNewItemRecord<TQXUndoClearTextFlowInfo>(*this, qxuPageBreak, itemNo)) {
        ui->WasClearLeft = item->GetClearLeft();
        ui->WasClearRight = item->GetClearRight();
    }
    item->SetClearLeft(left);
    item->SetClearRight(right);
}

// ---- Alignment, extra properties and tags ----

void TQXEditQXData::Do_ChangeVAlign(int itemNo, TQXVAlign vAlign)
{
    CheckItemIndex(itemNo);
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (!item->InheritsFrom(TQXRectItemInfo::StaticClass()))
        fw::RaiseInvalidCast(item->ClassName(), TQXRectItemInfo::StaticClass()->Name);
    auto* rectItem = static_cast<TQXRectItemInfo*>(item);
    if (rectItem->VAlign == vAlign)
        return;
    if (auto* ui = QXNewItemRecord<TQXUndoChangeVAlignInfo>(*this, qxuChangeText, itemNo))
        ui->VAlign = rectItem->VAlign;
    rectItem->VAlign = vAlign;
}

namespace {

/// An extra property of item `itemNo` that the item has gets `value`; the old value goes into a record of
/// class `Record` when something records.
template <class Record, class Value, class Get, class Set>
void ChangeExtraProperty(
    TQXEditQXData& data, int itemNo, int prop, const Value& value, TQXReformatType reformatType, Get get, Set set)
{
    data.CheckItemIndex(itemNo);
    Value oldValue{};
    if (!get(*data.GetItem(itemNo), oldValue) || oldValue == value)
        return;
    if (auto* ui = QXNewItemRecord<Record>(data, qxuModifyItem, itemNo)) {
        ui->Prop = prop;
        ui->OldValue = oldValue;
        ui->ReformatType = reformatType;
    }
    set(value);
}

} // namespace

void TQXEditQXData::Do_ExtraIntProperty(int itemNo, int prop, int value, TQXReformatType reformatType)
{
    ChangeExtraProperty<TQXUndoExtraIntProperty>(
        *this, itemNo, prop, value, reformatType,
        [prop](const TCustomQXItemInfo& item, int& old) { return item.GetExtraIntPropertyEx(prop, old); },
        [&](int v) { SetItemExtraIntPropertyEx(itemNo, prop, v); });
}

void TQXEditQXData::Do_ExtraStrProperty(
    int itemNo, int prop, const TQXUnicodeString& value, TQXReformatType reformatType)
{
    ChangeExtraProperty<TQXUndoExtraStrProperty>(
        *this, itemNo, prop, value, reformatType,
        [prop](const TCustomQXItemInfo& item, TQXUnicodeString& old) { return item.GetExtraStrPropertyEx(prop, old); },
        [&](const TQXUnicodeString& v) { SetItemExtraStrPropertyEx(itemNo, prop, v); });
}

bool TQXEditQXData::Do_Tag(int itemNo, const TQXTag& tag, bool assignAsIs)
{
    CheckItemIndex(itemNo);
    const bool tagsArePChars = GetOptions().Has(qxoTagsArePChars);
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (QX_CompareTags(item->Tag, tag, tagsArePChars))
        return false;
    if (auto* ui = QXNewItemRecord<TQXUndoTagInfo>(*this, qxuTag, itemNo)) {
        ui->WasTag = QX_CopyTag(item->Tag, tagsArePChars);
        ui->TagsArePChars = tagsArePChars;
    }
    item->Tag = assignAsIs ? tag : QX_CopyTag(tag, tagsArePChars);
    return true;
}

// ---- Markers for the undo ----

void TQXEditQXData::Do_ItemModifyTerminator(int itemNo, bool opening)
{
    if (TQXUndoList* list = GetUndoList()) {
        auto& ui = list->Add<TQXUndoModifyItemTerminator>(&Editor());
        ui.ItemNo = itemNo;
        ui.Opening = opening;
    }
}

void TQXEditQXData::Do_ReformateRange(int startNo, int endNo, bool superReformat)
{
    if (auto* ui = QXNewItemRecord<TQXUndoReformateRange>(*this, qxuMisc, startNo)) {
        ui->LastAffectedItemNo = endNo;
        ui->SuperReformat = superReformat;
    }
}

} // namespace folian
