#pragma once

// Reports over datasets: the query processor that walks one dataset, the dataset provider that finds a
// dataset for a data query (from the host's event or from its descendant) and writes the SQL of detail
// queries, and the provider component whose collection names the host's datasets.
//
// Record counts. A processor gets its count in one of three ways (`TQXReportRecordCountMode`); a
// dataset that cannot move back cannot be asked for its last record, and the processor then drops to
// `qxrrcmDoNotUse` for the rest of its life, reopening the dataset where it must start again.
//
// Ownership. A dataset that a provider made for one query is handed to the processor, which frees it
// (`TQXQueryDataSet` owning it: "destroy after use"); a dataset that stays its owner's, such as those
// of the provider's collection, is only borrowed.

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/data/fwDB.h"
#include "framework/streaming/fwCollection.h"
#include "report/data/fmxQXReportDataProvider.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tabulon {

class TQXReportCustomDBDataProvider;
class TQXReportDBDataProvider;

FW_ENUM(TQXReportRecordCountMode, std::uint8_t,
    qxrrcmDoNotUse, ///< never ask the dataset: the count is unknown
    qxrrcmUseIfAvailable, ///< the dataset's count, where it can give one
    qxrrcmUseAlways) ///< an exact count, counting the records where needed

inline constexpr fw::UnicodeView errQXRDuplicateDataSetName = u"Duplicate dataset name %s";

/// The dataset of one data query: borrowed from its owner, or owned, and then freed with the processor
/// that reads it.
class TQXQueryDataSet {
public:
    TQXQueryDataSet() = default;
    /// A dataset that stays its owner's.
    TQXQueryDataSet(fw::TDataSet* borrowed) : FDataSet(borrowed) { }
    /// A dataset that is freed after use.
    template <std::derived_from<fw::TDataSet> T>
    TQXQueryDataSet(fw::Owned<T> owned) : FDataSet(owned.get()), FOwned(std::move(owned))
    {
    }
    TQXQueryDataSet(TQXQueryDataSet&& other) noexcept
        : FDataSet(std::exchange(other.FDataSet, nullptr)), FOwned(std::move(other.FOwned))
    {
    }
    TQXQueryDataSet& operator=(TQXQueryDataSet&& other) noexcept
    {
        FOwned = std::move(other.FOwned);
        FDataSet = std::exchange(other.FDataSet, nullptr);
        return *this;
    }

    fw::TDataSet* Get() const { return FDataSet; }
    fw::TDataSet* operator->() const { return FDataSet; }
    explicit operator bool() const { return FDataSet != nullptr; }
    bool DestroyAfterUse() const { return FOwned != nullptr; }
    /// Lets go of the dataset: an owned one is closed and freed, and what its closing raises is dropped.
    void Free();

private:
    fw::TDataSet* FDataSet = nullptr;
    fw::Owned<fw::TDataSet> FOwned;
};

/// The query processor over one dataset. Its fields are the dataset's fields, found by name (a subfield by
/// its full name, "Address.City") or by position.
class TQXReportDBQueryProcessor : public TQXReportQueryProcessor {
    FW_CLASS(TQXReportDBQueryProcessor, TQXReportQueryProcessor)

public:
    TQXReportDBQueryProcessor(TQXQueryDataSet dataSet, TQXReportRecordCountMode useRecordCount);

    fw::TDataSet* DataSet() const { return FDataSet.Get(); }
    bool DestroyAfterUse() const { return FDataSet.DestroyAfterUse(); }
    /// The mode as it stands; it drops to `qxrrcmDoNotUse` once a probe or a count fails.
    TQXReportRecordCountMode UseRecordCount() const { return FUseRecordCount; }
    /// Set by the provider: the dataset is known to give its record count cheaply, so `Execute` does not
    /// probe it by moving to the last record.
    bool SupportsRecordCountByDefault = false;
    /// The message of the failure that made `Execute` false (the database's own, where it has one).
    const fw::UnicodeString& ErrorMessage() const { return FErrorMessage; }

