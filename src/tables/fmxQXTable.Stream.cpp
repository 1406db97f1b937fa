// The components that carry a table through the framework's component stream, the cells entry "C" and the
// row entries, and the table's own entries under "T.".

#include "tables/fmxQXTable.Stream.h"

#include "tables/fmxQXTable.GridAccess.h"

#include "foundation/fmxQXStr.h"
#include "graphics/fmxQXFMisc.Objects.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicFuncsFM.h"
#include "graphics/fmxQXGraphicsFM.h"

#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwProperties.h"

#include <algorithm>

namespace folian {

namespace {

/// A cells entry may make at most one grid position for every `BytesPerPosition` bytes left in the stream,
/// beyond a fixed allowance. A cell entry takes at least ten bytes and a position covered by a merged cell
/// none, so this leaves room for grids in which most cells are merged, while a few bytes cannot ask for
/// millions of cells.
constexpr std::int64_t BytesPerPosition = 2;
constexpr std::int64_t PositionAllowance = 1024;

/// Neither no colour nor opaque: the alpha byte is stored apart.
bool HasOpacity(fw::TAlphaColor color)
{
    return color != 0 && color < 0xFF000000u;
}

[[noreturn]] void WrongEndOfCells()
{
    throw fw::EReadError(fw::UnicodeString(errReadCells));
}

/// The picture as a binary value: its file extension, then the picture with its size.
void WritePictureEntry(fw::TStream& stream, TQXGraphicHolder& holder)
{
    const auto ext = TQXGraphicHandler::GetGraphicExtByType(holder.GraphicType());
    const std::string bytes(ext.begin(), ext.end());
    const auto length = static_cast<std::int32_t>(bytes.size());
    stream.WriteBuffer(&length, 4);
    stream.WriteBuffer(bytes.data(), bytes.size());
    holder.SaveToStream(stream, true);
}

/// Reads what `WritePictureEntry` wrote; null for an empty value or a picture kind that is not known.
fw::Owned<TQXGraphicFM> ReadPictureEntry(fw::TStream& stream)
{
    if (stream.Position() >= stream.Size())
        return nullptr;
    std::int32_t length = 0;
    stream.ReadBuffer(&length, 4);
    if (length < 0 || length > stream.Size() - stream.Position())
        throw fw::EReadError("Invalid background picture");
    stream.Seek(length, fw::soCurrent);
    return QXFLoadPictureBinary2Ex(stream);
}

/// The row attributes written after the cells, one value per saved row.
struct RowEntry {
    const char* Name;
    bool (*HasValue)(const TQXTableRow& row);
    void (*Write)(const TQXTableRow& row, fw::TWriter& writer);
    void (*Read)(TQXTableRow& row, fw::TReader& reader);
};

constexpr RowEntry RowEntries[] = {
    {"RowVAlign", [](const TQXTableRow& row) { return row.FVAlign != qxcTop; },
        [](const TQXTableRow& row, fw::TWriter& writer) { writer.WriteInteger(row.FVAlign); },
        [](TQXTableRow& row, fw::TReader& reader) {
            const int value = reader.ReadInteger();
            if (value < 0 || value >= fw::EnumCount<TQXCellVAlign>())
                throw fw::EReadError("Invalid row alignment");
            row.FVAlign = TQXCellVAlign(value);
        }},
    {"RowPageBreakBefore", [](const TQXTableRow& row) { return row.FPageBreakBefore; },
        [](const TQXTableRow& row, fw::TWriter& writer) { writer.WriteBoolean(row.FPageBreakBefore); },
        [](TQXTableRow& row, fw::TReader& reader) { row.FPageBreakBefore = reader.ReadBoolean(); }},
    {"RowKeepTogether", [](const TQXTableRow& row) { return row.FKeepTogether; },
        [](const TQXTableRow& row, fw::TWriter& writer) { writer.WriteBoolean(row.FKeepTogether); },
        [](TQXTableRow& row, fw::TReader& reader) { row.FKeepTogether = reader.ReadBoolean(); }},
};

} // namespace

// --- The wrappers

TD::TD(fw::TComponent* owner) : fw::TComponent(owner) { }

void TD::Publish(fw::Properties<TD>& table)
{
    table.Add("c", &TD::FCell);
}

TQXTableSW::TQXTableSW(fw::TComponent* owner) : fw::TComponent(owner)
{
    // Not owned as a component: it would be written as a child record.
    FTD = fw::Make<TD>(nullptr);
    FTD->FQXTableSW = this;
}

void TQXTableSW::Publish(fw::Properties<TQXTableSW>& table)
{
    table.Add("T", &TQXTableSW::FTable);
}

void TQXTableSW::DefineProperties(fw::TFiler& filer)
{
    fw::TComponent::DefineProperties(filer);
    filer.DefineProperty(
        "C", [this](fw::TReader& reader) { CellsReader(reader); }, [this](fw::TWriter& writer) { CellsWriter(writer); },
        true);
    const auto& info = *FTable->StreamSaveInfo();
    // The heading rows (when saved), then the saved rows that the table has.
    std::vector<TQXTableRow*> saved;
    if (info.SaveHeadingRows)
        for (int r = 0; r < FTable->GetRealHeadingRowCount(); ++r)
            saved.push_back(TQXTableGridAccess::Grid(*FTable).Get(r));
    for (int r = info.TopRow; r < std::min(info.TopRow + info.RowCount, FTable->GetRowCount()); ++r)
        saved.push_back(TQXTableGridAccess::Grid(*FTable).Get(r));
    for (const auto& entry : RowEntries) {
        const bool hasData = std::any_of(saved.begin(), saved.end(), [&](auto* row) { return entry.HasValue(*row); });
        filer.DefineProperty(
            entry.Name,
            [this, &entry](fw::TReader& reader) {
                const auto& state = *FTable->StreamSaveInfo();
                reader.ReadListBegin();
                for (int r = state.TopRow; r < state.TopRow + state.RowCount; ++r)
                    entry.Read(*TQXTableGridAccess::Grid(*FTable).Get(r), reader);
                reader.ReadListEnd();
            },
            [saved, &entry](fw::TWriter& writer) {
                writer.WriteListBegin();
                for (auto* row : saved)
                    entry.Write(*row, writer);
                writer.WriteListEnd();
            },
            hasData);
    }
}

// --- The cells

void TQXTableSW::CellsWriter(fw::TWriter& writer)
{
    FTable->StartExport();
    fw::ScopeGuard endExport([this] { FTable->EndExport(); });
    auto& info = *FTable->StreamSaveInfo();
    const int headingRows = info.SaveHeadingRows ? FTable->GetRealHeadingRowCount() : 0;
    writer.WriteInteger(std::int64_t(info.RowCount) + headingRows);
    if (info.RowCount + headingRows <= 0)
        return;
    writer.WriteInteger(info.ColCount);
    writer.WriteListBegin();

    const int bottom = info.TopRow + info.RowCount;
    const int right = info.LeftCol + info.ColCount;
    // A cell that covers several positions of the rectangle from outside it is written once, at the first.
    const TQXTableCellData* lastInFirstCol = nullptr;
    auto writeCell = [&](TQXTableCellData& cell, int r, int c, int mr, int mc) {
        writer.WriteInteger(std::min(cell.FColSpan + mc - c, right - c));
        writer.WriteInteger(std::min(cell.FRowSpan + mr - r, bottom - r));
        // Saving a selection keeps the shape of the rectangle and the content of the selected cells only.
        const bool omitContent
            = info.SelectionOnly && !cell.State.Has(qxstDoNotSaveContent) && !FTable->IsCellSelected(mr, mc);
        if (omitContent)
            cell.State.Include(qxstDoNotSaveContent);
        FTD->FCell = &cell;
        fw::ScopeGuard forget([this, &cell, omitContent] {
            FTD->FCell = nullptr;
            if (omitContent)
                cell.State.Exclude(qxstDoNotSaveContent);
        });
        writer.WriteComponent(*FTD);
    };
    auto writeRow = [&](int r, bool heading) {
        const TQXTableCellData* lastInRow = nullptr;
        for (int c = info.LeftCol; c < right; ++c) {
            if (auto* cell = FTable->GetCells(r, c)) {
                // A page part's body cell writes the page of its content that the part shows.
                info.CellPage = 1;
                info.CellPtblQXData = nullptr;
                if (!heading && info.Part)
                    TQXTableItemInfo::PagePartCell(info.Part, r, c, info.CellPage, info.CellPtblQXData);
                fw::ScopeGuard forgetPage([&info] { info.CellPtblQXData = nullptr; });
                writeCell(*cell, r, c, r, c);
                continue;
            }
            if (heading || (r != info.TopRow && c != info.LeftCol))
                continue;
            int mr = 0;
            int mc = 0;
            auto* main = TQXTableGridAccess::Grid(*FTable).GetMainCell(r, c, mr, mc);
            if (!main || (mr >= info.TopRow && mc >= info.LeftCol) || main == lastInRow
                || (c == info.LeftCol && main == lastInFirstCol))
                continue;
            // A cell reaching into a page part's cut first row writes the page of its content shown there.
            info.CellPage = 1;
            info.CellPtblQXData = nullptr;
            if (info.Part)
                TQXTableItemInfo::PagePartCell(info.Part, mr, mc, info.CellPage, info.CellPtblQXData);
            fw::ScopeGuard forgetPage([&info] { info.CellPtblQXData = nullptr; });
            writeCell(*main, r, c, mr, mc);
            lastInRow = main;
            if (c == info.LeftCol)
                lastInFirstCol = main;
        }
    };
    for (int r = 0; r < headingRows; ++r)
        writeRow(r, true);
    for (int r = info.TopRow; r < bottom; ++r)
        writeRow(r, false);
    writer.WriteListEnd();
}

void TQXTableSW::CellsReader(fw::TReader& reader)
{
    auto& info = *FTable->StreamSaveInfo();
    FTable->ClearTemporal();
    const bool region = info.TopRow != 0 || info.LeftCol != 0 || info.NoReset;
    const int nRows = reader.ReadInteger();
    if (nRows == 0) {
        // Only a table that the stream may replace is emptied.
        if (!region)
            TQXTableGridAccess::Grid(*FTable).Reset(0, 0);
        info.RowCount = 0;
        info.ColCount = 0;
        return;
    }
    const int nCols = reader.ReadInteger();
    const std::int64_t positions = std::int64_t(nRows) * nCols;
    const std::int64_t remaining = reader.Stream().Size() - reader.Stream().Position();
    if (nRows < 0 || nCols < 0 || positions > remaining / BytesPerPosition + PositionAllowance)
        throw fw::EReadError("Invalid size of a table");
    if (region) {
        if (FTable->GetColCount() < std::int64_t(info.LeftCol) + nCols
            || FTable->GetRowCount() < std::int64_t(info.TopRow) + nRows)
            WrongEndOfCells();
    } else
        TQXTableGridAccess::Grid(*FTable).Reset(nRows, nCols);
    reader.ReadListBegin();
    info.RowCount = nRows;
    info.ColCount = nCols;
    for (int r = info.TopRow; r < info.TopRow + nRows; ++r)
        for (int c = info.LeftCol; c < info.LeftCol + nCols; ++c) {
            if (!FTable->GetCells(r, c))
                continue;
            if (reader.EndOfList())
                WrongEndOfCells();
            const int colSpan = reader.ReadInteger();
            const int rowSpan = reader.ReadInteger();
            if (colSpan != 1 || rowSpan != 1)
                TQXTableGridAccess::Grid(*FTable).MergeCells(r, c, colSpan, rowSpan, true, true);
            auto* cell = FTable->GetCells(r, c);
            try {
                cell->ResetProperties();
                FTD->FCell = cell;
                fw::ScopeGuard forget([this] { FTD->FCell = nullptr; });
                reader.ReadComponent(FTD.get());
                ++FTD->FCellCount;
            } catch (...) {
                info.LoadResult = false;
                throw;
            }
        }
    if (!reader.EndOfList())
        WrongEndOfCells();
    reader.ReadListEnd();
}

// --- The table's entries

void TQXTableItemInfo::DefineProperties(fw::TFiler& filer)
{
    TQXFullLineItemInfo::DefineProperties(filer);
    const bool savePictures = FStreamSaveInfo && FStreamSaveInfo->SavePictures;
    filer.DefineBinaryProperty(
        "BackgroundImg",
        [this](fw::TStream& stream) {
            auto picture = ReadPictureEntry(stream);
            SetBackgroundImage(picture.get());
        },
        [this](fw::TStream& stream) {
            if (auto* holder = GetBackgroundImageGraphicHolder())
                WritePictureEntry(stream, *holder);
        },
        HasBackgroundImage() && savePictures);

    static constexpr const char* colorNames[QXTableColorCount]
        = {"Color", "BorderColor", "BorderLightColor", "CellBorderColor", "CellBorderLightColor", "HeadingRowColor",
            "LastRowColor", "OddRowsColor", "EvenRowsColor", "FirstColumnColor", "LastColumnColor", "OddColumnsColor",
            "EvenColumnsColor", "VRuleColor", "HRuleColor", "CellOverrideColor"};
    for (int i = 0; i < QXTableColorCount; ++i) {
        auto& color = FColors[std::size_t(i)];
        filer.DefineProperty(
            colorNames[i], [&color](fw::TReader& reader) { color = ReadQXColorAsColor(reader); },
            [&color](fw::TWriter& writer) { WriteQXColorAsColor(color, writer); },
            StoreColorProperty(TQXTableColorProperty(i)));
    }

    filer.DefineBinaryProperty(
        "ColorsOpacity",
        [this](fw::TStream& stream) {
            std::uint8_t alpha[QXTableColorCount] = {};
            const auto count = std::min<std::int64_t>(QXTableColorCount, stream.Size() - stream.Position());
            stream.ReadBuffer(alpha, count);
            for (int i = 0; i < count; ++i)
                if (auto& color = FColors[std::size_t(i)]; color != 0)
                    color = (color & 0x00FFFFFFu) | (fw::TAlphaColor(alpha[i]) << 24);
        },
        [this](fw::TStream& stream) {
            std::uint8_t alpha[QXTableColorCount] = {};
            for (int i = 0; i < QXTableColorCount; ++i)
                alpha[i] = std::uint8_t(FColors[std::size_t(i)] >> 24);
            stream.WriteBuffer(alpha, sizeof alpha);
        },
        std::any_of(FColors.begin(), FColors.end(), HasOpacity));
}

void TQXTableItemInfo::DoOnReaderError(fw::TReader& /*reader*/, fw::UnicodeView message, bool& handled)
{
    static constexpr std::u16string_view unknown = u"does not exist";
    handled = message.find(unknown) != fw::UnicodeView::npos;
}

} // namespace folian
