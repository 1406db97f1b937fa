// Character ranges, selection clips and highlight fills, and the justification arithmetic of the shared
// text algorithms.

#include "GraphicsFixture.h"

#include "foundation/fmxQXCoordFuncs.h"

#include <limits>
#include <random>
#include <vector>

using namespace folian;
using namespace folian::testing;

namespace {

using SelectionTest = GraphicsTest;

constexpr float Left = 10; // the item's area starts here
constexpr float TextLeft = 20; // and its text here
constexpr float Top = 10;
constexpr float Bottom = 50;

/// Applies the selection clip, fills the item's area and restores the clip; returns the result.
bool PaintSelection(TQXFMXGraphicInterface& gi, TQXFMXCanvas* qx, const std::u16string& s, int from, int to,
    fw::TAlphaColor color = 0xFF0000FF)
{
    // The clip is saved before it is narrowed, and ApplyTextRangeRegion also receives the saved
    // states. They have to be restored whether or not anything was selected, or the next call
    // would start from a reduced clip.
    TQXRegionSaveStates states;
    gi.SaveMultiClippingRegions(qx, states);
    const bool selected = gi.ApplyTextRangeRegion(
        qx, qx, P(s), L(s), 0, 0, false, false, from, to, Left, TextLeft, Top, 190, Bottom, -1, -1, states);
    // The rectangle is larger than the item on all sides, so whatever turns blue is decided by the
    // clip alone. With nothing selected the clip is unchanged, and filling would paint everything.
    if (selected)
        gi.FillColorRect(qx, {0, 0, 200, 60}, color);
    gi.RestoreMultiClippingRegions(qx, states);
    return selected;
}

// Coordinates are cut to whole pixels and the colour must match exactly, so a pixel that is only
// partly covered does not count. The default y = 30 is halfway between Top and Bottom.
bool Blue(const fw::TBitmap& b, float x, float y = 30)
{
    return b.Pixel(int(x), int(y)) == 0xFF0000FFu;
}

} // namespace

TEST_F(SelectionTest, ClipCoversExactlyTheSelectedGlyphs)
{
    const std::u16string s = u"abcdef";
    // The glyph edges are relative to the start of the text, so the checks below add TextLeft to
    // turn them into canvas positions.
    auto data = GI.GetGlyphDX(QX.get(), P(s), L(s), 0, 0, false, false, false, true, -1, -1);
    const fw::TRectF original = Canvas().ClipBounds();

    TQXRegionSaveStates states;
    GI.SaveMultiClippingRegions(QX.get(), states);
    // A range that ends before it starts (2 to 1) selects nothing: the result is false and the
    // clip is not touched.
    EXPECT_FALSE(GI.ApplyTextRangeRegion(
        QX.get(), QX.get(), P(s), 6, 0, 0, false, false, 2, 1, Left, TextLeft, Top, 190, Bottom, -1, -1, states));
    EXPECT_EQ(Canvas().ClipBounds(), original);
    // Both ends of a range are included, so 0 to 5 is all six units. That counts as selected, but
    // there is nothing to cut away and the clip stays as it was.
    EXPECT_TRUE(GI.ApplyTextRangeRegion(
        QX.get(), QX.get(), P(s), 6, 0, 0, false, false, 0, 5, Left, TextLeft, Top, 190, Bottom, -1, -1, states));
    EXPECT_EQ(Canvas().ClipBounds(), original);

    EXPECT_TRUE(GI.ApplyTextRangeRegion(
        QX.get(), QX.get(), P(s), 6, 0, 0, false, false, 2, 3, Left, TextLeft, Top, 190, Bottom, -1, -1, states));
    const fw::TRectF clip = Canvas().ClipBounds(); // in whole device pixels
    // The clip is reported in whole pixels while the glyph edges are fractions, hence the
    // tolerance of one pixel.
    EXPECT_NEAR(clip.Left, TextLeft + data->PXL[2], 1);
    EXPECT_NEAR(clip.Right, TextLeft + data->PXR[3], 1);
    EXPECT_EQ(clip.Top, Top);
    // Undoes the clip of c and d before PaintSelection saves the state again; otherwise the nested
    // save would take the narrowed clip for the original.
    GI.RestoreMultiClippingRegions(QX.get(), states);

    // Painted: only c and d.
    EXPECT_TRUE(PaintSelection(GI, QX.get(), s, 2, 3));
    // The first probe is the middle of the c and d block, the other two lie one pixel outside its
    // left and right edges.
    EXPECT_TRUE(Blue(Bitmap, TextLeft + (data->PXL[2] + data->PXR[3]) / 2));
    EXPECT_FALSE(Blue(Bitmap, TextLeft + data->PXL[2] - 1));
    EXPECT_FALSE(Blue(Bitmap, TextLeft + data->PXR[3] + 1));
    EXPECT_EQ(Canvas().ClipBounds(), original);

    // From the first unit the clip reaches far left of the glyphs.
    GI.SaveMultiClippingRegions(QX.get(), states);
    GI.ApplyTextRangeRegion(
        QX.get(), QX.get(), P(s), 6, 0, 0, false, false, 0, 1, Left, TextLeft, Top, 190, Bottom, -1, -1, states);
    // Left - 1000 is -990. The clip cannot grow beyond the one already set, so the larger of the
    // two left edges is expected.
    EXPECT_EQ(Canvas().ClipBounds().Left, std::max(original.Left, Left - 1000));
    GI.RestoreMultiClippingRegions(QX.get(), states);
}

