// The native-format reader: cuts the stream into lines, reads each header line, hands body lines to the
// records and items, and inserts the items that the records make. A malformed stream stops the read with
// false and keeps what was inserted so far; nothing raises to the caller.

#include "document/fmxCQXData.Qxf.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "document/fmxQXFSwitches.h"
#include "document/fmxQXLayoutInfo.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXBack.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXFMisc.Styles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

namespace folian {

namespace {

/// Reads nested in the current one (notes, cells, extra documents); 0 for the outermost read.
thread_local int QxfReadDepth = 0;
/// The style sheets of the reads in progress, outermost first.
thread_local std::vector<const TQXStyle*> QxfSheetsInRead;

/// Any failure of the read: caught at the reader's end, which then answers false.
struct TQXFAbort { };

[[noreturn]] void Abort()
{
    throw TQXFAbort();
}

/// The absolute root's `qxstNoStyleTemplateAdjustment`, set until the guard goes.
[[nodiscard]] auto WithoutStyleTemplateAdjustment(TCustomQXData& data)
{
    TQXStates& rootState = data.GetAbsoluteRootData()->State;
    const bool had = rootState.Has(qxstNoStyleTemplateAdjustment);
    rootState.Include(qxstNoStyleTemplateAdjustment);
    return fw::ScopeGuard([&rootState, had] {
        if (!had)
            rootState.Exclude(qxstNoStyleTemplateAdjustment);
    });
}

bool IsRecordCode(int kind)
{
    return kind == qxfrCheckpoint || kind == qxfrOldBackground || kind == qxfrExtraData || kind == qxfrBackground;
}

/// Items that own a document of notes or box text, read with the item.
bool IsNoteKind(int kind)
{
    return kind == qxikFootnote || kind == qxikEndnote || kind == qxikSidenote || kind == qxikTextBox;
}

/// Items whose associated text style must name a style: tabs, and labels with the items derived from them,
/// but for the text box, which has none (-1) whatever its record says.
bool NeedsAssociatedStyle(int kind)
{
    return kind == qxikTab || (kind <= qxikLabel && kind >= qxikTableOfContents && kind != qxikTextBox);
}

/// The whole rest of a stream, cut into lines as the read modes say.
class TQXFLineReader {
public:
    explicit TQXFLineReader(fw::ByteView buffer) : Buffer(buffer) { }

    bool AtEnd() const { return Pos >= Buffer.size(); }
    std::size_t Position() const { return Pos; }
    std::size_t Size() const { return Buffer.size(); }

    /// The next line; false when a binary block runs past the data.
    bool ReadCurrentLine(TQXFReadMode mode, fw::ByteView& line);
    /// Steps over the end of the line; false when an expected CR LF is missing.
    bool SkipCurrentLineTail(TQXFReadMode& mode);

private:
    fw::ByteView Buffer;
    std::size_t Pos = 0;

    char16_t UnitAt(std::size_t pos) const
    {
        return static_cast<char16_t>(
            static_cast<unsigned char>(Buffer[pos]) | (static_cast<unsigned char>(Buffer[pos + 1]) << 8));
    }
};

bool TQXFLineReader::ReadCurrentLine(TQXFReadMode mode, fw::ByteView& line)
{
    std::size_t rest = Buffer.size() - Pos;
    if (mode == rmBinary) {
        if (rest < 4)
            return false;
        auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(Buffer[Pos + i])); };
        auto length = static_cast<std::int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
        if (length < 0 || static_cast<std::size_t>(length) > rest - 4)
            return false;
        line = Buffer.substr(Pos + 4, static_cast<std::size_t>(length));
        Pos += 4 + static_cast<std::size_t>(length);
        return true;
    }
    std::size_t end = Pos;
    if (mode == rmUnicode) {
        while (end + 1 < Buffer.size()) {
            char16_t unit = UnitAt(end);
            if (unit == 0x2029 || unit == 0)
                break;
            end += 2;
        }
    } else {
        while (end < Buffer.size() && Buffer[end] != '\r' && Buffer[end] != '\n' && Buffer[end] != '\0')
            ++end;
    }
    line = Buffer.substr(Pos, end - Pos);
    Pos = end;
    return true;
}

bool TQXFLineReader::SkipCurrentLineTail(TQXFReadMode& mode)
{
    auto skipUnit = [&] {
        if (Pos + 1 < Buffer.size() && UnitAt(Pos) == 0x2029)
            Pos += 2;
    };
    auto skipCRLF = [&] {
        if (Buffer.substr(Pos, 2) != "\r\n")
            return false;
        Pos += 2;
        return true;
    };
    switch (mode) {
    case rmText:
        if (Pos < Buffer.size() && Buffer[Pos] == '\r')
            ++Pos;
        if (Pos < Buffer.size() && Buffer[Pos] == '\n')
            ++Pos;
        return true;
    case rmBeforeBinary:
        mode = rmBinary;
        return skipCRLF();
    case rmBeforeUnicode:
        mode = rmUnicode;
        return skipCRLF();
    case rmUnicode:
        skipUnit();
        return true;
    case rmAfterUnicode:
        skipUnit();
        mode = rmText;
        return true;
    case rmBinary:
        mode = rmText;
        return true;
    }
    return true;
}

