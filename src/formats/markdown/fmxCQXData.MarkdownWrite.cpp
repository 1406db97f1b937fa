// Writing a document, or its selection, as Markdown: paragraphs with their list markers, quotes and
// headings, hard line breaks, links, bold and italic, wrapping, and at the end the footnote definitions.

#include "formats/markdown/fmxQXMarkdown.h"
#include "formats/markdown/fmxQXMarkdownSave.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace folian {

namespace {

// The writer produces UTF-16, so a request for this code page goes straight to the target stream
// without a conversion pass.
constexpr TQXCodePage UTF16CodePage = 1200;
constexpr TQXCodePage UTF8CodePage = 65001;

// A negative count gives an empty string; without the clamp the cast to size_t would turn it into
// a huge length.
TQXUnicodeString Spaces(int count)
{
    return TQXUnicodeString(std::size_t(std::max(count, 0)), u' ');
}

TQXUnicodeString NonWhitespaceSpace()
{
    return u"&" + QXMarkdownNonWhitespaceSpace;
}

/// "1." or "1)" for a numbered level, "*" or "-" for a bulleted one.
TQXUnicodeString GetListText(bool numbered, bool alt, int counter)
{
    // A negative counter is written as 1. With counter 3 the result is "3." for the alternate pair
    // and "3)" otherwise.
    if (numbered)
        return fw::IntToStr(counter < 0 ? 1 : counter) + (alt ? u"." : u")");
    return alt ? u"*" : u"-";
}

/// The list state of one document: the markers of the open levels, and which pair of markers is in use.
struct ListState {
    int PrevListNo = -1; ///< -1 when the previous paragraph was not in a list.
    int PrevLevel = -1;
    // Two lists that follow each other directly get different pairs, because Markdown starts a new
    // list only where the bullet or delimiter character changes.
    bool AltMarkers = true; ///< "." and "*"; otherwise ")" and "-".
    // The texts are kept, not just the levels, because their widths decide how far deeper levels
    // are indented.
    std::vector<TQXUnicodeString> Markers; ///< Index: level.
};

/// One run of `DoSaveMarkdownToStream` over an item range of one document.
class MarkdownWriter {
public:
    // Style may be null, and without root properties style templates count as unused; the helpers
    // below test for both.
    MarkdownWriter(TCustomQXData& doc, fw::TStream& stream, TQXMarkdownSavingData& ctx)
        : Doc(doc), Stream(stream), Ctx(ctx), Style(doc.GetQXStyle())
    {
        if (TQXDataRootProperties* root = doc.GetRootProperties())
            UseStyleTemplates = root->UseStyleTemplates;
    }

    TCustomQXData& Doc;
    fw::TStream& Stream;
    TQXMarkdownSavingData& Ctx;
    TQXStyle* Style = nullptr;
    bool UseStyleTemplates = false;
    ListState Lists;

    // Sends the raw UTF-16 bytes of the text; conversion to another code page happens later, in
    // SaveMarkdownToStream.
    void Write(fw::UnicodeView text)
    {
        if (!text.empty())
            Stream.WriteBytes(QXU_GetRawUnicode(text));
    }
    void WriteLineEnd() { Write(u"\r\n"); }

    bool IsHidden(int itemNo) { return !Ctx.SaveHiddenText && Doc.IsHiddenItem(itemNo); }

    /// The item starts a paragraph (not a continuation, not a line of one).
    bool StartsParagraph(int itemNo)
    {
        const TCustomQXItemInfo* item = Doc.GetItem(itemNo);
        return !item->GetSameAsPrev() && !item->GetBR();
    }

    int OutlineLevelOf(int itemNo)
    {
        // Without a style sheet the level is 0, which lies outside the heading range 1 to 6, so
        // the paragraph is treated as ordinary text.
        return Style ? Style->ParaStyles()->Items(Doc.GetItemPara(itemNo))->OutlineLevel : 0;
    }

