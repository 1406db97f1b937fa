// The boxes of sidenotes and text boxes on printed pages: each box document is formatted for its box width
// and placed on the page that prints its anchor, by the box's size and position against the page, its
// margins, the main text area or the anchor's own line or paragraph. Coordinates are device pixels of the
// main document's page, from the top-left corner of the printable area.
#include "printing/fmxPtQXData.h"

#include "document/fmxQXSidenote.h"
#include "formatting/fmxCQXFData.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXFloatingBox.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtQXData.Rect.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

// A stretch along one axis in device pixels of the main page. Zero is the corner of the printable
// area, not of the sheet, so `From` is negative for a span that starts in the `PhysM` strip.
struct TSpan {
    float From = 0;
    float To = 0;
};

/// Lays out the boxes of one document.
struct TSidenoteLayout {
    // `Owner` is the document whose anchors are being placed and whose lists receive the boxes.
    // `Main` supplies the page geometry and resolution, also when `Owner` is a header or footer.
    TCustomMultiPagePtblQXData& Owner;
    TPrintableQXData& Main;
    TQXFMXCanvas& QXCanvas;
    TQXStyle& Style;
    float MinLineWidth = 0;

    // Full sheet width: the printable width plus the `PhysM` strips on both sides. Relative box
    // widths are taken from this, not from the printable width alone.
    float PageWidth() const { return Main.PhysM.Left + Main.GetPageWidth() + Main.PhysM.Right; }
    float AreaLeft(int q) const { return Main.GetPrintableAreaLeft(q); }
    float TextWidth() const { return Main.Viewer().Width(); }
    // A page without a margin entry counts as having no margin, so the lookup never dereferences
    // null.
    float TopMargin(int q) const
    {
        const fw::TRectF* m = Main.GetTmpMForPage(q);
        return m ? m->Top : 0;
    }
    float BottomMargin(int q) const
    {
        const fw::TRectF* m = Main.GetTmpMForPage(q);
        return m ? m->Bottom : 0;
    }

    // Returns the span a box is aligned in on page `q`. With `PhysM.Left` 50 and `AreaLeft` 150
    // the left margin runs from -50 to 150, which is 200 wide and agrees with `ReferenceWidth`.
    // Inner and outer margins swap sides with page parity: inner is left on odd pages and right on
    // even ones. Anchors not handled here, such as a character, give an empty span; `Insert`
    // resolves the character anchor from the document layout.
    TSpan Horizontal(TQXHorizontalAnchor anchor, int q) const
    {
        const bool odd = q % 2 == 1;
        const TSpan left{-Main.PhysM.Left, AreaLeft(q)};
        const TSpan right{AreaLeft(q) + TextWidth(), Main.GetPageWidth() + Main.PhysM.Right};
        switch (anchor) {
        case qxhanPage:
            return {-Main.PhysM.Left, Main.GetPageWidth() + Main.PhysM.Right};
        case qxhanMainTextArea:
            return {AreaLeft(q), AreaLeft(q) + TextWidth()};
        case qxhanLeftMargin:
            return left;
        case qxhanRightMargin:
            return right;
        case qxhanInnerMargin:
            return odd ? left : right;
        case qxhanOuterMargin:
            return odd ? right : left;
        default:
            return {0, 0};
        }
    }

    // Vertical counterpart of `Horizontal`. The bottom margin begins where the content height of
    // page `q` ends, so it follows pages whose content area differs in height. Line and paragraph
    // anchors fall to the empty span, because `Insert` takes them from the anchor's own rectangle.
    TSpan Vertical(TQXVerticalAnchor anchor, int q) const
    {
        const float top = TopMargin(q);
        const float content = Main.GetContentHeightForPage(q);
        switch (anchor) {
        case qxvanPage:
            return {-Main.PhysM.Top, Main.GetPageHeight() + Main.PhysM.Bottom};
        case qxvanMainTextArea:
            return {top, top + content};
        case qxvanTopMargin:
            return {-Main.PhysM.Top, top};
        case qxvanBottomMargin:
            return {top + content, Main.GetPageHeight() + Main.PhysM.Bottom};
        default:
            return {0, 0};
        }
    }

