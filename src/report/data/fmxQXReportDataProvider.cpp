/*
 * Gives report query processors and data providers their base behaviour: turning field values into
 * variants, comparing values by report type, and answering for providers that override nothing.
 * `GetAsVariant` and `IsEqual` first ask whether the field is empty, then pick a typed getter by
 * `GetFieldType`, so a descendant must override the getter of each kind it reports. The comparison
 * methods work on variants alone: `AreEqualVariants` and `CompareVariants` are told the type,
 * while `CompareVariantsEx` derives it from the two values and then relies on `CompareVariants`.
 */
#include "report/data/fmxQXReportDataProvider.h"

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwDateTime.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

#include <cmath>
#include <compare>
#include <mutex>

namespace tabulon {

// --- Handles and unsupported kinds

std::uintptr_t TQXReportQueryProcessor::FieldKey(TQXReportField field) const
{
    // A handle without an owner passes this check and yields its key; only a handle owned by
    // another processor raises.
    if (field.FOwner && field.FOwner != this)
        throw folian::EFolianError(errQXRForeignField);
    return field.FKey;
}

void TQXReportQueryProcessor::RaiseMethodError(std::string_view method) const
{
    throw folian::EFolianError(fw::Format(errQXRMethodNotSupported, method, ClassName()));
}

// The typed getters here raise instead of returning a default, so a kind that a descendant reports
// but does not read shows up as an error and not as a 0 or a blank.
std::int64_t TQXReportQueryProcessor::GetAsInteger(TQXReportField)
{
    RaiseMethodError("GetAsInteger");
}

double TQXReportQueryProcessor::GetAsFloat(TQXReportField)
{
    RaiseMethodError("GetAsFloat");
}

fw::TDateTime TQXReportQueryProcessor::GetAsDateTime(TQXReportField)
{
    RaiseMethodError("GetAsDateTime");
}

fw::Owned<fw::TStream> TQXReportQueryProcessor::GetAsStream(TQXReportField)
{
    RaiseMethodError("GetAsStream");
}

bool TQXReportQueryProcessor::GetAsBoolean(TQXReportField)
{
    RaiseMethodError("GetAsBoolean");
}

fw::Owned<TQXReportQueryProcessor> TQXReportQueryProcessor::GetAsQueryProcessor(TQXReportField)
{
    RaiseMethodError("GetAsQueryProcessor");
}

// --- Values of fields

fw::Variant TQXReportQueryProcessor::GetAsVariant(TQXReportField field, bool allowNull)
{
    // With `allowNull` false this test is skipped, and an empty field gives whatever its typed
    // getter returns for it.
    if (allowNull && IsFieldEmpty(field))
        return fw::Variant::Null();
    TQXReportFieldType type = GetFieldType(field);
    switch (type) {
    case qxrftText:
        return fw::Variant(GetAsString(field));
    case qxrftInteger:
        return fw::Variant(GetAsInteger(field));
    case qxrftFloat:
        return fw::Variant(GetAsFloat(field));
    case qxrftBoolean:
        return fw::Variant(GetAsBoolean(field));
    default:
        if (IsDateTimeFieldType(type))
            return fw::Variant::FromDateTime(GetAsDateTime(field));
        // A kind with no case above becomes Null even when `allowNull` is false.
        return fw::Variant::Null();
    }
}

namespace {

/// Equality by the variant conversions; a value that does not convert equals nothing.
bool SameAsVariants(const fw::Variant& a, const fw::Variant& b)
{
    try {
        return fw::Compare(a, b) == std::partial_ordering::equivalent;
    } catch (const fw::Exception&) {
        return false;
    }
}

bool SameTexts(fw::UnicodeView a, fw::UnicodeView b, bool caseSensitive)
{
    return caseSensitive ? a == b : fw::SameText(a, b);
}

} // namespace

bool TQXReportQueryProcessor::IsEqual(TQXReportField field, const fw::Variant& val, bool caseSensitive)
{
    // An empty field equals Null and nothing else: it is no 0 and no empty text.
    if (val.IsNull())
        return IsFieldEmpty(field);
    if (IsFieldEmpty(field))
        return false;
    TQXReportFieldType type = GetFieldType(field);
    switch (type) {
    case qxrftText:
        // When case is ignored, a value that is not text is turned into text first: a field "010"
        // against the integer 10 compares "010" with "10" and differs. Only a case-sensitive test
        // against such a value goes through the variant conversions.
        if (val.IsText() || !caseSensitive)
            return SameTexts(GetAsString(field), VarToUStr(val), caseSensitive);
        return SameAsVariants(fw::Variant(GetAsString(field)), val);
    case qxrftInteger:
        return SameAsVariants(fw::Variant(GetAsInteger(field)), val);
    case qxrftFloat:
        // The tolerance is absolute: 0.1 + 0.2 equals 0.3 here, but so do 2e-9 and 5e-9.
        return std::fabs(GetAsFloat(field) - val.AsDouble()) < 1e-8;
    case qxrftBoolean:
        return GetAsBoolean(field) == val.AsBoolean();
    default:
        if (IsDateTimeFieldType(type))
            return fw::SameDateTime(GetAsDateTime(field), val.AsDouble());
        return false;
    }
}

// --- Comparing values

bool TQXReportQueryProcessor::AreEqualVariants(
    TQXReportFieldType fieldType, const fw::Variant& val1, const fw::Variant& val2, bool caseSensitive)
{
    // Emptiness is settled before the type is looked at, so two empty values are equal for every
    // field type.
    if (VarIsClearOrNull(val1))
        return VarIsClearOrNull(val2);
    if (VarIsClearOrNull(val2))
        return false;
    switch (fieldType) {
    case qxrftText:
        if (caseSensitive && !(val1.IsText() && val2.IsText()))
            return SameAsVariants(val1, val2);
        return SameTexts(VarToUStr(val1), VarToUStr(val2), caseSensitive);
    case qxrftInteger:
    case qxrftBoolean:
        return SameAsVariants(val1, val2);
    case qxrftFloat:
        return std::fabs(val1.AsDouble() - val2.AsDouble()) < 1e-8;
    default:
        if (IsDateTimeFieldType(fieldType))
            return fw::SameDateTime(val1.AsDouble(), val2.AsDouble());
        return false;
    }
}

// Gives a negative, zero or positive result. Nothing is caught here, so a failed conversion
// reaches the caller; `CompareVariantsEx` turns it into false.
int TQXReportQueryProcessor::CompareVariants(
    TQXReportFieldType fieldType, const fw::Variant& val1, const fw::Variant& val2, bool caseSensitive)
{
    bool empty1 = VarIsClearOrNull(val1), empty2 = VarIsClearOrNull(val2);
    // Empty values sort first: Null against 5 gives -1, 5 against Null gives 1, and two empty
    // values give 0.
    if (empty1 || empty2)
        return empty1 == empty2 ? 0 : empty1 ? -1 : 1;
    switch (fieldType) {
    case qxrftText: {
        fw::UnicodeString s1 = VarToUStr(val1), s2 = VarToUStr(val2);
        return caseSensitive ? fw::CompareStr(s1, s2) : fw::CompareText(s1, s2);
    }
    case qxrftInteger:
    case qxrftBoolean: {
        auto order = fw::Compare(val1, val2);
        return order == std::partial_ordering::equivalent ? 0 : order == std::partial_ordering::greater ? 1 : -1;
    }
    case qxrftFloat: {
        double a = val1.AsDouble(), b = val2.AsDouble();
        // Closeness is tested before order, with the tolerance of `AreEqualVariants`, so both
        // agree: 1.0 and 1.000000001 give 0, not -1.
        return std::fabs(a - b) < 1e-8 ? 0 : a > b ? 1 : -1;
    }
    default:
        if (IsDateTimeFieldType(fieldType))
            return fw::CompareDateTime(val1.AsDateTime(), val2.AsDateTime());
        return 0;
    }
}

namespace {

/// The field type that `CompareVariantsEx` compares a value by.
TQXReportFieldType WidenedType(const fw::Variant& v)
{
    TQXReportFieldType type = TQXReportQueryProcessor::GetVariantType(v);
    // Booleans join the integers and all date and time kinds become one, so that values of related
    // kinds meet on equal types in `CompareVariantsEx`.
    if (type == qxrftBoolean)
        return qxrftInteger;
    if (IsDateTimeFieldType(type))
        return qxrftDateTime;
    return type;
}

} // namespace

// True means that `res` holds the order; on false `res` is left as the caller set it, so the
// result must be checked first.
bool TQXReportQueryProcessor::CompareVariantsEx(
    const fw::Variant& val1, const fw::Variant& val2, int& res, bool caseSensitive)
{
    try {
        if (VarIsClearOrNull(val1) || VarIsClearOrNull(val2)) {
            // The unknown type does no harm, as `CompareVariants` settles empty values before it
            // reads the type.
            res = CompareVariants(qxrftUnknown, val1, val2, caseSensitive);
            return true;
        }
        TQXReportFieldType t1 = WidenedType(val1), t2 = WidenedType(val2);
        // An integer against a float is compared as floats: 2 against 2.5 gives -1.
        if ((t1 == qxrftInteger && t2 == qxrftFloat) || (t1 == qxrftFloat && t2 == qxrftInteger))
            t1 = t2 = qxrftFloat;
        if (t1 == t2 && (t1 == qxrftText || t1 == qxrftInteger || t1 == qxrftFloat || t1 == qxrftDateTime)) {
            res = CompareVariants(t1, val1, val2, caseSensitive);
            return true;
        }
        // A text against another kind is read as that kind.
        if (t1 == qxrftText && t2 != qxrftUnknown) {
            // The values keep their places, so the sign still describes `val1` against `val2`:
            // "2.5" against the float 3.0 gives -1. A text that cannot be converted ends in the
            // handler below.
            res = CompareVariants(t2, val1, val2, caseSensitive);
            return true;
        }
        if (t2 == qxrftText && t1 != qxrftUnknown) {
            res = CompareVariants(t1, val1, val2, caseSensitive);
            return true;
        }
        // Kinds that do not mix, such as a number and a date-time, have no order.
        return false;
    } catch (const fw::Exception&) {
        return false;
    }
}

TQXReportFieldType TQXReportQueryProcessor::GetVariantType(const fw::Variant& v)
{
    if (v.IsFloat())
        return qxrftFloat;
    // The day part decides: 0.25 (06:00 on day zero) is a time, 45000.25 a date-time. A date at
    // midnight also counts as a date-time, unless it is day zero.
    if (v.IsDateTime())
        return fw::DateOf(v.AsDateTime()) == 0 ? qxrftTime : qxrftDateTime;
    if (v.IsBoolean())
        return qxrftBoolean;
    if (v.IsInteger())
        return qxrftInteger;
    if (v.IsText())
        return qxrftText;
    return qxrftUnknown;
}

// --- Data providers

void TQXReportDataProvider::GetTableList(fw::TStrings& list)
{
    // Cleared even though there is nothing to add, so a list the caller reuses does not keep names
    // from an earlier call.
    list.Clear();
}

void TQXReportDataProvider::GetFieldList(fw::UnicodeView, fw::TStrings& list)
{
    list.Clear();
}

fw::UnicodeString TQXReportDataProvider::GetDataQueryForTableName(fw::UnicodeView tableName)
{
    // The table name serves as the query itself, which suits `TQXReportDBDataProvider`, where a
    // query is the name of a dataset item.
    return fw::UnicodeString(tableName);
}

bool TQXReportDataProvider::IsMasterDetailPredefined()
{
    // `TQXReportDBDataProvider` answers true and takes the relations from its master sources; the
    // defaults below report none.
    return false;
}

fw::UnicodeString TQXReportDataProvider::GetDataQueryForDetail(fw::UnicodeView, const folian::TQXStringList&)
{
    // An empty text stands for no detail query; `TQXReportCustomDBDataProvider` overrides this to
    // write a SELECT.
    return {};
}

bool TQXReportDataProvider::IsDetailTableName(fw::UnicodeView)
{
    return false;
}

bool TQXReportDataProvider::IsMasterTableName(fw::UnicodeView)
{
    return false;
}

void TQXReportDataProvider::GetDetailTableList(fw::UnicodeView, folian::TQXStringList& list)
{
    list.Clear();
}

// --- Registration

void RegisterTQXReportQueryProcessorClass()
{
    // Repeated or concurrent calls register the classes once; if registering raises, the flag
    // stays unset and the next call tries again.
    static std::once_flag registered;
    std::call_once(registered, [] {
        fw::RegisterClass<TQXReportQueryProcessor>();
        fw::RegisterClass<TQXReportStandardQueryProcessor>();
        fw::RegisterClass<TQXReportDataProvider>();
    });
}

} // namespace tabulon
