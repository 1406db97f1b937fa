/*
 * Runs report queries against datasets and writes the SQL for detail tables. The custom provider
 * obtains a dataset from an event or from DoCreateDataSet and wraps it in a processor, whose
 * Execute opens it and settles the record count before records are read. Fields travel as handles,
 * numbers of slots that find the field object again when it has gone. The component provider looks
 * datasets up by item name, and its items report a change of dataset so that it hears when one is
 * freed. Master and detail tables are told apart by the MasterSource of their datasets.
 */
#include "report/data/fmxQXReportDBDataProvider.h"

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwProperties.h"

#include <algorithm>
#include <limits>

namespace tabulon {

// Closes and destroys an owned dataset; one that is not owned is merely forgotten and stays as
// open as it was. Closing first lets the closing events run while the object is whole, and a
// second call finds nothing left to do.
void TQXQueryDataSet::Free()
{
    if (FOwned) {
        try {
            FOwned->Close();
        } catch (const std::exception&) {
            // A handler of the closing events failed; the dataset goes all the same.
        }
        FOwned.reset();
    }
    FDataSet = nullptr;
}

// --- The processor: running and moving

TQXReportDBQueryProcessor::TQXReportDBQueryProcessor(TQXQueryDataSet dataSet, TQXReportRecordCountMode useRecordCount)
    : FDataSet(std::move(dataSet)), FUseRecordCount(useRecordCount)
{
}

void TQXReportDBQueryProcessor::Dispose()
{
    if (FDataSet.DestroyAfterUse()) {
        try {
            if (FDataSet->RecordCount() > 0)
                FDataSet->First();
        } catch (const std::exception&) {
            // The dataset is freed all the same.
        }
    }
    FDataSet.Free();
    Inherited::Dispose();
}

void TQXReportDBQueryProcessor::Fail(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const fw::Exception*>(&e))
        FErrorMessage = error->Message();
    else
        FErrorMessage = fw::Utf8ToUnicode(e.what());
}

// Opens the dataset and sets FRecordCount to a number, or to QXUnknownRecordCount when the end
// must be found by reading. Failure gives false, with the text of an exception in FErrorMessage; a
// missing dataset or one that stays inactive leaves that text empty.
bool TQXReportDBQueryProcessor::Execute()
{
    FErrorMessage.clear();
    if (!FDataSet)
        return false;
    try {
        FDataSet->SetActive(true);
        if (!FDataSet->Active())
            return false;
        // Going to the last record tests whether the dataset can make that move before its count
        // is relied on. On an exception the mode drops to qxrrcmDoNotUse, which also makes
        // MoveToFirstRecord reopen the dataset from then on.
        if (!SupportsRecordCountByDefault && FUseRecordCount == qxrrcmUseIfAvailable) {
            try {
                FDataSet->Last();
            } catch (const fw::Exception&) {
                // A dataset that only moves forward cannot tell its count.
                FUseRecordCount = qxrrcmDoNotUse;
            }
        }
        // Undoes the move to the last record. Eof below is thus read at the start, where true
        // means an empty dataset, whose count of 0 is certain in any mode.
        FDataSet->First();
        switch (FUseRecordCount) {
        case qxrrcmUseAlways:
            ForceRecordCount();
            break;
        case qxrrcmUseIfAvailable:
            // A negative count is an unknown one, not a number of records.
            if (int count = FDataSet->RecordCount(); count >= 0) {
                FRecordCount = count;
                break;
            }
            [[fallthrough]];
        default:
            FRecordCount = FDataSet->Eof() ? 0 : QXUnknownRecordCount;
            break;
        }
        return true;
    } catch (const std::exception& e) {
        Fail(e);
        return false;
    }
}

void TQXReportDBQueryProcessor::Reopen()
{
    FDataSet->Close();
    FDataSet->Open();
}

