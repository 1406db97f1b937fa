#pragma once

// The item container of one document: a flat, ordered list of items with their texts, the chain of
// checkpoints and the document's state. Every document class derives from it: the formatted data, the
// viewer's and editor's root data, printable documents, table cells and the documents owned by items.
//
// Paragraphs are not objects. Every item carries `ParaNo` (its paragraph style) and item options: item 0 and
// every item without `qxioSameAsPrev` starts a line; a line start without `qxioBR` starts a paragraph; all
// items of a paragraph carry the `ParaNo` of its first item. Full-width items and list markers always start
// a paragraph, and a list marker is never the last item of its line.
//
// A nested document never caches its root: the root properties, root events, options, style sheet and the
// special item lists are found by climbing `GetParentData` / `GetAbsoluteParentData` on every call.
//
// Checkpoints belong to the container. It links them into its chain, unlinks and frees them; an item only
// points at its record. Invariant: the chain holds exactly the records of the items that have one, in item
// order; the pending checkpoint (`NotAddedCP`) is in no chain and on no item; `CPCount` is the length of the
// chain plus one while a checkpoint is pending.
//
// Life: made by `fw::Make` and held by `fw::Owned`. `Init` creates the item list (unless the class shares
// another container's list); `Dispose` clears the document and frees the list. Freeing items reaches the
// root (host events, special lists), so a root class clears itself in its `Dispose` before it frees the
// root properties, root events and lists that nested documents climb to.

#include "items/fmxQXItemTypes.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwList.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwPersistent.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace fw {
class TCanvas;
class TCollection;
class TImageList;
class TStream;
class TControl;
class TReader;
class TStrings;
} // namespace fw

namespace folian {

class TCustomQXItemInfo;
class TQXItemList;
class TQXCPInfo;
class TQXStoreSubQXData;
class TQXPaintItemPart;
class TQXSeqList;
class TQXMarkerList;
class TQXStyle;
class TFontInfo;
class TParaInfo;
class TCustomQXInfo;
class TQXDeleteUnusedStylesData;
class TQXDataRootProperties;
class TQXDataRootEvents;
class TQXBackgroundProperties;
class TQXLayoutInfo;
class TQXDocParameters;
class TQXDocObjectCollection;
class TQXNoteFormattingData;
class TQXGraphicFM;
class TQXFMXCanvas;
class TQXMarkdownSavingData;
class TQXTextSavingData;
class TQXSmartPopupProperties;
class TCustomQXRTFTables;
struct TQXRTFSavingData;
class TQXBackgroundProperties;
class TQXRTFReaderProperties;
class TQXHTMLSavingData;
class TQXDocXSavingData;
class TCustomQXData;

// State, flags and viewer options

/// Transient states of a document. The container itself uses `qxstClearing`, `qxstFirstParaAborted`,
/// `qxstLastParaAborted`, `qxstPreserveSoftPageBreaks` and `qxstNoStyleTemplateAdjustment`; the formatted
/// data, the viewer, the editor and the readers own the meaning of the others.
FW_ENUM(TQXState, std::uint8_t, qxstMakingSelection, qxstCaretFollowsMouse, qxstLineSelection, qxstDrawHover,
    qxstSkipFormatting, qxstFormatting, qxstFormattingPart, qxstChangingBkPalette, qxstCompletelySelected, qxstClearing,
    qxstDoNotMoveChildren, qxstForceStyleChangeEvent, qxstNoStyleChangeEvent, qxstIgnoreNextChar, qxstDoNotTab,
    qxstDeselecting, qxstUnAssigningChosen, qxstNoScroll, qxstFinalizingUndo, qxstRTFSkipPar, qxstLoadingAsPartOfItem,
    qxstLoadingAsSubDoc, qxstNoKillFocusEvents, qxstEditorUnformatted, qxstNameSet, qxstFirstParaAborted,
    qxstLastParaAborted, qxstInvalidSelection, qxstDoNotClearCurTag, qxstStartingDragDrop,
    qxstCanDragDropDeleteSelection, qxstKeyPress, qxstDoNotSaveContent, qxstPreserveSoftPageBreaks, qxstNoDBExitUpdate,
    qxstSavingPage, qxstQXFUsesUnits, qxstCreatingInplace, qxstNoSpecialCharacters, qxstJumpsJustBuilt,
    qxstNoStyleTemplateAdjustment, qxstTouchMouseDown, qxstControlHiding, qxstLongTap, qxstPanning,
    qxstDestroyingHandle, qxstUpdatingIME)
using TQXStates = fw::Set<TQXState, 64>;

/// Flags of a document class. The container keeps none of them (`GetFlags` is abstract) and tests only
/// `qxflRoot`.
FW_ENUM(TQXFlag, std::uint8_t, qxflUseJumps, qxflIgnoreMouseLeave, qxflTrim, qxflShareContents, qxflUseExternalLeading,
    qxflMouseXYAlwaysCorrect, qxflAllowCustomDrawItems, qxflPrinting, qxflCanReUsePrintFormatting, qxflRootEditor,
    qxflRoot, qxflDBFolianEdit, qxflCanUseCustomPPI, qxflCanProcessGetText, qxflProcessedWidthHeight,
    qxflStandardWMContextPopup, qxflEditor)
using TQXFlags = fw::Set<TQXFlag>;

/// Options of a viewer, reached by every document of it through `GetOptions`.
FW_ENUM(TQXOption, std::uint8_t, qxoAllowSelection, qxoSingleClick, qxoScrollToEnd, qxoClientTextWidth,
    qxoShowCheckpoints, qxoShowPageBreaks, qxoShowGridLines, qxoShowSpecialCharacters, qxoShowHiddenText,
    qxoShowItemHints, qxoTagsArePChars, qxoAutoCopyText, qxoAutoCopyUnicodeText, qxoAutoCopyQXF, qxoAutoCopyImage,
    qxoAutoCopyRTF, qxoFormatInvalidate, qxoDblClickSelectsWord, qxoRClickDeselects, qxoFastFormatting,
    qxoDefaultSelectionFill, qxoDisallowDrag, qxoAssignImageFileNames, qxoPercentEncodedURL)
using TQXOptions = fw::Set<TQXOption, 64>;

/// What part of a document the native-format writer saves.
FW_ENUM(TQXFSaveScope, std::uint8_t, qxfss_Full, qxfss_Selection, qxfss_Page, qxfss_FromPage, qxfss_FullInPage,
    qxfss_ItemRange)

/// The page-layout host that may own a viewer. Optional: without a host every call to it is skipped.
/// Documents reach it through `GetPaginexInterface` of their root. A host overrides what it takes part in;
/// the defaults let the document do its own work.
class IQXPaginexInterface {
public:
    /// The host's control, used for colour mapping.
    virtual fw::TControl* GetControl() { return nullptr; }
    /// The colour mode in which the host shows documents.
    virtual TQXColorMode GetColorMode() { return qxcmColor; }
    /// Whether the host lets the viewer's handler of `event` run.
    virtual bool IsEventAssigned(TQXHostEvent /*event*/) { return true; }
    /// A root document is about to be saved; `parentControl` is its control.
    virtual void BeforeSaving(fw::TControl* /*parentControl*/) { }
    /// The document of the note item `itemNo` was read.
    virtual void AfterReadNote(TCustomQXData* /*noteData*/, int /*itemNo*/) { }
    /// The document of a note changed.
    virtual void NoteChanged(TCustomQXData* /*noteData*/, TCustomQXItemInfo* /*note*/) { }
    /// A new layout record of the host's class `streamingId` for a note's formatting cache; null (the
    /// default) for an identifier the host does not know.
    virtual fw::Owned<TQXNoteFormattingData> CreateNoteFormattingData(std::int32_t streamingId);
    /// A control item entered `qxData`; the host may take its control.
    virtual void ControlInserted(fw::TControl* /*control*/, TCustomQXData* /*qxData*/, int /*itemNo*/) { }
    /// The device scale for pictures and animations, and the zoom for background thumbnails.
    virtual float GetScaleFactor() { return 1; }
    virtual float GetZoomFactor() { return 1; }
    /// The mouse position in the client coordinates of `control`.
    virtual void GetMouseClientCoords(fw::TControl* /*control*/, float& /*x*/, float& /*y*/) { }
    /// Formatting of a root document begins.
    virtual void BeginFormatting(TCustomQXData* /*qxData*/) { }
    /// True when the host prints item `itemNo` of `qxData` itself.
    virtual bool PrintsItem(TCustomQXData* /*qxData*/, int /*itemNo*/) { return false; }
    /// Paints the control item of draw item `drawItemNo` at (x, y).
    virtual void PaintControl(
        TQXFMXCanvas* /*canvas*/, float /*x*/, float /*y*/, TCustomQXData* /*qxData*/, int /*drawItemNo*/)
    {
    }
    /// Paints the document's background in place of the document.
    virtual void DrawBackground(
        TQXFMXCanvas* /*canvas*/, TCustomQXData* /*qxData*/, const fw::TRectF& /*clipRect*/, bool /*printing*/)
    {
    }
    /// A rectangle of the document's control was invalidated.
    virtual void InvalidateRect(const fw::TRectF& /*rect*/, bool /*fromLiveSpelling*/) { }
    /// The class of a viewer's RTF import settings; null (the default) leaves the viewer's own.
    virtual fw::ClassRef<TQXRTFReaderProperties> GetRTFReadPropertiesClass() { return {}; }

