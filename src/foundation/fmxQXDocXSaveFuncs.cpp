/*
 * Builds WordprocessingML by joining byte strings, with no document tree and no state kept between
 * calls. Text passes through an escaping routine first; the element builders then insert values as
 * they stand, so text must be escaped exactly once on its way in. Integer and colour properties go
 * through the string property builder. The markup of a picture is put together from small helpers,
 * each giving one fragment, and reaches the stream in a single write.
 */
#include "foundation/fmxQXDocXSaveFuncs.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace folian {

namespace {

struct Namespace {
    fw::ByteView prefix;
    fw::ByteView uri;
};

constexpr Namespace Namespaces[] = {
    {"cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"ve", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
    {"wne", "http://schemas.microsoft.com/office/word/2006/wordml"},
    {"wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
    {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
};

// Prefixes that stand for their namespace by their first letter.
constexpr fw::ByteView OfficeNamespace = "urn:schemas-microsoft-com:office:office";
constexpr fw::ByteView RelationshipsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A macro, because the compiler joins adjacent string literals but cannot join a literal to a
// constexpr view.
#define QX_DRAWINGML_2006 "http://schemas.openxmlformats.org/drawingml/2006/"
constexpr fw::ByteView DrawingMainNamespace = QX_DRAWINGML_2006 "main";
constexpr fw::ByteView DrawingPictureNamespace = QX_DRAWINGML_2006 "picture";
#undef QX_DRAWINGML_2006
constexpr fw::ByteView Drawing2010Namespace = "http://schemas.microsoft.com/office/drawing/2010/main";
constexpr fw::ByteView SvgNamespace = "http://schemas.microsoft.com/office/drawing/2016/SVG/main";

// The table is searched first, so an exact match wins over the first-letter rules. After that any
// prefix beginning with "o" or "r" is accepted, "r" as well as "rel". Case matters. An unknown or
// empty prefix gives an empty view, which QX_MakeXMLNSList takes as the sign to leave it out.
fw::ByteView NamespaceOf(fw::ByteView prefix)
{
    for (const Namespace& row : Namespaces)
        if (row.prefix == prefix)
            return row.uri;
    if (prefix.starts_with("o"))
        return OfficeNamespace;
    if (prefix.starts_with("r"))
        return RelationshipsNamespace;
    return {};
}

TQXAnsiString Num(std::int64_t value)
{
    return fw::IntToStrA(value);
}

// Spacings are unsigned in the format; a negative one means none.
TQXAnsiString Unsigned(std::int64_t value)
{
    return fw::IntToStrA(std::max<std::int64_t>(value, 0));
}

// The leading blank lets attributes follow an element name or one another directly. The value is
// not escaped here, and a double quote in it would end the attribute early.
TQXAnsiString Attr(fw::ByteView name, fw::ByteView value)
{
    TQXAnsiString text(" ");
    text.append(name);
    text.append("=\"");
    text.append(value);
    text.push_back('"');
    return text;
}

// The border does not enlarge the picture: with a width of 1000 and a border of 50, cx stays 1000
// and each of the four sides gets an effect extent of 50.
TQXAnsiString Extents(const TQXDocXImage& image)
{
    const TQXAnsiString border = Num(image.BorderExtent);
    return "<wp:extent" + Attr("cx", Num(image.Width)) + Attr("cy", Num(image.Height)) + "/>" + "<wp:effectExtent"
        + Attr("l", border) + Attr("t", border) + Attr("r", border) + Attr("b", border) + "/>";
}

TQXAnsiString Distances(const TQXDocXImage& image)
{
    const TQXAnsiString v = Unsigned(image.VSpacing);
    const TQXAnsiString h = Unsigned(image.HSpacing);
    return Attr("distT", v) + Attr("distB", v) + Attr("distL", h) + Attr("distR", h);
}

// Leaves wp:inline or wp:anchor open. DocXImageStr writes the closing tag and has to choose it by
// the same `floating` value, or the markup is not well-formed.
TQXAnsiString Placement(const TQXDocXImage& image, bool floating)
{
    if (!floating)
        return "<wp:inline" + Distances(image) + ">" + Extents(image);
    // Only left and right alignment float, so whatever is not left is right here. Text wraps on
    // the opposite side: a picture at the left gets wrapText "right".
    const bool left = image.VAlign == qxvaLeft;
    return "<wp:anchor" + Distances(image) + Attr("behindDoc", "0") + Attr("locked", "0") + Attr("simplePos", "0")
        + Attr("layoutInCell", "1") + Attr("allowOverlap", "0") + Attr("relativeHeight", "1") + ">"
        + "<wp:simplePos x=\"0\" y=\"0\"/>" + "<wp:positionH relativeFrom=\"column\"><wp:align>"
        + (left ? "left" : "right") + "</wp:align></wp:positionH>"
        + "<wp:positionV relativeFrom=\"line\"><wp:posOffset>0</wp:posOffset></wp:positionV>" + Extents(image)
        + "<wp:wrapSquare" + Attr("wrapText", left ? "right" : "left") + "/>";
}

// An SVG picture names its one relationship twice, in the ordinary embed attribute and in the
// svgBlip extension. The prefixes a14 and asvg are declared on the elements that use them, as
// NamespaceOf does not know them.
TQXAnsiString Blip(const TQXDocXImage& image)
{
    const TQXAnsiString embed = Attr("r:embed", image.RelationId);
    if (!image.SVG)
        return "<a:blip" + embed + Attr("cstate", "print") + "/>";
    return "<a:blip" + embed + "><a:extLst>" + "<a:ext uri=\"{28A0092B-C50C-407E-A947-70E740481C1C}\">"
        + "<a14:useLocalDpi" + Attr("xmlns:a14", Drawing2010Namespace) + Attr("val", "0") + "/></a:ext>"
        + "<a:ext uri=\"{96DAC541-7B7A-43D3-8B79-37D633B846F1}\">" + "<asvg:svgBlip" + Attr("xmlns:asvg", SvgNamespace)
        + embed + "/></a:ext>" + "</a:extLst></a:blip>";
}

// The children follow the fixed order of the schema: placement and extents, docPr, frame
// properties, then the graphic. The prefixes a and pic are declared inside the fragment, but w, wp
// and r must already be declared by the surrounding document.
TQXAnsiString DocXImageStr(const TQXDocXImage& image)
{
    const bool floating = image.VAlign == qxvaLeft || image.VAlign == qxvaRight;
    const fw::ByteView main = DrawingMainNamespace;
    const fw::ByteView picture = DrawingPictureNamespace;
    // The template keeps its blank before the title, whether there is one or not.
    const TQXAnsiString docPr
        = fw::Format("<wp:docPr id=\"%d\" name=\"%s\" %s/>", image.DrawingId, QX_MakeOOXMLValueStrW(image.Name),
            image.Title.empty() ? TQXAnsiString() : Attr("title", QX_MakeOOXMLValueStrW(image.Title)));
    TQXAnsiString cNvPr = "<pic:cNvPr" + Attr("id", "0");
    if (!image.PictureName.empty())
        cNvPr += Attr("name", image.PictureName);
    cNvPr += "/>";
    TQXAnsiString fill;
    // srgbClr takes six hexadecimal digits, so the word "auto", which QX_GetXMLColorPropElement
    // can write, has no place here.
    if (image.BackgroundColor != 0)
        fill = "<a:solidFill><a:srgbClr" + Attr("val", QX_GetColorHex(image.BackgroundColor, false))
            + "/></a:solidFill>";
    return "<w:drawing>" + Placement(image, floating) + docPr + "<wp:cNvGraphicFramePr><a:graphicFrameLocks"
        + Attr("xmlns:a", main) + Attr("noChangeAspect", "1") + "/></wp:cNvGraphicFramePr>" + "<a:graphic"
        + Attr("xmlns:a", main) + "><a:graphicData" + Attr("uri", picture) + "><pic:pic" + Attr("xmlns:pic", picture)
        + ">" + "<pic:nvPicPr>" + cNvPr + "<pic:cNvPicPr/></pic:nvPicPr>" + "<pic:blipFill>" + Blip(image)
        + "<a:stretch><a:fillRect/></a:stretch></pic:blipFill>" + "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext"
        + Attr("cx", Num(image.Width)) + Attr("cy", Num(image.Height)) + "/></a:xfrm>"
        + "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>" + fill
        + "</pic:spPr></pic:pic></a:graphicData></a:graphic>" + (floating ? "</wp:anchor>" : "</wp:inline>")
        + "</w:drawing>";
}

} // namespace

// Working byte by byte is correct for UTF-8, because the five characters are ASCII and their codes
// do not occur inside a multi-byte sequence.
TQXAnsiString QX_ProcessOOXMLStrA(fw::ByteView text, bool escapeQuotes, bool replaceInvalid)
{
    // One pass: no replacement holds a character that another one replaces.
    TQXAnsiString s;
    s.reserve(text.size());
    // Start of the stretch not copied yet. For "a<b" the loop stops at index 1, appends "a" and
    // the entity, and sets this to 2; the append after the loop adds "b". Text without special
    // characters is copied whole by that last append.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&':
            entity = "&amp;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '"':
            entity = escapeQuotes ? "&quot;" : nullptr;
            break;
        case '\'':
            entity = escapeQuotes ? "&apos;" : nullptr;
            break;
        default:
            break;
        }
        if (entity == nullptr)
            continue;
        s.append(text.substr(plain, i - plain));
        s.append(entity);
        plain = i + 1;
    }
    s.append(text.substr(plain));
    return replaceInvalid ? QX_ReplaceInvalidXMLCharactersA(s) : s;
}

TQXUnicodeString QX_ProcessOOXMLValueStr(fw::UnicodeView text)
{
    // The ampersand has to go first. Replaced later, it would also hit the entities just written
    // and turn "&gt;" into "&amp;gt;".
    TQXUnicodeString s = QX_ReplaceStrW(text, u"&", u"&amp;");
    s = QX_ReplaceStrW(s, u">", u"&gt;");
    s = QX_ReplaceStrW(s, u"<", u"&lt;");
    s = QX_ReplaceStrW(s, u"\"", u"&quot;");
    s = QX_ReplaceStrW(s, u"'", u"&apos;");
    return QX_ReplaceInvalidXMLCharactersW(s);
}

TQXAnsiString QX_MakeOOXMLStrW(fw::UnicodeView text)
{
    // Forbidden characters are replaced while the text is still UTF-16, so the byte pass is told
    // not to look for them again.
    return QX_ProcessOOXMLStrA(fw::UnicodeToUtf8(QX_ReplaceInvalidXMLCharactersW(text)), true, false);
}

TQXAnsiString QX_MakeOOXMLStr(fw::UnicodeView text)
{
    return QX_MakeOOXMLStrW(text);
}

TQXAnsiString QX_MakeOOXMLValueStrW(fw::UnicodeView text)
{
    return QX_MakeOOXMLStrW(text);
}

TQXAnsiString QX_MakeOOXMLMultilineStrW(fw::UnicodeView text)
{
    // Quotes stay as they are, so the result suits element content but not an attribute value.
    return QX_ProcessOOXMLStrA(fw::UnicodeToUtf8(QX_ReplaceInvalidXMLCharactersMultilineW(text)), false, false);
}

// The result is already escaped. Passing it through QX_MakeOOXMLStrW as well would escape its
// entities a second time.
TQXAnsiString QX_MakeOOXMLURLStr(fw::UnicodeView url, bool spacesOnly)
{
    TQXUnicodeString s = QX_MakeHTMLURLStr(QX_ReplaceInvalidXMLCharactersW(url));
    s = spacesOnly ? QX_EncodeSpacesInURL(s) : QX_EncodeURL(s);
    return fw::UnicodeToUtf8(s);
}

TQXAnsiString QX_GetXMLBoolPropElement(fw::ByteView name, bool value)
{
    // In the format a toggle element without w:val means on. Writing 0 for false differs from
    // leaving the element out, since it also switches off what a style turned on.
    return "<w:" + TQXAnsiString(name) + (value ? "" : " w:val=\"0\"") + "/>";
}

TQXAnsiString QX_GetXMLStrPropElement(fw::ByteView name, fw::ByteView value)
{
    return "<w:" + TQXAnsiString(name) + Attr("w:val", value) + "/>";
}

TQXAnsiString QX_GetXMLIntPropElement(fw::ByteView name, std::int64_t value)
{
    return QX_GetXMLStrPropElement(name, Num(value));
}

TQXAnsiString QX_GetXMLColorPropElement(fw::ByteView name, std::uint32_t color)
{
    return QX_GetXMLStrPropElement(name, QX_GetColorHex(color, true));
}

TQXAnsiString QX_GetXMLFontNameString(fw::UnicodeView fontName)
{
    const TQXAnsiString name = QX_MakeOOXMLStr(fontName);
    // XML allows the blank before the equals sign; Attr would not write one, so this attribute is
    // spelled out.
    return "<w:rFonts" + Attr("w:ascii", name) + Attr("w:hAnsi", name) + " w:cs =\"" + name + "\""
        + Attr("w:eastAsia", name) + "/>";
}

TQXAnsiString QX_MakeXMLNSList(std::span<const fw::ByteView> prefixes)
{
    TQXAnsiString list;
    for (fw::ByteView prefix : prefixes) {
        fw::ByteView uri = NamespaceOf(prefix);
        if (uri.empty())
            continue;
        // Testing the list rather than the position avoids a leading blank when the first prefixes
        // were skipped. Each prefix should be passed once, as XML forbids a repeated attribute.
        if (!list.empty())
            list.push_back(' ');
        list.append("xmlns:");
        list.append(prefix);
        list.append("=\"");
        list.append(uri);
        list.push_back('"');
    }
    return list;
}

void QX_WriteXMLString(fw::TStream& stream, fw::ByteView element, fw::ByteView text)
{
    // The test for empty text must come first, because front and back are undefined on an empty
    // view.
    const bool preserve = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    const fw::ByteView space = preserve ? " xml:space=\"preserve\"" : "";
    TQXAnsiString s;
    // The exact length, where 5 counts the characters of "<", ">", "</" and ">". For element "w:t"
    // and text "Hi" it is 6 + 0 + 2 + 5 = 13. The element name comes with its prefix, which the
    // property builders add themselves.
    s.reserve(2 * element.size() + space.size() + text.size() + 5);
    s.append("<").append(element).append(space).append(">").append(text).append("</").append(element).append(">");
    stream.WriteBytes(s);
}

void QX_SaveDocXImage(fw::TStream& stream, const TQXDocXImage& image)
{
    stream.WriteBytes(DocXImageStr(image));
}

} // namespace folian
