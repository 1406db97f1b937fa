// Inserting items and plain text at the caret through the control: each operation goes to the open cell
// editor first, replaces the selection within one step of its own, and reports the change. Text from a
// stream or a file is read whole before anything changes, so a source that cannot be read leaves the
// document and the selection as they were.

#include "editor/fmxFolianEdit.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "style/fmxQXStyle.h"

#include <exception>
#include <filesystem>
#include <utility>

namespace folian {

namespace {

// InsertOEMTextFromFile passes this, since its caller names no code page.
constexpr TQXCodePage DefaultOemCodePage = 1;

/// The rest of `source` copied into `text`, rewound; false when it cannot be read.
bool ReadRest(fw::TStream& source, fw::TMemoryStream& text)
{
    try {
        // Only what follows the current position is taken: a stream of 100 bytes standing at 40
        // gives 60. At the end of the source nothing is copied, and the empty text still counts as
        // read.
        const std::int64_t remaining = source.Size() - source.Position();
        if (remaining > 0)
            text.CopyFrom(source, remaining);
        // Copying leaves the position behind the last byte, and the insertion reads from the
        // current position on.
        text.SetPosition(0);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ReadFile(const TQXUnicodeString& fileName, fw::TMemoryStream& text)
{
    try {
        // The file is opened inside the try block, so a file that cannot be opened gives false
        // just as one that fails while being read.
        fw::TFileStream file(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        return ReadRest(file, text);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// ---- The course of every insertion ----

bool TCustomFolianEdit::BeforeInserting()
{
    // True means that the selection is gone and the undo group is open, and the caller must then
    // close it with AfterInserting, also when it throws. After false there is nothing left to
    // close.
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    // The host may close the editor from any of its handlers below: then nothing is inserted.
    fw::Weak<TQXEditQXData> alive(data);
    // The new content takes the place of the selection, so a selection that may not be deleted
    // refuses the whole insertion.
    if (data->PartialSelectedItem() || !data->CanDelete(false)) {
        if (alive) {
            // InsertReadText sets this flag before it calls here and returns at once on a refusal,
            // so the flag is taken back here; otherwise it would outlast the operation.
            data->State.Exclude(qxstDoNotClearCurTag);
            data->Beep();
        }
        return false;
    }
    if (!BeforeChange(false)) {
        if (alive)
            data->State.Exclude(qxstDoNotClearCurTag);
        return false;
    }
    // Opened before the deletion, so that undoing brings back the old selection's content and
    // removes the new content in one step.
    data->BeginUndoSequence(qxutInsert, true);
    data->SetUndoGroupMode(true);
    // Remembered because deleting the selection can leave the caret at text of another style. It
    // is set again below, so that the insertion uses the style that was current when the operation
    // began.
    const int textStyleNo = data->CurTextStyleNo();
    data->AssignCurTag();
    data->DeleteSelection_(false);
    if (alive)
        data->Deselect(nullptr, true);
    if (alive)
        SetCurTextStyleNo(textStyleNo);
    return static_cast<bool>(alive);
}

// Closes what BeforeInserting opened: first the group mode, then the step. The insertions call it
// on their exception path too, so it must cope with a step in which nothing was inserted.
void TCustomFolianEdit::AfterInserting()
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    data->SetUndoGroupMode(false);
    // The host may close the editor from its handler.
    fw::Weak<TQXEditQXData> alive(data);
    // A step that stayed empty means that nothing changed: the redo list and the modified flag stay.
    if (EndChangeStep())
        Change();
    if (alive)
        data->Refresh();
}

// `create` runs only after BeforeInserting has succeeded, so it sees the document without the
// selection and with the current text style restored. On a refusal it is not called, the answer is
// false, and whatever it would have moved from stays with the caller.
bool TCustomFolianEdit::InsertNewItem(
    const TQXUnicodeString& name, const std::function<fw::Owned<TCustomQXItemInfo>(TQXEditQXData&)>& create)
{
    if (!BeforeInserting())
        return false;
    TQXEditQXData& data = *EditData();
    bool inserted = false;
    try {
        TQXUnicodeString text = name;
        TQXUnicodeString splitText;
        inserted = data.InsertSomething(create(data), text, splitText, false, false, true);
    } catch (...) {
        // Without this an exception would leave the group mode on, and later edits would join this
        // step.
        AfterInserting();
        throw;
    }
    AfterInserting();
    return inserted;
}

// Runs `insert` between BeforeInserting and AfterInserting. With `keepCurTag` the tag flag holds
// for the whole operation, and each way out takes it back as long as the document data still
// exists.
bool TCustomFolianEdit::InsertReadText(
    fw::TStream& text, bool keepCurTag, const std::function<bool(TQXEditQXData&, fw::TStream&)>& insert)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    // Set before BeforeInserting, so that it already holds while the selection is deleted there.
    if (keepCurTag)
        data->State.Include(qxstDoNotClearCurTag);
    fw::Weak<TQXEditQXData> alive(data);
    // A refusal answers true, unlike in InsertNewItem: the text itself was read, and false is left
    // for text that could not be read or inserted.
    if (!BeforeInserting())
        return true;
    bool result = false;
    try {
        result = insert(*data, text);
    } catch (...) {
        if (alive) {
            data->State.Exclude(qxstDoNotClearCurTag);
            AfterInserting();
        }
        throw;
    }
    // A handler raised during the insertion may have closed the editor. The flag and the open step
    // went with its data, so only the result is left to hand back.
    if (!alive)
        return result;
    data->State.Exclude(qxstDoNotClearCurTag);
    AfterInserting();
    return result;
}

// ---- Items ----

bool TCustomFolianEdit::InsertItem(const TQXUnicodeString& name, fw::Owned<TCustomQXItemInfo> item)
{
    // The cell editor runs the same test again, so with nested tables the call travels inwards
    // until it reaches an editor without an open cell.
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertItem(name, std::move(item));
    if (!item)
        return false;
    // Both properties are read now because the lambda below moves the item away, after which
    // `item` is null.
    const bool isNote = item->GetBoolValue(qxbpIsNote);
    const bool isPrintField = item->GetBoolValue(qxbpIsPrintField);
    if (!InsertNewItem(name, [&item](TQXEditQXData&) { return std::move(item); }))
        return false;
    TQXEditQXData* data = EditData();
    if (!data) // closed by a host's handler meanwhile
        return true;
    // The new item is found as the current one, so the host must be told before anything else
    // moves the caret. An item that is both a note and a print field is reported as a note only.
    if (IQXPaginexInterface* host = data->GetPaginexInterface()) {
        if (isNote)
            host->NoteInserted(data, data->GetCurItemNo());
        else if (isPrintField)
            host->PrintFieldInserted(data, data->GetCurItemNo());
    }
    return true;
}

bool TCustomFolianEdit::InsertBreak(int width, TQXBreakStyle style, fw::TAlphaColor color)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertBreak(width, style, color);
    return InsertNewItem({}, [&](TQXEditQXData& data) -> fw::Owned<TCustomQXItemInfo> {
        return fw::Make<TQXBreakItemInfo>(&data, width, style, color);
    });
}

bool TCustomFolianEdit::InsertBullet(int imageIndex, fw::TImageList* imageList, int imageWidth, int imageHeight)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertBullet(imageIndex, imageList, imageWidth, imageHeight);
    return InsertNewItem({}, [&](TQXEditQXData& data) -> fw::Owned<TCustomQXItemInfo> {
        return fw::Make<TQXBulletItemInfo>(&data, imageIndex, imageList, qxvaBaseline, imageWidth, imageHeight);
    });
}

bool TCustomFolianEdit::InsertHotspot(
    int imageIndex, int hotImageIndex, fw::TImageList* imageList, int imageWidth, int imageHeight)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertHotspot(imageIndex, hotImageIndex, imageList, imageWidth, imageHeight);
    return InsertNewItem({}, [&](TQXEditQXData& data) -> fw::Owned<TCustomQXItemInfo> {
        return fw::Make<TQXHotspotItemInfo>(
            &data, imageIndex, hotImageIndex, imageList, qxvaBaseline, imageWidth, imageHeight);
    });
}

namespace {

/// A picture item of `itemClass` holding `picture`, its lengths in the style sheet's units.
fw::Owned<TCustomQXItemInfo> MakePictureItem(const TCustomQXItemInfoClass& itemClass, TQXEditQXData& data,
    fw::Owned<TQXGraphicFM> picture, TQXVAlign vAlign, int imageWidth, int imageHeight)
{
    // The cast below is unchecked: `itemClass` must create a TQXGraphicItemInfo or a class derived
    // from it.
    auto item = itemClass.Create(&data);
    auto& graphic = static_cast<TQXGraphicItemInfo&>(*item);
    graphic.SetImage(std::move(picture), &data);
    graphic.VAlign = vAlign;
    // The conversion from pixels comes before the two sizes are assigned, so these are stored
    // exactly as passed: with a style sheet in other units, an `imageWidth` of 100 stays 100.
    // Assigned earlier, they would be converted as if they were pixels.
    if (TQXStyle* style = data.GetQXStyle())
        graphic.ConvertToDifferentUnits(style, qxstuPixels, style->Units(), false);
    graphic.ImageWidth = imageWidth;
    graphic.ImageHeight = imageHeight;
    return item;
}

} // namespace

bool TCustomFolianEdit::InsertPicture(
    const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> picture, TQXVAlign vAlign, int imageWidth, int imageHeight)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertPicture(name, std::move(picture), vAlign, imageWidth, imageHeight);
    // The lambda moves the picture out, which works because InsertNewItem calls it at most once.
    return InsertNewItem(name, [&](TQXEditQXData& data) {
        return MakePictureItem(
            QXItemFactory().GraphicItemClass, data, std::move(picture), vAlign, imageWidth, imageHeight);
    });
}

// Differs from InsertPicture only in the item class taken from the factory.
bool TCustomFolianEdit::InsertHotPicture(
    const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> picture, TQXVAlign vAlign, int imageWidth, int imageHeight)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertHotPicture(name, std::move(picture), vAlign, imageWidth, imageHeight);
    return InsertNewItem(name, [&](TQXEditQXData& data) {
        return MakePictureItem(
            QXItemFactory().HotGraphicItemClass, data, std::move(picture), vAlign, imageWidth, imageHeight);
    });
}

