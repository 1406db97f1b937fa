// Paragraphs, runs and the body's section: the paragraph's properties from defaults, style, table style parts and
// direct formatting, then its runs in document order as text, breaks and objects for the importer.

#include "formats/docx/fmxQXDocXReader.h"

#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

/// The conditional parts of a table style in the order in which paragraphs apply them: later ones win.
constexpr std::array<TQXRTFTableStyleOverrideType, 12> paraOverrideOrder{rtf_tsot_Band1Vert, rtf_tsot_Band2Vert,
    rtf_tsot_Band1Horz, rtf_tsot_Band2Horz, rtf_tsot_LastRow, rtf_tsot_HeadingRow, rtf_tsot_LastCol, rtf_tsot_FirstCol,
    rtf_tsot_neCell, rtf_tsot_nwCell, rtf_tsot_seCell, rtf_tsot_swCell};

/// Elements whose run-level content is read as if they were not there: content controls, inserted and moved-in text,
/// smart tags and custom XML. Deleted and moved-out text is not.
bool IsRunWrapper(std::string_view name)
{
    return name == "w:ins" || name == "w:moveTo" || name == "w:smartTag" || name == "w:customXml";
}

} // namespace

// Paragraphs

void TQXDocXReader::LoadParagraph(
    const TQXXMLNode& node, TQXOOXMLTableStyle* tableStyle, TQXRTFTableStyleOverrideTypes overrideTypes)
{
    // Both sets describe this paragraph alone. What they gather from the styles is still needed at
    // the end, when UpdateListMarker decides which parts of the marker to change.
    FCurParaCharPropSet = {};
    FCurParaPropSet = {};
    const TQXXMLNode paraProps = FindChildNode(node, "w:pPr", QXOOXML_NS_W);
    TQXOOXMLStyleSheet& styles = OOXMLStyleSheet();
    int styleIndex = -1;
    TQXOOXMLStyleSheetEntry* style = nullptr;
    if (paraProps) {
        const TQXUnicodeString styleId = QXOOXML_GetAttrNodeValue(paraProps, "w:pStyle");
        if (!styleId.empty()) {
            styleIndex = styles.GetParaEntry(styleId);
            if (styleIndex >= 0) {
                style = styles.GetOOXMLEntry(styleIndex);
                // Only a style that the paragraph names and that exists adds to the set. The
                // fallback to the normal style below doesn't, so its properties aren't reported as
                // set by the paragraph.
                FCurParaCharPropSet += styles.GetValidCharProperties(styleIndex);
            }
        }
        // Adds to the types that the caller worked out from the cell. The parameter is a copy, so
        // the caller's set isn't affected.
        if (TQXXMLNode conditional = FindChildNode(paraProps, "w:cnfStyle", QXOOXML_NS_W))
            overrideTypes += QXOOXML_GetTableStyleOverrideTypes(conditional);
    }
    // A missing or unknown style id falls back to the normal style, and the index goes back to -1
    // with it. The entry can itself be null, in which case the document defaults apply.
    if (!style) {
        style = FNormalStyleSheetEntry;
        styleIndex = -1;
    }
    // There are two ways to the starting values. Inside a styled table the layers are defaults,
    // table style, then only the members that the paragraph style sets, since copying the whole
    // style would wipe out the table style. Without a table style the paragraph style is copied
    // whole.
    if (tableStyle || !style) {
        FCurParaProperties.Assign(FDefParaProperties);
        FCurParaProperties.StyleSheetIndex = QXRTFNoIndex;
        FParaCharProperties->Assign(*FDefCharProperties);
        if (tableStyle) {
            ApplyTableStyleToPara(*tableStyle, overrideTypes);
            if (style) {
                AssignSelectedParaProperties(style->ParaProps(), FCurParaProperties, style->FValidParaProperties,
                    style->FValidParaBorderProperties);
                AssignSelectedCharProperties(style->CharProps(), *FParaCharProperties, style->FValidCharProperties);
            }
        }
    } else {
        FCurParaProperties.Assign(style->ParaProps());
        FCurParaProperties.StyleSheetIndex = styleIndex;
        FParaCharProperties->Assign(style->CharProps());
    }
    FCurParaProperties.TabsReady = true;
    TOOXMLBorderProps borderProps;
    // Direct formatting comes last, so that it wins over the styles.
    LoadParaProperties(FCurParaProperties, paraProps, FCurParaPropSet, borderProps);

    // Nested paragraphs (of notes and text boxes) keep their own account of what they reported.
    const bool outerReported = FParaReported;
    FParaReported = false;
    // The flags are joined when this paragraph ends: if the outer one had reported nothing but a
    // nested one did, the outer counts as reported and gets no empty text of its own. The guard
    // does this on early exit too.
    fw::ScopeGuard restoreReported([&] { FParaReported = outerReported || FParaReported; });
    TQXRTFPosition position = rtf_ts_NewPara;
    // The order of these three calls matters. The empty paragraph check reads what the runs
    // reported, and the marker update overwrites FCurCharProperties and adds to
    // FCurParaCharPropSet, so it has to wait until the text is out.
    LoadRuns(node, paraProps, position);
    ReportEmptyParagraph(paraProps, position);
    UpdateListMarker(paraProps);
}

