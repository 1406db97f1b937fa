/*
 * Keeps the named extensions of the report engine and finds them again by name. Field objects,
 * aggregate functions and expression functions each have a sorted Registry that Find searches for
 * Add, Delete and Get; the public methods of the manager mostly pass their arguments on to these.
 * Query processors are pairs of texts in a plain list, searched from the front.
 * QXReportPluginManager gives access to the shared manager.
 */
#include "report/data/fmxQXReportPlugins.h"

#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace tabulon {

void TQXReportCustomFieldObject::ApplyToImageItem(
    folian::TQXGraphicItemInfo&, folian::TCustomQXData&, TQXFieldObjectData*)
{
}

// --- Registries ----------------------------------------------------------------------------------------

template <class T>
auto TQXReportPluginManager::Registry<T>::Find(fw::UnicodeView name, bool& found) const ->
    typename std::vector<std::pair<fw::UnicodeString, T*>>::const_iterator
{
    // Gives the entry of that name or, when there is none, the place where it belongs in the
    // order. Order and equality both come from CompareText; mixing in another comparison would
    // break the search.
    auto at = std::lower_bound(FItems.begin(), FItems.end(), name,
        [](const auto& item, fw::UnicodeView key) { return fw::CompareText(item.first, key) < 0; });
    found = at != FItems.end() && fw::CompareText(at->first, name) == 0;
    return at;
}

// The bodies of the Registry templates stand in this file, so code elsewhere that called Add,
// Delete or Get on a Registry would not link.
template <class T> bool TQXReportPluginManager::Registry<T>::Add(fw::UnicodeView name, T* object)
{
    bool found = false;
    auto at = Find(name, found);
    if (found)
        return at->second == object;
    // Inserting at the place Find gave keeps the order without a new sort. Later entries move up
    // by one, so an index used with GetExpressionFunctionInfo may mean another function
    // afterwards.
    FItems.emplace(at, fw::UnicodeString(name), object);
    return true;
}

template <class T> bool TQXReportPluginManager::Registry<T>::Delete(fw::UnicodeView name, T* object)
{
    bool found = false;
    auto at = Find(name, found);
    if (!found || at->second != object)
        return false;
    FItems.erase(at);
    // The removal of the last entry also asks the vector to give up its storage.
    if (FItems.empty())
        FItems.shrink_to_fit();
    return true;
}

template <class T> T* TQXReportPluginManager::Registry<T>::Get(fw::UnicodeView name) const
{
    bool found = false;
    auto at = Find(name, found);
    return found ? at->second : nullptr;
}

// --- The manager ---------------------------------------------------------------------------------------

bool TQXReportPluginManager::RegisterFieldObject(fw::UnicodeView fieldTypeStr, TQXReportCustomFieldObject* fieldObject)
{
    // The registries are separate, so the same name may stand for a field type and for a function.
    return FFieldObjects.Add(fieldTypeStr, fieldObject);
}

bool TQXReportPluginManager::UnRegisterFieldObject(
    fw::UnicodeView fieldTypeStr, TQXReportCustomFieldObject* fieldObject)
{
    return FFieldObjects.Delete(fieldTypeStr, fieldObject);
}

TQXReportCustomFieldObject* TQXReportPluginManager::GetFieldObject(fw::UnicodeView fieldTypeStr) const
{
    return FFieldObjects.Get(fieldTypeStr);
}

bool TQXReportPluginManager::RegisterAggregateFunctionCalculator(
    fw::UnicodeView functionName, TQXReportCustomAggregateFunctionCalculator* calculator)
{
    return FAggregateFunctionCalculators.Add(functionName, calculator);
}

bool TQXReportPluginManager::UnRegisterAggregateFunctionCalculator(
    fw::UnicodeView functionName, TQXReportCustomAggregateFunctionCalculator* calculator)
{
    return FAggregateFunctionCalculators.Delete(functionName, calculator);
}

TQXReportCustomAggregateFunctionCalculator* TQXReportPluginManager::GetAggregateFunctionCalculator(
    fw::UnicodeView functionName) const
{
    return FAggregateFunctionCalculators.Get(functionName);
}

bool TQXReportPluginManager::RegisterExpressionFunctionCalculator(
    fw::UnicodeView functionName, TQXReportCustomExpressionFunctionCalculator* calculator)
{
    return FExpressionFunctionCalculators.Add(functionName, calculator);
}

bool TQXReportPluginManager::UnRegisterExpressionFunctionCalculator(
    fw::UnicodeView functionName, TQXReportCustomExpressionFunctionCalculator* calculator)
{
    return FExpressionFunctionCalculators.Delete(functionName, calculator);
}

TQXReportCustomExpressionFunctionCalculator* TQXReportPluginManager::GetExpressionFunctionCalculator(
    fw::UnicodeView functionName) const
{
    return FExpressionFunctionCalculators.Get(functionName);
}

int TQXReportPluginManager::GetExpressionFunctionArgCount(fw::UnicodeView functionName) const
{
    auto* calculator = FExpressionFunctionCalculators.Get(functionName);
    // A caller must test for -1 before using the result as a count: the expression parser throws
    // when a custom function is reported with a negative count.
    return calculator ? calculator->GetFunctionArgCount(functionName) : -1;
}

bool TQXReportPluginManager::GetExpressionFunctionInfo(
    int index, fw::UnicodeString& caption, TQXExpressionFunctionCategory& category) const
{
    const auto& items = FExpressionFunctionCalculators.Items();
    // The negative test comes first, since the conversion to std::size_t would turn -1 into a huge
    // number.
    if (index < 0 || std::size_t(index) >= items.size())
        return false;
    const auto& [name, calculator] = items[std::size_t(index)];
    // The calculator gets the name as it was registered. It may itself answer false, so a false
    // result does not prove that the list has ended.
    return calculator->GetFunctionInfo(name, category, caption);
}

bool TQXReportPluginManager::RegisterQueryProcessor(fw::UnicodeView prefix, fw::UnicodeView queryProcessorClassName)
{
    // An empty class name stands for a prefix that is not registered yet.
    fw::UnicodeString registered = GetQueryProcessorClassName(prefix);
    if (!registered.empty())
        return fw::SameText(registered, queryProcessorClassName);
    FQueryProcessors.emplace_back(fw::UnicodeString(prefix), fw::UnicodeString(queryProcessorClassName));
    return true;
}

bool TQXReportPluginManager::UnRegisterQueryProcessor(fw::UnicodeView prefix, fw::UnicodeView queryProcessorClassName)
{
    auto line
        = std::ranges::find_if(FQueryProcessors, [&](const auto& entry) { return fw::SameText(entry.first, prefix); });
    // Both the prefix and the class name must match, so one processor cannot remove another's
    // entry.
    if (line == FQueryProcessors.end() || !fw::SameText(line->second, queryProcessorClassName))
        return false;
    FQueryProcessors.erase(line);
    return true;
}

fw::UnicodeString TQXReportPluginManager::GetQueryProcessorClassName(fw::UnicodeView prefix) const
{
    for (const auto& [registeredPrefix, className] : FQueryProcessors)
        if (fw::SameText(registeredPrefix, prefix))
            return className;
    return {};
}

TQXReportPluginManager& QXReportPluginManager()
{
    // C++ makes the initialisation of a local static happen once even when threads race for it;
    // this does not extend to later calls on the manager.
    static TQXReportPluginManager manager;
    return manager;
}

} // namespace tabulon
