#pragma once

// Internal to the drawing folder: the Pango state behind fonts and text layouts. Everything here runs
// on the main thread.
//
// Invariant of the word cache: an entry is a unit of text (a word with the blank before it, or a lone
// blank) shaped by Pango with the same analysis that a layout of the whole line would give it, and
// with the blank that follows it as context, so that kerning against both blanks is already in its
// advances, and that context blank came out as a blank shaped alone does. A line of such units
// measures and draws as the whole line would.

#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwFontFamilies.h"
#include "framework/drawing/fwTextLayout.h"

#include <pango/pangocairo.h>

#include <array>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fw::drawing {

/// The font map and the two contexts (left-to-right and right-to-left base direction), unhinted and
/// with fractional positions.
class TEngine {
public:
    static TEngine& Get();
    ~TEngine();

    PangoContext* Context(bool rightToLeft) const { return FContexts[rightToLeft ? 1 : 0]; }
    PangoFontMap* FontMap() const { return FFontMap; }
    PangoLanguage* Language() const { return FLanguage; }

    /// The face of the font's resolved family, size, weight and slant; made on first use.
    std::shared_ptr<TFontFace> Face(const TFont& font);
    std::vector<TFontFace*> Faces() const;

private:
    TEngine();

    /// What a face is found by: its resolved family, the bits of its size, bold and italic.
    struct TFaceKey {
        std::string Family;
        std::uint32_t Size = 0;
        std::uint8_t Style = 0;
        friend bool operator==(const TFaceKey&, const TFaceKey&) = default;
    };
    struct TFaceKeyHash {
        std::size_t operator()(const TFaceKey& key) const;
    };

    struct TFaceEntry {
        std::shared_ptr<TFontFace> Face;
        std::list<const TFaceKey*>::iterator Use; ///< Its place in the order of use.
    };

    /// Drops the faces that no font holds, but for those asked for last: at most `MaxIdleFaces` of
    /// them, and no more once those before hold `MaxIdleWords` shaped words. A document shown in many faces keeps
    /// them while it is formatted and painted (fonts are made afresh for each run of text, so its faces
    /// are idle between uses), and a zoom through many sizes does not keep every size's words.
    void Trim();

    static constexpr std::size_t MaxIdleFaces = 512;
    static constexpr std::size_t MaxIdleWords = std::size_t(1) << 18;
    static constexpr std::size_t TrimStep = 64; ///< New faces between trims, so that a trim costs each little.

    PangoFontMap* FFontMap = nullptr;
    std::array<PangoContext*, 2> FContexts{};
    PangoLanguage* FLanguage = nullptr;
    TFamilyResolver FFamilies;
    std::unordered_map<TFaceKey, TFaceEntry, TFaceKeyHash> FFaces;
    std::list<const TFaceKey*> FUses; ///< The keys of `FFaces`, the one asked for last first.
    std::size_t FTrimAt = TrimStep;
};

/// One shaped unit of the word cache. Positions are Pango units (1/1024 of a canvas unit).
struct TWordShape {
    static constexpr int InlineEdges = 14;

    /// A glyph with the byte of the unit's UTF-8 where its cluster starts.
    struct TGlyph {
        PangoGlyphInfo Info;
        int Cluster = 0;
    };

    TWordShape(int length, int glyphCount);

    /// Per UTF-16 unit, and one past the end: the caret x before it.
    int* Edges() { return Length < InlineEdges ? FInline : FLongEdges.get(); }
    const int* Edges() const { return Length < InlineEdges ? FInline : FLongEdges.get(); }
    std::span<TGlyph> Glyphs() { return {FGlyphs.get(), std::size_t(GlyphCount)}; }
    std::span<const TGlyph> Glyphs() const { return {FGlyphs.get(), std::size_t(GlyphCount)}; }

    int Length = 0; ///< UTF-16 units.
    int Bytes = 0; ///< UTF-8 bytes.
    int Width = 0;
    int GlyphCount = 0;

private:
    // Measuring reads only the sizes and the edges: short units keep them in the first cache line, next
    // to the reference count that a line takes. A cache holds many units, so each is kept small.
    int FInline[InlineEdges] = {};
    std::unique_ptr<int[]> FLongEdges;
    std::unique_ptr<TGlyph[]> FGlyphs;

public:
    std::string Key; ///< What the word cache finds the unit by.
};

/// A bounded map of shaped units, in two generations of open-addressed tables. When the young one is
/// full the old one is dropped and the young one becomes old; a unit found in the old generation is
/// copied into the young one.
class TWordCache {
public:
    static constexpr std::size_t GenerationSize = 65536;

    static std::uint64_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }
    /// The unit of the key; null when it is not kept.
    const std::shared_ptr<const TWordShape>* Find(std::string_view key, std::uint64_t hash);
    /// Starts fetching the memory where `Find` looks first for that hash.
    void Prefetch(std::uint64_t hash) const;
    /// Starts fetching the unit whose slot `Find` looks at first, once that slot is at hand.
    void PrefetchShape(std::uint64_t hash) const;
    /// Keeps the unit under its `Key`, whose hash is `hash`.
    void Insert(std::uint64_t hash, std::shared_ptr<const TWordShape> shape);
    std::size_t Count() const { return FYoung.Count + FOld.Count; }
    void Clear();

