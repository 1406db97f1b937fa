#pragma once

// The report table: a table item of kind -61 that carries, besides everything an ordinary table has, the
// template data from which the generator builds rows and columns: row generation rules (bands of rows
// repeated per record, with nested sub-rules and column copies), a cross-tab definition (header rows and a
// column that the generator turns into columns made from data), variables, cell diagrams and colour scales.
// Each cell adds a data query, a name, a value, the ids of its diagram and colour scale and a highlight
// colour.
//
// Rules and the cross tab hold plain row and column numbers. Nothing renumbers them when rows or columns
// change; a definition that no longer fits fails its validity tests, which run before anything is indexed.
// Cells name diagrams and colour scales by id; the ids survive saving, copying and undo.
//
//   fmxQXReportTable.cpp         the table and its cells: life, properties, copying, undoable setters
//   fmxQXReportTable.Rules.cpp   rules, sub-rules, the cross-tab definition and their validity tests
//   fmxQXReportTable.Qxf.cpp     the entries of the component stream
//   fmxQXReportTable.Undo.cpp    the undo records
//   fmxQXReportTable.Draw.cpp    rule markers, diagram sizes, diagrams in cells and in HTML

#include "report/data/fmxQXReportTypes.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "editor/fmxQXUndoInfos.h"
#include "tables/fmxQXTable.h"

#include "framework/core/fwEnum.h"
#include "framework/core/fwVariant.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwCollection.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tabulon {

class TQXReportTableItemInfo;
class TQXRowGenerationRule;
class TQXRowGenerationNestedRules;

using visuals::TQXValueVisualizerId;

/// The item kind of report tables.
inline constexpr int qxikReportTable = -61;

/// How the columns of a cross tab are found: from the records of the first rule, each level apart or only
/// in the combinations that occur; from a data query per level, apart or each level below depending on
/// the one above; from a range of values per level. The ordinals are stored.
FW_ENUM(TQXColGenerationType, std::uint8_t, qxcgtAutoSeparate, qxcgtAutoGroup, qxcgtDataQuerySeparate,
    qxcgtDataQueryCascade, qxcgtRange)

// --- Rules

/// Where a rule's band lies in the table: its first row, and the columns left out on the left and right,
/// accumulated down the chain of parent rules.
struct TQXRulePosition {
    int FirstRow = 0;
    int LeftSkip = 0;
    int RightSkip = 0;
};

/// What top-level rules and sub-rules share: a band of rows repeated once per record of a data query, its
/// marker colour and its sub-rules.
class TQXRowGenerationCustomRule : public fw::TCollectionItem {
    FW_CLASS(TQXRowGenerationCustomRule, fw::TCollectionItem)

public:
    explicit TQXRowGenerationCustomRule(fw::TCollection* collection);
    ~TQXRowGenerationCustomRule() override;
    static void Publish(fw::Properties<TQXRowGenerationCustomRule>& table);

    static constexpr fw::TAlphaColor DefaultHighlightColor = 0xFF1984B1;

    fw::UnicodeString DataQuery; ///< its records produce the band
    fw::UnicodeString Name;
    int RowCount = 1; ///< rows of the band
    /// The band's first row: a table row for a top-level rule, relative to the parent's first row for a
    /// sub-rule.
    int FirstRow = 0;
    fw::TAlphaColor HighlightColor = DefaultHighlightColor; ///< the marker's colour

    /// The sub-rules, in order; owned, never null.
    TQXRowGenerationNestedRules* SubRules() const { return FSubRules.get(); }
    /// Rebuilds the sub-rules as copies of `value` (none for null), with their own sub-rules.
    void SetSubRules(const TQXRowGenerationNestedRules* value);

    /// The report table that holds the rule; null when the rule is in no table.
    virtual TQXReportTableItemInfo* GetTable() const = 0;
    virtual bool IsValid() = 0;
    virtual bool IsValidPosition() = 0;
    /// The rule whose sub-rule this is; null for a top-level rule.
    virtual TQXRowGenerationCustomRule* GetParentRule() const = 0;
    virtual TQXRulePosition GetPositionInTable() const = 0;

