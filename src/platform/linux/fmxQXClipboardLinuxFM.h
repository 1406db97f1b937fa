#pragma once

// The clipboard object of Linux, over the host's clipboard. Text, RTF, QXF and HTML are kept as pending
// items, one for each MIME name, and the image beside them, while the clipboard is open; the close that
// ends the last open offers them all at once, so that other programs never see half of a copy. A write
// made while no open is in force is offered at once, on its own. Presence tests and reads look at what the
// desktop's clipboard holds, never at pending items.
//
// Without a host nothing is offered, nothing is found and reads give nothing. Nothing here raises.

#include "platform/fmxQXClipboard.h"

#include <memory>
#include <string>
#include <vector>

namespace folian {

/// One pending format: its MIME name and its bytes.
class TQXFMXClipboardDataItem {
public:
    explicit TQXFMXClipboardDataItem(std::string formatId) : FormatId(std::move(formatId)) { }

    TQXMemoryStream& Data() { return FData; }
    const TQXMemoryStream& Data() const { return FData; }

    std::string FormatId;

private:
    TQXMemoryStream FData;
};

/// The pending formats, in the order of their first writes.
class TQXFMXClipboardDataCollection {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    /// Raises EListError for a bad index.
    TQXFMXClipboardDataItem& Items(int index);
    TQXFMXClipboardDataItem& Add(std::string formatId);
    /// The item of exactly that name (case counts), added at the end when there is none.
    TQXFMXClipboardDataItem& GetOrCreateItem(std::string_view formatId);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TQXFMXClipboardDataItem>> FItems;
};

class TQXFMXLinuxClipboard : public TQXFMXClipboard {
    FW_CLASS(TQXFMXLinuxClipboard, TQXFMXClipboard)

public:
    void Open() override { ++FOpenCount; }
    /// The close that ends the last open publishes the pending formats and forgets them.
    void Close() override;
    /// Drops the pending formats and image; the desktop's clipboard keeps what it holds.
    void Clear() override;

    bool HasFormat(TQXClipboardFormat format) const override;
    bool HasImage() const override;
    std::unique_ptr<TQXMemoryStream> GetAsStream(TQXClipboardFormat format) const override;
    bool SetAsStream(TQXClipboardFormat format, const TQXMemoryStream& stream) override;
    bool GetBitmap(fw::TBitmap& value) const override;
    /// The image is offered together with the pending formats, or at once outside an open; without a host
    /// nothing is kept, and the answer is false.
    bool SetBitmap(const fw::TBitmap& value) override;

    /// The MIME name of a format; empty for the formats that Linux does not name.
    static std::string GetFormatId(TQXClipboardFormat format);

    const TQXFMXClipboardDataCollection& PendingItems() const { return FData; }

protected:
    /// Offers the pending formats and image as the clipboard's whole content; with none, nothing happens.
    void DoCopyToClipboard();

private:
    TQXFMXClipboardDataCollection FData;
    std::unique_ptr<fw::TBitmap> FImage;
};

} // namespace folian
