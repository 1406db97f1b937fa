// The text algorithms that every graphic interface shares, written only in terms of its virtual
// operations: invisible-character widths, fitting, character-range coordinates, selection regions, drawing
// at reference positions and the justification arithmetic.

#include "graphics/fmxQXGrIn.h"

#include "foundation/fmxQXUni.h"
#include "foundation/fmxQXUniFM.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrIn.Internal.h"

#include <algorithm>
#include <numeric>

namespace folian {

namespace grin {

// For a letter, a combining mark and another letter the result is true, false, true. The
// justification code below uses it to give spacing to whole characters and not to their trailing
// units.
std::vector<bool> CharStarts(const char16_t* str, int length)
{
    // A negative length counts as zero here, so the caller gets an empty vector and must not index
    // it.
    std::vector<bool> starts(std::size_t(std::max(length, 0)), false);
    if (length <= 0)
        return starts;
    const char16_t* p = str;
    const char16_t* end = str + length;
    while (p < end) {
        starts[std::size_t(p - str)] = true;
        const char16_t* next = GetNextChar(p, end);
        p = next > p ? next : p + 1; // an embedded U+0000 reads as a terminator
    }
    return starts;
}

} // namespace grin

namespace {

/// The edges of a run, moved in turns: each turn moves every edge lying more than the tolerance right of a
/// point by one amount. A turn moves a whole tail of the edges in sorted order, so they are sorted once and
/// each turn is a suffix update on a Fenwick tree of added amounts. A positive amount keeps the order; a
/// negative one keeps it unless it carries the tail past the edge before it, which the shifter refuses.
class TEdgeShifter {
public:
    // Gathers pointers to the 2 * length unit edges and, when pcp is given, to its length + 1
    // caret positions, so all of them move together. The arrays stay unchanged until Apply; until
    // then a current position is the stored value plus the amounts in the tree.
    TEdgeShifter(float* pl, float* pr, float* pcp, int length) : FLength(std::size_t(length))
    {
        for (std::size_t i = 0; i < FLength; ++i) {
            FRefs.push_back(&pl[i]);
            FRefs.push_back(&pr[i]);
        }
        if (pcp)
            for (std::size_t i = 0; i <= FLength; ++i)
                FRefs.push_back(&pcp[i]);
        // The binary search and the suffix updates both rely on this order. Equal edges keep the
        // order in which they were gathered.
        std::stable_sort(FRefs.begin(), FRefs.end(), [](const float* a, const float* b) { return *a < *b; });
        // The tree counts from 1, so the edge at sorted index k belongs to tree index k + 1 and
        // cell 0 stays unused.
        FTree.assign(FRefs.size() + 1, 0.0);
        FLeftAt.resize(FLength);
        FRightAt.resize(FLength);
        // Inverts the sort: a pointer's offset in pl or pr gives its unit. Pointers into pcp match
        // neither range; they are moved but cannot be looked up by unit.
        for (std::size_t k = 0; k < FRefs.size(); ++k) {
            if (FRefs[k] >= pl && FRefs[k] < pl + FLength)
                FLeftAt[std::size_t(FRefs[k] - pl)] = k;
            else if (FRefs[k] >= pr && FRefs[k] < pr + FLength)
                FRightAt[std::size_t(FRefs[k] - pr)] = k;
        }
    }
    TEdgeShifter(const TEdgeShifter&) = delete;
    TEdgeShifter& operator=(const TEdgeShifter&) = delete;

