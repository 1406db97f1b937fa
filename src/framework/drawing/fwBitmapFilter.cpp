/*
 * Builds the filter in one pass over the codecs, gathering the patterns for the all-pictures entry
 * and the per-codec groups side by side, since the first entry needs every extension before it can
 * be written.
 */
#include "framework/drawing/fwBitmapFilter.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"

namespace fw {

UnicodeString BitmapCodecsFilter()
{
    std::string all;
    std::string groups;
    for (const auto& codec : BitmapCodecs()) {
        if (!codec.CanRead || codec.Extensions.empty())
            continue;
        std::string patterns;
        for (const auto& ext : codec.Extensions) {
            if (!patterns.empty())
                patterns += ';';
            patterns += "*." + ext;
        }
        if (!all.empty())
            all += ';';
        all += patterns;
        std::string caption = codec.Description.empty() ? UpperCase(codec.Name) : codec.Description;
        // Each group brings its own leading separator, so the final string needs no trimming.
        groups.append("|").append(caption).append(" (").append(patterns).append(")|").append(patterns);
    }
    return Utf8ToUnicode("All pictures (" + all + ")|" + all + groups);
}

} // namespace fw
