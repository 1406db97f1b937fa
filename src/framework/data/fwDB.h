#pragma once

// Data access as data-aware controls and reports see it. A data set holds fields, each one value of the
// current record in a declared type, and a cursor over its records:
//
//     query->Open();                          // BeforeOpen, AfterOpen; on the first record, or at Eof
//     for (; !query->Eof(); query->Next())    // BeforeScroll and AfterScroll around each move
//         total += query->FieldByName(u"Qty")->AsLargeInt();
//
// Invariants: `Eof` is true when a move forward ran out, and in an empty data set; `Bof` after `First` (and
// opening) and when a move back ran out. Past either end the record before stays current, but for a
// forward-only data set, whose fields are null at Eof.
// A forward-only (unidirectional) data set moves only forward: `Prior`, `Last` and a negative `MoveBy`
// raise, and `First` starts its records again. `RecordCount` is -1 where the count is unknown.
//
// Values come out as `fw::Variant` in the kind of the field's type (an `ftSmallint` is a 16-bit integer, a
// date a date-time); a null field reads as Null, or as 0, "" and false through the typed getters. BLOB
// fields hold bytes; memo fields hold 8-bit text (UTF-8) and wide memo fields UTF-16 text (little endian,
// without a byte-order mark) in the same bytes.

#include "framework/core/fwEvent.h"
#include "framework/core/fwString.h"
#include "framework/core/fwVariant.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwPersistent.h"

#include <cstdint>
#include <vector>

namespace fw {

class TDataSet;
class TDataSource;
class TObjectField;
class TStream;

// The first ten keep the ordinals that they have always had; types are added after them.
FW_ENUM(TFieldType, std::uint8_t, ftUnknown, ftString, ftWideString, ftInteger, ftFloat, ftBoolean, ftMemo, ftWideMemo,
    ftBlob, ftGraphic, ftFixedChar, ftFixedWideChar, ftSmallint, ftWord, ftAutoInc, ftLargeint, ftLongWord, ftShortint,
    ftByte, ftCurrency, ftBCD, ftFMTBcd, ftExtended, ftSingle, ftDate, ftTime, ftDateTime, ftTimeStamp, ftOraTimeStamp,
    ftTimeStampOffset, ftBytes, ftVarBytes, ftTypedBinary, ftFmtMemo, ftADT, ftArray, ftDataSet, ftOraBlob, ftOraClob,
    ftVariant, ftGuid)

/// The kinds whose fields are `TBlobField`s: bytes, memos and pictures.
bool IsBlobFieldType(TFieldType type);
/// The variant kind in which a field of the type gives its value (text for the BLOB types); vkUnassigned
/// for the types that hold any kind (`ftVariant`) or none of their own (object and data-set fields).
TVariantKind FieldValueKind(TFieldType type);

/// A field name that the data set does not hold, an operation that its state does not allow, or a failure
/// of the database beneath it.
class EDatabaseError : public Exception {
    using Exception::Exception;
};

/// One value of the current record. The value lives where the data set keeps it (its record buffer, a
/// statement's row); a data set without records of its own leaves it in the field.
class TField : public TPersistent {
    FW_CLASS(TField, TPersistent)

public:
    TField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType);

    TDataSet* DataSet() const { return FDataSet; }
    const UnicodeString& FieldName() const { return FFieldName; }
    /// The name with those of the object fields that hold it: "Address.City".
    UnicodeString FullName() const;
    TFieldType DataType() const { return FDataType; }
    /// The object field whose subfield this is, or null for a field of the data set itself.
    TObjectField* ParentField() const { return FParentField; }
    /// The position among the data set's (or the parent field's) own fields.
    int Index() const { return FIndex; }
    /// A BLOB field (of any of the BLOB types).
    virtual bool IsBlob() const { return false; }

    bool IsNull() const;
    /// Makes the value null.
    virtual void Clear();

    /// Null for a null field; otherwise the value in the kind of the field's type.
    virtual Variant AsVariant() const;
    /// Stores the value converted to the field's kind (EConvertError or EOverflow when it has no form
    /// there); Unassigned and Null clear the field.
    virtual void SetAsVariant(const Variant& value);

    // Typed reads. A null field gives "", 0, 0.0 and false; other values convert as `Variant` does and
    // raise as it does.

    virtual UnicodeString AsString() const;
    virtual void SetAsString(UnicodeView value);
    std::int32_t AsInteger() const;
    /// The full 64-bit value; an `ftLongWord` gives its whole unsigned value.
    std::int64_t AsLargeInt() const;
    double AsFloat() const;
    TCurrency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;

protected:
    friend class TDataSet;
    friend class TObjectField;

