// Settings kept in the root properties, the handler lists that other components hook into the viewer,
// coordinate conversions and lookups of the root viewers.

#include "viewer/fmxFolian.h"
#include "document/fmxQXDataRootPropsEx.h"

namespace folian {

TQXDataRootProperties* TCustomFolian::RootProperties() const
{
    return FQXData ? FQXData->GetRootProperties() : nullptr;
}

TQXTabNavigationType TCustomFolian::TabNavigation() const
{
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
    return RootProperties()->DarkMode;
}

void TCustomFolian::SetDarkMode(bool value)
{
    if (RootProperties()->DarkMode == value)
        return;
    RootProperties()->DarkMode = value;
    DoOnSetDarkMode();
}

void TCustomFolian::DoOnSetDarkMode()
{
    RepaintControl(true);
}

float TCustomFolian::ZoomPercent() const
{
    return RootProperties()->ZoomPercent;
}

void TCustomFolian::SetZoomPercent(float value)
{
    RootProperties()->ZoomPercent = value;
}

// ---- Handler lists ----

namespace {

/// The root events of a viewer that has root data.
TQXDataRootEvents* EventsOf(TFolianQXData* data)
{
    return data ? data->GetRootEvents() : nullptr;
}

} // namespace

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
    if (!event || !events->OnInsertControl) {
        events->OnInsertControl = event;
        return true;
    }
    return false;
}

void TCustomFolian::DoBeforeSaving()
{
    if (Flags.Has(qxflRoot))
        if (TQXDataRootEvents* events = EventsOf(QXData()))
            events->ExecuteSave();
}

void TCustomFolian::DoOnClear()
{
    if (Flags.Has(qxflRoot))
        if (TQXDataRootEvents* events = EventsOf(QXData()))
            events->ExecuteClear();
}

// ---- Coordinates and lookups ----

fw::TPointF TCustomFolian::ClientToDocument(fw::TPointF p)
{
    float ox = 0, oy = 0;
    FQXData->GetOrigin(ox, oy);
    return {p.X - ox + FQXData->GetHOffs(), p.Y - oy + FQXData->GetVOffs()};
}

fw::TPointF TCustomFolian::DocumentToClient(fw::TPointF p)
{
    float ox = 0, oy = 0;
    FQXData->GetOrigin(ox, oy);
    return {p.X + ox - FQXData->GetHOffs(), p.Y + oy - FQXData->GetVOffs()};
}

bool TCustomFolian::GetItemAt(
    float x, float y, TCustomQXFormattedData*& qxData, int& itemNo, int& offsetInItem, bool strict)
{
    bool inOwner = false;
    qxData = nullptr;
    itemNo = -1;
    offsetInItem = 0;
    FQXData->GetItemAtEx(x, y, qxData, itemNo, offsetInItem, strict, false, inOwner, false, true);
    return itemNo != -1;
}

TCustomFolian* TCustomFolian::GetAbsRootFolian()
{
    return dynamic_cast<TCustomFolian*>(FQXData->GetAbsoluteRootData()->GetParentControl());
}

TCustomFolian* TCustomFolian::GetRootFolian()
{
    return dynamic_cast<TCustomFolian*>(FQXData->GetRootData()->GetParentControl());
}

TCustomQXFormattedData* TCustomFolian::GetTopLevelQXData()
{
    if (!FQXData)
        return nullptr;
    TCustomQXData* top = FQXData->GetTopLevelChosenQXData();
    return top && top->InheritsFrom(TCustomQXFormattedData::StaticClass()) ? static_cast<TCustomQXFormattedData*>(top)
                                                                           : FQXData.get();
}

} // namespace folian
