#pragma once

// Pictures. `TQXGraphicFM` is an abstract picture with a kind, a size, loading, saving and drawing;
// `TQXRasterGraphicFM` holds one as a framework bitmap and encodes it with the installed codecs;
// `TQXPictureFM` is the picture property that components publish, which always holds a copy of its own.
//
// Which class stands for which kind, and the kind of a piece of data, are the picture handler's
// (fmxQXGrHandler.h); pictures are made through class references.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwPersistent.h"

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace fw {
class TBitmap;
class TCanvas;
} // namespace fw

namespace folian {

using TQXNotifyEvent = fw::Event<void(fw::TObject* sender)>;

class TQXGraphicFM;
/// The class of a picture, as the handler registers it per kind.
using TQXGraphicClass = fw::ClassRef<TQXGraphicFM>;

/// The quality (0 to 100) handed to lossy encoders; at 100 or more they get no quality and use their own.
extern int QXDefaultImageSavingQuality;

/// The class name written for each kind in the stream form of a picture property, in kind order.
extern const std::array<std::string_view, qxgtOther + 1> DefaultVCLGraphicClasses;
/// The kind whose class name is `name`, ASCII case ignored; `qxgtBitmap` when no kind has it.
TQXGraphicType GetTypeForVCLGraphicClass(std::string_view name);

/// An abstract picture. A new one has kind `qxgtBitmap`.
class TQXGraphicFM : public fw::TPersistent {
    FW_CLASS(TQXGraphicFM, fw::TPersistent)

public:
    /// The picture's kind: it picks the encoder of saving, the file extension and the MIME type.
    TQXGraphicType GraphicType = qxgtBitmap;

    virtual int Width() const = 0;
    virtual void SetWidth(int value) = 0;
    virtual int Height() const = 0;
    virtual void SetHeight(int value) = 0;

    /// Fired when the content changes.
    const TQXNotifyEvent& OnChange() const { return FOnChange; }
    virtual void SetOnChange(TQXNotifyEvent value) { FOnChange = std::move(value); }

    /// Copies another picture; the base copies only the kind. A null source or an object that is no
    /// picture raises EConvertError, unless a descendant accepts it.
    void Assign(const fw::TPersistent* source) override;

    /// The payload of the picture property's stream form, encoded as `graphicType`.
    virtual void WriteData(fw::TStream& stream, TQXGraphicType graphicType) const = 0;
    virtual void ReadData(fw::TStream& stream) = 0;

    /// Loads from the stream's position. With `allowChangingGraphicType` the kind is taken from the data.
    virtual void LoadFromStream(fw::TStream& stream, bool allowChangingGraphicType) = 0;
    /// Loads the file; raises EFileError when it cannot be opened.
    virtual void LoadFromFile(const std::filesystem::path& fileName, bool allowChangingGraphicType);
    /// Writes the picture in its own kind, or with `allowFormatFallback` as PNG when its kind cannot be
    /// written here. Raises EBitmapError when the kind cannot be written and there is no fallback.
    virtual void SaveToStream(fw::TStream& stream, bool allowFormatFallback) const = 0;
    /// Writes the file in the picture's own kind. The picture is encoded before the file is touched, so a
    /// kind that cannot be written raises and leaves an existing file as it was.
    virtual void SaveToFile(const std::filesystem::path& fileName) const;

    virtual bool Empty() const = 0;
    virtual bool Equals(const TQXGraphicFM* graphic) const = 0;
    /// The kind in which this picture is written: its own when that can be written here, else `qxgtPNG`.
    virtual TQXGraphicType GetWritableGraphicType() const;
    /// Draws the whole picture into `dstRect`. `highSpeed` picks fast, lower-quality scaling.
    virtual void Draw(fw::TCanvas& canvas, const fw::TRectF& dstRect, float opacity, bool highSpeed) const = 0;

    /// The kind in which a picture of `graphicType` is written: itself when an encoder for its extension
    /// exists, else `qxgtPNG` (also for `qxgtOther`).
    static TQXGraphicType GetWritableGraphicTypeFor(TQXGraphicType graphicType);

protected:
    void DoChange(fw::TObject* sender) const
    {
        if (FOnChange)
            FOnChange(sender);
    }

private:
    TQXNotifyEvent FOnChange;
};

/// The writable kind of a picture; `qxgtPNG` for none.
TQXGraphicType GetWritableGraphicType(const TQXGraphicFM* graphic);

/// A picture held as a framework bitmap. While its pixels are unchanged it keeps the encoded bytes it was
/// read from or last written as, and writes those again instead of encoding anew: a JPEG does not lose
/// quality each time it is parked, and a kind without an encoder (GIF) is still written in its own kind.
class TQXRasterGraphicFM : public TQXGraphicFM {
    FW_CLASS(TQXRasterGraphicFM, TQXGraphicFM)

public:
    TQXRasterGraphicFM();
    ~TQXRasterGraphicFM() override;
    /// A copy of `bitmap`; the caller keeps its own.
    explicit TQXRasterGraphicFM(const fw::TBitmap& bitmap);
    /// Takes the bitmap and owns it from then on.
    explicit TQXRasterGraphicFM(std::unique_ptr<fw::TBitmap> bitmap);
    /// A picture of `width` x `height` pixels whose bitmap draws with the canvas kind `canvasClass`
    /// (`TQXFMXGraphicInterface::CanvasClassName`). Bitmaps have one canvas kind, so this is an ordinary bitmap
    /// of that size.
    static fw::Owned<TQXRasterGraphicFM> CreateForCanvasClass(std::string_view canvasClass, int width, int height);

