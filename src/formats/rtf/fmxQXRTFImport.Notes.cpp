// Notes, text boxes, headers and footers: each is a document of its own, which becomes current while its
// content is read. A nested document's context is saved on a stack; a header or footer saves the context
// that it interrupted, which may be a cell or a note, and returns to it.

#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXNote.h"
#include "document/fmxQXSidenote.h"
#include "items/fmxQXFloatingBox.h"
#include "items/fmxQXFloatingPos.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

// Types without a counterpart, the main text among them, give no value, which GetHFQXData turns
// into a null document.
std::optional<TQXFullHeaderFooterType> GetFullHeaderFooterType(TQXRTFHeaderFooterType hfType)
{
    switch (hfType) {
    case rtf_hf_Header:
        return qxfhftNormalHeader;
    case rtf_hf_Footer:
        return qxfhftNormalFooter;
    case rtf_hf_HeaderL:
        return qxfhftEvenPagesHeader;
    case rtf_hf_FooterL:
        return qxfhftEvenPagesFooter;
    case rtf_hf_HeaderF:
        return qxfhftFirstPageHeader;
    case rtf_hf_FooterF:
        return qxfhftFirstPageFooter;
    default:
        return std::nullopt;
    }
}

/// Replaces item `itemNo` of `data` by `item`, which takes its text and place.
void ReplaceItem(TCustomQXData* data, int itemNo, fw::Owned<TCustomQXItemInfo> item, TQXLoadFormat format)
{
    // The old item goes before the new one is inserted at the same index, so the items around it
    // keep their numbers. Callers must have copied what they need from the old item, and must not
    // use pointers to it afterwards.
    item->BeforeLoading(format);
    data->DeleteItems(itemNo, 1);
    TQXUnicodeString text;
    data->InsertQXFItem(itemNo, text, std::move(item));
    data->DoOnAddSpecialItem(itemNo);
}

/// The box's size, border, padding and background as the document gives them (lengths in EMU).
void AssignBoxProperties(TQXBoxProperties& box, const TQXRTFBoxProperties& source, TQXStyle& style)
{
    TQXBoxBorder& border = *box.Border();
    const TQXStyleLength a = style.EMUToUnits(source.BorderWidthEMU);
    border.InternalWidth = style.StandardPixelsToUnits(1);
    // Divides the total width `a` among lines and gaps, where `parts` counts line widths and a
    // thick line counts as two. Double with 9 gives w = 3 and a gap of 3; triple with 10 gives w =
    // 2 and gaps of 2; the thick kinds with 8 give w = 2 and a gap of 8 - 6 = 2. Lines and gaps
    // are at least 1, so a very thin border comes out wider than `a`.
    auto split = [&](TQXBorderStyle kind, int parts, int gaps) {
        border.Style = kind;
        if (a == 0) {
            border.Width = border.InternalWidth = 0;
            return;
        }
        const int w = std::max(fw::Round(double(a) / (parts + gaps)), 1);
        border.Width = w;
        border.InternalWidth
            = gaps == 2 ? std::max(fw::Round((a - 3.0 * w) / 2), 1) : std::max(a - (parts == 2 ? 2 : 3) * w, 1);
    };
    switch (source.BorderType) {
    case qxrtfbbtNone:
        border.Style = qxbNone;
        border.Width = 0;
        break;
    case qxrtfbbtSingle:
        border.Style = qxbSingle;
        border.Width = a;
        break;
    case qxrtfbbtDouble:
        split(qxbDouble, 2, 1);
        break;
    case qxrtfbbtTriple:
        split(qxbTriple, 3, 2);
        break;
    case qxrtfbbtThickInside:
        split(qxbThickInside, 3, 1);
        break;
    case qxrtfbbtThickOutside:
        split(qxbThickOutside, 3, 1);
        break;
    }
    border.Color = source.BorderColor;
    TQXRect& offsets = *border.BorderOffsets();
    offsets.Left = style.EMUToUnits(source.PaddingLeftEMU);
    offsets.Top = style.EMUToUnits(source.PaddingTopEMU);
    offsets.Right = style.EMUToUnits(source.PaddingRightEMU);
    offsets.Bottom = style.EMUToUnits(source.PaddingBottomEMU);
    box.Background()->Color = source.Color;
    // The background reaches as far as the border, so it takes the same offsets.
    box.Background()->BorderOffsets()->Assign(&offsets);
    box.WidthType = TQXBoxWidthType(source.WidthType);
    // Only an absolute size is a length in EMU. Relative sizes are copied as they are, and
    // converting them would spoil their value; an automatic height is stored as 0.
    if (box.WidthType == qxbwtAbsolute)
        box.Width = style.EMUToUnits(source.Width);
    else
        box.Width = source.Width;
    box.HeightType = TQXBoxHeightType(source.HeightType);
    box.Height = box.HeightType == qxbhtAbsolute ? style.EMUToUnits(source.Height)
        : box.HeightType == qxbhtAuto            ? 0
                                                 : source.Height;
    box.VAlign = source.VAlign;
}