TEST_F(SelectionTest, MixedDirectionSelectionPaintsSeparateSegments)
{
    // Visually: a b c _ ג ב א _ d e f. Selecting c, the blank, א and ב leaves ג unselected between them.
    const std::u16string s = u"abc \u05D0\u05D1\u05D2 def";
    auto data = GI.GetGlyphDX(QX.get(), P(s), L(s), 0, 0, false, false, false, true, -1, -1);
    TQXCoordRangeRecord coords;
    // Units 2 to 5 are c, the blank, the first and the second Hebrew letter. On screen c and the
    // blank touch and the two letters touch, but the third letter stands between these blocks, so
    // the chain has exactly two records.
    GI.GetTextRangeCoords(QX.get(), P(s), L(s), 0, 0, false, false, 2, 5, coords, -1, -1);
    ASSERT_NE(coords.PNext, nullptr);
    EXPECT_EQ(coords.PNext->PNext, nullptr);

    const fw::TRectF original = Canvas().ClipBounds();
    EXPECT_TRUE(PaintSelection(GI, QX.get(), s, 2, 5));
    // Takes a logical index and gives the middle of that unit's box on the canvas, so the checks
    // need not know where the reordered letters stand.
    auto mid = [&](int i) { return TextLeft + (data->PXL[std::size_t(i)] + data->PXR[std::size_t(i)]) / 2; };
    EXPECT_TRUE(Blue(Bitmap, mid(2)));
    EXPECT_TRUE(Blue(Bitmap, mid(4)));
    EXPECT_TRUE(Blue(Bitmap, mid(5)));
    EXPECT_FALSE(Blue(Bitmap, mid(1)));
    EXPECT_FALSE(Blue(Bitmap, mid(6)));
    EXPECT_FALSE(Blue(Bitmap, mid(7)));
    EXPECT_FALSE(Blue(Bitmap, mid(8)));
    // The clip ends at 190, although the fill in PaintSelection goes on to 200.
    EXPECT_FALSE(Blue(Bitmap, 195)); // outside the item
    EXPECT_EQ(Canvas().ClipBounds(), original);
    Bitmap.SaveToFile("/tmp/folian-mixed-selection.png", "png");
}

