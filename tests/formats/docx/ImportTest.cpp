// DOCX read into a document through the importer shared with RTF.

#include "DocxRecorder.h"

#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "support/DocBuilder.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace folian::test {
namespace {

// Loads DOCX packages built in memory into a root document and checks the items, text styles and
// result flags that come out. Load adds the main part and any styles to a map of parts, zips the
// map and passes it as a stream to the document, which imports it. The document owns its reader
// properties and hands that same object to the importer, so a test can read the error code or the
// left-out flag from it afterwards.
class DocxDocument : public testing::TestDocument {
    FW_CLASS(DocxDocument, testing::TestDocument)

public:
    fw::Owned<TQXRTFReaderProperties> Props = fw::Make<TQXRTFReaderProperties>(this);
    TQXRTFReaderProperties* GetRTFProperties() override { return Props.get(); }
};

// The parts come by value, so additions here stay out of the caller's map. Success is passed back
// through the loaded parameter because the document itself is the return value; a caller has to
// check it before relying on the items.
fw::Owned<DocxDocument> Load(const std::string& body, bool& loaded, const std::string& styles = {},
    std::map<std::string, std::string> parts = {})
{
    auto doc = fw::Make<DocxDocument>();
    doc->Flags = TQXFlags{qxflRoot};
    // Replaces a main part that the caller's map may already hold, as it does in the last load of
    // the embedded page test.
    parts["word/document.xml"] = DocumentPart(body);
    // Without styles the package gets no styles part at all, so such cases also cover a document
    // that has none.
    if (!styles.empty())
        parts["word/styles.xml"] = std::string("<w:styles ") + DocxNamespaces + ">" + styles + "</w:styles>";
    const std::string package = ZipParts(parts);
    fw::TByteViewStream stream(package);
    loaded = doc->LoadDocXFromStream(stream);
    return doc;
}

// The reader turns the link into a field code and the importer takes it apart again. A quote
// followed by \o or \l inside a value would look like the end of the value and a new switch, so
// the escaping on one side must match the unescaping on the other. The anchor arrives in Tag
// behind a #, the tooltip in Hint.
TEST(DocxImport, LinkValuesArriveIntact)
{
    bool loaded = false;
    auto doc = Load(R"(<w:p><w:hyperlink w:anchor="a&quot; \o b" w:tooltip="say &quot;hi&quot; \l x">)"
                    R"(<w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>)",
        loaded);
    ASSERT_TRUE(loaded);
    ASSERT_GE(doc->GetItemCount(), 1);
    EXPECT_EQ(doc->GetItem(0)->ItemText, u"link");
    EXPECT_EQ(doc->GetItem(0)->Tag, u"#a\" \\o b");
    EXPECT_EQ(doc->GetItem(0)->Hint, u"say \"hi\" \\l x");
}

// Either ascii or hAnsi names the Latin font. The third run names just complex script and East
// Asian fonts, so it keeps the default; its format then equals that of the plain run, and the two
// arrive as one item, latinplain.
TEST(DocxImport, RunsTakeTheLatinFontTheyName)
{
    bool loaded = false;
    auto doc = Load(R"(<w:p><w:r><w:rPr><w:rFonts w:ascii="Courier New" w:hAnsi="Courier New"/></w:rPr>)"
                    R"(<w:t>code</w:t></w:r><w:r><w:rPr><w:rFonts w:hAnsi="Georgia"/></w:rPr><w:t>serif</w:t></w:r>)"
                    R"(<w:r><w:rPr><w:rFonts w:cs="Arial" w:eastAsia="SimSun"/></w:rPr><w:t>latin</w:t></w:r>)"
                    R"(<w:r><w:t>plain</w:t></w:r></w:p>)",
        loaded);
    ASSERT_TRUE(loaded);
    std::vector<std::string> runs;
    // Items with a negative StyleNo are not text and have no entry in the text styles, so they are
    // passed over before the lookup.
    for (int i = 0; i < doc->GetItemCount(); ++i)
        if (const TCustomQXItemInfo* item = doc->GetItem(i); item->StyleNo >= 0)
            runs.push_back(
                fw::UnicodeToUtf8(item->ItemText + u":" + doc->Style->TextStyles()->Items(item->StyleNo)->FontName));
    // Without a Latin face of their own, runs keep the default one.
    EXPECT_EQ(runs, (std::vector<std::string>{"code:Courier New", "serif:Georgia", "latinplain:Times New Roman"}));
}

TEST(DocxImport, TextWithoutASizeIsTenPoints)
{
    struct SizeCase {
        const char* Styles;
        const char* Run;
        // In half-points, like w:sz: 20 is ten points.
        float SizeDouble;
    };
    // Neither document defaults that set just bold nor a default paragraph style without a size
    // changes the 20. A size in the document defaults or in the run does.
    static constexpr SizeCase cases[] = {
        {"", "", 20},
        {R"(<w:docDefaults><w:rPrDefault><w:rPr><w:b/></w:rPr></w:rPrDefault></w:docDefaults>)", "", 20},
        {R"(<w:style w:type="paragraph" w:default="1" w:styleId="N"><w:name w:val="Normal"/></w:style>)", "", 20},
        {R"(<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="24"/></w:rPr></w:rPrDefault></w:docDefaults>)", "", 24},
        {"", R"(<w:rPr><w:sz w:val="28"/></w:rPr>)", 28},
    };
    for (const SizeCase& c : cases) {
        bool loaded = false;
        auto doc = Load(std::string("<w:p><w:r>") + c.Run + "<w:t>a</w:t></w:r></w:p>", loaded, c.Styles);
        ASSERT_TRUE(loaded) << c.Styles;
        ASSERT_GE(doc->GetItemCount(), 1);
        EXPECT_EQ(doc->Style->TextStyles()->Items(doc->GetItem(0)->StyleNo)->SizeDouble, c.SizeDouble)
            << c.Styles << c.Run;
    }
}

TEST(DocxImport, AnEmbeddedPageIsReadWhereItStands)
{
    // The relationship type that marks a part as embedded content. The three relationships share
    // it, so what is read depends on the target: the upper-case extension of Page.HTM is accepted,
    // the text file and the external page are not.
    const std::string chunk = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/aFChunk";
    std::map<std::string, std::string> parts{
        {"word/_rels/document.xml.rels",
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="page" Type=")"
                + chunk + R"(" Target="Page.HTM"/>)" + R"(<Relationship Id="text" Type=")" + chunk
                + R"(" Target="text.txt"/>)" + R"(<Relationship Id="far" Type=")" + chunk
                + R"(" Target="http://example.com/far.htm" TargetMode="External"/>)" + "</Relationships>"},
        {"word/Page.HTM", "<html><body><p>from the <b>page</b></p><p>second</p></body></html>"},
        {"word/text.txt", "plain text"},
    };
    bool loaded = false;
    // Only pages inside the package are read; other kinds of parts, and missing ones, are left out.
    auto doc = Load(R"(<w:p><w:r><w:t>before</w:t></w:r></w:p><w:altChunk r:id="page"/><w:altChunk r:id="text"/>)"
                    R"(<w:altChunk r:id="far"/><w:altChunk r:id="none"/><w:p><w:r><w:t>after</w:t></w:r></w:p>)",
        loaded, {}, parts);
    ASSERT_TRUE(loaded);
    std::vector<std::string> paragraphs;
    bool bold = false;
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        const TCustomQXItemInfo* item = doc->GetItem(i);
        // An item that does not continue the previous one starts a paragraph. The test for an
        // empty list gives the first item a paragraph in any case, since back() needs one.
        if (!item->GetSameAsPrev() || paragraphs.empty())
            paragraphs.emplace_back();
        if (item->StyleNo >= 0) {
            paragraphs.back() += fw::UnicodeToUtf8(item->ItemText);
            // Bold counts just for the item whose text is exactly page, which shows that the b
            // element covered that word and that it became an item of its own.
            bold |= item->ItemText == u"page" && doc->Style->TextStyles()->Items(item->StyleNo)->Style.Has(fw::fsBold);
        }
    }
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"before", "from the page", "second", "after"}));
    EXPECT_TRUE(bold);
    EXPECT_FALSE(doc->Props->EmbeddedPageLeftOut);

    // Inserted at a caret, the page cannot be placed: the rest goes in, and the result says what was left out.
    parts["word/document.xml"] = DocumentPart(R"(<w:p><w:r><w:t>before</w:t></w:r></w:p><w:altChunk r:id="page"/>)"
                                              R"(<w:p><w:r><w:t>after</w:t></w:r></w:p>)");
    const std::string package = ZipParts(parts);
    fw::TByteViewStream stream(package);
    int index = 0;
    // The document still holds the first load, and the new content goes in at index 0, in front of
    // it. The call succeeds although the page is missing, so the flag is what tells a caller about
    // the loss.
    ASSERT_TRUE(doc->Props->InsertFromStreamEd(stream, doc.get(), index, qxlfDocX));
    EXPECT_TRUE(doc->Props->EmbeddedPageLeftOut);
    std::string inserted;
    for (int i = 0; i < doc->GetItemCount(); ++i)
        inserted += fw::UnicodeToUtf8(doc->GetItem(i)->ItemText) + "|";
    // The first 26 characters are before|after| from the insertion and before|from t from the
    // older content. The page's text would stand between the first two words if it had been
    // placed.
    EXPECT_EQ(inserted.substr(0, 26), "before|after|before|from t") << inserted;

    // In a table cell the page goes into the cell.
    doc = Load(R"(<w:tbl><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r>)"
               R"(</w:p><w:altChunk r:id="page"/></w:tc></w:tr></w:tbl><w:p/>)",
        loaded, {}, parts);
    ASSERT_TRUE(loaded);
    // Checks for an empty document before taking the first item. The cast gives null when that
    // item is not a table, and the assertion then stops the test before the pointer is used.
    const auto* table = doc->GetItemCount() > 0 ? dynamic_cast<TQXTableItemInfo*>(doc->GetItem(0)) : nullptr;
    ASSERT_NE(table, nullptr);
    TCustomQXData* cell = table->GetCells(0, 0);
    std::string text;
    for (int i = 0; i < cell->GetItemCount(); ++i)
        text += fw::UnicodeToUtf8(cell->GetItem(i)->ItemText) + "|";
    // Four items: the cell's own paragraph, then the page, whose first paragraph is split where
    // bold begins.
    EXPECT_EQ(text, "cell|from the |page|second|");
}

// One document takes both loads, so the second failure must replace the error code left by the
// first. Bytes that are no zip archive fail at unpacking; a proper archive without the main part
// gets further and fails at the document.
TEST(DocxImport, DamagedPackagesFailCleanly)
{
    auto doc = fw::Make<DocxDocument>();
    doc->Flags = TQXFlags{qxflRoot};
    fw::TByteViewStream notZip(std::string_view("not a package"));
    EXPECT_FALSE(doc->LoadDocXFromStream(notZip));
    EXPECT_EQ(doc->Props->DocXErrorCode, qxdocxreUnpack);
    const std::string noBody = ZipParts({{"word/styles.xml", "<x/>"}});
    fw::TByteViewStream missing(noBody);
    EXPECT_FALSE(doc->LoadDocXFromStream(missing));
    EXPECT_EQ(doc->Props->DocXErrorCode, qxdocxreDocument);
}

} // namespace
} // namespace folian::test
