// The tag parsers of the reader and their registration.

#include "formats/html/fmxQXHtmlReadTags.h"
#include "foundation/fmxQXFileFuncs.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

/// A length attribute: a percentage as written, anything else in pixels.
TQXUnicodeString PixelsOrPercent(fw::UnicodeView value)
{
    // An empty value comes back empty, not as a bare unit. For example "120" gives "120px" and
    // "50%" stays "50%". Only the last character decides, so the percent sign must be the very end
    // of the text.
    TQXUnicodeString s(value);
    if (!s.empty() && s.back() != u'%')
        s += u"px";
    return s;
}

// The attribute's name doubles as the CSS property name, so this fits only attributes that CSS
// spells the same way, such as width and height. An empty value adds nothing to the list.
void AddLength(const TQXTagInfo& tag, TQXStringList& list, fw::UnicodeView name)
{
    const fw::UnicodeView value = tag.AttributeView(name);
    if (!value.empty())
        TQXTagParser::AddIfNotEmpty(list, name, PixelsOrPercent(value));
}

TQXUnicodeString UrlValue(fw::UnicodeView value)
{
    // The quotes keep blanks and brackets in the address from ending the CSS url early. Callers
    // test for an empty value first, since this would turn it into a url with nothing in it.
    return u"url(\"" + TQXUnicodeString(value) + u"\")";
}

// Gives no value when the trimmed text is not an integer, so each caller picks its own fallback: a
// table border falls back to 0, the size of a rule to 2, a span to 1.
std::optional<int> AttributeInt(const TQXTagInfo& tag, fw::UnicodeView name)
{
    return fw::TryStrToInt(fw::Trim(tag.AttributeView(name)));
}

/// The nearest open table and its data.
TQXTableTagParserData* TableData(TQXHTMLReader& reader, TQXTagInfo** table = nullptr)
{
    // The caller's `table` pointer is set even when the result is null, because an element can be
    // open without data of this type. The cell parser uses this to tell a missing table from
    // missing data.
    TQXTagInfo* tag = reader.Context().GetLastTagWithName(u"table", false);
    if (table)
        *table = tag;
    return tag ? dynamic_cast<TQXTableTagParserData*>(tag->Data()) : nullptr;
}

/// The style level of the open element at `index`.
TQXHTMLStylesInfo* StyleOfElement(TQXHTMLReader& reader, int index)
{
    // Relies on one style level for each open element, with the current style belonging to the
    // innermost. With 5 open elements and index 2 the loop runs for i = 4 and i = 3 and so climbs
    // two levels. The result is null when the chain of parents is shorter than that.
    TQXHTMLStylesInfo* style = reader.CurrentStyle();
    for (int i = reader.Context().Count() - 1; i > index && style; --i)
        style = style->Parent();
    return style;
}

bool IsRowGroup(fw::UnicodeView name)
{
    return name == u"tbody" || name == u"thead" || name == u"tfoot";
}

/// The row group that holds the innermost row, searched no further than the nearest table: -1 for none.
int RowGroupIndex(const TQXTagInfoStack& context)
{
    // The walk goes from the innermost element outwards. Inside a nested table that has no row
    // group yet, that table is met first and ends the search, so a group of the outer table is not
    // taken by mistake.
    for (int i = context.Count() - 1; i >= 0; --i) {
        const fw::UnicodeView name = context.Item(i).TagName();
        if (IsRowGroup(name))
            return i;
        if (name == u"table")
            return -1;
    }
    return -1;
}

/// Computes the styles of the elements from `from` to the innermost again, over the current level.
void ReapplyFrom(TQXHTMLReader& reader, int from)
{
    // The order is outer to inner because each element's styles build on the level before it. The
    // current style must already be the level of the element just before `from`, which Inject and
    // Restore arrange before they call this.
    for (int i = from; i < reader.Context().Count(); ++i) {
        TQXTagInfo& tag = reader.Context().Item(i);
        reader.ApplyStyles(tag, tag.TagParser(), nullptr, i);
    }
    // Done once after the loop, when the levels and the open elements correspond again.
    reader.AdjustStyleContextCount();
}

/// Opens `implied` when the walk down from the innermost element meets a table before `stop`.
void OpenImpliedInTable(TQXHTMLReader& reader, bool (*stop)(fw::UnicodeView), fw::UnicodeView implied)
{
    // Nothing is opened when the walk meets neither `stop` nor a table, so a stray cell or row
    // outside a table gets no implied parent. With table as the innermost element and a td
    // arriving, `stop` looks for tr, the table is met first, and a tr is opened.
    const TQXTagInfoStack& context = reader.Context();
    for (int i = context.Count() - 1; i >= 0; --i) {
        const fw::UnicodeView name = context.Item(i).TagName();
        if (stop(name))
            return;
        if (name == u"table") {
            // Opening an element changes the stack that `context` refers to, so the walk must end
            // here and not go on with an old index.
            reader.TagOpenWithoutText(implied);
            return;
        }
    }
}

template <std::size_t N> bool OneOf(fw::UnicodeView name, const std::array<fw::UnicodeView, N>& names)
{
    // The comparison is exact, so callers pass element names in lower case.
    return std::find(names.begin(), names.end(), name) != names.end();
}

/// The border styles of a table frame, top right bottom left; empty for an unknown frame.
TQXUnicodeString ConvertFrameSides(fw::UnicodeView frame)
{
    struct Frame {
        fw::UnicodeView Name;
        bool Top, Right, Bottom, Left;
    };
    static constexpr std::array<Frame, 7> frames{{
        {u"void", false, false, false, false},
        {u"border", true, true, true, true},
        {u"above", true, false, false, false},
        {u"below", false, false, true, false},
        {u"hsides", true, false, true, false},
        {u"vsides", false, true, false, true},
        {u"rhs", false, true, false, false},
    }};
    // The table below holds lower-case names, so the attribute is lowered once and then compared
    // exactly.
    const TQXUnicodeString lower = fw::LowerCase(frame);
    for (const Frame& f : frames)
        if (f.Name == lower) {
            // Sides that are not drawn become hidden rather than none. In a collapsed-border table
            // hidden wins over the borders of neighbouring cells, while none would give way to
            // them.
            auto side = [](bool solid) { return solid ? fw::UnicodeView(u"solid") : fw::UnicodeView(u"hidden"); };
            TQXUnicodeString s(side(f.Top));
            // The top side is already in the string, so the rest follow in the order of the CSS
            // shorthand. For "hsides" the result is "solid hidden solid hidden".
            for (bool solid : {f.Right, f.Bottom, f.Left}) {
                s += u' ';
                s += side(solid);
            }
            return s;
        }
    return {};
}

