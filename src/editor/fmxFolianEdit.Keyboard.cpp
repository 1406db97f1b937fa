// The editor's keyboard. A key goes through the editor in a fixed order:
//
//     the viewer        the host's OnKeyDown, the shortcut table, Enter on a focused item
//     Alt codes         keypad digits typed with Alt build a character code
//     refusals          Escape for data binding, Enter when returns are unwanted, a resize being cancelled
//     Ctrl+Up/Down      scroll the view when FolianCtrlUpDownScroll is on
//     selection keys    delete, cut or collapse the selection, start a Shift selection
//     caret keys        move the caret or edit (Backspace, Delete, Enter)
//     the character     typed at the caret
//
// Each step may consume the key; a key that also carries a character goes on to be typed.

#include "editor/fmxFolianEdit.h"

#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "platform/fmxQXKeyboardFuncs.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXDocProp.h"

#include <array>

namespace folian {

namespace {

/// The platform layer's code for a key that it handled itself; the editor does nothing more with it.
constexpr std::uint16_t KeyHandledByPlatform = 0x89;

/// Alt codes 128 to 159 are the characters of Windows-1252; its five unused bytes stand for themselves.
constexpr std::array<char16_t, 32> AltCodes1252 = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

/// Keys that never change the document: modifiers, locks, Escape, Print Screen, the Windows and menu keys,
/// function keys, the browser and media keys, and the input-method and OEM codes at the top.
bool KeyNeverEdits(std::uint16_t key)
{
    switch (key) {
    case 16:
    case 18:
    case 19:
    case 20:
    case 27:
    case 44:
    case 144:
    case 145:
    case 160:
    case 161:
    case 229:
        return true;
    default:
        return (key >= 91 && key <= 93) || (key >= 112 && key <= 135) || (key >= 164 && key <= 183)
            || (key >= 246 && key <= 255);
    }
}

bool IsArrowKey(std::uint16_t key)
{
    return key >= fw::vk::Left && key <= fw::vk::Down;
}

/// Enter (with Shift or without) will break the line where the selection begins: neither the editor's options
/// nor the paragraph style there refuse it.
bool ReturnAccepted(TQXEditQXData& data, TQXEditorOptions options, bool shift)
{
    if (shift && options.Has(qxoDoNotWantShiftReturns))
        return false;
    int startNo = -1;
    int startOffs = 0;
    int endNo = -1;
    int endOffs = 0;
    data.GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    if (startNo < 0 || startNo >= data.GetItemCount())
        return true;
    const int paraNo = data.GetItem(startNo)->ParaNo;
    return !data.IsParaProtected(paraNo, qxpaoDoNotWantReturns)
        && !(shift && data.IsParaProtected(paraNo, qxpaoReadOnly));
}

} // namespace

// ---- The key handlers ----

void TCustomFolianEdit::KeyDown(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift)
{
    if (TQXEditQXData* data = EditData())
        data->PrepareForEdit();
    fw::Weak<TCustomFolianEdit> self(this);
    Inherited::KeyDown(key, keyChar, shift);
    TQXEditQXData* data = self ? EditData() : nullptr;
    if (!data || key == KeyHandledByPlatform)
        return;
    ProcessAltCode(key, shift);
    if (key == fw::vk::Escape) {
        TCustomFolianEdit* root = GetRootEditor();
        TQXDocumentProperty* document = root ? root->Document() : nullptr;
        // A document that ignores Escape leaves it to the form (a dialog's Cancel button).
        if (document && document->IgnoreEscape)
            return;
        if (document && LiveBinding_DoEditLinkReset())
            key = 0;
    }
    // An editor that wants no returns leaves Enter to its form (a dialog's default button).
    if (key == fw::vk::Return && FEditorOptions.Has(qxoDoNotWantReturns))
        return;
    if (key == 0 && keyChar == 0)
        return;
    if (key == fw::vk::Escape && data->CancelResize())
        return;
    if (ProcessCtrlUpDownScroll(key, shift) && keyChar == 0) {
        key = 0;
        return;
    }
    if (!QXIsUpDownMoveShortcut(shift, key))
        data->ResetUpDownMovingX();

    bool selectionChanged = false;
    const bool consumed = ProcessSelectionKey(key, keyChar, shift, selectionChanged);
    if (!self || !EditData())
        return;
    if (consumed && keyChar == 0) {
        key = 0;
        return;
    }
    const bool handled = ProcessKey(key, shift, selectionChanged);
    if (!self)
        return;
    data = EditData();
    if (!data)
        return;
    if (handled && keyChar == 0) {
        key = 0;
        return;
    }
    // A character typed with Shift moves no selection end; reporting the selection again would take the
    // style back from the caret's item and drop a style chosen for the text to be typed.
    if (shift.Has(fw::ssShift) && keyChar == 0)
        data->EndShiftMoving();
    if (!self || !EditData())
        return;
    if (selectionChanged) {
        data->DoOnSelection(true);
        if (!self || !EditData())
            return;
        RepaintControl(false);
    }
    if (keyChar != 0)
        ProcessKeyPress(keyChar);
    key = 0;
}

void TCustomFolianEdit::KeyUp(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift)
{
    if (key == fw::vk::Control)
        if (TQXEditQXData* data = EditData()) {
            data->ClearJumpsInfo();
            fw::Weak<TCustomFolianEdit> self(this);
            GenerateMouseMove();
            if (!self)
                return;
            if (TQXEditQXData* now = EditData())
                now->ChangeCaret(false, false, true, false);
        }
    Inherited::KeyUp(key, keyChar, shift);
}

void TCustomFolianEdit::ProcessShortcuts(std::uint16_t& key, fw::TShiftState shift)
{
    if (key == fw::vk::Char('X') && QXCheckShift(shift, {fw::ssAlt})) {
        key = 0;
        if (TQXEditQXData* data = EditData())
            data->ReplaceCharCode();
    } else if (QXIsUndoShortcut(shift, key)) {
        key = 0;
        Undo();
    } else if (QXIsRedoShortcut(shift, key)) {
        key = 0;
        Redo();
    } else if (QXIsCutShortcut(shift, key)) {
        key = 0;
        CutDef();
    } else if (QXIsPasteShortcut(shift, key)) {
        key = 0;
        Paste();
    } else {
        Inherited::ProcessShortcuts(key, shift);
    }
}

// ---- Commands of the keys ----

void TCustomFolianEdit::CutDef()
{
    // Only what is on the clipboard, or what the host's copy handler took, may leave the document.
    if (BeforeChange(false) && CopyDefEx().Copied)
        DeleteSelection();
}

void TCustomFolianEdit::OnEnterPress(bool shift)
{
    TQXEditQXData* data = EditData();
    // The host may close the editor from its handlers.
    fw::Weak<TCustomFolianEdit> self(this);
    if (!data || !BeforeChange(false) || !data->OnEnterPress_(shift, false) || !self)
        return;
    Change();
    if (!self)
        return;
    if (TQXEditQXData* now = EditData())
        now->Refresh();
}

// ---- The steps of a key ----

bool TCustomFolianEdit::ProcessSelectionKey(
    std::uint16_t& key, fw::WideChar keyChar, fw::TShiftState shift, bool& selectionChanged)
{
    selectionChanged = false;
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    if (key == fw::vk::Back || key == fw::vk::Delete) {
        // With a selection the key deletes it and nothing more, also when the change is refused.
        selectionChanged = data->SelectionExists(true, true);
        if (!selectionChanged)
            return false;
        if (QXIsCutShortcut(shift, key))
            CutDef();
        else if (BeforeChange(false)) {
            data->DeleteSelection_(key == fw::vk::Back);
            if (TQXEditQXData* now = EditData())
                now->Refresh();
        }
        return true;
    }
    if (key == fw::vk::Control) {
        if (FEditorOptions.Has(qxoCtrlJumps) && !data->GetAbsoluteRootData()->GetFlags().Has(qxflUseJumps)) {
            data->BuildJumpsInfo(false);
            GenerateMouseMove();
        }
        return false;
    }
    if (key >= fw::vk::Prior && key <= fw::vk::Down) {
        data->LiveSpellingCheckCurrentItem();
        if (shift.Has(fw::ssShift)) {
            data->StartShiftMoving();
            selectionChanged = true;
        } else if (data->SelectionExists(true, true)) {
            selectionChanged = true;
            data->Deselect(nullptr, false);
        }
        return false;
    }
    if (KeyNeverEdits(key))
        return false;

    const std::uint16_t pressed = key;
    ProcessShortcuts(key, shift);
    if (pressed != 0 && key == 0)
        return true;
    if (shift.Has(fw::ssAlt) || shift.Has(fw::ssCtrl) || key == fw::vk::Insert)
        return false;
    if (TCustomQXItemInfo* partial = data->PartialSelectedItem(); partial && partial->PartiallySelected())
        return false;
    // The selection goes only for what will replace it: a character about to be typed, or an Enter that the
    // editor takes. Any other key would only erase it.
    const bool acceptedEnter = key == fw::vk::Return && ReturnAccepted(*data, FEditorOptions, shift.Has(fw::ssShift));
    const bool typesCharacter = keyChar != 0 && !data->State.Has(qxstIgnoreNextChar);
    if (!acceptedEnter && !typesCharacter)
        return false;
    selectionChanged = data->SelectionExists(true, false);
    if (!selectionChanged)
        return false;
    if (!BeforeChange(false))
        return true;
    // A selection that may not be deleted is not replaced either: an Enter that went on would leave it
    // standing over lines that have moved.
    if (!data->DeleteSelection_(false)) {
        key = 0;
        return true;
    }
    return false;
}

bool TCustomFolianEdit::ProcessKey(std::uint16_t key, fw::TShiftState shift, bool repaint)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    key = GetKeyWithCorrectedDirection(key);
    const bool withShift = shift.Has(fw::ssShift);
    const bool ctrl = shift.Has(fw::ssCtrl);
    auto getOutIf = [&](bool leaves, TQXGetOutDirection direction) {
        if (leaves)
            DoCaretGetout(direction, withShift);
        return false;
    };
    switch (key) {
    case fw::vk::Back:
        OnBackSpacePress(ctrl);
        return true;
    case fw::vk::Delete:
        OnDeletePress(ctrl);
        return true;
    case fw::vk::Return:
        if (!(withShift && FEditorOptions.Has(qxoDoNotWantShiftReturns)))
            OnEnterPress(withShift);
        return true;
    case fw::vk::Prior:
        data->OnPgUpPress(withShift);
        return false;
    case fw::vk::Next:
        data->OnPgDownPress(withShift);
        return false;
    case fw::vk::Home:
        return getOutIf(data->OnHomePress(withShift, ctrl), qxdTop);
    case fw::vk::End:
        return getOutIf(data->OnEndPress(withShift, ctrl), qxdBottom);
    case fw::vk::Left:
        return getOutIf(data->OnLeftPress(withShift, ctrl), qxdLeft);
    case fw::vk::Up:
        return getOutIf(data->OnUpPress(withShift, ctrl), qxdUp);
    case fw::vk::Right:
        return getOutIf(data->OnRightPress(withShift, ctrl), qxdRight);
    case fw::vk::Down:
        return getOutIf(data->OnDownPress(withShift, ctrl), qxdDown);
    case fw::vk::Tab:
        // Typed as a character.
        return false;
    default:
        if (repaint)
            RepaintControl(false);
        return true;
    }
}

