/*
 * Builds the overview table of a report template. MakeInfoTable creates a table with one heading
 * row, then walks the template's items with TQXMakeInfoTableData::Enum as the callback, and each
 * data query or cross tab found adds one row at the end. The helpers share the Table pointer and
 * the style numbers set before the walk, and they fill fixed columns: icon in 0, description in 1,
 * validity in 2. Every query text passes through AddQuotedQuery to AddDataQuery, which splits it
 * into plain and field pieces. The heading row is filled after the walk.
 */
#include "report/generator/fmxQXReportInfo.h"

#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportTable.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXStr.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxFolianQXData.h"

#include "framework/drawing/fwBitmap.h"

namespace tabulon {

using folian::TCustomQXData;

namespace {

constexpr int IconSize = 32;

/// The first string of the list that is not empty; empty when there is none.
fw::UnicodeString GetFirstString(std::initializer_list<fw::UnicodeView> strings)
{
    // The strings are tried in the order given, so callers list the preferred name first and a
    // fallback last. The result is a copy and doesn't depend on the views staying alive.
    for (fw::UnicodeView s : strings)
        if (!s.empty())
            return fw::UnicodeString(s);
    return {};
}

/// "?" for an unassigned or Null value, else the value as text.
fw::UnicodeString GetVarStr(const fw::Variant& value)
{
    return value.IsUnassignedOrNull() ? fw::UnicodeString(u"?") : value.AsString();
}

/// One piece of a data query: appended to the paragraph begun before, unless it is the first.
struct QueryPieces {
    // A reference to the caller's document, so this object must not outlive it. The members are
    // filled by position in AddDataQuery, which makes their order matter.
    TCustomQXData& Cell;
    int FirstParaNo;
    int OtherParaNo;
    // Set by the first piece that is really added, not by the first call to AddText.
    bool Started = false;

    void AddText(fw::UnicodeView piece, int styleNo)
    {
        // An empty piece must not count as the first one. With a query that begins with a field,
        // the plain text before it is empty, and the field itself then has to start the paragraph.
        if (piece.empty())
            return;
        Cell.AddTextNLW(fw::UnicodeString(piece), styleNo, Started ? -1 : FirstParaNo, OtherParaNo);
        Started = true;
    }
};

} // namespace

void AddDataQuery(
    fw::UnicodeView text, TCustomQXData& cell, int normalStyleNo, int fieldStyleNo, int firstParaNo, int otherParaNo)
{
    // Example: `a{{b{c}}d}e` gives three pieces, `a{b` in the normal style, `{c}d}` in the field
    // style and `e` in the normal style. The field keeps its outer braces.
    QueryPieces pieces{cell, firstParaNo, otherParaNo};
    // The text before the open field and the open field, each with its doubled braces made single.
    fw::UnicodeString plain;
    fw::UnicodeString field;
    bool inField = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A brace can only be doubled or open a field when a character follows it, so an opening
        // brace at the very end falls through to the last branch and stays plain text.
        const bool next = i + 1 < text.size();
        if (!inField && c == u'{' && next) {
            if (text[i + 1] == u'{') {
                plain += c; // an escaped brace stays as text
                // Steps over the second brace of the pair. Without this it would be read again and
                // could open a field.
                ++i;
            } else {
                inField = true;
                field = c;
            }
        } else if (inField && c == u'}') {
            // The closing brace is added before the next character is looked at, because it
            // belongs to the field in both cases: as its end, or as the single brace that a
            // doubled one stands for.
            field += c;
            if (next && text[i + 1] == u'}')
                ++i;
            else {
                // The pieces go out in reading order, text before field, since each one is
                // appended to the document. Both buffers are then emptied so that the next field
                // starts afresh.
                pieces.AddText(plain, normalStyleNo);
                pieces.AddText(field, fieldStyleNo);
                plain.clear();
                field.clear();
                inField = false;
            }
        } else
            (inField ? field : plain) += c;
    }
    // A field left open is plain text.
    pieces.AddText(plain + field, normalStyleNo);
}

// --- Entries

fw::UnicodeView TQXMakeInfoTableData::Text(TZTMessageID msgID) const
{
    return ZTA_GetS(msgID, ControlPanel);
}

