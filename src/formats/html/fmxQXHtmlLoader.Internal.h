#pragma once

// What the loader's files share and nobody else needs: the conversions of computed CSS values into the
// style sheet's lengths, colours and background settings, and the state of the tables being read.

#include "formats/html/fmxQXHtmlTypes.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwException.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace folian {

class TCustomQXData;
class TQXBackgroundProperties;
class TQXStyle;
class TQXTableItemInfo;

/// Leaves a load whose loader or document a host's handler freed.
class EQXHTMLLoadAbandoned : public fw::EAbort {
    using fw::EAbort::EAbort;
};

// CSS values (fmxQXHtmlLoader.Css.cpp)

/// Sums of lengths are held within this magnitude before they become a style's length.
inline constexpr std::int64_t QXMaxHTMLLength = std::int64_t{1} << 24;

/// The four sides of a box, in the style sheet's units.
struct TQXHTMLBox {
    TQXStyleLength Left = 0;
    TQXStyleLength Top = 0;
    TQXStyleLength Right = 0;
    TQXStyleLength Bottom = 0;
};

/// Converts a length in the units that the style sheet can take (em and ex at `fontSizeHalfPt`); false
/// for percentages, ch, lh, rlh and viewport units.
bool ConvertAbsSizeToQXSUnits(
    const TQXHTMLSize& size, double fontSizeHalfPt, const TQXStyle& qxStyle, TQXStyleLength& result);
/// The computed font size in half points at the precision of the settings.
double GetFontSizeDouble(const TQXHTMLStylesInfo& style, TQXFontSizePrecision precision);
/// Paddings: a side that does not convert, or is negative, gives 0.
TQXHTMLBox GetPadding(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle);
TQXStyleLength GetPaddingSide(
    const TQXHTMLStylesInfo& style, TQXHTMLSizeEnum side, double fontSizeHalfPt, const TQXStyle& qxStyle);
/// Margins: a side that does not convert (auto too) gives 0; negative margins stay.
TQXHTMLBox GetMargins(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle);
TQXStyleLength GetMarginSide(
    const TQXHTMLStylesInfo& style, TQXHTMLSizeAEnum side, double fontSizeHalfPt, const TQXStyle& qxStyle);
TQXHTMLBox GetMarginsPlusPadding(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle);

/// A side's border counts: a visible style, a colour that is not transparent, a convertible width.
bool BorderSideCounts(const TQXHTMLStylesInfo& style, TQXSide side, double fontSizeHalfPt, const TQXStyle& qxStyle,
    TQXStyleLength& width);
/// The border as one line: the average width of the counted sides and their most frequent colour (the
/// text colour when none counts).
struct TQXHTMLLineBorder {
    TQXStyleLength Width = 0;
    fw::TAlphaColor Color = 0;
};
TQXHTMLLineBorder GetBorder(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle);
/// The colours of the top-left and bottom-right sides; 0 for a corner without a counted side.
struct TQXHTMLBorderColors {
    fw::TAlphaColor TopLeft = 0;
    fw::TAlphaColor BottomRight = 0;
};
TQXHTMLBorderColors GetBorderColors(const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle);

/// Counts of colours, in order of first appearance.
struct TQXHTMLColorCounts {
    std::vector<fw::TAlphaColor> Colors;
    std::vector<int> Counts;

    void Add(fw::TAlphaColor color);
    /// The most frequent colour, the first on a tie; 0xFF000000 when there is none.
    fw::TAlphaColor MostFrequent() const;
};

/// Border statistics over the cells of a table.
struct TQXHTMLBorderStats {
    std::int64_t TotalWidth = 0;
    int SideCount = 0;
    int InsetCount = 0;
    int OutsetCount = 0;
    TQXHTMLColorCounts TopLeft;
    TQXHTMLColorCounts BottomRight;
};
void UpdateBorderData(
    TQXHTMLBorderStats& stats, const TQXHTMLStylesInfo& style, double fontSizeHalfPt, const TQXStyle& qxStyle);

/// The background is placed otherwise than tiled from the top left.
bool HasBackgroundProperties(const TQXHTMLStylesInfo& style);
void AssignBackgroundProperties(const TQXHTMLStylesInfo& style, TQXBackgroundProperties& props, double fontSizeHalfPt,
    const TQXStyle& qxStyle, bool documentBackground);

// Style lookup

