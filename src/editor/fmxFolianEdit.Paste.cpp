// Pasting: the clipboard's contents inserted at the caret over the selection, each paste one undo step.
// `Paste` takes the first format, in a fixed order of preference, that the clipboard holds and
// `AcceptPasteFormats` allows; each format also has an operation of its own for the host.
//
// Every routine opens the clipboard only to read its data and closes it before inserting.

#include "editor/fmxFolianEdit.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxFolianEdit.Internal.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrHandler.h"
#include "platform/fmxQXClipboard.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace folian {

std::unique_ptr<TQXMemoryStream> ReadClipboardData(TQXClipboardFormat format)
{
    try {
        if (!QXTryOpenClipboard())
            return nullptr;
    } catch (...) {
        return nullptr;
    }
    std::unique_ptr<TQXMemoryStream> stream;
    QXCloseClipboardAfter([&] { stream = QXGetDataFromClipboard(format); });
    return stream;
}

namespace {

/// The QXF block's 32-bit little-endian length N, when N bytes follow it.
std::optional<std::uint32_t> QXFBlockLength(const TQXMemoryStream& stream)
{
    const std::int64_t size = const_cast<TQXMemoryStream&>(stream).Size();
    if (size < 4)
        return std::nullopt;
    const std::uint8_t* p = stream.Memory();
    const std::uint32_t length
        = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
    if (length > static_cast<std::uint64_t>(size - 4))
        return std::nullopt;
    return length;
}

/// The clipboard's text as the name of a pasted picture, when asked for and present.
TQXUnicodeString PastedPictureName(bool textAsName)
{
    TQXUnicodeString name;
    if (textAsName)
        QXGetTextFromClipboardW(name, qxcbfTextW);
    return name;
}

/// The name of the first file of a file group descriptor (Windows): a link copied from a browser names
/// its link file there. Empty when there is none.
TQXUnicodeString ClipboardLinkFileName()
{
    // FILEGROUPDESCRIPTOR: a 32-bit count, then descriptors whose file name of 260 characters starts 72
    // bytes in.
    constexpr std::int64_t nameOffset = 4 + 72;
    constexpr std::size_t maxName = 260;
    for (const bool wide : {true, false}) {
        std::unique_ptr<TQXMemoryStream> block = ReadClipboardData(wide ? qxcbfFileDescriptorW : qxcbfFileDescriptorA);
        if (!block || block->Size() <= nameOffset)
            continue;
        const std::uint8_t* p = block->Memory() + nameOffset;
        const std::size_t bytes = static_cast<std::size_t>(block->Size() - nameOffset);
        TQXUnicodeString name;
        if (wide) {
            for (std::size_t i = 0; i + 1 < bytes && name.size() < maxName; i += 2) {
                const char16_t c = static_cast<char16_t>(p[i] | p[i + 1] << 8);
                if (c == 0)
                    break;
                name += c;
            }
        } else {
            const std::size_t length = std::find(p, p + std::min(bytes, maxName), std::uint8_t{0}) - p;
            name = QXU_AnsiToUnicode(0, std::string_view(reinterpret_cast<const char*>(p), length));
        }
        return name;
    }
    return {};
}

} // namespace

// ---- Queries ----

bool TCustomFolianEdit::CanPasteQXF()
{
    return QXClipboardHasQXF();
}

bool TCustomFolianEdit::CanPasteRTF()
{
    return QXClipboardHasRTF();
}

bool TCustomFolianEdit::CanPasteHTML()
{
    return QXClipboardHasHTML();
}

bool TCustomFolianEdit::CanPasteURL()
{
    return QXClipboardHasURL();
}

bool TCustomFolianEdit::CanPasteGraphic()
{
    return QXClipboardHasMimeGraphic();
}

bool TCustomFolianEdit::CanPaste()
{
    const TQXDragDropFormats accepted = FAcceptPasteFormats;
    return (accepted.Has(qxddUnicodeText) && QXClipboardHasTextW())
        || (accepted.Has(qxddBitmap) && QXClipboardHasBitmap()) || (accepted.Has(qxddRTF) && QXClipboardHasRTF())
        || (accepted.Has(qxddHTML) && QXClipboardHasHTML()) || (accepted.Has(qxddFiles) && QXClipboardHasFiles())
        || (accepted.Has(qxddURL) && QXClipboardHasURL()) || (accepted.Has(qxddBitmap) && QXClipboardHasMimeGraphic())
        || (accepted.Has(qxddQXF) && QXClipboardHasQXF());
}