    // A viewer in the host.
    /// The canvas on which the host's viewers format their documents; null (the default) leaves each
    /// viewer its own.
    virtual fw::TCanvas* GetFormatCanvas() { return nullptr; }
    /// Scrolls draw item `drawItemNo` of `qxData` into view, centred or with its line at the top; the viewer
    /// leaves it to the host.
    virtual void ScrollToDrawItem(
        TCustomQXData* /*qxData*/, int /*drawItemNo*/, bool /*toCenter*/, bool /*smoothScroll*/)
    {
    }
    /// The hint of `viewer` changed.
    virtual void HintChanged(fw::TControl* /*viewer*/) { }
    /// A viewer formatted (`formatted`) or cleared every document that it shows, its extra documents
    /// included; the host lays its pages out again.
    virtual void UpdateAllPages(bool /*formatted*/) { }
    /// The smart-popup settings that a viewer's button takes in the host's pages; null (the default) leaves
    /// the viewer's own. They must outlive the button.
    virtual TQXSmartPopupProperties* GetSmartPopupProperties() { return nullptr; }
    /// Where the smart popup button goes in the host's control, for the top-left corner `point` that the
    /// viewer worked out in the coordinates of `qxData`'s root document.
    virtual fw::TPointF SmartPopupPosition(TCustomQXData* /*qxData*/, fw::TPointF point) { return point; }
    /// Whether the animated picture of `qxData` that stands at `clientRect` (in its viewer's client
    /// coordinates) shows in the host's pages; the host moves the rectangle into its own control and gives
    /// the zoom, in percent, at which it shows the picture. The default keeps `visible`, the viewer's own
    /// answer, and the rectangle and zoom as they are.
    virtual bool AdjustAnimation(
        TCustomQXData* /*qxData*/, fw::TRectF& /*clientRect*/, float& /*zoomPercent*/, bool visible)
    {
        return visible;
    }

    // An editor in the host.
    /// The editor that the host names active, for its main document or the current one; null for none.
    virtual fw::TControl* GetActiveEditor(bool /*mainDoc*/) { return nullptr; }
    /// The undo lists of `editor` opened a step, or dropped an empty one.
    virtual void UndoStepAdded(fw::TControl* /*editor*/) { }
    virtual void UndoStepDropped(fw::TControl* /*editor*/) { }
    /// Undoing a step changed what the pages hold.
    virtual void Repaginate() { }
    /// Every page is to be formatted again: the style sheet's styles or a nested document were replaced.
    virtual void ReformatAllPages() { }
    /// The editor of `qxData` is building the caret positions of its line of draw items `first` .. `last`.
    virtual void CaretLineChanging(TCustomQXData* /*qxData*/, int /*first*/, int /*last*/) { }
    /// `editor` was asked to replace the style templates and hands the task to `mainEditor`, the editor of
    /// the main document, which has a style sheet of its own.
    virtual void StyleTemplatesChangeRedirected(fw::TControl* /*editor*/, fw::TControl* /*mainEditor*/) { }
    /// `editor` replaced the style templates and formatted its document again; then the pages may take the
    /// new templates.
    virtual void StyleTemplatesChanged(fw::TControl* /*editor*/) { }
    virtual void StyleTemplatesApplied(fw::TControl* /*editor*/) { }
    /// The editor of `qxData` has formatted and placed its caret.
    virtual void CaretPlaced(TCustomQXData* /*qxData*/) { }
    /// The editor of `qxData` is about to put its caret at an item it has just put in, and has put it there.
    virtual void CaretPlacingAfterInsertion(TCustomQXData* /*qxData*/) { }
    virtual void CaretPlacedAfterInsertion(TCustomQXData* /*qxData*/) { }
    /// `editor` reports a change of its document; `clearRedo` as the editor's.
    virtual void EditorChanged(fw::TControl* /*editor*/, bool /*clearRedo*/) { }
    /// An editor put a note item, or a print-time field, in at the caret of `qxData`, at `itemNo`.
    virtual void NoteInserted(TCustomQXData* /*qxData*/, int /*itemNo*/) { }
    virtual void PrintFieldInserted(TCustomQXData* /*qxData*/, int /*itemNo*/) { }
    /// Data binding of the host, as the editor's own edit link and control value take part in it: whether
    /// it observes each kind, and the notifications. `EditLinkEdit` may refuse a change (false).
    virtual bool IsObservingEditLink() { return false; }
    virtual bool IsObservingControlValue() { return false; }
    virtual bool EditLinkEdit() { return true; }
    virtual bool EditLinkIsEditing() { return false; }
    virtual void EditLinkUpdate() { }
    virtual void EditLinkReset() { }
    virtual void EditLinkModified() { }
    virtual void ControlValueUpdate() { }
    virtual void ControlValueModified() { }

protected:
    ~IQXPaginexInterface() = default;
};

/// The plain list of page-number and page-count fields of a document tree. Holds references only.
class TQXPrintFieldList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    /// fw::EListError outside 0 to Count - 1.
    TCustomQXItemInfo* Items(int index) const
    {
        if (index < 0 || index >= Count())
            fw::detail::RaiseListIndexError(index);
        return FItems[static_cast<std::size_t>(index)];
    }
    int IndexOf(const TCustomQXItemInfo* item) const
    {
        if (!Contains(item))
            return -1;
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == item)
                return static_cast<int>(i);
        return -1;
    }
    /// Membership without a search.
    bool Contains(const TCustomQXItemInfo* item) const { return FMembers.contains(item); }
    void Add(TCustomQXItemInfo* item)
    {
        FItems.push_back(item);
        FMembers.insert(item);
    }
    void Delete(int index)
    {
        FMembers.erase(Items(index));
        FItems.erase(FItems.begin() + index);
    }
    /// Deletes every item of `items` that is in the list, in one pass.
    void RemoveAll(const std::unordered_set<const TCustomQXItemInfo*>& items)
    {
        std::erase_if(FItems, [&](const TCustomQXItemInfo* item) { return items.contains(item); });
        for (const auto* item : items)
            FMembers.erase(item);
    }

private:
    std::vector<TCustomQXItemInfo*> FItems;
    std::unordered_set<const TCustomQXItemInfo*> FMembers;
};

/// After an import, a line that holds only a no-break space is emptied (`MassSimpleConcate`).
inline bool FolianRemoveNbSpAfterImport = true;
/// Plain text marks a page break before an item with a form feed instead of a line break.
inline bool FolianSavePageBreaksInText = false;

// Enumeration callbacks

using TQXEnumItemsProc = fw::Event<void(
    TCustomQXData* qxData, int itemNo, int& userData1, const TQXUnicodeString& userData2, bool& continueEnum)>;
using TQXEnumItemsProcW = TQXEnumItemsProc;
using TQXEnumItemsProcEx = fw::Event<void(
    TCustomQXData* qxData, int& itemNo, void*& userData, bool& goInsideItem, bool& continueEnum, bool& itemDeleted)>;

/// Compares two positions that may lie in different documents of one tree: negative when the first comes
/// first, 0 when equal, positive when it comes later. EFolianError when the documents are in no common tree.
int QXCompareLocations(TCustomQXData* qxData1, int itemNo1, TCustomQXData* qxData2, int itemNo2);

/// How `InsertQXFFromStream_` reads a native-format stream into a document.
struct TQXFInsertRequest {
    int Index = 0; ///< Where the items go; clamped to the item count.
    /// The paragraph style of the first item in append mode; -1 continues the last paragraph where it can.
    int ParaNo = -1;
    /// Loading: styles, templates, background, layout and document data may be replaced.
    bool AllowReplaceStyles = false;
    bool AppendMode = false; ///< The first item takes `ParaNo`.
    /// The editor inserts at the caret: the first item goes through `InsertFirstQXFItem`, protection is
    /// checked and paragraphs are not normalised.
    bool EditFlag = false;
    fw::TAlphaColor Color = 0; ///< The colour until a background record gives one.
    TQXBackgroundProperties* Background = nullptr; ///< Receives the background record; may be null.
    TQXLayoutInfo* Layout = nullptr; ///< Receives the layout record; may be null.
    /// Templates and names that the stream's style references resolve against, or null for the stream's
    /// own; the caller keeps ownership.
    fw::TCollection* ReadStyleTemplates = nullptr;
    TQXStringList* ReadStyleTemplateNames = nullptr;
};

/// What `InsertQXFFromStream_` did.
struct TQXFInsertResult {
    bool Ok = false; ///< The stream was read to its end on a record boundary.
    int Index = 0; ///< The index of the first item inserted (the request's, clamped, when none was).
    int NonFirstItemsAdded = 0; ///< Items inserted after the first.
    bool FailedBecauseOfProtect = false; ///< The editor refused the first item.
    bool Inserted = false; ///< The first item was inserted.
    bool FullReformat = false; ///< The editor's placing of the first item asks for a full format.
    fw::TAlphaColor Color = 0; ///< The request's colour, or the background record's.
};

