// Seeded sequences of edits on a focused editor, made as a user makes them: typing (accents, combining marks,
// characters beyond the basic plane, Hebrew), text inserted at the caret, Backspace, Delete, Enter, Shift+Enter, caret
// keys, selections by keys, clicks and select-all, copying, cutting and pasting through the clipboard (native, RTF,
// HTML and plain text), text and paragraph styles, hidden text, lists, pictures, breaks and page breaks, tables (nested
// ones too, typed into through their cell editors, with rows and columns inserted and deleted and cells merged, split
// and unmerged), steps that an application groups into one, with undo and redo at random, also across cell editors.
// After each edit the partial layout equals a full one, the caret stands on its line and every item of a paragraph
// has the paragraph's style; undoing everything gives the first document's native items and redoing everything the
// last.
//
// FOLIAN_RANDOM_SEEDS and FOLIAN_RANDOM_EDITS set the number of seeds and of edits for each; FOLIAN_RANDOM_SEED
// the first seed, to replay a failure; FOLIAN_RANDOM_LOG set to 1 prints every edit with the document after it.
// FOLIAN_RANDOM_ONLY, a comma-separated list of the classes keys, paste, objects, tables and groups, leaves out
// the edits of the other classes; caret keys, clicks, selections, styles, lists, undo and redo are always made.

#include "EditingFixture.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/DocBuilder.h"
#include "support/MessagePump.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace folian::testing {
namespace {

using fw::ssCtrl;
using fw::ssShift;
namespace vk = fw::vk;

/// A count from the environment, or `fallback` when unset or not a positive number.
int FromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    if (value == nullptr)
        return fallback;
    const std::string_view text(value);
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size() && n > 0 ? n : fallback;
}

constexpr int HiddenStyle = 6;

/// The kinds of edit that `EditSequenceTest::Edit` makes, by the class that FOLIAN_RANDOM_ONLY names them by;
/// an empty class is always made.
constexpr std::string_view EditClasses[] = {"keys", "keys", "keys", "keys", "", "", "", "", "paste", "", "", "",
    "objects", "objects", "", "", "tables", "tables", "groups"};

