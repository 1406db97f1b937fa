#pragma once

// Inserting items at any index of a document, without undo and without formatting (the chat view adds
// messages with these, the report generator replaces fields inside text). Besides plain inserting, a text
// item can be split at a caret offset, and an insertion into the middle of a text item can be wrapped so
// that the text item's line, paragraph, page-break and checkpoint properties pass to the inserted item:
//
//     TQXInsertInTextItemState state;
//     QXBeforeInsertInTextItem(data, itemNo, pos, state, true);
//     auto item = ...; // made with state.ParaNo (and state.Tag, state.Hint, state.Hyperlink as wanted)
//     QXInsertItem(data, state.ItemNo, name, std::move(item));
//     QXAfterInsertInTextItem(data, state);
//
// Nothing here enters items into the special lists or touches the checkpoint chain beyond what is said.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"

namespace folian {

class TCustomQXData;
class TCustomQXItemInfo;
class TQXCPInfo;
class TQXGraphicFM;
class TQXGraphicItemInfo;

/// What an insertion into a text item carries over from it.
struct TQXInsertInTextItemState {
    TQXTag Tag; ///< The text item's tag.
    TQXUnicodeString Hint; ///< The text item's hint.
    /// The text item's checkpoint when it moves to the inserted item; owned by the document.
    TQXCPInfo* CP = nullptr;
    bool Hyperlink = false; ///< The text item is a hyperlink.
    bool PageBreak = false; ///< Page-break-before for the first inserted item.
    bool BR = false; ///< Line-break flag for the first inserted item.
    bool EmptyString = false; ///< The text item's text is empty.
    /// -1 (continue the line), or the text item's paragraph when the insertion takes over its line start.
    int ParaNo = -1;
    int RealParaNo = 0; ///< The text item's paragraph number.
    int ItemNo = 0; ///< Where the caller inserts.
};

/// Inserts `item` with text `s` at `itemNo`; no index check.
void QXInsertItem(TCustomQXData* qxData, int itemNo, TQXUnicodeString& s, fw::Owned<TCustomQXItemInfo> item);
/// Moves `count` items from `firstItemNo` to stand before the item that is `toItemNo` before the move (the
/// item count appends), as one range: the items keep their text, options and paragraph numbers. No index check;
/// `toItemNo` lies outside the moved range.
void QXMoveItems(TCustomQXData* qxData, int firstItemNo, int count, int toItemNo);
/// EFolianError "Invalid item index for insertion" unless 0 <= itemNo <= item count.
void QXInsertStringW(
    TCustomQXData* qxData, int itemNo, const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag);
inline void QXInsertString(
    TCustomQXData* qxData, int itemNo, const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag)
{
    QXInsertStringW(qxData, itemNo, s, styleNo, paraNo, tag);
}
void QXInsertStringA(
    TCustomQXData* qxData, int itemNo, const TQXAnsiString& s8, int styleNo, int paraNo, const TQXTag& tag);
/// A picture item of the factory's hyperlink-picture class (`hyperlink`) or picture class, holding
/// `graphic`. EInvalidCast when the factory's class is no picture item class.
fw::Owned<TQXGraphicItemInfo> QXCreateGraphicItem(
    TCustomQXData* qxData, bool hyperlink, fw::Owned<TQXGraphicFM> graphic, TQXVAlign vAlign);
/// The picture item takes over `graphic`.
void QXInsertGraphic(TCustomQXData* qxData, int itemNo, fw::Owned<TQXGraphicFM> graphic, bool hyperlink, int paraNo,
    TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight);
TQXUnicodeString QXConvertAnsiStringToItemText(const TQXAnsiString& s8, TQXCodePage codePage, bool symbolCharset);
TQXUnicodeString QXConvertAnsiStringToItemText(const TQXAnsiString& s8, TCustomQXData* qxData, int styleNo);
/// True when item `itemNo` is a text item; splits it at `pos` when that lies strictly inside.
bool QXSplitTextItem(TCustomQXData* qxData, int itemNo, int pos);
void QXBeforeInsertInTextItem(
    TCustomQXData* qxData, int itemNo, int pos, TQXInsertInTextItemState& state, bool allowMoveCheckpoint);
void QXAfterInsertInTextItem(TCustomQXData* qxData, const TQXInsertInTextItemState& state);

} // namespace folian
