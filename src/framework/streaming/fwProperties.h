#pragma once

// Published properties. Each class that publishes properties declares
//
//     static void Publish(fw::Properties<TQXTabInfo>& table);
//
// and lists them there, in streaming order, after everything its ancestors publish:
//
//     void TQXTabInfo::Publish(fw::Properties<TQXTabInfo>& table)
//     {
//         table.Add("Align", &TQXTabInfo::Align).Default(qxtaLeft);
//         table.Add("Position", &TQXTabInfo::Position, &TQXTabInfo::SetPosition);
//         table.Add("Leader", &TQXTabInfo::Leader);
//     }
//
// A property reads through a public field or a const getter and writes through the field or a setter;
// without either it is read-only. Its kind follows from the value type: integers of each width, `bool`,
// named enumerations (fwEnum.h), `fw::Set` of a named enumeration, `float` and `double`, UTF-16 and 8-bit
// strings, variants (`fw::Variant`; streamed by the variant's own tags, and not while unassigned), string
// lists (a pointer or an `Owned` to a `TStrings` class; streamed as a list of strings, and not while it has
// no lines), nested persistent objects (a pointer, an `Owned`, or an object held by value; streamed inline
// under "Name."), collections (streamed as one collection value) and component references (a pointer or
// `Weak` to a component; streamed by name and resolved after loading). Adding a name that an ancestor
// published replaces that entry in its place (to change a default, say).
//
// A property of one of several slots reads and writes through a getter and a setter that take the slot's
// index first: `table.Add("Script_OnEnd", &T::FindScript, &T::SetScript, qxrsOnEnd)`.
//
// The table of a class serves component streams (fwFiler.h), undo by property name and the designer
// (`GetPropValue`, `SetPropValue`, `GetPropText`, `SetPropText`). Names are ASCII and compared without
// regard to case.

#include "framework/core/fwEnum.h"
#include "framework/core/fwException.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"
#include "framework/core/fwStringList.h"
#include "framework/core/fwVariant.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace fw {

class TPersistent;
class TCollection;
class TComponent;

/// A property that does not exist, has the wrong kind for the access, or refuses a value.
class EPropertyError : public Exception {
    using Exception::Exception;
};

/// What a property holds, and so how it is streamed.
FW_ENUM(TPropKind, std::uint8_t, pkInteger, pkBoolean, pkEnumeration, pkSet, pkFloat, pkString, pkAnsiString, pkObject,
    pkCollection, pkComponent, pkVariant, pkStringList)

/// The members of a set, as the raw words of `fw::Set`: ordinal i at bit i % 64 of word i / 64.
using TSetBits = std::array<std::uint64_t, 4>;

/// A property value without its type. Integers, enumeration ordinals and sets (the members as the bits
/// of one integer) are `int64_t`; objects, components and string lists are `TObject*`.
using TPropValue
    = std::variant<std::monostate, std::int64_t, double, bool, UnicodeString, AnsiString, TObject*, Variant>;

/// One published property of a class: its name, kind, conditions and typed access to its value on an
/// object of that class (or of a class derived from it). Access of the wrong kind raises EPropertyError.
class TPropInfo {
public:
    TPropInfo(const TPropInfo&) = delete;
    TPropInfo& operator=(const TPropInfo&) = delete;
    virtual ~TPropInfo() = default;

