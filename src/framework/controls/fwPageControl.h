#pragma once

// A page control: pages of controls on top of each other, with a row of tabs above them; a tab brings its
// page forward. Pages are the control's `TTabSheet` children, in child order; only the active one shows.

#include "framework/controls/fwControl.h"
#include "framework/drawing/fwFont.h"

namespace fw {

class TPageControl;

/// A page of a page control; its caption is the tab's text.
class TTabSheet : public TControl {
    FW_CLASS(TTabSheet, TControl)

public:
    explicit TTabSheet(TComponent* owner = nullptr);
    static void Publish(Properties<TTabSheet>& table);
    const UnicodeString& Caption() const { return FCaption; }
    void SetCaption(UnicodeView caption);
    /// The page control that shows the page, or null.
    TPageControl* PageControl() const;
    /// The page's place among the pages, or -1 outside a page control.
    int PageIndex() const;

private:
    UnicodeString FCaption;
};

/// Clicking a tab activates its page and focuses the tabs; with the tabs focused, Left, Right, Home and End
/// move between the pages.
class TPageControl : public TControl {
    FW_CLASS(TPageControl, TControl)

public:
    explicit TPageControl(TComponent* owner = nullptr);
    /// Adds a page at the end; the first page added becomes the active one.
    TTabSheet* AddPage(UnicodeView caption);
    int PageCount() const;
    /// A page by its place; EListError for a bad index.
    TTabSheet* Pages(int index) const;
    TTabSheet* ActivePage() const { return FActivePage.Get(); }
    /// Shows the page (null, or a page of another control, is ignored) and raises OnChange when the
    /// active page changes.
    void SetActivePage(TTabSheet* page);
    /// The active page's place, or -1.
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    /// The tab of a page, local coordinates; empty for a bad index.
    TRectF TabRect(int index) const;
    /// Where the pages lie, local coordinates.
    TRectF PageRect() const;
    float TabHeight = 24;
    TFont Font;
    TNotifyEvent OnChange;

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;
    void Resize() override;
    void ChildrenChanged() override;

private:
    friend class TTabSheet;
    void PlacePages();
    void SheetsChanged();
    float TabWidth(int index) const;

    Weak<TTabSheet> FActivePage;
};

} // namespace fw
