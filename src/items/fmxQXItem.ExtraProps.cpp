// Extra properties of the base item by number and by name, and their native-format lines.

#include "items/fmxQXItem.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwFormat.h"

#include <charconv>

namespace folian {

namespace {

/// The id of an integer property of that native-format name, or none.
std::optional<TQXExtraItemProperty> FindIntPropertyByName(fw::ByteView name)
{
    // The search starts at 1, so the name at index 0 is never matched and a line can't select the
    // property with ordinal 0. The index found is the ordinal itself, so the order of the name
    // table must follow the enumeration.
    for (std::size_t i = 1; i < QXExtraItemPropertyNames.size(); ++i)
        if (QXExtraItemPropertyNames[i] == name)
            return static_cast<TQXExtraItemProperty>(i);
    return std::nullopt;
}

// Works like the integer search, on the string table: index 0 is skipped and the index found
// becomes the enumeration value. SetExtraPropertyFromQXFStr asks here only after the integer table
// had no match, so a name present in both tables would be taken as an integer property.
std::optional<TQXExtraItemStrProperty> FindStrPropertyByName(fw::ByteView name)
{
    for (std::size_t i = 1; i < QXExtraItemStrPropertyNames.size(); ++i)
        if (QXExtraItemStrPropertyNames[i] == name)
            return static_cast<TQXExtraItemStrProperty>(i);
    return std::nullopt;
}

// The one place that builds a "name=value" line; the four writers at the end differ only in how
// they turn the value into bytes. Nothing is escaped here, so a name holding "=" would be split at
// the wrong place when read back.
void WriteNameValueLine(fw::TStream& stream, fw::ByteView name, fw::ByteView value)
{
    TQXRawByteString line;
    line.reserve(name.size() + 1 + value.size());
    line.append(name).append("=").append(value);
    QXFWriteLine(stream, line);
}

} // namespace

// --- By number

bool TCustomQXItemInfo::IsColorProperty(TQXExtraItemProperty prop) const
{
    return prop == qxepTransparentColor || prop == qxepColor || prop == qxepBorderColor;
}

// The base item holds no integer properties, so every one is refused; false tells the caller that
// nothing was stored.
bool TCustomQXItemInfo::SetExtraIntProperty(TQXExtraItemProperty /*prop*/, int /*value*/)
{
    return false;
}

bool TCustomQXItemInfo::GetExtraIntProperty(TQXExtraItemProperty /*prop*/, int& /*value*/) const
{
    return false;
}

// Takes a plain number so that callers can pass values outside the enumeration. The range check
// comes before the cast, so an unknown number is answered with false and never reaches
// SetExtraIntProperty as an enumeration value.
bool TCustomQXItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    if (!fw::IsValidOrdinal<TQXExtraItemProperty>(prop))
        return false;
    return SetExtraIntProperty(static_cast<TQXExtraItemProperty>(prop), value);
}

bool TCustomQXItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    if (!fw::IsValidOrdinal<TQXExtraItemProperty>(prop))
        return false;
    return GetExtraIntProperty(static_cast<TQXExtraItemProperty>(prop), value);
}

bool TCustomQXItemInfo::SetExtraStrProperty(TQXExtraItemStrProperty prop, const TQXUnicodeString& value)
{
    switch (prop) {
    case qxespHint:
        Hint = value;
        return true;
    case qxespTag:
        Tag = value;
        return true;
    default:
        return false;
    }
}

bool TCustomQXItemInfo::GetExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value) const
{
    // Cleared before the choice, so a refused property gives an empty string and not the caller's
    // old text.
    value.clear();
    switch (prop) {
    case qxespHint:
        value = Hint;
        return true;
    case qxespTag:
        value = Tag;
        return true;
    default:
        return false;
    }
}

bool TCustomQXItemInfo::SetExtraStrPropertyEx(int prop, const TQXUnicodeString& value)
{
    if (!fw::IsValidOrdinal<TQXExtraItemStrProperty>(prop))
        return false;
    return SetExtraStrProperty(static_cast<TQXExtraItemStrProperty>(prop), value);
}

bool TCustomQXItemInfo::GetExtraStrPropertyEx(int prop, TQXUnicodeString& value) const
{
    // Cleared here as well, because an out-of-range number returns before GetExtraStrProperty
    // could do it.
    value.clear();
    if (!fw::IsValidOrdinal<TQXExtraItemStrProperty>(prop))
        return false;
    return GetExtraStrProperty(static_cast<TQXExtraItemStrProperty>(prop), value);
}

// --- By name

void TCustomQXItemInfo::SetExtraPropertyFromQXFStr(fw::ByteView str, bool utf8Strings, TQXCodePage codePage)
{
    // The split is at the first "=", so the value may hold more of them: "a=b=c" gives the name
    // "a" and the value "b=c". A line without "=" is dropped.
    auto equals = str.find('=');
    if (equals == fw::ByteView::npos)
        return;
    fw::ByteView name = str.substr(0, equals);
    fw::ByteView value = str.substr(equals + 1);
    // The setters' answers are ignored: an unknown or refused property is skipped.
    if (auto prop = FindIntPropertyByName(name)) {
        // Text that isn't a number is stored as 0, and the property is still set.
        int number = QXStrToIntDefA(value, 0);
        // Colour properties are written in the TColor form, so they are converted before the
        // setter sees them; other integers pass unchanged.
        if (IsColorProperty(*prop))
            number = static_cast<int>(QX_TColorToQXColor(static_cast<TQXBGRColor>(number)));
        SetExtraIntProperty(*prop, number);
    } else if (auto strProp = FindStrPropertyByName(name))
        SetExtraStrProperty(*strProp, QXFStringToUnicodeString(value, utf8Strings, codePage));
    else
        SetExtraCustomProperty(name, QXFStringToUnicodeString(value, utf8Strings, codePage));
}

// Must equal the number of lines SaveQXFExtraProperties writes, since the item record states its
// line count in the header, before the lines themselves. Here both test the same condition, a
// non-empty Hint.
int TCustomQXItemInfo::GetQXFExtraPropertyCount()
{
    return Hint.empty() ? 0 : 1;
}

void TCustomQXItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    if (!Hint.empty())
        WriteQXFExtraStrPropertyStr(stream, qxespHint, Hint);
}

// --- Lines

void WriteQXFExtraIntPropertyStr(fw::TStream& stream, TQXExtraItemProperty prop, int value)
{
    WriteNameValueLine(stream, QXGetExtraItemPropertyName(prop), QXIntToStrA(value));
}

void WriteQXFExtraStrPropertyStr(fw::TStream& stream, TQXExtraItemStrProperty prop, fw::UnicodeView value)
{
    WriteNameValueLine(stream, QXGetExtraItemStrPropertyName(prop), UnicodeStringToQXFString(value));
}

void WriteQXFExtraCustomPropertyStr(fw::TStream& stream, fw::ByteView name, fw::UnicodeView value)
{
    WriteNameValueLine(stream, name, UnicodeStringToQXFString(value));
}

void WriteQXFExtraCustomPropertyInt(fw::TStream& stream, fw::ByteView name, int value)
{
    WriteNameValueLine(stream, name, QXIntToStrA(value));
}

} // namespace folian