    /// The bands [FirstRow, FirstRow + RowCount) of the two rules intersect (numbers as stored, relative
    /// for sub-rules). Sums in 64 bits.
    bool Overlaps(const TQXRowGenerationCustomRule& other) const;
    /// Another rule of the same collection overlaps this one.
    bool OverlapSiblings() const;
    /// Every sub-rule is valid, at every depth, and none overlaps an earlier one of its collection.
    bool AreSubRulesValid();

    /// From any rule: the query, name, band, colour and the sub-rules.
    void Assign(const fw::TPersistent* source) override;

protected:
    /// "HighlightColor" and "HighlightColorOpacity".
    void DefineProperties(fw::TFiler& filer) override;

private:
    fw::Owned<TQXRowGenerationNestedRules> FSubRules;
};

using TQXRowGenerationCustomRuleClass = fw::ClassRef<TQXRowGenerationCustomRule>;

/// A rule of the table itself. It may copy a block of its cells to the right for further records, run
/// scripts around its records, and feed a cross tab with the key fields of its rows.
class TQXRowGenerationRule : public TQXRowGenerationCustomRule {
    FW_CLASS(TQXRowGenerationRule, TQXRowGenerationCustomRule)

public:
    using TQXRowGenerationCustomRule::TQXRowGenerationCustomRule;
    ~TQXRowGenerationRule() override;
    static void Publish(fw::Properties<TQXRowGenerationRule>& table);

    /// Key field names separated by semicolons; in a cross tab, records with the same keys share a row.
    fw::UnicodeString KeyFieldNames;
    bool AllowSummaryRows = true;
    bool AllowSummaryCols = true;
    bool CaseSensitive = false; ///< key values compare with regard to case
    int CopyFirstCol = 0; ///< first column of the block copied to the right
    int CopySpacingColCount = 0; ///< columns left between two copies
    int CopyColCount = 0; ///< columns of the block; 0 switches copying off
    int CopyMaxCount = 0; ///< most copies in a row; 0: no limit
    bool Essential = false; ///< the whole table goes when the rule produces no records

    /// The script of that index, made empty on first request; never null.
    folian::TQXStringList* GetScript(TQXReportScript index);
    /// Stores a copy of the lines; null removes the script.
    void SetScript(TQXReportScript index, const folian::TQXStringList* lines);
    /// The script when it exists, else null.
    folian::TQXStringList* GetScriptNoCreate(TQXReportScript index) const { return FScripts[index].get(); }

    /// The number of copies of the block in a row: (column count − `CopyFirstCol`) over the block and its
    /// spacing, at most `CopyMaxCount` when that is set; 0 for one copy or none, and without a table.
    int GetCopyCount() const;
    /// The copy settings address cells of the table, at least two copies fit, and every copy has the shape
    /// of the block (the same cells, spans and merged positions).
    bool IsValidColCopy();

    TQXReportTableItemInfo* GetTable() const override;
    /// A query, a valid position, and copy settings that are off, left to a cross tab, or valid.
    bool IsValid() override;
    /// The band lies in the table and no merged cell crosses its upper or lower border.
    bool IsValidPosition() override;
    TQXRowGenerationCustomRule* GetParentRule() const override { return nullptr; }
    TQXRulePosition GetPositionInTable() const override { return {FirstRow, 0, 0}; }

    /// From a top-level rule first the keys, summary switches, copy settings, scripts and `Essential`;
    /// then, from any rule, the common part.
    void Assign(const fw::TPersistent* source) override;

private:
    std::array<fw::Owned<folian::TQXStringList>, 4> FScripts;
};

/// A rule inside another rule's band, narrowed by columns; its `FirstRow` counts from the parent's.
class TQXRowGenerationNestedRule : public TQXRowGenerationCustomRule {
    FW_CLASS(TQXRowGenerationNestedRule, TQXRowGenerationCustomRule)

public:
    using TQXRowGenerationCustomRule::TQXRowGenerationCustomRule;
    static void Publish(fw::Properties<TQXRowGenerationNestedRule>& table);

    int SkipLeftColCount = 0; ///< columns of the parent's left out on the left
    int SkipRightColCount = 0; ///< and on the right
    bool MergeWithPrevious = false; ///< its outermost columns merge with those of the previous sub-rule