    /// The name of the template that paragraph style `paraNo` follows; empty for none.
    TQXUnicodeString ParaTemplateName(int paraNo)
    {
        // Quotes, emphasis and strong text are recognised by template name, so with templates
        // switched off they are all looked up with an empty name.
        if (!Style || !UseStyleTemplates)
            return {};
        const TQXStyleTemplate* styleTemplate
            = Style->StyleTemplates()->FindItemById(Style->ParaStyles()->Items(paraNo)->StyleTemplateId);
        return styleTemplate ? styleTemplate->Name() : TQXUnicodeString();
    }
    TQXUnicodeString TextTemplateName(int styleNo)
    {
        if (!Style || !UseStyleTemplates || styleNo < 0)
            return {};
        const TQXStyleTemplate* styleTemplate
            = Style->StyleTemplates()->FindItemById(Style->TextStyles()->Items(styleNo)->StyleTemplateId);
        return styleTemplate ? styleTemplate->Name() : TQXUnicodeString();
    }

    bool IsBlockQuote(int itemNo)
    {
        return TQXMarkdownSavingData::IsBlockQuoteStyleTemplate(ParaTemplateName(Doc.GetItemPara(itemNo)));
    }

    /// The text style of an item, for non-text items their associated one; -1 for none.
    int TextStyleOf(int itemNo)
    {
        // A result of 0 or more guarantees that Style is set and the index is in range. Callers
        // rely on this and index TextStyles without checking again.
        TCustomQXItemInfo* item = Doc.GetItem(itemNo);
        int styleNo = Doc.GetActualStyle(item);
        if (styleNo < 0)
            styleNo = item->GetAssociatedTextStyleNo();
        if (!Style || styleNo < 0 || styleNo >= Style->TextStyles()->Count())
            return -1;
        return styleNo;
    }

    /// Bold and italic as Markdown writes them for the item. With style templates only what the text style
    /// adds to its paragraph's template (and the hyperlink template) is written.
    fw::TFontStyles GetItemFontStyle(int itemNo, int outlineLevel, bool quotePara)
    {
        int styleNo = TextStyleOf(itemNo);
        if (styleNo < 0)
            return {};
        const TFontInfo& textStyle = *Style->TextStyles()->Items(styleNo);
        // Only bold and italic survive the intersection; other font styles are dropped here.
        const fw::TFontStyles own = textStyle.Style * fw::TFontStyles{fw::fsBold, fw::fsItalic};
        if (UseStyleTemplates) {
            TQXUnicodeString textTemplate = TextTemplateName(styleNo);
            // A text style based on an emphasis or strong template yields exactly that one marker,
            // whatever bold or italic its own font has.
            if (TQXMarkdownSavingData::IsEmphasisStyleTemplate(textTemplate))
                return {fw::fsItalic};
            if (TQXMarkdownSavingData::IsStrongStyleTemplate(textTemplate))
                return {fw::fsBold};
            // Nothing can be added when the text is neither bold nor italic, so the template
            // lookup is skipped.
            if (own.IsEmpty())
                return own;
            const TQXStyleTemplate* paraTemplate = ParagraphTemplate(itemNo, outlineLevel, quotePara);
            const TQXStyleTemplate* linkTemplate
                = textStyle.Jump ? Style->StyleTemplates()->FindItemByName(u"Hyperlink") : nullptr;
            // The intersection can only remove styles: italic text whose style is not bold cannot
            // gain bold from the template comparison.
            if (paraTemplate || linkTemplate)
                return own * Ctx.TemplateFontStyles(*Style, styleNo, paraTemplate, linkTemplate);
        }
        // With no template to compare against, text in headings 1 to 6 gets no emphasis markers
        // even if its font is bold; other text keeps its own bold and italic.
        return outlineLevel >= 1 && outlineLevel <= 6 ? fw::TFontStyles{} : own;
    }

    /// The template that a paragraph's text is held against: a quote's own, else the heading template of
    /// its level or "Normal", else the sheet's normal template.
    const TQXStyleTemplate* ParagraphTemplate(int itemNo, int outlineLevel, bool quotePara)
    {
        // Dereferences Style, so it may be called only after TextStyleOf has returned a valid
        // number. The result can be null, for instance when a quote's template id is not found,
        // and the caller checks for that.
        TQXStyleTemplateCollection& templates = *Style->StyleTemplates();
        if (quotePara)
            return templates.FindItemById(Style->ParaStyles()->Items(Doc.GetItemPara(itemNo))->StyleTemplateId);
        const TQXStyleTemplate* found = outlineLevel >= 1 && outlineLevel <= 6
            ? templates.FindItemByName(fw::Format(u"heading %d", outlineLevel))
            : templates.FindItemByName(u"Normal");
        return found ? found : templates.NormalStyleTemplate();
    }

