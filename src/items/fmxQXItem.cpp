// The base item: construction, options, capabilities and the base behaviour of its operations.

#include "items/fmxQXItem.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

namespace folian {

// --- Item options in the native format

namespace {

/// The options that only a line start may carry.
constexpr TQXItemOptions LineStartOptions{qxioBR, qxioPageBreakBefore, qxioClearLeft, qxioClearRight};

} // namespace

TQXItemOptions QXFGetItemOptions(TQXItemOptions options, bool forceSameAsPrev, bool noUnicode)
{
    // An item written as a continuation of the previous one cannot start a line, so the line-start
    // options go before the continuation flag is added. The set is passed by value, and the item
    // keeps its own options.
    if (forceSameAsPrev) {
        options -= LineStartOptions;
        options += qxioSameAsPrev;
    }
    if (noUnicode)
        options -= qxioUnicode;
    return options;
}

int QXItemOptionsToInt(TQXItemOptions options, bool forceSameAsPrev, bool noUnicode)
{
    return static_cast<int>(QXFGetItemOptions(options, forceSameAsPrev, noUnicode).ToBits() & 0x3F);
}

TQXItemOptions QXIntToItemOptions(int value)
{
    // Bits above the lowest eight are dropped, so a larger number from a file cannot bring in
    // further flags: 0x101 is read as 0x01.
    return TQXItemOptions::FromBits(static_cast<std::uint32_t>(value) & 0xFF);
}

// --- Checkpoints

void TQXCPInfo::Assign(const TQXCPInfo& source, bool tagsArePChars)
{
    Name = source.Name;
    RaiseEvent = source.RaiseEvent;
    // The tag goes through QX_CopyTag because tagsArePChars decides how it has to be copied. The
    // flag must therefore fit the document that the tag comes from.
    Tag = QX_CopyTag(source.Tag, tagsArePChars);
    Persistent = source.Persistent;
}

fw::Owned<TQXCPInfo> TQXCPInfo::CreateCopy(bool tagsArePChars) const
{
    // The copy belongs to the caller through the returned owner.
    auto copy = fw::Make<TQXCPInfo>();
    copy->Assign(*this, tagsArePChars);
    return copy;
}

// --- Life

TCustomQXItemInfo::TCustomQXItemInfo(TCustomQXData* /*qxData*/) { }

TCustomQXItemInfo::~TCustomQXItemInfo() = default;

// --- Options

void TCustomQXItemInfo::SetSameAsPrev(bool value)
{
    // An item that continues a line cannot also begin one, so the break and page break options are
    // removed. Passing false takes away just the continuation flag, which makes the item a
    // paragraph start if no line break is set.
    if (value) {
        ItemOptions -= TQXItemOptions{qxioPageBreakBefore, qxioBR};
        ItemOptions += qxioSameAsPrev;
    } else
        ItemOptions -= qxioSameAsPrev;
}

void TCustomQXItemInfo::SetBR(bool value)
{
    // A full-width item cannot follow a line break within a paragraph. For such an item
    // SetBR(true) acts like SetBR(false): it removes the break and leaves the continuation flag as
    // it is.
    if (value && !GetBoolValue(qxbpFullWidth)) {
        ItemOptions += qxioBR;
        ItemOptions -= qxioSameAsPrev;
    } else
        ItemOptions -= qxioBR;
}

void TCustomQXItemInfo::SetPageBreakBefore(bool value)
{
    if (value) {
        // A page break makes the item a paragraph start, so both the continuation flag and the
        // line break have to go.
        ItemOptions -= TQXItemOptions{qxioSameAsPrev, qxioBR};
        ItemOptions += qxioPageBreakBefore;
    } else
        ItemOptions -= qxioPageBreakBefore;
}

void TCustomQXItemInfo::SetClearLeft(bool value)
{
    // The request is ignored for an item that continues a line, since clearing applies at a line
    // start. Callers must settle SetSameAsPrev first.
    if (!value)
        ItemOptions -= qxioClearLeft;
    else if (!GetSameAsPrev())
        ItemOptions += qxioClearLeft;
}

void TCustomQXItemInfo::SetClearRight(bool value)
{
    if (!value)
        ItemOptions -= qxioClearRight;
    else if (!GetSameAsPrev())
        ItemOptions += qxioClearRight;
}

bool TCustomQXItemInfo::CanBeBorderStart() const
{
    return !ItemOptions.Has(qxioSameAsPrev) && !ItemOptions.Has(qxioBR);
}

// True for the first item of a paragraph. An item after a line break counts as a start only when
// countBR is true; a continuing item never does.
bool TCustomQXItemInfo::ParaStart(bool countBR) const
{
    return !ItemOptions.Has(qxioSameAsPrev) && (countBR || !ItemOptions.Has(qxioBR));
}

void TCustomQXItemInfo::AssignParaProperties(const TCustomQXItemInfo& source)
{
    // The order matters. If this item continues a line and the source starts a paragraph with
    // clear left set, the first call removes the continuation flag and SetClearLeft is then
    // accepted; the other way round it would be ignored.
    SetSameAsPrev(source.GetSameAsPrev());
    SetBR(source.GetBR());
    SetPageBreakBefore(source.GetPageBreakBefore());
    SetClearLeft(source.GetClearLeft());
    SetClearRight(source.GetClearRight());
}

// --- Capabilities

bool TCustomQXItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    switch (prop) {
    case qxbpValid:
    case qxbpRequiresQXFLines:
    case qxbpSwitchToAssStyleNo:
    case qxbpDocXInRun:
    case qxbpIntegerCoords:
        return true;
    // Properties not listed are false, so a new capability stays off until a class answers for it.
    default:
        return false;
    }
}