    // Gives the length that a relative box width is a share of. The margins include the `PhysM`
    // strips and use the same parity rule as `Horizontal`; keep the two in step, or a box as wide
    // as a margin would no longer fill it.
    float ReferenceWidth(TQXBoxWidthType type, int q) const
    {
        const bool odd = q % 2 == 1;
        const float leftMargin = Main.PhysM.Left + AreaLeft(q);
        const float rightMargin = PageWidth() - (Main.PhysM.Left + AreaLeft(q) + TextWidth());
        switch (type) {
        case qxbwtRelPage:
            return PageWidth();
        case qxbwtRelMainTextArea:
            return TextWidth();
        case qxbwtRelLeftMargin:
            return leftMargin;
        case qxbwtRelRightMargin:
            return rightMargin;
        case qxbwtRelInnerMargin:
            return odd ? leftMargin : rightMargin;
        case qxbwtRelOuterMargin:
            return odd ? rightMargin : leftMargin;
        default:
            return 0;
        }
    }

    float ReferenceHeight(TQXBoxHeightType type, int q) const
    {
        switch (type) {
        case qxbhtRelPage:
            return Main.PhysM.Top + Main.GetPageHeight() + Main.PhysM.Bottom;
        case qxbhtRelMainTextArea:
            return Main.GetContentHeightForPage(q);
        case qxbhtRelTopMargin:
            return Main.PhysM.Top + TopMargin(q);
        case qxbhtRelBottomMargin:
            return Main.PhysM.Bottom + BottomMargin(q);
        default:
            return 0;
        }
    }

    // Returns the outer starting edge of a box, paddings included. Percentages are in thousandths,
    // so 25000 on an area from 0 to 800 gives 200. For alignment, 0 is the start, 1 the centre and
    // other values the end: with an area of 100 to 700 and `full` 200 these give 100, 300 and 500.
    // A box larger than its area is not clamped and, when centred or end-aligned, starts before
    // `area.From`.
    static float Position(
        TQXFloatPositionKind kind, float offsetDevice, float percent, int alignment, TSpan area, float full)
    {
        switch (kind) {
        case qxfpkAbsPosition:
            return area.From + offsetDevice;
        case qxfpkPercentPosition:
            return area.From + (area.To - area.From) * percent / 100000;
        default:
            return area.From
                + (alignment == 0        ? 0
                        : alignment == 1 ? (area.To - area.From - full) / 2
                                         : area.To - area.From - full);
        }
    }

    // Builds one box document for page `q`, formats it, works out its place and hands it to the
    // matching list. `localPage` is the page of the anchor's own document, which differs from `q`
    // when the anchor is in a nested document.
    void Insert(
        TQXSidenoteItemInfo& sidenote, TCustomQXFormattedData* anchorData, int anchorItemNo, int q, int localPage);
};