    TQXReportTableItemInfo* GetTable() const override;
    /// A query and a valid position.
    bool IsValid() override;
    /// Non-negative numbers, a band inside the parent's, columns left after the accumulated skips, and no
    /// merged cell crossing the borders of the band's rectangle.
    bool IsValidPosition() override;
    TQXRowGenerationCustomRule* GetParentRule() const override;
    /// The parent's position plus this rule's first row and skips.
    TQXRulePosition GetPositionInTable() const override;

    /// From a sub-rule first the skips and `MergeWithPrevious`; then, from any rule, the common part.
    void Assign(const fw::TPersistent* source) override;
};

/// The top-level rules of a report table.
class TQXRowGenerationRules : public fw::TCollection {
    FW_CLASS(TQXRowGenerationRules, fw::TCollection)

public:
    /// `table` owns the collection and is what its rules answer as theirs; null for a copy (undo).
    explicit TQXRowGenerationRules(TQXReportTableItemInfo* table);

    TQXReportTableItemInfo* Table() const { return FTable; }
    TQXRowGenerationRule* Add() { return static_cast<TQXRowGenerationRule*>(TCollection::Add()); }
    TQXRowGenerationRule* Items(int index) const { return fw::ItemAs<TQXRowGenerationRule>(*this, index); }
    /// The smallest `FirstRow` of the rules, and at most the table's row count (which it is without rules).
    int GetFirstRow() const;

private:
    TQXReportTableItemInfo* FTable = nullptr;
};

/// The sub-rules of a rule.
class TQXRowGenerationNestedRules : public fw::TCollection {
    FW_CLASS(TQXRowGenerationNestedRules, fw::TCollection)

public:
    explicit TQXRowGenerationNestedRules(TQXRowGenerationCustomRule* parentRule);

    TQXRowGenerationCustomRule* ParentRule() const { return FParentRule; }
    TQXRowGenerationNestedRule* Add() { return static_cast<TQXRowGenerationNestedRule*>(TCollection::Add()); }
    TQXRowGenerationNestedRule* Items(int index) const { return fw::ItemAs<TQXRowGenerationNestedRule>(*this, index); }
    /// The parent rule's table; null without one.
    TQXReportTableItemInfo* GetTable() const;

private:
    TQXRowGenerationCustomRule* FParentRule = nullptr;
};

// --- The cross-tab definition

/// One level of a cross tab: the source of its column values and how they are ordered.
class TQXCrossTabLevel : public fw::TCollectionItem {
    FW_CLASS(TQXCrossTabLevel, fw::TCollectionItem)

public:
    using fw::TCollectionItem::TCollectionItem;
    static void Publish(fw::Properties<TQXCrossTabLevel>& table);

    fw::Variant MinValue; ///< first value of a range (range mode)
    fw::UnicodeString DataQuery; ///< query of the column values (data-query modes)
    /// Compared with the records of the rule; the source of the columns in the automatic modes.
    fw::UnicodeString FieldName;
    fw::UnicodeString CaptionFieldName; ///< optional source of the column captions
    fw::UnicodeString DataQueryFieldName; ///< field of `DataQuery` when it differs from `FieldName`
    fw::Variant MaxValue; ///< last value of a range
    fw::Variant Step; ///< step of a range
    bool CaseSensitive = false;
    TQXReportSortType SortType = qxrstAscending;
    bool ClearEmptySummaryCols = false; ///< summary columns without data are cleared
    int MaxColCount = 100; ///< most columns per group of this level

    /// From a level: all eleven values.
    void Assign(const fw::TPersistent* source) override;
};

class TQXCrossTabLevels : public fw::TCollection {
    FW_CLASS(TQXCrossTabLevels, fw::TCollection)

public:
    explicit TQXCrossTabLevels(fw::TPersistent* owner);

    TQXCrossTabLevel* Add() { return static_cast<TQXCrossTabLevel*>(TCollection::Add()); }
    TQXCrossTabLevel* Items(int index) const { return fw::ItemAs<TQXCrossTabLevel>(*this, index); }
};

/// Header rows (one per level) from `FirstRow` on, and the column of the header's top cell; the columns
/// that cell spans become the generated columns.
class TQXCrossTab : public fw::TPersistent {
    FW_CLASS(TQXCrossTab, fw::TPersistent)

public:
    using ConstructorArgs = fw::ConstructorArgs<TQXReportTableItemInfo*>;

