// The Markdown of notes and note references.

#include "formats/markdown/fmxQXMarkdownSave.h"

#include "document/fmxQXNote.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

namespace folian {

// Turns a note into Markdown by saving the note's own document through the same saving data, then
// either files the result as a footnote definition in `References` and leaves a marker in the
// text, or puts it inline between escaped brackets. The note's number travels in `CurNoteRefStr`,
// which a reference item inside the note's document writes out as its own text. The level
// counters, `SingleLine` and `CurNoteRefStr` are changed for the nested save and put back by a
// guard, even after an exception.
void TCustomQXNoteItemInfo::AsMarkdown(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    s.clear();
    shouldEncode = false;
    // A note met while another note is being saved gives an empty string and takes no number.
    if (savingData.NoteLevel > 0)
        return;
    const bool footnotes = savingData.Extensions.Has(qxmdeFootnotes);
    const bool referenced
        = GetNoteType() != qxntTextBox || (savingData.NotesAsReferences.Has(qxntTextBox) && footnotes);

    // A note in a table cell is written inside the cell's single line: the mode goes back as it was.
    const bool singleLine = savingData.SingleLine;
    const TQXUnicodeString refStr = savingData.CurNoteRefStr;
    savingData.SingleLine = true;
    ++savingData.Level;
    ++savingData.NoteLevel;
    fw::ScopeGuard restore([&] {
        savingData.SingleLine = singleLine;
        --savingData.Level;
        --savingData.NoteLevel;
        savingData.CurNoteRefStr = refStr;
    });
    savingData.CurNoteRefStr = referenced ? fw::IntToStr(savingData.NoteIndex) : TQXUnicodeString();

    TQXMemoryStream stream;
    Document()->DoSaveMarkdownToStream(stream, savingData, false);
    s = QXU_RawUnicodeToWideString(stream.View());
    if (footnotes && savingData.NotesAsReferences.Has(GetNoteType())) {
        // With `NoteIndex` 3 the text gets "[^3]" and `References` gets "[^3]:" and the note's
        // text. The label can't be empty here, because this condition implies `referenced`.
        savingData.References->Add(u"[^" + savingData.CurNoteRefStr + u"]:" + s);
        s = u"[^" + savingData.CurNoteRefStr + u"]";
    } else
        s = u"\\[" + s + u"\\]";
    // A text box written inline uses up no number.
    if (referenced)
        ++savingData.NoteIndex;
}

void TQXNoteReferenceItemInfo::AsMarkdown(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    s = savingData.CurNoteRefStr;
    shouldEncode = false;
}

} // namespace folian
