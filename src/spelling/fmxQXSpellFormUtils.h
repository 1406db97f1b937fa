#pragma once

// Making a spelling dialog and preparing it for each word of a run.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"
#include "spelling/fmxQXCustomSpellFrmFM.h"

namespace folian {

class TFontInfo;

/// Makes the dialog of `style` into `form`, with an empty suggestion list (and, classic, an empty
/// correction); nothing when `form` already holds one.
void CreateSpellForm(TQXSpellFormStyle style, fw::Owned<TfrmQXCustomSpell>& form);

/// Prepares `form` for one word: `aText` is the whole text of the word's item, `aStartOffs` the 1-based start
/// of the word in it and `aEndOffs` the offset just after it, `style` the item's text style. The first
/// suggestion is chosen. A button whose action the checker lacks is hidden, and stays hidden for the later
/// words of the run.
void BeforeShowSpellForm(const TQXUnicodeString& aWord, const TQXUnicodeString& aText, int aStartOffs, int aEndOffs,
    TfrmQXCustomSpell* form, const TFontInfo& style, bool canChangeAll, bool canIgnoreAll, bool canAdd);

} // namespace folian
