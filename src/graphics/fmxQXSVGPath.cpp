/*
 * Turns SVG path text into path calls on a canvas, and holds the collection and property classes
 * that store such text with its view box. The work is split in two: a reader resolves the commands
 * into segments with absolute view-box points, and `MakePath` later maps those segments onto a
 * rectangle at an angle, so one figure serves any size and rotation. Reading ends at the first
 * thing that is not understood, and the segments found until then remain. The cache holds a single
 * figure and reads again only when the text or the view box differs.
 */
#include "graphics/fmxQXSVGPath.h"

#include "framework/streaming/fwProperties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>

namespace folian {

// Path data ------------------------------------------------------------------------------------------

namespace {

using TPoint = TQXSVGPathFigure::TPoint;
using TSegment = TQXSVGPathFigure::TSegment;

TPoint operator+(TPoint a, TPoint b)
{
    return {a.X + b.X, a.Y + b.Y};
}

/// Reads path data into the segments of a figure, in view-box units.
class TSVGPathReader {
public:
    // Commas become blanks here, so the code below has one separator to deal with. The current
    // point starts at the left bottom corner of the view box, from which a relative first command
    // is measured: with a view box from 0,0 to 24,24, "m2-3" moves to 2,21.
    TSVGPathReader(fw::UnicodeView data, const TQXIntRect& viewBox, std::vector<TSegment>& segments)
        : FSegments(segments)
    {
        FData.reserve(data.size());
        for (char16_t c : data)
            FData.push_back(c == u',' ? u' ' : c);
        FCurrent = {double(viewBox.Left), double(viewBox.Bottom)};
        FFigureStart = FCurrent;
    }

    // Each command must consume its operands and the blanks behind them, because the next
    // character is taken as a command letter.
    void Run()
    {
        while (FPos < FData.size()) {
            char16_t c = FData[FPos++];
            if (!Command(c))
                break;
        }
    }

private:
    /// Runs one command; false when reading ends.
    bool Command(char16_t c)
    {
        // Lower-case letters measure from the current point, upper-case ones from the origin of
        // the view-box coordinates.
        bool relative = c >= u'a' && c <= u'z';
        switch (c) {
        case u'M':
        case u'm':
            return MoveAndLines(relative);
        case u'L':
        case u'l':
            return Repeat([&] { return Lines(relative); });
        case u'H':
        case u'h':
            return Single(relative, true);
        case u'V':
        case u'v':
            return Single(relative, false);
        case u'C':
        case u'c':
            return Repeat([&] { return Cubic(relative); });
        case u'Q':
        case u'q':
            return Repeat([&] { return Quadratic(relative); });
        case u'T':
        case u't':
            return Repeat([&] { return SmoothQuadratic(relative); });
        case u'Z':
        case u'z':
            Add(TSegment::Close);
            // Closing returns to the start of the figure, and a relative command after it is
            // measured from there.
            FCurrent = FFigureStart;
            SkipBlanks();
            // Another figure is opened only when at least two characters remain; a single one left
            // over could not draw anything.
            if (FData.size() - FPos > 1)
                Add(TSegment::StartFigure);
            return true;
        default:
            return false;
        }
    }

    /// At most one blank, an optional "-", then the longest run of digits and dots.
    std::optional<double> Number()
    {
        if (FPos < FData.size() && FData[FPos] == u' ')
            ++FPos;
        std::string run;
        // A minus sign also separates numbers: "10-5" is read as 10 and then -5.
        if (FPos < FData.size() && FData[FPos] == u'-')
            run.push_back(char(FData[FPos++]));
        while (FPos < FData.size() && ((FData[FPos] >= u'0' && FData[FPos] <= u'9') || FData[FPos] == u'.'))
            run.push_back(char(FData[FPos++]));
        double value = 0;
        // `from_chars` expects a dot as decimal separator whatever the locale is. The whole run
        // has to convert: "1.5" is a number, while "1.2.3", a lone "-" and a run without
        // characters fail, and that failure ends the reading.
        auto [end, error] = std::from_chars(run.data(), run.data() + run.size(), value, std::chars_format::fixed);
        if (error != std::errc() || end != run.data() + run.size())
            return std::nullopt;
        return value;
    }

