#pragma once

// Printable documents: the formatted data of everything that is printed. A printable document shares the
// item list of the document it prints (it never owns or frees an item), is formatted for the output device
// as one tall column, and draws one page at a time. A paginated one keeps where each page begins.
//
// Files of this unit:
//   fmxPtQXData.h              page records, items printed in parts, the printable document base and the
//                              paginated document
//   fmxPtQXData.Pages.cpp      page records, footnote and sidenote lists, items printed in parts
//   fmxPtQXData.cpp            the printable document base
//   fmxPtQXData.Draw.cpp       drawing one page
//   fmxPtQXData.Paginate.cpp   cutting a document into pages
//   fmxPtQXData.Fit.cpp        whether a document's first page fits below other content
//   fmxPtQXData.Queries.cpp    page queries and saving pages in the native format
//   fmxPtQXData.Sidenotes.cpp  the boxes of sidenotes and text boxes on pages
//
// Coordinates. Draw items are in the device units of the job, y growing downwards from the document's top.
// A page shows the document from its start coordinate: on the page, a draw item lies at its top minus the
// page's top coordinate, shifted by the position of the page's content area.

#include "viewer/fmxFolianQXData.h"

#include "formatting/fmxDLines.h"
#include "foundation/fmxQXClasses.h"
#include "items/fmxQXFloatingPos.h"
#include "items/fmxQXItem.Parts.h"
#include "viewer/fmxFolian.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace fw {
class TCanvas;
class TStream;
} // namespace fw

namespace folian {

class TCustomFolian;
class TCustomMultiPagePtblQXData;
class TCustomPrintableQXData;
class TCustomQXPrint;
class TQXBackgroundProperties;
class TQXFMXCanvas;
class TQXFootnoteItemInfo;
class TQXFootnotePtblQXData;
class TQXLayoutInfo;
class TQXRasterGraphicFM;
class TQXSidenotePtblQXData;
class TQXStoreSubQXData;
class TParaInfo;
class TPrintableQXData;

// ---- Page records (fmxPtQXData.Pages.cpp) ----

/// The footnote documents whose references lie on one page, in the order pagination met them (`Sort` orders
/// them by number). Links only: the documents belong to the printable viewer's footnote list.
class TQXFootnoteRefList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    /// `fw::EListError` outside 0 .. `Count()` - 1.
    TQXFootnotePtblQXData* Get(int index) const;
    void Put(int index, TQXFootnotePtblQXData* value);
    void Add(TQXFootnotePtblQXData* value) { FItems.push_back(value); }
    void Delete(int index);
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

    /// Orders by the footnotes' numbers, ascending; equal numbers keep their order.
    void Sort();
    /// The last index whose document prints `footnote`, or -1.
    int GetFootnoteIndex(const TQXFootnoteItemInfo* footnote) const;
    /// Removes the last entry that prints `footnote`; the document itself stays.
    void DeleteByFootnote(const TQXFootnoteItemInfo* footnote);
    bool Contains(const TQXFootnotePtblQXData* value) const;
    /// Removes the last entry that is `value`.
    void Remove(const TQXFootnotePtblQXData* value);

private:
    std::vector<TQXFootnotePtblQXData*> FItems;
};

/// The sidenote and text-box documents placed on one page; owns them.
class TQXSidenoteList : public fw::TObject {
    FW_CLASS(TQXSidenoteList, fw::TObject)

public:
    int Count() const { return FItems.Count(); }
    TQXSidenotePtblQXData* GetItems(int index) const;
    /// Frees the document at `index` and puts `value` there.
    void SetItems(int index, fw::Owned<TQXSidenotePtblQXData> value);
    void Add(fw::Owned<TQXSidenotePtblQXData> value);
    void Clear() { FItems.Clear(); }

private:
    TQXList<TCustomPrintableQXData> FItems;
};

/// Where one page of a paginated document begins.
class TQXPageInfo : public fw::TCollectionItem {
    FW_CLASS(TQXPageInfo, fw::TCollectionItem)

public:
    using fw::TCollectionItem::TCollectionItem;

    /// The document coordinate drawn at the top of the content area (or `StartAt` below it) for the page's
    /// first draw item, also when that is a continued item printed in parts.
    float StartY = 0;
    /// The same for the draw items after an item printed in parts whose last part opens the page; 0 until
    /// pagination sets it.
    float StartY2 = 0;
    /// The height of the content placed on the page.
    float DocumentHeight = 0;
    int StartDrawItemNo = 0;
    /// 0: the page begins with a whole draw item; k >= 1: with part k (from 1) of draw item `StartDrawItemNo`.
    int StartPart = 0;
    /// The footnotes whose references lie on this page; null when there are none.
    std::unique_ptr<TQXFootnoteRefList> FootnoteQXDataList;
    /// The boxes placed on this page; null until the first one is added.
    fw::Owned<TQXSidenoteList> Sidenotes;

