/*
 * Pins the numeric values of style enumerators, the bit patterns of their sets, and the lookup
 * between enumerators and names.
 */
#include "foundation/fmxQXStyleTypes.h"

#include <gtest/gtest.h>

using namespace folian;

// Ordinals and set bits are stored in files, so the order of the members is fixed.
TEST(QXStyleTypes, OrdinalsAndMasksAreThoseOfTheFiles)
{
    EXPECT_EQ(qxsfQXF, 3);
    EXPECT_EQ(qxscpDisabledFontColor, 17);
    EXPECT_EQ(qxpiCustom5, 43);
    EXPECT_EQ(qxfiCustom5, 37);
    EXPECT_EQ(qxlstUnicodeBullet, 11);
    EXPECT_EQ(qxprStickToBottom, 12);
    EXPECT_EQ(qxrtfDefault.ToBits(), 6u);
    // With qxfiCustom5 at 37, the full font set fills bits 0 to 37; the paragraph set likewise
    // ends at bit 43.
    EXPECT_EQ(QXAllFontInfoProperties.ToBits(), (std::uint64_t{1} << 38) - 1);
    EXPECT_EQ(QXAllParaInfoProperties.ToBits(), (std::uint64_t{1} << 44) - 1);
    // 3F covers six adjacent members and FFF twelve, so neither group may be split or reordered.
    EXPECT_EQ(QXAllParaBackgroundProperties.ToBits(), std::uint64_t{0x3F} << qxpiBackground_Color);
    EXPECT_EQ(QXAllParaBorderProperties.ToBits(), std::uint64_t{0xFFF} << qxpiBorder_Color);
    EXPECT_EQ(QXVisibleSpecialCharacters.ToBits(), 0xFFu);
    EXPECT_EQ(fw::EnumName(qxtstControlDisabled), "qxtstControlDisabled");
    EXPECT_EQ(fw::EnumValue<TQXLineWrapMode>("qxWrapNormal"), qxWrapNormal);
    EXPECT_EQ(QXFORMATCANVASRESOLUTION, 9600);
}
