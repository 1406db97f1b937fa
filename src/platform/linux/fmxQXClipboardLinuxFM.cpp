/*
 * Collects the formats and the image of one copy and offers them to the host's clipboard in one
 * call. Writes go into `FData` and `FImage`; `DoCopyToClipboard` sends them when `Close` brings
 * `FOpenCount` to zero, or straight after the write when it is zero already. `Clear` follows each
 * sending, so that nothing of one copy reaches the next. Reads ask the host directly.
 */
#include "platform/linux/fmxQXClipboardLinuxFM.h"

#include "framework/controls/fwClipboard.h"
#include "framework/controls/fwHost.h"
#include "framework/core/fwList.h"
#include "framework/drawing/fwBitmap.h"

namespace folian {

TQXFMXClipboardDataItem& TQXFMXClipboardDataCollection::Items(int index)
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return *FItems[static_cast<std::size_t>(index)];
}

TQXFMXClipboardDataItem& TQXFMXClipboardDataCollection::Add(std::string formatId)
{
    // Each item has its own allocation, so the reference returned stays valid when the vector
    // grows; clearing the collection ends it.
    return *FItems.emplace_back(std::make_unique<TQXFMXClipboardDataItem>(std::move(formatId)));
}

TQXFMXClipboardDataItem& TQXFMXClipboardDataCollection::GetOrCreateItem(std::string_view formatId)
{
    for (auto& item : FItems)
        if (item->FormatId == formatId)
            return *item;
    return Add(std::string(formatId));
}

std::string TQXFMXLinuxClipboard::GetFormatId(TQXClipboardFormat format)
{
    switch (format) {
    case qxcbfTextW:
        return "text/plain;charset=utf-8";
    case qxcbfRTF:
        return "text/rtf";
    case qxcbfQXF:
        return "application/qxf";
    case qxcbfHTML:
        return "text/html";
    default:
        return {};
    }
}

void TQXFMXLinuxClipboard::Close()
{
    // A close without an open would leave the count below zero and stop every later publication.
    if (FOpenCount == 0)
        return;
    // After two opens, the first close only takes the count from 2 to 1; the second reaches 0 and
    // publishes.
    if (--FOpenCount == 0) {
        DoCopyToClipboard();
        Clear();
    }
}

void TQXFMXLinuxClipboard::Clear()
{
    FData.Clear();
    FImage.reset();
}

void TQXFMXLinuxClipboard::DoCopyToClipboard()
{
    // Returning here keeps the desktop's content when an open is closed without a write.
    if (FData.Count() == 0 && !FImage)
        return;
    std::vector<fw::TClipboardItem> items;
    items.reserve(static_cast<std::size_t>(FData.Count()));
    for (int i = 0; i < FData.Count(); ++i) {
        const TQXFMXClipboardDataItem& item = FData.Items(i);
        items.push_back({item.FormatId, std::string(item.Data().View())});
    }
    // `items` is empty when only an image was set, and the image pointer is null when only formats
    // were.
    fw::ClipboardSet(items, FImage.get());
}

bool TQXFMXLinuxClipboard::HasFormat(TQXClipboardFormat format) const
{
    const std::string name = GetFormatId(format);
    return !name.empty() && fw::ClipboardHasFormat(name);
}

bool TQXFMXLinuxClipboard::HasImage() const
{
    return fw::ClipboardHasImage();
}

std::unique_ptr<TQXMemoryStream> TQXFMXLinuxClipboard::GetAsStream(TQXClipboardFormat format) const
{
    const std::string name = GetFormatId(format);
    if (name.empty())
        return nullptr;
    return StreamOf(fw::ClipboardData(name));
}

bool TQXFMXLinuxClipboard::SetAsStream(TQXClipboardFormat format, const TQXMemoryStream& stream)
{
    const std::string name = GetFormatId(format);
    if (name.empty())
        return false;
    TQXMemoryStream& data = FData.GetOrCreateItem(name).Data();
    // A second write of a format within one copy replaces the first.
    data.Clear();
    const fw::ByteView bytes = stream.View();
    data.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // A single write, with no copy around it, is a copy of its own.
    if (FOpenCount == 0) {
        DoCopyToClipboard();
        Clear();
    }
    return true;
}

bool TQXFMXLinuxClipboard::GetBitmap(fw::TBitmap& value) const
{
    if (!fw::ClipboardHasImage())
        return false;
    // The image can still be missing after the test above, so the pointer is checked too. `value`
    // is unchanged when the answer is false.
    std::unique_ptr<fw::TBitmap> image = fw::ClipboardImage();
    if (!image)
        return false;
    value = *image;
    return true;
}

bool TQXFMXLinuxClipboard::SetBitmap(const fw::TBitmap& value)
{
    if (!fw::CurrentHost())
        return false;
    // Offered with the other formats: an image published apart would be replaced by the formats that
    // the same copy publishes at its close.
    FImage = std::make_unique<fw::TBitmap>(value);
    if (FOpenCount == 0) {
        DoCopyToClipboard();
        Clear();
    }
    return true;
}

} // namespace folian
