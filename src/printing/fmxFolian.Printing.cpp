// The viewer's soft page breaks from a print component's pages.
#include "viewer/fmxFolian.h"

#include "printing/fmxCQXPP.h"
#include "printing/fmxPtQXData.Main.h"

namespace folian {

void TCustomFolian::AssignSoftPageBreaks(TCustomQXPrint& print)
{
    QXData()->AssignSoftPageBreaks(print.MainData());
}

} // namespace folian
