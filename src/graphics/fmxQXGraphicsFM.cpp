/*
 * Holds pictures as a bitmap together with the encoded bytes it came from, and loads, saves,
 * converts and streams them. `TQXRasterGraphicFM` owns the bitmap; while its pixels stay
 * unchanged, saving in the same kind returns the kept bytes instead of encoding again.
 * `ReplaceBitmap` is the one place that swaps the bitmap and connects its change event, which
 * drops those bytes and passes the change on. `TQXPictureFM` owns one graphic of whatever class,
 * forwards its changes to `OnChange`, and streams it as a class name followed by the graphic's
 * data. Kinds without an encoder fall back to PNG where the caller allows it.
 */
#include "graphics/fmxQXGraphicsFM.h"

#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicFuncsFM.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/streaming/fwFiler.h"

namespace folian {

// From 100 up no quality is passed and the codec uses its own default; lower values are passed on,
// with negative ones raised to 0.
int QXDefaultImageSavingQuality = 100;

// Indexed by `TQXGraphicType`, so the order must follow the enumeration. The names are written
// into streams, and a stored name no longer found here would be read as a bitmap.
const std::array<std::string_view, qxgtOther + 1> DefaultVCLGraphicClasses = {"TBitmap", "TIcon", "TMetafile",
    "TJPEGImage", "TPngImage", "TGifImage", "TWicImage", "TPortableAnyMapGraphic", "SVG", "WDP", "WebP", "Other"};

TQXGraphicType GetTypeForVCLGraphicClass(std::string_view name)
{
    // The case of the name is ignored, so "tpngimage" gives index 4. An unknown or empty name
    // counts as a bitmap.
    for (int kind = 0; kind <= qxgtOther; ++kind)
        if (fw::SameText(DefaultVCLGraphicClasses[kind], name))
            return TQXGraphicType(kind);
    return qxgtBitmap;
}

namespace {

/// The bytes from the stream's position to its end; the position moves to the end.
std::string ReadRest(fw::TStream& stream)
{
    std::int64_t remaining = stream.Size() - stream.Position();
    if (remaining <= 0)
        return {};
    return stream.ReadBytes(remaining);
}

/// Data in the stream form names BMP and JPEG data with a length; other kinds run to the end.
bool HasLengthPrefix(TQXGraphicType graphicType)
{
    // Asked by both `WriteData` and `ReadData`; a different answer for a kind would make data
    // already stored in that kind unreadable.
    return graphicType == qxgtBitmap || graphicType == qxgtJPEG;
}

// Null when the kind has no extension, when no codec is found for it, or when the codec can only
// read.
const fw::TBitmapCodecInfo* WriterFor(TQXGraphicType graphicType)
{
    auto ext = TQXGraphicHandler::GetGraphicExtByType(graphicType);
    if (ext.empty())
        return nullptr;
    auto* codec = fw::FindBitmapCodec(ext);
    return codec && codec->CanWrite ? codec : nullptr;
}

} // namespace

// TQXGraphicFM ----------------------------------------------------------------------------------------

void TQXGraphicFM::Assign(const fw::TPersistent* source)
{
    // Only the kind is taken over here; copying the picture is up to the derived class.
    if (auto* graphic = dynamic_cast<const TQXGraphicFM*>(source)) {
        GraphicType = graphic->GraphicType;
        return;
    }
    Inherited::Assign(source);
}

void TQXGraphicFM::LoadFromFile(const std::filesystem::path& fileName, bool allowChangingGraphicType)
{
    fw::TFileStream file(fileName, fw::fmOpenRead | fw::fmShareDenyWrite);
    LoadFromStream(file, allowChangingGraphicType);
}

void TQXGraphicFM::SaveToFile(const std::filesystem::path& fileName) const
{
    // Encoded in memory before the file is created, so a kind without an encoder raises its error
    // while an existing file is still intact.
    fw::TMemoryStream encoded;
    SaveToStream(encoded, false);
    fw::TFileStream file(fileName, fw::fmCreate);
    file.WriteBytes(encoded.View());
    file.Close();
}

TQXGraphicType TQXGraphicFM::GetWritableGraphicType() const
{
    return GetWritableGraphicTypeFor(GraphicType);
}

TQXGraphicType TQXGraphicFM::GetWritableGraphicTypeFor(TQXGraphicType graphicType)
{
    return WriterFor(graphicType) ? graphicType : qxgtPNG;
}

TQXGraphicType GetWritableGraphicType(const TQXGraphicFM* graphic)
{
    return graphic ? graphic->GetWritableGraphicType() : qxgtPNG;
}

// TQXRasterGraphicFM ----------------------------------------------------------------------------------

TQXRasterGraphicFM::TQXRasterGraphicFM() = default;
TQXRasterGraphicFM::~TQXRasterGraphicFM() = default;

TQXRasterGraphicFM::TQXRasterGraphicFM(const fw::TBitmap& bitmap) : TQXRasterGraphicFM()
{
    // Goes through `ReplaceBitmap` so that the change handler is connected from the start.
    ReplaceBitmap(std::make_unique<fw::TBitmap>(bitmap));
}

TQXRasterGraphicFM::TQXRasterGraphicFM(std::unique_ptr<fw::TBitmap> bitmap) : TQXRasterGraphicFM()
{
    ReplaceBitmap(std::move(bitmap));
}

fw::Owned<TQXRasterGraphicFM> TQXRasterGraphicFM::CreateForCanvasClass(
    std::string_view /*canvasClass*/, int width, int height)
{
    return fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(std::max(width, 0), std::max(height, 0)));
}

