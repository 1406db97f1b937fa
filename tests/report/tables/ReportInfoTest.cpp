// The overview table of a template: one entry per data query (the root query, each cross tab with its
// levels, each rule with its sub-rules at their depth, each cell with a query), with legend icons, fields
// of queries in the field style and, on request, "yes" or "no" for validity.

#include "ReportTableFixture.h"

#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportInfo.h"

#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"

#include <string>

namespace tabulon {
namespace {

using testing::ReportTableTest;

// The styles are plain indices: Make passes them to MakeInfoTable, and Describe and the tests
// compare them with what GetItemStyle returns.
constexpr int Normal = 0;
constexpr int Strong = 1;
constexpr int Title = 2;
constexpr int Field = 3;

/// The cell's paragraphs on lines of their own; items of the field style between angle brackets, pictures
/// as "[icon]".
std::string Describe(folian::TCustomQXData& cell)
{
    std::string s;
    for (int i = 0; i < cell.GetItemCount(); ++i) {
        // The test for i > 0 keeps the text from opening with a line break when the first item
        // starts a paragraph.
        if (i > 0 && cell.IsParaStart(i))
            s += "\n";
        const int style = cell.GetItemStyle(i);
        const std::string text = fw::UnicodeToUtf8(cell.GetItemTextW(i));
        // A negative style is tested first and stands for a picture, whose text is left out. A
        // query "Lines {ID}" whose field has the field style comes out as "Lines <{ID}>", so one
        // string comparison checks both the text and the style.
        s += style < 0 ? "[icon]" : style == Field ? "<" + text + ">" : text;
    }
    return s;
}

// Editor holds the template that is described, and Target is the editor the finished table is
// meant for. Template fills the first, Make builds a table for the second without inserting it, so
// a test that wants it shown must move it into Target itself.
class ReportInfo : public ReportTableTest {
protected:
    folian::TFolianEdit* Target = nullptr;

    ReportInfo()
    {
        Target = Form->AddChild(fw::Make<folian::TFolianEdit>());
        Target->SetStyle(Style.get());
    }

    fw::Owned<folian::TQXTableItemInfo> Make(bool validity)
    {
        return MakeInfoTable(*Editor, *Target, Normal, Strong, Title, Field, 0, 0, validity, nullptr);
    }

