#pragma once

// Items that show a picture inline: the picture item and its hyperlinked form, and the items that show an
// image of a host's image list (the bullet and its hyperlinked form, the hotspot).
//
//   fmxQXItem.Pictures.cpp           picture items: construction, the picture, copying, properties, sizes
//   fmxQXItem.Pictures.Paint.cpp     picture items on screen, with thumbnails
//   fmxQXItem.Pictures.Native.cpp    picture items in the native format
//   fmxQXItem.Pictures.Bullets.cpp   bullets and hotspots

#include "items/fmxQXItem.Rect.h"

#include "graphics/fmxQXThumbCache.h"

#include "framework/core/fwObject.h"
#include "framework/drawing/fwImageList.h"

#include <array>
#include <memory>

namespace folian {

class TQXAnimator;
class TQXGraphicHolder;
class TQXRasterGraphicFM;
class TQXThumbnailCache;

/// Frees an animator. Defined with the animators (viewer/fmxQXAnimator.cpp), which items need not know.
struct TQXAnimatorDeleter {
    void operator()(TQXAnimator* animator) const noexcept;
};
using TQXAnimatorHolder = std::unique_ptr<TQXAnimator, TQXAnimatorDeleter>;

// --- Picture items

/// A picture in the text (kind -3), inline or floating by its vertical alignment. The picture is kept by
/// a holder that the document's picture cache may park; a reduced copy made for the screen (the thumbnail)
/// is kept while the document's thumbnail cache lists the item.
class TQXGraphicItemInfo : public TQXRectItemInfo, public IQXThumbnailOwner {
    FW_CLASS(TQXGraphicItemInfo, TQXRectItemInfo)

public:
    /// RTF (formats/rtf/fmxQXItem.Rtf.cpp).
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    TQXAnsiString GetAdditionalOOXMLRunProperties(
        TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData) override;
    /// An "img" element of the picture, saved beside the page or inline (formats/html/fmxQXItem.Html.cpp).
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;
    /// A picture reference to the item's file name or to a copy saved beside the output (or inline), with
    /// `Alt` and the hint as title (formats/markdown/fmxQXItem.Markdown.cpp).
    void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXMarkdownSavingData& savingData,
        TQXUnicodeString& s, bool& shouldEncode) override;
    /// The rectangle's CSS, and pixelated rendering without smooth scaling.
    TQXAnsiString GetCSS(TCustomQXData* qxData, bool noPadding, bool noColor, bool noHTMLImageSize, bool noVAlign,
        TQXHTMLSavingData& savingData) override;
    void FillRTFTables(
        TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* qxData) override;
    /// Without a picture, on the baseline.
    explicit TQXGraphicItemInfo(TCustomQXData* qxData);
    /// The item takes `image`.
    TQXGraphicItemInfo(TCustomQXData* qxData, fw::Owned<TQXGraphicFM> image, TQXVAlign vAlign);
    ~TQXGraphicItemInfo() override;

    /// Display size in style units; 0 or less: the picture's own.
    int ImageWidth = 0;
    int ImageHeight = 0;
    int Interval = 0; ///< Animation interval in hundredths of a second; 0: none set.
    bool NoHTMLImageSize = false; ///< HTML output writes no size.
    TQXUnicodeString Alt; ///< Alternative text.
    TQXUnicodeString ImageFileName; ///< Written in place of a saved copy when output uses item file names.

    // --- The picture (fmxQXItem.Pictures.cpp)
    /// Always present.
    TQXGraphicHolder& GraphicHolder() const { return *FGraphicHolder; }
    /// The holder's picture; null when empty.
    TQXGraphicFM* GetImage() const;
    TQXGraphicFM* AsImage() override { return GetImage(); }
    /// The item takes `image`; the thumbnail is dropped. Nothing when `image` is the current picture.
    void SetImage(fw::Owned<TQXGraphicFM> image, TCustomQXData* qxData);
    /// A picture that someone else owns: the holder becomes shared and refers to it.
    void SetSharedImage(TQXGraphicFM* image, TCustomQXData* qxData);
    bool SmoothScaling() const { return FSmoothScaling; }
    /// Drops the thumbnail on a change; without smoothing no thumbnail is made and scaling is fast.
    void SetSmoothScaling(bool value, TCustomQXData* qxData);
    bool GetShared() const;
    void SetShared(bool value);
    bool Resizable() const { return FResizable; }
    /// The thumbnail: a reduced copy for the screen, or null.
    TQXRasterGraphicFM* ImageCopy() const { return FImageCopy.get(); }

