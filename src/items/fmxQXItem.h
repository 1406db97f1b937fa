#pragma once

// The base of every document item, the checkpoint record that an item may carry, the position record of
// items with nested documents, and the integer form of item options in the native format.
//
// Files of this unit:
//   fmxQXItem.h                  the base item `TCustomQXItemInfo`, `TQXCPInfo`, `TQXStoreSubQXData`
//     fmxQXItem.cpp              construction, options, capabilities, the base behaviour of the operations
//     fmxQXItem.ExtraProps.cpp   extra properties by number and by name, their native-format lines
//     fmxQXItem.Styles.cpp       style bookkeeping (`MarkStylesInUse`, `UpdateStyles`, style maps, conversion)
//     fmxQXItem.Spelling.cpp     misspelling marks and other word painters of an item
//   fmxQXUnusedStyles.h          `TQXDeleteUnusedStylesData`, the bookkeeping of deleting unused styles
//   fmxQXWordPainters.h          word painters and their list
//   fmxQXItem.List.h             the item list and the item factory
//
// Members that write HTML, RTF, DOCX or Markdown, print, or take part in editing and undo are declared with
// those subsystems. The plain-text members are defined beside the plain-text writer, in formats/text.

#include "items/fmxQXItemTypes.h"
#include "items/fmxQXWordPainters.h"

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/streaming/fwPersistent.h"

#include <cstdint>

namespace fw {
class TBitmap;
class TControl;
class TStream;
struct TRectF;
} // namespace fw

namespace folian {

class TCustomQXData;
class TCustomQXFormattedData;
class TCustomQXParaInfo;
class TQXDrawLineInfo;
class TQXMultiDrawItemPart;
class TQXStyle;
class TQXFMXCanvas;
class TQXUndoInfo;
class TQXGraphicFM;
class TQXIntegerList;
class TCustomQXRTFTables;
struct TQXRTFSavingData;
class TQXDeleteUnusedStylesData;
class TCustomQXItemInfo;
class TQXMarkdownSavingData;
class TQXTextSavingData;
class TQXHTMLSavingData;
class TQXDocXSavingData;

// --- Settings

/// Height of the place-holder line that a floating item leaves in the text.
inline int FolianFloatingPlaceHolderHeight = 5;
/// A resolution setting of the item unit; nothing in the document core reads it.
inline int DefaultQXFPixelsPerInch = 0;

// --- Item options in the native format (fmxQXItem.cpp)

/// The options as written: with `forceSameAsPrev`, `qxioSameAsPrev` added and `qxioBR`,
/// `qxioPageBreakBefore`, `qxioClearLeft`, `qxioClearRight` removed; with `noUnicode`, `qxioUnicode` removed.
TQXItemOptions QXFGetItemOptions(TQXItemOptions options, bool forceSameAsPrev, bool noUnicode);
/// The byte of `QXFGetItemOptions`, bits 0 to 5 only: `qxioGroupWithNext` is never stored.
int QXItemOptionsToInt(TQXItemOptions options, bool forceSameAsPrev, bool noUnicode);
/// The low byte of `value` as the set.
TQXItemOptions QXIntToItemOptions(int value);

// --- Checkpoints

/// A checkpoint attached to an item.
///
/// Invariant: the item container owns every checkpoint of its items. It links them into the document's
/// chain in item order (`Prev`, `Next`), keeps `ItemInfo` and `ItemNo` up to date and frees them; an item
/// only points at its checkpoint (`TCustomQXItemInfo::Checkpoint`) and never frees it. A checkpoint that is
/// not yet in a chain (a copy made for a new item) has null links and is freed by whoever holds its item.
class TQXCPInfo : public fw::TObject {
    FW_CLASS(TQXCPInfo, fw::TObject)

public:
    TQXUnicodeString Name;
    TQXCPInfo* Next = nullptr;
    TQXCPInfo* Prev = nullptr;
    bool RaiseEvent = false; ///< The viewer raises its checkpoint event when it scrolls into view.
    bool Persistent = false; ///< Survives editing of its item.
    TCustomQXItemInfo* ItemInfo = nullptr; ///< The item that carries it.
    int ItemNo = 0; ///< The index of that item, kept by the container.
    TQXTag Tag;

