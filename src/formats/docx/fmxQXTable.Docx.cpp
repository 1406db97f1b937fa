// A table as one WordprocessingML "w:tbl": table properties, the column grid, then a "w:tr" per row and a
// "w:tc" per position where a cell starts; each cell's document is written by the document writer.

#include "formats/docx/fmxQXDocX.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace folian {

namespace {

/// The state of one table's `SaveOOXML`.
struct TableDocXWriter {
    // The references are borrowed for one SaveOOXML call, so the writer must not outlive it.
    TQXTableItemInfo& table;
    TQXStyle& style;
    TCustomQXData& doc;
    fw::TStream& stream;
    TQXDocXSavingData& data;
    bool hiddenParent = false;
    bool spacing = false; ///< The cells are separated.
    // BorderSet raises this while the table properties are built and CellNeedsBorders reads it for
    // the cells, so WriteTableProperties has to run before WriteRows.
    bool insideBorders = false; ///< The table properties wrote inner borders.

    void Write(fw::ByteView s) { stream.WriteBytes(s); }
    // Rounds to a whole style unit first, so callers add lengths as doubles and round once.
    int Twips(double v) const { return style.GetAsTwips(static_cast<TQXStyleLength>(std::llround(v))); }
    /// Eighths of a point of a length in style units.
    int Eighths(double v) const
    {
        // A point is 12700 EMU, so 6350 EMU, half a point, gives 4. Negative lengths end as 0.
        return static_cast<int>(
            std::max<std::int64_t>(0, std::llround(style.GetAsEMU(TQXStyleLength(std::llround(v))) * 8.0 / 12700.0)));
    }
    int PixelTwips(float pixels) { return QX_UnitsToTwips(pixels, qxuPixels, table.GetPixelsPerInch()); }
    int LastRow() const { return table.GetRowCount() - 1; }
    int LastCol() const { return table.GetColCount() - 1; }
    TQXAnsiString ExtraCode(TQXDocXSaveArea area, int index1, int index2)
    {
        // Without root events the code is empty, so callers can append it unconditionally. They
        // pass -1 for an index that does not apply.
        TQXDataRootEvents* events = doc.GetRootEvents();
        return events ? events->GetExtraDocXCode(area, &table, index1, index2) : TQXAnsiString();
    }