// Lays the table style under the paragraph's own formatting: first the part for the whole table,
// then each part that applies to this cell. In a cell of both the heading row and the first
// column, the first column wins where both set a member, because it comes later in the order.
void TQXDocXReader::ApplyTableStyleToPara(
    TQXOOXMLTableStyle& tableStyle, const TQXRTFTableStyleOverrideTypes& overrideTypes)
{
    auto apply = [&](TQXRTFTableStyleOverrideType type) {
        // A style needn't define every part; one that it lacks changes nothing.
        TQXOOXMLTableStyleItem* item = tableStyle.OOXMLItems().FindOOXMLItem(type, false);
        if (!item)
            return;
        AssignSelectedParaProperties(
            item->ParaProperties(), FCurParaProperties, item->FValidParaProperties, item->FValidParaBorderProperties);
        AssignSelectedCharProperties(item->CharProperties(), *FParaCharProperties, item->FValidCharProperties);
        // Recorded as well as applied, so that the list marker learns of formatting that came from
        // the table style.
        FCurParaCharPropSet += item->FValidCharProperties;
    };
    apply(rtf_tsot_WholeTable);
    for (TQXRTFTableStyleOverrideType type : paraOverrideOrder)
        if (overrideTypes.Has(type))
            apply(type);
}

void TQXDocXReader::ReportEmptyParagraph(const TQXXMLNode& paraProps, TQXRTFPosition& position)
{
    // A paragraph that reported nothing still is one; a paragraph that only breaks the page is the break. So is text in
    // the skipped result of a field: it stands for what the field gave.
    if (FParaReported || FCollectingText)
        return;
    const TQXOOXMLFieldProcessingState state = GetCurFieldProcessingState();
    if (state == fpsResultForProcessedField || state == fpsFieldToSkip || state == fpsFieldCode)
        return;
    // A copy, because the mark's properties are wanted here only for the formatting of the empty
    // text. FCurParaCharPropSet keeps what the styles gave until UpdateListMarker extends it.
    TOOXMLTextProps markProps = FCurParaCharPropSet;
    ApplyRunPropsFromParaProps(paraProps, markProps);
    // The empty text carries the formatting of the paragraph mark, which the call before has put
    // into FCurCharProperties.
    ReportText(u"", position);
    // ReportText has moved the position on to continuing the paragraph; what comes next must open
    // a new one.
    position = rtf_ts_NewPara;
}

