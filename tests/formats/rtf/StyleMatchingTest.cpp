// Which text and paragraph styles the importer gives what it reads: the most similar existing style, or an
// equal one that it finds or adds; and which fields make links.

#include "formats/rtf/fmxQXRTFImport.h"

#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaReset.h"
#include "style/fmxQXStyle.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace folian {
namespace {

struct Importer {
    explicit Importer(fw::Owned<testing::TestDocument> doc = testing::MakeTestDocument())
        : Doc(std::move(doc)), Props(fw::Make<TQXRTFReaderProperties>(Doc.get()))
    {
    }

    fw::Owned<testing::TestDocument> Doc;
    fw::Owned<TQXRTFReaderProperties> Props;

    bool Read(std::string_view rtf)
    {
        fw::TMemoryStream stream;
        stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
        stream.SetPosition(0);
        return Props->ReadFromStream(stream, Doc.get(), false, qxlfRTF);
    }
};

/// The styles that a fresh import makes for the first item of `rtf`.
struct MadeStyles {
    fw::Owned<TFontInfo> Text = fw::Make<TFontInfo>(nullptr);
    fw::Owned<TParaInfo> Para = fw::Make<TParaInfo>(nullptr);
};

MadeStyles MakeStyles(std::string_view rtf)
{
    Importer imp;
    EXPECT_TRUE(imp.Read(rtf)) << rtf;
    MadeStyles made;
    const TCustomQXItemInfo* item = imp.Doc->GetItem(0);
    made.Text->Assign(imp.Doc->Style->TextStyles()->Items(item->StyleNo));
    made.Para->Assign(imp.Doc->Style->ParaStyles()->Items(item->ParaNo));
    return made;
}

/// Twips in the units of a test document's style sheet.
TQXStyleLength Units(int twips)
{
    return testing::MakeTestDocument()->Style->TwipsToUnits(twips);
}

using TextTweak = std::function<void(TFontInfo&)>;
using ParaTweak = std::function<void(TParaInfo&)>;

struct ClosestCase {
    const char* name;
    std::string rtf;
    /// Candidates appended to the sheet: what the import itself would make, changed.
    std::vector<TextTweak> texts;
    std::vector<ParaTweak> paras;
    int textStyle = -1; ///< The candidate that the first item takes; -1 leaves it unchecked.
    int paraStyle = -1;
};

void ExpectClosest(const ClosestCase& c)
{
    SCOPED_TRACE(c.name);
    const MadeStyles made = MakeStyles(c.rtf);
    Importer imp;
    imp.Props->SetTextStyleMode(qxrsUseClosest);
    imp.Props->SetParaStyleMode(qxrsUseClosest);
    // Style 0 is far from what the cases read; so are the other styles of the test sheet.
    TFontInfo& text0 = *imp.Doc->Style->TextStyles()->Items(0);
    text0.Style = {fw::fsItalic, fw::fsStrikeOut};
    text0.SizeDouble = 100;
    TParaInfo& para0 = *imp.Doc->Style->ParaStyles()->Items(0);
    para0.Alignment = qxaRight;
    para0.OutlineLevel = 3;
    const int firstText = imp.Doc->Style->TextStyles()->Count();
    const int firstPara = imp.Doc->Style->ParaStyles()->Count();
    for (const TextTweak& tweak : c.texts) {
        TFontInfo* style = imp.Doc->Style->TextStyles()->Add();
        style->Assign(made.Text.get());
        tweak(*style);
    }
    for (const ParaTweak& tweak : c.paras) {
        TParaInfo* style = imp.Doc->Style->ParaStyles()->Add();
        style->Assign(made.Para.get());
        tweak(*style);
    }
    const int texts = imp.Doc->Style->TextStyles()->Count();
    const int paras = imp.Doc->Style->ParaStyles()->Count();
    ASSERT_TRUE(imp.Read(c.rtf));
    if (c.textStyle >= 0) {
        EXPECT_EQ(imp.Doc->GetItem(0)->StyleNo, firstText + c.textStyle);
    }
    if (c.paraStyle >= 0) {
        EXPECT_EQ(imp.Doc->GetItem(0)->ParaNo, firstPara + c.paraStyle);
    }
    EXPECT_EQ(imp.Doc->Style->TextStyles()->Count(), texts);
    EXPECT_EQ(imp.Doc->Style->ParaStyles()->Count(), paras);
}

TEST(ImporterStyleMatching, ClosestTextStyle)
{
    const std::string hyperlink = "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x.org\"}{\\fldrslt x}}}";
    const ClosestCase cases[] = {
        // A shift too small for a percent still has its sign: the unshifted style loses as much as a
        // shifted one, and the better size wins.
        {"shift sign", "{\\rtf1\\fs400\\up1 x}",
            {[](TFontInfo& s) { s.SizeDouble = 380; }, [](TFontInfo& s) { s.VShift = 5; }}, {}, 1},
        // An all-capitals style has its score divided by 4: losing the all-capitals bonus costs less.
        {"all capitals", "{\\rtf1\\caps x}", {[](TFontInfo&) {}, [](TFontInfo& s) { s.StyleEx = {}; }}, {}, 1},
        // Link text takes only a link style, even a worse one; other text no link style.
        {"link text", hyperlink, {[](TFontInfo& s) { s.Jump = false; }, [](TFontInfo& s) { s.SizeDouble = 60; }}, {},
            1},
        {"plain text", "{\\rtf1 x}", {[](TFontInfo& s) { s.Jump = true; }, [](TFontInfo& s) { s.CharScale = 99; }}, {},
            1},
        // Equal to the text but for what a note reference mark has.
        {"protection", "{\\rtf1 x}",
            {[](TFontInfo& s) { s.Protection = {qxprDoNotAutoSwitch}; }, [](TFontInfo& s) { s.SizeDouble = 60; }}, {},
            1},
    };
    for (const ClosestCase& c : cases)
        ExpectClosest(c);
}

TEST(ImporterStyleMatching, ClosestParagraphStyle)
{
    const ClosestCase cases[] = {
        // Distributed text scores 66666 against a distributed style that justifies its last line.
        {"distributed", "{\\rtf1\\qd x}", {},
            {[](TParaInfo& s) { s.LastLineAlignment = qxllaDefault; },
                [](TParaInfo& s) {
                    s.LastLineAlignment = qxllaJustify;
                    s.LeftIndent = 10;
                }},
            -1, 1},
        // Without a border the tab stops do not count.
        {"tabs without a border", "{\\rtf1\\tx1000\\tx2000 x}", {},
            {[](TParaInfo& s) { s.Options.Include(qxpaoKeepWithNext); }, [](TParaInfo& s) { s.Tabs()->Clear(); }}, -1,
            1},
        // The paragraph's own space before counts, not the space that fits its border in a new style.
        {"space of a bordered paragraph", "{\\rtf1\\brdrl\\brdrs\\brdrw75\\brsp100 x}", {},
            {[](TParaInfo& s) { s.SetSpaceBefore(0); }, [](TParaInfo&) {}}, -1, 0},
    };
    for (const ClosestCase& c : cases)
        ExpectClosest(c);
}

TEST(ImporterStyleMatching, ARefusedStyleIsNotTaken)
{
    Importer imp;
    imp.Props->SetTextStyleMode(qxrsUseClosest);
    imp.Props->SetParaStyleMode(qxrsUseClosest);
    imp.Doc->Style->TextStyles()->Add()->Style.Include(fw::fsBold);
    imp.Doc->Style->ParaStyles()->Add()->Alignment = qxaCenter;
    imp.Props->OnAllowUseStyle = [](int styleNo, bool, bool& allow) { allow = styleNo == 0; };
    ASSERT_TRUE(imp.Read("{\\rtf1\\qc{\\b x}}"));
    EXPECT_EQ(imp.Doc->GetItem(0)->StyleNo, 0);
    EXPECT_EQ(imp.Doc->GetItem(0)->ParaNo, 0);
    imp.Props->OnAllowUseStyle = [](int, bool, bool& allow) { allow = false; };
    ASSERT_TRUE(imp.Read("{\\rtf1\\qc{\\b x}}"));
    EXPECT_EQ(imp.Doc->GetItem(1)->StyleNo, 0);
    EXPECT_EQ(imp.Doc->GetItem(1)->ParaNo, 0);
}

TEST(ImporterStyleMatching, EqualParagraphStyleIgnoresTheLastLineOfUnjustifiedText)
{
    struct Case {
        const char* rtf;
        TQXLastLineAlignment lastLine;
        bool reused;
    };
    constexpr Case cases[] = {
        {"{\\rtf1 x}", qxllaJustify, true},
        {"{\\rtf1\\qj x}", qxllaDefault, true},
        {"{\\rtf1\\qj x}", qxllaJustify, false},
        {"{\\rtf1\\qd x}", qxllaJustify, true},
        {"{\\rtf1\\qd x}", qxllaDefault, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        const MadeStyles made = MakeStyles(c.rtf);
        Importer imp;
        TParaInfo& style0 = *imp.Doc->Style->ParaStyles()->Items(0);
        style0.Assign(made.Para.get());
        style0.LastLineAlignment = c.lastLine;
        const int paras = imp.Doc->Style->ParaStyles()->Count();
        ASSERT_TRUE(imp.Read(c.rtf));
        EXPECT_EQ(imp.Doc->GetItem(0)->ParaNo == 0, c.reused);
        EXPECT_EQ(imp.Doc->Style->ParaStyles()->Count() == paras, c.reused);
    }
}

TEST(ImporterStyleMatching, NewStylesAreFoundAgain)
{
    // Each paragraph and run twice: the second finds what the first added.
    const char* runs[] = {
        "\\fs0 x",
        "\\expnd1\\expndtw5 x",
        "\\caps\\protect x",
        "\\sl-300\\slmult0 x",
        "\\sl0\\slmult0 x",
        "\\sl360\\slmult1 x",
        "\\brdrb\\brdrth\\brdrw30\\brsp40 x",
        "\\tqr\\tldot\\tx1440 x",
    };
    for (const char* run : runs) {
        SCOPED_TRACE(run);
        Importer imp;
        imp.Doc->Style->SetSpacesInTab(0);
        ASSERT_TRUE(imp.Read(std::string("{\\rtf1\\pard") + run + "\\par\\pard" + run + "}"));
        ASSERT_EQ(imp.Doc->GetItemCount(), 2);
        EXPECT_EQ(imp.Doc->GetItem(0)->StyleNo, imp.Doc->GetItem(1)->StyleNo);
        EXPECT_EQ(imp.Doc->GetItem(0)->ParaNo, imp.Doc->GetItem(1)->ParaNo);
    }
}

TEST(ImporterStyleMatching, ARunThatDiffersInOnePropertyTakesAStyleOfItsOwn)
{
    // A run with the property, one without it, and the first again: the third finds the first one's style.
    struct Case {
        const char* base;
        const char* property;
    };
    constexpr Case cases[] = {
        {"", "\\b"},
        {"", "\\fs30"},
        {"", "\\cf1"},
        {"", "\\highlight1"},
        {"", "\\chcbpat1"},
        {"", "\\charscalex80"},
        {"", "\\expndtw40"},
        {"", "\\super"},
        {"", "\\up6"},
        {"", "\\caps"},
        {"\\ul", "\\uldb"},
        {"\\ul", "\\ulc1"},
        {"", "\\v"},
        {"", "\\protect"},
        {"", "\\f1"},
        {"", "\\f2"},
    };
    const std::string head = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}{\\f2\\fcharset204 Arial;}}"
                             "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\ul ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        Importer imp;
        imp.Props->SetSkipHiddenText(false);
        const std::string with = std::string("{\\plain") + c.base + c.property;
        const std::string rtf = head + with + " x}{\\plain" + c.base + " y}" + with + " z}}";
        ASSERT_TRUE(imp.Read(rtf));
        ASSERT_EQ(imp.Doc->GetItemCount(), 3);
        EXPECT_NE(imp.Doc->GetItem(0)->StyleNo, imp.Doc->GetItem(1)->StyleNo);
        EXPECT_EQ(imp.Doc->GetItem(0)->StyleNo, imp.Doc->GetItem(2)->StyleNo);
    }
    {
        // Two entries of the font table that name one font make one style; a symbol font's text is
        // converted alike in each of its runs.
        Importer imp;
        ASSERT_TRUE(imp.Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}{\\f3 Arial;}}"
                             "{\\f1 a}{\\f0 y}{\\f1 a}{\\f3 w}}"));
        ASSERT_EQ(imp.Doc->GetItemCount(), 4);
        EXPECT_EQ(imp.Doc->GetItemTextW(0), imp.Doc->GetItemTextW(2));
        EXPECT_NE(imp.Doc->GetItemTextW(0), u"a");
        EXPECT_EQ(imp.Doc->GetItem(0)->StyleNo, imp.Doc->GetItem(2)->StyleNo);
        EXPECT_EQ(imp.Doc->GetItem(1)->StyleNo, imp.Doc->GetItem(3)->StyleNo);
    }
    {
        // Linked text and the same text outside the link.
        Importer imp;
        ASSERT_TRUE(imp.Read("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.com\"}{\\fldrslt x}}"
                             " y {\\field{\\*\\fldinst HYPERLINK \"https://example.com/b\"}{\\fldrslt z}}}"));
        ASSERT_GE(imp.Doc->GetItemCount(), 3);
        const int last = imp.Doc->GetItemCount() - 1;
        EXPECT_NE(imp.Doc->GetItem(0)->StyleNo, imp.Doc->GetItem(1)->StyleNo);
        EXPECT_EQ(imp.Doc->GetItem(0)->StyleNo, imp.Doc->GetItem(last)->StyleNo);
    }
}