fw::TBitmap& TQXRasterGraphicFM::Bitmap()
{
    // The caller may alter the pixels through the returned reference, so the kept bytes are
    // dropped beforehand. Even a call that only reads therefore makes the next save encode again.
    FKept.reset();
    if (!FBitmap)
        ReplaceBitmap(std::make_unique<fw::TBitmap>());
    return *FBitmap;
}

void TQXRasterGraphicFM::SetBitmap(const fw::TBitmap& bitmap)
{
    Assign(bitmap);
}

fw::TCanvas& TQXRasterGraphicFM::Canvas()
{
    return Bitmap().Canvas();
}

void TQXRasterGraphicFM::Changed()
{
    FKept.reset();
    DoChange(this);
}

// Also clears the kept bytes and the remembered sizes, so callers set those afterwards. It does
// not raise the change event; callers do that once the object is complete.
void TQXRasterGraphicFM::ReplaceBitmap(std::unique_ptr<fw::TBitmap> bitmap)
{
    FKept.reset();
    FBitmap = std::move(bitmap);
    FPendingWidth = FPendingHeight = 0;
    // Whatever changes the pixels (a scene of the canvas, a clear, a new size) makes the kept bytes stale,
    // also through a reference to the bitmap taken before they were kept.
    if (FBitmap)
        FBitmap->OnChange = [this](fw::TBitmap&) {
            FKept.reset();
            DoChange(this);
        };
}

int TQXRasterGraphicFM::Width() const
{
    if (!FBitmap)
        return 0;
    // An empty bitmap reports the side remembered by `Resize`, which lets width and height be set
    // one after the other.
    return FBitmap->IsEmpty() ? FPendingWidth : FBitmap->Width();
}

int TQXRasterGraphicFM::Height() const
{
    if (!FBitmap)
        return 0;
    return FBitmap->IsEmpty() ? FPendingHeight : FBitmap->Height();
}