// Passes the formatting of the paragraph mark on to the marker of its list level. It does nothing
// when the paragraph is in no list, the list can't be found, or there is no handler.
void TQXDocXReader::UpdateListMarker(const TQXXMLNode& paraProps)
{
    // Negative numbers mean that the paragraph has no list, and they are ruled out before either
    // is used as an index.
    if (FCurParaProperties.ListOverrideIndex < 0 || FCurParaProperties.ListLevel < 0 || !OnUpdateMarker)
        return;
    TQXRTFListOverrideTable97& overrides = ListOverrideTable();
    if (FCurParaProperties.ListOverrideIndex >= overrides.Count())
        return;
    const TQXRTFListOverride97& listOverride = *overrides.Get(int(FCurParaProperties.ListOverrideIndex));
    // An instance of a definition that the numbering part lacks has no list.
    if (listOverride.ListIndex < 0 || listOverride.ListIndex >= ListTable().Count())
        return;
    TQXRTFList97& list = *ListTable().Get(int(listOverride.ListIndex));
    if (list.Count() == 0)
        return;
    const int level = std::clamp(FCurParaProperties.ListLevel, 0, QXRTFMaxListLevels - 1);
    // A level with updated indents is left alone, whatever this paragraph's mark says.
    if (list.Get(level)->IndentsUpdated)
        return;
    // Without run properties on the mark there is nothing direct to hand to the marker, even if
    // the styles set something.
    if (!FindChildNode(paraProps, "w:rPr", QXOOXML_NS_W))
        return;
    // Adds the mark's character style and direct properties to those gathered from the styles, and
    // leaves the combined formatting in FCurCharProperties for the time of the event.
    ApplyRunPropsFromParaProps(paraProps, FCurParaCharPropSet);
    static constexpr std::array<std::pair<TOOXMLTextProp, TQXUpdateMarkerPart>, 7> parts{{
        {rtpB, rtf_ump_Bold},
        {rtpI, rtf_ump_Italic},
        {rtpU, rtf_ump_Underline},
        {rtpStrike, rtf_ump_StrikeOut},
        {rtpColor, rtf_ump_Color},
        {rtpSz, rtf_ump_FontSize},
        {rtpRFonts, rtf_ump_FontName},
    }};
    // Only parts that something set are named. If the styles set nothing and the mark has w:b and
    // w:sz, the handler is told of bold and font size and keeps the other parts.
    TQXUpdateMarkerParts update;
    for (const auto& [prop, part] : parts)
        if (FCurParaCharPropSet.Has(prop))
            update.Include(part);
    OnUpdateMarker(this, update);
}

// Builds the formatting of the paragraph mark in FCurCharProperties: the paragraph's characters,
// then the mark's character style, then its direct properties. The caller's set grows by what the
// last two define. Without run properties the paragraph's formatting stands and the set is
// unchanged.
void TQXDocXReader::ApplyRunPropsFromParaProps(const TQXXMLNode& paraPropsNode, TOOXMLTextProps& textPropSet)
{
    FCurCharProperties->Assign(*FParaCharProperties);
    const TQXXMLNode runProps = FindChildNode(paraPropsNode, "w:rPr", QXOOXML_NS_W);
    if (!runProps)
        return;
    TQXOOXMLStyleSheet& styles = OOXMLStyleSheet();
    const int index = styles.GetCharEntry(QXOOXML_GetAttrNodeValue(runProps, "w:rStyle"));
    if (index >= 0) {
        styles.ApplyToChars(index, *FCurCharProperties);
        textPropSet += styles.GetValidCharProperties(index);
    }
    FCurCharProperties->StyleSheetIndex = index >= 0 ? index : QXRTFNoIndex;
    LoadCharProperties(*FCurCharProperties, runProps, textPropSet);
}

// Runs

void TQXDocXReader::ReportText(fw::UnicodeView text, TQXRTFPosition& position)
{
    // Set whether or not there is a handler, so a paragraph with text isn't treated as empty when
    // nobody listens.
    FParaReported = true;
    if (OnNewUnicodeText)
        OnNewUnicodeText(this, text, position);
    // The first text of a paragraph is sent as its opening, and what follows continues it until a
    // line break or a new paragraph changes the position.
    position = rtf_ts_ContinuePara;
}