    /// Opens the dataset and puts it on its first record; false when it cannot be opened or read. The
    /// count then follows the mode: `qxrrcmDoNotUse` unknown (0 for no records), `qxrrcmUseAlways` counted,
    /// `qxrrcmUseIfAvailable` the dataset's where it knows one, else unknown.
    bool Execute() override;
    int GetRecordCount() override { return FRecordCount; }
    /// Counts the records by walking them, unless the dataset has none, and reopens the dataset on its
    /// first record; false (and the count unknown) when that fails.
    bool ForceRecordCount() override;
    /// In mode `qxrrcmDoNotUse` the dataset is reopened first. False when anything fails.
    bool MoveToFirstRecord() override;
    bool MoveToNextRecord() override;
    /// True when the dataset moved exactly that far.
    bool MoveBy(std::uint32_t distance) override;

    /// An empty handle for an unknown name; never raises.
    TQXReportField GetField(fw::UnicodeView fieldName) override;
    /// EListError for a position outside the dataset's fields.
    TQXReportField GetField(int index) override;
    TQXReportFieldType GetFieldType(TQXReportField field) override;
    fw::UnicodeString GetFieldName(TQXReportField field) override;
    int GetFieldCount() override;

    fw::UnicodeString GetAsString(TQXReportField field) override;
    /// 64 bits for large integers and the full unsigned value of `ftLongWord`; 1 or 0 for Booleans;
    /// the 32-bit value of every other field.
    std::int64_t GetAsInteger(TQXReportField field) override;
    double GetAsFloat(TQXReportField field) override;
    fw::TDateTime GetAsDateTime(TQXReportField field) override;
    /// The content of a BLOB field, or null for other fields and when reading fails.
    fw::Owned<fw::TStream> GetAsStream(TQXReportField field) override;
    bool GetAsBoolean(TQXReportField field) override;
    bool IsFieldEmpty(TQXReportField field) override;
    /// As the base builds it, from one read of the field's value.
    fw::Variant GetAsVariant(TQXReportField field, bool allowNull) override;
    /// A processor over a nested dataset (borrowed, in this processor's mode), or null for other fields.
    fw::Owned<TQXReportQueryProcessor> GetAsQueryProcessor(TQXReportField field) override;

    /// The report type of a dataset field type.
    static TQXReportFieldType FieldTypeOf(fw::TFieldType type);

protected:
    /// The dataset's field of a handle; EFolianError for an empty or foreign handle.
    fw::TField& FieldOf(TQXReportField field);
    /// A freed dataset is first put back on its first record, as its owner may look at it while it goes.
    void Dispose() override;

private:
    /// A field the processor handed out: by position among the dataset's fields, or by full name for a
    /// subfield. A dataset that reopens may make its field objects anew (whoever reopens it), so the field
    /// is held by a weak link and looked up again once it is gone.
    struct FieldSlot {
        int Index = -1;
        fw::UnicodeString FullName;
        fw::Weak<fw::TField> Field;
    };
    TQXReportField SlotHandle(FieldSlot slot);
    void Reopen();
    void Fail(const std::exception& e);

    TQXQueryDataSet FDataSet;
    std::int32_t FRecordCount = 0;
    TQXReportRecordCountMode FUseRecordCount = qxrrcmUseIfAvailable;
    fw::UnicodeString FErrorMessage;
    std::vector<FieldSlot> FSlots;
    /// Handles by name as asked, ASCII-folded (as the dataset matches names); 0 for a name it lacks.
    std::unordered_map<fw::UnicodeString, std::uintptr_t> FByName;
};

using TQXCreateDataSetEvent = fw::Event<void(TQXReportCustomDBDataProvider& sender, fw::UnicodeView dataQuery,
    TQXQueryDataSet& dataSet, TQXReportRecordCountMode& useRecordCount)>;
using TQXDataSetCreatedEvent = fw::Event<void(TQXReportCustomDBDataProvider& sender, fw::TDataSet& dataSet)>;

/// A provider that reads datasets: the host's `OnCreateDataSet` or the descendant's `DoCreateDataSet`
/// supplies the dataset of a data query.
class TQXReportCustomDBDataProvider : public TQXReportDataProvider {
    FW_CLASS(TQXReportCustomDBDataProvider, TQXReportDataProvider)

public:
    using TQXReportDataProvider::TQXReportDataProvider;

