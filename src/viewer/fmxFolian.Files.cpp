// Loading and saving entry points of the native format and of plain text, and the detection of a stream's
// format. None of these formats the document. Readers of DOCX and Markdown come with their formats: until
// then a stream detected as one of them loads nothing and answers false.

#include "viewer/fmxFolian.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStream.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace folian {

// ---- The native format: the viewer's colour and background travel with the document ----

bool TCustomFolian::LoadQXFFromStream(fw::TStream& stream)
{
    // A copy goes in because the document takes the colour by reference and may change it. The
    // result then passes through SetColor instead of being written straight to FColor.
    fw::TAlphaColor color = FColor;
    auto layout = fw::Make<TQXLayoutInfo>();
    const bool ok
        = FQXData->LoadQXFFromStream(stream, color, FBackgroundProperties.get(), layout.get(), nullptr, nullptr);
    SetColor(color);
    // Margins, width limits and text direction are replaced only if the reader marked the layout
    // as loaded. ApplyLayoutInfo holds formatting off while it sets the direction, so loading does
    // not format the document.
    if (layout->Loaded)
        ApplyLayoutInfo(*layout);
    return ok;
}

bool TCustomFolian::LoadQXF(const TQXUnicodeString& fileName)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyNone);
        return LoadQXFFromStream(stream);
    } catch (const std::exception&) {
        // A failure to open the file and a standard exception from the reader both end here as
        // false. Whatever had already been loaded is not undone here.
        return false;
    }
}

bool TCustomFolian::InsertQXFFromStream(fw::TStream& stream, int index)
{
    fw::TAlphaColor color = FColor;
    // No layout object is made for an insertion, so the viewer's margins, width limits and text
    // direction stay as they are.
    const bool ok = FQXData->InsertQXFFromStream(
        stream, index, color, FBackgroundProperties.get(), nullptr, false, nullptr, nullptr);
    SetColor(color);
    return ok;
}

bool TCustomFolian::AppendQXFFromStream(fw::TStream& stream, int paraNo)
{
    fw::TAlphaColor color = FColor;
    const bool ok = FQXData->AppendQXFFromStream(stream, paraNo, color, FBackgroundProperties.get());
    SetColor(color);
    return ok;
}

bool TCustomFolian::SaveQXFToStream(fw::TStream& stream, bool selectionOnly)
{
    // A snapshot of the viewer's margins, width limits and text direction, the same values that
    // ApplyLayoutInfo puts back after a load.
    auto layout = CreateLayoutInfo();
    return FQXData->SaveQXFToStream(stream, selectionOnly, FColor, FBackgroundProperties.get(), layout.get(), true);
}

bool TCustomFolian::SaveQXFItemRangeToStream(fw::TStream& stream, int fromItemNo, int toItemNo)
{
    auto layout = CreateLayoutInfo();
    return FQXData->SaveQXFToStreamEx(stream, qxfss_ItemRange, FColor, FBackgroundProperties.get(), layout.get(), true,
        nullptr, fromItemNo, toItemNo);
}

bool TCustomFolian::SaveQXF(const TQXUnicodeString& fileName, bool selectionOnly)
{
    auto layout = CreateLayoutInfo();
    return FQXData->SaveQXF(fileName, selectionOnly, FColor, FBackgroundProperties.get(), layout.get(), true);
}

// ---- Plain text ----

bool TCustomFolian::LoadTextW(const TQXUnicodeString& fileName, int styleNo, int paraNo, bool defAsSingleParagraph)
{
    return FQXData->LoadTextW(fileName, styleNo, paraNo, defAsSingleParagraph);
}

bool TCustomFolian::LoadTextFromStreamW(fw::TStream& stream, int styleNo, int paraNo, bool defAsSingleParagraph)
{
    return FQXData->LoadTextFromStreamW(stream, styleNo, paraNo, defAsSingleParagraph);
}

bool TCustomFolian::LoadText(
    const TQXUnicodeString& fileName, int styleNo, int paraNo, bool asSingleParagraph, TQXCodePage codePage)
{
    return FQXData->LoadText(fileName, styleNo, paraNo, asSingleParagraph, codePage);
}

