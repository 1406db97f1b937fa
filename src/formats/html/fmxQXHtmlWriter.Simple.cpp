// The simplified writer: presentational elements and attributes ("font", "b", "align", "bgcolor" ...)
// and no classes; CSS only for non-text objects when the options force it.

#include "formats/html/fmxQXHtmlWriter.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXBack.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// The state of one `SaveHTMLToStream` call; nested documents have their own.
struct SimpleDocWriter : HTMLDocOutput {
    fw::TAlphaColor color = 0;
    TQXBackgroundProperties* background = nullptr;

    bool paraOpen = false;
    TQXAnsiString paraTag; ///< Of the open paragraph; empty for none.
    bool paraIsItemDiv = false; ///< A "div" around an item that must not stand in a paragraph.
    int listMarkerNo = -1;
    bool liOpen = false;
    bool divBeforeLi = false;
    int cpIndex = 0;
    TQXAnsiString defOpen, defClose; ///< The font tags of text style 0.
    HTMLHeaderFooter hf;

    void Prepare();
    void Opening();
    void Content();
    void Walk();
    void StartParagraph(int i, TCustomQXItemInfo* item);
    void CloseLists();
    void EndListItem(int nextItemNo);
    TQXAnsiString ParaAttributes(const TCustomQXItemInfo& item) const;
    void OpenPara(TCustomQXItemInfo* item);
    void ClosePara(int nextItemNo);
    void SaveItem(int i);
    void WriteContent(int i, TCustomQXItemInfo* item);
    TQXAnsiString TagName(int paraNo, bool noHtmlP, bool hasAttributes) const;
};

void SimpleDocWriter::Prepare()
{
    if (!data.Default0Style) {
        const TFontInfo& normal = *style.TextStyles()->Items(0);
        defOpen = Convert(data.OpenFontTag(normal, normal, false));
        defClose = data.CloseFontTag(normal, normal, false);
    }
    hf = QXPrepareHTMLDocument(doc, data);
}

void SimpleDocWriter::Opening()
{
    if (data.IsXHTML()) {
        XmlDeclaration();
    }
    Write("<html");
    Extra(qx_thms_HtmlAttribute);
    Line(">");
    Line("<head>");
    doc.SaveHTMLHead(stream, data);
    if (!data.ExtraStyles.empty()) {
        Line("<style type=\"text/css\">");
        Line(Convert(data.ExtraStyles));
        Line("</style>");
    }
    Extra(qx_thms_Head);
    Line("</head>");
    Write("<body");
    if (color != 0)
        Write(" bgcolor=" + QX_GetHTMLRGBStr(color, true));
    if (background && background->IsVisible()) {
        TQXUnicodeString location = doc.SaveBackgroundToHTML(background->GetImage(), color, data);
        if (!location.empty()) {
            Write(" background=\"" + Escaped(location) + "\"");
            if (background->Attachment() == qxbatOwner)
                Write(" bgproperties=\"fixed\"");
        }
    }
    Extra(qx_thms_BodyAttribute);
    Line(fw::Format(" leftmargin=%s topmargin=%s rightmargin=%s bottommargin=%s>",
        data.GetIntAttrVal(style.StandardPixelsToHTMLPixels(data.LeftMargin)),
        data.GetIntAttrVal(style.StandardPixelsToHTMLPixels(data.TopMargin)),
        data.GetIntAttrVal(style.StandardPixelsToHTMLPixels(data.RightMargin)),
        data.GetIntAttrVal(style.StandardPixelsToHTMLPixels(data.BottomMargin))));
    Extra(qx_thms_Body);
}

void SimpleDocWriter::Content()
{
    HTMLDocOutput::Content(hf, color, [&] { Walk(); });
}

TQXAnsiString SimpleDocWriter::TagName(int paraNo, bool noHtmlP, bool hasAttributes) const
{
    const TParaInfo& ps = *style.ParaStyles()->Items(paraNo);
    if (ps.IsHeading(6))
        return fw::Format("h%d", ps.OutlineLevel);
    if (noHtmlP)
        return hasAttributes ? "div" : "";
    return FolianSavePInHTML ? "p" : "div";
}

