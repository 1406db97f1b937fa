/*
 * Finds its pages by filtering the child list for TTabSheet, so no second list needs to be kept in
 * step. Page numbers count only those children. FActivePage is a weak reference; SheetsChanged
 * repairs it when children change, and SetActivePage moves it on request and raises OnChange. Tab
 * positions are measured from the captions each time, and painting and mouse input share TabRect.
 * Hidden pages are placed as well, so a switch only changes visibility.
 */
#include "framework/controls/fwPageControl.h"

#include "framework/controls/fwPlainLook.h"
#include "framework/core/fwException.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"

#include <algorithm>

namespace fw {

using look::ChosenColor;
using look::DisabledColor;

namespace {

/// Room on each side of a tab's caption.
constexpr float TabPadding = 10;

} // namespace

// TTabSheet

TTabSheet::TTabSheet(TComponent* owner) : TControl(owner)
{
    TabStop = false;
}

void TTabSheet::Publish(Properties<TTabSheet>& table)
{
    table.Add("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption);
}

void TTabSheet::SetCaption(UnicodeView caption)
{
    // An equal caption returns early and saves a repaint.
    if (caption == FCaption)
        return;
    FCaption = caption;
    // The control draws the tab, not the sheet, and a new caption width also shifts the tabs after
    // it.
    if (TPageControl* control = PageControl())
        control->Repaint();
}

TPageControl* TTabSheet::PageControl() const
{
    // The link is read from the parent, so it cannot go stale; a missing parent or one of another
    // type gives null.
    return dynamic_cast<TPageControl*>(Parent());
}

int TTabSheet::PageIndex() const
{
    const TPageControl* control = PageControl();
    if (!control)
        return -1;
    for (int i = 0; i < control->PageCount(); ++i)
        if (control->Pages(i) == this)
            return i;
    return -1;
}

// TPageControl

TPageControl::TPageControl(TComponent* owner) : TControl(owner)
{
    CanFocus = true;
    Font.SetSize(12);
}

TTabSheet* TPageControl::AddPage(UnicodeView caption)
{
    auto* page = AddChild(Make<TTabSheet>());
    // Set after the page is added, so that SetCaption finds the control and repaints the tabs.
    page->SetCaption(caption);
    return page;
}

int TPageControl::PageCount() const
{
    return static_cast<int>(std::count_if(Children().begin(), Children().end(),
        [](const TControl* child) { return dynamic_cast<const TTabSheet*>(child) != nullptr; }));
}

TTabSheet* TPageControl::Pages(int index) const
{
    int at = 0;
    for (TControl* child : Children())
        if (auto* page = dynamic_cast<TTabSheet*>(child); page && at++ == index)
            return page;
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    // Asking for the page that is already active does nothing, so OnChange is not raised twice.
    if (!page || page->Parent() != this || page == FActivePage.Get())
        return;
    FActivePage = page;
    for (int i = 0; i < PageCount(); ++i)
        Pages(i)->SetVisible(Pages(i) == page);
    Repaint();
    // Last, so the handler sees the new page stored and visible.
    if (OnChange)
        OnChange(this);
}

int TPageControl::ActivePageIndex() const
{
    const TTabSheet* page = FActivePage.Get();
    return page ? page->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index)
{
    // A bad index is ignored here, whereas Pages would throw.
    if (index >= 0 && index < PageCount())
        SetActivePage(Pages(index));
}

float TPageControl::TabWidth(int index) const
{
    // A caption 40 wide makes a tab of 40 + 2 * 10 = 60.
    return TTextLayout(Font, Pages(index)->Caption()).Width() + 2 * TabPadding;
}

TRectF TPageControl::TabRect(int index) const
{
    // Checked first because TabWidth goes through Pages, which throws on a bad index.
    if (index < 0 || index >= PageCount())
        return {};
    // Tabs start at 2 and touch each other: with widths 60 and 50, the second runs from 62 to 112.
    float x = 2;
    for (int i = 0; i < index; ++i)
        x += TabWidth(i);
    return {x, 0, x + TabWidth(index), TabHeight};
}

TRectF TPageControl::PageRect() const
{
    // Leaves room for the frame around the page: a 200 by 100 control with tabs 24 high gives {1,
    // 25, 199, 99}. The maxima keep right and bottom from falling below left and top when the
    // control is tiny.
    return {1, TabHeight + 1, std::max(1.0f, Width() - 1), std::max(TabHeight + 1, Height() - 1)};
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    Weak<TPageControl> self(this);
    Inherited::MouseDown(button, shift, x, y);
    if (!self || button != mbLeft)
        return;
    for (int i = 0; i < PageCount(); ++i) {
        // Only a press on a tab takes the focus; elsewhere the press has no effect here.
        if (TabRect(i).Contains({x, y})) {
            SetFocus();
            // Taking the focus may destroy the control, hence the second test.
            if (self)
                SetActivePageIndex(i);
            return;
        }
    }
}

void TPageControl::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    Weak<TPageControl> self(this);
    Inherited::KeyDown(key, keyChar, shift);
    const int count = PageCount();
    if (!self || count == 0 || !shift.IsEmpty())
        return;
    // With no active page the keys count from the first one. The target is clamped, so Left on the
    // first page and Right on the last change nothing but still use up the key.
    const int current = std::max(ActivePageIndex(), 0);
    switch (key) {
    case vk::Left:
        SetActivePageIndex(std::max(current - 1, 0));
        break;
    case vk::Right:
        SetActivePageIndex(std::min(current + 1, count - 1));
        break;
    case vk::Home:
        SetActivePageIndex(0);
        break;
    case vk::End:
        SetActivePageIndex(count - 1);
        break;
    default:
        return;
    }
    key = 0;
}

void TPageControl::Paint(TCanvas& canvas, const TRectF&)
{
    const TRectF pages = PageRect();
    canvas.Stroke() = TStrokeBrush(bkSolid, 0xFFC0C0C0);
    canvas.DrawRect(pages.Inflate(0.5f, 0.5f));
    const int active = ActivePageIndex();
    for (int i = 0; i < PageCount(); ++i) {
        const bool chosen = i == active;
        TRectF tab = TabRect(i);
        // Tabs that are not active stand 2 lower, which makes the active one look raised.
        if (!chosen)
            tab.Top += 2;
        canvas.Fill() = TBrush(bkSolid, chosen ? 0xFFFFFFFF : 0xFFF0F0F0);
        // The active tab's fill reaches half a unit past the page's top edge, and the others stop
        // half a unit short, which leaves the frame line under them intact.
        canvas.FillRect(TRectF{tab.Left, tab.Top, tab.Right, pages.Top + (chosen ? 0.5f : -0.5f)}, 3, 3,
            TCorners{crTopLeft, crTopRight});
        canvas.Stroke() = TStrokeBrush(bkSolid, 0xFFC0C0C0);
        canvas.DrawLine({tab.Left + 0.5f, pages.Top}, {tab.Left + 0.5f, tab.Top + 0.5f});
        canvas.DrawLine({tab.Left + 0.5f, tab.Top + 0.5f}, {tab.Right - 0.5f, tab.Top + 0.5f});
        canvas.DrawLine({tab.Right - 0.5f, tab.Top + 0.5f}, {tab.Right - 0.5f, pages.Top});
        if (chosen) {
            // The active tab opens into its page, and shows the focus with a line along its top.
            canvas.Stroke() = TStrokeBrush(bkSolid, 0xFFFFFFFF);
            // Paints over the frame's top edge beneath the tab: with tabs 24 high, both lie at
            // 24.5. The line is one unit shorter at each end to spare the tab's side lines.
            canvas.DrawLine({tab.Left + 1, pages.Top - 0.5f}, {tab.Right - 1, pages.Top - 0.5f});
            if (IsFocused()) {
                canvas.Stroke() = TStrokeBrush(bkSolid, ChosenColor, 2);
                canvas.DrawLine({tab.Left + 1, tab.Top + 1}, {tab.Right - 1, tab.Top + 1});
            }
        }
        TTextLayout layout(Font, Pages(i)->Caption());
        layout.SetColor(AbsoluteEnabled() ? 0xFF000000 : DisabledColor);
        // Centres the caption in the tab's height: a text 14 high starts (24 - 2 - 14) / 2 + 1 = 5
        // below the tab's top, so it moves down together with a lowered tab.
        layout.SetTopLeft({tab.Left + TabPadding, tab.Top + (TabHeight - 2 - layout.Height()) / 2 + 1});
        layout.Draw(canvas);
    }
}

void TPageControl::Resize()
{
    Inherited::Resize();
    PlacePages();
}

void TPageControl::ChildrenChanged()
{
    Inherited::ChildrenChanged();
    SheetsChanged();
}

void TPageControl::SheetsChanged()
{
    TTabSheet* active = FActivePage.Get();
    // If the active page is gone or now has another parent, the first remaining page takes over.
    // OnChange is not raised, as this is not a choice made through SetActivePage.
    if ((!active || active->Parent() != this) && PageCount() > 0) {
        active = Pages(0);
        FActivePage = active;
    }
    // Runs for all pages even when the active one stayed, because a newly added sheet may arrive
    // visible and must be hidden.
    for (int i = 0; i < PageCount(); ++i)
        Pages(i)->SetVisible(Pages(i) == active);
    PlacePages();
    Repaint();
}

void TPageControl::PlacePages()
{
    const TRectF rect = PageRect();
    for (int i = 0; i < PageCount(); ++i)
        Pages(i)->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
}

} // namespace fw
