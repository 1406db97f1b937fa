// Page setup and document information of the RTF header.

#include "document/fmxQXDocParams.h"

#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"

#include <algorithm>
#include <cmath>

namespace folian {

namespace {

// Writes the page setup and document information as RTF control words. `SaveToRTF` gathers them in
// one string, converting lengths with `ToTwips`, and sends it to the stream in a single write at
// the end. Flags that are off and header or footer distances at the default are left out.
constexpr TQXLength kDefaultHFDistance = 0.5; // as the native format's defaults, in the parameters' units

void WriteInfoEntry(TQXAnsiString& out, const char* name, fw::UnicodeView text, bool saveAnsi)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 127; });
    if (ascii) {
        out += fw::Format("{\\%s ", name) + QXMakeRTFStrW(text, 0, saveAnsi, false, false, false, true) + "}";
        return;
    }
    out += fw::Format("{\\upr{\\%s ", name) + QXMakeRTFStr(QXU_UnicodeToAnsi(0, text), false, true, false, false);
    out += fw::Format("}{\\*\\ud{\\%s ", name) + QXMakeRTFStrW(text, 0, saveAnsi, false, false, false, true) + "}}}";
}

} // namespace

void TQXDocParameters::SaveToRTF(fw::TStream& stream, bool saveAnsi) const
{
    TQXAnsiString s;
    if (Orientation == fw::poLandscape)
        s += "\\landscape";
    s += fw::Format("\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d", ToTwips(PageWidth), ToTwips(PageHeight),
        ToTwips(LeftMargin), ToTwips(RightMargin), ToTwips(TopMargin), ToTwips(BottomMargin));
    // The tolerance is far below the rounding step of a floating-point number near 0.5, so in
    // effect only the exact default is skipped.
    if (std::abs(HeaderY - kDefaultHFDistance) > 1e-20)
        s += fw::Format("\\headery%d", ToTwips(HeaderY));
    if (std::abs(FooterY - kDefaultHFDistance) > 1e-20)
        s += fw::Format("\\footery%d", ToTwips(FooterY));
    switch (ZoomMode) {
    case qxzmFullPage:
        s += "\\viewzk1";
        break;
    case qxzmPageWidth:
        s += "\\viewzk2";
        break;
    case qxzmCustom:
        s += fw::Format("\\viewscale%d\\viewzk0", ZoomPercent);
        break;
    }
    if (FacingPages)
        s += "\\facingp";
    if (TitlePage)
        s += "\\titlepg";
    if (MirrorMargins)
        s += "\\margmirror";
    // The group is opened only if it will have an entry, so no empty `\info` is written.
    if (!Author.empty() || !Title.empty() || !Comments.empty()) {
        s += "{\\info";
        if (!Author.empty())
            WriteInfoEntry(s, "author", Author, saveAnsi);
        if (!Title.empty())
            WriteInfoEntry(s, "title", Title, saveAnsi);
        // Line breaks are adjusted before the text is escaped for RTF.
        if (!Comments.empty())
            WriteInfoEntry(s, "doccomm", AdjustLineBreaksW(Comments), saveAnsi);
        s += "}";
    }
    s += "\r\n";
    stream.WriteBytes(s);
}

} // namespace folian
