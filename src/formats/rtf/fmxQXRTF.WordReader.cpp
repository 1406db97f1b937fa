/*
 * Holds what a word-processing reader needs besides parsing: the style sheet, the list tables,
 * default answers about fonts and markers, and the delivery of field content through events. Init
 * creates the style sheet that Clear later empties, so Init has to run first. List overrides are
 * turned into ordinary lists in the list table. For a field, ProcessFields tries the built-in
 * kinds in turn, and the DoNew methods finalise the paragraph properties, fire the event and move
 * the position on.
 */
#include "formats/rtf/fmxQXRTF.WordReader.h"

namespace folian {

TCustomQXMSWordReader::TCustomQXMSWordReader(fw::TComponent* owner) : fw::TComponent(owner) { }

TCustomQXMSWordReader::~TCustomQXMSWordReader() = default;

void TCustomQXMSWordReader::Init()
{
    Inherited::Init();
    FStyleSheet = CreateStyleSheet();
}

fw::Owned<TCustomQXRTFStyleSheet> TCustomQXMSWordReader::CreateStyleSheet()
{
    return fw::Make<TQXRTFStyleSheet>();
}

void TCustomQXMSWordReader::Clear()
{
    FStyleSheet->Clear();
    FListTable.Clear();
    FListOverrideTable.Clear();
    FDocProps.Reset();
    FWidowOrphanControl = false;
}

// Returns null when opening throws an fw::Exception, so callers must test the result; other
// exception types pass through.
std::unique_ptr<fw::TFileStream> TCustomQXMSWordReader::OpenDocumentFile(const std::filesystem::path& fileName)
{
    try {
        return std::make_unique<fw::TFileStream>(fileName, fw::fmOpenRead | fw::fmShareDenyWrite);
    } catch (const fw::Exception&) {
        return nullptr;
    }
}

// Fonts and markers

bool TCustomQXMSWordReader::IsMarkerValid(const TQXRTFMarkerProperties& marker) const
{
    return marker.Level > 0;
}

void TCustomQXMSWordReader::GetFontFromCharProps(
    const TQXRTFCharProperties& charProps, TQXUnicodeString& fontName, TQXFontCharset& charset) const
{
    fontName = charProps.FontName();
    // The default charset, as this level consults no font table; TQXRTFReader overrides the
    // method.
    charset = 1;
}

void TCustomQXMSWordReader::GetCurFont(TQXUnicodeString& fontName, TQXFontCharset& charset)
{
    GetFontFromCharProps(*CurCharProps(), fontName, charset);
}

// Paragraph settings

bool TCustomQXMSWordReader::GetWidowOrphanControl(const TQXRTFParaProperties& paraProps) const
{
    switch (paraProps.WidowOrphanControl) {
    case rtf_woc_On:
        return true;
    case rtf_woc_Off:
        return false;
    // A paragraph without a setting of its own takes the document-wide flag, which Clear sets to
    // false.
    default:
        return FWidowOrphanControl;
    }
}

bool TCustomQXMSWordReader::GetCurrentWidowOrphanControl()
{
    return GetWidowOrphanControl(*CurParaProps());
}

// Lists

void TCustomQXMSWordReader::CreateListsFromOverrides()
{
    for (int o = 0; o < FListOverrideTable.Count(); ++o) {
        TQXRTFListOverride97& listOverride = *FListOverrideTable.Get(o);
        const std::int64_t listIndex = listOverride.ListIndex;
        // Overrides that point outside the table or change no format keep their index.
        if (listIndex < 0 || listIndex >= FListTable.Count() || !listOverride.HasFormatOverride())
            continue;
        const TQXRTFList97& source = *FListTable.Get(static_cast<int>(listIndex));
        // The override gets its own copy, so other users of the source list keep their formatting.
        // With 3 lists, the copy becomes index 3 and line by line takes over the source's levels.
        TQXRTFList97& list = *FListTable.AddNew();
        for (int k = 0; k < source.Count(); ++k) {
            list.AddNew(1);
            list.GetLastLevel()->Assign(*source[k]);
        }
        // Only levels present on both sides are merged: 1 override level against 9 list levels
        // changes level 0 alone.
        const int levels = std::min(listOverride.Count(), list.Count());
        for (int k = 0; k < levels; ++k) {
            TQXRTFListOverrideLevel97& levelOverride = *listOverride.Get(k);
            if (levelOverride.OverrideFormat)
                list[k]->AssignDefinedProperties(levelOverride.GetListLevel());
        }
        listOverride.ListIndex = FListTable.Count() - 1;
    }
}

// Firing content events

bool TCustomQXMSWordReader::DoNewSeq(
    TQXRTFPosition& position, fw::UnicodeView seqName, TQXRTFSeqType numberingType, bool reset, int startFrom)
{
    // Without a handler the position and the paragraph properties stay untouched, and false tells
    // the caller that nothing was inserted.
    if (!OnNewSeq)
        return false;
    CurParaProps()->Finalize();
    OnNewSeq(this, position, seqName, numberingType, reset, startFrom);
    position = rtf_ts_ContinuePara;
    return true;
}

bool TCustomQXMSWordReader::DoNewPageNumber(TQXRTFPosition& position, TQXRTFPageNumberType numberingType)
{
    if (!OnNewPageNumber)
        return false;
    CurParaProps()->Finalize();
    OnNewPageNumber(this, position, numberingType);
    position = rtf_ts_ContinuePara;
    return true;
}

bool TCustomQXMSWordReader::DoNewPageCount(TQXRTFPosition& position, TQXRTFPageNumberType numberingType)
{
    if (!OnNewPageCount)
        return false;
    CurParaProps()->Finalize();
    OnNewPageCount(this, position, numberingType);
    position = rtf_ts_ContinuePara;
    return true;
}

bool TCustomQXMSWordReader::ProcessFields(TQXRTFPosition& position)
{
    // Order matters: the first kind that returns true ends the chain, and false means none took
    // the field.
    return InsertExternalPicture(position) || InsertSymbol(position) || InsertSeq(position)
        || InsertPageNumberOrCount(position) || InsertPageCount(position) || InsertOtherField(position);
}

} // namespace folian