void TSidenoteLayout::Insert(
    TQXSidenoteItemInfo& sidenote, TCustomQXFormattedData* anchorData, int anchorItemNo, int q, int localPage)
{
    const TQXBoxProperties& box = *sidenote.BoxProperties();
    const TQXBoxPosition& pos = *sidenote.BoxPosition();
    const TQXScreenAndDevice& sad = Main.PrnSad;
    const float padLeft = box.GetTotalLeftPaddingSaD(Style, sad, MinLineWidth);
    const float padTop = box.GetTotalTopPaddingSaD(Style, sad, MinLineWidth);
    const float padRight = box.GetTotalRightPaddingSaD(Style, sad, MinLineWidth);
    const float padBottom = box.GetTotalBottomPaddingSaD(Style, sad, MinLineWidth);

    auto document = fw::Make<TQXSidenotePtblQXData>(&Main.Viewer(), sidenote.Document(), &Owner);
    TQXSidenotePtblQXData& d = *document;
    // `DrawSidenotes` paints the box background itself before it draws the document.
    d.ParentDrawsBack = true;
    const auto* back = box.Background();
    // The box counts as opaque only with a nonzero colour at full opacity, which is 100000;
    // anything less leaves what lies beneath it visible.
    d.Transparent = !(back && back->Color != 0 && back->Opacity >= 100000);
    d.FColor = back ? back->Color : 0;
    d.Sidenote = &sidenote;
    d.SidenoteItemQXData = anchorData;
    d.SidenoteItemNo = anchorItemNo;

    // A relative width is in thousandths of a percent: 50000 of an 800 pixel reference gives 400.
    // The result is the outer width, from which the paddings are taken next.
    const float boxWidth = box.WidthType == qxbwtAbsolute
        ? Style.GetAsDevicePixelsX(TQXStyleLength(box.Width), sad, MinLineWidth, false)
        : float(fw::Round(ReferenceWidth(box.WidthType, q) * float(box.Width) / 100000));
    // `Width` has to be set before `Format_`, since the document reports it as its layout width
    // through `GetWidth`. `DocumentHeight` is meaningful only afterwards. Paddings wider than the
    // box give zero, not a negative width.
    d.Width = std::max(0.f, boxWidth - padLeft - padRight);
    d.Format_(false, true, false, 0, Main.PrinterCanvas.Get(), &QXCanvas, false, true, false, false, false);
    d.Height = d.DocumentHeight;
    float h = d.DocumentHeight;
    float vOffset = 0;
    // An automatic height keeps `h` equal to the formatted content. Otherwise `h` is the box
    // height less paddings and the content is shifted inside it: with `h` 300 and content 200,
    // centring gives an offset of 50 and bottom alignment 100.
    if (box.HeightType != qxbhtAuto) {
        const float boxHeight = box.HeightType == qxbhtAbsolute
            ? Style.GetAsDevicePixelsY(TQXStyleLength(box.Height), sad, MinLineWidth, false)
            : float(fw::Round(ReferenceHeight(box.HeightType, q) * float(box.Height) / 100000));
        h = std::max(0.f, boxHeight - padTop - padBottom);
        if (box.VAlign == tlCenter)
            vOffset = (h - d.DocumentHeight) / 2;
        else if (box.VAlign == tlBottom)
            vOffset = h - d.DocumentHeight;
        // Content taller than the box would give a negative offset; clamping keeps its first lines
        // visible, and the overflow at the bottom is clipped when drawn.
        vOffset = std::max(vOffset, 0.f);
    }

    // With `RelativeToCell`, even page and margin anchors refer to the enclosing cell, so both
    // axes must then come from the document layout. An anchor directly in `Owner` has no such cell
    // and uses the page areas.
    const bool inCell = pos.RelativeToCell && anchorData != &Owner;
    const bool horzInDoc = pos.HorizontalAnchor == qxhanCharacter || inCell;
    const bool vertInDoc = pos.VerticalAnchor == qxvanLine || pos.VerticalAnchor == qxvanParagraph || inCell;
    fw::TRectF rHorz;
    fw::TRectF rVert;
    if (horzInDoc || vertInDoc) {
        // The flag serves the recursion inside `GetAnchorObjectCoords`; its final value is not
        // needed here.
        bool foundHere = false;
        Owner.GetAnchorObjectCoords(anchorData ? dynamic_cast<TCustomPrintableQXData*>(anchorData) : nullptr,
            anchorItemNo, q, localPage, pos.HorizontalAnchor, pos.VerticalAnchor, pos.RelativeToCell, rHorz, rVert,
            foundHere, MinLineWidth);
    }
    const TSpan hArea = horzInDoc ? TSpan{rHorz.Left, rHorz.Right} : Horizontal(pos.HorizontalAnchor, q);
    const TSpan vArea = vertInDoc ? TSpan{rVert.Top, rVert.Bottom} : Vertical(pos.VerticalAnchor, q);
    // The stored offset is passed both as a converted length and as a raw percentage, and the
    // position kind picks one. `Position` works with the outer size, so the padding is added
    // afterwards to reach the content edge.
    const float left
        = Position(pos.HorizontalPositionKind,
              Style.GetAsDevicePixelsX(TQXStyleLength(pos.HorizontalOffset), sad, MinLineWidth, false),
              float(pos.HorizontalOffset), int(pos.HorizontalAlignment), hArea, d.Width + padLeft + padRight)
        + padLeft;
    const float top = Position(pos.VerticalPositionKind,
                          Style.GetAsDevicePixelsY(TQXStyleLength(pos.VerticalOffset), sad, MinLineWidth, false),
                          float(pos.VerticalOffset), int(pos.VerticalAlignment), vArea, h + padTop + padBottom)
        + padTop;
    // `FullRect` covers the whole height `h` inside the paddings and serves for background,
    // clipping and border. Only the text origin `Top` moves down by `vOffset`.
    d.FullRect = fw::TRectF(left, top, left + d.Width, top + h);
    d.Left = left;
    d.Top = top + vOffset;

    // A header or footer has a single list, whereas other documents keep one list for each page.
    // If `q` has no page entry, the box is dropped and its document is released on return.
    auto* hf = dynamic_cast<TQXHeaderFooterQXData*>(&Owner);
    fw::Owned<TQXSidenoteList>* list = nullptr;
    if (hf)
        list = &hf->Sidenotes;
    else if (Owner.Pages && q >= 1 && q <= Owner.Pages->Count())
        list = &Owner.Pages->Items(q - 1)->Sidenotes;
    if (!list)
        return;
    // The list is made on first use, so a page without boxes may have a null list. An existing
    // list is appended to, not emptied.
    if (!*list)
        *list = fw::Make<TQXSidenoteList>();
    (*list)->Add(std::move(document));
}

} // namespace

