/*
 * Saves small documents to QXF streams, looks in the bytes for the records that surround the text,
 * and reads those bytes back into other documents. Loading replaces a document's content, while
 * inserting merges the stream into what is already there, and several tests depend on that
 * difference. Streams are also assembled by hand from the version line, a record and a text item,
 * which lets a test put records in an order or with values that saving would not give. Options on
 * the root properties must be set before the save or load that they govern, and conversions made
 * by a read show up afterwards in its warnings.
 */
#include "QxfFixture.h"

#include "document/fmxQXDocParams.h"
#include "document/fmxQXLayoutInfo.h"
#include "graphics/PictureFixtures.h"
#include "graphics/fmxQXBack.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.List.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"

#include "framework/core/fwStringList.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

// Ten bytes long. Hand-made streams begin with it, and its size serves as the offset of the first
// record after it.
const std::string version = "-8 1 3 2\r\n";

/// A twips document: an indented paragraph style of its own and a break 30 twips thick.
fw::Owned<TestDocument> TwipsDocument()
{
    auto doc = MakeTestDocument();
    // The conversion comes before the values are set, so that 300 and 30 below are twips as they
    // stand. Converting afterwards would scale them.
    doc->Style->ConvertToTwips();
    TParaInfo* indented = doc->Style->ParaStyles()->Add();
    indented->StyleName = u"Indented";
    indented->LeftIndent = 300;
    // The cast below relies on the kind asked for here. The item is owned by this local until it
    // is moved into the document.
    auto rule = CreateFolianItem(qxikBreak, doc.get());
    static_cast<TQXBreakItemInfo&>(*rule).LineWidth = 30;
    // The added style is the last of the sheet, so its number is the count less one. The document
    // ends up with two items in two paragraphs: the text as item 0 and the break as item 1.
    DocBuilder(*doc).Para(doc->Style->ParaStyles()->Count() - 1).Text(u"indented").Para().Item(std::move(rule));
    return doc;
}

TEST(QxfRecords, UnitsRecordOnlyForOtherUnitsThanPixels)
{
    auto doc = TwipsDocument();
    SetBinary(*doc, false);
    std::string twips = SaveBytes(*doc, true);
    // The record is a 16-byte header and the 3-byte line "1", hence 19. Comparing from the start
    // of the stream also pins the record's place directly after the version line, ahead of the
    // styles that are measured in those units.
    EXPECT_EQ(twips.substr(0, version.size() + 19), version + "-9 1 0 0 0 0 9\r\n1\r\n");

    auto pixels = MakeTestDocument();
    DocBuilder(*pixels).Para().Text(u"a");
    EXPECT_EQ(SaveBytes(*pixels, true).find("-9 1 0 0 0 0 9\r\n"), std::string::npos);
}

TEST(QxfRecords, TwipsStreamInsertedIntoPixelsIsConverted)
{
    std::string bytes = SaveBytes(*TwipsDocument(), true);
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"x");
    int paraStyles = doc->Style->ParaStyles()->Count();

    // The position is an item index: the two stored items go in after "x" and become items 1 and
    // 2.
    ASSERT_TRUE(InsertBytes(*doc, bytes, 1));
    EXPECT_TRUE(doc->GetRootProperties()->QXFWarnings.Has(qxfwConvUnits));
    ASSERT_EQ(doc->GetItemCount(), 3);
    // The number in the stream belongs to the source's sheet, so the test asks the inserted item
    // for its number in this sheet and checks the range before using it as an index.
    int paraNo = doc->GetItem(1)->ParaNo;
    ASSERT_LT(paraNo, doc->Style->ParaStyles()->Count());
    EXPECT_EQ(doc->Style->ParaStyles()->Items(paraNo)->StyleName, u"Indented");
    // At 15 twips to the pixel the indent of 300 becomes 20, and the break's width of 30 below
    // becomes 2.
    EXPECT_EQ(doc->Style->ParaStyles()->Items(paraNo)->LeftIndent, 20);
    EXPECT_EQ(static_cast<TQXBreakItemInfo*>(doc->GetItem(2))->LineWidth, 2);
    int afterFirst = doc->Style->ParaStyles()->Count();
    EXPECT_GT(afterFirst, paraStyles);

    int textStyles = doc->Style->TextStyles()->Count();
    // The second insertion finds the styles added by the first one and must reuse them. This works
    // only if styles are compared after conversion, since the stream still says 300 where the
    // sheet now holds 20. Item 3 is the first item of the second copy.
    ASSERT_TRUE(InsertBytes(*doc, bytes, doc->GetItemCount()));
    EXPECT_EQ(doc->Style->ParaStyles()->Count(), afterFirst);
    EXPECT_EQ(doc->Style->TextStyles()->Count(), textStyles);
    EXPECT_EQ(doc->GetItem(3)->ParaNo, paraNo);
}

