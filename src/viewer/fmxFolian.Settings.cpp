// Settings kept in the root properties, the handler lists that other components hook into the viewer,
// coordinate conversions and lookups of the root viewers.

#include "viewer/fmxFolian.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "framework/core/fwScopeGuard.h"

namespace folian {

// Gives access to settings that live in the document or its root properties, and converts points
// between the viewport and the document. RootProperties is the common gate to the shared settings
// and returns null without a document. Numbered getters and setters map an enumeration value to
// one field; the setters may create the document parameters, while the getters read them only if
// they exist. Handler lists belong to the root events, which EventsOf finds or reports as null.
TQXDataRootProperties* TCustomFolian::RootProperties() const
{
    return FQXData ? FQXData->GetRootProperties() : nullptr;
}

TQXTabNavigationType TCustomFolian::TabNavigation() const
{
    // Kept in the document itself rather than in the root properties, so FQXData has to exist.
    return FQXData->TabNavigation;
}

void TCustomFolian::SetTabNavigation(TQXTabNavigationType value)
{
    FQXData->TabNavigation = value;
}

int TCustomFolian::FirstJumpNo() const
{
    return FQXData->FFirstJumpNo;
}

void TCustomFolian::SetFirstJumpNo(int value)
{
    FQXData->FFirstJumpNo = value;
}

bool TCustomFolian::DarkMode() const
{
    return RootSetting(&TQXDataRootProperties::DarkMode);
}

void TCustomFolian::SetDarkMode(bool value)
{
    TQXDataRootProperties* props = RootProperties();
    // An unchanged value ends here and causes no repaint.
    if (!props || props->DarkMode == value)
        return;
    props->DarkMode = value;
    DoOnSetDarkMode();
}

void TCustomFolian::DoOnSetDarkMode()
{
    RepaintControl(true);
}

bool TCustomFolian::UseFMXThemes() const
{
    return RootSetting(&TQXDataRootProperties::UseThemes);
}

void TCustomFolian::SetUseFMXThemes(bool value)
{
    TQXDataRootProperties* props = RootProperties();
    if (!props || props->UseThemes == value)
        return;
    props->UseThemes = value;
    // Reset before the repaint, so that painting does not start from the background state of the
    // former setting.
    FQXData->ResetAniBackground();
    RepaintControl(true);
}

float TCustomFolian::ZoomPercent() const
{
    return RootSetting(&TQXDataRootProperties::ZoomPercent);
}

void TCustomFolian::SetZoomPercent(float value)
{
    SetRootSetting(&TQXDataRootProperties::ZoomPercent, value);
}

// ---- Settings by number, as undo records restore them ----
//
// A value that names no member of its enumeration (in its low byte) is ignored.

void TCustomFolian::SetIntProperty(TQXIntProperty prop, int value)
{
    // Only the background style and the BiDi mode use the low byte: 258 becomes 2, and -1 becomes
    // 255. Units and orientation are checked with the full value.
    const int lowByte = value & 0xFF;
    // The document parameters are made when one of them is set; without root properties there are none.
    const auto params = [this]() -> TQXDocParameters* {
        // Called only after a value has been accepted, because GetDocParameters makes the
        // parameters as a side effect.
        TQXDataRootProperties* props = RootProperties();
        return props ? props->GetDocParameters() : nullptr;
    };
    switch (prop) {
    case qxipLeftMargin:
        LeftMargin = value;
        break;
    case qxipRightMargin:
        RightMargin = value;
        break;
    case qxipTopMargin:
        TopMargin = value;
        break;
    case qxipBottomMargin:
        BottomMargin = value;
        break;
    case qxipMaxTextWidth:
        MaxTextWidth = value;
        break;
    case qxipMinTextWidth:
        MinTextWidth = value;
        break;
    case qxipBackgroundStyle:
        // An ordinal without a matching member gives an empty result, and the present style stays.
        if (auto style = fw::EnumFromOrdinal<TBackgroundStyle>(lowByte))
            SetBackgroundStyle(*style);
        break;
    case qxipColor:
        // The counterpart of the cast in GetIntProperty: 0xFF000000 travels as -16777216 and comes
        // back unchanged.
        SetColor(static_cast<fw::TAlphaColor>(value));
        break;
    case qxipBiDiMode: {
        // The low byte cannot be negative, so the upper bound is the only test needed. It relies
        // on qxbdRightToLeft being the highest member.
        if (lowByte > qxbdRightToLeft)
            break;
        // Formatting is held back while the mode changes. The earlier state is remembered, so a
        // caller that had already switched formatting off finds it still off afterwards.
        const bool wasSkipping = FQXData->State.Has(qxstSkipFormatting);
        FQXData->State.Include(qxstSkipFormatting);
        fw::ScopeGuard restore([&] {
            if (!wasSkipping)
                FQXData->State.Exclude(qxstSkipFormatting);
        });
        SetBiDiMode(static_cast<TQXBiDiMode>(lowByte));
        break;
    }
    case qxipDPUnits:
        // The number is checked before params() runs, so a bad one creates no document parameters.
        if (auto units = fw::EnumFromOrdinal<TQXUnits>(value))
            if (TQXDocParameters* dp = params())
                dp->Units = *units;
        break;
    case qxipDPOrientation:
        if (auto orientation = fw::EnumFromOrdinal<fw::TPrinterOrientation>(value))
            if (TQXDocParameters* dp = params())
                dp->Orientation = *orientation;
        break;
    case qxipDPTitlePage:
        // Any value other than 0 means true; the getter returns 1 for it.
        if (TQXDocParameters* dp = params())
            dp->TitlePage = value != 0;
        break;
    case qxipDPFacingPages:
        if (TQXDocParameters* dp = params())
            dp->FacingPages = value != 0;
        break;
    case qxipDPMirrorMargins:
        if (TQXDocParameters* dp = params())
            dp->MirrorMargins = value != 0;
        break;
    }
}

int TCustomFolian::GetIntProperty(TQXIntProperty prop)
{
    TQXDataRootProperties* props = RootProperties();
    // Asks whether the parameters exist before fetching them, so that reading a property never
    // creates them. With none, the document values below read as 0.
    const TQXDocParameters* params = props && props->IsDocParametersAssigned() ? props->GetDocParameters() : nullptr;
    switch (prop) {
    case qxipLeftMargin:
        return LeftMargin;
    case qxipRightMargin:
        return RightMargin;
    case qxipTopMargin:
        return TopMargin;
    case qxipBottomMargin:
        return BottomMargin;
    case qxipMaxTextWidth:
        return MaxTextWidth;
    case qxipMinTextWidth:
        return MinTextWidth;
    case qxipBackgroundStyle:
        return BackgroundStyle();
    case qxipColor:
        return static_cast<int>(FColor);
    case qxipBiDiMode:
        return BiDiMode();
    case qxipDPUnits:
        return params ? params->Units : 0;
    case qxipDPOrientation:
        return params ? params->Orientation : 0;
    case qxipDPTitlePage:
        return params && params->TitlePage ? 1 : 0;
    case qxipDPFacingPages:
        return params && params->FacingPages ? 1 : 0;
    case qxipDPMirrorMargins:
        return params && params->MirrorMargins ? 1 : 0;
    }
    return 0;
}

void TCustomFolian::SetFloatProperty(TQXFloatProperty prop, double value)
{
    TQXDataRootProperties* props = RootProperties();
    if (!props)
        return;
    // Fetched before the switch, so the parameters are made whichever property is being set.
    TQXDocParameters& params = *props->GetDocParameters();
    switch (prop) {
    case qxfpDPLeftMargin:
        params.LeftMargin = value;
        break;
    case qxfpDPRightMargin:
        params.RightMargin = value;
        break;
    case qxfpDPTopMargin:
        params.TopMargin = value;
        break;
    case qxfpDPBottomMargin:
        params.BottomMargin = value;
        break;
    case qxfpDPHeaderY:
        params.HeaderY = value;
        break;
    case qxfpDPFooterY:
        params.FooterY = value;
        break;
    }
}

double TCustomFolian::GetFloatProperty(TQXFloatProperty prop)
{
    TQXDataRootProperties* props = RootProperties();
    const TQXDocParameters* params = props && props->IsDocParametersAssigned() ? props->GetDocParameters() : nullptr;
    switch (prop) {
    case qxfpDPLeftMargin:
        // These numbers answer for parameters that do not exist yet. They should agree with the
        // values of newly made ones, or the same margin would read differently before and after
        // creation.
        return params ? params->LeftMargin : 1.25;
    case qxfpDPRightMargin:
        return params ? params->RightMargin : 1.25;
    case qxfpDPTopMargin:
        return params ? params->TopMargin : 1.0;
    case qxfpDPBottomMargin:
        return params ? params->BottomMargin : 1.0;
    case qxfpDPHeaderY:
        return params ? params->HeaderY : 0.5;
    case qxfpDPFooterY:
        return params ? params->FooterY : 0.5;
    }
    return 0;
}

void TCustomFolian::SetStrProperty(TQXStrProperty prop, const TQXUnicodeString& value)
{
    TQXDataRootProperties* props = RootProperties();
    if (!props)
        return;
    // As with the numeric setter, storing a text makes the parameters if there are none yet.
    TQXDocParameters& params = *props->GetDocParameters();
    switch (prop) {
    case qxspDPTitle:
        params.Title = value;
        break;
    case qxspDPAuthor:
        params.Author = value;
        break;
    case qxspDPComments:
        params.Comments = value;
        break;
    }
}

TQXUnicodeString TCustomFolian::GetStrProperty(TQXStrProperty prop)
{
    TQXDataRootProperties* props = RootProperties();
    // Missing parameters read as an empty string, which a caller cannot tell from a title or
    // author that was set to empty.
    if (!props || !props->IsDocParametersAssigned())
        return {};
    const TQXDocParameters& params = *props->GetDocParameters();
    switch (prop) {
    case qxspDPTitle:
        return params.Title;
    case qxspDPAuthor:
        return params.Author;
    case qxspDPComments:
        return params.Comments;
    }
    return {};
}

// ---- Handler lists ----

namespace {

/// The root events of a viewer that has root data.
TQXDataRootEvents* EventsOf(TFolianQXData* data)
{
    // The null result is what lets callers skip their work quietly when there is no document.
    return data ? data->GetRootEvents() : nullptr;
}

} // namespace

// Each use defines a pair of methods for one list. List is the name of a member of the root events
// and is written after events->, so it must match that member exactly. The component identifies
// the entry on removal, and both methods do nothing without root events.
#define FOLIAN_HANDLER_LIST(Register, Unregister, List)                                                                \
    void TCustomFolian::Register(fw::TComponent* component, fw::TNotifyEvent event)                                    \
    {                                                                                                                  \
        if (TQXDataRootEvents* events = EventsOf(QXData()))                                                            \
            events->RegisterEventHandler(component, std::move(event), events->List);                                   \
    }                                                                                                                  \
    void TCustomFolian::Unregister(fw::TComponent* component)                                                          \
    {                                                                                                                  \
        if (TQXDataRootEvents* events = EventsOf(QXData()))                                                            \
            events->UnregisterEventHandler(component, events->List);                                                   \
    }

// The method names must be spelled as the class declares them, and that differs: the save and
// clear pairs use UnRegister, the others Unregister.
FOLIAN_HANDLER_LIST(
    RegisterStyleTemplatesChangeHandler, UnregisterStyleTemplatesChangeHandler, StyleTemplatesChangeHandlers)
FOLIAN_HANDLER_LIST(RegisterHScrollHandler, UnregisterHScrollHandler, HScrollHandlers)
FOLIAN_HANDLER_LIST(RegisterVScrollHandler, UnregisterVScrollHandler, VScrollHandlers)
FOLIAN_HANDLER_LIST(RegisterSaveHandler, UnRegisterSaveHandler, SaveHandlers)
FOLIAN_HANDLER_LIST(RegisterClearHandler, UnRegisterClearHandler, ClearHandlers)
FOLIAN_HANDLER_LIST(RegisterResizeHandler, UnregisterResizeHandler, ResizeHandlers)
FOLIAN_HANDLER_LIST(RegisterBeforeResizeHandler, UnregisterBeforeResizeHandler, BeforeResizeHandlers)

#undef FOLIAN_HANDLER_LIST

bool TCustomFolian::SetInsertControlHandler(const TQXControlEvent& event)
{
    TQXDataRootEvents* events = EventsOf(QXData());
    if (!events)
        return false;
    // There is a single slot. An empty event always clears it, and a handler is accepted only
    // while it is free: after A is set, B is refused with false until an empty event has been
    // passed.
    if (!event || !events->OnInsertControl) {
        events->OnInsertControl = event;
        return true;
    }
    return false;
}

void TCustomFolian::DoBeforeSaving()
{
    // Only a viewer flagged as root runs the save handlers, so saving an inner viewer does not
    // notify them.
    if (Flags.Has(qxflRoot))
        if (TQXDataRootEvents* events = EventsOf(QXData()))
            events->ExecuteSave();
}

void TCustomFolian::DoOnClear()
{
    // The same root test as for saving keeps the clearing of an inner viewer from reaching the
    // handlers.
    if (Flags.Has(qxflRoot))
        if (TQXDataRootEvents* events = EventsOf(QXData()))
            events->ExecuteClear();
}

// ---- Coordinates and lookups ----

fw::TPointF TCustomFolian::ClientToDocument(fw::TPointF p)
{
    float ox = 0, oy = 0;
    FQXData->GetOrigin(ox, oy);
    // Takes off the document's origin and adds the scroll offset: client x 50 with origin 10 and
    // offset 200 gives 240.
    return {p.X - ox + FQXData->GetHOffs(), p.Y - oy + FQXData->GetVOffs()};
}

fw::TPointF TCustomFolian::DocumentToClient(fw::TPointF p)
{
    float ox = 0, oy = 0;
    FQXData->GetOrigin(ox, oy);
    // The exact inverse of ClientToDocument: 240 with origin 10 and offset 200 gives 50 again. A
    // change to one needs the same change in the other.
    return {p.X + ox - FQXData->GetHOffs(), p.Y + oy - FQXData->GetVOffs()};
}

fw::TPointF TCustomFolian::ClientToDocumentOf(TCustomQXFormattedData& data, fw::TPointF p)
{
    // The absolute conversion counts from the outermost document's origin, which ClientToDocument has taken
    // off already, and moves the point into the nested document from there.
    p = ClientToDocument(p);
    float ox = 0, oy = 0;
    FQXData->GetOriginEx(ox, oy);
    p.X += ox;
    p.Y += oy;
    // Changes the coordinates in place, so the origin has to be added before this call.
    data.RotateCoordsFromScreenToDocAbs(p.X, p.Y);
    return p;
}

bool TCustomFolian::GetItemAt(
    float x, float y, TCustomQXFormattedData*& qxData, int& itemNo, int& offsetInItem, bool strict)
{
    // Required by GetItemAtEx as an output, but not reported to the caller.
    bool inOwner = false;
    // The outputs are reset first, so a miss leaves null, -1 and 0 instead of whatever the caller
    // passed in. The final test depends on that -1.
    qxData = nullptr;
    itemNo = -1;
    offsetInItem = 0;
    FQXData->GetItemAtEx(x, y, qxData, itemNo, offsetInItem, strict, false, inOwner, false, true);
    return itemNo != -1;
}

TCustomFolian* TCustomFolian::GetAbsRootFolian()
{
    // The cast gives null when the document sits in some other kind of control or in none;
    // ShowPopupMenu then falls back to the viewer itself.
    return dynamic_cast<TCustomFolian*>(FQXData->GetAbsoluteRootData()->GetParentControl());
}

TCustomFolian* TCustomFolian::GetRootFolian()
{
    // Starts from GetRootData instead of the absolute root, so the two lookups may give different
    // viewers. The result can be null here too.
    return dynamic_cast<TCustomFolian*>(FQXData->GetRootData()->GetParentControl());
}

TCustomQXFormattedData* TCustomFolian::GetTopLevelQXData()
{
    if (!FQXData)
        return nullptr;
    TCustomQXData* top = FQXData->GetTopLevelChosenQXData();
    // The class is checked before the static cast. If nothing suitable is chosen, the viewer's own
    // document is returned, so the result is null only when FQXData is.
    return top && top->InheritsFrom(TCustomQXFormattedData::StaticClass()) ? static_cast<TCustomQXFormattedData*>(top)
                                                                           : FQXData.get();
}

} // namespace folian
