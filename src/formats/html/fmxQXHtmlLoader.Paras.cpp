// Paragraph styles: alignment, line spacing, options and heading level from the block around the
// paragraph; indents, spacing before, border and background summed over the blocks that the paragraph
// opens; and, as those blocks close, their bottom spacing, padding and border added to the last paragraph.
// Vertical margins add up: they do not collapse.

#include "formats/html/fmxQXHtmlLoader.h"

#include "formats/html/fmxQXHtmlLoader.Internal.h"
#include "formats/html/fmxQXHtmlReadProps.h"

#include "document/fmxCQXData.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaReset.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <span>
#include <vector>

namespace folian {

namespace {

// These boxes start their own layout. The outward walks stop here, so a block around a table lends
// no indents, border or heading level to the paragraphs in its cells.
bool IsContainer(const TQXTagInfo* tag)
{
    if (!tag)
        return false;
    const fw::UnicodeView name = tag->TagName();
    switch (name.size()) {
    case 2:
        return name == u"td" || name == u"th";
    case 4:
        return name == u"body";
    case 7:
        return name == u"caption";
    default:
        return false;
    }
}

/// One level of the walk from an element outward: the element and its computed style.
struct Level {
    TQXTagInfo* Tag = nullptr;
    TQXHTMLStylesInfo* Style = nullptr;
};

/// The levels from the element (or, without one, the innermost open element) out to the one below the
/// root, into `levels`. A start handler's element is not yet on the stack; its style is the current style.
void LevelsFrom(TQXHTMLReader& reader, TQXTagInfo* tagInfo, std::vector<Level>& levels)
{
    levels.clear();
    TQXTagInfoStack& context = reader.Context();
    levels.reserve(static_cast<std::size_t>(context.Count()) + 1);
    TQXHTMLStylesInfo* style = reader.CurrentStyle();
    // When the element is not on the stack yet, the current style is its own and the parent style
    // belongs to the stack's last element. Without this step each open tag would be paired with
    // the style of its child.
    if (tagInfo && context.Last() != tagInfo) {
        levels.push_back({tagInfo, style});
        style = style ? style->Parent() : nullptr;
    }
    for (int i = context.Count() - 1; i >= 1 && style; --i) {
        levels.push_back({&context.Item(i), style});
        style = style->Parent();
    }
}

void AssignAlignment(TParaInfo& para, const TQXHTMLStylesInfo& style)
{
    const bool rtl = style.Direction == htmldRTL;
    switch (style.TextAlign) {
    case htmltaStart:
        para.Alignment = rtl ? qxaRight : qxaLeft;
        return;
    case htmltaEnd:
    case htmltaRight:
    case htmltaAttrRight:
        para.Alignment = qxaRight;
        return;
    case htmltaCenter:
    case htmltaAttrCenter:
        para.Alignment = qxaCenter;
        return;
    case htmltaLeft:
    case htmltaAttrLeft:
        para.Alignment = qxaLeft;
        return;
    case htmltaMatchParent:
        return;
    case htmltaJustify:
    case htmltaJustifyAll:
    case htmltaAttrJustify:
        break;
    }
    switch (style.TextJustify) {
    // No justification means start alignment, and the last line's setting is left alone.
    case htmltjNone:
        para.Alignment = rtl ? qxaRight : qxaLeft;
        return;
    case htmltjInterCharacter:
        para.Alignment = qxaDistribute;
        return;
    case htmltjAuto:
    case htmltjInterWord:
        para.Alignment = qxaJustify;
        break;
    }
    if (style.TextAlign == htmltaJustifyAll) {
        para.LastLineAlignment = qxllaJustify;
        return;
    }
    switch (style.TextAlignLast) {
    case htmltalCenter:
        para.LastLineAlignment = qxllaCenter;
        break;
    case htmltalJustify:
        para.LastLineAlignment = qxllaJustify;
        break;
    case htmltalLeft:
        para.LastLineAlignment = qxllaLeft;
        break;
    case htmltalRight:
        para.LastLineAlignment = qxllaRight;
        break;
    case htmltalEnd:
        para.LastLineAlignment = rtl ? qxllaLeft : qxllaRight;
        break;
    case htmltalAuto:
    case htmltalStart:
        para.LastLineAlignment = qxllaDefault;
        break;
    }
}

/// The paragraph that holds a table is aligned by the table's margins.
void AssignTableAlignment(TParaInfo& para, TQXHTMLStylesInfo& style)
{
    const bool leftAuto = style.MarginLeft().Auto();
    const bool rightAuto = style.MarginRight().Auto();
    if (leftAuto && rightAuto)
        para.Alignment = qxaCenter;
    else if (leftAuto)
        para.Alignment = qxaRight;
    else if (rightAuto)
        para.Alignment = qxaLeft;
    else {
        // The table's own text-align is for its cells, so the parent decides. Only the values that
        // come from an align attribute move a table; a centered text-align from a style sheet
        // falls to the default.
        const TQXHTMLStylesInfo& decides = style.Parent() ? *style.Parent() : style;
        switch (decides.TextAlign) {
        case htmltaAttrCenter:
            para.Alignment = qxaCenter;
            break;
        case htmltaAttrLeft:
            para.Alignment = qxaLeft;
            break;
        case htmltaAttrRight:
            para.Alignment = qxaRight;
            break;
        case htmltaAttrJustify:
            para.Alignment = qxaJustify;
            break;
        default:
            para.Alignment = decides.Direction == htmldRTL ? qxaRight : qxaLeft;
            break;
        }
    }
}

/// Sets the paragraph's border from a level's style; false when it has no positive width.
bool DoAssignBorder(TParaInfo& para, const TQXHTMLStylesInfo& style, double fontSize, const TQXStyle& qxStyle)
{
    const TQXHTMLLineBorder line = GetBorder(style, fontSize, qxStyle);
    if (line.Width <= 0)
        return false;
    TQXBorder& border = *para.Border();
    // A paragraph border has one line style for all its sides. The last present side in the order
    // left, top, right, bottom supplies it: a dotted top with a double bottom draws both as
    // double.
    TQXHTMLBorderStyle last = htmlbsNone;
    const bool left = style.HasBorderLeft();
    const bool top = style.HasBorderTop();
    const bool right = style.HasBorderRight();
    const bool bottom = style.HasBorderBottom();
    border.VisibleBorders()->SetValues(left, top, right, bottom);
    if (left)
        last = style.BorderLeftStyle;
    if (top)
        last = style.BorderTopStyle;
    if (right)
        last = style.BorderRightStyle;
    if (bottom)
        last = style.BorderBottomStyle;
    // The width is shared out over two lines and the gap between them: 9 gives lines of 3 and a
    // gap of 3. Widths below 3 still give at least 1 each.
    if (last == htmlbsDouble) {
        border.Style = qxbDouble;
        border.Width = std::max(1, line.Width / 3);
        border.InternalWidth = std::max(1, line.Width - 2 * border.Width);
    } else {
        border.Style = qxbSingle;
        border.Width = line.Width;
    }
    border.Color = line.Color;
    return true;
}

} // namespace

// The three lists hold the tags whose bottom spacing, border or background the last paragraph
// still waits for. With FLastParaNo at -1 AdjustParaBottom does nothing, so elements that close
// later leave older paragraphs alone.
void TQXHTMLLoader::ResetLastParaInfo()
{
    FSpaceBelowTags.clear();
    FBorderBottomTags.clear();
    FBackgroundBottomTags.clear();
    FLastParaNo = -1;
}

// Fills the scratch style FWantedPara and returns it; GetParaStyle then looks it up in the sheet.
// The reset comes first because AssignSpacingIndentsBackgroundBorder fills the tag lists anew for
// this paragraph.
TParaInfo& TQXHTMLLoader::GetCurrentQXParaStyle(TQXTagInfo* tagInfo)
{
    ResetLastParaInfo();
    // Kept from paragraph to paragraph; nothing below calls back into this.
    thread_local std::vector<Level> levels;
    LevelsFrom(*FReader, tagInfo, levels);
    TQXHTMLStylesInfo* blockStyle = &CurrentStyle();
    for (const Level& level : levels)
        if (level.Tag->IsBlock()) {
            blockStyle = level.Style;
            break;
        }
    const double blockFontSize = GetFontSizeDouble(*blockStyle, FProperties->FontSizePrecision());
    TParaInfo* result = &QXReuseNewParaStyle(FWantedPara, FQXStyle->GetParaStyleClass());

    for (const Level& level : levels) {
        if (IsContainer(level.Tag))
            break;
        const TQXUnicodeString& name = level.Tag->TagName();
        // Matches h1 to h6 and turns the digit into the level, so h2 gives 2. The container test
        // above keeps a heading around a table from marking the text in the cells.
        if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6') {
            result->OutlineLevel = name[1] - u'0';
            break;
        }
    }
    if (tagInfo && tagInfo->TagName() == u"table")
        AssignTableAlignment(*result, CurrentStyle());
    else
        AssignAlignment(*result, *blockStyle);

