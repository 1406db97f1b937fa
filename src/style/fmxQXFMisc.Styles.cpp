/*
 * Converts the style fields of header lines between style indices and quoted names; the two
 * readers share one routine and differ in the style collection they pass, and the writers share
 * the one that looks up and quotes a name.
 */
#include "style/fmxQXFMisc.Styles.h"

#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.h"

#include <limits>

namespace folian {

namespace {

/// The index of the first style of the collection named exactly `name`, or 0.
int FindStyleByName(const TCustomQXInfos& styles, fw::UnicodeView name)
{
    // With duplicate names the lowest index wins. A result of 0 can be a match or a miss, and the
    // caller cannot tell which.
    for (int i = 0; i < styles.Count(); ++i)
        if (styles.InfoItems(i)->StyleName == name)
            return i;
    return 0;
}

bool ReadStyleField(
    const TQXStyle& style, const TCustomQXInfos& styles, const char*& p, int& index, bool utf8, bool& nameUsed)
{
    nameUsed = false;
    // A style named 12 is still read as a name, because names are stored in quotes and so do not
    // start like a number.
    if (QXFReadIntegerA(p, index))
        return true;
    nameUsed = true;
    TQXUnicodeString name = QXFStringToUnicodeString(QXFReadText(p), utf8, style.DefCodePage());
    index = FindStyleByName(styles, name);
    return true;
}

TQXRawByteString SaveStyleName(const TCustomQXInfos& styles, int index)
{
    return UnicodeStringToQXFString(QXQuotedStrW(styles.InfoItems(index)->StyleName, u'"'));
}

} // namespace

bool QXFReadTextStyle(const TQXStyle& style, const char*& p, int& styleNo, bool utf8, bool& nameUsed)
{
    return ReadStyleField(style, *style.TextStyles(), p, styleNo, utf8, nameUsed);
}

bool QXFReadParaStyle(const TQXStyle& style, const char*& p, int& paraNo, bool utf8, bool& nameUsed)
{
    return ReadStyleField(style, *style.ParaStyles(), p, paraNo, utf8, nameUsed);
}

TQXRawByteString QXFSaveText(const TQXStyle& style, bool useStyleNames, int styleNo)
{
    // Neither excluded value is an index, so neither may reach `InfoItems`.
    if (useStyleNames && styleNo >= 0 && styleNo != std::numeric_limits<int>::max())
        return SaveStyleName(*style.TextStyles(), styleNo);
    return fw::IntToStrA(styleNo);
}

TQXRawByteString QXFSavePara(const TQXStyle& style, bool useStyleNames, int paraNo)
{
    if (useStyleNames && paraNo >= 0)
        return SaveStyleName(*style.ParaStyles(), paraNo);
    return fw::IntToStrA(paraNo);
}

} // namespace folian
