#pragma once

// The undo records: one class for each kind of elementary change. Each is made by the recording primitive
// named in its comment (`TQXEditQXData::Do_*`), keeps what is needed to reverse the change, and reverses it by
// calling the opposite primitive, which records the opposite record in the list being written (redo while
// undoing, undo while redoing).
//
// Ownership. A record owns what it keeps: the items that left the document, a removed checkpoint, copies of
// styles, templates, pictures and streams. Handing an item back to the document moves it out of the record,
// so a record that was undone frees nothing of the document. What a record keeps is freed in `Dispose`
// through `QXFreeUndoItem`, which raises the document's item and control events; a failure there is caught,
// as the deleter of a record cannot raise.
//
// The width rule, used by several records for `RequiresFullReformat2`: with the item's minimal width plus
// paddings taken just before the undo (`OldWidth`) and after it, the answer is false when the two are equal
// within the coordinate tolerance, and otherwise true when the old width was at least the document width or
// the new one is greater than it.

#include "editor/fmxQXUndo.h"
#include "foundation/fmxQXClasses.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "viewer/fmxFolian.h"

#include <utility>
#include <vector>

namespace folian {

class TCustomQXData;
class TCustomQXItemInfo;

/// Frees an item that an undo record kept: `owner` (the document of the record's list, may be null) hears
/// `qxiaDestroying` and `qxcaDestroyInUndoList` first, then the item's tag and checkpoint are cleared.
void QXFreeUndoItem(TCustomQXFormattedData* owner, fw::Owned<TCustomQXItemInfo> item);

/// An item's minimal width plus paddings just before an undo changes that item alone, measured only as far
/// as the width rule needs. In a wrapping section an item narrower than the document cannot make the rule
/// true unless it comes out wider than the document, so only the item's own share is taken then; the rest
/// of its section is measured only in that case, after the undo. This keeps undoing a step over a long
/// paragraph linear.
struct TQXWidthBefore {
    float Section = 0; ///< The whole width; negative when only `Own` was measured.
    float Own = 0; ///< The item's share: its section's indents and its own minimal width.
};

/// Measures item `itemNo` of `qxData` before an undo that changes only that item's width.
TQXWidthBefore QXWidthBefore(TQXEditQXData& qxData, int itemNo);

/// The width rule for item `itemNo` after that undo, with what `QXWidthBefore` took.
bool QXWidthRuleAfter(TQXEditQXData& qxData, int itemNo, const TQXWidthBefore& before);
/// Whether some text style of `qxData`'s sheet hides its text there: a style change can then move the bounds
/// of a paragraph section.
bool QXMayHideText(TQXEditQXData& qxData);
/// Whether a section whose minimal width goes from oldWidth to newWidth may change what a document of
/// width docWidth needs: a full reformat instead of a partial one.
bool QXWidthMayChangeDocument(float oldWidth, float newWidth, float docWidth);

// ---- Intermediate bases ----

/// A record about one item.
class TQXUndoItemNoInfo : public TQXUndoInfo {
    FW_CLASS(TQXUndoItemNoInfo, TQXUndoInfo)

public:
    int ItemNo = 0;
    /// The last item that the undo touches beyond `ItemNo`; -1 for none.
    int LastAffectedItemNo = -1;

    /// `ItemNo` .. (`LastAffectedItemNo` or `ItemNo`), when `ItemNo` >= 0.
    void GetItemsRange(int& startItem, int& endItem, TQXEditQXData& qxData) override;
};

/// A record that keeps a text.
class TQXUndoRawStringInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoRawStringInfo, TQXUndoItemNoInfo)

public:
    TQXUnicodeString s;
};

/// A record that keeps a piece of an item's text and where it stood.
class TQXUndoSubStringInfo : public TQXUndoRawStringInfo {
    FW_CLASS(TQXUndoSubStringInfo, TQXUndoRawStringInfo)

public:
    int Index = 0; ///< 1-based position in the item text.
};

