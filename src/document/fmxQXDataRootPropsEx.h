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
#include "framework/core/fwPlatformServices.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwPersistent.h"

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
class TQXFMXSelectionHandles;
class TQXGraphicFM;
class TQXHTMLLoader;
class TQXHTMLReaderProperties;
class TQXHTMLSaveProperties;
class TQXMarkdownProperties;
class TQXSelectionHandles;
class TQXStyle;
class TQXThumbnailCache;

/// Frees the touch selection handles, whose classes belong to the viewer.
struct TQXSelectionHandlesDeleter {
    void operator()(TQXSelectionHandles* handles) const noexcept;
    void operator()(TQXFMXSelectionHandles* handles) const noexcept;
};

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
    explicit TQXDataRootProperties(fw::TControl* owner);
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
    TCustomQXData* GetHeaderFooter(TQXFullHeaderFooterType hFType) const;
    bool HasHeaderOrFooter() const;
    void SetHeader(TCustomQXData* qxData, TQXHFType headerType);
    void SetFooter(TCustomQXData* qxData, TQXHFType footerType);

    /// Named extra documents (name, document); null until made. The list does not own the documents.
    TQXStringList* GetExtraDocuments() const { return FExtraDocuments.get(); }
    TQXStringList* GetExtraDocumentsList();
    /// Null empties the list; otherwise the list takes a copy of the names and objects of `value`.
    void SetExtraDocumentsList(const TQXStringList* value);

    TQXThumbnailCache* GetThumbnailCache();
    TQXGraphicCache* GetGraphicCache();
    void ClearThumbnailCache();

    fw::TStringList* GetDocProperties();
    void ClearDocProperties();

    /// The HTML export settings, made on first use with `PreferInlineImages`
    /// (formats/html/fmxQXDataRootPropsEx.Html.cpp).
    TQXHTMLSaveProperties* GetHTMLSaveProperties();
    /// Null frees the settings; otherwise they take the values of `value`.
    void SetHTMLSaveProperties(const TQXHTMLSaveProperties* value);
    /// The Markdown settings, made on first request with `PreferInlineImages` (formats/markdown/).
    TQXMarkdownProperties* GetMarkdownProperties();
    /// Null frees the settings; otherwise they take the values of `value`.
    void SetMarkdownProperties(const TQXMarkdownProperties* value);

    TQXDocParameters* GetDocParameters();
    /// Null frees the parameters; otherwise they take the values of `value`.
    void SetDocParameters(const TQXDocParameters* value);
    bool IsDocParametersAssigned() const { return FDocParameters != nullptr; }
    bool AreAllDocParametersDefault() const;
    void ResetDocParameters();

    /// Stores the document and the two ends; when `inverted`, start and end are stored swapped.
    void StoreSearchResult(
        TCustomQXData* qxData, int startItemNo, int startItemOffs, int endItemNo, int endItemOffs, bool inverted);
    /// The stored ends in document order.
    void GetNormalizedSearchResult(int& startItemNo, int& startItemOffs, int& endItemNo, int& endItemOffs) const;
    float GetRealDocumentPixelsPerInch() const { return ZoomPercent * 0.96f; }

    // ---- HTML reading (formats/html/fmxQXDataRootPropsEx.Html.cpp) ----

    /// The HTML import settings, made on first use.
    TQXHTMLReaderProperties* GetHTMLReadProperties();
    /// Null frees the settings, and the loader that reads them; otherwise they take the values of `value`.
    void SetHTMLReadProperties(const TQXHTMLReaderProperties* value);
    /// The loader of every HTML load into this root's documents, made on first use with the import settings.
    TQXHTMLLoader* GetHTMLLoader();

    /// Null when the default drawing is used.
    const fw::TBrush* SelectionFill() const { return FSelectionFill.get(); }
    /// The current fill does nothing; null frees it; otherwise the fill takes the settings of `value`.
    void SetSelectionFill(const fw::TBrush* value);

    void ShowLoupe(fw::TControl* ctrl);
    void HideLoupe();

    // ---- Touch selection handles (viewer/fmxQXSelHandles.cpp) ----

    /// The handles that the viewer draws itself, while they are shown.
    std::unique_ptr<TQXSelectionHandles, TQXSelectionHandlesDeleter> SelectionHandles;
    /// The driver of the framework's selection points, made for the root viewer on first request.
    std::unique_ptr<TQXFMXSelectionHandles, TQXSelectionHandlesDeleter> FMXSelectionHandles;
    /// Hides the framework selection points and frees the self-drawn handles.
    void HideSelectionHandles();
    /// Either kind of handle is being dragged.
    bool IsDraggingSelectionHandles() const;

