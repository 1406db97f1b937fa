// Style sheet changes under undo: a new collection of style templates, every style derived from a template
// derived again, styles that thereby became equal merged into one, and the items of every document that uses
// the sheet remapped to the survivors. Also how the current text and paragraph styles of an editor keep
// valid numbers whenever styles are renumbered, deleted or marked as used.
//
// Several documents may share one sheet (the root and its extra documents). The styles are derived and
// merged once for the sheet, and the one map of old to new numbers goes to every such document.

#include "editor/fmxQXEditQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxFolianEdit.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXUnusedStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace folian {

namespace {

// ---- Merging equal styles ----

/// Follows the redirections of merged styles to the style that takes their place.
int Resolve(std::vector<int>& redirect, int index)
{
    int root = index;
    while (redirect[static_cast<std::size_t>(root)] >= 0)
        root = redirect[static_cast<std::size_t>(root)];
    while (redirect[static_cast<std::size_t>(index)] >= 0) {
        const int next = redirect[static_cast<std::size_t>(index)];
        redirect[static_cast<std::size_t>(index)] = root;
        index = next;
    }
    return root;
}

/// Merges the styles of `styles` that are equal in every property, standard styles excepted, and fills
/// `map` with the new number of each old style. False, with nothing changed, when no two styles are equal.
///
/// Each style that is not standard points at the first other style equal to it; the styles are then visited
/// from the last to the first, and one whose pointer leads elsewhere goes, its referrers taking its target.
/// Hashing finds the equal styles, and the survivors are renumbered in one pass at the end.
template <class Style, class Infos> bool MergeEqualStyles(Infos& styles, TQXIntegerList& map)
{
    const int count = styles.Count();
    auto item = [&](int i) { return static_cast<Style*>(styles.InfoItems(i)); };
    std::unordered_map<std::size_t, std::vector<int>> byKey;
    for (int i = 0; i < count; ++i)
        byKey[item(i)->EqualityKey()].push_back(i);

    std::vector<int> pointer(static_cast<std::size_t>(count));
    std::iota(pointer.begin(), pointer.end(), 0);
    bool anyElsewhere = false;
    for (int i = 0; i < count; ++i) {
        Style* style = item(i);
        if (style->Standard)
            continue;
        for (int j : byKey[style->EqualityKey()])
            if (j != i && style->IsEqual(*item(j), {})) {
                pointer[static_cast<std::size_t>(i)] = j;
                anyElsewhere = true;
                break;
            }
    }
    if (!anyElsewhere)
        return false;

    std::vector<int> redirect(static_cast<std::size_t>(count), -1); // of the styles that go, their target
    for (int i = count - 1; i >= 0; --i) {
        const int target = Resolve(redirect, pointer[static_cast<std::size_t>(i)]);
        if (target != i)
            redirect[static_cast<std::size_t>(i)] = target;
    }
    std::vector<int> newIndex(static_cast<std::size_t>(count), -1);
    for (int i = 0, kept = 0; i < count; ++i)
        if (redirect[static_cast<std::size_t>(i)] < 0)
            newIndex[static_cast<std::size_t>(i)] = kept++;
    map.Clear();
    map.SetCapacity(count);
    for (int i = 0; i < count; ++i)
        map.Add(newIndex[static_cast<std::size_t>(Resolve(redirect, pointer[static_cast<std::size_t>(i)]))]);

    styles.BeginUpdate();
    fw::ScopeGuard update([&] { styles.EndUpdate(); });
    for (int i = count - 1; i >= 0; --i)
        if (redirect[static_cast<std::size_t>(i)] >= 0)
            styles.Delete(i);
    return true;
}

/// A reference to a style of a merged collection, renumbered; references outside it are left.
void Remap(int& reference, const TQXIntegerList& map)
{
    if (reference >= 0 && reference < map.Count())
        reference = map[reference];
}

// ---- Deriving styles from the new templates ----

void DeriveParaStyle(
    TParaInfo& style, const TQXStyleTemplateCollection& oldTemplates, const TQXStyleTemplateCollection& newTemplates)
{
    UpdateModifiedParaStyleProperties(oldTemplates.FindItemById(style.StyleTemplateId), style);
    TQXStyleTemplate* styleTemplate = newTemplates.FindItemById(style.StyleTemplateId);
    if (styleTemplate && styleTemplate->Kind() == qxstkText) {
        style.StyleTemplateId = -1;
        styleTemplate = nullptr;
    }
    if (!styleTemplate)
        styleTemplate = newTemplates.NormalStyleTemplate();
    ApplyToParaStyle(styleTemplate, style);
}

void DeriveTextStyle(
    TFontInfo& style, const TQXStyleTemplateCollection& oldTemplates, const TQXStyleTemplateCollection& newTemplates)
{
    UpdateModifiedTextStyleProperties(
        oldTemplates.FindItemById(style.StyleTemplateId), style, oldTemplates.FindItemById(style.ParaStyleTemplateId));
    const bool hadParaTemplate = style.ParaStyleTemplateId > 0;
    TQXStyleTemplate* textTemplate = newTemplates.FindItemById(style.StyleTemplateId);
    TQXStyleTemplate* paraTemplate = newTemplates.FindItemById(style.ParaStyleTemplateId);
    if (textTemplate && textTemplate->Kind() == qxstkPara) {
        textTemplate = nullptr;
        style.StyleTemplateId = -1;
    }
    if (paraTemplate && paraTemplate->Kind() == qxstkText) {
        paraTemplate = nullptr;
        style.ParaStyleTemplateId = -1;
    }
    if (style.StyleTemplateId == style.ParaStyleTemplateId) {
        textTemplate = nullptr;
        style.StyleTemplateId = -1;
    }
    if (hadParaTemplate && !paraTemplate)
        if (TQXStyleTemplate* normal = newTemplates.NormalStyleTemplate()) {
            paraTemplate = normal;
            style.ParaStyleTemplateId = normal->GetId();
        }
    ApplyToTextStyle(textTemplate, style, paraTemplate);
}

} // namespace