TEST(QxfRecords, LoadingTakesTheUnitsOverWhenAllowed)
{
    std::string bytes = SaveBytes(*TwipsDocument(), true);
    auto doc = MakeTestDocument();
    // With this option the document changes to the stream's units instead of converting the stream
    // to its own, so the measures below keep their stored 300 and 30 and no conversion warning is
    // raised.
    doc->GetRootProperties()->QXFOptions.Include(qxfoCanChangeUnits);
    ASSERT_TRUE(LoadBytes(*doc, bytes));
    EXPECT_EQ(doc->Style->Units(), qxstuTwips);
    EXPECT_FALSE(doc->GetRootProperties()->QXFWarnings.Has(qxfwConvUnits));
    EXPECT_EQ(doc->Style->ParaStyles()->Items(doc->GetItem(0)->ParaNo)->LeftIndent, 300);
    EXPECT_EQ(static_cast<TQXBreakItemInfo*>(doc->GetItem(1))->LineWidth, 30);
}

/// A text-style record of the stream's own: the sheet's first `count` styles, the first renamed.
std::string TextStyleRecord(int count, const char16_t* firstName)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, false);
    // Styles are deleted from the end, which leaves the numbers of the remaining ones as they
    // were.
    while (doc->Style->TextStyles()->Count() > count)
        doc->Style->TextStyles()->Delete(doc->Style->TextStyles()->Count() - 1);
    doc->Style->TextStyles()->Items(0)->StyleName = firstName;
    DocBuilder(*doc).Para().Text(u"a");
    doc->GetRootProperties()->QXFOptions.Exclude(qxfoSaveParaStyles);
    std::string bytes = SaveBytes(*doc, true);
    // The header is 16 bytes long, so the search for the record's end starts at its first data
    // line. The inner search finds the end of that line and the outer one the end of the second,
    // and the last 2 takes in the closing line break. The result is a header with exactly two data
    // lines, ready to be joined to other records.
    std::size_t start = bytes.find("-9 2 0 0 0 0 1\r\n");
    std::size_t end = bytes.find("\r\n", bytes.find("\r\n", start + 16) + 2) + 2;
    return bytes.substr(start, end - start);
}

TEST(QxfRecords, TextStyleRecordsOnLoading)
{
    std::string first = TextStyleRecord(2, u"First");
    std::string second = TextStyleRecord(1, u"Second");
    // An item of text style 1, with one line of data, in paragraph style 0. The 3 marks the data
    // as hex, and 4100 is "A" in UTF-16 with the low byte first.
    std::string text = "1 1 0 8 3 0\r\n4100\r\n";

    // A second record of a kind is ignored: item numbers were checked against the first.
    auto doc = MakeTestDocument();
    // The first record holds two styles and the second one. Had the second replaced the first, the
    // item's style number 1 would lie past the end of a sheet with style 0 alone.
    ASSERT_TRUE(LoadBytes(*doc, version + first + second + text));
    EXPECT_EQ(doc->Style->TextStyles()->Count(), 2);
    EXPECT_EQ(doc->Style->TextStyles()->Items(0)->StyleName, u"First");
    EXPECT_EQ(doc->GetItem(0)->StyleNo, 1);

    // Nor may a record that follows items replace the styles that they were checked against.
    auto late = MakeTestDocument();
    int sheetStyles = late->Style->TextStyles()->Count();
    // The first text item is read against the document's own sheet. If the one-style record after
    // it were applied, that item's style number 1 would be left without a style.
    ASSERT_TRUE(LoadBytes(*late, version + text + second + text));
    EXPECT_EQ(late->Style->TextStyles()->Count(), sheetStyles);
    EXPECT_NE(late->Style->TextStyles()->Items(0)->StyleName, u"Second");

    // Ignored records keep the sheet and take the numbers as they stand.
    auto ignoring = MakeTestDocument();
    int count = ignoring->Style->TextStyles()->Count();
    ignoring->GetRootProperties()->QXFTextStylesReadMode = qxf_sIgnore;
    // The stream's record has just style 0, yet number 1 is accepted, because in this mode it
    // refers to the document's sheet.
    ASSERT_TRUE(LoadBytes(*ignoring, version + second + text));
    EXPECT_EQ(ignoring->Style->TextStyles()->Count(), count);
    EXPECT_NE(ignoring->Style->TextStyles()->Items(0)->StyleName, u"Second");
    EXPECT_EQ(ignoring->GetItem(0)->StyleNo, 1);
}

