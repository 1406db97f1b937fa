#pragma once

// Data access as data-aware controls see it: a data set holds the fields of its current record, each
// field one value of a declared type. BLOB fields hold bytes; memo fields hold 8-bit text and wide memo
// fields UTF-16 text (little endian, without a byte-order mark) in the same bytes.

#include "framework/core/fwString.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwPersistent.h"

#include <cstdint>
#include <vector>

namespace fw {

class TDataSet;
class TStream;

enum TFieldType : std::uint8_t {
    ftUnknown,
    ftString,
    ftWideString,
    ftInteger,
    ftFloat,
    ftBoolean,
    ftMemo,
    ftWideMemo,
    ftBlob,
    ftGraphic
};

/// A field name that the data set does not hold, or a value that does not fit its field.
class EDatabaseError : public Exception {
    using Exception::Exception;
};

/// One value of the current record. Plain fields keep their value as text.
class TField : public TPersistent {
    FW_CLASS(TField, TPersistent)

public:
    TField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType);

    TDataSet* DataSet() const { return FDataSet; }
    const UnicodeString& FieldName() const { return FFieldName; }
    TFieldType DataType() const { return FDataType; }
    /// A BLOB field (of any of the BLOB types).
    virtual bool IsBlob() const { return false; }
    bool IsNull() const { return FIsNull; }
    /// Makes the value null.
    virtual void Clear();

    virtual UnicodeString AsString() const { return FText; }
    virtual void SetAsString(UnicodeView value);

protected:
    bool FIsNull = true;

private:
    TDataSet* FDataSet = nullptr;
    UnicodeString FFieldName;
    TFieldType FDataType = ftUnknown;
    UnicodeString FText;
};

/// A field of bytes. `AsString` reads the bytes as UTF-8, or as UTF-16 in a wide memo field.
class TBlobField : public TField {
    FW_CLASS(TBlobField, TField)

public:
    TBlobField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType = ftBlob);

    bool IsBlob() const override { return true; }
    void Clear() override;
    std::int64_t BlobSize() const { return static_cast<std::int64_t>(FBytes.size()); }
    const RawByteString& Bytes() const { return FBytes; }
    void SetBytes(RawByteString bytes);
    /// Replaces the content by the whole stream, read from its beginning.
    void LoadFromStream(TStream& stream);
    /// Writes the content at the stream's position.
    void SaveToStream(TStream& stream) const;

    UnicodeString AsString() const override;
    void SetAsString(UnicodeView value) override;

private:
    RawByteString FBytes;
};

/// A data set: its fields, in the order they were added, which it owns.
class TDataSet : public TComponent {
    FW_CLASS(TDataSet, TComponent)

public:
    explicit TDataSet(TComponent* owner = nullptr) : TComponent(owner) { }

    /// Adds a field of that name and type: a BLOB field for the BLOB types, a plain field otherwise.
    TField* AddField(UnicodeView fieldName, TFieldType dataType);
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    /// Raises EListError for a bad index.
    TField* Fields(int index) const;
    /// The field of that name (ASCII case ignored), or null.
    TField* FindField(UnicodeView fieldName) const;
    /// Raises EDatabaseError when there is none.
    TField* FieldByName(UnicodeView fieldName) const;

private:
    std::vector<Owned<TField>> FFields;
};

} // namespace fw
