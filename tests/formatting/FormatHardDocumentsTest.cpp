// Documents that are hard on the formatting pass: words far longer than a line, clusters that must not
// be cut, fonts of very different sizes in one word, right-to-left text with numbers, characters of no
// width and fonts far larger than the line. Each is formatted at several widths; the pieces must give back
// the whole text, cut only between character clusters.
#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Rect.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace folian {
namespace {

/// A picture of a given size, as a file may state it.
class SizedBox : public TQXRectItemInfo {
    FW_CLASS(SizedBox, TQXRectItemInfo)

public:
    explicit SizedBox(TCustomQXData* data) : TQXRectItemInfo(data) { StyleNo = qxikPicture; }
    float W = 10;
    float H = 10;
    float GetWidth(TQXStyle*, float, float) override { return W; }
    float GetHeight(TQXStyle*, float, float) override { return H; }
    float GetMinWidth(const TQXScreenAndDevice*, TQXFMXCanvas*, TCustomQXData*) override { return W; }
};

class FormatHardDocuments : public ::testing::Test {
protected:
    fw::Owned<testing::TestFormattedData> Doc = fw::Make<testing::TestFormattedData>();
    fw::TBitmap Bitmap{10, 10};

    FormatHardDocuments()
    {
        Doc->Canvas = &Bitmap.Canvas();
        Doc->Style->TextStyles()->Items(0)->SetSize(20);
    }

    int Text(const TQXUnicodeString& s, bool newPara = true, int styleNo = 0)
    {
        const int itemNo = Doc->AddText(s, newPara);
        Doc->GetItem(itemNo)->StyleNo = styleNo;
        return itemNo;
    }
    int TextStyle(float size)
    {
        Doc->Style->TextStyles()->Add()->SetSize(size);
        return Doc->Style->TextStyles()->Count() - 1;
    }