bool TCustomFolianEdit::InsertControl(const TQXUnicodeString& name, fw::Owned<fw::TControl> control, TQXVAlign vAlign)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertControl(name, std::move(control), vAlign);
    return InsertNewItem(name, [&](TQXEditQXData& data) {
        auto item = QXItemFactory().ControlItemClass.Create(&data);
        auto& controlItem = static_cast<TQXControlItemInfo&>(*item);
        controlItem.VAlign = vAlign;
        // Hidden until the document is formatted and places it.
        if (fw::TControl* c = control.get()) {
            // The parent is the editor that really takes the item: for an open cell that is the
            // cell editor, since the call was passed on above. A null control skips both steps.
            c->SetVisible(false);
            QXSetControlParent(c, this);
        }
        controlItem.SetControl(std::move(control));
        return item;
    });
}

bool TCustomFolianEdit::InsertTab()
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertTab();
    return InsertNewItem({}, [](TQXEditQXData& data) {
        auto tab = QXItemFactory().TabItemClass.Create(&data);
        // The tab takes the text style that BeforeInserting has just restored, not the one found
        // at the caret after the deletion.
        tab->SetAssociatedTextStyleNo(data.CurTextStyleNo());
        return tab;
    });
}

bool TCustomFolianEdit::InsertStringWTag(const TQXUnicodeString& text, const TQXTag& tag)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertStringWTag(text, tag);
    if (!BeforeInserting())
        return false;
    TQXEditQXData& data = *EditData();
    bool inserted = false;
    try {
        // Follows the same course as InsertNewItem, but written out, because the text has to go
        // through the document's ReplaceTabs before it is inserted along with the item.
        TQXUnicodeString s = data.ReplaceTabs(text);
        TQXUnicodeString splitText;
        auto item = data.CreateTextItem(tag, data.GetCurParaStyleNo(), data.CurTextStyleNo(), false, false);
        inserted = data.InsertSomething(std::move(item), s, splitText, false, false, true);
    } catch (...) {
        AfterInserting();
        throw;
    }
    AfterInserting();
    return inserted;
}

