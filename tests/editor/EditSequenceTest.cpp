// Seeded sequences of insertions, deletions, Enter, page breaks, lists and typing: after each edit the partial
// layout equals a full one and the caret stands on its line; undoing everything gives the first document
// and redoing everything the last.

#include "EditingFixture.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

class EditSequenceTest : public EditingTest {
protected:
    EditSequenceTest() { Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal; }

    std::string Layout()
    {
        // Coordinates to a hundredth: a partial pass shifts what a full one places anew.
        std::ostringstream s;
        s << std::fixed << std::setprecision(2);
        auto& d = Data();
        for (int i = 0; i < d.DrawItems.Count(); ++i) {
            const auto* r = d.DrawItems[i];
            s << r->ItemNo << ':' << r->Offs << '+' << r->TextLength << " @" << r->Left << ',' << r->Top << ' '
              << r->Width << 'x' << r->Height << (r->FromNewLine ? " /" : "") << '\n';
        }
        return s.str();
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
            Insert(Text(d, random() % 3 == 0 ? 3 : 0), u"xy");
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
            d.SetCurTextStyleNo(random() % 2 == 0 ? 0 : 3);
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
            const std::string partial = Layout();
            ASSERT_TRUE(Data().CaretIsValid());
            ASSERT_FALSE(HasBareMarker());
            Editor->Format();
            ASSERT_EQ(partial, Layout());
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
