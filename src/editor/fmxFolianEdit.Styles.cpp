// The editor's current text and paragraph styles: what typed text and the caret's paragraph take.

#include "editor/fmxFolianEdit.h"

namespace folian {

void TCustomFolianEdit::SetCurTextStyleNo(int value)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit()) {
        cell->SetCurTextStyleNo(value);
        return;
    }
    TQXEditQXData* data = EditData();
    if (!data || (value == data->FCurTextStyleNo && !data->State.Has(qxstForceStyleChangeEvent)))
        return;
    data->State.Exclude(qxstForceStyleChangeEvent);
    data->FCurTextStyleNo = value;
    CurTextStyleChange();
    data->UpdateTextService();
}

void TCustomFolianEdit::SetCurParaStyleNo(int value)
{
    if (TCustomFolianEdit* cell = GetInplaceEdit()) {
        cell->SetCurParaStyleNo(value);
        return;
    }
    TQXEditQXData* data = EditData();
    if (!data || (value == data->FCurParaStyleNo && !data->State.Has(qxstForceStyleChangeEvent)))
        return;
    data->FCurParaStyleNo = value;
    CurParaStyleChange();
}

} // namespace folian
