// Root properties: defaults, header and footer slots, the search result, the selection fill, first-use
// objects.

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "support/DocBuilder.h"

#include "framework/core/fwStringList.h"
#include "graphics/fmxQXThumbCache.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::MakeTestDocument;

TEST(RootProperties, NewObjectHasTheViewerDefaults)
{
    // Made without a document, so the values checked here come from the object alone.
    TQXDataRootProperties props(nullptr);
    // Comparing the option sets as whole numbers makes the test fail for an option that was added
    // as well as for one that was lost.
    EXPECT_EQ(props.QXFOptions.ToBits(), 1677443u);
    EXPECT_EQ(props.RTFOptions.ToBits(), 14u);
    EXPECT_TRUE(props.QXFWarnings.IsEmpty());
    EXPECT_EQ(props.QXFTextStylesReadMode, qxf_sInsertMerge);
    EXPECT_EQ(props.StyleTemplateInsertMode, qxstimUseTargetFormatting);
    EXPECT_EQ(props.TextColor, 0xFF000000u);
    EXPECT_EQ(props.NoteText, u"?");
    EXPECT_EQ(props.Delimiters.size(), 35u);
    EXPECT_EQ(props.Delimiters.substr(0, 4), u" .;,");
    EXPECT_EQ(props.Delimiters.back(), u'\u2005');
    EXPECT_FLOAT_EQ(props.GetRealDocumentPixelsPerInch(), 96.0f);
    props.ZoomPercent = 150;
    // The zoom scales the resolution: 96 * 150 / 100 = 144.
    EXPECT_FLOAT_EQ(props.GetRealDocumentPixelsPerInch(), 144.0f);
    // No loupe on a desktop platform; the calls do nothing then.
    EXPECT_EQ(props.LoupeService, nullptr);
    props.ShowLoupe(nullptr);
    props.HideLoupe();
}

TEST(RootProperties, HeaderAndFooterSlotsAreNamedInTheExtraDocuments)
{
    TQXDataRootProperties props(nullptr);
    auto header = MakeTestDocument();
    auto footer = MakeTestDocument();
    EXPECT_FALSE(props.HasHeaderOrFooter());
    EXPECT_EQ(props.GetExtraDocuments(), nullptr);

    props.SetHeader(header.get(), qxhftFirstPage);
    props.SetFooter(footer.get(), qxhftEvenPages);
    // The same document may fill several slots. Each slot has its own entry, so two documents in
    // three slots give a count of 3.
    props.SetFooter(footer.get(), qxhftNormal);
    EXPECT_EQ(props.GetHeaderFooter(qxfhftFirstPageHeader), header.get());
    EXPECT_EQ(props.GetHeaderFooter(qxfhftEvenPagesFooter), footer.get());
    EXPECT_EQ(props.GetHeaderFooter(qxfhftNormalFooter), footer.get());
    auto* list = props.GetExtraDocuments();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), 3);
    // The key is "header" or "footer" plus a suffix for the page kind: "f" for the first page, "r"
    // for even pages and nothing for normal pages.
    EXPECT_EQ(list->GetObject(list->IndexOf(u"headerf")), header.get());
    EXPECT_EQ(list->GetObject(list->IndexOf(u"footerr")), footer.get());
    EXPECT_GE(list->IndexOf(u"footer"), 0);

    // A new document replaces the entry's object; nil removes the entry; nil for an absent key does nothing.
    props.SetFooter(header.get(), qxhftNormal);
    EXPECT_EQ(list->GetObject(list->IndexOf(u"footer")), header.get());
    props.SetHeader(nullptr, qxhftFirstPage);
    props.SetHeader(nullptr, qxhftEvenPages);
    EXPECT_EQ(props.GetHeaderFooter(qxfhftFirstPageHeader), nullptr);
    EXPECT_LT(list->IndexOf(u"headerf"), 0);
    EXPECT_EQ(list->Count(), 2);
    props.SetFooter(nullptr, qxhftEvenPages);
    props.SetFooter(nullptr, qxhftNormal);
    // Emptying the last slot leaves the list object in place with no entries, so the pointer taken
    // earlier stays usable.
    EXPECT_FALSE(props.HasHeaderOrFooter());
    EXPECT_EQ(list->Count(), 0);

    TQXStringList other;
    other.AddObject(u"extra", header.get());
    // Entries are copied into the existing list, which is why the old pointer sees them and the
    // local list can go out of scope. Null empties the list.
    props.SetExtraDocumentsList(&other);
    EXPECT_EQ(list->GetObject(0), header.get());
    props.SetExtraDocumentsList(nullptr);
    EXPECT_EQ(list->Count(), 0);
}

