#include "editor/fmxFolianEdit.h"

namespace folian {

// ---- The current styles ----

int TCustomFolianEdit::GetCurTextStyleNo()
{
    TQXEditQXData* data = GetTopLevelEditor()->EditData();
    return data ? data->GetActualCurStyleNo() : 0;
}

int TCustomFolianEdit::GetActualCurTextStyleNo()
{
    TQXEditQXData* data = GetTopLevelEditor()->EditData();
    return data ? data->FCurTextStyleNo : 0;
}

int TCustomFolianEdit::GetCurParaStyleNo()
{
    TQXEditQXData* data = GetTopLevelEditor()->EditData();
    return data ? data->FCurParaStyleNo : 0;
}

void TCustomFolianEdit::SetCurTextStyleNo(int value)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurTextStyleNo(value);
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
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurParaStyleNo(value);
        return;
    }
    TQXEditQXData* data = EditData();
    if (!data || (value == data->FCurParaStyleNo && !data->State.Has(qxstForceStyleChangeEvent)))
        return;
    data->FCurParaStyleNo = value;
    CurParaStyleChange();
}

} // namespace folian
