// Lists: each outermost ul or ol adds a list style, nested lists add levels to it, and every li inserts a
// marker that starts its paragraph. A level takes its marker and indents from the first item's style.

#include "formats/html/fmxQXHtmlLoader.h"

#include "formats/html/fmxQXHtmlLoader.Internal.h"
#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/html/fmxQXHtmlReadTags.h"

#include "document/fmxCQXData.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>

namespace folian {

/// The loader's state of one open ul or ol.
class TQXListContainerData : public fw::TObject {
public:
    // An index into the style sheet's ListStyles. Nested lists copy it from their parent, so an
    // outermost list and all the lists in it share one style; at -1 TagLIHandler inserts no
    // marker.
    int ListStyleNo = -1;
    // An index into the levels of that list style. It can move to another level at the first item,
    // when GetQXListLevel finds or adds one that fits the item better.
    int ListLevelQX = 0;
    /// The level of the first list nested in this one; -1 until there is one.
    int FirstChildListLevelQX = -1;
    /// The level's marker and indents come from a list item.
    bool LevelInitialized = false;
    // True until the first li inserts its marker. Only that first item may move the list to
    // another level; later items keep it, so one list does not change its level halfway.
    bool EmptyList = true;
};

namespace {

/// An attribute as an integer; nothing when it is missing or not a number.
std::optional<int> IntAttribute(const TQXTagInfo& tag, fw::UnicodeView name)
{
    const TQXUnicodeString value = fw::Trim(tag.Attribute(name));
    if (value.empty())
        return std::nullopt;
    return fw::TryStrToInt(value);
}

TQXListContainerTagParserData* ListData(TQXTagInfo* tag)
{
    return tag ? dynamic_cast<TQXListContainerTagParserData*>(tag->Data()) : nullptr;
}

TQXListContainerData* LoaderData(TQXListContainerTagParserData* data)
{
    return data ? dynamic_cast<TQXListContainerData*>(data->UserData.get()) : nullptr;
}

bool IsNumbered(TQXListType type)
{
    return type != qxlstBullet && type != qxlstPicture && type != qxlstImageList && type != qxlstUnicodeBullet;
}

// One row of the table below. AssignListLevelMarker uses the enum value as the index, so the rows
// must stay in the order of TQXHTMLListStyleType; the array takes its size from the enum, but
// nothing checks the order.
struct ListTypeEntry {
    TQXListType Type;
    /// The marker of the bullet kinds that draw a symbol.
    fw::UnicodeView Bullet;
};

/// By list-style-type.
constexpr std::array<ListTypeEntry, fw::EnumCount<TQXHTMLListStyleType>()> ListTypes = {{
    {qxlstBullet, u"\u2022"},
    {qxlstBullet, u""},
    {qxlstBullet, u"\u25CB"},
    {qxlstBullet, u"\u25AA"},
    {qxlstDecimal, u""},
    {qxlstDecimalLeadingZero, u""},
    {qxlstLowerGreek, u""},
    {qxlstLowerAlpha, u""},
    {qxlstLowerRoman, u""},
    {qxlstUpperAlpha, u""},
    {qxlstUpperRoman, u""},
    {qxlstBullet, u""},
}};

void SetNumberFormat(TQXListLevel& level, int levelIndex)
{
    // The number in the format is the level's own index, so level 1 gets "%1:s.", and a level
    // compared or stored at another index needs the string built again. Bullets and pictures keep
    // what they have.
    if (IsNumbered(level.ListType))
        level.FormatString = u"%" + fw::IntToStr(levelIndex) + u":s.";
}

} // namespace

void TQXHTMLLoader::AssignListLevelMarker(
    TQXHTMLStylesInfo& style, TQXListLevel& level, int levelIndex, double fontSizeHalfPt)
{
    // An image wins over the list style type. When it cannot be loaded the code goes on to the
    // type below; LoadPicture gets false as its last argument so that the invalid picture does not
    // become a marker.
    if (!style.ListStyleImageUrl.empty()) {
        if (fw::Owned<TQXGraphicFM> picture = LoadPicture(FCurrentQXData, style.ListStyleImageUrl, 0, 0, false)) {
            auto holder = fw::Make<TQXPictureFM>();
            holder->SetGraphic(picture.get());
            level.SetPicture(holder.get());
            level.ListType = qxlstPicture;
            return;
        }
    }
    const ListTypeEntry& entry = ListTypes[static_cast<std::size_t>(style.ListStyleType)];
    level.ListType = entry.Type;
    if (style.ListStyleType == htmllstString) {
        TQXUnicodeString text = style.ListStyleText;
        if (!text.empty() && text.back() == u' ')
            text.pop_back();
        level.FormatString = text;
    } else if (entry.Type == qxlstBullet)
        level.FormatString = entry.Bullet;
    // True only for table rows that hold a symbol. Numbers, text markers and bullets without a
    // symbol take the page's font instead of the bullet font below.
    const bool bullet = !entry.Bullet.empty();
    if (!level.UsesFont())
        return;
    SetNumberFormat(level, levelIndex);
    TQXFont& font = *level.Font();
    // The same level can be filled twice, from the list tag and then from its first item, so the
    // style starts empty; a bold list with a plain first item would otherwise keep a bold marker.
    font.Style = {};
    if (style.FontWeight > 500)
        font.Style.Include(fw::fsBold);
    if (style.FontStyle == htmlfsItalic || style.FontStyle == htmlfsOblique)
        font.Style.Include(fw::fsItalic);
    font.Color = style.Color;
    if (bullet && QXDefaultLoadProperties != nullptr) {
        font.Name = QXDefaultLoadProperties->DefaultBulletFontName();
        font.Charset = 0;
        font.Size = static_cast<float>(fontSizeHalfPt * 1.2 / 2);
    } else {
        if (QXDefaultLoadProperties != nullptr)
            font.Name = QXDefaultLoadProperties->GetFontName(style.FontFamilies);
        font.Size = static_cast<float>(fontSizeHalfPt / 2);
    }
}

// Sums the start-side margins and paddings (the right side in right-to-left text) from the element
// out to the nearest body, cell or caption. With li 0, ul padding 40 and a margin of 30 on the
// block around it, the result is 70, and enclosingEdge gets 30, the part outside the innermost
// list.
TQXStyleLength TQXHTMLLoader::GetListIndent(TQXTagInfo* tagInfo, TQXStyleLength* enclosingEdge)
{
    TQXTagInfoStack& context = FReader->Context();
    auto isList = [](const TQXTagInfo* tag) { return tag && (tag->TagName() == u"ul" || tag->TagName() == u"ol"); };
    auto limited = [](std::int64_t v) {
        return static_cast<TQXStyleLength>(std::clamp<std::int64_t>(v, -QXMaxHTMLLength, QXMaxHTMLLength));
    };
    if (enclosingEdge)
        *enclosingEdge = 0;
    TQXTagInfo* start = tagInfo ? tagInfo : context.Last();
    const TQXUnicodeString& name = start ? start->TagName() : TQXUnicodeString();
    if (!start || name == u"body" || name == u"td" || name == u"th" || name == u"caption")
        return 0;
    const bool rtl = CurrentStyle().Direction == htmldRTL;
    std::int64_t total = 0;
    std::int64_t outside = 0;
    bool block = false;
    bool pastList = false;
    TQXHTMLStylesInfo* style = &CurrentStyle();
    // The element (not yet on the stack) first, then the open elements out to the list container.
    auto add = [&](TQXTagInfo& tag, TQXHTMLStylesInfo& levelStyle) {
        // Inline elements inside the first block add nothing. From that block outward every level
        // counts.
        block = block || tag.IsBlock() || isList(&tag);
        if (block) {
            const double fontSize = GetFontSizeDouble(levelStyle, FProperties->FontSizePrecision());
            const TQXHTMLBox padding = GetPadding(levelStyle, fontSize, *FQXStyle);
            const TQXHTMLBox margins = GetMargins(levelStyle, fontSize, *FQXStyle);
            const std::int64_t side
                = rtl ? std::int64_t{padding.Right} + margins.Right : std::int64_t{padding.Left} + margins.Left;
            total += side;
            if (pastList)
                outside += side;
        }
        // Set after the sides are added, so the innermost list's own margin and padding count as
        // inside it.
        pastList = pastList || isList(&tag);
    };
    bool stop = false;
    if (tagInfo && context.Last() != tagInfo) {
        add(*tagInfo, *style);
        style = style->Parent();
    }
    for (int i = context.Count() - 1; i >= 1 && style && !stop; --i) {
        TQXTagInfo& tag = context.Item(i);
        const TQXUnicodeString& tagName = tag.TagName();
        if (tagName == u"body" || tagName == u"td" || tagName == u"th" || tagName == u"caption")
            break;
        add(tag, *style);
        style = style->Parent();
    }
    if (enclosingEdge)
        *enclosingEdge = limited(outside);
    return limited(total);
}

void TQXHTMLLoader::AssignListLevel(TQXTagInfo* tagInfo, TQXListLevel& level, int levelIndex)
{
    TQXHTMLStylesInfo& style = CurrentStyle();
    const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
    AssignListLevelMarker(style, level, levelIndex, fontSize);
    TQXStyleLength enclosingEdge = 0;
    level.LeftIndent = GetListIndent(tagInfo, &enclosingEdge);
    const TQXStyleLength gap = FQXStyle->HTMLPixelsToUnits(
        static_cast<float>(QXDefaultLoadProperties != nullptr ? QXDefaultLoadProperties->ListMarkerIndentPix() : 24));
    TQXStyleLength textIndent = 0;
    if (!ConvertAbsSizeToQXSUnits(style.TextIndent(), fontSize, *FQXStyle, textIndent))
        textIndent = 0;
    // Inside, the marker sits in the text: with a left indent of 40, a text indent of 10 and a gap
    // of 24, the marker goes to 50 and the first line's indent is 34.
    if (style.ListStylePosition == htmllspInside) {
        level.MarkerIndent = level.LeftIndent + textIndent;
        level.FirstIndent = textIndent + gap;
    } else {
        TQXStyleLength padding = 0;
        const TQXHTMLSize& side = style.Direction == htmldRTL ? style.PaddingRight() : style.PaddingLeft();
        if (!ConvertAbsSizeToQXSUnits(side, fontSize, *FQXStyle, padding))
            padding = 0;
        // The gap is a default width for the marker: where the list leaves less room than that before the
        // start of the box that holds it (the text area, or the enclosing list), the marker stands there
        // instead of being cut off past the edge or drawn under the enclosing list's markers.
        const TQXStyleLength markerBox = level.LeftIndent - padding;
        // With a gap of 24 and an edge of 0, a box at 40 puts the marker at 16, and a box at 10
        // puts it at 0, not -14. A box that already lies before the edge, as with a negative
        // margin, is not held back.
        level.MarkerIndent
            = markerBox >= enclosingEdge ? std::max<TQXStyleLength>(markerBox - gap, enclosingEdge) : markerBox - gap;
        level.FirstIndent = textIndent;
    }
}

int TQXHTMLLoader::GetQXListLevel(TQXTagInfo* listTag, TQXTagInfo* itemTag, int listStyleNo, int levelIndex)
{
    TQXListLevelCollection& levels = *FQXStyle->ListStyles()->Items(listStyleNo)->Levels();
    auto probe = fw::Make<TQXListLevel>(nullptr);
    probe->StartFrom = IntAttribute(*listTag, u"start").value_or(1);
    AssignListLevel(itemTag, *probe, levelIndex);
    for (int i = levelIndex; i < levels.Count(); ++i) {
        // The format string holds the level index, so it must be built for the candidate's index
        // before the comparison; numbered levels would otherwise differ by that alone.
        SetNumberFormat(*probe, i);
        if (levels.Items(i)->IsSimpleEqual(*probe, false))
            return i;
    }
    SetNumberFormat(*probe, levels.Count());
    levels.Add()->Assign(probe.get());
    return levels.Count() - 1;
}

void TQXHTMLLoader::TagListContainerHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    TQXListContainerTagParserData* parserData = ListData(tagInfo);
    if (!parserData)
        return;
    auto data = fw::Make<TQXListContainerData>();
    TQXListContainerData* parent = LoaderData(parserData->Parent);
    // A nested list shares its parent's list style. The second list nested in the same parent
    // reuses the level of the first, which counts as initialized, so its first item can move it
    // elsewhere but not rewrite it.
    if (parent && parent->ListStyleNo >= 0) {
        data->ListStyleNo = parent->ListStyleNo;
        if (parent->FirstChildListLevelQX >= 0) {
            data->ListLevelQX = parent->FirstChildListLevelQX;
            data->LevelInitialized = true;
        }
    } else {
        TQXListInfo* list = FQXStyle->ListStyles()->Add();
        list->Standard = false;
        AskHost([&] { FCurrentQXData->AfterAddStyle(list); });
        data->ListStyleNo = FQXStyle->ListStyles()->Count() - 1;
    }
    if (!data->LevelInitialized) {
        TQXListLevelCollection& levels = *FQXStyle->ListStyles()->Items(data->ListStyleNo)->Levels();
        TQXListLevel* level = levels.Add();
        data->ListLevelQX = levels.Count() - 1;
        level->StartFrom = IntAttribute(*tagInfo, u"start").value_or(1);
        // Provisional values from the list tag itself. LevelInitialized stays false, so the first
        // li fills the level again from its own style.
        AssignListLevel(tagInfo, *level, data->ListLevelQX);
        if (parent)
            parent->FirstChildListLevelQX = data->ListLevelQX;
    }
    parserData->UserData = std::move(data);
}

