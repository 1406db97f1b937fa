#pragma once

// Component streams: the binary form in which components, their published properties, nested objects,
// collections and child components are stored. Stored documents hold these bytes, so their form is fixed:
//
//     stream     = "TPF0" record
//     record     = class-name name { entry } 00 { record } 00      (names are short strings)
//     entry      = path value                                       (path: "Font.Size", say)
//     value      = tag payload, the tag one of `TValueType`
//     short str  = length byte (0..255), then that many bytes (ASCII names, written as UTF-8)
//
// Multi-byte numbers are little-endian. A nested object that is not a component has no record of its
// own: its properties follow in its owner's list under the path "Name.". A record written inside a
// property value has no signature; a stream written inside a binary value has one.
//
// The reader takes hostile bytes: every count and length is held against the bytes that remain before
// anything is allocated, nesting of values, records and streams within streams is held against
// `MaxNestingDepth`, and every failure is an EReadError (or the error of a setter that refused a value).

#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwProperties.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class TCollection;
class TComponent;
class Variant;
class TPersistent;
class TReader;
class TWriter;

/// The tag that begins every value.
FW_ENUM(TValueType, std::uint8_t,
    vaNull, ///< end marker: ends lists, property lists, child lists and collections
    vaList, ///< values up to and including an end marker
    vaInt8, ///< 1 byte, signed
    vaInt16, ///< 2 bytes, signed
    vaInt32, ///< 4 bytes, signed
    vaExtended, ///< 10 bytes, 80-bit extended precision
    vaString, ///< short 8-bit string: a length byte, the bytes
    vaIdent, ///< identifier: a short string
    vaFalse, ///< no payload
    vaTrue, ///< no payload
    vaBinary, ///< a 4-byte byte count, the bytes
    vaSet, ///< member names as short strings, closed by an empty one
    vaLString, ///< long 8-bit string: a 4-byte byte count, the bytes
    vaNil, ///< no payload
    vaCollection, ///< items closed by an end marker; each an optional integer, then its entries as a list
    vaSingle, ///< 4-byte float
    vaCurrency, ///< 8-byte integer scaled by 10000
    vaDate, ///< 8-byte double
    vaWString, ///< UTF-16: a 4-byte count of code units, the units
    vaInt64, ///< 8 bytes, signed
    vaUTF8String, ///< UTF-8: a 4-byte byte count, the bytes
    vaDouble) ///< 8-byte double

/// The four bytes that begin a stream.
inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

/// Resolves the first step of a component reference that the stream's root does not know ("Form2" in
/// "Form2.Sheet1"); null for none. The application may set one.
using TFindGlobalComponent = TComponent* (*)(UnicodeView name);
void SetFindGlobalComponent(TFindGlobalComponent finder);

/// The component that a reference names, found from `root`: its owned components by name, step by step
/// along the dots, the root itself by its name, then the global finder for the first step.
TComponent* FindComponentReference(TComponent* root, std::string_view name);
/// The name under which a reference to `component` is written, to be found again from `root`: the root's
/// own name for the root, else the names of the component and its owners below the root, joined by dots
/// ("Panel1.Button1"). Empty when one of those has no name, for then the reference cannot be found.
std::string ComponentReferenceName(const TComponent* component, const TComponent* root);

namespace detail {

/// Counts one level of nesting for as long as it lives; raises EReadError (or EWriteError) past
/// `MaxNestingDepth`.
class NestingGuard {
public:
    explicit NestingGuard(bool writing);
    ~NestingGuard();
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

} // namespace detail

/// What the reader and the writer share: the stream, the root component and the custom properties.
class TFiler {
public:
    using TReaderProc = Event<void(TReader& reader)>;
    using TWriterProc = Event<void(TWriter& writer)>;
    using TStreamProc = Event<void(TStream& stream)>;

    explicit TFiler(TStream& stream) : FStream(stream) { }
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;
    virtual ~TFiler() = default;

    TStream& Stream() const { return FStream; }
    /// The component whose stream this is; references are named and resolved from it.
    TComponent* Root() const { return FRoot; }
    void SetRoot(TComponent* root) { FRoot = root; }
    /// While writing: the object of the ancestor that corresponds to the one being written, or null.
    /// A class's `DefineProperties` compares with it to decide whether it has data.
    const TPersistent* Ancestor() const { return FAncestor; }

