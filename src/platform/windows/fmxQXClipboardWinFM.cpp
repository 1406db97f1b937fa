/*
 * Moves data between the suite's clipboard formats and the numbered blocks of the Windows
 * clipboard. A format or name is first turned into a number, where 0 means no such format, and
 * then goes through `ReadBlock` or `WriteBlock`, which open the system clipboard around the
 * access. The streams, pictures and file lists are built on these two. All opens share one count,
 * so an operation inside an outer open neither reopens nor closes the system clipboard.
 */
#include "platform/windows/fmxQXClipboardWinFM.h"

#include "foundation/fmxQXStr.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwBitmap.h"

namespace folian {

namespace {

IQXNumberedClipboard* GNumberedClipboard = nullptr;

} // namespace

void QXSetNumberedClipboard(IQXNumberedClipboard* system)
{
    GNumberedClipboard = system;
    // The pointer is stored first, so whatever this call reaches already sees the new system.
    QXPlatformClipboardChanged(fw::pfWindows);
}

IQXNumberedClipboard* QXNumberedClipboard()
{
    return GNumberedClipboard;
}

// The system is taken once, here; installing another later does not change an existing object.
// Without one the registered numbers stay 0, which the other methods treat as a missing format.
TQXFMXWinClipboard::TQXFMXWinClipboard(IQXNumberedClipboard* system) : FSystem(system)
{
    if (!FSystem)
        return;
    FFormatID_QXF = FSystem->RegisterFormat("Folian Format");
    FFormatID_RTF = FSystem->RegisterFormat("Rich Text Format");
    FFormatId_URLA = FSystem->RegisterFormat("UniformResourceLocator");
    FFormatId_URLW = FSystem->RegisterFormat("UniformResourceLocatorW");
    FFormatID_HTML = FSystem->RegisterFormat("HTML Format");
    FFormatId_FDA = FSystem->RegisterFormat("FileGroupDescriptor");
    FFormatId_FDW = FSystem->RegisterFormat("FileGroupDescriptorW");
}

// Predefined formats have their number even without a system, so callers still have to check
// `FSystem`. A registered one is 0 when the system gave it no number.
std::uint32_t TQXFMXWinClipboard::GetFormatId(TQXClipboardFormat format) const
{
    switch (format) {
    case qxcbfTextW:
        return qxwcfUnicodeText;
    case qxcbfTextA:
        return qxwcfText;
    case qxcbfURLW:
        return FFormatId_URLW;
    case qxcbfURLA:
        return FFormatId_URLA;
    case qxcbfFiles:
        return qxwcfDropFiles;
    case qxcbfRTF:
        return FFormatID_RTF;
    case qxcbfQXF:
        return FFormatID_QXF;
    case qxcbfHTML:
        return FFormatID_HTML;
    case qxcbfBitmap:
        return qxwcfDIB;
    case qxcbfMetafile:
        return qxwcfMetafilePict;
    case qxcbfLocale:
        return qxwcfLocale;
    case qxcbfFileDescriptorW:
        return FFormatId_FDW;
    case qxcbfFileDescriptorA:
        return FFormatId_FDA;
    }
    return 0;
}

// Asking for a number registers the name, even when the caller only tests for it. A number other
// than 0 also proves that there is a system.
std::uint32_t TQXFMXWinClipboard::NumberOfName(std::string_view formatName) const
{
    return FSystem && !formatName.empty() ? FSystem->RegisterFormat(formatName) : 0;
}

// ---- Opening ----

void TQXFMXWinClipboard::Open()
{
    // Just the outermost open reaches the system. A refusal throws before the count goes up, so a
    // failed open must not be paired with a `Close`.
    if (FOpenCount == 0 && FSystem && !FSystem->Open())
        throw EFolianError(fw::Format(errQXCannotOpenClipboard, FSystem->LastErrorText()));
    ++FOpenCount;
}

void TQXFMXWinClipboard::Close()
{
    if (FOpenCount == 0)
        return;
    if (--FOpenCount == 0 && FSystem)
        FSystem->Close();
}

void TQXFMXWinClipboard::Clear()
{
    Open();
    // Set up only after `Open` has succeeded; if that throws, there is no open to give back.
    fw::ScopeGuard close([this] { Close(); });
    if (FSystem)
        FSystem->Empty();
}

// ---- Presence ----

bool TQXFMXWinClipboard::HasFormat(TQXClipboardFormat format) const
{
    const std::uint32_t number = GetFormatId(format);
    return number != 0 && FSystem && FSystem->IsFormatAvailable(number);
}

bool TQXFMXWinClipboard::HasFormatEx(std::string_view formatName) const
{
    const std::uint32_t number = NumberOfName(formatName);
    // `FSystem` needs no check of its own, since `NumberOfName` gives 0 without one.
    return number != 0 && FSystem->IsFormatAvailable(number);
}

bool TQXFMXWinClipboard::HasImage() const
{
    return FSystem && FSystem->IsFormatAvailable(qxwcfDIB);
}

bool TQXFMXWinClipboard::HasFiles() const
{
    return HasFormat(qxcbfFiles);
}

// ---- Blocks ----

std::optional<std::string> TQXFMXWinClipboard::ReadBlock(std::uint32_t format) const
{
    if (format == 0 || !FSystem)
        return std::nullopt;
    // Reading is const to callers, but opening and closing change the open count.
    auto* self = const_cast<TQXFMXWinClipboard*>(this);
    self->Open();
    fw::ScopeGuard close([self] { self->Close(); });
    // The result is built before the guard closes, so the block is fetched while the clipboard is
    // open.
    return FSystem->GetData(format);
}

bool TQXFMXWinClipboard::WriteBlock(std::uint32_t format, std::string block)
{
    if (format == 0 || !FSystem)
        return false;
    Open();
    fw::ScopeGuard close([this] { Close(); });
    // The guard also runs when this throws, so a failed write does not leave the clipboard open.
    if (!FSystem->SetData(format, std::move(block)))
        throw EFolianError(errQXNoMemory);
    return true;
}

bool TQXFMXWinClipboard::SetAsHandle(TQXClipboardFormat format, std::string block)
{
    return WriteBlock(GetFormatId(format), std::move(block));
}

bool TQXFMXWinClipboard::SetAsHandleEx(std::string_view formatName, std::string block)
{
    return WriteBlock(NumberOfName(formatName), std::move(block));
}

std::optional<std::string> TQXFMXWinClipboard::GetAsHandle(TQXClipboardFormat format) const
{
    return ReadBlock(GetFormatId(format));
}

std::optional<std::string> TQXFMXWinClipboard::GetAsHandleEx(std::string_view formatName) const
{
    return ReadBlock(NumberOfName(formatName));
}

std::unique_ptr<TQXMemoryStream> TQXFMXWinClipboard::GetAsStream(TQXClipboardFormat format) const
{
    return StreamOf(GetAsHandle(format));
}

std::unique_ptr<TQXMemoryStream> TQXFMXWinClipboard::GetAsStreamEx(std::string_view formatName) const
{
    return StreamOf(GetAsHandleEx(formatName));
}

bool TQXFMXWinClipboard::SetAsStream(TQXClipboardFormat format, const TQXMemoryStream& stream)
{
    // Copies the bytes, because the block is handed on by value while the stream stays the
    // caller's.
    return SetAsHandle(format, std::string(stream.View()));
}

bool TQXFMXWinClipboard::SetAsStreamEx(std::string_view formatName, const TQXMemoryStream& stream)
{
    return SetAsHandleEx(formatName, std::string(stream.View()));
}

// ---- Pictures and files ----

bool TQXFMXWinClipboard::GetBitmap(fw::TBitmap& value) const
{
    // `ReadBlock` has given back its own open by the time the block is decoded, so a large picture
    // does not by itself hold the clipboard.
    const std::optional<std::string> block = ReadBlock(qxwcfDIB);
    return block && QXDIBToBitmap(*block, value);
}

bool TQXFMXWinClipboard::SetBitmap(const fw::TBitmap& value)
{
    // The block is built before `WriteBlock` opens the clipboard, and is simply dropped when there
    // is no system.
    return WriteBlock(qxwcfDIB, QXBitmapToDIB(value));
}

std::unique_ptr<TQXStringList> TQXFMXWinClipboard::GetFiles() const
{
    const std::optional<std::string> block = ReadBlock(qxwcfDropFiles);
    if (!block)
        return nullptr;
    const std::vector<TQXUnicodeString> names = QXDropFilesNames(*block);
    // A list without names gives null, just as a missing block does, so callers never get an empty
    // list.
    if (names.empty())
        return nullptr;
    auto list = std::make_unique<TQXStringList>();
    for (const TQXUnicodeString& name : names)
        list->Add(name);
    return list;
}

} // namespace folian