    /// The value that the field itself holds, for a data set that keeps none (`TDataSet::GetFieldValue`).
    Variant FValue = Variant::Null();
    RawByteString FBytes;
    bool FBytesNull = true;

private:
    TDataSet* FDataSet = nullptr;
    TObjectField* FParentField = nullptr;
    int FIndex = -1;
    UnicodeString FFieldName;
    TFieldType FDataType = ftUnknown;
};

/// A field of bytes. `AsString` reads the bytes as UTF-8, or as UTF-16 in a wide memo field; `AsVariant`
/// gives that text.
class TBlobField : public TField {
    FW_CLASS(TBlobField, TField)

public:
    TBlobField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType = ftBlob);

    bool IsBlob() const override { return true; }
    std::int64_t BlobSize() const;
    RawByteString Bytes() const;
    void SetBytes(RawByteString bytes);
    /// Replaces the content by the whole stream, read from its beginning.
    void LoadFromStream(TStream& stream);
    /// Writes the content at the stream's position.
    void SaveToStream(TStream& stream) const;

    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;
    UnicodeString AsString() const override;
    void SetAsString(UnicodeView value) override;
};

/// A field made of subfields, addressed as "Name.Sub" (`ftADT`). Its own value is the subfields' texts
/// joined by ", "; it is null when all of them are.
class TObjectField : public TField {
    FW_CLASS(TObjectField, TField)

public:
    TObjectField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType = ftADT);

    /// Adds a subfield of that name and type, made as `TDataSet::AddField` makes fields.
    TField* AddField(UnicodeView fieldName, TFieldType dataType);
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    /// Raises EListError for a bad index.
    TField* Fields(int index) const;
    /// The subfield of that name (ASCII case ignored), or null.
    TField* FindField(UnicodeView fieldName) const;

    Variant AsVariant() const override;
    void SetAsVariant(const Variant& value) override;
    UnicodeString AsString() const override;
    void SetAsString(UnicodeView value) override;
    void Clear() override;

private:
    std::vector<Owned<TField>> FFields;
};

/// A field whose value is a data set of its own, the details of the current record (`ftDataSet`). The
/// nested data set belongs to the field and follows the parent's cursor.
class TDataSetField : public TObjectField {
    FW_CLASS(TDataSetField, TObjectField)

public:
    TDataSetField(TDataSet* dataSet, UnicodeView fieldName, TFieldType dataType = ftDataSet);

    /// Made by the parent data set (`TDataSet::CreateNestedDataSet`) when the field is added.
    TDataSet* NestedDataSet() const { return FNestedDataSet.get(); }

    /// "(DataSet)"; null when the nested data set has no records.
    Variant AsVariant() const override;
    UnicodeString AsString() const override;

private:
    friend class TDataSet;
    Owned<TDataSet> FNestedDataSet;
};

/// How a data set makes its fields when it opens.
class TFieldOptions : public TPersistent {
    FW_CLASS(TFieldOptions, TPersistent)

public:
    static void Publish(Properties<TFieldOptions>& table);
    void Assign(const TPersistent* source) override;

    /// True: opening makes a field for each column of the data and drops the fields added before.
    /// False: fields added before opening are kept and bound to the columns of their names, and opening
    /// fails when one has no column; without such fields the columns' fields are made as with true.
    bool AutoCreate = true;
};

using TDataSetNotifyEvent = Event<void(TDataSet& DataSet)>;

/// A data set: its fields, in the order they were added, which it owns, and a cursor over its records.
/// This class holds no records: its fields keep what is put in them, and opened it is empty. Descendants
/// supply records through the hooks under "Cursor".
class TDataSet : public TComponent {
    FW_CLASS(TDataSet, TComponent)

public:
    explicit TDataSet(TComponent* owner = nullptr) : TComponent(owner) { }

    // --- Fields

    /// Adds a field of that name and type: a `TBlobField` for the BLOB types, a `TDataSetField` for
    /// `ftDataSet`, a `TObjectField` for `ftADT`, a plain field otherwise.
    TField* AddField(UnicodeView fieldName, TFieldType dataType);
    /// Removes every field; EDatabaseError while the data set is open.
    void ClearFields();
    int FieldCount() const { return static_cast<int>(FFields.size()); }
    /// Raises EListError for a bad index.
    TField* Fields(int index) const;
    /// The field of that name (ASCII case ignored), or a subfield by its full name ("Address.City"); null
    /// when there is none.
    TField* FindField(UnicodeView fieldName) const;
    /// Raises EDatabaseError when there is none.
    TField* FieldByName(UnicodeView fieldName) const;

    const TFieldOptions& FieldOptions() const { return FFieldOptions; }
    /// Copies the options.
    void SetFieldOptions(const TFieldOptions& value) { FFieldOptions.Assign(&value); }

    /// The data set whose `TDataSetField` holds this one, or null.
    TDataSetField* DataSetField() const { return FDataSetField; }

    // --- State

