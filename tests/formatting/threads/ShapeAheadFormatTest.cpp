// A document formatted from scratch lays out the same lines and widths whether its words were shaped ahead
// on the workers or by the formatter, with the workers shaping while the formatter lays out.
#include "formatting/FormattedTestData.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwTextLayout.ShapeAhead.h"
#include "framework/drawing/fwTextLayout.h"
#include "items/fmxQXItem.Rect.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace folian {
namespace {

/// A screen line's piece: its item, where it starts, its length, place and width.
struct Piece {
    int ItemNo, Offs, Length;
    float Left, Top, Width;
    friend bool operator==(const Piece&, const Piece&) = default;
};

/// Gives the document the three text styles that the paragraphs are written in.
void AddStyles(testing::TestFormattedData& doc)
{
    TFontInfo& plain = *doc.Style->TextStyles()->Items(0);
    plain.FontName = u"Liberation Serif";
    TFontInfo& bold = *doc.Style->TextStyles()->Add();
    bold.FontName = u"DejaVu Sans";
    bold.Style.Include(fw::fsBold);
    TFontInfo& caps = *doc.Style->TextStyles()->Add();
    caps.FontName = u"Liberation Serif";
    caps.StyleEx.Include(qxfsAllCaps);
}

/// Paragraphs of made-up words in the three styles, some runs within a paragraph, with soft hyphens.
void AddParagraphs(testing::TestFormattedData& doc, int count, std::mt19937& random)
{
    static const char16_t* parts[] = {u"fi", u"fl", u"ta", u"on", u"re", u"\u00E9", u"st", u"AV", u"ou", u"q", u"To",
        u"ne", u"Wa", u"ck", u"ei", u"ra", u"\u00AD"};
    for (int p = 0; p < count; ++p) {
        for (int run = 0; run < 3; ++run) {
            TQXUnicodeString text;
            for (int w = 0; w < 12; ++w) {
                const int length = 1 + int(random() % 4);
                for (int k = 0; k < length; ++k)
                    text += parts[random() % std::size(parts)];
                text += u' ';
            }
            const int itemNo = doc.AddText(text, run == 0);
            doc.GetItem(itemNo)->StyleNo = run;
        }
    }
}

/// A picture whose sizing fails, which ends the pass that reaches it.
class FailingPicture : public TQXRectItemInfo {
    FW_CLASS(FailingPicture, TQXRectItemInfo)

public:
    explicit FailingPicture(TCustomQXData* data) : TQXRectItemInfo(data) { StyleNo = qxikPicture; }
    void OnDocWidthChange(float, TQXDrawLineInfo*, TQXFMXCanvas&, TCustomQXData*, const TQXScreenAndDevice*, float&,
        float&, TQXDocWidthChangeStates) override
    {
        throw EFolianError(u"cannot size");
    }
};

class ShapeAheadFormat : public ::testing::Test {
protected:
    fw::Owned<testing::TestFormattedData> Doc = fw::Make<testing::TestFormattedData>();
    fw::TBitmap Bitmap{10, 10};

    ShapeAheadFormat()
    {
        Doc->Canvas = &Bitmap.Canvas();
        Doc->Width = 420;
        AddStyles(*Doc);
        std::mt19937 random(11);
        AddParagraphs(*Doc, 400, random);
    }

    std::vector<Piece> FormatFromScratch(bool ahead)
    {
        fw::TTextLayout::ClearWordCaches();
        fw::TShapeAhead::SetEnabled(ahead);
        Doc->Format(false, false, nullptr);
        fw::TShapeAhead::SetEnabled(true);
        std::vector<Piece> pieces;
        for (int i = 0; i < Doc->DrawItems.Count(); ++i) {
            const TQXDrawLineInfo& dli = *Doc->DrawItems[i];
            pieces.push_back({dli.ItemNo, dli.Offs, dli.TextLength, dli.Left, dli.Top, dli.Width});
        }
        return pieces;
    }
};

} // namespace

TEST_F(ShapeAheadFormat, LinesAreTheSameWithAndWithoutShapingAhead)
{
    const std::vector<Piece> formatted = FormatFromScratch(false);
    ASSERT_GT(formatted.size(), 1000u);
    EXPECT_EQ(FormatFromScratch(true), formatted);
    const float height = Doc->DocumentHeight;
    // Formatted again on a warm cache, and at another width, which a resize lays out as ever.
    Doc->Format(false, false, nullptr);
    EXPECT_EQ(Doc->DocumentHeight, height);
    Doc->Width = 300;
    const std::vector<Piece> narrow = FormatFromScratch(false);
    EXPECT_EQ(FormatFromScratch(true), narrow);
}

TEST_F(ShapeAheadFormat, AHostThatHearsOfStylesHearsOfThemInTheSameOrder)
{
    std::vector<int> heard;
    Doc->Style->OnApplyStyle
        = [&heard](TQXStyle*, TQXFMXCanvas*, int styleNo, PQXScreenAndDevice, bool&) { heard.push_back(styleNo); };
    const std::vector<Piece> formatted = FormatFromScratch(false);
    const std::vector<int> without = std::exchange(heard, {});
    EXPECT_EQ(FormatFromScratch(true), formatted);
    EXPECT_EQ(heard, without);
}

TEST_F(ShapeAheadFormat, APassThatFailsWithWordsHandedOverLeavesNothingBehindItsDocument)
{
    // The picture stands a few thousand characters past where the third batch is handed over: the pass fails
    // while the workers shape the words after it, and the document goes at once.
    auto doc = fw::Make<testing::TestFormattedData>();
    doc->Canvas = &Bitmap.Canvas();
    doc->Width = 420;
    AddStyles(*doc);
    std::mt19937 random(5);
    AddParagraphs(*doc, 60, random);
    auto failing = fw::Make<FailingPicture>(doc.get());
    failing->ItemOptions.Include(qxioSameAsPrev);
    doc->Items()->AddObject(u"", std::move(failing));
    AddParagraphs(*doc, 400, random);
    fw::TTextLayout::ClearWordCaches();
    EXPECT_THROW(doc->Format(false, false, nullptr), EFolianError);
    doc.reset();

    // The next pass lays out as ever.
    const std::vector<Piece> formatted = FormatFromScratch(false);
    EXPECT_EQ(FormatFromScratch(true), formatted);
}

} // namespace folian
