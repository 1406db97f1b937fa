// Values that readers take from outside text: CSS colours, lengths, declaration blocks and url(...)
// values, character references, URL escapes, base64 and hexadecimal data. Each reading of the text is
// tried; what can be written is also written and must read back as it was.

#include "FuzzEntry.h"

#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlLoadFuncs.h"
#include "framework/core/fwStrUtils.h"

#include <cstdlib>

namespace {

using namespace folian;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Run(fw::ByteView data)
{
    fw::UnicodeString text = fw::Utf8ToUnicode(data);

    std::uint32_t color = 0;
    std::uint8_t alpha = 0;
    QX_GetHtmlColorAEx(text, color, alpha);
    QX_GetHtmlColor(text, 0);
    std::int64_t emu = 0;
    QX_CSSLengthToEMU(text, emu);
    fw::Owned<TQXStringList> list;
    QX_CSSToStringList(text, list);
    QX_DecodeHTMLEntity(text);
    QX_CSSGetURL(text);
    QX_DecodeURL(text, false);
    QX_DecodeURL(text, true);
    QX_DecodeFileURL(text);

    TQXRawByteString decoded;
    QX_DecodeBase64(data, decoded);
    QX_DecodeBase64(text, decoded);
    Check(QX_DecodeBase64(QX_EncodeBase64(data), decoded) && decoded == data);
    QXDecodeString(data);
    Check(QXDecodeString(QXEncodeString(data)) == data);
    QXDecodeWideString(data);
    Check(QXDecodeWideString(QXEncodeWideString(text)) == text);
}

std::vector<fw::RawByteString> Seeds()
{
    return {
        "#FF8000",
        "rgba(10%, 20, 255, 0.5)",
        "12.5pt",
        "color: red; font-family: \"Times New Roman\"; margin-left: 2cm; content: 'a\\'b'",
        "#x1F600",
        "url( 'images/a%20b.png' )",
        "file:///home/user/My%20Document.rtf?x=%C3%A9+y",
        QX_EncodeBase64("any \x01\x02 bytes"),
        QXEncodeString(fw::ByteView("\xFF\x00\x7F"
                                    "abc",
            6)),
        QXEncodeWideString(u"\u00E9\u4E2D"),
    };
}

const fuzz::Entry entry("values", Run, Seeds);

} // namespace
