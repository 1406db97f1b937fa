// Copying the selection of a formatted document to the clipboard, and the selected text and item that
// copying asks for.

#include "formatting/fmxCQXFData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXUni.h"
#include "items/fmxQXItem.h"
#include "platform/fmxQXClipboard.h"
#include "platform/fmxQXKeyboardFuncs.h"

#include <cstdint>
#include <limits>

namespace folian {

// Puts the selection on the clipboard in several formats, each by its own writer (the methods with
// a trailing underscore) that reports whether its data got there. The public copies first pass the
// call to the chosen document when that is another one, then check the selection, clear the
// clipboard once and run the writers. The writers do not clear it, so their formats add up. `Copy`
// and `CopyDefEx` run them inside one opened clipboard. Text and picture come from the selection
// queries at the end, which redirect to the chosen document in the same way.
TCustomQXFormattedData* TCustomQXFormattedData::ChosenForCopying()
{
    auto* chosen = dynamic_cast<TCustomQXFormattedData*>(GetChosenQXData());
    return chosen != this ? chosen : nullptr;
}

// ---- The copies ----

void TCustomQXFormattedData::Copy(fw::TAlphaColor color, TQXBackgroundProperties* background)
{
    // The chosen document is copied with color 0 and no background; the caller's arguments are not
    // passed on.
    if (TCustomQXFormattedData* chosen = ChosenForCopying()) {
        chosen->Copy(0, nullptr);
        return;
    }
    if (!SelectionExists(true, true))
        return;
    QXClearClipboard();
    if (!QXTryOpenClipboard())
        return;
    fw::Weak<TCustomQXFormattedData> self(this);
    QXCloseClipboardAfter([&] {
        if (TQXDataRootEvents* events = GetRootEvents())
            events->DoCopy();
        // The host's handler may have cleared or freed the document.
        if (!self)
            return;
        CopyQXF_(color, background);
        CopyImage_();
        CopyImageAsMime_();
        CopyTextW_();
        CopyRTF_(color, background);
    });
}

bool TCustomQXFormattedData::CopyDef(fw::TAlphaColor color, TQXBackgroundProperties* background)
{
    return CopyDefEx(color, background).Asked;
}

// `Asked` tells that an option or a host handler wants a copy, even with nothing selected;
// `Copied` tells that a handler was assigned or a writer succeeded. With only `qxoAutoCopyText`
// set, no handler and a picture selected, `Asked` is false and the clipboard keeps its old
// content.
TQXCopyDefResult TCustomQXFormattedData::CopyDefEx(fw::TAlphaColor color, TQXBackgroundProperties* background)
{
    if (TCustomQXFormattedData* chosen = ChosenForCopying())
        return chosen->CopyDefEx(0, nullptr);
    const bool picture = GetSelectedImage() != nullptr;
    const TQXOptions options = GetOptions();
    TQXDataRootEvents* events = GetRootEvents();
    const bool hostCopies = events && events->IsOnCopyAssigned();
    TQXCopyDefResult result;
    result.Asked = (!picture && options.Has(qxoAutoCopyText)) || options.Has(qxoAutoCopyQXF)
        || (!picture && options.Has(qxoAutoCopyUnicodeText)) || options.Has(qxoAutoCopyRTF)
        || options.Has(qxoAutoCopyImage) || hostCopies;
    if (!result.Asked || !SelectionExists(true, true))
        return result;
    QXClearClipboard();
    if (!QXTryOpenClipboard())
        return result;
    // `DoCopy` may free this document, so the closure checks this reference before it calls a
    // writer. The options and flags it uses were read into locals beforehand and describe the
    // state before the event.
    fw::Weak<TCustomQXFormattedData> self(this);
    QXCloseClipboardAfter([&] {
        if (events)
            events->DoCopy();
        // Set before the check below, so the result also counts the host's copy when its handler
        // freed the document.
        result.Copied = hostCopies;
        if (!self)
            return;
        bool put = false;
        // The writer stands left of `||` so that it runs even when `put` is already true; the
        // other order would skip each format after the first success.
        if (options.Has(qxoAutoCopyQXF))
            put = CopyQXF_(color, background) || put;
        // A selected picture goes out in image formats instead of text; the native format and RTF
        // do not depend on this choice.
        if (picture) {
            if (options.Has(qxoAutoCopyImage)) {
                put = CopyImageAsMime_() || put;
                put = CopyImage_() || put;
            }
        } else {
            // Where Unicode text is known everywhere, 8-bit text goes only in its place.
            if (options.Has(qxoAutoCopyText) && (!QXNT || !options.Has(qxoAutoCopyUnicodeText)))
                put = CopyTextA_() || put;
            if (options.Has(qxoAutoCopyUnicodeText))
                put = CopyTextW_() || put;
        }
        if (options.Has(qxoAutoCopyRTF))
            put = CopyRTF_(color, background) || put;
        result.Copied = result.Copied || put;
    });
    // Only the local result is read here, since this object may no longer exist.
    return result;
}

void TCustomQXFormattedData::CopyQXF(fw::TAlphaColor color, TQXBackgroundProperties* background)
{
    if (TCustomQXFormattedData* chosen = ChosenForCopying()) {
        chosen->CopyQXF(0, nullptr);
        return;
    }
    if (!SelectionExists(true, true))
        return;
    QXClearClipboard();
    CopyQXF_(color, background);
}

void TCustomQXFormattedData::CopyRTF(fw::TAlphaColor color, TQXBackgroundProperties* background)
{
    if (TCustomQXFormattedData* chosen = ChosenForCopying()) {
        chosen->CopyRTF(0, nullptr);
        return;
    }
    if (!SelectionExists(true, true))
        return;
    QXClearClipboard();
    CopyRTF_(color, background);
}

void TCustomQXFormattedData::CopyTextW()
{
    if (TCustomQXFormattedData* chosen = ChosenForCopying()) {
        chosen->CopyTextW();
        return;
    }
    if (!SelectionExists(true, true))
        return;
    QXClearClipboard();
    CopyTextW_();
}

void TCustomQXFormattedData::CopyTextA()
{
    if (TCustomQXFormattedData* chosen = ChosenForCopying()) {
        chosen->CopyTextA();
        return;
    }
    if (!SelectionExists(true, true))
        return;
    QXClearClipboard();
    CopyTextA_();
}

bool TCustomQXFormattedData::CopyImage()
{
    if (TCustomQXFormattedData* chosen = ChosenForCopying())
        return chosen->CopyImage();
    if (!SelectionExists(true, true))
        return false;
    QXClearClipboard();
    // Both writers run before the results are combined; calling them inside the `||` would leave
    // out the second format when the first succeeds.
    const bool asBitmap = CopyImage_();
    const bool asMime = CopyImageAsMime_();
    return asBitmap || asMime;
}

// ---- The writers ----

bool TCustomQXFormattedData::CopyQXF_(fw::TAlphaColor color, TQXBackgroundProperties* background)
{
    // The block: the 32-bit little-endian length of the native-format bytes, then those bytes.
    TQXMemoryStream stream;
    // Reserves the length field, which is filled in below because the length is known only after
    // saving.
    const std::uint8_t lengthField[4] = {};
    stream.WriteBuffer(lengthField, sizeof lengthField);
    // An exception counts as a failed save, so a partly written block does not reach the
    // clipboard.
    try {
        if (!SaveQXFToStream(stream, true, color, background, nullptr, true))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // The field does not count its own four bytes. A length that does not fit in 32 bits is
    // refused rather than cut off.
    const std::int64_t length = stream.Size() - 4;
    if (length > std::numeric_limits<std::uint32_t>::max())
        return false;
    // Writes the lowest byte first whatever the byte order of the machine: a length of 300 becomes
    // 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        stream.Memory()[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(length) >> (8 * i));
    return QXSetDataToClipboard(qxcbfQXF, stream);
}

bool TCustomQXFormattedData::CopyTextW_()
{
    // The public copies ask with true as the first argument, so a selection that passed there can
    // still be turned down here; then this format is left out.
    if (!SelectionExists(false, true))
        return false;
    return QXSetTextToClipboardW(GetSelTextW(false), qxcbfTextW);
}

bool TCustomQXFormattedData::CopyTextA_()
{
    if (!SelectionExists(false, true))
        return false;
    // Converts with the code page of the keyboard, whereas `GetSelTextA` converts with
    // `GetDefaultCodePage`.
    return QXSetTextToClipboardA(QXU_UnicodeToAnsi(QXGetKeyboardCodePage(), GetSelTextW(true)), qxcbfTextA);
}

bool TCustomQXFormattedData::CopyImage_()
{
    TQXGraphicFM* graphic = GetSelectedImage();
    return graphic && QXSetBitmapToClipboard(graphic);
}

bool TCustomQXFormattedData::CopyImageAsMime_()
{
    TQXGraphicFM* graphic = GetSelectedImage();
    return graphic && QXSetGraphicToClipboardAsMime(graphic, true);
}

// ---- The selected text and item ----

TQXUnicodeString TCustomQXFormattedData::GetSelTextW(bool forANSI)
{
    if (TCustomQXFormattedData* chosen = ChosenForCopying())
        return chosen->GetSelTextW(forANSI);
    // An empty string stands for no selection as well as for a failed save, so callers cannot tell
    // the two apart.
    if (!SelectionExists(false, true))
        return {};
    TQXMemoryStream stream;
    try {
        if (!SaveTextToStreamW({}, stream, 80, true, true, forANSI, false, true))
            return {};
    } catch (const std::exception&) {
        return {};
    }
    // Writing moved the position past the text, so it goes back to the start before the stream is
    // read.
    stream.SetPosition(0);
    return QXU_UnicodeStreamToUnicodeString(stream);
}

TQXAnsiString TCustomQXFormattedData::GetSelTextA()
{
    return QXU_UnicodeToAnsi(GetDefaultCodePage(), GetSelTextW(true));
}

// Returns the one item that the range covers whole, or -1 when there is none or more than one. The
// range may begin at the end of the item before and stop at the start of the item after. For
// example, if item 2 ends at offset 6 and item 4 starts at offset 1, the range (2, 6) to (4, 1)
// gives 3.
int TCustomQXFormattedData::DoGetSingleSelectedItem(int startNo, int startOffs, int endNo, int endOffs)
{
    const int count = GetItemCount();
    if (startNo < 0 || endNo < startNo || endNo >= count)
        return -1;
    // Only offsets count: the empty positions at the end of the item before and at the start of the
    // item after do not widen the selection.
    const auto before = [this](int itemNo) { return GetOffsBeforeItem(itemNo); };
    const auto after = [this](int itemNo) { return GetOffsAfterItem(itemNo); };
    if (startNo == endNo)
        return startOffs <= before(startNo) && endOffs >= after(startNo) ? startNo : -1;
    if (endNo == startNo + 1) {
        // The start item is not covered from its beginning, so only the end item can be the
        // answer, provided that nothing of the start item is inside.
        if (startOffs > before(startNo))
            return startOffs >= after(startNo) && endOffs >= after(endNo) ? endNo : -1;
        // The first test matters for an end item whose two limits are equal: it lies wholly inside
        // the range too, so there are two items and the answer is -1.
        return endOffs < after(endNo) && endOffs <= before(endNo) ? startNo : -1;
    }
    if (endNo == startNo + 2)
        return startOffs >= after(startNo) && endOffs <= before(endNo) ? startNo + 1 : -1;
    // A wider range has at least two whole items between its ends.
    return -1;
}

// On success `qxData` is the document that holds the item, which need not be this one, so `itemNo`
// is valid only together with it. On failure they are null and -1.
bool TCustomQXFormattedData::GetSingleSelectedItem(TCustomQXFormattedData*& qxData, int& itemNo)
{
    qxData = nullptr;
    itemNo = -1;
    if (TCustomQXFormattedData* chosen = ChosenForCopying())
        return chosen->GetSingleSelectedItem(qxData, itemNo);
    int startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
    GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    itemNo = DoGetSingleSelectedItem(startNo, startOffs, endNo, endOffs);
    if (itemNo < 0)
        return false;
    qxData = this;
    return true;
}

TQXGraphicFM* TCustomQXFormattedData::GetSelectedImage()
{
    TCustomQXFormattedData* qxData = nullptr;
    int itemNo = -1;
    if (!GetSingleSelectedItem(qxData, itemNo))
        return nullptr;
    return qxData->GetItem(itemNo)->AsImage();
}

} // namespace folian
