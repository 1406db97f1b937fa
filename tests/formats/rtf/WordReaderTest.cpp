/*
 * Checks how RTF field codes are parsed and acted on without loading a document: a reader subclass
 * hands back whatever code the test puts in FieldCode, and the parsing methods of the base class
 * work on that. The subclass also replaces the six insert steps with recorders, so that the order
 * in which they are asked can be seen. The linked-picture tests build a scratch folder with a
 * small PNG, point BasePath at it and check which locations yield a graphic. The last two tests
 * fill list tables and paragraph properties by hand and check what the reader derives from them.
 */
#include "formats/rtf/fmxQXRTF.WordReader.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace folian {
namespace {

// A reader whose current field is whatever the test sets, with the protected field operations opened.
class FieldReader : public TCustomQXMSWordReader {
    FW_CLASS(FieldReader, TCustomQXMSWordReader)

public:
    explicit FieldReader(fw::TComponent* owner) : TCustomQXMSWordReader(owner) { }

    // The stream, file, marker and hypertext overrides are inert, because no test here loads a
    // document; GetCurFieldCode is the one through which input arrives.
    bool ReadFromStream(fw::TStream&) override { return false; }
    bool ReadFromFile(const std::filesystem::path&) override { return false; }
    TQXUnicodeString GetMarkerFontName(const TQXRTFCustomMarkerProperties&) const override { return {}; }
    TQXFontCharset GetMarkerCharset(const TQXRTFCustomMarkerProperties&) const override { return 1; }
    bool IsCurHypertext() override { return false; }
    bool GetCurHypertextFieldCode(TQXUnicodeString&) override { return false; }
    bool GetCurMergeFieldCode(TQXUnicodeString&) override { return false; }
    TQXUnicodeString GetCurFieldCode() override { return FieldCode; }

    using TCustomQXMSWordReader::DoNewSeq;
    using TCustomQXMSWordReader::GetExternalPicture;
    using TCustomQXMSWordReader::GetPageCountFromField;
    using TCustomQXMSWordReader::GetPageNumberOrCountFromField;
    using TCustomQXMSWordReader::GetSeqFromField;
    using TCustomQXMSWordReader::GetSymbolFromField;
    using TCustomQXMSWordReader::ProcessFields;

    // Public so that one reader can serve several cases: a test assigns the next code and calls
    // the parsing method again.
    TQXUnicodeString FieldCode;
    std::vector<std::string> Offered; ///< The built-in kinds that were asked, in order.
    std::string Taker; ///< The kind that answers true.
    // Handed out by GetCurParaProperties, so a test can set a value here and see what the reader
    // did to it.
    TQXRTFParaProperties Para;

protected:
    TQXRTFCharProperties* GetCurCharProperties() override { return nullptr; }
    TQXRTFParaProperties* GetCurParaProperties() override { return &Para; }
    TQXRTFRowProperties* GetCurRowProperties() override { return nullptr; }
    TQXRTFSectionProperties* GetCurSectProperties() override { return nullptr; }