    const TQXHTMLSize& lineHeight = blockStyle->LineHeight();
    TQXStyleLength length = 0;
    if (lineHeight.Units() == htmluPercent) {
        result->LineSpacingType = qxlsPercent;
        // A percentage on the page counts from the font size, and a normal line is taken as 1.2
        // times that: 120 becomes 100 and 150 becomes 125.
        result->LineSpacing = fw::Round(lineHeight.Value() / 1.2);
    } else if (ConvertAbsSizeToQXSUnits(lineHeight, blockFontSize, *FQXStyle, length)) {
        result->LineSpacingType = qxlsLineHeightAtLeast;
        result->LineSpacing = length;
    }
    if (ConvertAbsSizeToQXSUnits(CurrentStyle().TextIndent(), blockFontSize, *FQXStyle, length))
        result->FirstIndent = length;
    AssignSpacingIndentsBackgroundBorder(tagInfo, *result);

    if (blockStyle->WhiteSpace == htmlwsNoWrap || blockStyle->WhiteSpace == htmlwsPre)
        result->Options.Include(qxpaoNoWrap);
    if (blockStyle->BreakInside == htmlbiAvoid)
        result->Options.Include(qxpaoKeepLinesTogether);
    if (blockStyle->BreakAfter == htmlbbaAvoid)
        result->Options.Include(qxpaoKeepWithNext);
    if (FCurrentQXData->GetBiDiMode() != qxbdUnspecified)
        result->BiDiMode = CurrentStyle().Direction == htmldRTL ? qxbdRightToLeft : qxbdLeftToRight;
    return *result;
}

