/*
 * Builds typed values and reads them back. The other factories go through `FromOrdinal`, which
 * sets the type, and then fill the payload that suits the kind: ordinal, float, text, object or
 * bitmap. The readers switch on the kind of that type and return the matching field or raise
 * `EInvalidTypeCast`, so the type pointer decides which field counts. Predefined types are
 * recognised by address, which is how `ToString` tells a date from a plain double.
 */
#include "framework/data/fwValue.h"

#include "framework/core/fwDateTimeFormat.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStrUtils.h"

#include <array>

namespace fw {

namespace {

constexpr std::array<std::string_view, 2> BooleanNames = {"False", "True"};

[[noreturn]] void RaiseCast(std::string_view wanted)
{
    throw EInvalidTypeCast("Invalid class typecast: the value has no " + std::string(wanted) + " form");
}

} // namespace

const TTypeInfo TypeInfoInteger{"Integer", tkInteger};
const TTypeInfo TypeInfoInt64{"Int64", tkInt64};
const TTypeInfo TypeInfoAnsiChar{"AnsiChar", tkChar};
const TTypeInfo TypeInfoWideChar{"WideChar", tkWChar};
const TTypeInfo TypeInfoShortString{"ShortString", tkShortString};
const TTypeInfo TypeInfoAnsiString{"AnsiString", tkAnsiString};
const TTypeInfo TypeInfoWideString{"WideString", tkWideString};
const TTypeInfo TypeInfoUnicodeString{"UnicodeString", tkUnicodeString};
// Naming itself as its base makes `RootType` stop here at once. `MemberNames` is only a view, so
// the array of names has to live as long as the types.
const TTypeInfo TypeInfoBoolean{"Boolean", tkEnumeration, &TypeInfoBoolean, BooleanNames};
const TTypeInfo TypeInfoByteBool{"ByteBool", tkEnumeration, &TypeInfoByteBool, BooleanNames};
const TTypeInfo TypeInfoWordBool{"WordBool", tkEnumeration, &TypeInfoWordBool, BooleanNames};
const TTypeInfo TypeInfoLongBool{"LongBool", tkEnumeration, &TypeInfoLongBool, BooleanNames};
const TTypeInfo TypeInfoSingle{"Single", tkFloat};
const TTypeInfo TypeInfoDouble{"Double", tkFloat};
const TTypeInfo TypeInfoDate{"TDate", tkFloat};
const TTypeInfo TypeInfoTime{"TTime", tkFloat};
const TTypeInfo TypeInfoDateTime{"TDateTime", tkFloat};
const TTypeInfo TypeInfoObject{"TObject", tkClass};
const TTypeInfo TypeInfoBitmap{"TBitmap", tkClass};

const TTypeInfo* TTypeInfo::RootType() const
{
    // Chains are short; the bound keeps a badly made cycle from running on.
    const TTypeInfo* type = this;
    // A null base or a type that is its own base ends the walk. With two types A and B that name
    // each other, the loop gives up after 256 steps and returns the one it stands on.
    for (int i = 0; i < 256 && type->BaseType && type->BaseType != type; ++i)
        type = type->BaseType;
    return type;
}

bool IsBooleanType(const TTypeInfo* info)
{
    if (!info || info->Kind != tkEnumeration)
        return false;
    const TTypeInfo* root = info->RootType();
    // Addresses are compared, not names: a subrange declared over `TypeInfoBoolean` counts, while
    // another enumeration called "Boolean" does not.
    return root == &TypeInfoBoolean || root == &TypeInfoByteBool || root == &TypeInfoWordBool
        || root == &TypeInfoLongBool;
}

TValue TValue::FromOrdinal(const TTypeInfo* type, std::int64_t ordinal)
{
    TValue v;
    v.FType = type;
    v.FOrdinal = ordinal;
    return v;
}

TValue TValue::FromInteger(std::int32_t value, const TTypeInfo* type)
{
    return FromOrdinal(type, value);
}

TValue TValue::FromInt64(std::int64_t value)
{
    return FromOrdinal(&TypeInfoInt64, value);
}

TValue TValue::FromBoolean(bool value, const TTypeInfo* type)
{
    return FromOrdinal(type, value ? 1 : 0);
}

TValue TValue::FromAnsiChar(char value)
{
    // Through unsigned char the code stays in 0 to 255: byte 0xE9 gives ordinal 233, where a
    // signed char would give -23. The text is filled too, since `ToString` reads only that for
    // characters.
    TValue v = FromOrdinal(&TypeInfoAnsiChar, static_cast<unsigned char>(value));
    v.FText = AnsiToUnicode(ByteView(&value, 1));
    return v;
}

TValue TValue::FromWideChar(WideChar value)
{
    TValue v = FromOrdinal(&TypeInfoWideChar, value);
    v.FText = UnicodeString(1, value);
    return v;
}

TValue TValue::FromString(UnicodeView value, const TTypeInfo* type)
{
    TValue v = FromOrdinal(type, 0);
    v.FText = value;
    return v;
}

TValue TValue::FromFloat(double value, const TTypeInfo* type)
{
    TValue v = FromOrdinal(type, 0);
    v.FFloat = value;
    return v;
}

TValue TValue::FromObject(TObject* value)
{
    TValue v = FromOrdinal(&TypeInfoObject, 0);
    v.FObject = value;
    return v;
}

TValue TValue::FromBitmap(TBitmap* value)
{
    TValue v = FromOrdinal(&TypeInfoBitmap, 0);
    v.FBitmap = value;
    return v;
}

bool TValue::IsEmpty() const
{
    // Once a type is set, only class kinds can be empty: the integer 0 and an empty string are
    // values.
    return !FType || (FType->Kind == tkClass && !FObject && !FBitmap);
}

std::int64_t TValue::AsOrdinal() const
{
    switch (Kind()) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
        return FOrdinal;
    default:
        RaiseCast("ordinal");
    }
}