    /// The current edges of a unit.
    double LeftOf(int unit) const { return Current(FLeftAt[std::size_t(unit)]); }
    double RightOf(int unit) const { return Current(FRightAt[std::size_t(unit)]); }
    /// Moves every edge lying more than the tolerance right of x by the amount. False, moving nothing, when
    /// the moved edges would pass one that stays.
    bool ShiftRightOf(double x, double amount)
    {
        // Finds the first edge lying more than the tolerance right of x, comparing moved positions
        // and not the stored ones. If no edge qualifies, lo ends at the size, the update loop does
        // not run and the call still succeeds.
        std::size_t lo = 0;
        std::size_t hi = FRefs.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (QXLessCoords(x, Current(mid)))
                hi = mid;
            else
                lo = mid + 1;
        }
        // Checking the first moved edge against its left neighbour is enough, because the whole
        // tail moves by one amount. With edges 0, 5, 5, 10 and x = 5 only the 10 moves: -5 is
        // accepted and gives 5, while -6 would give 4 and is refused.
        if (amount < 0 && lo > 0 && lo < FRefs.size() && Current(lo) + amount < Current(lo - 1))
            return false;
        // The step i & (~i + 1) is the lowest set bit of i. Adding at lo + 1 raises the prefix
        // sums of all edges from lo onwards: with four edges and lo = 1, cells 2 and 4 change, so
        // edges 1 to 3 move and edge 0 does not.
        for (std::size_t i = lo + 1; i < FTree.size(); i += i & (~i + 1))
            FTree[i] += amount;
        return true;
    }
    /// Writes the moved edges back.
    void Apply()
    {
        // Sums are formed in double and rounded to float once, at the end. The tree is not cleared
        // afterwards, so Apply has to be the last use of the shifter: a later read would add the
        // amounts a second time.
        std::vector<double> values(FRefs.size());
        for (std::size_t k = 0; k < FRefs.size(); ++k)
            values[k] = Current(k);
        for (std::size_t k = 0; k < FRefs.size(); ++k)
            *FRefs[k] = float(values[k]);
    }

private:
    // Sums the tree from k + 1 down, dropping the lowest set bit at each step, which gives the
    // total of the amounts added at or before sorted index k.
    double Current(std::size_t k) const
    {
        double added = 0;
        for (std::size_t i = k + 1; i > 0; i -= i & (~i + 1))
            added += FTree[i];
        return double(*FRefs[k]) + added;
    }

    std::size_t FLength = 0;
    // Pointers into the caller's arrays, sorted by value. The arrays must outlive the shifter and
    // must not be changed by others before Apply.
    std::vector<float*> FRefs;
    // Holds differences: the prefix sum up to k + 1 is the amount by which FRefs[k] has moved so
    // far.
    std::vector<double> FTree;
    std::vector<std::size_t> FLeftAt; ///< Per unit: where its left edge stands in the sorted list.
    std::vector<std::size_t> FRightAt; ///< And its right edge.
};

/// Moves every edge lying more than the tolerance right of x, one edge at a time.
void ShiftEdgesDirectly(float* pl, float* pr, float* pcp, int length, double x, float amount)
{
    // The threshold x is passed by value, so it stays fixed even when it was read from an edge in
    // these arrays. Unlike the shifter this needs no sorted order, but it visits the whole run on
    // each call.
    for (int i = 0; i < length; ++i) {
        if (QXLessCoords(x, pl[i]))
            pl[i] += amount;
        if (QXLessCoords(x, pr[i]))
            pr[i] += amount;
    }
    if (pcp)
        for (int i = 0; i <= length; ++i)
            if (QXLessCoords(x, pcp[i]))
                pcp[i] += amount;
}

/// Widens the listed units in text order, each by its share: everything right of the unit's current left
/// edge moves. Through the shifter while it keeps the edges in order, edge by edge from there on.
void WidenUnits(
    const std::vector<int>& units, const std::vector<float>& shares, float* pl, float* pr, float* pcp, int length)
{
    if (units.empty())
        return;
    // k is declared outside the block because it tells the second loop where the shifter stopped.
    std::size_t k = 0;
    {
        TEdgeShifter shifter(pl, pr, pcp, length);
        // A refused turn has moved nothing, so unit k is still to be done in full. Units [0,10]
        // and [10,20] with shares of 2 become [0,12] and [12,22] after the first turn, then [0,12]
        // and [12,24] after the second, which starts from the moved left edge 12.
        while (k < units.size() && shifter.ShiftRightOf(shifter.LeftOf(units[k]), shares[k]))
            ++k;
        // Must come before the loop below, which reads the current left edges straight from pl.
        shifter.Apply();
    }
    for (; k < units.size(); ++k)
        ShiftEdgesDirectly(pl, pr, pcp, length, pl[units[k]], shares[k]);
}

/// True for the characters whose width the coordinate arrays take out.
bool TakenOutOfCoords(char16_t ch)
{
    return ch == 0x00AD || ch == 0x2060 || (ch == 0x200B && !QXVista);
}

} // namespace

// Invisible characters

float TQXGraphicInterface::GetSHRWidth(TQXFMXCanvas* qxCanvas)
{
    TQXTextDrawInfo none;
    // Measures with TextSizeBasic on purpose: TextSize with special characters taken into account
    // would ask for this very width again and recurse without end. The same holds for the two
    // measuring methods that follow.
    return TextSizeBasic(qxCanvas, u"\u00AD", 1, false, none).Width;
}

