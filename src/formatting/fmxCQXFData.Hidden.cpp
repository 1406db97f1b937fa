// The document as if hidden items were absent: which items are hidden as the document is shown now, the
// visible neighbours of an item, and the offsets at the ends of a record.

#include "formatting/fmxCQXFData.h"

#include "formatting/fmxQXItemCast.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

bool TCustomQXFormattedData::ShowsHiddenText()
{
    if (FItemsInPass && FItemsInPass->ShowHiddenText >= 0)
        return FItemsInPass->ShowHiddenText == 1;
    return GetOptions().Has(qxoShowHiddenText);
}

namespace {

/// Where the answers to each question stand in a byte of `TQXItemsInPass::Known`.
constexpr unsigned HiddenShift = 0;
constexpr unsigned FromNewLineShift = 2;
constexpr unsigned ParaStartShift = 4;

/// The answer kept at `shift` in `known`, asked of `ask` the first time.
template <class Ask> bool AskOnce(std::uint8_t& known, unsigned shift, Ask ask)
{
    unsigned answer = (known >> shift) & 3u;
    if (answer == 0) {
        answer = ask() ? 2u : 1u;
        known = std::uint8_t(known | (answer << shift));
    }
    return answer == 2;
}

} // namespace

bool TCustomQXFormattedData::IsHiddenItemInPass(int itemNo)
{
    std::uint8_t* known = KnownInPass(itemNo);
    if (!known)
        return IsHiddenItem(itemNo);
    return AskOnce(*known, HiddenShift, [&] { return IsHiddenItem(itemNo); });
}

bool TCustomQXFormattedData::IsHidden(int itemNo)
{
    return !ShowsHiddenText() && IsHiddenItemInPass(itemNo);
}

int TCustomQXFormattedData::GetPrevNonHiddenItemNo(int itemNo)
{
    const bool showsHidden = ShowsHiddenText();
    for (int i = itemNo - 1; i >= 0; --i)
        if (showsHidden || !IsHiddenItemInPass(i))
            return i;
    return -1;
}

int TCustomQXFormattedData::GetNextNonHiddenItemNo(int itemNo)
{
    const bool showsHidden = ShowsHiddenText();
    for (int i = itemNo + 1; i < GetItemCount(); ++i)
        if (showsHidden || !IsHiddenItemInPass(i))
            return i;
    return -1;
}

int TCustomQXFormattedData::GetOffsBeforeDrawItem(int drawItemNo)
{
    return GetItem(DrawItems[drawItemNo]->ItemNo)->StyleNo >= 0 ? 1 : 0;
}

int TCustomQXFormattedData::GetOffsAfterDrawItem(int drawItemNo)
{
    const auto* dli = DrawItems[drawItemNo];
    if (GetItem(dli->ItemNo)->StyleNo < 0)
        return 1;
    if (dli->TextLength == 0 && IsWideEmptyTextItem(dli->ItemNo))
        return 2;
    return dli->TextLength + 1;
}

namespace {

/// Whether an item that does not start a line (or paragraph) itself does so once hidden items are left
/// out: everything before it is hidden, the nearest visible item before it fills a whole line, or an
/// item of the hidden run after that item starts one.
template <class StartsItself>
bool StartsOnceHiddenLeftOut(TCustomQXFormattedData& data, int itemNo, StartsItself startsItself)
{
    if (startsItself(itemNo))
        return true;
    if (data.ShowsHiddenText() || data.IsHiddenItemInPass(itemNo))
        return false;
    int prev = data.GetPrevNonHiddenItemNo(itemNo);
    if (prev < 0 || data.GetItem(prev)->GetBoolValue(qxbpFullWidth))
        return true;
    for (int i = prev + 1; i < itemNo; ++i)
        if (startsItself(i))
            return true;
    return false;
}

} // namespace

bool TCustomQXFormattedData::IsFromNewLineEx(int itemNo)
{
    auto ask = [&] { return StartsOnceHiddenLeftOut(*this, itemNo, [this](int i) { return IsFromNewLine(i); }); };
    std::uint8_t* known = KnownInPass(itemNo);
    if (!known)
        return ask();
    return AskOnce(*known, FromNewLineShift, ask);
}

bool TCustomQXFormattedData::IsParaStartEx(int itemNo)
{
    auto ask = [&] { return StartsOnceHiddenLeftOut(*this, itemNo, [this](int i) { return IsParaStart(i); }); };
    std::uint8_t* known = KnownInPass(itemNo);
    if (!known)
        return ask();
    return AskOnce(*known, ParaStartShift, ask);
}

bool TCustomQXFormattedData::CanShowSpecialCharacters()
{
    return GetOptions().Has(qxoShowSpecialCharacters) && !State.Has(qxstNoSpecialCharacters);
}

bool TCustomQXFormattedData::IsHiddenItem(TCustomQXItemInfo& item)
{
    if (item.StyleNo >= 0 || item.StyleNo == QXDefaultTextStyleNo) {
        const int styleNo = GetActualStyle(&item);
        TQXStyle* style = GetQXStyle();
        return style && styleNo >= 0 && style->TextStyles()->Items(styleNo)->Options.Has(qxteoHidden);
    }
    auto* nonText = QXItemCast<TQXNonTextItemInfo>(&item);
    return nonText && nonText->Hidden;
}

bool TCustomQXFormattedData::IsParaSectionHidden(int firstItemNo)
{
    for (int i = firstItemNo; i < GetItemCount(); ++i) {
        if (i > firstItemNo && IsFromNewLine(i))
            break;
        if (!IsHidden(i))
            return false;
    }
    return true;
}

