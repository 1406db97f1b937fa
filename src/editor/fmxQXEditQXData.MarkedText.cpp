#include "editor/fmxQXEditQXData.h"
#include "editor/fmxFolianEdit.h"
#include "framework/core/fwScopeGuard.h"

namespace folian {

namespace {

TQXEditQXData* AsEditData(TCustomQXData* data)
{
    return data && data->InheritsFrom(TQXEditQXData::StaticClass()) ? static_cast<TQXEditQXData*>(data) : nullptr;
}

/// The item and offset whose text the input method should see: the caret's item, or its text neighbour on
/// the same line when the caret stands at that side of a non-text item (or of text in another style, when
/// `styleNo` is given).
void StepToTextNeighbour(TQXEditQXData& data, int& itemNo, int& offs, int styleNo, bool styleTest)
{
    auto fits = [&](int i) {
        int style = data.GetItemStyle(i);
        return style >= 0 && (!styleTest || style == styleNo);
    };
    if (offs >= data.GetOffsAfterItem(itemNo) && itemNo + 1 < data.GetItemCount() && !data.IsFromNewLine(itemNo + 1)
        && fits(itemNo + 1)) {
        ++itemNo;
        offs = data.GetOffsBeforeItem(itemNo);
    } else if (itemNo > 0 && offs <= data.GetOffsBeforeItem(itemNo) && !data.IsFromNewLine(itemNo)
        && fits(itemNo - 1)) {
        --itemNo;
        offs = data.GetOffsAfterItem(itemNo);
    }
}

} // namespace

void TQXEditQXData::UpdateTextService()
{
    TCustomFolianEdit& editor = Editor();
    if (editor.IsDestroying())
        return;
    if (TCustomQXData* absRoot = GetAbsoluteRootData(); absRoot != this) {
        if (TQXEditQXData* root = AsEditData(absRoot))
            root->UpdateTextService();
        return;
    }
    TQXEditRootProperties* props = GetRootEditProperties();
    if (State.Has(qxstUpdatingIME) || !props || !props->TextService)
        return;
    State.Include(qxstUpdatingIME);
    fw::ScopeGuard done([this] { State.Exclude(qxstUpdatingIME); });

    TQXEditQXData* top = editor.GetTopLevelEditor()->EditData();
    if (!top)
        return;
    int itemNo = top->GetCurItemNo();
    int offs = top->GetOffsetInCurItem();
    props->TextServiceItemNo = -1;
    if (itemNo < 0)
        return;
    int styleNo = top->CurTextStyleNo();
    if (top->GetItemStyle(itemNo) < 0)
        StepToTextNeighbour(*top, itemNo, offs, styleNo, false);
    else if (top->GetItemStyle(itemNo) != styleNo)
        StepToTextNeighbour(*top, itemNo, offs, styleNo, true);
    props->TextServiceUseTextItem = top->GetItemStyle(itemNo) == styleNo;
    props->TextServiceItemNo = itemNo;
    TQXUnicodeString text;
    if (props->TextServiceUseTextItem)
        text = top->GetItemTextW(itemNo);
    else
        offs = 1;

    // The service's caret never points beyond its text.
    fw::TTextService& service = *props->TextService;
    fw::TCaretPosition caret{0, offs - 1};
    if (static_cast<int>(text.size()) < service.CaretPosition().Pos) {
        service.SetCaretPosition(caret);
        service.SetText(text);
    } else {
        service.SetText(text);
        service.SetCaretPosition(caret);
    }
}

} // namespace folian
