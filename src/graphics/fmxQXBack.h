#pragma once

// The background picture of a document, a table or a cell, and how it is placed in its area: alignment,
// size kind, offsets, repeat and attachment per axis, in the manner of CSS backgrounds. The colour under
// the picture is not part of it: the owner passes its colour and opacity to `Draw` and `Print`.
//
// Sizes and positions are device pixels of the drawing. Percentages are thousandths of a percent
// (50000 = 50 %). An image size below 0 is minus such a percentage of the area, above 0 a length in style
// units.

#include "foundation/fmxQXStyleTypes.h"

#include "framework/core/fwEvent.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwPersistent.h"

#include <string_view>

namespace fw {
class TStream;
class TStringList;
} // namespace fw

namespace folian {

class TQXFMXCanvas;
class TQXGraphicCache;
class TQXGraphicFM;
class TQXGraphicHolder;
class TQXGraphicInterface;
class TQXPictureFM;
class TQXStyle;
class TQXThumbnailCache;

/// The placements of a viewer's background picture that an application sets with one value.
FW_ENUM(TBackgroundStyle, std::uint8_t, bsNoBitmap, bsStretched, bsTiled, bsTiledAndScrolled, bsCentered, bsTopLeft,
    bsTopRight, bsBottomLeft, bsBottomRight, bsOther)

/// The published properties of a background, by number; the number is the place in the streaming order.
FW_ENUM(TQXBackgroundPropertyId, std::uint8_t, qxbpidHorizontalAlignment, qxbpidVerticalAlignment,
    qxbpidHorizontalSizeKind, qxbpidVerticalSizeKind, qxbpidHorizontalOffsetKind, qxbpidVerticalOffsetKind,
    qxbpidHorizontalOffset, qxbpidVerticalOffset, qxbpidImageWidth, qxbpidImageHeight, qxbpidAttachment,
    qxbpidHorizontalRepeat, qxbpidVerticalRepeat, qxbpidVisible)
using TQXBackgroundPropertyIds = fw::Set<TQXBackgroundPropertyId>;

/// What a background asks of the document it belongs to: the caches of the document's root and the zoom of
/// a page-layout host. The document data implements it.
class IQXBackgroundDocument {
public:
    /// The root's picture cache, which new picture holders join; null for none.
    virtual TQXGraphicCache* GetGraphicCache() = 0;
    /// The root's thumbnail cache, where the owner of a thumbnail is listed; null for none (then no
    /// thumbnails are made).
    virtual TQXThumbnailCache* GetThumbnailCache() = 0;
    /// The zoom factor of the page-layout host; 1 without a host.
    virtual float GetPageLayoutZoom() = 0;
    /// The document's style sheet, or null.
    virtual TQXStyle* GetQXStyle() = 0;

protected:
    ~IQXBackgroundDocument() = default;
};

/// A background picture and its placement.
///
/// The picture lives in a picture property (when the object was made with one) or in a picture holder on
/// the document's picture cache. A thumbnail, when there is one, is a copy scaled to the current tile size
/// for fast screen drawing; its owner is listed in the document's thumbnail cache.
class TQXBackgroundProperties : public fw::TPersistent {
    FW_CLASS(TQXBackgroundProperties, fw::TPersistent)

public:
    /// With `useQXPicture` the object keeps its picture in a picture property of its own.
    TQXBackgroundProperties(bool useQXPicture, fw::TPersistent* ownerComponent);
    ~TQXBackgroundProperties() override;
    static void Publish(fw::Properties<TQXBackgroundProperties>& table);

    static constexpr int DefaultImageSize = -100000;

    /// The owner given to the constructor.
    fw::TPersistent* GetOwner() const override { return FOwnerComponent; }

    // --- Placement (fmxQXBack.cpp)
    //
    // Each setter changes its field when the value differs and then calls `Changed`.

    TQXBackgroundHorizontalAlignment HorizontalAlignment() const { return FHorizontalAlignment; }
    TQXBackgroundVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
    TQXBackgroundSize HorizontalSizeKind() const { return FHorizontalSizeKind; }
    TQXBackgroundSize VerticalSizeKind() const { return FVerticalSizeKind; }
    TQXDualSignedLengthKind HorizontalOffsetKind() const { return FHorizontalOffsetKind; }
    TQXDualSignedLengthKind VerticalOffsetKind() const { return FVerticalOffsetKind; }
    /// From the aligned edge; ignored when centred.
    int HorizontalOffset() const { return FHorizontalOffset; }
    int VerticalOffset() const { return FVerticalOffset; }
    /// Used with `qxbszValue`.
    int ImageWidth() const { return FImageWidth; }
    int ImageHeight() const { return FImageHeight; }
    TQXBackgroundAttachment Attachment() const { return FAttachment; }
    TQXBackgroundRepeat HorizontalRepeat() const { return FHorizontalRepeat; }
    TQXBackgroundRepeat VerticalRepeat() const { return FVerticalRepeat; }
    bool Visible() const { return FVisible; }

