// Page-number and page-count fields and the table-of-contents item.

#include "items/fmxQXFieldItems.h"
#include "items/fmxQXTOCItem.h"

#include "document/QxfFixture.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// The number is passed to GetPageNumberText directly, so the items need no document. The default
// type gives the same text as the decimal one, and letters continue with two places after z: 28 is
// 26 + 2, hence AB.
TEST(PageFields, NumberTexts)
{
    struct Case {
        TQXPageNumberType Type;
        int Number;
        const char16_t* Text;
    };
    const Case cases[] = {{qxpntDefault, 3, u"3"}, {qxpntDecimal, 3, u"3"}, {qxpntDecimalDash, 3, u"- 3 -"},
        {qxpntLowerAlpha, 3, u"c"}, {qxpntUpperAlpha, 28, u"AB"}, {qxpntLowerRoman, 14, u"xiv"},
        {qxpntUpperRoman, 3, u"III"}};
    for (const Case& c : cases) {
        auto field = fw::Make<TQXPageNumberItemInfo>(nullptr, c.Type, 0);
        EXPECT_EQ(field->GetPageNumberText(c.Number), c.Text) << c.Type;
    }
}

// A field has three texts: a placeholder for the screen, a sample that is measured without a page
// number being passed in, and the real text for printing.
TEST(PageFields, ScreenPrintedAndMeasuredTexts)
{
    auto number = fw::Make<TQXPageNumberItemInfo>(nullptr, qxpntLowerRoman, 2);
    auto count = fw::Make<TQXPageCountItemInfo>(nullptr);
    EXPECT_EQ(number->Text(), u"{p}");
    EXPECT_EQ(number->GetTextStyleNo(), 2);
    EXPECT_EQ(number->StyleNo, qxikPageNumber);
    EXPECT_EQ(count->Text(), u"{P}");
    EXPECT_EQ(count->StyleNo, qxikPageCount);
    // With no page number to go by, the lower Roman field answers with the text that the table
    // above lists for 14.
    EXPECT_EQ(number->GetTextForPrintMeasuring(nullptr), u"xiv");
    EXPECT_EQ(count->GetTextForPrintMeasuring(nullptr), u"00");
    // The last two arguments are the page number and the page count: the number field picks 7, the
    // count field 9.
    EXPECT_EQ(number->GetTextForPrinting(nullptr, nullptr, 7, 9), u"vii");
    EXPECT_EQ(count->GetTextForPrinting(nullptr, nullptr, 7, 9), u"9");
    EXPECT_EQ(number->Text(), u"{p}"); // printing leaves the screen text

    number->NumberType = qxpntDefault;
    // With AlwaysUseText set, printing stores its result as the item's text. The two checks after
    // the print call read that 7 back, so they must stay behind it.
    number->AlwaysUseText = true;
    EXPECT_EQ(number->GetTextForPrinting(nullptr, nullptr, 7, 9), u"7");
    EXPECT_EQ(number->Text(), u"7");
    EXPECT_EQ(number->GetTextForPrintMeasuring(nullptr), u"7");

    EXPECT_TRUE(number->GetBoolValue(qxbpIsPrintField));
    EXPECT_TRUE(count->GetBoolValueEx(qxbpHasPrintingWidth, nullptr));
    EXPECT_FALSE(fw::Make<TQXLabelItemInfo>(nullptr)->GetBoolValue(qxbpIsPrintField));
}

// Assign works across the two field classes, here from a page number into a page count: the
// numbering type carries over, AlwaysUseText does not.
TEST(PageFields, CopyingAndProperties)
{
    auto source = fw::Make<TQXPageNumberItemInfo>(nullptr, qxpntUpperRoman, 0);
    source->AlwaysUseText = true;
    auto copy = fw::Make<TQXPageCountItemInfo>(nullptr);
    copy->Assign(source.get());
    EXPECT_EQ(copy->NumberType, qxpntUpperRoman);
    EXPECT_FALSE(copy->AlwaysUseText);

    int value = 0;
    // The meaning of id 600 depends on the item's class: here it is the numbering type, in the
    // contents item below it is the maximum level.
    EXPECT_TRUE(copy->SetExtraIntPropertyEx(600, qxpntDecimalDash));
    EXPECT_TRUE(copy->GetExtraIntPropertyEx(600, value));
    EXPECT_EQ(value, qxpntDecimalDash);
    EXPECT_EQ(copy->GetExtraIntPropertyReformat(600), qxrfNormal);
    EXPECT_TRUE(copy->SetExtraIntPropertyEx(600, 200)); // names no type: the default
    EXPECT_EQ(copy->NumberType, qxpntDefault);
    // By name, the value is the type's ordinal written as text, so 5 selects lower Roman. Text
    // that is not a number throws instead of returning false.
    EXPECT_TRUE(copy->SetExtraCustomProperty("pagenumbertype", u"5"));
    EXPECT_EQ(copy->NumberType, qxpntLowerRoman);
    EXPECT_THROW(copy->SetExtraCustomProperty("pagenumbertype", u"roman"), fw::EConvertError);
    EXPECT_TRUE(copy->SetExtraCustomProperty("minwidth", u"12")); // the label's
    EXPECT_EQ(copy->MinWidth(), 12);
}

