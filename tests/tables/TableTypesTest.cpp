// The member names of the table enumerations are what the component stream writes.

#include "tables/fmxQXTable.Stream.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

TEST(TableTypes, StreamNamesAndSetDefaults)
{
    EXPECT_EQ(fw::EnumNames<TQXTableOption>()[qxtoIgnoreContentHeight], "qxtoIgnoreContentHeight");
    EXPECT_EQ(fw::EnumNames<TQXTablePrintOption>()[qxtoContinue], "qxtoContinue");
    EXPECT_EQ(fw::EnumNames<TQXTableBorderStyle>()[qxtbLoweredColor], "qxtbLoweredColor");
    EXPECT_EQ(fw::EnumNames<TQXCellVAlign>()[qxcVDefault], "qxcVDefault");
    EXPECT_EQ(fw::EnumNames<TQXTableCellOption>()[qxtcoUseVerticalFonts], "qxtcoUseVerticalFonts");
    EXPECT_EQ(fw::EnumNames<TQXTableColorProperty>().size(), std::size_t(QXTableColorCount));
    EXPECT_EQ(fw::EnumNames<TQXTableIntegerProperty>().size(), std::size_t(QXTableIntegerPropertyCount));
    // The stored forms of the default option sets: bits 0 to 4, and bits 0 and 1.
    int options = 0;
    for (auto option : QXTableDefaultOptions)
        options |= 1 << option;
    EXPECT_EQ(options, 31);
    int printOptions = 0;
    for (auto option : QXTableDefaultPrintOptions)
        printOptions |= 1 << option;
    EXPECT_EQ(printOptions, 3);
}

} // namespace
} // namespace folian
