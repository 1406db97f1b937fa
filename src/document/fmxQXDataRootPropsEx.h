#pragma once

// What every document of one viewer shares: the root properties (native-format and RTF options, zoom, word
// delimiters, theme colours, header and footer documents, named extra documents, the last search result,
// caches made on first use) and the root events, the document layer's only way up to the viewer's events.
//
// The viewer's root data makes one of each with the viewer as owner and frees them; every nested document
// reaches them through `GetRootProperties` and `GetRootEvents` of its root. The event handlers themselves
// live in `TQXViewerEvents`, which the viewer carries; the root events read it and never keep a handler of
// their own, except `OnDrawHyperlink`.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXEventHandlers.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwGeometry.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace fw {
class TControl;
class TImageList;
class TLoupe;
class TStream;
class TStringList;
} // namespace fw

namespace folian {

class TCustomQXData;
class TCustomQXItemInfo;
class TQXDocParameters;
class TQXFMXCanvas;
class TQXGraphicCache;
class TQXGraphicFM;
class TQXStyle;
class TQXThumbnailCache;

// Root properties

/// The empty base of root properties.
class TCustomQXDataProperties : public fw::TObject {
    FW_CLASS(TCustomQXDataProperties, fw::TObject)
};

/// The 35 word delimiters of a new viewer; TAB is a delimiter too, by a test of its own.
extern const char16_t* const QXDefaultDelimiters;

/// Settings and shared state of one viewer, reached by all its documents.
class TQXDataRootProperties : public TCustomQXDataProperties {
    FW_CLASS(TQXDataRootProperties, TCustomQXDataProperties)

public:
    /// Asks the platform for its loupe; keeps none where the platform has none.
    explicit TQXDataRootProperties(fw::TControl* AOwner);
    ~TQXDataRootProperties() override;

    bool UseStyleTemplates = false;
    TQXStyleTemplateInsertMode StyleTemplateInsertMode = qxstimUseTargetFormatting;
    TQXFReaderStyleMode QXFTextStylesReadMode = qxf_sInsertMerge;
    TQXFReaderStyleMode QXFParaStylesReadMode = qxf_sInsertMerge;
    TQXFOptions QXFOptions = {qxfoSavePicturesBody, qxfoSaveControlsBody, qxfoSaveBinary, qxfoSaveTextStyles,
        qxfoSaveParaStyles, qxfoSaveDocProperties, qxfoLoadDocProperties, qxfoSaveDocObjects, qxfoLoadDocObjects};
    /// Warnings of the last native-format read.
    TQXFWarnings QXFWarnings;
    TQXRTFOptions RTFOptions = {qxrtfDuplicateUnicode, qxrtfSaveJpegAsJpeg, qxrtfSavePngAsPng};
    /// Colours follow the framework theme: opaque black text becomes `TextColor`.
    bool UseThemes = false;
    fw::TAlphaColor TextColor = 0xFF000000;
    /// The platform's magnifier for touch selection; null where there is none.
    fw::Owned<fw::TLoupe> LoupeService;
    /// The document resolution is ZoomPercent × 0.96 pixels per inch.
    float ZoomPercent = 100;
    /// Shown for note references when nothing else is known.
    TQXUnicodeString NoteText = u"?";
    TQXUnicodeString Delimiters = QXDefaultDelimiters;
    /// Colours are shown with inverted luminance.
    bool DarkMode = false;
    /// Document of the last search result; reads null once that document is gone.
    fw::Weak<TCustomQXData> FoundQXData;
    int FoundStartItemNo = 0;
    int FoundStartItemOffs = 0;
    int FoundEndItemNo = 0;
    int FoundEndItemOffs = 0;
    /// Passed on to the HTML and Markdown settings when they are made.
    bool PreferInlineImages = false;

    /// The owning viewer's style sheet, set by the viewer; the document parameters are made with it.
    TQXStyle* OwnerStyle = nullptr;

    fw::TControl* Owner() const { return FOwner; }

