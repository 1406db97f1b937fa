/*
 * Connects the report components and the language editor to the designer. Registering a module
 * checks the registry, starts the unit, opens the module and then registers into it; unloading
 * runs the other way and gives the start back. The start count and the picture store are shared by
 * every registry, so the pictures stay until the last one unloads.
 */
#include "design/tabulon/fmxQXReportReg.h"

#include "framework/core/fwStringList.h"
#include "framework/design/fwDesigner.h"
#include "report/data/fmxQXReportBindSourceDataProvider.h"
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportLocalize.h"
#include "report/visuals/fmxQXReportShapeComponent.h"

#include <memory>

namespace tabulon {

namespace {

const fw::TIndexedPaletteImage PaletteImages[] = {
#include "design/tabulon/fmxQXReportPaletteImages.inc"
};

int StartCount = 0;
int RegisterCount = 0;
std::unique_ptr<fw::TPaletteImageStore> Images;

} // namespace

void QXReportRegStartup()
{
    if (StartCount++ == 0)
        Images = std::make_unique<fw::TPaletteImageStore>(PaletteImages);
}

void QXReportRegShutdown()
{
    // Ignoring a surplus call keeps the count from going negative, which would make the next
    // start-up miss its 0.
    if (StartCount == 0)
        return;
    --StartCount;
    if (StartCount == 0)
        Images.reset();
}

void QXReportRegRegister(fw::TDesignRegistry& registry)
{
    const fw::ClassRef<fw::TComponent> report[] = {fw::ClassOf<TQXReportGenerator>()};
    const fw::ClassRef<fw::TComponent> misc[] = {fw::ClassOf<visuals::TQXShape>()};
    const fw::ClassRef<fw::TComponent> data[]
        = {fw::ClassOf<TQXReportBindSourceDataProvider>(), fw::ClassOf<TQXReportDBDataProvider>()};
    registry.RegisterComponents(TabulonPropertyPageName, report);
    registry.RegisterComponents("Folian Misc", misc);
    registry.RegisterComponents(TabulonPropertyDataPageName, data);
    registry.RegisterPropertyEditor("TQXALanguageName", nullptr, "", fw::ClassOf<TQXALanguageProperty>());
    if (Images)
        Images->RegisterAll(registry);
}

bool TabulonDesignRegister(fw::TDesignRegistry& registry)
{
    // Leaving before the start-up keeps one start per loaded module, which is what the unload
    // gives back.
    if (registry.IsModuleLoaded(TabulonDesignModule))
        return false;
    QXReportRegStartup();
    registry.BeginModule(TabulonDesignModule);
    QXReportRegRegister(registry);
    // Counts finished registrations and is not lowered by unloading: register, unload, register
    // gives 2.
    ++RegisterCount;
    return true;
}

void TabulonDesignUnload(fw::TDesignRegistry& registry)
{
    if (!registry.IsModuleLoaded(TabulonDesignModule))
        return;
    // The module leaves the registry while the pictures still exist; they are freed only
    // afterwards.
    registry.UnloadModule(TabulonDesignModule);
    QXReportRegShutdown();
}

int TabulonDesignRegisterCount()
{
    return RegisterCount;
}

// --- Editors

fw::TPropertyAttributes TQXReportStringProperty::GetAttributes() const
{
    return {fw::paValueList, fw::paMultiSelect, fw::paSortList};
}

std::vector<fw::UnicodeString> TQXReportStringProperty::GetValues() const
{
    auto list = fw::Make<fw::TStringList>();
    GetValueList(*list);
    std::vector<fw::UnicodeString> values;
    values.reserve(std::size_t(list->Count()));
    for (int i = 0; i < list->Count(); ++i)
        values.push_back(list->Get(i));
    return values;
}

fw::TPropertyAttributes TQXALanguageProperty::GetAttributes() const
{
    // Extends the inherited attributes, unlike TQXReportStringProperty, which replaces them.
    return fw::TStringProperty::GetAttributes() + fw::paValueList;
}

std::vector<fw::UnicodeString> TQXALanguageProperty::GetValues() const
{
    std::vector<fw::UnicodeString> values;
    values.reserve(ZTA_Languages().size());
    // Read afresh on each call, so a language registered later shows up as well.
    for (const auto& language : ZTA_Languages())
        values.push_back(language.LanguageNameEnglish);
    return values;
}

} // namespace tabulon
