/*
 * Scrolls one painted area inside a framework scroll box and keeps track of the nested document
 * chosen in it. A document's size arrives through `UpdateScrollBars` and becomes the area's size,
 * which `DoCalcContentBounds` hands to the framework. The bars hold the scroll position: keys and
 * callers set it through `SetVPos` and `SetHPos`, and changes come back through `VScrollChange`
 * and `HScrollChange` to the events. `Init` makes the area, and `Dispose` drops the links to the
 * nested document before the base class is torn down.
 */
#include "viewer/fmxQXScroll.h"

#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"

namespace folian {

// ---- The base control and the document area ----

void TCustomQXControl::RepaintControl(bool /*onlyInvalidate*/)
{
    Repaint();
}

TCustomQXDocumentArea::TCustomQXDocumentArea(fw::TComponent* owner) : fw::TControl(owner)
{
    SetHitTest(false);
    Stored = false;
    Locked = true;
}

fw::TRectF TCustomQXDocumentArea::GetClipRect() const
{
    fw::TControl* parent = Parent();
    if (!parent)
        return Inherited::GetClipRect();
    // The parent's clip is shifted into the area's own coordinates. With the area at height -100
    // and a parent clip from 0 to 300, the result runs from 100 to 400.
    fw::TRectF r = parent->GetClipRect();
    fw::TPointF p = Position();
    return {r.Left - p.X, r.Top - p.Y, r.Right - p.X, r.Bottom - p.Y};
}

TQXScrollCalculations::TQXScrollCalculations(TQXScroller& owner) : fw::TScrollCalculations(owner) { }

void TQXScrollCalculations::DoChanged()
{
    Inherited::DoChanged();
    // The cast holds because the constructor takes only a `TQXScroller` as owner.
    static_cast<TQXScroller&>(Owner()).UpdateFMXScrollbars();
}

// ---- Life ----

TQXScroller::TQXScroller(fw::TComponent* owner) : TCustomQXControl(owner) { }

void TQXScroller::Init()
{
    Inherited::Init();
    TabStop = true;
    FDocumentArea = Content()->AddChild(CreateDocumentArea());
    FDocumentArea->SetQXControl(this);
}

void TQXScroller::Dispose()
{
    // The flag comes first so that an `UnassignChosenQXData` reached during teardown does not
    // deselect. With the link cleared as well, `GetInplaceEditor` answers null from here on.
    FDestroying = true;
    FChosenQXData = nullptr;
    FChosenItem = nullptr;
    Inherited::Dispose();
    FDocumentArea = nullptr;
}

fw::Owned<TCustomQXDocumentArea> TQXScroller::CreateDocumentArea()
{
    return fw::Make<TCustomQXDocumentArea>();
}

void TQXScroller::SetBiDiModeQX(TQXBiDiMode value)
{
    FBiDiMode = value;
}

// ---- Positions ----

float TQXScroller::GetVPos() const
{
    return VScrollBar() ? VScrollBar()->Value() : 0;
}

float TQXScroller::GetHPos() const
{
    return HScrollBar() ? HScrollBar()->Value() : 0;
}

float TQXScroller::GetVScrollMax() const
{
    return VScrollBar() ? VScrollBar()->MaxValue() : 0;
}

float TQXScroller::GetHScrollMax() const
{
    return HScrollBar() ? HScrollBar()->MaxValue() : 0;
}

void TQXScroller::SetVPos(float y, bool /*redraw*/)
{
    // With scrolling off, 0 is written instead of ignoring the call, so an offset left from before
    // is undone too.
    if (auto* bar = VScrollBar())
        bar->SetValue(NoVScroll ? 0 : y);
}

void TQXScroller::SetHPos(float x)
{
    if (auto* bar = HScrollBar())
        bar->SetValue(NoHScroll ? 0 : x);
}

void TQXScroller::ScrollToPosition(float y, bool /*smoothScroll*/)
{
    if (NoVScroll)
        return;
    // Both ends are clamped: with a largest position of 500, a request for 620 goes to 500 and one
    // for -20 goes to 0.
    float p = std::max(0.0f, static_cast<float>(YToScrollPos(y)));
    SetVPos(std::min(p, GetVScrollMax()), true);
}

int TQXScroller::YToScrollPos(float y) const
{
    return CoordToInt(y);
}

float TQXScroller::GetAreaWidth() const
{
    return FDocumentArea ? FDocumentArea->Width() : 0;
}

float TQXScroller::GetAreaHeight() const
{
    return FDocumentArea ? FDocumentArea->Height() : 0;
}

void TQXScroller::UpdateScrollBars(float xs, float ys, bool updateH, bool /*useDNS*/)
{
    if (FUpdatingScrollBars || !FDocumentArea)
        return;
    // Without `updateH` the value of `xs` is ignored and the area keeps its width.
    if (updateH)
        FDocumentArea->SetSize({xs, ys});
    else
        FDocumentArea->SetHeight(ys);
    Realign();
}

void TQXScroller::ScrollChildren(float dx, float dy)
{
    if (dx == 0 && dy == 0)
        return;
    // The loop walks a copy of the list, so moving a child may change the list without breaking
    // the iteration.
    for (fw::TControl* child : std::vector<fw::TControl*>(Children())) {
        fw::TPointF p = child->Position();
        child->SetPosition({p.X + dx, p.Y + dy});
    }
}

void TQXScroller::UpdateFMXScrollbars()
{
    if (auto* bar = VScrollBar())
        bar->SmallChange = 10;
    if (auto* bar = HScrollBar())
        bar->SmallChange = 10;
}

void TQXScroller::AfterVScroll()
{
    if (OnVScrolled)
        OnVScrolled(this);
}

void TQXScroller::AfterHScroll()
{
    if (OnHScrolled)
        OnHScrolled(this);
}

void TQXScroller::DoAfterResize()
{
    if (OnResize)
        OnResize(this);
}

// ---- The chosen nested document ----

TCustomQXFormattedData* TQXScroller::GetChosenQXData() const
{
    TCustomQXFormattedData* chosen = FChosenQXData.Get();
    return chosen ? dynamic_cast<TCustomQXFormattedData*>(chosen->GetQXData()) : nullptr;
}

void TQXScroller::AssignChosenQXData(TCustomQXFormattedData* qxData, TCustomQXItemInfo* item)
{
    if (qxData == FChosenQXData.Get())
        return;
    // The editor is reached through the old document, so it has to go while that link still
    // stands. The link is then read again, since closing the editor may have cleared it.
    DestroyInplace();
    if (TCustomQXFormattedData* chosen = FChosenQXData.Get())
        UnassignChosenQXData(chosen);
    FChosenQXData = qxData;
    FChosenItem = item;
}

void TQXScroller::SilentReplaceChosenQXData(TCustomQXFormattedData* qxData)
{
    // A replacement that is not null keeps the present item, so it should belong to that same
    // item.
    FChosenQXData = qxData;
    if (!qxData)
        FChosenItem = nullptr;
}

void TQXScroller::UnassignChosenQXData(TCustomQXFormattedData* qxData)
{
    TCustomQXFormattedData* chosen = FChosenQXData.Get();
    // The link may hold a document that stands for another, so a match on either the linked
    // document or its source counts.
    if (!chosen || !qxData || (chosen != qxData && chosen->GetQXData() != qxData))
        return;
    if (!IsDestroying())
        chosen->Deselect(nullptr, false);
    // The link is cleared before the item is told, so a call that comes back here from
    // `CleanUpChosen` finds nothing chosen and returns.
    FChosenQXData = nullptr;
    if (TCustomQXItemInfo* item = FChosenItem.Get())
        item->CleanUpChosen();
    FChosenItem = nullptr;
}

fw::TCustomScrollBox* TQXScroller::GetInplaceEditor() const
{
    TCustomQXFormattedData* chosen = FChosenQXData.Get();
    return chosen ? dynamic_cast<fw::TCustomScrollBox*>(chosen->GetEditor()) : nullptr;
}

void TQXScroller::DestroyInplace()
{
    fw::TCustomScrollBox* editor = GetInplaceEditor();
    if (!editor)
        return;
    // Closing the editor tells the host, which may free this control with it.
    fw::Weak<TQXScroller> self(this);
    editor->Release();
    if (self)
        SetFocusSilent();
}

// ---- Focus and state ----

bool TQXScroller::FocusedEx() const
{
    if (IsFocused())
        return true;
    // Editors can nest, as with a table cell inside another cell. The walk goes one level down at
    // a time and ends at an editor that is no `TQXScroller`.
    for (auto* editor = GetInplaceEditor(); editor;) {
        if (editor->IsFocused())
            return true;
        auto* scroller = dynamic_cast<TQXScroller*>(editor);
        editor = scroller ? scroller->GetInplaceEditor() : nullptr;
    }
    return false;
}

void TQXScroller::SetFocusSilent()
{
    if (FSilentFocusing)
        return;
    FSilentFocusing = true;
    // The guard resets the flag on every way out, an exception included; otherwise later calls
    // would do nothing.
    fw::ScopeGuard reset([&] { FSilentFocusing = false; });
    SetFocus();
}

void TQXScroller::SetEnabled(bool enabled)
{
    Inherited::SetEnabled(enabled);
    RepaintControl(true);
}

void TQXScroller::DoEnter()
{
    Inherited::DoEnter();
    // Focus that lands on this control is passed on to the open in-place editor.
    if (auto* editor = GetInplaceEditor())
        editor->SetFocus();
}

// ---- Input ----

void TQXScroller::KeyDown(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift)
{
    // Key handling may run host code that frees this control, so the weak link is tested before
    // any member is read.
    fw::Weak<TQXScroller> self(this);
    Inherited::KeyDown(key, keyChar, shift);
    if (!self || !KeyboardScroll)
        return;
    // A page is three quarters of the visible height, so part of the old view stays in sight: a
    // height of 400 moves by 300.
    const float page = static_cast<float>(CoordToInt(ClientHeight() * 3 / 4));
    switch (key) {
    case fw::vk::Prior:
        SetVScrollPos(GetVPos() - page);
        break;
    case fw::vk::Next:
        SetVScrollPos(GetVPos() + page);
        break;
    case fw::vk::End:
        SetVScrollPos(GetVScrollMax());
        break;
    case fw::vk::Home:
        SetVScrollPos(0);
        break;
    case fw::vk::Left:
        SetHPos(GetHPos() - 10);
        break;
    case fw::vk::Up:
        SetVScrollPos(GetVPos() - 10);
        break;
    case fw::vk::Right:
        SetHPos(GetHPos() + 10);
        break;
    case fw::vk::Down:
        SetVScrollPos(GetVPos() + 10);
        break;
    default:
        break;
    }
}

void TQXScroller::CMGesture(fw::TGestureEventInfo& info, bool& handled)
{
    handled = false;
    // `ProcessGesture` gets the gesture first, and the framework sees it only if `handled` is
    // still false.
    ProcessGesture(info, handled);
    if (!handled)
        Inherited::CMGesture(info, handled);
}

void TQXScroller::DoRealign()
{
    Inherited::DoRealign();
    UpdateFMXScrollbars();
}

void TQXScroller::AniMouseDown(bool touch, float x, float y)
{
    // Input is held back only when both directions are off; with one still on, the framework gets
    // it as usual.
    if (!(NoVScroll && NoHScroll))
        Inherited::AniMouseDown(touch, x, y);
}

void TQXScroller::AniMouseMove(bool touch, float x, float y)
{
    if (!(NoVScroll && NoHScroll))
        Inherited::AniMouseMove(touch, x, y);
}

void TQXScroller::AniMouseUp(bool touch, float x, float y)
{
    if (!(NoVScroll && NoHScroll))
        Inherited::AniMouseUp(touch, x, y);
}

void TQXScroller::HScrollChange()
{
    // The framework takes in the change first, so `OnHScrolled` handlers run after it.
    Inherited::HScrollChange();
    AfterHScroll();
}

void TQXScroller::VScrollChange()
{
    Inherited::VScrollChange();
    AfterVScroll();
}

fw::Owned<fw::TScrollCalculations> TQXScroller::CreateAniCalculations()
{
    return fw::Make<TQXScrollCalculations>(*this);
}

fw::TRectF TQXScroller::DoCalcContentBounds()
{
    // Only the area counts towards the scroll range, not other children. Before `Init` has made it
    // and after `Dispose` the range is empty.
    return FDocumentArea ? FDocumentArea->LocalRect() : fw::TRectF();
}

} // namespace folian
