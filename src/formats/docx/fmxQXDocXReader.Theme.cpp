/*
 * Reads the theme, the settings, the core properties and the note numbering into the reader, and
 * keeps the reader's state around a nested document. Colours take two steps: the theme's scheme is
 * stored under long names, and the settings then resolve the colour names used in documents
 * through it. The theme therefore has to be loaded before the settings, or its colours are not
 * found. TQXDocXState copies the current paragraph and character state out and back, and cuts the
 * stacks of open tables to their former height.
 */
#include "formats/docx/fmxQXDocXReader.h"

#include <array>

namespace folian {

namespace {

/// Scheme colour names as the theme writes them after "a:", and as the reader keeps them.
constexpr std::array<std::pair<std::string_view, std::u16string_view>, 6> SchemeNames = {{
    {"dk1", u"dark1"},
    {"lt1", u"light1"},
    {"dk2", u"dark2"},
    {"lt2", u"light2"},
    {"hlink", u"hyperlink"},
    {"folHlink", u"followedHyperlink"},
}};

/// A theme colour name usable in a document, its long form, the scheme colour it maps to by default and
/// the colour when the scheme has none.
struct TMappingRow {
    std::string_view Name;
    std::u16string_view LongName;
    std::u16string_view DefaultScheme;
    fw::TAlphaColor Fallback;
};

// Name is also the attribute name after "w:" in w:clrSchemeMapping. DefaultScheme has to match a
// name as LoadColorScheme stores it, so "light1" and not "lt1".
constexpr std::array<TMappingRow, 16> MappingRows = {{
    {"bg1", u"background1", u"light1", 0xFFFFFFFF},
    {"lt1", u"light1", u"light1", 0xFFFFFFFF},
    {"t1", u"text1", u"dark1", 0xFF000000},
    {"dk1", u"dark1", u"dark1", 0xFF000000},
    {"bg2", u"background2", u"light2", 0xFFE7E6E6},
    {"lt2", u"light2", u"light2", 0xFFE7E6E6},
    {"t2", u"text2", u"dark2", 0xFF44546A},
    {"dk2", u"dark2", u"dark2", 0xFF44546A},
    {"accent1", u"accent1", u"accent1", 0xFF4472C4},
    {"accent2", u"accent2", u"accent2", 0xFFED7D31},
    {"accent3", u"accent3", u"accent3", 0xFFA5A5A5},
    {"accent4", u"accent4", u"accent4", 0xFFFFC000},
    {"accent5", u"accent5", u"accent5", 0xFF5B9BD5},
    {"accent6", u"accent6", u"accent6", 0xFF70AD47},
    {"hyperlink", u"hyperlink", u"hyperlink", 0xFF0563C1},
    {"followedHyperlink", u"followedHyperlink", u"followedHyperlink", 0xFF954F72},
}};

// The position of a format is cast to TQXRTFSeqType, so the order must follow that enumeration:
// "lowerRoman" gives the value 3.
constexpr std::array<std::u16string_view, 5> NoteNumberFormats
    = {u"decimal", u"lowerLetter", u"upperLetter", u"lowerRoman", u"upperRoman"};

// A format outside the list gives the caller's fallback, which differs for footnotes and endnotes.
TQXRTFSeqType NoteNumbering(const TQXXMLNode& numFmt, TQXRTFSeqType fallback)
{
    const TQXUnicodeString value = QXOOXML_GetNodeValue(numFmt);
    for (std::size_t i = 0; i < NoteNumberFormats.size(); ++i)
        if (value == NoteNumberFormats[i])
            return static_cast<TQXRTFSeqType>(i);
    return fallback;
}

} // namespace

// Theme

bool TQXDocXReader::LoadTheme(const TQXXMLDocumentRef& document)
{
    // Cleared before the checks, so a theme that is turned down leaves no fonts of an earlier one
    // behind.
    FMajorFont.Clear();
    FMinorFont.Clear();
    const TQXXMLNode root = document.DocumentElement();
    if (root.Name() != "a:theme")
        return false;
    const TQXXMLNode elements = FindChildNode(root, "a:themeElements", QXOOXML_NS_A);
    const TQXXMLNode fontScheme = FindChildNode(elements, "a:fontScheme", QXOOXML_NS_A);
    // Without a font scheme the load ends here, before the colour scheme is read.
    if (!fontScheme)
        return false;
    LoadThemeFont(FindChildNode(fontScheme, "a:majorFont", QXOOXML_NS_A), FMajorFont);
    LoadThemeFont(FindChildNode(fontScheme, "a:minorFont", QXOOXML_NS_A), FMinorFont);
    LoadColorScheme(FindChildNode(elements, "a:clrScheme", QXOOXML_NS_A));
    return true;
}

// Takes one typeface each for Latin, East Asian and complex scripts; other children, such as fonts
// for single scripts, are ignored. Clearing first keeps a typeface that this theme lacks from
// staying.
void TQXDocXReader::LoadThemeFont(const TQXXMLNode& node, TQXOOXMLThemeFont& font)
{
    font.Clear();
    for (const TQXXMLNode& child : node.Elements()) {
        const std::string_view name = child.Name();
        if (name == "a:latin")
            font.FLatin = child.Attribute("typeface");
        else if (name == "a:ea")
            font.FEA = child.Attribute("typeface");
        else if (name == "a:cs")
            font.FCS = child.Attribute("typeface");
    }
}

void TQXDocXReader::LoadColorScheme(const TQXXMLNode& node)
{
    // Tested before the clear, so a theme without colours keeps the present scheme.
    if (!node)
        return;
    FColorScheme.Clear();
    for (const TQXXMLNode& child : node.Elements()) {
        std::string_view name = child.Name();
        if (!name.starts_with("a:"))
            continue;
        name.remove_prefix(2);
        fw::TAlphaColor color = 0;
        // A system colour is given by name, with the RGB value last computed for it in lastClr;
        // both are passed on. A child with neither kind of colour is skipped, and the mapping then
        // uses its fallback.
        if (const TQXXMLNode sysColor = FindChildNode(child, "a:sysClr", QXOOXML_NS_A))
            color = QXOOXML_GetSysColor(
                sysColor.Attribute("val"), QX_OOXMLColorToColor(sysColor.Attribute("lastClr"), 0));
        else if (const TQXXMLNode rgbColor = FindChildNode(child, "a:srgbClr", QXOOXML_NS_A))
            color = QX_OOXMLColorToColor(rgbColor.Attribute("val"), 0);
        else
            continue;
        // Names outside SchemeNames are kept as written: "a:dk1" is stored as "dark1", but
        // "a:accent1" as "accent1". The mapping looks colours up by these stored names.
        TQXUnicodeString stored = fw::Utf8ToUnicode(name);
        for (const auto& [written, kept] : SchemeNames)
            if (name == written)
                stored = kept;
        FColorScheme.AddUnicodeStringWithInt(stored, color);
    }
}

// Settings

bool TQXDocXReader::LoadDocSettings(const TQXXMLDocumentRef& document)
{
    const TQXXMLNode root = document.DocumentElement();
    if (root.Name() != "w:settings")
        return false;
    TQXRTFDocProperties& props = DocProps();
    // Without w:zoom both view properties keep their values; a zoom without a percentage counts as
    // 100.
    if (const TQXXMLNode zoom = FindChildNode(root, "w:zoom", QXOOXML_NS_W)) {
        const std::string_view kind = zoom.AttributeUtf8("w:val");
        props.ZoomKind = kind == "fullPage" ? rtf_zk_FullPage : kind == "bestFit" ? rtf_zk_BestFit : rtf_zk_None;
        props.ViewScale = GetAttributeInt(zoom, "w:percent", 100);
    }
    props.MirrorMargins = QXOOXML_GetAttrNodeBoolValue(root, "w:mirrorMargins");
    props.FacingPages = QXOOXML_GetAttrNodeBoolValue(root, "w:evenAndOddHeaders");
    // Called even if the element is missing, because the mapping is then filled from the defaults.
    LoadColorSchemeMapping(FindChildNode(root, "w:clrSchemeMapping", QXOOXML_NS_W));
    return false;
}

// Rebuilds the table of document colour names. With w:bg1="dark1", the row "bg1" takes the theme's
// "dark1" colour and stores it under "background1" and "bg1". Without that attribute it looks for
// "light1", and if the scheme lacks that too, it takes the row's fallback, 0xFFFFFFFF.
void TQXDocXReader::LoadColorSchemeMapping(const TQXXMLNode& node)
{
    FColorSchemeMapping.Clear();
    std::string attribute;
    for (const TMappingRow& row : MappingRows) {
        TQXUnicodeString scheme;
        if (node) {
            attribute = "w:";
            attribute += row.Name;
            scheme = node.Attribute(attribute);
        }
        if (scheme.empty())
            scheme = row.DefaultScheme;
        // A scheme name that is not found, misspelt ones included, ends in the fallback of this
        // row, not in that of the scheme it names.
        const int index = FColorScheme.IndexOfUnicodeString(scheme);
        const auto color = index >= 0 ? static_cast<fw::TAlphaColor>(FColorScheme.GetIntObject(index)) : row.Fallback;
        FColorSchemeMapping.AddUnicodeStringWithInt(row.LongName, color);
        const TQXUnicodeString name = fw::Utf8ToUnicode(row.Name);
        // Eight rows have equal short and long names, such as "accent1", and must not be added
        // twice; the 16 rows give 24 names.
        if (name != row.LongName)
            FColorSchemeMapping.AddUnicodeStringWithInt(name, color);
    }
}

// Document properties

bool TQXDocXReader::LoadCoreDocProps(const TQXXMLDocumentRef& document)
{
    const TQXXMLNode root = document.DocumentElement();
    if (root.Name() != "cp:coreProperties")
        return false;
    TQXRTFDocProperties& props = DocProps();
    props.Title = GetNodeText(FindChildNode(root, "dc:title", QXOOXML_NS_DC));
    props.Author = GetNodeText(FindChildNode(root, "dc:creator", QXOOXML_NS_DC));
    props.Comments = GetNodeText(FindChildNode(root, "dc:description", QXOOXML_NS_DC));
    return false;
}

// The values belong to the whole document although a section gives them. Each changes only if its
// element is present, so over several calls the last section that names a property decides.
void TQXDocXReader::LoadNoteProperties(const TQXXMLNode& sectPr)
{
    TQXRTFDocProperties& props = DocProps();
    if (const TQXXMLNode footnotes = FindChildNode(sectPr, "w:footnotePr", QXOOXML_NS_W)) {
        if (const TQXXMLNode numFmt = FindChildNode(footnotes, "w:numFmt", QXOOXML_NS_W))
            props.FootnoteNumbering = NoteNumbering(numFmt, rtf_seqDecimal);
        // Other values, such as "eachSect" or "continuous", switch the restart on each page off.
        if (const TQXXMLNode restart = FindChildNode(footnotes, "w:numRestart", QXOOXML_NS_W))
            props.FootnotePageRestart = restart.AttributeUtf8("w:val") == "eachPage";
    }
    if (const TQXXMLNode endnotes = FindChildNode(sectPr, "w:endnotePr", QXOOXML_NS_W))
        if (const TQXXMLNode numFmt = FindChildNode(endnotes, "w:numFmt", QXOOXML_NS_W))
            props.EndnoteNumbering = NoteNumbering(numFmt, rtf_seqLowerRoman);
}

// The state around a nested document

TQXDocXState::TQXDocXState()
    : FCurCharProperties(fw::Make<TQXRTFCharProperties>()), FParaCharProperties(fw::Make<TQXRTFCharProperties>())
{
}

// Copies the contents, not the pointers, since a nested read writes into the same reader objects.
// Of the open tables just the number is kept; their records stay on the reader's stacks.
void TQXDocXState::Store(const TQXDocXReader& reader)
{
    FCurParaCharPropSet = reader.FCurParaCharPropSet;
    FCurParaPropSet = reader.FCurParaPropSet;
    FCurCharProperties->Assign(*reader.FCurCharProperties);
    FParaCharProperties->Assign(*reader.FParaCharProperties);
    FCurParaProperties.Assign(reader.FCurParaProperties);
    FRowCount = reader.FCurRowPropertiesList.Count();
    FTableCount = reader.FTablePropertiesList.Count();
}

// Needs a preceding Store on the same reader, with the tables open at that time still open,
// because the stacks can only be shortened here.
void TQXDocXState::Restore(TQXDocXReader& reader) const
{
    reader.FCurParaCharPropSet = FCurParaCharPropSet;
    reader.FCurParaPropSet = FCurParaPropSet;
    reader.FCurCharProperties->Assign(*FCurCharProperties);
    reader.FParaCharProperties->Assign(*FParaCharProperties);
    // Through a reset, so that tab stops of the nested paragraphs do not stay.
    reader.FCurParaProperties.Reset();
    reader.FCurParaProperties.Assign(FCurParaProperties);
    // A nested read only adds tables above the open ones; those it left behind (it failed inside one) go.
    while (reader.FCurRowPropertiesList.Count() > FRowCount)
        reader.FCurRowPropertiesList.Delete(reader.FCurRowPropertiesList.Count() - 1);
    // Deleted from the end, so the outer tables keep their places. With one table open at Store
    // and three now, indexes 2 and 1 go, and Last() is the outer table again.
    while (reader.FTablePropertiesList.Count() > FTableCount)
        reader.FTablePropertiesList.Delete(reader.FTablePropertiesList.Count() - 1);
}

} // namespace folian