TEST(QxfRecords, InsertingMapsStoredStylesToExistingOnes)
{
    auto source = MakeTestDocument();
    // The style numbers are neither zero nor in rising order, so a mapping that fell back to 0, or
    // that numbered styles by first use, would show.
    DocBuilder(*source).Para().Text(u"a", 3).Text(u"b", 1);
    std::string bytes = SaveBytes(*source, true);

    auto doc = MakeTestDocument();
    int count = doc->Style->TextStyles()->Count();
    // Both documents start from the same standard styles, so each stored style has an equal in the
    // target: nothing is added and the numbers 3 and 1 come back unchanged.
    ASSERT_TRUE(InsertBytes(*doc, bytes, 0));
    EXPECT_EQ(doc->Style->TextStyles()->Count(), count);
    EXPECT_EQ(doc->GetItem(0)->StyleNo, 3);
    EXPECT_EQ(doc->GetItem(1)->StyleNo, 1);
}

TEST(QxfRecords, StyleTemplateNames)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, false);
    doc->GetRootProperties()->UseStyleTemplates = true;
    doc->GetRootProperties()->QXFOptions.Include(qxfoSaveStyleTemplatesOnlyNames);
    TQXStyleTemplateCollection* templates = doc->Style->StyleTemplates();
    // The collection is emptied first so that the names record holds exactly the two templates
    // added below.
    templates->Clear();
    for (const char16_t* name : {u"Normal", u"Quote"}) {
        auto* added = static_cast<TQXStyleTemplate*>(templates->Add());
        added->SetName(name);
    }
    doc->Style->ParaStyles()->Items(1)->StyleTemplateId = templates->Items(1)->GetId();
    DocBuilder(*doc).Para().Text(u"a");
    std::string bytes = SaveBytes(*doc, true);
    // Names and identifiers take turns, a line each, so two templates give the 4 in the header.
    // The identifiers are read from the collection because they are assigned by it and not chosen
    // here.
    std::string names = "-9 4 0 0 0 0 11\r\nNormal\r\n" + std::to_string(templates->Items(0)->GetId()) + "\r\nQuote\r\n"
        + std::to_string(templates->Items(1)->GetId()) + "\r\n";
    EXPECT_NE(bytes.find(names), std::string::npos) << bytes;
    // Kind 10 is the full templates record, which the names record of kind 11 replaces.
    EXPECT_EQ(bytes.find("-9 2 0 0 0 0 10\r\n"), std::string::npos);

    // The styles are linked to the sheet's templates of the same names, whatever their identifiers.
    auto linked = MakeTestDocument();
    linked->GetRootProperties()->UseStyleTemplates = true;
    TQXStyleTemplateCollection* sheet = linked->Style->StyleTemplates();
    sheet->Clear();
    // The same two names are added in another order and after an extra template, so that their
    // identifiers differ from those in the stream.
    for (const char16_t* name : {u"Other", u"Quote", u"Normal"})
        static_cast<TQXStyleTemplate*>(sheet->Add())->SetName(name);
    ASSERT_TRUE(LoadBytes(*linked, bytes));
    // If the identifiers happened to agree, the check after this one would pass even when the
    // stored number was copied without a look at the name.
    ASSERT_NE(sheet->FindItemByName(u"Quote")->GetId(), templates->Items(1)->GetId());
    EXPECT_EQ(linked->Style->ParaStyles()->Items(1)->StyleTemplateId, sheet->FindItemByName(u"Quote")->GetId());
    // The test gave paragraph style 0 no template itself, yet after loading it must be linked to
    // the sheet's own "Normal".
    EXPECT_EQ(linked->Style->ParaStyles()->Items(0)->StyleTemplateId, sheet->FindItemByName(u"Normal")->GetId());

    // A second names record fails the read.
    auto loaded = MakeTestDocument();
    loaded->GetRootProperties()->UseStyleTemplates = true;
    // This load shows that a single names record is accepted, so the failure that follows is due
    // to the repetition. The last load fails because the line after a name has to be a number.
    EXPECT_TRUE(LoadBytes(*loaded, version + names));
    EXPECT_FALSE(LoadBytes(*loaded, version + names + names));
    EXPECT_FALSE(LoadBytes(*loaded, version + "-9 2 0 0 0 0 11\r\nNormal\r\nnot a number\r\n"));
}