    /// `table` is not owned; null for a copy (undo).
    explicit TQXCrossTab(TQXReportTableItemInfo* table);
    ~TQXCrossTab() override;
    static void Publish(fw::Properties<TQXCrossTab>& table);

    static constexpr fw::TAlphaColor DefaultHighlightColor = 0xFF9900FF;

    TQXColGenerationType ColumnGenerationType = qxcgtAutoSeparate;
    int FirstRow = 0; ///< first header row
    int Column = 0; ///< column of the header's top cell
    fw::UnicodeString TextForEmptyCells; ///< put into generated cells without data
    fw::TAlphaColor HighlightColor = DefaultHighlightColor; ///< the header marker's colour
    int MaxColCount = 1000; ///< most generated columns in all

    TQXReportTableItemInfo* Table() const { return FTable; }
    /// Owned, never null.
    TQXCrossTabLevels* Levels() const { return FLevels.get(); }
    /// Copies the levels of `value` (none for null).
    void SetLevels(const TQXCrossTabLevels* value);

    /// Every level names a field.
    bool AreAllFieldsDefined() const;
    /// In the data-query modes every level has a query.
    bool AreAllDataQueriesDefined() const;
    /// In range mode every level holds a range of one ordered kind whose step leads from the minimum to
    /// the maximum.
    bool AreAllRangesValid() const;
    /// No levels, or fields and what the mode needs.
    bool IsValid() const;
    /// No levels, or a header that lies in the table below no rule's start, whose top cell is one row
    /// high, and whose columns no merged cell crosses (the first row below the header is not tested).
    bool IsValidPosition();

    /// From a definition: everything but the table.
    void Assign(const fw::TPersistent* source) override;

protected:
    void DefineProperties(fw::TFiler& filer) override;

private:
    TQXReportTableItemInfo* FTable = nullptr;
    fw::Owned<TQXCrossTabLevels> FLevels;
};

// --- Cells and formatting

/// A report table's cell.
class TQXReportTableCellData : public folian::TQXTableCellData {
    FW_CLASS(TQXReportTableCellData, folian::TQXTableCellData)

public:
    using folian::TQXTableCellData::TQXTableCellData;
    static void Publish(fw::Properties<TQXReportTableCellData>& table);

    static constexpr fw::TAlphaColor DefaultHighlightColor = 0xFF89C541;

    fw::UnicodeString DataQuery; ///< the cell's own query, run by the generator for this cell
    fw::UnicodeString Name;
    fw::Variant Value; ///< what the diagram shows; written by the generator and stored
    fw::Variant ColorValue; ///< what the colour scale gets; written by the generator, not stored
    TQXValueVisualizerId VisualizerId = -1; ///< a diagram of the table; -1 or an unknown id: none
    TQXValueVisualizerId ColorChangerId = -1; ///< a colour scale of the table; likewise
    fw::TAlphaColor HighlightColor = DefaultHighlightColor; ///< tint of a cell with a query in highlighting

    /// The cell's table as a report table; null in an undo record.
    TQXReportTableItemInfo* GetReportTable() const;
    /// Index of the cell's diagram (colour scale) in the table's collection; -1 when none.
    int GetVisualizerIndex() const;
    int GetColorChangerIndex() const;
    /// The diagram at `index` (a negative index: the cell's own); null for none.
    visuals::TQXReportCustomValueVisualizer* GetVisualizer(int index) const;
    visuals::TQXReportColorChangerItem* GetColorChanger() const;

    /// The base's copy; from a report cell also the query, name, ids and highlight colour (not the values).
    void AssignAttributesFrom(
        const folian::TQXTableCellData& cell, bool includeSize, int divColSpan, int divRowSpan) override;
    /// The ids to -1 and the highlight colour to its default, then the base's reset.
    void ResetProperties() override;
    /// The cell's diagram, on the first page part of the cell only.
    void DrawExtraBackground(folian::TQXFMXCanvas& canvas, const fw::TRectF& rect, bool printing, bool preview,
        const folian::TQXScreenAndDevice* sad, float pixelsPerInch, void* fmt, bool convertSize,
        int localPageNo) override;
    /// The cell's diagram exists.
    bool HasExtraBackground() override;

protected:
    /// The base's entries, "HighlightColor" and "HighlightColorOpacity".
    void DefineProperties(fw::TFiler& filer) override;
};