// ---- Replacing the templates ----

void TQXEditQXData::ChangeStyleTemplates(const TQXStyleTemplateCollection& newStyleTemplates)
{
    TQXDataRootProperties* props = GetRootProperties();
    TQXStyle* style = GetQXStyle();
    if (!props || !props->UseStyleTemplates || !style) {
        Beep();
        return;
    }
    TQXUndoList* list = GetUndoList();
    std::vector<TCustomQXData*> documents;
    if (IsRoot())
        if (TQXStringList* extra = props->GetExtraDocuments())
            for (int i = 0; i < extra->Count(); ++i)
                if (auto* doc = dynamic_cast<TCustomQXData*>(extra->GetObject(i)); doc && doc != this)
                    if (doc->GetQXStyle() == style)
                        documents.push_back(doc);
    documents.push_back(this);
    for (TCustomQXData* doc : documents)
        Do_RememberStyles(doc, list);
    ApplyChangedStyleTemplatesToParagraphs(newStyleTemplates, documents, list);
    ApplyChangedStyleTemplatesToText(newStyleTemplates, documents, list);
    Do_ChangeStyleTemplates(newStyleTemplates);
    CallStyleChangeEvents();
}

bool TQXEditQXData::ApplyChangedStyleTemplatesToParagraphs(
    const TQXStyleTemplateCollection& newStyleTemplates, std::span<TCustomQXData* const> subDocs, TQXUndoList* list)
{
    TQXStyle* style = subDocs.empty() ? nullptr : subDocs.front()->GetQXStyle();
    if (!style)
        return false;
    TParaInfos& paras = *style->ParaStyles();
    const TQXStyleTemplateCollection& oldTemplates = *style->StyleTemplates();
    for (int i = 0; i < paras.Count(); ++i)
        if (TParaInfo* para = paras.Items(i); para->StyleTemplateId > 0)
            DeriveParaStyle(*para, oldTemplates, newStyleTemplates);

    TQXIntegerList map;
    if (!MergeEqualStyles<TParaInfo>(paras, map))
        return false;
    for (int i = 0; i < paras.Count(); ++i) {
        Remap(paras.Items(i)->NextParaNo, map);
        Remap(paras.Items(i)->BaseStyleNo, map);
    }
    for (TCustomQXData* doc : subDocs)
        Do_ChangeAllParas(&map, doc, list, nullptr);
    return true;
}

bool TQXEditQXData::ApplyChangedStyleTemplatesToText(
    const TQXStyleTemplateCollection& newStyleTemplates, std::span<TCustomQXData* const> subDocs, TQXUndoList* list)
{
    TQXStyle* style = subDocs.empty() ? nullptr : subDocs.front()->GetQXStyle();
    if (!style)
        return false;
    TFontInfos& texts = *style->TextStyles();
    const TQXStyleTemplateCollection& oldTemplates = *style->StyleTemplates();
    for (int i = 0; i < texts.Count(); ++i)
        if (TFontInfo* text = texts.Items(i); text->StyleTemplateId > 0 || text->ParaStyleTemplateId > 0)
            DeriveTextStyle(*text, oldTemplates, newStyleTemplates);

    TQXIntegerList map;
    if (!MergeEqualStyles<TFontInfo>(texts, map))
        return false;
    for (int i = 0; i < texts.Count(); ++i) {
        Remap(texts.Items(i)->NextStyleNo, map);
        Remap(texts.Items(i)->BaseStyleNo, map);
    }
    TParaInfos& paras = *style->ParaStyles();
    for (int i = 0; i < paras.Count(); ++i)
        Remap(paras.Items(i)->DefStyleNo, map);
    for (TCustomQXData* doc : subDocs)
        Do_ChangeAllTextStyles(&map, doc, list, nullptr);
    return true;
}

