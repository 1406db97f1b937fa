// The document writer: header, font and colour tables, style sheet, headers and footers, then the body
// paragraph by paragraph. Items other than text write their own fragments through `SaveRTF`.

#include "formats/rtf/fmxQXRTFWrite.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "document/fmxQXNote.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

#include <filesystem>

namespace folian {

namespace {

// Writes a document, or its selection, to a stream as RTF. SaveRTFToStream is the entry: at level
// 0 with a complete document it owns the call, builds the tables, has the header written and
// closes the outer group, while nested documents and page headers reuse those tables through the
// shared saving record. RTFDocWriter remembers what was last written (paragraph style, text style,
// direction, open link), and SaveItem writes a change only when the next item differs. Whatever
// closes a group or resets formatting must therefore also reset that memory, or later text would
// lose its style.
constexpr fw::TAlphaColor kOpaqueWhite = 0xFFFFFFFF;

/// The state of one `SaveRTFToStream` call; nested documents have their own.
struct RTFDocWriter {
    TCustomQXData& doc;
    fw::TStream& stream;
    TQXRTFSavingData& data;
    TQXStyle& style;
    int level = 0;
    TQXRTFDocType docType = qxrtfdtMain;
    bool hiddenParent = false;
    TQXRTFOptions options;
    bool saveAnsi = false;
    TQXCodePage defCodePage = 0;
    bool useTemplates = false;

    // The value -1 here and below means that nothing has been written yet, so the first item
    // writes its style in full.
    int lastParaNo = -1;
    // The list level of the paragraph style last written, or null when that paragraph had no list
    // level.
    TQXListLevel* lastListLevel = nullptr;
    int lastParaStyleTemplateId = -1, lastParaStyleSheetNo = -1;
    int lastTextStyleNo = -1, curTextStyleNo = -1;
    int lastTextStyleTemplateId = -1, lastTextStyleSheetNo = -1;
    // True while an item sits in braces of its own. SaveTextStyle then leaves the last-style
    // memory alone, because the closing brace brings the earlier formatting back.
    bool scopedTextStyle = false;
    // The paragraph for which a character direction was last written, or -1 when none is in force
    // since the last \plain.
    int lastDefBiDiParaNo = -1;
    TQXUnicodeString urlTargetCur, urlLocalTargetCur, urlExtrasCur;
    // Doubles as the open flag: it is non-empty exactly while a hyperlink field waits for its
    // closing braces.
    TQXAnsiString urlTargetACur;
    std::unique_ptr<TQXIntegerList> styleTemplateToFont;

    void Write(fw::ByteView s) { stream.WriteBytes(s); }
    void Line(fw::ByteView s)
    {
        Write(s);
        Write("\r\n");
    }
    TCustomQXRTFTables& Tables() { return *data.RTFTables; }
    int Twips(TQXStyleLength v) const { return style.GetAsTwips(v); }
    // The returned function keeps a pointer to this writer and must not outlive it.
    TQXRTFColorIndex ColorIndex()
    {
        return [this](fw::TAlphaColor c) { return Tables().GetColorIndex(c); };
    }
    void ExtraCode(TQXRTFSaveArea area, fw::TObject* obj, int index1, int index2, bool inStyleSheet)
    {
        if (auto* events = doc.GetRootEvents())
            Write(events->GetExtraRTFCode(area, obj, index1, index2, inStyleSheet));
    }