    /// The document in that slot; header and footer documents are referenced, never freed here.
    TCustomQXData* GetHeaderFooter(TQXFullHeaderFooterType HFType) const;
    bool HasHeaderOrFooter() const;
    void SetHeader(TCustomQXData* QXData, TQXHFType HeaderType);
    void SetFooter(TCustomQXData* QXData, TQXHFType FooterType);

    /// Named extra documents (name, document); null until made. The list does not own the documents.
    TQXStringList* GetExtraDocuments() const { return FExtraDocuments.get(); }
    TQXStringList* GetExtraDocumentsList();
    /// Null empties the list; otherwise the list takes a copy of Value's names and objects.
    void SetExtraDocumentsList(const TQXStringList* Value);

    TQXThumbnailCache* GetThumbnailCache();
    TQXGraphicCache* GetGraphicCache();
    void ClearThumbnailCache();

    fw::TStringList* GetDocProperties();
    void ClearDocProperties();

    TQXDocParameters* GetDocParameters();
    /// Null frees the parameters; otherwise they take Value's values.
    void SetDocParameters(const TQXDocParameters* Value);
    bool IsDocParametersAssigned() const { return FDocParameters != nullptr; }
    bool AreAllDocParametersDefault() const;
    void ResetDocParameters();

    /// Stores the document and the two ends; when Inverted, start and end are stored swapped.
    void StoreSearchResult(
        TCustomQXData* QXData, int StartItemNo, int StartItemOffs, int EndItemNo, int EndItemOffs, bool Inverted);
    /// The stored ends in document order.
    void GetNormalizedSearchResult(int& StartItemNo, int& StartItemOffs, int& EndItemNo, int& EndItemOffs) const;
    float GetRealDocumentPixelsPerInch() const { return ZoomPercent * 0.96f; }

    /// Null when the default drawing is used.
    const fw::TBrush* SelectionFill() const { return FSelectionFill.get(); }
    /// The current fill does nothing; null frees it; otherwise the fill takes Value's settings.
    void SetSelectionFill(const fw::TBrush* Value);

    void ShowLoupe(fw::TControl* Ctrl);
    void HideLoupe();

private:
    fw::TControl* FOwner = nullptr;
    std::array<TCustomQXData*, 6> FHeadersFooters{};
    std::unique_ptr<TQXStringList> FExtraDocuments;
    fw::Owned<TQXThumbnailCache> FThumbnailCache;
    fw::Owned<TQXGraphicCache> FGraphicCache;
    fw::Owned<fw::TStringList> FDocProperties;
    fw::Owned<TQXDocParameters> FDocParameters;
    std::unique_ptr<fw::TBrush> FSelectionFill;

