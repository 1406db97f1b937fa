#pragma once

// The registry by which a host and the add-on's own units extend reports by name: field objects
// (custom field types), expression functions, aggregate functions and query processors for data-query
// prefixes. Names ignore letter case. The registry owns nothing: whoever registers an object frees it
// after removing it. It takes no locks: register and remove only while no report is being generated.

#include "report/data/fmxQXReportEvaluator.h"
#include "report/data/fmxQXReportTypes.h"

#include "framework/core/fwObject.h"
#include "framework/core/fwStream.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace folian {
class TCustomQXData;
class TQXGraphicItemInfo;
} // namespace folian

namespace tabulon {

/// What a field object keeps between `GetValue` and `ApplyToImageItem`.
class TQXFieldObjectData {
public:
    virtual ~TQXFieldObjectData() = default;
};

/// A custom field type of report templates: turns a data value into the field's value.
class TQXReportCustomFieldObject {
public:
    virtual ~TQXReportCustomFieldObject() = default;
    /// The type that `GetValue` gives for an input of `inputFieldType`, `qxrftUnknown` when it cannot
    /// convert it. `allowBlobs` is true when the value goes into a document, which can take a document or
    /// a picture, false when it goes into a text.
    virtual TQXReportFieldType GetFieldType(
        fw::UnicodeView fieldTypeStr, TQXReportFieldType inputFieldType, bool allowBlobs)
        = 0;
    /// Replaces the input by the output: in `value`, or for documents and pictures in `stream` (which the
    /// caller then owns). May change the format and set a text style (-1 on entry) and data for
    /// `ApplyToImageItem`. False when it cannot give a value.
    virtual bool GetValue(fw::UnicodeView fieldTypeStr, fw::UnicodeString& formatStr, fw::Variant& value,
        fw::Owned<fw::TStream>& stream, int& styleNo, std::unique_ptr<TQXFieldObjectData>& customData, bool allowBlobs)
        = 0;
    /// Adjusts the picture item just made from the value. Does nothing here.
    virtual void ApplyToImageItem(
        folian::TQXGraphicItemInfo& item, folian::TCustomQXData& qxData, TQXFieldObjectData* customData);
    /// Releases what `GetValue` put into `customData`.
    virtual void FreeCustomData(std::unique_ptr<TQXFieldObjectData>& customData) { customData.reset(); }
};

FW_ENUM(TQXExpressionFunctionCategory, std::uint8_t, qxefcText, qxefcBasicMath, qxefcLogical, qxefcDateTime,
    qxefcTrogonometric, qxefcLogExp, qxefcData, qxefcConversion, qxefcOther, qxefcHidden)

/// Expression functions of a host. One object may serve several names; it is always told the name.
class TQXReportCustomExpressionFunctionCalculator {
public:
    virtual ~TQXReportCustomExpressionFunctionCalculator() = default;
    /// False when it cannot compute; `error` is then a generator error code (such as `qxrgeFuncBadParam`).
    virtual bool CalculateFunction(fw::UnicodeView functionName, const TQXFunctionArguments& args, fw::Variant& res,
        fw::TObject* session, int& error)
        = 0;
    /// The fixed number of arguments, 0 to 9.
    virtual int GetFunctionArgCount(fw::UnicodeView functionName) = 0;
    /// A category and a display form such as "Char(code)".
    virtual bool GetFunctionInfo(
        fw::UnicodeView functionName, TQXExpressionFunctionCategory& category, fw::UnicodeString& caption)
        = 0;
};

/// The values that one aggregate covers (a cross tab's cells). An aggregate visits every row from R1 to
/// R2, and in each row every position from C1 to C2 whose record index is not negative; the value is
/// that record's element of `GetValues`.
class IQXReportValueMatrix {
public:
    virtual ~IQXReportValueMatrix() = default;
    virtual void GetRange(int& r1, int& r2, int& c1, int& c2) = 0;
    /// Record indexes of row `r` by position; negative where a position has no record. Valid until the
    /// matrix changes.
    virtual std::span<const int> GetIndexes(int r) = 0;
    /// The values of one value for all records, by record index. Valid until the matrix changes.
    virtual std::span<const fw::Variant> GetValues(int valueID) = 0;
    virtual TQXReportFieldType GetFieldType(int valueID) = 0;
    /// True once the matrix holds rows.
    virtual bool IsReady() = 0;
    /// The index of the named value, letter case ignored; -1 when there is none.
    virtual int GetValueID(fw::UnicodeView valueName) = 0;
};

/// An aggregate function of a host.
class TQXReportCustomAggregateFunctionCalculator {
public:
    virtual ~TQXReportCustomAggregateFunctionCalculator() = default;
    /// False when no result can be given.
    virtual bool CalculateFunction(
        fw::UnicodeView functionName, IQXReportValueMatrix& ifc, int valueID, fw::Variant& res)
        = 0;
    virtual TQXReportFieldType GetFunctionFieldType(fw::UnicodeView functionName, TQXReportFieldType paramFieldType)
        = 0;
};

class TQXReportPluginManager {
public:
    // Registering a taken name fails unless the same object holds it (nothing changes then); removing
    // succeeds only for the object registered under the name.

