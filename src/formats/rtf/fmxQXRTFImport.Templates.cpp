// The document's style sheet as style templates, and the links of the styles made in a read to them.

#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Finds the template made for one style sheet entry. The 64-bit number from the file is checked
// against the map's size before the cast to int, so a number out of range gives null. A map value
// of -1 marks an entry without a template and gives null as well.
TQXStyleTemplate* TemplateAt(TQXStyleTemplateCollection* templates, const TQXIntegerList* map, std::int64_t entry)
{
    if (!templates || !map || entry < 0 || entry >= map->Count())
        return nullptr;
    const int index = (*map)[static_cast<int>(entry)];
    return index >= 0 && index < templates->Count() ? templates->Items(index) : nullptr;
}

} // namespace

// During a merge the map's numbers count in the private collection, otherwise in the document's
// own. Used with the wrong collection, they would pick unrelated templates.
TQXStyleTemplateCollection* TQXRTFReaderProperties::SourceTemplates() const
{
    return FRTFStyleTemplates ? FRTFStyleTemplates.get() : FQXStyle->StyleTemplates();
}

// Follows a template of the merged sheet to its counterpart in the document, through the map that
// ReaderStyleSheet hands to MergeWith. Outside a merge the result is null.
TQXStyleTemplate* TQXRTFReaderProperties::TargetTemplate(const TQXStyleTemplate* source) const
{
    if (!source || !FStyleTemplateToTemplateMap || !FRTFStyleTemplates)
        return nullptr;
    const int index = source->Index();
    if (index < 0 || index >= FStyleTemplateToTemplateMap->Count())
        return nullptr;
    const int target = (*FStyleTemplateToTemplateMap)[index];
    TQXStyleTemplateCollection* templates = FQXStyle->StyleTemplates();
    return target >= 0 && target < templates->Count() ? templates->Items(target) : nullptr;
}

// Works in three passes: create the templates, link them, then find which properties each one sets
// itself. Suppose entry 0 is a paragraph style, 1 is "Default Paragraph Font", 2 is a paragraph
// style linked to 3, and 3 is a character style linked to 2. The first pass then gives the map 0,
// -1, 1, -1, and the second turns the last value into 1, with two templates in all.
void TQXRTFReaderProperties::ConvertStyleSheetToStyleTemplates(
    TQXStyleTemplateCollection& templates, TQXIntegerList& map)
{
    templates.Clear();
    const TCustomQXRTFStyleSheet& sheet = Reader->StyleSheet();
    map.Clear();
    map.InitWith(-1, sheet.Count());
    for (int i = 0; i < sheet.Count(); ++i) {
        const TCustomQXRTFStyleSheetEntry& entry = *sheet.Get(i);
        const bool para = entry.StyleType == rtf_sst_Par;
        // A linked character style gets no template of its own; the second pass points it to that
        // of its paragraph style.
        const bool text
            = entry.StyleType == rtf_sst_Char && entry.LinkIndex < 0 && entry.Name != u"Default Paragraph Font";
        if (!para && !text)
            continue;
        TQXStyleTemplate* t = templates.Add();
        map.Put(i, templates.Count() - 1);
        t->SetName(entry.Name);
        t->QuickAccess = entry.QuickAccess;
        t->SetKind(text ? qxstkText : entry.LinkIndex >= 0 ? qxstkParaText : qxstkPara);
        TQXUnicodeString symbolFontName;
        ConvertTextStyleFromRTF(entry.CharProps(), *t->TextStyle(), symbolFontName);
        ConvertParaStyleFromRTF(entry.ParaProps(), *t->ParaStyle());
    }
    // Based-on and next numbers may name entries further down the sheet, so linking waits until
    // the first pass is over.
    for (int i = 0; i < sheet.Count(); ++i) {
        const TCustomQXRTFStyleSheetEntry& entry = *sheet.Get(i);
        if (entry.StyleType == rtf_sst_Char && entry.LinkIndex >= 0 && entry.LinkIndex < sheet.Count()) {
            map.Put(i, map[static_cast<int>(entry.LinkIndex)]);
            continue;
        }
        if (map[i] < 0)
            continue;
        TQXStyleTemplate* t = templates.Items(map[i]);
        if (TQXStyleTemplate* parent = TemplateAt(&templates, &map, entry.BasedOnIndex)) {
            // A character style based on a paragraph style changes kind here, so the last pass
            // works out paragraph properties for it too.
            if (t->Kind() == qxstkText && parent->Kind() != qxstkText)
                t->SetKind(qxstkParaText);
            t->SetParentId(parent->GetId());
        }
        if (TQXStyleTemplate* next = TemplateAt(&templates, &map, entry.NextIndex); next && next != t)
            t->SetNextId(next->GetId());
    }
    // The comparison needs the parent ids, hence a pass of its own. Properties equal to the
    // parent's do not count as set by the template, and a pure text template has no paragraph
    // properties.
    for (int i = 0; i < templates.Count(); ++i) {
        TQXStyleTemplate& t = *templates.Items(i);
        if (const TQXStyleTemplate* parent = t.Parent()) {
            t.ValidParaProperties = t.Kind() == qxstkText
                ? TQXParaInfoProperties{}
                : t.ParaStyle()->CalculateModifiedProperties(*parent->ParaStyle(), QXAllParaInfoProperties);
            t.ValidTextProperties
                = t.TextStyle()->CalculateModifiedProperties(*parent->TextStyle(), QXAllFontInfoProperties);
        } else {
            t.ValidParaProperties = t.Kind() == qxstkText
                ? TQXParaInfoProperties{}
                : t.ParaStyle()->CalculateModifiedProperties2(QXAllParaInfoProperties);
            t.ValidTextProperties = t.TextStyle()->CalculateModifiedProperties2(QXAllFontInfoProperties);
            // In a text template without a parent, a SizeDouble of 24 and the font Times New Roman
            // do not count as the template's own. With 22 and Times New Roman, only the font name
            // is excluded.
            if (t.Kind() == qxstkText) {
                if (t.TextStyle()->SizeDouble == 24)
                    t.ValidTextProperties.Exclude(qxfiSize);
                if (fw::SameText(t.TextStyle()->FontName, u"Times New Roman"))
                    t.ValidTextProperties.Exclude(qxfiFontName);
            }
        }
    }
}

