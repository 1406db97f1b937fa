#pragma once

// The layers between the base item and the concrete non-text items:
//
//   TCustomQXItemInfo > TQXNonTextItemInfo > TQXFullLineItemInfo (break, table)
//                       TQXNonTextItemInfo > TQXSimpleRectItemInfo (tab, list marker)
//                                            > TQXRectItemInfo (control, picture, bullet, label ...)
//                                              > TQXDefinedRectItemInfo
//
//   fmxQXItem.Rect.cpp           sizes, deletion protection and hiding, the box model, its native-format
//                                lines and its default framed painting

#include "items/fmxQXItem.h"

namespace folian {

// --- Drawing colour (fmxQXItem.Rect.cpp)

/// The colour in which a non-text item of `qxData` draws a stored colour: the page-layout host's mapping
/// when there is a host; otherwise, with `themeTextColor`, opaque black becomes the root's theme text
/// colour when themes are used, and in dark mode the luminance is inverted.
fw::TAlphaColor QXGetItemDrawingColor(TCustomQXData* qxData, fw::TAlphaColor color, bool themeTextColor = true);

// --- Non-text items

/// Every non-text item: a size and a descent, deletion protection and hiding.
class TQXNonTextItemInfo : public TCustomQXItemInfo {
    FW_CLASS(TQXNonTextItemInfo, TCustomQXItemInfo)

public:
    using TCustomQXItemInfo::TCustomQXItemInfo;

    bool DeleteProtect = false; ///< The editor must not delete the item.
    bool Hidden = false; ///< The item is hidden text.

    /// How far the item reaches left of its position; 0.
    virtual float GetLeftOverhang() { return 0; }
    /// Called after formatting placed the item at (x, y); nothing in this class.
    virtual void AdjustInserted(
        float /*x*/, float /*y*/, bool /*adjust*/, TCustomQXData* /*qxData*/, TQXFMXCanvas* /*canvas*/)
    {
    }
    /// Size and descent on screen, in pixels at `pixelsPerInch`; 0 in this class.
    virtual float GetHeight(TQXStyle* /*style*/, float /*pixelsPerInch*/, float /*minLineWidth*/) { return 0; }
    virtual float GetWidth(TQXStyle* /*style*/, float /*pixelsPerInch*/, float /*minLineWidth*/) { return 0; }
    virtual float GetDescend(TQXStyle* /*style*/, float /*pixelsPerInch*/, float /*minLineWidth*/) { return 0; }
    /// Without `sad` the screen size; with it, converted to device pixels.
    virtual float GetHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth);
    virtual float GetWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth);
    virtual float GetDescendEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth);
    /// Frees the item's scaled display copy; nothing in this class.
    virtual void DoFreeThumbnail() { }
    virtual bool HasThumbnail() { return false; }
    /// Not `DeleteProtect`.
    virtual bool CanBeDeleted() { return !DeleteProtect; }
    /// When the item has a thumbnail: removes it from the root's thumbnail cache and frees it.
    void FreeThumbnail(TCustomQXData* qxData);

    void Assign(const fw::TPersistent* source) override;
    bool SetExtraIntProperty(TQXExtraItemProperty prop, int value) override;
    bool GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const override;
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
};

/// An item that takes a whole line (`qxbpFullWidth`).
class TQXFullLineItemInfo : public TQXNonTextItemInfo {
    FW_CLASS(TQXFullLineItemInfo, TQXNonTextItemInfo)

public:
    using TQXNonTextItemInfo::TQXNonTextItemInfo;

    bool GetBoolValue(TQXItemBoolProperty prop) const override;
};

/// The base of inline rectangular objects.
class TQXSimpleRectItemInfo : public TQXNonTextItemInfo {
    FW_CLASS(TQXSimpleRectItemInfo, TQXNonTextItemInfo)

public:
    using TQXNonTextItemInfo::TQXNonTextItemInfo;

    // HTML image helpers (formats/html/fmxQXItem.Html.cpp). Texts are in the output encoding.

    /// The size to declare, in style units: the item's own size properties, each 0 replaced by the
    /// image's size at 96 pixels per inch; `isResized` when the item has one of them.
    virtual void GetImageSizeForHTML(
        TCustomQXData* qxData, bool& isResized, TQXStyleLength& width, TQXStyleLength& height);
    /// The attributes of the item's "img": alt, title, size, id.
    virtual TQXAnsiString GetExtraHTMLImgAttributes(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& alt,
        bool noHTMLImageSize, TQXHTMLSavingData& savingData, bool addEndingSpace);
    /// The CSS declarations of the item, without the attribute.
    virtual TQXAnsiString GetCSS(TCustomQXData* qxData, bool noPadding, bool noColor, bool noHTMLImageSize,
        bool noVAlign, TQXHTMLSavingData& savingData);
    /// Further attributes of a subclass; empty here.
    virtual TQXUnicodeString GetMoreImgAttributes(
        TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*path*/, bool /*useCSS*/)
    {
        return {};
    }
    /// ` style="..."` and a blank with CSS, else empty.
    TQXAnsiString GetCSSAttr(TCustomQXData* qxData, bool noPadding, bool noColor, bool noHTMLImageSize, bool noVAlign,
        TQXHTMLSavingData& savingData);
    /// The whole "img" element of a picture at `location`.
    TQXAnsiString GetImageHTMLString(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& location,
        const TQXUnicodeString& alt, bool noHTMLImageSize, TQXHTMLSavingData& savingData);
};

