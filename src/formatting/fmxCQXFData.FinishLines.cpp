// Finishing a screen line: horizontal alignment and justification, line spacing, items aligned to the line
// box, floating boxes anchored after other content, and the visual order of right-to-left runs. Also the
// later change of one record's width, which keeps the rest of its line aligned without formatting it again.

#include "formatting/fmxCQXFData.h"

#include "formatting/fmxQXItemCast.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <vector>

namespace folian {

// Turns the records of a laid-out screen line into their final places, editing them in place and
// adding none. FinishScreenLine measures the free space from the records as they stand, settles
// vertical positions and line spacing, then shifts or justifies the line, puts mixed-direction
// records in visual order and at last sends floating boxes below. The state struct carries the
// paragraph and the extra space through these steps, so their order matters. ChangeDItemWidth
// works later on a finished line: it gathers the records from left to right and lets justification
// space, tabs or neighbours take up the difference, without wrapping the line again.
struct TCustomQXFormattedData::TQXFinishLineState {
    const TQXScreenAndDevice& Sad;
    TQXFormatParams& Params;
    TQXFMXCanvas& Canvas;
    TCustomQXParaInfo* Para = nullptr; ///< Of the line's last record.
    TQXBiDiMode BiDiMode = qxbdUnspecified; ///< Of that paragraph.
    // The right edge of the line, in the same coordinates as the Left of a record.
    float LineEndX = 0;
    float ExtraSpace = 0; ///< Space to add before the next line.
};

namespace {

// An unspecified mode counts as left to right.
bool IsRightToLeft(TQXBiDiMode mode)
{
    return mode == qxbdRightToLeft;
}

/// The alignment of the last line of a justified paragraph (justify keeps justify).
TQXAlignment LastLineAlignmentOf(const TCustomQXParaInfo& para, TQXBiDiMode biDi)
{
    // Asked for when the paragraph's alignment is justify or distribute. The justify case gives
    // back that same alignment, so distribute stays distribute, and the default case follows the
    // reading direction.
    switch (para.LastLineAlignment) {
    case qxllaLeft:
        return qxaLeft;
    case qxllaRight:
        return qxaRight;
    case qxllaCenter:
        return qxaCenter;
    case qxllaJustify:
        return para.Alignment;
    case qxllaDefault:
        break;
    }
    return IsRightToLeft(biDi) ? qxaRight : qxaLeft;
}

bool IsJustified(TQXAlignment a)
{
    return a == qxaJustify || a == qxaDistribute;
}

// JustifyLine stretches records of this class alone, because it stores a space count and an
// unstretched width on them.
bool IsJustifyRecord(const TQXDrawLineInfo& dli)
{
    return dli.InheritsFrom(TQXJustifyDrawLineInfo::StaticClass());
}

/// A rectangle item aligned to the line box rather than to the baseline.
bool IsBoxAligned(TCustomQXItemInfo& item)
{
    auto* rect = QXItemCast<TQXRectItemInfo>(&item);
    return rect && (rect->VAlign == qxvaAbsTop || rect->VAlign == qxvaAbsBottom || rect->VAlign == qxvaAbsMiddle);
}

int CountSpaces(fw::UnicodeView s)
{
    // Only U+0020 counts. A no-break space or a tab character takes no share of the justification.
    return static_cast<int>(std::count(s.begin(), s.end(), u' '));
}

/// The first record of the screen line that holds record `drawItemNo`.
int LineFirstDrawItem(const TQXDrawLines& drawItems, int drawItemNo)
{
    // Also stops at record 0, so the result is a valid index even when no record up to it is
    // marked as starting a line.
    while (drawItemNo > 0 && !drawItems[drawItemNo]->FromNewLine)
        --drawItemNo;
    return drawItemNo;
}

} // namespace

// Finishes the line whose last record is the one before params.LastDrawItem. On return extraSpace
// holds what the caller has to add below the line, and it is 0 on every early return.
// isParaSectionFinished says that the paragraph or a part of it ended by a line break is complete,
// which selects the alignment of a last line.
void TCustomQXFormattedData::FinishScreenLine(const TQXScreenAndDevice& sad, bool isParaSectionFinished,
    float& extraSpace, TQXFormatParams& params, TQXFMXCanvas& qxCanvas)
{
    extraSpace = 0;
    // A one-time skip. FormatItems sets it at the start of a pass, when there is no line yet or
    // the line before a tail was finished by an earlier pass, and it is cleared here so that the
    // next line is finished normally.
    if (params.DontFSL) {
        params.DontFSL = false;
        return;
    }
    TQXFinishLineState state{sad, params, qxCanvas};
    state.LineEndX = params.LineStartX + params.LineWidth;
    // LastDrawItem is a count, not an index: 5 means that record 4 ends the line. With 0 there is
    // no record to work on.
    if (params.LastDrawItem <= 0 || params.LastDrawItem > DrawItems.Count())
        return;
    const int last = params.LastDrawItem - 1;
    TQXDrawLineInfo& lastDli = *DrawItems[last];
    // With this setting a line that ends at a line break inside the paragraph is still justified;
    // only the line with the paragraph's last item counts as its end.
    if (FolianJustifyBeforeLineBreak && isParaSectionFinished)
        isParaSectionFinished = IsLastParaItemEx(lastDli.ItemNo);
    // A full-width item was already placed by the code that laid it out, so neither alignment nor
    // spacing touches it.
    if (GetItem(lastDli.ItemNo)->GetBoolValue(qxbpFullWidth))
        return;
    state.Para = GetQXStyle()->ParaStyles()->Items(GetItemParaEx(lastDli.ItemNo));
    state.BiDiMode = state.Para->BiDiMode;

    // Two alignments are needed: the wanted one, and a fallback for a justified line that turns
    // out to have no spaces to stretch.
    TQXAlignment alignment = qxaLeft;
    TQXAlignment defaultAlignment = qxaLeft;
    CalculateAlignments(state, alignment, defaultAlignment);
    if (isParaSectionFinished)
        alignment = defaultAlignment;
    // The fallback has to name a side, because it serves exactly the lines that cannot be
    // stretched.
    if (IsJustified(defaultAlignment))
        defaultAlignment = IsRightToLeft(state.BiDiMode) ? qxaRight : qxaLeft;
    // Both shifts are measured before any record moves; the steps below change Left and Width.
    const float dx = CalculateDX(state, alignment, lastDli);
    const float defaultDX = CalculateDX(state, defaultAlignment, lastDli);

    // Runs before the line spacing, which measures the Top values that this step may change. The
    // correction is added afterwards, since the spacing step assigns ExtraSpace rather than adding
    // to it.
    const float vCorrection = params.NeedRecalcY ? ProcessVAlign(state, last) : 0.f;
    ProcessLineSpacing(state, last);
    state.ExtraSpace += vCorrection;
    // With these two spacing types the descent kept in params.prevdesc already reaches
    // LineHeightBelow, so passing the extra space on as well would count it twice. The records
    // keep their own copy of it.
    if (state.Para->LineSpacingType == qxlsLineHeightExact || state.Para->LineSpacingType == qxlsLineHeightAtLeast)
        state.ExtraSpace = 0;

    if (IsJustified(alignment)) {
        JustifyLine(state, last, dx, defaultDX);
    } else if (dx != 0) {
        for (int i = last, first = LineFirstDrawItem(DrawItems, last); i >= first; --i)
            DrawItems[i]->Left += dx;
    }
    // Comes after the alignment because it packs the records again from the line's left edge with
    // the widths that justification gave them.
    RearrangeLineEx(state, last);
    // Comes last: the boxes go below the final bottom of the line, so every Top must be settled.
    if (params.LineHasFloating || params.LineHasPlaceholders)
        ProcessFloating(state, last);
    // The line's records were moved in place.
    DrawItems.Touch();
    extraSpace = state.ExtraSpace;
}

void TCustomQXFormattedData::CalculateAlignments(
    TQXFinishLineState& state, TQXAlignment& alignment, TQXAlignment& defaultAlignment)
{
    // For a paragraph that is not justified both results are the same. For a justified one the
    // second is the alignment of its last line.
    alignment = state.Para->Alignment;
    defaultAlignment = alignment;
    if (IsJustified(alignment))
        defaultAlignment = LastLineAlignmentOf(*state.Para, state.BiDiMode);
}

// The shift that aligns the line, taken from its last record. With the line ending at 500 and the
// record at 440 the free space is 60: right and justified alignment get 60, centre gets 30, left
// gets 0. A line that is too long gives 0 and keeps its start, running over at the end.
float TCustomQXFormattedData::CalculateDX(TQXFinishLineState& state, TQXAlignment alignment, const TQXDrawLineInfo& dli)
{
    if (alignment == qxaLeft)
        return 0;
    float dx = state.LineEndX - (dli.Left + dli.Width);
    if (alignment == qxaCenter)
        dx = DivCoords(dx, 2);
    return dx < 0 ? 0.f : dx;
}

// Spreads dx over the spaces in proportion to their number times the record's height. When nothing
// can be stretched, the records after the last tab are shifted by defaultDX instead.
void TCustomQXFormattedData::JustifyLine(TQXFinishLineState&, int lastDrawItemNo, float dx, float defaultDX)
{
    // Only the records after the line's last tab are widened; taller text takes a larger share.
    const int lineFirst = LineFirstDrawItem(DrawItems, lastDrawItemNo);
    // Starts past the end, so a line that ends with a tab leaves both loops below empty.
    int first = lastDrawItemNo + 1;
    std::vector<int> counts;
    double totalWeight = 0;
    // Walks backwards to stop at the last tab: what stands before it must stay at its tab stop.
    for (int i = lastDrawItemNo; i >= lineFirst; --i) {
        TQXDrawLineInfo& dli = *DrawItems[i];
        const int styleNo = GetItem(dli.ItemNo)->StyleNo;
        if (styleNo == qxikTab)
            break;
        // Non-text records get a count of 0 but still have an entry, so that counts stays parallel
        // to the records from first on.
        const int count = styleNo >= 0 ? CountSpaces(DrawItems.GetString(i, *Items())) : 0;
        counts.insert(counts.begin(), count);
        totalWeight += double(count) * dli.Height;
        first = i;
    }
    if (!QXIsPositiveCoord(totalWeight)) {
        for (int i = first; i <= lastDrawItemNo; ++i)
            DrawItems[i]->Left += defaultDX;
        return;
    }
    for (int i = first; i <= lastDrawItemNo; ++i) {
        TQXDrawLineInfo& dli = *DrawItems[i];
        const int count = counts[std::size_t(i - first)];
        if (count > 0 && IsJustifyRecord(dli)) {
            // The count and the unstretched width are what ChangeDItemWidth later needs: Width
            // minus text width is the space that justification added.
            dli.SetSpaceCount(count);
            // Each share is taken from what is left of the space and the weight, so rounding
            // errors don't pile up at the line's end. With dx 30 and two records of height 10
            // holding 2 and 1 spaces, the first gets 30 * 20 / 30 = 20, which leaves 10 and weight
            // 10, and the second gets the remaining 10.
            const float itemDX = DivCoords(double(dx) * count * dli.Height, totalWeight);
            dli.SetTextWidth(dli.Width);
            dli.Width += itemDX;
            totalWeight -= double(count) * dli.Height;
            dx -= itemDX;
        }
        // Each record is set against the end of the one before, which carries the widening along
        // the line. The record that begins the line keeps its Left.
        if (!dli.FromNewLine && i > 0) {
            const TQXDrawLineInfo& prev = *DrawItems[i - 1];
            dli.Left = prev.Left + prev.Width;
        }
    }
}

// Places items that align to the line box and returns how far the line then reaches below that
// box. The box is built first from the other records, since an item can't be aligned to a box that
// it helps to define.
float TCustomQXFormattedData::ProcessVAlign(TQXFinishLineState& state, int lastDrawItem)
{
    const TQXFormatParams& params = state.Params;
    const int first = LineFirstDrawItem(DrawItems, lastDrawItem);
    const TQXLineSpacingType spacing = state.Para->LineSpacingType;
    float boxTop = DrawItems[first]->Top;
    float boxBottom = boxTop;
    // A set line height defines the box from the baseline. With at-least spacing taller content
    // may still enlarge it below; with exact spacing it may not.
    if (spacing == qxlsLineHeightExact || spacing == qxlsLineHeightAtLeast) {
        boxTop = params.baseline - params.LineHeightAbove;
        boxBottom = params.baseline + params.LineHeightBelow;
    }
    if (spacing != qxlsLineHeightExact)
        for (int i = first; i <= lastDrawItem; ++i) {
            const TQXDrawLineInfo& dli = *DrawItems[i];
            if (IsBoxAligned(*GetItem(dli.ItemNo)))
                continue;
            boxTop = std::min(boxTop, dli.Top);
            boxBottom = std::max(boxBottom, dli.Top + dli.Height);
        }

    auto& gi = GetQXStyle()->GetGraphicInterface();
    float newTop = boxTop;
    float newBottom = boxBottom;
    for (int i = first; i <= lastDrawItem; ++i) {
        TQXDrawLineInfo& dli = *DrawItems[i];
        TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
        if (auto* rect = QXItemCast<TQXRectItemInfo>(&item)) {
            // An item taller than the box sticks out of it. In a box from 100 to 120 a
            // bottom-aligned item of height 30 gets Top 90, and a middle-aligned one gets (100 +
            // 120 - 30) / 2 = 95.
            if (rect->VAlign == qxvaAbsTop)
                dli.Top = boxTop;
            else if (rect->VAlign == qxvaAbsBottom)
                dli.Top = boxBottom - dli.Height;
            else if (rect->VAlign == qxvaAbsMiddle)
                dli.Top = (boxTop + boxBottom - dli.Height) / 2;
        }
        // Only across: every edit above moves a line down by a fraction of a pixel, and a line whose height
        // hung on where it landed would come out of a partial pass otherwise than out of a full one. Such
        // items align themselves to the pixel grid when they are painted.
        if (item.GetBoolValue(qxbpIntegerCoords))
            dli.Left = gi.AlignToPixelHorizontally(&state.Canvas, dli.Left);
        newTop = std::min(newTop, dli.Top);
        newBottom = std::max(newBottom, dli.Top + dli.Height);
    }
    // Content that rises above the box would cover the line before, so the whole line moves down.
    // With the item at 90 and the box top at 100 every record moves by 10, the bottom goes from
    // 120 to 130, and 10 is returned. Exact spacing accepts the overlap.
    if (QXLessCoords(newTop, boxTop) && spacing != qxlsLineHeightExact) {
        const float shift = boxTop - newTop;
        for (int i = first; i <= lastDrawItem; ++i)
            DrawItems[i]->Top += shift;
        newBottom += shift;
    }
    return newBottom > boxBottom ? newBottom - boxBottom : 0.f;
}

// Works out the space that the paragraph's line spacing adds and stores it on the records as well
// as in the state, so that each record knows the room that belongs to its line.
void TCustomQXFormattedData::ProcessLineSpacing(TQXFinishLineState& state, int lastDrawItemNo)
{
    const TCustomQXParaInfo& para = *state.Para;
    const TQXFormatParams& params = state.Params;
    const int first = LineFirstDrawItem(DrawItems, lastDrawItemNo);
    switch (para.LineSpacingType) {
    case qxlsPercent:
        // Percentages below 50 are ignored. Only text is measured, so a tall picture does not
        // enlarge the gap and a line without text gets none. Text 20 high gets 10 more at 150
        // percent, and -4 at 80 percent, which draws the next line closer.
        if (para.LineSpacing != 100 && para.LineSpacing >= 50) {
            bool anyText = false;
            float top = 0;
            float bottom = 0;
            for (int i = first; i <= lastDrawItemNo; ++i) {
                const TQXDrawLineInfo& dli = *DrawItems[i];
                if (GetItem(dli.ItemNo)->StyleNo < 0)
                    continue;
                // The first text record sets both bounds; starting from the zeros would stretch
                // the range up to the top of the document.
                top = anyText ? std::min(top, dli.Top) : dli.Top;
                bottom = anyText ? std::max(bottom, dli.Top + dli.Height) : dli.Top + dli.Height;
                anyText = true;
            }
            if (anyText)
                state.ExtraSpace = MulDivCoords(bottom - top, para.LineSpacing - 100, 100);
        }
        break;
    case qxlsSpaceBetween:
        if (para.LineSpacing >= 0)
            state.ExtraSpace = GetQXStyle()->GetAsDevicePixelsY(
                para.LineSpacing, &state.Sad, params.PixelsPerInch, params.MinLineWidth, false);
        break;
    case qxlsLineHeightAtLeast:
    case qxlsLineHeightExact: {
        const bool atLeast = para.LineSpacingType == qxlsLineHeightAtLeast;
        float top = DrawItems[first]->Top;
        float bottom = top + DrawItems[first]->Height;
        for (int i = first + 1; i <= lastDrawItemNo; ++i) {
            top = std::min(top, DrawItems[i]->Top);
            bottom = std::max(bottom, DrawItems[i]->Top + DrawItems[i]->Height);
        }
        // The part of the set height that content leaves free above. With LineHeightAbove 24, the
        // baseline at 100 and the top at 84 this is 24 - 16 = 8. With exact spacing it goes
        // negative when content is taller; with at-least spacing it stops at 0.
        float above = params.LineHeightAbove - (params.baseline - top);
        if (atLeast && above < 0)
            above = 0;
        if (above != 0)
            for (int i = first; i <= lastDrawItemNo; ++i)
                DrawItems[i]->SetExtraSpaceAbove(above);
        float below = params.LineHeightBelow - (bottom - params.baseline);
        if (atLeast && below < 0)
            below = 0;
        state.ExtraSpace = below;
        break;
    }
    }
    if (!QXIsZeroCoord(state.ExtraSpace))
        for (int i = first; i <= lastDrawItemNo; ++i)
            DrawItems[i]->SetExtraSpaceBelow(state.ExtraSpace);
}

// Gives the records of floating boxes and placeholders the height of the line, and places the
// boxes that come after other content below it.
void TCustomQXFormattedData::ProcessFloating(TQXFinishLineState& state, int lastDrawItem)
{
    const int first = LineFirstDrawItem(DrawItems, lastDrawItem);
    float lineTop = DrawItems[first]->Top;
    float contentBottom = lineTop + DrawItems[first]->Height;
    float veryBottom = contentBottom + DrawItems[first]->GetExtraSpaceBelow();
    for (int i = first + 1; i <= lastDrawItem; ++i) {
        const TQXDrawLineInfo& dli = *DrawItems[i];
        lineTop = std::min(lineTop, dli.Top);
        contentBottom = std::max(contentBottom, dli.Top + dli.Height);
        veryBottom = std::max(veryBottom, dli.Top + dli.Height + dli.GetExtraSpaceBelow());
    }
    veryBottom += state.ExtraSpace;
    // A line lower than the placeholder height gets a band of that height, which grows upwards
    // from the bottom of the content.
    if (contentBottom - lineTop < float(FolianFloatingPlaceHolderHeight))
        lineTop = contentBottom - float(FolianFloatingPlaceHolderHeight);
    const float bandHeight = contentBottom - lineTop;

    bool contentBefore = false;
    for (int i = first; i <= lastDrawItem; ++i) {
        TQXDrawLineInfo& dli = *DrawItems[i];
        TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
        if (item.GetBoolValue(qxbpFloating)) {
            dli.Top = lineTop;
            dli.Height = bandHeight;
            // Boxes that began the line were placed while it was laid out; the others go below it.
            if (contentBefore)
                FormatAddFloating(state.Params, state.Sad, i, veryBottom);
            continue;
        }
        if (item.GetBoolValue(qxbpPlaceholder)) {
            dli.Top = lineTop;
            dli.Height = bandHeight;
        }
        // Placeholders count as content too, so a box after one goes below the line.
        contentBefore = true;
    }
}

// ---- Right-to-left order ----

TQXBiDiMode TCustomQXFormattedData::GetNextBiDi(int drawItemNo, int lastDrawItemNo)
{
    // Looks ahead for the next record on the line that has a direction, either from its text style
    // or from its first strongly directional character. Non-text records are passed over, and an
    // unspecified result means that none was found.
    for (int i = drawItemNo; i <= lastDrawItemNo; ++i) {
        const TQXDrawLineInfo& dli = *DrawItems[i];
        TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
        if (item.StyleNo < 0)
            continue;
        const TQXBiDiMode styleBiDi = GetQXStyle()->TextStyles()->Items(GetActualStyle(&item))->BiDiMode;
        if (styleBiDi != qxbdUnspecified)
            return styleBiDi;
        const TQXUnicodeString s = DrawItems.GetString(i, *Items());
        std::vector<std::uint16_t> classes(s.size());
        QXU_GetStringCharBiDiClasses(0, s, classes);
        for (auto c : classes)
            if (c == qxbdLeftToRight || c == qxbdRightToLeft)
                return TQXBiDiMode(c);
    }
    return qxbdUnspecified;
}

// Gives the directions in which a record begins and ends, and returns whether they come from the
// record itself. The two differ for mixed text: a record that opens with Latin letters and closes
// with Hebrew ones starts left to right and ends right to left.
bool TCustomQXFormattedData::GetDrawItemBiDi(
    int drawItemNo, int lastDrawItemNo, TQXBiDiMode defBiDi, TQXBiDiMode& start, TQXBiDiMode& ending)
{
    const TQXDrawLineInfo& dli = *DrawItems[drawItemNo];
    TCustomQXItemInfo& item = *GetItem(dli.ItemNo);
    const TQXBiDiMode paraBiDi = GetQXStyle()->ParaStyles()->Items(GetItemParaEx(dli.ItemNo))->BiDiMode;
    if (item.StyleNo < 0) {
        // A non-text record joins the run before it but hands the paragraph's direction on to what
        // follows.
        start = defBiDi;
        ending = paraBiDi;
        return false;
    }
    const TQXBiDiMode styleBiDi = GetQXStyle()->TextStyles()->Items(GetActualStyle(&item))->BiDiMode;
    if (styleBiDi != qxbdUnspecified) {
        start = ending = styleBiDi;
        return true;
    }
    const TQXUnicodeString s = DrawItems.GetString(drawItemNo, *Items());
    std::vector<std::uint16_t> classes(s.size());
    QXU_GetStringCharBiDiClasses(0, s, classes);
    auto strong = [](std::uint16_t c) { return c == qxbdLeftToRight || c == qxbdRightToLeft; };
    auto firstStrong = std::find_if(classes.begin(), classes.end(), strong);
    if (firstStrong == classes.end()) {
        // Neutral text, such as spaces or punctuation, belongs to a run only when both sides
        // agree. Between two right-to-left records it goes right to left; between different
        // directions it takes that of the paragraph.
        const TQXBiDiMode next = GetNextBiDi(drawItemNo + 1, lastDrawItemNo);
        start = ending = next == defBiDi ? next : paraBiDi;
        return false;
    }
    start = TQXBiDiMode(*firstStrong);
    ending = TQXBiDiMode(*std::find_if(classes.rbegin(), classes.rend(), strong));
    return true;
}

// Moves the first line of a right-to-left paragraph for its list marker or first-line indent.
void TCustomQXFormattedData::RearrangeMarker(TQXFinishLineState& state, int firstDrawItem, int lastDrawItem)
{
    const TQXDrawLineInfo& first = *DrawItems[firstDrawItem];
    TCustomQXItemInfo& item = *GetItem(first.ItemNo);
    // Only the line on which the item's text begins is adjusted, and only when the item starts a
    // paragraph or follows a line break. Wrapped lines have no marker or first-line indent.
    if (item.ItemOptions.Has(qxioSameAsPrev) || first.Offs > GetOffsBeforeDrawItem(firstDrawItem))
        return;
    float correction = 0;
    if (item.StyleNo == qxikListMarker) {
        if (auto* rect = QXItemCast<TQXNonTextItemInfo>(&item))
            correction = rect->GetLeftOverhang();
    } else if (!item.ItemOptions.Has(qxioBR)) {
        // The first-line indent of a right-to-left paragraph belongs on its right side.
        correction = -GetQXStyle()->GetAsDevicePixelsX(
            state.Para->FirstIndent, &state.Sad, state.Params.PixelsPerInch, state.Params.MinLineWidth, false);
    }
    if (correction != 0)
        for (int i = firstDrawItem; i <= lastDrawItem; ++i)
            DrawItems[i]->Left += correction;
}

// Puts the records of a mixed-direction line in visual order by changing their Left; their order
// in DrawItems stays logical. Returns whether a Left changed in this step. A paragraph without a
// set direction is left alone.
bool TCustomQXFormattedData::RearrangeLineEx(TQXFinishLineState& state, int lastDrawItemNo)
{
    if (state.BiDiMode == qxbdUnspecified)
        return false;
    const int first = LineFirstDrawItem(DrawItems, lastDrawItemNo);
    if (IsRightToLeft(state.BiDiMode))
        RearrangeMarker(state, first, lastDrawItemNo);
    if (first == lastDrawItemNo)
        return false;

    // The gap before each record, kept through the reordering.
    const int n = lastDrawItemNo - first + 1;
    std::vector<float> gaps(std::size_t(n), 0.f);
    for (int k = 1; k < n; ++k) {
        const TQXDrawLineInfo& prev = *DrawItems[first + k - 1];
        gaps[std::size_t(k)] = DrawItems[first + k]->Left - (prev.Left + prev.Width);
    }
    // Holds record positions within the line from left to right. In a left-to-right paragraph
    // insertAt stays behind the last left-to-right record, so a right-to-left run builds up
    // backwards: L0 R1 R2 L3 becomes 0, 2, 1, 3. A right-to-left paragraph mirrors this: R0 L1 L2
    // R3 becomes 3, 1, 2, 0.
    std::vector<int> order;
    std::size_t insertAt = 0;
    TQXBiDiMode carried = state.BiDiMode;
    for (int k = 0; k < n; ++k) {
        TQXBiDiMode start = qxbdUnspecified;
        TQXBiDiMode ending = qxbdUnspecified;
        const bool ownDirection = GetDrawItemBiDi(first + k, lastDrawItemNo, carried, start, ending);
        // A record with strong characters of its own runs in their direction; a neutral one joins the run
        // it continues, or falls back to the paragraph's direction.
        const TQXBiDiMode dir = ownDirection || start == carried ? start : state.BiDiMode;
        const bool rtl = IsRightToLeft(dir == qxbdUnspecified ? state.BiDiMode : dir);
        if (!IsRightToLeft(state.BiDiMode)) {
            if (rtl) {
                order.insert(order.begin() + std::ptrdiff_t(insertAt), k);
            } else {
                order.push_back(k);
                insertAt = order.size();
            }
        } else if (rtl) {
            order.insert(order.begin(), k);
            insertAt = 0;
        } else {
            order.insert(order.begin() + std::ptrdiff_t(insertAt), k);
            ++insertAt;
        }
        if (ending != qxbdUnspecified)
            carried = ending;
    }
    bool changed = false;
    // The first logical record is still the leftmost here, so its Left is the line's left edge,
    // whichever record ends up there.
    float x = DrawItems[first]->Left;
    for (int k = 0; k < n; ++k) {
        const int idx = order[std::size_t(k)];
        TQXDrawLineInfo& dli = *DrawItems[first + idx];
        // Neighbours keep the gap they had, in either order; others take the gap before the record.
        float gap = 0;
        if (k > 0) {
            const int prevIdx = order[std::size_t(k - 1)];
            // When record 1 now stands to the right of record 2, the gap between them is the one
            // once stored for record 2, hence the index of the previous record.
            gap = prevIdx == idx + 1 ? gaps[std::size_t(prevIdx)] : gaps[std::size_t(idx)];
        }
        const float left = x + gap;
        changed = changed || left != dli.Left;
        dli.Left = left;
        x = left + dli.Width;
    }
    return changed;
}

// ---- A record's width changed after formatting ----

namespace {

// A record of one screen line that gets a new width, and that line's records from left to right.
struct TQXWidthChange {
    std::vector<TQXDrawLineInfo*> Line;
    TQXDrawLineInfo& Changed;
    std::size_t Pos = 0; ///< Of `Changed` in `Line`.
    float Delta = 0; ///< What the record grows by and is still to be made room for.

