// The table in the native format: its record of lines around the component stream, the table's own
// stream methods, and the hooks around loading and exporting.

#include "tables/fmxQXTable.Stream.h"

#include "document/fmxCQXData.Qxf.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFMisc.Items.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXStrFuncs.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Parts.h"

#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"

#include <charconv>

namespace folian {

namespace {

/// The read types of the stream line: text or binary, with picture bodies or without.
constexpr int ReadTypeTextNoPictures = 4;
// Neither of these two types is written by DoSaveQXF. ReadQXFLine switches to them when the
// picture line says "2".
constexpr int ReadTypeBinaryNoPictures = 5;

// Data that is null or has no root properties gives default options.
TQXFOptions QXFOptionsOf(TCustomQXData* qxData)
{
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    return root ? root->QXFOptions : TQXFOptions{};
}

// The wrapper only points to the table, so the table must outlive it.
fw::Owned<TQXTableSW> MakeWrapper(TQXTableItemInfo& table)
{
    auto wrapper = fw::Make<TQXTableSW>(nullptr);
    wrapper->FTable = &table;
    return wrapper;
}

// The caller must have a SaveStateScope open, because the outcome is looked up afterwards in
// LoadResult of that state.
void ReadTableStream(fw::TStream& stream, TQXTableItemInfo& table)
{
    auto wrapper = MakeWrapper(table);
    fw::TReader reader(stream);
    reader.OnError = &TQXTableItemInfo::DoOnReaderError;
    reader.ReadRootComponent(*wrapper);
}

/// Integers separated by blanks, as far as they go.
std::vector<int> ParseIntegers(std::string_view text)
{
    std::vector<int> values;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        while (p < end && *p == ' ')
            ++p;
        int value = 0;
        auto [next, error] = std::from_chars(p, end, value);
        // Stops at the first piece that is not a plain integer: "120 40x 7" gives only 120, since
        // 40 is not followed by a blank. Trailing blanks end the loop here too, as no digits are
        // left.
        if (error != std::errc() || (next < end && *next != ' '))
            break;
        values.push_back(value);
        p = next;
    }
    return values;
}

} // namespace

/// Gives the table a save state of its own for one save or load and puts the one it had back afterwards.
class TQXTableItemInfo::SaveStateScope {
public:
    // The former state is moved aside before the new one is set, so scopes can nest.
    explicit SaveStateScope(TQXTableItemInfo& table) : FTable(table), FKept(std::move(table.FStreamSaveInfo))
    {
        auto info = std::make_unique<TQXTableStreamSaveInfo>();
        // The new state starts out covering the whole table; callers narrow it to a part, a
        // selection or a rectangle.
        info->RowCount = table.GetRowCount();
        info->ColCount = table.GetColCount();
        table.FStreamSaveInfo = std::move(info);
    }
    // Runs on exceptions as well, so a failed save or load leaves no state behind.
    ~SaveStateScope() { FTable.FStreamSaveInfo = std::move(FKept); }
    // A copy would put the kept state back a second time, so copying is ruled out.
    SaveStateScope(const SaveStateScope&) = delete;
    SaveStateScope& operator=(const SaveStateScope&) = delete;

    // The reference is valid only until this scope ends.
    TQXTableStreamSaveInfo& Info() const { return *FTable.FStreamSaveInfo; }

private:
    TQXTableItemInfo& FTable;
    std::unique_ptr<TQXTableStreamSaveInfo> FKept;
};

// --- The record

void TQXTableItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo,
    const TQXUnicodeString& name, TQXMultiDrawItemPart* part, bool /*forceSameAsPrev*/, const TQXScreenAndDevice* sad)
{
    DoSaveQXF(stream, qxData, itemNo, aParaNo, name, part, sad, false);
}

// Passes no name, page part or device, so the record has an empty name line and no column widths.
void TQXTableItemInfo::SaveQXFSelection(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int paraNo)
{
    DoSaveQXF(stream, qxData, itemNo, paraNo, {}, nullptr, nullptr, true);
}

