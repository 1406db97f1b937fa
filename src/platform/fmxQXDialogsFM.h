#pragma once

// A message, an error, a question and an input query with one calling form on every platform. Each
// blocks until the user answers; the question and the query hand the answer to a procedure of the
// caller, so that code written for them also fits hosts whose dialogs answer later.

#include "framework/controls/fwDialogs.h"

#include <span>
#include <vector>

namespace folian {

/// A dialog of `kind` with one OK button, the default.
void QXShowMessage(fw::UnicodeView msg, fw::TMsgDlgType kind);
/// `QXShowMessage` of the error kind.
void QXShowError(fw::UnicodeView msg);
/// A confirmation with Yes (the default) and No, and Cancel with `showCancel`; `closeProc` receives the
/// result of the button pressed.
void QXAskQuestion(fw::UnicodeView msg, const fw::TInputCloseDialogProc& closeProc, bool showCancel);
/// An edit for each prompt, filled from a copy of `values` (which stays as it is); `closeQueryProc`
/// receives `mrOk` when the user confirmed, else `mrCancel`, and the values as edited.
void QXInputQuery(fw::UnicodeView caption, std::span<const fw::UnicodeString> prompts,
    std::span<const fw::UnicodeString> values, const fw::TInputCloseQueryProc& closeQueryProc);

} // namespace folian
