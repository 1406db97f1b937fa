// Text items, hyperlinks, the host's paragraph markup and the ids of items, as both writers and the
// items write them.

#include "formats/html/fmxQXHtmlWriter.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwFormat.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.h"

namespace folian {

// The host's code is converted to the output encoding but not escaped, so it must be finished
// markup. Without root events, or when the host gives nothing, the result is empty, and callers
// such as ParaCode write it without testing.
TQXAnsiString TCustomQXData::GetParaHTMLCode2(
    TCustomQXData* qxData, int itemNo, bool paraStart, bool cssVersion, TQXHTMLEncoding encoding, TQXStyle& style)
{
    TQXDataRootEvents* events = GetRootEvents();
    if (!events)
        return {};
    TQXUnicodeString code = events->GetParaHTMLCode(qxData, itemNo, paraStart, cssVersion);
    return code.empty() ? TQXAnsiString() : StringToHTMLStringW(code, encoding, style);
}

bool QXIsScriptURL(fw::UnicodeView url)
{
    std::size_t start = 0;
    while (start < url.size() && url[start] <= u' ')
        ++start;
    // Enough of the address to hold the longest prefix tested below, lower-cased.
    std::u16string head;
    // Sixteen characters are just enough: "data:image/jpeg" and "data:image/webp" take 15, and one
    // more is needed for the delimiter tested below. A longer picture type in that list needs a
    // larger limit.
    for (std::size_t i = start; i < url.size() && head.size() < 16; ++i) {
        const char16_t c = url[i];
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        head += c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
    }
    const std::u16string_view h = head;
    if (h.starts_with(u"javascript:") || h.starts_with(u"vbscript:"))
        return true;
    if (!h.starts_with(u"data:"))
        return false;
    for (std::u16string_view picture : {u"image/png", u"image/gif", u"image/jpeg", u"image/webp"}) {
        const std::u16string_view rest = h.substr(5);
        // The type must end here or at a ";" or ",": "data:image/png;base64" passes, while
        // "data:image/pngx" counts as script.
        if (rest.starts_with(picture)
            && (rest.size() == picture.size() || rest[picture.size()] == u';' || rest[picture.size()] == u','))
            return false;
    }
    return true;
}

TQXAnsiString TCustomQXData::GetHTMLATag(int itemNo, fw::ByteView css, TQXHTMLEncoding encoding)
{
    TQXDataRootEvents* events = GetRootEvents();
    TQXStyle* style = GetQXStyle();
    if (!events || !style)
        return {};
    TQXUnicodeString target, extras;
    // The host is asked by JumpID moved by FFirstJumpNo, so 2 with a first number of 10 is
    // reported as 12. Either output may stay empty.
    events->WriteHyperlink(GetItem(itemNo)->JumpID + FFirstJumpNo, this, itemNo, qxsfHTML, target, extras);
    // A script address is left out as safe Markdown renderers do: the "a" without href keeps its text and
    // title but runs nothing when clicked, and an empty href would still reload the page.
    if (QXIsScriptURL(target))
        target.clear();
    // An empty result means that no tag is opened, so a closing tag must depend on it. Extras
    // alone still give an "a" without href.
    if (target.empty() && extras.empty())
        return {};
    TQXAnsiString cssPart = css.empty() ? TQXAnsiString() : " " + TQXAnsiString(css);
    TQXAnsiString extrasPart = extras.empty() ? TQXAnsiString() : " " + StringToHTMLStringW(extras, encoding, *style);
    if (target.empty())
        return fw::Format("<a%s%s>", cssPart, extrasPart);
    TQXUnicodeString href = QX_MakeHTMLURLStr(target);
    if (!GetOptions().Has(qxoPercentEncodedURL))
        href = QX_EncodeURL(href);
    return fw::Format("<a%s href=\"%s\"%s>", cssPart, StringToHTMLStringW(href, encoding, *style), extrasPart);
}

bool TCustomQXData::ShouldSaveTextToHTML(int styleNo)
{
    return ShouldSaveTextToFormat(styleNo, qxteoHTMLCode);
}

// Tells the text encoder whether a blank comes next on the same line. A tab counts as one, since
// without a leader its output begins with a blank; an item that starts a new line does not count.
bool TCustomQXData::NextItemFromSpace(int itemNo)
{
    if (itemNo + 1 >= GetItemCount())
        return false;
    TCustomQXItemInfo* next = GetItem(itemNo + 1);
    if (!next->GetSameAsPrev())
        return false;
    if (next->StyleNo == qxikTab)
        return true;
    if (next->StyleNo < 0)
        return false;
    TQXUnicodeString text = GetItemTextW(itemNo + 1);
    return !text.empty() && text.front() == u' ';
}

TQXAnsiString TCustomQXData::GetTextForHTML(int itemNo, TQXHTMLSavingData& savingData)
{
    TQXStyle* style = GetQXStyle();
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (TQXDataRootEvents* events = GetRootEvents()) {
        TQXUnicodeString text;
        // Text from the host replaces the item's own and skips the escaping below. It is converted
        // with the code page of the item's style.
        if (events->SaveItemToFile(savingData.Path, this, itemNo, qxsfHTML, text))
            return StringToHTMLStringW2(text, savingData.Encoding, GetStyleCodePage(GetItemStyle(itemNo)));
        // The handler may have changed the document, so the pointer taken before the call is not
        // used again.
        item = GetItem(itemNo);
    }
    TQXUnicodeString text = GetItemTextW(itemNo);
    if (text.empty()) {
        // With normal list saving the marker becomes list markup and puts no text on the line, so
        // an empty item behind it still has to give the line its height.
        bool afterListMarker = itemNo > 0 && GetItem(itemNo - 1)->StyleNo == qxikListMarker
            && savingData.ListMarkerSavingType == qxhtmlmstNormal;
        bool lastOfParagraph = itemNo + 1 >= GetItemCount() || GetItem(itemNo + 1)->ParaStart(false);
        // Only an empty item that makes up the whole line becomes a "br". Between other items, an
        // extra break would split the line.
        if ((!item->GetSameAsPrev() || afterListMarker) && lastOfParagraph)
            return "<br" + savingData.GetEndingSlash() + ">";
        return {};
    }
    const TFontInfo& ts = *style->TextStyles()->Items(GetActualTextStyle(item));
    TQXHTMLTextFlags flags{.Raw = ts.Options.Has(qxteoHTMLCode),
        .SpaceFollows = NextItemFromSpace(itemNo),
        .LineStart = IsFromNewLine(itemNo),
        .LineEnd = IsLineEnd(itemNo),
        .KeepSpaces = true,
        .EscapeQuotes = false};
    TQXAnsiString result = QXUnicodeToEncodedHTMLEx(text, flags, savingData.Encoding == qxhtmleUTF8, ts.FontName);
    QXFixEntitiesForXML(savingData, result);
    return result;
}

TQXAnsiString TCustomQXData::GetHTMLImgIdAttr(int itemNo, bool css, TQXHTMLEncoding encoding)
{
    TQXObjectExportProperties props;
    // The order matters: the base version of this call clears Id and Name, so running it second
    // would wipe what GetObjectPropertiesForSaving filled in.
    GetItem(itemNo)->InitAdditionalHTMLProperties(this, itemNo, css, encoding, props);
    GetObjectPropertiesForSaving(itemNo, qxsfHTML, props);
    TQXStyle* style = GetQXStyle();
    if (props.Id.empty() || !style)
        return {};
    // The leading blank is part of the result; GetExtraHTMLImgAttributes cuts it off again.
    return " id=\"" + StringToHTMLStringW(QX_MakeHTMLValueStr(props.Id), encoding, *style) + "\"";
}

} // namespace folian
