// Sidenotes: construction, queries, copying, units and the extra properties of their boxes.

#include "document/fmxQXSidenote.h"

#include "framework/core/fwFormat.h"
#include "items/fmxQXItem.List.h"
#include "style/fmxQXStyle.h"

namespace folian {

// Adds a floating box to a note through two owned objects, one for size and looks and one for
// position. Init creates them and must run before the methods that reach into the box, which do
// not test for null. Copying, unit conversion and extra properties are shared out between these
// objects and the inherited note. The free functions walk the sidenotes of a document and map item
// kinds to classes.
TQXSidenoteItemInfo::TQXSidenoteItemInfo(TCustomQXData* qxData) : TCustomQXNoteItemInfo(qxData) { }

TQXSidenoteItemInfo::~TQXSidenoteItemInfo() = default;

void TQXSidenoteItemInfo::Init()
{
    // The note's Init makes the note document; a text box's Init runs after this one and makes nothing more.
    Inherited::Init();
    // A repeated Init keeps existing objects and their values.
    if (!FBoxProperties)
        FBoxProperties = fw::Make<TQXBoxProperties>();
    if (!FBoxPosition)
        FBoxPosition = fw::Make<TQXBoxPosition>();
    StyleNo = qxikSidenote;
    SeqName = QXSidenoteSeqName;
    PGXCounter = -1;
}

void TQXSidenoteItemInfo::SetBoxProperties(const TQXBoxProperties* value)
{
    // Copies into the existing object instead of replacing it, so pointers obtained from
    // BoxProperties() stay valid.
    FBoxProperties->Assign(value);
}

void TQXSidenoteItemInfo::SetBoxPosition(const TQXBoxPosition* value)
{
    FBoxPosition->Assign(value);
}

TQXSeqType TQXSidenoteItemInfo::GetNumberType() const
{
    TQXStyle* style = GetQXStyle();
    return style ? style->SidenoteNumbering() : Inherited::GetNumberType();
}

TQXUnicodeString TQXSidenoteItemInfo::GetHTMLAnchorName()
{
    return fw::Format(u"_sidenote%d", IndexInOwnList());
}

bool TQXSidenoteItemInfo::IsFixedHeight() const
{
    return FBoxProperties->HeightType != qxbhtAuto;
}

fw::TAlphaColor TQXSidenoteItemInfo::GetSubDocColor()
{
    fw::TAlphaColor color = FBoxProperties->Background()->Color;
    return color != 0 ? color : Inherited::GetSubDocColor();
}

int TQXSidenoteItemInfo::RTF_GetBelowText() const
{
    return FBoxPosition->PositionInText == qxpitBelowText ? 1 : 0;
}

void TQXSidenoteItemInfo::Assign(const fw::TPersistent* source)
{
    // A text box passes this cast too, being a derived class. For null, another type or the object
    // itself the box objects are left alone here, but the inherited Assign still runs.
    if (auto* sidenote = dynamic_cast<const TQXSidenoteItemInfo*>(source); sidenote && sidenote != this) {
        FBoxProperties->Assign(sidenote->FBoxProperties.get());
        FBoxPosition->Assign(sidenote->FBoxPosition.get());
    }
    Inherited::Assign(source);
}

void TQXSidenoteItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    Inherited::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
    // The box objects take the style by reference, so without one their lengths keep their old
    // values, although the inherited conversion has already run.
    if (!style)
        return;
    FBoxProperties->ConvertToDifferentUnits(*style, oldUnits, newUnits);
    FBoxPosition->ConvertToDifferentUnits(*style, oldUnits, newUnits);
}

// --- Extra properties

int TQXSidenoteItemInfo::GetQXFExtraPropertyCount()
{
    // Counts the same three sources that SaveQXFExtraProperties writes; a source added to one
    // belongs in the other too.
    return Inherited::GetQXFExtraPropertyCount() + FBoxProperties->GetChangedPropertyCount()
        + FBoxPosition->GetChangedPropertyCount();
}

void TQXSidenoteItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    Inherited::SaveQXFExtraProperties(stream);
    FBoxProperties->SaveQXFExtraProperties(stream);
    FBoxPosition->SaveQXFExtraProperties(stream);
}

bool TQXSidenoteItemInfo::SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value)
{
    // The first object to return true ends the chain, so a name the box properties accept never
    // reaches the position or the note.
    return FBoxProperties->SetExtraCustomProperty(name, value) || FBoxPosition->SetExtraCustomProperty(name, value)
        || Inherited::SetExtraCustomProperty(name, value);
}

bool TQXSidenoteItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    return FBoxProperties->SetExtraIntPropertyEx(prop, value) || FBoxPosition->SetExtraIntPropertyEx(prop, value)
        || Inherited::SetExtraIntPropertyEx(prop, value);
}

bool TQXSidenoteItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    // Same order as in SetExtraIntPropertyEx. If the two differed, a property known to two objects
    // could be written to one and read from the other.
    return FBoxProperties->GetExtraIntPropertyEx(prop, value) || FBoxPosition->GetExtraIntPropertyEx(prop, value)
        || Inherited::GetExtraIntPropertyEx(prop, value);
}

TQXReformatType TQXSidenoteItemInfo::GetExtraIntPropertyReformat(int prop) const
{
    TQXReformatType reformat = qxrfNormal;
    // Here the position is asked before the box properties. An answer counts only when its call
    // returns true; otherwise the note decides.
    if (FBoxPosition->GetExtraIntPropertyReformat(prop, reformat)
        || FBoxProperties->GetExtraIntPropertyReformat(prop, reformat))
        return reformat;
    return Inherited::GetExtraIntPropertyReformat(prop);
}

// --- Walking, and the classes the factory makes

TQXSidenoteItemInfo* QXGetFirstSidenoteInRootQXData(TCustomQXData* qxData, bool allowHidden)
{
    return QXGetNextSidenoteInRootQXData(qxData, nullptr, allowHidden);
}

TQXSidenoteItemInfo* QXGetNextSidenoteInRootQXData(
    TCustomQXData* qxData, TQXSidenoteItemInfo* sidenote, bool allowHidden)
{
    // The cast is unchecked; the class passed to GetNextNote is what keeps the results to types it
    // fits.
    return static_cast<TQXSidenoteItemInfo*>(
        GetNextNote(qxData, sidenote, TQXSidenoteItemInfo::StaticClass(), allowHidden));
}

TCustomQXItemInfoClass QXOwnedDocumentItemClass(int styleNo)
{
    switch (styleNo) {
    case qxikFootnote:
        return fw::ClassOf<TQXFootnoteItemInfo>();
    case qxikEndnote:
        return fw::ClassOf<TQXEndnoteItemInfo>();
    case qxikNoteReference:
        return fw::ClassOf<TQXNoteReferenceItemInfo>();
    case qxikSidenote:
        return fw::ClassOf<TQXSidenoteItemInfo>();
    case qxikTextBox:
        return fw::ClassOf<TQXTextBoxItemInfo>();
    default:
        // Any other kind gives null, so callers must test the result.
        return nullptr;
    }
}

} // namespace folian
