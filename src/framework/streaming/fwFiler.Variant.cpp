/*
 * Stores a variant as one tagged value and rebuilds it. Writing picks the tag from the variant's
 * kind; reading looks at the next tag and picks the kind from it. Integer kinds are not kept: an
 * unsigned 64-bit 300 goes out in the 16-bit form and comes back as a 16-bit integer.
 */
#include "framework/streaming/fwFiler.h"
#include "framework/core/fwVariant.h"

#include <limits>

namespace fw {

void TWriter::WriteVariant(const Variant& value)
{
    switch (value.Kind()) {
    case vkUnassigned:
        return WriteValue(vaNil);
    case vkNull:
        return WriteValue(vaNull);
    case vkBoolean:
        return WriteBoolean(value.AsBoolean());
    case vkUInt64:
        if (value.AsUInt64() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            throw EWriteError("An unsigned 64-bit value beyond the signed range cannot be stored");
        return WriteInteger(value.AsInt64());
    case vkSingle:
        return WriteSingle(float(value.AsDouble()));
    case vkDouble:
        return WriteDouble(value.AsDouble());
    case vkCurrency:
        return WriteCurrency(value.AsCurrency().Scaled);
    case vkDateTime:
        return WriteDate(value.AsDouble());
    case vkText:
        return WriteString(value.AsString());
    default:
        return WriteInteger(value.AsInt64());
    }
}

Variant TReader::ReadVariant()
{
    // NextValue only peeks, because the typed read methods consume the tag themselves; nil and
    // null carry nothing else, so their cases consume it with ReadValue.
    switch (NextValue()) {
    case vaNil:
        ReadValue();
        return Variant();
    case vaNull:
        ReadValue();
        return Variant::Null();
    case vaFalse:
    case vaTrue:
        return Variant(ReadBoolean());
    case vaInt8:
        // The tag already bounds the value to 8 bits, so the cast loses nothing; it selects the
        // variant's kind.
        return Variant(std::int8_t(ReadInteger()));
    case vaInt16:
        return Variant(std::int16_t(ReadInteger()));
    case vaInt32:
        return Variant(ReadInteger());
    case vaInt64:
        return Variant(ReadInt64());
    case vaSingle:
        return Variant(ReadSingle());
    case vaDouble:
    case vaExtended:
        return Variant(ReadDouble());
    case vaCurrency:
        return Variant(TCurrency{ReadCurrency()});
    case vaDate:
        return Variant::FromDateTime(ReadDate());
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
        return Variant(ReadString());
    default:
        throw EReadError("Invalid property value: the value is no variant");
    }
}

} // namespace fw
