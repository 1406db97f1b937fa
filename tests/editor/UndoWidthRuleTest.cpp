// The width rule of undo records that change one item: measured from the item's own share, it must answer
// as the rule over the whole paragraph section does, in wrapping and non-wrapping sections alike. In a
// wrapping section text adds no minimal width of its own, so only the non-wrapping cases come out true.

#include "EditorFixture.h"
#include "editor/fmxQXUndoInfos.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "style/fmxQXStyle.ParaStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folian::testing {
namespace {

struct WidthCase {
    std::vector<std::u16string> items; ///< one paragraph, alternating plain and bold
    int itemNo = 0;
    std::u16string newText;
    bool noWrap = false;
};

const std::u16string Wide(200, u'm'); // one word wider than the editor
const std::u16string Wider(260, u'm');

class UndoWidthRuleTest : public EditorTest {
protected:
    UndoWidthRuleTest()
    {
        Editor->SetBounds(0, 0, 400, 300);
        auto* texts = Style->TextStyles();
        while (texts->Count() < 2)
            texts->Add();
        texts->Items(1)->Style = {fw::fsBold};
        while (Style->ParaStyles()->Count() < 2)
            Style->ParaStyles()->Add();
        Style->ParaStyles()->Items(1)->Options.Include(qxpaoNoWrap);
        Editor->SetStyle(Style.get());
    }

    /// What the rule says over the whole section, the way it is written down.
    static bool RuleOverSection(float oldWidth, float newWidth, float docWidth)
    {
        return !QXEqualCoords(oldWidth, newWidth) && (oldWidth >= docWidth || newWidth > docWidth);
    }
};

TEST_F(UndoWidthRuleTest, AnswersAsTheWholeSectionDoes)
{
    const WidthCase cases[] = {
        {.items = {u"ab ", u"cd ", u"ef"}, .itemNo = 1, .newText = u"cdcd "},
        {.items = {u"ab ", u"cd ", Wide}, .itemNo = 0, .newText = u"abab "},
        {.items = {u"ab ", u"cd ", u"ef"}, .itemNo = 1, .newText = Wide},
        {.items = {u"ab ", Wide, u"ef"}, .itemNo = 1, .newText = u"cd"},
        {.items = {Wider, u"cd ", u"ef"}, .itemNo = 2, .newText = Wide},
        {.items = {Wide, u"cd ", u"ef"}, .itemNo = 2, .newText = Wider},
        {.items = {u"ab ", u"cd ", u"ef"}, .itemNo = 1, .newText = u"cdcd ", .noWrap = true},
        {.items = {u"ab ", u"cd ", u"ef"}, .itemNo = 1, .newText = Wide, .noWrap = true},
    };
    for (const WidthCase& c : cases) {
        Editor->Clear();
        for (std::size_t i = 0; i < c.items.size(); ++i)
            Editor->AddNL(c.items[i], int(i % 2), i == 0 ? (c.noWrap ? 1 : 0) : -1);
        Editor->Format();
        TQXEditQXData& data = Data();
        const float docWidth = data.DocumentWidth;
        const float sectionBefore = data.CalculateMinItemWidthPlusEx(c.itemNo);
        const TQXWidthBefore before = QXWidthBefore(data, c.itemNo);
        data.SetItemTextW(c.itemNo, c.newText);
        const bool reference = RuleOverSection(sectionBefore, data.CalculateMinItemWidthPlusEx(c.itemNo), docWidth);
        SCOPED_TRACE(::testing::Message() << "case of item " << c.itemNo << ", " << c.newText.size() << " characters");
        EXPECT_EQ(QXWidthRuleAfter(data, c.itemNo, before), reference);
    }
}

} // namespace
} // namespace folian::testing
