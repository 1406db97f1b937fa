/*
 * Finds the kind of picture data from its leading bytes, makes a picture object of the class
 * registered for that kind, and lets that object do the decoding. Files and base64 data URIs both
 * end in `LoadFromStream`, which asks `GetStreamGraphicType` for the kind and
 * `CreateGraphicByType` for the object. Extensions and MIME types come from constant tables, while
 * classes and filter captions sit in per-kind arrays of the handler. One handler is shared through
 * `GHandler`: the first `QXGraphicHandler` call makes it unless a host has installed its own, and
 * replacing or finalizing it frees the old one.
 */
#include "graphics/fmxQXGrHandler.h"

#include "graphics/fmxQXSVGGraphicFM.h"

#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwBitmapFilter.h"
#include "framework/drawing/fwCanvas.h"

#include <charconv>
#include <cstring>

namespace folian {

namespace {

// One row of names for a kind; an empty view means that the kind has no such name.
struct TKindNames {
    std::string_view Ext;
    std::string_view Mime;
    std::string_view Mime2;
};

// Indexed directly by `TQXGraphicType`, so the rows must stand in the order of the enumeration,
// with the empty row for `qxgtOther` last. A new kind needs its row at the matching place, or the
// names of the kinds after it shift.
constexpr std::array<TKindNames, qxgtOther + 1> KindNames = {{
    {"bmp", "image/bmp", ""},
    {"ico", "image/x-icon", "image/vnd.microsoft.icon"},
    {"wmf", "image/x-emf", ""},
    {"jpg", "image/jpeg", "image/jpg"},
    {"png", "image/png", ""},
    {"gif", "image/gif", ""},
    {"tif", "image/tiff", ""},
    {"pbm", "image/x-portable-anymap", ""},
    {"svg", "image/svg+xml", ""},
    {"hdp", "image/jxr", "image/vnd.ms-photo"},
    {"webp", "image/webp", ""},
    {"", "", ""},
}};

// Maps an extension to a kind. Several extensions may share one kind, which `KindNames` with its
// single extension per kind cannot express. `Ext` must be lower case, because the lookup lowers
// only the text it is given.
struct TExtKind {
    std::string_view Ext;
    TQXGraphicType Kind;
};

// "hdp" is the extension the handler itself gives to WDP pictures, and "wdp" the other common one.
constexpr TExtKind ExtKinds[] = {{"bmp", qxgtBitmap}, {"ico", qxgtIcon}, {"wmf", qxgtMetafile}, {"emf", qxgtMetafile},
    {"jpg", qxgtJPEG}, {"jpeg", qxgtJPEG}, {"png", qxgtPNG}, {"gif", qxgtGIF}, {"tif", qxgtTIFF}, {"tiff", qxgtTIFF},
    {"pbm", qxgtAnyMap}, {"svg", qxgtSVG}, {"webp", qxgtWebP}, {"wbp", qxgtWDP}, {"hbp", qxgtWDP}, {"jxr", qxgtWDP},
    {"hdp", qxgtWDP}, {"wdp", qxgtWDP}};

// Reads little-endian whatever the machine's byte order: the bytes 42 4D give 0x4D42. There is no
// bounds check, so the caller makes sure that `at + 1` lies inside the data.
std::uint16_t Word(std::span<const std::uint8_t> d, std::size_t at)
{
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}

std::uint32_t DWord(std::span<const std::uint8_t> d, std::size_t at)
{
    // Each byte is widened before its shift; a plain `int` would have the top byte shifted into
    // its sign bit.
    return std::uint32_t(d[at]) | (std::uint32_t(d[at + 1]) << 8) | (std::uint32_t(d[at + 2]) << 16)
        | (std::uint32_t(d[at + 3]) << 24);
}

// The length is compared first, so data shorter than `s` gives false and is never read past its
// end.
bool StartsWith(std::span<const std::uint8_t> d, std::string_view s)
{
    return d.size() >= s.size() && std::memcmp(d.data(), s.data(), s.size()) == 0;
}

/// The 8-byte header that some stores put before BMP data: the words 1 and 256 and the length after it.
bool IsBitmapHeader(std::span<const std::uint8_t> d, std::uint64_t lengthAfter)
{
    // With 100 bytes after it the header reads 01 00 00 01 64 00 00 00: the words are 1 and 256,
    // the length is 100. `lengthAfter` is 64-bit, so a length beyond 32 bits cannot match by
    // losing its upper half.
    return d.size() >= 8 && Word(d, 0) == 1 && Word(d, 2) == 256 && DWord(d, 4) == lengthAfter;
}

// Turns each byte into one UTF-16 unit without decoding, which is right for ASCII such as the
// extensions in `KindNames`.
fw::UnicodeString Widen(std::string_view s)
{
    return fw::UnicodeString(s.begin(), s.end());
}

// Owns the one handler of the program; null until it is made or installed, and again after
// `QXFinalizeGraphicHandler`.
fw::Owned<TQXGraphicHandler> GHandler;

} // namespace

// Registry and creation --------------------------------------------------------------------------------

TQXGraphicHandler::TQXGraphicHandler()
{
    // PNG and JPEG are left to `Init`. Metafile, SVG and `qxgtOther` stay null here, so
    // `CreateGraphicByType` returns null for them until a class is set.
    auto raster = fw::ClassOf<TQXRasterGraphicFM>();
    for (auto kind : {qxgtBitmap, qxgtIcon, qxgtGIF, qxgtTIFF, qxgtAnyMap, qxgtWDP, qxgtWebP})
        FDefaultGraphicClasses[kind] = raster;
}

// Both calls are virtual, so a descendant can register other classes by overriding them. Made from
// the constructor, they would reach only this class's versions.
void TQXGraphicHandler::Init()
{
    fw::TObject::Init();
    RegisterPngGraphic(fw::ClassOf<TQXRasterGraphicFM>());
    RegisterJpegGraphic(fw::ClassOf<TQXRasterGraphicFM>());
}

void TQXGraphicHandler::RegisterStandardClasses()
{
    FStandardClassesRegistered = true;
}

void TQXGraphicHandler::RegisterClass(TQXGraphicClass graphicClass)
{
    // Runs on every registration, not just the first, so an override of `RegisterStandardClasses`
    // has to bear repeated calls.
    RegisterStandardClasses();
    try {
        fw::RegisterClass(graphicClass.Info());
    } catch (const fw::Exception&) {
    }
}

void TQXGraphicHandler::RegisterHTMLGraphicFormat(TQXGraphicClass graphicClass)
{
    // A class already listed is not added again, so the list holds each class once.
    if (std::find(FHTMLGraphicFormats.begin(), FHTMLGraphicFormats.end(), graphicClass) == FHTMLGraphicFormats.end())
        FHTMLGraphicFormats.push_back(graphicClass);
}

TQXGraphicClass TQXGraphicHandler::GetGraphicClassByType(TQXGraphicType graphicType) const
{
    // `qxgtOther` is the last valid index of the array; a value above it gives null instead of a
    // read past the end.
    return graphicType <= qxgtOther ? FDefaultGraphicClasses[graphicType] : nullptr;
}

void TQXGraphicHandler::SetDefaultGraphicClass(TQXGraphicType graphicType, TQXGraphicClass graphicClass)
{
    if (graphicType <= qxgtOther)
        FDefaultGraphicClasses[graphicType] = graphicClass;
}

void TQXGraphicHandler::RegisterPngGraphic(TQXGraphicClass graphicClass)
{
    FDefaultGraphicClasses[qxgtPNG] = graphicClass;
}

void TQXGraphicHandler::RegisterJpegGraphic(TQXGraphicClass graphicClass)
{
    FDefaultGraphicClasses[qxgtJPEG] = graphicClass;
}

bool TQXGraphicHandler::IsPngClassAssigned() const
{
    return bool(FDefaultGraphicClasses[qxgtPNG]);
}

bool TQXGraphicHandler::IsJpegClassAssigned() const
{
    return bool(FDefaultGraphicClasses[qxgtJPEG]);
}

TQXGraphicClass TQXGraphicHandler::GetGraphicClass(std::string_view) const
{
    return fw::ClassOf<TQXRasterGraphicFM>();
}

fw::Owned<TQXGraphicFM> TQXGraphicHandler::CreateGraphicByType(TQXGraphicType graphicType) const
{
    // Asked through the virtual call, so a descendant that overrides the lookup also decides what
    // is created and loaded here.
    auto graphicClass = GetGraphicClassByType(graphicType);
    if (!graphicClass)
        return nullptr;
    auto graphic = graphicClass.Create();
    // One class can serve many kinds, as the raster picture does, so the new object has to be told
    // which one it stands for.
    graphic->GraphicType = graphicType;
    return graphic;
}

fw::Owned<TQXGraphicFM> TQXGraphicHandler::CreateGraphic(TQXGraphicClass graphicClass) const
{
    return graphicClass.Create();
}

fw::Owned<TQXGraphicFM> TQXGraphicHandler::Clone(const TQXGraphicFM* graphic) const
{
    if (!graphic)
        return nullptr;
    // The class is taken from the object itself, not from the registry, so a picture keeps its
    // class even when another one is registered for its kind.
    auto copy = TQXGraphicClass::Cast(graphic->ClassType()).Create();
    copy->Assign(graphic);
    return copy;
}

// Questions about a picture ----------------------------------------------------------------------------

TQXGraphicType TQXGraphicHandler::GetGraphicType(const TQXGraphicFM* graphic) const
{
    return graphic ? graphic->GraphicType : qxgtOther;
}

fw::AnsiString TQXGraphicHandler::GetGraphicExt(const TQXGraphicFM* graphic) const
{
    return GetGraphicExtByType(GetGraphicType(graphic));
}

TQXGraphicType TQXGraphicHandler::GetWritableGraphicType(const TQXGraphicFM* graphic) const
{
    return folian::GetWritableGraphicType(graphic);
}

bool TQXGraphicHandler::CanWriteGraphicType(TQXGraphicType graphicType) const
{
    // A kind counts as writable when it maps to itself; one that would be written as some other
    // kind gives false.
    return TQXGraphicFM::GetWritableGraphicTypeFor(graphicType) == graphicType;
}

bool TQXGraphicHandler::IsTransparent(const TQXGraphicFM*) const
{
    return true;
}

bool TQXGraphicHandler::IsVectorGraphic(const TQXGraphicFM* graphic) const
{
    // A null picture has the kind `qxgtOther` and so is not a vector picture.
    auto kind = GetGraphicType(graphic);
    return kind == qxgtMetafile || kind == qxgtSVG;
}

bool TQXGraphicHandler::IsVectorGraphic2(TQXGraphicClass graphicClass) const
{
    // The first test matters while no SVG class is registered: a null class would otherwise equal
    // the null entry and count as vector.
    return graphicClass && graphicClass == FDefaultGraphicClasses[qxgtSVG];
}

bool TQXGraphicHandler::IsResizeable(const TQXGraphicFM* graphic) const
{
    // The answer comes from the virtual `IsResizeable2`, so overriding that one changes both. A
    // null picture passes a null class to it.
    return IsResizeable2(graphic ? TQXGraphicClass::Cast(graphic->ClassType()) : nullptr);
}

bool TQXGraphicHandler::IsResizeable2(TQXGraphicClass) const
{
    return true;
}

bool TQXGraphicHandler::CanBeCopiedToClipboard(const TQXGraphicFM*) const
{
    return true;
}

bool TQXGraphicHandler::IsHTMLGraphic(const TQXGraphicFM* graphic) const
{
    // The kind decides first; the list of registered classes is consulted only for the remaining
    // kinds. A null picture arrives as `qxgtOther` and must be turned away before its class is
    // asked for.
    switch (GetGraphicType(graphic)) {
    case qxgtJPEG:
    case qxgtPNG:
    case qxgtGIF:
    case qxgtSVG:
    case qxgtWebP:
        return true;
    default:
        break;
    }
    if (!graphic)
        return false;
    auto graphicClass = TQXGraphicClass::Cast(graphic->ClassType());
    return std::find(FHTMLGraphicFormats.begin(), FHTMLGraphicFormats.end(), graphicClass) != FHTMLGraphicFormats.end();
}

void* TQXGraphicHandler::GetBitmapHandle(const TQXGraphicFM* graphic) const
{
    // The cast gives null for a null picture as well as for one that is not raster, so both end in
    // a null handle. A raster picture without a bitmap does too.
    auto* raster = dynamic_cast<const TQXRasterGraphicFM*>(graphic);
    return raster && raster->BitmapAsIs() ? raster->BitmapAsIs()->Surface() : nullptr;
}

fw::TCanvas* TQXGraphicHandler::GetBitmapCanvas(TQXGraphicFM* graphic) const
{
    auto* raster = dynamic_cast<TQXRasterGraphicFM*>(graphic);
    return raster ? &raster->Canvas() : nullptr;
}

int TQXGraphicHandler::GetBitmapScanLineWidth(const TQXGraphicFM* graphic) const
{
    auto* raster = dynamic_cast<const TQXRasterGraphicFM*>(graphic);
    return raster && raster->BitmapAsIs() ? raster->BitmapAsIs()->Stride() : 0;
}

void TQXGraphicHandler::PrepareGraphic(TQXGraphicFM*) const { }

void TQXGraphicHandler::AfterImportGraphic(TQXGraphicFM*) const { }

// Loading and saving -----------------------------------------------------------------------------------

fw::Owned<TQXGraphicFM> TQXGraphicHandler::LoadFromStream(fw::TStream& stream) const
{
    // Finding the kind leaves the position alone, so `start` below is still the beginning of the
    // data.
    auto kind = GetStreamGraphicType(stream);
    // Data of no known kind goes to the codecs as it is, in a raster picture that keeps its own kind.
    fw::Owned<TQXGraphicFM> graphic = kind == qxgtOther ? fw::Make<TQXRasterGraphicFM>() : CreateGraphicByType(kind);
    if (!graphic)
        return nullptr;
    std::int64_t start = stream.Position();
    try {
        // At least 8 bytes must remain for the header to be read. With 108 bytes from `start`, the
        // header is skipped only when its length field says 100; otherwise the stream goes back so
        // that the picture sees its data from the first byte. The length is measured to the end of
        // the stream.
        if (kind == qxgtBitmap && stream.Size() - start > 7) {
            std::uint8_t header[8];
            stream.ReadBuffer(header, 8);
            if (!IsBitmapHeader(header, std::uint64_t(stream.Size() - start - 8)))
                stream.SetPosition(start);
        }
        graphic->LoadFromStream(stream, kind != qxgtOther);
    } catch (const fw::Exception&) {
        // Gives the caller the stream as it was, even when the 8-byte header had been skipped.
        stream.SetPosition(start);
        return nullptr;
    }
    // Unlike a failed load, an empty result does not move the stream back.
    if (graphic->Empty())
        return nullptr;
    return graphic;
}

fw::Owned<TQXGraphicFM> TQXGraphicHandler::LoadFromFile(const std::filesystem::path& fileName) const
{
    if (fileName.empty())
        return nullptr;
    // Opening the file is inside the block too, so a missing or locked file ends in null just like
    // an error while reading.
    try {
        fw::TFileStream file(fileName, fw::fmOpenRead | fw::fmShareDenyWrite);
        return LoadFromStream(file);
    } catch (const fw::Exception&) {
        return nullptr;
    }
}

void TQXGraphicHandler::LoadGraphicFromFile(TQXGraphicFM& graphic, const std::filesystem::path& fileName)
{
    graphic.LoadFromFile(fileName, true);
}

void TQXGraphicHandler::SaveToFile(const TQXGraphicFM& graphic, const std::filesystem::path& fileName)
{
    graphic.SaveToFile(fileName);
}

// Conversions ------------------------------------------------------------------------------------------

fw::Owned<TQXRasterGraphicFM> TQXGraphicHandler::CreateBitmap(int width, int height, bool, fw::TAlphaColor color) const
{
    auto graphic = fw::Make<TQXRasterGraphicFM>();
    graphic->GraphicType = qxgtBitmap;
    // Negative sides are treated like 0: the picture is returned without its bitmap being touched.
    if (width > 0 && height > 0) {
        graphic->Bitmap().SetSize(width, height);
        if (color != 0)
            graphic->Bitmap().Clear(color);
    }
    return graphic;
}

void TQXGraphicHandler::FillBitmapGraphic(TQXGraphicFM* graphic, fw::TAlphaColor color) const
{
    if (auto* raster = dynamic_cast<TQXRasterGraphicFM*>(graphic))
        raster->Bitmap().Clear(color);
}

fw::Owned<TQXRasterGraphicFM> TQXGraphicHandler::ToBitmap(
    const TQXGraphicFM* graphic, fw::TAlphaColor backColor, bool forceDrawing) const
{
    // The result is never null: for a null `graphic` it is a new raster picture to which nothing
    // was assigned.
    auto bmp = fw::Make<TQXRasterGraphicFM>();
    AssignToBitmap(graphic, *bmp, backColor, forceDrawing);
    return bmp;
}

void TQXGraphicHandler::AssignToBitmap(
    const TQXGraphicFM* graphic, TQXRasterGraphicFM& bmp, fw::TAlphaColor backColor, bool forceDrawing) const
{
    // `bmp` keeps whatever it held before.
    if (!graphic)
        return;
    // On this path `backColor` plays no part. A caller that needs the background behind
    // transparent pixels passes `forceDrawing`. When `Assign` raises, control falls through to the
    // drawing below.
    if (!forceDrawing && dynamic_cast<const TQXRasterGraphicFM*>(graphic)) {
        try {
            bmp.Assign(graphic);
            return;
        } catch (const fw::Exception&) {
        }
    }
    int width = graphic->Width();
    int height = graphic->Height();
    // The size is set before the canvas is taken, so that drawing covers the whole picture at its
    // own size: 40 × 30 is drawn into the rectangle 0, 0, 40, 30.
    bmp.Bitmap().SetSize(width, height);
    auto& canvas = bmp.Canvas();
    // When the scene cannot be started, `bmp` has the new size but nothing is drawn, and the
    // caller is not told.
    if (canvas.BeginScene()) {
        canvas.Clear(backColor);
        graphic->Draw(canvas, {0, 0, float(width), float(height)}, 1, false);
        canvas.EndScene();
    }
}

fw::Owned<TQXRasterGraphicFM> TQXGraphicHandler::IconToPng(const TQXGraphicFM* graphic) const
{
    return GraphicToPng(graphic);
}

fw::Owned<TQXRasterGraphicFM> TQXGraphicHandler::GraphicToPng(const TQXGraphicFM* graphic) const
{
    auto png = fw::Make<TQXRasterGraphicFM>();
    png->Assign(graphic);
    // Set after `Assign`, so that no kind brought over from the source can replace it.
    png->GraphicType = qxgtPNG;
    return png;
}

fw::Owned<TQXRasterGraphicFM> TQXGraphicHandler::BitmapToPng(const fw::TBitmap& bitmap) const
{
    auto png = fw::Make<TQXRasterGraphicFM>(bitmap);
    png->GraphicType = qxgtPNG;
    return png;
}

// Kinds and names --------------------------------------------------------------------------------------

TQXGraphicType TQXGraphicHandler::GetDataGraphicType(std::span<const std::uint8_t> d)
{
    // The tests run from short signatures to long ones, each after a length check that covers it.
    // The first three need no more than these 4 bytes.
    if (d.size() < 4)
        return qxgtOther;
    if (StartsWith(d, "GIF"))
        return qxgtGIF;
    // "P1" to "P6" are accepted, so data starting with "P6" is an any-map while "P7" goes on to
    // the later tests.
    if (d[0] == 'P' && d[1] >= '1' && d[1] <= '6')
        return qxgtAnyMap;
    // Must come before the switch below, where data starting with "II" is either TIFF or
    // `qxgtOther`.
    if (d[0] == 0x49 && d[1] == 0x49 && d[2] == 0xBC)
        return qxgtWDP;
    // A UTF-8 byte order mark is dropped so that the text tests see the first real character. The
    // tests that follow use the shortened data, which may now be only 1 byte long.
    if (d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF)
        d = d.subspan(3);
    // The root element is not looked at: a leading XML declaration is enough to count as SVG.
    if (d.size() >= 11 && (StartsWith(d, "<svg") || StartsWith(d, "<?xml")))
        return qxgtSVG;
    // The furthest signature is the 4 bytes at offset 40, so 44 bytes cover every read below, and
    // `d.size() - 8` cannot wrap around.
    if (d.size() < 44)
        return qxgtOther;

    // BMP data behind the 8-byte header: the length field must equal the rest of `d`, and "BM"
    // must follow at offset 8.
    if (IsBitmapHeader(d, d.size() - 8) && Word(d, 8) == 0x4D42)
        return qxgtBitmap;
    // Bytes 4 to 7 hold the RIFF length, which differs from file to file and is not compared.
    if (StartsWith(d, "RIFF") && std::memcmp(d.data() + 8, "WEBP", 4) == 0)
        return qxgtWebP;
    // The words are little-endian, so a JPEG starting FF D8 appears as 0xD8FF and an icon as 0
    // followed by 1. The big-endian TIFF is checked byte by byte, since its 00 2A would read as
    // 0x2A00. PNG and metafile data match no case and reach the tests after the switch.
    switch (Word(d, 0)) {
    case 0x4D42: // "BM"
        return qxgtBitmap;
    case 0:
        return Word(d, 2) == 1 ? qxgtIcon : qxgtOther;
    case 0x4949: // "II"
        return Word(d, 2) == 42 ? qxgtTIFF : qxgtOther;
    case 0x4D4D: // "MM"
        return d[2] == 0 && d[3] == 0x2A ? qxgtTIFF : qxgtOther;
    case 0xD8FF:
        return qxgtJPEG;
    default:
        break;
    }
    static constexpr std::uint8_t png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(d.data(), png, sizeof png) == 0)
        return qxgtPNG;
    if (DWord(d, 0) == 0x9AC6CDD7)
        return qxgtMetafile;
    if (DWord(d, 0) == 1 && std::memcmp(d.data() + 40, " EMF", 4) == 0)
        return qxgtMetafile;
    return qxgtOther;
}

