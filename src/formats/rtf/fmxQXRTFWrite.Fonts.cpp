// Font words of platform fonts and list marker fonts.

#include "formats/rtf/fmxQXRTFWrite.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwFont.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Writes a font as RTF control words: index, style flags, size and, for list markers, language and
// colour. Both public functions look up the index in the RTF tables and share one helper for the
// rest, so fonts and colours should be in the tables beforehand.
void WriteFontStyleToRTF(fw::TStream& stream, fw::TFontStyles style)
{
    if (style.Has(fw::fsBold))
        stream.WriteBytes("\\b");
    if (style.Has(fw::fsItalic))
        stream.WriteBytes("\\i");
    if (style.Has(fw::fsUnderline))
        stream.WriteBytes("\\ul");
    if (style.Has(fw::fsStrikeOut))
        stream.WriteBytes("\\strike");
}

void WriteFontIndexAndStyle(fw::TStream& stream, int index, fw::TFontStyles style, float size)
{
    // A negative index writes no \f, and the font in force stays.
    if (index >= 0)
        stream.WriteBytes(fw::Format("\\f%d", index));
    WriteFontStyleToRTF(stream, style);
    // \fs counts half points, so a size of 10.5 is passed on as 21.
    stream.WriteBytes(fw::Format("\\fs%d", FontSizeToInt(size * 2)));
}

} // namespace

void QXSaveFontToRTF(fw::TStream& stream, const fw::TFont& font, const TCustomQXRTFTables& rtfTables, TQXStyle&)
{
    WriteFontIndexAndStyle(stream, rtfTables.GetFontIndex(font), font.Style(), font.Size());
}

void QXSaveMarkerFontToRTF(
    fw::TStream& stream, const TQXFont& font, const TCustomQXRTFTables& rtfTables, TQXStyle& style)
{
    WriteFontIndexAndStyle(stream, rtfTables.GetMarkerFontIndex(font), font.Style, font.Size);
    // The first text style stands for the charset of the text, or 1 if there are no styles. \lang
    // is written only for a marker charset that differs from both.
    TQXFontCharset textCharset = style.TextStyles()->Count() > 0 ? style.TextStyles()->Items(0)->Charset : 1;
    if (font.Charset != 1 && font.Charset != textCharset) {
        int language = QXU_Charset2Language(font.Charset);
        if (language != 0)
            stream.WriteBytes(fw::Format("\\lang%d", language));
    }
    if (font.Color != 0xFF000000)
        stream.WriteBytes(fw::Format("\\cf%d", rtfTables.GetColorIndex(font.Color)));
}

} // namespace folian
