// Report shapes. The first byte chooses what the rest is:
//   0  a native-format document (seeded with shape items), loaded into a viewer, formatted, painted, printed
//      and written again as QXF (which must load back), RTF, DOCX and HTML;
//   1  the parameters of one `DrawShape` call: the shape (a byte), the middle percent and the point count
//      (32-bit little-endian integers), the start angle in hundredths of a degree (32 bits), the rectangle
//      (four 16-bit signed values), then SVG path data as UTF-8 in a view box of 0..24;
//   2  a cell value (a 64-bit float, little-endian), then the streams of a diagram collection (items after
//      their class names) and of a colour-scale collection, each after its length (32 bits); every
//      diagram is drawn into a cell in each mode and every scale is asked for the value's colour and
//      paints its strip.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "report/generator/fmxQXReportStartup.h"
#include "report/visuals/fmxQXReportShapeItem.h"
#include "report/visuals/fmxQXReportShapes.h"
#include "report/visuals/fmxQXReportValueVisualizers.h"

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwFiler.h"
#include "graphics/fmxQXGrInFM.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXSVGPathDocObject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using namespace folian;
using namespace tabulon::visuals;

// These values are the first byte of every input: Run switches on them and the seed builders write
// them. Renumbering them would make stored inputs mean something else.
enum : char { DocumentInput = 0, DrawInput = 1, DiagramInput = 2 };