    /// The host's save hook; true when it wrote the item, `text` then holding what to write unescaped.
    bool DoCustomSave(TQXUnicodeString& text, int itemNo)
    {
        // Without a root event object the item counts as not written, and normal escaping applies.
        TQXDataRootEvents* events = Doc.GetRootEvents();
        return events && events->SaveItemToFile(Ctx.Path, &Doc, itemNo, qxsfMarkdown, text);
    }

    // Offsets into text count from 1 and offs2 is exclusive, so 2 and 5 copy three characters. On
    // return shouldEncode tells whether the text still needs Markdown escaping; it is false for
    // hidden text and for text that the host supplied.
    TQXUnicodeString GetTextStr(int itemNo, int offs1, int offs2, bool& shouldEncode)
    {
        shouldEncode = false;
        int styleNo = TextStyleOf(itemNo);
        if (styleNo >= 0 && !Ctx.SaveHiddenText && Style->TextStyles()->Items(styleNo)->Options.Has(qxteoHidden))
            return {};
        const TQXUnicodeString& itemText = Doc.GetItem(itemNo)->ItemText;
        TQXUnicodeString text = fw::Copy(itemText, offs1, offs2 - offs1);
        TQXUnicodeString fontName = styleNo >= 0 ? Style->TextStyles()->Items(styleNo)->FontName : TQXUnicodeString();
        text = QX_MakeUniStringForExport(text, false, fontName);
        // The hook runs after the export conversion, so it receives the converted text and its
        // replacement is not converted again.
        shouldEncode = !DoCustomSave(text, itemNo);
        return text;
    }

    // The host is asked first, with an empty text; only if it declines does the item produce its
    // own Markdown and decide whether that needs escaping. Hidden items return before the host is
    // asked.
    TQXUnicodeString GetNonTextStr(int itemNo, bool& shouldEncode)
    {
        shouldEncode = false;
        if (IsHidden(itemNo))
            return {};
        TQXUnicodeString text;
        if (DoCustomSave(text, itemNo))
            return text;
        TCustomQXItemInfo* item = Doc.GetItem(itemNo);
        item->AsMarkdown(&Doc, itemNo, item->ItemText, Ctx, text, shouldEncode);
        return text;
    }

    // ---- Lists ----

    /// Writes placeholder items for the outer levels that no paragraph has opened; the indent of `level`.
    int GetIndentAndWritePrevLevels(TQXMarkerItemInfo& marker, int listNo, int level, bool inQuote)
    {
        int written = 0;
        // In the same list the levels up to PrevLevel are already open. Going back from level 3 to
        // level 1 keeps the markers of levels 0 and 1 and drops the deeper ones, which no longer
        // apply.
        if (listNo == Lists.PrevListNo) {
            if (Lists.PrevLevel > level && int(Lists.Markers.size()) > level + 1)
                Lists.Markers.resize(std::size_t(level) + 1);
            written = Lists.PrevLevel + 1;
        } else
            Lists.Markers.clear();
        // Decides whether "> " stands before the indent and marker, putting the list inside the
        // quote, or after the marker, putting the quote inside the list item.
        const bool quoteFirst = Ctx.Options.Has(qxmdsoListInBlockQuote);
        int indent = 0;
        for (int k = 0; k < level; ++k) {
            // Jumping from level 0 to level 2 leaves level 1 without a paragraph. A line with a
            // marker and filler content is written for it, since otherwise the deeper marker would
            // have no parent item to nest under.
            if (k >= written || k >= int(Lists.Markers.size())) {
                const TQXListLevel* levelInfo = marker.GetLevelInfoEx(Style, k);
                TQXUnicodeString text = GetListText(
                    levelInfo && levelInfo->HasNumbering(), Lists.AltMarkers, levelInfo ? levelInfo->StartFrom : 1);
                // Cutting the vector to k entries first keeps index and level equal when the new
                // marker is pushed.
                Lists.Markers.resize(std::size_t(k));
                Lists.Markers.push_back(text);
                if (k > 0)
                    WriteLineEnd();
                TQXUnicodeString line;
                if (inQuote && quoteFirst)
                    line += u"> ";
                line += Spaces(indent) + text + u" ";
                if (inQuote && !quoteFirst)
                    line += u"> ";
                Write(line + NonWhitespaceSpace());
                WriteLineEnd();
            }
            // Nested items must start where the parent's content starts, so the parent's marker
            // width plus one space is added: "1." then "*" give 3 + 2 = 5 for level 2.
            indent += static_cast<int>(Lists.Markers[std::size_t(k)].size()) + 1;
        }
        return indent;
    }

