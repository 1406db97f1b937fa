// The editor's document data saving HTML with the hyperlinks' jump records in place.

#include "editor/fmxQXEditQXData.h"

#include "framework/core/fwScopeGuard.h"

namespace folian {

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
