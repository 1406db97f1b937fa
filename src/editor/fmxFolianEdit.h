#pragma once

// The rich-text editor: the viewer made editable. Its root document is a `TQXEditQXData`; it owns a caret;
// every change passes through one protocol:
//
//     BeforeChange   read-only mode, the host's OnChanging and data binding may refuse (a refusal beeps and
//                    changes nothing); live spelling pauses
//     ...            one undo step, changes through the recording primitives, partial or full reformat
//     Change         modified flag, redo list emptied, change listeners and OnChange, live spelling resumes
//
// A table cell is edited by a cell editor placed over it (an editor in its turn, which may hold another). The
// innermost is the top-level editor; the editor of the absolute root document is the root editor. Almost
// every public operation below first passes itself to an open cell editor and answers its result.
//
// `TFolianEdit` is the same class with its properties published.

#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXEditRootProps.h"
#include "editor/fmxQXUndo.h"
#include "foundation/fmxQXMessages.h"
#include "framework/controls/fwCaret.h"
#include "framework/controls/fwTextInput.h"
#include "framework/controls/fwVirtualKeyboard.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwSet.h"
#include "viewer/fmxFolian.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace fw {
class TImageList;
class TMenuItem;
class TPopupMenu;
class TStream;
class TStringList;
} // namespace fw

namespace folian {

class TCustomFolianEdit;
class TQXDragDropCaretInfo;
class TQXGraphicFM;
class TQXStyleTemplateCollection;

// ---- Enumerations of the editor ----

/// Options of an editor; see each member.
enum TQXEditorOption : std::uint8_t {
    /// Applying a text style clears the tag of every text item whose style changes; the current tag goes to
    /// typed text only while the style stays the same.
    qxoClearTagOnStyleApp,
    qxoCtrlJumps, ///< Hyperlinks react only while Ctrl is held.
    qxoDoNotWantReturns, ///< Enter is ignored.
    qxoDoNotWantShiftReturns, ///< Shift+Enter is ignored.
    qxoWantTabs, ///< Kept for stored forms; Tab is always typed.
    qxoAutoSwitchLang, ///< Kept for stored forms.
    qxoHideReadOnlyCaret, ///< No caret while read-only.
    qxoNoImageResize, ///< Pictures get no resize handles.
    qxoNoCaretHighlightJumps, ///< The hyperlink at the caret is not highlighted.
    qxoNoReadOnlyJumps, ///< A read-only editor keeps its hyperlinks inactive.
    qxoDragDropPicturesFromLinks, ///< Kept for stored forms.
    qxoAlt0CodesUseKeyboardCodepage, ///< Alt codes are left to the platform.
    qxoFastDeleteProtectedText ///< A deletion takes modify-protected end items whole.
};
FW_ENUM_NAMES(TQXEditorOption, qxoClearTagOnStyleApp, qxoCtrlJumps, qxoDoNotWantReturns, qxoDoNotWantShiftReturns,
    qxoWantTabs, qxoAutoSwitchLang, qxoHideReadOnlyCaret, qxoNoImageResize, qxoNoCaretHighlightJumps,
    qxoNoReadOnlyJumps, qxoDragDropPicturesFromLinks, qxoAlt0CodesUseKeyboardCodepage, qxoFastDeleteProtectedText)
using TQXEditorOptions = fw::Set<TQXEditorOption>;

/// The formats that an editor takes from a drop or the clipboard.
FW_ENUM(TQXDragDropFormat, std::uint8_t, qxddQXF, qxddRTF, qxddUnicodeText, qxddBitmap, qxddURL, qxddFiles, qxddHTML)
using TQXDragDropFormats = fw::Set<TQXDragDropFormat>;

FW_ENUM(TQXDropFileAction, std::uint8_t, qxdfNone, qxdfInsert, qxdfLink)
/// Where the caret tried to leave the document.
FW_ENUM(TQXGetOutDirection, std::uint8_t, qxdLeft, qxdUp, qxdRight, qxdDown, qxdTop, qxdBottom)
FW_ENUM(TQXOleDropEffect, std::uint8_t, qxdeNone, qxdeCopy, qxdeMove, qxdeLink)
using TQXOleDropEffects = fw::Set<TQXOleDropEffect>;
/// The caret moves of `MoveCaret`.
FW_ENUM(TQXCaretMovement, std::uint8_t, qxcmUp, qxcmDown, qxcmLeft, qxcmRight, qxcmTop, qxcmBottom, qxcmHome, qxcmEnd,
    qxcmParaBeginning, qxcmNextParaBeginning)
/// Options of the editor's text search.
FW_ENUM(TQXESearchOption, std::uint8_t, qxseoMatchCase, qxseoDown, qxseoWholeWord, qxseoMultiItem, qxseoFromStart,
    qxseoSmartStart, qxseoFromStored)
using TQXESearchOptions = fw::Set<TQXESearchOption>;
FW_ENUM(TFolianUnicodeInput, std::uint8_t, qxuiStandard, qxuiAlternative)

/// Ctrl+Up and Ctrl+Down scroll the view by one unit instead of moving the caret between paragraphs.
inline bool FolianCtrlUpDownScroll = true;
/// Kept for hosts; nothing reads it.
inline TFolianUnicodeInput FolianUnicodeInput = qxuiStandard;

/// The deferred messages of every editor.
inline constexpr std::uint32_t QXWM_UNDOFROMINPLACE = 1037; ///< Close the cell editor, then undo.
inline constexpr std::uint32_t QXWM_REDOFROMINPLACE = 1038; ///< Close the cell editor, then redo.
inline constexpr std::uint32_t QXWM_UPDATETEXTSERVICE = 1044; ///< Bring the text service up to date.

// ---- Events of the editor ----

using TQXChangingEvent = fw::Event<void(fw::TObject* sender, bool& canEdit)>;
using TQXDeletingEvent = fw::Event<void(fw::TObject* sender, bool& canDelete)>;
using TQXOnCaretGetOutEvent = fw::Event<void(fw::TObject* sender, TQXGetOutDirection direction)>;
using TQXStickingItemsEvent
    = fw::Event<void(fw::TObject* sender, TCustomQXData* qxData, int firstItemNo, bool& sticking)>;
using TQXMeasureCustomCaretEvent = fw::Event<void(fw::TObject* sender, fw::TRectF& rect)>;
using TQXDrawCurrentLineEvent
    = fw::Event<void(fw::TObject* sender, TQXFMXCanvas& canvas, TCustomQXFormattedData* qxData, int startItemNo,
        int startOffs, int endItemNo, int endOffs, const fw::TRectF& rect, bool prepaint)>;
using TQXDropFilesEvent
    = fw::Event<void(fw::TObject* sender, fw::TStringList& files, TQXDropFileAction& fileAction, bool& doDefault)>;
using TQXDropFileEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& fileName, bool& doDefault)>;
using TQXItemResizeEvent
    = fw::Event<void(fw::TObject* sender, TCustomQXFormattedData* qxData, int itemNo, int val1, int val2)>;
using TQXItemTextEditEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& oldText, TCustomQXData* qxData,
    int itemNo, TQXTag& newTag, int& newStyleNo)>;
using TQXStyleConversionEvent
    = fw::Event<void(fw::TObject* sender, int styleNo, int userData, bool appliedToText, int& newStyleNo)>;
using TQXPasteEvent = fw::Event<void(fw::TObject* sender, bool& doDefault)>;
using TQXCustomFormatEvent = fw::Event<void(fw::TObject* sender, fw::TStream& stream, bool& doDefault)>;
/// The conversion procedure of the style operation in progress.
using TQXStyleConversionProc = fw::Event<void(
    TCustomFolianEdit* sender, int styleNo, int paraStyleNo, int userData, bool appliedToText, int& newStyleNo)>;

/// The editor's caret: the framework caret with a default colour of its own.
class TQXCaret : public fw::TCaret {
    FW_CLASS(TQXCaret, fw::TCaret)

public:
    using fw::TCaret::TCaret;
    void AssignDefaultColor(fw::TAlphaColor value) { SetDefaultColor(value); }
};

class TCustomFolianEdit : public TCustomFolian, public fw::ITextInput {
    FW_CLASS(TCustomFolianEdit, TCustomFolian)

public:
    explicit TCustomFolianEdit(fw::TComponent* owner = nullptr);
    ~TCustomFolianEdit() override;

    /// The root document as the editor's data; null before `Init` and after `Dispose`.
    TQXEditQXData* EditData() const;
    /// Hyperlinks are written from their jump records, which are built for the save and dropped after it
    /// (formats/docx/fmxFolian.Docx.cpp).
    bool SaveDocXToStream(fw::TStream& stream, bool selectionOnly) override;

    // ---- The control: options, read-only mode, change protocol, focus (fmxFolianEdit.cpp) ----

    /// Set by every change; the host may clear it.
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    TQXEditorOptions EditorOptions() const { return FEditorOptions; }
    void SetEditorOptions(TQXEditorOptions value) { FEditorOptions = value; }
    TQXDragDropFormats AcceptDragDropFormats() const { return FAcceptDragDropFormats; }
    void SetAcceptDragDropFormats(TQXDragDropFormats value) { FAcceptDragDropFormats = value; }
    TQXDragDropFormats AcceptPasteFormats() const { return FAcceptPasteFormats; }
    void SetAcceptPasteFormats(TQXDragDropFormats value) { FAcceptPasteFormats = value; }
    /// The editor's data highlights fields.
    bool FForceFieldHighlight = false;

    virtual bool GetReadOnly() { return FReadOnly; }
    /// Switches hyperlinks and the caret over and repaints.
    virtual void SetReadOnly(bool value);
    /// Stores the flag alone.
    void SetFReadOnly(bool value) { FReadOnly = value; }
    bool ReadOnly() { return GetReadOnly(); }
    /// `qxtnNone` only: anything else raises EFolianError "Not supported in editor".
    void SetTabNavigation(TQXTabNavigationType value);
    /// The owned caret.
    TQXCaret* Caret() const { return FCaret.get(); }
    /// Copies the settings of `caret` into the owned caret.
    void SetCaret(const fw::TCaret& caret);
    fw::TCaret* GetCaret() override { return FCaret.get(); }

    /// Whether a change may start now: refused (with a beep) when read-only, without a style sheet, while an
    /// item captures the mouse (unless `fromOutside`), by `OnChanging` or by data binding. When allowed, live
    /// spelling pauses and the document is prepared for editing.
    virtual bool BeforeChange(bool fromOutside);
    bool CanChange() { return BeforeChange(true); }
    /// Ends every public editing operation.
    void Change() { DoChange(true); }
    virtual bool DoChanging();
    virtual void DoChange(bool clearRedo);
    virtual void CurParaStyleChange();
    virtual void CurTextStyleChange();
    /// Raises `OnCaretMove`, the caret-move listeners and a text-service update, unless locked.
    void AfterCaretMove();
    virtual void Selecting() { }
    void RefreshAll();

