#pragma once

// A table cell: a formatted document of its own, with the attributes of the cell (colours, opacity,
// borders, background picture, preferred sizes, spans, alignment, rotation, options, hint and tag).
// Included by fmxQXTable.h.
//
// A cell lives in one of three places: in the grid (its list is its row and `ContainerUndoItem` is null),
// inside an undo record (no list, `ContainerUndoItem` set, no table), or in the grid while the cell editor
// shows its content (the cell's live document, `GetQXData`, is then the editor's).
//
// Its rectangle (`FLeft`, `FTop`, `FWidth`, `FHeight`) is the padding area within the table: content plus
// padding, without the cell border. The background properties exist only while they hold a picture or a
// value other than the default.
//
//   fmxQXTable.Cell.cpp              life, attributes, position and content, sizes, alignment, colours
//   fmxQXTable.CellGeometry.cpp      offsets, origins, reversed line order, rotation
//   fmxQXTable.CellLinks.cpp         the chosen document, selection, notifications that go up
//   fmxQXTable.CellStream.cpp        the cell's entries of the component stream

#include "tables/fmxQXDataList.h"
#include "tables/fmxQXTableTypes.h"

#include "style/fmxQXStyle.h"

#include <cstdint>
#include <memory>

namespace fw {
class TReader;
class TWriter;
} // namespace fw

namespace folian {

class TQXGraphicFM;
class TQXGraphicHolder;
class TQXRasterGraphicFM;
class TQXTableRow;
class TQXUndoInfo;

class TQXTableCellData : public TQXItemFormattedData {
    FW_CLASS(TQXTableCellData, TQXItemFormattedData)

public:
    /// Cells are made by their rows, from the table's cell class.
    using ConstructorArgs = fw::ConstructorArgs<TQXTableRow*>;

    explicit TQXTableCellData(TQXTableRow* row);
    ~TQXTableCellData() override;
    static void Publish(fw::Properties<TQXTableCellData>& table);

    // --- Fields
    fw::TAlphaColor FColor = 0; ///< 0: the table's colours apply.
    TQXCellVAlign FVAlign = qxcVDefault;
    TQXDocRotation FRotation = qxrotNone;
    /// The content does not heighten a cell that has a preferred height.
    bool FIgnoreContentHeight = false;

private:
    /// Set while `Dispose` frees the items. Declared among the flags above, whose padding it fills.
    bool FFreeingItems = false;

public:
    TQXHTMLLength FBestWidth = 0;
    TQXStyleLength FBestHeight = 0; ///< 0 or less: none.
    int FRowSpan = 1;
    int FColSpan = 1;
    float FLeft = 0; ///< The padding area within the table, set by the layout.
    float FTop = 0;
    float FWidth = 0;
    float FHeight = 0;
    fw::Owned<TQXBooleanRect> FVisibleBorders = fw::Make<TQXBooleanRect>(true);
    /// The undo record that holds the cell while it is out of the grid; null otherwise.
    TQXUndoInfo* ContainerUndoItem = nullptr;
    fw::TAlphaColor FBorderColor = 0; ///< 0: the table's.
    fw::TAlphaColor FBorderLightColor = 0;
    fw::Owned<TQXBackgroundProperties> FBackgroundProperties;
    TQXOpacity FOpacity = 100000;
    /// `FWidth` when the layout last formatted the cell's text horizontally; -1 before, for turned text and
    /// after a change of the cell's own properties.
    float FFormattedWidth = -1;
    TQXTableCellOptions FOptions;
    /// A hint for the table's `GetCellPosition`.
    mutable int FCachedRow = -1;
    mutable int FCachedCol = -1;
    /// The style sheet's `TQXCellMeasureRound::StyleStamp` then, taken while the table had a cell editor; 0 if not.
    std::uint64_t FFormattedStyleStamp = 0;
    /// The content's minimum width on screen as the layout last measured it, for one kind of canvas; see
    /// `KeptMinWidth` for when it is trusted. The canvas key is held field by field so that the record packs.
    struct TKeptMinWidth {
        const TQXStyle* Style = nullptr;
        std::uint64_t StyleStamp = 0; ///< The sheet's stamp then, taken while the table had a cell editor; 0 if not.
        std::uint64_t Round = 0; ///< The measuring round of the table layout that found it.
        const void* CanvasKind = nullptr; ///< `TQXCanvasMeasureKey`, as the fields below.
        float CanvasScale = 0;
        float MinLineWidth = 0;
        float Value = 0;
        bool CanvasVector = false;
        bool Valid = false;
        bool SameCanvas(const TQXCanvasMeasureKey& key) const
        {
            return CanvasKind == key.Kind && CanvasScale == key.Scale && CanvasVector == key.Vector;
        }
    };
    /// The widths kept for the two kinds of canvas last asked about, the newest first. Most cells are only
    /// ever measured for one kind, so the older record is made when a second kind asks.
    struct TKeptMinWidths {
        TKeptMinWidth Newest;
        std::unique_ptr<TKeptMinWidth> Older;
        /// Calls `f` on each record held.
        template <class F> void ForEach(F&& f)
        {
            f(Newest);
            if (Older)
                f(*Older);
        }
    };
    TKeptMinWidths FKeptMinWidths;
    /// Drops the kept minimum widths, and what the table keeps of its layout: the content is about to change
    /// or has changed.
    void ForgetMinWidth();
    /// Drops the kept minimum widths alone, for a content that moves into a cell editor unchanged.
    void ForgetOwnMinWidth()
    {
        FKeptMinWidths.Newest.Valid = false;
        FKeptMinWidths.Older.reset();
    }