// Walks the sidenotes of the source document, finds the page and printable document that show each
// anchor, and lets `Insert` build the boxes. `ownerQXData` must already be formatted and
// paginated, because anchor positions are read from its draw items and pages.
void QXPrintFormatSidenotes(
    TCustomMultiPagePtblQXData& ownerQXData, TPrintableQXData& mainQXData, TQXHFType hfType, TQXFMXCanvas& qxCanvas)
{
    TQXStyle* style = ownerQXData.GetQXStyle();
    TCustomQXData* source = ownerQXData.GetSourceQXDataForPrintingEx();
    if (!style || !source)
        return;
    TSidenoteLayout layout{ownerQXData, mainQXData, qxCanvas, *style};
    layout.MinLineWidth = style->GetGraphicInterface().MinLineWidth(&qxCanvas);
    const bool allowHidden = source->GetOptions().Has(qxoShowHiddenText);
    for (TQXSidenoteItemInfo* sidenote = QXGetFirstSidenoteInRootQXData(source, allowHidden); sidenote;
         sidenote = QXGetNextSidenoteInRootQXData(source, sidenote, allowHidden)) {
        auto* parent = dynamic_cast<TCustomQXFormattedData*>(sidenote->ParentQXData());
        if (!parent)
            continue;
        const int itemNo = parent->GetItemNo(sidenote);
        int pageNo = 0;
        int localPageNo = 0;
        int localPageCount = 0;
        TCustomPrintableQXData* printer = nullptr;
        // An anchor that is not found in its parent, or has no page in the printed layout, gets no
        // box.
        if (itemNo < 0
            || !ownerQXData.GetPageNo(parent, itemNo, 1, source, pageNo, localPageNo, localPageCount, printer))
            continue;
        // A header or footer is laid out once for a kind of page, so a representative page number
        // replaces the one found. 1, 2 and 3 select that page's margins and the right parity: an
        // even-page header uses 2, which puts its inner margin on the right.
        if (dynamic_cast<TQXHeaderFooterQXData*>(&ownerQXData))
            pageNo = hfType == qxhftFirstPage ? 1 : hfType == qxhftEvenPages ? 2 : 3;
        // An anchor reported on several pages gets a separate box on each consecutive page. The
        // local page stays the same, and a count of zero still yields one box.
        for (int n = 0; n < std::max(localPageCount, 1); ++n)
            layout.Insert(*sidenote, printer, itemNo, pageNo + n, localPageNo);
    }
}

namespace {

/// The rectangle of `anchor` measured against a cell's rectangles, for a box placed relative to its cell.
fw::TRectF CellRelative(int anchor, bool horizontal, const fw::TRectF& inner, const fw::TRectF& outer,
    const fw::TRectF& found, bool& fromOrigin)
{
    // `fromOrigin` tells the caller which coordinates the result is in: false for rectangles built
    // from `inner` and `outer`, true for `found`, which is still measured from the nested
    // document's origin. With `outer` 0 to 200 and `inner` 10 to 190, the left margin is 0 to 10
    // and the right one 190 to 200.
    fromOrigin = false;
    fw::TRectF r = outer;
    if (horizontal) {
        switch (anchor) {
        case qxhanPage:
            return outer;
        case qxhanMainTextArea:
            return inner;
        case qxhanLeftMargin:
            r.Right = inner.Left;
            return r;
        case qxhanRightMargin:
            r.Left = inner.Right;
            return r;
        default:
            break;
        }
    } else {
        switch (anchor) {
        case qxvanPage:
            return outer;
        case qxvanMainTextArea:
            return inner;
        case qxvanTopMargin:
            r.Bottom = inner.Top;
            return r;
        case qxvanBottomMargin:
            r.Top = inner.Bottom;
            return r;
        default:
            break;
        }
    }
    // Anchors such as character, line or paragraph have no cell area and keep the rectangle found
    // in the text.
    fromOrigin = true;
    return found;
}

} // namespace

