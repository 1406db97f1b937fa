#pragma once

// The rich-text viewer: a scrolling control that owns one root formatted document, formats it for its
// width, paints it on its document area, answers mouse, keyboard and touch input and raises the host's
// events. `TFolian` is the same class with its properties published; the editor derives from it.
//
// Life. A viewer is made with `fw::Make` (its root data, document property and internal menu are made in
// `Init`, through virtual members that the editor overrides) and torn down in `Dispose`, which clears the
// document while every virtual member still works. Nothing is formatted until the host asks (`Format`),
// and nothing is formatted without a style sheet.
//
// Events raised through the root events of the document layer (saving, loading, pictures, progress, search
// results) live in `Events`; the events below it are the viewer's own.

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXLayoutInfo.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwLoupe.h"
#include "framework/controls/fwMenu.h"
#include "framework/controls/fwTimer.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "graphics/fmxQXBack.h"
#include "viewer/fmxFolianQXData.h"
#include "viewer/fmxQXScroll.h"
#include "viewer/fmxQXViewerMessages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace fw {
class TBitmap;
class TImageList;
class TPopupMenu;
class TSelectionPoint;
class TStream;
} // namespace fw

namespace folian {

class TCustomQXPrint;

class TCustomFolian;
class TQXAnimatorList;

class TQXDocumentProperty;
class TQXFMXSelectionHandles;
class TQXGraphicFM;
class TQXHTMLReaderProperties;
class TQXPictureFM;
class TQXMarkdownProperties;
class TQXRTFReaderProperties;
class TQXHTMLSaveProperties;
class TQXSmartPopupProperties;
class TQXStyle;
class TQXWordEnumThread;

// ---- Enumerations of the viewer ----

using TQXLoadFormats = fw::Set<TQXLoadFormat>;

FW_ENUM(TQXPrintingStep, std::uint8_t, qxpsStarting, qxpsProceeding, qxpsFinished)
/// When live spelling starts: on request, or at every change.
FW_ENUM(TQXLiveSpellingMode, std::uint8_t, qxlspManualStart, qxlspOnChange)
/// Whether animated pictures play, and whether formatting starts them.
FW_ENUM(TQXAnimationMode, std::uint8_t, qxaniDisabled, qxaniManualStart, qxaniOnFormat)
FW_ENUM(TQXYesNoAuto, std::uint8_t, qxynaNo, qxynaYes, qxynaAuto)
/// Settings that undo records set and read by number.
FW_ENUM(TQXIntProperty, std::uint8_t, qxipLeftMargin, qxipRightMargin, qxipTopMargin, qxipBottomMargin,
    qxipMaxTextWidth, qxipMinTextWidth, qxipBackgroundStyle, qxipColor, qxipBiDiMode, qxipDPUnits, qxipDPOrientation,
    qxipDPTitlePage, qxipDPFacingPages, qxipDPMirrorMargins)
FW_ENUM(TQXFloatProperty, std::uint8_t, qxfpDPLeftMargin, qxfpDPRightMargin, qxfpDPTopMargin, qxfpDPBottomMargin,
    qxfpDPHeaderY, qxfpDPFooterY)
FW_ENUM(TQXStrProperty, std::uint8_t, qxspDPTitle, qxspDPAuthor, qxspDPComments)
/// The format of a document kept in a database field.
FW_ENUM(TQXDBFieldFormat, std::uint8_t, qxdbQXF, qxdbRTF, qxdbDocX, qxdbText, qxdbHTML, qxdbMarkdown)

/// Holding the left button beyond the viewport scrolls the view.
inline bool FolianLMouseScroll = true;

// ---- The viewer's own events ----

using TQXJumpEvent = fw::Event<void(fw::TObject* sender, int id)>;
using TQXMouseUpDownEvent = fw::Event<void(
    fw::TObject* sender, fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y)>;
/// `id` of the hyperlink under the mouse, -1 when the mouse left it.
using TQXMouseMoveEvent = fw::Event<void(fw::TObject* sender, int id)>;
using TQXRightClickEvent
    = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& clickedWord, int styleNo, float x, float y)>;
using TQXDblClickEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& clickedWord, int styleNo)>;
using TQXCheckpointEvent = fw::Event<void(fw::TObject* sender, TCheckpointData checkpointData)>;
using TQXControlActionEvent
    = fw::Event<void(fw::TObject* sender, TQXControlAction action, int itemNo, fw::TControl*& control)>;
using TQXGetItemCursorEvent
    = fw::Event<void(fw::TObject* sender, TCustomQXData* qxData, int itemNo, fw::TCursor& cursor)>;
using TQXItemActionEvent = fw::Event<void(
    fw::TObject* sender, TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData* qxData)>;
using TQXItemHintEvent
    = fw::Event<void(fw::TObject* sender, TCustomQXData* qxData, int itemNo, TQXUnicodeString& hintText)>;
using TQXAddStyleEvent = fw::Event<void(fw::TObject* sender, TCustomQXInfo* styleInfo)>;
/// After the document was painted (`prepaint` false).
using TQXPaintEvent = fw::Event<void(fw::TObject* sender, fw::TCanvas& canvas, bool prepaint)>;
using TQXLoadCustomFormatEvent = fw::Event<void(fw::TObject* sender, fw::TStream& stream, bool& doDefault)>;
using TQXGetPaginexInterfaceEvent = fw::Event<void(fw::TObject* sender, IQXPaginexInterface*& host)>;
/// The smart popup button was clicked and has neither a popup nor a menu to open.
using TQXSmartPopupClickEvent = fw::Event<void(fw::TObject* sender, fw::TControl* button)>;

/// Told when its viewer is destroyed, so that code holding it across a host event can tell that the viewer
/// is gone. Reference-counted: the last `Release` detaches it from a living viewer and frees it.
class TQXDestroyInformer {
public:
    explicit TQXDestroyInformer(TCustomFolian* owner) : Owner(owner) { }
    void AddRef() { ++RefCount; }
    void Release();

    int RefCount = 0;
    TCustomFolian* Owner = nullptr;
    bool ControlDestroyed = false;
};

/// The viewer's document area: paints the root document, or the notice that there is no style sheet.
class TQXDocumentArea : public TCustomQXDocumentArea {
    FW_CLASS(TQXDocumentArea, TCustomQXDocumentArea)

public:
    using TCustomQXDocumentArea::TCustomQXDocumentArea;
    TCustomFolian* GetFolian() const;

protected:
    void Paint(fw::TCanvas& canvas, const fw::TRectF& area) override;
};

/// How spell checkers reach a viewer without knowing its class.
class IQXLiveSpell {
public:
    virtual ~IQXLiveSpell() = default;
    virtual void ClearLiveSpellingResults() = 0;
    virtual void LiveSpellingValidateWord(const TQXUnicodeString& aWord) = 0;
    virtual void SetSpellingCheckEvent(const TQXSpellingCheckEvent& event) = 0;
    virtual bool IsLiveSpellingCheckEventAssigned() = 0;
    virtual void StartLiveSpelling() = 0;
};

class TCustomFolian : public TQXScroller, public IQXLiveSpell, public IQXFMXTextColor {
    FW_CLASS(TCustomFolian, TQXScroller)

public:
    explicit TCustomFolian(fw::TComponent* owner = nullptr);
    ~TCustomFolian() override;

    /// The root document; made in `Init`, freed in `Dispose`.
    TFolianQXData* QXData() const { return FQXData.get(); }
    /// Flags shared with the data layer.
    TQXFlags Flags = {qxflUseJumps, qxflTrim, qxflRoot, qxflCanUseCustomPPI, qxflCanProcessGetText};
    /// The handlers that the root events call.
    TQXViewerEvents Events;

