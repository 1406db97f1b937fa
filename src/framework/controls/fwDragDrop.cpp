/*
 * Records the source in the drag data and in its form before the host starts the drag with the
 * shared data.
 */
#include "framework/controls/fwDragDrop.h"

#include "framework/controls/fwForm.h"

namespace fw {

void BeginDragDrop(TControl& source, TDragObject data, const TBitmap* preview)
{
    Host* host = CurrentHost();
    TForm* form = source.Form();
    if (!host || !form)
        return;
    data.Source = &source;
    form->FDragSource = &source;
    host->BeginDrag(*form, std::make_shared<const TDragObject>(std::move(data)), preview);
}

} // namespace fw
