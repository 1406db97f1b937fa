// The viewer's copies and selected-text queries, on its root document.

#include "viewer/fmxFolian.h"
#include "platform/fmxQXKeyboardFuncs.h"

namespace folian {

// Hands each copy or selection query to the root document, adding the viewer's background colour
// and properties for the formats that take them. CopyDef is CopyDefEx reduced to its Asked flag,
// and the copy shortcut ends in CopyDef.
void TCustomFolian::Copy()
{
    QXData()->Copy(GetColor(), FBackgroundProperties.get());
}

bool TCustomFolian::CopyDef()
{
    return CopyDefEx().Asked;
}

TQXCopyDefResult TCustomFolian::CopyDefEx()
{
    return QXData()->CopyDefEx(GetColor(), FBackgroundProperties.get());
}

void TCustomFolian::CopyQXF()
{
    QXData()->CopyQXF(FColor, FBackgroundProperties.get());
}

void TCustomFolian::CopyRTF()
{
    QXData()->CopyRTF(FColor, FBackgroundProperties.get());
}

void TCustomFolian::CopyText()
{
    QXData()->CopyText();
}

void TCustomFolian::CopyTextW()
{
    QXData()->CopyTextW();
}

bool TCustomFolian::CopyImage()
{
    return QXData()->CopyImage();
}

TQXUnicodeString TCustomFolian::GetSelTextW()
{
    return QXData()->GetSelTextW(false);
}

TQXAnsiString TCustomFolian::GetSelTextA()
{
    return QXData()->GetSelTextA();
}

TQXGraphicFM* TCustomFolian::GetSelectedImage()
{
    return QXData()->GetSelectedImage();
}

void TCustomFolian::ProcessShortcuts(std::uint16_t& key, fw::TShiftState shift)
{
    if (QXIsCopyShortcut(shift, key)) {
        // Zeroing the key marks it as handled, so later key processing does not act on it. This
        // happens whatever CopyDef returns.
        key = 0;
        CopyDef();
    }
}

} // namespace folian