/// The state of one call of the reader.
class TQXFReader {
public:
    TQXFReader(TCustomQXData& data, TQXFReadContext& context, int& index, int aParaNo, bool appendMode, bool editFlag,
        int& nonFirstItemsAdded, bool& fullReformat)
        : Data(data)
        , C(context)
        , H(context.Header)
        , Insert(index)
        , AParaNo(aParaNo)
        , AppendMode(appendMode)
        , EditFlag(editFlag)
        , NonFirstItemsAdded(nonFirstItemsAdded)
        , FullReformat(fullReformat)
    {
    }

    TCustomQXData& Data;
    TQXFReadContext& C;
    TQXFHeader& H;
    int& Insert; ///< The insertion point.
    int Index = 0; ///< The index of the first item inserted.
    int AParaNo;
    bool AppendMode;
    bool EditFlag;
    int& NonFirstItemsAdded;
    bool& FullReformat;
    bool FirstTime = true;
    TQXCPInfo* PrevCP = nullptr;
    TQXCPInfo* PendingCP = nullptr;
    /// The checkpoint given to the first item of an edit-mode read itself, not yet linked into the document.
    TQXCPInfo* HandedCP = nullptr;
    TQXFReadState ReadState = rstHeader;

    /// Reads every line; false when the buffer ends inside a record. A malformed line aborts.
    bool ReadBuffer(fw::ByteView buffer, const std::function<void(std::size_t, std::size_t)>& progress);
    void QXFReadHeader(fw::ByteView line);
    void InsertQXFHeaderData(TQXUnicodeString name);
    void AddMarkerParagraphText();

private:
    TQXStyle& Style() const { return C.Style; }
    // The steps of reading a header line, in the order of its fields.
    /// The version line: version, subversion and whether strings are UTF-8.
    void ReadVersion(const char*& p);
    /// The item of a header that is no record of the reader's own.
    void MakeHeaderItem();
    /// The item options (from version 1.2), the reading type, the tag and the kind of extra data.
    void ReadHeaderOptionsAndTag(const char*& p);
    /// What follows for backgrounds and checkpoints, or the item's own fields.
    void ReadHeaderTail(const char*& p);
    /// Whether the data lines are read, skipped or not there.
    void ChooseDataReading();
    void ReadData(fw::ByteView line);
    void Skip();
    TQXUnicodeString GetTextForTextItem(fw::ByteView line);
    /// The paragraph style of the record's items: its own, or the one of the paragraph they continue.
    int ReadParaNo() const;
    int EffectiveTextStyle(const TCustomQXItemInfo& item, int paraNo) const;
    /// The effective text style adjusted to the paragraph's style template, as the item will be drawn.
    int TemplateTextStyle(const TCustomQXItemInfo& item) const;
    void CheckTextStyle(bool nameUsed);
    void CheckParaStyle(bool nameUsed);
    bool PrepareNonText(TCustomQXItemInfo& item);
    void TakePendingCheckpoint(TCustomQXItemInfo& item);
    void DropPendingCheckpoint();
    /// Frees the checkpoint handed to a first item that did not go in; `item` is that item, or null when it
    /// is gone.
    void ReleaseHandedCheckpoint(TCustomQXItemInfo* item);
    void InsertFirstItem(fw::Owned<TCustomQXItemInfo> item, TQXUnicodeString& name, int rememberedListNo,
        TCustomQXItemInfo*& inserted, int& itemNo);
    void InsertItem(fw::Owned<TCustomQXItemInfo> item, TQXUnicodeString name);
};

bool TQXFReader::ReadBuffer(fw::ByteView buffer, const std::function<void(std::size_t, std::size_t)>& progress)
{
    TQXFLineReader lines(buffer);
    while (!lines.AtEnd()) {
        std::size_t before = lines.Position();
        fw::ByteView line;
        if (!lines.ReadCurrentLine(C.ReadMode, line))
            Abort();
        switch (ReadState) {
        case rstHeader:
            QXFReadHeader(line);
            break;
        case rstData:
            ReadData(line);
            break;
        case rstSkip:
            Skip();
            break;
        }
        if (!lines.SkipCurrentLineTail(C.ReadMode))
            Abort();
        // A line that consumed nothing (a NUL, a zero code unit) would be read again for ever.
        if (lines.Position() == before)
            Abort();
        if (progress)
            progress(lines.Position(), lines.Size());
    }
    return ReadState == rstHeader;
}

void TQXFReader::QXFReadHeader(fw::ByteView line)
{
    std::string text(line);
    const char* p = text.c_str();
    H.DataRead = 0;
    H.AssociatedTextStyleNameUsed = false;
    H.Item.reset();
    bool textNameUsed = false;
    if (!QXFReadTextStyle(Style(), p, H.StyleNo, H.UTF8Strings, textNameUsed))
        Abort();
    if (H.StyleNo == qxfrVersion) {
        ReadVersion(p);
        return;
    }
    bool paraNameUsed = false;
    if (!QXFReadIntegerA(p, H.DataCount) || H.DataCount < 0)
        Abort();
    if (!QXFReadParaStyle(Style(), p, H.ParaNo, H.UTF8Strings, paraNameUsed))
        Abort();
    MakeHeaderItem();
    ReadHeaderOptionsAndTag(p);
    if (H.Item && H.StyleNo >= 0)
        CheckTextStyle(textNameUsed);
    if (H.Item && H.ParaNo != -1)
        CheckParaStyle(paraNameUsed);
    ReadHeaderTail(p);
    ChooseDataReading();
}

