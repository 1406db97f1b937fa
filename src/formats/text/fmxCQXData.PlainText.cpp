// Plain-text loading and saving of the item container.

#include "formats/text/fmxQXTextSavingData.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXNote.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <bit>
#include <filesystem>

namespace folian {

namespace {

// Moves plain text between streams and the item container. Loading takes the rest of a stream and
// hands it to AddTextNLA or AddTextNLW, which add the items. Saving ends in DoSaveTextToStreamW,
// which turns the requested scope into an item range and drives a TextWriter over it; the 8-bit
// save runs the same path into memory and converts the result. Notes and table cells re-enter
// DoSaveTextToStreamW with the same TQXTextSavingData, so the options of the outer save hold for
// them too.
constexpr TQXCodePage NoCodePage = static_cast<TQXCodePage>(-1);

void WriteUnicode(fw::TStream& stream, fw::UnicodeView text)
{
    if (text.empty())
        return;
    // The stream takes UTF-16 little-endian, which is the text's own memory on such a machine.
    if constexpr (std::endian::native == std::endian::little)
        stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
    else
        stream.WriteBytes(QXU_GetRawUnicode(text));
}

/// The bytes from the stream's position to its end.
TQXRawByteString RemainingBytes(fw::TStream& stream)
{
    // Counted from the current position, so a caller may read something off the front first. A
    // position at or past the end gives an empty string.
    const std::int64_t count = stream.Size() - stream.Position();
    return count > 0 ? stream.ReadBytes(count) : TQXRawByteString();
}

/// One run of `DoSaveTextToStreamW` over an item range of one document.
struct TextWriter {
    // All three are borrowed for one run. Save is shared by reference with the items' AsText,
    // through which it reaches nested documents.
    TCustomQXData& Data;
    fw::TStream& Stream;
    TQXTextSavingData& Save;

    void Write(fw::UnicodeView text) { WriteUnicode(Stream, text); }

    /// The part of item `itemNo` between two offsets.
    void WriteItem(int itemNo, int startOffs, int endOffs)
    {
        TCustomQXItemInfo* item = Data.GetItem(itemNo);
        // A negative style number marks an item that is not text.
        if (item->StyleNo >= 0)
            WriteTextItem(itemNo, startOffs, endOffs);
        else
            WriteNonTextItem(item, itemNo, startOffs, endOffs);
    }

    void WriteTextItem(int itemNo, int startOffs, int endOffs)
    {
        // Hidden text is dropped only in a text-only save; a full save writes it.
        if (Save.TextOnly && Data.IsHiddenItem(itemNo))
            return;
        const TQXUnicodeString& itemText = Data.GetItem(itemNo)->ItemText;
        const int length = static_cast<int>(itemText.size());
        // Offsets are 1-based positions between characters, so `length + 1` is the end of the
        // text. For "abcd", offsets 2 and 4 give substr(1, 2), "bc". A start of 0 is raised to 1,
        // and an end before the start gives an empty part.
        const int first = std::clamp(startOffs, 1, length + 1);
        const int last = std::clamp(endOffs, first, length + 1);
        TQXUnicodeString text = itemText.substr(static_cast<std::size_t>(first - 1), //
            static_cast<std::size_t>(last - first));
        // The hook is offered only the cut part, not the whole item. What it returns is written as
        // it stands, without symbol conversion.
        if (!SaveHook(itemNo, text)) {
            // Only the known symbol fonts change the text.
            const fw::UnicodeView fontName = FontName(itemNo);
            TQXKnownSymbolFont font{};
            if (QX_GetKnownSymbolFont(fontName, font))
                text = QX_MakeUniStringForExport(text, Save.ForANSI, fontName);
        }
        Write(text);
    }

