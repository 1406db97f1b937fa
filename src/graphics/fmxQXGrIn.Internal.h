#pragma once

// Internal to the graphics folder: the character steps of the text algorithms, and figures kept per font.

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/drawing/fwFont.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace folian::grin {

/// True for the three invisible formatting characters: soft hyphen, zero-width space and word joiner.
inline bool IsInvisibleFormattingChar(char16_t ch)
{
    return ch == 0x00AD || ch == 0x200B || ch == 0x2060;
}

/// Per unit of the text: whether a character starts there, stepping as the foundation's cluster step does
/// (a base character with its marks; a surrogate pair is one character). Never reads past `length`.
std::vector<bool> CharStarts(const char16_t* str, int length);

/// Figures kept per font and direction of its line. Few fonts are in use at a time, so the entries are
/// searched in order and all dropped when they grow many. A key holds no resolved face, so that nothing kept
/// here outlives the font machinery at exit. Main thread only, as fonts are.
template <class T> class TPerFontCache {
public:
    const T* Find(const fw::TFont& font, bool rightToLeft) const
    {
        for (const TEntry& e : FEntries)
            if (e.RightToLeft == rightToLeft && e.Size == font.Size() && e.Style == font.Style()
                && e.Family == font.Family())
                return &e.Value;
        return nullptr;
    }
    const T& Store(const fw::TFont& font, bool rightToLeft, T value)
    {
        if (FEntries.size() >= Limit)
            FEntries.clear();
        FEntries.push_back({font.Family(), font.Size(), font.Style(), rightToLeft, std::move(value)});
        return FEntries.back().Value;
    }
    void Clear() { FEntries.clear(); }

private:
    static constexpr std::size_t Limit = 64;
    struct TEntry {
        fw::UnicodeString Family;
        float Size = 0;
        fw::TFontStyles Style;
        bool RightToLeft = false;
        T Value;
    };
    std::vector<TEntry> FEntries;
};

} // namespace folian::grin
