// The caret: the caret positions of its screen line, its rectangle, showing it, the current styles that
// follow it, and formatting that keeps it.
//
// `CharEnds` lists the caret positions of one screen line in the order of its draw items. Inside a text draw
// item there is one position at every boundary between whole characters (a surrogate pair or a letter with
// its combining marks is never split); between two draw items there is one position, owned by the end of
// the earlier one. A leading list marker has none. `OnChangeCaretLine` takes the wanted draw-item offset
// minus 2: -2 before a non-text draw item, -1 after it or before the first character of a text one.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <vector>

namespace folian {

namespace {

/// Where no position has been chosen for the caret yet.
constexpr int NoCaretPosition = 100000;

} // namespace

// ---- The caret line ----

/// The state of building the caret positions of one line.
struct TQXEditQXData::TCaretLineBuild {
    int Wanted = 0; ///< The wanted draw-item offset minus 2.
    int FirstDrawItemNo = 0;
    TQXFMXCanvas* Canvas = nullptr;
    bool UseFormatCanvas = false;
};

void TQXEditQXData::OnChangeCaretLine(int drawItemOffs)
{
    auto* formatCanvas = GetFormatCanvas();
    auto qxCanvas = InitCanvasForFormatting(formatCanvas);
    fw::ScopeGuard done([&] { DoneCanvasForFormatting(std::move(qxCanvas)); });
    CharEnds.Clear();
    if (CaretDrawItemNo < 0)
        return;
    if (CaretDrawItemNo >= DrawItems.Count()) {
        CaretDrawItemNo = -1;
        CaretOffs = -1;
        return;
    }
    CaretOffs = NoCaretPosition;

    TCaretLineBuild build;
    build.Wanted = drawItemOffs;
    build.Canvas = qxCanvas.get();
    build.UseFormatCanvas = formatCanvas != GetCanvas();
    int first = 0;
    int last = 0;
    GetScreenLineBounds(CaretDrawItemNo, first, last);
    // A list marker has no caret positions: its line starts after it. A line of nothing but a marker keeps
    // one position, after the marker, so that the caret always has a place.
    if (first < last && GetItem(DrawItems[first]->ItemNo)->StyleNo == qxikListMarker) {
        ++first;
        if (CaretDrawItemNo < first) {
            CaretDrawItemNo = first;
            build.Wanted = GetOffsBeforeDrawItem(first) - 2;
        }
    }
    build.FirstDrawItemNo = first;

    TQXStoreDocTransform transform;
    if (qxCanvas)
        PrepareTransform(*qxCanvas, transform, 0, 0, qxtrbAbsRoot, -1);
    fw::ScopeGuard restore([&] {
        if (qxCanvas)
            RestoreTransform(*qxCanvas, transform);
    });
    if (auto* host = GetPaginexInterface())
        host->CaretLineChanging(this, first, last);
    for (int i = first; i <= last; ++i)
        BuildCaretPositionsForDrawItem(build, i);
}

void TQXEditQXData::AddCaretPosition(float x, int drawItemNo, int offset, bool isCaret)
{
    auto* pos = CharEnds.Add();
    pos->X = x;
    pos->DrawItemNo = drawItemNo;
    pos->Offset = offset;
    if (isCaret && CaretOffs == NoCaretPosition)
        CaretOffs = CharEnds.Count() - 1;
}

void TQXEditQXData::BuildCaretPositionsForDrawItem(TCaretLineBuild& build, int i)
{
    const auto* dli = DrawItems[i];
    const int itemNo = dli->ItemNo;
    const bool isText = GetItem(itemNo)->StyleNo >= 0;
    const bool wideEmpty = isText && IsWideEmptyTextItem(itemNo);
    const int d = build.Wanted;
    const bool onCaret = i == CaretDrawItemNo;
    // The caret is wanted at the start of the next draw item, where the end of this one stands. "Before" is
    // offset 1 of text and 0 of other items, so the test is on the offset rather than on the sign of `d`.
    const bool beforeCaret = i + 1 == CaretDrawItemNo && d + 2 <= GetOffsBeforeDrawItem(i + 1);

    if (i == build.FirstDrawItemNo && (!isText || wideEmpty))
        AddPositionBeforeDrawItem(i, onCaret && d + 2 <= GetOffsBeforeDrawItem(i));

    TQXUnicodeString piece;
    std::vector<float> places;
    if (isText && build.Canvas && MeasureCaretPlaces(i, *build.Canvas, build.UseFormatCanvas, false, piece, places)) {
        const int length = dli->TextLength;
        const int pieceLength = static_cast<int>(piece.size());
        const float left = dli->Left + dli->GetSpaceAtLeft();
        // The boundary before the first character, which the end of an earlier draw item stands for.
        int prevK = 0;
        for (int k = 0; k <= pieceLength;) {
            if (k > 0 || i == build.FirstDrawItemNo) {
                const bool isCaret = (onCaret && ((d < 0 && k == 0) || k - 1 == d || (d > length - 2 && k == length)))
                    || (beforeCaret && k == length);
                // A wanted offset inside a character puts the caret before that character.
                const bool insideChar = !isCaret && onCaret && CharEnds.Count() >= 1 && prevK < d + 1 && d + 1 < k;
                if (insideChar && CaretOffs == NoCaretPosition)
                    CaretOffs = CharEnds.Count() - 1;
                AddCaretPosition(left + places[static_cast<std::size_t>(k)], i, k + 1, isCaret);
                prevK = k;
            }
            if (k == pieceLength)
                break;
            k = std::max(NextCharStr(piece, k + 1) - 1, k + 1);
        }
        return;
    }

    // A non-text draw item, or text that shows nothing: one position after it.
    AddPositionAfterDrawItem(i, beforeCaret || (onCaret && d > (wideEmpty ? -1 : -2)));
}

void TQXEditQXData::AddPositionBeforeDrawItem(int drawItemNo, bool isCaret)
{
    const auto* dli = DrawItems[drawItemNo];
    const bool rightToLeft = GetItemBiDiMode(dli->ItemNo) == qxbdRightToLeft;
    AddCaretPosition(
        rightToLeft ? dli->Left + dli->Width : dli->Left, drawItemNo, GetOffsBeforeDrawItem(drawItemNo), isCaret);
}

void TQXEditQXData::AddPositionAfterDrawItem(int drawItemNo, bool isCaret)
{
    const auto* dli = DrawItems[drawItemNo];
    const bool rightToLeft = GetItemBiDiMode(dli->ItemNo) == qxbdRightToLeft;
    AddCaretPosition(
        rightToLeft ? dli->Left : dli->Left + dli->Width, drawItemNo, GetOffsAfterDrawItem(drawItemNo), isCaret);
}

bool TQXEditQXData::IsCharOffsAtTheLineEndAndItemEnd(int charOffs)
{
    if (charOffs != CharEnds.Count() - 1 || charOffs < 0)
        return false;
    const auto* pos = CharEnds.Items(charOffs);
    return GetOffsInItem(charOffs) >= GetOffsAfterItem(DrawItems[pos->DrawItemNo]->ItemNo);
}

bool TQXEditQXData::IsCharOffsAtTheLineStartAndItemStart(int charOffs)
{
    if (charOffs != 0 || CharEnds.Count() == 0)
        return false;
    const auto* pos = CharEnds.Items(0);
    return GetOffsBeforeItem(DrawItems[pos->DrawItemNo]->ItemNo) >= GetOffsInItem(0);
}

// ---- Showing the caret ----

bool TQXEditQXData::CaretIsValid()
{
    return CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count() && CaretOffs >= 0 && CaretOffs < CharEnds.Count()
        && CharEnds.Items(CaretOffs)->DrawItemNo < DrawItems.Count();
}

void TQXEditQXData::ChangeCaret(bool /*forceCreate*/, bool scrollToCaret, bool dontChangeStyle, bool refreshBefore)
{
    if (State.Has(qxstFormattingPart) || State.Has(qxstSkipFormatting) || AlreadyFormatted)
        return;
    if (State.Has(qxstNoStyleChangeEvent))
        dontChangeStyle = true;
    auto& editor = Editor();
    // The host hears of the caret and the styles at it, and may close the editor meanwhile, which frees this
    // document: nothing more is done then.
    fw::Weak<TQXEditQXData> alive(this);
    if (refreshBefore && !GetPaginexInterface()) {
        UpdateResizer();
        UpdateView();
    }
    if (PartialSelectedItem() || GetInplaceEditor() || State.Has(qxstCompletelySelected)) {
        Caret_Hide();
        editor.AfterCaretMove();
        return;
    }

    float x = 0;
    float top = 0;
    if (FResizer) {
        Caret_Hide();
        editor.AfterCaretMove();
    } else {
        if (CaretDrawItemNo >= 0 && !CaretIsValid()) {
            ResetCaretToDocumentStart();
            throw EFolianError(errQXCaretPosition);
        }
        float height = 0;
        if (CaretDrawItemNo >= 0) {
            const auto* pos = CharEnds.Items(CaretOffs);
            CaretDrawItemNo = pos->DrawItemNo;
            if (FSelStartNo < 0 || (FSelStartNo == FSelEndNo && FSelStartOffs == FSelEndOffs)) {
                FSelStartNo = pos->DrawItemNo;
                FSelStartOffs = pos->Offset;
            }
            FSelEndNo = pos->DrawItemNo;
            FSelEndOffs = pos->Offset;
            const float minHeight = static_cast<float>(FolianEditMinCaretHeight);
            const float maxHeight = static_cast<float>(std::max(FolianEditMaxCaretHeight, FolianEditMinCaretHeight));
            height = std::clamp(DrawItems[CaretDrawItemNo]->Height + 2, minHeight, maxHeight);
            x = pos->X;
            top = GetTransformedDItemTop(CaretDrawItemNo) - 1;
        }
        const bool hidden = height == 0 || GetDragDropCaretInfo()
            || (editor.ReadOnly() && editor.EditorOptions().Has(qxoHideReadOnlyCaret)) || !editor.IsFocused();
        if (hidden)
            Caret_Hide();
        else {
            fw::TRectF r;
            CalculateCaretRect(x, top, height, r);
            if (FolianEditCustomCaretSize) {
                FCustomCaretRect = r;
                DoMeasureCaret(r);
                if (!alive)
                    return;
            }
            AdjustCaretRectPosition(r);
            RotateRectFromDocToScreen(r, qxtrbRoot);
            Caret_SetSize(r.Width(), r.Height());
            Caret_SetPosition(r.Left, r.Top);
            Caret_Show();
        }
        CaretHeight = height;
    }

    if (CaretIsValid())
        UpdateStateAtCaret(dontChangeStyle);
    if (!alive)
        return;
    if (scrollToCaret && !FResizer && CaretHeight != 0 && !CaptureMouseItem())
        ShowRectangle(x, top, 5, CaretHeight);
    if (alive)
        editor.AfterCaretMove();
}

void TQXEditQXData::ResetCaretToDocumentStart()
{
    if (DrawItems.IsEmpty()) {
        CharEnds.Clear();
        CaretDrawItemNo = -1;
        CaretOffs = -1;
        return;
    }
    CaretDrawItemNo = 0;
    int offs = GetOffsBeforeDrawItem(0);
    AdjustMarkerCaret(true, offs);
    OnChangeCaretLine(offs - 2);
    CaretOffs = CharEnds.Count() > 0 ? 0 : -1;
}

void TQXEditQXData::ScrollToShowCaret()
{
    ChangeCaret(false, true, true, false);
}

void TQXEditQXData::CalculateCaretRect(float x, float top, float height, fw::TRectF& r)
{
    const float extra = static_cast<float>(FolianEditCaretHeightExtra);
    const float v = top - GetVOffs() + DrawItems[CaretDrawItemNo]->Height + 1 - extra - height;
    float left = 0;
    float right = 0;
    const bool nextOnLine = CaretOffs + 1 < CharEnds.Count();
    if (FolianEditCaretWidthMode == qxcwmCharacter && nextOnLine && GetCurrentCharCoord(left, right)) {
        left -= GetHOffs();
        r = fw::TRectF(left, v, left + (right - left), v + height + 2 * extra);
        FCaretPosAdjustable = false;
        return;
    }
    float width = FolianEditCaretWidth > 0 ? static_cast<float>(FolianEditCaretWidth) : fw::TCaret::PlatformWidth();
    width = std::max(width, 1.f);
    left = x - GetHOffs();
    r = fw::TRectF(left, v, left + width, v + height + 2 * extra);
    FCaretPosAdjustable = true;
}

void TQXEditQXData::AdjustCaretRectPosition(fw::TRectF& r)
{
    const float w = r.Width();
    const bool rightToLeft = CaretIsValid() && GetItemBiDiMode(DrawItems[CaretDrawItemNo]->ItemNo) == qxbdRightToLeft;
    float dx = 0;
    if (FolianEditCaretWidthMode == qxcwmCharacter) {
        if (FCaretPosAdjustable && rightToLeft)
            dx = 1 - w;
    } else {
        switch (FolianEditCaretPosition) {
        case qxhcpCenter:
            dx = -w / 2;
            break;
        case qxhcpRight:
            break;
        case qxhcpDefault:
            if (rightToLeft)
                dx = 1 - w;
            break;
        }
    }
    r = r.Offset(dx, 0);
}

bool TQXEditQXData::GetCurrentCharCoord(float& left, float& right)
{
    if (!CaretIsValid() || CaretOffs + 1 >= CharEnds.Count())
        return false;
    const auto* cur = CharEnds.Items(CaretOffs);
    const auto* next = CharEnds.Items(CaretOffs + 1);
    const int drawItemNo = next->DrawItemNo;
    // The character runs from the caret, or from the start of the next draw item when the next position is
    // there, to the next position.
    const int fromOffs = next->DrawItemNo == cur->DrawItemNo ? cur->Offset : GetOffsBeforeDrawItem(drawItemNo);
    const int toOffs = next->Offset;
    if (toOffs <= fromOffs)
        return false;
    const auto* dli = DrawItems[drawItemNo];
    const int itemNo = dli->ItemNo;
    if (GetItem(itemNo)->StyleNo < 0 || IsWideEmptyTextItem(itemNo)) {
        left = dli->Left;
        right = dli->Left + dli->Width;
        return true;
    }
    auto* formatCanvas = GetFormatCanvas();
    auto qxCanvas = InitCanvasForFormatting(formatCanvas);
    fw::ScopeGuard done([&] { DoneCanvasForFormatting(std::move(qxCanvas)); });
    TQXUnicodeString piece;
    std::vector<float> places;
    if (!qxCanvas || !MeasureCaretPlaces(drawItemNo, *qxCanvas, formatCanvas != GetCanvas(), true, piece, places))
        return false;
    const int last = static_cast<int>(places.size()) - 1;
    const float a = places[static_cast<std::size_t>(std::clamp(fromOffs - 1, 0, last))];
    const float b = places[static_cast<std::size_t>(std::clamp(toOffs - 1, 0, last))];
    left = dli->Left + dli->GetSpaceAtLeft() + std::min(a, b);
    right = dli->Left + dli->GetSpaceAtLeft() + std::max(a, b);
    return right > left;
}

// ---- The current styles and the item at the caret ----

int TQXEditQXData::GetItemTextStyleForSwitching(int itemNo)
{
    if (itemNo < 0 || itemNo >= GetItemCount())
        return -1;
    TCustomQXItemInfo* item = GetItem(itemNo);
    int styleNo = -1;
    if (item->StyleNo >= 0)
        styleNo = GetActualStyle(item);
    else if (item->GetBoolValue(qxbpSwitchToAssStyleNo))
        styleNo = GetActualTextStyle(item);
    auto* style = GetQXStyle();
    if (styleNo < 0 || !style || styleNo >= style->TextStyles()->Count())
        return -1;
    if (style->TextStyles()->Items(styleNo)->Protection.Has(qxprDoNotAutoSwitch))
        return -1;
    return styleNo;
}

void TQXEditQXData::SwitchStyle(int primaryItemNo, int fallbackItemNo, int oldParaStyleNo)
{
    int styleNo = GetItemTextStyleForSwitching(primaryItemNo);
    if (styleNo < 0)
        styleNo = GetItemTextStyleForSwitching(fallbackItemNo);
    auto* style = GetQXStyle();
    // The host hears of each style, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    if (styleNo < 0) {
        if (style && !style->TextStyles()->Items(FPrevTextStyleNo)->Protection.Has(qxprDoNotAutoSwitch))
            SetCurTextStyleNo(FPrevTextStyleNo);
    } else {
        SetCurTextStyleNo(styleNo);
        if (!alive)
            return;
        FPrevTextStyleNo = styleNo;
    }
    if (alive && FCurParaStyleNo != oldParaStyleNo) {
        // The stored number already is the new one; the state makes the setter report it.
        State.Include(qxstForceStyleChangeEvent);
        fw::ScopeGuard unforce([&] {
            if (alive)
                State.Exclude(qxstForceStyleChangeEvent);
        });
        SetCurParaStyleNo(FCurParaStyleNo);
    }
}

