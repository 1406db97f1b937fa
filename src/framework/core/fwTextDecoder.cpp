// The UTF-8 test of the first piece of a text; the decoder itself lives with the other conversions
// (fwStrUtils.Encodings.cpp), whose converters it shares.

#include "framework/core/fwTextDecoder.h"

namespace fw {

std::size_t ValidUtf8PrefixLength(ByteView bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else
            return i;
        for (int k = 1; k < length; ++k) {
            if (i + static_cast<std::size_t>(k) >= n)
                return n; // cut at the end: allowed
            auto t = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF))
                return i;
        }
        i += static_cast<std::size_t>(length);
    }
    return n;
}

} // namespace fw