    std::string_view Name() const { return FName; }
    TPropKind Kind() const { return FKind; }
    /// Integers: bytes (1, 2, 4 or 8); floats: 4 or 8.
    int Size() const { return FSize; }
    bool IsSigned() const { return FSigned; }
    /// Enumerations and sets: the member names in ordinal order.
    std::span<const std::string_view> MemberNames() const { return FMembers; }
    /// Integers: the type whose registered identifier converters name values (fwIdents.h); empty for none.
    std::string_view IdentType() const { return FIdentType; }
    /// Objects, collections, component references and string lists: the class that a value must be or
    /// derive from.
    const TClassInfo* ObjectClass() const { return FObjectClass; }
    /// The name of the value's type as the designer matches property editors to it: what `Type` gave,
    /// else the class of an object value, else a name of the kind ("Integer", "Cardinal", "Int64",
    /// "Double", "Boolean", "string", "AnsiString", "Variant"; empty for enumerations and sets).
    std::string_view TypeName() const;
    bool IsReadOnly() const { return FReadOnly; }
    bool HasDefault() const { return FHasDefault; }
    /// The stored-condition: whether the property is to be streamed at all.
    bool IsStored(const TObject& obj) const { return FStored ? FStored(obj) : FStoredConst; }
    /// True when the value equals the declared default; false without one. A string list is at its
    /// default when it has no lines.
    virtual bool IsDefault(const TObject& obj) const = 0;
    /// True when the two objects (of the property's class) hold equal values; objects compare by identity,
    /// string lists by their lines (none as no lines), variants by kind and value.
    virtual bool SameValue(const TObject& a, const TObject& b) const = 0;

    /// Integers, Booleans (0 or 1) and enumerations (the ordinal). An unsigned 64-bit value beyond the
    /// signed range comes as its bit pattern.
    virtual std::int64_t GetOrdinal(const TObject& obj) const;
    /// Raises EPropertyError for a value outside the type or the enumeration. An unsigned type also takes
    /// the signed reading of its bits (a 32-bit colour given as a negative number).
    virtual void SetOrdinal(TObject& obj, std::int64_t value) const;
    virtual double GetFloat(const TObject& obj) const;
    virtual void SetFloat(TObject& obj, double value) const;
    virtual TSetBits GetSet(const TObject& obj) const;
    /// Members beyond the enumeration are dropped.
    virtual void SetSet(TObject& obj, const TSetBits& bits) const;
    virtual UnicodeString GetString(const TObject& obj) const;
    virtual void SetString(TObject& obj, UnicodeView value) const;
    virtual AnsiString GetAnsiString(const TObject& obj) const;
    virtual void SetAnsiString(TObject& obj, ByteView value) const;
    /// Objects, collections, component references and string lists; null when unassigned.
    virtual TObject* GetObject(const TObject& obj) const;
    /// Raises EInvalidCast for a value that is not of `ObjectClass`.
    virtual void SetObject(TObject& obj, TObject* value) const;
    virtual Variant GetVariant(const TObject& obj) const;
    virtual void SetVariant(TObject& obj, const Variant& value) const;
    /// String lists: gives the setter a list of the property's class that holds these lines (no objects),
    /// or, without a setter, replaces the lines of the list that the getter gives.
    virtual void SetStrings(TObject& obj, const TStrings& lines) const;

protected:
    TPropInfo() = default;
    [[noreturn]] void WrongKind(std::string_view access) const;
    [[noreturn]] void ReadOnlyError() const;
    void CheckOrdinalRange(std::int64_t value) const;
    void CheckObjectClass(const TObject* value) const;

    std::string FName;
    TPropKind FKind = pkInteger;
    int FSize = 0;
    bool FSigned = true;
    bool FReadOnly = false;
    bool FHasDefault = false;
    bool FStoredConst = true;
    std::span<const std::string_view> FMembers;
    std::string FIdentType;
    std::string FTypeName;
    const TClassInfo* FObjectClass = nullptr;
    std::function<bool(const TObject&)> FStored;

    template <class> friend class Properties;
};

/// The published properties of a class in streaming order, ancestors first; empty for a class that
/// publishes nothing. The table is built on first use and lives as long as the program.
std::span<const TPropInfo* const> PublishedProperties(const TClassInfo* info);
/// The published property of that name (ASCII case ignored), or null.
const TPropInfo* FindProperty(const TClassInfo* info, std::string_view name);

// Access by name. A path may lead through nested objects ("VisibleBorders.Left"); an unknown name, or a
// step through a nil or non-object property, raises EPropertyError. Values go through the setters.