// Counts by walking the records instead of relying on RecordCount, which is consulted only for the
// empty case. An exception on the way turns counting off and marks the number unknown, so Execute
// need not look at the result.
bool TQXReportDBQueryProcessor::ForceRecordCount()
{
    try {
        if (FDataSet->RecordCount() == 0) {
            FRecordCount = 0;
            return true;
        }
        std::int64_t count = 0;
        for (FDataSet->First(); !FDataSet->Eof(); FDataSet->Next())
            ++count;
        // The walk ended at Eof; reopening puts the dataset back at its start even when it cannot
        // move backwards.
        Reopen();
        // Kept below QXUnknownRecordCount, so that a real count is not taken for the unknown one.
        FRecordCount = std::int32_t(std::min<std::int64_t>(count, QXUnknownRecordCount - 1));
        return true;
    } catch (const std::exception&) {
        FUseRecordCount = qxrrcmDoNotUse;
        FRecordCount = QXUnknownRecordCount;
        return false;
    }
}

bool TQXReportDBQueryProcessor::MoveToFirstRecord()
{
    try {
        // In this mode the dataset may be one that only moves forward, so going back to the start
        // means closing and opening it again.
        if (FUseRecordCount == qxrrcmDoNotUse)
            Reopen();
        FDataSet->First();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Next is not called at the end. Exceptions from it are not caught here and reach the caller,
// unlike those in MoveToFirstRecord and MoveBy.
bool TQXReportDBQueryProcessor::MoveToNextRecord()
{
    if (!FDataSet->Eof())
        FDataSet->Next();
    return !FDataSet->Eof();
}

bool TQXReportDBQueryProcessor::MoveBy(std::uint32_t distance)
{
    // The dataset takes a signed int; a greater distance would not keep its value in the cast.
    if (distance > std::uint32_t(std::numeric_limits<int>::max()))
        return false;
    try {
        // A move cut short is a failure: when 5 records are asked for and the dataset reports 3,
        // the result is false.
        return FDataSet->MoveBy(int(distance)) == int(distance);
    } catch (const std::exception&) {
        return false;
    }
}

// --- Fields

TQXReportField TQXReportDBQueryProcessor::SlotHandle(FieldSlot slot)
{
    // One field has one slot, however it was asked for: looked up by name or by index, a top-level
    // field gives the same handle. A handle is the slot's position plus one, leaving 0 for no
    // field. New slots go to the end, so the handles already given out keep their meaning.
    for (std::size_t i = 0; i < FSlots.size(); ++i)
        if (FSlots[i].Index == slot.Index && FSlots[i].FullName == slot.FullName)
            return MakeField(i + 1);
    FSlots.push_back(std::move(slot));
    return MakeField(FSlots.size());
}

TQXReportField TQXReportDBQueryProcessor::GetField(fw::UnicodeView fieldName)
{
    // The dataset matches names with ASCII case ignored, so the cache keys fold ASCII letters alone.
    fw::UnicodeString key(fieldName);
    for (auto& c : key)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 32);
    // A known name that maps to 0 is one the dataset did not have; it is answered without asking
    // again. A lookup that threw is not stored, so the next call tries once more.
    if (auto known = FByName.find(key); known != FByName.end())
        return known->second ? TQXReportField(MakeField(known->second)) : TQXReportField();
    fw::TField* field = nullptr;
    try {
        field = FDataSet->FindField(fieldName);
    } catch (const std::exception&) {
        return {};
    }
    TQXReportField handle;
    if (field) {
        FieldSlot slot;
        // A subfield's index counts within its parent, so a subfield is kept by its full path
        // instead; a top-level field is kept by its index in the dataset.
        if (field->ParentField())
            slot.FullName = field->FullName();
        else
            slot.Index = field->Index();
        slot.Field = field;
        handle = SlotHandle(std::move(slot));
    }
    FByName.emplace(std::move(key), handle ? FieldKey(handle) : 0);
    return handle;
}

TQXReportField TQXReportDBQueryProcessor::GetField(int index)
{
    fw::TField* field = FDataSet->Fields(index);
    return SlotHandle(FieldSlot{.Index = index, .FullName = {}, .Field = field});
}

fw::TField& TQXReportDBQueryProcessor::FieldOf(TQXReportField field)
{
    std::uintptr_t key = FieldKey(field);
    if (key == 0 || key > FSlots.size())
        throw folian::EFolianError(errQXRNoField);
    FieldSlot& slot = FSlots[key - 1];
    // When the slot's field object is gone, it is looked up anew by index or path and stored in
    // the slot, so a handle taken before a Reopen can still serve after it.
    if (fw::TField* held = slot.Field.Get())
        return *held;
    fw::TField* found = slot.Index >= 0 ? FDataSet->Fields(slot.Index) : FDataSet->FindField(slot.FullName);
    if (!found)
        throw fw::EDatabaseError(fw::Format(u"Field '%s' not found", slot.FullName));
    slot.Field = found;
    return *found;
}

// Sorts the dataset's field types into the report's. The object types ftADT and ftArray count as
// text because they are read as the joined texts of their subfields; a type that is not listed
// becomes qxrftUnknown.
TQXReportFieldType TQXReportDBQueryProcessor::FieldTypeOf(fw::TFieldType type)
{
    switch (type) {
    case fw::ftString:
    case fw::ftFixedChar:
    case fw::ftWideString:
    case fw::ftADT:
    case fw::ftArray:
    case fw::ftFixedWideChar:
        return qxrftText;
    case fw::ftSmallint:
    case fw::ftInteger:
    case fw::ftWord:
    case fw::ftAutoInc:
    case fw::ftLargeint:
    case fw::ftLongWord:
    case fw::ftShortint:
    case fw::ftByte:
        return qxrftInteger;
    case fw::ftBoolean:
        return qxrftBoolean;
    case fw::ftFloat:
    case fw::ftCurrency:
    case fw::ftBCD:
    case fw::ftFMTBcd:
    case fw::ftExtended:
    case fw::ftSingle:
        return qxrftFloat;
    case fw::ftDate:
        return qxrftDate;
    case fw::ftTime:
        return qxrftTime;
    case fw::ftDateTime:
    case fw::ftTimeStamp:
    case fw::ftOraTimeStamp:
    case fw::ftTimeStampOffset:
        return qxrftDateTime;
    case fw::ftBytes:
    case fw::ftVarBytes:
    case fw::ftBlob:
    case fw::ftGraphic:
    case fw::ftTypedBinary:
        return qxrftBlob;
    case fw::ftMemo:
        return qxrftAnsiMemo;
    case fw::ftFmtMemo:
        return qxrftRTF;
    case fw::ftWideMemo:
        return qxrftUnicodeMemo;
    default:
        return qxrftUnknown;
    }
}

TQXReportFieldType TQXReportDBQueryProcessor::GetFieldType(TQXReportField field)
{
    return FieldTypeOf(FieldOf(field).DataType());
}

fw::UnicodeString TQXReportDBQueryProcessor::GetFieldName(TQXReportField field)
{
    return FieldOf(field).FieldName();
}

int TQXReportDBQueryProcessor::GetFieldCount()
{
    return FDataSet->FieldCount();
}

// --- Values

fw::UnicodeString TQXReportDBQueryProcessor::GetAsString(TQXReportField field)
{
    return FieldOf(field).AsString();
}

std::int64_t TQXReportDBQueryProcessor::GetAsInteger(TQXReportField field)
{
    fw::TField& f = FieldOf(field);
    switch (f.DataType()) {
    case fw::ftLargeint:
    case fw::ftLongWord: // unsigned 32 bits: its value does not fit a signed 32-bit integer
        return f.AsLargeInt();
    case fw::ftBoolean:
        return f.AsBoolean() ? 1 : 0;
    default:
        return f.AsInteger();
    }
}

double TQXReportDBQueryProcessor::GetAsFloat(TQXReportField field)
{
    return FieldOf(field).AsFloat();
}

fw::TDateTime TQXReportDBQueryProcessor::GetAsDateTime(TQXReportField field)
{
    return FieldOf(field).AsDateTime();
}

bool TQXReportDBQueryProcessor::GetAsBoolean(TQXReportField field)
{
    return FieldOf(field).AsBoolean();
}

bool TQXReportDBQueryProcessor::IsFieldEmpty(TQXReportField field)
{
    return FieldOf(field).IsNull();
}

fw::Variant TQXReportDBQueryProcessor::GetAsVariant(TQXReportField field, bool allowNull)
{
    fw::TField& f = FieldOf(field);
    TQXReportFieldType type = FieldTypeOf(f.DataType());
    bool plain = type == qxrftInteger || type == qxrftFloat || type == qxrftBoolean || IsDateTimeFieldType(type);
    if (!plain && (type != qxrftText || dynamic_cast<fw::TObjectField*>(&f)))
        // Object fields join their subfields' texts, and the other types read as Null: the getters say so.
        return TQXReportQueryProcessor::GetAsVariant(field, allowNull);
    fw::Variant value = f.AsVariant();
    if (value.IsUnassignedOrNull()) {
        if (allowNull)
            return fw::Variant::Null();
        value = fw::Variant();
    }
    // The conversions of the typed getters, which read an empty value as "", 0 and false.
    switch (type) {
    case qxrftText:
        return value.IsText() ? std::move(value) : fw::Variant(f.AsString());
    case qxrftInteger:
        // The same two types as in GetAsInteger take the 64-bit path: 4000000000 in an ftLongWord
        // field would not fit a signed 32-bit integer.
        if (f.DataType() == fw::ftLargeint || f.DataType() == fw::ftLongWord)
            return fw::Variant(value.AsInt64());
        return fw::Variant(std::int64_t(value.AsInteger()));
    case qxrftFloat:
        return fw::Variant(value.AsDouble());
    case qxrftBoolean:
        return fw::Variant(value.AsBoolean());
    default:
        return fw::Variant::FromDateTime(value.AsDateTime());
    }
}

// Null stands both for a field that is no blob and for a read that failed; the caller cannot tell
// the two apart.
fw::Owned<fw::TStream> TQXReportDBQueryProcessor::GetAsStream(TQXReportField field)
{
    fw::TField& f = FieldOf(field);
    if (!f.IsBlob())
        return nullptr;
    try {
        if (auto* blob = dynamic_cast<fw::TBlobField*>(&f)) {
            auto stream = fw::Make<folian::TQXMemoryStream>();
            blob->SaveToStream(*stream);
            // Writing left the position at the end, where a reader would find nothing.
            stream->SetPosition(0);
            return stream;
        }
        return FDataSet->CreateBlobStream(f);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The nested processor takes over the current mode, which may have dropped to qxrrcmDoNotUse in
// Execute or ForceRecordCount. It is returned without having been executed.
fw::Owned<TQXReportQueryProcessor> TQXReportDBQueryProcessor::GetAsQueryProcessor(TQXReportField field)
{
    auto* nested = dynamic_cast<fw::TDataSetField*>(&FieldOf(field));
    if (!nested || !nested->NestedDataSet())
        return nullptr;
    return fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(nested->NestedDataSet()), FUseRecordCount);
}

// --- The custom dataset provider

bool TQXReportCustomDBDataProvider::SupportsRecordCountByDefault()
{
    return false;
}

// The handler of OnCreateDataSet has the first say; DoCreateDataSet is asked only when it supplies
// no dataset. A standard exception, also one from OnDataSetCreated, frees what was made and gives
// an empty result, which CreateQueryProcessor turns into null.
TQXQueryDataSet TQXReportCustomDBDataProvider::CreateDataSet(
    fw::UnicodeView dataQuery, TQXReportRecordCountMode& useRecordCount)
{
    useRecordCount = UseRecordCount;
    TQXQueryDataSet dataSet;
    try {
        if (OnCreateDataSet)
            OnCreateDataSet(*this, dataQuery, dataSet, useRecordCount);
        if (!dataSet) {
            // A handler may have changed the mode and yet given no dataset, so DoCreateDataSet
            // starts from the provider's own setting again.
            useRecordCount = UseRecordCount;
            dataSet = DoCreateDataSet(dataQuery, useRecordCount);
        }
        // Only a dataset that is destroyed after use gets the provider's handlers; on any other
        // they would replace those already set there.
        if (dataSet && dataSet.DestroyAfterUse()) {
            fw::TDataSet& ds = *dataSet.Get();
            ds.BeforeOpen = BeforeQueryOpen;
            ds.AfterOpen = AfterQueryOpen;
            ds.BeforeClose = BeforeQueryClose;
            ds.AfterClose = AfterQueryClose;
            ds.BeforeScroll = BeforeQueryScroll;
            ds.AfterScroll = AfterQueryScroll;
            if (OnDataSetCreated)
                OnDataSetCreated(*this, ds);
        }
        return dataSet;
    } catch (const std::exception&) {
        dataSet.Free();
        return {};
    }
}

fw::Owned<TQXReportQueryProcessor> TQXReportCustomDBDataProvider::CreateQueryProcessor(fw::UnicodeView dataQuery)
{
    TQXReportRecordCountMode mode = UseRecordCount;
    TQXQueryDataSet dataSet = CreateDataSet(dataQuery, mode);
    if (!dataSet)
        return nullptr;
    auto processor = fw::Make<TQXReportDBQueryProcessor>(std::move(dataSet), mode);
    // Set before the processor is handed out, because Execute reads it to decide on the trial move
    // to the last record.
    processor->SupportsRecordCountByDefault = SupportsRecordCountByDefault();
    return processor;
}

namespace {

/// An object field and the paths of its subfields below `prefix`; a nested dataset adds only itself.
void AddObjectField(fw::TStrings& list, const fw::TObjectField& field, const fw::UnicodeString& prefix)
{
    list.Add(prefix + field.FieldName());
    if (dynamic_cast<const fw::TDataSetField*>(&field))
        return;
    // An Address field with the subfield City and an object subfield Geo holding Lat gives
    // Address, Address.City, Address.Geo and Address.Geo.Lat.
    fw::UnicodeString inner = prefix + field.FieldName() + u".";
    for (int i = 0; i < field.FieldCount(); ++i) {
        fw::TField* sub = field.Fields(i);
        if (auto* object = dynamic_cast<fw::TObjectField*>(sub))
            AddObjectField(list, *object, inner);
        else
            list.Add(inner + sub->FieldName());
    }
}

} // namespace

void TQXReportCustomDBDataProvider::GetFieldList(fw::UnicodeView tableName, fw::TStrings& list)
{
    fw::InUpdate(list, [&] {
        list.Clear();
        // The fields are taken from an executed query, so the table is opened just for this list.
        // If that fails, the list stays cleared.
        auto processor = CreateQueryProcessor(GetDataQueryForTableName(tableName));
        if (!processor || !processor->Execute())
            return;
        auto* dbProcessor = dynamic_cast<TQXReportDBQueryProcessor*>(processor.get());
        for (int i = 0; i < processor->GetFieldCount(); ++i) {
            fw::TField* field = dbProcessor ? dbProcessor->DataSet()->Fields(i) : nullptr;
            if (auto* object = dynamic_cast<fw::TObjectField*>(field))
                AddObjectField(list, *object, {});
            else
                list.Add(processor->GetFieldName(processor->GetField(i)));
        }
    });
}

namespace {

bool IsFieldReference(fw::UnicodeView s)
{
    return s.size() >= 2 && s.front() == u'{' && s.back() == u'}';
}

bool IsPlainIdentifier(fw::UnicodeView s)
{
    auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
    if (s.empty() || !letter(s[0]))
        return false;
    // ASCII only, with no digit in front: Order_2 passes, while 2Order and Order No do not and get
    // quoted by GetSQLIdentifier.
    return std::all_of(s.begin() + 1, s.end(), [&](char16_t c) { return letter(c) || (c >= u'0' && c <= u'9'); });
}

/// The text in quotes, each quote inside doubled.
fw::UnicodeString Quoted(fw::UnicodeView s, fw::WideChar open, fw::WideChar close)
{
    fw::UnicodeString result(1, open);
    for (char16_t c : s) {
        result += c;
        // Only the closing character could end the quoted text, so it alone is doubled: with [ and
        // ] the name a]b becomes [a]]b].
        if (c == close)
            result += c;
    }
    result += close;
    return result;
}

} // namespace

fw::UnicodeString TQXReportCustomDBDataProvider::GetSQLIdentifier(fw::UnicodeView s) const
{
    if (IsPlainIdentifier(s))
        return fw::UnicodeString(s);
    return Quoted(s, SQLIdentifierOpenQuote, SQLIdentifierCloseQuote);
}

fw::UnicodeString TQXReportCustomDBDataProvider::GetSQLString(fw::UnicodeView s) const
{
    return Quoted(s, SQLStringQuote, SQLStringQuote);
}

fw::UnicodeString TQXReportCustomDBDataProvider::QuoteZTDataField(fw::UnicodeView s)
{
    // Only a reference with a space in it gets inner quotes: {Id} stays, {First Name} becomes
    // {'First Name'}. A value that is no reference passes unchanged.
    if (!IsFieldReference(s) || s.find(u' ') == fw::UnicodeView::npos)
        return fw::UnicodeString(s);
    return u"{" + Quoted(s.substr(1, s.size() - 2), u'\'', u'\'') + u"}";
}

// Puts a backslash before quotes, %, &, / and the backslash itself, and writes tab, line feed and
// carriage return as a backslash with t, n or r: 50% becomes 50\%. Unlike GetSQLString it adds no
// quotes around the result.
fw::UnicodeString EscapeSQLString(fw::UnicodeView s)
{
    fw::UnicodeString result;
    result.reserve(s.size());
    for (char16_t c : s) {
        switch (c) {
        case u'"':
        case u'%':
        case u'&':
        case u'\'':
        case u'/':
        case u'\\':
            result += u'\\';
            result += c;
            break;
        case u'\t':
            result += u"\\t";
            break;
        case u'\n':
            result += u"\\n";
            break;
        case u'\r':
            result += u"\\r";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Selects the rows of a table that meet all the name=value conditions. The table's own query is
// executed first to learn the field types, since text values get quotes and numbers do not. With '
// as the string quote, City=Paris on a text field and Id=7 on an integer field of Orders give
// SELECT * FROM Orders WHERE City='Paris' AND Id=7.
fw::UnicodeString TQXReportCustomDBDataProvider::GetDataQueryForDetail(
    fw::UnicodeView tableName, const folian::TQXStringList& conditions)
{
    if (conditions.Count() == 0)
        return GetDataQueryForTableName(tableName);
    // Without the table's field types every value stands as it is.
    auto build = [&](TQXReportQueryProcessor* fieldTypes) {
        fw::UnicodeString sql = u"SELECT * FROM " + GetSQLIdentifier(tableName) + u" WHERE ";
        for (int i = 0; i < conditions.Count(); ++i) {
            fw::UnicodeString name = conditions.Names(i), value = conditions.ValueFromIndex(i);
            fw::UnicodeString v = QuoteZTDataField(value);
            if (fieldTypes) {
                TQXReportField field = fieldTypes->GetField(name);
                // An unknown field voids the typed text; the empty result leads on to the build
                // without types.
                if (!field)
                    return fw::UnicodeString();
                TQXReportFieldType type = fieldTypes->GetFieldType(field);
                if (type == qxrftText || type == qxrftAnsiMemo || type == qxrftUnicodeMemo) {
                    // A field reference is filled in, and its value quoted, by the generator; the quotes
                    // around it stay as they are.
                    if (IsFieldReference(value)) {
                        v.insert(v.begin(), SQLStringQuote);
                        v += SQLStringQuote;
                    } else
                        v = GetSQLString(v);
                }
            }
            if (i > 0)
                sql += u" AND ";
            sql += GetSQLIdentifier(name);
            sql += u'=';
            sql += v;
        }
        return sql;
    };
    try {
        auto processor = CreateQueryProcessor(GetDataQueryForTableName(tableName));
        if (processor && processor->Execute())
            if (fw::UnicodeString sql = build(processor.get()); !sql.empty())
                return sql;
    } catch (const std::exception&) {
        // Built without the field types below.
    }
    return build(nullptr);
}

// --- Dataset items

void TQXDataSetItem::Publish(fw::Properties<TQXDataSetItem>& table)
{
    table.Add("DataSet", &TQXDataSetItem::DataSet, &TQXDataSetItem::SetDataSet);
    table.Add("Name", &TQXDataSetItem::Name, &TQXDataSetItem::SetName);
    table.Add("UseRecordCount", &TQXDataSetItem::UseRecordCount).Default(qxrrcmUseIfAvailable);
}

void TQXDataSetItem::Assign(const fw::TPersistent* source)
{
    if (auto* item = dynamic_cast<const TQXDataSetItem*>(source)) {
        // The name is copied before the dataset, so SetDataSet names the item after its dataset
        // only if the source had no name. It is written directly, past the check in SetName.
        FName = item->FName;
        SetDataSet(item->DataSet());
        UseRecordCount = item->UseRecordCount;
        return;
    }
    Inherited::Assign(source);
}

TQXReportDBDataProvider* TQXDataSetItem::Provider() const
{
    auto* collection = dynamic_cast<TQXDataSetCollection*>(Collection());
    return collection ? collection->Provider() : nullptr;
}

void TQXDataSetItem::SetDataSet(fw::TDataSet* value)
{
    fw::TDataSet* old = FDataSet.Get();
    if (value == old)
        return;
    // The two calls enclose the assignment: DataSet() still gives the old dataset in the first and
    // the new one in the second. The provider hears last, because DataSetChanged looks for items
    // that still hold the old dataset and must not find this one.
    BeforeChangeDataSet();
    FDataSet = value;
    AfterChangeDataSet();
    if (value && FName.empty())
        FName = value->Name();
    if (auto* provider = Provider())
        provider->DataSetChanged(old, value);
}

void TQXDataSetItem::SetName(fw::UnicodeView value)
{
    QXCheckItemName(*this, value, errQXRDuplicateDataSetName);
    FName = value;
}

fw::UnicodeString TQXDataSetItem::DisplayName() const
{
    if (fw::TDataSet* ds = DataSet())
        return ds->Name() + u" (" + FName + u")";
    return u"(undefined)";
}

fw::TDataSource* TQXDataSetItem::GetMasterSource() const
{
    fw::TDataSet* ds = DataSet();
    if (!ds)
        return nullptr;
    // Only some dataset classes have a MasterSource, so it is looked for at run time by name. The
    // class test must precede the static_cast below, which checks nothing itself.
    const fw::TPropInfo* prop = fw::FindProperty(ds->ClassType(), "MasterSource");
    if (!prop || (prop->Kind() != fw::pkComponent && prop->Kind() != fw::pkObject) || !prop->ObjectClass()
        || !prop->ObjectClass()->InheritsFrom(fw::TDataSource::StaticClass()))
        return nullptr;
    return static_cast<fw::TDataSource*>(prop->GetObject(*ds));
}

void TQXDataSetItem::Dispose()
{
    SetDataSet(nullptr);
    Inherited::Dispose();
}

// --- The collection

TQXDataSetCollection::TQXDataSetCollection(TQXDataSetItemClass itemClass, TQXReportDBDataProvider* provider)
    : fw::TCollection(itemClass, provider), FProvider(provider)
{
}

int TQXDataSetCollection::IndexOfName(fw::UnicodeView name) const
{
    for (int i = 0; i < Count(); ++i)
        if (fw::SameText(Items(i)->Name(), name))
            return i;
    return -1;
}

// A null argument finds the first item without a dataset, so the callers here test for null
// beforehand.
int TQXDataSetCollection::IndexOfDataSet(const fw::TDataSet* dataSet) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->DataSet() == dataSet)
            return i;
    return -1;
}

void TQXDataSetCollection::ClearDataSet(const fw::TDataSet* dataSet)
{
    // Each match returns through SetDataSet to DataSetChanged, which keeps the free notification
    // until the last holder has let go.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->DataSet() == dataSet)
            Items(i)->SetDataSet(nullptr);
}

// --- The provider component

void TQXReportDBDataProvider::Publish(fw::Properties<TQXReportDBDataProvider>& table)
{
    table.Add("DataSets", &TQXReportDBDataProvider::DataSets, &TQXReportDBDataProvider::SetDataSets);
    table.Add("UseRecordCount", &TQXReportDBDataProvider::UseRecordCount).Default(qxrrcmUseIfAvailable);
}

void TQXReportDBDataProvider::Init()
{
    Inherited::Init();
    FDataSets = fw::Make<TQXDataSetCollection>(GetDataSetItemClass(), this);
}

void TQXReportDBDataProvider::Dispose()
{
    // Goes before the inherited Dispose, because an item's Dispose calls back into DataSetChanged.
    FDataSets.reset();
    Inherited::Dispose();
}

TQXDataSetItemClass TQXReportDBDataProvider::GetDataSetItemClass()
{
    return fw::ClassOf<TQXDataSetItem>();
}

void TQXReportDBDataProvider::SetDataSets(TQXDataSetCollection* value)
{
    if (value && value != FDataSets.get())
        FDataSets->Assign(value);
}

void TQXReportDBDataProvider::DataSetChanged(fw::TDataSet* oldDataSet, fw::TDataSet* newDataSet)
{
    // Another item may still hold the old dataset, and must hear when it goes.
    if (oldDataSet && (!FDataSets || FDataSets->IndexOfDataSet(oldDataSet) < 0))
        oldDataSet->RemoveFreeNotification(this);
    if (newDataSet)
        newDataSet->FreeNotification(this);
}

void TQXReportDBDataProvider::Notification(fw::TComponent* component, fw::TOperation operation)
{
    if (operation == fw::opRemove && FDataSets)
        if (auto* dataSet = dynamic_cast<fw::TDataSet*>(component))
            FDataSets->ClearDataSet(dataSet);
    Inherited::Notification(component, operation);
}

TQXDataSetItem* TQXReportDBDataProvider::ItemNamed(fw::UnicodeView name) const
{
    int index = FDataSets->IndexOfName(name);
    return index >= 0 ? FDataSets->Items(index) : nullptr;
}

TQXQueryDataSet TQXReportDBDataProvider::DoCreateDataSet(
    fw::UnicodeView dataQuery, TQXReportRecordCountMode& useRecordCount)
{
    TQXDataSetItem* item = ItemNamed(dataQuery);
    if (!item)
        return {};
    // The item's mode replaces the one passed in, and CreateQueryProcessor hands it on to the
    // processor.
    useRecordCount = item->UseRecordCount;
    return TQXQueryDataSet(item->DataSet());
}

void TQXReportDBDataProvider::GetTableList(fw::TStrings& list)
{
    fw::InUpdate(list, [&] {
        list.Clear();
        for (int i = 0; i < FDataSets->Count(); ++i)
            list.Add(FDataSets->Items(i)->Name());
    });
}

namespace {

fw::TDataSet* MasterDataSetOf(const TQXDataSetItem& item)
{
    fw::TDataSource* source = item.GetMasterSource();
    return source ? source->DataSet() : nullptr;
}

} // namespace

bool TQXReportDBDataProvider::IsDetailTableName(fw::UnicodeView tableName)
{
    TQXDataSetItem* item = ItemNamed(tableName);
    if (!item)
        return false;
    // A table is a detail when the dataset behind its MasterSource is held by an item here as
    // well; a master outside the collection does not count.
    fw::TDataSet* master = MasterDataSetOf(*item);
    return master && FDataSets->IndexOfDataSet(master) >= 0;
}

bool TQXReportDBDataProvider::IsMasterTableName(fw::UnicodeView tableName)
{
    TQXDataSetItem* item = ItemNamed(tableName);
    // Without the dataset test, an item that has none would equal the null master of the items
    // without a MasterSource and so pass as a master.
    if (!item || !item->DataSet())
        return false;
    for (int i = 0; i < FDataSets->Count(); ++i) {
        TQXDataSetItem* other = FDataSets->Items(i);
        if (other != item && MasterDataSetOf(*other) == item->DataSet())
            return true;
    }
    return false;
}

void TQXReportDBDataProvider::GetDetailTableList(fw::UnicodeView tableName, folian::TQXStringList& list)
{
    // Cleared before the name is looked up, so an unknown table gives an empty list. If the
    // MasterSource of Orders leads to the dataset of Customers, the list for Customers holds
    // Orders.
    list.Clear();
    TQXDataSetItem* item = ItemNamed(tableName);
    if (!item || !item->DataSet())
        return;
    for (int i = 0; i < FDataSets->Count(); ++i) {
        TQXDataSetItem* other = FDataSets->Items(i);
        if (other != item && MasterDataSetOf(*other) == item->DataSet())
            list.Add(other->Name());
    }
}

} // namespace tabulon