TEST_F(SelectionTest, HighlightFillsTheGapOnceAndEachSegment)
{
    class TFills : public TQXFMXGraphicInterface {
    public:
        // Records the rectangle and paints nothing, so the test can check the number, order and
        // exact edges of the fills instead of pixels.
        void FillRectAlpha(TQXFMXCanvas*, const fw::TRectF& r, fw::TAlphaColor, std::uint8_t) override
        {
            Rects.push_back(r);
        }
        std::vector<fw::TRectF> Rects;
    } gi;
    auto qx = gi.InitDrawing(&Canvas(), true);
    const std::u16string s = u"abcdef";
    auto data = gi.GetGlyphDX(qx.get(), P(s), L(s), 0, 0, false, false, false, true, -1, -1);
    // The item starts at 10 and its text at 15. Because the range begins with the first unit, the
    // gap between them belongs to the highlight too.
    gi.FillTextRangeRegion(
        qx.get(), qx.get(), P(s), L(s), 0, 0, false, false, 0, 2, 10, 15, Top, 0, Bottom, -1, -1, 0xFF00FF00, 128);
    ASSERT_EQ(gi.Rects.size(), 2u);
    // Units 0 to 2 touch, so they come as one rectangle; the gap from 10 to 15 follows as a second
    // one and does not overlap it, which matters because a translucent fill would show darker
    // where it is laid twice.
    EXPECT_FLOAT_EQ(gi.Rects[0].Left, 15 + data->PXL[0]);
    EXPECT_FLOAT_EQ(gi.Rects[0].Right, 15 + data->PXR[2]);
    EXPECT_EQ(gi.Rects[1], (fw::TRectF{10, Top, 15, Bottom}));

    // Ranges outside the text or an empty text fill nothing and read nothing beyond the text.
    gi.Rects.clear();
    // The first call claims a range in a text of length 0, the second a range that starts behind
    // the last of six units.
    gi.FillTextRangeRegion(
        qx.get(), qx.get(), P(s), 0, 0, 0, false, false, 0, 3, 10, 15, Top, 0, Bottom, -1, -1, 0xFF00FF00, 128);
    gi.FillTextRangeRegion(
        qx.get(), qx.get(), P(s), L(s), 0, 0, false, false, 7, 9, 10, 15, Top, 0, Bottom, -1, -1, 0xFF00FF00, 128);
    EXPECT_TRUE(gi.Rects.empty());
    TQXRegionSaveStates states;
    gi.SaveMultiClippingRegions(qx.get(), states);
    EXPECT_FALSE(gi.ApplyTextRangeRegion(
        qx.get(), qx.get(), P(s), 0, 0, 0, false, false, 0, 0, 10, 15, Top, 100, Bottom, -1, -1, states));
    gi.RestoreMultiClippingRegions(qx.get(), states);
    gi.DoneDrawing(std::move(qx), true);
}

