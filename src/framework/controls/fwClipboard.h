#pragma once

// The system clipboard through the installed host. Without a host the clipboard is empty and writes vanish.

#include "framework/controls/fwHost.h"

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace fw {

/// Replaces the clipboard's content with these formats and, when given, an image, as one offer.
void ClipboardSet(std::span<const TClipboardItem> items, const TBitmap* image = nullptr);
bool ClipboardHasFormat(std::string_view mimeType);
/// The bytes of a format, or nothing.
std::optional<std::string> ClipboardData(std::string_view mimeType);
bool ClipboardHasImage();
/// The image, or null.
std::unique_ptr<TBitmap> ClipboardImage();

} // namespace fw
