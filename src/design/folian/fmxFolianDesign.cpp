/*
 * Loads the plug-in into several registries while sharing one design store among them. The first
 * load installs the store and the last unload removes it.
 */
#include "design/folian/fmxFolianDesign.h"

#include "design/folian/fmxQXDesignStore.h"
#include "design/folian/fmxQXDsgnPropEditors.h"
#include "design/folian/fmxQXReg.h"
#include "framework/design/fwDesigner.h"

namespace folian {

namespace {

// Counts successful registrations only and is not lowered by an unload.
int RegisterCount = 0;
/// The registries that have the plug-in loaded; the designer's store is installed while there is one.
int LoadCount = 0;

} // namespace

bool FolianDesignRegister(fw::TDesignRegistry& registry)
{
    if (registry.IsModuleLoaded(FolianDesignModule))
        return false;
    QXRegStartup();
    QXDsgnPropEditorsStartup();
    // The old value is tested, so only the step from 0 to 1 installs the store.
    if (LoadCount++ == 0)
        QXInstallDesignStore();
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
    // Shuts the units down in the reverse order of their start.
    QXDsgnPropEditorsShutdown();
    QXRegShutdown();
    --LoadCount;
    if (LoadCount == 0)
        QXUninstallDesignStore();
}

int FolianDesignRegisterCount()
{
    return RegisterCount;
}

} // namespace folian