    void RecordExtraDocument(const char16_t* Key, TCustomQXData* QXData);
};

// Root events

/// The spelling service of a platform: suggestions for a word, none when it is spelt right.
class IQXSpellCheckerService {
public:
    virtual ~IQXSpellCheckerService() = default;
    virtual std::vector<TQXUnicodeString> CheckSpelling(const TQXUnicodeString& Word) = 0;
};

using TQXReadHyperlinkEvent
    = fw::Event<void(fw::TObject* Sender, const TQXUnicodeString& Target, const TQXUnicodeString& Extras,
        TQXLoadFormat DocFormat, int& StyleNo, TQXTag& ItemTag, TQXUnicodeString& ItemName)>;
using TQXWriteHyperlinkEvent = fw::Event<void(fw::TObject* Sender, int Id, TCustomQXData* QXData, int ItemNo,
    TQXSaveFormat SaveFormat, TQXUnicodeString& Target, TQXUnicodeString& Extras)>;
using TQXWriteObjectPropertiesEvent = fw::Event<void(fw::TObject* Sender, TCustomQXData* QXData, int ItemNo,
    TQXSaveFormat SaveFormat, TQXObjectExportProperties& Props)>;
using TQXReadMergeFieldEvent
    = fw::Event<void(fw::TObject* Sender, const TQXUnicodeString& FieldName, const TQXUnicodeString& Extras,
        TQXLoadFormat DocFormat, int& StyleNo, TQXTag& ItemTag, TQXUnicodeString& ItemName)>;
using TQXReadFieldEvent = fw::Event<void(fw::TObject* Sender, const TQXUnicodeString& FieldCode,
    const TQXFieldContext& Context, TQXLoadFormat DocFormat, TQXFieldResultData& FieldResult, bool& DoDefault)>;
using TQXProgressEvent
    = fw::Event<void(fw::TObject* Sender, TQXLongOperation Operation, TQXProgressStage Stage, int PercentDone)>;
using TQXSaveItemToFileEvent = fw::Event<void(fw::TObject* Sender, const TQXUnicodeString& Path, TCustomQXData* QXData,
    int ItemNo, TQXSaveFormat SaveFormat, TQXUnicodeString& Text, bool& DoDefault)>;
using TQXSaveComponentToFileEvent = fw::Event<void(fw::TObject* Sender, const TQXUnicodeString& Path,
    fw::TPersistent* SaveMe, TQXSaveFormat SaveFormat, TQXUnicodeString& Result)>;
using TQXFControlNeededEvent = fw::Event<void(
    fw::TObject* Sender, const TQXUnicodeString& ItemName, const TQXTag& ItemTag, fw::Owned<fw::TControl>& Control)>;
using TQXSaveRTFExtraEvent = fw::Event<void(fw::TObject* Sender, TQXRTFSaveArea Area, fw::TObject* Obj, int Index1,
    int Index2, bool InStyleSheet, TQXUnicodeString& S)>;
using TQXSaveDocXExtraEvent = fw::Event<void(
    fw::TObject* Sender, TQXDocXSaveArea Area, fw::TObject* Obj, int Index1, int Index2, TQXUnicodeString& S)>;
using TQXSaveHTMLExtraEvent
    = fw::Event<void(fw::TObject* Sender, TQXHTMLSaveArea Area, bool CSSVersion, TQXUnicodeString& HTMLCode)>;
using TQXSaveParaToHTMLEvent = fw::Event<void(fw::TObject* Sender, TCustomQXData* QXData, int ItemNo, bool ParaStart,
    bool CSSVersion, TQXUnicodeString& HTMLCode)>;
using TQXHTMLSaveImageEvent = fw::Event<void(fw::TObject* Sender, TCustomQXData* QXData, int ItemNo,
    const TQXUnicodeString& Path, fw::TAlphaColor BackgroundColor, TQXUnicodeString& Location, bool& DoDefault)>;
using TQXSaveImage2Event
    = fw::Event<void(fw::TObject* Sender, TQXGraphicFM* Graphic, TQXSaveFormat SaveFormat, const TQXUnicodeString& Path,
        const TQXUnicodeString& ImagePrefix, int& ImageSaveNo, TQXUnicodeString& Location, bool& DoDefault)>;
using TQXFImageListNeededEvent = fw::Event<void(fw::TObject* Sender, int ImageListTag, fw::TImageList*& ImageList)>;
using TQXImportPictureEvent = fw::Event<void(
    fw::TObject* Sender, const TQXUnicodeString& Location, int Width, int Height, fw::Owned<TQXGraphicFM>& Picture)>;
using TQXImportFileEvent
    = fw::Event<void(fw::TObject* Sender, const TQXUnicodeString& Location, fw::Owned<fw::TStream>& Stream)>;
using TQXAssignImageFileNameEvent = fw::Event<void(fw::TObject* Sender, TQXUnicodeString& FileName)>;
using TQXFPictureNeededEvent = fw::Event<void(fw::TObject* Sender, const TQXUnicodeString& ItemName,
    TCustomQXItemInfo* Item, int Index1, int Index2, fw::Owned<TQXGraphicFM>& Picture)>;
using TQXTextFoundEvent = fw::Event<void(fw::TObject* Sender, const TQXUnicodeString& AText, TCustomQXData* QXData,
    int StartItemNo, int StartItemOffs, int EndItemNo, int EndItemOffs, bool Invert, bool& DoDefault)>;
using TQXAfterDrawImageEvent = fw::Event<void(fw::TObject* Sender, TCustomQXData* QXData, TCustomQXItemInfo* Item,
    TQXItemDrawStates State, const fw::TRectF& Rect, TQXFMXCanvas* Canvas)>;
using TQXAfterFormattingEvent
    = fw::Event<void(fw::TObject* Sender, TCustomQXData* QXData, int FirstItemNo, int LastItemNo)>;
using TQXAdjustIndentsOnFormattingEvent = fw::Event<void(
    fw::TObject* Sender, TCustomQXData* QXData, int ItemNo, TQXCoord& LeftIndent, TQXCoord& RightIndent)>;
using TQXSpellingCheckEvent
    = fw::Event<void(fw::TObject* Sender, const TQXUnicodeString& AWord, int StyleNo, bool& Misspelled)>;
using TQXGetSpellingSuggestionsEvent = fw::Event<void(
    fw::TObject* Sender, const TQXUnicodeString& AWord, int AStyleNo, std::vector<TQXUnicodeString>& Suggestions)>;
using TQXDataDrawHyperlinkEvent = fw::Event<void(TCustomQXData* QXData, int ItemNo, const fw::TRectF& R)>;
using TQXControlEvent = fw::Event<void(fw::TObject* Sender, fw::TControl* Control)>;

/// The viewer's event handlers and the few viewer fields that the root events read. A viewer carries one;
/// every handler is null until the host assigns it.
struct TQXViewerEvents {
    /// The viewer's root data: its page-layout host decides which handlers count as assigned.
    TCustomQXData* QXData = nullptr;
    /// The viewer's style sheet; its `QXData` and `ItemNo` are set while a component or picture is saved.
    TQXStyle* Style = nullptr;
    /// Set by an `OnImportPicture` handler to mark the location as invalid.
    bool CurPictureInvalid = false;

