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
// another container's list); `Dispose` clears the document and frees the list.

#include "items/fmxQXItemTypes.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwPersistent.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace fw {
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
class TQXGraphicFM;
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
    qxoDefaultSelectionFill, qxoCtrlJumps, qxoNoReadOnlyJumps, qxoNoCaretHighlightJumps, qxoHideReadOnlyCaret,
    qxoWantTabs, qxoDoNotWantReturns, qxoDoNotWantShiftReturns, qxoClearTagOnStyleApp, qxoFastDeleteProtectedText,
    qxoNoImageResize, qxoDisallowDrag, qxoDragDropPicturesFromLinks, qxoAssignImageFileNames, qxoPercentEncodedURL,
    qxoAutoSwitchLang)
using TQXOptions = fw::Set<TQXOption, 64>;

/// What part of a document the native-format writer saves.
FW_ENUM(TQXFSaveScope, std::uint8_t, qxfss_Full, qxfss_Selection, qxfss_Page, qxfss_FromPage, qxfss_FullInPage,
    qxfss_ItemRange)

/// The page-layout host that may own a viewer. Optional: without a host every call to it is skipped.
/// Documents reach it through `GetPaginexInterface` of their root.
class IQXPaginexInterface {
public:
    /// The host's control, used for colour mapping.
    virtual fw::TControl* GetControl() = 0;
    /// The colour mode in which the host shows documents.
    virtual TQXColorMode GetColorMode() = 0;
    /// Whether the host lets the viewer's handler of `event` run; `event` is one of "OnCopy",
    /// "OnReadHyperlink", "OnWriteHyperlink", "OnReadMergeField", "OnReadField".
    virtual bool IsEventAssigned(std::string_view event) = 0;
    /// A root document is about to be saved; `parentControl` is its control.
    virtual void BeforeSaving(fw::TControl* parentControl) = 0;
    /// The document of the note item `itemNo` of `qxData` was read.
    virtual void AfterReadNote(TCustomQXData* noteData, int itemNo) = 0;

protected:
    ~IQXPaginexInterface() = default;
};

/// The plain list of page-number and page-count fields of a document tree. Holds references only.
class TQXPrintFieldList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TCustomQXItemInfo* Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    int IndexOf(const TCustomQXItemInfo* item) const
    {
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == item)
                return static_cast<int>(i);
        return -1;
    }
    void Add(TCustomQXItemInfo* item) { FItems.push_back(item); }
    void Delete(int index)
    {
        (void)Items(index);
        FItems.erase(FItems.begin() + index);
    }

private:
    std::vector<TCustomQXItemInfo*> FItems;
};

// Enumeration callbacks

using TQXEnumItemsProc = fw::Event<void(
    TCustomQXData* QXData, int ItemNo, int& UserData1, const TQXUnicodeString& UserData2, bool& ContinueEnum)>;
using TQXEnumItemsProcW = TQXEnumItemsProc;
using TQXEnumItemsProcEx = fw::Event<void(
    TCustomQXData* QXData, int& ItemNo, void*& UserData, bool& GoInsideItem, bool& ContinueEnum, bool& ItemDeleted)>;

