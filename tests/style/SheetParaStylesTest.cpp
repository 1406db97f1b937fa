// The sheet with real paragraph styles: finding and adding, duplicates, conversion of a dependent sheet.

#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

using namespace folian;

// FindParaStyle returns the index of an equal style. The centred probe matches style 1; with a
// LeftIndent of 8 nothing matches, so a new style is added at index 2 and marked as not standard.
TEST(SheetParaStyles, FindParaStyleAndDuplicates)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    auto probe = fw::Make<TParaInfo>(nullptr);
    probe->Alignment = qxaCenter;
    EXPECT_EQ(sheet->FindParaStyle(*probe), 1);
    probe->LeftIndent = 8;
    EXPECT_EQ(sheet->FindParaStyle(*probe), 2);
    EXPECT_FALSE(sheet->ParaStyles()->Items(2)->Standard);
    EXPECT_EQ(sheet->ParaStyles()->FindDuplicate(2), -1);
    // Style 0 now equals style 2, so the search that gave -1 before gives 0.
    sheet->ParaStyles()->Items(0)->Assign(sheet->ParaStyles()->Items(2));
    EXPECT_EQ(sheet->ParaStyles()->FindDuplicate(2), 0);

    // Appended paragraph styles renumber their next paragraph and default text styles.
    auto other = fw::Make<TQXStyle>(nullptr);
    other->ParaStyles()->Items(0)->NextParaNo = 1;
    other->ParaStyles()->Items(1)->DefStyleNo = 3;
    TQXIntegerList textMapping(6, 0);
    textMapping.Put(3, 5);
    TQXIntegerList mapping;
    sheet->ParaStyles()->MergeWith(*other->ParaStyles(), qxs_merge_Append, mapping, &textMapping);
    // The sheet had three styles, so the appended ones land at 3 and 4: NextParaNo 1 becomes 4,
    // and DefStyleNo 3 becomes 5 through textMapping.
    EXPECT_EQ(sheet->ParaStyles()->Items(3)->NextParaNo, 4);
    EXPECT_EQ(sheet->ParaStyles()->Items(4)->DefStyleNo, 5);
}

// Converting the dependent sheet also converts its main sheet and that sheet's templates. At 96
// pixels per inch a pixel is 15 twips, so an indent of 20 gives 300 and a CharSpacing of 2 gives
// 30.
TEST(SheetParaStyles, ConversionReachesTheMainSheetAndItsTemplates)
{
    auto main = fw::Make<TQXStyle>(nullptr);
    auto sheet = fw::Make<TQXStyle>(nullptr);
    main->ParaStyles()->Items(0)->LeftIndent = 10;
    sheet->ParaStyles()->Items(0)->LeftIndent = 20;
    sheet->TextStyles()->Items(0)->CharSpacing = 2;
    auto* styleTemplate = static_cast<TQXStyleTemplate*>(main->StyleTemplates()->fw::TCollection::Add());
    styleTemplate->ParaStyle()->LeftIndent = 30;
    sheet->SetMainQXStyle(main.get());

    sheet->ConvertToTwips();
    EXPECT_EQ(main->Units(), qxstuTwips);
    EXPECT_EQ(main->DefTabWidth(), 720);
    EXPECT_EQ(sheet->ParaStyles()->Items(0)->LeftIndent, 300);
    EXPECT_EQ(sheet->TextStyles()->Items(0)->CharSpacing, 30);
    EXPECT_EQ(main->ParaStyles()->Items(0)->LeftIndent, 150);
    EXPECT_EQ(styleTemplate->ParaStyle()->LeftIndent, 450);

    // The substitute styles convert too, once they exist.
    TParaInfo* invalid = sheet->ParaStyles()->Items(-1);
    invalid->LeftIndent = 300;
    sheet->ConvertToPixels();
    EXPECT_EQ(invalid->LeftIndent, 20);
    EXPECT_EQ(main->ParaStyles()->Items(0)->LeftIndent, 10);
}
