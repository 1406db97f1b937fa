// The report table's entries of the component stream that its published properties do not give, after
// those of the base table: the diagrams, which a fragment (a rectangle of cells) never saves, and the cell's
// highlight colour.

#include "report/generator/fmxQXReportTable.h"

#include "foundation/fmxQXClasses.h"

#include "framework/core/fwException.h"
#include "framework/streaming/fwFiler.h"

namespace tabulon {

void TQXReportTableItemInfo::DefineProperties(fw::TFiler& filer)
{
    folian::TQXTableItemInfo::DefineProperties(filer);
    filer.DefineProperty(
        "BackgroundVisualizersProp", [this](fw::TReader& reader) { ReadBackgroundVisualizers(reader); },
        [this](fw::TWriter& writer) { WriteBackgroundVisualizers(writer); },
        IsSavingWhole() && FBackgroundVisualizers->Count() > 0);
}

void TQXReportTableItemInfo::WriteBackgroundVisualizers(fw::TWriter& writer)
{
    // Each item goes with its class name, as the diagrams are of several kinds.
    auto builder = fw::Make<folian::TQXCollectionBuilder>(nullptr, *FBackgroundVisualizers);
    folian::TQXMemoryStream bytes;
    {
        folian::TQXWriter own(bytes);
        own.WriteCollection(*builder);
    }
    writer.WriteRawValue(bytes.View());
}

void TQXReportTableItemInfo::ReadBackgroundVisualizers(fw::TReader& reader)
{
    if (reader.NextValue() != fw::vaCollection)
        throw fw::EReadError("Invalid property value");
    VisualizersChanged();
    FBackgroundVisualizers->Clear();
    // The builder accepts only classes that descend from the collection's item class, the diagram base.
    auto builder = fw::Make<folian::TQXCollectionBuilder>(nullptr, *FBackgroundVisualizers);
    reader.ReadCollection(*builder);
    builder->BuildCollection();
}

void TQXReportTableCellData::DefineProperties(fw::TFiler& filer)
{
    folian::TQXTableCellData::DefineProperties(filer);
    visuals::DefineColorProperties(filer, {{"HighlightColor", &HighlightColor, DefaultHighlightColor}});
}

} // namespace tabulon
