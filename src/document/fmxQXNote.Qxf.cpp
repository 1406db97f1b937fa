// The note document inside a note's native-format record, and copying a note document.

#include "document/fmxQXNote.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXFMisc.h"
#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"

namespace folian {

namespace {

/// Includes `state` in the document's states until the guard goes; a state that was there stays.
auto IncludeState(TCustomQXData& data, TQXState state)
{
    bool had = data.State.Has(state);
    data.State.Include(state);
    return fw::ScopeGuard([&data, state, had] {
        if (!had)
            data.State.Exclude(state);
    });
}

bool InsertNoteDocument(fw::TStream& stream, TQXSubData& document)
{
    auto loading = IncludeState(document, qxstLoadingAsSubDoc);
    int index = 0;
    int nonFirstItemsAdded = 0;
    bool failedBecauseOfProtect = false;
    bool inserted = false;
    bool fullReformat = false;
    fw::TAlphaColor color = 0;
    return document.InsertQXFFromStream_(stream, index, -1, false, false, false, color, nullptr, nullptr,
        nonFirstItemsAdded, failedBecauseOfProtect, inserted, fullReformat, nullptr, nullptr);
}

} // namespace

void QXFSaveNoteDocument(fw::TStream& stream, TQXSubData& document, bool binary)
{
    TQXMemoryStream saved;
    if (!document.SaveQXFToStream(saved, false))
        throw fw::EWriteError(std::string("Error in writing QXF subdocument"));
    if (binary)
        QXFSaveStreamToStream(saved, stream);
    else
        QXFWriteLine(stream, QXFStream2TextString(saved));
}

bool QXFLoadNoteDocument(fw::ByteView line, bool binary, TQXSubData& document)
{
    TQXMemoryStream bytes;
    if (binary)
        bytes.WriteBytes(line);
    else if (!QXFTextString2Stream(line, bytes))
        return false;
    bytes.SetPosition(0);
    return InsertNoteDocument(bytes, document);
}

bool QXCopyNoteDocument(TQXSubData& source, TQXSubData& dest)
{
    TQXMemoryStream saved;
    if (!source.SaveQXFToStream(saved, false))
        return false;
    saved.SetPosition(0);
    // Lengths were written in the style sheet's units and no units record says so.
    auto units = IncludeState(dest, qxstQXFUsesUnits);
    dest.SetQXFUseUnits(true);
    fw::ScopeGuard useUnits([&] { dest.SetQXFUseUnits(false); });
    return dest.LoadQXFFromStream(saved);
}

} // namespace folian