    fw::TNotifyEvent OnStyleTemplatesChange;
    fw::TNotifyEvent OnCopy;
    TQXReadHyperlinkEvent OnReadHyperlink;
    TQXWriteHyperlinkEvent OnWriteHyperlink;
    TQXWriteObjectPropertiesEvent OnWriteObjectProperties;
    TQXReadMergeFieldEvent OnReadMergeField;
    TQXReadFieldEvent OnReadField;
    TQXProgressEvent OnProgress;
    TQXSaveItemToFileEvent OnSaveItemToFile;
    TQXSaveComponentToFileEvent OnSaveComponentToFile;
    TQXFControlNeededEvent OnQXFControlNeeded;
    TQXSaveRTFExtraEvent OnSaveRTFExtra;
    TQXSaveDocXExtraEvent OnSaveDocXExtra;
    TQXSaveHTMLExtraEvent OnSaveHTMLExtra;
    TQXSaveParaToHTMLEvent OnSaveParaToHTML;
    TQXHTMLSaveImageEvent OnHTMLSaveImage;
    TQXSaveImage2Event OnSaveImage2;
    TQXFImageListNeededEvent OnQXFImageListNeeded;
    TQXImportPictureEvent OnImportPicture;
    TQXImportFileEvent OnImportFile;
    TQXAssignImageFileNameEvent OnAssignImageFileName;
    TQXFPictureNeededEvent OnQXFPictureNeeded;
    TQXTextFoundEvent OnTextFound;
    TQXAfterDrawImageEvent OnAfterDrawImage;
    TQXAfterFormattingEvent OnAfterFormatting;
    TQXAdjustIndentsOnFormattingEvent OnAdjustIndentsOnFormatting;
    TQXSpellingCheckEvent OnSpellingCheck;
    TQXGetSpellingSuggestionsEvent OnGetSpellingSuggestions;
};

/// The empty base of root events, with the handler-list helpers.
class TCustomQXDataEvents : public fw::TObject {
    FW_CLASS(TCustomQXDataEvents, fw::TObject)

public:
    /// Makes the list when it is null and registers (Component, Event) in it.
    void RegisterEventHandler(
        fw::TObject* Component, fw::TNotifyEvent Event, std::unique_ptr<TQXEventHandlerList>& Handlers);
    /// Removes Component's handler; a list that becomes empty is freed and left null.
    void UnregisterEventHandler(fw::TObject* Component, std::unique_ptr<TQXEventHandlerList>& Handlers);
};

/// The document layer's hooks up to the viewer. The hooks are abstract here; `TQXDataRootEventsEx` calls the
/// viewer's events.
class TQXDataRootEvents : public TCustomQXDataEvents {
    FW_CLASS(TQXDataRootEvents, TCustomQXDataEvents)

public:
    /// AOwner is the viewer (the sender of every event); Viewer holds its handlers and outlives this object.
    TQXDataRootEvents(fw::TObject* AOwner, TQXViewerEvents* Viewer);
    ~TQXDataRootEvents() override;

