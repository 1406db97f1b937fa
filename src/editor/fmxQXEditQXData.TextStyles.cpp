// Converting the text styles of the selection: every selected character gets the style that the editor's
// conversion handler computes from its old one. Partly selected text items are split so that only the
// selected characters change; afterwards equal neighbours are joined again and the selection is put back on
// exactly the converted characters, in its own direction. Without a selection only the current text style
// changes, and an empty text item at the caret takes it at once.
//
// The items are converted from the last selected one to the first, so that a split never moves an item that
// is still to be visited.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <utility>

namespace folian {

/// The working values of one conversion: the handler's user data and the selection in item terms,
/// normalised, kept on the same characters while items are split and joined.
struct TQXEditQXData::TTextStyleConversion {
    int UserData = 0;
    TQXEStyleConversionType ConvType = qxscTextStyle;
    bool Recursive = false;
    int SelStartNo = -1;
    int SelStartOffs = 0;
    int SelEndNo = -1;
    int SelEndOffs = 0;
    int ItemsAdded = 0; ///< Items inserted by splits less items removed by joins.
};

namespace {

bool IsText(const TCustomQXItemInfo& item)
{
    return item.StyleNo >= 0;
}

/// After a conversion: the caret shown where it now is and the change reported, both of which the host hears
/// of; nothing more once its handler closed the editor meanwhile. The current text style stays the applied
/// one; the current paragraph style follows a caret that text made hidden sent to another paragraph.
void ShowConverted(TQXEditQXData& data)
{
    const fw::Weak<TQXEditQXData> alive(&data);
    data.ChangeCaret(false, true, true, false);
    if (alive && data.CaretIsValid()) {
        const int paraNo = data.GetItemPara(data.GetCurItemNo());
        if (paraNo != data.GetCurParaStyleNo())
            data.SetCurParaStyleNo(paraNo);
    }
    if (alive)
        data.DoAfterFormatAndCaretPositioning(false);
    if (alive)
        data.Change();
}

} // namespace

// ---- The handler and tags ----

int TQXEditQXData::GetNewStyleNo(const TTextStyleConversion& conv, int styleNo, int paraStyleNo, bool appliedToText)
{
    TCustomFolianEdit& editor = Editor();
    int newStyleNo = styleNo;
    if (editor.FCurStyleConversion) {
        // A host's handler may close the editor: then nothing more is converted.
        const fw::Weak<TQXEditQXData> alive(this);
        editor.FCurStyleConversion(&editor, styleNo, paraStyleNo, conv.UserData, appliedToText, newStyleNo);
        if (!alive)
            return styleNo;
    }
    // "Text or not" is the sign of a style number: a handler must not turn text into something else.
    TQXStyle* style = GetQXStyle();
    if (!style || newStyleNo < 0 || newStyleNo >= style->TextStyles()->Count())
        return styleNo;
    return newStyleNo;
}

bool TQXEditQXData::NeedClearTag(int itemNo, int newStyleNo)
{
    return Editor().EditorOptions().Has(qxoClearTagOnStyleApp) && GetItem(itemNo)->StyleNo != newStyleNo;
}

void TQXEditQXData::ClrTag(int itemNo, int newStyleNo)
{
    if (NeedClearTag(itemNo, newStyleNo))
        Do_Tag(itemNo, {}, true);
}

// ---- Converting one item ----

bool TQXEditQXData::ConvertNonText(TTextStyleConversion& conv, int itemNo)
{
    return GetItem(itemNo)->ApplyStyleConversion(this, itemNo, conv.UserData, conv.ConvType, conv.Recursive);
}

bool TQXEditQXData::ApplyToWhole(TTextStyleConversion& conv, int itemNo)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (!IsText(*item))
        return ConvertNonText(conv, itemNo);
    const int oldStyleNo = GetActualStyle(item);
    const int newStyleNo = GetNewStyleNo(conv, oldStyleNo, item->ParaNo, true);
    if (newStyleNo == oldStyleNo)
        return false;
    ClrTag(itemNo, newStyleNo);
    Do_StyleNo(itemNo, newStyleNo);
    return true;
}