    /// Asked first for the dataset of a query. It may hand one over (to be freed after use) or lend one,
    /// and may change the record-count mode; leaving none lets `DoCreateDataSet` answer.
    TQXCreateDataSetEvent OnCreateDataSet;
    /// Told of each dataset that the provider made for a query, after the query events were copied on.
    TQXDataSetCreatedEvent OnDataSetCreated;

    // Copied onto every dataset that the provider makes for a query.
    fw::TDataSetNotifyEvent BeforeQueryOpen;
    fw::TDataSetNotifyEvent AfterQueryOpen;
    fw::TDataSetNotifyEvent BeforeQueryClose;
    fw::TDataSetNotifyEvent AfterQueryClose;
    fw::TDataSetNotifyEvent BeforeQueryScroll;
    fw::TDataSetNotifyEvent AfterQueryScroll;

    /// For descendants that make datasets. The setter copies the options.
    const fw::TFieldOptions& FieldOptions() const { return FFieldOptions; }
    void SetFieldOptions(const fw::TFieldOptions& value) { FFieldOptions.Assign(&value); }
    bool ObjectView = false; ///< kept for descendants that make datasets
    /// The mode that new processors start with.
    TQXReportRecordCountMode UseRecordCount = qxrrcmUseIfAvailable;

    // The quotes of the SQL of detail queries.
    fw::WideChar SQLIdentifierOpenQuote = u'"';
    fw::WideChar SQLIdentifierCloseQuote = u'"';
    fw::WideChar SQLStringQuote = u'\'';

    /// A processor over the query's dataset, or null when there is none or making it failed.
    fw::Owned<TQXReportQueryProcessor> CreateQueryProcessor(fw::UnicodeView dataQuery) override;
    /// The fields of the table's query; an object field adds itself and its subfields' paths.
    void GetFieldList(fw::UnicodeView tableName, fw::TStrings& list) override;
    /// SELECT * FROM the table WHERE each condition holds. A condition's value is usually a field reference
    /// of the master record ({CustNo}), which the generator fills in later; it is written in string
    /// quotes where the detail field holds text.
    fw::UnicodeString GetDataQueryForDetail(
        fw::UnicodeView tableName, const folian::TQXStringList& conditions) override;

    /// True when the datasets give their record counts cheaply; false here.
    virtual bool SupportsRecordCountByDefault();
    /// The dataset of a query, from the event or else from `DoCreateDataSet`; none when both have none or
    /// something raised. Sets the mode the processor is to start with.
    TQXQueryDataSet CreateDataSet(fw::UnicodeView dataQuery, TQXReportRecordCountMode& useRecordCount);

    // --- SQL text

    /// The name as it stands when it is a plain identifier (a letter or "_", then letters, digits or "_");
    /// otherwise in the identifier quotes, a closing quote inside doubled.
    fw::UnicodeString GetSQLIdentifier(fw::UnicodeView s) const;
    /// The text in the string quotes, a quote inside doubled.
    fw::UnicodeString GetSQLString(fw::UnicodeView s) const;
    /// A field reference whose name holds a blank, {Cust Name}, as {'Cust Name'}, so that the generator
    /// reads it as one name; anything else as it stands.
    static fw::UnicodeString QuoteZTDataField(fw::UnicodeView s);

protected:
    /// The dataset of a query when the event gave none; `useRecordCount` comes in as the provider's mode.
    virtual TQXQueryDataSet DoCreateDataSet(fw::UnicodeView dataQuery, TQXReportRecordCountMode& useRecordCount) = 0;

private:
    fw::TFieldOptions FFieldOptions;
};

/// For SQL that takes backslash escapes: a backslash before " % & ' / and \, and \t, \n and \r for tab,
/// line feed and carriage return.
fw::UnicodeString EscapeSQLString(fw::UnicodeView s);

/// A named dataset of a `TQXReportDBDataProvider`. The data query of that name reads it.
class TQXDataSetItem : public fw::TCollectionItem {
    FW_CLASS(TQXDataSetItem, fw::TCollectionItem)

public:
    explicit TQXDataSetItem(fw::TCollection* collection) : fw::TCollectionItem(collection) { }

    static void Publish(fw::Properties<TQXDataSetItem>& table);
    /// From another dataset item: its name, dataset and mode.
    void Assign(const fw::TPersistent* source) override;