TQXAnsiString SimpleDocWriter::ParaAttributes(const TCustomQXItemInfo& item) const
{
    const TParaInfo& ps = *style.ParaStyles()->Items(item.ParaNo);
    TQXAnsiString result;
    switch (ps.Alignment) {
    case qxaRight:
        result += " align=\"right\"";
        break;
    case qxaCenter:
        result += " align=\"center\"";
        break;
    case qxaJustify:
    case qxaDistribute:
        result += " align=\"justify\"";
        break;
    default:
        break;
    }
    if (ps.BiDiMode == qxbdLeftToRight)
        result += " dir=\"LTR\"";
    else if (ps.BiDiMode == qxbdRightToLeft)
        result += " dir=\"RTL\"";
    if (data.UseCSS() && item.GetPageBreakBefore())
        result += " style=\"break-before: always;\"";
    return result;
}

void SimpleDocWriter::OpenPara(TCustomQXItemInfo* item)
{
    TQXAnsiString attributes = ParaAttributes(*item);
    bool noHtmlP = item->StyleNo != qxikListMarker && item->GetBoolValue(qxbpNoHTML_P);
    paraTag = TagName(item->ParaNo, noHtmlP, !attributes.empty());
    paraIsItemDiv = noHtmlP && !paraTag.empty();
    bool heading = style.ParaStyles()->Items(item->ParaNo)->IsHeading(6);
    TQXAnsiString opening;
    if (!paraTag.empty())
        opening = "<" + paraTag + attributes + ">";
    TQXAnsiString clear = QXHTMLClearAttribute(*item);
    if (!clear.empty())
        opening = fw::Format("<font size=1><br%s%s></font>%s", clear, data.GetEndingSlash(), opening);
    if (paraIsItemDiv)
        opening += "\r\n";
    else if (heading)
        opening += defOpen;
    if (!opening.empty())
        Write(data.Indent + opening);
    paraOpen = true;
}

void SimpleDocWriter::ClosePara(int nextItemNo)
{
    TQXAnsiString closing;
    if (!paraTag.empty()) {
        bool heading = paraTag.size() == 2 && paraTag[0] == 'h';
        closing = heading ? defClose + "</" + paraTag + ">" : "</" + paraTag + ">";
        if (paraIsItemDiv)
            closing = data.Indent + closing;
        Line(closing);
    }
    paraOpen = false;
    paraTag.clear();
    paraIsItemDiv = false;
    ParaCode(nextItemNo, false);
}

void SimpleDocWriter::CloseLists()
{
    HTMLDocOutput::CloseLists(listMarkerNo);
}

void SimpleDocWriter::EndListItem(int nextItemNo)
{
    Line("</li>");
    if (divBeforeLi)
        Line(data.Indent + "</div>");
    divBeforeLi = false;
    data.DecIndent();
    liOpen = false;
    ParaCode(nextItemNo, false);
}

void SimpleDocWriter::StartParagraph(int i, TCustomQXItemInfo* item)
{
    if (liOpen)
        EndListItem(i);
    if (paraOpen)
        ClosePara(i);
    if (i >= doc.GetItemCount())
        return;
    item = doc.GetItem(i);
    auto* marker = item->StyleNo == qxikListMarker ? dynamic_cast<TQXMarkerItemInfo*>(item) : nullptr;
    TQXListLevel* level = marker ? marker->GetLevelInfo(&style) : nullptr;
    if (level && data.ListMarkerSavingType == qxhtmlmstNormal) {
        marker = StartListItem(i, marker, listMarkerNo);
        liOpen = true;
        TQXAnsiString attributes = ParaAttributes(*marker);
        if (!attributes.empty()) {
            Line(data.Indent + "<div" + attributes + ">");
            divBeforeLi = true;
        }
        data.IncLastListIndex();
        TQXAnsiString breakStyle
            = data.UseCSS() && marker->GetPageBreakBefore() ? " style=\"break-before: always;\"" : "";
        TQXAnsiString value = ListValueAttribute(*level, *marker);
        Write(data.Indent + "<li" + breakStyle + value + ">");
        return;
    }
    CloseLists();
    if (item->StyleNo == qxikBreak)
        return;
    ParaCode(i, true);
    if (i < doc.GetItemCount())
        OpenPara(doc.GetItem(i));
}

