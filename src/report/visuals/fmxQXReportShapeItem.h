#pragma once

// The shape item: one report shape inline in the text, like a picture. It has its own size, fill colour or
// two-colour gradient, outline, background and opacities, and keeps the rectangle item's spacing, border,
// outer spacing and vertical alignment. It is stored in the native format entirely as extra-property
// lines and exported to HTML, RTF and DOCX as a picture.
//
//   fmxQXReportShapeItem.cpp          construction, copying, properties by number and name, sizes,
//                                     the native format
//   fmxQXReportShapeItem.Paint.cpp    painting on screen, into a rectangle and into a picture
//   fmxQXReportShapeItem.Export.cpp   HTML, RTF and DOCX

#include "report/data/fmxQXReportTypes.h"
#include "report/visuals/fmxQXReportShapes.h"

#include "items/fmxQXItem.Rect.h"

#include <cstdint>

namespace fw {
class TCanvas;
} // namespace fw

namespace folian {
class TQXRasterGraphicFM;
} // namespace folian

namespace tabulon::visuals {

/// The item kind of shape items.
inline constexpr int qxikReportShape = -211;

/// The numbers of the shape item's own extra properties (`SetExtraIntPropertyEx` and its kin); they are
/// also reached by their native-format names.
enum TQXShapeItemProperty : std::uint8_t {
    qxsipColor = 200,
    qxsipStartColor,
    qxsipLineColor,
    qxsipLineWidth,
    qxsipLineUsesFillColor,
    qxsipEqualSides,
    qxsipGradientType,
    qxsipBackgroundOpacity,
    qxsipOpacity,
    qxsipShape,
    qxsipPointCount,
    qxsipMiddlePercent,
    qxsipStartAngle, ///< hundredths of a degree
    qxsipColorOpacity, ///< the alpha byte of `Color`
    qxsipStartColorOpacity,
    qxsipLineColorOpacity,
};
/// The number of the custom shape name among the string properties.
inline constexpr int qxsipCustomShapeName = 200;

/// A shape drawn inline. Colours are ARGB, 0 for none; opacities run from 0 to 100,000. Lengths are in
/// the style sheet's units.
class TQXShapeItemInfo : public folian::TQXRectItemInfo {
    FW_CLASS(TQXShapeItemInfo, folian::TQXRectItemInfo)

public:
    explicit TQXShapeItemInfo(folian::TCustomQXData* qxData);

    fw::UnicodeString Alt; ///< Alternative text of the HTML picture.
    fw::TAlphaColor Color = 0xFF638EC6; ///< Fill, and the end colour of a gradient.
    fw::TAlphaColor StartColor = 0xFFFFFFFF; ///< The start colour of a gradient.
    fw::TAlphaColor LineColor = 0xFF000000;
    folian::TQXStyleLength LineWidth = 1;
    folian::TQXStyleLength Width = 48;
    folian::TQXStyleLength Height = 48;
    /// The outline takes its colour from the fill: the fill itself with a gradient, else the fill at half
    /// its luminance.
    bool LineUsesFillColor = false;
    bool EqualSides = true; ///< The shape is drawn in a centred square.
    TQXGradientType GradientType = qxgtNone;
    folian::TQXOpacity BackgroundOpacity = 100000;
    folian::TQXOpacity Opacity = 100000; ///< Of the fill.

    /// Always present.
    TQXReportShapeProperties* ShapeProperties() const { return FShapeProperties.get(); }
    /// Copies the values of `value` into the item's own parameters.
    void SetShapeProperties(const TQXReportShapeProperties* value);

    /// The defaults of every own field but the shape parameters.
    void Init();
    /// A new drawing graphic interface from the style sheets' factory.
    static fw::Owned<folian::TQXGraphicInterface> CreateGraphicInterface();

