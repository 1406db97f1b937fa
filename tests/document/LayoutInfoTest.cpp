/*
 * Fixes the byte layout of a saved layout record and how the record is read back from a stream, a
 * binary string or text. A record starts with a flag for paragraph information alone and the
 * length of the data after it; an optional total size comes before both. The margins, text widths
 * and direction take 25 bytes, and the paragraph fields add 16 when present. The helpers turn
 * records and integer lists into byte strings, so a test can compare saved bytes or build a
 * malformed record by hand. Loaded becomes true only after a complete read.
 */
#include "document/fmxQXLayoutInfo.h"

#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using namespace folian;

namespace {

// The saved bytes are returned as a string, which may contain zeros; View gives the whole content
// whatever the stream position.
std::string Saved(const TQXLayoutInfo& layout, bool includeSize, bool onlyPageInfo)
{
    fw::TMemoryStream stream;
    layout.SaveToStream(stream, includeSize, onlyPageInfo);
    return std::string(stream.View());
}

/// Little-endian 32-bit integers, then the given trailing bytes.
std::string Ints(std::initializer_list<std::int32_t> values, std::string tail = {})
{
    fw::TMemoryStream stream;
    for (std::int32_t value : values)
        stream.WriteInt32(value);
    stream.WriteBytes(tail);
    return std::string(stream.View());
}

TEST(LayoutInfo, ANewRecordIsThirtySevenBytes)
{
    TQXLayoutInfo layout;
    EXPECT_EQ(layout.FirstMarkerListNo, -1);
    EXPECT_FALSE(layout.Loaded);
    // The data is six integers and one direction byte, 25 in all. With the flag and the length, 4
    // bytes each, that makes 33, and the size itself brings the record to 37. The last byte is
    // built with a count because a "\0" literal would convert to an empty string.
    EXPECT_EQ(Saved(layout, true, false), Ints({33, 0, 25, 0, 0, 0, 0, 0, 0}, std::string(1, '\0')));
    EXPECT_EQ(Saved(layout, false, true), Ints({1, 0}));
}

TEST(LayoutInfo, ComesBackInEveryForm)
{
    TQXLayoutInfo layout;
    layout.LeftMargin = 5;
    layout.RightMargin = -6;
    layout.TopMargin = 7;
    layout.BottomMargin = 8;
    layout.MinTextWidth = 100;
    layout.MaxTextWidth = 2000;
    layout.BiDiMode = qxbdRightToLeft;
    // Setting paragraph fields adds four integers to the record, so its data length grows from 25
    // to 41. They are stored as first aborted, last aborted, list number and level: 0, 1, 3, 2.
    layout.LastParaAborted = 1;
    layout.FirstMarkerListNo = 3;
    layout.FirstMarkerLevel = 2;
    // The first flag comes first in the stream.
    EXPECT_EQ(Saved(layout, false, false), Ints({0, 41, 5, -6, 7, 8, 100, 2000}, "\x02") + Ints({0, 1, 3, 2}));

    auto expectSame = [&](const TQXLayoutInfo& read) {
        EXPECT_TRUE(read.Loaded);
        EXPECT_EQ(read.LeftMargin, 5);
        EXPECT_EQ(read.RightMargin, -6);
        EXPECT_EQ(read.TopMargin, 7);
        EXPECT_EQ(read.BottomMargin, 8);
        EXPECT_EQ(read.MinTextWidth, 100);
        EXPECT_EQ(read.MaxTextWidth, 2000);
        EXPECT_EQ(read.BiDiMode, qxbdRightToLeft);
        EXPECT_EQ(read.FirstParaAborted, 0);
        EXPECT_EQ(read.LastParaAborted, 1);
        EXPECT_EQ(read.FirstMarkerListNo, 3);
        EXPECT_EQ(read.FirstMarkerLevel, 2);
    };

    fw::TMemoryStream stream;
    layout.SaveToStream(stream, true, false);
    // These bytes stand for whatever follows the record in a larger stream. Reading them back
    // afterwards proves that loading stopped exactly at the end of the record.
    QXFWrite(stream, "next");
    stream.SetPosition(0);
    TQXLayoutInfo fromStream;
    fromStream.LoadFromStream(stream, true);
    expectSame(fromStream);
    EXPECT_EQ(stream.ReadBytes(4), "next");

    fw::TMemoryStream text;
    layout.SaveTextToStream(text, false);
    std::string line(text.View());
    // Saving as text ends the line with CR LF, but LoadText takes the line without it, so the two
    // characters are cut off below.
    ASSERT_EQ(line.substr(line.size() - 2), "\r\n");
    TQXLayoutInfo fromText;
    fromText.LoadText(line.substr(0, line.size() - 2));
    expectSame(fromText);

    TQXLayoutInfo fromBinary;
    fromBinary.LoadBinary(Saved(layout, false, false));
    expectSame(fromBinary);
}

TEST(LayoutInfo, ParagraphInformationAloneLeavesTheMarginsAlone)
{
    TQXLayoutInfo layout;
    layout.FirstParaAborted = 1;
    layout.FirstMarkerListNo = 4;
    layout.FirstMarkerLevel = 1;
    std::string bytes = Saved(layout, false, true);
    EXPECT_EQ(bytes, Ints({1, 16, 1, 0, 4, 1}));

    TQXLayoutInfo read;
    // The record carries neither margins nor direction. These values are set beforehand to show
    // that loading leaves fields it has no data for untouched.
    read.LeftMargin = 11;
    read.BiDiMode = qxbdLeftToRight;
    read.LoadBinary(bytes);
    EXPECT_EQ(read.LeftMargin, 11);
    EXPECT_EQ(read.BiDiMode, qxbdLeftToRight);
    EXPECT_EQ(read.FirstParaAborted, 1);
    EXPECT_EQ(read.FirstMarkerListNo, 4);
    EXPECT_EQ(read.FirstMarkerLevel, 1);
}

TEST(LayoutInfo, ReadingOddRecords)
{
    // Data beyond the known fields is skipped; here too little for the paragraph fields.
    TQXLayoutInfo longer;
    fw::TMemoryStream stream;
    // A length of 30 is the 25 known bytes and 5 more, an integer and a byte. The paragraph fields
    // would need 16, so they keep their defaults and the 5 bytes are passed over to reach "next".
    stream.WriteBytes(Ints({0, 30, 1, 2, 3, 4, 5, 6}, "\x01") + Ints({9}, "\x07"));
    QXFWrite(stream, "next");
    stream.SetPosition(0);
    longer.LoadFromStream(stream, false);
    EXPECT_TRUE(longer.Loaded);
    EXPECT_EQ(longer.MaxTextWidth, 6);
    EXPECT_EQ(longer.BiDiMode, qxbdLeftToRight);
    EXPECT_EQ(longer.FirstParaAborted, 0);
    EXPECT_EQ(longer.FirstMarkerListNo, -1);
    EXPECT_EQ(stream.ReadBytes(4), "next");

    // A direction that names none reads as unspecified.
    TQXLayoutInfo direction;
    direction.LoadBinary(Ints({0, 25, 0, 0, 0, 0, 0, 0}, "\x09"));
    EXPECT_EQ(direction.BiDiMode, qxbdUnspecified);

    TQXLayoutInfo shortRecord;
    try {
        // A full record needs at least 25 bytes of data. The length of 20 covers five integers,
        // without the last width and the direction, so the record is refused.
        shortRecord.LoadBinary(Ints({0, 20, 1, 2, 3, 4, 5}));
        ADD_FAILURE() << "a short full record was read";
    } catch (const EFolianError& e) {
        EXPECT_EQ(e.Message(), errQXFDocProp);
    }
    EXPECT_FALSE(shortRecord.Loaded);

    // A stream that ends early keeps what was read before.
    TQXLayoutInfo truncated;
    // The length promises 25 bytes but only three integers follow. Fields are filled as they are
    // read, left, right, top, so the top margin is already 3 when the read fails, and Loaded stays
    // false.
    EXPECT_THROW(truncated.LoadBinary(Ints({0, 25, 1, 2, 3})), fw::EReadError);
    EXPECT_EQ(truncated.TopMargin, 3);
    EXPECT_FALSE(truncated.Loaded);

    TQXLayoutInfo notHex;
    // One string has a character that is no hexadecimal digit, the other an odd number of digits,
    // which cannot form whole bytes.
    EXPECT_THROW(notHex.LoadText("0000000G"), EFolianError);
    EXPECT_THROW(notHex.LoadText("000"), EFolianError);
}

} // namespace
