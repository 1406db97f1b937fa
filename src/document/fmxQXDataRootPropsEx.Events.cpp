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

#include <algorithm>

namespace folian {

// ---- Handler lists ----

void TCustomQXDataEvents::RegisterEventHandler(
    fw::TObject* component, fw::TNotifyEvent event, std::unique_ptr<TQXEventHandlerList>& handlers)
{
    // The list is made only when the first component registers, so an event without listeners
    // stays a null pointer. Execute and UnregisterEventHandler both read null as "no handlers".
    if (!handlers)
        handlers = std::make_unique<TQXEventHandlerList>();
    // The event is moved into the list, so the parameter must not be used after this call.
    handlers->RegisterHandler(component, std::move(event));
}

// Undoes RegisterEventHandler for one component. Once its last entry has gone, the list pointer is
// null again, the same state as before the first registration.
void TCustomQXDataEvents::UnregisterEventHandler(fw::TObject* component, std::unique_ptr<TQXEventHandlerList>& handlers)
{
    // Unregistering from an event that never had a list is allowed and does nothing.
    if (!handlers)
        return;
    handlers->UnregisterHandler(component);
    // This can happen in the middle of a walk: with one entry whose handler unregisters itself,
    // the count goes from 1 to 0 and the list is gone before Execute returns.
    if (handlers->Count() == 0)
        handlers.reset();
}

// ---- TQXDataRootEvents ----

TQXDataRootEvents::TQXDataRootEvents(fw::TObject* owner, TQXViewerEvents* viewer) : FOwner(owner), FViewer(viewer) { }

TQXDataRootEvents::~TQXDataRootEvents() = default;

namespace {

// A handler may unregister the last entry, which frees the list under the walk: the list guarantees
// that its walk touches nothing of it once a handler has run.
void Execute(const std::unique_ptr<TQXEventHandlerList>& handlers, fw::TObject* sender)
{
    if (handlers)
        handlers->Execute(sender);
}

} // namespace

// Like the other five list events that follow, this passes FOwner as the sender, so a handler sees
// the owner given to the constructor and not this events object.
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

// Unlike the scroll, resize, save and clear events, this one is a single callback and not a
// handler list, so a new assignment replaces the earlier one.
void TQXDataRootEvents::DoOnInsertControl(fw::TControl* control)
{
    if (OnInsertControl)
        OnInsertControl(FOwner, control);
}

// True when there is at least one source of answers, the viewer's event or the service. When both
// are missing, IsWordMisspelledInStyle accepts any word as correct.
bool TQXDataRootEvents::CanCheckSpelling() const
{
    return static_cast<bool>(FViewer->OnSpellingCheck) || SpellService != nullptr;
}

void TQXDataRootEvents::GetSpellingSuggestions(
    const TQXUnicodeString& aWord, int aStyleNo, std::vector<TQXUnicodeString>& aSuggestions)
{
    // Emptied first, so that words left over from an earlier call are not returned when there is
    // neither a handler nor a service.
    aSuggestions.clear();
    // The handler takes precedence: once it is assigned the service is not asked, even if the
    // handler adds nothing. The style number reaches only the handler, as the service takes just
    // the word.
    if (FViewer->OnGetSpellingSuggestions)
        FViewer->OnGetSpellingSuggestions(FOwner, aWord, aStyleNo, aSuggestions);
    else if (SpellService)
        aSuggestions = SpellService->CheckSpelling(aWord);
}

// Combines two conditions: the viewer's event must be set, and the host, if there is one, must
// report its own event as assigned. For example, with OnCopy set but IsEventAssigned(qxheOnCopy)
// false the result is false, while with no host it is true.
bool TQXDataRootEvents::HostAllows(bool assigned, TQXHostEvent event) const
{
    if (!assigned)
        return false;
    // Without a document there is no host to ask, so the viewer's event alone decides.
    if (!FViewer->QXData)
        return true;
    auto* host = FViewer->QXData->GetPaginexInterface();
    return host ? host->IsEventAssigned(event) : true;
}

// The copy, hyperlink, merge field and field tests go through HostAllows, so a host can turn them
// off although the viewer's event is set.
bool TQXDataRootEvents::IsOnCopyAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnCopy), qxheOnCopy);
}

