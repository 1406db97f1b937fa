#include "framework/streaming/fwProperties.h"

#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwIdents.h"

#include <atomic>
#include <charconv>
#include <limits>
#include <mutex>

namespace fw {

// --- Tables --------------------------------------------------------------------------------------------

namespace detail {

bool IsIdentifier(std::string_view name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(c >= '0' && c <= '9' && i > 0))
            return false;
    }
    return true;
}

bool SameName(std::string_view a, std::string_view b)
{
    return SameAsciiText(a, b);
}

const PublishedTable* PublishedOf(const TClassInfo* info)
{
    // Tables are built once per class, possibly by several threads at once; building a class's table
    // builds its ancestors' first, under the same lock.
    static std::recursive_mutex lock;
    for (; info; info = info->Parent) {
        if (!info->MakePublished)
            continue;
        std::atomic_ref<const void*> published(info->Published);
        if (const void* table = published.load(std::memory_order_acquire))
            return static_cast<const PublishedTable*>(table);
        std::lock_guard guard(lock);
        if (!published.load(std::memory_order_relaxed))
            published.store(info->MakePublished(*info), std::memory_order_release);
        return static_cast<const PublishedTable*>(published.load(std::memory_order_relaxed));
    }
    return nullptr;
}

bool HasLines(const TObject* list)
{
    const auto* lines = static_cast<const TStrings*>(list);
    return lines && lines->Count() > 0;
}

bool SameLines(const TObject* a, const TObject* b)
{
    if (a == b)
        return true;
    const auto* left = static_cast<const TStrings*>(a);
    const auto* right = static_cast<const TStrings*>(b);
    if (!left || !right)
        return !HasLines(left ? left : right);
    return left->Equals(*right);
}

} // namespace detail

std::string_view TPropInfo::TypeName() const
{
    if (!FTypeName.empty())
        return FTypeName;
    if (FObjectClass)
        return FObjectClass->Name;
    switch (FKind) {
    case pkInteger:
        if (FSize == 8)
            return "Int64";
        return FSigned || FSize < 4 ? "Integer" : "Cardinal";
    case pkFloat:
        return "Double";
    case pkBoolean:
        return "Boolean";
    case pkString:
        return "string";
    case pkAnsiString:
        return "AnsiString";
    case pkVariant:
        return "Variant";
    default:
        return {};
    }
}

std::span<const TPropInfo* const> PublishedProperties(const TClassInfo* info)
{
    const detail::PublishedTable* table = detail::PublishedOf(info);
    if (!table)
        return {};
    return table->List;
}

const TPropInfo* FindProperty(const TClassInfo* info, std::string_view name)
{
    for (const TPropInfo* prop : PublishedProperties(info))
        if (detail::SameName(prop->Name(), name))
            return prop;
    return nullptr;
}

// --- TPropInfo -----------------------------------------------------------------------------------------

void TPropInfo::WrongKind(std::string_view access) const
{
    throw EPropertyError("Property " + std::string(FName) + " is not " + std::string(access));
}

void TPropInfo::ReadOnlyError() const
{
    throw EPropertyError("Property " + std::string(FName) + " is read-only");
}

void TPropInfo::CheckOrdinalRange(std::int64_t value) const
{
    bool ok = true;
    if (FKind == pkBoolean)
        ok = value == 0 || value == 1;
    else if (FKind == pkEnumeration)
        ok = value >= 0 && value < static_cast<std::int64_t>(FMembers.size());
    else if (FSize < 8) {
        int bits = FSize * 8;
        std::int64_t low = -(std::int64_t(1) << (bits - 1));
        std::int64_t high = FSigned ? (std::int64_t(1) << (bits - 1)) - 1 : (std::int64_t(1) << bits) - 1;
        ok = value >= low && value <= high;
    }
    if (!ok)
        throw EPropertyError(
            "The value " + std::to_string(value) + " is out of range for property " + std::string(FName));
}

void TPropInfo::CheckObjectClass(const TObject* value) const
{
    if (value && FObjectClass && !value->InheritsFrom(FObjectClass))
        RaiseInvalidCast(value->ClassName(), FObjectClass->Name);
}

