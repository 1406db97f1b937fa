/*
 * Sets up and tears down a viewer's root document, and routes queries and events either to the
 * viewer or to the inherited code. Init makes the root properties and events, and Dispose releases
 * the owned parts around the base's own cleanup. Many methods branch on IsRoot, which reads the
 * viewer's flags at each call, so one object can change its answers when the flags change.
 * Sequences, markers and print fields are made on demand. Style mappings live as long as their use
 * count, and the font cache lasts from CreateFontInfoCache until DestroyFontInfoCache, a
 * replacement or Dispose.
 */
#include "viewer/fmxFolianQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "graphics/fmxQXFontCache.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXAnimator.h"

namespace folian {

TFolianQXData::TFolianQXData(TCustomFolian* viewer) : FFolian(viewer) { }

TFolianQXData::~TFolianQXData() = default;

void TFolianQXData::Init()
{
    Inherited::Init();
    FRootProperties = fw::Make<TQXDataRootProperties>(FFolian);
    // Done here and not in the constructor because CreateRootEvents is virtual: a call from the
    // constructor would not reach a derived class's override.
    FRootEvents = CreateRootEvents(FFolian);
}

void TFolianQXData::Dispose()
{
    FMarkers.reset();
    FSeqList.reset();
    // The animators belong to the items, which go later; the list only lets go of them.
    PlayingAnimation = false;
    // The playing flag and the timer go off before the list is freed, so no tick can arrive for a
    // list that is gone.
    FFolian->DeactivateAnimationTimer();
    FAnimatorList.reset();
    FFontInfoCache.reset();
    FQXFGlobalReadData.reset();
    // The base still reaches the root properties and events while it frees the items.
    Inherited::Dispose();
    FPrintFieldList.reset();
    FRootEvents.reset();
    FRootProperties.reset();
}

fw::Owned<TQXDataRootEvents> TFolianQXData::CreateRootEvents(TCustomFolian* viewer)
{
    return fw::Make<TQXDataRootEventsEx>(viewer, &viewer->Events);
}

bool TFolianQXData::IsRoot() const
{
    return FFolian->Flags.Has(qxflRoot);
}

// ---- Answers from the viewer ----

TQXDataRootProperties* TFolianQXData::GetRootProperties()
{
    // A non-root document has made its own properties in Init as well, yet it hands out the
    // inherited ones, so callers should ask here and not read the field.
    return IsRoot() ? FRootProperties.get() : Inherited::GetRootProperties();
}

TQXDataRootEvents* TFolianQXData::GetRootEvents()
{
    return IsRoot() ? FRootEvents.get() : Inherited::GetRootEvents();
}

bool TFolianQXData::IsWordWrapAllowed()
{
    return IsRoot() ? FFolian->WordWrap : Inherited::IsWordWrapAllowed();
}

TQXOptions TFolianQXData::GetOptions()
{
    return FFolian->Options();
}

void TFolianQXData::SetOptions(TQXOptions value)
{
    FFolian->SetOptions(value);
}

TQXFlags TFolianQXData::GetFlags() const
{
    return FFolian->Flags;
}

void TFolianQXData::SetFlags(TQXFlags value)
{
    FFolian->Flags = value;
}

int TFolianQXData::GetMaxLength()
{
    return IsRoot() ? FFolian->MaxLength : Inherited::GetMaxLength();
}

TQXStyle* TFolianQXData::GetQXStyle()
{
    return FFolian->Style();
}

fw::TControl* TFolianQXData::GetParentControl()
{
    return FFolian;
}

TCustomQXData* TFolianQXData::GetChosenQXData()
{
    return FFolian->GetChosenQXData();
}

TCustomQXItemInfo* TFolianQXData::GetChosenItem()
{
    return FFolian->ChosenItem();
}

TQXUnicodeString TFolianQXData::GetNoteText()
{
    return IsRoot() ? FRootProperties->NoteText : Inherited::GetNoteText();
}

TQXBiDiMode TFolianQXData::GetBiDiMode()
{
    return FFolian->BiDiMode();
}

fw::TAlphaColor TFolianQXData::GetColor()
{
    return FFolian->GetColor();
}

TQXDocParameters* TFolianQXData::GetDocParameters()
{
    if (!IsRoot())
        return Inherited::GetDocParameters();
    return FRootProperties->IsDocParametersAssigned() ? FRootProperties->GetDocParameters() : nullptr;
}

TQXDocObjectCollection* TFolianQXData::GetDocObjects()
{
    return IsRoot() ? FFolian->DocObjectsIfMade() : nullptr;
}

TQXDocObjectCollection* TFolianQXData::MakeDocObjects()
{
    return IsRoot() ? FFolian->DocObjects() : nullptr;
}

TQXSeqList* TFolianQXData::GetSeqList(bool allowCreate)
{
    if (!IsRoot())
        return Inherited::GetSeqList(allowCreate);
    // With allowCreate false the answer may be null, and callers must allow for it. The marker and
    // print field lists work the same way.
    if (!FSeqList && allowCreate)
        FSeqList = std::make_unique<TQXSeqList>();
    return FSeqList.get();
}

TQXMarkerList* TFolianQXData::GetMarkers(bool allowCreate)
{
    if (!IsRoot())
        return Inherited::GetMarkers(allowCreate);
    if (!FMarkers && allowCreate) {
        FMarkers = std::make_unique<TQXMarkerList>();
        // The link to the preceding list is set only on creation; after DestroyMarkers the next
        // request asks for it anew.
        FMarkers->PrevMarkerList = GetPrevMarkers();
    }
    return FMarkers.get();
}

TQXPrintFieldList* TFolianQXData::GetPrintFieldList(bool allowCreate)
{
    if (!IsRoot())
        return Inherited::GetPrintFieldList(allowCreate);
    if (!FPrintFieldList && allowCreate)
        FPrintFieldList = std::make_unique<TQXPrintFieldList>();
    return FPrintFieldList.get();
}

void TFolianQXData::DestroySeqList()
{
    if (IsRoot())
        FSeqList.reset();
    else
        Inherited::DestroySeqList();
}

void TFolianQXData::DestroyMarkers()
{
    if (IsRoot())
        FMarkers.reset();
    else
        Inherited::DestroyMarkers();
}

void TFolianQXData::DestroyPrintFieldList()
{
    if (IsRoot())
        FPrintFieldList.reset();
    else
        Inherited::DestroyPrintFieldList();
}

IQXPaginexInterface* TFolianQXData::GetPaginexInterface()
{
    // The test is for a parent document, not for IsRoot. With no parent the viewer's handler fills
    // in the host, which stays null if there is no handler or the handler leaves it alone.
    if (GetAbsoluteParentData())
        return Inherited::GetPaginexInterface();
    IQXPaginexInterface* host = nullptr;
    if (FFolian->OnGetPaginexInterface)
        FFolian->OnGetPaginexInterface(FFolian, host);
    return host;
}

void TFolianQXData::DoStyleTemplatesChange()
{
    if (IsRoot())
        FRootEvents->ExecuteStyleTemplatesChange();
    else
        Inherited::DoStyleTemplatesChange();
}

void TFolianQXData::ItemAction(
    TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData* qxData)
{
    if (!IsRoot()) {
        Inherited::ItemAction(action, item, text, qxData);
        return;
    }
    if (FFolian->OnItemAction)
        FFolian->OnItemAction(FFolian, action, item, text, qxData);
}

void TFolianQXData::ControlAction2(TCustomQXData* qxData, TQXControlAction action, int itemNo, fw::TControl*& control)
{
    if (!IsRoot()) {
        Inherited::ControlAction2(qxData, action, itemNo, control);
        return;
    }
    if (!FFolian->OnControlAction)
        return;
    // Set before the event so that a handler can learn from the style which document the control
    // belongs to. It keeps that value afterwards, and is not touched when no handler is assigned.
    if (TQXStyle* style = GetQXStyle())
        style->QXData = qxData;
    FFolian->OnControlAction(FFolian, action, itemNo, control);
}

void TFolianQXData::AfterAddStyle(TCustomQXInfo* styleInfo)
{
    if (!IsRoot()) {
        Inherited::AfterAddStyle(styleInfo);
        return;
    }
    if (FFolian->OnAddStyle)
        FFolian->OnAddStyle(FFolian, styleInfo);
}

TQXUnicodeString TFolianQXData::GetItemHint(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& upperHint)
{
    if (qxData && itemNo >= 0 && itemNo < qxData->GetItemCount()) {
        TQXUnicodeString hint;
        qxData->GetItem(itemNo)->GetExtraStrProperty(qxespHint, hint);
        // The handler receives the item's own hint and may replace or empty it. An empty result
        // falls back to upperHint, as does an item number out of range.
        if (FFolian->OnItemHint)
            FFolian->OnItemHint(FFolian, qxData, itemNo, hint);
        if (!hint.empty())
            return hint;
    }
    return upperHint;
}

void TFolianQXData::Clear()
{
    FFolian->ClearLiveSpellingResults();
    // Only the on-format mode stops here; in other modes this method leaves the animation as it
    // is.
    if (FFolian->AnimationMode() == qxaniOnFormat)
        FFolian->StopAnimation();

    // The button refers to an item of the document, so it goes before the base frees the items.
    FreeSmartPopupButton();
    // The properties are null before Init and after Dispose, hence the second test.
    if (IsRoot() && FRootProperties)
        FRootProperties->ClearThumbnailCache();
    // A stored search result names items that are about to go.
    if (TQXDataRootProperties* props = GetRootProperties(); props && props->FoundQXData.Get() == this)
        props->FoundQXData = nullptr;
    Inherited::Clear();
    // Raised after the base has cleared, so a handler sees the emptied document.
    if (IsRoot())
        FFolian->DoOnClear();
}

void TFolianQXData::DoBeforeSaving()
{
    Inherited::DoBeforeSaving();
    if (IsRoot())
        FFolian->DoBeforeSaving();
}

// ---- Native-format style mappings ----

void TFolianQXData::InitStyleMappings(TQXIntegerList*& pTextStylesMapping, TQXIntegerList*& pParaStylesMapping,
    TQXIntegerList*& pListStylesMapping, TQXStyleUnits*& pUnits, int*& pPixelsPerInch)
{
    if (!FQXFGlobalReadData) {
        FQXFGlobalReadData = std::make_unique<TQXFGlobalReadData>();
        // Read only when the record is made: units come from the style if the flag is set, and
        // stay at pixels otherwise. SetQXFUseUnits must therefore be called before the first
        // InitStyleMappings of a read.
        if (State.Has(qxstQXFUsesUnits))
            if (TQXStyle* style = GetQXStyle())
                FQXFGlobalReadData->Units = style->Units();
    }
    TQXFGlobalReadData& data = *FQXFGlobalReadData;
    // The caller receives pointers into the shared record, so what one document writes the others
    // see. They are valid until the last matching DoneStyleMappings.
    pTextStylesMapping = &data.QXFTextStylesMapping;
    pParaStylesMapping = &data.QXFParaStylesMapping;
    pListStylesMapping = &data.QXFListStylesMapping;
    pUnits = &data.Units;
    pPixelsPerInch = &data.PixelsPerInch;
    ++data.UseCount;
}

void TFolianQXData::DoneStyleMappings(TQXIntegerList* /*pTextStylesMapping*/, TQXIntegerList* /*pParaStylesMapping*/,
    TQXIntegerList* /*pListStylesMapping*/, bool /*asSubDoc*/)
{
    // Each InitStyleMappings needs one call here. An outer read with one nested document inside
    // counts to 2; the nested one brings it to 1 and the mappings stay, then the outer one reaches
    // 0 and they are freed.
    if (FQXFGlobalReadData && --FQXFGlobalReadData->UseCount <= 0)
        FQXFGlobalReadData.reset();
}

void TFolianQXData::SetQXFUseUnits(bool value)
{
    if (value)
        State.Include(qxstQXFUsesUnits);
    else
        State.Exclude(qxstQXFUsesUnits);
}

// ---- The font-metric cache, alive for one formatting pass ----

void TFolianQXData::CreateFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& qxCanvas)
{
    // The old cache goes first, so GetFontInfoCache answers null, not an outdated cache, while the
    // new one is being made.
    FFontInfoCache.reset();
    FFontInfoCache = DoCreateFontInfoCache(toFormatCanvas, qxCanvas, *this);
}

void TFolianQXData::DestroyFontInfoCache(TQXFontInfoCache*& cache)
{
    // Only the stored cache is freed here; any other is left alone, and the caller's pointer ends
    // up null in both cases.
    if (cache && cache == FFontInfoCache.get())
        FFontInfoCache.reset();
    cache = nullptr;
}

TQXFontInfoCache* TFolianQXData::GetFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas)
{
    return GetFontInfoCacheFor(toFormatCanvas, formatQXCanvas, *this);
}

// Every asking document gets the same stored cache, whichever canvas it names; GetFontInfoCache
// comes through here too, so an override changes both.
TQXFontInfoCache* TFolianQXData::GetFontInfoCacheFor(
    bool /*toFormatCanvas*/, TQXFMXCanvas& /*formatQXCanvas*/, TCustomQXFormattedData& /*askingData*/)
{
    // Without a stored cache the asking pass makes and frees one of its own.
    return FFontInfoCache.get();
}

} // namespace folian