TPropValue GetPropValue(const TObject& obj, std::string_view path);
/// Takes the alternative that fits the kind; a string for a property of another kind is read as its
/// text form (`SetPropText`). A variant takes any alternative as that value (a string as text, none as
/// unassigned); a string list takes the lines of another list. A value that does not fit raises
/// EPropertyError.
void SetPropValue(TObject& obj, std::string_view path, const TPropValue& value);
/// The value as the designer shows it: integers in decimal or as their identifier, Booleans "True" or
/// "False", enumeration members by name, sets as "[a,b]", floats in their shortest exact form, objects
/// as "(ClassName)", component references by name, string lists as their lines each ended by CR LF,
/// variants as their text with "." for decimals ("Null" for Null, nothing while unassigned).
UnicodeString GetPropText(const TObject& obj, std::string_view path);
/// Reads the text form back; text that is not a value of the kind raises EConvertError. Objects cannot
/// be set as text; a component reference is found by name from the object's root component; a string
/// list takes the lines of the text. A variant keeps its kind: the text is converted to it, except that
/// a text, Null (but for the text "Null") or unassigned variant becomes text, and no text unassigns it.
void SetPropText(TObject& obj, std::string_view path, UnicodeView text);

namespace detail {

template <class V> struct IsSetType : std::false_type {
};
template <class E, int N> struct IsSetType<Set<E, N>> : std::true_type {
    using Enum = E;
};

// Getters and fields are read into one of the value types that a property can have.
inline UnicodeString NormalizeValue(UnicodeView s)
{
    return UnicodeString(s);
}
inline AnsiString NormalizeValue(ByteView s)
{
    return AnsiString(s);
}
template <class X> X* NormalizeValue(X* p)
{
    return p;
}
template <class X> X* NormalizeValue(const X* p)
{
    return const_cast<X*>(p);
}
template <class X, class D> X* NormalizeValue(const std::unique_ptr<X, D>& p)
{
    return p.get();
}
template <class X> X* NormalizeValue(const Weak<X>& p)
{
    return p.Get();
}
template <class X>
requires std::is_class_v<X> && std::derived_from<X, TObject> X* NormalizeValue(const X& x)
{
    return const_cast<X*>(&x);
}
template <class X>
requires std::is_arithmetic_v<X> || std::is_enum_v<X> || IsSetType<X>::value X NormalizeValue(X x)
{
    return x;
}
template <class X>
requires std::same_as<X, Variant> Variant NormalizeValue(const X& x)
{
    return x;
}

/// Of string-list properties, where the class of the list is not known.
bool SameLines(const TObject* a, const TObject* b);
bool HasLines(const TObject* list);

/// The classes' tables, as BuildPublished leaves them in the class info.
struct PublishedTable {
    std::vector<const TPropInfo*> List;
    std::vector<std::unique_ptr<TPropInfo>> Own;
};

/// The table of the class or of its nearest ancestor that publishes; built on first use.
const PublishedTable* PublishedOf(const TClassInfo* info);
bool IsIdentifier(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

template <class V> constexpr TPropKind KindOf()
{
    if constexpr (std::is_same_v<V, bool>)
        return pkBoolean;
    else if constexpr (std::is_enum_v<V>) {
        static_assert(NamedEnum<V>, "an enumeration property needs a named enumeration (FW_ENUM)");
        return pkEnumeration;
    } else if constexpr (IsSetType<V>::value) {
        static_assert(NamedEnum<typename IsSetType<V>::Enum>, "a set property needs a named enumeration");
        return pkSet;
    } else if constexpr (std::is_integral_v<V>)
        return pkInteger;
    else if constexpr (std::is_floating_point_v<V>)
        return pkFloat;
    else if constexpr (std::is_same_v<V, UnicodeString>)
        return pkString;
    else if constexpr (std::is_same_v<V, AnsiString>)
        return pkAnsiString;
    else if constexpr (std::is_same_v<V, Variant>)
        return pkVariant;
    else if constexpr (std::is_pointer_v<V>) {
        using X = std::remove_cv_t<std::remove_pointer_t<V>>;
        if constexpr (std::is_base_of_v<TComponent, X>)
            return pkComponent;
        else if constexpr (std::is_base_of_v<TCollection, X>)
            return pkCollection;
        else if constexpr (std::is_base_of_v<TStrings, X>)
            return pkStringList;
        else {
            static_assert(std::is_base_of_v<TPersistent, X>, "an object property needs a persistent class");
            return pkObject;
        }
    } else
        static_assert(sizeof(V) == 0, "this type cannot be published");
}

} // namespace detail

/// A property of class T with value type V, as `Properties<T>::Add` makes it; its `Default`, `Stored`
/// and `Idents` set the conditions and return it again.
template <class T, class V> class TPropDef final : public TPropInfo {
public:
    using Getter = std::function<V(const T&)>;
    using Setter = std::function<void(T&, const V&)>;

    TPropDef(std::string_view name, Getter get, Setter set) : FGet(std::move(get)), FSet(std::move(set))
    {
        FName = name;
        FKind = detail::KindOf<V>();
        FReadOnly = !FSet;
        if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
            FSize = static_cast<int>(sizeof(V));
            FSigned = std::is_signed_v<V>;
        }
        if constexpr (std::is_enum_v<V>)
            FMembers = EnumNames<V>();
        if constexpr (detail::IsSetType<V>::value)
            FMembers = EnumNames<typename detail::IsSetType<V>::Enum>();
        if constexpr (std::is_pointer_v<V>)
            FObjectClass = std::remove_cv_t<std::remove_pointer_t<V>>::StaticClass();
    }

