#pragma once

// Reads the text and paragraph properties that are uniform over an editor's selection, for formatting
// dialogs, and applies chosen properties back to the selection as style conversions.
//
// Reading: every property of the kind starts valid and drops out when a selected item (nested documents
// included) disagrees; the walk stops as soon as none is left. Applying: the valid properties of `TextStyle` or
// `ParaStyle` are put into each selected item's style, and the resulting style is found in (or added to) the
// style sheet.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/streaming/fwComponent.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <cstdint>

namespace folian {

class TCustomFolianEdit;
class TCustomQXData;
class TCustomQXFormattedData;

FW_ENUM(TQXEditHelperIterationType, std::uint8_t, qxehitTextStyle, qxehitParaStyle)
/// The user data of the conversions that the helper applies.
FW_ENUM(TQXEditHelperOperation, std::uint8_t, qxehoStyle, qxehoIndentInc, qxehoIndentDec, qxehoParaIndentsAndSpacing,
    qxehoParaBorderAndBackground)

class TQXEditHelper : public fw::TComponent {
    FW_CLASS(TQXEditHelper, fw::TComponent)

public:
    explicit TQXEditHelper(fw::TComponent* owner = nullptr);
    ~TQXEditHelper() override;
    /// `IndentStep` and `IndentMax`.
    static void Publish(fw::Properties<TQXEditHelper>& table);

    /// The step of `IncreaseIndent` and `DecreaseIndent`, in pixels at 96 pixels per inch.
    TQXPixel96Length IndentStep = 24;
    /// The largest indent that `IncreaseIndent` makes.
    TQXPixel96Length IndentMax = 240;

    /// The properties read from, or to be applied to, the editor. Setting one copies the value.
    TQXSTFontInfo& TextStyle() const { return *FTextStyle; }
    void SetTextStyle(const TQXSTFontInfo& value);
    TQXSTParaInfo& ParaStyle() const { return *FParaStyle; }
    void SetParaStyle(const TQXSTParaInfo& value);
    /// The properties that are uniform over the selection, or that are to be applied.
    TQXFontInfoProperties ValidTextProperties;
    TQXParaInfoProperties ValidParaProperties;

    /// Reads the text properties at the caret, or with `processSelection` those uniform over the selection.
    void GetTextStyleFromEditor(TCustomFolianEdit& editor, bool processSelection);
    void GetParaStyleFromEditor(TCustomFolianEdit& editor, bool processSelection);
    /// Applies the valid properties; nothing without any. The conversion runs in the top-level editor.
    void SetTextStyleToEditor(TCustomFolianEdit& editor);
    void SetParaStyleToEditor(TCustomFolianEdit& editor);
    /// Moves the start indent of the selected paragraphs by `IndentStep`, up to `IndentMax` and down to 0.
    void IncreaseIndent(TCustomFolianEdit& editor);
    void DecreaseIndent(TCustomFolianEdit& editor);
    void SetParaIndentsAndSpacing(TCustomFolianEdit& editor);
    void SetParaBorderAndBackground(TCustomFolianEdit& editor);

protected:
    /// Visits one item while reading; `styleNo` is the style met last.
    virtual void IterateProc(TCustomQXData& qxData, int itemNo, TCustomFolianEdit& editor, int& styleNo);
    /// Reading goes on while a valid property of the current kind is left.
    virtual bool ContinueIteration(int& styleNo);
    /// Walks items `firstItemNo` .. `lastItemNo` and their nested documents; false when reading stopped.
    bool IterateQXData(TCustomQXData& qxData, TCustomFolianEdit& editor, int firstItemNo, int lastItemNo, int& styleNo);
    void DoTextStyleConversion(
        TCustomFolianEdit* editor, int styleNo, int paraStyleNo, int userData, bool appliedToText, int& newStyleNo);
    void DoParaStyleConversion(
        TCustomFolianEdit* editor, int styleNo, int paraStyleNo, int userData, bool appliedToText, int& newStyleNo);

private:
    /// The items that the normalised selection covers, less an end item that it only touches; the caret's
    /// item without a selection. False without a selection or caret.
    static bool SelectedItemRange(TCustomQXFormattedData& qxData, int& firstItemNo, int& lastItemNo);
    /// Installs the paragraph handler on the top-level editor for `operation`, applies it, and puts the
    /// host's handler back.
    void ApplyParaConversion(TCustomFolianEdit& editor, TQXEditHelperOperation operation);

    fw::Owned<TQXSTFontInfo> FTextStyle;
    fw::Owned<TQXSTParaInfo> FParaStyle;
    fw::Owned<TFontInfo> FTempTextStyle;
    fw::Owned<TParaInfo> FTempParaStyle;
    TQXEditHelperIterationType FCurrentIterationType = qxehitTextStyle;
    TQXStyleLength FIndentStep_QXSU = 0; ///< The step and maximum in style-sheet units, during an operation.
    TQXStyleLength FIndentMax_QXSU = 0;
};

} // namespace folian