    bool InsertExternalPicture(TQXRTFPosition&) override { return Offer("picture"); }
    bool InsertSymbol(TQXRTFPosition&) override { return Offer("symbol"); }
    bool InsertSeq(TQXRTFPosition&) override { return Offer("seq"); }
    bool InsertPageNumberOrCount(TQXRTFPosition&) override { return Offer("page"); }
    bool InsertPageCount(TQXRTFPosition&) override { return Offer("pages"); }
    bool InsertOtherField(TQXRTFPosition&) override { return Offer("other"); }

private:
    bool Offer(const std::string& kind)
    {
        // A kind is recorded before it is compared, so kinds that decline show up in Offered too.
        // With Taker empty no kind matches and the chain runs to its end.
        Offered.push_back(kind);
        return kind == Taker;
    }
};

std::string Utf8(fw::UnicodeView s)
{
    return fw::UnicodeToUtf8(s);
}

fw::Owned<FieldReader> MakeReader(fw::UnicodeView fieldCode = {})
{
    auto reader = fw::Make<FieldReader>(nullptr);
    reader->FieldCode = fieldCode;
    return reader;
}

// StartIndex counts from 1 and, like Len, takes in the quotes although Value drops them: in
// HYPERLINK \l "anchor" the opening quote is the 14th character, and 6 letters plus 2 quotes give
// 8. Without an argument the value is empty and both numbers are 0.
TEST(RTFFieldCodes, FirstArgument)
{
    struct Case {
        const char16_t* code;
        // When false, a switch ahead of the argument ends the search; when true, it is skipped.
        // The same HYPERLINK code therefore gives nothing with one and anchor with the other.
        bool ignorePrefixes;
        // Still in its escaped form: doubled backslashes and backslash-quote pairs are kept as
        // written, and a quote after a backslash does not end the argument.
        const char16_t* value;
        int start;
        int len;
    };
    const Case cases[] = {
        {uR"(INCLUDEPICTURE "X:\\pics\\a b.png" \* MERGEFORMAT)", true, uR"(X:\\pics\\a b.png)", 16, 19},
        {uR"(HYPERLINK \l "anchor")", false, u"", 0, 0}, {uR"(HYPERLINK \l "anchor")", true, u"anchor", 14, 8},
        {uR"(HYPERLINK "a \"b\" c" \o "tip")", true, uR"(a \"b\" c)", 11, 11}, {u"SEQ Figure", true, u"Figure", 5, 6},
        {u"PAGE", true, u"", 0, 0}, {u"REF  x", true, u"x", 6, 1},
        {uR"(HYPERLINK \\server)", false, u"", 0, 0}, // a doubled backslash is no switch, nor an argument
    };
    for (const Case& c : cases) {
        const TQXFieldCommandValue v = TCustomQXMSWordReader::GetFieldCommandValueEx(c.code, c.ignorePrefixes);
        EXPECT_EQ(v.Value, c.value) << Utf8(c.code);
        EXPECT_EQ(v.StartIndex, c.start) << Utf8(c.code);
        EXPECT_EQ(v.Len, c.len) << Utf8(c.code);
    }
}

TEST(RTFFieldCodes, SequencesPageFieldsAndSymbols)
{
    auto reader = MakeReader();
    struct Seq {
        const char16_t* code;
        const char16_t* name;
        // Chosen by the \* switch, which works with or without a space after it. Letter case picks
        // the variant: ROMAN gives upper-case numerals and alphabetic lower-case letters. Without
        // the switch the type is decimal.
        TQXRTFSeqType type;
        // Set by an \r switch that stands apart from its number; \r3 written together leaves it
        // false.
        bool reset;
        int start;
    };
    const Seq seqs[] = {
        {uR"(SEQ Figure \* ARABIC)", u"Figure", rtf_seqDecimal, false, 0},
        {uR"(SEQ Table \* ROMAN \r 3)", u"Table", rtf_seqUpperRoman, true, 3},
        {uR"(SEQ Table \r3)", u"Table", rtf_seqDecimal, false, 0},
        {uR"( seq Eq \*alphabetic \r 12)", u"Eq", rtf_seqLowerAlpha, true, 12},
    };
    for (const Seq& c : seqs) {
        reader->FieldCode = c.code;
        auto seq = reader->GetSeqFromField();
        ASSERT_TRUE(seq) << Utf8(c.code);
        EXPECT_EQ(seq->Name, c.name) << Utf8(c.code);
        EXPECT_EQ(seq->NumberingType, c.type) << Utf8(c.code);
        EXPECT_EQ(seq->Reset, c.reset) << Utf8(c.code);
        // The start number has a meaning just when a reset is asked for; the 0 in the other rows
        // is a filler.
        if (c.reset) {
            EXPECT_EQ(seq->StartFrom, c.start) << Utf8(c.code);
        }
    }

    struct Page {
        const char16_t* code;
        // The bool is true for a page number and false for a page count; nullopt means that the
        // code is neither. PAGEREF begins with PAGE yet gives nullopt, so the keyword must be
        // compared as a whole word.
        std::optional<std::pair<bool, TQXRTFPageNumberType>> expected;
    };
    const Page pages[] = {
        {uR"(NUMPAGES \* ArabicDash)", std::pair(false, rtf_pntDecimalDash)},
        {uR"(PAGE \* Arabic)", std::pair(true, rtf_pntDecimal)},
        {uR"(page \*roman)", std::pair(true, rtf_pntLowerRoman)},
        {u"PAGE", std::pair(true, rtf_pntDefault)},
        {u"PAGEREF _Toc1 \\h", std::nullopt},
        {u"DATE", std::nullopt},
    };
    for (const Page& c : pages) {
        reader->FieldCode = c.code;
        EXPECT_EQ(reader->GetPageNumberOrCountFromField(), c.expected) << Utf8(c.code);
    }

    // The keyword matches in either letter case but the property name does not: docproperty works,
    // pages does not. Quotes round the name are accepted.
    for (auto [code, expected] : {std::pair(u"DOCPROPERTY Pages \\* MERGEFORMAT", true),
             std::pair(u"DOCPROPERTY pages", false), std::pair(u"docproperty \"Pages\"", true)}) {
        reader->FieldCode = code;
        EXPECT_EQ(reader->GetPageCountFromField(), expected) << Utf8(code);
    }

    reader->FieldCode = uR"(SYMBOL 183 \f "Symbol" \s 10)";
    auto symbol = reader->GetSymbolFromField();
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->Code, 183);
    EXPECT_EQ(symbol->FontName, u"Symbol");
    // Sizes are kept in half points: 10 gives 20, and 10.5 is still a whole number, 21.
    EXPECT_EQ(symbol->SizeDouble, 20);
    EXPECT_FALSE(symbol->IsUnicode);
    reader->FieldCode = uR"(SYMBOL 8364 \u \f Arial \s 10.5)";
    symbol = reader->GetSymbolFromField();
    ASSERT_TRUE(symbol);
    EXPECT_TRUE(symbol->IsUnicode);
    EXPECT_EQ(symbol->FontName, u"Arial");
    EXPECT_EQ(symbol->SizeDouble, 21);
    // A missing font and an unclosed quote both give no symbol rather than a partly filled one,
    // just as another keyword does.
    for (const char16_t* notSymbol : {u"SYMBOL 183", uR"(SYMBOL 183 \f "Symbol)", u"SEQ x"}) {
        reader->FieldCode = notSymbol;
        EXPECT_FALSE(reader->GetSymbolFromField()) << Utf8(notSymbol);
    }
    // A character code that is not a number raises an exception instead of giving no symbol, so
    // callers of GetSymbolFromField have to expect EConvertError.
    reader->FieldCode = u"SYMBOL x1 \\f Symbol";
    EXPECT_THROW(reader->GetSymbolFromField(), fw::EConvertError);
}