bool TQXEditQXData::ApplyToItemStart(TTextStyleConversion& conv, int itemNo, int endOffs)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    const int oldStyleNo = GetActualStyle(item);
    const int newStyleNo = GetNewStyleNo(conv, oldStyleNo, item->ParaNo, true);
    if (newStyleNo == oldStyleNo || endOffs <= 1)
        return false;
    item = GetItem(itemNo);
    const TQXUnicodeString head = item->ItemText.substr(0, static_cast<std::size_t>(endOffs - 1));
    const bool tagsArePChars = GetOptions().Has(qxoTagsArePChars);
    const TQXTag tag = NeedClearTag(itemNo, newStyleNo) ? TQXTag{} : QX_CopyTag(item->Tag, tagsArePChars);
    auto first = CreateTextItem(tag, item->ParaNo, newStyleNo, item->GetSameAsPrev(), item->GetBR());
    first->SetPageBreakBefore(item->GetPageBreakBefore());
    first->SetClearLeft(item->GetClearLeft());
    first->SetClearRight(item->GetClearRight());
    const bool startsLine = !item->GetSameAsPrev();

    Do_DeleteSubstring(itemNo, 1, endOffs - 1);
    TQXUnicodeString text = head;
    bool fullReformat = false;
    Do_InsertItem(itemNo, text, std::move(first), false, fullReformat);
    if (TCustomQXItemInfo* rest = GetItem(itemNo + 1); rest->Checkpoint) {
        Do_AddCP(itemNo, rest->Checkpoint->CreateCopy(tagsArePChars));
        Do_DeleteCP(itemNo + 1);
    }
    ++conv.ItemsAdded;
    if (startsLine)
        Do_NewLine(itemNo + 1, true, -1, fullReformat);
    conv.SelEndNo = itemNo;
    conv.SelEndOffs = endOffs;
    return true;
}

bool TQXEditQXData::ApplyToItemEnd(TTextStyleConversion& conv, int itemNo, int startOffs)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    const int oldStyleNo = GetActualStyle(item);
    const int newStyleNo = GetNewStyleNo(conv, oldStyleNo, item->ParaNo, true);
    if (newStyleNo == oldStyleNo)
        return false;
    item = GetItem(itemNo);
    const int length = static_cast<int>(item->ItemText.size());
    if (startOffs > length)
        return false;
    const TQXUnicodeString tail = item->ItemText.substr(static_cast<std::size_t>(startOffs - 1));
    const TQXTag tag
        = NeedClearTag(itemNo, newStyleNo) ? TQXTag{} : QX_CopyTag(item->Tag, GetOptions().Has(qxoTagsArePChars));
    auto last = CreateTextItem(tag, item->ParaNo, newStyleNo, true, false);

    Do_DeleteSubstring(itemNo, startOffs, -1);
    TQXUnicodeString text = tail;
    bool fullReformat = false;
    Do_InsertItem(itemNo + 1, text, std::move(last), false, fullReformat);
    ++conv.ItemsAdded;
    const bool insideThisItem = conv.SelEndNo == itemNo;
    conv.SelStartNo = itemNo;
    conv.SelStartOffs = startOffs;
    if (insideThisItem) {
        conv.SelEndNo = itemNo + 1;
        conv.SelEndOffs = static_cast<int>(tail.size()) + 1;
    } else
        ++conv.SelEndNo;
    return true;
}