    /// The marker text of a list paragraph (with the spaces before it); empty for other paragraphs.
    TQXUnicodeString GetListMarker(int itemNo, bool inQuote)
    {
        // Must also be called for paragraphs outside lists, because this is where a list still
        // open gets closed.
        auto* marker = dynamic_cast<TQXMarkerItemInfo*>(Doc.GetItem(itemNo));
        const TQXListLevel* levelInfo = marker && Style ? marker->GetLevelInfo(Style) : nullptr;
        if (!levelInfo) {
            EndList();
            return {};
        }
        const int listNo = marker->ListNo;
        const int level = marker->Level;
        // Only a direct change from one list to another flips the pair; EndList resets it, since
        // the paragraph between already separates the lists.
        if (Lists.PrevListNo >= 0 && Lists.PrevListNo != listNo)
            Lists.AltMarkers = !Lists.AltMarkers;
        const bool newList = listNo != Lists.PrevListNo;
        const int prevLevel = Lists.PrevLevel;
        const int indent = GetIndentAndWritePrevLevels(*marker, listNo, level, inQuote);
        // An empty line separates paragraphs when the list or level changes. Neighbours on the
        // same level of one list follow each other without it.
        if (Lists.PrevListNo >= 0 && (newList || level != prevLevel))
            WriteLineEnd();
        TQXUnicodeString text;
        if (newList || level > prevLevel || int(Lists.Markers.size()) <= level) {
            // The first item of a list or of a deeper level takes its real counter, which gives a
            // Markdown reader the starting number.
            text = GetListText(levelInfo->HasNumbering(), Lists.AltMarkers, marker->Counter);
            Lists.Markers.resize(std::size_t(level));
            Lists.Markers.push_back(text);
        } else {
            // Later items on an open level repeat the stored marker. Items counted 9, 10 and 11
            // are all written as "9."; readers count on from the first, and the marker width, and
            // so the indent, stays the same.
            Lists.Markers.resize(std::size_t(level) + 1);
            text = Lists.Markers.back();
        }
        Lists.PrevListNo = listNo;
        Lists.PrevLevel = level;
        return Spaces(indent) + text;
    }

    /// A paragraph outside any list follows: an open list ends with an empty line.
    void EndList()
    {
        if (Lists.PrevListNo >= 0)
            WriteLineEnd();
        // Resets the whole state, including the marker pair, so the next list starts again with
        // "." and "*".
        Lists = ListState();
    }

    void WriteReferences()
    {
        // Nested saves and single-line output leave the references unwritten; only a save at level
        // 0 puts them out, after all its paragraphs.
        if (Ctx.Level != 0 || Ctx.SingleLine)
            return;
        TQXStringList& references = *Ctx.References;
        references.SetCaseSensitive(false);
        // Sorting fixes the output order regardless of the order in which the references were
        // gathered. The list is changed in place.
        references.Sort();
        for (int i = 0; i < references.Count(); ++i) {
            WriteLineEnd();
            Write(references.Get(i));
            WriteLineEnd();
        }
    }

    void WriteParagraph(int& i, int startOffs, int lastItemNo, int endOffs);
};

/// The state of one paragraph while it is written.
struct ParagraphWriter {
    MarkdownWriter& W;
    TQXMarkdownSavingData& Ctx;
    bool ListPara = false;
    bool QuotePara = false;
    int OutlineLevel = 0;
    // Text collected but not yet written. While a link is open it holds only that link's text.
    TQXUnicodeString CurS;
    // The emphasis still open at the end of CurS; it has to be closed before the text is finished.
    fw::TFontStyles CurFontStyle;
    TQXUnicodeString LinkTarget;
    TQXUnicodeString LinkHint;
    bool LinkOpen = false;
    TQXUnicodeString Marker; ///< With its trailing space; empty outside lists.
    int TextIndent = 0;
    // Length of the text already on the current output line, since links and the text before them
    // are written as separate pieces of one line.
    int Column = 0;
    int LongestLine = 1;
    // Becomes false after the first hard break, so the list marker is not repeated on later lines.
    bool FirstLine = true;
    // Tracked apart from the next flag because text is appended before it is written: the buffer
    // may be past the section start while nothing has reached the stream.
    bool IsParaSectionStartWrite = true;
    bool IsParaSectionStartAppend = true;

