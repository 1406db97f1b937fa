#pragma once

// Internal to the graphics folder: the character steps of the text algorithms, and figures kept per font.

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/drawing/fwFont.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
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

/// Figures kept per resolved face and direction of its line: fonts whose families resolve alike share them
/// (a document may name thousands of families that are not installed). All are dropped when they grow many.
/// A key holds the face's number, not the face, so that nothing kept here outlives the font machinery at
/// exit. One cache serves one thread, as fonts do (each is `thread_local`).
template <class T> class TPerFontCache {
public:
    const T* Find(const fw::TFont& font, bool rightToLeft) const
    {
        const auto it = FEntries.find(Key(font, rightToLeft));
        return it == FEntries.end() ? nullptr : &it->second;
    }
    const T& Store(const fw::TFont& font, bool rightToLeft, T value)
    {
        if (FEntries.size() >= Limit)
            FEntries.clear();
        return FEntries.insert_or_assign(Key(font, rightToLeft), std::move(value)).first->second;
    }
    void Clear() { FEntries.clear(); }

private:
    static constexpr std::size_t Limit = 4096;
    static std::uint64_t Key(const fw::TFont& font, bool rightToLeft)
    {
        return font.FaceId() * 2 + (rightToLeft ? 1 : 0);
    }
    std::unordered_map<std::uint64_t, T> FEntries;
};

} // namespace folian::grin
