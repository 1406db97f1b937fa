// Typing at the caret: a character goes straight into the text item at the caret, and consecutive keystrokes
// in one item extend a single typing record; anything else takes the insertion engine. Also the code and
// character toggle.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace folian {

namespace {

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

void TQXEditQXData::InsertTextTyping(const TQXUnicodeString& text)
{
    // The host's handler may close the editor as it is asked.
    fw::Weak<TQXEditQXData> asking(this);
    if (!GetQXStyle() || PartialSelectedItem() || !CanDelete(false)) {
        if (asking)
            Beep();
        return;
    }
    if (CaretOffs < 0 || CaretOffs >= CharEnds.Count())
        return;
    CaretDrawItemNo = CharEnds.Items(CaretOffs)->DrawItemNo;
    int drawItemNo = CaretDrawItemNo;
    int itemNo = DrawItems[drawItemNo]->ItemNo;
    if (IsParaProtected(GetItem(itemNo)->ParaNo, qxpaoReadOnly)) {
        Beep();
        return;
    }
    int pos = CharEnds.Items(CaretOffs)->Offset - 1;

    // The target is the caret item when it has the current style, else the next item of the line when the
    // caret stands at the caret item's end and that one has it.
    bool target = GetItem(itemNo)->StyleNo == FCurTextStyleNo;
    bool stepped = false;
    // The end test is in item offsets, which a picture counts 0 and 1 and its draw item does not.
    if (!target && GetOffsInItem(CaretOffs) >= GetOffsAfterItem(itemNo) && drawItemNo + 1 < DrawItems.Count()) {
        const int nextItemNo = DrawItems[drawItemNo + 1]->ItemNo;
        if (nextItemNo != itemNo && GetItem(nextItemNo)->GetSameAsPrev()
            && GetItem(nextItemNo)->StyleNo == FCurTextStyleNo) {
            ++drawItemNo;
            itemNo = nextItemNo;
            pos = 1 - DrawItems[drawItemNo]->Offs;
            ++CaretOffs;
            stepped = true;
            target = true;
        }
    }
    if (target && IsProtected(itemNo, qxprModifyProtect)) {
        const int at = DrawItems[drawItemNo]->Offs + pos;
        if (at > GetOffsBeforeItem(itemNo) && at < GetOffsAfterItem(itemNo)) {
            Beep();
            return;
        }
        if (stepped) {
            --CaretOffs;
            drawItemNo = CaretDrawItemNo;
            itemNo = DrawItems[drawItemNo]->ItemNo;
        }
        target = false;
    }
    if (!target) {
        TypeAsNewItem(text);
        return;
    }
    CaretDrawItemNo = drawItemNo;
    TypeIntoItem(text, itemNo, pos);
}

void TQXEditQXData::TypeIntoItem(const TQXUnicodeString& text, int itemNo, int pos)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    const int targetDrawItemNo = CaretDrawItemNo;
    const int drawOffs = DrawItems[CaretDrawItemNo]->Offs;
    const TQXUnicodeString oldText = GetItemTextW(itemNo);
    const int at = std::min(drawOffs + pos, static_cast<int>(oldText.size()) + 1);
    // The edit alone, unless the host's hooks restyle the item or rewrite its text.
    std::optional<TQXTextEdit> edit = TQXTextEdit{.ItemNo = itemNo,
        .Offs = at,
        .OldLength = 0,
        .NewLength = static_cast<int>(text.size()),
        .StyleNo = item->StyleNo,
        .ParaNo = item->ParaNo};
    bool fullReformat = false;
    if (text.size() < 2) {
        // An empty item takes the current paragraph style with its first character. The hooks below see it, but
        // it is recorded with the text, so that undoing the character gives the old style back.
        const int oldParaNo = item->ParaNo;
        if (oldText.empty())
            item->ParaNo = ParaStyleInPlaceOfEmptyItem(itemNo);
        const int paraNo = item->ParaNo;
        TQXUnicodeString newText = oldText;
        newText.insert(static_cast<std::size_t>(at - 1), text);
        // The host's item-text-edit event sees the new text and may change the item's tag or style.
        SetItemTextW(itemNo, newText);
        // The host may close the editor from its handlers.
        fw::Weak<TQXEditQXData> alive(this);
        const bool restyled = DoItemTextEditEx(oldText, itemNo, qxutTyping);
        if (!alive)
            return;
        itemNo = GetItemNo(item);
        if (itemNo < 0)
            return;
        SetItemTextW(itemNo, oldText);
        const bool paraChanges = item->ParaNo != oldParaNo;
        item->ParaNo = oldParaNo;
        if (restyled) {
            edit.reset();
            if (paraChanges)
                Do_Para(itemNo, itemNo, paraNo, fullReformat);
            Do_InsertSubstring(itemNo, at, text);
            LaterSetBackLiveSpellingTo(itemNo, 1, true);
        } else {
            TQXUnicodeString hooked = newText;
            ItemAction(qxiaTextModifying, item, hooked, this);
            if (!alive)
                return;
            itemNo = GetItemNo(item);
            if (itemNo < 0)
                return;
            if (hooked == newText && !paraChanges) {
                UndoDest = udUndo;
                UndoList->AddTyping(itemNo, at, &Editor());
                Viewer().AdjustLiveSpellingOnKeyPress(this, itemNo, at, text.empty() ? u'\0' : text[0]);
                SetItemTextW(itemNo, newText);
            } else {
                // The hook rewrote the text or the paragraph style changed, which a run of typed characters
                // would not undo.
                edit.reset();
                BeginUndoSequence(qxutTyping, true);
                if (paraChanges)
                    Do_Para(itemNo, itemNo, paraNo, fullReformat);
                Do_ChangeText(itemNo, hooked, false);
                LaterSetBackLiveSpellingTo(itemNo, 1, true);
            }
        }
    } else {
        BeginUndoSequence(qxutMiscTyping, true);
        Do_InsertSubstring(itemNo, at, text);
        LaterSetBackLiveSpellingTo(itemNo, 1, true);
    }

