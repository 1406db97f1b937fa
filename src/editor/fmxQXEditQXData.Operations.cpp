// Editing operations at the caret, and the rules that every insertion and deletion consults: the host's
// word on edited text, the current tag, persistent checkpoints, permission, sticking items and the sizes of
// embedded controls.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cmath>

namespace folian {

namespace {

bool IsTextStyleOfSheet(TQXStyle* style, int styleNo)
{
    return style && styleNo >= 0 && styleNo < style->TextStyles()->Count();
}

} // namespace

// ---- A text item at the caret ----

bool TQXEditQXData::InsertString(
    TQXUnicodeString& s, TQXUnicodeString& tagString, int styleNo, bool autoTag, bool caretBefore)
{
    tagString.clear();
    auto item = CreateTextItem({}, FCurParaStyleNo, styleNo, false, false);
    return InsertSomething(std::move(item), s, tagString, autoTag, caretBefore, true);
}

// ---- Splitting a text item at the caret ----

bool TQXEditQXData::SplitAtCaret()
{
    const int itemNo = GetCurItemNo();
    if (itemNo < 0 || GetItem(itemNo)->StyleNo < 0)
        return true;
    const int offs = GetOffsetInCurItem();
    if (offs <= GetOffsBeforeItem(itemNo) || offs >= GetOffsAfterItem(itemNo))
        return true;
    if (IsProtected(itemNo, qxprModifyProtect)) {
        Beep();
        return false;
    }
    Deselect(nullptr, false);
    BeginUndoSequence(qxutModifyItem, true);
    SetUndoGroupMode(true);
    {
        fw::ScopeGuard ungroup([this] { SetUndoGroupMode(false); });
        const TQXUnicodeString tail = GetItemTextW(itemNo).substr(static_cast<std::size_t>(offs - 1));
        Do_DeleteSubstring(itemNo, offs, -1);
        TCustomQXItemInfo* item = GetItem(itemNo);
        bool fullReformat = false;
        InsString(tail, itemNo + 1, QX_CopyTag(item->Tag, GetOptions().Has(qxoTagsArePChars)), item->ParaNo,
            item->StyleNo, true, false, fullReformat);
    }
    FormatParas(CaretDrawItemNo, CaretDrawItemNo, 1, true);
    int drawItemNo = -1;
    int drawItemOffs = 0;
    Item2DrawItem(itemNo, offs, drawItemNo, drawItemOffs, qxdpBetterBelow);
    CaretDrawItemNo = drawItemNo;
    OnChangeCaretLine(drawItemOffs - 2);
    // The host hears of the caret and the styles at it, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    ChangeCaret(false, false, true, false);
    if (!alive)
        return true;
    LaterSetBackLiveSpellingTo(itemNo, 0, true);
    DoAfterFormatAndCaretPositioning(true);
    return true;
}

// ---- A page break at the caret ----

// The break is the page-break flag of the item that starts the paragraph (of its list marker, when it has
// one). Enter first makes a paragraph start where the caret is not at one, where the paragraph is the
// document's first, or where it has its break already.
void TQXEditQXData::InsertPageBreak()
{
    Deselect(nullptr, false);
    BeginUndoSequence(qxutInsertPageBreak, true);
    bool fullReformat = false;
    // The host may close the editor from the handlers that Enter raises.
    fw::Weak<TQXEditQXData> placing(this);
    if (!PlacePageBreak(fullReformat)) {
        // The group mode is over, so an empty step goes.
        if (placing)
            EndUndoSequence();
        return;
    }
    Reformat(fullReformat, true, false, GetCurItemNo(), true, true);
    // The host may close the editor from its handlers.
    fw::Weak<TQXEditQXData> alive(this);
    Change();
    if (alive)
        Refresh();
}

bool TQXEditQXData::PlacePageBreak(bool& fullReformat)
{
    fw::Weak<TQXEditQXData> alive(this);
    SetUndoGroupMode(true);
    fw::ScopeGuard ungroup([this, &alive] {
        if (alive)
            SetUndoGroupMode(false);
    });
    const int itemNo = GetCurItemNo();
    if (itemNo < 0)
        return false;
    const bool afterMarker = itemNo > 0 && GetItem(itemNo - 1)->StyleNo == qxikListMarker;
    const bool atStart = GetOffsetInCurItem() <= GetOffsBeforeItem(itemNo);
    const bool hasBreak
        = GetItem(itemNo)->GetPageBreakBefore() || (afterMarker && GetItem(itemNo - 1)->GetPageBreakBefore());
    const bool atBreak = atStart && hasBreak;
    const bool needsEnter = !atStart || (!IsFromNewLine(itemNo) && !afterMarker) || itemNo == 0
        || (itemNo == 1 && afterMarker) || atBreak;
    // Where Enter is refused, the break would land on the start of a paragraph that may not change.
    if (needsEnter && (!OnEnterPress_(false, false) || !alive))
        return false;
    int target = GetCurItemNo();
    if (atBreak && GetItem(target)->GetPageBreakBefore()) {
        const int back = target > 1 && GetItem(target - 1)->StyleNo == qxikListMarker ? 2 : 1;
        target = std::max(target - back, 0);
    }
    Do_BR(target, false, fullReformat);
    Do_PageBreak(target, true);
    return true;
}

// ---- Native-format insertion ----

bool TQXEditQXData::InsertFirstQXFItem(int& index, TQXUnicodeString& name, fw::Owned<TCustomQXItemInfo>& item,
    bool editFlag, bool& fullReformat, int& newListNo)
{
    if (!editFlag)
        return Inherited::InsertFirstQXFItem(index, name, item, editFlag, fullReformat, newListNo);
    TQXUnicodeString splitText;
    int itemsAdded = 0;
    // The host is asked whether the item may go there, and may close the editor meanwhile.
    const fw::Weak<TQXEditQXData> alive(this);
    const bool inserted = InsSomething(item, name, splitText, editFlag, false, index, itemsAdded, fullReformat,
        newListNo, FolianInsertFromNewLine, false);
    if (!inserted && alive)
        Beep();
    return inserted;
}

// ---- The host's word on edited text ----

namespace {

/// What the host answered for an edited item; `ItemNo` is -1 when it was not asked or the item is gone.
struct TItemTextEditAnswer {
    int ItemNo = -1;
    TQXTag Tag;
    int StyleNo = -1;
    bool Changed = false;
};

TItemTextEditAnswer AskItemTextEdit(TQXEditQXData& data, const TQXUnicodeString& oldText, int itemNo)
{
    TItemTextEditAnswer answer;
    auto& editor = data.Editor();
    if (!editor.OnItemTextEdit || itemNo < 0 || itemNo >= data.GetItemCount())
        return answer;
    TCustomQXItemInfo* item = data.GetItem(itemNo);
    const bool tagsArePChars = data.GetOptions().Has(qxoTagsArePChars);
    const int oldStyleNo = data.GetActualStyle(item);
    answer.Tag = QX_CopyTag(item->Tag, tagsArePChars);
    answer.StyleNo = oldStyleNo;
    auto* root = editor.GetRootEditor();
    fw::Weak<TQXEditQXData> alive(&data);
    editor.OnItemTextEdit(root ? root : &editor, oldText, &data, itemNo, answer.Tag, answer.StyleNo);
    // The handler may have closed the editor, or changed the document: the item is looked for again.
    if (!alive)
        return answer;
    answer.ItemNo = data.GetItemNo(item);
    if (answer.ItemNo < 0)
        return answer;
    // The sign of a style number tells text from other items, so the host cannot give a text item a
    // negative one, nor one that the sheet lacks.
    if (!IsTextStyleOfSheet(data.GetQXStyle(), answer.StyleNo))
        answer.StyleNo = oldStyleNo;
    answer.Changed = !QX_CompareTags(item->Tag, answer.Tag, tagsArePChars) || answer.StyleNo != oldStyleNo;
    return answer;
}

} // namespace

bool TQXEditQXData::DoItemTextEdit(const TQXUnicodeString& oldText, int itemNo)
{
    const TItemTextEditAnswer answer = AskItemTextEdit(*this, oldText, itemNo);
    if (answer.ItemNo < 0)
        return false;
    Do_Tag(answer.ItemNo, answer.Tag, false);
    Do_StyleNo(answer.ItemNo, answer.StyleNo);
    return answer.Changed;
}

bool TQXEditQXData::DoItemTextEditEx(const TQXUnicodeString& oldText, int itemNo, TQXUndoType undoType)
{
    const TItemTextEditAnswer answer = AskItemTextEdit(*this, oldText, itemNo);
    if (answer.ItemNo < 0 || !answer.Changed)
        return false;
    BeginUndoSequence(undoType, true);
    Do_Tag(answer.ItemNo, answer.Tag, false);
    Do_StyleNo(answer.ItemNo, answer.StyleNo);
    return true;
}

// ---- Styles of items that follow a conversion ----

void TQXEditQXData::DoCurrentTextStyleConversion(
    int& styleNo, int paraStyleNo, int itemNo, int userData, bool /*toWholeParagraphs*/)
{
    auto& editor = Editor();
    if (!editor.FCurStyleConversion)
        return;
    int newStyleNo = styleNo;
    editor.FCurStyleConversion(&editor, styleNo, paraStyleNo, userData, true, newStyleNo);
    if (!IsTextStyleOfSheet(GetQXStyle(), newStyleNo))
        return;
    if (itemNo >= 0 && itemNo < GetItemCount())
        Do_AssociatedTextStyleNo(itemNo, newStyleNo);
    styleNo = newStyleNo;
}

// ---- The current tag ----

void TQXEditQXData::ClearCurTag()
{
    FCurTag.clear();
    FCurTagStyleNo = -1;
}

void TQXEditQXData::AssignCurTag()
{
    ClearCurTag();
    const int itemNo = GetCurItemNo();
    if (itemNo < 0)
        return;
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (!ShouldCopyCurTag(item->StyleNo, FCurTextStyleNo))
        return;
    FCurTag = QX_CopyTag(item->Tag, GetOptions().Has(qxoTagsArePChars));
    FCurTagStyleNo = FCurTextStyleNo;
}

bool TQXEditQXData::ShouldCopyCurTag(int styleNo1, int styleNo2)
{
    if (styleNo1 == styleNo2)
        return true;
    if (Editor().EditorOptions().Has(qxoClearTagOnStyleApp) || styleNo1 < 0 || styleNo2 < 0)
        return false;
    TQXStyle* style = GetQXStyle();
    if (!IsTextStyleOfSheet(style, styleNo1) || !IsTextStyleOfSheet(style, styleNo2))
        return false;
    const auto* a = style->TextStyles()->Items(styleNo1);
    const auto* b = style->TextStyles()->Items(styleNo2);
    return a->Jump == b->Jump && a->Protection == b->Protection;
}

// ---- Persistent checkpoints ----

bool TQXEditQXData::ItemHasPersistentCheckpoint(int itemNo)
{
    if (itemNo < 0 || itemNo >= GetItemCount())
        return false;
    const TQXCPInfo* cp = GetItem(itemNo)->Checkpoint;
    return cp && cp->Persistent;
}

bool TQXEditQXData::ParaHasPersistentCheckpoint(int itemNo)
{
    if (itemNo < 0 || itemNo >= GetItemCount())
        return false;
    for (int i = itemNo; i >= 0; --i) {
        if (ItemHasPersistentCheckpoint(i))
            return true;
        if (IsParaStart(i))
            break;
    }
    for (int i = itemNo + 1; i < GetItemCount() && !IsParaStart(i); ++i)
        if (ItemHasPersistentCheckpoint(i))
            return true;
    return false;
}

bool TQXEditQXData::MovePersistentCheckpoint(int srcItemNo, bool previousOnly)
{
    if (!ItemHasPersistentCheckpoint(srcItemNo))
        return true;
    int target = -1;
    if (!previousOnly) {
        const int next = srcItemNo + 1;
        if (next < GetItemCount() && !IsParaStart(next) && !ItemHasPersistentCheckpoint(next))
            target = next;
    }
    if (target < 0) {
        const int prev = srcItemNo - 1;
        if (prev >= 0 && !IsParaStart(srcItemNo) && !ItemHasPersistentCheckpoint(prev))
            target = prev;
    }
    if (target < 0)
        return false;
    Do_MoveCP(srcItemNo, target);
    return true;
}

// ---- Permission and sticking ----

bool TQXEditQXData::AllowChanging()
{
    if (!Editor().ReadOnly())
        return true;
    TCustomQXData* root = GetRootData();
    return root && root->GetFlags().Has(qxflDBFolianEdit);
}

bool TQXEditQXData::IsSticking(int firstItemNo, bool noSound)
{
    bool sticking = Inherited::IsSticking(firstItemNo, true);
    auto& editor = Editor();
    if (!sticking && editor.OnCheckStickingItems) {
        auto* root = editor.GetRootEditor();
        // A host that closes the editor from its handler leaves nothing to join: the items stick.
        fw::Weak<TQXEditQXData> alive(this);
        editor.OnCheckStickingItems(root ? root : &editor, this, firstItemNo, sticking);
        if (!alive)
            return true;
    }
    if (sticking && !noSound)
        Beep();
    return sticking;
}

// ---- Embedded controls ----

void TQXEditQXData::ResizeControl(int itemNo, float newWidth, float newHeight, bool reformat)
{
    CheckItemIndex(itemNo);
    auto* item = dynamic_cast<TQXControlItemInfo*>(GetItem(itemNo));
    if (!item)
        throw EFolianError(errQXTypesMismatch);
    fw::TControl* control = item->Control();
    if (!control)
        return;
    const float oldWidth = control->Width();
    const float oldHeight = control->Height();
    if (std::abs(oldWidth - newWidth) < 0.001f && std::abs(oldHeight - newHeight) < 0.001f)
        return;
    {
        ResizingControl = control;
        fw::ScopeGuard done([this] { ResizingControl = nullptr; });
        control->SetBounds(control->Position().X, control->Position().Y, newWidth, newHeight);
    }
    if (reformat)
        DoResizeControl(itemNo, oldWidth, oldHeight, newWidth, newHeight);
}

void TQXEditQXData::DoResizeControl(
    int itemNo, float oldWidth, float /*oldHeight*/, float newWidth, float /*newHeight*/)
{
    const float minWidth = CalculateMinItemWidthPlusEx(itemNo);
    const float oldMinWidth = minWidth - newWidth + oldWidth;
    Reformat(NeedsFullReformat(oldMinWidth, minWidth), true, false, itemNo, true, true);
    Invalidate();
}

} // namespace folian