    virtual void SetAttachment(TQXBackgroundAttachment value);
    virtual void SetHorizontalAlignment(TQXBackgroundHorizontalAlignment value);
    virtual void SetHorizontalOffset(int value);
    virtual void SetHorizontalOffsetKind(TQXDualSignedLengthKind value);
    virtual void SetHorizontalRepeat(TQXBackgroundRepeat value);
    virtual void SetImageHeight(int value);
    virtual void SetImageWidth(int value);
    virtual void SetVerticalAlignment(TQXBackgroundVerticalAlignment value);
    virtual void SetVerticalOffset(int value);
    virtual void SetVerticalOffsetKind(TQXDualSignedLengthKind value);
    virtual void SetVerticalRepeat(TQXBackgroundRepeat value);
    virtual void SetVisible(bool value);
    /// Contain and cover hold for both axes: choosing one sets the other axis too, and leaving them turns
    /// the other axis back to auto.
    virtual void SetHorizontalSizeKind(TQXBackgroundSize value);
    virtual void SetVerticalSizeKind(TQXBackgroundSize value);

    /// Raised by `Changed`, with this object.
    fw::TNotifyEvent OnChange;
    virtual void Changed();

    /// Copies the placement of another background (not its picture) without `Changed`.
    void Assign(const fw::TPersistent* source) override;
    /// Every placement field back to its default, without `Changed`.
    void ResetProperties();
    /// Every placement field has its default (so the picture is hidden).
    bool AreAllNonImagePropertiesDefault() const;
    /// That, and no picture.
    bool AreAllPropertiesDefault() const;

    // --- By number (fmxQXBack.cpp)

    static std::string_view GetPropertyName(TQXBackgroundPropertyId id);
    /// The value as an ordinal, read through the published property.
    int GetPropertyValue(TQXBackgroundPropertyId id) const;
    /// Written through the published property, so that the setter runs.
    void SetPropertyValue(TQXBackgroundPropertyId id, int value);
    static int GetDefPropertyValue(TQXBackgroundPropertyId id);
    bool IsEqual(const TQXBackgroundProperties& other) const;
    TQXBackgroundPropertyIds GetDifferentProperties(const TQXBackgroundProperties& other) const;

    // --- Native format (fmxQXBack.cpp)

    /// The number of lines `SaveToQXF` writes: one per property that differs from its default.
    int GetQXFLineCount() const;
    /// "Name=value" lines in the order of the numbers.
    void SaveToQXF(fw::TStream& stream) const;
    /// Takes one "Name=value" line (the name compared exactly). A line without "=" or with an unknown name
    /// is ignored, a value that is not an integer raises fw::EConvertError, and an ordinal outside its
    /// enumeration gives the default.
    void ReadProperyFromString(std::string_view s);
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    // --- Legacy placements (fmxQXBack.cpp)

    TBackgroundStyle GetBackgroundStyle() const;
    void SetBackgroundStyle(TBackgroundStyle value);
    TQXItemBackgroundStyle GetItemBackgroundStyle() const;
    void SetItemBackgroundStyle(TQXItemBackgroundStyle value);

    // --- The picture (fmxQXBack.Drawing.cpp)

    /// The picture, or null.
    TQXGraphicFM* GetImage() const;
    /// The picture property of an object made with one; null otherwise.
    TQXPictureFM* Picture() const { return FPicture.get(); }
    /// The holder of the picture on the document's picture cache; null when there is none (also when the
    /// picture lives in a picture property).
    TQXGraphicHolder* GraphicHolder() const { return FGraphicHolder.get(); }
    /// Holds a copy of `image`; null removes the picture.
    void AssignImage(const TQXGraphicFM* image, IQXBackgroundDocument* document, fw::TObject* backgroundOwner);
    /// Takes `image`; null removes the picture. A picture property copies it and frees the original.
    void AssignImage(fw::Owned<TQXGraphicFM> image, IQXBackgroundDocument* document, fw::TObject* backgroundOwner);
    /// Frees the picture and the thumbnail.
    void FreeImage();
    bool IsEmptyImage() const;
    int GetOriginalImageWidth() const;
    int GetOriginalImageHeight() const;
    /// Visible, with a picture.
    bool IsVisible() const;
    /// Some of the area stays uncovered by the picture (it does not repeat on both axes).
    bool IsSemitransparentImagePlacement() const;
    /// The colour under the picture may show through.
    bool IsSemitransparent() const;
    /// The picture stays put while the content scrolls.
    bool ScrollRequiresFullRedraw() const;