void TQXHTMLLoader::TagLIHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    if (!CanAdd())
        return;
    // A hidden item adds nothing: no marker without its text.
    if (SkipsHidden(&CurrentStyle()))
        return;
    TQXTagInfo* listTag = FReader->Context().GetLastListContainer();
    TQXListContainerData* data = LoaderData(ListData(listTag));
    if (!data || data->ListStyleNo < 0 || data->ListStyleNo >= FQXStyle->ListStyles()->Count())
        return;
    TQXListLevelCollection& levels = *FQXStyle->ListStyles()->Items(data->ListStyleNo)->Levels();
    // A fresh level is filled from the first item. A reused one must not be rewritten, since
    // earlier lists may show it; there a first item that differs gets another level, unless
    // EnforceListLevels holds it.
    if (!data->LevelInitialized) {
        AssignListLevel(tagInfo, *levels.Items(data->ListLevelQX), data->ListLevelQX);
        data->LevelInitialized = true;
    } else if (data->EmptyList && !FProperties->EnforceListLevels())
        data->ListLevelQX = GetQXListLevel(listTag, tagInfo, data->ListStyleNo, data->ListLevelQX);
    data->EmptyList = false;
    const std::optional<int> value = IntAttribute(*tagInfo, u"value");
    fw::Owned<TQXMarkerItemInfo> marker = QXCreateMarkerItem(
        FCurrentQXData, data->ListStyleNo, data->ListLevelQX, value.value_or(1), value.has_value());
    marker->BeforeLoading(qxlfHTML);
    FContentPosition = qxhtmlcpNewPara;
    marker->ParaNo = ReturnParaNo(tagInfo);
    ConvertIDToCheckpoint(tagInfo);
    CheckClear();
    TQXUnicodeString text;
    InsertItem(text, std::move(marker));
    // AssignSpacingIndentsBackgroundBorder reads this mark: later paragraphs of the item do not
    // get its top spacing again.
    tagInfo->SetHasContent(true);
}

// An li that closes right after its marker gets an empty text, so the marker does not stand alone
// in its paragraph.
void TQXHTMLLoader::TagLIHandlerCl(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    if (CanAdd() && LastInsertedIsMarker())
        DoOnText({}, tagInfo);
}

} // namespace folian
