#pragma once

// The layout record: the view layout that travels with a document in the native format. It holds the
// viewer's margins, text widths and direction, and, for a part of a paginated document, whether the part
// begins or ends inside a paragraph and the list level of the interrupted first paragraph.
//
// Stream form, every integer 32-bit little-endian signed:
//
//     [block length = 8 + data length]              only when written with its size (binary form)
//     kind                                          0 full record, 1 paragraph information only
//     data length                                   0, 16, 25 or 41
//     LeftMargin RightMargin TopMargin BottomMargin MinTextWidth MaxTextWidth, BiDiMode (1 byte)   kind 0
//     FirstParaAborted LastParaAborted FirstMarkerListNo FirstMarkerLevel       when either flag is set
//
// The first flag comes first in the stream. A reader skips data beyond the fields it knows.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"

#include <cstdint>

namespace fw {
class TStream;
}

namespace folian {

class TQXLayoutInfo : public fw::TObject {
    FW_CLASS(TQXLayoutInfo, fw::TObject)

public:
    bool Loaded = false; ///< Set once the record was read from a stream.
    std::int32_t LeftMargin = 0;
    std::int32_t RightMargin = 0;
    std::int32_t TopMargin = 0;
    std::int32_t BottomMargin = 0;
    std::int32_t MinTextWidth = 0;
    std::int32_t MaxTextWidth = 0;
    TQXBiDiMode BiDiMode = qxbdUnspecified;
    std::int32_t LastParaAborted = 0; ///< 1 when the saved part ends inside a paragraph.
    std::int32_t FirstParaAborted = 0; ///< 1 when the saved part begins inside a paragraph.
    /// The list style of the marker that begins the interrupted first paragraph; -1 for none.
    std::int32_t FirstMarkerListNo = -1;
    std::int32_t FirstMarkerLevel = 0;

    /// The stream form; `onlyPageInfo` leaves out margins, widths and direction (kind 1), `includeSize`
    /// writes the block length first.
    void SaveToStream(fw::TStream& stream, bool includeSize, bool onlyPageInfo) const;
    /// The stream form without block length as one line of hexadecimal text.
    void SaveTextToStream(fw::TStream& stream, bool onlyPageInfo) const;

    /// Reads the stream form and sets `Loaded`. EFolianError "Invalid QXF format" for a full record with
    /// less than its 25 bytes of data, EReadError when the stream ends before an announced field; the
    /// fields read before the error are kept. A direction that names no direction reads as unspecified.
    void LoadFromStream(fw::TStream& stream, bool includeSize);
    /// Reads a hexadecimal line; EFolianError "Invalid QXF format" for text that is not hexadecimal.
    void LoadText(fw::ByteView line);
    /// Reads the bytes of a binary block, whose length the caller has taken off.
    void LoadBinary(fw::ByteView bytes);

private:
    bool HasParaInfo() const { return FirstParaAborted != 0 || LastParaAborted != 0; }
};

} // namespace folian
