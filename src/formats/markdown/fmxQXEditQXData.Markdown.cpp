// The editor's Markdown writing: hyperlinks are numbered from its jump records while they are written.

#include "editor/fmxQXEditQXData.h"
#include "document/fmxCQXData.h"

namespace folian {

bool TQXEditQXData::DoSaveMarkdownToStream(fw::TStream& stream, TQXMarkdownSavingData& savingData, bool selectionOnly)
{
    const bool rootEditor = GetFlags().Has(qxflRootEditor);
    if (rootEditor)
        BuildJumpsInfo(false);
    bool result = false;
    try {
        result = Inherited::DoSaveMarkdownToStream(stream, savingData, selectionOnly);
    } catch (...) {
        if (rootEditor)
            ClearJumpsInfo();
        throw;
    }
    if (rootEditor)
        ClearJumpsInfo();
    return result;
}

} // namespace folian
