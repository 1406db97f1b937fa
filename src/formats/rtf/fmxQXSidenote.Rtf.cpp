// Sidenotes and text boxes as RTF shapes: position, size, fill and line as shape properties, and the box
// document as the shape's text.

#include "document/fmxQXSidenote.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXSubData.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXColorFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXFloatingBox.h"
#include "items/fmxQXFloatingPos.h"
#include "style/fmxQXStyle.h"

#include <cmath>

namespace folian {

namespace {

// Values of the "posrelh" shape property; anchors not named here share the last code.
int HorizontalAnchorCode(TQXHorizontalAnchor anchor)
{
    switch (anchor) {
    case qxhanCharacter:
        return 3;
    case qxhanPage:
        return 1;
    case qxhanMainTextArea:
        return 0;
    case qxhanLeftMargin:
        return 4;
    case qxhanRightMargin:
        return 5;
    case qxhanInnerMargin:
        return 6;
    default:
        return 7;
    }
}

// Values of "posrelv". A paragraph anchor depends on the kind of position as well: an aligned box
// gets the code of a line, 3, while an offset from the paragraph gets 2.
int VerticalAnchorCode(const TQXBoxPosition& p)
{
    switch (p.VerticalAnchor) {
    case qxvanLine:
        return 3;
    case qxvanParagraph:
        return p.VerticalPositionKind != qxfpkAlignment ? 2 : 3;
    case qxvanPage:
        return 1;
    case qxvanMainTextArea:
        return 0;
    case qxvanTopMargin:
        return 4;
    default:
        return 5;
    }
}

// Values of "sizerelh". SaveRTF asks only for widths that are not absolute.
int WidthTypeCode(TQXBoxWidthType type)
{
    switch (type) {
    case qxbwtRelPage:
        return 1;
    case qxbwtRelLeftMargin:
        return 2;
    case qxbwtRelRightMargin:
        return 3;
    case qxbwtRelInnerMargin:
        return 4;
    case qxbwtRelOuterMargin:
        return 5;
    default:
        return 0;
    }
}

// Values of "sizerelv". Automatic and absolute heights do not come here from SaveRTF, which
// handles them separately.
int HeightTypeCode(TQXBoxHeightType type)
{
    switch (type) {
    case qxbhtRelPage:
        return 1;
    case qxbhtRelTopMargin:
        return 2;
    case qxbhtRelBottomMargin:
        return 3;
    default:
        return 0;
    }
}

int LineStyleCode(TQXBorderStyle style)
{
    switch (style) {
    case qxbDouble:
        return 1;
    case qxbThickOutside:
        return 2;
    case qxbThickInside:
        return 3;
    case qxbTriple:
        return 4;
    default:
        return 0;
    }
}

/// Tenths of a percent from thousandths.
int Percent(double v)
{
    // 50000, which is 50 %, becomes 500; 33333 becomes 333.
    return fw::Round(v / 100);
}

int ColorNumber(fw::TAlphaColor color)
{
    // Shape properties hold the colour itself as a number, not an index into the RTF colour table.
    return static_cast<int>(QX_QXColorToTColor(color));
}

} // namespace

void TQXSidenoteItemInfo::SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level,
    TQXRTFSavingData& savingData, TQXRTFDocType docType, bool hiddenParent)
{
    // Boxes are written only from the main text and from headers and footers. Elsewhere the box
    // document is left out, but its restarting markers were counted beforehand, so they must be
    // stepped over or later lists would take the wrong overrides.
    if (docType != qxrtfdtMain && docType != qxrtfdtHeaderFooter) {
        QXSkipListOverrides(Document(), savingData);
        return;
    }
    TQXStyle& style = *qxData->GetQXStyle();
    auto write = [&](std::string_view s) { stream.WriteBytes(s); };
    // One shape property, such as "{\sp{\sn fFilled}{\sv 1}}".
    auto sp = [&](std::string_view name, std::int64_t value) {
        write(fw::Format("{\\sp{\\sn %s}{\\sv %d}}", TQXAnsiString(name), static_cast<long long>(value)));
    };
    const TQXBoxProperties& box = *BoxProperties();
    const TQXBoxPosition& pos = *BoxPosition();
    const int belowText = pos.PositionInText == qxpitBelowText ? 1 : 0;

    // A sidenote also has a reference in the text, which the base class writes. It is enclosed in
    // a bookmark numbered by the item's place in the sequence list, -1 when there is no list;
    // start and end must carry the same number. Other boxes have just the shape.
    if (GetSubDocRTFDocType() == qxrtfdtSidenote) {
        TQXSeqList* list = qxData->GetAbsoluteRootData()->GetSeqList(false);
        const int n = list ? list->IndexOf(this) : -1;
        write(fw::Format("{\\*\\bkmkstart _sidenote%d}", n));
        TQXSeqItemInfo::SaveRTF(stream, qxData, itemNo, level, savingData, docType, hiddenParent);
        write(fw::Format("{\\*\\bkmkend _sidenote%d}", n));
    }

    write("{\\shp{\\*\\shpinst");
    auto twips = [&](double v) { return style.GetAsTwips(static_cast<TQXStyleLength>(std::llround(v))); };
    // Only absolute values are lengths that can be converted to twips. Aligned and percentage
    // positions stay 0 here and are expressed by the properties further down, as are relative
    // sizes.
    const int left = pos.HorizontalPositionKind == qxfpkAbsPosition ? twips(pos.HorizontalOffset) : 0;
    const int width = box.WidthType == qxbwtAbsolute ? twips(box.Width) : 0;
    const int top = pos.VerticalPositionKind == qxfpkAbsPosition ? twips(pos.VerticalOffset) : 0;
    // An automatic height has no stored value, so 100 pixels stand in for it, and
    // "fFitShapeToText" below makes the shape follow its text.
    const int height = box.HeightType == qxbhtAbsolute ? twips(box.Height)
        : box.HeightType == qxbhtAuto                  ? style.StandardPixelsToTwips(100)
                                                       : 0;
    write(fw::Format("\\shpleft%d", left));
    // The keyword takes the right edge, not the width: left 300 and width 2000 give \shpright2300.
    // A relative width is 0 here and writes no edge.
    if (width > 0)
        write(fw::Format("\\shpright%d", left + width));
    write(fw::Format("\\shptop%d", top));
    if (height > 0)
        write(fw::Format("\\shpbottom%d", top + height));
    write(docType == qxrtfdtHeaderFooter ? "\\shpfhdr1" : "\\shpfhdr0");
    // A coarse anchor for readers that do not know "posrelh"; \shpbxignore tells the others to use
    // that property instead.
    write(
        pos.HorizontalAnchor == qxhanPage || pos.HorizontalAnchor == qxhanLeftMargin ? "\\shpbxpage" : "\\shpbxcolumn");
    write("\\shpbxignore");
    // The same arrangement vertically: an approximate keyword, then \shpbyignore in favour of
    // "posrelv".
    switch (pos.VerticalAnchor) {
    case qxvanLine:
    case qxvanParagraph:
        write("\\shpbypara");
        break;
    case qxvanMainTextArea:
        write("\\shpbymargin");
        break;
    default:
        write("\\shpbypage");
        break;
    }
    write("\\shpbyignore");
    write(fw::Format("\\shpwr3\\shpfblwtxt%d", belowText));

    sp("shapeType", 202);
    const TQXRect& padding = *box.Border()->BorderOffsets();
    // The text insets are in EMU, unlike the twips of the position keywords above.
    sp("dxTextLeft", style.GetAsEMU(padding.Left));
    sp("dyTextTop", style.GetAsEMU(padding.Top));
    sp("dxTextRight", style.GetAsEMU(padding.Right));
    sp("dyTextBottom", style.GetAsEMU(padding.Bottom));
    // For these types `Width` is a share in thousandths of a percent and not a length, hence
    // Percent instead of `twips`.
    if (box.WidthType != qxbwtAbsolute) {
        sp("sizerelh", WidthTypeCode(box.WidthType));
        sp("pctHoriz", Percent(box.Width));
    }
    if (box.HeightType == qxbhtAuto)
        sp("fFitShapeToText", 1);
    else if (box.HeightType != qxbhtAbsolute) {
        sp("sizerelv", HeightTypeCode(box.HeightType));
        sp("pctVert", Percent(box.Height));
    }
    sp("fLayoutInCell", pos.RelativeToCell ? 1 : 0);
    sp("fBehindDocument", belowText);
    sp("posrelh", HorizontalAnchorCode(pos.HorizontalAnchor));
    sp("posrelv", VerticalAnchorCode(pos));
    // For "posh" 1, 2 and 3 are left, centre and right, while 0 makes the offset in \shpleft
    // count.
    switch (pos.HorizontalPositionKind) {
    case qxfpkAlignment:
        sp("posh", pos.HorizontalAlignment == qxfphalCenter ? 2 : pos.HorizontalAlignment == qxfphalRight ? 3 : 1);
        break;
    case qxfpkAbsPosition:
        sp("posh", 0);
        break;
    case qxfpkPercentPosition:
        // A percentage of a character's position has no counterpart, so nothing is written and the
        // left edge stays 0.
        if (pos.HorizontalAnchor != qxhanCharacter)
            sp("pctHorizPos", Percent(pos.HorizontalOffset));
        break;
    }
    switch (pos.VerticalPositionKind) {
    case qxfpkAlignment:
        sp("posv", pos.VerticalAlignment == qxfpvalCenter ? 2 : pos.VerticalAlignment == qxfpvalBottom ? 3 : 1);
        break;
    case qxfpkAbsPosition:
        sp("posv", 0);
        break;
    case qxfpkPercentPosition:
        // Likewise a percentage needs a page or margin area to refer to, which a line or a
        // paragraph does not give.
        if (pos.VerticalAnchor != qxvanLine && pos.VerticalAnchor != qxvanParagraph)
            sp("pctVertPos", Percent(pos.VerticalOffset));
        break;
    }
    // Colour 0 means no fill. That has to be said explicitly, since a shape without "fFilled"
    // counts as filled.
    if (const fw::TAlphaColor fill = box.Background()->Color; fill != 0) {
        sp("fFilled", 1);
        sp("fillColor", ColorNumber(fill));
    } else
        sp("fFilled", 0);
    const TQXBoxBorder& border = *box.Border();
    // Style, width and colour must all be set for a line to appear; otherwise "fLine" is written
    // as 0, because shapes have a line by default. The width given is the total over all strokes
    // of the border.
    if (border.Style != qxbNone && border.Width != 0 && border.Color != 0) {
        sp("fLine", 1);
        sp("lineStyle", LineStyleCode(border.Style));
        sp("lineColor", ColorNumber(border.Color));
        sp("lineWidth", style.GetAsEMU(border.GetTotalWidth()));
    } else
        sp("fLine", 0);
    sp("anchorText", box.VAlign == tlCenter ? 1 : box.VAlign == tlBottom ? 2 : 0);

    write("{\\shptxt");
    // The box text shares `savingData`, so font numbers and list overrides run on from the
    // surrounding document. It is hidden if the item or its parent is. A failure is only recorded,
    // so that the braces below are still written.
    if (Document()
        && !Document()->SaveRTFToStream(stream, false, 0, 0, nullptr, savingData, GetSubDocRTFDocType(), false,
            Hidden || hiddenParent, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
        savingData.Failed = true;
    // Ends the last paragraph, closes \shptxt and \shpinst, adds an empty \shprslt and closes
    // \shp. The braces must match those opened above, or the rest of the file would fall inside
    // the shape.
    write("\\par}}{\\shprslt}}");
}

} // namespace folian