    /// The innermost open cell editor, or this editor.
    TCustomFolianEdit* GetTopLevelEditor();
    /// The editor of the absolute root document; null without document data.
    TCustomFolianEdit* GetRootEditor();
    /// The open cell editor, when it is an editor.
    TCustomFolianEdit* GetInplaceEdit() const;
    TCustomQXControl* PGXGetActiveEditor(bool mainDoc) override;
    TQXEditRootProperties* GetRootEditProperties();
    TQXEditRootEvents* GetRootEditEvents();

    void RegisterCaretMoveHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnregisterCaretMoveHandler(fw::TComponent* component);
    void RegisterChangeHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnregisterChangeHandler(fw::TComponent* component);
    void RegisterCurTextStyleChangeHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnregisterCurTextStyleChangeHandler(fw::TComponent* component);
    void RegisterCurParaStyleChangeHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnregisterCurParaStyleChangeHandler(fw::TComponent* component);
    /// The viewer's handlers, and from an editor also its editing handlers but `OnChange` and
    /// `OnCaretGetOut` (a cell editor keeps its own).
    void AssignEvents(const TCustomFolian& source);

    void Notification(fw::TComponent* component, fw::TOperation operation) override;
    void SetEnabled(bool enabled) override;
    void DoEnter() override;
    void DoExit() override;
    void MouseMove(fw::TShiftState shift, float x, float y) override;
    void MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y) override;
    /// Points the smart popup button, when one is shown, at the item at the top-level editor's caret.
    void SetSmartPopupTarget() override;

    // ---- Keyboard (fmxFolianEdit.Keyboard.cpp) ----

    /// Copies the selection, then deletes it when a format was put on the clipboard.
    void CutDef();
    void OnBackSpacePress(bool ctrl);
    void OnDeletePress(bool ctrl);
    void OnEnterPress(bool shift);
    /// Raises `OnCaretGetOut`; a cell editor moves to the neighbouring cell instead.
    virtual void DoCaretGetout(TQXGetOutDirection direction, bool shift);
    /// Moves the caret without raising `OnCaretGetOut`; without `shift` the selection goes first.
    void MoveCaret(TQXCaretMovement direction, bool shift);
    /// Puts the caret at a client point, opening a cell editor when the point is in a cell.
    void MoveCaretTo(float x, float y);
    /// Prepares the document, lets the viewer take its keys, then the Alt code, the selection keys, the caret
    /// and editing keys and the typed character, in that order.
    void KeyDown(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift) override;
    /// Releasing Ctrl makes the hyperlinks that Ctrl made active ordinary text again.
    void KeyUp(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift) override;
    /// Alt+X, undo, redo, cut and paste; the viewer's copy otherwise. A matched shortcut clears `key`.
    void ProcessShortcuts(std::uint16_t& key, fw::TShiftState shift) override;
    /// The innermost open cell editor takes the focus, else this editor.
    void SetFocus() override;

    // ---- Pasting (fmxFolianEdit.Paste.cpp, formats/rtf/ and formats/html/) ----

    /// The clipboard's best accepted format, as one step; a failure beeps.
    virtual void Paste();
    /// Some accepted format is on the clipboard (also when the editor is read-only).
    virtual bool CanPaste();
    bool CanPasteQXF();
    bool CanPasteRTF();
    bool CanPasteHTML();
    bool CanPasteURL();
    bool CanPasteGraphic();
    void PasteQXF();
    /// False when no RTF was read, or the reader failed without placing anything.
    bool PasteRTF();
    /// Windows' clipboard HTML with its header, elsewhere bare UTF-8; false when nothing was read.
    bool PasteHTML();
    bool PasteURL();
    void InsertURL(const TQXUnicodeString& url, const TQXUnicodeString& title);
    bool PasteGraphicFiles(bool fileNamesAsNames, bool storeFileNames);
    /// The clipboard's Unicode text read as Markdown (formats/markdown/); never chosen by `Paste`. False
    /// when the change is refused or no text was read.
    bool PasteMarkdown();
    bool PasteTextW();
    bool PasteText() { return PasteTextW(); }
    void PasteGraphic(bool textAsName, TQXGraphicType preferredFormat);
    void PasteBitmap(bool textAsName);
    /// The folder of the "SourceURL:" line of clipboard HTML text, with its trailing delimiter; empty
    /// without one.
    static TQXUnicodeString GetBasePathFromHTML(fw::ByteView htmlText);
    /// That of the HTML on the clipboard; only Windows gives its source.
    TQXUnicodeString GetBasePathFromHTMLInClipboard();

    // ---- Drag and drop (fmxFolianEdit.DragDrop.cpp) ----

    void DragEnter(const fw::TDragObject& data, fw::TPointF point) override;
    void DragOver(const fw::TDragObject& data, fw::TPointF point, fw::TDragOperation& operation) override;
    void DragDrop(const fw::TDragObject& data, fw::TPointF point) override;
    void DragLeave() override;
    /// The best format that `source`'s selection offers and this editor accepts.
    bool GetBestAcceptableQXFormat(TQXDragDropFormat& format, TCustomFolian& source);
    /// Inserts one file at the caret; the insertion's answer.
    bool InsertDroppedFile(const TQXUnicodeString& fileName);
    /// A text file in the encoding its bytes suggest: UTF-16, UTF-8, else the default code page.
    bool InsertTextFileAuto(const TQXUnicodeString& fileName);
    void DoDropFile(const TQXUnicodeString& fileName, bool& doDefault);

    // ---- Inserting items and text at the caret (fmxFolianEdit.Insert.cpp) ----

    bool InsertBreak(int width, TQXBreakStyle style, fw::TAlphaColor color);
    bool InsertBullet(int imageIndex, fw::TImageList* imageList, int imageWidth, int imageHeight);
    bool InsertHotspot(int imageIndex, int hotImageIndex, fw::TImageList* imageList, int imageWidth, int imageHeight);
    /// The item owns the picture; 0 for a size keeps the picture's own.
    bool InsertPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> picture, TQXVAlign vAlign, int imageWidth,
        int imageHeight);
    bool InsertHotPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> picture, TQXVAlign vAlign,
        int imageWidth, int imageHeight);
    /// The control is hidden and given to the editor until the document shows it.
    bool InsertControl(const TQXUnicodeString& name, fw::Owned<fw::TControl> control, TQXVAlign vAlign);
    bool InsertTab();
    bool InsertStringWTag(const TQXUnicodeString& text, const TQXTag& tag);
    bool InsertStringTag(const TQXUnicodeString& text, const TQXTag& tag) { return InsertStringWTag(text, tag); }
    bool InsertStringATag(const TQXAnsiString& text, const TQXTag& tag);
    /// A prepared item; freed when the insertion is refused before it starts.
    bool InsertItem(const TQXUnicodeString& name, fw::Owned<TCustomQXItemInfo> item);
    void InsertTextW(const TQXUnicodeString& text, bool caretBefore);
    void InsertText(const TQXUnicodeString& text, bool caretBefore) { InsertTextW(text, caretBefore); }
    void InsertTextA(const TQXAnsiString& text, bool caretBefore);
    /// The stream and file insertions read and decode first, so that a source that fails leaves the
    /// selection; false when the text cannot be read, true when read (also when the insertion was refused).
    bool InsertTextFromStream(fw::TStream& stream, TQXCodePage codePage);
    bool InsertTextFromFile(const TQXUnicodeString& fileName, TQXCodePage codePage);
    bool InsertOEMTextFromFile(const TQXUnicodeString& fileName);
    bool InsertTextFromStreamW(fw::TStream& stream);
    bool InsertTextFromFileW(const TQXUnicodeString& fileName);
    bool InsertTextFromFileUTF8(const TQXUnicodeString& fileName);
    /// Whether the top-level editor's selection may be deleted.
    bool CanDelete();
    /// Deletes the selection as one step, when there is one and a change may start.
    virtual void DeleteSelection();

