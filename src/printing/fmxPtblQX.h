#pragma once

// The printable viewer: a viewer that is never shown, owned by a print component. Its root data is a main
// printable document that shares the items of the source document and is formatted into pages for a
// device resolution. It keeps the printable note documents of a run: the footnote list (sorted by footnote
// item, searched by halves) and the endnote list with its page records.
//
// Global page numbers: pages 1..M are the main document's; with endnotes, endnote page record k (k >= 1)
// is global page M + k, and record 0 is the lower part of page M.

#include "formatting/fmxDLines.h"
#include "foundation/fmxQXClasses.h"
#include "framework/drawing/fwPrinter.h"
#include "printing/fmxPtQXData.Rect.h"
#include "viewer/fmxFolian.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace folian {

class TCustomMainPtblQXData;
class TCustomQXPrint;
class TQXEndnoteItemInfo;
class TQXEndnotePtblQXData;
class TQXFootnoteItemInfo;
class TQXFootnotePtblQXData;
class TQXFootnoteRefList;
class TQXPrint;
class TQXUnitsRect;

/// The footnote documents of a run, one per footnote item, sorted by item identity.
class TQXFootnoteList : public TQXList<TQXFootnotePtblQXData> {
public:
    explicit TQXFootnoteList(TCustomQXPrint* owner) : FOwner(owner) { }
    TCustomQXPrint* Owner() const { return FOwner; }
    void SortByFootnotes();
    /// The document of that footnote item, or null.
    TQXFootnotePtblQXData* FindByFootnote(const TQXFootnoteItemInfo* footnote) const;

private:
    TCustomQXPrint* FOwner;
};

/// What opens one page that shows endnotes: endnote `Index` at its page `Page` (from 1); -1 and -1 for
/// a page that shows none.
struct TQXEndnotePage {
    int Index = -1;
    int Page = -1;
};
using TQXEndnotePageList = std::vector<TQXEndnotePage>;

/// The endnote documents of a run, in document order, and the pages they fill.
class TQXEndnoteList : public TQXList<TQXEndnotePtblQXData> {
public:
    explicit TQXEndnoteList(TCustomQXPrint* owner) : FOwner(owner) { }
    TCustomQXPrint* Owner() const { return FOwner; }

    TQXEndnotePageList Pages;

    /// Draws the endnotes of global page `globalPageNo`, whose page record is `pageNo`.
    void DrawPage(int globalPageNo, int globalPageCount, int globalFirstPageNumber, int pageNo, TQXFMXCanvas& qxCanvas,
        bool printing, bool preview, bool correction);
    /// Page-number fields of every endnote take the numbers of the global pages they land on.
    void PostFormat();

private:
    TCustomQXPrint* FOwner;
};

/// A footnote reference's draw item when footnote numbers restart on each page: pagination stores the
/// footnote's printable document in it, so that the reference prints the number that the page gives it.
class TQXFootnoteDrawItem : public TQXComplexLineHeightDrawLineInfo {
    FW_CLASS(TQXFootnoteDrawItem, TQXComplexLineHeightDrawLineInfo)

public:
    TQXFootnotePtblQXData* DocumentQXData = nullptr; ///< Not owned; valid while the run's notes live.
};

class TCustomPrintableQX : public TCustomFolian {
    FW_CLASS(TCustomPrintableQX, TCustomFolian)

public:
    explicit TCustomPrintableQX(fw::TComponent* owner);
    ~TCustomPrintableQX() override;

    TCustomMainPtblQXData& MainData() const;
    TCustomQXPrint* QXPrint() const { return FQXPrint; }
    void SetQXPrint(TCustomQXPrint* value) { FQXPrint = value; }

    /// Device pixels taken by the separator above footnotes and endnotes; measured in every run.
    float NoteSeparatorHeight() const { return FNoteSeparatorHeight; }
    float NoteLineWidth() const { return FNoteLineWidth; }
    TQXEndnoteList* Endnotes() const { return FEndnotes.get(); }
    TQXFootnoteList* Footnotes() const { return FFootnotes.get(); }

    /// Frees both note lists. Pages name their footnote documents, so the main document's pages go too.
    void FreeNotesLists();
    /// Starts a run: frees the note lists and prepares the main document; the canvas to measure on, or null.
    fw::Owned<TQXFMXCanvas> InitFormatPages(fw::TPrinterDPI dpi);
    int FormatPages(float minLineWidth);
    void FinalizeFormatPages();

    TQXFootnotePtblQXData* GetFootnoteQXData(const TQXFootnoteItemInfo* footnote) const;
    /// Stacks the footnotes of page `pageNo` upwards from the bottom of its content area.
    void CalcFootnotesCoords(TQXFootnoteRefList* references, int pageNo);
    /// A grey line centred `NoteSeparatorHeight` / 2 above `y`; a third of the width unless `fullSize`, at
    /// the right for right-to-left text.
    void DrawNoteSeparatorAbove(int pageNo, float y, TQXFMXCanvas& aQXCanvas, bool fullSize);
    /// Draws global page `pageNo` when it lies in the printed page range and `LaidOutSourcesIntact`.
    void DrawPage(int pageNo, TQXFMXCanvas& aQXCanvas, bool printing, bool preview, bool correction);
    /// Whether the items that the layout refers to still stand: the source's own (the print component's
    /// answer) and those of the documents nested in it, such as table cells edited through their own editors.
    bool LaidOutSourcesIntact();
    /// Every footnote and endnote document laid out still prints the items of its note's document as they were.
    bool NotesIntact() const;

    void ApplyLayoutInfo(const TQXLayoutInfo& layout) override;

    // Set by the print component's note formatting.
    float FNoteSeparatorHeight = 0;
    float FNoteLineWidth = 0;
    fw::Owned<TQXEndnoteList> FEndnotes;
    fw::Owned<TQXFootnoteList> FFootnotes;

protected:
    void Init() override;
    void Dispose() override;
    void Paint(fw::TCanvas& /*canvas*/, const fw::TRectF& /*area*/) override { }

private:
    TCustomQXPrint* FQXPrint = nullptr; ///< The owner, which outlives the viewer.
    /// The count of item-list changes on this thread when the nested documents were last found intact; while
    /// it stands, their items need not be read again.
    std::optional<std::uint64_t> FNestedIntactAt;
};

/// The printable viewer of `TQXPrint`: it keeps the page layout settings and sends pages to the printer.
class TPrintableQX : public TCustomPrintableQX {
    FW_CLASS(TPrintableQX, TCustomPrintableQX)

public:
    explicit TPrintableQX(fw::TComponent* owner);
    ~TPrintableQX() override;

    TQXPrint& Print_() const;

    bool FMirrorMargins = false;
    bool FFacingPages = false;
    bool FTitlePage = false;
    fw::Owned<TQXUnitsRect> FMargins;
    TQXUnits FUnits = qxuMillimeters;

    void PrintPages(int firstPgNo, int lastPgNo, const TQXUnicodeString& title, int copies, bool collate,
        TQXPageSet pageSet, bool ascending);
    void Print(const TQXUnicodeString& title, int copies, bool collate, TQXPageSet pageSet, bool ascending);
    void ContinuousPrint();
    /// Raises the print component's `OnSendingToPrinter`.
    void DoOnPrinting(int pageCompleted, TQXPrintingStep step);

protected:
    fw::ClassRef<TFolianQXData> GetDataClass() override;
};

} // namespace folian
