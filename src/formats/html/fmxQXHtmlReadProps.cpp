// The settings of HTML reading.

#include "formats/html/fmxQXHtmlReadProps.h"
#include "framework/streaming/fwProperties.h"

namespace folian {

// Holds the settings of HTML reading and reports a change only when a value really differs. The
// setters pass their field and the new value through this one template, which compares, stores and
// then calls `Changed`. `Assign` copies the fields directly instead, and `Publish` ties each
// getter and setter to a property name. `T` is deduced from both arguments, so a setter's
// parameter must have exactly the type of its field.
template <class T> void TQXHTMLReaderProperties::Store(T& field, T value)
{
    // Setting `ReadBackground` to true when it is already true ends here, without a call to
    // `Changed`.
    if (field == value)
        return;
    // Stored before the notification, so that code run by `Changed` reads the new value.
    field = value;
    Changed();
}

void TQXHTMLReaderProperties::SetReadDocParameters(bool value)
{
    Store(FReadDocParameters, value);
}

void TQXHTMLReaderProperties::SetReadBackground(bool value)
{
    Store(FReadBackground, value);
}

void TQXHTMLReaderProperties::SetFontSizePrecision(TQXFontSizePrecision value)
{
    Store(FFontSizePrecision, value);
}

void TQXHTMLReaderProperties::SetSkipHiddenText(bool value)
{
    Store(FSkipHiddenText, value);
}

void TQXHTMLReaderProperties::SetBasePathLinks(bool value)
{
    Store(FBasePathLinks, value);
}

void TQXHTMLReaderProperties::SetEnforceListLevels(bool value)
{
    Store(FEnforceListLevels, value);
}

void TQXHTMLReaderProperties::SetIDAsCheckpoints(bool value)
{
    Store(FIDAsCheckpoints, value);
}

void TQXHTMLReaderProperties::SetXHTMLCheck(TQXXHTMLCheck value)
{
    Store(FXHTMLCheck, value);
}

void TQXHTMLReaderProperties::SetReadAnyLocalFile(bool value)
{
    Store(FReadAnyLocalFile, value);
}

// Copies field by field, past `Store`, so this copying makes no call to `Changed`. A new setting
// needs its own line here, or an assignment leaves the target's old value in place.
void TQXHTMLReaderProperties::Assign(const fw::TPersistent* source)
{
    const auto* other = dynamic_cast<const TQXHTMLReaderProperties*>(source);
    // The cast also gives null for a null `source`, so null and objects of other classes both go
    // to the inherited `Assign`, and no field here is touched.
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    FReadDocParameters = other->FReadDocParameters;
    FFontSizePrecision = other->FFontSizePrecision;
    FSkipHiddenText = other->FSkipHiddenText;
    FReadBackground = other->FReadBackground;
    FEnforceListLevels = other->FEnforceListLevels;
    FBasePathLinks = other->FBasePathLinks;
    FIDAsCheckpoints = other->FIDAsCheckpoints;
    FXHTMLCheck = other->FXHTMLCheck;
    FReadAnyLocalFile = other->FReadAnyLocalFile;
}

// Entries name the setters rather than the fields, so a value written through them passes the
// equality test in `Store`.
void TQXHTMLReaderProperties::Publish(fw::Properties<TQXHTMLReaderProperties>& table)
{
    using C = TQXHTMLReaderProperties;
    table.Add("ReadDocParameters", &C::ReadDocParameters, &C::SetReadDocParameters).Default(false);
    table.Add("ReadBackground", &C::ReadBackground, &C::SetReadBackground).Default(true);
    table.Add("FontSizePrecision", &C::FontSizePrecision, &C::SetFontSizePrecision).Default(qxfpHalfPoints);
    table.Add("SkipHiddenText", &C::SkipHiddenText, &C::SetSkipHiddenText).Default(true);
    table.Add("BasePathLinks", &C::BasePathLinks, &C::SetBasePathLinks).Default(true);
    table.Add("EnforceListLevels", &C::EnforceListLevels, &C::SetEnforceListLevels).Default(true);
    table.Add("IDAsCheckpoints", &C::IDAsCheckpoints, &C::SetIDAsCheckpoints).Default(true);
    table.Add("XHTMLCheck", &C::XHTMLCheck, &C::SetXHTMLCheck).Default(qxxhtmlcAuto);
    table.Add("ReadAnyLocalFile", &C::ReadAnyLocalFile, &C::SetReadAnyLocalFile).Default(false);
}

} // namespace folian