private:
    fw::TControl* FOwner = nullptr;
    std::array<TCustomQXData*, 6> FHeadersFooters{};
    std::unique_ptr<TQXStringList> FExtraDocuments;
    fw::Owned<TQXThumbnailCache> FThumbnailCache;
    fw::Owned<TQXGraphicCache> FGraphicCache;
    fw::Owned<fw::TStringList> FDocProperties;
    fw::Owned<TQXDocParameters> FDocParameters;
    std::unique_ptr<fw::TBrush> FSelectionFill;
    /// Frees what formats/html defines, where its classes are known.
    struct THTMLFree {
        void operator()(TQXHTMLReaderProperties* properties) const noexcept;
        void operator()(TQXHTMLLoader* loader) const noexcept;
        void operator()(TQXHTMLSaveProperties* properties) const noexcept;
    };
    std::unique_ptr<TQXHTMLSaveProperties, THTMLFree> FHTMLSaveProperties;
    std::unique_ptr<TQXHTMLReaderProperties, THTMLFree> FHTMLReadProperties;
    // Reads `FHTMLReadProperties`, so it goes first.
    std::unique_ptr<TQXHTMLLoader, THTMLFree> FHTMLLoader;
    /// A `TQXMarkdownProperties`, held by its base so that this layer needs no Markdown header.
    fw::Owned<fw::TPersistent> FMarkdownProperties;

    void RecordExtraDocument(const char16_t* key, TCustomQXData* qxData);
};

// Root events

using TQXReadHyperlinkEvent
    = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& target, const TQXUnicodeString& extras,
        TQXLoadFormat docFormat, int& styleNo, TQXTag& itemTag, TQXUnicodeString& itemName)>;
using TQXWriteHyperlinkEvent = fw::Event<void(fw::TObject* sender, int id, TCustomQXData* qxData, int itemNo,
    TQXSaveFormat saveFormat, TQXUnicodeString& target, TQXUnicodeString& extras)>;
using TQXWriteObjectPropertiesEvent = fw::Event<void(fw::TObject* sender, TCustomQXData* qxData, int itemNo,
    TQXSaveFormat saveFormat, TQXObjectExportProperties& props)>;
using TQXReadMergeFieldEvent
    = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& fieldName, const TQXUnicodeString& extras,
        TQXLoadFormat docFormat, int& styleNo, TQXTag& itemTag, TQXUnicodeString& itemName)>;
using TQXReadFieldEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& fieldCode,
    const TQXFieldContext& context, TQXLoadFormat docFormat, TQXFieldResultData& fieldResult, bool& doDefault)>;
using TQXProgressEvent
    = fw::Event<void(fw::TObject* sender, TQXLongOperation operation, TQXProgressStage stage, int percentDone)>;
using TQXSaveItemToFileEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& path, TCustomQXData* qxData,
    int itemNo, TQXSaveFormat saveFormat, TQXUnicodeString& text, bool& doDefault)>;
using TQXSaveComponentToFileEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& path,
    fw::TPersistent* saveMe, TQXSaveFormat saveFormat, TQXUnicodeString& result)>;
using TQXFControlNeededEvent = fw::Event<void(
    fw::TObject* sender, const TQXUnicodeString& itemName, const TQXTag& itemTag, fw::Owned<fw::TControl>& control)>;
using TQXSaveRTFExtraEvent = fw::Event<void(fw::TObject* sender, TQXRTFSaveArea area, fw::TObject* obj, int index1,
    int index2, bool inStyleSheet, TQXUnicodeString& s)>;
using TQXSaveDocXExtraEvent = fw::Event<void(
    fw::TObject* sender, TQXDocXSaveArea area, fw::TObject* obj, int index1, int index2, TQXUnicodeString& s)>;
using TQXSaveHTMLExtraEvent
    = fw::Event<void(fw::TObject* sender, TQXHTMLSaveArea area, bool cSSVersion, TQXUnicodeString& hTMLCode)>;
using TQXSaveParaToHTMLEvent = fw::Event<void(fw::TObject* sender, TCustomQXData* qxData, int itemNo, bool paraStart,
    bool cSSVersion, TQXUnicodeString& hTMLCode)>;
using TQXHTMLSaveImageEvent = fw::Event<void(fw::TObject* sender, TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& path, fw::TAlphaColor backgroundColor, TQXUnicodeString& location, bool& doDefault)>;
using TQXSaveImage2Event
    = fw::Event<void(fw::TObject* sender, TQXGraphicFM* graphic, TQXSaveFormat saveFormat, const TQXUnicodeString& path,
        const TQXUnicodeString& imagePrefix, int& imageSaveNo, TQXUnicodeString& location, bool& doDefault)>;