bool TQXDataRootEvents::IsOnReadHyperlinkAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnReadHyperlink), qxheOnReadHyperlink);
}

bool TQXDataRootEvents::IsOnWriteHyperlinkAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnWriteHyperlink), qxheOnWriteHyperlink);
}

bool TQXDataRootEvents::IsOnReadMergeFieldAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnReadMergeField), qxheOnReadMergeField);
}

bool TQXDataRootEvents::IsOnReadFieldAssigned()
{
    return HostAllows(static_cast<bool>(FViewer->OnReadField), qxheOnReadField);
}

// Progress, like item saving below, does not depend on the host: the viewer's event alone decides.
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
        // A viewer may have no style sheet, in which case the scope does nothing at either end.
        if (FStyle) {
            FStyle->QXData = qxData;
            FStyle->ItemNo = itemNo;
        }
    }
    // Puts back the fixed idle values, null and -1, and not the ones found on entry. Scopes on one
    // style sheet must therefore not be nested: the inner one would clear the item of the outer
    // one.
    ~SavingItemScope()
    {
        if (FStyle) {
            FStyle->QXData = nullptr;
            FStyle->ItemNo = -1;
        }
    }
    // A copy would reset the style sheet when it is destroyed, possibly while the handler of the
    // first scope still runs.
    SavingItemScope(const SavingItemScope&) = delete;
    SavingItemScope& operator=(const SavingItemScope&) = delete;

private:
    // Not owned; the style sheet has to outlive the scope, because the destructor writes to it.
    TQXStyle* FStyle;
};

} // namespace

// The viewer's own event runs first and the registered components after it, so components see
// whatever the viewer's handler has already changed.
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

// The sender here is the document that holds the item, not the viewer control that most hooks in
// this class pass.
void TQXDataRootEventsEx::DoDrawHyperlink(TCustomQXData* qxData, int itemNo, const fw::TRectF& r)
{
    if (OnDrawHyperlink)
        OnDrawHyperlink(qxData, itemNo, r);
}

void TQXDataRootEventsEx::ReadHyperlink(TCustomQXData* /*qxData*/, const TQXUnicodeString& target,
    const TQXUnicodeString& extras, TQXLoadFormat docFormat, int& styleNo, TQXTag& itemTag, TQXUnicodeString& itemName)
{
    // An item that carries a link needs the hot kind of its style, so a bullet becomes a hotspot
    // and a picture a hot picture. Other styles pass unchanged. This comes before the event, so
    // the handler receives the converted number and may still replace it.
    if (styleNo == qxikBullet)
        styleNo = qxikHotspot;
    else if (styleNo == qxikPicture)
        styleNo = qxikHotPicture;
    // Without a usable handler the target is kept in the item's tag, which is where WriteHyperlink
    // looks for it when saving. With a handler the tag is left entirely to the handler.
    if (IsOnReadHyperlinkAssigned())
        Viewer()->OnReadHyperlink(GetFolian(), target, extras, docFormat, styleNo, itemTag, itemName);
    else
        itemTag = target;
}

void TQXDataRootEventsEx::WriteHyperlink(int id, TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat,
    TQXUnicodeString& target, TQXUnicodeString& extras)
{
    // Both outputs start empty, so nothing from a previously written link can leak into this one.
    target.clear();
    extras.clear();
    auto* item = qxData->GetItem(itemNo);
    // Items that report qxbpSavesHintToHTML get no hint text here, so their extras stay empty
    // unless a handler fills them.
    if (!item->GetBoolValue(qxbpSavesHintToHTML)) {
        TQXUnicodeString hint;
        item->GetExtraStrProperty(qxespHint, hint);
        extras = QX_GetHintStr(saveFormat, hint);
    }
    // The handler finds the hint already in extras but an empty target. The tag is used only when
    // no handler applies, so a handler that wants it has to read it from the item.
    if (IsOnWriteHyperlinkAssigned())
        Viewer()->OnWriteHyperlink(GetFolian(), id, qxData, itemNo, saveFormat, target, extras);
    else
        target = item->Tag;
}

void TQXDataRootEventsEx::GetObjectPropertiesForSaving(
    TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat, TQXObjectExportProperties& props)
{
    if (Viewer()->OnWriteObjectProperties)
        Viewer()->OnWriteObjectProperties(GetFolian(), qxData, itemNo, saveFormat, props);
}