/// The box's anchors, alignments and offsets as the document gives them.
void AssignBoxPosition(TQXBoxPosition& position, const TQXRTFBoxPosition& source, TQXStyle& style)
{
    // These casts go by numeric value, so the reader's enumerations and those of the box position
    // must list their values in the same order.
    position.HorizontalAnchor = TQXHorizontalAnchor(source.HorizontalAnchor);
    position.VerticalAnchor = TQXVerticalAnchor(source.VerticalAnchor);
    position.HorizontalPositionKind = TQXFloatPositionKind(source.HorizontalPositionKind);
    position.VerticalPositionKind = TQXFloatPositionKind(source.VerticalPositionKind);
    position.HorizontalAlignment = TQXFloatHorizontalAlignment(source.HorizontalAlignment);
    position.VerticalAlignment = TQXFloatVerticalAlignment(source.VerticalAlignment);
    position.PositionInText = TQXFloatPositionInText(source.PositionInText);
    position.RelativeToCell = source.RelativeToCell;
    auto offset = [&](TQXRTFFloatPositionKind kind, int value) {
        // An aligned box has no offset, an absolute one has a length to convert, and the remaining
        // kinds carry a relative value that is passed on unchanged.
        return kind == qxrtffpkAlignment ? 0 : kind == qxrtffpkAbsPosition ? style.EMUToUnits(value) : value;
    };
    position.HorizontalOffset = offset(source.HorizontalPositionKind, source.HorizontalOffset);
    position.VerticalOffset = offset(source.VerticalPositionKind, source.VerticalOffset);
}

} // namespace

// Null when the type has no counterpart, when there is no root document, or when the root has no
// such header or footer; ReaderHeaderFooter then reports the part as unsupported.
TCustomQXData* TQXRTFReaderProperties::GetHFQXData(TQXRTFHeaderFooterType hfType) const
{
    const auto kind = GetFullHeaderFooterType(hfType);
    TQXDataRootProperties* root = QXData ? QXData->GetRootProperties() : nullptr;
    return kind && root ? root->GetHeaderFooter(*kind) : nullptr;
}

// Looks at the innermost document only, not at those saved on the stack.
bool TQXRTFReaderProperties::CurrentIsNoteData() const
{
    return dynamic_cast<TQXNoteData*>(CurrentQXData) != nullptr;
}

// Makes a nested document current; PopSubData undoes it. The paragraph style templates are saved
// but stay in force, while marker and cell positions are cleared, because they are indexes into
// the outer document and would point at wrong items in the new one.
void TQXRTFReaderProperties::PushSubData(TCustomQXData* qxData)
{
    SubDataList.push_back({CurrentQXData, FQXStyle, LastMarkerIndex, -1, nullptr, FRTFParaStyleTemplate,
        FParaStyleTemplate, CurrentRow, CurrentCol});
    CurrentQXData = qxData;
    FQXStyle = qxData->GetQXStyle();
    LastMarkerIndex = -1;
    CurrentRow = -1;
    CurrentCol = -1;
}

