#include "design/folian/fmxFolianDesign.h"

#include "design/folian/fmxQXDsgnPropEditors.h"
#include "design/folian/fmxQXReg.h"
#include "framework/design/fwDesigner.h"

namespace folian {

namespace {

int RegisterCount = 0;

} // namespace

bool FolianDesignRegister(fw::TDesignRegistry& registry)
{
    if (registry.IsModuleLoaded(FolianDesignModule))
        return false;
    QXRegStartup();
    QXDsgnPropEditorsStartup();
    registry.BeginModule(FolianDesignModule);
    QXRegRegister(registry);
    QXDsgnPropEditorsRegister(registry);
    ++RegisterCount;
    return true;
}

void FolianDesignUnload(fw::TDesignRegistry& registry)
{
    if (!registry.IsModuleLoaded(FolianDesignModule))
        return;
    registry.UnloadModule(FolianDesignModule);
    QXDsgnPropEditorsShutdown();
    QXRegShutdown();
}

int FolianDesignRegisterCount()
{
    return RegisterCount;
}

} // namespace folian
