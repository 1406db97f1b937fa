// The viewer's events as the root document raises them. All are raised at once on the viewer, except the
// hyperlink jump, which is posted and raised once the code that caused it has returned.

#include "viewer/fmxFolianQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXMessages.h"
#include "framework/core/fwPlatform.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXFMXSelHandles.h"

#include <cmath>

namespace folian {

// Reports whether the application has set a handler, without calling it. This and the similar
// queries below read the handler on the viewer at each call, so a handler assigned or removed
// later counts at once. FFolian must not be null.
bool TFolianQXData::IsAssignedQXMouseUp()
{
    return static_cast<bool>(FFolian->OnQXMouseUp);
}

bool TFolianQXData::IsAssignedQXMouseDown()
{
    return static_cast<bool>(FFolian->OnQXMouseDown);
}

bool TFolianQXData::IsAssignedQXRightClick()
{
    return static_cast<bool>(FFolian->OnQXRightClick);
}

bool TFolianQXData::IsAssignedJump()
{
    return static_cast<bool>(FFolian->OnJump);
}

bool TFolianQXData::IsAssignedQXDblClick()
{
    return static_cast<bool>(FFolian->OnQXDblClick);
}

bool TFolianQXData::IsAssignedCheckpointVisible()
{
    return static_cast<bool>(FFolian->OnCheckpointVisible);
}

void TFolianQXData::DoQXMouseMove(int id)
{
    if (FFolian->OnQXMouseMove)
        FFolian->OnQXMouseMove(FFolian, id);
}

void TFolianQXData::DoQXMouseDown(fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y)
{
    if (FFolian->OnQXMouseDown)
        FFolian->OnQXMouseDown(FFolian, button, shift, itemNo, x, y);
}

void TFolianQXData::DoQXMouseUp(fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y)
{
    if (IsAssignedQXMouseUp())
        FFolian->OnQXMouseUp(FFolian, button, shift, itemNo, x, y);
}

void TFolianQXData::DoQXRightClick(const TQXUnicodeString& clickedWord, int styleNo, float x, float y)
{
    if (FFolian->OnQXRightClick)
        FFolian->OnQXRightClick(FFolian, clickedWord, styleNo, x, y);
}

void TFolianQXData::DoQXDblClick(const TQXUnicodeString& clickedWord, int styleNo)
{
    if (FFolian->OnQXDblClick)
        FFolian->OnQXDblClick(FFolian, clickedWord, styleNo);
}

void TFolianQXData::DoCheckpointVisible(TQXCPInfo* checkpoint)
{
    if (FFolian->OnCheckpointVisible)
        FFolian->OnCheckpointVisible(FFolian, checkpoint);
}

// Sends only the id, wrapped in a message object. It does not check OnJump here, so a caller that
// wants to skip unhandled jumps can ask IsAssignedJump first.
void TFolianQXData::DoJump(int id)
{
    fw::TControl* target = GetAbsoluteRootData()->GetParentControl();
    // With no parent control on the absolute root there is nothing to post to, and the jump is
    // dropped silently.
    if (target)
        QXPostMessage(target, QXWM_EVENT, 0, fw::Make<TQXJumpMessageData>(id), true);
}

void TFolianQXData::DoSelect()
{
    if (!IsRoot()) {
        Inherited::DoSelect();
        return;
    }
    // During destruction neither the selection handles nor the application's handler may be
    // touched.
    if (FFolian->IsDestroying())
        return;
    // Handles being dragged are left alone, so that the update does not interfere with the drag
    // that is changing the selection. If no handles object exists yet, the update still runs.
    if (!FRootProperties->FMXSelectionHandles || !FRootProperties->FMXSelectionHandles->IsDragging())
        UpdateSelectionHandles(false, false);
    // The lock holds back only the event; the handles above have already been brought up to date.
    if (!FRootEvents->IsOnSelectLocked() && FFolian->OnSelect)
        FFolian->OnSelect(FFolian);
}

void TFolianQXData::DoGetItemCursor(TCustomQXFormattedData* qxData, int itemNo, fw::TCursor& cursor)
{
    if (!IsRoot()) {
        Inherited::DoGetItemCursor(qxData, itemNo, cursor);
        return;
    }
    // The handler changes the cursor through the reference. Without a handler the caller's value
    // stays as it was passed in.
    if (FFolian->OnGetItemCursor)
        FFolian->OnGetItemCursor(FFolian, qxData, itemNo, cursor);
}

TCPEventKind TFolianQXData::GetCPEventKind()
{
    return FFolian->CPEventKind;
}

fw::TCursor TFolianQXData::GetNormalCursor()
{
    return FFolian->QXCursor();
}

void TFolianQXData::SetControlHint(const TQXUnicodeString& hint)
{
    if (!IsRoot()) {
        Inherited::SetControlHint(hint);
        return;
    }
    // The hint is stored before the host is told, so a host that reads it back in HintChanged gets
    // the new text.
    FFolian->Hint = hint;
    if (IQXPaginexInterface* host = GetPaginexInterface())
        host->HintChanged(FFolian);
}

void TFolianQXData::SetClickCoords(float x, float y)
{
    if (!IsRoot()) {
        Inherited::SetClickCoords(x, y);
        return;
    }
    // Kept as the starting point that CanStartDragBecauseMouseMoved measures from.
    FClickX = x;
    FClickY = y;
}

bool TFolianQXData::CanStartDragBecauseMouseMoved(float x, float y)
{
    if (!IsRoot())
        return Inherited::CanStartDragBecauseMouseMoved(x, y);
    // Half the system's drag rectangle on Windows, whose default is 4 x 4; 3 everywhere else.
    const float threshold = fw::Platform() == fw::pfWindows ? (4 + 1) / 2 : 3;
    // Each axis is tested alone, and reaching the threshold is enough. On Windows the integer
    // division 5 / 2 gives 2, so after a click at (10, 10) a move to (11.5, 11.5) starts no drag,
    // but (12, 10) does.
    return std::abs(x - FClickX) >= threshold || std::abs(y - FClickY) >= threshold;
}

bool TFolianQXData::CanStartDragging()
{
    if (!IsRoot())
        return Inherited::CanStartDragging();
    // The option is a prohibition, so dragging is allowed unless it is set.
    return !GetOptions().Has(qxoDisallowDrag);
}

} // namespace folian