void AddCellContainerAttributes(const TQXTagInfo& tag, TQXStringList& list)
{
    // Shared by cells, columns, and the rows and row groups, so a change here reaches them
    // together. Width and height are left to the parsers that accept them.
    TQXTagParser::ConvertDirAttributeToStyle(tag, list);
    const fw::UnicodeView align = tag.AttributeView(u"align");
    if (!align.empty())
        TQXTagParser::AddIfNotEmpty(list, u"text-align", GetBlockAlign(align));
    TQXTagParser::AddIfNotEmpty(list, u"vertical-align", tag.AttributeView(u"valign"));
    TQXTagParser::AddIfNotEmpty(list, u"background-color", tag.AttributeView(u"bgcolor"));
    const fw::UnicodeView background = tag.AttributeView(u"background");
    if (!background.empty())
        TQXTagParser::AddIfNotEmpty(list, u"background-image", UrlValue(background));
}

int SpanOf(const TQXTagInfo& tag)
{
    // A missing, malformed, zero or negative span counts as 1. GetCurrentColData depends on this:
    // each entry then covers at least one column, and the running start moves forward.
    const auto span = AttributeInt(tag, u"span");
    return span && *span > 0 ? *span : 1;
}

} // namespace

// Unit routines

TQXUnicodeString GetBlockAlign(fw::UnicodeView value)
{
    // The prefixed values, such as "-webkit-center" for "center", also align block children, as
    // the HTML align attribute does and plain text-align does not. Callers must rule out an empty
    // value, which would leave the bare prefix.
    return u"-webkit-" + TQXUnicodeString(value);
}

// Returns false and leaves `name` and `value` untouched for an unknown word. The words lead to two
// different properties: left and right take the picture out of the line as a float, the others
// place it vertically within the line.
bool GetImgAlign(fw::UnicodeView align, TQXUnicodeString& name, TQXUnicodeString& value)
{
    struct Align {
        fw::UnicodeView Align, Name, Value;
    };
    static constexpr std::array<Align, 8> aligns{{
        {u"absbottom", u"vertical-align", u"bottom"},
        {u"absmiddle", u"vertical-align", u"middle"},
        {u"baseline", u"vertical-align", u"baseline"},
        {u"bottom", u"vertical-align", u"baseline"},
        {u"left", u"float", u"left"},
        {u"middle", u"vertical-align", u"-webkit-baseline-middle"},
        {u"right", u"float", u"right"},
        {u"top", u"vertical-align", u"top"},
    }};
    for (const Align& a : aligns)
        if (fw::SameText(a.Align, align)) {
            name = a.Name;
            value = a.Value;
            return true;
        }
    return false;
}

std::optional<TQXUnicodeString> GetFontSizeValue(fw::UnicodeView value)
{
    static constexpr std::array<fw::UnicodeView, 7> sizes{
        u"xx-small", u"small", u"medium", u"large", u"x-large", u"xx-large", u"xxx-large"};
    const TQXUnicodeString text = fw::Trim(value);
    if (text.empty())
        return std::nullopt;
    // A sign makes the number an offset from the middle size 3; without one it is the size itself.
    const bool relative = text[0] == u'+' || text[0] == u'-';
    // The plus is cut off before parsing, while a minus stays so that the number keeps its sign.
    const auto n
        = fw::TryStrToInt(relative && text[0] == u'+' ? fw::UnicodeView(text).substr(1) : fw::UnicodeView(text));
    // Rejects a second sign. Without this test "+-2" would lose its plus, parse as -2 and pass for
    // a valid offset.
    if (!n || (relative && text.size() > 1 && text[1] == u'-'))
        return std::nullopt;
    int size = *n;
    // The inner clamp keeps the addition from overflowing on an extreme number, the outer one
    // brings the sum into 1 to 7. So "+2" gives 5 and "x-large", "-1" gives 2 and "small", and
    // "+50" ends at 7.
    if (relative)
        size = std::clamp(3 + std::clamp(size, -10, 10), 1, 7);
    if (size < 1 || size > 7)
        return std::nullopt;
    return TQXUnicodeString(sizes[static_cast<std::size_t>(size - 1)]);
}

std::optional<TQXUnicodeString> GetCSSBulletStyleType(fw::UnicodeView value)
{
    // The word is matched without regard to case but returned as the page wrote it. Anything else
    // gives no value, and the callers then add no declaration.
    if (fw::SameText(value, u"disc") || fw::SameText(value, u"circle") || fw::SameText(value, u"square"))
        return TQXUnicodeString(value);
    return std::nullopt;
}

std::optional<TQXUnicodeString> GetCSSNumberingStyleType(char16_t ch)
{
    // Case matters here, unlike in the bullet words: "A" and "a" are two different styles, and so
    // are "I" and "i".
    switch (ch) {
    case u'1':
        return TQXUnicodeString(u"decimal");
    case u'A':
        return TQXUnicodeString(u"upper-alpha");
    case u'a':
        return TQXUnicodeString(u"lower-alpha");
    case u'I':
        return TQXUnicodeString(u"upper-roman");
    case u'i':
        return TQXUnicodeString(u"lower-roman");
    default:
        return std::nullopt;
    }
}

// Base conversion of attributes

void TQXTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    // The default turns just the dir attribute into a style. An override replaces this, so one
    // that should still honour dir has to make the same call itself, as the font, list and table
    // parsers do.
    ConvertDirAttributeToStyle(tagInfo, list);
}

// Declarations and the head

bool TQXMetaTagParser::UpdateEncoding(TQXHTMLReader& reader, fw::UnicodeView charset)
{
    // The result is inverted: false means that the reader took on a new encoding, and the
    // HandleTagOpen methods pass that false to their caller. A name without a code page gives 0,
    // which leaves the encoding alone and returns true.
    const fw::TCodePage page = GetEncodingCodepage(charset);
    return !(page != 0 && reader.SetNewEncoding(page));
}

