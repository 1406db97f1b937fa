#pragma once

// The style sheet.
//
// Files of this unit:
//   fmxQXStyle.h                the component `TQXStyle`, the class references of new styles
//     fmxQXStyle.cpp            construction, collections, main sheet, settings, notifications
//     fmxQXStyle.Units.cpp      lengths in the sheet's units and their conversions
//     fmxQXStyle.Drawing.cpp    drawing hooks, hover, selection and grid colours, tab positions
//     formats/html/fmxQXStyle.Css.cpp   the CSS of the whole sheet
//     fmxQXStyle.SheetIni.cpp   the sheet's INI files
//   fmxQXStyle.Infos.h          style item and collection bases, merging, duplicates, `TQXUnitsRect`
//     fmxQXStyle.Infos.cpp
//   fmxQXStyle.TextStyles.h     text styles and their collection
//     fmxQXStyle.TextStyles.cpp     properties, comparison, component streams
//     fmxQXStyle.Similarity.cpp     similarity of text styles (weights: fmxQXMapWht.h), equality keys
//     fmxQXStyle.TextApply.cpp      applying a text style to a canvas
//     fmxQXStyle.TextDraw.cpp       drawing text by style, underlines
//     formats/rtf/fmxQXStyle.TextRtf.cpp, formats/docx/fmxQXStyle.TextOoxml.cpp   RTF and OOXML fragments
//     formats/html/fmxQXStyle.TextCss.cpp   CSS declarations
//     fmxQXStyle.TextIni.cpp        INI keys
//     fmxQXStyle.TextCollection.cpp the collection and its finders
//   fmxQXStyle.ParaStyles.h     paragraph styles, borders, backgrounds, tab stops and their collection
//     fmxQXStyle.ParaStyles.cpp, .ParaBorders.cpp, .Tabs.cpp, .ParaIni.cpp, .ParaCollection.cpp;
//     formats/rtf/fmxQXStyle.ParaRtf.cpp, formats/docx/fmxQXStyle.ParaOoxml.cpp, formats/html/fmxQXStyle.ParaCss.cpp
//   fmxQXStyle.ListStyles.h     list styles, levels, marker fonts, list CSS blocks
//     fmxQXStyle.ListStyles.cpp, .ListIni.cpp; formats/html/fmxQXStyle.ListCss.cpp
//   fmxQXStyle.Templates.h      style templates and their collection
//     fmxQXStyle.Templates.cpp, .TemplateFiles.cpp (copying, merging, INI, template files, streams)
//   fmxQXStyle.Storage.h        property storage, graphic-interface factory, writer primitives
//     fmxQXStyle.Storage.cpp
//   fmxQXStyle.Ini.h            INI value conventions
//     fmxQXStyle.Ini.cpp
//   fmxQXMapWht.h               similarity weights
//   fmxQXDefReadProps.h         default reading settings of the importers
//
// The sheet holds text, paragraph and list styles (documents refer to them by index), its settings in a
// property storage (its own, or the main sheet's when it names one), and the events through which a host
// replaces the default drawing of styled text, backgrounds, checkpoints, page breaks and paragraph
// backgrounds. Style lengths and `DefTabWidth` are integers in the sheet's `Units`.

#include "style/fmxQXStyle.Storage.h"

#include "framework/streaming/fwComponent.h"

#include <filesystem>
#include <optional>

namespace fw {
class TControl;
class TStream;
} // namespace fw

namespace folian {

class TCustomQXFormattedData;

/// The item classes of new style collections (and of styles made elsewhere). A host that changes them
/// before it creates sheets gets collections of its own classes.
extern TQXFontInfoClass DefQXFontInfoClass;
extern TQXParaInfoClass DefQXParaInfoClass;
extern TQXListInfoClass DefQXListInfoClass;

/// The style sheet component.
class TQXStyle : public fw::TComponent {
    FW_CLASS(TQXStyle, fw::TComponent)

public:
    explicit TQXStyle(fw::TComponent* owner) : TComponent(owner) { }
    static void Publish(fw::Properties<TQXStyle>& table);

    // --- Drawing context (fmxQXStyle.Drawing.cpp)
    //
    // Set just before the drawing events are raised (only when a handler is assigned) and never cleared.