    // --- Copying, capabilities and units (fmxQXReportShapeItem.cpp)
    /// From another shape item every own field and the shape parameters; then the rectangle item's fields.
    void Assign(const fw::TPersistent* source) override;
    /// Resizable, and prints its own background.
    bool GetBoolValue(folian::TQXItemBoolProperty prop) const override;
    /// Printed by drawing, not through a bitmap or metafile.
    bool GetBoolValueEx(folian::TQXItemBoolPropertyEx prop, folian::TQXStyle* style) const override;
    void ConvertToDifferentUnits(folian::TQXStyle* style, folian::TQXStyleUnits oldUnits,
        folian::TQXStyleUnits newUnits, bool recursive) override;

    // --- Extra properties (fmxQXReportShapeItem.cpp)
    /// `qxepImageWidth` and `qxepImageHeight` are `Width` and `Height`.
    bool SetExtraIntProperty(folian::TQXExtraItemProperty prop, int value) override;
    bool GetExtraIntProperty(folian::TQXExtraItemProperty prop, int& value) const override;
    /// `qxespAlt` is `Alt`.
    bool SetExtraStrProperty(folian::TQXExtraItemStrProperty prop, const fw::UnicodeString& value) override;
    bool GetExtraStrProperty(folian::TQXExtraItemStrProperty prop, fw::UnicodeString& value) const override;
    /// The numbers of `TQXShapeItemProperty`. A shape or gradient ordinal outside its enumeration is
    /// refused and changes nothing.
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    bool SetExtraStrPropertyEx(int prop, const fw::UnicodeString& value) override;
    bool GetExtraStrPropertyEx(int prop, fw::UnicodeString& value) const override;
    /// A change of a look property only needs a repaint.
    folian::TQXReformatType GetExtraIntPropertyReformat(int prop) const override;
    /// The native-format names of the own properties; a number is read as 0 when it is malformed, and the
    /// three colours come as platform colours.
    bool SetExtraCustomProperty(fw::ByteView name, const fw::UnicodeString& value) override;

