#pragma once

// What loads is also printed: paginated on the virtual printer at two page sizes, every page drawn onto a PDF
// canvas that discards its bytes, and the first page saved in the native format. A page that cannot be laid
// out answers 0 pages; nothing may crash, hang or grow without bound.

#include "printing/fmxQXPP.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

#include <cstdint>
#include <span>
#include <string>

namespace folian::fuzz {

inline void PrintPages(TCustomFolian& viewer)
{
    struct PageSize {
        int Width;
        int Height;
        int PixelsPerInch;
    };
    for (PageSize size : {PageSize{794, 1123, 0}, PageSize{300, 200, 150}}) {
        fw::Owned<TQXPrint> print = fw::Make<TQXPrint>(nullptr);
        print->VirtualPrinter().Active = true;
        print->VirtualPrinter().PageWidth = size.Width;
        print->VirtualPrinter().PageHeight = size.Height;
        print->VirtualPrinter().PixelsPerInch = size.PixelsPerInch;
        print->AssignSource(&viewer);
        const int pages = print->FormatPages();
        fw::TPdfCanvas pdf(
            [](std::span<const std::uint8_t>) {}, {static_cast<float>(size.Width), static_cast<float>(size.Height)});
        TQXGraphicInterface& gi = viewer.Style()->GetGraphicInterface();
        for (int page = 1; page <= pages; ++page) {
            fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(&pdf, false);
            print->DrawPage(page, *qxCanvas, false);
            gi.DoneDrawing(std::move(qxCanvas), false);
            pdf.NewPage();
        }
        fw::TMemoryStream qxf;
        print->SavePageAsQXF(qxf, 1);
    }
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