// Writes the record in a fixed order: header, name, extra properties, optional column widths,
// picture line, component stream. ReadQXFLine finds the last two by counting back from the line
// count, so nothing may be added after the picture line except the stream.
void TQXTableItemInfo::DoSaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& name, TQXMultiDrawItemPart* part, const TQXScreenAndDevice* psad, bool selectionOnly)
{
    const TQXFOptions options = QXFOptionsOf(qxData);
    const bool binary = options.Has(qxfoSaveBinary);
    const bool savePictures = options.Has(qxfoSavePicturesBody);
    // A page part of a printed table keeps its rows, with the heading rows, and the device's column widths.
    int partTopRow = 0;
    int partRowCount = 0;
    TQXTableItemFormattingInfo* partFmt = nullptr;
    const bool pagePart = part && PagePartRows(part, partTopRow, partRowCount, partFmt);
    const bool colWidths = pagePart && psad && partFmt;
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = StyleNo,
            .LineCount = GetQXFExtraPropertyCount() + 3 + (colWidths ? 1 : 0),
            .ReadType = binary ? qxfrtBinary : qxfrtText},
        SaveQXFHeaderTail(qxData));
    QXFWriteLine(stream, UnicodeStringToQXFString(name));
    SaveQXFExtraProperties(stream);
    if (colWidths) {
        // The order is device resolution, table width, then the column widths, as
        // SetExtraCustomProperty expects them.
        std::string line
            = "colwidths=" + std::to_string(psad->ppixDevice) + " " + std::to_string(fw::Round(partFmt->FWidth));
        for (int c = 0; c < partFmt->ColWidths.Count(); ++c)
            line += " " + std::to_string(fw::Round(partFmt->ColWidths[c]));
        QXFWriteLine(stream, line);
    }
    QXFWriteLine(stream, savePictures ? "1" : "2");

    // Opened only now, after the header and the text lines, and kept until the component stream
    // has been written.
    SaveStateScope scope(*this);
    auto& info = scope.Info();
    info.SavePictures = savePictures;
    if (pagePart) {
        info.Part = part;
        info.SaveHeadingRows = true;
        info.TopRow = partTopRow;
        info.RowCount = partRowCount;
    }
    if (selectionOnly) {
        info.SelectionOnly = true;
        int topRow = 0, leftCol = 0, colSpan = 0, rowSpan = 0;
        // Without normalized bounds the state keeps its rows and columns, and only SelectionOnly
        // tells that this is a selection.
        if (GetNormalizedSelectionBounds(false, topRow, leftCol, colSpan, rowSpan)) {
            info.TopRow = topRow;
            info.LeftCol = leftCol;
            info.RowCount = rowSpan;
            info.ColCount = colSpan;
        }
    }
    // A rectangle that leaves cells out is a fragment: what belongs to the whole table stays behind.
    const bool fragment = selectionOnly && info.RowCount > 0 && info.ColCount > 0
        && (info.RowCount < GetRowCount() || info.ColCount < GetColCount()) && !FState.Has(qxtsSavingFragment);
    // Set only if it was not set already, so that the guard below never clears a mark that an
    // outer save has made. A selection of 2 by 2 cells in a table of 5 by 3 is a fragment; one
    // that covers all 5 by 3 is not.
    if (fragment)
        FState.Include(qxtsSavingFragment);
    fw::ScopeGuard endFragment([&] {
        if (fragment)
            FState.Exclude(qxtsSavingFragment);
    });
    // The stream is gathered in memory first, because the text form turns it as a whole into one
    // line.
    auto wrapper = MakeWrapper(*this);
    TQXMemoryStream bytes;
    fw::TWriter(bytes).WriteRootComponent(*wrapper);
    if (binary)
        QXFSaveStreamToStream(bytes, stream);
    else
        QXFWriteLine(stream, QXFStream2TextString(bytes));
}