using TQXFImageListNeededEvent = fw::Event<void(fw::TObject* sender, int imageListTag, fw::TImageList*& imageList)>;
using TQXImportPictureEvent = fw::Event<void(
    fw::TObject* sender, const TQXUnicodeString& location, int width, int height, fw::Owned<TQXGraphicFM>& picture)>;
using TQXImportFileEvent
    = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& location, fw::Owned<fw::TStream>& stream)>;
using TQXAssignImageFileNameEvent = fw::Event<void(fw::TObject* sender, TQXUnicodeString& fileName)>;
using TQXFPictureNeededEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& itemName,
    TCustomQXItemInfo* item, int index1, int index2, fw::Owned<TQXGraphicFM>& picture)>;
using TQXTextFoundEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& aText, TCustomQXData* qxData,
    int startItemNo, int startItemOffs, int endItemNo, int endItemOffs, bool invert, bool& doDefault)>;
using TQXAfterDrawImageEvent = fw::Event<void(fw::TObject* sender, TCustomQXData* qxData, TCustomQXItemInfo* item,
    TQXItemDrawStates state, const fw::TRectF& rect, TQXFMXCanvas* canvas)>;
using TQXAfterFormattingEvent
    = fw::Event<void(fw::TObject* sender, TCustomQXData* qxData, int firstItemNo, int lastItemNo)>;
using TQXAdjustIndentsOnFormattingEvent = fw::Event<void(
    fw::TObject* sender, TCustomQXData* qxData, int itemNo, TQXCoord& leftIndent, TQXCoord& rightIndent)>;
using TQXSpellingCheckEvent
    = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& aWord, int styleNo, bool& misspelled)>;
using TQXGetSpellingSuggestionsEvent = fw::Event<void(
    fw::TObject* sender, const TQXUnicodeString& aWord, int aStyleNo, std::vector<TQXUnicodeString>& suggestions)>;
using TQXDataDrawHyperlinkEvent = fw::Event<void(TCustomQXData* qxData, int itemNo, const fw::TRectF& r)>;
using TQXControlEvent = fw::Event<void(fw::TObject* sender, fw::TControl* control)>;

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

/// The empty base of root events, with the two handler-list operations.
class TCustomQXDataEvents : public fw::TObject {
    FW_CLASS(TCustomQXDataEvents, fw::TObject)

public:
    /// Makes the list when it is null and registers (component, event) in it.
    void RegisterEventHandler(
        fw::TObject* component, fw::TNotifyEvent event, std::unique_ptr<TQXEventHandlerList>& handlers);
    /// Removes the handler of `component`; a list that becomes empty is freed and left null.
    void UnregisterEventHandler(fw::TObject* component, std::unique_ptr<TQXEventHandlerList>& handlers);
};

/// The document layer's hooks up to the viewer. The hooks are abstract here; `TQXDataRootEventsEx` calls the
/// viewer's events.
class TQXDataRootEvents : public TCustomQXDataEvents {
    FW_CLASS(TQXDataRootEvents, TCustomQXDataEvents)

public:
    /// `owner` is the viewer (the sender of every event); `viewer` holds its handlers and outlives this object.
    TQXDataRootEvents(fw::TObject* owner, TQXViewerEvents* viewer);
    ~TQXDataRootEvents() override;

    /// Set by the viewer when the platform offers one.
    std::shared_ptr<fw::IFMXSpellCheckerService> SpellService;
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
    void DoOnInsertControl(fw::TControl* control);
    void LockOnSelect() { ++FSelectCounter; }
    void UnlockOnSelect() { --FSelectCounter; }
    bool IsOnSelectLocked() const { return FSelectCounter > 0; }
    bool CanCheckSpelling() const;
    void GetSpellingSuggestions(
        const TQXUnicodeString& aWord, int aStyleNo, std::vector<TQXUnicodeString>& aSuggestions);