    /// Set by the viewer when the platform offers one.
    std::shared_ptr<IQXSpellCheckerService> SpellService;
    std::unique_ptr<TQXEventHandlerList> StyleTemplatesChangeHandlers;
    std::unique_ptr<TQXEventHandlerList> HScrollHandlers;
    std::unique_ptr<TQXEventHandlerList> VScrollHandlers;
    std::unique_ptr<TQXEventHandlerList> SaveHandlers;
    std::unique_ptr<TQXEventHandlerList> ClearHandlers;
    std::unique_ptr<TQXEventHandlerList> ResizeHandlers;
    std::unique_ptr<TQXEventHandlerList> BeforeResizeHandlers;
    TQXControlEvent OnInsertControl;

    fw::TObject* GetFolian() const { return FOwner; }
    TQXViewerEvents* Viewer() const { return FViewer; }

    void ExecuteAfterHScroll();
    void ExecuteAfterVScroll();
    void ExecuteResize();
    void ExecuteBeforeResize();
    void ExecuteSave();
    void ExecuteClear();
    void DoOnInsertControl(fw::TControl* Control);
    void LockOnSelect() { ++FSelectCounter; }
    void UnlockOnSelect() { --FSelectCounter; }
    bool IsOnSelectLocked() const { return FSelectCounter > 0; }
    bool CanCheckSpelling() const;
    void GetSpellingSuggestions(
        const TQXUnicodeString& AWord, int AStyleNo, std::vector<TQXUnicodeString>& ASuggestions);

