#pragma once

// The looks of a floating box (sidenotes, text boxes): its size and how the size is measured, the vertical
// alignment of its content, its border, background and inner padding.
//
// Lengths are in the style sheet's units. The box is read and written as extra properties of its item,
// numbered 600 to 624 and named "box" and a suffix ("boxwidth"); a change by number tells the item whether it
// must reformat or only repaint.

#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.h"

#include "framework/streaming/fwPersistent.h"

namespace fw {
class TStream;
} // namespace fw

namespace folian {

/// How the width of a box is given: a length, or thousandths of a percent of an area of the page.
FW_ENUM(TQXBoxWidthType, std::uint8_t, qxbwtAbsolute, qxbwtRelPage, qxbwtRelMainTextArea, qxbwtRelLeftMargin,
    qxbwtRelRightMargin, qxbwtRelInnerMargin, qxbwtRelOuterMargin)
/// How the height of a box is given; with `qxbhtAuto` it follows the content.
FW_ENUM(TQXBoxHeightType, std::uint8_t, qxbhtAbsolute, qxbhtRelPage, qxbhtRelMainTextArea, qxbhtRelTopMargin,
    qxbhtRelBottomMargin, qxbhtAuto)

/// A length, or thousandths of a percent of an area, by the size type.
using TQXFloatSize = int;

/// The inner padding of a box, and the offsets of its border: 10 left and right, 5 top and bottom.
class TQXBoxPaddingRect : public TQXRect {
    FW_CLASS(TQXBoxPaddingRect, TQXRect)

public:
    explicit TQXBoxPaddingRect(fw::TPersistent* owner = nullptr);
    static void Publish(fw::Properties<TQXBoxPaddingRect>& table);
};

/// The border of a box: a single line by default, at offsets that are never negative.
class TQXBoxBorder : public TQXBorder {
    FW_CLASS(TQXBoxBorder, TQXBorder)

public:
    explicit TQXBoxBorder(fw::TPersistent* owner = nullptr) : TQXBorder(owner) { Style = qxbSingle; }
    static void Publish(fw::Properties<TQXBoxBorder>& table);

protected:
    fw::Owned<TQXRect> CreateBorderOffsets() override;
    bool AllowNegativeOffsets() const override { return false; }
};

/// The background of a box: opaque white by default; its offsets are the box's inner padding.
class TQXBoxBackgroundRect : public TQXBackgroundRect {
    FW_CLASS(TQXBoxBackgroundRect, TQXBackgroundRect)

public:
    explicit TQXBoxBackgroundRect(fw::TPersistent* owner = nullptr) : TQXBackgroundRect(owner) { Color = 0xFFFFFFFF; }
    static void Publish(fw::Properties<TQXBoxBackgroundRect>& table);

protected:
    fw::Owned<TQXRect> CreateBorderOffsets() override;
    bool AllowNegativeOffsets() const override { return false; }
    /// "Color" and "ColorOpacity", with white as the default colour.
    void DefineProperties(fw::TFiler& filer) override;
};

/// Size, border, background and content alignment of a floating box. Owned by its item, which reformats or
/// repaints as `GetExtraIntPropertyReformat` says when a property is changed by number.
class TQXBoxProperties : public fw::TPersistent {
    FW_CLASS(TQXBoxProperties, fw::TPersistent)

public:
    TQXBoxProperties();
    static void Publish(fw::Properties<TQXBoxProperties>& table);

    TQXBoxBorder* Border() const { return FBorder.get(); }
    /// Copies `value` into the owned border.
    void SetBorder(TQXBoxBorder* value);
    TQXBoxBackgroundRect* Background() const { return FBackground.get(); }
    void SetBackground(TQXBoxBackgroundRect* value);

    TQXFloatSize Width = 100; ///< A length with `qxbwtAbsolute`, else thousandths of a percent.
    TQXFloatSize Height = 100; ///< A length with `qxbhtAbsolute`; unused with `qxbhtAuto`.
    TQXBoxWidthType WidthType = qxbwtAbsolute;
    TQXBoxHeightType HeightType = qxbhtAuto;
    TQXTextLayout VAlign = tlTop; ///< Of the content inside the box.

    void Assign(const fw::TPersistent* source) override;

    // --- Extra properties (fmxQXFloatingBox.cpp)

    /// True for the numbers 600 to 624. The two opacities (623, 624) are the alpha bytes of the colours.
    bool GetExtraIntPropertyEx(int prop, int& value) const;
    /// True for the numbers 600 to 624. An ordinal outside its enumeration gives the default; an opacity
    /// replaces only the alpha byte of its colour.
    bool SetExtraIntPropertyEx(int prop, int value);
    /// Sets a property of this box by its native-format name, the value read as an integer (raises
    /// fw::EConvertError when it is not one) and the colours from their stored form; false for other names.
    bool SetExtraCustomProperty(fw::ByteView propName, fw::UnicodeView value);
    /// What a change of the property needs; false for numbers outside the box's.
    bool GetExtraIntPropertyReformat(int prop, TQXReformatType& reformatType) const;
    /// The number of lines `SaveQXFExtraProperties` writes.
    int GetChangedPropertyCount() const;
    /// A "name=value" line for each property that differs from its default.
    void SaveQXFExtraProperties(fw::TStream& stream) const;
    /// The number of the property with exactly that native-format name, or -1.
    static int GetPropertyIdentifier(fw::ByteView propName);

    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    // --- Padding (fmxQXFloatingBox.cpp)
    //
    // Device pixels from the outer edge of the box to its content on each side: the padding, or the
    // border's offset and width when they take more room.

    float GetTotalLeftPadding(TQXStyle& style, float pixelsPerInch, float minLineWidth) const;
    float GetTotalRightPadding(TQXStyle& style, float pixelsPerInch, float minLineWidth) const;
    float GetTotalTopPadding(TQXStyle& style, float pixelsPerInch, float minLineWidth) const;
    float GetTotalBottomPadding(TQXStyle& style, float pixelsPerInch, float minLineWidth) const;
    float GetTotalLeftPaddingSaD(TQXStyle& style, const TQXScreenAndDevice& sad, float minLineWidth) const;
    float GetTotalRightPaddingSaD(TQXStyle& style, const TQXScreenAndDevice& sad, float minLineWidth) const;
    float GetTotalTopPaddingSaD(TQXStyle& style, const TQXScreenAndDevice& sad, float minLineWidth) const;
    float GetTotalBottomPaddingSaD(TQXStyle& style, const TQXScreenAndDevice& sad, float minLineWidth) const;
    /// The left and right padding together.
    float GetMinWidth(TQXStyle& style, float pixelsPerInch, float minLineWidth) const;
    /// The top and bottom padding together.
    float GetMinHeight(TQXStyle& style, float pixelsPerInch, float minLineWidth) const;
    /// The area of the content in a box that covers `externalRect`.
    fw::TRectF GetInternalRect(
        const fw::TRectF& externalRect, TQXStyle& style, float pixelsPerInch, float minLineWidth) const;

private:
    float TotalPadding(
        TQXSide side, TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, float minLineWidth) const;

    fw::Owned<TQXBoxBorder> FBorder;
    fw::Owned<TQXBoxBackgroundRect> FBackground;
};

} // namespace folian