    bool Active() const { return FActive; }
    /// Opens (BeforeOpen, AfterOpen) or closes (BeforeClose, AfterClose) the data set; nothing when it
    /// already is in that state. An event or the data set's own opening may raise, and the data set then
    /// stays closed.
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    /// Records that can only be read forward, once per `First`.
    virtual bool IsUniDirectional() const { return false; }

    // --- Cursor
    // Every move raises EDatabaseError on a closed data set and is framed by BeforeScroll and AfterScroll.

    /// To the first record (for a forward-only data set: its records start again).
    void First();
    /// To the next record; at the last record it sets Eof instead. Nothing, and no events, at Eof.
    void Next();
    /// To the previous record; at the first it sets Bof instead. Nothing, and no events, at Bof.
    /// EDatabaseError when forward-only.
    void Prior();
    /// To the last record, which leaves Eof false unless the data set is empty. EDatabaseError when
    /// forward-only.
    void Last();
    /// Moves by up to `distance` records (back for a negative one) and answers how far it moved, with the
    /// sign of the direction: forward it stops at Eof, back at Bof. EDatabaseError for a negative distance
    /// when forward-only.
    int MoveBy(int distance);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    /// The number of records, or -1 when the data set does not know it without reading them all.
    /// EDatabaseError when closed.
    int RecordCount() const;

    /// A read-only stream over a copy of the BLOB field's content (of the current record), positioned at
    /// 0; writing to it raises EWriteError. EDatabaseError for a field that is not a BLOB field of this
    /// data set.
    Owned<TStream> CreateBlobStream(const TField& field) const;

    // --- Events, raised on the thread that moves the data set

    TDataSetNotifyEvent BeforeOpen;
    TDataSetNotifyEvent AfterOpen;
    TDataSetNotifyEvent BeforeClose;
    TDataSetNotifyEvent AfterClose;
    TDataSetNotifyEvent BeforeScroll;
    TDataSetNotifyEvent AfterScroll;

protected:
    friend class TField;
    friend class TBlobField;
    friend class TObjectField;

    // --- Hooks for descendants. The base keeps the state, the events and the checks; the hooks only
    // read and move. Each move answers whether a record is current afterwards.

    /// Prepares the records and makes or binds the fields; raising keeps the data set closed.
    virtual void InternalOpen() { }
    virtual void InternalClose() { }
    virtual bool InternalFirst() { return false; }
    virtual bool InternalNext() { return false; }
    /// Called only when the data set is not forward-only.
    virtual bool InternalPrior() { return false; }
    /// Called only when the data set is not forward-only.
    virtual bool InternalLast() { return false; }
    virtual int InternalRecordCount() const { return 0; }

    /// The value of the field in the current record. The base reads what the field holds itself.
    virtual Variant GetFieldValue(const TField& field) const;
    /// Whether the field is null in the current record; the base asks `GetFieldValue` or `GetBlobData`.
    virtual bool GetIsNull(const TField& field) const;
    /// Stores a value already converted to the field's kind, or Null. The base stores it in the field.
    virtual void SetFieldValue(TField& field, const Variant& value);
    /// The bytes of a BLOB field in the current record, and whether it is null.
    virtual RawByteString GetBlobData(const TField& field, bool& isNull) const;
    virtual void SetBlobData(TField& field, RawByteString bytes, bool isNull);
    /// Makes the data set that a `TDataSetField` holds; the base makes a `TDataSet`.
    virtual Owned<TDataSet> CreateNestedDataSet();

    /// Made by `AddField` and its object fields' `AddField`; a descendant may make its own field classes.
    virtual Owned<TField> CreateField(UnicodeView fieldName, TFieldType dataType);
    /// Raises EDatabaseError "Cannot perform this operation on a closed dataset".
    void CheckActive() const;
    /// Raises EDatabaseError "Operation not allowed on a unidirectional dataset" when forward-only.
    void CheckBiDirectional() const;

    void Dispose() override;

private:
    void OpenNested();
    void CloseNested();
    void FollowNested();
    void BeginScroll();
    void EndScroll();

    std::vector<TDataSet*> FNested; ///< the data sets of the data-set fields, while open
    std::vector<Owned<TField>> FFields;
    TFieldOptions FFieldOptions;
    TDataSetField* FDataSetField = nullptr;
    bool FActive = false;
    bool FEof = true;
    bool FBof = true;
};

/// A link between a data set and what shows or reads it.
class TDataSource : public TComponent {
    FW_CLASS(TDataSource, TComponent)

public:
    explicit TDataSource(TComponent* owner = nullptr) : TComponent(owner) { }

    static void Publish(Properties<TDataSource>& table);

    /// The data set; forgotten when it goes.
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* value);
    bool Enabled = true;

    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSet* FDataSet = nullptr;
};

} // namespace fw
