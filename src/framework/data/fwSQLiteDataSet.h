#pragma once

// Data sets over SQLite: a connection to one database file (or image) and forward-only queries over it.
//
//     auto db = fw::Make<fw::TSQLiteDatabase>();
//     db->SetFileName("orders.db");               // opened read-only unless ReadOnly is cleared
//     auto query = fw::Make<fw::TSQLiteQuery>();
//     query->SetDatabase(db.get());
//     query->SetSQL(u"SELECT * FROM Orders");
//     query->Open();                              // EDatabaseError with SQLite's message on failure
//
// A query is one statement: text after it other than blanks and comments is refused. ATTACH (which names a
// file) is refused, and extensions never load. On a read-only connection only statements that read are
// run. A query reads forward only, straight from the statement's row; `First` runs the statement again and
// `RecordCount` is -1.
//
// Field types: a column declared DATE, TIME, DATETIME (or TIMESTAMP) or BOOLEAN (or BOOL) gets that type;
// any other column takes the storage class of its value in the first row: INTEGER `ftLargeint`, REAL
// `ftFloat`, TEXT `ftWideString`, BLOB `ftBlob`; a NULL there, or no row, falls back to the declared
// type's affinity (integer, real, text, BLOB or none: `ftLargeint`, `ftFloat`, `ftWideString`, `ftBlob`,
// `ftFloat`). Values keep their own storage class whatever the field's type (SQLite's columns are not
// typed): an INTEGER in an `ftFloat` field reads as the 64-bit integer. Dates are read from ISO 8601 text
// or from a Julian day number, as SQLite's date functions read them; text that is no date (or none from the
// year 1 to 9999) stays text, and such a number stays a number. A BLOB in a field of another type reads as
// its bytes taken as UTF-8. NULL is a null field.
//
// Opening makes the fields from the statement's columns, unless the field options say otherwise. Reopening
// over columns of the same names keeps the fields, so that those who hold them can go on reading.

#include "framework/data/fwDB.h"

#include <filesystem>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fw {

class TSQLiteQuery;

namespace detail {
/// Closes a connection or finalises a statement: the owners of SQLite's handles.
struct SQLiteRelease {
    void operator()(sqlite3* db) const noexcept;
    void operator()(sqlite3_stmt* statement) const noexcept;
};
} // namespace detail

/// A connection to an SQLite database. Opening it reads the file read-only unless `ReadOnly` is false,
/// and never creates one then. A connection and its queries are used by one thread at a time (SQLite
/// does not lock each call for them).
class TSQLiteDatabase : public TComponent {
    FW_CLASS(TSQLiteDatabase, TComponent)

public:
    explicit TSQLiteDatabase(TComponent* owner = nullptr) : TComponent(owner) { }

    const std::filesystem::path& FileName() const { return FFileName; }
    /// EDatabaseError while connected.
    void SetFileName(const std::filesystem::path& value);
    /// True: the file is opened for reading only. False: for reading and writing, created when missing.
    /// EDatabaseError while connected.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);

    bool Connected() const { return FHandle != nullptr; }
    /// Opens the file (EDatabaseError with SQLite's message when it cannot) or closes the connection;
    /// closing first closes the queries over it.
    void SetConnected(bool value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    /// Connects to a copy of a database image held in memory (a file's bytes), read-only unless
    /// `ReadOnly` is false; the file name is not used. EDatabaseError when the image is refused.
    void OpenImage(ByteView image);

    /// SQLite's message for the last failure of this connection or a query over it; empty after success.
    const UnicodeString& ErrorMessage() const { return FErrorMessage; }

    /// The connection, for queries; null when not connected.
    sqlite3* Handle() const { return FHandle.get(); }

    void Notification(TComponent* component, TOperation operation) override;

protected:
    void Dispose() override;

private:
    friend class TSQLiteQuery;
    void Connect(bool fromImage, ByteView image);
    void Configure();
    void Disconnect();
    [[noreturn]] void Fail(UnicodeView context);

    std::filesystem::path FFileName;
    bool FReadOnly = true;
    std::unique_ptr<sqlite3, detail::SQLiteRelease> FHandle;
    UnicodeString FErrorMessage;
    std::vector<TSQLiteQuery*> FQueries;
};

/// A forward-only query over a `TSQLiteDatabase`, which it connects when it opens.
class TSQLiteQuery : public TDataSet {
    FW_CLASS(TSQLiteQuery, TDataSet)

public:
    explicit TSQLiteQuery(TComponent* owner = nullptr) : TDataSet(owner) { }

    /// The connection; forgotten when it goes. Changing it closes the query.
    TSQLiteDatabase* Database() const { return FDatabase; }
    void SetDatabase(TSQLiteDatabase* value);
    const UnicodeString& SQL() const { return FSQL; }
    /// Changing the text closes the query.
    void SetSQL(UnicodeView value);
    /// Values bound in order to the parameters ?1, ?2, ... of the text: a number as a number (a
    /// Boolean as 1 or 0), Null or no value as NULL, anything else as its text. A parameter without a value
    /// is NULL. Changing them closes the query.
    const std::vector<Variant>& Params() const { return FParams; }
    void SetParams(std::vector<Variant> value);

    bool IsUniDirectional() const override { return true; }

    /// SQLite's message for the last failure to open or read the query; empty after success.
    const UnicodeString& ErrorMessage() const { return FErrorMessage; }

    void Notification(TComponent* component, TOperation operation) override;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst() override;
    bool InternalNext() override;
    int InternalRecordCount() const override { return -1; }

    Variant GetFieldValue(const TField& field) const override;
    bool GetIsNull(const TField& field) const override;
    /// EDatabaseError: a query's records are read-only.
    void SetFieldValue(TField& field, const Variant& value) override;
    RawByteString GetBlobData(const TField& field, bool& isNull) const override;
    void SetBlobData(TField& field, RawByteString bytes, bool isNull) override;

    void Dispose() override;

private:
    friend class TSQLiteDatabase;
    void Prepare();
    void BindParams();
    void MakeFields();
    bool Step();
    int ColumnOf(const TField& field) const;
    [[noreturn]] void Fail(UnicodeView message);

    TSQLiteDatabase* FDatabase = nullptr;
    UnicodeString FSQL;
    std::vector<Variant> FParams;
    UnicodeString FErrorMessage;
    std::unique_ptr<sqlite3_stmt, detail::SQLiteRelease> FStatement;
    bool FHasRow = false;
    std::int64_t FRowsRead = 0; ///< rows stepped to since the statement last started
    std::vector<int> FColumns; ///< the statement's column for each field, by field index
    bool FFieldsMade = false; ///< the fields are the columns' own, kept while the columns stay the same
    mutable UnicodeString FText; ///< where texts are decoded before a variant takes them
};

} // namespace fw
