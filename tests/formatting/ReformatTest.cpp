// Partial reformatting against the full pass: after edits of text, hidden text, paragraph spacing, floating
// boxes and inserted or deleted items, reformatting the touched paragraphs gives the records and the height
// that formatting the whole document gives.

#include "formatting/FormattedTestData.h"

#include "framework/controls/fwControl.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItemTypes.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace folian {
namespace {

/// A box of a fixed size in pixels; `VAlign` left or right makes it float.
class SizedBox : public TQXRectItemInfo {
    FW_CLASS(SizedBox, TQXRectItemInfo)

public:
    using TQXRectItemInfo::TQXRectItemInfo;
    float W = 10;
    float H = 10;
    float GetWidth(TQXStyle*, float, float) override { return W; }
    float GetHeight(TQXStyle*, float, float) override { return H; }
};

/// What a record shows, compared between the two passes.
struct Record {
    float Left, Top, Width, Height;
    int ItemNo, Offs, Length;
    bool FromNewLine, FromNewPara;
    float BoxLeft = 0, BoxTop = 0; ///< Of a floating box.
};

std::string Describe(const std::vector<Record>& records, float height)
{
    std::ostringstream os;
    os << "height " << height << "\n";
    for (const auto& r : records)
        os << "  item " << r.ItemNo << " [" << r.Offs << "+" << r.Length << "] at (" << r.Left << ", " << r.Top << ") "
           << r.Width << " x " << r.Height << (r.FromNewLine ? " line" : "") << (r.FromNewPara ? " para" : "")
           << " box (" << r.BoxLeft << ", " << r.BoxTop << ")\n";
    return os.str();
}

/// The items of a document: style, paragraph style, whether each starts a paragraph or a line, hidden ones.
std::string DescribeItems(testing::TestFormattedData& doc)
{
    std::ostringstream os;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const auto* item = doc.GetItem(i);
        os << "  " << i << ": style " << item->StyleNo << ", para " << item->ParaNo
           << (doc.IsParaStart(i) ? " starts" : "") << (doc.IsHidden(i) ? " hidden" : "")
           << (item->GetBoolValue(qxbpFloating) ? " floating" : "") << " \"" << fw::UnicodeToUtf8(item->ItemText)
           << "\"\n";
    }
    return os.str();
}

bool Same(float a, float b)
{
    return std::fabs(a - b) < 0.01f;
}

class Reformat : public ::testing::Test {
protected:
    fw::Owned<testing::TestFormattedData> Doc = fw::Make<testing::TestFormattedData>();
    fw::TBitmap Bitmap{10, 10};
    std::mt19937 Random{7};

    // Text styles and paragraph styles the documents use.
    int Normal = 0, Hidden = -1, Big = -1;
    int Paras[6] = {0, -1, -1, -1, -1, -1}; // plain, spaced, wide lines, centred, tab stops, right to left
    int List = -1;
    /// Documents and edits with tab items, list markers and paragraphs that start with a floating box too.
    bool TabsAndMarkers = false;
    /// Right-to-left paragraphs and markers of a second list level too, and edits that change the level.
    bool RightToLeftAndLevels = false;

    int ParaStyleCount() const { return RightToLeftAndLevels ? 6 : 5; }

    Reformat()
    {
        Doc->Canvas = &Bitmap.Canvas();
        Doc->Width = 260;
        auto& style = *Doc->Style;
        auto* texts = style.TextStyles();
        auto* paras = style.ParaStyles();
        texts->Items(0)->SetSize(12);
        texts->Add()->Options.Include(qxteoHidden);
        Hidden = texts->Count() - 1;
        texts->Add()->SetSize(20);
        Big = texts->Count() - 1;
        paras->Add()->SetSpaceBefore(6);
        Paras[1] = paras->Count() - 1;
        paras->Items(Paras[1])->SetSpaceAfter(9);
        paras->Add()->LineSpacing = 150;
        Paras[2] = paras->Count() - 1;
        paras->Add()->Alignment = qxaCenter;
        Paras[3] = paras->Count() - 1;
        auto* tabs = paras->Add();
        Paras[4] = paras->Count() - 1;
        tabs->SetSpaceAfter(4);
        auto* right = tabs->Tabs()->Add();
        right->SetPosition(120);
        right->Align = qxtaRight;
        tabs->Tabs()->Add()->SetPosition(200);
        auto* rtl = paras->Add();
        Paras[5] = paras->Count() - 1;
        rtl->BiDiMode = qxbdRightToLeft;
        rtl->SetSpaceBefore(3);
        auto* levels = style.ListStyles()->Add()->Levels();
        auto* level = levels->Add();
        level->MarkerIndent = 10;
        level->LeftIndent = 30;
        level->FormatString = u"\u2022";
        auto* inner = levels->Add();
        inner->MarkerIndent = 40;
        inner->LeftIndent = 70;
        inner->FormatString = u"\u25E6\u25E6";
        List = style.ListStyles()->Count() - 1;
    }