    virtual void ExecuteStyleTemplatesChange() = 0;
    virtual bool IsOnCopyAssigned();
    virtual void DoCopy() = 0;
    virtual void DoDrawHyperlink(TCustomQXData* QXData, int ItemNo, const fw::TRectF& R) = 0;
    virtual bool IsOnReadHyperlinkAssigned();
    virtual void ReadHyperlink(TCustomQXData* QXData, const TQXUnicodeString& Target, const TQXUnicodeString& Extras,
        TQXLoadFormat DocFormat, int& StyleNo, TQXTag& ItemTag, TQXUnicodeString& ItemName)
        = 0;
    virtual bool IsOnWriteHyperlinkAssigned();
    virtual void WriteHyperlink(int Id, TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat,
        TQXUnicodeString& Target, TQXUnicodeString& Extras)
        = 0;
    virtual void GetObjectPropertiesForSaving(
        TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat, TQXObjectExportProperties& Props)
        = 0;
    virtual bool IsOnReadMergeFieldAssigned();
    virtual void ReadMergeField(const TQXUnicodeString& FieldName, const TQXUnicodeString& Extras,
        TQXLoadFormat DocFormat, int& StyleNo, TQXTag& ItemTag, TQXUnicodeString& ItemName)
        = 0;
    virtual bool IsOnReadFieldAssigned();
    virtual void ReadField(const TQXUnicodeString& FieldCode, const TQXFieldContext& Context, TQXLoadFormat DocFormat,
        TQXFieldResultData& FieldResult, bool& DoDefault)
        = 0;
    virtual bool IsOnProgressAssigned();
    virtual void DoProgress(TQXLongOperation Operation, TQXProgressStage Stage, int PercentDone) = 0;
    virtual bool IsOnSaveItemToFileAssigned();
    virtual bool SaveItemToFile(const TQXUnicodeString& Path, TCustomQXData* QXData, int ItemNo,
        TQXSaveFormat SaveFormat, TQXUnicodeString& Text)
        = 0;
    virtual TQXUnicodeString SaveComponentToFile(const TQXUnicodeString& Path, fw::TPersistent* SaveMe,
        TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat)
        = 0;
    virtual fw::Owned<fw::TControl> QXFControlNeeded(const TQXUnicodeString& ItemName, const TQXTag& ItemTag) = 0;
    virtual TQXAnsiString GetExtraRTFCode(
        TQXRTFSaveArea Area, fw::TObject* Obj, int Index1, int Index2, bool InStyleSheet)
        = 0;
    virtual TQXAnsiString GetExtraDocXCode(TQXDocXSaveArea Area, fw::TObject* Obj, int Index1, int Index2) = 0;
    virtual TQXUnicodeString GetExtraHTMLCode(TQXHTMLSaveArea Area, bool CSSVersion) = 0;
    virtual TQXUnicodeString GetParaHTMLCode(TCustomQXData* QXData, int ItemNo, bool ParaStart, bool CSSVersion) = 0;
    virtual void HTMLSaveImage(TCustomQXData* QXData, int ItemNo, const TQXUnicodeString& Path,
        fw::TAlphaColor BackgroundColor, TQXUnicodeString& Location, bool& DoDefault)
        = 0;
    virtual void SaveImage2(TCustomQXData* QXData, int ItemNo, TQXGraphicFM* Graphic, TQXSaveFormat SaveFormat,
        const TQXUnicodeString& Path, const TQXUnicodeString& ImagePrefix, int& ImageSaveNo, TQXUnicodeString& Location,
        bool& DoDefault)
        = 0;
    virtual fw::TImageList* QXFImageListNeeded(int ImageListTag) = 0;
    virtual fw::Owned<TQXGraphicFM> ImportPicture(
        const TQXUnicodeString& Location, int Width, int Height, bool& Invalid)
        = 0;
    virtual fw::Owned<fw::TStream> ImportFile(const TQXUnicodeString& Location) = 0;
    virtual TQXUnicodeString GetImageFileName(const TQXUnicodeString& FileName) = 0;
    virtual fw::Owned<TQXGraphicFM> QXFPictureNeeded(
        const TQXUnicodeString& ItemName, TCustomQXItemInfo* Item, int Index1, int Index2, bool PictureInsideQXF)
        = 0;
    virtual void TextFound(const TQXUnicodeString& AText, TCustomQXData* QXData, int StartItemNo, int StartItemOffs,
        int EndItemNo, int EndItemOffs, bool Invert, bool& DoDefault)
        = 0;
    virtual void AfterDrawImage(TCustomQXData* QXData, TCustomQXItemInfo* Item, TQXItemDrawStates State,
        const fw::TRectF& Rect, TQXFMXCanvas* Canvas)
        = 0;
    virtual void AfterFormatting(TCustomQXData* QXData, int FirstItemNo, int LastItemNo) = 0;
    virtual void AdjustIndentsOnFormatting(
        TCustomQXData* QXData, int ItemNo, TQXCoord& LeftIndent, TQXCoord& RightIndent)
        = 0;
    /// Called on the live-spelling thread: reads the document and changes nothing.
    virtual bool IsWordMisspelled(TCustomQXData* QXData, int ItemNo, int Offs, const TQXUnicodeString& AWord) = 0;

protected:
    /// A set handler counts unless the viewer's page-layout host says otherwise for that event.
    bool HostAllows(bool assigned, std::string_view event) const;

private:
    fw::TObject* FOwner = nullptr;
    TQXViewerEvents* FViewer = nullptr;
    int FSelectCounter = 0;
};

/// The root events of a viewer: every hook calls the viewer's event when it is assigned.
class TQXDataRootEventsEx : public TQXDataRootEvents {
    FW_CLASS(TQXDataRootEventsEx, TQXDataRootEvents)

public:
    using TQXDataRootEvents::TQXDataRootEvents;

    /// Draws over hyperlinks; assigned by whoever draws such marks.
    TQXDataDrawHyperlinkEvent OnDrawHyperlink;

