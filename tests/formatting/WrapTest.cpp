// Words that run across item boundaries: where the word after an item ends, and whether it still fits on
// the line.
#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXFontCache.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace folian {
namespace {

class WrapData : public testing::TestFormattedData {
public:
    using TCustomQXFormattedData::GetWrapPlaceAfterItem;
    using TCustomQXFormattedData::NextItemsCanBePlacedOnThisLine;
    using TCustomQXFormattedData::TQXFormatLineState;
};

/// Text items; "|" before a text starts a paragraph with it, "~" makes it hidden.
void Fill(WrapData& doc, const std::vector<const char16_t*>& texts)
{
    doc.Clear();
    const int hiddenStyle = doc.Style->TextStyles()->Count() - 1;
    for (const char16_t* t : texts) {
        TQXUnicodeString s = t;
        bool newPara = doc.GetItemCount() == 0;
        bool hidden = false;
        if (!s.empty() && s[0] == u'|') {
            newPara = true;
            s.erase(0, 1);
        }
        if (!s.empty() && s[0] == u'~') {
            hidden = true;
            s.erase(0, 1);
        }
        const int itemNo = doc.AddText(s, newPara);
        if (hidden)
            doc.GetItem(itemNo)->StyleNo = hiddenStyle;
    }
}

class Wrap : public ::testing::Test {
protected:
    fw::Owned<WrapData> Doc = fw::Make<WrapData>();
    fw::TBitmap Bitmap{300, 100};
    TQXGraphicInterface& Gi = Doc->Style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> Canvas = Gi.InitDrawing(&Bitmap.Canvas(), true);
    fw::Owned<TQXFontInfoCache> Cache;
    TQXScreenAndDevice Sad;
    TQXFormatParams Params;

    Wrap()
    {
        Doc->Style->TextStyles()->Add()->Options.Include(qxteoHidden);
        Cache = fw::Make<TQXFontInfoCacheLowResource>(*Doc->Style, *Canvas, false, false, 96.f);
        Sad.ppixScreen = Sad.ppiyScreen = Sad.ppixDevice = Sad.ppiyDevice = Sad.ppiDocument = 96;
        Params.FontInfoCache = Cache.get();
        Params.FormatCanvas = Canvas.get();
        Doc->DoApplyFontWhileFormatting(Params, Sad, 0, qxbdUnspecified);
    }
    ~Wrap() override
    {
        Cache.reset();
        Gi.DoneDrawing(std::move(Canvas), true);
    }
    float Measure(const TQXUnicodeString& s) { return Gi.TextWidth(Canvas.get(), s, false, false); }
};

TEST_F(Wrap, AWordEndsWhereItsLastItemAllowsABreak)
{
    struct Case {
        std::vector<const char16_t*> texts;
        std::pair<int, int> place;
    };
    const Case cases[] = {
        {{u"abc", u"def"}, {1, 4}},
        {{u"abc ", u"def"}, {0, 5}},
        {{u"abc", u" def"}, {1, 1}}, // the line start moves back to the end of "abc"
        {{u"abc", u"de fg"}, {1, 3}},
        {{u"abc", u"de", u"f g"}, {2, 2}},
        {{u"abc", u"|def"}, {0, 4}},
        {{u"abc", u"~xyz ", u"def"}, {2, 4}},
        {{u"abc", u"|~xyz", u"def"}, {0, 4}}, // "def" starts the paragraph that the hidden item starts
        {{u"abc", u"   ", u"def"}, {0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.place));
        Fill(*Doc, c.texts);
        int itemNo = 0;
        int offs = 0;
        Doc->GetWrapPlaceAfterItem(itemNo, offs);
        EXPECT_EQ(std::pair(itemNo, offs), c.place);
    }
}

TEST_F(Wrap, TheRestOfAWordMustFitOnTheLine)
{
    // "abc" is placed; "def" continues the word and must join it, "xy" follows a space.
    struct Case {
        std::vector<const char16_t*> texts;
        float room; ///< Beyond the width of "abc".
        bool fits;
    };
    const float def = Measure(u"def");
    // A soft hyphen where the word may break shows as a hyphen, which must fit too.
    const float de = Measure(u"de");
    const float hyphened = Measure(u"de-");
    ASSERT_LT(de + 0.5f, hyphened);
    const Case cases[] = {
        {{u"abc", u"def"}, def / 2, false},
        {{u"abc", u"def"}, def + 1, true},
        {{u"abc", u"def xy"}, def + 1, true},
        {{u"abc ", u"xy"}, 0, true},
        {{u"abc", u"de\u00ADfg"}, hyphened + 0.5f, true},
        {{u"abc", u"de\u00ADfg"}, de + 0.5f, false},
    };
    for (const auto& c : cases) {
        Fill(*Doc, c.texts);
        Params.WrapPlaceFrom = -1; // a pass remembers wrap places of its own document only
        const float abc = Measure(Doc->GetItemText(0));
        Params.LineWidth = abc + c.room;
        Params.X = 0;
        WrapData::TQXFormatLineState state;
        state.Item = Doc->GetItem(0);
        state.Para = Doc->Style->ParaStyles()->Items(0);
        state.Canvas = Canvas.get();
        state.Sad = &Sad;
        state.Params = &Params;
        state.ItemNo = 0;
        EXPECT_EQ(Doc->NextItemsCanBePlacedOnThisLine(state, abc), c.fits) << c.room;
    }
    // A limit of characters per line counts the rest of the word too.
    Fill(*Doc, {u"abc", u"def"});
    Params.WrapPlaceFrom = -1;
    Params.LineWidth = 1000;
    Params.MaxLength = 5;
    Params.TextLength = 3;
    WrapData::TQXFormatLineState state;
    state.Item = Doc->GetItem(0);
    state.Para = Doc->Style->ParaStyles()->Items(0);
    state.Canvas = Canvas.get();
    state.Sad = &Sad;
    state.Params = &Params;
    state.ItemNo = 0;
    EXPECT_FALSE(Doc->NextItemsCanBePlacedOnThisLine(state, Measure(u"abc")));
}

} // namespace
} // namespace folian
