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

/// Inserts Item with text S at ItemNo; no index check.
void QXInsertItem(TCustomQXData* QXData, int ItemNo, TQXUnicodeString& S, fw::Owned<TCustomQXItemInfo> Item);
/// EFolianError "Invalid item index for insertion" unless 0 <= ItemNo <= item count.
void QXInsertStringW(
    TCustomQXData* QXData, int ItemNo, const TQXUnicodeString& S, int StyleNo, int ParaNo, const TQXTag& Tag);
inline void QXInsertString(
    TCustomQXData* QXData, int ItemNo, const TQXUnicodeString& S, int StyleNo, int ParaNo, const TQXTag& Tag)
{
    QXInsertStringW(QXData, ItemNo, S, StyleNo, ParaNo, Tag);
}
void QXInsertStringA(
    TCustomQXData* QXData, int ItemNo, const TQXAnsiString& S8, int StyleNo, int ParaNo, const TQXTag& Tag);
/// The picture item takes over Graphic.
void QXInsertGraphic(TCustomQXData* QXData, int ItemNo, fw::Owned<TQXGraphicFM> Graphic, bool Hyperlink, int ParaNo,
    TQXVAlign VAlign, const TQXTag& Tag, int ImageWidth, int ImageHeight);
TQXUnicodeString QXConvertAnsiStringToItemText(const TQXAnsiString& S8, TQXCodePage CodePage, bool SymbolCharset);
TQXUnicodeString QXConvertAnsiStringToItemText(const TQXAnsiString& S8, TCustomQXData* QXData, int StyleNo);
/// True when item ItemNo is a text item; splits it at Pos when Pos lies strictly inside.
bool QXSplitTextItem(TCustomQXData* QXData, int ItemNo, int Pos);
void QXBeforeInsertInTextItem(
    TCustomQXData* QXData, int ItemNo, int Pos, TQXInsertInTextItemState& State, bool AllowMoveCheckpoint);
void QXAfterInsertInTextItem(TCustomQXData* QXData, const TQXInsertInTextItemState& State);

} // namespace folian