    /// A property that the class streams itself as one value. Writing: when `hasData`, writes the path
    /// and calls `write`, which writes exactly one value. Reading: when the entry's name is `name`
    /// (ASCII case ignored), calls `read`, which reads exactly one value.
    virtual void DefineProperty(std::string_view name, const TReaderProc& read, const TWriterProc& write, bool hasData)
        = 0;
    /// The same for a binary value: `write` fills a scratch stream that is written as one binary value,
    /// and `read` gets a stream positioned at the start of those bytes.
    virtual void DefineBinaryProperty(
        std::string_view name, const TStreamProc& read, const TStreamProc& write, bool hasData)
        = 0;

protected:
    TStream& FStream;
    TComponent* FRoot = nullptr;
    const TPersistent* FAncestor = nullptr;
};

/// Writes components, their properties and single values to a stream.
class TWriter : public TFiler {
public:
    explicit TWriter(TStream& stream) : TFiler(stream) { }

    /// The signature and the record of `root`, with its children. With an ancestor (an object of the
    /// same class), published properties equal to the ancestor's are left out.
    void WriteDescendent(TComponent& root, const TComponent* ancestor);
    /// `WriteDescendent` without an ancestor.
    void WriteRootComponent(TComponent& root) { WriteDescendent(root, nullptr); }
    /// The record of a component at the current place, without a signature.
    void WriteComponent(TComponent& component);
    void WriteSignature();
    /// The published properties that are stored and not default, then the custom ones.
    void WriteProperties(TPersistent& instance);
    /// A collection value: each item's properties as a list.
    void WriteCollection(TCollection& collection);

    void WriteValue(TValueType value);
    void WriteListBegin() { WriteValue(vaList); }
    void WriteListEnd() { WriteValue(vaNull); }
    /// The smallest of the 8-, 16-, 32- and 64-bit forms that holds the value.
    void WriteInteger(std::int64_t value);
    void WriteBoolean(bool value) { WriteValue(value ? vaTrue : vaFalse); }
    /// An identifier; "False", "True", "nil" and "Null" (ASCII case ignored) become their own tags.
    void WriteIdent(std::string_view ident);
    /// UTF-8 when that is shorter than two bytes a code unit, else UTF-16; text that is not
    /// well-formed UTF-16 (a lone surrogate) always as UTF-16, so that it survives.
    void WriteString(UnicodeView value);
    /// 8-bit text as it stands: a short string below 256 bytes, a long one otherwise.
    void WriteAnsiString(ByteView value);
    void WriteSingle(float value);
    void WriteDouble(double value);
    /// The 80-bit extended form.
    void WriteExtended(double value);
    /// A currency amount, given as the integer 10000 times the amount.
    void WriteCurrency(std::int64_t scaledValue);
    void WriteDate(double value);
    /// The names of the members present, lowest ordinal first.
    void WriteSet(std::span<const std::string_view> memberNames, const TSetBits& bits);
    template <NamedEnum E, int N> void WriteSet(const Set<E, N>& value)
    {
        TSetBits bits{};
        for (int i = 0; i < int(bits.size()); ++i)
            bits[std::size_t(i)] = value.RawWord(i);
        WriteSet(EnumNames<E>(), bits);
    }
    void WriteBinary(ByteView bytes);
    /// A variant by its kind: Unassigned as nil, Null as the null tag, integers in their smallest form,
    /// and each other kind by its own tag. EWriteError for an unsigned 64-bit value beyond the signed
    /// range, which no tag holds.
    void WriteVariant(const Variant& value);
    /// A binary value of what `writeData` writes to a scratch stream.
    void WriteBinary(const TStreamProc& writeData);
    /// Bytes that another writer made, as they stand; they must be exactly one value, so that a property
    /// can hold what a writer of its own wrote.
    void WriteRawValue(ByteView bytes) { WriteBytes(bytes.data(), bytes.size()); }
    /// A short string without a tag (names). EWriteError beyond 255 bytes.
    void WriteStr(std::string_view value);
    /// The current path prefix followed by `name`, as a short string.
    void WritePropName(std::string_view name);
    /// The prefix of property names: "Font." while the properties of a nested object are written.
    std::string_view PropPath() const { return FPropPath; }

