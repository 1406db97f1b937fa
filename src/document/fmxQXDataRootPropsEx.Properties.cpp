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

TQXDataRootProperties::TQXDataRootProperties(fw::TControl* AOwner) : LoupeService(fw::TLoupe::Create()), FOwner(AOwner)
{
}

TQXDataRootProperties::~TQXDataRootProperties()
{
    if (LoupeService)
        LoupeService->HideLoupe();
}

// ---- Headers, footers and extra documents ----

TCustomQXData* TQXDataRootProperties::GetHeaderFooter(TQXFullHeaderFooterType HFType) const
{
    return FHeadersFooters[HFType];
}

bool TQXDataRootProperties::HasHeaderOrFooter() const
{
    for (auto* data : FHeadersFooters)
        if (data)
            return true;
    return false;
}

void TQXDataRootProperties::SetHeader(TCustomQXData* QXData, TQXHFType HeaderType)
{
    const auto slot = HeaderSlot(HeaderType);
    FHeadersFooters[slot.Slot] = QXData;
    RecordExtraDocument(slot.Key, QXData);
}

void TQXDataRootProperties::SetFooter(TCustomQXData* QXData, TQXHFType FooterType)
{
    const auto slot = FooterSlot(FooterType);
    FHeadersFooters[slot.Slot] = QXData;
    RecordExtraDocument(slot.Key, QXData);
}

void TQXDataRootProperties::RecordExtraDocument(const char16_t* Key, TCustomQXData* QXData)
{
    auto* list = GetExtraDocumentsList();
    const int index = list->IndexOf(Key);
    if (index >= 0) {
        if (QXData)
            list->PutObject(index, QXData);
        else
            list->Delete(index);
    } else if (QXData)
        list->AddObject(Key, QXData);
}

TQXStringList* TQXDataRootProperties::GetExtraDocumentsList()
{
    if (!FExtraDocuments)
        FExtraDocuments = std::make_unique<TQXStringList>();
    return FExtraDocuments.get();
}

void TQXDataRootProperties::SetExtraDocumentsList(const TQXStringList* Value)
{
    auto* list = GetExtraDocumentsList();
    if (!Value) {
        list->Clear();
        return;
    }
    if (Value == list)
        return;
    list->Assign(*Value);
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
    if (!FThumbnailCache)
        return;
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
    if (!FDocParameters)
        FDocParameters = fw::Make<TQXDocParameters>(OwnerStyle);
    return FDocParameters.get();
}

void TQXDataRootProperties::SetDocParameters(const TQXDocParameters* Value)
{
    if (!Value) {
        FDocParameters.reset();
        return;
    }
    if (Value != FDocParameters.get())
        GetDocParameters()->Assign(Value);
}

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
    TCustomQXData* QXData, int StartItemNo, int StartItemOffs, int EndItemNo, int EndItemOffs, bool Inverted)
{
    FoundQXData = QXData;
    if (Inverted) {
        std::swap(StartItemNo, EndItemNo);
        std::swap(StartItemOffs, EndItemOffs);
    }
    FoundStartItemNo = StartItemNo;
    FoundStartItemOffs = StartItemOffs;
    FoundEndItemNo = EndItemNo;
    FoundEndItemOffs = EndItemOffs;
}

void TQXDataRootProperties::GetNormalizedSearchResult(
    int& StartItemNo, int& StartItemOffs, int& EndItemNo, int& EndItemOffs) const
{
    const bool inOrder = FoundStartItemNo < FoundEndItemNo
        || (FoundStartItemNo == FoundEndItemNo && FoundStartItemOffs < FoundEndItemOffs);
    StartItemNo = inOrder ? FoundStartItemNo : FoundEndItemNo;
    StartItemOffs = inOrder ? FoundStartItemOffs : FoundEndItemOffs;
    EndItemNo = inOrder ? FoundEndItemNo : FoundStartItemNo;
    EndItemOffs = inOrder ? FoundEndItemOffs : FoundStartItemOffs;
}

// ---- Selection fill and loupe ----

void TQXDataRootProperties::SetSelectionFill(const fw::TBrush* Value)
{
    if (Value == FSelectionFill.get())
        return;
    if (!Value) {
        FSelectionFill.reset();
        return;
    }
    if (!FSelectionFill)
        FSelectionFill = std::make_unique<fw::TBrush>(fw::bkSolid, 0xFF0078FF);
    *FSelectionFill = *Value;
}

void TQXDataRootProperties::ShowLoupe(fw::TControl* Ctrl)
{
    if (!LoupeService)
        return;
    LoupeService->SetLoupeScale(1.4f);
    LoupeService->SetContent(Ctrl);
    LoupeService->ShowLoupe();
}

void TQXDataRootProperties::HideLoupe()
{
    if (LoupeService)
        LoupeService->HideLoupe();
}

} // namespace folian
