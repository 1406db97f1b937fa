#pragma once

// Query processors and data providers: how the report reads its data.
//
// A query processor is a cursor over the records of one data query. Its caller owns it and uses it in
// this order: `Execute` once (false: the query cannot be run, and the processor is freed), then reading
// the current record and moving forward. After `Execute` the current record is the one read first;
// `MoveToNextRecord` answers true while the processor stands on a record afterwards. A record count of
// `QXUnknownRecordCount` means the count is not known; a caller that needs it calls `ForceRecordCount`.
// An unknown count still promises the record read first: a processor that finds no record after `Execute`
// answers 0, as the dataset processor does, since the generator reads that record before it moves.
//
// Fields are named by handles (`TQXReportField`) that the processor hands out from `GetField`; a handle
// stays valid for the processor's life and for every record. Handing a processor a handle that another
// processor made raises EFolianError.
//
// A data provider is a component that turns a data-query text into a query processor, and describes
// its tables to the tools that build templates.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwPersistent.h"
#include "report/data/fmxQXReportTypes.h"

#include <cstdint>
#include <string_view>

namespace tabulon {

class TQXReportQueryProcessor;

/// The record count that stands for "not known".
inline constexpr int QXUnknownRecordCount = 2147483647;

inline constexpr fw::UnicodeView errQXRMethodNotSupported = u"The method %s is not supported in %s";
inline constexpr fw::UnicodeView errQXRForeignField = u"The field was not made by this query processor";
inline constexpr fw::UnicodeView errQXRNoField = u"No field is given";

/// One field of the records of the processor that made it; empty (false) means no such field.
class TQXReportField {
public:
    constexpr TQXReportField() = default;
    explicit operator bool() const { return FOwner != nullptr; }
    friend bool operator==(const TQXReportField&, const TQXReportField&) = default;

private:
    friend class TQXReportQueryProcessor;
    constexpr TQXReportField(const TQXReportQueryProcessor* owner, std::uintptr_t key) : FOwner(owner), FKey(key) { }

    const TQXReportQueryProcessor* FOwner = nullptr;
    std::uintptr_t FKey = 0; ///< the processor's own reference to the field; never 0 in a made handle
};

/// The cursor over the records of one data query.
class TQXReportQueryProcessor : public fw::TPersistent {
    FW_CLASS(TQXReportQueryProcessor, fw::TPersistent)

public:
    // --- Running and moving

    /// Prepares the records; false when the query cannot be run. Called once, before anything else.
    virtual bool Execute() = 0;
    /// The number of records, or `QXUnknownRecordCount` when there is at least one and no count.
    virtual int GetRecordCount() = 0;
    /// Makes `GetRecordCount` exact; false when no count can be had. The base does nothing and answers true.
    virtual bool ForceRecordCount() { return true; }
    /// Back to the first record; true when that worked.
    virtual bool MoveToFirstRecord() = 0;
    /// One record on; true while the processor then stands on a record.
    virtual bool MoveToNextRecord() = 0;
    /// `distance` records on; true when it moved that far.
    virtual bool MoveBy(std::uint32_t distance) = 0;

    // --- Fields

    /// The field of that name, or an empty handle.
    virtual TQXReportField GetField(fw::UnicodeView fieldName) = 0;
    /// The field at a zero-based position below `GetFieldCount`.
    virtual TQXReportField GetField(int index) = 0;
    virtual TQXReportFieldType GetFieldType(TQXReportField field) = 0;
    virtual fw::UnicodeString GetFieldName(TQXReportField field) = 0;
    virtual int GetFieldCount() = 0;

    // --- Values of the current record. The kinds a processor does not support raise the method error.

    virtual fw::UnicodeString GetAsString(TQXReportField field) = 0;
    virtual std::int64_t GetAsInteger(TQXReportField field);
    virtual double GetAsFloat(TQXReportField field);
    virtual fw::TDateTime GetAsDateTime(TQXReportField field);
    /// A new stream positioned at 0, or null.
    virtual fw::Owned<fw::TStream> GetAsStream(TQXReportField field);
    virtual bool GetAsBoolean(TQXReportField field);
    /// True when the field holds no value in this record.
    virtual bool IsFieldEmpty(TQXReportField field) = 0;
    /// A new processor over the records nested in the field, or null.
    virtual fw::Owned<TQXReportQueryProcessor> GetAsQueryProcessor(TQXReportField field);

    /// The value in the form its field type calls for: text, a 64-bit integer, a double, a Boolean or a
    /// date-time; Null for the other types, and for an empty field when `allowNull`. Built here from the
    /// getters above; a descendant may read it in one step, with the same result.
    virtual fw::Variant GetAsVariant(TQXReportField field, bool allowNull);
    /// True when the field's value equals `val` as its field type compares. Against Null it is true only
    /// for an empty field, and an empty field equals nothing else.
    bool IsEqual(TQXReportField field, const fw::Variant& val, bool caseSensitive);

