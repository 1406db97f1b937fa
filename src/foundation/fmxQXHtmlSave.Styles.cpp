#include "foundation/fmxQXHtmlSave.h"

// These values take the style sheet's code page and the fonts of list markers, so this file reads the style
// sheet; the header names them only.
#include "style/fmxQXStyle.h"

#include "framework/drawing/fwFont.h"

namespace folian {

TQXAnsiString StringToHTMLStringW(fw::UnicodeView text, TQXHTMLEncoding encoding, const TQXStyle& style)
{
    return StringToHTMLStringW2(text, encoding, style.DefCodePage());
}

TQXUnicodeString QX_GetHTMLFontCSS2(const TQXFont& font, bool withFamily)
{
    // A framework font takes the size as it is given: points here, which the declaration rounds.
    const fw::TFont shape(font.Name, font.Size, font.Style);
    return QX_GetHTMLFontCSS(shape, font.Color, withFamily);
}

} // namespace folian
