// Picture items in the native format: the record with or without the picture's body, and its extra
// properties.

#include "items/fmxQXItem.Pictures.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFMisc.Items.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwException.h"
#include "graphics/fmxQXFMisc.Objects.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "style/fmxQXStyle.h"

#include <exception>

namespace folian {

namespace {

/// The extra-property lines of a picture after the box model's, in writing order.
struct PictureLine {
    // The property the line is written under; both integer and yes/no properties pass through this
    // one table.
    TQXExtraItemProperty Prop;
    // False leaves the line out. The conditions must stay the same as those in
    // GetQXFExtraPropertyCount, or the announced line count goes wrong.
    bool Written;
    int Value;
};

/// The 32-bit little-endian size that opens a binary block.
void WriteBlockSize(fw::TStream& stream, std::size_t size)
{
    // The size is narrowed to 32 bits and split by shifts, so the bytes come out the same whatever
    // the host's byte order. A size of 300 (0x12C) is written as 2C 01 00 00.
    auto value = static_cast<std::uint32_t>(size);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    stream.WriteBuffer(bytes, 4);
}

TQXFOptions QXFOptionsOf(TCustomQXData* qxData)
{
    // Null data or missing root properties give an empty option set, which SaveQXF takes as a
    // record without a body.
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    return root ? root->QXFOptions : TQXFOptions{};
}

} // namespace

int TQXGraphicItemInfo::GetQXFExtraPropertyCount()
{
    // SaveQXF puts this number into the record header before the lines exist, so it has to match
    // SaveQXFExtraProperties term by term. A picture with ImageWidth 200, an Alt text and
    // FResizable off adds 3 to the inherited count. A new property needs a term here and a line
    // there.
    return TQXRectItemInfo::GetQXFExtraPropertyCount() + (!FResizable ? 1 : 0) + (ImageWidth > 0 ? 1 : 0)
        + (ImageHeight > 0 ? 1 : 0) + (FMinHeightOnPage > 0 ? 1 : 0) + (NoHTMLImageSize ? 1 : 0)
        + (Interval > 0 ? 1 : 0) + (GetShared() ? 1 : 0) + (!ImageFileName.empty() ? 1 : 0) + (!Alt.empty() ? 1 : 0)
        + (!FSmoothScaling ? 1 : 0);
}

void TQXGraphicItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TQXRectItemInfo::SaveQXFExtraProperties(stream);
    // A line appears where the item departs from the state that needs no line: Resizable is
    // written when it is off, hence the constant 0, the other two flags when they are on, hence 1,
    // and sizes when they are above zero.
    const PictureLine before[] = {
        {qxepResizable, !FResizable, 0},
        {qxepImageWidth, ImageWidth > 0, ImageWidth},
        {qxepImageHeight, ImageHeight > 0, ImageHeight},
        {qxepMinHeightOnPage, FMinHeightOnPage > 0, FMinHeightOnPage},
        {qxepNoHTMLImageSize, NoHTMLImageSize, 1},
        {qxepAnimationInterval, Interval > 0, Interval},
        {qxepShared, GetShared(), 1},
    };
    for (const PictureLine& line : before)
        if (line.Written)
            WriteQXFExtraIntPropertyStr(stream, line.Prop, line.Value);
    if (!ImageFileName.empty())
        WriteQXFExtraStrPropertyStr(stream, qxespImageFileName, ImageFileName);
    if (!Alt.empty())
        WriteQXFExtraStrPropertyStr(stream, qxespAlt, Alt);
    if (!FSmoothScaling)
        WriteQXFExtraIntPropertyStr(stream, qxepSmoothScaling, 0);
}