bool TCustomFolianEdit::InsertStringATag(const TQXAnsiString& text, const TQXTag& tag)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertStringATag(text, tag);
    TQXEditQXData* data = EditData();
    if (!data)
        return false;
    // The bytes are decoded with the code page of the current style, whereas InsertTextA uses the
    // document's default one.
    return InsertStringWTag(QXU_AnsiToUnicode(data->GetStyleCodePage(data->GetActualCurStyleNo()), text), tag);
}

// ---- Text ----

void TCustomFolianEdit::InsertTextW(const TQXUnicodeString& text, bool caretBefore)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit()) {
        cell->InsertTextW(text, caretBefore);
        return;
    }
    // InsertReadText wants a stream, but the lambda ignores it and takes the captured text, so an
    // empty one will do.
    fw::TMemoryStream none;
    InsertReadText(none, true, [&](TQXEditQXData& data, fw::TStream&) {
        data.InsertTextW(text, true, caretBefore);
        return true;
    });
}

void TCustomFolianEdit::InsertTextA(const TQXAnsiString& text, bool caretBefore)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit()) {
        cell->InsertTextA(text, caretBefore);
        return;
    }
    fw::TMemoryStream none;
    InsertReadText(none, true, [&](TQXEditQXData& data, fw::TStream&) {
        data.InsertTextA(text, true, caretBefore, data.GetDefaultCodePage());
        return true;
    });
}