// Rows are only ever appended, so a row number stays valid for the rest of the walk, also while
// sub-rules add rows of their own.
int TQXMakeInfoTableData::AddRow()
{
    Table->AddRows(1);
    const int row = Table->GetRowCount() - 1;
    // The loop takes the column count from the table because there are two or three columns,
    // depending on ShowValidity.
    for (int c = 0; c < Table->GetColCount(); ++c)
        Table->GetCells(row, c)->Clear();
    // Hiding the border on both sides of the shared edge makes the icon and its description look
    // like one cell.
    Table->GetCells(row, 0)->FVisibleBorders->Right = false;
    Table->GetCells(row, 1)->FVisibleBorders->Left = false;
    return row;
}

// Takes over the icon and passes it on to the cell, so the caller has nothing left to free.
void TQXMakeInfoTableData::AddIcon(int row, fw::Owned<folian::TQXGraphicFM> icon)
{
    folian::TQXTableCellData& cell = *Table->GetCells(row, 0);
    cell.AddPictureEx({}, std::move(icon), CenterParaNo, folian::qxvaBaseline);
    cell.FVAlign = folian::qxcMiddle;
    cell.SetBestWidth(IconSize);
}

void TQXMakeInfoTableData::AddValid(int row, bool valid)
{
    // Without validity the table has two columns and there is no cell 2 to write to. MakeInfoTable
    // derives the column count and this flag from the same argument, and the two must stay in
    // step.
    if (!ShowValidity)
        return;
    folian::TQXTableCellData& cell = *Table->GetCells(row, 2);
    cell.AddNLW(fw::UnicodeString(Text(valid ? ztm_ri_Yes : ztm_ri_No)), NormalStyleNo, CenterParaNo, {}, true);
    cell.FVAlign = folian::qxcMiddle;
}

void TQXMakeInfoTableData::AddLine(int row, fw::UnicodeView text, int styleNo)
{
    Table->GetCells(row, 1)->AddNLW(fw::UnicodeString(text), styleNo, ParaNo, {}, true);
}

void TQXMakeInfoTableData::AddQuotedQuery(int row, fw::UnicodeView query, int firstParaNo)
{
    // The quotation marks are joined to the query before it is split, so they become part of the
    // plain text around the fields and the opening mark starts the paragraph. Passing -1 as
    // firstParaNo puts the mark behind the text already in the cell.
    fw::UnicodeString quoted(Text(ztm_ri_OQ));
    quoted += query;
    quoted += Text(ztm_ri_CQ);
    AddDataQuery(quoted, *Table->GetCells(row, 1), NormalStyleNo, FieldStyleNo, firstParaNo, ParaNo);
}

// --- Icons

fw::Owned<folian::TQXGraphicFM> TQXMakeInfoTableData::MakeLegendIcon(fw::TAlphaColor color) const
{
    // Colour 0 means no highlight and gives a fully transparent icon, which still takes up the
    // icon's place in the row. Any other colour is laid over opaque white, then framed in a shade
    // derived from it.
    auto bitmap = std::make_unique<fw::TBitmap>(IconSize, IconSize);
    if (color == 0)
        bitmap->Clear(0);
    else {
        bitmap->Clear(0xFFFFFFFF);
        folian::TQXGraphicInterface& gi = Style->GetGraphicInterface();
        fw::Owned<folian::TQXFMXCanvas> canvas = gi.InitDrawing(&bitmap->Canvas(), false);
        const fw::TRectF square(0, 0, IconSize, IconSize);
        gi.FillRectAlpha(canvas.get(), square, color, folian::GetPhysicalOpacity(20000));
        gi.SetPen(canvas.get(), folian::QX_ChangeColorLuminance(color, 0.5f), 1, folian::qxpsInsideFrame);
        // The brush is made transparent so that the rectangle adds only the outline and leaves the
        // tint beneath it visible.
        gi.SetBrush(canvas.get(), fw::TAlphaColor(0), 0);
        gi.Rectangle(canvas.get(), square.Left, square.Top, square.Right, square.Bottom);
        // Drawing has to end before the bitmap is moved into the graphic, because the canvas
        // paints into that bitmap.
        gi.DoneDrawing(std::move(canvas), false);
    }
    return fw::Make<folian::TQXRasterGraphicFM>(std::move(bitmap));
}