// On a new graphic, setting width 40 calls this with (40, 0) and only remembers the 40; setting
// height 30 then calls it with (40, 30) and creates the pixels. An unchanged size keeps pixels and
// kept bytes but still raises the change event.
void TQXRasterGraphicFM::Resize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        // A side of 0 discards the pixels; the other side is remembered until both are set.
        if (width <= 0 && height <= 0) {
            ReplaceBitmap(nullptr);
        } else {
            ReplaceBitmap(std::make_unique<fw::TBitmap>());
            FPendingWidth = std::max(width, 0);
            FPendingHeight = std::max(height, 0);
        }
    } else if (!FBitmap || FBitmap->Width() != width || FBitmap->Height() != height) {
        Bitmap().SetSize(width, height); // the bitmap reports the change
        return;
    }
    DoChange(this);
}

void TQXRasterGraphicFM::SetWidth(int value)
{
    // Zero discards the bitmap along with any remembered height, unlike `Resize(0, height)`, which
    // remembers the height.
    if (value == 0) {
        ReplaceBitmap(nullptr);
        DoChange(this);
        return;
    }
    Resize(value, Height());
}

void TQXRasterGraphicFM::SetHeight(int value)
{
    if (value == 0) {
        ReplaceBitmap(nullptr);
        DoChange(this);
        return;
    }
    Resize(Width(), value);
}

void TQXRasterGraphicFM::Assign(const fw::TPersistent* source)
{
    if (source == this)
        return;
    if (!source) {
        ReplaceBitmap(nullptr);
        DoChange(this);
        return;
    }
    auto* raster = dynamic_cast<const TQXRasterGraphicFM*>(source);
    if (!raster) {
        // A graphic of another class has no bitmap to copy, so it is drawn into a new one.
        if (auto* graphic = dynamic_cast<const TQXGraphicFM*>(source))
            AssignDrawing(*graphic);
        else
            TQXGraphicFM::Assign(source);
        return;
    }
    // Must come before the next three assignments, because it resets the sizes and the kept bytes.
    // Copying those bytes lets the copy be saved unchanged, without another encoding.
    ReplaceBitmap(raster->FBitmap ? std::make_unique<fw::TBitmap>(*raster->FBitmap) : nullptr);
    FPendingWidth = raster->FPendingWidth;
    FPendingHeight = raster->FPendingHeight;
    FKept = raster->FKept;
    GraphicType = raster->GraphicType;
    DoChange(this);
}

void TQXRasterGraphicFM::AssignDrawing(const TQXGraphicFM& graphic)
{
    std::unique_ptr<fw::TBitmap> bitmap;
    // Multiplied in 64 bits, since 100000 × 100000 would overflow an `int`. An empty drawing, or
    // one above the pixel limit, leaves this graphic without a bitmap.
    const std::int64_t pixels = std::int64_t(graphic.Width()) * graphic.Height();
    if (!graphic.Empty() && graphic.Width() > 0 && graphic.Height() > 0 && pixels <= fw::TBitmap::DefaultPixelLimit()) {
        bitmap = std::make_unique<fw::TBitmap>(graphic.Width(), graphic.Height());
        fw::TCanvas& canvas = bitmap->Canvas();
        if (canvas.BeginScene()) {
            // Cleared first so that places the drawing does not touch stay transparent.
            canvas.Clear(0);
            graphic.Draw(canvas, {0, 0, float(graphic.Width()), float(graphic.Height())}, 1, false);
            canvas.EndScene();
        }
    }
    ReplaceBitmap(std::move(bitmap));
    GraphicType = qxgtPNG;
    DoChange(this);
}

void TQXRasterGraphicFM::Assign(const fw::TBitmap& bitmap)
{
    if (&bitmap == FBitmap.get())
        return;
    ReplaceBitmap(std::make_unique<fw::TBitmap>(bitmap));
    DoChange(this);
}

void TQXRasterGraphicFM::AssignTo(fw::TBitmap& dest) const
{
    if (&dest == FBitmap.get())
        return;
    dest = FBitmap ? *FBitmap : fw::TBitmap();
}

bool TQXRasterGraphicFM::Empty() const
{
    return !FBitmap || FBitmap->IsEmpty();
}