    /// Writes a piece of the paragraph as one or more output lines.
    void WriteText(TQXUnicodeString text, bool endsLine, bool nonSpaceAfter)
    {
        TQXMarkdownSavingData::EncodeLineBeforeSplitting(text, nonSpaceAfter);
        TQXMarkdownSavingData::LineCursor s{std::move(text)};
        const bool compact = Ctx.Options.Has(qxmdsoCompact);
        const bool quoteFirst = Ctx.Options.Has(qxmdsoListInBlockQuote);
        const bool hasMarker = !Marker.empty();
        bool firstOfPiece = true;
        int lastLength = 0;
        // The body runs at least once, so a paragraph with no text still writes its marker, quote
        // sign and line end.
        do {
            TQXUnicodeString prefix;
            bool quote = false;
            if (firstOfPiece) {
                // The first line carries the marker. After a hard break the text is indented to
                // line up with it, except in compact mode, where Markdown accepts continuation
                // lines without indent.
                if (FirstLine && hasMarker && IsParaSectionStartWrite)
                    prefix = Marker;
                else if (hasMarker && !FirstLine && !compact && IsParaSectionStartWrite)
                    prefix = Spaces(TextIndent);
                quote = QuotePara && IsParaSectionStartWrite && (FirstLine || !compact);
            } else {
                if (hasMarker && !compact)
                    prefix = Spaces(TextIndent);
                quote = QuotePara && !compact;
                Column = 0;
            }
            // Room on the line used up before the text begins. For a quoted list item with marker
            // "1. " this is 0 + 3 + 2 = 5.
            const int taken = Column + (prefix.empty() ? 0 : TextIndent) + (quote ? 2 : 0);
            TQXUnicodeString line;
            Ctx.ExtractFirstLine(s, line, taken, OutlineLevel, hasMarker);
            // A line ends either because the caller asked for it or because wrapping left more
            // text to write.
            const bool due = endsLine || !s.Empty();
            // Nothing is left to add to a line already begun, so no prefix may be written; at most
            // the line is ended.
            if (line.empty() && Column > 0) {
                if (due)
                    W.WriteLineEnd();
                lastLength = 0;
            } else {
                Ctx.EncodeLineBeforeSaving(line, OutlineLevel, hasMarker, !(firstOfPiece && !line.empty()),
                    IsParaSectionStartWrite && firstOfPiece, endsLine && s.Empty());
                LongestLine = std::max(LongestLine, Column + static_cast<int>(line.size()));
                TQXUnicodeString out;
                if (quote && quoteFirst)
                    out += u"> ";
                out += prefix;
                if (quote && !quoteFirst)
                    out += u"> ";
                out += line;
                W.Write(out);
                if (due)
                    W.WriteLineEnd();
                lastLength = static_cast<int>(line.size());
            }
            firstOfPiece = false;
        } while (!s.Empty());
        // Wrapping set Column to 0 for the later lines, so the sum is then the length of the last
        // line only.
        Column = endsLine ? 0 : Column + lastLength;
    }

    /// Writes the open link with its text; false when none was open.
    bool CloseHyperlink()
    {
        if (!LinkOpen)
            return false;
        // Emphasis opened in the link text has to be closed before the bracket, or its markers
        // would overlap the link.
        TQXMarkdownSavingData::FinalizeFormatting(CurS, CurFontStyle);
        // In angle brackets the target may contain spaces and parentheses without ending the link
        // early.
        TQXUnicodeString link = u"[" + CurS + u"](<" + LinkTarget + u">";
        if (!LinkHint.empty())
            link += TQXUnicodeString(1, char16_t(1)) + u"\"" + LinkHint + u"\"";
        link += u")";
        // The line stays open, because more text of the paragraph may follow the link.
        WriteText(link, false, true);
        IsParaSectionStartWrite = false;
        LinkOpen = false;
        LinkTarget.clear();
        LinkHint.clear();
        CurS.clear();
        return true;
    }

