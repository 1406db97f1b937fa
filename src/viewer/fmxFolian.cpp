/*
 * Sets up and tears down the viewer, keeps its style sheet, colours and background in step with
 * the root document, and paints it. `Init` creates the document before the settings that depend on
 * it, and `Dispose` takes everything apart while the document can still be reached. Style
 * resources flow from the framework into the document's root properties, and from there the
 * selection colour goes on into the style sheet. Painting runs from the document area to the
 * document, or to a plain notice when no style sheet is assigned. Scrolling and painting can run
 * host code that destroys the viewer, so they check a weak reference before going on.
 */
#include "viewer/fmxFolian.h"

#include "document/fmxQXDocParams.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXMessages.h"
#include "framework/controls/fwSelectionPoint.h"
#include "framework/controls/fwStyle.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXAnimator.h"
#include "viewer/fmxQXDocProp.h"
#include "viewer/fmxQXFMXSelHandles.h"
#include "viewer/fmxQXSmartPopup.h"

namespace folian {

// ---- The destroy informer ----

void TQXDestroyInformer::Release()
{
    // The last holder deletes the informer, which can happen after the viewer is gone. `Dispose`
    // sets `ControlDestroyed` for that case, and `Owner` is then not touched. A living viewer
    // drops its pointer only if it still refers to this informer.
    if (--RefCount > 0)
        return;
    if (!ControlDestroyed && Owner && Owner->DestroyInformer() == this)
        Owner->SetDestroyInformer(nullptr);
    delete this;
}

// ---- Life ----

TCustomFolian::TCustomFolian(fw::TComponent* owner) : TQXScroller(owner) { }

// The teardown is in `Dispose`, because virtual calls made from a destructor no longer reach
// derived classes.
TCustomFolian::~TCustomFolian() = default;

// Needs the root document, so `Dispose` calls it before it resets `FQXData`.
void TCustomFolian::DisposeSettings()
{
    // The button goes with the document's `Clear`; the settings that it painted with go after it.
    SetSmartPopupProperties(nullptr);
    FDocObjects.reset();
    FDocument.reset();
    // The handles hold plain pointers to the points, so they let go of them before the points are
    // destroyed.
    if (TQXDataRootProperties* props = RootProperties(); props && props->FMXSelectionHandles)
        props->FMXSelectionHandles->Clear();
    for (fw::Owned<fw::TSelectionPoint>& point : FStyleSelPoints)
        point.reset();
}

void TCustomFolian::Init()
{
    Inherited::Init();
    // The document comes first: `ReadStyleResources` below returns without doing anything while
    // `FQXData` is null.
    FQXData = GetDataClass().Create(this);
    Events.QXData = FQXData.get();
    FBackgroundProperties = fw::Make<TQXBackgroundProperties>(true, this);
    // A change of the settings and a change of the picture inside them end in the same handler.
    FBackgroundProperties->OnChange = fw::TNotifyEvent(this, &TCustomFolian::DoOnBackgroundPictureChange);
    FBackgroundProperties->Picture()->OnChange = TQXNotifyEvent(this, &TCustomFolian::DoOnBackgroundPictureChange);
    SetSize({100, 40});
    // The long tap feeds the word selection in `ProcessGesture`. Both gestures go into the default
    // set and the current set, so that the two agree.
    Touch.DefaultInteractiveGestures.Include(fw::igLongTap);
    Touch.DefaultInteractiveGestures.Include(fw::igDoubleTap);
    Touch.InteractiveGestures.Include(fw::igLongTap);
    Touch.InteractiveGestures.Include(fw::igDoubleTap);
    FDocument = CreateDocumentProperty();
    // The framework applied the style before the root document existed.
    ReadStyleResources();
    CreateInternalPopupMenu();
    // The queue keeps handlers bound to this viewer, so `Dispose` has to unregister them.
    if (TQXMessagingSystem* queue = QXMessagingSystem()) {
        queue->RegisterMessageHandler(this, QXWM_EVENT, TQXMessageHandler(this, &TCustomFolian::WMQXEvent));
        queue->RegisterMessageHandler(this, QXWM_DRAGDROP, TQXMessageHandler(this, &TCustomFolian::WMQXDragDrop));
        queue->RegisterMessageHandler(this, QXWM_SELECTALL, TQXMessageHandler(this, &TCustomFolian::WMQXSelectAll));
    }
}

void TCustomFolian::Dispose()
{
    FDestroying = true;
    // From here on no queued message may reach a viewer that is partly taken apart. The timers go
    // before the document for the same reason.
    if (TQXMessagingSystem* queue = QXMessagingSystem())
        queue->UnRegister(this);
    // The viewer may go from a click on its own menu, which is still on the stack.
    fw::DeleteLater(fw::Owned<fw::TObject>(FInternalPopupMenu.release()));
    FScrollTimer.reset();
    FLayoutTimer.reset();
    FAnimationTimer.reset();
    DisposeLiveSpelling();
    // The document is cleared while the background and every virtual member still work.
    if (FQXData)
        Clear();
    DisposeSettings();
    FQXData.reset();
    FRTFReadProperties.reset();
    // `Events` holds a plain pointer, which would otherwise still point to the destroyed document.
    Events.QXData = nullptr;
    FBackgroundProperties.reset();
    // Holders may keep the informer longer than the viewer lives; this flag tells them, and
    // `Release`, that the viewer is gone.
    if (FDestroyInformer)
        FDestroyInformer->ControlDestroyed = true;
    // The style is let go directly and not through `SetStyle`, which would raise the host's change
    // events and could repaint.
    if (FStyle) {
        FStyle->RemoveFreeNotification(this);
        FStyle = nullptr;
    }
    Inherited::Dispose();
}

fw::ClassRef<TFolianQXData> TCustomFolian::GetDataClass()
{
    return fw::ClassOf<TFolianQXData>();
}

fw::Owned<TCustomQXDocumentArea> TCustomFolian::CreateDocumentArea()
{
    return fw::Make<TQXDocumentArea>();
}

// ---- Style sheet, colours, background ----

void TCustomFolian::SetStyle(TQXStyle* value)
{
    if (value == FStyle)
        return;
    // The "before" event fires while the old style is still in place. The "after" event comes once
    // the document and the selection colours use the new one, and not at all when the style is set
    // to null.
    if (FStyle) {
        if (OnBeforeQXStyleChanged)
            OnBeforeQXStyleChanged(this);
        FStyle->RemoveFreeNotification(this);
    }
    FStyle = value;
    Events.Style = value;
    if (FQXData)
        if (TQXDataRootProperties* props = FQXData->GetRootProperties())
            props->OwnerStyle = value;
    AdjustSelectionColors();
    if (FStyle) {
        if (OnAfterQXStyleChanged)
            OnAfterQXStyleChanged(this);
        FStyle->FreeNotification(this);
    }
    // This asks for a repaint only; the document is not formatted anew here. A document inside a
    // page-layout host is not repainted from here.
    if ((ComponentState().Has(fw::csDesigning) || FOptions.Has(qxoFormatInvalidate)) && FQXData
        && !FQXData->GetPaginexInterface())
        RepaintControl(true);
}

void TCustomFolian::SetAllowSelection(bool value)
{
    if (value)
        FOptions.Include(qxoAllowSelection);
    else
        FOptions.Exclude(qxoAllowSelection);
}

void TCustomFolian::SetSingleClick(bool value)
{
    if (value)
        FOptions.Include(qxoSingleClick);
    else
        FOptions.Exclude(qxoSingleClick);
}

fw::TAlphaColor TCustomFolian::GetColor() const
{
    // Zero means "not set": the style's colour applies then, or opaque white without a style. A
    // value such as 0x00FFFFFF counts as set, although its alpha is zero.
    if (FColor != 0)
        return FColor;
    return FStyle ? FStyle->Color() : 0xFFFFFFFF;
}

void TCustomFolian::SetColor(fw::TAlphaColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    // The animators are reset even when `qxoFormatInvalidate` is off and no repaint follows.
    if (TQXAnimatorList* animators = FQXData ? FQXData->AnimatorList() : nullptr)
        animators->ResetBackground();
    if (FOptions.Has(qxoFormatInvalidate))
        RepaintControl(true);
}

fw::TAlphaColor TCustomFolian::GetHoverColor(fw::TAlphaColor color) const
{
    // Zero asks for the style's hover colour; without a style it is returned as it is.
    if (color != 0 || !FStyle)
        return color;
    return FStyle->HoverColor();
}

void TCustomFolian::SetBackgroundProperties(const TQXBackgroundProperties& value)
{
    FBackgroundProperties->Assign(&value);
    DoOnBackgroundPictureChange(FBackgroundProperties.get());
}

TBackgroundStyle TCustomFolian::BackgroundStyle() const
{
    return FBackgroundProperties->GetBackgroundStyle();
}

void TCustomFolian::SetBackgroundStyle(TBackgroundStyle value)
{
    FBackgroundProperties->SetBackgroundStyle(value);
    DoOnBackgroundPictureChange(FBackgroundProperties.get());
}

void TCustomFolian::DoOnBackgroundPictureChange(fw::TObject* /*sender*/)
{
    // Without `qxoFormatInvalidate` the change shows at the next repaint that something else
    // causes.
    if (FOptions.Has(qxoFormatInvalidate))
        RepaintControl(true);
}

void TCustomFolian::AdjustSelectionColors()
{
    // The colours are written into the style sheet itself, so other viewers that use the same
    // sheet get them too. The option `qxoDefaultSelectionFill` has to be on.
    if (!FOptions.Has(qxoDefaultSelectionFill) || !FStyle || !FQXData)
        return;
    TQXDataRootProperties* props = FQXData->GetRootProperties();
    if (!props || !props->SelectionFill())
        return;
    // The alpha is split off into the opacity. A fill of 0x663399FF gives the selection colour
    // 0xFF3399FF, the inactive colour 0x803399FF and an opacity made from 0x66.
    const fw::TAlphaColor k = props->SelectionFill()->Color;
    FStyle->SetSelColor(k | 0xFF000000);
    FStyle->SetInactiveSelColor((k & 0x00FFFFFF) | 0x80000000);
    FStyle->SetSelOpacity(GetQXOpacity(static_cast<std::uint8_t>(k >> 24)));
}

void TCustomFolian::ApplyStyle()
{
    Inherited::ApplyStyle();
    ReadStyleResources();
}

void TCustomFolian::ReadStyleResources()
{
    // Runs from both `ApplyStyle` and `Init`, since the first may come before the document exists.
    // Inner viewers leave the root properties alone.
    if (!FQXData || !Flags.Has(qxflRoot))
        return;
    TQXDataRootProperties* props = FQXData->GetRootProperties();
    if (!props)
        return;
    // At design time the selection resource is skipped, so this path does not write its colours
    // into the style sheet.
    if (!ComponentState().Has(fw::csDesigning))
        if (const fw::TStyleResource* r = FindStyleResource("selection"); r && r->Kind == fw::srkBrush) {
            const fw::TBrush fill(fw::bkSolid, r->Color);
            props->SetSelectionFill(&fill);
            AdjustSelectionColors();
        }
    ApplySelectionPointStyle();
    if (const fw::TStyleResource* r = FindStyleResource("foreground"); r && r->Kind == fw::srkBrush)
        props->TextColor = r->Color;
}

void TCustomFolian::FreeStyle()
{
    Inherited::FreeStyle();
    // Only the handles' pointers are cleared. The points stay in `FStyleSelPoints` until the next
    // style is applied or the viewer is disposed of.
    if (TQXDataRootProperties* props = RootProperties(); props && props->FMXSelectionHandles)
        props->FMXSelectionHandles->Clear();
}

void TCustomFolian::Notification(fw::TComponent* component, fw::TOperation operation)
{
    Inherited::Notification(component, operation);
    // Going through `SetStyle` also clears the pointers in `Events` and in the root properties,
    // which would otherwise outlive the style.
    if (operation == fw::opRemove && component == FStyle && component)
        SetStyle(nullptr);
}

void TCustomFolian::Loaded()
{
    Inherited::Loaded();
    if (Form() && FStyle)
        Format();
}

void TCustomFolian::SetBiDiModeQX(TQXBiDiMode value)
{
    if (value == FBiDiMode)
        return;
    // The inherited setter comes first, so that `Format` below works with the new mode. With
    // `qxstSkipFormatting` the selection is still dropped, but the formatting is left out.
    Inherited::SetBiDiModeQX(value);
    if (FQXData) {
        FQXData->Deselect(nullptr, true);
        if (!FQXData->State.Has(qxstSkipFormatting))
            Format();
    }
}

void TCustomFolian::DoEnter()
{
    Inherited::DoEnter();
    // The style keeps a separate colour for the inactive selection, so a change of focus calls for
    // a repaint; `DoExit` does the same.
    if (FStyle)
        RepaintControl(true);
}

void TCustomFolian::DoExit()
{
    Inherited::DoExit();
    if (FStyle)
        RepaintControl(true);
}

void TCustomFolian::InplaceRedrawing(bool refresh)
{
    // This viewer refreshes only on request, but an inplace editor that is itself a viewer always
    // does, and so do the editors nested in it.
    if (refresh && FQXData)
        FQXData->Refresh();
    if (auto* editor = dynamic_cast<TCustomFolian*>(GetInplaceEditor()))
        editor->InplaceRedrawing(true);
}

void TCustomFolian::AfterVScroll()
{
    // Scrolling that the formatting itself causes is ignored, because the document is not complete
    // yet.
    if (!FQXData || FQXData->State.Has(qxstFormatting) || FQXData->State.Has(qxstFormattingPart))
        return;
    // Each step below may run code that destroys the viewer, so the reference is tested again
    // before every one of them.
    fw::Weak<TCustomFolian> self(this);
    Inherited::AfterVScroll();
    if (self)
        if (TQXDataRootEvents* events = FQXData->GetRootEvents())
            events->ExecuteAfterVScroll();
    if (self)
        GenerateMouseMove();
    if (self)
        FQXData->AfterVScroll();
    if (self)
        InplaceRedrawing(false);
}

void TCustomFolian::AfterHScroll()
{
    // The same order and checks as in `AfterVScroll`: inherited work, events, mouse position,
    // document, inplace editor.
    if (!FQXData || FQXData->State.Has(qxstFormatting) || FQXData->State.Has(qxstFormattingPart))
        return;
    fw::Weak<TCustomFolian> self(this);
    Inherited::AfterHScroll();
    if (self)
        if (TQXDataRootEvents* events = FQXData->GetRootEvents())
            events->ExecuteAfterHScroll();
    if (self)
        GenerateMouseMove();
    if (self)
        FQXData->AfterHScroll();
    if (self)
        InplaceRedrawing(false);
}

void TCustomFolian::AniMouseDown(bool touch, float x, float y)
{
    // While a selection is being made the inherited handling is skipped. The state is read from
    // the top-level document, so it also covers a selection that runs across inner viewers.
    TCustomQXFormattedData* top = GetTopLevelQXData();
    if (top && top->State.Has(qxstMakingSelection))
        return;
    Inherited::AniMouseDown(touch, x, y);
}

void TCustomFolian::AniMouseMove(bool touch, float x, float y)
{
    TCustomQXFormattedData* top = GetTopLevelQXData();
    if (top && top->State.Has(qxstMakingSelection))
        return;
    Inherited::AniMouseMove(touch, x, y);
}

bool TCustomFolian::IsAddToContent(fw::TControl& child) const
{
    // The framework selection points stand over the viewer and do not scroll with the document.
    for (const fw::Owned<fw::TSelectionPoint>& point : FStyleSelPoints)
        if (point.get() == &child)
            return false;
    return Inherited::IsAddToContent(child);
}

// ---- Painting ----

void TCustomFolian::DrawDesignInfo(fw::TCanvas& canvas, const fw::TRectF& rect, const TQXUnicodeString& text)
{
    canvas.Fill() = fw::TBrush(fw::bkSolid, GetColor());
    canvas.FillRect(rect);
    fw::TFont font(u"MS Sans Serif", 10);
    fw::TTextLayout layout(font, u"");
    layout.SetColor(0xFF000000);
    float y = rect.Top;
    // Lines break at carriage returns and, within a line, between words where the rectangle ends.
    std::size_t start = 0;
    // The `<=` lets an empty last line count: "a\r" gives "a" and then an empty line. After the
    // last line `start` is one past the size, which ends the loop.
    while (start <= text.size() && y < rect.Bottom) {
        std::size_t end = text.find(u'\r', start);
        if (end == TQXUnicodeString::npos)
            end = text.size();
        TQXUnicodeString line = text.substr(start, end - start);
        while (y < rect.Bottom) {
            layout.SetText(line);
            std::size_t fit = line.size();
            // `fit` moves back from blank to blank until the text before it is narrow enough. If
            // "one two three" is too wide, `fit` goes from 13 to 7 and "one two" is tried. A first
            // word wider than the rectangle is drawn whole and runs over the edge.
            while (fit > 0 && layout.PrefixWidth(static_cast<int>(fit)) > rect.Width()) {
                std::size_t blank = line.rfind(u' ', fit - 1);
                if (blank == TQXUnicodeString::npos || blank == 0)
                    break;
                fit = blank;
            }
            layout.SetText(line.substr(0, fit));
            layout.SetTopLeft({rect.Left, y});
            layout.Draw(canvas);
            y += layout.Height();
            if (fit >= line.size())
                break;
            // The blank at the break is dropped, so the next line starts with "three" and not with
            // a space.
            line = line.substr(line[fit] == u' ' ? fit + 1 : fit);
        }
        start = end + 1;
    }
}

TCustomFolian* TQXDocumentArea::GetFolian() const
{
    // The cast is unchecked: the area has to belong to a `TCustomFolian`, or to no control at all,
    // in which case `Paint` does nothing.
    return static_cast<TCustomFolian*>(FQXControl);
}

void TQXDocumentArea::Paint(fw::TCanvas& canvas, const fw::TRectF& area)
{
    TCustomFolian* viewer = GetFolian();
    if (!viewer)
        return;
    const fw::TRectF r = GetClipRect();
    if (viewer->Style()) {
        // The client rectangle starts at the viewer's own origin; the clip rectangle `r` and the
        // `area` to repaint are passed separately.
        const fw::TRectF client{0, 0, viewer->Width(), viewer->Height()};
        // A host's handler may close the viewer from the painting.
        const fw::Weak<TCustomFolian> alive(viewer);
        viewer->QXData()->PaintBuffered(r, client, area);
        if (alive && viewer->OnPaint)
            viewer->OnPaint(viewer, canvas, false);
        return;
    }
    TQXUnicodeString name = viewer->Name();
    // Without a style the document is not painted and `OnPaint` is not raised. The `\r` is the
    // line break that `DrawDesignInfo` looks for.
    viewer->DrawDesignInfo(
        canvas, r, u"Style is not defined\rCreate a TQXStyle object and assign it to " + name + u".Style");
}

} // namespace folian