    /// Copies `Name`, `RaiseEvent`, `Tag` and `Persistent`; the chain links, `ItemInfo` and `ItemNo` stay.
    void Assign(const TQXCPInfo& source, bool tagsArePChars);
    /// A new record assigned from this one, outside any chain.
    fw::Owned<TQXCPInfo> CreateCopy(bool tagsArePChars) const;
};

// --- Small bases

/// A position inside an item's nested documents (a table cell address, for instance). Items with nested
/// documents hand out and accept their own subclasses.
class TQXStoreSubQXData : public fw::TObject {
    FW_CLASS(TQXStoreSubQXData, fw::TObject)

public:
    /// A copy; null in the base.
    virtual fw::Owned<TQXStoreSubQXData> Duplicate() const { return nullptr; }
    /// Order relative to `other`; 0 in the base.
    virtual int Compare(const TQXStoreSubQXData* /*other*/) const { return 0; }
};

/// Describes the part of an item that painting draws when it draws only a part.
class TQXPaintItemPart : public fw::TObject {
    FW_CLASS(TQXPaintItemPart, fw::TObject)
};

/// The base of data objects that other units attach to items.
class TQXExtraItemData : public fw::TPersistent {
    FW_CLASS(TQXExtraItemData, fw::TPersistent)
};

// --- The base item

/// The base class of every item of a document. Items are made through the item factory or `fw::Make`
/// with their document and held by `fw::Owned`; the item list of a document owns them.
///
/// Offsets inside a text item run from 1 (before the first character) to length + 1; a non-text item has
/// the offsets 0 (before) and 1 (after). Coordinates are device pixels of the formatting canvas.
class TCustomQXItemInfo : public fw::TPersistent {
    FW_CLASS(TCustomQXItemInfo, fw::TPersistent)

public:
    /// Items are made through class references with their owner document (which may be null).
    using ConstructorArgs = fw::ConstructorArgs<TCustomQXData*>;

    explicit TCustomQXItemInfo(TCustomQXData* qxData);
    ~TCustomQXItemInfo() override;

    // --- Fields
    TQXUnicodeString ItemText; ///< The text of a text item; the name of another item.
    int StyleNo = 0; ///< The item's kind (fmxQXItemTypes.h); a text style index for text.
    int ParaNo = 0; ///< The paragraph style; every item of a paragraph carries the same value.
    TQXItemOptions ItemOptions{qxioUnicode};
    TQXItemStates ItemState;
    /// Misspelling and highlight marks; null while there are none.
    fw::Owned<TQXWordPainterList> WordPaintList;
    /// The attached checkpoint, owned by the container (see `TQXCPInfo`); null for none.
    TQXCPInfo* Checkpoint = nullptr;
    TQXTag Tag;
    int DrawItemNo = -1; ///< The first draw line of the item; -1 while not formatted.
    /// The last shift of its list's `DrawItemNo` values that the item holds (`TQXItemList::ShiftDrawItemNos`).
    std::uint32_t DrawShiftNo = 0;
    TQXUnicodeString Hint;
    // Last, so that the flags of a non-text item fill the bytes after it.
    int JumpID = 0; ///< The number of the item's hyperlink within its document.

    // --- Options (fmxQXItem.cpp)
    bool GetSameAsPrev() const { return ItemOptions.Has(qxioSameAsPrev); }
    /// True clears `qxioPageBreakBefore` and `qxioBR`.
    void SetSameAsPrev(bool value);
    bool GetBR() const { return ItemOptions.Has(qxioBR); }
    /// True sets `qxioBR` and clears `qxioSameAsPrev`, except on a full-width item, which never takes it.
    void SetBR(bool value);
    bool GetPageBreakBefore() const { return ItemOptions.Has(qxioPageBreakBefore); }
    /// True clears `qxioSameAsPrev` and `qxioBR`.
    void SetPageBreakBefore(bool value);
    bool GetClearLeft() const { return ItemOptions.Has(qxioClearLeft); }
    /// True does nothing while `qxioSameAsPrev` is set.
    void SetClearLeft(bool value);
    bool GetClearRight() const { return ItemOptions.Has(qxioClearRight); }
    void SetClearRight(bool value);
    /// A paragraph border may start here: neither `qxioSameAsPrev` nor `qxioBR`.
    bool CanBeBorderStart() const;
    /// The item starts a paragraph; with `countBR`, a line started by `qxioBR` counts too.
    bool ParaStart(bool countBR) const;
    /// The five paragraph options of `source`, through the setters.
    void AssignParaProperties(const TCustomQXItemInfo& source);