// Walks run-level content in document order and calls itself for wrappers and content controls.
// The position is shared by reference, so text in a wrapper continues the same paragraph. While
// text is being collected, only runs and the elements that contain them are followed; bookmarks,
// links, fields and formulas are passed over. Elements with no branch here are dropped with their
// content.
void TQXDocXReader::LoadRuns(const TQXXMLNode& node, const TQXXMLNode& paraPropsNode, TQXRTFPosition& position)
{
    for (const TQXXMLNode& child : node.Elements()) {
        const std::string_view name = child.Name();
        if (name == "w:r")
            LoadRun(child, position);
        else if (name == "w:bdo")
            LoadBDO(child, paraPropsNode, position);
        else if (IsRunWrapper(name))
            LoadRuns(child, paraPropsNode, position);
        else if (name == "w:sdt") {
            if (TQXXMLNode content = FindChildNode(child, "w:sdtContent", QXOOXML_NS_W))
                LoadRuns(content, paraPropsNode, position);
        } else if (FCollectingText)
            continue;
        else if (name == "w:bookmarkStart") {
            if (OnBookmarkStart)
                OnBookmarkStart(this, GetAttribute(child, "w:name"));
        } else if (name == "w:hyperlink")
            LoadHyperlink(child, paraPropsNode, position);
        else if (name == "w:fldSimple")
            LoadSimpleField(child, paraPropsNode, position);
        else if (name == "m:oMath" || name == "m:oMathPara")
            LoadMathObject(child, position);
    }
}

// Takes the choice when it requires nothing or exactly wps or wp14, and the fallback otherwise: a
// choice that requires wpg gives the fallback. The result is an empty node when the fallback is
// missing too, so callers have to test it.
TQXXMLNode TQXDocXReader::ChooseAlternateContent(const TQXXMLNode& node)
{
    if (TQXXMLNode choice = FindChildNode(node, "mc:Choice", QXOOXML_NS_MC)) {
        const TQXUnicodeString needs = GetAttribute(choice, "Requires");
        if (needs.empty() || needs == u"wps" || needs == u"wp14")
            return choice;
    }
    return FindChildNode(node, "mc:Fallback", QXOOXML_NS_MC);
}

void TQXDocXReader::LoadRunProperties(const TQXXMLNode& node)
{
    const TQXXMLNode runProps = FindChildNode(node, "w:rPr", QXOOXML_NS_W);
    TQXOOXMLStyleSheet& styles = OOXMLStyleSheet();
    const TQXUnicodeString styleId = runProps ? QXOOXML_GetAttrNodeValue(runProps, "w:rStyle") : TQXUnicodeString();
    const int index = styleId.empty() ? -1 : styles.GetCharEntry(styleId);
    // Each run starts afresh from the paragraph's formatting, so nothing carries over from the run
    // before. The character style goes on next and the direct properties last.
    FCurCharProperties->Assign(*FParaCharProperties);
    if (index >= 0)
        styles.ApplyToChars(index, *FCurCharProperties);
    FCurCharProperties->StyleSheetIndex = index >= 0 ? index : QXRTFNoIndex;
    if (runProps) {
        // LoadCharProperties wants a set to fill, but what a single run sets must not enter the
        // paragraph's set, which later steers the list marker.
        TOOXMLTextProps discarded;
        LoadCharProperties(*FCurCharProperties, runProps, discarded);
    }
}

