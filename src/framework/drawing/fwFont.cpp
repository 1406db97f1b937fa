/*
 * Holds a font's family, size and style, and fetches the matching face from the text engine only
 * when it is needed. The setters drop the held face when a change calls for another one, so the
 * next `Face` call asks the engine again. Metrics and the glyph test both go through `Face`, and
 * so leave the face with the font.
 */
#include "framework/drawing/fwFont.h"

#include "framework/drawing/fwFontCoverage.h"

#include "framework/drawing/fwTextEngine.h"

#include <algorithm>

namespace fw {

const std::shared_ptr<const UnicodeString>& TFont::DefaultFamily()
{
    static const auto family = std::make_shared<const UnicodeString>(u"Liberation Sans");
    return family;
}

TFont::TFont(UnicodeView family, float size, TFontStyles style)
    : FFamily(std::make_shared<const UnicodeString>(family)), FSize(std::clamp(size, MinSize, MaxSize)), FStyle(style)
{
}

void TFont::SetFamily(UnicodeView value)
{
    if (*FFamily == value)
        return;
    FFamily = std::make_shared<const UnicodeString>(value);
    FFace.reset();
}

void TFont::SetSize(float value)
{
    // Clamping comes before the comparison, so setting 0 on a font already at 0.01 changes nothing
    // and keeps its face.
    value = std::clamp(value, MinSize, MaxSize);
    if (FSize == value)
        return;
    FSize = value;
    FFace.reset();
}

void TFont::SetStyle(TFontStyles value)
{
    // Only bold and italic select a face; toggling underline or strike-out keeps the one already
    // resolved.
    const bool sameFace = value.Has(fsBold) == FStyle.Has(fsBold) && value.Has(fsItalic) == FStyle.Has(fsItalic);
    FStyle = value;
    if (!sameFace)
        FFace.reset();
}

drawing::TFontFace& TFont::Face() const
{
    if (!FFace)
        FFace = drawing::TEngine::Get().Face(*this);
    return *FFace;
}

std::uint64_t TFont::FaceId() const
{
    // Asking for the number does not leave the face with the font: a font kept until exit must not hold
    // one that outlives the font machinery.
    return FFace ? FFace->Id : drawing::TEngine::Get().Face(*this)->Id;
}

const TFontMetrics& TFont::Metrics() const
{
    return Face().Metrics;
}

bool FaceHasGlyph(const TFont& font, char32_t c)
{
    PangoFont* primary = font.Face().Primary;
    return primary && pango_font_has_char(primary, gunichar(c));
}

} // namespace fw