/// A record that keeps an item taken out of the document (`s` is its text) while it sits in the list.
class TQXUndoItemInfo : public TQXUndoRawStringInfo {
    FW_CLASS(TQXUndoItemInfo, TQXUndoRawStringInfo)

public:
    fw::Owned<TCustomQXItemInfo> Item;

protected:
    /// Frees `Item` when it is still held.
    void Dispose() override;
};

/// A record that keeps several items with their texts.
class TQXUndoItemListInfo : public TQXUndoInfo {
    FW_CLASS(TQXUndoItemListInfo, TQXUndoInfo)

public:
    TQXItemList List;

protected:
    /// Frees every item still in `List`.
    void Dispose() override;
};

/// A record that keeps items that stood from `StartItemNo` on.
class TQXUndoItemRangeInfo : public TQXUndoItemListInfo {
    FW_CLASS(TQXUndoItemRangeInfo, TQXUndoItemListInfo)

public:
    int StartItemNo = 0;
    int LastAffectedItemNo = -1; ///< -1: `StartItemNo` + the number of items kept.

    void GetItemsRange(int& startItem, int& endItem, TQXEditQXData& qxData) override;
};

/// A record that keeps a list of numbers.
class TQXUndoListInfo : public TQXUndoInfo {
    FW_CLASS(TQXUndoListInfo, TQXUndoInfo)

public:
    TQXIntegerList List;
};

/// A change of an item's extra property.
class TQXUndoExtraProperty : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoExtraProperty, TQXUndoItemNoInfo)

public:
    float OldWidth = -1; ///< Negative: not measured.
    int Prop = 0; ///< A `TQXExtraItemProperty` or `TQXExtraItemStrProperty`, or an item's own number.
    TQXReformatType ReformatType = qxrfNormal;

    /// False for `qxrfNone`, `qxrfRepaint` and `qxrfPGXRepaint`.
    bool RequiresFormat() override;
    /// True for `qxrfFull`, and for `qxrfPGXReformat` under a page-layout host; else the width rule.
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

/// A change of published properties of an item or of a sub-object of it (a table cell), by property name.
class TQXUndoModifyItemProps : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoModifyItemProps, TQXUndoItemNoInfo)

public:
    float OldW = 0; ///< The item's minimal width plus paddings before the change.
    bool AffectWidth = false;
    bool AffectSize = false;
    /// The object whose property changes: the item or a part of it; reads null once that object is gone.
    fw::Weak<fw::TObject> SubObject;

    /// The class of the opposite record; this record's own class here.
    virtual fw::ClassRef<TQXUndoModifyItemProps> GetOppositeClass() const;
    /// Copies what identifies the sub-object into the opposite record; nothing here.
    virtual void SetOppositeUndoInfoProps(TQXUndoModifyItemProps& /*undoInfo*/) { }

    bool RequiresFormat() override { return AffectSize; }
    bool RequiresFullReformat1(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

/// A renumbering of every style of one kind in a document.
class TQXUndoChangeAllInfos : public TQXUndoInfo {
    FW_CLASS(TQXUndoChangeAllInfos, TQXUndoInfo)

public:
    fw::Weak<TCustomQXData> SubDoc;
    TQXIntegerList Indices;

    bool ChangesStyles() override { return true; }
    bool RequiresFullReformat2(TQXEditQXData& /*qxData*/) override { return true; }
};

/// `Do_StyleNo` and the change of a text item's style by a template.
class TQXUndoStyleNoInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoStyleNoInfo, TQXUndoItemNoInfo)

public:
    TQXWidthBefore OldWidth;
    int WasStyleNo = 0;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

// ---- Text, items, lines and breaks ----

/// `Do_ReformateRange`: undoing it formats items `ItemNo` .. `LastAffectedItemNo` again.
class TQXUndoReformateRange : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoReformateRange, TQXUndoItemNoInfo)

public:
    bool SuperReformat = false;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresSuperFormat() override { return SuperReformat; }
};

/// `Do_ChangeVAlign`; keeps the old alignment.
class TQXUndoChangeVAlignInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoChangeVAlignInfo, TQXUndoItemNoInfo)

