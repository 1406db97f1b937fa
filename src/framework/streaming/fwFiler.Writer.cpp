/*
 * Turns components, their properties and single values into the bytes of a component stream.
 * WriteDescendent emits the signature and hands the root to WriteRecord, which writes the names,
 * then the properties through WriteObjectProperties and WriteProperty, then calls itself for the
 * children. FPropPath holds the prefix of nested property names and FAncestor the object to
 * compare with; the methods here that change them, or FRoot, restore them through a scope guard,
 * also when an exception passes. Bytes reach the stream through WriteBytes in order, so a length
 * must be known before its data is written.
 */
#include "framework/streaming/fwFiler.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "framework/core/fwVariant.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwIdents.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace fw {

namespace {

// WriteString asks this first because a lone surrogate has no UTF-8 form. Empty text passes.
bool IsWellFormed(UnicodeView s)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF)
                return false;
            // Steps over the low half of the pair, which the branch below would otherwise take for
            // a lone one.
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF)
            return false;
    }
    return true;
}

template <class T> void PutLittleEndian(unsigned char* out, T value)
{
    using U = std::make_unsigned_t<T>;
    // Shifting an unsigned value gives the same bytes whatever the machine's byte order: a 16-bit
    // -2 becomes FFFE and is stored as FE FF.
    auto bits = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

/// A tag and the little-endian bytes of a fixed-size payload, as one block.
template <class T> std::array<unsigned char, 1 + sizeof(T)> Tagged(TValueType tag, T payload)
{
    std::array<unsigned char, 1 + sizeof(T)> bytes{static_cast<unsigned char>(tag)};
    PutLittleEndian(bytes.data() + 1, payload);
    return bytes;
}

// Counts are stored as signed 32-bit numbers. Callers evaluate this before they write the tag, so
// a size that is too large leaves no half-written value.
std::int32_t CheckedCount(std::size_t count)
{
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EWriteError("A value is too long for a component stream");
    return static_cast<std::int32_t>(count);
}

} // namespace

void TWriter::WriteBytes(const void* data, std::size_t size)
{
    // An empty view may carry a null pointer, so nothing is passed on for size 0.
    if (size)
        FStream.WriteBuffer(data, static_cast<std::int64_t>(size));
}

void TWriter::WriteSignature()
{
    WriteBytes(FilerSignature, sizeof(FilerSignature));
}

void TWriter::WriteValue(TValueType value)
{
    auto tag = static_cast<unsigned char>(value);
    WriteBytes(&tag, 1);
}

void TWriter::WriteStr(std::string_view value)
{
    // The length has to fit the one byte in front of the text. For property names the limit covers
    // the whole path, prefix included.
    if (value.size() > 255)
        throw EWriteError("The name " + std::string(value.substr(0, 40)) + "... is longer than 255 bytes");
    auto length = static_cast<unsigned char>(value.size());
    WriteBytes(&length, 1);
    WriteBytes(value.data(), value.size());
}

void TWriter::WritePropName(std::string_view name)
{
    if (FPropPath.empty())
        WriteStr(name);
    else
        WriteStr(FPropPath + std::string(name));
}

void TWriter::WriteInteger(std::int64_t value)
{
    // Tries the forms from narrow to wide: 127 takes the 8-bit form, 128 the 16-bit one and 40000
    // the 32-bit one.
    if (value >= -128 && value <= 127)
        WriteBytes(Tagged(vaInt8, static_cast<std::int8_t>(value)));
    else if (value >= -32768 && value <= 32767)
        WriteBytes(Tagged(vaInt16, static_cast<std::int16_t>(value)));
    else if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
        WriteBytes(Tagged(vaInt32, static_cast<std::int32_t>(value)));
    else
        WriteBytes(Tagged(vaInt64, value));
}

void TWriter::WriteIdent(std::string_view ident)
{
    if (detail::SameName(ident, "False"))
        WriteValue(vaFalse);
    else if (detail::SameName(ident, "True"))
        WriteValue(vaTrue);
    else if (detail::SameName(ident, "nil"))
        WriteValue(vaNil);
    else if (detail::SameName(ident, "Null"))
        WriteValue(vaNull);
    else {
        WriteValue(vaIdent);
        WriteStr(ident);
    }
}

