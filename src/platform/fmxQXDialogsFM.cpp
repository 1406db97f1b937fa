/*
 * Each routine turns its arguments into one framework dialog call and returns after the answer;
 * the question and the query hand that answer to the caller's procedure first.
 */
#include "platform/fmxQXDialogsFM.h"

namespace folian {

void QXShowMessage(fw::UnicodeView msg, fw::TMsgDlgType kind)
{
    fw::MessageDialog(msg, kind, {fw::mbOK}, fw::mbOK);
}

void QXShowError(fw::UnicodeView msg)
{
    QXShowMessage(msg, fw::mtError);
}

void QXAskQuestion(fw::UnicodeView msg, const fw::TInputCloseDialogProc& closeProc, bool showCancel)
{
    fw::TMsgDlgButtons buttons{fw::mbYes, fw::mbNo};
    if (showCancel)
        buttons.Include(fw::mbCancel);
    const fw::TModalResult result = fw::MessageDialog(msg, fw::mtConfirmation, buttons, fw::mbYes);
    // An empty procedure is allowed; the answer is then dropped.
    if (closeProc)
        closeProc(result);
}

void QXInputQuery(fw::UnicodeView caption, std::span<const fw::UnicodeString> prompts,
    std::span<const fw::UnicodeString> values, const fw::TInputCloseQueryProc& closeQueryProc)
{
    // The dialog edits this copy, which also reaches the procedure after a cancel, so a handler
    // must look at the result before it uses the values.
    std::vector<fw::UnicodeString> edited(values.begin(), values.end());
    const bool confirmed = fw::InputQuery(caption, prompts, edited);
    if (closeQueryProc)
        closeQueryProc(confirmed ? fw::mrOk : fw::mrCancel, edited);
}

} // namespace folian
