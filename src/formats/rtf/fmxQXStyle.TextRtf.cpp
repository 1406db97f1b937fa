// The text style's RTF control words.

#include "style/fmxQXStyle.h"
#include "style/fmxQXStyle.Output.h"
#include "style/fmxQXStyle.TextStyles.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"

#include <cmath>

namespace folian {

using namespace styleoutput;

namespace {

/// The size of the shift: the magnitude is rounded and saturated itself, since negating the most
/// negative integer overflows.
int VShiftMagnitude(const TCustomQXFontInfo& style)
{
    return fw::Round(std::abs(double(style.VShift) * double(style.SizeDouble)) / 100);
}

} // namespace

// --- RTF

void TCustomQXFontInfo::SaveRTFToStream(
    fw::TStream& stream, const TQXRTFColorIndex& colorIndex, TQXStyle& style, bool inheritedStyle) const
{
    // Nothing below turns an attribute off; a style that is not bold simply writes no `\b0`. The
    // words therefore describe the style correctly only on top of a reset character state.
    auto write = [&](fw::ByteView word) { QXFWrite(stream, word); };
    if (Style.Has(fw::fsBold))
        write("\\b");
    if (Style.Has(fw::fsItalic))
        write("\\i");
    if (Style.Has(fw::fsUnderline)) {
        write(fw::Format("\\%s", KeywordsOf(UnderlineType).Rtf));
        if (UnderlineColor != 0)
            write(fw::Format("\\ulc%d", colorIndex(UnderlineColor)));
    }
    if (Style.Has(fw::fsStrikeOut))
        write("\\strike");
    if (SubSuperScriptType == qxsssSubscript)
        write("\\sub");
    else if (SubSuperScriptType == qxsssSuperScript)
        write("\\super");
    // The sign selects the word, and the number is the magnitude in both cases.
    if (VShift > 0)
        write(fw::Format("\\up%d", VShiftMagnitude(*this)));
    else if (VShift < 0)
        write(fw::Format("\\dn%d", VShiftMagnitude(*this)));
    if (CharScale != 100)
        write(fw::Format("\\charscalex%d", CharScale));
    if (CharSpacing != 0)
        write(fw::Format("\\expndtw%d", style.GetAsTwips(CharSpacing)));
    if (StyleEx.Has(qxfsAllCaps))
        write("\\caps");
    if (BiDiMode == qxbdLeftToRight)
        write("\\ltrch");
    else if (BiDiMode == qxbdRightToLeft)
        write("\\rtlch");
    // No language is written for charset 1, nor for a charset whose lookup yields 0.
    if (Charset != 1)
        if (int language = QXU_Charset2Language(Charset); language != 0)
            write(fw::Format("\\lang%d", language));
    if (Options.Has(qxteoHidden))
        write("\\v");
    // RTF has one word for protection, so it is written only when both changing and deleting are
    // forbidden.
    if (Protection.Has(qxprModifyProtect) && Protection.Has(qxprDeleteProtect))
        write("\\protect");
    // The size is left out only for an inherited style whose SizeDouble is 20; other styles state
    // it even at that value.
    if (!(inheritedStyle && SizeDouble == 20))
        write(fw::Format("\\fs%d", FontSizeToInt(SizeDouble)));
    if (BackColor != 0)
        write(fw::Format("\\chcbpat%d", colorIndex(BackColor)));
    // Opaque black is left to the reader's default text colour.
    if (Color != 0xFF000000)
        write(fw::Format("\\cf%d", colorIndex(Color)));
}

} // namespace folian