    void TryOpenHyperlink(int itemNo)
    {
        TCustomQXItemInfo* item = W.Doc.GetItem(itemNo);
        // An item that is no link ends the open one, so its text does not land inside the
        // brackets.
        if (!W.Style || !item->GetBoolValueEx(qxbpJump, W.Style)) {
            CloseHyperlink();
            return;
        }
        TQXUnicodeString target, hint;
        // An assigned handler supplies both target and hint; without one the item's tag is the
        // target and there is no hint. An empty target makes the item plain text.
        TQXDataRootEvents* events = W.Doc.GetRootEvents();
        if (events && events->IsOnWriteHyperlinkAssigned())
            events->WriteHyperlink(W.Doc.FFirstJumpNo + item->JumpID, &W.Doc, itemNo, qxsfMarkdown, target, hint);
        else
            target = item->Tag;
        if (target.empty()) {
            CloseHyperlink();
            return;
        }
        if (!W.Doc.GetOptions().Has(qxoPercentEncodedURL))
            target = QX_EncodeURL(target);
        TQXMarkdownSavingData::Encode(target, true);
        TQXMarkdownSavingData::Encode(hint, true);
        // Adjacent items with the same target and hint share one link, so a link with one bold
        // word stays whole. The comparison comes after encoding because the stored values are
        // encoded too.
        if (LinkOpen && target == LinkTarget && hint == LinkHint)
            return;
        // Pending plain text must be written before the link opens, since everything in CurS
        // becomes link text on closing.
        if (!CloseHyperlink() && !CurS.empty()) {
            WriteText(CurS, false, true);
            IsParaSectionStartWrite = false;
        }
        CurS.clear();
        LinkOpen = true;
        LinkTarget = std::move(target);
        LinkHint = std::move(hint);
    }