    int ItemNo = 0; ///< The item being drawn.
    int OffsetInItem = 0; ///< The character offset of the drawn piece in its item.
    float XShiftParam = 0; ///< Left to the host.
    float YShiftParam = 0; ///< Left to the host.
    fw::Weak<fw::TPersistent> QXData; ///< The document of the item being drawn; null once it is gone.
    /// While true, styles neither stream their `StyleTemplateId` nor write it to INI files.
    bool IgnoreStyleTemplates = false;
    /// While true, the native format stores the templates even though this sheet names a main sheet.
    bool SaveStyleTemplatesForNonMain = false;

    // --- Events; each is optional. A handler that clears DoDefault suppresses the default work.

    TQXApplyStyleColorEvent OnApplyStyleColor;
    TQXApplyStyleEvent OnApplyStyle;
    TQXAfterApplyStyleEvent OnAfterApplyStyle;
    TQXDrawStyleTextEvent OnDrawStyleText;
    TQXStyleHoverSensitiveEvent OnStyleHoverSensitive;
    TQXDrawTextBackEvent OnDrawTextBack;
    TQXDrawCheckpointEvent OnDrawCheckpoint;
    TQXDrawPageBreakEvent OnDrawPageBreak;
    TQXDrawParaRectEvent OnDrawParaBack;

    // --- Style collections (fmxQXStyle.cpp)

    TFontInfos* TextStyles() const { return FTextStyles.get(); }
    TParaInfos* ParaStyles() const { return FParaStyles.get(); }
    TQXListInfos* ListStyles() const { return FListStyles.get(); }
    /// Copy the given collection into the sheet's own; the sheet's own collection itself does nothing.
    void SetTextStyles(TFontInfos* value);
    void SetParaStyles(TParaInfos* value);
    void SetListStyles(TQXListInfos* value);

    virtual TQXFontInfoClass GetTextStyleClass() const { return DefQXFontInfoClass; }
    virtual TQXParaInfoClass GetParaStyleClass() const { return DefQXParaInfoClass; }
    virtual TQXListInfoClass GetListStyleClass() const { return DefQXListInfoClass; }

    /// Six text styles: "Normal text", "Heading", "Subheading", "Keywords", "Jump 1", "Jump 2".
    void ResetTextStyles();
    /// Two paragraph styles: the default one and "Centered".
    void ResetParaStyles();
    /// A text style with the defaults; its index.
    int AddTextStyle();
    /// Later indices move down by one.
    void DeleteTextStyle(int index);
    /// The index of a text style equal to `style` in every property; a copy (not standard) is added when
    /// there is none, and then the index is the former count.
    virtual int FindTextStyle(const TFontInfo& style);
    virtual int FindParaStyle(const TParaInfo& style);
    /// Recomputes which properties of every paragraph, then text style differ from their templates.
    void UpdateModifiedProperties();

    // --- Templates and the main sheet (fmxQXStyle.cpp)

    /// The templates of the storage in use (the main sheet's when one is named).
    TQXStyleTemplateCollection* StyleTemplates() const;
    /// Copies `value` into the own collection; EFolianError while a main sheet is named.
    void SetStyleTemplates(TQXStyleTemplateCollection* value);
    /// Streamed only while no main sheet is named.
    bool StoreStyleTemplates() const { return FMainQXStyle == nullptr; }
    /// Nil when no main sheet is named.
    TQXStyle* MainQXStyle() const { return FMainQXStyle; }
    /// A sheet whose chain of main sheets leads back to this one counts as nil. Naming a main sheet
    /// discards the own settings; un-naming one keeps a copy of its settings, without templates.
    void SetMainQXStyle(TQXStyle* value);
    /// The storage in use: the end of the chain of main sheets, made on first use.
    TQXStylePropertyStorage& GetPropertyStorage();
    const TQXStylePropertyStorage& GetPropertyStorage() const;

    // --- Settings, all kept in the storage in use (fmxQXStyle.cpp)

    /// The interface through which the sheet's documents are measured and drawn. It goes with the storage
    /// in use, so take it anew for each episode rather than keeping it across a change of main sheet.
    TQXGraphicInterface& GetGraphicInterface() const { return *GetPropertyStorage().GraphicInterface(); }
    /// A new framework graphic interface, owned by the caller.
    static fw::Owned<TQXGraphicInterface> CreateSystemGraphicInterface();