void TQXRTFReaderProperties::PopSubData()
{
    // Entries below FHeaderFooterBase belong to the text that a header or footer interrupted. If
    // two documents were open when the header began, the base is 2 and a stray end inside the
    // header cannot close them.
    if (SubDataList.size() <= FHeaderFooterBase)
        return;
    CurrentQXData->MassSimpleConcateAll();
    // Copied, not referenced, since the entry is gone after pop_back.
    const TSubData saved = SubDataList.back();
    SubDataList.pop_back();
    CurrentQXData = saved.QXData;
    FQXStyle = saved.Style;
    LastMarkerIndex = saved.LastMarkerIndex;
    FRTFParaStyleTemplate = saved.RTFParaStyleTemplate;
    FParaStyleTemplate = saved.ParaStyleTemplate;
    CurrentRow = saved.Row;
    CurrentCol = saved.Col;
}

// Notes

void TQXRTFReaderProperties::InsertNoteReference(TQXRTFPosition position)
{
    position = AdjustPosition(position);
    const int paraNo = ReturnParaNo(position);
    // A style may be waiting from a mark that was already read as text; otherwise it is worked out
    // from the current formatting. It is cleared after use, so that it serves one reference only.
    if (NoteCharTextStyleNo < 0) {
        TQXUnicodeString symbolFontName;
        NoteCharTextStyleNo = ReturnStyleNo(true, paraNo, symbolFontName);
    }
    auto item = fw::Make<TQXNoteReferenceItemInfo>(CurrentQXData, NoteCharTextStyleNo);
    NoteCharTextStyleNo = -1;
    item->ParaNo = paraNo;
    InsertNonTextItem(std::move(item), position, true);
}

void TQXRTFReaderProperties::ReaderNoteText(fw::TObject* /*sender*/, fw::UnicodeView text)
{
    // Kept until the next note starts, which uses it as the mark unless the document has a mark of
    // its own.
    NextNoteFormatString = TQXUnicodeString(text);
}