private:
    /// The key is the shape's own, so that the many free slots stay small.
    struct TSlot {
        std::uint64_t Hash = 0;
        std::shared_ptr<const TWordShape> Shape; ///< Null in a free slot.
    };
    struct TTable {
        std::vector<TSlot> Slots; ///< A power of two long, at most half full.
        std::size_t Count = 0;

        TSlot* Find(std::string_view key, std::uint64_t hash);
        TSlot& Add(std::uint64_t hash, std::shared_ptr<const TWordShape> shape);
    };
    TTable& Young();

    TTable FYoung;
    TTable FOld;
};

/// A unit of a line: a word with the blank before it, or a lone blank, and the key that the word cache
/// finds it by (its UTF-8, with the blank that follows it as context).
struct TUnitKey {
    int Start = 0; ///< UTF-16 units of the line.
    int End = 0;
    int Bytes = 0; ///< UTF-8 bytes of the unit, without the context blank.
    std::size_t KeyStart = 0;
    std::size_t KeyLength = 0;
    std::uint64_t Hash = 0;
};

/// The units of the line being assembled.
struct TUnitKeys {
    std::vector<TUnitKey> Units;
    std::string Keys; ///< All keys one after another.

    std::string_view Key(const TUnitKey& unit) const
    {
        return std::string_view(Keys).substr(unit.KeyStart, unit.KeyLength);
    }
};

/// Scripts that lines are assembled in.
enum TFastScript : std::uint8_t { fscCommon, fscLatin, fscGreek, fscCyrillic, fscCount };

/// A resolved font: its description, face, metrics and word cache.
struct TFontFace {
    /// A face of the family (UTF-8, as Pango is to be asked for it) in the font's size, weight and slant.
    TFontFace(const std::string& family, const TFont& font, PangoContext* context);
    ~TFontFace();
    TFontFace(const TFontFace&) = delete;
    TFontFace& operator=(const TFontFace&) = delete;

    /// True when Pango would give the character to the primary face.
    bool Covers(char32_t c)
    {
        if (c < FCoverage.size())
            if (const std::uint8_t known = FCoverage[c])
                return known == 1;
        return AskCoverage(c);
    }
    /// The analysis of a run of the script in the primary face; null when Pango would not use it.
    const PangoAnalysis* Analysis(TFastScript script);
    /// The glyph of a blank shaped alone in that analysis; null when it is not one glyph.
    const PangoGlyphInfo* Blank(TFastScript script);

    const std::uint64_t Id; ///< Given in the order faces are made, from 1.
    PangoFontDescription* Description = nullptr;
    PangoFontset* Fontset = nullptr;
    PangoFont* Primary = nullptr;
    TFontMetrics Metrics;
    int LineHeight = 0; ///< Pango units, as a layout of one line in this font measures it.
    int Baseline = 0;
    TWordCache Words;
    TUnitKeys UnitKeys; ///< Kept from line to line, so that assembling allocates little.

private:
    bool AskCoverage(char32_t c);

    std::array<std::unique_ptr<PangoAnalysis>, fscCount> FAnalyses;
    std::array<bool, fscCount> FAnalysisTried{};
    std::array<std::optional<PangoGlyphInfo>, fscCount> FBlanks;
    std::array<bool, fscCount> FBlankTried{};
    /// Per BMP character up to the last block of 256 asked about: 0 not asked, 1 covered, 2 not. Most
    /// faces are asked about a few blocks at the start of the plane only.
    std::vector<std::uint8_t> FCoverage;
};

/// The result of shaping one line.
struct TShapedLine {
    ~TShapedLine();

    bool Assembled = false;
    bool RightToLeftRuns = false;
    bool Monotone = true; ///< All glyphs in one direction: ranges are one box each.
    int Length = 0; ///< UTF-16 units.
    int Width = 0; ///< Pango units, as all positions below.
    int Height = 0;
    int BaselineY = 0;
    std::vector<int> Lead; ///< Per unit and one past the end: the caret x before the unit.
    int FarEnd = 0; ///< Where the glyphs of the last grapheme end, away from where it starts.
    std::vector<int> Trail; ///< Per unit: the x of the far edge of the character that starts there.
    std::vector<bool> Cursor; ///< Per unit and one past the end: a caret may stand there.

    // Assembled lines: the units in order, each with its first UTF-16 unit and byte.
    struct TUnit {
        std::shared_ptr<const TWordShape> Shape;
        int Start = 0;
        int Byte = 0;
    };
    std::vector<TUnit> Units;
    const PangoAnalysis* Analysis = nullptr;
    PangoFont* Font = nullptr;

    // Laid-out lines.
    PangoLayout* Layout = nullptr;
    std::vector<int> ByteOf; ///< Per unit and one past the end: the byte in the layout's UTF-8.
    std::vector<int> Prefix; ///< Per unit and one past the end: the widths of the graphemes before it.
};

/// Appends the character as UTF-8.
inline void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

/// UTF-16 to UTF-8 with U+0000 and lone surrogates as U+FFFD; `byteOf` gets one entry per unit and one
/// past the end (a trailing surrogate gets the byte where its pair starts).
std::string ToUtf8(UnicodeView text, std::vector<int>* byteOf);

/// Shapes the line: assembled when that is exact, else laid out by Pango.
std::unique_ptr<TShapedLine> ShapeLine(UnicodeView text, const TFont& font, bool rightToLeft);

} // namespace fw::drawing