bool TCustomFolian::LoadTextFromStream(
    fw::TStream& stream, int styleNo, int paraNo, bool asSingleParagraph, TQXCodePage codePage)
{
    FQXData->LoadTextFromStream(stream, styleNo, paraNo, asSingleParagraph, codePage);
    return true;
}

bool TCustomFolian::SaveText(const TQXUnicodeString& fileName, int lineWidth, TQXCodePage codePage)
{
    return FQXData->SaveText(fileName, lineWidth, false, codePage);
}

bool TCustomFolian::SaveTextW(const TQXUnicodeString& fileName, int lineWidth)
{
    return FQXData->SaveText(fileName, lineWidth, true, 0);
}

bool TCustomFolian::SaveTextToStream(const TQXUnicodeString& path, fw::TStream& stream, int lineWidth,
    bool selectionOnly, bool textOnly, TQXCodePage codePage)
{
    // The selection may belong to a nested document, so it is taken from GetTopLevelQXData(),
    // while a full save starts at the root document.
    TCustomQXData* data = selectionOnly ? GetTopLevelQXData() : FQXData.get();
    return data->SaveTextToStreamA(path, stream, lineWidth, selectionOnly, textOnly, codePage, true);
}

bool TCustomFolian::SaveTextToStreamW(const TQXUnicodeString& path, fw::TStream& stream, int lineWidth,
    bool selectionOnly, bool textOnly, bool writeSignature)
{
    TCustomQXData* data = selectionOnly ? GetTopLevelQXData() : FQXData.get();
    return data->SaveTextToStreamW(path, stream, lineWidth, selectionOnly, textOnly, false, writeSignature, true);
}

// ---- Detecting the format ----