    /// From another page: the coordinates, the start and a new list of the same footnote documents; the
    /// sidenotes stay as they are.
    void Assign(const fw::TPersistent* source) override;
};

/// The pages of one paginated document; page n (from 1) is item n - 1.
class TQXPageCollection : public fw::TCollection {
    FW_CLASS(TQXPageCollection, fw::TCollection)

public:
    TQXPageCollection();

    TQXPageInfo* Add() { return static_cast<TQXPageInfo*>(fw::TCollection::Add()); }
    /// 0-based; `fw::EListError` outside the pages.
    TQXPageInfo* Items(int index) const { return static_cast<TQXPageInfo*>(fw::TCollection::Items(index)); }
};

// ---- Items printed in parts (fmxPtQXData.Pages.cpp) ----

/// The printing record of an item that pagination may cut into parts, one for each page it reaches.
///
/// Pagination calls, for each such record it meets: `InitSplit` (true when the item can be printed in parts:
/// it then holds one first part standing for the whole item), `CanSplitFirst` (a first part fits into the
/// height left below the item's top), and `SplitAt` on each page (the last part is cut to the height left
/// and a new last part is appended; false when the last part stays whole). `ResetPages` forgets the parts
/// when the item moves to a later page.
class TQXMultiDrawItemInfo : public TQXComplexLineHeightDrawLineInfo {
    FW_CLASS(TQXMultiDrawItemInfo, TQXComplexLineHeightDrawLineInfo)

public:
    /// The parts in page order; part k (from 1) is element k - 1.
    TQXList<TQXMultiDrawItemPart> FPartsList;

    int PartCount() const { return FPartsList.Count(); }
    TQXMultiDrawItemPart* Part(int index) const { return FPartsList[index]; }
    bool IsMultiPartRecord() const override { return true; }

    /// Forgets the parts and takes their footnotes off the list, giving back their height.
    virtual void ResetPages(std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& releasedHeightAfterFootnotes,
        bool footnotesChangeHeight);
    virtual void UnformatLastPage(std::unique_ptr<TQXFootnoteRefList>& footnoteList,
        float& releasedHeightAfterFootnotes, bool footnotesChangeHeight);
    /// The footnotes of the whole item, placed whole: added to the list, or taken off it, or only counted.
    virtual void AddAllFootnotes(
        std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& height, bool footnotesChangeHeight);
    virtual void DecHeightByFootnotes(float& height, bool& thisPageHasFootnotes);
    virtual void RemoveAllFootnotes(
        std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& height, bool footnotesChangeHeight);
    /// The part that prints position (`itemNo`, `offsInItem`) of a nested document, its page among the
    /// item's pages, their count and the printable document that prints it. False (`partNo` -1) here.
    virtual bool GetPartNo(TCustomQXData* qxData, int itemNo, int offsInItem, int& partNo, int& localPageNo,
        int& localPageCount, TCustomPrintableQXData*& ptQXData);
    /// The rectangles of a nested document on part `part`, in the item's coordinates. False here.
    virtual bool GetSubDocCoords(TQXStoreSubQXData* location, int part, fw::TRectF& innerCoords,
        fw::TRectF& outerCoords, fw::TPointF& origin, float minLineWidth);
    /// The page, among the nested document's own pages, that part `part` shows; 1 here.
    virtual int GetLocalPageNoFor(TQXStoreSubQXData* location, int part);
    virtual TCustomPrintableQXData* GetPrintableQXDataFor(TQXStoreSubQXData* location);
    /// Whether the nested documents that the parts print from (a table's cells) are still those laid out,
    /// in their places, and, with `checkItems`, with their items unchanged since, so that drawing touches no
    /// moved or freed item. Without `checkItems` the caller knows that no item list has changed. Asked only
    /// while the document that holds the item is intact itself. True here: the base prints its own item.
    virtual bool SourcesIntact(bool /*checkItems*/) { return true; }
};

// ---- The printable document base (fmxPtQXData.cpp, fmxPtQXData.Draw.cpp) ----

class TCustomPrintableQXData : public TFolianQXData {
    FW_CLASS(TCustomPrintableQXData, TFolianQXData)

public:
    /// `aFolian` is the printable viewer, which owns the document.
    explicit TCustomPrintableQXData(TCustomFolian* aFolian);