    /// The value that is not streamed. Without one an integer, enumeration, set, Boolean or float is
    /// streamed whenever it is stored, and a string whenever it is not empty.
    TPropDef& Default(V value) requires(!std::is_pointer_v<V>)
    {
        FDefault = std::move(value);
        FHasDefault = true;
        return *this;
    }
    /// A constant stored-condition: `Stored(false)` keeps the property out of streams.
    TPropDef& Stored(bool stored)
    {
        FStored = nullptr;
        FStoredConst = stored;
        return *this;
    }
    /// The stored-condition as a const member function of the class (or an ancestor) that answers it.
    template <class C>
    requires std::is_base_of_v<C, T> TPropDef& Stored(bool (C::*predicate)() const)
    {
        FStored = [predicate](const TObject& obj) { return (static_cast<const T&>(obj).*predicate)(); };
        return *this;
    }
    /// The stored-condition as a Boolean field.
    template <class C>
    requires std::is_base_of_v<C, T> TPropDef& Stored(bool C::*field)
    {
        FStored = [field](const TObject& obj) { return static_cast<const T&>(obj).*field; };
        return *this;
    }
    /// Integers: name values with the identifier converters registered for `identType` (fwIdents.h).
    TPropDef& Idents(std::string_view identType) requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
    {
        FIdentType = identType;
        return *this;
    }

    /// Names the value's type for the designer where the C++ type is an alias of a plain one (a length
    /// in style units that is an `int32_t`, say).
    TPropDef& Type(std::string_view typeName)
    {
        FTypeName = typeName;
        return *this;
    }

    bool IsDefault(const TObject& obj) const override
    {
        if constexpr (IsStringList)
            return !detail::HasLines(Get(obj));
        else if constexpr (std::is_pointer_v<V>)
            return false;
        else
            return FHasDefault && Get(obj) == FDefault;
    }
    bool SameValue(const TObject& a, const TObject& b) const override
    {
        if constexpr (IsStringList)
            return detail::SameLines(Get(a), Get(b));
        else
            return Get(a) == Get(b);
    }