    /// The file that the background picture came from, the hint and the tag: published strings that few
    /// cells set, empty while unset.
    const TQXUnicodeString& BackgroundImageFileName() const;
    void SetBackgroundImageFileName(const TQXUnicodeString& value);
    const TQXUnicodeString& Hint() const;
    void SetHint(const TQXUnicodeString& value);
    const TQXTag& Tag() const;
    void SetTag(const TQXTag& value);

    /// The empty paragraph that a cell editor gave the cell's hidden text to type in, unrecorded; null when
    /// none. A cell editor takes it away again when it gives the items back, while it is still as it was given.
    TCustomQXItemInfo* LineToTypeIn() const { return FChoice ? FChoice->LineToTypeIn.Get() : nullptr; }
    void SetLineToTypeIn(TCustomQXItemInfo* line) { Choice().LineToTypeIn = line; }

    // --- Hooks for subclasses (fmxQXTable.Cell.cpp)
    /// Copies the attributes of `cell`; with `includeSize` its preferred sizes divided by the spans.
    virtual void AssignAttributesFrom(const TQXTableCellData& cell, bool includeSize, int divColSpan, int divRowSpan);
    /// Every attribute to its default; spans, rectangle and `FIgnoreContentHeight` stay.
    virtual void ResetProperties();
    /// Drawn after the cell background; nothing in this class.
    virtual void DrawExtraBackground(TQXFMXCanvas& /*canvas*/, const fw::TRectF& /*rect*/, bool /*printing*/,
        bool /*preview*/, const TQXScreenAndDevice* /*sad*/, float /*pixelsPerInch*/, void* /*fmt*/,
        bool /*convertSize*/, int /*value*/)
    {
    }
    virtual bool HasExtraBackground() { return false; }

    // --- Position and content (fmxQXTable.Cell.cpp)
    /// Null while the cell is in an undo record or has no row.
    TQXTableItemInfo* GetTable() const;
    TQXTableRow* GetRow() const;
    /// More than one item, a checkpoint, or (with `checkStyles`) styles other than 0 or text.
    bool HasData(bool checkStyles);
    /// Every item may be deleted.
    bool CanClear();
    void AssignSizeFrom(const TQXTableCellData& cell);
    void GetParentInfo(int& parentItemNo, fw::Owned<TQXStoreSubQXData>& location) override;
    TCustomQXItemInfo* GetOwnerItem() override;
    /// The cell editor's document while the table's cell editor edits this cell; otherwise the cell.
    TCustomQXData* GetQXData() override;
    /// The cell editor while it edits this cell, else null.
    fw::TControl* GetEditor() override;
    /// Opens the cell editor on this cell when it is not open, and answers the editing document.
    TCustomQXData* Edit() override;
    bool KeepTogether() override;
    bool SupportsPageBreaks() override { return false; }
    /// The options of the document that holds the table, without `qxoClientTextWidth`.
    TQXOptions GetOptions() override;
    /// The document-wide lists; null while the cell is in an undo record or the table not in its document.
    TQXSeqList* GetSeqList(bool allowCreate) override;
    TQXMarkerList* GetMarkers(bool allowCreate) override;
    TQXPrintFieldList* GetPrintFieldList(bool allowCreate) override;
    /// The style sheet of the document that holds the table.
    TQXStyle* GetQXStyle() override;

