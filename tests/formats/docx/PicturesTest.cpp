// Pictures, horizontal lines and text boxes, from VML and DrawingML.

#include "DocxPackage.h"
#include "DocxRecorder.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace folian::test {
namespace {

// Encodes a real picture, since the reader has to recognise the data. The bytes are copied into a
// string because the stream ends with the function.
std::string PngBytes(int width, int height)
{
    fw::TBitmap bitmap(width, height);
    fw::TMemoryStream stream;
    bitmap.SaveToStream(stream, "png");
    return std::string(stream.View());
}

// Seen from word/document.xml, rId1 leads to word/media/a.png, rId2 climbs out of the folder to
// media/b.png, and rId3 names a part that the tests never supply.
const char* const imageRels
    = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" )"
      R"(Target="media/a.png"/><Relationship Id="rId2" )"
      R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="../media/b.png"/>)"
      R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" )"
      R"(Target="media/missing.png"/></Relationships>)";

// The second run shows what the content did to the paragraph. If the content was reported inside
// it, x continues the paragraph as "C:x"; if it gave nothing, or a horizontal line, x opens it as
// "P:x".
std::string InRun(const std::string& content)
{
    return "<w:p><w:r>" + content + "</w:r><w:r><w:t>x</w:t></w:r></w:p>";
}

// The extent is in EMU, 635 to a twip, so 914400 by 457200 is 1440 by 720 twips, or one inch by
// half an inch. The properties carry a title but no description, which the alternative text test
// relies on.
std::string Inline(const char* id, const char* extra = "")
{
    return std::string(R"(<w:drawing><wp:inline><wp:extent cx="914400" cy="457200"/><wp:docPr id="1" title="t"/>)"
                       R"(<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=")")
        + id + R"("/></pic:blipFill>)" + extra + "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

struct PictureCase {
    std::string Content;
    const char* Events;
};

TEST(DocxPictures, ReportPicturesAndLines)
{
    // Line heights are reported in EMU, 12700 to the point: 1.5pt gives 19050, and a line without
    // a height gets 9525, which is 0.75pt. Picture sizes are in twips, 20 to the point, so 72pt by
    // 36pt gives 1440x720. The size comes from the markup, not from the 2 by 1 pixels of the file.
    const PictureCase cases[] = {
        {R"(<w:pict><v:rect o:hr="t" style="width:0;height:1.5pt"/></w:pict>)", "hr:19050 P:x"},
        {R"(<w:pict><v:rect o:hr="t"/></w:pict>)", "hr:9525 P:x"},
        {R"(<w:pict><v:shape style="width:72pt;height:36pt"><v:imagedata r:id="rId1"/></v:shape></w:pict>)",
            "pic:1440x720 C:x"},
        // Targets resolve against the part that names them, and outside the folder too.
        {Inline("rId2"), "pic:1440x720 C:x"},
        // A picture whose part is missing is passed over.
        {Inline("rId3"), "P:x"},
    };
    for (const PictureCase& c : cases) {
        DocxRecorder recorder;
        // Every case gets the same package, so only the relationship id in the content decides
        // whether a picture is found.
        recorder.ReadBody(InRun(c.Content),
            {{"word/_rels/document.xml.rels", imageRels}, {"word/media/a.png", PngBytes(2, 1)},
                {"media/b.png", PngBytes(2, 1)}});
        EXPECT_EQ(recorder.Joined(), c.Events) << c.Content;
    }
}