// Shows the nesting of a rule as squares within squares, each in the colour of one rule on the
// path from the top-level rule down to this one. `depth` is 1 for a top-level rule, as ShowRule
// counts it.
fw::Owned<folian::TQXGraphicFM> TQXMakeInfoTableData::MakeLegendIconEx(
    const TQXRowGenerationCustomRule& rule, int depth) const
{
    auto bitmap = std::make_unique<fw::TBitmap>(IconSize, IconSize);
    bitmap->Clear(0xFFFFFFFF);
    folian::TQXGraphicInterface& gi = Style->GetGraphicInterface();
    fw::Owned<folian::TQXFMXCanvas> canvas = gi.InitDrawing(&bitmap->Canvas(), false);
    fw::TRectF square(0, 0, IconSize, IconSize);
    // The top-level rule outermost, each sub-rule a square inside its parent's. Each outline keeps its right
    // and bottom edge one pixel inside the tinted square.
    for (int k = depth; k >= 1 && square.Right > square.Left; --k) {
        // Climbs k - 1 parents from the rule. At depth 3, k = 3 reaches the top-level rule, k = 2
        // the parent and k = 1 the rule itself. The test for a parent stops the climb early if the
        // chain is shorter than `depth` says.
        const TQXRowGenerationCustomRule* ancestor = &rule;
        for (int up = 0; up < k - 1 && ancestor->GetParentRule(); ++up)
            ancestor = ancestor->GetParentRule();
        gi.FillRectAlpha(canvas.get(), square, ancestor->HighlightColor, folian::GetPhysicalOpacity(20000));
        gi.SetPen(
            canvas.get(), folian::QX_ChangeColorLuminance(ancestor->HighlightColor, 0.5f), 1, folian::qxpsInsideFrame);
        gi.SetBrush(canvas.get(), fw::TAlphaColor(0), 0);
        gi.Rectangle(canvas.get(), square.Left, square.Top, square.Right - 1, square.Bottom - 1);
        // Each level shrinks the square by 4 on every side, so the widths run 32, 24, 16, 8 and
        // then 0. At 0 the loop ends, which limits an icon to four squares.
        square = {square.Left + 4, square.Top + 4, square.Right - 4, square.Bottom - 4};
    }
    gi.DoneDrawing(std::move(canvas), false);
    return fw::Make<folian::TQXRasterGraphicFM>(std::move(bitmap));
}

// --- The walk

void TQXMakeInfoTableData::ShowCrossTab(int row, TQXReportTableItemInfo& table)
{
    // Writes one row for the whole cross tab, however many levels it has: a heading, the way its
    // columns are made, then a group of paragraphs for each level.
    const TQXCrossTab& crossTab = *table.GetCrossTabulation();
    const int levels = crossTab.Levels()->Count();
    const bool several = levels > 1;
    AddIcon(row, MakeLegendIcon(crossTab.HighlightColor));
    AddLine(row, Text(ztm_ri_CrossTabHeaderAndColumns), StrongStyleNo);
    // Indexed by ColumnGenerationType, so the order of the lines must follow that enumeration. The
    // second index is 1 with several levels, where the text also says how the levels relate; for a
    // range both texts are the same.
    static constexpr TZTMessageID modeLines[][2] = {
        {ztm_ri_ColsFromSourceData, ztm_ri_ColsFromSourceDataIndep},
        {ztm_ri_ColsFromSourceData, ztm_ri_ColsFromSourceDataGroup},
        {ztm_ri_ColsDataQuery, ztm_ri_ColsDataQueryIndep},
        {ztm_ri_ColsDataQuery, ztm_ri_ColsDataQueryCascade},
        {ztm_ri_ColsRange, ztm_ri_ColsRange},
    };
    AddLine(row, Text(modeLines[crossTab.ColumnGenerationType][several ? 1 : 0]), NormalStyleNo);
    const fw::UnicodeString undefined(Text(ztm_ri_UndefinedField));
    for (int k = 0; k < levels; ++k) {
        const TQXCrossTabLevel& level = *crossTab.Levels()->Items(k);
        AddLine(row, fw::Format(Text(ztm_ri_CrossTabLevelN), fw::Utf8ToUnicode(std::to_string(k + 1))), StrongStyleNo);
        // A level without a field name shows the "undefined" text, so the sentence built around it
        // never has a gap.
        const fw::UnicodeString field = GetFirstString({level.FieldName, undefined});
        fw::UnicodeString caption;
        // Stays empty when the level has no caption field, and then adds nothing to the sentences
        // below.
        if (!level.CaptionFieldName.empty())
            caption = fw::Format(Text(ztm_ri_AndCaptionField_), level.CaptionFieldName);
        switch (crossTab.ColumnGenerationType) {
        case qxcgtAutoSeparate:
        case qxcgtAutoGroup:
            AddLine(row, fw::Format(Text(ztm_ri_Field_), field) + caption + fw::UnicodeString(Text(ztm_ri_From1stRGR)),
                NormalStyleNo);
            break;
        case qxcgtDataQuerySeparate:
        case qxcgtDataQueryCascade:
            // The query's own field name comes first, then the level's field name. With an empty
            // DataQueryFieldName and a FieldName of `Year`, the line names `Year`.
            AddLine(row,
                fw::Format(Text(ztm_ri_Field_), GetFirstString({level.DataQueryFieldName, level.FieldName, undefined}))
                    + caption + fw::UnicodeString(Text(ztm_ri_From)),
                NormalStyleNo);
            // -1 continues the paragraph just added, so the query follows the word "from" on the
            // same line.
            AddQuotedQuery(row, level.DataQuery, -1);
            AddLine(row, fw::Format(Text(ztm_ri_FieldMatch), field), NormalStyleNo);
            break;
        case qxcgtRange:
            // A limit or step that was not set appears as "?", through GetVarStr.
            AddLine(row,
                fw::Format(Text(ztm_ri_ValuesFromRange), GetVarStr(level.MinValue), GetVarStr(level.MaxValue),
                    GetVarStr(level.Step), field),
                NormalStyleNo);
            break;
        }
    }
    // Both the place of the cross tab in its table and its definition must be valid for a "yes".
    AddValid(row, table.GetCrossTabulation()->IsValidPosition() && crossTab.IsValid());
}