void TQXHTMLLoader::AssignSpacingIndentsBackgroundBorder(TQXTagInfo* tagInfo, TParaInfo& paraStyle)
{
    TQXTagInfoStack& context = FReader->Context();
    // Text directly in a body, cell or caption has no block to take spacing from, so the style
    // keeps its reset values and the tag lists stay empty.
    if (IsContainer(tagInfo ? tagInfo : context.Last()))
        return;
    thread_local std::vector<Level> all;
    LevelsFrom(*FReader, tagInfo, all);
    std::span<const Level> levels = all;
    // A table's own margins, paddings and borders do not shape the paragraph that holds it.
    if (tagInfo && tagInfo->TagName() == u"table" && !levels.empty() && levels.front().Tag == tagInfo)
        levels = levels.subspan(1);

    std::int64_t left = 0, right = 0, top = 0;
    // True while the paragraph is the first content of the levels passed so far. Top spacing
    // belongs to that first paragraph only: the second p of a div gets its own top margin but not
    // the div's.
    bool first = true;
    bool block = false;
    bool borderAssigned = false;
    bool backgroundAssigned = false;
    for (const Level& level : levels) {
        if (IsContainer(level.Tag))
            break;
        if (level.Tag->HasContent())
            first = false;
        block = block || level.Tag->IsBlock();
        if (!block)
            continue;
        const TQXHTMLStylesInfo& style = *level.Style;
        const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
        const TQXHTMLBox padding = GetPadding(style, fontSize, *FQXStyle);
        const TQXHTMLBox margins = GetMargins(style, fontSize, *FQXStyle);
        // Whether the bottom spacing belongs to this paragraph is not known until the element
        // closes, since another paragraph may follow in it. The tag is only recorded;
        // DoAdjustParaBottom adds the amounts on closing.
        if (padding.Bottom + margins.Bottom > 0)
            FSpaceBelowTags.push_back(level.Tag);
        // Only the border that the paragraph draws takes room; outer ones are neither drawn nor counted.
        TQXStyleLength borderWidth = 0;
        // The distance from the text to the drawn edge is the level's own padding plus all that
        // the inner levels took. For a p with margin 5 in a div with padding 10, the left offset
        // is 15. The bottom waits for the closing tags.
        auto setOffsets = [&](TQXRect& offsets) {
            offsets.Left = static_cast<TQXStyleLength>(padding.Left + left);
            if (first)
                offsets.Top = static_cast<TQXStyleLength>(top + padding.Top);
            offsets.Right = static_cast<TQXStyleLength>(padding.Right + right);
        };
        if (!borderAssigned && style.HasBorder() && DoAssignBorder(paraStyle, style, fontSize, *FQXStyle)) {
            borderAssigned = true;
            setOffsets(*paraStyle.Border()->BorderOffsets());
            borderWidth = paraStyle.Border()->GetTotalWidth();
            // This level was not recorded above when its margin and padding cancel out or are both
            // zero, yet its border still has to be added at the bottom on closing. The two
            // conditions exclude each other, so no tag is listed twice.
            if (borderWidth > 0 && margins.Bottom == -padding.Bottom)
                FSpaceBelowTags.push_back(level.Tag);
            // Copied at this moment, it holds recorded levels from the text out to the bordered
            // one. Outer levels recorded later must not stretch this border.
            FBorderBottomTags = FSpaceBelowTags;
        }
        if (!backgroundAssigned && style.HasBackgroundColor()) {
            backgroundAssigned = true;
            paraStyle.Background()->Color = style.GetActualNonMainColor(qxhtmlceBackground);
            setOffsets(*paraStyle.Background()->BorderOffsets());
            FBackgroundBottomTags = FSpaceBelowTags;
        }
        if (first)
            top += std::int64_t{padding.Top} + borderWidth + margins.Top;
        // Added after the offsets are set, so those see only the inner levels. A p margin of 5 in
        // a div with padding 10, border 1 and margin 20 gives 36.
        left += std::int64_t{padding.Left} + borderWidth + margins.Left;
        right += std::int64_t{padding.Right} + borderWidth + margins.Right;
        // An element that is not its parent's first child has something before it, so the top
        // spacing of the outer levels is not this paragraph's. The test comes after the element's
        // own top was added.
        if (level.Tag->IndexInParent() > 0)
            first = false;
    }
    auto clamp = [](std::int64_t v) {
        return static_cast<TQXStyleLength>(std::clamp<std::int64_t>(v, -QXMaxHTMLLength, QXMaxHTMLLength));
    };
    paraStyle.LeftIndent = clamp(left);
    paraStyle.SetSpaceBefore(clamp(top));
    paraStyle.RightIndent = clamp(right);
    paraStyle.SetSpaceAfter(0);
}

