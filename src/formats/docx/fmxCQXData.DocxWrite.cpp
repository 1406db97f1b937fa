// The document writer of DOCX: the items of one document as WordprocessingML paragraphs and runs, with
// their properties, hyperlinks, bookmarks and breaks. Items other than text write their own run content
// or blocks (`SaveOOXML`); the package writer (fmxQXDocXSave.cpp) calls this for the main part, the
// headers and the footers, and notes, cells and text boxes call it for their documents.

#include "formats/docx/fmxQXDocX.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXPlainAscii.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

#include <map>
#include <tuple>

namespace folian {

namespace {

// Streams a range of items as paragraphs and runs, with one writer object that remembers what is
// open. Elements nest as paragraph, hyperlink, direction and are closed in reverse; SaveItem
// decides for each item what to close or open before its content goes out. The properties that
// styles contribute are worked out once and reused within a call. The saving data is shared with
// other calls: it brings the list numbers of the numbering part and collects hyperlink targets and
// bookmark ids.
constexpr fw::TAlphaColor kOpaqueWhite = 0xFFFFFFFF;
constexpr fw::ByteView kXMLDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

/// True for a unit that stands as one byte of the same value in `w:t`.
constexpr bool IsPlainText(char16_t c)
{
    return c >= 0x20 && c < 0x80 && c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\'';
}

/// Appends `text` as the content of a `w:t` element, in UTF-8 with XML's five entities: a character that XML
/// forbids (a control other than a tab, U+FFFE, U+FFFF) becomes "?", and a lone surrogate U+FFFD.
void AppendOOXMLText(TQXAnsiString& out, fw::UnicodeView text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Most text is a long stretch of plain units, copied at once.
        i = QXAppendPlainAscii(out, text, i, IsPlainText);
        // The helper returns where the plain stretch ends, which is the size of the text once
        // nothing is left; reading text[i] then would run past the end.
        if (i == text.size())
            break;
        const char16_t c = text[i];
        if (c < 0x80) {
            switch (c) {
            case u'&':
                out += "&amp;";
                break;
            case u'<':
                out += "&lt;";
                break;
            case u'>':
                out += "&gt;";
                break;
            case u'"':
                out += "&quot;";
                break;
            case u'\'':
                out += "&apos;";
                break;
            default:
                // Line feeds and carriage returns become "?" here as well. Tabs from AppendRunText
                // do not get this far, as it splits the text at them.
                out += c < 32 && c != u'\t' ? '?' : static_cast<char>(c);
                break;
            }
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A high unit followed by a low one is a single character of four bytes, and the loop
            // steps over both. D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in hexadecimal,
            // written F0 9F 98 80.
            if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                const char32_t code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
                out += static_cast<char>(0xF0 | (code >> 18));
                out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
                ++i;
            } else
                out += "\xEF\xBF\xBD";
        } else if (c == 0xFFFE || c == 0xFFFF) {
            out += '?';
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

/// Appends the inside of a run. A tab character is a `w:tab` element: inside `w:t` it is only white space,
/// which readers take for a blank.
void AppendRunText(TQXAnsiString& out, fw::UnicodeView text)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = text.find(u'\t', start);
        const std::size_t end = tab == fw::UnicodeView::npos ? text.size() : tab;
        // A stretch between tabs gets an element if it is not empty: "a", tab, "b" gives two w:t
        // around a w:tab, and a lone tab gives just the w:tab. A wholly empty text still gets one
        // empty w:t.
        if (end > start || (start == 0 && tab == fw::UnicodeView::npos)) {
            // Blanks at either end survive only when the element says so.
            const bool preserve = end > start && (text[start] == u' ' || text[end - 1] == u' ');
            out += preserve ? "<w:t xml:space=\"preserve\">" : "<w:t>";
            AppendOOXMLText(out, text.substr(start, end - start));
            out += "</w:t>";
        }
        if (tab == fw::UnicodeView::npos)
            return;
        out += "<w:tab/>";
        start = tab + 1;
    }
}

bool IsHeaderPart(TQXDocXPart part)
{
    return part == qxdocxpHeader || part == qxdocxpHeader1 || part == qxdocxpHeaderEven;
}

bool IsFooterPart(TQXDocXPart part)
{
    return part == qxdocxpFooter || part == qxdocxpFooter1 || part == qxdocxpFooterEven;
}

/// The state of one call of the document writer; nested documents have their own.
struct DocXDocWriter {
    TCustomQXData& doc;
    fw::TStream& stream;
    TQXDocXSavingData& data;
    TQXStyle& style;
    TQXUnicodeString path;
    bool hiddenParent = false;
    bool useTemplates = false;

