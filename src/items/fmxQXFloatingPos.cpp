/*
 * Gives a floating box's position its streaming, copying, unit conversion and numbered-property
 * access. Access by number and by name, change counting and saving share one table,
 * PositionProperties, whose rows pair a number and a name suffix with a getter, a setter and a
 * default. A name is first turned into a number, and the number then leads to the row. Saving
 * walks a separate order list and skips values equal to their defaults, so a new property needs
 * both a row and a place in that list.
 */
#include "items/fmxQXFloatingPos.h"

#include "foundation/fmxQXStrFuncs.h"
#include "items/fmxQXFloatingBox.Lines.h"
#include "style/fmxQXStyle.h"

namespace folian {

void TQXBoxPosition::Publish(fw::Properties<TQXBoxPosition>& table)
{
    using C = TQXBoxPosition;
    // These defaults repeat the member initialisers in the class and the Default column of
    // PositionProperties; a change to one has to be made in all three.
    table.Add("HorizontalAnchor", &C::HorizontalAnchor).Default(qxhanCharacter);
    table.Add("VerticalAnchor", &C::VerticalAnchor).Default(qxvanLine);
    table.Add("HorizontalPositionKind", &C::HorizontalPositionKind).Default(qxfpkAbsPosition);
    table.Add("VerticalPositionKind", &C::VerticalPositionKind).Default(qxfpkAbsPosition);
    table.Add("HorizontalOffset", &C::HorizontalOffset).Default(0);
    table.Add("VerticalOffset", &C::VerticalOffset).Default(0);
    table.Add("HorizontalAlignment", &C::HorizontalAlignment).Default(qxfphalLeft);
    table.Add("VerticalAlignment", &C::VerticalAlignment).Default(qxfpvalTop);
    table.Add("PositionInText", &C::PositionInText).Default(qxpitAboveText);
    table.Add("RelativeToCell", &C::RelativeToCell).Default(true);
}

void TQXBoxPosition::Assign(const fw::TPersistent* source)
{
    // A position is copied whole and the base is not called; a null source or one of another class
    // is left to TPersistent::Assign.
    if (source && source->InheritsFrom(TQXBoxPosition::StaticClass())) {
        const auto& pos = static_cast<const TQXBoxPosition&>(*source);
        HorizontalAnchor = pos.HorizontalAnchor;
        VerticalAnchor = pos.VerticalAnchor;
        HorizontalPositionKind = pos.HorizontalPositionKind;
        VerticalPositionKind = pos.VerticalPositionKind;
        HorizontalOffset = pos.HorizontalOffset;
        VerticalOffset = pos.VerticalOffset;
        HorizontalAlignment = pos.HorizontalAlignment;
        VerticalAlignment = pos.VerticalAlignment;
        PositionInText = pos.PositionInText;
        RelativeToCell = pos.RelativeToCell;
        return;
    }
    TPersistent::Assign(source);
}

void TQXBoxPosition::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    // Each axis is judged by its own kind. A percentage does not depend on the units, so with a
    // horizontal length and a vertical percentage only HorizontalOffset changes.
    if (HorizontalPositionKind == qxfpkAbsPosition)
        HorizontalOffset = style.GetAsDifferentUnitsEx(HorizontalOffset, oldUnits, newUnits);
    if (VerticalPositionKind == qxfpkAbsPosition)
        VerticalOffset = style.GetAsDifferentUnitsEx(VerticalOffset, oldUnits, newUnits);
}