    /// A line break inside the paragraph, or in single-line mode a new paragraph.
    void BreakLine()
    {
        TQXMarkdownSavingData::FinalizeFormatting(CurS, CurFontStyle);
        if (Ctx.SingleLine || (ListPara && OutlineLevel >= 1 && OutlineLevel <= 6)) {
            // The break cannot be written: the paragraph must stay one Markdown line.
            CloseHyperlink();
            CurS += Ctx.Options.Has(qxmdsoUseBR) ? u"<br>" : u" ";
            return;
        }
        const bool closed = CloseHyperlink();
        // A backslash at the line end is Markdown's hard break. An ATX heading cannot continue on
        // a second line, so there it is left out.
        if (!Ctx.UseATXHeadingFor(OutlineLevel, ListPara))
            CurS += u"\\";
        // After a link that left no pending text, only the line end is missing.
        if (!CurS.empty() || !closed)
            WriteText(CurS, true, false);
        else
            W.WriteLineEnd();
        // The next line counts as a new section start and so gets its indent and quote sign again.
        Column = 0;
        FirstLine = false;
        IsParaSectionStartWrite = true;
        IsParaSectionStartAppend = true;
        CurS.clear();
    }
};

// On entry i is the first item; on return it is the last one written, so the caller's increment
// reaches the next paragraph. The start offset applies only to the first item and the end offset
// only to lastItemNo. In single-line mode one call takes the whole range.
void MarkdownWriter::WriteParagraph(int& i, int startOffs, int lastItemNo, int endOffs)
{
    ParagraphWriter p{*this, Ctx};
    const int first = i;
    p.ListPara = Doc.GetItem(first)->StyleNo == qxikListMarker;
    p.QuotePara = !Ctx.SingleLine && IsBlockQuote(first);
    p.OutlineLevel = OutlineLevelOf(first);

    int last = first;
    while (last < lastItemNo && (Ctx.SingleLine || !StartsParagraph(last + 1)))
        ++last;

    // The part of item k that is written, as offsets from and up to before; none when it is left out.
    auto partOf = [&](int k) -> std::optional<std::pair<int, int>> {
        TCustomQXItemInfo* item = Doc.GetItem(k);
        const bool isText = Doc.GetActualStyle(item) >= 0;
        const int offs1 = k == first ? startOffs : Doc.GetOffsBeforeItem(k);
        const int fullEnd = Doc.GetOffsAfterItem(k);
        const int offs2 = k == lastItemNo ? endOffs : fullEnd;
        // An empty text item is kept even though its range is empty; it stands for an empty
        // paragraph or line.
        const bool emptyText = isText && item->ItemText.empty();
        // A range that merely touches an item takes nothing from it: one ending at offset 1 of a
        // text item, or at 0 of another item, leaves that item out.
        if (!emptyText && (offs1 >= fullEnd || offs2 <= (isText ? 1 : 0) || offs1 >= offs2))
            return std::nullopt;
        if (IsHidden(k))
            return std::nullopt;
        return std::pair{offs1, offs2};
    };

    // The list state follows the first item also when that item is left out; a paragraph that starts with
    // hidden text would otherwise be read back as part of the list before it.
    if (!Ctx.SingleLine) {
        if (partOf(first)) {
            p.Marker = GetListMarker(first, p.QuotePara);
            if (!p.Marker.empty()) {
                p.Marker += u" ";
                // Counts the outer indent, the marker and the space: "*" indented by 3 gives 5,
                // the column where continuation lines start.
                p.TextIndent += static_cast<int>(p.Marker.size());
            }
        } else {
            p.ListPara = false;
            EndList();
        }
    }

    for (int k = first; k <= last; ++k) {
        const auto part = partOf(k);
        if (!part)
            continue;
        const auto [offs1, offs2] = *part;
        TCustomQXItemInfo* item = Doc.GetItem(k);
        const bool isText = Doc.GetActualStyle(item) >= 0;
        // Comes before the link check and the append, because the break belongs after the text
        // collected so far. Items left out above do not produce their break either.
        if (k > first && (item->GetBR() || (Ctx.SingleLine && StartsParagraph(k))))
            p.BreakLine();
        // Has to precede the append: it may flush CurS, and the item's text must go into the
        // buffer after that.
        p.TryOpenHyperlink(k);
        bool shouldEncode = false;
        TQXUnicodeString text = isText ? GetTextStr(k, offs1, offs2, shouldEncode) : GetNonTextStr(k, shouldEncode);
        Ctx.AppendString(p.CurS, text, p.CurFontStyle, GetItemFontStyle(k, p.OutlineLevel, p.QuotePara), shouldEncode,
            p.IsParaSectionStartAppend);
        // The section start outlives only the marker item that opens a list paragraph, so the text
        // right after the marker is still treated as the beginning of a line.
        if (item->GetSameAsPrev() || item->GetBR() || p.Marker.empty() || k > first)
            p.IsParaSectionStartAppend = false;
    }

    TQXMarkdownSavingData::FinalizeFormatting(p.CurS, p.CurFontStyle);
    if (p.LinkOpen) {
        p.CloseHyperlink();
        // Closing a link leaves the output line open, so it is ended here.
        if (!Ctx.SingleLine)
            WriteLineEnd();
    } else
        p.WriteText(p.CurS, !Ctx.SingleLine, false);

    if (!Ctx.SingleLine) {
        // A heading underlined in Setext style needs its longest line, which is known only now
        // that the text has been written.
        TQXUnicodeString underline = Ctx.GetSetextHeadingString(p.OutlineLevel, p.LongestLine, p.ListPara);
        if (!underline.empty()) {
            if (p.QuotePara)
                Write(u"> ");
            Write(underline);
            WriteLineEnd();
        }
    }
    i = last;
}

} // namespace

bool TCustomQXData::SaveMarkdownToStream(
    fw::TStream& stream, const TQXUnicodeString& path, bool selectionOnly, TQXCodePage codePage)
{
    TQXDataRootProperties* root = GetRootProperties();
    fw::Owned<TQXMarkdownProperties> defaults;
    const TQXMarkdownProperties* properties = root ? root->GetMarkdownProperties() : nullptr;
    if (!properties) {
        // The local object owns the default settings; being declared before savingData, it
        // outlives it.
        defaults = fw::Make<TQXMarkdownProperties>();
        properties = defaults.get();
    }
    TQXMarkdownSavingData savingData(*properties);
    savingData.Path = path;
    if (codePage == UTF16CodePage)
        return DoSaveMarkdownToStream(stream, savingData, selectionOnly);
    TQXMemoryStream memory;
    const bool result = DoSaveMarkdownToStream(memory, savingData, selectionOnly);
    // Writing left the position at the end; the conversion has to read from the start.
    memory.SetPosition(0);
    QXU_UnicodeStreamToAnsiStream(memory, stream, codePage);
    return result;
}

