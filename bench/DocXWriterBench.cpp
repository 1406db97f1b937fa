// Measures the DOCX writer on a viewer of 10,000 and 100,000 paragraphs of three runs (one with accented and
// Cyrillic letters) and a tab, then on 200 and 2,000 rows of a table of 6 columns. Prints the times and
// sizes, and how the time grows with ten times the content.

#include "BenchDocument.h"
#include "foundation/fmxQXClasses.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxFolian.h"

#include <cstdio>

using namespace folian;
using folian::bench::Milliseconds;

namespace {

struct Result {
    double Ms = 0;
    long long Bytes = 0;
    bool Ok = false;
};

template <class Fill> Result Measure(Fill fill)
{
    fw::THeadlessHost host;
    fw::Owned<fw::TForm> form = fw::Make<fw::TForm>();
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    TFolian* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetStyle(style.get());
    fill(*viewer);
    viewer->Format();
    TQXMemoryStream stream;
    Result result;
    result.Ms = Milliseconds([&] { result.Ok = viewer->SaveDocXToStream(stream, false); });
    result.Bytes = static_cast<long long>(stream.Size());
    return result;
}

Result Prose(int paragraphs)
{
    return Measure([&](TFolian& viewer) {
        for (int i = 0; i < paragraphs; ++i) {
            viewer.AddNL(u"The quick brown ", 0, 0);
            viewer.AddTab(0, -1);
            viewer.AddNL(u"caf\u00E9 na\u00EFve \u0436\u0443\u0440\u043D\u0430\u043B ", 1, -1);
            viewer.AddNL(u"over the <lazy> dog.", 0, -1);
        }
    });
}

Result Table(int rows)
{
    return Measure([&](TFolian& viewer) {
        auto table = fw::Make<TQXTableItemInfo>(rows, 6, viewer.QXData());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 6; ++c) {
                TQXTableCellData* cell = table->GetCells(r, c);
                cell->Clear();
                cell->AddNL(u"cell text", 0, 0);
            }
        viewer.AddItem(u"", std::move(table));
    });
}

void Print(const char* what, const Result& small, const Result& large)
{
    std::printf("%s: %.1f ms (%lld bytes), ten times: %.1f ms (%lld bytes), growth %.1f%s\n", what, small.Ms,
        small.Bytes, large.Ms, large.Bytes, small.Ms > 0 ? large.Ms / small.Ms : 0.0,
        small.Ok && large.Ok ? "" : ", failed");
}

} // namespace

int main()
{
    Print("prose 10,000 paragraphs", Prose(10000), Prose(100000));
    Print("table 200 x 6", Table(200), Table(2000));
}
