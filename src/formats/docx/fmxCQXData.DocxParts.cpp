// The DOCX parts that describe a document rather than hold its content: numbering, font table, styles,
// settings, core properties and the note properties.

#include "formats/docx/fmxQXDocX.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "document/fmxQXNote.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

// Turns a document's styles, lists and parameters into XML, written straight to the caller's
// stream. The numbering code walks the lists three times: for picture bullets, for abstract lists,
// and for the numbers that paragraphs refer to. It leaves those numbers in the shared saving data,
// where the document writer looks them up, so it has to run before the content is written. Style
// ids are positions in the template collection, with a "c" in front for character styles. The root
// events can add code of their own to the lists, styles, settings and core properties.
constexpr fw::ByteView kXMLDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
constexpr fw::ByteView kNotePartPrefixes[] = {"ve", "o", "r", "m", "v", "wp", "w10", "w", "wne"};

/// The level of a list that has picture bullets of its own.
bool HasPictureBullet(const TQXListLevel& level)
{
    if (level.ListType == qxlstPicture)
        return level.PictureAsIs() && level.PictureAsIs()->Graphic();
    if (level.ListType == qxlstImageList) {
        // The index must point into the list: with 3 images, 0 to 2 pass, while -1, 3 or a missing
        // image list give false.
        const fw::TImageList* images = level.ImageList.Get();
        return images && level.ImageIndex >= 0 && level.ImageIndex < images->Count();
    }
    return false;
}

// Types without a case, the bullet and picture ones among them, fall to "bullet". SaveLevel relies
// on this for a picture level that has no usable image, which it writes as a bullet with empty
// text.
const char* LevelNumFormat(TQXListType type)
{
    switch (type) {
    case qxlstDecimalLeadingZero:
        return "decimalZero";
    case qxlstLowerAlpha:
        return "lowerLetter";
    case qxlstUpperAlpha:
        return "upperLetter";
    case qxlstLowerRoman:
        return "lowerRoman";
    case qxlstUpperRoman:
        return "upperRoman";
    case qxlstDecimal:
    case qxlstLowerGreek:
    case qxlstImageListCounter:
        return "decimal";
    default:
        return "bullet";
    }
}

const char* LevelAlign(TQXMarkerAlignment alignment)
{
    return alignment == qxmaRight ? "right" : alignment == qxmaCenter ? "center" : "left";
}

/// The level text: the bullet, or the format string with the placeholder of level k as "%" and k + 1; "?"
/// for a format string that cannot be formatted.
/// Lower greek is written as the other numbered levels, so that its markers keep their numbers.
TQXAnsiString LevelText(const TQXListLevel& level)
{
    switch (level.ListType) {
    case qxlstBullet:
        return QX_MakeOOXMLStrW(level.FormatString);
    case qxlstUnicodeBullet:
        return QX_MakeOOXMLStrW(level.FormatStringW);
    case qxlstPicture:
    case qxlstImageList:
        return {};
    default:
        break;
    }
    // A pattern that cannot be formatted shows "?" as its markers, and is written so.
    TQXUnicodeString s = u"?";
    // Each placeholder is filled with an OOXML level code instead of a number: "%s." takes the
    // first argument and becomes "%1.". Nine codes cover the nine levels that Word knows, and the
    // "?" arguments answer for deeper ones. On a conversion error the assignment does not happen
    // and s keeps its "?".
    try {
        s = fw::Format(fw::UnicodeView(level.FormatString), u"%1", u"%2", u"%3", u"%4", u"%5", u"%6", u"%7", u"%8",
            u"%9", u"?", u"?", u"?");
    } catch (const fw::EConvertError&) {
    }
    return QX_MakeOOXMLStrW(s);
}

const char* SeqFormatName(TQXSeqType type)
{
    switch (type) {
    case qxseqLowerAlpha:
        return "lowerLetter";
    case qxseqUpperAlpha:
        return "upperLetter";
    case qxseqLowerRoman:
        return "lowerRoman";
    case qxseqUpperRoman:
        return "upperRoman";
    default:
        return "decimal";
    }
}

/// The writer of the numbering part.
struct NumberingWriter {
    TCustomQXData& doc;
    fw::TStream& stream;
    TQXDocXSavingData& data;
    TQXStyle& style;
    bool useTemplates = false;

