// The editor's published properties: the viewer's, with the editor's own and its different defaults.

#include "editor/fmxFolianEdit.h"

// The published table streams the import settings as a persistent, so it needs their whole class.
#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "viewer/fmxFolian.Published.h"
#include "viewer/fmxQXSmartPopup.h"

namespace folian {

void TFolianEdit::Publish(fw::Properties<TFolianEdit>& table)
{
    using C = TFolianEdit;
    PublishViewerProperties(table);
    table.Add("TabNavigation", &C::TabNavigation, &C::SetTabNavigation).Default(qxtnNone);
    table.Add("Cursor", &C::QXCursor, &C::SetQXCursor).Default(fw::crIBeam);
    table.Add("AcceptDragDropFormats", &C::AcceptDragDropFormats, &C::SetAcceptDragDropFormats)
        .Default({qxddQXF, qxddRTF, qxddUnicodeText, qxddBitmap, qxddFiles});
    table.Add("AcceptPasteFormats", &C::AcceptPasteFormats, &C::SetAcceptPasteFormats)
        .Default({qxddQXF, qxddRTF, qxddUnicodeText, qxddBitmap, qxddFiles, qxddHTML});
    table.Add("DefaultPictureVAlign", &C::PublishedDefaultPictureVAlign, &C::SetDefaultPictureVAlign)
        .Default(qxvaBaseline);
    table.Add("EditorOptions", &C::EditorOptions, &C::SetEditorOptions).Default({qxoCtrlJumps, qxoWantTabs});
    table.Add("ReadOnly", &C::PublishedReadOnly, &C::SetReadOnly).Default(false);
    table.Add("UndoLimit", &C::PublishedUndoLimit, &C::SetUndoLimit).Default(-1);
    table.Add("KeyboardType", &C::PublishedKeyboardType, &C::SetKeyboardType).Default(0);
    table.Add("LiveSpellingMode", &C::LiveSpellingMode).Default(qxlspOnChange);
    table.Add("SmartPopupProperties", &C::PublishedSmartPopupProperties);
}

// The getters below are virtual or reach the root data, so they are not const.

bool TFolianEdit::PublishedReadOnly() const
{
    return const_cast<TFolianEdit*>(this)->ReadOnly();
}

int TFolianEdit::PublishedUndoLimit() const
{
    return const_cast<TFolianEdit*>(this)->GetUndoLimit();
}

int TFolianEdit::PublishedKeyboardType() const
{
    return const_cast<TFolianEdit*>(this)->GetKeyboardType();
}

TQXVAlign TFolianEdit::PublishedDefaultPictureVAlign() const
{
    return const_cast<TFolianEdit*>(this)->GetDefaultPictureVAlign();
}

} // namespace folian