/// The item container. See the top of this file for the paragraph representation and checkpoint invariants.
class TCustomQXData : public fw::TPersistent {
    FW_CLASS(TCustomQXData, fw::TPersistent)

public:
    TCustomQXData();
    ~TCustomQXData() override;

    // ---- fmxCQXData.cpp: fields, life, item access, deletion, moving items, root services ----

    /// First hyperlink number of this document in the viewer's numbering; written by formatted data and
    /// tables.
    int FFirstJumpNo = 0;
    TQXCPInfo* FirstCP = nullptr;
    TQXCPInfo* LastCP = nullptr;
    /// The pending checkpoint that the next added item will carry; owned by the container.
    TQXCPInfo* NotAddedCP = nullptr;
    TQXStates State;
    /// List number and level of the marker of a first paragraph that continues a previous part; meaningful
    /// only while `qxstFirstParaAborted` is in `State`.
    int FFirstParaListNo = -1;
    int FFirstParaLevel = -1;
    /// Checkpoints of the document, the pending one included.
    int CPCount = 0;

    virtual TQXDataRootProperties* GetRootProperties();
    virtual TQXDataRootEvents* GetRootEvents();
    virtual bool IsWordWrapAllowed();
    /// True in classes whose item list belongs to another container.
    virtual bool ShareItems() const { return false; }
    virtual bool CanLoadLayout() { return false; }
    virtual TQXOptions GetOptions();
    virtual void SetOptions(TQXOptions value);
    virtual bool SupportsPageBreaks() { return true; }
    virtual TQXFlags GetFlags() const = 0;
    virtual void SetFlags(TQXFlags value) = 0;
    virtual int GetMaxLength();
    virtual TCustomQXData* GetQXData() { return this; }
    virtual TCustomQXData* GetSourceQXData() { return this; }
    /// The style sheet; asked of the parent (null for a document without parent unless a class answers).
    virtual TQXStyle* GetQXStyle();
    virtual fw::TControl* GetParentControl();
    /// Where this document sits in its parent: the holding item's index (-1 for none) and which of its
    /// nested documents this is (null for none).
    virtual void GetParentInfo(int& parentItemNo, fw::Owned<TQXStoreSubQXData>& location);
    virtual TCustomQXData* GetChosenQXData() { return nullptr; }
    virtual TCustomQXItemInfo* GetChosenItem() { return nullptr; }
    virtual TCustomQXData* GetParentData() { return nullptr; }
    virtual TCustomQXData* GetRootData() { return this; }
    virtual TCustomQXData* GetAbsoluteParentData() { return nullptr; }
    virtual TCustomQXData* GetAbsoluteRootData() { return this; }
    virtual TQXUnicodeString GetNoteText();
    virtual void FreeBackgroundThumbnail() { }
    virtual TQXBiDiMode GetBiDiMode();
    /// The RTF and DOCX import settings of the root data; none in a document without a root that has them.
    virtual TQXRTFReaderProperties* GetRTFProperties();
    virtual void Clear();
    virtual void DeleteItems(int firstItemNo, int count);
    /// Forwarded to the absolute root, whose viewer class raises the host's item event.
    virtual void ItemAction(
        TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData* qxData);
    virtual void DoBeforeSaving();
    virtual void ControlAction2(TCustomQXData* qxData, TQXControlAction action, int itemNo, fw::TControl*& control);
    virtual fw::TAlphaColor GetColor() { return 0; }
    virtual TQXDocParameters* GetDocParameters();
    virtual bool KeepTogether() { return false; }
    virtual int GetCurParaStyleNo() { return 0; }
    /// The document objects; null while the document has none.
    virtual TQXDocObjectCollection* GetDocObjects() { return nullptr; }
    /// The collection that stored document objects are read into: made when the document can hold one
    /// but has none yet. Null for a document that holds no objects.
    virtual TQXDocObjectCollection* MakeDocObjects() { return GetDocObjects(); }
    virtual TQXUnicodeString GetItemHint(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& upperHint);
    /// For a control item: the absolute root's `ControlAction2` with the item's control; others are ignored.
    virtual void ControlAction(TCustomQXData* qxData, TQXControlAction action, int itemNo, TCustomQXItemInfo* item);
    /// The page-layout host of the root; null when the viewer is not hosted.
    virtual IQXPaginexInterface* GetPaginexInterface();
    virtual void DoStyleTemplatesChange();
    virtual TCustomQXData* Edit() { return this; }
    virtual TCustomQXItemInfo* GetOwnerItem() { return nullptr; }

    // Virtual operations of other topics whose base behaviour is a forward to the parent or root, or a loop
    // over the items.
    virtual void ModifyStyleNoByTemplate(TCustomQXItemInfo* item, int newStyleNo);
    virtual void AfterAddStyle(TCustomQXInfo* styleInfo);
    virtual void AfterDeleteStyles(TQXDeleteUnusedStylesData& /*data*/) { }
    virtual void ChangeParagraphStyles(
        const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index);
    virtual void ChangeTextStyles(
        const TQXIntegerList* textMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index);
    virtual void ConvertToDifferentUnits(TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool convertItems);
    /// Style-number maps and units shared by a whole native-format read; answered by the root data.
    virtual void InitStyleMappings(TQXIntegerList*& pTextStylesMapping, TQXIntegerList*& pParaStylesMapping,
        TQXIntegerList*& pListStylesMapping, TQXStyleUnits*& pUnits, int*& pPixelsPerInch);
    virtual void DoneStyleMappings(TQXIntegerList* pTextStylesMapping, TQXIntegerList* pParaStylesMapping,
        TQXIntegerList* pListStylesMapping, bool asSubDoc);
    virtual void SetQXFUseUnits(bool value);

    virtual TQXSeqList* GetSeqList(bool allowCreate);
    virtual TQXMarkerList* GetMarkers(bool allowCreate);
    virtual TQXPrintFieldList* GetPrintFieldList(bool allowCreate);
    virtual void DestroySeqList();
    virtual void DestroyMarkers();
    virtual void DestroyPrintFieldList();
    virtual TQXMarkerList* GetPrevMarkers() { return nullptr; }
    /// The range the writer saves for a scope; the container answers the whole document.
    virtual void QXFGetLimits(TQXFSaveScope scope, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs,
        TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem);

    // Item access. Indexes are 0-based and unchecked unless said; the item list raises its own error.
    /// Though const, writes into the item the renumbering it still owes (`ShiftDrawItemNos`), as the list
    /// hands it out: on the document's own thread only.
    TCustomQXItemInfo* GetItem(int itemNo) const;
    int GetItemCount() const;
    /// Adds `shift` to the `DrawItemNo` of the items from `firstItemNo` on that have records; each item takes
    /// it when the list next hands it out, so the cost does not grow with the items below.
    void ShiftDrawItemNos(int firstItemNo, int shift);
    /// Whether an item may place a child control where formatting puts it (a control, a table).
    bool HasControlPlacers() const;
    /// The `DrawItemNo` of an item of this document that the caller holds other than through the list (a
    /// checkpoint's item, an animated picture, the item that captured the mouse). The list brings an item's
    /// number up to date when it hands the item out, so every pending renumbering is written first.
    int DrawItemNoOf(const TCustomQXItemInfo& item) const;
    /// -1 when the object is not in the list.
    int GetItemNo(const TCustomQXItemInfo* item) const;
    int GetItemPara(int itemNo) const;
    TQXItemOptions GetItemOptions(int itemNo) const;
    TParaInfo* GetItemParaStyle(int itemNo);
    TQXUnicodeString GetItemTextW(int itemNo) const;
    void SetItemTextW(int itemNo, const TQXUnicodeString& s);
    TQXUnicodeString GetItemText(int itemNo) const { return GetItemTextW(itemNo); }
    TQXUnicodeString GetItemTextEx(int itemNo) const { return GetItemTextW(itemNo); }
    void SetItemText(int itemNo, const TQXUnicodeString& s) { SetItemTextW(itemNo, s); }
    int GetItemLength(int itemNo);
    int GetItemTextLength(int itemNo) const;
    int GetOffsBeforeItem(int itemNo);
    int GetOffsAfterItem(int itemNo);
    bool IsFromNewLine(int itemNo) const;
    bool IsParaStart(int itemNo) const;
    bool IsLineEnd(int itemNo) const;
    bool IsEmpty();
    bool IsWideEmptyTextItem(int itemNo);
    int FindControlItemNo(const fw::TControl* control) const;
    /// EFolianError "Item index is out of bounds" unless 0 <= index < count.
    void CheckItemIndex(int index) const;
    /// EFolianError "Can't get or set this kind of information for this item" unless the item is of the class.
    void CheckItemClass(int itemNo, const fw::TClassInfo* itemClass) const;
    void AdjustInItemsRange(int& itemNo) const;
    void SetParagraphStyleToAll(int paraNo);
    TCustomQXData* GetTopLevelChosenQXData();

