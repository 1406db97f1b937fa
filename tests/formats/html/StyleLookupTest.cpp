// The loader's index of a style sheet's styles by equality key gives what a search of the whole collection
// would: the first equal style, whatever keys the styles share and however the last one comes and goes.

#include "formats/html/fmxQXHtmlLoader.Internal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace folian {
namespace {

/// A style whose key is given apart from its value, so that unequal styles can share one.
struct FakeStyle {
    std::size_t Key = 0;
    int Value = 0;
    bool Standard = true;

    std::size_t EqualityKey() const { return Key; }
    bool IsEqual(const FakeStyle& other, int) const { return Value == other.Value; }
};

struct FakeStyles {
    std::vector<std::unique_ptr<FakeStyle>> Styles;

    int Count() const { return static_cast<int>(Styles.size()); }
    FakeStyle* Items(int index) const { return Styles.at(static_cast<std::size_t>(index)).get(); }
    FakeStyle* Add() { return Styles.emplace_back(std::make_unique<FakeStyle>()).get(); }
    void Delete(int index) { Styles.erase(Styles.begin() + index); }

    /// The first equal style, the long way.
    int Search(const FakeStyle& wanted) const
    {
        for (int i = 0; i < Count(); ++i)
            if (Items(i)->Value == wanted.Value)
                return i;
        return -1;
    }
};

TEST(HtmlStyleLookup, FindsTheFirstEqualStyleAsAWholeSearchDoes)
{
    FakeStyles styles;
    TQXStyleLookup lookup;
    // Values 0 to 5 with keys that gather unequal ones, and repeats that must give the earlier style.
    const FakeStyle added[] = {{7, 0}, {7, 1}, {3, 2}, {7, 3}, {3, 4}, {9, 5}, {7, 1}, {3, 4}};
    for (const FakeStyle& style : added) {
        const int found = lookup.Find(styles, style, styles.Count());
        EXPECT_EQ(found, styles.Search(style)) << style.Value;
        if (found < 0)
            *styles.Add() = style;
    }
    EXPECT_EQ(styles.Count(), 6);
    // A style looked for among the first ones only.
    EXPECT_EQ(lookup.Find(styles, FakeStyle{7, 3}, 3), -1);
    EXPECT_EQ(lookup.Find(styles, FakeStyle{7, 3}, 4), 3);
}

TEST(HtmlStyleLookup, ForgetsStylesThatLeaveTheEnd)
{
    FakeStyles styles;
    TQXStyleLookup lookup;
    for (const FakeStyle& style : {FakeStyle{7, 0}, FakeStyle{7, 1}, FakeStyle{3, 2}, FakeStyle{7, 3}}) {
        EXPECT_EQ(lookup.Find(styles, style, styles.Count()), -1);
        *styles.Add() = style;
    }
    EXPECT_EQ(lookup.Find(styles, FakeStyle{7, 3}, styles.Count()), 3);
    // The last style goes, and another of its key and a new value takes its place.
    lookup.Forget(styles, 3);
    styles.Delete(3);
    *styles.Add() = FakeStyle{7, 4};
    EXPECT_EQ(lookup.Find(styles, FakeStyle{7, 3}, styles.Count()), -1);
    EXPECT_EQ(lookup.Find(styles, FakeStyle{7, 4}, styles.Count()), 3);
    // One from the middle goes: what remains is still found where it now stands.
    lookup.Forget(styles, 1);
    styles.Delete(1);
    EXPECT_EQ(lookup.Find(styles, FakeStyle{7, 1}, styles.Count()), -1);
    EXPECT_EQ(lookup.Find(styles, FakeStyle{3, 2}, styles.Count()), 1);
    EXPECT_EQ(lookup.Find(styles, FakeStyle{7, 4}, styles.Count()), 2);
    // A style whose key changed after it was indexed is forgotten all the same.
    styles.Items(2)->Key = 5;
    lookup.Forget(styles, 2);
    styles.Delete(2);
    *styles.Add() = FakeStyle{5, 6};
    EXPECT_EQ(lookup.Find(styles, FakeStyle{5, 6}, styles.Count()), 2);
    EXPECT_EQ(lookup.Find(styles, FakeStyle{7, 0}, styles.Count()), 0);
}

} // namespace
} // namespace folian
