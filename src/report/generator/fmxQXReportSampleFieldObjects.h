#pragma once

// Five field objects that come with the add-on, named by a field's type word: {Amount num2words} spells a
// number in English, {Name length} counts characters, {Name uppercase} capitalises, {Rating star} draws a
// star of as many points as the value (its format string holds the star options), and {Photo imageinfo}
// describes a picture's size.

#include "report/data/fmxQXReportPlugins.h"

#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace tabulon {

/// English words of a number: 1234 "one thousand, two hundred and thirty four", -15 "minus fifteen".
fw::UnicodeString NumberToWords(std::int64_t value);

/// A field object whose conversion is two plain rules: the output type for an input type, and the value.
class TQXReportSampleFieldObject : public TQXReportCustomFieldObject {
public:
    using TypeRule = TQXReportFieldType (*)(TQXReportFieldType inputFieldType, bool allowBlobs);
    using ValueRule
        = bool (*)(fw::UnicodeString& formatStr, fw::Variant& value, fw::Owned<fw::TStream>& stream, bool allowBlobs);

    TQXReportSampleFieldObject(TypeRule typeRule, ValueRule valueRule) : FTypeRule(typeRule), FValueRule(valueRule) { }
    TQXReportFieldType GetFieldType(fw::UnicodeView, TQXReportFieldType inputFieldType, bool allowBlobs) override
    {
        return FTypeRule(inputFieldType, allowBlobs);
    }
    bool GetValue(fw::UnicodeView, fw::UnicodeString& formatStr, fw::Variant& value, fw::Owned<fw::TStream>& stream,
        int&, std::unique_ptr<TQXFieldObjectData>&, bool allowBlobs) override
    {
        return FValueRule(formatStr, value, stream, allowBlobs);
    }

private:
    TypeRule FTypeRule;
    ValueRule FValueRule;
};

/// "num2words": an integer or a float as words; a float's hundredths follow " point ".
class TQXReportNumberToWordsFieldObject : public TQXReportSampleFieldObject {
public:
    TQXReportNumberToWordsFieldObject();
};

/// "length": the number of UTF-16 code units of a text.
class TQXReportTextLengthFieldObject : public TQXReportSampleFieldObject {
public:
    TQXReportTextLengthFieldObject();
};

/// "uppercase": the text in upper case.
class TQXReportUpperCaseFieldObject : public TQXReportSampleFieldObject {
public:
    TQXReportUpperCaseFieldObject();
};

/// The star options of a field's format string.
enum TQXReportStartPropertyId : std::uint8_t {
    qxrspiSize,
    qxrspiMiddlePercent,
    qxrspiRotationAngle,
    qxrspiColor,
    qxrspiLineColor,
    qxrspiGradient
};

struct TQXReportShapeProperties {
    int Size = 32; ///< pixels, of both sides
    int MiddlePercent = 50; ///< the inner radius in percent of the outer
    int RotationAngle = 0; ///< degrees
    fw::TAlphaColor Color = 0xFFF8CF39;
    fw::TAlphaColor LineColor = 0; ///< 0: derived from `Color`
    bool Gradient = false;
};

void ResetShapeProps(TQXReportShapeProperties& props);
/// Blank-separated keyword=value items of any case: size, middlepercent, rotation, color, linecolor and
/// gradient ("0" is off). False when an item is malformed or unknown (later items are still read) or a value
/// is invalid (reading stops there).
bool ProcessShapeItemString(fw::UnicodeView formatStr, TQXReportShapeProperties& props);

/// "star": in a document, a picture of a star with as many points as the value (at most 50; 2 or fewer
/// draw nothing). Its side is the option's size, bounded by `MaxStarSize`.
class TQXReportStarFieldObject : public TQXReportSampleFieldObject {
public:
    static constexpr int MaxStarSize = 2048;
    TQXReportStarFieldObject();
};

/// "imageinfo": "[Image W×H]" for a picture, "[Not an image]" for other data.
class TQXReportImageInfoFieldObject : public TQXReportSampleFieldObject {
public:
    TQXReportImageInfoFieldObject();
};

TQXReportNumberToWordsFieldObject& NumberToWordsFieldObject();
TQXReportTextLengthFieldObject& TextLengthFieldObject();
TQXReportStarFieldObject& StarFieldObject();
TQXReportUpperCaseFieldObject& UpperCaseFieldObject();
TQXReportImageInfoFieldObject& ImageInfoFieldObject();

/// Registers the five objects with the plug-in manager under their type words; again does nothing.
void QXRegisterSampleFieldObjects();
/// Removes them from the plug-in manager.
void QXUnregisterSampleFieldObjects();

} // namespace tabulon