    bool RegisterFieldObject(fw::UnicodeView fieldTypeStr, TQXReportCustomFieldObject* fieldObject);
    bool UnRegisterFieldObject(fw::UnicodeView fieldTypeStr, TQXReportCustomFieldObject* fieldObject);
    TQXReportCustomFieldObject* GetFieldObject(fw::UnicodeView fieldTypeStr) const;

    bool RegisterAggregateFunctionCalculator(
        fw::UnicodeView functionName, TQXReportCustomAggregateFunctionCalculator* calculator);
    bool UnRegisterAggregateFunctionCalculator(
        fw::UnicodeView functionName, TQXReportCustomAggregateFunctionCalculator* calculator);
    TQXReportCustomAggregateFunctionCalculator* GetAggregateFunctionCalculator(fw::UnicodeView functionName) const;

    bool RegisterExpressionFunctionCalculator(
        fw::UnicodeView functionName, TQXReportCustomExpressionFunctionCalculator* calculator);
    bool UnRegisterExpressionFunctionCalculator(
        fw::UnicodeView functionName, TQXReportCustomExpressionFunctionCalculator* calculator);
    TQXReportCustomExpressionFunctionCalculator* GetExpressionFunctionCalculator(fw::UnicodeView functionName) const;
    /// The argument count of the named function, -1 when none is registered.
    int GetExpressionFunctionArgCount(fw::UnicodeView functionName) const;
    /// The caption and category of the function at `index` in the sorted order of the names; false
    /// outside 0 to count - 1.
    bool GetExpressionFunctionInfo(
        int index, fw::UnicodeString& caption, TQXExpressionFunctionCategory& category) const;

    /// A prefix is matched in the order of registration; registering a prefix again succeeds only with
    /// the same class name (letter case ignored).
    bool RegisterQueryProcessor(fw::UnicodeView prefix, fw::UnicodeView queryProcessorClassName);
    bool UnRegisterQueryProcessor(fw::UnicodeView prefix, fw::UnicodeView queryProcessorClassName);
    /// The class registered for the prefix, empty when none.
    fw::UnicodeString GetQueryProcessorClassName(fw::UnicodeView prefix) const;

private:
    /// Names sorted without regard to case, each once.
    template <class T> class Registry {
    public:
        bool Add(fw::UnicodeView name, T* object);
        bool Delete(fw::UnicodeView name, T* object);
        T* Get(fw::UnicodeView name) const;
        const std::vector<std::pair<fw::UnicodeString, T*>>& Items() const { return FItems; }

    private:
        typename std::vector<std::pair<fw::UnicodeString, T*>>::const_iterator Find(
            fw::UnicodeView name, bool& found) const;
        std::vector<std::pair<fw::UnicodeString, T*>> FItems;
    };

    Registry<TQXReportCustomAggregateFunctionCalculator> FAggregateFunctionCalculators;
    Registry<TQXReportCustomExpressionFunctionCalculator> FExpressionFunctionCalculators;
    std::vector<std::pair<fw::UnicodeString, fw::UnicodeString>> FQueryProcessors; ///< prefix, class name
    Registry<TQXReportCustomFieldObject> FFieldObjects;
};

/// The one manager of the process, made on first use.
TQXReportPluginManager& QXReportPluginManager();

} // namespace tabulon
