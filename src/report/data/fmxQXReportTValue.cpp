/*
 * Serves report fields from a record of typed values. A field handle carries the zero-based
 * position plus one, which keeps key 0 for the empty handle; GetField adds the one, GetFieldName
 * and TryFetch take it off. The typed getters read through Fetch, which raises for a field outside
 * the record, while GetFieldType uses TryFetch and answers unknown instead. Either way the value
 * lands in the field's slot of FValues, and callers work on a reference to that slot.
 */
#include "report/data/fmxQXReportTValue.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"

namespace tabulon {

TQXReportField TQXReportTValueQueryProcessor::GetField(int index)
{
    if (index < 0)
        return {};
    return MakeField(std::uintptr_t(index) + 1);
}

TQXReportField TQXReportTValueQueryProcessor::GetField(fw::UnicodeView fieldName)
{
    // A negative index from the name list turns into the empty handle in the overload above.
    return GetField(FFieldNames.IndexOf(fieldName));
}

fw::UnicodeString TQXReportTValueQueryProcessor::GetFieldName(TQXReportField field)
{
    return FFieldNames.Get(int(FieldKey(field)) - 1);
}

bool TQXReportTValueQueryProcessor::TryFetch(TQXReportField field, const fw::TValue*& value)
{
    std::uintptr_t key = FieldKey(field);
    int count = GetFieldCount();
    // With three fields, keys 1 to 3 pass; key 0 and key 4 are refused before any slot is touched.
    if (key == 0 || key > std::uintptr_t(count))
        return false;
    // Growing may move the slots, so a reference from an earlier fetch must not be kept across
    // another one.
    if (FValues.size() < std::size_t(count))
        FValues.resize(count);
    FValues[key - 1] = GetTValue(int(key) - 1);
    value = &FValues[key - 1];
    return true;
}

const fw::TValue& TQXReportTValueQueryProcessor::Fetch(TQXReportField field)
{
    const fw::TValue* value = nullptr;
    // The message takes the position, not the key: key 4 is reported as 3, the empty handle as -1.
    if (!TryFetch(field, value))
        throw folian::EFolianError(fw::Format(errQXRInvalidFieldIndex, std::int64_t(FieldKey(field)) - 1));
    return *value;
}

TQXReportFieldType TQXReportTValueQueryProcessor::FieldTypeOf(const fw::TValue& value)
{
    switch (value.Kind()) {
    case fw::tkInteger:
    case fw::tkInt64:
        return qxrftInteger;
    case fw::tkChar:
    case fw::tkWChar:
    case fw::tkShortString:
    case fw::tkAnsiString:
    case fw::tkWideString:
    case fw::tkUnicodeString:
        return qxrftText;
    case fw::tkEnumeration:
        return fw::IsBooleanType(value.TypeInfo()) ? qxrftBoolean : qxrftInteger;
    case fw::tkFloat:
        // Dates and times are of the float kind too, so only the identity of the type tells them
        // from plain numbers.
        if (value.TypeInfo() == &fw::TypeInfoDateTime)
            return qxrftDateTime;
        if (value.TypeInfo() == &fw::TypeInfoDate)
            return qxrftDate;
        if (value.TypeInfo() == &fw::TypeInfoTime)
            return qxrftTime;
        return qxrftFloat;
    case fw::tkClass:
        // A nil object has no class to examine, so it is settled before the bitmap and list tests.
        if (value.IsEmpty())
            return qxrftBlob;
        if (value.AsBitmap())
            return qxrftGraphic;
        if (dynamic_cast<fw::TStrings*>(value.AsObject()))
            return qxrftUnicodeMemo;
        return qxrftUnknown;
    default:
        return qxrftUnknown;
    }
}

TQXReportFieldType TQXReportTValueQueryProcessor::GetFieldType(TQXReportField field)
{
    const fw::TValue* value = nullptr;
    return TryFetch(field, value) ? FieldTypeOf(*value) : qxrftUnknown;
}

fw::UnicodeString TQXReportTValueQueryProcessor::GetAsString(TQXReportField field)
{
    return Fetch(field).ToString();
}

std::int64_t TQXReportTValueQueryProcessor::GetAsInteger(TQXReportField field)
{
    const fw::TValue& value = Fetch(field);
    return value.Kind() == fw::tkEnumeration ? value.AsOrdinal() : value.AsInt64();
}

double TQXReportTValueQueryProcessor::GetAsFloat(TQXReportField field)
{
    return Fetch(field).AsExtended();
}

fw::TDateTime TQXReportTValueQueryProcessor::GetAsDateTime(TQXReportField field)
{
    // A date-time is a day count, so the float is the value itself: 1.5 is noon on 31 December
    // 1899.
    return Fetch(field).AsExtended();
}

bool TQXReportTValueQueryProcessor::GetAsBoolean(TQXReportField field)
{
    return Fetch(field).AsBoolean();
}

bool TQXReportTValueQueryProcessor::IsFieldEmpty(TQXReportField field)
{
    return Fetch(field).IsEmpty();
}

fw::Owned<fw::TStream> TQXReportTValueQueryProcessor::GetAsStream(TQXReportField field)
{
    const fw::TValue& value = Fetch(field);
    if (value.Kind() != fw::tkClass || value.IsEmpty())
        return nullptr;
    auto stream = fw::Make<folian::TQXMemoryStream>();
    // The bitmap is tried before the list, as in FieldTypeOf, so the bytes agree with the reported
    // type.
    if (const fw::TBitmap* bitmap = value.AsBitmap())
        bitmap->SaveToStream(*stream, "png");
    else if (auto* list = dynamic_cast<fw::TStrings*>(value.AsObject())) {
        // Saved from a copy, so that the host's list keeps its own encoding.
        fw::TStringList copy;
        copy.SetLineBreak(list->LineBreak());
        for (int i = 0; i < list->Count(); ++i)
            copy.Add(list->Get(i));
        copy.SetEncoding(fw::CP_UTF16);
        copy.SaveToStream(*stream);
    } else
        return nullptr;
    // Saving leaves the position behind the written bytes; a reader has to start at the first.
    stream->SetPosition(0);
    return stream;
}

} // namespace tabulon
