// The plain text of notes, note references, sidenotes and text boxes. A note's own text is its document
// written by the plain-text writer with the same saving data.

#include "formats/text/fmxQXTextSavingData.h"

#include "document/fmxQXNote.h"
#include "document/fmxQXSidenote.h"
#include "document/fmxQXSubData.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXUni.h"

namespace folian {

TQXUnicodeString TCustomQXNoteItemInfo::DoGetAsText(TQXTextSavingData& savingData, bool leadingSpace)
{
    if (savingData.TextOnly)
        return {};
    TQXMemoryStream memory;
    // A note text that could not be written whole fails the save of the text around it.
    if (!FDocument->DoSaveTextToStreamW(memory, false, false, savingData))
        throw EFolianError(std::string("Error in writing a note as text"));
    memory.SetPosition(0);
    TQXUnicodeString result = leadingSpace ? u" [" : u"[";
    result += QXU_UnicodeStreamToUnicodeString(memory);
    result += u']';
    return result;
}

TQXUnicodeString TQXFootnoteItemInfo::AsText(
    TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& savingData)
{
    return DoGetAsText(savingData, true);
}

TQXUnicodeString TQXEndnoteItemInfo::AsText(
    TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& savingData)
{
    if (savingData.TextOnly)
        return {};
    return u"[" + GetNoteText() + u"]";
}

TQXUnicodeString TQXNoteReferenceItemInfo::AsText(
    TCustomQXData* qxData, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& /*savingData*/)
{
    // The nearest enclosing note document; a table cell inside a note belongs to that note too.
    for (TCustomQXData* data = qxData; data; data = data->GetAbsoluteParentData())
        if (auto* sub = dynamic_cast<TQXSubData*>(data))
            if (auto* note = dynamic_cast<TCustomQXNoteItemInfo*>(sub->Owner()))
                return note->GetNoteText();
    return {};
}

TQXUnicodeString TQXSidenoteItemInfo::AsText(
    TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& savingData)
{
    return DoGetAsText(savingData, true);
}

TQXUnicodeString TQXTextBoxItemInfo::AsText(
    TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& savingData)
{
    return DoGetAsText(savingData, false);
}

} // namespace folian
