#pragma once

// The word enumerator: walks the words of an editor's document on the main thread, from the caret or from
// the start, through table cells and other sub-documents in document order, and hands each word to
// `ProcessWord`. The hook may change the word or its whole item text, or stop the walk; changes go into the
// editor as typing does (undoable, formatted), and the walk goes on behind them.

#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwEnum.h"
#include "framework/streaming/fwPersistent.h"

#include <cstdint>

namespace folian {

class TCustomFolianEdit;
class TCustomQXData;
class TCustomQXFormattedData;
class TCustomQXItemInfo;
class TFontInfo;

FW_ENUM(TQXEnumScope, std::uint8_t, qxesFromCursor, qxesFromStart)

/// Whether the character `s[index]` (1-based) ends a word in `qxData`. An apostrophe between word
/// characters belongs to the word; one at either end separates.
bool IsDelimiterW(TCustomQXData* qxData, const TQXUnicodeString& s, int index);

class TQXWordEnumerator : public fw::TPersistent {
    FW_CLASS(TQXWordEnumerator, fw::TPersistent)

public:
    TQXWordEnumerator() = default;

    /// Walks the editor from the start location of `scope` to the end of the document, leaving nested
    /// documents for the documents that contain them.
    void Run(TCustomFolianEdit* edit, TQXEnumScope scope);
    /// Walks one document from (itemNo, offs) to its end.
    void RunQXData(TCustomFolianEdit* edit, TCustomQXFormattedData* qxData, int itemNo, int offs);
    /// Makes the current word visible and selected; in a table cell this opens the cell's editor.
    void SelectCurrentWord();

    bool Working() const { return FWorking; }
    bool DialogShown() const { return FDialogShown; }

protected:
    /// Called with the fields below set for one word; false stops the walk.
    virtual bool ProcessWord() { return true; }
    /// Whether the words of a text item are walked: not for symbol fonts, nor for hidden text in a
    /// document that does not show it.
    virtual bool CanProcessTextItem(TCustomQXFormattedData* qxData, int itemNo);

    void AdjustToWord(int& itemNo, int& offs, TCustomQXFormattedData* qxData);
    void DoOnCloseQuery(fw::TObject* sender, bool& canClose);

    bool FDialogShown = false;
    TCustomQXFormattedData* FQXData = nullptr;
    int FItemNo = 0;
    int FStartOffs = 0; ///< 1-based offset of the word's first character
    int FEndOffs = 0; ///< just after its last character
    TQXUnicodeString FWord;
    TQXUnicodeString FText; ///< the whole text of the word's item
    TFontInfo* FFontStyle = nullptr;
    bool FWordChanged = false;
    bool FWordStyleChanged = false;
    bool FTextChanged = false;
    std::int32_t FCounterMax = 500; ///< words between two rounds of message processing

private:
    struct Walk;

    fw::TCloseQueryEvent FOldOnCloseQuery;
    bool FWorking = false;
    std::int32_t FCounter = 0;
};

} // namespace folian