    const int lastOffs = static_cast<int>(GetItemTextW(itemNo).size()) + 1;
    const int caretItemOffs = std::min(at + static_cast<int>(text.size()), lastOffs);
    if (fullReformat || CalculateParaSectionMinWidthDef(itemNo) > DocumentWidth) {
        Format_(false, true, false, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
        Invalidate();
    } else {
        const int lineStart = CharEnds.Items(0)->DrawItemNo;
        // The item that continues a full-width item's paragraph stands on the screen line below the caret's.
        const int lineEnd = std::max(CharEnds.Items(CharEnds.Count() - 1)->DrawItemNo, targetDrawItemNo);
        if (edit && edit->ItemNo == itemNo)
            FormatParasAfterEdit(lineStart, lineEnd, *edit);
        else
            FormatParas(lineStart, lineEnd, 0, false);
    }
    PlaceCaretAtItem(itemNo, caretItemOffs);
    // The host hears of the caret and the styles at it, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    ChangeCaret(false, true, false, true);
    if (alive)
        DoAfterFormatAndCaretPositioning(true);
    if (alive)
        Change();
}

void TQXEditQXData::TypeAsNewItem(const TQXUnicodeString& text)
{
    if (!Editor().BeforeChange(false))
        return;
    BeginUndoSequence(qxutMiscTyping, true);
    AssignCurTag();
    TQXUnicodeString s = text;
    TQXUnicodeString oldText;
    // A refused character leaves neither a step nor a change, so the redo history survives it.
    if (!InsertString(s, oldText, FCurTextStyleNo, true, false)) {
        EndUndoSequence();
        return;
    }
    // The host may close the editor from its handler.
    fw::Weak<TQXEditQXData> alive(this);
    Change();
    if (alive)
        Refresh();
}

// ---- The code and character toggle ----

void TQXEditQXData::GetCurrentHexNumberOrChar(TQXUnicodeString& result, int& itemNo, int& offs, int maxLength)
{
    result.clear();
    itemNo = GetCurItemNo();
    offs = GetOffsetInCurItem();
    if (itemNo < 0)
        return;
    if (offs <= GetOffsBeforeItem(itemNo) && itemNo > 0 && GetItem(itemNo)->GetSameAsPrev()) {
        int prev = itemNo - 1;
        while (prev > 0 && GetItem(prev)->GetSameAsPrev() && IsHidden(prev))
            --prev;
        itemNo = prev;
        offs = GetOffsAfterItem(itemNo);
    }
    if (GetItem(itemNo)->StyleNo < 0 || offs <= 1)
        return;
    const TQXUnicodeString text = GetItemTextW(itemNo);
    int start = offs - 1; // characters before the caret
    while (start > 0 && offs - 1 - start < maxLength && IsHexDigit(text[static_cast<std::size_t>(start - 1)]))
        --start;
    if (start < offs - 1) {
        result = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offs - 1 - start));
        return;
    }
    start = offs - 2;
    if (start > 0 && IsLowSurrogate(text[static_cast<std::size_t>(start)])
        && IsHighSurrogate(text[static_cast<std::size_t>(start - 1)]))
        --start;
    result = text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offs - 1 - start));
}