    /// When set, `DrawPage` leaves the page colour to a parent that has drawn it.
    bool ParentDrawsBack = false;

    // State of one `DrawPage` call, readable by event handlers and items during it.
    TQXRasterGraphicFM* FBackgroundBmp = nullptr;
    TQXFMXCanvas* FBackgroundBmpQXCanvas = nullptr;
    TQXDrawLineInfo* FDrawItem = nullptr;
    TParaInfo* FParaStyle = nullptr;
    /// The sidenote or text-box item whose box is being drawn.
    TCustomQXItemInfo* FTextBoxItem = nullptr;
    /// Top of the current item on the page, device pixels.
    float FItemTop = 0;

    bool ShareItems() const override { return true; }
    TQXDocWidthChangeStates GetDocWidthChangeState(const TQXFormatParams& params) override;

    virtual TQXBackgroundProperties* GetBack() { return nullptr; }
    /// Subtracted from a draw item's document y to give its y on the page.
    virtual float GetTopCoord(int /*pageNo*/, int /*globalPageNo*/) { return 0; }
    /// The same for the draw items after a continued item printed in parts.
    virtual float GetTopCoord2(int /*pageNo*/, int /*globalPageNo*/) { return 0; }
    virtual float GetPrintableAreaTop(int /*pageNo*/) { return 0; }
    virtual float GetExtraOffsForBackground() { return 0; }
    /// Around the content of a page; `inRange` tells whether the page's first (last) draw item is printed.
    virtual void DoPagePrepaint(TQXFMXCanvas& /*qxCanvas*/, int /*pageNo*/, bool /*printing*/, bool /*preview*/,
        bool /*correction*/, bool /*inRange*/)
    {
    }
    virtual void DoPagePostpaint(TQXFMXCanvas& /*qxCanvas*/, int /*pageNo*/, bool /*printing*/, bool /*preview*/,
        bool /*correction*/, bool /*inRange*/)
    {
    }
    virtual void CheckPageNo(int /*pageNo*/) { }
    virtual TQXColorMode GetColorMode() { return qxcmPrinterColor; }
    virtual void DoOnHyperlink(TCustomQXData* /*qxData*/, int /*itemNo*/, const fw::TRectF& /*r*/) { }
    virtual void DoOnCheckpoint(TCustomQXData* /*qxData*/, int /*itemNo*/, float /*x*/, float /*y*/) { }
    virtual bool PageExists(int /*pageNo*/) { return true; }
    /// True for documents whose footnotes are not collected on pages (notes, headers and footers, endnotes).
    virtual bool IgnoreFootnotes() { return false; }
    virtual bool NoMetafiles() { return false; }
    virtual int MetafilePixelsPerInch() { return 0; }
    /// The document whose items are printed.
    virtual TCustomQXData* GetSourceQXDataForPrinting() { return nullptr; }
    virtual TCustomQXData* GetSourceQXDataForPrintingEx() { return GetSourceQXDataForPrinting(); }
    /// The first and last draw item of a page and the 0-based part of the item printed in parts that opens
    /// it (-1: none).
    virtual void GetDrawItemsRange(int pageNo, int& startNo, int& endNo, int& part);
    /// The device position of the content area on the page.
    virtual float GetPrintableAreaLeft(int /*pageNo*/) { return 0; }
    /// Draws page `pageNo` of this document, which is page `globalPageNo` of the job. `printing` goes to the
    /// items' own printing; the style sheet is always told that it prints.
    virtual void DrawPage(
        int pageNo, int globalPageNo, TQXFMXCanvas& qxCanvas, bool printing, bool preview, bool correction);
    /// The item numbers that are printed.
    virtual void GetPrintableItemsRange(int& minItemNo, int& maxItemNo);
    virtual float GetContentHeightForPage(int pageNo);
    virtual void InitPrinterCanvas(fw::TCanvas*& canvas, void*& extraData);
    virtual void DonePrinterCanvas(fw::TCanvas* /*canvas*/, void* /*extraData*/) { }
    /// Lets page-number fields measure their final text; here for page 1 as page `globalPageNo` of the job.
    virtual void PostFormat(int globalPageNo);
    virtual bool AllowTransparentDrawing() { return true; }

