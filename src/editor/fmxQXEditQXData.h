#pragma once

// The document of an editor, and of every nested document that is edited in place: the viewer's root data
// with a caret, the current text and paragraph style, the item resizer, the editing root properties and
// events, and the undo and redo lists.
//
// Every edit runs the same course: the control's `BeforeChange` allows it; an undo step is opened
// (`BeginUndoSequence`); the items change only through the recording primitives (`Do_*`), which write to the
// list that `GetUndoList` names; the changed paragraphs are formatted again (or the whole document when its
// width may change); the caret is put back in item terms; `Change` reports it.
//
// The caret is a draw item (`CaretDrawItemNo`) and an index (`CaretOffs`) into the caret positions of its
// screen line (`CharEnds`). Item offsets are 1-based in text items (1 before the first character, length + 1
// after the last) and 0 or 1 in other items; an empty text item whose style has a positive empty width has 1
// and 2. A caret never rests on a list marker.
//
// Indexes, not references, are kept across anything that can raise a host event: the host may change the
// document from its handler.

#include "editor/fmxQXEditRootProps.h"
#include "editor/fmxQXResize.h"
#include "editor/fmxQXUndo.h"
#include "editor/fmxQXUndoInfos.h"
#include "framework/streaming/fwCollection.h"
#include "items/fmxQXItemTypes.h"
#include "viewer/fmxFolianQXData.h"

#include <cfloat>
#include <cstdint>
#include <span>

namespace fw {
class TStream;
class TStringList;
} // namespace fw

namespace folian {

class TCustomFolianEdit;
class TQXStyleTemplateCollection;

// ---- The caret settings, read each time they are used ----

FW_ENUM(TQXCaretWidthMode, std::uint8_t, qxcwmDefault, qxcwmCharacter)
FW_ENUM(TQXHorizontalCaretPosition, std::uint8_t, qxhcpDefault, qxhcpCenter, qxhcpRight)

/// The caret width; 0 or less takes the platform's.
inline int FolianEditCaretWidth = 0;
/// `qxcwmCharacter` makes the caret as wide as the character after it.
inline TQXCaretWidthMode FolianEditCaretWidthMode = qxcwmDefault;
/// Added above and below the caret.
inline int FolianEditCaretHeightExtra = 0;
/// Bounds of the caret height.
inline int FolianEditMinCaretHeight = 0;
inline int FolianEditMaxCaretHeight = 1000;
/// Where a thin caret stands in its character cell.
inline TQXHorizontalCaretPosition FolianEditCaretPosition = qxhcpDefault;
/// The host measures the caret (`OnMeasureCustomCaret`).
inline bool FolianEditCustomCaretSize = false;
/// Enter on an empty list item keeps it in the list; by default it takes it out first.
inline bool FolianEditEnterAllowsEmptyMarkeredLines = false;
/// Items inserted from the native format start on a new line.
inline bool FolianInsertFromNewLine = false;

/// "Not set" for the remembered horizontal position of Up and Down.
inline constexpr float QXUpDownMovingXNone = FLT_MAX;

/// How `ApplyListStyle` changes the paragraphs: a list applied, lists removed, levels moved.
FW_ENUM(TQXParaListOperation, std::uint8_t, qxplopChange, qxplopRemove, qxplopLevel)

/// One caret position of the caret's line: where it is drawn and which draw item and offset it stands for.
class TQXCharPos : public fw::TCollectionItem {
    FW_CLASS(TQXCharPos, fw::TCollectionItem)

public:
    using fw::TCollectionItem::TCollectionItem;

    float X = 0; ///< Document coordinates.
    int DrawItemNo = -1;
    /// 1-based in a text draw item (length + 1 after its last character); 0 or 1 in another one.
    int Offset = -1;

    /// Copies the three fields from another caret position; other sources are ignored.
    void Assign(const fw::TPersistent* source) override;
};

/// The caret positions of one screen line, left to right.
class TQXCharPosCollection : public fw::TCollection {
    FW_CLASS(TQXCharPosCollection, fw::TCollection)

public:
    TQXCharPosCollection() : fw::TCollection(fw::ClassOf<TQXCharPos>()) { }

    /// fw::EListError outside 0 to Count - 1.
    TQXCharPos* Items(int index) const { return static_cast<TQXCharPos*>(fw::TCollection::Items(index)); }
    void SetItems(int index, const TQXCharPos& value) { Items(index)->Assign(&value); }
    TQXCharPos* Add() { return static_cast<TQXCharPos*>(fw::TCollection::Add()); }
};

/// A text item with every property of `source`, only `qxioUnicode` and `source`'s `qxioSameAsPrev` as
/// options, a copy of its tag and no checkpoint: the second half of a split text item.
fw::Owned<TCustomQXItemInfo> QX_CreateTextCopy(const TCustomQXItemInfo& source, TCustomQXData& qxData);

class TQXEditQXData : public TFolianQXData {
    FW_CLASS(TQXEditQXData, TFolianQXData)

public:
    explicit TQXEditQXData(TCustomFolian* editor);
    ~TQXEditQXData() override;

    /// The editor that owns the data.
    TCustomFolianEdit& Editor() const;

    // ---- Fields ----

    TQXUnicodeString FCharBuffer; ///< A typed high surrogate waiting for its low one.
    fw::Weak<fw::TControl> ResizingControl; ///< The control whose bounds the editor is setting now.
    fw::Owned<TQXUndoList> UndoList;
    fw::Owned<TQXRedoList> RedoList;
    TQXUndoDest UndoDest = udNone;
    int CaretDrawItemNo = -1; ///< -1: no caret position.
    int CaretOffs = -1; ///< Index into `CharEnds`.
    TQXCharPosCollection CharEnds;
    float CaretHeight = 0; ///< Of the caret last shown; 0 while it is hidden.
    bool ChangingCaretVisibility = false;

    // ---- Creation and clearing (fmxQXEditQXData.cpp) ----

    /// Empties the document and both lists; the current styles go back to 0 and the editor is unmodified.
    void Clear() override;
    /// Forgets the caret line, the resizer and (unless asked to keep them) the current tag and the
    /// remembered horizontal position.
    void ClearTemporal() override;
    /// Before a partial reformat: the resizer goes.
    void StartPartialFormatting() override;
    /// The range takes in the lines whose paragraph style a primitive changed since the last pass.
    void WidenPartialRange(int& startDrawItemNo, int& endDrawItemNo, int itemsInserted) override;
    /// Items `firstItemNo..lastItemNo` took another paragraph style, or their lines another paragraph: the next
    /// partial reformat covers them.
    void NoteParaChanged(int firstItemNo, int lastItemNo);
    /// An item holds the mouse: a handle of the resizer is dragged, or an item handles the mouse itself.
    bool ItemCapturesMouse() const { return CaptureMouseItem() || (FResizer && FResizer->Dragging()); }
    /// The editing root properties and events: this data's own at the root, else those of the absolute root.
    TQXEditRootProperties* GetRootEditProperties();
    TQXEditRootEvents* GetRootEditEvents();

    // ---- Recording destination, sequences and groups (fmxQXEditQXData.Sequences.cpp) ----

