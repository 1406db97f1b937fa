#pragma once

// Printable documents drawn in a rectangle of a page: headers and footers, footnotes, sidenotes and text
// boxes, table cells; and endnotes, which follow the main document on its last page and further pages.
// Each shares the items of the document it prints and never frees them; sizes and geometry come from the
// rectangle, resolutions, canvas and colour mode from the root printable document (the printable
// viewer's root data), events go to the parent.
//
// A rectangle document is one page unless a derived class paginates it (a table cell printed in parts):
// its content origin lies at (`Left` + `DX`, `Top` + `DY`) on every page.

#include "printing/fmxPtQXData.h"

#include "graphics/fmxQXFontCache.h"

#include <cstdint>

namespace folian {

class TCustomMainPtblQXData;
class TQXEndnoteItemInfo;
class TQXFootnoteItemInfo;
class TQXSidenoteItemInfo;

class TRectPtblQXData : public TCustomMultiPagePtblQXData {
    FW_CLASS(TRectPtblQXData, TCustomMultiPagePtblQXData)

public:
    using ConstructorArgs = fw::ConstructorArgs<TCustomFolian*, TCustomQXData*, TCustomPrintableQXData*>;

    /// `parentPrintData` outlives this document. The items of `sourceDataForPrinting` (of its live document,
    /// the cell editor's for a cell being edited) are shared once the document is made; the source may be
    /// edited or freed at any time, which `SourceIntact` tells.
    TRectPtblQXData(
        TCustomFolian* aFolian, TCustomQXData* sourceDataForPrinting, TCustomPrintableQXData* parentPrintData);

    float Left = 0;
    float Top = 0;
    float DX = 0;
    float DY = 0;
    float Width = 0;
    float Height = 0;
    float VOffsInRotatedCell = 0;
    bool Transparent = false;
    bool ComplexBackground = false;
    fw::TAlphaColor FColor = 0;

    TCustomPrintableQXData* ParentPrintData() const { return FParentPrintData; }
    /// The printable viewer's root data.
    TCustomMainPtblQXData& RootPrintData() const;

    TQXStyle* GetQXStyle() override;
    TCustomQXData* GetParentData() override;
    TCustomQXData* GetRootData() override;
    TCustomQXData* GetAbsoluteParentData() override;
    TCustomQXData* GetAbsoluteRootData() override;
    fw::TAlphaColor GetColor() override { return FColor; }
    TQXDocRotation GetRotation() override;
    bool UseVerticalFonts() override;
    void GetSADForFormatting(TQXScreenAndDevice& sad) override;
    /// Text is measured with the parent's font-metric cache; the document makes none of its own.
    void CreateFontInfoCache(bool /*toFormatCanvas*/, TQXFMXCanvas& /*qxCanvas*/) override { }
    TQXFontInfoCache* GetFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas) override;
    TQXFontInfoCache* GetFontInfoCacheFor(
        bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas, TCustomQXFormattedData& askingData) override;
    int GetLeftMargin() override { return 0; }
    int GetRightMargin() override { return 0; }
    int GetTopMargin() override { return 0; }
    int GetBottomMargin() override { return 0; }
    int GetMinTextWidth() override { return 0; }
    int GetMaxTextWidth() override { return 0; }
    float GetWidth() override { return Width; }
    float GetHeight() override { return Height; }
    fw::TCanvas* GetCanvas() override;
    float GetTopCoord(int pageNo, int globalPageNo) override;
    float GetTopCoord2(int pageNo, int globalPageNo) override;
    float GetPrintableAreaTop(int /*pageNo*/) override { return Top + DY; }
    float GetPrintableAreaLeft(int /*pageNo*/) override { return Left + DX; }
    float GetExtraOffsForBackground() override { return VOffsInRotatedCell; }
    TQXColorMode GetColorMode() override;
    void DoOnHyperlink(TCustomQXData* qxData, int itemNo, const fw::TRectF& r) override;
    void DoOnCheckpoint(TCustomQXData* qxData, int itemNo, float x, float y) override;
    bool IgnoreFootnotes() override;
    bool NoMetafiles() override;
    int MetafilePixelsPerInch() override;
    TCustomQXData* GetSourceQXDataForPrinting() override { return FSourceDataForPrinting.Get(); }
    /// Whether the source still lives; a document whose source is gone is neither laid out nor drawn.
    bool SourceAlive() const { return FSourceDataForPrinting.Get() != nullptr; }
    /// Records the source's items as those the current layout refers to.
    void NoteSourceLaidOut();
    /// The source lives, its items are still in the document they were shared from and unchanged since
    /// `NoteSourceLaidOut`, so the layout touches no freed item.
    bool SourceIntact() const;
    void InitPrinterCanvas(fw::TCanvas*& canvas, void*& extraData) override;
    bool AllowTransparentDrawing() override;

protected:
    void Init() override;

private:
    fw::Weak<TCustomQXData> FSourceDataForPrinting;
    /// The document whose items are shared: the source's live document (`GetQXData`) when it was made.
    fw::Weak<TCustomQXData> FItemsHolder;
    std::uint64_t FSourceStamp = 0;
    TCustomPrintableQXData* FParentPrintData = nullptr;
};

