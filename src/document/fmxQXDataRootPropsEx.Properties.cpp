// The root properties of a viewer: settings, header and footer slots, extra documents, search result,
// selection fill, loupe and the caches made on first use.

#include "document/fmxQXDataRootPropsEx.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDocParams.h"

#include "framework/controls/fwLoupe.h"
#include "framework/core/fwStringList.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXThumbCache.h"

namespace folian {

// Space . ; , : ( ) { } " / \ < > ! ? [ ] ‘ ’ “ ” - + * = NBSP „ « » … ZWSP EN-SPACE EM-SPACE
// FOUR-PER-EM-SPACE
const char16_t* const QXDefaultDelimiters
    = u" .;,:(){}\"/\\<>!?[]\u2018\u2019\u201C\u201D-+*=\u00A0\u201E\u00AB\u00BB\u2026\u200B\u2002\u2003\u2005";

namespace {

/// The slot of a header or a footer kind, and its name in the extra-documents list.
struct HeaderFooterSlot {
    TQXFullHeaderFooterType Slot;
    const char16_t* Key;
};

// Any kind other than first or even pages ends at the normal slot. For example, qxhftEvenPages
// gives qxfhftEvenPagesHeader with the key "headerr", and qxhftNormal gives "header".
HeaderFooterSlot HeaderSlot(TQXHFType type)
{
    switch (type) {
    case qxhftFirstPage:
        return {qxfhftFirstPageHeader, u"headerf"};
    case qxhftEvenPages:
        return {qxfhftEvenPagesHeader, u"headerr"};
    case qxhftNormal:
        break;
    }
    return {qxfhftNormalHeader, u"header"};
}

// Footer keys have to differ from the header keys, because RecordExtraDocument files both in the
// same list.
HeaderFooterSlot FooterSlot(TQXHFType type)
{
    switch (type) {
    case qxhftFirstPage:
        return {qxfhftFirstPageFooter, u"footerf"};
    case qxhftEvenPages:
        return {qxfhftEvenPagesFooter, u"footerr"};
    case qxhftNormal:
        break;
    }
    return {qxfhftNormalFooter, u"footer"};
}

} // namespace

TQXDataRootProperties::TQXDataRootProperties(fw::TControl* owner)
    : LoupeService(fw::TLoupe::Create()), FOwner(owner) { }

TQXDataRootProperties::~TQXDataRootProperties() = default;

// ---- Headers, footers and extra documents ----

TCustomQXData* TQXDataRootProperties::GetHeaderFooter(TQXFullHeaderFooterType hFType) const
{
    return FHeadersFooters[hFType];
}

// Looks at the slots only, so the extra-documents list is not created just to answer this.
bool TQXDataRootProperties::HasHeaderOrFooter() const
{
    for (auto* data : FHeadersFooters)
        if (data)
            return true;
    return false;
}

// The document is recorded twice, in the slot array and by name in the extra-documents list, and
// both must change together. Passing null empties the slot and removes the name.
void TQXDataRootProperties::SetHeader(TCustomQXData* qxData, TQXHFType headerType)
{
    const auto slot = HeaderSlot(headerType);
    FHeadersFooters[slot.Slot] = qxData;
    RecordExtraDocument(slot.Key, qxData);
}

void TQXDataRootProperties::SetFooter(TCustomQXData* qxData, TQXHFType footerType)
{
    const auto slot = FooterSlot(footerType);
    FHeadersFooters[slot.Slot] = qxData;
    RecordExtraDocument(slot.Key, qxData);
}

void TQXDataRootProperties::RecordExtraDocument(const char16_t* key, TCustomQXData* qxData)
{
    auto* list = GetExtraDocumentsList();
    const int index = list->IndexOf(key);
    // Keeps at most one entry per key. For "header", a first document is added, a second replaces
    // it at the same index, and null deletes the entry; null for an absent key changes nothing.
    if (index >= 0) {
        if (qxData)
            list->PutObject(index, qxData);
        else
            list->Delete(index);
    } else if (qxData)
        list->AddObject(key, qxData);
}

// Made on first use, so callers get a list and never null.
TQXStringList* TQXDataRootProperties::GetExtraDocumentsList()
{
    if (!FExtraDocuments)
        FExtraDocuments = std::make_unique<TQXStringList>();
    return FExtraDocuments.get();
}

void TQXDataRootProperties::SetExtraDocumentsList(const TQXStringList* value)
{
    auto* list = GetExtraDocumentsList();
    // Null empties the list but keeps the object, so pointers handed out earlier by
    // GetExtraDocumentsList stay valid.
    if (!value) {
        list->Clear();
        return;
    }
    // A caller may pass back the very list it got from the getter; there is nothing to copy then.
    if (value == list)
        return;
    list->Assign(*value);
}

// ---- Caches and document properties ----

TQXThumbnailCache* TQXDataRootProperties::GetThumbnailCache()
{
    if (!FThumbnailCache)
        FThumbnailCache = fw::Make<TQXThumbnailCache>();
    return FThumbnailCache.get();
}

TQXGraphicCache* TQXDataRootProperties::GetGraphicCache()
{
    if (!FGraphicCache)
        FGraphicCache = fw::Make<TQXGraphicCache>();
    return FGraphicCache.get();
}

void TQXDataRootProperties::ClearThumbnailCache()
{
    // Tests the field and not the getter, which would create a cache only to empty it.
    if (!FThumbnailCache)
        return;
    // Thumbnails are taken off the end, and the count is read again on each pass. The loop relies
    // on RemoveThumbnail lowering that count.
    while (FThumbnailCache->Count() > 0)
        FThumbnailCache->RemoveThumbnail(FThumbnailCache->Items(FThumbnailCache->Count() - 1));
}

fw::TStringList* TQXDataRootProperties::GetDocProperties()
{
    if (!FDocProperties)
        FDocProperties = fw::Make<fw::TStringList>();
    return FDocProperties.get();
}

void TQXDataRootProperties::ClearDocProperties()
{
    if (FDocProperties)
        FDocProperties->Clear();
}

// ---- Document parameters ----

TQXDocParameters* TQXDataRootProperties::GetDocParameters()
{
    // The parameters are built with the OwnerStyle in force at the first call.
    if (!FDocParameters)
        FDocParameters = fw::Make<TQXDocParameters>(OwnerStyle);
    return FDocParameters.get();
}

void TQXDataRootProperties::SetDocParameters(const TQXDocParameters* value)
{
    // Null drops the object altogether, so AreAllDocParametersDefault returns true until the
    // getter makes a new one.
    if (!value) {
        FDocParameters.reset();
        return;
    }
    if (value != FDocParameters.get())
        GetDocParameters()->Assign(value);
}

// Parameters that were never made count as default, and asking does not create them.
bool TQXDataRootProperties::AreAllDocParametersDefault() const
{
    return !FDocParameters || FDocParameters->AreAllValuesDefault();
}

void TQXDataRootProperties::ResetDocParameters()
{
    if (FDocParameters)
        FDocParameters->ResetLayout();
}

// ---- Search result ----

void TQXDataRootProperties::StoreSearchResult(
    TCustomQXData* qxData, int startItemNo, int startItemOffs, int endItemNo, int endItemOffs, bool inverted)
{
    FoundQXData = qxData;
    // An inverted result is stored with its ends exchanged. For example, item 2 offset 1 to item 4
    // offset 7 is kept as start (4, 7) and end (2, 1), from which GetNormalizedSearchResult gives
    // back (2, 1) to (4, 7).
    if (inverted) {
        std::swap(startItemNo, endItemNo);
        std::swap(startItemOffs, endItemOffs);
    }
    FoundStartItemNo = startItemNo;
    FoundStartItemOffs = startItemOffs;
    FoundEndItemNo = endItemNo;
    FoundEndItemOffs = endItemOffs;
}

void TQXDataRootProperties::GetNormalizedSearchResult(
    int& startItemNo, int& startItemOffs, int& endItemNo, int& endItemOffs) const
{
    // Items are compared first, and offsets only within the same item. When both ends are equal
    // this is false, but the exchange then changes nothing.
    const bool inOrder = FoundStartItemNo < FoundEndItemNo
        || (FoundStartItemNo == FoundEndItemNo && FoundStartItemOffs < FoundEndItemOffs);
    startItemNo = inOrder ? FoundStartItemNo : FoundEndItemNo;
    startItemOffs = inOrder ? FoundStartItemOffs : FoundEndItemOffs;
    endItemNo = inOrder ? FoundEndItemNo : FoundStartItemNo;
    endItemOffs = inOrder ? FoundEndItemOffs : FoundStartItemOffs;
}

// ---- Selection fill and loupe ----

void TQXDataRootProperties::SetSelectionFill(const fw::TBrush* value)
{
    // Covers passing the current brush back, and also null when no fill is set.
    if (value == FSelectionFill.get())
        return;
    if (!value) {
        FSelectionFill.reset();
        return;
    }
    // An existing brush is reused and overwritten, so its address does not change. The caller
    // keeps its own brush, as only the contents are copied.
    if (!FSelectionFill)
        FSelectionFill = std::make_unique<fw::TBrush>(fw::bkSolid, 0xFF0078FF);
    *FSelectionFill = *value;
}

void TQXDataRootProperties::ShowLoupe(fw::TControl* ctrl)
{
    // The service may be absent, in which case showing and hiding the loupe do nothing.
    if (!LoupeService)
        return;
    // Scale and content are set before the loupe is shown, so it does not appear with those of an
    // earlier use.
    LoupeService->SetLoupeScale(1.4f);
    LoupeService->SetContent(ctrl);
    LoupeService->ShowLoupe();
}

void TQXDataRootProperties::HideLoupe()
{
    if (LoupeService)
        LoupeService->HideLoupe();
}

} // namespace folian
