// How text and paragraphs look: text and paragraph styles applied by number, conversions that the host
// computes per style, style templates applied to text or paragraphs, the template collection replaced, and
// the current styles that typed text takes.
//
// Each operation installs the conversion procedure that the document data asks for every style it meets
// (`FCurStyleConversion`), then lets the document data walk the selection. The procedures that build a
// style (the template conversions) remember their answer for each pair of style and paragraph style within
// one operation: building and looking up a style costs far more than the walk. The host's own conversion
// events are raised for every item, as the host may count or inspect them.

#include "editor/fmxFolianEdit.h"

#include "framework/core/fwScopeGuard.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace folian {

namespace {

/// The answers of a built-in conversion, by style and paragraph style, for one operation. Adding styles to
/// the sheet only appends, so an answer stays right while the operation runs.
class TConversionMemo {
public:
    template <class Convert> int Get(int styleNo, int paraStyleNo, Convert convert)
    {
        const auto key = (std::uint64_t(std::uint32_t(styleNo)) << 32) | std::uint32_t(paraStyleNo);
        if (auto it = FAnswers.find(key); it != FAnswers.end())
            return it->second;
        const int answer = convert();
        FAnswers.emplace(key, answer);
        return answer;
    }

private:
    std::unordered_map<std::uint64_t, int> FAnswers;
};

bool IsIndexOf(int index, int count)
{
    return index >= 0 && index < count;
}

/// The paragraph style that paragraph style `paraNo` becomes under template `templateNo` (below 0: none).
int ParaTemplateConversion(TQXEditQXData& data, bool useTemplates, int paraNo, int templateNo, bool reset)
{
    TQXStyle& style = *data.GetQXStyle();
    TParaInfos& paras = *style.ParaStyles();
    if (!IsIndexOf(paraNo, paras.Count()))
        return paraNo;
    TParaInfo* source = paras.Items(paraNo);
    if (source->Options.Has(qxpaoStyleProtect))
        return paraNo;
    if (templateNo < 0 && !useTemplates)
        return 0;
    TQXStyleTemplateCollection& templates = *style.StyleTemplates();
    fw::Owned<TParaInfo> copy = style.GetParaStyleClass().Create(static_cast<fw::TCollection*>(nullptr));
    copy->Assign(source);
    if (templateNo < 0)
        templates.ClearParaFormat(*copy);
    else {
        if (reset)
            copy->ModifiedProperties = {};
        else
            UpdateModifiedParaStyleProperties(templates.FindItemById(copy->StyleTemplateId), *copy);
        ApplyToParaStyle(templates.Items(templateNo), *copy);
    }
    return data.GetOrAddParaStyle(copy.get());
}

/// The text style that text style `styleNo` in paragraph style `paraNo` becomes under template
/// `templateNo` (below 0: none, so that the paragraph's template applies).
int TextTemplateConversion(TQXEditQXData& data, bool useTemplates, int styleNo, int paraNo, int templateNo, bool reset)
{
    TQXStyle& style = *data.GetQXStyle();
    TFontInfos& texts = *style.TextStyles();
    if (!IsIndexOf(styleNo, texts.Count()))
        return styleNo;
    TFontInfo* source = texts.Items(styleNo);
    if (source->Protection.Has(qxprStyleProtect))
        return styleNo;
    if (templateNo < 0 && !useTemplates)
        return 0;
    TQXStyleTemplateCollection& templates = *style.StyleTemplates();
    fw::Owned<TFontInfo> copy = style.GetTextStyleClass().Create(static_cast<fw::TCollection*>(nullptr));
    copy->Assign(source);
    if (templateNo < 0)
        templates.ClearTextFormat(*copy);
    else {
        TParaInfos& paras = *style.ParaStyles();
        const int paraTemplateId = IsIndexOf(paraNo, paras.Count()) ? paras.Items(paraNo)->StyleTemplateId : -1;
        TQXStyleTemplate* paraTemplate = templates.FindItemById(paraTemplateId);
        if (reset)
            copy->ModifiedProperties = {};
        else
            UpdateModifiedTextStyleProperties(templates.FindItemById(copy->StyleTemplateId), *copy, paraTemplate);
        TQXStyleTemplate* textTemplate = templates.Items(templateNo);
        // The paragraph's own template, or Normal, speaks for the text through the paragraph.
        if (paraTemplate && (textTemplate == paraTemplate || textTemplate == templates.NormalStyleTemplate()))
            textTemplate = nullptr;
        ApplyToTextStyle(textTemplate, *copy, paraTemplate);
        copy->ParaStyleTemplateId = paraTemplate ? paraTemplate->GetId() : -1;
    }
    return data.GetOrAddTextStyle(copy.get());
}

/// The conversion procedures of templates; the template number comes as the user data.
TQXStyleConversionProc ParaTemplateProc(bool useTemplates, bool reset)
{
    auto memo = std::make_shared<TConversionMemo>();
    return [memo, useTemplates, reset](
               TCustomFolianEdit* sender, int styleNo, int paraStyleNo, int templateNo, bool, int& newStyleNo) {
        newStyleNo = memo->Get(styleNo, paraStyleNo,
            [&] { return ParaTemplateConversion(*sender->EditData(), useTemplates, styleNo, templateNo, reset); });
    };
}

TQXStyleConversionProc TextTemplateProc(bool useTemplates, bool reset)
{
    auto memo = std::make_shared<TConversionMemo>();
    return [memo, useTemplates, reset](
               TCustomFolianEdit* sender, int styleNo, int paraStyleNo, int templateNo, bool, int& newStyleNo) {
        newStyleNo = memo->Get(styleNo, paraStyleNo, [&] {
            return TextTemplateConversion(*sender->EditData(), useTemplates, styleNo, paraStyleNo, templateNo, reset);
        });
    };
}

/// Ends the step that an operation opened, which goes again when nothing was recorded in it; nothing is left
/// to end once a host's handler closed the editor during the operation.
bool EndStep(const fw::Weak<TQXEditQXData>& data, bool changed)
{
    if (TQXEditQXData* alive = data.Get())
        alive->EndUndoSequence();
    return changed;
}

/// Whether a text style conversion will change items: with a selection (table cells included), or with an
/// empty text item at the caret, which takes the new style at once.
bool TextConversionTouchesItems(TQXEditQXData& data)
{
    if (data.SelectionExists(false, true))
        return true;
    int itemNo = -1;
    int itemOffs = 0;
    if (!data.GetCaretItemPosition(itemNo, itemOffs))
        return false;
    const TCustomQXItemInfo* item = data.GetItem(itemNo);
    return item->StyleNo >= 0 && item->ItemText.empty();
}

} // namespace