std::int64_t TPropInfo::GetOrdinal(const TObject&) const
{
    WrongKind("an ordinal");
}
void TPropInfo::SetOrdinal(TObject&, std::int64_t) const
{
    WrongKind("an ordinal");
}
double TPropInfo::GetFloat(const TObject&) const
{
    WrongKind("a float");
}
void TPropInfo::SetFloat(TObject&, double) const
{
    WrongKind("a float");
}
TSetBits TPropInfo::GetSet(const TObject&) const
{
    WrongKind("a set");
}
void TPropInfo::SetSet(TObject&, const TSetBits&) const
{
    WrongKind("a set");
}
UnicodeString TPropInfo::GetString(const TObject&) const
{
    WrongKind("a string");
}
void TPropInfo::SetString(TObject&, UnicodeView) const
{
    WrongKind("a string");
}
AnsiString TPropInfo::GetAnsiString(const TObject&) const
{
    WrongKind("an 8-bit string");
}
void TPropInfo::SetAnsiString(TObject&, ByteView) const
{
    WrongKind("an 8-bit string");
}
TObject* TPropInfo::GetObject(const TObject&) const
{
    WrongKind("an object");
}
void TPropInfo::SetObject(TObject&, TObject*) const
{
    WrongKind("an object");
}
Variant TPropInfo::GetVariant(const TObject&) const
{
    WrongKind("a variant");
}
void TPropInfo::SetVariant(TObject&, const Variant&) const
{
    WrongKind("a variant");
}
void TPropInfo::SetStrings(TObject&, const TStrings&) const
{
    WrongKind("a string list");
}

// --- Access by name ------------------------------------------------------------------------------------

namespace {

struct Target {
    TObject* Object;
    const TPropInfo* Prop;
};

Target Resolve(const TObject& obj, std::string_view path)
{
    auto* current = const_cast<TObject*>(&obj);
    std::string_view rest = path;
    while (true) {
        std::size_t dot = rest.find('.');
        std::string_view step = rest.substr(0, dot);
        const TPropInfo* prop = step.empty() ? nullptr : FindProperty(current->ClassType(), step);
        if (!prop)
            throw EPropertyError("Property " + std::string(path) + " does not exist");
        if (dot == std::string_view::npos)
            return {current, prop};
        TObject* next = prop->Kind() == pkObject ? prop->GetObject(*current) : nullptr;
        if (!next)
            throw EPropertyError("Property " + std::string(path) + " does not exist");
        current = next;
        rest.remove_prefix(dot + 1);
    }
}

std::int64_t OrdinalForIdent(const TPropInfo& prop, std::int64_t value)
{
    return prop.Size() == 4 && !prop.IsSigned() ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value)) : value;
}

UnicodeString SetText(const TPropInfo& prop, const TSetBits& bits)
{
    std::string text = "[";
    auto names = prop.MemberNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (bits[i / 64] >> (i % 64) & 1) {
            if (text.size() > 1)
                text += ',';
            text += names[i];
        }
    text += ']';
    return Utf8ToUnicode(text);
}

TSetBits ParseSet(const TPropInfo& prop, std::string_view text)
{
    std::string trimmed = Trim(AnsiString(text));
    std::string_view body = trimmed;
    if (body.size() >= 2 && body.front() == '[' && body.back() == ']')
        body = body.substr(1, body.size() - 2);
    TSetBits bits{};
    auto names = prop.MemberNames();
    while (!Trim(AnsiString(body)).empty()) {
        std::size_t comma = body.find(',');
        std::string name = Trim(AnsiString(body.substr(0, comma)));
        std::size_t i = 0;
        while (i < names.size() && !detail::SameName(names[i], name))
            ++i;
        if (i == names.size())
            throw EConvertError("\"" + name + "\" is not a member of the set of property " + std::string(prop.Name()));
        bits[i / 64] |= std::uint64_t(1) << (i % 64);
        if (comma == std::string_view::npos)
            break;
        body.remove_prefix(comma + 1);
    }
    return bits;
}

std::string FloatText(const TPropInfo& prop, double value)
{
    char buffer[64];
    auto result = prop.Size() == 4 ? std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(value))
                                   : std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

/// Variants show and read their values with the conventions that do not depend on the locale, as floats do.
const TFormatSettings& VariantTextSettings()
{
    static const TFormatSettings settings;
    return settings;
}

UnicodeString VariantText(const Variant& value)
{
    if (value.IsUnassigned())
        return {};
    if (value.IsNull())
        return u"Null";
    return value.AsString(VariantTextSettings());
}

Variant VariantFromText(const Variant& current, UnicodeView text)
{
    if (Trim(text).empty())
        return {};
    if (current.IsNull() && SameText(Trim(text), u"Null"))
        return current;
    if (current.IsUnassignedOrNull() || current.IsText())
        return Variant(text);
    return Variant(Trim(text)).ConvertTo(current.Kind(), VariantTextSettings());
}

TComponent* RootOf(TObject& obj)
{
    auto* component = dynamic_cast<TComponent*>(&obj);
    while (component && component->Owner())
        component = component->Owner();
    return component;
}

} // namespace