float TQXGraphicInterface::GetZWSWidth(TQXFMXCanvas* qxCanvas)
{
    TQXTextDrawInfo none;
    return TextSizeBasic(qxCanvas, u"\u200B", 1, false, none).Width;
}

float TQXGraphicInterface::GetWJWidth(TQXFMXCanvas* qxCanvas)
{
    TQXTextDrawInfo none;
    return TextSizeBasic(qxCanvas, u"\u2060", 1, false, none).Width;
}

void TQXGraphicInterface::InitQXStringAdjRecord(TQXStringAdjRecord& rec)
{
    // A negative width means "not measured yet" to GetTextWidthAdjustingDeltaEx; a measured width
    // of 0 is kept and not measured again.
    rec = {-1, -1, -1};
}

// Returns the correction to add to a measured width, so it is zero or negative for ordinary
// widths. Two soft hyphens 4 wide give -8 after a single measurement. The record may be passed on
// from string to string only while the canvas keeps the same font, since kept widths are reused
// without a check.
float TQXGraphicInterface::GetTextWidthAdjustingDeltaEx(
    TQXFMXCanvas* qxCanvas, const char16_t* str, int length, TQXStringAdjRecord& rec)
{
    float delta = 0;
    // Each kind is measured when first met and kept in the record.
    auto takeOut = [&](float& kept, float (TQXGraphicInterface::*measure)(TQXFMXCanvas*)) {
        if (kept < 0)
            kept = (this->*measure)(qxCanvas);
        delta -= kept;
    };
    for (int i = 0; i < length; ++i) {
        switch (str[i]) {
        case 0x00AD:
            takeOut(rec.SHRWidth, &TQXGraphicInterface::GetSHRWidth);
            break;
        case 0x200B:
            if (!QXVista)
                takeOut(rec.ZWSWidth, &TQXGraphicInterface::GetZWSWidth);
            break;
        case 0x2060:
            if (!QXVista)
                takeOut(rec.WJWidth, &TQXGraphicInterface::GetWJWidth);
            break;
        default:
            break;
        }
    }
    return delta;
}

float TQXGraphicInterface::GetTextWidthAdjustingDelta(TQXFMXCanvas* qxCanvas, const char16_t* str, int length)
{
    TQXStringAdjRecord rec;
    return GetTextWidthAdjustingDeltaEx(qxCanvas, str, length, rec);
}

// pCoords holds running right edges and is rewritten in place. For a letter, a soft hyphen and a
// letter at 10, 14, 24 the hyphen's width is 14 - 10 = 4, and the result is 10, 10, 20.
void TQXGraphicInterface::AdjustCoordArray(const char16_t* str, int length, float* pCoords)
{
    // Each invisible unit's width comes out of its own entry and all later ones: one running total.
    float removed = 0;
    float previous = 0;
    for (int i = 0; i < length; ++i) {
        const float original = pCoords[i];
        if (TakenOutOfCoords(str[i])) {
            // The first unit has no predecessor, so its coordinate is its width.
            const float w = i == 0 ? original : original - previous;
            if (w != 0)
                removed += w;
        }
        // Keeps the coordinate as it was before the correction; taking the rewritten one would
        // make the next width too large by what has already been removed.
        previous = original;
        pCoords[i] = original - removed;
    }
}

// Works on separate left and right edges, where position need not follow text order. Closing a
// unit moves what lies right of its left edge, its own right edge included, so the unit ends with
// no width: [0,10], [10,14], [14,24] become [0,10], [10,10], [10,20].
void TQXGraphicInterface::AdjustCoordArrayBiDi(const char16_t* str, int length, float* pxl, float* pxr)
{
    std::vector<int> invisible;
    for (int i = 0; i < length; ++i)
        if (TakenOutOfCoords(str[i]))
            invisible.push_back(i);
    if (invisible.empty())
        return;
    // Each closes up in text order, by its width as the earlier ones left it.
    std::size_t k = 0;
    {
        TEdgeShifter shifter(pxl, pxr, nullptr, length);
        for (; k < invisible.size(); ++k) {
            const double left = shifter.LeftOf(invisible[k]);
            const double w = shifter.RightOf(invisible[k]) - left;
            // Stops at the first unit whose closing would break the sorted order; that unit and
            // the ones after it are closed by the direct loop further down. Units that already
            // have no width are passed over.
            if (!QXIsZeroCoord(w) && !shifter.ShiftRightOf(left, -w))
                break;
        }
        shifter.Apply();
    }
    for (; k < invisible.size(); ++k) {
        const int i = invisible[k];
        // The width is read afresh on each turn, because closing an earlier unit may have moved
        // just one of this unit's edges.
        const float w = pxr[i] - pxl[i];
        if (!QXIsZeroCoord(w))
            ShiftEdgesDirectly(pxl, pxr, nullptr, length, pxl[i], -w);
    }
}