void TQXFReader::ReadVersion(const char*& p)
{
    H.DataCount = 0;
    if (!QXFReadIntegerA(p, H.Version) || !QXFReadIntegerA(p, H.SubVersion))
        Abort();
    int mode = 0;
    if (*p && QXFReadIntegerA(p, mode)) {
        H.UTF8Strings = mode > 0;
        H.UTF8Complete = mode > 1;
    }
}

void TQXFReader::MakeHeaderItem()
{
    if (IsRecordCode(H.StyleNo))
        return;
    H.Item = CreateFolianItem(H.StyleNo, &Data);
    if (H.Item) {
        C.StyleRefsRead = true;
        if (H.StyleNo >= 0)
            H.Item->ItemOptions.Exclude(qxioUnicode);
        H.Item->BeforeLoading(qxlfQXF);
    }
}

void TQXFReader::ReadHeaderOptionsAndTag(const char*& p)
{
    if (H.Version >= 1 && H.SubVersion >= 2) {
        int options = 0;
        if (!QXFReadIntegerA(p, options))
            Abort();
        if (H.Item) {
            H.Item->ItemOptions = QXIntToItemOptions(options);
            if (H.StyleNo < 0)
                H.Item->ItemOptions.Include(qxioUnicode);
        }
    }
    TQXTag tag;
    bool quotedTags = H.Version > 1 || H.SubVersion > 2;
    if (!QXFReadIntegerA(p, H.ReadType)
        || !QXFReadTag(
            p, Data.GetOptions().Has(qxoTagsArePChars), quotedTags, tag, H.UTF8Strings, Style().DefCodePage()))
        Abort();
    if (H.StyleNo == qxfrExtraData) {
        if (!QXFReadIntegerA(p, H.ExtraValue))
            Abort();
        if (H.ExtraValue == qxfxDocParameters && C.Loading && C.Options.Has(qxfoLoadDocProperties)) {
            TQXDocParameters* params = Data.GetDocParameters();
            if (!params && Data.GetRootProperties()->IsDocParametersAssigned())
                params = Data.GetRootProperties()->GetDocParameters();
            if (params)
                params->Reset();
        }
    }
    if (H.StyleNo == qxfrCheckpoint)
        H.CheckPointTag = tag;
    else if (H.Item)
        H.Item->Tag = tag;
}

void TQXFReader::ReadHeaderTail(const char*& p)
{
    auto readColor = [&](int colorValue) {
        if (!C.Loading || !C.Options.Has(qxfoLoadBack))
            return;
        C.Color = QX_TColorToQXColor(static_cast<TQXBGRColor>(colorValue));
        int alpha = 0;
        if (*p && QXFReadIntegerA(p, alpha))
            C.Color = (C.Color & 0x00FFFFFF) | (static_cast<fw::TAlphaColor>(alpha & 0xFF) << 24);
    };
    switch (H.StyleNo) {
    case qxfrBackground: {
        int color = 0;
        if (!QXFReadIntegerA(p, color))
            Abort();
        readColor(color);
        if (C.Loading && C.Options.Has(qxfoLoadBack) && C.Background) {
            C.Background->ResetProperties();
            C.Background->FreeImage();
        }
        break;
    }
    case qxfrOldBackground: {
        int backStyle = 0;
        int color = 0;
        if (!QXFReadIntegerA(p, backStyle) || !QXFReadIntegerA(p, color))
            Abort();
        readColor(color);
        if (C.Loading && C.Options.Has(qxfoLoadBack) && C.Background) {
            C.Background->ResetProperties();
            C.Background->FreeImage();
            C.Background->SetBackgroundStyle(fw::EnumFromOrdinal<TBackgroundStyle>(backStyle).value_or(bsNoBitmap));
        }
        break;
    }
    case qxfrCheckpoint: {
        auto flag = [&](int& value) {
            value = 0;
            if (*p && *p != '\r' && *p != '\n' && !QXFReadIntegerA(p, value))
                Abort();
        };
        flag(H.RaiseEvent);
        flag(H.PersistentCheckpoint);
        break;
    }
    default:
        if (H.Item && !H.Item->ReadQXFHeaderTail(p, &Data, H.UTF8Strings, H.AssociatedTextStyleNameUsed))
            Abort();
        break;
    }
}

void TQXFReader::ChooseDataReading()
{
    if (H.DataCount == 0) {
        InsertQXFHeaderData({});
        return;
    }
    if ((!H.Item && !IsRecordCode(H.StyleNo)) || (H.Item && !H.Item->GetBoolValue(qxbpRequiresQXFLines))) {
        ReadState = rstSkip;
        if (H.DataCount == 1 && H.ReadType == qxfrtBinary)
            C.ReadMode = rmBeforeBinary;
        return;
    }
    ReadState = rstData;
    if (H.Item && H.StyleNo >= 0 && H.Item->ItemOptions.Has(qxioUnicode) && H.ReadType != qxfrtHexUnicode)
        C.ReadMode = rmBeforeUnicode;
}

void TQXFReader::CheckTextStyle(bool nameUsed)
{
    if (FolianDoNotCheckQXFStyleRefs || H.StyleNo == QXDefaultTextStyleNo)
        return;
    int styleNo = H.StyleNo;
    auto outOfRange = [&] {
        C.AddWarning(qxfwConvUnknownStyles);
        if (!C.Options.Has(qxfoConvUnknownStylesToZero))
            Abort();
        styleNo = 0;
    };
    if (C.TextMap && C.TextMap->Count() > 0 && !nameUsed) {
        if (styleNo < C.TextMap->Count())
            styleNo = C.TextMap->Get(styleNo);
        else
            outOfRange();
    }
    if (styleNo >= Style().TextStyles()->Count() || styleNo < 0)
        outOfRange();
    H.Item->StyleNo = styleNo;
}