protected:
    /// Opens the step of an insertion and deletes the selection into it; false (with a beep where the
    /// editor refuses) when nothing may be inserted.
    bool BeforeInserting();
    /// Closes the step of an insertion and reports the change.
    void AfterInserting();

private:
    /// The item that `create` makes, placed at the caret between `BeforeInserting` and `AfterInserting`.
    bool InsertNewItem(
        const TQXUnicodeString& name, const std::function<fw::Owned<TCustomQXItemInfo>(TQXEditQXData&)>& create);
    /// Text already read into `text`, put in by `insert` inside the step; `insert`'s answer, or true when the
    /// insertion was refused.
    bool InsertReadText(
        fw::TStream& text, bool keepCurTag, const std::function<bool(TQXEditQXData&, fw::TStream&)>& insert);

public:
    // ---- Applying styles (fmxFolianEdit.Styles.cpp) ----

    bool ApplyTextStyle(int textStyleNo);
    bool ApplyParaStyle(int paraStyleNo);
    bool ApplyStyleConversion(int userData, bool recursive);
    bool ApplyParaStyleConversion(int userData, bool recursive);
    bool ApplyParaStyleTemplate(int templateNo, bool resetAdditionalFormatting, bool recursive);
    bool ApplyTextStyleTemplate(int templateNo, bool resetAdditionalFormatting, bool recursive);
    /// As a style gallery applies a template: by its kind to the paragraphs or to the text.
    bool ApplyStyleTemplate(int templateNo, bool recursive);
    void ChangeStyleTemplates(const TQXStyleTemplateCollection& newStyleTemplates);
    /// The top-level editor's current text style, resolved for its current paragraph style.
    int GetCurTextStyleNo();
    /// That number as stored.
    int GetActualCurTextStyleNo();
    int GetCurParaStyleNo();
    void SetCurTextStyleNo(int value);
    void SetCurParaStyleNo(int value);
    /// The conversion procedure of the style operation in progress.
    TQXStyleConversionProc FCurStyleConversion;

    // ---- Undo, redo and document properties with undo (fmxFolianEdit.Undo.cpp) ----

    int GetUndoLimit();
    /// 0 turns undo off and empties both lists.
    void SetUndoLimit(int value);
    virtual void Undo();
    virtual void Redo();
    /// `allowMessages`: a cell editor with nothing to undo closes itself through message 1037 first.
    void DoUndo(bool allowMessages);
    void DoRedo(bool allowMessages);
    virtual TQXUndoType UndoAction();
    virtual TQXUndoType RedoAction();
    virtual TQXUnicodeString UndoName();
    virtual TQXUnicodeString RedoName();
    void ClearUndo();
    virtual void ClearRedo();
    /// An editor open in place in another puts the steps of its undo list (with `redo`, of its redo list) as
    /// one step at the end of that list of the other editor, and goes on with an empty list. Other editors
    /// do nothing.
    virtual void MergeHistoryIntoParent(bool /*redo*/) { }
    /// Closes the step that an operation opened at the caret, dropping it when it recorded nothing. True when
    /// something was recorded, or when undo is off and there is no telling: only then is a change reported.
    bool EndChangeStep();
    void BeginUndoGroup(TQXUndoType undoType);
    void BeginUndoCustomGroup(const TQXUnicodeString& name);
    void SetUndoGroupMode(bool groupUndo);
    void BeginUndoGroup2(TQXUndoType undoType);
    void EndUndoGroup2(TQXUndoType undoType);
    void BeginUndoCustomGroup2(const TQXUnicodeString& name);
    void EndUndoCustomGroup2(const TQXUnicodeString& name);
    void BeginItemModify(int itemNo, float& modifyData);
    void EndItemModify(int itemNo, float modifyData);
    void BeginCurrentItemModify(float& modifyData);
    void EndCurrentItemModify(float modifyData);
    void SetIntPropertyEd(TQXIntProperty prop, int value, bool autoReformat);
    void SetStrPropertyEd(TQXStrProperty prop, const TQXUnicodeString& value, bool autoReformat);
    void SetFloatPropertyEd(TQXFloatProperty prop, double value, bool autoReformat);
    void SetBackgroundPropertyEd(TQXBackgroundPropertyId prop, int value, bool autoReformat);
    void SetBackgroundImageEd(const TQXGraphicFM* picture, bool autoReformat);

    // ---- Inserting documents (fmxFolianEdit.Documents.cpp, formats/rtf/ and formats/html/) ----

    bool InsertQXFFromStreamEd(fw::TStream& stream);
    bool InsertQXFFromFileEd(const TQXUnicodeString& fileName);
    bool InsertRTFFromStreamEd(fw::TStream& stream);
    bool InsertDocXFromStreamEd(fw::TStream& stream);
    bool InsertRTFFromFileEd(const TQXUnicodeString& fileName);
    /// Markdown inserted at the caret over the selection as one undo step (formats/markdown/); `basePath`
    /// resolves relative pictures and links, and input in another code page than 65001 is converted first.
    bool InsertMarkdownFromStreamEd(fw::TStream& stream, const TQXUnicodeString& basePath, TQXCodePage codePage);
    /// The same from a file, whose folder resolves relative pictures and links.
    bool InsertMarkdownFromFileEd(const TQXUnicodeString& fileName, TQXCodePage codePage);
    bool InsertDocXFromFileEd(const TQXUnicodeString& fileName);
    /// HTML that is not taken as XHTML; `basePath` is the base of relative locations, `codePage` 0 lets the
    /// reader detect the encoding. False, never an exception, when it was not read.
    bool InsertHTMLFromStreamEd(fw::TStream& stream, const TQXUnicodeString& basePath, TQXCodePage codePage);
    /// The file's folder is the base path; an extension of ".xhtml" or ".xml" marks it as XHTML.
    bool InsertHTMLFromFileEd(const TQXUnicodeString& fileName, TQXCodePage codePage);
    bool DoInsertHTMLFromStreamEd(
        fw::TStream& stream, const TQXUnicodeString& basePath, bool xhtml, TQXCodePage codePage);
    /// The text of Windows' clipboard HTML, a header of offsets before the UTF-8 page.
    bool InsertHTMLFromClipboardStringEd(fw::ByteView content);

    // ---- The item at the caret and items by index (fmxFolianEdit.Items.cpp) ----

    int GetCurItemNo();
    int GetOffsetInCurItem();
    bool IsCaretAtTheBeginningOfLine();
    TCustomQXItemInfo* GetCurrentItem();
    /// The current item when it is of `requiredClass`, looked for in the cell editor first.
    bool GetCurrentItemEx(
        fw::ClassRef<TCustomQXItemInfo> requiredClass, TCustomFolianEdit*& itemEditor, TCustomQXItemInfo*& item);
    int GetCurItemStyle();
    TQXTag GetCurrentTag();
    TQXVAlign GetCurrentItemVAlign();
    TQXUnicodeString GetCurrentItemTextW();
    TQXAnsiString GetCurrentItemTextA();
    TQXUnicodeString GetCurrentItemText() { return GetCurrentItemTextW(); }
    void GetCurrentBreakInfo(int& width, TQXBreakStyle& style, fw::TAlphaColor& color, TQXTag& tag);
    void GetCurrentBulletInfo(TQXUnicodeString& name, int& imageIndex, fw::TImageList*& imageList, TQXTag& tag,
        int& imageWidth, int& imageHeight);
    void GetCurrentHotspotInfo(TQXUnicodeString& name, int& imageIndex, int& hotImageIndex, fw::TImageList*& imageList,
        TQXTag& tag, int& imageWidth, int& imageHeight);
    void GetCurrentPictureInfo(TQXUnicodeString& name, TQXGraphicFM*& picture, TQXVAlign& vAlign, TQXTag& tag);
    void GetCurrentControlInfo(TQXUnicodeString& name, fw::TControl*& control, TQXVAlign& vAlign, TQXTag& tag);
    void GetCurrentTextInfo(TQXUnicodeString& text, TQXTag& tag);
    bool GetCurrentItemExtraIntProperty(TQXExtraItemProperty prop, int& value);
    bool GetCurrentItemExtraIntPropertyEx(int prop, int& value);
    bool GetCurrentItemExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value);
    bool GetCurrentItemExtraStrPropertyEx(int prop, TQXUnicodeString& value);

    /// Each of these raises EFolianError "Can't get or set this kind of information for this item" for an
    /// item of another kind.
    void SetBreakInfoEd(int itemNo, int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag);
    void SetBulletInfoEd(int itemNo, const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList,
        const TQXTag& tag, int imageWidth, int imageHeight);
    void SetHotspotInfoEd(int itemNo, const TQXUnicodeString& name, int imageIndex, int hotImageIndex,
        fw::TImageList* imageList, const TQXTag& tag, int imageWidth, int imageHeight);
    void SetPictureInfoEd(
        int itemNo, const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> picture, TQXVAlign vAlign, const TQXTag& tag);
    void SetControlInfoEd(int itemNo, const TQXUnicodeString& name, TQXVAlign vAlign, const TQXTag& tag);
    void SetItemTextEdW(int itemNo, const TQXUnicodeString& text);
    void SetItemTextEd(int itemNo, const TQXUnicodeString& text) { SetItemTextEdW(itemNo, text); }
    void SetItemTextEdA(int itemNo, const TQXAnsiString& text);
    void SetItemTagEd(int itemNo, const TQXTag& tag);
    void SetItemVAlignEd(int itemNo, TQXVAlign vAlign);
    void SetItemExtraIntPropertyEd(int itemNo, TQXExtraItemProperty prop, int value, bool autoReformat);
    void SetItemExtraIntPropertyExEd(int itemNo, int prop, int value, bool autoReformat);
    void SetItemExtraStrPropertyEd(
        int itemNo, TQXExtraItemStrProperty prop, const TQXUnicodeString& value, bool autoReformat);
    void SetItemExtraStrPropertyExEd(int itemNo, int prop, const TQXUnicodeString& value, bool autoReformat);

    void SetCurrentBreakInfo(int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag);
    void SetCurrentBulletInfo(const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList,
        const TQXTag& tag, int imageWidth, int imageHeight);
    void SetCurrentHotspotInfo(const TQXUnicodeString& name, int imageIndex, int hotImageIndex,
        fw::TImageList* imageList, const TQXTag& tag, int imageWidth, int imageHeight);
    void SetCurrentPictureInfo(
        const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> picture, TQXVAlign vAlign, const TQXTag& tag);
    void SetCurrentControlInfo(const TQXUnicodeString& name, TQXVAlign vAlign, const TQXTag& tag);
    void SetCurrentItemExtraIntProperty(TQXExtraItemProperty prop, int value, bool autoReformat);
    void SetCurrentItemExtraIntPropertyEx(int prop, int value, bool autoReformat);
    void SetCurrentItemExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value, bool autoReformat);
    void SetCurrentItemExtraStrPropertyEx(int prop, const TQXUnicodeString& value, bool autoReformat);
    void SetCurrentItemTextW(const TQXUnicodeString& text);
    void SetCurrentItemTextA(const TQXAnsiString& text);
    void SetCurrentItemText(const TQXUnicodeString& text) { SetCurrentItemTextW(text); }
    void SetCurrentTag(const TQXTag& tag);
    void SetCurrentItemVAlign(TQXVAlign vAlign);

    /// A negative `itemNo` means the item at the caret.
    void ConvertToHotPicture(int itemNo);
    void ConvertToPicture(int itemNo);
    void ResizeControl(int itemNo, float newWidth, float newHeight);
    void ResizeCurrentControl(float newWidth, float newHeight);
    void AdjustControlPlacement(int itemNo);
    void AdjustControlPlacement2(fw::TControl* control);

    // ---- Checkpoints, search, lists and other services at the caret (fmxFolianEdit.Services.cpp) ----

    bool SetCheckpointInfoEd(int itemNo, const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent);
    void RemoveCheckpointEd(int itemNo);
    void SetCurrentCheckpointInfo(const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent);
    void RemoveCurrentCheckpoint();
    TCheckpointData GetCurrentCheckpoint();
    TCheckpointData GetCheckpointAtCaret();
    void RemoveCheckpointAtCaret();
    bool InsertCheckpoint(const TQXTag& tag, const TQXUnicodeString& name, bool raiseEvent);
    bool SearchTextW(const TQXUnicodeString& text, TQXESearchOptions options);
    bool SearchText(const TQXUnicodeString& text, TQXESearchOptions options) { return SearchTextW(text, options); }
    bool SearchTextA(const TQXAnsiString& text, TQXESearchOptions options);
    TQXUnicodeString GetCurrentWord();
    void SelectCurrentWord();
    void SelectCurrentLine();
    /// Not inside a cell: a cell editor beeps.
    void InsertPageBreak();
    void RemoveCurrentPageBreak();
    void ClearTextFlow(bool clearLeft, bool clearRight);
    void ApplyListStyle(int listNo, int listLevel, int startFrom, bool useStartFrom, bool recursive);
    void RemoveLists(bool recursive);
    void ChangeListLevels(int levelDelta);
    void GetCurrentLineCol(int& line, int& column);
    bool GetCurrentMisspelling(bool selectIt, TQXUnicodeString& word, int& styleNo);
    bool SplitAtCaret();

    // ---- Text input and the caret (fmxFolianEdit.TextInput.cpp) ----
    //
    // What input methods see of the editor. A composition starts by deleting the selection; what it commits
    // arrives as typed characters.

    fw::ITextInput* TextInput() override { return this; }
    /// The root editor's text service; null where the host has no input methods.
    fw::TTextService* GetTextService() override;
    /// Below the caret, in form coordinates, rounded.
    fw::TPointF GetTargetClausePointF() override;
    void StartIMEInput() override;
    void EndIMEInput() override;
    /// The selected text.
    fw::UnicodeString GetSelection() override;
    /// The selection, or the innermost editor's caret, in this control's coordinates; a cell editor answers
    /// with its root editor's.
    fw::TRectF GetSelectionRect() override;
    /// Left and Right: the selection as offsets into the service's text; Top and Bottom 0.
    fw::TRectF GetSelectionBounds_();
    fw::TRectF GetSelectionBounds() override { return GetSelectionBounds_(); }
    using TCustomFolian::GetSelectionBounds;
    /// The size of a touch selection point.
    fw::TSizeF GetSelectionPointSize() override;
    bool HasText() override;
    /// The marked text changed.
    void IMEStateUpdated() override;
    void ShowCaret();
    void HideCaret();

    // ---- Platform integration (fmxFolianEdit.Platform.cpp) ----

    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    /// Posts the select-all message to the root editor.
    void SelectAll_();
    void SelectWord() { }
    /// Collapses the innermost editor's selection to its caret.
    void ResetSelection();
    void GoToTextEnd();
    void GoToTextBegin();
    void Replace() { }
    int GetKeyboardType();
    void SetKeyboardType(int value);
    bool IsPassword() const { return false; }
    /// The on-screen keyboard's return key keeps its default look.
    fw::TReturnKeyType GetReturnKeyType() const { return fw::rktDefault; }
    void SetReturnKeyType(fw::TReturnKeyType /*value*/) { }
    void ScrollToShowCaret();
    TQXVAlign GetDefaultPictureVAlign();
    void SetDefaultPictureVAlign(TQXVAlign value);
    TCustomFolianEdit* GetFolianEdit() { return this; }
    bool GetCheckSpelling();
    bool IsSpellCheckEnabled() { return GetCheckSpelling(); }
    void SetCheckSpelling(bool value);
    void ProcessCheckSpelling(bool value);
    bool IsCurrentWordWrong();
    std::vector<TQXUnicodeString> GetListOfPrepositions();
    /// Misspelt words are marked by live spelling, not by the framework's highlight.
    void HighlightSpell() { }
    void HideHighlightSpell() { }
    /// Puts the suggestions for the misspelt word at the caret, in bold, at the top of `menu`, with a
    /// separator after them; the entries of the last call go first.
    void AddSpellingMenuItems(fw::TPopupMenu& menu);
    void ClearSpellingMenuItems();
    /// The spelling entries of the internal popup menu, again.
    void UpdateSpellPopupMenu();
    void SpellFixContextMenuHandler(fw::TObject* sender);
    void Menu_Undo(fw::TObject* sender);
    void Menu_Cut(fw::TObject* sender);
    void Menu_Paste(fw::TObject* sender);
    void Menu_Delete(fw::TObject* sender);
    void ChangeDefaultCaretColor(fw::TAlphaColor color);
    void UpdateCaretColor();
    /// Where the platform offers a loupe: the caret follows the finger under the loupe, unless the point is
    /// on an item that a click selects.
    void LongTap(fw::TPointF p) override;
    /// Inside a selection change of the text service.
    void SelectWordOnGesture(float x, float y) override;
    /// The caret of a root editor takes the style's "caretcolor"; a cell editor's that of its root editor.
    void ApplyStyle() override;
    /// For an edit link, installs a toggle handler in `observer` through which the editor follows the link.
    void ObserverAdded(int id, fw::TObserver& observer) override;
    /// A link that starts makes the editor read-only as an edit link answers; one that stops makes it
    /// editable. Ignored while the editor is being destroyed.
    void ObserverToggle(fw::TObserver& observer, bool value);

    // ---- Events ----

    fw::TNotifyEvent OnChange;
    TQXChangingEvent OnChanging;
    fw::TNotifyEvent OnCaretMove;
    fw::TNotifyEvent OnCurParaStyleChanged;
    fw::TNotifyEvent OnCurTextStyleChanged;
    TQXOnCaretGetOutEvent OnCaretGetOut;
    TQXDeletingEvent OnDeleting;
    TQXStickingItemsEvent OnCheckStickingItems;
    TQXMeasureCustomCaretEvent OnMeasureCustomCaret;
    TQXDrawCurrentLineEvent OnDrawCurrentLine;
    TQXDropFilesEvent OnDropFiles;
    TQXDropFileEvent OnDropFile;
    TQXItemResizeEvent OnItemResize;
    TQXItemTextEditEvent OnItemTextEdit;
    TQXStyleConversionEvent OnStyleConversion;
    TQXStyleConversionEvent OnParaStyleConversion;
    TQXPasteEvent OnPaste;
    TQXCustomFormatEvent OnSaveCustomFormat;