fw::TSizeF TQXGraphicInterface::TextSize(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi,
    bool ignoreSpecialChars, TQXTextDrawInfo& textDrawInfo)
{
    fw::TSizeF size = TextSizeBasic(qxCanvas, str, length, biDi, textDrawInfo);
    if (!ignoreSpecialChars) {
        TQXStringAdjRecord rec;
        // Only the width is corrected; the height stays as measured with the invisible characters
        // in place.
        size.Width += GetTextWidthAdjustingDeltaEx(qxCanvas, str, length, rec);
    }
    return size;
}

float TQXGraphicInterface::TextWidth(TQXFMXCanvas* qxCanvas, fw::UnicodeView s, bool biDi, bool ignoreSpecialChars)
{
    TQXTextDrawInfo none;
    return TextSize(qxCanvas, s.data(), int(s.size()), biDi, ignoreSpecialChars, none).Width;
}

float TQXGraphicInterface::TextHeight(TQXFMXCanvas* qxCanvas, fw::UnicodeView s, bool biDi, bool ignoreSpecialChars)
{
    TQXTextDrawInfo none;
    return TextSize(qxCanvas, s.data(), int(s.size()), biDi, ignoreSpecialChars, none).Height;
}

void TQXGraphicInterface::MaxFit(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, float width, bool biDi,
    bool ignoreSpecialChars, int& fit, fw::TSizeF& size)
{
    // Empty text still gets a size from TextSize, so both output parameters are set on this path
    // too.
    if (length == 0) {
        fit = 0;
        TQXTextDrawInfo none;
        size = TextSize(qxCanvas, str, 0, biDi, ignoreSpecialChars, none);
        return;
    }
    GetTextExtentExPoint(qxCanvas, str, length, width, biDi, ignoreSpecialChars, nullptr, fit, size);
}

// Character ranges

void TQXGraphicInterface::DoGetTextRangeCoords(int charIndex1, int charIndex2, const TCustomQXGlyphDXData& glyphDXData,
    TQXCoordRangeRecord& coords, bool fromBeginning)
{
    // The shorter array sets the limit, so both can be indexed safely after clamping. When no
    // index is left, coords stays exactly as the caller passed it, even with fromBeginning set.
    const int count = int(std::min(glyphDXData.PXL.size(), glyphDXData.PXR.size()));
    charIndex1 = std::max(charIndex1, 0);
    charIndex2 = std::min(charIndex2, count - 1);
    if (charIndex1 > charIndex2)
        return;
    TQXCoordRangeRecord* last = &coords;
    int from = charIndex1;
    // Either starts the chain anew with the first character in the caller's own record, or walks
    // to the end of the existing chain so that pieces are appended.
    if (fromBeginning) {
        coords.PNext.reset();
        coords.Left = glyphDXData.PXL[std::size_t(charIndex1)];
        coords.Right = glyphDXData.PXR[std::size_t(charIndex1)];
        ++from;
    } else
        while (last->PNext)
            last = last->PNext.get();
    for (int i = from; i <= charIndex2; ++i) {
        const float l = glyphDXData.PXL[std::size_t(i)];
        const float r = glyphDXData.PXR[std::size_t(i)];
        // A character extends the last record unless a gap beyond the tolerance lies between them,
        // on either side. Characters at [0,10], [10,20], [40,50] give the pieces 0 to 20 and 40 to
        // 50. Earlier records are not compared, so with mixed directions the pieces need not be
        // sorted or fully merged.
        if (QXLessCoords(last->Right, l) || QXLessCoords(r, last->Left)) {
            last->PNext = std::make_unique<TQXCoordRangeRecord>(l, r);
            last = last->PNext.get();
        } else {
            last->Left = std::min(last->Left, l);
            last->Right = std::max(last->Right, r);
        }
    }
}