int TQXHTMLLoader::GetParaStyle(TQXTagInfo* tagInfo)
{
    TParaInfo& wanted = GetCurrentQXParaStyle(tagInfo);
    if (FUseStyleTemplates)
        SetParaStyleTemplate(tagInfo, wanted);
    const int before = FQXStyle->ParaStyles()->Count();
    // A new style is the scratch style itself; the next paragraph makes another.
    const int result = FParaStyleLookup->FindOrAdopt(*FQXStyle->ParaStyles(), FWantedPara);
    // The count from before is the index an added style gets, so equality means that nothing equal
    // was in the sheet. AdjustParaBottom uses the flag to finish such a style in place.
    FLastParaStyleWasNew = result == before;
    if (FLastParaStyleWasNew)
        AskHost([&] { FCurrentQXData->AfterAddStyle(FQXStyle->ParaStyles()->Items(result)); });
    FLastParaNo = result;
    return result;
}

// Must run while the closing element's style is still current, since the amounts are read from it.
// Each list gives the tag up once used, so a second call for it adds nothing. The result tells
// whether the style was touched.
bool TQXHTMLLoader::DoAdjustParaBottom(TQXTagInfo* tagInfo, TParaInfo& paraStyle)
{
    bool changed = false;
    TQXStyleLength bottomPadding = 0;
    if (auto found = std::find(FSpaceBelowTags.begin(), FSpaceBelowTags.end(), tagInfo);
        found != FSpaceBelowTags.end()) {
        const TQXHTMLStylesInfo& style = CurrentStyle();
        const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
        const TQXStyleLength bottomMargin = GetMarginSide(style, qxhtmlseMarginBottom, fontSize, *FQXStyle);
        // Kept for the two steps below: the border and background lists are copies of parts of
        // FSpaceBelowTags, so a tag found in them has passed here first.
        bottomPadding = GetPaddingSide(style, qxhtmlsePaddingBottom, fontSize, *FQXStyle);
        paraStyle.SetSpaceAfter(paraStyle.SpaceAfter() + bottomMargin + bottomPadding);
        FSpaceBelowTags.erase(found);
        changed = true;
    }
    if (auto found = std::find(FBorderBottomTags.begin(), FBorderBottomTags.end(), tagInfo);
        found != FBorderBottomTags.end()) {
        TQXRect& offsets = *paraStyle.Border()->BorderOffsets();
        offsets.Bottom += bottomPadding;
        paraStyle.SetSpaceAfter(paraStyle.SpaceAfter() + paraStyle.Border()->GetTotalWidth());
        FBorderBottomTags.erase(found);
        changed = true;
    }
    if (auto found = std::find(FBackgroundBottomTags.begin(), FBackgroundBottomTags.end(), tagInfo);
        found != FBackgroundBottomTags.end()) {
        paraStyle.Background()->BorderOffsets()->Bottom += bottomPadding;
        FBackgroundBottomTags.erase(found);
        changed = true;
    }
    return changed;
}