// Writes the row of this rule, then calls itself for the sub-rules. The rows therefore come in
// reading order, each parent directly before its descendants.
void TQXMakeInfoTableData::ShowRule(TQXRowGenerationCustomRule& rule, int depth)
{
    const int row = AddRow();
    AddIcon(row, MakeLegendIconEx(rule, depth));
    fw::UnicodeString title(Text(ztm_ri_RowGenerationRule));
    if (!rule.Name.empty())
        title += u" " + rule.Name;
    // Only sub-rules name their level. A rule `Orders` at depth 2 has its name and then the level
    // text with 2 in the heading; at depth 1 the name ends it.
    if (depth > 1)
        title += u" " + fw::Format(Text(ztm_ri_LevelN), fw::Utf8ToUnicode(std::to_string(depth)));
    AddLine(row, title, StrongStyleNo);
    AddQuotedQuery(row, rule.DataQuery, ParaNo);
    TQXReportTableItemInfo* table = rule.GetTable();
    // Key fields matter only with a cross tab in the same table, and KeyFieldNames is read from
    // TQXRowGenerationRule, hence the cast from the common rule type.
    if (depth == 1 && table && table->GetCrossTabulation()->Levels()->Count() > 0)
        if (const auto* top = dynamic_cast<const TQXRowGenerationRule*>(&rule))
            AddLine(
                row, fw::UnicodeString(Text(ztm_ri_KeyFieldsForCrossTab)) + u": " + top->KeyFieldNames, NormalStyleNo);
    AddValid(row, rule.IsValid());
    for (int i = 0; i < rule.SubRules()->Count(); ++i)
        ShowRule(*rule.SubRules()->Items(i), depth + 1);
}