TPropValue GetPropValue(const TObject& obj, std::string_view path)
{
    auto [target, prop] = Resolve(obj, path);
    switch (prop->Kind()) {
    case pkInteger:
    case pkEnumeration:
        return prop->GetOrdinal(*target);
    case pkBoolean:
        return prop->GetOrdinal(*target) != 0;
    case pkSet: {
        TSetBits bits = prop->GetSet(*target);
        if (bits[1] || bits[2] || bits[3])
            throw EPropertyError("The set of property " + std::string(path) + " has members beyond 64");
        return static_cast<std::int64_t>(bits[0]);
    }
    case pkFloat:
        return prop->GetFloat(*target);
    case pkString:
        return prop->GetString(*target);
    case pkAnsiString:
        return prop->GetAnsiString(*target);
    case pkObject:
    case pkCollection:
    case pkComponent:
    case pkStringList:
        return prop->GetObject(*target);
    case pkVariant:
        return prop->GetVariant(*target);
    }
    return {};
}

void SetPropValue(TObject& obj, std::string_view path, const TPropValue& value)
{
    auto [target, prop] = Resolve(obj, path);
    if (prop->Kind() == pkVariant) {
        prop->SetVariant(*target,
            std::visit(
                [](const auto& v) -> Variant {
                    using A = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<A, std::monostate>)
                        return {};
                    else if constexpr (std::is_same_v<A, AnsiString>)
                        return Variant(AnsiToUnicode(v));
                    else if constexpr (std::is_same_v<A, TObject*>)
                        throw EPropertyError("A variant cannot hold an object");
                    else
                        return Variant(v);
                },
                value));
        return;
    }
    if (auto* text = std::get_if<UnicodeString>(&value); text && prop->Kind() != pkString) {
        if (prop->Kind() == pkAnsiString)
            prop->SetAnsiString(*target, UnicodeToAnsi(*text));
        else
            SetPropText(obj, path, *text);
        return;
    }
    auto mismatch
        = [&]() -> EPropertyError { return EPropertyError("The value does not fit property " + std::string(path)); };
    switch (prop->Kind()) {
    case pkInteger:
    case pkEnumeration:
    case pkBoolean:
        if (auto* i = std::get_if<std::int64_t>(&value))
            prop->SetOrdinal(*target, *i);
        else if (auto* b = std::get_if<bool>(&value); b && prop->Kind() == pkBoolean)
            prop->SetOrdinal(*target, *b ? 1 : 0);
        else
            throw mismatch();
        return;
    case pkSet:
        if (auto* i = std::get_if<std::int64_t>(&value))
            prop->SetSet(*target, TSetBits{static_cast<std::uint64_t>(*i), 0, 0, 0});
        else
            throw mismatch();
        return;
    case pkFloat:
        if (auto* d = std::get_if<double>(&value))
            prop->SetFloat(*target, *d);
        else if (auto* i = std::get_if<std::int64_t>(&value))
            prop->SetFloat(*target, static_cast<double>(*i));
        else
            throw mismatch();
        return;
    case pkString:
        if (auto* s = std::get_if<UnicodeString>(&value))
            prop->SetString(*target, *s);
        else if (auto* a = std::get_if<AnsiString>(&value))
            prop->SetString(*target, AnsiToUnicode(*a));
        else
            throw mismatch();
        return;
    case pkAnsiString:
        if (auto* a = std::get_if<AnsiString>(&value))
            prop->SetAnsiString(*target, *a);
        else
            throw mismatch();
        return;
    case pkObject:
    case pkCollection:
    case pkComponent:
        if (auto* o = std::get_if<TObject*>(&value))
            prop->SetObject(*target, *o);
        else if (std::holds_alternative<std::monostate>(value))
            prop->SetObject(*target, nullptr);
        else
            throw mismatch();
        return;
    case pkStringList:
        if (auto* o = std::get_if<TObject*>(&value); o && *o && (*o)->InheritsFrom(TStrings::StaticClass()))
            prop->SetStrings(*target, static_cast<const TStrings&>(**o));
        else if (std::holds_alternative<std::monostate>(value) || (o && !*o))
            prop->SetStrings(*target, TStringList());
        else
            throw mismatch();
        return;
    case pkVariant:
        return;
    }
}

