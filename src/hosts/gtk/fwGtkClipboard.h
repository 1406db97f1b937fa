#pragma once

// The system clipboard of the GTK host. Several formats and an image are offered in one call, so that
// other programs never see half of a copy; presence tests and reads are synchronous.

#include "framework/core/fwString.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _GtkClipboard GtkClipboard;

namespace fw::gtk {

/// One format of a clipboard offer: a MIME name and its bytes.
struct ClipboardEntry {
    std::string Mime;
    RawByteString Data;
};

/// The MIME name under which text is exchanged; text is offered and read in every text form that GTK
/// knows (UTF8_STRING, STRING, text/plain and so on) under this one name.
inline constexpr std::string_view TextMime = "text/plain;charset=utf-8";

struct ClipboardOffer;

/// The CLIPBOARD selection of the default display. Main thread only.
class SystemClipboard {
public:
    SystemClipboard();
    ~SystemClipboard();
    SystemClipboard(const SystemClipboard&) = delete;
    SystemClipboard& operator=(const SystemClipboard&) = delete;

    /// Makes `entries` and `image` (may be null; a reference is taken) the clipboard's whole content.
    /// A later entry of a MIME name already given replaces the earlier one. Nothing at all clears it.
    void Offer(std::vector<ClipboardEntry> entries, GdkPixbuf* image);
    /// Empties the clipboard if this process owns it.
    void Clear();

    bool Has(std::string_view mime);
    /// The bytes of a format, or nothing when it is absent. Text comes as UTF-8.
    std::optional<RawByteString> Read(std::string_view mime);
    bool HasImage();
    /// A new reference to the clipboard's image, or null.
    GdkPixbuf* ReadImage();
    /// The MIME names (and other target names) on offer.
    std::vector<std::string> Formats();

    /// Hands what this process offers to the desktop's clipboard manager, so it outlives the process.
    void Store();

    /// True while this process owns the clipboard.
    bool Owned() const { return OwnedNow(); }

private:
    bool OwnedNow() const;

    friend struct ClipboardOffer;
    GtkClipboard* FClipboard = nullptr;
    ClipboardOffer* FCurrent = nullptr;
};

} // namespace fw::gtk