// There is no fallback as in ReadHyperlink: without a handler the style, tag and name keep the
// values the caller passed in.
void TQXDataRootEventsEx::ReadMergeField(const TQXUnicodeString& fieldName, const TQXUnicodeString& extras,
    TQXLoadFormat docFormat, int& styleNo, TQXTag& itemTag, TQXUnicodeString& itemName)
{
    if (Viewer()->OnReadMergeField)
        Viewer()->OnReadMergeField(GetFolian(), fieldName, extras, docFormat, styleNo, itemTag, itemName);
}

void TQXDataRootEventsEx::ReadField(const TQXUnicodeString& fieldCode, const TQXFieldContext& context,
    TQXLoadFormat docFormat, TQXFieldResultData& fieldResult, bool& doDefault)
{
    // Reset before the event, so a result from an earlier field is not taken for this one.
    // doDefault is not set here, so the caller must give it a value first.
    fieldResult = TQXFieldResultData();
    if (Viewer()->OnReadField)
        Viewer()->OnReadField(GetFolian(), fieldCode, context, docFormat, fieldResult, doDefault);
}

void TQXDataRootEventsEx::DoProgress(TQXLongOperation operation, TQXProgressStage stage, int percentDone)
{
    if (Viewer()->OnProgress)
        Viewer()->OnProgress(GetFolian(), operation, stage, percentDone);
}

// Returns true only when a handler has taken over the saving. False tells the caller to save the
// item itself.
bool TQXDataRootEventsEx::SaveItemToFile(
    const TQXUnicodeString& path, TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat, TQXUnicodeString& text)
{
    if (!Viewer()->OnSaveItemToFile)
        return false;
    // Starts as true, so a handler that ignores the flag leaves the default saving in force and
    // the method returns false.
    bool doDefault = true;
    Viewer()->OnSaveItemToFile(GetFolian(), path, qxData, itemNo, saveFormat, text, doDefault);
    return !doDefault;
}

TQXUnicodeString TQXDataRootEventsEx::SaveComponentToFile(
    const TQXUnicodeString& path, fw::TPersistent* saveMe, TCustomQXData* qxData, int itemNo, TQXSaveFormat saveFormat)
{
    TQXUnicodeString result;
    if (!Viewer()->OnSaveComponentToFile)
        return result;
    // The event has no parameters for the document or the item number. During the call the handler
    // can find them in the style sheet's QXData and ItemNo.
    SavingItemScope saving(Viewer()->Style, qxData, itemNo);
    Viewer()->OnSaveComponentToFile(GetFolian(), path, saveMe, saveFormat, result);
    return result;
}

// Ownership of a control made by the handler passes to the caller. The result is empty when there
// is no handler or it supplies nothing.
fw::Owned<fw::TControl> TQXDataRootEventsEx::QXFControlNeeded(const TQXUnicodeString& itemName, const TQXTag& itemTag)
{
    fw::Owned<fw::TControl> control;
    if (Viewer()->OnQXFControlNeeded)
        Viewer()->OnQXFControlNeeded(GetFolian(), itemName, itemTag, control);
    return control;
}

TQXAnsiString TQXDataRootEventsEx::GetExtraRTFCode(
    TQXRTFSaveArea area, fw::TObject* obj, int index1, int index2, bool inStyleSheet)
{
    if (!Viewer()->OnSaveRTFExtra)
        return {};
    TQXUnicodeString s;
    Viewer()->OnSaveRTFExtra(GetFolian(), area, obj, index1, index2, inStyleSheet, s);
    // RTF text is stored in a code page, taken from the style sheet; without one, 0 is passed to
    // the conversion.
    const TQXCodePage codePage = Viewer()->Style ? Viewer()->Style->DefCodePage() : 0;
    return QXU_UnicodeToAnsi(codePage, s);
}

TQXAnsiString TQXDataRootEventsEx::GetExtraDocXCode(TQXDocXSaveArea area, fw::TObject* obj, int index1, int index2)
{
    if (!Viewer()->OnSaveDocXExtra)
        return {};
    TQXUnicodeString s;
    Viewer()->OnSaveDocXExtra(GetFolian(), area, obj, index1, index2, s);
    // The extra DocX code is returned as UTF-8, so no code page from the style sheet is involved,
    // unlike the RTF counterpart.
    return fw::UnicodeToUtf8(s);
}