    std::optional<TPoint> Pair(bool relative)
    {
        auto x = Number();
        if (!x)
            return std::nullopt;
        auto y = Number();
        if (!y)
            return std::nullopt;
        TPoint p{*x, *y};
        return relative ? p + FCurrent : p;
    }

    void SkipBlanks()
    {
        while (FPos < FData.size() && FData[FPos] == u' ')
            ++FPos;
    }

    bool AtLetter() const
    {
        if (FPos >= FData.size())
            return false;
        char16_t c = FData[FPos];
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    }

    /// One group, then more until the next letter. The end of the data asks for another group, which
    /// fails and ends the reading.
    template <class Group> bool Repeat(Group group)
    {
        // A letter may be followed by several groups: "L1 1 2 2" draws two lines. Each group has
        // to skip its trailing blanks, since `AtLetter` looks at the current character only and a
        // blank before the next letter would be taken for the start of another group.
        do {
            if (!group())
                return false;
        } while (!AtLetter());
        return true;
    }

    bool MoveAndLines(bool relative)
    {
        auto p = Pair(relative);
        if (!p)
            return false;
        // The start is stored as well, because a later close returns to it. Pairs after the first
        // are lines, measured from the new point when relative: "m1 1 2 2" from 0,0 moves to 1,1
        // and draws a line to 3,3.
        FCurrent = FFigureStart = *p;
        Add(TSegment::Move, {*p});
        SkipBlanks();
        while (!AtLetter())
            if (!Lines(relative))
                return false;
        return true;
    }

    bool Lines(bool relative)
    {
        auto p = Pair(relative);
        if (!p)
            return false;
        LineTo(*p);
        SkipBlanks();
        return true;
    }

    bool Single(bool relative, bool horizontal)
    {
        auto v = Number();
        if (!v)
            return false;
        // Starts from the current point so that the other coordinate is kept: from 4,7, "h3" leads
        // to 7,7 and "V3" to 4,3.
        TPoint p = FCurrent;
        (horizontal ? p.X : p.Y) = relative ? (horizontal ? p.X : p.Y) + *v : *v;
        LineTo(p);
        SkipBlanks();
        return true;
    }

    bool Cubic(bool relative)
    {
        TPoint start = FCurrent;
        TPoint p[3];
        for (auto& point : p) {
            auto read = Pair(false);
            if (!read)
                return false;
            // All three points are relative to the start of the curve, not to each other: from
            // 10,10, "c1 0 2 1 3 3" gives 11,10, then 12,11, then 13,13.
            point = relative ? *read + start : *read;
        }
        CurveTo(p[0], p[1], p[2]);
        FControl = p[0];
        SkipBlanks();
        return true;
    }

    bool Quadratic(bool relative)
    {
        TPoint start = FCurrent;
        auto control = Pair(false);
        if (!control)
            return false;
        auto end = Pair(false);
        if (!end)
            return false;
        // As with the cubic form, the control point and the end are both measured from the start
        // of the curve.
        TPoint q = relative ? *control + start : *control;
        TPoint e = relative ? *end + start : *end;
        QuadraticTo(q, e);
        SkipBlanks();
        return true;
    }

    bool SmoothQuadratic(bool relative)
    {
        auto end = Pair(relative);
        if (!end)
            return false;
        // Without an earlier curve the current point serves as the control point.
        TPoint stored = FControl.value_or(FCurrent);
        // Mirrors the stored control point at the current point: stored 5,10 and current 10,0 give
        // 15,-10. `QuadraticTo` stores the result in turn, so a chain of these commands mirrors
        // from one curve to the next.
        TPoint q{2 * FCurrent.X - stored.X, 2 * FCurrent.Y - stored.Y};
        QuadraticTo(q, *end);
        SkipBlanks();
        return true;
    }