    /// Formats at `width` and checks that consecutive pieces skip nothing but spaces, that every item is
    /// placed to its end, that no piece ends inside a character cluster, and that a piece wider than the
    /// line starts its line.
    void FormatAndCheck(float width, const std::string& what)
    {
        SCOPED_TRACE(what + " at width " + std::to_string(width));
        Doc->Width = width;
        Doc->Format(false, false, nullptr);
        int expectedItem = 0;
        int expectedOffs = 1;
        auto skipTo = [&](int itemNo, int offs) {
            while (expectedItem < itemNo || (expectedItem == itemNo && expectedOffs < offs)) {
                const TQXUnicodeString& text = Doc->GetItem(expectedItem)->ItemText;
                if (expectedOffs > int(text.size())) {
                    ++expectedItem;
                    expectedOffs = 1;
                    continue;
                }
                ASSERT_EQ(text[std::size_t(expectedOffs - 1)], u' ') << "item " << expectedItem;
                ++expectedOffs;
            }
        };
        for (int i = 0; i < Doc->DrawItems.Count(); ++i) {
            const TQXDrawLineInfo& dli = *Doc->DrawItems[i];
            if (Doc->GetItem(dli.ItemNo)->StyleNo < 0) {
                ASSERT_NO_FATAL_FAILURE(skipTo(dli.ItemNo, 1));
                ASSERT_EQ(expectedItem, dli.ItemNo) << "record " << i;
                ++expectedItem;
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(skipTo(dli.ItemNo, dli.Offs));
            ASSERT_EQ(expectedItem, dli.ItemNo) << "record " << i;
            ASSERT_EQ(expectedOffs, dli.Offs) << "record " << i;
            const TQXUnicodeString& text = Doc->GetItem(dli.ItemNo)->ItemText;
            const std::size_t end = std::size_t(dli.Offs - 1 + dli.TextLength);
            ASSERT_LE(end, text.size());
            if (end < text.size()) {
                const char16_t next = text[end];
                EXPECT_FALSE(next >= 0xDC00 && next <= 0xDFFF) << "a surrogate pair is cut at record " << i;
                EXPECT_FALSE(next >= 0x0300 && next <= 0x036F) << "a mark is parted from its base at record " << i;
            }
            EXPECT_GE(dli.Width, 0);
            if (!dli.FromNewLine) {
                EXPECT_LE(dli.Left + dli.Width, width + 0.01f) << "record " << i;
            }
            expectedOffs += dli.TextLength;
        }
        ASSERT_NO_FATAL_FAILURE(
            skipTo(Doc->GetItemCount() - 1, int(Doc->GetItem(Doc->GetItemCount() - 1)->ItemText.size()) + 1));
        EXPECT_GT(Doc->DocumentHeight, 0);
    }
};

TEST_F(FormatHardDocuments, LongWordsAreCutBetweenClusters)
{
    TQXUnicodeString plain(3000, u'm');
    TQXUnicodeString marked;
    for (int i = 0; i < 400; ++i)
        marked += u"e\u0301\u0323";
    TQXUnicodeString astral;
    for (int i = 0; i < 300; ++i)
        astral += u"\U0001D49C\U0001F600";
    Text(plain);
    Text(marked);
    Text(astral);
    for (const float width : {0.f, 1.f, 9.f, 57.f, 640.f}) {
        FormatAndCheck(width, "long words");
        // Every line holds at least one cluster, so a line no wider than one letter gets exactly one.
        if (width <= 1) {
            EXPECT_EQ(Doc->DrawItems.Count(), 3000 + 400 + 600);
        }
    }
}

TEST_F(FormatHardDocuments, WordsOfMixedFontsLookAheadAcrossTheirItems)
{
    const int small = TextStyle(6);
    const int large = TextStyle(72);
    for (int i = 0; i < 30; ++i) {
        Text(u"ab", i == 0, small);
        Text(u"CD", false, large);
        Text(i % 3 == 0 ? u"ef " : u"ef", false, 0);
    }
    for (const TQXLineWrapMode mode : {qxWrapAnywhere, qxWrapSimple, qxWrapNormal}) {
        Doc->Style->SetLineWrapMode(mode);
        for (const float width : {1.f, 80.f, 300.f, 1000.f})
            FormatAndCheck(width, "mixed fonts, mode " + std::to_string(mode));
    }
}

TEST_F(FormatHardDocuments, RightToLeftTextWithNumbersWraps)
{
    const int itemNo
        = Text(u"\u05E9\u05DC\u05D5\u05DD 123 \u05E2\u05D5\u05DC\u05DD 45.60 \u0645\u0631\u062D\u0628\u0627 "
               u"(2026) \u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8 7,5");
    Text(u" 99 \u05D9\u05DB\u05DC", false);
    TCustomQXParaInfo* para = Doc->Style->ParaStyles()->Add();
    para->BiDiMode = qxbdRightToLeft;
    Doc->GetItem(itemNo)->ParaNo = Doc->Style->ParaStyles()->Count() - 1;
    Doc->GetItem(itemNo + 1)->ParaNo = Doc->GetItem(itemNo)->ParaNo;
    for (const bool trim : {false, true}) {
        Doc->Flags = trim ? TQXFlags{qxflRoot, qxflTrim} : TQXFlags{qxflRoot};
        for (const float width : {1.f, 30.f, 75.f, 160.f, 2000.f})
            FormatAndCheck(width, trim ? "right to left, trimmed" : "right to left");
    }
}

TEST_F(FormatHardDocuments, CharactersOfNoWidthEndTheirLines)
{
    // Zero-width spaces and joiners take no room; at no width at all every line still takes something.
    Text(TQXUnicodeString(500, u'\u200B'));
    Text(u"a\u200Db\u200Bc\u2060d", false);
    Text(TQXUnicodeString(200, u'\uFEFF') + u"x");
    for (const float width : {0.f, 1.f, 50.f})
        FormatAndCheck(width, "no width");
}

TEST_F(FormatHardDocuments, HugeFontsTakeOneClusterPerLine)
{
    // A size from a file that makes one letter far wider than any line.
    const int huge = TextStyle(20000);
    Text(u"abc def", true, huge);
    Text(u"gh", false, 0);
    FormatAndCheck(300, "huge font");
    EXPECT_GE(Doc->DrawItems.Count(), 6);
    EXPECT_TRUE(std::isfinite(Doc->DocumentHeight));
    EXPECT_GT(Doc->DocumentHeight, 20000);
}

TEST_F(FormatHardDocuments, ShownSpecialCharactersAndSoftHyphensWrap)
{
    Text(u"se\u00ADpa\u00ADra\u00ADtion  of\u00A0words\u00AD\u00AD and\u00AD");
    Text(u"\u00ADmore\u00AD", false);
    for (const bool shown : {false, true}) {
        Doc->Options = shown ? TQXOptions{qxoShowSpecialCharacters} : TQXOptions{};
        for (const bool trim : {false, true}) {
            Doc->Flags = trim ? TQXFlags{qxflRoot, qxflTrim} : TQXFlags{qxflRoot};
            for (const float width : {1.f, 20.f, 45.f, 90.f, 130.f})
                FormatAndCheck(width, std::string(shown ? "shown" : "not shown") + (trim ? ", trimmed" : ""));
        }
    }
}

TEST_F(FormatHardDocuments, TextBesideAHugeFloatingPictureEndsBelowIt)
{
    // Beside the box no room is left for any line. Its height is far beyond the precision of one unit in
    // single precision, as a file may give it.
    for (const float height : {100.f, 3e7f, 1e9f, 3e38f}) {
        SCOPED_TRACE(height);
        Doc->Clear();
        auto box = fw::Make<SizedBox>(Doc.get());
        box->W = 298;
        box->H = height;
        box->VAlign = qxvaLeft;
        Doc->Items()->AddObject(u"", std::move(box));
        Text(u"wide words here", false);
        Text(u"next paragraph");
        FormatAndCheck(300, "huge float");
        const auto& floatBox = static_cast<const TQXFloatingDrawLineInfo&>(*Doc->DrawItems[0]);
        EXPECT_GE(Doc->DrawItems[1]->Top, floatBox.GetFloatBottom());
        EXPECT_GE(Doc->DocumentHeight, floatBox.GetFloatBottom());
    }
}

} // namespace
} // namespace folian