// --- The inline box model

/// An inline box: content, inner spacing, border, outer spacing, a background, a vertical alignment and
/// shift, and the minimum height kept on a printed page. Lengths are in style units.
class TQXRectItemInfo : public TQXSimpleRectItemInfo {
    FW_CLASS(TQXRectItemInfo, TQXSimpleRectItemInfo)

public:
    using TQXSimpleRectItemInfo::TQXSimpleRectItemInfo;

    TQXVAlign VAlign = qxvaBaseline; ///< `qxvaLeft` and `qxvaRight` make the item a floating box.
    int VShift = 0; ///< Percent of the item's height, or style units when `VShiftAbs`.
    bool VShiftAbs = false;
    TQXStyleLength Spacing = 1; ///< Between content and border.
    TQXStyleLength BorderWidth = 0;
    TQXStyleLength OuterHSpacing = 0;
    TQXStyleLength OuterVSpacing = 0;
    fw::TAlphaColor BackgroundColor = 0; ///< 0: none.
    fw::TAlphaColor BorderColor = 0xFF000000;

    /// Content pixels that each printed part shows at least; 0: the item is never cut across pages.
    int MinHeightOnPage() const { return FMinHeightOnPage; }

    /// `qxbpFloating` for `qxvaLeft` and `qxvaRight`.
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    /// `Spacing` + `BorderWidth` + the outer spacing of the axis.
    TQXStyleLength GetBorderWidth() const override;
    TQXStyleLength GetBorderHeight() const override;
    TQXStyleLength GetPadding() const override;
    /// `PaintDef` with the background.
    void Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles) override;
    /// The default framed painting: background (or opaque selection), border, current-item frame and the
    /// hidden mark. Concrete items call it before drawing their content.
    void PaintDef(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
        TCustomQXFormattedData* qxData, bool paintBackground);

    /// The decimal `VAlign`.
    TQXRawByteString SaveQXFHeaderTail(TCustomQXData* qxData) override;
    /// An empty tail gives `qxvaBaseline`; otherwise one integer is required.
    bool ReadQXFHeaderTail(const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed) override;
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
    void Assign(const fw::TPersistent* source) override;
    bool SetExtraIntProperty(TQXExtraItemProperty prop, int value) override;
    bool GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const override;
    void ConvertToDifferentUnits(
        TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive) override;

    // HTML (formats/html/fmxQXItem.Html.cpp): alignment, border and spacing as attributes without CSS,
    // as declarations with it.
    TQXAnsiString GetExtraHTMLImgAttributes(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& alt,
        bool noHTMLImageSize, TQXHTMLSavingData& savingData, bool addEndingSpace) override;
    TQXAnsiString GetCSS(TCustomQXData* qxData, bool noPadding, bool noColor, bool noHTMLImageSize, bool noVAlign,
        TQXHTMLSavingData& savingData) override;
    /// "vertical-align" of a shifted baseline item; empty otherwise.
    TQXAnsiString GetVShiftCSS(TQXStyle& style);
    /// "vertical-align" or "float" of the alignment; empty for the baseline.
    TQXAnsiString GetVAlignCSS() const;
    /// ` align="..."` of an alignment; empty for the baseline.
    static TQXAnsiString GetHTMLImageAlign(TQXVAlign align);

protected:
    /// Content pixels; 0: never split across printed pages; above 0: each part at least this high.
    int FMinHeightOnPage = 0;
};

/// A rectangle item whose content has a fixed size of its own, in style units.
class TQXDefinedRectItemInfo : public TQXRectItemInfo {
    FW_CLASS(TQXDefinedRectItemInfo, TQXRectItemInfo)

public:
    using TQXRectItemInfo::TQXRectItemInfo;

    TQXStyleLength ContentWidth = 0;
    TQXStyleLength ContentHeight = 0;

    float GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData) override;
    float GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    float GetWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth) override;
    /// The rectangle's lines plus "width" and "height", always.
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
    void ConvertToDifferentUnits(
        TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive) override;
    void Assign(const fw::TPersistent* source) override;
    bool SetExtraIntProperty(TQXExtraItemProperty prop, int value) override;
    bool GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const override;
};

/// The text style that an item drawing text of its own (a tab's leader, a label) draws with: `associated`, or
/// the default text style of the item's paragraph for `QXDefaultTextStyleNo`, adjusted to the paragraph's style
/// template; an item that names its own style takes the adjusted one. 0 without a style sheet.
int QXGetTextStyleForDrawing(TCustomQXItemInfo& item, int associated, TCustomQXData* qxData);
/// The states that such text is drawn in: selected, hovered and in a focused control as the item is drawn.
TQXTextDrawStates QXTextDrawStatesOf(TQXItemDrawStates state);

} // namespace folian