TEST(QxfRecords, DocumentPropertiesOnlyWhenLoadingARootDocument)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, false);
    // Properties are plain lines of text, saved one to a line in a record of kind 5.
    doc->GetRootProperties()->GetDocProperties()->Add(u"Author=A. N. Other");
    DocBuilder(*doc).Para().Text(u"a");
    std::string bytes = SaveBytes(*doc, true);
    EXPECT_NE(bytes.find("-9 1 0 0 0 0 5\r\nAuthor=A. N. Other\r\n"), std::string::npos);

    auto loaded = MakeTestDocument();
    loaded->GetRootProperties()->GetDocProperties()->Add(u"old");
    ASSERT_TRUE(LoadBytes(*loaded, bytes));
    // A count of 1 shows that loading replaces the old list. Appending to it would give 2.
    ASSERT_EQ(loaded->GetRootProperties()->GetDocProperties()->Count(), 1);
    EXPECT_EQ(loaded->GetRootProperties()->GetDocProperties()->Get(0), u"Author=A. N. Other");

    auto inserted = MakeTestDocument();
    inserted->GetRootProperties()->GetDocProperties()->Add(u"old");
    // Insertion adds to a document that has properties of its own, so the stored ones are read
    // past and "old" stays.
    ASSERT_TRUE(InsertBytes(*inserted, bytes, 0));
    ASSERT_EQ(inserted->GetRootProperties()->GetDocProperties()->Count(), 1);
    EXPECT_EQ(inserted->GetRootProperties()->GetDocProperties()->Get(0), u"old");
}

TEST(QxfRecords, NamedExtraDocuments)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, true);
    auto header = fw::Make<TestSubDocument>(doc.get());
    DocBuilder(*header).Para().Text(u"page header");
    // The list is handed a plain pointer while the local keeps the ownership, so the local has to
    // live until the save is done.
    doc->GetRootProperties()->GetExtraDocumentsList()->AddObject(u"header", header.get());
    DocBuilder(*doc).Para().Text(u"body");
    std::string bytes = SaveBytes(*doc, true);

    auto loaded = MakeTestDocument();
    auto loadedHeader = fw::Make<TestSubDocument>(loaded.get());
    // The target's header starts with text of its own, so that a load which appended to it would
    // be noticed.
    DocBuilder(*loadedHeader).Para().Text(u"stale");
    auto other = fw::Make<TestSubDocument>(loaded.get());
    DocBuilder(*other).Para().Text(u"kept apart");
    loaded->GetRootProperties()->GetExtraDocumentsList()->AddObject(u"header", loadedHeader.get());
    loaded->GetRootProperties()->GetExtraDocumentsList()->AddObject(u"footer", other.get());
    // Warnings of the outer read survive the nested one.
    loaded->GetRootProperties()->QXFOptions.Include(qxfoConvUnknownStylesToZero);
    std::string withWarning = bytes;
    // The extra item names paragraph style 77, which the sheet lacks, and the option above turns
    // it into 0 with a warning. It is placed ahead of the header's record, so the nested read
    // starts after the warning was raised and would wipe it if it cleared the warnings of the
    // root.
    ASSERT_TRUE(LoadBytes(*loaded, withWarning.insert(version.size(), "0 1 77 8 3 0\r\n4100\r\n")));
    EXPECT_EQ(Describe(*loadedHeader), Describe(*header));
    // The stream has no record for the footer. Loading empties it all the same, so no extra
    // document keeps text from before the load.
    EXPECT_EQ(other->GetItemCount(), 0);
    EXPECT_TRUE(loaded->GetRootProperties()->QXFWarnings.Has(qxfwConvUnknownStyles));
    // The item put in by hand comes first, so the body is the last item.
    EXPECT_EQ(loaded->GetItemTextW(loaded->GetItemCount() - 1), u"body");

    // A name that the list does not hold is read and ignored.
    auto unnamed = MakeTestDocument();
    ASSERT_TRUE(LoadBytes(*unnamed, bytes));
    EXPECT_EQ(unnamed->GetItemTextW(0), u"body");
}

