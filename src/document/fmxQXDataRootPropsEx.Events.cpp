// The root events: handler lists, the selection lock, spelling, and the hooks that call the viewer's events.

#include "document/fmxQXDataRootPropsEx.h"

#include "document/fmxCQXData.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/controls/fwControl.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

#include <limits>

namespace folian {

// ---- Handler lists ----

void TCustomQXDataEvents::RegisterEventHandler(
    fw::TObject* Component, fw::TNotifyEvent Event, std::unique_ptr<TQXEventHandlerList>& Handlers)
{
    if (!Handlers)
        Handlers = std::make_unique<TQXEventHandlerList>();
    Handlers->RegisterHandler(Component, std::move(Event));
}

void TCustomQXDataEvents::UnregisterEventHandler(fw::TObject* Component, std::unique_ptr<TQXEventHandlerList>& Handlers)
{
    if (!Handlers)
        return;
    Handlers->UnregisterHandler(Component);
    if (Handlers->Count() == 0)
        Handlers.reset();
}

// ---- TQXDataRootEvents ----

TQXDataRootEvents::TQXDataRootEvents(fw::TObject* AOwner, TQXViewerEvents* Viewer) : FOwner(AOwner), FViewer(Viewer) { }

TQXDataRootEvents::~TQXDataRootEvents() = default;

namespace {

// A handler may unregister itself and free the list meanwhile; the list walks a snapshot, so only the
// list's own object must stay alive for the call.
void Execute(const std::unique_ptr<TQXEventHandlerList>& handlers, fw::TObject* sender)
{
    if (handlers)
        handlers->Execute(sender);
}

} // namespace

void TQXDataRootEvents::ExecuteAfterHScroll()
{
    Execute(HScrollHandlers, FOwner);
}

void TQXDataRootEvents::ExecuteAfterVScroll()
{
    Execute(VScrollHandlers, FOwner);
}

void TQXDataRootEvents::ExecuteResize()
{
    Execute(ResizeHandlers, FOwner);
}

void TQXDataRootEvents::ExecuteBeforeResize()
{
    Execute(BeforeResizeHandlers, FOwner);
}

void TQXDataRootEvents::ExecuteSave()
{
    Execute(SaveHandlers, FOwner);
}

void TQXDataRootEvents::ExecuteClear()
{
    Execute(ClearHandlers, FOwner);
}

void TQXDataRootEvents::DoOnInsertControl(fw::TControl* Control)
{
    if (OnInsertControl)
        OnInsertControl(FOwner, Control);
}

bool TQXDataRootEvents::CanCheckSpelling() const
{
    return static_cast<bool>(FViewer->OnSpellingCheck) || SpellService != nullptr;
}

void TQXDataRootEvents::GetSpellingSuggestions(
    const TQXUnicodeString& AWord, int AStyleNo, std::vector<TQXUnicodeString>& ASuggestions)
{
    ASuggestions.clear();
    if (FViewer->OnGetSpellingSuggestions)
        FViewer->OnGetSpellingSuggestions(FOwner, AWord, AStyleNo, ASuggestions);
    else if (SpellService)
        ASuggestions = SpellService->CheckSpelling(AWord);
}

bool TQXDataRootEvents::HostAllows(bool assigned, std::string_view event) const
{
    if (!assigned)
        return false;
    if (!FViewer->QXData)
        return true;
    auto* host = FViewer->QXData->GetPaginexInterface();
    return host ? host->IsEventAssigned(event) : true;
}

bool TQXDataRootEvents::IsOnCopyAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnCopy), "OnCopy");
}

bool TQXDataRootEvents::IsOnReadHyperlinkAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnReadHyperlink), "OnReadHyperlink");
}

bool TQXDataRootEvents::IsOnWriteHyperlinkAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnWriteHyperlink), "OnWriteHyperlink");
}

bool TQXDataRootEvents::IsOnReadMergeFieldAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnReadMergeField), "OnReadMergeField");
}

bool TQXDataRootEvents::IsOnReadFieldAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnReadField), "OnReadField");
}

bool TQXDataRootEvents::IsOnProgressAssigned()
{
    return static_cast<bool>(FViewer->OnProgress);
}

bool TQXDataRootEvents::IsOnSaveItemToFileAssigned()
{
    return static_cast<bool>(FViewer->OnSaveItemToFile);
}

// ---- TQXDataRootEventsEx ----