    // Printing (printing/fmxQXItem.Printing.cpp): only the picture appears on paper, without the item's
    // background and border.
    void Print(TQXFMXCanvas& canvas, float x, float y, float x2, bool printing, bool preview, bool correction,
        const TQXScreenAndDevice& sad, int part, TQXColorMode colorMode, TCustomQXFormattedData* qxData, int dItemNo,
        int pageNo, bool forMetafile) override;
    /// Draws the picture over the whole bitmap (the slice of `part`); true.
    bool PrintToBitmap(fw::TBitmap& bkgnd, bool preview, TCustomQXFormattedData* qxData, int dItemNo, int part,
        TQXColorMode colorMode, bool darkMode) override;
    /// A record that may cut the picture across pages when it prints through a bitmap with a minimum height.
    fw::Owned<TQXDrawLineInfo> CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
        const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& sad, float minLineWidth) override;
    void DoFreeThumbnail() override;
    bool HasThumbnail() override;
    /// The thumbnail cache drops the item's thumbnail.
    void FreeCachedThumbnail() override { DoFreeThumbnail(); }

    // --- Capabilities, copying and document events (fmxQXItem.Pictures.cpp)
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// Copies the picture (referred to when shared, else cloned), the thumbnail and every field but the
    /// animation state.
    void Assign(const fw::TPersistent* source) override;
    /// Moves the holder to the picture cache of the document that the item enters.
    void Inserting(TCustomQXData* qxData, TQXUnicodeString& text, bool safe) override;

    // --- Extra properties (fmxQXItem.Pictures.cpp)
    bool SetExtraIntProperty(TQXExtraItemProperty prop, int value) override;
    bool GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const override;
    bool SetExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value) override;
    bool GetExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value) const override;
    void ConvertToDifferentUnits(
        TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive) override;

    // --- Sizes (fmxQXItem.Pictures.cpp)
    /// The picture alone, rounded.
    int GetImageWidth(TQXStyle* style, int pixelsPerInch) override;
    int GetImageHeight(TQXStyle* style, int pixelsPerInch) override;
    int GetImageWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch) override;
    int GetImageHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch) override;
    /// The picture and twice the border.
    float GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    float GetHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    /// A picture never wraps: its whole width.
    float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData) override;

    // --- Animation (viewer/fmxQXAnimator.Items.cpp)
    /// The running animation, or null.
    TQXAnimator* Animator() const { return FAnimator.get(); }
    /// Creates, replaces or frees the animator as the animation mode of `qxData` and the animator kinds
    /// say; nothing for a document that is not formatted.
    void UpdateAnimator(TCustomQXData* qxData) override;
    /// Forgets the animator without freeing it: the list that frees it has taken it.
    void RemoveLinkToAnimator() override;
    /// The still frame that the animator exports in place of the picture (a PNG bitmap), or null when it
    /// exports none.
    fw::Owned<TQXRasterGraphicFM> GetAnimationFrame(const TQXGraphicFM* graphic, TQXStyle& style) const;
    /// Takes over the animator of a picture item `source` when this item has none.
    void TransferProperties(TCustomQXItemInfo* source, TCustomQXData* qxData) override;
    /// The animator draws its current frame at (x, y), w × h, and the host hears of it.
    void PaintAnimation(float x, float y, float w, float h, TQXFMXCanvas& canvas, TQXItemDrawStates state,
        TCustomQXFormattedData* qxData);

    // --- Screen painting (fmxQXItem.Pictures.Paint.cpp)
    void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles) override;

    // --- Native format (fmxQXItem.Pictures.Native.cpp)
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    /// The name, the picture type line (not read: the data tells the kind), extra properties and the
    /// picture body; a record without body asks the host for the picture by name. A picture that cannot
    /// be read becomes the style sheet's invalid picture.
    bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
        bool& assStyleNameUsed, int pixelsPerInch) override;
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;

