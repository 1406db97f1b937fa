// Questions about the selection and about caret places: whether a selection spans or covers paragraphs, and
// that the caret of a position is where a click puts it also in justified and right-to-left lines.
#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "style/fmxQXStyle.ParaStyles.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::TestFormattedData;

/// Paragraph "ab" "cd" (two items), then paragraph "ef" starting with a list marker, then paragraph "gh";
/// one record per item.
fw::Owned<TestFormattedData> ThreeParagraphs()
{
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"ab");
    doc->AddText(u"cd", false);
    auto marker = fw::Make<TCustomQXItemInfo>(doc.get());
    marker->StyleNo = qxikListMarker;
    doc->Items()->AddObject({}, std::move(marker));
    doc->AddText(u"ef", false);
    doc->AddText(u"gh");
    doc->AddRecord(0, 1, 2, true, 0);
    doc->AddRecord(1, 1, 2, false, 0);
    doc->AddRecord(2, 0, 0, true, 10);
    doc->GetItem(2)->DrawItemNo = 2;
    doc->AddRecord(3, 1, 2, false, 10);
    doc->AddRecord(4, 1, 2, true, 20);
    return doc;
}

TEST(Queries, SelectionsAcrossAndOverParagraphs)
{
    struct Case {
        const char* name;
        int startNo, startOffs, endNo, endOffs;
        bool multi, whole;
    };
    const Case cases[] = {
        {"none", -1, 0, -1, 0, false, false},
        {"inside one paragraph", 0, 2, 1, 2, false, false},
        {"the first paragraph whole", 0, 1, 1, 3, false, true},
        {"the first paragraph, made backwards", 1, 3, 0, 1, false, true},
        {"the first paragraph but its last character", 0, 1, 1, 2, false, false},
        {"into the next paragraph", 1, 2, 3, 1, true, false},
        {"the text after a marker", 3, 1, 3, 3, false, true},
        {"two paragraphs from the marker's text", 3, 1, 4, 3, true, true},
        {"ending inside a paragraph", 0, 1, 0, 3, false, false},
    };
    auto doc = ThreeParagraphs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->FSelStartNo = c.startNo;
        doc->FSelStartOffs = c.startOffs;
        doc->FSelEndNo = c.endNo;
        doc->FSelEndOffs = c.endOffs;
        EXPECT_EQ(doc->IsMultiParagraphSelection(), c.multi);
        EXPECT_EQ(doc->IsWholeParagraphSelection(), c.whole);
    }
}

TEST(Queries, TheCaretOfAPositionIsWhereAClickPutsItInJustifiedAndRightToLeftLines)
{
    struct Case {
        const char* name;
        TQXUnicodeString text;
        TQXBiDiMode direction;
        int spaceCount;
        float addedSpace;
    };
    const Case cases[] = {
        {"justified", u"a bc de", qxbdUnspecified, 2, 60},
        {"right to left", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", qxbdRightToLeft, 0, 0},
        {"justified right to left", u"\u05D0\u05D1 \u05D2\u05D3", qxbdRightToLeft, 1, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = fw::Make<TestFormattedData>();
        fw::TBitmap bitmap(300, 100);
        doc->Canvas = &bitmap.Canvas();
        doc->Style->ParaStyles()->Items(0)->BiDiMode = c.direction;
        const int length = static_cast<int>(c.text.size());
        doc->AddText(c.text);
        auto dli = fw::Make<TQXJustifyDrawLineInfo>(20.f, 0.f, 0.f, 20.f, 0, true);
        dli->Offs = 1;
        dli->TextLength = length;
        doc->GetItem(0)->DrawItemNo = 0;
        doc->DrawItems.Add(std::move(dli));
        // The natural width: the caret after the last character in a left-to-right layout, or the
        // distance between the outermost places.
        auto* record = doc->DrawItems[0];
        record->Width = 400;
        float lo = 1e9f;
        float hi = -1e9f;
        for (int offs = 1; offs <= length + 1; ++offs) {
            float x = 0, top = 0, bottom = 0;
            doc->GetCoordsOf(0, offs, x, top, bottom);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        record->SetTextWidth(hi - lo);
        record->SetSpaceCount(c.spaceCount);
        record->Width = hi - lo + c.addedSpace;

        float first = 0, last = 0;
        for (int offs = 1; offs <= length + 1; ++offs) {
            SCOPED_TRACE(offs);
            float x = 0, top = 0, bottom = 0;
            doc->GetCoordsOf(0, offs, x, top, bottom);
            if (offs == 1)
                first = x;
            last = x;
            int no = -1;
            int found = -1;
            doc->FindDrawItemForSel(x, 5, no, found, false, false, true, false);
            EXPECT_EQ(no, 0);
            EXPECT_EQ(found, offs);
        }
        // Right-to-left text runs from the record's right edge; the added space widens the line, whose
        // ends lie the record's width apart.
        EXPECT_EQ(first > last, c.direction == qxbdRightToLeft);
        EXPECT_NEAR(std::abs(last - first), record->Width, 0.5f);
    }
}

} // namespace
} // namespace folian