    fw::TDataSet* DataSet() const { return FDataSet.Get(); }
    /// Also names the item after the dataset when it has no name yet.
    void SetDataSet(fw::TDataSet* value);
    const fw::UnicodeString& Name() const { return FName; }
    /// EFolianError "Duplicate dataset name" when another item has that name (case ignored).
    void SetName(fw::UnicodeView value);
    TQXReportRecordCountMode UseRecordCount = qxrrcmUseIfAvailable;

    /// "Dataset (name)", or "(undefined)" without a dataset.
    fw::UnicodeString DisplayName() const override;
    /// The dataset's published "MasterSource" when it has one that is a data source; else null.
    virtual fw::TDataSource* GetMasterSource() const;

protected:
    /// Around every change of the dataset.
    virtual void BeforeChangeDataSet() { }
    virtual void AfterChangeDataSet() { }
    /// Lets go of the dataset, through the hooks and the provider.
    void Dispose() override;

private:
    TQXReportDBDataProvider* Provider() const;

    fw::Weak<fw::TDataSet> FDataSet;
    fw::UnicodeString FName;
};

using TQXDataSetItemClass = fw::ClassRef<TQXDataSetItem>;

/// The named datasets of a provider.
class TQXDataSetCollection : public fw::TCollection {
    FW_CLASS(TQXDataSetCollection, fw::TCollection)

public:
    TQXDataSetCollection(TQXDataSetItemClass itemClass, TQXReportDBDataProvider* provider);

    TQXDataSetItem* Add() { return static_cast<TQXDataSetItem*>(TCollection::Add()); }
    TQXDataSetItem* Items(int index) const { return fw::ItemAs<TQXDataSetItem>(*this, index); }
    /// The first item of that name (case ignored), or -1.
    int IndexOfName(fw::UnicodeView name) const;
    /// The first item that holds the dataset, or -1.
    int IndexOfDataSet(const fw::TDataSet* dataSet) const;
    /// Every item that holds the dataset lets go of it.
    void ClearDataSet(const fw::TDataSet* dataSet);
    TQXReportDBDataProvider* Provider() const { return FProvider; }

private:
    TQXReportDBDataProvider* FProvider = nullptr;
};

/// The dataset provider component: each item of `DataSets` names one of the host's datasets, whose
/// master sources make the master-detail relations.
class TQXReportDBDataProvider : public TQXReportCustomDBDataProvider {
    FW_CLASS(TQXReportDBDataProvider, TQXReportCustomDBDataProvider)

public:
    using TQXReportCustomDBDataProvider::TQXReportCustomDBDataProvider;

    static void Publish(fw::Properties<TQXReportDBDataProvider>& table);

    TQXDataSetCollection* DataSets() const { return FDataSets.get(); }
    /// Copies the items.
    void SetDataSets(TQXDataSetCollection* value);
    /// The class of the collection's items; asked once, when the provider is made.
    virtual TQXDataSetItemClass GetDataSetItemClass();

    /// The item names, in collection order.
    void GetTableList(fw::TStrings& list) override;
    bool IsMasterDetailPredefined() override { return true; }
    /// The named item's master source reads a dataset of the collection.
    bool IsDetailTableName(fw::UnicodeView tableName) override;
    /// Another item's master source reads the named item's dataset.
    bool IsMasterTableName(fw::UnicodeView tableName) override;
    /// The items whose master source reads the named item's dataset, in collection order.
    void GetDetailTableList(fw::UnicodeView tableName, folian::TQXStringList& list) override;

    void Notification(fw::TComponent* component, fw::TOperation operation) override;

protected:
    /// The dataset of the item named by the query, borrowed, in the item's mode.
    TQXQueryDataSet DoCreateDataSet(fw::UnicodeView dataQuery, TQXReportRecordCountMode& useRecordCount) override;
    void Init() override;
    void Dispose() override;

private:
    friend class TQXDataSetItem;
    /// An item moved from `oldDataSet` to `newDataSet`: the provider watches a dataset while any item
    /// holds it.
    void DataSetChanged(fw::TDataSet* oldDataSet, fw::TDataSet* newDataSet);
    TQXDataSetItem* ItemNamed(fw::UnicodeView name) const;

    fw::Owned<TQXDataSetCollection> FDataSets;
};

} // namespace tabulon