bool TQXMetaTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    // Once the encoding is settled the declaration has no effect, so nothing is parsed.
    if (!reader.CanChangeEncoding())
        return true;
    TQXUnicodeString charset;
    if (!tagInfo.HasAttribute(u"http-equiv") || !fw::SameText(tagInfo.Attribute(u"http-equiv"), u"content-type"))
        charset = tagInfo.Attribute(u"charset");
    else {
        const TQXUnicodeString content = tagInfo.Attribute(u"content");
        std::size_t start = 0;
        // The value is cut at semicolons. "text/html; charset=utf-8" first yields "text/html",
        // which has no equals sign, then " charset=utf-8", whose right side is taken. The last
        // part runs to the end of the text, so `start` then becomes size + 1 and the loop stops.
        while (start <= content.size()) {
            std::size_t end = content.find(u';', start);
            if (end == TQXUnicodeString::npos)
                end = content.size();
            fw::UnicodeView part = fw::UnicodeView(content).substr(start, end - start);
            while (!part.empty() && part[0] == u' ')
                part.remove_prefix(1);
            const std::size_t eq = part.find(u'=');
            if (eq != fw::UnicodeView::npos && fw::SameText(fw::Trim(part.substr(0, eq)), u"charset")) {
                charset = fw::Trim(part.substr(eq + 1));
                break;
            }
            start = end + 1;
        }
        // A content type without a charset leaves the declaration to a charset attribute beside it, as
        // in `content=text/html; charset=iso-8859-6`, whose unquoted value ends at the blank.
        if (charset.empty())
            charset = tagInfo.Attribute(u"charset");
    }
    return charset.empty() || UpdateEncoding(reader, charset);
}

bool TQXXMLTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    // The mark is set before the encoding is looked at, so it holds also when the encoding can no
    // longer change or is not named.
    reader.SetXHTML(true);
    const TQXUnicodeString encoding = tagInfo.Attribute(u"encoding");
    if (!reader.CanChangeEncoding() || encoding.empty())
        return true;
    return UpdateEncoding(reader, encoding);
}

bool TQXDocTypeTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    // The mere presence of a doctype turns quirks mode off, whatever it names.
    reader.SetQuirksMode(false);
    const TQXStringList& attributes = tagInfo.Attributes();
    // The search covers each stored entry as a whole and is case-sensitive. One hit is enough, so
    // the loop ends there.
    for (int i = 0; i < attributes.Count(); ++i)
        if (attributes[i].find(u"xhtml") != TQXUnicodeString::npos) {
            reader.SetXHTML(true);
            break;
        }
    return true;
}

// The content is taken as raw text up to the end tag, so a "<" in a script does not start an
// element. GetInnerText then passes it on unchanged and HandleText drops it, which keeps scripts
// out of the document.
bool TQXScriptTagParser::ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const
{
    return reader.ReadToEndTag(u"</script", str);
}

TQXUnicodeString TQXScriptTagParser::GetInnerText(TQXHTMLReader&, fw::UnicodeView str, bool, bool, bool, bool) const
{
    return TQXUnicodeString(str);
}

void TQXScriptTagParser::HandleText(fw::UnicodeView, TQXHTMLReader&) const { }

bool TQXStyleTagParser::ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const
{
    return reader.ReadToEndTag(u"</style", str);
}

TQXUnicodeString TQXStyleTagParser::GetInnerText(TQXHTMLReader&, fw::UnicodeView str, bool, bool, bool, bool) const
{
    // Line breaks and tabs become blanks and the ends are trimmed first, so that the comment marks
    // old pages put around their styles stand at the very ends. "<!-- p {} -->" between line
    // breaks becomes " p {} ".
    TQXUnicodeString s(str);
    for (char16_t& c : s)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    s = fw::Trim(s);
    if (s.starts_with(u"<!--"))
        s.erase(0, 4);
    if (s.ends_with(u"-->"))
        s.erase(s.size() - 3);
    return s;
}

void TQXStyleTagParser::HandleText(fw::UnicodeView text, TQXHTMLReader& reader) const
{
    // The base path is read at this moment, so a base element affects the style elements after it
    // and not those before.
    reader.AddStyleSheet(text, reader.BasePath());
}

bool TQXLinkTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    // Either attribute is enough to treat the link as a style sheet. The skipped cases return true
    // as well: the element itself still opens, it just loads nothing.
    if (!fw::SameText(tagInfo.Attribute(u"rel"), u"stylesheet")
        && !fw::SameText(tagInfo.Attribute(u"type"), u"text/css"))
        return true;
    // A link without a media attribute applies to any medium. The test comes before the load, so a
    // sheet for another medium is not fetched.
    if (tagInfo.HasAttribute(u"media") && !reader.CheckMediaQueriesStr(tagInfo.Attribute(u"media")))
        return true;
    const TQXUnicodeString href = tagInfo.Attribute(u"href");
    if (href.empty())
        return true;
    reader.LoadExternalCSS(QXGetFullPath(href, reader.BasePath()), GetEncodingCodepage(tagInfo.Attribute(u"charset")));
    return true;
}

bool TQXBaseTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    const TQXUnicodeString href = tagInfo.Attribute(u"href");
    // The new address is resolved against the current base path, so a relative href builds on what
    // was set before. A second base element therefore builds on the first.
    if (!href.empty())
        reader.SetBasePath(QXGetFullPath(href, reader.BasePath()));
    return true;
}

bool TQXHtmlTagParser::HandleTagOpen(TQXTagInfo&, TQXHTMLReader& reader) const
{
    // A counter rather than a flag, so that nested or repeated html elements stay balanced: each
    // open adds one and HandleTagClose takes one away. The head and body parsers follow the same
    // pattern.
    ++reader.HtmlTagOpenCounter;
    return true;
}

void TQXHtmlTagParser::HandleTagClose(TQXTagInfo&, TQXHTMLReader& reader) const
{
    --reader.HtmlTagOpenCounter;
}

bool TQXHeadTagParser::HandleTagOpen(TQXTagInfo&, TQXHTMLReader& reader) const
{
    ++reader.HeadTagOpenCounter;
    return true;
}

void TQXHeadTagParser::HandleTagClose(TQXTagInfo&, TQXHTMLReader& reader) const
{
    --reader.HeadTagOpenCounter;
}

void TQXBodyTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    ConvertDirAttributeToStyle(tagInfo, list);
    // Old pages give these margins as bare pixel numbers, so the unit is appended: leftmargin "10"
    // becomes margin-left "10px".
    static constexpr std::array<std::pair<fw::UnicodeView, fw::UnicodeView>, 4> margins{{
        {u"leftmargin", u"margin-left"},
        {u"topmargin", u"margin-top"},
        {u"rightmargin", u"margin-right"},
        {u"bottommargin", u"margin-bottom"},
    }};
    for (const auto& [attribute, property] : margins) {
        const TQXUnicodeString value = tagInfo.Attribute(attribute);
        if (!value.empty())
            AddIfNotEmpty(list, property, value + u"px");
    }
    AddIfNotEmpty(list, u"color", tagInfo.Attribute(u"text"));
    const TQXUnicodeString background = tagInfo.Attribute(u"background");
    if (!background.empty())
        AddIfNotEmpty(list, u"background-image", UrlValue(background));
}

bool TQXBodyTagParser::HandleTagOpen(TQXTagInfo&, TQXHTMLReader& reader) const
{
    // A body without an html element around it gets one. It has to be opened first, so that it
    // ends up outside the body.
    if (!reader.Context().Contains(u"html"))
        reader.TagOpenWithoutText(u"html");
    ++reader.BodyTagOpenCounter;
    // Unlike the counter, this is not taken back in HandleTagClose, so it still tells after the
    // end tag that a body was there.
    reader.WasBodyOpen = true;
    return true;
}

void TQXBodyTagParser::HandleTagClose(TQXTagInfo&, TQXHTMLReader& reader) const
{
    --reader.BodyTagOpenCounter;
}

bool TQXBodyTagParser::CanClose(fw::UnicodeView tagName) const
{
    // A body start tag may end an open head, whose own end tag HTML lets pages leave out.
    return tagName == u"head" || tagName == u"p";
}

// Inline content

void TQXImgTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    // GetImgAlign fills these only when it knows the word, so they are read only after it returns
    // true.
    TQXUnicodeString name;
    TQXUnicodeString value;
    if (GetImgAlign(tagInfo.Attribute(u"align"), name, value))
        AddIfNotEmpty(list, name, value);
    // A border of "0" is written out as no border, which also overrides one from elsewhere, such
    // as a default around linked pictures. "3" gives "currentcolor solid 3px", and an empty value
    // adds nothing.
    if (tagInfo.HasAttribute(u"border")) {
        const TQXUnicodeString border = tagInfo.Attribute(u"border");
        if (border == u"0")
            AddIfNotEmpty(list, u"border", u"currentcolor none 0px");
        else if (!border.empty())
            AddIfNotEmpty(list, u"border", u"currentcolor solid " + border + u"px");
    }
    // One attribute covers two opposite sides: hspace sets left and right, vspace top and bottom.
    const TQXUnicodeString hspace = tagInfo.Attribute(u"hspace");
    if (!hspace.empty()) {
        AddIfNotEmpty(list, u"margin-left", hspace + u"px");
        AddIfNotEmpty(list, u"margin-right", hspace + u"px");
    }
    const TQXUnicodeString vspace = tagInfo.Attribute(u"vspace");
    if (!vspace.empty()) {
        AddIfNotEmpty(list, u"margin-top", vspace + u"px");
        AddIfNotEmpty(list, u"margin-bottom", vspace + u"px");
    }
    AddLength(tagInfo, list, u"width");
    AddLength(tagInfo, list, u"height");
}

void TQXSvgTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    AddLength(tagInfo, list, u"width");
    AddLength(tagInfo, list, u"height");
}

bool TQXSvgTagParser::ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const
{
    // The content stays raw markup. The opening text is passed along with the closing one because
    // an svg element may contain further svg elements.
    return reader.ReadToClosingTag(u"<svg", u"</svg>", str);
}

TQXUnicodeString TQXSvgTagParser::GetInnerText(TQXHTMLReader&, fw::UnicodeView str, bool, bool, bool, bool) const
{
    return TQXUnicodeString(str);
}

void TQXMathTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    // A formula is laid out in full size only with display "block"; a missing or other value gives
    // the compact inline form.
    AddIfNotEmpty(list, u"math-style", fw::SameText(tagInfo.Attribute(u"display"), u"block") ? u"normal" : u"compact");
}

bool TQXMathTagParser::ReadsRawText(const TQXHTMLReader& reader) const
{
    // Raw reading depends on a handler being assigned. This method, ReadInnerText and GetInnerText
    // must agree on that condition, or markup would be read one way and processed the other.
    return bool(reader.OnMath);
}

bool TQXMathTagParser::ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const
{
    // The string reader may have no owner; it then reads like an ordinary element, as it does when
    // no handler is assigned.
    if (reader.Owner() && reader.Owner()->OnMath)
        return reader.ReadToClosingTag(u"<math", u"</math>", str);
    return TQXTagParser::ReadInnerText(reader, str);
}

TQXUnicodeString TQXMathTagParser::GetInnerText(TQXHTMLReader& reader, fw::UnicodeView str, bool keepSpaces,
    bool keepLineBreaks, bool afterStart, bool beforeEnd) const
{
    if (reader.OnMath)
        return TQXUnicodeString(str);
    return TQXTagParser::GetInnerText(reader, str, keepSpaces, keepLineBreaks, afterStart, beforeEnd);
}

void TQXHRTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    // Three forms follow, tried in this order: a given color makes a solid bar and wins over
    // noshade, no color and no noshade makes an engraved line, and noshade alone makes a solid bar
    // in the text color.
    const int size = AttributeInt(tagInfo, u"size").value_or(2);
    const TQXUnicodeString color = tagInfo.Attribute(u"color");
    if (!color.empty()) {
        AddIfNotEmpty(list, u"background-color", color);
        AddIfNotEmpty(list, u"border-style", u"none");
        AddIfNotEmpty(list, u"height", fw::IntToStr(size) + u"px");
    } else if (!tagInfo.HasAttribute(u"noshade")) {
        AddIfNotEmpty(list, u"background-color", u"transparent");
        // The 1px borders count towards the size, so the height is what remains. Size 5 gives
        // height 3 plus two borders. Size 1 has no room for two, so only the top border is drawn
        // and the height is clamped from -1 to 0.
        AddIfNotEmpty(list, u"border-style", size == 1 ? u"inset none none none" : u"inset");
        AddIfNotEmpty(list, u"border-width", u"1px");
        AddIfNotEmpty(list, u"height", fw::IntToStr(std::max(0, size - 2)) + u"px");
    } else {
        AddIfNotEmpty(list, u"background-color", u"windowtext");
        AddIfNotEmpty(list, u"border-style", u"none");
        AddIfNotEmpty(list, u"height", fw::IntToStr(size) + u"px");
    }
}

void TQXFontTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    ConvertDirAttributeToStyle(tagInfo, list);
    // A size that cannot be converted adds nothing, so the font keeps the size it inherits.
    if (auto size = GetFontSizeValue(tagInfo.Attribute(u"size")))
        AddIfNotEmpty(list, u"font-size", *size);
    AddIfNotEmpty(list, u"font-family", tagInfo.Attribute(u"face"));
    AddIfNotEmpty(list, u"color", tagInfo.Attribute(u"color"));
}

bool TQXQTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    if (!TQXTagParser::HandleTagOpen(tagInfo, reader))
        return false;
    // The opening mark waits as pending text, so that it is delivered inside the element.
    reader.AddPendingText(u"\u201C");
    return true;
}

bool TQXATagParser::ClosePreviousTag(TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const
{
    // Links do not nest in HTML, so a new one ends an open one even when other elements were
    // opened inside it. The general rules apply only when no such link is found.
    if (reader.Context().IndexOfLastTagWithName(u"a", true) >= 0) {
        reader.TagClose(u"a");
        closedTagName = u"a";
        return true;
    }
    return TQXTagParser::ClosePreviousTag(tagInfo, reader, closedTagName);
}

namespace {

/// Closes the innermost open element when it has that name.
bool CloseInnermost(TQXHTMLReader& reader, fw::UnicodeView name, TQXUnicodeString& closedTagName)
{
    // `closedTagName` is written only on success, so a caller can try several names in a row
    // without losing an earlier result.
    if (reader.GetLastTagName() != name)
        return false;
    reader.TagClose(name);
    closedTagName = name;
    return true;
}

} // namespace

bool TQXOptionTagParser::ClosePreviousTag(
    TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const
{
    // An option ends the one before it. The general search runs only if there was none to close.
    return CloseInnermost(reader, u"option", closedTagName)
        || TQXTagParser::ClosePreviousTag(tagInfo, reader, closedTagName);
}

bool TQXOptGroupTagParser::ClosePreviousTag(
    TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const
{
    TQXUnicodeString group;
    // The option goes first because the optgroup can become the innermost element only after it is
    // closed. With both open, both are closed and the option is reported as the first one closed.
    // The separate `group` string keeps the second call from overwriting that name.
    const bool option = CloseInnermost(reader, u"option", closedTagName);
    if (CloseInnermost(reader, u"optgroup", group)) {
        if (!option)
            closedTagName = group;
        return true;
    }
    return option || TQXTagParser::ClosePreviousTag(tagInfo, reader, closedTagName);
}

void TQXBRTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    const TQXUnicodeString clear = tagInfo.Attribute(u"clear");
    // HTML says "all" where CSS says "both"; "left" and "right" are the same in the two and pass
    // through. Without the attribute nothing is added.
    AddIfNotEmpty(list, u"clear", fw::SameText(clear, u"all") ? TQXUnicodeString(u"both") : clear);
}

// Blocks

bool TQXHTagParser::CanClose(fw::UnicodeView tagName) const
{
    // A heading ends an open paragraph or another heading, whatever its level.
    static constexpr std::array<fw::UnicodeView, 7> names{u"p", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"};
    return OneOf(tagName, names);
}

bool TQXDDDTTagParser::CanClose(fw::UnicodeView tagName) const
{
    return tagName == u"dd" || tagName == u"dt" || tagName == u"p";
}

void TQXPDivTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    ConvertDirAttributeToStyle(tagInfo, list);
    const TQXUnicodeString align = tagInfo.Attribute(u"align");
    if (!align.empty())
        AddIfNotEmpty(list, u"text-align", GetBlockAlign(align));
}

void TQXLITagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    ConvertDirAttributeToStyle(tagInfo, list);
    const TQXUnicodeString type = tagInfo.Attribute(u"type");
    // One character means a numbering style, a longer word a bullet, since an item does not look
    // at the kind of list it is in. The length test also guards `type[0]` against an empty string.
    const auto style = type.size() == 1 ? GetCSSNumberingStyleType(type[0]) : GetCSSBulletStyleType(type);
    if (style)
        AddIfNotEmpty(list, u"list-style-type", *style);
}

bool TQXLITagParser::CanClose(fw::UnicodeView tagName) const
{
    return tagName == u"li" || tagName == u"p";
}

bool TQXCustomListContainerTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    if (!TQXTagParser::HandleTagOpen(tagInfo, reader))
        return false;
    auto data = std::make_unique<TQXListContainerTagParserData>();
    // The outer list is looked up before this element gets its data, and `Parent` points into data
    // that the outer element owns. It must not be used once that element is gone. A list without
    // an outer one keeps the default parent and level.
    if (TQXTagInfo* outer = reader.Context().GetLastListContainer())
        if (auto* outerData = dynamic_cast<TQXListContainerTagParserData*>(outer->Data())) {
            data->Parent = outerData;
            data->Level = outerData->Level + 1;
        }
    tagInfo.SetData(std::move(data));
    return true;
}

void TQXULTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    ConvertDirAttributeToStyle(tagInfo, list);
    // Only bullet words count here and only numbering letters in the ol parser, so a type of the
    // other kind is ignored.
    if (auto style = GetCSSBulletStyleType(tagInfo.Attribute(u"type")))
        AddIfNotEmpty(list, u"list-style-type", *style);
}

void TQXOLTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    ConvertDirAttributeToStyle(tagInfo, list);
    const TQXUnicodeString type = tagInfo.Attribute(u"type");
    if (type.size() == 1)
        if (auto style = GetCSSNumberingStyleType(type[0]))
            AddIfNotEmpty(list, u"list-style-type", *style);
}

// Tables