    // Options by index; fw::EListError for a value that names no member of its enumeration.
    fw::TAlphaColor GetColorProperty(TQXStyleColorProperty index) const;
    void SetColorProperty(TQXStyleColorProperty index, fw::TAlphaColor value);
    bool StoreColorProperty(TQXStyleColorProperty index) const;
    TQXSeqType GetNumberingTypeProperty(TQXStyleNumberingTypeProperty index) const;
    void SetNumberingTypeProperty(TQXStyleNumberingTypeProperty index, TQXSeqType value);
    bool StoreNumberingTypeProperty(TQXStyleNumberingTypeProperty index) const;
    bool GetBooleanProperty(TQXStyleBooleanProperty index) const;
    void SetBooleanProperty(TQXStyleBooleanProperty index, bool value);
    bool StoreBooleanProperty(TQXStyleBooleanProperty index) const;

    fw::TAlphaColor Color() const { return GetColorProperty(qxscpBackgroundColor); }
    void SetColor(fw::TAlphaColor value) { SetColorProperty(qxscpBackgroundColor, value); }
    fw::TAlphaColor HoverColor() const { return GetColorProperty(qxscpHoverColor); }
    void SetHoverColor(fw::TAlphaColor value) { SetColorProperty(qxscpHoverColor, value); }
    fw::TAlphaColor CurrentItemColor() const { return GetColorProperty(qxscpCurrentItemColor); }
    void SetCurrentItemColor(fw::TAlphaColor value) { SetColorProperty(qxscpCurrentItemColor, value); }
    fw::TAlphaColor SelColor() const { return GetColorProperty(qxscpSelColor); }
    void SetSelColor(fw::TAlphaColor value) { SetColorProperty(qxscpSelColor, value); }
    fw::TAlphaColor SelTextColor() const { return GetColorProperty(qxscpSelTextColor); }
    void SetSelTextColor(fw::TAlphaColor value) { SetColorProperty(qxscpSelTextColor, value); }
    fw::TAlphaColor InactiveSelColor() const { return GetColorProperty(qxscpInactiveSelColor); }
    void SetInactiveSelColor(fw::TAlphaColor value) { SetColorProperty(qxscpInactiveSelColor, value); }
    fw::TAlphaColor InactiveSelTextColor() const { return GetColorProperty(qxscpInactiveSelTextColor); }
    void SetInactiveSelTextColor(fw::TAlphaColor value) { SetColorProperty(qxscpInactiveSelTextColor, value); }
    fw::TAlphaColor CheckpointColor() const { return GetColorProperty(qxscpCheckpointColor); }
    void SetCheckpointColor(fw::TAlphaColor value) { SetColorProperty(qxscpCheckpointColor, value); }
    fw::TAlphaColor CheckpointEvColor() const { return GetColorProperty(qxscpCheckpointEvColor); }
    void SetCheckpointEvColor(fw::TAlphaColor value) { SetColorProperty(qxscpCheckpointEvColor, value); }
    fw::TAlphaColor PageBreakColor() const { return GetColorProperty(qxscpPageBreakColor); }
    void SetPageBreakColor(fw::TAlphaColor value) { SetColorProperty(qxscpPageBreakColor, value); }
    fw::TAlphaColor SoftPageBreakColor() const { return GetColorProperty(qxscpSoftPageBreakColor); }
    void SetSoftPageBreakColor(fw::TAlphaColor value) { SetColorProperty(qxscpSoftPageBreakColor, value); }
    fw::TAlphaColor LiveSpellingColor() const { return GetColorProperty(qxscpLiveSpellingColor); }
    void SetLiveSpellingColor(fw::TAlphaColor value) { SetColorProperty(qxscpLiveSpellingColor, value); }
    fw::TAlphaColor FloatingLineColor() const { return GetColorProperty(qxscpFloatingLineColor); }
    void SetFloatingLineColor(fw::TAlphaColor value) { SetColorProperty(qxscpFloatingLineColor, value); }
    fw::TAlphaColor SpecialCharactersColor() const { return GetColorProperty(qxscpSpecialCharactersColor); }
    void SetSpecialCharactersColor(fw::TAlphaColor value) { SetColorProperty(qxscpSpecialCharactersColor, value); }
    fw::TAlphaColor GridColor() const { return GetColorProperty(qxscpGridColor); }
    void SetGridColor(fw::TAlphaColor value) { SetColorProperty(qxscpGridColor, value); }
    fw::TAlphaColor GridReadOnlyColor() const { return GetColorProperty(qxscpGridReadOnlyColor); }
    void SetGridReadOnlyColor(fw::TAlphaColor value) { SetColorProperty(qxscpGridReadOnlyColor, value); }
    fw::TAlphaColor FieldHighlightColor() const { return GetColorProperty(qxscpFieldHighlightColor); }
    void SetFieldHighlightColor(fw::TAlphaColor value) { SetColorProperty(qxscpFieldHighlightColor, value); }
    fw::TAlphaColor DisabledFontColor() const { return GetColorProperty(qxscpDisabledFontColor); }
    void SetDisabledFontColor(fw::TAlphaColor value) { SetColorProperty(qxscpDisabledFontColor, value); }