/// A header or footer of one page kind, drawn as its page 1 on every page of that kind.
class TQXHeaderFooterQXData : public TRectPtblQXData {
    FW_CLASS(TQXHeaderFooterQXData, TRectPtblQXData)

public:
    TQXHeaderFooterQXData(
        TCustomFolian* aFolian, TCustomQXData* sourceDataForPrinting, TCustomPrintableQXData* parentPrintData);
    ~TQXHeaderFooterQXData() override;

    /// Laid out before each job; null until then.
    fw::Owned<TQXSidenoteList> Sidenotes;
    TQXPixelLength FLeftMargin = 0;
    TQXPixelLength FRightMargin = 0;
    TQXPixelLength FTopMargin = 0;
    TQXPixelLength FBottomMargin = 0;

    int GetLeftMargin() override { return FLeftMargin; }
    int GetRightMargin() override { return FRightMargin; }
    int GetTopMargin() override { return FTopMargin; }
    int GetBottomMargin() override { return FBottomMargin; }
    bool IgnoreFootnotes() override { return true; }
    /// `Sidenotes` for page 1, null for any other: the document is drawn as its page 1 on every page.
    TQXSidenoteList* GetSidenoteList(int pageNo) override { return pageNo == 1 ? Sidenotes.get() : nullptr; }
    /// A header or footer keeps a font-metric cache of its own, as a viewer's root does.
    void CreateFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& qxCanvas) override;
    void DestroyFontInfoCache(TQXFontInfoCache*& cache) override;
    TQXFontInfoCache* GetFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas) override;
    TQXFontInfoCache* GetFontInfoCacheFor(
        bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas, TCustomQXFormattedData& askingData) override;

protected:
    void Dispose() override;

private:
    fw::Owned<TQXFontInfoCache> FOwnFontInfoCache;
};

/// A footnote placed at the bottom of a page.
class TQXFootnotePtblQXData : public TRectPtblQXData {
    FW_CLASS(TQXFootnotePtblQXData, TRectPtblQXData)

public:
    using TRectPtblQXData::TRectPtblQXData;

    /// 1-based place in its page's sorted footnote list.
    int IndexOnPage = 0;
    TQXFootnoteItemInfo* Footnote = nullptr;
    /// The printable document holding the reference, and the reference's draw item there; set by pagination.
    TCustomQXFormattedData* FootnoteItemQXData = nullptr;
    int FootnoteDItemNo = -1;

    bool IgnoreFootnotes() override { return true; }
};

/// A sidenote or text box in its floating box on a page.
class TQXSidenotePtblQXData : public TRectPtblQXData {
    FW_CLASS(TQXSidenotePtblQXData, TRectPtblQXData)

public:
    using TRectPtblQXData::TRectPtblQXData;

    /// The whole box on the page; the content rectangle is `Left`, `Top`, `Width`, `Height`.
    fw::TRectF FullRect;
    TQXSidenoteItemInfo* Sidenote = nullptr;
    TCustomQXFormattedData* SidenoteItemQXData = nullptr;
    int SidenoteItemNo = -1;

    bool IgnoreFootnotes() override { return true; }
};

/// An endnote, paginated itself, beginning below the content printed before it.
class TQXEndnotePtblQXData : public TCustomMultiPagePtblQXData {
    FW_CLASS(TQXEndnotePtblQXData, TCustomMultiPagePtblQXData)

public:
    explicit TQXEndnotePtblQXData(TCustomFolian* aFolian);

    /// Set by its creator, which shares the note document's items into it.
    TQXEndnoteItemInfo* Endnote = nullptr;
    /// Offset below the top of the first page's content area at which the endnote begins.
    float StartAt = 0;
    /// The same on further pages.
    float NextStartAt = 0;
    /// Where its content ends on its last page, measured like `StartAt`.
    float EndAt = 0;
    /// It did not fit below the preceding content and begins on a new page.
    bool FromNewPage = false;

    TCustomMainPtblQXData& RootPrintData() const;

    TCustomQXData* GetParentData() override;
    TCustomQXData* GetRootData() override;
    TCustomQXData* GetAbsoluteParentData() override;
    TCustomQXData* GetAbsoluteRootData() override;
    void GetSADForFormatting(TQXScreenAndDevice& sad) override;
    fw::TCanvas* GetCanvas() override;
    float GetTopCoord(int pageNo, int globalPageNo) override;
    float GetTopCoord2(int pageNo, int globalPageNo) override;
    float GetPrintableAreaTop(int pageNo) override;
    float GetPrintableAreaLeft(int pageNo) override;
    bool IgnoreFootnotes() override { return true; }
    TCustomQXData* GetSourceQXDataForPrinting() override;
    float GetInitialStartAt() override { return StartAt; }
    float GetFurtherStartAt() override { return NextStartAt; }
    void SetEndAt(float value) override { EndAt = value; }
    void IncEndAtByStartAt(int pageNo) override { EndAt += pageNo == 1 ? StartAt : NextStartAt; }
    bool AllowEmptyFirstPage() override { return false; }
    /// Records the note document's items, shared by the creator, as those the current layout refers to.
    void NoteSourceLaidOut() { FSourceStamp = ItemsStamp(); }
    /// The shared items are unchanged since `NoteSourceLaidOut`.
    bool SourceIntact() const { return ItemsStamp() == FSourceStamp; }

protected:
    void Init() override;

private:
    std::uint64_t FSourceStamp = 0;
};

} // namespace folian
