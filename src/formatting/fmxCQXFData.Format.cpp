// The formatting pass: the canvas text is measured on.

#include "formatting/fmxCQXFData.h"

#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

namespace folian {

fw::TCanvas* TCustomQXFormattedData::GetFormatCanvas()
{
    return GetFormatCanvasEx(GetCanvas());
}

fw::TCanvas* TCustomQXFormattedData::GetFormatCanvasEx(fw::TCanvas* defCanvas)
{
    // A nested document measures where its root does; a root without a canvas of its own uses the one given.
    auto* root = GetRootData();
    if (root && root != this && root->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return static_cast<TCustomQXFormattedData*>(root)->GetFormatCanvasEx(defCanvas);
    return defCanvas;
}

fw::Owned<TQXFMXCanvas> TCustomQXFormattedData::InitCanvasForFormatting(fw::TCanvas* canvas)
{
    auto* style = GetQXStyle();
    if (!style || !canvas)
        return nullptr;
    return style->GetGraphicInterface().InitDrawing(canvas, true);
}

void TCustomQXFormattedData::DoneCanvasForFormatting(fw::Owned<TQXFMXCanvas> qxCanvas)
{
    if (auto* style = GetQXStyle())
        style->GetGraphicInterface().DoneDrawing(std::move(qxCanvas), true);
}

} // namespace folian
