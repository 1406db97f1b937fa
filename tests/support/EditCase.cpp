#include "support/EditCase.h"

#include "editor/fmxQXEditQXData.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "support/DocBuilder.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace folian::testing {

namespace {

constexpr char16_t ItemBoundary = u'\u00B7';

using Position = std::pair<int, int>; ///< Item and offset.

/// Builds the items of the notation in order; positions that stand before the next item are settled when
/// that item comes.
class EditTextReader {
public:
    explicit EditTextReader(TQXEditQXData& data) : FData(data) { }

    void Read(std::u16string_view text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            switch (c) {
            case u'\n':
            case u'\r':
                EndLine();
                FNextStart = c == u'\n' ? NewPara : NewLine;
                FParaNo = 0;
                break;
            case u'|':
            case u'[':
            case u']':
                Mark(c);
                break;
            case u'#':
            case u'=':
                FlushText(false);
                AddNonText(c);
                break;
            case u'<':
            case u'{': {
                FlushPlainText();
                const std::size_t close = text.find(c == u'<' ? u'>' : u'}', i);
                int number = 0;
                for (std::size_t k = i + 1; k < close; ++k)
                    number = number * 10 + (text[k] - u'0');
                (c == u'<' ? FStyleNo : FParaNo) = number;
                i = close;
                break;
            }
            case ItemBoundary:
                FlushText(false);
                FForceItem = true;
                break;
            case u'@':
            case u'!':
                FlushPlainText();
                FCheckpoint = c;
                break;
            default:
                FText += c;
            }
        }
        EndLine();
    }

    std::optional<Position> Caret, Anchor, End;

private:
    enum Start { Continue, NewLine, NewPara };

    void Mark(char16_t c)
    {
        std::optional<Position> pos;
        if (!FText.empty())
            pos = Position{FData.GetItemCount(), static_cast<int>(FText.size()) + 1};
        else if (FItemsOnLine > 0 && !FForceItem && FData.GetItem(FData.GetItemCount() - 1)->StyleNo < 0)
            pos = Position{FData.GetItemCount() - 1, 1};
        std::optional<Position>& target = c == u'|' ? Caret : c == u'[' ? Anchor : End;
        if (pos)
            target = pos;
        else
            FPending.push_back(&target);
    }

    void Settle(int itemNo)
    {
        for (auto* target : FPending)
            *target = Position{itemNo, FData.GetOffsBeforeItem(itemNo)};
        FPending.clear();
    }

    void Place(fw::Owned<TCustomQXItemInfo> item, const TQXUnicodeString& text)
    {
        FData.AddItemAsIs(text, std::move(item));
        Configure(FData.GetItemCount() - 1);
    }

    /// The item just added takes the line start, paragraph style and checkpoint that were read for it.
    void Configure(int itemNo)
    {
        TCustomQXItemInfo* item = FData.GetItem(itemNo);
        item->ParaNo = FParaNo;
        item->SetSameAsPrev(FNextStart == Continue);
        item->SetBR(FNextStart == NewLine);
        FNextStart = Continue;
        if (FCheckpoint) {
            FData.InsertCheckpoint(itemNo, {}, FCheckpoint == u'!' ? u"pcp" : u"cp", false);
            FData.GetItem(itemNo)->Checkpoint->Persistent = FCheckpoint == u'!';
            FCheckpoint = 0;
        }
        ++FItemsOnLine;
        FForceItem = false;
        Settle(itemNo);
    }

    /// The text read so far, when there is some, ends its item; what follows starts the next one.
    void FlushPlainText()
    {
        if (!FText.empty())
            FlushText(false);
    }

    /// The text read so far becomes an item; with `force` (or after a boundary) also when it is empty.
    void FlushText(bool force)
    {
        if (FText.empty() && !FForceItem && !force)
            return;
        auto item = QXItemFactory().TextItemClass.Create(&FData);
        item->StyleNo = std::exchange(FStyleNo, 0);
        Place(std::move(item), std::exchange(FText, {}));
    }

    void AddNonText(char16_t c)
    {
        if (c == u'#') {
            fw::TBitmap bitmap(8, 8);
            bitmap.Clear(0xFF0000FF);
            FData.AddPictureEx(u"picture", fw::Make<TQXRasterGraphicFM>(bitmap), 0, qxvaBaseline);
        } else
            FData.AddBreak(1, qxbsLine, 0, {});
        Configure(FData.GetItemCount() - 1);
    }

