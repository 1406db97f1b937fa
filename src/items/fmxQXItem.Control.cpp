// The control item: its capabilities and sizes, placing the control, the document events that hide and
// re-parent it, its extra properties and its native-format record.

#include "items/fmxQXItem.Control.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFMisc.Items.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "graphics/fmxQXFMisc.Objects.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// The container that a document gives to the controls it hosts.
fw::TControl* ControlAreaOf(TCustomQXData* qxData)
{
    // A null document gives a null container, and passing that to `SetParent` leaves the control
    // without a parent.
    return qxData ? qxData->GetParentControl() : nullptr;
}

// Resolution at which style lengths become pixels in the size and placement methods below. Without
// a document or root properties it falls back to 96.
float RealPixelsPerInch(TCustomQXData* qxData)
{
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    return root ? root->GetRealDocumentPixelsPerInch() : 96;
}

/// Sets a state flag of the absolute root for as long as it lives, and clears it afterwards unless it
/// was set before.
class RootStateScope {
public:
    // Works on the absolute root rather than on `qxData` itself, so a control inside a nested
    // document marks the outermost one. With a null document both constructor and destructor do
    // nothing.
    RootStateScope(TCustomQXData* qxData, TQXState flag)
        : FRoot(qxData ? qxData->GetAbsoluteRootData() : nullptr), FFlag(flag)
    {
        if (!FRoot)
            return;
        // Must be read before `Include`. With two nested scopes for one flag, the inner one finds
        // it set and leaves it alone, so the flag lasts until the outer scope ends.
        FWasSet = FRoot->State.Has(flag);
        FRoot->State.Include(flag);
    }
    ~RootStateScope()
    {
        if (FRoot && !FWasSet)
            FRoot->State.Exclude(FFlag);
    }
    // A copy would run the destructor's `Exclude` a second time and could clear the flag while the
    // original scope still needs it.
    RootStateScope(const RootStateScope&) = delete;
    RootStateScope& operator=(const RootStateScope&) = delete;

private:
    TCustomQXData* FRoot;
    TQXState FFlag;
    bool FWasSet = false;
};

} // namespace

// --- Life

TQXControlItemInfo::TQXControlItemInfo(TCustomQXData* qxData) : TQXRectItemInfo(qxData)
{
    StyleNo = qxikControl;
}

// The item takes ownership of the control but neither hides it nor gives it a parent here;
// `Inserting` does that when the item enters a document.
TQXControlItemInfo::TQXControlItemInfo(TCustomQXData* qxData, fw::Owned<fw::TControl> control, TQXVAlign vAlign)
    : TQXControlItemInfo(qxData)
{
    FOwnedControl = std::move(control);
    VAlign = vAlign;
}

void TQXControlItemInfo::Dispose()
{
    // The item may go from a handler of its own control (a button that removes its item): the control is
    // disposed now and deleted once no handler runs, which is at once outside handlers.
    if (FOwnedControl) {
        fw::DeleteLater(std::move(FOwnedControl));
        fw::DeleteDeferred();
    }
    // Drops the link without freeing the control, which belongs to someone else.
    FSharedControl.Reset();
    TQXRectItemInfo::Dispose();
}

// Clears the link to a shared control, so that passing an empty `control` leaves the item with
// none instead of letting `Control()` fall back to the old link.
void TQXControlItemInfo::SetControl(fw::Owned<fw::TControl> control)
{
    FSharedControl.Reset();
    FOwnedControl = std::move(control);
}

void TQXControlItemInfo::SetSharedControl(fw::TControl* control)
{
    // The owned control has to go first: `Control()` prefers it to the link, so the shared control
    // would stay hidden behind it.
    FOwnedControl.reset();
    FSharedControl = control;
    FShared = true;
}

// --- Capabilities and styles

bool TQXControlItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    // A percentage width and resizing by the user exclude each other. With `PercentWidth` at 50,
    // `qxbpResizable` answers false even if `FResizable` is set, because the width then follows
    // the document.
    switch (prop) {
    case qxbpSpecialPrintImageWidth:
        return PercentWidth != 0;
    case qxbpValid:
        return Control() != nullptr;
    case qxbpResizable:
        return FResizable && PercentWidth == 0;
    case qxbpAlwaysInText:
    case qxbpImmediateControlOwner:
    case qxbpResizeHandlesOutside:
        return true;
    default:
        return TQXRectItemInfo::GetBoolValue(prop);
    }
}

