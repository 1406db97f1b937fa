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

} // namespace folian::fuzz
