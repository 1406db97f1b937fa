/*
 * Checks the component stream byte by byte, both ways: values go through a writer into memory and
 * are compared with streams built by hand, then such bytes are read back and compared with the
 * values. Written and ReaderOver carry those two directions, and the helpers from the fixtures
 * spell out the expected bytes. The first tests take single values such as numbers, strings,
 * identifiers and sets. The later ones stream whole components, among them a grid that nests
 * component records in a property of its own, and end with the hexadecimal text form.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace fwtest;

namespace {

// Runs one writing step on a fresh stream and returns a copy of its bytes. The copy is made while
// the writer still exists, so the expected values hold only if each write has reached the stream
// by then.
template <class F> std::string Written(F write)
{
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    write(writer);
    return Content(stream);
}

/// A reader over bytes that stay alive with it.
struct ReaderOver {
    // Members are built in declaration order, and the code relies on it: Bytes must hold its text
    // before Stream is set over it, and Stream must exist before Reader. Reordering the fields
    // would hand a reader an unbuilt stream.
    explicit ReaderOver(std::string bytes) : Bytes(std::move(bytes)) { }
    std::string Bytes;
    fw::TByteViewStream Stream{Bytes};
    fw::TReader Reader{Stream};
};

// A grid of cells whose cells are written as records inside one custom property, as tables do.

class TGridCell : public fw::TPersistent {
    FW_CLASS(TGridCell, fw::TPersistent)

public:
    static void Publish(fw::Properties<TGridCell>& table)
    {
        // The default must equal the field's initial value. A cell at 100000 writes no entry, so
        // on reading only the initialiser can restore it.
        table.Add("Opacity", &TGridCell::Opacity).Default(100000);
        table.Add("Hint", &TGridCell::Hint);
    }
    int Opacity = 100000;
    fw::UnicodeString Hint;
};

/// The record of one cell: the cell is published as "c".
class TD : public fw::TComponent {
    FW_CLASS(TD, fw::TComponent)

public:
    using TComponent::TComponent;
    // Published with a getter only, so the cell's own properties are reached through it and appear
    // in the record as "c.Opacity" and "c.Hint".
    static void Publish(fw::Properties<TD>& table) { table.Add("c", &TD::Cell); }
    TGridCell* Cell() const { return FCell; }
    // Borrowed from the grid's Cells and set before every record. After a Resize it may point to a
    // cell that is gone, so it must be set again before FTD is used.
    TGridCell* FCell = nullptr;
};

class TGridSW : public fw::TComponent {
    FW_CLASS(TGridSW, fw::TComponent)

public:
    using TComponent::TComponent;
    int Rows = 0;
    int Cols = 0;
    std::vector<fw::Owned<TGridCell>> Cells;

    // Drops the old cells and makes new default ones, so nothing survives from the earlier size.
    // Cells then holds rows * cols objects, or none if either count is zero.
    void Resize(int rows, int cols)
    {
        Rows = rows;
        Cols = cols;
        Cells.clear();
        for (int i = 0; i < rows * cols; ++i)
            Cells.push_back(fw::Make<TGridCell>());
    }

protected:
    void DefineProperties(fw::TFiler& filer) override
    {
        // The last argument is a constant true, so the property is written even for a grid without
        // rows.
        filer.DefineProperty("C", {this, &TGridSW::ReadCells}, {this, &TGridSW::WriteCells}, true);
    }

private:
    void WriteCells(fw::TWriter& writer)
    {
        writer.WriteInteger(Rows);
        // An empty grid is the row count alone, with no column count and no list. ReadCells
        // returns at the same point, and the two must stay in step.
        if (Rows <= 0)
            return;
        writer.WriteInteger(Cols);
        writer.WriteListBegin();
        for (auto& cell : Cells) {
            // Two integers precede each record. ReadCells reads both and drops them, but they must
            // be there to keep the positions aligned.
            writer.WriteInteger(1);
            writer.WriteInteger(1);
            FTD->FCell = cell.get();
            // One record component serves all cells in turn. Only FCell changes between the calls.
            writer.WriteComponent(*FTD);
        }
        writer.WriteListEnd();
    }
    void ReadCells(fw::TReader& reader)
    {
        int rows = reader.ReadInteger();
        if (rows <= 0) {
            Resize(0, 0);
            return;
        }
        int cols = reader.ReadInteger();
        // The product is taken in 64 bits, because 100000 by 100000 would overflow an int. The
        // check comes before Resize so that a large count in the stream allocates nothing.
        if (std::int64_t(rows) * cols > 10000)
            throw fw::EReadError("Too many cells");
        Resize(rows, cols);
        reader.ReadListBegin();
        for (auto& cell : Cells) {
            // The counts promise more cells than the list holds. Without this check the end marker
            // would be read as the first integer of a cell.
            if (reader.EndOfList())
                throw fw::EReadError("Wrong end of cells list");
            reader.ReadInteger();
            reader.ReadInteger();
            FTD->FCell = cell.get();
            reader.ReadComponent(FTD.get());
        }
        reader.ReadListEnd();
    }

    fw::Owned<TD> FTD = fw::Make<TD>(nullptr);
};

// Expected bytes of a 1 by 1 grid whose only record holds cellEntries. The five closing nulls end,
// in order, the record's properties, its children, the list of cells, the grid's properties and
// the grid's children.
std::string GridBytes(const std::string& cellEntries)
{
    return "TPF0" + Name("TGridSW") + Name("") + Name("C") + I8(1) + I8(1) + Tag(fw::vaList) + I8(1) + I8(1)
        + Name("TD") + Name("") + cellEntries + Tag(fw::vaNull) + Tag(fw::vaNull) + Tag(fw::vaNull) + Tag(fw::vaNull)
        + Tag(fw::vaNull);
}

} // namespace

TEST(ComponentStreamEncoding, IntegersTakeTheirSmallestForm)
{
    // The size counts the tag too: 128 no longer fits a signed byte, so it takes a tag and two
    // bytes, three in all.
    struct Case {
        std::int64_t value;
        fw::TValueType tag;
        std::size_t size;
    };
    const Case cases[] = {
        {0, fw::vaInt8, 2},
        {127, fw::vaInt8, 2},
        {128, fw::vaInt16, 3},
        {-128, fw::vaInt8, 2},
        {-129, fw::vaInt16, 3},
        {32767, fw::vaInt16, 3},
        {32768, fw::vaInt32, 5},
        {-32769, fw::vaInt32, 5},
        {std::numeric_limits<std::int32_t>::min(), fw::vaInt32, 5},
        {std::int64_t(1) << 31, fw::vaInt64, 9},
        {std::numeric_limits<std::int64_t>::min(), fw::vaInt64, 9},
    };
    for (const Case& c : cases) {
        std::string bytes = Written([&](fw::TWriter& w) { w.WriteInteger(c.value); });
        ASSERT_EQ(bytes.size(), c.size) << c.value;
        EXPECT_EQ(bytes[0], static_cast<char>(c.tag)) << c.value;
        ReaderOver r(bytes);
        EXPECT_EQ(r.Reader.ReadInt64(), c.value);
    }
    // Reading is looser than writing: -5 would be written in one byte, yet the four-byte form is
    // accepted. What counts is whether the value fits the result, so 1 << 40 fails in ReadInteger.
    ReaderOver wide(I32(-5));
    EXPECT_EQ(wide.Reader.ReadInteger(), -5);
    ReaderOver tooWide(Written([](fw::TWriter& w) { w.WriteInteger(std::int64_t(1) << 40); }));
    EXPECT_THROW(tooWide.Reader.ReadInteger(), fw::EReadError);
}

TEST(ComponentStreamEncoding, StringsChooseUtf8OrUtf16)
{
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"Arial", Utf8("Arial")}, {u"H\u00e9", Utf8("H\xC3\xA9")}, // 3 bytes for 2 units
        {u"\u00e9", Wide(u"\u00e9")}, // 2 bytes for 1 unit is not shorter
        {u"\u4e2d\u6587", Wide(u"\u4e2d\u6587")}, // three bytes a unit
        {u"", Wide(u"")}, // tag 18 and a count of 0
        {u"ab\xD800"
         u"cd",
            Wide(u"ab\xD800"
                 u"cd")}, // a lone surrogate survives
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written([&](fw::TWriter& w) { w.WriteString(c.text); }), c.bytes);
        ReaderOver r(c.bytes);
        EXPECT_EQ(r.Reader.ReadString(), c.text);
    }
    // The 8-bit forms read as text in the ANSI code page, and 8-bit text is written as it stands.
    ReaderOver shortForm(Tag(fw::vaString) + Name("caf\xE9"));
    EXPECT_EQ(shortForm.Reader.ReadString(), u"caf\u00e9");
    ReaderOver longForm(Tag(fw::vaLString) + Le32(3) + "xyz");
    EXPECT_EQ(longForm.Reader.ReadString(), u"xyz");
    EXPECT_EQ(Written([](fw::TWriter& w) { w.WriteAnsiString("ab"); }), Tag(fw::vaString) + Name("ab"));
    // 300 characters do not fit a length of one byte, so the long form with a four-byte count is
    // needed.
    std::string big(300, 'q');
    EXPECT_EQ(Written([&](fw::TWriter& w) { w.WriteAnsiString(big); }), Tag(fw::vaLString) + Le32(300) + big);
    ReaderOver fromUtf8(Utf8("caf\xC3\xA9"));
    EXPECT_EQ(fromUtf8.Reader.ReadAnsiString(), "caf\xE9");
    ReaderOver notText(I8(1));
    EXPECT_THROW(notText.Reader.ReadString(), fw::EReadError);
}

TEST(ComponentStreamEncoding, IdentifiersAndTheirSpecialTags)
{
    // The four special words are matched without regard to case and shrink to a bare tag. Any
    // spelling is lost, so reading gives the fixed forms "True", "False", "nil" and "Null".
    EXPECT_EQ(Written([](fw::TWriter& w) {
        w.WriteIdent("true");
        w.WriteIdent("FALSE");
        w.WriteIdent("Nil");
        w.WriteIdent("null");
        w.WriteIdent("clRed");
    }),
        Tag(fw::vaTrue) + Tag(fw::vaFalse) + Tag(fw::vaNil) + Tag(fw::vaNull) + Ident("clRed"));
    ReaderOver r(Tag(fw::vaTrue) + Tag(fw::vaFalse) + Tag(fw::vaNil) + Tag(fw::vaNull) + Ident("clRed") + I8(1));
    for (const char* expected : {"True", "False", "nil", "Null", "clRed"})
        EXPECT_EQ(r.Reader.ReadIdent(), expected);
    EXPECT_THROW(r.Reader.ReadIdent(), fw::EReadError);
}

TEST(ComponentStreamEncoding, FloatsInEveryForm)
{
    // In the 80-bit format 1.5 has the mantissa C000000000000000 and the exponent word 3FFF. Both
    // are stored low byte first, hence seven zeros, C0, FF, 3F.
    EXPECT_EQ(Written([](fw::TWriter& w) { w.WriteExtended(1.5); }),
        Tag(fw::vaExtended) + std::string(7, '\0') + "\xC0\xFF\x3F");
    for (double value : {1.5, -2.25e300, 1e-310, 0.0, 3.0, -0.1, HUGE_VAL}) {
        ReaderOver extended(Written([&](fw::TWriter& w) { w.WriteExtended(value); }));
        EXPECT_EQ(extended.Reader.ReadFloat(), value);
        ReaderOver single(Written([&](fw::TWriter& w) { w.WriteSingle(static_cast<float>(value)); }));
        EXPECT_EQ(single.Reader.ReadSingle(), static_cast<float>(value));
        ReaderOver dbl(Written([&](fw::TWriter& w) { w.WriteDouble(value); }));
        EXPECT_EQ(dbl.Reader.ReadDouble(), value);
    }
    // NaN is unequal to itself, so it cannot join the loop above and needs isnan.
    ReaderOver nan(Written([](fw::TWriter& w) { w.WriteExtended(std::nan("")); }));
    EXPECT_TRUE(std::isnan(nan.Reader.ReadFloat()));
    // Currency is held as a count of ten-thousandths: 12345 read as a float is 1.2345, while
    // ReadCurrency returns the raw count. The four reads below must follow the order of these
    // writes.
    ReaderOver money(Written([](fw::TWriter& w) {
        w.WriteCurrency(12345);
        w.WriteCurrency(-5);
        w.WriteDate(45000.25);
        w.WriteInteger(7);
    }));
    EXPECT_EQ(money.Reader.ReadFloat(), 1.2345);
    EXPECT_EQ(money.Reader.ReadCurrency(), -5);
    EXPECT_EQ(money.Reader.ReadDate(), 45000.25);
    EXPECT_EQ(money.Reader.ReadFloat(), 7.0);
}

TEST(ComponentStreamEncoding, SetsListNamesLowestFirst)
{
    // Names follow the order of the enumeration, not of the initialiser, and an empty name closes
    // the set. Reading accepts another order and other letter case.
    EXPECT_EQ(Written([](fw::TWriter& w) {
        w.WriteSet(TSampleOptions{soStrike, soBold});
    }),
        Tag(fw::vaSet) + Name("soBold") + Name("soStrike") + Name(""));
    EXPECT_EQ(Written([](fw::TWriter& w) { w.WriteSet(TSampleOptions{}); }), Tag(fw::vaSet) + Name(""));
    ReaderOver r(Tag(fw::vaSet) + Name("SOITALIC") + Name("soBold") + Name(""));
    EXPECT_EQ(r.Reader.ReadSet<TSampleOption>(), (TSampleOptions{soBold, soItalic}));
}

TEST(ComponentStreamEncoding, ValueChecksAndPeeking)
{
    ReaderOver r(Tag(fw::vaList) + Tag(fw::vaTrue) + Tag(fw::vaNull) + Tag(fw::vaFalse) + std::string(1, '\x40'));
    // NextValue and EndOfList only look at the next tag. That is why ReadListBegin and ReadListEnd
    // can still consume the same bytes afterwards.
    EXPECT_EQ(r.Reader.NextValue(), fw::vaList);
    r.Reader.ReadListBegin();
    EXPECT_FALSE(r.Reader.EndOfList());
    EXPECT_TRUE(r.Reader.ReadBoolean());
    EXPECT_TRUE(r.Reader.EndOfList());
    r.Reader.ReadListEnd();
    // The failed call has used up the False tag, so the next look meets byte 40.
    EXPECT_THROW(r.Reader.ReadListEnd(), fw::EReadError); // a Boolean is not an end marker
    EXPECT_THROW(r.Reader.NextValue(), fw::EReadError); // no such tag
    EXPECT_THROW(r.Reader.NextValue(), fw::EReadError); // the end of the stream
}

TEST(ComponentStreamEncoding, RecordsInsidePropertiesWithoutSignature)
{
    auto grid = fw::Make<TGridSW>(nullptr);
    grid->Resize(1, 1);
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteRootComponent(*grid);
    // The record of a default cell is written although it holds no entry.
    std::string bytes = Content(stream);
    EXPECT_EQ(bytes, GridBytes(""));
    // The signature occurs once, in front of the grid. The nested record starts directly with its
    // class name.
    EXPECT_EQ(bytes.size(), 33u);

    // 50000 is above 32767 and takes the 32-bit form. "x" is one byte in UTF-8 against two in
    // UTF-16.
    std::string withEntries = GridBytes(Name("c.Opacity") + I32(50000) + Name("c.Hint") + Utf8("x"));
    grid->Cells[0]->Opacity = 50000;
    grid->Cells[0]->Hint = u"x";
    EXPECT_EQ(Written([&](fw::TWriter& w) { w.WriteRootComponent(*grid); }), withEntries);

    auto read = fw::Make<TGridSW>(nullptr);
    ReaderOver r(withEntries);
    r.Reader.ReadRootComponent(*read);
    ASSERT_EQ(read->Cells.size(), 1u);
    EXPECT_EQ(read->Cells[0]->Opacity, 50000);
    EXPECT_EQ(read->Cells[0]->Hint, u"x");

    // A list that ends before its cells is the class's own read error, and fails the read.
    std::string early = "TPF0" + Name("TGridSW") + Name("") + Name("C") + I8(1) + I8(1) + Tag(fw::vaList)
        + Tag(fw::vaNull) + Tag(fw::vaNull) + Tag(fw::vaNull);
    ReaderOver e(early);
    EXPECT_THROW(e.Reader.ReadRootComponent(*read), fw::EReadError);
}

TEST(ComponentStreamEncoding, AStreamInsideABinaryValueKeepsItsSignature)
{
    auto inner = fw::Make<TSample>(nullptr);
    inner->Count = 9;
    auto outer = fw::Make<TSample>(nullptr);
    // Data receives a complete stream as plain bytes, signature included, so it can later be read
    // as a root of its own.
    outer->Data = Written([&](fw::TWriter& w) { w.WriteRootComponent(*inner); });
    std::string bytes = Written([&](fw::TWriter& w) { w.WriteRootComponent(*outer); });
    EXPECT_NE(bytes.find(Name("Data") + Binary(outer->Data)), std::string::npos);
    EXPECT_EQ(outer->Data.substr(0, 4), "TPF0");

    auto read = fw::Make<TSample>(nullptr);
    ReaderOver r(bytes);
    r.Reader.ReadRootComponent(*read);
    auto again = fw::Make<TSample>(nullptr);
    ReaderOver nested(read->Data);
    nested.Reader.ReadRootComponent(*again);
    EXPECT_EQ(again->Count, 9);
}

TEST(ComponentStreamEncoding, TheTextFormIsOneLineOfHexadecimalDigits)
{
    auto sample = fw::Make<TSample>(nullptr);
    // 0xAB is 171, too large for a signed byte, so the value is stored as AB 00 behind the 16-bit
    // tag. Its letters also make the lower-case pass below meaningful.
    sample->Count = 0xAB;
    std::string bytes = Written([&](fw::TWriter& w) { w.WriteRootComponent(*sample); });
    std::string text = fw::BinToHex(bytes);
    EXPECT_EQ(text.substr(0, 8), "54504630");
    EXPECT_NE(text.find("05436F756E7403AB00"), std::string::npos) << text; // "Count" as a 16-bit integer
    EXPECT_EQ(fw::HexToBin(text), bytes);

    auto lower = fw::HexToBin(fw::LowerCase(fw::ByteView(text)));
    ASSERT_TRUE(lower);
    auto read = fw::Make<TSample>(nullptr);
    ReaderOver r(*lower);
    r.Reader.ReadRootComponent(*read);
    EXPECT_EQ(read->Count, 0xAB);

    // In turn an odd number of digits, a space, a letter beyond F and a trailing line break.
    // Nothing is skipped or trimmed.
    for (const char* bad : {"5450463", "545046 30", "5450463G", "54504630\n"})
        EXPECT_FALSE(fw::HexToBin(bad)) << bad;
    // Empty text is a success with no bytes, unlike the failures above, which hold no value.
    EXPECT_EQ(fw::HexToBin(""), std::string());
}
