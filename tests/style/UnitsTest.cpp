/*
 * Checks how a sheet converts lengths between pixels, twips, EMU and the units shown to users.
 * Each sheet comes from SheetIn with a unit and a pixel density, and most expected values follow
 * from one inch being 96 standard pixels at the default density, 1440 twips, 914400 EMU or 72
 * points. Floating-point results are meant for coordinates, and integer results are rounded and
 * clamped to 32 bits. Many conversions keep a small length from vanishing, which the tests probe
 * with lengths of 1 and -1.
 */
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

// The density matters while lengths are held in pixels: it says how many of them make an inch.
fw::Owned<TQXStyle> SheetIn(TQXStyleUnits units, int unitsPixelsPerInch = 96)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->SetUnits(units);
    sheet->SetUnitsPixelsPerInch(unitsPixelsPerInch);
    return sheet;
}

} // namespace

TEST(StyleUnits, CoordinatesKeepSmallLengthsVisible)
{
    auto twips = SheetIn(qxstuTwips);
    EXPECT_FLOAT_EQ(twips->GetAsPixels(1440, 96, 0), 96);
    // The last argument is a minimum size. One twip is about 0.07 pixels and is raised to 1; a
    // negative length is raised to -1, and zero stays zero.
    EXPECT_FLOAT_EQ(twips->GetAsPixels(1, 96, 1), 1);
    EXPECT_FLOAT_EQ(twips->GetAsPixels(-1, 96, 1), -1);
    EXPECT_FLOAT_EQ(twips->GetAsPixels(0, 96, 1), 0);

    // The device has 600 dots per inch across and 300 down, so one inch gives a different result
    // on each axis.
    TQXScreenAndDevice sad{96, 96, 600, 300, 96};
    EXPECT_FLOAT_EQ(twips->GetAsDevicePixelsX(1440, sad, 0, false), 600);
    EXPECT_FLOAT_EQ(twips->GetAsDevicePixelsY(1440, &sad, 96, 0, false), 300);
    EXPECT_FLOAT_EQ(twips->GetAsDevicePixelsX(1440, nullptr, 120, 0, false), 120); // no device: the resolution

    auto pixels = SheetIn(qxstuPixels, 72);
    EXPECT_FLOAT_EQ(pixels->StandardPixelsToPixels(72, 96), 96);
    // One pixel at 72 per inch is about 8.33 device dots, above the minimum of 1, so it is not
    // raised.
    EXPECT_FLOAT_EQ(pixels->StandardPixelsToDevicePixelsX(1, sad, 1), 600.0f / 72);
    EXPECT_FLOAT_EQ(TQXStyle::HTMLPixelsToPixels(48, 192), 96);
}

TEST(StyleUnits, IntegersRoundHalfToEvenAndStayNonZero)
{
    auto px96 = SheetIn(qxstuPixels);
    EXPECT_EQ(px96->GetAsTwips(48), 720);
    EXPECT_EQ(px96->GetAsEMU(48), 457200);
    EXPECT_EQ(px96->GetAsDifferentUnitsEx(48, qxstuPixels, qxstuEMU), 457200);
    // One twip is 1/15 of a pixel and is lifted to the minimum of 2, with its sign kept.
    EXPECT_EQ(px96->GetAsStandardPixelsEx(1, qxstuTwips, 2), 2);
    EXPECT_EQ(px96->GetAsStandardPixelsEx(-1, qxstuTwips, 2), -2);
    EXPECT_EQ(TQXStyle::TwipsToUnitsExEx(1, qxstuPixels, 96), 1);
    EXPECT_EQ(TQXStyle::TwipsToUnitsExEx(-1, qxstuPixels, 96), -1);

    auto emu = SheetIn(qxstuEMU);
    // A twip is 914400 / 1440 = 635 EMU. 317 lies just under half of that and 318 just over, and
    // this conversion does let a length drop to zero.
    EXPECT_EQ(emu->GetAsTwips(317), 0);
    EXPECT_EQ(emu->GetAsTwips(318), 1);
    EXPECT_EQ(emu->GetAsHTMLPixels(1), 1);
    EXPECT_EQ(emu->GetAsHTMLPixels(0), 0);

    // At 72 pixels per inch a pixel is 20 twips, which makes exact halves easy to produce.
    auto px72 = SheetIn(qxstuPixels, 72);
    EXPECT_EQ(px72->TwipsToStandardPixels(50), 2); // 2.5
    EXPECT_EQ(px72->TwipsToStandardPixels(30), 2); // 1.5
    EXPECT_EQ(px72->TwipsToStandardPixels(10), 1); // 0.5 rounds to 0, then stays non-zero
}