    // --- Sizes (fmxQXReportShapeItem.cpp), every conversion at least 1 pixel for a non-zero length
    int GetImageWidth(folian::TQXStyle* style, int pixelsPerInch) override;
    int GetImageHeight(folian::TQXStyle* style, int pixelsPerInch) override;
    int GetImageWidthEx(folian::TQXStyle* style, const folian::TQXScreenAndDevice* sad, int pixelsPerInch) override;
    int GetImageHeightEx(folian::TQXStyle* style, const folian::TQXScreenAndDevice* sad, int pixelsPerInch) override;
    /// The shape and twice its spacing, border and outer spacing.
    float GetWidth(folian::TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetHeight(folian::TQXStyle* style, float pixelsPerInch, float minLineWidth) override;
    float GetWidthEx(folian::TQXStyle* style, const folian::TQXScreenAndDevice* sad, float pixelsPerInch,
        float minLineWidth) override;
    float GetHeightEx(folian::TQXStyle* style, const folian::TQXScreenAndDevice* sad, float pixelsPerInch,
        float minLineWidth) override;

    // --- Native format (fmxQXReportShapeItem.cpp): a header line, then extra-property lines only
    void SaveQXF(fw::TStream& stream, folian::TCustomQXData* qxData, int itemNo, int aParaNo,
        const fw::UnicodeString& name, folian::TQXMultiDrawItemPart* part, bool forceSameAsPrev,
        const folian::TQXScreenAndDevice* sad) override;
    /// The rectangle item's lines and one for each own value that differs from its default.
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;

    // --- Painting (fmxQXReportShapeItem.Paint.cpp)
    /// The rectangle item's border and marks, then the shape in the box inside them.
    void Paint(float x, float y, folian::TQXFMXCanvas& canvas, folian::TQXItemDrawStates state,
        folian::TQXDrawLineInfo* dli, folian::TCustomQXFormattedData* qxData, bool forMetafile,
        bool noMetafiles) override;
    /// On paper: the shape in the draw item's box inside the border and outer spacing, lengths in device
    /// pixels of `sad`.
    void Print(folian::TQXFMXCanvas& canvas, float x, float y, float x2, bool printing, bool preview, bool correction,
        const folian::TQXScreenAndDevice& sad, int part, folian::TQXColorMode colorMode,
        folian::TCustomQXFormattedData* qxData, int dItemNo, int pageNo, bool forMetafile) override;
    /// Background and shape over the whole bitmap, at the style sheet's units resolution.
    bool PrintToBitmap(fw::TBitmap& bkgnd, bool preview, folian::TCustomQXFormattedData* qxData, int dItemNo, int part,
        folian::TQXColorMode colorMode, bool darkMode) override;
    /// Paints background and shape into `rect`, lengths converted at `pixelsPerInch`.
    void PaintAt(folian::TQXFMXCanvas* qxCanvas, const fw::TRectF& rect, folian::TQXColorMode colorMode, bool darkMode,
        folian::TQXStyle* style, float pixelsPerInch, fw::TControl* control, folian::TCustomQXData* qxData,
        bool inPaintMethod);
    /// A picture of background and shape, `Width` and `Height` plus twice the spacing in pixels at
    /// `pixelsPerInch`, on a transparent ground (or `backColor` unless `force32Bit`). The caller owns it.
    /// A side is at most `MaxBitmapSide` pixels, whatever the item's size.
    fw::Owned<folian::TQXRasterGraphicFM> GetBitmap(folian::TQXStyle* style, fw::TAlphaColor backColor, bool force32Bit,
        int pixelsPerInch, fw::TControl* control, folian::TCustomQXData* qxData);
    static constexpr int MaxBitmapSide = 4096;

    // --- Export (fmxQXReportShapeItem.Export.cpp): as a picture
    void SaveToHTML(fw::TStream& stream, folian::TCustomQXData* qxData, int itemNo, const fw::UnicodeString& text,
        folian::TQXHTMLSavingData& savingData) override;
    void FillRTFTables(folian::TCustomQXRTFTables* rtfTables, folian::TQXIntegerList* listOverrideCountList,
        folian::TCustomQXData* qxData) override;
    void SaveRTF(fw::TStream& stream, folian::TCustomQXData* qxData, int itemNo, int level,
        folian::TQXRTFSavingData& savingData, folian::TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, folian::TCustomQXData* qxData, int itemNo,
        folian::TQXDocXSavingData& savingData, bool hiddenParent) override;
    /// A single-line run border of `BorderWidth` in `BorderColor`, when the item has a border.
    folian::TQXAnsiString GetAdditionalOOXMLRunProperties(
        folian::TCustomQXData* qxData, int itemNo, folian::TQXDocXSavingData& savingData) override;

    /// What `DoPaint` draws with besides the rectangle.
    struct TPaintRequest {
        fw::TCanvas* Canvas = nullptr; ///< Wrapped when `QXCanvas` is null.
        folian::TQXFMXCanvas* QXCanvas = nullptr;
        folian::TQXGraphicInterface* GraphicInterface = nullptr; ///< Made for the call when null.
        folian::TQXItemDrawStates State;
        folian::TQXColorMode ColorMode = folian::qxcmColor;
        bool DarkMode = false;
        float SpacingX = 0;
        float SpacingY = 0;
        float LineWidthPix = 0;
        folian::TQXStyle* Style = nullptr;
        fw::TControl* Control = nullptr;
        folian::TCustomQXData* QXData = nullptr;
        bool InPaintMethod = true;
    };
    /// Background, then the shape inside the spacing, in the colours of the colour mode.
    void DoPaint(const fw::TRectF& rect, const TPaintRequest& request);

private:
    /// Pixels of a length, at least 1 when it is not 0.
    static float Pixels(folian::TQXStyle* style, std::int64_t value, float pixelsPerInch);

    fw::Owned<TQXReportShapeProperties> FShapeProperties = fw::Make<TQXReportShapeProperties>();
};

/// Registers the shape item's kind with the item factory; once per process.
void RegisterShapeItemClass();

} // namespace tabulon::visuals
