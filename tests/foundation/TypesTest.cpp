/*
 * Checks that byte lengths which do not fill whole 16-bit units raise an error, and that message
 * templates accept their arguments.
 */
#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXTypes.h"

#include <gtest/gtest.h>

using namespace folian;

TEST(QXCheckUni, RaisesForPartialCodeUnits)
{
    // Zero passes, so empty data is valid, while -1 is refused just like the odd lengths 1 and 3.
    for (int length : {0, 2, 4096})
        EXPECT_NO_THROW(QXCheckUni(length)) << length;
    for (int length : {3, -1, 1})
        EXPECT_THROW(QXCheckUni(length), EFolianError) << length;
    try {
        QXRaiseUni();
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message(), errQXUnicode);
    }
}

TEST(QXMessageTexts, PlaceholdersAreFilled)
{
    EFolianError error(fw::Format(errQXNoSuchCP, 5));
    EXPECT_EQ(error.Message(), u"Invalid checkpoint index - 5");
    EXPECT_EQ(fw::Format(SCannotRegisterPropSet, u"color"),
        u"Cannot register property setter for  \"color\" (invalid property name)");
}
