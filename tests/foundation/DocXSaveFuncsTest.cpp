/*
 * Checks the text that the DocX writing helpers produce: escaped strings, property elements,
 * namespace lists, text elements and picture markup. Helpers that return a string are compared
 * whole, while those that write to a stream go through Written, which returns what they wrote.
 * Picture markup is long, so it is probed by its start, its end and selected pieces. The picture
 * test keeps changing one image record, so a later save also sees the fields set for the earlier
 * ones.
 */
#include "foundation/fmxQXDocXSaveFuncs.h"

#include "foundation/fmxQXClasses.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

// The text is copied into a string because the stream ends with this call.
std::string Written(const std::function<void(fw::TStream&)>& write)
{
    TQXMemoryStream stream;
    write(stream);
    return std::string(stream.View());
}

bool Contains(std::string_view text, std::string_view piece)
{
    return text.find(piece) != std::string_view::npos;
}

} // namespace

TEST(DocXSave, Escaping)
{
    // U+0001 cannot stand in XML 1.0 and turns into "?", while U+00E9 is kept and comes out as its
    // two UTF-8 bytes, C3 A9.
    EXPECT_EQ(QX_MakeOOXMLStrW(u"\u0001&'\"<\u00E9"), "?&amp;&apos;&quot;&lt;\xC3\xA9");
    EXPECT_EQ(QX_MakeOOXMLStr(u"a>b"), "a&gt;b");
    EXPECT_EQ(QX_MakeOOXMLValueStrW(u"a\tb"), "a\tb");
    // The multiline form keeps the line feed and leaves the double quote unescaped, but a control
    // character still becomes "?".
    EXPECT_EQ(QX_MakeOOXMLMultilineStrW(u"a\nb\"\u0001"), "a\nb\"?");
    // With both flags off only "<" is escaped, and the quote and byte 01 pass through. With both
    // on, the quote becomes an entity and the control byte a "?".
    EXPECT_EQ(QX_ProcessOOXMLStrA("<\"\x01", false, false), "&lt;\"\x01");
    EXPECT_EQ(QX_ProcessOOXMLStrA("<\"\x01", true, true), "&lt;&quot;?");
    EXPECT_EQ(QX_ProcessOOXMLValueStr(u"'&\uFFFE"), u"&apos;&amp;?");
    // The flag concerns the percent sign alone here: false encodes it as %25, true leaves it. The
    // space and the ampersand come out the same either way.
    EXPECT_EQ(QX_MakeOOXMLURLStr(u"a b&c%", false), "a%20b&amp;c%25");
    EXPECT_EQ(QX_MakeOOXMLURLStr(u"a b&c%", true), "a%20b&amp;c%");
}