    // Deletion.
    /// Frees item itemNo and leaves its slot empty; the caller removes the slot.
    void FreeItem(int itemNo, bool clearing);
    /// Takes the item out of the special lists, frees its checkpoint, drops its thumbnail and frees it.
    virtual void InternalFreeItem(fw::Owned<TCustomQXItemInfo> item, bool clearing);

    // Moving items between containers.
    void DrainFrom(TCustomQXData* victim);
    void AppendFrom(TCustomQXData* source);
    void ShareItemsFrom(TCustomQXData* source);
    /// The change stamp of the item list (`TQXItemList::Stamp`), shared or owned; 0 without a list.
    std::uint64_t ItemsStamp() const;
    /// Moves the stamp after an item's text was edited in place (`ItemText` changed without the list).
    void NoteItemTextChange();
    void AssignItemsFrom(TCustomQXData* source);
    void Inserting(TCustomQXData* qxData, bool safe);
    void Inserted(TCustomQXData* qxData);

    // Progress of long operations (used by the writers of every format).
    bool SaveProgressInit(int& progress, int max, TQXLongOperation operation);
    void SaveProgressRun(int& progress, int position, int max, TQXLongOperation operation);
    void SaveProgressDone(TQXLongOperation operation);

    // Services answered through the root.
    float GetPixelsPerInch();
    void Beep();
    bool IsDelimiterW(TQXUnicodeChar ch);
    bool IsDelimiter(fw::UnicodeView s, int index);
    fw::TAlphaColor GetActualColor(fw::TAlphaColor color);
    TQXColorMode GetScreenColorMode();
    void GetObjectPropertiesForSaving(int itemNo, TQXSaveFormat format, TQXObjectExportProperties& props);
    void AfterReadNote(TCustomQXData* qxData, int itemNo);
    bool ShouldSaveTextToFormat(int styleNo, TQXTextOption allowedCode);
    /// Replaces every NUL byte by "?".
    static void Replace0(TQXAnsiString& s);

    // ---- fmxCQXData.Checkpoints.cpp: the checkpoint chain ----

    int AddCheckpoint(const TQXUnicodeString& cpName, bool raiseEvent, const TQXTag& tag);
    int AddCheckpointTag(const TQXTag& tag) { return AddCheckpoint({}, false, tag); }
    int AddNamedCheckpoint(const TQXUnicodeString& cpName) { return AddCheckpoint(cpName, false, {}); }
    int AddNamedCheckpointEx(const TQXUnicodeString& cpName, bool raiseEvent)
    {
        return AddCheckpoint(cpName, raiseEvent, {});
    }
    int AddNamedCheckpointExTag(const TQXUnicodeString& cpName, bool raiseEvent, const TQXTag& tag)
    {
        return AddCheckpoint(cpName, raiseEvent, tag);
    }
    void InsertCheckpoint(int itemNo, const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent);
    void SetCheckpointInfo(int itemNo, const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent);
    /// Links cp into the chain after prevCP (at the head when null) and gives it to item; cp becomes null.
    void SetCP(TCustomQXItemInfo* item, TQXCPInfo*& prevCP, TQXCPInfo*& cp);
    bool RemoveCheckpoint(int itemNo);
    void UnlinkCheckpoint(TQXCPInfo* cp, bool decCPCount);
    void FreeCheckpoint(TQXCPInfo*& cp, bool adjustLinks, bool decCPCount);
    void DeleteSection(const TQXUnicodeString& cpName);
    TQXCPInfo* GetItemCheckpoint(int itemNo) const;
    void GetCheckpointInfo(TQXCPInfo* checkpointData, TQXTag& tag, TQXUnicodeString& name, bool& raiseEvent) const;
    TQXCPInfo* FindCheckpointByName(const TQXUnicodeString& name) const;
    TQXCPInfo* FindCheckpointByTag(const TQXTag& tag);
    TQXCPInfo* GetFirstCheckpoint() const;
    TQXCPInfo* GetLastCheckpoint() const;
    TQXCPInfo* GetNextCheckpoint(TQXCPInfo* cp) const;
    TQXCPInfo* GetPrevCheckpoint(TQXCPInfo* cp) const;
    TQXCPInfo* GetCheckpointByNo(int no) const;
    int GetCheckpointNo(TQXCPInfo* checkpointData) const;
    int GetCheckpointItemNo(TQXCPInfo* checkpointData) const;
    TQXCPInfo* FindCPBeforeItem(int itemNo);
    /// Links the checkpoint that a reader made for `item`, now at `itemNo`, into the chain and counts it;
    /// nothing when the item has none or its checkpoint is linked already.
    void LinkReadCheckpoint(TCustomQXItemInfo* item, int itemNo);
    /// Refreshes the `ItemNo` of every attached checkpoint.
    void UpdateCPItemNo();

    // ---- fmxCQXData.Styles.cpp: effective styles and styles in use ----

    int GetItemStyle(int itemNo);
    TFontInfo* GetItemTextStyle(int itemNo);
    int GetActualStyle(TCustomQXItemInfo* item);
    int GetActualStyleEx(int styleNo, int paraNo);
    /// `GetActualStyleEx` as a lookup that changes nothing: where the style that the paragraph's template
    /// makes of `styleNo` is not in the style sheet yet, `styleNo` itself.
    int FindActualStyle(int styleNo, int paraNo);
    int GetActualTextStyle(TCustomQXItemInfo* item);
    int GetStyleFromStyleTemplate(int styleNo, int paraNo);
    int GetOrAddTextStyle(TFontInfo* textStyle);
    int GetOrAddParaStyle(TParaInfo* paraStyle);
    int GetFirstTextStyleNo(bool onlyWithEmptyTags);
    int GetFirstParaStyleNo();
    /// Marks what the items use, and what the used styles refer to; an editor adds the styles at its caret.
    virtual void MarkStylesInUse(TQXDeleteUnusedStylesData& data);
    void DoMarkStylesInUse(TQXDeleteUnusedStylesData& data);
    void DoUpdateStyles(TQXDeleteUnusedStylesData& data);
    void DeleteMarkedStyles(TQXDeleteUnusedStylesData& data);
    void DeleteUnusedStyles(bool textStyles, bool paraStyles, bool listStyles);
    // ---- fmxCQXData.Navigation.cpp: paragraphs, characters, hidden items, locations, enumeration ----

    int GetFirstParaItem(int itemNo) const;
    int GetLastParaItem(int itemNo) const;
    int GetFirstParaSectionItem(int itemNo) const;
    void ExpandToPara(int itemNo1, int itemNo2, int& firstItemNo, int& lastItemNo) const;
    void ExpandToParaSection(int itemNo1, int itemNo2, int& firstItemNo, int& lastItemNo) const;
    static int NextCharStr(fw::UnicodeView s, int index);
    static int PrevCharStr(fw::UnicodeView s, int index);
    int NextChar(int itemNo, int index) const;
    int PrevChar(int itemNo, int index) const;
    bool IsHiddenItem(int itemNo);
    TCustomQXItemInfo* FindPreviousItem(int itemNo, const fw::TClassInfo* itemClass);
    int FindItemLocalLocationFrom(int startItemNo, const TCustomQXItemInfo* itemToFind);
    int GetAbsoluteRootItemNo(int itemNo);
    bool EnumItems(const TQXEnumItemsProc& proc, int& userData1, const TQXUnicodeString& userData2);
    bool EnumItemsW(const TQXEnumItemsProcW& proc, int& userData1, const TQXUnicodeString& userData2)
    {
        return EnumItems(proc, userData1, userData2);
    }
    bool EnumItemsEx(const TQXEnumItemsProcEx& proc, void* userData, int firstItemNo);
    TQXBiDiMode GetParaBiDiMode(int paraNo);
    TQXBiDiMode GetItemBiDiMode(int itemNo);
    TQXBiDiMode GetItemBiDiMode2(TCustomQXItemInfo* item);
    void GetItemBiDiModeEx(int itemNo, TQXBiDiMode& start, TQXBiDiMode& ending);
    virtual TQXDocRotation GetRotation() { return qxrotNone; }
    virtual bool UseVerticalFonts() { return false; }
    TQXDocRotation GetRealRotation(bool fromAbsRoot);
    bool IsVerticalText();
    bool IsReallyVerticalText();
    bool IsRotationUsed();

    // ---- fmxCQXData.Adding.cpp: appending items and text ----

