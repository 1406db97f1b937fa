#pragma once

// The text routines of fmxQXGetTextW.h in an 8-bit code page: characters that the page cannot show
// become "?". They stand in a namespace of their own, as a code page and the Boolean of the UTF-16 forms
// would otherwise compete for the same integer arguments.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"

namespace folian {

class TCustomFolian;
class TCustomFolianEdit;
class TCustomQXData;

namespace ansi {

/// Each is its namesake of fmxQXGetTextW.h in `codePage`.
TQXAnsiString GetQXDataText(TCustomQXData* qxData, TQXCodePage codePage);
TQXAnsiString GetAllText(TCustomFolian* viewer, TQXCodePage codePage);
TQXAnsiString GetVisibleText(TCustomFolian* viewer, TQXCodePage codePage);
TQXAnsiString GetCurrentParaText(TCustomFolianEdit* editor, TQXCodePage codePage);
TQXAnsiString GetCurrentParaSectionText(TCustomFolianEdit* editor, TQXCodePage codePage);
TQXAnsiString GetCurrentLineText(TCustomFolianEdit* editor, TQXCodePage codePage);
TQXAnsiString GetCurrentWord(TCustomFolianEdit* editor, TQXCodePage codePage);
TQXAnsiString GetCurrentChar(TCustomFolianEdit* editor, TQXCodePage codePage);

} // namespace ansi
} // namespace folian
