// Sets, named enumerations, events and scope guards.

#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwSet.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace demo {
// Besides the enumeration the macro provides the name table that `EnumCount`, `EnumName` and
// `EnumValue` work from. The ordinals run from 0 for `fsBold` to 3 for `fsStrikeOut`, and a
// member's ordinal is its bit in the set.
FW_ENUM(TFontStyle, std::uint8_t, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = fw::Set<TFontStyle>;

// Declared without the macro, so it has no name table to tell how many members it has.
enum TWide : std::uint8_t { wA, wB };
} // namespace demo

using namespace demo;

TEST(Set, AlgebraAndOrder)
{
    TFontStyles a{fsBold, fsUnderline};
    TFontStyles b{fsUnderline, fsItalic};
    EXPECT_EQ(a + b, (TFontStyles{fsBold, fsItalic, fsUnderline}));
    EXPECT_EQ(a - b, TFontStyles(fsBold));
    EXPECT_EQ(a * b, TFontStyles(fsUnderline));
    EXPECT_TRUE((a * TFontStyles{}).IsEmpty());
    // `<=` asks for a subset: `a` holds `fsBold`, which `b` lacks, so the next comparison is
    // false.
    EXPECT_TRUE(TFontStyles(fsBold) <= a);
    EXPECT_FALSE(a <= b);
    EXPECT_EQ((a + fsStrikeOut).Count(), 3);

    std::vector<TFontStyle> members;
    // Iteration follows the ordinals, not the order in which the members were written.
    for (TFontStyle s : TFontStyles{fsStrikeOut, fsBold, fsItalic})
        members.push_back(s);
    EXPECT_EQ(members, (std::vector<TFontStyle>{fsBold, fsItalic, fsStrikeOut}));
}

TEST(Set, RawBitsDropMembersBeyondTheEnumeration)
{
    // `fsItalic` is bit 1 and `fsStrikeOut` bit 3: 2 + 8 = 10, or 1010 in binary.
    EXPECT_EQ(TFontStyles({fsItalic, fsStrikeOut}).ToBits(), 0b1010u);
    EXPECT_EQ(TFontStyles::FromBits(0xFF), (TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut}));
    // An enumeration without a name table gets room for 256 members.
    fw::Set<TWide> wide{wB};
    wide.Include(static_cast<TWide>(255));
    EXPECT_EQ(wide.Count(), 2);
    // 255 = 3 * 64 + 63, so the member is the top bit of the fourth 64-bit word.
    EXPECT_EQ(wide.RawWord(3), std::uint64_t(1) << 63);
}

TEST(Enum, NamesServeBothWays)
{
    static_assert(fw::EnumCount<TFontStyle>() == 4);
    EXPECT_EQ(fw::EnumName(fsUnderline), "fsUnderline");
    // An ordinal beyond the table gives an empty name and must not index past its end.
    EXPECT_EQ(fw::EnumName(static_cast<TFontStyle>(9)), "");
    EXPECT_EQ(fw::EnumValue<TFontStyle>("FSITALIC"), fsItalic);
    // Case is ignored in a lookup, but a mere beginning of a name does not match.
    EXPECT_EQ(fw::EnumValue<TFontStyle>("fsItal"), std::nullopt);
    EXPECT_TRUE(fw::IsValidOrdinal<TFontStyle>(3));
    EXPECT_FALSE(fw::IsValidOrdinal<TFontStyle>(4));
    EXPECT_FALSE(fw::IsValidOrdinal<TFontStyle>(-1));
}

namespace {
struct TCounter : fw::TObject {
    int Hits = 0;
    void Hit(fw::TObject*) { ++Hits; }
    void Other(fw::TObject*) { }
};
struct TSubCounter : TCounter { };
} // namespace

TEST(Event, EqualityFollowsTheBinding)
{
    TCounter a, b;
    fw::TNotifyEvent hitA(&a, &TCounter::Hit);
    EXPECT_EQ(hitA, fw::TNotifyEvent(&a, &TCounter::Hit));
    EXPECT_NE(hitA, fw::TNotifyEvent(&b, &TCounter::Hit));
    EXPECT_NE(hitA, fw::TNotifyEvent(&a, &TCounter::Other));
    TSubCounter sub;
    // Binding through a derived pointer and through its base pointer gives the same object and
    // method, so the events are equal.
    EXPECT_EQ(fw::TNotifyEvent(&sub, &TCounter::Hit), fw::TNotifyEvent(static_cast<TCounter*>(&sub), &TCounter::Hit));

    fw::TNotifyEvent lambda = [&](fw::TObject*) { ++a.Hits; };
    fw::TNotifyEvent copy = lambda;
    EXPECT_EQ(copy, lambda);
    // Closures cannot be compared by content: a copy of an event equals its source, while a second
    // lambda with the same text is a different handler.
    EXPECT_NE(lambda, fw::TNotifyEvent([&](fw::TObject*) { ++a.Hits; }));
    EXPECT_EQ(fw::TNotifyEvent(), fw::TNotifyEvent(nullptr));

    hitA(nullptr);
    copy(nullptr);
    fw::TNotifyEvent()(nullptr); // an empty event does nothing
    // One hit comes from `hitA` and one from `copy`; the empty event adds none.
    EXPECT_EQ(a.Hits, 2);
    EXPECT_FALSE(fw::TNotifyEvent());
    EXPECT_TRUE(hitA);
}

TEST(ScopeGuard, FailGuardRunsOnlyWhenUnwinding)
{
    int always = 0, failed = 0;
    {
        fw::ScopeGuard g([&] { ++always; });
        fw::ScopeFailGuard f([&] { ++failed; });
    }
    EXPECT_EQ(always, 1);
    EXPECT_EQ(failed, 0);
    try {
        fw::ScopeGuard g([&] { ++always; });
        fw::ScopeFailGuard f([&] { ++failed; });
        // Unwinding destroys both guards before the handler is entered, so the counts become 2 and
        // 1.
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(always, 2);
    EXPECT_EQ(failed, 1);
}