TQXUnicodeString TQXDataRootEventsEx::GetExtraHTMLCode(TQXHTMLSaveArea area, bool cSSVersion)
{
    TQXUnicodeString result;
    if (Viewer()->OnSaveHTMLExtra)
        Viewer()->OnSaveHTMLExtra(GetFolian(), area, cSSVersion, result);
    return result;
}

TQXUnicodeString TQXDataRootEventsEx::GetParaHTMLCode(
    TCustomQXData* qxData, int itemNo, bool paraStart, bool cSSVersion)
{
    TQXUnicodeString result;
    if (Viewer()->OnSaveParaToHTML)
        Viewer()->OnSaveParaToHTML(GetFolian(), qxData, itemNo, paraStart, cSSVersion, result);
    return result;
}

void TQXDataRootEventsEx::HTMLSaveImage(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& path,
    fw::TAlphaColor backgroundColor, TQXUnicodeString& location, bool& doDefault)
{
    // Set before the handler is tested, so without one the caller gets an empty location and
    // doDefault true, and saves the image in its own way.
    location.clear();
    doDefault = true;
    if (Viewer()->OnHTMLSaveImage)
        Viewer()->OnHTMLSaveImage(GetFolian(), qxData, itemNo, path, backgroundColor, location, doDefault);
}

void TQXDataRootEventsEx::SaveImage2(TCustomQXData* qxData, int itemNo, TQXGraphicFM* graphic, TQXSaveFormat saveFormat,
    const TQXUnicodeString& path, const TQXUnicodeString& imagePrefix, int& imageSaveNo, TQXUnicodeString& location,
    bool& doDefault)
{
    location.clear();
    doDefault = true;
    if (!Viewer()->OnSaveImage2)
        return;
    // Opened only after the handler is known to exist, so the style sheet is not touched
    // otherwise. It lets the handler learn the item, which the event does not pass.
    SavingItemScope saving(Viewer()->Style, qxData, itemNo);
    Viewer()->OnSaveImage2(GetFolian(), graphic, saveFormat, path, imagePrefix, imageSaveNo, location, doDefault);
}

// Returns a plain pointer, so the caller does not receive ownership, unlike the hooks that return
// fw::Owned. Null means that no list was supplied.
fw::TImageList* TQXDataRootEventsEx::QXFImageListNeeded(int imageListTag)
{
    fw::TImageList* imageList = nullptr;
    if (Viewer()->OnQXFImageListNeeded)
        Viewer()->OnQXFImageListNeeded(GetFolian(), imageListTag, imageList);
    return imageList;
}

fw::Owned<TQXGraphicFM> TQXDataRootEventsEx::ImportPicture(
    const TQXUnicodeString& location, int width, int height, bool& invalid)
{
    invalid = false;
    fw::Owned<TQXGraphicFM> picture;
    if (!Viewer()->OnImportPicture)
        return picture;
    // A handler may close the viewer, and these events with it: then only the picture is handed back.
    TQXViewerEvents* viewer = Viewer();
    // Must be taken before the handler runs. Afterwards the viewer pointer may dangle, so each
    // later use of it is behind a test of this reference.
    const fw::Weak<fw::TObject> alive(GetFolian());
    // Cleared first, so a flag set during an earlier import is not reported for this picture.
    viewer->CurPictureInvalid = false;
    // Resets the flag when the method is left, also if the handler raises. It runs after the flag
    // has been copied to invalid, so the caller still gets the answer.
    fw::ScopeGuard clearFlag([&] {
        if (alive)
            viewer->CurPictureInvalid = false;
    });
    viewer->OnImportPicture(alive.Get(), location, width, height, picture);
    if (alive)
        invalid = viewer->CurPictureInvalid;
    return picture;
}

fw::Owned<fw::TStream> TQXDataRootEventsEx::ImportFile(const TQXUnicodeString& location)
{
    fw::Owned<fw::TStream> stream;
    if (Viewer()->OnImportFile)
        Viewer()->OnImportFile(GetFolian(), location, stream);
    return stream;
}