TEST(TableOfContents, ItemAndProperties)
{
    auto toc = fw::Make<TQXTOCItemInfo>(nullptr);
    EXPECT_EQ(toc->MaxLevel, 3);
    EXPECT_EQ(toc->Text(), u"{TOC}");
    EXPECT_EQ(toc->StyleNo, qxikTableOfContents);
    EXPECT_TRUE(toc->SetExtraIntPropertyEx(600, 5));
    EXPECT_EQ(toc->MaxLevel, 5);
    // A new level asks for no reformatting, while the page fields report qxrfNormal for the same
    // id.
    EXPECT_EQ(toc->GetExtraIntPropertyReformat(600), qxrfNone);
    EXPECT_TRUE(toc->SetExtraCustomProperty("maxlevel", u"2"));
    EXPECT_EQ(toc->MaxLevel, 2);
    EXPECT_THROW(toc->SetExtraCustomProperty("maxlevel", u"x"), fw::EConvertError);
    // Starts at 9, so the 2 can only come from Assign.
    auto copy = fw::Make<TQXTOCItemInfo>(nullptr, 9);
    copy->Assign(toc.get());
    EXPECT_EQ(copy->MaxLevel, 2);
}

/// Saves one item in a document and reads it back; the item read and the bytes.
std::pair<TCustomQXItemInfo*, std::string> RoundTrip(
    fw::Owned<TCustomQXItemInfo> item, bool binary, fw::Owned<testing::TestDocument>& loaded)
{
    auto doc = testing::MakeTestDocument();
    testing::DocBuilder(*doc).Para().Item(std::move(item));
    testing::SetBinary(*doc, binary);
    std::string bytes = testing::SaveBytes(*doc, true);
    // The caller's document holds the returned item, so the pointer is valid only until that
    // document is replaced or destroyed.
    loaded = testing::MakeTestDocument();
    if (!testing::LoadBytes(*loaded, bytes) || loaded->GetItemCount() != 1)
        return {nullptr, bytes};
    return {loaded->GetItem(0), bytes};
}

TEST(FieldRecords, KindsAndNonDefaultPropertiesRoundTrip)
{
    for (bool binary : {false, true}) {
        // Each RoundTrip below replaces this document, so an item has to be checked before the
        // next call.
        fw::Owned<testing::TestDocument> loaded;
        auto [plain, plainBytes] = RoundTrip(fw::Make<TQXPageNumberItemInfo>(nullptr), binary, loaded);
        ASSERT_TRUE(plain);
        EXPECT_EQ(plain->ClassType(), TQXPageNumberItemInfo::StaticClass());
        // A property at its default value is left out of the record, in both formats.
        EXPECT_EQ(plainBytes.find("pagenumbertype"), std::string::npos);

        auto [count, countBytes]
            = RoundTrip(fw::Make<TQXPageCountItemInfo>(nullptr, qxpntUpperAlpha, 2), binary, loaded);
        ASSERT_TRUE(count);
        EXPECT_EQ(count->ClassType(), TQXPageCountItemInfo::StaticClass());
        EXPECT_EQ(count->StyleNo, qxikPageCount);
        EXPECT_EQ(static_cast<TQXPageCountItemInfo*>(count)->NumberType, qxpntUpperAlpha);
        EXPECT_EQ(static_cast<TQXPageCountItemInfo*>(count)->GetTextStyleNo(), 2);

        auto [toc, tocBytes] = RoundTrip(fw::Make<TQXTOCItemInfo>(nullptr), binary, loaded);
        ASSERT_TRUE(toc);
        EXPECT_EQ(tocBytes.find("maxlevel"), std::string::npos);
        auto [deep, deepBytes] = RoundTrip(fw::Make<TQXTOCItemInfo>(nullptr, 5), binary, loaded);
        ASSERT_TRUE(deep);
        // The property is stored as readable name=value text in the binary format too.
        EXPECT_NE(deepBytes.find("maxlevel=5"), std::string::npos);
        EXPECT_EQ(deep->ClassType(), TQXTOCItemInfo::StaticClass());
        EXPECT_EQ(deep->StyleNo, qxikTableOfContents);
        EXPECT_EQ(static_cast<TQXTOCItemInfo*>(deep)->MaxLevel, 5);
        EXPECT_EQ(static_cast<TQXTOCItemInfo*>(deep)->Text(), u"{TOC}");
    }
}

} // namespace
} // namespace folian