    // --- Sizes (fmxQXTable.Cell.cpp)
    /// The narrowest width of the content in device pixels.
    float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas, float minLineWidth);
    /// `GetMinWidth`, answered from the widths kept in the cell where the content cannot have changed since:
    /// within the same measuring round (`TQXCellMeasureRound`), and with `editorReformatting` (a change in
    /// the table's cell editor lays the table out again, when only the edited cell's content can have
    /// changed) for a canvas that measures alike (`TQXCanvasMeasureKey`), the same line width and a style
    /// sheet holding the same styles. Measured afresh on a device and while a cell editor holds the content;
    /// opening an editor on the cell or running an operation in one forgets it.
    float KeptMinWidth(
        const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas, float minLineWidth, bool editorReformatting);
    /// The height that the content asks for, the preferred height when larger.
    float GetCellHeight();
    bool ContentAffectsWidth();
    bool ContentAffectsHeight();
    /// The padding area less the paddings.
    float GetWidth() override;
    float GetHeight() override;
    float GetAreaWidth() override { return GetWidth(); }
    float GetAreaHeight() override { return GetHeight(); }

    // --- Alignment and geometry (fmxQXTable.CellGeometry.cpp)
    TQXCellVAlign GetRealVAlign();
    TQXVerticalAlign GetVerticalAlign() override;
    /// The shift of the content below the top padding.
    float GetExtraVOffs();
    float GetQXDataExtraVOffs() override { return GetExtraVOffs(); }
    float GetHOffs() override;
    float GetVOffs() override;
    void GetOrigin(float& left, float& top) override;
    void GetOriginEx(float& left, float& top) override;
    void GetOriginForInsertedControls(float& left, float& top) override;
    void ResetSubCoords() override;
    TQXDocRotation GetRotation() override;
    bool UseVerticalFonts() override;
    bool IsLineOrderReversed() override { return FOptions.Has(qxtcoReverseLineOrder); }
    float GetTransformedY(float y, float lineTopY, float lineBottomY) override;

    // --- Colours and background (fmxQXTable.Cell.cpp)
    /// The table's override colour, else the colour of the cell's position with the table's and parent's.
    fw::TAlphaColor GetColor() override;
    /// The colour of the cell's position, without the table's or parent's.
    fw::TAlphaColor GetCellColor();
    void SetColor(fw::TAlphaColor value);
    void SetOpacity(TQXOpacity value);
    void SetBestWidth(TQXHTMLLength value) { FBestWidth = value; }
    void SetBestHeight(TQXStyleLength value) { FBestHeight = value; }
    void SetVisibleBorders(const TQXBooleanRect* value);
    /// Plain stores for readers and the grid primitives.
    void SetColSpan_(int value) { FColSpan = value; }
    void SetRowSpan_(int value) { FRowSpan = value; }
    TQXBackgroundProperties* GetBackground() override { return nullptr; }
    /// What lies under an item of the cell: the item's paragraph, the selection, the cell, the table and the
    /// document that holds the table, outermost first; a plain colour, or a bitmap of the item's rectangle.
    void GetItemBackground(int itemNo, fw::TRectF r, bool makeImageRect, fw::TAlphaColor& color,
        fw::Owned<TQXRasterGraphicFM>& bmp, bool& useBitmap, TQXGraphicInterface& graphicInterface,
        bool allowThumbnails, bool printing, int localPageNo) override;
    TQXGraphicFM* GetBackgroundImage() const;
    TQXGraphicHolder* GetBackgroundImageGraphicHolder() const;
    void SetBackgroundImage(const TQXGraphicFM* value) { SetBackgroundImage_(value, true); }
    /// Holds a copy of `value`; without `copy` takes it (the caller gives up its object).
    void SetBackgroundImage_(const TQXGraphicFM* value, bool copy);
    /// `qxbsColor` without background properties.
    TQXItemBackgroundStyle GetBackgroundStyle() const;
    void SetBackgroundStyle(TQXItemBackgroundStyle value);
    /// Copies `value`; null resets the placement to the defaults.
    void SetBackgroundProperties(const TQXBackgroundProperties* value);
    bool HasBackgroundImage() const;
    void SaveBackgroundImageToStream(fw::TStream& stream);
    void SaveBackgroundImageToFile(const TQXUnicodeString& fileName);
    void BackgroundPropertiesAllocate();
    /// Frees the background properties when they hold no picture and only defaults.
    void BackgroundPropertiesFinalize();