// Compares the kind and the pixels, not the encoded bytes. A graphic without a bitmap equals only
// another without one, not one that holds an empty bitmap.
bool TQXRasterGraphicFM::Equals(const TQXGraphicFM* graphic) const
{
    auto* raster = dynamic_cast<const TQXRasterGraphicFM*>(graphic);
    if (!raster || raster->GraphicType != GraphicType)
        return false;
    if (raster == this)
        return true;
    if (!FBitmap || !raster->FBitmap)
        return !FBitmap && !raster->FBitmap;
    return FBitmap->SameAs(*raster->FBitmap);
}

TQXGraphicType TQXRasterGraphicFM::GetWritableGraphicType() const
{
    // Kept bytes can be written back even when their kind has no encoder. Once the pixels change
    // they are gone, and such a kind falls back to PNG.
    if (FKept && FKept->Kind == GraphicType && !Empty())
        return GraphicType;
    return TQXGraphicFM::GetWritableGraphicType();
}

std::string TQXRasterGraphicFM::Encode(TQXGraphicType graphicType) const
{
    if (Empty())
        return {};
    // The stored bytes are returned as they are, so an unmodified JPEG does not lose quality by
    // being encoded again. The quality setting plays no part here.
    if (FKept && FKept->Kind == graphicType)
        return FKept->Bytes;
    auto* codec = WriterFor(graphicType);
    if (!codec)
        throw fw::EBitmapError(
            "There is no encoder for pictures of the kind " + std::string(fw::EnumName(graphicType)));
    std::optional<int> quality;
    if (QXDefaultImageSavingQuality < 100)
        quality = std::max(QXDefaultImageSavingQuality, 0);
    std::string bytes;
    {
        auto lock = LockBitmap();
        bytes = FBitmap->SaveToBytes(codec->Name, quality);
    }
    // Kept for the next save as well, although the method is const. A later change of the saving
    // quality takes effect only after these bytes have been dropped.
    FKept = TKeptBytes{graphicType, bytes};
    return bytes;
}

void TQXRasterGraphicFM::SaveToStream(fw::TStream& stream, bool allowFormatFallback) const
{
    // Without the fallback the graphic's own kind is required, and `Encode` raises `EBitmapError`
    // when it can't be produced.
    auto bytes = Encode(allowFormatFallback ? GetWritableGraphicType() : GraphicType);
    stream.WriteBytes(bytes);
}

void TQXRasterGraphicFM::WriteData(fw::TStream& stream, TQXGraphicType graphicType) const
{
    auto bytes = Encode(graphicType);
    // An empty picture of a prefixed kind is written as length 0; other kinds then write nothing
    // at all.
    if (HasLengthPrefix(graphicType))
        stream.WriteUInt32(static_cast<std::uint32_t>(bytes.size()));
    stream.WriteBytes(bytes);
}

void TQXRasterGraphicFM::ReadData(fw::TStream& stream)
{
    // `GraphicType` must be set before this call, as it decides the layout. Data without a prefix
    // takes up the rest of the stream, so nothing may follow it.
    if (!HasLengthPrefix(GraphicType)) {
        LoadFromStream(stream, false);
        return;
    }
    std::int32_t length = stream.ReadInt32();
    // Checked before reading, so a damaged length is not used to request bytes: 12 with 10 bytes
    // left raises the error.
    if (length < 0 || length > stream.Size() - stream.Position())
        throw fw::EReadError("The picture's data length is beyond the end of the stream");
    if (length == 0) {
        ReplaceBitmap(nullptr);
        DoChange(this);
        return;
    }
    LoadFromBytes(stream.ReadBytes(length));
}