// Writes a stream as one line of upper-case hex, high digit first, the form in which a text-mode
// record carries a nested document. The line breaks inside the stream become 0D0A, so they cannot
// end the outer line.
std::string HexLine(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The loop variable is unsigned because plain char may be negative from 80 hex upwards, and
    // the shift would then give an index outside the digits.
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex + "\r\n";
}

TEST(QxfRecords, NestedReadsReplaceOnlyTheirOwnStyleSheet)
{
    // An extra document with a style sheet of its own takes the styles of its stream.
    auto doc = MakeTestDocument();
    SetBinary(*doc, false);
    // This is a full document with its own sheet, unlike the sub-documents of the test before,
    // which are built on their parent.
    auto header = MakeTestDocument();
    header->Style->ParaStyles()->Add()->StyleName = u"Header";
    // The added style is the last, so this number also equals the count of styles before it was
    // added. The check on the outer sheet below uses it in that sense.
    const int headerPara = header->Style->ParaStyles()->Count() - 1;
    DocBuilder(*header).Para(headerPara).Text(u"page header");
    doc->GetRootProperties()->GetExtraDocumentsList()->AddObject(u"header", header.get());
    DocBuilder(*doc).Para().Text(u"body");
    const std::string bytes = SaveBytes(*doc, true);

    auto loaded = MakeTestDocument();
    auto loadedHeader = MakeTestDocument();
    loaded->GetRootProperties()->GetExtraDocumentsList()->AddObject(u"header", loadedHeader.get());
    ASSERT_TRUE(LoadBytes(*loaded, bytes));
    ASSERT_EQ(loadedHeader->Style->ParaStyles()->Count(), headerPara + 1);
    EXPECT_EQ(loadedHeader->Style->ParaStyles()->Items(headerPara)->StyleName, u"Header");
    EXPECT_EQ(Describe(*loadedHeader), Describe(*header));
    // The outer document keeps its standard styles: the header's additional one must not leak into
    // this sheet.
    EXPECT_EQ(loaded->Style->ParaStyles()->Count(), headerPara);

    // A templates record in the stream of a document that shares the sheet leaves the sheet's templates.
    auto templated = MakeTestDocument();
    SetBinary(*templated, false);
    templated->GetRootProperties()->UseStyleTemplates = true;
    static_cast<TQXStyleTemplate*>(templated->Style->StyleTemplates()->Add())->SetName(u"Quote");
    DocBuilder(*templated).Para().Text(u"q");
    const std::string nested = SaveBytes(*templated, true);
    // Makes sure that the templates record really is in the nested stream. Without it the checks
    // on the sheet below would pass without having tried anything.
    ASSERT_NE(nested.find(" 10\r\n"), std::string::npos) << nested;

    auto sharing = MakeTestDocument();
    sharing->GetRootProperties()->UseStyleTemplates = true;
    TQXStyleTemplateCollection* sheet = sharing->Style->StyleTemplates();
    sheet->Clear();
    static_cast<TQXStyleTemplate*>(sheet->Add())->SetName(u"Own");
    auto part = fw::Make<TestSubDocument>(sharing.get());
    sharing->GetRootProperties()->GetExtraDocumentsList()->AddObject(u"header", part.get());
    // The record of kind 8 has two data lines: the name of the extra document and its whole stream
    // in hex.
    ASSERT_TRUE(LoadBytes(*sharing, version + "-9 2 0 0 0 0 8\r\nheader\r\n" + HexLine(nested)));
    // The nested text must arrive although the templates that came with it are dropped. This tells
    // a record that was skipped from a nested stream that was not read.
    EXPECT_EQ(part->GetItemTextW(0), u"q");
    ASSERT_EQ(sheet->Count(), 1);
    EXPECT_EQ(sheet->Items(0)->Name(), u"Own");
}

