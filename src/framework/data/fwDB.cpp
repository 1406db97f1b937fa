/*
 * Implements data sets, their fields and the cursor over their records. A field that has a data
 * set reads and writes through that set's value and BLOB calls, whose versions here keep the data
 * in the field itself; a field without one uses its own storage directly. Object fields own
 * subfields, and a data set field holds a nested data set that opens, closes and rewinds along
 * with the outer one. Cursor moves need an open data set, run between BeginScroll and EndScroll,
 * and note in FBof and FEof whether they ran off an end.
 */
#include "framework/data/fwDB.h"

#include "framework/core/fwDateTimeFormat.h"
#include "framework/core/fwList.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwProperties.h"

namespace fw {

bool IsBlobFieldType(TFieldType type)
{
    switch (type) {
    case ftMemo:
    case ftWideMemo:
    case ftFmtMemo:
    case ftBlob:
    case ftGraphic:
    case ftTypedBinary:
    case ftBytes:
    case ftVarBytes:
    case ftOraBlob:
    case ftOraClob:
        return true;
    default:
        return false;
    }
}

// Names the variant kind that SetAsVariant converts to before storing. vkUnassigned means that no
// conversion applies and the value is stored as it comes, as for the object and data set types.
TVariantKind FieldValueKind(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftWideString:
    case ftFixedChar:
    case ftFixedWideChar:
    case ftGuid:
    case ftUnknown:
        return vkText;
    case ftShortint:
        return vkInt8;
    case ftByte:
        return vkUInt8;
    case ftSmallint:
        return vkInt16;
    case ftWord:
        return vkUInt16;
    case ftInteger:
    case ftAutoInc:
        return vkInt32;
    case ftLongWord:
        return vkUInt32;
    case ftLargeint:
        return vkInt64;
    case ftBoolean:
        return vkBoolean;
    case ftSingle:
        return vkSingle;
    case ftFloat:
    case ftExtended:
    case ftFMTBcd:
        return vkDouble;
    case ftCurrency:
    case ftBCD:
        return vkCurrency;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp:
    case ftTimeStampOffset:
        return vkDateTime;
    default:
        return IsBlobFieldType(type) ? vkText : vkUnassigned;
    }
}

namespace {

/// A read-only stream that owns a copy of the bytes it reads.
class TBlobReadStream : public TCustomMemoryStream {
    FW_CLASS(TBlobReadStream, TCustomMemoryStream)

public:
    explicit TBlobReadStream(RawByteString bytes) : FData(std::move(bytes))
    {
        // The base stream reads straight from FData, so the bytes must not change or move while
        // the stream lives.
        SetPointer(reinterpret_cast<std::uint8_t*>(FData.data()), static_cast<std::int64_t>(FData.size()));
    }

    std::int64_t Write(const void*, std::int64_t) override { throw EWriteError("The BLOB stream is read-only"); }

private:
    RawByteString FData;
};

[[noreturn]] void RaiseNotFound(UnicodeView fieldName)
{
    throw EDatabaseError(u"Field '" + UnicodeString(fieldName) + u"' not found");
}

// The first match wins when two fields share a name or differ only in case.
TField* FindIn(const std::vector<Owned<TField>>& fields, UnicodeView fieldName)
{
    for (const Owned<TField>& field : fields)
        if (SameText(field->FieldName(), fieldName))
            return field.get();
    return nullptr;
}

} // namespace

// --- Fields

TField::TField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType)
    : FDataSet(dataSet), FFieldName(fieldName), FDataType(dataType)
{
}

UnicodeString TField::FullName() const
{
    // Climbs the parents first, so a subfield City of Address reads "Address.City".
    return FParentField ? FParentField->FullName() + u"." + FFieldName : FFieldName;
}

bool TField::IsNull() const
{
    // A BLOB keeps its null state in a flag, since an empty BLOB is not the same as a null one.
    return FDataSet ? FDataSet->GetIsNull(*this) : (IsBlob() ? FBytesNull : FValue.IsUnassignedOrNull());
}

