// Delete and Backspace at the caret.
//
// Backspace takes what stands before the caret: one code point of text (a surrogate pair is one), the word
// before it with Ctrl, a whole item, a list marker, an empty line, a page break, or the paragraph start that
// parts it from the text above. Delete is Backspace one caret position further on, taking a whole character
// (a letter with its combining marks); at a paragraph's end it joins the next paragraph to this one. Neither
// ever joins a table or a break: next to one the caret only moves.
//
// Both work at the caret alone (the control deletes a selection itself), record into one undo step of kind
// `qxutDelete`, and beep and change nothing where protection, a read-only paragraph or a persistent
// checkpoint stands in the way. A step that recorded nothing is dropped before the key returns.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "viewer/fmxFolian.h"

#include <algorithm>

namespace folian {

/// What one key press carries through its steps.
struct TQXEditQXData::TDeleteKey {
    bool Ctrl = false;
    bool WholeCharacter = false;
    int ForcedCount = 0; ///< With `Ctrl`: the units to take; 0 computes them.
    /// The paragraphs of the caret line with one more on each side, as draw items before the change.
    int FirstDrawItemNo = -1;
    int LastDrawItemNo = -1;
    bool Changed = false; ///< The control allowed a change, which is still to be reported.
};

namespace {

bool IsFullWidth(TQXEditQXData& data, int itemNo)
{
    return itemNo >= 0 && data.GetItem(itemNo)->GetBoolValue(qxbpFullWidth);
}

bool IsEmptyText(TQXEditQXData& data, int itemNo)
{
    const TCustomQXItemInfo* item = data.GetItem(itemNo);
    return item->StyleNo >= 0 && item->ItemText.empty();
}

bool IsMarker(TQXEditQXData& data, int itemNo)
{
    return itemNo >= 0 && itemNo < data.GetItemCount() && data.GetItem(itemNo)->StyleNo == qxikListMarker;
}

bool FollowsMarker(TQXEditQXData& data, int itemNo)
{
    return IsMarker(data, itemNo - 1);
}

bool HasEmptyWidth(TQXEditQXData& data, int itemNo)
{
    const TFontInfo* textStyle = data.GetItemTextStyle(itemNo);
    return textStyle && textStyle->EmptyWidth > 0;
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

/// The old text for the host's item-text-edit event; nothing is copied when no handler listens.
TQXUnicodeString TextForItemTextEdit(TQXEditQXData& data, int itemNo)
{
    return data.Editor().OnItemTextEdit ? data.GetItemTextW(itemNo) : TQXUnicodeString();
}

/// The numbering that a deletion of items `startNo` .. `endNo` touches, to be recounted afterwards.
struct TNumbering {
    bool Prepared = false;
    int FirstItemNo = -1;
    int LastMarkerIndex = -1;
    int LastSeqIndex = -1;
    TQXIntegerList ListNos;
    fw::TStringList SeqNames;

    void Prepare(TQXEditQXData& data, int startNo, int endNo)
    {
        data.PrepareForUpdateRangeAfterMarkersOrSeq(
            startNo, endNo, true, FirstItemNo, LastMarkerIndex, LastSeqIndex, ListNos, SeqNames);
        Prepared = true;
    }

    /// After a partial reformat; a full one numbered everything.
    void Update(TQXEditQXData& data, bool fullReformat) const
    {
        if (Prepared && !fullReformat)
            data.UpdateAfterMarkersOrSeq(FirstItemNo, LastMarkerIndex, LastSeqIndex, ListNos, SeqNames);
    }
};

} // namespace

// ---- Shared steps ----

void TQXEditQXData::AdjustCaret(int itemNo, int itemOffs, bool reapplyParaStyle)
{
    int offs = 0;
    if (itemNo >= 0 && itemNo < GetItemCount() && !DrawItems.IsEmpty())
        Item2DrawItem(itemNo, itemOffs, CaretDrawItemNo, offs, qxdpBetterBelow);
    else
        CaretDrawItemNo = -1;
    if (CaretDrawItemNo < 0)
        ResetCaretToDocumentStart();
    else {
        // A wide empty item has a position after its nothing, which the draw item does not count.
        if (itemOffs > GetOffsBeforeItem(itemNo) && IsWideEmptyTextItem(itemNo))
            offs = GetOffsAfterDrawItem(CaretDrawItemNo);
        AdjustMarkerCaret(true, offs);
        OnChangeCaretLine(offs - 2);
    }
    // The host may close the editor from its caret handler.
    fw::Weak<TQXEditQXData> alive(this);
    ChangeCaret(false, true, false, true);
    if (alive && reapplyParaStyle)
        ApplyParaStyle(FCurParaStyleNo, qxscParaStyle, false, false);
}

int TQXEditQXData::DeleteCount(const TQXUnicodeString& text, int charsBefore)
{
    const int length = static_cast<int>(text.size());
    if (charsBefore < 0 || charsBefore >= length)
        return 0;
    // A run of one class of characters: word characters, spaces, or other delimiters (which a space ends).
    int p = charsBefore + 1;
    int next = NextCharStr(text, p);
    while (next <= length) {
        const bool delimiter = IsDelimiter(text, p);
        const bool nextDelimiter = IsDelimiter(text, next);
        const bool oneSpace = (text[p - 1] == u' ') != (text[next - 1] == u' ');
        if (delimiter != nextDelimiter || (delimiter && oneSpace))
            break;
        p = next;
        next = NextCharStr(text, p);
    }
    while (next <= length && text[next - 1] == u' ')
        next = NextCharStr(text, next);
    return next - 1 - charsBefore;
}

int TQXEditQXData::DeleteCount(const TQXUnicodeString& text, int charsBefore, const TDeleteKey& key)
{
    charsBefore = std::min(charsBefore, static_cast<int>(text.size()));
    if (charsBefore <= 0)
        return 0;
    const int caret = charsBefore + 1;
    if (key.Ctrl)
        return key.ForcedCount > 0 ? std::min(key.ForcedCount, charsBefore) : caret - WordStartBefore(text, caret);
    if (key.WholeCharacter)
        return caret - PrevCharStr(text, caret);
    const auto at = static_cast<std::size_t>(charsBefore);
    return charsBefore >= 2 && IsHighSurrogate(text[at - 2]) && IsLowSurrogate(text[at - 1]) ? 2 : 1;
}

bool TQXEditQXData::AllowKeyChange(TDeleteKey& key, bool keyPress)
{
    bool allowed = false;
    if (keyPress && !State.Has(qxstKeyPress)) {
        State.Include(qxstKeyPress);
        // The host may close the editor from its handler, which refuses the change.
        fw::Weak<TQXEditQXData> alive(this);
        fw::ScopeGuard typingOff([&] {
            if (alive)
                State.Exclude(qxstKeyPress);
        });
        allowed = Editor().BeforeChange(false);
    } else
        allowed = Editor().BeforeChange(false);
    key.Changed = key.Changed || allowed;
    return allowed;
}

namespace {

/// Protection refuses: a beep, and nothing changes.
bool Refuse(TQXEditQXData& data)
{
    data.Beep();
    return false;
}

/// A key at a paragraph's edge may join the paragraph that begins with item `laterParaItemNo` to the one before,
/// or take its list marker away: the later lines of that paragraph then take other indents, and are formatted
/// again too.
void WidenOverTheJoinedParagraph(TQXEditQXData& data, int& lastDrawItemNo, int laterParaItemNo)
{
    if (laterParaItemNo < 0 || !data.IsParaStart(laterParaItemNo))
        return;
    const int last = data.GetItem(data.GetLastParaItem(laterParaItemNo))->DrawItemNo;
    if (last <= lastDrawItemNo || last >= data.DrawItems.Count())
        return;
    int unused = 0;
    data.GetParaBoundsEx(last, last, unused, lastDrawItemNo, false);
}

/// Items from `itemNo` on that a deletion put into the paragraph before them take that paragraph's style, to the
/// paragraph's end. The style that the caret re-applies covers the caret's paragraph only, which hidden items
/// may part from the one that the items joined; and a table that keeps the selection with no cell left in it
/// takes that style in the paragraph's place.
void GiveJoinedItemsTheirParagraphsStyle(TQXEditQXData& data, int itemNo, bool& fullReformat)
{
    if (itemNo <= 0 || itemNo >= data.GetItemCount() || data.IsParaStart(itemNo))
        return;
    bool fr = false;
    data.Do_Para(itemNo, data.GetLastParaItem(itemNo), data.GetItemPara(data.GetFirstParaItem(itemNo)), fr);
    fullReformat = fullReformat || fr;
}

/// A key that changed nothing leaves no step behind; in group mode the step belongs to the group.
void DropEmptyStep(TQXEditQXData& data)
{
    if (data.UndoList->GroupModeCount == 0)
        data.EndUndoSequence();
}

} // namespace

// ---- Backspace ----

bool TQXEditQXData::OnBackSpacePress_(bool ctrl, bool wholeCharacter, bool fromNextLine, int forcedCount, bool& changed)
{
    changed = false;
    if (!CaretIsValid())
        return false;
    CaretDrawItemNo = CharEnds.Items(CaretOffs)->DrawItemNo;
    int drawItemOffs = CharEnds.Items(CaretOffs)->Offset;
    const int itemNo = DrawItems[CaretDrawItemNo]->ItemNo;
    // Stepped back over a wrap between two items: from the end of this item, whatever the line shows of it.
    if (fromNextLine && CaretDrawItemNo + 1 < DrawItems.Count() && DrawItems[CaretDrawItemNo + 1]->ItemNo != itemNo)
        drawItemOffs = GetItem(itemNo)->StyleNo >= 0 ? GetOffsAfterItem(itemNo) - DrawItems[CaretDrawItemNo]->Offs + 1
                                                     : GetOffsAfterDrawItem(CaretDrawItemNo);
    if (IsItemParaProtected(itemNo))
        return Refuse(*this);

    const bool atLineStart = IsCharOffsAtTheLineStartAndItemStart(CaretOffs);
    if (atLineStart) {
        if (itemNo == GetFirstNonHiddenItemNo()) {
            if (GetItem(itemNo)->GetPageBreakBefore())
                Editor().RemoveCurrentPageBreak();
            return true;
        }
        // Tables and breaks are never joined: the caret only steps over to their side.
        if (IsFullWidth(*this, itemNo)
            || (IsFullWidth(*this, GetPrevNonHiddenItemNo(itemNo)) && !IsEmptyText(*this, itemNo))) {
            OnLeftPress(false, false);
            return true;
        }
    }

    TDeleteKey key;
    key.Ctrl = ctrl;
    key.WholeCharacter = wholeCharacter;
    key.ForcedCount = forcedCount;
    GetParaBoundsEx(CharEnds.Items(0)->DrawItemNo, CharEnds.Items(CharEnds.Count() - 1)->DrawItemNo,
        key.FirstDrawItemNo, key.LastDrawItemNo, true);
    if (atLineStart)
        WidenOverTheJoinedParagraph(*this, key.LastDrawItemNo, GetFirstParaItem(itemNo));

    // At the start of a line that only wraps the previous one, the key works at the end of that line.
    if (atLineStart && !IsFromNewLineEx(itemNo) && !IsMarkerDrawItem(CaretDrawItemNo - 1)) {
        --CaretDrawItemNo;
        OnChangeCaretLine(GetOffsAfterDrawItem(CaretDrawItemNo) - 2);
        CaretOffs = CharEnds.Count() - 1;
        // The host hears of the caret, and may close the editor meanwhile.
        fw::Weak<TQXEditQXData> alive(this);
        OnBackSpacePress_(ctrl, wholeCharacter, true, forcedCount, changed);
        if (alive)
            ChangeCaret(false, true, false, false);
        return true;
    }

    fw::Weak<TQXEditQXData> alive(this);
    BeginUndoSequence(qxutDelete, true);
    const bool result = CaretAtTheBeginningOfParaSectionEx(false, true)
        ? Backspace_AtTheBeginningOfParaSection(key)
        : Backspace_NotAtTheBeginning(key, CaretDrawItemNo, drawItemOffs);
    changed = key.Changed;
    if (alive)
        DropEmptyStep(*this);
    return result;
}

bool TQXEditQXData::Backspace_NotAtTheBeginning(TDeleteKey& key, int drawItemNo, int drawItemOffs)
{
    const int itemNo = DrawItems[drawItemNo]->ItemNo;
    const TCustomQXItemInfo* item = GetItem(itemNo);
    bool whole = false;
    int count = 0;
    if (item->StyleNo < 0) {
        if (drawItemOffs < 1)
            return true;
        whole = true;
    } else if (IsProtected(itemNo, qxprModifyProtect) && Editor().EditorOptions().Has(qxoFastDeleteProtectedText))
        whole = true;
    else if (IsWideEmptyTextItem(itemNo))
        whole = true;
    else {
        count = DeleteCount(item->ItemText, DrawItems[drawItemNo]->Offs + drawItemOffs - 2, key);
        if (count <= 0 && !item->ItemText.empty())
            return true;
        // Text of a style with an empty width stays as a wide empty item.
        whole = count >= static_cast<int>(item->ItemText.size()) && !HasEmptyWidth(*this, itemNo);
    }
    if (!whole)
        return Backspace_DeleteSubstring(key, drawItemNo, drawItemOffs, count);
    const bool startsLine = !item->GetSameAsPrev() || FollowsMarker(*this, itemNo);
    const bool endsLine = itemNo + 1 >= GetItemCount() || IsFromNewLine(itemNo + 1);
    return startsLine && endsLine ? Backspace_ReplaceWithEmptyText(key, itemNo) : Backspace_DeleteItem(key, itemNo);
}

bool TQXEditQXData::Backspace_DeleteSubstring(TDeleteKey& key, int drawItemNo, int drawItemOffs, int count)
{
    const int itemNo = DrawItems[drawItemNo]->ItemNo;
    if (IsProtected(itemNo, qxprModifyProtect))
        return Refuse(*this);
    const int charsBefore = DrawItems[drawItemNo]->Offs + drawItemOffs - 2;
    if (!AllowKeyChange(key, true))
        return false;
    const float width = CalculateParaSectionMinWidthDef(itemNo);
    const int from = charsBefore - count + 1;
    const TQXUnicodeString oldText = TextForItemTextEdit(*this, itemNo);
    const TQXTextEdit edit{.ItemNo = itemNo,
        .Offs = from,
        .OldLength = count,
        .NewLength = 0,
        .StyleNo = GetItem(itemNo)->StyleNo,
        .ParaNo = GetItem(itemNo)->ParaNo};
    const std::size_t lengthBefore = GetItem(itemNo)->ItemText.size();
    Do_DeleteSubstring(itemNo, from, count);
    // The host may close the editor from its text-edit handler.
    fw::Weak<TQXEditQXData> alive(this);
    DoItemTextEdit(oldText, itemNo);
    if (!alive)
        return true;
    Viewer().AdjustLiveSpellingOnDelete(this, itemNo, from, count);
    const int caretOffs = IsWideEmptyTextItem(itemNo) ? from + 1 : from;
    // The host's text-edit event may have changed more than the characters taken.
    const bool alone = GetItem(itemNo)->ItemText.size() + std::size_t(count) == lengthBefore;
    Reformat_(DocumentWidth <= width, key.FirstDrawItemNo, key.LastDrawItemNo, 0, false, alone ? &edit : nullptr);
    AdjustCaret(itemNo, caretOffs, false);
    return true;
}

namespace {

/// Whether a persistent checkpoint of the item, if it has one, has a neighbour in its paragraph to go to.
bool PersistentCheckpointCanMove(TQXEditQXData& data, int itemNo)
{
    if (!data.ItemHasPersistentCheckpoint(itemNo))
        return true;
    const int next = itemNo + 1;
    if (next < data.GetItemCount() && !data.IsParaStart(next) && !data.ItemHasPersistentCheckpoint(next))
        return true;
    return itemNo > 0 && !data.IsParaStart(itemNo) && !data.ItemHasPersistentCheckpoint(itemNo - 1);
}

} // namespace

bool TQXEditQXData::Backspace_DeleteItem(TDeleteKey& key, int itemNo)
{
    if (IsItemParaProtected(itemNo) || IsProtected(itemNo, qxprDeleteProtect)
        || !PersistentCheckpointCanMove(*this, itemNo))
        return Refuse(*this);
    if (!AllowKeyChange(key, false))
        return false;
    if (!MovePersistentCheckpoint(itemNo, false))
        return Refuse(*this);

    int caretItemNo = itemNo - 1;
    int caretOffs = caretItemNo >= 0 ? GetOffsAfterItem(caretItemNo) : 0;
    TNumbering numbering;
    numbering.Prepare(*this, itemNo, itemNo);
    const float width = CalculateParaSectionMinWidthDef(itemNo);
    const TCustomQXItemInfo* item = GetItem(itemNo);
    const bool sameAsPrev = item->GetSameAsPrev();
    const bool br = item->GetBR();
    const bool pageBreak = item->GetPageBreakBefore();
    const bool clearLeft = item->GetClearLeft();
    const bool clearRight = item->GetClearRight();

    bool full = false;
    bool fr = false;
    Do_DeleteItem(itemNo, fr);
    full = full || fr;
    int itemsAdded = -1;
    if (itemNo < GetItemCount() && !IsFromNewLine(itemNo)) {
        if (sameAsPrev && itemNo > 0) {
            if (QX_CanConcateItems(itemNo - 1, GetItem(itemNo - 1), GetItem(itemNo), false, false)) {
                const int length = GetItemTextLength(itemNo - 1);
                Do_Concate(itemNo - 1);
                itemsAdded = -2;
                LaterSetBackLiveSpellingTo(itemNo - 1, length + 1, true);
            }
        } else {
            // The item that followed takes over the line start and everything that belongs to it.
            Do_NewLine(itemNo, false, -1, fr);
            full = full || fr;
            Do_BR(itemNo, br, fr);
            full = full || fr;
            Do_PageBreak(itemNo, pageBreak);
            Do_ClearTextFlow(itemNo, clearLeft, clearRight);
            caretItemNo = itemNo;
            caretOffs = GetOffsBeforeItem(itemNo);
        }
    }
    full = full || DocumentWidth <= width;
    Reformat_(full, key.FirstDrawItemNo, key.LastDrawItemNo, itemsAdded, false);
    numbering.Update(*this, full);
    AdjustCaret(caretItemNo, caretOffs, false);
    return true;
}

bool TQXEditQXData::Backspace_ReplaceWithEmptyText(TDeleteKey& key, int itemNo)
{
    if (IsItemParaProtected(itemNo) || IsProtected(itemNo, qxprDeleteProtect))
        return Refuse(*this);
    if (!AllowKeyChange(key, false))
        return false;
    const float width = CalculateParaSectionMinWidthDef(itemNo);
    const bool tagsArePChars = GetOptions().Has(qxoTagsArePChars);
    const TCustomQXItemInfo* old = GetItem(itemNo);
    const bool wasText = old->StyleNo >= 0;
    const TQXUnicodeString oldText = wasText ? TextForItemTextEdit(*this, itemNo) : TQXUnicodeString();
    const TQXTag tag = old->StyleNo == FCurTextStyleNo ? QX_CopyTag(old->Tag, tagsArePChars) : TQXTag();
    // The stand-in stays in the item's paragraph, whose style it takes: the current paragraph style may still
    // be that of a paragraph the caret has just left, as when text there went hidden.
    auto empty = CreateTextItem(tag, old->ParaNo, FCurTextStyleNo, old->GetSameAsPrev(), old->GetBR());
    // The stand-in keeps what starts the line: its page break and its clearing of text flow as well.
    empty->SetPageBreakBefore(old->GetPageBreakBefore());
    empty->SetClearLeft(old->GetClearLeft());
    empty->SetClearRight(old->GetClearRight());
    fw::Owned<TQXCPInfo> checkpoint = old->Checkpoint ? old->Checkpoint->CreateCopy(tagsArePChars) : nullptr;

    bool full = false;
    bool fr = false;
    Do_DeleteItem(itemNo, fr);
    full = full || fr;
    TQXUnicodeString noText;
    Do_InsertItem(itemNo, noText, std::move(empty), false, fr);
    full = full || fr;
    if (checkpoint)
        Do_AddCP(itemNo, std::move(checkpoint));
    if (wasText) {
        // The host may close the editor from its text-edit handler.
        fw::Weak<TQXEditQXData> alive(this);
        DoItemTextEdit(oldText, itemNo);
        if (!alive)
            return true;
    }
    LaterSetBackLiveSpellingTo(itemNo, 0, true);
    Reformat_(full || DocumentWidth <= width, key.FirstDrawItemNo, key.LastDrawItemNo, 0, false);
    AdjustCaret(itemNo, 1, false);
    return true;
}

bool TQXEditQXData::Backspace_AtTheBeginningOfParaSection(TDeleteKey& key)
{
    const int drawItemNo = CharEnds.Items(CaretOffs)->DrawItemNo;
    const int itemNo = DrawItems[drawItemNo]->ItemNo;
    if (GetItem(itemNo)->GetPageBreakBefore()) {
        if (!AllowKeyChange(key, false))
            return false;
        Do_PageBreak(itemNo, false);
        Format_(true, true, false, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
        DoAfterFormatAndCaretPositioning(true);
        Invalidate();
        return true;
    }
    if (IsMarkerDrawItem(drawItemNo - 1))
        return Backspace_DeleteItem(key, DrawItems[drawItemNo - 1]->ItemNo);
    const int prevItemNo = GetPrevNonHiddenItemNo(itemNo);
    if (IsEmptyText(*this, itemNo) && (!IsWideEmptyTextItem(itemNo) || CaretOffs != 0))
        return Backspace_DeleteCurrentEmptyString(key, itemNo, prevItemNo);
    if (drawItemNo > 0) {
        const int before = DrawItems[drawItemNo - 1]->ItemNo;
        // An empty list item takes the caret's paragraph onto its marker's line only when it is the paragraph
        // just above: a hidden paragraph between them has no lines, and joining across it would leave the
        // empty item's marker alone.
        const auto paraJustAbove = [&] {
            for (int i = before + 1; i < itemNo; ++i)
                if (IsFromNewLine(i))
                    return false;
            return true;
        };
        if (IsEmptyText(*this, before)
            && (IsFromNewLine(before) || (IsMarkerDrawItem(drawItemNo - 2) && paraJustAbove())))
            return Backspace_DeletePrevEmptyString(key, before);
    }
    if (prevItemNo < 0)
        return true;
    if (itemNo == prevItemNo + 1 && QX_CanConcateItems(prevItemNo, GetItem(prevItemNo), GetItem(itemNo), true, false))
        return Backspace_ConcateItems(key, prevItemNo, itemNo);
    return Backspace_MoveToPrev(key, itemNo);
}

bool TQXEditQXData::Backspace_DeleteCurrentEmptyString(TDeleteKey& key, int itemNo, int prevItemNo)
{
    if (IsProtected(itemNo, qxprDeleteProtect) || IsItemParaProtected(itemNo) || ItemHasPersistentCheckpoint(itemNo))
        return Refuse(*this);
    // The only line of the document stays: the caret stands at its very start.
    if (prevItemNo < 0 && GetNextNonHiddenItemNo(itemNo) < 0)
        return true;
    if (!AllowKeyChange(key, false))
        return false;
    bool full = false;
    Do_DeleteItem(itemNo, full);
    GiveJoinedItemsTheirParagraphsStyle(*this, itemNo, full);
    if (prevItemNo >= 0)
        LaterSetBackLiveSpellingTo(prevItemNo, 0, true);
    Reformat_(full, key.FirstDrawItemNo, key.LastDrawItemNo, -1, false);
    if (prevItemNo >= 0)
        AdjustCaret(prevItemNo, GetOffsAfterItem(prevItemNo), true);
    else {
        const int first = GetFirstNonHiddenItemNo();
        AdjustCaret(first, first >= 0 ? GetOffsBeforeItem(first) : 0, true);
    }
    return true;
}

bool TQXEditQXData::Backspace_DeletePrevEmptyString(TDeleteKey& key, int emptyItemNo)
{
    const int itemNo = DrawItems[CharEnds.Items(CaretOffs)->DrawItemNo]->ItemNo;
    const bool afterMarker = FollowsMarker(*this, emptyItemNo);
    if (IsProtected(emptyItemNo, qxprDeleteProtect) || IsItemParaProtected(emptyItemNo) || IsItemParaProtected(itemNo)
        || ParaHasPersistentCheckpoint(emptyItemNo) || (afterMarker && ParaHasPersistentCheckpoint(itemNo)))
        return Refuse(*this);
    if (!AllowKeyChange(key, false))
        return false;
    bool full = false;
    bool fr = false;
    // The item after the empty one takes over its line start. That is the caret's item, unless hidden items
    // of the empty item's paragraph stand between, which would otherwise fall to the paragraph above.
    const int next = emptyItemNo + 1;
    if (!afterMarker && next < itemNo && !IsParaStart(next)) {
        Do_NewLine(next, false, -1, fr);
        full = full || fr;
        Do_BR(next, GetItem(emptyItemNo)->GetBR(), fr);
        full = full || fr;
    } else if (!GetItem(emptyItemNo)->GetBR()) {
        Do_BR(itemNo, false, fr);
        full = full || fr;
    }
    // After a marker the item takes the empty item's place on the marker's line.
    if (afterMarker) {
        Do_NewLine(itemNo, true, -1, fr);
        full = full || fr;
    }
    Do_DeleteItem(emptyItemNo, fr);
    full = full || fr;
    LaterSetBackLiveSpellingTo(itemNo - 1, 0, true);
    Reformat_(full, key.FirstDrawItemNo, key.LastDrawItemNo, -1, false);
    AdjustCaret(itemNo - 1, GetOffsBeforeItem(itemNo - 1), false);
    return true;
}

bool TQXEditQXData::Backspace_ConcateItems(TDeleteKey& key, int prevItemNo, int itemNo)
{
    if (IsItemParaProtected(prevItemNo) || IsItemParaProtected(itemNo) || IsProtected(itemNo, qxprParaStartProtect)
        || ParaHasPersistentCheckpoint(itemNo))
        return Refuse(*this);
    if (!AllowKeyChange(key, false))
        return false;
    const int length = GetItemTextLength(prevItemNo);
    const TQXUnicodeString oldText = TextForItemTextEdit(*this, prevItemNo);
    Do_Concate(prevItemNo);
    // The host may close the editor from its text-edit handler.
    fw::Weak<TQXEditQXData> alive(this);
    DoItemTextEdit(oldText, prevItemNo);
    if (!alive)
        return true;
    bool full = false;
    GiveJoinedItemsTheirParagraphsStyle(*this, prevItemNo + 1, full);
    LaterSetBackLiveSpellingTo(prevItemNo, length + 1, true);
    if (full)
        Reformat_(true, key.FirstDrawItemNo, key.LastDrawItemNo, -1, false);
    else
        FormatParasExact(key.FirstDrawItemNo, key.LastDrawItemNo, -1, false, false);
    AdjustCaret(prevItemNo, length + 1, true);
    return true;
}

bool TQXEditQXData::Backspace_MoveToPrev(TDeleteKey& key, int itemNo)
{
    if (IsProtected(itemNo, qxprParaStartProtect) || IsItemParaProtected(itemNo) || IsItemParaProtected(itemNo - 1)
        || ParaHasPersistentCheckpoint(itemNo))
        return Refuse(*this);
    if (!AllowKeyChange(key, false))
        return false;
    bool full = false;
    Do_NewLine(itemNo, true, -1, full);
    Reformat_(full, key.FirstDrawItemNo, key.LastDrawItemNo, 0, false);
    AdjustCaret(itemNo, GetOffsBeforeItem(itemNo), true);
    return true;
}

// ---- Delete ----

bool TQXEditQXData::OnDeletePress_(bool ctrl, bool movedFromLineEnd)
{
    if (!CaretIsValid())
        return false;
    CaretDrawItemNo = CharEnds.Items(CaretOffs)->DrawItemNo;
    const int itemNo = DrawItems[CaretDrawItemNo]->ItemNo;
    if (IsItemParaProtected(itemNo)) {
        Beep();
        return false;
    }
    const bool atEnd = IsCharOffsAtTheLineEndAndItemEnd(CaretOffs);
    const int nextItemNo = GetNextNonHiddenItemNo(itemNo);
    if (atEnd) {
        if (IsFullWidth(*this, itemNo) || (IsFullWidth(*this, nextItemNo) && !IsEmptyText(*this, itemNo))) {
            OnRightPress(false, false);
            return false;
        }
        // At the document's end only an empty last paragraph goes.
        if (nextItemNo < 0) {
            bool changed = false;
            if (IsEmptyText(*this, itemNo))
                OnBackSpacePress_(false, false, false, 0, changed);
            return changed;
        }
    }

    TDeleteKey key;
    key.Ctrl = ctrl;
    GetParaBoundsEx(CharEnds.Items(0)->DrawItemNo, CharEnds.Items(CharEnds.Count() - 1)->DrawItemNo,
        key.FirstDrawItemNo, key.LastDrawItemNo, true);
    if (atEnd)
        WidenOverTheJoinedParagraph(*this, key.LastDrawItemNo, nextItemNo);

    // At the end of a line that the paragraph section wraps, the key works at the start of the next line.
    if (atEnd && !IsFromNewLineEx(nextItemNo)) {
        int nextDrawItemNo = -1;
        int offs = 0;
        Item2DrawItem(nextItemNo, GetOffsBeforeItem(nextItemNo), nextDrawItemNo, offs, qxdpBetterBelow);
        if (nextDrawItemNo >= 0 && DrawItems[nextDrawItemNo]->FromNewLine) {
            CaretDrawItemNo = nextDrawItemNo;
            OnChangeCaretLine(GetOffsBeforeDrawItem(nextDrawItemNo) - 2);
            CaretOffs = 0;
            // The host hears of the caret, and may close the editor meanwhile.
            fw::Weak<TQXEditQXData> alive(this);
            const bool changed = OnDeletePress_(ctrl, true);
            if (alive)
                ChangeCaret(false, true, false, false);
            return changed;
        }
    }

    fw::Weak<TQXEditQXData> alive(this);
    BeginUndoSequence(qxutDelete, true);
    if (atEnd && IsFromNewLineEx(nextItemNo))
        Del_AtTheEndOfParaSection(key, itemNo, nextItemNo);
    else
        Del_AtTheMiddle(key, movedFromLineEnd);
    if (alive)
        DropEmptyStep(*this);
    return key.Changed;
}

bool TQXEditQXData::Del_AtTheMiddle(TDeleteKey& key, bool movedFromLineEnd)
{
    const int drawItemNo = CharEnds.Items(CaretOffs)->DrawItemNo;
    const int itemNo = DrawItems[drawItemNo]->ItemNo;
    bool changed = false;
    if (key.Ctrl && GetItem(itemNo)->StyleNo >= 0) {
        const int offs = GetOffsInItem(CaretOffs);
        const int count = DeleteCount(GetItem(itemNo)->ItemText, offs - 1);
        if (count == 0)
            return true;
        PlaceCaretAtItem(itemNo, offs + count);
        fw::Weak<TQXEditQXData> alive(this);
        const bool handled = OnBackSpacePress_(true, true, false, count, changed);
        key.Changed = key.Changed || changed;
        if (!alive)
            return true;
        if (!handled)
            PlaceCaretAtItem(itemNo, offs);
        ChangeCaret(false, true, false, false);
        return true;
    }

    // Where the caret is put back when Backspace refuses.
    const int savedDrawItemNo = drawItemNo;
    const int savedOffset = CharEnds.Items(CaretOffs)->Offset;
    const int selStartNo = FSelStartNo;
    const int selStartOffs = FSelStartOffs;
    const int selEndNo = FSelEndNo;
    const int selEndOffs = FSelEndOffs;

    bool handled = false;
    // The host hears of the caret, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    if (CaretOffs == CharEnds.Count() - 1) {
        if (drawItemNo + 1 >= DrawItems.Count())
            return true;
        const auto* here = DrawItems[drawItemNo];
        const auto* next = DrawItems[drawItemNo + 1];
        const bool nextPiece = next->ItemNo == here->ItemNo && next->Offs == here->Offs + here->TextLength;
        CaretDrawItemNo = drawItemNo + 1;
        OnChangeCaretLine(GetOffsBeforeDrawItem(CaretDrawItemNo) - 2);
        CaretOffs = 0;
        if (nextPiece) {
            key.Changed = OnDeletePress_(key.Ctrl, true) || key.Changed;
            if (alive)
                ChangeCaret(false, true, false, false);
            return true;
        }
        // The line was wrapped at a character that no draw item holds: Backspace takes it from there.
        handled = OnBackSpacePress_(false, true, false, 0, changed);
    } else {
        const bool sameItemBefore = drawItemNo > 0 && DrawItems[drawItemNo - 1]->ItemNo == itemNo;
        if (!movedFromLineEnd || sameItemBefore || DrawItems[drawItemNo]->Offs <= 1)
            ++CaretOffs;
        handled = OnBackSpacePress_(false, true, false, 0, changed);
    }
    key.Changed = key.Changed || changed;
    if (!alive)
        return true;
    if (!handled) {
        CaretDrawItemNo = savedDrawItemNo;
        OnChangeCaretLine(savedOffset - 2);
        FSelStartNo = selStartNo;
        FSelStartOffs = selStartOffs;
        FSelEndNo = selEndNo;
        FSelEndOffs = selEndOffs;
    }
    ChangeCaret(false, true, false, false);
    return true;
}

bool TQXEditQXData::Del_AtTheEndOfParaSection(TDeleteKey& key, int itemNo, int nextItemNo)
{
    if (IsEmptyText(*this, itemNo) && !IsWideEmptyTextItem(itemNo))
        return Del_DeleteEmptyString(key, itemNo, true);
    if (IsEmptyText(*this, nextItemNo))
        return Del_DeleteEmptyString(key, nextItemNo, false);
    if (nextItemNo == itemNo + 1 && QX_CanConcateItems(itemNo, GetItem(itemNo), GetItem(nextItemNo), true, false))
        return Del_ConcateItems(key, itemNo);
    return Del_MoveToThis(key, nextItemNo);
}

bool TQXEditQXData::Del_DeleteEmptyString(TDeleteKey& key, int itemNo, bool current)
{
    const bool afterMarker = FollowsMarker(*this, itemNo);
    if (IsProtected(itemNo, qxprDeleteProtect) || IsItemParaProtected(itemNo) || ParaHasPersistentCheckpoint(itemNo)
        || (afterMarker && IsProtected(itemNo - 1, qxprDeleteProtect)))
        return Refuse(*this);
    if (!AllowKeyChange(key, false))
        return false;
    // The paragraph leaves its list with its marker: its later lines take the paragraph's own indents.
    if (afterMarker)
        WidenOverTheJoinedParagraph(*this, key.LastDrawItemNo, itemNo - 1);
    bool full = false;
    bool fr = false;
    // The next line stays in this paragraph only as long as the paragraph has a start of its own; an empty
    // paragraph that goes makes it a paragraph start.
    const int lineStart = afterMarker ? itemNo - 1 : itemNo;
    if (current && itemNo + 1 < GetItemCount() && IsParaStart(lineStart)) {
        Do_BR(itemNo + 1, false, fr);
        full = full || fr;
    }
    TNumbering numbering;
    int itemsAdded = -1;
    if (afterMarker)
        numbering.Prepare(*this, itemNo - 1, itemNo);
    Do_DeleteItem(itemNo, fr);
    full = full || fr;
    if (afterMarker) {
        Do_DeleteItem(itemNo - 1, fr);
        full = full || fr;
        itemsAdded = -2;
    }
    const int at = afterMarker ? itemNo - 1 : itemNo;
    // Later lines of a paragraph whose empty start went join the paragraph before.
    GiveJoinedItemsTheirParagraphsStyle(*this, at, full);
    if (at < GetItemCount())
        LaterSetBackLiveSpellingTo(at, 0, true);

    int caretItemNo = at - 1;
    int caretOffs = caretItemNo >= 0 ? GetOffsAfterItem(caretItemNo) : 0;
    if (current && at < GetItemCount()) {
        caretItemNo = at;
        caretOffs = GetOffsBeforeItem(at);
        AdjustMarkerPos(caretItemNo, caretOffs, true);
    }
    Reformat_(full, key.FirstDrawItemNo, key.LastDrawItemNo, itemsAdded, false);
    numbering.Update(*this, full);
    AdjustCaret(caretItemNo, caretOffs, !current);
    DoAfterFormatAndCaretPositioning(true);
    return true;
}

bool TQXEditQXData::Del_ConcateItems(TDeleteKey& key, int itemNo)
{
    const int nextItemNo = itemNo + 1;
    if (IsItemParaProtected(itemNo) || IsItemParaProtected(nextItemNo) || IsProtected(nextItemNo, qxprParaStartProtect)
        || ParaHasPersistentCheckpoint(nextItemNo))
        return Refuse(*this);
    if (!AllowKeyChange(key, false))
        return false;
    const float width = CalculateParaSectionMinWidthDef(itemNo);
    const int length = GetItemTextLength(itemNo);
    const TQXUnicodeString oldText = TextForItemTextEdit(*this, itemNo);
    Do_Concate(itemNo);
    // The host may close the editor from its text-edit handler.
    fw::Weak<TQXEditQXData> alive(this);
    DoItemTextEdit(oldText, itemNo);
    if (!alive)
        return true;
    bool full = DocumentWidth <= width;
    GiveJoinedItemsTheirParagraphsStyle(*this, itemNo + 1, full);
    LaterSetBackLiveSpellingTo(itemNo, length + 1, true);
    Reformat_(full, key.FirstDrawItemNo, key.LastDrawItemNo, -1, false);
    AdjustCaret(itemNo, length + 1, true);
    return true;
}

bool TQXEditQXData::Del_MoveToThis(TDeleteKey& key, int itemNo)
{
    const bool marker = IsMarker(*this, itemNo);
    if (IsItemParaProtected(itemNo - 1) || IsItemParaProtected(itemNo) || IsProtected(itemNo, qxprParaStartProtect)
        || ParaHasPersistentCheckpoint(itemNo) || (marker && IsProtected(itemNo, qxprDeleteProtect)))
        return Refuse(*this);
    if (!AllowKeyChange(key, false))
        return false;
    const int caretItemNo = GetPrevNonHiddenItemNo(itemNo);
    const int caretOffs = caretItemNo >= 0 ? GetOffsAfterItem(caretItemNo) : 0;
    bool full = false;
    bool fr = false;
    Do_NewLine(itemNo, true, -1, fr);
    full = full || fr;
    TNumbering numbering;
    int itemsAdded = 0;
    if (marker) {
        // The paragraph leaves its list: the marker goes, and the text after it may join the text before.
        numbering.Prepare(*this, itemNo, itemNo);
        Do_DeleteItem(itemNo, fr);
        full = full || fr;
        itemsAdded = -1;
        if (itemNo < GetItemCount()) {
            if (QX_CanConcateItems(itemNo - 1, GetItem(itemNo - 1), GetItem(itemNo), false, false)) {
                const int length = GetItemTextLength(itemNo - 1);
                Do_Concate(itemNo - 1);
                --itemsAdded;
                LaterSetBackLiveSpellingTo(itemNo - 1, length + 1, true);
            } else
                LaterSetBackLiveSpellingTo(itemNo, 0, true);
        }
    }
    Reformat_(full, key.FirstDrawItemNo, key.LastDrawItemNo, itemsAdded, false);
    numbering.Update(*this, full);
    AdjustCaret(caretItemNo, caretOffs, true);
    return true;
}

} // namespace folian