// Either replaces the document's templates and styles by those of the sheet or merges the sheet
// into them. The paragraph templates kept from earlier are dropped first, as their collection may
// be about to go.
void TQXRTFReaderProperties::ReaderStyleSheet(fw::TObject* /*sender*/)
{
    FRTFParaStyleTemplate = nullptr;
    FParaStyleTemplate = nullptr;
    if (!FStyleTemplateMap)
        return;
    // A style sheet that comes after content (or a second one) is merged: clearing the styles would take
    // them from the items already read.
    const bool merge = InsertFlag || FStyleSheetDone || !FirstTime || CurrentQXData->GetItemCount() > 0;
    FStyleSheetDone = true;
    if (merge) {
        // A second sheet is an error in an insertion. In a whole-document read it is merged as
        // well, with a new private collection and a new map.
        if (FRTFStyleTemplates && InsertFlag)
            throw EFolianError(errQXRTFDoubleStyleSheet);
        FRTFStyleTemplates = fw::Make<TQXStyleTemplateCollection>(FQXStyle);
        // The two Link methods take the existence of this map as the sign that a merge took place.
        FStyleTemplateToTemplateMap = std::make_unique<TQXIntegerList>();
        ConvertStyleSheetToStyleTemplates(*FRTFStyleTemplates, *FStyleTemplateMap);
        FQXStyle->StyleTemplates()->MergeWith(*FRTFStyleTemplates, FStyleTemplateToTemplateMap.get());
        return;
    }
    ConvertStyleSheetToStyleTemplates(*FQXStyle->StyleTemplates(), *FStyleTemplateMap);
    // Existing styles may carry ids of templates that were just cleared. The document starts again
    // with one text and one paragraph style, which follow the Normal template if there is one.
    FQXStyle->TextStyles()->Clear();
    FQXStyle->ParaStyles()->Clear();
    TFontInfo* text = FQXStyle->TextStyles()->Add();
    TParaInfo* para = FQXStyle->ParaStyles()->Add();
    if (TQXStyleTemplate* normal = FQXStyle->StyleTemplates()->NormalStyleTemplate()) {
        ApplyToParaStyle(normal, *para);
        ApplyToTextStyle(nullptr, *text, normal);
        text->ParaStyleTemplateId = normal->GetId();
    }
    FMemos.erase(FQXStyle);
    AskHost([&] { CurrentQXData->AfterAddStyle(text); });
    AskHost([&] { CurrentQXData->AfterAddStyle(para); });
    // Headers and footers with sheets of their own start from the same two styles; one that shares the
    // main sheet has just been given them.
    for (TQXRTFHeaderFooterType kind :
        {rtf_hf_Header, rtf_hf_Footer, rtf_hf_HeaderL, rtf_hf_FooterL, rtf_hf_HeaderF, rtf_hf_FooterF}) {
        TCustomQXData* hf = GetHFQXData(kind);
        TQXStyle* hfStyle = hf ? hf->GetQXStyle() : nullptr;
        if (!hfStyle || hfStyle == FQXStyle)
            continue;
        hfStyle->TextStyles()->Clear();
        hfStyle->ParaStyles()->Clear();
        TFontInfo* hfText = hfStyle->TextStyles()->Add();
        hfText->Assign(text);
        TParaInfo* hfPara = hfStyle->ParaStyles()->Add();
        hfPara->Assign(para);
        FMemos.erase(hfStyle);
        AskHost([&] { hf->AfterAddStyle(hfText); });
        AskHost([&] { hf->AfterAddStyle(hfPara); });
    }
}