TEST(RTFFieldCodes, BuiltInKindsAreOfferedInOrder)
{
    auto reader = MakeReader(u"SEQ x");
    TQXRTFPosition position = rtf_ts_NewPara;
    // The third kind takes the field, so the three after it must not be asked; otherwise one field
    // could be inserted twice.
    reader->Taker = "seq";
    EXPECT_TRUE(reader->ProcessFields(position));
    EXPECT_EQ(reader->Offered, (std::vector<std::string>{"picture", "symbol", "seq"}));
    reader->Offered.clear();
    reader->Taker.clear();
    EXPECT_FALSE(reader->ProcessFields(position));
    EXPECT_EQ(reader->Offered.size(), 6u);

    // Without a handler nothing fires and the position stays; with one it continues the paragraph.
    EXPECT_FALSE(reader->DoNewSeq(position, u"x", rtf_seqDecimal, false, 0));
    EXPECT_EQ(position, rtf_ts_NewPara);
    // The handler gets the position before it is advanced, hence NewPara in the event and
    // ContinuePara afterwards. In the reverse order the host would miss the start of the
    // paragraph.
    std::vector<TQXRTFPosition> fired;
    reader->OnNewSeq
        = [&](fw::TObject*, TQXRTFPosition p, fw::UnicodeView, TQXRTFSeqType, bool, int) { fired.push_back(p); };
    // Starts away from 0 so that the check at the end proves the finalising step ran.
    reader->Para.Shading = 5000;
    EXPECT_TRUE(reader->DoNewSeq(position, u"x", rtf_seqDecimal, false, 0));
    EXPECT_EQ(fired, std::vector{rtf_ts_NewPara});
    EXPECT_EQ(position, rtf_ts_ContinuePara);
    EXPECT_EQ(reader->Para.Shading, 0); // finalised before the event
}