void TQXGraphicInterface::GetTextRangeCoords(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, int spaceCount,
    float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, int charIndex1, int charIndex2,
    TQXCoordRangeRecord& coords, int leftNoExpIndex, int rightNoExpIndex)
{
    auto data = GetGlyphDX(qxCanvas, str, length, spaceCount, extraSpaceWidth, biDi, ignoreSpecialChars, false, true,
        leftNoExpIndex, rightNoExpIndex);
    DoGetTextRangeCoords(charIndex1, charIndex2, *data, coords, true);
}

void TQXGraphicInterface::GetTextRangeOutsideCoords(TQXFMXCanvas* qxCanvas, const char16_t* str, int length,
    int spaceCount, float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, int charIndex1, int charIndex2,
    TQXCoordRangeRecord& coords, int leftNoExpIndex, int rightNoExpIndex)
{
    auto data = GetGlyphDX(qxCanvas, str, length, spaceCount, extraSpaceWidth, biDi, ignoreSpecialChars, false, true,
        leftNoExpIndex, rightNoExpIndex);
    const bool before = charIndex1 >= 1;
    if (before)
        DoGetTextRangeCoords(0, charIndex1 - 1, *data, coords, true);
    // The part after the range continues the chain only if there was a part before it; otherwise
    // it starts the chain. For length 10 and range 3 to 5 the parts are 0 to 2 and 6 to 9. If the
    // range covers the whole text, coords is left untouched.
    if (charIndex2 + 1 < length)
        DoGetTextRangeCoords(charIndex2 + 1, length - 1, *data, coords, !before);
}

void TQXGraphicInterface::FreeAdditionalCoordRangeRecords(TQXCoordRangeRecord& coords)
{
    coords.PNext.reset(); // a record frees the rest of its chain without recursion
}

namespace {

/// The range clamped to the text; empty (first > last) when nothing of it lies in the text.
std::pair<int, int> ClampRange(int charIndex1, int charIndex2, int length)
{
    // For length 10, the range -2 to 3 becomes 0 to 3, while 12 to 15 becomes 12 to 9, which
    // callers recognise as empty because first exceeds last.
    return {std::max(charIndex1, 0), std::min(charIndex2, length - 1)};
}

} // namespace