TEST(Justification, SpreadingOverSpacesAndGlyphs)
{
    const char16_t* text = u"a b c";
    float dx[5] = {1, 1, 1, 1, 1};
    // An extra of 5 over two blanks is 2.5 each, so both go from 1 to 3.5 and the letters keep
    // their widths.
    TQXGraphicInterface::ExpandSpacesInDX(text, 5, dx, 2, 5, nullptr);
    EXPECT_EQ(std::vector<float>(dx, dx + 5), (std::vector<float>{1, 3.5f, 1, 3.5f, 1}));
    float one[5] = {1, 1, 1, 1, 1};
    // The count limits how many blanks are widened: with a count of 1 the first blank takes all 5
    // and the second stays at 1.
    TQXGraphicInterface::ExpandSpacesInDX(text, 5, one, 1, 5, nullptr);
    EXPECT_EQ(std::vector<float>(one, one + 5), (std::vector<float>{1, 6, 1, 1, 1}));

    float glyphs[5] = {2, 0, 2, 2, 2};
    // The index 0 excludes the first unit, and -1 excludes none. Unit 1 has no width and is
    // skipped as well, so the amount of 3 is divided by the three remaining units, 1 each.
    TQXGraphicInterface::DistributeSpacingToDX(u"abcde", 5, glyphs, 3, 0, -1, nullptr);
    EXPECT_EQ(std::vector<float>(glyphs, glyphs + 5), (std::vector<float>{2, 0, 3, 3, 3}));
    float none[2] = {2, 2};
    // Both units are excluded here, so there is nobody to share the amount and no division by zero
    // may come of it.
    TQXGraphicInterface::DistributeSpacingToDX(u"ab", 2, none, 3, 0, 1, nullptr);
    EXPECT_EQ(none[0], 2);
    EXPECT_EQ(none[1], 2);
    // With an order map the advances are found through it; a pair's second unit is no character start.
    float ordered[3] = {2, 2, 2};
    const std::uint32_t order[3] = {2, 1, 0};
    // The map sends unit 0 to advance 2 and the letter a, unit 2, to advance 0. These two
    // character starts get 1 each; advance 1 belongs to the second half of the pair and stays at
    // 2.
    TQXGraphicInterface::DistributeSpacingToDX(u"\U0001F600a", 3, ordered, 2, -1, -1, order);
    EXPECT_EQ(std::vector<float>(ordered, ordered + 3), (std::vector<float>{3, 2, 3}));

    struct TCase {
        int Spacing;
        std::vector<float> Before, After;
    };
    // Units without width stay at 0, and the others shrink to no less than 1. With -3, the widths
    // 2, 5 and 3 would be -1, 2 and 0, and so become 1, 2 and 1.
    const TCase cases[] = {
        {-3, {2, 5, 0, 3}, {1, 2, 0, 1}}, {2, {2, 0, 1}, {4, 0, 3}}, {0, {2, 0}, {2, 0}},
        {std::numeric_limits<int>::min(), {2, 0}, {1, 0}}, // a spacing that has no negation in int
    };
    for (const TCase& c : cases) {
        std::vector<float> a = c.Before;
        // The increment has to be asked for first, because ExpandCharAdvanceWidths changes the
        // same array. It must foretell the change with the lower limit of 1 applied: -6 in the
        // first case, not -9.
        const float increment
            = TQXGraphicInterface::GetCharAdvanceWidthsIncrement(nullptr, int(a.size()), a.data(), float(c.Spacing));
        TQXGraphicInterface::ExpandCharAdvanceWidths(nullptr, int(a.size()), a.data(), c.Spacing);
        EXPECT_EQ(a, c.After);
        float change = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            change += a[i] - c.Before[i];
        EXPECT_FLOAT_EQ(increment, change);
    }
    float pair[3] = {4, 0, 4};
    TQXGraphicInterface::ExpandCharAdvanceWidths(u"\U0001F600a", 3, pair, 1);
    EXPECT_EQ(std::vector<float>(pair, pair + 3), (std::vector<float>{5, 0, 5}));
}

namespace {

/// Widening as the edges are defined: each unit in turn pushes every edge right of its current left edge.
void ReferenceWiden(std::vector<float>& l, std::vector<float>& r, std::vector<float>& c, const std::vector<int>& units,
    const std::vector<float>& shares)
{
    for (std::size_t k = 0; k < units.size(); ++k) {
        // The left edge is read anew for each unit, since earlier units may have moved it, and
        // copied before the loop changes l. The unit's own left edge is not greater than x, so it
        // stays while its right edge moves: a box from 5 to 8 widened by 2 ends at 10, and a box
        // starting at 8 then starts at 10.
        const double x = l[std::size_t(units[k])];
        for (auto* v : {&l, &r, &c})
            for (float& e : *v)
                if (e > x + 0.001)
                    e += shares[k];
    }
}

/// Invisible characters closed up as defined: each in turn pulls every edge right of its left edge back by
/// its width.
void ReferenceCloseUp(const std::u16string& text, std::vector<float>& l, std::vector<float>& r)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\u00AD')
            continue;
        // Width and left edge are copied before the loops below, which overwrite both arrays.
        // Edges equal to x stay, so the box of the character ends with zero width at its own left
        // edge.
        const float w = r[i] - l[i];
        if (QXIsZeroCoord(w))
            continue;
        const double x = l[i];
        for (auto* v : {&l, &r})
            for (float& e : *v)
                if (QXLessCoords(x, e))
                    e -= w;
    }
}

/// Equal but for the rounding of sums made in another order, far below the coordinate tolerance.
void ExpectSameEdges(const std::vector<float>& actual, const std::vector<float>& expected)
{
    // ASSERT_EQ leaves this helper when the lengths differ, so the loop cannot index past the end
    // of the shorter array.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3) << "edge " << i;
}

} // namespace

