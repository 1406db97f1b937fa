#include "framework/data/fwDB.h"

#include "framework/core/fwList.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

namespace fw {

TField::TField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType)
    : FDataSet(dataSet), FFieldName(fieldName), FDataType(dataType)
{
}

void TField::Clear()
{
    FText.clear();
    FIsNull = true;
}

void TField::SetAsString(UnicodeView value)
{
    FText = value;
    FIsNull = false;
}

TBlobField::TBlobField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType)
    : TField(dataSet, fieldName, dataType)
{
}

void TBlobField::Clear()
{
    FBytes.clear();
    FIsNull = true;
}

void TBlobField::SetBytes(RawByteString bytes)
{
    FBytes = std::move(bytes);
    FIsNull = false;
}

void TBlobField::LoadFromStream(TStream& stream)
{
    stream.SetPosition(0);
    SetBytes(stream.ReadBytes(stream.Size()));
}

void TBlobField::SaveToStream(TStream& stream) const
{
    stream.WriteBytes(FBytes);
}

UnicodeString TBlobField::AsString() const
{
    if (DataType() != ftWideMemo)
        return Utf8ToUnicode(FBytes);
    UnicodeString s(FBytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char16_t>(
            static_cast<unsigned char>(FBytes[2 * i]) | (static_cast<unsigned char>(FBytes[2 * i + 1]) << 8));
    return s;
}

void TBlobField::SetAsString(UnicodeView value)
{
    if (DataType() != ftWideMemo) {
        SetBytes(UnicodeToUtf8(value));
        return;
    }
    RawByteString bytes(value.size() * 2, '\0');
    for (std::size_t i = 0; i < value.size(); ++i) {
        bytes[2 * i] = static_cast<char>(value[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(value[i] >> 8);
    }
    SetBytes(std::move(bytes));
}

TField* TDataSet::AddField(UnicodeView fieldName, TFieldType dataType)
{
    const bool blob = dataType == ftMemo || dataType == ftWideMemo || dataType == ftBlob || dataType == ftGraphic;
    Owned<TField> field
        = blob ? Owned<TField>(Make<TBlobField>(this, fieldName, dataType)) : Make<TField>(this, fieldName, dataType);
    FFields.push_back(std::move(field));
    return FFields.back().get();
}

TField* TDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        detail::RaiseListIndexError(index);
    return FFields[static_cast<std::size_t>(index)].get();
}

TField* TDataSet::FindField(UnicodeView fieldName) const
{
    for (const Owned<TField>& field : FFields)
        if (SameText(field->FieldName(), fieldName))
            return field.get();
    return nullptr;
}

TField* TDataSet::FieldByName(UnicodeView fieldName) const
{
    if (TField* field = FindField(fieldName))
        return field;
    throw EDatabaseError(u"Field '" + UnicodeString(fieldName) + u"' not found");
}

} // namespace fw
