/*
 * Checks the exact text that one paragraph style writes as RTF, OOXML and CSS. The fixture owns a
 * style sheet and hands out its style 0, which the tests edit in place; three helpers then run the
 * matching writer and return what it produced, so a test is a series of change-then-compare steps.
 * The sheet starts in twips, and the CSS tests switch it to pixels before they set lengths,
 * because the sheet's unit decides the unit in the output. Changes pile up within a test, so the
 * case tables reset the style before each entry, while other tests build on the steps above them.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <functional>

using namespace folian;

namespace {

/// The colour table of a document: white is 0, blue 1, red 2.
int ColorIndex(fw::TAlphaColor color)
{
    // The whole value is compared, alpha included, so 0x00FF0000 does not count as red. The
    // position in this table is the number that appears in the expected RTF: a red background
    // gives cbpat2, a blue border brdrcf1.
    const fw::TAlphaColor table[] = {0xFFFFFFFF, 0xFF0000FF, 0xFFFF0000};
    for (int i = 0; i < int(std::size(table)); ++i)
        if (table[i] == color)
            return i;
    // An unknown colour reaches the output as -1; the "thick outside" case leaves the border at
    // its default colour and so expects brdrcf-1.
    return -1;
}

std::string Text(fw::TMemoryStream& stream)
{
    // The length comes from the stream, as nothing here writes a terminating null that a C string
    // would need.
    return std::string(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
}

/// A sheet in twips, so that lengths read as twips in the output; style 0 is the one written.
class ParaOutputTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test that switches the units cannot
    // affect the next one.
    ParaOutputTest() { Sheet->SetUnits(qxstuTwips); }

    // Returns the sheet's own style, not a copy. A new sheet already contains style 0, so no test
    // has to add it first.
    TParaInfo& Para() { return *Sheet->ParaStyles()->Items(0); }
    // The list of stops keeps ownership; the returned pointer is only for further changes.
    TQXTabInfo* AddTab(int position, TQXTabAlign align = qxtaLeft, const TQXUnicodeString& leader = {})
    {
        TQXTabInfo* tab = Para().Tabs()->Add();
        tab->SetPosition(position);
        tab->Align = align;
        tab->Leader = leader;
        return tab;
    }

    // A stop is written only if it lies beyond minAllowedTabPos: with 300, the stop at 300 is
    // dropped and the one at 400 stays. A non-empty filiText takes the place of the fi and li
    // words, and the style's own indents are then not written.
    std::string RTF(int minAllowedTabPos = 0, fw::ByteView filiText = {})
    {
        fw::TMemoryStream stream;
        Para().SaveRTFToStream(stream, ColorIndex, minAllowedTabPos, filiText, *Sheet);
        return Text(stream);
    }

    // Only what is named in properties can appear in the result. Stops at or below minTab are
    // written as "clear" instead of being left out, and so are stops that only parentTabs has.
    std::string OOXML(TQXParaInfoProperties properties, const TQXTabInfos* parentTabs = nullptr, int minTab = 0)
    {
        return Para().GetOOXMLStr(*Sheet, minTab, parentTabs, properties);
    }

    // Without a base the style is written in full; with one, only the differences are. The writer
    // takes multiline before the two ignore flags, whereas this helper has it near the end, so
    // keep the order in mind when passing bare booleans.
    std::string CSS(const TParaInfo* base = nullptr, bool ignoreLeftAlignment = true, bool ignoreStartIndents = false,
        TQXBiDiMode mainBiDiMode = qxbdUnspecified, bool multiline = false, fw::ByteView indent = " ")
    {
        fw::TMemoryStream stream;
        Para().SaveCSSToStream(stream, base, multiline, ignoreLeftAlignment, ignoreStartIndents, mainBiDiMode, indent);
        return Text(stream);
    }

    // This initialiser runs before the constructor's body, so the sheet exists by the time its
    // units are set.
    fw::Owned<TQXStyle> Sheet = fw::Make<TQXStyle>(nullptr);
};

} // namespace

// --- RTF

TEST_F(ParaOutputTest, RTFWords)
{
    // Indents, alignment and spaces are written even when they are zero, but the default line
    // spacing of 100 % writes no sl word.
    EXPECT_EQ(RTF(), "\\fi0\\li0\\ql\\ri0\\sb0\\sa0");

    // Name is printed when a comparison fails, since the failing line number is the same for all
    // entries.
    struct Case {
        const char* Name;
        std::function<void(TParaInfo&)> Change;
        const char* Expected;
    };
    // RTF counts proportional spacing in 240ths of a line: 150 * 240 / 100 = 360, marked by
    // slmult1. The "huge percentage" entry would leave the 32-bit range with this formula, and the
    // result is held at 2147483647.
    const Case cases[] = {
        {"150 %", [](TParaInfo& p) { p.LineSpacing = 150; }, "\\sl360\\slmult1\\fi0\\li0\\ql\\ri0\\sb0\\sa0"},
        {"exact",
            [](TParaInfo& p) {
                p.LineSpacingType = qxlsLineHeightExact;
                // In RTF a negative sl means an exact height and a positive one a minimum, so 240
                // becomes -240 here, while the "at least" entry keeps 300 positive.
                p.LineSpacing = 240;
            },
            "\\sl-240\\slmult0\\fi0\\li0\\ql\\ri0\\sb0\\sa0"},
        {"at least",
            [](TParaInfo& p) {
                p.LineSpacingType = qxlsLineHeightAtLeast;
                p.LineSpacing = 300;
            },
            "\\sl300\\slmult0\\fi0\\li0\\ql\\ri0\\sb0\\sa0"},
        {"space between",
            [](TParaInfo& p) {
                p.LineSpacingType = qxlsSpaceBetween;
                // This kind of spacing has no RTF word, so the value is dropped without a trace.
                p.LineSpacing = 300;
            },
            "\\fi0\\li0\\ql\\ri0\\sb0\\sa0"},
        {"huge percentage", [](TParaInfo& p) { p.LineSpacing = INT32_MAX; },
            "\\sl2147483647\\slmult1\\fi0\\li0\\ql\\ri0\\sb0\\sa0"},
        {"direction and options",
            [](TParaInfo& p) {
                p.BiDiMode = qxbdRightToLeft;
                // The words come out in the writer's own order, not in the order listed here, and
                // qxpaoNoWrap adds none.
                p.Options = {qxpaoWidowOrphanControl, qxpaoKeepLinesTogether, qxpaoKeepWithNext, qxpaoNoWrap};
            },
            "\\rtlpar\\keep\\keepn\\widctlpar\\fi0\\li0\\ql\\ri0\\sb0\\sa0"},
        {"indents, alignment, heading",
            [](TParaInfo& p) {
                p.BiDiMode = qxbdLeftToRight;
                p.FirstIndent = -360;
                p.LeftIndent = 720;
                p.RightIndent = 30;
                p.Alignment = qxaDistribute;
                // RTF numbers outline levels from 0, so level 1 is written as outlinelevel0. Level
                // 10, in the next entry, is no heading and writes nothing.
                p.OutlineLevel = 1;
                p.SetSpaceBefore(100);
                p.SetSpaceAfter(40);
            },
            "\\ltrpar\\fi-360\\li720\\qd\\ri30\\outlinelevel0\\sb100\\sa40"},
        {"outline level beyond headings", [](TParaInfo& p) { p.OutlineLevel = 10; }, "\\fi0\\li0\\ql\\ri0\\sb0\\sa0"},
        {"background", [](TParaInfo& p) { p.Background()->Color = 0xFFFF0000; },
            "\\fi0\\li0\\ql\\ri0\\cbpat2\\sb0\\sa0"},
        {"single border",
            [](TParaInfo& p) {
                // The sides are written in the order left, top, right, bottom, each repeating
                // style, colour and width, because in RTF these words belong to the side named
                // just before them.
                p.Border()->Style = qxbSingle;
                p.Border()->Width = 15;
                p.Border()->Color = 0xFF0000FF;
            },
            "\\fi0\\li0\\ql\\ri0\\brdrbtw"
            "\\brdrl\\brsp0\\brdrs\\brdrcf1\\brdrw15\\brdrt\\brsp0\\brdrs\\brdrcf1\\brdrw15"
            "\\brdrr\\brsp0\\brdrs\\brdrcf1\\brdrw15\\brdrb\\brsp0\\brdrs\\brdrcf1\\brdrw15\\sb0\\sa0"},
        {"thick inside, two sides",
            [](TParaInfo& p) {
                // The thick line must face the text, so opposite sides need mirrored words: thtnmg
                // at the top and tnthmg at the bottom. For these two styles the written width is
                // doubled, 10 to 20.
                p.Border()->Style = qxbThickInside;
                p.Border()->Width = 10;
                p.Border()->Color = 0xFF0000FF;
                // The arguments run left, top, right, bottom, so this shows the top and bottom
                // sides only.
                p.Border()->VisibleBorders()->SetValues(false, true, false, true);
                p.Border()->BorderOffsets()->Top = 40;
                // A negative offset is written as brsp0.
                p.Border()->BorderOffsets()->Bottom = -5;
            },
            "\\fi0\\li0\\ql\\ri0\\brdrbtw\\brdrt\\brsp40\\brdrthtnmg\\brdrcf1\\brdrw20"
            "\\brdrb\\brsp0\\brdrtnthmg\\brdrcf1\\brdrw20\\sb0\\sa0"},
        {"thick outside",
            [](TParaInfo& p) {
                p.Border()->Style = qxbThickOutside;
                p.Border()->VisibleBorders()->SetValues(true, false, true, false);
            },
            "\\fi0\\li0\\ql\\ri0\\brdrbtw\\brdrl\\brsp0\\brdrtnthmg\\brdrcf-1\\brdrw2"
            "\\brdrr\\brsp0\\brdrthtnmg\\brdrcf-1\\brdrw2\\sb0\\sa0"},
        {"border without colour",
            [](TParaInfo& p) {
                p.Border()->Style = qxbDouble;
                // A colour of 0 means no border at all: even brdrbtw is missing, though the style
                // is double.
                p.Border()->Color = 0;
            },
            "\\fi0\\li0\\ql\\ri0\\sb0\\sa0"},
    };
    for (const Case& c : cases) {
        // Makes each entry independent of the ones before it, so entries can be added or moved
        // freely.
        Para().Reset();
        c.Change(Para());
        EXPECT_EQ(RTF(), c.Expected) << c.Name;
    }
}

TEST_F(ParaOutputTest, RTFTabsAndListIndents)
{
    AddTab(0);
    // In RTF the tx word completes a stop, so alignment and leader have to come before it. A left
    // stop has no alignment word.
    AddTab(100, qxtaRight, u"-");
    AddTab(200, qxtaCenter, u"=");
    AddTab(300, qxtaDecimal, u"_");
    AddTab(400, qxtaLeft, u"\u00B7");
    // A leader character without a word of its own falls back to dots, tldot.
    AddTab(500, qxtaLeft, u"*");
    // The stop at 0 is never written; leaders follow their first character.
    EXPECT_EQ(RTF(),
        "\\fi0\\li0\\tqr\\tlhyph\\tx100\\tqc\\tleq\\tx200\\tqdec\\tlul\\tx300\\tlmdot\\tx400"
        "\\tldot\\tx500\\ql\\ri0\\sb0\\sa0");
    // A list paragraph: the level's words instead of the indents, and only the stops after its text start.
    EXPECT_EQ(RTF(300, "\\fi-200\\li500"), "\\fi-200\\li500\\tlmdot\\tx400\\tldot\\tx500\\ql\\ri0\\sb0\\sa0");
}

TEST_F(ParaOutputTest, SpaceLeftBetweenTextAndBorder)
{
    Para().SetSpaceBefore(10);
    Para().SetSpaceAfter(10);
    TQXBorder& border = *Para().Border();
    border.Style = qxbDouble;
    border.Width = 1;
    border.InternalWidth = 1; // total width 3
    border.BorderOffsets()->Top = 2;
    // The border's share is taken off the space: 10 - 2 offset - 3 width = 5 above. Below there is
    // no offset, so 10 - 3 = 7 is left.
    EXPECT_EQ(Para().GetSpaceBeforeForRTF(), 5);
    EXPECT_EQ(Para().GetSpaceAfterForRTF(), 7);
    // 10 - 12 - 3 would be -5; the result is held at 0.
    border.BorderOffsets()->Top = 12;
    EXPECT_EQ(Para().GetSpaceBeforeForRTF(), 0);
    border.BorderOffsets()->Top = -4; // a negative offset takes nothing
    EXPECT_EQ(Para().GetSpaceBeforeForRTF(), 7);
    // A hidden side takes neither its offset nor the border's width, so the full 10 comes back
    // although the style is still double.
    border.VisibleBorders()->Top = false;
    EXPECT_EQ(Para().GetSpaceBeforeForRTF(), 10);
    // With Width 0 nothing is taken off, in spite of InternalWidth still being 1.
    border.Width = 0;
    EXPECT_EQ(Para().GetSpaceAfterForRTF(), 10);

    // With InternalWidth at 1 the totals are multiples of Width: 1 for single, 3 for double, 5 for
    // triple and 4 for both thick styles. For double and Width 2 that is 3 * 2 = 6.
    const std::pair<TQXBorderStyle, int> widths[]
        = {{qxbNone, 0}, {qxbSingle, 2}, {qxbDouble, 6}, {qxbTriple, 10}, {qxbThickInside, 8}, {qxbThickOutside, 8}};
    border.Width = 2;
    for (auto [style, width] : widths) {
        border.Style = style;
        EXPECT_EQ(Para().GetBorderWidthForRTF(), width) << fw::EnumName(style);
    }
}

// --- OOXML

TEST_F(ParaOutputTest, OOXMLElements)
{
    Para().Alignment = qxaCenter;
    EXPECT_EQ(OOXML({qxpiAlignment}), "<w:jc w:val=\"center\"/>");
    // The style is still centred here; an empty property set alone keeps the output empty.
    EXPECT_EQ(OOXML({}), "");

    Para().Reset();
    Para().Alignment = qxaJustify;
    // OOXML counts outline levels from 0 too, so 3 becomes 2.
    Para().OutlineLevel = 3;
    // An option that is asked for but not set is written as an explicit 0, as for keepLines and
    // widowControl, so that it can override an inherited value. Leaving it out would let the
    // inherited one stand.
    Para().Options = {qxpaoKeepWithNext};
    // A negative first indent becomes a positive w:hanging; w:left keeps its full 400.
    Para().FirstIndent = -200;
    Para().LeftIndent = 400;
    Para().RightIndent = 20;
    Para().BiDiMode = qxbdRightToLeft;
    Para().SetSpaceBefore(60);
    // Percentages are in 240ths of a line: 115 * 240 / 100 = 276.
    Para().LineSpacing = 115;
    Para().Background()->Color = 0xFF00FF00;
    EXPECT_EQ(OOXML(QXAllParaInfoProperties - QXAllParaBorderProperties - TQXParaInfoProperties{qxpiCustom}),
        "<w:jc w:val=\"both\"/><w:outlineLvl w:val=\"2\"/><w:keepLines w:val=\"0\"/><w:keepNext/>"
        "<w:widowControl w:val=\"0\"/><w:ind w:left=\"400\" w:right=\"20\" w:hanging=\"200\"/><w:bidi/>"
        "<w:spacing w:before=\"60\" w:after=\"0\" w:lineRule=\"auto\" w:line=\"276\"/>"
        "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"00FF00\"/>");

    // A positive first indent uses w:firstLine instead of w:hanging. The left and right indents
    // are still set but are not asked for, so they stay out.
    Para().FirstIndent = 30;
    Para().LineSpacingType = qxlsLineHeightExact;
    Para().LineSpacing = 280;
    // Asking for the kind of line spacing also brings its value, and the calls below show the
    // reverse. The two attributes mean little apart: 280 is twips for "exact" but would be 240ths
    // of a line for "auto".
    EXPECT_EQ(OOXML({qxpiFirstIndent, qxpiLineSpacingType}),
        "<w:ind w:firstLine=\"30\"/><w:spacing w:lineRule=\"exact\" w:line=\"280\"/>");
    Para().LineSpacingType = qxlsLineHeightAtLeast;
    EXPECT_EQ(OOXML({qxpiLineSpacing}), "<w:spacing w:lineRule=\"atLeast\" w:line=\"280\"/>");
    Para().LineSpacingType = qxlsSpaceBetween;
    // There is no OOXML rule for this kind, so the element comes out without attributes.
    EXPECT_EQ(OOXML({qxpiLineSpacing}), "<w:spacing/>");
    Para().OutlineLevel = 0;
    // Level 0 is body text and is left out even when asked for.
    EXPECT_EQ(OOXML({qxpiOutlineLevel}), "");
}

TEST_F(ParaOutputTest, OOXMLBorders)
{
    TQXBorder& border = *Para().Border();
    // OOXML measures border width in eighths of a point, so these 20 twips become w:sz 8.
    border.Width = 20; // a point
    // A border of no style still names every side.
    EXPECT_EQ(OOXML({qxpiBorder_Width}),
        "<w:pBdr><w:top w:val=\"none\" w:sz=\"8\"/><w:left w:val=\"none\" w:sz=\"8\"/>"
        "<w:bottom w:val=\"none\" w:sz=\"8\"/><w:right w:val=\"none\" w:sz=\"8\"/>"
        "<w:between w:val=\"none\" w:sz=\"8\"/></w:pBdr>");
    // Offsets only: the sides whose members are there.
    EXPECT_EQ(OOXML({qxpiBorder_BO_Left}), "<w:pBdr><w:left w:val=\"none\" w:space=\"0\"/></w:pBdr>");
    // Asking for a side's visibility alone does not open a border element.
    EXPECT_EQ(OOXML({qxpiBorder_Vis_Left}), "");

    // The doubled width of the thick styles applies here as well: 20 twips give w:sz 16, not 8.
    // Top and left share one kind, bottom and right would share its mirror image.
    border.Style = qxbThickInside;
    border.Color = 0xFFFF0000;
    // Offsets are written in whole points: 80 twips are 4, the 45 below become 2, and the negative
    // one becomes 0.
    border.BorderOffsets()->Top = 80;
    border.BorderOffsets()->Bottom = 45;
    border.BorderOffsets()->Left = -20;
    // A hidden side is still written, with the value "none" beside its other attributes.
    border.VisibleBorders()->Right = false;
    EXPECT_EQ(OOXML(QXAllParaBorderProperties + TQXParaInfoProperties{qxpiCustom}),
        "<w:pBdr><w:top w:val=\"thickThinMediumGap\" w:sz=\"16\" w:space=\"4\" w:color=\"FF0000\"/>"
        "<w:left w:val=\"thickThinMediumGap\" w:sz=\"16\" w:space=\"0\" w:color=\"FF0000\"/>"
        "<w:bottom w:val=\"thinThickMediumGap\" w:sz=\"16\" w:space=\"2\" w:color=\"FF0000\"/>"
        "<w:right w:val=\"none\" w:sz=\"16\" w:space=\"0\" w:color=\"FF0000\"/>"
        "<w:between w:val=\"thickThinMediumGap\" w:sz=\"16\" w:space=\"4\" w:color=\"FF0000\"/></w:pBdr>");

    // Without a top side, "between" takes the bottom side's offset and kind.
    border.Style = qxbThickOutside;
    border.VisibleBorders()->Top = false;
    // The "between" side gets its w:space in the two calls that include qxpiCustom and not in the
    // last one, which leaves it out.
    EXPECT_EQ(OOXML({qxpiBorder_Style, qxpiCustom}),
        "<w:pBdr><w:top w:val=\"none\"/><w:left w:val=\"thinThickMediumGap\"/>"
        "<w:bottom w:val=\"thickThinMediumGap\"/><w:right w:val=\"none\"/>"
        "<w:between w:val=\"thickThinMediumGap\" w:space=\"2\"/></w:pBdr>");
    border.Style = qxbTriple;
    // Opaque black is written as "auto" rather than 000000. The hidden top and right sides are
    // left over from the steps above, and w:val appears although the style is not asked for.
    border.Color = 0xFF000000;
    EXPECT_EQ(OOXML({qxpiBorder_Color, qxpiBorder_BO_Bottom}),
        "<w:pBdr><w:top w:val=\"none\" w:color=\"auto\"/><w:left w:val=\"triple\" w:color=\"auto\"/>"
        "<w:bottom w:val=\"triple\" w:space=\"2\" w:color=\"auto\"/><w:right w:val=\"none\" w:color=\"auto\"/>"
        "<w:between w:val=\"triple\" w:color=\"auto\"/></w:pBdr>");
}

TEST_F(ParaOutputTest, OOXMLTabs)
{
    // Unlike RTF, OOXML does name the stop at 0, as "clear".
    AddTab(0);
    AddTab(100, qxtaRight, u"-");
    AddTab(300, qxtaDecimal, u"\u00B7");
    EXPECT_EQ(OOXML({qxpiTabs}),
        "<w:tabs><w:tab w:val=\"clear\" w:pos=\"0\"/><w:tab w:val=\"right\" w:pos=\"100\" w:leader=\"hyphen\"/>"
        "<w:tab w:val=\"decimal\" w:pos=\"300\" w:leader=\"middleDot\"/></w:tabs>");
    EXPECT_EQ(OOXML({qxpiTabs}, nullptr, 100),
        "<w:tabs><w:tab w:val=\"clear\" w:pos=\"0\"/><w:tab w:val=\"clear\" w:pos=\"100\"/>"
        "<w:tab w:val=\"decimal\" w:pos=\"300\" w:leader=\"middleDot\"/></w:tabs>");

    // Over a template's stops: a template stop that the style lacks is cleared, the style's own stops
    // are written in full, with their own look.
    Para().Tabs()->Clear();
    AddTab(100);
    AddTab(300, qxtaCenter, u"=");
    auto parent = fw::Make<TQXTabInfos>();
    // The stop at 100 is in both lists and must come out with the style's left alignment and no
    // leader. The one at 200 is only in the parent and is cleared. Both lists are merged in order
    // of position.
    for (int position : {100, 200}) {
        TQXTabInfo* tab = parent->Add();
        tab->SetPosition(position);
        tab->Align = qxtaRight;
        tab->Leader = u"_";
    }
    EXPECT_EQ(OOXML({qxpiTabs}, parent.get()),
        "<w:tabs><w:tab w:val=\"left\" w:pos=\"100\"/><w:tab w:val=\"clear\" w:pos=\"200\"/>"
        "<w:tab w:val=\"center\" w:pos=\"300\" w:leader=\"heavy\"/></w:tabs>");
    // Merging must leave the template's list as it was.
    EXPECT_EQ(parent->Count(), 2);
    Para().Tabs()->Clear();
    EXPECT_EQ(OOXML({qxpiTabs}), "");
}

// --- CSS

TEST_F(ParaOutputTest, CSSWithoutBase)
{
    Sheet->SetUnits(qxstuPixels);
    // Left alignment is missing because the helper ignores it by default; the multiline call below
    // turns that off. That call also puts the indent before each declaration and a CR LF after it.
    EXPECT_EQ(CSS(), "text-indent: 0px; padding: 0px 0px 0px 0px; margin: 0px 0px 0px 0px;");
    EXPECT_EQ(CSS(nullptr, false, false, qxbdUnspecified, true, "  "),
        "  text-align: left;\r\n  text-indent: 0px;\r\n  padding: 0px 0px 0px 0px;\r\n"
        "  margin: 0px 0px 0px 0px;\r\n");

    struct Case {
        const char* Name;
        std::function<void(TParaInfo&)> Change;
        const char* Expected;
    };
    // With no base, every entry expects text-indent, padding and margin even where they are zero.
    const Case cases[] = {
        {"justified", [](TParaInfo& p) { p.Alignment = qxaJustify; },
            "text-align: justify; text-align-last: auto; text-indent: 0px; padding: 0px 0px 0px 0px; "
            "margin: 0px 0px 0px 0px;"},
        {"distributed",
            [](TParaInfo& p) {
                // Distribution is justification plus inter-character spacing, and the last line
                // has a declaration of its own.
                p.Alignment = qxaDistribute;
                p.LastLineAlignment = qxllaRight;
            },
            "text-align: justify; text-justify: inter-character; text-align-last: right; text-indent: 0px; "
            "padding: 0px 0px 0px 0px; margin: 0px 0px 0px 0px;"},
        {"150 %, right to left",
            [](TParaInfo& p) {
                // A normal line counts as 1.2 times the font size, so 150 % gives 1.2 * 1.5 =
                // 1.80, and 115 % gives 1.38.
                p.LineSpacing = 150;
                p.BiDiMode = qxbdRightToLeft;
            },
            "direction: rtl; text-indent: 0px; line-height: 1.80; padding: 0px 0px 0px 0px; margin: 0px 0px 0px 0px;"},
        {"115 %", [](TParaInfo& p) { p.LineSpacing = 115; },
            "text-indent: 0px; line-height: 1.38; padding: 0px 0px 0px 0px; margin: 0px 0px 0px 0px;"},
        {"exact",
            [](TParaInfo& p) {
                p.LineSpacingType = qxlsLineHeightExact;
                // An exact height is a length and carries the unit, unlike the bare factor written
                // for percentages.
                p.LineSpacing = 20;
            },
            "text-indent: 0px; line-height: 20px; padding: 0px 0px 0px 0px; margin: 0px 0px 0px 0px;"},
        {"options",
            [](TParaInfo& p) {
                p.Options = {qxpaoNoWrap, qxpaoKeepLinesTogether, qxpaoKeepWithNext, qxpaoWidowOrphanControl};
            },
            "text-indent: 0px; white-space: nowrap; break-inside: avoid; break-after: avoid; widows: 2; orphans: 2; "
            "padding: 0px 0px 0px 0px; margin: 0px 0px 0px 0px;"},
        {"bottom border",
            [](TParaInfo& p) {
                p.Border()->Style = qxbSingle;
                p.Border()->Width = 2;
                p.Border()->Color = 0xFF0000FF;
                // The border is declared for all sides, and the hidden ones are then switched off
                // one by one, so those declarations must follow the general ones.
                p.Border()->VisibleBorders()->SetValues(false, false, false, true);
                p.Border()->BorderOffsets()->SetAll(4);
                // Padding and border lie inside the indent, so the margin is what remains: 10 - 4
                // - 2 = 4. On the sides with no indent the margin stays at 0 instead of going
                // negative.
                p.LeftIndent = 10;
            },
            "text-indent: 0px; border-color: #0000ff; border-style: solid; border-width: 2px; border-top: none; "
            "border-right: none; border-left: none; padding: 4px 4px 4px 4px; margin: 0px 0px 0px 4px;"},
        {"hanging first line",
            [](TParaInfo& p) {
                // The hanging part moves from margin to padding: 20 of padding and 30 - 20 = 10 of
                // margin. The first line then hangs back into the padding, and the sum remains the
                // left indent.
                p.FirstIndent = -20;
                p.LeftIndent = 30;
            },
            "text-indent: -20px; padding: 0px 0px 0px 20px; margin: 0px 0px 0px 10px;"},
        {"hanging first line, right to left",
            [](TParaInfo& p) {
                p.FirstIndent = -20;
                // Right to left, the start side is the right one, so its indent is split in the
                // same way.
                p.RightIndent = 30;
                p.BiDiMode = qxbdRightToLeft;
            },
            "direction: rtl; text-indent: -20px; padding: 0px 20px 0px 0px; margin: 0px 10px 0px 0px;"},
        {"translucent background",
            [](TParaInfo& p) {
                p.Background()->Color = 0xFFFF0000;
                // Opacity runs to 100000, so 50000 is written as 0.5. The plain colour is written
                // first and the rgba colour after it, where it takes effect.
                p.Background()->Opacity = 50000;
                p.Background()->BorderOffsets()->SetAll(2);
                // The background's offset of 2 becomes padding and is taken off the space above: 5
                // - 2 = 3.
                p.SetSpaceBefore(5);
            },
            "text-indent: 0px; background: #ff0000; background-color: rgba(255,0,0,0.5); "
            "padding: 2px 2px 2px 2px; margin: 3px 0px 0px 0px;"},
    };
    for (const Case& c : cases) {
        Para().Reset();
        c.Change(Para());
        EXPECT_EQ(CSS(), c.Expected) << c.Name;
    }
}

TEST_F(ParaOutputTest, CSSRelativeToABase)
{
    Sheet->SetUnits(qxstuPixels);
    auto base = fw::Make<TParaInfo>(nullptr);
    // Two styles with default values differ in nothing, so nothing is written, not even zero
    // padding or margins.
    EXPECT_EQ(CSS(base.get()), "");

    // Only the background differs.
    Para().Background()->Color = 0xFF00FF00;
    EXPECT_EQ(CSS(base.get()), "background: #00ff00;");

    // A translucent background with the base's opacity in another colour keeps its opacity.
    base->Background()->Color = 0xFF0000FF;
    base->Background()->Opacity = 50000;
    // The CSS background shorthand resets the colour to the opaque one, so rgba has to follow it
    // even though the opacity equals the base's.
    Para().Background()->Opacity = 50000;
    EXPECT_EQ(CSS(base.get()), "background: #00ff00; background-color: rgba(0,255,0,0.5);");
    base->Background()->Color = 0xFF00FF00;
    EXPECT_EQ(CSS(base.get()), "");
    // Now only the opacity differs, so the shorthand is not needed.
    base->Background()->Opacity = 100000;
    EXPECT_EQ(CSS(base.get()), "background-color: rgba(0,255,0,0.5);");

    Para().Reset();
    base->Reset();
    // Whatever the base switches on and the style lacks must be undone in words, such as
    // "break-after: auto" and "border: none". The shared qxpaoNoWrap needs nothing.
    base->Options = {qxpaoNoWrap, qxpaoKeepWithNext, qxpaoWidowOrphanControl};
    base->Border()->Style = qxbDouble;
    base->Border()->Color = 0xFF000000;
    Para().Options = {qxpaoNoWrap};
    // Over a base, justified text also names inter-word, which the output without a base leaves
    // out.
    Para().Alignment = qxaJustify;
    EXPECT_EQ(CSS(base.get()),
        "text-align: justify; text-justify: inter-word; text-align-last: auto; white-space: nowrap; "
        "break-after: auto; widows: 1; orphans: 1; border: none;");

    Para().Reset();
    base->Reset();
    base->Alignment = qxaJustify;
    Para().Alignment = qxaJustify;
    Para().LastLineAlignment = qxllaCenter;
    // The default 100 % has to be spelt out as 1.20 here, since leaving it out would let the
    // base's 200 % apply.
    Para().LineSpacing = 100;
    base->LineSpacing = 200;
    Para().FirstIndent = 15;
    Para().BiDiMode = qxbdLeftToRight;
    EXPECT_EQ(CSS(base.get()), "text-align-last: center; direction: ltr; text-indent: 15px; line-height: 1.20;");
}

TEST_F(ParaOutputTest, CSSForListParagraphs)
{
    // The start indents are the list's: neither text-indent nor the margin on the start side.
    Sheet->SetUnits(qxstuPixels);
    Para().FirstIndent = -10;
    Para().LeftIndent = 40;
    Para().RightIndent = 6;
    Para().SetSpaceBefore(2);
    // The hanging part of 10 still becomes padding. The margins are written side by side, because
    // the shorthand would also set the left one that belongs to the list.
    EXPECT_EQ(
        CSS(nullptr, true, true), "padding: 0px 0px 0px 10px; margin-top: 2px; margin-right: 6px; margin-bottom: 0px;");
    // The style has no direction of its own, so the main direction decides: the start is now on
    // the right, and the left indent of 40 is written as an ordinary margin.
    EXPECT_EQ(CSS(nullptr, true, true, qxbdRightToLeft),
        "padding: 0px 10px 0px 0px; margin-left: 40px; margin-top: 2px; margin-bottom: 0px;");

    // In twips sizes are points.
    Sheet->SetUnits(qxstuTwips);
    Para().Reset();
    // A point is 20 twips, so 30 become 1.5pt.
    Para().LeftIndent = 30;
    EXPECT_EQ(CSS(), "text-indent: 0pt; padding: 0pt 0pt 0pt 0pt; margin: 0pt 0pt 0pt 1.5pt;");
}
