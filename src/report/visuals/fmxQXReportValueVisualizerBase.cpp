/*
 * Keeps the range of values seen by a report item, gives items ids that can be looked up in their
 * collection, and turns a value into a colour on a two- or three-colour scale. ProcessValue widens
 * the range value by value; GetColor then maps a value to its position between the ends and
 * DoGetColor mixes the colour, which DrawGradient also uses column by column. Ids are drawn on
 * first demand. Items report each id change to the collection, whose counts and lazily rebuilt
 * index depend on those reports.
 */
#include "report/visuals/fmxQXReportValueVisualizerBase.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwException.h"
#include "framework/core/fwRandom.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicFuncsFM.h"
#include "report/data/fmxQXReportTypes.h"

#include <algorithm>
#include <cmath>
#include <compare>

namespace tabulon::visuals {

using namespace folian;

// --- The base item

void TQXReportCustomValueVisualizerBase::Publish(fw::Properties<TQXReportCustomValueVisualizerBase>& table)
{
    using T = TQXReportCustomValueVisualizerBase;
    table.Add("Name", &T::Name);
    // Null, the initial value, is not streamed.
    table.Add("MinValue", &T::MinValue).Default(fw::Variant::Null());
    table.Add("MaxValue", &T::MaxValue).Default(fw::Variant::Null());
    table.Add("AutoMinValue", &T::AutoMinValue).Default(true);
    table.Add("AutoMaxValue", &T::AutoMaxValue).Default(true);
    table.Add("ValueString", &T::ValueString);
}

// Null for an item that stands alone or sits in another kind of collection; the id methods then
// work without any bookkeeping.
TQXReportCustomValueVisualizerCollection* TQXReportCustomValueVisualizerBase::OwnerCollection() const
{
    return dynamic_cast<TQXReportCustomValueVisualizerCollection*>(Collection());
}

// Id changes have to pass through here: the collection counts ids by value, so a direct write to
// FId would leave its counts and index stale.
void TQXReportCustomValueVisualizerBase::SetIdInternal(TQXValueVisualizerId id)
{
    const TQXValueVisualizerId old = FId;
    FId = id;
    if (auto* coll = OwnerCollection())
        coll->IdChanged(old, id);
}

// Returns the id, drawing a random one first if there is none. Without a collection the first draw
// is accepted.
TQXValueVisualizerId TQXReportCustomValueVisualizerBase::GetId()
{
    if (FId > 0)
        return FId;
    TQXReportCustomValueVisualizerCollection* coll = OwnerCollection();
    for (;;) {
        TQXValueVisualizerId id = fw::Random(2147483647);
        if (id == 0)
            id = 1;
        // The id is stored before it is tested. The item then counts as having one, so the
        // EnsureIds call inside IdTaken does not draw for it again, and IdTaken can expect to find
        // this item itself in the counts.
        SetIdInternal(id);
        if (!coll || !coll->IdTaken(id))
            return FId;
    }
}

// Draws an id for the source if it has none, so both items end up with the same one. No uniqueness
// test is made.
void TQXReportCustomValueVisualizerBase::AssignIdFrom(TQXReportCustomValueVisualizerBase& source)
{
    SetIdInternal(source.GetId());
}

// Widens the automatic ends to include the value. The first value sets both ends; with a range of
// 3 to 8, a value of 10 moves only MaxValue. Null values and ends whose Auto flag is off are left
// alone.
void TQXReportCustomValueVisualizerBase::ProcessValue(const fw::Variant& value)
{
    if (value.IsUnassignedOrNull())
        return;
    // A value that cannot be compared with an end (a text against a number that is no number) does not
    // move it.
    const auto below = [&](const fw::Variant& end, std::partial_ordering wanted) {
        if (end.IsUnassignedOrNull())
            return true;
        try {
            return fw::Compare(end, value) == wanted;
        } catch (const fw::Exception&) {
            return false;
        }
    };
    if (AutoMinValue && below(MinValue, std::partial_ordering::greater))
        MinValue = value;
    if (AutoMaxValue && below(MaxValue, std::partial_ordering::less))
        MaxValue = value;
}

// Text that is no number and values that cannot be converted count as 0, and a Boolean as 1 or 0,
// so callers need not handle conversion errors.
double TQXReportCustomValueVisualizerBase::GetFloat(const fw::Variant& value)
{
    if (value.IsText()) {
        fw::Variant number = value;
        if (VarToNumber(number, false))
            return number.AsDouble();
        return 0;
    }
    if (value.IsBoolean())
        return value.AsBoolean() ? 1 : 0;
    try {
        return value.AsDouble();
    } catch (const fw::Exception&) {
        return 0;
    }
}

// Copies everything but the id, which would otherwise stand twice in a collection; AssignIdFrom is
// the way to copy it deliberately.
void TQXReportCustomValueVisualizerBase::Assign(const fw::TPersistent* source)
{
    const auto* item = dynamic_cast<const TQXReportCustomValueVisualizerBase*>(source);
    if (!item) {
        fw::TCollectionItem::Assign(source);
        return;
    }
    Name = item->Name;
    MinValue = item->MinValue;
    MaxValue = item->MaxValue;
    ValueString = item->ValueString;
    AutoMinValue = item->AutoMinValue;
    AutoMaxValue = item->AutoMaxValue;
}

void TQXReportCustomValueVisualizerBase::DefineProperties(fw::TFiler& filer)
{
    fw::TCollectionItem::DefineProperties(filer);
    // Writing calls GetId, so an item without an id receives one when it is saved. An id that is
    // read is taken as it stands.
    filer.DefineProperty(
        "IDProp", [this](fw::TReader& reader) { SetIdInternal(reader.ReadInteger()); },
        [this](fw::TWriter& writer) { writer.WriteInteger(GetId()); }, true);
}

// --- The collection

TQXReportCustomValueVisualizerCollection::TQXReportCustomValueVisualizerCollection(
    fw::ClassRef<fw::TCollectionItem> itemClass, fw::TPersistent* owner)
    : fw::TCollection(itemClass, owner)
{
}

folian::TQXIntegerList& TQXReportCustomValueVisualizerCollection::ForbiddenIds()
{
    if (!FForbiddenIds)
        FForbiddenIds = std::make_unique<folian::TQXIntegerList>();
    return *FForbiddenIds;
}

// Keeps the id counts in step with the items that enter and leave. Positions shift as well, so the
// index is dropped.
void TQXReportCustomValueVisualizerCollection::Notify(fw::TCollectionItem* item, fw::TCollectionNotification action)
{
    fw::TCollection::Notify(item, action);
    if (auto* v = dynamic_cast<TQXReportCustomValueVisualizerBase*>(item))
        CountId(v->FId, action == fw::cnAdded ? 1 : -1);
    FIdIndexValid = false;
}

void TQXReportCustomValueVisualizerCollection::Update(fw::TCollectionItem* item)
{
    fw::TCollection::Update(item);
    // Items may have moved.
    FIdIndexValid = false;
}

void TQXReportCustomValueVisualizerCollection::CountId(TQXValueVisualizerId id, int delta)
{
    // Ids of 0 or less mean "none yet" and are only tallied, which lets EnsureIds return at once
    // when no item lacks an id.
    if (id <= 0) {
        FWithoutId += delta;
        return;
    }
    auto it = FIdCounts.try_emplace(id, 0).first;
    it->second += delta;
    if (it->second <= 0)
        FIdCounts.erase(it);
}

void TQXReportCustomValueVisualizerCollection::IdChanged(TQXValueVisualizerId oldId, TQXValueVisualizerId newId)
{
    CountId(oldId, -1);
    CountId(newId, 1);
    FIdIndexValid = false;
}

void TQXReportCustomValueVisualizerCollection::EnsureIds()
{
    // GetId calls IdTaken, which comes back here; the flag ends that recursion. The scope guard
    // clears it even if an exception leaves the loop.
    if (FEnsuringIds || FWithoutId <= 0)
        return;
    FEnsuringIds = true;
    fw::ScopeGuard done([this] { FEnsuringIds = false; });
    for (int i = 0; i < Count(); ++i)
        if (auto* item = dynamic_cast<TQXReportCustomValueVisualizerBase*>(Items(i)))
            item->GetId();
}

const std::unordered_map<TQXValueVisualizerId, int>& TQXReportCustomValueVisualizerCollection::IdIndex()
{
    if (!FIdIndexValid) {
        FIdIndex.clear();
        // Where two items share an id, emplace keeps the first, so a lookup finds the item with
        // the lower position.
        for (int i = 0; i < Count(); ++i)
            if (auto* item = dynamic_cast<TQXReportCustomValueVisualizerBase*>(Items(i)); item && item->FId > 0)
                FIdIndex.emplace(item->FId, i);
        FIdIndexValid = true;
    }
    return FIdIndex;
}

bool TQXReportCustomValueVisualizerCollection::IdTaken(TQXValueVisualizerId id)
{
    // The other items get their ids first, as they would when asked one by one.
    EnsureIds();
    const auto it = FIdCounts.find(id);
    // The asking item has already been counted under this id, so only a count above 1 means that
    // another item holds it too.
    if (it != FIdCounts.end() && it->second > 1)
        return true;
    return ForbiddenIds().IndexOf(id) >= 0;
}

int TQXReportCustomValueVisualizerCollection::FindById(TQXValueVisualizerId id)
{
    if (id < 0)
        return -1;
    // Ids must be complete before the index is fetched, because each newly drawn id invalidates
    // it. An id of 0 is never indexed and gives -1.
    EnsureIds();
    const auto& index = IdIndex();
    auto found = index.find(id);
    return found == index.end() ? -1 : found->second;
}

TQXReportCustomValueVisualizerBase* TQXReportCustomValueVisualizerCollection::FindItemById(TQXValueVisualizerId id)
{
    const int i = FindById(id);
    return i < 0 ? nullptr : dynamic_cast<TQXReportCustomValueVisualizerBase*>(Items(i));
}

// Copies the items, then pairs them by position to carry the ids over. The source is not const
// because its items may have to draw their ids first.
void TQXReportCustomValueVisualizerCollection::AssignWithId(TQXReportCustomValueVisualizerCollection& source)
{
    Assign(&source);
    for (int i = 0; i < Count() && i < source.Count(); ++i) {
        auto* item = dynamic_cast<TQXReportCustomValueVisualizerBase*>(Items(i));
        auto* from = dynamic_cast<TQXReportCustomValueVisualizerBase*>(source.Items(i));
        if (item && from)
            item->AssignIdFrom(*from);
    }
}

// --- Colour scales

void TQXReportColorChangerItem::Publish(fw::Properties<TQXReportColorChangerItem>& table)
{
    using T = TQXReportColorChangerItem;
    // Not stored here because DefineProperties streams the three colours under their own names.
    table.Add("AlphaColorBegin", &T::ColorBegin).Stored(false);
    table.Add("AlphaColorMiddle", &T::ColorMiddle).Stored(false);
    table.Add("AlphaColorEnd", &T::ColorEnd).Stored(false);
    table.Add("OpacityBegin", &T::OpacityBegin).Default(100000);
    table.Add("OpacityMiddle", &T::OpacityMiddle).Default(100000);
    table.Add("OpacityEnd", &T::OpacityEnd).Default(100000);
    table.Add("PercentMiddle", &T::PercentMiddle, &T::SetPercentMiddle).Stored(&T::StorePercentMiddle);
}

void TQXReportColorChangerItem::SetPercentMiddle(float value)
{
    FPercentMiddle = std::clamp(value, 0.0f, 100.0f);
}

// The middle is written only when it differs from 50.
bool TQXReportColorChangerItem::StorePercentMiddle() const
{
    return std::abs(double(FPercentMiddle) - 50) > 1e-8;
}

namespace {

/// One colour and its opacity property, written under the colour's name and "<name>Opacity".
void DefineColor(fw::TFiler& filer, const char* name, fw::TAlphaColor& color, fw::TAlphaColor defaultColor)
{
    filer.DefineProperty(
        name, [&color](fw::TReader& reader) { color = ReadQXColorAsColor(reader); },
        [&color](fw::TWriter& writer) { WriteQXColorAsColor(color, writer); }, color != defaultColor);
}

// Written only for a colour that is set and not fully opaque: $80FF0000 gets an entry, $FFFF0000
// and 0 do not.
void DefineOpacity(fw::TFiler& filer, const std::string& name, fw::TAlphaColor& color)
{
    filer.DefineProperty(
        name, [&color](fw::TReader& reader) { ReadQXColorOpacity(color, reader); },
        [&color](fw::TWriter& writer) { WriteQXColorOpacity(color, writer); }, color != 0 && (color >> 24) < 255);
}

} // namespace

void DefineColorProperties(fw::TFiler& filer, std::initializer_list<TQXStreamedColor> colors)
{
    // All colours go before all opacities, since an opacity is read into a colour variable that
    // should already hold its colour.
    for (const auto& c : colors)
        DefineColor(filer, c.Name, *c.Color, c.Default);
    for (const auto& c : colors)
        DefineOpacity(filer, c.OpacityName ? std::string(c.OpacityName) : std::string(c.Name) + "Opacity", *c.Color);
}

void TQXReportColorChangerItem::DefineProperties(fw::TFiler& filer)
{
    TQXReportCustomValueVisualizerBase::DefineProperties(filer);
    DefineColorProperties(filer,
        {{"ColorBegin", &ColorBegin, DefaultColorBegin}, {"ColorMiddle", &ColorMiddle, DefaultColorMiddle},
            {"ColorEnd", &ColorEnd, DefaultColorEnd}});
}

void TQXReportColorChangerItem::Assign(const fw::TPersistent* source)
{
    if (const auto* item = dynamic_cast<const TQXReportColorChangerItem*>(source)) {
        ColorBegin = item->ColorBegin;
        ColorMiddle = item->ColorMiddle;
        ColorEnd = item->ColorEnd;
        OpacityBegin = item->OpacityBegin;
        OpacityMiddle = item->OpacityMiddle;
        OpacityEnd = item->OpacityEnd;
        SetPercentMiddle(item->PercentMiddle());
    }
    TQXReportCustomValueVisualizerBase::Assign(source);
}

// Answers false, with the out values untouched, when the value or an end is null. Otherwise the
// value's place between the ends decides: 15 in a range of 10 to 30 gives position 0.25.
bool TQXReportColorChangerItem::GetColor(
    const fw::Variant& value, fw::TAlphaColor& color, folian::TQXOpacity& opacity) const
{
    if (value.IsNull() || MaxValue.IsNull() || MinValue.IsNull())
        return false;
    const double maxV = GetFloat(MaxValue);
    const double minV = GetFloat(MinValue);
    // Ends that practically coincide would mean a division by zero, so the begin colour stands for
    // the whole range.
    if (std::abs(maxV - minV) < 1e-8) {
        color = ColorBegin;
        opacity = OpacityBegin;
        return true;
    }
    DoGetColor(static_cast<float>((GetFloat(value) - minV) / (maxV - minV)), color, opacity);
    return true;
}

// Mixes the two colours around the position. The alpha of the scale colours is ignored: the result
// is always opaque and transparency is returned in `opacity`, where 100000 is full.
void TQXReportColorChangerItem::DoGetColor(float position, fw::TAlphaColor& color, folian::TQXOpacity& opacity) const
{
    float t = std::clamp(position, 0.0f, 1.0f);
    // Clamping lets NaN through, so it is replaced here by the start of the scale.
    if (std::isnan(position))
        t = 0;
    fw::TAlphaColor c0 = ColorBegin;
    fw::TAlphaColor c1 = ColorEnd;
    TQXOpacity o0 = OpacityBegin;
    TQXOpacity o1 = OpacityEnd;
    // A middle colour splits the scale at FPercentMiddle, and t is rescaled to run from 0 to 1
    // within its part. With the middle at 50, position 0.25 becomes 0.5 between begin and middle,
    // and 0.75 becomes 0.5 between middle and end. The 0.5 fallback avoids dividing by a part of
    // no width.
    if (ColorMiddle != 0) {
        const float pm = FPercentMiddle;
        if (pm * 0.01f > t) {
            c1 = ColorMiddle;
            o1 = OpacityMiddle;
            t = pm > 1e-8f ? t * 100 / pm : 0.5f;
        } else {
            c0 = ColorMiddle;
            o0 = OpacityMiddle;
            t = 100 - pm > 1e-8f ? (t - pm * 0.01f) * 100 / (100 - pm) : 0.5f;
        }
    }
    const float s = 1 - t;
    const auto channel = [&](int shift) {
        const float a = float((c0 >> shift) & 0xFF);
        const float b = float((c1 >> shift) & 0xFF);
        // From 0 to 255 at t = 0.25 this gives 63.75, rounded to 64.
        return std::uint32_t(std::min(255, fw::Round(b * t + a * s)));
    };
    color = 0xFF000000u | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    opacity = std::min<TQXOpacity>(100000, fw::Round(double(o1) * t + double(o0) * s));
}

// Paints the scale as one vertical line per pixel column, from the begin colour at the left to the
// end colour at the right.
void TQXReportColorChangerItem::DrawGradient(fw::TCanvas* canvas, const fw::TRectF& rect,
    fw::TAlphaColor backgroundColor, folian::TQXGraphicInterface& graphicInterface) const
{
    const float bgR = float((backgroundColor >> 16) & 0xFF);
    const float bgG = float((backgroundColor >> 8) & 0xFF);
    const float bgB = float(backgroundColor & 0xFF);
    fw::Owned<TQXFMXCanvas> qxCanvas = graphicInterface.InitDrawing(canvas, false);
    // Set up before the null test, so DoneDrawing follows InitDrawing on every way out.
    fw::ScopeGuard done([&] { graphicInterface.DoneDrawing(std::move(qxCanvas), false); });
    if (!qxCanvas)
        return;
    const int first = CoordToInt(rect.Left);
    const int last = CoordToInt(rect.Right - 1);
    // The last column lies at Right - 1, so the span is the width less one: from 10 to 110, column
    // 109 gives 99 / 99 = 1, the pure end colour.
    const double span = double(rect.Right) - 1 - rect.Left;
    for (int x = first; x <= last; ++x) {
        // A strip one pixel wide has no span: it shows the begin colour.
        const float t = span == 0 ? 0.0f : static_cast<float>((x - rect.Left) / span);
        fw::TAlphaColor color = 0;
        TQXOpacity opacity = 0;
        DoGetColor(t, color, opacity);
        // The lines are drawn opaque, so transparency is mixed into the background colour
        // beforehand: channel 200 over 100 at opacity 50000 gives 150.
        if (opacity < 100000) {
            const double o = opacity / 100000.0;
            const auto blend = [&](int shift, float background) {
                const double c = double((color >> shift) & 0xFF);
                return std::uint32_t(std::min(255, fw::Round(c * o + background * (1 - o))));
            };
            color = 0xFF000000u | (blend(16, bgR) << 16) | (blend(8, bgG) << 8) | blend(0, bgB);
        }
        graphicInterface.SetPen(qxCanvas.get(), color, 1.0f, qxpsSolid);
        graphicInterface.Line(qxCanvas.get(), float(x), rect.Top, float(x), rect.Bottom);
    }
}

} // namespace tabulon::visuals
