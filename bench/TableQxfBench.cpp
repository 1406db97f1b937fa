// Measures the native format of a table of 2,000 rows and 10 columns whose cells hold a word each: saving the
// document in text and in binary form, and loading each back. Prints the times and the sizes.

#include "BenchDocument.h"
#include "items/fmxQXItem.List.h"
#include "tables/fmxQXTable.h"

#include "framework/core/fwStream.h"

#include <cstdio>
#include <string>

using namespace folian;
using folian::bench::BenchDocument;
using folian::bench::Milliseconds;

namespace {

constexpr int Rows = 2000;
constexpr int Cols = 10;

fw::Owned<BenchDocument> MakeTableDocument()
{
    auto doc = fw::Make<BenchDocument>();
    auto table = QXCreateTableItem(doc.get(), Rows, Cols);
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Cols; ++c) {
            auto* cell = table->GetCells(r, c);
            cell->Clear();
            cell->AddNL(u"word", 0, 0);
        }
    doc->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
    return doc;
}

} // namespace

int main()
{
    QXTableUnitStartup();
    auto doc = MakeTableDocument();
    for (bool binary : {false, true}) {
        auto& options = doc->GetRootProperties()->QXFOptions;
        binary ? options.Include(qxfoSaveBinary) : options.Exclude(qxfoSaveBinary);
        fw::TMemoryStream stream;
        const double save = Milliseconds([&] { doc->SaveQXFToStream(stream, false, 0, nullptr, nullptr, true); });
        auto target = fw::Make<BenchDocument>();
        bool loaded = false;
        const double load = Milliseconds([&] {
            fw::TAlphaColor color = 0;
            stream.SetPosition(0);
            loaded = target->LoadQXFFromStream(stream, color, nullptr, nullptr, nullptr, nullptr);
        });
        std::printf("%s: %lld bytes, save %.1f ms, load %.1f ms%s\n", binary ? "binary" : "text",
            static_cast<long long>(stream.Size()), save, load, loaded ? "" : " (load failed)");
    }
    QXTableUnitShutdown();
    return 0;
}