    // --- The chosen document and the selection (fmxQXTable.CellLinks.cpp)
    void AssignChosenQXData(TCustomQXFormattedData* qxData, TCustomQXItemInfo* item) override;
    void UnassignChosenQXData(TCustomQXFormattedData* qxData) override;
    TCustomQXData* GetChosenQXData() override { return FChoice ? FChoice->ChosenQXData.Get() : nullptr; }
    TCustomQXItemInfo* GetChosenItem() override { return FChoice ? FChoice->ChosenItem.Get() : nullptr; }
    void Deselect(TCustomQXItemInfo* newPartiallySelected, bool makeEvent) override;
    /// Cells raise no selection event of their own.
    void DoSelect() override { }
    /// The absolute parent's hint with the cell's as the upper one; the cell's when that is empty.
    TQXUnicodeString GetItemHint(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& upperHint) override;
    /// The document's behaviour, then the table keeps this cell as the one that holds the focus.
    void AdjustFocus(int newFocusedItemNo, TCustomQXFormattedData* topLevelQXData, int topLevelItemNo) override;

    // --- Notices of items and controls (fmxQXTable.CellLinks.cpp)
    // Inside an undo record they go to the document that owns the undo list; a control is then destroyed as
    // one in the undo list, at no item number.
    void ItemAction(
        TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData* qxData) override;
    void ControlAction(TCustomQXData* qxData, TQXControlAction action, int itemNo, TCustomQXItemInfo* item) override;
    void ControlAction2(TCustomQXData* qxData, TQXControlAction action, int itemNo, fw::TControl*& control) override;

    // --- Undo records (fmxQXTable.Cell.cpp)
    /// The cell leaves the grid for `containerUndoItem`: live spelling lets go of it, and each of its items
    /// hears that it moves to the record.
    void MovingToUndoList(TQXUndoInfo* containerUndoItem);
    /// The cell is back in the grid; each of its items hears so.
    void MovingFromUndoList();
    /// Puts the cell into a row (null detaches it).
    void SetRow(TQXTableRow* row);
    /// Moves `count` items from `first` on, the same objects, to the end of `target`.
    void MoveItemsTo(TQXTableCellData& target, int first, int count);

    // --- The component stream (fmxQXTable.CellStream.cpp)
    /// "Data", "BackgroundImg", the colours and their opacities, and "BackgroundProps".
    void DefineProperties(fw::TFiler& filer) override;
    /// The cell's content as a binary value: a 4-byte length and the content in the native format.
    void CellDataWriter(fw::TStream& stream);

    // --- Units (fmxQXTable.Cell.cpp)
    void ConvertToDifferentUnits(TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool convertItems) override;

protected:
    void Init() override;
    void Dispose() override;

private:
    /// The tree's lists of markers, sequences and fields answer the cell while its table is in a document, and
    /// while the cell frees its items.
    bool ReachesTreeLists();
    /// Tells the live-spelling walk of the root viewer that the cell goes (spelling/fmxQXTable.LiveSpelling.cpp).
    void RemoveFromLiveSpelling();

    /// The strings of `Hint`, `Tag` and `BackgroundImageFileName`; made when one of them is set, freed when
    /// all are empty again.
    struct TQXCellStrings {
        TQXUnicodeString BackgroundImageFileName;
        TQXUnicodeString Hint;
        TQXTag Tag;
    };
    /// Sets one of the strings through `field`, making or freeing the strings as needed.
    void SetString(TQXUnicodeString TQXCellStrings::*field, const TQXUnicodeString& value);

    /// What choosing the cell's content and editing it leave: none in a cell never chosen or edited.
    struct TQXCellChoice {
        fw::Weak<TCustomQXFormattedData> ChosenQXData;
        fw::Weak<TCustomQXItemInfo> ChosenItem;
        fw::Weak<TCustomQXItemInfo> LineToTypeIn; ///< See `LineToTypeIn`.
    };
    /// Made on first use.
    TQXCellChoice& Choice();

    std::unique_ptr<TQXCellStrings> FStrings;
    std::unique_ptr<TQXCellChoice> FChoice;
};

using TQXTableCellDataClass = fw::ClassRef<TQXTableCellData>;

/// Content does not change while tables are laid out, so one measuring of a cell serves a whole round: the
/// outermost layout pass or minimum-width call that makes one, with the passes and calls of the tables
/// nested in it, which would otherwise measure the same cells again at every level. Main thread only.
class TQXCellMeasureRound {
public:
    TQXCellMeasureRound();
    ~TQXCellMeasureRound();
    TQXCellMeasureRound(const TQXCellMeasureRound&) = delete;
    TQXCellMeasureRound& operator=(const TQXCellMeasureRound&) = delete;
    /// The round now open; 0 outside any.
    static std::uint64_t Current();
    /// What the style sheet holds, as one number (a hash of everything it publishes): a style changed in
    /// place changes it. Worked out once in a round, in which no style changes; never 0.
    static std::uint64_t StyleStamp(const TQXStyle* style);
};

} // namespace folian
