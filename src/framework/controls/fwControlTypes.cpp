/*
 * Converts shortcuts between their packed 16-bit form and a key with a shift set, and maps dialog
 * buttons to modal results, by plain bit tests and one table.
 */
#include "framework/controls/fwControlTypes.h"

#include "framework/core/fwPlatform.h"

namespace fw {

TKeyAndShift ShortCutToKey(TShortCut shortCut)
{
    TKeyAndShift result;
    result.Key = shortCut & 0xFF;
    if (shortCut & scShift)
        result.Shift.Include(ssShift);
    if (shortCut & scCtrl)
        result.Shift.Include(ssCtrl);
    if (shortCut & scAlt)
        result.Shift.Include(ssAlt);
    if (shortCut & scCommand)
        result.Shift.Include(ssCommand);
    return result;
}

TShortCut KeyToShortCut(std::uint16_t key, TShiftState shift)
{
    // A larger key would spill into the modifier bits: 0x1028 would read back as Command with Down
    // (0x28).
    if (key > 0xFF)
        return 0;
    TShortCut result = key;
    if (shift.Has(ssShift))
        result |= scShift;
    if (shift.Has(ssCtrl))
        result |= scCtrl;
    if (shift.Has(ssAlt))
        result |= scAlt;
    if (shift.Has(ssCommand))
        result |= scCommand;
    return result;
}

TShiftStateItem ShortCutModifier()
{
    return IsApplePlatform() ? ssCommand : ssCtrl;
}

TModalResult ModalResultOf(TMsgDlgBtn button)
{
    // Indexed by the button's value, so the entries must keep the order of TMsgDlgBtn; mbHelp, at
    // 10, gives mrNone.
    static constexpr TModalResult results[]
        = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone, mrClose};
    return results[button];
}

} // namespace fw