    void SetAddParagraphMode(bool allowNewPara) { FAllowNewPara = allowNewPara; }
    bool GetAddParagraphMode() const { return FAllowNewPara; }
    /// `DoAddItem`, then the item enters the sequence and print-field lists (list markers do not).
    void AddItem(const TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);
    /// Appends with paragraph adjustment and the pending checkpoint; enters no special list.
    void DoAddItem(TQXUnicodeString text, fw::Owned<TCustomQXItemInfo> item);
    /// As `DoAddItem`, taking the item's options and paragraph number as they are.
    void AddItemAsIs(TQXUnicodeString text, fw::Owned<TCustomQXItemInfo> item);
    void AdjustItemParaNoBeforeAdding(TCustomQXItemInfo* item);
    void AddNLW(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag, bool processTabs);
    void AddNL(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag = {});
    void AddNLTag(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag)
    {
        AddNL(s, styleNo, paraNo, tag);
    }
    void AddNLWTag(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag)
    {
        AddNL(s, styleNo, paraNo, tag);
    }
    void AddNLA(const TQXAnsiString& s8, int styleNo, int paraNo, const TQXTag& tag = {});
    void AddNLATag(const TQXAnsiString& s8, int styleNo, int paraNo, const TQXTag& tag)
    {
        AddNLA(s8, styleNo, paraNo, tag);
    }
    void AddTextNLW(const TQXUnicodeString& s, int styleNo, int firstParaNo, int otherParaNo,
        bool defAsSingleParagraph = false, const TQXTag& tag = {});
    void AddTextNL(const TQXUnicodeString& s, int styleNo, int firstParaNo, int otherParaNo, const TQXTag& tag = {})
    {
        AddTextNLW(s, styleNo, firstParaNo, otherParaNo, false, tag);
    }
    void AddTextNLA(const TQXAnsiString& s8, int styleNo, int firstParaNo, int otherParaNo, bool asSingleParagraph,
        const TQXTag& tag, TQXCodePage codePage);
    void AddTextBlockNLA(const TQXAnsiString& s8, int styleNo, int paraNo, const TQXTag& tag, TQXCodePage codePage);
    TQXUnicodeString ReplaceTabs(const TQXUnicodeString& s);
    /// `fw::Format` of the pattern with the arguments, added with `AddNL` and no tag.
    template <class... A> void AddFmt(fw::UnicodeView formatStr, int styleNo, int paraNo, const A&... args)
    {
        AddNL(fw::Format(formatStr, args...), styleNo, paraNo);
    }
    void AddTab(int textStyleNo, int paraNo);
    /// Width 0 is one screen pixel in the style sheet's units.
    void AddBreak(int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag);
    void AddBreakEx(int width, TQXBreakStyle style, fw::TAlphaColor color) { AddBreak(width, style, color, {}); }
    void AddBreakExTag(int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag)
    {
        AddBreak(width, style, color, tag);
    }
    void AddBreakTag(const TQXTag& tag) { AddBreak(0, qxbsLine, 0, tag); }
    void AddBullet(const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo,
        TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight);
    void AddBulletEx(const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo)
    {
        AddBullet(name, imageIndex, imageList, paraNo, qxvaBaseline, {}, 16, 16);
    }
    void AddBulletExTag(
        const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo, const TQXTag& tag)
    {
        AddBullet(name, imageIndex, imageList, paraNo, qxvaBaseline, tag, 16, 16);
    }
    void AddHotspot(const TQXUnicodeString& name, int imageIndex, int hotImageIndex, fw::TImageList* imageList,
        int paraNo, TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight);
    void AddHotspotEx(
        const TQXUnicodeString& name, int imageIndex, int hotImageIndex, fw::TImageList* imageList, int paraNo)
    {
        AddHotspot(name, imageIndex, hotImageIndex, imageList, paraNo, qxvaBaseline, {}, 16, 16);
    }
    void AddHotspotExTag(const TQXUnicodeString& name, int imageIndex, int hotImageIndex, fw::TImageList* imageList,
        int paraNo, const TQXTag& tag)
    {
        AddHotspot(name, imageIndex, hotImageIndex, imageList, paraNo, qxvaBaseline, tag, 16, 16);
    }
    /// The item takes over Graphic. Width and height 0 keep the picture's own size.
    void AddPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo, TQXVAlign vAlign,
        const TQXTag& tag, int imageWidth, int imageHeight);
    void AddPictureEx(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo, TQXVAlign vAlign);
    void AddPictureExTag(
        const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo, TQXVAlign vAlign, const TQXTag& tag);
    void AddHotPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo, TQXVAlign vAlign,
        const TQXTag& tag, int imageWidth, int imageHeight);
    void AddHotPictureTag(
        const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> graphic, int paraNo, TQXVAlign vAlign, const TQXTag& tag);
    /// The item takes over Control, which is then parented to the viewer's child-control parent.
    void AddControl(
        const TQXUnicodeString& name, fw::Owned<fw::TControl> control, int paraNo, TQXVAlign vAlign, const TQXTag& tag);
    void AddControlEx(const TQXUnicodeString& name, fw::Owned<fw::TControl> control, int paraNo, TQXVAlign vAlign);
    void AddControlExTag(
        const TQXUnicodeString& name, fw::Owned<fw::TControl> control, int paraNo, TQXVAlign vAlign, const TQXTag& tag);

    // ---- fmxCQXData.Properties.cpp: item properties without undo ----

    TQXAnsiString GetItemTextA(int itemNo);
    TQXAnsiString GetItemTextExA(int itemNo, TQXCodePage codePage);
    void SetItemTextA(int itemNo, const TQXAnsiString& s8);
    TQXCodePage GetItemCodePage(int itemNo);
    TQXCodePage GetItemCodePage2(TCustomQXItemInfo* item);
    TQXCodePage GetStyleCodePage(int styleNo);
    TQXCodePage GetCodePageByCharset(TQXFontCharset charset);
    TQXCodePage GetDefaultCodePage();
    bool IsSymbolCharset(int itemNo);
    void GetTextInfo(int itemNo, TQXUnicodeString& aText, TQXTag& aTag);
    TQXTag GetItemTag(int itemNo) const;
    void SetItemTag(int itemNo, const TQXTag& aTag);
    void SetGrouped(int itemNo, bool grouped);
    bool GetPageBreaksBeforeItems(int index) const;
    void SetPageBreaksBeforeItems(int index, bool value);
    bool GetClearLeft(int index) const;
    bool GetClearRight(int index) const;
    void SetClearLeft(int index, bool value);
    void SetClearRight(int index, bool value);
    void GetBreakInfo(int itemNo, int& aWidth, TQXBreakStyle& aStyle, fw::TAlphaColor& aColor, TQXTag& aTag);
    void SetBreakInfo(int itemNo, int aWidth, TQXBreakStyle aStyle, fw::TAlphaColor aColor, const TQXTag& aTag);
    void GetBulletInfo(int itemNo, TQXUnicodeString& aName, int& aImageIndex, fw::TImageList*& aImageList, TQXTag& aTag,
        int& aImageWidth, int& aImageHeight);
    void SetBulletInfo(int itemNo, const TQXUnicodeString& aName, int aImageIndex, fw::TImageList* aImageList,
        const TQXTag& aTag, int aImageWidth, int aImageHeight);
    void GetHotspotInfo(int itemNo, TQXUnicodeString& aName, int& aImageIndex, int& aHotImageIndex,
        fw::TImageList*& aImageList, TQXTag& aTag, int& aImageWidth, int& aImageHeight);
    void SetHotspotInfo(int itemNo, const TQXUnicodeString& aName, int aImageIndex, int aHotImageIndex,
        fw::TImageList* aImageList, const TQXTag& aTag, int aImageWidth, int aImageHeight);
    void GetPictureInfo(int itemNo, TQXUnicodeString& aName, TQXGraphicFM*& aPicture, TQXVAlign& aVAlign, TQXTag& aTag);
    /// True when a reformat is needed (size or alignment changed). The item takes over APicture.
    bool SetPictureInfo(int itemNo, const TQXUnicodeString& aName, fw::Owned<TQXGraphicFM> aPicture, TQXVAlign aVAlign,
        const TQXTag& aTag);
    void GetControlInfo(int itemNo, TQXUnicodeString& aName, fw::TControl*& aControl, TQXVAlign& aVAlign, TQXTag& aTag);
    /// True when the alignment changed.
    bool SetControlInfo(int itemNo, const TQXUnicodeString& aName, TQXVAlign aVAlign, const TQXTag& aTag);
    TQXVAlign GetItemVAlign(int itemNo);
    void SetItemVAlign(int itemNo, TQXVAlign aVAlign);
    bool GetItemExtraIntProperty(int itemNo, TQXExtraItemProperty prop, int& value);
    bool GetItemExtraStrProperty(int itemNo, TQXExtraItemStrProperty prop, TQXUnicodeString& value);
    bool SetItemExtraIntProperty(int itemNo, TQXExtraItemProperty prop, int value);
    bool SetItemExtraStrProperty(int itemNo, TQXExtraItemStrProperty prop, const TQXUnicodeString& value);
    bool GetItemExtraIntPropertyEx(int itemNo, int prop, int& value);
    bool GetItemExtraStrPropertyEx(int itemNo, int prop, TQXUnicodeString& value);
    bool SetItemExtraIntPropertyEx(int itemNo, int prop, int value);
    bool SetItemExtraStrPropertyEx(int itemNo, int prop, const TQXUnicodeString& value);

    // ---- fmxCQXData.Concatenation.cpp: merging neighbours and normalizing ----

    bool QX_DoCanConcateItems(TCustomQXItemInfo* item1, TCustomQXItemInfo* item2, const TQXUnicodeString& itemText1,
        const TQXUnicodeString& itemText2, bool ignorePara, bool allowConcateNonText, bool ignoreTags);
    bool QX_CanConcateItems(
        int firstItemNo, TCustomQXItemInfo* item1, TCustomQXItemInfo* item2, bool ignorePara, bool allowConcateNonText);
    void SimpleConcate(int firstItemNo, TCustomQXItemInfo* item1, TCustomQXItemInfo* item2);
    void MassSimpleConcate(int firstItemNo, int lastItemNo, bool canProcessNbSp);
    void MassSimpleConcateAll() { MassSimpleConcate(0, GetItemCount() - 1, true); }
    void SimpleConcateSubitems(int itemNo, bool canProcessNbSp);
    void NormalizeDocument(int firstItemNo, bool recursive);
    void NormalizeParas(int startItemNo);

    // ---- fmxCQXData.Lists.cpp: list markers, sequences and print fields ----

    void DoOnAddSpecialItem(int itemNo);
    void DoOnDeleteSpecialItem(TCustomQXItemInfo* item, bool clearing);
    void AddSeqInList(int itemNo);
    void DeleteSeqFromList(TCustomQXItemInfo* item, bool clearing);
    TCustomQXItemInfo* FindPreviousSeq(int itemNo);
    int FindLastSeqIndex(int startAfterMeIndex, const fw::TStrings& seqNames);
    void AddMarkerInList(int itemNo);
    void DeleteMarkerFromList(TCustomQXItemInfo* item, bool clearing);
    TCustomQXItemInfo* FindPreviousMarker(int itemNo);
    int FindLastMarkerIndex(int startAfterMeIndex, const TQXIntegerList& listStyles);
    void RecalcMarker(int itemNo, bool allowCreateList);
    void LockRecalcMarkers();
    void UnlockRecalcMarkers();
    int SetListMarkerInfo(int aItemNo, int aListNo, int aListLevel, int aStartFrom, int aParaNo, bool aUseStartFrom);
    void RemoveListMarker(int itemNo);
    int GetListMarkerInfo(int aItemNo, int& aListNo, int& aListLevel, int& aStartFrom, bool& aUseStartFrom);
    void AddPrintFieldInList(int itemNo);
    void DeletePrintFieldFromList(TCustomQXItemInfo* item);

    // ---- fmxCQXData.QxfWrite.cpp: the native-format writer ----

    bool SaveQXFToStreamEx(fw::TStream& stream, TQXFSaveScope saveScope, fw::TAlphaColor color,
        TQXBackgroundProperties* background, TQXLayoutInfo* layout, bool root, PQXScreenAndDevice screenAndDevice,
        int fromItemNo, int toItemNo);
    bool SaveQXFToStream(fw::TStream& stream, bool selectionOnly, fw::TAlphaColor color,
        TQXBackgroundProperties* background, TQXLayoutInfo* layout, bool root);
    TQXFSaveScope GetQXFSaveScope(bool selectionOnly);
    bool SaveQXF(const TQXUnicodeString& fileName, bool selectionOnly, fw::TAlphaColor color,
        TQXBackgroundProperties* background, TQXLayoutInfo* layout, bool root);
    /// The document as a binary component property: a 32-bit length, then its native-format bytes.
    void DataWriter(fw::TStream& stream);

    // ---- formats/text/fmxCQXData.PlainText.cpp: plain text ----
    // Loading appends and leaves the add-paragraph mode as it was. Text is written as UTF-16 little-endian
    // with CR LF before every item that starts a line, nothing after the last.

    /// Appends the file as 8-bit text in `codePage` (0: the style sheet's); false for any failure.
    bool LoadText(
        const TQXUnicodeString& fileName, int styleNo, int paraNo, bool asSingleParagraph, TQXCodePage codePage);
    /// Appends the rest of the stream as 8-bit text, zero bytes as "?"; failures reach the caller.
    void LoadTextFromStream(fw::TStream& stream, int styleNo, int paraNo, bool asSingleParagraph, TQXCodePage codePage);
    /// Appends the file as UTF-16. A file that cannot be opened raises; a failure while reading gives false.
    bool LoadTextW(const TQXUnicodeString& fileName, int styleNo, int paraNo, bool defAsSingleParagraph);
    /// Appends the rest of the stream as UTF-16 (a leading FF FE or FE FF decides the byte order); false
    /// for any failure, and an odd byte count is refused before anything is added.
    bool LoadTextFromStreamW(fw::TStream& stream, int styleNo, int paraNo, bool defAsSingleParagraph);
    /// Appends `s` in text style `styleNo`, in paragraph style `paraNo` when `fromNewPara`, else continuing
    /// the paragraph. With `asSingleParagraph` and `turnOffNewParas` set, new paragraphs become lines
    /// from now on and the flag is cleared; with `pageBreak` set, the item gets a page break before it and
    /// the flag is cleared.
    void AddStringFromFile(const TQXAnsiString& s, int styleNo, int paraNo, bool fromNewPara, bool asSingleParagraph,
        bool& turnOffNewParas, bool& pageBreak);
    /// Writes the file as UTF-16 with a byte order mark (`unicode`) or in `codePage`; false for any failure.
    bool SaveText(const TQXUnicodeString& fileName, int lineWidth, bool unicode, TQXCodePage codePage);
    /// Writes the document, or its selection, as UTF-16 to the stream; `path` is the folder of the target.
    bool SaveTextToStreamW(const TQXUnicodeString& path, fw::TStream& stream, int lineWidth, bool selectionOnly,
        bool textOnly, bool forANSI, bool unicodeWriteSignature, bool root);
    /// The same converted to `codePage` (-1: code page 0); nothing reaches the stream after a failure.
    bool SaveTextToStreamA(const TQXUnicodeString& path, fw::TStream& stream, int lineWidth, bool selectionOnly,
        bool textOnly, TQXCodePage codePage, bool root);
    /// The writer under both; `root` only for the outermost document of a save, which alone writes the byte
    /// order mark and reports progress. False after a failure, with what was written left in the stream.
    bool DoSaveTextToStreamW(fw::TStream& stream, bool selectionOnly, bool root, TQXTextSavingData& saveData);

    // ---- formats/markdown/fmxCQXData.MarkdownWrite.cpp: writing Markdown ----
    // Markdown is written as UTF-16 with CR LF line ends and no byte order mark; the saving context of
    // the settings carries what nested documents (cells, notes) share.

    /// Writes the document or its selection in `codePage` (1200 UTF-16, 65001 UTF-8, else that ANSI page);
    /// `path` is the folder that pictures are written to. Stream errors reach the caller.
    bool SaveMarkdownToStream(
        fw::TStream& stream, const TQXUnicodeString& path, bool selectionOnly, TQXCodePage codePage);
    /// Creates or replaces the file; false for any failure.
    bool SaveMarkdown(const TQXUnicodeString& fileName, bool selectionOnly, TQXCodePage codePage);
    /// The writer itself, as UTF-16; always true.
    virtual bool DoSaveMarkdownToStream(fw::TStream& stream, TQXMarkdownSavingData& savingData, bool selectionOnly);

    // ---- formats/rtf/fmxQXRTFWrite.Document.cpp: RTF ----

    /// Writes the document or its selection as RTF. `level`: 0 for a document as a whole, the table nesting
    /// depth for cells. With `completeDocument` at level 0 the header and the closing brace are written and
    /// the tables of `savingData` are made and freed. False when writing failed here or in a nested call;
    /// what was written stays in the stream.
    virtual bool SaveRTFToStream(fw::TStream& stream, bool selectionOnly, int level, fw::TAlphaColor color,
        TQXBackgroundProperties* background, TQXRTFSavingData& savingData, TQXRTFDocType docType, bool completeDocument,
        bool hiddenParent, TCustomQXData* header, TCustomQXData* footer, TCustomQXData* firstPageHeader,
        TCustomQXData* firstPageFooter, TCustomQXData* evenPagesHeader, TCustomQXData* evenPagesFooter);
    /// Creates or replaces the file; false when it cannot be created or writing fails.
    bool SaveRTF(const TQXUnicodeString& fileName, bool selectionOnly, fw::TAlphaColor color,
        TQXBackgroundProperties* background);
    /// Text meant as HTML or DOCX code is not written; plain text and raw RTF are.
    bool ShouldSaveTextToRTF(int styleNo);
    /// Font numbers of the text styles, of the style templates (a list made when templates are used,
    /// else null) and of the list marker fonts.
    void MakeFontTable(TCustomQXRTFTables& rtfTables, TQXIntegerList* styleToFont,
        std::unique_ptr<TQXIntegerList>& styleTemplateToFont);
    /// The colours of the styles and one override count per list style; `rtfTables` may be null.
    void MakeRTFTables(TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, bool addDefColors);
    /// What the items add to the tables; `rtfTables` may be null.
    void FillRTFTables(TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList);
    /// True when an item needs a layout before it can be written.
    bool NeedFormatForRTFSaving();
    /// The picture id that the host gives item `itemNo` ("\\bliptag"); false, with `id` unchanged, when it
    /// gives none. fw::EConvertError for an id that is not a decimal integer.
    bool GetRTFObjectId(int itemNo, int& id);
    /// The list table and the list override table; turns the counts into each list's first override.
    void SaveRTFListTable97(fw::TStream& stream, TCustomQXRTFTables& rtfTables, TQXIntegerList& listOverrideOffsetsList,
        TCustomQXData* header, TCustomQXData* footer, TCustomQXData* firstPageHeader, TCustomQXData* firstPageFooter,
        TCustomQXData* evenPagesHeader, TCustomQXData* evenPagesFooter);

    // ---- formats/docx/fmxCQXData.Docx*.cpp: DOCX ----
    // What the package writer (formats/docx/fmxQXDocXSave.h) asks of a document: its WordprocessingML
    // blocks, and, of the root document, the parts that describe it. Failures of items, styles, hooks and
    // streams pass to the caller.

    /// Writes the items (or the selection) as blocks. `completeDocument`: also the XML declaration and the
    /// root element, and for the main part the background, body and section properties. `inCell`: a
    /// table cell, which ends with a paragraph. `hiddenParent`: every run is hidden. `path` goes to the
    /// host's item hook. The document may change: items are renumbered to their template styles.
    virtual void SaveOOXMLDocumentToStream(fw::TStream& stream, const TQXUnicodeString& path, bool selectionOnly,
        bool completeDocument, bool inCell, bool hiddenParent, fw::TAlphaColor color,
        TQXBackgroundProperties* background, TQXDocXSavingData& savingData);
    /// An empty bookmark at a named checkpoint, taking the next bookmark id; empty for none or no name.
    TQXAnsiString GetOOXMLCheckpointStr(const TQXCPInfo* cp, TQXDocXSavingData& savingData);
    /// Text of the style is written to DOCX: plain text, DOCX code and DOCX run code.
    bool ShouldSaveTextToDocX(int styleNo);
    /// The numbering part from the list styles, with the restarts of the markers of the header and footer
    /// documents (any may be null) and of this document; gives each restarting marker its numId.
    void SaveOOXMLListTable(fw::TStream& stream, TQXDocXSavingData& savingData, TCustomQXData* header,
        TCustomQXData* footer, TCustomQXData* firstPageHeader, TCustomQXData* firstPageFooter,
        TCustomQXData* evenPagesHeader, TCustomQXData* evenPagesFooter);
    void SaveOOXMLFontTableToStream(fw::TStream& stream);
    /// The document defaults and the style templates (or the Normal style alone without templates).
    void SaveOOXMLStylesToStream(fw::TStream& stream);
    /// The settings part; `saveColor` shows the page background. Always true.
    bool SaveOOXMLDocumentSettingsToStream(fw::TStream& stream, bool saveColor);
    /// The core properties part; false, with nothing written, when there is nothing to say.
    bool SaveOOXMLCorePropertiesToStream(fw::TStream& stream);
    /// The note properties that differ from the defaults; `inDocProperties` adds the separator notes.
    void SaveOOXMLNoteProperties(fw::TStream& stream, bool inDocProperties);
    /// Footnotes not decimal, endnotes not lower roman, or footnotes restarting on each page.
    bool HasOOXMLChangedNoteProperties();

    // ---- formats/html/fmxQXHtmlWriter*.cpp: HTML ----
    // Both writers write one document: the root of a page, or a nested document (cell, note, header,
    // footer) with `qxhtmlspMiddle`. The context carries the settings and what is shared across documents.
    // False for no style sheet (nothing written) or any failure here or in a nested document; what was
    // written stays in the stream.

    /// The writer with CSS. `color` is the document's background colour (0: none).
    virtual bool SaveHTMLToStreamEx(fw::TStream& stream, fw::TAlphaColor color, TQXBackgroundProperties* background,
        TQXHTMLSavingData& savingData, TQXHTMLSavingPart part);
    /// The simplified writer: presentational elements and attributes, no classes.
    virtual bool SaveHTMLToStream(fw::TStream& stream, fw::TAlphaColor color, TQXBackgroundProperties* background,
        TQXHTMLSavingData& savingData, TQXHTMLSavingPart part);
    /// Creates or replaces the file, sets the context's `Path` to its folder and writes with CSS.
    bool SaveHTMLEx(const TQXUnicodeString& fileName, fw::TAlphaColor color, TQXBackgroundProperties* background,
        TQXHTMLSavingData& savingData, TQXHTMLSavingPart part);
    /// The same with the simplified writer.
    bool SaveHTML(const TQXUnicodeString& fileName, fw::TAlphaColor color, TQXBackgroundProperties* background,
        TQXHTMLSavingData& savingData, TQXHTMLSavingPart part);
    /// The charset, title, description and author lines of the head.
    void SaveHTMLHead(fw::TStream& stream, TQXHTMLSavingData& savingData);
    /// An empty "a" element named for the checkpoint; raises `cpIndex`. Nothing for null.
    void SaveHTMLCheckpoint(fw::TStream& stream, TQXCPInfo* cp, int& cpIndex, TQXHTMLSavingData& savingData);
    /// The notes of `noteClass` after a root document, each after its anchor; `styleNoFilter` (0: none)
    /// keeps only notes of that kind.
    void SaveHTMLNotes(fw::TStream& stream, const fw::TClassInfo* noteClass, int styleNoFilter, fw::TAlphaColor color,
        TQXHTMLSavingData& savingData);
    /// The location of the document's background picture, or empty.
    TQXUnicodeString SaveBackgroundToHTML(TQXGraphicFM* graphic, fw::TAlphaColor color, TQXHTMLSavingData& savingData);
    /// The location of a picture written beside an HTML or Markdown page; the host is asked first.
    TQXUnicodeString DoSavePicture(TQXSaveFormat saveFormat, TCustomQXData* qxData, int itemNo,
        const TQXUnicodeString& imagesPrefix, const TQXUnicodeString& path, int& imgSaveNo, bool overrideFiles,
        bool inlineImage, fw::TAlphaColor backColor, TQXGraphicFM* graphic, bool isBackground);
    /// Writes the picture as a file (or, for web formats with `inlineImage`, a data URL) and returns its
    /// location. File errors raise.
    TQXUnicodeString SavePicture(TQXSaveFormat saveFormat, const TQXUnicodeString& imagesPrefix,
        const TQXUnicodeString& path, int& imgSaveNo, bool overrideFiles, bool inlineImage, fw::TAlphaColor backColor,
        TQXGraphicFM* graphic, bool isBackground);
    /// The full name of the next picture file: the number rises until the name is free, or, with
    /// `overrideFiles`, names a file that is not read-only.
    TQXUnicodeString GetNextFileName(const TQXUnicodeString& imagesPrefix, const TQXUnicodeString& path,
        fw::ByteView ext, int& imgSaveNo, bool overrideFiles);
    /// A data URL of the picture; empty for an empty background picture or a kind without a MIME type.
    TQXAnsiString GetAsBase64StringForHTML(TQXGraphicFM* graphic, fw::TAlphaColor backColor, bool isBackground);
    /// The host's markup for a paragraph start or end, converted; empty without a handler.
    TQXAnsiString GetParaHTMLCode2(
        TCustomQXData* qxData, int itemNo, bool paraStart, bool cssVersion, TQXHTMLEncoding encoding, TQXStyle& style);
    /// The opening "a" tag of a hyperlink item; empty when it has neither target nor extras.
    TQXAnsiString GetHTMLATag(int itemNo, fw::ByteView css, TQXHTMLEncoding encoding);
    /// The HTML of a text item's text.
    TQXAnsiString GetTextForHTML(int itemNo, TQXHTMLSavingData& savingData);
    /// False for text that is raw code of another format.
    bool ShouldSaveTextToHTML(int styleNo);
    /// The next item continues the line and is a tab or text that begins with a blank.
    bool NextItemFromSpace(int itemNo);
    /// ` id="..."` of a non-text item, or empty.
    TQXAnsiString GetHTMLImgIdAttr(int itemNo, bool css, TQXHTMLEncoding encoding);

    // ---- formats/rtf/fmxCQXData.RTF.cpp: loading RTF and DOCX ----
    // Loading appends to the document with the import settings of `GetRTFProperties`; without them the
    // answer is false. The first new item may then merge with the old last one, and lines holding only a
    // no-break space are emptied. A damaged file gives false with the reader's error code in the settings
    // and keeps what was read.

    bool LoadRTFOrDocXFromStream(fw::TStream& stream, TQXLoadFormat docFormat);
    /// While the file is read, the settings' `BasePath` is the file's folder; it is emptied afterwards.
    bool LoadRTFOrDocXFromFile(const TQXUnicodeString& fileName, TQXLoadFormat docFormat);
    bool LoadRTF(const TQXUnicodeString& fileName) { return LoadRTFOrDocXFromFile(fileName, qxlfRTF); }
    bool LoadRTFFromStream(fw::TStream& stream) { return LoadRTFOrDocXFromStream(stream, qxlfRTF); }
    bool LoadDocX(const TQXUnicodeString& fileName) { return LoadRTFOrDocXFromFile(fileName, qxlfDocX); }
    bool LoadDocXFromStream(fw::TStream& stream) { return LoadRTFOrDocXFromStream(stream, qxlfDocX); }
    /// Appends Markdown (UTF-8, a byte order mark skipped) read with the root's Markdown settings; `path`
    /// resolves relative pictures and links (formats/markdown/). Adjacent text of one look is merged.
    bool LoadMarkdownFromStream(fw::TStream& stream, const TQXUnicodeString& path);
    /// The same from a file, whose folder serves as the path; false when it cannot be read.
    bool LoadMarkdown(const TQXUnicodeString& fileName);

    // ---- formats/html/fmxCQXData.Html.cpp: loading HTML ----
    // Loading appends to the document through the loader of the root properties; without them the answer
    // is false. Nothing raises: a file that does not open, a reading error and an XHTML error under the
    // strict check all give false, and what was read before stays.

    /// The extension, in any case, is ".xml" or ".xhtml".
    static bool IsXHTMLExtension(fw::UnicodeView fileName);
    /// From the stream's position to its end. `path` is the base of relative locations; `xhtmlExt` marks
    /// the input as XHTML for the automatic strict check; `codePage` 0 lets the reader detect the encoding.
    bool LoadHTMLFromStream(fw::TStream& stream, const TQXUnicodeString& path, bool xhtmlExt, TQXCodePage codePage);
    /// The file's folder is the base path; its extension decides whether it is XHTML.
    bool LoadHTML(const TQXUnicodeString& fileName, TQXCodePage codePage);

    // ---- fmxCQXData.QxfRead.cpp: the native-format reader ----
    // ---- fmxCQXData.QxfRecords.cpp: styles, templates, background, layout, properties and objects ----

    /// Reads the whole rest of `stream` into the document as `request` says. The answer's `Ok` is true when
    /// the stream was read to its end on a record boundary; a damaged stream keeps what was read before the
    /// damage. Faults that no stream can cause (exhausted memory, a broken invariant) are not caught.
    TQXFInsertResult InsertQXFFromStream_(fw::TStream& stream, const TQXFInsertRequest& request);
    bool LoadQXFFromStream(fw::TStream& stream, fw::TAlphaColor& color, TQXBackgroundProperties* background,
        TQXLayoutInfo* layout, fw::TCollection* readStyleTemplates, TQXStringList* readStyleTemplateNames);
    bool InsertQXFFromStream(fw::TStream& stream, int index, fw::TAlphaColor& color,
        TQXBackgroundProperties* background, TQXLayoutInfo* layout, bool allowReplaceStyles,
        fw::TCollection* readStyleTemplates, TQXStringList* readStyleTemplateNames);
    bool AppendQXFFromStream(
        fw::TStream& stream, int paraNo, fw::TAlphaColor& color, TQXBackgroundProperties* background);
    bool LoadQXF(const TQXUnicodeString& fileName, fw::TAlphaColor& color, TQXBackgroundProperties* background,
        TQXLayoutInfo* layout);
    /// Reads the binary component property written by `DataWriter`; raises EReadError
    /// "Error in reading QXF subdocument" when the read fails. A layout record in it is applied.
    void DataReader(fw::TStream& stream);
    /// Takes over whether the document begins or ends inside a paragraph, and the list level of that first
    /// paragraph, from a layout record.
    virtual void ApplyLayoutInfo(const TQXLayoutInfo& layout);
    /// Inserts the first item of a read at `index`; a class may merge it into existing text instead.
    virtual bool InsertFirstQXFItem(int& index, TQXUnicodeString& name, fw::Owned<TCustomQXItemInfo>& item,
        bool editFlag, bool& fullReformat, int& newListNo);
    /// Inserts a later item of a read at `index`: the item is told before and after it enters the list.
    void InsertQXFItem(int index, TQXUnicodeString& name, fw::Owned<TCustomQXItemInfo> item);
    /// Error hooks of the component reader while styles and controls are read.
    void DoOnStyleReaderError(fw::TReader& reader, const fw::UnicodeString& message, bool& handled);
    void DoOnCtrlReaderError(fw::TReader& reader, const fw::UnicodeString& message, bool& handled);