// Puts an ordinary picture beside a device, a pipe and an oversized file, and reads each through
// an external relationship, first with any local file allowed and then with the default settings
// and with a base folder.
TEST(DocxPictures, AnExternalPictureOpensOnlyARegularFileOfBoundedSize)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("docx-external-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is copied.
    std::ofstream(dir / "a.png", std::ios::binary) << PngBytes(2, 1);
    // The same picture with zeros after it, over the bound (sparse, so no disk).
    std::filesystem::copy_file(dir / "a.png", dir / "huge.png");
    // 65 shifted by 20 is 65 MiB, or 68157440 bytes. The picture at the front stays intact, so
    // only the size can be the ground for refusing it.
    std::filesystem::resize_file(dir / "huge.png", std::uintmax_t{65} << 20);
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    // The first case is the control: it shows that a plain file is read with this setup, so the
    // "P:x" of the others is a refusal and not a broken test.
    const std::pair<std::string, const char*> cases[] = {
        {(dir / "a.png").string(), "pic:1440x720 C:x"},
        {"/dev/zero", "P:x"},
        {(dir / "pipe.png").string(), "P:x"}, // no writer: an open that waited would never return
        {(dir / "huge.png").string(), "P:x"},
    };
    // The settings are applied before the read starts, because they decide during it whether the
    // target may be opened. The picture is named by r:href, and its relationship is marked as
    // external.
    auto read = [](const std::string& target, auto&& setUp) {
        DocxRecorder recorder;
        setUp(*recorder.Reader);
        recorder.ReadBody(InRun(R"(<w:pict><v:shape style="width:72pt;height:36pt"><v:imagedata r:href="rIdX"/>)"
                                R"(</v:shape></w:pict>)"),
            {{"word/_rels/document.xml.rels", testing::Relationships({{"rIdX", "image", target, true}})}});
        return recorder.Joined();
    };
    // Devices, pipes and huge files are refused wherever they are.
    for (const auto& [target, events] : cases)
        EXPECT_EQ(read(target, [](TQXDocXReader& reader) { reader.ReadAnyLocalFile = true; }), events) << target;
    // Without that setting, only files in the document's folder are read.
    const std::string picture = "file://" + (dir / "a.png").string();
    EXPECT_EQ(read(picture, [](TQXDocXReader&) {}), "P:x");
    // Joining with an empty name gives the folder a trailing separator. With the base folder set,
    // the same file that was just refused is read.
    EXPECT_EQ(
        read(picture, [&](TQXDocXReader& reader) { reader.BasePath = (dir / "").u16string(); }), "pic:1440x720 C:x");
    std::filesystem::remove_all(dir);
}

// The picture has only the title "t", so the alternative text must come from there when there is
// no description.
TEST(DocxPictures, AltTextFromDescriptionOrTitle)
{
    DocxRecorder recorder;
    recorder.ReadBody(
        InRun(Inline("rId1")), {{"word/_rels/document.xml.rels", imageRels}, {"word/media/a.png", PngBytes(1, 1)}});
    ASSERT_EQ(recorder.Pictures.size(), 1U);
    EXPECT_EQ(recorder.Pictures[0].AltText, u"t");
}

TEST(DocxPictures, SvgBlipIsPreferredOverItsFallback)
{
    const std::string rels
        = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" )"
          R"(Target="media/a.png"/><Relationship Id="rId4" )"
          R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/a.svg"/>)"
          R"(<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" )"
          R"(Target="media/broken.svg"/></Relationships>)";
    // The PNG is always embedded as the main blip, and the SVG is named in an extension inside it.
    // Only the id of the SVG varies.
    auto withSvg = [](const char* svgId) {
        return std::string(R"(<w:drawing><wp:inline><wp:extent cx="914400" cy="457200"/><wp:docPr id="1"/>)"
                           R"(<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed="rId1"><a:extLst>)"
                           R"(<a:ext uri="{96DAC541-7B7A-43D3-8B79-37D633B846F1}"><asvg:svgBlip )"
                           R"(xmlns:asvg="http://schemas.microsoft.com/office/drawing/2016/SVG/main" r:embed=")")
            + svgId + R"("/></a:ext></a:extLst></a:blip></pic:blipFill></pic:pic></a:graphicData></a:graphic>)"
            + "</wp:inline></w:drawing>";
    };
    // The SVG behind rId4 is complete and is taken. The one behind rId5 breaks off inside a tag,
    // so the picture has to come from the PNG.
    const std::pair<const char*, TQXGraphicType> cases[] = {{"rId4", qxgtSVG}, {"rId5", qxgtPNG}};
    for (const auto& [id, kind] : cases) {
        DocxRecorder recorder;
        recorder.ReadBody(InRun(withSvg(id)),
            {{"word/_rels/document.xml.rels", rels}, {"word/media/a.png", PngBytes(2, 1)},
                {"word/media/a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2"/>)"},
                {"word/media/broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect"}});
        // Exactly one picture is expected: the SVG and the PNG are two forms of the same one and
        // must not both be reported.
        ASSERT_EQ(recorder.Pictures.size(), 1U) << id;
        EXPECT_EQ(recorder.Pictures[0].Kind, kind) << id;
    }
}