    TQXSeqType FootnoteNumbering() const { return GetNumberingTypeProperty(qxsntpFootnote); }
    void SetFootnoteNumbering(TQXSeqType value) { SetNumberingTypeProperty(qxsntpFootnote, value); }
    TQXSeqType EndnoteNumbering() const { return GetNumberingTypeProperty(qxsntpEndnote); }
    void SetEndnoteNumbering(TQXSeqType value) { SetNumberingTypeProperty(qxsntpEndnote, value); }
    TQXSeqType SidenoteNumbering() const { return GetNumberingTypeProperty(qxsntpSidenote); }
    void SetSidenoteNumbering(TQXSeqType value) { SetNumberingTypeProperty(qxsntpSidenote, value); }

    bool DefaultUnicodeStyles() const { return GetBooleanProperty(qxsbpDefaultUnicodeStyles); }
    void SetDefaultUnicodeStyles(bool value) { SetBooleanProperty(qxsbpDefaultUnicodeStyles, value); }
    bool FullRedraw() const { return GetBooleanProperty(qxsbpFullRedraw); }
    void SetFullRedraw(bool value) { SetBooleanProperty(qxsbpFullRedraw, value); }
    bool UseSound() const { return GetBooleanProperty(qxsbpUseSound); }
    void SetUseSound(bool value) { SetBooleanProperty(qxsbpUseSound, value); }
    bool FootnotePageReset() const { return GetBooleanProperty(qxsbpFootnotePageReset); }
    void SetFootnotePageReset(bool value) { SetBooleanProperty(qxsbpFootnotePageReset, value); }

    int SpacesInTab() const;
    void SetSpacesInTab(int value);
    TQXStyleLength DefTabWidth() const;
    void SetDefTabWidth(TQXStyleLength value);
    fw::TCursor JumpCursor() const;
    void SetJumpCursor(fw::TCursor value);
    fw::TCursor LineSelectCursor() const;
    void SetLineSelectCursor(fw::TCursor value);
    TQXOpacity SelOpacity() const;
    void SetSelOpacity(TQXOpacity value);
    TQXPenStyle GridStyle() const;
    void SetGridStyle(TQXPenStyle value);
    TQXPenStyle GridReadOnlyStyle() const;
    void SetGridReadOnlyStyle(TQXPenStyle value);
    TQXSelectionMode SelectionMode() const;
    void SetSelectionMode(TQXSelectionMode value);
    TQXSelectionStyle SelectionStyle() const;
    void SetSelectionStyle(TQXSelectionStyle value);
    TQXTextBackgroundKind TextBackgroundKind() const;
    void SetTextBackgroundKind(TQXTextBackgroundKind value);
    TQXFieldHighlightType FieldHighlightType() const;
    void SetFieldHighlightType(TQXFieldHighlightType value);
    TQXLineWrapMode LineWrapMode() const;
    void SetLineWrapMode(TQXLineWrapMode value);
    TQXCodePage DefCodePage() const;
    void SetDefCodePage(TQXCodePage value);
    /// The built-in picture until another is set; setting keeps a copy.
    TQXPictureFM* InvalidPicture();
    void SetInvalidPicture(TQXPictureFM* value);
    /// Streamed only when it is not the built-in picture.
    bool StoreInvalidPicture() const { return GetPropertyStorage().HasOwnInvalidPicture(); }
    /// Setting it converts nothing (see `ConvertToDifferentUnits`).
    TQXStyleUnits Units() const;
    void SetUnits(TQXStyleUnits value);
    int UnitsPixelsPerInch() const;
    /// Values of 0 or less are ignored.
    void SetUnitsPixelsPerInch(int value);
    TQXSelectionHandleKind SelectionHandleKind() const;
    void SetSelectionHandleKind(TQXSelectionHandleKind value);
    bool ParaBackAroundContent() const;
    void SetParaBackAroundContent(bool value);

