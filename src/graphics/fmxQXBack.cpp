/*
 * Keeps the placement settings of a background picture and translates them between typed fields,
 * numbered properties, "Name=value" text lines and two older sets of fixed styles. Typed setters
 * write a field and report through OnChange, while numbered access goes by name through the
 * published table to the same getters and setters. Comparing, counting, saving and reading build
 * on that numbered access, so a property's number, its name and its table entry have to agree. The
 * style functions read the fields to recognise a style, and set one by resetting the fields first
 * and then calling setters. The last functions format percentages as text.
 */
#include "graphics/fmxQXBack.h"

#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStrFuncs.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "framework/streaming/fwProperties.h"

#include <array>
#include <charconv>
#include <cmath>

namespace folian {

namespace {

/// The published names, in the order of the numbers.
constexpr std::array<std::string_view, 14> PropertyNames = {"HorizontalAlignment", "VerticalAlignment",
    "HorizontalSizeKind", "VerticalSizeKind", "HorizontalOffsetKind", "VerticalOffsetKind", "HorizontalOffset",
    "VerticalOffset", "ImageWidth", "ImageHeight", "Attachment", "HorizontalRepeat", "VerticalRepeat", "Visible"};

// The loops below walk this list to compare, count, save and list properties, so a property
// missing here would be skipped by them without an error. Its order is also the order of the saved
// lines.
constexpr TQXBackgroundPropertyId AllIds[] = {qxbpidHorizontalAlignment, qxbpidVerticalAlignment,
    qxbpidHorizontalSizeKind, qxbpidVerticalSizeKind, qxbpidHorizontalOffsetKind, qxbpidVerticalOffsetKind,
    qxbpidHorizontalOffset, qxbpidVerticalOffset, qxbpidImageWidth, qxbpidImageHeight, qxbpidAttachment,
    qxbpidHorizontalRepeat, qxbpidVerticalRepeat, qxbpidVisible};

// Goes from number to name to table entry. The id indexes PropertyNames without a range check, so
// it must be one of the listed numbers.
const fw::TPropInfo& PropertyOf(TQXBackgroundPropertyId id)
{
    const fw::TPropInfo* prop = fw::FindProperty(TQXBackgroundProperties::StaticClass(), PropertyNames[id]);
    // Reached when a name in PropertyNames has no entry of the same spelling in Publish; renaming
    // a property means changing both places.
    if (!prop)
        throw fw::EPropertyError(fw::AnsiString("Unknown background property ") + fw::AnsiString(PropertyNames[id]));
    return *prop;
}

/// The number of the property with exactly that name.
std::optional<TQXBackgroundPropertyId> FindId(std::string_view name)
{
    // The comparison is exact, including case and spaces, so "visible" or "Visible " finds
    // nothing.
    for (TQXBackgroundPropertyId id : AllIds)
        if (PropertyNames[id] == name)
            return id;
    return std::nullopt;
}

/// Whether `value` is an ordinal of the property's enumeration (or 0 or 1 for a flag).
bool IsValidOrdinal(const fw::TPropInfo& prop, int value)
{
    // An enumeration with three member names accepts 0, 1 and 2. Plain integers such as offsets
    // and image sizes pass with any value, negative ones included.
    switch (prop.Kind()) {
    case fw::pkEnumeration:
        return value >= 0 && std::size_t(value) < prop.MemberNames().size();
    case fw::pkBoolean:
        return value == 0 || value == 1;
    default:
        return true;
    }
}

} // namespace

TQXBackgroundProperties::TQXBackgroundProperties(bool useQXPicture, fw::TPersistent* ownerComponent)
    : FOwnerComponent(ownerComponent)
{
    // Without the flag no picture object is created here, and FPicture keeps its initial state.
    if (useQXPicture)
        FPicture = fw::Make<TQXPictureFM>();
}

TQXBackgroundProperties::~TQXBackgroundProperties() = default;

// Releases the image members while the object is still whole, and lets the base class finish last.
void TQXBackgroundProperties::Dispose()
{
    FGraphicHolder.reset();
    FPicture.reset();
    FImageCopy.reset();
    TPersistent::Dispose();
}

// Each name must be spelled as in PropertyNames, since PropertyOf searches by that string. The
// defaults are repeated in ResetProperties and GetDefPropertyValue, so a changed default has to be
// changed in all three places.
void TQXBackgroundProperties::Publish(fw::Properties<TQXBackgroundProperties>& table)
{
    using C = TQXBackgroundProperties;
    table.Add("HorizontalAlignment", &C::HorizontalAlignment, &C::SetHorizontalAlignment).Default(qxbhaLeft);
    table.Add("VerticalAlignment", &C::VerticalAlignment, &C::SetVerticalAlignment).Default(qxbvaTop);
    table.Add("HorizontalSizeKind", &C::HorizontalSizeKind, &C::SetHorizontalSizeKind).Default(qxbszAuto);
    table.Add("VerticalSizeKind", &C::VerticalSizeKind, &C::SetVerticalSizeKind).Default(qxbszAuto);
    table.Add("HorizontalOffsetKind", &C::HorizontalOffsetKind, &C::SetHorizontalOffsetKind).Default(qxdslkAbsolute);
    table.Add("VerticalOffsetKind", &C::VerticalOffsetKind, &C::SetVerticalOffsetKind).Default(qxdslkAbsolute);
    table.Add("HorizontalOffset", &C::HorizontalOffset, &C::SetHorizontalOffset).Type("TQXDualSignedLength").Default(0);
    table.Add("VerticalOffset", &C::VerticalOffset, &C::SetVerticalOffset).Type("TQXDualSignedLength").Default(0);
    table.Add("ImageWidth", &C::ImageWidth, &C::SetImageWidth).Type("TQXDualLength").Default(DefaultImageSize);
    table.Add("ImageHeight", &C::ImageHeight, &C::SetImageHeight).Type("TQXDualLength").Default(DefaultImageSize);
    table.Add("Attachment", &C::Attachment, &C::SetAttachment).Default(qxbatContent);
    table.Add("HorizontalRepeat", &C::HorizontalRepeat, &C::SetHorizontalRepeat).Default(qxbrpRepeat);
    table.Add("VerticalRepeat", &C::VerticalRepeat, &C::SetVerticalRepeat).Default(qxbrpRepeat);
    table.Add("Visible", &C::Visible, &C::SetVisible).Default(false);
}

// --- Placement

template <class T> void TQXBackgroundProperties::SetField(T& field, T value)
{
    // Setting the value a field already holds ends here, so OnChange fires for real changes and
    // not for repeated assignments.
    if (field == value)
        return;
    field = value;
    Changed();
}

void TQXBackgroundProperties::SetAttachment(TQXBackgroundAttachment value)
{
    SetField(FAttachment, value);
}

void TQXBackgroundProperties::SetHorizontalAlignment(TQXBackgroundHorizontalAlignment value)
{
    SetField(FHorizontalAlignment, value);
}

void TQXBackgroundProperties::SetHorizontalOffset(int value)
{
    SetField(FHorizontalOffset, value);
}

void TQXBackgroundProperties::SetHorizontalOffsetKind(TQXDualSignedLengthKind value)
{
    SetField(FHorizontalOffsetKind, value);
}

void TQXBackgroundProperties::SetHorizontalRepeat(TQXBackgroundRepeat value)
{
    SetField(FHorizontalRepeat, value);
}

void TQXBackgroundProperties::SetImageHeight(int value)
{
    SetField(FImageHeight, value);
}

void TQXBackgroundProperties::SetImageWidth(int value)
{
    SetField(FImageWidth, value);
}

void TQXBackgroundProperties::SetVerticalAlignment(TQXBackgroundVerticalAlignment value)
{
    SetField(FVerticalAlignment, value);
}

void TQXBackgroundProperties::SetVerticalOffset(int value)
{
    SetField(FVerticalOffset, value);
}

void TQXBackgroundProperties::SetVerticalOffsetKind(TQXDualSignedLengthKind value)
{
    SetField(FVerticalOffsetKind, value);
}

void TQXBackgroundProperties::SetVerticalRepeat(TQXBackgroundRepeat value)
{
    SetField(FVerticalRepeat, value);
}

void TQXBackgroundProperties::SetVisible(bool value)
{
    SetField(FVisible, value);
}

namespace {

// These two kinds size the picture against the area as a whole, so the setters keep them on both
// axes together and never on one alone.
bool IsWholeAreaKind(TQXBackgroundSize kind)
{
    return kind == qxbszContain || kind == qxbszCover;
}

/// The kind that the other axis takes when one axis becomes `value`.
TQXBackgroundSize CoupledSizeKind(TQXBackgroundSize value, TQXBackgroundSize other)
{
    // If one axis becomes qxbszCover, the other becomes qxbszCover too. If it then becomes
    // qxbszValue, the other cannot stay at qxbszCover and falls back to qxbszAuto. An axis already
    // at qxbszValue or qxbszAuto is left alone when its neighbour takes one of those.
    if (IsWholeAreaKind(value))
        return value;
    return IsWholeAreaKind(other) ? qxbszAuto : other;
}

} // namespace

// SetField is not used because two fields may change. Both are written before the single Changed
// call, so a listener never sees a half-updated pair and gets one notice instead of two.
void TQXBackgroundProperties::SetHorizontalSizeKind(TQXBackgroundSize value)
{
    if (FHorizontalSizeKind == value)
        return;
    FHorizontalSizeKind = value;
    FVerticalSizeKind = CoupledSizeKind(value, FVerticalSizeKind);
    Changed();
}

// Mirrors SetHorizontalSizeKind with the axes swapped; a change to the coupling rule belongs in
// CoupledSizeKind so that both follow it.
void TQXBackgroundProperties::SetVerticalSizeKind(TQXBackgroundSize value)
{
    if (FVerticalSizeKind == value)
        return;
    FVerticalSizeKind = value;
    FHorizontalSizeKind = CoupledSizeKind(value, FHorizontalSizeKind);
    Changed();
}

void TQXBackgroundProperties::Changed()
{
    if (OnChange)
        OnChange(this);
}

// Copies the fourteen placement fields directly, without setters, so OnChange does not fire and
// the picture members stay as they were. The size kinds need no coupling here because they are
// taken as a pair from the source. A null source or one of another class is passed to the base
// class.
void TQXBackgroundProperties::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TQXBackgroundProperties::StaticClass())) {
        const auto& back = static_cast<const TQXBackgroundProperties&>(*source);
        FHorizontalAlignment = back.FHorizontalAlignment;
        FVerticalAlignment = back.FVerticalAlignment;
        FHorizontalSizeKind = back.FHorizontalSizeKind;
        FVerticalSizeKind = back.FVerticalSizeKind;
        FHorizontalOffsetKind = back.FHorizontalOffsetKind;
        FVerticalOffsetKind = back.FVerticalOffsetKind;
        FHorizontalOffset = back.FHorizontalOffset;
        FVerticalOffset = back.FVerticalOffset;
        FImageWidth = back.FImageWidth;
        FImageHeight = back.FImageHeight;
        FAttachment = back.FAttachment;
        FHorizontalRepeat = back.FHorizontalRepeat;
        FVerticalRepeat = back.FVerticalRepeat;
        FVisible = back.FVisible;
        return;
    }
    TPersistent::Assign(source);
}