public:
    TQXVAlign VAlign = qxvaBaseline;

    void Undo(TQXEditQXData& qxData) override;
};

/// `Do_Resize` of a control; keeps the old size.
class TQXUndoResizeInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoResizeInfo, TQXUndoItemNoInfo)

public:
    TQXWidthBefore OldWidth;
    float Width = 0;
    float Height = 0;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

/// `Do_ChangeText`; `s` is the old text.
class TQXUndoChangeTextInfo : public TQXUndoRawStringInfo {
    FW_CLASS(TQXUndoChangeTextInfo, TQXUndoRawStringInfo)

public:
    TQXWidthBefore OldWidth;
    bool AllowEvent = false;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

/// `Do_DeleteSubstring`; `s` is the deleted text, `Index` where it stood.
class TQXUndoDeleteSubstringInfo : public TQXUndoSubStringInfo {
    FW_CLASS(TQXUndoDeleteSubstringInfo, TQXUndoSubStringInfo)

public:
    TQXWidthBefore OldWidth;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

/// Characters removed by undoing typing, kept on the redo list by `AddUntyping`: `s` holds them in the order
/// of their removal (the last typed first), `Index` is the caret offset after them. Redone one at a time.
class TQXRedoTypingInfo : public TQXUndoSubStringInfo {
    FW_CLASS(TQXRedoTypingInfo, TQXUndoSubStringInfo)

public:
    float OldWidth = 0;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
    bool IsExhausted() const override { return s.empty(); }
};

/// `Do_InsertSubstring`: `Length` characters inserted at `Index`.
class TQXUndoInsertSubstringInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoInsertSubstringInfo, TQXUndoItemNoInfo)

public:
    TQXWidthBefore OldWidth;
    int Index = 0;
    int Length = 0;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

/// A run of typed characters, made by `AddTyping`: `Index` is the caret offset where the run began, `Length`
/// the characters left. Undone one character at a time.
class TQXUndoTypingInfo : public TQXUndoInsertSubstringInfo {
    FW_CLASS(TQXUndoTypingInfo, TQXUndoInsertSubstringInfo)

public:
    void Undo(TQXEditQXData& qxData) override;
    bool IsExhausted() const override { return Length <= 0; }
    int KeptStepCaretShift() const override { return -1; }
};

/// `Do_DeleteItem`: keeps the deleted item.
class TQXUndoDeleteItemInfo : public TQXUndoItemInfo {
    FW_CLASS(TQXUndoDeleteItemInfo, TQXUndoItemInfo)

public:
    bool FR = false; ///< The deletion asked for a full reformat.

    void Undo(TQXEditQXData& qxData) override;
    int ItemsAdded() override { return 1; }
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

/// `Do_ModifyItem`: keeps the item that was replaced.
class TQXUndoModifyItemInfo : public TQXUndoItemInfo {
    FW_CLASS(TQXUndoModifyItemInfo, TQXUndoItemInfo)

public:
    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFullReformat1(TQXEditQXData& qxData) override;
};

/// `Do_ReplaceItem`: keeps the old item.
class TQXUndoReplaceItemInfo : public TQXUndoItemInfo {
    FW_CLASS(TQXUndoReplaceItemInfo, TQXUndoItemInfo)

public:
    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return false; }
};

/// `Do_DeleteItems`: keeps the deleted items, the last deleted first.
class TQXUndoDeleteItemsInfo : public TQXUndoItemRangeInfo {
    FW_CLASS(TQXUndoDeleteItemsInfo, TQXUndoItemRangeInfo)

public:
    int EndItemNo = 0;
    bool FR = false;

    void Undo(TQXEditQXData& qxData) override;
    int ItemsAdded() override { return List.Count(); }
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

/// `Do_InsertItem`.
class TQXUndoInsertItemInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoInsertItemInfo, TQXUndoItemNoInfo)

public:
    bool FR = false;

    void Undo(TQXEditQXData& qxData) override;
    int ItemsAdded() override { return -1; }
    bool RequiresFullReformat1(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& /*qxData*/) override { return FR; }
};