    // ---- The component: style sheet, colours, background, painting (fmxFolian.cpp) ----

    TQXStyle* Style() const { return FStyle; }
    /// Setting a style sheet never formats; with `qxoFormatInvalidate` it repaints.
    virtual void SetStyle(TQXStyle* value);
    TQXOptions Options() const { return FOptions; }
    void SetOptions(TQXOptions value) { FOptions = value; }
    bool AllowSelection() const { return FOptions.Has(qxoAllowSelection); }
    void SetAllowSelection(bool value);
    bool SingleClick() const { return FOptions.Has(qxoSingleClick); }
    void SetSingleClick(bool value);
    /// `Color` when not 0, else the style sheet's colour, else opaque white.
    fw::TAlphaColor GetColor() const;
    /// The stored colour: 0 follows the style sheet.
    fw::TAlphaColor Color() const { return FColor; }
    void SetColor(fw::TAlphaColor value);
    /// `color` when not 0, else the style sheet's hover colour.
    fw::TAlphaColor GetHoverColor(fw::TAlphaColor color) const;
    TQXBackgroundProperties* BackgroundProperties() const { return FBackgroundProperties.get(); }
    void SetBackgroundProperties(const TQXBackgroundProperties& value);
    TBackgroundStyle BackgroundStyle() const;
    void SetBackgroundStyle(TBackgroundStyle value);
    /// Margins in pixels.
    TQXPixelLength LeftMargin = 5;
    TQXPixelLength RightMargin = 5;
    TQXPixelLength TopMargin = 5;
    TQXPixelLength BottomMargin = 5;
    /// Limits of the text width used by formatting; 0 none.
    TQXPixelLength MaxTextWidth = 0;
    TQXPixelLength MinTextWidth = 0;
    /// Lines are wrapped to the width.
    bool WordWrap = true;
    /// Vertical placement of a document shorter than the viewport.
    TQXTextLayout VAlign = tlTop;
    /// Read by the editor through the root data.
    int MaxLength = 0;
    TCPEventKind CPEventKind = cpeNone;
    TQXLiveSpellingMode LiveSpellingMode = qxlspManualStart;
    /// The cursor over plain text.
    fw::TCursor QXCursor() const { return FQXCursor; }
    void SetQXCursor(fw::TCursor value) { FQXCursor = value; }
    TQXDestroyInformer* DestroyInformer() const { return FDestroyInformer; }
    void SetDestroyInformer(TQXDestroyInformer* informer) { FDestroyInformer = informer; }
    /// Refreshes the root data and, when the in-place editor is a viewer, repaints it too.
    virtual void InplaceRedrawing(bool refresh);
    /// Whether every change must repaint the whole control; the editor may say yes.
    virtual bool RequiresFullRedraw() { return false; }

    /// The background colour and the selection colours follow the framework style's "selection" brush when
    /// `qxoDefaultSelectionFill` is set.
    void AdjustSelectionColors();
    /// Fills `rect` with the background colour and writes `text` into it (top left, wrapped).
    void DrawDesignInfo(fw::TCanvas& canvas, const fw::TRectF& rect, const TQXUnicodeString& text);

    void Notification(fw::TComponent* component, fw::TOperation operation) override;
    void Loaded() override;
    /// Named for the first time in the designer, the viewer takes the designer's default settings
    /// (fmxFolian.DesignDefaults.cpp).
    void SetName(fw::UnicodeView value) override;
    void DoEnter() override;
    void DoExit() override;
    bool ShowContextMenu(fw::TPointF screenPoint) override
    {
        (void)screenPoint;
        return false;
    }

    // ---- Document building and item access (fmxFolian.Building.cpp) ----
    //
    // Each appends to, reads or changes the root document as its operation of the same name does; none
    // formats. After adding or changing items the host calls `Format` or `Reformat`.