namespace {

/// The bytes from the current position to the end; the position is put back.
TQXRawByteString ReadRest(fw::TStream& stream, std::int64_t limit = -1)
{
    const std::int64_t start = stream.Position();
    // A position past the end counts as nothing left. With a size of 5000, a position of 1000 and
    // a limit of 2048, 4000 bytes remain and 2048 are read. A negative limit means no limit.
    std::int64_t count = std::max<std::int64_t>(0, stream.Size() - start);
    if (limit >= 0)
        count = std::min(count, limit);
    TQXRawByteString bytes(static_cast<std::size_t>(count), '\0');
    if (count > 0)
        stream.ReadBuffer(bytes.data(), count);
    stream.SetPosition(start);
    return bytes;
}

bool StartsWith(const TQXRawByteString& bytes, std::string_view prefix)
{
    // The size test comes first and keeps memcmp inside bytes. The comparison goes by length, so a
    // prefix may contain zero bytes.
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

/// "{\rtf" in 8-bit text (more than 5 bytes), or in UTF-16 (more than 10, an even count).
bool IsRTF(const TQXRawByteString& head, std::int64_t remaining, bool& utf16)
{
    utf16 = false;
    if (remaining > 5 && StartsWith(head, "{\\rtf"))
        return true;
    // The length 10 is given explicitly because the literal contains zero bytes; without it the
    // view would end after the brace and match far too much.
    if (remaining > 10 && remaining % 2 == 0 && StartsWith(head, std::string_view("{\0\\\0r\0t\0f\0", 10))) {
        utf16 = true;
        return true;
    }
    return false;
}

/// The first line of a native-format file: "-8 1 " and a digit from 2 to 9.
bool IsQXF(const TQXRawByteString& head)
{
    // The prefix takes indexes 0 to 4, so the digit is head[5] and at least 6 bytes are needed.
    // "-8 1 3" passes and "-8 1 1" does not.
    return head.size() >= 6 && StartsWith(head, "-8 1 ") && head[5] >= '2' && head[5] <= '9';
}

bool ContainsHTMLTag(std::string text)
{
    // The unsigned char parameter matters: where char is signed, bytes above 127 would be
    // negative, and std::tolower is undefined for such values.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("<html") != std::string::npos || text.find("<head") != std::string::npos;
}

/// "<html" or "<head" in the first 1024 bytes (more than 12 remaining), or in the first 1024 UTF-16
/// characters (at least 26 bytes, an even count).
bool IsHTML(const TQXRawByteString& head, std::int64_t remaining, bool& utf16)
{
    utf16 = false;
    if (remaining > 12 && ContainsHTMLTag(head.substr(0, 1024)))
        return true;
    if (remaining >= 26 && remaining % 2 == 0) {
        std::string narrow;
        // Folds little-endian UTF-16 to one byte per character. A character with a non-zero high
        // byte becomes \x01, which cannot be part of a tag; U+013C, stored as 3C 01, would
        // otherwise be taken for "<".
        for (std::size_t i = 0; i + 1 < head.size() && i < 2048; i += 2)
            narrow.push_back(head[i + 1] == 0 ? head[i] : '\x01');
        if (ContainsHTMLTag(narrow)) {
            utf16 = true;
            return true;
        }
    }
    return false;
}

} // namespace

bool TCustomFolian::LoadFromStreamEx(fw::TStream& stream, TQXYesNoAuto isTextUnicode, TQXLoadFormats allowedFormats,
    bool& unicode, TQXLoadFormat& loadedFormat, const TQXUnicodeString& path, int codePage)
{
    // Clearing precedes the checks, so the earlier document is gone even when the answer is false.
    Clear();
    if (allowedFormats.IsEmpty())
        return false;
    unicode = false;
    const std::int64_t start = stream.Position();
    const std::int64_t remaining = std::max<std::int64_t>(0, stream.Size() - start);
    // These bytes serve detection only. 2048 of them cover the 1024 UTF-16 characters that IsHTML
    // looks at, and ReadRest puts the position back, so a reader still begins at start.
    const TQXRawByteString head = ReadRest(stream, 2048);

    bool utf16 = false;
    const bool rtf = allowedFormats.Has(qxlfRTF) && IsRTF(head, remaining, utf16);
    // The native signature is tested before HTML is searched for, so that a native file that mentions a
    // tag in its first kilobyte still loads as itself.
    const bool qxf = !rtf && allowedFormats.Has(qxlfQXF) && IsQXF(head);
    bool htmlUtf16 = false;
    const bool html = !rtf && !qxf && allowedFormats.Has(qxlfHTML) && IsHTML(head, remaining, htmlUtf16);
    if (qxf) {
        // A matching signature is not final. When the reader fails, the stream is rewound and the
        // code goes on to DOCX and then to text, as far as those are allowed.
        if (LoadQXFFromStream(stream)) {
            loadedFormat = qxlfQXF;
            return true;
        }
        stream.SetPosition(start);
    } else if (rtf) {
        if (LoadDetectedRTF(stream, start, utf16, path)) {
            unicode = utf16;
            loadedFormat = qxlfRTF;
            return true;
        }
        stream.SetPosition(start);
    } else if (html) {
        unicode = htmlUtf16;
        stream.SetPosition(start);
        Clear();
        // Without the UTF-16 form the reader detects the encoding.
        if (LoadHTMLFromStream(stream, path, htmlUtf16 ? 1200 : 0)) {
            loadedFormat = qxlfHTML;
            return true;
        }
        stream.SetPosition(start);
    }
    // A package has no signature of its own that is cheaper to test than opening it.
    if (allowedFormats.Has(qxlfDocX)) {
        // Tried for any stream not loaded above, including one whose own reader has just failed.
        if (LoadDetectedDocX(stream, start, path)) {
            loadedFormat = qxlfDocX;
            return true;
        }
        stream.SetPosition(start);
    }

    // Removes what a failed reader may have left behind, so that text is added to an empty
    // document.
    Clear();
    stream.SetPosition(start);
    if (!allowedFormats.Has(qxlfText) && !allowedFormats.Has(qxlfMarkdown))
        return false;
    if (allowedFormats.Has(qxlfMarkdown))
        return false; // Markdown comes with its reader.
    loadedFormat = qxlfText;
    TQXRawByteString bytes = ReadRest(stream);
    // all_of is true for an empty range, so an empty stream counts as a successful load of an
    // empty document, as does one made up of zero bytes.
    if (std::ranges::all_of(bytes, [](char c) { return c == 0; }))
        return true;
    if (isTextUnicode == qxynaAuto) {
        // Looks at no more than 500 bytes. Only a definite yes selects UTF-16; any other result is
        // read as 8-bit text.
        const TQXUnicodeTestResult test = QX_TestStringUnicode(fw::ByteView(bytes).substr(0, 500));
        isTextUnicode = test == qxutYes ? qxynaYes : qxynaNo;
    }
    if (isTextUnicode == qxynaYes) {
        unicode = true;
        // The byte order mark is dropped so that it does not become a character of the text.
        if (StartsWith(bytes, "\xFF\xFE"))
            bytes.erase(0, 2);
        if (bytes.size() % 2 != 0)
            return false;
        const TQXUnicodeString s = QXU_RawUnicodeToWideString(bytes);
        // Code units below 9 are taken as a sign of binary data, while tab (9), line feed (10) and
        // carriage return (13) pass. Nothing has been added yet, so a refusal leaves the document
        // empty.
        if (std::ranges::any_of(s, [](char16_t c) { return c < 9; }))
            return false;
        FQXData->AddTextNLW(s, 0, 0, 0, false);
        return true;
    }
    if (isTextUnicode != qxynaNo)
        return false;
    // Without the cast, where char is signed, a byte such as 0xE9 would be -23, and ordinary
    // accented text would be refused.
    if (std::ranges::any_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 9; }))
        return false;
    TQXUnicodeString s;
    // A UTF-8 byte order mark outranks codePage, and its three bytes are skipped.
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        s = QXU_UTF8ToUnicode(fw::ByteView(bytes).substr(3));
        unicode = true;
    } else {
        // Both -1 and 0 end up as code page 0. 65001 is UTF-8 and is the one code page reported as
        // Unicode.
        const TQXCodePage cp = codePage == -1 ? 0 : static_cast<TQXCodePage>(codePage);
        unicode = cp == 65001;
        s = QXU_AnsiToUnicode(cp, bytes);
    }
    FQXData->AddTextNLW(s, 0, 0, 0, false);
    return true;
}