void TQXRTFReaderProperties::ReaderNote(fw::TObject* /*sender*/, TQXRTFNoteEventType what, TQXRTFPosition position)
{
    // The reference waits in the document that is current, as its last item there (or the item before
    // the insertion point of the root document); anything else is no longer waiting.
    auto waitingReference = [&]() -> int {
        // The index means something only together with the document it was taken in, so both are
        // checked.
        if (LastNoteRefIndex < 0 || LastNoteRefData != CurrentQXData)
            return -1;
        // In the root document the reader inserts before the text that follows the insertion
        // point, so with an InsertPoint of 5 the newest item is number 4. Elsewhere it appends,
        // and the newest item is the last.
        const int expected = CurrentQXData == QXData ? InsertPoint - 1 : CurrentQXData->GetItemCount() - 1;
        if (LastNoteRefIndex != expected || expected < 0
            || !dynamic_cast<TQXNoteReferenceItemInfo*>(CurrentQXData->GetItem(expected)))
            return -1;
        return expected;
    };
    switch (what) {
    case rtf_ne_Character:
        InsertNoteReference(position);
        break;
    case rtf_ne_Start: {
        TQXUnicodeChar mark = 0;
        int refIndex = waitingReference();
        if (refIndex < 0) {
            // The document's own mark arrived as text: it becomes the note's mark.
            int styleNo = -1;
            // The character leaves the text and a reference item is put in its place, in the same
            // text style. The search is then repeated to get the index of the new item.
            ExtractLastChar(mark, styleNo);
            NoteCharTextStyleNo = styleNo;
            InsertNoteReference(rtf_ts_ContinuePara);
            refIndex = waitingReference();
        }
        // Without a reference there is nothing to attach a note to. The pending text is dropped,
        // or it would turn up as the mark of the next note.
        if (refIndex < 0) {
            NextNoteFormatString.clear();
            break;
        }
        TCustomQXData* holder = CurrentQXData;
        auto* reference = holder->GetItem(refIndex);
        // Each note starts as a footnote, because the document may say only later that it is an
        // endnote; rtf_ne_EndNote then exchanges the item.
        auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), holder, 0, 1, false);
        note->Assign(reference);
        note->FormatString = mark != 0 ? TQXUnicodeString(1, mark) : NextNoteFormatString;
        NextNoteFormatString.clear();
        note->Tag = reference->Tag;
        // The pointer is taken before the note is moved into the holder, which leaves `note`
        // empty.
        TCustomQXData* noteData = note->Document();
        ReplaceItem(holder, refIndex, std::move(note), FDocFormat);
        PushSubData(noteData);
        // PushSubData enters -1; the real index lets rtf_ne_EndNote find the item to exchange.
        // Text boxes keep the -1 and are never taken for notes.
        SubDataList.back().NoteIndex = refIndex;
        LastNoteRefIndex = -1;
        LastNoteRefData = nullptr;
        break;
    }
    case rtf_ne_EndNote: {
        if (!CurrentIsNoteData() || SubDataList.size() <= FHeaderFooterBase || SubDataList.back().NoteIndex < 0)
            break;
        TSubData& context = SubDataList.back();
        TCustomQXData* holder = context.QXData;
        auto* footnote = dynamic_cast<TQXFootnoteItemInfo*>(holder->GetItem(context.NoteIndex));
        // The item at the saved index must still be the footnote whose document is being read;
        // otherwise the exchange is left out.
        if (!footnote || footnote->Document() != CurrentQXData)
            break;
        auto endnote = QXCreateNoteEx(fw::ClassOf<TQXEndnoteItemInfo>(), holder, 0, 1, false);
        endnote->Assign(footnote);
        endnote->Tag = footnote->Tag;
        endnote->SeqName = QXEndnoteSeqName;
        // What was read before the note turned out to be an endnote moves along.
        TCustomQXData* endnoteData = endnote->Document();
        // The content has to move before ReplaceItem removes the footnote together with its
        // document.
        endnoteData->DrainFrom(footnote->Document());
        ReplaceItem(holder, context.NoteIndex, std::move(endnote), FDocFormat);
        // The document that was current no longer exists, so reading goes on in the endnote's. The
        // stack entry stays valid, because holder and index are the same.
        CurrentQXData = endnoteData;
        FQXStyle = endnoteData->GetQXStyle();
        LastNoteRefIndex = -1;
        LastNoteRefData = nullptr;
        break;
    }
    case rtf_ne_End: {
        if (!CurrentIsNoteData() || SubDataList.size() <= FHeaderFooterBase)
            break;
        PopSubData();
        LastNoteRefIndex = -1;
        LastNoteRefData = nullptr;
        // Once the outer document is current again, the finished note is its newest item: the one
        // before the insertion point in the root document, or else the last.
        const int itemNo = CurrentQXData == QXData ? InsertPoint - 1 : CurrentQXData->GetItemCount() - 1;
        CurrentQXData->AfterReadNote(CurrentQXData, itemNo);
        break;
    }
    }
}

void TQXRTFReaderProperties::ReaderTextBox(
    fw::TObject* /*sender*/, TQXTextBoxEventType what, TQXRTFPosition position, TQXRTFTextBox* textBoxProperties)
{
    if (what == rtf_tbe_Start) {
        auto box = QXCreateNoteEx(fw::ClassOf<TQXTextBoxItemInfo>(), CurrentQXData, 0, 1, true);
        position = AdjustPosition(position);
        box->ParaNo = ReturnParaNo(position);
        // Sizes and positions are converted with the style of the surrounding document, so this
        // has to come before PushSubData replaces FQXStyle.
        if (auto* textBox = dynamic_cast<TQXTextBoxItemInfo*>(box.get()); textBox && textBoxProperties) {
            AssignBoxProperties(*textBox->BoxProperties(), textBoxProperties->BoxProperties, *FQXStyle);
            AssignBoxPosition(*textBox->BoxPosition(), textBoxProperties->BoxPosition, *FQXStyle);
        }
        // Taken before the move, as the box is handed over to the document on the next line.
        TCustomQXData* boxData = box->Document();
        InsertNonTextItem(std::move(box), position, false);
        PushSubData(boxData);
        return;
    }
    // Any event other than the start closes the box, provided that a nested document is current
    // and was opened within the current header or footer.
    if (!CurrentIsNoteData() || SubDataList.size() <= FHeaderFooterBase)
        return;
    PopSubData();
    const int itemNo = CurrentQXData == QXData ? InsertPoint - 1 : CurrentQXData->GetItemCount() - 1;
    CurrentQXData->AfterReadNote(CurrentQXData, itemNo);
}