// The caller must make sure that four bytes exist from `at`; nothing is checked here. Bytes 94 11
// 00 00 (hex) give 0x1194, which is 4500.
std::int32_t Int32(fw::ByteView data, std::size_t at)
{
    std::uint32_t bits = 0;
    // Each byte goes through uint8_t first, since a plain char of 0x80 or more could be negative
    // and its sign bits would fill the upper bytes of the result.
    for (std::size_t i = 0; i < 4; ++i)
        bits |= std::uint32_t(static_cast<std::uint8_t>(data[at + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// Needs two bytes from `at`. Bytes EC FF give 0xFFEC, which the last cast turns into -20.
std::int16_t Int16(fw::ByteView data, std::size_t at)
{
    return static_cast<std::int16_t>(std::uint16_t(static_cast<std::uint8_t>(data[at]))
        | std::uint16_t(static_cast<std::uint8_t>(data[at + 1])) << 8);
}

// A save that answers false ends the process, however damaged the loaded document was. Callers
// that only want this check drop the returned bytes.
fw::RawByteString Saved(const std::function<bool(fw::TStream&)>& save)
{
    fw::TMemoryStream stream;
    if (!save(stream))
        std::abort();
    return fw::RawByteString(stream.View());
}

void RunDocument(fw::ByteView data)
{
    tabulon::QXReportStartup();
    fuzz::Window window;
    TFolian& viewer = *window.Viewer;
    // The two options are added to those already set, and the second window below copies the
    // resulting set, so both loads run under the same options.
    viewer.SetQXFOptions(viewer.QXFOptions() + TQXFOptions{qxfoLoadDocObjects, qxfoSaveDocObjects});
    fw::TByteViewStream stream(data);
    // The answer of the load is dropped, so whatever a damaged document left in the viewer is
    // still formatted, printed and saved.
    fuzz::Tolerate([&] { viewer.LoadQXFFromStream(stream); });
    window.FormatAndPaint();
    fuzz::PrintPages(viewer);

    const fw::RawByteString qxf = Saved([&](fw::TStream& s) { return viewer.SaveQXFToStream(s, false); });
    Saved([&](fw::TStream& s) { return viewer.SaveRTFToStream(s, false); });
    Saved([&](fw::TStream& s) { return viewer.SaveDocXToStream(s, false); });
    Saved(
        [&](fw::TStream& s) { return viewer.SaveHTMLToStreamEx(s, u"", u"", u"", u"", u"", u"", {qxsoInlineImages}); });
    // A fresh window makes the reload start from an empty document instead of the one already
    // loaded.
    fuzz::Window again;
    again.Viewer->SetQXFOptions(viewer.QXFOptions());
    fw::TByteViewStream back(qxf);
    // Unlike the first load, this one may not fail: the bytes are the viewer's own output, so they
    // must be readable whatever the input was.
    if (!again.Viewer->LoadQXFFromStream(back))
        std::abort();
}

// The sum is 21: the shape at 0, three integers at 1, 5 and 9, four rectangle values at 13, 15, 17
// and 19, and the path from 21 on. Offsets don't count the kind byte, which Run has cut off.
// DrawSeed must write the same order.
constexpr std::size_t DrawHeaderSize = 1 + 4 + 4 + 4 + 8;

void RunDraw(fw::ByteView data)
{
    // This check keeps all the fixed offsets below in range. Exactly 21 bytes are enough; the path
    // is then empty.
    if (data.size() < DrawHeaderSize)
        return;
    // The remainder maps any byte to an existing shape, and the unsigned cast keeps it from being
    // negative. The values DrawSeed writes are below the count and stay as they are.
    const auto shape
        = static_cast<TQXReportShape>(static_cast<std::uint8_t>(data[0]) % fw::EnumCount<TQXReportShape>());
    // The percent and the point count are passed on without limits, so negative and huge values
    // reach DrawShape too.
    const int middlePercent = Int32(data, 1);
    const int pointCount = Int32(data, 5);
    const double startAngle = Int32(data, 9) / 100.0;
    // The four values are taken as they come, so the rectangle may be empty, inverted or outside
    // the 64 by 64 bitmap.
    const fw::TRectF rect{
        float(Int16(data, 13)), float(Int16(data, 15)), float(Int16(data, 17)), float(Int16(data, 19))};
    const fw::UnicodeString path = fw::Utf8ToUnicode(data.substr(DrawHeaderSize));
    TQXIntegerRect viewBox;
    viewBox.SetValues(0, 0, 24, 24);

    fw::TBitmap bitmap(64, 64);
    auto gi = fw::Make<TQXFMXGraphicInterface>();
    auto canvas = gi->InitDrawing(&bitmap.Canvas(), false);
    gi->SetPen(canvas.get(), 0xFF000000, 1, qxpsSolid);
    gi->SetBrush(canvas.get(), 0xFF008000, 255);
    DrawShape(*gi, canvas.get(), shape, rect, middlePercent, pointCount, startAngle, path, &viewBox);
    // The canvas is owned here from InitDrawing on and is given up by this move, so nothing may
    // draw through it afterwards.
    gi->DoneDrawing(std::move(canvas), false);
}

/// The next stream: its 32-bit length, then as many bytes as remain of it.
fw::ByteView NextPart(fw::ByteView& data)
{
    // A remainder too short for a length is left in `data`, where RunDiagrams later takes it as
    // text.
    if (data.size() < 4)
        return {};
    // The length is read as unsigned, so a set top bit means a huge length, not a negative one,
    // and is then cut to what is left. With 10 bytes in all and a length of FFFFFFFF, the part has
    // 6.
    const std::size_t length = std::min<std::size_t>(std::uint32_t(Int32(data, 0)), data.size() - 4);
    fw::ByteView part = data.substr(4, length);
    // The caller's view moves past the part, so consecutive calls return consecutive parts.
    data = data.substr(4 + length);
    return part;
}

// Each collection has a stream over its own part only, so damage in the diagrams does not shift
// where the scales begin.
void ReadCollection(fw::ByteView bytes, fw::TCollection& collection)
{
    fw::TByteViewStream stream(bytes);
    fw::TReader reader(stream);
    fuzz::Tolerate([&] { reader.ReadCollection(collection); });
}

void RunDiagrams(fw::ByteView data)
{
    // Eight bytes hold the number alone; both collections and the text are then empty.
    if (data.size() < 8)
        return;
    double number = 0;
    // Copying avoids an unaligned read, and lets any bit pattern through, NaN and infinities
    // included.
    std::memcpy(&number, data.data(), sizeof number);
    data = data.substr(8);
    QXReportVisualizersStartup();
    TQXReportValueVisualizers diagrams;
    {
        // The diagrams are read through the builder and BuildCollection then fills `diagrams` from
        // it, while the scales below are read directly. DiagramSeed writes both in the matching
        // way.
        TQXCollectionBuilder builder(nullptr, diagrams);
        ReadCollection(NextPart(data), builder);
        fuzz::Tolerate([&] { builder.BuildCollection(); });
    }
    TQXReportColorChangers scales;
    ReadCollection(NextPart(data), scales);

    auto style = fw::Make<TQXStyle>(nullptr);
    fw::TBitmap bitmap(60, 20);
    const TQXScreenAndDevice sad{96, 96, 192, 96, 96};
    // By now `data` holds only what follows both parts, and this becomes the text value. The seed
    // gives 42.5 and then "12", so items that processed a number next get a string.
    for (const fw::Variant& value : {fw::Variant(number), fw::Variant(fw::Utf8ToUnicode(data))}) {
        for (int i = 0; i < diagrams.Count(); ++i) {
            TQXReportCustomValueVisualizer* diagram = diagrams.Items(i);
            // The value is processed before it is displayed, and the scales below follow the same
            // order before they give a colour.
            diagram->ProcessValue(value);
            for (auto mode : {qxrdmValue, qxrdmDesign, qxrdmIcon})
                diagram->DisplayValue({.Canvas = &bitmap.Canvas(),
                                          .Rect = {0, 0, 60, 20},
                                          .MinCellSize = {60, 20},
                                          .Style = style.get(),
                                          .PSaD = mode == qxrdmIcon ? &sad : nullptr,
                                          .DrawingMode = mode},
                    value);
            // The results of this call and the next are dropped; they are made only to run their
            // code.
            diagram->MakeBitmap(nullptr, {60, 20}, value, *style, 96);
            diagrams.FindById(diagram->GetId());
        }
        for (int i = 0; i < scales.Count(); ++i) {
            TQXReportColorChangerItem* scale = scales.Items(i);
            scale->ProcessValue(value);
            fw::TAlphaColor color = 0;
            TQXOpacity opacity = 0;
            scale->GetColor(value, color, opacity);
        }
    }
    auto gi = fw::Make<TQXFMXGraphicInterface>();
    // The strips are painted after the loop, when every scale has processed both values.
    for (int i = 0; i < scales.Count(); ++i)
        scales.Items(i)->DrawGradient(&bitmap.Canvas(), {0, 0, 60, 20}, 0xFFFFFFFF, *gi);
}

void Run(fw::ByteView data)
{
    // The switch reads the first byte, so an empty input must leave here.
    if (data.empty())
        return;
    switch (data[0]) {
    case DocumentInput:
        RunDocument(data.substr(1));
        break;
    case DrawInput:
        RunDraw(data.substr(1));
        break;
    case DiagramInput:
        RunDiagrams(data.substr(1));
        break;
    // Any other first byte is ignored.
    default:
        break;
    }
}

/// A document of every shape kind with parameters off their defaults, a custom shape from the document's
/// path collection, and the look properties that have lines of their own.
fw::RawByteString DocumentSeed()
{
    tabulon::QXReportStartup();
    fuzz::Window window;
    TFolian& viewer = *window.Viewer;
    viewer.SetQXFOptions(viewer.QXFOptions() + TQXFOptions{qxfoLoadDocObjects, qxfoSaveDocObjects});
    TQXSVGPathCollectionItem* path = GetSVGPathDocObject(&viewer, true)->Paths()->Add();
    // The items below refer to the path by this name in SetCustomShapeName, so the two must stay
    // equal.
    path->Name = u"heart";
    path->Path = u"M12 21 L3 12 Q0 6 6 3 Q10 2 12 6 Q14 2 18 3 Q24 6 21 12 Z";
    path->ViewBox()->SetValues(0, 0, 24, 24);
    viewer.AddNL(u"Shapes", 0, 0);
    // The loop runs to the enum's count, so a shape added to the enum gets into the seed without a
    // change here.
    for (int kind = 0; kind < fw::EnumCount<TQXReportShape>(); ++kind) {
        auto item = fw::Make<TQXShapeItemInfo>(viewer.QXData());
        item->ParaNo = -1;
        item->ShapeProperties()->SetShape(static_cast<TQXReportShape>(kind));
        // The remainders below have different periods, so that settings combine differently from
        // kind to kind. Point counts run from 3 to 8: kind 7 gets 3 + 1 = 4.
        item->ShapeProperties()->SetPointCount(3 + kind % 6);
        item->ShapeProperties()->SetMiddlePercent(20 + kind * 3);
        item->ShapeProperties()->SetStartAngle(kind * 7.5);
        item->ShapeProperties()->SetCustomShapeName(u"heart");
        // The kind is added to the lowest byte, so each item has a colour of its own: kind 5 gets
        // 0x80FF0005.
        item->Color = 0x80FF0000 + kind;
        item->LineWidth = kind % 3;
        item->LineUsesFillColor = kind % 2 == 0;
        item->EqualSides = kind % 4 != 0;
        item->GradientType = static_cast<tabulon::TQXGradientType>(kind % 3);
        item->Width = 20 + kind;
        item->BorderWidth = kind % 2;
        item->BackgroundColor = kind % 5 == 0 ? 0xFFFFFF80 : 0;
        item->Alt = u"shape";
        viewer.AddItem(u"", std::move(item));
    }
    fw::RawByteString bytes(1, DocumentInput);
    bytes += Saved([&](fw::TStream& s) { return viewer.SaveQXFToStream(s, false); });
    return bytes;
}

// Writes the layout that RunDraw reads, behind the kind byte.
fw::RawByteString DrawSeed(TQXReportShape shape, int middlePercent, int pointCount, int hundredths,
    std::array<std::int16_t, 4> rect, fw::ByteView path = {})
{
    fw::RawByteString bytes(1, DrawInput);
    bytes += static_cast<char>(shape);
    // Low byte first, as Int32 expects. The cast to unsigned comes before the shift, so negative
    // numbers keep their two's complement bits.
    for (int v : {middlePercent, pointCount, hundredths})
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xFF);
    for (std::int16_t v : rect)
        for (int shift = 0; shift < 16; shift += 8)
            bytes += static_cast<char>((static_cast<std::uint16_t>(v) >> shift) & 0xFF);
    bytes += path;
    return bytes;
}

/// One diagram of every kind with colours and lengths off their defaults, and two colour scales.
fw::RawByteString DiagramSeed()
{
    QXReportVisualizersStartup();
    TQXReportValueVisualizers diagrams;
    diagrams.Add<TQXReportAreaSizeVisualizer>()->Gradient = true;
    auto* bar = diagrams.Add<TQXReportBarVisualizer>();
    bar->BackgroundColor = 0x80FFFF00;
    bar->Gradient = true;
    diagrams.Add<TQXReportGaugeVisualizer>()->MiddleColor = 0;
    diagrams.Add<TQXReportPieVisualizer>()->PartsCount = 6;
    auto* colored = diagrams.Add<TQXReportColoredShapeVisualizer>();
    colored->ShapeProperties()->SetShape(qxrshArrow1);
    colored->ConditionalShapeProperties()->Add()->Value = 50;
    auto* repeater = diagrams.Add<TQXReportShapeRepeaterVisualizer>();
    repeater->RowCount = 2;
    repeater->ShapeProperties()->SetShape(qxrshStar);
    diagrams.Add<TQXReportSignalStrengthVisualizer>()->DisplayStyle = qxrsssBars;
    for (int i = 0; i < diagrams.Count(); ++i) {
        // With this range the seed's 42.5 lies 52.5 above the minimum out of 100, a little past
        // the middle.
        diagrams.Items(i)->MinValue = -10;
        diagrams.Items(i)->MaxValue = 90;
        diagrams.Items(i)->HMargin = 2;
    }
    TQXReportColorChangers scales;
    scales.Add()->ColorMiddle = 0;
    scales.Add()->ColorBegin = 0x80123456;

    // Puts the stream's size in front of it as four bytes, low byte first, which is the form
    // NextPart takes apart.
    const auto stream = [](fw::TCollection& collection) {
        fw::TMemoryStream out;
        fw::TWriter writer(out);
        writer.WriteCollection(collection);
        fw::RawByteString bytes;
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<std::uint32_t>(out.Size()) >> shift) & 0xFF);
        return bytes + fw::RawByteString(out.View());
    };
    fw::RawByteString bytes(1, DiagramInput);
    const double value = 42.5;
    // The number is stored in the machine's own byte order, just as RunDiagrams copies it back.
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    TQXCollectionBuilder builder(nullptr, diagrams);
    // Diagrams go before scales because the parts carry no tag and are told apart by order alone.
    bytes += stream(builder);
    bytes += stream(scales);
    // These two bytes have no length in front, so they stay over after both parts and become the
    // text value.
    bytes += "12";
    return bytes;
}

std::vector<fw::RawByteString> Seeds()
{
    // The draw seeds cover a middle percent of 100, a rectangle starting at -20, turns of 45 and
    // 90 degrees (4500 and 9000 hundredths), and a path for the custom shape.
    return {
        DiagramSeed(),
        DocumentSeed(),
        DrawSeed(qxrshStar, 50, 5, 0, {0, 0, 64, 64}),
        DrawSeed(qxrshNo, 60, 5, 4500, {4, 4, 60, 40}),
        DrawSeed(qxrshFlag, 100, 9, 0, {-20, 0, 30, 64}),
        DrawSeed(qxrshCustom, 50, 5, 9000, {0, 0, 64, 64}, "M12 2 L22 22 L2 22 Z"),
    };
}

const fuzz::Entry entry("shapes", Run, Seeds);

} // namespace
