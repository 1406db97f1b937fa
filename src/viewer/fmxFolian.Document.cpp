// The viewer's document property, the settings that live in the root properties, the thin forwarders to
// the root document, unit conversion, list recounting and scrolling a draw item into view.

#include "viewer/fmxFolian.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "formatting/fmxDLines.h"
#include "framework/data/fwObservers.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXDocProp.h"

#include <algorithm>

namespace folian {
namespace {

/// Data binding reads and writes a viewer through its whole document.
const struct TQXDocumentObservable {
    // Registration runs during static initialization and is undone at program exit, so this object
    // needs static storage duration for the binding to last.
    TQXDocumentObservable() { fw::RegisterObservableMember(TFolian::StaticClass(), "Document", "FMX"); }
    ~TQXDocumentObservable() { fw::UnregisterObservableMember(TFolian::StaticClass()); }
} QXDocumentObservable;

} // namespace

// ---- The document property ----

fw::Owned<TQXDocumentProperty> TCustomFolian::CreateDocumentProperty()
{
    return fw::Make<TQXDocumentProperty>(this, IsDocumentStoredByDefault());
}

void TCustomFolian::SetDocument(const TQXDocumentProperty* value)
{
    FDocument->Assign(value);
}

bool TCustomFolian::CanObserve(int id) const
{
    return id == fw::TObserverMapping::EditLinkID || id == fw::TObserverMapping::ControlValueID;
}

// ---- Settings kept in the root properties ----

TQXFOptions TCustomFolian::QXFOptions() const
{
    // The getter and the setter of each pair in this section name the same member of
    // TQXDataRootProperties through a pointer to member. A new setting must use one member in both
    // halves.
    return RootSetting(&TQXDataRootProperties::QXFOptions);
}

void TCustomFolian::SetQXFOptions(TQXFOptions value)
{
    SetRootSetting(&TQXDataRootProperties::QXFOptions, value);
}

TQXFWarnings TCustomFolian::QXFWarnings() const
{
    return RootSetting(&TQXDataRootProperties::QXFWarnings);
}

void TCustomFolian::SetQXFWarnings(TQXFWarnings value)
{
    SetRootSetting(&TQXDataRootProperties::QXFWarnings, value);
}

TQXRTFOptions TCustomFolian::RTFOptions() const
{
    return RootSetting(&TQXDataRootProperties::RTFOptions);
}

void TCustomFolian::SetRTFOptions(TQXRTFOptions value)
{
    SetRootSetting(&TQXDataRootProperties::RTFOptions, value);
}

TQXFReaderStyleMode TCustomFolian::QXFTextStylesReadMode() const
{
    return RootSetting(&TQXDataRootProperties::QXFTextStylesReadMode);
}

void TCustomFolian::SetQXFTextStylesReadMode(TQXFReaderStyleMode value)
{
    SetRootSetting(&TQXDataRootProperties::QXFTextStylesReadMode, value);
}

TQXFReaderStyleMode TCustomFolian::QXFParaStylesReadMode() const
{
    return RootSetting(&TQXDataRootProperties::QXFParaStylesReadMode);
}

void TCustomFolian::SetQXFParaStylesReadMode(TQXFReaderStyleMode value)
{
    SetRootSetting(&TQXDataRootProperties::QXFParaStylesReadMode, value);
}

TQXUnicodeString TCustomFolian::Delimiters() const
{
    return RootSetting(&TQXDataRootProperties::Delimiters);
}

void TCustomFolian::SetDelimiters(const TQXUnicodeString& value)
{
    SetRootSetting(&TQXDataRootProperties::Delimiters, value);
}

TQXUnicodeString TCustomFolian::NoteText() const
{
    return RootSetting(&TQXDataRootProperties::NoteText);
}

void TCustomFolian::SetNoteText(const TQXUnicodeString& value)
{
    SetRootSetting(&TQXDataRootProperties::NoteText, value);
}

bool TCustomFolian::UseStyleTemplates() const
{
    return RootSetting(&TQXDataRootProperties::UseStyleTemplates);
}

void TCustomFolian::SetUseStyleTemplates(bool value)
{
    SetRootSetting(&TQXDataRootProperties::UseStyleTemplates, value);
}

TQXStyleTemplateInsertMode TCustomFolian::StyleTemplateInsertMode() const
{
    return RootSetting(&TQXDataRootProperties::StyleTemplateInsertMode);
}

void TCustomFolian::SetStyleTemplateInsertMode(TQXStyleTemplateInsertMode value)
{
    SetRootSetting(&TQXDataRootProperties::StyleTemplateInsertMode, value);
}

TQXDocObjectCollection* TCustomFolian::DocObjects()
{
    // The collection is made on first use, so callers get a non-null pointer and a viewer without
    // document objects carries none.
    if (!FDocObjects)
        FDocObjects = fw::Make<TQXDocObjectCollection>(this);
    return FDocObjects.get();
}

void TCustomFolian::SetDocObjects(const TQXDocObjectCollection* value)
{
    // Null drops the whole collection and invalidates pointers taken from DocObjects() earlier;
    // the next call makes a new, empty one. Assigning the collection to itself is skipped. While
    // FDocObjects is still empty, a non-null value differs from it, so DocObjects() creates the
    // target before the assignment.
    if (!value)
        FDocObjects.reset();
    else if (value != FDocObjects.get())
        DocObjects()->Assign(value);
}

TQXDocParameters* TCustomFolian::DocParameters()
{
    TQXDataRootProperties* props = RootProperties();
    return props ? props->GetDocParameters() : nullptr;
}

void TCustomFolian::SetDocParameters(const TQXDocParameters* value)
{
    // Null is ignored rather than treated as a request to clear, and without root properties the
    // value is dropped silently.
    if (TQXDataRootProperties* props = RootProperties(); props && value)
        props->SetDocParameters(value);
}

bool TCustomFolian::DocParametersAssigned()
{
    const TQXDataRootProperties* props = RootProperties();
    return props && props->IsDocParametersAssigned();
}

fw::TAlphaColor TCustomFolian::TextColorFromFMXStyle() const
{
    return RootSetting(&TQXDataRootProperties::TextColor);
}

float TCustomFolian::RealDocumentPixelsPerInch() const
{
    const TQXDataRootProperties* props = RootProperties();
    // Without root properties the answer is 96, so callers need no test of their own.
    return props ? props->GetRealDocumentPixelsPerInch() : 96;
}

TCustomQXData* TCustomFolian::HeaderFooter(TQXHFType hfType, bool header) const
{
    // Both tables are indexed by the numeric value of hfType, so their order must follow TQXHFType
    // and hfType must lie in 0 to 2. The value 1 picks qxfhftFirstPageHeader when header is true
    // and qxfhftFirstPageFooter when it is false.
    static constexpr TQXFullHeaderFooterType headers[]
        = {qxfhftNormalHeader, qxfhftFirstPageHeader, qxfhftEvenPagesHeader};
    static constexpr TQXFullHeaderFooterType footers[]
        = {qxfhftNormalFooter, qxfhftFirstPageFooter, qxfhftEvenPagesFooter};
    const TQXDataRootProperties* props = RootProperties();
    return props ? props->GetHeaderFooter(header ? headers[hfType] : footers[hfType]) : nullptr;
}

void TCustomFolian::SetHeader(TCustomQXData* qxData, TQXHFType headerType)
{
    // Without root properties the call does nothing and reports nothing. The same holds for
    // SetFooter.
    if (TQXDataRootProperties* props = RootProperties())
        props->SetHeader(qxData, headerType);
}

void TCustomFolian::SetFooter(TCustomQXData* qxData, TQXHFType footerType)
{
    if (TQXDataRootProperties* props = RootProperties())
        props->SetFooter(qxData, footerType);
}

// ---- Forwarded to the root document ----

void TCustomFolian::DeleteUnusedStyles(bool textStyles, bool paraStyles, bool listStyles)
{
    // The forwarders in this section dereference FQXData without a test, so they need the root
    // document to exist.
    FQXData->DeleteUnusedStyles(textStyles, paraStyles, listStyles);
}

void TCustomFolian::MarkStylesInUse(TQXDeleteUnusedStylesData& data)
{
    FQXData->MarkStylesInUse(data);
}

void TCustomFolian::DeleteMarkedStyles(TQXDeleteUnusedStylesData& data)
{
    FQXData->DeleteMarkedStyles(data);
}

bool TCustomFolian::GetItemExtraIntProperty(int itemNo, TQXExtraItemProperty prop, int& value)
{
    return FQXData->GetItemExtraIntProperty(itemNo, prop, value);
}

bool TCustomFolian::SetItemExtraIntProperty(int itemNo, TQXExtraItemProperty prop, int value)
{
    return FQXData->SetItemExtraIntProperty(itemNo, prop, value);
}

bool TCustomFolian::GetItemExtraStrProperty(int itemNo, TQXExtraItemStrProperty prop, TQXUnicodeString& value)
{
    // Emptied first so that a failed lookup cannot leave the caller's earlier text in value and
    // pass for a result.
    value.clear();
    return FQXData->GetItemExtraStrProperty(itemNo, prop, value);
}

bool TCustomFolian::SetItemExtraStrProperty(int itemNo, TQXExtraItemStrProperty prop, const TQXUnicodeString& value)
{
    return FQXData->SetItemExtraStrProperty(itemNo, prop, value);
}

bool TCustomFolian::GetItemExtraIntPropertyEx(int itemNo, int prop, int& value)
{
    return FQXData->GetItemExtraIntPropertyEx(itemNo, prop, value);
}

bool TCustomFolian::SetItemExtraIntPropertyEx(int itemNo, int prop, int value)
{
    return FQXData->SetItemExtraIntPropertyEx(itemNo, prop, value);
}

bool TCustomFolian::GetItemExtraStrPropertyEx(int itemNo, int prop, TQXUnicodeString& value)
{
    value.clear();
    return FQXData->GetItemExtraStrPropertyEx(itemNo, prop, value);
}

bool TCustomFolian::SetItemExtraStrPropertyEx(int itemNo, int prop, const TQXUnicodeString& value)
{
    return FQXData->SetItemExtraStrPropertyEx(itemNo, prop, value);
}

void TCustomFolian::ClearSoftPageBreaks()
{
    // The repaint depends on the document's answer, so a call that changes nothing costs no
    // redraw.
    if (FQXData->ClearSoftPageBreaks())
        RepaintControl(true);
}

int TCustomFolian::SetListMarkerInfo(
    int itemNo, int listNo, int listLevel, int startFrom, int paraNo, bool useStartFrom)
{
    return FQXData->SetListMarkerInfo(itemNo, listNo, listLevel, startFrom, paraNo, useStartFrom);
}

void TCustomFolian::RemoveListMarker(int itemNo)
{
    FQXData->RemoveListMarker(itemNo);
}

int TCustomFolian::GetListMarkerInfo(int itemNo, int& listNo, int& listLevel, int& startFrom, bool& useStartFrom)
{
    return FQXData->GetListMarkerInfo(itemNo, listNo, listLevel, startFrom, useStartFrom);
}

int TCustomFolian::GetLineNo(int itemNo, int itemOffs)
{
    return FQXData->GetLineNo(itemNo, itemOffs);
}

// ---- Background picture ----

TQXPictureFM* TCustomFolian::BackgroundPicture() const
{
    return FBackgroundProperties->Picture();
}

void TCustomFolian::SetBackgroundPicture(const TQXPictureFM* value)
{
    BackgroundPicture()->Assign(value);
}

fw::TBitmap& TCustomFolian::BackgroundBitmap()
{
    // The reference points into the picture held by FBackgroundProperties, so edits through it act
    // on the viewer's own background, and it must not outlive that picture.
    return BackgroundPicture()->Bitmap();
}

void TCustomFolian::SetBackgroundBitmap(const fw::TBitmap& value)
{
    BackgroundPicture()->Assign(value);
}

// ---- Units and lists ----

void TCustomFolian::ConvertDocToDifferentUnits(TQXStyleUnits newUnits)
{
    // The units belong to the style, so without FStyle there is nothing to convert from.
    if (!FStyle || FStyle->Units() == newUnits)
        return;
    // Read once before any conversion, so that the document and the background start from the same
    // old units whatever the first call does to FStyle.
    const TQXStyleUnits oldUnits = FStyle->Units();
    FQXData->ConvertToDifferentUnits(oldUnits, newUnits, true);
    FBackgroundProperties->ConvertToDifferentUnits(*FStyle, oldUnits, newUnits);
}

void TCustomFolian::RefreshListMarkers()
{
    TQXMarkerList* markers = FQXData->GetMarkers(false);
    if (!markers || !FStyle)
        return;
    // Counters come first because the display strings show them; in the other order the strings
    // would keep the old numbers. RefreshSequences keeps the same order.
    markers->RecalcCounters(0, FStyle, true);
    markers->RecalcDisplayStrings(FStyle);
}

void TCustomFolian::RefreshSequences()
{
    TQXSeqList* sequences = FQXData->GetSeqList(false);
    if (!sequences || !FStyle)
        return;
    sequences->RecalcCounters(0, FStyle, true);
    sequences->RecalcDisplayStrings(FStyle);
}

// ---- Scrolling to a draw item, and a page-layout host ----

void TCustomFolian::ScrollToDrawItem(TCustomQXFormattedData& qxData, int drawItemNo, bool toCenter, bool smoothScroll)
{
    // With a page-layout host the viewer does not scroll itself. The host belongs to the root
    // document while qxData may be another one, so qxData is passed along with the index. The
    // range test below is not reached on this path.
    if (IQXPaginexInterface* host = FQXData ? FQXData->GetPaginexInterface() : nullptr) {
        host->ScrollToDrawItem(&qxData, drawItemNo, toCenter, smoothScroll);
        return;
    }
    // An index outside the list is ignored without telling the caller.
    if (drawItemNo < 0 || drawItemNo >= qxData.DrawItems.Count())
        return;
    const TQXDrawLineInfo* d = qxData.DrawItems[drawItemNo];
    const float top = qxData.GetTransformedDItemTop(drawItemNo);
    // The rectangle starts in the coordinates of qxData. The rotation rewrites it in place
    // relative to the absolute root, because the scroll at the end moves the viewer and not a
    // nested document.
    fw::TRectF r{d->Left, top, d->Left + d->Width, top + d->Height};
    qxData.RotateRectFromDocToScreen(r, qxtrbAbsRoot);
    float y = 0;
    // Centring puts the middle of the item at the middle of the client area. With r.Top 500,
    // r.Bottom 520 and a client height of 300, y is (1020 - 300) / 2 = 360, and the item's middle
    // at 510 lies 150 below it.
    if (toCenter)
        y = (r.Top + r.Bottom - ClientHeight()) / 2;
    else {
        // The top of the line: the smallest top among its draw items, from the line's first on.
        int first = drawItemNo;
        // Steps back to the item that begins the line, stopping at index 0 at the latest. If item
        // 4 begins the line and item 6 is asked for, first goes from 6 to 4.
        while (first > 0 && !qxData.DrawItems[first]->FromNewLine)
            --first;
        y = r.Top;
        // The first item normally has FromNewLine set itself, so the test i == first keeps the
        // loop from ending before it starts; the next item with the flag ends the line. Tops of
        // 112, 108 and 115 give 108, so a taller neighbour is taken into account.
        for (int i = first; i < qxData.DrawItems.Count() && (i == first || !qxData.DrawItems[i]->FromNewLine); ++i) {
            const TQXDrawLineInfo* di = qxData.DrawItems[i];
            const float diTop = qxData.GetTransformedDItemTop(i);
            fw::TRectF ri{di->Left, diTop, di->Left + di->Width, diTop + di->Height};
            qxData.RotateRectFromDocToScreen(ri, qxtrbAbsRoot);
            y = std::min(y, ri.Top);
        }
        y += 1;
    }
    // y is not clamped here: centring an item that spans 0 to 20 in a client height of 300 passes
    // -140.
    ScrollToPosition(y, smoothScroll);
}

void TCustomFolian::DoInvalidate()
{
    if (!FQXData)
        return;
    // Only a host is told to redraw, and for the whole local area; without one the call has no
    // effect.
    if (IQXPaginexInterface* host = FQXData->GetPaginexInterface())
        host->InvalidateRect(LocalRect(), false);
}

void TCustomFolian::DoUpdate()
{
    DoInvalidate();
}

} // namespace folian