bool TCustomQXData::SaveMarkdown(const TQXUnicodeString& fileName, bool selectionOnly, TQXCodePage codePage)
{
    // The pictures written beside a file that failed would be left without it.
    TQXPictureFilesMade pictures;
    bool saved = false;
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmCreate);
        saved = SaveMarkdownToStream(stream, QXExtractFilePathW(fileName), selectionOnly, codePage);
        // Closed inside the try block so that an exception from closing also counts as a failed
        // save; saved may already be true then, hence the reset in the handler.
        stream.Close();
    } catch (const std::exception&) {
        saved = false;
    }
    if (!saved)
        pictures.Remove();
    return saved;
}

bool TCustomQXData::DoSaveMarkdownToStream(fw::TStream& stream, TQXMarkdownSavingData& savingData, bool selectionOnly)
{
    if (!selectionOnly)
        DoBeforeSaving();
    // When the selection lies in another document object, the call is passed to it with the same
    // stream and settings.
    if (selectionOnly)
        if (TCustomQXData* chosen = GetChosenQXData())
            return chosen->DoSaveMarkdownToStream(stream, savingData, selectionOnly);

    int startItemNo = -1, endItemNo = -1, startOffs = 0, endOffs = 0;
    TQXPaintItemPart* startPart = nullptr;
    TQXPaintItemPart* endPart = nullptr;
    TCustomQXItemInfo* selectedItem = nullptr;
    QXFGetLimits(
        GetQXFSaveScope(selectionOnly), startItemNo, endItemNo, startOffs, endOffs, startPart, endPart, selectedItem);
    // An empty range counts as success, with nothing written.
    if (selectedItem || startItemNo < 0 || startItemNo > endItemNo
        || (startItemNo == endItemNo && startOffs >= endOffs))
        return true;

    MarkdownWriter writer(*this, stream, savingData);
    int progress = 0;
    const int progressMax = endItemNo - startItemNo;
    // Only the outermost save reports progress; nested ones would restart the host's display.
    const bool progressStarted = savingData.Level == 0 && SaveProgressInit(progress, progressMax, qxloMarkdownWrite);
    try {
        bool firstPara = true;
        for (int i = startItemNo; i <= endItemNo; ++i) {
            // A range that starts inside a paragraph writes the rest of that paragraph.
            if (i != startItemNo && !writer.StartsParagraph(i))
                continue;
            int paraEnd = i;
            while (paraEnd < endItemNo && !writer.StartsParagraph(paraEnd + 1))
                ++paraEnd;
            // A paragraph with nothing but hidden items is skipped whole, so it leaves no empty
            // line and does not end an open list.
            bool allHidden = true;
            for (int k = i; k <= paraEnd && allHidden; ++k)
                allHidden = writer.IsHidden(k);
            if (allHidden) {
                i = paraEnd;
                continue;
            }
            // Paragraphs are separated by an empty line. After a list paragraph it is left to
            // GetListMarker and EndList, which know whether the list goes on; writing it here too
            // would double it.
            if (!firstPara && writer.Lists.PrevListNo == -1)
                writer.WriteLineEnd();
            const int offs = firstPara ? startOffs : GetOffsBeforeItem(i);
            firstPara = false;
            writer.WriteParagraph(i, offs, endItemNo, endOffs);
            if (progressStarted)
                SaveProgressRun(progress, i - startItemNo + 1, progressMax, qxloMarkdownWrite);
        }
        writer.WriteReferences();
    } catch (...) {
        // The progress display is closed on failure as well, before the exception goes on to the
        // caller.
        if (progressStarted)
            SaveProgressDone(qxloMarkdownWrite);
        throw;
    }
    if (progressStarted)
        SaveProgressDone(qxloMarkdownWrite);
    return true;
}

} // namespace folian
