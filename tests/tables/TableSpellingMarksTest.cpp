// The marks of misspelt words in table cells, as a viewer paints them: a table read from RTF gives its cells
// no padding, so a word's line ends on the cell's edge.

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXWordPainters.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace folian {
namespace {

// Renders a viewer to a bitmap and counts pixels inside each cell's rectangle to see whether the
// spelling marks were painted there. The constructor puts the viewer on a form and gives the marks
// a colour that the dark text cannot be mistaken for. Load has to come before Table and Mark,
// because both work on the items of the document that was read. The bitmap is taken last, and
// InCell then places each cell by the table's draw item.
constexpr fw::TAlphaColor Magenta = 0xFFFF00FF;

// Attaches a mark by hand, with no spelling checker involved. Offsets count from 1: in "Cel wrod"
// the word starts at 5 and has length 4. The list is made on first use, so an item can take
// several marks.
void Mark(TCustomQXData& data, int itemNo, int startOffs, int length)
{
    auto* item = data.GetItem(itemNo);
    if (!item->WordPaintList)
        item->WordPaintList = fw::Make<TQXWordPainterList>();
    item->WordPaintList->Add(fw::Make<TQXWordMisspellPainter>(startOffs, length));
}

class TableSpellingMarks : public ::testing::Test {
protected:
    TableSpellingMarks()
    {
        Style->SetLiveSpellingColor(Magenta);
        Form->SetBounds(0, 0, 500, 200);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetAlign(fw::alClient);
        Viewer->SetStyle(Style.get());
        Form->Show();
    }

    void Load(std::string_view rtf)
    {
        fw::TMemoryStream stream;
        stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
        stream.SetPosition(0);
        ASSERT_TRUE(Viewer->LoadRTFFromStream(stream));
        Viewer->Format();
    }

    /// The table and its draw item in the viewer's document.
    TQXTableItemInfo* Table(const TQXDrawLineInfo*& dli) const
    {
        auto& data = *Viewer->QXData();
        // Goes through the draw items because they carry the position on the page, which InCell
        // needs. The first table found wins; without one, dli stays as the caller set it.
        for (int i = 0; i < data.DrawItems.Count(); ++i)
            if (auto* table = dynamic_cast<TQXTableItemInfo*>(data.GetItem(data.DrawItems[i]->ItemNo))) {
                dli = data.DrawItems[i];
                return table;
            }
        return nullptr;
    }

    struct Counts {
        int Ink = 0;
        int Marked = 0;
    };
    /// Dark text pixels and pixels of the mark's hue on the rows and columns that the cell's rectangle covers.
    static Counts InCell(const fw::TBitmap& shot, const TQXDrawLineInfo& dli, const TQXTableCellData& cell)
    {
        Counts counts;
        // Cell positions are relative to the table, so the draw item's are added. Rounding goes
        // outwards: a cell from 10.4 to 50.2 is scanned over columns 10 to 50.
        const int left = int(std::floor(dli.Left + cell.FLeft));
        const int top = int(std::floor(dli.Top + cell.FTop));
        const int right = int(std::ceil(dli.Left + cell.FLeft + cell.FWidth));
        const int bottom = int(std::ceil(dli.Top + cell.FTop + cell.FHeight));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const fw::TAlphaColor c = shot.Pixel(x, y);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                counts.Ink += r < 100 && g < 100 && b < 100;
                // Tests the hue, not the exact colour, so that blended edge pixels count: magenta
                // half mixed with white is about (255, 128, 255) and passes, while white fails
                // because its green is as high as its red.
                counts.Marked += r > 200 && b > 150 && g < r - 40;
            }
        return counts;
    }

    fw::THeadlessHost Host;
    // Declared before Form so that it is destroyed after it: the viewer on the form holds a plain
    // pointer to this style.
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    TFolian* Viewer = nullptr;
};

TEST_F(TableSpellingMarks, AMarkShowsInsideACellWithoutPadding)
{
    Load(R"({\rtf1 Body wrod\par\trowd\cellx3000\cellx6000\intbl Cel wrod\cell Anoter speling\cell\row})");
    const TQXDrawLineInfo* dli = nullptr;
    TQXTableItemInfo* table = Table(dli);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetColCount(), 2);
    Mark(*table->GetCells(0, 0), 0, 5, 4);
    Mark(*table->GetCells(0, 1), 0, 8, 7);
    const fw::TBitmap shot = Host.Render(*Form);
    for (int col = 0; col < 2; ++col) {
        SCOPED_TRACE(col);
        const Counts counts = InCell(shot, *dli, *table->GetCells(0, col));
        EXPECT_GT(counts.Ink, 10) << "the rectangle holds the cell's text";
        EXPECT_GT(counts.Marked, 3);
    }
}

} // namespace
} // namespace folian