    // --- Sizes and positions (fmxQXBack.Drawing.cpp)

    /// An image size (see the header) in device pixels for an area of `areaSize`.
    int GetSizeFromValueX(
        TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, int value, float areaSize) const;
    int GetSizeFromValueY(
        TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, int value, float areaSize) const;
    /// An offset in device pixels: a percentage of `areaSize` or a length.
    int GetSizeFromValueX(TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, int value,
        TQXDualSignedLengthKind kind, float areaSize) const;
    int GetSizeFromValueY(TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, int value,
        TQXDualSignedLengthKind kind, float areaSize) const;
    /// The size of one tile; `width` and `height` are left as they are when the area or the picture is
    /// empty, so the caller presets them (to 0).
    void GetSingleImageSize(TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, float scaleX,
        float scaleY, float areaWidth, float areaHeight, int& width, int& height) const;
    /// Where the tile that the alignment and offsets place starts, from the area's top left corner. A
    /// repeated axis gives the first tile at or before the area's edge.
    void GetMainImagePosition(TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, float areaWidth,
        float areaHeight, int imgWidth, int imgHeight, float& left, float& top) const;

    // --- Drawing (fmxQXBack.Drawing.cpp)

    /// Paints the background on the screen. The area is `ownerRect` with attachment owner, else the union of
    /// `ownerRect` and `contentRect`; painting stays inside `clipRect` (which `clipping` also sets on the
    /// canvas). `color` (0: none) at `opacity` fills where the picture leaves room. With `printSimulation`
    /// pictures take the printing path. Picture errors are swallowed.
    void Draw(TQXFMXCanvas& canvas, const fw::TRectF& clipRect, const fw::TRectF& ownerRect,
        const fw::TRectF& contentRect, fw::TAlphaColor color, TQXOpacity opacity, bool clipping, bool printSimulation,
        TQXGraphicInterface& graphicInterface, IQXBackgroundDocument* document, fw::TObject* backgroundOwner,
        bool allowThumbnails, TQXStyle& style, float pixelsPerInch, float scaleX, float scaleY);
    /// Paints the background in `rect` of a printer or preview canvas, placing the picture in `parentRect`
    /// (device units). `sad` converts between screen and device; the style sheet is the document's.
    void Print(TQXFMXCanvas& canvas, const fw::TRectF& rect, const fw::TRectF& parentRect,
        const TQXScreenAndDevice& sad, fw::TAlphaColor color, TQXOpacity opacity, bool preview,
        IQXBackgroundDocument& printingDocument, TQXGraphicInterface& graphicInterface);

    // --- Thumbnails (fmxQXBack.Drawing.cpp)

    bool SupportsThumbnails() const;
    /// Makes, replaces or drops the thumbnail for tiles of that size, and lists or unlists
    /// `backgroundOwner` in the document's thumbnail cache.
    void UpdateThumbnail(IQXBackgroundDocument* document, fw::TObject* backgroundOwner, int imgWidth, int imgHeight,
        TQXStyle& style, float pixelsPerInch);
    void FreeThumbnail();
    bool HasThumbnail() const { return FHasThumbnail; }

protected:
    void Dispose() override;

private:
    template <class T> void SetField(T& field, T value);
    void DeleteThumbnailFromCache(IQXBackgroundDocument* document, fw::TObject* backgroundOwner);
    bool NeedsNewThumbnail(IQXBackgroundDocument* document, int width, int height) const;
    /// `image` is the held picture (of the picture property or of the holder).
    bool HoldsImage(const TQXGraphicFM* image) const;

    // Placements of a single picture, as the legacy placements read them: an alignment without offset, or
    // the opposite one moved by the whole area (by half of it for the centre).
    bool IsOnTop() const;
    bool IsOnBottom() const;
    bool IsOnLeft() const;
    bool IsOnRight() const;
    bool IsInCenter() const;

    // Steps of `Draw` and `Print`.