    /// Moves the item just appended to index `at`.
    void MoveLastTo(int at) { Doc->Items()->Move(Doc->Items()->Count() - 1, at); }

    void AddItem(fw::Owned<TCustomQXItemInfo> item, int paraNo, bool newPara)
    {
        item->ParaNo = paraNo;
        if (!newPara)
            item->ItemOptions.Include(qxioSameAsPrev);
        Doc->Items()->AddObject(u"", std::move(item));
    }

    void AddMarker(int paraNo)
    {
        auto marker = fw::Make<TQXMarkerItemInfo>(Doc.get());
        marker->ListNo = List;
        marker->Level = RightToLeftAndLevels ? Pick(2) : 0;
        marker->DisplayString = u"\u2022";
        AddItem(std::move(marker), paraNo, true);
    }

    int ParaStartOf(int k) const
    {
        while (k > 0 && !Doc->IsParaStart(k))
            --k;
        return k;
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }

    TQXUnicodeString Words(int count)
    {
        static const char16_t* words[] = {u"a", u"word", u"longer", u"text", u"of", u"several", u"pieces", u"x",
            u"\u05E9\u05DC\u05D5\u05DD", u"\u05E2\u05D5\u05DC\u05DD\u05D5\u05EA"};
        TQXUnicodeString s;
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                s += u' ';
            s += words[Pick(RightToLeftAndLevels ? 10 : 8)];
        }
        return s;
    }

    void AddText(bool newPara, int styleNo, int paraNo)
    {
        const int itemNo = Doc->AddText(Words(1 + Pick(12)), newPara);
        Doc->GetItem(itemNo)->StyleNo = styleNo;
        Doc->GetItem(itemNo)->ParaNo = paraNo;
    }

    void AddBox(int paraNo)
    {
        auto box = fw::Make<SizedBox>(Doc.get());
        box->StyleNo = qxikPicture;
        box->W = 40 + float(Pick(40));
        box->H = 30 + float(Pick(60));
        box->VAlign = Pick(2) ? qxvaLeft : qxvaRight;
        box->ItemOptions.Include(qxioSameAsPrev);
        box->ParaNo = paraNo;
        Doc->Items()->AddObject(u"", std::move(box));
    }

    void Build(int paragraphs)
    {
        for (int p = 0; p < paragraphs; ++p) {
            const int paraNo = Paras[Pick(ParaStyleCount())];
            if (TabsAndMarkers && Pick(5) == 0)
                AddMarker(paraNo);
            AddText(Doc->GetItemCount() == 0 || Doc->GetItem(Doc->GetItemCount() - 1)->StyleNo != qxikListMarker,
                Pick(5) == 0 ? Big : Normal, paraNo);
            for (int n = Pick(3); n > 0; --n) {
                if (Pick(4) == 0)
                    AddBox(paraNo);
                else if (TabsAndMarkers && Pick(5) == 0)
                    AddItem(fw::Make<TQXTabItemInfo>(Doc.get()), paraNo, false);
                else
                    AddText(false, Pick(4) == 0 ? Hidden : Normal, paraNo);
            }
        }
    }

    std::vector<Record> Records() const
    {
        std::vector<Record> records;
        for (int i = 0; i < Doc->DrawItems.Count(); ++i) {
            const auto* d = Doc->DrawItems[i];
            records.push_back({d->Left, d->Top, d->Width, d->Height, d->ItemNo, d->Offs, d->TextLength, d->FromNewLine,
                d->FromNewPara});
            if (const auto* box = dynamic_cast<const TQXFloatingDrawLineInfo*>(d)) {
                records.back().BoxLeft = box->FloatLeft;
                records.back().BoxTop = box->FloatTop;
            }
        }
        return records;
    }

    /// The first record at or after item `itemNo` (the last record when there is none).
    int RecordOf(int itemNo) const
    {
        for (int i = 0; i < Doc->DrawItems.Count(); ++i)
            if (Doc->DrawItems[i]->ItemNo >= itemNo)
                return i;
        return Doc->DrawItems.Count() - 1;
    }

    /// Edits documents at random and holds each partial pass against a full one.
    void RandomEdits();

    /// Formats the records around item `itemNo` again and holds the result against a full pass.
    void ExpectLikeFullPass(int firstRecord, int lastRecord, int itemsInserted, const std::string& edit)
    {
        const std::string items = DescribeItems(*Doc) + "before " + Describe(Records(), Doc->DocumentHeight);
        Doc->FormatParas(firstRecord, lastRecord, itemsInserted, false);
        const auto partial = Records();
        const float partialHeight = Doc->DocumentHeight;
        std::vector<int> partialDrawItemNos;
        for (int i = 0; i < Doc->GetItemCount(); ++i)
            partialDrawItemNos.push_back(Doc->GetItem(i)->DrawItemNo);

        // The formatting cache brings the partial layout back as it was.
        fw::TMemoryStream stream;
        Doc->SaveFormattingToStream(stream);
        Doc->ClearTemporal();
        stream.SetPosition(0);
        Doc->LoadFormattingFromStream(stream);
        EXPECT_EQ(Describe(Records(), Doc->DocumentHeight), Describe(partial, partialHeight)) << edit;

        Doc->Format(false, false, nullptr);
        const auto full = Records();
        bool same = partial.size() == full.size() && Same(partialHeight, Doc->DocumentHeight);
        for (std::size_t i = 0; same && i < full.size(); ++i) {
            const auto &a = partial[i], &b = full[i];
            same = Same(a.Left, b.Left) && Same(a.Top, b.Top) && Same(a.Width, b.Width) && Same(a.Height, b.Height)
                && a.ItemNo == b.ItemNo && a.Offs == b.Offs && a.Length == b.Length && a.FromNewLine == b.FromNewLine
                && a.FromNewPara == b.FromNewPara && Same(a.BoxLeft, b.BoxLeft) && Same(a.BoxTop, b.BoxTop);
        }
        for (int i = 0; same && i < Doc->GetItemCount(); ++i)
            same = partialDrawItemNos[std::size_t(i)] == Doc->GetItem(i)->DrawItemNo;
        EXPECT_TRUE(same) << edit << " (records " << firstRecord << ".." << lastRecord << ")\n"
                          << items << "partial " << Describe(partial, partialHeight) << "full "
                          << Describe(full, Doc->DocumentHeight);
    }
};