protected:
    void Dispose() override;

    /// The picture's own size as pixels at the resolution; `width` picks the axis. Unrounded.
    float ImageSize(TQXStyle* style, float pixelsPerInch, float minNonZero, bool width) const;
    /// The same in device pixels.
    float ImageSizeEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, bool width) const;
    /// Whether painting at `newWidth` × `newHeight` device pixels needs a new thumbnail.
    bool NeedsNewThumbnail(TQXFMXCanvas& canvas, TCustomQXFormattedData* qxData, int newWidth, int newHeight);

    /// The animator says whether the user may resize the picture.
    bool AnimatorIsResizable() const;

    TQXAnimatorHolder FAnimator;
    bool FSmoothScaling = true;
    bool FResizable = true;
    bool FHasThumbnail = false;

private:
    /// An integer extra property kept in a field: an integer, or a flag read as 0 or 1.
    struct IntField {
        TQXExtraItemProperty Prop;
        int* Int;
        bool* Flag;
    };
    /// Every integer extra property of a picture but the holder's shared flag.
    std::array<IntField, 7> IntFields();

    /// Writes the picture type line, the extra-property lines and the body of `graphic`; false when the
    /// picture cannot be written.
    bool WritePictureBody(fw::TStream& stream, const TQXGraphicFM& graphic, fw::ByteView typeLine, bool binary);

    fw::Owned<TQXGraphicHolder> FGraphicHolder;
    fw::Owned<TQXRasterGraphicFM> FImageCopy;
    /// The cache that lists the item while it keeps a thumbnail; the item leaves it when it is freed.
    fw::Weak<TQXThumbnailCache> FThumbnailCache;
};

/// A picture that is a hyperlink (kind -10).
class TQXHotGraphicItemInfo : public TQXGraphicItemInfo {
    FW_CLASS(TQXHotGraphicItemInfo, TQXGraphicItemInfo)

public:
    explicit TQXHotGraphicItemInfo(TCustomQXData* qxData);
    TQXHotGraphicItemInfo(TCustomQXData* qxData, fw::Owned<TQXGraphicFM> image, TQXVAlign vAlign);

    /// Also a hyperlink that takes the focus and shows the viewer's focus frame.
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// Raises the hyperlink event of a formatted document.
    void Execute(TCustomQXData* qxData) override;
};

// --- Bullets and hotspots (fmxQXItem.Pictures.Bullets.cpp)

/// An image of a host's image list in the text (kind -6). The list is not stored in documents: the
/// native format names it by its `Tag`, and the host hands it back on reading. The item only links to
/// it; the link reads null once the list is gone.
class TQXBulletItemInfo : public TQXRectItemInfo {
    FW_CLASS(TQXBulletItemInfo, TQXRectItemInfo)

public:
    explicit TQXBulletItemInfo(TCustomQXData* qxData);
    TQXBulletItemInfo(TCustomQXData* qxData, int imageIndex, fw::TImageList* imageList, TQXVAlign vAlign,
        int imageWidth, int imageHeight);

    int ImageIndex = 0;
    bool NoHTMLImageSize = false; ///< HTML output writes no size.
    TQXUnicodeString Alt; ///< Alternative text.
    /// Requested size in style units; 0 or less: 16 pixels before the list's best size is applied.
    int ImageWidth = 0;
    int ImageHeight = 0;

    fw::TImageList* ImageList() const { return FImageList.Get(); }
    void SetImageList(fw::TImageList* value) { FImageList = value; }
    /// The image shown; `hot` while the mouse is over the item.
    virtual int GetImageIndex(bool /*hot*/) const { return ImageIndex; }

    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// Copies the list, the image, the size, `NoHTMLImageSize` and `Alt`.
    void Assign(const fw::TPersistent* source) override;