    // Segments know cubic curves only, so the quadratic one is converted without changing its
    // shape: each cubic control point lies two thirds of the way from an end point to `q`. From
    // 0,0 over 3,6 to 6,0 the controls are 2,4 and 4,4. What is kept for a following smooth curve
    // is `q` itself, not a converted point.
    void QuadraticTo(TPoint q, TPoint e)
    {
        TPoint s = FCurrent;
        TPoint c1{s.X + 2.0 / 3 * (q.X - s.X), s.Y + 2.0 / 3 * (q.Y - s.Y)};
        TPoint c2{e.X + 2.0 / 3 * (q.X - e.X), e.Y + 2.0 / 3 * (q.Y - e.Y)};
        CurveTo(c1, c2, e);
        FControl = q;
    }

    // The current point has to move with every segment that is added, because relative commands
    // and smooth curves are measured from it.
    void LineTo(TPoint p)
    {
        FCurrent = p;
        Add(TSegment::Line, {p});
    }

    void CurveTo(TPoint c1, TPoint c2, TPoint e)
    {
        FCurrent = e;
        Add(TSegment::Curve, {c1, c2, e});
    }

    // The points fill the front of the segment's fixed array. `std::copy` does not check its
    // bound; the callers pass three points at most, for a curve.
    void Add(TSegment::TKind kind, std::initializer_list<TPoint> points = {})
    {
        TSegment segment{.Kind = kind};
        std::copy(points.begin(), points.end(), segment.Points);
        FSegments.push_back(segment);
    }

    // The figure's own vector, filled in place, so it must outlive the reader.
    std::vector<TSegment>& FSegments;
    std::u16string FData;
    std::size_t FPos = 0;
    TPoint FCurrent;
    // Set by a move command, and read when the figure is closed.
    TPoint FFigureStart;
    // In absolute view-box units; without a value until the first curve.
    std::optional<TPoint> FControl;
};

} // namespace

/// Maps view-box points onto the target rectangle, rotated about the view box's centre.
class TQXSVGPathFigure::TMap {
public:
    // The angle is in radians. Its sine and cosine are taken once, as the map is applied to every
    // point of the path.
    TMap(const fw::TRectF& rect, const TQXIntRect& viewBox, double angle)
        : FRect(rect), FViewBox(viewBox), FCos(std::cos(angle)), FSin(std::sin(angle)), FAngle(angle)
    {
    }