std::uint16_t TCustomFolianEdit::GetKeyWithCorrectedDirection(std::uint16_t key)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return key;
    // Turning the document clockwise turns the arrows with it: at 90 degrees Left moves down the page.
    if (IsArrowKey(key)) {
        int quarterTurns = 0;
        switch (data->GetRealRotation(true)) {
        case qxrot90:
            quarterTurns = 3;
            break;
        case qxrot180:
            quarterTurns = 2;
            break;
        case qxrot270:
            quarterTurns = 1;
            break;
        default:
            break;
        }
        key = static_cast<std::uint16_t>(fw::vk::Left + (key - fw::vk::Left + quarterTurns) % 4);
    }
    auto swap = [&key](std::uint16_t a, std::uint16_t b) {
        if (key == a)
            key = b;
        else if (key == b)
            key = a;
    };
    if (BiDiMode() == qxbdRightToLeft)
        swap(fw::vk::Left, fw::vk::Right);
    if (data->IsLineOrderReversed()) {
        swap(fw::vk::Prior, fw::vk::Next);
        swap(fw::vk::Up, fw::vk::Down);
    }
    return key;
}

bool TCustomFolianEdit::ProcessCtrlUpDownScroll(std::uint16_t key, fw::TShiftState shift)
{
    if (!FolianCtrlUpDownScroll || !QXIsShortcutModifier(shift) || (key != fw::vk::Up && key != fw::vk::Down))
        return false;
    if (TCustomFolianEdit* root = GetRootEditor())
        root->SetVScrollPos(root->GetVPos() + (key == fw::vk::Up ? -1.0f : 1.0f));
    return true;
}