    // --- Units of measure (fmxQXStyle.Units.cpp)
    //
    // v in the sheet's units unless said otherwise. "Minimum": a non-zero v never gives less in magnitude
    // than the minimum, with v's sign. "Non-zero": a non-zero v never rounds to 0. Integer results are
    // rounded half to even and saturate at the 32-bit range.

    float GetAsPixels(TQXStyleLength value, float pixelsPerInch, float minNonZeroValue) const;
    float GetAsDevicePixelsX(TQXStyleLength value, const TQXScreenAndDevice* psad, float pixelsPerInch,
        float minNonZeroValue, bool aligned) const;
    float GetAsDevicePixelsX(
        TQXStyleLength value, const TQXScreenAndDevice& sad, float minNonZeroValue, bool aligned) const;
    float GetAsDevicePixelsY(TQXStyleLength value, const TQXScreenAndDevice* psad, float pixelsPerInch,
        float minNonZeroValue, bool aligned) const;
    float GetAsDevicePixelsY(
        TQXStyleLength value, const TQXScreenAndDevice& sad, float minNonZeroValue, bool aligned) const;
    float StandardPixelsToDevicePixelsX(
        TQXStyleLength value, const TQXScreenAndDevice& sad, float minNonZeroValue) const;
    float StandardPixelsToDevicePixelsX(
        TQXStyleLength value, const TQXScreenAndDevice* psad, float pixelsPerInch, float minNonZeroValue) const;
    float StandardPixelsToDevicePixelsY(
        TQXStyleLength value, const TQXScreenAndDevice& sad, float minNonZeroValue) const;
    float StandardPixelsToDevicePixelsY(
        TQXStyleLength value, const TQXScreenAndDevice* psad, float pixelsPerInch, float minNonZeroValue) const;
    float StandardPixelsToPixels(TQXStyleLength value, float pixelsPerInch) const;
    static float HTMLPixelsToPixels(TQXStyleLength value, float pixelsPerInch);

    TQXPixelLength GetAsStandardPixels(TQXStyleLength value) const;
    TQXPixelLength GetAsHTMLPixels(TQXStyleLength value) const;
    TQXPixelLength GetAsStandardPixelsEx(TQXStyleLength value, TQXStyleUnits units, int minNonZeroValue) const;
    int GetAsTwips(TQXStyleLength value) const;
    int GetAsTwipsEx(TQXStyleLength value, TQXStyleUnits units) const;
    int GetAsEMU(TQXStyleLength value) const;
    int GetAsEMUEx(TQXStyleLength value, TQXStyleUnits units) const;
    double GetAsPoints(TQXStyleLength value) const;

    /// From the sheet's units to `units`.
    TQXStyleLength GetAsDifferentUnits(TQXStyleLength value, TQXStyleUnits units) const;
    TQXStyleLength GetAsDifferentUnitsEx(TQXStyleLength value, TQXStyleUnits oldUnits, TQXStyleUnits newUnits) const;
    /// From `units` to the sheet's units.
    TQXStyleLength DifferentUnitsToUnits(TQXStyleLength value, TQXStyleUnits units) const;
    TQXStyleLength StandardPixelsToUnits(TQXPixelLength value) const;
    int StandardPixelsToTwips(TQXPixelLength value) const;
    int StandardPixelsToEMU(TQXPixelLength value) const;
    TQXPixelLength TwipsToStandardPixels(int value) const;
    TQXPixelLength EMUToStandardPixels(int value) const;
    TQXStyleLength TwipsToUnits(int value) const;
    TQXStyleLength TwipsToUnitsEx(int value, TQXStyleUnits units) const;
    static TQXStyleLength TwipsToUnitsExEx(int value, TQXStyleUnits units, int unitsPixelsPerInch);
    TQXStyleLength EMUToUnits(int value) const;
    TQXStyleLength EMUToUnitsEx(int value, TQXStyleUnits units) const;
    static TQXStyleLength EMUToUnitsExEx(int value, TQXStyleUnits units, int unitsPixelsPerInch);

