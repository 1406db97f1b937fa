// Whether the first page part of a document (a table cell's content, an endnote) fits below other content:
// the document fits as soon as a place to break is reached whose content above fits.
#include "printing/fmxPtQXData.h"

#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Working state of one CanPlaceFirstPageHere call. Paragraph-dependent SpaceAfter must be
// refreshed when the scan enters another paragraph, and draw items must be tested in order,
// because each footnote found lowers Height for the items after it.
struct TFit {
    TCustomMultiPagePtblQXData& D;
    // A reference to the caller's height: footnote deductions stay visible to the caller, also
    // when the answer is false.
    float& Height;
    const TQXScreenAndDevice& Sad;
    bool FootnotesChangeHeight = false;
    float MinLineWidth = 0;
    TQXStyle* Style = nullptr;
    bool Reversed = false;
    bool IgnorePageBreaks = false;
    bool HasFootnotes = false;
    float SpaceAfter = 0;

    TQXDrawLineInfo& Di(int k) const { return *D.DrawItems[k]; }
    TCustomQXItemInfo& ItemOf(int k) const { return *D.GetItem(Di(k).ItemNo); }
    TParaInfo* ParaOf(int k) const { return Style->ParaStyles()->Items(ItemOf(k).ParaNo); }
    // A missing paragraph style counts as no space after.
    float After(const TParaInfo* p) const
    {
        return p ? Style->GetAsDevicePixelsY(p->SpaceAfter(), Sad, MinLineWidth, false) : 0;
    }

    // Tests whether item k can itself be divided in the room left under its top. Lines in reversed
    // order are not split, and neither are items whose InitSplit fails.
    bool CanSplit(int k)
    {
        auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(&Di(k));
        if (Reversed || !m || !m->InitSplit(Sad, IgnorePageBreaks, MinLineWidth))
            return false;
        const bool result = m->CanSplitFirst(Height - (Di(k).Top + Di(k).GetExtraSpaceBelow() + SpaceAfter), Sad, false,
            HasFootnotes, FootnotesChangeHeight, IgnorePageBreaks, MinLineWidth);
        // The split was only a trial, so its parts are dropped before real pagination.
        m->FPartsList.Clear();
        return result;
    }

    void CheckFootnote(int k)
    {
        if (D.IgnoreFootnotes())
            return;
        if (TQXFootnotePtblQXData* f = D.PrintableFootnoteOf(k)) {
            Height -= TCustomMultiPagePtblQXData::FootnoteHeight(f);
            // The separator takes room once, with the first footnote on the page; HasFootnotes
            // starts as true when the page already has some.
            if (!HasFootnotes) {
                Height -= D.GetNoteSeparatorHeight();
                HasFootnotes = true;
            }
        }
        if (auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(&Di(k))) {
            if (m->InitSplit(Sad, IgnorePageBreaks, MinLineWidth))
                m->FPartsList.Clear();
            else
                m->DecHeightByFootnotes(Height, HasFootnotes);
        }
    }

    /// The bottom, footnote and floating-box tests of draw item k; false when it does not fit.
    bool Fits(int k)
    {
        const float bottom = Di(k).Top + Di(k).Height + Di(k).GetExtraSpaceBelow() + SpaceAfter;
        if (bottom >= Height)
            return false;
        if (FootnotesChangeHeight) {
            CheckFootnote(k);
            // Height may just have shrunk, so the same bottom is tested again: with Height 500 and
            // bottom 480, a 30 high footnote leaves 470 and the item no longer fits.
            if (bottom >= Height)
                return false;
        }
        // A floating box can reach lower than its own line, so its bottom is tested separately.
        auto* f = dynamic_cast<TQXFloatingDrawLineInfo*>(&Di(k));
        return !(f && f->GetFloatBottom() >= Height);
    }
};

} // namespace

bool TCustomMultiPagePtblQXData::CanPlaceFirstPageHere(float& height, bool parentIsFirstItemOnPage,
    const TQXScreenAndDevice& sad, bool thisPageHasFootnotes, bool footnotesChangeHeight, float minLineWidth)
{
    const int count = DrawItems.Count();
    if (count == 0)
        return true;
    // Here heights are not measured and height stays unchanged: the answer is only whether a
    // second line exists to break before.
    if (parentIsFirstItemOnPage) {
        for (int k = 1; k < count; ++k)
            if (DrawItems[k]->FromNewLine)
                return true;
        return false;
    }
    TQXStyle* style = GetQXStyle();
    if (!style)
        throw EFolianError(u"Style of printable TFolian component is not assigned");
    TFit fit{*this, height, sad};
    fit.FootnotesChangeHeight = footnotesChangeHeight;
    fit.MinLineWidth = minLineWidth;
    fit.Style = style;
    fit.Reversed = IsLineOrderReversed();
    fit.IgnorePageBreaks = IgnorePageBreaks();
    fit.HasFootnotes = thisPageHasFootnotes;
    TCustomQXData* source = GetSourceQXDataForPrinting();
    const bool keep = source && source->KeepTogether();
    TParaInfo* para = fit.ParaOf(0);
    fit.SpaceAfter = fit.After(para);

    // Splitting is tried before Fits, since an item too tall to fit whole may still leave its
    // first part here.
    if (fit.CanSplit(0))
        return true;
    if (!fit.Fits(0))
        return false;
    int linesPassed = 0;
    for (int k = 1; k < count; ++k) {
        if (DrawItems[k]->FromNewLine) {
            if (IsDrawItemParaStart(k)) {
                // All items above k have passed Fits, so an allowed break here settles the answer.
                // para is still the paragraph above, whose keep-with-next option matters; a page
                // break before k overrides the keep options unless page breaks are ignored.
                if ((!keep && !fit.Reversed && !(para && para->Options.Has(qxpaoKeepWithNext)))
                    || (!fit.IgnorePageBreaks && fit.ItemOf(k).GetPageBreakBefore()))
                    return true;
                para = fit.ParaOf(k);
                fit.SpaceAfter = fit.After(para);
            } else if (!keep && !fit.Reversed && para && !para->Options.Has(qxpaoKeepLinesTogether)
                && !para->Options.Has(qxpaoKeepWithNext)
                && (!para->Options.Has(qxpaoWidowOrphanControl) || linesPassed > 0)) {
                // With widow and orphan control, a break after the document's first line is
                // refused because linesPassed is 0; before its third line it is 1, and the break
                // is allowed.
                return true;
            }
            ++linesPassed;
        }
        if (fit.CanSplit(k))
            return true;
        if (!fit.Fits(k))
            return false;
    }
    // No break was needed: the whole document fits.
    return true;
}

} // namespace folian