    int openParaNo = -1; ///< Paragraph style of the open paragraph; -1 when none is open.
    int paraFirstItem = -1; ///< The first item of the paragraph whose properties are still to be written.
    // The link last met, even if it had just a tooltip and was not opened. TryOpenHyperlink
    // compares the next item with it, and CloseHyperlink empties it.
    TQXUnicodeString linkTarget, linkAnchor, linkExtras;
    bool linkOpen = false;
    fw::ByteView direction; ///< "ltr", "rtl" or empty.
    // The range to save. Text offsets count from 1 and the end offset is exclusive, so 2 to 4 in
    // "Hello" is "el"; for other items 0 lies before the item and 1 behind it.
    int startItem = -1, endItem = -1, startOffs = 0, endOffs = 0;

    /// What a text style contributes to a run's properties, and the properties it found modified. Both
    /// depend only on the style, the template of the run's paragraph and whether the font is a symbol
    /// font, and runs of a document repeat a few of them.
    struct StyleRunProps {
        TQXAnsiString Code;
        // Set on the text style again when the cached code is reused, so that the style is left in
        // the same state either way.
        TQXFontInfoProperties Modified;
    };
    using StyleRunPropsKey = std::tuple<int, const TQXStyleTemplate*, bool>;
    std::map<StyleRunPropsKey, StyleRunProps> styleRunProps;
    /// Likewise what a paragraph style contributes to a paragraph's properties, which depends only on the
    /// style and on the indent of the list level it is under, if any.
    struct ParaStyleProps {
        TQXAnsiString Code;
        TQXParaInfoProperties Modified;
    };
    using ParaStylePropsKey = std::tuple<int, bool, int>;
    std::map<ParaStylePropsKey, ParaStyleProps> paraStyleProps;
    /// A text run is put together here and written at once; kept to spare an allocation for each run.
    TQXAnsiString runCode;

    void Write(fw::ByteView s) { stream.WriteBytes(s); }
    TQXDataRootEvents* Events() { return doc.GetRootEvents(); }
    TQXAnsiString ExtraCode(TQXDocXSaveArea area, fw::TObject* obj, int index1, int index2)
    {
        TQXDataRootEvents* events = Events();
        return events ? events->GetExtraDocXCode(area, obj, index1, index2) : TQXAnsiString();
    }