    TQXStyleLength PixelsToUnits(float value, float pixelsPerInch) const;
    TQXStyleLength PixelsToUnitsEx(float value, float pixelsPerInch, TQXStyleUnits units) const;
    TQXStyleLength HTMLPixelsToUnits(float value) const;
    TQXPixelLength PixelsToStandardPixels(float value, float pixelsPerInch) const;
    TQXPixelLength HTMLPixelsToStandardPixels(float value) const;
    TQXPixelLength StandardPixelsToHTMLPixels(TQXPixelLength value) const;

    TQXLength GetAsQXUnits(TQXStyleLength value, TQXUnits qxUnits) const;
    TQXLength GetAsQXUnitsEx(TQXStyleLength value, TQXStyleUnits units, TQXUnits qxUnits) const;
    /// A pixels per inch of 0 or less means `UnitsPixelsPerInch`.
    TQXStyleLength QXUnitsToUnits(TQXLength value, TQXUnits qxUnits, int qxUnitsPixelsPerInch) const;
    TQXStyleLength QXUnitsToUnitsEx(
        TQXLength value, TQXUnits qxUnits, TQXStyleUnits units, int qxUnitsPixelsPerInch) const;
    TQXStyleLength HTMLQXUnitsToUnits(TQXLength value, TQXUnits qxUnits) const;
    TQXPixelLength QXUnitsToStandardPixels(TQXLength value, TQXUnits qxUnits) const;
    TQXLength StandardPixelsToQXUnits(TQXPixelLength value, TQXUnits qxUnits) const;

    /// "15px" for a sheet in pixels, else points such as "10.5pt".
    fw::AnsiString GetCSSSize(TQXStyleLength value) const;
    fw::UnicodeString GetCSSSizeW(TQXStyleLength value) const;
    fw::AnsiString GetCSSSizeInPoints(TQXStyleLength value) const;

    /// Converts every length of the sheet (the main sheet's too, with its templates, when one is named)
    /// and then sets `Units`.
    void ConvertToDifferentUnits(TQXStyleUnits newUnits);
    void ConvertToTwips() { ConvertToDifferentUnits(qxstuTwips); }
    void ConvertToPixels() { ConvertToDifferentUnits(qxstuPixels); }
    void ConvertToEMU() { ConvertToDifferentUnits(qxstuEMU); }

    // --- Drawing hooks and tab positions (fmxQXStyle.Drawing.cpp)
    //
    // Each operation raises its event first; the default work runs unless the handler clears DoDefault.
    // Canvases are those of the episode in progress; coordinates are its device pixels.

