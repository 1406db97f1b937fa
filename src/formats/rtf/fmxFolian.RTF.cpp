// The viewer's RTF: its import settings, loading (DOCX too), and saving with the headers and footers of the document.

#include "viewer/fmxFolian.h"

#include "formats/rtf/fmxQXHFSavingData.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"

#include <algorithm>
#include <filesystem>

namespace folian {

// Gives the viewer its RTF import settings and its loading and saving of RTF and DOCX. The
// settings are created on first need by `GetRTFReadProperties` and owned by the viewer, and the
// load methods ask for them before passing the work to the document. Saving goes straight to the
// document unless headers and footers are wanted; then `SaveRTFWithHeadersAndFooters` brings them
// onto the main style sheet, writes everything in one call and takes the added styles away again.
void TCustomFolian::TRTFReadPropertiesFree::operator()(TQXRTFReaderProperties* properties) const noexcept
{
    fw::Owned<TQXRTFReaderProperties> owned(properties);
}

// Ends the climb to the root that the base class makes: the viewer's document answers with the
// viewer's settings, which are created here if need be.
TQXRTFReaderProperties* TFolianQXData::GetRTFProperties()
{
    return Viewer().GetRTFReadProperties();
}

// A class named by the host of the absolute root wins; the standard class serves when there is no
// document, no host or no named class.
fw::ClassRef<TQXRTFReaderProperties> TCustomFolian::GetRTFReadPropertiesClass()
{
    if (FQXData)
        if (IQXPaginexInterface* host = FQXData->GetAbsoluteRootData()->GetPaginexInterface())
            if (auto named = host->GetRTFReadPropertiesClass())
                return named;
    return fw::ClassOf<TQXRTFReaderProperties>();
}

TQXRTFReaderProperties* TCustomFolian::GetRTFReadProperties()
{
    // The class is chosen once, at creation. A host that names another class later has no effect
    // until the settings are dropped.
    if (!FRTFReadProperties)
        FRTFReadProperties.reset(GetRTFReadPropertiesClass().Create(FQXData.get()).release());
    return FRTFReadProperties.get();
}

// Null drops the settings, and the next request creates new ones. Any other value is handed to
// `Assign` on the viewer's own object, so the pointer itself isn't kept.
void TCustomFolian::SetRTFReadProperties(const TQXRTFReaderProperties* value)
{
    if (!value)
        FRTFReadProperties.reset();
    else
        GetRTFReadProperties()->Assign(value);
}

bool TCustomFolian::LoadRTFFromStream(fw::TStream& stream)
{
    GetRTFReadProperties();
    return FQXData->LoadRTFFromStream(stream);
}

bool TCustomFolian::LoadRTF(const TQXUnicodeString& fileName)
{
    GetRTFReadProperties();
    return FQXData->LoadRTF(fileName);
}

bool TCustomFolian::LoadDocXFromStream(fw::TStream& stream)
{
    GetRTFReadProperties();
    return FQXData->LoadDocXFromStream(stream);
}

bool TCustomFolian::LoadDocX(const TQXUnicodeString& fileName)
{
    GetRTFReadProperties();
    return FQXData->LoadDocX(fileName);
}

// `start` is where the content begins in the stream. `Clear` runs first, so the old document is
// gone even if reading then fails.
bool TCustomFolian::LoadDetectedRTF(fw::TStream& stream, std::int64_t start, bool utf16, const TQXUnicodeString& path)
{
    stream.SetPosition(start);
    Clear();
    TQXRTFReaderProperties* settings = GetRTFReadProperties();
    // The earlier base path is put back afterwards, not just cleared, since the settings stay with
    // the viewer.
    const TQXUnicodeString basePath = settings->BasePath;
    settings->BasePath = path;
    fw::ScopeGuard restore([&] { settings->BasePath = basePath; });
    if (!utf16)
        return LoadRTFFromStream(stream);
    // RTF keeps to 8-bit characters; text written as UTF-16 is read back in the ANSI code page.
    TQXRawByteString bytes(std::size_t(std::max<std::int64_t>(0, stream.Size() - start)), '\0');
    // Keeps what was really read, rounded down to whole 16-bit units: 7 bytes become 6, that is 3
    // units.
    bytes.resize(std::size_t(stream.Read(bytes.data(), std::int64_t(bytes.size()))) & ~std::size_t(1));
    const TQXAnsiString ansi = QXU_UnicodeToAnsi(0, QXU_RawUnicodeToWideString(bytes));
    fw::TMemoryStream converted;
    converted.WriteBuffer(ansi.data(), std::int64_t(ansi.size()));
    // Writing left the position at the end, where the reader would find nothing.
    converted.SetPosition(0);
    return LoadRTFFromStream(converted);
}

bool TCustomFolian::LoadDetectedDocX(fw::TStream& stream, std::int64_t start, const TQXUnicodeString& path)
{
    stream.SetPosition(start);
    Clear();
    TQXRTFReaderProperties* settings = GetRTFReadProperties();
    const TQXUnicodeString basePath = settings->BasePath;
    settings->BasePath = path;
    fw::ScopeGuard restore([&] { settings->BasePath = basePath; });
    return LoadDocXFromStream(stream);
}

namespace {

/// The header and footer slots in the order in which the writer takes them.
constexpr TQXFullHeaderFooterType headerFooterSlots[TQXHFSavingData::SlotCount] = {qxfhftNormalHeader,
    qxfhftNormalFooter, qxfhftFirstPageHeader, qxfhftFirstPageFooter, qxfhftEvenPagesHeader, qxfhftEvenPagesFooter};

/// The folder of `fileName` with its trailing delimiter; empty for a stream.
TQXUnicodeString FolderOf(const TQXUnicodeString* fileName)
{
    if (!fileName)
        return {};
    const std::filesystem::path dir = std::filesystem::path(*fileName).parent_path();
    // Appending an empty name adds the delimiter: "docs/a.rtf" gives "docs/". A bare "a.rtf" has
    // no parent and gives an empty string.
    return dir.empty() ? TQXUnicodeString() : (dir / "").u16string();
}

} // namespace

bool TCustomFolian::SaveRTFToStream(fw::TStream& stream, bool selectionOnly)
{
    TQXDataRootProperties* props = RootProperties();
    // A selection is saved without headers and footers even when the option is on.
    if (!props || !props->RTFOptions.Has(qxrtfSaveHeaderFooter) || selectionOnly || !props->HasHeaderOrFooter()) {
        TQXRTFSavingData data;
        return FQXData->SaveRTFToStream(stream, selectionOnly, 0, FColor, FBackgroundProperties.get(), data,
            qxrtfdtMain, true, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    return SaveRTFWithHeadersAndFooters(stream, nullptr);
}

bool TCustomFolian::SaveRTF(const TQXUnicodeString& fileName, bool selectionOnly)
{
    TQXDataRootProperties* props = RootProperties();
    if (!props || !props->RTFOptions.Has(qxrtfSaveHeaderFooter) || selectionOnly || !props->HasHeaderOrFooter())
        return FQXData->SaveRTF(fileName, selectionOnly, FColor, FBackgroundProperties.get());
    return QXSaveRTFFile(
        fileName, [&](fw::TStream& stream) { return SaveRTFWithHeadersAndFooters(stream, &fileName); });
}

bool TCustomFolian::SaveRTFWithHeadersAndFooters(fw::TStream& stream, const TQXUnicodeString* fileName)
{
    // The style counts below are taken from `*FStyle`.
    if (!FStyle)
        return false;
    try {
        FQXData->DoBeforeSaving();
        // Not tested for null again: both callers get here only after finding the properties
        // present.
        TQXDataRootProperties* props = RootProperties();
        // Styles that the save gives documents that stay are made before the count whose surplus goes.
        QXSettleTemplateTextStyles(FQXData.get());
        // Documents on another style sheet are left out, because `ProcessQXData` replaces them
        // with copies whose added styles are meant to go.
        for (TQXFullHeaderFooterType slot : headerFooterSlots)
            if (TCustomQXData* hfData = props->GetHeaderFooter(slot); hfData && hfData->GetQXStyle() == FStyle)
                QXSettleTemplateTextStyles(hfData);
        TQXHFSavingData hf;
        // Must come before `ProcessQXData`, which can add styles to the main sheet; counted later,
        // they would stay in the user's document.
        hf.StoreStylesCount(*FStyle);
        fw::ScopeGuard restore([&] { hf.RestoreStylesCount(*FStyle); });
        // The slot number is also the argument order of the save below: 0 and 1 are the normal
        // header and footer, 2 and 3 the first page's, 4 and 5 the even pages'.
        for (int i = 0; i < TQXHFSavingData::SlotCount; ++i)
            hf.ProcessQXData(i, props->GetHeaderFooter(headerFooterSlots[i]), *this);
        TQXRTFSavingData data;
        data.Path = FolderOf(fileName);
        return FQXData->SaveRTFToStream(stream, false, 0, FColor, FBackgroundProperties.get(), data, qxrtfdtMain, true,
            false, hf.GetQXData(0), hf.GetQXData(1), hf.GetQXData(2), hf.GetQXData(3), hf.GetQXData(4),
            hf.GetQXData(5));
    } catch (...) {
        // Style template mismatches thrown by `ProcessQXData` end here as a plain false; the guard
        // has already restored the counts.
        return false;
    }
}

} // namespace folian
