#pragma once

// Walking the notes of a viewer's document in document order: footnotes, endnotes, and sidenotes with
// text boxes. Each call answers null at the end.

namespace folian {

class TCustomFolian;
class TQXEndnoteItemInfo;
class TQXFootnoteItemInfo;
class TQXSidenoteItemInfo;

/// Hidden notes are skipped unless `allowHidden`.
TQXFootnoteItemInfo* QXGetFirstFootnote(TCustomFolian& viewer, bool allowHidden);
TQXFootnoteItemInfo* QXGetNextFootnote(TCustomFolian& viewer, TQXFootnoteItemInfo* footnote, bool allowHidden);
TQXEndnoteItemInfo* QXGetFirstEndnote(TCustomFolian& viewer, bool allowHidden);
TQXEndnoteItemInfo* QXGetNextEndnote(TCustomFolian& viewer, TQXEndnoteItemInfo* endnote, bool allowHidden);
TQXSidenoteItemInfo* QXGetFirstSidenote(TCustomFolian& viewer, bool allowHidden);
TQXSidenoteItemInfo* QXGetNextSidenote(TCustomFolian& viewer, TQXSidenoteItemInfo* sidenote, bool allowHidden);

} // namespace folian
