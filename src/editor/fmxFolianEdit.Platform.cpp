#include "editor/fmxFolianEdit.h"

namespace folian {

// ---- Settings kept with the root editor ----

TQXVAlign TCustomFolianEdit::GetDefaultPictureVAlign()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    return props ? props->DefaultPictureVAlign : qxvaBaseline;
}

void TCustomFolianEdit::SetDefaultPictureVAlign(TQXVAlign value)
{
    if (TQXEditRootProperties* props = GetRootEditProperties())
        props->DefaultPictureVAlign = value;
}

int TCustomFolianEdit::GetKeyboardType()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    return props ? props->KeyboardType : 0;
}

void TCustomFolianEdit::SetKeyboardType(int value)
{
    if (TQXEditRootProperties* props = GetRootEditProperties())
        props->KeyboardType = value;
}

bool TCustomFolianEdit::GetCheckSpelling()
{
    TQXEditRootProperties* props = GetRootEditProperties();
    return props && props->CheckSpelling;
}

} // namespace folian
