/*
 * Supplies the defaults and copying of sheet-wide settings, the built-in picture for unloadable
 * images, the process-wide factory of graphic interfaces and small stream writers. A storage asks
 * the factory for its text interface during initialisation and decodes the built-in picture when
 * someone first requests it. The picture's bytes are drawn and encoded in memory once, then shared
 * by every storage that decodes them. The factory is likewise made on first use and kept in a
 * static holder.
 */
#include "style/fmxQXStyle.h"

#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <memory>
#include <mutex>

namespace folian {

// --- TQXStylePropertyStorage

TQXStylePropertyStorage::TQXStylePropertyStorage(TQXStyle* owner)
    : FStyleTemplates(fw::Make<TQXStyleTemplateCollection>(owner))
{
    // The ordinal of each enumerator is its index in the array, here and in the two loops below.
    for (int i = 0; i < fw::EnumCount<TQXStyleColorProperty>(); ++i)
        Colors[std::size_t(i)] = GetDefaultColorValue(TQXStyleColorProperty(i));
    for (int i = 0; i < fw::EnumCount<TQXStyleNumberingTypeProperty>(); ++i)
        NumberingTypes[std::size_t(i)] = GetDefaultNumberingTypeValue(TQXStyleNumberingTypeProperty(i));
    for (int i = 0; i < fw::EnumCount<TQXStyleBooleanProperty>(); ++i)
        Booleans[std::size_t(i)] = GetDefaultBooleanValue(TQXStyleBooleanProperty(i));
}

TQXStylePropertyStorage::~TQXStylePropertyStorage()
{
    // The graphic interface goes last, so it still exists while the templates and the picture are
    // destroyed.
    FStyleTemplates.reset();
    FInvalidPicture.reset();
    FGraphicInterface.reset();
}

void TQXStylePropertyStorage::Init()
{
    TObject::Init();
    // Called from here and not from the constructor, where a virtual call would not reach a
    // descendant's override. Until this has run, GraphicInterface() has nothing to return.
    CreateGraphicInterface();
}

void TQXStylePropertyStorage::CreateGraphicInterface()
{
    if (!FGraphicInterface)
        FGraphicInterface = QXGraphicInterfaceFactory().CreateTextGraphicInterface();
}

fw::TAlphaColor TQXStylePropertyStorage::GetDefaultColorValue(TQXStyleColorProperty colorType)
{
    // Entries must stand in enumerator order, since the ordinal picks them. An enumerator added
    // without an entry would compile and read as 0.
    static constexpr std::array<fw::TAlphaColor, fw::EnumCount<TQXStyleColorProperty>()> defaults = {
        0, // qxscpBackgroundColor
        0, // qxscpHoverColor
        0, // qxscpCurrentItemColor
        0xFF0078FF, // qxscpSelColor
        0xFFFFFFFF, // qxscpSelTextColor
        0xFF0078FF, // qxscpInactiveSelColor
        0xFFFFFFFF, // qxscpInactiveSelTextColor
        0xFF008000, // qxscpCheckpointColor
        0xFF00FF00, // qxscpCheckpointEvColor
        0xFFA9A9A9, // qxscpPageBreakColor
        0xFFD3D3D3, // qxscpSoftPageBreakColor
        0xFFFF0000, // qxscpLiveSpellingColor
        0xFF8AA2BD, // qxscpFloatingLineColor
        0, // qxscpSpecialCharactersColor
        0xFFD3D3D3, // qxscpGridColor
        0xFFD3D3D3, // qxscpGridReadOnlyColor
        0xFFD3D3D3, // qxscpFieldHighlightColor
        0, // qxscpDisabledFontColor
    };
    return fw::IsValidOrdinal<TQXStyleColorProperty>(colorType) ? defaults[colorType] : 0;
}

TQXSeqType TQXStylePropertyStorage::GetDefaultNumberingTypeValue(TQXStyleNumberingTypeProperty numberingType)
{
    switch (numberingType) {
    case qxsntpEndnote:
        return qxseqLowerRoman;
    case qxsntpSidenote:
        return qxseqLowerAlpha;
    default:
        return qxseqDecimal;
    }
}

bool TQXStylePropertyStorage::GetDefaultBooleanValue(TQXStyleBooleanProperty booleanType)
{
    // A newly added boolean property starts as true unless it is excepted here.
    return booleanType != qxsbpFullRedraw;
}

void TQXStylePropertyStorage::SetStyleTemplates(const TQXStyleTemplateCollection* value)
{
    // The collection object itself stays, so pointers obtained from StyleTemplates() remain valid;
    // null changes nothing.
    if (value && value != FStyleTemplates.get())
        FStyleTemplates->Assign(value);
}

TQXPictureFM* TQXStylePropertyStorage::InvalidPicture()
{
    // After the first call the storage holds a picture even if nobody set one, so
    // HasInvalidPicture() turns true and cannot tell a custom picture from the built-in one.
    if (!FInvalidPicture) {
        FInvalidPicture = fw::Make<TQXPictureFM>();
        fw::TByteViewStream stream(QXBadPictureData());
        FInvalidPicture->LoadFromStream(stream);
    }
    return FInvalidPicture.get();
}

void TQXStylePropertyStorage::SetInvalidPicture(const TQXPictureFM* value)
{
    // Covers setting the held picture to itself, and null when none is held.
    if (value == FInvalidPicture.get())
        return;
    if (!value) {
        // The built-in picture is not loaded here; the next InvalidPicture() call does that.
        FInvalidPicture.reset();
        return;
    }
    if (!FInvalidPicture)
        FInvalidPicture = fw::Make<TQXPictureFM>();
    FInvalidPicture->Assign(value);
}

bool TQXStylePropertyStorage::HasOwnInvalidPicture() const
{
    if (!FInvalidPicture)
        return false;
    // Content is compared because the built-in picture, once requested, is held in the same field
    // as a custom one. This reference copy is decoded once per process.
    static const fw::Owned<TQXPictureFM> builtIn = [] {
        auto picture = fw::Make<TQXPictureFM>();
        fw::TByteViewStream stream(QXBadPictureData());
        picture->LoadFromStream(stream);
        return picture;
    }();
    const TQXGraphicFM* graphic = FInvalidPicture->Graphic();
    // A picture without a graphic counts as a custom one.
    return !graphic || !builtIn->Graphic() || !graphic->Equals(builtIn->Graphic());
}

void TQXStylePropertyStorage::Assign(TQXStylePropertyStorage& source)
{
    Colors = source.Colors;
    NumberingTypes = source.NumberingTypes;
    Booleans = source.Booleans;
    JumpCursor = source.JumpCursor;
    LineSelectCursor = source.LineSelectCursor;
    SpacesInTab = source.SpacesInTab;
    DefTabWidth = source.DefTabWidth;
    FieldHighlightType = source.FieldHighlightType;
    DefCodePage = source.DefCodePage;
    SelectionMode = source.SelectionMode;
    SelectionStyle = source.SelectionStyle;
    TextBackgroundKind = source.TextBackgroundKind;
    GridStyle = source.GridStyle;
    GridReadOnlyStyle = source.GridReadOnlyStyle;
    LineWrapMode = source.LineWrapMode;
    Units = source.Units;
    UnitsPixelsPerInch = source.UnitsPixelsPerInch;
    SelOpacity = source.SelOpacity;
    SelectionHandleKind = source.SelectionHandleKind;
    // Reading through InvalidPicture() makes a source without a picture load the built-in one,
    // which is why the source is not const.
    SetInvalidPicture(source.InvalidPicture());
    ParaBackAroundContent = source.ParaBackAroundContent;
}

// --- The built-in invalid picture

namespace {

/// A white square with a grey border and, in its middle, a bevelled box holding a red cross.
std::string MakeBadPicture()
{
    constexpr int side = 32;
    // Two pixels share a byte, giving 16 bytes a row. Bitmap rows must fill a multiple of 4 bytes,
    // so this width needs no padding; a width of 30 would.
    constexpr int rowBytes = side / 2;
    // The enumerators below index this table, so both must keep the same order; the ten entries
    // not listed are zero.
    constexpr std::uint32_t palette[16] = {0x000000, 0xFFFFFF, 0x808080, 0xC0C0C0, 0xFF0000, 0x404040};
    enum : std::uint8_t { black, white, grey, lightGrey, red, darkGrey };

    std::uint8_t pixels[side][side];
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            bool border = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            pixels[y][x] = border ? grey : white;
        }
    // The box from 8 to 23: light upper and left edges, dark lower and right ones, a grey face.
    for (int y = 8; y <= 23; ++y)
        for (int x = 8; x <= 23; ++x) {
            // The first matching test wins where edges meet: x 8, y 23 is white, and x 22, y 23 is
            // dark grey.
            std::uint8_t c = lightGrey;
            if (x == 8 || y == 8)
                c = white;
            else if (x == 23 || y == 23)
                c = darkGrey;
            else if (x == 22 || y == 22)
                c = grey;
            pixels[y][x] = c;
        }
    // Each stroke is two pixels wide. Row 11 colours columns 11, 12, 18 and 19; row 19 colours 19,
    // 20, 10 and 11.
    for (int i = 11; i <= 19; ++i) {
        pixels[i][i] = pixels[i][i + 1] = red;
        pixels[i][30 - i] = pixels[i][29 - i] = red;
    }

