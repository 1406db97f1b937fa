// A table as RTF rows. A top-level table writes each row as "{\pard\intbl <cells> <row definition>\row}",
// with the definition also before the cells; a table inside a cell writes nested rows whose definition
// stands once, in "{\*\nesttableprops ...\nestrow}". Each cell is its document, written one level deeper.
// The table's own preferred widths go into private words that this system's reader takes as stored.

#include "formats/rtf/fmxQXRTFWrite.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXCanvasFM.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace folian {

namespace {

// Layout width used by QXPrepareTableLayout when the containing document offers no positive width.
constexpr float FallbackDocWidth = 600;

/// A sum of twips as an RTF word takes it: a table read from a file may hold lengths that only add up past
/// the range of `int`.
int Saturate(std::int64_t value)
{
    // Clamping comes before the cast, since converting an out-of-range value directly would lose
    // its magnitude.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// The state of one table's `SaveRTF`.
struct TableRTFWriter {
    // The writer holds references and owns nothing, so it must not outlive the SaveRTF call that
    // creates it.
    TQXTableItemInfo& Table;
    TQXStyle& Style;
    TCustomQXData& Doc;
    fw::TStream& Stream;
    TQXRTFSavingData& Data;
    // 0 for a table in the main text. Any higher value selects the nested row form, and cell
    // documents are written at Level + 1.
    int Level = 0;
    // Both spacing flags are false when cells touch the frame in that direction; SaveBorder then
    // omits the table's own sides and widens the outer cells' borders instead.
    bool HasBorderSpacingH = false;
    bool HasBorderSpacingV = false;
    int TableIndentTw = 0;
    TQXAlignment Alignment = qxaLeft;

    // Takes a double so that callers can add several lengths first; the sum is rounded to a whole
    // style unit once, before conversion.
    int Twips(double v) const { return Style.GetAsTwips(static_cast<TQXStyleLength>(std::llround(v))); }
    void Write(std::string_view s) { Stream.WriteBytes(s); }
    // Gives -1 when there are no colour tables. Callers check for a negative index and then write
    // no colour word.
    int ColorIndex(fw::TAlphaColor color) const { return Data.RTFTables ? Data.RTFTables->GetColorIndex(color) : -1; }
    int LastRow() const { return Table.GetRowCount() - 1; }
    int LastCol() const { return Table.GetColCount() - 1; }

    void WriteRows(bool hiddenParent, TQXRTFDocType docType);
    void WriteRowProperties(int r, bool nested);
    void WriteRowSpacing(int r);
    void WriteRowWidth();
    void WriteCellProperties(int r, int c);
    void SaveBorder(TQXTableBorderStyle borderStyle, TQXStyleLength width, fw::TAlphaColor color,
        fw::TAlphaColor lightColor, const TQXBooleanRect* visible, std::string_view prefix, int mainRow, int mainCol,
        const TQXTableCellData* cell);
    TQXAnsiString BorderString(TQXTableBorderStyle borderStyle, int width, fw::TAlphaColor color) const;
};

TQXAnsiString TableRTFWriter::BorderString(TQXTableBorderStyle borderStyle, int width, fw::TAlphaColor color) const
{
    // Inset and outset borders carry no colour, since the reader shades them itself. The remaining
    // styles become a plain single line, and any raised or lowered effect comes from the colour
    // SaveBorder passes for each side.
    switch (borderStyle) {
    case qxtbRaised:
        return fw::Format("\\brdroutset\\brdrw%d", width);
    case qxtbLowered:
        return fw::Format("\\brdrinset\\brdrw%d", width);
    default: {
        // A colour without a number (none set) leaves the reader's default rather than naming colour -1.
        TQXAnsiString result = fw::Format("\\brdrs\\brdrw%d", width);
        if (int index = ColorIndex(color); index >= 0)
            result += fw::Format("\\brdrcf%d", index);
        return result;
    }
    }
}

void TableRTFWriter::SaveBorder(TQXTableBorderStyle borderStyle, TQXStyleLength width, fw::TAlphaColor color,
    fw::TAlphaColor lightColor, const TQXBooleanRect* visible, std::string_view prefix, int mainRow, int mainCol,
    const TQXTableCellData* cell)
{
    if (width <= 0)
        return;
    const int w = Twips(width);
    // `lt` colours the left and top sides, `rb` the right and bottom. A raised border has the
    // light colour at left and top, a lowered one at right and bottom.
    fw::TAlphaColor lt = color, rb = color;
    if (borderStyle == qxtbRaisedColor) {
        lt = lightColor;
        rb = color;
    } else if (borderStyle == qxtbLoweredColor) {
        lt = color;
        rb = lightColor;
    }
    // WriteRowProperties passes -1 for row and column to mark the table's own frame.
    const bool isCell = mainRow >= 0;
    if (isCell) {
        if (HasBorderSpacingH)
            Write(fw::Format("\\trbrdrh%s", BorderString(borderStyle, w, lt)));
        if (HasBorderSpacingV)
            Write(fw::Format("\\trbrdrv%s", BorderString(borderStyle, w, lt)));
    }
    // Where cells touch the frame, the frame is folded into the outer cells' borders.
    const bool frame = Table.BorderWidth() > 0;
    // What an outer cell's border must absorb when there is no gap to the frame. With a frame of
    // 15 twips and a border spacing of 30 this is 45, so a cell border of 15 is written as 60.
    const int frameH = frame ? Saturate(std::int64_t{Twips(Table.BorderWidth())} + Twips(Table.BorderHSpacing())) : 0;
    const int frameV = frame ? Saturate(std::int64_t{Twips(Table.BorderWidth())} + Twips(Table.BorderVSpacing())) : 0;
    auto side = [&](bool visibleSide, bool tableNeeds, bool widen, int extra, char letter, fw::TAlphaColor sideColor) {
        // A cell side is written unless it is explicitly hidden, and a null `visible` hides
        // nothing. A table side needs visibility and spacing as well, because without spacing the
        // cells draw the frame.
        if (isCell ? !(visible == nullptr || visibleSide) : !(tableNeeds && visibleSide))
            return;
        const int d = isCell && widen ? Saturate(std::int64_t{w} + extra) : w;
        Write(fw::Format(
            "\\%sbrdr%s%s", TQXAnsiString(prefix), TQXAnsiString(1, letter), BorderString(borderStyle, d, sideColor)));
    };
    // The spans let a merged cell count as an outer one: starting in column 2 with a span of 2, it
    // ends in column 2 + 2 - 1 = 3 and touches the right frame if that is the last column.
    const int colSpan = cell ? cell->FColSpan : 1;
    const int rowSpan = cell ? cell->FRowSpan : 1;
    const bool v = visible != nullptr;
    side(!v || visible->Left, HasBorderSpacingH, mainCol == 0 && !HasBorderSpacingH && frame, frameH, 'l', lt);
    side(!v || visible->Top, HasBorderSpacingV, mainRow == 0 && !HasBorderSpacingV && frame, frameV, 't', lt);
    side(!v || visible->Right, HasBorderSpacingH, mainCol + colSpan - 1 >= LastCol() && !HasBorderSpacingH && frame,
        frameH, 'r', rb);
    side(!v || visible->Bottom, HasBorderSpacingV, mainRow + rowSpan - 1 >= LastRow() && !HasBorderSpacingV && frame,
        frameV, 'b', rb);
}

void TableRTFWriter::WriteRowSpacing(int r)
{
    // Neighbouring cells each contribute half of the gap, so a spacing of 60 twips is written as
    // 30 on either side.
    const int s = fw::Round(Twips(Table.CellHSpacing()) / 2.0);
    // The `\trspdf` words give the unit: 3 means twips, 0 makes the reader ignore the value.
    const int f = Table.CellHSpacing() > 0 ? 3 : 0;
    Write(fw::Format("\\trspdl%d\\trspdfl%d\\trspdr%d\\trspdfr%d", s, f, s, f));
    auto half = [&](TQXStyleLength v) { return fw::Round(Twips(v) / 2.0); };
    // The first row's top and the last row's bottom face the frame, so they take the border
    // spacing instead of the cell spacing.
    const TQXStyleLength top = r == 0 ? Table.BorderVSpacing() : Table.CellVSpacing();
    Write(fw::Format("\\trspdt%d\\trspdft%d", half(top), top > 0 ? 3 : 0));
    const TQXStyleLength bottom = r == LastRow() ? Table.BorderVSpacing() : Table.CellVSpacing();
    Write(fw::Format("\\trspdb%d\\trspdfb%d", half(bottom), bottom > 0 ? 3 : 0));
}

void TableRTFWriter::WriteRowWidth()
{
    // The sign selects the form: negative is a percentage, zero an automatic width, positive a
    // length. RTF wants percentages in fiftieths, so -50 is written as 2500. A positive length has
    // the frame's width added on both sides and is written as at least 1 twip.
    const TQXHTMLLength best = Table.BestWidth();
    if (best < 0)
        Write(fw::Format("\\trftsWidth2\\trwWidth%d", static_cast<int>(-std::int64_t(best) * 50)));
    else if (best == 0) {
        if (FolianTableDefaultRTFAutofit || Table.Options().Has(qxtoRTFAllowAutofit))
            Write("\\trftsWidth1\\trautofit1");
        else {
            // Without autofit an automatic width is written as the laid-out pixel width, less the
            // cell border on both sides: 9000 twips with a border of 15 become 8970.
            const int width = QX_UnitsToTwips(Table.GetWidth(&Style, Table.GetPixelsPerInch(), Table.MinLineWidth()),
                qxuPixels, Table.GetPixelsPerInch());
            Write(fw::Format(
                "\\trftsWidth3\\trwWidth%d", Saturate(width - 2 * std::int64_t{Twips(Table.CellBorderWidth())})));
        }
    } else
        Write(fw::Format("\\trftsWidth3\\trwWidth%d", std::max(Twips(double(best) + 2.0 * Table.BorderWidth()), 1)));
}

void TableRTFWriter::WriteCellProperties(int r, int c)
{
    int mr = 0, mc = 0;
    // GetMainCell finds the cell that covers this grid position. When it starts in an earlier
    // column, its definition has already been written with the full column span, so nothing
    // follows here. Positions below the first row of a row span still need a definition of their
    // own.
    TQXTableCellData* m = Table.Rows()->GetMainCell(r, c, mr, mc);
    if (!m || mc < c)
        return;
    // No cell is stored at a position covered from above, so a null here means the continuation of
    // a vertical merge.
    TQXTableCellData* own = Table.GetCells(r, c);
    if (!own)
        Write("\\clvmrg");
    else if (own->FRowSpan > 1)
        Write("\\clvmgf");
    if (own) {
        const TQXHTMLLength best = own->FBestWidth;
        if (best < 0)
            Write(fw::Format("\\clftsWidth2\\clwWidth%d", static_cast<int>(-std::int64_t(best) * 50)));
        else if (best == 0)
            Write("\\clftsWidth1");
        else if (Table.Options().Has(qxtoRTFSaveCellPixelBestWidth))
            Write(fw::Format("\\clftsWidth3\\clwWidth%d",
                Twips(double(best) + 2.0 * (double(Table.CellHPadding()) + Table.CellBorderWidth())
                    + std::min<TQXStyleLength>(0, Table.CellHSpacing()))));
        else
            Write(fw::Format("\\clftsWidth3\\clwWidth%d",
                Saturate(std::int64_t{QX_UnitsToTwips(own->FWidth, qxuPixels, Table.GetPixelsPerInch())}
                    + Twips(std::min<double>(0, Table.CellHSpacing()) + 2.0 * Table.CellBorderWidth()))));
        // Percentages stay as they are; only lengths follow the sheet's units.
        const bool pixels = Style.Units() == qxstuPixels;
        auto tw = [&](TQXStyleLength v) { return pixels || v < 0 ? int(v) : Twips(v); };
        // The word itself tells the reader the unit, pixels or twips, so the name and the
        // converted value have to be chosen by the same test.
        Write(fw::Format(pixels ? "\\foliancbw%d\\foliancbh%d" : "\\foliancbwtw%d\\foliancbhtw%d", tw(own->FBestWidth),
            tw(own->FBestHeight)));
    }
    switch (m->GetRealRotation(false)) {
    case qxrot90:
        Write("\\cltxtbrl");
        break;
    case qxrot270:
        Write("\\cltxbtlr");
        break;
    default:
        break;
    }
    // A cell colour of 0 means unset and falls back to the table's.
    const fw::TAlphaColor color = m->FBorderColor ? m->FBorderColor : Table.GetColor(qxtcCellBorderColor);
    const fw::TAlphaColor light
        = m->FBorderLightColor ? m->FBorderLightColor : Table.GetColor(qxtcCellBorderLightColor);
    // The covering cell's own row, column and spans are passed rather than `r` and `c`, so every
    // part of a vertically merged cell repeats the same borders.
    SaveBorder(
        Table.CellBorderStyle(), Table.CellBorderWidth(), color, light, m->FVisibleBorders.get(), "cl", mr, mc, m);
    if (fw::TAlphaColor shading = Table.GetCellColor(mr, mc, false, false); shading != 0)
        if (int index = ColorIndex(shading); index >= 0)
            Write(fw::Format("\\clcbpat%d", index));
    switch (m->GetRealVAlign()) {
    case qxcMiddle:
        Write("\\clvertalc");
        break;
    case qxcBottom:
        Write("\\clvertalb");
        break;
    default:
        break;
    }
    // The handler's words have to stand before `\cellx`, which closes the cell's definition.
    if (auto* events = Doc.GetRootEvents())
        Write(events->GetExtraRTFCode(qx_rtfs_CellProps, &Table, r, c, false));
    const TQXTableItemFormattingInfo& fmt = *Table.GetFormattingInfo();
    // The last column the cell covers, limited to the columns the layout knows; if there are none,
    // the index is -1 and the measured part of the edge stays 0.
    const int l = std::min(mc + m->FColSpan - 1, fmt.ColStarts.Count() - 1);
    double e = 0;
    if (l >= 0) {
        // Distance from the table's first column to the right edge of the last one covered. With
        // starts 10 and 120 and widths of 100, a cell ending in column 1 gives 120 - 10 + 100 =
        // 210 pixels.
        const float x = fmt.ColStarts[l] - fmt.ColStarts[0] + fmt.ColWidths[l];
        const TQXStyleLength units = Style.PixelsToUnits(x, Table.GetPixelsPerInch());
        e = Twips(2.0 * (double(Table.CellHPadding()) + Table.CellBorderWidth()) + units + Table.CellHSpacing());
    }
    // An inner cell ends in the middle of the gap to its neighbour, while the last one takes the
    // whole spacing. The half is an integer division, so 45 twips add 22.
    if (Table.CellHSpacing() > 0)
        e += mc + m->FColSpan - 1 >= LastCol() ? Twips(Table.CellHSpacing()) : Twips(Table.CellHSpacing()) / 2;
    Write(fw::Format("\\cellx%d", fw::Round(e + TableIndentTw)));
}

void TableRTFWriter::WriteRowProperties(int r, bool nested)
{
    const char* align = Alignment == qxaRight ? "\\trqr" : Alignment == qxaCenter ? "\\trqc" : "";
    // `\trgaph` is half the gap between the contents of adjacent cells: padding and border on both
    // sides plus the spacing, halved. A negative spacing that outweighs the rest gives 0.
    const int gap = fw::Round(
        Twips(std::max(0.0, 2.0 * (double(Table.CellHPadding()) + Table.CellBorderWidth()) + Table.CellHSpacing()))
        / 2.0);
    // `\trowd` resets the row to its defaults, so it must come before all other row words.
    Write(fw::Format("\\trowd\\trgaph%d%s\\trleft%d", gap, TQXAnsiString(align), TableIndentTw));
    if (r < Table.GetIntegerProperty(qxtipHeadingRowCount))
        Write("\\trhdr");
    TQXStyleLength height = 0;
    bool ignoreContent = false;
    Table.Rows()->Get(r)->GetBestHeight(height, ignoreContent);
    // The table's option overrides the row's own flag, but the height still comes from the row.
    if (Table.Options().Has(qxtoIgnoreContentHeight))
        ignoreContent = true;
    int h = Twips(height);
    // In RTF a negative row height is exact and a positive one a minimum, so ignoring the content
    // means flipping the sign.
    if (ignoreContent)
        h = -h;
    if (h != 0)
        Write(fw::Format("\\trrh%d", h));
    const int p = Twips(Table.CellHPadding()), v = Twips(Table.CellVPadding());
    Write(fw::Format(
        "\\trpaddl%d\\trpaddt%d\\trpaddr%d\\trpaddb%d\\trpaddfl3\\trpaddft3\\trpaddfr3\\trpaddfb3", p, v, p, v));
    // The spacing words are left out only when neither cell spacing is positive and the border
    // spacing is negative.
    if (Table.CellHSpacing() > 0 || Table.CellVSpacing() > 0 || Table.BorderVSpacing() >= 0)
        WriteRowSpacing(r);
    WriteRowWidth();
    // If rows may split across pages, only those flagged are kept whole; otherwise each row is
    // kept whole and with the next one.
    if (Table.PrintOptions().Has(qxtoRowsSplit)) {
        if (Table.Rows()->Get(r)->FKeepTogether)
            Write("\\trkeep");
    } else
        Write("\\trkeep\\trkeepfollow");
    if (r == LastRow() && !nested)
        Write("\\lastrow");
    const bool pixels = Style.Units() == qxstuPixels;
    // A percentage is written unconverted under either word, and its negative sign marks it as
    // one.
    if (pixels || Table.BestWidth() < 0)
        Write(fw::Format(pixels ? "\\foliantbw%d" : "\\foliantbwtw%d", int(Table.BestWidth())));
    else
        Write(fw::Format("\\foliantbwtw%d", Twips(Table.BestWidth())));
    SaveBorder(Table.BorderStyle(), Table.BorderWidth(), Table.GetColor(qxtcBorderColor),
        Table.GetColor(qxtcBorderLightColor), Table.VisibleBorders(), "tr", -1, -1, nullptr);
    if (fw::TAlphaColor color = Table.GetColor(qxtcColor); color != 0)
        if (int index = ColorIndex(color); index >= 0)
            Write(fw::Format("\\trcbpat%d", index));
    // Column -1 tells the handler that the words are for the row, not for a cell.
    if (auto* events = Doc.GetRootEvents())
        Write(events->GetExtraRTFCode(qx_rtfs_RowProps, &Table, r, -1, false));
    // The cell definitions follow the row-level words and must run from left to right, as each
    // `\cellx` gives a right edge.
    for (int c = 0; c < Table.GetColCount(); ++c)
        WriteCellProperties(r, c);
}

void TableRTFWriter::WriteRows(bool hiddenParent, TQXRTFDocType docType)
{
    const bool nested = Level > 0;
    const bool hidden = Table.Hidden || hiddenParent;
    for (int r = 0; r < Table.GetRowCount(); ++r) {
        Write("{");
        if (hidden)
            Write("\\v");
        Write("\\pard\\intbl");
        // RTF counts nesting from 1, so a table directly inside a top-level cell, at Level 1,
        // writes `\itap2`.
        if (nested)
            Write(fw::Format("\\itap%d", Level + 1));
        if (!nested)
            WriteRowProperties(r, false);
        for (int c = 0; c < Table.GetColCount(); ++c) {
            int mr = 0, mc = 0;
            // The same test as in WriteCellProperties. The two must agree, or the number of cell
            // ends in the row would no longer match the number of `\cellx` definitions.
            if (!Table.Rows()->GetMainCell(r, c, mr, mc) || mc < c)
                continue;
            Write("{");
            // A position covered by a row span has no cell of its own, yet it still gets an empty
            // group with its cell mark.
            if (TQXTableCellData* cell = Table.GetCells(r, c)) {
                // A page break before the row is carried by the cell in the first column, and only
                // in rows past the one that follows the headings. The flag is cleared after the
                // cell so that later cells do not repeat the break.
                if (c == 0 && r > Table.GetIntegerProperty(qxtipHeadingRowCount)
                    && Table.Rows()->Get(r)->FPageBreakBefore)
                    Data.SavePageBreakBeforePara = true;
                // A failed cell is recorded in the shared saving data, and the rest of the table
                // is still written, which keeps the groups balanced.
                if (!cell->SaveRTFToStream(Stream, false, Level + 1, 0, nullptr, Data, docType, true, hidden, nullptr,
                        nullptr, nullptr, nullptr, nullptr, nullptr))
                    Data.Failed = true;
                Data.SavePageBreakBeforePara = false;
            }
            Write(nested ? "\\nestcell}" : "\\cell}");
        }
        if (!nested) {
            WriteRowProperties(r, false);
            Write("\\row");
        } else {
            // The `\*` lets a reader that does not know nested tables skip the whole group.
            Write("{\\*\\nesttableprops");
            WriteRowProperties(r, true);
            Write("\\nestrow}");
        }
        Write("}");
    }
}

void AddColors(TCustomQXRTFTables& tables, const TQXTableItemInfo& table, TQXTableBorderStyle borderStyle,
    TQXTableColorProperty color, TQXTableColorProperty lightColor)
{
    // Collects the colours for one border kind. The coloured styles add what SaveBorder later
    // looks up by index; the light colour is needed only by the two styles that shade their sides.
    switch (borderStyle) {
    case qxtbRaised:
    case qxtbLowered:
        tables.AddColor(0xFFF5F5F5);
        tables.AddColor(0xFFA9A9A9);
        tables.AddColor(0xFFD3D3D3);
        break;
    case qxtbColor:
        tables.AddColor(table.GetColor(color));
        break;
    case qxtbRaisedColor:
    case qxtbLoweredColor:
        tables.AddColor(table.GetColor(color));
        tables.AddColor(table.GetColor(lightColor));
        break;
    }
}

} // namespace

void QXPrepareTableLayout(TQXTableItemInfo& table, TQXStyle& style)
{
    // An existing layout is reused only if the table is unmodified, has a measurable width and
    // already has a draw item.
    const bool modified = table.State().Has(qxtsModified);
    if (!modified && std::abs(table.GetFormattingInfo()->FWidth) > 0.001f && table.DrawItemNo >= 0)
        return;
    float width = -1;
    if (auto* formatted = dynamic_cast<TCustomQXFormattedData*>(table.Rows()->FMainQXData))
        width = formatted->DocumentWidth;
    // Written as a negation so that a NaN width also falls back.
    if (!(width > 0))
        width = FallbackDocWidth;
    // Layout needs a canvas to measure on, and a one-pixel bitmap is enough because its picture is
    // discarded.
    fw::TBitmap bitmap(1, 1);
    fw::Owned<TQXFMXCanvas> canvas = style.GetGraphicInterface().InitDrawing(&bitmap.Canvas(), true);
    if (!canvas)
        return;
    float hShift = 0, desc = 0;
    // Recomputes the column positions and cell widths that the writer reads; the shift and descent
    // it returns are not used here.
    table.OnDocWidthChange(width, nullptr, *canvas, table.Rows()->FMainQXData, nullptr, hShift, desc, {});
    style.GetGraphicInterface().DoneDrawing(std::move(canvas), true);
}

void TQXTableItemInfo::FillRTFTables(
    TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* /*qxData*/)
{
    // The colour tables may be null, in which case the pass still visits the cells for the list
    // override counts.
    if (rtfTables) {
        rtfTables->AddColor(GetColor(qxtcColor));
        AddColors(*rtfTables, *this, FBorderStyle, qxtcBorderColor, qxtcBorderLightColor);
        AddColors(*rtfTables, *this, FCellBorderStyle, qxtcCellBorderColor, qxtcCellBorderLightColor);
        if (FVRuleWidth > 0)
            rtfTables->AddColor(GetColor(qxtcVRuleColor));
        if (FHRuleWidth > 0)
            rtfTables->AddColor(GetColor(qxtcHRuleColor));
        // Row and column bands can supply a cell's shading, so their colours are gathered along
        // with the table's own.
        for (TQXTableColorProperty band : {qxtcHeadingRowColor, qxtcLastRowColor, qxtcOddRowsColor, qxtcEvenRowsColor,
                 qxtcFirstColumnColor, qxtcLastColumnColor, qxtcOddColumnsColor, qxtcEvenColumnsColor})
            rtfTables->AddColor(GetColor(band));
        // Shading written for a cell may be the table's override colour.
        rtfTables->AddColor(GetColor(qxtcCellOverrideColor));
    }
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c) {
            TQXTableCellData* cell = GetCells(r, c);
            if (!cell)
                continue;
            if (rtfTables) {
                rtfTables->AddColor(cell->FColor);
                rtfTables->AddColor(cell->FBorderColor);
                rtfTables->AddColor(cell->FBorderLightColor);
            }
            cell->FillRTFTables(rtfTables, listOverrideCountList);
        }
}

void TQXTableItemInfo::SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int level,
    TQXRTFSavingData& savingData, TQXRTFDocType docType, bool hiddenParent)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style || GetRowCount() == 0 || GetColCount() == 0)
        return;
    // Must run before the writer, which takes cell widths and right edges from the finished
    // layout.
    QXPrepareTableLayout(*this, *style);
    TableRTFWriter w{*this, *style, *qxData, stream, savingData, level};
    w.HasBorderSpacingH = FCellHSpacing > 0;
    w.HasBorderSpacingV = FBorderVSpacing > 0;
    // A paragraph number outside the style list leaves the table unindented and left-aligned.
    if (ParaNo >= 0 && ParaNo < style->ParaStyles()->Count()) {
        const TParaInfo* para = style->ParaStyles()->Items(ParaNo);
        w.TableIndentTw = style->GetAsTwips(para->LeftIndent);
        w.Alignment = para->Alignment;
    }
    w.WriteRows(hiddenParent, docType);
    // Set only once rows have been written; the early return above leaves the containing
    // document's state untouched.
    qxData->State.Include(qxstRTFSkipPar);
}

} // namespace folian