/// Compares two positions that may lie in different documents of one tree: negative when the first comes
/// first, 0 when equal, positive when it comes later. EFolianError when the documents are in no common tree.
int QXCompareLocations(TCustomQXData* QXData1, int ItemNo1, TCustomQXData* QXData2, int ItemNo2);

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
    virtual TQXDocObjectCollection* GetDocObjects() { return nullptr; }
    virtual TQXUnicodeString GetItemHint(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& parentHint);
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
    TCustomQXItemInfo* GetItem(int itemNo) const;
    int GetItemCount() const;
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
    /// Refreshes the `ItemNo` of every attached checkpoint.
    void UpdateCPItemNo();

    // ---- fmxCQXData.Styles.cpp: effective styles and styles in use ----

    int GetItemStyle(int ItemNo);
    TFontInfo* GetItemTextStyle(int ItemNo);
    int GetActualStyle(TCustomQXItemInfo* Item);
    int GetActualStyleEx(int StyleNo, int ParaNo);
    int GetActualTextStyle(TCustomQXItemInfo* Item);
    int GetStyleFromStyleTemplate(int StyleNo, int ParaNo);
    int GetOrAddTextStyle(TFontInfo* TextStyle);
    int GetOrAddParaStyle(TParaInfo* ParaStyle);
    int GetFirstTextStyleNo(bool OnlyWithEmptyTags);
    int GetFirstParaStyleNo();
    void MarkStylesInUse(TQXDeleteUnusedStylesData& Data);
    void DoMarkStylesInUse(TQXDeleteUnusedStylesData& Data);
    void DoUpdateStyles(TQXDeleteUnusedStylesData& Data);
    void DeleteMarkedStyles(TQXDeleteUnusedStylesData& Data);
    void DeleteUnusedStyles(bool TextStyles, bool ParaStyles, bool ListStyles);
    // ---- fmxCQXData.Navigation.cpp: paragraphs, characters, hidden items, locations, enumeration ----

    int GetFirstParaItem(int ItemNo) const;
    int GetLastParaItem(int ItemNo) const;
    int GetFirstParaSectionItem(int ItemNo) const;
    void ExpandToPara(int ItemNo1, int ItemNo2, int& FirstItemNo, int& LastItemNo) const;
    void ExpandToParaSection(int ItemNo1, int ItemNo2, int& FirstItemNo, int& LastItemNo) const;
    static int NextCharStr(fw::UnicodeView S, int Index);
    static int PrevCharStr(fw::UnicodeView S, int Index);
    int NextChar(int ItemNo, int Index) const;
    int PrevChar(int ItemNo, int Index) const;
    bool IsHiddenItem(int ItemNo);
    TCustomQXItemInfo* FindPreviousItem(int ItemNo, const fw::TClassInfo* ItemClass);
    int FindItemLocalLocationFrom(int StartItemNo, const TCustomQXItemInfo* ItemToFind);
    int GetAbsoluteRootItemNo(int ItemNo);
    bool EnumItems(const TQXEnumItemsProc& Proc, int& UserData1, const TQXUnicodeString& UserData2);
    bool EnumItemsW(const TQXEnumItemsProcW& Proc, int& UserData1, const TQXUnicodeString& UserData2)
    {
        return EnumItems(Proc, UserData1, UserData2);
    }
    bool EnumItemsEx(const TQXEnumItemsProcEx& Proc, void* UserData, int FirstItemNo);
    TQXBiDiMode GetParaBiDiMode(int ParaNo);
    TQXBiDiMode GetItemBiDiMode(int ItemNo);
    TQXBiDiMode GetItemBiDiMode2(TCustomQXItemInfo* Item);
    void GetItemBiDiModeEx(int ItemNo, TQXBiDiMode& Start, TQXBiDiMode& Ending);
    virtual TQXDocRotation GetRotation() { return qxrotNone; }
    virtual bool UseVerticalFonts() { return false; }
    TQXDocRotation GetRealRotation(bool FromAbsRoot);
    bool IsVerticalText();
    bool IsReallyVerticalText();
    bool IsRotationUsed();

    // ---- fmxCQXData.Adding.cpp: appending items and text ----

    void SetAddParagraphMode(bool AllowNewPara) { FAllowNewPara = AllowNewPara; }
    bool GetAddParagraphMode() const { return FAllowNewPara; }
    void AddItem(const TQXUnicodeString& Text, fw::Owned<TCustomQXItemInfo> Item);
    void DoAddItem(TQXUnicodeString Text, fw::Owned<TCustomQXItemInfo> Item);
    void AddItemAsIs(TQXUnicodeString Text, fw::Owned<TCustomQXItemInfo> Item);
    void AdjustItemParaNoBeforeAdding(TCustomQXItemInfo* Item);
    void AddNLW(const TQXUnicodeString& S, int StyleNo, int ParaNo, const TQXTag& Tag, bool ProcessTabs);
    void AddNL(const TQXUnicodeString& S, int StyleNo, int ParaNo, const TQXTag& Tag = {});
    void AddNLTag(const TQXUnicodeString& S, int StyleNo, int ParaNo, const TQXTag& Tag)
    {
        AddNL(S, StyleNo, ParaNo, Tag);
    }
    void AddNLWTag(const TQXUnicodeString& S, int StyleNo, int ParaNo, const TQXTag& Tag)
    {
        AddNL(S, StyleNo, ParaNo, Tag);
    }
    void AddNLA(const TQXAnsiString& S8, int StyleNo, int ParaNo, const TQXTag& Tag = {});
    void AddNLATag(const TQXAnsiString& S8, int StyleNo, int ParaNo, const TQXTag& Tag)
    {
        AddNLA(S8, StyleNo, ParaNo, Tag);
    }
    void AddTextNLW(const TQXUnicodeString& S, int StyleNo, int FirstParaNo, int OtherParaNo,
        bool DefAsSingleParagraph = false, const TQXTag& Tag = {});
    void AddTextNL(const TQXUnicodeString& S, int StyleNo, int FirstParaNo, int OtherParaNo, const TQXTag& Tag = {})
    {
        AddTextNLW(S, StyleNo, FirstParaNo, OtherParaNo, false, Tag);
    }
    void AddTextNLA(const TQXAnsiString& S8, int StyleNo, int FirstParaNo, int OtherParaNo, bool AsSingleParagraph,
        const TQXTag& Tag, TQXCodePage CodePage);
    void AddTextBlockNLA(const TQXAnsiString& S8, int StyleNo, int ParaNo, const TQXTag& Tag, TQXCodePage CodePage);
    TQXUnicodeString ReplaceTabs(const TQXUnicodeString& S);
    /// `fw::Format` of the pattern with the arguments, added with `AddNL` and no tag.
    template <class... A> void AddFmt(fw::UnicodeView FormatStr, int StyleNo, int ParaNo, const A&... Args)
    {
        AddNL(fw::Format(FormatStr, Args...), StyleNo, ParaNo);
    }
    void AddTab(int TextStyleNo, int ParaNo);
    /// Width 0 is one screen pixel in the style sheet's units.
    void AddBreak(int Width, TQXBreakStyle Style, fw::TAlphaColor Color, const TQXTag& Tag);
    void AddBreakEx(int Width, TQXBreakStyle Style, fw::TAlphaColor Color) { AddBreak(Width, Style, Color, {}); }
    void AddBreakExTag(int Width, TQXBreakStyle Style, fw::TAlphaColor Color, const TQXTag& Tag)
    {
        AddBreak(Width, Style, Color, Tag);
    }
    void AddBreakTag(const TQXTag& Tag) { AddBreak(0, qxbsLine, 0, Tag); }
    void AddBullet(const TQXUnicodeString& Name, int ImageIndex, fw::TImageList* ImageList, int ParaNo,
        TQXVAlign VAlign, const TQXTag& Tag, int ImageWidth, int ImageHeight);
    void AddBulletEx(const TQXUnicodeString& Name, int ImageIndex, fw::TImageList* ImageList, int ParaNo)
    {
        AddBullet(Name, ImageIndex, ImageList, ParaNo, qxvaBaseline, {}, 16, 16);
    }
    void AddBulletExTag(
        const TQXUnicodeString& Name, int ImageIndex, fw::TImageList* ImageList, int ParaNo, const TQXTag& Tag)
    {
        AddBullet(Name, ImageIndex, ImageList, ParaNo, qxvaBaseline, Tag, 16, 16);
    }
    void AddHotspot(const TQXUnicodeString& Name, int ImageIndex, int HotImageIndex, fw::TImageList* ImageList,
        int ParaNo, TQXVAlign VAlign, const TQXTag& Tag, int ImageWidth, int ImageHeight);
    void AddHotspotEx(
        const TQXUnicodeString& Name, int ImageIndex, int HotImageIndex, fw::TImageList* ImageList, int ParaNo)
    {
        AddHotspot(Name, ImageIndex, HotImageIndex, ImageList, ParaNo, qxvaBaseline, {}, 16, 16);
    }
    void AddHotspotExTag(const TQXUnicodeString& Name, int ImageIndex, int HotImageIndex, fw::TImageList* ImageList,
        int ParaNo, const TQXTag& Tag)
    {
        AddHotspot(Name, ImageIndex, HotImageIndex, ImageList, ParaNo, qxvaBaseline, Tag, 16, 16);
    }
    /// The item takes over Graphic. Width and height 0 keep the picture's own size.
    void AddPicture(const TQXUnicodeString& Name, fw::Owned<TQXGraphicFM> Graphic, int ParaNo, TQXVAlign VAlign,
        const TQXTag& Tag, int ImageWidth, int ImageHeight);
    void AddPictureEx(const TQXUnicodeString& Name, fw::Owned<TQXGraphicFM> Graphic, int ParaNo, TQXVAlign VAlign);
    void AddPictureExTag(
        const TQXUnicodeString& Name, fw::Owned<TQXGraphicFM> Graphic, int ParaNo, TQXVAlign VAlign, const TQXTag& Tag);
    void AddHotPicture(const TQXUnicodeString& Name, fw::Owned<TQXGraphicFM> Graphic, int ParaNo, TQXVAlign VAlign,
        const TQXTag& Tag, int ImageWidth, int ImageHeight);
    void AddHotPictureTag(
        const TQXUnicodeString& Name, fw::Owned<TQXGraphicFM> Graphic, int ParaNo, TQXVAlign VAlign, const TQXTag& Tag);
    /// The item takes over Control, which is then parented to the viewer's child-control parent.
    void AddControl(
        const TQXUnicodeString& Name, fw::Owned<fw::TControl> Control, int ParaNo, TQXVAlign VAlign, const TQXTag& Tag);
    void AddControlEx(const TQXUnicodeString& Name, fw::Owned<fw::TControl> Control, int ParaNo, TQXVAlign VAlign);
    void AddControlExTag(
        const TQXUnicodeString& Name, fw::Owned<fw::TControl> Control, int ParaNo, TQXVAlign VAlign, const TQXTag& Tag);

    // ---- fmxCQXData.Properties.cpp: item properties without undo ----

    TQXAnsiString GetItemTextA(int ItemNo);
    TQXAnsiString GetItemTextExA(int ItemNo, TQXCodePage CodePage);
    void SetItemTextA(int ItemNo, const TQXAnsiString& S8);
    TQXCodePage GetItemCodePage(int ItemNo);
    TQXCodePage GetItemCodePage2(TCustomQXItemInfo* Item);
    TQXCodePage GetStyleCodePage(int StyleNo);
    TQXCodePage GetCodePageByCharset(TQXFontCharset Charset);
    TQXCodePage GetDefaultCodePage();
    bool IsSymbolCharset(int ItemNo);
    void GetTextInfo(int ItemNo, TQXUnicodeString& AText, TQXTag& ATag);
    TQXTag GetItemTag(int ItemNo) const;
    void SetItemTag(int ItemNo, const TQXTag& ATag);
    void SetGrouped(int ItemNo, bool Grouped);
    bool GetPageBreaksBeforeItems(int Index) const;
    void SetPageBreaksBeforeItems(int Index, bool Value);
    bool GetClearLeft(int Index) const;
    bool GetClearRight(int Index) const;
    void SetClearLeft(int Index, bool Value);
    void SetClearRight(int Index, bool Value);
    void GetBreakInfo(int ItemNo, int& AWidth, TQXBreakStyle& AStyle, fw::TAlphaColor& AColor, TQXTag& ATag);
    void SetBreakInfo(int ItemNo, int AWidth, TQXBreakStyle AStyle, fw::TAlphaColor AColor, const TQXTag& ATag);
    void GetBulletInfo(int ItemNo, TQXUnicodeString& AName, int& AImageIndex, fw::TImageList*& AImageList, TQXTag& ATag,
        int& AImageWidth, int& AImageHeight);
    void SetBulletInfo(int ItemNo, const TQXUnicodeString& AName, int AImageIndex, fw::TImageList* AImageList,
        const TQXTag& ATag, int AImageWidth, int AImageHeight);
    void GetHotspotInfo(int ItemNo, TQXUnicodeString& AName, int& AImageIndex, int& AHotImageIndex,
        fw::TImageList*& AImageList, TQXTag& ATag, int& AImageWidth, int& AImageHeight);
    void SetHotspotInfo(int ItemNo, const TQXUnicodeString& AName, int AImageIndex, int AHotImageIndex,
        fw::TImageList* AImageList, const TQXTag& ATag, int AImageWidth, int AImageHeight);
    void GetPictureInfo(int ItemNo, TQXUnicodeString& AName, TQXGraphicFM*& APicture, TQXVAlign& AVAlign, TQXTag& ATag);
    /// True when a reformat is needed (size or alignment changed). The item takes over APicture.
    bool SetPictureInfo(int ItemNo, const TQXUnicodeString& AName, fw::Owned<TQXGraphicFM> APicture, TQXVAlign AVAlign,
        const TQXTag& ATag);
    void GetControlInfo(int ItemNo, TQXUnicodeString& AName, fw::TControl*& AControl, TQXVAlign& AVAlign, TQXTag& ATag);
    /// True when the alignment changed.
    bool SetControlInfo(int ItemNo, const TQXUnicodeString& AName, TQXVAlign AVAlign, const TQXTag& ATag);
    TQXVAlign GetItemVAlign(int ItemNo);
    void SetItemVAlign(int ItemNo, TQXVAlign AVAlign);
    bool GetItemExtraIntProperty(int ItemNo, TQXExtraItemProperty Prop, int& Value);
    bool GetItemExtraStrProperty(int ItemNo, TQXExtraItemStrProperty Prop, TQXUnicodeString& Value);
    bool SetItemExtraIntProperty(int ItemNo, TQXExtraItemProperty Prop, int Value);
    bool SetItemExtraStrProperty(int ItemNo, TQXExtraItemStrProperty Prop, const TQXUnicodeString& Value);
    bool GetItemExtraIntPropertyEx(int ItemNo, int Prop, int& Value);
    bool GetItemExtraStrPropertyEx(int ItemNo, int Prop, TQXUnicodeString& Value);
    bool SetItemExtraIntPropertyEx(int ItemNo, int Prop, int Value);
    bool SetItemExtraStrPropertyEx(int ItemNo, int Prop, const TQXUnicodeString& Value);

    // ---- fmxCQXData.Concatenation.cpp: merging neighbours and normalizing ----

    bool QX_DoCanConcateItems(TCustomQXItemInfo* Item1, TCustomQXItemInfo* Item2, const TQXUnicodeString& ItemText1,
        const TQXUnicodeString& ItemText2, bool IgnorePara, bool AllowConcateNonText, bool IgnoreTags);
    bool QX_CanConcateItems(
        int FirstItemNo, TCustomQXItemInfo* Item1, TCustomQXItemInfo* Item2, bool IgnorePara, bool AllowConcateNonText);
    void SimpleConcate(int FirstItemNo, TCustomQXItemInfo* Item1, TCustomQXItemInfo* Item2);
    void MassSimpleConcate(int FirstItemNo, int LastItemNo, bool CanProcessNbSp);
    void MassSimpleConcateAll() { MassSimpleConcate(0, GetItemCount() - 1, true); }
    void SimpleConcateSubitems(int ItemNo, bool CanProcessNbSp);
    void NormalizeDocument(int FirstItemNo, bool Recursive);
    void NormalizeParas(int StartItemNo);

    // ---- fmxCQXData.Lists.cpp: list markers, sequences and print fields ----

    void DoOnAddSpecialItem(int ItemNo);
    void DoOnDeleteSpecialItem(TCustomQXItemInfo* Item, bool Clearing);
    void AddSeqInList(int ItemNo);
    void DeleteSeqFromList(TCustomQXItemInfo* Item, bool Clearing);
    TCustomQXItemInfo* FindPreviousSeq(int ItemNo);
    int FindLastSeqIndex(int StartAfterMeIndex, const fw::TStrings& SeqNames);
    void AddMarkerInList(int ItemNo);
    void DeleteMarkerFromList(TCustomQXItemInfo* Item, bool Clearing);
    TCustomQXItemInfo* FindPreviousMarker(int ItemNo);
    int FindLastMarkerIndex(int StartAfterMeIndex, const TQXIntegerList& ListStyles);
    void RecalcMarker(int ItemNo, bool AllowCreateList);
    void LockRecalcMarkers();
    void UnlockRecalcMarkers();
    int SetListMarkerInfo(int AItemNo, int AListNo, int AListLevel, int AStartFrom, int AParaNo, bool AUseStartFrom);
    void RemoveListMarker(int ItemNo);
    int GetListMarkerInfo(int AItemNo, int& AListNo, int& AListLevel, int& AStartFrom, bool& AUseStartFrom);
    void AddPrintFieldInList(int ItemNo);
    void DeletePrintFieldFromList(TCustomQXItemInfo* Item);

    // ---- fmxCQXData.QxfWrite.cpp: the native-format writer ----

    bool SaveQXFToStreamEx(fw::TStream& Stream, TQXFSaveScope SaveScope, fw::TAlphaColor Color,
        TQXBackgroundProperties* Background, TQXLayoutInfo* Layout, bool Root, PQXScreenAndDevice ScreenAndDevice,
        int FromItemNo, int ToItemNo);
    bool SaveQXFToStream(fw::TStream& Stream, bool SelectionOnly, fw::TAlphaColor Color,
        TQXBackgroundProperties* Background, TQXLayoutInfo* Layout, bool Root);
    TQXFSaveScope GetQXFSaveScope(bool SelectionOnly);
    bool SaveQXF(const TQXUnicodeString& FileName, bool SelectionOnly, fw::TAlphaColor Color,
        TQXBackgroundProperties* Background, TQXLayoutInfo* Layout, bool Root);
    /// The document as a binary component property: a 32-bit length, then its native-format bytes.
    void DataWriter(fw::TStream& Stream);

    // ---- fmxCQXData.QxfRead.cpp: the native-format reader ----
    // ---- fmxCQXData.QxfRecords.cpp: styles, templates, background, layout, properties and objects ----

    bool InsertQXFFromStream_(fw::TStream& Stream, int& Index, int AParaNo, bool AllowReplaceStyles, bool AppendMode,
        bool EditFlag, fw::TAlphaColor& Color, TQXBackgroundProperties* Background, TQXLayoutInfo* Layout,
        int& NonFirstItemsAdded, bool& FailedBecauseOfProtect, bool& Inserted, bool& FullReformat,
        fw::TCollection* ReadStyleTemplates, TQXStringList* ReadStyleTemplateNames);
    bool LoadQXFFromStream(fw::TStream& Stream, fw::TAlphaColor& Color, TQXBackgroundProperties* Background,
        TQXLayoutInfo* Layout, fw::TCollection* ReadStyleTemplates, TQXStringList* ReadStyleTemplateNames);
    bool InsertQXFFromStream(fw::TStream& Stream, int Index, fw::TAlphaColor& Color,
        TQXBackgroundProperties* Background, TQXLayoutInfo* Layout, bool AllowReplaceStyles,
        fw::TCollection* ReadStyleTemplates, TQXStringList* ReadStyleTemplateNames);
    bool AppendQXFFromStream(
        fw::TStream& Stream, int ParaNo, fw::TAlphaColor& Color, TQXBackgroundProperties* Background);
    bool LoadQXF(const TQXUnicodeString& FileName, fw::TAlphaColor& Color, TQXBackgroundProperties* Background,
        TQXLayoutInfo* Layout);
    /// Reads the binary component property written by `DataWriter`; raises EReadError
    /// "Error in reading QXF subdocument" when the read fails.
    void DataReader(fw::TStream& Stream);
    /// Inserts the first item of a read at Index; a class may merge it into existing text instead.
    bool InsertFirstQXFItem(int& Index, TQXUnicodeString& Name, fw::Owned<TCustomQXItemInfo>& Item, bool EditFlag,
        bool& FullReformat, int& NewListNo);
    /// Error hooks of the component reader while styles and controls are read.
    void DoOnStyleReaderError(fw::TReader& Reader, const fw::UnicodeString& Message, bool& Handled);
    void DoOnCtrlReaderError(fw::TReader& Reader, const fw::UnicodeString& Message, bool& Handled);

protected:
    void Init() override;
    void Dispose() override;

    /// The items; owned unless `ShareItems` answers true, in which case another container owns them.
    TQXItemList* Items() const { return FItems; }

    bool FAllowNewPara = true;

private:
    TQXItemList* FItems = nullptr;
    fw::Owned<TQXItemList> FOwnItems;
    mutable int FItemNoHint = -1; ///< Where `GetItemNo` found its last item; checked before use.

    /// Removes the emptied slots (items already freed) of a range, back to front.
    void RemoveEmptySlots(int FirstItemNo, int Count);

    void UpdateCPPos(TQXCPInfo* CP, int ItemNo);
};

} // namespace folian