namespace {

/// Points the style sheet at the item being saved for the time of a handler, also when it raises.
class SavingItemScope {
public:
    SavingItemScope(TQXStyle* style, TCustomQXData* qxData, int itemNo) : FStyle(style)
    {
        if (FStyle) {
            FStyle->QXData = qxData;
            FStyle->ItemNo = itemNo;
        }
    }
    ~SavingItemScope()
    {
        if (FStyle) {
            FStyle->QXData = nullptr;
            FStyle->ItemNo = -1;
        }
    }
    SavingItemScope(const SavingItemScope&) = delete;
    SavingItemScope& operator=(const SavingItemScope&) = delete;

private:
    TQXStyle* FStyle;
};

} // namespace

void TQXDataRootEventsEx::ExecuteStyleTemplatesChange()
{
    if (Viewer()->OnStyleTemplatesChange)
        Viewer()->OnStyleTemplatesChange(GetFolian());
    Execute(StyleTemplatesChangeHandlers, GetFolian());
}

void TQXDataRootEventsEx::DoCopy()
{
    if (Viewer()->OnCopy)
        Viewer()->OnCopy(GetFolian());
}

void TQXDataRootEventsEx::DoDrawHyperlink(TCustomQXData* QXData, int ItemNo, const fw::TRectF& R)
{
    if (OnDrawHyperlink)
        OnDrawHyperlink(QXData, ItemNo, R);
}

void TQXDataRootEventsEx::ReadHyperlink(TCustomQXData* /*QXData*/, const TQXUnicodeString& Target,
    const TQXUnicodeString& Extras, TQXLoadFormat DocFormat, int& StyleNo, TQXTag& ItemTag, TQXUnicodeString& ItemName)
{
    if (StyleNo == qxikBullet)
        StyleNo = qxikHotspot;
    else if (StyleNo == qxikPicture)
        StyleNo = qxikHotPicture;
    if (IsOnReadHyperlinkAssigned())
        Viewer()->OnReadHyperlink(GetFolian(), Target, Extras, DocFormat, StyleNo, ItemTag, ItemName);
    else
        ItemTag = Target;
}

void TQXDataRootEventsEx::WriteHyperlink(int Id, TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat,
    TQXUnicodeString& Target, TQXUnicodeString& Extras)
{
    Target.clear();
    Extras.clear();
    auto* item = QXData->GetItem(ItemNo);
    if (!item->GetBoolValue(qxbpSavesHintToHTML)) {
        TQXUnicodeString hint;
        item->GetExtraStrProperty(qxespHint, hint);
        Extras = QX_GetHintStr(SaveFormat, hint);
    }
    if (IsOnWriteHyperlinkAssigned())
        Viewer()->OnWriteHyperlink(GetFolian(), Id, QXData, ItemNo, SaveFormat, Target, Extras);
    else
        Target = item->Tag;
}

void TQXDataRootEventsEx::GetObjectPropertiesForSaving(
    TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat, TQXObjectExportProperties& Props)
{
    if (Viewer()->OnWriteObjectProperties)
        Viewer()->OnWriteObjectProperties(GetFolian(), QXData, ItemNo, SaveFormat, Props);
}

void TQXDataRootEventsEx::ReadMergeField(const TQXUnicodeString& FieldName, const TQXUnicodeString& Extras,
    TQXLoadFormat DocFormat, int& StyleNo, TQXTag& ItemTag, TQXUnicodeString& ItemName)
{
    if (Viewer()->OnReadMergeField)
        Viewer()->OnReadMergeField(GetFolian(), FieldName, Extras, DocFormat, StyleNo, ItemTag, ItemName);
}

void TQXDataRootEventsEx::ReadField(const TQXUnicodeString& FieldCode, const TQXFieldContext& Context,
    TQXLoadFormat DocFormat, TQXFieldResultData& FieldResult, bool& DoDefault)
{
    FieldResult = TQXFieldResultData();
    if (Viewer()->OnReadField)
        Viewer()->OnReadField(GetFolian(), FieldCode, Context, DocFormat, FieldResult, DoDefault);
}

void TQXDataRootEventsEx::DoProgress(TQXLongOperation Operation, TQXProgressStage Stage, int PercentDone)
{
    if (Viewer()->OnProgress)
        Viewer()->OnProgress(GetFolian(), Operation, Stage, PercentDone);
}

bool TQXDataRootEventsEx::SaveItemToFile(
    const TQXUnicodeString& Path, TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat, TQXUnicodeString& Text)
{
    if (!Viewer()->OnSaveItemToFile)
        return false;
    bool doDefault = true;
    Viewer()->OnSaveItemToFile(GetFolian(), Path, QXData, ItemNo, SaveFormat, Text, doDefault);
    return !doDefault;
}

