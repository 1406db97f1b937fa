#pragma once

// Internal to the drawing folder: the Pango state behind fonts and text layouts. Each thread that measures
// text has an engine of its own (`TEngine::Get`), and everything here runs on the thread of its engine.
//
// Invariant of the word cache: an entry is a unit of text (a word with the blank before it, or a lone
// blank) shaped as Pango shapes it, with the same analysis that a layout of the whole line would give
// it, and with the blank that follows it as context, so that kerning against both blanks is already in
// its advances, and that context blank came out as a blank shaped alone does. The keys of the units
// new to a line are shaped one after another in one call and cut apart where HarfBuzz marks the shaping
// safe to break (nothing carried across the cut), which gives the glyphs of each key shaped alone. A
// line's first and last units, which lack a blank, are made from the same word kept with its blanks
// where the shaping carries nothing across them. A line of such units measures and draws as the whole
// line would.

#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwFontFamilies.h"
#include "framework/drawing/fwTextLayout.h"
#include "framework/drawing/fwWordCache.h"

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

namespace fw {
class TBitmap;
class TCanvas;
} // namespace fw

namespace fw::drawing {

/// The font map and the two contexts (left-to-right and right-to-left base direction), unhinted and
/// with fractional positions, and the faces made through them: the calling thread's, made on its first use
/// and freed when the thread ends.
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
    /// The canvas of `fw::MeasuringCanvas`.
    TCanvas& MeasuringCanvas();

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

    std::shared_ptr<TFontFace> FindFace(const TFont& font);

    /// The last fonts resolved, by their exact family, size and bold and italic.
    struct TRecentFace {
        UnicodeString Family;
        float Size = 0;
        int Style = 0;
        std::shared_ptr<TFontFace> Face;
    };
    std::array<TRecentFace, 4> FRecent;
    std::size_t FNextRecent = 0;

    PangoFontMap* FFontMap = nullptr;
    std::array<PangoContext*, 2> FContexts{};
    PangoLanguage* FLanguage = nullptr;
    TFamilyResolver FFamilies;
    std::unordered_map<TFaceKey, TFaceEntry, TFaceKeyHash> FFaces;
    std::list<const TFaceKey*> FUses; ///< The keys of `FFaces`, the one asked for last first.
    std::size_t FTrimAt = TrimStep;
    /// Its canvas holds a font, and so a face: it is freed first.
    std::unique_ptr<TBitmap> FMeasuring;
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
    /// All keys one after another, and room after them that hashing may read; kept at its largest.
    std::string Keys;

    std::string_view Key(const TUnitKey& unit) const
    {
        return std::string_view(Keys).substr(unit.KeyStart, unit.KeyLength);
    }
};

/// A unit to be shaped with others: its key, the UTF-8 bytes of the unit in it, and its text.
struct TBatchKey {
    std::string_view Key;
    int Bytes = 0;
    UnicodeView Text;
};

/// Where units shaped together keep their text and the tables of where each key's glyphs start and whether
/// the text may be cut there, from batch to batch.
struct TCutScratch {
    std::string Text;
    std::vector<int> Starts;
    std::vector<bool> Cuts;
    std::vector<bool> Made; ///< Per key: a unit was cut from the keys shaped together.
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
    /// What is known of the coverage of the BMP, as `Covers` keeps it: per character up to the last block of
    /// 256 asked about, 0 not asked, 1 covered, 2 not.
    const std::vector<std::uint8_t>& KnownCoverage() const { return FCoverage; }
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

    /// What shaping with HarfBuzz needs to shape as Pango does in the primary face, found on first use.
    struct THarfBuzz {
        hb_font_t* Font = nullptr; ///< The primary face's, owned by it.
        hb_language_t Language = nullptr;
        std::vector<hb_feature_t> Features;
        bool Ready = false;
    };
    THarfBuzz HarfBuzz;
    /// Per ASCII character, the class that assembling gives it, taking the face's coverage in; filled on
    /// first use.
    std::array<std::uint8_t, 128> AsciiClasses{};
    bool AsciiClassesReady = false;
    // Kept from line to line: the units whose keys are shaped together, a table of them by hash, their keys
    // and what shaping them needs, and the text that a unit is looked up by with blanks around it.
    std::vector<std::size_t> Batch;
    std::vector<std::size_t> BatchMet;
    std::vector<TBatchKey> BatchKeys;
    TCutScratch BatchScratch;
    std::string RunText;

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
    /// Assembled, and a piece of the line would be assembled too: the face shapes text of no script, and
    /// a piece of blanks alone, itself.
    bool PiecesAssemble = false;
    bool RightToLeftRuns = false;
    bool Monotone = true; ///< All glyphs in one direction: ranges are one box each.
    int Length = 0; ///< UTF-16 units.
    int Width = 0; ///< Pango units, as all positions below.
    int Height = 0;
    int BaselineY = 0;
    mutable std::vector<int> Lead; ///< Per unit and one past the end: the caret x before the unit.
    int FarEnd = 0; ///< Where the glyphs of the last grapheme end, away from where it starts.
    std::vector<int> Trail; ///< Per unit: the x of the far edge of the character that starts there.
    std::vector<bool> Cursor; ///< Per unit and one past the end: a caret may stand there.

    bool IsCursor(int k) const { return Cursor.empty() || Cursor[std::size_t(k)]; }
    /// `Lead[k]`, for 0 <= k <= Length.
    int LeadAt(int k) const;
    /// The whole `Lead` table.
    const std::vector<int>& Leads() const;

    // Assembled lines: the units in order, each with its first UTF-16 unit and byte and the x where it
    // starts. `Lead` is tabled from them only when a query walks the characters, and `Cursor` is empty
    // when a caret may stand everywhere.
    struct TUnit {
        TWordShapeRef Shape;
        int Start = 0;
        int Byte = 0;
        std::int64_t X = 0;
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
