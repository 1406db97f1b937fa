#pragma once

// The overview of a report template: an ordinary table that lists every data query of the template (the
// root query, each cross tab, each row generation rule with its sub-rules at their depth, each cell with a
// query of its own), each beside a small legend icon in the colour that the design view tints it with and,
// on request, whether the definition is valid. Texts are in the language of the given generator.

#include "report/generator/fmxQXReportLocalize.h"
#include "tables/fmxQXTable.h"

#include "framework/core/fwObject.h"

namespace folian {
class TCustomFolian;
class TCustomQXData;
class TQXGraphicFM;
} // namespace folian

namespace tabulon {

class TCustomQXReportGenerator;
class TQXReportTableItemInfo;
class TQXRowGenerationCustomRule;

/// The state of one walk over a template's items while its overview is built.
class TQXMakeInfoTableData {
public:
    folian::TQXTableItemInfo* Table = nullptr; ///< the table being built
    int NormalStyleNo = 0; ///< text styles of the target document's style sheet
    int StrongStyleNo = 0;
    int TitleStyleNo = 0;
    int FieldStyleNo = 0;
    int ParaNo = 0; ///< paragraph styles
    int CenterParaNo = 0;
    bool ShowValidity = false; ///< a third column says "yes" or "no"
    const TCustomQXReportGenerator* ControlPanel = nullptr; ///< whose language; null for the default
    folian::TQXStyle* Style = nullptr; ///< the target's style sheet, which draws the icons

    /// The item callback of the walk.
    void Enum(folian::TCustomQXData* qxData, int& itemNo, void*& userData, bool& goInsideItem, bool& continueEnum,
        bool& itemDeleted);

private:
    /// A new entry row at the end of the table; answers its number.
    int AddRow();
    void AddIcon(int row, fw::Owned<folian::TQXGraphicFM> icon);
    /// "yes" or "no" in the validity column of the row.
    void AddValid(int row, bool valid);
    /// A paragraph of its own in the description cell of the row.
    void AddLine(int row, fw::UnicodeView text, int styleNo);
    /// The query between quotation marks, its fields in the field style.
    void AddQuotedQuery(int row, fw::UnicodeView query, int firstParaNo);
    void ShowCrossTab(int row, TQXReportTableItemInfo& table);
    void ShowRule(TQXRowGenerationCustomRule& rule, int depth);
    fw::Owned<folian::TQXGraphicFM> MakeLegendIcon(fw::TAlphaColor color) const;
    fw::Owned<folian::TQXGraphicFM> MakeLegendIconEx(const TQXRowGenerationCustomRule& rule, int depth) const;
    fw::UnicodeView Text(TZTMessageID msgID) const;
};

/// Adds `text` to the document of `cell`, cut into pieces: fields between single braces go in `fieldStyleNo`,
/// everything else in `normalStyleNo`; a doubled brace is one brace of text (inside a field, a doubled
/// closing brace does not close it). The first piece starts a paragraph of `firstParaNo` (-1: it continues
/// the paragraph before), line breaks start paragraphs of `otherParaNo`.
void AddDataQuery(fw::UnicodeView text, folian::TCustomQXData& cell, int normalStyleNo, int fieldStyleNo,
    int firstParaNo, int otherParaNo);

/// A new overview table of the template held by `templateData`, for the document of `target`; 2 columns, 3
/// with `showValidity`. The caller owns it.
fw::Owned<folian::TQXTableItemInfo> MakeInfoTable(folian::TCustomQXData& templateData, folian::TCustomFolian& target,
    int normalStyleNo, int strongStyleNo, int titleStyleNo, int fieldStyleNo, int paraNo, int centerParaNo,
    bool showValidity, const TCustomQXReportGenerator* generator);
/// The same for the document that `templateViewer` shows.
fw::Owned<folian::TQXTableItemInfo> MakeInfoTable(folian::TCustomFolian& templateViewer, folian::TCustomFolian& target,
    int normalStyleNo, int strongStyleNo, int titleStyleNo, int fieldStyleNo, int paraNo, int centerParaNo,
    bool showValidity, const TCustomQXReportGenerator* generator);

} // namespace tabulon
