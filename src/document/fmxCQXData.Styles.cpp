// Effective styles of items (the paragraph's default text style resolved, style templates applied), finding
// or adding styles, and deleting the styles that no item uses.

#include "document/fmxCQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXUnusedStyles.h"

#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace folian {

namespace {

/// The paragraph's default text style, 0 when it has none (or there is no style sheet).
int ParagraphDefaultTextStyle(TQXStyle* style, int paraNo)
{
    if (!style)
        return 0;
    int defStyleNo = style->ParaStyles()->Items(paraNo)->DefStyleNo;
    return defStyleNo >= 0 ? defStyleNo : 0;
}

/// Closes the used marks of one collection over the references between its styles (`BaseStyleNo` and the
/// collection's "next" style). A reference past the collection is cleared in the style itself. The walk
/// keeps its own stack: a base-style chain from a file may be as long as the collection.
template <class GetRefs> void CloseMarks(TQXIntegerList& used, int count, GetRefs refs)
{
    std::vector<bool> visited(static_cast<std::size_t>(count), false);
    std::vector<int> pending;
    for (int start = 0; start < count && start < used.Count(); ++start) {
        if (used[start] == 0)
            continue;
        pending.push_back(start);
        while (!pending.empty()) {
            int i = pending.back();
            pending.pop_back();
            if (visited[static_cast<std::size_t>(i)])
                continue;
            visited[static_cast<std::size_t>(i)] = true;
            TQXDeleteUnusedStylesData::MarkUsed(used, i);
            for (int* ref : refs(i)) {
                if (*ref < 0)
                    continue;
                if (*ref < count)
                    pending.push_back(*ref);
                else
                    *ref = -1;
            }
        }
    }
}

} // namespace

/// Spares the search of the style sheet for the style that a text style becomes in a paragraph of another
/// template. The adjusted formatting is made anew on every query, so that a changed style or template gives
/// its new result; only the search for an equal style is remembered.
struct TCustomQXData::TStyleTemplateMemo {
    struct Entry {
        TQXStyle* Sheet = nullptr;
        TQXStyleTemplateCollection* Templates = nullptr;
        int Count = 0; ///< Text styles after the result was found or added.
        fw::Owned<TFontInfo> Adjusted; ///< The formatting that was searched for.
        int Result = 0;
        TFontInfo* ResultStyle = nullptr;
        fw::Owned<TFontInfo> ResultCopy;
    };
    std::unordered_map<std::uint64_t, Entry> Entries;

    static std::uint64_t Key(int styleNo, int paraTemplateId)
    {
        return (std::uint64_t(std::uint32_t(styleNo)) << 32) | std::uint32_t(paraTemplateId);
    }

    static fw::Owned<TFontInfo> Copy(const TFontInfo* style)
    {
        auto copy = fw::Make<TFontInfo>(nullptr);
        copy->Assign(style);
        return copy;
    }

    /// The remembered result for the same formatting, while the sheet, its number of text styles and the
    /// result style are as they were.
    std::optional<int> Find(TQXStyle& sheet, int styleNo, int paraTemplateId, const TFontInfo& adjusted) const
    {
        auto it = Entries.find(Key(styleNo, paraTemplateId));
        if (it == Entries.end())
            return std::nullopt;
        const Entry& e = it->second;
        TFontInfos& texts = *sheet.TextStyles();
        if (e.Sheet != &sheet || e.Templates != sheet.StyleTemplates() || e.Count != texts.Count()
            || !adjusted.IsEqual(*e.Adjusted, {}) || texts.Items(e.Result) != e.ResultStyle
            || !e.ResultStyle->IsEqual(*e.ResultCopy, {}))
            return std::nullopt;
        return e.Result;
    }

    void Remember(TQXStyle& sheet, int styleNo, int paraTemplateId, fw::Owned<TFontInfo> adjusted, int result)
    {
        TFontInfos& texts = *sheet.TextStyles();
        Entry& e = Entries[Key(styleNo, paraTemplateId)];
        e.Sheet = &sheet;
        e.Templates = sheet.StyleTemplates();
        e.Count = texts.Count();
        e.Adjusted = std::move(adjusted);
        e.Result = result;
        e.ResultStyle = texts.Items(result);
        e.ResultCopy = Copy(e.ResultStyle);
    }
};

void TCustomQXData::TStyleTemplateMemoDeleter::operator()(TStyleTemplateMemo* memo) const noexcept
{
    delete memo;
}

int TCustomQXData::GetItemStyle(int itemNo)
{
    return GetActualStyle(GetItem(itemNo));
}