/// The layout of a report table for one target, with the common size of each diagram.
class TQXReportTableItemFormattingInfo : public folian::TQXTableItemFormattingInfo {
    FW_CLASS(TQXReportTableItemFormattingInfo, folian::TQXTableItemFormattingInfo)

public:
    using folian::TQXTableItemFormattingInfo::TQXTableItemFormattingInfo;

    /// Marks a diagram that no cell uses, in both dimensions.
    static constexpr float UnusedSize = 2147483648.0f;

    /// One entry per diagram of the table, in collection order: the smallest cell width and height among
    /// its cells in this layout, lowered by the page split when printing.
    std::vector<fw::TSizeF> VizualizerSizes;
    /// On screen, the first row whose cell gives each diagram its height; -1 when no cell uses it.
    std::vector<int> VizualizerHeightRows;
    /// The table's diagram stamp when the sizes were computed; sizes of another stamp are stale.
    std::uint64_t VizualizerStamp = 0;

    /// The size of diagram `index` when it is current and used by a cell.
    std::optional<fw::TSizeF> DiagramSize(const TQXReportTableItemInfo& table, int index) const;

    void Assign(const folian::TQXTableItemFormattingInfo& source) override;
};

// --- The table

class TQXReportTableItemInfo : public folian::TQXTableItemInfo {
    FW_CLASS(TQXReportTableItemInfo, folian::TQXTableItemInfo)

public:
    /// A table of one cell, as the item factory makes it.
    explicit TQXReportTableItemInfo(folian::TCustomQXData* qxData);
    /// A table of `nRows` × `nCols` cells.
    TQXReportTableItemInfo(int nRows, int nCols, folian::TCustomQXData* mainQXData);
    ~TQXReportTableItemInfo() override;
    static void Publish(fw::Properties<TQXReportTableItemInfo>& table);

    // ---- Template data (fmxQXReportTable.cpp) ----
    /// Owned, never null.
    TQXRowGenerationRules* RowGenerationRules() const { return FRowGenerationRules.get(); }
    /// "name=value" lines, names looked up without regard to case; the list owns the objects of its lines.
    folian::TQXStringList* Variables() const { return FVariables.get(); }
    visuals::TQXReportValueVisualizers* BackgroundVisualizers() const { return FBackgroundVisualizers.get(); }
    visuals::TQXReportColorChangers* BackgroundColorChangers() const { return FBackgroundColorChangers.get(); }
    /// The cross-tab definition, made on first request. Const so that streaming can ask for it: saving
    /// makes an empty one where there was none.
    TQXCrossTab* GetCrossTabulation() const;
    /// The definition when there is one; makes none.
    TQXCrossTab* FindCrossTabulation() const { return FCrossTabulation.get(); }
    /// The cell at the position as a report cell; null where a merged cell covers it.
    TQXReportTableCellData* GetReportCells(int row, int col) const;

    /// Stored and copied; read by nothing here.
    bool QueriesVisible = false;
    /// Set by the generator once it has filled the table: no markers, and diagrams show values.
    bool Processed = false;
    /// The cross-tab header is outlined.
    bool CrossTabSelected = false;
    /// The rule drawn with an outline; reads null once that rule is gone.
    fw::Weak<TQXRowGenerationCustomRule> SelectedRule;
    /// This drawing pass draws markers (set by `BeginDraw`).
    bool HighlightRules() const { return FHighlightRules; }
    /// Changes whenever the diagrams may have been replaced, added, removed or reordered; layouts keep the
    /// stamp of their sizes.
    std::uint64_t VisualizerStamp() const { return FVisualizerStamp; }
    /// The sizes that layouts found for the diagrams are out of date.
    void VisualizersChanged() { ++FVisualizerStamp; }

    /// Frees the objects of the variables and empties the list.
    void ClearVariables();

    // Plain replacement, as streaming and copying use it: no undo.
    void SetRowGenerationRulesProperty(const TQXRowGenerationRules* value);
    /// With the ids of the source's items.
    void SetBackgroundVisualizersProperty(visuals::TQXReportValueVisualizers* value);
    void SetBackgroundColorChangersProperty(visuals::TQXReportColorChangers* value);
    /// Nothing for the table's own list; else the lines (not their objects) replace the variables.
    void SetVariablesProperty(const folian::TQXStringList* value);
    /// Null frees the definition (the next request makes a fresh one).
    void SetCrossTabulationProperty(const TQXCrossTab* value);

