#pragma once

// Where a floating box (sidenote, text box) stands: what it is anchored to on each axis, whether it is
// aligned there or moved by an offset, and whether it lies in front of the text or behind it.
//
// Read and written as extra properties of the box's item, numbered 500 to 509 and named "box" and a suffix
// ("boxhanchor"); every change by number needs the item to be reformatted.

#include "items/fmxQXItemTypes.h"

#include "framework/streaming/fwPersistent.h"

namespace fw {
class TStream;
} // namespace fw

namespace folian {

class TQXStyle;

FW_ENUM(TQXHorizontalAnchor, std::uint8_t, qxhanCharacter, qxhanPage, qxhanMainTextArea, qxhanLeftMargin,
    qxhanRightMargin, qxhanInnerMargin, qxhanOuterMargin)
FW_ENUM(TQXVerticalAnchor, std::uint8_t, qxvanLine, qxvanParagraph, qxvanPage, qxvanMainTextArea, qxvanTopMargin,
    qxvanBottomMargin)
/// Whether an axis uses the alignment, an offset that is a length, or one that is a percentage.
FW_ENUM(TQXFloatPositionKind, std::uint8_t, qxfpkAlignment, qxfpkAbsPosition, qxfpkPercentPosition)
FW_ENUM(TQXFloatHorizontalAlignment, std::uint8_t, qxfphalLeft, qxfphalCenter, qxfphalRight)
FW_ENUM(TQXFloatVerticalAlignment, std::uint8_t, qxfpvalTop, qxfpvalCenter, qxfpvalBottom)
/// In front of the text, or behind it.
FW_ENUM(TQXFloatPositionInText, std::uint8_t, qxpitAboveText, qxpitBelowText)

/// A length in style units, or thousandths of a percent, by the position kind.
using TQXFloatPosition = int;

/// The place of a floating box. Owned by its item.
class TQXBoxPosition : public fw::TPersistent {
    FW_CLASS(TQXBoxPosition, fw::TPersistent)

public:
    static void Publish(fw::Properties<TQXBoxPosition>& table);

    TQXHorizontalAnchor HorizontalAnchor = qxhanCharacter;
    TQXVerticalAnchor VerticalAnchor = qxvanLine;
    TQXFloatPositionKind HorizontalPositionKind = qxfpkAbsPosition;
    TQXFloatPositionKind VerticalPositionKind = qxfpkAbsPosition;
    /// Not used with `qxfpkAlignment`.
    TQXFloatPosition HorizontalOffset = 0;
    TQXFloatPosition VerticalOffset = 0;
    /// Used with `qxfpkAlignment`.
    TQXFloatHorizontalAlignment HorizontalAlignment = qxfphalLeft;
    TQXFloatVerticalAlignment VerticalAlignment = qxfpvalTop;
    TQXFloatPositionInText PositionInText = qxpitAboveText;
    /// Inside a table cell, the anchors name the cell's areas.
    bool RelativeToCell = true;

    void Assign(const fw::TPersistent* source) override;
    /// Converts the offsets that are lengths.
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    // --- Extra properties

    /// True for the numbers 500 to 509.
    bool GetExtraIntPropertyEx(int prop, int& value) const;
    /// True for the numbers 500 to 509; an ordinal outside its enumeration gives the default.
    bool SetExtraIntPropertyEx(int prop, int value);
    /// Sets a property by its native-format name, the value read as an integer (raises fw::EConvertError
    /// when it is not one); false for other names.
    bool SetExtraCustomProperty(fw::ByteView propName, fw::UnicodeView value);
    /// Every property of the position needs reformatting; false for other numbers.
    bool GetExtraIntPropertyReformat(int prop, TQXReformatType& reformatType) const;
    /// The number of lines `SaveQXFExtraProperties` writes.
    int GetChangedPropertyCount() const;
    /// A "name=value" line for each property that differs from its default.
    void SaveQXFExtraProperties(fw::TStream& stream) const;
    /// The number of the property with exactly that native-format name, or -1.
    static int GetPropertyIdentifier(fw::ByteView propName);
};

} // namespace folian