TEST(QxfRecords, DocumentParameters)
{
    auto doc = MakeTestDocument();
    SetBinary(*doc, false);
    DocBuilder(*doc).Para().Text(u"a");
    // With the parameters at their defaults the record is still written, with no data lines.
    EXPECT_NE(SaveBytes(*doc, true).find("-9 0 0 0 0 0 7\r\n"), std::string::npos);

    TQXDocParameters* params = doc->GetRootProperties()->GetDocParameters();
    // The title has a letter outside ASCII and the height a fraction, so both the encoding of text
    // and the format of numbers are tried in the round trip.
    params->Title = u"Report \u00E4";
    params->PageHeight = 29.7;
    params->Units = qxuCentimeters;
    std::string bytes = SaveBytes(*doc, true);
    EXPECT_NE(bytes.find("-9 " + std::to_string(params->GetQXFLineCount()) + " 0 0 0 0 7\r\n"), std::string::npos);

    auto loaded = MakeTestDocument();
    loaded->GetRootProperties()->GetDocParameters()->Author = u"stale";
    ASSERT_TRUE(LoadBytes(*loaded, bytes));
    TQXDocParameters* read = loaded->GetRootProperties()->GetDocParameters();
    EXPECT_EQ(read->Title, u"Report \u00E4");
    EXPECT_EQ(read->Units, qxuCentimeters);
    EXPECT_DOUBLE_EQ(read->PageHeight, 29.7);
    // The saved document had no author, so loading must reset the parameters and not merely
    // overwrite those found in the stream.
    EXPECT_EQ(read->Author, u"");

    // A value that is not a number fails the load as a whole. It does not fall back to a default.
    EXPECT_FALSE(LoadBytes(*loaded, version + "-9 1 0 0 0 0 7\r\nPageHeight=x\r\n"));
}

/// A document that saves one page: its items from `StartItemNo` on, as a paginated document would.
class PageDocument : public TestDocument {
    FW_CLASS(PageDocument, TestDocument)

public:
    int StartItemNo = 0, EndItemNo = 0, StartOffs = 1, EndOffs = 1;

    // Answers for the page scope alone and leaves the other scopes to the base class. As the base
    // is not called for a page, the outputs, pointers included, have to be set here.
    void QXFGetLimits(TQXFSaveScope scope, int& startItemNo, int& endItemNo, int& startOffs, int& endOffs,
        TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem) override
    {
        if (scope != qxfss_Page)
            return TestDocument::QXFGetLimits(
                scope, startItemNo, endItemNo, startOffs, endOffs, startPart, endPart, selectedItem);
        startItemNo = StartItemNo;
        endItemNo = EndItemNo;
        startOffs = StartOffs;
        endOffs = EndOffs;
        startPart = endPart = nullptr;
        selectedItem = nullptr;
    }
};

TEST(QxfRecords, LayoutOfASavedPage)
{
    auto doc = fw::Make<PageDocument>();
    SetBinary(*doc, false);
    doc->GetRootProperties()->QXFOptions.Include(qxfoSaveLayout);
    DocBuilder(*doc).Para().Text(u"ab").Text(u"cd").Para().Text(u"ef").Text(u"gh");
    // Items 0 and 1 are "ab" and "cd" in the first paragraph, 2 and 3 are "ef" and "gh" in the
    // second. The page takes "cd" and "ef" in full: it begins inside one paragraph and stops
    // inside the next. Offsets in text count from 1, so 3 is the end of "ef".
    doc->StartItemNo = 1;
    doc->StartOffs = 1;
    doc->EndItemNo = 2;
    doc->EndOffs = 3;

    auto layout = fw::Make<TQXLayoutInfo>();
    layout->LeftMargin = 7;
    fw::TMemoryStream stream;
    ASSERT_TRUE(doc->SaveQXFToStreamEx(stream, qxfss_Page, 0, nullptr, layout.get(), true, nullptr, 0, -1));
    // Saving also fills in the caller's layout object: both flags are raised because both
    // paragraphs are cut by the page.
    EXPECT_EQ(layout->FirstParaAborted, 1);
    EXPECT_EQ(layout->LastParaAborted, 1);
    std::string bytes(stream.View());
    EXPECT_NE(bytes.find("-9 2 0 0 0 0 3\r\n\r\n"), std::string::npos);
    // The page's first item begins its record with its paragraph, whatever it continues.
    EXPECT_NE(bytes.find("0 1 0 9 3 0\r\n63006400\r\n"), std::string::npos) << bytes;

    auto loaded = MakeTestDocument();
    loaded->GetRootProperties()->QXFOptions.Include(qxfoLoadLayout);
    auto read = fw::Make<TQXLayoutInfo>();
    fw::TByteViewStream input(bytes);
    fw::TAlphaColor color = 0;
    ASSERT_TRUE(loaded->LoadQXFFromStream(input, color, nullptr, read.get(), nullptr, nullptr));
    EXPECT_TRUE(read->Loaded);
    EXPECT_EQ(read->LeftMargin, 7);
    EXPECT_EQ(read->FirstParaAborted, 1);
    EXPECT_EQ(loaded->GetItemCount(), 2);
}

