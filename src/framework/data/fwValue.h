#pragma once

// `TValue`: one value with the description of its type, as data binding hands members of objects around.
// The type tells what a plain variant cannot: a Boolean from an enumeration of two members (by the root of
// the enumeration's chain of base types), and a date, a time and a date-time from a float.
//
//     fw::TValue v = fw::TValue::FromFloat(45000, &fw::TypeInfoDate);
//     v.Kind();         // tkFloat
//     v.TypeInfo();     // &fw::TypeInfoDate
//
// A value is empty when it holds nothing, or a nil object.

#include "framework/core/fwDateTime.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwException.h"
#include "framework/core/fwString.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace fw {

class TBitmap;
class TObject;

FW_ENUM(TTypeKind, std::uint8_t, tkUnknown, tkInteger, tkInt64, tkChar, tkWChar, tkShortString, tkAnsiString,
    tkWideString, tkUnicodeString, tkEnumeration, tkSet, tkFloat, tkClass)

/// A type as values describe it. Types are compared by identity: each is one object that lives as long as
/// the program.
struct TTypeInfo {
    std::string_view Name;
    TTypeKind Kind = tkUnknown;
    /// Enumerations: the type this one is declared over (a subrange of it, say); null or itself for a
    /// type that has none.
    const TTypeInfo* BaseType = nullptr;
    /// Enumerations: the members' names by ordinal; may be empty.
    std::span<const std::string_view> MemberNames;

    /// The end of the chain of base types.
    const TTypeInfo* RootType() const;
};

// The predefined types. The four Boolean types are enumerations of False and True, each its own base.
extern const TTypeInfo TypeInfoInteger;
extern const TTypeInfo TypeInfoInt64;
extern const TTypeInfo TypeInfoAnsiChar;
extern const TTypeInfo TypeInfoWideChar;
extern const TTypeInfo TypeInfoShortString;
extern const TTypeInfo TypeInfoAnsiString;
extern const TTypeInfo TypeInfoWideString;
extern const TTypeInfo TypeInfoUnicodeString;
extern const TTypeInfo TypeInfoBoolean;
extern const TTypeInfo TypeInfoByteBool;
extern const TTypeInfo TypeInfoWordBool;
extern const TTypeInfo TypeInfoLongBool;
extern const TTypeInfo TypeInfoSingle;
extern const TTypeInfo TypeInfoDouble;
extern const TTypeInfo TypeInfoDate;
extern const TTypeInfo TypeInfoTime;
extern const TTypeInfo TypeInfoDateTime;
extern const TTypeInfo TypeInfoObject;
extern const TTypeInfo TypeInfoBitmap;

/// The type of a named enumeration (fwEnum.h), over no base type. Its name is empty: the name table holds
/// only the members' names.
template <NamedEnum E> const TTypeInfo* EnumTypeInfo()
{
    static const TTypeInfo info{{}, tkEnumeration, nullptr, EnumNames<E>()};
    return &info;
}

/// Whether an enumeration's chain of base types ends at one of the four Boolean types.
bool IsBooleanType(const TTypeInfo* info);

/// A value that does not have the asked form.
class EInvalidTypeCast : public Exception {
    using Exception::Exception;
};

class TValue {
public:
    /// Empty: no value, of no type.
    TValue() = default;

    static TValue FromInteger(std::int32_t value, const TTypeInfo* type = &TypeInfoInteger);
    static TValue FromInt64(std::int64_t value);
    static TValue FromAnsiChar(char value);
    static TValue FromWideChar(WideChar value);
    /// Text of one of the string kinds; the type says which.
    static TValue FromString(UnicodeView value, const TTypeInfo* type = &TypeInfoUnicodeString);
    static TValue FromBoolean(bool value, const TTypeInfo* type = &TypeInfoBoolean);
    /// A member of an enumeration (or a set's members as bits) by its ordinal.
    static TValue FromOrdinal(const TTypeInfo* type, std::int64_t ordinal);
    template <NamedEnum E> static TValue FromEnum(E value)
    {
        return FromOrdinal(EnumTypeInfo<E>(), static_cast<std::int64_t>(value));
    }
    static TValue FromFloat(double value, const TTypeInfo* type = &TypeInfoDouble);
    static TValue FromDate(TDateTime value) { return FromFloat(value, &TypeInfoDate); }
    static TValue FromTime(TDateTime value) { return FromFloat(value, &TypeInfoTime); }
    static TValue FromDateTime(TDateTime value) { return FromFloat(value, &TypeInfoDateTime); }
    /// An object, nil included; the value does not own it.
    static TValue FromObject(TObject* value);
    /// A bitmap of the framework; the value does not own it.
    static TValue FromBitmap(TBitmap* value);

    /// Null for an empty value that has no type.
    const TTypeInfo* TypeInfo() const { return FType; }
    TTypeKind Kind() const { return FType ? FType->Kind : tkUnknown; }
    /// No value, or a nil object (or bitmap).
    bool IsEmpty() const;

    // Reads. Each raises EInvalidTypeCast for a value that has no such form; an empty value has none.

    /// Integers, characters (their code), enumerations and sets.
    std::int64_t AsOrdinal() const;
    /// Integers; also enumerations by ordinal.
    std::int64_t AsInt64() const;
    /// Floats and integers.
    double AsExtended() const;
    /// Booleans (any of the four types) and integers (non-zero is true).
    bool AsBoolean() const;
    /// Objects, nil included; null for a bitmap.
    TObject* AsObject() const;
    /// Null unless the value is a bitmap.
    TBitmap* AsBitmap() const { return FType == &TypeInfoBitmap ? FBitmap : nullptr; }

    /// The text form, which never raises: integers in decimal, characters and strings as they are,
    /// Booleans "True" and "False", enumeration members by name (by ordinal when the type names none),
    /// floats in the shortest form that reads back the same (dates, times and date-times by the default
    /// format settings), an object as "(ClassName)" and a nil object as "(nil)", an empty value as "".
    UnicodeString ToString() const;

private:
    const TTypeInfo* FType = nullptr;
    std::int64_t FOrdinal = 0;
    double FFloat = 0;
    UnicodeString FText;
    TObject* FObject = nullptr;
    TBitmap* FBitmap = nullptr;
};

} // namespace fw
