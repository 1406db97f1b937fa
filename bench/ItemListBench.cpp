// Measures runs of insertions and removals in the middle of a long item list, as pasting and undoing a
// deletion make them: 20,000 items inserted one by one at the middle of a list of 200,000, then taken out
// again from the last to the first; the same done on a plain vector of the items for comparison. Prints the
// times.

#include "BenchDocument.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Text.h"

#include "framework/core/fwList.h"

#include <cstdio>

using namespace folian;
using folian::bench::Milliseconds;

namespace {

constexpr int ItemCount = 200000;
constexpr int RunLength = 20000;

fw::Owned<TCustomQXItemInfo> NewItem()
{
    return fw::Make<TQXTextItemInfo>(nullptr);
}

} // namespace

int main()
{
    TQXItemList list;
    for (int i = 0; i < ItemCount; ++i)
        list.AddObject(u"word", NewItem());
    const int middle = ItemCount / 2;
    std::printf("item list, %d insertions at the middle: %.1f ms\n", RunLength, Milliseconds([&] {
        for (int i = 0; i < RunLength; ++i)
            list.InsertObject(middle, u"new", NewItem());
    }));
    std::printf("item list, %d removals at the middle, last first: %.1f ms\n", RunLength, Milliseconds([&] {
        for (int i = middle + RunLength - 1; i >= middle; --i)
            list.Delete(i);
    }));

    fw::TObjectList<TCustomQXItemInfo> vector;
    for (int i = 0; i < ItemCount; ++i)
        vector.Add(NewItem());
    std::printf("plain vector, %d insertions at the middle: %.1f ms\n", RunLength, Milliseconds([&] {
        for (int i = 0; i < RunLength; ++i)
            vector.Insert(middle, NewItem());
    }));
    std::printf("plain vector, %d removals at the middle, last first: %.1f ms\n", RunLength, Milliseconds([&] {
        for (int i = middle + RunLength - 1; i >= middle; --i)
            vector.Delete(i);
    }));
    return list.Count() == vector.Count() ? 0 : 1;
}