protected:
    void Init() override;
    void Dispose() override;

    /// The items; owned unless `ShareItems` answers true, in which case another container owns them.
    TQXItemList* Items() const { return FItems; }
    /// Inserting without undo places items at any index.
    friend void QXInsertItem(TCustomQXData* qxData, int itemNo, TQXUnicodeString& s, fw::Owned<TCustomQXItemInfo> item);
    friend void QXMoveItems(TCustomQXData* qxData, int firstItemNo, int count, int toItemNo);

    bool FAllowNewPara = true;

    /// Defers the recounts of sequences and lists (see `TDeferredRecounts`); the editor's primitives that
    /// move many items use it too.
    void DeferRecounts();
    /// Pairs with `DeferRecounts`.
    void RecountDeferred();
    /// Runs `read`, a reader that appends items, with the recounts deferred to its end; then merges the new
    /// items with the old last one and empties lines that hold only a no-break space. What `read` raises
    /// passes on, after the recounts.
    template <class Read> bool ReadAppending(Read&& read)
    {
        const int oldCount = GetItemCount();
        bool result = false;
        DeferRecounts();
        try {
            result = read();
        } catch (...) {
            RecountDeferred();
            throw;
        }
        RecountDeferred();
        MassSimpleConcate(oldCount - 1, GetItemCount() - 1, true);
        return result;
    }
    /// Links `cp`, the checkpoint of item `itemNo`, into the chain between the nearest checkpoints around it.
    void UpdateCPPos(TQXCPInfo* cp, int itemNo);