// ---- Alt codes ----

void TCustomFolianEdit::ProcessAltCode(std::uint16_t key, fw::TShiftState shift)
{
    TQXEditRootProperties* props = GetRootEditProperties();
    if (!props)
        return;
    if (!shift.Has(fw::ssAlt) || key < fw::vk::Numpad0 || key > fw::vk::Numpad9) {
        props->AltCode = -1;
        return;
    }
    const int digit = key - fw::vk::Numpad0;
    if (props->AltCode < 0) {
        // Only a leading 0 starts a code.
        if (digit == 0)
            props->AltCode = 0;
        return;
    }
    props->AltCode = props->AltCode * 10 + digit;
    if (props->AltCode >= 0x110000)
        props->AltCode = -1;
}

void TCustomFolianEdit::ProcessKeyPress(fw::WideChar& keyChar)
{
    TQXEditQXData* data = EditData();
    if (!data || data->State.Has(qxstIgnoreNextChar))
        return;
    if (InsertAltCode()) {
        keyChar = 0;
        return;
    }
    data = EditData();
    if (!data)
        return;
    // Typing pauses live spelling without sending it back to the caret.
    data->State.Include(qxstKeyPress);
    bool allowed = false;
    {
        fw::Weak<TQXEditQXData> typing(data);
        fw::ScopeGuard leave([&] {
            if (typing)
                typing->State.Exclude(qxstKeyPress);
        });
        allowed = BeforeChange(false);
    }
    if (!allowed)
        return;
    data = EditData();
    if (!data)
        return;
    if (TCustomQXItemInfo* partial = data->PartialSelectedItem(); partial && partial->PartiallySelected()) {
        data->Beep();
        return;
    }
    DeleteSelection();
    data = EditData();
    if (!data)
        return;
    if (keyChar == u'\t') {
        const int spaces = Style() ? Style()->SpacesInTab() : 0;
        if (spaces <= 0)
            InsertTab();
        else
            InsertTextW(QXMakeStringOfChar(u' ', spaces), false);
        return;
    }
    data->KeyPress(keyChar);
}