void TQXRasterGraphicFM::LoadFromBytes(std::string bytes)
{
    auto bitmap = std::make_unique<fw::TBitmap>();
    try {
        bitmap->LoadFromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const fw::Exception&) {
        // Undecodable data is not an error here: the graphic ends up without a bitmap and the
        // change is still reported.
        bitmap.reset();
    }
    ReplaceBitmap(std::move(bitmap));
    if (FBitmap) {
        auto data = std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // The kind comes from the data and not from `GraphicType`, so bytes of one format are
        // never handed out as another. It is determined before `bytes` is moved, because `data`
        // points into that string.
        FKept = TKeptBytes{TQXGraphicHandler::GetDataGraphicType(data), std::move(bytes)};
    }
    DoChange(this);
}

void TQXRasterGraphicFM::LoadFromStream(fw::TStream& stream, bool allowChangingGraphicType)
{
    // The old picture goes first, so a failed load leaves the graphic empty and not with its
    // former content.
    ReplaceBitmap(nullptr);
    if (allowChangingGraphicType) {
        auto kind = TQXGraphicHandler::GetStreamGraphicType(stream);
        GraphicType = kind == qxgtOther ? qxgtPNG : kind;
    }
    std::int64_t start = stream.Position();
    auto bytes = ReadRest(stream);
    LoadFromBytes(std::move(bytes));
    // After a failed decode the stream is back where the data began, so the caller can still read
    // it in another way.
    if (!FBitmap)
        stream.SetPosition(start);
}

void TQXRasterGraphicFM::LoadFromFile(const std::filesystem::path& fileName, bool allowChangingGraphicType)
{
    ReplaceBitmap(nullptr);
    fw::TFileStream file(fileName, fw::fmOpenRead | fw::fmShareDenyWrite);
    auto bytes = ReadRest(file);
    // The kind follows the file's extension, while `LoadFromBytes` notes the real format of the
    // data. PNG data under a JPEG extension is therefore encoded as JPEG when saved, because the
    // kept bytes don't match the kind.
    if (allowChangingGraphicType) {
        TQXGraphicType kind = qxgtPNG;
        if (!TQXGraphicHandler::GetGraphicTypeByExt(fileName.extension().u16string(), kind))
            kind = qxgtPNG;
        GraphicType = kind;
    }
    LoadFromBytes(std::move(bytes));
}

void TQXRasterGraphicFM::Draw(fw::TCanvas& canvas, const fw::TRectF& dstRect, float opacity, bool highSpeed) const
{
    if (Empty())
        return;
    // The whole bitmap is always the source, so it is stretched when `dstRect` has another size.
    fw::TRectF source{0, 0, float(FBitmap->Width()), float(FBitmap->Height())};
    canvas.DrawBitmap(*FBitmap, source, dstRect, opacity, highSpeed);
}

// TQXPictureFM ----------------------------------------------------------------------------------------

TQXPictureFM::~TQXPictureFM() = default;

// Every graphic this picture owns must come in through here, or its changes would not reach
// `OnChange`. Null is accepted, and reporting the replacement itself is left to the caller.
void TQXPictureFM::Hold(fw::Owned<TQXGraphicFM> graphic)
{
    FGraphic = std::move(graphic);
    if (FGraphic)
        FGraphic->SetOnChange([this](fw::TObject*) { Changed(); });
}

void TQXPictureFM::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TQXPictureFM::SetGraphic(const TQXGraphicFM* value)
{
    if (value && value == FGraphic.get())
        return;
    // The copy is made before the held picture goes: `value` may belong to it.
    auto copy = QXGraphicHandler().Clone(value);
    Hold(std::move(copy));
    Changed();
}

fw::TBitmap& TQXPictureFM::Bitmap()
{
    auto* raster = dynamic_cast<TQXRasterGraphicFM*>(FGraphic.get());
    // A held graphic of another class is discarded, not converted, and an empty raster graphic
    // takes its place.
    if (!raster) {
        Hold(QXGraphicHandler().CreateGraphic(fw::ClassOf<TQXRasterGraphicFM>()));
        FGraphic->GraphicType = qxgtBitmap;
        raster = static_cast<TQXRasterGraphicFM*>(FGraphic.get());
        Changed();
    }
    return raster->Bitmap();
}