int TCustomQXFormattedData::GetItemParaEx2(int itemNo, int prevParaNo)
{
    if (ShowsHiddenText() || IsHiddenItemInPass(itemNo) || IsParaStart(itemNo))
        return GetItemPara(itemNo);
    const int prev = GetPrevNonHiddenItemNo(itemNo);
    if (prev < 0 || GetItem(prev)->GetBoolValue(qxbpFullWidth))
        return GetItemPara(itemNo);
    // A hidden paragraph start after the visible item lends its paragraph to what follows it.
    for (int i = itemNo - 1; i > prev; --i)
        if (IsParaStart(i))
            return GetItemPara(i);
    return prevParaNo;
}

int TCustomQXFormattedData::GetItemParaEx(int itemNo)
{
    if (ShowsHiddenText() || IsHiddenItemInPass(itemNo))
        return GetItemPara(itemNo);
    // Items carry the paragraph of their paragraph's first item, so only the hidden runs between the item
    // and the start of its paragraph need a look.
    for (int i = itemNo;;) {
        if (IsParaStart(i))
            return GetItemPara(i);
        const int prev = GetPrevNonHiddenItemNo(i);
        if (prev < 0 || GetItem(prev)->GetBoolValue(qxbpFullWidth))
            return GetItemPara(i);
        for (int j = i - 1; j > prev; --j)
            if (IsParaStart(j))
                return GetItemPara(j);
        if (prev + 1 == i)
            return GetItemPara(i);
        i = prev;
    }
}

bool TCustomQXFormattedData::IsLastParaSectionItemEx(int itemNo)
{
    const int next = GetNextNonHiddenItemNo(itemNo);
    return next < 0 || IsFromNewLineEx(next);
}

bool TCustomQXFormattedData::IsLastParaItemEx(int itemNo)
{
    const int next = GetNextNonHiddenItemNo(itemNo);
    return next < 0 || IsParaStartEx(next);
}

int TCustomQXFormattedData::GetFirstParaItemEx(int itemNo)
{
    while (itemNo > 0 && !IsParaStartEx(itemNo))
        --itemNo;
    return std::max(itemNo, 0);
}

int TCustomQXFormattedData::GetFirstParaSectionItemEx(int itemNo)
{
    while (itemNo > 0 && !IsFromNewLineEx(itemNo))
        --itemNo;
    return std::max(itemNo, 0);
}

int TCustomQXFormattedData::GetFirstNonHiddenItemNo()
{
    return GetNextNonHiddenItemNo(-1);
}

int TCustomQXFormattedData::GetLastNonHiddenItemNo()
{
    return GetPrevNonHiddenItemNo(GetItemCount());
}

namespace {

/// Widens `first..last` to whole paragraphs or sections, then leaves out the hidden items at both ends.
template <class FirstOf, class IsLastOf>
void ExpandToUnits(TCustomQXFormattedData& data, int itemNo1, int itemNo2, int& firstItemNo, int& lastItemNo,
    FirstOf firstOf, IsLastOf isLastOf)
{
    firstItemNo = firstOf(itemNo1);
    lastItemNo = itemNo2;
    while (lastItemNo + 1 < data.GetItemCount() && !isLastOf(lastItemNo))
        ++lastItemNo;
    while (firstItemNo < lastItemNo && data.IsHidden(firstItemNo))
        ++firstItemNo;
    while (lastItemNo > firstItemNo && data.IsHidden(lastItemNo))
        --lastItemNo;
}

} // namespace

void TCustomQXFormattedData::ExpandToParaEx(int itemNo1, int itemNo2, int& firstItemNo, int& lastItemNo)
{
    ExpandToUnits(
        *this, itemNo1, itemNo2, firstItemNo, lastItemNo, [this](int i) { return GetFirstParaItemEx(i); },
        [this](int i) { return IsLastParaItemEx(i); });
}

void TCustomQXFormattedData::ExpandToParaSectionEx(int itemNo1, int itemNo2, int& firstItemNo, int& lastItemNo)
{
    ExpandToUnits(
        *this, itemNo1, itemNo2, firstItemNo, lastItemNo, [this](int i) { return GetFirstParaSectionItemEx(i); },
        [this](int i) { return IsLastParaSectionItemEx(i); });
}

void TCustomQXFormattedData::ExpandToLines(int itemNo1, int offs1, int itemNo2, int offs2, int& dItemNo1, int& dItemNo2)
{
    int o1 = 0;
    int o2 = 0;
    Item2DrawItem(itemNo1, offs1, dItemNo1, o1, qxdpStrict);
    // A position at the end of a piece that the next piece of the item starts from belongs to that piece.
    if (dItemNo1 >= 0 && dItemNo1 + 1 < DrawItems.Count()) {
        const TQXDrawLineInfo& next = *DrawItems[dItemNo1 + 1];
        if (next.ItemNo == itemNo1 && next.Offs == offs1)
            ++dItemNo1;
    }
    Item2DrawItem(itemNo2, offs2, dItemNo2, o2, qxdpBetterAbove);
    if (dItemNo1 < 0 || dItemNo2 < 0)
        return;
    while (dItemNo1 > 0 && !DrawItems[dItemNo1]->FromNewLine)
        --dItemNo1;
    while (dItemNo2 + 1 < DrawItems.Count() && !DrawItems[dItemNo2 + 1]->FromNewLine)
        ++dItemNo2;
    if (dItemNo1 < dItemNo2 && GetItem(DrawItems[dItemNo1]->ItemNo)->StyleNo == qxikListMarker)
        ++dItemNo1;
}

} // namespace folian