void Reformat::RandomEdits()
{
    for (int round = 0; round < 30; ++round) {
        Doc->Clear();
        Build(10);
        Doc->Format(false, false, nullptr);
        for (int edit = 0; edit < 25; ++edit) {
            const int count = Doc->GetItemCount();
            // The first and the last item often: their ranges have nothing above or below.
            const int k = Pick(4) == 0 ? (Pick(2) ? 0 : count - 1) : Pick(count);
            auto* item = Doc->GetItem(k);
            std::ostringstream what;
            what << "round " << round << ", edit " << edit << ": ";
            // The records of item k; for an item without records, those on both sides of it.
            int first = RecordOf(k);
            if (Doc->DrawItems[first]->ItemNo != k && first > 0)
                --first;
            int last = std::max(first, RecordOf(k));
            while (last + 1 < Doc->DrawItems.Count() && Doc->DrawItems[last + 1]->ItemNo <= k)
                ++last;
            switch (Pick(RightToLeftAndLevels ? 12 : 11)) {
            case 0: // typing or deleting words
                if (item->StyleNo < 0)
                    continue;
                Doc->SetItemText(k, Words(1 + Pick(20)));
                what << "text of " << k;
                ExpectLikeFullPass(first, last, 0, what.str());
                break;
            case 1: // hiding or showing text
                if (item->StyleNo < 0 || Doc->IsParaStart(k))
                    continue;
                item->StyleNo = item->StyleNo == Hidden ? Normal : Hidden;
                what << "hidden " << k;
                ExpectLikeFullPass(first, last, 0, what.str());
                break;
            case 2: { // another paragraph style: spacing, line spacing, alignment, tab stops
                const int paraNo = Paras[Pick(ParaStyleCount())];
                int i = k;
                while (i > 0 && !Doc->IsParaStart(i))
                    --i;
                for (int j = i; j < count && (j == i || !Doc->IsParaStart(j)); ++j)
                    Doc->GetItem(j)->ParaNo = paraNo;
                what << "paragraph style " << paraNo << " from " << i;
                ExpectLikeFullPass(first, last, 0, what.str());
                break;
            }
            case 3: { // a new paragraph after item k
                const int at = k + 1;
                const int n = Doc->Items()->Count();
                AddText(true, Normal, item->ParaNo); // the items after it join its paragraph
                Doc->Items()->Move(n, at);
                what << "new paragraph at " << at;
                ExpectLikeFullPass(first, last, 1, what.str());
                break;
            }
            case 4: // deleting an item that does not start its paragraph
                if (Doc->IsParaStart(k) || first < 0 || Doc->DrawItems[first]->ItemNo != k)
                    continue;
                Doc->DeleteItems(k, 1);
                what << "deleted " << k;
                ExpectLikeFullPass(first, last, -1, what.str());
                break;
            case 5: // a box grows
                if (auto* box = dynamic_cast<SizedBox*>(item)) {
                    box->H += 40;
                    what << "taller box " << k;
                    ExpectLikeFullPass(first, last, 0, what.str());
                }
                break;
            case 6: { // the paragraph of k joins the one before it
                const int start = ParaStartOf(k);
                if (start == 0 || item->StyleNo == qxikListMarker || Doc->GetItem(start)->StyleNo == qxikListMarker)
                    continue;
                const int before = ParaStartOf(start - 1);
                for (int j = start; j < count && (j == start || !Doc->IsParaStart(j)); ++j)
                    Doc->GetItem(j)->ParaNo = Doc->GetItem(before)->ParaNo;
                Doc->GetItem(start)->SetSameAsPrev(true);
                what << "joined " << start << " to " << before;
                ExpectLikeFullPass(RecordOf(before), last, 0, what.str());
                break;
            }
            case 7: // the paragraph is split before k
                if (Doc->IsParaStart(k) || Doc->GetItem(k - 1)->StyleNo == qxikListMarker
                    || (!TabsAndMarkers && item->StyleNo < 0))
                    continue;
                item->SetSameAsPrev(false);
                what << "split before " << k;
                ExpectLikeFullPass(first, last, 0, what.str());
                break;
            case 8: // a page break before the paragraph of k, or none
                if (const int start = ParaStartOf(k); start > 0) {
                    auto* s = Doc->GetItem(start);
                    s->SetPageBreakBefore(!s->GetPageBreakBefore());
                    what << "page break at " << start;
                    ExpectLikeFullPass(RecordOf(start), last, 0, what.str());
                }
                break;
            case 9: // a tab after k
                if (!TabsAndMarkers || item->StyleNo == qxikListMarker)
                    continue;
                AddItem(fw::Make<TQXTabItemInfo>(Doc.get()), item->ParaNo, false);
                MoveLastTo(k + 1);
                what << "tab at " << k + 1;
                ExpectLikeFullPass(first, last, 1, what.str());
                break;
            case 10: { // a list marker before the paragraph of k
                const int start = ParaStartOf(k);
                if (!TabsAndMarkers)
                    continue;
                if (Doc->GetItem(start)->StyleNo == qxikListMarker)
                    continue;
                const int from = RecordOf(start);
                int to = from;
                while (to + 1 < Doc->DrawItems.Count() && !Doc->DrawItems[to + 1]->FromNewPara)
                    ++to;
                AddMarker(Doc->GetItem(start)->ParaNo);
                MoveLastTo(start);
                Doc->GetItem(start + 1)->SetSameAsPrev(true);
                what << "marker at " << start;
                ExpectLikeFullPass(from, to, 1, what.str());
                break;
            }
            case 11: // a list marker moves to the other level
                if (auto* marker = dynamic_cast<TQXMarkerItemInfo*>(Doc->GetItem(ParaStartOf(k)))) {
                    marker->Level = 1 - marker->Level;
                    what << "marker level at " << ParaStartOf(k);
                    ExpectLikeFullPass(first, last, 0, what.str());
                }
                break;
            }
            if (HasFailure())
                return;
        }
    }
}