    void WriteNonTextItem(TCustomQXItemInfo* item, int itemNo, int startOffs, int endOffs)
    {
        if (Save.TextOnly && (Data.IsHiddenItem(itemNo) || !item->GetBoolValue(qxbpAlwaysInText)))
            return;
        // Offsets only decide whether the item is written at all: an empty range writes nothing,
        // and any other range writes its whole text.
        if (startOffs >= endOffs)
            return;
        TQXUnicodeString text;
        if (!SaveHook(itemNo, text))
            text = item->AsText(&Data, itemNo, item->ItemText, Save);
        Write(text);
    }

    /// What goes before item `itemNo` when an earlier item of the range was written.
    void WriteSeparator(int itemNo)
    {
        // A hidden item adds no line break in a text-only save, just as it adds no text.
        if (Save.TextOnly && Data.IsHiddenItem(itemNo))
            return;
        const TCustomQXItemInfo* item = Data.GetItem(itemNo);
        // The form feed takes the place of the CR LF; an item never gets both.
        if (FolianSavePageBreaksInText && item->GetPageBreakBefore())
            Write(u"\f");
        else if (!item->GetSameAsPrev())
            Write(u"\r\n");
    }

    /// The host's save hook; true when it wrote the item, `text` then holding what to write.
    bool SaveHook(int itemNo, TQXUnicodeString& text)
    {
        // Without root events the answer is false and `text` stays untouched, so the caller goes
        // on with its own text.
        TQXDataRootEvents* events = Data.GetRootEvents();
        return events && events->SaveItemToFile(Save.Path, &Data, itemNo, qxsfText, text);
    }

    /// The font of the item's style; valid while the style is unchanged.
    fw::UnicodeView FontName(int itemNo)
    {
        TQXStyle* style = Data.GetQXStyle();
        const int styleNo = Data.GetActualStyle(Data.GetItem(itemNo));
        // Without a usable text style the name is empty. The returned view points into the style's
        // own string, so it must be used before the style changes.
        if (!style || styleNo < 0 || styleNo >= style->TextStyles()->Count())
            return {};
        return style->TextStyles()->Items(styleNo)->FontName;
    }