    /// The bitmap, made empty on first use. Taking it for change forgets the kept bytes. Every change the
    /// bitmap reports (a scene of its canvas, a clear, a copy, a new size) forgets them too and fires
    /// `OnChange`; pixels written through `ScanLine` or `SetPixel` need `Changed` for that.
    fw::TBitmap& Bitmap();
    /// The bitmap as it is, or null.
    const fw::TBitmap* BitmapAsIs() const { return FBitmap.get(); }
    /// Copies `bitmap` in.
    void SetBitmap(const fw::TBitmap& bitmap);
    /// The bitmap's canvas (the bitmap is made on first use, and the kept bytes are forgotten).
    fw::TCanvas& Canvas();
    /// Tells the picture that its pixels were changed from outside: the kept bytes are forgotten and
    /// `OnChange` fires.
    void Changed();

    /// Held while the bitmap is encoded; another thread that works on the bitmap takes it too.
    std::unique_lock<std::mutex> LockBitmap() const { return std::unique_lock(FBitmapLock); }

    int Width() const override;
    void SetWidth(int value) override;
    int Height() const override;
    void SetHeight(int value) override;

    /// A raster source: its pixels and kind; another picture: its drawing at its size, as PNG; null frees
    /// the bitmap.
    void Assign(const fw::TPersistent* source) override;
    void Assign(const fw::TBitmap& bitmap);
    /// Copies the pixels into `dest`.
    void AssignTo(fw::TBitmap& dest) const;

    void WriteData(fw::TStream& stream, TQXGraphicType graphicType) const override;
    void ReadData(fw::TStream& stream) override;
    void LoadFromStream(fw::TStream& stream, bool allowChangingGraphicType) override;
    void LoadFromFile(const std::filesystem::path& fileName, bool allowChangingGraphicType) override;
    void SaveToStream(fw::TStream& stream, bool allowFormatFallback) const override;
    bool Empty() const override;
    bool Equals(const TQXGraphicFM* graphic) const override;
    TQXGraphicType GetWritableGraphicType() const override;
    void Draw(fw::TCanvas& canvas, const fw::TRectF& dstRect, float opacity, bool highSpeed) const override;

    /// The bytes of the picture encoded as `graphicType`: the kept ones when they are of that kind, else
    /// freshly encoded (and then kept). Empty without pixels. Raises EBitmapError when no encoder exists.
    std::string Encode(TQXGraphicType graphicType) const;

protected:
    using TQXGraphicFM::AssignTo;

private:
    struct TKeptBytes {
        TQXGraphicType Kind = qxgtOther;
        std::string Bytes;
    };

    void ReplaceBitmap(std::unique_ptr<fw::TBitmap> bitmap);
    void AssignDrawing(const TQXGraphicFM& graphic);
    void Resize(int width, int height);
    void LoadFromBytes(std::string bytes);

    std::unique_ptr<fw::TBitmap> FBitmap;
    // A bitmap has pixels only when both sides are set; the side given first waits here.
    int FPendingWidth = 0;
    int FPendingHeight = 0;
    mutable std::optional<TKeptBytes> FKept;
    mutable std::mutex FBitmapLock;
};

/// The picture property of components. It never shares its picture: it holds a copy of its own.
class TQXPictureFM : public fw::TPersistent {
    FW_CLASS(TQXPictureFM, fw::TPersistent)

public:
    TQXPictureFM() = default;
    ~TQXPictureFM() override;

    TQXGraphicFM* Graphic() const { return FGraphic.get(); }
    /// Holds a copy of `value` (nothing for null) and fires `OnChange`.
    void SetGraphic(const TQXGraphicFM* value);
    /// The held raster picture; a picture of another class, or none, is replaced by an empty raster
    /// picture of kind `qxgtBitmap` first (and `OnChange` fires).
    fw::TBitmap& Bitmap();

    TQXNotifyEvent OnChange;

    /// Another property's picture, or a picture, is copied; null empties.
    void Assign(const fw::TPersistent* source) override;
    /// A raster picture of kind `qxgtBitmap` holding a copy of the bitmap.
    void Assign(const fw::TBitmap& bitmap);

    /// Replace the picture by one the handler loads (kind from the data; none when nothing is readable).
    void LoadFromStream(fw::TStream& stream);
    void LoadFromFile(const std::filesystem::path& fileName);

    /// The stream form: a length byte and the class name of the writable kind (0 without picture), then
    /// for BMP and JPEG a 32-bit length, then the picture in that kind.
    void WriteData(fw::TStream& stream) const;
    /// Reads the stream form; `OnChange` is not fired.
    void ReadData(fw::TStream& stream);
    /// Whether the "Data" property is written against `ancestor` (null when there is none).
    bool HasDataFor(const TQXPictureFM* ancestor) const;

protected:
    /// The binary property "Data" in the stream form above.
    void DefineProperties(fw::TFiler& filer) override;

private:
    void Hold(fw::Owned<TQXGraphicFM> graphic);
    void Changed();

    fw::Owned<TQXGraphicFM> FGraphic;
};

} // namespace folian