// Writes the fields directly and therefore sends no notice. The values must equal the defaults in
// Publish and GetDefPropertyValue, or a freshly reset object would count as changed and SaveToQXF
// would write lines for it.
void TQXBackgroundProperties::ResetProperties()
{
    FHorizontalAlignment = qxbhaLeft;
    FVerticalAlignment = qxbvaTop;
    FHorizontalSizeKind = qxbszAuto;
    FVerticalSizeKind = qxbszAuto;
    FHorizontalOffsetKind = qxdslkAbsolute;
    FVerticalOffsetKind = qxdslkAbsolute;
    FHorizontalOffset = 0;
    FVerticalOffset = 0;
    FImageWidth = DefaultImageSize;
    FImageHeight = DefaultImageSize;
    FAttachment = qxbatContent;
    FHorizontalRepeat = qxbrpRepeat;
    FVerticalRepeat = qxbrpRepeat;
    FVisible = false;
}

// Zero lines to save means that each numbered property equals its default; the picture itself has
// no number and is not looked at.
bool TQXBackgroundProperties::AreAllNonImagePropertiesDefault() const
{
    return GetQXFLineCount() == 0;
}

bool TQXBackgroundProperties::AreAllPropertiesDefault() const
{
    return AreAllNonImagePropertiesDefault() && IsEmptyImage();
}

