/*
 * Writes and reads the layout record as a binary block or as a line of hexadecimal text. Both
 * forms share one writer and one reader: the text methods only pass the same bytes through a
 * memory stream. The reader works out from the kind and the data length which fields follow, so
 * the field order and the size constants must match on both sides.
 */
#include "document/fmxQXLayoutInfo.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwStream.h"

namespace folian {

namespace {

/// Written as a 32-bit number.
enum TQXLayoutKind : std::uint8_t { qxlkFull, qxlkParaInfoOnly };

// Six 32-bit integers and the direction byte make 25. A field added to the full record must be
// added here too, or the reader miscounts what remains.
constexpr std::int32_t layoutDataSize = 6 * 4 + 1;
constexpr std::int32_t paraInfoDataSize = 4 * 4;

} // namespace

void TQXLayoutInfo::SaveToStream(fw::TStream& stream, bool includeSize, bool onlyPageInfo) const
{
    // A full record with paragraph information gives 25 + 16 = 41; kind 1 with neither flag set
    // gives 0, and just the two header integers follow.
    std::int32_t dataSize = (onlyPageInfo ? 0 : layoutDataSize) + (HasParaInfo() ? paraInfoDataSize : 0);
    // The 8 covers the kind and the data length, not this number itself: 41 bytes of data are
    // announced as 49.
    if (includeSize)
        stream.WriteInt32(dataSize + 8);
    stream.WriteInt32(onlyPageInfo ? qxlkParaInfoOnly : qxlkFull);
    stream.WriteInt32(dataSize);
    if (!onlyPageInfo) {
        for (std::int32_t value : {LeftMargin, RightMargin, TopMargin, BottomMargin, MinTextWidth, MaxTextWidth})
            stream.WriteInt32(value);
        stream.WriteUInt8(BiDiMode);
    }
    if (HasParaInfo())
        for (std::int32_t value : {FirstParaAborted, LastParaAborted, FirstMarkerListNo, FirstMarkerLevel})
            stream.WriteInt32(value);
}

void TQXLayoutInfo::SaveTextToStream(fw::TStream& stream, bool onlyPageInfo) const
{
    TQXMemoryStream data;
    SaveToStream(data, false, onlyPageInfo);
    QXFWriteLine(stream, QXFStream2TextString(data));
}

void TQXLayoutInfo::LoadFromStream(fw::TStream& stream, bool includeSize)
{
    if (includeSize)
        stream.ReadInt32();
    std::int32_t kind = stream.ReadInt32();
    std::int64_t remaining = stream.ReadInt32();
    if (kind == qxlkFull) {
        if (remaining < layoutDataSize)
            throw EFolianError(errQXFDocProp);
        for (std::int32_t* field : {&LeftMargin, &RightMargin, &TopMargin, &BottomMargin, &MinTextWidth, &MaxTextWidth})
            *field = stream.ReadInt32();
        BiDiMode = fw::EnumFromOrdinal<TQXBiDiMode>(stream.ReadUInt8()).value_or(qxbdUnspecified);
        remaining -= layoutDataSize;
    }
    // No flag announces the paragraph fields; 16 or more bytes left over do. For a length of 41,
    // 41 - 25 = 16 remain and are read; for 25 nothing remains and the members keep their values.
    if (remaining >= paraInfoDataSize) {
        for (std::int32_t* field : {&FirstParaAborted, &LastParaAborted, &FirstMarkerListNo, &FirstMarkerLevel})
            *field = stream.ReadInt32();
        remaining -= paraInfoDataSize;
    }
    // Room for fields that later versions add.
    if (remaining > 0)
        stream.Seek(remaining, fw::soCurrent);
    Loaded = true;
}

void TQXLayoutInfo::LoadText(fw::ByteView line)
{
    TQXMemoryStream data;
    if (!QXFTextString2Stream(line, data))
        throw EFolianError(errQXFDocProp);
    data.SetPosition(0);
    LoadFromStream(data, false);
}

void TQXLayoutInfo::LoadBinary(fw::ByteView bytes)
{
    fw::TByteViewStream data(bytes);
    LoadFromStream(data, false);
}

} // namespace folian