TQXCustomColData::TQXCustomColData(const TQXHTMLStylesInfo& style, int span)
    : Span(span)
    , BackgroundColor(style.GetColorProp(qxhtmlceBackground))
    , BackgroundImageUrl(style.BackgroundImageUrl)
    , TextAlign(style.TextAlign)
    , VerticalAlign(style.VerticalAlign)
    , Width(style.GetSizeAProp(qxhtmlseWidth))
{
}

void TQXCustomColData::Apply(TQXHTMLStylesInfo& style) const
{
    // Overwrites the four properties with the values the column had when it was read. The width is
    // stored too but not copied here, and the span serves only to find the column.
    style.BackgroundColor() = BackgroundColor;
    style.BackgroundImageUrl = BackgroundImageUrl;
    style.TextAlign = TextAlign;
    style.VerticalAlign = VerticalAlign;
}

// Finds the column entry that covers `Column`. A group with col elements is replaced by them and
// its own span is ignored; a group without them counts as one entry. Given a col of span 2, a
// group with two single cols and an empty group of span 3, column 3 is the group's second col and
// column 5 the empty group. Past the end the result is null.
const TQXCustomColData* TQXTableTagParserData::GetCurrentColData() const
{
    if (Column < 0)
        return nullptr;
    // 64 bits wide, because the spans come from the page and their sum could exceed an int.
    std::int64_t first = 0;
    // Each call moves `first` to the end of the tested entry, so entries must be tested once each
    // and in order.
    auto covers = [&](const TQXCustomColData& col) {
        const std::int64_t end = first + col.Span;
        const bool hit = Column >= first && Column < end;
        first = end;
        return hit;
    };
    for (const auto& entry : Columns) {
        const auto* group = dynamic_cast<const TQXColGroupData*>(entry.get());
        if (group && !group->Columns.empty()) {
            for (const auto& col : group->Columns)
                if (covers(*col))
                    return col.get();
        } else if (covers(*entry))
            return entry.get();
    }
    return nullptr;
}

// Lets the cell see its column's styles. A new level below the table's is filled from the column,
// then the row group and the elements within it are computed again from there. The column goes in
// first, so what a row group or row declares itself is applied after it. Restore undoes this when
// the cell closes.
void TQXTableTagParserData::Inject(TQXHTMLReader& reader)
{
    const TQXCustomColData* col = GetCurrentColData();
    if (!col)
        return;
    const TQXTagInfoStack& context = reader.Context();
    const int group = RowGroupIndex(context);
    // The group needs an element before it, whose level is the starting point, and a row after it.
    // With html, body, table, tbody, tr open, the group is 3 of 5 and the table's level is that of
    // index 2.
    if (group <= 0 || group == context.Count() - 1)
        return;
    TQXHTMLStylesInfo* tableLevel = StyleOfElement(reader, group - 1);
    if (!tableLevel)
        return;
    TQXHTMLStylesInfo* level = tableLevel->AddChild(false);
    col->Apply(*level);
    // ApplyStyles works from the current style, so this must point to the table's level before the
    // row group is computed again.
    reader.SetCurrentStyle(tableLevel);
    TQXTagInfo& rowGroup = context.Item(group);
    reader.ApplyStyles(rowGroup, rowGroup.TagParser(), level, group);
    ReapplyFrom(reader, group + 1);
    // Set last, so that each early return above leaves nothing for Restore to undo.
    Injected = true;
}

void TQXTableTagParserData::Restore(TQXHTMLReader& reader)
{
    if (!Injected)
        return;
    // Cleared before the searches below, so a second call does nothing even if this one returns
    // early.
    Injected = false;
    const int group = RowGroupIndex(reader.Context());
    if (group <= 0)
        return;
    TQXHTMLStylesInfo* tableLevel = StyleOfElement(reader, group - 1);
    if (!tableLevel)
        return;
    // The table's level was found by climbing through the levels freed here, so the search has to
    // come first. The current style is moved to the table's level right after, as it would
    // otherwise still refer to a freed one. The rebuild then starts at the row group, so the next
    // cell does not inherit this column's styles.
    tableLevel->FreeChild();
    reader.SetCurrentStyle(tableLevel);
    ReapplyFrom(reader, group);
}

void TQXTableTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    ConvertDirAttributeToStyle(tagInfo, list);
    const TQXUnicodeString bordercolor = tagInfo.Attribute(u"bordercolor");
    const TQXUnicodeString frame = ConvertFrameSides(tagInfo.Attribute(u"frame"));
    if (!frame.empty()) {
        AddIfNotEmpty(list, u"border-width", u"thin");
        AddIfNotEmpty(list, u"border-style", frame);
    } else
        AddIfNotEmpty(list, u"border-color", bordercolor);
    const int border = AttributeInt(tagInfo, u"border").value_or(0);
    // A border of 2 with a color of red gives "2px red solid". Without a color it gives an outset
    // border and a doubled blank, which CSS ignores.
    if (border > 0)
        AddIfNotEmpty(list, u"border",
            fw::IntToStr(border) + u"px " + bordercolor + u" " + (bordercolor.empty() ? u"outset" : u"solid"));
    const TQXStringList& attributes = tagInfo.Attributes();
    for (int i = 0; i < attributes.Count(); ++i) {
        const TQXUnicodeString name = attributes.Names(i);
        const TQXUnicodeString value = attributes.ValueFromIndex(i);
        // On a table, align places the table itself and not its text: left and right become a
        // float, center becomes automatic side margins.
        if (name == u"align") {
            if (fw::SameText(value, u"left") || fw::SameText(value, u"right"))
                AddIfNotEmpty(list, u"float", fw::LowerCase(value));
            else if (fw::SameText(value, u"center")) {
                AddIfNotEmpty(list, u"margin-left", u"auto");
                AddIfNotEmpty(list, u"margin-right", u"auto");
            }
        } else if (name == u"background" && !value.empty())
            AddIfNotEmpty(list, u"background-image", UrlValue(value));
        else if (name == u"bgcolor")
            AddIfNotEmpty(list, u"background-color", value);
        else if (name == u"cellspacing" && !value.empty())
            AddIfNotEmpty(list, u"border-spacing", value + u"px");
        else if (name == u"width" && !value.empty())
            AddIfNotEmpty(list, u"width", PixelsOrPercent(value));
    }
}