void TQXDocXReader::LoadRun(const TQXXMLNode& node, TQXRTFPosition& position)
{
    // Marks, instructions and content are taken in order: one run may open a field, hold its instruction and close it
    // again.
    bool propertiesLoaded = false;
    // Formatting is loaded only once something needs it, and then once for the children that
    // follow. A run that lies wholly in a skipped field result doesn't touch FCurCharProperties.
    auto loadProperties = [&] {
        if (!propertiesLoaded)
            LoadRunProperties(node);
        propertiesLoaded = true;
    };
    // Steps by hand because the child is passed on by reference: after a note reference
    // LoadRunChild moves it to the custom mark, and the loop goes on behind that mark. A loop over
    // Elements() would read the mark again as text.
    for (TQXXMLNode child = node.FirstElementChild(); child; child = child.NextElementSibling()) {
        // In collecting mode nothing is reported; the child is handed over for its text, and field
        // states aren't looked at here.
        if (FCollectingText) {
            CollectRunChild(node, child, position);
            continue;
        }
        const std::string_view name = child.Name();
        if (name == "w:rPr")
            continue;
        if (name == "w:fldChar") {
            LoadFieldChar(child, position);
            // A handler sees the formatting of the run that holds the mark.
            propertiesLoaded = false;
            continue;
        }
        // Asked again for each child, since a field mark earlier in the same run may have changed
        // the state.
        switch (GetCurFieldProcessingState()) {
        case fpsFieldCode:
            if (name == "w:instrText") {
                loadProperties();
                // Appended, because an instruction can be split over several runs or elements:
                // "PAGE" followed by "REF a" has to end up as "PAGEREF a".
                FFields.back().Code += GetNodeText(child);
            }
            break;
        // The stored result is skipped when the field itself has supplied its content; reporting
        // it would give the text twice.
        case fpsResultForProcessedField:
        case fpsFieldToSkip:
            break;
        case fpsFieldNone:
        case fpsSimpleField:
        case fpsResultForUnprocessedField:
            loadProperties();
            LoadRunChild(child, position);
            // The runs of a ruby's base bring their own formatting; what follows in this run has the run's.
            if (name == "w:ruby")
                propertiesLoaded = false;
            break;
        }
    }
}

// Turns one child of a run into text, a break or an object. The child may be moved on to a later
// sibling, so a caller mustn't rely on it still being the same element. Names without a branch
// give nothing.
void TQXDocXReader::LoadRunChild(TQXXMLNode& child, TQXRTFPosition& position)
{
    const std::string_view name = child.Name();
    if (name == "w:t") {
        const TQXUnicodeString text = GetNodeText(child);
        // Empty text is of use only while a paragraph or line is still to be opened; in the middle
        // of one it would report nothing new.
        if (!text.empty() || position != rtf_ts_ContinuePara)
            ReportText(text, position);
    } else if (name == "w:tab")
        ReportText(u"\t", position);
    else if (name == "w:noBreakHyphen")
        ReportText(u"\u2011", position);
    else if (name == "w:softHyphen")
        ReportText(u"\u00AD", position);
    else if (name == "w:sym")
        LoadSym(child, position);
    else if (name == "w:cr")
        LoadLineBreak(position);
    else if (name == "w:br")
        LoadBR(child, position);
    else if (name == "w:drawing")
        LoadDrawing(child, position);
    else if (name == "w:pict")
        LoadPict(child, position);
    else if (name == "w:footnoteReference" || name == "w:endnoteReference") {
        LoadNote(child, position);
        // A custom mark is the note's, not text of the run.
        if (TQXXMLNode mark = CustomNoteMark(child))
            child = mark;
    } else if (name == "w:footnoteRef" || name == "w:endnoteRef")
        LoadNoteRef(child, position);
    else if (name == "mc:AlternateContent")
        LoadAlternateContent(child, position);
    else if (name == "w:ruby")
        LoadRuby(child, position);
}

void TQXDocXReader::LoadSym(const TQXXMLNode& node, TQXRTFPosition& position)
{
    // Symbol fonts put their characters at U+F000 and up; below that the code is a character.
    const std::optional<int> parsed = fw::TryStrToInt(u"$" + GetAttribute(node, "w:char"));
    // The prefix in the call above makes the attribute read as hexadecimal. Text that isn't a
    // number, zero, and values beyond the last Unicode code point are skipped without a symbol.
    if (!parsed || *parsed <= 0 || *parsed > 0x10FFFF)
        return;
    int code = *parsed;
    bool unicode = true;
    // F0B7 becomes B7 and is sent as a code of the font, not as Unicode. 2022 stays as it is and
    // counts as Unicode, while 41 is below 256 and is again taken as a code of the font.
    if (code >= 0xF000 && code <= 0xF0FF) {
        code -= 0xF000;
        unicode = false;
    } else if (code < 256)
        unicode = false;
    ReportSymbol(code, unicode, GetAttribute(node, "w:font"), -1, position);
}

