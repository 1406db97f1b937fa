#pragma once

// The bookkeeping of deleting unused styles. The caller makes the object, calls `Init` with the style
// sheet, lets every item of every document that uses the sheet mark what it uses (`MarkStylesInUse`),
// calls `ConvertFlagsToShifts`, which deletes the unused styles, lets every item renumber its references
// (`UpdateStyles`), and frees the object.
//
// Invariant of each list, one entry per style of its kind: before `ConvertFlagsToShifts` an entry is 1 for
// a used (or kept) style and 0 for an unused one; afterwards an entry of a kept style holds 1 + the number
// of deleted styles before it, an entry of a deleted style 0, and a reference R to a kept style becomes
// R - entry + 1.
//
//   fmxQXUnusedStyles.cpp

#include "foundation/fmxQXClasses.h"

namespace folian {

class TQXStyle;

class TQXDeleteUnusedStylesData {
public:
    /// Which kinds are processed: their unused styles are deleted.
    TQXDeleteUnusedStylesData(bool textStyles, bool paraStyles, bool listStyles);

    /// Once: one entry per style of each kind, 0 for a processed kind (1 for its standard styles, which are
    /// never deleted) and 1 for a kind that is not processed. Later calls do nothing.
    void Init(TQXStyle& style);
    /// Once: deletes the unused styles of each processed kind (text, then paragraph, then list), turns the
    /// flags into shifts and renumbers the references between the kept styles.
    void ConvertFlagsToShifts(TQXStyle& style);

    TQXIntegerList& UsedTextStyles() { return FUsedTextStyles; }
    TQXIntegerList& UsedParaStyles() { return FUsedParaStyles; }
    TQXIntegerList& UsedListStyles() { return FUsedListStyles; }
    const TQXIntegerList& UsedTextStyles() const { return FUsedTextStyles; }
    const TQXIntegerList& UsedParaStyles() const { return FUsedParaStyles; }
    const TQXIntegerList& UsedListStyles() const { return FUsedListStyles; }
    bool TextStyles() const { return FTextStyles; }
    bool ParaStyles() const { return FParaStyles; }
    bool ListStyles() const { return FListStyles; }
    bool ConvertedToShifts() const { return FConvertedToShifts; }

    /// Marks style `index` of `list` as used; nothing for an index outside the list.
    static void MarkUsed(TQXIntegerList& list, int index);
    /// The new number of a reference to a style of `list`: unchanged when negative, -1 beyond the list or
    /// for a deleted style, else R - entry + 1.
    static int Renumbered(const TQXIntegerList& list, int reference);

private:
    bool FInitialized = false;
    bool FConvertedToShifts = false;
    TQXIntegerList FUsedTextStyles;
    TQXIntegerList FUsedParaStyles;
    TQXIntegerList FUsedListStyles;
    bool FTextStyles = false;
    bool FParaStyles = false;
    bool FListStyles = false;
};

} // namespace folian
