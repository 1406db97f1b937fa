// How the moving end of a mouse selection follows the pointer: by characters, by whole words once the
// pointer has left the word of the press, by whole paragraphs once two are involved, or by whole screen lines
// after a press in the line-select margin. Positions are record positions; points are document points.

#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <tuple>

namespace folian {

// ---- The selecting state ----

void TQXSelectingInfo::InitE(TQXSelectingState sWordState)
{
    // The moving end begins as a copy of the press, so AreWordsEqual holds until the end's record
    // or word offsets are changed.
    DrawItemENo = DrawItemSNo;
    DrawItemEOffs = DrawItemSOffs;
    DrawItemEWordOffs1 = DrawItemSWordOffs1;
    DrawItemEWordOffs2 = DrawItemSWordOffs2;
    // Paragraph mode applies to both ends at once. In the other modes only the start takes the
    // given state, and the end begins as in-word.
    if (sWordState == qxsesParaMode) {
        SWordState = qxsesParaMode;
        EWordState = qxsesParaMode;
    } else {
        SWordState = sWordState;
        EWordState = qxsesInWord;
    }
}

bool TQXSelectingInfo::IsInSWord(int no, int offs) const
{
    // Both edges belong to the word, while the above and below tests are strict, so one position
    // never answers to two of them. For a press word 3 to 7 in record 5, (5,3) and (5,7) are in
    // it, (5,2) is above, and (5,8) and (6,1) are below.
    return no == DrawItemSNo && DrawItemSWordOffs1 <= offs && offs <= DrawItemSWordOffs2;
}

bool TQXSelectingInfo::IsAboveSWord(int no, int offs) const
{
    return no < DrawItemSNo || (no == DrawItemSNo && offs < DrawItemSWordOffs1);
}

bool TQXSelectingInfo::IsBelowSWord(int no, int offs) const
{
    return no > DrawItemSNo || (no == DrawItemSNo && offs > DrawItemSWordOffs2);
}

bool TQXSelectingInfo::AreWordsEqual() const
{
    return DrawItemSNo == DrawItemENo && DrawItemSWordOffs1 == DrawItemEWordOffs1
        && DrawItemSWordOffs2 == DrawItemEWordOffs2;
}

bool TQXSelectingInfo::IsEWord(int /*no*/, int w1, int w2) const
{
    return w1 == DrawItemEWordOffs1 && w2 == DrawItemEWordOffs2;
}

bool TQXSelectingInfo::IsEFreeStateNeeded(int no, int offs) const
{
    // True when the pointer turns back towards the press: above the press word that means a
    // growing offset, below it a falling one. With the last end offset at 14 below the press, 13
    // gives true and 15 gives false. Only offsets are compared, so the caller first makes sure
    // that the end word is unchanged.
    return (IsAboveSWord(no, offs) && offs > DrawItemEOffs) || (IsBelowSWord(no, offs) && offs < DrawItemEOffs);
}

// ---- Words of a record ----

namespace {

/// The characters that text record `drawItemNo` shows.
fw::UnicodeView DrawItemText(TCustomQXFormattedData& data, int drawItemNo)
{
    const TQXDrawLineInfo& dli = *data.DrawItems[drawItemNo];
    const TQXUnicodeString& text = data.GetItem(dli.ItemNo)->ItemText;
    // Offs counts from 1 within the item's text: Offs 5 with TextLength 3 shows characters 5 to 7.
    // The result is a view into the item's own string and must not outlive a change of it.
    const std::size_t from = std::min(text.size(), static_cast<std::size_t>(std::max(dli.Offs - 1, 0)));
    return fw::UnicodeView(text).substr(from, static_cast<std::size_t>(std::max(dli.TextLength, 0)));
}

} // namespace

bool TCustomQXFormattedData::InsideWord(int drawItemNo, int offs)
{
    if (drawItemNo < 0 || drawItemNo >= DrawItems.Count() || GetItem(DrawItems[drawItemNo]->ItemNo)->StyleNo < 0)
        return false;
    // At either edge of the record there is no character on one side, so an edge is never inside a
    // word. This also keeps both indexes of the delimiter test within the text.
    if (offs <= GetOffsBeforeDrawItem(drawItemNo) || offs >= GetOffsAfterDrawItem(drawItemNo))
        return false;
    const fw::UnicodeView text = DrawItemText(*this, drawItemNo);
    return !IsDelimiter(text, offs - 1) && !IsDelimiter(text, offs);
}

void TCustomQXFormattedData::GetWordBounds(int drawItemNo, int offs, int& w1, int& w2)
{
    const fw::UnicodeView text = DrawItemText(*this, drawItemNo);
    const int length = static_cast<int>(text.size());
    // Offsets are caret places counted from 1, so the character before offs is offs - 1. In "ab
    // cd" with offs 5, w1 stops at 4 because character 3 is the space, and w2 runs to 6, one past
    // the last character. The caller checks InsideWord first, since the characters beside offs are
    // taken as part of the word untested.
    w1 = offs - 1;
    while (w1 >= 2 && !IsDelimiter(text, w1 - 1))
        --w1;
    w2 = offs;
    while (w2 <= length && !IsDelimiter(text, w2))
        ++w2;
}

// ---- Selection by mode ----

bool TCustomQXFormattedData::AdjustSelectionByMode(float x, float y)
{
    // Kept to tell the caller whether the selection really changed, whichever branch is taken.
    const auto old = std::tuple(FSelStartNo, FSelStartOffs, FSelEndNo, FSelEndOffs);
    int no = -1, offs = 0;
    FindDrawItemForSel(x, y, no, offs, false, false, false, false);
    TQXSelectingInfo* info = Pointer().SelectingInfo.get();
    if (!info || no < 0) {
        MoveSelectionEnd(no, offs);
        return old != std::tuple(FSelStartNo, FSelStartOffs, FSelEndNo, FSelEndOffs);
    }
    if (info->SWordState == qxsesParaMode) {
        info->DrawItemENo = no;
        info->DrawItemEOffs = offs;
        // The start is put back to the press on each move because the expansion below rewrites
        // both ends. Without this, a pointer returning to the first paragraph would leave the
        // start at the paragraph's edge.
        FSelStartNo = info->DrawItemSNo;
        FSelStartOffs = info->DrawItemSOffs;
        MoveSelectionEnd(no, offs);
        ExpandSelectionToParagraph(true);
        return old != std::tuple(FSelStartNo, FSelStartOffs, FSelEndNo, FSelEndOffs);
    }

    bool snapEnd = true;
    // While the pointer stays in the press word, selection goes by characters. On leaving it, the
    // start jumps to the word's far edge so that the whole word is covered: with a press at 5 in
    // word 3 to 7, moving above starts from 7 and moving below starts from 3.
    if (info->SWordState == qxsesInWord) {
        if (info->IsAboveSWord(no, offs)) {
            info->SWordState = qxsesOutsideWord;
            FSelStartNo = info->DrawItemSNo;
            FSelStartOffs = info->DrawItemSWordOffs2;
        } else if (info->IsBelowSWord(no, offs)) {
            info->SWordState = qxsesOutsideWord;
            FSelStartNo = info->DrawItemSNo;
            FSelStartOffs = info->DrawItemSWordOffs1;
        } else
            snapEnd = false;
    } else if (info->SWordState == qxsesOutsideWord && info->IsInSWord(no, offs)) {
        // Coming back into the press word returns the start to the exact press offset. Free mode
        // matches neither branch on later moves, so the start is not snapped again during this
        // selection.
        FSelStartNo = info->DrawItemSNo;
        FSelStartOffs = info->DrawItemSOffs;
        info->SWordState = qxsesFreeMode;
        snapEnd = false;
    }

    if (snapEnd) {
        if (InsideWord(no, offs)) {
            int w1 = 0, w2 = 0;
            GetWordBounds(no, offs, w1, w2);
            bool snap = true;
            // Still in the same end word: it stays snapped while the pointer moves on, and goes by
            // characters once the pointer turns back. In word 10 to 16 below the press, offsets 12
            // and 14 both select to 16, then 13 selects to 13.
            if (info->IsEWord(no, w1, w2)) {
                if (info->EWordState == qxsesFreeMode)
                    snap = false;
                else if (info->EWordState == qxsesInWord) {
                    if (info->IsEFreeStateNeeded(no, offs)) {
                        info->EWordState = qxsesFreeMode;
                        snap = false;
                    } else
                        info->DrawItemEOffs = offs;
                }
            } else {
                // A new word starts snapped again, even if the previous one had gone to free mode.
                info->EWordState = qxsesInWord;
                info->DrawItemEWordOffs1 = w1;
                info->DrawItemEWordOffs2 = w2;
                info->DrawItemEOffs = offs;
            }
            if (snap) {
                // The end goes to the edge away from the press. Inside the press word neither test
                // holds and the offset stays as it is.
                if (info->IsAboveSWord(no, offs))
                    offs = w1;
                else if (info->IsBelowSWord(no, offs))
                    offs = w2;
            }
        } else {
            info->EWordState = qxsesInWord;
            // No real word has bounds of -1, so the next word entered counts as new, even the one
            // just left.
            info->DrawItemEWordOffs1 = -1;
            info->DrawItemEWordOffs2 = -1;
        }
    }
    MoveSelectionEnd(no, offs);
    return old != std::tuple(FSelStartNo, FSelStartOffs, FSelEndNo, FSelEndOffs);
}

// ---- Lines and paragraphs ----

void TCustomQXFormattedData::ExpandSelectionToLines(bool fromMouseDown)
{
    const int count = DrawItems.Count();
    if (FSelStartNo < 0 || FSelStartNo >= count)
        return;
    if (fromMouseDown) {
        // At the press the old end is dropped, so exactly one screen line gets selected.
        FSelEndNo = FSelStartNo;
        FSelEndOffs = FSelStartOffs;
    }
    if (FSelEndNo < 0 || FSelEndNo >= count)
        return;
    int startFirst = 0, startLast = 0, endFirst = 0, endLast = 0;
    GetScreenLineBounds(FSelStartNo, startFirst, startLast);
    GetScreenLineBounds(FSelEndNo, endFirst, endLast);
    if (fromMouseDown || IsSelectionTopDown()) {
        FSelStartNo = startFirst;
        FSelStartOffs = GetOffsBeforeDrawItem(startFirst);
        FSelEndNo = endLast;
        FSelEndOffs = GetOffsAfterDrawItem(endLast);
    } else {
        // Made upwards: the line of the press stays whole below the moving end.
        FSelStartNo = startLast;
        // The start takes the later place and the end the earlier one, which keeps the selection's
        // direction for the next move.
        FSelStartOffs = GetOffsAfterDrawItem(startLast);
        FSelEndNo = endFirst;
        FSelEndOffs = GetOffsBeforeDrawItem(endFirst);
    }
}

bool TCustomQXFormattedData::AdjustLineSelection(float x, float y)
{
    const auto old = std::tuple(FSelStartNo, FSelStartOffs, FSelEndNo, FSelEndOffs);
    int no = -1, offs = 0;
    FindDrawItemForSel(x, y, no, offs, false, false, false, false);
    if (no < 0)
        return false;
    MoveSelectionEnd(no, offs);
    // Repeated at each move, so when the pointer crosses the press line the start flips between
    // that line's beginning and its end, and the line stays selected.
    ExpandSelectionToLines(false);
    if (TQXStyle* style = GetQXStyle(); style && style->SelectionMode() == qxsmParagraph)
        ExpandSelectionToParagraph(true);
    return old != std::tuple(FSelStartNo, FSelStartOffs, FSelEndNo, FSelEndOffs);
}

bool TCustomQXFormattedData::ExpandSelectionToParagraph(bool onlyIfMultiple)
{
    const int count = DrawItems.Count();
    if (FSelStartNo < 0 || FSelEndNo < 0 || FSelStartNo >= count || FSelEndNo >= count)
        return false;
    if (FSelStartNo == FSelEndNo && FSelStartOffs == FSelEndOffs)
        return false;
    if (onlyIfMultiple && !IsMultiParagraphSelection())
        return false;
    const bool topDown = IsSelectionTopDown();
    // References let the two ends grow outwards without swapping them, so the moving end remains
    // the moving end. With a paragraph in records 4 to 7 and a selection from 5 to 6, the upper
    // end walks to 4 and the lower to 7.
    int& upperNo = topDown ? FSelStartNo : FSelEndNo;
    int& upperOffs = topDown ? FSelStartOffs : FSelEndOffs;
    int& lowerNo = topDown ? FSelEndNo : FSelStartNo;
    int& lowerOffs = topDown ? FSelEndOffs : FSelStartOffs;
    while (upperNo > 0 && !IsDrawItemParaStart(upperNo))
        --upperNo;
    upperOffs = GetOffsBeforeDrawItem(upperNo);
    while (lowerNo + 1 < count && !IsDrawItemParaStart(lowerNo + 1))
        ++lowerNo;
    lowerOffs = GetOffsAfterDrawItem(lowerNo);
    return true;
}

// ---- The line-select margin ----

bool TCustomQXFormattedData::IsAboveLineSelectMargin(float x, float y)
{
    TQXStyle* style = GetQXStyle();
    if (!style || style->LineSelectCursor() == -1 || !GetOptions().Has(qxoAllowSelection))
        return false;
    RotateCoordsFromScreenToDoc(x, y, false, false);
    const float ppi = GetPixelsPerInch();
    // The margin is stored in standard pixels and must be scaled before it is compared with x.
    // With a scaled margin of 10 and a width of 500, the area is x below 10, or x above 510 from
    // right to left.
    const float left = style->StandardPixelsToPixels(GetLeftMargin(), ppi);
    if (GetBiDiMode() == qxbdRightToLeft)
        // The document's width leaves the margins out: the right margin begins after the text area.
        return x > left + DocumentWidth;
    return x < left;
}

} // namespace folian