void TQXDocXReader::LoadBR(const TQXXMLNode& node, TQXRTFPosition& position)
{
    // Other types, such as a column break, are ignored.
    const TQXUnicodeString type = GetAttribute(node, "w:type");
    if (type == u"page") {
        // The page break counts as the paragraph's report, so a paragraph that holds nothing else
        // doesn't add an empty text after it. Without a handler the flag stays as it was, and such
        // a paragraph is reported as empty.
        if (OnRequiredPageBreak) {
            FParaReported = true;
            OnRequiredPageBreak(this);
        }
    } else if (type.empty() || type == u"textWrapping")
        LoadLineBreak(position);
}

void TQXDocXReader::LoadLineBreak(TQXRTFPosition& position)
{
    // A break with no text before it needs an opened line to end. For two breaks at the start of a
    // paragraph, the first reports empty text as the new paragraph, the second reports empty text
    // as a new line, and the text after them starts a further line.
    if (position != rtf_ts_ContinuePara)
        ReportText(u"", position);
    position = rtf_ts_NewLine;
}

void TQXDocXReader::LoadAlternateContent(const TQXXMLNode& node, TQXRTFPosition& position)
{
    // The children of a branch are read like those of a run. With neither a usable choice nor a
    // fallback, the element gives nothing.
    if (TQXXMLNode branch = ChooseAlternateContent(node))
        LoadRun(branch, position);
}

void TQXDocXReader::LoadBDO(const TQXXMLNode& node, const TQXXMLNode& paraPropsNode, TQXRTFPosition& position)
{
    // Collected text has no formatting, so the direction isn't needed and only the content is
    // followed.
    if (FCollectingText) {
        LoadRuns(node, paraPropsNode, position);
        return;
    }
    const TQXRTFBiDiMode savedMode = FParaCharProperties->BiDiMode;
    const TOOXMLTextProps savedSet = FCurParaCharPropSet;
    // The direction holds for the content of this element only. The saved values come back however
    // the method is left, and with nested elements each one restores the direction of the one
    // around it.
    fw::ScopeGuard restore([&] {
        FParaCharProperties->BiDiMode = savedMode;
        FCurParaCharPropSet = savedSet;
    });
    // Set on the paragraph's character properties, because each run copies those first; a run's
    // own properties can still change it. A value other than ltr or rtl leaves the direction as it
    // was.
    const TQXUnicodeString direction = GetAttribute(node, "w:val");
    if (direction == u"ltr") {
        FParaCharProperties->BiDiMode = rtf_bidi_LTR;
        FCurParaCharPropSet.Include(rtpRtl);
    } else if (direction == u"rtl") {
        FParaCharProperties->BiDiMode = rtf_bidi_RTL;
        FCurParaCharPropSet.Include(rtpRtl);
    }
    LoadRuns(node, paraPropsNode, position);
}

// Writes a ruby as plain text, the base followed by its reading in brackets: base "AB" with
// reading "x" becomes "AB(x)". The base goes through LoadRuns and so keeps its own formatting,
// whether it is reported or collected.
void TQXDocXReader::LoadRuby(const TQXXMLNode& node, TQXRTFPosition& position)
{
    if (const TQXXMLNode base = FindChildNode(node, "w:rubyBase", QXOOXML_NS_W))
        LoadRuns(base, {}, position);
    // Joined from the text of the runs directly inside the guide, so a reading split over several
    // runs appears in one pair of brackets.
    TQXUnicodeString reading;
    if (const TQXXMLNode guide = FindChildNode(node, "w:rt", QXOOXML_NS_W))
        for (const TQXXMLNode& run : guide.Elements())
            if (run.Name() == "w:r")
                for (const TQXXMLNode& part : run.Elements())
                    if (part.Name() == "w:t")
                        reading += GetNodeText(part);
    // No reading, no brackets; the base stands alone.
    if (reading.empty())
        return;
    // The reading takes the formatting of the base: set in the size of a guide, inline text would be hard to read.
    const TQXUnicodeString text = u"(" + reading + u")";
    if (FCollectingText)
        FCollectedText += text;
    else
        ReportText(text, position);
}

// Sections