/// Random documents and edits from one seed of the generator.
class ReformatSeed : public Reformat, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override { Random.seed(GetParam()); }
};

TEST_P(ReformatSeed, RandomEditsGiveWhatAFullPassGives)
{
    RandomEdits();
}

TEST_P(ReformatSeed, RandomEditsWithTabsListMarkersAndBoxesStartingParagraphs)
{
    TabsAndMarkers = true;
    RandomEdits();
}

TEST_P(ReformatSeed, RandomEditsWithRightToLeftParagraphsAndListLevels)
{
    TabsAndMarkers = true;
    RightToLeftAndLevels = true;
    RandomEdits();
}

constexpr unsigned seeds[] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
INSTANTIATE_TEST_SUITE_P(Seeds, ReformatSeed, ::testing::ValuesIn(seeds));

TEST_F(Reformat, SpacingBelowARangeThatEndsInHiddenText)
{
    // A shown paragraph, a hidden one, and perhaps a shown one after them; the range ends in the hidden one,
    // whose own spacing must not count: the full pass spaces from the last item shown.
    struct Case {
        int shownPara, hiddenPara;
        bool more;
    };
    const Case cases[] = {{1, 0, false}, {0, 1, false}, {1, 0, true}, {0, 1, true}};
    for (const auto& c : cases) {
        Doc->Clear();
        Doc->AddText(u"shown text");
        Doc->GetItem(0)->ParaNo = Paras[c.shownPara];
        Doc->AddText(u"hidden text");
        Doc->GetItem(1)->ParaNo = Paras[c.hiddenPara];
        Doc->GetItem(1)->StyleNo = Hidden;
        if (c.more) {
            Doc->AddText(u"more");
            Doc->GetItem(2)->ParaNo = Paras[1];
        }
        Doc->Format(false, false, nullptr);
        Doc->SetItemText(0, u"other text");
        ExpectLikeFullPass(0, 0, 0,
            "shown " + std::to_string(c.shownPara) + ", hidden " + std::to_string(c.hiddenPara)
                + (c.more ? ", more" : ""));
    }
}