// Finds the rectangles a box is positioned against, for the anchor item `itemNo` of `ptQXData`. If
// that is this document, they are measured from its draw items; otherwise the nested documents on
// page `curPageNo` are searched recursively, and each level adds its own offset on the way back.
// `curPageNo` is a page of this document, `pageNoInPtQXData` one of the anchor's document. Returns
// false if the anchor is not found.
bool TCustomMultiPagePtblQXData::GetAnchorObjectCoords(TCustomPrintableQXData* ptQXData, int itemNo, int curPageNo,
    int pageNoInPtQXData, TQXHorizontalAnchor horObject, TQXVerticalAnchor vertObject, bool relativeToCell,
    fw::TRectF& rHorz, fw::TRectF& rVert, bool& foundHere, float minLineWidth)
{
    const bool pageShift = IsMainPrintable() || dynamic_cast<TQXHeaderFooterQXData*>(this);
    // The top coordinate of page `curPageNo` for draw item `j`.
    auto pageTop = [&](int j) {
        const TQXPageInfo* page
            = Pages && curPageNo >= 1 && curPageNo <= Pages->Count() ? Pages->Items(curPageNo - 1) : nullptr;
        // A page that opens with a continued part of an item has two tops: one for that item and
        // another for the items after it. Using the wrong one would shift the box vertically.
        const bool first = !page || page->StartPart == 0 || j == page->StartDrawItemNo;
        // A page's own documents place their pages on the sheet (a header, which has no pages, by its own
        // offset); any other counts from its content's start.
        if (pageShift)
            return first ? GetTopCoord(curPageNo, curPageNo) : GetTopCoord2(curPageNo, curPageNo);
        if (!page)
            return 0.0f;
        return first ? page->StartY : page->StartY2;
    };
    if (ptQXData != this) {
        // The anchor lies in a nested document of an item printed in parts on this page (a table cell).
        int startNo = 0;
        int endNo = -1;
        int openingPart = -1;
        GetDrawItemsRange(curPageNo, startNo, endNo, openingPart);
        for (int i = std::max(startNo, 0); i <= endNo; ++i) {
            auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(DrawItems[i]);
            if (!m)
                continue;
            // Picks the part of the item shown on this page; -1 stands for the undivided item. An
            // item split over three pages is the last on page 1, giving part 0, and the first on
            // the following pages, where `openingPart` applies. The opening case is tested first
            // because one item can be both first and last on a page.
            int part = -1;
            if (i == startNo && openingPart >= 0)
                part = openingPart;
            else if (i == endNo && m->PartCount() > 0)
                part = 0;
            TCustomQXItemInfo* item = GetItem(m->ItemNo);
            fw::Owned<TQXStoreSubQXData> location;
            for (auto* sub = item->GetSubQXData(location, qxdFirst, this); sub;
                 sub = item->GetSubQXData(location, qxdNext, nullptr)) {
                auto* nested = dynamic_cast<TCustomMultiPagePtblQXData*>(m->GetPrintableQXDataFor(location.get()));
                // A local page below 1 means that this nested document does not appear in the part
                // shown here, so the search moves on to the next one.
                const int localPage = nested ? m->GetLocalPageNoFor(location.get(), part) : 0;
                if (localPage < 1
                    || !nested->GetAnchorObjectCoords(ptQXData, itemNo, localPage, pageNoInPtQXData, horObject,
                        vertObject, relativeToCell, rHorz, rVert, foundHere, minLineWidth))
                    continue;
                fw::TRectF inner;
                fw::TRectF outer;
                fw::TPointF origin;
                if (!m->GetSubDocCoords(location.get(), part, inner, outer, origin, minLineWidth))
                    return false;
                bool hFromOrigin = true;
                bool vFromOrigin = true;
                // `foundHere` is still true only at the level directly around the anchor's
                // document. Cell areas therefore replace the rectangles once, for the innermost
                // cell, and outer levels merely translate them.
                if (relativeToCell && foundHere) {
                    rHorz = CellRelative(horObject, true, inner, outer, rHorz, hFromOrigin);
                    rVert = CellRelative(vertObject, false, inner, outer, rVert, vFromOrigin);
                }
                // The page's left offset is added only by a document that places its pages on the
                // sheet. Nested levels leave it out, otherwise it would be counted more than once.
                const float x = DrawItems[i]->GetObjectLeft() + (pageShift ? GetPrintableAreaLeft(curPageNo) : 0);
                const float y = GetTransformedDItemObjectTop(i) - pageTop(i);
                // The cell's origin is added only to rectangles measured from it. With the item at
                // 40 and an origin of 12, a text position of 5 becomes 57, while a cell edge at 5
                // becomes 45.
                rHorz = rHorz.Offset(x + (hFromOrigin ? origin.X : 0), y + (hFromOrigin ? origin.Y : 0));
                rVert = rVert.Offset(x + (vFromOrigin ? origin.X : 0), y + (vFromOrigin ? origin.Y : 0));
                foundHere = false;
                return true;
            }
        }
        return false;
    }
    // A document without `Pages` has just page 1.
    if ((!Pages && pageNoInPtQXData != 1) || (Pages && pageNoInPtQXData > Pages->Count()))
        return false;
    int j = -1;
    // An item may be split into several draw items; the first one stands for the anchor.
    for (int k = 0; k < DrawItems.Count(); ++k)
        if (DrawItems[k]->ItemNo == itemNo) {
            j = k;
            break;
        }
    if (j < 0)
        return false;
    int from = j;
    int to = j;
    // Widens the range from the anchor to its whole line: back to the draw item that starts the
    // line, and forward until the next one starts a new line.
    if (vertObject == qxvanLine) {
        while (from > 0 && !DrawItems[from]->FromNewLine)
            --from;
        while (to + 1 < DrawItems.Count() && !DrawItems[to + 1]->FromNewLine)
            ++to;
    } else if (vertObject == qxvanParagraph) {
        while (from > 0 && !IsDrawItemParaStart(from))
            --from;
        while (to + 1 < DrawItems.Count() && !IsDrawItemParaEnd(to))
            ++to;
        // A paragraph may run over several pages, so it is cut to the draw items of the anchor's
        // page. Draw items 4 to 12 on a page holding 8 to 20 become 8 to 12.
        int startNo = 0, endNo = 0, part = 0;
        GetDrawItemsRange(pageNoInPtQXData, startNo, endNo, part);
        if (startNo >= 0) {
            from = std::max(from, startNo);
            to = std::min(to, endNo);
        }
    }
    // Items on one line can differ in top and height, so the extent is gathered over the range and
    // not read from its two ends.
    float top = GetTransformedDItemTop(from) - DrawItems[from]->GetExtraSpaceAbove();
    float bottom = top;
    for (int k = from; k <= to; ++k) {
        top = std::min(top, GetTransformedDItemTop(k) - DrawItems[k]->GetExtraSpaceAbove());
        bottom
            = std::max(bottom, GetTransformedDItemTop(k) + DrawItems[k]->Height + DrawItems[k]->GetExtraSpaceBelow());
    }
    // The draw items do not include the paragraph's spacing, so it is added here to make the area
    // cover the space before and after.
    if (vertObject == qxvanParagraph)
        if (TQXStyle* style = GetQXStyle()) {
            TQXScreenAndDevice sad;
            GetSADForFormatting(sad);
            const TParaInfo* para = style->ParaStyles()->Items(GetItem(itemNo)->ParaNo);
            top -= style->GetAsDevicePixelsY(para->SpaceBefore(), sad, minLineWidth, false);
            bottom += style->GetAsDevicePixelsY(para->SpaceAfter(), sad, minLineWidth, false);
        }
    // Left and right come from the anchor's own draw item even when top and bottom span a line or
    // paragraph.
    rVert = fw::TRectF(DrawItems[j]->Left, top, DrawItems[j]->Left + DrawItems[j]->Width, bottom);
    const float shift = pageTop(j);
    if (pageShift)
        rVert = rVert.Offset(GetPrintableAreaLeft(curPageNo), -shift);
    else
        rVert = rVert.Offset(0, -shift);
    // In a rotated source the text coordinates do not match the page axes. The rectangle is
    // emptied, and the offsets added by the enclosing levels then place the box. This must precede
    // the copy to `rHorz`, so that both axes are reset.
    if (TCustomQXData* source = GetSourceQXDataForPrinting(); source && source->GetRotation() != qxrotNone)
        rVert = fw::TRectF();
    rHorz = rVert;
    foundHere = true;
    return true;
}