TEST(StyleUnits, LargeLengthsFromFilesSaturate)
{
    auto twips = SheetIn(qxstuTwips);
    // Half the largest integer times 635 does not fit in 32 bits. The result stops at the limit
    // instead of wrapping round to another sign.
    EXPECT_EQ(twips->GetAsEMU(INT32_MAX / 2), INT32_MAX);
    EXPECT_EQ(twips->GetAsEMU(INT32_MIN / 2), INT32_MIN);
    EXPECT_EQ(twips->GetAsDifferentUnitsEx(INT32_MAX, qxstuTwips, qxstuEMU), INT32_MAX);
    EXPECT_EQ(TQXStyle::TwipsToUnitsExEx(-INT32_MAX, qxstuEMU, 96), INT32_MIN);
    auto px = SheetIn(qxstuPixels);
    EXPECT_EQ(px->GetAsEMU(INT32_MAX), INT32_MAX);
}

TEST(StyleUnits, UnitsPixelsPerInchIgnoresValuesBelowOne)
{
    auto sheet = SheetIn(qxstuPixels, 120);
    // Both calls are ignored and the 120 set before stays, which also keeps zero from becoming a
    // divisor.
    sheet->SetUnitsPixelsPerInch(0);
    sheet->SetUnitsPixelsPerInch(-5);
    EXPECT_EQ(sheet->UnitsPixelsPerInch(), 120);
    EXPECT_EQ(sheet->GetAsTwips(120), 1440);
}

TEST(StyleUnits, UnknownUnitsGiveZero)
{
    auto sheet = SheetIn(TQXStyleUnits(7));
    EXPECT_EQ(sheet->GetAsTwips(100), 0);
    EXPECT_EQ(sheet->GetAsStandardPixels(100), 0);
    // The minimum of 1 does not apply here: an unknown unit gives 0, not the smallest visible
    // length.
    EXPECT_FLOAT_EQ(sheet->GetAsPixels(100, 96, 1), 0);
    // Equal source and target units are no shortcut either, as the unit is unknown.
    EXPECT_EQ(sheet->GetAsDifferentUnitsEx(100, TQXStyleUnits(7), TQXStyleUnits(7)), 0);
    EXPECT_EQ(QXGetQXStyleUnitsName(TQXStyleUnits(7)), "?");
    EXPECT_EQ(QXGetQXStyleUnitsName(qxstuEMU), "emu");
}

TEST(StyleUnits, UserUnits)
{
    auto px = SheetIn(qxstuPixels);
    EXPECT_DOUBLE_EQ(px->GetAsQXUnits(96, qxuInches), 1);
    EXPECT_DOUBLE_EQ(px->GetAsQXUnits(96, qxuPixels), 96);
    EXPECT_EQ(px->QXUnitsToUnits(2.54, qxuCentimeters, 0), 96);
    // For pixels the last argument is the density of the value passed in: 48 pixels at 48 per inch
    // are one inch, or 96 in the sheet.
    EXPECT_EQ(px->QXUnitsToUnits(48, qxuPixels, 48), 96);
    EXPECT_EQ(px->QXUnitsToStandardPixels(72, qxuPoints), 96);
    EXPECT_DOUBLE_EQ(px->StandardPixelsToQXUnits(96, qxuMillimeters), 25.4);
    auto emu = SheetIn(qxstuEMU);
    EXPECT_EQ(emu->QXUnitsToUnits(1, qxuInches, 0), 914400);
    EXPECT_DOUBLE_EQ(emu->GetAsQXUnits(914400, qxuPoints), 72);
}

TEST(StyleUnits, CSSSizes)
{
    EXPECT_EQ(SheetIn(qxstuPixels)->GetCSSSize(15), "15px");
    auto twips = SheetIn(qxstuTwips);
    // Sheets in twips write points, 20 twips each. 210 gives 10.5, and 200 gives 10 with no
    // decimal part.
    EXPECT_EQ(twips->GetCSSSize(210), "10.5pt");
    EXPECT_EQ(twips->GetCSSSize(200), "10pt");
    EXPECT_EQ(twips->GetCSSSizeW(200), u"10pt");
}

TEST(StyleUnits, SheetConversionChangesTabWidthAndUnits)
{
    auto sheet = SheetIn(qxstuPixels);
    sheet->TextStyles()->Clear();
    sheet->ParaStyles()->Clear();
    // Converting to the unit in use changes nothing, so the tab width is still 48.
    sheet->ConvertToDifferentUnits(qxstuPixels);
    EXPECT_EQ(sheet->DefTabWidth(), 48);
    sheet->ConvertToTwips();
    EXPECT_EQ(sheet->Units(), qxstuTwips);
    EXPECT_EQ(sheet->DefTabWidth(), 720);
    sheet->ConvertToPixels();
    EXPECT_EQ(sheet->DefTabWidth(), 48);
}

TEST(StyleUnits, FormatCanvasScale)
{
    EXPECT_FLOAT_EQ(QXConvertToFormatCanvas(1.5f, true), 150);
    // The flag switches a scale of 100 on; without it the value passes through unchanged.
    EXPECT_FLOAT_EQ(QXConvertToFormatCanvas(1.5f, false), 1.5f);
    EXPECT_FLOAT_EQ(QXConvertFromFormatCanvas(150, true), 1.5f);
}
