/*
 * Turns a component stream back into live objects: byte reads build typed values, values fill
 * published or custom properties, and records find or create components, name them and insert them
 * into an owner. Reads of properties, components and collections each open an `Operation`, and
 * these nest. On the way, references to components are queued by name and the components being
 * read are listed; when the outermost operation succeeds it resolves the references first and then
 * calls `Loaded`. Root, owner and parent are shared reader state that a record read changes for
 * its own duration and then puts back. An error inside a property entry goes to `OnError`, which
 * may have the entry skipped so that the read goes on.
 */
#include "framework/streaming/fwFiler.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "framework/core/fwVariant.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwIdents.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace fw {

namespace {

// Builds the value byte by byte, so neither the byte order of the machine nor the alignment of
// `in` matters: 34 12 gives 0x1234. The work is done unsigned and cast last, which keeps the sign:
// FF read as `std::int8_t` gives -1. The caller must supply `sizeof(T)` bytes.
template <class T> T GetLittleEndian(const unsigned char* in)
{
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
    return static_cast<T>(bits);
}

// Marked as not returning so that the `default` branches of the readers below need no value to
// return.
[[noreturn]] void InvalidValue()
{
    throw EReadError("Invalid property value");
}

// Converts a ten-byte extended: eight bytes of mantissa with an explicit integer bit, then 15 bits
// of exponent and the sign. For 1.0 the mantissa is 2^63 and the exponent 16383, so the result is
// 2^63 scaled by 2^(16383 - 16383 - 63) = 1. Precision beyond a double is rounded away, and
// magnitudes beyond its range become infinity or zero.
double ExtendedToDouble(const unsigned char* bytes)
{
    auto mantissa = GetLittleEndian<std::uint64_t>(bytes);
    auto signAndExponent = GetLittleEndian<std::uint16_t>(bytes + 8);
    bool negative = (signAndExponent & 0x8000) != 0;
    int exponent = signAndExponent & 0x7FFF;
    double value;
    // The highest exponent marks infinity or NaN. The shift drops the explicit integer bit, so
    // only the fraction bits decide which of the two it is.
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? HUGE_VAL : std::nan("");
    else if (mantissa == 0)
        value = 0;
    else
        value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    // Negating at the end also keeps the sign of a zero and of an infinity.
    return negative ? -value : value;
}

/// Puts back the root, owner and parent of a reader, as they are when it is made, when it goes.
class SavedContext {
public:
    // Holds references to the reader's own fields next to copies of their values, so it must not
    // outlive the reader.
    SavedContext(TComponent*& root, TComponent*& owner, TComponent*& parent)
        : FRootSlot(root), FOwnerSlot(owner), FParentSlot(parent), FRoot(root), FOwner(owner), FParent(parent)
    {
    }
    SavedContext(const SavedContext&) = delete;
    SavedContext& operator=(const SavedContext&) = delete;
    // Runs when a read throws as well, so a handled error in a nested record leaves the outer
    // record with its own root, owner and parent.
    ~SavedContext()
    {
        FRootSlot = FRoot;
        FOwnerSlot = FOwner;
        FParentSlot = FParent;
    }

private:
    TComponent*& FRootSlot;
    TComponent*& FOwnerSlot;
    TComponent*& FParentSlot;
    TComponent* FRoot;
    TComponent* FOwner;
    TComponent* FParent;
};

} // namespace

/// One public read: the outermost resolves the references and calls `Loaded` when it succeeds, and
/// clears the loading states when it fails.
class TReader::Operation {
public:
    explicit Operation(TReader& reader) : FReader(reader) { ++FReader.FOperations; }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;
    // A failed nested operation leaves the lists alone, since an outer property read may still
    // handle the error and go on. The count is tested before it is lowered, so 1 means this is the
    // outermost.
    ~Operation()
    {
        if (!FDone && FReader.FOperations == 1)
            FReader.AbandonOperation();
        --FReader.FOperations;
    }
    void Finish()
    {
        // Set before anything can throw: if finishing fails, the catch below has already abandoned
        // the operation and the destructor must not do it again.
        FDone = true;
        if (FReader.FOperations != 1)
            return;
        try {
            FReader.FinishOperation();
        } catch (...) {
            FReader.AbandonOperation();
            throw;
        }
    }

private:
    TReader& FReader;
    bool FDone = false;
};