// Draws the boxes of one page that have the given `positionInText`, so one call covers one layer.
// Each box is painted as background, then clipped content, then border.
void TCustomMultiPagePtblQXData::DrawSidenotes(TQXFMXCanvas& qxCanvas, int pageNo, int globalPageNo, bool printing,
    bool preview, bool correction, TQXFloatPositionInText positionInText, bool applyPostFormat)
{
    TQXSidenoteList* list = GetSidenoteList(pageNo);
    TQXStyle* style = GetQXStyle();
    if (!list || !style)
        return;
    bool darkMode = false;
    if (auto* props = GetRootProperties())
        darkMode = props->DarkMode;
    fw::TControl* control = &Viewer();
    // This starts as an empty range; `GetPrintableItemsRange` supplies the root items being
    // printed.
    int minItemNo = 0;
    int maxItemNo = -1;
    GetPrintableItemsRange(minItemNo, maxItemNo);
    TQXScreenAndDevice sad;
    GetSADForFormatting(sad);
    auto* hf = dynamic_cast<TQXHeaderFooterQXData*>(this);
    // The current text box is recorded on the parent for a header or footer, and on this document
    // otherwise.
    TCustomPrintableQXData* owner = hf ? hf->ParentPrintData() : this;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    // Clears the record on leaving the function, also by an exception, so that it does not outlast
    // the drawing.
    fw::ScopeGuard clear([owner] { owner->FTextBoxItem = nullptr; });
    for (int n = 0; n < list->Count(); ++n) {
        TQXSidenotePtblQXData& d = *list->GetItems(n);
        if (!d.Sidenote || d.Sidenote->BoxPosition()->PositionInText != positionInText)
            continue;
        if (auto* anchor = dynamic_cast<TCustomPrintableQXData*>(d.SidenoteItemQXData)) {
            TCustomQXData* anchorSource = anchor->GetSourceQXDataForPrinting();
            // The printed range is in root item numbers, so an anchor inside a table cell is
            // mapped to the root item containing it. If the source is gone the number is -1, which
            // a range starting at 0 excludes.
            const int rootItemNo = anchorSource ? anchorSource->GetAbsoluteRootItemNo(d.SidenoteItemNo) : -1;
            if (rootItemNo < minItemNo || rootItemNo > maxItemNo)
                continue;
        }
        owner->FTextBoxItem = d.Sidenote;
        const TQXBoxProperties& box = *d.Sidenote->BoxProperties();
        // Works on a copy, so `FullRect` stays as laid out for the border and for drawing the page
        // again.
        fw::TRectF back = d.FullRect;
        box.Background()->PrepareDrawSaD(back, *style, sad, qxCanvas);
        box.Background()->Draw(back, qxCanvas, true, GetColorMode(), darkMode, gi, true, control);
        TQXRegionSaveState saved;
        gi.SaveClippingRegion(&qxCanvas, saved);
        {
            // The inner scope ends before the border is drawn, which would otherwise be cut to the
            // background's rectangle.
            fw::ScopeGuard restore([&] { gi.RestoreClippingRegion(&qxCanvas, saved); });
            gi.IntersectClipRect(&qxCanvas, back.Left, back.Top, back.Right, back.Bottom);
            if (applyPostFormat)
                d.PostFormat(globalPageNo);
            // The box document is drawn as its own page 1, while `globalPageNo` carries the number
            // of the real page.
            d.DrawPage(1, globalPageNo, qxCanvas, printing, preview, correction);
        }
        box.Border()->DrawSaD(d.FullRect, qxCanvas, *style, sad, GetColorMode(), darkMode, gi, control);
    }
}

} // namespace folian