void TField::Clear()
{
    SetAsVariant(Variant::Null());
}

Variant TField::AsVariant() const
{
    return FDataSet ? FDataSet->GetFieldValue(*this) : FValue;
}

// Both unassigned and null end up stored as null. The conversion comes before the store, so one
// that throws leaves the old value in place.
void TField::SetAsVariant(const Variant& value)
{
    Variant stored = Variant::Null();
    if (!value.IsUnassignedOrNull()) {
        const TVariantKind kind = FieldValueKind(FDataType);
        stored = kind == vkUnassigned ? value : value.ConvertTo(kind);
    }
    if (FDataSet)
        FDataSet->SetFieldValue(*this, stored);
    else
        FValue = std::move(stored);
}

UnicodeString TField::AsString() const
{
    const Variant value = AsVariant();
    if (value.IsUnassignedOrNull())
        return {};
    // A date or time column shows just its own half of the value; other date-time types take the
    // variant's full text.
    if (value.IsDateTime()) {
        if (FDataType == ftDate)
            return DateToStr(value.AsDateTime());
        if (FDataType == ftTime)
            return TimeToStr(value.AsDateTime());
    }
    return value.AsString();
}

void TField::SetAsString(UnicodeView value)
{
    SetAsVariant(Variant(value));
}

std::int32_t TField::AsInteger() const
{
    // The value is fetched once and tested for null first, so a null field reads as 0 here and as
    // the zero or false of the type in the sibling getters.
    const Variant value = AsVariant();
    return value.IsUnassignedOrNull() ? 0 : value.AsInteger();
}

std::int64_t TField::AsLargeInt() const
{
    const Variant value = AsVariant();
    return value.IsUnassignedOrNull() ? 0 : value.AsInt64();
}

double TField::AsFloat() const
{
    const Variant value = AsVariant();
    return value.IsUnassignedOrNull() ? 0 : value.AsDouble();
}

TCurrency TField::AsCurrency() const
{
    const Variant value = AsVariant();
    return value.IsUnassignedOrNull() ? TCurrency() : value.AsCurrency();
}

TDateTime TField::AsDateTime() const
{
    const Variant value = AsVariant();
    return value.IsUnassignedOrNull() ? 0 : value.AsDateTime();
}

bool TField::AsBoolean() const
{
    const Variant value = AsVariant();
    return !value.IsUnassignedOrNull() && value.AsBoolean();
}

TBlobField::TBlobField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType)
    : TField(dataSet, fieldName, dataType)
{
}

RawByteString TBlobField::Bytes() const
{
    bool isNull = FBytesNull;
    return DataSet() ? DataSet()->GetBlobData(*this, isNull) : FBytes;
}

std::int64_t TBlobField::BlobSize() const
{
    return static_cast<std::int64_t>(Bytes().size());
}

void TBlobField::SetBytes(RawByteString bytes)
{
    if (DataSet())
        DataSet()->SetBlobData(*this, std::move(bytes), false);
    else {
        FBytes = std::move(bytes);
        FBytesNull = false;
    }
}

void TBlobField::LoadFromStream(TStream& stream)
{
    // The whole stream is taken, whatever its position was, so it must be able to seek and know
    // its size.
    stream.SetPosition(0);
    SetBytes(stream.ReadBytes(stream.Size()));
}

void TBlobField::SaveToStream(TStream& stream) const
{
    // Writes at the stream's current position and does not rewind, unlike LoadFromStream.
    stream.WriteBytes(Bytes());
}

Variant TBlobField::AsVariant() const
{
    if (IsNull())
        return Variant::Null();
    return Variant(AsString());
}

void TBlobField::SetAsVariant(const Variant& value)
{
    // Null has to be passed with its flag, because SetBytes marks even empty bytes as not null.
    if (value.IsUnassignedOrNull()) {
        if (DataSet())
            DataSet()->SetBlobData(*this, {}, true);
        else {
            FBytes.clear();
            FBytesNull = true;
        }
        return;
    }
    SetAsString(value.AsString());
}