// ---- The native format (RTF and HTML are pasted in their formats' folders) ----

void TCustomFolianEdit::PasteQXF()
{
    if (!QXClipboardHasQXF())
        return;
    std::unique_ptr<TQXMemoryStream> stream = ReadClipboardData(qxcbfQXF);
    // A block shorter than its own length was never written by the suite: nothing of it is read.
    const std::optional<std::uint32_t> length = stream ? QXFBlockLength(*stream) : std::nullopt;
    if (!length)
        return;
    stream->SetSize(4 + static_cast<std::int64_t>(*length));
    stream->SetPosition(4);
    InsertQXFFromStreamEd(*stream);
}

// ---- Text, pictures, files and links ----

bool TCustomFolianEdit::PasteTextW()
{
    if (!BeforeChange(false))
        return false;
    TQXUnicodeString text;
    if (!QXGetTextFromClipboardW(text, qxcbfTextW))
        return false;
    InsertTextW(text, false);
    return true;
}

void TCustomFolianEdit::PasteGraphic(bool textAsName, TQXGraphicType preferredFormat)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->PasteGraphic(textAsName, preferredFormat);
        return;
    }
    if (!BeforeChange(false))
        return;
    fw::Owned<TQXGraphicFM> picture = QXGetGraphicFromClipboardAsMime(preferredFormat);
    if (picture)
        InsertPicture(PastedPictureName(textAsName), std::move(picture), GetDefaultPictureVAlign(), 0, 0);
}

void TCustomFolianEdit::PasteBitmap(bool textAsName)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->PasteBitmap(textAsName);
        return;
    }
    if (!BeforeChange(false))
        return;
    fw::Owned<TQXGraphicFM> picture = QXGetBitmapFromClipboard();
    if (picture)
        InsertPicture(PastedPictureName(textAsName), std::move(picture), GetDefaultPictureVAlign(), 0, 0);
}

bool TCustomFolianEdit::PasteGraphicFiles(bool fileNamesAsNames, bool storeFileNames)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->PasteGraphicFiles(fileNamesAsNames, storeFileNames);
    if (!BeforeChange(false) || !QXClipboardHasFiles())
        return false;
    std::unique_ptr<TQXStringList> files = QXGetFilesFromClipboard();
    if (!files || files->Count() == 0)
        return false;
    bool result = false;
    BeginUndoGroup(qxutInsert);
    SetUndoGroupMode(true);
    // Closing the group may tell a page-layout host that an empty step was dropped; the host may raise, so
    // the group is closed here and not from a destructor.
    fw::ThenCleanUp(
        [&] {
            for (int i = 0; i < files->Count(); ++i) {
                const TQXUnicodeString fileName = (*files)[i];
                try {
                    bool doDefault = true;
                    DoDropFile(fileName, doDefault);
                    if (!doDefault)
                        continue;
                    fw::Owned<TQXGraphicFM> picture = QXGraphicHandler().LoadFromFile(std::filesystem::path(fileName));
                    if (!picture)
                        continue;
                    if (!InsertPicture(fileNamesAsNames ? fileName : TQXUnicodeString(), std::move(picture),
                            GetDefaultPictureVAlign(), 0, 0))
                        continue;
                    result = true;
                    if (storeFileNames)
                        StoreImageFileName(fileName);
                } catch (...) {
                    // A file that cannot be loaded or inserted is skipped.
                }
            }
        },
        [this] {
            SetUndoGroupMode(false);
            EndChangeStep();
        });
    return result;
}

bool TCustomFolianEdit::PasteURL()
{
    if (fw::Platform() != fw::pfWindows || !QXClipboardHasURL())
        return false;
    TQXUnicodeString url;
    if (!QXGetURLFromClipboard(url))
        return false;
    TQXUnicodeString title = url;
    if (TQXUnicodeString name = ClipboardLinkFileName(); !name.empty())
        title = name.size() >= 5 ? name.substr(0, name.size() - 4) : url;
    InsertURL(url, title);
    return true;
}

void TCustomFolianEdit::InsertURL(const TQXUnicodeString& url, const TQXUnicodeString& title)
{
    TQXEditQXData* data = EditData();
    TQXDataRootEvents* events = data ? data->GetRootEvents() : nullptr;
    if (!events || !events->IsOnReadHyperlinkAssigned()) {
        InsertTextW(url, false);
        return;
    }
    int styleNo = GetCurTextStyleNo();
    TQXTag tag;
    TQXUnicodeString text = title;
    events->ReadHyperlink(data, url, {}, qxlfURL, styleNo, tag, text);
    SetCurTextStyleNo(styleNo);
    InsertStringWTag(text, tag);
}