bool TCustomQXItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    switch (prop) {
    case qxbpPrintToBMP:
    case qxbpPrintSupportsMetafiles:
        return true;
    case qxbpPrintToBMPIfNoMetafiles:
        // The question is asked through the virtual method, so a class that answers false for
        // qxbpPrintToBMP changes this answer too, unless it handles this case itself.
        return GetBoolValueEx(qxbpPrintToBMP, style);
    default:
        return false;
    }
}

// --- Sizes

float TCustomQXItemInfo::GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* /*canvas*/, TCustomQXData* /*qxData*/)
{
    constexpr float minWidth = 5;
    // Without a device, or with a screen resolution that would mean dividing by zero, the width
    // stays at 5 screen pixels. Otherwise it is scaled: 5 at 96 on screen and 600 on the device
    // gives 31.25.
    if (!sad || sad->ppixScreen <= 0)
        return minWidth;
    return minWidth * static_cast<float>(sad->ppixDevice) / static_cast<float>(sad->ppixScreen);
}

int TCustomQXItemInfo::GetImageWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch)
{
    int width = GetImageWidth(style, pixelsPerInch);
    // The size comes from the virtual GetImageWidth, so a subclass needs to override just that
    // one; conversion to device units is added here when a device is given.
    return sad ? CoordToInt(QX_XToDevice(static_cast<TQXCoord>(width), *sad)) : width;
}

int TCustomQXItemInfo::GetImageHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch)
{
    int height = GetImageHeight(style, pixelsPerInch);
    return sad ? CoordToInt(QX_YToDevice(static_cast<TQXCoord>(height), *sad)) : height;
}

fw::TCursor TCustomQXItemInfo::GetHypertextCursor(TQXStyle* style)
{
    return style ? style->JumpCursor() : fw::crDefault;
}

// --- Formatting and painting

void TCustomQXItemInfo::OnDocWidthChange(float /*docWidth*/, TQXDrawLineInfo* /*dli*/, TQXFMXCanvas& canvas,
    TCustomQXData* qxData, const TQXScreenAndDevice* /*sad*/, float& hShift, float& desc,
    TQXDocWidthChangeStates /*state*/)
{
    // The results are zeroed first so that they are defined on the early exit. The line info is
    // not touched here: a class with a size of its own must fill it in its override.
    hShift = 0;
    desc = 0;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    if (!style || !root)
        return;
    // The descent of a plain item is its border below, converted to pixels at the document's
    // resolution.
    desc = style->GetAsPixels(
        GetBorderHeight(), root->GetRealDocumentPixelsPerInch(), style->GetGraphicInterface().MinLineWidth(&canvas));
}

void TCustomQXItemInfo::PaintFullWidth(float /*left*/, float /*right*/, float /*top*/, TQXFMXCanvas& /*canvas*/,
    TQXItemDrawStates /*state*/, TQXStyle& /*style*/, const fw::TRectF& /*clipRect*/,
    TCustomQXFormattedData* /*qxData*/, int /*drawItemNo*/, float /*extraX*/, float /*extraY*/,
    TQXPaintItemPart* /*paintPart*/, bool /*forMetafile*/, bool /*noMetafiles*/)
{
}

void TCustomQXItemInfo::Paint(float /*x*/, float /*y*/, TQXFMXCanvas& /*canvas*/, TQXItemDrawStates /*state*/,
    TQXDrawLineInfo* /*dli*/, TCustomQXFormattedData* /*qxData*/, bool /*forMetafile*/, bool /*noMetafiles*/)
{
}

// --- Native format

bool TCustomQXItemInfo::ReadQXFHeaderTail(
    const char*& /*p*/, TCustomQXData* /*qxData*/, bool /*utf8Strings*/, bool& /*assStyleNameUsed*/)
{
    // The tail is accepted without moving the read position. A class that writes a tail must
    // override this together with SaveQXFHeaderTail.
    return true;
}

