#pragma once

// The word enumerator: walks the words of an editor's document on the main thread, from the caret or from
// the start, through table cells and other sub-documents in document order, and hands each word to
// `ProcessWord`. The hook may change the word or its whole item text, or stop the walk; changes go into the
// editor as typing does (undoable, formatted), and the walk goes on behind them.
//
// The hook may run a modal dialog, and every `FCounterMax` words the walk lets the host serve its messages,
// so the user can change or free documents under the walk. The walk keeps item indexes and weak links to
// the documents it is in, checks them after every word, and ends where they are gone. Notes hold no nested
// document that the walk could reach; they are not walked.

#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwEnum.h"
#include "framework/streaming/fwPersistent.h"

#include <cstdint>
#include <memory>

namespace folian {

class TCustomFolianEdit;
class TCustomQXData;
class TCustomQXFormattedData;
class TFontInfo;

FW_ENUM(TQXEnumScope, std::uint8_t, qxesFromCursor, qxesFromStart)

/// Whether the character `s[index]` (1-based) ends a word in `qxData`; an index outside the text does. An
/// apostrophe between word characters belongs to the word; one at either end separates; "&" always does.
bool IsDelimiterW(TCustomQXData* qxData, const TQXUnicodeString& s, int index);

/// An item's text as the hook sees it: the words of one item share one copy, and assigning a new text
/// gives the hook its own.
class TQXSharedText {
public:
    TQXSharedText() = default;
    explicit TQXSharedText(std::shared_ptr<const TQXUnicodeString> text) : FText(std::move(text)) { }
    TQXSharedText& operator=(TQXUnicodeString text)
    {
        FText = std::make_shared<const TQXUnicodeString>(std::move(text));
        return *this;
    }
    const TQXUnicodeString& Get() const { return FText ? *FText : Empty(); }
    operator const TQXUnicodeString&() const { return Get(); }
    /// True while it is still the text that the walk handed over.
    bool Shares(const std::shared_ptr<const TQXUnicodeString>& text) const { return FText == text; }

private:
    static const TQXUnicodeString& Empty();

    std::shared_ptr<const TQXUnicodeString> FText;
};

class TQXWordEnumerator : public fw::TPersistent {
    FW_CLASS(TQXWordEnumerator, fw::TPersistent)

public:
    TQXWordEnumerator() = default;

    /// Walks the editor from the start location of `scope` to the end of the document; a walk that starts
    /// in a nested document goes on through the documents that contain it.
    void Run(TCustomFolianEdit* edit, TQXEnumScope scope);
    /// Walks one document from (itemNo, offs) to its end, and nothing around it.
    void RunQXData(TCustomFolianEdit* edit, TCustomQXFormattedData* qxData, int itemNo, int offs);
    /// Makes the current word visible and selected; in a table cell this opens the cell's editor, and
    /// `FQXData` becomes the document that the editor edits.
    void SelectCurrentWord();

    bool Working() const { return FWorking; }
    bool DialogShown() const { return FDialogShown; }

protected:
    /// Called with the fields below set for one word; false stops the walk. To change the word, set
    /// `FWord` and `FWordChanged`; to change the whole item text, `FText` and `FTextChanged`.
    virtual bool ProcessWord() { return true; }
    /// Whether the words of a text item are walked: not for symbol fonts, nor for hidden text in a
    /// document that does not show it.
    virtual bool CanProcessTextItem(TCustomQXFormattedData* qxData, int itemNo);

    /// Moves `offs` back to the delimiter in front of the word under it, or to 1, in a text item that is
    /// walked.
    void AdjustToWord(int& itemNo, int& offs, TCustomQXFormattedData* qxData);
    /// Refuses, with a beep, to close the editor's form while a walk runs.
    void DoOnCloseQuery(fw::TObject* sender, bool& canClose);

    bool FDialogShown = false;
    TCustomQXFormattedData* FQXData = nullptr;
    int FItemNo = 0;
    int FStartOffs = 0; ///< 1-based offset of the word's first character
    int FEndOffs = 0; ///< just after its last character
    TQXUnicodeString FWord;
    TQXSharedText FText; ///< the whole text of the word's item
    TFontInfo* FFontStyle = nullptr;
    bool FWordChanged = false;
    bool FWordStyleChanged = false;
    bool FTextChanged = false;
    std::int32_t FCounterMax = 500; ///< words between two rounds of message processing

private:
    struct Walk;
    friend struct Walk;

    /// The steps of `Run` and `RunQXData` around the walk itself.
    template <class Body> void RunWalk(TCustomFolianEdit* edit, Body body);

    fw::TCloseQueryEvent FOldOnCloseQuery;
    bool FWorking = false;
    std::int32_t FCounter = 0;
    bool FSelected = false; ///< the word was shown since the walk last looked at its item
};

} // namespace folian
