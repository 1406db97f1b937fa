/*
 * Puts the rich-text components on two designer pages and keeps their pictures while at least one
 * start is outstanding. Start-up fills the image store when the count leaves 0, shut-down drops it
 * when the count returns there, and registration passes the store on after the components.
 */
#include "design/folian/fmxQXReg.h"

#include "chat/fmxQXChat.h"
#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditHelper.h"
#include "framework/design/fwDesigner.h"
#include "printing/fmxQXPP.h"
#include "printing/fmxQXPreview.h"
#include "printing/fmxQXReport.h"
#include "spelling/fmxQXSpellChecker.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <memory>

namespace folian {

namespace {

const fw::TIndexedPaletteImage PaletteImages[] = {
#include "design/folian/fmxQXPaletteImages.inc"
};

int StartCount = 0;
std::unique_ptr<fw::TPaletteImageStore> Images;

} // namespace

void QXRegStartup()
{
    if (StartCount++ == 0)
        Images = std::make_unique<fw::TPaletteImageStore>(PaletteImages);
}

void QXRegShutdown()
{
    // A surplus call must not take the count to -1, or the next start-up would skip filling the
    // store.
    if (StartCount == 0)
        return;
    --StartCount;
    if (StartCount == 0)
        Images.reset();
}

void QXRegRegister(fw::TDesignRegistry& registry)
{
    const fw::ClassRef<fw::TComponent> main[] = {fw::ClassOf<TQXStyle>(), fw::ClassOf<TFolian>(),
        fw::ClassOf<TFolianEdit>(), fw::ClassOf<TQXPrint>(), fw::ClassOf<TQXPrintPreview>(),
        fw::ClassOf<TQXReportHelper>(), fw::ClassOf<TQXChat>(), fw::ClassOf<TQXEditHelper>()};
    const fw::ClassRef<fw::TComponent> spelling[] = {fw::ClassOf<TQXSpellChecker>()};
    registry.RegisterComponents("Folian", main);
    registry.RegisterComponents("Folian Spell", spelling);
    // Without a start the components still register, only without pictures.
    if (Images)
        Images->RegisterAll(registry);
}

} // namespace folian
