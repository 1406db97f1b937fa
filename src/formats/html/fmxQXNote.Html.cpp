// What notes and note references write to HTML: a note's label links to its text, which the writers put
// after the content under the same anchor; a reference shows the number of the note that holds it.

#include "document/fmxQXNote.h"

#include "document/fmxCQXData.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.h"

namespace folian {

void TCustomQXNoteItemInfo::SaveToHTML(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXHTMLSavingData& savingData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    stream.WriteBytes("<a href=\"#"
        + StringToHTMLStringW(QX_MakeHTMLValueStr(GetHTMLAnchorName()), savingData.Encoding, *style) + "\">");
    Inherited::SaveToHTML(stream, qxData, itemNo, text, savingData);
    stream.WriteBytes("</a>");
}

void TQXNoteReferenceItemInfo::SaveToHTML(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXHTMLSavingData& savingData)
{
    TCustomQXData* holder = ParentQXData() ? ParentQXData() : qxData;
    if (holder)
        if (TQXUnicodeString noteText = holder->GetNoteText(); noteText != Text())
            SetText(noteText);
    Inherited::SaveToHTML(stream, qxData, itemNo, text, savingData);
}

} // namespace folian
