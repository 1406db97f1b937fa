/*
 * Looks up the installed host anew on each call and passes the request on, keeping nothing here,
 * so a host installed or removed between calls takes effect at once.
 */
#include "framework/controls/fwClipboard.h"

#include "framework/drawing/fwBitmap.h"

namespace fw {

void ClipboardSet(std::span<const TClipboardItem> items, const TBitmap* image)
{
    if (Host* host = CurrentHost())
        host->SetClipboard(items, image);
}

bool ClipboardHasFormat(std::string_view mimeType)
{
    Host* host = CurrentHost();
    return host && host->ClipboardHasFormat(mimeType);
}

std::optional<std::string> ClipboardData(std::string_view mimeType)
{
    Host* host = CurrentHost();
    return host ? host->ClipboardData(mimeType) : std::nullopt;
}

bool ClipboardHasImage()
{
    Host* host = CurrentHost();
    return host && host->ClipboardHasImage();
}

// The caller owns the returned bitmap.
std::unique_ptr<TBitmap> ClipboardImage()
{
    Host* host = CurrentHost();
    return host ? host->ClipboardImage() : nullptr;
}

} // namespace fw