    void DefineProperty(
        std::string_view name, const TReaderProc& read, const TWriterProc& write, bool hasData) override;
    void DefineBinaryProperty(
        std::string_view name, const TStreamProc& read, const TStreamProc& write, bool hasData) override;

protected:
    /// While set, child records are not written (every record gets an empty child list).
    bool IgnoreChildren() const { return FIgnoreChildren; }
    void SetIgnoreChildren(bool value) { FIgnoreChildren = value; }

private:
    void WriteRecord(TComponent& component, const TComponent* ancestor);
    void WriteObjectProperties(TPersistent& instance, const TPersistent* ancestor);
    void WriteProperty(TPersistent& instance, const TPropInfo& prop, const TPersistent* ancestor);
    void WriteScalar(const TPersistent& instance, const TPropInfo& prop);
    void WriteBytes(const void* data, std::size_t size);
    template <std::size_t N> void WriteBytes(const std::array<unsigned char, N>& bytes) { WriteBytes(bytes.data(), N); }

    std::string FPropPath;
    bool FIgnoreChildren = false;
};

/// Reads components, their properties and single values from a stream.
class TReader : public TFiler {
public:
    /// Told of an error in an entry. Setting `handled` goes on after the failed entry; otherwise the
    /// read fails with that error.
    using TReaderErrorEvent = Event<void(TReader& reader, UnicodeView message, bool& handled)>;
    /// Asked for the class of a record that the class registry does not know; may leave it null.
    using TFindComponentClassEvent
        = Event<void(TReader& reader, std::string_view className, ClassRef<TComponent>& componentClass)>;
    using TReadComponentsProc = Event<void(TComponent& component)>;

    explicit TReader(TStream& stream);
    ~TReader() override;

    TReaderErrorEvent OnError;
    TFindComponentClassEvent OnFindComponentClass;

    /// The owner of the components that records create (their owner's root, normally).
    TComponent* Owner() const { return FOwner; }
    void SetOwner(TComponent* owner) { FOwner = owner; }
    /// The component given to `SetParentComponent` of the components that top-level records create.
    TComponent* Parent() const { return FParent; }
    void SetParent(TComponent* parent) { FParent = parent; }

    /// Checks the signature, reads the class name and the name and ignores both, then the root's
    /// entries and children into `root`. References are resolved and `Loaded` is called at the end.
    void ReadRootComponent(TComponent& root);
    /// The same into a new component of the class that the stream names, which takes the stream's name.
    Owned<TComponent> ReadRootComponent();
    /// A record without signature. Into `component` when given (class name and name ignored);
    /// otherwise into the component of `Owner()` with the record's name and class, or into a new
    /// component of the named class that `Owner()` then owns.
    TComponent* ReadComponent(TComponent* component);
    /// Records, each with a signature, until an end marker or the end of the stream: new components
    /// owned by `owner`, given `parent`, each handed to `proc` once read.
    void ReadComponents(TComponent& owner, TComponent* parent, const TReadComponentsProc& proc);
    void ReadSignature();
    /// One entry: the path, then its value into the property that the path names.
    void ReadProperty(TPersistent& instance);
    /// A collection value into `collection`, whose items it replaces.
    void ReadCollection(TCollection& collection);