void TQXFReader::CheckParaStyle(bool nameUsed)
{
    if (FolianDoNotCheckQXFStyleRefs)
        return;
    int paraNo = H.ParaNo;
    // Below -1 a paragraph number means nothing; it is out of range like one beyond the sheet.
    if (paraNo >= 0 && C.ParaMap && C.ParaMap->Count() > 0 && !nameUsed) {
        if (paraNo >= C.ParaMap->Count()) {
            C.AddWarning(qxfwConvUnknownStyles);
            Abort();
        }
        paraNo = C.ParaMap->Get(paraNo);
    }
    if (paraNo < 0 || paraNo >= Style().ParaStyles()->Count()) {
        C.AddWarning(qxfwConvUnknownStyles);
        if (!C.Options.Has(qxfoConvUnknownStylesToZero))
            Abort();
        paraNo = 0;
    }
    H.ParaNo = paraNo;
}

void TQXFReader::ReadData(fw::ByteView line)
{
    switch (H.StyleNo) {
    case qxfrBackground:
        if (!C.ReadBackgroundEx(line))
            Abort();
        break;
    case qxfrExtraData:
        if (!C.ReadDocProperty(line))
            Abort();
        break;
    case qxfrOldBackground:
        if (!C.ReadBackground_Old(line))
            Abort();
        break;
    case qxfrCheckpoint:
        if (!PendingCP) {
            auto cp = fw::Make<TQXCPInfo>();
            cp->Name = QXFStringToUnicodeString(line, H.UTF8Strings, Style().DefCodePage());
            cp->Tag = H.CheckPointTag;
            cp->RaiseEvent = H.RaiseEvent != 0;
            cp->Persistent = H.PersistentCheckpoint != 0;
            PendingCP = cp.release();
        }
        H.CheckPointTag.clear();
        break;
    default:
        if (H.StyleNo >= 0)
            InsertQXFHeaderData(GetTextForTextItem(line));
        else {
            int readType = H.ReadType;
            if (!H.Item->ReadQXFLine(line, &Data, readType, H.DataRead, H.DataCount, H.Name, C.ReadMode, ReadState,
                    H.UTF8Strings, H.UTF8Complete, H.AssociatedTextStyleNameUsed,
                    H.PPixelsPerInch ? *H.PPixelsPerInch : 0))
                Abort();
            H.ReadType = readType;
            if (H.DataRead == H.DataCount - 1)
                InsertQXFHeaderData(H.Name);
        }
        break;
    }
    ++H.DataRead;
    if (H.DataRead >= H.DataCount) {
        ReadState = rstHeader;
        if (H.StyleNo >= 0)
            H.Item.reset();
        if (C.ReadMode == rmUnicode)
            C.ReadMode = rmAfterUnicode;
    }
}

void TQXFReader::Skip()
{
    ++H.DataRead;
    if (H.DataRead == H.DataCount - 1 && H.ReadType == qxfrtBinary)
        C.ReadMode = rmBeforeBinary;
    if (H.DataRead >= H.DataCount) {
        InsertQXFHeaderData(H.Name);
        ReadState = rstHeader;
    }
}

int TQXFReader::ReadParaNo() const
{
    if (H.ParaNo >= 0)
        return H.ParaNo;
    return Insert > 0 && Insert <= Data.GetItemCount() ? Data.GetItem(Insert - 1)->ParaNo : 0;
}

int TQXFReader::TemplateTextStyle(const TCustomQXItemInfo& item) const
{
    const int styleNo = EffectiveTextStyle(item, ReadParaNo());
    if (styleNo < 0 || H.StyleNo < 0)
        return styleNo;
    auto noAdjustment = WithoutStyleTemplateAdjustment(Data);
    return Data.GetStyleFromStyleTemplate(styleNo, ReadParaNo());
}

int TQXFReader::EffectiveTextStyle(const TCustomQXItemInfo& item, int paraNo) const
{
    int styleNo = item.StyleNo;
    if (styleNo == QXDefaultTextStyleNo) {
        TParaInfos* paras = Style().ParaStyles();
        int p = paraNo >= 0 && paraNo < paras->Count() ? paraNo : 0;
        styleNo = paras->Count() > 0 ? std::max(paras->Items(p)->DefStyleNo, 0) : 0;
    }
    return styleNo;
}