bool TQXTableTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    if (!TQXTagParser::HandleTagOpen(tagInfo, reader))
        return false;
    // The element owns this data, and the cell, col and colgroup parsers reach it through
    // TableData. It is attached only after the base class has accepted the element.
    tagInfo.SetData(std::make_unique<TQXTableTagParserData>());
    return true;
}

bool TQXTableTagParser::CanClose(fw::UnicodeView tagName) const
{
    static constexpr std::array<fw::UnicodeView, 7> names{u"p", u"head", u"table", u"tbody", u"tfoot", u"thead", u"tr"};
    return OneOf(tagName, names);
}

// Decides what a new table ends. Inside a cell it may nest, so only elements opened within that
// cell are closed. Directly inside another table, with no cell between, it ends that table.
bool TQXTableTagParser::ClosePreviousTag(
    TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const
{
    const TQXTagInfoStack& context = reader.Context();
    int candidate = -1;
    for (int i = context.Count() - 1; i >= 0; --i) {
        const fw::UnicodeView name = context.Item(i).TagName();
        if (name == u"table")
            return DoClosePreviousTag(tagInfo, reader, closedTagName, false, i);
        if (CanClose(name)) {
            // Overwritten on the way out, so it ends as the outermost closable element. With td, p
            // open the p is remembered, then the td stops the walk and closing starts at the p.
            candidate = i;
            continue;
        }
        if (name == u"td" || name == u"th") {
            if (candidate >= 0)
                return DoClosePreviousTag(tagInfo, reader, closedTagName, false, candidate);
            return DoClosePreviousTag(tagInfo, reader, closedTagName, true, 0);
        }
    }
    return candidate >= 0 && DoClosePreviousTag(tagInfo, reader, closedTagName, false, candidate);
}

void TQXTDTHTagParser::ConvertAttributesToStyles(
    const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const
{
    AddCellContainerAttributes(tagInfo, list);
    const fw::UnicodeView bordercolor = tagInfo.AttributeView(u"bordercolor");
    // The cell takes its border and padding from attributes of the nearest table, as HTML puts
    // border and cellpadding there and not on the cell.
    if (const TQXTagInfo* table = reader.Context().GetLastTagWithName(u"table", false)) {
        const int border = AttributeInt(*table, u"border").value_or(0);
        if (border <= 0)
            AddIfNotEmpty(list, u"border-color", bordercolor);
        else {
            // The table's border width applies to its outer frame only: with a border of 5 the
            // cells still get 1px.
            AddIfNotEmpty(list, u"border-width", u"1px");
            if (!bordercolor.empty()) {
                AddIfNotEmpty(list, u"border-color", bordercolor);
                AddIfNotEmpty(list, u"border-style", u"solid");
            } else
                AddIfNotEmpty(list, u"border-style", u"inset");
        }
        // A padding of 0 is a valid request and is written out. A missing or negative one adds
        // nothing.
        if (auto padding = AttributeInt(*table, u"cellpadding"); padding && *padding >= 0)
            AddIfNotEmpty(list, u"padding", fw::IntToStr(*padding) + u"px");
    }
    // Its presence alone counts, whatever the value.
    if (tagInfo.HasAttribute(u"nowrap"))
        AddIfNotEmpty(list, u"white-space", u"nowrap");
    AddLength(tagInfo, list, u"width");
    AddLength(tagInfo, list, u"height");
}

bool TQXTDTHTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    if (!TQXTagParser::HandleTagOpen(tagInfo, reader))
        return false;
    // The implied row must be there before Inject runs, which looks for a row group with a row
    // inside. The row parser asks for a tbody in the same way.
    OpenImpliedInTable(
        reader, [](fw::UnicodeView name) { return name == u"tr"; }, u"tr");
    TQXTagInfo* table = nullptr;
    TQXTableTagParserData* data = TableData(reader, &table);
    if (!table)
        return true;
    if (reader.OnBeforeHandlingTableCell)
        reader.OnBeforeHandlingTableCell(&reader, table, &tagInfo);
    // The handler may have changed the open elements: the table is looked up again.
    data = TableData(reader);
    // Comes after the handler, so that a change the handler makes to the table's data, such as its
    // current column, is taken into account.
    if (data)
        data->Inject(reader);
    return true;
}

void TQXTDTHTagParser::HandleTagClose(TQXTagInfo&, TQXHTMLReader& reader) const
{
    // Ends the column's influence with the cell. Restore returns at once if Inject changed nothing
    // for this cell.
    if (TQXTableTagParserData* data = TableData(reader))
        data->Restore(reader);
}

bool TQXTDTHTagParser::CanClose(fw::UnicodeView tagName) const
{
    static constexpr std::array<fw::UnicodeView, 5> names{u"td", u"th", u"caption", u"p", u"head"};
    return OneOf(tagName, names);
}

bool TQXTDTHTagParser::BreakCanClose(fw::UnicodeView tagName) const
{
    // These names stop the search for something to close. Without them a cell in a nested table
    // could close the outer cell that contains that table.
    static constexpr std::array<fw::UnicodeView, 5> names{u"table", u"tbody", u"tfoot", u"thead", u"tr"};
    return OneOf(tagName, names);
}

void TQXCustomTableCellContainerTagParser::ConvertAttributesToStyles(
    const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    AddCellContainerAttributes(tagInfo, list);
}

bool TQXTRTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    if (!TQXTagParser::HandleTagOpen(tagInfo, reader))
        return false;
    // Rows placed straight into a table get a tbody, as in HTML. Inject depends on it, because it
    // adds the column's styles at the level of the row group.
    OpenImpliedInTable(
        reader, [](fw::UnicodeView name) { return IsRowGroup(name); }, u"tbody");
    return true;
}

bool TQXTRTagParser::CanClose(fw::UnicodeView tagName) const
{
    static constexpr std::array<fw::UnicodeView, 6> names{u"caption", u"col", u"colgroup", u"td", u"th", u"tr"};
    return OneOf(fw::LowerCase(tagName), names);
}

bool TQXTRTagParser::BreakCanClose(fw::UnicodeView tagName) const
{
    // A row may end an earlier row of its own group, but the search does not go beyond the group
    // or the table.
    return tagName == u"table" || IsRowGroup(tagName);
}