/// A host that makes every text style added to it bold.
class BoldingDocument : public testing::TestDocument {
    FW_CLASS(BoldingDocument, testing::TestDocument)

public:
    void AfterAddStyle(TCustomQXInfo* styleInfo) override
    {
        if (auto* text = dynamic_cast<TFontInfo*>(styleInfo))
            text->Style.Include(fw::fsBold);
    }
};

TEST(ImporterStyleMatching, AStyleThatTheHostChangesIsFoundByWhatItBecame)
{
    Importer imp(fw::Make<BoldingDocument>());
    const int before = imp.Doc->Style->TextStyles()->Count();
    // The first run adds a style that the host makes bold; the bold run finds it; the third run, like
    // the first, finds no plain style and adds one of its own.
    ASSERT_TRUE(imp.Read("{\\rtf1{\\fs30 a}\\par{\\fs30\\b b}\\par{\\fs30 c}}"));
    ASSERT_EQ(imp.Doc->GetItemCount(), 3);
    EXPECT_EQ(imp.Doc->GetItem(1)->StyleNo, imp.Doc->GetItem(0)->StyleNo);
    EXPECT_NE(imp.Doc->GetItem(2)->StyleNo, imp.Doc->GetItem(0)->StyleNo);
    EXPECT_EQ(imp.Doc->Style->TextStyles()->Count(), before + 2);
}

