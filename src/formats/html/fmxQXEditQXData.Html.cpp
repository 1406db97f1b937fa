// The editor's document data with HTML: a page or clipboard HTML read into the caret as one undo step, and
// saving with the hyperlinks' jump records in place.

#include "editor/fmxQXEditQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxQXEditQXData.Fragment.h"
#include "formats/html/fmxQXHtmlLoader.h"
#include "framework/core/fwScopeGuard.h"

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
    return InsertFragment(data, loader, [&](int& insertPoint) { return read(loader, insertPoint); });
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

namespace {

/// Hyperlinks are written from their jump records, which an editor keeps only while Ctrl is held.
template <class Save> bool WithJumps(TQXEditQXData& data, Save save)
{
    if (!data.GetFlags().Has(qxflRootEditor))
        return save();
    data.BuildJumpsInfo(false);
    fw::ScopeGuard clear([&] { data.ClearJumpsInfo(); });
    return save();
}

} // namespace

bool TQXEditQXData::SaveHTMLToStreamEx(fw::TStream& stream, fw::TAlphaColor color, TQXBackgroundProperties* background,
    TQXHTMLSavingData& savingData, TQXHTMLSavingPart part)
{
    return WithJumps(*this, [&] { return Inherited::SaveHTMLToStreamEx(stream, color, background, savingData, part); });
}

bool TQXEditQXData::SaveHTMLToStream(fw::TStream& stream, fw::TAlphaColor color, TQXBackgroundProperties* background,
    TQXHTMLSavingData& savingData, TQXHTMLSavingPart part)
{
    return WithJumps(*this, [&] { return Inherited::SaveHTMLToStream(stream, color, background, savingData, part); });
}

} // namespace folian