void TQXEditQXData::UpdateStateAtCaret(bool dontChangeStyle)
{
    const auto* pos = CharEnds.Items(CaretOffs);
    const int caretItemNo = DrawItems[pos->DrawItemNo]->ItemNo;
    int styleItemNo = caretItemNo;
    // The text style follows the character before the caret; the paragraph style is the caret's paragraph's,
    // where hidden text that starts it may stand between the caret and that character.
    if (GetOffsInItem(CaretOffs) <= GetOffsBeforeItem(styleItemNo) && GetItem(styleItemNo)->GetSameAsPrev()) {
        const int prev = GetPrevNonHiddenItemNo(styleItemNo);
        if (prev >= 0 && GetItem(prev)->StyleNo != qxikListMarker)
            styleItemNo = prev;
    }
    const int oldParaStyleNo = FCurParaStyleNo;
    if (!dontChangeStyle)
        FCurParaStyleNo = GetItem(caretItemNo)->ParaNo;

    TCustomQXItemInfo* styleItem = GetItem(styleItemNo);
    TCustomQXItemInfo* active = styleItem->GetBoolValueEx(qxbpDisplayActiveState, GetQXStyle()) ? styleItem : nullptr;
    if (ActiveItem() != active) {
        Pointer().ActiveItem = active;
        Invalidate();
    }

    int primary = styleItemNo;
    int fallback = -1;
    if (FSelStartNo >= 0 && FSelEndNo >= 0 && (FSelStartNo != FSelEndNo || FSelStartOffs != FSelEndOffs)) {
        primary = DrawItems[FSelEndNo]->ItemNo;
        if (FSelEndOffs >= GetOffsAfterDrawItem(FSelEndNo) && FSelEndNo + 1 < DrawItems.Count()) {
            const int next = DrawItems[FSelEndNo + 1]->ItemNo;
            if (next != primary && GetItem(next)->GetSameAsPrev()) {
                if (IsSelectionTopDown())
                    fallback = next;
                else {
                    fallback = primary;
                    primary = next;
                }
            }
        }
    }
    if (!dontChangeStyle) {
        fw::Weak<TQXEditQXData> alive(this);
        SwitchStyle(primary, fallback, oldParaStyleNo);
        if (!alive)
            return;
    }

    if (Editor().ReadOnly())
        return;
    int styleDrawItemNo = -1;
    Item2LastDrawItem(styleItemNo, styleDrawItemNo);
    if (styleDrawItemNo >= 0 && GetItem(styleItemNo)->GetBoolValueEx(qxbpHotColdJump, GetQXStyle()))
        MakeHot(styleDrawItemNo);
    else
        MakeCold();
}