    void Write(fw::ByteView s) { stream.WriteBytes(s); }
    // Asks the host for code to put into a list or a level. index1 is the list's position and
    // index2 the level, or -1 for the list as a whole; without root events the result is empty.
    TQXAnsiString ExtraCode(fw::TObject* obj, int index1, int index2)
    {
        TQXDataRootEvents* events = doc.GetRootEvents();
        return events ? events->GetExtraDocXCode(qx_docxs_ListStyle, obj, index1, index2) : TQXAnsiString();
    }
    void SaveNumPics();
    void WriteNumPic(int& counter, const TQXAnsiString& relId, int widthPx, int heightPx);
    void SaveListTable();
    void SaveLevel(TQXListInfo& list, int listNo, const TQXListLevel& level, int ilvl, int picId);
    void SaveListOverrideTable(TCustomQXData* const (&docs)[7]);
};

// Writes one picture bullet and moves the counter on. The counter is the bullet's id and also
// keeps shape ids and titles distinct, so the first bullet has id 0 and shape "numpic0". Pixel
// sizes are turned into style units before GetCSSSize makes a CSS length of them.
void NumberingWriter::WriteNumPic(int& counter, const TQXAnsiString& relId, int widthPx, int heightPx)
{
    Write(fw::Format("<w:numPicBullet w:numPicBulletId=\"%d\"><w:pict><v:shape id=\"numpic%d\" "
                     "style=\"width:%s;height:%s\" o:bullet=\"t\"><v:imagedata r:id=\"%s\" o:title=\"numpic%d\"/>"
                     "</v:shape></w:pict></w:numPicBullet>",
        counter, counter, style.GetCSSSize(style.StandardPixelsToUnits(widthPx)),
        style.GetCSSSize(style.StandardPixelsToUnits(heightPx)), relId, counter));
    ++counter;
}

void NumberingWriter::SaveNumPics()
{
    TQXListInfos& lists = *style.ListStyles();
    int counter = 0;
    for (int n = 0; n < lists.Count(); ++n) {
        TQXListLevelCollection& levels = *lists.Items(n)->Levels();
        for (int i = 0; i < levels.Count(); ++i) {
            TQXListLevel& level = *levels.Items(i);
            if (!HasPictureBullet(level))
                continue;
            if (level.ListType == qxlstPicture) {
                const TQXGraphicFM& original = *level.PictureAsIs()->Graphic();
                // The conversion may give nothing, and then the original is written. A converted
                // graphic is owned by this pointer and has to live until the bullet is written,
                // since graphic refers to it.
                fw::Owned<TQXGraphicFM> converted = QXDocXConvertGraphic(original);
                const TQXGraphicFM& graphic = converted ? *converted : original;
                data.HasNumPics = true;
                ++data.ImageIndex;
                const TQXAnsiString fileName
                    = fw::Format("img%d.%s", data.ImageIndex, QXGraphicHandler().GetGraphicExt(&graphic));
                std::vector<TQXAnsiString>& images = data.CurCatalog().Images;
                images.push_back(fileName);
                data.AddGraphic(graphic, fileName);
                // The relation id is the image's place in the current catalog, counted from 1
                // after the push above: the third image is "prId3".
                WriteNumPic(counter, fw::Format("prId%d", int(images.size())), graphic.Width(), graphic.Height());
                continue;
            }
            float width = float(level.ImageWidth > 0 ? style.GetAsStandardPixels(level.ImageWidth) : 16);
            float height = float(level.ImageHeight > 0 ? style.GetAsStandardPixels(level.ImageHeight) : 16);
            style.GetGraphicInterface().GetImageListSize(
                level.ImageList.Get(), level.ImageIndex, float(style.UnitsPixelsPerInch()), width, height);
            TQXAnsiString fileName, relId;
            const int w = std::max(1, fw::Round(width)), h = std::max(1, fw::Round(height));
            data.AddImageListImage(level.ImageList.Get(), level.ImageIndex, w, h, fileName, relId);
            if (relId.empty())
                continue;
            data.HasNumPics = true;
            WriteNumPic(counter, relId, w, h);
        }
    }
}