bool TQXTableItemInfo::ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
    TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
    bool& assStyleNameUsed, int pixelsPerInch)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (lineNo == 0) {
        name = QXFStringToUnicodeString(s, utf8Strings, style ? style->DefCodePage() : 0);
        return true;
    }
    if (lineNo < lineCount - 2)
        return TQXFullLineItemInfo::ReadQXFLine(s, qxData, readType, lineNo, lineCount, name, readMode, readState,
            utf8Strings, utf8Complete, assStyleNameUsed, pixelsPerInch);
    if (lineNo == lineCount - 2) {
        // Tells the caller that the next piece is binary data and not a line of text.
        if (readType == qxfrtBinary)
            readMode = rmBeforeBinary;
        // The finding is kept in readType, a reference, so that the call for the last line knows
        // whether pictures are absent. Values other than "2" leave the type as it is.
        if (s == "2")
            readType = readType == qxfrtBinary ? ReadTypeBinaryNoPictures
                : readType == qxfrtText        ? ReadTypeTextNoPictures
                                               : readType;
        return true;
    }
    if (lineNo != lineCount - 1)
        return true;

    TQXMemoryStream bytes;
    if (readType == qxfrtText || readType == ReadTypeTextNoPictures) {
        if (!QXFTextString2Stream(s, bytes))
            return false;
    } else if (readType == qxfrtBinary || readType == ReadTypeBinaryNoPictures)
        bytes.WriteBytes(s);
    else
        return false;
    // Filling the stream has left its position at the end, so it goes back to the start for the
    // reader.
    bytes.SetPosition(0);
    {
        // The inner block ends the save state before the pictures are asked for.
        SaveStateScope scope(*this);
        try {
            ReadTableStream(bytes, *this);
        } catch (const fw::Exception&) {
            return false;
        }
        // The reader can finish without an exception and still have marked the load as failed.
        if (!scope.Info().LoadResult)
            return false;
    }
    if (readType == ReadTypeTextNoPictures || readType == ReadTypeBinaryNoPictures)
        if (TQXDataRootEvents* events = qxData ? qxData->GetRootEvents() : nullptr) {
            // Row and column -1 stand for the table itself. Its request carries the name of the
            // item, while the requests for cells have an empty name and are told apart by row and
            // column.
            auto picture = events->QXFPictureNeeded(name, this, -1, -1, false);
            SetBackgroundImage(picture.get());
            for (int r = 0; r < GetRowCount(); ++r)
                for (int c = 0; c < GetColCount(); ++c)
                    if (auto* cell = GetCells(r, c)) {
                        auto cellPicture = events->QXFPictureNeeded({}, this, r, c, false);
                        cell->SetBackgroundImage(cellPicture.get());
                    }
        }
    // The stream was the last line of the record, so there is nothing left to read for this item.
    readState = rstSkip;
    return true;
}

// Goes into the line count of the header, so it must use the same condition as
// SaveQXFExtraProperties.
int TQXTableItemInfo::GetQXFExtraPropertyCount()
{
    return TQXFullLineItemInfo::GetQXFExtraPropertyCount() + (FBackgroundImageFileName.empty() ? 0 : 1);
}

void TQXTableItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TQXFullLineItemInfo::SaveQXFExtraProperties(stream);
    if (!FBackgroundImageFileName.empty())
        WriteQXFExtraStrPropertyStr(stream, qxespImageFileName, FBackgroundImageFileName);
}

bool TQXTableItemInfo::SetExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value)
{
    if (prop != qxespImageFileName)
        return TQXFullLineItemInfo::SetExtraStrProperty(prop, value);
    FBackgroundImageFileName = value;
    return true;
}

bool TQXTableItemInfo::GetExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value) const
{
    if (prop != qxespImageFileName)
        return TQXFullLineItemInfo::GetExtraStrProperty(prop, value);
    value = FBackgroundImageFileName;
    return true;
}

bool TQXTableItemInfo::SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value)
{
    if (name != "colwidths")
        return false;
    // Replaces widths stored earlier even when the new value turns out to be unusable.
    FStoredColWidths = std::make_unique<TQXTableStoredColWidths>();
    std::string text;
    // Characters outside ASCII become '?', which ends the number list in ParseIntegers.
    for (auto unit : value)
        text += unit < 0x80 ? char(unit) : '?';
    const auto values = ParseIntegers(text);
    // "96 500 200 300" gives device resolution 96, table width 500 and two columns of 200 and 300.
    // With fewer than two numbers nothing is filled in, yet the property counts as handled.
    if (values.size() >= 2) {
        FStoredColWidths->ppxDevice = values[0];
        FStoredColWidths->TableWidth = values[1];
        for (std::size_t i = 2; i < values.size(); ++i)
            FStoredColWidths->ColWidths.Add(values[i]);
    }
    return true;
}

// --- The table's own streams

void TQXTableItemInfo::SaveToStream(fw::TStream& stream)
{
    SaveRowsToStream(stream, 0, GetRowCount(), false);
}

// Takes whole rows: index is the first row, and the rectangle spans all columns.
void TQXTableItemInfo::SaveRowsToStream(fw::TStream& stream, int index, int count, bool fragmentOnly)
{
    SaveRectangleToStream(stream, index, 0, count, GetColCount(), false, fragmentOnly);
}