TEST_F(Reformat, ParagraphsBelowAnEditMoveAsAFullPassPlacesThem)
{
    // The paragraph below begins with a floating box alone on its line (its band is raised above the line's
    // top), holds a tab or begins with a list marker (items placed on whole pixels across); the paragraph
    // above gets a line more, of a height with a fraction of a pixel, or keeps its lines.
    enum Below { box, tab, marker };
    for (const Below below : {box, tab, marker}) {
        for (const bool grows : {false, true}) {
            Doc->Clear();
            Doc->AddText(u"a line of text");
            if (below == box) {
                auto boxItem = fw::Make<SizedBox>(Doc.get());
                boxItem->StyleNo = qxikPicture;
                boxItem->VAlign = qxvaLeft;
                AddItem(std::move(boxItem), 0, true);
            } else if (below == marker)
                AddMarker(0);
            Doc->AddText(u"text", below != marker);
            if (below == tab) {
                AddItem(fw::Make<TQXTabItemInfo>(Doc.get()), 0, false);
                Doc->AddText(u"after the tab", false);
            }
            Doc->Format(false, false, nullptr);
            Doc->SetItemText(0, grows ? u"a line of text that is long enough to wrap once at this width" : u"a line");
            ExpectLikeFullPass(0, 0, 0, std::to_string(int(below)) + (grows ? ", grows" : ""));
        }
    }
}