TQXUnicodeString TQXFReader::GetTextForTextItem(fw::ByteView line)
{
    if (H.Item->ItemOptions.Has(qxioUnicode)) {
        TQXRawByteString bytes = H.ReadType == qxfrtHexUnicode ? QXDecodeString(line) : TQXRawByteString(line);
        if (bytes.size() % 2 != 0)
            throw EFolianError(errQXUnicode);
        TQXUnicodeString text(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(
                static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        return text;
    }
    // The code page is the one of the style that the text will be drawn in.
    const int styleNo = TemplateTextStyle(*H.Item);
    C.AddWarning(qxfwConvToUnicode);
    TFontInfos* fonts = Style().TextStyles();
    if (styleNo >= 0 && styleNo < fonts->Count() && fonts->Items(styleNo)->IsSymbolCharset())
        return QXU_SymbolCharsetToUnicode(line);
    return QXU_AnsiToUnicode(Data.GetStyleCodePage(styleNo), line);
}

bool TQXFReader::PrepareNonText(TCustomQXItemInfo& item)
{
    TQXStyleUnits streamUnits = H.PUnits ? *H.PUnits : Style().Units();
    if (streamUnits != Style().Units()) {
        // Not recursive: a nested document inside the item (a note's, a cell's) was read with the same
        // stream units and converted by its own read.
        item.ConvertToDifferentUnits(&Style(), streamUnits, Style().Units(), false);
        C.AddWarning(qxfwConvUnits);
    }
    if (!FolianDoNotCheckQXFStyleRefs) {
        int styleNo = item.GetAssociatedTextStyleNo();
        bool check = styleNo >= 0 || styleNo < -1 || (styleNo == -1 && NeedsAssociatedStyle(item.StyleNo));
        if (check && styleNo != QXDefaultTextStyleNo) {
            if (styleNo >= 0 && C.TextMap && C.TextMap->Count() > 0 && !H.AssociatedTextStyleNameUsed)
                styleNo = styleNo < C.TextMap->Count() ? C.TextMap->Get(styleNo) : -1;
            if (styleNo < 0 || styleNo >= Style().TextStyles()->Count()) {
                C.AddWarning(qxfwConvUnknownStyles);
                if (!C.Options.Has(qxfoConvUnknownStylesToZero))
                    return false;
                styleNo = 0;
            }
            item.SetAssociatedTextStyleNo(styleNo);
        }
    }
    return item.GetBoolValue(qxbpValid);
}

void TQXFReader::TakePendingCheckpoint(TCustomQXItemInfo& item)
{
    if (!PendingCP)
        return;
    if (PendingCP == Data.NotAddedCP) {
        Data.NotAddedCP = nullptr;
        --Data.CPCount;
    }
    TQXCPInfo* cp = PendingCP;
    PendingCP = nullptr;
    if (EditFlag && FirstTime) {
        // The first item may be merged into the caret's item, which then decides about the checkpoint.
        item.Checkpoint = cp;
        cp->ItemInfo = &item;
        HandedCP = cp;
    } else {
        Data.SetCP(&item, PrevCP, cp);
        ++Data.CPCount;
    }
    PrevCP = item.Checkpoint;
}

void TQXFReader::DropPendingCheckpoint()
{
    if (!PendingCP || PendingCP == Data.NotAddedCP)
        return;
    Data.FreeCheckpoint(PendingCP, false, false);
}

void TQXFReader::ReleaseHandedCheckpoint(TCustomQXItemInfo* item)
{
    if (!HandedCP)
        return;
    // Items never free their checkpoint, and one that went nowhere is in no chain.
    if (item && item->Checkpoint == HandedCP)
        item->Checkpoint = nullptr;
    HandedCP->ItemInfo = nullptr;
    fw::Owned<TQXCPInfo> gone(std::exchange(HandedCP, nullptr));
}

void TQXFReader::InsertFirstItem(fw::Owned<TCustomQXItemInfo> item, TQXUnicodeString& name, int rememberedListNo,
    TCustomQXItemInfo*& inserted, int& itemNo)
{
    if (AppendMode) {
        if (AParaNo == -1) {
            const bool previousIsText = Insert > 0 && !Data.GetItem(Insert - 1)->GetBoolValue(qxbpFullWidth);
            item->SetSameAsPrev(previousIsText);
            item->ParaNo = previousIsText ? Data.GetItem(Insert - 1)->ParaNo : 0;
        } else {
            item->SetSameAsPrev(false);
            item->ParaNo = AParaNo;
        }
    }
    int newListNo = -1;
    // The editor may free the item (merged, dropped or refused) and make new ones, which may take its
    // address: whether it went in is asked through a weak link.
    const fw::Weak<TCustomQXItemInfo> first(item.get());
    // The editor asks its host whether the item may go there, and the host may close it meanwhile: the
    // read ends then, with nothing more done to the document.
    const fw::Weak<TCustomQXData> alive(&Data);
    const bool placed = Data.InsertFirstQXFItem(Insert, name, item, EditFlag, FullReformat, newListNo);
    TCustomQXItemInfo* kept = first.Get();
    if (!alive) {
        if (kept)
            ReleaseHandedCheckpoint(kept);
        Abort();
    }
    const bool inDocument = kept && Data.GetItemNo(kept) >= 0;
    if (inDocument)
        HandedCP = nullptr;
    else
        ReleaseHandedCheckpoint(kept);
    if (!placed) {
        H.FailedBecauseOfProtect = true;
        Abort();
    }
    if (!inDocument) {
        DropPendingCheckpoint();
        return;
    }
    inserted = kept;
    itemNo = Insert;
    if (IsNoteKind(inserted->StyleNo))
        Data.AfterReadNote(&Data, Insert);
    ++Insert;
    Index = Insert - 1;
    FirstTime = false;
    H.QXFInserted = true;
    if (rememberedListNo >= 0 && newListNo >= 0)
        C.ListMap->Put(rememberedListNo, newListNo);
}

void TQXFReader::InsertItem(fw::Owned<TCustomQXItemInfo> item, TQXUnicodeString name)
{
    bool previousIsText = Insert > 0 && !Data.GetItem(Insert - 1)->GetBoolValue(qxbpFullWidth);
    if (H.ParaNo < 0 && ((FirstTime && EditFlag) || previousIsText)) {
        item->SetSameAsPrev(true);
        item->ParaNo = FirstTime && EditFlag ? Data.GetCurParaStyleNo() : Data.GetItem(Insert - 1)->ParaNo;
    } else {
        item->SetSameAsPrev(false);
        item->ParaNo = H.ParaNo < 0 ? 0 : H.ParaNo;
    }
    TakePendingCheckpoint(*item);

    int rememberedListNo = -1;
    if (auto* marker = dynamic_cast<TQXMarkerItemInfo*>(item.get()); marker && !FolianDoNotCheckQXFStyleRefs) {
        // A list given by name needs no map.
        bool mapped = !H.AssociatedTextStyleNameUsed;
        if (mapped && marker->ListNo >= 0 && C.ListMap && marker->ListNo < C.ListMap->Count())
            rememberedListNo = marker->ListNo;
        marker->ListNo = C.MapListNo(marker->ListNo, mapped);
    }

    TCustomQXItemInfo* inserted = nullptr;
    int itemNo = -1;
    if (FirstTime) {
        InsertFirstItem(std::move(item), name, rememberedListNo, inserted, itemNo);
    } else {
        inserted = item.get();
        Data.InsertQXFItem(Insert, name, std::move(item));
        itemNo = Insert;
        if (IsNoteKind(inserted->StyleNo))
            Data.AfterReadNote(&Data, Insert);
        Data.DoOnAddSpecialItem(Insert);
        ++Insert;
        ++NonFirstItemsAdded;
    }
    if (inserted) {
        Data.ControlAction(&Data, qxcaAfterQXFLoad, itemNo, inserted);
        if (!Data.State.Has(qxstLoadingAsPartOfItem))
            inserted->AfterLoading(qxlfQXF);
    }
}

void TQXFReader::InsertQXFHeaderData(TQXUnicodeString name)
{
    if (H.StyleNo == qxfrOldBackground || H.StyleNo == qxfrVersion || H.StyleNo == qxfrExtraData
        || H.StyleNo == qxfrBackground)
        return;
    if (!H.Item) {
        // The end of a skipped record: a checkpoint before it has no item to go to.
        DropPendingCheckpoint();
        return;
    }
    TCustomQXItemInfo& header = *H.Item;
    const int styleNo = TemplateTextStyle(header);
    if (styleNo >= 0 && H.StyleNo >= 0 && styleNo != header.StyleNo && header.StyleNo != QXDefaultTextStyleNo) {
        auto noAdjustment = WithoutStyleTemplateAdjustment(Data);
        Data.ModifyStyleNoByTemplate(&header, styleNo);
    }

    fw::Owned<TCustomQXItemInfo> item;
    if (H.StyleNo < 0) {
        item = std::move(H.Item);
        if (!PrepareNonText(*item))
            return;
    } else {
        TFontInfos* fonts = Style().TextStyles();
        if (EditFlag && styleNo >= 0 && styleNo < fonts->Count()
            && fonts->Items(styleNo)->Protection.Has(qxprQXFInsertProtect))
            return;
        item = QXItemFactory().TextItemClass.Create(&Data);
        item->BeforeLoading(qxlfQXF);
        item->Assign(&header);
        item->ItemOptions.Include(qxioUnicode);
        item->Tag = QX_CopyTag(header.Tag, Data.GetOptions().Has(qxoTagsArePChars));
    }
    InsertItem(std::move(item), std::move(name));
}

void TQXFReader::AddMarkerParagraphText()
{
    if (Insert <= 0 || Insert > Data.GetItemCount() || Data.GetItem(Insert - 1)->StyleNo != qxikListMarker)
        return;
    if (Insert < Data.GetItemCount() && !Data.GetItem(Insert)->ParaStart(false))
        return;
    H.StyleNo = 0;
    H.ParaNo = -1;
    H.Item = QXItemFactory().TextItemClass.Create(&Data);
    H.Item->StyleNo = 0;
    InsertQXFHeaderData({});
    H.Item.reset();
}

} // namespace

bool TCustomQXData::InsertFirstQXFItem(int& index, TQXUnicodeString& name, fw::Owned<TCustomQXItemInfo>& item,
    bool /*editFlag*/, bool& fullReformat, int& newListNo)
{
    fullReformat = false;
    newListNo = -1;
    TCustomQXItemInfo* added = item.get();
    TQXCPInfo* cp = added->Checkpoint;
    if (cp && !cp->Prev && !cp->Next && FirstCP != cp) {
        // A checkpoint handed over directly: linked in here, where the item goes.
        added->Checkpoint = nullptr;
        TQXCPInfo* prev = FindCPBeforeItem(index);
        SetCP(added, prev, cp);
        ++CPCount;
    }
    InsertQXFItem(index, name, std::move(item));
    DoOnAddSpecialItem(index);
    return true;
}

void TCustomQXData::InsertQXFItem(int index, TQXUnicodeString& name, fw::Owned<TCustomQXItemInfo> item)
{
    TCustomQXItemInfo* added = item.get();
    added->Inserting(this, name, false);
    Items()->InsertObject(index, name, std::move(item));
    added->Inserted(this, index);
}

void TCustomQXData::DoOnStyleReaderError(fw::TReader& /*reader*/, const fw::UnicodeString& /*message*/, bool& handled)
{
    GetRootProperties()->QXFWarnings.Include(qxfwUnknownStyleProperties);
    handled = true;
}

void TCustomQXData::DoOnCtrlReaderError(fw::TReader& /*reader*/, const fw::UnicodeString& /*message*/, bool& handled)
{
    GetRootProperties()->QXFWarnings.Include(qxfwUnknownCtrlProperties);
    handled = true;
}

namespace {

/// What a stream can make the reader raise: its own abort, and the framework's errors of reading,
/// converting and indexing values that come from the stream. Anything else is a fault of the program and
/// goes to the caller.
template <class F> bool ReaderSucceeds(F&& step)
{
    try {
        step();
        return true;
    } catch (const TQXFAbort&) {
        return false;
    } catch (const fw::Exception&) {
        return false;
    }
}

} // namespace

TQXFInsertResult TCustomQXData::InsertQXFFromStream_(fw::TStream& stream, const TQXFInsertRequest& request)
{
    TQXFInsertResult answer;
    answer.Color = request.Color;
    answer.Index = std::clamp(request.Index, 0, GetItemCount());
    TQXStyle* style = GetQXStyle();
    TQXDataRootProperties* props = GetRootProperties();
    if (!style || !props)
        return answer;
    const int firstIndex = answer.Index;
    int insert = answer.Index;
    bool outermost = QxfReadDepth == 0;
    ++QxfReadDepth;
    fw::ScopeGuard depth([] { --QxfReadDepth; });
    const bool replacesSheet = GetFlags().Has(qxflRoot)
        && std::find(QxfSheetsInRead.begin(), QxfSheetsInRead.end(), style) == QxfSheetsInRead.end();
    QxfSheetsInRead.push_back(style);
    fw::ScopeGuard sheets([] { QxfSheetsInRead.pop_back(); });

    TQXFHeader header;
    TQXFReadMode readMode = rmText;
    TQXIntegerList localText, localPara, localList;
    TQXStyleUnits localUnits = State.Has(qxstQXFUsesUnits) ? style->Units() : qxstuPixels;
    int localPixelsPerInch = 0;
    TQXIntegerList* textMap = nullptr;
    TQXIntegerList* paraMap = nullptr;
    TQXIntegerList* listMap = nullptr;
    bool mappings = false;
    TQXFReadContext context{*this, *style, props->QXFOptions, request.AllowReplaceStyles, replacesSheet, header,
        readMode, nullptr, nullptr, nullptr, answer.Color, request.Background, request.Layout, nullptr, nullptr, false};
    TQXFReader reader(*this, context, insert, request.ParaNo, request.AppendMode, request.EditFlag,
        answer.NonFirstItemsAdded, answer.FullReformat);
    reader.Index = answer.Index;
    if (answer.Index < GetItemCount())
        reader.PrevCP = FindCPBeforeItem(answer.Index);
    else {
        reader.PrevCP = LastCP;
        reader.PendingCP = request.EditFlag ? nullptr : NotAddedCP;
    }
    TQXDataRootEvents* progressEvents = nullptr;
    bool result = false;
    // A host that closes the editor while the first item is placed leaves no document to finish.
    const fw::Weak<TCustomQXData> alive(this);
    // Sequences, notes and list markers read are numbered once, when the read is over.
    DeferRecounts();
    const bool read = ReaderSucceeds([&] {
        // Notes and cells nest reads; a file must not be able to nest them without end.
        fw::detail::NestingGuard nesting(false);
        // Warnings of a nested read belong to the read around it.
        if (outermost)
            props->QXFWarnings = {};
        if (request.AllowReplaceStyles && GetFlags().Has(qxflRoot)) {
            props->ClearDocProperties();
            if (TQXStringList* documents = props->GetExtraDocuments())
                for (int i = 0; i < documents->Count(); ++i)
                    if (auto* document = dynamic_cast<TCustomQXData*>(documents->GetObject(i)))
                        document->Clear();
        }
        header.StyleTemplates = request.ReadStyleTemplates;
        header.StyleTemplateNames = request.ReadStyleTemplateNames;
        InitStyleMappings(textMap, paraMap, listMap, header.PUnits, header.PPixelsPerInch);
        mappings = true;
        context.TextMap = textMap ? textMap : &localText;
        context.ParaMap = paraMap ? paraMap : &localPara;
        context.ListMap = listMap ? listMap : &localList;
        if (!header.PUnits)
            header.PUnits = &localUnits;
        if (!header.PPixelsPerInch)
            header.PPixelsPerInch = &localPixelsPerInch;

        std::int64_t size = stream.Size() - stream.Position();
        TQXDataRootEvents* events = GetRootEvents();
        std::function<void(std::size_t, std::size_t)> progress;
        if (events && events->IsOnProgressAssigned() && size > 1000000 && !State.Has(qxstLoadingAsSubDoc)) {
            progressEvents = events;
            events->DoProgress(qxloQXFRead, qxpstgStarting, 0);
            progress = [events, last = 0](std::size_t done, std::size_t total) mutable {
                int percent = static_cast<int>(done * 100 / std::max<std::size_t>(total, 1));
                if (percent != last) {
                    last = percent;
                    events->DoProgress(qxloQXFRead, qxpstgRunning, percent);
                }
            };
        }
        TQXRawByteString buffer = size > 0 ? stream.ReadBytes(size) : TQXRawByteString();
        // A stream that ends inside a record still gets its last paragraph completed and normalised.
        const bool complete = reader.ReadBuffer(buffer, progress);
        reader.AddMarkerParagraphText();
        if (!request.EditFlag)
            NormalizeParas(firstIndex);
        result = complete;
    });
    if (!read)
        result = false;
    if (!alive)
        return answer;
    if (!ReaderSucceeds([&] { RecountDeferred(); }))
        result = false;
    answer.Index = reader.Index;
    answer.FailedBecauseOfProtect = header.FailedBecauseOfProtect;
    answer.Inserted = header.QXFInserted;
    if (mappings)
        DoneStyleMappings(textMap, paraMap, listMap, State.Has(qxstLoadingAsSubDoc));
    header.CheckPointTag.clear();
    if (reader.PendingCP) {
        if (result && insert == GetItemCount() && !NotAddedCP) {
            NotAddedCP = reader.PendingCP;
            ++CPCount;
        } else if (reader.PendingCP != NotAddedCP)
            FreeCheckpoint(reader.PendingCP, false, false);
    }
    header.Item.reset();
    if (props->UseStyleTemplates && context.TemplatesRead
        && props->StyleTemplateInsertMode != qxstimIgnoreSourceStyleTemplates && !State.Has(qxstLoadingAsSubDoc)
        && !ReaderSucceeds([&] { DoStyleTemplatesChange(); }))
        result = false;
    // The host's handler may raise as any of the reader's steps may.
    if (progressEvents && !ReaderSucceeds([&] { progressEvents->DoProgress(qxloQXFRead, qxpstgEnding, 100); }))
        result = false;
    answer.Ok = result;
    return answer;
}

bool TCustomQXData::LoadQXFFromStream(fw::TStream& stream, fw::TAlphaColor& color, TQXBackgroundProperties* background,
    TQXLayoutInfo* layout, fw::TCollection* readStyleTemplates, TQXStringList* readStyleTemplateNames)
{
    Clear();
    return InsertQXFFromStream(stream, 0, color, background, layout, true, readStyleTemplates, readStyleTemplateNames);
}

namespace {

/// Reads as `request` says, with the colour taken from `color` and given back to it.
bool ReadWithColor(TCustomQXData& data, fw::TStream& stream, TQXFInsertRequest request, fw::TAlphaColor& color)
{
    request.Color = color;
    const TQXFInsertResult answer = data.InsertQXFFromStream_(stream, request);
    color = answer.Color;
    return answer.Ok;
}

} // namespace

bool TCustomQXData::InsertQXFFromStream(fw::TStream& stream, int index, fw::TAlphaColor& color,
    TQXBackgroundProperties* background, TQXLayoutInfo* layout, bool allowReplaceStyles,
    fw::TCollection* readStyleTemplates, TQXStringList* readStyleTemplateNames)
{
    return ReadWithColor(*this, stream,
        {.Index = index,
            .AllowReplaceStyles = allowReplaceStyles,
            .Background = background,
            .Layout = layout,
            .ReadStyleTemplates = readStyleTemplates,
            .ReadStyleTemplateNames = readStyleTemplateNames},
        color);
}

bool TCustomQXData::AppendQXFFromStream(
    fw::TStream& stream, int paraNo, fw::TAlphaColor& color, TQXBackgroundProperties* background)
{
    return ReadWithColor(*this, stream,
        {.Index = GetItemCount(), .ParaNo = paraNo, .AppendMode = true, .Background = background}, color);
}

bool TCustomQXData::LoadQXF(const TQXUnicodeString& fileName, fw::TAlphaColor& color,
    TQXBackgroundProperties* background, TQXLayoutInfo* layout)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        return LoadQXFFromStream(stream, color, background, layout, nullptr, nullptr);
    } catch (const std::exception&) {
        return false;
    }
}