UnicodeString GetPropText(const TObject& obj, std::string_view path)
{
    auto [target, prop] = Resolve(obj, path);
    switch (prop->Kind()) {
    case pkInteger: {
        std::int64_t value = prop->GetOrdinal(*target);
        std::string ident;
        std::int64_t pattern = OrdinalForIdent(*prop, value);
        if (!prop->IdentType().empty() && pattern >= std::numeric_limits<std::int32_t>::min()
            && pattern <= std::numeric_limits<std::int32_t>::max()
            && IntToIdent(prop->IdentType(), static_cast<std::int32_t>(pattern), ident))
            return Utf8ToUnicode(ident);
        if (prop->Size() == 8 && !prop->IsSigned())
            return Utf8ToUnicode(std::to_string(static_cast<std::uint64_t>(value)));
        return IntToStr(value);
    }
    case pkBoolean:
        return prop->GetOrdinal(*target) ? u"True" : u"False";
    case pkEnumeration: {
        std::int64_t ordinal = prop->GetOrdinal(*target);
        auto names = prop->MemberNames();
        return ordinal >= 0 && ordinal < std::int64_t(names.size()) ? Utf8ToUnicode(names[std::size_t(ordinal)])
                                                                    : IntToStr(ordinal);
    }
    case pkSet:
        return SetText(*prop, prop->GetSet(*target));
    case pkFloat:
        return Utf8ToUnicode(FloatText(*prop, prop->GetFloat(*target)));
    case pkString:
        return prop->GetString(*target);
    case pkAnsiString:
        return AnsiToUnicode(prop->GetAnsiString(*target));
    case pkObject:
    case pkCollection: {
        TObject* value = prop->GetObject(*target);
        return value ? u"(" + Utf8ToUnicode(value->ClassName()) + u")" : UnicodeString();
    }
    case pkComponent: {
        auto* value = static_cast<TComponent*>(prop->GetObject(*target));
        return value ? Utf8ToUnicode(ComponentReferenceName(value, RootOf(*target))) : UnicodeString();
    }
    case pkStringList: {
        auto* value = static_cast<const TStrings*>(prop->GetObject(*target));
        if (!value)
            return {};
        UnicodeString text;
        for (int i = 0; i < value->Count(); ++i)
            text.append(value->Get(i)).append(u"\r\n");
        return text;
    }
    case pkVariant:
        return VariantText(prop->GetVariant(*target));
    }
    return {};
}

void SetPropText(TObject& obj, std::string_view path, UnicodeView text)
{
    auto [target, prop] = Resolve(obj, path);
    std::string utf8 = UnicodeToUtf8(Trim(text));
    auto invalid = [&]() -> EConvertError {
        return EConvertError("\"" + utf8 + "\" is not a valid value of property " + std::string(path));
    };
    switch (prop->Kind()) {
    case pkInteger: {
        std::int32_t identValue = 0;
        if (!prop->IdentType().empty() && IdentToInt(prop->IdentType(), utf8, identValue)) {
            prop->SetOrdinal(*target, identValue);
            return;
        }
        std::optional<std::int64_t> value = TryStrToInt64(ByteView(utf8));
        if (!value && prop->Size() == 8 && !prop->IsSigned()) {
            std::uint64_t big = 0;
            auto [end, ec] = std::from_chars(utf8.data(), utf8.data() + utf8.size(), big);
            if (ec == std::errc() && end == utf8.data() + utf8.size())
                value = static_cast<std::int64_t>(big);
        }
        if (!value)
            throw invalid();
        prop->SetOrdinal(*target, *value);
        return;
    }
    case pkBoolean:
        if (detail::SameName(utf8, "True"))
            prop->SetOrdinal(*target, 1);
        else if (detail::SameName(utf8, "False"))
            prop->SetOrdinal(*target, 0);
        else
            throw invalid();
        return;
    case pkEnumeration: {
        auto names = prop->MemberNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (detail::SameName(names[i], utf8)) {
                prop->SetOrdinal(*target, static_cast<std::int64_t>(i));
                return;
            }
        throw invalid();
    }
    case pkSet:
        prop->SetSet(*target, ParseSet(*prop, utf8));
        return;
    case pkFloat: {
        std::optional<double> value = TryStrToFloat(ByteView(utf8));
        if (!value)
            throw invalid();
        prop->SetFloat(*target, *value);
        return;
    }
    case pkString:
        prop->SetString(*target, text);
        return;
    case pkAnsiString:
        prop->SetAnsiString(*target, UnicodeToAnsi(text));
        return;
    case pkObject:
    case pkCollection:
        throw EPropertyError("Property " + std::string(path) + " holds an object and cannot be set as text");
    case pkComponent: {
        if (utf8.empty()) {
            prop->SetObject(*target, nullptr);
            return;
        }
        TComponent* found = FindComponentReference(RootOf(*target), utf8);
        if (!found)
            throw invalid();
        prop->SetObject(*target, found);
        return;
    }
    case pkStringList: {
        TStringList lines;
        lines.SetText(text);
        prop->SetStrings(*target, lines);
        return;
    }
    case pkVariant:
        try {
            prop->SetVariant(*target, VariantFromText(prop->GetVariant(*target), text));
        } catch (const EOverflow&) {
            throw invalid();
        }
        return;
    }
}

} // namespace fw