bool TCustomQXItemInfo::ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& /*readType*/, int /*lineNo*/,
    int /*lineCount*/, TQXUnicodeString& /*name*/, TQXFReadMode& /*readMode*/, TQXFReadState& /*readState*/,
    bool utf8Strings, bool /*utf8Complete*/, bool& /*assStyleNameUsed*/, int /*pixelsPerInch*/)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // A line of the record is taken as an extra property. The method answers true whatever the
    // line holds, so a line it cannot use does not stop loading.
    SetExtraPropertyFromQXFStr(s, utf8Strings, style ? style->DefCodePage() : 0);
    return true;
}

void TCustomQXItemInfo::SaveQXF(fw::TStream& /*stream*/, TCustomQXData* /*qxData*/, int /*itemNo*/, int /*aParaNo*/,
    const TQXUnicodeString& /*name*/, TQXMultiDrawItemPart* /*part*/, bool /*forceSameAsPrev*/,
    const TQXScreenAndDevice* /*sad*/)
{
}

TQXRawByteString TCustomQXItemInfo::SaveQXFHeaderTail(TCustomQXData* /*qxData*/)
{
    return {};
}

TQXRawByteString QXFItemHeaderLine(
    int kind, int lineCount, fw::ByteView para, int options, int readType, fw::ByteView tag, fw::ByteView tail)
{
    // Fields are joined by single blanks in a fixed order. Kind -12 with no lines, zeros for
    // paragraph, options, read type and tag, and tail "3" gives "-12 0 0 0 0 0 3". With an empty
    // tail the line ends in a blank.
    TQXRawByteString line = QXIntToStrA(kind);
    for (const TQXRawByteString& field : {QXIntToStrA(lineCount), TQXRawByteString(para), QXIntToStrA(options),
             QXIntToStrA(readType), TQXRawByteString(tag), TQXRawByteString(tail)}) {
        line += ' ';
        line += field;
    }
    return line;
}

// --- Copying

void TCustomQXItemInfo::Assign(const fw::TPersistent* source)
{
    auto* item = dynamic_cast<const TCustomQXItemInfo*>(source);
    if (!item) {
        fw::TPersistent::Assign(source);
        return;
    }
    // StyleNo is tied to the class, as a kind or a text style, so it is copied between items of
    // the same class and otherwise kept. Subclasses have to copy their own fields.
    if (item->ClassType() == ClassType())
        StyleNo = item->StyleNo;
    ParaNo = item->ParaNo;
    ItemOptions = item->ItemOptions;
    Hint = item->Hint;
}

// --- Document events

void TCustomQXItemInfo::Inserting(TCustomQXData* qxData, TQXUnicodeString& text, bool /*safe*/)
{
    // The text is passed on by reference, so the document's handler can work on the caller's
    // string before the item goes in.
    if (qxData)
        qxData->ItemAction(qxiaInserting, this, text, qxData);
}

void TCustomQXItemInfo::Inserted(TCustomQXData* qxData, int /*itemNo*/)
{
    if (!qxData)
        return;
    // The animator is brought up to date before the insertion is announced. The text given to
    // ItemAction is an empty local, unlike in Inserting, and is dropped afterwards.
    UpdateAnimator(qxData);
    TQXUnicodeString text;
    qxData->ItemAction(qxiaInserted, this, text, qxData);
}

bool TCustomQXItemInfo::MouseMove(
    fw::TShiftState /*shift*/, float /*x*/, float /*y*/, int itemNo, TCustomQXData* qxData)
{
    if (!qxData || !qxData->GetOptions().Has(qxoShowItemHints))
        return false;
    // The hint for the document as a whole, asked for with item number -1, is passed to the root
    // document as the starting value for this item's hint. Without a root it is used as it is.
    TQXUnicodeString hint = qxData->GetItemHint(qxData, -1, TQXUnicodeString());
    // The host's hint handler may free the viewer, and with it the document and this item.
    const fw::Weak<TCustomQXData> alive(qxData);
    if (TCustomQXData* root = qxData->GetAbsoluteRootData())
        hint = root->GetItemHint(qxData, itemNo, hint);
    if (!alive)
        return false;
    // Only a formatted document shows hints; the class check needs no run-time type information.
    if (qxData->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        static_cast<TCustomQXFormattedData*>(qxData)->SetControlHint(hint);
    return false;
}

// --- Nested documents

TCustomQXData* TCustomQXItemInfo::GetSubQXData(
    fw::Owned<TQXStoreSubQXData>& storeState, TQXSubQXDataPos /*position*/, TCustomQXData* /*qxData*/)
{
    // A plain item holds no nested document. Any state from an earlier search is released, so the
    // caller is not left with a position that belongs to another item.
    storeState.reset();
    return nullptr;
}

} // namespace folian
