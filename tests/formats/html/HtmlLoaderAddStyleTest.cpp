// The host hears of each style that a page adds to the style sheet once, as it is added, however often
// the loader finishes it afterwards, and of none that the page finds there already.

#include "viewer/ViewerFixture.h"

#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>

namespace folian::testing {
namespace {

struct AddStyleCase {
    const char* Name;
    std::string_view Body;
    int ParaStyles; ///< Added by the page and standing at the end.
    int TextStyles;
    int ListStyles = 0;
    int GivenUp = 0; ///< Added, heard of, and then given up for an equal style that stood before it.
};

// Each page is read into an empty document with the default style sheet, whose plain paragraph style the
// unstyled blocks find; every page's plain text adds a text style in the loader's default font.
constexpr AddStyleCase addStyleCases[] = {
    {.Name = "a new paragraph style",
        .Body = "<div style='text-align:right'>a</div>",
        .ParaStyles = 1,
        .TextStyles = 1},
    {.Name = "a new paragraph style whose bottom is finished",
        .Body = "<div style='text-align:right;margin-bottom:10px'>a</div>",
        .ParaStyles = 1,
        .TextStyles = 1},
    {.Name = "a bottom finished by each enclosing block",
        .Body = "<div style='margin-bottom:5px;background-color:#ff0'>"
                "<div style='border:2px solid red;padding-bottom:3px'>a</div></div>",
        .ParaStyles = 1,
        .TextStyles = 1},
    {.Name = "a reused style finished into a new one, and then into that one",
        .Body = "<div style='margin-bottom:10px'>a</div><div style='margin-bottom:10px'>b</div>",
        .ParaStyles = 1,
        .TextStyles = 1},
    {.Name = "an equal style reused as the paragraph starts",
        .Body = "<div style='text-align:right'>a</div><div style='text-align:right'>b</div>",
        .ParaStyles = 1,
        .TextStyles = 1},
    {.Name = "a finished style that equals an earlier one",
        .Body = "<div style='text-align:right;margin-bottom:10px'>a</div>"
                "<div style='text-align:right;margin-bottom:10px'>b</div>",
        .ParaStyles = 1,
        .TextStyles = 1,
        .GivenUp = 1},
    {.Name = "list items of a nested list",
        .Body = "<ul style='margin:0 0 10px'><li>a<ul style='margin:0'><li>b</li></ul></li>"
                "<li style='text-align:right'>c</li></ul>",
        .ParaStyles = 1,
        .TextStyles = 1,
        .ListStyles = 1},
    {.Name = "text styles", .Body = "<div>a <b>b</b> <i>c</i> <b>d</b></div>", .ParaStyles = 0, .TextStyles = 3},
};

class HtmlLoaderAddStyleTest : public ViewerTest {
protected:
    HtmlLoaderAddStyleTest()
    {
        Viewer->SetStyle(Style.get());
        Viewer->OnAddStyle = [this](fw::TObject*, TCustomQXInfo* style) {
            ++Heard[style];
            ++Events;
        };
    }

    bool LoadBody(std::string_view body)
    {
        const std::string page = "<html><body style='margin:0'>" + std::string(body) + "</body></html>";
        fw::TByteViewStream stream(page);
        return Viewer->LoadHTMLFromStream(stream, {}, 0);
    }

    /// How many styles of the collection from `first` on there are, each heard of once.
    template <class Collection> int AddedStyles(const Collection& styles, int first)
    {
        for (int i = first; i < styles.Count(); ++i)
            EXPECT_EQ(Heard[styles.Items(i)], 1) << "style " << i;
        return styles.Count() - first;
    }

    std::map<const TCustomQXInfo*, int> Heard;
    int Events = 0;
};

TEST_F(HtmlLoaderAddStyleTest, EachAddedStyleIsHeardOfOnce)
{
    for (const AddStyleCase& c : addStyleCases) {
        SCOPED_TRACE(c.Name);
        Viewer->Clear();
        Style->ResetParaStyles();
        Style->ResetTextStyles();
        Style->ListStyles()->Clear();
        Heard.clear();
        Events = 0;
        const int paras = Style->ParaStyles()->Count();
        const int texts = Style->TextStyles()->Count();
        const int lists = Style->ListStyles()->Count();
        ASSERT_TRUE(LoadBody(c.Body));
        for (int i = 0; i < paras; ++i)
            EXPECT_EQ(Heard[Style->ParaStyles()->Items(i)], 0) << "paragraph style " << i << " stood before";
        for (int i = 0; i < texts; ++i)
            EXPECT_EQ(Heard[Style->TextStyles()->Items(i)], 0) << "text style " << i << " stood before";
        const int addedParas = AddedStyles(*Style->ParaStyles(), paras);
        const int addedTexts = AddedStyles(*Style->TextStyles(), texts);
        const int addedLists = AddedStyles(*Style->ListStyles(), lists);
        EXPECT_EQ(addedParas, c.ParaStyles);
        EXPECT_EQ(addedTexts, c.TextStyles);
        EXPECT_EQ(addedLists, c.ListStyles);
        EXPECT_EQ(Events, addedParas + addedTexts + addedLists + c.GivenUp);
    }
}

} // namespace
} // namespace folian::testing