// LinkParaStyleToTemplates has to run first for the same paragraph: it leaves the two paragraph
// templates used here, and the paragraph's template id that is copied at the end.
void TQXRTFReaderProperties::LinkTextStyleToTemplates(TFontInfo& textStyle, bool hypertext, int paraNo)
{
    TQXDataRootProperties* root = QXData->GetRootProperties();
    const bool useTemplates = root && root->UseStyleTemplates;
    const TQXStyleTemplateInsertMode mode = root ? root->StyleTemplateInsertMode : qxstimUseTargetFormatting;
    const std::int64_t entry = Reader->CurCharProps()->StyleSheetIndex;
    if (FStyleTemplateMap) {
        TQXStyleTemplate* t = TemplateAt(SourceTemplates(), FStyleTemplateMap.get(), entry);
        if (t) {
            if (FStyleTemplateToTemplateMap) {
                TQXStyleTemplate* target = TargetTemplate(t);
                // In the other modes only the id is set, -1 if there is no counterpart. With
                // target formatting, the deviations from the source template are worked out before
                // the target template is applied, since applying it changes the style they are
                // read from.
                if (mode != qxstimUseTargetFormatting)
                    textStyle.StyleTemplateId = target ? target->GetId() : -1;
                else {
                    UpdateModifiedTextStyleProperties(t, textStyle, FRTFParaStyleTemplate);
                    ApplyToTextStyle(target, textStyle, FParaStyleTemplate);
                }
            } else
                textStyle.StyleTemplateId = t->GetId();
        } else if (FStyleTemplateToTemplateMap && mode == qxstimUseTargetFormatting) {
            // Even without a character style, the text has to follow the document's paragraph
            // template.
            UpdateModifiedTextStyleProperties(nullptr, textStyle, FRTFParaStyleTemplate);
            ApplyToTextStyle(nullptr, textStyle, FParaStyleTemplate);
        }
    } else if (useTemplates && hypertext)
        if (TQXStyleTemplate* link = FQXStyle->StyleTemplates()->FindItemByName(u"Hyperlink"))
            textStyle.StyleTemplateId = link->GetId();
    if (!FStyleTemplateMap && !useTemplates)
        return;
    if (paraNo >= 0 && paraNo < FQXStyle->ParaStyles()->Count())
        textStyle.ParaStyleTemplateId = FQXStyle->ParaStyles()->Items(paraNo)->StyleTemplateId;
}

// Links the paragraph style and keeps its source and target templates in two fields for the text
// styles that follow. Both are cleared first, so that one paragraph's templates do not leak into
// the next.
void TQXRTFReaderProperties::LinkParaStyleToTemplates(TParaInfo& paraStyle)
{
    FRTFParaStyleTemplate = nullptr;
    FParaStyleTemplate = nullptr;
    TQXDataRootProperties* root = QXData->GetRootProperties();
    const bool useTemplates = root && root->UseStyleTemplates;
    const TQXStyleTemplateInsertMode mode = root ? root->StyleTemplateInsertMode : qxstimUseTargetFormatting;
    TQXStyleTemplateCollection* targets = FQXStyle->StyleTemplates();
    // No map means that the file's sheet is not used; the paragraph gets the document's Normal
    // template, if there is one.
    if (!FStyleTemplateMap) {
        if (useTemplates && targets->NormalStyleTemplate()) {
            FRTFParaStyleTemplate = FRTFStyleTemplates ? FRTFStyleTemplates->NormalStyleTemplate() : nullptr;
            FParaStyleTemplate = targets->NormalStyleTemplate();
            paraStyle.StyleTemplateId = FParaStyleTemplate->GetId();
        }
        return;
    }
    const std::int64_t entry = Reader->CurParaProps()->StyleSheetIndex;
    if (TQXStyleTemplate* t = TemplateAt(SourceTemplates(), FStyleTemplateMap.get(), entry)) {
        if (FStyleTemplateToTemplateMap) {
            FRTFParaStyleTemplate = t;
            FParaStyleTemplate = TargetTemplate(t);
            if (mode != qxstimUseTargetFormatting)
                paraStyle.StyleTemplateId = FParaStyleTemplate ? FParaStyleTemplate->GetId() : -1;
            else {
                UpdateModifiedParaStyleProperties(t, paraStyle);
                ApplyToParaStyle(FParaStyleTemplate, paraStyle);
            }
        } else
            paraStyle.StyleTemplateId = t->GetId();
    }
    const bool sourceNormal = FRTFStyleTemplates && FRTFStyleTemplates->NormalStyleTemplate();
    // Catches paragraphs left without a template id. If the merge gave no counterpart and the id
    // was set to -1 above, it becomes the id of the document's Normal template, provided the
    // source sheet has a Normal template too or the global switch is on.
    if (paraStyle.StyleTemplateId <= 0 && (FolianAutoAssignNormalStyleTemplate || sourceNormal)) {
        FRTFParaStyleTemplate = FRTFStyleTemplates ? FRTFStyleTemplates->NormalStyleTemplate() : nullptr;
        FParaStyleTemplate = targets->NormalStyleTemplate();
        if (mode == qxstimUseTargetFormatting && InsertFlag) {
            UpdateModifiedParaStyleProperties(FRTFParaStyleTemplate, paraStyle);
            ApplyToParaStyle(FParaStyleTemplate, paraStyle);
        } else if (FParaStyleTemplate)
            paraStyle.StyleTemplateId = FParaStyleTemplate->GetId();
    }
}

} // namespace folian