// Gives a test a fresh folder whose one picture lies in a subfolder, with a space in both names so
// that quoting and percent-encoding come into play. TearDown deletes the folder with whatever the
// test added to it; files made elsewhere are the test's own to remove.
class RTFLinkedPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = std::filesystem::path(::testing::TempDir()) / "rtf-linked";
        // Leftovers of a run that broke off would make mkfifo, create_symlink and copy_file fail
        // on names that exist.
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder / "sub dir");
        fw::TBitmap bitmap(3, 2);
        bitmap.SaveToFile((Folder / "sub dir" / "a b.png").string(), "png");
        // The slash is needed because the reader puts a relative location straight after the base
        // path.
        Base = (Folder.u16string() + u"/");
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    std::filesystem::path Folder;
    TQXUnicodeString Base;
};

TEST_F(RTFLinkedPicture, RelativeEncodedAndBackslashedLocationsLoad)
{
    auto reader = MakeReader();
    reader->BasePath = Base;
    // Three spellings of one file: doubled backslashes as separators, a leading separator with
    // percent-encoded spaces, and forward slashes under the IMPORT keyword. The second also has a
    // backslash before the keyword itself.
    for (const char16_t* code : {uR"(INCLUDEPICTURE "sub dir\\a b.png" \* MERGEFORMAT)",
             uR"(\INCLUDEPICTURE "\\sub%20dir\\a%20b.png")", uR"(IMPORT "sub dir/a b.png")"}) {
        reader->FieldCode = code;
        TQXRTFExternalPicture picture = reader->GetExternalPicture();
        ASSERT_TRUE(picture.Graphic) << Utf8(code);
        EXPECT_EQ(picture.Graphic->Width(), 3);
        EXPECT_FALSE(picture.Invalid);
        EXPECT_EQ(picture.Location.substr(0, Base.size()), Base) << Utf8(code);
    }
    // The doubled backslashes of the field come back single. The location is reported although no
    // picture was loaded, so a caller still learns the name.
    reader->FieldCode = u"INCLUDEPICTURE \"X:\\\\pics\\\\a.png\"";
    TQXRTFExternalPicture absolute = reader->GetExternalPicture();
    EXPECT_EQ(absolute.Location, u"X:\\pics\\a.png"); // a colon: not under the base path
    EXPECT_FALSE(absolute.Graphic);
    // Another kind of field gives an empty location, which tells it apart from a picture that
    // failed to load.
    reader->FieldCode = u"HYPERLINK \"a.png\"";
    EXPECT_TRUE(reader->GetExternalPicture().Location.empty());
}

TEST_F(RTFLinkedPicture, OnlyRegularFilesOfBoundedSizeAreOpened)
{
    // Nothing writes to the pipe, so merely opening it for reading in the usual way would hang the
    // test.
    std::filesystem::path fifo = Folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The same picture with zeros after it: read below the bound, refused above it (sparse, so no disk).
    const std::filesystem::path original = Folder / "sub dir" / "a b.png";
    std::filesystem::copy_file(original, Folder / "padded.png");
    // Zeros at the end do not disturb decoding, so the huge copy, padded in the same way, is
    // turned down for its size and not for its content.
    std::filesystem::resize_file(Folder / "padded.png", std::filesystem::file_size(original) + 1000);
    std::filesystem::copy_file(original, Folder / "huge.png");
    std::filesystem::resize_file(Folder / "huge.png", std::uintmax_t{65} << 20);
    // BasePath stays empty, so the absolute paths below are used as they stand and come back
    // unchanged in Location.
    auto reader = MakeReader();
    reader->ReadAnyLocalFile = true; // devices and pipes are refused wherever they are
    reader->FieldCode = u"INCLUDEPICTURE \"" + (Folder / "padded.png").u16string() + u"\"";
    ASSERT_TRUE(reader->GetExternalPicture().Graphic);
    for (std::u16string location :
        {fifo.u16string(), std::u16string(u"/dev/zero"), Folder.u16string(), (Folder / "huge.png").u16string()}) {
        reader->FieldCode = u"INCLUDEPICTURE \"" + location + u"\"";
        TQXRTFExternalPicture picture = reader->GetExternalPicture(); // a pipe or device would block or never end
        EXPECT_FALSE(picture.Graphic);
        EXPECT_EQ(picture.Location, location);
    }
}