bool TCustomFolianEdit::InsertAltCode()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    if (!props)
        return false;
    const std::int64_t code = props->AltCode;
    if (code <= 0 || FEditorOptions.Has(qxoAlt0CodesUseKeyboardCodepage)) {
        if (code == 0)
            props->AltCode = -1;
        return false;
    }
    props->AltCode = -1;
    // Beyond the last character, or half of a surrogate pair, it is no character at all.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    const char32_t character = code >= 0x80 && code <= 0x9F ? AltCodes1252[code - 0x80] : static_cast<char32_t>(code);
    InsertTextW(QXU_UnicodeCharToUTF16(character), false);
    return true;
}

// ---- The caret and the focus from code ----

void TCustomFolianEdit::MoveCaret(TQXCaretMovement direction, bool shift)
{
    TQXEditQXData* data = GetTopLevelEditor()->EditData();
    if (!data)
        return;
    if (shift)
        data->StartShiftMoving();
    else
        data->Deselect(nullptr, true);
    switch (direction) {
    case qxcmUp:
        data->OnUpPress(shift, false);
        break;
    case qxcmDown:
        data->OnDownPress(shift, false);
        break;
    case qxcmLeft:
        data->OnLeftPress(shift, false);
        break;
    case qxcmRight:
        data->OnRightPress(shift, false);
        break;
    case qxcmTop:
        data->OnHomePress(shift, true);
        break;
    case qxcmBottom:
        data->OnEndPress(shift, true);
        break;
    case qxcmHome:
        data->OnHomePress(shift, false);
        break;
    case qxcmEnd:
        data->OnEndPress(shift, false);
        break;
    case qxcmParaBeginning:
        data->OnUpPress(shift, true);
        break;
    case qxcmNextParaBeginning:
        data->OnDownPress(shift, true);
        break;
    }
    if (shift)
        data->EndShiftMoving();
}

void TCustomFolianEdit::MoveCaretTo(float x, float y)
{
    if (!EditData())
        return;
    const fw::TPointF point = ClientToDocument({x, y});
    TCustomQXFormattedData* found = nullptr;
    int itemNo = -1;
    int offs = 0;
    if (!GetItemAt(point.X, point.Y, found, itemNo, offs, false) || !found)
        return;
    // For a table cell this opens its editor, whose document is then the one to place the caret in.
    auto* target = dynamic_cast<TCustomQXFormattedData*>(found->Edit());
    if (!target || itemNo < 0 || itemNo >= target->GetItemCount())
        return;
    target->SetSelectionBounds(itemNo, offs, itemNo, offs);
    GetTopLevelEditor()->SetFocus();
}

void TCustomFolianEdit::SetFocus()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetFocus();
        return;
    }
    Inherited::SetFocus();
}

} // namespace folian
