// CSS as a page brings it: a style sheet and a style attribute, split at the first zero byte, applied
// to the elements of a small fixed page. The rules are read, their selectors parsed and matched, every
// declaration goes through the property setters, and the computed styles are queried as the loader
// queries them. Then a page that carries the sheet and the attribute is loaded into a viewer, formatted,
// painted, printed and saved, and the saved RTF must load again.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "formats/html/fmxQXCSSReader.h"
#include "formats/html/fmxQXHtmlTypes.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

#include <string>

namespace {

using namespace folian;

class Element : public TCustomQXTagInfo {
public:
    Element(fw::UnicodeView name, fw::UnicodeView id, fw::UnicodeView classes, int index)
    {
        FTagName = name;
        FID = id;
        FIndexInParent = index;
        FAttributes = fw::Make<TQXStringList>();
        FAttributes->Add(u"lang=en-GB");
        if (!id.empty())
            FAttributes->Add(TQXUnicodeString(u"id=") + TQXUnicodeString(id));
        if (!classes.empty()) {
            FClasses = fw::Make<TQXStringList>();
            FClasses->ExtractFrom(QXAnsiCharSet(" "), {}, classes, {});
        }
    }
};

class Context : public TCustomQXTagInfoStack {
public:
    int Count() const override { return FCount; }
    const TCustomQXTagInfo* Items(int index) const override { return FItems[static_cast<std::size_t>(index)]; }
    void SetCount(int count) { FCount = count; }
    std::vector<const Element*> FItems;

private:
    int FCount = 0;
};

/// Media queries pass for screen; imports are only counted.
class Host : public IQXCSSHost {
public:
    bool CheckMediaQueries(std::span<const TQXUnicodeString> queries) override { return queries.size() < 4; }
    bool CheckMediaQueriesStr(fw::UnicodeView queries) override { return queries.size() % 2 == 0; }
    void LoadExternalCSS(fw::UnicodeView, std::uint32_t) override { ++Imports; }
    int Imports = 0;
};

/// The attribute's value as it stands between double quotes.
std::string Quoted(fw::ByteView value)
{
    std::string quoted;
    for (char c : value)
        quoted += c == '"' ? "&quot;" : c == '&' ? "&amp;" : std::string(1, c);
    return quoted;
}

/// The sheet and the attribute on a page with lists, a table and a picture, the whole way out.
void ShowPage(fw::ByteView sheet, fw::ByteView inlineStyle)
{
    std::string page = "<html><head><meta charset=\"utf-8\"><style>";
    page += sheet;
    page += "</style></head><body><div id=x class=\"c d\"><p class=c style=\"" + Quoted(inlineStyle)
        + "\">text <span id=y>span</span> <a href=\"#x\">link</a></p></div><ol><li>one<li class=c>two<ul>"
          "<li>inner</ul></ol><table><tr><td class=c>cell<td style=\""
        + Quoted(inlineStyle) + "\">other</table><h1>head</h1><hr><img alt=pic width=10 height=10></body></html>";
    fw::RawByteString rtf;
    {
        fuzz::Window window;
        fuzz::Tolerate([&] {
            fw::TByteViewStream stream(page);
            window.Viewer->LoadHTMLFromStream(stream, {}, fw::CP_UTF8);
            window.FormatAndPaint();
            rtf = fuzz::PrintAndSave(*window.Viewer);
        });
    }
    if (!rtf.empty())
        fuzz::ReadRTFBack(rtf);
}

void Run(fw::ByteView data)
{
    auto zero = data.find('\0');
    auto sheet = fw::Utf8ToUnicode(data.substr(0, zero));
    auto inlineStyle = zero == fw::ByteView::npos ? fw::UnicodeString() : fw::Utf8ToUnicode(data.substr(zero + 1));

    Host host;
    TQXCSSList rules(true);
    TQXCSSReader::ReadCSS(u"b{font-weight:bold} p{margin:0.5em 0} a[href]{color:blue}", rules, 0, false, u"", &host);
    TQXCSSComplexSelectorList browserSelectors;
    browserSelectors.AddFromList(rules, 0);
    int browserCount = rules.Count();
    TQXCSSReader::ReadCSS(sheet, rules, 1, false, u"/page/", &host);
    TQXCSSComplexSelectorList selectors;
    selectors.AddFromList(rules, browserCount);

    const Element page[] = {{u"html", u"", u"", 0}, {u"body", u"", u"", 1}, {u"div", u"x", u"c d", 0},
        {u"p", u"", u"c", 2}, {u"span", u"y", u"", 0}};
    Context context;
    for (const auto& element : page)
        context.FItems.push_back(&element);

    TQXHTMLStylesInfo root;
    TQXHTMLStylesInfo browser(&root);
    TQXHTMLStylesInfo* current = &root;
    for (int i = 0; i < static_cast<int>(std::size(page)); ++i) {
        context.SetCount(i);
        current = current->AddChild(i == 4);
        current->OnGetBrowserStyles = [&](TQXHTMLStylesInfo*, TQXHTMLStylesInfo*& result) {
            browser.SetDetachedParent(current);
            browser.InitValues();
            browser.LoadBrowserProperties(page[i], context, rules, browserCount);
            result = &browser;
        };
        std::vector<const TQXCSSItem*> important;
        current->LoadUnimportantProperties(page[i], context, browserSelectors, important);
        current->LoadUnimportantProperties(page[i], context, selectors, important);
        TQXCSSList inlineRules(true);
        if (i >= 3)
            TQXCSSReader::ReadCSS(inlineStyle, inlineRules, 2, true, u"", &host);
        current->LoadInlineProperties(inlineRules, 0);
        current->LoadImportantProperties(important);
        current->LoadInlineProperties(inlineRules, 1);

        current->GetFontSizeHalfPt(24);
        current->HasBorder();
        current->IsVisible();
        current->HasBackgroundColor();
        fw::TAlphaColor color = 0;
        TQXHTMLTextDecorationStyle style = htmltdSolid;
        const TQXHTMLSizeWithAuto* thickness = nullptr;
        current->GetTextDecorationProperties(htmltdUnderline, color, style, thickness);
    }
    root.FreeChild();
    ShowPage(data.substr(0, zero), zero == fw::ByteView::npos ? fw::ByteView() : data.substr(zero + 1));
}

std::vector<fw::RawByteString> Seeds()
{
    using namespace std::string_literals;
    return {
        "p,#x{color:red} .c{color:blue !important}\0color:green; font: italic bold 12px/1.5 serif"s,
        "@media screen { div > p:nth-child(2n+1) { margin: 1px 2px 3px } } @import url('a.css') screen;"
        "li[lang|=en i] { --c: red; color: var(--c, blue); font-size: inherit }\0font-size: 2em"s,
        "span { background: url(data:image/png;base64,AAA=) right 10px bottom 20px / 50% auto no-repeat red;"
        " border: 1px solid rgb(0, 0, 0); all: revert } @font-face { font-family: x }\0all: unset"s,
    };
}

const folian::fuzz::Entry entry("css", Run, Seeds);

} // namespace