    /// Lets the items of page `pageNo` whose width depends on the page take it, for page `dispPageNo` of
    /// `pageCount`.
    void PostFormatPage(int pageNo, int dispPageNo, int pageCount);
    /// Hands the footnotes of page `pageNo` to the printable viewer, which places them; only a main printable
    /// document has footnotes on its pages.
    void CalcFootnoteCoords(TQXFootnoteRefList* references, int pageNo);
    /// The number shown on page `globalPageNo` of the job, and the page count shown, as the print component
    /// gives them; the page itself and 1 without one.
    int DisplayedPageNo(int globalPageNo);
    int DisplayedPageCount();

private:
    struct TPageDraw;
    float DItemTop(const TPageDraw& d, int k);
    void DrawPageBackground(TPageDraw& d);
    void DrawBackgroundsPass(TPageDraw& d);
    void DrawItemsPass(TPageDraw& d);
    void DrawParagraph(TPageDraw& d, int k, int part);
    void DrawTextBacks(TPageDraw& d, int k, int part);
    void DrawNonTextItem(TPageDraw& d, int k, int part);
    void DrawTextItem(TPageDraw& d, int k);
    /// The painters of draw item `k` meant for this output, over `text` as it was drawn at `top`.
    void DrawDItemWordPainters(TPageDraw& d, int k, const TQXUnicodeString& text, float top);
    /// The top and bottom of draw item `k` and the rest of its line.
    std::pair<float, float> LineVerticalBounds(const TPageDraw& d, int k);
    void DrawBackgroundPicture(TPageDraw& d, TQXBackgroundProperties& back, float width, float height);
    void PrintThroughBitmap(TPageDraw& d, int k, int part);
    void PrintItemtmpbmp(TPageDraw& d, int k, float x, float y, float width, float height);
    void DrawItemBorder(TPageDraw& d, int k);
};

/// The print component of the printable viewer that owns `qxData`.
TCustomQXPrint* GetQXPrint(TCustomPrintableQXData& qxData);

// ---- The paginated document (fmxPtQXData.Paginate.cpp, .Fit.cpp, .Queries.cpp, .Sidenotes.cpp) ----

/// What pagination carries from one call of `FormatNextPage` to the next.
struct TQXPaginationState {
    int i = 0; ///< The next draw item to place; the draw-item count when the document is done.
    float StartAt = 0; ///< Where this document's content begins inside the current page's content area.
    float StartY = 0; ///< The document coordinate at the top of the current page.
    float Y = 0; ///< Working coordinate; while splitting, `Y` + `MaxHeight` is the room for the next part.
    bool Splitting = false; ///< Draw item `i` is being printed in parts.
    float MaxHeight = 0; ///< The page's content height for this document; footnotes may lower it.
    /// The footnotes of the current page; handed to the page when it closes.
    std::unique_ptr<TQXFootnoteRefList> FootnoteQXDataList;
};

class TCustomMultiPagePtblQXData : public TCustomPrintableQXData {
    FW_CLASS(TCustomMultiPagePtblQXData, TCustomPrintableQXData)

public:
    using TCustomPrintableQXData::TCustomPrintableQXData;

    /// The page being saved in the native format.
    int StreamSavePage = 0;
    /// The pages in order; null in documents that are not paginated.
    fw::Owned<TQXPageCollection> Pages;

    int PageCount() const { return Pages ? Pages->Count() : 0; }

    // Pagination (fmxPtQXData.Paginate.cpp).

    /// Reports progress of pagination; nothing here.
    virtual void DoFormatting(int /*pageCompleted*/, TQXPrintingStep /*step*/) { }
    /// Where the document begins below the top of its first page's content area; 0.
    virtual float GetInitialStartAt() { return 0; }
    /// The same on every further page; 0.
    virtual float GetFurtherStartAt() { return 0; }
    /// Receives the height of the content on the last page, from that page's start coordinate.
    virtual void SetEndAt(float /*value*/) { }
    virtual void IncEndAtByStartAt(int /*pageNo*/) { }
    /// Whether the first page may stay without content of its own when the document begins below other
    /// content.
    virtual bool AllowEmptyFirstPage() { return true; }
    /// The boxes of page `pageNo`; null when there are none.
    virtual TQXSidenoteList* GetSidenoteList(int pageNo);

    /// Places draw items from `state.i` on the current page and opens the next one. Repeat while `state.i`
    /// is below the draw-item count.
    void FormatNextPage(TQXPaginationState& state, bool footnotesChangeHeight, float minLineWidth);
    /// Whether this document's first page part fits in `height` from the document's top, below other
    /// content; lowers `height` by the footnotes met when `footnotesChangeHeight`.
    bool CanPlaceFirstPageHere(float& height, bool parentIsFirstItemOnPage, const TQXScreenAndDevice& sad,
        bool thisPageHasFootnotes, bool footnotesChangeHeight, float minLineWidth);
    /// The printable document of a footnote, from the printable viewer of the absolute root.
    TQXFootnotePtblQXData* GetFootnoteQXData(TQXFootnoteItemInfo* footnote);
    float GetNoteSeparatorHeight();

