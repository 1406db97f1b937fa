// DOCX packages from bytes to pixels. The input is a list of named parts, each introduced by a line
// "@@name", which is zipped before reading, so that mutations reach the XML of the parts rather than the
// archive. The package is read into a viewer, formatted, painted, printed, saved as DOCX, RTF and in the
// native format, and written as pages; the DOCX, the RTF and the pages must read again. The bare reader,
// without handlers, reads it too, and a package of an odd number of bytes is also inserted at the caret of an
// editor, undone and redone. Damaged or hostile packages may load part or nothing, but must neither
// crash, leak, hang nor grow without bound.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "formats/docx/fmxQXDocXReader.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXZip.h"

#include "framework/core/fwStream.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace folian;
using fuzz::Window;

/// The parts of the input zipped into a package.
fw::RawByteString Package(fw::ByteView data)
{
    fw::TMemoryStream stream;
    TQXZipPacker packer;
    packer.CreateZipInStream(stream);
    std::size_t at = data.starts_with("@@") ? 0 : data.find("\n@@");
    while (at != fw::ByteView::npos) {
        const std::size_t nameStart = at + (data[at] == '\n' ? 3 : 2);
        std::size_t nameEnd = data.find('\n', nameStart);
        if (nameEnd == fw::ByteView::npos)
            nameEnd = data.size();
        const std::size_t next = data.find("\n@@", nameEnd);
        const std::size_t contentStart = std::min(nameEnd + 1, data.size());
        const fw::ByteView content
            = data.substr(contentStart, (next == fw::ByteView::npos ? data.size() : next) - contentStart);
        packer.Add(TQXRawByteString(data.substr(nameStart, nameEnd - nameStart)), content.data(),
            std::uint32_t(content.size()));
        at = next;
    }
    packer.Close();
    return fw::RawByteString(stream.View());
}

void Run(fw::ByteView data)
{
    const fw::RawByteString package = Package(data);
    fw::RawByteString rtf;
    fw::RawByteString docx;
    {
        Window window;
        window.Viewer->RTFReadProperties()->SetSkipHiddenText(false);
        fuzz::Tolerate([&] {
            // A damaged package answers false and keeps what was read: that is shown and saved as well.
            fw::TByteViewStream stream(package);
            window.Viewer->LoadDocXFromStream(stream);
            window.FormatAndPaint();
            fw::TMemoryStream written;
            if (!window.Viewer->SaveDocXToStream(written, false))
                std::abort();
            docx = fw::RawByteString(written.View());
            rtf = fuzz::PrintAndSave(*window.Viewer);
        });
    }
    {
        auto bare = fw::Make<TQXDocXReader>(nullptr);
        fw::TByteViewStream stream(package);
        fuzz::Tolerate([&] { bare->ReadFromStream(stream); });
    }
    if (package.size() % 2 == 1) {
        const fw::RawByteString inserted = fuzz::InsertAndSave([&](TFolianEdit& editor) {
            fw::TByteViewStream stream(package);
            editor.InsertDocXFromStreamEd(stream);
        });
        if (!inserted.empty())
            fuzz::ReadRTFBack(inserted);
    }
    if (rtf.empty())
        return;
    // What was written must read back.
    fuzz::ReadRTFBack(rtf);
    Window reread;
    fw::TByteViewStream written(docx);
    if (!reread.Viewer->LoadDocXFromStream(written))
        std::abort();
    reread.FormatAndPaint();
}

/// Headers, footers, a restarted and a nested list, a table with merged cells, notes and a link to a bookmark.
constexpr const char* RichRTF
    = R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1 Symbol;}}{\colortbl;\red255\green0\blue0;})"
      R"({\stylesheet{\s1\b\fs32 heading 1;}}{\header\pard Head \chpgn\par}{\footer\pard Foot\par})"
      R"({\footerf\pard First foot\par}\titlepg)"
      R"(\pard\s1 Title{\*\bkmkstart m}mark{\*\bkmkend m}\par)"
      R"(\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec\pnstart1\pnindent360{\pntxta .}}\fi-360\li720 one\par)"
      R"(\pard{\pntext 2.\tab}{\*\pn\pnlvlbody\pndec\pnstart1\pnindent360{\pntxta .}}\fi-360\li720 two\par)"
      R"(\pard{\pntext\f1 \'b7\tab}{\*\pn\pnlvlblt\pnf1\pnindent360{\pntxtb \'b7}}\fi-360\li1080 inner\par)"
      R"(\pard{\pntext 5.\tab}{\*\pn\pnlvlbody\pndec\pnstart5\pnindent360{\pntxta .}}\fi-360\li720 again\par)"
      R"(\pard\plain Note{\super\chftn}{\*\footnote\pard{\super\chftn} footnote text\par} and end)"
      R"({\super\chftn}{\*\footnote\ftnalt\pard{\super\chftn} endnote\par} )"
      R"({\field{\*\fldinst HYPERLINK \\l "m"}{\fldrslt back}}\par)"
      R"(\trowd\clvmgf\clcbpat1\cellx2000\cellx4000\pard\intbl a\cell b\cell\row)"
      R"(\trowd\clvmrg\cellx2000\cellx4000\pard\intbl\cell d\cell\row\pard after\par})";