    std::int64_t GetOrdinal(const TObject& obj) const override
    {
        if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
            return static_cast<std::int64_t>(Get(obj));
        else
            WrongKind("an ordinal");
    }
    void SetOrdinal(TObject& obj, std::int64_t value) const override
    {
        if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
            CheckOrdinalRange(value);
            Put(obj, static_cast<V>(value));
        } else
            WrongKind("an ordinal");
    }
    double GetFloat(const TObject& obj) const override
    {
        if constexpr (std::is_floating_point_v<V>)
            return static_cast<double>(Get(obj));
        else
            WrongKind("a float");
    }
    void SetFloat(TObject& obj, double value) const override
    {
        if constexpr (std::is_floating_point_v<V>)
            Put(obj, static_cast<V>(value));
        else
            WrongKind("a float");
    }
    TSetBits GetSet(const TObject& obj) const override
    {
        if constexpr (detail::IsSetType<V>::value) {
            V set = Get(obj);
            TSetBits bits{};
            for (int i = 0; i < int(bits.size()); ++i)
                bits[std::size_t(i)] = set.RawWord(i);
            return bits;
        } else
            WrongKind("a set");
    }
    void SetSet(TObject& obj, const TSetBits& bits) const override
    {
        if constexpr (detail::IsSetType<V>::value) {
            V set;
            for (int i = 0; i < int(bits.size()); ++i)
                set.SetRawWord(i, bits[std::size_t(i)]);
            Put(obj, set);
        } else
            WrongKind("a set");
    }
    UnicodeString GetString(const TObject& obj) const override
    {
        if constexpr (std::is_same_v<V, UnicodeString>)
            return Get(obj);
        else
            WrongKind("a string");
    }
    void SetString(TObject& obj, UnicodeView value) const override
    {
        if constexpr (std::is_same_v<V, UnicodeString>)
            Put(obj, UnicodeString(value));
        else
            WrongKind("a string");
    }
    AnsiString GetAnsiString(const TObject& obj) const override
    {
        if constexpr (std::is_same_v<V, AnsiString>)
            return Get(obj);
        else
            WrongKind("an 8-bit string");
    }
    void SetAnsiString(TObject& obj, ByteView value) const override
    {
        if constexpr (std::is_same_v<V, AnsiString>)
            Put(obj, AnsiString(value));
        else
            WrongKind("an 8-bit string");
    }
    TObject* GetObject(const TObject& obj) const override
    {
        if constexpr (std::is_pointer_v<V>)
            return Get(obj);
        else
            WrongKind("an object");
    }
    void SetObject(TObject& obj, TObject* value) const override
    {
        if constexpr (std::is_pointer_v<V>) {
            CheckObjectClass(value);
            Put(obj, static_cast<V>(value));
        } else
            WrongKind("an object");
    }
    Variant GetVariant(const TObject& obj) const override
    {
        if constexpr (std::is_same_v<V, Variant>)
            return Get(obj);
        else
            WrongKind("a variant");
    }
    void SetVariant(TObject& obj, const Variant& value) const override
    {
        if constexpr (std::is_same_v<V, Variant>)
            Put(obj, value);
        else
            WrongKind("a variant");
    }
    void SetStrings(TObject& obj, const TStrings& lines) const override
    {
        if constexpr (IsStringList) {
            using X = std::remove_cv_t<std::remove_pointer_t<V>>;
            if (FSet) {
                auto copy = Make<X>();
                copy->Assign(lines);
                Put(obj, copy.get());
            } else if (V own = Get(obj))
                own->Assign(lines);
            else
                ReadOnlyError();
        } else
            WrongKind("a string list");
    }

private:
    static constexpr bool IsStringList = detail::KindOf<V>() == pkStringList;

    V Get(const TObject& obj) const { return FGet(static_cast<const T&>(obj)); }
    void Put(TObject& obj, const V& value) const
    {
        if (!FSet)
            ReadOnlyError();
        FSet(static_cast<T&>(obj), value);
    }

    Getter FGet;
    Setter FSet;
    std::conditional_t<std::is_pointer_v<V>, std::monostate, V> FDefault{};
};

