#pragma once

// Reports over bind sources: the processor that reads a bind-source adapter, one record per item, and
// the provider component whose collection names bind sources and adapters.
//
// The processor moves the adapter it reads. It starts at the adapter's current item, not at its first,
// and reading a report leaves the adapter on the last record read.

#include "framework/data/fwBindSource.h"
#include "framework/streaming/fwCollection.h"
#include "report/data/fmxQXReportDataProvider.h"
#include "report/data/fmxQXReportTValue.h"

namespace tabulon {

class TQXReportBindSourceDataProvider;

inline constexpr fw::UnicodeView errQXRDuplicateBindSourceName = u"Duplicate bind source name %s";

class TQXReportBindSourceAdapterQueryProcessor : public TQXReportTValueQueryProcessor {
    FW_CLASS(TQXReportBindSourceAdapterQueryProcessor, TQXReportTValueQueryProcessor)

public:
    /// A negative `maxRecordCount` reads every item.
    TQXReportBindSourceAdapterQueryProcessor(fw::TBindSourceAdapter* adapter, std::int32_t maxRecordCount)
        : FMaxRecordCount(maxRecordCount), FBindSourceAdapter(adapter)
    {
    }

    /// Takes the adapter's member names as the fields; false without any. Does not move the adapter.
    bool Execute() override;
    /// The item count, at most `MaxRecordCount` when that is not negative.
    int GetRecordCount() override;
    int GetFieldCount() override { return FFieldNames.Count(); }
    /// To the adapter's first item; true.
    bool MoveToFirstRecord() override;
    bool MoveToNextRecord() override { return MoveBy(1); }
    /// Moves the adapter on, no further than the last counted record; true when its item changed.
    bool MoveBy(std::uint32_t distance) override;

    fw::TBindSourceAdapter* BindSourceAdapter() const { return FBindSourceAdapter.Get(); }
    std::int32_t MaxRecordCount() const { return FMaxRecordCount; }

protected:
    /// fw::EArgumentOutOfRange outside the adapter's members.
    fw::TValue GetTValue(int index) override;

private:
    std::int32_t FMaxRecordCount = -1;
    fw::Weak<fw::TBindSourceAdapter> FBindSourceAdapter;
};

/// A named bind source or adapter of a `TQXReportBindSourceDataProvider`; the data query of that name
/// reads it.
class TQXBindSourceItem : public fw::TCollectionItem {
    FW_CLASS(TQXBindSourceItem, fw::TCollectionItem)

public:
    explicit TQXBindSourceItem(fw::TCollection* collection) : fw::TCollectionItem(collection) { }

    static void Publish(fw::Properties<TQXBindSourceItem>& table);
    /// From another bind-source item: its adapter, bind source, name and record limit.
    void Assign(const fw::TPersistent* source) override;

    /// Read in preference to the bind source's own adapter.
    fw::TBindSourceAdapter* BindSourceAdapter() const { return FBindSourceAdapter.Get(); }
    /// Also names the item after the adapter when it has no name yet.
    void SetBindSourceAdapter(fw::TBindSourceAdapter* value);
    fw::TBaseObjectBindSource* BindSource() const { return FBindSource.Get(); }
    /// Also names the item after the bind source when it has no name yet.
    void SetBindSource(fw::TBaseObjectBindSource* value);
    const fw::UnicodeString& Name() const { return FName; }
    /// EFolianError "Duplicate bind source name" when another item has that name (case ignored).
    void SetName(fw::UnicodeView value);
    /// The most records a query reads; negative for no limit.
    std::int32_t MaxRecordCount = 1000;

    /// "Adapter name (item)", "bind source (item)" or "(undefined)".
    fw::UnicodeString DisplayName() const override;

protected:
    void Dispose() override;

private:
    TQXReportBindSourceDataProvider* Provider() const;
    /// The component that the item now holds in place of `old`.
    void Changed(fw::TComponent* old, fw::TComponent* value);

    fw::Weak<fw::TBindSourceAdapter> FBindSourceAdapter;
    fw::Weak<fw::TBaseObjectBindSource> FBindSource;
    fw::UnicodeString FName;
};

using TQXBindSourceItemClass = fw::ClassRef<TQXBindSourceItem>;

class TQXBindSourceCollection : public fw::TCollection {
    FW_CLASS(TQXBindSourceCollection, fw::TCollection)

public:
    explicit TQXBindSourceCollection(TQXReportBindSourceDataProvider* provider);

    TQXBindSourceItem* Add() { return static_cast<TQXBindSourceItem*>(TCollection::Add()); }
    TQXBindSourceItem* Items(int index) const { return fw::ItemAs<TQXBindSourceItem>(*this, index); }
    /// The first item of that name (case ignored), or -1.
    int IndexOfName(fw::UnicodeView name) const;
    /// Every item that holds the component lets go of it.
    void ClearBindSource(const fw::TBaseObjectBindSource* bindSource);
    void ClearBindSourceAdapter(const fw::TBindSourceAdapter* adapter);
    /// Whether some item holds the component as its bind source or its adapter.
    bool Holds(const fw::TComponent* component) const;
    TQXReportBindSourceDataProvider* Provider() const { return FProvider; }

private:
    TQXReportBindSourceDataProvider* FProvider = nullptr;
};

/// The provider component over bind sources.
class TQXReportBindSourceDataProvider : public TQXReportDataProvider {
    FW_CLASS(TQXReportBindSourceDataProvider, TQXReportDataProvider)

public:
    using TQXReportDataProvider::TQXReportDataProvider;

    static void Publish(fw::Properties<TQXReportBindSourceDataProvider>& table);

    TQXBindSourceCollection* BindSources() const { return FBindSources.get(); }
    /// Copies the items.
    void SetBindSources(TQXBindSourceCollection* value);

    /// A processor over the named item's adapter, or null when there is no such item or it has no adapter.
    fw::Owned<TQXReportQueryProcessor> CreateQueryProcessor(fw::UnicodeView dataQuery) override;
    /// The item names, in collection order.
    void GetTableList(fw::TStrings& list) override;

    void Notification(fw::TComponent* component, fw::TOperation operation) override;

protected:
    void Init() override;
    void Dispose() override;

private:
    friend class TQXBindSourceItem;
    /// The provider watches a component while any item holds it.
    void ComponentChanged(fw::TComponent* oldComponent, fw::TComponent* newComponent);

    fw::Owned<TQXBindSourceCollection> FBindSources;
};

} // namespace tabulon