namespace {

using Pos = TQXBoxPosition;

// Keeps numbers from callers or documents from becoming enumerators that don't exist:
// TQXHorizontalAnchor has the ordinals 0 to 6, so 7 gives the fallback.
template <class E> E OrdinalOr(int value, E fallback)
{
    return fw::EnumFromOrdinal<E>(value).value_or(fallback);
}

/// One extra property of the position: number, name, access and default (every default is the ordinal or
/// value written for a new position).
struct PositionProperty {
    // FindProperty goes by the row's place in the table and doesn't read this number, so the two
    // must agree.
    int Number;
    fw::ByteView Suffix;
    // Enumerations and the flag travel as int, so one comparison with Default serves every row.
    // Plain function pointers accept only lambdas without captures.
    int (*Get)(const Pos& pos);
    void (*Set)(Pos& pos, int value);
    int Default;
};

// Rows must stay in ascending order without gaps from 500, because the index is the number less
// 500.
const PositionProperty PositionProperties[] = {
    {500, "hanchor", [](const Pos& p) { return int(p.HorizontalAnchor); },
        [](Pos& p, int v) { p.HorizontalAnchor = OrdinalOr(v, qxhanCharacter); }, qxhanCharacter},
    {501, "hposkind", [](const Pos& p) { return int(p.HorizontalPositionKind); },
        [](Pos& p, int v) { p.HorizontalPositionKind = OrdinalOr(v, qxfpkAbsPosition); }, qxfpkAbsPosition},
    {502, "hoffs", [](const Pos& p) { return p.HorizontalOffset; }, [](Pos& p, int v) { p.HorizontalOffset = v; }, 0},
    {503, "halign", [](const Pos& p) { return int(p.HorizontalAlignment); },
        [](Pos& p, int v) { p.HorizontalAlignment = OrdinalOr(v, qxfphalLeft); }, qxfphalLeft},
    {504, "vanchor", [](const Pos& p) { return int(p.VerticalAnchor); },
        [](Pos& p, int v) { p.VerticalAnchor = OrdinalOr(v, qxvanLine); }, qxvanLine},
    {505, "vposkind", [](const Pos& p) { return int(p.VerticalPositionKind); },
        [](Pos& p, int v) { p.VerticalPositionKind = OrdinalOr(v, qxfpkAbsPosition); }, qxfpkAbsPosition},
    {506, "voffs", [](const Pos& p) { return p.VerticalOffset; }, [](Pos& p, int v) { p.VerticalOffset = v; }, 0},
    {507, "valign", [](const Pos& p) { return int(p.VerticalAlignment); },
        [](Pos& p, int v) { p.VerticalAlignment = OrdinalOr(v, qxfpvalTop); }, qxfpvalTop},
    {508, "reltocell", [](const Pos& p) { return int(p.RelativeToCell); },
        [](Pos& p, int v) { p.RelativeToCell = v != 0; }, 1},
    {509, "posintext", [](const Pos& p) { return int(p.PositionInText); },
        [](Pos& p, int v) { p.PositionInText = OrdinalOr(v, qxpitAboveText); }, qxpitAboveText},
};

constexpr int FirstNumber = 500;
// Must be the number of the last row: a larger value would let FindProperty point past the table,
// a smaller one would hide rows.
constexpr int LastNumber = 509;

const PositionProperty* FindProperty(int prop)
{
    if (prop < FirstNumber || prop > LastNumber)
        return nullptr;
    // For example, 506 gives index 6, the row "voffs".
    return &PositionProperties[prop - FirstNumber];
}

// The order of the saved lines, which is not numeric: each alignment precedes its offset, and 509
// precedes 508. Each number stands here once; one left out would be neither counted nor saved.
constexpr int WriteOrder[] = {500, 501, 503, 502, 504, 505, 507, 506, 509, 508};

bool IsWritten(const Pos& pos, int prop)
{
    // The result is used without a null check, so `prop` must be a number from the table, as those
    // in WriteOrder are.
    const PositionProperty* property = FindProperty(prop);
    return property->Get(pos) != property->Default;
}

} // namespace

bool TQXBoxPosition::GetExtraIntPropertyEx(int prop, int& value) const
{
    const PositionProperty* property = FindProperty(prop);
    // For a foreign number `value` stays untouched, so the caller can go on to ask another owner
    // of properties.
    if (!property)
        return false;
    value = property->Get(*this);
    return true;
}

bool TQXBoxPosition::SetExtraIntPropertyEx(int prop, int value)
{
    const PositionProperty* property = FindProperty(prop);
    if (!property)
        return false;
    // The setter may have replaced a bad ordinal by its default; the result is still true, since
    // it only tells that the number is known.
    property->Set(*this, value);
    return true;
}

int TQXBoxPosition::GetPropertyIdentifier(fw::ByteView propName)
{
    return FindFloatingPropertyNumber(propName, PositionProperties);
}

bool TQXBoxPosition::SetExtraCustomProperty(fw::ByteView propName, fw::UnicodeView value)
{
    int prop = GetPropertyIdentifier(propName);
    // The name is checked before the value is parsed, so a foreign name returns false even when
    // its text is no integer.
    if (prop < 0)
        return false;
    return SetExtraIntPropertyEx(prop, QXStrToIntW(value));
}

bool TQXBoxPosition::GetExtraIntPropertyReformat(int prop, TQXReformatType& reformatType) const
{
    if (!FindProperty(prop))
        return false;
    reformatType = qxrfPGXReformat;
    return true;
}

int TQXBoxPosition::GetChangedPropertyCount() const
{
    int count = 0;
    // The bool adds 0 or 1. This loop and the one in SaveQXFExtraProperties share list and test,
    // which keeps the count equal to the lines written.
    for (int prop : WriteOrder)
        count += IsWritten(*this, prop);
    return count;
}

void TQXBoxPosition::SaveQXFExtraProperties(fw::TStream& stream) const
{
    // With HorizontalAnchor at qxhanPage and RelativeToCell false, two properties are written:
    // "hanchor" with 1 first, "reltocell" with 0 last.
    for (int prop : WriteOrder) {
        const PositionProperty* property = FindProperty(prop);
        if (IsWritten(*this, prop))
            WriteFloatingProperty(stream, property->Suffix, property->Get(*this));
    }
}

} // namespace folian