    virtual void ExecuteStyleTemplatesChange() = 0;
    virtual bool IsOnCopyAssigned();
    virtual void DoCopy() = 0;
    virtual void DoDrawHyperlink(TCustomQXData* qxData, int itemNo, const fw::TRectF& r) = 0;
    virtual bool IsOnReadHyperlinkAssigned();
    virtual void ReadHyperlink(TCustomQXData* qxData, const TQXUnicodeString& target, const TQXUnicodeString& extras,
        TQXLoadFormat docFormat, int& styleNo, TQXTag& itemTag, TQXUnicodeString& itemName)
        = 0;
    virtual bool IsOnWriteHyperlinkAssigned();
    virtual void WriteHyperlink(int id, TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat,
        TQXUnicodeString& target, TQXUnicodeString& extras)
        = 0;
    virtual void GetObjectPropertiesForSaving(
        TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat, TQXObjectExportProperties& props)
        = 0;
    virtual bool IsOnReadMergeFieldAssigned();
    virtual void ReadMergeField(const TQXUnicodeString& fieldName, const TQXUnicodeString& extras,
        TQXLoadFormat docFormat, int& styleNo, TQXTag& itemTag, TQXUnicodeString& itemName)
        = 0;
    virtual bool IsOnReadFieldAssigned();
    virtual void ReadField(const TQXUnicodeString& fieldCode, const TQXFieldContext& context, TQXLoadFormat docFormat,
        TQXFieldResultData& fieldResult, bool& doDefault)
        = 0;
    virtual bool IsOnProgressAssigned();
    virtual void DoProgress(TQXLongOperation operation, TQXProgressStage stage, int percentDone) = 0;
    virtual bool IsOnSaveItemToFileAssigned();
    virtual bool SaveItemToFile(const TQXUnicodeString& path, TCustomQXData* qxData, int itemNo,
        TQXSaveFormat saveFormat, TQXUnicodeString& text)
        = 0;
    virtual TQXUnicodeString SaveComponentToFile(const TQXUnicodeString& path, fw::TPersistent* saveMe,
        TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat)
        = 0;
    virtual fw::Owned<fw::TControl> QXFControlNeeded(const TQXUnicodeString& itemName, const TQXTag& itemTag) = 0;
    virtual TQXAnsiString GetExtraRTFCode(
        TQXRTFSaveArea area, fw::TObject* obj, int index1, int index2, bool inStyleSheet)
        = 0;
    virtual TQXAnsiString GetExtraDocXCode(TQXDocXSaveArea area, fw::TObject* obj, int index1, int index2) = 0;
    virtual TQXUnicodeString GetExtraHTMLCode(TQXHTMLSaveArea area, bool cSSVersion) = 0;
    virtual TQXUnicodeString GetParaHTMLCode(TCustomQXData* qxData, int itemNo, bool paraStart, bool cSSVersion) = 0;
    virtual void HTMLSaveImage(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& path,
        fw::TAlphaColor backgroundColor, TQXUnicodeString& location, bool& doDefault)
        = 0;
    virtual void SaveImage2(TCustomQXData* qxData, int itemNo, TQXGraphicFM* graphic, TQXSaveFormat saveFormat,
        const TQXUnicodeString& path, const TQXUnicodeString& imagePrefix, int& imageSaveNo, TQXUnicodeString& location,
        bool& doDefault)
        = 0;
    virtual fw::TImageList* QXFImageListNeeded(int imageListTag) = 0;
    virtual fw::Owned<TQXGraphicFM> ImportPicture(
        const TQXUnicodeString& location, int width, int height, bool& invalid)
        = 0;
    virtual fw::Owned<fw::TStream> ImportFile(const TQXUnicodeString& location) = 0;
    virtual TQXUnicodeString GetImageFileName(const TQXUnicodeString& fileName) = 0;
    virtual fw::Owned<TQXGraphicFM> QXFPictureNeeded(
        const TQXUnicodeString& itemName, TCustomQXItemInfo* item, int index1, int index2, bool pictureInsideQXF)
        = 0;
    virtual void TextFound(const TQXUnicodeString& aText, TCustomQXData* qxData, int startItemNo, int startItemOffs,
        int endItemNo, int endItemOffs, bool invert, bool& doDefault)
        = 0;
    virtual void AfterDrawImage(TCustomQXData* qxData, TCustomQXItemInfo* item, TQXItemDrawStates state,
        const fw::TRectF& rect, TQXFMXCanvas* canvas)
        = 0;
    virtual void AfterFormatting(TCustomQXData* qxData, int firstItemNo, int lastItemNo) = 0;
    virtual void AdjustIndentsOnFormatting(
        TCustomQXData* qxData, int itemNo, TQXCoord& leftIndent, TQXCoord& rightIndent)
        = 0;
    /// Called on the live-spelling thread: reads the document and changes nothing.
    virtual bool IsWordMisspelled(TCustomQXData* qxData, int itemNo, int offs, const TQXUnicodeString& aWord) = 0;
    /// The check itself, for a word of text style `styleNo` found beforehand; reads no document, so that a
    /// worker may ask while the main thread changes the items.
    virtual bool IsWordMisspelledInStyle(int styleNo, const TQXUnicodeString& aWord) = 0;

protected:
    /// A set handler counts unless the viewer's page-layout host says otherwise for that event.
    bool HostAllows(bool assigned, TQXHostEvent event) const;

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
    void DoDrawHyperlink(TCustomQXData* qxData, int itemNo, const fw::TRectF& r) override;
    void ReadHyperlink(TCustomQXData* qxData, const TQXUnicodeString& target, const TQXUnicodeString& extras,
        TQXLoadFormat docFormat, int& styleNo, TQXTag& itemTag, TQXUnicodeString& itemName) override;
    void WriteHyperlink(int id, TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat, TQXUnicodeString& target,
        TQXUnicodeString& extras) override;
    void GetObjectPropertiesForSaving(
        TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat, TQXObjectExportProperties& props) override;
    void ReadMergeField(const TQXUnicodeString& fieldName, const TQXUnicodeString& extras, TQXLoadFormat docFormat,
        int& styleNo, TQXTag& itemTag, TQXUnicodeString& itemName) override;
    void ReadField(const TQXUnicodeString& fieldCode, const TQXFieldContext& context, TQXLoadFormat docFormat,
        TQXFieldResultData& fieldResult, bool& doDefault) override;
    void DoProgress(TQXLongOperation operation, TQXProgressStage stage, int percentDone) override;
    bool SaveItemToFile(const TQXUnicodeString& path, TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat,
        TQXUnicodeString& text) override;
    TQXUnicodeString SaveComponentToFile(const TQXUnicodeString& path, fw::TPersistent* saveMe, TCustomQXData* qxData,
        int itemNo, TQXSaveFormat saveFormat) override;
    fw::Owned<fw::TControl> QXFControlNeeded(const TQXUnicodeString& itemName, const TQXTag& itemTag) override;
    TQXAnsiString GetExtraRTFCode(
        TQXRTFSaveArea area, fw::TObject* obj, int index1, int index2, bool inStyleSheet) override;
    TQXAnsiString GetExtraDocXCode(TQXDocXSaveArea area, fw::TObject* obj, int index1, int index2) override;
    TQXUnicodeString GetExtraHTMLCode(TQXHTMLSaveArea area, bool cSSVersion) override;
    TQXUnicodeString GetParaHTMLCode(TCustomQXData* qxData, int itemNo, bool paraStart, bool cSSVersion) override;
    void HTMLSaveImage(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& path, fw::TAlphaColor backgroundColor,
        TQXUnicodeString& location, bool& doDefault) override;
    void SaveImage2(TCustomQXData* qxData, int itemNo, TQXGraphicFM* graphic, TQXSaveFormat saveFormat,
        const TQXUnicodeString& path, const TQXUnicodeString& imagePrefix, int& imageSaveNo, TQXUnicodeString& location,
        bool& doDefault) override;
    fw::TImageList* QXFImageListNeeded(int imageListTag) override;
    fw::Owned<TQXGraphicFM> ImportPicture(
        const TQXUnicodeString& location, int width, int height, bool& invalid) override;
    fw::Owned<fw::TStream> ImportFile(const TQXUnicodeString& location) override;
    TQXUnicodeString GetImageFileName(const TQXUnicodeString& fileName) override;
    fw::Owned<TQXGraphicFM> QXFPictureNeeded(const TQXUnicodeString& itemName, TCustomQXItemInfo* item, int index1,
        int index2, bool pictureInsideQXF) override;
    void TextFound(const TQXUnicodeString& aText, TCustomQXData* qxData, int startItemNo, int startItemOffs,
        int endItemNo, int endItemOffs, bool invert, bool& doDefault) override;
    void AfterDrawImage(TCustomQXData* qxData, TCustomQXItemInfo* item, TQXItemDrawStates state, const fw::TRectF& rect,
        TQXFMXCanvas* canvas) override;
    void AfterFormatting(TCustomQXData* qxData, int firstItemNo, int lastItemNo) override;
    void AdjustIndentsOnFormatting(
        TCustomQXData* qxData, int itemNo, TQXCoord& leftIndent, TQXCoord& rightIndent) override;
    bool IsWordMisspelled(TCustomQXData* qxData, int itemNo, int offs, const TQXUnicodeString& aWord) override;
    bool IsWordMisspelledInStyle(int styleNo, const TQXUnicodeString& aWord) override;
};

} // namespace folian