void TQXEditQXData::CallStyleChangeEvents()
{
    TCustomFolianEdit* root = Editor().GetRootEditor();
    if (!root)
        return;
    TCustomQXControl* active = root->PGXGetActiveEditor(false);
    if (!active || !active->InheritsFrom(TCustomFolianEdit::StaticClass()))
        return;
    TCustomFolianEdit* editor = static_cast<TCustomFolianEdit*>(active)->GetTopLevelEditor();
    TQXEditQXData* data = editor->EditData();
    if (!data)
        return;
    // Setting the numbers to themselves raises the events all the same, so that toolbars refresh.
    const bool wasForced = data->State.Has(qxstForceStyleChangeEvent);
    fw::Weak<TQXEditQXData> weak(data);
    fw::ScopeGuard restore([&] {
        if (TQXEditQXData* d = weak.Get(); d && !wasForced)
            d->State.Exclude(qxstForceStyleChangeEvent);
    });
    data->State.Include(qxstForceStyleChangeEvent);
    editor->SetCurParaStyleNo(data->FCurParaStyleNo);
    editor->SetCurTextStyleNo(data->FCurTextStyleNo);
}

// ---- The current styles under renumbering ----

void TQXEditQXData::ChangeParagraphStyles(
    const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    Inherited::ChangeParagraphStyles(paraMapList, newIndices, oldIndices, index);
    if (paraMapList) {
        Remap(FCurParaStyleNo, *paraMapList);
        return;
    }
    int itemNo = -1;
    int itemOffs = 0;
    if (GetCaretItemPosition(itemNo, itemOffs))
        FCurParaStyleNo = GetItemPara(itemNo);
}

void TQXEditQXData::ChangeTextStyles(
    const TQXIntegerList* textMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    Inherited::ChangeTextStyles(textMapList, newIndices, oldIndices, index);
    if (textMapList) {
        Remap(FCurTextStyleNo, *textMapList);
        Remap(FPrevTextStyleNo, *textMapList);
        return;
    }
    int itemNo = -1;
    int itemOffs = 0;
    if (!GetCaretItemPosition(itemNo, itemOffs))
        return;
    const TCustomQXItemInfo* item = GetItem(itemNo);
    int styleNo = item->StyleNo >= 0 ? item->StyleNo : std::max(item->GetAssociatedTextStyleNo(), 0);
    TQXStyle* style = GetQXStyle();
    if (styleNo == QXDefaultTextStyleNo || !style || styleNo >= style->TextStyles()->Count()
        || style->TextStyles()->Items(styleNo)->Protection.Has(qxprDoNotAutoSwitch))
        styleNo = 0;
    FCurTextStyleNo = styleNo;
}

void TQXEditQXData::MarkStylesInUse(TQXDeleteUnusedStylesData& data)
{
    if (FCurTextStyleNo != -1)
        FCurTextStyleNo = GetActualCurStyleNo();
    Inherited::MarkStylesInUse(data);
    auto markCurrent = [&](TQXEditQXData& doc) {
        TQXDeleteUnusedStylesData::MarkUsed(data.UsedTextStyles(), doc.FCurTextStyleNo);
        TQXDeleteUnusedStylesData::MarkUsed(data.UsedParaStyles(), doc.FCurParaStyleNo);
    };
    markCurrent(*this);
    // The documents being edited below this one: chosen nested documents and the cells' editors.
    std::vector<TCustomQXData*> chain{this};
    for (TCustomQXData* chosen = GetChosenQXData();
         chosen && std::find(chain.begin(), chain.end(), chosen) == chain.end(); chosen = chosen->GetChosenQXData()) {
        if (auto* edited = dynamic_cast<TQXEditQXData*>(chosen))
            markCurrent(*edited);
        chain.push_back(chosen);
    }
    for (TCustomFolianEdit* cell = Editor().GetInplaceEdit(); cell; cell = cell->GetInplaceEdit())
        if (TQXEditQXData* edited = cell->EditData())
            markCurrent(*edited);
}

void TQXEditQXData::AfterDeleteStyles(TQXDeleteUnusedStylesData& data)
{
    UndoList->Clear();
    RedoList->Clear();
    // The paragraph style first: resolving a text style that follows the paragraph's default needs it.
    if (const int paraNo = TQXDeleteUnusedStylesData::Renumbered(data.UsedParaStyles(), FCurParaStyleNo); paraNo >= 0)
        FCurParaStyleNo = paraNo;
    else
        FCurParaStyleNo = 0;
    if (FCurTextStyleNo >= data.UsedTextStyles().Count())
        FCurTextStyleNo = GetActualCurStyleNo();
    else if (FCurTextStyleNo >= 0)
        FCurTextStyleNo = std::max(TQXDeleteUnusedStylesData::Renumbered(data.UsedTextStyles(), FCurTextStyleNo), 0);
    FPrevTextStyleNo = std::max(TQXDeleteUnusedStylesData::Renumbered(data.UsedTextStyles(), FPrevTextStyleNo), 0);
    if (!Editor().GetInplaceEdit()) {
        fw::ScopeGuard unforce([this] { State.Exclude(qxstForceStyleChangeEvent); });
        State.Include(qxstForceStyleChangeEvent);
        SetCurTextStyleNo(FCurTextStyleNo);
        State.Include(qxstForceStyleChangeEvent);
        SetCurParaStyleNo(FCurParaStyleNo);
    }
    Inherited::AfterDeleteStyles(data);
}

} // namespace folian