TQXUnicodeString TQXDataRootEventsEx::SaveComponentToFile(
    const TQXUnicodeString& Path, fw::TPersistent* SaveMe, TCustomQXData* QXData, int ItemNo, TQXSaveFormat SaveFormat)
{
    TQXUnicodeString result;
    if (!Viewer()->OnSaveComponentToFile)
        return result;
    SavingItemScope saving(Viewer()->Style, QXData, ItemNo);
    Viewer()->OnSaveComponentToFile(GetFolian(), Path, SaveMe, SaveFormat, result);
    return result;
}

fw::Owned<fw::TControl> TQXDataRootEventsEx::QXFControlNeeded(const TQXUnicodeString& ItemName, const TQXTag& ItemTag)
{
    fw::Owned<fw::TControl> control;
    if (Viewer()->OnQXFControlNeeded)
        Viewer()->OnQXFControlNeeded(GetFolian(), ItemName, ItemTag, control);
    return control;
}

TQXAnsiString TQXDataRootEventsEx::GetExtraRTFCode(
    TQXRTFSaveArea Area, fw::TObject* Obj, int Index1, int Index2, bool InStyleSheet)
{
    if (!Viewer()->OnSaveRTFExtra)
        return {};
    TQXUnicodeString s;
    Viewer()->OnSaveRTFExtra(GetFolian(), Area, Obj, Index1, Index2, InStyleSheet, s);
    const TQXCodePage codePage = Viewer()->Style ? Viewer()->Style->DefCodePage() : 0;
    return QXU_UnicodeToAnsi(codePage, s);
}

TQXAnsiString TQXDataRootEventsEx::GetExtraDocXCode(TQXDocXSaveArea Area, fw::TObject* Obj, int Index1, int Index2)
{
    if (!Viewer()->OnSaveDocXExtra)
        return {};
    TQXUnicodeString s;
    Viewer()->OnSaveDocXExtra(GetFolian(), Area, Obj, Index1, Index2, s);
    return fw::UnicodeToUtf8(s);
}

TQXUnicodeString TQXDataRootEventsEx::GetExtraHTMLCode(TQXHTMLSaveArea Area, bool CSSVersion)
{
    TQXUnicodeString result;
    if (Viewer()->OnSaveHTMLExtra)
        Viewer()->OnSaveHTMLExtra(GetFolian(), Area, CSSVersion, result);
    return result;
}

TQXUnicodeString TQXDataRootEventsEx::GetParaHTMLCode(
    TCustomQXData* QXData, int ItemNo, bool ParaStart, bool CSSVersion)
{
    TQXUnicodeString result;
    if (Viewer()->OnSaveParaToHTML)
        Viewer()->OnSaveParaToHTML(GetFolian(), QXData, ItemNo, ParaStart, CSSVersion, result);
    return result;
}

void TQXDataRootEventsEx::HTMLSaveImage(TCustomQXData* QXData, int ItemNo, const TQXUnicodeString& Path,
    fw::TAlphaColor BackgroundColor, TQXUnicodeString& Location, bool& DoDefault)
{
    Location.clear();
    DoDefault = true;
    if (Viewer()->OnHTMLSaveImage)
        Viewer()->OnHTMLSaveImage(GetFolian(), QXData, ItemNo, Path, BackgroundColor, Location, DoDefault);
}

void TQXDataRootEventsEx::SaveImage2(TCustomQXData* QXData, int ItemNo, TQXGraphicFM* Graphic, TQXSaveFormat SaveFormat,
    const TQXUnicodeString& Path, const TQXUnicodeString& ImagePrefix, int& ImageSaveNo, TQXUnicodeString& Location,
    bool& DoDefault)
{
    Location.clear();
    DoDefault = true;
    if (!Viewer()->OnSaveImage2)
        return;
    SavingItemScope saving(Viewer()->Style, QXData, ItemNo);
    Viewer()->OnSaveImage2(GetFolian(), Graphic, SaveFormat, Path, ImagePrefix, ImageSaveNo, Location, DoDefault);
}

fw::TImageList* TQXDataRootEventsEx::QXFImageListNeeded(int ImageListTag)
{
    fw::TImageList* imageList = nullptr;
    if (Viewer()->OnQXFImageListNeeded)
        Viewer()->OnQXFImageListNeeded(GetFolian(), ImageListTag, imageList);
    return imageList;
}

