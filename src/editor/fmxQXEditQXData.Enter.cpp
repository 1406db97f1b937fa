// The Enter key: which paragraph and text style a new paragraph begins with.

#include "editor/fmxQXEditQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

bool UsesStyleTemplates(TCustomQXData& data)
{
    TQXDataRootProperties* props = data.GetRootProperties();
    return props && props->UseStyleTemplates;
}

} // namespace

int TQXEditQXData::GetNextParaNo(int paraNo)
{
    TQXStyle* style = GetQXStyle();
    if (!style || paraNo < 0 || paraNo >= style->ParaStyles()->Count())
        return paraNo;
    TParaInfo* para = style->ParaStyles()->Items(paraNo);
    if (UsesStyleTemplates(*this)) {
        TQXStyleTemplateCollection* templates = style->StyleTemplates();
        TQXStyleTemplate* own = templates->FindItemById(para->StyleTemplateId);
        TQXStyleTemplate* next = own ? templates->FindItemById(own->NextId()) : nullptr;
        if (own && next && own != next) {
            auto formatting = fw::Make<TParaInfo>(nullptr);
            formatting->Assign(para);
            UpdateModifiedParaStyleProperties(own, *formatting);
            ApplyToParaStyle(next, *formatting);
            return GetOrAddParaStyle(formatting.get());
        }
    } else if (para->NextParaNo >= 0)
        return para->NextParaNo;
    // A read-only paragraph is not continued by another one of its kind.
    return para->Options.Has(qxpaoReadOnly) ? 0 : paraNo;
}

int TQXEditQXData::GetNextStyleNo(int styleNo, int paraNo, bool newLine)
{
    if (styleNo < 0)
        styleNo = FCurTextStyleNo;
    TQXStyle* style = GetQXStyle();
    if (!style || styleNo >= style->TextStyles()->Count())
        return styleNo;
    TFontInfo* text = style->TextStyles()->Items(styleNo);
    if (!UsesStyleTemplates(*this)) {
        // A style chosen at the caret is kept.
        if (styleNo != FCurTextStyleNo)
            return FCurTextStyleNo;
        return text->NextStyleNo >= 0 ? text->NextStyleNo : FCurTextStyleNo;
    }
    if (!text->Jump && !newLine)
        return styleNo;

    TQXStyleTemplateCollection* templates = style->StyleTemplates();
    TQXStyleTemplate* textTemplate = templates->FindItemById(text->StyleTemplateId);
    TQXStyleTemplate* paraTemplate = templates->FindItemById(text->ParaStyleTemplateId);
    TQXStyleTemplate* applied = paraTemplate;
    if (newLine && paraTemplate)
        if (TQXStyleTemplate* next = templates->FindItemById(paraTemplate->NextId()))
            applied = next;
    if (newLine && applied == paraTemplate && IsParaProtected(paraNo, qxpaoReadOnly)
        && style->ParaStyles()->Count() > 0)
        applied = templates->FindItemById(style->ParaStyles()->Items(0)->StyleTemplateId);

    auto formatting = fw::Make<TFontInfo>(nullptr);
    formatting->Assign(text);
    UpdateModifiedTextStyleProperties(textTemplate, *formatting, paraTemplate);
    // A hyperlink does not go on into the new paragraph.
    formatting->Jump = false;
    ApplyToTextStyle(text->Jump ? nullptr : textTemplate, *formatting, applied);
    formatting->ParaStyleTemplateId = applied ? applied->Id() : -1;
    return GetOrAddTextStyle(formatting.get());
}

} // namespace folian