void NumberingWriter::SaveLevel(TQXListInfo& list, int listNo, const TQXListLevel& level, int ilvl, int picId)
{
    // A picture bullet still needs a format and a text, hence "bullet" and "*"; Word shows the
    // image named by w:lvlPicBulletId in place of the text.
    if (HasPictureBullet(level))
        Write(fw::Format("<w:lvl w:ilvl=\"%d\"><w:numFmt w:val=\"bullet\"/><w:lvlPicBulletId w:val=\"%d\"/>"
                         "<w:lvlText w:val=\"*\"/><w:lvlJc w:val=\"%s\"/>",
            ilvl, picId, LevelAlign(level.MarkerAlignment)));
    else {
        Write(
            fw::Format("<w:lvl w:ilvl=\"%d\"><w:numFmt w:val=\"%s\"/><w:lvlText w:val=\"%s\"/><w:lvlJc w:val=\"%s\"/>",
                ilvl, LevelNumFormat(level.ListType), LevelText(level), LevelAlign(level.MarkerAlignment)));
        if (level.HasNumbering())
            Write(QX_GetXMLIntPropElement("start", level.StartFrom));
        if (level.Options.Has(qxloLegalStyleNumbering))
            Write("<w:isLgl/>");
        // By default a level starts anew after a higher one. The value 0 turns this off, so it is
        // written for levels that must count on.
        if (!level.Options.Has(qxloLevelReset))
            Write("<w:lvlRestart w:val=\"0\"/>");
    }
    Write(ExtraCode(&list, listNo, ilvl));
    const int left = style.GetAsTwips(level.LeftIndent);
    // The first-line indent is relative to the left indent, and its sign picks the attribute. Left
    // 720 and marker 360 twips give -360, written as left 720 and hanging 360; a marker at 1080
    // gives firstLine 360.
    const int first = style.GetAsTwips(level.MarkerIndent - level.LeftIndent);
    // The tab stands inside w:tabs: a lone w:tab is no paragraph property.
    Write(fw::Format(
        "<w:pPr><w:ind w:left=\"%d\" w:%s=\"%d\"/><w:tabs><w:tab w:val=\"num\" w:pos=\"%d\"/></w:tabs></w:pPr>", left,
        first < 0 ? "hanging" : "firstLine", std::abs(first), style.GetAsTwips(level.FirstIndent + level.LeftIndent)));
    if (level.UsesFont() && level.FontAsIs()) {
        const TQXAnsiString font = QX_GetOOXMLFontStr(*level.FontAsIs(), useTemplates);
        if (!font.empty())
            Write("<w:rPr>" + font + "</w:rPr>");
    }
    Write("</w:lvl>");
}

void NumberingWriter::SaveListTable()
{
    TQXListInfos& lists = *style.ListStyles();
    int picId = 0;
    for (int n = 0; n < lists.Count(); ++n) {
        TQXListInfo& list = *lists.Items(n);
        TQXListLevelCollection& levels = *list.Levels();
        const int count = levels.Count();
        // The numbered levels decide the type: a lone level is "singleLevel", all or none numbered
        // is "multilevel", and a mix such as 2 of 3 is "hybridMultilevel".
        int numbered = 0;
        for (int i = 0; i < count; ++i)
            if (levels.Items(i)->HasNumbering())
                ++numbered;
        const char* type = count == 1                           ? "singleLevel"
            : count > 1 && (numbered == 0 || numbered == count) ? "multilevel"
                                                                : "hybridMultilevel";
        Write(fw::Format("<w:abstractNum w:abstractNumId=\"%d\">", n));
        Write(QX_GetXMLStrPropElement("multiLevelType", type));
        Write(ExtraCode(&list, n, -1));
        // A list of several levels is filled up to nine, the number Word works with, by repeating
        // its last one: with 3 levels, positions 3 to 8 copy level 2. A marker on a deeper level
        // thus still finds a definition. A single level stays alone, as its type says.
        const int written = count <= 1 ? count : 9;
        for (int i = 0; i < written; ++i) {
            const bool own = i < count;
            const TQXListLevel& level = *levels.Items(own ? i : count - 1);
            int id = picId;
            // picId is the next id to give out. An own level takes it and moves it on, while a
            // repeated last level reuses the id just given: after own ids 0 and 1, picId is 2 and
            // the copies use 1.
            if (HasPictureBullet(level)) {
                if (own)
                    ++picId;
                else
                    id = picId - 1;
            }
            SaveLevel(list, n, level, i, id);
        }
        Write("</w:abstractNum>");
    }
}