    /// Extended ids: 200 `ImageIndex`.
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    bool SetExtraIntProperty(TQXExtraItemProperty prop, int value) override;
    bool GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const override;
    bool SetExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value) override;
    bool GetExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value) const override;
    void ConvertToDifferentUnits(
        TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive) override;

    /// A picture reference to the list's image, saved once per save beside the output
    /// (formats/markdown/fmxQXItem.Markdown.cpp).
    void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXMarkdownSavingData& savingData,
        TQXUnicodeString& s, bool& shouldEncode) override;
    /// The list's image as a picture group, inside its border group when it has a border.
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void FillRTFTables(
        TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* qxData) override;

    /// HTML (formats/html/fmxQXItem.Html.cpp): the list's image, saved once per export on the item's
    /// background, as an "img"; its size is the list's best size at 96 pixels per inch, never "resized".
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;
    void GetImageSizeForHTML(
        TCustomQXData* qxData, bool& isResized, TQXStyleLength& width, TQXStyleLength& height) override;

    /// Printing (printing/fmxQXItem.Printing.cpp): only the list's image appears on paper, at its size in
    /// device pixels; the item's background and border are page drawing's.
    void Print(TQXFMXCanvas& canvas, float x, float y, float x2, bool printing, bool preview, bool correction,
        const TQXScreenAndDevice& sad, int part, TQXColorMode colorMode, TCustomQXFormattedData* qxData, int dItemNo,
        int pageNo, bool forMetafile) override;
    /// The background colour, then the list's image over the whole bitmap.
    bool PrintToBitmap(fw::TBitmap& bkgnd, bool preview, TCustomQXFormattedData* qxData, int dItemNo, int part,
        TQXColorMode colorMode, bool darkMode) override;
    /// The image list's best size for the requested size.
    int GetImageWidth(TQXStyle* style, int pixelsPerInch) override;
    int GetImageHeight(TQXStyle* style, int pixelsPerInch) override;
    int GetImageWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch) override;
    int GetImageHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch) override;
    float GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    float GetHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData) override;

    void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles) override;

    /// "listTag imageIndex".
    TQXRawByteString SaveQXFHeaderTail(TCustomQXData* qxData) override;
    /// Asks the host for the list by its tag; an index beyond the list is a warning, and fails the record
    /// unless the options turn it into 0.
    bool ReadQXFHeaderTail(const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed) override;
    /// The name, then "valign" unless on the baseline (a hotspot's too), then the extra properties.
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    /// Line 0 is the name; the others are extra properties.
    bool ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
        bool& assStyleNameUsed, int pixelsPerInch) override;
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;

protected:
    /// The requested size in device pixels, replaced by the list's best size for it.
    void DoGetImageSize(
        int& width, int& height, TQXStyle* style, float pixelsPerInch, const TQXScreenAndDevice* sad) const;
    /// Reads an image index of the tail and holds it against the list; false for a bad record.
    bool ReadImageIndex(const char*& p, TCustomQXData* qxData, int& index) const;

private:
    fw::Weak<fw::TImageList> FImageList;
};

/// A bullet that is a hyperlink and shows another image of its list under the mouse (kind -4).
class TQXHotspotItemInfo : public TQXBulletItemInfo {
    FW_CLASS(TQXHotspotItemInfo, TQXBulletItemInfo)

public:
    explicit TQXHotspotItemInfo(TCustomQXData* qxData);
    TQXHotspotItemInfo(TCustomQXData* qxData, int imageIndex, int hotImageIndex, fw::TImageList* imageList,
        TQXVAlign vAlign, int imageWidth, int imageHeight);

    int HotImageIndex = 0; ///< Shown while the mouse is over the item.

    int GetImageIndex(bool hot) const override { return hot ? HotImageIndex : ImageIndex; }
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    void Assign(const fw::TPersistent* source) override;
    /// Extended ids: 200 `ImageIndex`, 201 `HotImageIndex`.
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    /// The bullet's tail and `HotImageIndex`.
    TQXRawByteString SaveQXFHeaderTail(TCustomQXData* qxData) override;
    /// A tail without the hot image gives `HotImageIndex` = `ImageIndex`.
    bool ReadQXFHeaderTail(const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed) override;
    /// Raises the hyperlink event of a formatted document.
    void Execute(TCustomQXData* qxData) override;
};

} // namespace folian