    void Template()
    {
        auto& table = Insert(4, 3);
        QXReportSetRootDataQuery(Editor, u"Orders", false);
        TQXCrossTab& crossTab = *table.GetCrossTabulation();
        crossTab.ColumnGenerationType = qxcgtRange;
        crossTab.Column = 1;
        TQXCrossTabLevel& level = *crossTab.Levels()->Add();
        level.FieldName = u"Month";
        level.MinValue = 1;
        // No step is set for the range, which is why the expected description reads "with the step
        // ?".
        level.MaxValue = 12;
        TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
        rule.DataQuery = u"Lines {ID}";
        rule.FirstRow = 1;
        rule.RowCount = 2;
        rule.KeyFieldNames = u"ID";
        TQXRowGenerationNestedRule& sub = *rule.SubRules()->Add();
        sub.DataQuery = u"Notes";
        sub.Name = u"Detail";
        sub.FirstRow = 1;
        // The query covers the brace cases: "{{" is shown as one brace, "}}" outside a field stays
        // as it is, and "}}" inside a field is one brace of its name. So "{{b}}" gives "{b}}", and
        // "{x}}y}" is a single field shown as "{x}y}".
        table.GetReportCells(3, 2)->DataQuery = u"a {{b}} {Name} c}}d {x}}y}";
    }
};

TEST_F(ReportInfo, ListsEveryQueryOfTheTemplate)
{
    Template();
    auto info = Make(true);
    ASSERT_EQ(info->GetColCount(), 3);
    // The title row, the root query, the cross tab, the rule, its sub-rule and the cell with a
    // query make six.
    ASSERT_EQ(info->GetRowCount(), 6);
    const char* descriptions[] = {
        "Report Queries",
        "Whole document\n“Orders”",
        "Cross tabulation header and columns\nColumns are generated from the range of values\nLevel 1\n"
        "Values from 1 to 12 with the step ? are matched with the field “Month” from row generation rules",
        "Table row generation rule\n“Lines <{ID}>”\nKey fields for rows of the cross tabulation: ID",
        "Table row generation rule Detail (level 2)\n“Notes”",
        "Table cell\n“a {b}} <{Name}> c}}d <{x}y}>”",
    };
    const char* valid[] = {"Valid", "", "no", "yes", "yes", ""};
    for (int r = 0; r < 6; ++r) {
        // The title is in column 0 and spans the icon and text columns; the other rows have their
        // text in column 1, beside the icon.
        folian::TQXTableCellData* cell = info->GetCells(r, r == 0 ? 0 : 1);
        EXPECT_EQ(Describe(*cell), descriptions[r]) << r;
        EXPECT_EQ(Describe(*info->GetCells(r, 2)), valid[r]) << r;
        if (r > 0) {
            EXPECT_EQ(Describe(*info->GetCells(r, 0)), "[icon]") << r;
            // The border between icon and text is hidden from both sides, so the two cells look
            // like one.
            EXPECT_FALSE(info->GetCells(r, 0)->FVisibleBorders->Right);
            EXPECT_FALSE(info->GetCells(r, 1)->FVisibleBorders->Left);
        }
    }
    EXPECT_EQ(info->GetCells(0, 0)->FColSpan, 2);
    EXPECT_EQ(info->GetCells(0, 0)->GetItemStyle(0), Title);
    EXPECT_EQ(info->GetCells(3, 1)->GetItemStyle(0), Strong);
}

TEST_F(ReportInfo, WithoutValidityTwoColumns)
{
    Template();
    auto info = Make(false);
    // Only the validity column goes; the rows are the same six.
    EXPECT_EQ(info->GetColCount(), 2);
    EXPECT_EQ(info->GetRowCount(), 6);
}

TEST_F(ReportInfo, ATemplateWithoutQueriesGivesTheHeaderAlone)
{
    Insert(2, 2);
    auto info = Make(true);
    EXPECT_EQ(info->GetRowCount(), 1);
    // Nothing is asserted after this: inserting and formatting a table that has only its title row
    // just has to succeed.
    Target->AddItem({}, std::move(info));
    Target->Format();
}

TEST_F(ReportInfo, ATargetWithoutAStyleSheetIsRefused)
{
    Template();
    // The template does have queries, so the missing style sheet is what sets this call apart from
    // the ones that succeed.
    Target->SetStyle(nullptr);
    EXPECT_THROW(Make(true), folian::EFolianError);
}

TEST_F(ReportInfo, TheIconsShowTheDesignColours)
{
    Template();
    auto info = Make(false);
    // Row 4 is the sub-rule, after the title, root query, cross tab and rule.
    auto* picture = dynamic_cast<folian::TQXGraphicItemInfo*>(info->GetCells(4, 0)->GetItem(0));
    ASSERT_NE(picture, nullptr);
    auto* raster = dynamic_cast<folian::TQXRasterGraphicFM*>(picture->GetImage());
    ASSERT_NE(raster, nullptr);
    // The reference points into a picture that info owns, so the pixels are compared before info
    // is moved into Target.
    const fw::TBitmap& icon = raster->Bitmap();
    ASSERT_EQ(icon.Width(), 32);
    // The sub-rule's icon: the rule's square, and inside it the sub-rule's, tinted twice.
    EXPECT_NE(icon.Pixel(2, 2), 0xFFFFFFFFu);
    EXPECT_NE(icon.Pixel(16, 16), icon.Pixel(2, 2));
    // Each outline's right and bottom edge lie one pixel inside its tinted square.
    EXPECT_NE(icon.Pixel(0, 16), icon.Pixel(2, 16)) << "the left edge";
    // In a 32 pixel icon the last column is 31, so the outline runs from column 0 to column 30 and
    // column 31 shows only the tint.
    EXPECT_EQ(icon.Pixel(30, 16), icon.Pixel(0, 16)) << "the right edge";
    EXPECT_EQ(icon.Pixel(31, 16), icon.Pixel(2, 16)) << "tinted, outside the outline";
    EXPECT_EQ(icon.Pixel(16, 31), icon.Pixel(16, 2)) << "below the bottom edge";
    Target->AddItem({}, std::move(info));
    Target->Format();
}

TEST_F(ReportInfo, EachCrossTabModeDescribesItsColumns)
{
    struct Case {
        TQXColGenerationType Mode;
        int Levels;
        const char* Description;
    };
    // Each text is only the beginning of a description. The number of levels matters too: one
    // level gives "a data query", two give "data queries" and a remark on how the levels depend on
    // each other.
    const Case cases[] = {
        {qxcgtAutoSeparate, 1,
            "Columns are generated from the same data as rows\nLevel 1\n"
            "Field “Month” and caption field “MonthName” from the first row generation rule"},
        {qxcgtAutoSeparate, 2,
            "Columns are generated from the same data as rows; levels are independent from each other"},
        {qxcgtAutoGroup, 1, "Columns are generated from the same data as rows"},
        {qxcgtAutoGroup, 2, "Columns are generated from the same data as rows; only in existing combinations"},
        {qxcgtDataQuerySeparate, 1,
            "Columns are generated using a data query\nLevel 1\n"
            "Field “No” and caption field “MonthName” from “Months <{Year}>”\n"
            "The field above is matched with the field “Month” from row generation rules"},
        {qxcgtDataQuerySeparate, 2, "Columns are generated using data queries, independently from each other"},
        {qxcgtDataQueryCascade, 1, "Columns are generated using a data query"},
        {qxcgtDataQueryCascade, 2, "Columns are generated using data queries; lower levels depend on upper levels"},
        {qxcgtRange, 2, "Columns are generated from the range of values"},
    };
    for (const Case& c : cases) {
        auto& table = Insert(4, 3);
        TQXCrossTab& crossTab = *table.GetCrossTabulation();
        crossTab.ColumnGenerationType = c.Mode;
        for (int k = 0; k < c.Levels; ++k) {
            // Every level gets all the fields whatever the mode, so the expected texts also show
            // which of them a mode uses: "Month" with its caption from the rule, or "No" from the
            // level's own query.
            TQXCrossTabLevel& level = *crossTab.Levels()->Add();
            level.FieldName = u"Month";
            level.CaptionFieldName = u"MonthName";
            level.DataQueryFieldName = u"No";
            level.DataQuery = u"Months {Year}";
        }
        auto info = Make(false);
        ASSERT_EQ(info->GetRowCount(), 2) << c.Description;
        std::string expected = "Cross tabulation header and columns\n";
        expected += c.Description;
        const std::string description = Describe(*info->GetCells(1, 1));
        // substr stops at the end of a shorter description, so that case fails as a mismatch and
        // does not throw.
        EXPECT_EQ(description.substr(0, expected.size()), expected);
        // The next case inserts a new table; with this one still there, its cross tab would be
        // listed too and the row count would no longer be 2.
        Editor->Clear();
    }
}

} // namespace
} // namespace tabulon