    /// The list that the primitives write to now: the undo list while recording (null when its limit is
    /// 0), the redo list while undoing, null when nothing records.
    TQXUndoList* GetUndoList();
    /// Opens an undo step at the caret; every editing operation starts with it. `allowFinalize` first lets a
    /// table with a cell being edited fold its steps into this list.
    void BeginUndoSequence(TQXUndoType undoType, bool allowFinalize);
    void BeginNamedUndoSequence(TQXUndoType undoType, const TQXUnicodeString& caption, bool allowFinalize);
    /// Opens a redo step at the caret (undoing a step).
    void BeginRedoSequence(TQXUndoType undoType, const TQXUnicodeString& caption);
    /// Drops the newest undo step when it stayed empty.
    void EndUndoSequence();
    void SetUndoGroupMode(bool groupUndo);
    /// Group markers. Raise EFolianError when the undo list is in group mode.
    void BeginUndoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption);
    void EndUndoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption);
    void BeginRedoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption);
    void EndRedoGroup2(TQXUndoType undoType, const TQXUnicodeString& caption);
    /// Lets the partially selected (else the chosen) item fold its own undo steps in; not re-entered.
    void FinalizeUndoGroup();
    /// True while an undo or redo walk inside a group runs on this document or on one that holds it. Such
    /// a walk finishes, before it goes on, whatever a step hands back to a cell editor.
    bool InGroupWalk();
    /// Marks an undo or redo walk inside a group, on the absolute root of the document walked, for as long
    /// as it lives; a root freed meanwhile is left alone.
    class TGroupWalk {
    public:
        explicit TGroupWalk(TQXEditQXData& qxData);
        ~TGroupWalk();
        TGroupWalk(const TGroupWalk&) = delete;
        TGroupWalk& operator=(const TGroupWalk&) = delete;

    private:
        fw::Weak<TQXEditQXData> FRoot;
    };

    // ---- Section widths kept through one operation (fmxQXEditQXData.SectionWidths.cpp) ----
    //
    // Merging a run of items, or undoing the merge, asks for the minimal width of the same paragraph
    // section once per item. While a `TQXKeptSectionWidth` scope is open, that width is measured once and
    // carried over the changes that provably leave it alone: an item that continues its line entering or
    // leaving beside a neighbour at least as wide, and an item's own change that keeps its width. Any other
    // change forgets it. Handlers of the host are trusted not to restyle other items of the section meanwhile.

    /// `CalculateMinItemWidthPlusEx(itemNo)`; kept while a scope is open.
    float SectionMinWidth(int itemNo);
    void BeginKeepingSectionWidth();
    void EndKeepingSectionWidth();
    void ForgetSectionWidth() { FKeptSection.Valid = false; }
    /// Item `itemNo` is about to leave the document; keeps the width only when that cannot change it.
    void SectionItemLeaving(int itemNo);
    /// Item `itemNo` has just entered the document.
    void SectionItemEntered(int itemNo);
    /// The bounds of the wrapping section of `itemNo` while its width is kept; false otherwise.
    bool KeptSectionBounds(int itemNo, int& first, int& last) const;
    /// The minimal width of item `itemNo` alone as its section counts it, or -1 when no width is kept for its
    /// section; measured before and after a change of that item alone, see `SectionItemChanged`.
    float KeptSectionItemWidth(int itemNo);
    /// Item `itemNo` changed by itself: the width stays kept when its own width is still `widthBefore`.
    void SectionItemChanged(int itemNo, float widthBefore);

    // ---- Recording primitives (fmxQXEditQXData.Primitives.cpp) ----
    //
    // Each changes the document and, when `GetUndoList` names a list, records how to reverse the change.
    // A value equal to the current one changes and records nothing. Items removed while nothing records are
    // freed at once. `fullReformat` answers whether the document width may have changed.

    void Do_DeleteItem(int itemNo, bool& fullReformat);
    /// `minWidth` is the range's `CalculateMinItemsWidthPlusEx` when the caller has just measured it; negative,
    /// and the range is measured here.
    void Do_DeleteItems(int startItemNo, int endItemNo, bool& fullReformat, float minWidth = -1);
    /// Inserts `item` with text `s` at `itemNo`; `fromUndo` when the item comes back from a record.
    void Do_InsertItem(
        int itemNo, TQXUnicodeString& s, fw::Owned<TCustomQXItemInfo> item, bool fromUndo, bool& fullReformat);
    /// Moves every item of `sl` into the document from `itemNo` on; `sl` is left empty.
    void Do_InsertItems(int itemNo, TQXItemList& sl, bool fromUndo, bool& fullReformat);
    /// The first half of `Do_InsertItems`, for callers that insert the items themselves: the record, or null
    /// when nothing records or `count` is 0.
    TQXUndoInsertItemsInfo* Do_InsertItems_1(int itemNo, int count);
    /// The second half: after `count` items were inserted at `itemNo`.
    void Do_InsertItems_2(int itemNo, int count, TQXUndoInsertItemsInfo* ui, bool& fullReformat);
    /// Replaces the item at `itemNo` by `item` (with text `s`), keeping the old one in the record.
    void Do_ModifyItem(int itemNo, const TQXUnicodeString& s, fw::Owned<TCustomQXItemInfo> item);
    /// The same, keeping the text.
    void Do_ReplaceItem(int itemNo, fw::Owned<TCustomQXItemInfo> item);
    void Do_InsertSubstring(int itemNo, int index, const TQXUnicodeString& s);
    /// `length` -1 deletes to the end of the text.
    void Do_DeleteSubstring(int itemNo, int index, int length);
    void Do_ChangeText(int itemNo, const TQXUnicodeString& s, bool allowEvent);
    /// False when every item of the range already has `paraNo`.
    bool Do_Para(int firstItemNo, int endItemNo, int paraNo, bool& fullReformat);
    /// Item `firstItemNo` + i gets `paraList[i]`, without protection checks.
    bool Do_ParaList(int firstItemNo, const TQXIntegerList& paraList, bool& fullReformat);
    void Do_StyleNo(int itemNo, int styleNo);
    void Do_AssociatedTextStyleNo(int itemNo, int textStyleNo);
    void Do_NewLine(int itemNo, bool sameAsPrev, int paraNo, bool& fullReformat);
    void Do_BR(int itemNo, bool br, bool& fullReformat);
    void Do_PageBreak(int itemNo, bool pageBreak);
    void Do_ClearTextFlow(int itemNo, bool left, bool right);
    void Do_ChangeVAlign(int itemNo, TQXVAlign vAlign);
    void Do_Resize(int itemNo, float width, float height, bool reformat);
    void Do_ExtraIntProperty(int itemNo, int prop, int value, TQXReformatType reformatType);
    void Do_ExtraStrProperty(int itemNo, int prop, const TQXUnicodeString& value, TQXReformatType reformatType);
    /// False when the item's tag already equals `tag`.
    bool Do_Tag(int itemNo, const TQXTag& tag, bool assignAsIs);
    /// Attaches `checkpoint` to the item; nothing for null.
    void Do_AddCP(int itemNo, fw::Owned<TQXCPInfo> checkpoint);
    void Do_DeleteCP(int itemNo);
    void Do_MoveCP(int srcItemNo, int destItemNo);
    /// Joins item `firstItemNo` + 1 into `firstItemNo`.
    void Do_Concate(int firstItemNo);
    /// Sets a published integer property of `subObject` (the item or a part of it) by name; the record of
    /// class `undoInfoClass`, or null when the property already had `value`.
    TQXUndoModifyItemProps* Do_ModifyItemIntProperty(int itemNo, fw::TObject* subObject,
        const TQXUnicodeString& propertyName, int value, bool affectSize, bool affectWidth,
        fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass);
    TQXUndoModifyItemProps* Do_ModifyItemStrProperty(int itemNo, fw::TObject* subObject,
        const TQXUnicodeString& propertyName, const TQXUnicodeString& value,
        fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass);
    /// Null when no property changed.
    TQXUndoModifyItemProps* Do_ModifyItemIntProperties(int itemNo, fw::TObject* subObject,
        const TQXIntPropertyValues& propList, bool affectSize, bool affectWidth,
        fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass);
    /// Brackets the records of one modification of an item.
    void Do_ItemModifyTerminator(int itemNo, bool opening);
    /// Undoing it formats `startNo` .. `endNo` again (and with `superReformat` the root).
    void Do_ReformateRange(int startNo, int endNo, bool superReformat);
    void Do_SetIntProperty(TQXIntProperty prop, int value);
    void Do_SetStrProperty(TQXStrProperty prop, const TQXUnicodeString& value);
    void Do_SetFloatProperty(TQXFloatProperty prop, double value);
    /// The root editor's background picture takes a copy of `graphic`; null clears it.
    void Do_SetBackgroundImage(const TQXGraphicFM* graphic);
    void Do_SetBackgroundIntProperty(TQXBackgroundPropertyId propId, int value);
    bool Do_ChangeStyleTemplates(const TQXStyleTemplateCollection& newStyleTemplates);
    /// Adds to `list` a record with copies of the text and paragraph styles of `subDoc`'s style sheet.
    void Do_RememberStyles(TCustomQXData* subDoc, TQXUndoList* list);
    void Do_ChangeAllParas(
        const TQXIntegerList* paraMapList, TCustomQXData* subDoc, TQXUndoList* list, const TQXIntegerList* newIndices);
    void Do_ChangeAllTextStyles(
        const TQXIntegerList* styleMapList, TCustomQXData* subDoc, TQXUndoList* list, const TQXIntegerList* newIndices);
    /// Replaces the content of `subDoc` by the native-format `stream`, keeping the old content in the record.
    void Do_ChangeSubDoc(TQXMemoryStream& stream, TCustomQXData& subDoc);
    /// Records, as a step of its own, that the caller replaced `subDoc`, whose old content `stream` holds.
    void RememberSubDoc(fw::Owned<TQXMemoryStream> stream, TCustomQXData& subDoc);
    /// Records the old style number for undo, then sets the new one.
    void ModifyStyleNoByTemplate(TCustomQXItemInfo* item, int newStyleNo) override;
    /// Gives items `startItemNo` .. `endItemNo` paragraph style `paraNo`, without recording; an item whose
    /// style is protected keeps it unless it continues a paragraph that already has the new one. True when
    /// an item changed.
    bool SetParaStyle(int startItemNo, int endItemNo, int paraNo, bool& fullReformat);
    /// The last item of the paragraph of `itemNo`, hidden items skipped where they would start one.
    int GetLastParaItemEx(int itemNo);

    // ---- Inserting an item at the caret (fmxQXEditQXData.Insertion.cpp) ----

    /// Inserts `info` with text `s` at the caret, formats and places the caret; false (after a beep) when
    /// nothing could be inserted. The document takes `info` or frees it. `splitText` answers the old text of
    /// a split text item when `callTEEvent` is false. The caller has opened an undo step.
    bool InsertSomething(fw::Owned<TCustomQXItemInfo> info, TQXUnicodeString& s, TQXUnicodeString& splitText,
        bool autoTag, bool caretBefore, bool callTEEvent);
    /// The worker, without formatting and caret. `info` is empty afterwards: the item is in the document at
    /// `insertPoint`, or (answering true) it was dropped and nothing changed, or (false) it was refused.
    bool InsSomething(fw::Owned<TCustomQXItemInfo>& info, TQXUnicodeString& s, TQXUnicodeString& splitText,
        bool autoTag, bool callTEEvent, int& insertPoint, int& itemsAdded, bool& fullReformat, int& newListNo,
        bool fromNewLine, bool applyCurParaStyle);
    fw::Owned<TCustomQXItemInfo> CreateTextItem(const TQXTag& tag, int paraNo, int styleNo, bool sameAsPrev, bool br);
    /// A text item with every property of `source`, then only `qxioUnicode`, the two line flags and `tag`.
    fw::Owned<TCustomQXItemInfo> CreateTextItem2(
        const TQXTag& tag, const TCustomQXItemInfo& source, bool sameAsPrev, bool br);
    TCustomQXItemInfo* InsString(const TQXUnicodeString& s, int index, const TQXTag& tag, int paraNo, int styleNo,
        bool sameAsPrev, bool br, bool& fullReformat);
    TCustomQXItemInfo* InsString2(const TQXUnicodeString& s, int index, const TQXTag& tag,
        const TCustomQXItemInfo& source, bool sameAsPrev, bool br, bool& fullReformat);
    TCustomQXItemInfo* InsEmptyString(int index, const TQXTag& tag, int paraNo, int styleNo, bool sameAsPrev, bool br);
    /// Through the insertion engine with `editFlag`; the document's own way without it.
    bool InsertFirstQXFItem(int& index, TQXUnicodeString& name, fw::Owned<TCustomQXItemInfo>& item, bool editFlag,
        bool& fullReformat, int& newListNo) override;

    // ---- Deleting the selection (fmxQXEditQXData.Deletion.cpp) ----

    /// Whether the selection may be deleted under the protection rules.
    bool CanDelete(bool isBackspace);
    /// With `qxoFastDeleteProtectedText`, takes modify-protected end items whole.
    void AdjustSelectionBeforeDeletion(int& startNo, int& endNo, int& startOffs, int& endOffs);
    /// Deletes the selection as one undo step; false (after a beep) when refused.
    bool DeleteSelection_(bool isBackspace);
    /// Formats the affected paragraphs, or the whole document when `fullFormat` and its width changed.
    /// Formats all again when `fullFormat` changes the document's width, else the paragraphs of the records;
    /// `edit`, when given, is the one text edit that the change made.
    void Reformat_(bool fullFormat, int startDrawItem, int endDrawItem, int itemsAdded, bool thisLevelOnly,
        const TQXTextEdit* edit = nullptr);

    // ---- The Enter key (fmxQXEditQXData.Enter.cpp) ----

    /// True when the document changed; false after a refusal or when nothing was done.
    bool OnEnterPress_(bool shift, bool recursive);
    /// The paragraph style that Enter starts after a paragraph of style `paraNo`.
    int GetNextParaNo(int paraNo);
    /// The text style to go on with after Enter; `styleNo` below 0 means the current one.
    int GetNextStyleNo(int styleNo, int paraNo, bool newLine);

    // ---- The caret and its line (fmxQXEditQXData.Caret.cpp) ----

    /// Rebuilds `CharEnds` for the line of `CaretDrawItemNo` and sets `CaretOffs`; `drawItemOffs` is the
    /// wanted draw-item offset - 2 (negative for the position before the first character).
    void OnChangeCaretLine(int drawItemOffs);
    /// Places, shows or hides the caret and (unless `dontChangeStyle`) takes the current styles from it.
    void ChangeCaret(bool forceCreate, bool scrollToCaret, bool dontChangeStyle, bool refreshBefore);
    void ScrollToShowCaret();
    /// The caret rectangle in document coordinates.
    void CalculateCaretRect(float x, float top, float height, fw::TRectF& r);
    void AdjustCaretRectPosition(fw::TRectF& r);
    /// The horizontal bounds of the character after the caret.
    bool GetCurrentCharCoord(float& left, float& right);
    bool IsCharOffsAtTheLineEndAndItemEnd(int charOffs);
    bool IsCharOffsAtTheLineStartAndItemStart(int charOffs);
    /// Gives an empty document one empty text item, and a trailing bare list marker a text item after it.
    void PrepareForEdit();
    /// Formats and puts the caret back.
    bool Format_(bool onlyResized, bool forceFormat, bool noScroll, int depth, fw::TCanvas* canvas,
        TQXFMXCanvas* qxCanvas, bool onlyTail, bool noCaching, bool reformatting, bool unused,
        bool absRotation) override;
    /// The caret stands on a position of its line, within the draw items.
    bool CaretIsValid();
    /// The caret goes before the document's first draw item (after a leading list marker); no caret without
    /// draw items.
    void ResetCaretToDocumentStart();

    // ---- Delete and Backspace (fmxQXEditQXData.Backspace.cpp) ----

    /// `ctrl` deletes to the end of the word; `movedFromLineEnd` when called again after stepping to the
    /// next line. True when the document changed.
    bool OnDeletePress_(bool ctrl, bool movedFromLineEnd);
    /// `ctrl` deletes the word before the caret; `wholeCharacter` removes a whole grapheme; `fromNextLine`
    /// when called again after stepping back from a wrapped line; `forcedCount` characters with `ctrl`
    /// (0: computed). True when the caret was handled; `changed` tells whether the document changed and
    /// the change is still to be reported (`Change`).
    bool OnBackSpacePress_(bool ctrl, bool wholeCharacter, bool fromNextLine, int forcedCount, bool& changed);

    // ---- Caret navigation (fmxQXEditQXData.Navigation.cpp) ----
    //
    // `shift` extends the selection from its anchor. Each ends with `ChangeCaret` scrolling to the caret.

    /// The `ctrl` flag: true when the caret went to the document's start or end.
    bool OnHomePress(bool shift, bool ctrl);
    bool OnEndPress(bool shift, bool ctrl);
    /// True when the caret cannot move further (document start or end).
    bool OnLeftPress(bool shift, bool ctrl);
    bool OnRightPress(bool shift, bool ctrl);
    /// True when the caret was already in the first or last line.
    bool OnUpPress(bool shift, bool ctrl);
    bool OnDownPress(bool shift, bool ctrl);
    bool OnPgUpPress(bool shift);
    bool OnPgDownPress(bool shift);
    void MoveCaretToTheBeginningOfThePrevParagraph(bool select);
    void MoveCaretToTheEndOfTheNextParagraph(bool select);
    /// The selection end follows the caret.
    void UpdateSelectionEnd();
    /// Asks the item to take the caret from `side` at `coord`; true when it did.
    bool EnterItem(int itemNo, TQXEnterDirection side, float coord);
    /// Called after a move to another line without Shift; nothing here.
    virtual void InvalidateAfterCaretMove() { }
    /// Makes hyperlinks active while editing (Ctrl held); the number of jumps built. A cell editor's
    /// document builds its jumps through the document that holds its table.
    virtual int BuildJumpsInfo(bool ignoreReadOnly);
    virtual void ClearJumpsInfo();
    /// Ctrl+Up and Ctrl+Down: before the paragraph (the previous one from its start), before the next one.
    void MoveToBeginningOfParagraph(bool shift);
    void MoveToBeginningOfTheNextParagraph(bool shift);

    // ---- Paragraph styles (fmxQXEditQXData.ParaStyles.cpp) ----

    /// Applies a paragraph style (or a conversion of kind `convType` with `paraNo` as user data) to the
    /// selected paragraphs or the caret's; true when something changed.
    bool ApplyParaStyle(int paraNo, TQXEStyleConversionType convType, bool recursive, bool callChange);

    // ---- Text styles (fmxQXEditQXData.TextStyles.cpp) ----

    /// Converts the text styles of the selection (or the current style without one); true when something
    /// changed.
    bool ApplyStyleConversion_(int userData, TQXEStyleConversionType convType, bool recursive);

    // ---- Text insertion and typing (fmxQXEditQXData.BulkText.cpp, .Typing.cpp) ----

    /// Inserts text at the caret, split into items and paragraphs at CR, LF, CR LF, tab and form feed.
    void InsertTextW(const TQXUnicodeString& text, bool autoTag, bool caretBefore);
    void InsertTextA(const TQXAnsiString& text, bool autoTag, bool caretBefore, TQXCodePage codePage);
    /// The rest of the stream as UTF-16; raises EFolianError "Can't perform Unicode operation" for an odd
    /// number of bytes before anything changes. False when the insertion raised.
    bool InsertTextFromStreamW(fw::TStream& stream, bool autoTag);
    /// The rest of the stream as 8-bit text (zero bytes become "?").
    bool InsertTextFromStream(fw::TStream& stream, bool oem, bool autoTag, TQXCodePage codePage);
    bool InsertTextFromFileW(const TQXUnicodeString& fileName, bool autoTag);
    bool InsertTextFromFile(const TQXUnicodeString& fileName, bool oem, bool autoTag, TQXCodePage codePage);
    /// One typed character, surrogate pair or short string.
    void InsertTextTyping(const TQXUnicodeString& text);
    /// The hexadecimal code or the character before the caret, at most `maxLength` long.
    void GetCurrentHexNumberOrChar(TQXUnicodeString& result, int& itemNo, int& offs, int maxLength);
    /// Turns the code before the caret into its character, or a character into its code; false when nothing
    /// was replaced. Codes above U+10FFFF and surrogates are left alone.
    bool ReplaceCharCode();

    /// The bookkeeping of one bulk insertion, shared by the placing of its items.
    struct TQXTextInsertion {
        bool FirstTime = true; ///< The next item goes through the insertion engine.
        bool NewPara = false; ///< A separator was met: the next item starts a line.
        bool PageBreak = false; ///< The next item gets a page break before it.
        bool FullReformat = false;
        int FirstItemNo = -1;
        int InsertPoint = -1; ///< The last item placed.
        int ItemsAdded = 0;
        int MarkerItemNo = -1; ///< The list marker that begins the caret's paragraph, or -1.
    };
    /// Places one item of a bulk insertion with text `s`; `oldText` answers the former text of a text item
    /// that the first item split. `breakIsLine`: a pending new line is a line break, not a paragraph. False
    /// (after a beep) when the first item was refused.
    bool InsertItemFromTextFile(TQXUnicodeString& s, TQXUnicodeString& oldText, fw::Owned<TCustomQXItemInfo> item,
        bool autoTag, bool breakIsLine, TQXTextInsertion& state);
    /// After items `firstItemNo` .. `lastItemNo` were placed: records them, merges them with their
    /// neighbours, formats draw items `diStartNo` .. `diEndNo` (the paragraphs around the caret, taken
    /// before) and places the caret. `edit`, when given, is the insertion as an edit of the text item at the
    /// caret, which held `lengthBefore` units: the formatting follows it when the text went into that item
    /// alone.
    void AfterAddingText(const TQXUnicodeString& oldText, int firstItemNo, int lastItemNo, int itemsAdded,
        int diStartNo, int diEndNo, bool fullReformat, bool caretBefore, const TQXTextEdit* edit = nullptr,
        int lengthBefore = 0);

    // ---- Inserting formatted streams (fmxQXEditQXData.Streams.cpp, formats/rtf/ and formats/html/) ----

    /// The item (a table with cells selected) that holds a selection of its own; the editor refuses to
    /// insert a document over it.
    using TCustomQXFormattedData::PartialSelectedItem;

    /// A native-format fragment at the caret as one undo step; the reader's answer. What a failing reader
    /// placed is recorded too.
    bool InsertQXFFromStreamEd_(fw::TStream& stream);
    /// RTF or DOCX (`qxlfRTF`, `qxlfDocX`) at the caret.
    bool InsertRTFOrDocXFromStreamEd(fw::TStream& stream, TQXLoadFormat docFormat);
    /// HTML at the caret (formats/html/fmxQXEditQXData.Html.cpp); `path` is the base of relative
    /// locations, `xhtmlExt` marks the input as XHTML, `codePage` 0 lets the reader detect the encoding.
    bool InsertHTMLFromStreamEd(fw::TStream& stream, const TQXUnicodeString& path, bool xhtmlExt, TQXCodePage codePage);
    /// The fragment of clipboard HTML with its header of offsets, styled by the whole page's CSS.
    bool InsertHTMLFromClipboardStringEd(fw::ByteView content);
    /// Reads Markdown into the caret over the selection as one undo step; `basePath` resolves relative
    /// pictures and links. An insertion that fails midway keeps what it inserted, recorded for undo
    /// (formats/markdown/).
    bool InsertMarkdownFromStreamEd(fw::TStream& stream, const TQXUnicodeString& basePath);
    /// How many items after `firstItemNo`, up to `lastItemNo`, join it by appending their texts: non-empty
    /// text items that merge, each with the one before.
    int AppendableRun(int firstItemNo, int lastItemNo);
    /// Merges the inserted items with their neighbours.
    void ConcateAfterAdding(
        int& insertPoint, int& lastInserted, int& itemsAdded, int& caretOffs, bool removeNoBreakSpace);
    /// The paragraph range of the caret and where a fragment goes.
    void DoBeforeInsertingFromStream(int& diStartNo, int& diEndNo, int& insertPoint);
    /// Joins, formats and places the caret after a fragment was inserted.
    void DoAfterInsertingFromStream(int diStartNo, int diEndNo, int insertPoint, int lastInserted, int itemsAdded,
        int offs, bool fullFormat, bool canProcessNbSp);
    /// In the root editor, hyperlink numbers are made valid for the writer and dropped again afterwards
    /// (formats/markdown/).
    bool DoSaveMarkdownToStream(fw::TStream& stream, TQXMarkdownSavingData& savingData, bool selectionOnly) override;
    /// In the root editor, hyperlinks are made active for the writer and inactive again afterwards.
    bool SaveRTFToStream(fw::TStream& stream, bool selectionOnly, int level, fw::TAlphaColor color,
        TQXBackgroundProperties* background, TQXRTFSavingData& savingData, TQXRTFDocType docType, bool completeDocument,
        bool hiddenParent, TCustomQXData* header, TCustomQXData* footer, TCustomQXData* firstPageHeader,
        TCustomQXData* firstPageFooter, TCustomQXData* evenPagesHeader, TCustomQXData* evenPagesFooter) override;

    /// The same for HTML (formats/html/fmxQXEditQXData.Html.cpp).
    bool SaveHTMLToStreamEx(fw::TStream& stream, fw::TAlphaColor color, TQXBackgroundProperties* background,
        TQXHTMLSavingData& savingData, TQXHTMLSavingPart part) override;
    bool SaveHTMLToStream(fw::TStream& stream, fw::TAlphaColor color, TQXBackgroundProperties* background,
        TQXHTMLSavingData& savingData, TQXHTMLSavingPart part) override;

    // ---- The item resizer (fmxQXEditQXData.Resizer.cpp) ----

    TQXItemResizer* Resizer() const { return FResizer.get(); }
    /// Makes the handles when exactly one resizable item is selected and changes are allowed.
    void CreateResizer();
    void DestroyResizer();
    /// Makes the handles again when the resizer's draw item changed.
    void UpdateResizer();
    /// The handle at (x, y) in the document area's screen coordinates.
    bool GetResizeHandleAt(float x, float y, float extraRadius, TQXResizeHandleIndex& index);
    /// Applies a size from the handles as one `qxutResize` step.
    void ResizeItem(int itemNo, float newWidth, float newHeight);
    /// A press on a handle starts its drag; moves drag it or show the handle's cursor; the release applies
    /// the size. Points are in the document area's client coordinates.
    void MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y) override;
    void MouseMove(fw::TShiftState shift, float x, float y) override;
    void MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y) override;
    /// Also ends a handle's drag; the next mouse-up then resizes nothing.
    bool CancelResize() override;
    /// While a handle is dragged the frame control shows the size, and nothing is drawn here.
    void XorDrawing(TQXFMXCanvas* qxCanvas) override;
    /// Unless the editor's options forbid resizing pictures.
    bool IsMouseResizingPossible() override;

    // ---- Caret queries and the selection at the caret (fmxQXEditQXData.CaretQueries.cpp) ----

    /// The item at the caret; -1 when there is none. An empty document gets its line first.
    int GetCurItemNo();
    /// The same, asked without changing the document (while painting, say): -1 for an empty one.
    int CaretItemNo();
    /// The caret's offset in that item; -1 without a caret.
    int GetOffsetInCurItem();
    /// The item offset of caret position `charOffs` of the caret line.
    int GetOffsInItem(int charOffs);
    /// True when the document has no draw items.
    bool NotFormatted();
    void GetSelStart(int& dINo, int& dIOffs) override;
    void GetSelBounds(int& startNo, int& endNo, int& startOffs, int& endOffs, bool normalize) override;
    void GetSelectionBoundsEx(
        int& startItemNo, int& startItemOffs, int& endItemNo, int& endItemOffs, bool normalize) override;
    /// The one item that the selection covers completely, or -1.
    int GetOneSelectedItemNo();
    /// Anchor and extend the selection for caret moves with Shift.
    void StartShiftMoving();
    void EndShiftMoving();
    void SrchStart(
        bool down, bool fromStart, bool smartStart, bool fromStored, int& startItemNo, int& startOffs) override;
    void SrchSelectIt(int startItemNo, int startOffs, int endItemNo, int endOffs, bool invert) override;
    bool GetCurrentWordBounds(int& startItemNo, int& startOffs, int& endItemNo, int& endOffs);
    TQXUnicodeString GetCurrentWord();
    void SelectCurrentWord();
    /// With `allowEmpty`, index 1 of an empty text item's two-position line counts as its start.
    bool CaretAtTheBeginningOfParaSectionEx(bool paragraph, bool allowEmpty);
    bool CaretAtTheEndOfParaSectionEx(bool paragraph);
    bool CaretInTheLastLine();
    bool CaretAtTheBeginningOfLine();
    bool CaretAtTheEndOfLine();
    /// Moves a position off a list marker: forward (or from the first item, or from after the marker) to the
    /// next item's start, else to the previous item's end.
    void AdjustMarkerPos(int& itemNo, int& offs, bool forward);
    /// The same for the caret's draw item; `offs` answers the new draw-item offset.
    void AdjustMarkerCaret(bool forward, int& offs);
    /// The remembered horizontal position for Up and Down, kept in root coordinates.
    float GetUpDownMovingX();
    void SetUpDownMovingX(float x);
    void ResetUpDownMovingX();
    void AdjustMouseUpSelection() override;
    void DeselectPartiallySelectedItem(TCustomQXItemInfo* newPartiallySelected) override;
    void SetPartialSelectedItem(TCustomQXItemInfo* item) override;
    /// The current text style within the current paragraph style, style templates applied.
    int GetActualCurStyleNo();
    int GetCurParaStyleNo() override { return FCurParaStyleNo; }
    int CurTextStyleNo() const { return FCurTextStyleNo; }
    /// Forward to the editor's setters of the current styles.
    void SetCurParaStyleNo(int value);
    void SetCurTextStyleNo(int value);

    // ---- Lists and numbering (fmxQXEditQXData.Lists.cpp) ----

    /// What `ApplyListStyle_` works on and keeps up to date while markers come and go.
    struct TQXListApplying {
        int ItemsAdded = 0; ///< Markers inserted less markers deleted.
        int StartNo = -1; ///< The first item of the range (a paragraph start).
        int EndNo = -1; ///< The last item of the range.
        int SelStartNo = -1;
        int SelStartOffs = 0;
        int SelEndNo = -1;
        int SelEndOffs = 0;
        TQXIntegerList ListNos; ///< The variable-width lists whose markers were met.
        int LastMarkerIndex = -1; ///< In the marker list, of the last such marker met.
    };

    /// Puts on, changes, removes or re-levels the markers of the selected paragraphs, as one undo step.
    void ApplyListStyle(
        int listNo, int listLevel, int startFrom, bool useStartFrom, bool recursive, TQXParaListOperation operation);
    /// The marker work of `ApplyListStyle` over `range`, without formatting; `listLevel` is a delta for
    /// `qxplopLevel`.
    void ApplyListStyle_(int listNo, int listLevel, int startFrom, bool useStartFrom, bool recursive,
        TQXParaListOperation operation, TQXListApplying& range);
    /// Copies the list marker of `itemNo` to `insertAt`.
    bool ReplicateMarker(int itemNo, int insertAt, bool& fullReformat, bool withUndo, bool skipHidden);
    /// What numbering a change of items `startNo` .. `endNo` affects.
    void PrepareForUpdateRangeAfterMarkersOrSeq(int startNo, int endNo, bool forDeletion, int& firstItemNo,
        int& lastMarkerIndex, int& lastSeqIndex, TQXIntegerList& listNos, fw::TStringList& seqNames);
    /// Recounts that numbering and reformats the paragraphs whose numbers changed width.
    void UpdateAfterMarkersOrSeq(int firstItemNo, int lastMarkerIndex, int lastSeqIndex, const TQXIntegerList& listNos,
        const fw::TStringList& seqNames);
    void UpdateRangeAfterMarkersOrSeq(int startNo, int endNo);

    // ---- Marked text and the text-input service (fmxQXEditQXData.MarkedText.cpp) ----

    /// Brings the platform's text service up to date with the caret.
    void UpdateTextService();
    /// The selection as offsets into the text held by the service.
    void GetSelectionBoundsRelativeToEditedText(int& left, int& right);
    /// The composition of the input method, in a contrasting box at the caret, each character underlined
    /// as the input method marks it. A cell editor draws its own.
    void DrawMarkedText(TQXFMXCanvas& qxCanvas, float xShift, float yShift) override;
    /// The viewer's selection hook, then the text service follows the selection.
    void DoSelect() override;
    /// Calls on the caret of the control that owns the document.
    void Caret_Hide();
    void Caret_Show();
    void Caret_SetPosition(float x, float y);
    void Caret_SetSize(float width, float height);

    // ---- Editing at the caret (fmxQXEditQXData.Operations.cpp) ----

    /// Types one character.
    void KeyPress(fw::WideChar& key);
    /// Inserts `s` as a text item of style `styleNo`; `tagString` answers the old text of a split item.
    bool InsertString(TQXUnicodeString& s, TQXUnicodeString& tagString, int styleNo, bool autoTag, bool caretBefore);
    /// Splits the text item at the caret in two.
    bool SplitAtCaret();
    void InsertPageBreak();
    /// Raises the host's item-text-edit event for `itemNo`, whose text was `oldText`; true when the host
    /// changed its tag or style.
    bool DoItemTextEdit(const TQXUnicodeString& oldText, int itemNo);
    bool DoItemTextEditEx(const TQXUnicodeString& oldText, int itemNo, TQXUndoType undoType);
    void ClearCurTag();
    void AssignCurTag();
    /// Whether the current tag goes over from style `styleNo1` to `styleNo2`.
    bool ShouldCopyCurTag(int styleNo1, int styleNo2);
    bool ItemHasPersistentCheckpoint(int itemNo);
    bool ParaHasPersistentCheckpoint(int itemNo);
    /// Moves a persistent checkpoint off `srcItemNo` to a neighbour in its paragraph; true when the item may
    /// then go.
    bool MovePersistentCheckpoint(int srcItemNo, bool previousOnly);
    /// A read-only editor allows changes only to a data-aware root document.
    bool AllowChanging() override;
    /// The protection rule, then the host's `OnCheckStickingItems`; beeps on sticking unless `noSound`.
    bool IsSticking(int firstItemNo, bool noSound) override;
    /// An item with a text style of its own follows the conversion in progress, under undo.
    void DoCurrentTextStyleConversion(
        int& styleNo, int paraStyleNo, int itemNo, int userData, bool toWholeParagraphs) override;
    /// Places the control of item `itemNo` again.
    void AdjustControlPlacement(int itemNo);
    void ResizeControl(int itemNo, float newWidth, float newHeight, bool reformat);
    void DoResizeControl(int itemNo, float oldWidth, float oldHeight, float newWidth, float newHeight);

    // ---- Change notification, reformatting and painting (fmxQXEditQXData.Change.cpp) ----

    void Change() { ChangeEx(true); }
    /// Reports a change to the editor; `clearRedo` empties the redo list.
    void ChangeEx(bool clearRedo);
    /// Formats after an edit, keeping the selection in item terms.
    void Reformat(bool fullFormat, bool forceFormat, bool noScroll, int itemNo, bool updateView, bool thisLevelOnly);
    void ReformatEx(bool fullFormat, bool forceFormat, bool noScroll, int itemNo, bool updateView, bool thisLevelOnly,
        int selStartNo, int selStartOffs, int selEndNo, int selEndOffs);
    /// Takes away `line`, unrecorded, when it is the last item, still the empty paragraph that was given as a line
    /// to type in, and every other item is hidden; answers whether it did. Called on a cell editor's document
    /// before its items go back to the cell, so that they go back as they came (see `LineToTypeInGiven`).
    bool TakeBackLineToTypeIn(const TCustomQXItemInfo* line);
    /// Around a change of an item's properties made directly: the width before, and the reformat after.
    void BeginItemModify(int itemNo, float& modifyData);
    void EndItemModify(int itemNo, float modifyData);
    void EndItemModifyEx(int itemNo, float modifyData, int selStartNo, int selStartOffs, int selEndNo, int selEndOffs);
    /// Whether a change of a minimal width from `oldMinWidth` to `newMinWidth` may move line breaks outside
    /// the changed paragraphs, so that the whole document must be formatted.
    bool NeedsFullReformat(float oldMinWidth, float newMinWidth) const;
    /// The caret as an item position; false without a caret.
    bool GetCaretItemPosition(int& itemNo, int& itemOffs);
    /// Puts the caret at an item position (the line below at a wrap) and rebuilds its line.
    void PlaceCaretAtItem(int itemNo, int itemOffs);
    void DoOnSelection(bool allowScrolling) override;
    /// Tells the page-layout host that formatting and caret placement are done; updates the view.
    void DoAfterFormatAndCaretPositioning(bool updateControl);
    void LockSelectionEvents() override;
    void UnlockSelectionEvents() override;
    void Formatted(int firstItemNo, int lastItemNo, bool unused, bool skippedFormatting) override;
    void LoadFormattingFromStream(fw::TStream& stream) override;
    void AfterVScroll() override { }
    void PostPaintTo(TQXFMXCanvas& qxCanvas, float xShift, float yShift, int firstDrawItemNo, int lastDrawItemNo,
        bool printMode, bool strictTop, bool strictBottom, const TQXFMXCoordList* yCoords) override;
    void DoMeasureCaret(fw::TRectF& r);
    /// Drops the item's misspelling marks from `offs` - 1 on (with `clearPainters`) and restarts live
    /// spelling there.
    void LaterSetBackLiveSpellingTo(int itemNo, int offs, bool clearPainters);
    /// Checks the innermost editor's current item again at once.
    void LiveSpellingCheckCurrentItem() override;
    bool GetForceFieldHighlight() override;
    /// The drop caret of a drag over the editor: kept by the root document, which nested ones ask.
    TQXDragDropCaretInfo* GetDragDropCaretInfo() override;
    /// Makes the drop caret on first use, on the root's control; each call is one more user.
    void CreateDragDropCaretInfo();
    /// One user less; the drop caret goes with the last.
    void ReleaseDragDropCaretInfo();
    fw::TCursor GetNormalCursor() override;

    // ---- Style templates and style sheet changes (fmxQXEditQXData.StyleTemplates.cpp) ----

    /// Replaces the style templates under undo, styles derived again and duplicates merged once per sheet.
    /// The caller has opened the undo step.
    void ChangeStyleTemplates(const TQXStyleTemplateCollection& newStyleTemplates);
    /// Derives the paragraph (or text) styles of the sheet of `subDocs` again from `newStyleTemplates`,
    /// merges the styles that became equal and remaps the items of every document of `subDocs`, which
    /// share that sheet, recording into `list` (null: nothing records). True when styles were merged.
    bool ApplyChangedStyleTemplatesToParagraphs(const TQXStyleTemplateCollection& newStyleTemplates,
        std::span<TCustomQXData* const> subDocs, TQXUndoList* list);
    bool ApplyChangedStyleTemplatesToText(const TQXStyleTemplateCollection& newStyleTemplates,
        std::span<TCustomQXData* const> subDocs, TQXUndoList* list);
    /// The current-style events of the active editor.
    void CallStyleChangeEvents();
    /// The current styles follow the items' renumbering: through the map when one is given, else they are
    /// taken from the item at the caret.
    void ChangeParagraphStyles(const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices,
        TQXIntegerList* oldIndices, int& index) override;
    void ChangeTextStyles(const TQXIntegerList* textMapList, const TQXIntegerList* newIndices,
        TQXIntegerList* oldIndices, int& index) override;
    /// The styles under the caret, here and in the cells being edited, count as used.
    void MarkStylesInUse(TQXDeleteUnusedStylesData& data) override;
    /// After unused styles were deleted: the undo history goes (its style numbers are stale), and the
    /// current styles take their new numbers.
    void AfterDeleteStyles(TQXDeleteUnusedStylesData& data) override;

