/*
 * Answers an item's questions about style, options and geometry from public fields and fixed
 * values, so that an item can be clicked or painted without a real view. A test changes the fields
 * first and then passes the document to the item; the getters read the fields anew on each call.
 * Jumps and hints are appended in call order for the test to compare afterwards. No layout is ever
 * computed, so a test that paints has to add its own draw items.
 */
#pragma once

// A formatted root document for item tests: its own style sheet and root properties, no window, and a
// record of the hooks that items call.

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include <vector>

namespace folian::testing {

class TestFormattedDocument : public TCustomQXFormattedData {
    FW_CLASS(TestFormattedDocument, TCustomQXFormattedData)

public:
    // Declared before the root properties, which keep a pointer to it: members are destroyed in
    // reverse order, so the style sheet outlives them.
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<TQXDataRootProperties> RootProperties = fw::Make<TQXDataRootProperties>(nullptr);
    // Empty at first. A test adds what it needs, such as qxoShowItemHints, without which a mouse
    // move over an item records no hint.
    TQXOptions Options;
    TQXFlags Flags{qxflRoot};
    // Ids as DoJump receives them, with the document's first jump number already added: first
    // number 10 and JumpID 2 give 12.
    std::vector<int> Jumps;
    std::vector<TQXUnicodeString> Hints;
    IQXPaginexInterface* Host = nullptr; ///< The page-layout host, when a test plays one.

    TestFormattedDocument() { RootProperties->OwnerStyle = Style.get(); }

    TQXStyle* GetQXStyle() override { return Style.get(); }
    TQXDataRootProperties* GetRootProperties() override { return RootProperties.get(); }
    TQXOptions GetOptions() override { return Options; }
    TQXFlags GetFlags() const override { return Flags; }
    IQXPaginexInterface* GetPaginexInterface() override { return Host; }
    void SetFlags(TQXFlags value) override { Flags = value; }
    void DoJump(int id) override { Jumps.push_back(id); }
    void SetControlHint(const TQXUnicodeString& hint) override { Hints.push_back(hint); }

    float GetAreaWidth() override { return 600; }
    float GetAreaHeight() override { return 400; }
    int GetLeftMargin() override { return 0; }
    int GetRightMargin() override { return 0; }
    int GetTopMargin() override { return 0; }
    int GetBottomMargin() override { return 0; }
    int GetMinTextWidth() override { return 0; }
    int GetMaxTextWidth() override { return 0; }
    float GetWidth() override { return 600; }
    float GetHeight() override { return 400; }
    void SetDocumentAreaSize(float, float, bool, bool) override { }
    void AdjustVScrollUnits() override { }
    void ScrollTo(float, bool) override { }
    void HScrollTo(float) override { }
    int GetVSmallStep() override { return 10; }
    bool IsAssignedQXMouseUp() override { return false; }
    bool IsAssignedQXMouseDown() override { return false; }
    // Unlike the other handler queries this one answers true, as DoJump does record what it is
    // given.
    bool IsAssignedJump() override { return true; }
    bool IsAssignedCheckpointVisible() override { return false; }
    void DoCheckpointVisible(TQXCPInfo*) override { }
    TQXBackgroundProperties* GetBackground() override { return nullptr; }
    void DoQXMouseUp(fw::TMouseButton, fw::TShiftState, int, float, float) override { }
    void DoQXMouseDown(fw::TMouseButton, fw::TShiftState, int, float, float) override { }
    void DoQXMouseMove(int) override { }
    fw::TCursor GetNormalCursor() override { return fw::crDefault; }
    void BeginFormatting() override { }
    bool IsSticking(int, bool) override { return false; }
    void DeleteParas(int, int) override { }
    void MouseMove(fw::TShiftState, float, float) override { }
    void MouseUp(fw::TMouseButton, fw::TShiftState, float, float) override { }
    void MouseDown(fw::TMouseButton, fw::TShiftState, float, float) override { }
    bool CancelResize() override { return false; }
    void SrchSelectIt(int, int, int, int, bool) override { }
    void SrchStart(bool, bool, int&, int&) override { }
    // Reports false and leaves the draw items untouched.
    bool Format_(bool, bool, bool, int, fw::TCanvas*, TQXFMXCanvas*, bool, bool, bool, bool, bool) override
    {
        return false;
    }
    void MouseLeave() override { }
    // Leaves the point as it is, as do the three conversions below, so document, client and screen
    // coordinates coincide.
    void AdjustFromClientCoordinates(float&, float&) override { }
    void AdjustToClientCoordinates(float&, float&) override { }
    fw::TPointF ClientToScreen(fw::TPointF p) override { return p; }
    fw::TPointF ScreenToClient(fw::TPointF p) override { return p; }
    void XorDrawing(TQXFMXCanvas*) override { }
    void AfterDeleteStyles(TQXDeleteUnusedStylesData&) override { }
};

} // namespace folian::testing