    /// Canvas units of a view-box point; nothing when they are not finite.
    std::optional<fw::TPointF> operator()(TPoint p) const
    {
        double x = p.X, y = p.Y;
        if (FAngle != 0) {
            double cx = (double(FViewBox.Left) + FViewBox.Right) / 2;
            double cy = (double(FViewBox.Top) + FViewBox.Bottom) / 2;
            // The rotation happens in view-box units, before scaling, so in a rectangle of other
            // proportions the turned shape is stretched along the canvas axes. In a view box from
            // 0,0 to 24,24 a quarter turn takes 24,12 to 12,24.
            x = cx + (p.X - cx) * FCos - (p.Y - cy) * FSin;
            y = cy + (p.X - cx) * FSin + (p.Y - cy) * FCos;
        }
        // The view box comes from files: its extent is taken in double, where no corner can overflow it.
        auto sx = float((x - FViewBox.Left) * (FRect.Right - FRect.Left) / (double(FViewBox.Right) - FViewBox.Left));
        auto sy = float((y - FViewBox.Top) * (FRect.Bottom - FRect.Top) / (double(FViewBox.Bottom) - FViewBox.Top));
        // With a view box 24 wide and a rectangle from 10 to 58, x = 6 is scaled by 48 / 24 to 12
        // and lands at 22.
        fw::TPointF mapped{FRect.Left + sx, FRect.Top + sy};
        if (!std::isfinite(mapped.X) || !std::isfinite(mapped.Y))
            return std::nullopt;
        return mapped;
    }

private:
    fw::TRectF FRect;
    TQXIntRect FViewBox;
    double FCos;
    double FSin;
    double FAngle;
};

TQXSVGPathFigure::TQXSVGPathFigure(fw::UnicodeView path, const TQXIntRect& viewBox) : FViewBox(viewBox)
{
    // A view box without width or height gives no scale, so its text is not read and the figure
    // stays without segments. Reversed sides are accepted, since only equality is tested.
    if (viewBox.Right != viewBox.Left && viewBox.Bottom != viewBox.Top)
        TSVGPathReader(path, viewBox, FSegments).Run();
}

void TQXSVGPathFigure::MakePath(
    TQXFMXCanvas* canvas, TQXGraphicInterface& graphicInterface, const fw::TRectF& rect, double angle) const
{
    graphicInterface.BeginPath(canvas);
    // The map divides by both extents, so it is made only when neither is zero. `BeginPath` and
    // `EndPath` run as a pair in either case.
    if (FViewBox.Right != FViewBox.Left && FViewBox.Bottom != FViewBox.Top) {
        // The first figure is opened here; later ones come from the `StartFigure` segments that
        // the reader adds after a close.
        graphicInterface.PathStartFigure(canvas);
        const TMap map(rect, FViewBox, angle);
        for (const TSegment& segment : FSegments)
            if (!MakeSegment(canvas, graphicInterface, map, segment))
                break;
    }
    graphicInterface.EndPath(canvas);
}

bool TQXSVGPathFigure::MakeSegment(
    TQXFMXCanvas* canvas, TQXGraphicInterface& graphicInterface, const TMap& map, const TSegment& segment)
{
    // A segment with a point beyond the canvas's numbers ends the path: nothing of it is added.
    switch (segment.Kind) {
    case TSegment::Move:
    case TSegment::Line: {
        const auto m = map(segment.Points[0]);
        if (!m)
            return false;
        if (segment.Kind == TSegment::Move)
            graphicInterface.PathMoveTo(canvas, m->X, m->Y);
        else
            graphicInterface.PathAddLineTo(canvas, m->X, m->Y);
        return true;
    }
    case TSegment::Curve: {
        // All three points are mapped before the canvas gets any of them, so a curve is added
        // whole or not at all.
        const auto m1 = map(segment.Points[0]), m2 = map(segment.Points[1]), m = map(segment.Points[2]);
        if (!m1 || !m2 || !m)
            return false;
        graphicInterface.PathAddBezierTo(canvas, *m1, *m2, *m);
        return true;
    }
    case TSegment::Close:
        graphicInterface.PathCloseFigure(canvas);
        return true;
    case TSegment::StartFigure:
        graphicInterface.PathStartFigure(canvas);
        return true;
    }
    return false;
}

// Reads the text anew on each call; for a path that is drawn repeatedly, `TQXSVGPathFigureCache`
// avoids that.
void MakePathFromSVGPath(TQXFMXCanvas* canvas, TQXGraphicInterface& graphicInterface, const fw::TRectF& rect,
    fw::UnicodeView path, const TQXIntRect& viewBox, double angle)
{
    TQXSVGPathFigure(path, viewBox).MakePath(canvas, graphicInterface, rect, angle);
}

// The reference is good only until a call with another path or view box, which replaces the held
// figure. Alternating between two paths on one cache therefore reads the text every time.
const TQXSVGPathFigure& TQXSVGPathFigureCache::Get(fw::UnicodeView path, const TQXIntRect& viewBox)
{
    if (!FFigure || FPath != path || FFigure->ViewBox() != viewBox) {
        FFigure.emplace(path, viewBox);
        FPath.assign(path);
    }
    return *FFigure;
}

// Collections ----------------------------------------------------------------------------------------

TQXSVGPathCollectionItem::TQXSVGPathCollectionItem(fw::TCollection* collection) : fw::TCollectionItem(collection) { }

void TQXSVGPathCollectionItem::Publish(fw::Properties<TQXSVGPathCollectionItem>& table)
{
    table.Add("Path", &TQXSVGPathCollectionItem::Path).Stored(&TQXSVGPathCollectionItem::IsPathStored);
    table.Add("Name", &TQXSVGPathCollectionItem::Name).Stored(&TQXSVGPathCollectionItem::IsNameStored);
    table.Add("ViewBox", &TQXSVGPathCollectionItem::ViewBox);
}

void TQXSVGPathCollectionItem::Assign(const fw::TPersistent* source)
{
    if (auto* item = dynamic_cast<const TQXSVGPathCollectionItem*>(source)) {
        Path = item->Path;
        Name = item->Name;
        // The values are copied into this item's own view box object, so the two items do not
        // share one.
        FViewBox->Assign(item->ViewBox());
        return;
    }
    Inherited::Assign(source);
}

fw::UnicodeString TQXSVGPathCollectionItem::DisplayName() const
{
    return Name.empty() ? Inherited::DisplayName() : Name;
}

TQXSVGPathCollection::TQXSVGPathCollection(fw::TPersistent* owner)
    : fw::TCollection(fw::ClassOf<TQXSVGPathCollectionItem>(), owner)
{
}

TQXSVGPathCollectionItem* TQXSVGPathCollection::Add()
{
    // The cast relies on the item class that the constructor hands to the base collection.
    return static_cast<TQXSVGPathCollectionItem*>(fw::TCollection::Add());
}

TQXSVGPathCollectionItem* TQXSVGPathCollection::Items(int index) const
{
    return fw::ItemAs<TQXSVGPathCollectionItem>(*this, index);
}

void TQXSVGPathCollection::SetItems(int index, const TQXSVGPathCollectionItem* value)
{
    // Copies the content into the item already at `index`; the item itself stays in place and
    // `value` remains the caller's.
    Items(index)->Assign(value);
}

int TQXSVGPathCollection::Find(fw::UnicodeView name) const
{
    // Among items with the same name the first one is found, and the later ones can be reached by
    // index only.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name == name)
            return i;
    return -1;
}

TQXSVGPathCollectionItem* TQXSVGPathCollection::FindItem(fw::UnicodeView name) const
{
    int index = Find(name);
    return index < 0 ? nullptr : Items(index);
}

void TQXSVGPathCollection::AddFrom(const TQXSVGPathCollection& collection, bool overrideExistingItems)
{
    for (int i = 0; i < collection.Count(); ++i) {
        auto* source = collection.Items(i);
        // The search covers items added earlier in this same loop, so two source items of one name
        // end up as a single new item: with the content of the first, or of the last when
        // overriding.
        if (auto* existing = FindItem(source->Name)) {
            if (overrideExistingItems)
                existing->Assign(source);
        } else {
            Add()->Assign(source);
        }
    }
}

// Properties -----------------------------------------------------------------------------------------

void TCustomQXSVGProperty::Publish(fw::Properties<TCustomQXSVGProperty>& table)
{
    table.Add("Path", &TCustomQXSVGProperty::Path).Stored(&TCustomQXSVGProperty::IsPathStored);
    table.Add("ViewBox", &TCustomQXSVGProperty::ViewBox);
}

void TCustomQXSVGProperty::Assign(const fw::TPersistent* source)
{
    if (auto* property = dynamic_cast<const TCustomQXSVGProperty*>(source)) {
        Path = property->Path;
        // The value is copied although this class does not publish it, so descendants that do
        // publish it keep their state on assignment.
        FActive = property->FActive;
        FViewBox->Assign(property->ViewBox());
        return;
    }
    Inherited::Assign(source);
}

void TQXSVGProperty::Publish(fw::Properties<TQXSVGProperty>& table)
{
    table.Add("Active", &TQXSVGProperty::Active, &TQXSVGProperty::SetActive).Default(true);
}

} // namespace folian