private:
    // Typing (fmxQXEditQXData.Typing.cpp): into text item `itemNo` at draw-item position `pos`, or as a new item.
    void TypeIntoItem(const TQXUnicodeString& text, int itemNo, int pos);
    void TypeAsNewItem(const TQXUnicodeString& text);
    // A page break at the caret (fmxQXEditQXData.Operations.cpp).
    /// Sets the page break of the paragraph at the caret, with Enter first where needed, in undo group mode;
    /// false when nothing was set (no caret, or Enter refused).
    bool PlacePageBreak(bool& fullReformat);
    // Lists (fmxQXEditQXData.Lists.cpp).
    /// The work of `ApplyListStyle` inside its undo group: markers, formatting, selection and caret.
    void ApplyListStyleToSelection(
        int listNo, int listLevel, int startFrom, bool useStartFrom, bool recursive, TQXParaListOperation operation);

protected:
    void Init() override;
    void Dispose() override;
    /// Told of a line to type in that was added without a record, because no step could take it. Nothing
    /// here; a cell editor's document has its cell keep it, to take it back.
    virtual void LineToTypeInGiven(TCustomQXItemInfo& /*line*/) { }

    /// The editor stores the current styles through its setters.
    friend class TCustomFolianEdit;

    int FPrevTextStyleNo = 0; ///< The text style before the last automatic switch of the current one.
    TQXTag FCurTag; ///< Given to text typed in style `FCurTagStyleNo`.
    int FCurTagStyleNo = -1;
    fw::Owned<TQXItemResizer> FResizer;
    float FUpDownMovingX = QXUpDownMovingXNone; ///< Kept at the absolute root, in root coordinates.
    fw::Owned<TQXEditRootEvents> FRootEditEvents;
    fw::Owned<TQXEditRootProperties> FRootEditProperties;
    bool FCaretPosAdjustable = false; ///< Right-to-left text may shift the caret rectangle.
    fw::TRectF FCustomCaretRect;
    int FCurTextStyleNo = 0;
    int FCurParaStyleNo = 0;
    /// The items whose paragraph style changed since the last partial reformat, numbered as when they
    /// changed (-1 for none). Only the first of the lines of a paragraph may lie in the range that an edit
    /// names (an item inserted before a line of the paragraph gives the rest of it its style).
    int FParaChangedFirst = -1;
    int FParaChangedLast = -1;