// ---- Styles by number and host conversions ----

bool TCustomFolianEdit::ApplyTextStyle(int textStyleNo)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->ApplyTextStyle(textStyleNo);
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    // "Text or not" is the sign of a style number; a style outside the sheet would break the document.
    if (!Style() || !IsIndexOf(textStyleNo, Style()->TextStyles()->Count())) {
        data->Beep();
        return false;
    }
    if (!BeforeChange(false))
        return false;
    FCurStyleConversion
        = [textStyleNo](TCustomFolianEdit* sender, int styleNo, int, int, bool appliedToText, int& newStyleNo) {
              TFontInfos& texts = *sender->Style()->TextStyles();
              if (appliedToText && IsIndexOf(styleNo, texts.Count())
                  && texts.Items(styleNo)->Protection.Has(qxprStyleProtect))
                  return;
              newStyleNo = textStyleNo;
          };
    return data->ApplyStyleConversion_(textStyleNo, qxscTextStyle, true);
}

bool TCustomFolianEdit::ApplyParaStyle(int paraStyleNo)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->ApplyParaStyle(paraStyleNo);
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    if (!Style() || !IsIndexOf(paraStyleNo, Style()->ParaStyles()->Count())) {
        data->Beep();
        return false;
    }
    if (!BeforeChange(false))
        return false;
    data->BeginUndoSequence(qxutPara, true);
    const fw::Weak<TQXEditQXData> alive(data);
    return EndStep(alive, data->ApplyParaStyle(paraStyleNo, qxscParaStyle, true, true));
}

