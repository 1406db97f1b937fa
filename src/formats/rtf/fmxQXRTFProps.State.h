#pragma once

// The reading state: every property in force at one level of the RTF group stack. Opening a group saves
// a copy and closing it assigns the copy back, so exactly what `Assign` copies is scoped to a group. The
// properties objects are shared between a state and its saved copy and copied only when one side
// changes them: a group that changes nothing costs no copies.

#include "formats/rtf/fmxQXRTF.WordReader.h"
#include "formats/rtf/fmxQXRTFProps.Tables.h"
#include "formats/rtf/fmxQXRTFProps.Text.h"
#include "formats/rtf/fmxQXRTFProps.Types.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <memory>

namespace folian {

// State (fmxQXRTFProps.State.cpp)

class TQXRTFReaderState {
public:
    TQXRTFReaderState();
    ~TQXRTFReaderState();
    TQXRTFReaderState(const TQXRTFReaderState&) = delete;
    TQXRTFReaderState& operator=(const TQXRTFReaderState&) = delete;

    /// The state of a new read; the destination and input state stay.
    void Reset();
    /// Takes the group-scoped fields of `source` (see the fields below).
    void Assign(const TQXRTFReaderState& source);
    /// A saved copy for a group that opens: it shares this state's properties objects.
    std::unique_ptr<TQXRTFReaderState> SaveCopy() const;

    // The properties in force. The const forms read; the others are for changing and make the object
    // this state's own first.
    const TQXRTFCharProperties& CharProps() const { return *FCharProps; }
    TQXRTFCharProperties& CharProps();
    const TQXRTFParaProperties& ParaProps() const { return *FParaProps; }
    TQXRTFParaProperties& ParaProps();
    const TQXRTFSectionProperties& SectProps() const { return *FSectProps; }
    TQXRTFSectionProperties& SectProps();
    /// The row being defined, made on first access.
    TQXRTFRowProperties& RowProps();
    const TQXRTFRowProperties* FindRowProps() const { return FRowProps.get(); }
    /// The character properties saved for a field result, or null.
    const TQXRTFCharProperties* FieldTextCharProps() const { return FFieldTextCharProps.get(); }

    // Borders that the border keywords describe
    /// The paragraph, row or last cell border, made on demand; null for the character border and others.
    TQXRTFParaBorder* GetCurrentBorder();
    /// The side that the keywords describe, made on demand, or null.
    TQXRTFBorderSide* GetCurrentBorderSide();
    void SetWidthToAllSidesEMU(int value);
    void SetSpaceToAllSides(int value);
    void SetColorToAllSides(fw::TAlphaColor value);
    /// Also gives sides without width 6350 EMU when the type is visible.
    void SetTypeToAllSides(TQXRTFBorderType borderType);

    // Field result formatting
    /// Saves this state's character properties for the field result unless some are saved.
    void StoreFieldCharProps_IfNotAssigned();
    /// Saves a copy of `charProps` unless some are saved or it is null.
    void AssignFieldTextCharProps_IfNotAssigned(const TQXRTFCharProperties* charProps);
    /// Puts saved properties into the current ones and drops them.
    void ApplyFieldTextCharProps();

    /// The placeholder of an unreadable linked picture; not scoped to groups.
    TQXGraphicFM* InvalidFieldPicture() const { return FInvalidFieldPicture.get(); }
    void SetInvalidFieldPicture(fw::Owned<TQXGraphicFM> picture);
    fw::Owned<TQXGraphicFM> TakeInvalidFieldPicture();

    // Scoped to groups
    std::uint32_t DefLanguage = 0; ///< "\deflang".
    bool InNote = false;
    TQXRTFCurrentBorderType CurrentBorderType = rtf_bt_Para;
    TRTFrds rds = rdsNorm;
    TRTFris ris = risNorm;
    TQXUnicodeString FieldCode; ///< The collected field instruction.
    bool FieldInserted = false; ///< The field's result was inserted already.
    bool FieldNeedCollectText = false; ///< The field result is collected as text.
    TQXRTFHeaderFooterType HFType = rtf_hf_MainText;
    /// Where the text around this group's header or footer stood when it began: the tables open in the
    /// event stream and the position of the next content. Both are restored when it ends.
    int HFOuterNestingLevel = 0;
    TQXRTFPosition HFOuterPosition = rtf_ts_NewPara;
    bool NoHTMLOutput = false; ///< Text of this group is suppressed while HTML is extracted.

    // Not scoped: what a group sets stays after it
    TQXUnicodeString BmkStartName;
    bool FieldPictureIncluded = false; ///< The field's linked picture was inserted already.
    int DefFontNumber = 0; ///< "\deff".
    std::int64_t DefFontIndex = QXRTFNoIndex; ///< -1 until looked up.

    /// The kinds of field that `FieldCode` names, kept with the instruction they were found for, so that
    /// the look-ups through the group stack test an instruction once rather than for every run of text.
    struct TFieldKind {
        TQXUnicodeString Code;
        bool Known = false;
        bool Hyperlink = false;
        bool Merge = false;
    };
    mutable TFieldKind FieldKind;

private:
    struct NoProperties { };

public:
    /// A state without properties objects, which `SaveCopy` fills.
    explicit TQXRTFReaderState(NoProperties) { }

private:
    std::shared_ptr<TQXRTFCharProperties> FCharProps;
    std::shared_ptr<TQXRTFCharProperties> FFieldTextCharProps;
    std::shared_ptr<TQXRTFParaProperties> FParaProps;
    std::shared_ptr<TQXRTFSectionProperties> FSectProps;
    std::shared_ptr<TQXRTFRowProperties> FRowProps;
    fw::Owned<TQXGraphicFM> FInvalidFieldPicture;
};

} // namespace folian