    // Replacement as one undoable step in an editor document; the table is marked modified and nothing is
    // laid out again. Visualizers and colour scales keep their ids.
    void SetRowGenerationRules(const TQXRowGenerationRules* value);
    /// The objects of the lines move from `value` to the table.
    void SetVariables(folian::TQXStringList* value);
    void SetBackgroundVisualizers(visuals::TQXReportValueVisualizers* value);
    void SetBackgroundColorChangers(visuals::TQXReportColorChangers* value);
    /// Null removes the definition.
    void SetCrossTabulation(const TQXCrossTab* value);

    // Undoable cell properties (the base's setters by property name).
    void SetCellDataQuery(const fw::UnicodeString& value, int row, int col);
    void SetCellName(const fw::UnicodeString& value, int row, int col);
    void SetCellVisualizer(TQXValueVisualizerId id, int row, int col);
    void SetCellColorChanger(TQXValueVisualizerId id, int row, int col);
    void SetCellHighlightColor(fw::TAlphaColor value, int row, int col);

    // ---- Copying and units (fmxQXReportTable.cpp) ----
    /// From a report table the variables, rules, cross-tab definition and switches, not the diagrams or
    /// colour scales; then the base's.
    void AssignProperties(const folian::TQXTableItemInfo& source) override;
    /// The base's conversion, then every diagram's.
    void ConvertToDifferentUnits(folian::TQXStyle* style, folian::TQXStyleUnits oldUnits,
        folian::TQXStyleUnits newUnits, bool recursive) override;
    /// The base's copy, then the query, ids and highlight colour of a report cell (not the name).
    void DoAssignCellAttributes(int itemNo, int row, int col, const folian::TQXTableCellData& sourceCell,
        bool affectSize, int divColSpan, int divRowSpan) override;
    /// Every cell is a report cell.
    folian::TQXTableCellDataClass GetCellClass() const override { return fw::ClassOf<TQXReportTableCellData>(); }
    folian::TQXTableItemFormattingInfoClass GetFormattingInfoClass() const override
    {
        return fw::ClassOf<TQXReportTableItemFormattingInfo>();
    }

    // ---- Drawing and diagram sizes (fmxQXReportTable.Draw.cpp) ----
    /// The smallest cell of each diagram in this layout.
    void AfterFormatting(folian::TQXTableItemFormattingInfo& fmt) override;
    /// Lowers the diagram heights to what the cells get on their pages.
    void AfterPageSplitting(
        folian::TQXTableItemFormattingInfo& fmt, fw::TObject* parts, const folian::TQXScreenAndDevice* sad) override;
    /// The cell's diagram.
    void AfterDrawCellBackground(folian::TQXFMXCanvas& canvas, const fw::TRectF& cellRect, int row, int col,
        bool screen, bool allowThumbnails, const folian::TQXScreenAndDevice* sad,
        folian::TQXTableItemFormattingInfo& fmt) override;
    /// Markers are drawn by screen painting of a template only, while the document highlights rules.
    void BeginDraw(bool printing) override;
    /// The cross-tab header's marker, then the rules' depth first; only for the rows drawn.
    void DrawExtra(float left, float top, folian::TQXFMXCanvas& canvas, int firstRow, int lastRow, float vGap,
        float hGap, float vPadding, float hPadding) override;
    /// The tint of a cell with a query of its own.
    void DrawExtraInCell(
        int row, int col, float left, float top, float width, float height, folian::TQXFMXCanvas& canvas) override;
    /// The cell's diagram as a picture file, placed by the diagram's alignment.
    void GetSecondCellBackgroundImage(int row, int col, folian::TQXHTMLSavingData& savingData,
        folian::TQXAnsiString& image, folian::TQXAnsiString& hPos, folian::TQXAnsiString& vPos) override;
    /// `AfterFormatting` of the current screen layout.
    void RecalcBackgroundVisualizersPositions();
    /// Draws the diagram of `cell` into `rect` with the size that `fmt` holds for it; nothing when the size
    /// is not current or no cell uses the diagram.
    void DrawCellDiagram(TQXReportTableCellData& cell, folian::TQXFMXCanvas& canvas, const fw::TRectF& rect,
        TQXReportTableItemFormattingInfo& fmt, bool printing, bool preview, const folian::TQXScreenAndDevice* sad,
        float pixelsPerInch, bool convertSize);

