// Loading Markdown into a container through the Markdown settings of its root.

#include "document/fmxCQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "formats/markdown/fmxQXMarkdownLoad.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwStream.h"
#include "tables/fmxQXTable.h"

#include <filesystem>

namespace folian {

// Appends what the loader reads to the items already here and then tidies the joins. It returns
// false when the root has no Markdown properties, when loading throws, or when the loader was
// abandoned; otherwise the loader's own result is passed on.
bool TCustomQXData::LoadMarkdownFromStream(fw::TStream& stream, const TQXUnicodeString& path)
{
    try {
        TQXDataRootProperties* root = GetRootProperties();
        TQXMarkdownProperties* props = root ? root->GetMarkdownProperties() : nullptr;
        if (!props)
            return false;
        TQXMarkdownLoader::SkipByteOrderMark(stream);
        const int oldCount = GetItemCount();
        auto loader = fw::Make<TQXMarkdownLoader>(props);
        DeferRecounts();
        bool result = false;
        try {
            result = loader->LoadFromStream(stream, this, path);
        } catch (...) {
            // Ends the deferral begun by DeferRecounts before the exception moves on; without it
            // the counts would stay pending after a failed load.
            RecountDeferred();
            throw;
        }
        // A host's handler that closed this document left nothing to finish.
        if (loader->Abandoned)
            return false;
        RecountDeferred();
        // The range starts at the last old item so that the seam is included: 5 items before and 8
        // after give 4 to 7.
        MassSimpleConcate(oldCount - 1, GetItemCount() - 1, true);
        return result;
    } catch (...) {
        return false;
    }
}

bool TCustomQXData::LoadMarkdown(const TQXUnicodeString& fileName)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        return LoadMarkdownFromStream(stream, QXExtractFilePathW(fileName));
    } catch (...) {
        return false;
    }
}

} // namespace folian