    std::string bmp;
    // Bytes go out lowest first whatever the host's byte order, as the bitmap format requires.
    auto put16 = [&](std::uint32_t v) {
        bmp += char(v & 0xFF);
        bmp += char((v >> 8) & 0xFF);
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // File header, info header and palette take 14 + 40 + 64 = 118 bytes, which is also the offset
    // of the pixels; with 512 bytes of pixels the file has 630. The fields below must keep this
    // order.
    constexpr std::uint32_t headers = 14 + 40 + 16 * 4;
    bmp += "BM";
    put32(headers + rowBytes * side);
    put32(0);
    put32(headers);
    put32(40);
    put32(side);
    // A positive height declares the rows bottom-up, so the pixel loop at the end must run that
    // way.
    put32(side);
    put16(1);
    put16(4);
    put32(0); // uncompressed
    put32(rowBytes * side);
    put32(3780); // 96 pixels per inch
    put32(3780);
    put32(16);
    put32(0);
    // Lowest byte first yields the blue, green, red, zero order of a palette entry: 0xFF0000
    // becomes 00 00 FF 00.
    for (std::uint32_t rgb : palette)
        put32(rgb);
    // The left pixel takes the high half of the byte, so grey (2) followed by white (1) gives
    // 0x21.
    for (int y = side - 1; y >= 0; --y) // bottom-up
        for (int x = 0; x < side; x += 2)
            bmp += char(pixels[y][x] << 4 | pixels[y][x + 1]);
    return bmp;
}

} // namespace

fw::ByteView QXBadPictureData()
{
    // The returned view points into this static string, so it stays valid after the call.
    static const std::string data = MakeBadPicture();
    return data;
}

// --- Graphic-interface factory

namespace {

std::unique_ptr<TQXGraphicInterfaceFactory>& FactoryHolder()
{
    // The holder exists apart from the factory, so QXGraphicInterfaceFactoryAsIs() can look
    // without making one.
    static std::unique_ptr<TQXGraphicInterfaceFactory> factory;
    return factory;
}

fw::Owned<TQXGraphicInterface> CreateOf(const TQXGraphicInterfaceClass& giClass)
{
    if (giClass)
        return giClass.Create();
    return fw::Make<TQXFMXGraphicInterface>();
}

} // namespace

fw::Owned<TQXGraphicInterface> TQXGraphicInterfaceFactory::CreateTextGraphicInterface() const
{
    return CreateOf(FTGIClass);
}

fw::Owned<TQXGraphicInterface> TQXGraphicInterfaceFactory::CreateDrawingGraphicInterface() const
{
    return CreateOf(FDGIClass);
}

TQXGraphicInterfaceFactory& QXGraphicInterfaceFactory()
{
    // Hosts on several threads may make the process's first style sheets at once.
    static std::once_flag made;
    auto& factory = FactoryHolder();
    std::call_once(made, [&factory] { factory = std::make_unique<TQXGraphicInterfaceFactory>(); });
    return *factory;
}

TQXGraphicInterfaceFactory* QXGraphicInterfaceFactoryAsIs()
{
    return FactoryHolder().get();
}

// --- Writer primitives

void QXWrite(fw::TStream& stream, fw::ByteView s)
{
    // An empty view may carry a null pointer, so it is not passed on.
    if (!s.empty())
        stream.WriteBuffer(s.data(), static_cast<std::int64_t>(s.size()));
}

void QXWriteLn(fw::TStream& stream, fw::ByteView s)
{
    QXWrite(stream, s);
    QXWrite(stream, "\r\n");
}

void QXWriteX(fw::TStream& stream, fw::ByteView s, bool multiline)
{
    QXWrite(stream, s);
    if (multiline)
        QXWrite(stream, "\r\n");
}

void WriteValue(fw::TWriter& writer, fw::TValueType value)
{
    writer.WriteValue(value);
}

// Font names are UTF-16 on both sides: the conversion through code page 0 leaves them as they are.
TQXUnicodeString QXFontNameToUnicode(fw::UnicodeView name)
{
    return TQXUnicodeString(name);
}

TQXUnicodeString QXUnicodeToFontName(fw::UnicodeView name)
{
    return TQXUnicodeString(name);
}

bool AreRectsEqual(const TQXIntRect& r1, const TQXIntRect& r2)
{
    return r1 == r2;
}

} // namespace folian
