#pragma once

// A formatted document for tests: the host's answers are plain fields, the document may sit inside a
// parent at an origin, and records can be laid down by hand.

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Text.h"
#include "style/fmxQXStyle.h"

namespace folian::testing {

class TestFormattedData : public TCustomQXFormattedData {
    FW_CLASS(TestFormattedData, TCustomQXFormattedData)

public:
    /// A root document with a style sheet of its own, or a document nested in `parent`.
    explicit TestFormattedData(TestFormattedData* parent = nullptr) : Parent(parent)
    {
        if (!parent)
            Flags = {qxflRoot};
    }

    using TCustomQXData::Items;
    using TCustomQXFormattedData::FSelEndNo;
    using TCustomQXFormattedData::FSelEndOffs;
    using TCustomQXFormattedData::FSelStartNo;
    using TCustomQXFormattedData::FSelStartOffs;

    TestFormattedData* Parent = nullptr;
    fw::Owned<TQXStyle> Style = Parent ? nullptr : fw::Make<TQXStyle>(nullptr);
    TQXFlags Flags;
    TQXOptions Options;
    float Width = 300;
    float Height = 200;
    float HOffs = 0; ///< The scroll position.
    float VOffs = 0;
    TQXDocRotation Rotation = qxrotNone;
    TQXVerticalAlign VAlign = qxveraTop;
    fw::TPointF Origin; ///< Where the document sits in its parent.
    fw::TCanvas* Canvas = nullptr; ///< The display canvas, when a test gives one.

    /// Appends a text item; `newPara` starts a paragraph with it. Its index.
    int AddText(const TQXUnicodeString& text, bool newPara = true)
    {
        auto item = fw::Make<TQXTextItemInfo>(this);
        if (!newPara)
            item->ItemOptions.Include(qxioSameAsPrev);
        return Items()->AddObject(text, std::move(item));
    }
    /// Appends a record of item `itemNo` for `length` characters from `offs`; the item's first record
    /// becomes its `DrawItemNo`.
    void AddRecord(int itemNo, int offs, int length, bool fromNewLine, float top = 0)
    {
        auto dli = fw::Make<TQXDrawLineInfo>(0.f, top, 10.f * float(length), 10.f, itemNo, fromNewLine);
        dli->Offs = offs;
        dli->TextLength = length;
        if (GetItem(itemNo)->DrawItemNo < 0)
            GetItem(itemNo)->DrawItemNo = DrawItems.Count();
        DrawItems.Add(std::move(dli));
    }

    TQXFlags GetFlags() const override { return Flags; }
    void SetFlags(TQXFlags value) override { Flags = value; }
    TQXStyle* GetQXStyle() override { return Parent ? Parent->GetQXStyle() : Style.get(); }
    TQXOptions GetOptions() override { return Parent ? Parent->GetOptions() : Options; }
    TCustomQXData* GetParentData() override { return Parent; }
    TCustomQXData* GetRootData() override { return Parent ? Parent->GetRootData() : this; }
    TCustomQXData* GetAbsoluteParentData() override { return Parent; }
    TCustomQXData* GetAbsoluteRootData() override { return Parent ? Parent->GetAbsoluteRootData() : this; }
    TQXDocRotation GetRotation() override { return Rotation; }
    fw::TCanvas* GetCanvas() override { return Parent ? Parent->GetCanvas() : Canvas; }
    TQXVerticalAlign GetVerticalAlign() override { return VAlign; }
    void GetOriginEx(float& left, float& top) override
    {
        left = Origin.X;
        top = Origin.Y;
    }

    float GetAreaWidth() override { return Width; }
    float GetAreaHeight() override { return Height; }
    int GetLeftMargin() override { return 0; }
    int GetRightMargin() override { return 0; }
    int GetTopMargin() override { return 0; }
    int GetBottomMargin() override { return 0; }
    int GetMinTextWidth() override { return 0; }
    int GetMaxTextWidth() override { return 0; }
    float GetHOffs() override { return HOffs; }
    float GetVOffs() override { return VOffs; }
    float GetWidth() override { return Width; }
    float GetHeight() override { return Height; }
    void SetDocumentAreaSize(float, float, bool, bool) override { }
    void AdjustVScrollUnits() override { }
    void ScrollTo(float, bool) override { }
    void HScrollTo(float) override { }
    int GetVSmallStep() override { return 1; }
    bool IsAssignedQXMouseUp() override { return false; }
    bool IsAssignedQXMouseDown() override { return false; }
    bool IsAssignedJump() override { return false; }
    bool IsAssignedCheckpointVisible() override { return false; }
    void DoCheckpointVisible(TQXCPInfo*) override { }
    TQXBackgroundProperties* GetBackground() override { return nullptr; }
    bool IsSticking(int, bool) override { return false; }
    void DeleteParas(int, int) override { }
    void AfterDeleteStyles(TQXDeleteUnusedStylesData&) override { }
    void DoQXMouseUp(fw::TMouseButton, fw::TShiftState, int, float, float) override { }
    void DoQXMouseDown(fw::TMouseButton, fw::TShiftState, int, float, float) override { }
    void DoJump(int) override { }
    void DoQXMouseMove(int) override { }
    fw::TCursor GetNormalCursor() override { return 0; }
    void MouseMove(fw::TShiftState, float, float) override { }
    void MouseUp(fw::TMouseButton, fw::TShiftState, float, float) override { }
    void MouseDown(fw::TMouseButton, fw::TShiftState, float, float) override { }
    void SrchSelectIt(int, int, int, int, bool) override { }
    void SrchStart(bool, bool, bool, bool, int&, int&) override { }
};

} // namespace folian::testing