// Narrows the clip of qxCanvas to the characters of the range, with positions measured on
// refCanvas. False means that nothing of the range lies in the text and the clip was not touched.
// The cheapest way that fits is taken: no clip, one rectangle, a region built from pieces, or a
// box with the outside cut away.
bool TQXGraphicInterface::ApplyTextRangeRegion(TQXFMXCanvas* qxCanvas, TQXFMXCanvas* refCanvas, const char16_t* str,
    int length, int spaceCount, float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, int charIndex1,
    int charIndex2, float left, float textLeft, float top, float right, float bottom, int leftNoExpIndex,
    int rightNoExpIndex, TQXRegionSaveStates& saveState)
{
    std::tie(charIndex1, charIndex2) = ClampRange(charIndex1, charIndex2, length);
    if (charIndex1 > charIndex2)
        return false;
    // The whole text is wanted, so the clip the canvas already has is enough.
    if (charIndex1 == 0 && charIndex2 == length - 1)
        return true;

    TQXCoordRangeRecord coords;
    GetTextRangeCoords(refCanvas, str, length, spaceCount, extraSpaceWidth, biDi, ignoreSpecialChars, charIndex1,
        charIndex2, coords, leftNoExpIndex, rightNoExpIndex);
    const bool fromFirst = charIndex1 == 0;
    // One rectangle will do unless the range also owns the strip from left to textLeft and its
    // only piece does not start at 0. The strip belongs to the first character; detached from the
    // piece, it needs a rectangle of its own.
    if (!coords.PNext && (!fromFirst || coords.Left == 0 || left == textLeft)) {
        const float x2 = textLeft + coords.Right;
        float x1 = textLeft + coords.Left;
        // With left = 100, textLeft = 110 and a first piece of 0 to 30, the clip runs from -900 to
        // 140.
        if (coords.Left == 0) // the range holds the leftmost glyph: cover all that lies left of it too
            x1 = (fromFirst ? left : textLeft) - 1000;
        IntersectClipRect(qxCanvas, x1, top, x2, bottom);
        return true;
    }

    if (SupportsRegions()) {
        TQXRegionHandle oldRgn = 0;
        // The previous clip is set aside so that the pieces can be joined without it; finish then
        // intersects their union with it and frees the handle. It runs on success and on an
        // exception alike, so the old limits apply again in both cases.
        RemoveClipRgn(qxCanvas, oldRgn);
        auto finish = [&] {
            IntersectClipRgn(qxCanvas, oldRgn);
            FreeClipRgn(oldRgn);
        };
        try {
            // The canvas's own clip serves as the accumulator: what has been built is taken off,
            // the new piece becomes the clip, and the former is united with it. Both temporary
            // handles are freed here.
            auto addRect = [&](float x1, float x2) {
                TQXRegionHandle built = 0;
                RemoveClipRgn(qxCanvas, built);
                const TQXRegionHandle piece = CreateRectRgn(qxCanvas, x1, top, x2, bottom);
                RestoreClipRgn(qxCanvas, piece);
                FreeClipRgn(piece);
                UnionClipRgn(qxCanvas, built);
                FreeClipRgn(built);
            };
            const TQXRegionHandle first
                = CreateRectRgn(qxCanvas, textLeft + coords.Left, top, textLeft + coords.Right, bottom);
            RestoreClipRgn(qxCanvas, first);
            FreeClipRgn(first);
            for (const TQXCoordRangeRecord* r = coords.PNext.get(); r; r = r->PNext.get())
                addRect(textLeft + r->Left, textLeft + r->Right);
            if (fromFirst && left != textLeft)
                addRect(left, textLeft);
        } catch (...) {
            finish();
            throw;
        }
        finish();
        return true;
    }

    // Without regions: keep the item's box and cut away everything outside the range.
    TQXCoordRangeRecord outside;
    GetTextRangeOutsideCoords(refCanvas, str, length, spaceCount, extraSpaceWidth, biDi, ignoreSpecialChars, charIndex1,
        charIndex2, outside, leftNoExpIndex, rightNoExpIndex);
    // The box comes first and the cuts follow, each after a save into saveState, which is handed
    // back to the caller.
    IntersectClipRect(qxCanvas, left, top, right, bottom);
    auto exclude = [&](float x1, float x2) {
        SaveAdditionalMultiClippingRegion(qxCanvas, saveState);
        ExcludeClipRect(qxCanvas, x1, top, x2, bottom);
    };
    // The first record can be used without a test, because a range covering the whole text has
    // already returned above.
    for (const TQXCoordRangeRecord* r = &outside; r; r = r->PNext.get())
        exclude(textLeft + r->Left, textLeft + r->Right);
    // The strip before the text goes with the first character, so it is cut away when the range
    // does not include that character.
    if (!fromFirst && left != textLeft)
        exclude(left, textLeft);
    return true;
}

void TQXGraphicInterface::FillTextRangeRegion(TQXFMXCanvas* qxCanvas, TQXFMXCanvas* refCanvas, const char16_t* str,
    int length, int spaceCount, float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, int charIndex1,
    int charIndex2, float left, float textLeft, float top, float /*right*/, float bottom, int leftNoExpIndex,
    int rightNoExpIndex, fw::TAlphaColor color, std::uint8_t opacity)
{
    std::tie(charIndex1, charIndex2) = ClampRange(charIndex1, charIndex2, length);
    if (charIndex1 > charIndex2)
        return;
    TQXCoordRangeRecord coords;
    GetTextRangeCoords(refCanvas, str, length, spaceCount, extraSpaceWidth, biDi, ignoreSpecialChars, charIndex1,
        charIndex2, coords, leftNoExpIndex, rightNoExpIndex);
    // One rectangle per piece, since in bidirectional text a continuous character range can be
    // split on the line.
    for (const TQXCoordRangeRecord* r = &coords; r; r = r->PNext.get())
        FillRectAlpha(qxCanvas, {textLeft + r->Left, top, textLeft + r->Right, bottom}, color, opacity);
    // The strip between left and textLeft is painted along with the first character, as in
    // ApplyTextRangeRegion.
    if (charIndex1 == 0 && !QXEqualCoords(left, textLeft))
        FillRectAlpha(qxCanvas, {left, top, textLeft, bottom}, color, opacity);
}

// Drawing at reference positions