void TQXDocXReader::LoadSectionProperties(const TQXXMLNode& node)
{
    LoadNoteProperties(node);
    TQXRTFDocProperties& doc = DocProps();
    // The page settings go into the properties of the document, so another call overwrites what an
    // earlier one set for the elements it contains.
    if (TQXXMLNode size = FindChildNode(node, "w:pgSz", QXOOXML_NS_W)) {
        // A size without a width or height gives 0 for it, whereas a missing margin below keeps
        // the value that was there.
        doc.PaperWidthTw = GetAttributeInt(size, "w:w", 0);
        doc.PaperHeightTw = GetAttributeInt(size, "w:h", 0);
        doc.Landscape = GetAttribute(size, "w:orient") == u"landscape";
    }
    if (TQXXMLNode margins = FindChildNode(node, "w:pgMar", QXOOXML_NS_W)) {
        doc.LeftMarginTw = GetAttributeInt(margins, "w:left", doc.LeftMarginTw);
        doc.TopMarginTw = GetAttributeInt(margins, "w:top", doc.TopMarginTw);
        doc.RightMarginTw = GetAttributeInt(margins, "w:right", doc.RightMarginTw);
        doc.BottomMarginTw = GetAttributeInt(margins, "w:bottom", doc.BottomMarginTw);
        FCurSectProperties.HeaderYTw = GetAttributeInt(margins, "w:header", FCurSectProperties.HeaderYTw);
        FCurSectProperties.FooterYTw = GetAttributeInt(margins, "w:footer", FCurSectProperties.FooterYTw);
    }
    if (TQXXMLNode numbers = FindChildNode(node, "w:pgNumType", QXOOXML_NS_W)) {
        doc.PageNumberStart = GetAttributeInt(numbers, "w:start", doc.PageNumberStart);
        TQXRTFPageNumberType type = rtf_pntDecimal;
        // The type is taken over only when the format is recognised; otherwise the section keeps
        // its current one.
        if (QXOOXML_GetPageNumFormat(GetAttribute(numbers, "w:fmt"), type))
            FCurSectProperties.PageNumberType = type;
    }
    FCurSectProperties.HasTitlePage = QXOOXML_GetAttrNodeBoolValue(node, "w:titlePg");
    // How footnotes restart matters only if somebody takes the notes.
    if (OnNote) {
        const TQXXMLNode footnotes = FindChildNode(node, "w:footnotePr", QXOOXML_NS_W);
        doc.FootnotePageRestart = footnotes && QXOOXML_GetAttrNodeValue(footnotes, "w:numRestart") == u"eachPage";
    }
    // Without a handler for headers and footers, their references needn't be resolved.
    if (!OnHeaderFooter)
        return;
    for (const TQXXMLNode& child : node.Elements()) {
        const std::string_view name = child.Name();
        const bool header = name == "w:headerReference";
        if (!header && name != "w:footerReference")
            continue;
        // Turns the relationship id into the name of the part. An id that leads to no part is
        // skipped, so it can't replace a usable entry with an empty one.
        const TQXUnicodeString part = FHeaderFooterFiles.GetValue(GetAttribute(child, "r:id"));
        if (!part.empty())
            FCurSectProperties.HeaderFooters[QXOOXML_GetHFType(GetAttribute(child, "w:type"), header)] = part;
    }
}

// List markers

TQXUnicodeString TQXDocXReader::GetMarkerFontName(const TQXRTFCustomMarkerProperties& marker) const
{
    // Tries the name stored in the list level, then the theme's minor font, and ends with Arial,
    // so the result is never empty. Markers that aren't list levels start with the theme font.
    TQXUnicodeString name;
    if (const auto* level = dynamic_cast<const TQXRTFListLevel97*>(&marker))
        name = level->FontName;
    if (name.empty())
        name = GetThemeFontName(u"minorHAnsi");
    return name.empty() ? TQXUnicodeString(u"Arial") : name;
}

TQXFontCharset TQXDocXReader::GetMarkerCharset(const TQXRTFCustomMarkerProperties& /*marker*/) const
{
    // The same charset for every marker; the font isn't consulted.
    return 0;
}

} // namespace folian