UnicodeString TBlobField::AsString() const
{
    const RawByteString bytes = Bytes();
    if (DataType() != ftWideMemo)
        return Utf8ToUnicode(bytes);
    // Wide memos hold UTF-16 with the low byte first: bytes 0xAC 0x20 give 0x20AC. The halving
    // drops an odd last byte, so 5 bytes yield 2 units. The casts to unsigned char keep a byte
    // such as 0xAC from being sign-extended over the high half.
    UnicodeString s(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char16_t>(
            static_cast<unsigned char>(bytes[2 * i]) | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return s;
}

void TBlobField::SetAsString(UnicodeView value)
{
    if (DataType() != ftWideMemo) {
        SetBytes(UnicodeToUtf8(value));
        return;
    }
    // The reverse of AsString: 0x20AC is stored as 0xAC, then 0x20.
    RawByteString bytes(value.size() * 2, '\0');
    for (std::size_t i = 0; i < value.size(); ++i) {
        bytes[2 * i] = static_cast<char>(value[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(value[i] >> 8);
    }
    SetBytes(std::move(bytes));
}

TObjectField::TObjectField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType)
    : TField(dataSet, fieldName, dataType)
{
}

// The data set creates the subfield, so it gets the right class, but this field owns it. It does
// not appear among the data set's own fields and is reached there by a dotted path. FIndex is
// taken before the push, when the count equals the new position.
TField* TObjectField::AddField(UnicodeView fieldName, TFieldType dataType)
{
    if (!DataSet())
        throw EDatabaseError("An object field without a data set takes no subfields");
    Owned<TField> field = DataSet()->CreateField(fieldName, dataType);
    field->FParentField = this;
    field->FIndex = FieldCount();
    FFields.push_back(std::move(field));
    return FFields.back().get();
}

TField* TObjectField::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        detail::RaiseListIndexError(index);
    return FFields[static_cast<std::size_t>(index)].get();
}

TField* TObjectField::FindField(UnicodeView fieldName) const
{
    return FindIn(FFields, fieldName);
}

// Joins the subfields' texts and is null when all of them are null, or when there are none. A null
// subfield keeps its separator: "a", null and "c" give "a, , c".
Variant TObjectField::AsVariant() const
{
    bool allNull = true;
    UnicodeString text;
    for (std::size_t i = 0; i < FFields.size(); ++i) {
        if (i > 0)
            text += u", ";
        if (!FFields[i]->IsNull()) {
            allNull = false;
            text += FFields[i]->AsString();
        }
    }
    return allNull ? Variant::Null() : Variant(text);
}

void TObjectField::SetAsVariant(const Variant& value)
{
    if (!value.IsUnassignedOrNull())
        throw EDatabaseError(u"The object field '" + FullName() + u"' takes values only through its subfields");
    // Clearing visits the subfields directly. TField::Clear would call SetAsVariant with null and
    // so come straight back here.
    Clear();
}

UnicodeString TObjectField::AsString() const
{
    const Variant value = AsVariant();
    return value.IsNull() ? UnicodeString() : value.AsString();
}

void TObjectField::SetAsString(UnicodeView value)
{
    SetAsVariant(Variant(value));
}

void TObjectField::Clear()
{
    for (const Owned<TField>& field : FFields)
        field->Clear();
}

TDataSetField::TDataSetField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType)
    : TObjectField(dataSet, fieldName, dataType)
{
}

Variant TDataSetField::AsVariant() const
{
    TDataSet* nested = NestedDataSet();
    // An open but empty nested data set has both Bof and Eof set after First, so the field counts
    // as null, as it does while the nested set is closed.
    if (!nested || !nested->Active() || (nested->Bof() && nested->Eof()))
        return Variant::Null();
    return Variant(u"(DataSet)");
}

UnicodeString TDataSetField::AsString() const
{
    // Gives the fixed text even when AsVariant is null; test IsNull to tell the two apart.
    return u"(DataSet)";
}

// --- Field options and data sources

void TFieldOptions::Publish(Properties<TFieldOptions>& table)
{
    table.Add("AutoCreate", &TFieldOptions::AutoCreate).Default(true);
}

void TFieldOptions::Assign(const TPersistent* source)
{
    if (auto* options = dynamic_cast<const TFieldOptions*>(source)) {
        AutoCreate = options->AutoCreate;
        return;
    }
    TPersistent::Assign(source);
}

void TDataSource::Publish(Properties<TDataSource>& table)
{
    table.Add("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    table.Add("Enabled", &TDataSource::Enabled).Default(true);
}

void TDataSource::SetDataSet(TDataSet* value)
{
    if (value == FDataSet)
        return;
    // The registration must follow the pointer: Notification clears FDataSet when the data set
    // goes, and a data set that was replaced must no longer report here.
    if (FDataSet)
        FDataSet->RemoveFreeNotification(this);
    FDataSet = value;
    if (FDataSet)
        FDataSet->FreeNotification(this);
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == FDataSet)
        FDataSet = nullptr;
    TComponent::Notification(component, operation);
}

// --- Data sets: fields

Owned<TField> TDataSet::CreateField(UnicodeView fieldName, TFieldType dataType)
{
    if (IsBlobFieldType(dataType))
        return Make<TBlobField>(this, fieldName, dataType);
    if (dataType == ftDataSet) {
        auto field = Make<TDataSetField>(this, fieldName, dataType);
        field->FNestedDataSet = CreateNestedDataSet();
        // The link runs both ways: the field holds the nested data set, which in turn knows its
        // field.
        field->FNestedDataSet->FDataSetField = field.get();
        return field;
    }
    if (dataType == ftADT || dataType == ftArray)
        return Make<TObjectField>(this, fieldName, dataType);
    return Make<TField>(this, fieldName, dataType);
}

Owned<TDataSet> TDataSet::CreateNestedDataSet()
{
    return Make<TDataSet>(nullptr);
}

TField* TDataSet::AddField(UnicodeView fieldName, TFieldType dataType)
{
    Owned<TField> field = CreateField(fieldName, dataType);
    field->FIndex = FieldCount();
    FFields.push_back(std::move(field));
    return FFields.back().get();
}

void TDataSet::ClearFields()
{
    // While the data set is open, FNested holds plain pointers to data sets that belong to these
    // fields; dropping the fields then would leave them dangling.
    if (FActive)
        throw EDatabaseError("Cannot change the fields of an open dataset");
    FFields.clear();
}

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        detail::RaiseListIndexError(index);
    return FFields[static_cast<std::size_t>(index)].get();
}