bool TQXControlItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    switch (prop) {
    case qxbpDisplayActiveState:
    case qxbpImageSizeInDocDPI:
        return true;
    case qxbpAllowsFocus: {
        // Focus needs a control that is a tab stop and can take focus at this moment, so the
        // answer can change while the item stays the same.
        fw::TControl* control = Control();
        return control && control->TabStop && control->CanFocus;
    }
    case qxbpXORFocus:
        return false;
    case qxbpActualPrintSize:
        return PercentWidth >= 1 && PercentWidth <= 100;
    default:
        return TQXRectItemInfo::GetBoolValueEx(prop, style);
    }
}

int TQXControlItemInfo::GetAssociatedTextStyleNo() const
{
    // The cast yields null both for a missing control and for one that does not implement the
    // interface, so one test covers both and the answer is -1.
    auto* styled = dynamic_cast<IQXControlWithTextStyleNo*>(Control());
    return styled ? styled->GetControlTextStyleNo() : -1;
}

void TQXControlItemInfo::SetAssociatedTextStyleNo(int value)
{
    if (auto* styled = dynamic_cast<IQXControlWithTextStyleNo*>(Control()))
        styled->SetControlTextStyleNo(value);
}

bool TQXControlItemInfo::OwnsControl(fw::TControl* control)
{
    // The null test matters: without it an item that has no control would claim to own a null one.
    return control && control == Control();
}

// --- Sizes

float TQXControlItemInfo::GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    // Sizes are those of the live control plus a border on both sides. A control 100 wide with a
    // border of 2 pixels gives 104. Without a style the border counts as 0, and without a control
    // only the borders remain.
    fw::TControl* control = Control();
    float border = style ? style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth) : 0;
    return (control ? control->Width() : 0) + 2 * border;
}

float TQXControlItemInfo::GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    fw::TControl* control = Control();
    float border = style ? style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth) : 0;
    return (control ? control->Height() : 0) + 2 * border;
}

float TQXControlItemInfo::GetWidthEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    // The control's size is in document units and is converted when `sad` is given, while the
    // border is asked for directly in device pixels. They must be added after the conversion, or
    // the border would be scaled twice. If the control converts to 300 and the border is 6, the
    // result is 312.
    fw::TControl* control = Control();
    float width = control ? control->Width() : 0;
    if (sad)
        width = QX_XToDeviceFromDoc(width, *sad);
    float border = style ? style->GetAsDevicePixelsX(GetBorderWidth(), sad, pixelsPerInch, minLineWidth, false) : 0;
    return width + 2 * border;
}

float TQXControlItemInfo::GetHeightEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    fw::TControl* control = Control();
    float height = control ? control->Height() : 0;
    if (sad)
        height = QX_YToDeviceFromDoc(height, *sad);
    float border = style ? style->GetAsDevicePixelsY(GetBorderHeight(), sad, pixelsPerInch, minLineWidth, false) : 0;
    return height + 2 * border;
}

int TQXControlItemInfo::GetImageWidth(TQXStyle* /*style*/, int /*pixelsPerInch*/)
{
    // The image size is the bare control, without the borders that `GetWidth` adds, rounded to an
    // integer by `CoordToInt`.
    fw::TControl* control = Control();
    return control ? CoordToInt(control->Width()) : 0;
}

int TQXControlItemInfo::GetImageHeight(TQXStyle* /*style*/, int /*pixelsPerInch*/)
{
    fw::TControl* control = Control();
    return control ? CoordToInt(control->Height()) : 0;
}

int TQXControlItemInfo::GetImageWidthEx(TQXStyle* /*style*/, const TQXScreenAndDevice* sad, int /*pixelsPerInch*/)
{
    // Converted to device units before rounding, so the rounding error is not enlarged by the
    // scale.
    fw::TControl* control = Control();
    float width = control ? control->Width() : 0;
    return CoordToInt(sad ? QX_XToDeviceFromDoc(width, *sad) : width);
}