    void AddItem(const TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item);
    void AddNLW(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag = {});
    void AddNL(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag = {});
    void AddNLTag(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag);
    void AddNLWTag(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag);
    void Add(const TQXUnicodeString& s, int styleNo);
    void AddTag(const TQXUnicodeString& s, int styleNo, const TQXTag& tag);
    void AddNLA(const TQXAnsiString& s, int styleNo, int paraNo, const TQXTag& tag = {});
    void AddNLATag(const TQXAnsiString& s, int styleNo, int paraNo, const TQXTag& tag);
    void AddTextNL(const TQXUnicodeString& s, int styleNo, int firstParaNo, int otherParaNo, bool asSingleParagraph,
        const TQXTag& tag = {});
    void AddTextNLW(const TQXUnicodeString& s, int styleNo, int firstParaNo, int otherParaNo, bool defAsSingleParagraph,
        const TQXTag& tag = {});
    void AddTextNLA(const TQXAnsiString& s, int styleNo, int firstParaNo, int otherParaNo, bool asSingleParagraph,
        const TQXTag& tag, TQXCodePage codePage);
    void AddTextBlockNLA(const TQXAnsiString& s, int styleNo, int paraNo);
    template <class... A> void AddFmtW(fw::UnicodeView formatStr, int styleNo, int paraNo, const A&... args)
    {
        QXData()->AddFmt(formatStr, styleNo, paraNo, args...);
    }
    void AddTab(int textStyleNo, int paraNo);
    void AddBreak(int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag);
    void AddBreakEx(int width, TQXBreakStyle style, fw::TAlphaColor color);
    void AddBreakExTag(int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag);
    void AddBreakTag(const TQXTag& tag);
    int AddCheckpoint(const TQXUnicodeString& cpName, bool raiseEvent, const TQXTag& cpTag);
    int AddNamedCheckpoint(const TQXUnicodeString& cpName);
    int AddNamedCheckpointEx(const TQXUnicodeString& cpName, bool raiseEvent);
    int AddNamedCheckpointExTag(const TQXUnicodeString& cpName, bool raiseEvent, const TQXTag& tag);
    int AddCheckpointTag(const TQXTag& tag);
    void AddPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo, TQXVAlign vAlign,
        const TQXTag& tag, int imageWidth, int imageHeight);
    void AddHotPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo, TQXVAlign vAlign,
        const TQXTag& tag, int imageWidth, int imageHeight);
    void AddPictureEx(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo, TQXVAlign vAlign);
    void AddPictureExTag(
        const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo, TQXVAlign vAlign, const TQXTag& tag);
    void AddHotPictureTag(
        const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo, TQXVAlign vAlign, const TQXTag& tag);
    void AddBullet(const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo,
        TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight);
    void AddBulletEx(const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo);
    void AddBulletExTag(
        const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo, const TQXTag& tag);
    void AddHotspot(const TQXUnicodeString& name, int imageIndex, int hotImageIndex, fw::TImageList* imageList,
        int paraNo, TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight);
    void AddHotspotEx(
        const TQXUnicodeString& name, int imageIndex, int hotImageIndex, fw::TImageList* imageList, int paraNo);
    void AddHotspotExTag(const TQXUnicodeString& name, int imageIndex, int hotImageIndex, fw::TImageList* imageList,
        int paraNo, const TQXTag& tag);
    void AddControl(
        const TQXUnicodeString& name, fw::Owned<fw::TControl> ctrl, int paraNo, TQXVAlign vAlign, const TQXTag& tag);
    void AddControlEx(const TQXUnicodeString& name, fw::Owned<fw::TControl> ctrl, int paraNo, TQXVAlign vAlign);
    void AddControlExTag(
        const TQXUnicodeString& name, fw::Owned<fw::TControl> ctrl, int paraNo, TQXVAlign vAlign, const TQXTag& tag);
    /// Appends the items of `source`'s root document.
    void AppendFrom(TCustomFolian& source);
    void SetAddParagraphMode(bool allowNewPara);

    int GetItemStyle(int itemNo);
    int GetItemPara(int itemNo);
    bool IsParaStart(int itemNo);
    bool IsFromNewLine(int itemNo);
    int GetOffsBeforeItem(int itemNo);
    int GetOffsAfterItem(int itemNo);
    void GetBreakInfo(int itemNo, int& aWidth, TQXBreakStyle& aStyle, fw::TAlphaColor& aColor, TQXTag& aTag);
    void SetBreakInfo(int itemNo, int aWidth, TQXBreakStyle aStyle, fw::TAlphaColor aColor, const TQXTag& aTag);
    void GetBulletInfo(int itemNo, TQXUnicodeString& aName, int& aImageIndex, fw::TImageList*& aImageList, TQXTag& aTag,
        int& imageWidth, int& imageHeight);
    void SetBulletInfo(int itemNo, const TQXUnicodeString& aName, int aImageIndex, fw::TImageList* aImageList,
        const TQXTag& aTag, int aImageWidth, int aImageHeight);
    void GetHotspotInfo(int itemNo, TQXUnicodeString& aName, int& aImageIndex, int& aHotImageIndex,
        fw::TImageList*& aImageList, TQXTag& aTag, int& imageWidth, int& imageHeight);
    void SetHotspotInfo(int itemNo, const TQXUnicodeString& aName, int aImageIndex, int aHotImageIndex,
        fw::TImageList* aImageList, const TQXTag& aTag, int aImageWidth, int aImageHeight);
    void GetPictureInfo(int itemNo, TQXUnicodeString& aName, TQXGraphicFM*& agr, TQXVAlign& aVAlign, TQXTag& aTag);
    bool SetPictureInfo(
        int itemNo, const TQXUnicodeString& aName, fw::Owned<TQXGraphicFM> agr, TQXVAlign aVAlign, const TQXTag& aTag);
    void GetControlInfo(int itemNo, TQXUnicodeString& aName, fw::TControl*& actrl, TQXVAlign& aVAlign, TQXTag& aTag);
    bool SetControlInfo(int itemNo, const TQXUnicodeString& aName, TQXVAlign aVAlign, const TQXTag& aTag);
    void GetTextInfo(int itemNo, TQXUnicodeString& aText, TQXTag& aTag);
    TQXTag GetItemTag(int itemNo);
    void SetItemTag(int itemNo, const TQXTag& aTag);
    TQXVAlign GetItemVAlign(int itemNo);
    void SetItemVAlign(int itemNo, TQXVAlign aVAlign);
    TQXUnicodeString GetItemText(int itemNo) { return GetItemTextW(itemNo); }
    TQXUnicodeString GetItemTextW(int itemNo);
    TQXAnsiString GetItemTextA(int itemNo);
    void SetItemText(int itemNo, const TQXUnicodeString& s) { SetItemTextW(itemNo, s); }
    void SetItemTextW(int itemNo, const TQXUnicodeString& s);
    void SetItemTextA(int itemNo, const TQXAnsiString& s);
    TCustomQXItemInfo* GetItem(int itemNo);
    /// -1 when the item is not one of the root document's (an item of a table cell, say).
    int GetItemNo(const TCustomQXItemInfo* item);
    bool GetPageBreaksBeforeItems(int index);
    /// Repaints when page breaks are shown.
    void SetPageBreaksBeforeItems(int index, bool value);
    bool GetClearLeft(int index);
    bool GetClearRight(int index);
    void SetClearLeft(int index, bool value);
    void SetClearRight(int index, bool value);

    TCheckpointData GetFirstCheckpoint();
    TCheckpointData GetLastCheckpoint();
    TCheckpointData GetNextCheckpoint(TCheckpointData checkpointData);
    TCheckpointData GetPrevCheckpoint(TCheckpointData checkpointData);
    void GetCheckpointInfo(TCheckpointData checkpointData, TQXTag& aTag, TQXUnicodeString& aName, bool& raiseEvent);
    void SetCheckpointInfo(int itemNo, const TQXTag& aTag, const TQXUnicodeString& aName, bool aRaiseEvent);
    bool RemoveCheckpoint(int itemNo);
    TCheckpointData FindCheckpointByName(const TQXUnicodeString& aName);
    TCheckpointData FindCheckpointByTag(const TQXTag& aTag);
    TCheckpointData GetCheckpointByNo(int no);
    TCheckpointData GetItemCheckpoint(int itemNo);
    int GetCheckpointNo(TCheckpointData checkpointData);
    int GetCheckpointItemNo(TCheckpointData checkpointData);

    bool GetItemCoords(int itemNo, float& aLeft, float& aTop);
    bool GetItemClientCoords(int itemNo, float& aLeft, float& aTop);
    bool GetItemCoordsEx(TCustomQXFormattedData& aQXData, int itemNo, int part, bool allowFloating, fw::TRectF& r);

    /// The root data's focused leaf.
    void GetFocusedItem(TCustomQXFormattedData*& aQXData, int& aItemNo);
    void DeleteSection(const TQXUnicodeString& cpName);
    void DeleteItems(int firstItemNo, int count);
    void DeleteParas(int firstItemNo, int lastItemNo);
    /// The number of items of the root document (not of formatted lines).
    int GetLineCount();
    float GetDocumentHeight();
    bool CompareTags(const TQXTag& tag1, const TQXTag& tag2) { return tag1 == tag2; }

    /// Selects the whole document; the host repaints.
    void SelectAll();
    /// A non-empty selection exists, in the chosen nested document when there is one.
    bool SelectionExists();
    /// Removes the selection and raises `OnSelect`.
    void Deselect();

    // ---- Copying and the selected text (fmxFolian.Copying.cpp) ----
    //
    // Each copies from the root document: `Copy` and `CopyDef` with the effective background colour,
    // `CopyQXF` and `CopyRTF` with the stored one, all four with the background properties.

    void Copy();
    /// True when the options or the host's `OnCopy` ask for some format, also when nothing is selected.
    bool CopyDef();
    /// As `CopyDef`, telling besides whether a format was put or `OnCopy` ran.
    TQXCopyDefResult CopyDefEx();
    void CopyQXF();
    void CopyRTF();
    void CopyText();
    void CopyTextW();
    bool CopyImage();
    TQXUnicodeString GetSelText() { return GetSelTextW(); }
    TQXUnicodeString GetSelTextW();
    TQXAnsiString GetSelTextA();
    /// The single selected picture, or null.
    TQXGraphicFM* GetSelectedImage();
    /// The copy shortcut copies with the default formats and clears `key`; the editor adds its own.
    virtual void ProcessShortcuts(std::uint16_t& key, fw::TShiftState shift);

    // ---- The internal popup menu (fmxFolian.PopupMenu.cpp) ----
    //
    // Shown on a right click when neither the viewer nor a parent has a popup menu of its own. Its items are
    // told apart by their style names: "copy" and "selectall" here; the editor builds a longer menu.

    fw::TPopupMenu* InternalPopupMenu() const { return FInternalPopupMenu.get(); }
    /// The internal menu with its items enabled for the current state.
    fw::TPopupMenu* GetPreparedInternalPopupMenu();

    // ---- Words, search, hyperlink and checkpoint positions (fmxFolian.Selecting.cpp) ----

    /// Where a checkpoint is in the document; raises for a null checkpoint or an unformatted document.
    void GetCheckpointXY(TCheckpointData checkpointData, float& x, float& y);
    float GetCheckpointYEx(TCheckpointData checkpointData);
    float GetCheckpointY(int no);
    /// The top of hyperlink `id`'s first line; -1 when no hyperlink has that number.
    float GetJumpPointY(int id);
    void GetJumpPointLocation(int id, TCustomQXFormattedData*& aQXData, int& itemNo);
    int GetJumpPointItemNo(int id);
    /// The word at a client point with its document and item; -1 and empty when none.
    void GetWordAt(float x, float y, TCustomQXFormattedData*& aQXData, int& aItemNo, TQXUnicodeString& aWord);
    TQXUnicodeString GetWordAt(float x, float y);
    TQXUnicodeString GetWordAtW(float x, float y);
    /// The word in the style sheet's default code page.
    TQXAnsiString GetWordAtA(float x, float y);
    bool SelectWordAt(float x, float y);
    /// Selects the control item that holds `aControl`, in nested documents too.
    bool SelectControl(fw::TControl* aControl);
    /// The selection's rectangle in client coordinates.
    fw::TRectF GetSelectionRect();
    /// The root document's selection in item positions; normalised, the earlier end comes first.
    void GetSelectionBounds(int& startItemNo, int& startItemOffs, int& endItemNo, int& endItemOffs, bool normalize);
    void SetSelectionBounds(int startItemNo, int startItemOffs, int endItemNo, int endItemOffs);
    /// Finds `s` as the options say, from the selection or the stored result; a match is reported through
    /// `OnTextFound` and, by default, selected.
    bool SearchTextW(const TQXUnicodeString& s, TQXSearchOptions srchOptions);
    bool SearchText(const TQXUnicodeString& s, TQXSearchOptions srchOptions) { return SearchTextW(s, srchOptions); }
    /// `s` in the style sheet's default code page.
    bool SearchTextA(const TQXAnsiString& s, TQXSearchOptions srchOptions);
    /// Keeps a found range for a later search with `qxsroFromStored`; the document is kept as its source.
    void StoreSearchResult(
        TCustomQXData* aQXData, int startItemNo, int startItemOffs, int endItemNo, int endItemOffs, bool invert);
    /// The document properties of the root properties; `SetDocProperties` makes them a copy of `value`.
    fw::TStringList* GetDocProperties();
    void SetDocProperties(const fw::TStringList& value);

    // ---- Formatting (fmxFolian.Formatting.cpp) ----

    /// Formats the whole document; with `qxoFormatInvalidate` repaints.
    void Format();
    /// Formats again keeping the selection and scroll position.
    void Reformat();
    /// Formats the items after the last formatted one.
    void FormatTail();
    /// Formats (or reformats) the viewers of the extra documents, tells a page-layout host to lay its pages
    /// out again, then formats this one.
    void FormatAll();
    void ReformatAll();
    /// Clears the document; does not repaint.
    void Clear();
    /// Clears the extra documents, tells a page-layout host, then clears this one.
    void ClearAll();
    /// Forgets the temporary formatting state, so that the next viewport change formats again.
    virtual void ClearTemporal();
    fw::Owned<TQXLayoutInfo> CreateLayoutInfo() const;
    /// Takes the margins, text widths and direction of a layout stored with a document, without formatting.
    virtual void ApplyLayoutInfo(const TQXLayoutInfo& layout);
    int GetFirstItemVisible();
    int GetLastItemVisible();

    /// The canvas to format on: a page-layout host's, or `defCanvas`.
    virtual fw::TCanvas* GetFormatCanvas(fw::TCanvas* defCanvas);

    // ---- Mouse, keyboard and timers (fmxFolian.Input.cpp) ----

    /// Autoscroll step per timer tick.
    int VScrollDelta = 0;
    int HScrollDelta = 0;
    bool ScrollTimerActive() const { return FScrollTimer != nullptr; }
    void ActivateScrollTimer(bool slow);
    void DeactivateScrollTimer();
    /// Runs a mouse move at the resting pointer, so that hover and selection follow the content that moved.
    void GenerateMouseMove();
    void SendTripleClickMessage();
    void ShowPopupMenu(float ax, float ay);

    void MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y) override;
    void MouseMove(fw::TShiftState shift, float x, float y) override;
    void MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y) override;
    void DoMouseLeave() override;
    /// The framework's double click, then the root document's: selects the word under the mouse.
    void DblClick() override;
    void KeyDown(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift) override;

    // ---- Loading and saving (fmxFolian.Files.cpp) ----
    //
    // None of these formats. `LoadQXF*` and `LoadFrom*Ex` replace the document; the other loads add to it.

    bool LoadQXFFromStream(fw::TStream& stream);
    bool LoadQXF(const TQXUnicodeString& fileName);
    bool InsertQXFFromStream(fw::TStream& stream, int index);
    bool AppendQXFFromStream(fw::TStream& stream, int paraNo);
    bool SaveQXFToStream(fw::TStream& stream, bool selectionOnly);
    bool SaveQXFItemRangeToStream(fw::TStream& stream, int fromItemNo, int toItemNo);
    bool SaveQXF(const TQXUnicodeString& fileName, bool selectionOnly);
    bool LoadTextW(const TQXUnicodeString& fileName, int styleNo, int paraNo, bool defAsSingleParagraph);
    bool LoadTextFromStreamW(fw::TStream& stream, int styleNo, int paraNo, bool defAsSingleParagraph);
    bool LoadText(
        const TQXUnicodeString& fileName, int styleNo, int paraNo, bool asSingleParagraph, TQXCodePage codePage);
    /// Always answers true.
    bool LoadTextFromStream(fw::TStream& stream, int styleNo, int paraNo, bool asSingleParagraph, TQXCodePage codePage);
    bool SaveText(const TQXUnicodeString& fileName, int lineWidth, TQXCodePage codePage);
    bool SaveTextW(const TQXUnicodeString& fileName, int lineWidth);
    bool SaveTextToStream(const TQXUnicodeString& path, fw::TStream& stream, int lineWidth, bool selectionOnly,
        bool textOnly, TQXCodePage codePage);
    bool SaveTextToStreamW(const TQXUnicodeString& path, fw::TStream& stream, int lineWidth, bool selectionOnly,
        bool textOnly, bool writeSignature);
    // Markdown (formats/markdown/fmxFolian.Markdown.cpp): the root document's writer. `codePage` is 1200
    // for UTF-16, 65001 for UTF-8, else an ANSI page.
    bool SaveMarkdownToStream(
        fw::TStream& stream, const TQXUnicodeString& path, bool selectionOnly, TQXCodePage codePage);
    bool SaveMarkdown(const TQXUnicodeString& fileName, bool selectionOnly, TQXCodePage codePage);
    /// The selection as Markdown; empty without one.
    TQXUnicodeString GetSelMarkdown();
    /// Puts the selection on the clipboard as Markdown, in Unicode text and no other format.
    void CopyMarkdown();
    /// The Markdown settings of the root properties, made on first request.
    TQXMarkdownProperties* MarkdownProperties();
    /// Copies the values of `value` into the settings; null frees them, and defaults come back.
    void SetMarkdownProperties(const TQXMarkdownProperties* value);
    /// Detects the format among `allowedFormats` and replaces the document; see the file for the tests.
    /// `codePage` -1 means the default for the format.
    bool LoadFromStreamEx(fw::TStream& stream, TQXYesNoAuto isTextUnicode, TQXLoadFormats allowedFormats, bool& unicode,
        TQXLoadFormat& loadedFormat, const TQXUnicodeString& path, int codePage);
    bool LoadFromFileEx(const TQXUnicodeString& fileName, TQXYesNoAuto isTextUnicode, TQXLoadFormats allowedFormats,
        bool& unicode, TQXLoadFormat& loadedFormat, int codePage);
    bool LoadFromFile(const TQXUnicodeString& fileName, TQXYesNoAuto isTextUnicode, bool allowMarkdown, int codePage);
    bool LoadFromStream(fw::TStream& stream, TQXYesNoAuto isTextUnicode, bool allowMarkdown,
        const TQXUnicodeString& path, int codePage);

    // ---- RTF and DOCX reading (formats/rtf/fmxFolian.RTF.cpp) ----
    //
    // Loading adds to the document. Saving writes the headers and footers of the root properties too when
    // the RTF options ask for them and the whole document is saved.

    /// The RTF and DOCX import settings, made on first use from `GetRTFReadPropertiesClass`.
    virtual TQXRTFReaderProperties* GetRTFReadProperties();
    /// The class of the import settings: the page-layout host's when it names one.
    virtual fw::ClassRef<TQXRTFReaderProperties> GetRTFReadPropertiesClass();
    TQXRTFReaderProperties* RTFReadProperties() { return GetRTFReadProperties(); }
    /// Null frees the settings; anything else is copied into them.
    void SetRTFReadProperties(const TQXRTFReaderProperties* value);
    bool LoadRTFFromStream(fw::TStream& stream);
    bool LoadRTF(const TQXUnicodeString& fileName);
    /// Appends a DOCX package through the same import settings; its folder resolves linked pictures.
    bool LoadDocXFromStream(fw::TStream& stream);
    bool LoadDocX(const TQXUnicodeString& fileName);
    /// Appends Markdown; input in another code page than UTF-8 is converted first (formats/markdown/).
    /// `path` resolves relative pictures and links.
    bool LoadMarkdownFromStream(fw::TStream& stream, const TQXUnicodeString& path, TQXCodePage codePage);
    /// Appends a Markdown file in `codePage`; its folder resolves relative pictures and links.
    bool LoadMarkdown(const TQXUnicodeString& fileName, TQXCodePage codePage);
    bool SaveRTFToStream(fw::TStream& stream, bool selectionOnly);
    /// Creates or replaces the file; false when it cannot be created or writing fails.
    bool SaveRTF(const TQXUnicodeString& fileName, bool selectionOnly);

    // ---- DOCX (formats/docx/fmxFolian.Docx.cpp) ----

    /// Writes the document (or the selection) as a DOCX package; false when anything failed.
    virtual bool SaveDocXToStream(fw::TStream& stream, bool selectionOnly);
    /// Creates or replaces the file; false when it cannot be created or writing fails, and a regular
    /// file that was partly written is deleted.
    bool SaveDocX(const TQXUnicodeString& fileName, bool selectionOnly);

    // ---- HTML (formats/html/fmxFolian.Html.cpp) ----
    //
    // Pages are written from the root document with the viewer's colour, background and margins. The
    // forms with an option set take the legacy options; the others take `HTMLSaveProperties`.

    /// The export settings of the root properties, made on first use.
    TQXHTMLSaveProperties* HTMLSaveProperties() const;
    /// Null frees the settings; anything else is copied into them.
    void SetHTMLSaveProperties(const TQXHTMLSaveProperties* value);
    /// The writer with CSS into a file (created or replaced); false on any failure.
    bool SaveHTMLEx(const TQXUnicodeString& fileName, const TQXUnicodeString& title,
        const TQXUnicodeString& imagesPrefix, const TQXUnicodeString& extraStyles, const TQXUnicodeString& externalCSS,
        const TQXUnicodeString& cpPrefix, TQXSaveOptions options);
    bool SaveHTMLToStreamEx(fw::TStream& stream, const TQXUnicodeString& path, const TQXUnicodeString& title,
        const TQXUnicodeString& imagesPrefix, const TQXUnicodeString& extraStyles, const TQXUnicodeString& externalCSS,
        const TQXUnicodeString& cpPrefix, TQXSaveOptions options);
    /// The simplified writer.
    bool SaveHTML(const TQXUnicodeString& fileName, const TQXUnicodeString& title, const TQXUnicodeString& imagesPrefix,
        TQXSaveOptions options);
    bool SaveHTMLToStream(fw::TStream& stream, const TQXUnicodeString& path, const TQXUnicodeString& title,
        const TQXUnicodeString& imagesPrefix, TQXSaveOptions options);
    /// With `HTMLSaveProperties`; the title, description and author come from the document parameters.
    bool SaveHTMLToStream(fw::TStream& stream, const TQXUnicodeString& path, TQXHTMLSavingPart part);
    bool SaveHTML(const TQXUnicodeString& fileName, TQXHTMLSavingPart part);
    /// The part that legacy options ask for.
    static TQXHTMLSavingPart GetHTMLSavingPart(TQXSaveOptions options);
    /// Saves a picture beside an HTML or Markdown page and returns its location.
    virtual TQXUnicodeString SavePicture(TQXSaveFormat saveFormat, const TQXUnicodeString& imagesPrefix,
        const TQXUnicodeString& path, int& imgSaveNo, bool overrideFiles, bool inlineImage, fw::TAlphaColor backColor,
        TQXGraphicFM* graphic, bool isBackground);
    // Loading adds to the document; the root properties hold the import settings.

    /// The HTML import settings, made on first use.
    TQXHTMLReaderProperties* HTMLReadProperties();
    /// Null frees the settings; anything else is copied into them.
    void SetHTMLReadProperties(const TQXHTMLReaderProperties* value);
    /// The stream is not taken as XHTML; `codePage` 0 lets the reader detect the encoding.
    bool LoadHTMLFromStream(fw::TStream& stream, const TQXUnicodeString& path, TQXCodePage codePage);
    /// The file's folder is the base path; an extension of ".xhtml" or ".xml" marks it as XHTML.
    bool LoadHTML(const TQXUnicodeString& fileName, TQXCodePage codePage);

    // ---- Deferred events (fmxFolian.Messages.cpp) ----

    /// Copies the host's handlers from another viewer.
    void AssignEvents(const TCustomFolian& source);
    /// The host's triple-click handling: the root document selects the paragraph.
    void TripleClick();

    // ---- Settings, handler lists, coordinates (fmxFolian.Settings.cpp) ----

    TQXDataRootProperties* RootProperties() const;
    TQXTabNavigationType TabNavigation() const;
    void SetTabNavigation(TQXTabNavigationType value);
    int FirstJumpNo() const;
    void SetFirstJumpNo(int value);
    bool DarkMode() const;
    void SetDarkMode(bool value);
    bool UseFMXThemes() const;
    void SetUseFMXThemes(bool value);
    float ZoomPercent() const;
    void SetZoomPercent(float value);
    void SetIntProperty(TQXIntProperty prop, int value);
    int GetIntProperty(TQXIntProperty prop);
    void SetFloatProperty(TQXFloatProperty prop, double value);
    double GetFloatProperty(TQXFloatProperty prop);
    void SetStrProperty(TQXStrProperty prop, const TQXUnicodeString& value);
    TQXUnicodeString GetStrProperty(TQXStrProperty prop);

    void RegisterStyleTemplatesChangeHandler(fw::TComponent* component, fw::TNotifyEvent event) override;
    void UnregisterStyleTemplatesChangeHandler(fw::TComponent* component) override;
    bool SetInsertControlHandler(const TQXControlEvent& event) override;
    void RegisterHScrollHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnregisterHScrollHandler(fw::TComponent* component);
    void RegisterVScrollHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnregisterVScrollHandler(fw::TComponent* component);
    void RegisterSaveHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnRegisterSaveHandler(fw::TComponent* component);
    void RegisterClearHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnRegisterClearHandler(fw::TComponent* component);
    void RegisterResizeHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnregisterResizeHandler(fw::TComponent* component);
    void RegisterBeforeResizeHandler(fw::TComponent* component, fw::TNotifyEvent event);
    void UnregisterBeforeResizeHandler(fw::TComponent* component);
    /// For a root viewer: runs the save handlers, or the clear handlers.
    void DoBeforeSaving();
    void DoOnClear();

    /// Between the viewer's client coordinates and the root document's.
    fw::TPointF ClientToDocument(fw::TPointF p);
    fw::TPointF DocumentToClient(fw::TPointF p);
    /// A client point in the unrotated coordinates of `data`, the root document or one nested in it; the
    /// padding and the scroll offsets are taken off once.
    fw::TPointF ClientToDocumentOf(TCustomQXFormattedData& data, fw::TPointF p);
    /// The item at a client point, nested documents searched; true when one was found.
    bool GetItemAt(float x, float y, TCustomQXFormattedData*& qxData, int& itemNo, int& offsetInItem, bool strict);
    /// Repaints the viewer.
    void FullInvalidate();
    /// The outermost viewer (of the absolute root document) and the viewer of this document's root.
    TCustomFolian* GetAbsRootFolian();
    TCustomFolian* GetRootFolian();
    /// The innermost chosen nested document, starting from the root data.
    TCustomQXFormattedData* GetTopLevelQXData();

    // ---- Live spelling (spelling/fmxFolian.LiveSpelling.cpp) ----
    //
    // Only a root viewer has a live-spelling thread; nested documents and a table cell's in-place editor
    // use the thread of the viewer of the absolute root document. Positions are told to it in the source
    // documents (a cell, not its editor's copy).

    /// Starts checking the whole document again from its first item, removing the marks made before;
    /// nothing on a nested viewer, without a style sheet or without a spelling event or service.
    void StartLiveSpelling() override;
    /// Ends the thread and removes every mark, then repaints; nothing when live spelling never started.
    void ClearLiveSpellingResults() override;
    /// Lets a paused thread go on after a change, once the edits have stopped for a moment.
    void ResumeLiveSpelling();
    /// Removes the marks of every occurrence of exactly `aWord`; repaints when one went.
    void LiveSpellingValidateWord(const TQXUnicodeString& aWord) override;
    /// Keeps a checked text item's marks right after `ch` was typed at 1-based `index`.
    void AdjustLiveSpellingOnKeyPress(TCustomQXData* qxData, int itemNo, int index, TQXUnicodeChar ch);
    /// Keeps a checked text item's marks right after `count` characters at `index` were deleted.
    void AdjustLiveSpellingOnDelete(TCustomQXData* qxData, int itemNo, int index, int count);
    /// Checks the item again at once when a word of it was modified.
    void LiveSpellingCheckCurrentItem(TCustomQXData* qxData, int itemNo);
    /// The thread restarts from this position when it next goes on.
    void LaterSetBackLiveSpellingTo(TCustomQXData* qxData, int itemNo, int offs);
    /// `qxData` is being removed.
    void RemoveQXDataFromLiveSpelling(TCustomQXData* qxData);
    /// Waits until no word check of live spelling is under way, as `ChangeSpellingCheck` does.
    void SetSpellingCheckEvent(const TQXSpellingCheckEvent& event) override;
    bool IsLiveSpellingCheckEventAssigned() override;
    /// Runs `change` while no word check of live spelling is under way, then lets the thread go on as before:
    /// for a change of the service that checks words, or of what the handler calls.
    void ChangeSpellingCheck(const std::function<void()>& change);
    /// The thread of the viewer of the absolute root document, or null.
    virtual TQXWordEnumThread* GetRootWordEnumThread();
    /// This viewer's own thread, or null.
    TQXWordEnumThread* WordEnumThread() const { return FWordEnumThread.get(); }

    // ---- Animation (fmxFolian.Animation.cpp) ----

    TQXAnimationMode AnimationMode() const { return FAnimationMode; }
    /// Other than disabled: every picture item updates its animator; disabled: `KillAnimators`.
    void SetAnimationMode(TQXAnimationMode value);
    /// Plays the animators; one inserted later plays at once.
    void StartAnimation();
    void StopAnimation();
    /// Stops, then frees every animator and their list.
    void KillAnimators();
    /// Every animator back to its first frame.
    void ResetAnimation();
    /// Makes the animation timer on first use and sets it to the shortest time until an animator is due.
    void ActivateAnimationTimer();
    /// Frees the animation timer; may run inside its own tick.
    void DeactivateAnimationTimer();
    fw::TTimer* AnimationTimer() const { return FAnimationTimer.get(); }

    // ---- Document property, settings by name, units and lists (fmxFolian.Document.cpp) ----

    /// The whole document as one persistent value.
    TQXDocumentProperty* Document() const { return FDocument.get(); }
    /// Assigns into the existing property.
    void SetDocument(const TQXDocumentProperty* value);
    TQXFOptions QXFOptions() const;
    void SetQXFOptions(TQXFOptions value);
    TQXFWarnings QXFWarnings() const;
    void SetQXFWarnings(TQXFWarnings value);
    TQXRTFOptions RTFOptions() const;
    void SetRTFOptions(TQXRTFOptions value);
    TQXFReaderStyleMode QXFTextStylesReadMode() const;
    void SetQXFTextStylesReadMode(TQXFReaderStyleMode value);
    TQXFReaderStyleMode QXFParaStylesReadMode() const;
    void SetQXFParaStylesReadMode(TQXFReaderStyleMode value);
    TQXUnicodeString Delimiters() const;
    void SetDelimiters(const TQXUnicodeString& value);
    TQXUnicodeString NoteText() const;
    void SetNoteText(const TQXUnicodeString& value);
    bool UseStyleTemplates() const;
    void SetUseStyleTemplates(bool value);
    TQXStyleTemplateInsertMode StyleTemplateInsertMode() const;
    void SetStyleTemplateInsertMode(TQXStyleTemplateInsertMode value);
    /// Made on first use; the setter assigns.
    TQXDocParameters* DocParameters();
    void SetDocParameters(const TQXDocParameters* value);
    virtual bool DocParametersAssigned();
    /// The document objects, made on first access; null in the setter frees them, anything else is assigned.
    TQXDocObjectCollection* DocObjects();
    void SetDocObjects(const TQXDocObjectCollection* value);
    /// The document objects if they were made, else null.
    TQXDocObjectCollection* DocObjectsIfMade() const { return FDocObjects.get(); }
    /// The text colour that the framework style gave; black without root properties.
    fw::TAlphaColor TextColorFromFMXStyle() const;
    /// The same, for the colour adaptation of theme colours: black text is drawn in it under `UseFMXThemes`.
    std::uint32_t GetTextColorFromFMXStyle() override { return TextColorFromFMXStyle(); }
    float RealDocumentPixelsPerInch() const;
    TCustomQXData* HeaderFooter(TQXHFType hfType, bool header) const;
    void SetHeader(TCustomQXData* qxData, TQXHFType headerType);
    void SetFooter(TCustomQXData* qxData, TQXHFType footerType);
    /// Data binding may link the document (edit link) and watch it (control value).
    bool CanObserve(int id) const;

    void DeleteUnusedStyles(bool textStyles, bool paraStyles, bool listStyles);
    void MarkStylesInUse(TQXDeleteUnusedStylesData& data);
    void DeleteMarkedStyles(TQXDeleteUnusedStylesData& data);
    bool GetItemExtraIntProperty(int itemNo, TQXExtraItemProperty prop, int& value);
    bool SetItemExtraIntProperty(int itemNo, TQXExtraItemProperty prop, int value);
    bool GetItemExtraStrProperty(int itemNo, TQXExtraItemStrProperty prop, TQXUnicodeString& value);
    bool SetItemExtraStrProperty(int itemNo, TQXExtraItemStrProperty prop, const TQXUnicodeString& value);
    bool GetItemExtraIntPropertyEx(int itemNo, int prop, int& value);
    bool SetItemExtraIntPropertyEx(int itemNo, int prop, int value);
    bool GetItemExtraStrPropertyEx(int itemNo, int prop, TQXUnicodeString& value);
    bool SetItemExtraStrPropertyEx(int itemNo, int prop, const TQXUnicodeString& value);
    /// Repaints when breaks were removed.
    void ClearSoftPageBreaks();
    /// Shows where the pages of a print component that prints this viewer begin (printing/fmxFolian.Printing.cpp).
    void AssignSoftPageBreaks(TCustomQXPrint& print);
    int SetListMarkerInfo(int itemNo, int listNo, int listLevel, int startFrom, int paraNo, bool useStartFrom);
    void RemoveListMarker(int itemNo);
    int GetListMarkerInfo(int itemNo, int& listNo, int& listLevel, int& startFrom, bool& useStartFrom);
    int GetLineNo(int itemNo, int itemOffs);

    /// Converts every length of the document and of the background from the style sheet's units to
    /// `newUnits`; the style sheet keeps its own.
    void ConvertDocToDifferentUnits(TQXStyleUnits newUnits);
    void ConvertDocToPixels() { ConvertDocToDifferentUnits(qxstuPixels); }
    void ConvertDocToTwips() { ConvertDocToDifferentUnits(qxstuTwips); }
    void ConvertDocToEMU() { ConvertDocToDifferentUnits(qxstuEMU); }
    /// Recount the list markers (numbering sequences) from the first and rebuild their texts.
    void RefreshListMarkers();
    void RefreshSequences();
    /// Scrolls the draw item into view: centred, or with the top of its line at the top. A page-layout host
    /// scrolls its pages itself.
    void ScrollToDrawItem(TCustomQXFormattedData& qxData, int drawItemNo, bool toCenter, bool smoothScroll);
    /// Tell a page-layout host to repaint (kind 0) or update (kind 2) this viewer's pages.
    void DoInvalidate();
    void DoUpdate();

    // ---- Accessors and stored-conditions of the published tables (fmxFolian.Published.cpp) ----

    /// Made on first use: reading a form fills them in place.
    TQXDocParameters* PublishedDocParameters() const;
    TQXRTFReaderProperties* PublishedRTFReadProperties() const;
    TQXHTMLSaveProperties* PublishedHTMLSaveProperties() const { return HTMLSaveProperties(); }
    TQXHTMLReaderProperties* PublishedHTMLReadProperties() const;
    TQXSmartPopupProperties* PublishedSmartPopupProperties() const;
    /// Unless 100 within 0.001.
    bool StoreZoomPercent() const;
    /// Unless all their values are defaults.
    bool StoreDocParameters() const;

    // ---- Smart popup button (fmxFolian.SmartPopup.cpp) ----

    /// Made on first use.
    TQXSmartPopupProperties* SmartPopupProperties();
    /// Null frees the settings (and first the button that uses them); otherwise they take its values.
    void SetSmartPopupProperties(const TQXSmartPopupProperties* value);
    /// Shows the button of the absolute root document, making it when there is none.
    void ShowSmartPopup();
    void HideSmartPopup();
    bool SmartPopupVisible();
    void SetSmartPopupVisible(bool value);
    /// Points the button at its item and places it; nothing in the viewer.
    virtual void SetSmartPopupTarget() { }
    /// Clicks the shown button when the key and shift state make its shortcut.
    void ClickSmartPopupOnShortCut(std::uint16_t key, fw::TShiftState shift);

    // ---- Background picture (fmxFolian.Document.cpp) ----

    /// The background properties' picture; setting copies the picture.
    TQXPictureFM* BackgroundPicture() const;
    void SetBackgroundPicture(const TQXPictureFM* value);
    /// The background picture as a bitmap (made empty on first use); setting copies the bitmap.
    fw::TBitmap& BackgroundBitmap();
    void SetBackgroundBitmap(const fw::TBitmap& value);

    // ---- Touch: selection handles, gestures and the loupe (fmxFolian.Touch.cpp) ----

    /// Self-drawn selection handles are shown.
    bool SelectionHandlesVisible();
    void SetSelectionHandlesVisible(bool value);
    /// A long tap at a point of the form selects the word there.
    virtual void LongTap(fw::TPointF p);
    /// On iOS a tap collapses the selection where it lands (after the framework's handling, which gets the
    /// point within the padding); elsewhere only the framework's handling runs.
    void Tap(fw::TPointF point) override;
    /// Selects the word at a client point and shows handles around it.
    virtual void SelectWordOnGesture(float x, float y);
    /// Puts the loupe over the start (`leftSide`) or the end of the selection.
    void SetLoupeAtSelection(bool leftSide, fw::TLoupeMode mode);
    /// Puts the loupe over a client point.
    void SetLoupeAt(float x, float y, fw::TLoupeMode mode);
    void ShowLoupe();
    void HideLoupe();
    /// The framework selection points made from the style ("leftselectionpoint", "rightselectionpoint",
    /// "caretpoint"); null where the style has none.
    fw::TSelectionPoint* StyleSelectionPoint(int kind) const;
    /// Hands those points to the root's selection-point driver.
    void ApplySelectionPointsTo(TQXFMXSelectionHandles& handles);
    /// The self-drawn handles exist and one is being dragged.
    bool SelfDrawnHandlesDragged();

    // ---- Events ----

    fw::TNotifyEvent OnSelect;
    TQXJumpEvent OnJump;
    TQXMouseUpDownEvent OnQXMouseDown;
    TQXMouseUpDownEvent OnQXMouseUp;
    TQXMouseMoveEvent OnQXMouseMove;
    TQXRightClickEvent OnQXRightClick;
    TQXDblClickEvent OnQXDblClick;
    TQXCheckpointEvent OnCheckpointVisible;
    TQXControlActionEvent OnControlAction;
    TQXGetItemCursorEvent OnGetItemCursor;
    TQXItemActionEvent OnItemAction;
    TQXItemHintEvent OnItemHint;
    TQXAddStyleEvent OnAddStyle;
    TQXPaintEvent OnPaint;
    TQXLoadCustomFormatEvent OnLoadCustomFormat;
    fw::TNotifyEvent OnLoadDocument;
    fw::TNotifyEvent OnNewDocument;
    fw::TNotifyEvent OnBeforeQXStyleChanged;
    fw::TNotifyEvent OnAfterQXStyleChanged;
    TQXGetPaginexInterfaceEvent OnGetPaginexInterface;
    TQXSmartPopupClickEvent OnSmartPopupClick;