TField* TDataSet::FindField(UnicodeView fieldName) const
{
    // The full name is tried first, so a field whose own name contains a dot wins over a path.
    if (TField* field = FindIn(FFields, fieldName))
        return field;
    // A path through object fields: "Address.City".
    std::size_t dot = fieldName.find(u'.');
    if (dot == UnicodeView::npos)
        return nullptr;
    auto* parent = dynamic_cast<TObjectField*>(FindIn(FFields, fieldName.substr(0, dot)));
    // For "Address.Geo.Lat", `dot` starts at 7 and `rest` is "Geo.Lat"; `next` is 3, so the parent
    // becomes Geo and `dot` moves to 11, which leaves "Lat" to look up. A part that is missing or
    // is no object field makes the parent null and ends the loop.
    while (parent) {
        UnicodeView rest = fieldName.substr(dot + 1);
        std::size_t next = rest.find(u'.');
        if (next == UnicodeView::npos)
            return parent->FindField(rest);
        parent = dynamic_cast<TObjectField*>(parent->FindField(rest.substr(0, next)));
        dot += 1 + next;
    }
    return nullptr;
}

TField* TDataSet::FieldByName(UnicodeView fieldName) const
{
    if (TField* field = FindField(fieldName))
        return field;
    // RaiseNotFound does not return, so the result is never null; use FindField where a missing
    // field is acceptable.
    RaiseNotFound(fieldName);
}

Variant TDataSet::GetFieldValue(const TField& field) const
{
    return field.FValue;
}

