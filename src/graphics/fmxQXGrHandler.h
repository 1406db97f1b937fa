#pragma once

// The picture handler: the registry of picture classes per kind and the one place that knows picture
// kinds. It makes pictures by kind, tells the kind of data from its signature and of a file from its
// extension, gives extensions and MIME types, loads pictures, converts them to raster pictures and PNG,
// turns them into base64 data URIs and back, and builds the file-dialog filter.
//
// A host may install a descendant with `QXSetGraphicHandler` before first use; most operations are
// virtual for that.

#include "graphics/fmxQXGraphicsFM.h"

#include "framework/core/fwObject.h"
#include "framework/core/fwString.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace fw {
class TBitmap;
class TCanvas;
} // namespace fw

namespace folian {

class TQXRasterGraphicFM;

class TQXGraphicHandler : public fw::TObject {
    FW_CLASS(TQXGraphicHandler, fw::TObject)

public:
    TQXGraphicHandler();

    // Registry and creation

    /// Marks the standard classes as registered; the handler's start-up calls it once.
    virtual void RegisterStandardClasses();
    /// Registers the class with the framework's class registry (after `RegisterStandardClasses`); a
    /// registration that fails is ignored.
    void RegisterClass(TQXGraphicClass graphicClass);
    /// Lets HTML output keep pictures of this class in their own kind.
    void RegisterHTMLGraphicFormat(TQXGraphicClass graphicClass);

    virtual TQXGraphicClass GetGraphicClassByType(TQXGraphicType graphicType) const;
    void SetDefaultGraphicClass(TQXGraphicType graphicType, TQXGraphicClass graphicClass);
    virtual void RegisterPngGraphic(TQXGraphicClass graphicClass);
    virtual void RegisterJpegGraphic(TQXGraphicClass graphicClass);
    bool IsPngClassAssigned() const;
    virtual bool IsJpegClassAssigned() const;
    /// The class for a class name found in a stream: always the raster picture.
    virtual TQXGraphicClass GetGraphicClass(std::string_view className) const;

    /// A new picture of the class registered for the kind, of that kind; null when none is registered.
    fw::Owned<TQXGraphicFM> CreateGraphicByType(TQXGraphicType graphicType) const;
    fw::Owned<TQXGraphicFM> CreateGraphic(TQXGraphicClass graphicClass) const;
    /// A new picture of the same class, assigned from `graphic`; null for null.
    fw::Owned<TQXGraphicFM> Clone(const TQXGraphicFM* graphic) const;

    // Questions about a picture

    /// Its kind; `qxgtOther` for null.
    virtual TQXGraphicType GetGraphicType(const TQXGraphicFM* graphic) const;
    virtual fw::AnsiString GetGraphicExt(const TQXGraphicFM* graphic) const;
    TQXGraphicType GetWritableGraphicType(const TQXGraphicFM* graphic) const;
    /// True when a picture of the kind is written in that kind here.
    bool CanWriteGraphicType(TQXGraphicType graphicType) const;
    virtual bool IsTransparent(const TQXGraphicFM* graphic) const;
    virtual bool IsVectorGraphic(const TQXGraphicFM* graphic) const;
    /// True for the class registered for SVG.
    virtual bool IsVectorGraphic2(TQXGraphicClass graphicClass) const;
    virtual bool IsResizeable(const TQXGraphicFM* graphic) const;
    virtual bool IsResizeable2(TQXGraphicClass graphicClass) const;
    bool CanBeCopiedToClipboard(const TQXGraphicFM* graphic) const;
    /// JPEG, PNG, GIF, SVG and WebP, and the classes registered for HTML.
    virtual bool IsHTMLGraphic(const TQXGraphicFM* graphic) const;
    /// The bitmap's Cairo surface, for a raster picture; null otherwise.
    virtual void* GetBitmapHandle(const TQXGraphicFM* graphic) const;
    fw::TCanvas* GetBitmapCanvas(TQXGraphicFM* graphic) const;
    /// Bytes per line of a raster picture's bitmap; 0 otherwise.
    virtual int GetBitmapScanLineWidth(const TQXGraphicFM* graphic) const;
    /// Called before a picture's size is read; does nothing here.
    virtual void PrepareGraphic(TQXGraphicFM* graphic) const;
    /// Called after a reader imported a picture; does nothing here.
    virtual void AfterImportGraphic(TQXGraphicFM* graphic) const;

    // Loading and saving