// The size is taken once, here. The length checks and the end test in `ReadComponents` go by it,
// so data appended to the stream later is not seen.
TReader::TReader(TStream& stream) : TFiler(stream), FSize(stream.Size()) { }

TReader::~TReader() = default;

// --- Bytes ---------------------------------------------------------------------------------------------

void TReader::CheckRemaining(std::int64_t count, std::int64_t unitSize)
{
    // Divides rather than multiplying `count`, which could overflow: with 7 bytes left and units
    // of 2 bytes, 7 / 2 = 3, so a count of 4 is refused.
    std::int64_t remaining = FSize - FStream.Position();
    if (count < 0 || remaining < 0 || count > remaining / unitSize)
        throw EReadError("A length in the stream runs past its end");
}

void TReader::ReadBytes(void* buffer, std::int64_t count)
{
    if (count > 0)
        FStream.ReadBuffer(buffer, count);
}

std::uint8_t TReader::ReadByte()
{
    std::uint8_t byte = 0;
    if (FStream.Read(&byte, 1) != 1)
        throw EReadError("The stream ended early");
    return byte;
}

// The count is signed and comes straight from the stream, so it may be negative or huge. Callers
// pass it through `CheckRemaining` before they allocate or skip.
std::int32_t TReader::ReadCount()
{
    unsigned char bytes[4];
    ReadBytes(bytes, 4);
    return GetLittleEndian<std::int32_t>(bytes);
}

// The check comes first and also bounds the product below: `count * unitSize` cannot exceed the
// bytes that remain.
void TReader::SkipBytes(std::int64_t count, std::int64_t unitSize)
{
    CheckRemaining(count, unitSize);
    FStream.Seek(count * unitSize, soCurrent);
}

// A bare string without a value tag: one length byte, then up to 255 bytes. Class names, component
// names, property paths and set members are stored this way.
std::string TReader::ReadStr()
{
    std::uint8_t length = ReadByte();
    CheckRemaining(length);
    std::string value(length, '\0');
    ReadBytes(value.data(), length);
    return value;
}

void TReader::ReadSignature()
{
    char signature[sizeof(FilerSignature)];
    CheckRemaining(sizeof(signature));
    ReadBytes(signature, sizeof(signature));
    if (std::memcmp(signature, FilerSignature, sizeof(signature)) != 0)
        throw EReadError("Invalid stream format: the signature is missing");
}

// --- Values --------------------------------------------------------------------------------------------

TValueType TReader::NextValue()
{
    // Peeks: the tag is read and the position put back, so the method that takes the value still
    // finds its tag.
    std::uint8_t tag = ReadByte();
    FStream.Seek(-1, soCurrent);
    // `vaDouble` is the highest tag accepted, here and in `ReadValue`. A new value type with a
    // higher number needs both bounds raised, and a case in `SkipValue`.
    if (tag > vaDouble)
        throw EReadError("Invalid stream format: unknown value type " + std::to_string(tag));
    return static_cast<TValueType>(tag);
}

bool TReader::EndOfList()
{
    // Looks at the raw byte instead of calling `NextValue`, because in a property list the next
    // byte is the length of a name, which may well be larger than any value tag.
    std::uint8_t next = ReadByte();
    FStream.Seek(-1, soCurrent);
    return next == vaNull;
}

TValueType TReader::ReadValue()
{
    std::uint8_t tag = ReadByte();
    if (tag > vaDouble)
        throw EReadError("Invalid stream format: unknown value type " + std::to_string(tag));
    return static_cast<TValueType>(tag);
}

void TReader::CheckValue(TValueType value)
{
    if (ReadValue() != value)
        InvalidValue();
}