// --- By number

std::string_view TQXBackgroundProperties::GetPropertyName(TQXBackgroundPropertyId id)
{
    return PropertyNames[id];
}

int TQXBackgroundProperties::GetPropertyValue(TQXBackgroundPropertyId id) const
{
    return int(PropertyOf(id).GetOrdinal(*this));
}

// Runs the published setter, so the size kind coupling and the change notice apply as for a typed
// call. The value is not range-checked here; ReadProperyFromString does that before calling.
void TQXBackgroundProperties::SetPropertyValue(TQXBackgroundPropertyId id, int value)
{
    PropertyOf(id).SetOrdinal(*this, value);
}

// Returning 0 for everything but the image sizes relies on the default member of each enumeration,
// such as qxbhaLeft or qxbrpRepeat, having ordinal 0. Reordering an enumeration would break this.
int TQXBackgroundProperties::GetDefPropertyValue(TQXBackgroundPropertyId id)
{
    return id == qxbpidImageWidth || id == qxbpidImageHeight ? DefaultImageSize : 0;
}

bool TQXBackgroundProperties::IsEqual(const TQXBackgroundProperties& other) const
{
    return GetDifferentProperties(other).IsEmpty();
}

// Compares by number, so IsEqual, which rests on this, can report two objects as equal although
// their pictures differ.
TQXBackgroundPropertyIds TQXBackgroundProperties::GetDifferentProperties(const TQXBackgroundProperties& other) const
{
    TQXBackgroundPropertyIds result;
    for (TQXBackgroundPropertyId id : AllIds)
        if (GetPropertyValue(id) != other.GetPropertyValue(id))
            result.Include(id);
    return result;
}

