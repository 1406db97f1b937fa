// Loading Markdown into a document: the items and styles made for blocks and inline formatting.

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "support/DocBuilder.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace folian {
namespace {

// Loads short Markdown texts into test documents and checks the items, paragraphs and styles that
// come out. An item holds only numbers for its looks, so the tests follow StyleNo and ParaNo into
// the document's style collections. This helper loads from memory with an empty base path, which
// matters for pictures: local files are then not read. Tests that need properties or style
// templates build the document themselves, because those must be set before loading. A failed load
// is reported here but the document is still returned.
fw::Owned<testing::TestDocument> Load(std::string_view markdown)
{
    auto doc = fw::Make<testing::TestDocument>();
    doc->Flags = TQXFlags{qxflRoot};
    fw::TMemoryStream stream;
    stream.WriteBuffer(markdown.data(), static_cast<std::int64_t>(markdown.size()));
    stream.SetPosition(0);
    EXPECT_TRUE(doc->LoadMarkdownFromStream(stream, TQXUnicodeString())) << markdown;
    return doc;
}

// Call this for text items only: markers and breaks keep an item kind such as qxikListMarker in
// StyleNo, which is no index into the text styles. The result refers into the document's own
// styles, so the document must outlive it.
const TFontInfo& TextStyleOf(testing::TestDocument& doc, int itemNo)
{
    return *doc.Style->TextStyles()->Items(doc.GetItem(itemNo)->StyleNo);
}

TEST(LoadingMarkdown, HeadingsAndInlineFormattingTakeTheirLooks)
{
    auto doc = Load("# T\n\n*a* **b** `c` [d](e)");
    // Each change of formatting starts an item, and so do the plain blanks between: T, a, blank,
    // b, blank, c, blank, d. The item numbers below rest on this order.
    ASSERT_EQ(doc->GetItemCount(), 8);
    EXPECT_EQ(doc->Style->ParaStyles()->Items(doc->GetItem(0)->ParaNo)->OutlineLevel, 1);
    EXPECT_TRUE(TextStyleOf(*doc, 0).Style.Has(fw::fsBold));
    EXPECT_TRUE(TextStyleOf(*doc, 1).Style.Has(fw::fsItalic));
    EXPECT_TRUE(TextStyleOf(*doc, 3).Style.Has(fw::fsBold));
    // Item 4 is the plain blank before the code, so a different font name shows that the code look
    // was applied.
    EXPECT_NE(TextStyleOf(*doc, 5).FontName, TextStyleOf(*doc, 4).FontName);
    EXPECT_TRUE(TextStyleOf(*doc, 7).Jump);
    // The link's target is kept in the item's Tag, apart from the shown text.
    EXPECT_EQ(doc->GetItem(7)->Tag, u"e");
    EXPECT_EQ(doc->GetItem(7)->ItemText, u"d");
    EXPECT_FALSE(doc->GetItem(1)->GetSameAsPrev());
    EXPECT_TRUE(doc->GetItem(2)->GetSameAsPrev());
}

TEST(LoadingMarkdown, ListsTakeListStylesAndMarkersTheirParagraphs)
{
    auto doc = Load("- a\n\np\n\n- b");
    // The paragraph p ends the first list, so the later item belongs to a second list with a style
    // of its own. The five items are marker, a, p, marker, b.
    EXPECT_EQ(doc->Style->ListStyles()->Count(), 2);
    ASSERT_EQ(doc->GetItemCount(), 5);
    EXPECT_EQ(doc->GetItem(0)->StyleNo, qxikListMarker);
    EXPECT_EQ(doc->GetItem(1)->ItemText, u"a");
    EXPECT_TRUE(doc->GetItem(1)->GetSameAsPrev());
    // A marker and the text after it are one paragraph, so both must carry the same paragraph
    // style.
    EXPECT_EQ(doc->GetItem(0)->ParaNo, doc->GetItem(1)->ParaNo);

    // A list that opens an item: each marker gets a paragraph with its list's indent.
    auto nested = Load("- - a");
    // The outer marker has no text of its own and gets an empty text item. That closes its
    // paragraph, and the inner marker can start the next one: marker, empty text, marker, a.
    ASSERT_EQ(nested->GetItemCount(), 4);
    EXPECT_EQ(nested->GetItem(0)->StyleNo, qxikListMarker);
    EXPECT_EQ(nested->GetItem(1)->ItemText, u"");
    EXPECT_EQ(nested->GetItem(1)->ParaNo, nested->GetItem(0)->ParaNo);
    EXPECT_EQ(nested->GetItem(2)->StyleNo, qxikListMarker);
    EXPECT_FALSE(nested->GetItem(2)->GetSameAsPrev());
    EXPECT_EQ(nested->GetItem(3)->ItemText, u"a");
    EXPECT_GT(nested->Style->ParaStyles()->Items(nested->GetItem(2)->ParaNo)->LeftIndent,
        nested->Style->ParaStyles()->Items(nested->GetItem(0)->ParaNo)->LeftIndent);
}

TEST(LoadingMarkdown, BreaksAfterMarkersAndTables)
{
    auto doc = Load("- \n***\n\na | b\n- | :-:\n1");
    // The empty list item still yields a marker and an empty text, so the break and the table
    // follow as items 2 and 3.
    ASSERT_EQ(doc->GetItemCount(), 4);
    EXPECT_EQ(doc->GetItem(0)->StyleNo, qxikListMarker);
    EXPECT_EQ(doc->GetItem(1)->ItemText, u"");
    EXPECT_EQ(doc->GetItem(2)->StyleNo, qxikBreak);
    auto* table = dynamic_cast<TQXTableItemInfo*>(doc->GetItem(3));
    ASSERT_NE(table, nullptr);
    // The header and the line `1` make two rows; the delimiter line gives only alignments. Cells
    // are addressed by row, then column.
    ASSERT_EQ(table->Rows()->Count(), 2);
    EXPECT_EQ(table->GetCells(1, 0)->GetItem(0)->ItemText, u"1");
    EXPECT_EQ(table->GetCells(1, 1)->GetItem(0)->ItemText, u""); // padded
    // Row 0, column 1 is the header b: bold as a header cell, centred by `:-:`.
    const auto* header = table->GetCells(0, 1);
    EXPECT_TRUE(doc->Style->TextStyles()->Items(header->GetItem(0)->StyleNo)->Style.Has(fw::fsBold));
    EXPECT_EQ(doc->Style->ParaStyles()->Items(header->GetItem(0)->ParaNo)->Alignment, qxaCenter);
}

TEST(LoadingMarkdown, TextAfterAHeaderOnlyTableIsPlain)
{
    auto doc = Load("a | b\n- | -\n\nc");
    // The whole table is one item of the document. No body row follows the bold header here, so
    // the header's look must end with the table and not reach c.
    ASSERT_EQ(doc->GetItemCount(), 2);
    EXPECT_EQ(doc->GetItem(1)->ItemText, u"c");
    EXPECT_FALSE(TextStyleOf(*doc, 1).Style.Has(fw::fsBold));
}

TEST(LoadingMarkdown, TableCellWidthApplies)
{
    // Neither zero nor a negative width may be replaced or clamped on its way to the cells.
    for (const TQXPixel96Length width : {0, -20}) {
        auto doc = fw::Make<testing::TestDocument>();
        doc->Flags = TQXFlags{qxflRoot};
        // The width has to be set before loading, as the cells are made during the load.
        doc->RootProperties->GetMarkdownProperties()->DefaultItemProperties()->SetTableCellWidthPix(width);
        const std::string_view markdown = "a | b\n- | -";
        fw::TMemoryStream stream;
        stream.WriteBuffer(markdown.data(), static_cast<std::int64_t>(markdown.size()));
        stream.SetPosition(0);
        ASSERT_TRUE(doc->LoadMarkdownFromStream(stream, TQXUnicodeString()));
        auto* table = dynamic_cast<TQXTableItemInfo*>(doc->GetItem(0));
        ASSERT_NE(table, nullptr);
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(table->GetCells(0, c)->FBestWidth, width) << width;
    }
}

TEST(LoadingMarkdown, PicturesNeverOpenWhatIsNoRegularFile)
{
    // A missing file, a device and a location elsewhere all give the invalid picture; the load goes on.
    auto doc = Load("![a](/no/such.png) ![b](/dev/zero) ![c](http://example.invalid/x.png) z");
    // Pictures stand at 0, 2 and 4 with the blanks between them as items; the last blank joins z
    // in item 5.
    ASSERT_EQ(doc->GetItemCount(), 6);
    for (int i : {0, 2, 4}) {
        auto* picture = dynamic_cast<TQXGraphicItemInfo*>(doc->GetItem(i));
        ASSERT_NE(picture, nullptr) << i;
        // A refused picture still has an image, so code that draws or measures the item needs no
        // null case.
        EXPECT_NE(picture->GetImage(), nullptr);
    }
    EXPECT_EQ(dynamic_cast<TQXGraphicItemInfo*>(doc->GetItem(0))->Alt, u"a");
    EXPECT_EQ(doc->GetItem(5)->ItemText, u" z");
}

TEST(LoadingMarkdown, PicturesAreReadOnlyFromTheFilesFolderUnlessAnyFileIsAllowed)
{
    // The process number in the name keeps runs at the same time from sharing, and removing, one
    // folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("mdfolder-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "page" / "sub");
    auto savePng = [](int width, const std::filesystem::path& path) {
        auto bitmap = QXGraphicHandler().CreateBitmap(width, 2, true, 0xFF000000);
        TQXGraphicHandler::SaveToFile(*QXGraphicHandler().GraphicToPng(bitmap.get()), path);
    };
    // Widths tell the files apart: 4 is the picture inside the page's folder, 6 the one outside
    // it.
    savePng(4, dir / "page" / "sub" / "in.png");
    savePng(6, dir / "outside.png");
    // The link lies inside the folder but leads out of it, so the place it resolves to must count
    // and not its own path.
    std::filesystem::create_symlink(dir / "outside.png", dir / "page" / "link.png");
    const std::string away = (dir / "outside.png").string();
    // The second path leaves `sub` and comes back, so it stays within the folder and is read. In
    // the seventh, `%2e%2e` decodes to `..`, which makes `sub/../../outside.png`, a path outside
    // the folder.
    const std::string markdown = "![](sub/in.png) ![](sub/../sub/in.png) ![](../outside.png) ![](" + away
        + ") ![](file://" + away + ") ![](link.png) ![](sub/%2e%2e/%2e%2e/outside.png) ![](/dev/zero)";
    std::ofstream(dir / "page" / "page.md") << markdown;
    for (bool anyFile : {false, true}) {
        auto doc = fw::Make<testing::TestDocument>();
        doc->Flags = TQXFlags{qxflRoot};
        doc->GetRootProperties()->GetMarkdownProperties()->SetReadAnyLocalFile(anyFile);
        // Loading by file name supplies the folder that relative pictures start from.
        ASSERT_TRUE(doc->LoadMarkdown(fw::Utf8ToUnicode((dir / "page" / "page.md").string())));
        const int invalid = doc->Style->InvalidPicture()->Graphic()->Width();
        const int outside = anyFile ? 6 : invalid;
        // A device stays refused when any file may be read.
        const int widths[] = {4, 4, outside, outside, outside, outside, outside, invalid};
        // Blanks between the eight pictures are items too, so picture i is item 2 * i.
        for (int i = 0; i < 8; ++i) {
            auto* picture = dynamic_cast<TQXGraphicItemInfo*>(doc->GetItem(2 * i));
            ASSERT_NE(picture, nullptr) << i;
            EXPECT_EQ(picture->GetImage()->Width(), widths[i]) << i << anyFile;
        }
    }
    // Without a folder, nothing local is read.
    auto doc = Load("![](file://" + (dir / "page" / "sub" / "in.png").string() + ")");
    // This file exists and was read above; only the empty base path makes the difference.
    EXPECT_EQ(dynamic_cast<TQXGraphicItemInfo*>(doc->GetItem(0))->GetImage()->Width(),
        doc->Style->InvalidPicture()->Graphic()->Width());
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(LoadingMarkdown, StyleTemplatesGiveBlocksAndInlineStylesTheirLooks)
{
    auto doc = fw::Make<testing::TestDocument>();
    doc->Flags = TQXFlags{qxflRoot};
    doc->RootProperties->UseStyleTemplates = true;
    TQXStyle& style = *doc->Style;
    // The id is returned because paragraph and text styles refer to their template by id, not by
    // position.
    auto add = [&](const char16_t* name, TQXStyleTemplateKind kind) {
        TQXStyleTemplate* t = style.StyleTemplates()->Add();
        t->SetName(name);
        t->SetKind(kind);
        return t->GetId();
    };
    const int normal = add(u"Normal", qxstkParaText);
    // Normal was added first, so it is template 0. Each value set on it is also named in the
    // matching Valid set.
    style.StyleTemplates()->Items(0)->ParaStyle()->SetSpaceAfter(7);
    style.StyleTemplates()->Items(0)->ValidParaProperties = {qxpiSpaceAfter};
    style.StyleTemplates()->Items(0)->TextStyle()->Color = 0xFF112233;
    style.StyleTemplates()->Items(0)->ValidTextProperties = {qxfiColor};
    const int heading = add(u"heading 1", qxstkParaText);
    const int quote = add(u"Quote", qxstkParaText);
    const int code = add(u"HTML Preformatted", qxstkPara);
    const int strong = add(u"Strong", qxstkText);
    // Called once all templates are in and before the load uses them.
    style.StyleTemplates()->UpdateReferences();

    fw::TMemoryStream stream;
    const std::string_view markdown = "p **b**\n\n# H\n\n> q\n\n    c\n";
    stream.WriteBuffer(markdown.data(), static_cast<std::int64_t>(markdown.size()));
    stream.SetPosition(0);
    ASSERT_TRUE(doc->LoadMarkdownFromStream(stream, TQXUnicodeString()));
    // The items are `p `, b, H, q and c, in that order.
    ASSERT_EQ(doc->GetItemCount(), 5);
    auto paraTemplate
        = [&](int itemNo) { return style.ParaStyles()->Items(doc->GetItem(itemNo)->ParaNo)->StyleTemplateId; };
    EXPECT_EQ(paraTemplate(0), normal);
    EXPECT_EQ(style.ParaStyles()->Items(doc->GetItem(0)->ParaNo)->SpaceAfter(), 7);
    EXPECT_EQ(TextStyleOf(*doc, 0).Color, 0xFF112233u);
    // Strong names no colour of its own, so the colour of the Normal paragraph has to show
    // through.
    EXPECT_EQ(TextStyleOf(*doc, 1).Color, 0xFF112233u) << "strong text inside a Normal paragraph";
    EXPECT_EQ(TextStyleOf(*doc, 1).StyleTemplateId, strong);
    EXPECT_EQ(paraTemplate(2), heading);
    // A heading with its template keeps the template's look: no global heading look.
    EXPECT_FALSE(TextStyleOf(*doc, 2).Style.Has(fw::fsBold));
    EXPECT_EQ(paraTemplate(3), quote);
    EXPECT_EQ(paraTemplate(4), code);
    EXPECT_NE(TextStyleOf(*doc, 4).FontName, TextStyleOf(*doc, 0).FontName); // no "HTML Code": monospaced
}

} // namespace
} // namespace folian