bool TCustomFolianEdit::ApplyStyleConversion(int userData, bool recursive)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->ApplyStyleConversion(userData, recursive);
    TQXEditQXData* data = EditData();
    if (!data || !OnStyleConversion)
        return false;
    if (TextConversionTouchesItems(*data) && !BeforeChange(false))
        return false;
    FCurStyleConversion
        = [](TCustomFolianEdit* sender, int styleNo, int, int value, bool appliedToText, int& newStyleNo) {
              if (sender->OnStyleConversion)
                  sender->OnStyleConversion(sender, styleNo, value, appliedToText, newStyleNo);
          };
    return data->ApplyStyleConversion_(userData, qxscTextStyleConversion, recursive);
}

bool TCustomFolianEdit::ApplyParaStyleConversion(int userData, bool recursive)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->ApplyParaStyleConversion(userData, recursive);
    TQXEditQXData* data = EditData();
    if (!data || !OnParaStyleConversion || !BeforeChange(false))
        return false;
    data->BeginUndoSequence(qxutPara, true);
    FCurStyleConversion
        = [](TCustomFolianEdit* sender, int styleNo, int, int value, bool appliedToText, int& newStyleNo) {
              const fw::Weak<TCustomFolianEdit> alive(sender);
              if (sender->OnParaStyleConversion)
                  sender->OnParaStyleConversion(sender, styleNo, value, appliedToText, newStyleNo);
              // A host that answers a style outside the sheet leaves the paragraph as it was.
              if (!alive || !IsIndexOf(newStyleNo, sender->Style()->ParaStyles()->Count()))
                  newStyleNo = styleNo;
          };
    const fw::Weak<TQXEditQXData> alive(data);
    return EndStep(alive, data->ApplyParaStyle(userData, qxscParaStyleConversion, recursive, true));
}

// ---- Style templates ----

bool TCustomFolianEdit::ApplyParaStyleTemplate(int templateNo, bool resetAdditionalFormatting, bool recursive)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    TQXStyleTemplateCollection* templates = Style() ? Style()->StyleTemplates() : nullptr;
    const bool useTemplates = UseStyleTemplates();
    if (!templates || (!useTemplates && templateNo >= 0) || templateNo >= templates->Count()
        || (templateNo >= 0 && templates->Items(templateNo)->Kind() == qxstkText)) {
        data->Beep();
        return false;
    }
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->ApplyParaStyleTemplate(templateNo, resetAdditionalFormatting, recursive);
    if (!BeforeChange(false))
        return false;
    data->BeginUndoSequence(qxutStyleTemplate, true);
    FCurStyleConversion = ParaTemplateProc(useTemplates, resetAdditionalFormatting);
    fw::ScopeGuard done([this] { FCurStyleConversion = nullptr; });
    const fw::Weak<TQXEditQXData> alive(data);
    return EndStep(alive,
        data->ApplyParaStyle(templateNo,
            resetAdditionalFormatting ? qxscParaStyleTemplateReset : qxscParaStyleTemplateNoReset, recursive, true));
}

bool TCustomFolianEdit::ApplyTextStyleTemplate(int templateNo, bool resetAdditionalFormatting, bool recursive)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    TQXStyleTemplateCollection* templates = Style() ? Style()->StyleTemplates() : nullptr;
    const bool useTemplates = UseStyleTemplates();
    const bool fits = templateNo < 0
        || (templates && templateNo < templates->Count()
            && (templates->Items(templateNo)->Kind() != qxstkPara
                || templates->Items(templateNo) == templates->NormalStyleTemplate()));
    if (!templates || (!useTemplates && templateNo >= 0) || !fits) {
        data->Beep();
        return false;
    }
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->ApplyTextStyleTemplate(templateNo, resetAdditionalFormatting, recursive);
    if (TextConversionTouchesItems(*data) && !BeforeChange(false))
        return false;
    data->BeginUndoSequence(qxutStyleTemplate, true);
    FCurStyleConversion = TextTemplateProc(useTemplates, resetAdditionalFormatting);
    fw::ScopeGuard done([this] { FCurStyleConversion = nullptr; });
    const fw::Weak<TQXEditQXData> alive(data);
    return EndStep(alive,
        data->ApplyStyleConversion_(templateNo,
            resetAdditionalFormatting ? qxscTextStyleTemplateReset : qxscTextStyleTemplateNoReset, recursive));
}

