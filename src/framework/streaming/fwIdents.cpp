#include "framework/streaming/fwIdents.h"

#include "framework/streaming/fwProperties.h"

#include <mutex>
#include <vector>

namespace fw {

namespace {

constexpr std::int32_t SystemColor(int index)
{
    return static_cast<std::int32_t>(0xFF000000u + static_cast<std::uint32_t>(index));
}

constexpr TIdentMapEntry ColorIdents[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
    {SystemColor(0), "clScrollBar"},
    {SystemColor(1), "clBackground"},
    {SystemColor(2), "clActiveCaption"},
    {SystemColor(3), "clInactiveCaption"},
    {SystemColor(4), "clMenu"},
    {SystemColor(5), "clWindow"},
    {SystemColor(6), "clWindowFrame"},
    {SystemColor(7), "clMenuText"},
    {SystemColor(8), "clWindowText"},
    {SystemColor(9), "clCaptionText"},
    {SystemColor(10), "clActiveBorder"},
    {SystemColor(11), "clInactiveBorder"},
    {SystemColor(12), "clAppWorkSpace"},
    {SystemColor(13), "clHighlight"},
    {SystemColor(14), "clHighlightText"},
    {SystemColor(15), "clBtnFace"},
    {SystemColor(16), "clBtnShadow"},
    {SystemColor(17), "clGrayText"},
    {SystemColor(18), "clBtnText"},
    {SystemColor(19), "clInactiveCaptionText"},
    {SystemColor(20), "clBtnHighlight"},
    {SystemColor(21), "cl3DDkShadow"},
    {SystemColor(22), "cl3DLight"},
    {SystemColor(23), "clInfoText"},
    {SystemColor(24), "clInfoBk"},
    {SystemColor(26), "clHotLight"},
    {SystemColor(27), "clGradientActiveCaption"},
    {SystemColor(28), "clGradientInactiveCaption"},
    {SystemColor(29), "clMenuHighlight"},
    {SystemColor(30), "clMenuBar"},
};

constexpr TIdentMapEntry CursorIdents[] = {
    {0, "crDefault"},
    {-1, "crNone"},
    {-2, "crArrow"},
    {-3, "crCross"},
    {-4, "crIBeam"},
    {-6, "crSizeNESW"},
    {-7, "crSizeNS"},
    {-8, "crSizeNWSE"},
    {-9, "crSizeWE"},
    {-10, "crUpArrow"},
    {-11, "crHourGlass"},
    {-12, "crDrag"},
    {-13, "crNoDrop"},
    {-14, "crHSplit"},
    {-15, "crVSplit"},
    {-16, "crMultiDrag"},
    {-18, "crNo"},
    {-19, "crAppStart"},
    {-20, "crHelp"},
    {-21, "crHandPoint"},
    {-22, "crSizeAll"},
};

constexpr TIdentMapEntry CharsetIdents[] = {
    {0, "ANSI_CHARSET"},
    {1, "DEFAULT_CHARSET"},
    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},
    {128, "SHIFTJIS_CHARSET"},
    {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},
    {134, "GB2312_CHARSET"},
    {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},
    {162, "TURKISH_CHARSET"},
    {177, "HEBREW_CHARSET"},
    {178, "ARABIC_CHARSET"},
    {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},
    {222, "THAI_CHARSET"},
    {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

struct Converters {
    std::string TypeName;
    TIdentToInt IdentToInt = nullptr;
    TIntToIdent IntToIdent = nullptr;
};

struct Registry {
    std::mutex Lock;
    std::vector<Converters> Types{
        {"TColor", &IdentToColor, &ColorToIdent},
        {"TCursor", &IdentToCursor, &CursorToIdent},
        {"TFontCharset", &IdentToCharset, &CharsetToIdent},
    };

    Converters* Find(std::string_view typeName)
    {
        for (auto& entry : Types)
            if (detail::SameName(entry.TypeName, typeName))
                return &entry;
        return nullptr;
    }
};

Registry& Idents()
{
    static Registry registry;
    return registry;
}

/// The converters of a type, taken under the lock so that they are called outside it; none when the type
/// has none.
Converters ConvertersOf(std::string_view typeName)
{
    Registry& registry = Idents();
    std::lock_guard lock(registry.Lock);
    Converters* entry = registry.Find(typeName);
    return entry ? Converters{{}, entry->IdentToInt, entry->IntToIdent} : Converters{};
}

} // namespace

void RegisterIntegerConsts(std::string_view typeName, TIdentToInt identToInt, TIntToIdent intToIdent)
{
    Registry& registry = Idents();
    std::lock_guard lock(registry.Lock);
    if (Converters* entry = registry.Find(typeName)) {
        entry->IdentToInt = identToInt;
        entry->IntToIdent = intToIdent;
    } else
        registry.Types.push_back({std::string(typeName), identToInt, intToIdent});
}

void UnregisterIntegerConsts(std::string_view typeName)
{
    Registry& registry = Idents();
    std::lock_guard lock(registry.Lock);
    std::erase_if(registry.Types, [&](const Converters& c) { return detail::SameName(c.TypeName, typeName); });
}

bool IntToIdent(std::string_view typeName, std::int32_t value, std::string& ident)
{
    TIntToIdent convert = ConvertersOf(typeName).IntToIdent;
    return convert && convert(value, ident);
}

bool IdentToInt(std::string_view typeName, std::string_view ident, std::int32_t& value)
{
    TIdentToInt convert = ConvertersOf(typeName).IdentToInt;
    return convert && convert(ident, value);
}

bool IntToIdent(std::int32_t value, std::string& ident, std::span<const TIdentMapEntry> map)
{
    for (const auto& entry : map)
        if (entry.Value == value) {
            ident = entry.Name;
            return true;
        }
    return false;
}

bool IdentToInt(std::string_view ident, std::int32_t& value, std::span<const TIdentMapEntry> map)
{
    for (const auto& entry : map)
        if (detail::SameName(entry.Name, ident)) {
            value = entry.Value;
            return true;
        }
    return false;
}

bool ColorToIdent(std::int32_t color, std::string& ident)
{
    return IntToIdent(color, ident, ColorIdents);
}

bool IdentToColor(std::string_view ident, std::int32_t& color)
{
    return IdentToInt(ident, color, ColorIdents);
}

bool CursorToIdent(std::int32_t cursor, std::string& ident)
{
    return IntToIdent(cursor, ident, CursorIdents);
}

bool IdentToCursor(std::string_view ident, std::int32_t& cursor)
{
    return IdentToInt(ident, cursor, CursorIdents);
}

bool CharsetToIdent(std::int32_t charset, std::string& ident)
{
    return IntToIdent(charset, ident, CharsetIdents);
}

bool IdentToCharset(std::string_view ident, std::int32_t& charset)
{
    return IdentToInt(ident, charset, CharsetIdents);
}

} // namespace fw