// A point is 12700 EMU, so the height of 20pt is 254000, the stroke of 2pt is 25400 and the left
// margin of 10pt is 127000. The relative width wins over the 100pt: 500 tenths of a percent become
// 50000 thousandths, half of the text area.
TEST(DocxTextBoxes, VMLBoxKeepsSizePositionAndText)
{
    DocxRecorder recorder;
    recorder.ReadBody(InRun(R"(<w:pict><v:shape style="position:absolute;margin-left:10pt;width:100pt;height:20pt;)"
                            R"(mso-width-percent:500;mso-width-relative:margin;z-index:-1;v-text-anchor:middle" )"
                            R"(fillcolor="#ff0000" strokecolor="blue" strokeweight="2pt" o:allowincell="f">)"
                            R"(<v:textbox inset="1pt,2pt"><w:txbxContent><w:p><w:r><w:t>in</w:t></w:r></w:p>)"
                            R"(</w:txbxContent></v:textbox></v:shape></w:pict>)"));
    // The text of the box is reported between its opening and closing events, as a paragraph of
    // its own. The x after it continues the outer paragraph, which reading the box must not have
    // disturbed.
    EXPECT_EQ(recorder.Joined(), "box{ P:in }box C:x");
    ASSERT_EQ(recorder.Boxes.size(), 1U);
    const TQXRTFTextBox& box = recorder.Boxes[0];
    EXPECT_EQ(box.BoxProperties.WidthType, qxrtfbwtRelMainTextArea);
    EXPECT_EQ(box.BoxProperties.Width, 50000);
    EXPECT_EQ(box.BoxProperties.Height, 254000);
    EXPECT_EQ(box.BoxProperties.Color, 0xFFFF0000U);
    EXPECT_EQ(box.BoxProperties.BorderType, qxrtfbbtSingle);
    EXPECT_EQ(box.BoxProperties.BorderColor, 0xFF0000FFU);
    EXPECT_EQ(box.BoxProperties.BorderWidthEMU, 25400);
    EXPECT_EQ(box.BoxProperties.PaddingLeftEMU, 12700);
    EXPECT_EQ(box.BoxProperties.PaddingTopEMU, 25400);
    // The inset lists only left and top, and the right side, left out, is 0 here.
    EXPECT_EQ(box.BoxProperties.PaddingRightEMU, 0);
    EXPECT_EQ(box.BoxProperties.VAlign, tlCenter);
    EXPECT_EQ(box.BoxPosition.HorizontalOffset, 127000);
    // The negative z-index puts the box behind the text.
    EXPECT_EQ(box.BoxPosition.PositionInText, qxrtfpitBelowText);
    EXPECT_FALSE(box.BoxPosition.RelativeToCell);
}