TEST(ImporterStyleMatching, AParagraphStyleResetToNewEqualsANewOne)
{
    auto made = fw::Make<TParaInfo>(nullptr);
    auto reset = fw::Make<TParaInfo>(nullptr);
    TParaInfo& p = *reset;
    p.FirstIndent = -20;
    p.LeftIndent = 40;
    p.RightIndent = 5;
    p.SetSpaceBefore(6);
    p.SetSpaceAfter(12);
    p.Alignment = qxaJustify;
    p.LastLineAlignment = qxllaCenter;
    p.LineSpacing = 150;
    p.LineSpacingType = qxlsLineHeightExact;
    p.Options = {qxpaoKeepWithNext, qxpaoReadOnly};
    p.BiDiMode = qxbdRightToLeft;
    p.OutlineLevel = 2;
    p.Border()->Style = qxbDouble;
    p.Border()->Color = 0x80FF0000;
    p.Border()->Width = 3;
    p.Border()->InternalWidth = 2;
    p.Border()->BorderOffsets()->Left = 3;
    p.Border()->VisibleBorders()->Right = false;
    p.Background()->Color = 0xFF00FF00;
    p.Background()->Opacity = 40000;
    p.Background()->BorderOffsets()->Top = 4;
    p.Tabs()->Add()->SetPosition(720);
    p.NextParaNo = 1;
    p.DefStyleNo = 3;
    p.BaseStyleNo = 0;
    p.StyleName = u"Heading";
    p.Standard = false;
    p.StyleTemplateId = 77;
    p.ModifiedProperties = {qxpiAlignment, qxpiBorder_Vis_Right};
    QXResetParaStyleToNew(p);

    // The stream carries every published property, the modified properties among them.
    auto bytes = [](TParaInfo& style) {
        auto sheet = fw::Make<TQXStyle>(nullptr);
        sheet->ParaStyles()->Add()->Assign(&style);
        fw::TMemoryStream stream;
        fw::TWriter(stream).WriteCollection(*sheet->ParaStyles());
        return std::string(stream.View());
    };
    EXPECT_EQ(bytes(p), bytes(*made));
    EXPECT_TRUE(p.IsSimpleEqual(*made, false, false));
    EXPECT_EQ(p.StyleName, made->StyleName);
    EXPECT_EQ(p.Standard, made->Standard);
    EXPECT_EQ(p.BaseStyleNo, made->BaseStyleNo);
    EXPECT_EQ(p.StyleTemplateId, made->StyleTemplateId);
    EXPECT_EQ(p.ModifiedProperties, made->ModifiedProperties);
}