bool TDataSet::GetIsNull(const TField& field) const
{
    // An object field stores no value of its own, so its subfields decide; asking each of them for
    // IsNull leads back into this method.
    if (auto* object = dynamic_cast<const TObjectField*>(&field))
        return object->AsVariant().IsNull();
    if (field.IsBlob()) {
        bool isNull = true;
        GetBlobData(field, isNull);
        return isNull;
    }
    return GetFieldValue(field).IsUnassignedOrNull();
}

void TDataSet::SetFieldValue(TField& field, const Variant& value)
{
    field.FValue = value;
}

// The default storage is the field itself. An override must set `isNull` as well, because
// GetIsNull calls this for the flag alone.
RawByteString TDataSet::GetBlobData(const TField& field, bool& isNull) const
{
    isNull = field.FBytesNull;
    return field.FBytes;
}

void TDataSet::SetBlobData(TField& field, RawByteString bytes, bool isNull)
{
    field.FBytes = std::move(bytes);
    field.FBytesNull = isNull;
}

Owned<TStream> TDataSet::CreateBlobStream(const TField& field) const
{
    if (field.DataSet() != this || !field.IsBlob())
        throw EDatabaseError(u"'" + field.FullName() + u"' is not a BLOB field of this dataset");
    bool isNull = true;
    // The stream owns a copy of the bytes, so later changes to the field do not show in it.
    return Make<TBlobReadStream>(GetBlobData(field, isNull));
}

// --- Data sets: state and cursor

