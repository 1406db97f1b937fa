// The writer with CSS: classes and a style block (or style attributes on every element), paragraphs,
// headings and lists, and a span per text item that needs one.

#include "formats/html/fmxQXHtmlWriter.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXBack.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.h"

#include <map>

namespace folian {

namespace {

// Writes a document as HTML or XHTML styled with CSS. SaveHTMLToStreamEx gives the shared document
// template a CssDocWriter, whose Prepare must run before Opening, because the style block reads
// the header and footer it finds and the body declarations its direction. Content then walks the
// items in order, ending the open paragraph or list item before it starts the next and wrapping
// each item's output in the links and spans it needs. The open state lives in a few fields that
// the opening and closing methods keep in step. Host hooks may change the document during the
// walk, so items are fetched again and indices checked after them.
constexpr const char* kXhtmlNamespace = "http://www.w3.org/1999/xhtml";

// Strips blanks and line ends from both ends; text made of nothing else gives an empty string.
TQXAnsiString Trimmed(const TQXAnsiString& s)
{
    std::size_t first = s.find_first_not_of(" \t\r\n");
    if (first == TQXAnsiString::npos)
        return {};
    std::size_t last = s.find_last_not_of(" \t\r\n");
    // The check above proves that a non-blank character exists, so last is at least first. For " a
    // b " they are 3 and 1, which gives length 3.
    return s.substr(first, last - first + 1);
}

/// Joins two declaration lists with `separator` when both are there.
TQXAnsiString Joined(const TQXAnsiString& a, const TQXAnsiString& b, fw::ByteView separator)
{
    // The separator appears just between two non-empty lists, so a missing part leaves no stray
    // blank or semicolon in an attribute.
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    TQXAnsiString result = a;
    return result.append(separator).append(b);
}

/// The state of one `SaveHTMLToStreamEx` call; nested documents have their own.
struct CssDocWriter : HTMLDocOutput {
    // The page colour: written as the body's background and used as CurrentFileColor for
    // paragraphs without a background of their own.
    fw::TAlphaColor color = 0;
    // May be null, which means a page without a background image.
    TQXBackgroundProperties* background = nullptr;
    TQXBiDiMode bidi = qxbdUnspecified;
    // Filled by Prepare. Header and Footer can each be null.
    HTMLHeaderFooter hf;

    // okNone can go with a valid openParaNo: the paragraph is then tracked, and its closing hook
    // runs, though no tag was written for it.
    enum OpenKind : std::uint8_t { okNone, okPara, okDiv };
    int openParaNo = -1; ///< The paragraph style of the open paragraph, or -1.
    OpenKind openKind = okNone;
    int listMarkerNo = -1; ///< The item index of the marker whose list is open, or -1.
    bool liOpen = false;
    int cpIndex = 0;
    // Set at the start of Walk. While true, unlinked text of style 0 goes without a span in class
    // mode.
    bool style0IsBody = false;
    std::map<int, TQXAnsiString> textCss; ///< Inline declarations of text styles, for this call.
    // Keyed by paragraph style and by whether the paragraph starts with a list marker, since the
    // declarations are generated differently for the two.
    std::map<std::pair<int, bool>, TQXAnsiString> paraCss;