/// `Do_InsertItems`: `Count` items from `ItemNo` on.
class TQXUndoInsertItemsInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoInsertItemsInfo, TQXUndoItemNoInfo)

public:
    bool FR = false;
    int Count = 0;

    void Undo(TQXEditQXData& qxData) override;
    int ItemsAdded() override { return -Count; }
    bool RequiresFullReformat1(TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& /*qxData*/) override { return FR; }
};

/// `Do_NewLine`; keeps how the item started and its paragraph style.
class TQXUndoNewLineInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoNewLineInfo, TQXUndoItemNoInfo)

public:
    bool FR = false;
    bool WasSameAsPrev = false;
    int WasParaNo = 0;

    void Undo(TQXEditQXData& qxData) override;
    void GetItemsRange(int& startItem, int& endItem, TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& /*qxData*/) override { return FR; }
};

/// `Do_BR`; keeps the old line-break flag.
class TQXUndoBRInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoBRInfo, TQXUndoItemNoInfo)

public:
    bool WasBR = false;

    void Undo(TQXEditQXData& qxData) override;
};

/// `Do_PageBreak`; keeps the old page-break flag.
class TQXUndoPageBreakInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoPageBreakInfo, TQXUndoItemNoInfo)

public:
    bool WasPageBreak = false;

    void Undo(TQXEditQXData& qxData) override;
};

/// `Do_ClearTextFlow`; keeps both old flags.
class TQXUndoClearTextFlowInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoClearTextFlowInfo, TQXUndoItemNoInfo)

public:
    bool WasClearLeft = false;
    bool WasClearRight = false;

    void Undo(TQXEditQXData& qxData) override;
};

// ---- Item properties ----

/// `Do_ExtraIntProperty`.
class TQXUndoExtraIntProperty : public TQXUndoExtraProperty {
    FW_CLASS(TQXUndoExtraIntProperty, TQXUndoExtraProperty)

public:
    int OldValue = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// `Do_ExtraStrProperty`.
class TQXUndoExtraStrProperty : public TQXUndoExtraProperty {
    FW_CLASS(TQXUndoExtraStrProperty, TQXUndoExtraProperty)

public:
    TQXUnicodeString OldValue;

    void Undo(TQXEditQXData& qxData) override;
};

/// `Do_Para` and `Do_ParaList`: `List` holds the old paragraph styles of the items from `StartItemNo` on.
class TQXUndoParaListInfo : public TQXUndoListInfo {
    FW_CLASS(TQXUndoParaListInfo, TQXUndoListInfo)

public:
    bool FR = false;
    int StartItemNo = 0;

    void Undo(TQXEditQXData& qxData) override;
    /// `StartItemNo` .. `StartItemNo` + the number of entries.
    void GetItemsRange(int& startItem, int& endItem, TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& /*qxData*/) override { return FR; }
};

/// `Count` items from `ItemNo` on get paragraph style `ParaNo`. Made by no primitive; kept for hosts.
class TQXUndoParaInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoParaInfo, TQXUndoItemNoInfo)

public:
    bool FR = false;
    int ParaNo = 0;
    int Count = 0;

    void Undo(TQXEditQXData& qxData) override;
    void GetItemsRange(int& startItem, int& endItem, TQXEditQXData& qxData) override;
    bool RequiresFullReformat2(TQXEditQXData& /*qxData*/) override { return FR; }
};

/// `Do_AssociatedTextStyleNo` and the change of a non-text item's text style by a template.
class TQXUndoAssociatedTextStyleNoInfo : public TQXUndoStyleNoInfo {
    FW_CLASS(TQXUndoAssociatedTextStyleNoInfo, TQXUndoStyleNoInfo)

public:
    void Undo(TQXEditQXData& qxData) override;
};

/// `Do_Tag`; keeps a copy of the old tag.
class TQXUndoTagInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoTagInfo, TQXUndoItemNoInfo)