/// Whether FOLIAN_RANDOM_ONLY leaves in the edits of `editClass`.
bool ClassIsMade(std::string_view editClass)
{
    const char* only = std::getenv("FOLIAN_RANDOM_ONLY");
    if (only == nullptr || *only == '\0' || editClass.empty())
        return true;
    for (std::string_view rest(only); !rest.empty();) {
        const auto comma = std::min(rest.find(','), rest.size());
        if (rest.substr(0, comma) == editClass)
            return true;
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return false;
}

class EditSequenceTest : public EditingTest {
protected:
    EditSequenceTest() : Previous(QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>()))
    {
        Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
        Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstBullet;
        Style->TextStyles()->Add()->Options = {qxteoHidden};
    }
    ~EditSequenceTest() override { QXSetClipboard(std::move(Previous)); }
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

    /// Each item's first record, as the items give it.
    std::vector<int> DrawItemNos()
    {
        std::vector<int> numbers;
        for (int i = 0; i < Data().GetItemCount(); ++i)
            numbers.push_back(Data().GetItem(i)->DrawItemNo);
        return numbers;
    }

    /// The first record where the two layouts differ, or -1. Coordinates agree to a hundredth, and far down a
    /// long document to a few millionths of their size: a partial pass shifts the lines below an edit by one
    /// sum, where a full pass adds their heights anew to another base, and the two roundings of a float drift
    /// apart by a step every few lines.
    static int FirstDifference(const std::vector<Record>& a, const std::vector<Record>& b)
    {
        const auto near = [](float x, float y) { return std::abs(x - y) < 0.01f + 1e-5f * std::abs(y); };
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

    /// The record at `i` of a layout, for a failure message.
    static std::string Show(const std::vector<Record>& records, int i)
    {
        if (i < 0 || i >= static_cast<int>(records.size()))
            return "(none)";
        const Record& r = records[static_cast<std::size_t>(i)];
        return ::testing::PrintToString(std::vector<float>{
            float(r.ItemNo), float(r.Offs), float(r.Length), r.Left, r.Top, r.Width, r.Height, float(r.FromNewLine)});
    }

    /// A list marker with nothing on its line, in `d` or in a cell of one of its tables, however deep.
    static bool HasBareMarker(const TCustomQXData& d)
    {
        for (int i = 0; i < d.GetItemCount(); ++i) {
            if (d.GetItem(i)->StyleNo == qxikListMarker && (i + 1 == d.GetItemCount() || d.IsFromNewLine(i + 1)))
                return true;
            if (const auto* table = dynamic_cast<const TQXTableItemInfo*>(d.GetItem(i)))
                for (int r = 0; r < table->GetRowCount(); ++r)
                    for (int c = 0; c < table->GetColCount(); ++c)
                        if (const auto* cell = table->GetCells(r, c); cell && HasBareMarker(*cell))
                            return true;
        }
        return false;
    }

    /// The first item of `d` whose paragraph style differs from that of its paragraph's first item, or -1;
    /// cells of its tables are searched too, however deep, and a cell's fault is answered as its table's index.
    static int MixedParagraphStyle(const TCustomQXData& d)
    {
        int paraNo = 0;
        for (int i = 0; i < d.GetItemCount(); ++i) {
            const auto* item = d.GetItem(i);
            if (i == 0 || d.IsParaStart(i))
                paraNo = item->ParaNo;
            else if (item->ParaNo != paraNo)
                return i;
            if (const auto* table = dynamic_cast<const TQXTableItemInfo*>(item))
                for (int r = 0; r < table->GetRowCount(); ++r)
                    for (int c = 0; c < table->GetColCount(); ++c)
                        if (const auto* cell = table->GetCells(r, c); cell && MixedParagraphStyle(*cell) >= 0)
                            return i;
        }
        return -1;
    }

    /// For the trace: every item of `d` as `Describe` gives it (a printed vector stops at 32 elements).
    static std::string AllItems(TCustomQXData& d)
    {
        std::string all;
        for (const auto& line : Describe(d))
            all += (all.empty() ? "{ " : ", ") + line;
        return all + " }";
    }

    /// For the trace: the innermost open cell editor's document and caret, or nothing.
    std::string Innermost()
    {
        TCustomFolianEdit* inner = Editor;
        while (inner->GetInplaceEdit())
            inner = inner->GetInplaceEdit();
        if (inner == Editor)
            return {};
        auto& d = *inner->EditData();
        return " cell " + ::testing::PrintToString(EditText(*inner)) + " items " + AllItems(d) + " caret "
            + std::to_string(d.GetCurItemNo()) + ',' + std::to_string(d.GetOffsetInCurItem());
    }

    /// The document's items in the native format.
    std::string NativeItems()
    {
        fw::TMemoryStream stream;
        Data().SaveQXFToStream(stream, false, 0, nullptr, nullptr, false);
        return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    }

    /// A native clipboard block of `text` in the notation, made on a second editor: its 32-bit little-endian
    /// length, then the bytes.
    std::string NativeBlock(std::u16string_view text)
    {
        auto other = Form->AddChild(fw::Make<TFolianEdit>());
        other->SetStyle(Style.get());
        LoadEditText(*other, text);
        fw::TMemoryStream stream;
        other->EditData()->SaveQXFToStream(stream, false, 0, nullptr, nullptr, false);
        other->SetParent(nullptr);
        const auto size = static_cast<std::uint32_t>(stream.Size());
        std::string block;
        for (int shift = 0; shift < 32; shift += 8)
            block += static_cast<char>((size >> shift) & 0xFF);
        return block + std::string(reinterpret_cast<const char*>(stream.Memory()), size);
    }

    template <typename T> static T Pick(std::mt19937& random, std::initializer_list<T> choices)
    {
        return choices.begin()[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
    }

    fw::TPointF Point(std::mt19937& random)
    {
        return {std::uniform_real_distribution<float>(1, 399)(random),
            std::uniform_real_distribution<float>(1, 299)(random)};
    }

    static fw::Owned<TQXGraphicFM> Graphic()
    {
        fw::TBitmap bitmap(8, 8);
        bitmap.Clear(0xFF0000FF);
        return fw::Make<TQXRasterGraphicFM>(bitmap);
    }

    /// A table of up to 3 × 3 cells holding "c", at the caret of the innermost editor.
    const char* InsertTable(std::mt19937& random)
    {
        TQXEditQXData* top = Editor->GetTopLevelEditor()->EditData();
        auto table = QXCreateTableItem(top, 1 + static_cast<int>(random() % 3), 1 + static_cast<int>(random() % 3));
        for (int r = 0; r < table->GetRowCount(); ++r)
            for (int c = 0; c < table->GetColCount(); ++c) {
                table->GetCells(r, c)->Clear();
                table->GetCells(r, c)->AddNL(u"c", 0, 0);
            }
        Editor->InsertItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
        return top == &Data() ? "table" : "nested table";
    }

    /// An operation on the table at the caret (else the document's first), on a random cell selection, as one
    /// change of the editor that holds the table.
    const char* ChangeTable(std::mt19937& random)
    {
        TCustomFolianEdit* holder = nullptr;
        TCustomQXItemInfo* item = nullptr;
        if (!Editor->GetCurrentItemEx(fw::ClassOf<TQXTableItemInfo>(), holder, item))
            for (int i = 0; i < Data().GetItemCount() && !item; ++i)
                if (dynamic_cast<TQXTableItemInfo*>(Data().GetItem(i))) {
                    item = Data().GetItem(i);
                    holder = Editor;
                }
        auto* table = dynamic_cast<TQXTableItemInfo*>(item);
        if (!table || table->GetRowCount() == 0 || table->GetColCount() == 0)
            return "no table";
        const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        const int row = below(table->GetRowCount());
        const int col = below(table->GetColCount());
        table->Select(row, col, below(table->GetRowCount() - row), below(table->GetColCount() - col));
        const int itemNo = table->GetMyItemNo();
        float modifyData = 0;
        holder->BeginItemModify(itemNo, modifyData);
        const char* name = nullptr;
        switch (random() % 8) {
        case 0:
            table->InsertRowsBelow(1);
            name = "insert row";
            break;
        case 1:
            table->InsertColsRight(1);
            name = "insert column";
            break;
        case 2:
            table->DeleteSelectedRows();
            name = "delete rows";
            break;
        case 3:
            table->DeleteSelectedCols();
            name = "delete columns";
            break;
        case 4:
            table->MergeSelectedCells(true);
            name = "merge";
            break;
        case 5:
            table->SplitSelectedCellsVertically(2);
            name = "split vertically";
            break;
        case 6:
            table->SplitSelectedCellsHorizontally(2);
            name = "split horizontally";
            break;
        default:
            table->UnmergeSelectedCells(true, true);
            name = "unmerge";
            break;
        }
        holder->EndItemModify(itemNo, modifyData);
        holder->Change();
        return name;
    }

    /// One edit of kind `kind`; returns its name for the trace.
    const char* Edit(int kind, std::mt19937& random)
    {
        switch (kind) {
        case 0:
            if (random() % 3 == 0) {
                Editor->InsertText(
                    Pick<const char16_t*>(random, {u"a", u"Zq ", u"\u00e9", u"\U0001F600", u" x1\ty"}), false);
                return "insert text";
            }
            Driver.Type(Pick<const char16_t*>(
                random, {u"a", u"Zq ", u"\u00e9", u"e\u0301", u"\U0001F600", u"\u05E9\u05DC", u" x1"}));
            return "type";
        case 1:
            Driver.Press(vk::Back, random() % 5 == 0 ? fw::TShiftState{ssCtrl} : fw::TShiftState{});
            return "backspace";
        case 2:
            Driver.Press(vk::Delete, random() % 5 == 0 ? fw::TShiftState{ssCtrl} : fw::TShiftState{});
            return "delete";
        case 3:
            Driver.Press(vk::Return, random() % 3 == 0 ? fw::TShiftState{ssShift} : fw::TShiftState{});
            return "enter";
        case 4:
            Driver.Press(Pick(random, {vk::Left, vk::Right, vk::Up, vk::Down, vk::Home, vk::End}),
                random() % 4 == 0 ? fw::TShiftState{ssCtrl} : fw::TShiftState{});
            return "caret key";
        case 5:
            Driver.Press(Pick(random, {vk::Left, vk::Right, vk::Up, vk::Down, vk::Home, vk::End}),
                random() % 4 == 0 ? fw::TShiftState{ssShift, ssCtrl} : fw::TShiftState{ssShift});
            return "shift key";
        case 6:
            Driver.Click(Point(random));
            if (random() % 2 == 0)
                Driver.Click(Point(random), fw::mbLeft, {ssShift});
            return "click";
        case 7:
            Editor->SelectAll();
            return "select all";
        case 8:
            switch (random() % 6) {
            case 0:
                Editor->CopyDef();
                break;
            case 1:
                Editor->CutDef();
                return "cut";
            case 2:
                Offer({"application/qxf", Native});
                Editor->Paste();
                return "paste native";
            case 3:
                Offer({"text/rtf",
                    R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 r{\b b}\par{\*\pn\pnlvlbody\pndec\pnstart1)"
                    R"({\pntxta .}}\fi-360\li720 l\par\pard\qc c\par})"});
                Editor->Paste();
                return "paste RTF";
            case 4:
                Offer({"text/html", "<p>h<i>i</i></p><ul><li>l1<li>l2</ul><h1>t</h1>"});
                Editor->Paste();
                return "paste HTML";
            default:
                Offer({"text/plain;charset=utf-8", "t1\nt2\u00e9"});
                Editor->Paste();
                return "paste text";
            }
            Editor->Paste();
            return "copy and paste";
        case 9:
            Editor->ApplyTextStyle(static_cast<int>(random() % (HiddenStyle + 1)));
            return "text style";
        case 10:
            Editor->ApplyParaStyle(static_cast<int>(random() % 4));
            return "paragraph style";
        case 11:
            if (random() % 3 == 0)
                Editor->RemoveLists(false);
            else
                Editor->ApplyListStyle(static_cast<int>(random() % 2), 0, 1, false, false);
            return "list";
        case 12:
            Editor->InsertPicture(u"p", Graphic(), qxvaBaseline, 0, 0);
            return "picture";
        case 13:
            if (random() % 2 == 0) {
                Editor->InsertPageBreak();
                return "page break";
            }
            Editor->InsertBreak(1, qxbsLine, 0xFF000000);
            return "break";
        case 14:
            Editor->Undo();
            return "undo";
        case 15:
            Editor->Redo();
            return "redo";
        case 16:
            return InsertTable(random);
        case 17:
            return ChangeTable(random);
        default:
            // Undone and redone as one step.
            Editor->BeginUndoCustomGroup(u"grouped");
            Editor->SetUndoGroupMode(true);
            std::string steps;
            for (int n = 2 + static_cast<int>(random() % 2); n > 0; --n) {
                const char* step = Edit(Pick(random, {0, 1, 3, 8, 9, 10, 11, 12}), random);
                steps += (steps.empty() ? "" : ", ") + std::string(step);
            }
            Editor->SetUndoGroupMode(false);
            Group = "grouped steps (" + steps + ")";
            return Group.c_str();
        }
    }

    /// Puts `item` alone on the clipboard.
    void Offer(fw::TClipboardItem item)
    {
        Host.SetClipboard(std::vector<fw::TClipboardItem>{std::move(item)}, nullptr);
    }

    void Run(int firstSeed, int seeds, int edits, bool log);

    fw::Owned<TQXFMXClipboard> Previous;
    std::string Native;
    std::string Group; ///< The name of the last group of steps, with its steps, for the trace.
};

/// `edits` edits for each of `seeds` seeds from `firstSeed`, each checked as the file's comment says.
void EditSequenceTest::Run(int firstSeed, int seeds, int edits, bool log)
{
    Native = NativeBlock(u"<3>xy\n#z");
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        LoadEditText(*Editor, u"ab<3>cd<0>ef\nghij\r#kl\n{2}mn\n<6>op·qr\n@st");
        Editor->SetFocus();
        const auto first = NativeItems();
        const auto firstItems = Describe(Data());
        for (int step = 0; step < edits; ++step) {
            const auto before = EditText(*Editor);
            const auto beforeItems = Describe(Data());
            const int undoCount = Data().UndoList->Count();
            int kind = 0;
            do
                kind = std::uniform_int_distribution<int>(0, static_cast<int>(std::size(EditClasses)) - 1)(random);
            while (!ClassIsMade(EditClasses[kind]));
            const char* name = Edit(kind, random);
            PumpUntilIdle(Host);
            if (log) {
                int selStartNo = 0, selStartOffs = 0, selEndNo = 0, selEndOffs = 0;
                Editor->GetSelectionBounds(selStartNo, selStartOffs, selEndNo, selEndOffs, false);
                std::cout << seed << '.' << step << ' ' << name << ": " << ::testing::PrintToString(EditText(*Editor))
                          << " items " << AllItems(Data()) << " caret " << Data().GetCurItemNo() << ','
                          << Data().GetOffsetInCurItem() << " selection " << selStartNo << ',' << selStartOffs << '-'
                          << selEndNo << ',' << selEndOffs << " styles " << Editor->GetCurTextStyleNo() << ','
                          << Editor->GetCurParaStyleNo() << " inplace " << (Editor->GetInplaceEdit() != nullptr)
                          << Innermost() << '\n';
            }
            SCOPED_TRACE(::testing::Message()
                << "seed " << seed << ", step " << step << ": " << name << " on " << ::testing::PrintToString(before)
                << " items " << ::testing::PrintToString(beforeItems) << " undo " << undoCount << " item "
                << Data().GetCurItemNo() << " offs " << Data().GetOffsetInCurItem());
            const auto partial = Layout();
            const auto partialNumbers = DrawItemNos();
            ASSERT_TRUE(Data().CaretIsValid());
            // Open cell editors hold their cell's items while they edit it.
            for (TCustomFolianEdit* editor = Editor; editor; editor = editor->GetInplaceEdit())
                ASSERT_FALSE(HasBareMarker(*editor->EditData()));
            // A paragraph has one paragraph style, which all its items carry.
            for (TCustomFolianEdit* editor = Editor; editor; editor = editor->GetInplaceEdit())
                ASSERT_EQ(MixedParagraphStyle(*editor->EditData()), -1) << AllItems(*editor->EditData());
            // A full pass that keeps the caret and the selection, so that the next edit starts where this one
            // left off rather than at the document's start.
            int startNo = 0, startOffs = 0, endNo = 0, endOffs = 0;
            Editor->GetSelectionBounds(startNo, startOffs, endNo, endOffs, false);
            Editor->Reformat();
            const auto full = Layout();
            int keptStartNo = 0, keptStartOffs = 0, keptEndNo = 0, keptEndOffs = 0;
            Editor->GetSelectionBounds(keptStartNo, keptStartOffs, keptEndNo, keptEndOffs, false);
            if (std::vector{keptStartNo, keptStartOffs, keptEndNo, keptEndOffs}
                != std::vector{startNo, startOffs, endNo, endOffs})
                Editor->SetSelectionBounds(startNo, startOffs, endNo, endOffs);
            const int difference = FirstDifference(partial, full);
            ASSERT_EQ(difference, -1) << ::testing::PrintToString(EditText(*Editor)) << "\npartial "
                                      << Show(partial, difference) << "\nfull    " << Show(full, difference);
            ASSERT_EQ(partialNumbers, DrawItemNos()) << "the items' first records";
        }
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        // The history of an open cell editor joins the main one when it closes.
        Editor->DestroyInplace();
        // Steps undone at random and not yet redone belong to the last document. Redoing a closed cell's
        // steps opens its editor again, which then holds the rest of them.
        while (Data().RedoList->Count() > 0 || Editor->RedoAction() != qxutNone) {
            Editor->Redo();
            PumpUntilIdle(Host);
        }
        Editor->DestroyInplace();
        const auto last = NativeItems();
        const auto lastItems = Describe(Data());
        EXPECT_GT(Data().UndoList->Count(), edits / 10) << "most edits were made";
        // A typing step is undone a character at a time.
        while (Data().UndoList->Count() > 0 || Editor->UndoAction() != qxutNone) {
            Editor->Undo();
            PumpUntilIdle(Host);
        }
        Editor->DestroyInplace();
        EXPECT_EQ(Describe(Data()), firstItems);
        EXPECT_EQ(NativeItems(), first);
        while (Data().RedoList->Count() > 0 || Editor->RedoAction() != qxutNone) {
            Editor->Redo();
            PumpUntilIdle(Host);
        }
        Editor->DestroyInplace();
        EXPECT_EQ(Describe(Data()), lastItems);
        EXPECT_EQ(NativeItems(), last);
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST_F(EditSequenceTest, EveryEditFormatsLikeAFullFormatAndUndoesAway)
{
    // About a minute under the sanitizers, all seeds in one process so that each starts where the last left
    // the editor.
    Run(FromEnvironment("FOLIAN_RANDOM_SEED", 1), FromEnvironment("FOLIAN_RANDOM_SEEDS", 20),
        FromEnvironment("FOLIAN_RANDOM_EDITS", 500), FromEnvironment("FOLIAN_RANDOM_LOG", 0) == 1);
}

// Sequences that once went wrong, each up to the edit that did: a table or a break put on a later line of a
// pasted list paragraph, whose next line then begins a paragraph with the indent of its style; Delete and a
// group of steps that joined a list paragraph to the one before; Enter beside a table whose cells stood
// selected under a selection drawn over the table; Delete on an empty list item whose paragraph went on over
// later lines.
TEST_F(EditSequenceTest, SequencesThatOnceFailed)
{
    struct Case {
        int Seed, Edits;
    };
    for (const Case c : {Case{1176, 23}, Case{1200, 1030}, Case{1390, 591}, Case{1652, 27}, Case{1222, 319},
             Case{5409, 1372}, Case{5537, 1310}}) {
        SCOPED_TRACE(c.Seed);
        Run(c.Seed, 1, c.Edits, false);
    }
}

} // namespace
} // namespace folian::testing