    // Moves the half-open range from..to. An empty range does nothing, so callers need no check
    // when the record stands next to a tab or ends the line.
    void MoveRange(std::size_t from, std::size_t to, float by)
    {
        for (std::size_t k = from; k < to; ++k)
            Line[k]->Left += by;
    }
};

// The alignment that the line has: a justified line that is its paragraph's last, or that has no spaces to
// stretch, is aligned as such a line is.
TQXAlignment ChangedLineAlignment(TCustomQXFormattedData& data, const TQXWidthChange& change, int last,
    const TCustomQXParaInfo& para, TQXBiDiMode biDi)
{
    TQXAlignment alignment = para.Alignment;
    if (!IsJustified(alignment))
        return alignment;
    const TQXDrawLines& drawItems = data.DrawItems;
    const TQXDrawLineInfo* next = last + 1 >= drawItems.Count() ? nullptr : drawItems[last + 1];
    // Decides about a line break as FinishScreenLine does, so a changed width is absorbed by the
    // same alignment that the line was finished with.
    const bool lastLine
        = !next || (next->FromNewPara && (data.IsParaStartEx(next->ItemNo) || !FolianJustifyBeforeLineBreak));
    if (lastLine)
        alignment = LastLineAlignmentOf(para, biDi);
    // Space counts above 0 come from justification, so their absence means that the line was
    // placed by its fallback side.
    bool anySpaces = false;
    for (auto* d : change.Line)
        anySpaces = anySpaces || d->GetSpaceCount() > 0;
    if (IsJustified(alignment) && !anySpaces)
        alignment = IsRightToLeft(biDi) ? qxaRight : qxaLeft;
    return alignment;
}

// In a justified line the justification space absorbs what it can; the rest moves the line as its default
// alignment says.
void ChangeWidthInJustifiedLine(TQXWidthChange& change, float newWidth, const TCustomQXParaInfo& para, TQXBiDiMode biDi)
{
    auto& line = change.Line;
    float totalSpace = 0;
    for (auto* d : line)
        if (d->GetSpaceCount() > 0)
            totalSpace += d->Width - d->GetTextWidth();
    float absorbed = 0;
    if (totalSpace > 0) {
        // A negative Delta, for a record that shrinks, passes through unchanged: the shares turn
        // negative and the other records gain space.
        const float wanted = std::min(change.Delta, totalSpace);
        for (auto* d : line) {
            if (d == &change.Changed || d->GetSpaceCount() <= 0)
                continue;
            const float space = d->Width - d->GetTextWidth();
            // In proportion to the space that each record has, and never more than that space.
            // With 10 to absorb and records holding 30 and 10 of space, they give 7.5 and 2.5.
            const float share = std::min(MulDivCoords(wanted, space, totalSpace), space);
            d->Width -= share;
            absorbed += share;
        }
    }
    change.Changed.Width = newWidth;
    // Closes the line up again from its unchanged left edge now that the widths are final.
    for (std::size_t k = 1; k < line.size(); ++k)
        line[k]->Left = line[k - 1]->Left + line[k - 1]->Width;
    // What the spaces could not take pushes the line out: to the left when it hangs on its right
    // side, half each way when centred, and otherwise to the right, which needs no move.
    const float rest = change.Delta - absorbed;
    const TQXAlignment def = LastLineAlignmentOf(para, biDi);
    if (def == qxaRight || (IsJustified(def) && IsRightToLeft(biDi)))
        change.MoveRange(0, line.size(), -rest);
    else if (def == qxaCenter)
        change.MoveRange(0, line.size(), -rest / 2);
}

// The tab before the record (`tabBefore`, -1 none) and the one after it (`tabAfter`) take up what they can,
// as the alignment of the tab before says.
void AbsorbByTabs(TCustomQXFormattedData& data, TQXWidthChange& change, int tabBefore, int tabAfter)
{
    auto& line = change.Line;
    const std::size_t pos = change.Pos;
    TQXDrawLineInfo& tab = *line[std::size_t(tabBefore)];
    auto* tabItem = dynamic_cast<TQXTabItemInfo*>(data.GetItem(tab.ItemNo));
    const TQXTabAlign tabAlign = tabItem ? tabItem->Align : qxtaLeft;
    const std::size_t nextTab = tabAfter >= 0 ? std::size_t(tabAfter) : line.size();
    // Text after a left tab starts at its stop and has to stay there, so it grows to the right and
    // the next tab shrinks. With 10 to absorb and a next tab 6 wide, 6 are taken and 4 are left in
    // Delta for the caller.
    if (tabAlign == qxtaLeft) {
        if (tabAfter >= 0) {
            TQXDrawLineInfo& next = *line[nextTab];
            const float by = std::min(change.Delta, next.Width);
            next.Width -= by;
            next.Left += by;
            change.MoveRange(pos + 1, nextTab, by);
            change.Delta -= by;
        }
    } else if (tabAlign == qxtaCenter) {
        // Text after a centre tab grows by half on each side, limited by the room in the tabs
        // around it. With 10 to absorb and the tab before only 3 wide, each side takes 3 and 4
        // remain.
        float half = change.Delta / 2;
        half = std::min(half, tab.Width);
        if (tabAfter >= 0)
            half = std::min(half, line[nextTab]->Width);
        change.MoveRange(std::size_t(tabBefore) + 1, pos + 1, -half);
        change.MoveRange(pos + 1, nextTab, half);
        tab.Width -= half;
        if (tabAfter >= 0) {
            line[nextTab]->Width -= half;
            line[nextTab]->Left += half;
        }
        change.Delta -= 2 * half;
    } else {
        // Text after a right or decimal tab ends at its stop, so it grows to the left into the
        // tab.
        const float by = std::min(change.Delta, tab.Width);
        tab.Width -= by;
        change.MoveRange(std::size_t(tabBefore) + 1, pos + 1, -by);
        change.Delta -= by;
    }
}

} // namespace

void TCustomQXFormattedData::ChangeDItemWidth(int dItemNo, float newWidth)
{
    TQXDrawLineInfo& changed = *DrawItems[dItemNo];
    // An unchanged width returns before the records are touched.
    if (newWidth - changed.Width == 0)
        return;
    DrawItems.Touch();
    const int first = LineFirstDrawItem(DrawItems, dItemNo);
    int last = dItemNo;
    while (last + 1 < DrawItems.Count() && !DrawItems[last + 1]->FromNewLine)
        ++last;
    TQXWidthChange change{{}, changed, 0, newWidth - changed.Width};
    auto& line = change.Line;
    for (int i = first; i <= last; ++i)
        line.push_back(DrawItems[i]);
    // The line is handled as it is seen, since right-to-left runs stand in DrawItems in another
    // order. A stable sort keeps the logical order of records that share a Left, such as those of
    // zero width.
    std::stable_sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->Left < b->Left; });
    const auto pos = std::size_t(std::find(line.begin(), line.end(), &changed) - line.begin());
    change.Pos = pos;
    auto isTab = [this](const TQXDrawLineInfo* d) { return GetItem(d->ItemNo)->StyleNo == qxikTab; };
    int tabBefore = -1;
    for (int k = int(pos); k >= 0; --k)
        if (isTab(line[std::size_t(k)])) {
            tabBefore = k;
            break;
        }
    int tabAfter = -1;
    for (std::size_t k = pos + 1; k < line.size(); ++k)
        if (isTab(line[k])) {
            tabAfter = int(k);
            break;
        }

    const TCustomQXParaInfo& para = *GetQXStyle()->ParaStyles()->Items(GetItemParaEx(changed.ItemNo));
    const TQXBiDiMode biDi = para.BiDiMode;
    const TQXAlignment alignment = ChangedLineAlignment(*this, change, last, para, biDi);
    // Justified lines are done here entirely, including the new width; tabs take no part.
    if (IsJustified(alignment)) {
        ChangeWidthInJustifiedLine(change, newWidth, para, biDi);
        return;
    }
    if (tabBefore >= 0)
        AbsorbByTabs(*this, change, tabBefore, tabAfter);
    // What the tabs could not absorb moves the neighbours as the alignment says. With 10 left on a
    // centred line, the record and everything before it go 5 to the left and the rest 5 to the
    // right.
    if (change.Delta != 0) {
        if (alignment == qxaRight) {
            change.MoveRange(0, pos + 1, -change.Delta);
        } else if (alignment == qxaCenter) {
            const float half = change.Delta / 2;
            change.MoveRange(0, pos + 1, -half);
            change.MoveRange(pos + 1, line.size(), change.Delta - half);
        } else {
            change.MoveRange(pos + 1, line.size(), change.Delta);
        }
    }
    // Set only now, since the steps above work from Delta and the old positions. The record's Left
    // was already moved where it had to be.
    changed.Width = newWidth;
}

} // namespace folian
