/*
 * Maps code pages to display names and back through one constant table, which the functions scan
 * from the top.
 */
#include "foundation/fmxQXCodePages.h"

#include "framework/core/fwStrUtils.h"

namespace folian {

namespace {

struct CodePageName {
    TQXCodePage codePage;
    fw::UnicodeView name;
};

// Row order is the order in which GetCodePageValues reports the names. Rewording a name also
// changes the text that IdentToCodePage accepts.
constexpr CodePageName CodePageNames[] = {
    {0, u"0 Default ANSI code page"},
    {1, u"1 Default OEM code page"},
    {874, u"874 ANSI/OEM - Thai (same as 28605, ISO 8859-15)"},
    {932, u"932 ANSI/OEM - Japanese, Shift-JIS"},
    {936, u"936 ANSI/OEM - Simplified Chinese (PRC, Singapore)"},
    {949, u"949 ANSI/OEM - Korean (Unified Hangeul Code)"},
    {950, u"950 ANSI/OEM - Traditional Chinese (Taiwan; Hong Kong SAR, PRC)"},
    {1250, u"1250 ANSI - Central European"},
    {1251, u"1251 ANSI - Cyrillic"},
    {1252, u"1252 ANSI - Latin I"},
    {1253, u"1253 ANSI - Greek"},
    {1254, u"1254 ANSI - Turkish"},
    {1255, u"1255 ANSI - Hebrew"},
    {1256, u"1256 ANSI - Arabic"},
    {1257, u"1257 ANSI - Baltic"},
    {1258, u"1258 ANSI/OEM - Vietnamese"},
};

} // namespace

void GetCodePageValues(const std::function<void(fw::UnicodeView)>& proc)
{
    for (const CodePageName& row : CodePageNames)
        proc(row.name);
}

TQXUnicodeString CodePageToIdent(TQXCodePage codePage)
{
    for (const CodePageName& row : CodePageNames)
        if (row.codePage == codePage)
            return TQXUnicodeString(row.name);
    // A code page without a row, such as 65001, becomes its bare digits, and IdentToCodePage does
    // not turn that text back into a code page.
    return fw::IntToStr(static_cast<std::int64_t>(codePage));
}

bool IdentToCodePage(fw::UnicodeView ident, TQXCodePage& codePage)
{
    for (const CodePageName& row : CodePageNames)
        if (row.name == ident) {
            codePage = row.codePage;
            return true;
        }
    // The caller's codePage is left as it was, so only a true result makes it meaningful.
    return false;
}

} // namespace folian
