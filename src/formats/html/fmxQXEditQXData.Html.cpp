// The editor's document data with HTML: a page or clipboard HTML read into the caret as one undo step.

#include "editor/fmxQXEditQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxQXEditQXData.Fragment.h"
#include "formats/html/fmxQXHtmlLoader.h"

namespace folian {

namespace {

/// Runs `read` (loader, insertion point) in a fragment frame of `data` and records, joins and formats what
/// it placed. Items placed by a loader that fails part-way are recorded too, so that undo takes them away.
template <class Read> bool InsertHTMLFragment(TQXEditQXData& data, Read&& read)
{
    TQXDataRootProperties* props = data.GetRootProperties();
    if (!props)
        return false;
    TQXHTMLLoader& loader = *props->GetHTMLLoader();
    FragmentInsertion insertion(data);
    // The host may close the editor as the loader places the first item.
    const fw::Weak<TQXEditQXData> alive(&data);
    const bool ok = read(loader, insertion.InsertPoint);
    if (!alive)
        return false;
    if (loader.FailedBecauseOfProtect || insertion.InsertPoint < 0) {
        data.EndUndoSequence();
        return ok;
    }
    const bool recordedFull = insertion.RecordLaterItems(loader.NonFirstItemsAdded);
    if (!ok) {
        insertion.Failed();
        return false;
    }
    insertion.Finish(insertion.InsertPoint + loader.NonFirstItemsAdded, loader.FullReformat || recordedFull, true);
    return true;
}

} // namespace

bool TQXEditQXData::InsertHTMLFromStreamEd(
    fw::TStream& stream, const TQXUnicodeString& path, bool xhtmlExt, TQXCodePage codePage)
{
    return InsertHTMLFragment(*this, [&](TQXHTMLLoader& loader, int& insertPoint) {
        return loader.InsertFromStreamEd(stream, this, insertPoint, path, xhtmlExt, codePage);
    });
}

bool TQXEditQXData::InsertHTMLFromClipboardStringEd(fw::ByteView content)
{
    return InsertHTMLFragment(*this, [&](TQXHTMLLoader& loader, int& insertPoint) {
        return loader.InsertFromClipboardStringEd(content, this, insertPoint);
    });
}

} // namespace folian
