#pragma once

// The horizontal line across the document.
//
//   fmxQXItem.Break.cpp          size, screen painting, the 3D edge, native format

#include "items/fmxQXItem.Rect.h"

namespace fw {
struct TRectF;
}

namespace folian {

class TQXGraphicInterface;

/// A horizontal line (kind -1): a full-line item drawn in one of five looks.
class TQXBreakItemInfo : public TQXFullLineItemInfo {
    FW_CLASS(TQXBreakItemInfo, TQXFullLineItemInfo)

public:
    /// An "hr" element (formats/html/fmxQXItem.Html.cpp).
    void SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text,
        TQXHTMLSavingData& savingData) override;
    /// RTF (formats/rtf/fmxQXItem.Rtf.cpp).
    void SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int level, TQXRTFSavingData& savingData,
        TQXRTFDocType docType, bool hiddenParent) override;
    void SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData,
        bool hiddenParent) override;
    void FillRTFTables(
        TCustomQXRTFTables* rtfTables, TQXIntegerList* listOverrideCountList, TCustomQXData* qxData) override;
    explicit TQXBreakItemInfo(TCustomQXData* qxData);
    TQXBreakItemInfo(TCustomQXData* qxData, TQXStyleLength lineWidth, TQXBreakStyle style, fw::TAlphaColor color);

    TQXStyleLength LineWidth = 1; ///< Thickness, in style units.
    TQXBreakStyle Style = qxbsLine;
    fw::TAlphaColor Color = 0; ///< 0: the colour of text style 0.

    void Assign(const fw::TPersistent* source) override;
    bool GetBoolValue(TQXItemBoolProperty prop) const override;
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override;
    /// 200 `LineWidth`, 201 `Style`, 202 `Color`.
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    bool SetExtraIntPropertyEx(int prop, int value) override;
    void ConvertToDifferentUnits(
        TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive) override;

    void OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas, TCustomQXData* qxData,
        const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state) override;
    void PaintFullWidth(float left, float right, float top, TQXFMXCanvas& canvas, TQXItemDrawStates state,
        TQXStyle& style, const fw::TRectF& clipRect, TCustomQXFormattedData* qxData, int drawItemNo, float extraX,
        float extraY, TQXPaintItemPart* paintPart, bool forMetafile, bool noMetafiles) override;

    /// Markdown (formats/markdown/fmxQXItem.Markdown.cpp): nothing on a single line; "***" when compact or
    /// narrower than 3 characters, else a line of "*" as wide as the line.
    void AsMarkdown(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXMarkdownSavingData& savingData,
        TQXUnicodeString& s, bool& shouldEncode) override;
    /// Plain text (formats/text/fmxQXItem.PlainText.cpp): the saving data's line width in "=" for a line thicker than
    /// one pixel, else "-"; at least one.
    TQXUnicodeString AsText(
        TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData) override;
    void SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo, const TQXUnicodeString& name,
        TQXMultiDrawItemPart* part, bool forceSameAsPrev, const TQXScreenAndDevice* sad) override;
    /// Colour (platform form), style, width, and the alpha when the colour is translucent.
    TQXRawByteString SaveQXFHeaderTail(TCustomQXData* qxData) override;
    bool ReadQXFHeaderTail(const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed) override;
};

/// A sunken or raised 3D edge around `rect`; a `lineWidth` of 0 or less counts as 1.
void QXDrawEdge(TQXFMXCanvas& canvas, const fw::TRectF& rect, fw::TAlphaColor topLeftColor,
    fw::TAlphaColor bottomRightColor, float lineWidth, TQXGraphicInterface& graphicInterface);

} // namespace folian