    void ExecuteStyleTemplatesChange() override;
    void DoCopy() override;
    void DoDrawHyperlink(TCustomQXData* QXData, int ItemNo, const fw::TRectF& R) override;
    void ReadHyperlink(TCustomQXData* QXData, const TQXUnicodeString& Target, const TQXUnicodeString& Extras,
        TQXLoadFormat DocFormat, int& StyleNo, TQXTag& ItemTag, TQXUnicodeString& ItemName) override;
    void WriteHyperlink(int Id, TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat, TQXUnicodeString& Target,
        TQXUnicodeString& Extras) override;
    void GetObjectPropertiesForSaving(
        TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat, TQXObjectExportProperties& Props) override;
    void ReadMergeField(const TQXUnicodeString& FieldName, const TQXUnicodeString& Extras, TQXLoadFormat DocFormat,
        int& StyleNo, TQXTag& ItemTag, TQXUnicodeString& ItemName) override;
    void ReadField(const TQXUnicodeString& FieldCode, const TQXFieldContext& Context, TQXLoadFormat DocFormat,
        TQXFieldResultData& FieldResult, bool& DoDefault) override;
    void DoProgress(TQXLongOperation Operation, TQXProgressStage Stage, int PercentDone) override;
    bool SaveItemToFile(const TQXUnicodeString& Path, TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat,
        TQXUnicodeString& Text) override;
    TQXUnicodeString SaveComponentToFile(const TQXUnicodeString& Path, fw::TPersistent* SaveMe, TCustomQXData* QXData,
        int ItemNo, TQXSaveFormat SaveFormat) override;
    fw::Owned<fw::TControl> QXFControlNeeded(const TQXUnicodeString& ItemName, const TQXTag& ItemTag) override;
    TQXAnsiString GetExtraRTFCode(
        TQXRTFSaveArea Area, fw::TObject* Obj, int Index1, int Index2, bool InStyleSheet) override;
    TQXAnsiString GetExtraDocXCode(TQXDocXSaveArea Area, fw::TObject* Obj, int Index1, int Index2) override;
    TQXUnicodeString GetExtraHTMLCode(TQXHTMLSaveArea Area, bool CSSVersion) override;
    TQXUnicodeString GetParaHTMLCode(TCustomQXData* QXData, int ItemNo, bool ParaStart, bool CSSVersion) override;
    void HTMLSaveImage(TCustomQXData* QXData, int ItemNo, const TQXUnicodeString& Path, fw::TAlphaColor BackgroundColor,
        TQXUnicodeString& Location, bool& DoDefault) override;
    void SaveImage2(TCustomQXData* QXData, int ItemNo, TQXGraphicFM* Graphic, TQXSaveFormat SaveFormat,
        const TQXUnicodeString& Path, const TQXUnicodeString& ImagePrefix, int& ImageSaveNo, TQXUnicodeString& Location,
        bool& DoDefault) override;
    fw::TImageList* QXFImageListNeeded(int ImageListTag) override;
    fw::Owned<TQXGraphicFM> ImportPicture(
        const TQXUnicodeString& Location, int Width, int Height, bool& Invalid) override;
    fw::Owned<fw::TStream> ImportFile(const TQXUnicodeString& Location) override;
    TQXUnicodeString GetImageFileName(const TQXUnicodeString& FileName) override;
    fw::Owned<TQXGraphicFM> QXFPictureNeeded(const TQXUnicodeString& ItemName, TCustomQXItemInfo* Item, int Index1,
        int Index2, bool PictureInsideQXF) override;
    void TextFound(const TQXUnicodeString& AText, TCustomQXData* QXData, int StartItemNo, int StartItemOffs,
        int EndItemNo, int EndItemOffs, bool Invert, bool& DoDefault) override;
    void AfterDrawImage(TCustomQXData* QXData, TCustomQXItemInfo* Item, TQXItemDrawStates State, const fw::TRectF& Rect,
        TQXFMXCanvas* Canvas) override;
    void AfterFormatting(TCustomQXData* QXData, int FirstItemNo, int LastItemNo) override;
    void AdjustIndentsOnFormatting(
        TCustomQXData* QXData, int ItemNo, TQXCoord& LeftIndent, TQXCoord& RightIndent) override;
    bool IsWordMisspelled(TCustomQXData* QXData, int ItemNo, int Offs, const TQXUnicodeString& AWord) override;
};

} // namespace folian