bool TQXEditQXData::ApplyToItemMid(TTextStyleConversion& conv, int itemNo, int startOffs, int endOffs)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    const int oldStyleNo = GetActualStyle(item);
    const int newStyleNo = GetNewStyleNo(conv, oldStyleNo, item->ParaNo, true);
    if (newStyleNo == oldStyleNo || startOffs >= endOffs)
        return false;
    item = GetItem(itemNo);
    const bool tagsArePChars = GetOptions().Has(qxoTagsArePChars);
    const TQXUnicodeString whole = item->ItemText;
    const auto b = static_cast<std::size_t>(startOffs - 1);
    const auto e = static_cast<std::size_t>(endOffs - 1);
    bool fullReformat = false;

    // The characters before the selection become an item of their own, which takes over the line start.
    if (b > 0) {
        const bool startsLine = !item->GetSameAsPrev();
        auto before
            = CreateTextItem2(QX_CopyTag(item->Tag, tagsArePChars), *item, item->GetSameAsPrev(), item->GetBR());
        before->SetPageBreakBefore(item->GetPageBreakBefore());
        before->SetClearLeft(item->GetClearLeft());
        before->SetClearRight(item->GetClearRight());
        TQXUnicodeString text = whole.substr(0, b);
        Do_InsertItem(itemNo, text, std::move(before), false, fullReformat);
        ++itemNo;
        ++conv.ItemsAdded;
        if (TCustomQXItemInfo* selected = GetItem(itemNo); selected->Checkpoint) {
            Do_AddCP(itemNo - 1, selected->Checkpoint->CreateCopy(tagsArePChars));
            Do_DeleteCP(itemNo);
        }
        if (startsLine)
            Do_NewLine(itemNo, true, -1, fullReformat);
    }
    if (e < whole.size()) {
        item = GetItem(itemNo);
        auto after = CreateTextItem2(QX_CopyTag(item->Tag, tagsArePChars), *item, true, false);
        TQXUnicodeString text = whole.substr(e);
        Do_InsertItem(itemNo + 1, text, std::move(after), false, fullReformat);
        ++conv.ItemsAdded;
        Do_DeleteSubstring(itemNo, endOffs, -1);
    }
    if (b > 0)
        Do_DeleteSubstring(itemNo, 1, startOffs - 1);
    ClrTag(itemNo, newStyleNo);
    Do_StyleNo(itemNo, newStyleNo);

    if (itemNo > 0 && b > 0) {
        conv.SelStartNo = itemNo - 1;
        conv.SelStartOffs = GetOffsAfterItem(itemNo - 1);
    } else {
        conv.SelStartNo = itemNo;
        conv.SelStartOffs = GetOffsBeforeItem(itemNo);
    }
    conv.SelEndNo = itemNo;
    conv.SelEndOffs = GetOffsAfterItem(itemNo);
    return true;
}

// ---- Joining afterwards ----

// Each run of mergeable items is joined front to back, every item appended to the one that grows, so that
// neither the text gathered so far nor its undo record is ever copied again.
void TQXEditQXData::ASC_Concate(TTextStyleConversion& conv)
{
    int first = std::max(std::min(conv.SelStartNo, conv.SelEndNo) - 1, 0);
    int last = std::min(std::max(conv.SelStartNo, conv.SelEndNo) + 1, GetItemCount() - 1);
    if (last < first)
        return;
    LaterSetBackLiveSpellingTo(first, 0, false);
    GetItem(last)->ClearWordPainters(0);
    TQXKeptSectionWidth keep(*this); // every join asks for the width of the section it shortens
    auto joinPoint = [this](int& no, int& offs, int b) {
        if (no == b) {
            no = b - 1;
            offs += static_cast<int>(GetItem(b - 1)->ItemText.size());
        } else if (no > b)
            --no;
    };
    for (int b = first + 1; b <= last;) {
        if (QX_CanConcateItems(b - 1, GetItem(b - 1), GetItem(b), false, false)) {
            --conv.ItemsAdded;
            joinPoint(conv.SelStartNo, conv.SelStartOffs, b);
            joinPoint(conv.SelEndNo, conv.SelEndOffs, b);
            Do_Concate(b - 1);
            --last;
        } else
            ++b;
        GetItem(b - 1)->ClearWordPainters(0);
    }
}

// ---- The operation ----