TEST_F(Reformat, ParagraphBoundsWidenToWholeParagraphs)
{
    // Three paragraphs of two lines each: records 0-1, 2-3, 4-5.
    for (int p = 0; p < 3; ++p) {
        Doc->AddText(u"line");
        Doc->AddRecord(p, 1, 2, true, 20.f * float(2 * p));
        Doc->AddRecord(p, 3, 2, true, 20.f * float(2 * p + 1));
        Doc->DrawItems[2 * p]->FromNewPara = true;
    }
    struct Case {
        int first, last;
        bool adjacent;
        int start, end;
    };
    const Case cases[] = {
        {1, 1, false, 0, 1},
        {3, 4, false, 2, 5},
        {0, 0, true, 0, 3}, // no paragraph before the first
        {5, 5, true, 2, 5}, // none after the last
        {2, 3, true, 0, 5},
    };
    for (const auto& c : cases) {
        int start = -1;
        int end = -1;
        Doc->GetParaBoundsEx(c.first, c.last, start, end, c.adjacent);
        EXPECT_EQ(start, c.start) << c.first << ".." << c.last;
        EXPECT_EQ(end, c.end) << c.first << ".." << c.last;
    }
}

/// A root document in a control whose vertical scroll bar takes 20 pixels once the document is taller than
/// the control; it counts the full passes.
struct ScrolledDocument : testing::TestFormattedData {
    fw::Owned<fw::TControl> Control = fw::Make<fw::TControl>();
    int FullPasses = 0;
    std::vector<float> AreaHeights;

    ScrolledDocument() { Control->SetSize({300, 100}); }
    fw::TControl* GetParentControl() override { return Control.get(); }
    float GetWidth() override { return Control->Width(); }
    void SetDocumentAreaSize(float, float height, bool, bool) override
    {
        AreaHeights.push_back(height);
        Control->SetWidth(height > Control->Height() ? 280 : 300);
    }
    bool Format_(bool onlyResized, bool forceFormat, bool noScroll, int depth, fw::TCanvas* canvas,
        TQXFMXCanvas* qxCanvas, bool onlyTail, bool noCaching, bool reformatting, bool unused,
        bool absRotation) override
    {
        if (depth == 0)
            ++FullPasses;
        return TestFormattedData::Format_(onlyResized, forceFormat, noScroll, depth, canvas, qxCanvas, onlyTail,
            noCaching, reformatting, unused, absRotation);
    }
};

TEST_F(Reformat, AScrollBarThatAppearsFormatsTheDocumentOnceMore)
{
    fw::TBitmap bitmap(10, 10);
    auto doc = fw::Make<ScrolledDocument>();
    doc->Canvas = &bitmap.Canvas();
    doc->AddText(u"one");
    doc->AddText(u"two");
    doc->Format(false, false, nullptr);
    ASSERT_LT(doc->DocumentHeight, 100);
    doc->FullPasses = 0;
    doc->AreaHeights.clear();

    // A short edit keeps the height: the scrolling area is left alone.
    doc->SetItemText(1, u"too");
    doc->FormatParas(1, 1, 0, false);
    EXPECT_TRUE(doc->AreaHeights.empty());
    EXPECT_EQ(doc->FullPasses, 0);

    // The second paragraph grows past the control's height: the area grows, the scroll bar takes width,
    // and the whole document is formatted again for the narrower client.
    TQXUnicodeString longText;
    for (int i = 0; i < 60; ++i)
        longText += u"word ";
    doc->SetItemText(1, longText);
    doc->FormatParas(1, 1, 0, false);
    ASSERT_FALSE(doc->AreaHeights.empty());
    EXPECT_GT(doc->AreaHeights.front(), 100);
    EXPECT_EQ(doc->FullPasses, 1);
    EXPECT_EQ(doc->Control->Width(), 280);
}

} // namespace
} // namespace folian