private:
    TQXItemList* FItems = nullptr;
    fw::Owned<TQXItemList> FOwnItems;
    /// Where `GetItemNo` found its last item; checked before use. The live-spelling thread asks too, so
    /// the hint is atomic (any value read is only a guess).
    mutable std::atomic<int> FItemNoHint = -1;

    /// While a load or a deletion runs, entering or leaving the sequence and marker lists only notes the
    /// lowest list index that changed (-1 for none); the outermost `RecountDeferred` then numbers every
    /// sequence and list once from there.
    struct TDeferredRecounts {
        int Depth = 0;
        int SeqFrom = -1;
        int MarkerFrom = -1;
    };
    TDeferredRecounts FDeferredRecounts;

    /// While `Clear` or `DeleteItems` frees items that it has already taken off the special lists: those items.
    const std::unordered_set<const TCustomQXItemInfo*>* FSweptItems = nullptr;
    /// Takes the sequence items, markers and print fields of items `firstItemNo` to `firstItemNo + count - 1`
    /// off the tree's lists, one pass for each list, and puts them into `swept` first. Unless `clearing`,
    /// the lowest list index that changed is noted for the deferred recount.
    void SweepSpecialItems(
        int firstItemNo, int count, bool clearing, std::unordered_set<const TCustomQXItemInfo*>& swept);

    /// After a deletion that raised: the items of `swept` still in the range enter their lists again.
    void ReenterSwept(const std::unordered_set<const TCustomQXItemInfo*>& swept, int firstItemNo, int count) noexcept;
    /// Removes the emptied slots (items already freed) of a range in one erase.
    void RemoveEmptySlots(int firstItemNo, int count) noexcept;

    /// Inserts the empty text item that keeps a list marker's line, continuing it, in slot `slot`; the item is
    /// told it stands at `itemNo` (the slot less the emptied slots before it).
    void InsertMarkerLineFiller(int slot, int paraNo, int itemNo);
    /// While above 0 (`NormalizeDocument`), `DeleteItems` leaves the slots of the items it frees empty; the
    /// outermost normalization removes them all in one pass when it ends.
    int FKeepEmptySlots = 0;
    /// Meanwhile the number of emptied slots before the item that the next `DeleteItems` of the normalization
    /// names by its number; that call alone turns the number into a slot.
    int FNextDeletionSlotOffset = 0;
    /// Whether `item`, right after `prev` on its line, joins it when a document is normalized.
    bool JoinsPrevious(TCustomQXItemInfo* prev, TCustomQXItemInfo* item);
    /// The same for an item further on, once the items between have joined `prev`.
    bool FurtherJoinsPrevious(TCustomQXItemInfo* prev, TCustomQXItemInfo* item);

    /// Results of `GetStyleFromStyleTemplate` by style and paragraph template; each is checked against
    /// copies of the styles it came from before it is used again.
    struct TStyleTemplateMemo;
    /// Frees a memo where its type is complete; a deleter without state keeps the pointer one word wide.
    struct TStyleTemplateMemoDeleter {
        void operator()(TStyleTemplateMemo* memo) const noexcept;
    };
    std::unique_ptr<TStyleTemplateMemo, TStyleTemplateMemoDeleter> FStyleTemplateMemo;
};

} // namespace folian