    // --- Capabilities (fmxQXItem.cpp)
    virtual bool GetBoolValue(TQXItemBoolProperty prop) const;
    virtual bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const;

    // --- Associated text style and sizes (fmxQXItem.cpp)
    /// The text style that goes with a non-text item; -1 for none.
    virtual int GetAssociatedTextStyleNo() const { return -1; }
    virtual void SetAssociatedTextStyleNo(int /*value*/) { }
    /// The narrowest width the item needs on a line: 5 pixels, device-converted with `sad`.
    virtual float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData);
    /// The item's picture; null.
    virtual TQXGraphicFM* AsImage() { return nullptr; }
    /// The content size without borders, in pixels at `pixelsPerInch`; 0.
    virtual int GetImageWidth(TQXStyle* /*style*/, int /*pixelsPerInch*/) { return 0; }
    virtual int GetImageHeight(TQXStyle* /*style*/, int /*pixelsPerInch*/) { return 0; }
    /// With `sad`, the content size converted to device pixels and rounded; without, the plain size.
    virtual int GetImageWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch);
    virtual int GetImageHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch);
    /// Room around the content on one side, in style units; 0.
    virtual TQXStyleLength GetBorderWidth() const { return 0; }
    virtual TQXStyleLength GetBorderHeight() const { return 0; }
    /// Inner spacing in style units; 0.
    virtual TQXStyleLength GetPadding() const { return 0; }
    /// The style sheet's hyperlink cursor.
    virtual fw::TCursor GetHypertextCursor(TQXStyle* style);

    // --- Formatting and painting (fmxQXItem.cpp)
    /// Sizes the item for a document width during formatting. The base sets `hShift` to 0 and `desc` to
    /// `GetBorderHeight` in pixels at the document's real resolution.
    virtual void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state);
    /// Paints a full-line item; nothing in the base.
    virtual void PaintFullWidth(float left, float right, float top, TQXFMXCanvas& canvas, TQXItemDrawStates state,
        TQXStyle& style, const fw::TRectF& clipRect, TCustomQXFormattedData* qxData, int drawItemNo, float extraX,
        float extraY, TQXPaintItemPart* paintPart, bool forMetafile, bool noMetafiles);
    /// Paints the item at (x, y) for its draw line `dli`; nothing in the base.
    virtual void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles);
    /// The vertical offset of a soft page break recorded inside the item: `data` as a coordinate.
    virtual float GetSoftPageBreakDY(int data) { return static_cast<float>(data); }
    virtual void ClearSoftPageBreaks() { }
    /// Background colour given to nested documents; 0 (none).
    virtual fw::TAlphaColor GetSubDocColor() { return 0; }
    /// Called for every non-text item after widths were fixed for printing a page; nothing in the base.
    virtual void AdjustSubitemsDIWidth(
        int /*pageNo*/, int /*pageCount*/, int /*part*/, TQXDrawLineInfo* /*dli*/, const TQXScreenAndDevice* /*sad*/)
    {
    }
    /// The item's own block of the formatting cache stream; nothing in the base.
    virtual void SaveFormattingToStream(fw::TStream& /*stream*/, TQXDrawLineInfo* /*dli*/) { }
    virtual void LoadFormattingFromStream(fw::TStream& /*stream*/) { }

    // --- Printing (printing/fmxQXItem.Printing.cpp)
    /// Draws the item into `bkgnd`, which is as large as its printed picture in screen pixels; `part` is the
    /// 0-based part of an item printed in parts, -1 for the whole item. False: nothing was drawn.
    virtual bool PrintToBitmap(fw::TBitmap& bkgnd, bool preview, TCustomQXFormattedData* qxData, int dItemNo, int part,
        TQXColorMode colorMode, bool darkMode);
    /// Prints the item at (x, y) on the page in device pixels; `x2` is the right edge of a full-width item, 0
    /// otherwise. Nothing in the base.
    virtual void Print(TQXFMXCanvas& canvas, float x, float y, float x2, bool printing, bool preview, bool correction,
        const TQXScreenAndDevice& sad, int part, TQXColorMode colorMode, TCustomQXFormattedData* qxData, int dItemNo,
        int pageNo, bool forMetafile);
    /// The draw line that printing places the item with; the base makes the formatted document's standard one.
    virtual fw::Owned<TQXDrawLineInfo> CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
        const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& sad, float minLineWidth);
    /// The width of the item on page `pageNo` of `pageCount`, device pixels, for items whose text depends on the
    /// page (`qxbpHasPrintingWidth`); the base answers the object width of `dli`.
    virtual float GetFinalPrintingWidth(TQXFMXCanvas& canvas, TQXDrawLineInfo* dli, TCustomQXFormattedData* qxData,
        int pageNo, int pageCount, const TQXScreenAndDevice* sad);

    // --- Native format (fmxQXItem.cpp, fmxQXItem.ExtraProps.cpp)
    /// Reads the item's fields from the tail of its header line, advancing `p` (which points into the
    /// NUL-terminated line); false for an invalid record. The base reads nothing.
    virtual bool ReadQXFHeaderTail(const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed);
    /// Handles one body line of the item's record; false for an invalid record. The base takes every line as
    /// an extra-property line.
    virtual bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
        bool& assStyleNameUsed, int pixelsPerInch);
    /// Writes the item's whole record; nothing in the base.
    virtual void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo,
        const TQXUnicodeString& name, TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad);
    /// 8-bit text appended to the item's header line; empty in the base.
    virtual TQXRawByteString SaveQXFHeaderTail(TCustomQXData* qxData);
    /// The number of extra-property lines that `SaveQXFExtraProperties` writes.
    virtual int GetQXFExtraPropertyCount();
    /// Writes the extra-property lines; the base writes "hint" when the hint is not empty.
    virtual void SaveQXFExtraProperties(fw::TStream& stream);
    /// Writes the item as a part of a selection; nothing in the base.
    virtual void SaveQXFSelection(fw::TStream& /*stream*/, TCustomQXData* /*qxData*/, int /*itemNo*/, int /*paraNo*/) {
    }
    /// Parses one "name=value" line and hands the value to the property of that name; lines without "=",
    /// unknown names and refused values are skipped.
    void SetExtraPropertyFromQXFStr(fw::ByteView str, bool utf8Strings, TQXCodePage codePage);
    /// Around loading in a format; nothing in the base.
    virtual void BeforeLoading(TQXLoadFormat /*format*/) { }
    virtual void AfterLoading(TQXLoadFormat /*format*/) { }

    // --- Plain text (formats/text/fmxQXItem.PlainText.cpp)
    /// The plain text of a non-text item; `text` is the item's own text. Empty in the base.
    virtual TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData);
    /// Writes, as UTF-16 plain text, the part of the item that holds a selection of its own (selected table
    /// cells); nothing in the base.
    virtual void SaveTextSelectionW(fw::TStream& stream, TCustomQXData* qxData, TQXTextSavingData& savingData);

    // --- HTML (formats/html/fmxQXItem.Html.cpp)
    /// Writes the item as an HTML fragment; `text` is the item's own text. Nothing in the base.
    virtual void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData);
    /// Fills the id and name that the item's element gets before the host sees them; cleared in the base.
    virtual void InitAdditionalHTMLProperties(
        TCustomQXData* qxData, int itemNo, bool css, TQXHTMLEncoding encoding, TQXObjectExportProperties& props);
    // --- Markdown (formats/markdown/fmxQXItem.Markdown.cpp)
    /// The item's Markdown in `s`; `shouldEncode` asks the writer to escape it. Items may change `Level` and
    /// `SingleLine` of the context and give them back; notes add their definitions to its `References`.
    /// Empty and not to be escaped in the base.
    virtual void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode);

    // --- RTF (formats/rtf/fmxQXItem.Rtf.cpp)
    /// Writes the item as an RTF fragment; `level` is the table nesting depth, `hiddenParent` whether the
    /// item lies inside hidden content. Nothing in the base.
    virtual void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level,
        TQXRTFSavingData& savingData, TQXRTFDocType docType, bool hiddenParent);
    /// Adds the colours, fonts and list override counts that `SaveRTF` will refer to; either argument may
    /// be null. Nothing in the base.
    virtual void FillRTFTables(
        TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* qxData);

    // --- DOCX (formats/docx/fmxQXItem.Docx.cpp)
    /// An item that is not written in a run (`qxbpDocXInRun` false) writes whole blocks here; the others the
    /// content of their run. `hiddenParent`: the item lies inside hidden content. Nothing in the base.
    virtual void SaveOOXML(
        fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool hiddenParent);
    /// Markup before and after the item's run; nothing in the base.
    virtual void SaveOOXMLBeforeRun(
        fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool hiddenParent);
    virtual void SaveOOXMLAfterRun(
        fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool hiddenParent);
    /// Run properties put before those of the item's text style; empty in the base.
    virtual TQXAnsiString GetAdditionalOOXMLRunProperties(
        TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData);
    /// The id and name of the item's drawing before the host sees them: the saving data's drawing index
    /// and "Pic" with that number.
    virtual void InitAdditionalOOXMLProperties(
        TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, TQXObjectExportProperties& props);

    // --- Extra properties (fmxQXItem.ExtraProps.cpp)
    /// True for the colour properties (`qxepTransparentColor`, `qxepColor`, `qxepBorderColor`).
    virtual bool IsColorProperty(TQXExtraItemProperty prop) const;
    /// False for a property that the item does not have.
    virtual bool SetExtraIntProperty(TQXExtraItemProperty prop, int value);
    virtual bool GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const;
    /// Ids 0 to 25 go to the properties above; higher ids are the class's own.
    virtual bool SetExtraIntPropertyEx(int prop, int value);
    virtual bool GetExtraIntPropertyEx(int prop, int& value) const;
    /// The base has `qxespHint` and `qxespTag`. The getter clears `value` first.
    virtual bool SetExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value);
    virtual bool GetExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value) const;
    /// Ids 0 to 4 go to the properties above; any other id gives false (and an empty `value`).
    virtual bool SetExtraStrPropertyEx(int prop, const TQXUnicodeString& value);
    virtual bool GetExtraStrPropertyEx(int prop, TQXUnicodeString& value) const;
    /// What a change of the property requires; `qxrfNormal` for integers, `qxrfNone` for strings.
    virtual TQXReformatType GetExtraIntPropertyReformat(int /*prop*/) const { return qxrfNormal; }
    virtual TQXReformatType GetExtraStrPropertyReformat(int /*prop*/) const { return qxrfNone; }
    /// A property outside both tables, by its native-format name; false (unknown) in the base.
    virtual bool SetExtraCustomProperty(fw::ByteView /*name*/, const TQXUnicodeString& /*value*/) { return false; }

    // --- Copying and units (fmxQXItem.cpp)
    /// Copies `StyleNo` (only from an item of exactly this class), `ParaNo`, `ItemOptions` and `Hint`;
    /// not `Tag`, `Checkpoint` or the text.
    void Assign(const fw::TPersistent* source) override;
    /// Takes over properties of an item that this one replaces; nothing in the base.
    virtual void TransferProperties(TCustomQXItemInfo* /*source*/, TCustomQXData* /*qxData*/) { }
    /// Converts the item's lengths between style units; nothing in the base.
    virtual void ConvertToDifferentUnits(
        TQXStyle* /*style*/, TQXStyleUnits /*oldUnits*/, TQXStyleUnits /*newUnits*/, bool /*recursive*/)
    {
    }

    // --- Document events (fmxQXItem.cpp)
    /// Before the item enters a document: raises the document's item action `qxiaInserting`, whose
    /// handler may change `text`.
    virtual void Inserting(TCustomQXData* qxData, TQXUnicodeString& text, bool safe);
    /// After insertion: `UpdateAnimator`, then the item action `qxiaInserted`.
    virtual void Inserted(TCustomQXData* qxData, int itemNo);
    /// The item's paragraph is hidden or shown again; nothing in the base.
    virtual void Hiding(TCustomQXData* /*qxData*/) { }
    virtual void Unhiding(TCustomQXData* /*qxData*/) { }
    /// Animation bookkeeping; nothing in the base.
    virtual void UpdateAnimator(TCustomQXData* /*qxData*/) { }
    virtual void RemoveLinkToAnimator() { }
    /// Follows the item's hyperlink; nothing in the base.
    virtual void Execute(TCustomQXData* /*qxData*/) { }
    /// Numbers the hyperlinks inside the item; nothing in the base.
    virtual void BuildJumps(int& /*startJumpNo*/) { }

    // --- Controls, mouse, keyboard and focus (fmxQXItem.cpp)
    virtual bool OwnsControl(fw::TControl* /*control*/) { return false; }
    virtual bool OwnsInplaceEditor(fw::TControl* /*editor*/) { return false; }
    /// Shows the item's hint when the document's options ask for item hints; false (not consumed).
    virtual bool MouseMove(fw::TShiftState shift, float x, float y, int itemNo, TCustomQXData* qxData);
    virtual bool MouseDown(fw::TMouseButton /*button*/, fw::TShiftState /*shift*/, float /*x*/, float /*y*/,
        int /*itemNo*/, TCustomQXData* /*qxData*/)
    {
        return false;
    }
    virtual bool MouseUp(fw::TMouseButton /*button*/, fw::TShiftState /*shift*/, float /*x*/, float /*y*/,
        int /*itemNo*/, TCustomQXData* /*qxData*/)
    {
        return false;
    }
    virtual void MouseLeave() { }
    virtual void KeyDown(std::uint16_t /*key*/, fw::TShiftState /*shift*/) { }
    /// Moves the caret into the item from a side; false in the base.
    virtual bool EnterItem(TQXEnterDirection /*from*/, float /*coord*/) { return false; }
    virtual void Focusing() { }
    virtual bool MoveFocus(bool /*goForward*/, TCustomQXData*& /*topData*/, int& /*topItemNo*/) { return false; }
    virtual void ClearFocus() { }
    virtual bool AdjustFocusToControl(fw::TControl* /*control*/, TCustomQXData*& /*topData*/, int& /*topItemNo*/)
    {
        return false;
    }

    // --- Nested documents and partial selection (fmxQXItem.cpp)
    /// The nested document at a point relative to the item; null in the base.
    virtual TCustomQXData* GetSubQXDataAt(float /*x*/, float /*y*/, bool /*returnClosest*/) { return nullptr; }
    /// A nested document by position; null (and a null `storeState`) in the base.
    virtual TCustomQXData* GetSubQXData(
        fw::Owned<TQXStoreSubQXData>& storeState, TQXSubQXDataPos position, TCustomQXData* qxData);
    virtual void ChooseSubQXData(TQXStoreSubQXData* /*storeState*/) { }
    virtual void CleanUpChosen() { }
    virtual void ResetSubCoords() { }
    virtual bool PartiallySelected() { return false; }
    virtual void DeselectPartial() { }

    // --- Style bookkeeping (fmxQXItem.Styles.cpp)
    /// Marks the paragraph style and the associated text style as used.
    virtual void MarkStylesInUse(TQXDeleteUnusedStylesData& data);
    /// Renumbers them after unused styles were deleted.
    virtual void UpdateStyles(TQXDeleteUnusedStylesData& data);
    /// Remaps `ParaNo` through `paraMapList` (or the next entry of `newIndices`), recording the old number
    /// in `oldIndices` when given.
    virtual void ChangeParagraphStyles(
        const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index);
    /// The same for the text style: `StyleNo` of a text item, the associated style of another item.
    virtual void ChangeTextStyles(
        const TQXIntegerList* textMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index);
    /// Converts the associated text style of a non-text item; true when something changed.
    virtual bool ApplyStyleConversion(
        TCustomQXData* qxData, int itemNo, int userData, TQXEStyleConversionType convType, bool recursive);
    /// Applies a style conversion inside nested documents; false (nothing changed) in the base.
    virtual bool ApplyStyleConversionToSubQXDatas(
        int /*userData*/, bool /*selectedOnly*/, TQXEStyleConversionType /*convType*/)
    {
        return false;
    }
    /// The text style the item really uses: `StyleNo` or the associated style, with the paragraph default
    /// resolved and adjusted to the paragraph's style template.
    int GetActualTextStyleNo(TCustomQXData& qxData) const;
    /// The same with only the paragraph default resolved.
    int GetActualTextStyleNo(const TQXStyle& style) const;

    // --- Editing under undo (editor/fmxQXItem.Editing.cpp)
    /// The item leaves `qxData` at `itemNo` for the undo record `containerUndoItem`: the document hears
    /// `qxiaMovingToUndoList` with the item's text, and the word marks go. Controls and items with nested
    /// documents do more.
    virtual void MovingToUndoList(int itemNo, TCustomQXData* qxData, TQXUndoInfo* containerUndoItem);
    /// The item came back from an undo record to `itemNo`; nothing in the base.
    virtual void MovingFromUndoList(int /*itemNo*/, TCustomQXData* /*qxData*/) { }
    /// Around a change of one of its published properties made under undo; nothing in the base.
    virtual void BeforeUndoChangeProperty() { }
    virtual void AfterUndoChangeProperty() { }
    /// Before a new undo step begins: an item that collects undo steps of its own (a table whose cell is
    /// edited) folds them into the editor's list. Nothing in the base.
    virtual void FinalizeUndoGroup() { }
    /// An item that holds a selection of its own (selected table cells) deletes it itself; false and nothing
    /// in the base.
    virtual bool CanDeletePartiallySelected(bool /*isBackspace*/) { return false; }
    virtual void DeletePartiallySelected(bool /*isBackspace*/) { }

    // --- Misspelling marks and word painters (fmxQXItem.Spelling.cpp)
    /// Appends a misspelling mark over `length` characters from offset `startOffs`.
    void AddMisspelling(int startOffs, int length);
    /// True when a misspelling mark covers the character at `index`.
    bool IsMisspelled(int index) const;
    /// The last misspelling mark that holds `offs` (its end included).
    bool GetMisspelling(int offs, int& misOffs, int& misLength) const;
    /// Drops the marks over exact copies of `word` in `itemText`; true when one was dropped.
    bool ValidateMisspelledWord(fw::UnicodeView itemText, fw::UnicodeView word);
    /// Drops `qxisSpellChecked` and every misspelling mark; other painters stay. Main thread only, as
    /// painters change there: on another thread it raises EFolianError and changes nothing (waiting for the
    /// main thread could deadlock with a main thread that waits for the live-spelling thread).
    void ClearLiveSpellingResult();
    /// Drops `qxisSpellChecked`; with `index` ≤ 1 every painter, else those reaching beyond `index`.
    void ClearWordPainters(int index);
    /// One character `ch` was typed at `index` of the new text `text`; true when the word around it
    /// must be checked again.
    bool AdjustWordPaintersOnInsert(int index, fw::UnicodeView text, TQXUnicodeChar ch, TCustomQXData* qxData);
    /// `count` characters were deleted at `index`; true when a mark was dropped.
    bool AdjustWordPaintersOnDelete(int index, int count);