// Writes what follows the name line: type, extra properties, body. A standard exception becomes a
// false result and whatever has reached the stream stays there; other exceptions pass through to
// the caller.
bool TQXGraphicItemInfo::WritePictureBody(
    fw::TStream& stream, const TQXGraphicFM& graphic, fw::ByteView typeLine, bool binary)
{
    try {
        // Encoded before anything is written, so that a failure leaves only the type line to cut back.
        TQXRawByteString body
            = binary ? QXFSavePictureBinaryWithoutSize(&graphic, true) : QXFSavePicture(&graphic, true);
        QXFWriteLine(stream, typeLine);
        SaveQXFExtraProperties(stream);
        if (binary) {
            // The binary body has no line end to mark where it stops, so its byte count goes in
            // front. The text body is an ordinary line.
            WriteBlockSize(stream, body.size());
            stream.WriteBuffer(body.data(), static_cast<std::int64_t>(body.size()));
        } else
            QXFWriteLine(stream, body);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TQXGraphicItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& name, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    TQXFOptions options = QXFOptionsOf(qxData);
    bool withBody = options.Has(qxfoSavePicturesBody);
    bool binary = options.Has(qxfoSaveBinary);
    // 0 is a body as text, 1 no body, 2 a binary body. ReadQXFLine tests the same numbers, so the
    // two must change together.
    int readType = withBody ? (binary ? 2 : 0) : 1;
    int lineCount = GetQXFExtraPropertyCount() + (withBody ? 3 : 1);
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = StyleNo,
            .LineCount = lineCount,
            .ReadType = readType,
            .ParaSameAsPrev = forceSameAsPrev,
            .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    QXFWriteLine(stream, UnicodeStringToQXFString(name));
    if (!withBody) {
        SaveQXFExtraProperties(stream);
        return;
    }

    // Taken after the header and the name, so going back to it on failure keeps both and replaces
    // just what follows.
    std::int64_t start = stream.Position();
    bool written = false;
    bool wasActive = false;
    // The temporary picture has to be given back with the same wasActive value on both the normal
    // and the throwing path. A null picture leaves written false and leads to the fallback below.
    if (TQXGraphicFM* graphic = FGraphicHolder->GetGraphicTemporary(wasActive)) {
        fw::AnsiString ext = TQXGraphicHandler::GetGraphicExtByType(FGraphicHolder->GetWritableGraphicType());
        try {
            written = WritePictureBody(stream, *graphic, ext, binary);
        } catch (...) {
            FGraphicHolder->FinalizeGetGraphicTemporary(wasActive);
            throw;
        }
        FGraphicHolder->FinalizeGetGraphicTemporary(wasActive);
    }
    if (written)
        return;
    // The record is finished with the style sheet's invalid picture; the document keeps its own.
    if (stream.Position() != start) {
        // Determined before the position moves. The stream is cut when the failed attempt ended at
        // its end; otherwise data lies beyond it, and shortening the stream would lose that too.
        bool atEnd = stream.Position() == stream.Size();
        stream.SetPosition(start);
        if (atEnd)
            stream.SetSize(start);
    }
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    const TQXGraphicFM* invalid = style && style->InvalidPicture() ? style->InvalidPicture()->Graphic() : nullptr;
    if (invalid && WritePictureBody(stream, *invalid, invalid->ClassName(), binary))
        return;
    // Nothing can be written: keep the record's line count with an empty picture.
    QXFWriteLine(stream, "");
    // Empty type line, properties, empty body: still three fixed lines plus the properties, as the
    // header has announced.
    SaveQXFExtraProperties(stream);
    if (binary)
        WriteBlockSize(stream, 0);
    else
        QXFWriteLine(stream, "");
}

bool TQXGraphicItemInfo::ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
    TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
    bool& assStyleNameUsed, int pixelsPerInch)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    TQXCodePage codePage = style ? style->DefCodePage() : 0;
    if (lineNo == 0)
        name = QXFStringToUnicodeString(s, utf8Strings, codePage);

    if (readType == 1) {
        if (lineNo > 0)
            TQXRectItemInfo::ReadQXFLine(s, qxData, readType, lineNo, lineCount, name, readMode, readState, utf8Strings,
                utf8Complete, assStyleNameUsed, pixelsPerInch);
        if (lineNo + 1 == lineCount)
            if (TQXDataRootEvents* events = qxData ? qxData->GetRootEvents() : nullptr)
                FGraphicHolder->SetGraphic(events->QXFPictureNeeded(name, this, -1, -1, false));
        return true;
    }

    if (lineNo == 0 || lineNo == 1) {
        // The picture type line is not read: the kind always comes from the data.
    } else if (lineNo < lineCount - 1) {
        TQXRectItemInfo::ReadQXFLine(s, qxData, readType, lineNo, lineCount, name, readMode, readState, utf8Strings,
            utf8Complete, assStyleNameUsed, pixelsPerInch);
    }
    // The line before the body announces the switch to binary. This stands apart from the chain
    // above because with lineCount 3 that line is the type line, which the chain skips.
    if (readType == 2 && lineNo == lineCount - 2)
        readMode = rmBeforeBinary;
    if (lineNo != lineCount - 1)
        return true;

    bool result = true;
    try {
        // A picture already in the holder is loaded into; an empty holder gets a new object made
        // from the data. A failed or empty load drops the picture, so that the test below sees an
        // empty holder.
        if (TQXGraphicFM* graphic = FGraphicHolder->Graphic()) {
            if (readType == 2)
                QXFLoadPictureBinary(s, *graphic);
            else
                result = QXFLoadPicture(s, *graphic);
            if (!result || graphic->Empty())
                FGraphicHolder->SetGraphic(fw::Owned<TQXGraphicFM>());
        } else
            FGraphicHolder->SetGraphic(readType == 2 ? QXFLoadPictureBinaryEx(s) : QXFLoadPictureEx(s));
    } catch (const std::exception&) {
        FGraphicHolder->SetGraphic(fw::Owned<TQXGraphicFM>());
    }
    if (!FGraphicHolder->IsEmpty())
        return result;

    // The style keeps its invalid picture, so the item takes a clone it can own.
    if (style && style->InvalidPicture() && style->InvalidPicture()->Graphic())
        FGraphicHolder->SetGraphic(QXGraphicHandler().Clone(style->InvalidPicture()->Graphic()));
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    if (root) {
        root->QXFWarnings.Include(qxfwInvalidPicture);
        root->QXFWarnings.Include(qxfwUnknownPicFmt);
    }
    // Even with the replacement in place the line counts as failed, unless the document's options
    // ask for unknown formats to be ignored. Without root properties it fails.
    return root && root->QXFOptions.Has(qxfoIgnoreUnknownPicFmt);
}

} // namespace folian
