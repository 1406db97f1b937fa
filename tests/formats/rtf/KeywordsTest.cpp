/*
 * Checks the RTF reader's sorted keyword table together with the lookup that returns an index into
 * it, or -1 for a word it lacks. One test walks the table for size, order and findability; the
 * other looks up single keywords and compares the values stored with them.
 */
#include "formats/rtf/fmxQXRTF.Keywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace folian {
namespace {

TEST(RTFKeywordTable, SortedCompleteAndSearchable)
{
    auto table = QXRTFKeywordTable();
    ASSERT_EQ(table.size(), 425u); // with the font table's "cpg"
    int props = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(table[i - 1].Keyword, table[i].Keyword);
        }
        props += table[i].Kwd == rtf_kwd_Prop;
        // Compares the keyword and not the index, so equal neighbours, which the order check
        // allows, pass whichever of them is found.
        EXPECT_EQ(table[std::size_t(QXRTFFindKeyword(table[i].Keyword))].Keyword, table[i].Keyword);
    }
    EXPECT_EQ(props, 337);
    EXPECT_EQ(QXRTFFindKeyword(table.front().Keyword), 0);
    EXPECT_EQ(QXRTFFindKeyword(table.back().Keyword), int(table.size()) - 1);
    // Lower-case "trwwidth" must miss while "trwWidth" below is found: the lookup is
    // case-sensitive.
    for (const char* unknown : {"a", "trwwidth", "zzzz", "", "generator"})
        EXPECT_EQ(QXRTFFindKeyword(unknown), -1) << unknown;
    EXPECT_GE(QXRTFFindKeyword("trwWidth"), 0);
    EXPECT_GE(QXRTFFindKeyword("b"), 0);
}

TEST(RTFKeywordTable, EntriesCarryTheirKindAndValues)
{
    auto entry = [](const char* keyword) -> const TQXRTFsymbol& {
        int i = QXRTFFindKeyword(keyword);
        EXPECT_GE(i, 0) << keyword;
        return QXRTFKeywordTable()[std::size_t(i)];
    };
    EXPECT_EQ(entry("emdash").Kwd, rtf_kwd_WideChar);
    EXPECT_EQ(entry("emdash").DefValue, 8212);
    EXPECT_EQ(entry("emdash").Idx, 151);
    EXPECT_EQ(entry("\n").Idx, 10);
    EXPECT_EQ(entry("line").Idx, 13);
    EXPECT_EQ(entry("comment").Idx, idestSkip);
    EXPECT_EQ(entry("'").Idx, ipfnHex);
    EXPECT_TRUE(entry("ulnone").UseDef);
    EXPECT_EQ(entry("fs").DefValue, 24);
    EXPECT_EQ(entry("fs").AffectTo, rtf_af_CharProp);
    EXPECT_EQ(entry("li").AffectTo, rtf_af_ParaProp);
    // 4278190080 is 0xFF000000, opaque black, and exceeds a signed 32-bit integer.
    EXPECT_EQ(entry("clcfpat").DefValue, 4278190080);
}

} // namespace
} // namespace folian