std::int64_t TValue::AsInt64() const
{
    // Narrower than `AsOrdinal`: characters and sets raise here although they hold an ordinal.
    switch (Kind()) {
    case tkInteger:
    case tkInt64:
    case tkEnumeration:
        return FOrdinal;
    default:
        RaiseCast("integer");
    }
}

double TValue::AsExtended() const
{
    switch (Kind()) {
    case tkFloat:
        return FFloat;
    case tkInteger:
    case tkInt64:
        return static_cast<double>(FOrdinal);
    default:
        RaiseCast("floating-point");
    }
}

bool TValue::AsBoolean() const
{
    // Enumerations outside the Boolean types raise, even when their ordinal is 0 or 1.
    if (IsBooleanType(FType) || Kind() == tkInteger || Kind() == tkInt64)
        return FOrdinal != 0;
    RaiseCast("Boolean");
}

TObject* TValue::AsObject() const
{
    if (Kind() != tkClass)
        RaiseCast("object");
    return FObject;
}

UnicodeString TValue::ToString() const
{
    switch (Kind()) {
    case tkInteger:
    case tkInt64:
        return IntToStr(FOrdinal);
    case tkChar:
    case tkWChar:
    case tkShortString:
    case tkAnsiString:
    case tkWideString:
    case tkUnicodeString:
        return FText;
    case tkEnumeration: {
        // A subrange's ordinal indexes the names of its root, so ordinal 2 picks the root's third
        // name whatever the subrange lists. Its own names serve only when the root has none.
        const auto names = FType->RootType()->MemberNames.empty() ? FType->MemberNames : FType->RootType()->MemberNames;
        if (FOrdinal >= 0 && FOrdinal < static_cast<std::int64_t>(names.size()))
            return Utf8ToUnicode(names[static_cast<std::size_t>(FOrdinal)]);
        return IntToStr(FOrdinal);
    }
    case tkSet: {
        UnicodeString text = u"[";
        bool first = true;
        for (int bit = 0; bit < 64; ++bit) {
            // The unsigned type makes the shift fill with zeros, so bit 63 needs no special care.
            // Ordinal 5 (bits 0 and 2) gives "[a,c]" for the names a, b, c; with a as the only
            // name it gives "[a,2]", and ordinal 0 gives "[]".
            if (!(static_cast<std::uint64_t>(FOrdinal) >> bit & 1))
                continue;
            if (!first)
                text += u',';
            first = false;
            const auto& names = FType->MemberNames;
            text += bit < static_cast<int>(names.size()) ? Utf8ToUnicode(names[static_cast<std::size_t>(bit)])
                                                         : IntToStr(bit);
        }
        return text + u"]";
    }
    case tkFloat:
        try {
            if (FType == &TypeInfoDate)
                return DateToStr(FFloat);
            if (FType == &TypeInfoTime)
                return TimeToStr(FFloat);
            if (FType == &TypeInfoDateTime)
                return DateTimeToStr(FFloat);
        } catch (const Exception&) {
            // Outside the valid dates: the number itself.
        }
        return FloatToStr(FFloat);
    case tkClass:
        // A bitmap value with a null pointer holds no object either, so it also ends as "(nil)".
        if (FBitmap)
            return u"(TBitmap)";
        return FObject ? u"(" + Utf8ToUnicode(FObject->ClassName()) + u")" : u"(nil)";
    default:
        return {};
    }
}

} // namespace fw