/// The styles of one collection by their equality key, so that finding an equal style looks at a few
/// candidates rather than at every style. Styles enter in index order as the collection grows; the styles
/// of a key are chained from the first to the last, so that a search meets them in index order.
struct TQXStyleLookup {
    struct TChain {
        int First = -1;
        int Last = -1;
    };
    std::unordered_map<std::size_t, TChain> Chains;
    /// For each indexed style, the next one of its key; -1 at the end of a chain.
    std::vector<int> Next;
    int Indexed = 0;

    void Reset()
    {
        Chains.clear();
        Next.clear();
        Indexed = 0;
    }
    /// Takes the last style out again before the collection deletes it.
    template <class Collection> void Forget(const Collection& styles, int index)
    {
        if (index >= Indexed)
            return;
        if (index != Indexed - 1 || !Unchain(styles.Items(index)->EqualityKey(), index)) {
            Reset();
            return;
        }
        Next.pop_back();
        --Indexed;
    }
    /// The first style equal to `wanted`, or a copy of it appended: what the collection's own search
    /// gives, without comparing against every style.
    template <class Collection, class Style> int FindOrAdd(Collection& styles, const Style& wanted)
    {
        if (const int found = Find(styles, wanted, styles.Count()); found >= 0)
            return found;
        auto* added = styles.Add();
        added->Assign(&wanted);
        added->Standard = false;
        return styles.Count() - 1;
    }
    /// As `FindOrAdd`, but a style that is not found enters the collection itself rather than a copy, and
    /// `wanted` is then empty.
    template <class Collection, class Style> int FindOrAdopt(Collection& styles, fw::Owned<Style>& wanted)
    {
        if (const int found = Find(styles, *wanted, styles.Count()); found >= 0)
            return found;
        wanted->Standard = false;
        styles.AddItem(std::move(wanted));
        return styles.Count() - 1;
    }
    /// The first of the styles before `end` that equals `wanted`, -1 for none.
    template <class Collection, class Style> int Find(const Collection& styles, const Style& wanted, int end)
    {
        if (Indexed > styles.Count())
            Reset();
        for (; Indexed < end; ++Indexed)
            Chain(styles.Items(Indexed)->EqualityKey(), Indexed);
        if (auto found = Chains.find(wanted.EqualityKey()); found != Chains.end())
            for (int index = found->second.First; index >= 0; index = Next[static_cast<std::size_t>(index)])
                if (index < end && wanted.IsEqual(*styles.Items(index), {}))
                    return index;
        return -1;
    }

private:
    void Chain(std::size_t key, int index)
    {
        Next.push_back(-1);
        auto [at, added] = Chains.try_emplace(key, TChain{index, index});
        if (!added) {
            Next[static_cast<std::size_t>(at->second.Last)] = index;
            at->second.Last = index;
        }
    }
    /// Takes the last style of a chain off it; false when `index` does not end the chain of `key`.
    bool Unchain(std::size_t key, int index)
    {
        const auto at = Chains.find(key);
        if (at == Chains.end() || at->second.Last != index)
            return false;
        if (at->second.First == index) {
            Chains.erase(at);
            return true;
        }
        int before = at->second.First;
        while (Next[static_cast<std::size_t>(before)] != index)
            before = Next[static_cast<std::size_t>(before)];
        Next[static_cast<std::size_t>(before)] = -1;
        at->second.Last = before;
        return true;
    }
};

/// What the computed style of an element makes of a new text style: the fields that the loader sets
/// on it (the font name by the number of the family lookup that gave it, which is a name within a load).
/// A value whose flag is off keeps its default, so that runs that make equal styles have equal values.
struct TQXHTMLTextRun {
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    bool Underline = false;
    bool Overline = false;
    bool AllCaps = false;
    bool Hidden = false;
    bool HasBackColor = false;
    bool HasCharSpacing = false;
    bool HasSubSuperScript = false;
    bool HasUnderlineColor = false;
    bool HasFontName = false;
    bool HasBiDiMode = false;
    TQXUnderlineType UnderlineType = qxutNormal;
    TQXSubSuperScriptType SubSuperScriptType = qxsssNormal;
    TQXBiDiMode BiDiMode = qxbdUnspecified;
    fw::TAlphaColor Color = 0;
    fw::TAlphaColor BackColor = 0;
    fw::TAlphaColor UnderlineColor = 0;
    float SizeDouble = 0;
    TQXStyleLength CharSpacing = 0;
    int FontNameSerial = 0;

    bool operator==(const TQXHTMLTextRun&) const = default;
};