    /// Puts text style `styleNo` on the canvas (`OnApplyStyle`, then `OnAfterApplyStyle` after the default).
    void ApplyStyle(TQXFMXCanvas& canvas, int styleNo, TQXBiDiMode defBiDiMode, bool canUseCustomPPI,
        bool canUseFontQuality, const TQXExtraFontInfo* extraFontInfo, bool ignoreSubSuperScript, bool toFormatCanvas,
        bool useVerticalFont, const TQXScreenAndDevice* psad, float pixelsPerInch);
    /// Text and background colours; with a translucent selection, selected text keeps its own colours.
    void ApplyStyleColor(TQXFMXCanvas& canvas, int styleNo, TQXTextDrawStates drawState, bool printing,
        TQXColorMode colorMode, bool darkMode, fw::TControl* control);
    void ApplyStyleBackColor(TQXFMXCanvas& canvas, int styleNo, TQXTextDrawStates drawState, bool printing,
        TQXColorMode colorMode, bool darkMode, fw::TControl* control);
    void ApplyStyleTextColor(TQXFMXCanvas& canvas, int styleNo, TQXTextDrawStates drawState, bool printing,
        TQXColorMode colorMode, bool darkMode, fw::TControl* control);
    /// Draws a piece of text of item `itemNo` of document `qxData` in its style.
    void DrawStyleText(const TQXUnicodeString& s, TQXFMXCanvas& canvas, int itemNo, int offsetInItem, int styleNo,
        fw::TPersistent* qxData, float spaceAtLeft, float left, float top, float width, float height, float drawOffsY,
        float textWidth, int spaceCount, TQXTextDrawStates drawState, bool printing, bool previewCorrection,
        bool forMetafile, TQXColorMode colorMode, bool darkMode, TQXBiDiMode defBiDiMode, TQXFMXCanvas* refCanvas,
        int leftNoExpIndex, int rightNoExpIndex, const TQXScreenAndDevice* psad, fw::TControl* control);
    /// Draws the selected characters `index1` to `index2` (1-based, inclusive) of a piece: again in selected
    /// colours, clipped to them, or, with a translucent selection, the selection colour over them.
    void DrawSelectedStyleText(const TQXUnicodeString& s, TQXFMXCanvas& canvas, int itemNo, int offsetInItem,
        int styleNo, fw::TPersistent* qxData, float spaceAtLeft, float left, float top, float width, float height,
        float drawOffsY, float textWidth, int spaceCount, TQXTextDrawStates drawState, bool printing,
        bool previewCorrection, bool forMetafile, TQXColorMode colorMode, bool darkMode, TQXBiDiMode defBiDiMode,
        TQXFMXCanvas* refCanvas, int index1, int index2, int leftNoExpIndex, int rightNoExpIndex, fw::TControl* control,
        bool selectionColorApplied);
    /// With `qxtbkSimple` the default background is painted even when the handler clears DoDefault.
    void DrawTextBack(TQXFMXCanvas& canvas, int itemNo, int styleNo, fw::TPersistent* qxData, float left, float top,
        float width, float height, TQXTextDrawStates drawState, bool printing, TQXColorMode colorMode, bool darkMode,
        fw::TControl* control);
    void DrawParaBack(TQXFMXCanvas& canvas, int paraNo, const fw::TRectF& rect, bool printing, TQXColorMode colorMode,
        bool darkMode, bool useOpacity, fw::TControl* control);
    // Marks of checkpoints and page breaks (formatting/fmxQXStyle.Marks.cpp). Their colours are adapted to
    // the document `qxData`: to its page-layout host's colour mode, its theme and its dark mode.

    /// A checkpoint at (x, y): a dotted line from `areaLeft` for `width`, with a small circle for an item's
    /// checkpoint (`itemNo` >= 0; x is -1 for the checkpoint at the end of the document).
    void DrawCheckpoint(TQXFMXCanvas& canvas, float x, float y, float areaLeft, float width,
        TCustomQXFormattedData* qxData, int itemNo, float xShift, bool raiseEvent, fw::TControl* control);
    /// A page-break line at `y` across the document, with a small mark hanging below its right end.
    void DrawPageBreak(TQXFMXCanvas& canvas, float y, float xShift, TQXPageBreakType pageBreakType,
        fw::TControl* control, TCustomQXFormattedData* qxData, int itemNo);
    /// The height from the top of the text to the bottom of its underline, with the style applied.
    float GetHeightWithUnderline(TQXFMXCanvas& canvas, int styleNo);

    bool StyleHoverSensitive(int styleNo);
    fw::TAlphaColor GetHoverColor(int styleNo) const;
    fw::TAlphaColor GetHoverColorByColor(fw::TAlphaColor color) const;
    fw::TAlphaColor GetSelectionColor(bool focused, bool background) const;
    void GetGridAttributes(bool editing, fw::TAlphaColor& gridColor, TQXPenStyle& gridStyle) const;
    /// The next tab stop after `x` (device pixels) in a paragraph of style `paraNo`: a stop of the style,
    /// the indent, or the next multiple of `DefTabWidth` from the left margin.
    void GetNextTab(int paraNo, float x, const TQXScreenAndDevice& sad, float& position, TQXUnicodeString& leader,
        TQXTabAlign& align, TQXBiDiMode defBiDiMode, float leftIndent, float rightIndent, float leftMargin) const;

    // --- INI files (fmxQXStyle.SheetIni.cpp)

    /// Fails and leaves the sheet as it was when the file is damaged.
    void SaveINI(const std::filesystem::path& fileName, fw::UnicodeView section);
    void LoadINI(const std::filesystem::path& fileName, fw::UnicodeView section);
    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section);
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section);

    // --- CSS (formats/html/fmxQXStyle.Css.cpp)

    /// A class for every text style (with hover rules), paragraph style and list level.
    void SaveCSSToStream(fw::TStream& stream, TQXSaveCSSOptions options, TQXHTMLEncoding encoding, fw::ByteView indent);
    /// False on any failure; a file created before it stays.
    bool SaveCSS(const std::filesystem::path& fileName, TQXSaveCSSOptions options, TQXHTMLEncoding encoding);

    // --- Component

    void Notification(fw::TComponent* component, fw::TOperation operation) override;
    /// Relinks the templates' parents, children and next templates from their ids.
    void Loaded() override;