TEST(RootProperties, SearchResultIsStoredAndNormalized)
{
    struct Case {
        int startItem, startOffs, endItem, endOffs;
        bool inverted;
        int normStartItem, normStartOffs, normEndItem, normEndOffs;
    };
    // Normalizing orders by item first and by offset within one item: 5,3 to 2,1 becomes 2,1 to
    // 5,3, and in item 4 the offsets 7 and 2 change places. An empty range stays as it is.
    const Case cases[] = {
        {5, 3, 2, 1, false, 2, 1, 5, 3},
        {2, 1, 5, 3, false, 2, 1, 5, 3},
        {2, 1, 5, 3, true, 2, 1, 5, 3},
        {4, 7, 4, 2, false, 4, 2, 4, 7},
        {4, 2, 4, 2, false, 4, 2, 4, 2},
    };
    auto doc = MakeTestDocument();
    TQXDataRootProperties props(nullptr);
    for (const auto& c : cases) {
        props.StoreSearchResult(doc.get(), c.startItem, c.startOffs, c.endItem, c.endOffs, c.inverted);
        int si = 0, so = 0, ei = 0, eo = 0;
        props.GetNormalizedSearchResult(si, so, ei, eo);
        EXPECT_EQ(
            (std::array{si, so, ei, eo}), (std::array{c.normStartItem, c.normStartOffs, c.normEndItem, c.normEndOffs}))
            << c.startItem << "," << c.startOffs << " " << c.endItem << "," << c.endOffs;
    }
    // The inverted flag swaps the two ends when they are stored: 1,2 to 3,4 is kept as start 3,4
    // and end 1,2, so the direction of the search survives until someone asks for the normalized
    // form.
    props.StoreSearchResult(doc.get(), 1, 2, 3, 4, true);
    EXPECT_EQ(props.FoundStartItemNo, 3);
    EXPECT_EQ(props.FoundEndItemOffs, 2);
    EXPECT_EQ(props.FoundQXData.Get(), doc.get());
    // The result does not keep the document alive. Its reference turns null when the document is
    // destroyed, so callers must check it before use.
    doc.reset();
    EXPECT_EQ(props.FoundQXData.Get(), nullptr);
}

TEST(RootProperties, SelectionFillIsCopiedAndFreed)
{
    TQXDataRootProperties props(nullptr);
    EXPECT_EQ(props.SelectionFill(), nullptr);
    const fw::TBrush red(fw::bkSolid, 0xFFFF0000);
    props.SetSelectionFill(&red);
    const fw::TBrush* fill = props.SelectionFill();
    ASSERT_NE(fill, nullptr);
    EXPECT_NE(fill, &red);
    EXPECT_EQ(*fill, red);
    // Hands the object its own fill. The old brush must not be freed before it is read, and the
    // pointer must stay the same.
    props.SetSelectionFill(fill);
    EXPECT_EQ(props.SelectionFill(), fill);
    EXPECT_EQ(*props.SelectionFill(), red);
    props.SetSelectionFill(nullptr);
    EXPECT_EQ(props.SelectionFill(), nullptr);
}

TEST(RootProperties, ObjectsAreMadeOnFirstUse)
{
    auto doc = MakeTestDocument();
    TQXDataRootProperties& props = *doc->RootProperties;
    // Asking or resetting must not create the parameters. While they do not exist, they count as
    // all default.
    EXPECT_FALSE(props.IsDocParametersAssigned());
    EXPECT_TRUE(props.AreAllDocParametersDefault());
    props.ResetDocParameters();
    EXPECT_FALSE(props.IsDocParametersAssigned());

    auto* params = props.GetDocParameters();
    EXPECT_EQ(props.GetDocParameters(), params);
    EXPECT_TRUE(props.AreAllDocParametersDefault());
    params->Title = u"Report";
    EXPECT_FALSE(props.AreAllDocParametersDefault());

    TQXDocParameters other(doc->Style.get());
    other.Author = u"Ann";
    // Copies the values into the existing object, so pointers handed out earlier stay valid and
    // see the new author.
    props.SetDocParameters(&other);
    EXPECT_EQ(props.GetDocParameters(), params);
    EXPECT_EQ(params->Author, u"Ann");
    // Null drops the object instead of clearing its fields, so params must not be used from here
    // on.
    props.SetDocParameters(nullptr);
    EXPECT_FALSE(props.IsDocParametersAssigned());

    // The first call comes before the list has been asked for and must cope with that; the second
    // one has an entry to remove.
    props.ClearDocProperties();
    props.GetDocProperties()->Add(u"title=x");
    props.ClearDocProperties();
    EXPECT_EQ(props.GetDocProperties()->Count(), 0);
    EXPECT_EQ(props.GetThumbnailCache(), props.GetThumbnailCache());
    EXPECT_EQ(props.GetGraphicCache(), props.GetGraphicCache());
    auto owner = fw::Make<fw::TObject>();
    props.GetThumbnailCache()->AddThumbnail(owner.get());
    props.ClearThumbnailCache();
    EXPECT_EQ(props.GetThumbnailCache()->Count(), 0);
}

} // namespace
} // namespace folian