protected:
    void Init() override;
    void Dispose() override;

    fw::ClassRef<TFolianQXData> GetDataClass() override;
    /// Below a misspelt word at the caret, so that the menu does not hide it.
    void AdjustPopupMenuPos(fw::TPointF& point) override;
    void AniMouseDown(bool touch, float x, float y) override;
    void AniMouseMove(bool touch, float x, float y) override;
    void AfterVScroll() override;
    void AfterHScroll() override;
    /// The caret takes the colour of the theme, then the viewer repaints.
    void DoOnSetDarkMode() override;
    /// Undo, Cut, Copy, Paste, Delete and Select All, recognised by their style names.
    void CreateInternalPopupMenu() override;
    /// The viewer's enabling, then the spelling suggestions on top.
    void DoBeforeShowInternalContextMenu() override;
    /// "undo" while there is a step, "paste" while something can be pasted, "cut" and "delete" while a
    /// selection exists.
    bool IsMenuItemEnabled(fw::TMenuItem& item) override;
    /// A pan from a handle of the item resizer drags it; the viewer has every other gesture.
    void ProcessGesture(fw::TGestureEventInfo& info, bool& handled) override;

    // Keyboard steps.
    /// Deletes or cuts the selection for keys that act on it; true when the key was consumed.
    bool ProcessSelectionKey(std::uint16_t& key, fw::WideChar keyChar, fw::TShiftState shift, bool& selectionChanged);
    /// Caret and editing keys; true when the key was consumed.
    bool ProcessKey(std::uint16_t key, fw::TShiftState shift, bool repaint);
    void ProcessKeyPress(fw::WideChar& keyChar);
    void ProcessAltCode(std::uint16_t key, fw::TShiftState shift);
    bool InsertAltCode();
    bool ProcessCtrlUpDownScroll(std::uint16_t key, fw::TShiftState shift);
    /// The key with the document's rotation, text direction and line order taken into account.
    std::uint16_t GetKeyWithCorrectedDirection(std::uint16_t key);

    // Data binding with the host's edit link and control value.
    void LiveBinding_DoOnKillFocus();
    bool LiveBinding_DoBeforeChange();
    void LiveBinding_DoChange();
    bool LiveBinding_DoEditLinkReset();

    // Live spelling around a change (spelling/fmxFolianEdit.LiveSpelling.cpp).
    /// Before a change: the live-spelling thread pauses, and goes back to the item at the caret unless the
    /// change is typing.
    void PauseLiveSpellingBeforeChange();
    /// After a change: the paused live-spelling thread goes on (held while changes are grouped), or live
    /// spelling starts when it runs on every change.
    void ResumeLiveSpellingAfterChange();
    /// The touch selection handles go while the document changes.
    void HideTouchHandles();
    /// The common course of `DoUndo` and `DoRedo`.
    void UndoOrRedo(bool redo, bool allowMessages);

    // Handlers of the deferred messages.
    void WMUndoFromInplace(TQXMessage& msg);
    void WMRedoFromInplace(TQXMessage& msg);
    void WMUpdateTextService(TQXMessage& msg);