int TQXControlItemInfo::GetImageHeightEx(TQXStyle* /*style*/, const TQXScreenAndDevice* sad, int /*pixelsPerInch*/)
{
    fw::TControl* control = Control();
    float height = control ? control->Height() : 0;
    return CoordToInt(sad ? QX_YToDeviceFromDoc(height, *sad) : height);
}

float TQXControlItemInfo::GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData)
{
    // A control sized by the document width can shrink to a small minimum.
    fw::TControl* control = Control();
    float width = PercentWidth != 0 ? 20.0f : (control ? control->Width() : 0);
    if (sad)
        width = QX_XToDeviceFromDoc(width, *sad);
    // Without a document or style there is no border to measure, and the width is returned as it
    // is. Otherwise a percentage-sized item needs its converted 20 units plus both borders.
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return width;
    return width
        + 2
        * style->GetAsDevicePixelsX(
            GetBorderWidth(), sad, RealPixelsPerInch(qxData), style->GetGraphicInterface().MinLineWidth(canvas), false);
}

// --- Layout and painting

void TQXControlItemInfo::OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas,
    TCustomQXData* qxData, const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state)
{
    // The inherited layout runs first because the percentage case below overwrites the height and
    // width it leaves in `dli`. Outside 1 to 100, or without a line record, the inherited result
    // stands.
    TQXRectItemInfo::OnDocWidthChange(docWidth, dli, canvas, qxData, sad, hShift, desc, state);
    if (PercentWidth < 1 || PercentWidth > 100 || !dli)
        return;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    float pixelsPerInch = RealPixelsPerInch(qxData);
    float minLineWidth = style ? style->GetGraphicInterface().MinLineWidth(&canvas) : 1;
    dli->Height = GetHeightEx(style, sad, pixelsPerInch, minLineWidth);
    // Share of the document width, borders included. With `docWidth` 600 and `PercentWidth` 50 the
    // item is 300 wide, and a border of 2 leaves 296 for the control.
    dli->Width = docWidth * static_cast<float>(PercentWidth) / 100;
    fw::TControl* control = Control();
    // Printing lays out against another width, so the live control is left alone then; resizing it
    // would change what the screen shows.
    if (control && !state.Has(qxdwcsPrinting)) {
        float border = style ? style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth) : 0;
        control->SetWidth(dli->Width - 2 * border);
    }
}

void TQXControlItemInfo::AdjustInserted(float x, float y, bool /*adjust*/, TCustomQXData* qxData, TQXFMXCanvas* canvas)
{
    // `x` and `y` are the item's outer corner, so the control is moved inwards by the border. Item
    // at 10, 20 with borders of 2 puts the control at 12, 22, before it is aligned to the canvas
    // pixels.
    fw::TControl* control = Control();
    if (!control)
        return;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    fw::TPointF at{x, y};
    if (style) {
        float pixelsPerInch = RealPixelsPerInch(qxData);
        TQXGraphicInterface& gi = style->GetGraphicInterface();
        float minLineWidth = gi.MinLineWidth(canvas);
        at.X += style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth);
        at.Y += style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth);
        if (canvas)
            at = gi.AlignPointToPixel(canvas, at);
    }
    control->SetPosition(at);
    // In a document that uses rotation the control is shown just when a page-layout host is
    // present. An item without a document, or with `FVisible` off, keeps it hidden.
    bool shown = FVisible && qxData && (!qxData->IsRotationUsed() || qxData->GetPaginexInterface());
    // Ends the hidden state that `Inserting`, `Unhiding` and the native-format reader leave
    // behind, now that the position is right.
    control->SetVisible(shown);
}

void TQXControlItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool forMetafile, bool noMetafiles)
{
    if (FVisible)
        TQXRectItemInfo::Paint(x, y, canvas, state, dli, qxData, forMetafile, noMetafiles);
}

void TQXControlItemInfo::Focusing()
{
    if (fw::TControl* control = Control())
        control->SetFocus();
}

// --- Document events