void SimpleDocWriter::Walk()
{
    HTMLProgress progress(doc, data);
    if (!data.Default0Style)
        Line(data.Indent + defOpen);
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        TCustomQXItemInfo* item = doc.GetItem(i);
        if (!item->GetSameAsPrev()) {
            if (item->GetBR())
                Write(fw::Format("<br%s%s>", QXHTMLClearAttribute(*item), data.GetEndingSlash()));
            else
                StartParagraph(i, item);
        }
        if (i >= doc.GetItemCount())
            break;
        SaveItem(i);
        progress.Step(i + 1);
    }
    int count = doc.GetItemCount();
    if (liOpen) {
        EndListItem(count);
        CloseLists();
    }
    if (paraOpen)
        ClosePara(count);
    CloseLists();
    if (!data.Default0Style)
        Line(data.Indent + defClose);
    QXSaveHTMLTrailer(*this, color, cpIndex);
}

void SimpleDocWriter::WriteContent(int i, TCustomQXItemInfo* item)
{
    TQXUnicodeString text;
    TQXDataRootEvents* events = doc.GetRootEvents();
    if (events && events->SaveItemToFile(data.Path, &doc, i, qxsfHTML, text)) {
        Write(StringToHTMLStringW2(text, data.Encoding, doc.GetItemCodePage(i)));
        return;
    }
    if (i >= doc.GetItemCount())
        return;
    item = doc.GetItem(i);
    if (item->StyleNo < 0)
        item->SaveToHTML(stream, &doc, i, doc.GetItemTextW(i), data);
    else
        Write(doc.GetTextForHTML(i, data));
}

void SimpleDocWriter::SaveItem(int i)
{
    TCustomQXItemInfo* item = doc.GetItem(i);
    doc.SaveHTMLCheckpoint(stream, item->Checkpoint, cpIndex, data);
    TQXAnsiString aTag;
    TQXAnsiString hint;
    if (item->GetBoolValueEx(qxbpJump, &style)) {
        aTag = doc.GetHTMLATag(i, {}, data.Encoding);
        Write(aTag);
    } else if (!item->GetBoolValue(qxbpSavesHintToHTML)) {
        TQXUnicodeString h;
        item->GetExtraStrProperty(qxespHint, h);
        hint = Convert(QX_GetHintStr(qxsfHTML, h));
        QXFixEntitiesForXML(data, hint);
    }
    item = doc.GetItem(i);
    if (item->StyleNo < 0 && item->GetAssociatedTextStyleNo() < 0) {
        WriteContent(i, item);
        if (item->StyleNo == qxikBreak)
            Write("\r\n");
    } else {
        int styleNo = doc.GetActualTextStyle(item);
        if (styleNo < 0 || styleNo >= style.TextStyles()->Count())
            styleNo = 0;
        if (doc.ShouldSaveTextToHTML(styleNo)) {
            if (!hint.empty())
                Write("<span " + hint + ">");
            const TFontInfo& ts = *style.TextStyles()->Items(styleNo);
            const TFontInfo& normal = *style.TextStyles()->Items(0);
            if (styleNo != 0)
                Write(Convert(data.OpenFontTag(ts, normal, true)));
            WriteContent(i, item);
            if (styleNo != 0)
                Write(data.CloseFontTag(ts, normal, true));
            if (!hint.empty())
                Write("</span>");
        }
    }
    if (!aTag.empty())
        Write("</a>");
}

} // namespace

bool TCustomQXData::SaveHTMLToStream(fw::TStream& stream, fw::TAlphaColor color, TQXBackgroundProperties* background,
    TQXHTMLSavingData& savingData, TQXHTMLSavingPart part)
{
    return QXSaveHTMLDocument<SimpleDocWriter>(*this, stream, color, background, savingData, part, false);
}

} // namespace folian
