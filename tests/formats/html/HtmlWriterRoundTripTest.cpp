// A document with nested lists, merged cells, a footnote, a picture and hostile strings, written by both
// writers as HTML and XHTML, read back by our reader: the same text, lists and table come back, and every
// XHTML page passes the strict XML check.

#include "HtmlLoaderFixture.h"
#include "viewer/ViewerFixture.h"

#include "formats/html/fmxQXHtmlSaveProps.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace folian::testing {
namespace {

// A blue picture of 4 by 2 pixels, as PNG.
constexpr const char* PictureHex = "89504e470d0a1a0a0000000d4948445200000004000000020802000000f0caea3400000010"
                                   "49444154789c63d0a83801470cc81c008d5a0b4149147ef10000000049454e44ae426082";

std::string RichRtf()
{
    return std::string(R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman Serif "<&>';}}
{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}{\listlevel\levelnfc4\levelstartat1{\leveltext\'02\'01);}{\levelnumbers\'01;}\fi-360\li1440}\listid1}
{\list\listtemplateid2{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}{\levelnumbers;}\fi-360\li720}{\listlevel\levelnfc23{\leveltext\'01o;}{\levelnumbers;}\fi-360\li1440}\listid2}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}{\listoverride\listid2\listoverridecount0\ls2}}
\pard\f0\fs24 Title <b>&amp; "quoted" 'text'\par
\pard Text with a note{\super\chftn}{\footnote\pard\plain\f0\fs20{\super\chftn} Inside the note.} here.\par
\pard\ls1\ilvl0\fi-360\li720 First\par
\pard\ls1\ilvl1\fi-360\li1440 Inner a\par
\pard\ls1\ilvl1\fi-360\li1440 Inner b\par
\pard\ls1\ilvl0\fi-360\li720 Second\par
\pard\ls2\ilvl0\fi-360\li720 Bullet\par
\pard\plain\f0\fs24 Picture {\pict\pngblip\picw4\pich2 )")
        + PictureHex + R"(}\par
\trowd\clmgf\cellx2000\clmrg\cellx4000\pard\intbl Merged\cell\pard\intbl\cell\row
\trowd\cellx2000\cellx4000\pard\intbl Left\cell\pard\intbl Right\cell\row
\pard End\par})";
}

struct Mode {
    const char* Name;
    TQXHTMLSavingType Type;
    TQXCSSSavingType Css;
    TQXHTMLVersion Version;
};

class HtmlRoundTrip : public ViewerTest {
protected:
    HtmlRoundTrip()
    {
        Viewer->SetStyle(Style.get());
        std::string rtf = RichRtf();
        fw::TByteViewStream stream(rtf);
        EXPECT_TRUE(Viewer->LoadRTFFromStream(stream));
        Viewer->Format();
    }

    std::string Save(const Mode& mode)
    {
        TQXHTMLSaveProperties* props = Viewer->HTMLSaveProperties();
        props->SetHTMLSavingType(mode.Type);
        props->SetCSSSavingType(mode.Css);
        props->SetHTMLVersion(mode.Version);
        props->SetImageOptions({qxhtmlsioInlineImages});
        fw::TMemoryStream stream;
        EXPECT_TRUE(Viewer->SaveHTMLToStream(stream, u"", qxhtmlspComplete));
        return std::string(stream.View());
    }
};

TEST_F(HtmlRoundTrip, EveryModeReadsBackWithItsTextListsAndTable)
{
    const std::string original = ShowItems(*Viewer->QXData());
    ASSERT_NE(original.find("*First|*Inner a"), std::string::npos) << original;
    const auto count = [](const std::string& s, char c) { return std::count(s.begin(), s.end(), c); };
    for (const Mode& mode : {Mode{"classes", qxhtmlstNormal, qxcssstStyleSheet, qxhtmlvHTML},
             Mode{"classes, XHTML", qxhtmlstNormal, qxcssstStyleSheet, qxhtmlvXHTML},
             Mode{"inline", qxhtmlstNormal, qxcssstInline, qxhtmlvHTML},
             Mode{"inline, XHTML", qxhtmlstNormal, qxcssstInline, qxhtmlvXHTML},
             Mode{"simplified", qxhtmlstSimplified, qxcssstStyleSheet, qxhtmlvHTML},
             Mode{"simplified, XHTML", qxhtmlstSimplified, qxcssstStyleSheet, qxhtmlvXHTML}}) {
        SCOPED_TRACE(mode.Name);
        const std::string page = Save(mode);
        // The font name holds markup characters: escaped in every place it goes.
        EXPECT_EQ(page.find("Serif \"<"), std::string::npos) << page;
        EXPECT_EQ(page.find("Serif '<"), std::string::npos) << page;

        HtmlDoc back;
        const bool xhtml = mode.Version == qxhtmlvXHTML;
        // The strict check reads an XHTML page as XML: one that is not well-formed does not load.
        back.Props->SetXHTMLCheck(xhtml ? qxxhtmlcYes : qxxhtmlcNo);
        ASSERT_TRUE(back.Load(page)) << page;
        const std::string shown = back.Show();
        EXPECT_NE(shown.find("Title <b>&amp; \"quoted\" 'text'|Text with a note1 here.|"), std::string::npos) << shown;
        EXPECT_NE(shown.find("|*First|*Inner a|*Inner b|*Second|*Bullet|Picture #|"), std::string::npos) << shown;
        EXPECT_EQ(count(shown, '*'), count(original, '*')) << shown;
        EXPECT_NE(shown.find("[Merged,^;Left,Right]|End"), std::string::npos) << shown;
        // The note's text follows the document, after its separator line.
        const std::size_t separator = shown.find("End|-|");
        EXPECT_NE(separator, std::string::npos) << shown;
        EXPECT_NE(shown.find("|1 Inside the note.", separator), std::string::npos) << shown;
    }
}

// Markers closer to their text than the reader's marker gap (the first two levels) keep their text where it was
// and stand where the box that holds their list begins (the left edge, the enclosing list's text), not past it;
// a marker far enough from its text comes back where it stood.
TEST_F(HtmlRoundTrip, ListMarkersStayInsideTheTextArea)
{
    Style->SetUnits(qxstuPixels);
    const std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}
{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01-;}{\levelnumbers;}\fi-150\li150}
{\listlevel\levelnfc23{\leveltext\'01-;}{\levelnumbers;}\fi-150\li300}
{\listlevel\levelnfc23{\leveltext\'01-;}{\levelnumbers;}\fi-720\li1440}\listid1}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}}
\pard\ls1\ilvl0\fi-150\li150 One\par
\pard\ls1\ilvl1\fi-150\li300 Two\par
\pard\ls1\ilvl2\fi-720\li1440 Three\par})";
    Viewer->Clear();
    fw::TByteViewStream stream(rtf);
    ASSERT_TRUE(Viewer->LoadRTFFromStream(stream));

    HtmlDoc back;
    back.Style().SetUnits(qxstuPixels);
    const std::string page = Save({"classes", qxhtmlstNormal, qxcssstStyleSheet, qxhtmlvHTML});
    ASSERT_TRUE(back.Load(page)) << page;
    ASSERT_EQ(back.Show(), "*One|*Two|*Three");
    struct Expected {
        int ItemNo;
        TQXStyleLength LeftIndent;
        TQXStyleLength MarkerIndent;
    };
    for (const Expected& e : {Expected{0, 10, 0}, Expected{2, 20, 10}, Expected{4, 96, 48}}) {
        auto& marker = dynamic_cast<TQXMarkerItemInfo&>(*back.Doc->GetItem(e.ItemNo));
        const TQXListLevel& level = *marker.GetLevelInfo(&back.Style());
        EXPECT_EQ(level.LeftIndent, e.LeftIndent) << e.ItemNo << "\n" << page;
        EXPECT_EQ(level.MarkerIndent, e.MarkerIndent) << e.ItemNo << "\n" << page;
    }
}

} // namespace
} // namespace folian::testing
