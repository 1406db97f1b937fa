// SVG path data: the path is built on a small bitmap's canvas, then filled and stroked. Then it is the
// custom figure of a shape in a document, which is formatted, painted, printed and saved; its native form,
// which carries the path, must load again. The bytes are a view box (four 32-bit little-endian integers, as
// streams hold them), a rotation in eighths of a half turn (one byte), and the path data as UTF-8.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXSVGPath.h"
#include "report/generator/fmxQXReportStartup.h"
#include "report/visuals/fmxQXReportShapeItem.h"
#include "report/visuals/fmxQXReportShapes.h"
#include "viewer/fmxQXSVGPathDocObject.h"

#include "framework/core/fwStream.h"

#include <cstdlib>

#include <numbers>

namespace {

using namespace folian;

constexpr std::size_t HeaderSize = 17;

int Int32(fw::ByteView data, std::size_t at)
{
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits |= std::uint32_t(static_cast<std::uint8_t>(data[at + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

/// The path as the figure of a shape item, in a document whose path collection holds it, the whole way out.
void ShowShape(const TQXIntRect& viewBox, int eighths, const fw::UnicodeString& path)
{
    tabulon::QXReportStartup();
    fw::RawByteString rtf;
    fw::RawByteString qxf;
    TQXFOptions options;
    {
        fuzz::Window window;
        TFolian& viewer = *window.Viewer;
        viewer.SetQXFOptions(viewer.QXFOptions() + TQXFOptions{qxfoLoadDocObjects, qxfoSaveDocObjects});
        TQXSVGPathCollectionItem* item = GetSVGPathDocObject(&viewer, true)->Paths()->Add();
        item->Name = u"figure";
        item->Path = path;
        item->ViewBox()->SetRect(viewBox);
        viewer.AddNL(u"Shape", 0, 0);
        auto shape = fw::Make<tabulon::visuals::TQXShapeItemInfo>(viewer.QXData());
        shape->ShapeProperties()->SetShape(tabulon::visuals::qxrshCustom);
        shape->ShapeProperties()->SetCustomShapeName(u"figure");
        shape->ShapeProperties()->SetStartAngle(eighths * 22.5);
        shape->ParaNo = -1;
        viewer.AddItem(u"", std::move(shape));
        window.FormatAndPaint();
        rtf = fuzz::PrintAndSave(viewer);
        qxf = fuzz::SavedQXF(viewer, false);
        options = viewer.QXFOptions();
    }
    fuzz::ReadRTFBack(rtf);
    fuzz::Window again;
    again.Viewer->SetQXFOptions(options);
    fw::TByteViewStream stream(qxf);
    if (!again.Viewer->LoadQXFFromStream(stream))
        std::abort();
    again.FormatAndPaint();
}

void Run(fw::ByteView data)
{
    if (data.size() < HeaderSize)
        return;
    TQXIntRect viewBox{Int32(data, 0), Int32(data, 4), Int32(data, 8), Int32(data, 12)};
    double angle = static_cast<std::uint8_t>(data[16]) * std::numbers::pi / 8;
    fw::UnicodeString path = fw::Utf8ToUnicode(data.substr(HeaderSize));

    fw::TBitmap bitmap(16, 16);
    auto gi = fw::Make<TQXFMXGraphicInterface>();
    auto canvas = gi->InitDrawing(&bitmap.Canvas(), false);
    MakePathFromSVGPath(canvas.get(), *gi, {0, 0, 16, 16}, path, viewBox, angle);
    gi->SetBrush(canvas.get(), 0xFF008000, 255);
    gi->FillPath(canvas.get(), true, true);
    gi->DoneDrawing(std::move(canvas), false);
    ShowShape(viewBox, static_cast<std::uint8_t>(data[16]), path);
}

fw::RawByteString Input(TQXIntRect viewBox, int eighths, fw::ByteView path)
{
    fw::RawByteString bytes;
    for (int v : {viewBox.Left, viewBox.Top, viewBox.Right, viewBox.Bottom})
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xFF);
    bytes += static_cast<char>(eighths);
    bytes += path;
    return bytes;
}

std::vector<fw::RawByteString> Seeds()
{
    return {
        Input({0, 0, 24, 24}, 0, "M12 2 L22 22 L2 22 Z"),
        Input({0, -960, 960, 0}, 4, "M480-80q-83 0-156-31.5T197-197q-54-54-85.5-127T80-480h80v-80H80z"),
        Input({0, 0, 10, 10}, 1, "M1,1 h2 v3 H0 V0 z m1 0 l1 0 c1 0 2 0 2 2 C1 2 3 4 5 6 t1 1 Q5 10 10 0"),
    };
}

const fuzz::Entry entry("svgpath", Run, Seeds);

} // namespace