void TWriter::WriteString(UnicodeView value)
{
    if (IsWellFormed(value)) {
        RawByteString utf8 = UnicodeToUtf8(value);
        // Three ASCII letters take 3 bytes against 6 and go out as UTF-8. A tie goes to UTF-16,
        // and so does the empty string, since 0 < 0 is false; it becomes a vaWString with count 0.
        if (utf8.size() < 2 * value.size()) {
            WriteBytes(Tagged(vaUTF8String, CheckedCount(utf8.size())));
            WriteBytes(utf8.data(), utf8.size());
            return;
        }
    }
    // The count is in code units, while the buffer below holds two bytes for each unit.
    WriteBytes(Tagged(vaWString, CheckedCount(value.size())));
    std::string units(value.size() * 2, '\0');
    for (std::size_t i = 0; i < value.size(); ++i)
        PutLittleEndian(reinterpret_cast<unsigned char*>(units.data()) + 2 * i, static_cast<std::uint16_t>(value[i]));
    WriteBytes(units.data(), units.size());
}

void TWriter::WriteAnsiString(ByteView value)
{
    if (value.size() <= 255)
        WriteBytes(Tagged(vaString, static_cast<std::uint8_t>(value.size())));
    else
        WriteBytes(Tagged(vaLString, CheckedCount(value.size())));
    WriteBytes(value.data(), value.size());
}

void TWriter::WriteSingle(float value)
{
    WriteBytes(Tagged(vaSingle, std::bit_cast<std::uint32_t>(value)));
}

void TWriter::WriteDouble(double value)
{
    WriteBytes(Tagged(vaDouble, std::bit_cast<std::uint64_t>(value)));
}

void TWriter::WriteExtended(double value)
{
    // 64-bit mantissa with an explicit integer bit, 15-bit exponent biased by 16383, sign on top.
    std::uint64_t mantissa = 0;
    std::uint16_t exponent = 0;
    if (std::isnan(value)) {
        mantissa = 0xC000000000000000u;
        exponent = 0x7FFF;
    } else if (std::isinf(value)) {
        mantissa = 0x8000000000000000u;
        exponent = 0x7FFF;
    } else if (value != 0) {
        int e = 0;
        double m = std::frexp(std::fabs(value), &e);
        // frexp gives m in [0.5, 1), so the product lies in [2^63, 2^64): it fits 64 bits and its
        // top bit, the explicit integer bit, is set. For 1.0, m is 0.5 and e is 1, which gives the
        // mantissa 0x8000000000000000 and the exponent 16383.
        mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
        exponent = static_cast<std::uint16_t>(e - 1 + 16383);
    }
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss.
    if (std::signbit(value))
        exponent |= 0x8000;
    unsigned char buffer[11] = {vaExtended};
    PutLittleEndian(buffer + 1, mantissa);
    PutLittleEndian(buffer + 9, exponent);
    WriteBytes(buffer, sizeof(buffer));
}

void TWriter::WriteCurrency(std::int64_t scaledValue)
{
    WriteBytes(Tagged(vaCurrency, scaledValue));
}

void TWriter::WriteDate(double value)
{
    WriteBytes(Tagged(vaDate, std::bit_cast<std::uint64_t>(value)));
}

void TWriter::WriteSet(std::span<const std::string_view> memberNames, const TSetBits& bits)
{
    WriteValue(vaSet);
    // Member i is bit i % 64 of word i / 64, so member 70 is bit 6 of word 1. The loop stops at
    // the shorter of names and bits.
    for (std::size_t i = 0; i < memberNames.size() && i < bits.size() * 64; ++i)
        if (bits[i / 64] >> (i % 64) & 1)
            WriteStr(memberNames[i]);
    // The empty name ends the set with a single 0 byte, so no member may have an empty name.
    WriteStr({});
}

void TWriter::WriteBinary(ByteView bytes)
{
    WriteBytes(Tagged(vaBinary, CheckedCount(bytes.size())));
    WriteBytes(bytes.data(), bytes.size());
}

void TWriter::WriteBinary(const TStreamProc& writeData)
{
    // The byte count precedes the data, so the callback's output is collected in memory first to
    // learn its size.
    TMemoryStream scratch;
    writeData(scratch);
    WriteBinary(scratch.View());
}

// The writer ignores the read callback and treats an empty write callback as no data. The name is
// already in the stream when write runs, so a value has to follow.
void TWriter::DefineProperty(std::string_view name, const TReaderProc&, const TWriterProc& write, bool hasData)
{
    if (hasData && write) {
        WritePropName(name);
        write(*this);
    }
}

void TWriter::DefineBinaryProperty(std::string_view name, const TStreamProc&, const TStreamProc& write, bool hasData)
{
    if (hasData && write) {
        WritePropName(name);
        WriteBinary(write);
    }
}

// --- Components and properties ------------------------------------------------------------------------

void TWriter::WriteDescendent(TComponent& root, const TComponent* ancestor)
{
    // Both objects are read through the same property descriptors, so their classes must match.
    // The check precedes the signature, so a refusal writes nothing.
    if (ancestor && ancestor->ClassType() != root.ClassType())
        throw EWriteError("The ancestor of " + std::string(root.ClassName()) + " is of another class");
    TComponent* savedRoot = FRoot;
    ScopeGuard restore([&] { FRoot = savedRoot; });
    FRoot = &root;
    WriteSignature();
    WriteRecord(root, ancestor);
}