bool TQXEditQXData::ConvertSelectedItems(TTextStyleConversion& conv)
{
    const int firstNo = conv.SelStartNo;
    const int lastNo = conv.SelEndNo;
    const int startOffs = conv.SelStartOffs;
    const int endOffs = conv.SelEndOffs;
    auto isSplitProtected = [this](int itemNo) { return IsProtected(itemNo, qxprStyleSplitProtect); };
    // The host hears of each item's style, and may close the editor meanwhile.
    const fw::Weak<TQXEditQXData> alive(this);

    if (firstNo == lastNo) {
        TCustomQXItemInfo* item = GetItem(firstNo);
        if (!IsText(*item))
            return ConvertNonText(conv, firstNo);
        const int before = GetOffsBeforeItem(firstNo);
        const int after = GetOffsAfterItem(firstNo);
        if (isSplitProtected(firstNo) || (startOffs <= before && endOffs >= after))
            return ApplyToWhole(conv, firstNo);
        if (startOffs > before)
            return endOffs < after ? ApplyToItemMid(conv, firstNo, startOffs, endOffs)
                                   : ApplyToItemEnd(conv, firstNo, startOffs);
        return ApplyToItemStart(conv, firstNo, endOffs);
    }

    bool changed = false;
    // An end item that the selection only touches keeps its style, whatever kind it is; an empty text item
    // has no inside and counts as selected.
    {
        const int before = GetOffsBeforeItem(lastNo);
        const bool touchedOnly = endOffs <= before && before < GetOffsAfterItem(lastNo);
        if (!touchedOnly) {
            if (!IsText(*GetItem(lastNo)))
                changed = ConvertNonText(conv, lastNo);
            else if (!isSplitProtected(lastNo) && endOffs < GetOffsAfterItem(lastNo))
                changed = ApplyToItemStart(conv, lastNo, endOffs);
            else
                changed = ApplyToWhole(conv, lastNo);
        }
    }
    for (int i = lastNo - 1; i > firstNo && alive; --i)
        changed = ApplyToWhole(conv, i) || changed;
    if (!alive)
        return changed;
    {
        const int before = GetOffsBeforeItem(firstNo);
        const int after = GetOffsAfterItem(firstNo);
        const bool touchedOnly = startOffs >= after && before < after;
        if (!touchedOnly) {
            if (!IsText(*GetItem(firstNo)))
                changed = ConvertNonText(conv, firstNo) || changed;
            else if (!isSplitProtected(firstNo) && startOffs > before)
                changed = ApplyToItemEnd(conv, firstNo, startOffs) || changed;
            else
                changed = ApplyToWhole(conv, firstNo) || changed;
        }
    }
    return changed;
}

bool TQXEditQXData::ConvertEmptyItemAtCaret(TTextStyleConversion& conv)
{
    int itemNo = -1;
    int itemOffs = 0;
    if (!GetCaretItemPosition(itemNo, itemOffs))
        return false;
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (!IsText(*item) || !item->ItemText.empty())
        return false;
    BeginUndoSequence(qxutStyleNo, true);
    const fw::Weak<TQXEditQXData> alive(this);
    if (!ApplyToWhole(conv, itemNo)) {
        if (alive)
            EndUndoSequence();
        return false;
    }
    conv.SelStartNo = conv.SelEndNo = itemNo;
    conv.SelStartOffs = conv.SelEndOffs = itemOffs;
    FormatParas(CaretDrawItemNo, CaretDrawItemNo, 0, !conv.Recursive);
    return true;
}

