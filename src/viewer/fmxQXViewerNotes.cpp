/*
 * Forwards each walk over a viewer's notes to the document layer, handing it the viewer's own
 * `QXData()`. A caller takes the first note and passes each answer back in to get the next. No
 * position is kept here: the note handed in is the position.
 */
#include "viewer/fmxQXViewerNotes.h"

#include "document/fmxQXNote.h"
#include "document/fmxQXSidenote.h"
#include "viewer/fmxFolian.h"

namespace folian {

TQXFootnoteItemInfo* QXGetFirstFootnote(TCustomFolian& viewer, bool allowHidden)
{
    return QXGetFirstFootnoteInRootQXData(viewer.QXData(), allowHidden);
}

TQXFootnoteItemInfo* QXGetNextFootnote(TCustomFolian& viewer, TQXFootnoteItemInfo* footnote, bool allowHidden)
{
    // `GetNextNote` serves footnotes and endnotes alike, told apart by the class argument. The
    // downcast is unchecked, so that class and the cast's target must stay the same type.
    return static_cast<TQXFootnoteItemInfo*>(
        GetNextNote(viewer.QXData(), footnote, TQXFootnoteItemInfo::StaticClass(), allowHidden));
}

TQXEndnoteItemInfo* QXGetFirstEndnote(TCustomFolian& viewer, bool allowHidden)
{
    return QXGetFirstEndnoteInRootQXData(viewer.QXData(), allowHidden);
}

TQXEndnoteItemInfo* QXGetNextEndnote(TCustomFolian& viewer, TQXEndnoteItemInfo* endnote, bool allowHidden)
{
    return static_cast<TQXEndnoteItemInfo*>(
        GetNextNote(viewer.QXData(), endnote, TQXEndnoteItemInfo::StaticClass(), allowHidden));
}

TQXSidenoteItemInfo* QXGetFirstSidenote(TCustomFolian& viewer, bool allowHidden)
{
    return QXGetFirstSidenoteInRootQXData(viewer.QXData(), allowHidden);
}

TQXSidenoteItemInfo* QXGetNextSidenote(TCustomFolian& viewer, TQXSidenoteItemInfo* sidenote, bool allowHidden)
{
    return QXGetNextSidenoteInRootQXData(viewer.QXData(), sidenote, allowHidden);
}

} // namespace folian
