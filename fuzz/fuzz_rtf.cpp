// RTF read by the reader alone: every event is bound, the handlers look at what the reader offers (the
// text in its code page, the properties in force, row cells, pictures and objects), keep some pictures and
// insert some fields and objects, so that both answers of each event are taken. Then the bytes are loaded
// into a viewer, formatted, painted, printed and saved, and the saved RTF must load again; an input of odd
// length is also inserted at the caret of an editor, undone and redone. Damaged RTF may
// fail to read, but must neither crash, leak nor hang.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "formats/rtf/fmxQXRTF.h"

#include "framework/core/fwStream.h"

#include <cstddef>

namespace {

using namespace folian;

/// What the handlers saw; its size steers a few of their answers.
struct Seen {
    std::size_t Units = 0;
    void Add(std::size_t n) { Units += n; }
};

void Bind(TQXRTFReader& reader, Seen& seen)
{
    reader.OnNewText = [&](fw::TObject*, fw::ByteView text, TQXRTFPosition) {
        seen.Add(reader.AnsiToUnicode(text, reader.GetCurrentCodePage()).size());
        TQXUnicodeString font;
        TQXFontCharset charset = 0;
        reader.GetCurFont(font, charset);
        seen.Add(font.size() + reader.CurParaProps()->LeftIndentTw % 3);
        if (reader.IsCurHypertext()) {
            TQXUnicodeString code;
            reader.GetCurHypertextFieldCode(code);
            seen.Add(code.size());
        }
    };
    reader.OnNewUnicodeText = [&](fw::TObject*, fw::UnicodeView text, TQXRTFPosition) { seen.Add(text.size()); };
    reader.OnNewPicture = [&](fw::TObject*, TQXRTFPicture* picture, fw::Owned<TQXGraphicFM>& graphic, TQXRTFPosition,
                              fw::UnicodeView, bool& inserted) {
        if (picture)
            seen.Add(std::size_t(picture->Data().Size()));
        inserted = seen.Units % 2 == 0;
        if (inserted && graphic)
            fw::Owned<TQXGraphicFM> kept = std::move(graphic);
    };
    reader.OnNewObject = [&](fw::TObject*, TQXRTFObject& object, TQXRTFPosition, bool& inserted) {
        seen.Add(std::size_t(object.Data().Size()));
        inserted = seen.Units % 3 == 0;
    };
    reader.OnField = [&](fw::TObject*, fw::UnicodeView code, fw::UnicodeView result, TQXRTFPosition&, bool first,
                         TQXRTFFieldResultMode& mode) {
        seen.Add(code.size() + result.size());
        if (first)
            mode = TQXRTFFieldResultMode(seen.Units % 3);
    };
    reader.OnHeaderFooter = [&](fw::TObject*, TQXRTFHeaderFooterType, bool starting, bool& supported) {
        if (starting)
            supported = seen.Units % 4 != 1;
    };
    reader.OnNote = [&](fw::TObject*, TQXRTFNoteEventType what, TQXRTFPosition) { seen.Add(what); };
    reader.OnTable = [&](fw::TObject*, TQXRTFTableEventKind kind, bool, bool& processed) {
        if (kind == qxf_tbl_RowEnd)
            seen.Add(std::size_t(reader.CurRowProps()->CellProps().Count()));
        processed = seen.Units % 7 != 5;
    };
    reader.OnUpdateMarker = [&](fw::TObject*, TQXUpdateMarkerParts) {
        if (const TQXRTFMarkerProperties* marker = reader.CurParaProps()->FindMarkerProps())
            if (reader.IsMarkerValid(*marker))
                seen.Add(reader.GetMarkerFontName(*marker).size() + reader.GetMarkerCharset(*marker));
    };
    reader.OnNewSeq
        = [&](fw::TObject*, TQXRTFPosition, fw::UnicodeView name, TQXRTFSeqType, bool, int) { seen.Add(name.size()); };
    reader.OnNewPageNumber = [&](fw::TObject*, TQXRTFPosition, TQXRTFPageNumberType) { seen.Add(1); };
    reader.OnNewPageCount = [&](fw::TObject*, TQXRTFPosition, TQXRTFPageNumberType) { seen.Add(1); };
    reader.OnBookmarkStart = [&](fw::TObject*, fw::UnicodeView name) { seen.Add(name.size()); };
    reader.OnRequiredPageBreak = [&](fw::TObject*) { seen.Add(1); };
    reader.OnAttachmentPosition = [&](fw::TObject*, TQXUnicodeString& text) { text = u"att"; };
    reader.OnStyleSheet = [&](fw::TObject*) { seen.Add(std::size_t(reader.StyleSheet().Count())); };
    reader.OnEndParsing = [&](fw::TObject*) {
        reader.CreateListsFromOverrides();
        seen.Add(std::size_t(reader.ListTable().Count()));
    };
    reader.OnImportPicture = [&](fw::TObject*, fw::UnicodeView, fw::Owned<TQXGraphicFM>&, bool& invalid) {
        invalid = seen.Units % 2 == 1;
    };
}

void Run(fw::ByteView data)
{
    for (bool html : {false, true}) {
        Seen seen;
        auto reader = fw::Make<TQXRTFReader>(nullptr);
        reader->EncapsulationType = html ? rtf_enc_HTML : rtf_enc_None;
        reader->TabAsSeparateChar = html;
        reader->SkipHiddenText = html;
        reader->ProcessFinalPar = !html;
        Bind(*reader, seen);
        fw::TByteViewStream stream(data);
        fuzz::Tolerate([&] { reader->ReadFromStream(stream); });
    }
    // The bare reader, without handlers, takes the other branch of every event.
    auto bare = fw::Make<TQXRTFReader>(nullptr);
    fw::TByteViewStream stream(data);
    fuzz::Tolerate([&] { bare->ReadFromStream(stream); });

    fw::RawByteString rtf;
    {
        fuzz::Window window;
        fuzz::Tolerate([&] {
            // A damaged document answers false and keeps what was read: that is shown and saved as well.
            fw::TByteViewStream document(data);
            window.Viewer->LoadRTFFromStream(document);
            window.FormatAndPaint();
            rtf = fuzz::PrintAndSave(*window.Viewer);
        });
    }
    if (!rtf.empty())
        fuzz::ReadRTFBack(rtf);
    if (data.size() % 2 == 1) {
        const fw::RawByteString inserted = fuzz::InsertAndSave([&](TFolianEdit& editor) {
            fw::TByteViewStream document(data);
            editor.InsertRTFFromStreamEd(document);
        });
        if (!inserted.empty())
            fuzz::ReadRTFBack(inserted);
    }
}

std::vector<fw::RawByteString> Seeds()
{
    return {
        R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fcharset204 Arial CYR;}})"
        R"({\colortbl;\red255\green0\blue0;}{\stylesheet{\s0 Normal;}{\s1\sbasedon0\snext0 heading 1;}{\*\cs2 Strong;}})"
        R"(\pard\plain\s1\b\cf1 Title\par\pard\plain \f1\'c0\'c1 \u8364?\~x\tab y\line z\par})",
        R"({\rtf1\ansi{\*\listtable{\list\listid7{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;})"
        R"({\levelnumbers\'01;}\fi-360\li720}}}{\*\listoverridetable{\listoverride\listid7\listoverridecount1)"
        R"({\lfolevel\listoverrideformat{\listlevel\levelnfc4{\leveltext\'02\'00);}}}\ls1}})"
        R"(\pard\ls1\ilvl0 item\par{\*\pn\pnlvlblt\pnf0{\pntxtb\'b7}}bullet\par})",
        R"({\rtf1{\header head\par}{\footer foot\par}\trowd\trgaph108\clbrdrt\brdrs\brdrw10\cellx1440)"
        R"(\clcbpat1\cellx2880\pard\intbl a\cell b\cell\row\pard\itap2 c\nestcell{\*\nesttableprops\trowd)"
        R"(\cellx900\nestrow}\par after{\footnote\pard\plain\chftn note}{\*\bkmkstart m}{\field{\*\fldinst)"
        R"( HYPERLINK "http://x"}{\fldrslt link}}{\field{\*\fldinst SEQ Table \\* ROMAN \\r 3}{\fldrslt I}})"
        R"({\field{\*\fldinst PAGE}{\fldrslt 1}}\page})",
        R"({\rtf1{\pict\pngblip\picw1\pich1\picwgoal15\pichgoal15 89504e470d0a1a0a}{\*\shppict{\pict\jpegblip)"
        R"( ffd8ffd9}}{\nonshppict{\pict\wmetafile8 0100}}{\pict\dibitmap0\wbmbitspixel24 28000000}{\pict)"
        R"(\wbitmap0\wbmwidthbytes4\picw1\pich1 00000000}{\object\objemb\objw10\objh10{\*\objdata 0102})"
        R"({\result x}}\bin3 {}}{\upr{a}{\*\ud{\u233 e}}}})",
        R"({\rtf1\ansi\fromhtml1{\*\htmltag19 <html>}{\*\htmltag <b>}\htmlrtf {\b x}\htmlrtf0 y\u8364? z})",
        fuzz::TableOverPagesRTF(),
    };
}

const fuzz::Entry entry("rtf", Run, Seeds);

} // namespace