// Headers and footers

void TQXRTFReaderProperties::ReaderHeaderFooter(
    fw::TObject* /*sender*/, TQXRTFHeaderFooterType hfType, bool starting, bool& supported)
{
    supported = false;
    if (starting) {
        // A header that begins inside another header or footer is refused, since there is room for
        // one interrupted context only.
        if (TCustomQXData* hf = GetHFQXData(hfType); hf && HFType == rtf_hf_MainText) {
            FBeforeHeaderFooter = TSubData{CurrentQXData, FQXStyle, LastMarkerIndex, -1, nullptr, FRTFParaStyleTemplate,
                FParaStyleTemplate, CurrentRow, CurrentCol};
            // The interrupted context is kept apart from the stack, and everything now on the
            // stack is put out of reach of PopSubData until the header ends.
            FHeaderFooterBase = SubDataList.size();
            CurrentQXData = hf;
            // What the header or footer held before is replaced, not added to.
            hf->Clear();
            supported = true;
            HFType = hfType;
            CurrentRow = -1;
            CurrentCol = -1;
            LastMarkerIndex = -1;
        }
    } else if (HFType != rtf_hf_MainText) {
        // What the header or footer left open ends with it.
        while (SubDataList.size() > FHeaderFooterBase) {
            // An open table is closed by TableEnd, so that its own state is finished as well;
            // notes and text boxes only need their context restored. Each round has to take an
            // entry off the stack for the loop to end.
            if (SubDataList.back().Table)
                TableEnd(qxf_tbl_TableForcedEnd);
            else
                PopSubData();
        }
        // Lowered only after the loop, which needs the base to know where to stop.
        FHeaderFooterBase = 0;
        CurrentQXData->MassSimpleConcateAll();
        if (FBeforeHeaderFooter) {
            CurrentQXData = FBeforeHeaderFooter->QXData;
            LastMarkerIndex = FBeforeHeaderFooter->LastMarkerIndex;
            FRTFParaStyleTemplate = FBeforeHeaderFooter->RTFParaStyleTemplate;
            FParaStyleTemplate = FBeforeHeaderFooter->ParaStyleTemplate;
            CurrentRow = FBeforeHeaderFooter->Row;
            CurrentCol = FBeforeHeaderFooter->Col;
            FBeforeHeaderFooter.reset();
        } else
            CurrentQXData = QXData;
        // From here on ListMap gives the main text's map again, and the next header or footer can
        // start.
        HFType = rtf_hf_MainText;
    }
    // Serves both directions, and also the case where nothing changed: the style sheet always
    // follows the current document, so the saved one is not needed here.
    FQXStyle = CurrentQXData->GetQXStyle();
}

void TQXRTFReaderProperties::SetHeader(TCustomQXData* header, TQXHFType headerType)
{
    // Does nothing without an owner document or without root properties.
    if (TQXDataRootProperties* root = FOwnerData ? FOwnerData->GetRootProperties() : nullptr)
        root->SetHeader(header, headerType);
}

void TQXRTFReaderProperties::SetFooter(TCustomQXData* footer, TQXHFType footerType)
{
    if (TQXDataRootProperties* root = FOwnerData ? FOwnerData->GetRootProperties() : nullptr)
        root->SetFooter(footer, footerType);
}

} // namespace folian
