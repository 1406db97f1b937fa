#include "report/generator/fmxQXReportGenerationSession.h"
#include "report/generator/fmxQXReportTable.h"

#include "report/generator/fmxQXReportCrossTab.h"
#include "report/generator/fmxQXReportGenerator.Internal.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportTable.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwStrUtils.h"
#include "printing/fmxQXReport.h"
#include "style/fmxQXStyle.h"

namespace tabulon {

// ---- Items

TQXReportGenerationSessionItem::TQXReportGenerationSessionItem(fw::Owned<TQXReportQueryProcessor> queryProcessor,
    TQXReportTableItemInfo* table, TQXReportTableCellData* cell, fw::UnicodeView name)
    : QueryProcessor(std::move(queryProcessor)), Table(table), Cell(cell), Name(name)
{
}

TQXReportGenerationSessionItem::~TQXReportGenerationSessionItem() = default;

// ---- The session

namespace {

/// The style sheet of the hidden viewer copies those of the document: whatever loading one value did to it
/// is gone before the next is loaded. Loading prunes the copy (it clears the viewer and deletes the styles
/// that nothing uses), may replace it with a file's own tables, and gives the loaded text the field's font
/// properties in place, so no part of it can be trusted to be the document's still: it is copied whole.
template <class Collection> void CopyStylesFrom(Collection& target, const Collection& source)
{
    target.Assign(&source);
}

} // namespace

TQXReportGenerationSession::TQXReportGenerationSession(TCustomQXReportGenerator* owner, folian::TCustomQXData* qxData)
    : FReportGenerator(owner), FReportHelper(fw::Make<folian::TQXReportHelper>(nullptr)), FQXData(qxData)
{
    folian::TReportFolian* viewer = FReportHelper->Folian();
    folian::TQXDataRootProperties* rootProperties = qxData->GetRootProperties();
    if (folian::TQXRTFReaderProperties* readProperties = qxData->GetRTFProperties())
        viewer->SetRTFReadProperties(readProperties);
    if (rootProperties) {
        viewer->SetRTFOptions(rootProperties->RTFOptions);
        folian::TQXFOptions options = rootProperties->QXFOptions;
        options.Include(folian::qxfoSaveTextStyles);
        options.Include(folian::qxfoSaveParaStyles);
        viewer->SetQXFOptions(options);
    }
    viewer->RTFReadProperties()->SetTextStyleMode(folian::qxrsAddIfNeeded);
    viewer->RTFReadProperties()->SetParaStyleMode(folian::qxrsAddIfNeeded);
    auto* style = fw::MakeComponent<folian::TQXStyle>(*FReportHelper);
    if (folian::TQXStyle* documentStyle = qxData->GetQXStyle())
        style->SetUnits(documentStyle->Units());
    viewer->SetStyle(style);
    if (rootProperties)
        viewer->SetUseStyleTemplates(rootProperties->UseStyleTemplates);
    ResetTempStyles();
}

TQXReportGenerationSession::~TQXReportGenerationSession()
{
    // The queries first: a processor may read from what the helper's document holds.
    FItems.Clear();
}

folian::TReportFolian* TQXReportGenerationSession::HiddenViewer() const
{
    return FReportHelper->Folian();
}

void TQXReportGenerationSession::ResetTempStyles()
{
    folian::TQXStyle* source = FQXData->GetQXStyle();
    folian::TQXStyle* target = HiddenViewer()->Style();
    if (!source || !target)
        return;
    CopyStylesFrom(*target->TextStyles(), *source->TextStyles());
    CopyStylesFrom(*target->ParaStyles(), *source->ParaStyles());
    CopyStylesFrom(*target->ListStyles(), *source->ListStyles());
}

TQXConditionalIndex& TQXReportGenerationSession::ConditionalsOf(folian::TCustomQXData* container)
{
    if (!FConditionals)
        FConditionals = std::make_unique<TQXConditionalIndex>();
    if (FConditionals->Container != container)
        FConditionals->Reset(container);
    return *FConditionals;
}

void TQXReportGenerationSession::ForgetConditionals()
{
    if (FConditionals)
        FConditionals->Reset(nullptr);
}

void TQXReportGenerationSession::SetItem(int index, fw::Owned<TQXReportGenerationSessionItem> value)
{
    FItems.Put(index, std::move(value));
}

void TQXReportGenerationSession::Push(fw::Owned<TQXReportQueryProcessor> queryProcessor, TQXReportTableItemInfo* table,
    TQXReportTableCellData* cell, fw::UnicodeView name)
{
    FItems.Add(fw::Make<TQXReportGenerationSessionItem>(std::move(queryProcessor), table, cell, name));
}

void TQXReportGenerationSession::Pop(bool markAsFinished)
{
    TQXReportGenerationSessionItem* top = FItems.Last();
    if (!top)
        return;
    if (markAsFinished) {
        if (!top->IsFinished) {
            top->IsFinished = true;
            ++FFinishedItemsCount;
        }
        return;
    }
    if (top->IsFinished)
        --FFinishedItemsCount;
    FItems.Delete(FItems.Count() - 1);
}

fw::Owned<TQXReportGenerationSessionItem> TQXReportGenerationSession::PopTemporary()
{
    if (FItems.IsEmpty())
        return nullptr;
    fw::Owned<TQXReportGenerationSessionItem> item = FItems.Extract(FItems.Count() - 1);
    if (item && item->IsFinished)
        --FFinishedItemsCount;
    return item;
}

void TQXReportGenerationSession::PushItem(fw::Owned<TQXReportGenerationSessionItem> item)
{
    if (!item)
        return;
    if (item->IsFinished)
        ++FFinishedItemsCount;
    FItems.Add(std::move(item));
}

TQXReportGenerationSessionItem* TQXReportGenerationSession::UnfinishedFromTop(int depth) const
{
    if (depth < 0)
        return nullptr;
    for (int i = FItems.Count() - 1; i >= 0; --i) {
        TQXReportGenerationSessionItem* item = FItems[i];
        if (item->IsFinished)
            continue;
        if (depth == 0)
            return item;
        --depth;
    }
    return nullptr;
}

TQXReportQueryProcessor* TQXReportGenerationSession::GetQueryProcessor(fw::UnicodeView name) const
{
    if (IsSingleCharString(name, u'^')) {
        TQXReportGenerationSessionItem* item = UnfinishedFromTop(static_cast<int>(name.size()));
        return item ? item->QueryProcessor.get() : nullptr;
    }
    for (int i = FItems.Count() - 1; i >= 0; --i) {
        TQXReportGenerationSessionItem* item = FItems[i];
        if (!item->IsFinished && (name.empty() || fw::SameText(item->Name, name)))
            return item->QueryProcessor.get();
    }
    return nullptr;
}

namespace {

/// The line of `sl` whose name (the text before "=") is `lowerName`, compared lower-cased; -1 when none.
int FindVariableLine(const fw::TStrings& sl, fw::UnicodeView lowerName)
{
    for (int i = 0; i < sl.Count(); ++i) {
        fw::UnicodeView line = sl.Get(i);
        fw::UnicodeView name = line.substr(0, line.find(u'='));
        if (name.size() == lowerName.size() && fw::LowerCase(name) == lowerName)
            return i;
    }
    return -1;
}

} // namespace

bool TQXReportGenerationSession::FindVariable(fw::UnicodeView name, fw::TStringList*& sl, int& index) const
{
    fw::UnicodeString lowerName = fw::LowerCase(name);
    // An open report table's variables hide those outside it, an inner table's those of an outer one.
    for (int i = FItems.Count() - 1; i >= 0; --i) {
        TQXReportGenerationSessionItem* item = FItems[i];
        if (item->IsFinished || !item->Table)
            continue;
        fw::TStringList* tableVariables = item->Table->Variables();
        if (int found = FindVariableLine(*tableVariables, lowerName); found >= 0) {
            sl = tableVariables;
            index = found;
            return true;
        }
    }
    int line = FindVariableLine(*FReportGenerator->Variables(), lowerName);
    if (line < 0)
        return false;
    sl = FReportGenerator->Variables();
    index = line;
    return true;
}

bool TQXReportGenerationSession::GetVariableValue(
    fw::UnicodeView name, fw::UnicodeString& value, fw::TObject*& obj) const
{
    fw::TStringList* sl = nullptr;
    int index = -1;
    if (!FindVariable(name, sl, index))
        return false;
    const fw::UnicodeString& line = sl->Get(index);
    std::size_t equals = line.find(u'=');
    value = equals == fw::UnicodeString::npos ? fw::UnicodeString() : line.substr(equals + 1);
    obj = sl->GetObject(index);
    return true;
}

bool TQXReportGenerationSession::GetCrossTabField(fw::UnicodeView fieldName, fw::Variant& res) const
{
    for (const TQXCrossTabColumn* column = CrossTab; column; column = column->Parent) {
        const TQXCrossTabLevel* level = column->CrossTab;
        if (!level)
            continue;
        // Nodes that share their first sibling's children share its values too.
        const TQXCrossTabColumn* source = column->GetChildrenSource();
        const auto index = std::size_t(column->CurrentValueIndex);
        if (fw::SameText(fieldName, level->FieldName)) {
            if (column->CurrentValueIndex < 0 || index >= source->FieldValues.size())
                return false;
            res = source->FieldValues[index];
            return true;
        }
        if (fw::SameText(fieldName, level->CaptionFieldName)) {
            if (column->CurrentValueIndex < 0 || index >= source->FieldCaptions.size())
                return false;
            res = source->FieldCaptions[index];
            return true;
        }
    }
    return false;
}

bool TQXReportGenerationSession::GetCrossTabValues(
    fw::UnicodeView fieldName, IQXReportValueMatrix*& crossTabValuesIfc, int& valuesIndex) const
{
    for (int i = FItems.Count() - 1; i >= 0; --i) {
        TQXReportGenerationSessionItem* item = FItems[i];
        if (!item->CrossTabValuesIfc)
            continue;
        if (!item->CrossTabValuesIfc->IsReady())
            return false;
        crossTabValuesIfc = item->CrossTabValuesIfc;
        valuesIndex = crossTabValuesIfc->GetValueID(fieldName);
        return valuesIndex >= 0;
    }
    return false;
}

bool TQXReportGenerationSession::IsFirstRecord(int depth, bool& res) const
{
    TQXReportGenerationSessionItem* item = UnfinishedFromTop(depth);
    if (!item)
        return false;
    res = item->RecNo == 0;
    return true;
}

bool TQXReportGenerationSession::GetRecNo(int depth, int& res) const
{
    TQXReportGenerationSessionItem* item = UnfinishedFromTop(depth);
    if (!item)
        return false;
    res = item->RecNo;
    return true;
}

bool TQXReportGenerationSession::IsNestedInTable() const
{
    for (int i = 0; i + 1 < FItems.Count(); ++i)
        if (FItems[i]->Table || FItems[i]->Cell)
            return true;
    return false;
}

} // namespace tabulon