TEST(Justification, EdgesMoveAsIfWidenedOneAtATime)
{
    // The fixed seed gives the same 200 runs each time, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // A run with blanks, partly reversed as a mixed-direction run would be.
        const int n = 5 + int(random() % 60);
        std::u16string text;
        const auto size = static_cast<std::size_t>(n);
        std::vector<float> l(size), r(size), c(size + 1), widths(size);
        for (int i = 0; i < n; ++i) {
            const auto kind = random() % 8;
            text += kind < 2 ? u' ' : kind == 2 ? u'\u00AD' : u'x';
            // About a third of the units get no width, the others 1 to 9. Boxes without width are
            // the delicate ones, because several edges then share one position.
            widths[std::size_t(i)] = float(random() % 3 == 0 ? 0 : 1 + random() % 9);
        }
        const int reverseFrom = int(random() % std::size_t(n));
        float x = 0;
        for (int i = 0; i < n; ++i) {
            l[std::size_t(i)] = x;
            x += widths[std::size_t(i)];
            r[std::size_t(i)] = x;
        }
        // Both arrays are reversed from the same index, so left and right edges still belong
        // together and the boxes still cover the same stretch without gaps; only their assignment
        // to units changes.
        std::reverse(l.begin() + reverseFrom, l.end());
        std::reverse(r.begin() + reverseFrom, r.end());
        for (int i = 0; i <= n; ++i)
            c[std::size_t(i)] = i < n ? l[std::size_t(i)] : x;

        const int spaceCount = 1 + int(random() % 5);
        // Condensing too: negative amounts that may carry edges past others.
        const float extra = float(int(random() % 30) - 9);
        std::vector<int> spaces;
        // The count may exceed the blanks in the text, and the list then stays shorter than the
        // count.
        for (int i = 0; i < n && int(spaces.size()) < spaceCount; ++i)
            if (text[std::size_t(i)] == u' ')
                spaces.push_back(i);
        std::vector<float> shares;
        float remaining = extra;
        for (std::size_t k = 0; k < spaces.size(); ++k) {
            // Each blank takes an equal part of what is left for the blanks still expected. With
            // an extra of 20, a count of 4 and two blanks in the text, both get 5 and the other 10
            // are not handed out.
            shares.push_back(remaining / float(spaceCount - int(k)));
            remaining -= shares.back();
        }
        // Both the reference and the tested function work in place, so each gets copies and the
        // original edges serve all three comparisons.
        auto el = l, er = r, ec = c;
        ReferenceWiden(el, er, ec, spaces, shares);
        auto al = l, ar = r, ac = c;
        TQXGraphicInterface::ExpandSpacesInCoords(text.c_str(), n, al.data(), ar.data(), ac.data(), spaceCount, extra);
        ExpectSameEdges(al, el);
        ExpectSameEdges(ar, er);
        ExpectSameEdges(ac, ec);

        std::vector<int> glyphs;
        for (int i = 0; i < n; ++i)
            if (l[std::size_t(i)] != r[std::size_t(i)] && i != 0)
                glyphs.push_back(i);
        auto gl = l, gr = r, gc = c;
        if (!glyphs.empty())
            ReferenceWiden(gl, gr, gc, glyphs, std::vector<float>(glyphs.size(), extra / float(glyphs.size())));
        auto dl = l, dr = r, dc = c;
        TQXGraphicInterface::DistributeSpacingInCoords(text.c_str(), n, dl.data(), dr.data(), dc.data(), extra, 0, -1);
        ExpectSameEdges(dl, gl);
        ExpectSameEdges(dr, gr);
        ExpectSameEdges(dc, gc);

        auto cl = l, cr = r;
        ReferenceCloseUp(text, cl, cr);
        auto hl = l, hr = r;
        // Uses the unwidened edges again, so this comparison does not depend on the two before it.
        TQXGraphicInterface::AdjustCoordArrayBiDi(text.c_str(), n, hl.data(), hr.data());
        ExpectSameEdges(hl, cl);
        ExpectSameEdges(hr, cr);
    }
}