// With a null background the list is still complete and holds the default of each property, so a
// caller gets the same names in the same order either way.
void FillPropertyList(const TQXBackgroundProperties* background, fw::TStringList& strings)
{
    for (TQXBackgroundPropertyId id : AllIds) {
        int value = background ? background->GetPropertyValue(id) : TQXBackgroundProperties::GetDefPropertyValue(id);
        strings.AddWithInt(fw::UnicodeString(PropertyNames[id].begin(), PropertyNames[id].end()), value);
    }
}

// --- Native format

int TQXBackgroundProperties::GetQXFLineCount() const
{
    // Uses the same test as SaveToQXF, so the result is the number of lines that function will
    // write; the two tests must stay alike.
    int count = 0;
    for (TQXBackgroundPropertyId id : AllIds)
        count += GetPropertyValue(id) != GetDefPropertyValue(id);
    return count;
}

// Writes ordinals, not member names: a centred picture gives "HorizontalAlignment=1". Defaults are
// left out, so reading the lines back restores the same state only in an object that starts from
// the defaults.
void TQXBackgroundProperties::SaveToQXF(fw::TStream& stream) const
{
    for (TQXBackgroundPropertyId id : AllIds) {
        int value = GetPropertyValue(id);
        if (value != GetDefPropertyValue(id))
            QXFWriteLine(stream, fw::AnsiString(PropertyNames[id]) + "=" + std::to_string(value));
    }
}