// Called for each item of the walk. The reference parameters that could steer the walk are left
// untouched, so it runs on with the values it was given.
void TQXMakeInfoTableData::Enum(TCustomQXData* qxData, int& itemNo, void*& /*userData*/, bool& /*goInsideItem*/,
    bool& /*continueEnum*/, bool& /*itemDeleted*/)
{
    // The number 0 can come up again in a nested document, so the root flag is needed to list the
    // document's own query just once. It is handled before the item itself and so stands above the
    // entries of the tables.
    if (itemNo == 0 && qxData->GetFlags().Has(folian::qxflRoot)) {
        auto* viewer = dynamic_cast<folian::TCustomFolian*>(qxData->GetParentControl());
        // Data whose parent control is not a viewer has no root query to ask for. It is treated
        // like an empty one and gets no row.
        const fw::UnicodeString query = viewer ? QXReportGetRootDataQuery(viewer) : fw::UnicodeString();
        if (!query.empty()) {
            const int row = AddRow();
            AddIcon(row, MakeLegendIcon(0));
            AddLine(row, Text(ztm_ri_WholeDocument), StrongStyleNo);
            AddQuotedQuery(row, query, ParaNo);
        }
    }
    auto* table = dynamic_cast<TQXReportTableItemInfo*>(qxData->GetItem(itemNo));
    if (!table)
        return;
    // For each table the cross tab comes first, then the rules with their sub-rules, then the
    // cells row by row. A cross tab without levels counts as absent.
    if (table->GetCrossTabulation()->Levels()->Count() > 0)
        ShowCrossTab(AddRow(), *table);
    for (int i = 0; i < table->RowGenerationRules()->Count(); ++i)
        ShowRule(*table->RowGenerationRules()->Items(i), 1);
    for (int r = 0; r < table->GetRowCount(); ++r)
        for (int c = 0; c < table->GetColCount(); ++c) {
            const TQXReportTableCellData* cell = table->GetReportCells(r, c);
            // The grid can hold null where there is no cell, so the pointer is tested before the
            // query is read.
            if (!cell || cell->DataQuery.empty())
                continue;
            // Cell entries, like the one for the whole document, have no validity of their own and
            // leave the third column blank.
            const int row = AddRow();
            AddIcon(row, MakeLegendIcon(cell->HighlightColor));
            AddLine(row, Text(ztm_ri_Cell), StrongStyleNo);
            AddQuotedQuery(row, cell->DataQuery, ParaNo);
        }
}

// --- Building

fw::Owned<folian::TQXTableItemInfo> MakeInfoTable(TCustomQXData& templateData, folian::TCustomFolian& target,
    int normalStyleNo, int strongStyleNo, int titleStyleNo, int fieldStyleNo, int paraNo, int centerParaNo,
    bool showValidity, const TCustomQXReportGenerator* generator)
{
    // The legend icons are drawn through the target's style sheet.
    if (!target.Style())
        throw folian::EFolianError(folian::errStyleIsNotAssigned);
    const int cols = showValidity ? 3 : 2;
    // Row 0 exists from the start and is kept for the headings, so the first entry of the walk
    // lands in row 1.
    auto table = folian::QXCreateTableItem(target.QXData(), 1, cols);
    TQXMakeInfoTableData data;
    // A borrowed pointer: `table` keeps ownership until it is returned.
    data.Table = table.get();
    data.NormalStyleNo = normalStyleNo;
    data.StrongStyleNo = strongStyleNo;
    data.TitleStyleNo = titleStyleNo;
    data.FieldStyleNo = fieldStyleNo;
    data.ParaNo = paraNo;
    data.CenterParaNo = centerParaNo;
    data.ShowValidity = showValidity;
    data.ControlPanel = generator;
    data.Style = target.Style();
    // The lambda holds `data` by reference and relies on the walk ending within this call. All
    // fields of `data` must be set before it starts.
    templateData.EnumItemsEx([&data](TCustomQXData* qxData, int& itemNo, void*& userData, bool& goInside, bool& go,
                                 bool& deleted) { data.Enum(qxData, itemNo, userData, goInside, go, deleted); },
        nullptr, 0);

    for (int c = 0; c < cols; ++c)
        table->GetCells(0, c)->Clear();
    // The title covers the icon and description columns. The validity heading keeps its own column
    // 2.
    table->SpanCell(0, 0, 1, 2);
    table->GetCells(0, 0)->AddNLW(
        fw::UnicodeString(ZTA_GetS(ztm_ri_ReportQueries, generator)), titleStyleNo, centerParaNo, {}, true);
    if (showValidity) {
        folian::TQXTableCellData& valid = *table->GetCells(0, 2);
        valid.AddNLW(fw::UnicodeString(ZTA_GetS(ztm_ri_Valid, generator)), titleStyleNo, centerParaNo, {}, true);
        valid.SetBestWidth(40);
    }
    return table;
}

fw::Owned<folian::TQXTableItemInfo> MakeInfoTable(folian::TCustomFolian& templateViewer, folian::TCustomFolian& target,
    int normalStyleNo, int strongStyleNo, int titleStyleNo, int fieldStyleNo, int paraNo, int centerParaNo,
    bool showValidity, const TCustomQXReportGenerator* generator)
{
    return MakeInfoTable(*templateViewer.QXData(), target, normalStyleNo, strongStyleNo, titleStyleNo, fieldStyleNo,
        paraNo, centerParaNo, showValidity, generator);
}

} // namespace tabulon
