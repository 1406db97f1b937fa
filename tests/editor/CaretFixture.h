#pragma once

// An editor with a formatted document, driven through its data's caret operations as the keyboard drives
// them: Shift moves anchor the selection first and report it after.

#include "EditorFixture.h"

#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <utility>

namespace folian::testing {

class CaretTest : public EditorTest {
protected:
    using Position = std::pair<int, int>; ///< Item and offset in it.

    /// A new paragraph style with the alignment and text direction.
    int AddParaStyle(TQXAlignment alignment, TQXBiDiMode biDiMode = qxbdUnspecified)
    {
        TParaInfo* para = Style->ParaStyles()->Add();
        para->Alignment = alignment;
        para->BiDiMode = biDiMode;
        return Style->ParaStyles()->Count() - 1;
    }

    /// Paragraphs of paragraph style `paraNo`, formatted in a view `width` wide.
    void LoadParas(std::initializer_list<const char16_t*> paragraphs, int paraNo = 0, float width = 500)
    {
        Editor->SetBounds(0, 0, width, 400);
        Editor->SetStyle(Style.get());
        for (const char16_t* text : paragraphs)
            Editor->AddNL(text, 0, paraNo);
        Editor->Format();
    }

    Position Caret() { return {Data().GetCurItemNo(), Data().GetOffsetInCurItem()}; }

    /// Puts the caret at an item position, as a click there does.
    void PutCaret(int itemNo, int offs) { Data().SetSelectionBounds(itemNo, offs, itemNo, offs); }

    enum Key { Left, Right, Up, Down, Home, End, PgUp, PgDown };

    /// The data's answer to the key.
    bool Press(Key key, bool shift = false, bool ctrl = false)
    {
        auto& data = Data();
        if (shift)
            data.StartShiftMoving();
        else
            data.Deselect(nullptr, false);
        bool result = false;
        switch (key) {
        case Left:
            result = data.OnLeftPress(shift, ctrl);
            break;
        case Right:
            result = data.OnRightPress(shift, ctrl);
            break;
        case Up:
            result = data.OnUpPress(shift, ctrl);
            break;
        case Down:
            result = data.OnDownPress(shift, ctrl);
            break;
        case Home:
            result = data.OnHomePress(shift, ctrl);
            break;
        case End:
            result = data.OnEndPress(shift, ctrl);
            break;
        case PgUp:
            result = data.OnPgUpPress(shift);
            break;
        case PgDown:
            result = data.OnPgDownPress(shift);
            break;
        }
        if (shift)
            data.EndShiftMoving();
        return result;
    }

    /// The selection as stored, anchor first, in item terms.
    std::pair<Position, Position> Selection()
    {
        int startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
        Data().GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, false);
        return {{startNo, startOffs}, {endNo, endOffs}};
    }

    /// The item offsets of the caret line's positions, in order.
    std::vector<int> LineOffsets()
    {
        std::vector<int> offsets;
        for (int i = 0; i < Data().CharEnds.Count(); ++i)
            offsets.push_back(Data().GetOffsInItem(i));
        return offsets;
    }
};

} // namespace folian::testing