    // Page queries and page saving (fmxPtQXData.Queries.cpp).

    void GetDrawItemsRange(int pageNo, int& startNo, int& endNo, int& part) override;
    float GetTopCoord(int pageNo, int globalPageNo) override;
    float GetTopCoord2(int pageNo, int globalPageNo) override;
    bool PageExists(int pageNo) override;
    void PostFormat(int globalPageNo) override;
    /// The page of this document on which position (`itemNo`, `offsetInItem`) of `qxData` is printed;
    /// `printSourceQXData` is the document that this one prints. False when it is not printed here.
    bool GetPageNo(TCustomQXData* qxData, int itemNo, int offsetInItem, TCustomQXData* printSourceQXData, int& pageNo,
        int& localPageNo, int& localPageCount, TCustomPrintableQXData*& ptQXData);
    /// Where page `pageNo` begins, and the soft-page-break information of the part that opens it (-1).
    /// False for a page outside the document.
    bool GetFirstItemOnPageEx(int pageNo, int& itemNo, int& offsetInItem, int& extraData);
    bool IsComplexSoftPageBreak(int pageNo);
    void AssignComplexSoftPageBreakToItem(int pageNo, TCustomQXFormattedData* qxData);
    /// Writes page `pageNo`, or everything from page `firstPageNo` on, as a native-format document; false
    /// for a page outside 1 .. the page count.
    bool SavePageAsQXF(fw::TStream& stream, int pageNo, fw::TAlphaColor color, TQXBackgroundProperties* background,
        TQXLayoutInfo* layout);
    bool SaveFromPageAsQXF(fw::TStream& stream, int firstPageNo, fw::TAlphaColor color,
        TQXBackgroundProperties* background, TQXLayoutInfo* layout);
    void QXFGetLimits(TQXFSaveScope scope, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs,
        TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem) override;

    // Sidenotes on pages (fmxPtQXData.Sidenotes.cpp).

    /// The rectangles, on page `curPageNo` of this document, of item `itemNo` of `ptQXData` (whose own page is
    /// `pageNoInPtQXData`) for horizontal and vertical positioning. `foundHere` tells whether the anchor lies
    /// directly in this document.
    bool GetAnchorObjectCoords(TCustomPrintableQXData* ptQXData, int itemNo, int curPageNo, int pageNoInPtQXData,
        TQXHorizontalAnchor horObject, TQXVerticalAnchor vertObject, bool relativeToCell, fw::TRectF& rHorz,
        fw::TRectF& rVert, bool& foundHere, float minLineWidth);
    /// Draws the boxes of page `pageNo` that lie on the side `positionInText` of the text.
    void DrawSidenotes(TQXFMXCanvas& qxCanvas, int pageNo, int globalPageNo, bool printing, bool preview,
        bool correction, TQXFloatPositionInText positionInText, bool applyPostFormat);

    // Footnotes met by pagination (fmxPtQXData.cpp).

    /// Whether this is the main printable document of a job, whose pages collect footnotes.
    bool IsMainPrintable();
    /// The printable document of the footnote of draw item `drawItemNo`; null for any other item.
    TQXFootnotePtblQXData* PrintableFootnoteOf(int drawItemNo);
    /// Tells the footnote document where its reference lies.
    void AttachFootnote(TQXFootnotePtblQXData* footnote, int drawItemNo);
    static float FootnoteHeight(TQXFootnotePtblQXData* footnote);
    /// Whether every item printed in parts still prints from the documents it was laid out from, unchanged
    /// (`TQXMultiDrawItemInfo::SourcesIntact`); this document's own items are the caller's to check first.
    bool NestedSourcesIntact(bool checkItems);

private:
    struct TPaginator;

    /// The draw items printed in parts, listed once for each layout.
    const std::vector<int>& MultiPartDrawItems();
    std::vector<int> FMultiPartDrawItems;
    /// The generation of the draw items that the list was made from.
    std::optional<std::uint64_t> FMultiPartGeneration;
    bool SavePagesAsQXF(fw::TStream& stream, int pageNo, TQXFSaveScope scope, fw::TAlphaColor color,
        TQXBackgroundProperties* background, TQXLayoutInfo* layout);
};

/// Lays out the boxes of every sidenote and text box of the document that `ownerQXData` prints (the main
/// printable document, or a header or footer of kind `hfType`); `mainQXData` gives the page geometry.
void QXPrintFormatSidenotes(
    TCustomMultiPagePtblQXData& ownerQXData, TPrintableQXData& mainQXData, TQXHFType hfType, TQXFMXCanvas& qxCanvas);

} // namespace folian
