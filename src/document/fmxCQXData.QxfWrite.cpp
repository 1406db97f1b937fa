// The native-format writer: the version line, the document records around the items, and the items as
// text records (runs of like paragraphs share one record) and the records that other items write.

#include "document/fmxCQXData.Qxf.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFSwitches.h"
#include "document/fmxQXLayoutInfo.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "graphics/fmxQXBack.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Parts.h"
#include "items/fmxQXItem.Text.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXFMisc.Styles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"

#include <charconv>
#include <filesystem>
#include <limits>

namespace folian {

// Appends the value in decimal without a terminating null. The longest 64-bit value,
// -9223372036854775808, takes 20 characters, so the 24-byte buffer is large enough and the error
// code can be dropped.
void QXFAppendInt(TQXRawByteString& line, std::int64_t value)
{
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    line.append(buffer, end);
}

// Joins the values with single blanks, so {1, 3} gives "1 3" with no blank at either end. An empty
// list gives an empty string. Callers that append more fields must add the separating blank
// themselves.
TQXRawByteString QXFNumbers(std::initializer_list<std::int64_t> values)
{
    TQXRawByteString line;
    for (std::int64_t value : values) {
        if (!line.empty())
            line += ' ';
        QXFAppendInt(line, value);
    }
    return line;
}

// Writes a record header of seven numbers. The zeros hold the places of fields that this record
// does not use, so lineCount stays second, readType fifth and subtype last.
void QXFWriteExtraHeader(fw::TStream& stream, int lineCount, int readType, int subtype)
{
    QXFWriteLine(stream, QXFNumbers({qxfrExtraData, lineCount, 0, 0, readType, 0, subtype}));
}

// Binary mode stores a 32-bit length followed by the raw bytes; text mode stores the same bytes as
// one encoded line. The size is checked before the length is written, so a refused block leaves
// nothing of itself in the stream.
void TQXFWriteContext::WriteBlock(std::string_view bytes) const
{
    if (Binary()) {
        if (bytes.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
            throw fw::EWriteError("A block of more than 2 GB cannot be stored");
        Stream.WriteValue<std::int32_t>(static_cast<std::int32_t>(bytes.size()));
        Stream.WriteBytes(bytes);
    } else
        QXFWriteLine(Stream, QXEncodeString(bytes));
}

namespace {

// Style numbers from 0 up belong to text items; non-text items use negative numbers such as
// qxikListMarker.
bool IsTextItem(const TCustomQXItemInfo& item)
{
    return item.StyleNo >= 0;
}

/// A text that the raw UTF-16 line of binary mode cannot hold: the reader ends that line at U+2029 or U+0000.
bool NeedsHexText(fw::UnicodeView text)
{
    // The length 2 is given explicitly because the set contains a null character. Built from the
    // pointer alone, the view would end before it and U+0000 would go unnoticed.
    return text.find_first_of(fw::UnicodeView(u"\u2029\0", 2)) != fw::UnicodeView::npos;
}

/// The writer's walk over the items of one range, with its pending text record.
class TQXFItemWriter {
public:
    explicit TQXFItemWriter(const TQXFWriteContext& context)
        : C(context), TagsArePChars(context.Data.GetOptions().Has(qxoTagsArePChars))
    {
        // Private is a scratch text item that keeps the properties of the item that opened the
        // current record. Later items are compared with it, and the shared header is written from
        // it.
        Private = QXItemFactory().TextItemClass.Create(&C.Data);
    }
    ~TQXFItemWriter()
    {
        // The checkpoint is only borrowed from the item it came from.
        if (Private)
            Private->Checkpoint = nullptr;
    }

    /// The page parts of the items that open and close a saved page, handed to those items.
    void SetPageParts(int startItemNo, TQXPaintItemPart* startPart, int endItemNo, TQXPaintItemPart* endPart)
    {
        StartItemNo = startItemNo;
        StartPart = dynamic_cast<TQXMultiDrawItemPart*>(startPart);
        EndItemNo = endItemNo;
        EndPart = dynamic_cast<TQXMultiDrawItemPart*>(endPart);
    }
    void WriteRange(int startItemNo, int endItemNo, int startOffs, int endOffs);
    void WritePartialTextLine(int itemNo, int startOffs, int endOffs, bool forcePara);
    void QXFWriteCheckpoint(const TQXCPInfo* checkpoint);
    /// The document's trailing checkpoint, when the range reaches the document's end.
    void WriteTrailingCheckpoint(int endItemNo, int endOffs);

private:
    const TQXFWriteContext& C;
    bool TagsArePChars;
    fw::Owned<TCustomQXItemInfo> Private;
    // StyleNo of the item that opened the current record; negative after a non-text item.
    int HeaderKind = 0;
    // Paragraph style number for the current record, or -1 when its item continues the line of the
    // item before it.
    int HeaderPara = 0;
    // Number of text items directly before the current one that are accepted but not yet written.
    // They are found by counting back, so they must be flushed before the walk goes on to an item
    // that does not join them.
    int Pending = 0;
    // Set once a list marker from before the range has been written. The next record must then
    // continue that marker's line, and writing it clears the flag.
    bool MarkerFlag = false;
    int RangeStart = 0;
    int StartItemNo = -1;
    TQXMultiDrawItemPart* StartPart = nullptr;
    int EndItemNo = -1;
    TQXMultiDrawItemPart* EndPart = nullptr;

    TCustomQXItemInfo& Item(int itemNo) const { return *C.Data.GetItem(itemNo); }
    void QXFSetHeaderHeader(int itemNo);
    bool IsTheSameStyleText(int itemNo) const;
    void QXFWritePrevStrings(int n);
    void QXFWriteNonText(int itemNo);
    int TextReadType(fw::UnicodeView text) const;
    TQXRawByteString TextTail(const TCustomQXItemInfo& item) const;
    void WriteItemText(fw::UnicodeView text, int readType);
    bool ShouldSaveEndOfNonTextItemAsEmptyText(int itemNo, int startOffs) const;
    bool LeavesFirstLineEmpty(int startItemNo, int endItemNo, int startOffs) const;
    bool ShouldSaveBeginningOfNonTextItemAsEmptyText(int itemNo, int endOffs);
    bool EndsRightAfterMarker(int itemNo, int endItemNo, int endOffs);
};

// Text mode uses hexadecimal for every text. Binary mode uses the raw line unless the text
// contains one of the characters that would end it early.
int TQXFItemWriter::TextReadType(fw::UnicodeView text) const
{
    if (!C.Binary() || NeedsHexText(text))
        return qxfrtHexUnicode;
    return qxfrtText;
}

// The readType must be the one stated in the record header, since it decides how the text is read
// back. Hexadecimal covers the UTF-16 bytes, so "AB" is passed on as 4 bytes; the raw form is
// closed by U+2029, which TextReadType has already ruled out inside the text.
void TQXFItemWriter::WriteItemText(fw::UnicodeView text, int readType)
{
    if (readType == qxfrtHexUnicode) {
        fw::ByteView bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
        QXFWriteLineX(C.Stream, bytes, true, true);
    } else {
        QXFWriteW(C.Stream, text);
        QXFWriteW(C.Stream, u"\u2029");
    }
}

/// The additional properties and the hint of a text record, each after a blank, quoted as stored strings.
TQXRawByteString TQXFItemWriter::TextTail(const TCustomQXItemInfo& item) const
{
    auto quoted = [](fw::UnicodeView s) {
        TQXRawByteString out = "\"";
        // Quotes inside the value are doubled so that they do not end it: a"b becomes "a""b".
        for (char ch : UnicodeStringToQXFString(s)) {
            out += ch;
            if (ch == '"')
                out += '"';
        }
        return out + '"';
    };
    TQXRawByteString tail;
    // The plus sign marks the additional properties, which lets a record carry a hint without
    // them. With props p and hint h the tail is: blank, +"p", blank, "h". With neither it is
    // empty, so callers can append it unconditionally.
    if (const auto* text = dynamic_cast<const TQXTextItemInfo*>(&item)) {
        TQXUnicodeString props = text->GetAdditionalPropertiesAsString();
        if (!props.empty())
            tail += " +" + quoted(props);
    }
    if (!item.Hint.empty())
        tail += ' ' + quoted(item.Hint);
    return tail;
}

// Writes a header line and then the name on a line of its own; null writes nothing. It has to come
// before the record of the item that the checkpoint belongs to.
void TQXFItemWriter::QXFWriteCheckpoint(const TQXCPInfo* checkpoint)
{
    if (!checkpoint)
        return;
    TQXRawByteString line = QXFNumbers({qxfrCheckpoint, 1, 0, 0, 0});
    line += ' ' + QXFSaveTag(TagsArePChars, checkpoint->Tag) + ' ';
    line += QXFNumbers({checkpoint->RaiseEvent ? 1 : 0, checkpoint->Persistent ? 1 : 0});
    QXFWriteLine(C.Stream, line);
    QXFWriteLine(C.Stream, UnicodeStringToQXFString(checkpoint->Name));
}

// NotAddedCP belongs to no item, so no item record would write it. Both tests are needed: the
// range must include the last item and also reach that item's end.
void TQXFItemWriter::WriteTrailingCheckpoint(int endItemNo, int endOffs)
{
    if (endItemNo == C.Data.GetItemCount() - 1 && endOffs >= C.Data.GetOffsAfterItem(endItemNo))
        QXFWriteCheckpoint(C.Data.NotAddedCP);
}

// Makes the item the model for the record about to be opened. A pending run must be flushed first,
// because its header still depends on Private, HeaderKind and HeaderPara.
void TQXFItemWriter::QXFSetHeaderHeader(int itemNo)
{
    TCustomQXItemInfo& item = Item(itemNo);
    Private->Assign(&item);
    // The pointer is shared with the item, not duplicated, which is why the destructor clears it
    // before Private goes away.
    Private->Checkpoint = item.Checkpoint;
    Private->Tag = QX_CopyTag(item.Tag, TagsArePChars);
    Private->Hint = item.Hint;
    HeaderKind = item.StyleNo;
    // The first item of a page has no earlier record in the stream to continue, so it gets its
    // real paragraph number even when it stands mid-line in the document.
    bool firstInPage = itemNo == RangeStart && C.PageScope();
    HeaderPara = (!item.GetSameAsPrev() || firstInPage) ? item.ParaNo : -1;
}

// Decides whether an item can join the pending run. One header serves the whole run, so whatever
// the header states must be equal: style, paragraph, options, tag, hint and additional properties.
// An item on the same line as its predecessor cannot join, because each text of a shared record
// starts a paragraph. An item with its own checkpoint cannot join either, as QXFWritePrevStrings
// writes one checkpoint, ahead of the run.
bool TQXFItemWriter::IsTheSameStyleText(int itemNo) const
{
    const TCustomQXItemInfo& item = Item(itemNo);
    if (item.GetSameAsPrev() || !IsTextItem(item) || item.StyleNo != HeaderKind || item.ParaNo != HeaderPara)
        return false;
    if (QXItemOptionsToInt(item.ItemOptions, false, false) != QXItemOptionsToInt(Private->ItemOptions, false, false))
        return false;
    if (!QX_CompareTags(item.Tag, Private->Tag, TagsArePChars) || item.Hint != Private->Hint || item.Checkpoint)
        return false;
    const auto* text = dynamic_cast<const TQXTextItemInfo*>(&item);
    const auto* privateText = dynamic_cast<const TQXTextItemInfo*>(Private.get());
    return !text || !privateText || text->AreAllAdditionalPropertiesEqual(*privateText);
}

// Writes the pending items that end just before item n. With n = 7 and Pending = 3 these are items
// 4, 5 and 6; if a marker was brought along, item 4 gets a record of its own and items 5 and 6
// share the next. Leaves Pending at 0.
void TQXFItemWriter::QXFWritePrevStrings(int n)
{
    QXFWriteCheckpoint(Private->Checkpoint);
    bool names = C.Options.Has(qxfoUseStyleNames);
    int first = n - Pending;
    if (MarkerFlag && Pending > 0) {
        // The first line continues the marker's paragraph, so it cannot share the record of the others.
        const TCustomQXItemInfo& item = Item(first);
        TQXUnicodeString text = C.Data.GetItemTextW(first);
        int readType = TextReadType(text);
        // The count is 1, and the paragraph number -1 makes the text continue the marker's line.
        TQXRawByteString line = QXFSaveText(C.Style, names, HeaderKind) + " 1 -1 ";
        QXFAppendInt(line, QXItemOptionsToInt(Private->ItemOptions, true, false));
        line += ' ';
        QXFAppendInt(line, readType);
        line += ' ' + QXFSaveTag(TagsArePChars, Private->Tag) + TextTail(item);
        QXFWriteLine(C.Stream, line);
        WriteItemText(text, readType);
        ++first;
        --Pending;
        MarkerFlag = false;
    }
    if (Pending > 0) {
        int readType = C.Binary() ? qxfrtText : qxfrtHexUnicode;
        // The header has room for one read type, so a single text that needs hexadecimal turns the
        // whole record into hexadecimal. The search stops at the first such text.
        for (int i = first; i < n && readType != qxfrtHexUnicode; ++i)
            readType = TextReadType(C.Data.GetItemTextW(i));
        TQXRawByteString line = QXFSaveText(C.Style, names, HeaderKind) + ' ';
        QXFAppendInt(line, Pending);
        line += ' ' + QXFSavePara(C.Style, names, HeaderPara) + ' ';
        QXFAppendInt(line, QXItemOptionsToInt(Private->ItemOptions, false, false));
        line += ' ';
        QXFAppendInt(line, readType);
        // The tail of the first item can stand for the run, because IsTheSameStyleText admitted
        // only items with an equal hint and equal additional properties.
        line += ' ' + QXFSaveTag(TagsArePChars, Private->Tag) + TextTail(Item(first));
        QXFWriteLine(C.Stream, line);
        for (int i = first; i < n; ++i)
            WriteItemText(C.Data.GetItemTextW(i), readType);
    }
    Pending = 0;
}

// Writes the part of one item between two offsets as a text record. A non-text item yields an
// empty text in its associated text style, or in style 0 if it has none. With forcePara the record
// starts a paragraph even when the part begins inside the item or the item continues a line.
void TQXFItemWriter::WritePartialTextLine(int itemNo, int startOffs, int endOffs, bool forcePara)
{
    TCustomQXItemInfo& item = Item(itemNo);
    bool text = IsTextItem(item);
    int styleNo = text ? item.StyleNo : std::max(item.GetAssociatedTextStyleNo(), 0);
    bool startsInside = startOffs > C.Data.GetOffsBeforeItem(itemNo);
    int paraNo = (forcePara || (!startsInside && !item.GetSameAsPrev())) ? item.ParaNo : -1;
    // A checkpoint stands before its item, so a part that begins inside the item leaves it out.
    if (!startsInside)
        QXFWriteCheckpoint(item.Checkpoint);
    TQXUnicodeString chars;
    if (text && endOffs > startOffs) {
        const TQXUnicodeString& all = item.ItemText;
        // Text offsets count from 1, in front of the first character. For "ABCDE" with offsets 3
        // to 5, from is 2 and the length is 2, which gives "CD". An offset behind the last
        // character leaves the text empty.
        auto from = static_cast<std::size_t>(std::max(startOffs - 1, 0));
        if (from < all.size())
            chars = all.substr(from, static_cast<std::size_t>(endOffs - startOffs));
    }
    int readType = TextReadType(chars);
    bool names = C.Options.Has(qxfoUseStyleNames);
    TQXRawByteString line = QXFSaveText(C.Style, names, styleNo) + " 1 " + QXFSavePara(C.Style, names, paraNo) + ' ';
    QXFAppendInt(line, QXItemOptionsToInt(item.ItemOptions, false, false));
    line += ' ';
    QXFAppendInt(line, readType);
    line += ' ' + QXFSaveTag(TagsArePChars, item.Tag) + TextTail(item);
    QXFWriteLine(C.Stream, line);
    WriteItemText(chars, readType);
    MarkerFlag = false;
}

// The item writes its own record; this adds the checkpoint before it, the page part if the item
// opens or closes the page, and the marker flag. HeaderPara must already be set for this item.
void TQXFItemWriter::QXFWriteNonText(int itemNo)
{
    TCustomQXItemInfo& item = Item(itemNo);
    QXFWriteCheckpoint(item.Checkpoint);
    // A saved page continues the numbering where the document has it.
    auto* marker = dynamic_cast<TQXMarkerItemInfo*>(&item);
    bool inPage = C.Scope == qxfss_Page || C.Scope == qxfss_FromPage || C.Scope == qxfss_FullInPage;
    bool savedReset = marker ? marker->Reset : false;
    int savedStartFrom = marker ? marker->StartFrom : 0;
    // The marker in the document is changed for the duration of the save: it restarts at its
    // current counter, so a marker that shows 5 is saved as starting from 5. The guard below puts
    // the old values back, even if SaveQXF throws.
    if (marker && inPage) {
        marker->Reset = true;
        marker->StartFrom = marker->Counter;
    }
    fw::ScopeGuard restore([&] {
        if (marker && inPage) {
            marker->Reset = savedReset;
            marker->StartFrom = savedStartFrom;
        }
    });
    // If one item both opens and closes the page, the opening part wins when there is one.
    TQXMultiDrawItemPart* part = itemNo == StartItemNo && StartPart ? StartPart
        : itemNo == EndItemNo                                       ? EndPart
                                                                    : nullptr;
    item.SaveQXF(
        C.Stream, &C.Data, itemNo, HeaderPara, C.Data.GetItemTextW(itemNo), part, MarkerFlag, C.ScreenAndDevice);
    MarkerFlag = false;
}

// True when a selection starts behind a non-text item that ends its line. An empty text in the
// item's associated style then stands for the rest of that line, which would otherwise be lost.
bool TQXFItemWriter::ShouldSaveEndOfNonTextItemAsEmptyText(int itemNo, int startOffs) const
{
    const TCustomQXItemInfo& item = Item(itemNo);
    if (C.Scope != qxfss_Selection || IsTextItem(item) || item.GetAssociatedTextStyleNo() < 0)
        return false;
    if (startOffs < C.Data.GetOffsAfterItem(itemNo) || !item.GetBoolValue(qxbpSwitchToAssStyleNo))
        return false;
    return itemNo == C.Data.GetItemCount() - 1 || !Item(itemNo + 1).GetSameAsPrev();
}

// The mirror case: the selection ends in front of a non-text item that starts a line, and an empty
// text keeps that newly begun line.
bool TQXFItemWriter::ShouldSaveBeginningOfNonTextItemAsEmptyText(int itemNo, int endOffs)
{
    const TCustomQXItemInfo& item = Item(itemNo);
    if (C.Scope != qxfss_Selection || IsTextItem(item) || item.GetAssociatedTextStyleNo() < 0)
        return false;
    return endOffs <= C.Data.GetOffsBeforeItem(itemNo) && item.GetBoolValue(qxbpSwitchToAssStyleNo)
        && !item.GetSameAsPrev();
}

// A range that begins after a non-text item writes nothing of it; when no item of that line follows in the
// range, a marker brought along would stand alone before the next line.
bool TQXFItemWriter::LeavesFirstLineEmpty(int startItemNo, int endItemNo, int startOffs) const
{
    if (IsTextItem(Item(startItemNo)) || startOffs <= C.Data.GetOffsBeforeItem(startItemNo)
        || ShouldSaveEndOfNonTextItemAsEmptyText(startItemNo, startOffs))
        return false;
    return startItemNo == endItemNo || C.Data.IsFromNewLine(startItemNo + 1);
}

// A range that ends right after a list marker holds nothing of the marker's paragraph but the marker, which
// written alone would stand on a line of its own.
bool TQXFItemWriter::EndsRightAfterMarker(int itemNo, int endItemNo, int endOffs)
{
    if (C.Scope != qxfss_Selection || Item(itemNo).StyleNo != qxikListMarker)
        return false;
    if (itemNo == endItemNo)
        return true;
    return itemNo + 1 == endItemNo && !IsTextItem(Item(endItemNo)) && endOffs <= C.Data.GetOffsBeforeItem(endItemNo)
        && !ShouldSaveBeginningOfNonTextItemAsEmptyText(endItemNo, endOffs);
}

// Walks the range and gathers like paragraphs into a run, which is flushed when an item does not
// fit. The first and last items may be cut by the offsets and are then written through
// WritePartialTextLine. The caller handles a single item that is cut, so here a cut first item can
// be written up to its end.
void TQXFItemWriter::WriteRange(int startItemNo, int endItemNo, int startOffs, int endOffs)
{
    RangeStart = startItemNo;
    int progress = 0;
    int steps = endItemNo - startItemNo;
    if (C.Root)
        C.Data.SaveProgressInit(progress, steps, qxloQXFWrite);
    Pending = 0;

    if (C.Scope == qxfss_Selection) {
        // A selection that begins inside a list item brings the item's marker along.
        int first = startItemNo;
        // Goes back to the start of the paragraph, where a list marker would stand.
        while (first > 0 && !Item(first).ParaStart(false))
            --first;
        if (first != startItemNo && Item(first).StyleNo == qxikListMarker
            && !LeavesFirstLineEmpty(startItemNo, endItemNo, startOffs)) {
            // QXFWriteNonText reads HeaderPara and clears MarkerFlag, so the paragraph is set
            // before the call and the flag after it.
            HeaderPara = Item(first).ParaNo;
            QXFWriteNonText(first);
            MarkerFlag = true;
        }
    }

    for (int i = startItemNo; i <= endItemNo; ++i) {
        TCustomQXItemInfo& item = Item(i);
        bool first = i == startItemNo;
        // On a saved page the first text item takes this path even when it is whole, because
        // forcePara then gives it its paragraph number. It is written at once and does not open a
        // run.
        if (first && (IsTextItem(item) || ShouldSaveEndOfNonTextItemAsEmptyText(i, startOffs))
            && (startOffs > C.Data.GetOffsBeforeItem(i) || C.PageScope())) {
            WritePartialTextLine(i, startOffs, C.Data.GetOffsAfterItem(i), C.PageScope());
        } else if (first && startOffs > C.Data.GetOffsBeforeItem(i)) {
            // A non-text item that the range starts after.
        } else if (!first && Pending > 0 && IsTheSameStyleText(i)) {
            ++Pending;
        } else {
            // The flush comes before QXFSetHeaderHeader, which overwrites the properties that the
            // run's header is made from.
            if (Pending > 0)
                QXFWritePrevStrings(i);
            QXFSetHeaderHeader(i);
            if (IsTextItem(item))
                Pending = 1;
            else if ((i < endItemNo || endOffs == 1) && !EndsRightAfterMarker(i, endItemNo, endOffs))
                QXFWriteNonText(i);
        }
        if (C.Root)
            C.Data.SaveProgressRun(progress, i - startItemNo, steps, qxloQXFWrite);
    }

    // Finishes what the loop left open: an empty text for a line that has just begun, a last text
    // item that is cut, or the whole pending run.
    if (HeaderKind < 0 && Pending == 0 && ShouldSaveBeginningOfNonTextItemAsEmptyText(endItemNo, endOffs))
        WritePartialTextLine(endItemNo, C.Data.GetOffsBeforeItem(endItemNo), endOffs, false);
    else if (Pending > 0 && endOffs < C.Data.GetOffsAfterItem(endItemNo)) {
        // The cut item is taken off the run and written separately. With items 3, 4 and 5 pending
        // and 5 cut, Pending drops to 2, items 3 and 4 share a record, and item 5 follows as a
        // partial line.
        --Pending;
        if (Pending > 0)
            QXFWritePrevStrings(endItemNo);
        WritePartialTextLine(endItemNo, C.Data.GetOffsBeforeItem(endItemNo), endOffs, false);
    } else {
        if (Pending > 0)
            QXFWritePrevStrings(endItemNo + 1);
        WriteTrailingCheckpoint(endItemNo, endOffs);
    }
}

/// Records in the layout of a saved page whether the page begins or ends inside a paragraph. The writer
/// only sets the flags; their other values are the caller's.
/// Answers the page's first item, or -1 for an empty page.
int MarkAbortedParagraphs(TCustomQXData& data, TQXFSaveScope scope, TQXLayoutInfo& layout)
{
    int startItemNo = 0, endItemNo = -1, startOffs = 0, endOffs = 1;
    TQXPaintItemPart* startPart = nullptr;
    TQXPaintItemPart* endPart = nullptr;
    TCustomQXItemInfo* selectedItem = nullptr;
    data.QXFGetLimits(scope, startItemNo, endItemNo, startOffs, endOffs, startPart, endPart, selectedItem);
    if (startItemNo < 0 || endItemNo < startItemNo || endItemNo >= data.GetItemCount())
        return -1;
    TCustomQXItemInfo& first = *data.GetItem(startItemNo);
    // A page also begins inside a paragraph when its first item follows a line break, although
    // that item starts a new line.
    if (startOffs > data.GetOffsBeforeItem(startItemNo) || first.GetSameAsPrev() || first.GetBR()) {
        layout.FirstParaAborted = 1;
        int paraStart = startItemNo;
        while (paraStart > 0 && !data.GetItem(paraStart)->ParaStart(false))
            --paraStart;
        // If the paragraph began on an earlier page with a list marker, its list and level are
        // recorded, since the marker itself is not among the page's items.
        auto* marker = paraStart != startItemNo ? dynamic_cast<TQXMarkerItemInfo*>(data.GetItem(paraStart)) : nullptr;
        if (marker) {
            layout.FirstMarkerListNo = marker->ListNo;
            layout.FirstMarkerLevel = marker->Level;
        }
    }
    // The page's last item may be complete and its paragraph still go on, when the next item
    // shares its line or follows a line break.
    bool nextContinues = endItemNo + 1 < data.GetItemCount()
        && (data.GetItem(endItemNo + 1)->GetSameAsPrev() || data.GetItem(endItemNo + 1)->GetBR());
    if (endOffs < data.GetOffsAfterItem(endItemNo) || nextContinues)
        layout.LastParaAborted = 1;
    return startItemNo;
}

void QXFSaveVersionInfo(fw::TStream& stream)
{
    QXFWriteLine(stream, QXFNumbers({qxfrVersion, 1, 3}) + " 2");
}

} // namespace

// The state is read from the absolute root, so a nested document follows the page save that the
// root is in. A request for the selection takes precedence.
TQXFSaveScope TCustomQXData::GetQXFSaveScope(bool selectionOnly)
{
    if (selectionOnly)
        return qxfss_Selection;
    if (GetAbsoluteRootData()->State.Has(qxstSavingPage))
        return qxfss_FullInPage;
    return qxfss_Full;
}

// Writes the document records first and the items last. An empty document writes nothing, not even
// the version line, and counts as a success. Exceptions thrown during the writing become a false
// result, and whatever was written by then stays in the stream.
bool TCustomQXData::SaveQXFToStreamEx(fw::TStream& stream, TQXFSaveScope saveScope, fw::TAlphaColor color,
    TQXBackgroundProperties* background, TQXLayoutInfo* layout, bool root, PQXScreenAndDevice screenAndDevice,
    int fromItemNo, int toItemNo)
{
    if (GetItemCount() == 0)
        return true;
    TQXStyle* style = GetQXStyle();
    if (!style)
        return false;
    TQXFWriteContext context{*this, stream, saveScope, root, screenAndDevice, GetRootProperties()->QXFOptions, *style};
    if (saveScope != qxfss_Selection)
        DoBeforeSaving();
    try {
        TQXFItemWriter writer(context);
        // Ends the progress on every way out of the block, including the early returns and
        // exceptions.
        fw::ScopeGuard endProgress([&] {
            if (root)
                SaveProgressDone(qxloQXFWrite);
        });
        QXFSaveVersionInfo(stream);
        if (root) {
            context.QXFSaveUnits();
            context.QXFSavePixelsPerInch();
        }
        if (saveScope != qxfss_Selection && context.Options.Has(qxfoSaveBack) && background)
            context.QXFSaveBackground(color, *background);
        if (root) {
            // Style templates are stored only when text and paragraph styles are both being saved.
            // They are written ahead of those two tables.
            bool bothStyles = context.Options.Has(qxfoSaveTextStyles) && context.Options.Has(qxfoSaveParaStyles);
            if (bothStyles && GetRootProperties()->UseStyleTemplates
                && (!style->MainQXStyle() || style->SaveStyleTemplatesForNonMain)) {
                context.QXFSaveStyles(qxfxStyleTemplates, *style->StyleTemplates());
                style->UpdateModifiedProperties();
            }
            if (context.Options.Has(qxfoSaveTextStyles))
                context.QXFSaveStyles(qxfxTextStyles, *style->TextStyles());
            if (context.Options.Has(qxfoSaveParaStyles)) {
                context.QXFSaveStyles(qxfxParaStyles, *style->ParaStyles());
                context.QXFSaveStyles(qxfxListStyles, *style->ListStyles());
            }
            if (context.Options.Has(qxfoSaveDocProperties) && !context.PageScope()) {
                context.QXFSaveDocPropertiesStringList();
                context.QXFSaveDocParameters();
            }
            if (context.Options.Has(qxfoSaveDocObjects) && !context.PageScope())
                context.QXFSaveDocObjects();
        }
        if (context.PageScope() && layout) {
            // This must run before QXFSaveLayout below, which writes the flags that it sets in the
            // layout. A pageStart above 0 means that items precede the page, so the list markers
            // before it are saved as well.
            int pageStart = MarkAbortedParagraphs(*this, saveScope, *layout);
            if (pageStart > 0 && GetRootData() == this)
                context.QXFSavePrevMarkers(pageStart);
        }
        if (saveScope != qxfss_Selection) {
            context.QXFSaveSubDocuments();
            if (context.Options.Has(qxfoSaveLayout) && layout)
                context.QXFSaveLayout(*layout);
        }

        if (saveScope == qxfss_Selection) {
            // The selection lies in a nested document, so that document writes the items instead
            // of this one. It is called with root false: its own version line follows the records
            // above, but units and styles are not repeated.
            if (TCustomQXData* chosen = GetChosenQXData())
                return chosen->SaveQXFToStreamEx(
                    stream, qxfss_Selection, 0, nullptr, nullptr, false, screenAndDevice, 0, -1);
        }
        int startItemNo = 0;
        int endItemNo = -1;
        int startOffs = 0;
        int endOffs = 1;
        TQXPaintItemPart* startPart = nullptr;
        TQXPaintItemPart* endPart = nullptr;
        TCustomQXItemInfo* selectedItem = nullptr;
        if (saveScope == qxfss_ItemRange) {
            startItemNo = fromItemNo;
            endItemNo = toItemNo;
            // -1 asks for no items; any other number must name an item.
            if (startItemNo < -1 || endItemNo >= GetItemCount())
                return false;
            // The limits cover both items whole. For an empty range such as 0 to -1 the offsets
            // are left alone, and the test further down skips the writing.
            if (startItemNo >= 0 && endItemNo >= startItemNo) {
                startOffs = GetOffsBeforeItem(startItemNo);
                endOffs = GetOffsAfterItem(endItemNo);
            }
        } else
            QXFGetLimits(saveScope, startItemNo, endItemNo, startOffs, endOffs, startPart, endPart, selectedItem);

        writer.SetPageParts(startItemNo, startPart, endItemNo, endPart);
        // A selection held by a single item, such as table cells, is written by that item. If
        // copying cells is switched off, no item is written and the result is still true.
        if (selectedItem) {
            if (FolianAllowCopyTableCells)
                selectedItem->SaveQXFSelection(stream, this, -1, selectedItem->ParaNo);
        } else if (startItemNo >= 0 && endItemNo >= startItemNo) {
            // One item of which only a part is in range. For a five-character text with offsets 2
            // to 4 this writes the second and third characters. A single item that is entirely in
            // range goes through WriteRange.
            bool oneItem = startItemNo == endItemNo
                && (startOffs > GetOffsBeforeItem(startItemNo) || endOffs < GetOffsAfterItem(endItemNo));
            if (oneItem) {
                writer.WritePartialTextLine(startItemNo, startOffs, endOffs, context.PageScope());
                writer.WriteTrailingCheckpoint(endItemNo, endOffs);
            } else
                writer.WriteRange(startItemNo, endItemNo, startOffs, endOffs);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TCustomQXData::SaveQXFToStream(fw::TStream& stream, bool selectionOnly, fw::TAlphaColor color,
    TQXBackgroundProperties* background, TQXLayoutInfo* layout, bool root)
{
    // The item numbers 0 and -1 matter only for qxfss_ItemRange, a scope that GetQXFSaveScope does
    // not return.
    return SaveQXFToStreamEx(stream, GetQXFSaveScope(selectionOnly), color, background, layout, root, nullptr, 0, -1);
}

bool TCustomQXData::SaveQXF(const TQXUnicodeString& fileName, bool selectionOnly, fw::TAlphaColor color,
    TQXBackgroundProperties* background, TQXLayoutInfo* layout, bool root)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmCreate);
        const bool saved = SaveQXFToStream(stream, selectionOnly, color, background, layout, root);
        // Closing explicitly inside the try block lets an exception raised by the close turn into
        // a false result as well.
        stream.Close();
        return saved;
    } catch (const std::exception&) {
        return false;
    }
}

// Stores the nested document as one binary block, without background, layout or root records.
void TCustomQXData::DataWriter(fw::TStream& stream)
{
    TQXFOptions& options = GetRootProperties()->QXFOptions;
    bool hadSaveBack = options.Has(qxfoSaveBack);
    // The options belong to the root properties and are shared, so the background is switched off
    // just for this call. The guard restores the option even when the write throws.
    options.Exclude(qxfoSaveBack);
    fw::ScopeGuard restore([&] {
        if (hadSaveBack)
            options.Include(qxfoSaveBack);
    });
    // The returned position is needed by QXFEndBinaryBlock to complete the block, so the document
    // has to be written between the two calls.
    std::int64_t start = QXFBeginBinaryBlock(stream);
    // A document that could not be written whole must not pass for a saved one.
    if (!GetQXData()->SaveQXFToStream(stream, false, 0, nullptr, nullptr, false))
        throw fw::EWriteError(std::string("Error in writing QXF subdocument"));
    QXFEndBinaryBlock(stream, start);
}

} // namespace folian