TEST(ImporterStyleMatching, ConvertedStyles)
{
    {
        // Size 0 is one half-point; a thick-thin bottom border is a far side; the border fits the spacing.
        const MadeStyles made = MakeStyles("{\\rtf1\\fs0\\brdrb\\brdrthtnsg\\brdrw30\\brsp40 x}");
        EXPECT_EQ(made.Text->SizeDouble, 1);
        const TQXBorder& border = *made.Para->Border();
        EXPECT_EQ(border.Style, qxbThickOutside);
        EXPECT_TRUE(border.VisibleBorders()->Bottom);
        EXPECT_FALSE(border.VisibleBorders()->Top);
        EXPECT_EQ(border.BorderOffsets()->Bottom, Units(40));
        EXPECT_GE(made.Para->SpaceAfter(), Units(40) + border.Width - 1);
    }
    {
        const MadeStyles made = MakeStyles("{\\rtf1\\qd\\sl0\\slmult0 x}");
        EXPECT_EQ(made.Para->LastLineAlignment, qxllaJustify);
        EXPECT_EQ(made.Para->LineSpacingType, qxlsPercent);
        EXPECT_EQ(made.Para->LineSpacing, 100);
    }
    {
        const MadeStyles made = MakeStyles("{\\rtf1\\sl-300\\slmult0 x}");
        EXPECT_EQ(made.Para->LineSpacingType, qxlsLineHeightExact);
        EXPECT_EQ(made.Para->LineSpacing, Units(300));
    }
    {
        const MadeStyles made = MakeStyles("{\\rtf1\\sl2000000000\\slmult1 x}");
        EXPECT_EQ(made.Para->LineSpacingType, qxlsPercent);
        EXPECT_EQ(made.Para->LineSpacing, 833333333);
    }
}