bool TCustomFolianEdit::InsertTextFromStream(fw::TStream& stream, TQXCodePage codePage)
{
    // Passed on before anything is read, so that the cell editor finds the stream at its original
    // position.
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertTextFromStream(stream, codePage);
    fw::TMemoryStream text;
    if (!ReadRest(stream, text))
        return false;
    return InsertReadText(text, true, [codePage](TQXEditQXData& data, fw::TStream& source) {
        return data.InsertTextFromStream(source, false, true, codePage);
    });
}

bool TCustomFolianEdit::InsertTextFromFile(const TQXUnicodeString& fileName, TQXCodePage codePage)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertTextFromFile(fileName, codePage);
    fw::TMemoryStream text;
    if (!ReadFile(fileName, text))
        return false;
    return InsertReadText(text, true, [codePage](TQXEditQXData& data, fw::TStream& source) {
        return data.InsertTextFromStream(source, false, true, codePage);
    });
}

bool TCustomFolianEdit::InsertOEMTextFromFile(const TQXUnicodeString& fileName)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertOEMTextFromFile(fileName);
    fw::TMemoryStream text;
    if (!ReadFile(fileName, text))
        return false;
    // Unlike the other text insertions this one does not ask to keep the current tag, and it
    // passes true where they pass false to InsertTextFromStream.
    return InsertReadText(text, false, [](TQXEditQXData& data, fw::TStream& source) {
        return data.InsertTextFromStream(source, true, true, DefaultOemCodePage);
    });
}

bool TCustomFolianEdit::InsertTextFromStreamW(fw::TStream& stream)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertTextFromStreamW(stream);
    fw::TMemoryStream text;
    // The text consists of two-byte units, so an odd length is turned down before the document
    // changes: 7 bytes give false, 8 bytes are four units. What counts is the length from the
    // current position, not that of the whole stream.
    if (!ReadRest(stream, text) || text.Size() % 2 != 0)
        return false;
    return InsertReadText(
        text, true, [](TQXEditQXData& data, fw::TStream& source) { return data.InsertTextFromStreamW(source, true); });
}

bool TCustomFolianEdit::InsertTextFromFileW(const TQXUnicodeString& fileName)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertTextFromFileW(fileName);
    fw::TMemoryStream text;
    if (!ReadFile(fileName, text) || text.Size() % 2 != 0)
        return false;
    return InsertReadText(
        text, true, [](TQXEditQXData& data, fw::TStream& source) { return data.InsertTextFromStreamW(source, true); });
}

bool TCustomFolianEdit::InsertTextFromFileUTF8(const TQXUnicodeString& fileName)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit())
        return cell->InsertTextFromFileUTF8(fileName);
    fw::TMemoryStream bytes;
    if (!ReadFile(fileName, bytes))
        return false;
    // ReadFile has rewound the bytes, so reading their full size takes the whole file. InsertTextW
    // reports nothing back, so the answer is true even when the change was refused.
    InsertTextW(QXU_UTF8ToUnicode(bytes.ReadBytes(bytes.Size())), false);
    return true;
}

bool TCustomFolianEdit::InsertTextFileAuto(const TQXUnicodeString& fileName)
{
    const std::filesystem::path path(fileName);
    // Only a definite yes selects the two-byte reading; with other answers the file is tested for
    // UTF-8 and, failing that, read by code page. No test for an open cell is needed here, as each
    // of the three methods makes its own.
    if (QX_TestFileUnicode(path) == qxutYes)
        return InsertTextFromFileW(fileName);
    if (QX_TestFileUTF8(path))
        return InsertTextFromFileUTF8(fileName);
    return InsertTextFromFile(fileName, 0);
}

void TCustomFolianEdit::DeleteSelection()
{
    if (TCustomFolianEdit* cell = GetInplaceEdit()) {
        cell->DeleteSelection();
        return;
    }
    TQXEditQXData* data = EditData();
    // BeforeChange comes last, so that it is not called when there is nothing to delete.
    if (!data || !data->SelectionExists(false, true) || !BeforeChange(false))
        return;
    data->DeleteSelection_(false);
    RefreshAll();
}

bool TCustomFolianEdit::CanDelete()
{
    // BeforeInserting also refuses while an item is partially selected, so true here does not
    // promise that an insertion will be accepted.
    TQXEditQXData* data = GetTopLevelEditor()->EditData();
    return data && data->CanDelete(false);
}

} // namespace folian