    /// The separator line and the texts of the document's endnotes, when it has any.
    void WriteEndnotes()
    {
        TCustomQXNoteItemInfo* note = QXGetFirstEndnoteInRootQXData(&Data, true);
        if (!note)
            return;
        Write(u"\r\n");
        // The rule is a third of the line width: 80 gives 26 dashes. Below 3 there are no dashes,
        // but both line breaks are still written.
        if (Save.LineWidth >= 3)
            Write(TQXUnicodeString(static_cast<std::size_t>(Save.LineWidth / 3), u'-'));
        Write(u"\r\n");
        for (bool first = true; note; first = false) {
            if (!first)
                Write(u"\r\n");
            // A note text that could not be written whole fails the whole save.
            if (!note->Document()->DoSaveTextToStreamW(Stream, false, false, Save))
                throw EFolianError(std::string("Error in writing an endnote as text"));
            // The notes go straight into the same stream as nested saves with `root` false, so no
            // signature or progress run appears among them. A CR LF stands between two notes, none
            // after the last.
            note = GetNextNote(&Data, note, TQXEndnoteItemInfo::StaticClass(), true);
        }
    }
};

} // namespace

// ---- Loading ----

bool TCustomQXData::LoadText(
    const TQXUnicodeString& fileName, int styleNo, int paraNo, bool asSingleParagraph, TQXCodePage codePage)
{
    // LoadTextFromStream lets exceptions through; here they become the false result, as does a
    // file that cannot be opened.
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        LoadTextFromStream(stream, styleNo, paraNo, asSingleParagraph, codePage);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TCustomQXData::LoadTextFromStream(
    fw::TStream& stream, int styleNo, int paraNo, bool asSingleParagraph, TQXCodePage codePage)
{
    // Nothing left to read is not an error: the container stays as it is.
    if (stream.Position() >= stream.Size())
        return;
    TQXAnsiString s = RemainingBytes(stream);
    Replace0(s);
    AddTextNLA(s, styleNo, paraNo, paraNo, asSingleParagraph, {}, codePage);
}

bool TCustomQXData::LoadTextW(const TQXUnicodeString& fileName, int styleNo, int paraNo, bool defAsSingleParagraph)
{
    // The file is opened outside the try of LoadTextFromStreamW, so a failure to open reaches the
    // caller as an exception, while a failure to read or add gives false.
    fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
    return LoadTextFromStreamW(stream, styleNo, paraNo, defAsSingleParagraph);
}

bool TCustomQXData::LoadTextFromStreamW(fw::TStream& stream, int styleNo, int paraNo, bool defAsSingleParagraph)
{
    try {
        // Only the parity counts, and a stream may hold more bytes than an int.
        const std::int64_t count = stream.Size() - stream.Position();
        // UTF-16 needs an even number of bytes: 7 bytes pass 1 to the check, 8 pass 0. Whatever
        // the check throws becomes the false result.
        QXCheckUni(static_cast<int>(count % 2));
        AddTextNLW(QXU_RawUnicodeToWideString(RemainingBytes(stream)), styleNo, paraNo, paraNo, defAsSingleParagraph);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TCustomQXData::AddStringFromFile(const TQXAnsiString& s, int styleNo, int paraNo, bool fromNewPara,
    bool asSingleParagraph, bool& turnOffNewParas, bool& pageBreak)
{
    // -1 in place of a paragraph number makes the string continue the current paragraph.
    AddNLA(s, styleNo, fromNewPara ? paraNo : -1);
    // Both flags belong to the caller and work once: the first string added uses them up, and
    // later calls find them cleared.
    if (asSingleParagraph && turnOffNewParas) {
        SetAddParagraphMode(false);
        turnOffNewParas = false;
    }
    if (pageBreak) {
        // Must follow AddNLA, since the break goes to the item that is last at this point.
        SetPageBreaksBeforeItems(GetItemCount() - 1, true);
        pageBreak = false;
    }
}

// ---- Saving ----

bool TCustomQXData::SaveText(const TQXUnicodeString& fileName, int lineWidth, bool unicode, TQXCodePage codePage)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmCreate);
        const TQXUnicodeString path = QXExtractFilePathW(fileName);
        const bool saved = unicode ? SaveTextToStreamW(path, stream, lineWidth, false, false, false, true, true)
                                   : SaveTextToStreamA(path, stream, lineWidth, false, false, codePage, true);
        // Closed inside the try, so that an exception while closing also turns into false.
        stream.Close();
        return saved;
    } catch (const std::exception&) {
        return false;
    }
}

bool TCustomQXData::SaveTextToStreamW(const TQXUnicodeString& path, fw::TStream& stream, int lineWidth,
    bool selectionOnly, bool textOnly, bool forANSI, bool unicodeWriteSignature, bool root)
{
    TQXTextSavingData saveData;
    saveData.LineWidth = lineWidth;
    saveData.TextOnly = textOnly;
    saveData.ForANSI = forANSI;
    saveData.WriteSignature = unicodeWriteSignature;
    saveData.Path = path;
    return DoSaveTextToStreamW(stream, selectionOnly, root, saveData);
}

bool TCustomQXData::SaveTextToStreamA(const TQXUnicodeString& path, fw::TStream& stream, int lineWidth,
    bool selectionOnly, bool textOnly, TQXCodePage codePage, bool root)
{
    // Writing to memory first means that a failed save leaves `stream` without a partial text. The
    // signature is turned off, as it would be converted like any other character.
    TQXMemoryStream memory;
    if (!SaveTextToStreamW(path, memory, lineWidth, selectionOnly, textOnly, true, false, root))
        return false;
    // The conversion reads from the current position, which the save has left at the end.
    memory.SetPosition(0);
    QXU_UnicodeStreamToAnsiStream(memory, stream, codePage == NoCodePage ? 0 : codePage);
    return true;
}

bool TCustomQXData::DoSaveTextToStreamW(fw::TStream& stream, bool selectionOnly, bool root, TQXTextSavingData& saveData)
{
    if (!selectionOnly)
        DoBeforeSaving();
    int startItemNo = -1, endItemNo = -1, startOffs = 0, endOffs = 0;
    TQXPaintItemPart* startPart = nullptr;
    TQXPaintItemPart* endPart = nullptr;
    TCustomQXItemInfo* selectedItem = nullptr;
    QXFGetLimits(
        GetQXFSaveScope(selectionOnly), startItemNo, endItemNo, startOffs, endOffs, startPart, endPart, selectedItem);
    // The selection lies inside one item, such as the cells of a table, and that item writes it
    // alone. Signature, progress and endnotes are skipped.
    if (selectedItem) {
        selectedItem->SaveTextSelectionW(stream, this, saveData);
        return true;
    }
    // An empty range counts as success and writes nothing, not even the signature.
    if (startItemNo < 0 || startItemNo > endItemNo)
        return true;

    TextWriter writer{*this, stream, saveData};
    int progress = 0;
    const int progressMax = endItemNo - startItemNo;
    bool progressStarted = false;
    bool result = true;
    try {
        if (root)
            progressStarted = SaveProgressInit(progress, progressMax, qxloTextWrite);
        // Nested documents are written with `root` false; a signature from them would land in the
        // middle of the text.
        if (root && saveData.WriteSignature)
            writer.Write(u"\uFEFF");
        if (selectionOnly) {
            // A selection that starts inside a numbered paragraph keeps its number; a selection that starts
            // before the marker writes it with the items.
            const int sectionStart = GetFirstParaSectionItem(startItemNo);
            TCustomQXItemInfo* first = GetItem(sectionStart);
            // With the marker as item 4 and a selection starting in item 5, the number is written
            // here. A selection starting at the very end of item 4 also comes here, because
            // WriteItem would write nothing for that empty part.
            const bool markerSelected = sectionStart == startItemNo && startOffs < GetOffsAfterItem(startItemNo);
            if (first->StyleNo == qxikListMarker && !markerSelected)
                writer.Write(first->AsText(this, sectionStart, first->ItemText, saveData));
        }
        if (startItemNo == endItemNo) {
            writer.WriteItem(startItemNo, startOffs, endOffs);
        } else {
            // The first item is written from `startOffs`, those between whole, the last up to
            // `endOffs`. Separators go before items, so the range neither begins nor ends with
            // one.
            writer.WriteItem(startItemNo, startOffs, GetOffsAfterItem(startItemNo));
            for (int i = startItemNo + 1; i < endItemNo; ++i) {
                writer.WriteSeparator(i);
                writer.WriteItem(i, GetOffsBeforeItem(i), GetOffsAfterItem(i));
                // For items 3 to 7 the maximum is 4, and the calls for items 4, 5 and 6 report 2,
                // 3 and 4.
                if (progressStarted)
                    SaveProgressRun(progress, i - startItemNo + 1, progressMax, qxloTextWrite);
            }
            writer.WriteSeparator(endItemNo);
            writer.WriteItem(endItemNo, GetOffsBeforeItem(endItemNo), endOffs);
        }
        // Asks for the document's own root flag, so the text of a cell or note never gets endnotes
        // appended.
        if (!selectionOnly && !saveData.TextOnly && GetFlags().Has(qxflRoot))
            writer.WriteEndnotes();
    } catch (const std::exception&) {
        // Callers that save nested documents turn this false back into an exception, which carries
        // the failure up to the outermost save.
        result = false;
    }
    // Stands after the catch, so a started progress run is also ended when the save fails.
    if (progressStarted)
        SaveProgressDone(qxloTextWrite);
    return result;
}

} // namespace folian