/// A layout record of paragraph information only, as a text-mode record.
std::string ParaInfoRecord(int firstAborted, int lastAborted, int listNo, int level)
{
    // Fields not set here keep their defaults. The object writes just its own data line, so the
    // header and the empty first line are put before it by hand.
    auto layout = fw::Make<TQXLayoutInfo>();
    layout->FirstParaAborted = firstAborted;
    layout->LastParaAborted = lastAborted;
    layout->FirstMarkerListNo = listNo;
    layout->FirstMarkerLevel = level;
    fw::TMemoryStream stream;
    layout->SaveTextToStream(stream, true);
    return "-9 2 0 0 0 0 3\r\n\r\n" + std::string(stream.View());
}

TEST(QxfRecords, LayoutListNumbersAreChecked)
{
    // A list number from the file names a list of the sheet, or none when the sheet has no lists.
    for (int lists : {0, 2}) {
        auto doc = MakeTestDocument();
        for (int i = 0; i < lists; ++i)
            doc->Style->ListStyles()->Add()->Levels()->Add();
        doc->GetRootProperties()->QXFOptions.Include(qxfoLoadLayout);
        auto layout = fw::Make<TQXLayoutInfo>();
        std::string bytes = version + ParaInfoRecord(1, 0, 1000, 3) + "0 1 0 8 3 0\r\n4100\r\n";
        fw::TByteViewStream stream(bytes);
        fw::TAlphaColor color = 0;
        ASSERT_TRUE(doc->LoadQXFFromStream(stream, color, nullptr, layout.get(), nullptr, nullptr)) << lists;
        EXPECT_EQ(layout->FirstMarkerListNo, lists ? 0 : -1) << lists;
        EXPECT_TRUE(doc->GetRootProperties()->QXFWarnings.Has(qxfwConvUnknownStyles)) << lists;
    }
}

TEST(QxfRecords, ComponentPropertyAppliesItsLayout)
{
    auto doc = MakeTestDocument();
    doc->Style->ListStyles()->Add()->Levels()->Add();
    doc->GetRootProperties()->QXFOptions.Include(qxfoLoadLayout);
    // Puts the length before the stream as four bytes, lowest first, the form that DataReader
    // takes. A stream of 300 bytes, for example, gets 2C 01 00 00.
    auto property = [](const std::string& qxf) {
        std::string bytes(4, '\0');
        for (int b = 0; b < 4; ++b)
            bytes[b] = static_cast<char>((qxf.size() >> (8 * b)) & 0xFF);
        return bytes + qxf;
    };
    // List 0 exists because one was added above, so the number passes the check and reaches the
    // document unchanged.
    std::string aborted = property(version + ParaInfoRecord(1, 1, 0, 2) + "0 1 0 8 3 0\r\n4100\r\n");
    fw::TByteViewStream first(aborted);
    doc->DataReader(first);
    EXPECT_TRUE(doc->State.Has(qxstFirstParaAborted));
    EXPECT_TRUE(doc->State.Has(qxstLastParaAborted));
    EXPECT_EQ(doc->FFirstParaListNo, 0);
    EXPECT_EQ(doc->FFirstParaLevel, 2);

    // A fresh layout object stands for an unbroken page. Applying it has to clear both flags and
    // set the list and level back to -1, or the values of the earlier read would linger.
    auto whole = fw::Make<TQXLayoutInfo>();
    doc->ApplyLayoutInfo(*whole);
    EXPECT_FALSE(doc->State.Has(qxstFirstParaAborted));
    EXPECT_FALSE(doc->State.Has(qxstLastParaAborted));
    EXPECT_EQ(doc->FFirstParaListNo, -1);
    EXPECT_EQ(doc->FFirstParaLevel, -1);
}