TQXGraphicType TQXGraphicHandler::GetStreamGraphicType(fw::TStream& stream)
{
    // Returning early for 3 bytes or fewer agrees with the 4-byte minimum of `GetDataGraphicType`.
    std::int64_t position = stream.Position();
    std::int64_t remaining = stream.Size() - position;
    if (remaining <= 3)
        return qxgtOther;
    // A memory stream is examined in place, without reading, so its position never moves.
    if (auto* memory = dynamic_cast<fw::TCustomMemoryStream*>(&stream)) {
        auto view = memory->View().substr(static_cast<std::size_t>(position));
        return GetDataGraphicType({reinterpret_cast<const std::uint8_t*>(view.data()), view.size()});
    }
    std::uint8_t head[44];
    auto count = stream.Read(head, sizeof head);
    // Goes back by the number of bytes really read, not by 44: with 20 bytes left it reads 20 and
    // steps back 20.
    stream.Seek(-count, fw::soCurrent);
    return GetDataGraphicType({head, static_cast<std::size_t>(count)});
}

bool TQXGraphicHandler::GetGraphicTypeByExt(fw::UnicodeView ext, TQXGraphicType& graphicType)
{
    if (ext.empty())
        return false;
    // Only one dot is removed: ".JPEG" becomes "jpeg" and gives `qxgtJPEG`. A lone "." becomes
    // empty after the check above, so it counts as unknown and sets `qxgtOther`.
    if (ext.front() == u'.')
        ext.remove_prefix(1);
    auto lower = fw::UnicodeToUtf8(fw::LowerCase(ext));
    for (const auto& entry : ExtKinds)
        if (entry.Ext == lower) {
            graphicType = entry.Kind;
            return true;
        }
    graphicType = qxgtOther;
    return false;
}

