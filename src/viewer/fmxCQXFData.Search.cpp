// Text search in a formatted document: where it starts, how it walks the items in reading order or against
// it (into nested documents, and across the text and tab items of a line in multi-item mode), how a piece of
// text is matched, and how a match is reported and selected.
//
// Case is folded unit by unit while comparing, so no item's text is copied to be upper-cased; a line's
// pieces are collected in walking order and put in reading order once, when the line is searched.

#include "formatting/fmxCQXFData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "items/fmxQXItem.h"

#include <unicode/uchar.h>

#include <string_view>
#include <vector>

namespace folian {

namespace {

/// The stored search result when it belongs to `data` and still names items of it.
bool StoredResultIn(TCustomQXFormattedData& data, int& s, int& so, int& e, int& eo)
{
    TQXDataRootProperties* props = data.GetRootProperties();
    if (!props || props->FoundQXData.Get() != data.GetSourceQXData())
        return false;
    props->GetNormalizedSearchResult(s, so, e, eo);
    const int count = data.GetItemCount();
    return s >= 0 && s < count && e >= 0 && e < count;
}

} // namespace

void TCustomQXFormattedData::SrchStart(
    bool down, bool fromStart, bool smartStart, bool fromStored, int& startItemNo, int& startOffs)
{
    if (fromStart) {
        if (down) {
            startItemNo = GetFirstNonHiddenItemNo();
            startOffs = startItemNo >= 0 ? GetOffsBeforeItem(startItemNo) : 0;
        } else {
            startItemNo = GetLastNonHiddenItemNo();
            startOffs = startItemNo >= 0 ? GetOffsAfterItem(startItemNo) + 1 : 0;
        }
        return;
    }
    int s = -1, so = 0, e = -1, eo = 0;
    const bool stored = fromStored && StoredResultIn(*this, s, so, e, eo);
    if (stored || SelectionExists(true, false)) {
        if (smartStart) {
            if (!stored)
                GetSelectionBoundsEx(s, so, e, eo, true);
            if (down) {
                startItemNo = s;
                if (so < GetOffsAfterItem(s))
                    startOffs = so + 1;
                else if (s + 1 < GetItemCount()) {
                    startItemNo = s + 1;
                    startOffs = GetOffsBeforeItem(startItemNo) + 1;
                } else
                    startOffs = so;
            } else {
                startItemNo = e;
                if (eo > GetOffsBeforeItem(e))
                    startOffs = eo - 1;
                else if (e > 0) {
                    startItemNo = e - 1;
                    startOffs = GetOffsAfterItem(startItemNo) - 1;
                } else
                    startOffs = eo;
            }
        } else if (stored) {
            startItemNo = e;
            startOffs = eo;
        } else {
            // The selection's moving end: the caret in an editor.
            GetSelectionBoundsEx(s, so, e, eo, false);
            startItemNo = e;
            startOffs = eo;
        }
    } else if (down) {
        startItemNo = GetFirstItemVisible();
        startOffs = startItemNo >= 0 ? GetOffsBeforeItem(startItemNo) : 0;
    } else {
        startItemNo = GetLastItemVisible();
        startOffs = startItemNo >= 0 ? GetOffsAfterItem(startItemNo) + 1 : 0;
    }
    startItemNo = std::max(startItemNo, 0);
}

void TCustomQXFormattedData::SrchSelectIt(int startItemNo, int startOffs, int endItemNo, int endOffs, bool invert)
{
    const fw::Weak<TCustomQXFormattedData> alive(this);
    LiveSpellingCheckCurrentItem();
    DeselectPartiallySelectedItem(nullptr);
    if (invert)
        SetSelectionBounds(endItemNo, endOffs, startItemNo, startOffs);
    else
        SetSelectionBounds(startItemNo, startOffs, endItemNo, endOffs);
    if (!alive) // an OnSelect handler freed the viewer
        return;
    int dItemNo = -1, dOffs = 0;
    Item2DrawItem(startItemNo, startOffs, dItemNo, dOffs, qxdpStrict);
    if (dItemNo >= 0 && dItemNo < DrawItems.Count()) {
        const TQXDrawLineInfo& dli = *DrawItems[dItemNo];
        ShowRectangle(dli.Left, GetTransformedDItemTop(dItemNo), dli.Width, dli.Height);
    }
    DoOnSelection(true);
    if (alive)
        DoSelect();
    if (alive)
        Invalidate();
}

// ---- Matching ----

namespace {

/// The upper case of one UTF-16 unit where it keeps to one unit; surrogates stay as they are.
char16_t FoldUnit(char16_t c)
{
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const UChar32 upper = u_toupper(c);
    return upper <= 0xFFFF ? static_cast<char16_t>(upper) : c;
}

TQXUnicodeString FoldText(fw::UnicodeView s)
{
    TQXUnicodeString folded(s);
    for (char16_t& c : folded)
        c = FoldUnit(c);
    return folded;
}

/// One call of `SearchText`: its options, the string to find (folded unless case matters) and, in multi-item
/// mode, the pieces of the line collected so far.
class TQXTextSearch {
public:
    TQXTextSearch(TCustomQXFormattedData& data, bool down, bool matchCase, bool wholeWord, bool multiItem,
        const TQXUnicodeString& str)
        : Data(data)
        , Down(down)
        , MatchCase(matchCase)
        , WholeWord(wholeWord)
        , MultiItem(multiItem)
        , Original(str)
        , Str(matchCase ? str : FoldText(str))
    {
    }