    // Paragraphs
    void CloseParagraph();
    void OpenParagraph(int itemNo);
    void WriteParaProps(int paraNo, int firstItemNo);
    /// The paragraph style's part of `w:pPr`, worked out on first use; every call also leaves the style's
    /// `ModifiedProperties` as that first one set them.
    const ParaStyleProps& GetParaStyleProps(int paraNo, const TQXListLevel* level);
    /// The item numbers of the paragraph that holds `itemNo` whose text gives the paragraph mark's run
    /// properties, or -1.
    int ParaMarkTextItem(int firstItemNo);
    // Runs
    int ResolveStyle(TCustomQXItemInfo* item);
    TQXAnsiString GetRunProps(int styleNo, int itemNo, bool symbolCharset, fw::ByteView prefix);
    const StyleRunProps& GetStyleRunProps(int styleNo, int itemNo, bool symbolCharset);
    void SaveTextItem(int itemNo, int styleNo);
    void SaveNonTextItem(int itemNo);
    TQXUnicodeString TextOf(int itemNo);
    // Hyperlinks and direction
    void TryOpenHyperlink(TCustomQXItemInfo* item, int itemNo);
    void OpenHyperlink();
    void CloseHyperlink();
    void UpdateDirection(TCustomQXItemInfo* item);
    void CloseDirection();
    // Items
    bool IsSkipped(int itemNo);
    void SaveItem(int itemNo, bool first);
    void SavePageProperties();
};

// Paragraphs

void DocXDocWriter::CloseParagraph()
{
    if (openParaNo < 0)
        return;
    // The direction lies inside the hyperlink and has to end first. CloseHyperlink also forgets
    // the link, so that the same link in the next paragraph is opened afresh.
    CloseDirection();
    CloseHyperlink();
    Write("</w:p>");
    openParaNo = -1;
}

// Ends the open paragraph and starts the one of itemNo. When the range begins inside a paragraph,
// the properties are read from paraFirstItem, because a list marker is looked for on that item and
// would be missed otherwise.
void DocXDocWriter::OpenParagraph(int itemNo)
{
    CloseParagraph();
    TCustomQXItemInfo* item = doc.GetItem(itemNo);
    Write("<w:p>");
    openParaNo = item->ParaNo;
    WriteParaProps(item->ParaNo, paraFirstItem >= 0 ? paraFirstItem : itemNo);
    paraFirstItem = -1;
}

int DocXDocWriter::ParaMarkTextItem(int firstItemNo)
{
    const int last = doc.GetLastParaItem(firstItemNo);
    int first = firstItemNo;
    if (doc.GetItem(first)->StyleNo == qxikListMarker && first < last)
        ++first;
    if (first == last && doc.GetItem(first)->StyleNo >= 0 && doc.GetItemTextW(first).empty())
        return first;
    // The last text item wins, as other items have negative style numbers: in a paragraph of
    // marker, text and picture it is the text.
    for (int i = last; i >= firstItemNo; --i)
        if (doc.GetItem(i)->StyleNo >= 0)
            return i;
    return -1;
}

// Builds w:pPr from the paragraph style, the list number, a pending page break, the host's code
// and the run properties of the paragraph mark, which the schema wants behind the others. If all
// are empty, no element is written.
void DocXDocWriter::WriteParaProps(int paraNo, int firstItemNo)
{
    TParaInfos& paraStyles = *style.ParaStyles();
    if (paraNo < 0 || paraNo >= paraStyles.Count())
        paraNo = 0;
    TCustomQXItemInfo* first = doc.GetItem(firstItemNo);
    auto* marker = first->StyleNo == qxikListMarker ? dynamic_cast<TQXMarkerItemInfo*>(first) : nullptr;
    TQXListLevel* level = marker ? marker->GetLevelInfo(&style) : nullptr;
    TQXAnsiString s = GetParaStyleProps(paraNo, level).Code;
    if (level && marker->ListNo >= 0) {
        // A restarting marker has a number of its own; failing that, the number of its list is
        // used. If it is still 0, the numbering part supplied none, and the paragraph goes out
        // without w:numPr.
        int numId = marker->Reset ? data.RestartNumId(marker) : 0;
        const auto listNo = static_cast<std::size_t>(marker->ListNo);
        if (numId == 0 && listNo < data.ListOverrideOffsetsList2.size())
            numId = data.ListOverrideOffsetsList2[listNo];
        if (numId > 0)
            s += fw::Format("<w:numPr><w:ilvl w:val=\"%d\"/><w:numId w:val=\"%d\"/></w:numPr>",
                std::clamp(marker->Level, 0, 8), numId);
    }
    // The flag asks for a break before one paragraph. It is cleared once used, or the following
    // paragraphs would start a page too.
    if (data.SavePageBreakBeforePara) {
        s += "<w:pageBreakBefore/>";
        data.SavePageBreakBeforePara = false;
    }
    s += ExtraCode(qx_docxs_ParaStyle, &doc, paraNo, firstItemNo);
    const int markItem = ParaMarkTextItem(firstItemNo);
    if (markItem >= 0) {
        const int styleNo = ResolveStyle(doc.GetItem(markItem));
        if (styleNo >= 0) {
            // The hidden test of the mark is that of the paragraph's last item.
            const int last = doc.GetLastParaItem(firstItemNo);
            TQXAnsiString runProps = GetRunProps(styleNo, last, false, {});
            s += runProps;
        }
    }
    if (!s.empty())
        Write("<w:pPr>" + s + "</w:pPr>");
}

const DocXDocWriter::ParaStyleProps& DocXDocWriter::GetParaStyleProps(int paraNo, const TQXListLevel* level)
{
    TParaInfo& paraStyle = *style.ParaStyles()->Items(paraNo);
    const int listIndent = level ? level->FirstIndent + level->LeftIndent : 0;
    // The bool in the key keeps a level whose indents add up to 0 apart from no level at all,
    // since a level leaves out the style's own indents. Entries of a map stay in place when others
    // are added, so the returned reference holds.
    const auto [found, added] = paraStyleProps.try_emplace({paraNo, level != nullptr, listIndent});
    ParaStyleProps& entry = found->second;
    if (!added) {
        paraStyle.ModifiedProperties = entry.Modified;
        return entry;
    }
    const TQXTabInfos* inheritedTabs = nullptr;
    if (useTemplates) {
        TQXStyleTemplateCollection& templates = *style.StyleTemplates();
        TQXStyleTemplate* t = templates.FindItemById(paraStyle.StyleTemplateId);
        // Normal is marked as the default paragraph style in the styles part, so a paragraph that
        // names no style has it already.
        if (t && t != templates.NormalStyleTemplate())
            entry.Code += fw::Format("<w:pStyle w:val=\"%d\"/>", templates.FindById(t->Id()));
        UpdateModifiedParaStyleProperties(t, paraStyle);
        inheritedTabs = GetTabs(t);
    } else
        paraStyle.ModifiedProperties = paraStyle.CalculateModifiedProperties2(QXAllParaInfoProperties);
    entry.Modified = paraStyle.ModifiedProperties;
    // A copy is trimmed for the output, so the style and the cache keep the full set.
    TQXParaInfoProperties props = paraStyle.ModifiedProperties;
    // A list level's indents stand in for the paragraph's own.
    if (level) {
        props.Exclude(qxpiFirstIndent);
        props.Exclude(qxpiLeftIndent);
    }
    entry.Code += paraStyle.GetOOXMLStr(style, listIndent, inheritedTabs, props);
    return entry;
}

// Runs

int DocXDocWriter::ResolveStyle(TCustomQXItemInfo* item)
{
    // An item with no text style, its own or associated, gives -1, and callers then write no style
    // properties. A number past the end of the table falls back to 0, as 7 does in a table of 5.
    if (item->StyleNo < 0 && item->GetAssociatedTextStyleNo() < 0
        && item->GetAssociatedTextStyleNo() != QXDefaultTextStyleNo)
        return -1;
    const int styleNo = doc.GetActualTextStyle(item);
    return styleNo < style.TextStyles()->Count() ? styleNo : (styleNo >= 0 ? 0 : styleNo);
}

const DocXDocWriter::StyleRunProps& DocXDocWriter::GetStyleRunProps(int styleNo, int itemNo, bool symbolCharset)
{
    TFontInfo& textStyle = *style.TextStyles()->Items(styleNo);
    // The paragraph's template takes part in finding the modified text properties, so it belongs
    // in the key. It stays null when templates are off or no item is given.
    TQXStyleTemplate* paraTemplate = nullptr;
    if (useTemplates && itemNo >= 0) {
        const int paraNo = doc.GetItem(itemNo)->ParaNo;
        if (paraNo >= 0 && paraNo < style.ParaStyles()->Count())
            paraTemplate = style.StyleTemplates()->FindItemById(style.ParaStyles()->Items(paraNo)->StyleTemplateId);
    }
    const auto [found, added] = styleRunProps.try_emplace({styleNo, paraTemplate, symbolCharset});
    StyleRunProps& entry = found->second;
    if (!added) {
        textStyle.ModifiedProperties = entry.Modified;
        return entry;
    }
    if (useTemplates) {
        TQXStyleTemplateCollection& templates = *style.StyleTemplates();
        TQXStyleTemplate* t = templates.FindItemById(textStyle.StyleTemplateId);
        if (t)
            entry.Code += fw::Format("<w:rStyle w:val=\"c%d\"/>", templates.FindById(t->Id()));
        UpdateModifiedTextStyleProperties(t, textStyle, paraTemplate);
    } else
        textStyle.ModifiedProperties = textStyle.CalculateModifiedProperties2(QXAllFontInfoProperties);
    entry.Modified = textStyle.ModifiedProperties;
    TQXFontInfoProperties props = textStyle.ModifiedProperties;
    // With a symbol font each w:sym names the font itself, so the run properties leave the name
    // out.
    if (symbolCharset)
        props.Exclude(qxfiFontName);
    entry.Code += textStyle.GetOOXMLStr(style, props);
    return entry;
}

// Puts w:rPr together from the prefix, the cached code of the style, the host's code, which is
// asked for anew on each call, and w:vanish for hidden content. With a negative style just the
// prefix remains, and an empty result gets no element.
TQXAnsiString DocXDocWriter::GetRunProps(int styleNo, int itemNo, bool symbolCharset, fw::ByteView prefix)
{
    TQXAnsiString s(prefix);
    if (styleNo >= 0) {
        s += GetStyleRunProps(styleNo, itemNo, symbolCharset).Code;
        s += ExtraCode(qx_docxs_TextStyle, style.TextStyles()->Items(styleNo), styleNo, -1);
        if (hiddenParent || (itemNo >= 0 && doc.IsHiddenItem(itemNo)))
            s += "<w:vanish/>";
    }
    return s.empty() ? s : "<w:rPr>" + s + "</w:rPr>";
}

TQXUnicodeString DocXDocWriter::TextOf(int itemNo)
{
    TQXUnicodeString s = doc.GetItemTextW(itemNo);
    // Offsets are turned from 1-based to 0-based. The start is held within the text, as substr
    // throws beyond the end: offset 6 in a text of 5 units gives an empty string.
    if (itemNo == startItem && itemNo == endItem)
        s = s.substr(std::min<std::size_t>(s.size(), std::max(0, startOffs - 1)), std::max(0, endOffs - startOffs));
    else if (itemNo == startItem)
        s = s.substr(std::min<std::size_t>(s.size(), std::max(0, startOffs - 1)));
    else if (itemNo == endItem)
        s = s.substr(0, std::max(0, endOffs - 1));
    return s;
}

void DocXDocWriter::SaveTextItem(int itemNo, int styleNo)
{
    TFontInfo& textStyle = *style.TextStyles()->Items(styleNo);
    TQXUnicodeString text = TextOf(itemNo);
    TQXUnicodeString hostText = text;
    // The host may supply the content of the item; it is then written as ready code, without
    // escaping.
    const bool fromHost = Events() && Events()->SaveItemToFile(path, &doc, itemNo, qxsfDocX, hostText);
    // Text in such a style is itself markup and goes straight into the paragraph with no run
    // around it, while qxteoDocXInRunCode below puts it inside a run.
    if (textStyle.Options.Has(qxteoDocXCode)) {
        Write(QXUtf8Encode(fromHost ? hostText : text));
        return;
    }
    const bool symbol = doc.IsSymbolCharset(itemNo);
    runCode.assign("<w:r>");
    runCode += GetRunProps(styleNo, itemNo, symbol, {});
    if (fromHost || textStyle.Options.Has(qxteoDocXInRunCode))
        runCode += QXUtf8Encode(fromHost ? hostText : text);
    else if (symbol) {
        const TQXAnsiString font = QX_MakeOOXMLStrW(textStyle.FontName);
        for (char16_t c : text)
            runCode += fw::Format("<w:sym w:font=\"%s\" w:char=\"%s\"/>", font, fw::Format("%.4X", int(c)));
    } else
        AppendRunText(runCode, text);
    runCode += "</w:r>";
    Write(runCode);
}

// An item can write content before and behind its run as well as in it. With
// qxbpDocXOnlyBeforeAfter there is no run at all; otherwise the host may supply the run's content
// in place of the item's SaveOOXML.
void DocXDocWriter::SaveNonTextItem(int itemNo)
{
    TCustomQXItemInfo* item = doc.GetItem(itemNo);
    item->SaveOOXMLBeforeRun(stream, &doc, itemNo, data, hiddenParent);
    if (!item->GetBoolValue(qxbpDocXOnlyBeforeAfter)) {
        Write("<w:r>");
        const int styleNo = ResolveStyle(item);
        Write(GetRunProps(
            styleNo, styleNo >= 0 ? itemNo : -1, false, item->GetAdditionalOOXMLRunProperties(&doc, itemNo, data)));
        TQXUnicodeString hostText;
        if (Events() && Events()->SaveItemToFile(path, &doc, itemNo, qxsfDocX, hostText))
            Write(QXUtf8Encode(hostText));
        else
            item->SaveOOXML(stream, &doc, itemNo, data, hiddenParent);
        Write("</w:r>");
    }
    item->SaveOOXMLAfterRun(stream, &doc, itemNo, data, hiddenParent);
}

// Hyperlinks and direction

void DocXDocWriter::CloseHyperlink()
{
    // A direction opened inside the hyperlink ends with it; one around plain runs goes on.
    if (linkOpen) {
        CloseDirection();
        Write(FolianSaveHyperlinksInDocXAsFields ? "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>" : "</w:hyperlink>");
    }
    linkOpen = false;
    linkTarget.clear();
    linkAnchor.clear();
    linkExtras.clear();
}

void DocXDocWriter::OpenHyperlink()
{
    const bool spacesOnly = doc.GetOptions().Has(qxoPercentEncodedURL);
    const TQXAnsiString target = linkTarget.empty() ? TQXAnsiString() : QX_MakeOOXMLURLStr(linkTarget, spacesOnly);
    const TQXAnsiString anchor = linkAnchor.empty() ? TQXAnsiString() : QX_MakeOOXMLURLStr(linkAnchor, spacesOnly);
    const TQXAnsiString extras = QXUtf8Encode(linkExtras);
    // As a field, a link opens with a "begin" run, the instruction and a "separate" run; the "end"
    // run comes from CloseHyperlink. The instruction holds the quoted target, then \l with the
    // quoted anchor, then the extras.
    if (FolianSaveHyperlinksInDocXAsFields) {
        TQXAnsiString instruction;
        if (!target.empty())
            instruction = "\"" + target + "\"";
        if (!anchor.empty())
            QX_AddStrA(instruction, "\\l \"" + anchor + "\"");
        if (!instruction.empty())
            QX_AddStrA(instruction, extras);
        Write("<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> HYPERLINK "
            + instruction + " </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>");
    } else {
        TQXAnsiString s = "<w:hyperlink";
        if (!target.empty()) {
            std::vector<TQXUnicodeString>& links = data.CurCatalog().Hyperlinks;
            // w:hyperlink does not hold an outside address but names a relation, whose id is the
            // target's place in the current catalog counted from 1: the second link is "hrId2".
            links.push_back(linkTarget);
            s += fw::Format(" r:id=\"hrId%d\"", int(links.size()));
        }
        if (!extras.empty())
            s += " " + extras;
        if (!anchor.empty())
            s += " w:anchor=\"" + anchor + "\"";
        Write(s + ">");
    }
    linkOpen = true;
}

// Brings hyperlink and direction in line with the item before its content is written. An item that
// is no jump ends the link, and one with the same target, anchor and extras goes on inside it.
void DocXDocWriter::TryOpenHyperlink(TCustomQXItemInfo* item, int itemNo)
{
    if (!item->GetBoolValueEx(qxbpJump, &style)) {
        CloseHyperlink();
        UpdateDirection(item);
        return;
    }
    TQXUnicodeString target, extras;
    if (!item->Hint.empty() && !item->GetBoolValue(qxbpSavesHintToHTML))
        extras = QX_GetHintStr(qxsfDocX, item->Hint);
    // An assigned host handler supplies target and extras, and is given the jump number counted
    // from FFirstJumpNo; otherwise the item's Tag is the target.
    if (TQXDataRootEvents* events = Events(); events && events->IsOnWriteHyperlinkAssigned())
        events->WriteHyperlink(doc.FFirstJumpNo + item->JumpID, &doc, itemNo, qxsfDocX, target, extras);
    else
        target = item->Tag;
    TQXUnicodeString anchor;
    CalcLocalURL(target, anchor);
    // A colon in second place is taken for a drive letter, as in "c:", and the path gets the file
    // scheme in front.
    if (target.size() >= 2 && target[1] == u':')
        target = u"file:///" + target;
    // An anchor into this document names a bookmark, which is written under its bookmark name.
    if (target.empty() && !anchor.empty())
        anchor = MakeRTFBookmarkNameStr(anchor);
    if (linkOpen && target == linkTarget && anchor == linkAnchor && extras == linkExtras) {
        UpdateDirection(item);
        return;
    }
    CloseHyperlink();
    linkTarget = target;
    linkAnchor = anchor;
    linkExtras = extras;
    // A link with only a tooltip is remembered but not opened. An opened one starts outside any direction, so
    // that the two nest.
    if (!target.empty() || !anchor.empty()) {
        CloseDirection();
        OpenHyperlink();
    }
    UpdateDirection(item);
}

void DocXDocWriter::CloseDirection()
{
    if (!direction.empty())
        Write("</w:bdo>");
    direction = {};
}

// Opens a new w:bdo when the wanted direction changes, so neighbours of one direction share an
// element. Items without a text style want none. The view kept in direction points to a string
// literal, which outlives the writer.
void DocXDocWriter::UpdateDirection(TCustomQXItemInfo* item)
{
    fw::ByteView wanted;
    if (item) {
        const int styleNo = ResolveStyle(item);
        if (styleNo >= 0) {
            const TQXBiDiMode mode = style.TextStyles()->Items(styleNo)->BiDiMode;
            wanted = mode == qxbdLeftToRight ? "ltr" : mode == qxbdRightToLeft ? "rtl" : "";
        }
    }
    if (wanted == direction)
        return;
    CloseDirection();
    if (!wanted.empty())
        Write(fw::Format("<w:bdo w:val=\"%s\">", wanted));
    direction = wanted;
}

// Items

bool DocXDocWriter::IsSkipped(int itemNo)
{
    TCustomQXItemInfo* item = doc.GetItem(itemNo);
    const bool isText = item->StyleNo >= 0;
    int endOffset = 1;
    if (isText) {
        const auto length = static_cast<int>(doc.GetItemTextW(itemNo).size());
        endOffset = length + 1;
        if (length == 0
            && style.TextStyles()->Items(std::min(item->StyleNo, style.TextStyles()->Count() - 1))->EmptyWidth > 0)
            endOffset = 2;
    }
    // An item other than text is left out when the range starts behind it or, below, ends before
    // it.
    if (!isText && itemNo == startItem && startOffs >= endOffset)
        return true;
    if (!isText && itemNo == endItem && endOffs <= 0)
        return true;
    // In a range of several items, the text at an edge may have nothing selected: "abc" as the
    // first item with start offset 4, or as the last with end offset 1. Empty texts are kept,
    // since they can stand for empty paragraphs.
    if (isText && startItem != endItem) {
        const bool empty = doc.GetItemTextW(itemNo).empty();
        if (itemNo == startItem && startOffs >= endOffset && !empty)
            return true;
        if (itemNo == endItem && endOffs <= 1 && !empty)
            return true;
    }
    return false;
}

// Writes one item in a fixed order: page break, then either a block or the paragraph start,
// hyperlink, line break, bookmark and run. first marks the first item written, which opens a
// paragraph whatever its own flags say.
void DocXDocWriter::SaveItem(int itemNo, bool first)
{
    TCustomQXItemInfo* item = doc.GetItem(itemNo);
    // The break gets a paragraph of its own. The first item of the root document is exempt, as a
    // break there would just put an empty page in front. An item on a new line of its paragraph
    // goes on in a bare one.
    if (item->GetPageBreakBefore() && !(itemNo == 0 && doc.GetFlags().Has(qxflRoot))) {
        CloseParagraph();
        Write("<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>");
        if (item->GetBR()) {
            Write("<w:p>");
            openParaNo = 0;
        }
    }
    // Content that does not fit in a run stands beside paragraphs, so the open one is closed first
    // and the next item has to open another.
    if (!item->GetBoolValue(qxbpDocXInRun)) {
        CloseParagraph();
        item->SaveOOXML(stream, &doc, itemNo, data, hiddenParent);
        openParaNo = -1;
        paraFirstItem = -1;
        return;
    }
    const bool newPara = first || (!item->GetSameAsPrev() && !item->GetBR());
    TQXAnsiString breakCode = "<w:br/>";
    if (item->GetClearLeft() || item->GetClearRight())
        breakCode = fw::Format("<w:br w:type=\"textWrapping\" w:clear=\"%s\"/>",
            item->GetClearLeft() && item->GetClearRight() ? "all"
                : item->GetClearLeft()                    ? "left"
                                                          : "right");
    if (newPara) {
        // If the range begins at item 7 of a paragraph that starts at item 5, the properties are
        // taken from item 5.
        if (first && paraFirstItem < 0)
            paraFirstItem = doc.GetFirstParaItem(itemNo);
        OpenParagraph(itemNo);
        // Clearing needs a line break even at the start of a paragraph; a size of half a point
        // keeps that extra line low.
        if (item->GetClearLeft() || item->GetClearRight())
            Write("<w:r><w:rPr><w:sz w:val=\"1\"/></w:rPr>" + breakCode + "</w:r>");
    } else if (openParaNo < 0) {
        // No paragraph is open here after a block item, for instance, so the rest goes on in one
        // without properties.
        Write("<w:p>");
        openParaNo = item->ParaNo;
    }
    TryOpenHyperlink(item, itemNo);
    if (item->GetBR())
        Write("<w:r>" + breakCode + "</w:r>");
    Write(doc.GetOOXMLCheckpointStr(item->Checkpoint, data));
    if (item->StyleNo >= 0) {
        const int styleNo = ResolveStyle(item);
        // Text whose style is not to be saved is dropped here, after its paragraph, line break and
        // bookmark have been written, so these remain.
        if (styleNo >= 0 && doc.ShouldSaveTextToDocX(styleNo))
            SaveTextItem(itemNo, styleNo);
        return;
    }
    if (item->StyleNo == qxikListMarker || item->GetAssociatedTextStyleNo() >= 0
        || item->GetAssociatedTextStyleNo() == QXDefaultTextStyleNo) {
        const int styleNo = ResolveStyle(item);
        if (styleNo >= 0 && !doc.ShouldSaveTextToDocX(styleNo))
            return;
    }
    SaveNonTextItem(itemNo);
}

void DocXDocWriter::SavePageProperties()
{
    const TQXAnsiString extra = ExtraCode(qx_docxs_SectProps, nullptr, -1, -1);
    TQXDataRootProperties* props = doc.GetRootProperties();
    TQXDocParameters* params
        = props && props->RTFOptions.Has(qxrtfSaveDocParameters) ? doc.GetDocParameters() : nullptr;
    // The section is left out when no source has anything for it; HasOOXMLChangedNoteProperties
    // answers for the note properties written below.
    if (!params && data.SectProps.empty() && extra.empty() && !doc.HasOOXMLChangedNoteProperties())
        return;
    Write("<w:sectPr>");
    Write(data.SectProps);
    if (params)
        params->SaveOOXMLSectionProperties(stream);
    doc.SaveOOXMLNoteProperties(stream, false);
    Write(extra);
    Write("</w:sectPr>");
}

fw::ByteView RootElement(TQXDocXPart part)
{
    return IsHeaderPart(part) ? "hdr" : IsFooterPart(part) ? "ftr" : "document";
}

} // namespace