fw::AnsiString TQXGraphicHandler::GetGraphicExtByType(TQXGraphicType graphicType)
{
    return graphicType <= qxgtOther ? fw::AnsiString(KindNames[graphicType].Ext) : fw::AnsiString();
}

fw::AnsiString TQXGraphicHandler::GetMimeByType(TQXGraphicType graphicType)
{
    return graphicType <= qxgtOther ? fw::AnsiString(KindNames[graphicType].Mime) : fw::AnsiString();
}

fw::AnsiString TQXGraphicHandler::GetMimeByType2(TQXGraphicType graphicType)
{
    return graphicType <= qxgtOther ? fw::AnsiString(KindNames[graphicType].Mime2) : fw::AnsiString();
}

// Data URIs --------------------------------------------------------------------------------------------

fw::AnsiString TQXGraphicHandler::EncodeBase64Image(const TQXGraphicFM* graphic) const
{
    if (!graphic)
        return {};
    auto mime = GetMimeByType(graphic->GraphicType);
    if (mime.empty())
        return {};
    fw::TMemoryStream encoded;
    // Written without fallback, because the bytes have to be of the kind that the MIME type in
    // front of them names.
    graphic->SaveToStream(encoded, false);
    return "data:" + mime + ";base64," + QX_EncodeBase64(encoded.View());
}