void TQXPictureFM::Assign(const fw::TPersistent* source)
{
    if (source == this)
        return;
    if (!source) {
        SetGraphic(nullptr);
    } else if (auto* property = dynamic_cast<const TQXPictureFM*>(source)) {
        SetGraphic(property->Graphic());
    } else if (auto* graphic = dynamic_cast<const TQXGraphicFM*>(source)) {
        SetGraphic(graphic);
    } else {
        Inherited::Assign(source);
    }
}

void TQXPictureFM::DefineProperties(fw::TFiler& filer)
{
    Inherited::DefineProperties(filer);
    auto* ancestor = filer.Ancestor();
    auto* property = dynamic_cast<const TQXPictureFM*>(ancestor);
    // An ancestor that is not a picture can't be compared, so the data is always written then.
    bool hasData = ancestor && !property ? true : HasDataFor(property);
    filer.DefineBinaryProperty(
        "Data", [this](fw::TStream& stream) { ReadData(stream); }, [this](fw::TStream& stream) { WriteData(stream); },
        hasData);
}

void TQXPictureFM::Assign(const fw::TBitmap& bitmap)
{
    auto raster = fw::Make<TQXRasterGraphicFM>(bitmap);
    raster->GraphicType = qxgtBitmap;
    Hold(std::move(raster));
    Changed();
}

void TQXPictureFM::LoadFromStream(fw::TStream& stream)
{
    // Released before loading, so if the handler throws, the picture is left without a graphic and
    // `OnChange` is not raised.
    FGraphic.reset();
    Hold(QXGraphicHandler().LoadFromStream(stream));
    Changed();
}

void TQXPictureFM::LoadFromFile(const std::filesystem::path& fileName)
{
    FGraphic.reset();
    Hold(QXGraphicHandler().LoadFromFile(fileName));
    Changed();
}

void TQXPictureFM::WriteData(fw::TStream& stream) const
{
    // Chosen once and used for both name and data, so the two always agree. A PNG picture gives
    // the byte 9, "TPngImage" and the encoded data; without a graphic only a zero byte is written.
    auto kind = folian::GetWritableGraphicType(FGraphic.get());
    std::string_view name = FGraphic ? DefaultVCLGraphicClasses[kind] : std::string_view();
    stream.WriteUInt8(static_cast<std::uint8_t>(name.size()));
    stream.WriteBytes(name);
    if (FGraphic)
        FGraphic->WriteData(stream, kind);
}

void TQXPictureFM::ReadData(fw::TStream& stream)
{
    auto length = stream.ReadUInt8();
    auto name = fw::Utf8ToUnicode(stream.ReadBytes(length));
    FGraphic.reset();
    if (name.empty())
        return;
    auto kind = GetTypeForVCLGraphicClass(fw::UnicodeToUtf8(name));
    auto& handler = QXGraphicHandler();
    // When no graphic can be created for the kind, the handler works out the format from the
    // stream itself.
    auto graphic = handler.CreateGraphicByType(kind);
    if (graphic)
        graphic->ReadData(stream);
    else
        graphic = handler.LoadFromStream(stream);
    // Held only after reading, so changes the graphic reports while it loads do not reach
    // `OnChange`.
    Hold(std::move(graphic));
}

bool TQXPictureFM::HasDataFor(const TQXPictureFM* ancestor) const
{
    if (!ancestor)
        return FGraphic != nullptr;
    auto* other = ancestor->Graphic();
    // Also covers the case where both are null. If only this one is null, the result is true and
    // an empty name is written, which clears the inherited picture on reading.
    if (FGraphic.get() == other)
        return false;
    return !(FGraphic && other && FGraphic->Equals(other));
}

} // namespace folian
