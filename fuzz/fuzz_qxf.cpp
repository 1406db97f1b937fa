// Native-format documents, text and binary: the bytes are loaded into a document, inserted into another
// that has text, and appended to it. Whatever loaded is written again in both storage modes, and what was
// written must load back. Then the bytes are loaded into a viewer, formatted, painted, printed and saved,
// and the saved RTF must load again. A damaged stream may fail to load, but must neither crash nor hang.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"

#include "framework/core/fwStream.h"

#include <cstdlib>
#include <memory>

namespace {

using namespace folian;

/// A viewer's root document without the viewer: its own style sheet and root properties.
class FuzzDocument : public TCustomQXData {
    FW_CLASS(FuzzDocument, TCustomQXData)

public:
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<TQXDataRootProperties> Properties = fw::Make<TQXDataRootProperties>(nullptr);
    TQXFlags Flags{qxflRoot};
    using TCustomQXData::Items;

    TQXFlags GetFlags() const override { return Flags; }
    void SetFlags(TQXFlags value) override { Flags = value; }
    TQXStyle* GetQXStyle() override { return Style.get(); }
    TQXDataRootProperties* GetRootProperties() override { return Properties.get(); }

    // The special lists of the tree, made on demand and dropped when emptied, as a viewer's root data does.
    std::unique_ptr<TQXSeqList> Seqs;
    fw::Owned<TQXMarkerList> Markers;
    std::unique_ptr<TQXPrintFieldList> Fields;
    TQXSeqList* GetSeqList(bool allowCreate) override
    {
        if (!Seqs && allowCreate)
            Seqs = std::make_unique<TQXSeqList>();
        return Seqs.get();
    }
    TQXMarkerList* GetMarkers(bool allowCreate) override
    {
        if (!Markers && allowCreate)
            Markers = fw::Make<TQXMarkerList>();
        return Markers.get();
    }
    TQXPrintFieldList* GetPrintFieldList(bool allowCreate) override
    {
        if (!Fields && allowCreate)
            Fields = std::make_unique<TQXPrintFieldList>();
        return Fields.get();
    }
    void DestroySeqList() override { Seqs.reset(); }
    void DestroyMarkers() override { Markers.reset(); }
    void DestroyPrintFieldList() override { Fields.reset(); }
};

/// Appends an item of the kind; text items take `text`, others take it as their name.
void Add(FuzzDocument& doc, int kind, const TQXUnicodeString& text, bool newPara, const TQXTag& tag = {})
{
    auto item = CreateFolianItem(kind, &doc);
    item->ParaNo = 0;
    if (!newPara && doc.GetItemCount() > 0)
        item->SetSameAsPrev(true);
    item->Tag = tag;
    doc.Items()->AddObject(text, std::move(item));
}

fw::RawByteString Saved(TCustomQXData& doc, bool binary)
{
    TQXFOptions& options = doc.GetRootProperties()->QXFOptions;
    if (binary)
        options.Include(qxfoSaveBinary);
    else
        options.Exclude(qxfoSaveBinary);
    fw::TMemoryStream stream;
    if (!doc.SaveQXFToStream(stream, false, 0, nullptr, nullptr, true))
        std::abort();
    return fw::RawByteString(stream.View());
}

/// What loads is written as a page by both writers, as HTML and XHTML, with its pictures inline, and each
/// page reads back.
void SaveAsPages(TCustomQXData& doc)
{
    fuzz::Window again;
    for (TQXHTMLSavingType type : {qxhtmlstNormal, qxhtmlstSimplified})
        for (TQXHTMLVersion version : {qxhtmlvHTML, qxhtmlvXHTML}) {
            TQXHTMLSavingData data;
            data.HTMLSavingType = type;
            data.HTMLVersion = version;
            data.ImageOptions = {qxhtmlsioInlineImages};
            fw::TMemoryStream stream;
            bool ok = type == qxhtmlstNormal ? doc.SaveHTMLToStreamEx(stream, 0, nullptr, data, qxhtmlspComplete)
                                             : doc.SaveHTMLToStream(stream, 0, nullptr, data, qxhtmlspComplete);
            if (!ok || data.Level != 0 || data.ListIndexes.Count() != 0)
                std::abort();
            fuzz::ReadPageBack(again, stream.View());
        }
}

void Load(TCustomQXData& doc, fw::ByteView bytes, bool mustLoad)
{
    fw::TByteViewStream stream(bytes);
    fw::TAlphaColor color = 0;
    if (!doc.LoadQXFFromStream(stream, color, nullptr, nullptr, nullptr, nullptr) && mustLoad)
        std::abort();
}

/// Documents may hold tables.
void RegisterTables()
{
    static const bool registered = (QXTableUnitStartup(), true);
    (void)registered;
}

/// A table with merged cells, colours with and without alpha, row attributes, a rotated cell and a table
/// nested in a cell.
fw::Owned<TCustomQXItemInfo> SeedTable(TCustomQXData& doc)
{
    auto table = QXCreateTableItem(&doc, 3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            auto* cell = table->GetCells(r, c);
            cell->Clear();
            cell->AddNL(u"cell", 0, 0);
        }
    table->MergeCells(0, 0, 2, 2, true);
    table->SetColor(qxtcColor, 0x80FFFFFF);
    table->SetBorderWidth(2);
    table->SetIntegerProperty(qxtipHeadingRowCount, 1);
    table->SetRowVAlign(qxcBottom, 2);
    table->SetRowKeepTogether(true, 2);
    auto* rotated = table->GetCells(0, 2);
    rotated->FRotation = qxrot90;
    rotated->SetColor(0x40102030);
    auto nested = QXCreateTableItem(&doc, 1, 2);
    auto* holder = table->GetCells(2, 1);
    holder->Clear();
    holder->AddItem({}, fw::Owned<TCustomQXItemInfo>(nested.release()));
    return fw::Owned<TCustomQXItemInfo>(table.release());
}

/// A table that the structural operations shaped: a five-column span split in two, a span grown over inserted
/// rows, a row moved past it, a column deleted through spans, and a row whose positions are all covered.
fw::Owned<TCustomQXItemInfo> SeedReshapedTable(TCustomQXData& doc)
{
    auto table = QXCreateTableItem(&doc, 4, 5);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c) {
            auto* cell = table->GetCells(r, c);
            cell->Clear();
            cell->AddNL(c % 2 == 0 ? u"even" : u"odd", 0, 0);
        }
    table->MergeCells(0, 0, 5, 1, true);
    table->Select(0, 0, 0, 0);
    table->SplitSelectedCellsVertically(2);
    table->MergeCells(1, 1, 1, 3, true);
    table->InsertRows(2, 2, 1, false);
    table->MoveRows(0, 1, 5);
    table->DeleteCols(2, 1, true, false);
    table->MergeCells(0, 2, 2, 2, true);
    return fw::Owned<TCustomQXItemInfo>(table.release());
}

