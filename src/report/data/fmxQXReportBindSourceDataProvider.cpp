/*
 * Feeds reports from bind-source adapters. The provider keeps a collection of named items, each
 * with weak references to an adapter and a bind source; a data query is an item name, which
 * CreateQueryProcessor turns into a processor over the item's adapter. The processor keeps no
 * position of its own: it reads and moves the adapter's current item. The item setters report a
 * change to the provider, which asks for free notification of the components held, and its
 * Notification in turn clears a removed component from the items through the same setters.
 */
#include "report/data/fmxQXReportBindSourceDataProvider.h"

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwProperties.h"

#include <algorithm>

namespace tabulon {

// --- The adapter processor

bool TQXReportBindSourceAdapterQueryProcessor::Execute()
{
    // Emptied before the adapter is tested, so a second Execute does not append to the old names,
    // and GetFieldCount gives 0 once the adapter is gone.
    FFieldNames.Clear();
    fw::TBindSourceAdapter* adapter = FBindSourceAdapter.Get();
    if (!adapter)
        return false;
    for (const auto& name : adapter->MemberNames())
        FFieldNames.Add(name);
    return FFieldNames.Count() > 0;
}

int TQXReportBindSourceAdapterQueryProcessor::GetRecordCount()
{
    fw::TBindSourceAdapter* adapter = FBindSourceAdapter.Get();
    int items = adapter ? adapter->ItemCount() : 0;
    // With 1500 items, a limit of 1000 gives 1000, a limit of 0 gives 0 and a limit of -1 gives
    // 1500.
    if (FMaxRecordCount < 0)
        return items;
    return std::max(0, std::min(FMaxRecordCount, items));
}

fw::TValue TQXReportBindSourceAdapterQueryProcessor::GetTValue(int index)
{
    fw::TBindSourceAdapter* adapter = FBindSourceAdapter.Get();
    return adapter ? adapter->FieldValue(index) : fw::TValue();
}

bool TQXReportBindSourceAdapterQueryProcessor::MoveToFirstRecord()
{
    if (fw::TBindSourceAdapter* adapter = FBindSourceAdapter.Get())
        adapter->First();
    return true;
}

// MoveToNextRecord comes here with a distance of 1. At index 3 of 8 counted records a distance of
// 10 aims at index 7 and returns true; the next call aims at 7 again, finds the index unchanged
// and returns false.
bool TQXReportBindSourceAdapterQueryProcessor::MoveBy(std::uint32_t distance)
{
    fw::TBindSourceAdapter* adapter = FBindSourceAdapter.Get();
    if (!adapter)
        return false;
    int old = adapter->ItemIndex();
    // Added in 64 bits, since a 32-bit unsigned distance plus the index may not fit an int; the
    // minimum brings the sum back into int range before the cast.
    std::int64_t target = std::min<std::int64_t>(std::int64_t(old) + distance, GetRecordCount() - 1);
    adapter->SetItemIndex(int(target));
    return adapter->ItemIndex() != old;
}

// --- Items

void TQXBindSourceItem::Publish(fw::Properties<TQXBindSourceItem>& table)
{
    using T = TQXBindSourceItem;
    table.Add("BindSourceAdapter", &T::BindSourceAdapter, &T::SetBindSourceAdapter);
    table.Add("BindSource", &T::BindSource, &T::SetBindSource);
    table.Add("Name", &T::Name, &T::SetName);
    table.Add("MaxRecordCount", &T::MaxRecordCount).Default(1000);
}

void TQXBindSourceItem::Assign(const fw::TPersistent* source)
{
    if (auto* item = dynamic_cast<const TQXBindSourceItem*>(source)) {
        // The setters run first because they name a still unnamed item after its component; the
        // copy of FName then replaces that name. FName is written directly, so SetName's duplicate
        // check does not run and the copy keeps the source's name.
        SetBindSourceAdapter(item->BindSourceAdapter());
        SetBindSource(item->BindSource());
        FName = item->FName;
        MaxRecordCount = item->MaxRecordCount;
        return;
    }
    Inherited::Assign(source);
}

TQXReportBindSourceDataProvider* TQXBindSourceItem::Provider() const
{
    auto* collection = dynamic_cast<TQXBindSourceCollection*>(Collection());
    return collection ? collection->Provider() : nullptr;
}

// Both setters call this after storing the new reference. The provider asks the collection whether
// the old component is still held, so an earlier call would find this very item and leave the
// notification in place.
void TQXBindSourceItem::Changed(fw::TComponent* old, fw::TComponent* value)
{
    if (value && FName.empty())
        FName = value->Name();
    if (auto* provider = Provider())
        provider->ComponentChanged(old, value);
}

void TQXBindSourceItem::SetBindSourceAdapter(fw::TBindSourceAdapter* value)
{
    fw::TBindSourceAdapter* old = FBindSourceAdapter.Get();
    if (value == old)
        return;
    FBindSourceAdapter = value;
    Changed(old, value);
}

void TQXBindSourceItem::SetBindSource(fw::TBaseObjectBindSource* value)
{
    fw::TBaseObjectBindSource* old = FBindSource.Get();
    if (value == old)
        return;
    FBindSource = value;
    Changed(old, value);
}

void TQXBindSourceItem::SetName(fw::UnicodeView value)
{
    QXCheckItemName(*this, value, errQXRDuplicateBindSourceName);
    FName = value;
}

fw::UnicodeString TQXBindSourceItem::DisplayName() const
{
    if (auto* adapter = BindSourceAdapter())
        return u"Adapter " + adapter->Name() + u" (" + FName + u")";
    if (auto* bindSource = BindSource())
        return bindSource->Name() + u" (" + FName + u")";
    return u"(undefined)";
}

void TQXBindSourceItem::Dispose()
{
    // Cleared through the setters, so that the provider hears of it and can end its free
    // notification for the components.
    SetBindSourceAdapter(nullptr);
    SetBindSource(nullptr);
    Inherited::Dispose();
}

// --- The collection

TQXBindSourceCollection::TQXBindSourceCollection(TQXReportBindSourceDataProvider* provider)
    : fw::TCollection(fw::ClassOf<TQXBindSourceItem>(), provider), FProvider(provider)
{
}

int TQXBindSourceCollection::IndexOfName(fw::UnicodeView name) const
{
    for (int i = 0; i < Count(); ++i)
        if (fw::SameText(Items(i)->Name(), name))
            return i;
    return -1;
}

// Setting null leads back through Changed to ComponentChanged for each match. With two items on
// one bind source, the first call still finds the other holder and keeps the notification; the
// second finds none and removes it.
void TQXBindSourceCollection::ClearBindSource(const fw::TBaseObjectBindSource* bindSource)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->BindSource() == bindSource)
            Items(i)->SetBindSource(nullptr);
}