// Accepts the four integer widths and widens with the sign: the byte FE under `vaInt8` gives -2.
std::int64_t TReader::ReadInt64()
{
    unsigned char bytes[8];
    switch (ReadValue()) {
    case vaInt8:
        ReadBytes(bytes, 1);
        return GetLittleEndian<std::int8_t>(bytes);
    case vaInt16:
        ReadBytes(bytes, 2);
        return GetLittleEndian<std::int16_t>(bytes);
    case vaInt32:
        ReadBytes(bytes, 4);
        return GetLittleEndian<std::int32_t>(bytes);
    case vaInt64:
        ReadBytes(bytes, 8);
        return GetLittleEndian<std::int64_t>(bytes);
    default:
        InvalidValue();
    }
}

std::int32_t TReader::ReadInteger()
{
    // Refuses by the stored width, not by the value, so even a small number stored as `vaInt64`
    // fails. What passes has at most 32 bits, and the cast below loses nothing.
    if (NextValue() == vaInt64)
        InvalidValue();
    return static_cast<std::int32_t>(ReadInt64());
}

bool TReader::ReadBoolean()
{
    switch (ReadValue()) {
    case vaFalse:
        return false;
    case vaTrue:
        return true;
    case vaIdent: {
        std::string ident = ReadStr();
        if (detail::SameName(ident, "False"))
            return false;
        if (detail::SameName(ident, "True"))
            return true;
        InvalidValue();
    }
    default:
        InvalidValue();
    }
}

// Some words have a tag of their own in the stream instead of being stored as text. Giving them
// back as text lets an enumeration with a member called `True` or `Null` be matched by name like
// others.
std::string TReader::ReadIdent()
{
    switch (ReadValue()) {
    case vaIdent:
        return ReadStr();
    case vaFalse:
        return "False";
    case vaTrue:
        return "True";
    case vaNil:
        return "nil";
    case vaNull:
        return "Null";
    default:
        InvalidValue();
    }
}