/// The parts of what the viewer holds, saved as DOCX, in the input's own form.
fw::RawByteString WrittenParts(TFolian& viewer)
{
    fw::TMemoryStream saved;
    if (!viewer.SaveDocXToStream(saved, false))
        std::abort();
    saved.Seek(0, fw::soBeginning);
    TQXZipUnpacker unpacker;
    if (!unpacker.OpenZipStream(saved))
        std::abort();
    fw::RawByteString parts;
    for (int i = 0; i < unpacker.FileCount(); ++i) {
        const std::unique_ptr<TQXMemoryStream> content = unpacker.ExtractFileByIndex(i);
        if (!content)
            std::abort();
        parts += "@@" + fw::RawByteString(unpacker.GetFileNames(i)) + "\n" + fw::RawByteString(content->View()) + "\n";
    }
    return parts;
}

std::string Part(const std::string& name, const std::string& content)
{
    return "@@" + name + "\n" + content + "\n";
}

const std::string W = R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
                      R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
                      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
                      R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" )"
                      R"(xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" )"
                      R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
                      R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")";

std::string Document(const std::string& body)
{
    return Part("word/document.xml", "<w:document " + W + "><w:body>" + body + "</w:body></w:document>");
}

std::vector<fw::RawByteString> Seeds()
{
    const std::string rels = Part("word/_rels/document.xml.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" )"
        R"(Target="styles.xml"/><Relationship Id="rId2" )"
        R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" )"
        R"(Target="http://example.com/?a=&quot;b" TargetMode="External"/></Relationships>)");
    const std::string styles = Part("word/styles.xml",
        "<w:styles " + W
            + R"(><w:style w:type="paragraph" w:styleId="H1"><w:name w:val="heading 1"/><w:rPr><w:b/></w:rPr>)"
              R"(</w:style><w:style w:type="table" w:styleId="T"><w:tblStylePr w:type="firstRow"><w:rPr>)"
              R"(<w:i/></w:rPr></w:tblStylePr></w:style></w:styles>)");
    const std::string fields
        = R"(<w:p><w:pPr><w:pStyle w:val="H1"/></w:pPr><w:r><w:t xml:space="preserve">Title </w:t></w:r>)"
          R"(<w:r><w:fldChar w:fldCharType="begin"/><w:instrText> PAGE </w:instrText>)"
          R"(<w:fldChar w:fldCharType="separate"/><w:t>1</w:t><w:fldChar w:fldCharType="end"/></w:r>)"
          R"(<w:hyperlink r:id="rId2" w:anchor="m"><w:r><w:t>link</w:t></w:r></w:hyperlink>)"
          R"(<w:fldSimple w:instr="SEQ Table"><w:r><w:t>1</w:t></w:r></w:fldSimple><w:r><w:sym w:font="Symbol" )"
          R"(w:char="F0B7"/><w:br/><w:tab/><w:noBreakHyphen/><w:br w:type="page"/></w:r></w:p>)";
    const std::string table = R"(<w:tbl><w:tblPr><w:tblStyle w:val="T"/></w:tblPr><w:tblGrid><w:gridCol w:w="2000"/>)"
                              R"(<w:gridCol w:w="3000"/></w:tblGrid><w:tr><w:trPr><w:cnfStyle w:firstRow="1"/>)"
                              R"(</w:trPr><w:tc><w:tcPr><w:gridSpan w:val="2"/></w:tcPr><w:p><w:r><w:t>a</w:t>)"
                              R"(</w:r></w:p></w:tc></w:tr><w:tr><w:tc><w:tbl><w:tblGrid><w:gridCol w:w="900"/>)"
                              R"(</w:tblGrid><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/></w:tc><w:tc><w:p><w:r>)"
                              R"(<w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)";
    const std::string notes = R"(<w:p><w:r><w:footnoteReference w:customMarkFollows="1" w:id="1"/><w:t>*</w:t>)"
                              R"(</w:r><w:r><w:pict><v:rect o:hr="t" style="height:1.5pt"/></w:pict></w:r>)"
                              R"(<w:r><w:pict><v:shape style="width:100pt;height:20pt;mso-width-percent:500;)"
                              R"(mso-width-relative:margin"><v:textbox inset="1pt,2pt"><w:txbxContent><w:p><w:r>)"
                              R"(<w:t>box</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>)"
                              R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgNumType w:fmt="lowerRoman"/>)"
                              R"(</w:sectPr>)";
    const std::string footnotes = Part("word/footnotes.xml",
        "<w:footnotes " + W
            + R"(><w:footnote w:id="1"><w:p><w:r><w:footnoteRef/><w:t>note</w:t></w:r>)"
              R"(<w:r><w:footnoteReference w:id="1"/></w:r></w:p></w:footnote></w:footnotes>)");
    std::vector<fw::RawByteString> seeds = {
        rels + styles + Document(fields + table),
        Document(notes) + footnotes,
        Document(R"(<w:sdt><w:sdtContent><w:p><w:ins><w:r><w:t>in</w:t></w:r></w:ins><w:del><w:r><w:delText>)"
                 R"(out</w:delText></w:r></w:del></w:p></w:sdtContent></w:sdt><w:tbl><w:tr><w:tc><w:p><w:r>)"
                 R"(<w:t>no grid</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"),
    };
    // The same documents, and a richer one from RTF, as our writer writes them.
    const std::size_t handWritten = seeds.size();
    for (std::size_t i = 0; i < handWritten; ++i) {
        Window window;
        const fw::RawByteString package = Package(seeds[i]);
        fw::TByteViewStream stream(package);
        window.Viewer->LoadDocXFromStream(stream);
        seeds.push_back(WrittenParts(*window.Viewer));
    }
    Window rich;
    fw::TByteViewStream rtf{std::string_view(RichRTF)};
    rich.Viewer->LoadRTFFromStream(rtf);
    seeds.push_back(WrittenParts(*rich.Viewer));
    return seeds;
}

const fuzz::Entry entry("docx", Run, Seeds);

} // namespace
