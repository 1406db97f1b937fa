#pragma once

// What loads is also printed: paginated on the virtual printer at two page sizes, every page drawn onto a PDF
// canvas that discards its bytes, and the first page saved in the native format. A page that cannot be laid
// out answers 0 pages; nothing may crash, hang or grow without bound. PrintAndSave is the whole way out
// that every target which loads a document takes; InsertAndSave the way of one that inserts it into an editor.

#include "FuzzEntry.h"
#include "FuzzViewer.h"

#include "editor/fmxFolianEdit.h"
#include "printing/fmxQXPP.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

namespace folian::fuzz {

/// The pages of `viewer` as `print` lays them out on its virtual printer, each drawn onto a PDF canvas that
/// discards its bytes, and the first saved in the native format. The print component lets go of the viewer.
inline void DrawPages(TQXPrint& print, TCustomFolian& viewer)
{
    print.VirtualPrinter().Active = true;
    print.AssignSource(&viewer);
    const int pages = print.FormatPages();
    // The canvas only sinks the drawing; a page size from a file may be anything.
    const auto side = [](int pixels) { return static_cast<float>(std::clamp(pixels, 1, 100000)); };
    fw::TPdfCanvas pdf([](std::span<const std::uint8_t>) {},
        {side(print.VirtualPrinter().PageWidth), side(print.VirtualPrinter().PageHeight)});
    TQXGraphicInterface& gi = viewer.Style()->GetGraphicInterface();
    for (int page = 1; page <= pages; ++page) {
        fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(&pdf, false);
        print.DrawPage(page, *qxCanvas, false);
        gi.DoneDrawing(std::move(qxCanvas), false);
        pdf.NewPage();
    }
    fw::TMemoryStream qxf;
    print.SavePageAsQXF(qxf, 1);
    print.AssignSource(nullptr);
}

inline void PrintPages(TCustomFolian& viewer)
{
    struct PageSize {
        int Width;
        int Height;
        int PixelsPerInch;
    };
    for (PageSize size : {PageSize{794, 1123, 0}, PageSize{300, 200, 150}}) {
        fw::Owned<TQXPrint> print = fw::Make<TQXPrint>(nullptr);
        print->VirtualPrinter().PageWidth = size.Width;
        print->VirtualPrinter().PageHeight = size.Height;
        print->VirtualPrinter().PixelsPerInch = size.PixelsPerInch;
        DrawPages(*print, viewer);
    }
}

/// What a formatted viewer holds, the whole way out: printed in pages, saved as DOCX, in both storage modes
/// of the native format and as pages that must read back, and answered as RTF, for the caller to read back
/// with ReadRTFBack once the viewer may go.
inline fw::RawByteString PrintAndSave(TCustomFolian& viewer)
{
    PrintPages(viewer);
    fw::TMemoryStream docx;
    if (!viewer.SaveDocXToStream(docx, false))
        std::abort();
    SavedQXF(viewer, false);
    SavedQXF(viewer, true);
    SaveAndReadPages(viewer);
    return SavedRTF(viewer);
}

/// An editor of the viewer's width on the headless host, holding a line of text with the caret inside.
struct EditorWindow {
    fw::THeadlessHost Host;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    TFolianEdit* Editor = nullptr;

    EditorWindow()
    {
        Form->SetBounds(0, 0, Window::Width, 300);
        Editor = Form->AddChild(fw::Make<TFolianEdit>());
        Editor->SetAlign(fw::alClient);
        Editor->SetStyle(Style.get());
        Form->Show();
        Editor->AddNLATag("before after", 0, 0, {});
        Editor->Format();
        Editor->EditData()->SetSelectionBounds(0, 7, 0, 7);
    }

    void FormatAndPaint()
    {
        Editor->Format();
        fw::TBitmap picture = Host.Render(*Form);
        (void)picture;
    }
};

/// Runs `insert` on the editor of a fresh window (which puts a document at its caret as one step), shows the
/// result, undoes and redoes the step, shows it again, and answers the RTF of what is there after printing
/// and saving it every way. A damaged document may insert part or nothing.
template <class Inserting> fw::RawByteString InsertAndSave(Inserting insert)
{
    EditorWindow window;
    TFolianEdit& editor = *window.Editor;
    fw::RawByteString rtf;
    Tolerate([&] {
        insert(editor);
        window.FormatAndPaint();
        editor.Undo();
        editor.Redo();
        window.FormatAndPaint();
        rtf = PrintAndSave(editor);
    });
    return rtf;
}

/// RTF whose pages cut a table: a heading row, a cell of sixty lines merged down over five rows beside short
/// ones, a footnote in the tall cell, a nested table in a cut row, keep-with-next headings and page breaks
/// around it.
inline fw::RawByteString TableOverPagesRTF()
{
    std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\keepn Heading\par\pard\pagebb body\par)";
    for (int r = 0; r < 24; ++r) {
        rtf += r == 0 ? R"(\trowd\trhdr)" : R"(\trowd)";
        rtf += r == 3 ? R"(\clvmgf)" : r > 3 && r < 8 ? R"(\clvmrg)" : "";
        rtf += R"(\cellx2000\cellx4000\pard\intbl )";
        if (r == 3) {
            for (int i = 0; i < 60; ++i)
                rtf += "line " + std::to_string(i) + R"(\par )";
            rtf += R"(note{\footnote\pard\plain\chftn in the cell})";
        } else
            rtf += "r" + std::to_string(r);
        rtf += R"(\cell\pard\intbl )";
        if (r == 10)
            rtf += R"(\itap2 a\nestcell b\nestcell{\*\nesttableprops\trowd\cellx900\cellx1800\nestrow}\pard\intbl )";
        rtf += R"(x\cell\row)";
    }
    rtf += R"(\pard\keepn after\par\page last\par})";
    return rtf;
}

} // namespace folian::fuzz