TEST(Justification, InvisibleCharactersCloseUp)
{
    // a, soft hyphen, b: the hyphen's box goes to zero and b closes the gap.
    std::vector<float> l{0, 5, 8}, r{5, 8, 12};
    TQXGraphicInterface::AdjustCoordArrayBiDi(u"a\u00ADb", 3, l.data(), r.data());
    EXPECT_EQ(l, (std::vector<float>{0, 5, 5}));
    EXPECT_EQ(r, (std::vector<float>{5, 5, 9}));

    std::vector<float> right{5, 8, 12};
    // This variant knows right edges only, and the one before stands in for the left edge: the
    // hyphen is 8 - 5 = 3 wide, so 8 becomes 5 and 12 becomes 9. Below, the hyphen comes first and
    // its left edge is 0.
    TQXGraphicInterface::AdjustCoordArray(u"a\u00ADb", 3, right.data());
    EXPECT_EQ(right, (std::vector<float>{5, 5, 9}));
    std::vector<float> first{3, 8};
    TQXGraphicInterface::AdjustCoordArray(u"\u00ADb", 2, first.data());
    EXPECT_EQ(first, (std::vector<float>{0, 5}));
}

TEST(Justification, RangeChainsAreClampedAndMerged)
{
    TCustomQXGlyphDXData data;
    data.PXL = {0, 10, 20, 30};
    data.PXR = {10, 20, 30, 40};
    TQXCoordRangeRecord coords;
    // The range is cut to units 0 to 3. Their boxes touch one another, so they merge into one
    // record from 0 to 40.
    TQXGraphicInterface::DoGetTextRangeCoords(-5, 99, data, coords, true);
    EXPECT_EQ(coords.Left, 0);
    EXPECT_EQ(coords.Right, 40);
    EXPECT_EQ(coords.PNext, nullptr);

    data.PXL = {0, 30, 10};
    data.PXR = {10, 40, 20};
    TQXGraphicInterface::DoGetTextRangeCoords(0, 1, data, coords, true);
    ASSERT_NE(coords.PNext, nullptr);
    EXPECT_EQ(coords.PNext->Left, 30);
    // With the last argument false the chain is kept and extended. The box from 10 to 20 touches
    // the first record, which ends at 10, yet it is appended as a third one.
    TQXGraphicInterface::DoGetTextRangeCoords(2, 2, data, coords, false);
    ASSERT_NE(coords.PNext->PNext, nullptr);
    EXPECT_EQ(coords.PNext->PNext->Left, 10);
    TQXGraphicInterface::FreeAdditionalCoordRangeRecords(coords);
    EXPECT_EQ(coords.PNext, nullptr);

    TCustomQXGlyphDXData empty;
    coords = {7, 8};
    // Without any units there is nothing to report, so the record keeps its old values even though
    // a new chain was asked for.
    TQXGraphicInterface::DoGetTextRangeCoords(0, 3, empty, coords, true);
    EXPECT_EQ(coords.Left, 7);

    // A run reordered at every unit makes a chain as long as itself; it is freed without deep recursion.
    TCustomQXGlyphDXData scattered;
    for (int i = 0; i < 200000; ++i) {
        // Even units run up from 0 and odd ones come down from 799,998. The boxes are 1 wide with
        // gaps between them, so no two merge and each unit makes a record. All values are whole
        // numbers below 2^24 and therefore exact in a float.
        const float x = float(i % 2 == 0 ? i : 400000 - i) * 2;
        scattered.PXL.push_back(x);
        scattered.PXR.push_back(x + 1);
    }
    TQXGraphicInterface::DoGetTextRangeCoords(0, 199999, scattered, coords, true);
    int records = 0;
    // A record owns the next one, so the walk borrows plain pointers and leaves the chain intact
    // for the call that frees it.
    for (const TQXCoordRangeRecord* r = &coords; r; r = r->PNext.get())
        ++records;
    EXPECT_EQ(records, 200000);
    TQXGraphicInterface::FreeAdditionalCoordRangeRecords(coords);
    EXPECT_EQ(coords.PNext, nullptr);
}