namespace {

bool IsSurrogatePair(const TQXUnicodeString& s)
{
    return s.size() == 2 && IsHighSurrogate(s[0]) && IsLowSurrogate(s[1]);
}

/// The character of a hexadecimal code; none for a code that no well-formed text can hold (above U+10FFFF,
/// or a surrogate).
std::optional<TQXUnicodeString> CharacterOf(const TQXUnicodeString& digits)
{
    std::uint32_t code = 0;
    for (char16_t c : digits) {
        const std::uint32_t digit = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
        code = code * 16 + digit;
    }
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    if (code <= 0xFFFF)
        return TQXUnicodeString(1, static_cast<char16_t>(code));
    code -= 0x10000;
    return TQXUnicodeString{
        static_cast<char16_t>(0xD800 + (code >> 10)), static_cast<char16_t>(0xDC00 + (code & 0x3FF))};
}

/// The code of one character or surrogate pair in upper-case hexadecimal, at least four digits.
TQXUnicodeString CodeOf(const TQXUnicodeString& character)
{
    std::uint32_t code = character[0];
    if (IsSurrogatePair(character))
        code = 0x10000 + ((code - 0xD800) << 10) + (character[1] - 0xDC00u);
    TQXUnicodeString digits;
    for (; code > 0 || digits.size() < 4; code >>= 4)
        digits.insert(digits.begin(), u"0123456789ABCDEF"[code & 0xF]);
    return digits;
}

} // namespace

bool TQXEditQXData::ReplaceCharCode()
{
    TQXUnicodeString s = GetSelTextW(false);
    const bool selected = !s.empty();
    int itemNo = -1;
    int offs = 0;
    if (selected) {
        const bool convertible = s.size() == 1 || (s.size() == 2 && IsSurrogatePair(s))
            || (s.size() >= 3 && s.size() <= 6 && std::all_of(s.begin(), s.end(), IsHexDigit));
        if (!convertible)
            return false;
    } else {
        GetCurrentHexNumberOrChar(s, itemNo, offs, 6);
        if (s.empty())
            return false;
    }

    TQXUnicodeString replacement;
    if (s.size() > 1 && IsHexDigit(s[0])) {
        const auto character = CharacterOf(s);
        if (!character)
            return false;
        replacement = *character;
    } else
        replacement = CodeOf(s);

    if (!selected) {
        // What is replaced is selected first, and the replacement takes its style. The host hears of both,
        // and may close the editor meanwhile.
        fw::Weak<TQXEditQXData> alive(this);
        const int length = static_cast<int>(s.size());
        SetSelectionBounds(itemNo, offs - length, itemNo, offs);
        if (alive)
            SetCurTextStyleNo(GetItem(itemNo)->StyleNo);
        if (!alive)
            return false;
    }
    Editor().InsertTextW(replacement, false);
    return true;
}

} // namespace folian