void TQXControlItemInfo::Inserting(TCustomQXData* qxData, TQXUnicodeString& text, bool safe)
{
    if (fw::TControl* control = Control()) {
        // Hidden before it gets a parent, so it does not appear at a stale position before
        // `AdjustInserted` has placed it.
        control->SetVisible(false);
        // When `safe` is false the control stays without a parent, although the insert event below
        // is still raised for it.
        control->SetParent(safe ? ControlAreaOf(qxData) : nullptr);
        if (qxData)
            if (TQXDataRootEvents* events = qxData->GetRootEvents())
                events->DoOnInsertControl(control);
    }
    TQXRectItemInfo::Inserting(qxData, text, safe);
}

void TQXControlItemInfo::Inserted(TCustomQXData* qxData, int itemNo)
{
    // The inherited step comes first, so the host receives the control of an item that is already
    // inserted.
    TQXRectItemInfo::Inserted(qxData, itemNo);
    if (IQXPaginexInterface* host = qxData ? qxData->GetPaginexInterface() : nullptr)
        if (fw::TControl* control = Control())
            host->ControlInserted(control, qxData, itemNo);
}

void TQXControlItemInfo::Hiding(TCustomQXData* qxData)
{
    // The scope spans both calls, so whatever they set off runs with `qxstControlHiding` set on
    // the absolute root.
    RootStateScope hiding(qxData, qxstControlHiding);
    if (fw::TControl* control = Control()) {
        control->SetVisible(false);
        control->SetParent(nullptr);
    }
}

void TQXControlItemInfo::Unhiding(TCustomQXData* qxData)
{
    // Shown again by `AdjustInserted` once formatting has placed it.
    RootStateScope hiding(qxData, qxstControlHiding);
    // Both calls run under the same flag as in `Hiding`. Making the control invisible first keeps
    // the new parent from showing it at its old place.
    if (fw::TControl* control = Control()) {
        control->SetVisible(false);
        control->SetParent(ControlAreaOf(qxData));
    }
}

// --- Extra properties

bool TQXControlItemInfo::SetExtraIntProperty(TQXExtraItemProperty prop, int value)
{
    switch (prop) {
    case qxepMinHeightOnPage:
        FMinHeightOnPage = value;
        return true;
    case qxepResizable:
        FResizable = value != 0;
        return true;
    case qxepVisible:
        FVisible = value != 0;
        // A control without a parent belongs to an item outside the document and has to stay
        // hidden. The new value is kept in `FVisible` and takes effect at the next
        // `AdjustInserted`.
        if (fw::TControl* control = Control(); control && control->Parent())
            control->SetVisible(FVisible);
        return true;
    case qxepShared:
        // Only the flag: whether the item frees its control is settled by how it was given the control.
        FShared = value != 0;
        return true;
    default:
        return TQXRectItemInfo::SetExtraIntProperty(prop, value);
    }
}

bool TQXControlItemInfo::GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const
{
    switch (prop) {
    case qxepMinHeightOnPage:
        value = FMinHeightOnPage;
        return true;
    case qxepResizable:
        value = FResizable ? 1 : 0;
        return true;
    case qxepVisible:
        value = FVisible ? 1 : 0;
        return true;
    case qxepShared:
        value = FShared ? 1 : 0;
        return true;
    default:
        return TQXRectItemInfo::GetExtraIntProperty(prop, value);
    }
}

bool TQXControlItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    // 200 and 201 reach the same fields as the names "percentwidth" and "dpiscalable" in
    // `SetExtraCustomProperty`; a change to one pair needs the other.
    switch (prop) {
    case 200:
        PercentWidth = value;
        return true;
    case 201:
        FDPIScalable = value != 0;
        return true;
    default:
        return TQXRectItemInfo::SetExtraIntPropertyEx(prop, value);
    }
}

bool TQXControlItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    switch (prop) {
    case 200:
        value = PercentWidth;
        return true;
    case 201:
        value = FDPIScalable ? 1 : 0;
        return true;
    default:
        return TQXRectItemInfo::GetExtraIntPropertyEx(prop, value);
    }
}

bool TQXControlItemInfo::SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value)
{
    // These names must match those written by `SaveQXFExtraProperties`, or a saved value would not
    // find its field when read. Both pass 0 as the fallback for text that is not a number.
    if (name == "percentwidth") {
        PercentWidth = QXStrToIntDefW(value, 0);
        return true;
    }
    if (name == "dpiscalable") {
        FDPIScalable = QXStrToIntDefW(value, 0) != 0;
        return true;
    }
    return TQXRectItemInfo::SetExtraCustomProperty(name, value);
}

