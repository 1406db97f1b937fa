/*
 * Builds a Core Text font for a framework font through the host's `GCoreText` and reads text and
 * outline metrics from it. Both metric methods choose a layout, make a font at scale 1, fill the
 * record and release the font on return. Without a provider or a font, they hand the same layout
 * to the base class.
 */
#include "graphics/platform/fmxQXCanvasMacFM.h"
#include "graphics/platform/fmxQXPlatformCanvas.Internal.h"

#include "framework/core/fwPlatform.h"

namespace folian {

namespace {

IQXCoreText* GCoreText = nullptr;

/// A font of the family by the way of the platform: by name on macOS, by a UIKit descriptor on iOS.
std::unique_ptr<IQXCTFont> CreateByFamily(fw::UnicodeView family, float size, const TQXCGAffineTransform* matrix)
{
    // `GCoreText` is not checked here; `CreateCTFont` does so before its first call.
    if (fw::Platform() == fw::pfIOS)
        return GCoreText->CreateWithFontDescriptor(family, size, matrix);
    return GCoreText->CreateWithName(family, size, matrix);
}

} // namespace

void QXSetCoreText(IQXCoreText* coreText)
{
    GCoreText = coreText;
}

IQXCoreText* QXCoreText()
{
    return GCoreText;
}

std::unique_ptr<IQXCTFont> TQXFMXCanvasMac::CreateCTFont(const fw::TFont& font, float fontScale)
{
    if (!GCoreText)
        return nullptr;
    const float size = font.Size() * fontScale;
    std::unique_ptr<IQXCTFont> result = CreateByFamily(font.Family(), size, nullptr);
    if (!result)
        return nullptr;
    // Each font that a copy replaces is released as the pointer takes the copy.
    const TQXCGAffineTransform* matrix = nullptr;
    // Tries the family's italic face first, then the upright font slanted by the matrix. If both
    // fail, the upright font stays.
    if (font.Style().Has(fw::fsItalic)) {
        if (auto italic
            = GCoreText->CreateCopyWithSymbolicTraits(*result, nullptr, QXCTFontItalicTrait, QXCTFontItalicTrait))
            result = std::move(italic);
        else if (auto slanted = CreateByFamily(font.Family(), size, &ItalicMatrix)) {
            result = std::move(slanted);
            // Passed on to the bold copy below, so that it is slanted too. With a real italic face
            // the matrix stays null.
            matrix = &ItalicMatrix;
        }
    }
    // Without a bold face the font made so far is kept.
    if (font.Style().Has(fw::fsBold))
        if (auto bold = GCoreText->CreateCopyWithSymbolicTraits(*result, matrix, QXCTFontBoldTrait, QXCTFontBoldTrait))
            result = std::move(bold);
    return result;
}

void TQXFMXCanvasMac::GetCTFontMetrics(TQXFMXTextMetric& textMetric, IQXCTFont& fontRef)
{
    textMetric.tmAscent = fontRef.Ascent();
    textMetric.tmDescent = fontRef.Descent();
    // An ascent of 15 and a cap height of 11 leave 4.
    textMetric.tmInternalLeading = textMetric.tmAscent - fontRef.CapHeight();
}

void TQXFMXCanvasMac::GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout)
{
    std::unique_ptr<fw::TTextLayout> temporary;
    const fw::TTextLayout& layout = platformcanvas::MetricsLayout(*this, textLayout, temporary);
    const std::unique_ptr<IQXCTFont> font = CreateCTFont(layout.Font(), 1);
    if (!font) {
        TQXFMXCanvas::GetTextMetrics(textMetric, &layout);
        return;
    }
    textMetric = {};
    GetCTFontMetrics(textMetric, *font);
    // The height is the layout's, not the font's, so ascent and descent need not add up to it.
    textMetric.tmHeight = layout.TextRect().Height();
    textMetric.tmExternalLeading = 0;
}

void TQXFMXCanvasMac::GetOutlineTextMetrics(TQXFMXOutlineTextmetric& otm, const fw::TTextLayout* textLayout)
{
    std::unique_ptr<fw::TTextLayout> temporary;
    const fw::TTextLayout& layout = platformcanvas::MetricsLayout(*this, textLayout, temporary);
    const std::unique_ptr<IQXCTFont> font = CreateCTFont(layout.Font(), 1);
    if (!font) {
        TQXFMXCanvas::GetOutlineTextMetrics(otm, &layout);
        return;
    }
    otm = {};
    TQXFMXTextMetric& tm = otm.otmTextMetrics;
    tm.tmHeight = layout.TextRect().Height();
    GetCTFontMetrics(tm, *font);
    FillOutlineFromTextMetrics(otm, layout.Font().Size());
    otm.otmsUnderscoreSize = font->UnderlineThickness();
    otm.otmsUnderscorePosition = font->UnderlinePosition();
    // `IQXCTFont` has no strike-out figures, so the underline's thickness serves. With ascent 15
    // and thickness 1 the position is 8.
    otm.otmsStrikeoutSize = otm.otmsUnderscoreSize;
    otm.otmsStrikeoutPosition = (tm.tmAscent + otm.otmsUnderscoreSize) / 2;
}

bool TQXFMXCanvasMac::FastImageScaling()
{
    return true;
}

} // namespace folian