    // Style words
    void SaveTextStyle(int styleNo, bool toStyleSheet, const TCustomQXFontInfo* textStyle, bool inherited);
    void SaveParaStyle(int paraNo, bool toStyleSheet, TCustomQXItemInfo* item, const TCustomQXParaInfo* paraStyle);
    // Header
    void SaveHeader(fw::TAlphaColor color, TCustomQXData* const (&hf)[6]);
    void SaveFontTable();
    void SaveColorTable();
    void SaveOldStyleSheet();
    void BuildNewStyleSheetMap();
    void SaveNewStyleSheet();
    void SaveNoteProperties(bool inDoc);
    void SaveHF(TCustomQXData* hfData, const char* keyword);
    // Body
    void SaveItem(int i, int startItem, int endItem, int startOffs, int endOffs, bool selectionOnly);
    // The steps of saving one item.
    /// The item lies outside a selection that ends at it (ending its paragraph when only the selection is
    /// saved): nothing of it is saved.
    bool EndsAtSelectionEdge(int i, int startItem, int endItem, int startOffs, int endOffs, bool selectionOnly);
    /// What the item's first place on a new line writes: page break, line or paragraph break, paragraph style.
    void StartItemLine(int i, int startItem);
    /// The host's handler saved the item itself as `s`.
    bool SavedToFile(int i, TQXUnicodeString& s);
    /// Writes the text style of `curTextStyleNo` when it changed, or the character direction of the paragraph.
    void SwitchTextStyle(int paraNo, const TFontInfo& ts);
    /// A text item (its selected part), or an item that carries text style `textStyleNo`.
    void SaveItemInTextStyle(int i, int textStyleNo, int startItem, int endItem, int startOffs, int endOffs);
    void SaveItemOutsideTextStyles(int i);
    void TryOpenHyperlink(TCustomQXItemInfo* item, int i);
    void CloseHyperlink();
    bool IsListLevelNew(TCustomQXItemInfo* item);
    void SaveBookmark(const TQXCPInfo* cp);
    void WriteCharBiDi(int paraNo, TQXBiDiMode mode);
};

// Serves both the body and the style sheet. In the body it names the sheet entry and updates the
// last-style memory; for the sheet it writes the bare definition and touches neither. A template
// has no text style number, so it passes -1 together with its own `textStyle`.
void RTFDocWriter::SaveTextStyle(int styleNo, bool toStyleSheet, const TCustomQXFontInfo* textStyle, bool inherited)
{
    TFontInfos& textStyles = *style.TextStyles();
    if (!textStyle)
        textStyle = textStyles.Items(styleNo);
    if (!toStyleSheet) {
        if (useTemplates) {
            int id = textStyle->StyleTemplateId;
            int number;
            // Runs with the same template are common, so the number found last time is reused
            // without a search.
            if (id == lastTextStyleTemplateId)
                number = lastTextStyleSheetNo;
            else {
                // An id of 0 or less, or one not found, gives -1, and no \cs word is written.
                int index = id > 0 ? style.StyleTemplates()->FindById(id) : -1;
                number = index >= 0 ? Tables().GetStyleSheetIndex(index, true) : -1;
            }
            if (number >= 0)
                Write(fw::Format("\\cs%d", number));
            if (!scopedTextStyle) {
                lastTextStyleTemplateId = id;
                lastTextStyleSheetNo = number;
            }
        } else if (options.Has(qxrtfSaveStyleSheet) && textStyle->Standard)
            Write(fw::Format("\\cs%d", style.ParaStyles()->Count() + curTextStyleNo));
        if (!scopedTextStyle)
            lastTextStyleNo = styleNo;
    }
    if (styleNo >= textStyles.Count())
        styleNo = 0;
    // With style number -1 no font is written here; SaveNewStyleSheet has already written it from
    // the template map.
    if (styleNo >= 0 && data.StyleToFont && styleNo < data.StyleToFont->Count())
        Write(fw::Format("\\f%d", (*data.StyleToFont)[styleNo]));
    textStyle->SaveRTFToStream(stream, ColorIndex(), style, inherited);
    // Text inside a hidden parent would show if its own style is not hidden, so the hidden word is
    // added here.
    if (hiddenParent && !textStyles.Items(styleNo)->Options.Has(qxteoHidden))
        Write("\\v ");
    ExtraCode(qx_rtfs_TextStyle, textStyles.Items(styleNo), styleNo, -1, toStyleSheet);
    // The space ends the last control word; without it the text that follows could be read as part
    // of the word.
    Write(" ");
}

// The paragraph counterpart of SaveTextStyle. `item` matters only when it is a list marker, whose
// level supplies the indents; templates pass -1 with their own `paraStyle`.
void RTFDocWriter::SaveParaStyle(
    int paraNo, bool toStyleSheet, TCustomQXItemInfo* item, const TCustomQXParaInfo* paraStyle)
{
    TParaInfos& paraStyles = *style.ParaStyles();
    if (paraNo >= paraStyles.Count())
        paraNo = 0;
    if (!paraStyle)
        paraStyle = paraStyles.Items(paraNo);
    if (!toStyleSheet) {
        if (useTemplates) {
            // The sheet number is looked up again only when the template changes; -1 is remembered
            // as well and suppresses \s.
            if (paraStyle->StyleTemplateId != lastParaStyleTemplateId) {
                lastParaStyleTemplateId = paraStyle->StyleTemplateId;
                int index
                    = lastParaStyleTemplateId > 0 ? style.StyleTemplates()->FindById(lastParaStyleTemplateId) : -1;
                lastParaStyleSheetNo = index >= 0 ? Tables().GetStyleSheetIndex(index, false) : -1;
            }
            if (lastParaStyleSheetNo >= 0)
                Write(fw::Format("\\s%d", lastParaStyleSheetNo));
        } else if (options.Has(qxrtfSaveStyleSheet) && paraStyle->Standard)
            Write(fw::Format("\\s%d", paraNo));
        lastParaNo = paraNo;
    }
    // Cleared first, so that a paragraph without a marker is remembered as having no level and
    // IsListLevelNew notices the next change.
    lastListLevel = nullptr;
    TQXAnsiString filiText;
    int minAllowedTabPos = 0;
    if (auto* marker = dynamic_cast<TQXMarkerItemInfo*>(item)) {
        if (TQXListLevel* l = marker->GetLevelInfo(&style)) {
            lastListLevel = l;
            // LeftIndent 40, MarkerIndent 20 and FirstIndent 5 give \li for 40, \fi for -20 and a
            // list tab at 45, each converted to twips. The first line is thus pulled back to where
            // the marker stands.
            filiText = fw::Format("\\li%d\\fi%d\\jclisttab\\tx%d", Twips(l->LeftIndent),
                Twips(l->MarkerIndent - l->LeftIndent), Twips(l->FirstIndent + l->LeftIndent));
            // Passed in style units, unlike the text above, which is already in twips; 45 in the
            // same example.
            minAllowedTabPos = l->LeftIndent + l->FirstIndent;
        }
    }
    paraStyle->SaveRTFToStream(stream, ColorIndex(), minAllowedTabPos, filiText, style);
    if (!toStyleSheet) {
        // Level 1 is a cell of an outer table and needs \intbl. Other levels give their depth:
        // \itap0 is outside tables, \itap2 is a table within a table.
        Write(level == 1 ? TQXAnsiString("\\intbl") : fw::Format("\\itap%d", level));
        // A one-time request: the first body paragraph style written takes the page break and
        // clears it for those that follow.
        if (data.SavePageBreakBeforePara) {
            Write("\\pagebb");
            data.SavePageBreakBeforePara = false;
        }
    }
    // Templates come with number -1 and get their extra code from SaveNewStyleSheet instead.
    if (paraNo >= 0)
        ExtraCode(qx_rtfs_ParaStyle, const_cast<TCustomQXParaInfo*>(paraStyle), paraNo, -1, toStyleSheet);
    Write(" ");
}

// Header

void RTFDocWriter::SaveFontTable()
{
    // The lists to be written exist only in TQXRTFTables; with another tables object no font table
    // is written.
    auto* tables = dynamic_cast<TQXRTFTables*>(data.RTFTables);
    if (!tables)
        return;
    TQXAnsiString s = "{\\fonttbl";
    const TQXRTFFontTable& fonts = tables->FontTable();
    for (int i = 0; i < fonts.Count(); ++i) {
        // The number is the position in the table, the same one that the style and template maps
        // hold, so the order must not change here.
        s += fw::Format("{\\f%d\\fnil", i);
        // Charset 1 is the default charset and is left unsaid.
        if (fonts.Items(i).Charset != 1)
            s += fw::Format("\\fcharset%d", fonts.Items(i).Charset);
        s += ' ';
        s += MakeRTFIdentifierStr(fonts.Items(i).FontName, 0, saveAnsi);
        s += ";}";
    }
    s += "}";
    Write(s);
}

void RTFDocWriter::SaveColorTable()
{
    auto* tables = dynamic_cast<TQXRTFTables*>(data.RTFTables);
    if (!tables)
        return;
    // The lone semicolon is entry 0, the reader's automatic colour. Starting the loop at 1 keeps
    // the written positions equal to the indexes from GetColorIndex.
    TQXAnsiString s = "{\\colortbl;";
    const TQXColorList& colors = tables->ColorList();
    for (int i = 1; i < colors.Count(); ++i) {
        // The channels are taken from the high byte down: 0xFFFF8000 becomes
        // \red255\green128\blue0.
        fw::TAlphaColor c = QX_ColorToRGB(colors.GetColor(i));
        s += fw::Format("\\red%d\\green%d\\blue%d;", int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
    }
    s += "}";
    Write(s);
}

// The sheet used without templates. Only standard styles are listed, under their own index, so the
// numbers may have gaps but still match what SaveParaStyle and SaveTextStyle write in the body.
void RTFDocWriter::SaveOldStyleSheet()
{
    Write("{\\stylesheet");
    TParaInfos& paraStyles = *style.ParaStyles();
    TFontInfos& textStyles = *style.TextStyles();
    for (int i = 0; i < paraStyles.Count(); ++i) {
        if (!paraStyles.Items(i)->Standard)
            continue;
        Write(fw::Format("{\\s%d", i));
        SaveParaStyle(i, true, nullptr, nullptr);
        Write(MakeRTFIdentifierStr(paraStyles.Items(i)->StyleName, defCodePage, saveAnsi));
        Write(";}");
    }
    for (int i = 0; i < textStyles.Count(); ++i) {
        if (!textStyles.Items(i)->Standard)
            continue;
        // Character styles are numbered after all paragraph styles: with five paragraph styles,
        // text style 2 becomes \cs7.
        Write(fw::Format("{\\*\\cs%d", i + paraStyles.Count()));
        SaveTextStyle(i, true, nullptr, false);
        Write(MakeRTFIdentifierStr(textStyles.Items(i)->StyleName, defCodePage, saveAnsi));
        Write(";}");
    }
    Write("}");
}

// Lists, for each number in the sheet, the template it stands for. It has to follow the numbering
// of SaveNewStyleSheet exactly. Templates of kinds paragraph, paragraph-and-text, text give 0, -1,
// 1, 1, 2: the -1 is the default character style, and the doubled 1 is a template written as two
// styles.
void RTFDocWriter::BuildNewStyleSheetMap()
{
    TCustomQXRTFTables& tables = Tables();
    tables.ClearStyleSheetMap();
    TQXStyleTemplateCollection& templates = *style.StyleTemplates();
    bool defaultAdded = false;
    for (int i = 0; i < templates.Count(); ++i) {
        TQXStyleTemplateKind kind = templates.Items(i)->Kind();
        // The default entry stands before the first template that has a character side; a
        // collection of paragraph templates alone gets none.
        if (kind != qxstkPara && !defaultAdded) {
            tables.AddStyleSheetMap(-1);
            defaultAdded = true;
        }
        tables.AddStyleSheetMap(i);
        if (kind == qxstkParaText)
            tables.AddStyleSheetMap(i);
    }
}

// Writes the templates as numbered styles in the order of BuildNewStyleSheetMap, which must have
// run before, since references to parent and next styles go through that map. A template of both
// kinds becomes a paragraph style and, right after it, a linked character style.
void RTFDocWriter::SaveNewStyleSheet()
{
    TCustomQXRTFTables& tables = Tables();
    TQXStyleTemplateCollection& templates = *style.StyleTemplates();
    Write("{\\stylesheet");
    int number = 0;
    int defaultIndex = -1;
    // Turns a template id into its sheet number, or -1 when there is no such template. The map is
    // complete by now, so a style may refer to one that is written later.
    auto mapped = [&](int id, bool charStyle) {
        int n = templates.FindById(id);
        return n >= 0 ? tables.GetStyleSheetIndex(n, charStyle) : -1;
    };
    for (int i = 0; i < templates.Count(); ++i) {
        TQXStyleTemplate* t = templates.Items(i);
        const TQXStyleTemplateKind kind = t->Kind();
        if (kind != qxstkPara && defaultIndex < 0) {
            Write(fw::Format("{\\*\\cs%d \\additive \\ssemihidden \\sunhideused Default Paragraph Font;}", number));
            defaultIndex = number++;
        }
        if (kind == qxstkText)
            Write(fw::Format("{\\*\\cs%d \\additive", number));
        else {
            Write(fw::Format("{\\s%d", number));
            // The template is applied to a temporary paragraph style, so the same code writes it
            // as writes ordinary styles.
            auto paraStyle = fw::Make<TParaInfo>(nullptr);
            ApplyToParaStyle(t, *paraStyle);
            SaveParaStyle(-1, true, nullptr, paraStyle.get());
        }
        if (t->ParentId() >= 0) {
            int n = mapped(t->ParentId(), kind == qxstkText);
            if (n >= 0)
                Write(fw::Format("\\sbasedon%d", n));
        }
        // A style that is followed by itself needs no \snext, as that is what RTF assumes when the
        // word is absent.
        if (t->NextId() >= 0 && t->NextId() != t->Id()) {
            int n = mapped(t->NextId(), kind == qxstkText);
            if (n >= 0)
                Write(fw::Format("\\snext%d", n));
        }
        // The character half takes the very next number: a paragraph half numbered 2 links to 3,
        // and 3 links back to 2.
        if (kind == qxstkParaText)
            Write(fw::Format("\\slink%d", number + 1));
        // Stays -1 when there is no font map or no entry for this template, and then \f is left
        // out of both halves.
        int font = styleTemplateToFont && i < styleTemplateToFont->Count() ? (*styleTemplateToFont)[i] : -1;
        if (font >= 0)
            Write(fw::Format("\\f%d", font));
        auto textStyle = fw::Make<TFontInfo>(nullptr);
        ApplyToTextStyle(t, *textStyle, nullptr);
        // The last argument marks the text properties as inherited, for character styles and for
        // templates with a parent.
        SaveTextStyle(-1, true, textStyle.get(), kind == qxstkText || t->ParentId() >= 0);
        ExtraCode(qx_rtfs_StyleTemplate, t, i, -1, true);
        Write(MakeRTFIdentifierStr(t->Name(), defCodePage, saveAnsi));
        Write(";}");
        // Counts the entry just written. The character half below raises it once more, so a
        // template of both kinds uses up two numbers.
        ++number;
        if (kind == qxstkParaText) {
            Write(fw::Format("{\\*\\cs%d \\additive", number));
            Write(fw::Format("\\slink%d", number - 1));
            if (t->ParentId() >= 0) {
                TQXStyleTemplate* normal = templates.NormalStyleTemplate();
                // When the parent is the normal template, the character half is based on the
                // default character style; otherwise it is based on the character half of the
                // parent.
                int n = normal && t->ParentId() == normal->Id() ? defaultIndex : mapped(t->ParentId(), true);
                if (n >= 0)
                    Write(fw::Format("\\sbasedon%d", n));
            }
            if (font >= 0)
                Write(fw::Format("\\f%d", font));
            SaveTextStyle(-1, true, textStyle.get(), true);
            ExtraCode(qx_rtfs_StyleTemplateText, t, i, -1, true);
            ++number;
            // Two styles cannot share a name, so the half gets a suffix and is then made unique: a
            // template named Quote gives Quote Text, unless that is taken.
            Write(MakeRTFIdentifierStr(templates.MakeNameUnique(t->Name() + u" Text"), defCodePage, saveAnsi));
            Write(";}");
        }
    }
    Write("}");
}

// The same settings exist in RTF for the document and for the section, and the latter have an s in
// front: \ftnnalc against \sftnnalc. SaveHeader writes both. Numbering types without a case below
// write no word and leave the reader's default in force.
void RTFDocWriter::SaveNoteProperties(bool inDoc)
{
    const char* prefix = inDoc ? "\\" : "\\s";
    auto word = [&](const char* keyword) {
        Write(prefix);
        Write(keyword);
    };
    switch (style.GetNumberingTypeProperty(qxsntpFootnote)) {
    case qxseqLowerAlpha:
        word("ftnnalc");
        break;
    case qxseqUpperAlpha:
        word("ftnnauc");
        break;
    case qxseqLowerRoman:
        word("ftnnrlc");
        break;
    case qxseqUpperRoman:
        word("ftnnruc");
        break;
    default:
        break;
    }
    if (style.FootnotePageReset())
        word("ftnrstpg");
    switch (style.GetNumberingTypeProperty(qxsntpEndnote)) {
    case qxseqDecimal:
        word("aftnnar");
        break;
    case qxseqLowerAlpha:
        word("aftnnalc");
        break;
    case qxseqUpperAlpha:
        word("aftnnauc");
        break;
    case qxseqUpperRoman:
        word("aftnnruc");
        break;
    default:
        break;
    }
}

// An absent or empty part writes nothing. The nested call is made with `completeDocument` false,
// so it is not an owner even at level 0: it uses the tables of the outer call and writes no header
// of its own.
void RTFDocWriter::SaveHF(TCustomQXData* hfData, const char* keyword)
{
    if (!hfData || hfData->IsEmpty())
        return;
    Write("{\\");
    Write(keyword);
    Write(" ");
    // A failure inside is recorded in the saving record, which the outer call answers with.
    hfData->SaveRTFToStream(stream, false, level, 0, nullptr, data, qxrtfdtHeaderFooter, false, false, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr);
    // Only an owner ends its last paragraph, so the paragraph is closed here before the group.
    Write("\\par}");
}

// The order is fixed by references: fonts and colours come before the style sheet that names them,
// and the list tables before the page headers, whose markers may need them.
void RTFDocWriter::SaveHeader(fw::TAlphaColor color, TCustomQXData* const (&hf)[6])
{
    // The language of the document follows from the charset of the first text style, or from the
    // default charset when there are no styles.
    TQXFontCharset charset = style.TextStyles()->Count() > 0 ? style.TextStyles()->Items(0)->Charset : 1;
    int lang = QXU_Charset2Language(charset);
    // Page 0 means the application's default page; a reader knows only the page it stands for.
    Write(fw::Format("{\\rtf1\\fbidis\\ansi\\ansicpg%d\\uc%d\\deff0\\deflang%d\\deflangfe%d\\notvatxbx",
        int(fw::ResolveCodePage(defCodePage)), saveAnsi ? 1 : 0, lang, lang));
    switch (doc.GetBiDiMode()) {
    case qxbdLeftToRight:
        Write("\\ltrdoc");
        break;
    case qxbdRightToLeft:
        Write("\\rtldoc");
        break;
    default:
        break;
    }
    // The first note found is enough: the separators are needed as soon as there is one.
    if (QXGetFirstEndnoteInRootQXData(&doc, true))
        Write("\\fet2{\\*\\aftnsep\\pard\\plain\\chftnsep }{\\*\\aftnsepc\\pard\\plain\\chftnsepc}");
    if (QXGetFirstFootnoteInRootQXData(&doc, true))
        Write("\\fet2{\\*\\ftnsep\\pard\\plain\\chftnsep }{\\*\\ftnsepc\\pard\\plain\\chftnsepc}");
    SaveNoteProperties(true);
    if (options.Has(qxrtfSaveDocParameters)) {
        // Without parameters an A4 page is written, with side margins of 1.25 inch and 1 inch
        // above and below, at 1440 twips to the inch.
        if (TQXDocParameters* params = doc.GetDocParameters())
            params->SaveToRTF(stream, saveAnsi);
        else
            Line("\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440");
    }
    SaveFontTable();
    SaveColorTable();
    if (useTemplates) {
        BuildNewStyleSheetMap();
        SaveNewStyleSheet();
        // Only the style sheet needs the template fonts; body text finds its font through
        // StyleToFont.
        styleTemplateToFont.reset();
    } else if (options.Has(qxrtfSaveStyleSheet))
        SaveOldStyleSheet();
    // The first list goes in holding the override counts of the pre-pass. The second takes a copy
    // of it as this call leaves it, so the copy must come after.
    doc.SaveRTFListTable97(stream, Tables(), *data.ListOverrideOffsetsList1, hf[0], hf[1], hf[2], hf[3], hf[4], hf[5]);
    data.ListOverrideOffsetsList2->Assign(*data.ListOverrideOffsetsList1);
    // Runs parallel to `hf`; the array in SaveRTFToStream must keep the same order.
    static constexpr const char* kHFKeywords[6] = {"header", "footer", "headerf", "footerf", "headerl", "footerl"};
    for (int k = 0; k < 6; ++k)
        SaveHF(hf[k], kHFKeywords[k]);
    // White and 0 count as no background, and then no background shape is written.
    if (color != kOpaqueWhite && color != 0) {
        Line(fw::Format("\\viewbksp1{\\*\\background {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright0\\shpbottom0"
                        "\\shpfhdr0\\shpbxmargin\\shpbxignore\\shpbymargin\\shpbyignore\\shpwr0\\shpwrk0\\shpfblwtxt1"
                        "\\shpz0{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}"
                        "{\\sp{\\sn fillColor}{\\sv %d}}{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn lineWidth}{\\sv 0}}"
                        "{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn bWMode}{\\sv 9}}{\\sp{\\sn fBackground}{\\sv 1}}"
                        "{\\sp{\\sn fLayoutInCell}{\\sv 1}}}}}",
            static_cast<long long>(QX_QXColorToTColor(color, true))));
    }
    SaveNoteProperties(false);
    TQXAnsiString extra;
    if (auto* events = doc.GetRootEvents())
        extra = events->GetExtraRTFCode(qx_rtfs_Doc, nullptr, -1, -1, false);
    // Written even when `extra` is empty, so the body starts on a new line.
    Line(extra);
}

// Body

void RTFDocWriter::CloseHyperlink()
{
    if (urlTargetACur.empty())
        return;
    Write("}}");
    urlTargetCur.clear();
    urlLocalTargetCur.clear();
    urlExtrasCur.clear();
    urlTargetACur.clear();
    lastTextStyleNo = -1;
}

// Keeps one field open across neighbouring items with the same target, so a link made of several
// styled runs stays one link. An item that is no link closes the field; another target closes it
// and opens a new one.
void RTFDocWriter::TryOpenHyperlink(TCustomQXItemInfo* item, int i)
{
    if (!item->GetBoolValueEx(qxbpJump, &style)) {
        CloseHyperlink();
        return;
    }
    TQXUnicodeString target, extras;
    // The hint is left out for items that save it themselves.
    if (!item->Hint.empty() && !item->GetBoolValue(qxbpSavesHintToHTML))
        extras = QX_GetHintStr(qxsfRTF, item->Hint);
    if (auto* events = doc.GetRootEvents()) {
        // An assigned handler supplies the target in place of the item's tag. The number it gets
        // is the item's own jump number shifted by the first one of this document.
        if (events->IsOnWriteHyperlinkAssigned())
            events->WriteHyperlink(doc.FFirstJumpNo + item->JumpID, &doc, i, qxsfRTF, target, extras);
        else
            target = item->Tag;
    } else
        target = item->Tag;
    // Split off before percent-encoding, because a bookmark name has to be built from the plain
    // anchor text to match the one SaveBookmark writes.
    TQXUnicodeString rawTarget = target, rawLocal;
    CalcLocalURL(rawTarget, rawLocal);
    if (!doc.GetOptions().Has(qxoPercentEncodedURL))
        target = QX_EncodeURL(target);
    TQXUnicodeString local;
    CalcLocalURL(target, local);
    // An anchor into this document names a bookmark, which is written under its RTF name.
    if (rawTarget.empty() && !rawLocal.empty())
        local = MakeRTFBookmarkNameStr(rawLocal);
    // The last test matters: with no open field the strings may also match, for instance when all
    // are empty.
    if (target == urlTargetCur && local == urlLocalTargetCur && extras == urlExtrasCur && !urlTargetACur.empty())
        return;
    CloseHyperlink();
    urlTargetCur = target;
    urlLocalTargetCur = local;
    urlExtrasCur = extras;
    TQXAnsiString targetA = QXMakeRTFFileNameStr(target, defCodePage, saveAnsi);
    TQXAnsiString localA = QXMakeRTFFileNameStr(local, defCodePage, saveAnsi);
    TQXAnsiString extrasA = QXMakeRTFStrW(extras, defCodePage, saveAnsi, false, false, false, true);
    if (!targetA.empty())
        targetA = "\"" + targetA + "\"";
    // The doubled backslash is how RTF escapes one inside a field instruction. Target a.htm with
    // anchor b reads as "a.htm" \\l "b".
    if (!localA.empty())
        QX_AddStrA(targetA, " \\\\l \"" + localA + "\"");
    // With neither target nor anchor no field is opened, and the empty string kept below makes
    // CloseHyperlink write no braces.
    if (!targetA.empty()) {
        QX_AddStrA(targetA, extrasA);
        Write(fw::Format("{\\field{\\*\\fldinst HYPERLINK %s}{\\fldrslt ", targetA));
    }
    urlTargetACur = targetA;
    // Makes the first text in the field write its style in full.
    lastTextStyleNo = -1;
}

// Compares with the level used for the last paragraph style. Two paragraphs can share a style
// number and still differ in indents, because a marker's level sets them; a list paragraph
// followed by a plain one is such a case.
bool RTFDocWriter::IsListLevelNew(TCustomQXItemInfo* item)
{
    if (auto* marker = dynamic_cast<TQXMarkerItemInfo*>(item))
        return marker->GetLevelInfo(&style) != lastListLevel;
    return lastListLevel != nullptr;
}

// Start and end stand side by side, so the bookmark marks a place and covers no text. The name
// goes through the same conversion as link anchors do in TryOpenHyperlink.
void RTFDocWriter::SaveBookmark(const TQXCPInfo* cp)
{
    if (!cp || cp->Name.empty())
        return;
    TQXAnsiString name = MakeRTFIdentifierStr(MakeRTFBookmarkNameStr(cp->Name), defCodePage, saveAnsi);
    if (!name.empty())
        Write(fw::Format("{\\*\\bkmkstart %s}{\\*\\bkmkend %s}", name, name));
}

// An unspecified direction writes nothing and leaves the remembered paragraph unchanged.
void RTFDocWriter::WriteCharBiDi(int paraNo, TQXBiDiMode mode)
{
    if (mode == qxbdLeftToRight)
        Write("\\ltrch ");
    else if (mode == qxbdRightToLeft)
        Write("\\rtlch ");
    else
        return;
    lastDefBiDiParaNo = paraNo;
}

// Text offsets count from 1, in front of the first character; for other items 0 is before the item
// and 1 after it. True tells SaveItem to skip the item.
bool RTFDocWriter::EndsAtSelectionEdge(
    int i, int startItem, int endItem, int startOffs, int endOffs, bool selectionOnly)
{
    TCustomQXItemInfo* item = doc.GetItem(i);
    const bool isText = item->StyleNo >= 0;
    // A selection within one text item is cut to size by SaveItemInTextStyle.
    if (startItem == endItem && isText)
        return false;
    // The selection ends at the very start of this item. If the item opens a paragraph, the break
    // before it was selected, and \par keeps it.
    auto paraEndInSelection = [&] {
        if (selectionOnly && !item->GetSameAsPrev() && !item->GetBR()) {
            CloseHyperlink();
            Write("\\par");
        }
        return true;
    };
    if (i == startItem && !isText && startOffs >= 1)
        return true;
    if (i == endItem && !isText && endOffs <= 0)
        return paraEndInSelection();
    // Empty text is exempt here and below: its start and end coincide, yet it may be all there is
    // of an empty paragraph.
    if (isText && i == startItem && startOffs >= doc.GetOffsAfterItem(i) && !doc.GetItemTextW(i).empty())
        return true;
    if (isText && i == endItem && endOffs <= 1 && !doc.GetItemTextW(i).empty())
        return paraEndInSelection();
    return false;
}

void RTFDocWriter::StartItemLine(int i, int startItem)
{
    TCustomQXItemInfo* item = doc.GetItem(i);
    // Line ends mean nothing to an RTF reader; this one just breaks up the output.
    Write("\r\n");
    const bool fullWidth = item->GetBoolValue(qxbpFullWidth);
    const bool pageBreak = doc.GetPageBreaksBeforeItems(i);
    // A full-width item gets its page break ahead of the paragraph break; for other items it
    // follows \par and belongs to the new paragraph.
    if (fullWidth && pageBreak) {
        CloseHyperlink();
        Write("\\page ");
        // Two tables in a row would merge into one without a paragraph between them.
        if (i > startItem && item->StyleNo == qxikTable && doc.GetItem(i - 1)->StyleNo == qxikTable)
            Write("\\par ");
    }
    // A line break stays within the paragraph, so no paragraph style is written.
    if (item->GetBR()) {
        CloseHyperlink();
        Write("\\line ");
        return;
    }
    // The flag is set at the start of a document, so the first item does not end a paragraph that
    // never began.
    if (!doc.State.Has(qxstRTFSkipPar)) {
        CloseHyperlink();
        Write("\\par ");
        // After a list paragraph the character formatting is reset, so that none of it carries
        // over, and the text style must be written anew.
        if (i > 0 && doc.GetItem(doc.GetFirstParaItem(i - 1))->StyleNo == qxikListMarker) {
            Write("\\plain");
            lastTextStyleNo = -1;
        }
    }
    if (!fullWidth && pageBreak)
        Write("\\page ");
    // Paragraph formatting carries over \par, so it is repeated only when the style or the list
    // level changes.
    if (item->ParaNo != lastParaNo || IsListLevelNew(item)) {
        Write("\\pard");
        SaveParaStyle(item->ParaNo, false, item, nullptr);
    }
}

// `s` brings in the item's text and takes back what the handler made of it. That result is written
// without RTF escaping, so it has to be RTF already.
bool RTFDocWriter::SavedToFile(int i, TQXUnicodeString& s)
{
    auto* events = doc.GetRootEvents();
    if (events && events->SaveItemToFile(data.Path, &doc, i, qxsfRTF, s)) {
        Write(QXU_UnicodeToAnsi(0, s));
        return true;
    }
    return false;
}

void RTFDocWriter::SwitchTextStyle(int paraNo, const TFontInfo& ts)
{
    if (lastTextStyleNo != curTextStyleNo) {
        // \plain clears the attributes of the former style, since the new style is not written as
        // a difference from it. It clears the direction as well, hence the reset below.
        Write("\\plain ");
        SaveTextStyle(curTextStyleNo, false, nullptr, false);
        lastDefBiDiParaNo = -1;
        if (ts.BiDiMode == qxbdUnspecified)
            WriteCharBiDi(paraNo, doc.GetParaBiDiMode(paraNo));
    } else if (lastDefBiDiParaNo != paraNo && ts.BiDiMode == qxbdUnspecified
        && (lastDefBiDiParaNo < 0 || doc.GetParaBiDiMode(lastDefBiDiParaNo) != doc.GetParaBiDiMode(paraNo))) {
        // The text style has not changed, but the paragraph direction has, and character direction
        // carries over from one paragraph to the next.
        TQXBiDiMode mode = doc.GetParaBiDiMode(paraNo);
        // An unspecified direction cannot cancel an earlier \rtlch by writing nothing, so
        // left-to-right is written outright.
        if (mode == qxbdUnspecified && lastDefBiDiParaNo >= 0) {
            Write("\\ltrch ");
            lastDefBiDiParaNo = paraNo;
        } else
            WriteCharBiDi(paraNo, mode);
    }
}

void RTFDocWriter::SaveItemInTextStyle(int i, int textStyleNo, int startItem, int endItem, int startOffs, int endOffs)
{
    TCustomQXItemInfo* item = doc.GetItem(i);
    const bool isText = item->StyleNo >= 0;
    TQXUnicodeString s;
    if (isText) {
        s = doc.GetItemTextW(i);
        // With text abcdef, offsets 3 and 5 give substr(2, 2), which is cd. If the selection only
        // starts here, 3 gives cdef; if it only ends here, 4 gives abc. The minimum keeps substr
        // from throwing when the offset lies past the end.
        if (i == startItem && i == endItem)
            s = s.substr(std::min<std::size_t>(s.size(), std::max(0, startOffs - 1)), std::max(0, endOffs - startOffs));
        else if (i == startItem)
            s = s.substr(std::min<std::size_t>(s.size(), std::max(0, startOffs - 1)));
        else if (i == endItem)
            s = s.substr(0, std::max(0, endOffs - 1));
    }
    // SwitchTextStyle and SaveTextStyle read this member, so it is set before they run.
    curTextStyleNo = textStyleNo;
    TFontInfo* ts = style.TextStyles()->Items(textStyleNo);
    // Sub- and superscript runs get a group of their own; after the closing brace the style of the
    // text before them is in force again.
    scopedTextStyle = ts->SubSuperScriptType != qxsssNormal;
    if (scopedTextStyle)
        Write("{");
    SwitchTextStyle(item->ParaNo, *ts);
    if (!SavedToFile(i, s)) {
        if (!isText)
            item->SaveRTF(stream, &doc, i, level, data, docType, hiddenParent);
        else
            QXWriteUnicodeRTFStr(stream, s, doc.GetStyleCodePage(textStyleNo), saveAnsi, false,
                ts->Options.Has(qxteoRTFCode), false, false, false, true);
    }
    if (scopedTextStyle)
        Write("}");
    scopedTextStyle = false;
}

void RTFDocWriter::SaveItemOutsideTextStyles(int i)
{
    TCustomQXItemInfo* item = doc.GetItem(i);
    // Evaluated both before and after the item, from the paragraph style last written; -1 means
    // that there is none yet.
    auto rtlPara
        = [&] { return lastParaNo != -1 && style.ParaStyles()->Items(lastParaNo)->BiDiMode == qxbdRightToLeft; };
    // In a right-to-left paragraph the item is written under left-to-right, and the direction is
    // put back afterwards.
    if (rtlPara())
        Write("\\ltrpar");
    TQXUnicodeString s;
    if (!SavedToFile(i, s))
        item->SaveRTF(stream, &doc, i, level, data, docType, hiddenParent);
    // The item may have left any character formatting behind, so the next text writes its style in
    // full.
    lastTextStyleNo = -1;
    if (rtlPara())
        Write("\\rtlpar");
}

// The steps depend on their order: line start with paragraph style, bookmark, link, then content.
// A new paragraph first closes an open link, and TryOpenHyperlink may open it again after the
// break.
void RTFDocWriter::SaveItem(int i, int startItem, int endItem, int startOffs, int endOffs, bool selectionOnly)
{
    if (EndsAtSelectionEdge(i, startItem, endItem, startOffs, endOffs, selectionOnly))
        return;
    TCustomQXItemInfo* item = doc.GetItem(i);
    if (!item->GetSameAsPrev())
        StartItemLine(i, startItem);
    // Cleared after StartItemLine has read it and before the item is written, because an item that
    // ends its own paragraph sets it again for the next one.
    doc.State.Exclude(qxstRTFSkipPar);
    SaveBookmark(item->Checkpoint);
    TryOpenHyperlink(item, i);

    if (item->StyleNo >= 0 || item->GetAssociatedTextStyleNo() >= 0) {
        const int n = doc.GetActualTextStyle(item);
        // If the text of this style is not to be saved as such, the item takes the path below.
        if (n >= 0 && doc.ShouldSaveTextToRTF(n)) {
            SaveItemInTextStyle(i, n, startItem, endItem, startOffs, endOffs);
            return;
        }
    }
    SaveItemOutsideTextStyles(i);
}

} // namespace

// Called for the effect of GetActualTextStyle, whose result is dropped: it may add text styles,
// and that must be over before the tables are collected by style number. Null is accepted because
// a document may lack some of its page headers.
void QXSettleTemplateTextStyles(TCustomQXData* doc)
{
    if (!doc)
        return;
    for (int i = 0; i < doc->GetItemCount(); ++i) {
        TCustomQXItemInfo* item = doc->GetItem(i);
        if (item->StyleNo >= 0 || item->GetAssociatedTextStyleNo() >= 0)
            doc->GetActualTextStyle(item);
        if (item->StyleNo >= 0)
            continue;
        fw::Owned<TQXStoreSubQXData> store;
        // Nested documents are walked one after another, with `store` carried through the calls.
        for (TCustomQXData* sub = item->GetSubQXData(store, qxdFirst, doc); sub;
             sub = item->GetSubQXData(store, qxdNext, nullptr))
            QXSettleTemplateTextStyles(sub);
    }
}

namespace {

/// The pre-pass of a selection covers only the items that are written (and the list marker of the
/// paragraph the selection starts in), so that a restarting marker before the selection takes no list
/// override that a written marker would then name.
void FillSelectionRTFTables(
    TCustomQXData& doc, TCustomQXRTFTables& tables, TQXIntegerList& counts, int startItem, int endItem)
{
    int first = doc.GetFirstParaItem(startItem);
    // SaveRTFToStream writes that marker ahead of the selected items, so it has to be counted too.
    if (doc.GetItem(first)->StyleNo != qxikListMarker)
        first = startItem;
    for (int i = first; i <= endItem; ++i) {
        TCustomQXItemInfo* item = doc.GetItem(i);
        if (item->StyleNo < 0)
            item->FillRTFTables(&tables, &counts, &doc);
    }
}

} // namespace

// Returns false when there is no style object or when something failed, in this document or in a
// nested one. Having nothing to write is a success.
bool TCustomQXData::SaveRTFToStream(fw::TStream& stream, bool selectionOnly, int level, fw::TAlphaColor color,
    TQXBackgroundProperties* background, TQXRTFSavingData& savingData, TQXRTFDocType docType, bool completeDocument,
    bool hiddenParent, TCustomQXData* header, TCustomQXData* footer, TCustomQXData* firstPageHeader,
    TCustomQXData* firstPageFooter, TCustomQXData* evenPagesHeader, TCustomQXData* evenPagesFooter)
{
    TQXStyle* style = GetQXStyle();
    TQXDataRootProperties* props = GetRootProperties();
    if (!style)
        return false;
    if (!selectionOnly)
        DoBeforeSaving();
    if (selectionOnly) {
        // A selection inside a nested document is saved by that document as a complete one,
        // without the page headers.
        if (TCustomQXData* chosen = GetChosenQXData())
            return chosen->SaveRTFToStream(stream, true, level, color, background, savingData, docType, true,
                hiddenParent, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    int startItem = -1, endItem = -1, startOffs = 0, endOffs = 0;
    TQXPaintItemPart *startPart = nullptr, *endPart = nullptr;
    TCustomQXItemInfo* selectedItem = nullptr;
    QXFGetLimits(
        GetQXFSaveScope(selectionOnly), startItem, endItem, startOffs, endOffs, startPart, endPart, selectedItem);
    // Just the owner creates the tables, writes header and closing brace, and clears the record at
    // the end. Nested calls must find the record filled.
    const bool owner = level == 0 && completeDocument;
    // An empty document saved whole still gets its header and an empty body: an empty file is no RTF document and
    // would not open again. An empty selection or nested document writes nothing.
    const bool emptyDocument = owner && !selectionOnly && !selectedItem && GetItemCount() == 0;
    if (!emptyDocument && (selectedItem || startItem < 0 || endItem < startItem))
        return true;

    TCustomQXData* const hf[6] = {header, footer, firstPageHeader, firstPageFooter, evenPagesHeader, evenPagesFooter};
    std::unique_ptr<TQXRTFTables> tables;
    std::unique_ptr<TQXIntegerList> styleToFont, offsets1, offsets2;
    if (owner) {
        // No style may be added while the tables are in use.
        QXSettleTemplateTextStyles(this);
        for (TCustomQXData* d : hf)
            QXSettleTemplateTextStyles(d);
        tables = std::make_unique<TQXRTFTables>();
        styleToFont = std::make_unique<TQXIntegerList>();
        offsets1 = std::make_unique<TQXIntegerList>();
        offsets2 = std::make_unique<TQXIntegerList>();
        // The record only borrows these pointers; the objects belong to this call.
        savingData.RTFTables = tables.get();
        savingData.StyleToFont = styleToFont.get();
        savingData.ListOverrideOffsetsList1 = offsets1.get();
        savingData.ListOverrideOffsetsList2 = offsets2.get();
        // Reset by the owner alone, so a failure noted by a nested call lasts until the owner
        // reads it.
        savingData.Failed = false;
    }
    int progress = 0;
    bool callProgress = false;
    bool result = true;
    RTFDocWriter w{*this, stream, savingData, *style};
    w.level = level;
    w.docType = docType;
    w.hiddenParent = hiddenParent;
    w.options = props ? props->RTFOptions : TQXRTFOptions{};
    w.saveAnsi = w.options.Has(qxrtfDuplicateUnicode);
    w.defCodePage = style->DefCodePage();
    w.useTemplates = props && props->UseStyleTemplates;
    try {
        if (level == 0)
            callProgress = SaveProgressInit(progress, endItem - startItem, qxloRTFWrite);
        State.Include(qxstRTFSkipPar);
        if (owner) {
            // MakeRTFTables clears the colours and counts, so it must run before anything is
            // filled in from items. Page headers and body add to the same counts, and all of them
            // before SaveHeader writes the list tables.
            MakeFontTable(*tables, styleToFont.get(), w.styleTemplateToFont);
            MakeRTFTables(tables.get(), offsets1.get(), true);
            for (TCustomQXData* d : hf)
                if (d)
                    d->FillRTFTables(tables.get(), offsets1.get());
            if (selectionOnly)
                FillSelectionRTFTables(*this, *tables, *offsets1, startItem, endItem);
            else
                FillRTFTables(tables.get(), offsets1.get());
            if (color != kOpaqueWhite)
                tables->AddColor(color);
            w.SaveHeader(color, hf);
            if (selectionOnly) {
                int markerItemNo = GetFirstParaItem(startItem);
                // The selection starts inside a list paragraph. Its marker is written first, so
                // the paragraph keeps its number or bullet.
                if (markerItemNo != startItem && GetItem(markerItemNo)->StyleNo == qxikListMarker) {
                    TCustomQXItemInfo* marker = GetItem(markerItemNo);
                    w.SaveParaStyle(marker->ParaNo, false, marker, nullptr);
                    marker->SaveRTF(stream, this, markerItemNo, level, savingData, docType, hiddenParent);
                    // The marker has begun a paragraph, so the next one must end it with \par.
                    State.Exclude(qxstRTFSkipPar);
                }
            }
        }
        for (int i = startItem; i <= endItem; ++i) {
            w.SaveItem(i, startItem, endItem, startOffs, endOffs, selectionOnly);
            if (callProgress)
                SaveProgressRun(progress, i - startItem, endItem - startItem, qxloRTFWrite);
        }
        // This bookmark belongs to no item and is written after the last one.
        if (NotAddedCP && !NotAddedCP->Name.empty())
            w.SaveBookmark(NotAddedCP);
        // A field still open here would leave the braces unbalanced.
        w.CloseHyperlink();
        if (owner) {
            // A table or a rule at the end has closed the last paragraph itself: another "\\par" would read
            // back as an empty paragraph after it.
            const bool closedByLastItem = endItem >= startItem && State.Has(qxstRTFSkipPar);
            // A partial selection gets a final \par only when it runs to the end of the last item.
            if ((!selectionOnly || (endItem == GetItemCount() - 1 && endOffs >= GetOffsAfterItem(endItem)))
                && !closedByLastItem && !emptyDocument)
                w.Write("\\par");
            w.Write("}");
        }
    } catch (...) {
        // Whatever was written stays in the stream; the save reports the failure.
        result = false;
        // Nested results may be ignored, as SaveHF does, so the shared record carries the failure
        // outward.
        savingData.Failed = true;
    }
    if (owner) {
        if (savingData.Failed)
            result = false;
        // The objects behind these pointers are destroyed on return.
        savingData.RTFTables = nullptr;
        savingData.StyleToFont = nullptr;
        savingData.ListOverrideOffsetsList1 = nullptr;
        savingData.ListOverrideOffsetsList2 = nullptr;
        if (callProgress)
            SaveProgressDone(qxloRTFWrite);
    }
    return result;
}

// The file is created before anything is produced, so a bad path fails early. The output is
// gathered in memory and written in one go. If `write` returns false, what it produced is still
// stored and false is returned; if it throws, the new file stays without content.
bool QXSaveRTFFile(const TQXUnicodeString& fileName, const std::function<bool(fw::TStream&)>& write)
{
    try {
        fw::TFileStream file(std::filesystem::path(fileName), fw::fmCreate);
        fw::TMemoryStream buffer;
        const bool saved = write(buffer);
        file.WriteBuffer(buffer.Memory(), buffer.Size());
        file.Close();
        return saved;
    } catch (...) {
        return false;
    }
}

bool TCustomQXData::SaveRTF(
    const TQXUnicodeString& fileName, bool selectionOnly, fw::TAlphaColor color, TQXBackgroundProperties* background)
{
    return QXSaveRTFFile(fileName, [&](fw::TStream& stream) {
        TQXRTFSavingData data;
        std::filesystem::path dir = std::filesystem::path(fileName).parent_path();
        // Joining with an empty name adds the trailing separator: out/a.rtf gives out/ and a bare
        // a.rtf gives an empty path.
        data.Path = dir.empty() ? TQXUnicodeString() : (dir / "").u16string();
        return SaveRTFToStream(stream, selectionOnly, 0, color, background, data, qxrtfdtMain, true, false, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr);
    });
}

bool TCustomQXData::ShouldSaveTextToRTF(int styleNo)
{
    return ShouldSaveTextToFormat(styleNo, qxteoRTFCode);
}

} // namespace folian