TEST(DocXSave, PropertyElements)
{
    EXPECT_EQ(QX_GetXMLBoolPropElement("b", true), "<w:b/>");
    // False has to be written out with a value of 0, since leaving the element out would let a
    // style's setting apply.
    EXPECT_EQ(QX_GetXMLBoolPropElement("b", false), "<w:b w:val=\"0\"/>");
    EXPECT_EQ(QX_GetXMLStrPropElement("u", "single"), "<w:u w:val=\"single\"/>");
    EXPECT_EQ(QX_GetXMLIntPropElement("sz", -20), "<w:sz w:val=\"-20\"/>");
    // Opaque black is written as "auto", not as 000000. Other colours drop the alpha byte, so
    // 0xFF0000FF gives 0000FF.
    EXPECT_EQ(QX_GetXMLColorPropElement("color", 0xFF000000), "<w:color w:val=\"auto\"/>");
    EXPECT_EQ(QX_GetXMLColorPropElement("color", 0xFF0000FF), "<w:color w:val=\"0000FF\"/>");
    EXPECT_EQ(QX_GetXMLFontNameString(u"A&B"),
        "<w:rFonts w:ascii=\"A&amp;B\" w:hAnsi=\"A&amp;B\" w:cs =\"A&amp;B\" w:eastAsia=\"A&amp;B\"/>");
    // "xyz" has no known namespace and is skipped without leaving a gap. The other prefixes keep
    // their order.
    const fw::ByteView prefixes[] = {"w", "xyz", "wp"};
    EXPECT_EQ(QX_MakeXMLNSList(prefixes),
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\"");
    // "ve" and "mc" share one namespace address, yet both must be declared because markup may use
    // either prefix.
    const fw::ByteView legacy[] = {"o", "r", "ve", "mc"};
    EXPECT_EQ(QX_MakeXMLNSList(legacy),
        "xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"");
}

TEST(DocXSave, TextElements)
{
    EXPECT_EQ(Written([](fw::TStream& s) { QX_WriteXMLString(s, "w:t", ""); }), "<w:t></w:t>");
    // A space at the end needs the preserve attribute, or a reader may drop it. A space between
    // letters does not.
    EXPECT_EQ(
        Written([](fw::TStream& s) { QX_WriteXMLString(s, "w:t", "a "); }), "<w:t xml:space=\"preserve\">a </w:t>");
    EXPECT_EQ(Written([](fw::TStream& s) { QX_WriteXMLString(s, "w:t", "a b"); }), "<w:t>a b</w:t>");
}

TEST(DocXSave, Pictures)
{
    TQXDocXImage image;
    image.PictureName = "image1.png";
    image.RelationId = "rId5";
    image.Name = u"Pic & 1";
    image.Width = 914400;
    image.Height = 457200;
    image.VSpacing = 10;
    image.HSpacing = 20;
    image.DrawingId = 3;
    image.BorderExtent = 12700;

    // A side alignment gives a floating anchor, and text wraps on the opposite side. No background
    // colour is set yet, so no fill may appear.
    image.VAlign = qxvaLeft;
    const std::string left = Written([&](fw::TStream& s) { QX_SaveDocXImage(s, image); });
    EXPECT_TRUE(left.starts_with("<w:drawing><wp:anchor distT=\"10\" distB=\"10\" distL=\"20\" distR=\"20\""));
    EXPECT_TRUE(Contains(left, "<wp:align>left</wp:align>"));
    EXPECT_TRUE(Contains(left, "<wp:wrapSquare wrapText=\"right\"/>"));
    EXPECT_TRUE(Contains(left, "<wp:extent cx=\"914400\" cy=\"457200\"/>"));
    EXPECT_TRUE(Contains(left, "<wp:effectExtent l=\"12700\" t=\"12700\" r=\"12700\" b=\"12700\"/>"));
    EXPECT_TRUE(Contains(left, "<wp:docPr id=\"3\" name=\"Pic &amp; 1\" />"));
    EXPECT_TRUE(Contains(left, "<pic:cNvPr id=\"0\" name=\"image1.png\"/>"));
    EXPECT_TRUE(Contains(left, "<a:blip r:embed=\"rId5\" cstate=\"print\"/>"));
    EXPECT_FALSE(Contains(left, "solidFill"));
    EXPECT_TRUE(left.ends_with("</pic:spPr></pic:pic></a:graphicData></a:graphic></wp:anchor></w:drawing>"));

    image.VAlign = qxvaRight;
    const std::string right = Written([&](fw::TStream& s) { QX_SaveDocXImage(s, image); });
    EXPECT_TRUE(Contains(right, "<wp:align>right</wp:align>"));
    EXPECT_TRUE(Contains(right, "wrapText=\"left\""));

    // Baseline alignment switches to an inline picture. A cleared name drops the name attribute,
    // and the negative vertical spacing is written as 0, while the horizontal spacing of 20 is
    // still the one set at the top.
    image.VAlign = qxvaBaseline;
    image.Title = u"T\"";
    image.BackgroundColor = 0xFF102030;
    image.SVG = true;
    image.PictureName.clear();
    image.VSpacing = -5;
    const std::string inlined = Written([&](fw::TStream& s) { QX_SaveDocXImage(s, image); });
    EXPECT_TRUE(inlined.starts_with("<w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"20\" distR=\"20\">"
                                    "<wp:extent"));
    EXPECT_TRUE(Contains(inlined, "title=\"T&quot;\""));
    EXPECT_TRUE(Contains(inlined, "<pic:cNvPr id=\"0\"/>"));
    EXPECT_TRUE(Contains(inlined, "<a:solidFill><a:srgbClr val=\"102030\"/></a:solidFill></pic:spPr>"));
    // The SVG reference uses the same relation id as the image record.
    EXPECT_TRUE(Contains(inlined,
        "<asvg:svgBlip xmlns:asvg=\"http://schemas.microsoft.com/office/drawing/2016/SVG/main\" "
        "r:embed=\"rId5\"/>"));
    EXPECT_TRUE(Contains(inlined, "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"));
    EXPECT_TRUE(inlined.ends_with("</wp:inline></w:drawing>"));
    EXPECT_FALSE(Contains(inlined, "wrapSquare"));
}