    // ---- The component stream (fmxQXReportTable.Qxf.cpp) ----
    /// The base's entries, and "BackgroundVisualizersProp" unless a fragment is saved.
    void DefineProperties(fw::TFiler& filer) override;
    /// Not while a fragment (a rectangle of cells) is saved.
    bool IsSavingWhole() const { return !State().Has(folian::qxtsSavingFragment); }

protected:
    void Init() override;
    void Dispose() override;

private:
    bool StoreRowGenerationRules() const;
    bool StoreBackgroundColorChangers() const;
    /// The collection's bytes as another writer leaves them, spliced into the table's stream as one value.
    void WriteBackgroundVisualizers(fw::TWriter& writer);
    /// A collection value whose items must be diagrams.
    void ReadBackgroundVisualizers(fw::TReader& reader);
    /// The editor document that records the table's changes, after opening a table step in it; null when
    /// the table is not inserted in an editor.
    folian::TQXEditQXData* BeginTableUndo(int& itemNo);
    /// Sizes of the diagrams as they are now, found again when they were found for other diagrams.
    void EnsureDiagramSizes(TQXReportTableItemFormattingInfo& fmt);

    fw::Owned<TQXRowGenerationRules> FRowGenerationRules;
    fw::Owned<folian::TQXStringList> FVariables;
    mutable fw::Owned<TQXCrossTab> FCrossTabulation;
    fw::Owned<visuals::TQXReportValueVisualizers> FBackgroundVisualizers;
    fw::Owned<visuals::TQXReportColorChangers> FBackgroundColorChangers;
    bool FHighlightRules = false;
    std::uint64_t FVisualizerStamp = 1;
};

// --- Undo records: each keeps a copy of the old value of one of the table's five replaceable parts, and
// its undo records the current value in the opposite record before putting the copy back.

class TQXUndoModifyRowGenerationRules : public folian::TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoModifyRowGenerationRules, folian::TQXUndoModifyItemProps)

public:
    fw::Owned<TQXRowGenerationRules> Rules = fw::Make<TQXRowGenerationRules>(nullptr);
    void Undo(folian::TQXEditQXData& qxData) override;
};

class TQXUndoModifyVisualizers : public folian::TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoModifyVisualizers, folian::TQXUndoModifyItemProps)

public:
    fw::Owned<visuals::TQXReportValueVisualizers> Visualizers = fw::Make<visuals::TQXReportValueVisualizers>();
    void Undo(folian::TQXEditQXData& qxData) override;
};

class TQXUndoModifyColorChangers : public folian::TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoModifyColorChangers, folian::TQXUndoModifyItemProps)

public:
    fw::Owned<visuals::TQXReportColorChangers> ColorChangers = fw::Make<visuals::TQXReportColorChangers>();
    void Undo(folian::TQXEditQXData& qxData) override;
};

class TQXUndoModifyVariables : public folian::TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoModifyVariables, folian::TQXUndoModifyItemProps)

public:
    TQXUndoModifyVariables();
    ~TQXUndoModifyVariables() override;
    /// Owns the objects of its lines.
    fw::Owned<folian::TQXStringList> Variables;
    void Undo(folian::TQXEditQXData& qxData) override;
};

class TQXUndoModifyCrossTab : public folian::TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoModifyCrossTab, folian::TQXUndoModifyItemProps)

public:
    fw::Owned<TQXCrossTab> CrossTab = fw::Make<TQXCrossTab>(nullptr);
    void Undo(folian::TQXEditQXData& qxData) override;
};

/// The item at `itemNo` of `qxData` as a report table; fw::EInvalidCast for any other item.
TQXReportTableItemInfo& QXUndoReportTable(folian::TCustomQXData& qxData, int itemNo);

/// The lines of `source` with their objects into `target`; the source's lines then hold no objects, so the
/// objects move.
void AssignStringListAndClearObjects(folian::TQXStringList& source, folian::TQXStringList& target);

/// Registers the report table for item kind -61 and its classes for streaming by name; once however often
/// it is called. Part of the add-on's start-up.
void QXReportTableUnitStartup();
void QXReportTableUnitShutdown();

} // namespace tabulon