void TQXBindSourceCollection::ClearBindSourceAdapter(const fw::TBindSourceAdapter* adapter)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->BindSourceAdapter() == adapter)
            Items(i)->SetBindSourceAdapter(nullptr);
}

bool TQXBindSourceCollection::Holds(const fw::TComponent* component) const
{
    for (int i = 0; i < Count(); ++i) {
        const TQXBindSourceItem* item = Items(i);
        if (item->BindSource() == component || item->BindSourceAdapter() == component)
            return true;
    }
    return false;
}

// --- The provider

void TQXReportBindSourceDataProvider::Publish(fw::Properties<TQXReportBindSourceDataProvider>& table)
{
    using T = TQXReportBindSourceDataProvider;
    table.Add("BindSources", &T::BindSources, &T::SetBindSources);
}

void TQXReportBindSourceDataProvider::Init()
{
    Inherited::Init();
    FBindSources = fw::Make<TQXBindSourceCollection>(this);
}

void TQXReportBindSourceDataProvider::Dispose()
{
    // The collection goes while the provider is still whole, because an item's Dispose calls back
    // into ComponentChanged, which copes with a null FBindSources.
    FBindSources.reset();
    Inherited::Dispose();
}

void TQXReportBindSourceDataProvider::SetBindSources(TQXBindSourceCollection* value)
{
    if (value && value != FBindSources.get())
        FBindSources->Assign(value);
}

void TQXReportBindSourceDataProvider::ComponentChanged(fw::TComponent* oldComponent, fw::TComponent* newComponent)
{
    // Another item may still hold the old component, and must hear when it goes.
    if (oldComponent && (!FBindSources || !FBindSources->Holds(oldComponent)))
        oldComponent->RemoveFreeNotification(this);
    if (newComponent)
        newComponent->FreeNotification(this);
}

void TQXReportBindSourceDataProvider::Notification(fw::TComponent* component, fw::TOperation operation)
{
    if (operation == fw::opRemove && FBindSources) {
        if (auto* adapter = dynamic_cast<fw::TBindSourceAdapter*>(component))
            FBindSources->ClearBindSourceAdapter(adapter);
        else if (auto* bindSource = dynamic_cast<fw::TBaseObjectBindSource*>(component))
            FBindSources->ClearBindSource(bindSource);
    }
    Inherited::Notification(component, operation);
}

fw::Owned<TQXReportQueryProcessor> TQXReportBindSourceDataProvider::CreateQueryProcessor(fw::UnicodeView dataQuery)
{
    int index = FBindSources->IndexOfName(dataQuery);
    if (index < 0)
        return nullptr;
    TQXBindSourceItem* item = FBindSources->Items(index);
    fw::TBindSourceAdapter* adapter = item->BindSourceAdapter();
    if (!adapter && item->BindSource())
        adapter = item->BindSource()->InternalAdapter();
    if (!adapter)
        return nullptr;
    return fw::Make<TQXReportBindSourceAdapterQueryProcessor>(adapter, item->MaxRecordCount);
}

void TQXReportBindSourceDataProvider::GetTableList(fw::TStrings& list)
{
    fw::InUpdate(list, [&] {
        list.Clear();
        for (int i = 0; i < FBindSources->Count(); ++i)
            list.Add(FBindSources->Items(i)->Name());
    });
}

} // namespace tabulon
