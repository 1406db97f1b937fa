// Sidenotes and text boxes in DOCX: a sidenote's number as a SEQ field inside a bookmark, then, for both,
// the box as a DrawingML shape with a VML fallback. The box's document is written once and used in both.

#include "document/fmxQXSidenote.h"

#include "document/fmxQXSubData.h"
#include "formats/docx/fmxQXDocX.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXFloatingBox.h"
#include "items/fmxQXFloatingPos.h"
#include "style/fmxQXStyle.h"

#include <cmath>

namespace folian {

namespace {

// The gate that the three save methods below ask first. Boxes go into the main part and into parts
// numbered from qxdocxpHeader up, so the order of that enumeration matters. While one box's
// content is being saved CurInTextBox is set and the answer is no, which keeps boxes from nesting.
bool WritesBoxes(const TQXDocXSavingData& data)
{
    return !data.CurInTextBox && (data.CurPart == qxdocxpMain || data.CurPart >= qxdocxpHeader);
}

// The DrawingML name for relativeFrom. A value without its own case comes out as the outside
// margin, so a new anchor needs a case here and in CSSRelativeH, or the two forms of a box would
// stand in different places.
const char* AnchorH(TQXHorizontalAnchor anchor)
{
    switch (anchor) {
    case qxhanCharacter:
        return "character";
    case qxhanPage:
        return "page";
    case qxhanMainTextArea:
        return "margin";
    case qxhanLeftMargin:
        return "leftMargin";
    case qxhanRightMargin:
        return "rightMargin";
    case qxhanInnerMargin:
        return "insideMargin";
    default:
        return "outsideMargin";
    }
}

// The vertical counterpart, which needs the whole position because the name also depends on the
// position kind.
const char* AnchorV(const TQXBoxPosition& p)
{
    switch (p.VerticalAnchor) {
    case qxvanLine:
        return "line";
    case qxvanParagraph:
        // A paragraph anchor keeps its name for an offset or a percentage, but an aligned box is
        // tied to the line instead. CSSRelativeV makes the same switch.
        return p.VerticalPositionKind != qxfpkAlignment ? "paragraph" : "line";
    case qxvanPage:
        return "page";
    case qxvanMainTextArea:
        return "margin";
    case qxvanTopMargin:
        return "topMargin";
    default:
        return "bottomMargin";
    }
}

// The same choices as AnchorH in the words of the VML style attribute, and to be kept in step with
// it.
const char* CSSRelativeH(TQXHorizontalAnchor anchor)
{
    switch (anchor) {
    case qxhanCharacter:
        return "char";
    case qxhanPage:
        return "page";
    case qxhanMainTextArea:
        return "margin";
    case qxhanLeftMargin:
        return "left-margin-area";
    case qxhanRightMargin:
        return "right-margin-area";
    case qxhanInnerMargin:
        return "inner-margin-area";
    default:
        return "outer-margin-area";
    }
}

// The VML side of AnchorV. VML calls the paragraph frame "text", and an aligned box again falls
// back to "line".
const char* CSSRelativeV(const TQXBoxPosition& p)
{
    switch (p.VerticalAnchor) {
    case qxvanLine:
        return "line";
    case qxvanParagraph:
        return p.VerticalPositionKind != qxfpkAlignment ? "text" : "line";
    case qxvanPage:
        return "page";
    case qxvanMainTextArea:
        return "margin";
    case qxvanTopMargin:
        return "top-margin-area";
    default:
        return "bottom-margin-area";
    }
}

/// The relative-width frame as DrawingML and VML name it; empty for an absolute width.
struct RelFrame {
    // Neither pointer is null: a size without a frame has empty strings, so callers test the first
    // character.
    const char* drawing;
    const char* css;
};

// Both names come from one case, so the DrawingML and VML forms cannot disagree on the frame.
RelFrame WidthFrame(TQXBoxWidthType type)
{
    switch (type) {
    case qxbwtRelPage:
        return {"page", "page"};
    case qxbwtRelMainTextArea:
        return {"margin", "margin"};
    case qxbwtRelLeftMargin:
        return {"leftMargin", "left-margin-area"};
    case qxbwtRelRightMargin:
        return {"rightMargin", "right-margin-area"};
    case qxbwtRelInnerMargin:
        return {"insideMargin", "inner-margin-area"};
    case qxbwtRelOuterMargin:
        return {"outsideMargin", "outer-margin-area"};
    default:
        return {"", ""};
    }
}

// An automatic height takes the default branch just as an absolute one does, so it gets no
// relative size element.
RelFrame HeightFrame(TQXBoxHeightType type)
{
    switch (type) {
    case qxbhtRelPage:
        return {"page", "page"};
    case qxbhtRelMainTextArea:
        return {"margin", "margin"};
    case qxbhtRelTopMargin:
        return {"topMargin", "top-margin-area"};
    case qxbhtRelBottomMargin:
        return {"bottomMargin", "bottom-margin-area"};
    default:
        return {"", ""};
    }
}

/// What both forms of one box share.
struct BoxWriter {
    // The writer holds references and a view, no copies. Stream, style, box properties and the
    // bytes behind the content must outlive it, which they do as locals or arguments of
    // SaveOOXMLAfterRun.
    fw::TStream& stream;
    TQXStyle& style;
    const TQXBoxProperties& box;
    const TQXBoxPosition& pos;
    // The number that identifies the box in both forms: the id and name of the DrawingML
    // properties and the id of the VML shape.
    int drawing = 0;
    fw::ByteView content; ///< The box's document, written once.

