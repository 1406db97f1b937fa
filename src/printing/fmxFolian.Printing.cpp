// The viewer's soft page breaks from a print component's pages.
#include "viewer/fmxFolian.h"

#include "printing/fmxCQXPP.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtblQX.h"

namespace folian {

void TCustomFolian::AssignSoftPageBreaks(TCustomQXPrint& print)
{
    // Pages laid out before the source changed name items that may have moved or gone.
    if (print.qx && print.qx->LaidOutSourcesIntact())
        QXData()->AssignSoftPageBreaks(print.MainData());
}

} // namespace folian