public:
    TQXTag WasTag;
    bool TagsArePChars = false; ///< The tag-copy option when recorded.

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return false; }
};

/// `Do_AddCP`.
class TQXUndoAddCPInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoAddCPInfo, TQXUndoItemNoInfo)

public:
    void Undo(TQXEditQXData& qxData) override;
};

/// `Do_DeleteCP`: keeps the removed checkpoint.
class TQXUndoDeleteCPInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoDeleteCPInfo, TQXUndoItemNoInfo)

public:
    fw::Owned<TQXCPInfo> Checkpoint;
    bool TagsArePChars = false;

    void Undo(TQXEditQXData& qxData) override;

protected:
    /// Clears the kept checkpoint's tag and frees it.
    void Dispose() override;
};

/// `Do_ItemModifyTerminator`: brackets the records of one modification of an item, so that the undo compares
/// the item's width before the whole modification with the width after it.
class TQXUndoModifyItemTerminator : public TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoModifyItemTerminator, TQXUndoModifyItemProps)

public:
    TQXUndoModifyItemTerminator();

    bool Opening = false;

    void Undo(TQXEditQXData& qxData) override;
    TQXUndoModifyItemTerminator* AsModifyItemTerminator() override { return this; }
};

/// `Do_ModifyItemIntProperty`: keeps the old value of an integer property.
class TQXUndoModifyItemIntProperty : public TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoModifyItemIntProperty, TQXUndoModifyItemProps)

public:
    TQXUnicodeString PropertyName;
    int Value = 0;

    void Undo(TQXEditQXData& qxData) override;
};

/// `Do_ModifyItemStrProperty`: keeps the old value of a string property; never asks for reformatting.
class TQXUndoModifyItemStrProperty : public TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoModifyItemStrProperty, TQXUndoModifyItemProps)

public:
    TQXUnicodeString PropertyName;
    TQXUnicodeString Value;

    void Undo(TQXEditQXData& qxData) override;
};

/// A property name with a value: the list that `Do_ModifyItemIntProperties` sets and its record keeps.
struct TQXIntPropertyValue {
    TQXUnicodeString Name;
    int Value = 0;
};
using TQXIntPropertyValues = std::vector<TQXIntPropertyValue>;

/// `Do_ModifyItemIntProperties`: keeps the old values of the properties that changed.
class TQXUndoModifyItemIntProperties : public TQXUndoModifyItemProps {
    FW_CLASS(TQXUndoModifyItemIntProperties, TQXUndoModifyItemProps)

public:
    TQXIntPropertyValues PropList;

    void Undo(TQXEditQXData& qxData) override;
};

/// The steps of a table cell's editor, kept as one record of the main editor. Undoing it undoes one step of
/// the nested list.
class TQXCompositeUndo : public TQXUndoInfo {
    FW_CLASS(TQXCompositeUndo, TQXUndoInfo)

public:
    int ItemNo = 0;
    bool IsRedo = false;
    fw::Owned<TQXUndoList> UndoList;

    void Undo(TQXEditQXData& qxData) override;
    /// `ItemNo` .. `ItemNo`.
    void GetItemsRange(int& startItem, int& endItem, TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return false; }
    bool IsExhausted() const override;
};

// ---- Styles and templates ----

/// `Do_ChangeStyleTemplates`: keeps a copy of the old templates.
class TQXUndoStyleTemplate : public TQXUndoInfo {
    FW_CLASS(TQXUndoStyleTemplate, TQXUndoInfo)

public:
    fw::Owned<TQXStyleTemplateCollection> OldStyleTemplates;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return false; }
};

/// `Do_RememberStyles`: keeps copies of the text and paragraph styles of `SubDoc`'s style sheet.
class TQXUndoTextParaStyles : public TQXUndoInfo {
    FW_CLASS(TQXUndoTextParaStyles, TQXUndoInfo)

public:
    fw::Weak<TCustomQXData> SubDoc;
    fw::Owned<TFontInfos> OldTextStyles;
    fw::Owned<TParaInfos> OldParaStyles;

