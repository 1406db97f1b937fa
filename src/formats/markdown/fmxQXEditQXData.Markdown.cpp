// The editor's document data with Markdown: a fragment read into the caret as one undo step, and writing, where
// hyperlinks are numbered from its jump records while they are written.

#include "editor/fmxQXEditQXData.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxQXEditQXData.Fragment.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "formats/markdown/fmxQXMarkdownLoad.h"
#include "tables/fmxQXTable.h"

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

bool TQXEditQXData::InsertMarkdownFromStreamEd(fw::TStream& stream, const TQXUnicodeString& basePath)
{
    if (stream.Position() >= stream.Size())
        return true;
    TQXDataRootProperties* root = GetRootProperties();
    TQXMarkdownProperties* props = root ? root->GetMarkdownProperties() : nullptr;
    if (!props)
        return false;
    TQXMarkdownLoader::SkipByteOrderMark(stream);
    auto loader = fw::Make<TQXMarkdownLoader>(props);
    return InsertFragment(*this, *loader,
        [&](int& insertPoint) { return loader->InsertFromStreamEd(stream, this, insertPoint, basePath); });
}

} // namespace folian