bool TQXEditQXData::ApplyStyleConversion_(int userData, TQXEStyleConversionType convType, bool recursive)
{
    if (TCustomQXItemInfo* partial = PartialSelectedItem())
        return partial->ApplyStyleConversionToSubQXDatas(userData, true, convType);

    TTextStyleConversion conv;
    conv.UserData = userData;
    conv.ConvType = convType;
    conv.Recursive = recursive;
    TQXStyle* style = GetQXStyle();
    if (!style)
        return false;
    {
        const int actualCur = GetActualCurStyleNo();
        const bool autoSwitches = actualCur < 0 || actualCur >= style->TextStyles()->Count()
            || !style->TextStyles()->Items(actualCur)->Protection.Has(qxprDoNotAutoSwitch);
        if (autoSwitches)
            FPrevTextStyleNo = FCurTextStyleNo;
    }
    // The host is asked for each style and hears of the caret and the change; it may close the editor meanwhile.
    const fw::Weak<TQXEditQXData> alive(this);
    const int newCurStyleNo = GetNewStyleNo(conv, FCurTextStyleNo, FCurParaStyleNo, false);
    if (!alive)
        return false;

    if (!SelectionExists(false, false)) {
        const bool changed = ConvertEmptyItemAtCaret(conv);
        if (!alive)
            return changed;
        if (changed) {
            SetCurTextStyleNo(newCurStyleNo);
            if (!alive)
                return changed;
            PlaceCaretAtItem(conv.SelEndNo, conv.SelEndOffs);
            ShowConverted(*this);
        }
        if (alive)
            SetCurTextStyleNo(newCurStyleNo);
        return changed;
    }

    BeginUndoSequence(qxutStyleNo, true);
    int startDrawNo = -1;
    int endDrawNo = -1;
    int startDrawOffs = 0;
    int endDrawOffs = 0;
    GetSelBounds(startDrawNo, endDrawNo, startDrawOffs, endDrawOffs, true);
    StoreSelBounds(conv.SelStartNo, conv.SelEndNo, conv.SelStartOffs, conv.SelEndOffs, true);
    if (conv.SelStartNo < 0 || conv.SelEndNo < 0) {
        EndUndoSequence();
        return false;
    }
    const float oldMinWidth = CalculateParaSectionsMinWidthDef(conv.SelStartNo, conv.SelEndNo);
    int ownStartNo = -1;
    int ownEndNo = -1;
    int ownStartOffs = 0;
    int ownEndOffs = 0;
    StoreSelBounds(ownStartNo, ownEndNo, ownStartOffs, ownEndOffs, false);
    const bool backward = ownStartNo != conv.SelStartNo || ownStartOffs != conv.SelStartOffs;
    int paraStart = -1;
    int paraEnd = -1;
    GetParaBoundsEx(startDrawNo, endDrawNo, paraStart, paraEnd, true);

    const bool converted = ConvertSelectedItems(conv);
    if (!alive)
        return converted;
    if (!converted) {
        EndUndoSequence();
        return false;
    }

    {
        State.Include(qxstInvalidSelection);
        fw::ScopeGuard valid([this] { State.Exclude(qxstInvalidSelection); });
        ASC_Concate(conv);
        const float newMinWidth = CalculateParaSectionsMinWidthDef(
            std::min(conv.SelStartNo, conv.SelEndNo), std::max(conv.SelStartNo, conv.SelEndNo));
        const bool fullFormat
            = oldMinWidth != newMinWidth && (DocumentWidth <= oldMinWidth || DocumentWidth <= newMinWidth);
        Reformat_(fullFormat, paraStart, paraEnd, conv.ItemsAdded, !recursive);
    }
    if (!State.Has(qxstSkipFormatting)) {
        int startNo = -1;
        int endNo = -1;
        int startOffs = 0;
        int endOffs = 0;
        Item2DrawItem(conv.SelStartNo, conv.SelStartOffs, startNo, startOffs, qxdpBetterBelow);
        Item2DrawItem(conv.SelEndNo, conv.SelEndOffs, endNo, endOffs, qxdpBetterBelow);
        if (backward) {
            std::swap(startNo, endNo);
            std::swap(startOffs, endOffs);
        }
        FSelStartNo = startNo;
        FSelStartOffs = startOffs;
        FSelEndNo = endNo;
        FSelEndOffs = endOffs;
        if (endNo >= 0) {
            CaretDrawItemNo = endNo;
            OnChangeCaretLine(endOffs - 2);
        }
        SetCurTextStyleNo(newCurStyleNo);
        if (alive)
            ShowConverted(*this);
    }
    return true;
}

} // namespace folian
