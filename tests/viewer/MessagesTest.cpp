// The message-data objects of the viewer's deferred events carry their kind and their fields.

#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// Builds the payloads of the viewer's deferred events and compares the kind each one carries with
// the expected one, naming the class on a mismatch. Some classes set their kind themselves; the
// mouse button and drag-and-drop ones are given it on construction.
TEST(ViewerMessages, EachPayloadCarriesItsKind)
{
    struct Case {
        fw::Owned<TQXMessageData> Data;
        TQXEventType Expected;
    };
    Case cases[] = {
        {fw::Make<TQXJumpMessageData>(7), qxetJump},
        {fw::Make<TQXTripleClickMessageData>(), qxetTripleClick},
        {fw::Make<TQXDblClickMessageData>(), qxetQXDblClick},
        {fw::Make<TQXMouseUpDownMessageData>(qxetQXMouseDown), qxetQXMouseDown},
        {fw::Make<TQXMouseMoveMessageData>(), qxetMouseMove},
        {fw::Make<TQXDNDMessageData>(qxetEndDrag), qxetEndDrag},
        {fw::Make<TQXGestureMessageData>(), qxetLongTap},
        {fw::Make<TQXClickMessageData>(), qxetClick},
        {fw::Make<TQXStdDblClickMessageData>(), qxetDblClick},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Data->Event, c.Expected) << c.Data->ClassName();
    // The cast relies on the jump payload staying first in the table.
    EXPECT_EQ(static_cast<TQXJumpMessageData&>(*cases[0].Data).id, 7);
}

} // namespace
} // namespace folian
