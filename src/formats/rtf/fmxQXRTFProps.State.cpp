/*
 * Implements the reader state as a set of shared property objects with copy on write. SaveCopy
 * hands the same objects to a second state, and the non-const getters replace a shared object with
 * a private copy before returning it. Assign brings a saved state back but carries certain section
 * values over from the current one. The border setters go through those getters too, so a change
 * made inside a group does not leak into the saved copy.
 */
#include "formats/rtf/fmxQXRTFProps.State.h"

#include "graphics/fmxQXGraphicsFM.h"

namespace folian {

namespace {

/// Makes the shared object this holder's own before it is changed.
template <class T> T& Own(std::shared_ptr<T>& holder)
{
    // A sole holder is changed in place; a copy is made just when another state still points to
    // the object. Fetch the reference again after SaveCopy, because one obtained earlier leads to
    // the object that is now shared, and writing through it would alter both states.
    if (holder.use_count() > 1) {
        auto copy = std::make_shared<T>();
        copy->Assign(*holder);
        holder = std::move(copy);
    }
    return *holder;
}

std::shared_ptr<TQXRTFCharProperties> NewCharProps()
{
    return std::shared_ptr<TQXRTFCharProperties>(RTFCharPropertiesClass.Create());
}

} // namespace

TQXRTFReaderState::TQXRTFReaderState()
    : FCharProps(NewCharProps())
    , FParaProps(std::make_shared<TQXRTFParaProperties>())
    , FSectProps(std::make_shared<TQXRTFSectionProperties>())
{
}

TQXRTFReaderState::~TQXRTFReaderState() = default;

std::unique_ptr<TQXRTFReaderState> TQXRTFReaderState::SaveCopy() const
{
    auto copy = std::make_unique<TQXRTFReaderState>(NoProperties());
    // Set before Assign on purpose: the new state has no section object, and Assign would
    // dereference that null pointer when it compares the distances. With equal pointers it skips
    // that block.
    copy->FSectProps = FSectProps;
    copy->Assign(*this);
    return copy;
}

void TQXRTFReaderState::Reset()
{
    DefLanguage = 0;
    // Fresh objects are made rather than the old ones cleared, because saved copies may still
    // share the old ones.
    FCharProps = NewCharProps();
    FFieldTextCharProps.reset();
    FParaProps = std::make_shared<TQXRTFParaProperties>();
    FSectProps = std::make_shared<TQXRTFSectionProperties>();
    FRowProps.reset();
    InNote = false;
    CurrentBorderType = rtf_bt_Para;
    FieldCode.clear();
    BmkStartName.clear();
    FieldPictureIncluded = false;
    FieldInserted = false;
    FieldNeedCollectText = false;
    FInvalidFieldPicture.reset();
    DefFontNumber = 0;
    DefFontIndex = QXRTFNoIndex;
    HFType = rtf_hf_MainText;
    HFOuterNestingLevel = 0;
    HFOuterPosition = rtf_ts_NewPara;
    NoHTMLOutput = false;
}

void TQXRTFReaderState::Assign(const TQXRTFReaderState& source)
{
    if (&source == this)
        return;
    DefLanguage = source.DefLanguage;
    FCharProps = source.FCharProps;
    FFieldTextCharProps = source.FFieldTextCharProps;
    FParaProps = source.FParaProps;
    // The header and footer distances and the numbering defaults are not scoped to groups: this state's
    // values stay.
    if (FSectProps != source.FSectProps) {
        // The current object is kept alive under another name, since its distances and defaults
        // are still needed after the pointer is replaced.
        std::shared_ptr<TQXRTFSectionProperties> mine = std::move(FSectProps);
        FSectProps = source.FSectProps;
        const bool keepDefaults = mine->HasListDefaults() && !FSectProps->HasListDefaults();
        // The object stays shared with the source unless something has to be carried over. If a
        // group opened with HeaderYTw 720 and set it to 1000, closing it finds 720 against 1000,
        // makes a private copy and writes 1000 into it.
        if (keepDefaults || FSectProps->HeaderYTw != mine->HeaderYTw || FSectProps->FooterYTw != mine->FooterYTw) {
            TQXRTFSectionProperties& own = Own(FSectProps);
            // Both distances are written even if one differs, because the section's Assign, which
            // made the copy, does not transfer them.
            own.HeaderYTw = mine->HeaderYTw;
            own.FooterYTw = mine->FooterYTw;
            if (keepDefaults) {
                // Needed first, as DefMarkerProps raises an error while the list does not exist.
                own.InitListDefaults();
                for (int level = 1; level <= QXRTFSectionLevelCount; ++level)
                    own.DefMarkerProps(level).Assign(mine->DefMarkerProps(level));
            }
        }
    }
    FRowProps = source.FRowProps;
    InNote = source.InNote;
    CurrentBorderType = source.CurrentBorderType;
    rds = source.rds;
    ris = source.ris;
    FieldCode = source.FieldCode;
    FieldInserted = source.FieldInserted;
    FieldNeedCollectText = source.FieldNeedCollectText;
    HFType = source.HFType;
    HFOuterNestingLevel = source.HFOuterNestingLevel;
    HFOuterPosition = source.HFOuterPosition;
    NoHTMLOutput = source.NoHTMLOutput;
}

TQXRTFCharProperties& TQXRTFReaderState::CharProps()
{
    // Own would construct a plain TQXRTFCharProperties, whereas these objects are created through
    // RTFCharPropertiesClass, so the copy is made by Clone.
    if (FCharProps.use_count() > 1)
        FCharProps = std::shared_ptr<TQXRTFCharProperties>(FCharProps->Clone());
    return *FCharProps;
}

TQXRTFParaProperties& TQXRTFReaderState::ParaProps()
{
    return Own(FParaProps);
}

TQXRTFSectionProperties& TQXRTFReaderState::SectProps()
{
    return Own(FSectProps);
}

TQXRTFRowProperties& TQXRTFReaderState::RowProps()
{
    // The row may be null, unlike the character, paragraph and section properties. Callers that
    // just want to know whether a row exists should use FindRowProps, which creates nothing.
    if (!FRowProps)
        FRowProps = std::shared_ptr<TQXRTFRowProperties>(fw::Make<TQXRTFRowProperties>());
    else if (FRowProps.use_count() > 1) {
        auto copy = std::shared_ptr<TQXRTFRowProperties>(fw::Make<TQXRTFRowProperties>());
        copy->Assign(*FRowProps, true);
        FRowProps = std::move(copy);
    }
    return *FRowProps;
}

// Borders

TQXRTFParaBorder* TQXRTFReaderState::GetCurrentBorder()
{
    switch (CurrentBorderType) {
    case rtf_bt_Para:
        return &ParaProps().Border();
    case rtf_bt_Row:
        return &RowProps().Border();
    case rtf_bt_Cell:
        // A cell border belongs to the last cell defined so far. Before the first cell there is
        // none, and the border setters then do nothing.
        if (TQXRTFCellProperties* cell = RowProps().GetLastCellProp())
            return &cell->Border();
        return nullptr;
    case rtf_bt_Char:
    case rtf_bt_Other:
        break;
    }
    return nullptr;
}

TQXRTFBorderSide* TQXRTFReaderState::GetCurrentBorderSide()
{
    switch (CurrentBorderType) {
    case rtf_bt_Para: {
        TQXRTFParaProperties& para = ParaProps();
        // rtf_side_All names no single side, so there is none to return; the setters for all sides
        // serve that case.
        if (para.CurBorderSide == rtf_side_All)
            return nullptr;
        return &para.Border().GetSides(para.CurBorderSide);
    }
    case rtf_bt_Row: {
        TQXRTFRowProperties& row = RowProps();
        return &row.Border().GetSides(row.CurBorderSide);
    }
    case rtf_bt_Cell:
        if (TQXRTFCellProperties* cell = RowProps().GetLastCellProp())
            return &cell->Border().GetSides(cell->CurBorderSide);
        return nullptr;
    case rtf_bt_Char:
    case rtf_bt_Other:
        break;
    }
    return nullptr;
}

namespace {

template <class F> void ForAllSides(TQXRTFParaBorder* border, F change)
{
    if (!border)
        return;
    // GetSides creates missing sides, so after one such call all four exist, even if the value set
    // is zero.
    for (TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom})
        change(border->GetSides(side));
}

} // namespace