void TQXControlItemInfo::Assign(const fw::TPersistent* source)
{
    // A source of another item type skips these fields, but the inherited properties are still
    // copied from it below.
    if (auto* item = dynamic_cast<const TQXControlItemInfo*>(source)) {
        PercentWidth = item->PercentWidth;
        FResizable = item->FResizable;
        FVisible = item->FVisible;
        FDPIScalable = item->FDPIScalable;
    }
    TQXRectItemInfo::Assign(source);
}

// --- Native format

int TQXControlItemInfo::GetQXFExtraPropertyCount()
{
    // Must count exactly the lines that `SaveQXFExtraProperties` writes, under the same
    // conditions. A resizable, invisible item at 50 percent adds 3. The total goes into the record
    // header, and `ReadQXFLine` finds the control body by it, so a wrong count would make it take
    // another line for the body.
    return TQXRectItemInfo::GetQXFExtraPropertyCount() + (FMinHeightOnPage > 0 ? 1 : 0) + (FResizable ? 1 : 0)
        + (!FVisible ? 1 : 0) + (FShared ? 1 : 0) + (PercentWidth != 0 ? 1 : 0) + (!FDPIScalable ? 1 : 0);
}

void TQXControlItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    // Values equal to the field defaults are left out, so a record means what it should only when
    // read into an item that still has those defaults. Changing a default would change the meaning
    // of existing documents.
    TQXRectItemInfo::SaveQXFExtraProperties(stream);
    if (FMinHeightOnPage > 0)
        WriteQXFExtraIntPropertyStr(stream, qxepMinHeightOnPage, FMinHeightOnPage);
    if (FResizable)
        WriteQXFExtraIntPropertyStr(stream, qxepResizable, 1);
    if (!FVisible)
        WriteQXFExtraIntPropertyStr(stream, qxepVisible, 0);
    if (FShared)
        WriteQXFExtraIntPropertyStr(stream, qxepShared, 1);
    if (PercentWidth != 0)
        WriteQXFExtraCustomPropertyInt(stream, "percentwidth", PercentWidth);
    if (!FDPIScalable)
        WriteQXFExtraCustomPropertyInt(stream, "dpiscalable", 0);
}

void TQXControlItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int aParaNo,
    const TQXUnicodeString& name, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    TQXFOptions options = root ? root->QXFOptions : TQXFOptions{};
    fw::TControl* control = Control();
    // A record without a control can carry no body.
    bool withBody = options.Has(qxfoSaveControlsBody) && control;
    bool binary = options.Has(qxfoSaveBinary);
    // 0 is a control body in text form, 1 a record without body, 2 a binary body. `ReadQXFLine`
    // branches on the same three values.
    int readType = withBody ? (binary ? 2 : 0) : 1;
    // Besides the extra properties, a record with a body has three lines (name, class, body) and
    // one without has just the name. With two extra properties that makes 5 or 3.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = qxikControl,
            .LineCount = GetQXFExtraPropertyCount() + (withBody ? 3 : 1),
            .ReadType = readType,
            .ParaSameAsPrev = forceSameAsPrev,
            .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    QXFWriteLine(stream, UnicodeStringToQXFString(name));
    if (!withBody) {
        SaveQXFExtraProperties(stream);
        return;
    }
    QXFWriteLine(stream, control->ClassName());
    SaveQXFExtraProperties(stream);
    qxData->ControlAction(qxData, qxcaBeforeQXFSave, itemNo, this);
    // What the host changed for saving it restores afterwards, also when the control cannot be written.
    try {
        if (binary)
            QXFSaveControlBinary(stream, *control);
        else
            QXFWriteLine(stream, QXFSaveControl(*control));
    } catch (...) {
        qxData->ControlAction(qxData, qxcaAfterQXFSave, itemNo, this);
        throw;
    }
    // Kept outside the `try`: inside it, an exception from this call would reach the handler and
    // send the action a second time.
    qxData->ControlAction(qxData, qxcaAfterQXFSave, itemNo, this);
}