void TWriter::WriteComponent(TComponent& component)
{
    TComponent* savedRoot = FRoot;
    ScopeGuard restore([&] { FRoot = savedRoot; });
    // Within a running write the root stays, so that references in this record are named from the
    // outer root.
    if (!FRoot)
        FRoot = &component;
    WriteRecord(component, nullptr);
}

void TWriter::WriteRecord(TComponent& component, const TComponent* ancestor)
{
    detail::NestingGuard nesting(true);
    // Remembered so that a component already being written does not lose csWriting when an inner
    // record of it ends.
    bool wasWriting = component.ComponentState().Has(csWriting);
    std::string savedPath = std::move(FPropPath);
    const TPersistent* savedAncestor = FAncestor;
    ScopeGuard restore([&] {
        FPropPath = std::move(savedPath);
        FAncestor = savedAncestor;
        if (!wasWriting)
            component.Exclude(csWriting);
    });
    component.Include(csWriting);
    // A record may be written inside a property value, yet its own names start without a prefix.
    // The clear is also needed because a moved-from string has unspecified content.
    FPropPath.clear();
    WriteStr(component.ClassName());
    WriteStr(UnicodeToUtf8(component.Name()));
    WriteObjectProperties(component, ancestor);
    WriteListEnd();
    // Children get no ancestor, even when this component had one, so their properties are compared
    // with defaults. The end marker below is written in either case: a skipped child list is
    // empty, not absent.
    if (!FIgnoreChildren)
        component.GetChildren(TGetChildProc([this](TComponent& child) { WriteRecord(child, nullptr); }), FRoot);
    WriteListEnd();
}

void TWriter::WriteProperties(TPersistent& instance)
{
    // Compares with the ancestor now in force, which WriteObjectProperties drops when the instance
    // is of another class.
    WriteObjectProperties(instance, FAncestor);
}

void TWriter::WriteObjectProperties(TPersistent& instance, const TPersistent* ancestor)
{
    if (ancestor && ancestor->ClassType() != instance.ClassType())
        ancestor = nullptr;
    const TPersistent* savedAncestor = FAncestor;
    ScopeGuard restore([&] { FAncestor = savedAncestor; });
    // Set before DefineProperties runs, so that the instance can compare its custom data through
    // Ancestor().
    FAncestor = ancestor;
    for (const TPropInfo* prop : PublishedProperties(instance.ClassType()))
        if (prop->IsStored(instance))
            WriteProperty(instance, *prop, ancestor);
    instance.DefineProperties(*this);
}

void TWriter::WriteCollection(TCollection& collection)
{
    detail::NestingGuard nesting(true);
    std::string savedPath = std::move(FPropPath);
    ScopeGuard restore([&] { FPropPath = std::move(savedPath); });
    // Names within an item are relative to that item, so the prefix of the property holding the
    // collection must not reach them.
    FPropPath.clear();
    WriteValue(vaCollection);
    // Each item is a list with its own end marker, and one more marker closes the collection. An
    // empty collection is the tag and that one marker.
    for (int i = 0; i < collection.Count(); ++i) {
        WriteListBegin();
        WriteObjectProperties(*collection.Items(i), nullptr);
        WriteListEnd();
    }
    WriteListEnd();
}