fw::Owned<TQXGraphicFM> TQXDataRootEventsEx::ImportPicture(
    const TQXUnicodeString& Location, int Width, int Height, bool& Invalid)
{
    Invalid = false;
    fw::Owned<TQXGraphicFM> picture;
    if (!Viewer()->OnImportPicture)
        return picture;
    Viewer()->CurPictureInvalid = false;
    fw::ScopeGuard clearFlag([this] { Viewer()->CurPictureInvalid = false; });
    Viewer()->OnImportPicture(GetFolian(), Location, Width, Height, picture);
    Invalid = Viewer()->CurPictureInvalid;
    return picture;
}

fw::Owned<fw::TStream> TQXDataRootEventsEx::ImportFile(const TQXUnicodeString& Location)
{
    fw::Owned<fw::TStream> stream;
    if (Viewer()->OnImportFile)
        Viewer()->OnImportFile(GetFolian(), Location, stream);
    return stream;
}

TQXUnicodeString TQXDataRootEventsEx::GetImageFileName(const TQXUnicodeString& FileName)
{
    TQXUnicodeString result = FileName;
    if (Viewer()->OnAssignImageFileName)
        Viewer()->OnAssignImageFileName(GetFolian(), result);
    return result;
}

fw::Owned<TQXGraphicFM> TQXDataRootEventsEx::QXFPictureNeeded(
    const TQXUnicodeString& ItemName, TCustomQXItemInfo* Item, int Index1, int Index2, bool /*PictureInsideQXF*/)
{
    fw::Owned<TQXGraphicFM> picture;
    if (Viewer()->OnQXFPictureNeeded)
        Viewer()->OnQXFPictureNeeded(GetFolian(), ItemName, Item, Index1, Index2, picture);
    return picture;
}

void TQXDataRootEventsEx::TextFound(const TQXUnicodeString& AText, TCustomQXData* QXData, int StartItemNo,
    int StartItemOffs, int EndItemNo, int EndItemOffs, bool Invert, bool& DoDefault)
{
    DoDefault = true;
    if (Viewer()->OnTextFound)
        Viewer()->OnTextFound(
            GetFolian(), AText, QXData, StartItemNo, StartItemOffs, EndItemNo, EndItemOffs, Invert, DoDefault);
}

void TQXDataRootEventsEx::AfterDrawImage(TCustomQXData* QXData, TCustomQXItemInfo* Item, TQXItemDrawStates State,
    const fw::TRectF& Rect, TQXFMXCanvas* Canvas)
{
    if (Viewer()->OnAfterDrawImage)
        Viewer()->OnAfterDrawImage(GetFolian(), QXData, Item, State, Rect, Canvas);
}

void TQXDataRootEventsEx::AfterFormatting(TCustomQXData* QXData, int FirstItemNo, int LastItemNo)
{
    if (Viewer()->OnAfterFormatting)
        Viewer()->OnAfterFormatting(GetFolian(), QXData, FirstItemNo, LastItemNo);
}

void TQXDataRootEventsEx::AdjustIndentsOnFormatting(
    TCustomQXData* QXData, int ItemNo, TQXCoord& LeftIndent, TQXCoord& RightIndent)
{
    if (Viewer()->OnAdjustIndentsOnFormatting)
        Viewer()->OnAdjustIndentsOnFormatting(GetFolian(), QXData, ItemNo, LeftIndent, RightIndent);
}

// Runs on the live-spelling thread. The style number is found by a lookup that changes nothing: the
// paragraph's default text style stands in for the stored default, and no style is remapped or added (that
// would change the item and the style sheet and raise the host's add-style event off the main thread).
bool TQXDataRootEventsEx::IsWordMisspelled(
    TCustomQXData* QXData, int ItemNo, int /*Offs*/, const TQXUnicodeString& AWord)
{
    if (Viewer()->OnSpellingCheck) {
        auto* data = QXData->GetQXData();
        const auto* item = data->GetItem(ItemNo);
        int styleNo = item->StyleNo;
        if (styleNo == std::numeric_limits<int>::max()) {
            auto* style = data->GetQXStyle();
            const int defStyleNo = style ? style->ParaStyles()->Items(item->ParaNo)->DefStyleNo : -1;
            styleNo = defStyleNo >= 0 ? defStyleNo : 0;
        }
        bool misspelled = false;
        Viewer()->OnSpellingCheck(GetFolian(), AWord, styleNo, misspelled);
        return misspelled;
    }
    if (SpellService)
        return !SpellService->CheckSpelling(AWord).empty();
    return false;
}

} // namespace folian
