// Pictures and embedded objects: their data, the kinds that become graphics, and their events.

#include "formats/rtf/fmxQXRTF.Reader.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrHandler.h"

#include <vector>

namespace folian {

namespace {

constexpr int BitmapFileHeaderSize = 14;
constexpr int BitmapInfoHeaderSize = 40;

std::uint32_t ReadLE(const std::uint8_t* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

void AppendLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void AppendFileHeader(std::vector<std::uint8_t>& out, std::int64_t fileSize, std::uint32_t offset)
{
    out.push_back('B');
    out.push_back('M');
    AppendLE(out, static_cast<std::uint32_t>(std::min<std::int64_t>(fileSize, 0xFFFFFFFF)), 4);
    AppendLE(out, 0, 4);
    AppendLE(out, offset, 4);
}

// Where the pixels of a device-independent bitmap begin, counted from the file header: after the info
// header, its colour masks and its palette. 0 when the info header cannot be made out.
std::uint32_t DIBPixelOffset(const std::uint8_t* dib, std::int64_t size)
{
    if (size < 12)
        return 0;
    const std::uint32_t headerSize = ReadLE(dib, 4);
    std::int64_t colors = 0;
    std::int64_t masks = 0;
    int entrySize = 4;
    if (headerSize == 12) {
        const std::uint32_t bitCount = ReadLE(dib + 10, 2);
        entrySize = 3;
        colors = bitCount <= 8 ? std::int64_t(1) << bitCount : 0;
    } else if (headerSize >= BitmapInfoHeaderSize && size >= BitmapInfoHeaderSize) {
        const std::uint32_t bitCount = ReadLE(dib + 14, 2);
        const std::uint32_t compression = ReadLE(dib + 16, 4);
        const std::uint32_t used = ReadLE(dib + 32, 4);
        colors = used != 0 ? used : (bitCount <= 8 ? std::int64_t(1) << bitCount : 0);
        if (headerSize == BitmapInfoHeaderSize)
            masks = compression == 3 ? 12 : (compression == 6 ? 16 : 0);
    } else
        return 0;
    const std::int64_t offset = BitmapFileHeaderSize + std::int64_t(headerSize) + masks + colors * entrySize;
    return offset <= BitmapFileHeaderSize + size ? static_cast<std::uint32_t>(offset) : 0;
}

// A bitmap file for the scan lines of a device-dependent bitmap, which come top line first with
// `widthBytes` bytes each. Empty when the description does not fit the data or the depth needs a
// palette that the document does not give.
std::vector<std::uint8_t> DDBToBitmapFile(const TQXRTFPicture& picture, fw::TMemoryStream& data)
{
    const std::int64_t width = picture.PicW;
    const std::int64_t height = picture.PicH;
    const std::int64_t widthBytes = picture.WBMWidthBytes;
    const int bitsPixel = picture.WBMBitsPixel;
    std::vector<std::uint8_t> file;
    if (width <= 0 || height <= 0 || picture.WBMPlanes != 1 || width > 0x8000 || height > 0x8000)
        return file;
    if (bitsPixel != 1 && bitsPixel != 16 && bitsPixel != 24 && bitsPixel != 32)
        return file;
    const std::int64_t lineBytes = (width * bitsPixel + 7) / 8;
    if (widthBytes < lineBytes || widthBytes * height > data.Size())
        return file;

    const std::int64_t stride = (width * bitsPixel + 31) / 32 * 4;
    const std::uint32_t paletteSize = bitsPixel == 1 ? 8 : 0;
    const std::uint32_t offset = BitmapFileHeaderSize + BitmapInfoHeaderSize + paletteSize;
    const std::int64_t fileSize = offset + stride * height;
    file.reserve(static_cast<std::size_t>(fileSize));
    AppendFileHeader(file, fileSize, offset);
    AppendLE(file, BitmapInfoHeaderSize, 4);
    AppendLE(file, static_cast<std::uint32_t>(width), 4);
    AppendLE(file, static_cast<std::uint32_t>(height), 4);
    AppendLE(file, 1, 2);
    AppendLE(file, static_cast<std::uint32_t>(bitsPixel), 2);
    for (int i = 0; i < 6; ++i)
        AppendLE(file, 0, 4); // no compression, sizes, resolutions and colour counts left to the reader
    if (bitsPixel == 1) {
        AppendLE(file, 0x00000000, 4);
        AppendLE(file, 0x00FFFFFF, 4);
    }
    // The file holds the bottom line first.
    const std::uint8_t* lines = data.Memory();
    for (std::int64_t y = height - 1; y >= 0; --y) {
        const std::uint8_t* line = lines + y * widthBytes;
        file.insert(file.end(), line, line + lineBytes);
        file.insert(file.end(), static_cast<std::size_t>(stride - lineBytes), 0);
    }
    return file;
}

bool IsHexDigit(std::uint8_t c)
{
    return fw::HexDigitValue(c) >= 0;
}

} // namespace

// Data

TQXRTFErrorCode TQXRTFReader::ParsePictureByte(std::uint8_t c)
{
    if (!FPicture)
        return rtf_ec_OK;
    if (FRTFState->ris == risBin) {
        FPicture->Data().WriteBuffer(&c, 1);
        return rtf_ec_OK;
    }
    return AddPictureFast(c);
}

TQXRTFErrorCode TQXRTFReader::AddPictureFast(std::uint8_t first)
{
    constexpr std::size_t BufferSize = 65536;
    std::vector<std::uint8_t> buffer;
    buffer.reserve(BufferSize);
    fw::TMemoryStream& data = FPicture->Data();
    FPicHexStrt = true;
    FPicHexVal = 0;
    bool anyDigit = false;
    std::uint8_t c = first;
    for (bool firstByte = true;; firstByte = false) {
        if (!firstByte) {
            if (IsEOF())
                // The document ends inside the data; what is left in the buffer is dropped.
                return anyDigit ? rtf_ec_OK : rtf_ec_InvalidPicture;
            c = GetC();
        }
        if (IsHexDigit(c)) {
            anyDigit = true;
            const auto digit = static_cast<std::uint8_t>(fw::HexDigitValue(c));
            if (FPicHexStrt)
                FPicHexVal = static_cast<std::uint8_t>(digit << 4);
            else {
                buffer.push_back(FPicHexVal | digit);
                if (buffer.size() == BufferSize) {
                    data.WriteBuffer(buffer.data(), std::int64_t(buffer.size()));
                    buffer.clear();
                }
            }
            FPicHexStrt = !FPicHexStrt;
        } else if (c != ' ' && c != '\r' && c != '\n') {
            if (!anyDigit)
                return rtf_ec_InvalidPicture;
            if (!buffer.empty())
                data.WriteBuffer(buffer.data(), std::int64_t(buffer.size()));
            if (!firstByte)
                UngetC();
            return rtf_ec_OK;
        }
    }
}

TQXRTFErrorCode TQXRTFReader::ParseObjectByte(std::uint8_t c)
{
    if (!FObject)
        return rtf_ec_OK;
    if (FRTFState->ris == risBin) {
        FObject->Data().WriteBuffer(&c, 1);
        return rtf_ec_OK;
    }
    const int digit = fw::HexDigitValue(c);
    if (digit < 0)
        return rtf_ec_InvalidPicture;
    if (FPicHexStrt)
        FPicHexVal = static_cast<std::uint8_t>(digit << 4);
    else {
        const std::uint8_t byte = FPicHexVal | static_cast<std::uint8_t>(digit);
        FObject->Data().WriteBuffer(&byte, 1);
    }
    FPicHexStrt = !FPicHexStrt;
    return rtf_ec_OK;
}

// The end of a picture

namespace {

// The picture of the data, or null for a kind that is not decoded. A device-independent bitmap gets a
// bitmap file header at the front of its data, with the offset of its pixels; device-dependent scan lines
// are loaded through a bitmap file made from the picture's description. `failed` tells that data of a
// decoded kind could not be read.
fw::Owned<TQXGraphicFM> LoadPictureGraphic(TQXRTFPicture& picture, bool& failed)
{
    failed = false;
    fw::TMemoryStream& data = picture.Data();
    TQXGraphicType kind;
    switch (picture.PicType) {
    case rtf_pict_PNG:
        kind = qxgtPNG;
        break;
    case rtf_pict_JPEG:
        kind = qxgtJPEG;
        break;
    case rtf_pict_DIB:
    case rtf_pict_DDB:
        kind = qxgtBitmap;
        break;
    default:
        // Metafiles and PICT are not decoded here; the handler gets the picture without a graphic.
        return nullptr;
    }
    fw::Owned<TQXGraphicFM> graphic = QXGraphicHandler().CreateGraphicByType(kind);
    if (!graphic)
        return nullptr;

    if (picture.PicType == rtf_pict_DIB) {
        // The data begin with room for the file header, which the picture's type keyword left.
        if (data.Size() < BitmapFileHeaderSize)
            data.SetSize(BitmapFileHeaderSize);
        const std::int64_t size = data.Size();
        const std::uint32_t offset = DIBPixelOffset(data.Memory() + BitmapFileHeaderSize, size - BitmapFileHeaderSize);
        // An info header whose palette or masks do not fit the data cannot be loaded; the bitmap decoder
        // would size its buffers from the header alone.
        if (offset == 0 && size > BitmapFileHeaderSize) {
            failed = true;
            return nullptr;
        }
        std::vector<std::uint8_t> header;
        AppendFileHeader(header, size, offset);
        std::copy(header.begin(), header.end(), data.Memory());
    }

    const std::int64_t minimum = picture.PicType == rtf_pict_DIB ? BitmapFileHeaderSize : 0;
    if (data.Size() <= minimum)
        return nullptr;
    if (picture.PicType == rtf_pict_DDB) {
        // Scan lines that do not fit their description are offered without a graphic.
        std::vector<std::uint8_t> file = DDBToBitmapFile(picture, data);
        if (file.empty())
            return nullptr;
        fw::TMemoryStream bitmap;
        bitmap.WriteBuffer(file.data(), std::int64_t(file.size()));
        bitmap.SetPosition(0);
        graphic->LoadFromStream(bitmap, false);
        if (graphic->Empty())
            return nullptr;
    } else {
        data.SetPosition(0);
        graphic->LoadFromStream(data, true);
        if (graphic->Empty()) {
            failed = true;
            return nullptr;
        }
    }
    if (picture.PicWGoalTw != 0 && picture.PicHGoalTw != 0) {
        picture.SuggestedWidthTw = picture.PicWGoalTw;
        picture.SuggestedHeightTw = picture.PicHGoalTw;
    }
    QXGraphicHandler().AfterImportGraphic(graphic.get());
    return graphic;
}

} // namespace

TQXRTFErrorCode TQXRTFReader::EndPictureGroup()
{
    if (TQXRTFErrorCode result = DeliverPendingText(); result != rtf_ec_OK)
        return result;
    fw::ScopeGuard done([this] {
        FPicture.reset();
        FRTFState->SetInvalidFieldPicture(nullptr);
        FAfterTableRow = false;
    });
    if (FRTFState->FieldPictureIncluded)
        return rtf_ec_OK;
    if (!FPicture)
        return OnNewPicture ? rtf_ec_InvalidPicture : rtf_ec_OK;

    bool failed = false;
    fw::Owned<TQXGraphicFM> graphic;
    try {
        graphic = LoadPictureGraphic(*FPicture, failed);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed)
        return rtf_ec_InvalidPicture;
    bool inserted = false;
    return DoNewPicture(graphic, inserted);
}

TQXRTFErrorCode TQXRTFReader::DoNewPicture(fw::Owned<TQXGraphicFM>& graphic, bool& inserted)
{
    if (!OnNewPicture)
        return rtf_ec_OK;
    FinalizeParaProps();
    CheckTable(true);
    FPicture->Data().SetPosition(0);
    try {
        OnNewPicture(this, FPicture.get(), graphic, FPosition, {}, inserted);
    } catch (const EQXRTFReadAbandoned&) {
        throw;
    } catch (...) {
        return rtf_ec_Aborted;
    }
    if (FPicture->ShpPict)
        FShpPictInserted = inserted;
    if (inserted)
        FPosition = rtf_ts_ContinuePara;
    else if (FRTFState->InvalidFieldPicture()) {
        // The placeholder of a linked picture that could not be read stands in for it.
        fw::Owned<TQXGraphicFM> placeholder = FRTFState->TakeInvalidFieldPicture();
        FinalizeParaProps();
        QXGraphicHandler().AfterImportGraphic(placeholder.get());
        bool placed = false;
        OnNewPicture(this, nullptr, placeholder, FPosition, {}, placed);
        FPosition = rtf_ts_ContinuePara;
    }
    return rtf_ec_OK;
}

// Objects

TQXRTFErrorCode TQXRTFReader::EndObjDataGroup()
{
    if (TQXRTFErrorCode result = DeliverPendingText(); result != rtf_ec_OK)
        return result;
    const TQXRTFErrorCode result = DoNewObject();
    FAfterTableRow = false;
    return result;
}

TQXRTFErrorCode TQXRTFReader::DoNewObject()
{
    if (!OnNewObject || !FObject)
        return rtf_ec_OK;
    FinalizeParaProps();
    FObject->Data().SetPosition(0);
    try {
        OnNewObject(this, *FObject, FPosition, FObjectInserted);
    } catch (const EQXRTFReadAbandoned&) {
        throw;
    } catch (...) {
        return rtf_ec_Aborted;
    }
    FPosition = rtf_ts_ContinuePara;
    return rtf_ec_OK;
}

void TQXRTFReader::EndObjectGroup()
{
    FObject.reset();
}

} // namespace folian