// Writes the w:num elements that paragraphs point to: one for each list, followed by one for each
// marker that restarts its counting. Both kinds are recorded in the saving data for
// WriteParaProps.
void NumberingWriter::SaveListOverrideTable(TCustomQXData* const (&docs)[7])
{
    TQXListInfos& lists = *style.ListStyles();
    // One walk over the markers of every document, bucketed by list.
    std::vector<std::vector<TQXMarkerItemInfo*>> restarts(static_cast<std::size_t>(lists.Count()));
    for (TCustomQXData* d : docs) {
        if (!d || d->IsEmpty())
            continue;
        TQXMarkerList* markers = d->GetMarkers(false);
        if (!markers)
            continue;
        for (int i = 0; i < markers->Count(); ++i) {
            TQXMarkerItemInfo* marker = markers->Items(i);
            // A marker without a restart uses the number of its list and needs none of its own.
            // The range tests keep the index into restarts valid.
            if (marker->Reset && marker->Level >= 0 && marker->ListNo >= 0 && marker->ListNo < lists.Count())
                restarts[static_cast<std::size_t>(marker->ListNo)].push_back(marker);
        }
    }
    // Numbers begin at 1 because 0 means no list, both in w:numId and in WriteParaProps. If list 0
    // has two restarting markers, it takes 1, 2 and 3, and list 1 begins at 4.
    int numId = 1;
    data.ListOverrideOffsetsList2.assign(restarts.size(), 0);
    for (int n = 0; n < lists.Count(); ++n) {
        data.ListOverrideOffsetsList2[static_cast<std::size_t>(n)] = numId;
        Write(fw::Format("<w:num w:numId=\"%d\"><w:abstractNumId w:val=\"%d\"/></w:num>", numId++, n));
        for (TQXMarkerItemInfo* marker : restarts[static_cast<std::size_t>(n)]) {
            data.SetRestartNumId(marker, numId);
            // The level is cut to 8, the last one that SaveListTable writes; WriteParaProps limits
            // the paragraph's level in the same way.
            Write(fw::Format("<w:num w:numId=\"%d\"><w:abstractNumId w:val=\"%d\"/><w:lvlOverride w:ilvl=\"%d\">"
                             "<w:startOverride w:val=\"%d\"/></w:lvlOverride></w:num>",
                numId++, n, std::min(marker->Level, 8), marker->StartFrom));
        }
    }
}

} // namespace

// Writes the whole numbering part, or nothing when the document has no style. Headers and footers
// may be null; they are needed here because their markers can restart lists too, and all these
// documents share one set of numbers.
void TCustomQXData::SaveOOXMLListTable(fw::TStream& stream, TQXDocXSavingData& savingData, TCustomQXData* header,
    TCustomQXData* footer, TCustomQXData* firstPageHeader, TCustomQXData* firstPageFooter,
    TCustomQXData* evenPagesHeader, TCustomQXData* evenPagesFooter)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return;
    const TQXDocXPart savedPart = savingData.CurPart;
    savingData.CurPart = qxdocxpNumbering;
    fw::ScopeGuard restore([&] { savingData.CurPart = savedPart; });
    TQXDataRootProperties* props = GetRootProperties();
    NumberingWriter w{*this, stream, savingData, *style};
    w.useTemplates = props && props->UseStyleTemplates;
    w.Write(kXMLDeclaration);
    w.Write(fw::Format("<w:numbering %s>", QX_MakeXMLNSList(kNotePartPrefixes)));
    w.SaveNumPics();
    w.SaveListTable();
    TCustomQXData* const docs[7]
        = {header, footer, firstPageHeader, firstPageFooter, evenPagesHeader, evenPagesFooter, this};
    w.SaveListOverrideTable(docs);
    w.Write("</w:numbering>");
}

