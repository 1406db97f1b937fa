/*
 * Keeps list styles, their levels and the marker fonts in memory, and compares, copies, converts
 * and streams them. A collection of styles holds styles, each style owns its level collection, and
 * a level owns a picture and a font that come into being on first request; image lists are only
 * pointed to. `Publish` describes the plain properties, while `DefineProperties` writes the values
 * that need an encoding or a condition of their own. Equality runs from the style through its
 * levels to fonts and pictures, and the two Find methods of the collection use it to reuse a style
 * or append one. List IDs are drawn when first asked for, so even comparing or saving can set one.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.Graphics.h"
#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwImageList.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicFuncsFM.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <cmath>
#include <iterator>
#include <random>

namespace folian {

// --- TQXFont

TQXFont::TQXFont(fw::UnicodeView name, float size, fw::TFontStyles style, fw::TAlphaColor color)
    : Name(name)
    , Style(style)
    , Color(color)
    , Size(size)
    , FDefName(name)
    , FDefColor(color)
    , FDefSize(size)
    , FDefStyle(style)
{
}

// Colour, size and height are not stored from this table. `DefineProperties` writes the first two
// in its own form, and the height follows from the size.
void TQXFont::Publish(fw::Properties<TQXFont>& table)
{
    table.Add("AlphaColor", &TQXFont::Color).Stored(false);
    table.Add("FontSize", &TQXFont::Size).Stored(false);
    table.Add("Charset", &TQXFont::Charset).Default(TQXFontCharset(1));
    table.Add("Name", &TQXFont::Name).Type("TFontName").Stored(&TQXFont::StoreName);
    table.Add("Style", &TQXFont::Style).Stored(&TQXFont::StoreStyle);
    table.Add("Height", &TQXFont::Height, &TQXFont::SetHeight).Stored(false);
}

// Size is in points, and the height is the same length in units of 1/96 inch with the sign turned:
// 12 points give -16.
float TQXFont::Height() const
{
    return -Size * 96 / 72;
}

// The inverse of `Height`: -16 gives 12 points. A positive height gives a negative size.
void TQXFont::SetHeight(float value)
{
    Size = -value * 72 / 96;
}

// The defaults kept since construction (`FDefName`, `FDefSize` and the others) are not copied, so
// the font goes on deciding by its own defaults what to write to a stream.
void TQXFont::Assign(const fw::TPersistent* source)
{
    if (const auto* font = dynamic_cast<const TQXFont*>(source)) {
        Name = font->Name;
        Size = font->Size;
        Style = font->Style;
        Color = font->Color;
        Charset = font->Charset;
        return;
    }
    if (const auto* text = dynamic_cast<const TCustomQXFontInfo*>(source)) {
        Name = text->FontName;
        Size = text->Size();
        Style = text->Style;
        Color = text->Color;
        Charset = text->Charset;
        return;
    }
    TPersistent::Assign(source);
}

// Colour and charset stay as they were.
void TQXFont::Assign(const fw::TFont& font)
{
    Size = font.Size();
    Style = font.Style();
    Name = font.Family();
}

void TQXFont::AssignToFont(fw::TFont& font) const
{
    font.SetStyle(Style);
    font.SetFamily(Name);
    // From points to units of 1/96 inch: 12 becomes 16.
    font.SetSize(Size * 96 / 72);
}

// Scales the size for the device; colour and charset are not applied here. Does nothing when the
// graphic interface has no font for the canvas.
void TQXFont::ApplyToCanvas(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface, const TQXScreenAndDevice* psad,
    float targetPixelsPerInch, float standardPixelsPerInch) const
{
    fw::TFont* font = graphicInterface.GetFont(&canvas);
    if (!font)
        return;
    // With `psad`, 12 points on a 600 ppi device and a 96 ppi screen give 12 * 96 * 600 / (96 *
    // 72) = 100. Without it the two arguments take the place of device and screen: 192 over 96
    // gives 32. The screen or standard resolution is a divisor and must not be 0.
    double size = psad ? double(Size) * 96 * psad->ppiyDevice / (double(psad->ppiyScreen) * 72)
                       : double(Size) * 96 * targetPixelsPerInch / (double(standardPixelsPerInch) * 72);
    font->SetSize(float(size));
    font->SetStyle(Style);
    font->SetFamily(Name);
}

// Names are compared without regard to case. The construction defaults take no part, so fonts that
// are equal here may still write different properties.
bool TQXFont::IsEqual(const TQXFont& value) const
{
    return QXEqualFontSizes(Size, value.Size) && Style == value.Style && Color == value.Color
        && Charset == value.Charset && fw::SameText(Name, value.Name);
}

// Tests against fixed values and not against the font's own construction defaults.
// `TQXListLevel::AreFontsEqual` uses it to treat such a font like no font at all.
bool TQXFont::IsDefault() const
{
    return QXEqualFontSizes(Size, 8) && Color == 0xFF000000 && Charset == 1 && Style.IsEmpty()
        && fw::SameText(Name, u"Arial");
}

void TQXFont::DefineProperties(fw::TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    filer.DefineProperty(
        "Color", [this](fw::TReader& reader) { Color = ReadQXColorAsColor(reader); },
        [this](fw::TWriter& writer) { WriteQXColorAsColor(Color, writer); }, Color != FDefColor);
    // Only for a colour that is neither opaque nor 0: 0x80FF0000 gets the entry, 0xFFFF0000 does
    // not. It is defined after "Color" because reading it works on the colour already there.
    filer.DefineProperty(
        "ColorOpacity", [this](fw::TReader& reader) { ReadQXColorOpacity(Color, reader); },
        [this](fw::TWriter& writer) { WriteQXColorOpacity(Color, writer); }, Color != 0 && (Color >> 24) != 0xFF);
    // Holds a whole number only, so a fractional size is rounded here and given exactly by
    // "SizeFloat".
    filer.DefineProperty(
        "Size", [this](fw::TReader& reader) { Size = float(reader.ReadInteger()); },
        [this](fw::TWriter& writer) { writer.WriteInteger(fw::Round(Size)); }, !QXEqualFontSizes(Size, FDefSize));
    float whole = 0;
    // Written only when the size has a fraction: 12 gives none, 10.5 does. It has to follow
    // "Size", so that on loading the exact value replaces the rounded one.
    filer.DefineProperty(
        "SizeFloat", [this](fw::TReader& reader) { Size = reader.ReadSingle(); },
        [this](fw::TWriter& writer) { writer.WriteSingle(Size); }, !QXEqualFontSizes(std::modf(Size, &whole), 0));
}

// --- TQXListLevel

namespace {

// A missing picture and a picture object without a graphic both count as no graphic.
bool ArePicturesEqual(const TQXPictureFM* a, const TQXPictureFM* b)
{
    return QXAreGraphicsEqual(a ? a->Graphic() : nullptr, b ? b->Graphic() : nullptr);
}

} // namespace

TQXListLevel::TQXListLevel(fw::TCollection* collection) : TCollectionItem(collection) { }

TQXListLevel::~TQXListLevel() = default;

// A value equal to the default given here is not written, so each default must match what a new
// level starts with; otherwise a loaded level would differ from the saved one.
void TQXListLevel::Publish(fw::Properties<TQXListLevel>& table)
{
    table.Add("ListType", &TQXListLevel::ListType).Default(qxlstBullet);
    table.Add("StartFrom", &TQXListLevel::StartFrom).Default(1);
    table.Add("ImageIndex", &TQXListLevel::ImageIndex).Default(0);
    // Both format strings are left to `DefineProperties`, which writes them encoded.
    table.Add("FormatString", &TQXListLevel::FormatString).Stored(false);
    table.Add("FormatStringW", &TQXListLevel::FormatStringW).Stored(false);
    table.Add("LeftIndent", &TQXListLevel::LeftIndent).Type("TQXStyleLength").Default(0);
    table.Add("FirstIndent", &TQXListLevel::FirstIndent).Type("TQXStyleLength").Default(10);
    table.Add("MarkerIndent", &TQXListLevel::MarkerIndent).Type("TQXStyleLength").Default(0);
    table.Add("MarkerAlignment", &TQXListLevel::MarkerAlignment).Default(qxmaLeft);
    table.Add("Picture", &TQXListLevel::StreamedPicture, &TQXListLevel::SetPicture).Stored(&TQXListLevel::StorePicture);
    table.Add("Font", &TQXListLevel::StreamedFont, &TQXListLevel::SetFont).Stored(&TQXListLevel::StoreFont);
    table.Add("Options", &TQXListLevel::Options).Default(TQXListLevelOptions{qxloContinuous, qxloLevelReset});
    table.Add("ImageWidth", &TQXListLevel::ImageWidth).Type("TQXStyleLength").Default(0);
    table.Add("ImageHeight", &TQXListLevel::ImageHeight).Type("TQXStyleLength").Default(0);
}

TQXPictureFM* TQXListLevel::Picture()
{
    return StreamedPicture();
}

// Creates the picture on first request, even though the method is const. Merely asking therefore
// leaves an empty picture object behind, so use `HasPicture` to test for one. The level owns the
// result, and `SetPicture` with null or an empty picture destroys it.
TQXPictureFM* TQXListLevel::StreamedPicture() const
{
    if (!FPicture)
        FPicture = fw::Make<TQXPictureFM>();
    return FPicture.get();
}

// The level does not take over `value`; it assigns it to a picture of its own. Null or a picture
// without a graphic removes the level's picture.
void TQXListLevel::SetPicture(TQXPictureFM* value)
{
    // Besides saving work, this keeps the picture from being assigned to itself.
    if (value == FPicture.get())
        return;
    if (!value || !value->Graphic()) {
        FPicture.reset();
        return;
    }
    Picture()->Assign(value);
}

bool TQXListLevel::HasPicture() const
{
    return FPicture && FPicture->Graphic();
}

bool TQXListLevel::IsTheSamePicture(const TQXGraphicFM* graphic) const
{
    return QXAreGraphicsEqual(FPicture ? FPicture->Graphic() : nullptr, graphic);
}

TQXFont* TQXListLevel::Font()
{
    return StreamedFont();
}

// Creates the font on first request, like `StreamedPicture`. Code that only wants to know whether
// there is a font looks at `FFont` instead.
TQXFont* TQXListLevel::StreamedFont() const
{
    if (!FFont)
        FFont = fw::Make<TQXMarkerFont>();
    return FFont.get();
}

// Null returns the level to having no font object, which comparisons treat as the default font.
// Another font is assigned to the level's own, and the caller keeps `value`.
void TQXListLevel::SetFont(TQXFont* value)
{
    if (value == FFont.get())
        return;
    if (!value) {
        FFont.reset();
        return;
    }
    Font()->Assign(value);
}

// Answers without creating a font; "Arial" is the name that `TQXFont::IsDefault` expects too.
TQXUnicodeString TQXListLevel::FontName() const
{
    return FFont ? FFont->Name : TQXUnicodeString(u"Arial");
}

namespace {

// What a list type implies for its markers, kept in one table so that the three queries of a level
// cannot disagree on the types.
struct ListTypeTraits {
    bool UsesFont;
    bool HasNumbering;
    bool HasVariableWidth;
};

/// By list type, in the order of the enumeration.
constexpr ListTypeTraits listTypeTraits[] = {
    {true, false, false}, // qxlstBullet
    {false, false, false}, // qxlstPicture
    {false, false, false}, // qxlstImageList
    {true, true, true}, // qxlstDecimal
    {true, true, true}, // qxlstDecimalLeadingZero
    {true, true, true}, // qxlstLowerAlpha
    {true, true, true}, // qxlstUpperAlpha
    {true, true, true}, // qxlstLowerRoman
    {true, true, true}, // qxlstUpperRoman
    {true, true, true}, // qxlstLowerGreek
    {false, true, false}, // qxlstImageListCounter
    {true, false, false}, // qxlstUnicodeBullet
};
// Catches a type added without a row, but not rows in the wrong order.
static_assert(int(std::size(listTypeTraits)) == fw::EnumCount<TQXListType>());

/// A value outside the enumeration has none of the traits.
ListTypeTraits TraitsOf(TQXListType type)
{
    // As std::size_t a negative value becomes a huge one, so the single comparison covers both
    // ends.
    return std::size_t(type) < std::size(listTypeTraits) ? listTypeTraits[type] : ListTypeTraits{};
}

} // namespace

bool TQXListLevel::UsesFont() const
{
    return TraitsOf(ListType).UsesFont;
}

bool TQXListLevel::HasNumbering() const
{
    return TraitsOf(ListType).HasNumbering;
}

bool TQXListLevel::HasVariableWidth() const
{
    return TraitsOf(ListType).HasVariableWidth;
}

// No font object and a default font are the same thing here: a level without a font equals one
// with Arial 8 in opaque black, but not one with Arial 10. Past the first test at least one font
// is not a default, so a missing font on either side means a difference.
bool TQXListLevel::AreFontsEqual(const TQXListLevel& value) const
{
    bool ownDefault = !FFont || FFont->IsDefault();
    bool otherDefault = !value.FFont || value.FFont->IsDefault();
    if (ownDefault && otherDefault)
        return true;
    return FFont && value.FFont && FFont->IsEqual(*value.FFont);
}

bool TQXListLevel::AreFormatStringsAndFontsEqual(const TQXListLevel& value) const
{
    if (!AreFontsEqual(value))
        return false;
    // Looking at this level's font is enough, because the fonts have just been found equal. For a
    // symbol font both sides are mapped to the ANSI charset first, so that two codes for the same
    // symbol do not count as a difference.
    if (QX_IsKnownSymbolFont(FontName()))
        return QX_SymbolCharsetToAnsiCharset(FormatString, true)
            == QX_SymbolCharsetToAnsiCharset(value.FormatString, true)
            && QX_SymbolCharsetToAnsiCharset(FormatStringW, true)
            == QX_SymbolCharsetToAnsiCharset(value.FormatStringW, true);
    return FormatString == value.FormatString && FormatStringW == value.FormatStringW;
}

// `StartFrom` counts only for a numbered type: two bullet levels with 1 and 5 are equal. Image
// lists are compared by pointer. The costlier comparisons of text, fonts and pictures stand last
// and run only when all else agrees.
bool TQXListLevel::IsSimpleEqual(const TQXListLevel& value, bool ignoreStartFrom) const
{
    return ListType == value.ListType && (ignoreStartFrom || !HasNumbering() || StartFrom == value.StartFrom)
        && ImageList == value.ImageList && ImageIndex == value.ImageIndex && LeftIndent == value.LeftIndent
        && FirstIndent == value.FirstIndent && MarkerIndent == value.MarkerIndent && ImageWidth == value.ImageWidth
        && ImageHeight == value.ImageHeight && MarkerAlignment == value.MarkerAlignment && Options == value.Options
        && AreFormatStringsAndFontsEqual(value) && ArePicturesEqual(FPicture.get(), value.FPicture.get());
}

// A score for finding the closest level, not a test of equality. The same list type gives 5000 and
// each of the 14 other matches 100, at most 6400 in all, so type outweighs everything else
// together. Unlike in `IsSimpleEqual`, `StartFrom` counts for every type and format strings must
// match exactly.
int TQXListLevel::SimilarityValue(const TQXListLevel& value) const
{
    const bool equal[] = {StartFrom == value.StartFrom, ImageList == value.ImageList, ImageIndex == value.ImageIndex,
        FormatString == value.FormatString, FormatStringW == value.FormatStringW, LeftIndent == value.LeftIndent,
        FirstIndent == value.FirstIndent, MarkerIndent == value.MarkerIndent, ImageWidth == value.ImageWidth,
        ImageHeight == value.ImageHeight, MarkerAlignment == value.MarkerAlignment, Options == value.Options,
        AreFontsEqual(value), ArePicturesEqual(FPicture.get(), value.FPicture.get())};
    int result = ListType == value.ListType ? 5000 : 0;
    for (bool e : equal)
        if (e)
            result += 100;
    return result;
}

// The list type followed by left, marker and first-line indent, or "?" for a type beyond the table
// of names.
fw::UnicodeString TQXListLevel::DisplayName() const
{
    fw::UnicodeView kind = std::size_t(ListType) < QXListTypeStr.size() ? QXListTypeStr[ListType] : u"?";
    return fw::Format(u"%s %d/%d/%d", kind, LeftIndent, MarkerIndent, FirstIndent);
}

void TQXListLevel::Assign(const fw::TPersistent* source)
{
    const auto* level = dynamic_cast<const TQXListLevel*>(source);
    if (!level) {
        TCollectionItem::Assign(source);
        return;
    }
    if (level == this)
        return;
    ListType = level->ListType;
    StartFrom = level->StartFrom;
    // Only the pointer is copied, so both levels then use the same image list.
    ImageList = level->ImageList;
    ImageIndex = level->ImageIndex;
    FormatString = level->FormatString;
    FormatStringW = level->FormatStringW;
    LeftIndent = level->LeftIndent;
    FirstIndent = level->FirstIndent;
    MarkerIndent = level->MarkerIndent;
    MarkerAlignment = level->MarkerAlignment;
    // Not a plain `SetPicture`, so a picture that cannot be copied does not keep the fields after
    // it from being assigned.
    CopyPicture(*level);
    SetFont(level->FFont.get());
    Options = level->Options;
    ImageWidth = level->ImageWidth;
    ImageHeight = level->ImageHeight;
}

void TQXListLevel::CopyPicture(const TQXListLevel& source)
{
    try {
        SetPicture(source.FPicture.get());
        return;
    } catch (const std::exception&) {
    }
    // A picture that cannot be copied is written and read back, which finds its kind anew; when that
    // fails too the level keeps what it had.
    try {
        fw::TMemoryStream stream;
        // Reached only when `SetPicture` threw, which it cannot do for a missing or empty picture
        // because that merely resets. The source therefore has a graphic here.
        source.FPicture->Graphic()->SaveToStream(stream, true);
        stream.SetPosition(0);
        auto copy = fw::Make<TQXPictureFM>();
        copy->LoadFromStream(stream);
        // Replaced only once the copy has been read, so a failure before this point leaves
        // `FPicture` alone.
        FPicture = std::move(copy);
    } catch (const std::exception&) {
    }
}

// Converts in place, so it must run once for each change of units. A new length field has to join
// this list or it would keep its number in the old units.
void TQXListLevel::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    for (TQXStyleLength* length : {&LeftIndent, &FirstIndent, &MarkerIndent, &ImageWidth, &ImageHeight})
        *length = style.GetAsDifferentUnitsEx(*length, oldUnits, newUnits);
}

// Climbs from the level to its collection, the style that owns it, the collection of styles and
// the document. Null when a link is missing, as for a level outside any style.
IQXListStylesDocument* TQXListLevel::StreamingDocument() const
{
    const fw::TCollection* levels = Collection();
    const auto* list = levels ? dynamic_cast<const TQXListInfo*>(levels->GetOwner()) : nullptr;
    const auto* lists = list ? dynamic_cast<const TQXListInfos*>(list->Collection()) : nullptr;
    return lists ? lists->QXData : nullptr;
}

void TQXListLevel::DefineProperties(fw::TFiler& filer)
{
    TCollectionItem::DefineProperties(filer);
    IQXListStylesDocument* document = StreamingDocument();
    // An image list cannot be streamed as a pointer, so its `Tag` is written and the document
    // finds the list for it on loading. Without a document nothing is written, and reading sets
    // null. The condition also guards the writer, which uses `ImageList` without a check.
    filer.DefineProperty(
        "ILTag",
        [this](fw::TReader& reader) {
            int tag = reader.ReadInteger();
            IQXListStylesDocument* owner = StreamingDocument();
            ImageList = owner ? owner->QXFImageListNeeded(tag) : nullptr;
        },
        [this](fw::TWriter& writer) { writer.WriteInteger(ImageList->Tag); }, document && ImageList);
    filer.DefineProperty(
        "FormatStringWCode",
        [this](fw::TReader& reader) { FormatStringW = QXDecodeWideString(reader.ReadAnsiString()); },
        [this](fw::TWriter& writer) { writer.WriteAnsiString(QXEncodeWideString(FormatStringW)); },
        !FormatStringW.empty());
    // The single character U+00B7 is taken as the default and left out; an empty string differs
    // from it and is written.
    filer.DefineProperty(
        "FormatStringCodeW",
        [this](fw::TReader& reader) { FormatString = QXDecodeWideString(reader.ReadAnsiString()); },
        [this](fw::TWriter& writer) { writer.WriteAnsiString(QXEncodeWideString(FormatString)); },
        FormatString != u"\u00B7");
    // Accepted when reading but never written. Its bytes are taken in the ANSI code page, so
    // characters outside ASCII depend on the system that loads them.
    filer.DefineProperty(
        "FormatStringCode",
        [this](fw::TReader& reader) {
            FormatString = fw::AnsiToUnicode(QXDecodeString(reader.ReadAnsiString()), fw::CP_ACP);
        },
        {}, false);
}

// --- TQXListLevelCollection

void TQXListLevelCollection::SetItem(int index, const TQXListLevel& value)
{
    Items(index)->Assign(&value);
}

TQXListLevel* TQXListLevelCollection::Add()
{
    return static_cast<TQXListLevel*>(TCollection::Add());
}

TQXListLevel* TQXListLevelCollection::Insert(int index)
{
    return static_cast<TQXListLevel*>(TCollection::Insert(index));
}

// Levels are compared in order and start numbers count. Two empty collections are equal.
bool TQXListLevelCollection::IsSimpleEqual(const TQXListLevelCollection& value) const
{
    if (Count() != value.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (!Items(i)->IsSimpleEqual(*value.Items(i), false))
            return false;
    return true;
}

void TQXListLevelCollection::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->ConvertToDifferentUnits(style, oldUnits, newUnits);
}

// --- TQXListInfo

int QXRandomStyleId()
{
    // One generator for each thread: a document may be saved on a worker while another is saved here.
    thread_local std::mt19937 generator{std::random_device{}()};
    // Both ends are included, so 0 can come out; `GetListID` draws again in that case, as 0 stands
    // for no ID.
    return std::uniform_int_distribution<int>(0, 2147483646)(generator);
}

// The level collection gets this style as its owner, which `TQXListLevel::StreamingDocument` needs
// to find the way up to the document.
TQXListInfo::TQXListInfo(fw::TCollection* collection)
    : TCustomQXInfo(collection), FLevels(fw::Make<TQXListLevelCollection>(this))
{
}

void TQXListInfo::Publish(fw::Properties<TQXListInfo>& table)
{
    table.Add("Levels", &TQXListInfo::Levels, &TQXListInfo::SetLevels);
    table.Add("OneLevelPreview", &TQXListInfo::OneLevelPreview).Default(false);
}

// Assigns the levels to the style's own collection, so pointers from `Levels()` stay valid. Null
// is ignored and does not clear the levels.
void TQXListInfo::SetLevels(TQXListLevelCollection* value)
{
    if (value && value != FLevels.get())
        FLevels->Assign(value);
}

// Draws the ID on the first call and keeps it from then on, although the method is const.
int TQXListInfo::GetListID() const
{
    while (FListID == 0)
        FListID = QXRandomStyleId();
    return FListID;
}

bool TQXListInfo::HasNumbering() const
{
    for (int i = 0; i < FLevels->Count(); ++i)
        if (FLevels->Items(i)->HasNumbering())
            return true;
    return false;
}

// Also true for a style without levels, where `HasNumbering` is false; check the count where that
// matters.
bool TQXListInfo::AllNumbered() const
{
    for (int i = 0; i < FLevels->Count(); ++i)
        if (!FLevels->Items(i)->HasNumbering())
            return false;
    return true;
}

bool TQXListInfo::HasVariableWidth() const
{
    for (int i = 0; i < FLevels->Count(); ++i)
        if (FLevels->Items(i)->HasVariableWidth())
            return true;
    return false;
}

void TQXListInfo::Assign(const fw::TPersistent* source)
{
    if (const auto* list = dynamic_cast<const TQXListInfo*>(source)) {
        if (list == this)
            return;
        FLevels->Assign(list->FLevels.get());
        OneLevelPreview = list->OneLevelPreview;
        // The collection of the target decides, not that of the source. Unless it allows the ID to
        // be assigned, the copy keeps its own, so that two styles do not end up with one ID.
        const auto* lists = dynamic_cast<const TQXListInfos*>(Collection());
        if (lists && lists->FolianAllowAssignListID)
            FListID = list->FListID;
    }
    TCustomQXInfo::Assign(source);
}

// With `ignoreID` false both styles get an ID if they had none, and two freshly drawn ones will
// hardly ever match. Style names count only while `FolianCompareStyleNames` is set.
bool TQXListInfo::IsSimpleEqual(const TCustomQXInfo& value, bool, bool ignoreID) const
{
    const auto* list = dynamic_cast<const TQXListInfo*>(&value);
    if (!list)
        return false;
    return OneLevelPreview == list->OneLevelPreview && FLevels->Count() == list->FLevels->Count()
        && (ignoreID || GetListID() == list->GetListID()) && FLevels->IsSimpleEqual(*list->FLevels)
        && (!FolianCompareStyleNames || StyleName == list->StyleName);
}

bool TQXListInfo::IsSimpleEqualEx(TCustomQXInfo& value, const TQXIntegerList&) const
{
    return IsSimpleEqual(value, true, false);
}

// Adds 50 for the same ID, 100 for the same preview flag and the score of each pair of levels at
// the same index, then takes off 100 for each level that one side has more. Three levels against
// one equal to the first, with different IDs and the same flag, give 100 + 6400 - 200 = 6300. The
// result can be negative: no levels against three give 100 - 300 = -200.
int TQXListInfo::SimilarityValue(const TCustomQXInfo& value) const
{
    const auto* list = dynamic_cast<const TQXListInfo*>(&value);
    if (!list)
        return 0;
    int result = (GetListID() == list->GetListID() ? 50 : 0) + (OneLevelPreview == list->OneLevelPreview ? 100 : 0);
    int common = std::min(FLevels->Count(), list->FLevels->Count());
    for (int i = 0; i < common; ++i)
        result += FLevels->Items(i)->SimilarityValue(*list->FLevels->Items(i));
    return result - 100 * std::abs(FLevels->Count() - list->FLevels->Count());
}

void TQXListInfo::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    FLevels->ConvertToDifferentUnits(style, oldUnits, newUnits);
}

void TQXListInfo::DefineProperties(fw::TFiler& filer)
{
    TCustomQXInfo::DefineProperties(filer);
    if (QXNoLstIDProperty)
        return;
    // Always written, through `GetListID`, so a style gets its ID at the latest when it is
    // streamed.
    filer.DefineProperty(
        "LstID", [this](fw::TReader& reader) { FListID = reader.ReadInteger(); },
        [this](fw::TWriter& writer) { writer.WriteInteger(GetListID()); }, true);
}

// --- TQXListInfos

void TQXListInfos::SetItem(int index, const TQXListInfo& value)
{
    Items(index)->Assign(&value);
}

TQXListInfo* TQXListInfos::Add()
{
    return static_cast<TQXListInfo*>(TCollection::Add());
}

TQXListInfo* TQXListInfos::Insert(int index)
{
    return static_cast<TQXListInfo*>(TCollection::Insert(index));
}

// Levels hold plain pointers to image lists, so this clears them in every style when a list is
// about to go away; otherwise they would dangle.
void TQXListInfos::RemoveImageList(const fw::TImageList* imageList)
{
    for (int i = 0; i < Count(); ++i) {
        TQXListLevelCollection& levels = *Items(i)->Levels();
        for (int j = 0; j < levels.Count(); ++j)
            if (levels.Items(j)->ImageList == imageList)
                levels.Items(j)->ImageList = nullptr;
    }
}

// The index of the first style equal to `style` apart from its ID, or -1 when there is none and
// none may be added. An added style goes to the end.
int TQXListInfos::FindSuchStyle(const TQXListInfo& style, bool addIfNotFound)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsSimpleEqual(style, true, true))
            return i;
    if (!addIfNotFound)
        return -1;
    TQXListInfo* added = Add();
    added->Assign(&style);
    // After `Assign`, so that nothing copied from `style` can set the flag again.
    if (FolianResetStandardFlag)
        added->Standard = false;
    return Count() - 1;
}

// Looks at the levels alone: a style found may have another name or preview flag than the one that
// would be added.
int TQXListInfos::FindStyleWithLevels(
    const TQXListLevelCollection& levels, fw::UnicodeView styleNameForAdding, bool addIfNotFound)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Levels()->IsSimpleEqual(levels))
            return i;
    if (!addIfNotFound)
        return -1;
    TQXListInfo* added = Add();
    if (FolianResetStandardFlag)
        added->Standard = false;
    added->StyleName = styleNameForAdding;
    added->OneLevelPreview = true;
    added->Levels()->Assign(&levels);
    return Count() - 1;
}

} // namespace folian