/// The text styles that runs of a load were found to have, by the run's values, the hyperlink flag and
/// the direction of the paragraph's style: all that decides the style looked up when no templates are
/// used. Only a style that the lookup found equal enters, not one just added, which the host is told of
/// and may still change; styles already there are trusted to stay as they are, as `TQXStyleLookup` does.
struct TQXHTMLTextStyleMemo {
    struct TKey {
        TQXHTMLTextRun Run;
        bool Jump = false;
        int ParaBiDiMode = -1; ///< -1 without a paragraph style.

        bool operator==(const TKey&) const = default;
    };
    struct THash {
        std::size_t operator()(const TKey& key) const noexcept;
    };

    /// A page whose runs keep changing their font families makes a new key for each run: the memo starts
    /// afresh beyond this many, so that it stays small.
    static constexpr std::size_t MaxEntries = 4096;

    std::unordered_map<TKey, int, THash> Found;
    /// The styles of the collection when the memo was last asked: fewer now means that some were deleted.
    int StyleCount = 0;

    void Clear()
    {
        Found.clear();
        StyleCount = 0;
    }
    /// The style found for `key` before, or -1.
    int Find(const TKey& key, int styleCount)
    {
        if (styleCount < StyleCount)
            Found.clear();
        StyleCount = styleCount;
        const auto found = Found.find(key);
        return found != Found.end() && found->second < styleCount ? found->second : -1;
    }
    void Remember(const TKey& key, int styleNo)
    {
        if (Found.size() >= MaxEntries)
            Found.clear();
        Found.emplace(key, styleNo);
    }
};

// Tables being read (fmxQXHtmlLoader.Tables.cpp)

FW_ENUM(TQXHTMLTableFragmentType, std::uint8_t, qxhtmltftBody, qxhtmltftHead, qxhtmltftFoot)

/// A section of a table: its rows, made at its first row.
struct TQXHTMLTableFragment {
    explicit TQXHTMLTableFragment(TQXHTMLTableFragmentType fragmentType);
    ~TQXHTMLTableFragment();
    TQXHTMLTableFragment(const TQXHTMLTableFragment&) = delete;
    TQXHTMLTableFragment& operator=(const TQXHTMLTableFragment&) = delete;

    TQXHTMLTableFragmentType FragmentType = qxhtmltftBody;
    fw::Owned<TQXTableItemInfo> Table;
};

/// One open table element.
struct TQXHTMLTableLoadItem {
    /// The document that the table element stands in, which every section's table is made against: the
    /// load's document, or the current cell of an enclosing table, which the list frees after this item.
    /// A section that a damaged page opens inside a cell of the same table belongs to this table all the
    /// same, so no section's table points at another's cell.
    TCustomQXData* Holder = nullptr;
    std::vector<std::unique_ptr<TQXHTMLTableFragment>> Fragments;
    int CurrentRow = -1;
    int CurrentCol = -1;
    int LastColSpan = 1;
    bool IsInCell = false;
    std::int64_t TotalCellHPadding = 0;
    std::int64_t TotalCellVPadding = 0;
    int CellCount = 0;
    TQXHTMLBorderStats Borders;
    int ParaNo = 0;
    bool ClearLeft = false;
    bool ClearRight = false;

    /// The table of the section being read; null before its first row.
    TQXTableItemInfo* CurrentTable() const;
};

/// The open tables, innermost last, and the grid positions that the load has made. A load that stops
/// inside tables leaves them here; they are freed innermost first, since each inner table was made against
/// a cell of the one around it.
struct TQXHTMLTableLoadList {
    TQXHTMLTableLoadList() = default;
    ~TQXHTMLTableLoadList();
    TQXHTMLTableLoadList(const TQXHTMLTableLoadList&) = delete;
    TQXHTMLTableLoadList& operator=(const TQXHTMLTableLoadList&) = delete;

    /// The document of the load is gone with a host's handler: the tables stop pointing at it, and at one
    /// another's cells, so that they can be freed without reaching it.
    void ForgetDocument();

    std::vector<std::unique_ptr<TQXHTMLTableLoadItem>> Items;
    /// Cells made by all tables of the load; held against `QXHTMLMaxTableCells`.
    std::int64_t CellsMade = 0;
};

/// The most cells that the tables of one load may make; spans are cut to stay within it.
inline constexpr std::int64_t QXHTMLMaxTableCells = std::int64_t{1} << 18;

} // namespace folian