// Takes one line in the form SaveToQXF writes. A line with no "=" or with an unknown name is
// ignored and changes nothing.
void TQXBackgroundProperties::ReadProperyFromString(std::string_view s)
{
    std::size_t eq = s.find('=');
    if (eq == std::string_view::npos)
        return;
    int value = QXStrToIntA(s.substr(eq + 1));
    std::optional<TQXBackgroundPropertyId> id = FindId(s.substr(0, eq));
    if (!id)
        return;
    // "Visible=7" is not a valid flag, so the default 0 is stored in its place and the background
    // becomes invisible. This keeps an out-of-range number from being cast into an enumeration
    // field.
    if (!IsValidOrdinal(PropertyOf(*id), value))
        value = GetDefPropertyValue(*id);
    SetPropertyValue(*id, value);
}

// Converts just the values that are lengths. A negative image size is a percentage, as
// GetPercentStr_DL shows, and a percentage offset is relative as well, so neither depends on the
// unit. Each setter reports its own change, so one call can fire OnChange up to four times.
void TQXBackgroundProperties::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    if (FImageWidth > 0)
        SetImageWidth(style.GetAsDifferentUnitsEx(FImageWidth, oldUnits, newUnits));
    if (FImageHeight > 0)
        SetImageHeight(style.GetAsDifferentUnitsEx(FImageHeight, oldUnits, newUnits));
    if (FHorizontalOffsetKind == qxdslkAbsolute)
        SetHorizontalOffset(style.GetAsDifferentUnitsEx(FHorizontalOffset, oldUnits, newUnits));
    if (FVerticalOffsetKind == qxdslkAbsolute)
        SetVerticalOffset(style.GetAsDifferentUnitsEx(FVerticalOffset, oldUnits, newUnits));
}

// --- Legacy placements

namespace {

// Percentages are kept in thousandths: 100000 is 100% and 50000 is 50%, matching the division by
// 1000 in GetPercentStr_DSL.
constexpr int FullPercent = 100000;
constexpr int HalfPercent = 50000;

/// Where an axis puts the picture: at its start, at its end, or in its middle. An alignment with no
/// offset counts, and so does the opposite alignment moved by the whole area (or by half of it).
struct AxisPlacement {
    // Filled by casting either alignment enumeration to int, so left and top must be 0, and right
    // and bottom 2.
    int Alignment; ///< 0 start, 1 centre, 2 end.
    int Offset;
    bool Percent;

    bool AtStart() const
    {
        // An end-aligned picture with a percentage offset of 100000 counts as being at the start.
        // The same number as an absolute offset does not, and neither does -100000.
        return (Alignment == 0 && Offset == 0) || (Alignment == 2 && Percent && Offset == FullPercent);
    }
    bool AtEnd() const
    {
        return (Alignment == 0 && Percent && Offset == FullPercent) || (Alignment == 2 && Offset == 0);
    }
    bool InMiddle() const { return Alignment == 1 || (Percent && Offset == HalfPercent); }
};

/// The picture fills the area once, through the setters.
void Stretch(TQXBackgroundProperties& back)
{
    // GetBackgroundStyle and GetItemBackgroundStyle recognise stretching by exactly this mix of
    // qxbszValue on both axes and the default size, so the three must change together.
    back.SetHorizontalSizeKind(qxbszValue);
    back.SetVerticalSizeKind(qxbszValue);
    back.SetImageWidth(TQXBackgroundProperties::DefaultImageSize);
    back.SetImageHeight(TQXBackgroundProperties::DefaultImageSize);
    back.SetHorizontalRepeat(qxbrpNoRepeat);
    back.SetVerticalRepeat(qxbrpNoRepeat);
}

// Reduces one axis to plain numbers, so that left and right can be tested by the same rules as top
// and bottom.
AxisPlacement Horizontal(const TQXBackgroundProperties& back)
{
    return {int(back.HorizontalAlignment()), back.HorizontalOffset(), back.HorizontalOffsetKind() == qxdslkPercent};
}

AxisPlacement Vertical(const TQXBackgroundProperties& back)
{
    return {int(back.VerticalAlignment()), back.VerticalOffset(), back.VerticalOffsetKind() == qxdslkPercent};
}

} // namespace

