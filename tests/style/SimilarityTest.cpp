/*
 * Pins down the scores that tell how alike two text styles are. The first test covers the
 * functions that compare numbers and colours and the weight of each unit; the others cover
 * SimilarityValue, which adds up weighted scores over the properties of two styles. A higher score
 * means more alike, and a score can be negative. The expected values are exact, so a change to one
 * weight shows up here.
 */
#include "style/fmxQXMapWht.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

using namespace folian;

TEST(StyleSimilarity, Primitives)
{
    struct IntCase {
        int a, b, expected;
    };
    // The results follow weight * (1 - 2 * |a - b| / (a + b)), cut to an int: 10 and 20 give 1000
    // * (1 - 20 / 30) = 333, and 3 and -1 give 1000 * (1 - 8 / 2) = -3000. A sum of zero must not
    // be divided by: -5 and 5 give 0, and 0 and 0 are equal and get the full weight.
    for (IntCase c : {IntCase{10, 10, 1000}, {10, 20, 333}, {0, 10, -1000}, {3, -1, -3000}, {-5, 5, 0}, {0, 0, 1000}})
        EXPECT_EQ(QX_CompareInts(c.a, c.b, 1000), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(QX_CompareInts(INT32_MAX, INT32_MAX, 1000), 1000); // no overflow in the sum
    EXPECT_EQ(QX_CompareFloat(20, 20, 5000), 5000);
    EXPECT_EQ(QX_CompareFloat(0, 1e-30, 5000), 5000);
    EXPECT_EQ(QX_CompareFloat(10, 20, 1000), 333);

    struct ColorCase {
        std::uint32_t a, b;
        int expected;
    };
    // Equal colours get 3 * 3333 + 3000 = 12999. Red and blue differ by 255 in two channels and
    // get 3000 - 2 * 3333 = -3666, while a difference in alpha alone leaves 3000. Black against
    // white gets no 3000 and ends at -9999.
    for (ColorCase c :
        {ColorCase{0xFFFF0000, 0xFF800000, 1341}, {0xFFFF0000, 0xFF0000FF, -3666}, {0xFF000000, 0xFFFFFFFF, -9999},
            {0xFF000000, 0xFF202020, 1746}, {0, 0, 12999}, {0, 0xFF000000, 0}, {0xFFFF0000, 0x40FF0000, 3000}})
        EXPECT_EQ(QX_CompareColors(c.a, c.b, 3333, 3000), c.expected) << std::hex << c.a << " " << c.b;

    EXPECT_EQ(QX_GetBaseComparisonWeight(qxstuPixels), 1);
    EXPECT_EQ(QX_GetBaseComparisonWeight(qxstuTwips), 15);
    EXPECT_EQ(QX_GetBaseComparisonWeight(qxstuEMU), 9525);
    EXPECT_EQ(QX_GetBaseComparisonWeight(TQXStyleUnits(7)), 0);
}

TEST(StyleSimilarity, DefaultTextStylesByUnits)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TFontInfo* a = sheet->TextStyles()->Items(sheet->AddTextStyle());
    TFontInfo* b = sheet->TextStyles()->Items(sheet->AddTextStyle());
    EXPECT_EQ(a->SimilarityValue(*b), 756300);
    sheet->SetUnits(qxstuTwips);
    // The spacing weight is 1000 divided by the units in a pixel: 1000 for pixels, 1000 / 15 = 66
    // for twips, and 1000 / 9525 = 0 for EMU. The other 755300 does not depend on the units.
    EXPECT_EQ(a->SimilarityValue(*b), 755366);
    sheet->SetUnits(qxstuEMU); // the spacing weight is 0
    b->CharSpacing = 5;
    EXPECT_EQ(a->SimilarityValue(*b), 755300);
    sheet->SetUnits(TQXStyleUnits(7)); // a damaged file's units do not divide by zero
    EXPECT_EQ(a->SimilarityValue(*b), 755300);
}

TEST(StyleSimilarity, ProtectionAndHypertext)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TFontInfo* a = sheet->TextStyles()->Items(sheet->AddTextStyle());
    TFontInfo* b = sheet->TextStyles()->Items(sheet->AddTextStyle());
    int same = a->SimilarityValue(*b);
    b->Protection = {qxprModifyProtect};
    EXPECT_EQ(a->SimilarityValue(*b), same - 100000);
    b->Protection = {};

    // Hover properties count only between two hypertext styles, halved.
    b->HoverColor = 0xFFFF0000;
    EXPECT_EQ(a->SimilarityValue(*b), same);
    a->Jump = b->Jump = true;
    int bothJump = same + 10000 + 5000;
    EXPECT_EQ(a->SimilarityValue(*b), bothJump + QX_CompareColors(0xFFFF0000, 0, 3333, 3000) / 2 + 80000 / 2);
    b->HoverColor = 0;
    // Two equal colours score 12999, which integer division halves to 6499.
    EXPECT_EQ(a->SimilarityValue(*b), bothJump + 12999 / 2 + 80000 / 2);
}
