// Blocks that other programs put on the Windows clipboard: the first byte chooses a device-independent
// bitmap (even) or a dropped-file list (odd), the rest is the block. What loads is drawn into a small bitmap.

#include "FuzzEntry.h"

#include "framework/drawing/fwBitmap.h"
#include "platform/windows/fmxQXClipboardWinFM.h"

namespace {

using namespace folian;

void Run(fw::ByteView data)
{
    if (data.empty())
        return;
    const std::string_view block = data.substr(1);
    if (static_cast<std::uint8_t>(data[0]) % 2 == 1) {
        std::size_t units = 0;
        for (const TQXUnicodeString& name : QXDropFilesNames(block))
            units += name.size();
        (void)units;
        return;
    }
    fw::TBitmap bitmap;
    if (QXDIBToBitmap(block, bitmap)) {
        fw::TBitmap thumbnail(4, 4);
        thumbnail.CopyFromBitmap(bitmap, 0, 0, 4, 4, 0, 0);
        (void)QXBitmapToDIB(thumbnail);
    }
}

std::vector<fw::RawByteString> Seeds()
{
    fw::TBitmap bitmap(3, 2);
    bitmap.Clear(0x80FF8000);
    const std::string dropFiles = std::string("\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0", 20)
        + std::string("C\0:\0\\\0a\0.\0p\0n\0g\0\0\0\0\0", 20);
    return {std::string(1, '\0') + QXBitmapToDIB(bitmap), std::string(1, '\1') + dropFiles};
}

const fuzz::Entry entry("clipboard", Run, Seeds);

} // namespace