TEST_F(RTFLinkedPicture, OnlyTheDocumentsFolderIsReadUnlessAnyFileIsAllowed)
{
    // Beside the folder, not in it, and with a name that begins like the folder's: comparing bare
    // path text without the separator would take it for inside.
    const std::filesystem::path outside = Folder.parent_path() / "rtf-linked-outside.png";
    std::filesystem::copy_file(
        Folder / "sub dir" / "a b.png", outside, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_symlink(outside, Folder / "link.png");
    const std::u16string away = outside.u16string();
    struct Case {
        std::u16string Location;
        // Whether the file lies in the folder once dots and links are resolved. link.png is named
        // inside but leads out, so it counts as outside; sub dir/../sub dir comes back in and
        // counts as inside.
        bool Inside;
    };
    const Case cases[] = {
        {u"sub dir/a b.png", true},
        {u"sub dir/../sub dir/a b.png", true},
        {u"file://" + (Folder / "sub dir" / "a b.png").u16string(), true},
        {u"../rtf-linked-outside.png", false},
        {u"sub dir/../../rtf-linked-outside.png", false},
        {u"file://" + away, false},
        {u"link.png", false},
    };
    // With the switch on, the outside locations load too, which proves that they were refused by
    // the rule and not because a file was missing.
    for (bool anyFile : {false, true}) {
        auto reader = MakeReader();
        reader->BasePath = Base;
        reader->ReadAnyLocalFile = anyFile;
        for (const Case& c : cases) {
            reader->FieldCode = u"INCLUDEPICTURE \"" + c.Location + u"\"";
            EXPECT_EQ(bool(reader->GetExternalPicture().Graphic), c.Inside || anyFile) << Utf8(c.Location) << anyFile;
        }
    }
    // Without a folder nothing local is read. (A path without a colon is taken under the folder.)
    auto reader = MakeReader(u"INCLUDEPICTURE \"file://" + (Folder / "sub dir" / "a b.png").u16string() + u"\"");
    EXPECT_FALSE(reader->GetExternalPicture().Graphic);
    // TearDown clears Folder alone, so this file is removed here. If a run stops earlier it stays
    // behind, and overwrite_existing above lets the next run go on.
    std::filesystem::remove(outside);
}

TEST_F(RTFLinkedPicture, TheHostAnswersFirstAndMayMarkAPlaceholder)
{
    auto reader = MakeReader(u"INCLUDEPICTURE \"missing%20file.png\"");
    reader->BasePath = Base;
    std::vector<TQXUnicodeString> asked;
    reader->OnImportPicture
        = [&](fw::TObject*, fw::UnicodeView location, fw::Owned<TQXGraphicFM>& graphic, bool& invalid) {
              asked.emplace_back(location);
              graphic = QXGraphicHandler().CreateBitmap(4, 4, false, 0);
              invalid = true;
          };
    TQXRTFExternalPicture picture = reader->GetExternalPicture();
    // A placeholder makes the reader try the percent-decoded location too; the second answer wins.
    ASSERT_EQ(asked.size(), 2u);
    // Both questions carry the base path, the raw spelling first.
    EXPECT_EQ(asked[0], Base + u"missing%20file.png");
    EXPECT_EQ(asked[1], Base + u"missing file.png");
    ASSERT_TRUE(picture.Graphic);
    EXPECT_TRUE(picture.Invalid);
    EXPECT_EQ(picture.Location, asked[1]);

    reader->OnImportPicture = [&](fw::TObject*, fw::UnicodeView, fw::Owned<TQXGraphicFM>& graphic, bool&) {
        graphic = QXGraphicHandler().CreateBitmap(0, 0, false, 0);
    };
    EXPECT_FALSE(reader->GetExternalPicture().Graphic); // an empty picture counts as none
}

TEST(RTFWordReader, OverridesThatChangeFormattingBecomeLists)
{
    auto reader = MakeReader();
    // The tables hand out references that the test goes on using after more entries are added, so
    // entries have to keep their addresses.
    TQXRTFList97& list = *reader->ListTable().AddNew();
    list.Id = 10;
    list.AddNew(3);
    for (int i = 0; i < 3; ++i)
        list.Get(i)->LeftIndentTw = 360 * (i + 1);

    TQXRTFListOverride97& plain = *reader->ListOverrideTable().AddNew();
    plain.ListIndex = 0;
    // Changes the start number and no formatting, so this override can stay on the shared list.
    plain.AddNew()->UseStart = true;
    TQXRTFListOverride97& formatted = *reader->ListOverrideTable().AddNew();
    formatted.ListIndex = 0;
    // Overrides go by position: this empty entry stands for the first level, so the next one
    // applies to the second.
    formatted.AddNew();
    TQXRTFListOverrideLevel97& second = *formatted.AddNew();
    second.OverrideFormat = true;
    second.GetListLevel().LeftIndentTw = 5000;
    second.GetListLevel().DefinedProperties97 = {rtfmp_LeftIndent};
    TQXRTFListOverride97& unknown = *reader->ListOverrideTable().AddNew();
    // Refers to no list, so there is nothing to copy although a format change is asked for; it has
    // to be passed over and not used as an index.
    unknown.ListIndex = -1;
    unknown.AddNew()->OverrideFormat = true;

    reader->CreateListsFromOverrides();
    // One list is added, for the one override that changes formatting, and that override is
    // pointed at index 1. The copy takes 360 and 1080 from the original and 5000 from the
    // override; its Id is 0, not the original's 10.
    ASSERT_EQ(reader->ListTable().Count(), 2);
    EXPECT_EQ(plain.ListIndex, 0);
    EXPECT_EQ(formatted.ListIndex, 1);
    EXPECT_EQ(unknown.ListIndex, -1);
    const TQXRTFList97& made = *reader->ListTable().Get(1);
    ASSERT_EQ(made.Count(), 3);
    EXPECT_EQ(made[0]->LeftIndentTw, 360);
    EXPECT_EQ(made[1]->LeftIndentTw, 5000);
    EXPECT_EQ(made[2]->LeftIndentTw, 1080);
    EXPECT_EQ(made.Id, 0);
    EXPECT_EQ(list.Get(1)->LeftIndentTw, 720); // the overridden list is unchanged

    reader->Clear();
    EXPECT_EQ(reader->ListTable().Count(), 0);
    EXPECT_EQ(reader->ListOverrideTable().Count(), 0);
}

TEST(RTFWordReader, WidowControlFallsBackToTheDocument)
{
    auto reader = MakeReader();
    TQXRTFParaProperties para;
    // The paragraph has no setting of its own yet, so the document's answer, off, comes back.
    EXPECT_FALSE(reader->GetWidowOrphanControl(para));
    para.WidowOrphanControl = rtf_woc_On;
    EXPECT_TRUE(reader->GetWidowOrphanControl(para));
    // The level of a fresh marker does not count as valid; setting it to 1 is enough to change
    // that.
    TQXRTFMarkerProperties marker;
    EXPECT_FALSE(reader->IsMarkerValid(marker));
    marker.Level = 1;
    EXPECT_TRUE(reader->IsMarkerValid(marker));
}

} // namespace
} // namespace folian