private:
    int FGroupWalks = 0; ///< Walks inside a group on this document as absolute root (`TGroupWalk`).

    /// The width of paragraph section `First` .. `Last`, valid while `FirstItem` and `LastItem` still stand
    /// at those indexes and the document has `ItemCount` items.
    struct TKeptSectionWidth {
        int Depth = 0; ///< Open scopes.
        bool Valid = false;
        int First = 0;
        int Last = -1;
        int ItemCount = 0;
        const TCustomQXItemInfo* FirstItem = nullptr;
        const TCustomQXItemInfo* LastItem = nullptr;
        float Width = 0;
    };
    TKeptSectionWidth FKeptSection;
    bool KeptSectionHolds(int itemNo) const;
    /// Whether item `itemNo`, continuing its line inside the kept section, has a neighbour there that stays
    /// and is at least as wide.
    bool HasWiderNeighbourInSection(int itemNo);

protected:
    fw::Owned<TQXDragDropCaretInfo> FDragDropCaretInfo; ///< At the root only.

private:
    // ---- Helpers of the insertion engine (fmxQXEditQXData.Insertion.cpp) ----

    struct TInsertion;
    /// With `autoTag`, a new text item takes the tag of neighbour `itemNo` (or `otherItemNo`) of its style.
    void AdjustTag(TInsertion& ins, int itemNo, int otherItemNo);
    /// Whether items `itemNo` - 1 and `itemNo` stick together so that the new item may go to neither; beeps.
    bool IsStickingEx(TInsertion& ins, int itemNo);
    bool InsertNearNonText(TInsertion& ins, int itemNo, int offs);
    bool InsertInText(TInsertion& ins, int itemNo, int offs);
    bool ReplaceEmptyText(TInsertion& ins, int itemNo);
    void ContinuePreviousList(TInsertion& ins, int itemNo);
    /// The new item takes over the line start of item `itemNo`, which then continues its line.
    void TakeOverLineStart(TInsertion& ins, int itemNo);
    /// The paragraph style for what takes the place of the empty text item `itemNo`, or is typed into it: the
    /// current one when the item is all its paragraph holds, else the paragraph's own, which all its items keep.
    int ParaStyleInPlaceOfEmptyItem(int itemNo) const;

    // ---- Helpers of text style conversion (fmxQXEditQXData.TextStyles.cpp) ----

    struct TTextStyleConversion;
    /// The handler's answer for `styleNo` in paragraph style `paraStyleNo`; the old style when the handler
    /// answers something that is not a text style of the sheet.
    int GetNewStyleNo(const TTextStyleConversion& conv, int styleNo, int paraStyleNo, bool appliedToText);
    /// `qxoClearTagOnStyleApp` is on and item `itemNo` changes to `newStyleNo`.
    bool NeedClearTag(int itemNo, int newStyleNo);
    void ClrTag(int itemNo, int newStyleNo);
    /// A non-text item converts itself.
    bool ConvertNonText(TTextStyleConversion& conv, int itemNo);
    bool ApplyToWhole(TTextStyleConversion& conv, int itemNo);
    /// Characters 1 .. `endOffs` - 1 of text item `itemNo`.
    bool ApplyToItemStart(TTextStyleConversion& conv, int itemNo, int endOffs);
    /// Characters `startOffs` .. the end.
    bool ApplyToItemEnd(TTextStyleConversion& conv, int itemNo, int startOffs);
    bool ApplyToItemMid(TTextStyleConversion& conv, int itemNo, int startOffs, int endOffs);
    /// Joins the mergeable neighbours of the converted range, keeping the selection on the same characters.
    void ASC_Concate(TTextStyleConversion& conv);
    bool ConvertSelectedItems(TTextStyleConversion& conv);
    bool ConvertEmptyItemAtCaret(TTextStyleConversion& conv);

    // ---- Helpers of deleting (fmxQXEditQXData.Deletion.cpp) ----

    /// Whether offsets `fromOffs` .. `toOffs` of item `itemNo` may go under its protection.
    bool CanDeleteItemRange(int itemNo, int fromOffs, int toOffs);
    bool JoinsParagraphsAroundPersistentCheckpoint(int startNo, int endNo);
    /// The work of `DeleteSelection_` inside its undo step; a drop caret of this document follows the items.
    void DeleteSelectionInStep(TQXDragDropCaretInfo* dropInfo);

    // ---- Helpers of Delete and Backspace (fmxQXEditQXData.Backspace.cpp) ----
    //
    // Each `Del_*` and `Backspace_*` step answers true when it changed the document (or had nothing to
    // do), false when protection (with a beep) or the control refused; the caller has opened the undo step.

    struct TDeleteKey;
    /// The caret goes to an item position (off a list marker); `reapplyParaStyle` then gives the whole
    /// paragraph at the caret the style of its first item, as joining two paragraphs needs.
    void AdjustCaret(int itemNo, int itemOffs, bool reapplyParaStyle);
    /// The UTF-16 units that Ctrl+Delete takes after the first `charsBefore` characters of `text`: the run
    /// of word characters, other delimiters or spaces there, and the spaces after it.
    int DeleteCount(const TQXUnicodeString& text, int charsBefore);
    /// The UTF-16 units that Backspace takes before the first `charsBefore` characters of `text`.
    int DeleteCount(const TQXUnicodeString& text, int charsBefore, const TDeleteKey& key);
    /// The control's word on a change the key makes (asked while typing state is on with `keyPress`).
    bool AllowKeyChange(TDeleteKey& key, bool keyPress);
    bool Del_AtTheMiddle(TDeleteKey& key, bool movedFromLineEnd);
    bool Del_AtTheEndOfParaSection(TDeleteKey& key, int itemNo, int nextItemNo);
    bool Del_DeleteEmptyString(TDeleteKey& key, int itemNo, bool current);
    bool Del_ConcateItems(TDeleteKey& key, int itemNo);
    bool Del_MoveToThis(TDeleteKey& key, int itemNo);
    bool Backspace_NotAtTheBeginning(TDeleteKey& key, int drawItemNo, int drawItemOffs);
    bool Backspace_DeleteSubstring(TDeleteKey& key, int drawItemNo, int drawItemOffs, int count);
    bool Backspace_DeleteItem(TDeleteKey& key, int itemNo);
    bool Backspace_ReplaceWithEmptyText(TDeleteKey& key, int itemNo);
    bool Backspace_AtTheBeginningOfParaSection(TDeleteKey& key);
    bool Backspace_DeleteCurrentEmptyString(TDeleteKey& key, int itemNo, int prevItemNo);
    bool Backspace_DeletePrevEmptyString(TDeleteKey& key, int emptyItemNo);
    bool Backspace_ConcateItems(TDeleteKey& key, int prevItemNo, int itemNo);
    bool Backspace_MoveToPrev(TDeleteKey& key, int itemNo);

    // ---- Helpers of the recording primitives (fmxQXEditQXData.Primitives*.cpp) ----

    /// The item leaves the special lists and the thumbnail cache before it moves into a record.
    void LeaveDocumentLists(TCustomQXItemInfo* item);
    /// Puts `item` at `itemNo` with the notifications of an insertion.
    void EnterDocument(int itemNo, TQXUnicodeString& s, fw::Owned<TCustomQXItemInfo> item, bool fromUndo);
    /// Stores an item's edited text after the item-text hook; records `record`, or the whole old text when
    /// the hook rewrote the new one.
    void StoreEditedText(
        int itemNo, const TQXUnicodeString& oldText, TQXUnicodeString newText, fw::Owned<TQXUndoInfo> record);
    /// The first part of `Do_DeleteItems`: the items of the range leave their slots, last first.
    void MoveRangeOut(int startItemNo, int endItemNo, bool fullReformat);
    /// Removes the slots that the range left empty.
    void RemoveRangeSlots(int startItemNo, int count) noexcept;
    /// `Do_PageBreak` of the item itself, whatever stands before it.
    void Do_PageBreakOf(int itemNo, bool pageBreak);
    /// The item that carries the paragraph flags of `itemNo`: the list marker before it, if there is one.
    int ParagraphFlagsItemNo(int itemNo);

    // Recording destinations (fmxQXEditQXData.Sequences.cpp).
    /// Opens a step at the caret in the list of `dest`; nothing records when it refuses.
    void BeginSequence(TQXUndoDest dest, TQXUndoType undoType, const TQXUnicodeString& caption);
    void AddGroupMarker(TQXUndoDest dest, bool begin, TQXUndoType undoType, const TQXUnicodeString& caption);

    // The caret line (fmxQXEditQXData.Caret.cpp).
    struct TCaretLineBuild;
    void BuildCaretPositionsForDrawItem(TCaretLineBuild& build, int drawItemNo);
    /// Appends a position; it becomes the caret when `isCaret` and no earlier one did.
    void AddCaretPosition(float x, int drawItemNo, int offset, bool isCaret);
    /// The positions at the left and right edge of a draw item (the other way round for right-to-left).
    void AddPositionBeforeDrawItem(int drawItemNo, bool isCaret);
    void AddPositionAfterDrawItem(int drawItemNo, bool isCaret);
    // The styles and state that follow the caret.
    void UpdateStateAtCaret(bool dontChangeStyle);
    /// The text style that the caret takes from an item; -1 for none.
    int GetItemTextStyleForSwitching(int itemNo);
    void SwitchStyle(int primaryItemNo, int fallbackItemNo, int oldParaStyleNo);
    /// Shows the hyperlink of draw item `drawItemNo` hot, or takes the hot look away.
    void MakeHot(int drawItemNo);
    void MakeCold();

    // Change notification (fmxQXEditQXData.Change.cpp).
    /// Appends an empty paragraph of text style `styleNo`, into the step being recorded when one can take it.
    void AddLineToTypeIn(int styleNo);
    /// The first text style that is not hidden, which a line to type in takes; -1 when all are hidden.
    int LineToTypeInStyle();

    // The resizer (fmxQXEditQXData.Resizer.cpp).
    void PaintResizer(
        TQXFMXCanvas& qxCanvas, float xShift, float yShift, int firstDrawItemNo, int lastDrawItemNo, bool printMode);

    // Caret queries (fmxQXEditQXData.CaretQueries.cpp).
    void ExtendSelectionToParagraphs();
    TQXEditQXData& AbsoluteRootEditData();
    /// This document or one of its parents is being cleared.
    bool IsBeingCleared();

    // Navigation (fmxQXEditQXData.Navigation.cpp).
    bool IsMarkerDrawItem(int drawItemNo);
    /// The caret goes to a draw-item position, off a list marker in the direction given, line rebuilt.
    void SetCaretToDrawItem(int drawItemNo, int drawItemOffs, bool forward);
    void SetCaretToItemOffset(int itemNo, int itemOffs, bool forward);
    bool InParagraphSelectionMode();
    /// Item offsets of the word moves of Ctrl+Left and Ctrl+Right from `offs` in `text`.
    int WordStartBefore(const TQXUnicodeString& text, int offs);
    int WordStartAfter(const TQXUnicodeString& text, int offs);
    /// To the start of the next line; false at the document's last line.
    bool StepToNextLine();
    bool AtVerticalEdge(bool up, bool shift, bool ctrl);
    float VerticalMoveX(bool ctrl);
    bool MoveVertically(bool up, bool shift, bool ctrl);
    bool MoveByPage(bool up, bool shift);
};

/// Keeps section widths of `data` for the length of one operation (see `SectionMinWidth`); nothing more once a
/// host's handler has freed `data` meanwhile.
class TQXKeptSectionWidth {
public:
    explicit TQXKeptSectionWidth(TQXEditQXData& data) : FData(&data) { data.BeginKeepingSectionWidth(); }
    ~TQXKeptSectionWidth()
    {
        if (TQXEditQXData* data = FData.Get())
            data->EndKeepingSectionWidth();
    }
    TQXKeptSectionWidth(const TQXKeptSectionWidth&) = delete;
    TQXKeptSectionWidth& operator=(const TQXKeptSectionWidth&) = delete;

private:
    fw::Weak<TQXEditQXData> FData;
};

} // namespace folian