TEST(QxfRecords, AnUnknownUnitKeepsTheStreamInPixels)
{
    std::string bytes = SaveBytes(*TwipsDocument(), true);
    std::string units = "-9 1 0 0 0 0 9\r\n1\r\n";
    // The replacement below needs a position that was found: replacing at npos would throw.
    ASSERT_NE(bytes.find(units), std::string::npos);
    bytes.replace(bytes.find(units), units.size(), "-9 1 0 0 0 0 9\r\n7\r\n");
    auto doc = MakeTestDocument();
    ASSERT_TRUE(LoadBytes(*doc, bytes));
    EXPECT_FALSE(doc->GetRootProperties()->QXFWarnings.Has(qxfwConvUnits));
    ASSERT_EQ(doc->GetItemCount(), 2);
    // The break keeps its stored 30. Conversion from twips would have made it 2.
    EXPECT_EQ(static_cast<TQXBreakItemInfo*>(doc->GetItem(1))->LineWidth, 30);
}

/// A document that carries document objects.
class ObjectsDocument : public TestDocument {
    FW_CLASS(ObjectsDocument, TestDocument)

public:
    fw::Owned<TQXDocObjectCollection> Objects = fw::Make<TQXDocObjectCollection>(nullptr);
    // The document keeps the ownership, and callers get a plain pointer that is valid as long as
    // the document lives.
    TQXDocObjectCollection* GetDocObjects() override { return Objects.get(); }
};

TEST(QxfRecords, DocumentObjects)
{
    RegisterTQXDocObjectClass();
    for (bool binary : {false, true}) {
        auto doc = fw::Make<ObjectsDocument>();
        SetBinary(*doc, binary);
        DocBuilder(*doc).Para().Text(u"a");
        // Just the tail of the header is searched for, so the check does not depend on the number
        // of lines before it.
        EXPECT_EQ(SaveBytes(*doc, true).find("0 0 12\r\n"), std::string::npos) << "no objects, no record";
        doc->Objects->Add();
        doc->Objects->Add();
        std::string bytes = SaveBytes(*doc, true);

        auto loaded = fw::Make<ObjectsDocument>();
        // An object is present before the load, so that the count of 2 afterwards proves
        // replacement; appending would give 3.
        loaded->Objects->Add();
        ASSERT_TRUE(LoadBytes(*loaded, bytes)) << binary;
        EXPECT_EQ(loaded->Objects->Count(), 2) << binary;
    }
    auto loaded = fw::Make<ObjectsDocument>();
    // Three hex digits do not make whole bytes, so this line cannot be decoded. The next one is
    // well-formed hex and is refused for its content.
    EXPECT_FALSE(LoadBytes(*loaded, version + "-9 2 0 0 0 0 12\r\n\r\n0E0\r\n"));
    EXPECT_FALSE(LoadBytes(*loaded, version + "-9 2 0 0 0 0 12\r\n\r\n0100\r\n"));
}

TEST(QxfRecords, BackgroundPictureAndProperties)
{
    for (bool binary : {false, true}) {
        auto doc = MakeTestDocument();
        SetBinary(*doc, binary);
        doc->GetRootProperties()->QXFOptions.Include(qxfoSaveBack);
        DocBuilder(*doc).Para().Text(u"a");
        auto background = fw::Make<TQXBackgroundProperties>(true, nullptr);
        background->SetHorizontalOffset(5);
        background->AssignImage(test::PictureFrom(test::Encoded(test::TwoColourBitmap(), "png")), nullptr, nullptr);
        // Confirms that the picture was taken before it is saved, so a later failure points to the
        // stream and not to the decoding of the picture.
        ASSERT_FALSE(background->IsEmptyImage());
        std::string bytes = SaveBytes(*doc, false, background.get(), 0xFF00FF00);

        auto loaded = MakeTestDocument();
        loaded->GetRootProperties()->QXFOptions.Include(qxfoLoadBack);
        auto read = fw::Make<TQXBackgroundProperties>(true, nullptr);
        fw::TByteViewStream stream(bytes);
        // The colour starts at 0 so that the value checked below can have come only from the
        // stream.
        fw::TAlphaColor color = 0;
        ASSERT_TRUE(loaded->LoadQXFFromStream(stream, color, read.get(), nullptr, nullptr, nullptr)) << binary;
        EXPECT_EQ(color, 0xFF00FF00u) << binary;
        EXPECT_EQ(read->HorizontalOffset(), 5) << binary;
        EXPECT_FALSE(read->IsEmptyImage()) << binary;
        EXPECT_EQ(loaded->GetItemTextW(0), u"a") << binary;
    }
}

} // namespace
} // namespace folian::testing