    /// The next tag, not consumed.
    TValueType NextValue();
    TValueType ReadValue();
    /// EReadError unless the next tag is `value`, which is consumed.
    void CheckValue(TValueType value);
    /// True when the next byte is an end marker, not consumed. In a list of entries that byte may be the
    /// length of the next entry's name rather than a tag.
    bool EndOfList();
    void ReadListBegin() { CheckValue(vaList); }
    void ReadListEnd() { CheckValue(vaNull); }
    /// Tags 2, 3 and 4.
    std::int32_t ReadInteger();
    /// Tags 2, 3, 4 and 19.
    std::int64_t ReadInt64();
    /// Tags 8 and 9, or the identifiers "False" and "True".
    bool ReadBoolean();
    /// Tag 7; tags 8, 9, 13 and 0 read as "False", "True", "nil" and "Null".
    std::string ReadIdent();
    /// Tags 6 and 12 (in the ANSI code page), 18 and 20.
    UnicodeString ReadString();
    /// Tags 6 and 12 as they stand, 18 and 20 converted to the ANSI code page.
    AnsiString ReadAnsiString();
    /// Any number: tags 2 to 5, 15, 16 (as the amount), 17, 19 and 21.
    double ReadFloat();
    float ReadSingle() { return static_cast<float>(ReadFloat()); }
    double ReadDouble() { return ReadFloat(); }
    /// Tag 16, as the integer 10000 times the amount.
    std::int64_t ReadCurrency();
    /// Tags 17, 21 and 5.
    double ReadDate();
    /// Tag 11 with members of the given names (ASCII case ignored); an unknown name is an EReadError.
    TSetBits ReadSet(std::span<const std::string_view> memberNames);
    template <NamedEnum E, int N = EnumCount<E>()> Set<E, N> ReadSet()
    {
        TSetBits bits = ReadSet(EnumNames<E>());
        Set<E, N> set;
        for (int i = 0; i < int(bits.size()); ++i)
            set.SetRawWord(i, bits[std::size_t(i)]);
        return set;
    }
    /// Tag 10: the bytes.
    RawByteString ReadBinary();
    /// A value as `TWriter::WriteVariant` writes it: integers take the kind of their tag, 8-bit text
    /// and extended floats read as text and double. Any other tag is an EReadError.
    Variant ReadVariant();
    /// A short string without a tag.
    std::string ReadStr();
    /// Skips one value of any tag.
    void SkipValue();
    /// The last step of the entry being read ("Left" of "Margins.Left").
    std::string_view PropName() const { return FPropName; }

    void DefineProperty(
        std::string_view name, const TReaderProc& read, const TWriterProc& write, bool hasData) override;
    void DefineBinaryProperty(
        std::string_view name, const TStreamProc& read, const TStreamProc& write, bool hasData) override;

private:
    class Operation;
    struct Fixup {
        Weak<TObject> Instance;
        const TPropInfo* Prop = nullptr;
        std::string Name;
        Weak<TComponent> Root;
    };

    void ReadComponentData(TComponent& component);
    /// The entries and children of a root record into `root`, which is root and owner meanwhile.
    void ReadRootData(TComponent& root);
    /// A record without signature whose class and name have been read: into the component of `Owner()`
    /// with that name and class, or into a new one that `Owner()` takes.
    TComponent* ReadOwnedComponent(std::string_view className, std::string_view name);
    void ReadPropertyValue(TPersistent& instance, std::string_view path);
    void ReadPropValue(TPersistent& instance, const TPropInfo& prop, std::string_view path);
    void SetComponentName(TComponent& component, std::string_view name);
    [[noreturn]] void UnknownProperty(std::string_view path);
    ClassRef<TComponent> FindComponentClass(std::string_view className);
    Owned<TComponent> CreateComponent(ClassRef<TComponent> componentClass, TComponent* owner);
    void BeginLoading(TComponent& component);
    void FinishOperation();
    void AbandonOperation();
    void ReadBytes(void* buffer, std::int64_t count);
    /// EReadError unless `count` bytes of `unitSize` each remain.
    void CheckRemaining(std::int64_t count, std::int64_t unitSize = 1);
    void SkipBytes(std::int64_t count, std::int64_t unitSize = 1);
    std::uint8_t ReadByte();
    std::int32_t ReadCount();

    TComponent* FOwner = nullptr;
    TComponent* FParent = nullptr;
    std::int64_t FSize = 0;
    std::string FPropName;
    bool FPropFound = false;
    const Exception* FDeclinedError = nullptr; ///< on its way out of nested entries, once turned down
    int FOperations = 0;
    std::vector<Fixup> FFixups;
    std::vector<Weak<TComponent>> FLoaded;
};

/// Writes the signature and the record of `root` (with its children) to the stream.
void WriteComponent(TStream& stream, TComponent& root);
/// Reads such a stream into `root`; unknown entries fail the read (give a `TReader` an `OnError` to
/// pass over them).
void ReadComponent(TStream& stream, TComponent& root);

} // namespace fw