TQXUnicodeString TQXDataRootEventsEx::GetImageFileName(const TQXUnicodeString& fileName)
{
    // The handler edits a copy, so without a handler, or with one that changes nothing, the name
    // comes back as it was given.
    TQXUnicodeString result = fileName;
    if (Viewer()->OnAssignImageFileName)
        Viewer()->OnAssignImageFileName(GetFolian(), result);
    return result;
}

fw::Owned<TQXGraphicFM> TQXDataRootEventsEx::QXFPictureNeeded(
    const TQXUnicodeString& itemName, TCustomQXItemInfo* item, int index1, int index2, bool /*pictureInsideQXF*/)
{
    fw::Owned<TQXGraphicFM> picture;
    if (Viewer()->OnQXFPictureNeeded)
        Viewer()->OnQXFPictureNeeded(GetFolian(), itemName, item, index1, index2, picture);
    return picture;
}

void TQXDataRootEventsEx::TextFound(const TQXUnicodeString& aText, TCustomQXData* qxData, int startItemNo,
    int startItemOffs, int endItemNo, int endItemOffs, bool invert, bool& doDefault)
{
    doDefault = true;
    if (Viewer()->OnTextFound)
        Viewer()->OnTextFound(
            GetFolian(), aText, qxData, startItemNo, startItemOffs, endItemNo, endItemOffs, invert, doDefault);
}

void TQXDataRootEventsEx::AfterDrawImage(TCustomQXData* qxData, TCustomQXItemInfo* item, TQXItemDrawStates state,
    const fw::TRectF& rect, TQXFMXCanvas* canvas)
{
    if (Viewer()->OnAfterDrawImage)
        Viewer()->OnAfterDrawImage(GetFolian(), qxData, item, state, rect, canvas);
}

void TQXDataRootEventsEx::AfterFormatting(TCustomQXData* qxData, int firstItemNo, int lastItemNo)
{
    if (Viewer()->OnAfterFormatting)
        Viewer()->OnAfterFormatting(GetFolian(), qxData, firstItemNo, lastItemNo);
}

// Both indents are passed by reference, so the handler adjusts the caller's values in place;
// without a handler they stay as they were.
void TQXDataRootEventsEx::AdjustIndentsOnFormatting(
    TCustomQXData* qxData, int itemNo, TQXCoord& leftIndent, TQXCoord& rightIndent)
{
    if (Viewer()->OnAdjustIndentsOnFormatting)
        Viewer()->OnAdjustIndentsOnFormatting(GetFolian(), qxData, itemNo, leftIndent, rightIndent);
}

// Runs on the live-spelling thread. The style is the one drawn, found by a lookup that changes nothing: no
// item is remapped and no style added (that would change the document and the style sheet and raise the host's
// add-style event off the main thread).
bool TQXDataRootEventsEx::IsWordMisspelled(
    TCustomQXData* qxData, int itemNo, int /*offs*/, const TQXUnicodeString& aWord)
{
    int styleNo = 0;
    // The style is looked up only for the event, because the spelling service does not use it.
    if (Viewer()->OnSpellingCheck) {
        auto* data = qxData->GetQXData();
        const auto* item = data->GetItem(itemNo);
        // A negative lookup result is raised to 0, so the handler is never given a negative style
        // number: -1 becomes 0, while 4 stays 4.
        styleNo = std::max(data->FindActualStyle(item->StyleNo, item->ParaNo), 0);
    }
    return IsWordMisspelledInStyle(styleNo, aWord);
}

bool TQXDataRootEventsEx::IsWordMisspelledInStyle(int styleNo, const TQXUnicodeString& aWord)
{
    // The handler's answer is final. A word it does not mark counts as correct, and the service is
    // not asked for a second opinion.
    if (Viewer()->OnSpellingCheck) {
        bool misspelled = false;
        Viewer()->OnSpellingCheck(GetFolian(), aWord, styleNo, misspelled);
        return misspelled;
    }
    // The service gives no verdict of its own: a non-empty list of suggestions means misspelled,
    // an empty one means correct.
    if (SpellService)
        return !SpellService->CheckSpelling(aWord).empty();
    return false;
}

} // namespace folian
