#include "framework/data/fwSQLiteDataSet.h"

#include "framework/core/fwDateTime.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#include <unicode/ustring.h>

namespace fw {

namespace {

UnicodeString MessageOf(sqlite3* db)
{
    return Utf8ToUnicode(db ? sqlite3_errmsg(db) : "out of memory");
}

/// Refuses ATTACH: it names a file, which a query's text must not choose.
int Authorize(void*, int action, const char*, const char*, const char*, const char*)
{
    return action == SQLITE_ATTACH ? SQLITE_DENY : SQLITE_OK;
}

// --- Column types

bool DeclaredAs(std::string_view declared, std::string_view name)
{
    return SameText(declared, name);
}

/// A type for the declared type alone, by SQLite's affinity rules.
TFieldType AffinityType(std::string_view declared)
{
    const AnsiString upper = UpperCase(declared);
    if (upper.find("INT") != AnsiString::npos)
        return ftLargeint;
    if (upper.find("CHAR") != AnsiString::npos || upper.find("CLOB") != AnsiString::npos
        || upper.find("TEXT") != AnsiString::npos)
        return ftWideString;
    if (upper.empty() || upper.find("BLOB") != AnsiString::npos)
        return ftBlob;
    return ftFloat;
}

TFieldType ColumnType(sqlite3_stmt* statement, int column, bool hasRow)
{
    const char* decl = sqlite3_column_decltype(statement, column);
    const std::string_view declared = decl ? std::string_view(decl) : std::string_view();
    // Leading and trailing blanks do not change the declared type.
    const AnsiString bare = Trim(declared);
    if (DeclaredAs(bare, "DATE"))
        return ftDate;
    if (DeclaredAs(bare, "TIME"))
        return ftTime;
    if (DeclaredAs(bare, "DATETIME") || DeclaredAs(bare, "TIMESTAMP"))
        return ftDateTime;
    if (DeclaredAs(bare, "BOOLEAN") || DeclaredAs(bare, "BOOL"))
        return ftBoolean;
    switch (hasRow ? sqlite3_column_type(statement, column) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return ftLargeint;
    case SQLITE_FLOAT:
        return ftFloat;
    case SQLITE_TEXT:
        return ftWideString;
    case SQLITE_BLOB:
        return ftBlob;
    default:
        return AffinityType(bare);
    }
}

bool IsDateType(TFieldType type)
{
    return type == ftDate || type == ftTime || type == ftDateTime;
}

// --- Dates, as SQLite's date functions read them

/// The Julian day number of day 0, 30 December 1899 at midnight.
constexpr double JulianDayOfDayZero = 2415018.5;

bool ReadDigits(UnicodeView s, std::size_t& pos, int count, int& value)
{
    value = 0;
    for (int i = 0; i < count; ++i, ++pos) {
        if (pos >= s.size() || s[pos] < u'0' || s[pos] > u'9')
            return false;
        value = value * 10 + (s[pos] - u'0');
    }
    return true;
}

bool ReadTime(UnicodeView s, std::size_t& pos, TDateTime& result)
{
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    if (!ReadDigits(s, pos, 2, hour) || pos >= s.size() || s[pos++] != u':' || !ReadDigits(s, pos, 2, minute))
        return false;
    if (pos < s.size() && s[pos] == u':') {
        ++pos;
        if (!ReadDigits(s, pos, 2, second))
            return false;
        if (pos < s.size() && s[pos] == u'.') {
            ++pos;
            // Milliseconds from the first three digits; further digits only refine what is dropped.
            int scale = 100;
            std::size_t start = pos;
            while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
                if (scale > 0)
                    millisecond += (s[pos] - u'0') * scale;
                scale /= 10;
                ++pos;
            }
            if (pos == start)
                return false;
        }
    }
    return TryEncodeTime(hour, minute, second, millisecond, result);
}

/// ISO 8601 text: "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" (or with "T"), "HH:MM[:SS[.fff]]", each
/// optionally followed by "Z".
bool ParseIsoDateTime(UnicodeView s, TDateTime& result)
{
    std::size_t pos = 0;
    TDateTime date = 0;
    TDateTime time = 0;
    bool hasDate = false;
    if (s.size() >= 10 && s[4] == u'-') {
        int year = 0, month = 0, day = 0;
        if (!ReadDigits(s, pos, 4, year) || s[pos++] != u'-' || !ReadDigits(s, pos, 2, month) || s[pos++] != u'-'
            || !ReadDigits(s, pos, 2, day) || !TryEncodeDate(year, month, day, date))
            return false;
        hasDate = true;
        if (pos < s.size() && (s[pos] == u' ' || s[pos] == u'T'))
            ++pos;
        else if (pos < s.size() && s[pos] != u'Z')
            return false;
    }
    if (pos < s.size() && s[pos] != u'Z' && !ReadTime(s, pos, time))
        return false;
    if (pos < s.size() && s[pos] == u'Z')
        ++pos;
    if (pos != s.size() || (!hasDate && pos == 0))
        return false;
    // Before day 0 the fraction still runs forward from midnight.
    result = date < 0 ? date - time : date + time;
    return true;
}

Variant DateFromNumber(double julianDay)
{
    const double value = julianDay - JulianDayOfDayZero;
    if (!(value >= MinDateTime && value < MaxDateTime + 1))
        return Variant(julianDay);
    // SQLite counts straight on across day 0; before it our day counts back while the time runs forward.
    const double day = std::floor(value);
    return Variant::FromDateTime(day < 0 ? day - (value - day) : value);
}

/// The value's bytes taken as UTF-8, decoded into `buffer` (invalid sequences as U+FFFD), which the view
/// shows.
UnicodeView DecodeText(sqlite3_value* value, UnicodeString& buffer)
{
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
    const int size = sqlite3_value_bytes(value);
    if (!bytes || size <= 0)
        return {};
    // UTF-16 never needs more units than UTF-8 has bytes; SQLite's values stay below 2^31 bytes.
    if (buffer.size() < static_cast<std::size_t>(size))
        buffer.resize(static_cast<std::size_t>(size));
    std::int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(buffer.data(), size, &length, bytes, size, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    return UnicodeView(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace

// --- Connection

TSQLiteDatabase::~TSQLiteDatabase()
{
    if (FHandle)
        sqlite3_close_v2(FHandle);
}

void TSQLiteDatabase::SetFileName(const std::filesystem::path& value)
{
    if (Connected())
        throw EDatabaseError("Cannot change the file of a connected database");
    FFileName = value;
}

void TSQLiteDatabase::SetReadOnly(bool value)
{
    if (Connected())
        throw EDatabaseError("Cannot change the mode of a connected database");
    FReadOnly = value;
}

void TSQLiteDatabase::SetConnected(bool value)
{
    if (value == Connected())
        return;
    if (value)
        Connect(false, {});
    else
        Disconnect();
}

void TSQLiteDatabase::OpenImage(ByteView image)
{
    if (Connected())
        Disconnect();
    Connect(true, image);
}

void TSQLiteDatabase::Fail(UnicodeView context)
{
    FErrorMessage = MessageOf(FHandle);
    if (FHandle) {
        sqlite3_close_v2(FHandle);
        FHandle = nullptr;
    }
    throw EDatabaseError(UnicodeString(context) + u": " + FErrorMessage);
}

void TSQLiteDatabase::Connect(bool fromImage, ByteView image)
{
    FErrorMessage.clear();
    if (!fromImage) {
        // A connection and its queries are used by one thread at a time, so SQLite need not lock each call.
        const int flags
            = SQLITE_OPEN_NOMUTEX | (FReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (sqlite3_open_v2(FFileName.string().c_str(), &FHandle, flags, nullptr) != SQLITE_OK)
            Fail(u"Cannot open the database");
    } else {
        if (sqlite3_open_v2(":memory:", &FHandle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            Fail(u"Cannot open the database");
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(std::max<sqlite3_uint64>(image.size(), 1)));
        if (!copy)
            Fail(u"Cannot open the database image");
        std::memcpy(copy, image.data(), image.size());
        const unsigned flags = SQLITE_DESERIALIZE_FREEONCLOSE
            | (FReadOnly ? SQLITE_DESERIALIZE_READONLY : SQLITE_DESERIALIZE_RESIZEABLE);
        const auto size = static_cast<sqlite3_int64>(image.size());
        if (sqlite3_deserialize(FHandle, "main", copy, size, size, flags) != SQLITE_OK)
            Fail(u"Cannot open the database image");
    }
    Configure();
}

void TSQLiteDatabase::Configure()
{
    // The file is outside input: nothing in it or in a query may load code, and its schema is not trusted
    // to call functions with side effects.
    sqlite3_db_config(FHandle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(FHandle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(FHandle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_set_authorizer(FHandle, Authorize, nullptr);
    // SQLite reads the file lazily; reading its schema now tells a damaged file at once.
    if (sqlite3_exec(FHandle, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(u"Cannot read the database");
}

void TSQLiteDatabase::Disconnect()
{
    const std::vector<TSQLiteQuery*> queries = FQueries;
    for (TSQLiteQuery* query : queries)
        query->Close();
    if (FHandle) {
        sqlite3_close_v2(FHandle);
        FHandle = nullptr;
    }
}

void TSQLiteDatabase::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove)
        std::erase_if(FQueries, [&](const TSQLiteQuery* query) { return query == component; });
    TComponent::Notification(component, operation);
}

void TSQLiteDatabase::Dispose()
{
    // The queries' statements go before the connection.
    const std::vector<TSQLiteQuery*> queries = FQueries;
    for (TSQLiteQuery* query : queries) {
        try {
            query->Close();
        } catch (const Exception&) {
            // A handler refused; the statement is finalised all the same below.
        }
        query->InternalClose();
    }
    if (FHandle) {
        sqlite3_close_v2(FHandle);
        FHandle = nullptr;
    }
    TComponent::Dispose();
}

// --- Query

TSQLiteQuery::~TSQLiteQuery()
{
    if (FStatement)
        sqlite3_finalize(FStatement);
}

void TSQLiteQuery::SetDatabase(TSQLiteDatabase* value)
{
    if (value == FDatabase)
        return;
    Close();
    if (FDatabase) {
        std::erase(FDatabase->FQueries, this);
        FDatabase->RemoveFreeNotification(this);
    }
    FDatabase = value;
    if (FDatabase) {
        FDatabase->FQueries.push_back(this);
        FDatabase->FreeNotification(this);
    }
}

void TSQLiteQuery::SetSQL(UnicodeView value)
{
    Close();
    FSQL = value;
}

void TSQLiteQuery::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component == FDatabase)
        FDatabase = nullptr;
    TDataSet::Notification(component, operation);
}

void TSQLiteQuery::Fail(UnicodeView message)
{
    FErrorMessage = message;
    if (FStatement) {
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
    }
    FHasRow = false;
    throw EDatabaseError(FErrorMessage);
}

void TSQLiteQuery::Prepare()
{
    sqlite3* db = FDatabase->Handle();
    const RawByteString sql = UnicodeToUtf8(FSQL);
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), 0, &FStatement, &tail) != SQLITE_OK)
        Fail(MessageOf(db));
    if (!FStatement)
        Fail(u"The query holds no statement");
    // Only blanks and comments may follow the statement.
    sqlite3_stmt* next = nullptr;
    const char* end = sql.data() + sql.size();
    const int rc = sqlite3_prepare_v3(db, tail, static_cast<int>(end - tail), 0, &next, nullptr);
    if (next)
        sqlite3_finalize(next);
    if (rc != SQLITE_OK || next)
        Fail(u"A query is one statement: text follows it");
    if (FDatabase->ReadOnly() && !sqlite3_stmt_readonly(FStatement))
        Fail(u"The database is open read-only: the query must only read");
}

bool TSQLiteQuery::Step()
{
    const int rc = sqlite3_step(FStatement);
    ++FRowsRead;
    if (rc == SQLITE_ROW)
        return FHasRow = true;
    FHasRow = false;
    if (rc != SQLITE_DONE)
        Fail(MessageOf(FDatabase->Handle()));
    return false;
}

void TSQLiteQuery::MakeFields()
{
    const int columns = sqlite3_column_count(FStatement);
    std::vector<UnicodeString> names;
    for (int c = 0; c < columns; ++c)
        names.push_back(Utf8ToUnicode(sqlite3_column_name(FStatement, c)));

    FColumns.clear();
    if (!FieldOptions().AutoCreate && FieldCount() > 0 && !FFieldsMade) {
        // The host's fields, bound by name.
        for (int i = 0; i < FieldCount(); ++i) {
            const UnicodeString& name = Fields(i)->FieldName();
            auto found
                = std::find_if(names.begin(), names.end(), [&](const UnicodeString& n) { return SameText(n, name); });
            if (found == names.end())
                Fail(u"The query has no column '" + name + u"'");
            FColumns.push_back(static_cast<int>(found - names.begin()));
        }
        return;
    }
    // Fields made for the same columns before stay, so that those who hold them may go on reading.
    bool same = FFieldsMade && FieldCount() == columns;
    for (int c = 0; same && c < columns; ++c)
        same = Fields(c)->FieldName() == names[static_cast<std::size_t>(c)];
    if (!same) {
        ClearFields();
        for (int c = 0; c < columns; ++c)
            AddField(names[static_cast<std::size_t>(c)], ColumnType(FStatement, c, FHasRow));
        FFieldsMade = true;
    }
    for (int c = 0; c < columns; ++c)
        FColumns.push_back(c);
}

void TSQLiteQuery::InternalOpen()
{
    FErrorMessage.clear();
    if (!FDatabase)
        Fail(u"The query has no database");
    if (!FDatabase->Connected()) {
        try {
            FDatabase->Open();
        } catch (const EDatabaseError&) {
            FErrorMessage = FDatabase->ErrorMessage();
            throw;
        }
    }
    Prepare();
    FRowsRead = 0;
    Step();
    MakeFields();
}

void TSQLiteQuery::InternalClose()
{
    if (FStatement) {
        sqlite3_finalize(FStatement);
        FStatement = nullptr;
    }
    FHasRow = false;
    FRowsRead = 0;
}

bool TSQLiteQuery::InternalFirst()
{
    if (FRowsRead != 1) {
        sqlite3_reset(FStatement);
        FRowsRead = 0;
        Step();
    }
    return FHasRow;
}

bool TSQLiteQuery::InternalNext()
{
    return FHasRow && Step();
}

int TSQLiteQuery::ColumnOf(const TField& field) const
{
    if (field.DataSet() != this || field.ParentField())
        return -1;
    const int index = field.Index();
    return index >= 0 && index < static_cast<int>(FColumns.size()) ? FColumns[static_cast<std::size_t>(index)] : -1;
}

bool TSQLiteQuery::GetIsNull(const TField& field) const
{
    const int column = FHasRow ? ColumnOf(field) : -1;
    return column < 0 || sqlite3_column_type(FStatement, column) == SQLITE_NULL;
}

Variant TSQLiteQuery::GetFieldValue(const TField& field) const
{
    const int column = FHasRow ? ColumnOf(field) : -1;
    if (column < 0)
        return Variant::Null();
    // The column's value is read once; the value calls do not go through the statement again.
    sqlite3_value* cell = sqlite3_column_value(FStatement, column);
    const TFieldType type = field.DataType();
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: {
        const std::int64_t value = sqlite3_value_int64(cell);
        if (type == ftBoolean)
            return Variant(value != 0);
        if (IsDateType(type))
            return DateFromNumber(static_cast<double>(value));
        return Variant(value);
    }
    case SQLITE_FLOAT: {
        const double value = sqlite3_value_double(cell);
        if (IsDateType(type))
            return DateFromNumber(value);
        return Variant(value);
    }
    case SQLITE_TEXT: {
        const UnicodeView text = DecodeText(cell, FText);
        TDateTime date = 0;
        if (IsDateType(type) && ParseIsoDateTime(text, date))
            return Variant::FromDateTime(date);
        return Variant(text);
    }
    case SQLITE_BLOB:
        return Variant(DecodeText(cell, FText));
    default:
        return Variant::Null();
    }
}

void TSQLiteQuery::SetFieldValue(TField&, const Variant&)
{
    throw EDatabaseError("The records of a query are read-only");
}

RawByteString TSQLiteQuery::GetBlobData(const TField& field, bool& isNull) const
{
    const int column = FHasRow ? ColumnOf(field) : -1;
    isNull = column < 0 || sqlite3_column_type(FStatement, column) == SQLITE_NULL;
    if (isNull)
        return {};
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(FStatement, column));
    const int size = sqlite3_column_bytes(FStatement, column);
    return bytes ? RawByteString(bytes, static_cast<std::size_t>(size)) : RawByteString();
}

void TSQLiteQuery::SetBlobData(TField&, RawByteString, bool)
{
    throw EDatabaseError("The records of a query are read-only");
}

void TSQLiteQuery::Dispose()
{
    // No events while the query goes: the base closes it quietly.
    if (FDatabase) {
        std::erase(FDatabase->FQueries, this);
        FDatabase->RemoveFreeNotification(this);
        FDatabase = nullptr;
    }
    TDataSet::Dispose();
}

} // namespace fw