void TCustomQXData::DataReader(fw::TStream& stream)
{
    std::int32_t length = stream.ReadValue<std::int32_t>();
    if (length < 0 || length > stream.Size() - stream.Position())
        throw fw::EReadError(std::string("Error in reading QXF subdocument"));
    TQXMemoryStream memory;
    memory.WriteBytes(stream.ReadBytes(length));
    memory.SetPosition(0);
    bool hadPartOfItem = State.Has(qxstLoadingAsPartOfItem);
    bool hadSubDoc = State.Has(qxstLoadingAsSubDoc);
    State.Include(qxstLoadingAsPartOfItem);
    State.Include(qxstLoadingAsSubDoc);
    fw::ScopeGuard restore([&] {
        if (!hadPartOfItem)
            State.Exclude(qxstLoadingAsPartOfItem);
        if (!hadSubDoc)
            State.Exclude(qxstLoadingAsSubDoc);
    });
    fw::TAlphaColor scratch = 0;
    auto layout = fw::Make<TQXLayoutInfo>();
    if (!LoadQXFFromStream(memory, scratch, nullptr, layout.get(), nullptr, nullptr))
        throw fw::EReadError(std::string("Error in reading QXF subdocument"));
    if (layout->Loaded)
        ApplyLayoutInfo(*layout);
}

void TCustomQXData::ApplyLayoutInfo(const TQXLayoutInfo& layout)
{
    if (layout.FirstParaAborted != 0) {
        State.Include(qxstFirstParaAborted);
        FFirstParaListNo = layout.FirstMarkerListNo;
        FFirstParaLevel = layout.FirstMarkerLevel;
    } else {
        State.Exclude(qxstFirstParaAborted);
        FFirstParaListNo = -1;
        FFirstParaLevel = -1;
    }
    if (layout.LastParaAborted != 0)
        State.Include(qxstLastParaAborted);
    else
        State.Exclude(qxstLastParaAborted);
}

} // namespace folian