// Looks at the vertical axis alone; a corner is recognised by combining this with IsOnLeft or
// IsOnRight.
bool TQXBackgroundProperties::IsOnTop() const
{
    return Vertical(*this).AtStart();
}

bool TQXBackgroundProperties::IsOnBottom() const
{
    return Vertical(*this).AtEnd();
}

bool TQXBackgroundProperties::IsOnLeft() const
{
    return Horizontal(*this).AtStart();
}

bool TQXBackgroundProperties::IsOnRight() const
{
    return Horizontal(*this).AtEnd();
}

bool TQXBackgroundProperties::IsInCenter() const
{
    return Horizontal(*this).InMiddle() && Vertical(*this).InMiddle();
}

// Finds the older style that the current fields amount to, testing from the general conditions to
// the exact positions. Whatever fits no style exactly is reported as bsOther, which
// SetBackgroundStyle ignores, so passing the result back never damages a custom placement.
TBackgroundStyle TQXBackgroundProperties::GetBackgroundStyle() const
{
    if (!FVisible)
        return bsNoBitmap;
    bool bothAuto = FHorizontalSizeKind == qxbszAuto && FVerticalSizeKind == qxbszAuto;
    bool bothRepeat = FHorizontalRepeat == qxbrpRepeat && FVerticalRepeat == qxbrpRepeat;
    // For a picture attached to the content the decision ends here: bsTiledAndScrolled is the one
    // visible style with that attachment, and the styles below assume qxbatOwner.
    if (FAttachment == qxbatContent)
        return bothRepeat && bothAuto ? bsTiledAndScrolled : bsOther;
    if (FHorizontalSizeKind == qxbszValue && FVerticalSizeKind == qxbszValue && FImageWidth == DefaultImageSize
        && FImageHeight == DefaultImageSize)
        return bsStretched;
    if (bothRepeat && bothAuto)
        return bsTiled;
    // The centred and corner styles show one picture at its own size, so a picture repeated along
    // just one axis already fails here.
    if (!bothAuto || FHorizontalRepeat != qxbrpNoRepeat || FVerticalRepeat != qxbrpNoRepeat)
        return bsOther;
    if (IsInCenter())
        return bsCentered;
    if (IsOnTop() && IsOnLeft())
        return bsTopLeft;
    if (IsOnTop() && IsOnRight())
        return bsTopRight;
    if (IsOnBottom() && IsOnLeft())
        return bsBottomLeft;
    if (IsOnBottom() && IsOnRight())
        return bsBottomRight;
    // A picture at the top but in the middle horizontally ends up here, because it is neither
    // centred on both axes nor in a corner.
    return bsOther;
}