namespace {

/// The code point of the digits of a numeric character reference, or nothing when they do not convert.
std::optional<char32_t> ParseCodePoint(std::u16string_view digits, bool hex)
{
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (char16_t c : digits) {
        int digit = hex ? fw::HexDigitValue(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
        if (digit < 0)
            return std::nullopt;
        // Cannot overflow: `value` is at most 0x10FFFF before the step, and 16 times that plus 15
        // still fits in 32 bits.
        value = value * (hex ? 16 : 10) + std::uint32_t(digit);
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    return char32_t(value);
}

/// Undoes percent escapes and numeric character references. The text is read from its last character to
/// its first, so the characters after the one at hand are already decoded; `out` holds them reversed, the
/// next one at its back. Nothing when a "&" does not start a numeric reference.
std::optional<std::u16string> UnescapeDataText(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    // Counts down with an unsigned index: the test comes before the decrement, so the body sees
    // the last index first and 0 last, and empty text skips the loop.
    for (std::size_t i = text.size(); i-- > 0;) {
        char16_t c = text[i];
        std::size_t n = out.size();
        // For "%2B" the back of `out` holds "2" and then "B", giving 2 × 16 + 11 = 43, a "+".
        // Decoded characters can complete an earlier escape: in "%%341" the inner "%34" becomes
        // "4", and the outer "%" then reads "41" as "A". A "%" without two hexadecimal digits
        // after it is kept as it is.
        if (c == u'%' && n >= 2 && fw::HexDigitValue(out[n - 1]) >= 0 && fw::HexDigitValue(out[n - 2]) >= 0) {
            char16_t decoded = char16_t(fw::HexDigitValue(out[n - 1]) * 16 + fw::HexDigitValue(out[n - 2]));
            out.resize(n - 2);
            out.push_back(decoded);
        } else if (c == u'&') {
            if (n == 0 || out[n - 1] != u'#')
                return std::nullopt;
            // Distance from the "&" to the ";" in the text that follows.
            std::size_t semicolon = 0;
            // `k` counts forward in the text: 1 is the "#", 2 the first character after it. In
            // "&#65;" the ";" is at 4, the smallest distance accepted.
            for (std::size_t k = 1; k <= n; ++k)
                if (out[n - k] == u';') {
                    semicolon = k;
                    break;
                }
            if (semicolon == 0 || semicolon < 4)
                return std::nullopt;
            std::u16string digits;
            // For "&#65;" this collects "65" in reading order. The resize below then removes the
            // "#", the digits and the ";" together, and "A" takes their place.
            for (std::size_t k = 2; k < semicolon; ++k)
                digits.push_back(out[n - k]);
            bool hex = !digits.empty() && digits.front() == u'x';
            auto code = ParseCodePoint(hex ? std::u16string_view(digits).substr(1) : digits, hex);
            if (!code)
                return std::nullopt;
            out.resize(n - semicolon);
            if (*code > 0xFFFF) {
                char32_t v = *code - 0x10000;
                // The low surrogate goes in first because `out` is reversed at the end. For
                // U+1F600, `v` is 0xF600, which gives 0xDE00 here and 0xD83D next.
                out.push_back(char16_t(0xDC00 + (v & 0x3FF)));
                out.push_back(char16_t(0xD800 + (v >> 10)));
            } else {
                out.push_back(char16_t(*code));
            }
        } else {
            out.push_back(c);
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// "=" is accepted at any place; whether the padding is right is left to the decoder.
bool IsBase64Char(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/'
        || c == u'=';
}

} // namespace

fw::Owned<TQXGraphicFM> TQXGraphicHandler::DecodeBase64Image(fw::UnicodeView uri) const
{
    if (uri.size() < 5 || fw::LowerCase(uri.substr(0, 5)) != u"data:")
        return nullptr;
    // What stands between "data:" and the comma is not examined: the kind comes from the decoded
    // bytes in `LoadFromStream`, not from the MIME type named there.
    auto comma = uri.find(u',');
    if (comma == fw::UnicodeView::npos)
        return nullptr;
    auto text = UnescapeDataText(uri.substr(comma + 1));
    if (!text)
        return nullptr;
    std::string base64;
    base64.reserve(text->size());
    for (char16_t c : *text) {
        // Runs on the unescaped text, so line breaks written as "%0A" are dropped like plain ones.
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u' ')
            continue;
        if (!IsBase64Char(c))
            return nullptr;
        // The narrowing loses nothing, since the check above lets only ASCII characters through.
        base64.push_back(char(c));
    }
    TQXRawByteString data;
    if (!QX_DecodeBase64(fw::ByteView(base64), data))
        return nullptr;
    fw::TByteViewStream stream(data);
    return LoadFromStream(stream);
}

// File-dialog filter -----------------------------------------------------------------------------------

void TQXGraphicHandler::SetFileFilterCaption(TQXGraphicType graphicType, fw::UnicodeView caption)
{
    // Setting an empty caption takes the kind out of the dialog filter again.
    if (graphicType <= qxgtOther)
        FFilter[graphicType] = fw::UnicodeString(caption);
}

fw::UnicodeString TQXGraphicHandler::GetFileDialogFilter() const
{
    // Each captioned kind is added to the first entry and also gets an entry of its own. Starting
    // from "All (*.bmp)|*.bmp|BMP (*.bmp)|*.bmp", a GIF caption "GIF" gives "All
    // (*.bmp;*.gif)|*.bmp;*.gif|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif".
    auto filter = fw::BitmapCodecsFilter();
    for (int kind = 0; kind <= qxgtOther; ++kind) {
        if (FFilter[kind].empty())
            continue;
        auto pattern = u"*." + Widen(GetGraphicExtByType(TQXGraphicType(kind)));
        auto close = filter.find(u')');
        if (close == fw::UnicodeString::npos)
            break;
        filter.insert(close, u";" + pattern);
        // Moves `close` back onto the ")" that the insertion pushed along. The search below starts
        // 2 further on to pass the bar right after it and find the one that ends the first entry's
        // patterns.
        close += pattern.size() + 1;
        auto bar = filter.find(u'|', close + 2);
        if (bar == fw::UnicodeString::npos)
            break;
        filter.insert(bar, u";" + pattern);
        filter.append(u"|").append(FFilter[kind]).append(u" (").append(pattern).append(u")|").append(pattern);
    }
    return filter;
}

// The handler ------------------------------------------------------------------------------------------

TQXGraphicHandler& QXGraphicHandler()
{
    // With a handler already installed the whole block is skipped, so the class registrations and
    // the SVG default made here do not happen for it. After finalizing, the next call builds a new
    // standard handler.
    if (!GHandler) {
        // Component streams make pictures by class name.
        fw::RegisterClass<TQXGraphicFM>();
        fw::RegisterClass<TQXRasterGraphicFM>();
        fw::RegisterClass<TQXSVGGraphicFM>();
        GHandler = fw::Make<TQXGraphicHandler>();
        GHandler->RegisterStandardClasses();
        // The handler itself knows no SVG class; the library's own draws through the picture codecs.
        GHandler->SetDefaultGraphicClass(qxgtSVG, fw::ClassOf<TQXSVGGraphicFM>());
    }
    return *GHandler;
}

TQXGraphicHandler* QXGraphicHandlerAsIs()
{
    return GHandler.get();
}

void QXSetGraphicHandler(fw::Owned<TQXGraphicHandler> handler)
{
    // The previous handler is freed here, so references obtained earlier from `QXGraphicHandler`
    // are no longer valid. Null is allowed: the next `QXGraphicHandler` call then makes the
    // standard one.
    GHandler = std::move(handler);
    if (GHandler)
        GHandler->RegisterStandardClasses();
}

void QXFinalizeGraphicHandler()
{
    GHandler.reset();
}

} // namespace folian
