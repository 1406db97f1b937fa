// Measures the description of a data query in a template's overview table: a query of 400,000 escaped
// brace pairs and one of 100,000 fields, each with escaped closing braces inside, written into a table
// cell. Each figure is the fastest of five runs. The time should grow with the length of the query alone.

#include "hosts/headless/fwHeadlessHost.h"
#include "report/generator/fmxQXReportInfo.h"
#include "report/generator/fmxQXReportStartup.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxFolianQXData.h"

#include "BenchTiming.h"

#include <cstdio>

using namespace folian;
using namespace tabulon;

namespace {

fw::UnicodeString Repeat(fw::UnicodeView piece, int times)
{
    fw::UnicodeString s;
    s.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

} // namespace

int main()
{
    fw::THeadlessHost host;
    QXReportStartup();
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<fw::TForm> form = fw::Make<fw::TForm>();
    auto* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetStyle(style.get());
    TCustomQXData& cell = *viewer->QXData();

    struct Case {
        const char* Name;
        fw::UnicodeString Query;
    };
    const Case cases[] = {
        {"escaped brace pairs, 200,000", Repeat(u"{{", 200000)},
        {"escaped brace pairs, 400,000", Repeat(u"{{", 400000)},
        {"fields with escaped braces, 100,000", Repeat(u"a {b}}c} ", 100000)},
    };
    for (const Case& c : cases) {
        const double ms = bench::FastestMs([&] {
            cell.Clear();
            AddDataQuery(c.Query, cell, 0, 0, 0, 0);
        });
        std::printf("%-40s %10.1f ms\n", c.Name, ms);
    }
    return 0;
}