// Discards the old placement, offsets included, and builds the style from the defaults, so no
// leftover field can make GetBackgroundStyle answer differently afterwards. For bsOther it returns
// before the reset, since that value describes no placement to build.
void TQXBackgroundProperties::SetBackgroundStyle(TBackgroundStyle value)
{
    if (value == bsOther)
        return;
    ResetProperties();
    // Sets one unrepeated picture at the given position. The offsets are not set because
    // ResetProperties has just made them 0, which AtStart and AtEnd rely on.
    auto placeAlone = [this](TQXBackgroundHorizontalAlignment h, TQXBackgroundVerticalAlignment v) {
        SetAttachment(qxbatOwner);
        SetHorizontalSizeKind(qxbszAuto);
        SetVerticalSizeKind(qxbszAuto);
        SetHorizontalRepeat(qxbrpNoRepeat);
        SetVerticalRepeat(qxbrpNoRepeat);
        SetHorizontalAlignment(h);
        SetVerticalAlignment(v);
    };
    switch (value) {
    case bsNoBitmap:
    case bsTiled:
        SetAttachment(qxbatOwner);
        break;
    case bsStretched:
        SetAttachment(qxbatOwner);
        Stretch(*this);
        break;
    // The reset already gave content attachment, repeat on both axes and automatic size, so
    // bsTiledAndScrolled needs nothing more than becoming visible below.
    case bsTiledAndScrolled:
    case bsOther:
        break;
    case bsCentered:
        placeAlone(qxbhaCenter, qxbvaCenter);
        break;
    case bsTopLeft:
        placeAlone(qxbhaLeft, qxbvaTop);
        break;
    case bsTopRight:
        placeAlone(qxbhaRight, qxbvaTop);
        break;
    case bsBottomLeft:
        placeAlone(qxbhaLeft, qxbvaBottom);
        break;
    case bsBottomRight:
        placeAlone(qxbhaRight, qxbvaBottom);
        break;
    }
    // Visibility comes last, so a listener told that the picture is now shown finds its placement
    // already complete.
    SetVisible(value != bsNoBitmap);
}

// Recognises fewer styles than GetBackgroundStyle: the attachment is not considered, and a picture
// placed in a corner gives qxbsOther.
TQXItemBackgroundStyle TQXBackgroundProperties::GetItemBackgroundStyle() const
{
    if (!FVisible)
        return qxbsColor;
    bool bothAuto = FHorizontalSizeKind == qxbszAuto && FVerticalSizeKind == qxbszAuto;
    if (FHorizontalSizeKind == qxbszValue && FVerticalSizeKind == qxbszValue && FImageWidth == DefaultImageSize
        && FImageHeight == DefaultImageSize)
        return qxbsStretched;
    if (FHorizontalRepeat == qxbrpRepeat && FVerticalRepeat == qxbrpRepeat && bothAuto)
        return qxbsTiled;
    if (FHorizontalRepeat == qxbrpNoRepeat && FVerticalRepeat == qxbrpNoRepeat && bothAuto && IsInCenter())
        return qxbsCentered;
    return qxbsOther;
}

// Follows the same pattern as SetBackgroundStyle, but leaves the attachment at the qxbatContent of
// the reset. For qxbsTiled the defaults already repeat on both axes, so just the visibility
// changes.
void TQXBackgroundProperties::SetItemBackgroundStyle(TQXItemBackgroundStyle value)
{
    if (value == qxbsOther)
        return;
    ResetProperties();
    if (value == qxbsStretched)
        Stretch(*this);
    if (value == qxbsCentered) {
        SetHorizontalSizeKind(qxbszAuto);
        SetVerticalSizeKind(qxbszAuto);
        SetHorizontalAlignment(qxbhaCenter);
        SetVerticalAlignment(qxbvaCenter);
        SetHorizontalRepeat(qxbrpNoRepeat);
        SetVerticalRepeat(qxbrpNoRepeat);
    }
    SetVisible(value != qxbsColor);
}

// --- TQXUndoableBackgroundProperties
//
// In undoable mode a setter hands its value on; otherwise it is the base setter.