TFontInfo* TCustomQXData::GetItemTextStyle(int itemNo)
{
    int styleNo = GetActualTextStyle(GetItem(itemNo));
    TQXStyle* style = GetQXStyle();
    if (styleNo < 0 || !style)
        return nullptr;
    return style->TextStyles()->Items(styleNo);
}

int TCustomQXData::GetActualStyle(TCustomQXItemInfo* item)
{
    int styleNo = item->StyleNo;
    if (styleNo == QXDefaultTextStyleNo)
        styleNo = ParagraphDefaultTextStyle(GetQXStyle(), item->ParaNo);
    if (styleNo < 0)
        return styleNo;
    styleNo = GetStyleFromStyleTemplate(styleNo, item->ParaNo);
    // An item that follows its paragraph's default keeps saying so; any other stores the adjusted number.
    if (styleNo != item->StyleNo && item->StyleNo != QXDefaultTextStyleNo)
        ModifyStyleNoByTemplate(item, styleNo);
    return styleNo;
}

int TCustomQXData::GetActualStyleEx(int styleNo, int paraNo)
{
    if (styleNo == QXDefaultTextStyleNo)
        styleNo = ParagraphDefaultTextStyle(GetQXStyle(), paraNo);
    if (styleNo < 0)
        return styleNo;
    return GetStyleFromStyleTemplate(styleNo, paraNo);
}

int TCustomQXData::GetActualTextStyle(TCustomQXItemInfo* item)
{
    if (item->StyleNo >= 0)
        return GetActualStyle(item);
    int stored = item->GetAssociatedTextStyleNo();
    int styleNo = stored;
    if (styleNo == QXDefaultTextStyleNo)
        styleNo = ParagraphDefaultTextStyle(GetQXStyle(), item->ParaNo);
    if (styleNo < 0)
        return styleNo;
    styleNo = GetStyleFromStyleTemplate(styleNo, item->ParaNo);
    if (styleNo != stored && stored != QXDefaultTextStyleNo)
        item->SetAssociatedTextStyleNo(styleNo);
    return styleNo;
}

namespace {

/// The formatting that text style `styleNo` takes in paragraph style `paraNo` under that paragraph's
/// template, or null where the style stands as it is: what the style sets on top of its own and its old
/// paragraph template is kept, the rest comes from the templates that now apply.
fw::Owned<TFontInfo> TemplateAdjustedTextStyle(TCustomQXData& data, int styleNo, int paraNo)
{
    TQXDataRootProperties* props = data.GetRootProperties();
    if (!props || !props->UseStyleTemplates || paraNo < 0)
        return nullptr;
    if (data.GetAbsoluteRootData()->State.Has(qxstNoStyleTemplateAdjustment))
        return nullptr;
    TQXStyle* style = data.GetQXStyle();
    if (!style)
        return nullptr;
    TFontInfo* textStyle = style->TextStyles()->Items(styleNo);
    TParaInfo* paraStyle = style->ParaStyles()->Items(paraNo);
    if (textStyle->ParaStyleTemplateId == paraStyle->StyleTemplateId
        && !(textStyle->StyleTemplateId > 0 && textStyle->StyleTemplateId == textStyle->ParaStyleTemplateId))
        return nullptr;

    TQXStyleTemplateCollection* templates = style->StyleTemplates();
    auto adjusted = fw::Make<TFontInfo>(nullptr);
    adjusted->Assign(textStyle);
    UpdateModifiedTextStyleProperties(templates->FindItemById(adjusted->StyleTemplateId), *adjusted,
        templates->FindItemById(adjusted->ParaStyleTemplateId));
    adjusted->ParaStyleTemplateId = paraStyle->StyleTemplateId;
    if (adjusted->ParaStyleTemplateId == adjusted->StyleTemplateId)
        adjusted->StyleTemplateId = -1;
    ApplyToTextStyle(templates->FindItemById(adjusted->StyleTemplateId), *adjusted,
        templates->FindItemById(adjusted->ParaStyleTemplateId));
    return adjusted;
}

} // namespace

int TCustomQXData::GetStyleFromStyleTemplate(int styleNo, int paraNo)
{
    auto adjusted = TemplateAdjustedTextStyle(*this, styleNo, paraNo);
    if (!adjusted)
        return styleNo;
    TQXStyle* style = GetQXStyle();
    const int paraTemplateId = adjusted->ParaStyleTemplateId;
    if (!FStyleTemplateMemo)
        FStyleTemplateMemo.reset(new TStyleTemplateMemo);
    if (auto known = FStyleTemplateMemo->Find(*style, styleNo, paraTemplateId, *adjusted))
        return *known;
    int result = GetOrAddTextStyle(adjusted.get());
    // A host that changed the sheet while the style was added leaves nothing to remember.
    if (GetQXStyle() == style && result >= 0 && result < style->TextStyles()->Count())
        FStyleTemplateMemo->Remember(*style, styleNo, paraTemplateId, std::move(adjusted), result);
    return result;
}