/// The table that a class's `Publish` fills: it starts with what the ancestors publish.
template <class T> class Properties {
public:
    Properties(detail::PublishedTable& table, const detail::PublishedTable* inherited) : FTable(table)
    {
        if (inherited)
            FTable.List = inherited->List;
    }
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    /// A property read through a field or a const getter. A field whose type takes the value (a number,
    /// a string, a set, a `Weak`) is also written through; anything else is read-only.
    template <class A>
    requires std::is_member_pointer_v<A>
    auto& Add(std::string_view name, A access)
    {
        using V = decltype(detail::NormalizeValue(std::invoke(access, std::declval<const T&>())));
        typename TPropDef<T, V>::Setter set;
        if constexpr (std::is_member_object_pointer_v<A> && requires(T & obj, const V& v) {
                          std::invoke(access, obj) = v;
                      })
            set = [access](T& obj, const V& value) { std::invoke(access, obj) = value; };
        return Emplace<V>(name, MakeGetter<V>(access), std::move(set));
    }

    /// A property read through a field or a const getter and written through a setter.
    template <class A, class S>
    requires std::is_member_pointer_v<A> && std::is_member_function_pointer_v<S>
    auto& Add(std::string_view name, A access, S setter)
    {
        using V = decltype(detail::NormalizeValue(std::invoke(access, std::declval<const T&>())));
        static_assert(std::is_invocable_v<S, T&, const V&>, "the setter does not take the getter's value");
        typename TPropDef<T, V>::Setter set = [setter](T& obj, const V& value) { std::invoke(setter, obj, value); };
        return Emplace<V>(name, MakeGetter<V>(access), std::move(set));
    }

    /// A property of slot `index`: the const getter and the setter take the index before the value.
    template <class G, class S, class I>
    requires std::is_member_function_pointer_v<G> && std::is_member_function_pointer_v<S>
    auto& Add(std::string_view name, G getter, S setter, I index)
    {
        using V = decltype(detail::NormalizeValue(std::invoke(getter, std::declval<const T&>(), index)));
        static_assert(std::is_invocable_v<S, T&, I, const V&>, "the setter does not take the getter's value");
        typename TPropDef<T, V>::Getter get
            = [getter, index](const T& obj) -> V { return detail::NormalizeValue(std::invoke(getter, obj, index)); };
        typename TPropDef<T, V>::Setter set
            = [setter, index](T& obj, const V& value) { std::invoke(setter, obj, index, value); };
        return Emplace<V>(name, std::move(get), std::move(set));
    }

private:
    template <class V, class A> static typename TPropDef<T, V>::Getter MakeGetter(A access)
    {
        return [access](const T& obj) -> V { return detail::NormalizeValue(std::invoke(access, obj)); };
    }

    template <class V>
    TPropDef<T, V>& Emplace(
        std::string_view name, typename TPropDef<T, V>::Getter get, typename TPropDef<T, V>::Setter set)
    {
        // Building the table in the same translation unit as Publish keeps the builder instantiated there.
        (void)&BuildPublished<T>;
        if (!detail::IsIdentifier(name))
            throw EPropertyError("Invalid property name \"" + std::string(name) + "\"");
        auto def = std::make_unique<TPropDef<T, V>>(name, std::move(get), std::move(set));
        TPropDef<T, V>& result = *def;
        bool replaced = false;
        for (auto& entry : FTable.List)
            if (detail::SameName(entry->Name(), name)) {
                entry = def.get();
                replaced = true;
            }
        if (!replaced)
            FTable.List.push_back(def.get());
        FTable.Own.push_back(std::move(def));
        return result;
    }

    detail::PublishedTable& FTable;
};

template <class C> const void* BuildPublished(const TClassInfo& info)
{
    auto table = std::make_unique<detail::PublishedTable>();
    Properties<C> properties(*table, detail::PublishedOf(info.Parent));
    C::Publish(properties);
    return table.release();
}

} // namespace fw
