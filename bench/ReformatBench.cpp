// Typing into a formatted document of about 1 MB (5,000 paragraphs at a width of 600 pixels): each
// keystroke reformats the paragraph it changed. Prints the time of a full pass, of a keystroke that keeps
// the paragraph's height, and of one that adds a line and moves everything below. Then paints a view near
// the end of a document of one long paragraph: the first paint and the later ones. Last, a document of
// about 1 MB turned by 90 degrees that draws its lines bottom to top: a paint and a click.

#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.ParaStyles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace folian;

namespace {

std::uint64_t RandomState = 12345;

std::uint32_t Next()
{
    RandomState = RandomState * 6364136223846793005ULL + 1442695040888963407ULL;
    return std::uint32_t(RandomState >> 33);
}

TQXUnicodeString Prose(std::size_t length)
{
    static const char16_t* words[] = {u"lorem", u"ipsum", u"dolor", u"sit", u"amet", u"consectetur", u"adipiscing",
        u"elit", u"sed", u"do", u"eiusmod", u"tempor", u"incididunt", u"ut", u"labore", u"et", u"magna"};
    TQXUnicodeString s;
    while (s.size() < length) {
        s += words[Next() % std::size(words)];
        s += u' ';
    }
    return s;
}

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

/// A document that can be scrolled.
struct TScrolled : testing::TestFormattedData {
    float VOffs = 0;
    float GetVOffs() override { return VOffs; }
};

/// A turned document that draws its lines bottom to top, as a table cell may.
struct TReversed : TScrolled {
    bool IsLineOrderReversed() override { return true; }
    float GetTransformedY(float y, float lineTopY, float lineBottomY) override
    {
        return DocumentHeight - lineBottomY + (y - lineTopY);
    }
};

template <class TDoc = TScrolled> struct TSample {
    fw::Owned<TDoc> Doc = fw::Make<TDoc>();
    fw::TBitmap Bitmap{10, 10};

    TSample()
    {
        Doc->Canvas = &Bitmap.Canvas();
        Doc->Width = 600;
    }
    /// Records of item `itemNo`.
    void RangeOf(int itemNo, int& first, int& last)
    {
        first = Doc->GetItem(itemNo)->DrawItemNo;
        last = first;
        while (last + 1 < Doc->DrawItems.Count() && Doc->DrawItems[last + 1]->ItemNo == itemNo)
            ++last;
    }
};

/// The mean time of `count` keystrokes into paragraphs in the middle of the document.
double Keystrokes(TSample<>& sample, int count, const TQXUnicodeString& typed)
{
    double total = 0;
    for (int k = 0; k < count; ++k) {
        const int itemNo = 2000 + int(Next() % 1000);
        sample.Doc->SetItemText(itemNo, sample.Doc->GetItemText(itemNo) + typed);
        int first = 0;
        int last = 0;
        sample.RangeOf(itemNo, first, last);
        const auto start = std::chrono::steady_clock::now();
        sample.Doc->FormatParas(first, last, 0, false);
        total += Milliseconds(start);
    }
    return total / count;
}

} // namespace

int main()
{
    {
        TSample<> sample;
        std::size_t size = 0;
        while (size < (1u << 20)) {
            const TQXUnicodeString s = Prose(120 + Next() % 160);
            size += s.size();
            sample.Doc->AddText(s);
        }
        sample.Doc->Format(false, false, nullptr);
        auto start = std::chrono::steady_clock::now();
        sample.Doc->Format(false, false, nullptr);
        const double full = Milliseconds(start);
        const double same = Keystrokes(sample, 200, u"");
        const double grows = Keystrokes(sample, 200, Prose(90));
        std::printf("full pass %.1f ms; keystroke that keeps the height %.3f ms; one that adds a line %.3f ms "
                    "(%d records)\n",
            full, same, grows, sample.Doc->DrawItems.Count());
    }
    {
        TSample<> sample;
        sample.Doc->Style->ParaStyles()->Items(0)->Background()->Color = 0xFFE0E0FF;
        sample.Doc->AddText(Prose(1u << 20));
        sample.Doc->Format(false, false, nullptr);
        fw::TBitmap view(600, 400);
        TQXGraphicInterface& gi = sample.Doc->Style->GetGraphicInterface();
        sample.Doc->VOffs = sample.Doc->DocumentHeight - 500;
        const fw::TRectF clip(0, 0, 600, 400);
        auto paint = [&] {
            auto canvas = gi.InitDrawing(&view.Canvas(), true);
            sample.Doc->PaintTo(*canvas, clip, false, false, false, false, false, 0, 0, 0,
                sample.Doc->DrawItems.Count() - 1, nullptr, nullptr, false, false);
            gi.DoneDrawing(std::move(canvas), true);
        };
        auto start = std::chrono::steady_clock::now();
        paint();
        const double first = Milliseconds(start);
        double best = 1e300;
        for (int k = 0; k < 5; ++k) {
            start = std::chrono::steady_clock::now();
            paint();
            best = std::min(best, Milliseconds(start));
        }
        std::printf("a view at the end of one paragraph of %d records: first paint %.2f ms, later %.3f ms\n",
            sample.Doc->DrawItems.Count(), first, best);
    }
    {
        TSample<TReversed> sample;
        sample.Doc->Rotation = qxrot90;
        std::size_t size = 0;
        while (size < (1u << 20)) {
            const TQXUnicodeString s = Prose(120 + Next() % 160);
            size += s.size();
            sample.Doc->AddText(s);
        }
        sample.Doc->Format(false, false, nullptr);
        fw::TBitmap view(600, 400);
        TQXGraphicInterface& gi = sample.Doc->Style->GetGraphicInterface();
        const fw::TRectF clip(0, 0, 600, 400);
        auto paint = [&] {
            auto canvas = gi.InitDrawing(&view.Canvas(), true);
            sample.Doc->PaintTo(*canvas, clip, false, false, false, false, false, 0, 0, 0,
                sample.Doc->DrawItems.Count() - 1, nullptr, nullptr, false, false);
            gi.DoneDrawing(std::move(canvas), true);
        };
        paint();
        double bestPaint = 1e300;
        for (int k = 0; k < 5; ++k) {
            const auto start = std::chrono::steady_clock::now();
            paint();
            bestPaint = std::min(bestPaint, Milliseconds(start));
        }
        const int clicks = 200;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < clicks; ++k) {
            int no = -1;
            int offs = -1;
            sample.Doc->FindDrawItemForSel(
                float(Next() % 600), float(Next() % 400), no, offs, false, false, true, false);
        }
        const double click = Milliseconds(start) / clicks;
        std::printf("a turned document drawn bottom to top, %d records: paint %.2f ms, click %.3f ms\n",
            sample.Doc->DrawItems.Count(), bestPaint, click);
    }
    return 0;
}
