// Recording primitives of published item properties by name, of the editor's document properties and
// background, of styles and style templates, and of nested documents kept whole.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxQXUndoInfos.h"
#include "editor/fmxQXUndoRecording.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGrHandler.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwProperties.h"

#include <cmath>
#include <string>
#include <variant>

namespace folian {

namespace {

/// Property names are ASCII.
std::string PropertyPath(const TQXUnicodeString& name)
{
    return std::string(name.begin(), name.end());
}

std::int64_t OrdinalValue(const fw::TObject& object, const std::string& path)
{
    const fw::TPropValue value = fw::GetPropValue(object, path);
    if (const auto* i = std::get_if<std::int64_t>(&value))
        return *i;
    if (const auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    throw fw::EPropertyError("Property " + path + " is not an ordinal property");
}

TQXUnicodeString StringValue(const fw::TObject& object, const std::string& path)
{
    const fw::TPropValue value = fw::GetPropValue(object, path);
    if (const auto* s = std::get_if<fw::UnicodeString>(&value))
        return *s;
    throw fw::EPropertyError("Property " + path + " is not a string property");
}

/// A new record of `undoInfoClass`, which must be `Expected` or derive from it.
template <class Expected>
fw::Owned<TQXUndoModifyItemProps> MakeModifyRecord(fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass)
{
    if (!undoInfoClass)
        undoInfoClass = fw::ClassRef<TQXUndoModifyItemProps>::Of<Expected>();
    if (!undoInfoClass.InheritsFrom<Expected>())
        fw::RaiseInvalidCast(undoInfoClass.Name(), Expected::StaticClass()->Name);
    return undoInfoClass.Create();
}

/// Records the old value of an item's property, when `list` records, then writes `value` between the item's
/// property-change brackets. `fill` sets what the record keeps of the item and of the old value.
template <class Record, class Fill>
TQXUndoModifyItemProps* ModifyItemProperty(TQXUndoList* list, TCustomFolianEdit& editor, TCustomQXItemInfo& item,
    fw::TObject& object, const std::string& path, fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass,
    const fw::TPropValue& value, Fill fill)
{
    TQXUndoModifyItemProps* result = nullptr;
    if (list) {
        auto record = MakeModifyRecord<Record>(undoInfoClass);
        auto& ui = static_cast<Record&>(*record);
        ui.Action = qxuModifyItem;
        fill(ui);
        result = static_cast<TQXUndoModifyItemProps*>(&list->AddInfo(std::move(record), &editor));
    }
    item.BeforeUndoChangeProperty();
    fw::ScopeGuard after([&item] { item.AfterUndoChangeProperty(); });
    fw::SetPropValue(object, path, value);
    return result;
}

/// The viewer of the outermost document, whose background the document properties set.
TCustomFolian* RootViewer(TCustomQXData& data)
{
    auto* root = dynamic_cast<TFolianQXData*>(data.GetAbsoluteRootData());
    return root ? &root->Viewer() : nullptr;
}

void FormatIfViewerRoot(TCustomQXData& subDoc)
{
    if (auto* viewerData = dynamic_cast<TFolianQXData*>(&subDoc); viewerData && viewerData->IsRoot())
        viewerData->Viewer().Format();
}

} // namespace

// ---- Published properties of items by name ----

TQXUndoModifyItemProps* TQXEditQXData::Do_ModifyItemIntProperty(int itemNo, fw::TObject* subObject,
    const TQXUnicodeString& propertyName, int value, bool affectSize, bool affectWidth,
    fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass)
{
    CheckItemIndex(itemNo);
    TCustomQXItemInfo* item = GetItem(itemNo);
    fw::TObject& object = subObject ? *subObject : *item;
    const std::string path = PropertyPath(propertyName);
    const std::int64_t oldValue = OrdinalValue(object, path);
    if (oldValue == value)
        return nullptr;
    return ModifyItemProperty<TQXUndoModifyItemIntProperty>(GetUndoList(), Editor(), *item, object, path, undoInfoClass,
        fw::TPropValue(static_cast<std::int64_t>(value)), [&](auto& ui) {
            ui.ItemNo = itemNo;
            ui.SubObject = subObject;
            ui.AffectSize = affectSize;
            ui.AffectWidth = affectWidth;
            ui.PropertyName = propertyName;
            ui.Value = static_cast<int>(oldValue);
        });
}

TQXUndoModifyItemProps* TQXEditQXData::Do_ModifyItemStrProperty(int itemNo, fw::TObject* subObject,
    const TQXUnicodeString& propertyName, const TQXUnicodeString& value,
    fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass)
{
    CheckItemIndex(itemNo);
    TCustomQXItemInfo* item = GetItem(itemNo);
    fw::TObject& object = subObject ? *subObject : *item;
    const std::string path = PropertyPath(propertyName);
    const TQXUnicodeString oldValue = StringValue(object, path);
    if (oldValue == value)
        return nullptr;
    return ModifyItemProperty<TQXUndoModifyItemStrProperty>(GetUndoList(), Editor(), *item, object, path, undoInfoClass,
        fw::TPropValue(fw::UnicodeString(value)), [&](auto& ui) {
            ui.ItemNo = itemNo;
            ui.SubObject = subObject;
            ui.PropertyName = propertyName;
            ui.Value = oldValue;
        });
}

// The list is walked from its last entry to its first; only the properties whose value differs are written
// and kept, with their old values, in that order.
TQXUndoModifyItemProps* TQXEditQXData::Do_ModifyItemIntProperties(int itemNo, fw::TObject* subObject,
    const TQXIntPropertyValues& propList, bool affectSize, bool affectWidth,
    fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass)
{
    CheckItemIndex(itemNo);
    TCustomQXItemInfo* item = GetItem(itemNo);
    fw::TObject& object = subObject ? *subObject : *item;
    TQXIntPropertyValues changes;
    TQXIntPropertyValues oldValues;
    for (auto entry = propList.rbegin(); entry != propList.rend(); ++entry) {
        const std::int64_t oldValue = OrdinalValue(object, PropertyPath(entry->Name));
        if (oldValue == entry->Value)
            continue;
        changes.push_back(*entry);
        oldValues.push_back({entry->Name, static_cast<int>(oldValue)});
    }
    if (changes.empty())
        return nullptr;
    TQXUndoModifyItemProps* result = nullptr;
    if (TQXUndoList* list = GetUndoList()) {
        auto record = MakeModifyRecord<TQXUndoModifyItemIntProperties>(undoInfoClass);
        auto& ui = static_cast<TQXUndoModifyItemIntProperties&>(*record);
        ui.Action = qxuModifyItem;
        ui.ItemNo = itemNo;
        ui.SubObject = subObject;
        ui.AffectSize = affectSize;
        ui.AffectWidth = affectWidth;
        ui.PropList = std::move(oldValues);
        result = static_cast<TQXUndoModifyItemProps*>(&list->AddInfo(std::move(record), &Editor()));
    }
    item->BeforeUndoChangeProperty();
    fw::ScopeGuard after([item] { item->AfterUndoChangeProperty(); });
    for (const auto& change : changes)
        fw::SetPropValue(object, PropertyPath(change.Name), fw::TPropValue(static_cast<std::int64_t>(change.Value)));
    return result;
}

// ---- Document properties of the editor ----

void TQXEditQXData::Do_SetIntProperty(TQXIntProperty prop, int value)
{
    TCustomFolian& viewer = Viewer();
    const int oldValue = viewer.GetIntProperty(prop);
    if (oldValue == value)
        return;
    if (auto* ui = QXNewRecord<TQXUndoEditorIntProp>(*this, qxuProperty)) {
        ui->Prop = prop;
        ui->OldValue = oldValue;
    }
    viewer.SetIntProperty(prop, value);
}

void TQXEditQXData::Do_SetStrProperty(TQXStrProperty prop, const TQXUnicodeString& value)
{
    TCustomFolian& viewer = Viewer();
    const TQXUnicodeString oldValue = viewer.GetStrProperty(prop);
    if (oldValue == value)
        return;
    if (auto* ui = QXNewRecord<TQXUndoEditorStrProp>(*this, qxuProperty)) {
        ui->Prop = prop;
        ui->OldValue = oldValue;
    }
    viewer.SetStrProperty(prop, value);
}

void TQXEditQXData::Do_SetFloatProperty(TQXFloatProperty prop, double value)
{
    TCustomFolian& viewer = Viewer();
    const double oldValue = viewer.GetFloatProperty(prop);
    if (std::fabs(oldValue - value) <= 1e-20)
        return;
    if (auto* ui = QXNewRecord<TQXUndoEditorFloatProp>(*this, qxuProperty)) {
        ui->Prop = prop;
        ui->OldValue = oldValue;
    }
    viewer.SetFloatProperty(prop, value);
}

void TQXEditQXData::Do_SetBackgroundImage(const TQXGraphicFM* graphic)
{
    TCustomFolian* viewer = RootViewer(*this);
    if (!viewer)
        return;
    TQXBackgroundProperties* background = viewer->BackgroundProperties();
    if (auto* ui = QXNewRecord<TQXUndoBackgroundImage>(*this, qxuProperty))
        ui->OldGraphic = QXGraphicHandler().Clone(background->GetImage());
    background->AssignImage(graphic, dynamic_cast<IQXBackgroundDocument*>(GetAbsoluteRootData()), nullptr);
}

void TQXEditQXData::Do_SetBackgroundIntProperty(TQXBackgroundPropertyId propId, int value)
{
    TCustomFolian* viewer = RootViewer(*this);
    if (!viewer)
        return;
    TQXBackgroundProperties* background = viewer->BackgroundProperties();
    const int oldValue = background->GetPropertyValue(propId);
    if (oldValue == value)
        return;
    if (auto* ui = QXNewRecord<TQXUndoBackgroundProperty>(*this, qxuProperty)) {
        ui->Prop = propId;
        ui->OldValue = oldValue;
    }
    background->SetPropertyValue(propId, value);
}

// ---- Styles and style templates ----

bool TQXEditQXData::Do_ChangeStyleTemplates(const TQXStyleTemplateCollection& newStyleTemplates)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return true;
    TQXStyleTemplateCollection* templates = style->StyleTemplates();
    if (TQXUndoList* list = GetUndoList()) {
        auto copy = fw::Make<TQXStyleTemplateCollection>(nullptr);
        copy->AssignStyleTemplates(*templates, true);
        auto& ui = list->Add<TQXUndoStyleTemplate>(&Editor());
        ui.Action = qxuMisc;
        ui.OldStyleTemplates = std::move(copy);
    }
    templates->AssignStyleTemplates(newStyleTemplates, true);
    DoStyleTemplatesChange();
    return true;
}

void TQXEditQXData::Do_RememberStyles(TCustomQXData* subDoc, TQXUndoList* list)
{
    if (!list || !subDoc)
        return;
    TQXStyle* style = subDoc->GetQXStyle();
    if (!style)
        return;
    auto textStyles = fw::Make<TFontInfos>(style->GetTextStyleClass(), nullptr);
    textStyles->Assign(style->TextStyles());
    auto paraStyles = fw::Make<TParaInfos>(style->GetParaStyleClass(), nullptr);
    paraStyles->Assign(style->ParaStyles());
    auto& ui = list->Add<TQXUndoTextParaStyles>(&Editor());
    ui.Action = qxuMisc;
    ui.SubDoc = subDoc;
    ui.OldTextStyles = std::move(textStyles);
    ui.OldParaStyles = std::move(paraStyles);
}

namespace {

/// A record of class `Record` in `list` (when one is given) for a renumbering of the styles of `subDoc`;
/// where the renumbering keeps the old numbers, or null.
template <class Record> TQXIntegerList* RenumberingRecord(TQXEditQXData& data, TCustomQXData& subDoc, TQXUndoList* list)
{
    if (!list)
        return nullptr;
    auto& ui = list->Add<Record>(&data.Editor());
    ui.Action = qxuPara;
    ui.SubDoc = &subDoc;
    return &ui.Indices;
}

} // namespace

void TQXEditQXData::Do_ChangeAllParas(
    const TQXIntegerList* paraMapList, TCustomQXData* subDoc, TQXUndoList* list, const TQXIntegerList* newIndices)
{
    if (!subDoc)
        return;
    int index = 0;
    subDoc->ChangeParagraphStyles(
        paraMapList, newIndices, RenumberingRecord<TQXUndoChangeAllParasInfo>(*this, *subDoc, list), index);
}

void TQXEditQXData::Do_ChangeAllTextStyles(
    const TQXIntegerList* styleMapList, TCustomQXData* subDoc, TQXUndoList* list, const TQXIntegerList* newIndices)
{
    if (!subDoc)
        return;
    int index = 0;
    subDoc->ChangeTextStyles(
        styleMapList, newIndices, RenumberingRecord<TQXUndoChangeAllTextStyleInfo>(*this, *subDoc, list), index);
}

// A text item records its style number, another item its text style; the number the templates give is set
// either way. Callers walk the items in order, so finding the item's index costs next to nothing.
void TQXEditQXData::ModifyStyleNoByTemplate(TCustomQXItemInfo* item, int newStyleNo)
{
    UndoDest = udUndo;
    const int oldStyleNo = item->StyleNo >= 0 ? item->StyleNo : item->GetAssociatedTextStyleNo();
    if (oldStyleNo != newStyleNo)
        if (TQXUndoList* list = GetUndoList())
            if (const int itemNo = GetItemNo(item); itemNo >= 0) {
                fw::Owned<TQXUndoStyleNoInfo> ui = item->StyleNo >= 0
                    ? fw::Make<TQXUndoStyleNoInfo>()
                    : fw::Owned<TQXUndoStyleNoInfo>(fw::Make<TQXUndoAssociatedTextStyleNoInfo>());
                ui->Action = qxuStyleNo;
                ui->ItemNo = itemNo;
                ui->WasStyleNo = oldStyleNo;
                list->AddInfoIfPossible(std::move(ui), &Editor());
            }
    Inherited::ModifyStyleNoByTemplate(item, newStyleNo);
}

// ---- Nested documents ----

void TQXEditQXData::Do_ChangeSubDoc(TQXMemoryStream& stream, TCustomQXData& subDoc)
{
    if (TQXUndoList* list = GetUndoList()) {
        auto saved = fw::Make<TQXMemoryStream>();
        subDoc.SaveQXFToStream(*saved, false, 0, nullptr, nullptr, false);
        auto& ui = list->Add<TQXUndoChangeSubDoc>(&Editor());
        ui.Action = qxuMisc;
        ui.SubDoc = &subDoc;
        ui.Stream = std::move(saved);
    }
    stream.SetPosition(0);
    fw::TAlphaColor color = 0;
    TQXStyle* style = subDoc.GetQXStyle();
    subDoc.LoadQXFFromStream(stream, color, nullptr, nullptr, style ? style->StyleTemplates() : nullptr, nullptr);
    FormatIfViewerRoot(subDoc);
    if (IQXPaginexInterface* host = GetPaginexInterface())
        host->ReformatAllPages();
}

void TQXEditQXData::RememberSubDoc(fw::Owned<TQXMemoryStream> stream, TCustomQXData& subDoc)
{
    BeginUndoSequence(qxutSubDoc, true);
    if (auto* ui = QXNewRecord<TQXUndoChangeSubDoc>(*this, qxuMisc)) {
        ui->SubDoc = &subDoc;
        ui->Stream = std::move(stream);
    }
    Change();
}

} // namespace folian