void TQXHTMLLoader::AdjustParaBottom(TQXTagInfo* tagInfo)
{
    if (FLastParaNo < 0 || FLastParaNo >= FQXStyle->ParaStyles()->Count())
        return;
    // Most elements close without spacing, border or background to finish.
    const auto listed = [tagInfo](const std::vector<const TQXTagInfo*>& tags) {
        return std::find(tags.begin(), tags.end(), tagInfo) != tags.end();
    };
    if (!listed(FSpaceBelowTags) && !listed(FBorderBottomTags) && !listed(FBackgroundBottomTags))
        return;
    TParaInfos& styles = *FQXStyle->ParaStyles();
    const int oldNo = FLastParaNo;
    int newNo = oldNo;
    if (FLastParaStyleWasNew && oldNo == styles.Count() - 1) {
        // A style that only the last paragraph uses is finished in place, and gives way to an equal one
        // made before it. The host heard of it when it was added: finishing it adds nothing.
        FParaStyleLookup->Forget(styles, oldNo);
        if (!DoAdjustParaBottom(tagInfo, *styles.Items(oldNo)))
            return;
        if (const int equal = FParaStyleLookup->Find(styles, *styles.Items(oldNo), oldNo); equal >= 0) {
            // The style leaves the sheet as a deletion would and serves as the next paragraph's scratch.
            fw::Owned<fw::TCollectionItem> spare = styles.Extract(styles.Items(oldNo));
            if (!FWantedPara)
                FWantedPara.reset(static_cast<TParaInfo*>(spare.release()));
            // The removed style was the last in the sheet, so no other index shifts.
            newNo = equal;
            // The paragraph now shares an older style, so the next closing element must work on a
            // copy.
            FLastParaStyleWasNew = false;
        }
    } else {
        // Other paragraphs may use this style too, so the change goes into a copy, made in a
        // second scratch style that leaves FWantedPara alone.
        TParaInfo* copy = &QXReuseNewParaStyle(FAdjustedPara, FQXStyle->GetParaStyleClass());
        copy->Assign(styles.Items(oldNo));
        if (!DoAdjustParaBottom(tagInfo, *copy))
            return;
        const int before = styles.Count();
        newNo = FParaStyleLookup->FindOrAdd(styles, *copy);
        FLastParaStyleWasNew = newNo == before;
        if (FLastParaStyleWasNew)
            AskHost([&] { FCurrentQXData->AfterAddStyle(FQXStyle->ParaStyles()->Items(newNo)); });
    }
    const int last = GetLastInsertedItemNo();
    if (newNo != oldNo && last >= 0 && last < FCurrentQXData->GetItemCount()
        && FCurrentQXData->GetItem(last)->ParaNo == oldNo)
        for (int i = last; i >= 0; --i) {
            TCustomQXItemInfo* item = FCurrentQXData->GetItem(i);
            item->ParaNo = newNo;
            // The walk goes back from the last item to the one that starts the paragraph, which is
            // renumbered before the loop ends. Items after a line break still belong to the
            // paragraph and do not stop it.
            if (item->GetBoolValue(qxbpFullWidth) || (!item->GetSameAsPrev() && !item->GetBR()))
                break;
        }
    FLastParaNo = newNo;
}

} // namespace folian