    /// The picture at the stream's position, kind from the data; null when nothing is readable, no class
    /// is registered for the kind, or the result is empty. Never raises; the position is restored when
    /// the picture's loading raised.
    virtual fw::Owned<TQXGraphicFM> LoadFromStream(fw::TStream& stream) const;
    /// The picture in the file; null for an empty name, a file that cannot be opened or unreadable data.
    virtual fw::Owned<TQXGraphicFM> LoadFromFile(const std::filesystem::path& fileName) const;
    static void LoadGraphicFromFile(TQXGraphicFM& graphic, const std::filesystem::path& fileName);
    /// Writes the picture in its own kind (no fallback).
    static void SaveToFile(const TQXGraphicFM& graphic, const std::filesystem::path& fileName);

    // Conversions

    /// A raster picture of kind `qxgtBitmap` of that size (no bitmap when a side is 0), filled with
    /// `color` unless it is 0. `force32Bit` has no effect: bitmaps are always 32-bit.
    fw::Owned<TQXRasterGraphicFM> CreateBitmap(int width, int height, bool force32Bit, fw::TAlphaColor color) const;
    /// Fills a raster picture's bitmap; other pictures are left alone.
    void FillBitmapGraphic(TQXGraphicFM* graphic, fw::TAlphaColor color) const;
    fw::Owned<TQXRasterGraphicFM> ToBitmap(
        const TQXGraphicFM* graphic, fw::TAlphaColor backColor, bool forceDrawing) const;
    /// A raster picture is copied unless `forceDrawing`; otherwise, or when copying fails, the picture is
    /// drawn on `bmp` cleared to `backColor`.
    void AssignToBitmap(
        const TQXGraphicFM* graphic, TQXRasterGraphicFM& bmp, fw::TAlphaColor backColor, bool forceDrawing) const;
    virtual fw::Owned<TQXRasterGraphicFM> IconToPng(const TQXGraphicFM* graphic) const;
    fw::Owned<TQXRasterGraphicFM> GraphicToPng(const TQXGraphicFM* graphic) const;
    virtual fw::Owned<TQXRasterGraphicFM> BitmapToPng(const fw::TBitmap& bitmap) const;

    // Kinds, names, MIME types, data URIs and filters

    /// The kind of the data from its first bytes; `qxgtOther` when it is not known.
    static TQXGraphicType GetDataGraphicType(std::span<const std::uint8_t> data);
    /// The kind of the data from the stream's position on; the position is not changed.
    static TQXGraphicType GetStreamGraphicType(fw::TStream& stream);
    /// The kind of a file extension (with or without a dot, any case). False for an empty extension
    /// (`graphicType` untouched) and for an unknown one (`qxgtOther`).
    static bool GetGraphicTypeByExt(fw::UnicodeView ext, TQXGraphicType& graphicType);
    /// The usual extension, without a dot; empty for `qxgtOther`.
    static fw::AnsiString GetGraphicExtByType(TQXGraphicType graphicType);
    static fw::AnsiString GetMimeByType(TQXGraphicType graphicType);
    /// The alternative MIME type put beside the first on the clipboard; empty where there is none.
    static fw::AnsiString GetMimeByType2(TQXGraphicType graphicType);
    /// "data:", the MIME type, ";base64," and the picture in its own kind; empty for null or a kind
    /// without a MIME type. Raises EBitmapError when the kind cannot be written here.
    fw::AnsiString EncodeBase64Image(const TQXGraphicFM* graphic) const;
    /// The picture of a base64 data URI; null for anything else.
    fw::Owned<TQXGraphicFM> DecodeBase64Image(fw::UnicodeView uri) const;
    void SetFileFilterCaption(TQXGraphicType graphicType, fw::UnicodeView caption);
    /// The codecs' filter with the kinds that have a caption added.
    fw::UnicodeString GetFileDialogFilter() const;

protected:
    /// Registers the PNG and JPEG classes through the virtual registration calls.
    void Init() override;

private:
    bool FStandardClassesRegistered = false;
    std::vector<TQXGraphicClass> FHTMLGraphicFormats;
    std::array<TQXGraphicClass, qxgtOther + 1> FDefaultGraphicClasses{};
    std::array<fw::UnicodeString, qxgtOther + 1> FFilter{};
};

/// The handler, made (and its standard classes registered) on first use.
TQXGraphicHandler& QXGraphicHandler();
/// The handler as it is, null before first use.
TQXGraphicHandler* QXGraphicHandlerAsIs();
/// Installs a handler of the host's own; the previous one is freed.
void QXSetGraphicHandler(fw::Owned<TQXGraphicHandler> handler);
/// Frees the handler at shut-down.
void QXFinalizeGraphicHandler();

} // namespace folian