    void WriteTableProperties();
    void WriteGrid();
    void WriteRowProperties(int r);
    void WriteCellProperties(int r, int c, TQXTableCellData& cell, int mr);
    bool CellNeedsBorders(const TQXTableCellData& cell) const;
    TQXAnsiString BorderSet(bool forTable, TQXStyleLength width, TQXTableBorderStyle borderStyle, fw::TAlphaColor color,
        fw::TAlphaColor light, const TQXBooleanRect* visible);
    bool CellShows(bool (*side)(const TQXBooleanRect&), bool column, int index) const;
    void WriteRows();
};

TQXAnsiString Shading(fw::TAlphaColor color)
{
    // A fill of black is a colour; "auto" would mean no fill.
    return fw::Format("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%s\"/>", QX_GetColorHex(color, false));
}

// The preferred width comes in three kinds: positive is a length, negative a percentage, and zero
// leaves the choice to the autofit setting, either automatic or the laid-out width in pixels.
void TableDocXWriter::WriteTableProperties()
{
    TQXAnsiString s;
    // A percentage is written in fiftieths of a percent: -40 becomes 40 * 50 = 2000.
    const TQXHTMLLength best = table.BestWidth();
    const bool autofit = FolianTableDefaultRTFAutofit || table.Options().Has(qxtoRTFAllowAutofit);
    if (best > 0) {
        // Only negative cell spacing changes the sum, where subtracting the minimum adds the
        // overlap back. With -20 twips and 3 columns, -20 * 4 = -80, so the width grows by 80.
        const std::int64_t w = std::int64_t{Twips(double(best) + 2.0 * table.BorderWidth())}
            - std::min<std::int64_t>(0, std::int64_t{Twips(table.CellHSpacing())} * (table.GetColCount() + 1));
        s += fw::Format("<w:tblW w:w=\"%d\" w:type=\"dxa\"/>", std::max<std::int64_t>(w, 1));
    } else if (best < 0)
        s += fw::Format("<w:tblW w:w=\"%d\" w:type=\"pct\"/>", -std::int64_t{best} * 50);
    else if (autofit)
        s += "<w:tblW w:w=\"0\" w:type=\"auto\"/>";
    else
        s += fw::Format("<w:tblW w:w=\"%d\" w:type=\"dxa\"/>", PixelTwips(table.GetFormattingInfo()->FWidth));
    int indent = 0;
    // The alignment and left indent of the paragraph style at ParaNo are applied to the table as a
    // whole. An index outside the list leaves both unset.
    if (table.ParaNo >= 0 && table.ParaNo < style.ParaStyles()->Count()) {
        const TParaInfo* para = style.ParaStyles()->Items(table.ParaNo);
        if (para->Alignment == qxaRight)
            s += "<w:jc w:val=\"right\"/>";
        else if (para->Alignment == qxaCenter)
            s += "<w:jc w:val=\"center\"/>";
        indent = style.GetAsTwips(para->LeftIndent);
    }
    if (!autofit)
        s += "<w:tblLayout w:type=\"fixed\"/>";
    s += BorderSet(true, table.BorderWidth(), table.BorderStyle(), table.GetColor(qxtcBorderColor),
        table.GetColor(qxtcBorderLightColor), table.VisibleBorders());
    const int v = Twips(table.CellVPadding()), h = Twips(table.CellHPadding());
    s += fw::Format("<w:tblCellMar><w:top w:w=\"%d\" w:type=\"dxa\"/><w:left w:w=\"%d\" w:type=\"dxa\"/><w:bottom "
                    "w:w=\"%d\" w:type=\"dxa\"/><w:right w:w=\"%d\" w:type=\"dxa\"/></w:tblCellMar>",
        v, h, v, h);
    // The format has one spacing for both directions, so this is half the average of the two: 40
    // and 80 twips give 120 / 4 = 30. SaveOOXML derives the flag from the same expression.
    if (spacing)
        s += fw::Format("<w:tblCellSpacing w:w=\"%d\" w:type=\"dxa\"/>",
            fw::Round(Twips(double(table.CellHSpacing()) + table.CellVSpacing()) / 4.0));
    if (indent != 0)
        s += fw::Format("<w:tblInd w:w=\"%d\" w:type=\"dxa\"/>", indent);
    if (const fw::TAlphaColor color = table.GetColor(qxtcColor); color != 0)
        s += Shading(color);
    s += ExtraCode(qx_docxs_TableProps, -1, -1);
    Write("<w:tblPr>" + s + "</w:tblPr>");
}

void TableDocXWriter::WriteGrid()
{
    Write("<w:tblGrid>");
    const TQXTableItemFormattingInfo& fmt = *table.GetFormattingInfo();
    const float ppi = table.GetPixelsPerInch();
    const int spacingTw = Twips(table.CellHSpacing());
    for (int c = 0; c <= LastCol(); ++c) {
        const float width = c < fmt.ColWidths.Count() ? fmt.ColWidths[c] : 0;
        // The content width is in pixels and the rest in style units, so all is brought to units
        // and rounded once. Negative spacing narrows the column by the overlap.
        std::int64_t w = Twips(2.0 * table.CellHPadding() + double(style.PixelsToUnits(width, ppi))
            + 2.0 * table.CellBorderWidth() + table.CellHSpacing());
        // N columns have N + 1 gaps but the sum above counts N, so the two outer columns share the
        // last one. Three columns at 30 twips: 3 * 30 + 15 + 15 = 120, four gaps. A single column
        // takes a whole extra spacing, 60 in all.
        if (table.CellHSpacing() > 0) {
            if (LastCol() == 0)
                w += spacingTw;
            else if (c == 0 || c == LastCol())
                w += spacingTw / 2;
        }
        Write(fw::Format("<w:gridCol w:w=\"%d\"/>", w));
    }
    Write("</w:tblGrid>");
}

void TableDocXWriter::WriteRowProperties(int r)
{
    TQXAnsiString s;
    if (r < table.GetIntegerProperty(qxtipHeadingRowCount))
        s += "<w:tblHeader/>";
    const TQXTableRow& row = *table.Rows()->Get(r);
    if (row.FKeepTogether || !table.PrintOptions().Has(qxtoRowsSplit))
        s += "<w:cantSplit/>";
    TQXStyleLength height = 0;
    bool ignoreContent = false;
    row.GetBestHeight(height, ignoreContent);
    // A height of 0 means that none was asked for. With "exact" taller content is cut off, with
    // "atLeast" the row grows; the row or the table option can ask for the former.
    if (height != 0)
        s += fw::Format("<w:trHeight w:val=\"%d\" w:hRule=\"%s\"/>", Twips(height),
            ignoreContent || table.Options().Has(qxtoIgnoreContentHeight) ? "exact" : "atLeast");
    if (table.Hidden || hiddenParent)
        s += "<w:hidden/>";
    s += ExtraCode(qx_docxs_RowProps, r, -1);
    if (!s.empty())
        Write("<w:trPr>" + s + "</w:trPr>");
}

// Tells whether the cell must write its own borders because the table's inner borders cannot stand
// for them. A null FVisibleBorders means that all sides show, and a cell colour of 0 means that
// the table's colour applies.
bool TableDocXWriter::CellNeedsBorders(const TQXTableCellData& cell) const
{
    if (table.CellBorderWidth() == 0)
        return false;
    const TQXTableBorderStyle borderStyle = table.CellBorderStyle();
    const fw::TAlphaColor color = table.GetColor(qxtcCellBorderColor);
    const fw::TAlphaColor light = table.GetColor(qxtcCellBorderLightColor);
    const TQXBooleanRect* visible = cell.FVisibleBorders.get();
    const bool twoColours = borderStyle == qxtbRaisedColor || borderStyle == qxtbLoweredColor;
    return !insideBorders || (visible && !(visible->Left && visible->Top && visible->Right && visible->Bottom))
        || borderStyle == qxtbRaised || borderStyle == qxtbLowered || (twoColours && color != light)
        || (cell.FBorderColor != 0 && cell.FBorderColor != color)
        || (twoColours && cell.FBorderLightColor != 0 && cell.FBorderLightColor != light);
}

// Stops at the first cell that shows the side picked by `side`. Positions without a cell count as
// not showing it, cells without a visibility record as showing it.
bool TableDocXWriter::CellShows(bool (*side)(const TQXBooleanRect&), bool column, int index) const
{
    // Along the first or last row or column, through the cells that cover each position.
    const int count = column ? table.GetRowCount() : table.GetColCount();
    for (int k = 0; k < count; ++k) {
        int mr = 0, mc = 0;
        const int r = column ? k : index, c = column ? index : k;
        const TQXTableCellData* cell = table.Rows()->GetMainCell(r, c, mr, mc);
        if (cell && (!cell->FVisibleBorders || side(*cell->FVisibleBorders)))
            return true;
    }
    return false;
}

// Builds the border element for the table or for one cell, or an empty string when there is
// nothing to write. For the table it also adds the inner borders and sets insideBorders. A null
// `visible` shows all four sides.
TQXAnsiString TableDocXWriter::BorderSet(bool forTable, TQXStyleLength width, TQXTableBorderStyle borderStyle,
    fw::TAlphaColor color, fw::TAlphaColor light, const TQXBooleanRect* visible)
{
    TQXAnsiString s;
    if (forTable && width <= 0 && !spacing && table.CellBorderWidth() > 0) {
        // Without a frame the outer edges of touching cells are the table's sides; the cells do not write
        // them while inner borders stand for theirs.
        const TQXBooleanRect hidden(false);
        // The width passed here is positive, so the call recurses only once. The sides enter as
        // hidden, which leaves each of them to CellShows.
        return BorderSet(true, table.CellBorderWidth(), table.CellBorderStyle(), table.GetColor(qxtcCellBorderColor),
            table.GetColor(qxtcCellBorderLightColor), &hidden);
    }
    if (width <= 0) {
        if (!forTable)
            s = "<w:left w:val=\"nil\"/><w:top w:val=\"nil\"/><w:right w:val=\"nil\"/><w:bottom w:val=\"nil\"/>";
    } else {
        // The two-colour styles imitate light from the upper left: raised has the light colour on
        // the left and top, lowered on the right and bottom.
        fw::TAlphaColor lt = color, rb = color;
        if (borderStyle == qxtbRaisedColor)
            lt = light;
        else if (borderStyle == qxtbLoweredColor)
            rb = light;
        auto element = [&](const char* name, int size, fw::TAlphaColor c) {
            if (borderStyle == qxtbRaised)
                return fw::Format("<w:%s w:val=\"outset\" w:sz=\"%d\"/>", name, size);
            if (borderStyle == qxtbLowered)
                return fw::Format("<w:%s w:val=\"inset\" w:sz=\"%d\"/>", name, size);
            return fw::Format(
                "<w:%s w:val=\"single\" w:sz=\"%d\" w:color=\"%s\"/>", name, size, QX_GetColorHex(c, true));
        };
        int sizeH = Eighths(width), sizeV = Eighths(width);
        bool show[4] = {true, true, true, true}; // left, top, right, bottom
        if (visible)
            show[0] = visible->Left, show[1] = visible->Top, show[2] = visible->Right, show[3] = visible->Bottom;
        if (forTable) {
            // Touching cells leave no gap for a separate frame, so the outer line takes in the
            // cell border, the frame and the space between them: 1 + 2 + 3 units become one line
            // of 6. With separated cells the frame keeps its own width.
            if (!spacing) {
                const bool frame = table.BorderWidth() > 0;
                if (frame && (show[1] || show[3]))
                    sizeV = Eighths(double(table.CellBorderWidth()) + table.BorderWidth() + table.BorderVSpacing());
                if (frame && (show[0] || show[2]))
                    sizeH = Eighths(double(table.CellBorderWidth()) + table.BorderWidth() + table.BorderHSpacing());
                if (table.CellBorderWidth() > 0) {
                    // A hidden side of the frame is written where the cells along it show that border.
                    if (!show[0])
                        show[0] = CellShows([](const TQXBooleanRect& v) { return v.Left; }, true, 0);
                    if (!show[1])
                        show[1] = CellShows([](const TQXBooleanRect& v) { return v.Top; }, false, 0);
                    if (!show[2])
                        show[2] = CellShows([](const TQXBooleanRect& v) { return v.Right; }, true, LastCol());
                    if (!show[3])
                        show[3] = CellShows([](const TQXBooleanRect& v) { return v.Bottom; }, false, LastRow());
                }
            } else
                sizeH = sizeV = Eighths(table.BorderWidth());
        }
        const char* names[4] = {"left", "top", "right", "bottom"};
        const fw::TAlphaColor colors[4] = {lt, lt, rb, rb};
        const int sizes[4] = {sizeH, sizeV, sizeH, sizeV};
        for (int i = 0; i < 4; ++i) {
            // The table just leaves out a hidden side, but a cell has to write nil, or the table's
            // inner border would appear there.
            if (show[i])
                s += element(names[i], sizes[i], colors[i]);
            else if (!forTable)
                s += fw::Format("<w:%s w:val=\"nil\"/>", names[i]);
        }
    }
    if (forTable) {
        const TQXTableBorderStyle cellStyle = table.CellBorderStyle();
        const fw::TAlphaColor cellColor = table.GetColor(qxtcCellBorderColor);
        // An inner border is one line of one colour shared by neighbours, so it can stand only for
        // single-colour cells or for a two-colour style whose colours are equal.
        if (table.CellBorderWidth() > 0 && cellColor != 0
            && (cellStyle == qxtbColor
                || ((cellStyle == qxtbRaisedColor || cellStyle == qxtbLoweredColor)
                    && cellColor == table.GetColor(qxtcCellBorderLightColor)))) {
            const int size = Eighths(table.CellBorderWidth());
            const TQXAnsiString hex = QX_GetColorHex(cellColor, true);
            s += fw::Format("<w:insideH w:val=\"single\" w:sz=\"%d\" w:color=\"%s\"/><w:insideV w:val=\"single\" "
                            "w:sz=\"%d\" w:color=\"%s\"/>",
                size, hex, size, hex);
            insideBorders = true;
        }
    }
    if (s.empty())
        return s;
    return forTable ? "<w:tblBorders>" + s + "</w:tblBorders>" : "<w:tcBorders>" + s + "</w:tcBorders>";
}

void TableDocXWriter::WriteCellProperties(int r, int c, TQXTableCellData& cell, int mr)
{
    TQXAnsiString s;
    // A vertically merged cell is repeated in each row it covers: "restart" opens the merge and a
    // bare vMerge continues it from the row above.
    if (mr != r)
        s += "<w:vMerge/>";
    else if (cell.FRowSpan > 1)
        s += "<w:vMerge w:val=\"restart\"/>";
    const TQXHTMLLength best = cell.FBestWidth;
    if (best < 0)
        s += fw::Format("<w:tcW w:w=\"%d\" w:type=\"pct\"/>", -std::int64_t{best} * 50);
    else if (best > 0) {
        std::int64_t w = table.Options().Has(qxtoRTFSaveCellPixelBestWidth)
            ? Twips(double(best) + 2.0 * (double(table.CellHPadding()) + table.CellBorderWidth()))
            : std::int64_t{PixelTwips(cell.FWidth)} + 2 * std::int64_t{Twips(table.CellBorderWidth())};
        if (table.CellHSpacing() < 0)
            w += Twips(table.CellHSpacing());
        s += fw::Format("<w:tcW w:w=\"%d\" w:type=\"dxa\"/>", w);
    }
    if (cell.FColSpan > 1)
        s += fw::Format("<w:gridSpan w:val=\"%d\"/>", cell.FColSpan);
    if (CellNeedsBorders(cell))
        s += BorderSet(false, table.CellBorderWidth(), table.CellBorderStyle(),
            cell.FBorderColor ? cell.FBorderColor : table.GetColor(qxtcCellBorderColor),
            cell.FBorderLightColor ? cell.FBorderLightColor : table.GetColor(qxtcCellBorderLightColor),
            cell.FVisibleBorders.get());
    // A continued part of a merged cell writes only its merge mark, width, span and borders; the
    // rest belongs to the row where the cell starts.
    if (mr == r) {
        switch (cell.GetRealVAlign()) {
        case qxcMiddle:
            s += "<w:vAlign w:val=\"center\"/>";
            break;
        case qxcBottom:
            s += "<w:vAlign w:val=\"bottom\"/>";
            break;
        default:
            break;
        }
        switch (cell.FRotation) {
        case qxrot90:
            s += "<w:textDirection w:val=\"tbRl\"/>";
            break;
        case qxrot270:
            s += "<w:textDirection w:val=\"btLr\"/>";
            break;
        default:
            break;
        }
        fw::TAlphaColor color = table.GetCellColor(r, c, false, false);
        if (color == 0)
            color = table.GetColor(qxtcColor);
        if (color != 0)
            s += Shading(color);
        s += ExtraCode(qx_docxs_CellProps, r, c);
    }
    if (!s.empty())
        Write("<w:tcPr>" + s + "</w:tcPr>");
}

void TableDocXWriter::WriteRows()
{
    const int headingRows = table.GetIntegerProperty(qxtipHeadingRowCount);
    const bool hidden = hiddenParent || table.Hidden;
    for (int r = 0; r <= LastRow(); ++r) {
        Write("<w:tr>");
        WriteRowProperties(r);
        for (int c = 0; c <= LastCol(); ++c) {
            int mr = 0, mc = 0;
            TQXTableCellData* main = table.Rows()->GetMainCell(r, c, mr, mc);
            // Columns covered from the left are skipped, since gridSpan stands for them, while
            // rows covered from above still need an element. A cell of 2 rows by 3 columns at (0,
            // 0) writes one with a span of 3 in row 0, skips columns 1 and 2, and writes one
            // continuation in row 1.
            if (!main || mc != c)
                continue;
            Write("<w:tc>");
            WriteCellProperties(r, c, *main, mr);
            // A position without a cell of its own still gets an empty paragraph, because a w:tc
            // must contain one.
            if (TQXTableCellData* cell = table.GetCells(r, c)) {
                // The break is carried by the first paragraph of the row's first cell. With 1
                // heading row, row 2 is the earliest that can break; without headings it is row 1,
                // so the table's first row never does.
                const bool pageBreak = c == 0 && r > headingRows && table.Rows()->Get(r)->FPageBreakBefore;
                if (cell->GetItemCount() == 0)
                    Write(pageBreak ? "<w:p><w:pPr><w:pageBreakBefore/></w:pPr></w:p>" : "<w:p/>");
                else {
                    // The request travels through the shared saving data, so it is cleared right
                    // after this cell; otherwise a later paragraph could pick it up.
                    data.SavePageBreakBeforePara = pageBreak;
                    cell->SaveOOXMLDocumentToStream(stream, u"", false, false, true, hidden, 0, nullptr, data);
                    data.SavePageBreakBeforePara = false;
                }
            } else
                Write("<w:p/>");
            Write("</w:tc>");
        }
        // The table's checkpoint is written once, after the cells of the first row.
        if (r == 0)
            Write(doc.GetOOXMLCheckpointStr(table.Checkpoint, data));
        Write("</w:tr>");
    }
}

} // namespace

void TQXTableItemInfo::SaveOOXML(
    fw::TStream& stream, TCustomQXData* qxData, int, TQXDocXSavingData& savingData, bool hiddenParent)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style || GetRowCount() == 0 || GetColCount() == 0)
        return;
    // The layout must be ready first, since the grid and the pixel widths are read from it.
    QXPrepareTableLayout(*this, *style);
    TableDocXWriter w{*this, *style, *qxData, stream, savingData};
    w.hiddenParent = hiddenParent;
    w.spacing = fw::Round(w.Twips(double(CellHSpacing()) + CellVSpacing()) / 4.0) > 0;
    w.Write("<w:tbl>");
    w.WriteTableProperties();
    w.WriteGrid();
    w.WriteRows();
    w.Write("</w:tbl>");
}

} // namespace folian
