// Shape items and chart placeholders on paper: a document holding both is printed to a PDF through the
// headless printer and its page is read back as a picture and as text.

#include "report/visuals/fmxQXReportChart.h"
#include "report/visuals/fmxQXReportShapeItem.h"

#include "report/generator/fmxQXReportStartup.h"

#include "framework/controls/fwForm.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "hosts/headless/fwHeadlessPrinter.h"
#include "printing/fmxQXPP.h"
#include "style/fmxQXStyle.h"
#include "support/PdfTools.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace tabulon::visuals;
using namespace folian;
using namespace tabulon;

namespace {

class VisualsPrinting : public ::testing::Test {
protected:
    VisualsPrinting()
    {
        QXReportStartup();
        Form->SetBounds(0, 0, 500, 500);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetStyle(Style.get());
        Form->Show();
        Host.PrinterDevice
            = std::make_unique<fw::THeadlessPrinter>(fw::PaperA4, std::vector<fw::TPrinterDPI>{{300, 300}}, false);
    }

    /// Prints the viewer's document; answers page 1 at 72 pixels per inch, and its text in `text`.
    fw::TBitmap PrintPageOne(const std::string& name, std::string& text)
    {
        const std::string pdf = ::testing::TempDir() + name + ".pdf";
        Host.PrinterDevice->OutputFile = pdf;
        Viewer->Format();
        Print->AssignSource(Viewer);
        EXPECT_GT(Print->FormatPages(), 0);
        Print->Print(u"visuals", 1, false, qxpsAll, true);
        text = folian::testing::PdfText(pdf, 1);
        fw::TBitmap page(1, 1);
        if (folian::testing::RenderPdfPage(pdf, 1, 72, pdf + "-1"))
            page.LoadFromFile(pdf + "-1.png");
        return page;
    }

    /// The bounds of the pixels that `match` accepts in rows `from` to `to`; empty when there are none.
    template <class Match>
    static fw::TRectF InkBounds(const fw::TBitmap& bitmap, Match match, float from = 0, float to = 1e9f)
    {
        int left = bitmap.Width(), top = bitmap.Height(), right = -1, bottom = -1;
        for (int y = std::max(0, int(from)); y < std::min(bitmap.Height(), int(to)); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (match(bitmap.Pixel(x, y))) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        return right < 0 ? fw::TRectF() : fw::TRectF(float(left), float(top), float(right), float(bottom));
    }

    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    TFolian* Viewer = nullptr;
    fw::Owned<TQXPrint> Print = fw::Make<TQXPrint>(nullptr);
};

bool IsRed(fw::TAlphaColor c)
{
    return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 80 && (c & 0xFF) < 80;
}

bool IsDark(fw::TAlphaColor c)
{
    return ((c >> 16) & 0xFF) < 100 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
}

TEST_F(VisualsPrinting, AShapeAndAChartPlaceholderArePrintedAtTheirSizes)
{
    Viewer->AddNL(u"Shape and chart", 0, 0);
    auto shape = fw::Make<TQXShapeItemInfo>(Viewer->QXData());
    shape->Color = 0xFFFF0000;
    shape->LineWidth = 0;
    shape->Width = 144; // an inch and a half at 96 pixels per inch, a circle of equal sides
    shape->Height = 96;
    shape->ShapeProperties()->SetShape(qxrshCircle);
    shape->ParaNo = 0;
    Viewer->AddItem(u"", std::move(shape));
    auto chart = fw::Make<TQXReportChartItemInfo>(Viewer->QXData());
    chart->ContentWidth = 192;
    chart->ContentHeight = 192;
    chart->ChartTitle = u"Quarterly sales";
    chart->ParaNo = 0;
    Viewer->AddItem(u"", std::move(chart));

    std::string text;
    const fw::TBitmap page = PrintPageOne("shape-and-chart", text);
    ASSERT_GT(page.Width(), 1);
    // The circle fills the centred square of an inch: 72 pixels across at 72 per inch.
    const fw::TRectF red = InkBounds(page, IsRed);
    ASSERT_FALSE(red.IsEmpty());
    EXPECT_NEAR(red.Width(), 72, 3);
    EXPECT_NEAR(red.Height(), 72, 3);
    EXPECT_NE(text.find("Quarterly sales"), std::string::npos) << text;
    // The title keeps its size on paper: at 300 per inch its letters are as tall as on the screen's 96.
    const fw::TRectF title = InkBounds(
        page, [&](fw::TAlphaColor c) { return IsDark(c); }, red.Bottom + 1, red.Bottom + 30);
    EXPECT_GT(title.Height(), 6);
    // The icon is drawn below the shape's line, inside the two inches of the placeholder.
    const fw::TRectF below = InkBounds(page, [&](fw::TAlphaColor c) { return IsDark(c); });
    EXPECT_GT(below.Bottom, red.Bottom + 72);
}

} // namespace