void TCustomQXData::SaveOOXMLFontTableToStream(fw::TStream& stream)
{
    TQXRTFTables tables;
    std::unique_ptr<TQXIntegerList> styleTemplateToFont;
    MakeFontTable(tables, nullptr, styleTemplateToFont);
    stream.WriteBytes(kXMLDeclaration);
    static constexpr fw::ByteView prefixes[] = {"r", "w"};
    stream.WriteBytes(fw::Format("<w:fonts %s>", QX_MakeXMLNSList(prefixes)));
    const TQXRTFFontTable& fonts = tables.FontTable();
    // The charset is written as two hexadecimal digits. The mask keeps a negative value within one
    // byte: 204 and -52 both come out as "CC".
    for (int i = 0; i < fonts.Count(); ++i)
        stream.WriteBytes(fw::Format("<w:font w:name=\"%s\"><w:charset w:val=\"%s\"/></w:font>",
            QX_MakeOOXMLStrW(fonts.Items(i).FontName), fw::Format("%.2X", int(fonts.Items(i).Charset) & 0xFF)));
    stream.WriteBytes("</w:fonts>");
}

namespace {

/// The writer of the styles part.
struct StylesWriter {
    TCustomQXData& doc;
    fw::TStream& stream;
    TQXStyle& style;
    TQXStyleTemplateCollection& templates;

    void Write(fw::ByteView s) { stream.WriteBytes(s); }
    TQXAnsiString ExtraCode(TQXDocXSaveArea area, fw::TObject* obj, int index)
    {
        TQXDataRootEvents* events = doc.GetRootEvents();
        return events ? events->GetExtraDocXCode(area, obj, index, -1) : TQXAnsiString();
    }
    // A template is written under its position in the collection, so references to it must use the
    // same number; -1 stands for no template.
    int IndexOf(const TQXStyleTemplate* t) const { return t ? templates.FindById(t->Id()) : -1; }
    void WriteProperties(TQXStyleTemplate& t, int n, bool asCharStyle);
    void WriteRunProperties(TQXStyleTemplate& t, int n);
    void WriteTemplate(TQXStyleTemplate& t, int n);
};

void StylesWriter::WriteProperties(TQXStyleTemplate& t, int n, bool asCharStyle)
{
    const TQXStyleTemplateKind kind = t.Kind();
    TQXUnicodeString name = t.Name();
    // The character half of a double template needs a name of its own: "Quote" is offered as
    // "Quote Text", and MakeNameUnique settles any clash.
    if (asCharStyle && kind == qxstkParaText)
        name = templates.MakeNameUnique(name + u" Text");
    Write(fw::Format("<w:name w:val=\"%s\"/>", QXUtf8Encode(QX_ProcessOOXMLValueStr(name))));
    if (t.QuickAccess)
        Write("<w:qFormat/>");
    TQXStyleTemplate* parent = t.Parent();
    TQXAnsiString basedOn;
    // Paragraph styles refer to plain ids, character styles to ids with "c". A character style
    // without a parent is based on "def", the default character style from
    // SaveOOXMLStylesToStream; for the character half of a double template, Normal as parent
    // counts as none.
    if (kind == qxstkPara || (kind == qxstkParaText && !asCharStyle)) {
        if (parent)
            basedOn = fw::Format("%d", IndexOf(parent));
    } else if (kind == qxstkText)
        basedOn = parent ? fw::Format("c%d", IndexOf(parent)) : TQXAnsiString("def");
    else
        basedOn = parent && parent != templates.NormalStyleTemplate() ? fw::Format("c%d", IndexOf(parent))
                                                                      : TQXAnsiString("def");
    if (!basedOn.empty())
        Write(QX_GetXMLStrPropElement("basedOn", basedOn));
    if (!asCharStyle && kind != qxstkText && t.Next())
        Write(fw::Format("<w:next w:val=\"%d\"/>", IndexOf(t.Next())));
    // The two halves name each other: paragraph style 5 links to "c5", and "c5" links back to 5.
    if (kind == qxstkParaText)
        Write(asCharStyle ? fw::Format("<w:link w:val=\"%d\"/>", n) : fw::Format("<w:link w:val=\"c%d\"/>", n));
    Write(ExtraCode(qx_docxs_StyleTemplate, &t, n));
}

void StylesWriter::WriteRunProperties(TQXStyleTemplate& t, int n)
{
    TQXAnsiString s;
    if (t.TextStyle())
        s = t.TextStyle()->GetOOXMLStr(style, t.ValidTextProperties);
    s += ExtraCode(qx_docxs_StyleTemplateText, &t, n);
    if (!s.empty())
        Write("<w:rPr>" + s + "</w:rPr>");
}

// Writes a template as one style or two: qxstkText skips the first block, qxstkPara skips the
// second, and qxstkParaText goes through both.
void StylesWriter::WriteTemplate(TQXStyleTemplate& t, int n)
{
    const TQXStyleTemplateKind kind = t.Kind();
    if (kind != qxstkText) {
        Write(fw::Format("<w:style w:type=\"paragraph\"%s w:styleId=\"%d\">",
            &t == templates.NormalStyleTemplate() ? " w:default=\"1\"" : "", n));
        WriteProperties(t, n, false);
        TQXAnsiString s;
        if (t.ParaStyle())
            s = t.ParaStyle()->GetOOXMLStr(style, 0, GetTabs(t.Parent()), t.ValidParaProperties);
        s += ExtraCode(qx_docxs_StyleTemplatePara, &t, n);
        if (!s.empty())
            Write("<w:pPr>" + s + "</w:pPr>");
        WriteRunProperties(t, n);
        Write("</w:style>");
    }
    if (kind != qxstkPara) {
        Write(fw::Format("<w:style w:type=\"character\" w:styleId=\"c%d\">", n));
        WriteProperties(t, n, true);
        WriteRunProperties(t, n);
        Write("</w:style>");
    }
}

} // namespace