bool TQXControlItemInfo::ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
    TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
    bool& assStyleNameUsed, int pixelsPerInch)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    TQXFOptions options = root ? root->QXFOptions : TQXFOptions{};
    // Records the warning in either case. The result decides the line: true lets reading go on
    // with an item that has no control, false fails it.
    auto unknownControl = [&] {
        if (root)
            root->QXFWarnings.Include(qxfwUnknownCtrls);
        return options.Has(qxfoIgnoreUnknownCtrls);
    };

    if (lineNo == 0) {
        name = QXFStringToUnicodeString(s, utf8Strings, style ? style->DefCodePage() : 0);
        // With a body in the record, the name is all this line gives and the control follows
        // later. Without one, the host is asked for a control by name and `Tag`.
        if (readType != 1)
            return true;
        TQXDataRootEvents* events = qxData ? qxData->GetRootEvents() : nullptr;
        fw::Owned<fw::TControl> supplied = events ? events->QXFControlNeeded(name, Tag) : nullptr;
        if (!supplied)
            return unknownControl();
        supplied->SetVisible(false);
        supplied->SetParent(ControlAreaOf(qxData));
        SetControl(std::move(supplied));
        return true;
    }
    // A record without body has nothing but extra properties after the name, so the inherited
    // reader takes every further line.
    if (readType == 1)
        return TQXRectItemInfo::ReadQXFLine(s, qxData, readType, lineNo, lineCount, name, readMode, readState,
            utf8Strings, utf8Complete, assStyleNameUsed, pixelsPerInch);

    if (readType == 2 && lineNo == lineCount - 2)
        readMode = rmBeforeBinary;
    if (lineNo == 1) {
        // Only a registered control class is made; any other name counts as an unknown control.
        const fw::TClassInfo* info = fw::FindClass(std::string_view(s.data(), s.size()));
        // An unsuitable class leaves an empty name instead of failing here. The decision waits for
        // the body line, so the extra properties in between are still read.
        FReadClassName = info && info->InheritsFrom(fw::TControl::StaticClass()) ? std::string(info->Name) : "";
        return true;
    }
    if (lineNo != lineCount - 1) {
        return TQXRectItemInfo::ReadQXFLine(s, qxData, readType, lineNo, lineCount, name, readMode, readState,
            utf8Strings, utf8Complete, assStyleNameUsed, pixelsPerInch);
    }

    // This is the last line, the control itself. The state is set before any of the exits below,
    // so it also holds when the control turns out unknown or cannot be loaded.
    readState = rstSkip;
    std::string className = std::move(FReadClassName);
    // A moved-from string has an unspecified value; clearing it keeps this class name from
    // reaching a later record.
    FReadClassName.clear();
    if (className.empty())
        return unknownControl();
    // Stays empty unless `qxfoIgnoreUnknownCtrlProperties` is set; then each reader error goes to
    // the document, which decides through `handled`.
    fw::TReader::TReaderErrorEvent onError;
    if (qxData && options.Has(qxfoIgnoreUnknownCtrlProperties))
        onError = [qxData](fw::TReader& reader, fw::UnicodeView message, bool& handled) {
            qxData->DoOnCtrlReaderError(reader, fw::UnicodeString(message), handled);
        };
    fw::Owned<fw::TControl> control;
    bool loaded = false;
    {
        // The inner block ends the `qxstSkipFormatting` state as soon as loading is over, also
        // when loading throws.
        RootStateScope skipFormatting(qxData, qxstSkipFormatting);
        fw::TControl* area = ControlAreaOf(qxData);
        loaded = readType == 2 ? QXFLoadControlBinary(s, control, className, area, onError, true)
                               : QXFLoadControl(s, control, className, area, onError, true);
    }
    // A failed load fails the line whatever the options say. A load that succeeds but yields no
    // control counts as unknown, which `qxfoIgnoreUnknownCtrls` can let pass.
    if (!loaded)
        return false;
    if (!control)
        return unknownControl();
    // Hidden until formatting has placed the item; `SetControl` then takes ownership and frees a
    // control the item owned before.
    control->SetVisible(false);
    SetControl(std::move(control));
    return true;
}

} // namespace folian