    // --- Comparing values

    /// Equality as the field type compares: floats within 1e-8, date-times within a millisecond, texts
    /// exactly or caselessly. Unassigned and Null equal only each other.
    static bool AreEqualVariants(
        TQXReportFieldType fieldType, const fw::Variant& val1, const fw::Variant& val2, bool caseSensitive);
    /// Negative, 0 or positive, in the order of the field type; unassigned and Null first.
    static int CompareVariants(
        TQXReportFieldType fieldType, const fw::Variant& val1, const fw::Variant& val2, bool caseSensitive);
    /// Orders two values of any kinds, as the expression operators do: false when they cannot be
    /// compared (then `res` means nothing). Never raises.
    static bool CompareVariantsEx(const fw::Variant& val1, const fw::Variant& val2, int& res, bool caseSensitive);
    /// The field type that a value's kind stands for; `qxrftUnknown` for unassigned and Null.
    static TQXReportFieldType GetVariantType(const fw::Variant& v);

protected:
    /// A handle of this processor for its own reference to a field (never 0).
    TQXReportField MakeField(std::uintptr_t key) const { return TQXReportField(this, key); }
    /// The processor's reference in a handle: 0 for an empty handle; EFolianError for another
    /// processor's handle.
    std::uintptr_t FieldKey(TQXReportField field) const;
    /// Raises EFolianError "The method ... is not supported in ..." for this processor's class.
    [[noreturn]] void RaiseMethodError(std::string_view method) const;
};

/// The base of processors that are made by class name for a data-query prefix.
class TQXReportStandardQueryProcessor : public TQXReportQueryProcessor {
    FW_CLASS(TQXReportStandardQueryProcessor, TQXReportQueryProcessor)

public:
    /// Classes registered for a prefix are made with the data-query text that follows the prefix.
    using ConstructorArgs = fw::ConstructorArgs<fw::UnicodeView>;

    /// Keeps the text and does nothing else.
    explicit TQXReportStandardQueryProcessor(fw::UnicodeView dataQuery) : FDataQuery(dataQuery) { }

    virtual bool IsValidQuery() = 0;
    const fw::UnicodeString& DataQuery() const { return FDataQuery; }

protected:
    fw::UnicodeString FDataQuery;
};

using TQXReportStandardQueryProcessorClass = fw::ClassRef<TQXReportStandardQueryProcessor>;

/// A component that makes query processors for data-query texts.
class TQXReportDataProvider : public fw::TComponent {
    FW_CLASS(TQXReportDataProvider, fw::TComponent)

public:
    using fw::TComponent::TComponent;

    /// A new processor for the query, or null when the provider does not know it.
    virtual fw::Owned<TQXReportQueryProcessor> CreateQueryProcessor(fw::UnicodeView dataQuery) = 0;

    // --- What template tools ask. The defaults describe a provider without tables.

    /// The names of the provider's tables; cleared here.
    virtual void GetTableList(fw::TStrings& list);
    /// The fields of a table, found by running the table's query; cleared here.
    virtual void GetFieldList(fw::UnicodeView tableName, fw::TStrings& list);
    /// The data query that reads a table; the table name here.
    virtual fw::UnicodeString GetDataQueryForTableName(fw::UnicodeView tableName);
    /// True when the provider fixes the master-detail relations itself; false here.
    virtual bool IsMasterDetailPredefined();
    /// The data query of a detail table restricted by lines name=value; empty here.
    virtual fw::UnicodeString GetDataQueryForDetail(fw::UnicodeView tableName, const folian::TQXStringList& conditions);
    virtual bool IsDetailTableName(fw::UnicodeView tableName);
    virtual bool IsMasterTableName(fw::UnicodeView tableName);
    /// The detail tables of a master table; cleared here.
    virtual void GetDetailTableList(fw::UnicodeView tableName, folian::TQXStringList& list);
};

/// Raises EFolianError with `message` (its %s the name) when an item of the collection other than `self`
/// has a non-empty `name` that differs from `self`'s, its letter case ignored: the check of the named items
/// of the providers' collections.
template <class Item> void QXCheckItemName(const Item& self, fw::UnicodeView name, fw::UnicodeView message)
{
    const fw::TCollection* collection = self.Collection();
    if (name.empty() || name == self.Name() || !collection)
        return;
    for (int i = 0; i < collection->Count(); ++i) {
        const auto* other = dynamic_cast<const Item*>(collection->Items(i));
        if (other && other != &self && fw::SameText(other->Name(), name))
            throw folian::EFolianError(fw::Format(message, name));
    }
}

/// Makes the processor and provider classes findable by name. Once per process; later calls do nothing.
void RegisterTQXReportQueryProcessorClass();

} // namespace tabulon