bool TCustomFolian::LoadFromFileEx(const TQXUnicodeString& fileName, TQXYesNoAuto isTextUnicode,
    TQXLoadFormats allowedFormats, bool& unicode, TQXLoadFormat& loadedFormat, int codePage)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyNone);
        return LoadFromStreamEx(
            stream, isTextUnicode, allowedFormats, unicode, loadedFormat, QXExtractFilePathW(fileName), codePage);
    } catch (const std::exception&) {
        // unicode and loadedFormat may already have been written when an exception lands here, so
        // they count only after a true answer.
        return false;
    }
}

bool TCustomFolian::LoadFromFile(
    const TQXUnicodeString& fileName, TQXYesNoAuto isTextUnicode, bool allowMarkdown, int codePage)
{
    TQXLoadFormats formats{qxlfText, qxlfHTML, qxlfRTF, qxlfQXF, qxlfDocX};
    if (allowMarkdown)
        formats.Include(qxlfMarkdown);
    // The detected encoding and format are dropped on return; a caller that needs them uses
    // LoadFromFileEx.
    bool unicode = false;
    TQXLoadFormat loaded = qxlfText;
    return LoadFromFileEx(fileName, isTextUnicode, formats, unicode, loaded, codePage);
}

bool TCustomFolian::LoadFromStream(
    fw::TStream& stream, TQXYesNoAuto isTextUnicode, bool allowMarkdown, const TQXUnicodeString& path, int codePage)
{
    TQXLoadFormats formats{qxlfText, qxlfHTML, qxlfRTF, qxlfQXF, qxlfDocX};
    if (allowMarkdown)
        formats.Include(qxlfMarkdown);
    // Dropped in the same way; LoadFromStreamEx hands them out.
    bool unicode = false;
    TQXLoadFormat loaded = qxlfText;
    return LoadFromStreamEx(stream, isTextUnicode, formats, unicode, loaded, path, codePage);
}

} // namespace folian
