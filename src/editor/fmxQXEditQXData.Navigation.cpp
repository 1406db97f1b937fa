// The caret moves of the navigation keys: Home and End, the arrows, Page Up and Page Down, with Ctrl for words,
// paragraphs and the document's ends, and Shift extending the selection from its anchor. Items that hold
// nested documents are asked to take the caret when it reaches them.
//
// A move changes `CaretOffs` within the caret line, or sets `CaretDrawItemNo` and rebuilds the line around
// the wanted draw-item offset. Word moves work in item offsets over whole characters, so that a surrogate
// pair or a letter with combining marks is stepped over as one.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cmath>

namespace folian {

namespace {

// Virtual-key codes of the arrows. The moves below need them only to pass a Shift+arrow on to a
// partially selected item's KeyDown.
constexpr std::uint16_t vkLeft = 37;
constexpr std::uint16_t vkUp = 38;
constexpr std::uint16_t vkRight = 39;
constexpr std::uint16_t vkDown = 40;

} // namespace

// The range is checked before the item is looked up, so callers may pass a number just outside the
// draw items.
bool TQXEditQXData::IsMarkerDrawItem(int drawItemNo)
{
    return drawItemNo >= 0 && drawItemNo < DrawItems.Count()
        && GetItem(DrawItems[drawItemNo]->ItemNo)->StyleNo == qxikListMarker;
}

// Rebuilds the caret line but neither extends the selection nor reports the move: a caller still
// has to run UpdateSelectionEnd when Shift is down, and then ChangeCaret. CaretDrawItemNo is set
// first because the adjustment and the rebuild work from it.
void TQXEditQXData::SetCaretToDrawItem(int drawItemNo, int drawItemOffs, bool forward)
{
    CaretDrawItemNo = drawItemNo;
    AdjustMarkerCaret(forward, drawItemOffs);
    OnChangeCaretLine(drawItemOffs - 2);
}

// Takes an offset in the whole item, which may be wrapped over several draw items, and finds the
// one that holds it. When none does, the caret stays where it was.
void TQXEditQXData::SetCaretToItemOffset(int itemNo, int itemOffs, bool forward)
{
    int drawItemNo = -1;
    int drawItemOffs = 0;
    Item2DrawItem(itemNo, itemOffs, drawItemNo, drawItemOffs, qxdpBetterBelow);
    if (drawItemNo >= 0)
        SetCaretToDrawItem(drawItemNo, drawItemOffs, forward);
}

// Moves only the selection's end to the caret; the start stays as the anchor. It reads the caret
// line, so it must run after CaretOffs or the line has changed, not before.
void TQXEditQXData::UpdateSelectionEnd()
{
    if (!CaretIsValid())
        return;
    const auto* pos = CharEnds.Items(CaretOffs);
    FSelEndNo = pos->DrawItemNo;
    FSelEndOffs = pos->Offset;
}

// The style's mode alone is not enough: until the selection spans more than one paragraph,
// Shift+arrow still extends it by characters and lines.
bool TQXEditQXData::InParagraphSelectionMode()
{
    auto* style = GetQXStyle();
    return style && style->SelectionMode() == qxsmParagraph && IsMultiParagraphSelection();
}

// ---- Home and End ----

bool TQXEditQXData::OnHomePress(bool shift, bool ctrl)
{
    if (!CaretIsValid())
        return ctrl;
    // The jump to the first line comes before CaretOffs is set, since rebuilding the line places
    // the caret by itself. Setting 0 afterwards puts it at the start of whichever line is now
    // current.
    if (ctrl)
        SetCaretToDrawItem(0, GetOffsBeforeDrawItem(0), true);
    CaretOffs = 0;
    if (shift)
        UpdateSelectionEnd();
    ChangeCaret(false, true, false, false);
    return ctrl;
}

bool TQXEditQXData::OnEndPress(bool shift, bool ctrl)
{
    if (!CaretIsValid())
        return ctrl;
    if (ctrl) {
        const int last = DrawItems.Count() - 1;
        SetCaretToDrawItem(last, GetOffsAfterDrawItem(last), false);
    }
    // CharEnds now describes the last line if Ctrl was held, so its count must be read after the
    // jump.
    CaretOffs = CharEnds.Count() - 1;
    if (shift)
        UpdateSelectionEnd();
    ChangeCaret(false, true, false, false);
    return ctrl;
}

// ---- Left and Right ----

int TQXEditQXData::WordStartBefore(const TQXUnicodeString& text, int offs)
{
    // From the character before the caret, leftwards over whole characters; the first always counts. The
    // word starts where a delimiter is followed by a non-delimiter, or a non-delimiter by a delimiter other
    // than a space.
    int p = PrevCharStr(text, offs);
    // With comma and space as delimiters, take "one, two". From offset 9, after the last letter, p
    // goes 8, 7, 6 and stops, as a space precedes the "t". From 6 it starts at the space, 5, and
    // stops at the comma, 4, because a letter precedes it. From 4 it runs to 1.
    while (p > 1) {
        const int q = PrevCharStr(text, p);
        const bool leftDelimiter = IsDelimiter(text, q);
        const bool rightDelimiter = IsDelimiter(text, p);
        if ((leftDelimiter && !rightDelimiter) || (!leftDelimiter && rightDelimiter && text[p - 1] != u' '))
            break;
        p = q;
    }
    return p;
}

// Offsets are 1-based, and `offs` must be above 1, because the first test already looks at the
// character before it. A boundary at `offs` itself counts, so the result can equal the input.
int TQXEditQXData::WordStartAfter(const TQXUnicodeString& text, int offs)
{
    const int length = static_cast<int>(text.size());
    int p = offs;
    // In "one, two" with comma and space as delimiters, offset 2 leads to 4, the comma after a
    // letter. Offset 5 leads to 6, since the space itself is no stop but the letter after it is.
    while (p <= length) {
        const int b = PrevCharStr(text, p);
        const bool beforeDelimiter = IsDelimiter(text, b);
        const bool atDelimiter = IsDelimiter(text, p);
        const bool beforeSpace = text[b - 1] == u' ';
        const bool atSpace = text[p - 1] == u' ';
        if ((beforeSpace && !atSpace) || (beforeDelimiter && !atDelimiter)
            || (!beforeDelimiter && atDelimiter && !atSpace))
            break;
        p = NextCharStr(text, p);
    }
    // With no further boundary the result is the offset after the last character: 9 for a text of
    // eight.
    return std::min(p, length + 1);
}

// Returns true when the caret cannot be moved, at the document's start or with no valid caret, and
// also when the step back lands on a list marker that opens the document.
bool TQXEditQXData::OnLeftPress(bool shift, bool ctrl)
{
    if (!CaretIsValid())
        return true;
    if (shift && PartialSelectedItem()) {
        PartialSelectedItem()->KeyDown(vkLeft, {fw::ssShift});
        return false;
    }
    if (shift && InParagraphSelectionMode()) {
        MoveCaretToTheBeginningOfThePrevParagraph(true);
        return false;
    }

    bool result = false;
    const int itemNo = DrawItems[CharEnds.Items(CaretOffs)->DrawItemNo]->ItemNo;
    const int itemOffs = GetOffsInItem(CaretOffs);
    // At the start of a text item there is no word to its left within the item, so Ctrl+Left falls
    // through to a plain step by one position.
    if (ctrl && GetItem(itemNo)->StyleNo >= 0 && itemOffs > 1) {
        SetCaretToItemOffset(itemNo, WordStartBefore(GetItemTextW(itemNo), itemOffs), false);
    } else if (CaretOffs > 0) {
        const auto* pos = CharEnds.Items(CaretOffs);
        // Shift and Ctrl skip the question to the item, so a nested document is then passed over
        // as one position. If the item does take the caret, CaretOffs stays as it is.
        if (shift || ctrl || !EnterItem(DrawItems[pos->DrawItemNo]->ItemNo, qxedRight, pos->X))
            --CaretOffs;
    } else {
        const int first = CharEnds.Items(0)->DrawItemNo;
        if (first > 0) {
            result = first - 1 == 0 && IsMarkerDrawItem(0);
            SetCaretToDrawItem(first - 1, GetOffsAfterDrawItem(first - 1), false);
        } else
            result = true;
    }
    if (shift)
        UpdateSelectionEnd();
    ChangeCaret(false, true, false, false);
    return result;
}

// Returns false, with the caret untouched, when the line already ends with the last draw item.
bool TQXEditQXData::StepToNextLine()
{
    const int last = CharEnds.Items(CharEnds.Count() - 1)->DrawItemNo;
    if (last >= DrawItems.Count() - 1)
        return false;
    SetCaretToDrawItem(last + 1, GetOffsBeforeDrawItem(last + 1), true);
    return true;
}

bool TQXEditQXData::OnRightPress(bool shift, bool ctrl)
{
    if (!CaretIsValid())
        return true;
    if (shift && PartialSelectedItem()) {
        PartialSelectedItem()->KeyDown(vkRight, {fw::ssShift});
        return false;
    }
    if (shift && InParagraphSelectionMode()) {
        MoveCaretToTheEndOfTheNextParagraph(true);
        return false;
    }

    bool result = false;
    if (ctrl) {
        // One position is stepped first because WordStartAfter accepts its starting offset.
        // Without it a caret already at a word's start would never leave. In "one, two" the caret
        // at 6 steps to 7 and goes on to 9; from 3 it steps to 4 and stays at the comma.
        if (CaretOffs + 1 < CharEnds.Count())
            ++CaretOffs;
        else if (!StepToNextLine())
            result = true;
        if (!result) {
            const int itemNo = DrawItems[CharEnds.Items(CaretOffs)->DrawItemNo]->ItemNo;
            const int itemOffs = GetOffsInItem(CaretOffs);
            // Having stepped onto the start of an item, or onto a non-text one, the caret stops
            // there: that step was the whole move.
            if (GetItem(itemNo)->StyleNo >= 0 && itemOffs > 1) {
                const int target = WordStartAfter(GetItemTextW(itemNo), itemOffs);
                if (target != itemOffs)
                    SetCaretToItemOffset(itemNo, target, true);
            }
        }
    } else if (CaretAtTheEndOfLine()) {
        result = !StepToNextLine();
    } else if (shift
        || !EnterItem(
            DrawItems[CharEnds.Items(CaretOffs + 1)->DrawItemNo]->ItemNo, qxedLeft, CharEnds.Items(CaretOffs)->X))
        ++CaretOffs;
    if (shift)
        UpdateSelectionEnd();
    ChangeCaret(false, true, false, false);
    return result;
}

// ---- Up and Down ----

void TQXEditQXData::MoveToBeginningOfParagraph(bool shift)
{
    int d = CharEnds.Items(CaretOffs)->DrawItemNo;
    // From the very start of a line the search begins one draw item back, so that repeated Ctrl+Up
    // keeps climbing. A marker found there begins the caret's own paragraph, so it is skipped too;
    // otherwise the move would end in the same paragraph.
    if (CaretOffs == 0 && d > 0) {
        --d;
        if (IsMarkerDrawItem(d) && d > 0)
            --d;
    }
    while (d > 0 && !IsDrawItemParaStart(d))
        --d;
    SetCaretToDrawItem(d, GetOffsBeforeDrawItem(d), true);
    if (shift)
        UpdateSelectionEnd();
}

void TQXEditQXData::MoveToBeginningOfTheNextParagraph(bool shift)
{
    const int count = DrawItems.Count();
    int d = CharEnds.Items(CaretOffs)->DrawItemNo + 1;
    while (d < count && !IsDrawItemParaStart(d))
        ++d;
    // In the last paragraph there is no next start, so the caret goes to the document's end.
    if (d < count)
        SetCaretToDrawItem(d, GetOffsBeforeDrawItem(d), true);
    else
        SetCaretToDrawItem(count - 1, GetOffsAfterDrawItem(count - 1), false);
    if (shift)
        UpdateSelectionEnd();
}

// Handles Up on the first line and Down on the last. Shift first extends the selection to that end
// of the line. Only when the caret is already there, or without Shift, does Ctrl move by
// paragraph, and a plain key just scrolls to the document's edge.
bool TQXEditQXData::AtVerticalEdge(bool up, bool shift, bool ctrl)
{
    if (shift && (up ? CaretOffs != 0 : CaretOffs != CharEnds.Count() - 1)) {
        CaretOffs = up ? 0 : CharEnds.Count() - 1;
        UpdateSelectionEnd();
        ChangeCaret(false, true, false, false);
    } else if (ctrl) {
        if (up)
            MoveToBeginningOfParagraph(shift);
        else
            MoveToBeginningOfTheNextParagraph(shift);
        ChangeCaret(false, true, false, false);
    } else {
        // With the line order reversed the first line lies at the bottom, so Up scrolls to
        // DocumentHeight and Down to 0.
        const bool toTop = up != IsLineOrderReversed();
        ScrollTo(toTop ? 0 : DocumentHeight, true);
    }
    return true;
}

// The column is kept from the first vertical move, so a short line does not pull the caret aside
// for good: starting at x 200 and crossing a line that ends at 80, the next line is still aimed at
// 200. Ctrl moves neither use nor set it.
float TQXEditQXData::VerticalMoveX(bool ctrl)
{
    const float caretX = CharEnds.Items(CaretOffs)->X;
    if (ctrl)
        return caretX;
    float x = GetUpDownMovingX();
    if (x == QXUpDownMovingXNone) {
        x = caretX;
        SetUpDownMovingX(x);
    }
    return x;
}

bool TQXEditQXData::OnUpPress(bool shift, bool ctrl)
{
    return MoveVertically(true, shift, ctrl);
}

bool TQXEditQXData::OnDownPress(bool shift, bool ctrl)
{
    return MoveVertically(false, shift, ctrl);
}

bool TQXEditQXData::MoveVertically(bool up, bool shift, bool ctrl)
{
    if (!CaretIsValid())
        return true;
    if (shift && PartialSelectedItem()) {
        PartialSelectedItem()->KeyDown(up ? vkUp : vkDown, {fw::ssShift});
        return false;
    }
    const float x = VerticalMoveX(ctrl);
    int first = 0;
    int last = 0;
    GetScreenLineBounds(CharEnds.Items(CaretOffs)->DrawItemNo, first, last);
    // The edge is handled before the paragraph mode and the Ctrl moves, and the code below relies
    // on it: a draw item at first - 1 or last + 1 must exist.
    if (up ? first == 0 : CaretInTheLastLine())
        return AtVerticalEdge(up, shift, ctrl);
    if (shift && InParagraphSelectionMode()) {
        if (up)
            MoveCaretToTheBeginningOfThePrevParagraph(true);
        else
            MoveCaretToTheEndOfTheNextParagraph(true);
        return false;
    }
    if (ctrl) {
        if (up)
            MoveToBeginningOfParagraph(shift);
        else
            MoveToBeginningOfTheNextParagraph(shift);
        ChangeCaret(false, true, false, false);
        return false;
    }

    int target = 0;
    float y = 0;
    if (up) {
        target = first - 1;
        // A marker that ends the line above gives no place for the caret, so the item before it is
        // aimed at. If the marker is the document's first draw item, nothing lies above and the
        // key acts as at the edge.
        if (IsMarkerDrawItem(target)) {
            if (target == 0)
                return AtVerticalEdge(true, shift, false);
            --target;
        }
        const auto* dli = DrawItems[target];
        // Aims just inside the item's top: 1 unit down for a height of 20, 0.5 for a height of
        // 1.5, and never above the top for a height below 1.
        y = GetTransformedDItemTop(target) + std::max(0.f, std::min(1.f, dli->Height - 1));
    } else {
        target = last + 1;
        const auto* dli = DrawItems[target];
        y = GetTransformedDItemTop(target) - dli->GetExtraSpaceAbove() + std::max(0.f, std::min(1.f, dli->Height - 1));
    }
    int drawItemNo = -1;
    int offs = 0;
    FindDrawItemForSel(x, y, drawItemNo, offs, false, false, true, false);
    if (drawItemNo < 0)
        return false;
    CaretDrawItemNo = drawItemNo;
    const auto* dli = DrawItems[drawItemNo];
    // The item is asked only when the column really falls within its width, and gets x relative to
    // its left edge: x 150 with Left 120 gives 30. With Shift the selection must stay in this
    // document, so no item is entered.
    if (!shift && x >= dli->Left && x <= dli->Left + dli->Width
        && EnterItem(dli->ItemNo, up ? qxedBottom : qxedTop, x - dli->Left)) {
        ChangeCaret(false, true, false, false);
        return false;
    }
    OnChangeCaretLine(offs - 2);
    if (shift)
        UpdateSelectionEnd();
    else
        InvalidateAfterCaretMove();
    ChangeCaret(false, true, false, false);
    return false;
}

// ---- Paragraph moves of the paragraph selection mode ----

void TQXEditQXData::MoveCaretToTheBeginningOfThePrevParagraph(bool select)
{
    if (!CaretIsValid())
        return;
    int d = CharEnds.Items(CaretOffs)->DrawItemNo;
    // Back to this paragraph's start, one draw item further into the previous paragraph, then to
    // that one's start. With paragraphs starting at draw items 0, 3 and 7, a caret in 8 goes over
    // 7 and 6 to 3. In the first paragraph it ends at 0.
    while (d > 0 && !IsDrawItemParaStart(d))
        --d;
    if (d > 0)
        --d;
    while (d > 0 && !IsDrawItemParaStart(d))
        --d;
    SetCaretToDrawItem(d, GetOffsBeforeDrawItem(d), true);
    if (select)
        UpdateSelectionEnd();
    ChangeCaret(false, true, false, false);
}

void TQXEditQXData::MoveCaretToTheEndOfTheNextParagraph(bool select)
{
    if (!CaretIsValid())
        return;
    const int count = DrawItems.Count();
    int d = CharEnds.Items(CaretOffs)->DrawItemNo;
    // The mirror of the move above: to this paragraph's last draw item, over into the next, then
    // to its last. With starts at 0, 3 and 7, a caret in 1 goes over 2 and 3 to 6.
    while (d + 1 < count && !IsDrawItemParaStart(d + 1))
        ++d;
    if (d + 1 < count)
        ++d;
    while (d + 1 < count && !IsDrawItemParaStart(d + 1))
        ++d;
    SetCaretToDrawItem(d, GetOffsAfterDrawItem(d), false);
    if (select)
        UpdateSelectionEnd();
    ChangeCaret(false, true, false, false);
}

// ---- Page Up and Page Down ----

bool TQXEditQXData::OnPgUpPress(bool shift)
{
    return MoveByPage(true, shift);
}

bool TQXEditQXData::OnPgDownPress(bool shift)
{
    return MoveByPage(false, shift);
}

bool TQXEditQXData::MoveByPage(bool up, bool shift)
{
    if (!CaretIsValid())
        return false;
    const bool reversed = IsLineOrderReversed();
    // The negative height turns the offsets round for reversed lines. At scroll position 1000 and
    // a view of 400, Page Down probes from 1300 in steps of 200; reversed, it probes from 700 in
    // steps of -200.
    const float height = reversed ? -GetHeight() : GetHeight();
    // Half a view per probe, and at least a unit, so that a view of no height still reaches an edge.
    const float direction = (up ? -1.f : 1.f) * (reversed ? -1.f : 1.f);
    const float step = direction * std::max(1.f, std::abs(height) / 2);
    const float x = VerticalMoveX(false);
    float y = GetVOffs() + (up ? -1 : 1) * 3 * height / 4;
    // Checks only the edge that the probes are heading for.
    const auto inside = [&](float v) { return direction < 0 ? v > 0 : v < DocumentHeight; };
    int drawItemNo = -1;
    int offs = 0;
    bool found = false;
    for (; inside(y); y += step) {
        FindDrawItemForSel(x, y, drawItemNo, offs, false, false, true, false);
        // A hit on the caret's own draw item, or on one behind it, would be no progress, as with
        // an item taller than the view; the probe then goes on.
        if (drawItemNo >= 0 && (up ? drawItemNo < CaretDrawItemNo : drawItemNo > CaretDrawItemNo)) {
            found = true;
            break;
        }
    }
    // Past the edge the move becomes Ctrl+Home or Ctrl+End, which extend the selection and report
    // the caret themselves.
    if (!found) {
        if (up)
            OnHomePress(shift, true);
        else
            OnEndPress(shift, true);
        return false;
    }
    CaretDrawItemNo = drawItemNo;
    OnChangeCaretLine(offs - 2);
    if (shift)
        UpdateSelectionEnd();
    fw::Weak<TQXEditQXData> alive(this);
    ChangeCaret(false, up != reversed, false, false);
    // True when the move went towards larger y: Page Down normally, Page Up in reversed order. The
    // new line is then brought to the top of the view. ChangeCaret may have let the host close the
    // editor, hence the check before members are read.
    if (alive && up == reversed && CaretDrawItemNo >= 0)
        ScrollTo(GetTransformedDItemTop(CaretDrawItemNo), true);
    return false;
}

// ---- Entering items, and hyperlinks while Ctrl is held ----

bool TQXEditQXData::EnterItem(int itemNo, TQXEnterDirection side, float coord)
{
    if (itemNo < 0 || itemNo >= GetItemCount())
        return false;
    // Selection events stay locked while the item takes the caret, and the guard releases them
    // even if the item throws.
    LockSelectionEvents();
    fw::ScopeGuard unlock([this] { UnlockSelectionEvents(); });
    return GetItem(itemNo)->EnterItem(side, coord);
}

int TQXEditQXData::BuildJumpsInfo(bool ignoreReadOnly)
{
    auto& editor = Editor();
    if (!ignoreReadOnly && editor.ReadOnly() && !editor.EditorOptions().Has(qxoNoReadOnlyJumps))
        return 0;
    if (CaptureMouseItem())
        return 0;
    // The last jump is cleared before the list is rebuilt, while it still belongs to the old one.
    ClearLastJump(false);
    // Numbers are relative to `FFirstJumpNo`, which the host sees added to them.
    int jumpNo = 0;
    BuildJumps(jumpNo);
    if (auto* root = GetAbsoluteRootData()) {
        // The flag goes on the root document, where ClearJumpsInfo looks for it, even when this
        // document is a nested one.
        root->SetFlags(root->GetFlags() + qxflUseJumps);
        root->State.Include(qxstJumpsJustBuilt);
    }
    State.Exclude(qxstDrawHover);
    Invalidate();
    return jumpNo;
}

void TQXEditQXData::ClearJumpsInfo()
{
    auto& editor = Editor();
    auto* root = GetAbsoluteRootData();
    // Without the flag there is nothing to switch off, so repeated calls do no work and report no
    // caret change.
    if ((editor.ReadOnly() && !editor.EditorOptions().Has(qxoNoReadOnlyJumps)) || CaptureMouseItem() || !root
        || !root->GetFlags().Has(qxflUseJumps))
        return;
    ClearLastJump(false);
    root->SetFlags(root->GetFlags() - qxflUseJumps);
    root->State.Include(qxstJumpsJustBuilt);
    State.Exclude(qxstDrawHover);
    fw::Weak<TQXEditQXData> alive(this);
    ChangeCaret(false, false, true, false);
    if (alive)
        Invalidate();
}

} // namespace folian