// Start and end stand side by side, so the bookmark marks a point. Its id comes from the shared
// counter, and its name is made by MakeRTFBookmarkNameStr, as anchors are in TryOpenHyperlink, so
// that links find it.
TQXAnsiString TCustomQXData::GetOOXMLCheckpointStr(const TQXCPInfo* cp, TQXDocXSavingData& savingData)
{
    if (!cp || cp->Name.empty())
        return {};
    const int id = savingData.BookmarkIndex++;
    return fw::Format("<w:bookmarkStart w:id=\"%d\" w:name=\"%s\"/><w:bookmarkEnd w:id=\"%d\"/>", id,
        QX_MakeOOXMLStrW(MakeRTFBookmarkNameStr(cp->Name)), id);
}

bool TCustomQXData::ShouldSaveTextToDocX(int styleNo)
{
    return ShouldSaveTextToFormat(styleNo, qxteoDocXCode) || ShouldSaveTextToFormat(styleNo, qxteoDocXInRunCode);
}

// Writes a whole part with its root element or, with completeDocument off, just the content for an
// element that the caller has opened. Without a style nothing is written.
void TCustomQXData::SaveOOXMLDocumentToStream(fw::TStream& stream, const TQXUnicodeString& path, bool selectionOnly,
    bool completeDocument, bool inCell, bool hiddenParent, fw::TAlphaColor color, TQXBackgroundProperties*,
    TQXDocXSavingData& savingData)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return;
    TQXDataRootProperties* props = GetRootProperties();
    DocXDocWriter w{*this, stream, savingData, *style};
    w.path = path;
    w.hiddenParent = hiddenParent;
    w.useTemplates = props && props->UseStyleTemplates;
    const TQXDocXPart part = savingData.CurPart;
    const fw::ByteView root = RootElement(part);
    if (completeDocument) {
        w.Write(kXMLDeclaration);
        static constexpr fw::ByteView prefixes[]
            = {"o", "r", "m", "v", "wp", "w10", "w", "wp14", "w14", "wne", "wps", "mc"};
        w.Write(fw::Format("<w:%s %s mc:Ignorable=\"wp14\">", root, QX_MakeXMLNSList(prefixes)));
        if (part == qxdocxpMain) {
            // Zero and opaque white count as no background color.
            if (color != 0 && color != kOpaqueWhite)
                w.Write(fw::Format("<w:background w:color=\"%s\"/>", QX_GetColorHex(color, false)));
            w.Write("<w:body>");
        }
    }
    TQXPaintItemPart *startPart = nullptr, *endPart = nullptr;
    TCustomQXItemInfo* selectedItem = nullptr;
    QXFGetLimits(GetQXFSaveScope(selectionOnly), w.startItem, w.endItem, w.startOffs, w.endOffs, startPart, endPart,
        selectedItem);
    // No item is walked when the limits name a selected item or an empty range, but the closing
    // elements below are still written.
    if (!selectedItem && w.startItem >= 0 && w.endItem >= w.startItem) {
        int progress = 0;
        bool callProgress = false;
        const int count = w.endItem - w.startItem;
        if (completeDocument && part == qxdocxpMain) {
            callProgress = SaveProgressInit(progress, count, qxloDocXWrite);
            savingData.CallProgress = callProgress;
        }
        bool first = true;
        for (int i = w.startItem; i <= w.endItem; ++i) {
            if (w.IsSkipped(i))
                continue;
            w.SaveItem(i, first);
            // Cleared after an item is written, so that a skipped one does not use up the role of
            // the first.
            first = false;
            if (callProgress)
                SaveProgressRun(progress, i - w.startItem, count, qxloDocXWrite);
        }
    }
    w.CloseParagraph();
    // A table cell must end with a paragraph, so a block item at its end is followed by an empty
    // one, hidden if the parent is.
    if (inCell && GetItemCount() > 0 && !GetItem(GetItemCount() - 1)->GetBoolValue(qxbpDocXInRun))
        w.Write(hiddenParent ? "<w:p><w:pPr><w:rPr><w:vanish/></w:rPr></w:pPr></w:p>" : "<w:p/>");
    if (completeDocument) {
        if (part == qxdocxpMain) {
            w.SavePageProperties();
            w.Write("</w:body>");
        }
        w.Write(fw::Format("</w:%s>", root));
    }
}

} // namespace folian
