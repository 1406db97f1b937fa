#pragma once

// An editor whose style sheet has the protections that editing tests need, and an item placed at the caret
// as an insertion does.

#include "EditorFixture.h"
#include "editor/fmxQXEditQXData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "support/EditCase.h"

namespace folian::testing {

/// Text styles: 1 modify-protected, 2 sticking, 3 delete-protected, 4 wide when empty, 5 a hyperlink.
/// Paragraph style 1 is read-only, 2 has style 3 for the next paragraph.
class EditingTest : public EditorTest {
protected:
    EditingTest()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        auto* texts = Style->TextStyles();
        while (texts->Count() < 6)
            texts->Add();
        for (int i = 1; i <= 4; ++i)
            texts->Items(i)->Jump = false;
        texts->Items(5)->Jump = true;
        texts->Items(1)->Protection = {qxprModifyProtect};
        texts->Items(2)->Protection = {qxprSticking};
        texts->Items(3)->Protection = {qxprDeleteProtect};
        texts->Items(4)->EmptyWidth = 10;
        auto* paras = Style->ParaStyles();
        while (paras->Count() < 4)
            paras->Add();
        paras->Items(1)->Options = {qxpaoReadOnly};
        paras->Items(2)->NextParaNo = 3;
    }

    static fw::Owned<TCustomQXItemInfo> Picture(TQXEditQXData& data)
    {
        fw::TBitmap bitmap(8, 8);
        bitmap.Clear(0xFF00FF00);
        auto graphic = fw::Make<TQXRasterGraphicFM>(bitmap);
        auto item = QXItemFactory().CreateItem(qxikPicture, &data);
        static_cast<TQXGraphicItemInfo&>(*item).SetImage(std::move(graphic), &data);
        return item;
    }

    static fw::Owned<TCustomQXItemInfo> Break(TQXEditQXData& data) { return fw::Make<TQXBreakItemInfo>(&data); }

    static fw::Owned<TCustomQXItemInfo> Text(TQXEditQXData& data, int styleNo)
    {
        auto item = QXItemFactory().TextItemClass.Create(&data);
        item->StyleNo = styleNo;
        return item;
    }

    /// The engine's answer for `item` with text `s`, inside one undo step, with the caret line formatted
    /// again and the caret put after the item, as an insertion at the caret does.
    bool Insert(TQXEditQXData& data, fw::Owned<TCustomQXItemInfo> item, TQXUnicodeString s = {})
    {
        data.BeginUndoSequence(qxutInsert, true);
        item->ParaNo = data.GetCurParaStyleNo();
        TCustomQXItemInfo* raw = item.get();
        const bool isText = raw->StyleNo >= 0;
        const int firstDrawItem = data.CharEnds.Items(0)->DrawItemNo;
        const int lastDrawItem = data.CharEnds.Items(data.CharEnds.Count() - 1)->DrawItemNo;
        TQXUnicodeString splitText;
        int insertPoint = -1;
        int itemsAdded = 0;
        bool fullReformat = false;
        int newListNo = -1;
        const TQXUnicodeString text = s;
        Answer = data.InsSomething(
            item, s, splitText, true, true, insertPoint, itemsAdded, fullReformat, newListNo, false, true);
        if (Answer && data.GetItemNo(raw) == insertPoint) {
            data.FormatParas(firstDrawItem, lastDrawItem, itemsAdded, false);
            data.PlaceCaretAtItem(insertPoint, isText ? static_cast<int>(text.size()) + 1 : 1);
        }
        data.EndUndoSequence();
        return Answer;
    }

    bool Answer = false;
};

} // namespace folian::testing
