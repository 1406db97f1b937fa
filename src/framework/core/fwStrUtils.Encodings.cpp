// UTF-8 and code-page conversions, through ICU.

#include "framework/core/fwStrUtils.h"

#include <unicode/ustring.h>

namespace fw {

UnicodeString Utf8ToUnicode(ByteView s)
{
    if (s.empty())
        return {};
    // UTF-16 never needs more units than UTF-8 has bytes.
    UnicodeString out(s.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(
        out.data(), int32_t(out.size()), &length, s.data(), int32_t(s.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return UnicodeString(s.size(), u'\uFFFD');
    out.resize(std::size_t(length));
    return out;
}

RawByteString UnicodeToUtf8(UnicodeView s)
{
    if (s.empty())
        return {};
    // Each unit gives at most 3 bytes; a pair gives 4 for its 2 units.
    RawByteString out(s.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), int32_t(out.size()), &length, reinterpret_cast<const UChar*>(s.data()),
        int32_t(s.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(std::size_t(length));
    return out;
}

} // namespace fw