TEST(ImporterStyleMatching, FieldsThatBecomeLinks)
{
    struct Case {
        const char* instruction;
        std::u16string_view target; ///< Empty: no link.
    };
    const Case cases[] = {
        {"HYPERLINK \\\\l \"sec\"", u"#sec"},
        {"HYPERLINK \"a.html\" \\\\l \"#sec\"", u"a.html#sec"},
        {"HYPERLINK \"http://x.org/a%20b\"", u"http://x.org/a b"},
        {"REF mark \\\\h", u"#mark"},
        {"PAGEREF mark", u"#mark"},
        {"PAGE", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instruction);
        Importer imp;
        TQXUnicodeString target;
        bool link = false;
        imp.Doc->Events.OnReadHyperlink = [&](fw::TObject*, const TQXUnicodeString& t, const TQXUnicodeString&,
                                              TQXLoadFormat, int&, TQXTag& tag, TQXUnicodeString&) {
            target = t;
            link = true;
            tag = t;
        };
        ASSERT_TRUE(imp.Read(std::string("{\\rtf1 {\\field{\\*\\fldinst ") + c.instruction + "}{\\fldrslt x}}}"));
        EXPECT_EQ(link, !c.target.empty());
        EXPECT_EQ(target, c.target);
    }
}

} // namespace
} // namespace folian