void TQXTableItemInfo::SaveRectangleToStream(
    fw::TStream& stream, int topRow, int leftCol, int rowCount, int colCount, bool selectionOnly, bool fragmentOnly)
{
    // A save or load of this table is already running, and a second one from outside is refused.
    if (FStreamSaveInfo)
        throw EFolianError(errQXError);
    // Empty rectangles pass, and the end of the rectangle may coincide with the edge of the table.
    if (topRow < 0 || leftCol < 0 || rowCount < 0 || colCount < 0 || topRow + rowCount > GetRowCount()
        || leftCol + colCount > GetColCount())
        throw EFolianError(errInvalidIndex);
    SaveStateScope scope(*this);
    auto& info = scope.Info();
    info.SavePictures = QXFOptionsOf(FRows->FMainQXData).Has(qxfoSavePicturesBody);
    info.TopRow = topRow;
    info.LeftCol = leftCol;
    info.RowCount = rowCount;
    info.ColCount = colCount;
    info.SelectionOnly = selectionOnly;
    const bool hadFragment = FState.Has(qxtsSavingFragment);
    if (fragmentOnly)
        FState.Include(qxtsSavingFragment);
    // Clears the mark only if it was not set on entry, so an enclosing fragment save keeps it.
    fw::ScopeGuard restore([&] {
        if (!hadFragment)
            FState.Exclude(qxtsSavingFragment);
    });
    auto wrapper = MakeWrapper(*this);
    fw::TWriter(stream).WriteRootComponent(*wrapper);
}

// Reads a bare component stream, without the record lines that ReadQXFLine handles. Failure is
// thrown here and not returned.
void TQXTableItemInfo::LoadFromStreamEx(fw::TStream& stream, int startRow, int startCol, bool allowReset)
{
    if (FStreamSaveInfo)
        throw EFolianError(errQXError);
    SaveStateScope scope(*this);
    auto& info = scope.Info();
    info.TopRow = startRow;
    info.LeftCol = startCol;
    // The scope has filled in the present size of the table; for loading at a start cell these
    // counts begin at zero.
    info.RowCount = 0;
    info.ColCount = 0;
    info.NoReset = !allowReset;
    TCustomQXData* holder = FRows->FMainQXData;
    if (holder)
        holder->SetQXFUseUnits(true);
    // Destroyed before the scope above, so the units mode is switched off first and then the
    // former state comes back. This also happens when reading throws.
    fw::ScopeGuard useUnits([holder] {
        if (holder)
            holder->SetQXFUseUnits(false);
    });
    ReadTableStream(stream, *this);
    if (!info.LoadResult)
        throw fw::EReadError(fw::UnicodeString(errReadCells));
}

// --- Loading and exporting

void TQXTableItemInfo::BeforeLoading(TQXLoadFormat fileFormat)
{
    // The first group of formats drops the just created mark; text, Markdown and URL leave it as
    // it is.
    switch (fileFormat) {
    case qxlfHTML:
    case qxlfRTF:
    case qxlfQXF:
    case qxlfDocX:
    case qxlfOther:
        FState.Exclude(qxtsJustCreated);
        break;
    case qxlfText:
    case qxlfMarkdown:
    case qxlfURL:
        break;
    }
}

void TQXTableItemInfo::AfterLoadingEx(TQXLoadFormat fileFormat, int firstRow, int rowCount)
{
    // Limits the range to existing rows: in a table of 5 rows, firstRow 3 with rowCount 4 handles
    // rows 3 and 4.
    const int last = std::min(firstRow + rowCount, GetRowCount());
    for (int r = std::max(firstRow, 0); r < last; ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (auto* cell = GetCells(r, c)) {
                // Works on what GetQXData returns, not on the cell directly, as Do_ClearCells does
                // when it reads the styles.
                auto* live = cell->GetQXData();
                for (int i = 0; i < live->GetItemCount(); ++i) {
                    // The item is announced before its own AfterLoading runs. The count is asked
                    // again on each turn of the loop.
                    live->DoOnAddSpecialItem(i);
                    live->GetItem(i)->AfterLoading(fileFormat);
                }
            }
}

void TQXTableItemInfo::StartExport()
{
    // A counter and not a flag, so exports may nest; each call needs its own EndExport.
    ++BusyCount;
}

void TQXTableItemInfo::EndExport()
{
    --BusyCount;
}

} // namespace folian