void TQXRTFReaderState::SetWidthToAllSidesEMU(int value)
{
    ForAllSides(GetCurrentBorder(), [&](TQXRTFBorderSide& side) { side.WidthEMU = value; });
}

void TQXRTFReaderState::SetSpaceToAllSides(int value)
{
    ForAllSides(GetCurrentBorder(), [&](TQXRTFBorderSide& side) { side.SpaceTw = value; });
}

void TQXRTFReaderState::SetColorToAllSides(fw::TAlphaColor value)
{
    ForAllSides(GetCurrentBorder(), [&](TQXRTFBorderSide& side) { side.Color = value; });
}

void TQXRTFReaderState::SetTypeToAllSides(TQXRTFBorderType borderType)
{
    ForAllSides(GetCurrentBorder(), [&](TQXRTFBorderSide& side) {
        side.BorderType = borderType;
        // A visible type without a width would have no thickness, so it gets 6350 EMU, which is 10
        // twips or half a point. A width set earlier is kept, so the order of width and type
        // keywords does not matter for nonzero widths.
        if (borderType != rtf_brdr_None && side.WidthEMU == 0)
            side.WidthEMU = 6350;
    });
}

// Field result formatting

void TQXRTFReaderState::StoreFieldCharProps_IfNotAssigned()
{
    // The first stored formatting wins until ApplyFieldTextCharProps drops it. FCharProps is read
    // directly, because the non-const CharProps would first make a needless private copy.
    if (!FFieldTextCharProps)
        FFieldTextCharProps = std::shared_ptr<TQXRTFCharProperties>(FCharProps->Clone());
}

void TQXRTFReaderState::AssignFieldTextCharProps_IfNotAssigned(const TQXRTFCharProperties* charProps)
{
    if (!FFieldTextCharProps && charProps)
        FFieldTextCharProps = std::shared_ptr<TQXRTFCharProperties>(charProps->Clone());
}

void TQXRTFReaderState::ApplyFieldTextCharProps()
{
    if (!FFieldTextCharProps)
        return;
    // CharProps detaches the current properties before the assignment, so a saved state that
    // shares them keeps its formatting.
    CharProps().Assign(*FFieldTextCharProps);
    FFieldTextCharProps.reset();
}

void TQXRTFReaderState::SetInvalidFieldPicture(fw::Owned<TQXGraphicFM> picture)
{
    FInvalidFieldPicture = std::move(picture);
}

fw::Owned<TQXGraphicFM> TQXRTFReaderState::TakeInvalidFieldPicture()
{
    // Ownership passes to the caller.
    return std::move(FInvalidFieldPicture);
}

} // namespace folian