private:
    // Drag and drop (fmxFolianEdit.DragDrop.cpp).
    /// Where the dropped content starts, to select it afterwards; `ItemNo` -1 while nothing was prepared.
    struct TDropStart {
        int ItemNo = -1;
        int Offs = 0;
        bool AtItemStart = false; ///< The offset was at or before the item's first position,
        bool WasText = false; ///< and the item there was text.
    };
    /// Deletes the selection for a move out of this document, then puts the caret at the drop caret.
    void PrepareDrop(TCustomFolian* source, fw::TDragOperation operation);
    void SelectDroppedContent();
    void DropFromEditor(TCustomFolianEdit& source);
    void DropFiles(const std::vector<fw::UnicodeString>& files, TCustomFolian* source);
    /// After a leave or a drop: no autoscroll, the drop caret hidden and given back.
    void FinishDropCaret();
    void RefreshTopLevelCaret();
    TDropStart FDropStart;
    /// Gives the current item the file name that the host's image-file-name hook makes of `fileName`.
    void StoreImageFileName(const TQXUnicodeString& fileName);

    bool FModified = false;
    fw::Owned<TQXCaret> FCaret;
    bool FReadOnly = false;
    TQXEditorOptions FEditorOptions = {qxoCtrlJumps, qxoWantTabs};
    TQXDragDropFormats FAcceptDragDropFormats = {qxddQXF, qxddRTF, qxddUnicodeText, qxddBitmap, qxddFiles};
    TQXDragDropFormats FAcceptPasteFormats = {qxddQXF, qxddRTF, qxddUnicodeText, qxddBitmap, qxddFiles, qxddHTML};
};

/// The editor with its properties published.
class TFolianEdit : public TCustomFolianEdit {
    FW_CLASS(TFolianEdit, TCustomFolianEdit)

public:
    using TCustomFolianEdit::TCustomFolianEdit;
    static void Publish(fw::Properties<TFolianEdit>& table);

private:
    // Accessors of the published table (fmxFolianEdit.Published.cpp).
    bool PublishedReadOnly() const;
    int PublishedUndoLimit() const;
    int PublishedKeyboardType() const;
    TQXVAlign PublishedDefaultPictureVAlign() const;
};

} // namespace folian