void TQXGraphicInterface::TextOutRef(TQXFMXCanvas* qxCanvas, TQXFMXCanvas* refCanvas, float x, float y, float width,
    float height, const char16_t* str, int length, bool biDi, bool ignoreSpecialChars, bool forMetafile,
    int leftNoExpIndex, int rightNoExpIndex)
{
    // On a single canvas the text can be drawn directly; reference positions are needed only when
    // layout and output use different canvases.
    if (qxCanvas == refCanvas) {
        TextOut(qxCanvas, x, y, width, height, str, length, forMetafile, nullptr);
        return;
    }
    auto data = GetGlyphDX(
        refCanvas, str, length, 0, 0, biDi, ignoreSpecialChars, true, true, leftNoExpIndex, rightNoExpIndex);
    const float m = GetFontPixelsPerInch(qxCanvas);
    const float d = GetFontPixelsPerInch(refCanvas);
    // Edges are absolute positions and can be scaled one by one. Advances are taken as differences
    // of scaled running sums, so together they add up to the scaled length of the line.
    if (m != d) {
        for (float& e : data->PXL)
            e = MulDivCoords(e, m, d);
        for (float& e : data->PXR)
            e = MulDivCoords(e, m, d);
        // Advances through their running sums, so that rounding does not add up along the line.
        double sum = 0;
        float scaledBefore = 0;
        for (float& a : data->PDX) {
            sum += a;
            const float scaled = MulDivCoords(sum, m, d);
            a = scaled - scaledBefore;
            scaledBefore = scaled;
        }
    }
    TextOutWithDX(qxCanvas, x, y, width, height, str, length, 0, 0, forMetafile, data.get());
}

void TQXGraphicInterface::CopyCanvasFont(
    TQXFMXCanvas* sourceCanvas, TQXFMXCanvas* destCanvas, TQXCanvasStoreFontParams& oldState)
{
    SetTextAlign(destCanvas, GetTextAlign(sourceCanvas));
    SetTextCharacterExtra(destCanvas, GetTextCharacterExtra(sourceCanvas));
    fw::TFont* dest = GetFont(destCanvas);
    // The old values must be read before the assignment below overwrites the destination font.
    // Only family, size and style are kept; the alignment and character extra set above are not
    // part of oldState, and FinalizeCopyCanvasFont does not put them back.
    oldState.Family = dest->Family();
    oldState.Size = dest->Size();
    oldState.Style = dest->Style();
    *dest = *GetFont(sourceCanvas);
}

void TQXGraphicInterface::FinalizeCopyCanvasFont(TQXFMXCanvas* destCanvas, const TQXCanvasStoreFontParams& oldState)
{
    fw::TFont* dest = GetFont(destCanvas);
    dest->SetFamily(oldState.Family);
    dest->SetSize(oldState.Size);
    dest->SetStyle(oldState.Style);
}

// Justification arithmetic

void TQXGraphicInterface::ExpandCharAdvanceWidths(const char16_t* str, int length, float* pdx, int spacing)
{
    // Without a string, each entry is treated as a character of its own; with one, only the
    // entries where a character starts are changed.
    const std::vector<bool> starts = str ? grin::CharStarts(str, length) : std::vector<bool>();
    for (int i = 0; i < length; ++i) {
        if (str && !starts[std::size_t(i)])
            continue;
        float& a = pdx[i];
        // Condensing does not take a visible advance down to zero or below. With spacing -3 an
        // advance of 10 becomes 7 and one of 2 becomes 1, while a zero advance stays zero.
        if (spacing > 0) {
            if (QXIsPositiveCoord(a))
                a += float(spacing);
        } else if (a > -float(spacing))
            a += float(spacing);
        else if (QXIsPositiveCoord(a))
            a = 1;
    }
}

float TQXGraphicInterface::GetCharAdvanceWidthsIncrement(
    const char16_t* str, int length, const float* pdx, float spacing)
{
    const std::vector<bool> starts = str ? grin::CharStarts(str, length) : std::vector<bool>();
    // Follows the same cases as ExpandCharAdvanceWidths without changing pdx, so the two must be
    // changed together. For advances 10 and 2 with spacing -3 the total is -3 - 1 = -4.
    double total = 0;
    for (int i = 0; i < length; ++i) {
        if (str && !starts[std::size_t(i)])
            continue;
        const float a = pdx[i];
        if (spacing > 0) {
            if (QXIsPositiveCoord(a))
                total += spacing;
        } else if (a > -spacing)
            total += spacing;
        else if (QXIsPositiveCoord(a))
            total -= a - 1;
    }
    return float(total);
}