int TCustomQXData::FindActualStyle(int styleNo, int paraNo)
{
    if (styleNo == QXDefaultTextStyleNo)
        styleNo = ParagraphDefaultTextStyle(GetQXStyle(), paraNo);
    if (styleNo < 0)
        return styleNo;
    auto adjusted = TemplateAdjustedTextStyle(*this, styleNo, paraNo);
    if (!adjusted)
        return styleNo;
    const int found = GetQXStyle()->TextStyles()->FindSuchStyle(0, *adjusted, QXAllFontInfoProperties);
    return found >= 0 ? found : styleNo;
}

int TCustomQXData::GetOrAddTextStyle(TFontInfo* textStyle)
{
    TQXStyle* style = GetQXStyle();
    int oldCount = style->TextStyles()->Count();
    int index = style->FindTextStyle(*textStyle);
    if (index == oldCount)
        AfterAddStyle(style->TextStyles()->Items(index));
    return index;
}

int TCustomQXData::GetOrAddParaStyle(TParaInfo* paraStyle)
{
    TQXStyle* style = GetQXStyle();
    int oldCount = style->ParaStyles()->Count();
    int index = style->FindParaStyle(*paraStyle);
    if (index == oldCount)
        AfterAddStyle(style->ParaStyles()->Items(index));
    return index;
}

int TCustomQXData::GetFirstTextStyleNo(bool onlyWithEmptyTags)
{
    for (int i = 0; i < GetItemCount(); ++i) {
        TCustomQXItemInfo* item = GetItem(i);
        int styleNo = GetActualStyle(item);
        if (styleNo >= 0 && (!onlyWithEmptyTags || item->Tag.empty()))
            return styleNo;
    }
    return 0;
}

int TCustomQXData::GetFirstParaStyleNo()
{
    return GetItemCount() == 0 ? 0 : GetItem(0)->ParaNo;
}

void TCustomQXData::MarkStylesInUse(TQXDeleteUnusedStylesData& data)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return;
    data.Init(*style);
    DoMarkStylesInUse(data);

    TParaInfos& paraStyles = *style->ParaStyles();
    TFontInfos& textStyles = *style->TextStyles();
    TQXListInfos& listStyles = *style->ListStyles();
    if (data.ParaStyles())
        CloseMarks(data.UsedParaStyles(), paraStyles.Count(), [&](int i) {
            TParaInfo* para = paraStyles.Items(i);
            return std::array<int*, 2>{&para->BaseStyleNo, &para->NextParaNo};
        });
    if (data.TextStyles()) {
        const TQXIntegerList& usedParas = data.UsedParaStyles();
        for (int i = 0; i < paraStyles.Count() && i < usedParas.Count(); ++i)
            if (usedParas[i] != 0 && paraStyles.Items(i)->DefStyleNo >= 0)
                TQXDeleteUnusedStylesData::MarkUsed(data.UsedTextStyles(), paraStyles.Items(i)->DefStyleNo);
        CloseMarks(data.UsedTextStyles(), textStyles.Count(), [&](int i) {
            TFontInfo* text = textStyles.Items(i);
            return std::array<int*, 2>{&text->BaseStyleNo, &text->NextStyleNo};
        });
    }
    if (data.ListStyles())
        CloseMarks(data.UsedListStyles(), listStyles.Count(),
            [&](int i) { return std::array<int*, 1>{&listStyles.Items(i)->BaseStyleNo}; });
}

void TCustomQXData::DoMarkStylesInUse(TQXDeleteUnusedStylesData& data)
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->MarkStylesInUse(data);
}

void TCustomQXData::DoUpdateStyles(TQXDeleteUnusedStylesData& data)
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->UpdateStyles(data);
}

void TCustomQXData::DeleteMarkedStyles(TQXDeleteUnusedStylesData& data)
{
    if (TQXStyle* style = GetQXStyle())
        data.ConvertFlagsToShifts(*style);
    DoUpdateStyles(data);
    AfterDeleteStyles(data);
}

void TCustomQXData::DeleteUnusedStyles(bool textStyles, bool paraStyles, bool listStyles)
{
    TQXDeleteUnusedStylesData data(textStyles, paraStyles, listStyles);
    MarkStylesInUse(data);
    DeleteMarkedStyles(data);
}

} // namespace folian
