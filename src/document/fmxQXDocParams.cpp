/*
 * Keeps a document's page setup and descriptive properties, and writes and reads them as
 * "Name=value" lines. One table of the eight lengths drives resetting, unit conversion,
 * assignment, default checks, writing and reading, so a length is treated alike in all of them.
 * Lengths are bare numbers in the current unit while their defaults are held in inches, so the
 * unit must be settled before the layout is reset. Writing skips values equal to their defaults,
 * and reading therefore relies on a target that was reset first. The last part is a collection of
 * document objects that are found and copied by class.
 */
#include "document/fmxQXDocParams.h"

#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwProperties.h"
#include "style/fmxQXStyle.h"

#include <array>
#include <cmath>
#include <string_view>

namespace folian {

namespace {

// Registers the class during static initialization. The function guards itself with a static of
// its own, so another call, earlier or later, does not register twice.
const bool docObjectsRegistered = [] {
    RegisterTQXDocObjectClass();
    return true;
}();

// Ties a length's name to its field through a pointer to member, so that loops can treat the
// lengths alike. The default is in inches whatever the current unit: 210 mm / 25.4 gives the
// 8.2677165354 of the page width. A new length needs a row here, a place in the writing order and
// a name in the list below.
struct LengthProperty {
    std::string_view Name;
    TQXLength TQXDocParameters::*Field;
    TQXLength InchDefault; ///< A4 with the usual margins.
};

// In the order of publishing.
constexpr std::array<LengthProperty, 8> lengthProperties = {{
    {"PageWidth", &TQXDocParameters::PageWidth, 8.2677165354},
    {"PageHeight", &TQXDocParameters::PageHeight, 11.692913386},
    {"LeftMargin", &TQXDocParameters::LeftMargin, 1.25},
    {"RightMargin", &TQXDocParameters::RightMargin, 1.25},
    {"TopMargin", &TQXDocParameters::TopMargin, 1.0},
    {"BottomMargin", &TQXDocParameters::BottomMargin, 1.0},
    {"HeaderY", &TQXDocParameters::HeaderY, 0.5},
    {"FooterY", &TQXDocParameters::FooterY, 0.5},
}};

// The native format writes the page height first.
constexpr std::array<std::size_t, 8> qxfLengthOrder = {1, 0, 2, 3, 4, 5, 6, 7};

// Compares the number as it stands with the inch default, without converting. With 2.54 units to
// the inch, a top margin of 2.54 is stored although it is one inch, and one of 1.0 is not; read
// into reset parameters it is still 1.0, since nothing is converted there either. The tolerance is
// far below the spacing of doubles near these defaults, so in effect any difference counts.
bool IsLengthStored(const TQXDocParameters& params, const LengthProperty& length)
{
    return std::abs(params.*length.Field - length.InchDefault) > 1e-20;
}

/// The property names of the native format; a name's number is its index plus one.
enum TQXDocParameter : std::uint8_t {
    qxdpUnits,
    qxdpOrientation,
    qxdpZoomPercent,
    qxdpZoomMode,
    qxdpPageWidth,
    qxdpPageHeight,
    qxdpLeftMargin,
    qxdpRightMargin,
    qxdpTopMargin,
    qxdpBottomMargin,
    qxdpHeaderY,
    qxdpFooterY,
    qxdpMirrorMargins,
    qxdpFacingPages,
    qxdpTitlePage,
    qxdpAuthor,
    qxdpTitle,
    qxdpComments
};

// Indexed by the enumerators above, so both must keep the same order and count. The lengths are
// listed although their own table handles them, because they hold the later names in place:
// "MirrorMargins" is index 12.
constexpr std::array<std::string_view, 18> qxfNames = {"Units", "Orientation", "ZoomPercent", "ZoomMode", "PageWidth",
    "PageHeight", "LeftMargin", "RightMargin", "TopMargin", "BottomMargin", "HeaderY", "FooterY", "MirrorMargins",
    "FacingPages", "TitlePage", "Author", "Title", "Comments"};

TQXRawByteString QXFLine(std::string_view name, fw::ByteView value)
{
    TQXRawByteString line(name);
    line += '=';
    line += value;
    return line;
}

template <class E> E OrdinalOrDefault(fw::ByteView value, E fallback)
{
    return fw::EnumFromOrdinal<E>(fw::StrToInt(value)).value_or(fallback);
}

} // namespace

// --- Parameters

TQXDocParameters::TQXDocParameters(TQXStyle* styleSheet) : FQXStyle(styleSheet)
{
    // `FQXStyle` is already initialized here, which `Reset` needs: it asks for the units per inch,
    // and that reads the style sheet.
    Reset();
}

// The row of `lengthProperties` is a template argument because the property table takes a member
// function without parameters as its test.
template <std::size_t Index> bool TQXDocParameters::StoreLength() const
{
    return IsLengthStored(*this, lengthProperties[Index]);
}

// The defaults declared here have to agree with those that `Reset` and `ResetLayout` set, and each
// `StoreLength` index with the table row of the same name, such as 2 for `LeftMargin`. Otherwise a
// value could be left out of a stream and come back different.
void TQXDocParameters::Publish(fw::Properties<TQXDocParameters>& table)
{
    table.Add("PageWidth", &TQXDocParameters::PageWidth).Type("TQXLength").Stored(&TQXDocParameters::StoreLength<0>);
    table.Add("PageHeight", &TQXDocParameters::PageHeight).Type("TQXLength").Stored(&TQXDocParameters::StoreLength<1>);
    table.Add("Units", &TQXDocParameters::Units).Default(qxuInches);
    table.Add("Orientation", &TQXDocParameters::Orientation).Default(fw::poPortrait);
    table.Add("LeftMargin", &TQXDocParameters::LeftMargin).Type("TQXLength").Stored(&TQXDocParameters::StoreLength<2>);
    table.Add("RightMargin", &TQXDocParameters::RightMargin)
        .Type("TQXLength")
        .Stored(&TQXDocParameters::StoreLength<3>);
    table.Add("TopMargin", &TQXDocParameters::TopMargin).Type("TQXLength").Stored(&TQXDocParameters::StoreLength<4>);
    table.Add("BottomMargin", &TQXDocParameters::BottomMargin)
        .Type("TQXLength")
        .Stored(&TQXDocParameters::StoreLength<5>);
    table.Add("HeaderY", &TQXDocParameters::HeaderY).Type("TQXLength").Stored(&TQXDocParameters::StoreLength<6>);
    table.Add("FooterY", &TQXDocParameters::FooterY).Type("TQXLength").Stored(&TQXDocParameters::StoreLength<7>);
    table.Add("ZoomPercent", &TQXDocParameters::ZoomPercent).Default(100);
    table.Add("ZoomMode", &TQXDocParameters::ZoomMode).Default(qxzmCustom);
    table.Add("MirrorMargins", &TQXDocParameters::MirrorMargins).Default(false);
    table.Add("Author", &TQXDocParameters::Author);
    table.Add("Title", &TQXDocParameters::Title);
    table.Add("Comments", &TQXDocParameters::Comments);
    table.Add("FacingPages", &TQXDocParameters::FacingPages).Default(false);
    table.Add("TitlePage", &TQXDocParameters::TitlePage).Default(false);
}

void TQXDocParameters::Reset()
{
    // The unit goes first because `ResetLayout` scales the inch defaults by it. Set afterwards, it
    // would label lengths of the old unit as inches.
    Units = qxuInches;
    ZoomPercent = 100;
    ZoomMode = qxzmCustom;
    Author.clear();
    Title.clear();
    Comments.clear();
    ResetLayout();
}

void TQXDocParameters::ResetLayout()
{
    double perInch = UnitsPerInch(Units);
    // At 96 units to the inch, the left margin of 1.25 becomes 120.
    for (const auto& length : lengthProperties)
        this->*length.Field = length.InchDefault * perInch;
    Orientation = fw::poPortrait;
    MirrorMargins = false;
    FacingPages = false;
    TitlePage = false;
}

void TQXDocParameters::ConvertToUnits(TQXUnits units)
{
    // Leaving early keeps the numbers exactly as they are, where multiplying and dividing could
    // disturb the last digits.
    if (units == Units)
        return;
    // Each length is rescaled by the ratio of the two factors: 120 at 96 units to the inch becomes
    // 120 * 1440 / 96 = 1800 at 1440.
    double from = UnitsPerInch(Units);
    double to = UnitsPerInch(units);
    for (const auto& length : lengthProperties)
        this->*length.Field = this->*length.Field * to / from;
    Units = units;
}

// The sheet is asked on each call, so a length in pixels can stand for another physical size once
// the sheet's resolution changes or the sheet is gone.
double TQXDocParameters::UnitsPerInch(TQXUnits units) const
{
    const TQXStyle* style = FQXStyle.Get();
    return QX_UnitsPerInch(units, style ? style->UnitsPixelsPerInch() : 96);
}

int TQXDocParameters::ToTwips(TQXLength value) const
{
    return fw::Round(value * 1440 / UnitsPerInch(Units));
}

// The inverse of `ToTwips`, but without rounding: 720 twips at 2.54 units to the inch give 1.27.
// The product is formed first, in floating point, so no integer division cuts the result.
TQXLength TQXDocParameters::FromTwips(int value) const
{
    return value * UnitsPerInch(Units) / 1440;
}

void TQXDocParameters::Assign(const fw::TPersistent* source)
{
    // A null source fails the cast too and goes to the base.
    auto* other = dynamic_cast<const TQXDocParameters*>(source);
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    for (const auto& length : lengthProperties)
        this->*length.Field = other->*length.Field;
    // The lengths were copied as bare numbers, so the unit has to come with them. Pixel lengths
    // keep their numbers even if this object's own sheet has another resolution.
    Units = other->Units;
    Orientation = other->Orientation;
    ZoomPercent = other->ZoomPercent;
    ZoomMode = other->ZoomMode;
    MirrorMargins = other->MirrorMargins;
    FacingPages = other->FacingPages;
    TitlePage = other->TitlePage;
    Author = other->Author;
    Title = other->Title;
    Comments = other->Comments;
}

bool TQXDocParameters::AreAllValuesDefault() const
{
    // These tests mirror the conditions in `QXFLines`; a property added to one has to be added to
    // the other, or the result no longer tells whether lines would be written.
    for (const auto& length : lengthProperties)
        if (IsLengthStored(*this, length))
            return false;
    return Units == qxuInches && Orientation == fw::poPortrait && ZoomPercent == 100 && ZoomMode == qxzmCustom
        && !MirrorMargins && !FacingPages && !TitlePage && Author.empty() && Title.empty() && Comments.empty();
}

// --- The native format

std::vector<TQXRawByteString> TQXDocParameters::QXFLines() const
{
    // Both `GetQXFLineCount` and `SaveToQXF` take their lines from here, so the count matches what
    // is written as long as the parameters do not change in between.
    std::vector<TQXRawByteString> lines;
    auto number = [&](TQXDocParameter name, std::int64_t value) {
        lines.push_back(QXFLine(qxfNames[name], fw::IntToStrA(value)));
    };
    if (Units != qxuInches)
        number(qxdpUnits, Units);
    if (Orientation != fw::poPortrait)
        number(qxdpOrientation, Orientation);
    for (std::size_t index : qxfLengthOrder) {
        const auto& length = lengthProperties[index];
        if (IsLengthStored(*this, length))
            lines.push_back(QXFLine(length.Name, fw::FloatToStrA(this->*length.Field)));
    }
    // The percentage is written in the custom mode only. In the other modes it is dropped, and the
    // reading side keeps the percentage it had.
    if (ZoomMode == qxzmCustom) {
        if (ZoomPercent != 100)
            number(qxdpZoomPercent, ZoomPercent);
    } else
        number(qxdpZoomMode, ZoomMode);
    if (MirrorMargins)
        number(qxdpMirrorMargins, 1);
    if (FacingPages)
        number(qxdpFacingPages, 1);
    if (TitlePage)
        number(qxdpTitlePage, 1);
    auto text = [&](TQXDocParameter name, const TQXUnicodeString& value) {
        if (!value.empty())
            lines.push_back(QXFLine(qxfNames[name], UnicodeStringToQXFString(value)));
    };
    text(qxdpAuthor, Author);
    text(qxdpTitle, Title);
    text(qxdpComments, Comments);
    return lines;
}

int TQXDocParameters::GetQXFLineCount() const
{
    return static_cast<int>(QXFLines().size());
}

void TQXDocParameters::SaveToQXF(fw::TStream& stream) const
{
    for (const auto& line : QXFLines())
        QXFWriteLine(stream, line);
}

void ReadProperyFromString(TQXDocParameters* params, fw::ByteView line, bool utf8, TQXCodePage codePage)
{
    if (!params)
        return;
    // Only the first equals sign separates, so a title such as "a=b" stays whole.
    std::size_t equals = line.find('=');
    if (equals == fw::ByteView::npos)
        return;
    fw::ByteView name = line.substr(0, equals);
    fw::ByteView value = line.substr(equals + 1);
    // The number is taken over in whatever unit the parameters have. Since setting `Units`
    // converts nothing, the order of the lines does not matter.
    for (const auto& length : lengthProperties)
        if (length.Name == name) {
            params->*length.Field = fw::StrToFloat(value);
            return;
        }
    // An unknown name leaves the index at 18, past the last case, and ends in the default branch.
    std::size_t index = 0;
    while (index < qxfNames.size() && qxfNames[index] != name)
        ++index;
    switch (index) {
    case qxdpUnits:
        params->Units = OrdinalOrDefault(value, qxuInches);
        break;
    case qxdpOrientation:
        params->Orientation = OrdinalOrDefault(value, fw::poPortrait);
        break;
    case qxdpZoomPercent:
        params->ZoomPercent = fw::StrToInt(value);
        break;
    case qxdpZoomMode:
        params->ZoomMode = OrdinalOrDefault(value, qxzmCustom);
        break;
    case qxdpMirrorMargins:
        // Anything but "0" turns the flag on, even an empty value; the same holds for the two
        // flags below.
        params->MirrorMargins = value != "0";
        break;
    case qxdpFacingPages:
        params->FacingPages = value != "0";
        break;
    case qxdpTitlePage:
        params->TitlePage = value != "0";
        break;
    case qxdpAuthor:
        params->Author = QXFStringToUnicodeString(value, utf8, codePage);
        break;
    case qxdpTitle:
        params->Title = QXFStringToUnicodeString(value, utf8, codePage);
        break;
    case qxdpComments:
        params->Comments = QXFStringToUnicodeString(value, utf8, codePage);
        break;
    default: // a length, read above, or an unknown name
        break;
    }
}

// --- Document objects

TQXDocObjectCollection::TQXDocObjectCollection(fw::TPersistent* owner)
    : fw::TCollection(fw::ClassOf<TQXDocObject>(), owner)
{
}

TQXDocObject* TQXDocObjectCollection::GetFirstObject(TQXDocObjectClass classType, bool allowCreate)
{
    // Without a class there is nothing to look for or to create, so `allowCreate` makes no
    // difference here.
    if (!classType)
        return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->InheritsFrom(classType.Info()))
            return static_cast<TQXDocObject*>(Items(i));
    return allowCreate ? static_cast<TQXDocObject*>(Add(classType)) : nullptr;
}

void TQXDocObjectCollection::Assign(const fw::TPersistent* source)
{
    auto* other = dynamic_cast<const TQXDocObjectCollection*>(source);
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    // Assigning a collection to itself would otherwise clear the source before anything was
    // copied.
    if (other == this)
        return;
    Clear();
    BeginUpdate();
    // `EndUpdate` has to balance `BeginUpdate` on both ways out. When an object fails to assign,
    // the old objects are already gone and those added so far stay.
    try {
        for (int i = 0; i < other->Count(); ++i) {
            const fw::TCollectionItem* from = other->Items(i);
            // The new object gets the class of its source rather than the base class, so that its
            // own `Assign` can copy what a derived class adds.
            Add(fw::ClassRef<fw::TCollectionItem>::Cast(from->ClassType()))->Assign(from);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void RegisterTQXDocObjectClass()
{
    static const bool registered = [] {
        fw::RegisterClass<TQXDocObject>();
        return true;
    }();
    (void)registered;
}

} // namespace folian