    // Opening and closing
    /// Styles that templates give the items are resolved before the style sheet's CSS is written.
    void Prepare()
    {
        bidi = doc.GetBiDiMode();
        hf = QXPrepareHTMLDocument(doc, data);
    }
    void Opening();
    TQXAnsiString BodyDeclarations(fw::ByteView quote, fw::ByteView separator);
    void StyleBlock();
    void Content();
    // Body walk
    void Walk();
    void EndOpenParagraph(int i);
    void EndListItem(int nextItemNo);
    void EndParagraph(int nextItemNo);
    void OpenParagraph(int i, TCustomQXItemInfo* item);
    void OpenListItem(int i, TQXMarkerItemInfo* marker, TQXListLevel* level);
    void OpenMarkerAsText(int i, TCustomQXItemInfo* item, TQXListLevel* level);
    void CloseLists();
    void SaveItem(int i);
    void SaveNonTextItem(int i, TCustomQXItemInfo* item);
    void SaveTextItem(int i, TCustomQXItemInfo* item);
    void DirectionMark(int i, int textStyleNo);
    void AfterWalk();
    // Attributes and declarations
    TQXAnsiString TagName(int paraNo) const;
    TQXAnsiString ParaInlineCSS(int paraNo, bool startsWithMarker);
    TQXAnsiString ParaAttributes(TCustomQXItemInfo* item);
    TQXAnsiString TextStyleAttributes(int styleNo);
    TQXAnsiString TextInlineCSS(int styleNo);
    TQXAnsiString ListItemAttributes(int i, TQXMarkerItemInfo* marker);
    // Paragraph style 0 is written without a class unless the option asks for one; every place
    // that names a qxps class checks this first.
    bool DefaultPara(int paraNo) const { return paraNo == 0 && !data.CSSOptions.Has(qxcsssoNoDefCSSStyle); }
    bool Inline() const { return data.CSSSavingType == qxcssstInline; }
};

// --- Opening and closing

void CssDocWriter::Opening()
{
    if (data.IsXHTML()) {
        XmlDeclaration();
        if (data.IsStrict())
            Line("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">");
        else
            Line("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
        // The tag stays open here and in the HTML branch, so that the extra attributes below land
        // inside it before the closing bracket.
        Write(fw::Format("<html xmlns=\"%s\"", kXhtmlNamespace));
    } else {
        if (data.IsStrict())
            Line("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">");
        else
            Line("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
        Write("<html");
    }
    Extra(qx_thms_HtmlAttribute);
    Line(">");
    Line("<head>");
    doc.SaveHTMLHead(stream, data);
    Line(fw::Format("<meta http-equiv=\"Content-Style-Type\" content=\"text/css\"%s>", data.GetEndingSlash()));
    if (!data.ExternalCSSFileName.empty())
        Line(fw::Format(
            "<link href=\"%s\" rel=\"stylesheet\"%s>", Convert(data.ExternalCSSFileName), data.GetEndingSlash()));
    // Extra styles need a style block even when the document itself is saved with inline styles.
    if (data.CSSSavingType == qxcssstStyleSheet || !data.ExtraStyles.empty())
        StyleBlock();
    Extra(qx_thms_Head);
    Line("</head>");
    Write("<body");
    // Image addresses take single quotes here because the attribute itself is delimited by double
    // quotes, which would end it early.
    if (Inline())
        Write(" style=\"" + BodyDeclarations("'", " ") + "\"");
    Extra(qx_thms_BodyAttribute);
    Line(">");
    Extra(qx_thms_Body);
}

// Writes the body rule even when an external sheet is named, because margins and background belong
// to this page; the class rules are written here just when there is no external file.
void CssDocWriter::StyleBlock()
{
    Line("<style type=\"text/css\">");
    if (data.CSSSavingType == qxcssstStyleSheet) {
        Line("body {");
        // The separator holds a line break and the indent, so every declaration gets its own line;
        // the first indent is written by hand.
        Line(data.CSSIndentStep + BodyDeclarations("\"", "\r\n" + data.CSSIndentStep));
        Line("}");
        if (data.ExternalCSSFileName.empty()) {
            TQXSaveCSSOptions options = data.GetCSSOptions();
            // For a nested document this count stays as it is, so the loop at the end finds no
            // additional classes to write.
            int sheetClasses = data.ListBullets.Count();
            if (data.Level == 0) {
                // Equal list levels of the document and its header and footer share one class.
                style.ListStyles()->SaveCSSToStream(nullptr, data.ListBullets, options, data.Encoding, {});
                // Taken after this document's own levels and before those of the header and
                // footer: indices from here on belong to levels that just the other parts use.
                sheetClasses = data.ListBullets.Count();
                for (TCustomQXData* part : {hf.Header, hf.Footer})
                    if (TQXStyle* sheet = part ? part->GetQXStyle() : nullptr)
                        sheet->ListStyles()->SaveCSSToStream(nullptr, data.ListBullets, options, data.Encoding, {});
            }
            style.SaveCSSToStream(stream, options, data.Encoding, data.CSSIndentStep);
            // The sheet writes the classes of its own list levels; those that only the header or footer
            // uses would otherwise be named in the page without a rule.
            const char* pattern = options.Has(qxcssMarkersAsText) ? "span.bullet%d {%s}" : ".list%d {%s}";
            // With 3 classes after the document's own levels and 5 after the header and footer,
            // this writes the rules numbered 3 and 4.
            for (int k = sheetClasses; k < data.ListBullets.Count(); ++k)
                Line(fw::Format(pattern, k, data.ListBullets.Items(k).Text));
        }
    }
    // Placed last, since of two rules with equal specificity the later one wins: extra styles can
    // override the generated ones.
    if (!data.ExtraStyles.empty())
        Line(Convert(data.ExtraStyles));
    Line("</style>");
}

// Builds the page-wide declarations for both uses: as a rule in the style block and as the body's
// style attribute. The caller picks a quote that does not clash with the surroundings and the text
// between declarations.
TQXAnsiString CssDocWriter::BodyDeclarations(fw::ByteView quote, fw::ByteView separator)
{
    std::vector<TQXAnsiString> list;
    // The CSS shorthand takes its four values clockwise from the top: top, right, bottom, left.
    list.push_back(fw::Format("margin: %dpx %dpx %dpx %dpx;", style.StandardPixelsToHTMLPixels(data.TopMargin),
        style.StandardPixelsToHTMLPixels(data.RightMargin), style.StandardPixelsToHTMLPixels(data.BottomMargin),
        style.StandardPixelsToHTMLPixels(data.LeftMargin)));
    list.push_back("background-color: " + QX_GetCSSColor(color) + ";");
    if (background && background->IsVisible()) {
        TQXUnicodeString location = doc.SaveBackgroundToHTML(background->GetImage(), color, data);
        // With no saved location there is no image to refer to, so attachment, position, repeat
        // and size are left out as well.
        if (!location.empty()) {
            // The location is escaped as a CSS string before it is converted to the output
            // encoding, because it stands between quotes inside url().
            TQXAnsiString url = Convert(QX_EscapeCSSStringText(location));
            list.push_back(
                fw::Format("background-image: url(%s%s%s);", TQXAnsiString(quote), url, TQXAnsiString(quote)));
            // A fixed background stays in place while the page scrolls.
            if (background->Attachment() == qxbatOwner)
                list.push_back("background-attachment: fixed;");
            for (const TQXAnsiString& d : {QX_GetBackgroundPositionX(*background, style, false, false),
                     QX_GetBackgroundPositionY(*background, style, false, false),
                     QX_GetBackgroundRepeat(*background, false, false),
                     QX_GetBackgroundSize(*background, style, false, false)})
                if (!d.empty())
                    list.push_back(d);
        }
    }
    if (bidi != qxbdUnspecified)
        list.push_back("direction: " + QXGetHTMLDirection(bidi) + ";");
    TQXAnsiString result;
    for (const TQXAnsiString& d : list) {
        // The separator goes between declarations and not after the last one.
        if (!result.empty())
            result.append(separator);
        result += d;
    }
    return result;
}

void CssDocWriter::Content()
{
    // The walk is passed as a callback, so the shared code decides when it runs. The trailer
    // follows the walk, when paragraphs and lists are closed.
    HTMLDocOutput::Content(hf, color, [&] {
        Walk();
        QXSaveHTMLTrailer(*this, color, cpIndex);
    });
}

// --- Attributes and declarations

TQXAnsiString CssDocWriter::TagName(int paraNo) const
{
    // Used for the opening tag and again for the closing one, so its answer must not change while
    // a paragraph is open. A heading with outline level 2 gives h2.
    const TParaInfo& ps = *style.ParaStyles()->Items(paraNo);
    if (ps.IsHeading(6))
        return fw::Format("h%d", ps.OutlineLevel);
    return FolianSaveDivInHTMLEx ? "div" : "p";
}

// Returns the declarations of a paragraph style for a style attribute, generating them on first
// use and keeping them for the rest of the call.
TQXAnsiString CssDocWriter::ParaInlineCSS(int paraNo, bool startsWithMarker)
{
    // try_emplace puts in an empty entry when the key is new and reports that in added. A style
    // without declarations is therefore also generated just once.
    auto [it, added] = paraCss.try_emplace({paraNo, startsWithMarker});
    if (added) {
        fw::TMemoryStream mem;
        style.ParaStyles()->Items(paraNo)->SaveCSSToStream(mem, nullptr, false, false, startsWithMarker, bidi, " ");
        // The length comes from the stream, so the bytes need no terminating zero.
        it->second = Trimmed(TQXAnsiString(reinterpret_cast<const char*>(mem.Memory()), std::size_t(mem.Size())));
    }
    return it->second;
}

// The result is either empty or starts with a blank, so callers can append it directly to the tag
// name. In class mode, page breaks and clearing still need a style attribute, because they belong
// to the item and not to its paragraph style.
TQXAnsiString CssDocWriter::ParaAttributes(TCustomQXItemInfo* item)
{
    TQXAnsiString breaks = QXHTMLPageBreakAndClearCSS(*item);
    int paraNo = item->ParaNo;
    if (Inline()) {
        bool marker = item->StyleNo == qxikListMarker;
        TQXAnsiString css = Joined(ParaInlineCSS(paraNo, marker), breaks, " ");
        return css.empty() ? TQXAnsiString() : " style=\"" + css + "\"";
    }
    TQXAnsiString result;
    if (!DefaultPara(paraNo))
        result = fw::Format(" class=\"qxps%d\"", paraNo);
    if (!breaks.empty())
        result += " style=\"" + breaks + "\"";
    return result;
}

// Works like ParaInlineCSS, with one cached entry per text style.
TQXAnsiString CssDocWriter::TextInlineCSS(int styleNo)
{
    auto [it, added] = textCss.try_emplace(styleNo);
    if (added) {
        const TFontInfo& ts = *style.TextStyles()->Items(styleNo);
        fw::TMemoryStream mem;
        ts.SaveCSSToStream(mem, nullptr, false, ts.Jump, data.Encoding, " ");
        it->second = Trimmed(TQXAnsiString(reinterpret_cast<const char*>(mem.Memory()), std::size_t(mem.Size())));
    }
    return it->second;
}

// Has no leading blank, unlike ParaAttributes; callers write it after "span " or pass it on for
// the link tag.
TQXAnsiString CssDocWriter::TextStyleAttributes(int styleNo)
{
    if (Inline())
        return "style=\"" + TextInlineCSS(styleNo) + "\"";
    return fw::Format("class=\"qxts%d\"", styleNo);
}

TQXAnsiString CssDocWriter::ListItemAttributes(int i, TQXMarkerItemInfo* marker)
{
    bool noIndent = false;
    // GetLICSS also reports through noIndent whether the item needs the noindent class.
    TQXAnsiString liCss = marker->GetLICSS(&doc, i, data, doc.GetParaBiDiMode(marker->ParaNo), noIndent);
    TQXAnsiString paraDecl = QXHTMLPageBreakAndClearCSS(*marker);
    if (Inline())
        paraDecl = Joined(ParaInlineCSS(marker->ParaNo, true), paraDecl, " ");
    TQXAnsiString result;
    // The semicolon keeps the two lists apart. The paragraph's declarations come second and so win
    // where both set the same property.
    TQXAnsiString styleValue = Joined(liCss, paraDecl, "; ");
    if (!styleValue.empty())
        result = "style=\"" + styleValue + "\"";
    TQXAnsiString classes;
    if (!Inline() && !DefaultPara(marker->ParaNo))
        classes = fw::Format("qxps%d", marker->ParaNo);
    // An element can have one class attribute, so both names share it: paragraph style 2 without
    // indent gives "qxps2 noindent".
    if (noIndent)
        classes = Joined(classes, "noindent", " ");
    if (!classes.empty())
        result = Joined(result, "class=\"" + classes + "\"", " ");
    return result;
}

// --- Body walk

void CssDocWriter::Walk()
{
    const TFontInfos& texts = *style.TextStyles();
    // Text without a span takes its look from the body, so style 0 qualifies only if it is not a
    // link style, has no background colour and is not excluded by the option.
    style0IsBody = texts.Count() > 0 && !texts.Items(0)->Jump && texts.Items(0)->BackColor == 0
        && !data.CSSOptions.Has(qxcsssoNoDefCSSStyle);
    HTMLProgress progress(doc, data);
    // The count is read again on each pass, because hooks called in the loop may add or remove
    // items.
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        TCustomQXItemInfo* item = doc.GetItem(i);
        // An item that does not continue the previous one's line starts either a new line in the
        // same paragraph or a new paragraph.
        if (!item->GetSameAsPrev()) {
            // With no paragraph or list item open, as after a break, no closing tag has ended the
            // source line, so it is ended here.
            if (i > 0 && openKind == okNone && openParaNo < 0 && !liOpen)
                Write("\r\n");
            // A line break keeps the paragraph or list item open, so its closing and opening hooks
            // do not run.
            if (item->GetBR()) {
                TQXAnsiString clear = QXHTMLClearCSS(*item);
                Write(fw::Format(
                    "<br%s%s>", clear.empty() ? TQXAnsiString() : " style=\"" + clear + "\"", data.GetEndingSlash()));
            } else {
                EndOpenParagraph(i);
                // The host's hook may have changed the document: fetch the item again.
                if (i >= doc.GetItemCount())
                    break;
                item = doc.GetItem(i);
                TParaInfo* ps = style.ParaStyles()->Items(item->ParaNo);
                // Set before the paragraph is opened, so that whatever is saved for it sees its
                // colour. A background colour of 0 counts as none and gives way to the page
                // colour.
                data.CurrentFileColor
                    = ps->Background() && ps->Background()->Color != 0 ? ps->Background()->Color : color;
                OpenParagraph(i, item);
            }
        }
        // Opening the paragraph also runs a hook, which may have shortened the document.
        if (i >= doc.GetItemCount())
            break;
        SaveItem(i);
        progress.Step(i + 1);
    }
    AfterWalk();
}

void CssDocWriter::EndOpenParagraph(int i)
{
    // A list item leaves openParaNo at -1, so at most one of the two is open.
    if (liOpen)
        EndListItem(i);
    else if (openParaNo >= 0)
        EndParagraph(i);
}

// Ends the item but not its list: listMarkerNo keeps its value, so that the next marker can
// continue the list.
void CssDocWriter::EndListItem(int nextItemNo)
{
    Line("</li>");
    data.DecIndent();
    liOpen = false;
    ParaCode(nextItemNo, false);
}

void CssDocWriter::EndParagraph(int nextItemNo)
{
    // The closing tag is looked up through openParaNo, so this must come before the reset below.
    if (openKind == okPara)
        Line("</" + TagName(openParaNo) + ">");
    else if (openKind == okDiv)
        Line(data.Indent + "</div>");
    openParaNo = -1;
    openKind = okNone;
    ParaCode(nextItemNo, false);
}

void CssDocWriter::CloseLists()
{
    HTMLDocOutput::CloseLists(listMarkerNo);
}

// Chooses between a real list item, a marker written as text and an ordinary paragraph. A marker
// whose level cannot be found is treated as an ordinary paragraph.
void CssDocWriter::OpenParagraph(int i, TCustomQXItemInfo* item)
{
    auto* marker = item->StyleNo == qxikListMarker ? dynamic_cast<TQXMarkerItemInfo*>(item) : nullptr;
    TQXListLevel* level = marker ? marker->GetLevelInfo(&style) : nullptr;
    if (level && data.ListMarkerSavingType == qxhtmlmstNormal) {
        OpenListItem(i, marker, level);
        return;
    }
    if (level) {
        OpenMarkerAsText(i, item, level);
        return;
    }
    CloseLists();
    // A break stands outside any paragraph. openParaNo stays at -1, so nothing is closed after it.
    if (item->StyleNo == qxikBreak)
        return;
    ParaCode(i, true);
    // The hook just called may have changed the document, so the item is fetched again before its
    // attributes are read.
    item = doc.GetItem(i);
    TQXAnsiString attributes = ParaAttributes(item);
    openParaNo = item->ParaNo;
    // Such an item gets no paragraph tag, and a div just when there are attributes to carry. With
    // paragraph style 0 in class mode and no page break or clearing, no tag is written at all.
    if (!marker && item->GetBoolValue(qxbpNoHTML_P)) {
        if (!attributes.empty()) {
            Line(data.Indent + "<div" + attributes + ">");
            openKind = okDiv;
        } else
            openKind = okNone;
        return;
    }
    Write(data.Indent + "<" + TagName(item->ParaNo) + attributes + ">");
    openKind = okPara;
}

void CssDocWriter::OpenListItem(int i, TQXMarkerItemInfo* marker, TQXListLevel* level)
{
    // The marker returned by StartListItem replaces the one passed in, and everything below must
    // use it.
    marker = StartListItem(i, marker, listMarkerNo);
    // From here on EndOpenParagraph closes this through EndListItem.
    liOpen = true;
    data.IncLastListIndex();
    TQXAnsiString value = ListValueAttribute(*level, *marker);
    // The value attribute is appended directly to the tag name and so must bring its own leading
    // blank; the attributes below do not, and get one.
    Write(data.Indent + "<li" + value);
    TQXAnsiString attributes = ListItemAttributes(i, marker);
    if (!attributes.empty())
        Write(" " + attributes);
    Write(">");
}

// Writes the list paragraph as an ordinary one, indented by CSS. It ends any open list first,
// since no list item is opened for it.
void CssDocWriter::OpenMarkerAsText(int i, TCustomQXItemInfo* item, TQXListLevel* level)
{
    CloseLists();
    ParaCode(i, true);
    item = doc.GetItem(i);
    TQXAnsiString tag = TagName(item->ParaNo);
    TQXAnsiString breaks = QXHTMLPageBreakAndClearCSS(*item);
    TQXAnsiString indentCss = level->GetIndentCSSForTextVersion(style, doc.GetParaBiDiMode(item->ParaNo));
    if (!DefaultPara(item->ParaNo) && !Inline()) {
        TQXAnsiString value = breaks.empty() ? indentCss : breaks + " " + indentCss;
        Write(fw::Format("%s<%s class=\"qxps%d\" style=\"%s\">", data.Indent, tag, item->ParaNo, value));
    } else {
        TQXAnsiString decl = breaks;
        if (Inline())
            decl = Joined(ParaInlineCSS(item->ParaNo, true), breaks, " ");
        // The indent comes last, so it wins over the same properties from the paragraph style.
        // With nothing before it the value starts with a blank, which CSS ignores.
        Write(fw::Format("%s<%s style=\"%s %s\">", data.Indent, tag, decl, indentCss));
    }
    openParaNo = item->ParaNo;
    openKind = okPara;
}

void CssDocWriter::SaveItem(int i)
{
    TCustomQXItemInfo* item = doc.GetItem(i);
    // Written before the item, so that a jump to the checkpoint lands in front of its content.
    doc.SaveHTMLCheckpoint(stream, item->Checkpoint, cpIndex, data);
    // A non-text item that has an associated text style takes the text path, and so gets the same
    // links, spans and hints as text.
    if (item->StyleNo < 0 && item->GetAssociatedTextStyleNo() < 0)
        SaveNonTextItem(i, item);
    else
        SaveTextItem(i, item);
}

void CssDocWriter::SaveNonTextItem(int i, TCustomQXItemInfo* item)
{
    TQXAnsiString aTag;
    if (item->GetBoolValueEx(qxbpJump, &style)) {
        TQXAnsiString css
            = data.ImageOptions.Has(qxhtmlsioSuppressLinkUnderline) ? "style=\"text-decoration: none;\"" : "";
        aTag = doc.GetHTMLATag(i, css, data.Encoding);
        Write(aTag);
    }
    TQXUnicodeString text;
    TQXDataRootEvents* events = doc.GetRootEvents();
    // The host's handler can supply the output itself. Otherwise the item writes itself, fetched
    // anew and after a range check because the handler may have changed the document.
    if (events && events->SaveItemToFile(data.Path, &doc, i, qxsfHTML, text))
        Write(StringToHTMLStringW2(text, data.Encoding, doc.GetItemCodePage(i)));
    else if (i < doc.GetItemCount()) {
        item = doc.GetItem(i);
        item->SaveToHTML(stream, &doc, i, doc.GetItemTextW(i), data);
    }
    // GetHTMLATag may give nothing even for a link, so the end tag depends on what was written.
    if (!aTag.empty())
        Write("</a>");
}

void CssDocWriter::SaveTextItem(int i, TCustomQXItemInfo* item)
{
    bool heading = style.ParaStyles()->Items(item->ParaNo)->IsHeading(6);
    // Browsers give heading tags their own font size and weight. This outer span applies text
    // style 0 instead, and the item's own span or link nests inside it.
    if (heading)
        Write("<span " + TextStyleAttributes(0) + ">");
    int styleNo = doc.GetActualTextStyle(item);
    // An index outside the style list falls back to style 0: with 12 styles, 12 becomes 0.
    if (styleNo < 0 || styleNo >= style.TextStyles()->Count())
        styleNo = 0;
    if (!doc.ShouldSaveTextToHTML(styleNo)) {
        // The heading span is already open, so it must be closed even when the text is left out.
        if (heading)
            Write("</span>");
        return;
    }
    TQXAnsiString aTag;
    bool styleSpan = false;
    if (item->GetBoolValueEx(qxbpJump, &style)) {
        // The link tag carries the text style itself, so a linked item gets no separate span.
        aTag = doc.GetHTMLATag(i, TextStyleAttributes(styleNo), data.Encoding);
        Write(aTag);
    }
    // Inline mode needs the span even for style 0, because the body's style attribute holds no
    // font declarations to inherit.
    if (aTag.empty() && (styleNo != 0 || !style0IsBody || Inline())) {
        Write("<span " + TextStyleAttributes(styleNo) + ">");
        styleSpan = true;
    }
    bool hintSpan = false;
    // Items that save their own hint are skipped, as are linked ones, so the hint span is not
    // written for them.
    if (aTag.empty() && !item->GetBoolValue(qxbpSavesHintToHTML)) {
        TQXUnicodeString hint;
        item->GetExtraStrProperty(qxespHint, hint);
        TQXUnicodeString attribute = QX_GetHintStr(qxsfHTML, hint);
        if (!attribute.empty()) {
            TQXAnsiString converted = Convert(attribute);
            QXFixEntitiesForXML(data, converted);
            Write("<span " + converted + ">");
            hintSpan = true;
        }
    }
    if (item->StyleNo < 0) {
        TQXUnicodeString text;
        TQXDataRootEvents* events = doc.GetRootEvents();
        if (events && events->SaveItemToFile(data.Path, &doc, i, qxsfHTML, text))
            Write(StringToHTMLStringW2(text, data.Encoding, doc.GetItemCodePage(i)));
        else if (i < doc.GetItemCount())
            doc.GetItem(i)->SaveToHTML(stream, &doc, i, doc.GetItemTextW(i), data);
    } else
        Write(doc.GetTextForHTML(i, data));
    // Tags are closed from the inside out: hint, then link or style span, then heading.
    if (hintSpan)
        Write("</span>");
    if (!aTag.empty())
        Write("</a>");
    else if (styleSpan)
        Write("</span>");
    if (heading)
        Write("</span>");
    if (item->StyleNo >= 0)
        DirectionMark(i, styleNo);
}

// Writes an invisible direction mark after a text item that runs against its paragraph, where the
// next item on the same line turns the other way.
void CssDocWriter::DirectionMark(int i, int textStyleNo)
{
    if (i + 1 >= doc.GetItemCount() || !doc.GetItem(i + 1)->GetSameAsPrev())
        return;
    TQXBiDiMode own = style.TextStyles()->Items(textStyleNo)->BiDiMode;
    TCustomQXItemInfo* item = doc.GetItem(i);
    if (own == qxbdUnspecified || own == doc.GetParaBiDiMode(item->ParaNo))
        return;
    TQXBiDiMode nextStart = qxbdUnspecified, nextEnd = qxbdUnspecified;
    doc.GetItemBiDiModeEx(i + 1, nextStart, nextEnd);
    TQXBiDiMode start = qxbdUnspecified, end = qxbdUnspecified;
    doc.GetItemBiDiModeEx(i, start, end);
    TQXBiDiMode next = doc.GetItemBiDiMode(i + 1);
    // No mark is written unless this item really ends in its own direction and the next one starts
    // in its overall, different direction.
    if (next == own || end != own || nextStart != next)
        return;
    // The mark has the opposite direction to the item. For left-to-right text in a right-to-left
    // paragraph, followed by right-to-left text, it is a right-to-left mark.
    Write(own == qxbdLeftToRight ? "&rlm;" : "&lrm;");
}

void CssDocWriter::AfterWalk()
{
    // The closing hooks get this count as the next item's index, one past the last item.
    int count = doc.GetItemCount();
    if (liOpen) {
        EndListItem(count);
        CloseLists();
    }
    if (openParaNo >= 0)
        EndParagraph(count);
    // Also covers a walk that stopped right after a list item was ended, when liOpen is false but
    // the list is still open.
    CloseLists();
}

} // namespace

bool TCustomQXData::SaveHTMLToStreamEx(fw::TStream& stream, fw::TAlphaColor color, TQXBackgroundProperties* background,
    TQXHTMLSavingData& savingData, TQXHTMLSavingPart part)
{
    // Each call gets a writer of its own, so the cached declarations and the open state do not
    // carry over to another save.
    return QXSaveHTMLDocument<CssDocWriter>(*this, stream, color, background, savingData, part, true);
}

} // namespace folian