void TQXEditQXData::MakeHot(int drawItemNo)
{
    if (Editor().EditorOptions().Has(qxoNoCaretHighlightJumps))
        return;
    Pointer().LastJumpDIMovedAboveFirst = drawItemNo;
    Pointer().LastJumpDIMovedAboveLast = drawItemNo;
    ExpandLastJumpDIMovedAbove();
    State.Include(qxstDrawHover);
    Invalidate();
}

void TQXEditQXData::MakeCold()
{
    if (!State.Has(qxstDrawHover) && PointerState().LastJumpDIMovedAboveFirst < 0)
        return;
    if (FPointer) {
        FPointer->LastJumpDIMovedAboveFirst = -1;
        FPointer->LastJumpDIMovedAboveLast = -1;
    }
    State.Exclude(qxstDrawHover);
    Invalidate();
}

// ---- Never empty, and formatting with the caret ----

void TQXEditQXData::PrepareForEdit()
{
    if (!GetQXStyle() || State.Has(qxstSkipFormatting))
        return;
    if (GetItemCount() == 0) {
        AddNLW({}, FCurTextStyleNo, FCurParaStyleNo, {}, false);
        Format(false, false, nullptr);
        if (!DrawItems.IsEmpty()) {
            CaretDrawItemNo = 0;
            OnChangeCaretLine(-1);
            CaretOffs = 0;
        }
        return;
    }
    // A document that ends in a bare list marker gets a line to type in after it.
    const int last = GetItemCount() - 1;
    TCustomQXItemInfo* marker = GetItem(last);
    if (marker->StyleNo != qxikListMarker)
        return;
    auto item = QXItemFactory().TextItemClass.Create(this);
    item->StyleNo = FCurTextStyleNo;
    item->ParaNo = marker->ParaNo;
    item->SetSameAsPrev(true);
    AddItemAsIs({}, std::move(item));
    if (marker->DrawItemNo >= 0)
        FormatParas(marker->DrawItemNo, marker->DrawItemNo, 1, false);
}