/// A table of many rows with a heading row, a cell of many lines merged down over five rows, and a row that
/// asks for a page break before it.
fw::Owned<TCustomQXItemInfo> SeedTableOverPages(TCustomQXData& doc)
{
    auto table = QXCreateTableItem(&doc, 24, 2);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 2; ++c) {
            auto* cell = table->GetCells(r, c);
            cell->Clear();
            cell->AddNL(u"row", 0, 0);
        }
    auto* tall = table->GetCells(3, 0);
    for (int i = 0; i < 60; ++i)
        tall->AddNL(u"line", 0, 0);
    table->MergeCells(3, 0, 1, 5, true);
    table->SetIntegerProperty(qxtipHeadingRowCount, 1);
    table->SetRowPageBreakBefore(true, 15);
    return fw::Owned<TCustomQXItemInfo>(table.release());
}

void Run(fw::ByteView data)
{
    RegisterTables();
    auto doc = fw::Make<FuzzDocument>();
    doc->GetRootProperties()->QXFOptions.Include(qxfoConvUnknownStylesToZero);
    Load(*doc, data, false);
    SaveAsPages(*doc);
    for (bool binary : {false, true}) {
        fw::RawByteString written = Saved(*doc, binary);
        Load(*fw::Make<FuzzDocument>(), written, true);
    }

    auto target = fw::Make<FuzzDocument>();
    Add(*target, 0, u"before", true);
    Add(*target, 0, u"after", true);
    fw::TAlphaColor color = 0;
    fw::TByteViewStream inserted(data);
    target->InsertQXFFromStream(inserted, 1, color, nullptr, nullptr, false, nullptr, nullptr);
    fw::TByteViewStream appended(data);
    target->AppendQXFFromStream(appended, -1, color, nullptr);
    Saved(*target, true);

    fw::RawByteString rtf;
    {
        fuzz::Window window;
        window.Viewer->SetQXFOptions(window.Viewer->QXFOptions() + TQXFOptions{qxfoConvUnknownStylesToZero});
        fuzz::Tolerate([&] {
            // A damaged stream answers false and keeps what was read: that is shown and saved as well.
            fw::TByteViewStream stream(data);
            window.Viewer->LoadQXFFromStream(stream);
            window.FormatAndPaint();
            rtf = fuzz::PrintAndSave(*window.Viewer);
        });
    }
    if (!rtf.empty())
        fuzz::ReadRTFBack(rtf);
}

std::vector<fw::RawByteString> Seeds()
{
    auto doc = fw::Make<FuzzDocument>();
    Add(*doc, 0, u"first paragraph", true);
    Add(*doc, 1, u"continued", false, u"tag");
    doc->InsertCheckpoint(1, {}, u"middle", false);
    Add(*doc, 0, u"second \u00E4\u4E2D", true);
    Add(*doc, qxikBreak, {}, true);
    doc->AddNamedCheckpoint(u"end");
    doc->GetRootProperties()->GetDocProperties()->Add(u"Title=Seed");

    RegisterTables();
    auto tables = fw::Make<FuzzDocument>();
    Add(*tables, 0, u"before the table", true);
    tables->Items()->AddObject({}, SeedTable(*tables));
    Add(*tables, 0, u"after the table", true);
    tables->Items()->AddObject({}, SeedReshapedTable(*tables));
    tables->Items()->AddObject({}, SeedTableOverPages(*tables));

    // A stored document may hold markers at levels that their list lacks.
    auto lists = fw::Make<FuzzDocument>();
    lists->Style->ListStyles()->Add()->Levels()->Add();
    for (int level : {0, 3, 100000, 0}) {
        lists->Items()->AddObject({}, fw::Make<TQXMarkerItemInfo>(lists.get(), 0, level, 1, false));
        Add(*lists, 0, u"item", false);
    }
    return {Saved(*doc, false), Saved(*doc, true), Saved(*tables, false), Saved(*tables, true), Saved(*lists, false)};
}

const fuzz::Entry entry("qxf", Run, Seeds);

} // namespace