    TCustomQXFormattedData& Data;
    const bool Down;
    const bool MatchCase;
    const bool WholeWord;
    const bool MultiItem;
    const TQXUnicodeString& Original; ///< As the caller gave it; reported so.
    const TQXUnicodeString Str;

    /// The first occurrence (forward) or the last one (backwards) in `piece`; -1 when there is none.
    int Find(std::u16string_view piece) const
    {
        if (Down)
            return FindFrom(piece, 0);
        int last = -1;
        for (int found = FindFrom(piece, 0); found >= 0; found = FindFrom(piece, found + 1))
            last = found;
        return last;
    }

    /// Reports a match; always true, so that the caller can end with it.
    bool Report(int startItemNo, int startOffs, int endItemNo, int endOffs) const
    {
        Data.DoTextFound(Original, startItemNo, startOffs, endItemNo, endOffs, !Down);
        return true;
    }

    /// Adds a piece of item `itemNo` that begins at item offset `pieceStart` (0 for a tab) to the line.
    void Collect(int itemNo, int pieceStart, std::u16string_view text)
    {
        FPieces.push_back({itemNo, pieceStart, text});
    }

    /// Searches the collected line and reports a match; the line is emptied when nothing is found.
    bool SearchCollected()
    {
        if (FPieces.empty())
            return false;
        if (!Down)
            std::reverse(FPieces.begin(), FPieces.end());
        TQXUnicodeString line;
        for (const TQXPiece& piece : FPieces)
            line.append(piece.Text);
        const int found = Find(line);
        if (found < 0) {
            FPieces.clear();
            return false;
        }
        int startItemNo = -1, startOffs = 0, endItemNo = -1, endOffs = 0;
        PositionAt(found, false, startItemNo, startOffs);
        PositionAt(found + static_cast<int>(Str.size()), true, endItemNo, endOffs);
        FPieces.clear();
        return Report(startItemNo, startOffs, endItemNo, endOffs);
    }

private:
    struct TQXPiece {
        int ItemNo = -1;
        int Start = 1; ///< Item offset of the piece's first character.
        std::u16string_view Text;
    };
    std::vector<TQXPiece> FPieces; ///< Reading order once `SearchCollected` has begun.

    bool IsDelimiter(char16_t c) const { return Data.IsDelimiterW(c); }

    bool MatchesAt(std::u16string_view piece, std::size_t at) const
    {
        for (std::size_t j = 0; j < Str.size(); ++j) {
            const char16_t c = MatchCase ? piece[at + j] : FoldUnit(piece[at + j]);
            if (c != Str[j])
                return false;
        }
        return true;
    }

    /// The next occurrence from `from`; with whole words one that starts where this search began or after a
    /// delimiter and ends at the piece's end or before one. A rejected occurrence is skipped whole.
    int FindFrom(std::u16string_view piece, int from) const
    {
        const std::size_t m = Str.size();
        if (m == 0 || piece.size() < m)
            return -1;
        for (std::size_t i = static_cast<std::size_t>(from); i + m <= piece.size();) {
            if (!MatchesAt(piece, i)) {
                ++i;
                continue;
            }
            if (!WholeWord
                || ((i == static_cast<std::size_t>(from) || IsDelimiter(piece[i - 1]))
                    && (i + m == piece.size() || IsDelimiter(piece[i + m]))))
                return static_cast<int>(i);
            i += m;
        }
        return -1;
    }