bool TQXEditQXData::Format_(bool onlyResized, bool forceFormat, bool noScroll, int depth, fw::TCanvas* canvas,
    TQXFMXCanvas* qxCanvas, bool onlyTail, bool noCaching, bool reformatting, bool callOnFormat, bool absRotation)
{
    if (State.Has(qxstSkipFormatting) || ChangingCaretVisibility)
        return false;
    PrepareForEdit();
    if (AlreadyFormatted) {
        AlreadyFormatted = false;
        return false;
    }
    const bool topLevel = depth == 0 && GetQXStyle();
    const bool keepsLines = onlyTail || onlyResized;
    int caretItemNo = -1;
    int caretItemOffs = 0;
    if (topLevel) {
        if (keepsLines && CaretIsValid() && DrawItems[CharEnds.Items(CaretOffs)->DrawItemNo]->ItemNo < GetItemCount()) {
            const auto* pos = CharEnds.Items(CaretOffs);
            DrawItem2Item(pos->DrawItemNo, pos->Offset, caretItemNo, caretItemOffs);
        } else if (!keepsLines)
            Deselect(nullptr, false);
    }
    const bool result = Inherited::Format_(onlyResized, forceFormat, noScroll, depth, canvas, qxCanvas, onlyTail,
        noCaching, reformatting, callOnFormat, absRotation);
    if (depth != 0)
        return result;
    if (topLevel) {
        if (caretItemNo >= 0 && caretItemNo < GetItemCount()) {
            int offs = 0;
            Item2DrawItem(caretItemNo, caretItemOffs, CaretDrawItemNo, offs, qxdpBetterBelow);
            OnChangeCaretLine(offs - 2);
        } else {
            if (!keepsLines)
                Deselect(nullptr, false);
            ResetCaretToDocumentStart();
        }
        CreateResizer();
        ChangeCaret(false, false, !State.Has(qxstEditorUnformatted), false);
        if (callOnFormat)
            DoAfterFormatAndCaretPositioning(true);
    }
    State.Exclude(qxstEditorUnformatted);
    return result;
}

} // namespace folian