bool TCustomFolianEdit::ApplyStyleTemplate(int templateNo, bool recursive)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    TQXStyleTemplateCollection* templates = Style() ? Style()->StyleTemplates() : nullptr;
    const bool useTemplates = UseStyleTemplates();
    if (!templates || (!useTemplates && templateNo >= 0) || templateNo >= templates->Count()) {
        data->Beep();
        return false;
    }
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->ApplyStyleTemplate(templateNo, recursive);

    TQXStyleTemplate* styleTemplate = templateNo < 0 ? nullptr : templates->Items(templateNo);
    const bool selection = data->SelectionExists(false, true);
    const TQXStyleTemplateKind kind = styleTemplate ? styleTemplate->Kind() : qxstkParaText;
    const bool isNormal = styleTemplate && styleTemplate->Name() == u"Normal";
    const bool toParagraphs = (kind == qxstkPara && !isNormal)
        || (kind != qxstkText
            && (!selection || data->IsMultiParagraphSelection() || data->IsWholeParagraphSelection()));
    // Asked now, as the steps below change the document.
    if (!BeforeChange(false))
        return false;
    data->BeginUndoSequence(qxutStyleTemplate, true);
    data->SetUndoGroupMode(true);
    fw::ScopeGuard ungroup([this] {
        FCurStyleConversion = nullptr;
        if (TQXEditQXData* d = EditData())
            d->SetUndoGroupMode(false);
    });

    bool result = false;
    const fw::Weak<TQXEditQXData> alive(data);
    if (toParagraphs) {
        FCurStyleConversion = ParaTemplateProc(useTemplates, true);
        result = data->ApplyParaStyle(templateNo, qxscParaStyleTemplateReset, recursive, true);
        if (templateNo >= 0 || !selection || !alive)
            return EndStep(alive, result);
    }
    // "Normal" on text takes the text templates away, so that the paragraph's template speaks again.
    const int textTemplateNo = isNormal ? -1 : templateNo;
    FCurStyleConversion = TextTemplateProc(useTemplates, true);
    const bool textChanged = data->ApplyStyleConversion_(textTemplateNo, qxscTextStyleTemplateReset, recursive);
    return EndStep(alive, textChanged || result);
}

void TCustomFolianEdit::ChangeStyleTemplates(const TQXStyleTemplateCollection& newStyleTemplates)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    IQXPaginexInterface* host = data->GetPaginexInterface();
    TCustomQXControl* mainEditor = PGXGetActiveEditor(true);
    if (mainEditor && mainEditor != this && mainEditor->InheritsFrom(TCustomFolianEdit::StaticClass())) {
        auto* other = static_cast<TCustomFolianEdit*>(mainEditor);
        if (other->Style() == Style()) {
            data->Beep();
            return;
        }
        if (host)
            host->StyleTemplatesChangeRedirected(this, other);
        other->ChangeStyleTemplates(newStyleTemplates);
        return;
    }
    if (!BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutStyleTemplate, true);
    data->ChangeStyleTemplates(newStyleTemplates);
    data->EndUndoSequence();
    Change();
    ReformatAll();
    if (host) {
        host->StyleTemplatesChanged(this);
        host->StyleTemplatesApplied(this);
    }
}

// ---- The current styles ----

void TCustomFolianEdit::SetCurTextStyleNo(int value)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit()) {
        cell->SetCurTextStyleNo(value);
        return;
    }
    TQXEditQXData* data = EditData();
    if (!data || (value == data->FCurTextStyleNo && !data->State.Has(qxstForceStyleChangeEvent)))
        return;
    data->State.Exclude(qxstForceStyleChangeEvent);
    data->FCurTextStyleNo = value;
    // The host may close the editor from its handler.
    fw::Weak<TQXEditQXData> alive(data);
    CurTextStyleChange();
    if (alive)
        data->UpdateTextService();
}

void TCustomFolianEdit::SetCurParaStyleNo(int value)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit()) {
        cell->SetCurParaStyleNo(value);
        return;
    }
    TQXEditQXData* data = EditData();
    if (!data || (value == data->FCurParaStyleNo && !data->State.Has(qxstForceStyleChangeEvent)))
        return;
    data->FCurParaStyleNo = value;
    CurParaStyleChange();
}

} // namespace folian
