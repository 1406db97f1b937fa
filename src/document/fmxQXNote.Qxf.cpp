// The native-format records of notes and note references, the note document inside a note's record, and
// copying a note document.

#include "document/fmxQXNote.h"

#include "document/fmxCQXData.Qxf.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFMisc.Items.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// Includes `state` in the document's states until the guard goes; a state that was there stays.
auto IncludeState(TCustomQXData& data, TQXState state)
{
    // The earlier state is remembered so that a nested use does not clear a state that an outer
    // one still needs. The guard holds a reference, so the document must outlive it, and the
    // caller must keep the guard in a variable or the state ends at once.
    bool had = data.State.Has(state);
    data.State.Include(state);
    return fw::ScopeGuard([&data, state, had] {
        if (!had)
            data.State.Exclude(state);
    });
}

bool InsertNoteDocument(fw::TStream& stream, TQXSubData& document)
{
    // Held in a variable so that the state covers the whole insertion and is taken back even when
    // the read throws.
    auto loading = IncludeState(document, qxstLoadingAsSubDoc);
    return document.InsertQXFFromStream_(stream, TQXFInsertRequest{}).Ok;
}

TQXCodePage DefaultCodePage(TCustomQXData* qxData)
{
    // 0 stands in when there is no document or it has no style sheet.
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    return style ? style->DefCodePage() : 0;
}

} // namespace

void QXFSaveNoteDocument(fw::TStream& stream, TQXSubData& document, bool binary)
{
    // Saving to memory first means that a failed save throws before any byte of the note document
    // reaches the outer stream.
    TQXMemoryStream saved;
    if (!document.SaveQXFToStream(saved, false))
        throw fw::EWriteError(std::string("Error in writing QXF subdocument"));
    if (binary)
        QXFSaveStreamToStream(saved, stream);
    else
        QXFWriteLine(stream, QXFStream2TextString(saved));
}

bool QXFLoadNoteDocument(fw::ByteView line, bool binary, TQXSubData& document)
{
    // Both forms end up as the same bytes in memory, read from the start; only the text form can
    // fail while decoding, and then `document` has not been touched.
    TQXMemoryStream bytes;
    if (binary)
        bytes.WriteBytes(line);
    else if (!QXFTextString2Stream(line, bytes))
        return false;
    bytes.SetPosition(0);
    return InsertNoteDocument(bytes, document);
}

bool QXCopyNoteDocument(TQXSubData& source, TQXSubData& dest)
{
    TQXMemoryStream saved;
    // The source is saved before `dest` is changed, so a failed save leaves `dest` as it was.
    if (!source.SaveQXFToStream(saved, false))
        return false;
    saved.SetPosition(0);
    // Lengths were written in the style sheet's units and no units record says so.
    auto units = IncludeState(dest, qxstQXFUsesUnits);
    dest.SetQXFUseUnits(true);
    // For a note document the switch acts on the document that holds the note, so it must go off
    // again even when the load throws. Guards run in reverse order: this one first, then the one
    // that restores the state.
    fw::ScopeGuard useUnits([&] { dest.SetQXFUseUnits(false); });
    return dest.LoadQXFFromStream(saved);
}

// --- The note's record

void TCustomQXNoteItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& name, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    bool binary = root && root->QXFOptions.Has(qxfoSaveBinary);
    // The 8 fixed lines are four property lines, the reset flag, the start value, the name and the
    // note document. With only a format string as extra property the count is 9. ReadQXFLine finds
    // the document by this count, so it must equal the lines written below.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = StyleNo,
            .LineCount = GetQXFExtraPropertyCount() + 8,
            .ReadType = binary ? qxfrtBinary : qxfrtText,
            .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    SaveQXFPropertyLines(stream, qxData);
    QXFWriteLine(stream, Reset ? "1" : "0");
    QXFWriteLine(stream, QXIntToStrA(StartFrom));
    QXFWriteLine(stream, UnicodeStringToQXFString(name));
    SaveQXFExtraProperties(stream);
    QXFSaveNoteDocument(stream, *FDocument, binary);
}

bool TCustomQXNoteItemInfo::ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
    TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& /*readState*/, bool utf8Strings,
    bool /*utf8Complete*/, bool& assStyleNameUsed, int /*pixelsPerInch*/)
{
    bool ok = true;
    switch (lineNo) {
    case 0:
    case 1:
    case 2:
    case 3:
        ok = LoadPropertiesFromQXF(s, lineNo, qxData, utf8Strings, assStyleNameUsed);
        break;
    case 4:
        // Any text other than "0" reads as true.
        Reset = s != "0";
        break;
    case 5:
        StartFrom = QXStrToIntA(s);
        break;
    case 6:
        name = QXFStringToUnicodeString(s, utf8Strings, DefaultCodePage(qxData));
        // The note document reads with the style mappings of the document being read.
        SetParentQXData(qxData);
        break;
    default:
        if (lineNo + 1 == lineCount)
            return QXFLoadNoteDocument(s, readType == qxfrtBinary, *FDocument);
        SetExtraPropertyFromQXFStr(s, utf8Strings, DefaultCodePage(qxData));
        break;
    }
    if (readType == qxfrtBinary && lineNo + 2 == lineCount)
        readMode = rmBeforeBinary;
    return ok;
}

int TCustomQXNoteItemInfo::GetQXFExtraPropertyCount()
{
    // Must count exactly the lines that SaveQXFExtraProperties writes; both test `FormatString`
    // for being empty.
    return Inherited::GetQXFExtraPropertyCount() + (FormatString.empty() ? 0 : 1);
}

void TCustomQXNoteItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    Inherited::SaveQXFExtraProperties(stream);
    if (!FormatString.empty())
        WriteQXFExtraCustomPropertyStr(stream, "format", FormatString);
}

bool TCustomQXNoteItemInfo::SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value)
{
    // Returning true claims the property; other names go on to the base.
    if (name == "format") {
        FormatString = value;
        return true;
    }
    return Inherited::SetExtraCustomProperty(name, value);
}

// --- The note reference's record

void TQXNoteReferenceItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& name, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    // Four property lines and the name make the 5 fixed lines. With no document inside, the record
    // is text even when the root saves in binary.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = StyleNo,
            .LineCount = GetQXFExtraPropertyCount() + 5,
            .ReadType = qxfrtText,
            .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    SaveQXFPropertyLines(stream, qxData);
    QXFWriteLine(stream, UnicodeStringToQXFString(name));
    SaveQXFExtraProperties(stream);
}

bool TQXNoteReferenceItemInfo::ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& /*readType*/, int lineNo,
    int /*lineCount*/, TQXUnicodeString& name, TQXFReadMode& /*readMode*/, TQXFReadState& /*readState*/,
    bool utf8Strings, bool /*utf8Complete*/, bool& assStyleNameUsed, int /*pixelsPerInch*/)
{
    // The label text is not stored: the reference shows the note text of the document it is read into.
    if (lineNo < 4)
        LoadPropertiesFromQXF(s, lineNo, qxData, utf8Strings, assStyleNameUsed);
    else if (lineNo == 4) {
        name = QXFStringToUnicodeString(s, utf8Strings, DefaultCodePage(qxData));
        SetParentQXData(qxData);
        // The text comes from the document passed in, which for a reference inside a note is the
        // note document and so yields the note's label. Without a document the label text is left
        // alone.
        if (qxData)
            SetText(qxData->GetNoteText());
    } else
        SetExtraPropertyFromQXFStr(s, utf8Strings, DefaultCodePage(qxData));
    return true;
}

} // namespace folian
