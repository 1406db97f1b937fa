// Formatting only the items added at the end of a document lays them out as a full pass would.
#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian {
namespace {

// A copy of what the comparison needs from one formatting pass: the top of each record and the
// document height. Holding values and not records lets it outlive the next pass.
struct Layout {
    std::vector<float> Tops;
    float Height = 0;
};

// Holds one document 300 wide with a small canvas for measuring. Tests append paragraphs, run a
// tail pass or a full pass, and take a Layout after each.
class FormatTail : public ::testing::Test {
protected:
    fw::Owned<testing::TestFormattedData> Doc = fw::Make<testing::TestFormattedData>();
    fw::TBitmap Bitmap{10, 10};

    FormatTail()
    {
        Doc->Canvas = &Bitmap.Canvas();
        Doc->Width = 300;
    }
    // Adds a new style on each call and returns its number, so paragraphs with different spacing
    // do not influence each other.
    int Para(float spaceBefore, float spaceAfter)
    {
        TCustomQXParaInfo* para = Doc->Style->ParaStyles()->Add();
        para->SetSpaceBefore(TQXStyleLength(spaceBefore));
        para->SetSpaceAfter(TQXStyleLength(spaceAfter));
        return Doc->Style->ParaStyles()->Count() - 1;
    }
    int Text(const TQXUnicodeString& s, int paraNo, int styleNo = 0)
    {
        const int itemNo = Doc->AddText(s, true);
        Doc->GetItem(itemNo)->ParaNo = paraNo;
        Doc->GetItem(itemNo)->StyleNo = styleNo;
        return itemNo;
    }
    // Tops are taken in record order, so comparing two layouts also compares how many records they
    // have.
    Layout Current()
    {
        Layout layout;
        for (int i = 0; i < Doc->DrawItems.Count(); ++i)
            layout.Tops.push_back(Doc->DrawItems[i]->Top);
        layout.Height = Doc->DocumentHeight;
        return layout;
    }
    // Relies on an earlier full pass over the items before the new ones. The result tells whether
    // the tail could be formatted.
    bool FormatTailOnly()
    {
        return Doc->Format_(false, false, false, 0, Doc->GetFormatCanvas(), nullptr, true, false, false, false, false);
    }
};

TEST_F(FormatTail, AppendedParagraphsLandWhereAFullPassPutsThem)
{
    // The hidden style is added once, before the loop; its number is used again after each Clear,
    // so the test counts on Clear keeping the styles.
    Doc->Style->TextStyles()->Add()->Options.Include(qxteoHidden);
    const int hidden = Doc->Style->TextStyles()->Count() - 1;
    struct Case {
        const char* what;
        bool hiddenLast;
    };
    const Case cases[] = {
        {"the last paragraph has space after", false},
        {"a hidden paragraph of other spacing ends the document", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc->Clear();
        // The spacings 5 and 17, 0 and 0, and 3 and 2 differ on purpose: spacing taken from the
        // wrong paragraph would move the appended line.
        const int spaced = Para(5, 17);
        Text(u"first", spaced);
        if (c.hiddenLast)
            Text(u"gone", Para(0, 0), hidden);
        // Must come before the append, to give the tail pass a layout to go on from.
        Doc->Format(false, false, nullptr);
        Text(u"appended", Para(3, 2));
        ASSERT_TRUE(FormatTailOnly());
        const Layout tail = Current();
        // A full pass over the very same items gives the reference layout.
        Doc->Format(false, false, nullptr);
        const Layout full = Current();
        // The tops must match exactly, while the height is allowed rounding error.
        EXPECT_EQ(tail.Tops, full.Tops);
        EXPECT_FLOAT_EQ(tail.Height, full.Height);
    }
}

} // namespace
} // namespace folian