private:
    /// Frees the painter list once it is empty.
    void DropEmptyWordPaintList();
};

using TCustomQXItemInfoClass = fw::ClassRef<TCustomQXItemInfo>;

/// The header line of an item's record: "kind lineCount para options readType tag tail", where `para` is
/// the paragraph field and `tag` the tag field as the native format writes them.
TQXRawByteString QXFItemHeaderLine(
    int kind, int lineCount, fw::ByteView para, int options, int readType, fw::ByteView tag, fw::ByteView tail);

/// True at the end of a header line (NUL, CR or LF): what is left of the tail is empty.
inline bool QXFAtLineEnd(const char* p)
{
    return *p == '\0' || *p == '\r' || *p == '\n';
}

// --- Extra-property lines (fmxQXItem.ExtraProps.cpp); each writes one line ending in CR LF.

/// "name=value" with the property's native-format name.
void WriteQXFExtraIntPropertyStr(fw::TStream& stream, TQXExtraItemProperty prop, int value);
/// "name=value" with the value converted to a native-format string.
void WriteQXFExtraStrPropertyStr(fw::TStream& stream, TQXExtraItemStrProperty prop, fw::UnicodeView value);
void WriteQXFExtraCustomPropertyStr(fw::TStream& stream, fw::ByteView name, fw::UnicodeView value);
void WriteQXFExtraCustomPropertyInt(fw::TStream& stream, fw::ByteView name, int value);

} // namespace folian
