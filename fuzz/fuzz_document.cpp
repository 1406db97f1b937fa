// A whole document from file to pixels: the bytes are loaded into a viewer on the headless host as RTF or as
// the native format (text or binary), formatted at a fixed width, painted, printed in pages, and saved as RTF
// and in both storage modes of the native format; the saved RTF must load again. An input that starts like
// RTF or like a native document is read as such; any other input names its reading by its first byte, and the
// rest is the document. Damaged input may fail to load, but must neither crash, leak nor hang, and what it kept is
// formatted, painted and saved like the rest.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "formats/rtf/fmxQXRTFImport.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxQXSVGPathDocObject.h"

#include "framework/core/fwStream.h"

#include <cstdlib>
#include <utility>

namespace {

using namespace folian;
using fuzz::Window;

enum Reading : unsigned char { AsRTF, AsQXF, AsRTFWithOptions };

/// How to read the input, and what of it is the document.
struct Choice {
    Reading How = AsRTF;
    fw::ByteView Document;
};

Choice Choose(fw::ByteView data)
{
    if (data.starts_with("{\\rtf") || data.starts_with("{\\urtf"))
        return {AsRTF, data};
    if (data.starts_with("-8 "))
        return {AsQXF, data};
    if (data.empty())
        return {AsRTF, data};
    return {Reading(static_cast<unsigned char>(data[0]) % 3), data.substr(1)};
}

/// Reader settings that take the other branch of most importer decisions.
void ChangeReading(TFolian& viewer)
{
    TQXRTFReaderProperties* properties = viewer.RTFReadProperties();
    properties->SetTextStyleMode(qxrsUseClosest);
    properties->SetParaStyleMode(qxrsUseClosest);
    properties->SetSkipHiddenText(false);
    properties->SetLineBreaksAsParagraphs(true);
    properties->SetConvertSymbolFonts(true);
    properties->SetReadDocParameters(true);
    properties->SetUseSingleCellPadding(true);
    properties->SetAutoHideTableGridLines(true);
}

bool Load(TFolian& viewer, Reading how, fw::ByteView document)
{
    fw::TByteViewStream stream(document);
    return how == AsQXF ? viewer.LoadQXFFromStream(stream) : viewer.LoadRTFFromStream(stream);
}

void Run(fw::ByteView data)
{
    const Choice choice = Choose(data);
    Window window;
    if (choice.How == AsRTFWithOptions)
        ChangeReading(*window.Viewer);
    fw::RawByteString rtf;
    fuzz::Tolerate([&] {
        // A damaged document answers false and keeps what was read: that is shown and saved as well.
        Load(*window.Viewer, choice.How, choice.Document);
        window.FormatAndPaint();
        rtf = fuzz::PrintAndSave(*window.Viewer);
    });
    if (!rtf.empty())
        fuzz::ReadRTFBack(rtf);
}

/// The native form of an RTF document, in text or binary.
fw::RawByteString NativeOf(fw::ByteView rtf, bool binary)
{
    Window window;
    if (!Load(*window.Viewer, AsRTF, rtf))
        std::abort();
    window.Viewer->Format();
    return fuzz::SavedQXF(*window.Viewer, binary);
}

/// A native document that carries named paths among its document objects.
fw::RawByteString WithPaths(bool binary)
{
    Window window;
    window.Viewer->AddNL(u"icons", 0, 0);
    TQXSVGPathCollection* paths = GetSVGPathDocObject(window.Viewer, true)->Paths();
    const std::pair<const char16_t*, const char16_t*> named[]
        = {{u"triangle", u"M0 0 L10 0 L10 10 Z"}, {u"", u"M2 2 h6 v6 h-6 z m1 1 c1 2 3 4 5 6 A 3 3 0 1 0 9 9"}};
    for (const auto& [name, path] : named) {
        TQXSVGPathCollectionItem* item = paths->Add();
        item->Name = name;
        item->Path = path;
        item->ViewBox()->SetRight(10);
        item->ViewBox()->SetBottom(10);
    }
    window.Viewer->Format();
    return fuzz::SavedQXF(*window.Viewer, binary);
}

/// A native document whose pages cut a table: rows tied by a tall spanning cell, a heading row, and a row that
/// asks for a page break before it.
fw::RawByteString TableOverPages(bool binary)
{
    Window window;
    if (!Load(*window.Viewer, AsRTF, fuzz::TableOverPagesRTF()))
        std::abort();
    for (int i = 0; i < window.Viewer->QXData()->GetItemCount(); ++i)
        if (auto* table = dynamic_cast<TQXTableItemInfo*>(window.Viewer->QXData()->GetItem(i))) {
            table->SetRowPageBreakBefore(true, 15);
            table->GetCells(20, 0)->SetBestHeight(400);
            table->MergeCells(18, 1, 1, 4, true);
        }
    window.Viewer->Format();
    return fuzz::SavedQXF(*window.Viewer, binary);
}

std::vector<fw::RawByteString> Seeds()
{
    std::vector<fw::RawByteString> seeds = {
        R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fcharset204 Arial CYR;}})"
        R"({\colortbl;\red255\green0\blue0;}{\stylesheet{\s0 Normal;}{\s1\sbasedon0\snext0 heading 1;}{\*\cs2 Strong;}})"
        R"(\pard\plain\s1\b\cf1 Title\par\pard\plain \f1\'c0\'c1 \u8364?\~x\tab y\line z\par})",
        R"({\rtf1\ansi{\*\listtable{\list\listid7{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;})"
        R"({\levelnumbers\'01;}\fi-360\li720}}}{\*\listoverridetable{\listoverride\listid7\listoverridecount1)"
        R"({\lfolevel\listoverrideformat{\listlevel\levelnfc4{\leveltext\'02\'00);}}}\ls1}})"
        R"(\pard\ls1\ilvl0 item\par{\*\pn\pnlvlblt\pnf0{\pntxtb\'b7}}bullet\par})",
        R"({\rtf1{\header head\par}{\footer foot\par}\trowd\trgaph108\clbrdrt\brdrs\brdrw10\clvmgf\cellx1440)"
        R"(\clcbpat1\cellx2880\pard\intbl a\cell b\cell\row\trowd\clvmrg\cellx1440\cellx2880\pard\intbl\cell)"
        R"( c\cell\row\pard\itap2 d\nestcell{\*\nesttableprops\trowd\cellx900\nestrow}\par after{\footnote)"
        R"(\pard\plain\chftn note}{\*\bkmkstart m}{\*\bkmkend m}{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt)"
        R"( link}}{\field{\*\fldinst SEQ Table \\* ROMAN \\r 3}{\fldrslt I}}{\field{\*\fldinst PAGE}{\fldrslt 1}})"
        R"(\page{\v hidden}\pard\qc\rtlpar\sb120\sa120\li360\ri360\fi-180 centred\par})",
        R"({\rtf1{\pict\pngblip\picw1\pich1\picwgoal15\pichgoal15 89504e470d0a1a0a0000000d4948445200000001)"
        R"(000000010806000000 1f15c4890000000d49444154789c63f8cfc0f01f0005000201a3f5d8e10000000049454e44ae426082})"
        R"({\*\shppict{\pict\jpegblip ffd8ffd9}}{\nonshppict{\pict\wmetafile8 0100}}{\object\objemb\objw10)"
        R"(\objh10{\*\objdata 0102}{\result x}}{\upr{a}{\*\ud{\u233 e}}}})",
        // A document whose first byte chooses how it is read: 2 is RTF with the other reader settings.
        "\x02{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s3\\b heading;}}\\pard\\s3 head\\par\\pard body\\par}",
    };
    for (bool binary : {false, true}) {
        seeds.push_back(NativeOf(seeds[0], binary));
        seeds.push_back(NativeOf(seeds[2], binary));
    }
    for (bool binary : {false, true})
        seeds.push_back(WithPaths(binary));
    seeds.push_back(fuzz::TableOverPagesRTF());
    for (bool binary : {false, true})
        seeds.push_back(TableOverPages(binary));
    return seeds;
}

const fuzz::Entry entry("document", Run, Seeds);

} // namespace
