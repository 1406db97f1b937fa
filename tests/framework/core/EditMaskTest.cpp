// Edit masks: positions, literals in the value or not, blanks, case and escapes.

#include "framework/core/fwEditMask.h"

#include <gtest/gtest.h>

namespace {

struct MaskCase {
    std::u16string_view Mask;
    std::u16string_view Value;
    std::u16string_view Expected;
};

// A mask is the pattern, a digit saying whether the value contains the literals, and the blank
// character, parted by ";". With 1, the early "/" in "1/05/2024" ends its group and leaves a
// blank; with 0, "1052024" simply fills the slots in order. Characters that do not fit a slot are
// skipped, surplus ones dropped, and a backslash makes the next character a literal.
constexpr MaskCase maskCases[] = {
    {u"(000) 000-0000;0; ", u"5551234567", u"(555) 123-4567"},
    {u"(000) 000-0000;1;_", u"(555) 123-4567", u"(555) 123-4567"},
    {u"00/00/0000;1;_", u"1/05/2024", u"1_/05/2024"},
    {u"00/00/0000;0;_", u"1052024", u"10/52/024_"},
    {u">LL-0000;0;_", u"ab12", u"AB-12__"},
    {u"<LL<>L;0;_", u"ABC", u"abC"},
    {u"000;0;*", u"7", u"7**"},
    {u"000;0;*", u"a1b2", u"12*"},
    {u"\\0\\;00;0;_", u"12", u"0;12"},
    {u"AAA", u"x-y", u"xy_"},
    {u"ccc", u"", u"___"},
    {u"000", u"12345", u"123"},
    {u"", u"as is", u"as is"},
    {u"#00;0;_", u"-12", u"-12"},
};

TEST(EditMask, ValuesArePlacedThroughTheMask)
{
    for (const MaskCase& c : maskCases)
        EXPECT_EQ(fw::FormatMaskText(c.Mask, c.Value), c.Expected)
            << std::string(c.Mask.begin(), c.Mask.end()) << " / " << std::string(c.Value.begin(), c.Value.end());
}

TEST(EditMask, TheThreePartsAreRead)
{
    fw::TEditMask mask(u"00;0; ");
    EXPECT_FALSE(mask.LiteralsInValue());
    EXPECT_EQ(mask.Blank(), u' ');
    EXPECT_EQ(mask.Slots().size(), 2u);
    // With the last two parts left out, literals belong to the value and the blank is an
    // underscore.
    fw::TEditMask plain(u"0-0");
    EXPECT_TRUE(plain.LiteralsInValue());
    EXPECT_EQ(plain.Blank(), u'_');
}

} // namespace