#define FOLIAN_UNDOABLE_SETTER(Name, Type, Id)                                                                         \
    void TQXUndoableBackgroundProperties::Set##Name(Type value)                                                        \
    {                                                                                                                  \
        if (GetIsUndoableMode())                                                                                       \
            SetIntProperty(PropertyNames[Id], int(value));                                                             \
        else                                                                                                           \
            TQXBackgroundProperties::Set##Name(value);                                                                 \
    }

// In undoable mode the function writes no field itself: it passes the property name and the value
// as an int, with a flag as 0 or 1. The id selects that name, so a mismatched pair in this list
// would send the value to another property. In the other mode the base setter does its usual
// comparison, coupling and notice.
FOLIAN_UNDOABLE_SETTER(Attachment, TQXBackgroundAttachment, qxbpidAttachment)
FOLIAN_UNDOABLE_SETTER(HorizontalAlignment, TQXBackgroundHorizontalAlignment, qxbpidHorizontalAlignment)
FOLIAN_UNDOABLE_SETTER(HorizontalOffset, int, qxbpidHorizontalOffset)
FOLIAN_UNDOABLE_SETTER(HorizontalOffsetKind, TQXDualSignedLengthKind, qxbpidHorizontalOffsetKind)
FOLIAN_UNDOABLE_SETTER(HorizontalRepeat, TQXBackgroundRepeat, qxbpidHorizontalRepeat)
FOLIAN_UNDOABLE_SETTER(ImageHeight, int, qxbpidImageHeight)
FOLIAN_UNDOABLE_SETTER(ImageWidth, int, qxbpidImageWidth)
FOLIAN_UNDOABLE_SETTER(VerticalAlignment, TQXBackgroundVerticalAlignment, qxbpidVerticalAlignment)
FOLIAN_UNDOABLE_SETTER(VerticalOffset, int, qxbpidVerticalOffset)
FOLIAN_UNDOABLE_SETTER(VerticalOffsetKind, TQXDualSignedLengthKind, qxbpidVerticalOffsetKind)
FOLIAN_UNDOABLE_SETTER(VerticalRepeat, TQXBackgroundRepeat, qxbpidVerticalRepeat)
FOLIAN_UNDOABLE_SETTER(Visible, bool, qxbpidVisible)
FOLIAN_UNDOABLE_SETTER(HorizontalSizeKind, TQXBackgroundSize, qxbpidHorizontalSizeKind)
FOLIAN_UNDOABLE_SETTER(VerticalSizeKind, TQXBackgroundSize, qxbpidVerticalSizeKind)

#undef FOLIAN_UNDOABLE_SETTER

// --- Percentages for CSS

fw::AnsiString QX_GetPercentStr(double value)
{
    // Rounded to hundredths before the parts are taken, so that 12.999 carries into 13.
    std::int64_t hundredths = fw::Round64(std::fabs(value) * 100);
    // The sign is dropped when the value rounds to nothing: -0.001 gives "0%" and not "-0%".
    fw::AnsiString text = value < 0 && hundredths != 0 ? "-" : "";
    text += std::to_string(hundredths / 100);
    int frac = int(hundredths % 100);
    // Builds up to two decimals without a trailing zero: 12.5 leaves 50 and gives "12.5%", 12.05
    // leaves 5 and gives "12.05%", and 12 gives "12%".
    if (frac != 0) {
        text += '.';
        text += char('0' + frac / 10);
        if (frac % 10 != 0)
            text += char('0' + frac % 10);
    }
    return text + "%";
}

// For offsets, whose sign is a direction and is kept: 12500 gives "12.5%" and -12500 gives
// "-12.5%".
fw::AnsiString GetPercentStr_DSL(int value)
{
    return QX_GetPercentStr(value / 1000.0);
}

// For sizes, where a percentage is stored as a negative number: -50000 gives "50%". The value
// becomes a double before it is negated, so even the lowest int does not overflow.
fw::AnsiString GetPercentStr_DL(int value)
{
    return QX_GetPercentStr(-double(value) / 1000.0);
}

} // namespace folian