    void EndLine()
    {
        FlushText(FItemsOnLine == 0);
        FItemsOnLine = 0;
    }

    TQXEditQXData& FData;
    TQXUnicodeString FText;
    Start FNextStart = NewPara;
    int FStyleNo = 0;
    int FParaNo = 0;
    int FItemsOnLine = 0;
    bool FForceItem = false;
    char16_t FCheckpoint = 0;
    std::vector<std::optional<Position>*> FPending;
};

struct DrawItemRecord {
    int ItemNo, Offs, Length;
    float Left, Top, Width, Height;
    bool FromNewLine;
    bool operator==(const DrawItemRecord&) const = default;
};

std::string Describe(const std::vector<DrawItemRecord>& records)
{
    std::ostringstream s;
    for (const auto& r : records)
        s << r.ItemNo << ':' << r.Offs << '+' << r.Length << " @" << r.Left << ',' << r.Top << ' ' << r.Width << 'x'
          << r.Height << (r.FromNewLine ? " new line" : "") << '\n';
    return s.str();
}

std::vector<DrawItemRecord> Layout(TQXEditQXData& data)
{
    std::vector<DrawItemRecord> records;
    for (int i = 0; i < data.DrawItems.Count(); ++i) {
        const auto* d = data.DrawItems[i];
        records.push_back({d->ItemNo, d->Offs, d->TextLength, d->Left, d->Top, d->Width, d->Height, d->FromNewLine});
    }
    return records;
}

std::string Utf8(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s) {
        if (c == u'\n')
            out += "\\n";
        else if (c == u'\r')
            out += "\\r";
        else if (c == ItemBoundary || c == u'\u00AB' || c == u'\u00BB' || c == u'\u00A6' || c == u'\u00B6')
            out += {static_cast<char>(0xC2), static_cast<char>(c & 0xFF)}; // the notation's own marks
        else if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "?";
    }
    return out;
}

/// The document as RTF can hold it: paragraphs and lines, the text of each (runs of text joined, whatever
/// items hold it) and what stands in place of text. RTF keeps no item boundaries inside a run of one
/// formatting, no empty text items beside others, and no style numbers (the reader matches or adds styles),
/// so those are not compared.
std::string RtfOutline(TCustomQXData& data)
{
    std::u16string out;
    bool afterFullWidth = false;
    for (int i = 0; i < data.GetItemCount(); ++i) {
        const TCustomQXItemInfo* item = data.GetItem(i);
        if (i > 0 && (data.IsParaStart(i) || afterFullWidth))
            out += u'\n';
        else if (i > 0 && item->GetBR())
            out += u'\r';
        afterFullWidth = item->GetBoolValue(qxbpFullWidth);
        // RTF has no rule of its own: a break is written as an empty paragraph with a bottom border.
        if (item->StyleNo >= 0)
            out += item->ItemText;
        else if (item->StyleNo != qxikBreak)
            out += u'#';
    }
    return Utf8(out);
}

/// The items as `Describe` gives them, where an item after a full-width one starts a paragraph: it starts
/// a line whatever its flags say, and the format stores it so.
std::vector<std::string> QxfDescription(TCustomQXData& data)
{
    std::vector<std::string> lines = folian::testing::Describe(data);
    for (int i = 1; i < data.GetItemCount(); ++i)
        if (data.GetItem(i - 1)->GetBoolValue(qxbpFullWidth) && lines[std::size_t(i)].front() == '-')
            lines[std::size_t(i)].front() = 'P';
    return lines;
}

/// A table in the notation: its rows in order, each slot a cell's document or "~" where a merged cell covers
/// it, a span as "^RxC" after its cell's text. The cell that an open cell editor edits shows its caret.
std::u16string TableNotation(const TQXTableItemInfo& table, bool withCaret)
{
    std::u16string out(1, u'\u00AB');
    for (int r = 0; r < table.GetRowCount(); ++r) {
        if (r > 0)
            out += u'\u00B6';
        for (int c = 0; c < table.GetColCount(); ++c) {
            if (c > 0)
                out += u'\u00A6';
            auto* cell = table.GetCells(r, c);
            if (!cell) {
                out += u'~';
                continue;
            }
            TCustomQXData& content = *cell->GetQXData();
            auto* edited = dynamic_cast<TQXEditQXData*>(&content);
            const bool open
                = withCaret && edited && table.InplaceEditor() && table.InplaceEditor()->EditData() == edited;
            out += open ? NotationOf(content, edited->GetCurItemNo(), edited->GetOffsetInCurItem())
                        : NotationOf(content, -1, 0);
            if (cell->FRowSpan != 1 || cell->FColSpan != 1) {
                const auto span = std::to_string(cell->FRowSpan) + "x" + std::to_string(cell->FColSpan);
                out += u'^' + std::u16string(span.begin(), span.end());
            }
        }
    }
    return out + u'\u00BB';
}