// Writes the document defaults and then the styles. Without style templates a single default
// paragraph style "0" is enough, since no paragraph or run then names a style.
void TCustomQXData::SaveOOXMLStylesToStream(fw::TStream& stream)
{
    TQXStyle* style = GetQXStyle();
    stream.WriteBytes(kXMLDeclaration);
    static constexpr fw::ByteView prefixes[] = {"r", "w"};
    stream.WriteBytes(fw::Format("<w:styles %s>", QX_MakeXMLNSList(prefixes)));
    // What styles and paragraphs leave out is taken from here: no space around paragraphs, single
    // line spacing (240 with "auto"), and a font size of 20 half-points, that is 10 points.
    stream.WriteBytes("<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:before=\"0\" w:line=\"240\" "
                      "w:lineRule=\"auto\"/><w:widowControl w:val=\"0\"/></w:pPr></w:pPrDefault><w:rPrDefault><w:rPr>");
    stream.WriteBytes(QX_GetXMLFontNameString(u"Arial"));
    stream.WriteBytes("<w:sz w:val=\"20\"/></w:rPr></w:rPrDefault></w:docDefaults>");
    TQXDataRootProperties* props = GetRootProperties();
    if (!style || !props || !props->UseStyleTemplates)
        stream.WriteBytes("<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"0\"><w:name w:val=\"Normal\"/>"
                          "<w:qFormat/></w:style>");
    else {
        TQXStyleTemplateCollection& templates = *style->StyleTemplates();
        StylesWriter w{*this, stream, *style, templates};
        bool defaultWritten = false;
        for (int n = 0; n < templates.Count(); ++n) {
            TQXStyleTemplate& t = *templates.Items(n);
            // Character styles may be based on "def", so it goes out before the first template
            // that produces one. With paragraph templates alone nothing refers to it and it is
            // left out.
            if (t.Kind() != qxstkPara && !defaultWritten) {
                w.Write("<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"def\"><w:name w:val=\"Default "
                        "Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/><w:unhideWhenUsed/></w:style>");
                defaultWritten = true;
            }
            w.WriteTemplate(t, n);
        }
    }
    stream.WriteBytes("</w:styles>");
}