// ---- The priority of formats ----

void TCustomFolianEdit::Paste()
{
    if (!BeforeChange(false))
        return;
    try {
        bool doDefault = true;
        // The host may close the editor from its handler: then there is nothing to paste into.
        fw::Weak<TCustomFolianEdit> self(this);
        if (OnPaste)
            OnPaste(GetRootEditor(), doDefault);
        if (!doDefault || !self)
            return;
        const TQXDragDropFormats accepted = FAcceptPasteFormats;
        if (accepted.Has(qxddQXF) && QXClipboardHasQXF())
            PasteQXF();
        else if (accepted.Has(qxddRTF) && QXClipboardHasRTF() && PasteRTF())
            return;
        else if (accepted.Has(qxddHTML) && QXClipboardHasHTML())
            PasteHTML();
        else if (accepted.Has(qxddURL) && QXClipboardHasURL())
            PasteURL();
        else if (accepted.Has(qxddFiles) && PasteGraphicFiles(false, Options().Has(qxoAssignImageFileNames)))
            return;
        else if (accepted.Has(qxddUnicodeText) && QXClipboardHasTextW())
            PasteTextW();
        else if (accepted.Has(qxddBitmap) && QXClipboardHasMimeGraphic())
            PasteGraphic(false, qxgtOther);
        else if (accepted.Has(qxddBitmap) && QXClipboardHasBitmap())
            PasteBitmap(false);
    } catch (...) {
        if (TQXEditQXData* data = EditData())
            data->Beep();
    }
}

void TCustomFolianEdit::PasteFromClipboard()
{
    Paste();
}

void TCustomFolianEdit::CutToClipboard()
{
    CutDef();
}

/// Gives the current item the file name that the host's image-file-name hook makes of `fileName`.
void TCustomFolianEdit::StoreImageFileName(const TQXUnicodeString& fileName)
{
    TQXEditQXData* data = EditData();
    TQXDataRootEvents* events = data ? data->GetRootEvents() : nullptr;
    const TQXUnicodeString stored = events ? events->GetImageFileName(fileName) : fileName;
    SetCurrentItemExtraStrProperty(qxespImageFileName, stored, false);
}

// ---- Base paths of pasted HTML ----

TQXUnicodeString TCustomFolianEdit::GetBasePathFromHTML(fw::ByteView htmlText)
{
    constexpr std::string_view key = "SourceURL:";
    const std::string_view text = htmlText;
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos)
        return {};
    const std::size_t start = at + key.size();
    const std::size_t stop = text.find_first_of(std::string_view("\0\n\r", 3), start);
    const std::string_view url = text.substr(start, stop == std::string_view::npos ? stop : stop - start);
    TQXUnicodeString result = QXU_UTF8ToUnicode(url);

    auto startsWith = [&result](std::u16string_view prefix) {
        return result.size() >= prefix.size() && QXLowerCaseW(result.substr(0, prefix.size())) == prefix;
    };
    if (startsWith(u"file://")) {
        result.erase(0, 7);
        const std::size_t slashes = result.find_first_not_of(u"/\\");
        const std::size_t count = slashes == TQXUnicodeString::npos ? result.size() : slashes;
        // "file:///C:/dir" names a drive; "file:///home/dir" the root of a file system, which stays.
        const bool drive = count < result.size() && count + 1 < result.size() && result[count + 1] == u':'
            && ((result[count] >= u'A' && result[count] <= u'Z') || (result[count] >= u'a' && result[count] <= u'z'));
        result.erase(0, drive || count == 0 ? count : count - 1);
    }
    result = QXExtractFilePathW(result);
    if (startsWith(u"http://") || startsWith(u"https://"))
        std::replace(result.begin(), result.end(), u'\\', u'/');
    return result;
}

TQXUnicodeString TCustomFolianEdit::GetBasePathFromHTMLInClipboard()
{
    if (fw::Platform() != fw::pfWindows)
        return {};
    TQXAnsiString html;
    if (!QXGetTextFromClipboardA(html, qxcbfHTML))
        return {};
    return GetBasePathFromHTML(html);
}

} // namespace folian
