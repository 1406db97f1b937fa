#pragma once

// Report tables in an editor for tests: a table of r × c cells after one paragraph, formatted, with the
// add-on started; a diagram kind that records what it is asked to draw.

#include "editor/EditorFixture.h"

#include "report/generator/fmxQXReportStartup.h"
#include "report/generator/fmxQXReportTable.h"
#include "report/visuals/fmxQXReportValueVisualizers.h"

#include <vector>

namespace tabulon::testing {

/// Records the cell size of every call to draw it.
class TRecordingVisualizer : public visuals::TQXReportBarVisualizer {
    FW_CLASS(TRecordingVisualizer, visuals::TQXReportBarVisualizer)

public:
    using visuals::TQXReportBarVisualizer::TQXReportBarVisualizer;

    static std::vector<fw::TSizeF>& Sizes()
    {
        static std::vector<fw::TSizeF> sizes;
        return sizes;
    }
    void DisplayValue(const visuals::TQXVisualizerTarget& target, const fw::Variant& value) override
    {
        Sizes().push_back(target.MinCellSize);
        visuals::TQXReportBarVisualizer::DisplayValue(target, value);
    }
};

class ReportTableTest : public folian::testing::EditorTest {
protected:
    ReportTableTest()
    {
        QXReportStartup();
        fw::RegisterClass<TRecordingVisualizer>();
        TRecordingVisualizer::Sizes().clear();
    }

    /// A report table of `rows` × `cols` after one paragraph, formatted in the editor.
    TQXReportTableItemInfo& Insert(int rows, int cols)
    {
        Load({u"before"});
        auto table = fw::Make<TQXReportTableItemInfo>(rows, cols, &Data());
        auto* raw = table.get();
        Editor->AddItem({}, std::move(table));
        Editor->Format();
        return *raw;
    }
};

} // namespace tabulon::testing