/// The tables of the document in the notation, one a line; the rest `Describe` holds.
std::string TablesOf(TCustomQXData& data)
{
    std::u16string out;
    for (int i = 0; i < data.GetItemCount(); ++i)
        if (const auto* table = dynamic_cast<const TQXTableItemInfo*>(data.GetItem(i)))
            out += TableNotation(*table, false) + u'\n';
    return Utf8(out);
}

/// Saves the editor's document as QXF and as RTF, with their style sheets, reads each into a new document
/// and holds what was read against it.
void ExpectRoundTrips(TCustomFolianEdit& editor)
{
    TQXEditQXData& data = *editor.EditData();
    {
        SCOPED_TRACE("QXF");
        fw::TMemoryStream stream;
        ASSERT_TRUE(editor.SaveQXFToStream(stream, false));
        auto copy = MakeTestDocument();
        stream.SetPosition(0);
        fw::TAlphaColor color = 0;
        EXPECT_TRUE(copy->LoadQXFFromStream(stream, color, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(folian::testing::Describe(*copy), QxfDescription(data));
        EXPECT_EQ(TablesOf(*copy), TablesOf(data));
    }
    {
        SCOPED_TRACE("RTF");
        fw::TMemoryStream stream;
        ASSERT_TRUE(editor.SaveRTFToStream(stream, false));
        auto copy = MakeTestDocument();
        auto settings = fw::Make<TQXRTFReaderProperties>(copy.get());
        settings->SetSkipHiddenText(false); // the document keeps all it holds
        stream.SetPosition(0);
        EXPECT_TRUE(settings->ReadFromStream(stream, copy.get(), false, qxlfRTF));
        EXPECT_EQ(RtfOutline(*copy), RtfOutline(data)) << stream.View();
    }
}

} // namespace

void ExpectLayoutAsFull(TCustomFolianEdit& editor, const char* when)
{
    SCOPED_TRACE(when);
    auto& data = *editor.EditData();
    const auto partial = Layout(data);
    editor.Format();
    EXPECT_EQ(Describe(partial), Describe(Layout(data)));
}

void LoadEditText(TCustomFolianEdit& editor, std::u16string_view text)
{
    editor.Clear();
    auto& data = *editor.EditData();
    EditTextReader reader(data);
    reader.Read(text);
    editor.Format();
    if (reader.Anchor && reader.End)
        data.SetSelectionBounds(reader.Anchor->first, reader.Anchor->second, reader.End->first, reader.End->second);
    else if (reader.Caret)
        data.SetSelectionBounds(reader.Caret->first, reader.Caret->second, reader.Caret->first, reader.Caret->second);
}

std::u16string EditText(TCustomFolianEdit& editor)
{
    auto& data = *editor.EditData();
    // While a cell editor is open the caret stands in its cell.
    if (editor.GetInplaceEdit())
        return NotationOf(data, -1, 0);
    return NotationOf(data, data.GetCurItemNo(), data.GetOffsetInCurItem());
}

std::u16string NotationOf(TCustomQXData& data, int caretItemNo, int caretOffs)
{
    std::u16string out;
    for (int i = 0; i < data.GetItemCount(); ++i) {
        const TCustomQXItemInfo* item = data.GetItem(i);
        const bool text = item->StyleNo >= 0;
        if (i > 0) {
            if (data.IsParaStart(i))
                out += u'\n';
            else if (item->GetBR())
                out += u'\r';
            else if (text && data.GetItem(i - 1)->StyleNo >= 0 && item->StyleNo == 0)
                out += ItemBoundary;
        }
        if (data.IsParaStart(i) && item->ParaNo != 0)
            out += u'{' + std::u16string(1, static_cast<char16_t>(u'0' + item->ParaNo)) + u'}';
        if (item->Checkpoint)
            out += item->Checkpoint->Persistent ? u'!' : u'@';
        if (text && item->StyleNo != 0)
            out += u'<' + std::u16string(1, static_cast<char16_t>(u'0' + item->StyleNo)) + u'>';
        if (const auto* table = dynamic_cast<const TQXTableItemInfo*>(item)) {
            out += TableNotation(*table, caretItemNo < 0);
            continue;
        }
        std::u16string body = text ? item->ItemText : std::u16string(1, item->StyleNo == qxikBreak ? u'=' : u'#');
        if (i == caretItemNo) {
            const std::size_t at = text
                ? static_cast<std::size_t>(std::clamp<int>(caretOffs - 1, 0, static_cast<int>(body.size())))
                : static_cast<std::size_t>(caretOffs > 0 ? 1 : 0);
            body.insert(at, 1, u'|');
        }
        out += body;
    }
    return out;
}

namespace {

/// The checks of `ExpectEdit` on the editor's document as it stands, `before` being its notation.
void ExpectEditFrom(TCustomFolianEdit& editor, const std::u16string& before, std::u16string_view after,
    const std::function<void(TQXEditQXData&)>& edit, const std::function<void()>& settle)
{
    auto& data = *editor.EditData();
    const auto itemsBefore = folian::testing::Describe(data);
    const auto whole = [&] { return TablesOf(data); };
    const auto wholeBefore = whole();
    const int undoSteps = data.UndoList->Count();
    const int redoSteps = data.RedoList->Count();
    edit(data);
    EXPECT_EQ(Utf8(EditText(editor)), Utf8(std::u16string(after)));
    if (before == after) {
        EXPECT_EQ(folian::testing::Describe(data), itemsBefore);
        EXPECT_EQ(whole(), wholeBefore);
        EXPECT_EQ(data.UndoList->Count(), undoSteps) << "a refused edit left an undo step";
        EXPECT_EQ(data.RedoList->Count(), redoSteps);
        return;
    }
    EXPECT_EQ(data.UndoList->Count(), undoSteps + 1) << "an edit is one undo step";
    const auto itemsAfter = folian::testing::Describe(data);
    const auto wholeAfter = whole();
    ExpectLayoutAsFull(editor, "after the edit");
    ExpectRoundTrips(editor);
    editor.Undo();
    if (settle)
        settle();
    EXPECT_EQ(folian::testing::Describe(data), itemsBefore) << "undo";
    EXPECT_EQ(whole(), wholeBefore) << "undo";
    ExpectLayoutAsFull(editor, "after undo");
    editor.Redo();
    if (settle)
        settle();
    EXPECT_EQ(folian::testing::Describe(data), itemsAfter) << "redo";
    EXPECT_EQ(whole(), wholeAfter) << "redo";
    CheckpointChain(data); // checks the links both ways
}

} // namespace

void ExpectEdit(TCustomFolianEdit& editor, const EditCase& c, const std::function<void(TQXEditQXData&)>& edit)
{
    SCOPED_TRACE(Utf8(c.before));
    LoadEditText(editor, c.before);
    ExpectEditFrom(editor, c.before, c.after, edit, {});
}

void ExpectEdit(TCustomFolianEdit& editor, const std::function<void(TCustomFolianEdit&)>& build,
    std::u16string_view after, const std::function<void(TQXEditQXData&)>& edit, const std::function<void()>& settle)
{
    build(editor);
    editor.Format();
    const auto before = EditText(editor);
    SCOPED_TRACE(Utf8(before));
    ExpectEditFrom(editor, before, after, edit, settle);
}

TQXTableItemInfo& InsertTableOfTexts(TCustomFolianEdit& editor, const std::vector<std::vector<std::u16string>>& rows)
{
    auto& data = *editor.EditData();
    const int cols = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    auto table = QXCreateTableItem(&data, static_cast<int>(rows.size()), cols);
    for (int r = 0; r < table->GetRowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            auto* cell = table->GetCells(r, c);
            cell->Clear();
            const std::u16string& text = rows[std::size_t(r)][std::size_t(c)];
            for (std::size_t start = 0;;) {
                const std::size_t end = text.find(u'\n', start);
                cell->AddNL(text.substr(start, end - start), 0, 0);
                if (end == std::u16string::npos)
                    break;
                start = end + 1;
            }
        }
    auto& result = *table;
    editor.InsertItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
    editor.Format();
    return result;
}

} // namespace folian::testing