void TQXGraphicInterface::DistributeSpacingToDX(const char16_t* str, int length, float* pdx, float extraSpacing,
    int leftNoExpIndex, int rightNoExpIndex, const std::uint32_t* pOrder)
{
    if (QXIsZeroCoord(extraSpacing) || length <= 0)
        return;
    const std::vector<bool> starts = QXNT ? grin::CharStarts(str, length) : std::vector<bool>();
    std::vector<std::size_t> counted;
    for (int j = 0; j < length; ++j) {
        // pOrder leads from a text unit to its entry in pdx. The character starts and the two
        // excluded indexes are in text units, so they are compared with j and not with at.
        const std::size_t at = pOrder ? std::size_t(pOrder[j]) : std::size_t(j);
        if (at >= std::size_t(length) || QXIsZeroCoord(pdx[at]) || j == leftNoExpIndex || j == rightNoExpIndex)
            continue;
        if (QXNT && !starts[std::size_t(j)])
            continue;
        counted.push_back(at);
    }
    if (counted.empty())
        return;
    // An extra of 12 over three counted entries adds 4 to each. An entry reached from two units is
    // listed twice and gets two shares, so the total still comes to extraSpacing.
    const float share = extraSpacing / float(counted.size());
    for (std::size_t at : counted)
        pdx[at] += share;
}

void TQXGraphicInterface::ExpandSpacesInDX(
    const char16_t* str, int length, float* pdx, int spaceCount, float extraSpacing, const std::uint32_t* pOrder)
{
    if (spaceCount <= 0 || QXIsZeroCoord(extraSpacing))
        return;
    float remaining = extraSpacing;
    for (int j = 0; j < length && spaceCount > 0; ++j) {
        if (str[j] != u' ')
            continue;
        // Dividing what is left by the spaces left hands the rounding remainder to the last one.
        // If the text has fewer spaces than spaceCount, the rest is not spent: an extra of 9 for 3
        // with two spaces found adds 3 and 3.
        const float share = remaining / float(spaceCount);
        const std::size_t at = pOrder ? std::size_t(pOrder[j]) : std::size_t(j);
        // A space without a valid entry still uses up its share, so the others do not grow in its
        // place.
        if (at < std::size_t(length))
            pdx[at] += share;
        remaining -= share;
        --spaceCount;
    }
}

void TQXGraphicInterface::ExpandSpacesInCoords(
    const char16_t* str, int length, float* pCoordsL, float* pCoordsR, float* pcp, int spaceCount, float extraSpacing)
{
    if (spaceCount <= 0 || QXIsZeroCoord(extraSpacing))
        return;
    std::vector<int> spaces;
    for (int j = 0; j < length && int(spaces.size()) < spaceCount; ++j)
        if (str[j] == u' ')
            spaces.push_back(j);
    if (spaces.empty())
        return;
    // Each share is the remaining extra over the remaining count, as the advances get them.
    float remaining = extraSpacing;
    // Starts from spaceCount and not from the number of spaces found, so the shares equal those of
    // ExpandSpacesInDX even when the text has fewer.
    int left = spaceCount;
    std::vector<float> shares;
    for (std::size_t k = 0; k < spaces.size(); ++k) {
        const float share = remaining / float(left);
        shares.push_back(share);
        remaining -= share;
        --left;
    }
    WidenUnits(spaces, shares, pCoordsL, pCoordsR, pcp, length);
}

void TQXGraphicInterface::DistributeSpacingInCoords(const char16_t* str, int length, float* pCoordsL, float* pCoordsR,
    float* pcp, float extraSpacing, int leftNoExpIndex, int rightNoExpIndex)
{
    if (QXIsZeroCoord(extraSpacing) || length <= 0)
        return;
    const std::vector<bool> starts = QXNT ? grin::CharStarts(str, length) : std::vector<bool>();
    std::vector<int> counted;
    for (int j = 0; j < length; ++j) {
        // Picks units by the same rules as DistributeSpacingToDX, with equal edges standing for a
        // zero advance. The two choices have to agree, or edges and advances would drift apart.
        if (QXEqualCoords(pCoordsL[j], pCoordsR[j]) || j == leftNoExpIndex || j == rightNoExpIndex)
            continue;
        if (QXNT && !starts[std::size_t(j)])
            continue;
        counted.push_back(j);
    }
    if (counted.empty())
        return;
    WidenUnits(counted, std::vector<float>(counted.size(), extraSpacing / float(counted.size())), pCoordsL, pCoordsR,
        pcp, length);
}

} // namespace folian
