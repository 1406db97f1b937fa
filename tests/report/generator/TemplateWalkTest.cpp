// The template walk: fields in text items, hints, tags and checkpoints, the cells of ordinary tables, and
// what document values bring into the template.

#include "GeneratorFixture.h"

#include "items/fmxQXItem.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

namespace tabulon::testing {
namespace {

using TemplateWalk = ViewerGeneratorTest;

TEST_F(TemplateWalk, FieldsOfATextItemAreReplacedAndItsEscapesResolved)
{
    // B's value looks like a field itself. It has to arrive in the text as "{%A}", not as 1, which
    // would mean that inserted values are scanned too.
    Generator->Variables()->Add(u"A=1");
    Generator->Variables()->Add(u"B={%A}");
    // Each pair of opening braces gives one, so the four before y leave two. Braces that form no
    // field, as in the last three lines, pass through unchanged.
    Lines({u"{%A}{%B} {{x} {{{{y}", u"a{b", u"{", u"}}"});
    ASSERT_TRUE(Run());
    EXPECT_EQ(Text(), u"1{%A} {x} {{y}\na{b\n{\n}}") << "values are not scanned again";
}

TEST_F(TemplateWalk, HintsTagsAndCheckpointsAreFilled)
{
    Generator->Variables()->Add(u"V=7");
    Lines({u"text"});
    folian::TCustomQXItemInfo* item = View->QXData()->GetItem(0);
    item->Hint = u"hint {%V}";
    item->Tag = u"tag {%V}";
    View->QXData()->SetCheckpointInfo(0, u"cp {%V}", u"name {%V}", false);
    ASSERT_TRUE(Run());
    EXPECT_EQ(item->Hint, u"hint 7");
    EXPECT_EQ(item->Tag, u"tag 7");
    ASSERT_NE(item->Checkpoint, nullptr);
    EXPECT_EQ(item->Checkpoint->Tag, u"cp 7");
    EXPECT_EQ(item->Checkpoint->Name, u"name 7");
}

TEST_F(TemplateWalk, CellsOfOrdinaryTablesAreFilledAndTheirHintsOnceEvenWhenTheFirstItemGoes)
{
    Generator->Variables()->Add(u"V=7");
    Lines({u"before"});
    auto table = fw::Make<folian::TQXTableItemInfo>(1, 2, View->QXData());
    // The table is moved into the document below, so the raw pointer is what the checks use
    // afterwards; the document keeps the table alive.
    folian::TQXTableItemInfo* raw = table.get();
    folian::TQXTableCellData* first = raw->GetCells(0, 0);
    first->Clear();
    // This item yields nothing, so the walk has to go on to the next item of the cell without
    // treating the cell, and with it the hint, as new.
    first->AddNL(u"{$if false}gone{$endif}", 0, 0);
    first->AddNL(u"kept {%V}", 0, 0);
    first->SetHint(u"{{{{x} {%V}");
    raw->GetCells(0, 1)->Clear();
    raw->GetCells(0, 1)->AddNL(u"{%V}", 0, 0);
    View->AddItem(u"", std::move(table));
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Errors);
    EXPECT_EQ(first->Hint(), u"{{x} 7") << "processed once: a second pass would leave {x}";
    // Counting from the end finds the second item whether or not the emptied first one was
    // removed.
    EXPECT_EQ(first->GetItemTextW(first->GetItemCount() - 1), u"kept 7");
    EXPECT_EQ(raw->GetCells(0, 1)->GetItemTextW(0), u"7");
}

TEST_F(TemplateWalk, ADocumentValueEndingInATableRunsNothingAsTemplate)
{
    // The escaped braces are plain characters in RTF, so the cell's text reads like a field and a
    // command. Neither may run: Secret has to stay "hidden", which the template's own last line
    // shows, since an executed set would make it 1.
    Generator->Variables()->Add(
        u"Doc={\\rtf1 value\\par\\trowd\\cellx2000 \\{%Secret\\}\\{$set %Secret = 1\\}\\intbl\\cell\\row}");
    Generator->Variables()->Add(u"Secret=hidden");
    Lines({u"{%Doc rtf}", u"after {%Secret}"});
    ASSERT_TRUE(Run()) << ::testing::PrintToString(Errors);
    folian::TCustomQXData& data = *View->QXData();
    folian::TQXTableItemInfo* table = nullptr;
    for (int i = 0; i < data.GetItemCount() && !table; ++i)
        table = dynamic_cast<folian::TQXTableItemInfo*>(data.GetItem(i));
    ASSERT_NE(table, nullptr) << "the value's table is in the report";
    folian::TQXTableCellData* cell = table->GetCells(0, 0);
    EXPECT_EQ(cell->GetItemTextW(0), u"{%Secret}{$set %Secret = 1}");
    EXPECT_EQ(data.GetItemTextW(data.GetItemCount() - 1), u"after hidden");
}

} // namespace
} // namespace tabulon::testing