    void Undo(TQXEditQXData& qxData) override;
    /// True when `qxData` is `SubDoc`.
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
    /// True when `qxData` is not `SubDoc`.
    bool RequiresRepagination(TQXEditQXData& qxData) override;
    bool ChangesStyles() override { return true; }
};

/// `Do_ChangeAllParas`.
class TQXUndoChangeAllParasInfo : public TQXUndoChangeAllInfos {
    FW_CLASS(TQXUndoChangeAllParasInfo, TQXUndoChangeAllInfos)

public:
    void Undo(TQXEditQXData& qxData) override;
};

/// `Do_ChangeAllTextStyles`.
class TQXUndoChangeAllTextStyleInfo : public TQXUndoChangeAllInfos {
    FW_CLASS(TQXUndoChangeAllTextStyleInfo, TQXUndoChangeAllInfos)

public:
    void Undo(TQXEditQXData& qxData) override;
};

// ---- Document properties ----

/// `Do_SetIntProperty`. Margins, text widths and the text direction need a full reformat; the others repaint.
class TQXUndoEditorIntProp : public TQXUndoInfo {
    FW_CLASS(TQXUndoEditorIntProp, TQXUndoInfo)

public:
    TQXIntProperty Prop = qxipLeftMargin;
    int OldValue = 0;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override;
    bool RequiresFullReformat2(TQXEditQXData& qxData) override;
};

/// `Do_SetStrProperty`.
class TQXUndoEditorStrProp : public TQXUndoInfo {
    FW_CLASS(TQXUndoEditorStrProp, TQXUndoInfo)

public:
    TQXStrProperty Prop = qxspDPTitle;
    TQXUnicodeString OldValue;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return false; }
};

/// `Do_SetFloatProperty`.
class TQXUndoEditorFloatProp : public TQXUndoInfo {
    FW_CLASS(TQXUndoEditorFloatProp, TQXUndoInfo)

public:
    TQXFloatProperty Prop = qxfpDPLeftMargin;
    double OldValue = 0;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return false; }
};

/// `Do_SetBackgroundImage`: keeps a copy of the old picture (null when there was none).
class TQXUndoBackgroundImage : public TQXUndoInfo {
    FW_CLASS(TQXUndoBackgroundImage, TQXUndoInfo)

public:
    fw::Owned<TQXGraphicFM> OldGraphic;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return false; }
};

/// `Do_SetBackgroundIntProperty`.
class TQXUndoBackgroundProperty : public TQXUndoInfo {
    FW_CLASS(TQXUndoBackgroundProperty, TQXUndoInfo)

public:
    TQXBackgroundPropertyId Prop = qxbpidHorizontalAlignment;
    int OldValue = 0;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return false; }
};

/// `Do_ChangeSubDoc` and `RememberSubDoc`: keeps the whole nested document in the native format.
class TQXUndoChangeSubDoc : public TQXUndoInfo {
    FW_CLASS(TQXUndoChangeSubDoc, TQXUndoInfo)

public:
    fw::Weak<TCustomQXData> SubDoc;
    fw::Owned<TQXMemoryStream> Stream;

    void Undo(TQXEditQXData& qxData) override;
    bool RequiresFormat() override { return false; }
    bool RequiresRepagination(TQXEditQXData& /*qxData*/) override { return true; }
};

/// The previous content of a note's document, in the native format. Undoing puts it back through
/// `TCustomQXNoteItemInfo::Do_ChangeDoc`, which records the content it replaces.
class TQXUndoChangeItemDocInfo : public TQXUndoItemNoInfo {
    FW_CLASS(TQXUndoChangeItemDocInfo, TQXUndoItemNoInfo)

public:
    TQXMemoryStream Stream;

    /// The main document keeps its layout; only pages may move.
    bool RequiresFormat() override { return false; }
    bool RequiresRepagination(TQXEditQXData& /*qxData*/) override { return true; }
    /// Raises EFolianError when item `ItemNo` is not a note.
    void Undo(TQXEditQXData& qxData) override;
};

} // namespace folian