void TDataSet::CheckActive() const
{
    if (!FActive)
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckBiDirectional() const
{
    if (IsUniDirectional())
        throw EDatabaseError("Operation not allowed on a unidirectional dataset");
}

// Opens or closes the data set; a call that changes nothing fires no events. InternalOpen runs
// outside the try block: if it throws, the data set is still marked closed and InternalClose is
// not called. Once it has succeeded, a failure in the first move or in a nested data set undoes
// the opening and is passed on.
void TDataSet::SetActive(bool value)
{
    if (value == FActive)
        return;
    if (value) {
        if (BeforeOpen)
            BeforeOpen(*this);
        InternalOpen();
        try {
            // Set before the cursor moves, so that whatever InternalFirst and OpenNested reach
            // already finds the data set open.
            FActive = true;
            FBof = true;
            FEof = !InternalFirst();
            OpenNested();
        } catch (...) {
            // Closed without events: they never heard that they were open.
            for (TDataSet* nested : FNested)
                if (nested->FActive) {
                    nested->FActive = false;
                    nested->FEof = nested->FBof = true;
                    nested->InternalClose();
                }
            FNested.clear();
            FActive = false;
            FEof = FBof = true;
            InternalClose();
            throw;
        }
        if (AfterOpen)
            AfterOpen(*this);
    } else {
        if (BeforeClose)
            BeforeClose(*this);
        // Nested data sets close first, while this one still counts as open and its records are in
        // place.
        CloseNested();
        FActive = false;
        FEof = FBof = true;
        InternalClose();
        if (AfterClose)
            AfterClose(*this);
    }
}

namespace {

// Declared ahead because the two overloads call each other.
void CollectNested(const TObjectField& object, std::vector<TDataSet*>& nested);

void CollectNested(const TField& field, std::vector<TDataSet*>& nested)
{
    // A data set field is also an object field, so it must be tested first; otherwise its nested
    // data set would be missed. The walk stops there and does not enter the nested set's own
    // fields.
    if (auto* dataSetField = dynamic_cast<const TDataSetField*>(&field)) {
        if (dataSetField->NestedDataSet())
            nested.push_back(dataSetField->NestedDataSet());
    } else if (auto* object = dynamic_cast<const TObjectField*>(&field))
        CollectNested(*object, nested);
}

void CollectNested(const TObjectField& object, std::vector<TDataSet*>& nested)
{
    for (int i = 0; i < object.FieldCount(); ++i)
        CollectNested(*object.Fields(i), nested);
}

} // namespace

void TDataSet::OpenNested()
{
    FNested.clear();
    // Nested data sets are gathered at any depth of object fields, then opened in field order.
    // FNested is filled before the first Open, so a failure part way leaves SetActive a full list
    // to undo.
    for (const Owned<TField>& field : FFields)
        CollectNested(*field, FNested);
    for (TDataSet* nested : FNested)
        nested->Open();
}

void TDataSet::CloseNested()
{
    for (TDataSet* nested : FNested)
        nested->Close();
    FNested.clear();
}

// Puts the nested data sets on their first record after the outer cursor has moved. Their First
// ends in EndScroll, which carries the move on to the data sets nested in them.
void TDataSet::FollowNested()
{
    for (TDataSet* nested : FNested)
        if (nested->Active())
            nested->First();
}

// Runs before the cursor moves, so a handler that throws keeps the data set on its record.
void TDataSet::BeginScroll()
{
    if (BeforeScroll)
        BeforeScroll(*this);
}

void TDataSet::EndScroll()
{
    // The nested data sets move before the event, so a handler finds them rewound for the new
    // record.
    FollowNested();
    if (AfterScroll)
        AfterScroll(*this);
}

void TDataSet::First()
{
    CheckActive();
    BeginScroll();
    // An empty data set ends up with both flags set. There is no direction check, so a
    // unidirectional data set gets here too.
    FEof = !InternalFirst();
    FBof = true;
    EndScroll();
}

void TDataSet::Next()
{
    CheckActive();
    if (FEof)
        return;
    BeginScroll();
    // Eof is set by the step that fails, not by reaching the last record. With 2 records, the
    // first Next after First lands on record 2 and clears Bof; the second one sets Eof.
    if (InternalNext())
        FBof = false;
    else
        FEof = true;
    EndScroll();
}

void TDataSet::Prior()
{
    CheckActive();
    CheckBiDirectional();
    if (FBof)
        return;
    BeginScroll();
    // Mirrors Next: Bof is set by the step that finds no earlier record, and a step that succeeds
    // clears Eof.
    if (InternalPrior())
        FEof = false;
    else
        FBof = true;
    EndScroll();
}

void TDataSet::Last()
{
    CheckActive();
    CheckBiDirectional();
    BeginScroll();
    // On success both flags are false: the cursor stands on the last record, and it takes a
    // further Next to set Eof.
    FEof = FBof = !InternalLast();
    EndScroll();
}

// Moves up to `distance` records and returns how many it really moved, negative when going back.
// From record 2 of 5, MoveBy(10) returns 3 and sets Eof; MoveBy(-3) returns -1 and sets Bof. The
// whole move makes one pair of scroll events, which also fire when the cursor is already at that
// end and nothing moves.
int TDataSet::MoveBy(int distance)
{
    CheckActive();
    if (distance < 0)
        CheckBiDirectional();
    if (distance == 0)
        return 0;
    BeginScroll();
    int moved = 0;
    if (distance > 0) {
        while (moved < distance && !FEof) {
            if (InternalNext()) {
                ++moved;
                FBof = false;
            } else
                FEof = true;
        }
    } else {
        // Counted in 64 bits: the distance may be the smallest int.
        const std::int64_t wanted = -static_cast<std::int64_t>(distance);
        while (moved < wanted && !FBof) {
            if (InternalPrior()) {
                ++moved;
                FEof = false;
            } else
                FBof = true;
        }
        moved = -moved;
    }
    EndScroll();
    return moved;
}

int TDataSet::RecordCount() const
{
    CheckActive();
    return InternalRecordCount();
}

void TDataSet::Dispose()
{
    // No events while the data set goes: what handles them may be going too.
    if (FActive) {
        // The flag is cleared by hand rather than through SetActive, which would fire BeforeClose
        // and AfterClose.
        FActive = false;
        // A framework exception from closing is swallowed so that the base class's Dispose still
        // runs; other exception types pass through.
        try {
            InternalClose();
        } catch (const Exception&) {
            // The records are dropped either way.
        }
    }
    TComponent::Dispose();
}

} // namespace fw