// With an ancestor, equality with it decides what is left out; without one, the default does. An
// integer 0 is therefore written when the ancestor holds 5, even if 0 is the default.
void TWriter::WriteProperty(TPersistent& instance, const TPropInfo& prop, const TPersistent* ancestor)
{
    switch (prop.Kind()) {
    case pkInteger:
    case pkBoolean:
    case pkEnumeration:
    case pkSet:
    case pkFloat:
        if (ancestor ? prop.SameValue(instance, *ancestor) : prop.IsDefault(instance))
            return;
        WritePropName(prop.Name());
        WriteScalar(instance, prop);
        return;
    case pkString:
    case pkAnsiString: {
        // Without a declared default, the empty string is the default.
        bool empty = prop.Kind() == pkString ? prop.GetString(instance).empty() : prop.GetAnsiString(instance).empty();
        if (ancestor ? prop.SameValue(instance, *ancestor) : prop.HasDefault() ? prop.IsDefault(instance) : empty)
            return;
        WritePropName(prop.Name());
        if (prop.Kind() == pkString)
            WriteString(prop.GetString(instance));
        else
            WriteAnsiString(prop.GetAnsiString(instance));
        return;
    }
    case pkVariant: {
        // Without a declared default, unassigned is the default.
        Variant value = prop.GetVariant(instance);
        if (ancestor                ? prop.SameValue(instance, *ancestor)
                : prop.HasDefault() ? prop.IsDefault(instance)
                                    : value.IsUnassigned())
            return;
        WritePropName(prop.Name());
        WriteVariant(value);
        return;
    }
    case pkStringList: {
        // A list without lines is the default, as is none.
        const auto* lines = static_cast<const TStrings*>(prop.GetObject(instance));
        if (ancestor ? prop.SameValue(instance, *ancestor) : prop.IsDefault(instance))
            return;
        WritePropName(prop.Name());
        WriteListBegin();
        // A property without a list that differs from its ancestor is still written, as an empty
        // list.
        for (int i = 0; lines && i < lines->Count(); ++i)
            WriteString(lines->Get(i));
        WriteListEnd();
        return;
    }
    case pkObject: {
        auto* value = static_cast<TPersistent*>(prop.GetObject(instance));
        if (!value)
            return;
        // Null when there is no ancestor or its property holds no object; the nested properties
        // are then compared with their defaults.
        auto* nestedAncestor = ancestor ? static_cast<const TPersistent*>(prop.GetObject(*ancestor)) : nullptr;
        detail::NestingGuard nesting(true);
        std::size_t pathLength = FPropPath.size();
        ScopeGuard restore([&] { FPropPath.resize(pathLength); });
        // The object gets no entry of its own, only a longer prefix: Size within Font is stored as
        // Font.Size. The guard cuts the prefix back to its old length.
        FPropPath.append(prop.Name()).push_back('.');
        WriteObjectProperties(*value, nestedAncestor);
        return;
    }
    case pkCollection: {
        auto* value = static_cast<TCollection*>(prop.GetObject(instance));
        // No comparison is made for collections: one that exists is written even when empty or
        // equal to the ancestor's.
        if (!value)
            return;
        WritePropName(prop.Name());
        WriteCollection(*value);
        return;
    }
    case pkComponent: {
        if (ancestor && prop.SameValue(instance, *ancestor))
            return;
        auto* value = static_cast<TComponent*>(prop.GetObject(instance));
        if (!value) {
            // Equal references have returned above, so here the ancestor refers to a component and
            // this instance to none. The nil records that difference; without an ancestor, a null
            // reference is left out.
            if (ancestor) {
                WritePropName(prop.Name());
                WriteValue(vaNil);
            }
            return;
        }
        std::string name = ComponentReferenceName(value, FRoot);
        if (name.empty())
            return; // a component without a name cannot be found again
        WritePropName(prop.Name());
        // Written as an identifier even when the name reads like one of the special identifiers.
        WriteValue(vaIdent);
        WriteStr(name);
        return;
    }
    }
}

// Handles the five kinds that WriteProperty compares as scalars. The path is already in the
// stream, so a value has to follow it.
void TWriter::WriteScalar(const TPersistent& instance, const TPropInfo& prop)
{
    switch (prop.Kind()) {
    case pkInteger: {
        std::int64_t value = prop.GetOrdinal(instance);
        // Reinterpreted as signed, a 32-bit unsigned value never needs the 64-bit form: 4294967295
        // becomes -1 and takes one byte of payload.
        if (prop.Size() == 4 && !prop.IsSigned())
            value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        std::string ident;
        // IntToIdent takes a 32-bit number, so the range is checked before the cast. A value
        // without an identifier is written as a number.
        if (!prop.IdentType().empty() && value >= std::numeric_limits<std::int32_t>::min()
            && value <= std::numeric_limits<std::int32_t>::max()
            && IntToIdent(prop.IdentType(), static_cast<std::int32_t>(value), ident))
            WriteIdent(ident);
        else
            WriteInteger(value);
        return;
    }
    case pkBoolean:
        WriteBoolean(prop.GetOrdinal(instance) != 0);
        return;
    case pkEnumeration: {
        std::int64_t ordinal = prop.GetOrdinal(instance);
        // Guards the index below, as an ordinal outside the names has no identifier to store.
        if (ordinal < 0 || ordinal >= static_cast<std::int64_t>(prop.MemberNames().size()))
            throw EWriteError("The value of " + std::string(prop.Name()) + " names no member");
        WriteIdent(prop.MemberNames()[static_cast<std::size_t>(ordinal)]);
        return;
    }
    case pkSet:
        WriteSet(prop.MemberNames(), prop.GetSet(instance));
        return;
    case pkFloat:
        // The stored form follows the property's size, so a 4-byte float takes 4 bytes of payload.
        if (prop.Size() == 4)
            WriteSingle(static_cast<float>(prop.GetFloat(instance)));
        else
            WriteDouble(prop.GetFloat(instance));
        return;
    default:
        return;
    }
}

} // namespace fw
