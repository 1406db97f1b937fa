// Seeded sequences of insertions, deletions, Enter, page breaks, lists and typing: after each edit the partial
// layout equals a full one and the caret stands on its line; undoing everything gives the first document
// and redoing everything the last.

#include "EditingFixture.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

class EditSequenceTest : public EditingTest {
protected:
    EditSequenceTest() { Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal; }

    struct Record {
        int ItemNo, Offs, Length;
        float Left, Top, Width, Height;
        bool FromNewLine;
    };

    std::vector<Record> Layout()
    {
        std::vector<Record> records;
        auto& d = Data();
        for (int i = 0; i < d.DrawItems.Count(); ++i) {
            const auto* r = d.DrawItems[i];
            records.push_back(
                {r->ItemNo, r->Offs, r->TextLength, r->Left, r->Top, r->Width, r->Height, r->FromNewLine});
        }
        return records;
    }

    /// The first record where the two layouts differ, or -1. Coordinates agree to a hundredth: a partial pass
    /// shifts what a full one places anew.
    static int FirstDifference(const std::vector<Record>& a, const std::vector<Record>& b)
    {
        const auto near = [](float x, float y) { return std::abs(x - y) < 0.01f; };
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            if (i >= a.size() || i >= b.size())
                return static_cast<int>(i);
            const Record& r = a[i];
            const Record& s = b[i];
            if (r.ItemNo != s.ItemNo || r.Offs != s.Offs || r.Length != s.Length || r.FromNewLine != s.FromNewLine
                || !near(r.Left, s.Left) || !near(r.Top, s.Top) || !near(r.Width, s.Width) || !near(r.Height, s.Height))
                return static_cast<int>(i);
        }
        return -1;
    }

    /// A list marker with nothing on its line.
    bool HasBareMarker()
    {
        auto& d = Data();
        for (int i = 0; i < d.GetItemCount(); ++i)
            if (d.GetItem(i)->StyleNo == qxikListMarker && (i + 1 == d.GetItemCount() || d.IsFromNewLine(i + 1)))
                return true;
        return false;
    }

    /// A random position in item terms.
    std::pair<int, int> Position(std::mt19937& random)
    {
        auto& d = Data();
        const int itemNo = std::uniform_int_distribution<int>(0, d.GetItemCount() - 1)(random);
        const int offs
            = std::uniform_int_distribution<int>(d.GetOffsBeforeItem(itemNo), d.GetOffsAfterItem(itemNo))(random);
        return {itemNo, offs};
    }

    void PlaceCaret(std::mt19937& random)
    {
        const auto [itemNo, offs] = Position(random);
        Data().SetSelectionBounds(itemNo, offs, itemNo, offs);
    }

    void Insert(fw::Owned<TCustomQXItemInfo> item, TQXUnicodeString s)
    {
        auto& d = Data();
        d.BeginUndoSequence(qxutInsert, true);
        TQXUnicodeString splitText;
        d.InsertSomething(std::move(item), s, splitText, true, false, true);
        d.EndUndoSequence();
    }

    /// One edit of kind `kind`; returns its name for the trace.
    const char* Edit(int kind, std::mt19937& random)
    {
        auto& d = Data();
        switch (kind) {
        case 0: {
            const auto [a, ao] = Position(random);
            const auto [b, bo] = Position(random);
            d.SetSelectionBounds(a, ao, b, bo);
            d.DeleteSelection_(false);
            return "delete";
        }
        case 1:
            PlaceCaret(random);
            d.OnEnterPress_(random() % 4 == 0, false);
            return "enter";
        case 2:
            PlaceCaret(random);
            Insert(Picture(d), {});
            return "picture";
        case 3:
            PlaceCaret(random);
            Insert(Text(d, static_cast<int>(random() % 6)), u"xy");
            return "text";
        case 4:
            PlaceCaret(random);
            d.InsertPageBreak();
            return "page break";
        case 5:
            PlaceCaret(random);
            Insert(Break(d), {});
            return "break";
        case 6:
            PlaceCaret(random);
            d.ApplyListStyle(0, 0, 1, false, false, random() % 3 == 0 ? qxplopRemove : qxplopChange);
            return "list";
        default:
            PlaceCaret(random);
            d.SetCurTextStyleNo(static_cast<int>(random() % 6));
            d.InsertTextTyping(u"k");
            return "typing";
        }
    }
};

TEST_F(EditSequenceTest, EveryEditFormatsLikeAFullFormatAndUndoesAway)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        LoadEditText(*Editor, u"ab<3>cd<0>ef\nghij\r#kl\n{2}mn\n!op\n@qr");
        const auto first = Describe(Data());
        for (int step = 0; step < 120; ++step) {
            const char* name = Edit(std::uniform_int_distribution<int>(0, 7)(random), random);
            SCOPED_TRACE(::testing::Message() << "step " << step << ": " << name);
            const auto partial = Layout();
            ASSERT_TRUE(Data().CaretIsValid());
            ASSERT_FALSE(HasBareMarker());
            Editor->Format();
            ASSERT_EQ(FirstDifference(partial, Layout()), -1);
        }
        const auto last = Describe(Data());
        EXPECT_GT(Data().UndoList->Count(), 40) << "most edits were made";
        // A typing step is undone a character at a time.
        while (Data().UndoList->Count() > 0)
            Editor->Undo();
        EXPECT_EQ(Describe(Data()), first);
        while (Data().RedoList->Count() > 0)
            Editor->Redo();
        EXPECT_EQ(Describe(Data()), last);
    }
}

} // namespace
} // namespace folian::testing