protected:
    /// Makes the sheet's own storage.
    virtual fw::Owned<TQXStylePropertyStorage> CreatePropertyStorage();
    void Init() override;
    void Dispose() override;

private:
    /// True when `sheet` is this one or lies on its chain of main sheets.
    bool LeadsTo(const TQXStyle* sheet) const;
    void SetMainQXStyleLink(TQXStyle* value);
    /// The hover rule of a hypertext style, when it has one.
    void SaveHoverCSS(fw::TStream& stream, const TFontInfo& style, const TFontInfo* base, fw::ByteView indent) const;
    /// Raises `OnApplyStyleColor`; false when the handler cleared DoDefault.
    bool RaiseApplyStyleColor(TQXFMXCanvas& canvas, int styleNo, TQXTextDrawStates drawState, TQXColoredParts applyTo,
        bool printing, TQXColorMode colorMode, bool darkMode);
    /// A length in device pixels at that resolution, with the minimum rule.
    float LengthToDevicePixels(
        TQXStyleLength value, double devicePixelsPerInch, float minNonZeroValue, bool aligned) const;
    /// The sheet's own styles (and placeholders) from `oldUnits` to `newUnits`.
    void ConvertOwnStyles(TQXStyleUnits oldUnits, TQXStyleUnits newUnits);
    // The published form of the indexed settings.
    template <TQXStyleColorProperty P> fw::TAlphaColor ColorOf() const { return GetColorProperty(P); }
    template <TQXStyleColorProperty P> void SetColorOf(const fw::TAlphaColor& value) { SetColorProperty(P, value); }
    template <TQXStyleColorProperty P> bool StoreColorOf() const { return StoreColorProperty(P); }
    template <TQXStyleNumberingTypeProperty P> TQXSeqType NumberingOf() const { return GetNumberingTypeProperty(P); }
    template <TQXStyleNumberingTypeProperty P> void SetNumberingOf(const TQXSeqType& value)
    {
        SetNumberingTypeProperty(P, value);
    }
    template <TQXStyleNumberingTypeProperty P> bool StoreNumberingOf() const { return StoreNumberingTypeProperty(P); }
    template <TQXStyleBooleanProperty P> bool BooleanOf() const { return GetBooleanProperty(P); }
    template <TQXStyleBooleanProperty P> void SetBooleanOf(const bool& value) { SetBooleanProperty(P, value); }
    template <TQXStyleBooleanProperty P> bool StoreBooleanOf() const { return StoreBooleanProperty(P); }
    template <TQXStyleColorProperty P> static void PublishColor(fw::Properties<TQXStyle>& table, std::string_view name);

    TQXPictureFM* PublishedInvalidPicture() const { return const_cast<TQXStyle*>(this)->InvalidPicture(); }

    TQXStyle* FMainQXStyle = nullptr;
    fw::Owned<TFontInfos> FTextStyles;
    fw::Owned<TParaInfos> FParaStyles;
    fw::Owned<TQXListInfos> FListStyles;
    mutable fw::Owned<TQXStylePropertyStorage> FPropertyStorage;
};

// --- Unit-level routines (fmxQXStyle.Units.cpp, fmxQXStyle.Drawing.cpp)

/// The coordinate scaled to the formatting canvas when `toFormatCanvas`.
float QXConvertToFormatCanvas(float value, bool toFormatCanvas);
float QXConvertFromFormatCanvas(float value, bool fromFormatCanvas);
/// "px", "tw", "emu", or "?" for any other value.
fw::AnsiString QXGetQXStyleUnitsName(TQXStyleUnits units);
/// The outline metrics of the canvas font (an underscore size of 0 comes back as 1), or none.
std::optional<TQXFMXOutlineTextmetric> QX_GetOutlineTextMetrics(
    TQXGraphicInterface& graphicInterface, TQXFMXCanvas* canvas);
/// Coordinates of the framework canvas need no scaling between screen and device: unchanged.
inline fw::TRectF ScaleRect(const fw::TRectF& rect, const TQXScreenAndDevice&)
{
    return rect;
}

} // namespace folian
