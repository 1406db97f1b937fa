/*
 * Keeps one list of style descriptions for the whole program, filled with the built-in ones on
 * first use, and finds styles and their resources by name with ASCII case ignored. Registering
 * under a known name overwrites that entry in place, so each name occurs once. Lookups return
 * pointers into the vectors themselves, so a pointer holds only until the list or that entry next
 * changes.
 */
#include "framework/controls/fwStyle.h"

#include "framework/core/fwPlatform.h"

#include <algorithm>

namespace fw {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Builds a fresh list at each call, so RestoreBuiltInStyles gets the original values even after
// the registered ones were replaced.
std::vector<TStyleDescription> BuiltInStyles()
{
    TStyleResource vbar{"vscrollbar", srkScrollBar, 0, 16};
    TStyleResource hbar{"hscrollbar", srkScrollBar, 0, 16};
    return {
        {"scrollboxstyle", {vbar, hbar}},
        {"memostyle",
            {vbar, hbar, TStyleResource{"selection", srkBrush, 0x7F3399FF, 0},
                TStyleResource{"foreground", srkBrush, 0xFF000000, 0},
                TStyleResource{"caretcolor", srkColor, 0xFF000000, 0},
                TStyleResource{"leftselectionpoint", srkSelectionPoint, 0xFF1E90FF, 9.5f, true},
                TStyleResource{"rightselectionpoint", srkSelectionPoint, 0xFF1E90FF, 9.5f, true},
                TStyleResource{"caretpoint", srkSelectionPoint, 0xFF1E90FF, 9.5f, true}}},
    };
}

std::vector<TStyleDescription>& Styles()
{
    static std::vector<TStyleDescription> styles = BuiltInStyles();
    return styles;
}

} // namespace

const TStyleResource* TStyleDescription::Find(std::string_view name) const
{
    const bool touch = Platform() == pfIOS || Platform() == pfAndroid;
    auto it = std::ranges::find_if(
        Resources, [&](const TStyleResource& r) { return (touch || !r.TouchOnly) && SameName(r.Name, name); });
    return it == Resources.end() ? nullptr : &*it;
}

void RegisterStyle(TStyleDescription description)
{
    auto& styles = Styles();
    auto it
        = std::ranges::find_if(styles, [&](const TStyleDescription& s) { return SameName(s.Name, description.Name); });
    if (it != styles.end())
        *it = std::move(description);
    else
        styles.push_back(std::move(description));
}

void UnregisterStyle(std::string_view name)
{
    // Nothing happens when no style has the name.
    std::erase_if(Styles(), [&](const TStyleDescription& s) { return SameName(s.Name, name); });
}

void RestoreBuiltInStyles()
{
    // Goes through RegisterStyle, so a built-in style that was replaced or removed comes back,
    // while styles under other names stay.
    for (auto& style : BuiltInStyles())
        RegisterStyle(std::move(style));
}

const TStyleDescription* FindStyle(std::string_view name)
{
    auto& styles = Styles();
    auto it = std::ranges::find_if(styles, [&](const TStyleDescription& s) { return SameName(s.Name, name); });
    return it == styles.end() ? nullptr : &*it;
}

} // namespace fw
