#pragma once

// The two tables of the computed style, shared by its units: the published properties (name, inherited
// or not, how to copy one and how to reset it) and the CSS properties (name, setter, initial-value method
// and the published properties that each covers).

#include "formats/html/fmxQXHtmlTypes.h"

#include <array>
#include <initializer_list>
#include <span>
#include <vector>

namespace folian {

struct TQXHTMLStyleTables {
    struct Published {
        fw::UnicodeView Name;
        bool Inherited = false;
        void (*Copy)(TQXHTMLStylesInfo& target, const TQXHTMLStylesInfo& source) = nullptr;
        /// The generic initial value: the value object's own, or zero.
        void (*Initial)(TQXHTMLStylesInfo& target) = nullptr;
    };

    struct PropertyList {
        std::array<TQXHTMLStyleProperty, 16> Items{};
        std::uint8_t Count = 0;

        PropertyList() = default;
        PropertyList(std::initializer_list<TQXHTMLStyleProperty> items)
        {
            for (auto item : items)
                Items[Count++] = item;
        }
        std::span<const TQXHTMLStyleProperty> View() const { return {Items.data(), Count}; }
    };

    /// One CSS property: a setter that takes the value as written and says whether it accepted it.
    struct SetProc {
        fw::UnicodeView Name;
        bool (TQXHTMLStylesInfo::*Set)(fw::UnicodeView) = nullptr;
        void (TQXHTMLStylesInfo::*Def)() = nullptr;
        PropertyList Properties;
    };

    /// In declaration order, indexed by `TQXHTMLStyleProperty`.
    static const std::array<Published, fw::EnumCount<TQXHTMLStyleProperty>()>& PublishedProperties();
    /// Sorted by name (lower case).
    static std::span<const SetProc> SetProcs();
    /// Sets every published property of `target`: the inherited ones from `inheritedFrom`, the others from
    /// `othersFrom` (either may be `target` itself).
    static void CopyValues(
        TQXHTMLStylesInfo& target, const TQXHTMLStylesInfo& inheritedFrom, const TQXHTMLStylesInfo& othersFrom);

private:
    static std::vector<SetProc> MakeSetProcs();
};

} // namespace folian
