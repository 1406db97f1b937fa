// The formatting pass: the walk over the items that lays the document out for its width, the placing of
// non-text, full-line and empty text items (text is broken into lines by the wrap file), the canvas text is
// measured on, the resolutions and states handed to items, and the record class of a piece.

#include "formatting/fmxCQXFData.h"
#include "formatting/fmxCQXFData.ShapeAhead.h"

#include "formatting/fmxQXItemCast.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXFontCache.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <optional>

namespace folian {

// Lays out a document for its width: it opens a canvas to measure on, settles the document and
// text widths, and turns each shown item into records inserted in order into DrawItems. Format_
// drives the pass, FormatItems walks the items, and FormatLine sends each one to the full-line,
// inline non-text, empty or text branch. TQXFormatParams carries the running baseline, the descent
// of the line above it, the x position and the last font from item to item, so items must be
// handled in order. Once the height is known the scroll area is set, and if that changes the
// client area the pass is repeated once.
fw::TCanvas* TCustomQXFormattedData::GetFormatCanvas()
{
    return GetFormatCanvasEx(GetCanvas());
}

fw::TCanvas* TCustomQXFormattedData::GetFormatCanvasEx(fw::TCanvas* defCanvas)
{
    // A nested document measures where its root does; a root without a canvas of its own uses the one given.
    auto* root = GetRootData();
    if (root && root != this && root->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return static_cast<TCustomQXFormattedData*>(root)->GetFormatCanvasEx(defCanvas);
    return defCanvas;
}

// Gives null without a style or a canvas, which the pass takes as a reason not to run. The result
// has to be returned through DoneCanvasForFormatting.
fw::Owned<TQXFMXCanvas> TCustomQXFormattedData::InitCanvasForFormatting(fw::TCanvas* canvas)
{
    auto* style = GetQXStyle();
    if (!style || !canvas)
        return nullptr;
    return style->GetGraphicInterface().InitDrawing(canvas, true);
}

void TCustomQXFormattedData::DoneCanvasForFormatting(fw::Owned<TQXFMXCanvas> qxCanvas)
{
    if (auto* style = GetQXStyle())
        style->GetGraphicInterface().DoneDrawing(std::move(qxCanvas), true);
}

// The first matching rule wins: floating, then line spacing, then justification. The spacing
// classes have room for the extra space that ProcessLineSpacing stores, which 100 percent or 0
// between lines doesn't need. A justified paragraph at 150 percent therefore gets the simple
// line-height class, and the same paragraph at 100 percent the justify class. List markers get the
// justify class under any alignment.
TQXDrawLineInfoClass QXStandardDrawLineInfoClass(bool floating, bool listMarker, const TCustomQXParaInfo& para)
{
    if (floating)
        return fw::ClassOf<TQXFloatingDrawLineInfo>();
    switch (para.LineSpacingType) {
    case qxlsLineHeightAtLeast:
    case qxlsLineHeightExact:
        return fw::ClassOf<TQXComplexLineHeightDrawLineInfo>();
    case qxlsPercent:
        if (para.LineSpacing != 100)
            return fw::ClassOf<TQXSimpleLineHeightDrawLineInfo>();
        break;
    case qxlsSpaceBetween:
        if (para.LineSpacing != 0)
            return fw::ClassOf<TQXSimpleLineHeightDrawLineInfo>();
        break;
    }
    if (para.Alignment == qxaJustify || para.Alignment == qxaDistribute || listMarker)
        return fw::ClassOf<TQXJustifyDrawLineInfo>();
    return fw::ClassOf<TQXDrawLineInfo>();
}

fw::Owned<TQXDrawLineInfo> TCustomQXFormattedData::CreateNonTextRecord(
    TCustomQXItemInfo& item, const TCustomQXParaInfo& para, const TQXScreenAndDevice& sad, float minLineWidth)
{
    // A document laid out for printing lets each item choose its record (one that prints in parts).
    if (GetFlags().Has(qxflAllowCustomDrawItems))
        return item.CreatePrintingDrawItem(this, para, sad, minLineWidth);
    return GetStandardDrawLineInfoClass(item, para).Create();
}

TQXDrawLineInfoClass TCustomQXFormattedData::GetStandardDrawLineInfoClass(
    TCustomQXItemInfo& item, const TCustomQXParaInfo& para)
{
    return QXStandardDrawLineInfoClass(item.GetBoolValue(qxbpFloating), item.StyleNo == qxikListMarker, para);
}

// Fills the two resolutions used for conversion: the one that the style's pixel units are meant
// for, and that of the document, rounded to a whole number. Without a style the screen side keeps
// what it had.
void TCustomQXFormattedData::GetSADForFormatting(TQXScreenAndDevice& sad)
{
    if (auto* style = GetQXStyle()) {
        sad.ppixScreen = style->UnitsPixelsPerInch();
        sad.ppiyScreen = style->UnitsPixelsPerInch();
    }
    const int ppi = fw::Round(GetPixelsPerInch());
    sad.ppixDevice = ppi;
    sad.ppiyDevice = ppi;
    sad.ppiDocument = ppi;
}

// Tells an item being measured how this pass runs, as a set of flags for OnDocWidthChange.
TQXDocWidthChangeStates TCustomQXFormattedData::GetDocWidthChangeState(const TQXFormatParams& params)
{
    TQXDocWidthChangeStates states;
    if (GetFlags().Has(qxflPrinting))
        states.Include(qxdwcsPrinting);
    if (params.NoCaching)
        states.Include(qxdwcsNoCaching);
    if (params.Reformatting)
        states.Include(qxdwcsReformatting);
    if (params.UseFormatCanvas)
        states.Include(qxdwcsUseFormatCanvas);
    if (params.ThisLevelOnly)
        states.Include(qxdwcsThisLevelOnly);
    return states;
}

void TCustomQXFormattedData::ApplyFontWhileFormatting(
    TQXFormatParams& params, const TQXScreenAndDevice& sad, int itemNo, TQXBiDiMode paraBiDiMode)
{
    DoApplyFontWhileFormatting(params, sad, GetActualStyle(GetItem(itemNo)), paraBiDiMode);
}

// Puts a text style on the measuring canvas and copies its metrics into params, where the placing
// code reads them. Does nothing without a font cache.
void TCustomQXFormattedData::DoApplyFontWhileFormatting(
    TQXFormatParams& params, const TQXScreenAndDevice&, int styleNo, TQXBiDiMode paraBiDiMode)
{
    TQXFontInfoCache* cache = params.FontInfoCache;
    if (!cache)
        return;
    // The same style as before needs no work, unless the cached entry was made for another
    // rotation or kind of vertical font. Code that may have disturbed the font sets LastTextStyle
    // to -1 to get past this test.
    if (styleNo == params.LastTextStyle && styleNo >= 0 && styleNo < cache->Count()) {
        const TQXFontInfoCacheItem* entry = cache->ItemsAsIs(styleNo);
        if (entry && entry->Rotation == cache->Rotation && entry->UseVerticalFont == cache->UseVerticalFonts)
            return;
    }
    cache->CurParaBiDiMode = paraBiDiMode;
    // Whatever the canvas carried (an item may have drawn with a font of its own), the style goes on it.
    cache->LastTextStyle = -1;
    TQXFontInfoCacheItem& entry = *cache->Items(styleNo);
    params.LastTextStyle = styleNo;
    params.IsSymbolFont = entry.IsSymbolFont;
    params.CurParaBiDiMode = paraBiDiMode;
    params.TextMetric = entry.TextMetric;
    params.VerticalOffs = entry.VerticalOffset;
    // An entry may bring a canvas of its own, and from then on text is measured there.
    if (TQXFMXCanvas* canvas = entry.Canvas.Get())
        params.FormatCanvas = canvas;
    cache->LastTextStyle = styleNo;
}

// Makes room for a record that needs h above the baseline when the line has only prevabove. With
// 12 above so far and a record that needs 20, the records already on the line and the baseline all
// move down by 8. A smaller h changes nothing.
void TCustomQXFormattedData::AdjustLineHeight(TQXFormatLineState& state, float h)
{
    TQXFormatParams& params = *state.Params;
    if (h <= params.prevabove)
        return;
    const float shift = h - params.prevabove;
    const bool recordsOnLine = params.LastDrawItem > 0;
    if (recordsOnLine) {
        // An exact line height keeps the line as it is once it holds something.
        if (state.Para->LineSpacingType == qxlsLineHeightExact)
            return;
        // Goes back to the record that starts the line and moves it too; earlier lines stay.
        for (int i = params.LastDrawItem - 1; i >= 0; --i) {
            DrawItems[i]->Top += shift;
            if (DrawItems[i]->FromNewLine)
                break;
        }
        DrawItems.Touch();
    }
    params.baseline += shift;
    params.prevabove = h;
}

// ---- The pass ----

namespace {

/// Paragraph spacing of item `itemNo`'s paragraph in device pixels.
float SpaceAfterOf(TCustomQXFormattedData& data, int itemNo, const TQXScreenAndDevice& sad, float minLineWidth)
{
    TQXStyle& style = *data.GetQXStyle();
    return style.GetAsDevicePixelsY(style.ParaStyles()->Items(data.GetItemParaEx(itemNo))->SpaceAfter(), &sad,
        data.GetPixelsPerInch(), minLineWidth, false);
}

} // namespace

// A full pass from the first item, forced even if the width is the same as before.
void TCustomQXFormattedData::Format(bool noCaching, bool absRotation, TQXFMXCanvas* qxCanvas)
{
    Format_(false, true, false, 0, GetFormatCanvas(), qxCanvas, false, noCaching, false, false, absRotation);
}

/// What the steps of one formatting pass share: its arguments, the canvas it measures on, the font cache and
/// transform that it gives back, and the view that it keeps across a resize.
struct TCustomQXFormattedData::TQXFormatPass {
    bool OnlyResized = false;
    // Lays out even when the width has not changed.
    bool ForceFormat = false;
    // Leaves the scroll position alone after a resize.
    bool NoScroll = false;
    // 0 for the pass that was asked for, 1 for its repetition. Only depth 0 opens and closes the
    // formatting state and keeps the view.
    int Depth = 0;
    fw::TCanvas* GivenCanvas = nullptr; ///< The canvas argument, handed on to the repetition.
    // Lays out only the items added after LastItemFormatted and keeps the records before them.
    bool OnlyTail = false;
    bool NoCaching = false;
    bool Reformatting = false;
    bool AbsRotation = false;

    fw::Owned<TQXFMXCanvas> OwnCanvas;
    TQXFMXCanvas* Canvas = nullptr; ///< Measured on: the caller's, or `OwnCanvas`.
    TQXFormatParams Params;
    TQXScreenAndDevice Sad;
    float Margins = 0; ///< Left and right together, in device pixels.
    // Set once the layout has begun; it becomes the return value and tells the closing step
    // whether lines changed.
    bool Formatted = false;
    /// Only the paragraphs around the view were laid out, each run with its own events; the others keep
    /// their lines for later.
    bool AroundView = false;
    int FirstItemNo = 0;
    /// The least width of the whole document, which the document keeps once the pass has laid out unless
    /// an item list changed meanwhile (a host's event during the layout), and the item lists' count then.
    std::optional<float> MinDocWidth;
    std::uint64_t ItemChangesAtMinWidth = 0;
    fw::Owned<TQXFontInfoCache> OwnCache; ///< When the root keeps no cache, the pass makes its own.
    bool CacheMade = false; ///< The document was asked to make its cache and has not been told to free it.
    TQXStoreDocTransform Transform;
    // Set while the canvas carries the document's transform, so that a failure undoes it exactly
    // once.
    bool Transformed = false;

    // The selection and the top of the view, kept across a pass after a resize.
    int SelStartNo = -1;
    int SelEndNo = -1;
    int SelStartOffs = 0;
    int SelEndOffs = 0;
    /// Without a selection there is none to restore: an editor answers its caret then, which need not be where
    /// its current item is (while a table has cells selected, say).
    bool HadSelection = false;
    // The view is tied to an item rather than to a record, because the layout replaces the
    // records; -1 means that there is nothing to restore.
    int TopItemNo = -1;
    // From the top of that item's first record down to the top of the view.
    float TopDistance = 0;
    float OldVOffs = 0;
};

// Returns whether lines were laid out. False can also mean that the pass was not needed, for
// instance when a resize left the text width as it was.
bool TCustomQXFormattedData::Format_(bool onlyResized, bool forceFormat, bool noScroll, int depth, fw::TCanvas* canvas,
    TQXFMXCanvas* qxCanvas, bool onlyTail, bool noCaching, bool reformatting, bool /*unused*/, bool absRotation)
{
    // FitDocumentArea raises this flag around its change of the area size. If that change calls
    // back into formatting, the call ends here and uses up the flag.
    if (AlreadyFormatted) {
        AlreadyFormatted = false;
        return false;
    }
    TQXStyle* style = GetQXStyle();
    // The depth limit ends the cycle in which a scroll bar appears, narrows the text and goes away
    // again: one repetition is allowed, a second is refused. A tail with no new items has nothing
    // to do either.
    if (depth > 1 || !style || State.Has(qxstSkipFormatting) || (onlyTail && LastItemFormatted >= GetItemCount() - 1))
        return false;
    TQXGraphicInterface& gi = style->GetGraphicInterface();

    if (depth == 0) {
        StartFormatting();
        BeginFormatting();
    }
    TQXFormatPass pass{.OnlyResized = onlyResized,
        .ForceFormat = forceFormat,
        .NoScroll = noScroll,
        .Depth = depth,
        .GivenCanvas = canvas,
        .OnlyTail = onlyTail,
        .NoCaching = noCaching,
        .Reformatting = reformatting,
        .AbsRotation = absRotation};
    pass.Canvas = qxCanvas;
    pass.FirstItemNo = onlyTail ? LastItemFormatted + 1 : 0;
    // On failure the canvas step has already closed the pass, so leaving here keeps the start and
    // end calls in balance.
    if (!OpenFormatCanvas(pass))
        return false;

    try {
        pass.Params.NoCaching = noCaching;
        pass.Params.Reformatting = reformatting;
        pass.Params.MaxLength = GetMaxLength();
        pass.Params.AllowWordWrap = IsWordWrapAllowed();
        pass.Params.MinLineWidth = gi.MinLineWidth(pass.Canvas);
        // Has to run before the layout, which replaces the records that the view and the selection
        // are measured from.
        if (depth == 0)
            KeepViewBeforeFormat(pass);
        PrepareTransform(*pass.Canvas, pass.Transform, 0, 0, absRotation ? qxtrbAbsRoot : qxtrbRoot, -1);
        pass.Transformed = true;
        {
            // Host events come after the items are laid out; until then the items stay as they are.
            TQXItemsInPass itemsInPass;
            // FItemsInPass points to a local object. Only the pass that set it clears it, and the
            // guard does so on an exception too, before the object goes out of scope.
            const bool ownsItemsInPass = !FItemsInPass;
            if (ownsItemsInPass) {
                itemsInPass.Known.assign(std::size_t(GetItemCount()), 0);
                FItemsInPass = &itemsInPass;
            }
            fw::ScopeGuard forgetItemsInPass([&] {
                if (ownsItemsInPass)
                    FItemsInPass = nullptr;
            });
            // Keeping old lines for later is considered only for a plain resize; a forced, tail or
            // repeated layout rules it out.
            pass.AroundView
                = CanKeepLinesForLater(pass.OnlyResized && !pass.ForceFormat && !pass.OnlyTail && !pass.Reformatting);
            // With the widths unchanged the existing lines stay valid, and only the area and the
            // view are handled below.
            if (!SetFormatWidths(pass))
                pass.AroundView = false;
            else {
                pass.Formatted = true;
                if (pass.AroundView)
                    FormatAroundView(*pass.Canvas);
                else
                    FormatItems(pass, *style);
            }
        }
        // Cleared before the restore, so that the handler below does not restore a second time if
        // the restore itself fails.
        pass.Transformed = false;
        RestoreTransform(*pass.Canvas, pass.Transform);
        FitDocumentArea(pass);
        if (depth == 0)
            RestoreViewAfterFormat(pass);
        // The width is kept only while the item lists still have the change count noted when it
        // was measured. An event during the layout may have changed items and made it stale.
        if (pass.MinDocWidth && TQXItemList::ThreadChanges() == pass.ItemChangesAtMinWidth)
            KeepMinDocWidth(pass.Sad, *pass.Canvas, *pass.MinDocWidth);
    } catch (...) {
        // A failure gives back the transform, then the cache, then the canvas. The flag is cleared
        // as well, since a failure while the area was being set would leave it up and make the
        // next pass return at once.
        if (pass.Transformed)
            RestoreTransform(*pass.Canvas, pass.Transform);
        ReleaseFormatCache(pass);
        AlreadyFormatted = false;
        CloseFormatPass(pass);
        throw;
    }
    CloseFormatPass(pass);
    return pass.Formatted;
}

// Uses the caller's canvas if there is one, otherwise prepares one that belongs to the pass. When
// none can be had, or preparing it throws, the pass is closed here, because the formatting state
// is already open.
bool TCustomQXFormattedData::OpenFormatCanvas(TQXFormatPass& pass)
{
    try {
        if (!pass.Canvas) {
            pass.OwnCanvas = InitCanvasForFormatting(pass.GivenCanvas ? pass.GivenCanvas : GetFormatCanvas());
            pass.Canvas = pass.OwnCanvas.get();
        }
    } catch (...) {
        CloseFormatPass(pass);
        throw;
    }
    if (!pass.Canvas) {
        CloseFormatPass(pass);
        return false;
    }
    return true;
}

// FormatItems calls this when its lines are done, and the failure path calls it again. Clearing
// the mark first makes the second call do nothing.
void TCustomQXFormattedData::ReleaseFormatCache(TQXFormatPass& pass)
{
    if (!pass.CacheMade)
        return;
    pass.CacheMade = false;
    if (pass.OwnCache) {
        // The pointer in params goes first, so that it never refers to a destroyed cache.
        pass.Params.FontInfoCache = nullptr;
        pass.OwnCache.reset();
    } else {
        DestroyFontInfoCache(pass.Params.FontInfoCache);
    }
}

// Runs also when there is no canvas, and before a failure propagates.
void TCustomQXFormattedData::CloseFormatPass(TQXFormatPass& pass)
{
    if (FItemsInPass)
        FItemsInPass->ShowHiddenText = -1;
    pass.Params.FloatingDrawItems.reset();
    pass.Params.FloatingDrawItemsInThisParaSection.reset();
    // A repetition leaves this to the pass that started it, so the document is told once.
    // LastItemFormatted advances even when no line was laid out, and the next tail starts after
    // it.
    if (pass.Depth == 0) {
        EndFormatting();
        LastItemFormatted = GetItemCount() - 1;
        Formatted(pass.FirstItemNo, GetItemCount() - 1, false, !pass.Formatted || pass.AroundView);
        DoAfterFormat();
    }
    // Comes last and only for a canvas made by this pass; one from the caller remains the
    // caller's.
    if (pass.OwnCanvas)
        DoneCanvasForFormatting(std::move(pass.OwnCanvas));
}

void TCustomQXFormattedData::KeepViewBeforeFormat(TQXFormatPass& pass)
{
    pass.HadSelection = FSelStartNo >= 0 && FSelEndNo >= 0;
    FViewTopBeforeFormat = GetVOffs();
    if (pass.OnlyResized) {
        StoreSelBounds(pass.SelStartNo, pass.SelEndNo, pass.SelStartOffs, pass.SelEndOffs, false);
        if (!pass.NoScroll && DrawItems.Count() > 0) {
            // Finds the record at the top of the view, limited to existing records, then goes to
            // the first record of its item, whose distance to the view can be measured again after
            // the layout.
            int d = std::clamp(GetDrawItemNo(GetVOffs(), 1), 0, DrawItems.Count() - 1);
            Item2FirstDrawItem(DrawItems[d]->ItemNo, d);
            if (d >= 0) {
                pass.TopItemNo = DrawItems[d]->ItemNo;
                pass.TopDistance = GetVOffs() - GetTransformedDItemTop(d);
            }
        }
    }
    // A tail just remembers the offset. In a full pass where the scroll bar takes width from the
    // text, the area is first declared twice as high as the view, 800 for a view of 400, so that
    // the widths are measured with the bar in place and a repetition is often spared.
    if (pass.OnlyTail)
        pass.OldVOffs = GetVOffs();
    else if (DoesVScrollBarChangeWidth() && GetRotation() == qxrotNone && !IsOnlyVScrollBarReallyVisible()
        && !GetPaginexInterface())
        SetDocumentAreaSize(1, 2 * GetHeight(), true, false);
}

// Settles DocumentWidth and TextWidth and returns whether the lines have to be made again. A
// repetition that was not forced gets true only if a width differs, so a change of height alone
// costs no second layout.
bool TCustomQXFormattedData::SetFormatWidths(TQXFormatPass& pass)
{
    const float oldTextWidth = TextWidth;
    const float oldDocumentWidth = DocumentWidth;
    TQXScreenAndDevice& sad = pass.Sad;
    GetSADForFormatting(sad);
    pass.Params.LeftMargin = QX_XToDevice(TQXCoord(GetLeftMargin()), sad);
    pass.Params.RightMargin = QX_XToDevice(TQXCoord(GetRightMargin()), sad);
    pass.Margins = pass.Params.LeftMargin + pass.Params.RightMargin;
    const float clientWidth = GetWidthRot() - pass.Margins;
    if (pass.AroundView) {
        // The minimal width of every item is the cost of a whole pass: it is held against the width once
        // every paragraph is laid out.
        DocumentWidth = clientWidth;
    } else {
        float minWidth = 0;
        if (pass.Depth == 0 && !pass.OnlyTail && pass.FirstItemNo == 0 && GetFlags().Has(qxflRoot)) {
            // A full pass over a root document goes through the kept minimal width and notes the
            // result for Format_ to store. Other passes calculate it from their first item on.
            minWidth
                = MinDocWidthForPass(sad, *pass.Canvas, pass.OnlyResized && !pass.ForceFormat && !pass.Reformatting);
            pass.MinDocWidth = minWidth;
            pass.ItemChangesAtMinWidth = TQXItemList::ThreadChanges();
        } else {
            minWidth = CalculateMinDocWidthPlus(pass.FirstItemNo, &sad, pass.Canvas);
        }
        // An item that cannot shrink widens the document beyond the view: with 600 available and
        // an item that needs 750, the document is 750 wide and FMinWidthRules records that the
        // item decides.
        DocumentWidth = std::max(clientWidth, minWidth);
        // A tail adds to what the earlier items decided and doesn't clear it.
        FMinWidthRules = (pass.OnlyTail && FMinWidthRules) || QXLessCoords(clientWidth, minWidth);
    }
    // The items formatted before keep the width they were laid out for.
    if (pass.OnlyTail)
        DocumentWidth = std::max(DocumentWidth, oldDocumentWidth);
    const float devMinTextWidth = QX_XToDevice(TQXCoord(GetMinTextWidth()), sad);
    const float devMaxTextWidth = QX_XToDevice(TQXCoord(GetMaxTextWidth()), sad);
    if (devMinTextWidth > DocumentWidth)
        DocumentWidth = devMinTextWidth;
    // With this option text wraps at the view's width even when a wide item makes the document
    // wider. Otherwise a maximum narrows the text alone: 500 in a document of 750 gives lines of
    // 500. A maximum of 0 means no limit.
    if (GetOptions().Has(qxoClientTextWidth))
        TextWidth = std::max(GetWidthRot() - pass.Margins, devMinTextWidth);
    else if (devMaxTextWidth > 0)
        TextWidth = std::min(devMaxTextWidth, DocumentWidth);
    else
        TextWidth = DocumentWidth;
    // Compares with the widths from before this call. A nested document also reacts to its
    // document width, not just to its text width.
    return (!pass.OnlyResized && pass.Depth == 0) || TextWidth != oldTextWidth
        || (!GetFlags().Has(qxflRoot) && DocumentWidth != oldDocumentWidth) || pass.ForceFormat;
}

void TCustomQXFormattedData::FormatItems(TQXFormatPass& pass, TQXStyle& style)
{
    TQXFormatParams& params = pass.Params;
    TQXScreenAndDevice& sad = pass.Sad;
    TQXFMXCanvas& fc = *pass.Canvas;
    if (pass.OnlyTail) {
        // Continues where the earlier content ended by taking back what the end of the last pass
        // added below it: first the bottom margin, then the space after the last shown paragraph.
        params.baseline = DocumentHeight - QX_YToDevice(TQXCoord(GetBottomMargin()), sad);
        // The height counted the space after of the last item shown, which hidden items may follow.
        if (const int lastShown = GetPrevNonHiddenItemNo(LastItemFormatted + 1); lastShown >= 0)
            params.baseline -= SpaceAfterOf(*this, lastShown, sad, params.MinLineWidth);
    } else {
        params.baseline = QX_YToDevice(TQXCoord(GetTopMargin()), sad);
        ClearTemporal();
        // An item shown takes a record or more: the records then grow from as many as the items, not through
        // every power of two below them, with the old and the new slots held at once at each step.
        DrawItems.SetCapacity(GetItemCount());
        FLinesOfEarlierWidth = false;
    }
    // The number of records so far, and so the index at which the next one is inserted.
    params.LastDrawItem = DrawItems.Count();
    // No line of this pass is open yet, so the first request to finish a line has to be skipped.
    params.DontFSL = true;
    // No line has been measured yet.
    params.LineWidth = -1;
    params.PixelsPerInch = GetPixelsPerInch();
    params.FormatCanvas = &fc;
    params.UseFormatCanvas = GetFormatCanvasEx(nullptr) != nullptr;
    CreateFontInfoCache(params.UseFormatCanvas, fc);
    pass.CacheMade = true;
    params.FontInfoCache = GetFontInfoCache(params.UseFormatCanvas, fc);
    // A root that keeps no cache leaves this null; the pass then uses its own, which lives until
    // ReleaseFormatCache.
    if (!params.FontInfoCache) {
        pass.OwnCache = fw::Make<TQXFontInfoCacheLowResource>(
            style, fc, params.UseFormatCanvas, GetFlags().Has(qxflCanUseCustomPPI), params.PixelsPerInch);
        params.FontInfoCache = pass.OwnCache.get();
    }
    if (!params.FontInfoCache->PSaD)
        params.FontInfoCache->PSaD = sad;
    // The cached entries depend on these two, and DoApplyFontWhileFormatting compares them before
    // it reuses an entry.
    params.FontInfoCache->Rotation = GetRealRotation(false);
    params.FontInfoCache->UseVerticalFonts = UseVerticalFonts();

    const bool showHidden = GetOptions().Has(qxoShowHiddenText);
    if (FItemsInPass)
        FItemsInPass->ShowHiddenText = showHidden ? 1 : 0;
    const int count = GetItemCount();
    TQXShapeAhead ahead(*this, params, pass.FirstItemNo);
    for (int i = pass.FirstItemNo; i < count; ++i) {
        ahead.Reach(i);
        TCustomQXItemInfo& item = *GetItem(i);
        if (!showHidden && IsHiddenItemInPass(i)) {
            // A hidden item has no records, so its links to them are cleared. When the items are
            // shared with another document those links belong to that one and are left as they
            // are.
            if (!ShareItems()) {
                item.DrawItemNo = -1;
                item.JumpID = -1;
                item.Hiding(this);
            }
            continue;
        }
        if (IsParaStartEx(i))
            params.FirstParaItemNo = i;
        FormatLine(item.ItemText, i, fc, sad, params);
    }
    // An open right, decimal or centre tab gets its width before the line is aligned; the
    // alignment is measured from the last record's end.
    UpdateLastTab(params, sad);
    float extraSpace = 0;
    // A line is otherwise finished when the next one begins, and nothing follows the last.
    FinishScreenLine(sad, !State.Has(qxstLastParaAborted), extraSpace, params, fc);
    ReleaseFormatCache(pass);

    const float bottomMargin = QX_YToDevice(TQXCoord(GetBottomMargin()), sad);
    // The baseline plus the descent gives the bottom of the last line. A baseline at 300 with
    // descent 5, extra space 4 and a bottom margin of 10 makes 319, before the space after the
    // last paragraph.
    DocumentHeight = params.baseline + params.prevdesc + bottomMargin + extraSpace;
    if (const int lastVisible = GetLastNonHiddenItemNo(); lastVisible >= 0)
        DocumentHeight += SpaceAfterOf(*this, lastVisible, sad, params.MinLineWidth);
    // A floating box can hang below the last line, and the document has to reach its bottom too.
    if (params.FloatingDrawItems)
        DocumentHeight = std::max(DocumentHeight, params.FloatingDrawItems->GetFloatBottom() + bottomMargin);
    AdjustVScrollUnits();
}

void TCustomQXFormattedData::FitDocumentArea(TQXFormatPass& pass)
{
    // Kept to find out whether setting the area changes the client size.
    const float cw = GetWidth();
    const float ch = GetHeight();
    AlreadyFormatted = true;
    // A rotated document swaps the axes, so its height becomes the width of the area.
    if (GetRotation() == qxrotNone)
        SetDocumentAreaSize(DocumentWidth + pass.Margins, DocumentHeight, true, true);
    else
        SetDocumentAreaSize(DocumentHeight, GetHeight(), true, true);
    AlreadyFormatted = false;
    if (GetWidth() == cw && GetHeight() == ch)
        return;
    // Scroll bars appeared or went away: once more for the new client area.
    EndFormatting();
    // Repeats on the same canvas without force, so lines are laid out again only if the text width
    // really changed. The formatting state is closed around the call and opened again after it,
    // which keeps the final closing step in balance.
    if (Format_(pass.OnlyResized, false, false, pass.Depth + 1, pass.GivenCanvas, pass.Canvas, false, pass.NoCaching,
            pass.Reformatting, false, pass.AbsRotation)) {
        // The repetition covers all items even when the first pass was a tail, so the report and
        // the placing of controls have to cover them as well.
        pass.FirstItemNo = 0;
        pass.Formatted = true;
        // The repetition may have laid out the whole document after all.
        pass.AroundView = pass.AroundView && FLinesOfEarlierWidth;
    }
    StartFormatting();
}

void TCustomQXFormattedData::RestoreViewAfterFormat(TQXFormatPass& pass)
{
    if (pass.OnlyResized && !pass.NoScroll && pass.TopItemNo >= 0) {
        int d = -1;
        if (pass.TopItemNo < GetItemCount())
            Item2FirstDrawItem(pass.TopItemNo, d);
        // Puts the item that was at the top back at the same distance. If it is gone or has no
        // record, the view goes to the start.
        ScrollTo(d >= 0 ? GetTransformedDItemTop(d) + pass.TopDistance : 0, false);
    }
    // After a tail the records before it have not moved: only the new items' controls are placed. Around
    // the view the partial passes placed the controls of what they moved.
    if (pass.OnlyTail && pass.FirstItemNo > 0)
        AdjustChildrenCoordsOfItems(pass.Canvas, pass.FirstItemNo, GetItemCount() - 1);
    else if (!pass.AroundView)
        AdjustChildrenCoords(pass.Canvas);
    // After a tail the view either follows the new content to the end or stays exactly where it
    // was.
    if (pass.OnlyTail)
        ScrollTo(GetOptions().Has(qxoScrollToEnd) ? DocumentHeight : pass.OldVOffs, false);
    if (pass.OnlyResized && pass.HadSelection)
        RestoreSelBounds(pass.SelStartNo, pass.SelEndNo, pass.SelStartOffs, pass.SelEndOffs, false);
}

// ---- One item ----

void TCustomQXFormattedData::FormatLine(const TQXUnicodeString& origText, int itemNo, TQXFMXCanvas& qxCanvas,
    TQXScreenAndDevice& sad, TQXFormatParams& params)
{
    params.ParaNo = params.ParaNo >= 0 ? GetItemParaEx2(itemNo, params.ParaNo) : GetItemParaEx(itemNo);
    TQXStyle* style = GetQXStyle();
    TCustomQXItemInfo& item = *GetItem(itemNo);
    TQXFormatLineState state;
    state.Item = &item;
    state.Para = style->ParaStyles()->Items(params.ParaNo);
    state.Canvas = &qxCanvas;
    state.Sad = &sad;
    state.Params = &params;
    state.ItemNo = itemNo;
    // Whether the item itself begins a line. A break caused by lack of room is decided later by
    // the branch that places the item.
    state.StartsLine = IsFromNewLineEx(itemNo);
    if (state.StartsLine) {
        params.IsParaSectionStart = true;
        params.SpaceEaten = false;
    }

    if (item.StyleNo < 0) {
        // Items that are not of the simple rectangle kind take a line to themselves; the rest are
        // placed between text like a large character.
        if (!QXItemCast<TQXSimpleRectItemInfo>(&item)) {
            FormatFullLineItem(state);
            return;
        }
        OnNonText(state, CreateNonTextRecord(item, *state.Para, sad, params.MinLineWidth));
        // The item may have left another font on the canvas, so the next text item has to set its
        // own again.
        if (item.GetBoolValue(qxbpDrawingChangesFont))
            params.LastTextStyle = -1;
        if (item.GetBoolValueEx(qxbpJump, style))
            item.JumpID = nJmps++;
        return;
    }

    state.TextStyleNo = GetActualStyle(&item);
    const TFontInfo& textStyle = *style->TextStyles()->Items(state.TextStyleNo);
    // The text style decides if it names a direction; otherwise the paragraph does.
    state.RightToLeft = textStyle.BiDiMode == qxbdRightToLeft
        || (textStyle.BiDiMode == qxbdUnspecified && state.Para->BiDiMode == qxbdRightToLeft);
    DoApplyFontWhileFormatting(params, sad, state.TextStyleNo, state.Para->BiDiMode);
    if (origText.empty()) {
        FormatEmptyTextItem(state);
        return;
    }
    FormatTextItem(state, origText);
    if (textStyle.Jump)
        item.JumpID = nJmps++;
}

// Whether an item of this width has to go to a new line. Without word wrap the answer is always
// no.
bool TCustomQXFormattedData::DoesNotFitOnLine(TQXFormatLineState& state, float width)
{
    TQXFormatParams& params = *state.Params;
    if (!params.AllowWordWrap || state.Para->Options.Has(qxpaoNoWrap))
        return false;
    // Normal wrapping asks about the items that follow too, so that content which belongs together
    // is not split at this point.
    if (GetQXStyle()->LineWrapMode() == qxWrapNormal)
        return !NextItemsCanBePlacedOnThisLine(state, width);
    // An item that ends exactly at the edge still fits: at x 460 on a line of 500 a width of 40
    // stays and 41 goes down. A full character count breaks the line even when there is room.
    return params.LineWidth < params.X + width || (params.MaxLength > 0 && params.TextLength == params.MaxLength);
}

namespace {

/// The item right before `itemNo`, hidden ones left out, is a list marker: the two stay on one line.
bool FollowsListMarker(TCustomQXFormattedData& data, int itemNo)
{
    const int prev = data.GetPrevNonHiddenItemNo(itemNo);
    return prev >= 0 && data.GetItem(prev)->StyleNo == qxikListMarker;
}

} // namespace

namespace {

// The tab stop after `x` on the line being formatted.
struct TQXTabStop {
    // In the same coordinates as the Left of a record, so it is compared with LineStartX + X and
    // not with X.
    float Position = 0;
    TQXUnicodeString Leader;
    TQXTabAlign Align = qxtaLeft;
};

TQXTabStop NextTabStop(TQXStyle& style, const TQXFormatParams& params, const TQXScreenAndDevice& sad,
    const TCustomQXParaInfo& para, float x)
{
    TQXTabStop stop;
    style.GetNextTab(params.ParaNo, x, sad, stop.Position, stop.Leader, stop.Align, para.BiDiMode, params.LeftIndent,
        params.RightIndent, params.LeftMargin);
    return stop;
}

} // namespace

/// The size of a non-text record and where it stands against the line's baseline.
struct TCustomQXFormattedData::TQXNonTextBox {
    float Width = 0;
    // A floating box keeps this size of 0 by 1, so its anchor takes no room in the line.
    float Height = 1;
    float Desc = 0; ///< Below the baseline, as the item says.
    float HShift = 0; ///< Added before the record.
    float Shift = 0; ///< Raised above the baseline.
    float Above = 0; ///< Above the baseline, before `Shift`.
    bool Absolute = false; ///< Aligned to the line box, not to the baseline.
};

// Places one inline item. The order is fixed: its size decides whether the line breaks, the break
// sets the line's start and baseline, and only then can the record's position and the real width
// of a tab be known.
void TCustomQXFormattedData::OnNonText(TQXFormatLineState& state, fw::Owned<TQXDrawLineInfo> owned)
{
    TQXFormatParams& params = *state.Params;
    TCustomQXItemInfo& li = *state.Item;
    TQXDrawLineInfo& dli = *owned;
    const bool floating = li.GetBoolValue(qxbpFloating);

    TQXNonTextBox box = MeasureNonText(state, dli, floating);
    // A tab's first width only decides whether the line breaks before it.
    const bool isTab = li.StyleNo == qxikTab;
    if (isTab) {
        // This tab ends the text of an earlier right, decimal or centre tab, whose width can now
        // be settled. That moves params.X, so it has to come first.
        UpdateLastTab(params, *state.Sad);
        const float x = params.LineStartX + params.X;
        const TQXTabStop stop = NextTabStop(*GetQXStyle(), params, *state.Sad, *state.Para, x);
        box.Width = stop.Position - x;
        if (params.X + box.Width <= params.LineWidth) {
            // Text after such a tab spreads back to the left of the stop, so the tab itself needs
            // no room of its own to fit.
            if (stop.Align == qxtaRight || stop.Align == qxtaDecimal)
                box.Width = 0;
            else if (stop.Align == qxtaCenter)
                box.Width = std::max(0.f, box.Width - (params.LineStartX + params.LineWidth - stop.Position));
        }
    }
    if (!floating)
        box.Shift = NonTextShift(state, box.Height);
    dli.SetSize(box.Width, box.Height);
    // An item right after a list marker stays beside it even if it is too wide. Otherwise a record
    // that can print in parts begins a line of its own, as does an item that does not fit.
    const bool newLine = state.StartsLine
        || (!FollowsListMarker(*this, state.ItemNo) && (dli.IsMultiPartRecord() || DoesNotFitOnLine(state, box.Width)));
    AlignNonTextVertically(state, box);
    PlaceNonTextOnLine(state, dli, box, newLine);

    // Read after the placing step, since a new line has reset the line start and X.
    dli.Left = params.LineStartX + params.X + box.HShift;
    if (isTab)
        box.Width = ResolvePlacedTab(state, dli);
    params.X += box.Width + box.HShift;
    dli.Top = state.Y;
    dli.ItemNo = state.ItemNo;
    // Set again because a tab's width may have changed since the first call.
    dli.SetSize(box.Width, box.Height);
    dli.Offs = 0;
    dli.TextLength = 0;
    if (!ShareItems())
        li.DrawItemNo = params.LastDrawItem;
    const int drawItemNo = params.LastDrawItem;
    DrawItems.Insert(drawItemNo, std::move(owned));
    if (GetAbsoluteRootData()->GetFlags().Has(qxflUseJumps))
        li.BuildJumps(nJmps);
    // FinishScreenLine looks at this flag to decide whether the line needs ProcessFloating.
    if (li.GetBoolValue(qxbpPlaceholder))
        params.LineHasPlaceholders = true;

    if (floating) {
        // A box that begins its line is placed at the line's top now and narrows the line; one after other
        // content goes below the line when the line is finished.
        params.LineHasFloating = true;
        if (params.CanBeFloatingAtTheBeginning) {
            FormatAddFloating(params, *state.Sad, drawItemNo, params.LineStartY);
            params.LineWidth += params.FirstIndent;
            AdjustLineWidthForFloating(state);
            // The new box may have moved the start of the line. Only boxes can stand before it on
            // the line, so their anchors are all put at the new start.
            for (int i = drawItemNo; i >= 0; --i) {
                DrawItems[i]->Left = params.LineStartX + params.X;
                if (DrawItems[i]->FromNewLine)
                    break;
            }
        }
    } else {
        // From now on a box on this line comes after content and waits for the line to be
        // finished.
        params.CanBeFloatingAtTheBeginning = false;
    }
    params.LastDrawItem += 1;
}

// Lets the item adapt to the available width and then reads its size, together with its descent
// and the shift before it. An item may compute its size in OnDocWidthChange, so asking for the
// size earlier could give that of the last width.
TCustomQXFormattedData::TQXNonTextBox TCustomQXFormattedData::MeasureNonText(
    TQXFormatLineState& state, TQXDrawLineInfo& dli, bool floating)
{
    TQXFormatParams& params = *state.Params;
    const TQXScreenAndDevice& sad = *state.Sad;
    TQXStyle* style = GetQXStyle();
    TCustomQXItemInfo& li = *state.Item;
    auto* nonText = static_cast<TQXNonTextItemInfo*>(&li);
    const bool printing = GetFlags().Has(qxflPrinting);
    auto pxX = [&](TQXStyleLength v) {
        return style->GetAsDevicePixelsX(v, &sad, params.PixelsPerInch, params.MinLineWidth, false);
    };

    if (!ShareItems())
        li.Unhiding(this);
    // The first-line indent is taken off too, so an item that fits itself to this width also fits
    // on a paragraph's first line.
    const float indents = pxX(state.Para->LeftIndent) + pxX(state.Para->RightIndent) + pxX(state.Para->FirstIndent);
    TQXNonTextBox box;
    li.OnDocWidthChange(
        TextWidth - indents, &dli, *state.Canvas, this, &sad, box.HShift, box.Desc, GetDocWidthChangeState(params));
    if (li.GetBoolValue(qxbpDrawingChangesFont))
        params.LastTextStyle = -1;

    if (floating) {
        box.Desc = 0;
    } else if (li.GetBoolValueEx(qxbpActualPrintSize, style)) {
        // Such an item has written its size in device pixels into the record, and converting it
        // again would scale it twice.
        box.Width = dli.Width;
        box.Height = dli.Height;
    } else if (printing) {
        box.Width = nonText->GetWidthEx(style, &sad, params.PixelsPerInch, params.MinLineWidth);
        box.Height = nonText->GetHeightEx(style, &sad, params.PixelsPerInch, params.MinLineWidth);
        // On this path the item gives its descent in document units, unlike the two sizes.
        box.Desc = QX_YToDeviceFromDoc(box.Desc, sad);
    } else {
        box.Width = nonText->GetWidth(style, params.PixelsPerInch, params.MinLineWidth);
        box.Height = nonText->GetHeight(style, params.PixelsPerInch, params.MinLineWidth);
    }
    return box;
}

// How far the item is raised above the baseline. An item tied to a text style is raised like that
// text; a rectangle has a shift of its own; others stay on the line.
float TCustomQXFormattedData::NonTextShift(TQXFormatLineState& state, float height)
{
    TQXFormatParams& params = *state.Params;
    TCustomQXItemInfo& li = *state.Item;
    if (li.GetAssociatedTextStyleNo() >= 0) {
        const int styleNo = GetActualStyleEx(li.GetAssociatedTextStyleNo(), li.ParaNo);
        const float shift = params.FontInfoCache->Items(styleNo)->VerticalOffset;
        // Asking the cache for another style may have changed the font on the canvas, so the last
        // style is forgotten.
        if (styleNo != params.LastTextStyle)
            params.LastTextStyle = -1;
        return shift;
    }
    if (auto* rect = QXItemCast<TQXRectItemInfo>(&li))
        return rect->VShiftAbs ? GetQXStyle()->GetAsDevicePixelsY(
                   rect->VShift, state.Sad, params.PixelsPerInch, params.MinLineWidth, false)
                               : MulDivCoords(height, rect->VShift, 100);
    return 0;
}

void TCustomQXFormattedData::AlignNonTextVertically(TQXFormatLineState& state, TQXNonTextBox& box)
{
    TQXFormatParams& params = *state.Params;
    // An item 40 high with a descent of 8 stands 32 above the baseline. Middle alignment ignores
    // the descent and puts 20 on each side.
    box.Above = box.Height - box.Desc;
    if (auto* rect = QXItemCast<TQXRectItemInfo>(state.Item)) {
        switch (rect->VAlign) {
        case qxvaMiddle:
            box.Above = box.Height / 2;
            break;
        case qxvaAbsTop:
        case qxvaAbsBottom:
        case qxvaAbsMiddle:
            // The line box is not known yet, so the item adds nothing above the baseline now, and
            // ProcessVAlign places it when the line is finished.
            box.Above = 0;
            box.Absolute = true;
            params.NeedRecalcY = true;
            break;
        default:
            break;
        }
    }
    if (state.Item->GetBoolValue(qxbpIntegerCoords))
        params.NeedRecalcY = true;
}

// Updates the line for the item and leaves the record's top in state.Y. The line is held as a
// baseline, the height above it (prevabove) and the depth below it (prevdesc).
void TCustomQXFormattedData::PlaceNonTextOnLine(
    TQXFormatLineState& state, TQXDrawLineInfo& dli, const TQXNonTextBox& box, bool newLine)
{
    TQXFormatParams& params = *state.Params;
    const bool exact = state.Para->LineSpacingType == qxlsLineHeightExact;
    const bool atLeast = state.Para->LineSpacingType == qxlsLineHeightAtLeast;
    const float above = box.Above + box.Shift;
    if (newLine) {
        // The line was broken for lack of room, so it continues the paragraph and doesn't start a
        // part of it.
        if (!state.StartsLine)
            params.IsParaSectionStart = false;
        OnStartNewLine(state, !params.IsParaSectionStart);
        params.SpaceEaten = false;
        dli.FloatingAboveUsed = params.MovedDownBecauseOfFloating || params.FloatingDrawItems;
        dli.FromNewLine = true;
        dli.FromNewPara = state.StartsLine;
        params.X = 0;
        params.prevabove = above;
        if (exact || (atLeast && params.LineHeightAbove > params.prevabove)) {
            // The set height moves the item down so that it still meets the baseline. With
            // LineHeightAbove 20 and an item of 12 above, Y grows by 8; under exact spacing an
            // item of 26 moves up by 6.
            state.Y += params.LineHeightAbove - params.prevabove;
            params.prevabove = params.LineHeightAbove;
        }
        // From the baseline of the line before, past its descent, then down by this line's height
        // above. From 100 with descent 4 and 20 above, the new baseline is 124. The old prevdesc
        // is used here and replaced only afterwards.
        params.baseline += params.prevdesc + params.prevabove;
        params.prevdesc = box.Absolute ? 0 : box.Height - params.prevabove;
    } else {
        // Runs before Y is computed because a taller item pushes the baseline down.
        AdjustLineHeight(state, above);
        state.Y = params.baseline - box.Above - box.Shift;
        if (!box.Absolute)
            params.prevdesc = std::max(params.prevdesc, box.Height - box.Above - box.Shift);
        dli.FromNewLine = false;
        if (params.LastDrawItem > 0)
            dli.FloatingAboveUsed = DrawItems[params.LastDrawItem - 1]->FloatingAboveUsed;
        // An item counts as one character towards MaxLength.
        params.TextLength += 1;
    }
    // Exact spacing always takes the set depth, even for deeper content; at-least spacing uses it
    // as a minimum.
    if (exact || (atLeast && params.prevdesc < params.LineHeightBelow))
        params.prevdesc = params.LineHeightBelow;
}

// Gives a placed tab its real width. The stop is looked up again, since the line may have been
// broken before the tab and the next stop from the new position is another one.
float TCustomQXFormattedData::ResolvePlacedTab(TQXFormatLineState& state, TQXDrawLineInfo& dli)
{
    TQXFormatParams& params = *state.Params;
    const TQXTabStop stop = NextTabStop(*GetQXStyle(), params, *state.Sad, *state.Para, dli.Left);
    auto& tab = static_cast<TQXTabItemInfo&>(*state.Item);
    // The item keeps what the stop says; AbsorbByTabs reads the alignment later when a width
    // changes.
    tab.Leader = stop.Leader;
    tab.Align = stop.Align;
    float width = stop.Position - dli.Left;
    switch (stop.Align) {
    case qxtaRight:
    case qxtaDecimal:
        width = 0;
        // The tab stays open until the text after it is known. Its record number, which is the
        // index it is about to be inserted at, its alignment and its stop wait in params for
        // UpdateLastTab, which runs at the next tab and before a line is finished.
        params.LastTabDrawItemNo = params.LastDrawItem;
        params.LastTabAlign = stop.Align;
        params.LastTabPosition = stop.Position;
        break;
    case qxtaCenter:
        width = std::max(0.f, width - (params.LineStartX + params.LineWidth - stop.Position));
        params.LastTabDrawItemNo = params.LastDrawItem;
        params.LastTabAlign = qxtaCenter;
        params.LastTabPosition = stop.Position;
        break;
    default:
        break;
    }
    return width;
}

// Places an item that has a line to itself. It closes the line before, adds the paragraph spacing
// and fits the item between floating boxes. It leaves the baseline at the item's bottom, so that
// the next line starts right below.
void TCustomQXFormattedData::FormatFullLineItem(TQXFormatLineState& state)
{
    TQXFormatParams& params = *state.Params;
    const TQXScreenAndDevice& sad = *state.Sad;
    TQXStyle* style = GetQXStyle();
    TCustomQXItemInfo& item = *state.Item;
    const int itemNo = state.ItemNo;
    auto pxX = [&](TQXStyleLength v) {
        return style->GetAsDevicePixelsX(v, &sad, params.PixelsPerInch, params.MinLineWidth, false);
    };
    auto pxY = [&](TQXStyleLength v) {
        return style->GetAsDevicePixelsY(v, &sad, params.PixelsPerInch, params.MinLineWidth, false);
    };

    // The tab's width has to be known before the previous line is aligned.
    UpdateLastTab(params, sad);
    float extraSpace = 0;
    FinishScreenLine(sad, true, extraSpace, params, *state.Canvas);
    params.FloatingDrawItemsInThisParaSection.reset();
    params.baseline += extraSpace;

    // The space after the previous shown paragraph goes into the descent, where the next baseline
    // picks it up. Hidden items in between add none.
    if (const int prev = GetPrevNonHiddenItemNo(itemNo); prev >= 0)
        params.prevdesc += SpaceAfterOf(*this, prev, sad, params.MinLineWidth);
    float leftIndent = 0;
    float rightIndent = 0;
    // Such an item takes the spacing of paragraph style 0 and no indents, whatever its own
    // paragraph says.
    if (item.GetBoolValue(qxbpIgnorePara)) {
        params.prevdesc += pxY(style->ParaStyles()->Items(0)->SpaceBefore());
    } else {
        params.prevdesc += pxY(state.Para->SpaceBefore());
        leftIndent = pxX(state.Para->LeftIndent);
        rightIndent = pxX(state.Para->RightIndent);
    }
    params.LeftIndent = leftIndent;
    params.RightIndent = rightIndent;
    float y = params.baseline + params.prevdesc;
    // Kept to see whether a floating box pushes the item down.
    const float y0 = y;
    params.LineWidth = TextWidth - (leftIndent + rightIndent);
    // The fitting below works in document coordinates, so the margin is part of the indent until
    // it is taken off again.
    params.LeftIndent += params.LeftMargin;
    params.UnadjustedLeftIndent = params.LeftIndent;
    params.UnadjustedRightSide = params.LeftIndent + params.LineWidth;
    if (params.FloatingDrawItems) {
        const bool pageBreak = item.ItemOptions.Has(qxioPageBreakBefore);
        // May move the item down and narrow its line until its minimal width fits beside the
        // boxes. A page break clears the boxes on both sides.
        params.FloatingDrawItems->AdjustLineSize(params.UnadjustedLeftIndent,
            CalculateMinLineWidth(itemNo, &sad, state.Canvas), params.UnadjustedRightSide, y, params.LeftIndent,
            params.LineWidth, true, item.ItemOptions.Has(qxioClearLeft) || pageBreak,
            item.ItemOptions.Has(qxioClearRight) || pageBreak, nullptr);
        params.LastTextStyle = -1;
    }
    params.LeftIndent -= params.LeftMargin;
    params.LineStartX = params.LeftMargin + params.LeftIndent;

    auto owned = CreateNonTextRecord(item, *state.Para, *state.Sad, params.MinLineWidth);
    TQXDrawLineInfo& dli = *owned;
    if (!ShareItems())
        item.Unhiding(this);
    float hShift = 0;
    float desc = 0;
    // The item gets the width left beside the boxes, so this has to follow the fitting.
    item.OnDocWidthChange(
        params.LineWidth, &dli, *state.Canvas, this, &sad, hShift, desc, GetDocWidthChangeState(params));
    if (item.GetBoolValue(qxbpDrawingChangesFont))
        params.LastTextStyle = -1;
    // Items with this property have already set their size on the record; the others are asked for
    // it.
    if (!item.GetBoolValueEx(qxbpActualPrintSize, style)) {
        auto& nonText = static_cast<TQXNonTextItemInfo&>(item);
        if (GetFlags().Has(qxflPrinting))
            dli.SetSize(nonText.GetWidthEx(style, &sad, params.PixelsPerInch, params.MinLineWidth),
                nonText.GetHeightEx(style, &sad, params.PixelsPerInch, params.MinLineWidth));
        else
            dli.SetSize(nonText.GetWidth(style, params.PixelsPerInch, params.MinLineWidth),
                nonText.GetHeight(style, params.PixelsPerInch, params.MinLineWidth));
    }

    // An item wider than its line starts at the line's left side and does not move out past it.
    const float centred = std::max(0.f, (params.LineWidth - dli.Width) / 2);
    if (item.GetBoolValue(qxbpIgnorePara))
        params.LineStartX += centred;
    else if (state.Para->Alignment == qxaRight)
        params.LineStartX += params.LineWidth - dli.Width;
    else if (state.Para->Alignment == qxaCenter)
        params.LineStartX += centred;

    dli.SetData(params.LineStartX + hShift, y, itemNo, true);
    dli.FromNewPara = true;
    dli.FloatingAboveUsed = y != y0 || params.FloatingDrawItems;
    if (!ShareItems())
        item.DrawItemNo = params.LastDrawItem;
    DrawItems.Insert(params.LastDrawItem, std::move(owned));
    if (GetAbsoluteRootData()->GetFlags().Has(qxflUseJumps))
        item.BuildJumps(nJmps);
    params.LastDrawItem += 1;
    // The whole item counts as above the baseline and nothing as below it: an item at 100 that is
    // 50 high leaves the baseline at 150.
    params.baseline = y + dli.Height;
    params.prevabove = dli.Height;
    params.prevdesc = 0;
}

// Gives an item without text a record of its own, so that an empty paragraph still has a line with
// the height of its style.
void TCustomQXFormattedData::FormatEmptyTextItem(TQXFormatLineState& state)
{
    TQXFormatParams& params = *state.Params;
    const TQXScreenAndDevice& sad = *state.Sad;
    TQXStyle* style = GetQXStyle();
    TCustomQXItemInfo& item = *state.Item;
    const int itemNo = state.ItemNo;
    const TFontInfo& textStyle = *style->TextStyles()->Items(state.TextStyleNo);
    // A style may give empty text a width; a negative one counts as 0.
    const float width = std::max(
        0.f, style->GetAsDevicePixelsX(textStyle.EmptyWidth, &sad, params.PixelsPerInch, params.MinLineWidth, false));
    const float height = params.FontInfoCache->Items(state.TextStyleNo)->EmptyLineHeight;

    const bool startsLine = state.StartsLine;
    // With a width of 0 the item never causes a break, so it stays at the end of a full line.
    const bool newLine
        = startsLine || (width > 0 && !FollowsListMarker(*this, itemNo) && DoesNotFitOnLine(state, width));
    const bool exact = state.Para->LineSpacingType == qxlsLineHeightExact;
    const bool atLeast = state.Para->LineSpacingType == qxlsLineHeightAtLeast;
    auto owned = GetStandardDrawLineInfoClass(item, *state.Para).Create();
    TQXDrawLineInfo& dli = *owned;
    if (newLine) {
        if (!startsLine)
            params.IsParaSectionStart = false;
        OnStartNewLine(state, false);
        // The metrics below are read from params, and starting a line may have changed the font,
        // so the style is applied again.
        DoApplyFontWhileFormatting(params, sad, state.TextStyleNo, state.Para->BiDiMode);
        params.X = 0;
        // A raised style has more above the baseline and less below: ascent 15, descent 4 and an
        // offset of 3 give 18 and 1.
        const float ascent = params.TextMetric.tmAscent + params.VerticalOffs;
        params.prevabove = ascent;
        if (exact || (atLeast && params.prevabove < params.LineHeightAbove)) {
            params.prevabove = params.LineHeightAbove;
            // Equals the new baseline minus the ascent, so the text still stands on the baseline
            // when the set height is larger or smaller. Computed before the baseline moves, from
            // the old values.
            state.Y = params.baseline + params.prevdesc + params.prevabove - ascent;
        }
        params.baseline += params.prevdesc + params.prevabove;
        params.prevdesc = params.TextMetric.tmDescent - params.VerticalOffs;
        dli.FromNewLine = true;
        dli.FromNewPara = startsLine;
        dli.FloatingAboveUsed = params.MovedDownBecauseOfFloating || params.FloatingDrawItems;
    } else {
        const float ascent = params.TextMetric.tmAscent + params.VerticalOffs;
        AdjustLineHeight(state, ascent);
        state.Y = params.baseline - ascent;
        params.prevdesc = std::max(params.prevdesc, params.TextMetric.tmDescent - params.VerticalOffs);
        if (params.LastDrawItem > 0)
            dli.FloatingAboveUsed = DrawItems[params.LastDrawItem - 1]->FloatingAboveUsed;
    }
    // Even with no width the record counts as content, so a floating box after it goes below the
    // line.
    params.CanBeFloatingAtTheBeginning = false;
    if (exact || (atLeast && params.prevdesc < params.LineHeightBelow))
        params.prevdesc = params.LineHeightBelow;

    dli.ItemNo = itemNo;
    dli.Left = params.LineStartX + params.X;
    dli.Top = state.Y;
    dli.SetSize(width, height);
    // Offsets into text start at 1, while a non-text record has 0.
    dli.Offs = 1;
    dli.TextLength = 0;
    dli.DrawOffsY = params.FontInfoCache->Items(state.TextStyleNo)->DrawOffsetY;
    dli.LineBase = params.LineBase;
    params.X += width;
    // An empty item takes no number from nJmps; the value differs from the -1 that hidden items
    // get.
    if (textStyle.Jump)
        item.JumpID = -3;
    if (!ShareItems())
        item.DrawItemNo = params.LastDrawItem;
    DrawItems.Insert(params.LastDrawItem, std::move(owned));
    params.LastDrawItem += 1;
}

} // namespace folian