    /// The item position of index `index` of the collected line; with `atEnd` an index past the last
    /// character is the end of the last piece.
    void PositionAt(int index, bool atEnd, int& itemNo, int& offs) const
    {
        int before = 0;
        for (const TQXPiece& piece : FPieces) {
            const int length = static_cast<int>(piece.Text.size());
            if (index < before + length) {
                itemNo = piece.ItemNo;
                offs = piece.Start + (index - before);
                return;
            }
            before += length;
        }
        if (atEnd && !FPieces.empty()) {
            const TQXPiece& last = FPieces.back();
            itemNo = last.ItemNo;
            offs = last.Start + static_cast<int>(last.Text.size());
        }
    }
};

constexpr std::u16string_view TabPiece = u"\t";

/// The formatted documents held by `item`, searched from their starts in the search direction after
/// `after` (from the first or last when null); the first match ends the walk.
bool SearchNestedDocuments(TCustomQXItemInfo& item, TCustomQXData* after, bool fromItsStart, bool down, bool matchCase,
    bool wholeWord, bool multiItem, bool smartStart, bool fromStored, const TQXUnicodeString& str)
{
    fw::Owned<TQXStoreSubQXData> state;
    TCustomQXData* sub = nullptr;
    // Stepping on from `after` needs its address in the item first.
    if (!after)
        sub = item.GetSubQXData(state, down ? qxdFirst : qxdLast, nullptr);
    else if (item.GetSubQXData(state, qxdThis, after))
        sub = item.GetSubQXData(state, down ? qxdNext : qxdPrev, after);
    for (; sub; sub = item.GetSubQXData(state, down ? qxdNext : qxdPrev, sub)) {
        auto* nested = dynamic_cast<TCustomQXFormattedData*>(sub);
        if (nested
            && nested->SearchText(down, matchCase, wholeWord, fromItsStart, multiItem, smartStart, fromStored, str, -1))
            return true;
        fromItsStart = true;
    }
    return false;
}

/// The document that `data` is nested in directly, as formatted data; null for a root.
TCustomQXFormattedData* FormattedParent(TCustomQXData& data)
{
    return dynamic_cast<TCustomQXFormattedData*>(data.GetParentData());
}

} // namespace

// ---- Search ----

bool TCustomQXFormattedData::SearchText(bool down, bool matchCase, bool wholeWord, bool fromStart, bool multiItem,
    bool smartStart, bool fromStored, const TQXUnicodeString& str, int aStartItemNo)
{
    if (str.empty() || GetItemCount() == 0)
        return false;
    const auto searchNested = [&](TCustomQXItemInfo& item, TCustomQXData* after, bool fromItsStart) {
        return SearchNestedDocuments(
            item, after, fromItsStart, down, matchCase, wholeWord, multiItem, smartStart, fromStored, str);
    };
    int skipItemNo = -1;
    if (!fromStart && aStartItemNo == -1) {
        if (ResumeInNested(down, matchCase, wholeWord, multiItem, smartStart, fromStored, str, skipItemNo))
            return true;
        if (skipItemNo < 0) {
            TCustomQXItemInfo* holder = GetChosenItem();
            int holderNo = holder ? GetItemNo(holder) : -1;
            if (holderNo < 0 && PartialSelectedItem()) {
                holder = PartialSelectedItem();
                holderNo = GetItemNo(holder);
            }
            if (holderNo >= 0) {
                fw::Owned<TQXStoreSubQXData> state;
                TCustomQXData* chosen = holder->GetSubQXData(state, down ? qxdChosenDown : qxdChosenUp, nullptr);
                if (auto* nested = dynamic_cast<TCustomQXFormattedData*>(chosen)) {
                    if (nested->SearchText(
                            down, matchCase, wholeWord, false, multiItem, smartStart, fromStored, str, -1)
                        || searchNested(*holder, chosen, true))
                        return true;
                    skipItemNo = holderNo;
                }
            }
        }
    }

    int itemNo = -1, offs = 0;
    if (skipItemNo >= 0)
        itemNo = skipItemNo;
    else if (aStartItemNo >= 0)
        itemNo = skipItemNo = aStartItemNo;
    else
        SrchStart(down, fromStart, smartStart, fromStored, itemNo, offs);
    const int count = GetItemCount();
    if (itemNo < 0 || itemNo >= count)
        return false;

    TQXTextSearch search(*this, down, matchCase, wholeWord, multiItem, str);
    const int step = down ? 1 : -1;
    // In multi-item mode a backward walk searches a line once its first item has been collected.
    const auto lineBegunBehind
        = [&](int i) { return !down && multiItem && (i == 0 || IsFromNewLineEx(i)) && search.SearchCollected(); };
    if (itemNo == skipItemNo)
        itemNo += step;
    else if (TCustomQXItemInfo* item = GetItem(itemNo); item->StyleNo >= 0 && !IsHidden(itemNo)) {
        const std::u16string_view text = item->ItemText;
        const std::size_t cut = std::min(text.size(), static_cast<std::size_t>(std::max(offs - 1, 0)));
        const std::u16string_view part = down ? text.substr(cut) : text.substr(0, cut);
        const int partStart = down ? static_cast<int>(cut) + 1 : 1;
        if (multiItem) {
            search.Collect(itemNo, partStart, part);
            if (lineBegunBehind(itemNo))
                return true;
        } else if (const int found = search.Find(part); found >= 0)
            return search.Report(itemNo, partStart + found, itemNo, partStart + found + static_cast<int>(str.size()));
        itemNo += step;
    }

    for (; itemNo >= 0 && itemNo < count; itemNo += step) {
        if (IsHidden(itemNo))
            continue;
        TCustomQXItemInfo& item = *GetItem(itemNo);
        if (down && multiItem && IsFromNewLineEx(itemNo) && search.SearchCollected())
            return true;
        if (item.StyleNo >= 0) {
            const std::u16string_view text = item.ItemText;
            if (multiItem)
                search.Collect(itemNo, 1, text);
            else if (const int found = search.Find(text); found >= 0)
                return search.Report(itemNo, found + 1, itemNo, found + 1 + static_cast<int>(str.size()));
        } else if (item.StyleNo == qxikTab) {
            if (multiItem)
                search.Collect(itemNo, 0, TabPiece);
            else if (str == TabPiece)
                return search.Report(itemNo, 0, itemNo, 1);
        } else {
            if (multiItem && search.SearchCollected())
                return true;
            if (searchNested(item, nullptr, true))
                return true;
        }
        if (lineBegunBehind(itemNo))
            return true;
    }
    return multiItem && search.SearchCollected();
}

bool TCustomQXFormattedData::ResumeInNested(bool down, bool matchCase, bool wholeWord, bool multiItem, bool smartStart,
    bool fromStored, const TQXUnicodeString& str, int& skipItemNo)
{
    TQXDataRootProperties* props = fromStored ? GetRootProperties() : nullptr;
    TCustomQXData* stored = props ? props->FoundQXData.Get() : nullptr;
    if (!stored || stored->GetSourceQXData() == GetSourceQXData())
        return false;
    // The stored document must lie inside this one.
    auto* current = dynamic_cast<TCustomQXFormattedData*>(stored);
    TCustomQXFormattedData* walk = current;
    while (walk && walk->GetSourceQXData() != GetSourceQXData())
        walk = FormattedParent(*walk);
    if (!current || !walk)
        return false;
    bool first = true;
    while (current && current->GetSourceQXData() != GetSourceQXData()) {
        TCustomQXFormattedData* parent = FormattedParent(*current);
        int holderNo = -1;
        fw::Owned<TQXStoreSubQXData> location;
        current->GetParentInfo(holderNo, location);
        TCustomQXData* source = parent ? parent->GetSourceQXData() : nullptr;
        if (!parent || holderNo < 0 || holderNo >= source->GetItemCount())
            return false;
        TCustomQXItemInfo& holder = *source->GetItem(holderNo);
        if (first && current->SearchText(down, matchCase, wholeWord, false, multiItem, smartStart, true, str, -1))
            return true;
        first = false;
        if (SearchNestedDocuments(
                holder, current, true, down, matchCase, wholeWord, multiItem, smartStart, fromStored, str))
            return true;
        if (parent->GetSourceQXData() == GetSourceQXData()) {
            skipItemNo = holderNo;
            return false;
        }
        if (parent->SearchText(down, matchCase, wholeWord, false, multiItem, smartStart, fromStored, str, holderNo))
            return true;
        current = parent;
    }
    return false;
}

void TCustomQXFormattedData::DoTextFound(
    const TQXUnicodeString& text, int startItemNo, int startOffs, int endItemNo, int endOffs, bool invert)
{
    const fw::Weak<TCustomQXFormattedData> alive(this);
    bool doDefault = true;
    if (TQXDataRootEvents* events = GetRootEvents())
        events->TextFound(text, this, startItemNo, startOffs, endItemNo, endOffs, invert, doDefault);
    if (!doDefault || !alive)
        return;
    auto* target = dynamic_cast<TCustomQXFormattedData*>(Edit());
    if (!target)
        return;
    // In a viewer a match outside the chosen nested document ends that choice, as a click there would;
    // otherwise the next search would resume inside that document again.
    const fw::Weak<TCustomQXFormattedData> targetAlive(target);
    if (!GetAbsoluteRootData()->GetFlags().Has(qxflRootEditor))
        if (auto* chosen = dynamic_cast<TCustomQXFormattedData*>(target->GetChosenQXData()))
            target->UnassignChosenQXData(chosen);
    if (targetAlive)
        target->SrchSelectIt(startItemNo, startOffs, endItemNo, endOffs, invert);
}

} // namespace folian