void TQXColTagParser::ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader&, TQXStringList& list) const
{
    AddCellContainerAttributes(tagInfo, list);
    AddLength(tagInfo, list, u"width");
    AddLength(tagInfo, list, u"height");
}

bool TQXColTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    if (!TQXTagParser::HandleTagOpen(tagInfo, reader))
        return false;
    TQXTableTagParserData* data = TableData(reader);
    if (!data || !reader.CurrentStyle())
        return true;
    // The column's look is taken from its computed style now, as a snapshot, because the col
    // element is closed long before the cells arrive.
    auto col = std::make_unique<TQXColData>(*reader.CurrentStyle(), SpanOf(tagInfo));
    auto* group = data->Columns.empty() ? nullptr : dynamic_cast<TQXColGroupData*>(data->Columns.back().get());
    // The last entry may be a group that has already ended, so its type is not enough: a col after
    // the end of a colgroup becomes an entry of its own.
    if (group && data->IsColGroupOpen)
        group->Columns.push_back(std::move(col));
    else
        data->Columns.push_back(std::move(col));
    return true;
}

bool TQXColTagParser::CanClose(fw::UnicodeView tagName) const
{
    static constexpr std::array<fw::UnicodeView, 8> names{
        u"caption", u"col", u"tbody", u"td", u"tfoot", u"th", u"thead", u"tr"};
    return OneOf(tagName, names);
}

bool TQXColTagParser::BreakCanClose(fw::UnicodeView tagName) const
{
    return tagName == u"table";
}

bool TQXCustomTableBodyTagParser::CanClose(fw::UnicodeView tagName) const
{
    // A new row group ends the previous one together with rows and cells left open in it, so pages
    // may omit those end tags.
    static constexpr std::array<fw::UnicodeView, 9> names{
        u"caption", u"col", u"colgroup", u"tbody", u"td", u"tfoot", u"th", u"thead", u"tr"};
    return OneOf(tagName, names);
}

bool TQXCustomTableBodyTagParser::BreakCanClose(fw::UnicodeView tagName) const
{
    return tagName == u"table";
}

bool TQXColGroupTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    if (!TQXTagParser::HandleTagOpen(tagInfo, reader))
        return false;
    TQXTableTagParserData* data = TableData(reader);
    if (!data || !reader.CurrentStyle())
        return true;
    // The span given here is used only while the group has no col elements of its own.
    data->Columns.push_back(std::make_unique<TQXColGroupData>(*reader.CurrentStyle(), SpanOf(tagInfo)));
    // From here on col elements join this group, until HandleTagClose clears the flag.
    data->IsColGroupOpen = true;
    return true;
}

void TQXColGroupTagParser::HandleTagClose(TQXTagInfo&, TQXHTMLReader& reader) const
{
    if (TQXTableTagParserData* data = TableData(reader))
        data->IsColGroupOpen = false;
}

// Registration

void TQXHTMLReader::RegisterTagParsers()
{
    // The parsers are shared by all readers and last until the program ends, so the registered
    // references stay valid. They must hold no state of their own: what belongs to one element
    // goes into its tag data, what belongs to one load into the reader.
    static const TQXHtmlTagParser html;
    static const TQXHeadTagParser head;
    static const TQXMetaTagParser meta;
    static const TQXScriptTagParser script;
    static const TQXStyleTagParser style;
    static const TQXLinkTagParser link;
    static const TQXBaseTagParser base;
    static const TQXBodyTagParser body;
    static const TQXTDTHTagParser cell;
    static const TQXTRTagParser row;
    static const TQXCustomTableBodyTagParser rowGroup;
    static const TQXColGroupTagParser colGroup;
    static const TQXColTagParser col;
    static const TQXTableTagParser table;
    static const TQXPDivTagParser pDiv;
    static const TQXHTagParser heading;
    static const TQXOLTagParser ol;
    static const TQXULTagParser ul;
    static const TQXLITagParser li;
    static const TQXDDDTTagParser ddDt;
    static const TQXXMLTagParser xml;
    static const TQXDocTypeTagParser docType;
    static const TQXImgTagParser img;
    static const TQXMathTagParser math;
    static const TQXSvgTagParser svg;
    static const TQXHRTagParser hr;
    static const TQXFontTagParser font;
    static const TQXBRTagParser br;
    static const TQXATagParser a;
    static const TQXQTagParser q;
    static const TQXOptionTagParser option;
    static const TQXOptGroupTagParser optGroup;

    struct Registration {
        std::initializer_list<fw::UnicodeView> Names;
        const TQXTagParser& Parser;
    };
    const Registration registrations[] = {
        {{u"html"}, html},
        {{u"head"}, head},
        {{u"meta"}, meta},
        {{u"script"}, script},
        {{u"style"}, style},
        {{u"link"}, link},
        {{u"base"}, base},
        {{u"body"}, body},
        {{u"td", u"th"}, cell},
        {{u"tr"}, row},
        {{u"tbody", u"thead", u"tfoot"}, rowGroup},
        {{u"colgroup"}, colGroup},
        {{u"col"}, col},
        {{u"table"}, table},
        {{u"div", u"p"}, pDiv},
        {{u"h1", u"h2", u"h3", u"h4", u"h5", u"h6"}, heading},
        {{u"ol"}, ol},
        {{u"ul"}, ul},
        {{u"li"}, li},
        {{u"dd", u"dt"}, ddDt},
        {{u"?xml"}, xml},
        {{u"!doctype"}, docType},
        {{u"img"}, img},
        {{u"math"}, math},
        {{u"svg"}, svg},
        {{u"hr"}, hr},
        {{u"font"}, font},
        {{u"br"}, br},
        {{u"a"}, a},
        {{u"q"}, q},
        {{u"option"}, option},
        {{u"optgroup"}, optGroup},
    };
    for (const Registration& r : registrations)
        RegisterTagsParser(std::span<const fw::UnicodeView>(r.Names.begin(), r.Names.size()), r.Parser);
    // Sorted once, after the last registration. The sort is stable, so entries with the same name
    // would keep the order in which they were registered.
    std::stable_sort(FTagParsers.begin(), FTagParsers.end(),
        [](const ParserEntry& x, const ParserEntry& y) { return x.Name < y.Name; });
}

} // namespace folian