    /// The area the picture is placed in and the part of it that is painted; false when the area is empty.
    bool PrepareCoords(const fw::TRectF& clipRect, const fw::TRectF& ownerRect, const fw::TRectF& contentRect,
        fw::TRectF& area, fw::TRectF& clip) const;
    /// The picture drawn on the screen for tiles of that size: the thumbnail where the canvas scales slowly.
    const TQXGraphicFM* GetGraphic(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface,
        IQXBackgroundDocument* document, fw::TObject* backgroundOwner, bool allowThumbnails, TQXStyle& style,
        float pixelsPerInch, int imgWidth, int imgHeight);
    static void FillWithColor(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface, const fw::TRectF& rect,
        fw::TAlphaColor color, TQXOpacity opacity);
    /// The full picture for printing: a copy that is no thumbnail, the picture property's, or the holder's
    /// activated for the while (`temporaryHolder` is then set and `wasActive` tells how to give it back).
    const TQXGraphicFM* GetSourceGraphic(TQXGraphicHolder*& temporaryHolder, bool& wasActive) const;
    static void DrawColoredBackground(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface,
        const fw::TRectF& rect, fw::TAlphaColor color, TQXOpacity opacity);

    fw::TPersistent* FOwnerComponent = nullptr;
    fw::Owned<TQXGraphicFM> FImageCopy; ///< The thumbnail, for screen drawing.
    bool FHasThumbnail = false; ///< `FImageCopy` is a thumbnail made here.
    fw::Owned<TQXGraphicHolder> FGraphicHolder;
    fw::Owned<TQXPictureFM> FPicture; ///< Only when made with a picture property.
    TQXBackgroundHorizontalAlignment FHorizontalAlignment = qxbhaLeft;
    TQXBackgroundVerticalAlignment FVerticalAlignment = qxbvaTop;
    TQXBackgroundSize FHorizontalSizeKind = qxbszAuto;
    TQXBackgroundSize FVerticalSizeKind = qxbszAuto;
    int FHorizontalOffset = 0;
    int FVerticalOffset = 0;
    int FImageWidth = DefaultImageSize;
    int FImageHeight = DefaultImageSize;
    TQXBackgroundRepeat FHorizontalRepeat = qxbrpRepeat;
    TQXBackgroundRepeat FVerticalRepeat = qxbrpRepeat;
    TQXBackgroundAttachment FAttachment = qxbatContent;
    bool FVisible = false;
    TQXDualSignedLengthKind FVerticalOffsetKind = qxdslkAbsolute;
    TQXDualSignedLengthKind FHorizontalOffsetKind = qxdslkAbsolute;
};

/// The 14 values by name with their ordinals beside them (`IntData`); with no background, the defaults.
void FillPropertyList(const TQXBackgroundProperties* background, fw::TStringList& strings);

/// A background whose changes may be recorded for undo: in undoable mode each setter hands the property's
/// name and new value (an ordinal) to `SetIntProperty` instead of changing the field. That one is expected to
/// leave undoable mode while it sets the published property, so that the setter it reaches changes the field.
class TQXUndoableBackgroundProperties : public TQXBackgroundProperties {
    FW_CLASS(TQXUndoableBackgroundProperties, TQXBackgroundProperties)

public:
    using TQXBackgroundProperties::TQXBackgroundProperties;

    virtual bool GetIsUndoableMode() const = 0;
    virtual void SetIntProperty(std::string_view propName, int value) = 0;

    void SetAttachment(TQXBackgroundAttachment value) override;
    void SetHorizontalAlignment(TQXBackgroundHorizontalAlignment value) override;
    void SetHorizontalOffset(int value) override;
    void SetHorizontalOffsetKind(TQXDualSignedLengthKind value) override;
    void SetHorizontalRepeat(TQXBackgroundRepeat value) override;
    void SetImageHeight(int value) override;
    void SetImageWidth(int value) override;
    void SetVerticalAlignment(TQXBackgroundVerticalAlignment value) override;
    void SetVerticalOffset(int value) override;
    void SetVerticalOffsetKind(TQXDualSignedLengthKind value) override;
    void SetVerticalRepeat(TQXBackgroundRepeat value) override;
    void SetVisible(bool value) override;
    void SetHorizontalSizeKind(TQXBackgroundSize value) override;
    void SetVerticalSizeKind(TQXBackgroundSize value) override;
};

// --- Percentages for CSS (fmxQXBack.cpp)

/// `value` percent rounded to hundredths, without trailing zeros: "50%", "12.5%", "-0.05%".
fw::AnsiString QX_GetPercentStr(double value);
/// Of a percentage in thousandths of a percent.
fw::AnsiString GetPercentStr_DSL(int value);
/// Of an image size below 0 (minus thousandths of a percent).
fw::AnsiString GetPercentStr_DL(int value);

} // namespace folian