    void Write(fw::ByteView s) { stream.WriteBytes(s); }
    // Rounds to a whole style length before converting, halves away from zero. An EMU is 1/12700
    // of a point.
    std::int64_t EMU(double v) const { return style.GetAsEMU(static_cast<TQXStyleLength>(std::llround(v))); }
    fw::AnsiString Points(double v) const
    {
        return style.GetCSSSizeInPoints(static_cast<TQXStyleLength>(std::llround(v)));
    }
    // A line needs a style, a width and a colour; a colour of 0 counts as none. Both forms ask
    // here, so they agree on whether there is an outline.
    bool HasLine() const
    {
        const TQXBoxBorder& border = *box.Border();
        return border.Style != qxbNone && border.Width != 0 && border.Color != 0;
    }
    // With a relative type Width holds a percentage, not a length, so a nominal 100 pixels stands
    // in. The real share goes out separately, as sizeRelH in Drawing and mso-width-percent in
    // Shape.
    double BoxWidth() const
    {
        return box.WidthType == qxbwtAbsolute ? double(box.Width) : double(style.StandardPixelsToUnits(100));
    }
    // The nominal 100 pixels also serve an automatic height, where the fit-to-text settings of
    // both forms let the reader work out the real one.
    double BoxHeight() const
    {
        return box.HeightType == qxbhtAbsolute ? double(box.Height) : double(style.StandardPixelsToUnits(100));
    }
    TQXAnsiString PositionH() const;
    TQXAnsiString PositionV() const;
    void Drawing();
    void Shape();
};

// Builds one positionH element with a single child: an alignment, an offset in EMU or a
// percentage.
TQXAnsiString BoxWriter::PositionH() const
{
    const char* anchor = AnchorH(pos.HorizontalAnchor);
    // A percentage needs the wp14 extension and a frame with a width. A character has none to
    // offer, so that pair becomes a plain zero offset.
    const bool wrapped = pos.HorizontalPositionKind == qxfpkPercentPosition && pos.HorizontalAnchor != qxhanCharacter;
    TQXAnsiString inner;
    switch (pos.HorizontalPositionKind) {
    case qxfpkAlignment:
        inner = fw::Format("<wp:align>%s</wp:align>",
            pos.HorizontalAlignment == qxfphalCenter      ? "center"
                : pos.HorizontalAlignment == qxfphalRight ? "right"
                                                          : "left");
        break;
    case qxfpkAbsPosition:
        inner = fw::Format("<wp:posOffset>%d</wp:posOffset>", EMU(pos.HorizontalOffset));
        break;
    default:
        // The percentage is kept in thousandths, as the element expects: an offset of 25000 is
        // written unchanged and means 25%.
        inner = wrapped
            ? fw::Format("<wp14:pctPosHOffset>%d</wp14:pctPosHOffset>", std::llround(double(pos.HorizontalOffset)))
            : TQXAnsiString("<wp:posOffset>0</wp:posOffset>");
        break;
    }
    TQXAnsiString s = fw::Format("<wp:positionH relativeFrom=\"%s\">%s</wp:positionH>", anchor, inner);
    if (!wrapped)
        return s;
    // A reader without wp14 could not use the percentage, so it gets the same anchor with a zero
    // offset.
    return "<mc:AlternateContent><mc:Choice Requires=\"wp14\">" + s
        + fw::Format("</mc:Choice><mc:Fallback><wp:positionH relativeFrom=\"%s\"><wp:posOffset>0</wp:posOffset>"
                     "</wp:positionH></mc:Fallback></mc:AlternateContent>",
            anchor);
}

// Works as PositionH does, with the vertical anchor names and alignments.
TQXAnsiString BoxWriter::PositionV() const
{
    const char* anchor = AnchorV(pos);
    const bool lineAnchor = pos.VerticalAnchor == qxvanLine || pos.VerticalAnchor == qxvanParagraph;
    // Line and paragraph anchors take no percentage, so such a position is written as a zero
    // offset without the alternate content around it.
    const bool wrapped = pos.VerticalPositionKind == qxfpkPercentPosition && !lineAnchor;
    TQXAnsiString inner;
    switch (pos.VerticalPositionKind) {
    case qxfpkAlignment:
        inner = fw::Format("<wp:align>%s</wp:align>",
            pos.VerticalAlignment == qxfpvalCenter       ? "center"
                : pos.VerticalAlignment == qxfpvalBottom ? "bottom"
                                                         : "top");
        break;
    case qxfpkAbsPosition:
        inner = fw::Format("<wp:posOffset>%d</wp:posOffset>", EMU(pos.VerticalOffset));
        break;
    default:
        inner = wrapped
            ? fw::Format("<wp14:pctPosVOffset>%d</wp14:pctPosVOffset>", std::llround(double(pos.VerticalOffset)))
            : TQXAnsiString("<wp:posOffset>0</wp:posOffset>");
        break;
    }
    TQXAnsiString s = fw::Format("<wp:positionV relativeFrom=\"%s\">%s</wp:positionV>", anchor, inner);
    if (!wrapped)
        return s;
    return "<mc:AlternateContent><mc:Choice Requires=\"wp14\">" + s
        + fw::Format("</mc:Choice><mc:Fallback><wp:positionV relativeFrom=\"%s\"><wp:posOffset>0</wp:posOffset>"
                     "</wp:positionV></mc:Fallback></mc:AlternateContent>",
            anchor);
}

// Writes the DrawingML form. The schema fixes the order of the anchor's children: positions,
// extent, wrapping, properties, graphic, then the relative sizes. Moving one of these writes makes
// the markup invalid.
void BoxWriter::Drawing()
{
    // Worked out once because the size appears twice, as the anchor's extent and as the shape's
    // own, and the two have to match.
    const std::int64_t width = EMU(BoxWidth()), height = EMU(BoxHeight());
    // The side distances of 114300 EMU are the 9 points that Shape writes for left and right. A
    // box below the text is marked by behindDoc here and by a negative z-index there.
    Write(fw::Format("<w:drawing><wp:anchor distT=\"45720\" distB=\"45720\" distL=\"114300\" distR=\"114300\" "
                     "simplePos=\"0\" relativeHeight=\"251659264\" behindDoc=\"%d\" locked=\"0\" layoutInCell=\"%d\" "
                     "allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>%s%s<wp:extent cx=\"%d\" cy=\"%d\"/>"
                     "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"%d\" "
                     "name=\"TextBox %d\"/>",
        pos.PositionInText == qxpitBelowText ? 1 : 0, pos.RelativeToCell ? 1 : 0, PositionH(), PositionV(), width,
        height, drawing, drawing));
    const TQXBoxBackgroundRect& background = *box.Background();
    TQXAnsiString fill = "<a:noFill/>";
    // As with borders, colour 0 means no background, and the explicit noFill stays.
    if (background.Color != 0) {
        fill = "<a:solidFill><a:srgbClr val=\"" + QX_GetColorHex(background.Color, false) + "\"";
        // Full opacity is 100000 and needs no alpha, so the colour element closes itself. With
        // 50000 it stays open for an alpha of 50% and gets its own end tag.
        fill += background.Opacity == 100000
            ? TQXAnsiString("/>")
            : fw::Format("><a:alpha val=\"%d\"/></a:srgbClr>", int(background.Opacity));
        fill += "</a:solidFill>";
    }
    TQXAnsiString line = "<a:ln><a:noFill/></a:ln>";
    const TQXBoxBorder& border = *box.Border();
    if (HasLine()) {
        // Compound line names in DrawingML. A single line, and a style without a name here, is
        // "sng".
        const char* cmpd = border.Style == qxbDouble ? "dbl"
            : border.Style == qxbTriple              ? "tri"
            : border.Style == qxbThickInside         ? "thinThick"
            : border.Style == qxbThickOutside        ? "thickThin"
                                                     : "sng";
        // The width is that of the whole compound line, from GetTotalWidth, not the Width of one
        // stroke.
        line = fw::Format("<a:ln w=\"%d\" cmpd=\"%s\"><a:solidFill><a:srgbClr val=\"%s\"/></a:solidFill><a:miter "
                          "lim=\"800000\"/><a:headEnd/><a:tailEnd/></a:ln>",
            EMU(border.GetTotalWidth()), cmpd, QX_GetColorHex(border.Color, false));
    }
    Write(fw::Format("<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData "
                     "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:cNvSpPr "
                     "txBox=\"1\"><a:spLocks noChangeArrowheads=\"1\"/></wps:cNvSpPr><wps:spPr bwMode=\"auto\"><a:xfrm>"
                     "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"%d\" cy=\"%d\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
                     "</a:prstGeom>%s%s</wps:spPr><wps:txbx><w:txbxContent>",
        width, height, fill, line));
    // The content is finished markup, so it goes out as raw bytes, without escaping.
    Write(content);
    // The border's offsets are the space between outline and text, which DrawingML takes as insets
    // in EMU.
    const TQXRect& padding = *border.BorderOffsets();
    Write(fw::Format("</w:txbxContent></wps:txbx><wps:bodyPr rot=\"0\" vert=\"horz\" wrap=\"square\" lIns=\"%d\" "
                     "tIns=\"%d\" rIns=\"%d\" bIns=\"%d\" anchor=\"%s\" anchorCtr=\"0\">%s</wps:bodyPr></wps:wsp>"
                     "</a:graphicData></a:graphic>",
        EMU(padding.Left), EMU(padding.Top), EMU(padding.Right), EMU(padding.Bottom),
        box.VAlign == tlCenter       ? "ctr"
            : box.VAlign == tlBottom ? "b"
                                     : "t",
        box.HeightType == qxbhtAuto ? "<a:spAutoFit/>" : ""));
    // The percentage is in thousandths: a Width of 50000 is half of the frame. An absolute width
    // has an empty frame name and writes nothing here, leaving the extent in force.
    if (const RelFrame f = WidthFrame(box.WidthType); *f.drawing)
        Write(fw::Format("<wp14:sizeRelH relativeFrom=\"%s\"><wp14:pctWidth>%d</wp14:pctWidth></wp14:sizeRelH>",
            f.drawing, std::llround(double(box.Width))));
    if (const RelFrame f = HeightFrame(box.HeightType); *f.drawing)
        Write(fw::Format("<wp14:sizeRelV relativeFrom=\"%s\"><wp14:pctHeight>%d</wp14:pctHeight></wp14:sizeRelV>",
            f.drawing, std::llround(double(box.Height))));
    Write("</wp:anchor></w:drawing>");
}

// Writes the VML form for readers that do not take the DrawingML one. The shape refers to its
// shapetype by id, so the type comes first, and it is repeated with each box so that the fallback
// stands by itself.
void BoxWriter::Shape()
{
    Write("<w:pict><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" o:spt=\"202\" "
          "path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/><v:path gradientshapeok=\"t\" "
          "o:connecttype=\"rect\"/></v:shapetype>");
    // From thousandths of a percent to the tenths that the mso percent properties use: 50000
    // becomes 500, which is 50%.
    auto percent = [](double v) { return fw::Format("%d", std::llround(v / 100)); };
    // The same three-way choice as in PositionH, including the character anchor that turns a
    // percentage into an absolute position. The offset itself goes into margin-left below.
    TQXAnsiString posH;
    if (pos.HorizontalPositionKind == qxfpkAlignment)
        posH = fw::Format("mso-position-horizontal:%s;",
            pos.HorizontalAlignment == qxfphalCenter      ? "center"
                : pos.HorizontalAlignment == qxfphalRight ? "right"
                                                          : "left");
    else if (pos.HorizontalPositionKind == qxfpkAbsPosition || pos.HorizontalAnchor == qxhanCharacter)
        posH = "mso-position-horizontal:absolute;";
    else
        posH = "mso-left-percent:" + percent(pos.HorizontalOffset) + ";";
    TQXAnsiString posV;
    // Has to match the test in PositionV, so that a percentage is dropped for the same anchors in
    // both forms.
    const bool lineAnchor = pos.VerticalAnchor == qxvanLine || pos.VerticalAnchor == qxvanParagraph;
    if (pos.VerticalPositionKind == qxfpkAlignment)
        posV = fw::Format("mso-position-vertical:%s;",
            pos.VerticalAlignment == qxfpvalCenter       ? "center"
                : pos.VerticalAlignment == qxfpvalBottom ? "bottom"
                                                         : "top");
    else if (pos.VerticalPositionKind == qxfpkAbsPosition || lineAnchor)
        posV = "mso-position-vertical:absolute;";
    else
        posV = "mso-top-percent:" + percent(pos.VerticalOffset) + ";";
    const RelFrame wf = WidthFrame(box.WidthType), hf = HeightFrame(box.HeightType);
    // The optional pieces and both position strings bring their own semicolon, so an empty piece
    // leaves no stray separator. The margins are 0 unless the position is absolute, since an
    // alignment or percentage places the box otherwise, and a percentage of 0 stands for a size
    // that is not relative.
    const TQXAnsiString css
        = fw::Format("position:absolute;margin-left:%s;margin-top:%s;width:%s;height:%s;z-index:%s;visibility:visible;"
                     "mso-wrap-style:square;mso-width-percent:%s;mso-height-percent:%s;%s%smso-wrap-distance-left:9pt;"
                     "mso-wrap-distance-top:3.75pt;mso-wrap-distance-right:9pt;mso-wrap-distance-bottom:3.75pt;%s"
                     "mso-position-horizontal-relative:%s;%smso-position-vertical-relative:%s;v-text-anchor:%s",
            pos.HorizontalPositionKind == qxfpkAbsPosition ? Points(pos.HorizontalOffset) : TQXAnsiString("0"),
            pos.VerticalPositionKind == qxfpkAbsPosition ? Points(pos.VerticalOffset) : TQXAnsiString("0"),
            Points(BoxWidth()), Points(BoxHeight()), pos.PositionInText == qxpitBelowText ? "-251659264" : "251659264",
            *wf.css ? percent(box.Width) : TQXAnsiString("0"), *hf.css ? percent(box.Height) : TQXAnsiString("0"),
            *wf.css ? fw::Format("mso-width-relative:%s;", wf.css) : TQXAnsiString(),
            *hf.css ? fw::Format("mso-height-relative:%s;", hf.css) : TQXAnsiString(), posH,
            CSSRelativeH(pos.HorizontalAnchor), posV, CSSRelativeV(pos),
            box.VAlign == tlCenter       ? "middle"
                : box.VAlign == tlBottom ? "bottom"
                                         : "top");
    const TQXBoxBackgroundRect& background = *box.Background();
    const TQXAnsiString fill = background.Color != 0 ? "fillcolor=" + QX_GetHTMLRGBStr(background.Color, true)
                                                     : TQXAnsiString("filled=\"f\"");
    const TQXBoxBorder& border = *box.Border();
    // Without a line the outline is switched off explicitly, because a VML shape is stroked by
    // default.
    TQXAnsiString stroke = "stroked=\"f\"", lineStyle;
    if (HasLine()) {
        stroke = fw::Format(
            "strokecolor=%s strokeweight=\"%s\"", QX_GetHTMLRGBStr(border.Color, true), Points(border.GetTotalWidth()));
        // VML has its own names for compound lines, so the list differs from the one in Drawing. A
        // plain line needs no stroke element and leaves lineStyle empty.
        const char* ls = border.Style == qxbDouble ? "thinThin"
            : border.Style == qxbTriple            ? "thickBetweenThin"
            : border.Style == qxbThickInside       ? "thinThick"
            : border.Style == qxbThickOutside      ? "thickThin"
                                                   : "";
        if (*ls)
            lineStyle = fw::Format("<v:stroke linestyle=\"%s\"/>", ls);
    }
    // Layout in a table cell is the VML default, so the attribute appears just when it is turned
    // off.
    Write(fw::Format("<v:shape id=\"TextBox %d\" type=\"#_x0000_t202\" style=\"%s\"%s %s %s>%s", drawing, css,
        pos.RelativeToCell ? "" : " o:allowincell=\"f\"", fill, stroke, lineStyle));
    const TQXRect& padding = *border.BorderOffsets();
    // The optional style attribute ends with a space because the format has none before inset. The
    // inset order is left, top, right, bottom.
    Write(fw::Format("<v:textbox %sinset=\"%s,%s,%s,%s\"><w:txbxContent>",
        box.HeightType == qxbhtAuto ? "style=\"mso-fit-shape-to-text:t\" " : "", Points(padding.Left),
        Points(padding.Top), Points(padding.Right), Points(padding.Bottom)));
    // The same bytes as in Drawing, so identifiers inside the content occur once in each form.
    Write(content);
    Write("</w:txbxContent></v:textbox></v:shape></w:pict>");
}

} // namespace

// Opens what SaveOOXMLAfterRun closes. It concerns sidenotes alone, as a text box has no number to
// wrap.
void TQXSidenoteItemInfo::SaveOOXMLBeforeRun(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool hiddenParent)
{
    if (!WritesBoxes(savingData) || GetSubDocRTFDocType() != qxrtfdtSidenote)
        return;
    TQXSeqList* list = qxData->GetAbsoluteRootData()->GetSeqList(false);
    // The id is kept in the saving data because the end tag, written by a later call, must carry
    // the same one. Advancing BookmarkIndex keeps the next bookmark's id different.
    savingData.NoteBookmarkIndex = savingData.BookmarkIndex++;
    // The bookmark is named after the item's place in the root document's sequence list; without a
    // list the number is -1.
    stream.WriteBytes(fw::Format("<w:bookmarkStart w:id=\"%d\" w:name=\"_sidenote%d\"/>", savingData.NoteBookmarkIndex,
        list ? list->IndexOf(this) : -1));
    // The inherited part comes after the bookmark start, so that the bookmark encloses the field.
    TQXSeqItemInfo::SaveOOXMLBeforeRun(stream, qxData, itemNo, savingData, hiddenParent);
}

// The visible number, written by the label class directly rather than by the sequence class that
// handles the calls before and after the run. A text box writes nothing at this stage.
void TQXSidenoteItemInfo::SaveOOXML(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool hiddenParent)
{
    if (WritesBoxes(savingData) && GetSubDocRTFDocType() == qxrtfdtSidenote)
        TQXLabelItemInfo::SaveOOXML(stream, qxData, itemNo, savingData, hiddenParent);
}

// The last of the three calls for an item. It ends the number of a sidenote, then writes the box
// in a run of its own, for sidenotes and text boxes alike.
void TQXSidenoteItemInfo::SaveOOXMLAfterRun(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool hiddenParent)
{
    if (!WritesBoxes(savingData))
        return;
    if (GetSubDocRTFDocType() == qxrtfdtSidenote) {
        // Closing goes in the reverse order of SaveOOXMLBeforeRun: first the inherited part, then
        // the bookmark around it.
        TQXSeqItemInfo::SaveOOXMLAfterRun(stream, qxData, itemNo, savingData, hiddenParent);
        stream.WriteBytes(fw::Format("<w:bookmarkEnd w:id=\"%d\"/>", savingData.NoteBookmarkIndex));
    }
    TQXStyle& style = *qxData->GetQXStyle();
    // Taken before the content is saved, which shares the same counters, so a drawing inside the
    // box gets a later number.
    const int drawing = ++savingData.DrawingIndex;
    // Passed on to the content as well, since hiding the run alone says nothing about the text
    // inside the box.
    const bool hidden = Hidden || hiddenParent;
    stream.WriteBytes("<w:r>");
    if (hidden)
        stream.WriteBytes("<w:rPr><w:vanish/></w:rPr>");
    // From here WritesBoxes refuses, so a sidenote or text box inside this one leaves no markup.
    // The flag was false on entry, or the method would have returned, so the guard can simply
    // clear it.
    savingData.CurInTextBox = true;
    fw::ScopeGuard clear([&] { savingData.CurInTextBox = false; });
    // Collected in memory because both forms need it. Saving the document twice would also advance
    // the shared counters twice and give the two forms different ids.
    fw::TMemoryStream content;
    if (Document())
        Document()->SaveOOXMLDocumentToStream(content, u"", false, false, false, hidden, 0, nullptr, savingData);
    BoxWriter w{stream, style, *BoxProperties(), *BoxPosition(), drawing, content.View()};
    // A reader that knows the wps shapes takes the first branch and another takes the fallback, so
    // the box shows once.
    stream.WriteBytes("<mc:AlternateContent><mc:Choice Requires=\"wps\">");
    w.Drawing();
    stream.WriteBytes("</mc:Choice><mc:Fallback>");
    w.Shape();
    stream.WriteBytes("</mc:Fallback></mc:AlternateContent></w:r>");
}

} // namespace folian