protected:
    friend class TQXDocumentProperty;

    void Init() override;
    void Dispose() override;

    /// The class of the root document; the editor answers its own. Asked once, from `Init`.
    virtual fw::ClassRef<TFolianQXData> GetDataClass();
    fw::Owned<TCustomQXDocumentArea> CreateDocumentArea() override;
    void SetBiDiModeQX(TQXBiDiMode value) override;
    void AfterVScroll() override;
    void AfterHScroll() override;
    void AniMouseDown(bool touch, float x, float y) override;
    void AniMouseMove(bool touch, float x, float y) override;
    bool IsAddToContent(fw::TControl& child) const override;
    void ViewportPositionChange(fw::TPointF oldPosition, fw::TPointF newPosition, bool contentSizeChanged) override;
    void Resize() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    /// What the viewer takes from its framework style: the selection fill, the text colour and the
    /// selection points.
    void ReadStyleResources();

    virtual void DoFormat();
    virtual void DoOnSetDarkMode();
    /// The document property; the editor's is not stored by default. Called once, from `Init`.
    virtual fw::Owned<TQXDocumentProperty> CreateDocumentProperty();
    virtual bool IsDocumentStoredByDefault() { return true; }
    void ProcessGesture(fw::TGestureEventInfo& info, bool& handled) override;
    /// Makes the framework selection points from the style, or drops them when it has none.
    void ApplySelectionPointStyle();
    /// Frees the smart popup settings and the owned settings objects of the viewer, in their order.
    void DisposeSettings();

    /// Formats the root document on `canvas` with the flags of the formatting pass.
    void Format_(bool onlyResized, bool forceFormat, fw::TCanvas* canvas, bool onlyTail, bool noCaching,
        bool reformatting, bool callOnFormat);
    void ReformatOnResizing();
    /// Reformats when the viewport's width differs from the width of the last formatting; true when it did.
    bool ReformatIfWidthChanged();
    fw::TCanvas* FormatCanvas();

    // The internal popup menu (fmxFolian.PopupMenu.cpp).
    /// Builds the menu; called once, from `Init`.
    virtual void CreateInternalPopupMenu();
    /// Enables each item that has a click handler by `IsMenuItemEnabled`.
    virtual void DoBeforeShowInternalContextMenu();
    /// "copy" only while a selection exists; every other item.
    virtual bool IsMenuItemEnabled(fw::TMenuItem& item);
    /// Where the menu opens, in client coordinates; the viewer leaves it.
    virtual void AdjustPopupMenuPos(fw::TPointF& point) { (void)point; }
    void Menu_Copy(fw::TObject* sender);
    void Menu_SelectAll(fw::TObject* sender);
    fw::Owned<fw::TPopupMenu> FInternalPopupMenu;

    // Handlers of the deferred messages.
    void WMQXEvent(TQXMessage& msg);
    void WMQXSelectAll(TQXMessage& msg);
    /// Starts dragging the selection of the root data (fmxFolian.Selecting.cpp).
    void WMQXDragDrop(TQXMessage& msg);

    void DoOnBackgroundPictureChange(fw::TObject* sender);
    void DoOnScrollTimer(fw::TObject* sender);

    TQXDestroyInformer* FDestroyInformer = nullptr; ///< Not owned; told when the viewer goes.
    bool FResizing = false; ///< A resize is reformatting.
    fw::TAlphaColor FColor = 0;
    /// Width of the content rectangle at the last formatting; 0 after `ClearTemporal`.
    float FLastFormattedContentWidth = 0;
    fw::TCursor FQXCursor = 0;
    TQXOptions FOptions = {qxoAllowSelection, qxoScrollToEnd, qxoShowPageBreaks, qxoAutoCopyUnicodeText, qxoAutoCopyQXF,
        qxoAutoCopyImage, qxoAutoCopyRTF, qxoFormatInvalidate, qxoDblClickSelectsWord, qxoRClickDeselects,
        qxoShowGridLines, qxoFastFormatting, qxoDefaultSelectionFill};
    fw::Owned<TQXBackgroundProperties> FBackgroundProperties;
    /// Frees the RTF import settings where their class is known.
    struct TRTFReadPropertiesFree {
        void operator()(TQXRTFReaderProperties* properties) const noexcept;
    };
    std::unique_ptr<TQXRTFReaderProperties, TRTFReadPropertiesFree> FRTFReadProperties;
    /// Writes the document with its headers and footers on this viewer's style sheet; `fileName` names the
    /// target file, null for a stream.
    bool SaveRTFWithHeadersAndFooters(fw::TStream& stream, const TQXUnicodeString* fileName);
    /// Replaces the document with the RTF found at `start` of `stream` (8-bit, or UTF-16 with `utf16`);
    /// pictures named by relative paths are looked for in `path`.
    bool LoadDetectedRTF(fw::TStream& stream, std::int64_t start, bool utf16, const TQXUnicodeString& path);
    /// Replaces the document with the DOCX package at `start` of `stream`; `path` resolves linked pictures.
    bool LoadDetectedDocX(fw::TStream& stream, std::int64_t start, const TQXUnicodeString& path);
    fw::Owned<fw::TTimer> FScrollTimer;
    /// Runs while a width change has left paragraphs with lines of the earlier width, and lays them out a
    /// few at a time (fmxFolian.Formatting.cpp).
    fw::Owned<fw::TTimer> FLayoutTimer;
    void DoOnLayoutTimer(fw::TObject* sender);
    /// Tells a page-layout host that every document was formatted (true) or cleared (false).
    void UpdateHostPages(bool formatted);
    /// Tick count of the last double click, while a third press would make it a triple click.
    std::optional<std::uint64_t> FDblClickTime;
    TQXStyle* FStyle = nullptr; ///< Not owned; the style sheet tells us when it goes.

    void DoOnAnimationTimer(fw::TObject* sender);
    TQXAnimationMode FAnimationMode = qxaniManualStart;
    fw::Owned<fw::TTimer> FAnimationTimer;
    /// Finishes and frees the live-spelling thread, first thing when the viewer goes.
    void DisposeLiveSpelling();
    /// Frees the live-spelling thread where its class is known.
    struct TWordEnumThreadFree {
        void operator()(TQXWordEnumThread* thread) const noexcept;
    };
    std::unique_ptr<TQXWordEnumThread, TWordEnumThreadFree> FWordEnumThread;

private:
    fw::Owned<TFolianQXData> FQXData;
    fw::Owned<TQXDocumentProperty> FDocument;
    fw::Owned<TQXDocObjectCollection> FDocObjects;
    fw::Owned<TQXSmartPopupProperties> FSmartPopupProperties;
    fw::Owned<fw::TSelectionPoint> FStyleSelPoints[3];

    // A viewer that is no root and stands in no document has no root properties: its settings read as
    // those of new root properties, and setting them stores nothing.
    template <class T> T RootSetting(T TQXDataRootProperties::*member) const
    {
        if (const TQXDataRootProperties* props = RootProperties())
            return props->*member;
        return fw::Make<TQXDataRootProperties>(nullptr).get()->*member;
    }
    template <class T> void SetRootSetting(T TQXDataRootProperties::*member, const T& value)
    {
        if (TQXDataRootProperties* props = RootProperties())
            props->*member = value;
    }
};

/// The viewer with its properties published.
class TFolian : public TCustomFolian {
    FW_CLASS(TFolian, TCustomFolian)

public:
    using TCustomFolian::TCustomFolian;
    static void Publish(fw::Properties<TFolian>& table);
};

} // namespace folian