// Shares the work with `ReadAnsiString` by the tag ahead: each reads its own forms and hands the
// other's over with the tag still unread, so the two cannot call each other in a circle.
UnicodeString TReader::ReadString()
{
    switch (NextValue()) {
    case vaString:
    case vaLString:
        return AnsiToUnicode(ReadAnsiString());
    case vaWString: {
        ReadValue();
        std::int32_t count = ReadCount();
        // The count is in 16-bit units, so 3 means 6 bytes. Checking before the buffer is made
        // keeps a damaged length from asking for a huge allocation.
        CheckRemaining(count, 2);
        std::string bytes(static_cast<std::size_t>(count) * 2, '\0');
        ReadBytes(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        UnicodeString value(static_cast<std::size_t>(count), u'\0');
        for (std::size_t i = 0; i < value.size(); ++i)
            value[i] = static_cast<char16_t>(
                GetLittleEndian<std::uint16_t>(reinterpret_cast<const unsigned char*>(bytes.data()) + 2 * i));
        return value;
    }
    case vaUTF8String: {
        ReadValue();
        std::int32_t count = ReadCount();
        CheckRemaining(count);
        std::string bytes(static_cast<std::size_t>(count), '\0');
        ReadBytes(bytes.data(), count);
        return Utf8ToUnicode(bytes);
    }
    default:
        InvalidValue();
    }
}

AnsiString TReader::ReadAnsiString()
{
    std::int64_t count = 0;
    // `vaString` has a one-byte length and `vaLString` a four-byte one; apart from that they are
    // read alike below.
    switch (NextValue()) {
    case vaString:
        ReadValue();
        count = ReadByte();
        break;
    case vaLString:
        ReadValue();
        count = ReadCount();
        break;
    case vaWString:
    case vaUTF8String:
        return UnicodeToAnsi(ReadString());
    default:
        InvalidValue();
    }
    CheckRemaining(count);
    AnsiString value(static_cast<std::size_t>(count), '\0');
    ReadBytes(value.data(), count);
    return value;
}

double TReader::ReadFloat()
{
    unsigned char bytes[10];
    // Only peeks, because `ReadInt64` and `ReadCurrency` take the tag themselves; the other
    // branches take it with `ReadValue`.
    switch (NextValue()) {
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64:
        return static_cast<double>(ReadInt64());
    case vaExtended:
        ReadValue();
        ReadBytes(bytes, 10);
        return ExtendedToDouble(bytes);
    case vaSingle:
        ReadValue();
        ReadBytes(bytes, 4);
        return std::bit_cast<float>(GetLittleEndian<std::uint32_t>(bytes));
    case vaDouble:
    case vaDate:
        ReadValue();
        ReadBytes(bytes, 8);
        return std::bit_cast<double>(GetLittleEndian<std::uint64_t>(bytes));
    case vaCurrency:
        // Currency is stored as an integer count of ten-thousandths: 12345 becomes 1.2345.
        return static_cast<double>(ReadCurrency()) / 10000.0;
    default:
        InvalidValue();
    }
}

// Returns the stored integer unscaled, so 1.2345 comes back as 12345. `ReadFloat` does the
// division.
std::int64_t TReader::ReadCurrency()
{
    CheckValue(vaCurrency);
    unsigned char bytes[8];
    ReadBytes(bytes, 8);
    return GetLittleEndian<std::int64_t>(bytes);
}

double TReader::ReadDate()
{
    TValueType next = NextValue();
    // Narrower than `ReadFloat`, which would also take integers, singles and currency.
    if (next != vaDate && next != vaDouble && next != vaExtended)
        InvalidValue();
    return ReadFloat();
}

// Members are stored by name and end with an empty name. A name that occurs twice sets the same
// bit again.
TSetBits TReader::ReadSet(std::span<const std::string_view> memberNames)
{
    CheckValue(vaSet);
    TSetBits bits{};
    while (true) {
        std::string name = ReadStr();
        if (name.empty())
            return bits;
        auto found = std::find_if(memberNames.begin(), memberNames.end(),
            [&](std::string_view member) { return detail::SameName(member, name); });
        // The position in `memberNames` is the bit number: position 66 goes to bit 2 of word 1.
        // The test below also refuses a position beyond the bits that `TSetBits` holds.
        std::size_t ordinal = static_cast<std::size_t>(found - memberNames.begin());
        if (found == memberNames.end() || ordinal >= bits.size() * 64)
            throw EReadError("Invalid property value: the set has no member " + name);
        bits[ordinal / 64] |= std::uint64_t(1) << (ordinal % 64);
    }
}

RawByteString TReader::ReadBinary()
{
    CheckValue(vaBinary);
    std::int32_t count = ReadCount();
    CheckRemaining(count);
    RawByteString bytes(static_cast<std::size_t>(count), '\0');
    ReadBytes(bytes.data(), count);
    return bytes;
}

// Moves past one whole value of whatever type, nested ones included, without building it. Recovery
// in `ReadProperty` depends on it, so its idea of each layout must agree with the method that
// reads that type.
void TReader::SkipValue()
{
    switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
        return;
    case vaList: {
        detail::NestingGuard nesting(false);
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    }
    case vaInt8:
        return SkipBytes(1);
    case vaInt16:
        return SkipBytes(2);
    case vaInt32:
    case vaSingle:
        return SkipBytes(4);
    case vaExtended:
        return SkipBytes(10);
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble:
        return SkipBytes(8);
    case vaString:
    case vaIdent:
        return SkipBytes(ReadByte());
    case vaBinary:
    case vaLString:
    case vaUTF8String:
        return SkipBytes(ReadCount());
    case vaWString:
        return SkipBytes(ReadCount(), 2);
    case vaSet:
        // Each pass takes a length byte and skips that many characters; the zero length that ends
        // the set is consumed by the loop test.
        while (std::uint8_t length = ReadByte())
            SkipBytes(length);
        return;
    case vaCollection: {
        detail::NestingGuard nesting(false);
        // Same layout as in `ReadCollection`: an optional position, then a list of entries, each a
        // name with its length byte followed by a value.
        while (!EndOfList()) {
            TValueType next = NextValue();
            if (next == vaInt8 || next == vaInt16 || next == vaInt32)
                SkipValue();
            ReadListBegin();
            while (!EndOfList()) {
                SkipBytes(ReadByte());
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    }
    }
}

// --- Custom properties ---------------------------------------------------------------------------------

void TReader::DefineProperty(std::string_view name, const TReaderProc& read, const TWriterProc&, bool)
{
    // The first definition with a matching name and a read procedure wins. One without a procedure
    // does not count as found, so the entry ends up as an unknown property.
    if (!FPropFound && read && detail::SameName(name, FPropName)) {
        FPropFound = true;
        read(*this);
    }
}

void TReader::DefineBinaryProperty(std::string_view name, const TStreamProc& read, const TStreamProc&, bool)
{
    if (!FPropFound && read && detail::SameName(name, FPropName)) {
        FPropFound = true;
        // The whole value is taken from the stream first, so a procedure that reads only part of
        // it does not leave the reader in the middle of the data.
        RawByteString bytes = ReadBinary();
        // A view of `bytes`, which goes at the end of this block: the procedure must not keep the
        // stream.
        TByteViewStream data(bytes);
        read(data);
    }
}

// --- Entries -------------------------------------------------------------------------------------------

void TReader::ReadProperty(TPersistent& instance)
{
    Operation operation(*this);
    detail::NestingGuard nesting(false);
    std::string path = ReadStr();
    // Noted after the name and before the tag, so that recovery can return to the start of the
    // value however far the read got.
    std::int64_t valueStart = FStream.Position();
    // Errors are recognised by address, and a later exception may be given the address of an
    // earlier one, so the old address is forgotten here.
    FDeclinedError = nullptr;
    try {
        ReadPropertyValue(instance, path);
    } catch (const Exception& error) {
        // An error that the handler turned down in an entry nested in this one is not offered again.
        if (&error == FDeclinedError)
            throw;
        bool handled = false;
        if (OnError)
            OnError(*this, error.Message(), handled);
        if (!handled) {
            // A plain `throw` passes on the same exception object, so the `ReadProperty` around
            // this one sees this address and does not ask the handler a second time.
            FDeclinedError = &error;
            throw;
        }
        // Go on after the entry, however much of it was read.
        FStream.SetPosition(valueStart);
        // If the value cannot be skipped either, for example because of an unknown tag, that new
        // error leaves this method without being offered to the handler here.
        SkipValue();
    }
    operation.Finish();
}

void TReader::UnknownProperty(std::string_view path)
{
    // Skipped before the error is raised, so the stream stands after the entry. Call this only
    // while the value is still wholly unread.
    SkipValue();
    throw EReadError("Property " + std::string(path) + " does not exist");
}

// Follows a dotted path and sets its last step. For `Font.Size`, `Font` must be a published object
// property that is not null; it becomes the target and `Size` is looked up in its class. A last
// step that is not published is offered to the target's `DefineProperties`.
void TReader::ReadPropertyValue(TPersistent& instance, std::string_view path)
{
    // Every step but the last is a nested object that exists; anything else makes the entry unknown.
    TPersistent* target = &instance;
    std::string_view rest = path;
    for (std::size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        std::string_view step = rest.substr(0, dot);
        // An empty step, as in `.Size` or `A..B`, finds no property and so makes the path unknown.
        const TPropInfo* prop = step.empty() ? nullptr : FindProperty(target->ClassType(), step);
        TObject* next = prop && prop->Kind() == pkObject ? prop->GetObject(*target) : nullptr;
        if (!next)
            UnknownProperty(path);
        target = static_cast<TPersistent*>(next);
        rest.remove_prefix(dot + 1);
    }
    if (rest.empty())
        UnknownProperty(path);
    if (const TPropInfo* prop = FindProperty(target->ClassType(), rest)) {
        ReadPropValue(*target, *prop, path);
        return;
    }
    // The name and the flag are shared with `DefineProperty`. A custom read procedure may itself
    // read properties and come back here, so the outer pair is saved and put back, also when an
    // error is thrown.
    std::string savedName = std::exchange(FPropName, std::string(rest));
    bool savedFound = std::exchange(FPropFound, false);
    ScopeGuard restore([&] {
        FPropName = std::move(savedName);
        FPropFound = savedFound;
    });
    // The target calls back into `DefineProperty` or `DefineBinaryProperty` for its custom
    // properties, and the one whose name equals `FPropName` reads the value.
    target->DefineProperties(*this);
    if (!FPropFound)
        UnknownProperty(path);
}

void TReader::ReadPropValue(TPersistent& instance, const TPropInfo& prop, std::string_view path)
{
    switch (prop.Kind()) {
    case pkInteger:
        // An integer may be stored under a symbolic name. The property's `IdentType` selects the
        // names that `IdentToInt` knows; without one, a name is an error.
        if (NextValue() == vaIdent) {
            std::string ident = ReadIdent();
            std::int32_t value = 0;
            if (prop.IdentType().empty() || !IdentToInt(prop.IdentType(), ident, value))
                throw EReadError("Invalid property value " + ident);
            prop.SetOrdinal(instance, value);
        } else
            prop.SetOrdinal(instance, ReadInt64());
        return;
    case pkBoolean:
        prop.SetOrdinal(instance, ReadBoolean() ? 1 : 0);
        return;
    case pkEnumeration: {
        std::string ident = ReadIdent();
        auto members = prop.MemberNames();
        auto found = std::find_if(
            members.begin(), members.end(), [&](std::string_view member) { return detail::SameName(member, ident); });
        if (found == members.end())
            throw EReadError("Invalid property value " + ident);
        // The ordinal is the place of the name in `MemberNames`, so the stream does not depend on
        // the numbers, only on the names.
        prop.SetOrdinal(instance, found - members.begin());
        return;
    }
    case pkSet:
        prop.SetSet(instance, ReadSet(prop.MemberNames()));
        return;
    case pkFloat:
        prop.SetFloat(instance, ReadFloat());
        return;
    case pkString:
        prop.SetString(instance, ReadString());
        return;
    case pkAnsiString:
        prop.SetAnsiString(instance, ReadAnsiString());
        return;
    case pkVariant:
        prop.SetVariant(instance, ReadVariant());
        return;
    case pkStringList: {
        // Collected in full before the property is set, so an error in a later line leaves the old
        // list in place.
        TStringList lines;
        ReadListBegin();
        while (!EndOfList())
            lines.Add(ReadString());
        ReadListEnd();
        prop.SetStrings(instance, lines);
        return;
    }
    case pkObject:
        // Only nil can be stored for the object itself. What a nested object holds arrives as
        // separate entries with dotted paths.
        if (NextValue() != vaNil)
            InvalidValue();
        ReadValue();
        prop.SetObject(instance, nullptr);
        return;
    case pkCollection: {
        // The collection that the instance already has is refilled, not replaced, so there must be
        // one.
        auto* collection = static_cast<TCollection*>(prop.GetObject(instance));
        if (!collection)
            UnknownProperty(path);
        ReadCollection(*collection);
        return;
    }
    case pkComponent:
        switch (ReadValue()) {
        case vaNil:
            prop.SetObject(instance, nullptr);
            return;
        case vaIdent:
            // The component named may come later in the stream, so the reference is queued for
            // `FinishOperation`. The current root is kept with it, because a nested read may have
            // another one. The links are weak, as either object may go before then.
            FFixups.push_back({Weak<TObject>(&instance), &prop, ReadStr(), Weak<TComponent>(FRoot)});
            return;
        default:
            InvalidValue();
        }
    }
}

// --- Records -------------------------------------------------------------------------------------------

ClassRef<TComponent> TReader::FindComponentClass(std::string_view className)
{
    if (const TClassInfo* info = FindClass(className, TComponent::StaticClass()))
        return ClassRef<TComponent>::Cast(info);
    // The event is asked only when the class lookup above finds nothing.
    ClassRef<TComponent> componentClass;
    if (OnFindComponentClass)
        OnFindComponentClass(*this, className, componentClass);
    if (!componentClass)
        throw EReadError("Class " + std::string(className) + " not found");
    return componentClass;
}

Owned<TComponent> TReader::CreateComponent(ClassRef<TComponent> componentClass, TComponent* owner)
{
    try {
        return componentClass.Create(owner);
    } catch (const EReadError&) {
        throw;
    } catch (const Exception& error) {
        // An abstract class, say: the stream names what cannot be made.
        throw EReadError(error.what());
    }
}

void TReader::BeginLoading(TComponent& component)
{
    component.Include(csLoading);
    component.Include(csReading);
    // A component may be read more than once in one operation; listing it once means `Loaded` is
    // called once.
    if (std::none_of(FLoaded.begin(), FLoaded.end(), [&](const Weak<TComponent>& c) { return c.Get() == &component; }))
        FLoaded.emplace_back(&component);
}

// Reads the two lists that follow a record's names: first the properties, then the child records,
// each closed by its own end mark.
void TReader::ReadComponentData(TComponent& component)
{
    detail::NestingGuard nesting(false);
    BeginLoading(component);
    while (!EndOfList())
        ReadProperty(component);
    ReadListEnd();
    TComponent* savedParent = FParent;
    ScopeGuard restore([&] { FParent = savedParent; });
    // Set only after the properties, for the child records: each child gets this as its parent in
    // `SetParentComponent`.
    FParent = &component;
    while (!EndOfList())
        ReadComponent(nullptr);
    ReadListEnd();
    // Only the reading state ends here. `csLoading` stays until `Loaded`, as references may still
    // be open.
    component.Exclude(csReading);
}

void TReader::ReadRootComponent(TComponent& root)
{
    Operation operation(*this);
    detail::NestingGuard nesting(false);
    ReadSignature();
    // The class name and the component name are read and dropped: the given root keeps its own.
    ReadStr();
    ReadStr();
    ReadRootData(root);
    operation.Finish();
}

Owned<TComponent> TReader::ReadRootComponent()
{
    Operation operation(*this);
    detail::NestingGuard nesting(false);
    ReadSignature();
    ClassRef<TComponent> componentClass = FindComponentClass(ReadStr());
    std::string name = ReadStr();
    // Declared after `operation`, so on failure the root is freed first, and abandoning the
    // operation then finds its weak link empty.
    Owned<TComponent> root = CreateComponent(componentClass, nullptr);
    SetComponentName(*root, name);
    ReadRootData(*root);
    operation.Finish();
    return root;
}

void TReader::ReadRootData(TComponent& root)
{
    SavedContext restore(FRoot, FOwner, FParent);
    // The root is also the owner, so every component made from the child records, at any depth, is
    // inserted into it unless a nested read changes the owner.
    FRoot = &root;
    FOwner = &root;
    ReadComponentData(root);
}

void TReader::SetComponentName(TComponent& component, std::string_view name)
{
    try {
        component.SetName(Utf8ToUnicode(name));
    } catch (const EComponentError& error) {
        throw EReadError(error.what());
    }
}

TComponent* TReader::ReadComponent(TComponent* component)
{
    Operation operation(*this);
    SavedContext restore(FRoot, FOwner, FParent);
    std::string className = ReadStr();
    std::string name = ReadStr();
    // A given component is filled in place and the names just read are not used. Without one, the
    // names decide which component is found or made.
    if (component) {
        if (!FRoot)
            FRoot = component;
        if (!FOwner)
            FOwner = FRoot;
        ReadComponentData(*component);
    } else
        component = ReadOwnedComponent(className, name);
    operation.Finish();
    return component;
}

TComponent* TReader::ReadOwnedComponent(std::string_view className, std::string_view name)
{
    if (!FOwner)
        throw EReadError("A component read from a stream needs an owner");
    // `ReadComponent` has saved the context and undoes this change.
    if (!FRoot)
        FRoot = FOwner;
    // A component of that name and class that the owner made itself is read again, not made twice.
    if (TComponent* existing = FOwner->FindComponent(Utf8ToUnicode(name));
        existing && detail::SameName(existing->ClassName(), className)) {
        existing->SetParentComponent(FParent);
        ReadComponentData(*existing);
        return existing;
    }
    ClassRef<TComponent> componentClass = FindComponentClass(className);
    Owned<TComponent> made = CreateComponent(componentClass, FOwner);
    // Named before it is inserted, so that the owner's check for duplicate names sees the name
    // from the stream.
    SetComponentName(*made, name);
    TComponent* owner = FOwner;
    TComponent* child = nullptr;
    try {
        child = owner->InsertComponent(std::move(made));
    } catch (const EComponentError& error) {
        throw EReadError(error.what());
    }
    // Only a component made here is taken back on failure; an existing one, handled above, stays
    // with its owner even if it was read in part.
    try {
        child->SetParentComponent(FParent);
        ReadComponentData(*child);
    } catch (...) {
        // A component that could not be read whole does not stay.
        if (child->Owner() == owner)
            owner->RemoveComponent(child).reset();
        throw;
    }
    return child;
}

void TReader::ReadComponents(TComponent& owner, TComponent* parent, const TReadComponentsProc& proc)
{
    Operation operation(*this);
    SavedContext restore(FRoot, FOwner, FParent);
    FRoot = &owner;
    FOwner = &owner;
    FParent = parent;
    // Weak, because a `Loaded` called at the end may free components that were read earlier.
    std::vector<Weak<TComponent>> read;
    while (FStream.Position() < FSize) {
        // A null byte ends the sequence, as does the end of the stream. Any other byte belongs to
        // the next signature and is put back.
        if (ReadByte() == vaNull)
            break;
        FStream.Seek(-1, soCurrent);
        ReadSignature();
        read.emplace_back(ReadComponent(nullptr));
    }
    // Finished before the callbacks, so that in an outermost read `proc` gets components whose
    // references are resolved and whose `Loaded` has run. If a read fails, `proc` is not called at
    // all.
    operation.Finish();
    for (auto& component : read)
        if (TComponent* live = component.Get())
            proc(*live);
}

void TReader::ReadCollection(TCollection& collection)
{
    Operation operation(*this);
    detail::NestingGuard nesting(false);
    CheckValue(vaCollection);
    InUpdate(collection, [&] {
        // The stored items replace those present; nothing is merged.
        collection.Clear();
        while (!EndOfList()) {
            // An item may begin with its position; the items are read in order all the same.
            TValueType next = NextValue();
            // The position is read and dropped: items stored with positions 5 and 2 become items 0
            // and 1.
            if (next == vaInt8 || next == vaInt16 || next == vaInt32)
                ReadInteger();
            TCollectionItem* item = collection.Add();
            ReadListBegin();
            while (!EndOfList())
                ReadProperty(*item);
            ReadListEnd();
        }
        ReadListEnd();
    });
    operation.Finish();
}

// --- The end of a read ---------------------------------------------------------------------------------

void TReader::FinishOperation()
{
    // Moved out first, so that property setters that start a read of their own do not change the
    // list being walked.
    std::vector<Fixup> fixups = std::move(FFixups);
    FFixups.clear();
    for (const Fixup& fixup : fixups) {
        TObject* instance = fixup.Instance.Get();
        if (!instance)
            continue;
        // A name that is not found, or a component of an unsuitable class, raises no error; the
        // property keeps the value it had.
        TComponent* target = FindComponentReference(fixup.Root.Get(), fixup.Name);
        if (target && target->InheritsFrom(fixup.Prop->ObjectClass()))
            fixup.Prop->SetObject(*instance, target);
    }
    // Starts only after every reference has been handled, so `Loaded` can use the links between
    // components. The order is that of `BeginLoading`, so a component comes before the children
    // first read within it.
    std::vector<Weak<TComponent>> loaded = std::move(FLoaded);
    FLoaded.clear();
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        TComponent* component = loaded[i].Get();
        if (!component)
            continue;
        try {
            component->Loaded();
        } catch (...) {
            // These components are no longer in `FLoaded`, so `AbandonOperation` cannot reach
            // them. The loop starts at `i` because the one that threw may still have its loading
            // states set.
            for (std::size_t j = i; j < loaded.size(); ++j)
                if (TComponent* rest = loaded[j].Get()) {
                    rest->Exclude(csLoading);
                    rest->Exclude(csReading);
                }
            throw;
        }
    }
}

// Drops the queued references without resolving them and clears the loading states without calling
// `Loaded`. Components freed while the error was passing through are skipped by their empty weak
// links.
void TReader::AbandonOperation()
{
    FFixups.clear();
    for (auto& component : FLoaded)
        if (TComponent* live = component.Get()) {
            live->Exclude(csLoading);
            live->Exclude(csReading);
        }
    FLoaded.clear();
}

} // namespace fw
