#pragma once

// Absolute item numbers: one integer for every position of a document tree (the root and the cells of its
// tables, nested to any depth), so that a host can store and compare positions without the tree. The tree
// is what items list as their nested documents (`GetSubQXData`): notes and text boxes list none, so their
// documents are not numbered.
//
// Numbering: the items of a document are numbered in order. An item that holds nested documents takes two
// numbers, one for the item itself and one after its nested documents; the positions of the nested
// documents lie between, depth first, in the order in which the item lists them. The number after the last
// item of a document is the first of the run that follows, and for the root it is `AbsItemCount`: the end
// of the document, which `QXToAbsolute` gives for the root's item count. The positions are kept as
// runs (`TQXSerEntry`): a run starts a document (`IsFirst`) or continues it after such an item. A serializer
// is valid only until the tree changes; `Rebuild` then renumbers.

#include "framework/core/fwList.h"
#include "framework/core/fwObject.h"

#include <memory>
#include <vector>

namespace folian {

class TCustomQXData;

/// One run of consecutive positions in one document.
struct TQXSerEntry {
    explicit TQXSerEntry(TCustomQXData* qxData) : QXData(qxData) { }

    TCustomQXData* QXData = nullptr; ///< The run's source document.
    int AbsFirstItemNo = 0; ///< Absolute number of the run's first position.
    int FirstItemNo = 0; ///< Item index of that position in `QXData`.
    bool IsFirst = false; ///< The run starts its document; false for a run after an item with nested documents.
};

class TQXSerializer {
public:
    /// Numbers the tree of `qxData`, normally a root formatted document.
    explicit TQXSerializer(TCustomQXData* qxData);

    /// The number of absolute positions.
    int AbsItemCount = 0;

    void Rebuild();
    void CreateEntries(TCustomQXData* qxData, int& absItemNo);
    /// EFolianError "AbsoluteToQX failed" for a number outside 0 to `AbsItemCount`; `AbsItemCount` itself is
    /// the position after the root's last item.
    void AbsoluteToQX(int absItemNo, TCustomQXData*& qxData, int& itemNo, bool& afterItem);
    /// EFolianError "QXToAbsolute failed" (absItemNo -1) for a position outside the tree.
    void QXToAbsolute(TCustomQXData* qxData, int itemNo, bool afterItem, int& absItemNo);

    int Count() const { return static_cast<int>(FEntries.size()); }
    /// fw::EListError outside 0 to Count - 1.
    const TQXSerEntry& Items(int index) const
    {
        if (index < 0 || index >= Count())
            fw::detail::RaiseListIndexError(index);
        return *FEntries[static_cast<std::size_t>(index)];
    }

private:
    std::vector<std::unique_ptr<TQXSerEntry>> FEntries;
    int FCachedEntryNo = 0;
    TCustomQXData* FRootQXData = nullptr;

    bool EntryHolds(int entryNo, int absItemNo) const;
    void AddEntry(TCustomQXData* qxData, int absFirstItemNo, int firstItemNo, bool isFirst);
};

} // namespace folian