TEST(DocxTextBoxes, DrawingBoxKeepsAnchorFillBorderAndText)
{
    // The fill names a scheme colour, so it takes two more parts to resolve: the theme gives
    // accent1 its value, and the settings map the name used in the document to a name in the
    // theme.
    const std::string theme = std::string("<a:theme ") + DocxNamespaces
        + R"(><a:themeElements><a:clrScheme name="x"><a:accent1><a:srgbClr val="4472C4"/></a:accent1>)"
          R"(</a:clrScheme></a:themeElements></a:theme>)";
    // The outline is the only thing that varies, so differences between the two boxes come from
    // it. The wps choice is taken here, and the "old" of the fallback must not show up in the
    // events.
    auto box = [](const std::string& line) {
        return R"(<mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:anchor behindDoc="1" )"
               R"(layoutInCell="0"><wp:positionH relativeFrom="margin"><wp:align>center</wp:align></wp:positionH>)"
               R"(<wp:positionV relativeFrom="paragraph"><wp:posOffset>457200</wp:posOffset></wp:positionV>)"
               R"(<wp:extent cx="1828800" cy="914400"/><a:graphic><a:graphicData><wps:wsp><wps:spPr><a:solidFill>)"
               R"(<a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr></a:solidFill>)"
            + line
            + R"(</wps:spPr><wps:txbx><w:txbxContent><w:p><w:r><w:t>in</w:t></w:r></w:p></w:txbxContent></wps:txbx>)"
              R"(<wps:bodyPr lIns="91440" anchor="b"><a:spAutoFit/></wps:bodyPr></wps:wsp></a:graphicData>)"
              R"(</a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:t>old</w:t></mc:Fallback>)"
              R"(</mc:AlternateContent>)";
    };
    DocxRecorder recorder;
    // The first outline has a width of 12700 EMU, one point, and no colour; the second is there
    // but has no fill.
    recorder.ReadBody(InRun(box(R"(<a:ln w="12700"/>)")) + InRun(box(R"(<a:ln><a:noFill/></a:ln>)")),
        {{"word/theme/theme1.xml", theme},
            {"word/settings.xml",
                std::string("<w:settings ") + DocxNamespaces
                    + R"(><w:clrSchemeMapping w:accent1="accent1"/></w:settings>)"}});
    EXPECT_EQ(recorder.Joined(), "box{ P:in }box C:x box{ P:in }box C:x");
    ASSERT_EQ(recorder.Boxes.size(), 2U);
    const TQXRTFTextBox& first = recorder.Boxes[0];
    EXPECT_EQ(first.BoxPosition.HorizontalAnchor, qxrtfhanMainTextArea);
    EXPECT_EQ(first.BoxPosition.HorizontalPositionKind, qxrtffpkAlignment);
    EXPECT_EQ(first.BoxPosition.HorizontalAlignment, qxrtffphalCenter);
    EXPECT_EQ(first.BoxPosition.VerticalAnchor, qxrtfvanParagraph);
    EXPECT_EQ(first.BoxPosition.VerticalPositionKind, qxrtffpkAbsPosition);
    EXPECT_EQ(first.BoxPosition.VerticalOffset, 457200);
    EXPECT_EQ(first.BoxPosition.PositionInText, qxrtfpitBelowText);
    EXPECT_FALSE(first.BoxPosition.RelativeToCell);
    EXPECT_EQ(first.BoxProperties.Width, 1828800);
    // The shape is told to fit its text, so the height is automatic even though the extent gives
    // 914400.
    EXPECT_EQ(first.BoxProperties.HeightType, qxrtfbhtAuto);
    EXPECT_EQ(first.BoxProperties.VAlign, tlBottom);
    EXPECT_EQ(first.BoxProperties.PaddingBottomEMU, 91440);
    // Three quarters of the scheme colour's luminance.
    std::uint16_t h = 0, l = 0, s = 0, h1 = 0, l1 = 0, s1 = 0;
    QX_ColorRGBToHLS(first.BoxProperties.Color, h, l, s);
    QX_ColorRGBToHLS(0xFF4472C4, h1, l1, s1);
    // The lumMod of 75000 is 75 percent in thousandths of a percent. Luminance is compared in
    // whole numbers after a conversion to RGB and back, hence the tolerance of 1.
    EXPECT_NEAR(l, l1 * 3 / 4, 1);
    EXPECT_EQ(first.BoxProperties.BorderType, qxrtfbbtSingle);
    // An outline that names no colour is drawn in black.
    EXPECT_EQ(first.BoxProperties.BorderColor, QXRTFBlack);
    EXPECT_EQ(first.BoxProperties.BorderWidthEMU, 12700);
    // An outline without fill counts as no border, although the line element is present.
    EXPECT_EQ(recorder.Boxes[1].BoxProperties.BorderType, qxrtfbbtNone);
}

} // namespace
} // namespace folian::test