// saveColor adds the switch without which Word does not show the page background that the main
// part sets.
bool TCustomQXData::SaveOOXMLDocumentSettingsToStream(fw::TStream& stream, bool saveColor)
{
    TQXDataRootEvents* events = GetRootEvents();
    const TQXAnsiString extra = events ? events->GetExtraDocXCode(qx_docxs_Settings, nullptr, -1, -1) : TQXAnsiString();
    stream.WriteBytes(kXMLDeclaration);
    static constexpr fw::ByteView prefixes[] = {"o", "r", "m", "v", "w10", "w"};
    stream.WriteBytes(fw::Format("<w:settings %s>", QX_MakeXMLNSList(prefixes)));
    TQXDataRootProperties* props = GetRootProperties();
    if (props && props->RTFOptions.Has(qxrtfSaveDocParameters))
        if (TQXDocParameters* params = GetDocParameters())
            params->SaveOOXMLDocumentSettings(stream);
    if (saveColor)
        stream.WriteBytes("<w:displayBackgroundShape/>");
    SaveOOXMLNoteProperties(stream, true);
    stream.WriteBytes(extra);
    // Word opens a document without this setting in compatibility mode.
    stream.WriteBytes("<w:compat><w:compatSetting w:name=\"compatibilityMode\" "
                      "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat></w:settings>");
    return true;
}

// Returns false, with the stream untouched, when neither the document parameters nor the host has
// anything to write, so that the caller can leave the part out.
bool TCustomQXData::SaveOOXMLCorePropertiesToStream(fw::TStream& stream)
{
    TQXDataRootEvents* events = GetRootEvents();
    const TQXAnsiString extra
        = events ? events->GetExtraDocXCode(qx_docxs_CoreProperties, nullptr, -1, -1) : TQXAnsiString();
    TQXDataRootProperties* props = GetRootProperties();
    TQXDocParameters* params = props && props->RTFOptions.Has(qxrtfSaveDocParameters) ? GetDocParameters() : nullptr;
    if (params && !params->HasOOXMLCoreProperties())
        params = nullptr;
    if (!params && extra.empty())
        return false;
    stream.WriteBytes(kXMLDeclaration);
    static constexpr fw::ByteView prefixes[] = {"cp", "dc"};
    stream.WriteBytes(fw::Format("<cp:coreProperties %s>", QX_MakeXMLNSList(prefixes)));
    if (params)
        params->SaveOOXMLCoreProperties(stream);
    stream.WriteBytes(extra);
    stream.WriteBytes("</cp:coreProperties>");
    return true;
}

// Writes note numbering as far as it differs from the OOXML defaults, decimal for footnotes and
// lower roman for endnotes. inDocProperties is true for the settings part; a section takes the
// same elements without the references to notes -1 and 0.
void TCustomQXData::SaveOOXMLNoteProperties(fw::TStream& stream, bool inDocProperties)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return;
    const TQXSeqType footnotes = style->FootnoteNumbering();
    const bool restart = style->FootnotePageReset();
    if (footnotes != qxseqDecimal || restart) {
        stream.WriteBytes("<w:footnotePr>");
        if (footnotes != qxseqDecimal)
            stream.WriteBytes(fw::Format("<w:numFmt w:val=\"%s\"/>", SeqFormatName(footnotes)));
        if (restart)
            stream.WriteBytes("<w:numRestart w:val=\"eachPage\"/>");
        // Ids -1 and 0 are by custom the separator notes. They are named when the document holds a
        // footnote.
        if (inDocProperties && GetNextNote(this, nullptr, TQXFootnoteItemInfo::StaticClass(), true))
            stream.WriteBytes("<w:footnote w:id=\"-1\"/><w:footnote w:id=\"0\"/>");
        stream.WriteBytes("</w:footnotePr>");
    }
    const TQXSeqType endnotes = style->EndnoteNumbering();
    if (endnotes != qxseqLowerRoman) {
        stream.WriteBytes(fw::Format("<w:endnotePr><w:numFmt w:val=\"%s\"/>", SeqFormatName(endnotes)));
        if (inDocProperties && GetNextNote(this, nullptr, TQXEndnoteItemInfo::StaticClass(), true))
            stream.WriteBytes("<w:endnote w:id=\"-1\"/><w:endnote w:id=\"0\"/>");
        stream.WriteBytes("</w:endnotePr>");
    }
}

// Tells by the same three tests whether SaveOOXMLNoteProperties has anything to write. The two
// must change together: SavePageProperties asks here whether a section is needed, and a property
// not tested here could be dropped with it.
bool TCustomQXData::HasOOXMLChangedNoteProperties()
{
    TQXStyle* style = GetQXStyle();
    return style
        && (style->FootnoteNumbering() != qxseqDecimal || style->EndnoteNumbering() != qxseqLowerRoman
            || style->FootnotePageReset());
}

} // namespace folian
