#include "framework/data/fwSQLiteDataSet.h"

#include "framework/core/fwDateTime.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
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
    if (SameText(bare, "DATE"))
        return ftDate;
    if (SameText(bare, "TIME"))
        return ftTime;
    if (SameText(bare, "DATETIME") || SameText(bare, "TIMESTAMP"))
        return ftDateTime;
    if (SameText(bare, "BOOLEAN") || SameText(bare, "BOOL"))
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

/// Steps over `c` when it stands at `pos`.
bool Skip(UnicodeView s, std::size_t& pos, char16_t c)
{
    if (pos >= s.size() || s[pos] != c)
        return false;
    ++pos;
    return true;
}

bool ReadTime(UnicodeView s, std::size_t& pos, TDateTime& result)
{
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    if (!ReadDigits(s, pos, 2, hour) || !Skip(s, pos, u':') || !ReadDigits(s, pos, 2, minute))
        return false;
    if (Skip(s, pos, u':')) {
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

/// Our date-time for a day count that runs straight on across day 0, as SQLite's do: before day 0 our
/// whole part counts back while the time of day still runs forward.
TDateTime FromLinear(double value)
{
    const double day = std::floor(value);
    return day < 0 ? day - (value - day) : value;
}

/// ISO 8601 text as SQLite's date functions read it: "YYYY-MM-DD", optionally followed by " HH:MM" (or
/// "T"), seconds and their fraction; or the time alone, on 1 January 2000 (at day 0 for a time field).
/// A time may end in "Z" or in an offset from UTC, "+HH:MM" or "-HH:MM", which is taken off.
bool ParseIsoDateTime(UnicodeView s, TFieldType type, TDateTime& result)
{
    std::size_t pos = 0;
    TDateTime date = 0;
    TDateTime time = 0;
    if (s.size() >= 10 && s[4] == u'-') {
        int year = 0, month = 0, day = 0;
        if (!ReadDigits(s, pos, 4, year) || !Skip(s, pos, u'-') || !ReadDigits(s, pos, 2, month) || !Skip(s, pos, u'-')
            || !ReadDigits(s, pos, 2, day) || !TryEncodeDate(year, month, day, date))
            return false;
        if ((Skip(s, pos, u' ') || Skip(s, pos, u'T')) && !ReadTime(s, pos, time))
            return false;
    } else {
        if (!ReadTime(s, pos, time))
            return false;
        date = type == ftTime ? 0 : EncodeDate(2000, 1, 1);
    }
    double offset = 0;
    if (!Skip(s, pos, u'Z')) {
        const bool west = Skip(s, pos, u'-');
        if (west || Skip(s, pos, u'+')) {
            int hours = 0, minutes = 0;
            if (!ReadDigits(s, pos, 2, hours) || !Skip(s, pos, u':') || !ReadDigits(s, pos, 2, minutes) || hours > 14
                || minutes > 59)
                return false;
            offset = (west ? -1 : 1) * (hours * 60 + minutes) / (24.0 * 60);
        }
    }
    if (pos != s.size())
        return false;
    const double linear = date + time - offset;
    if (!(linear >= MinDateTime && linear < MaxDateTime + 1))
        return false;
    result = FromLinear(linear);
    return true;
}

/// A Julian day number as a date-time; nothing outside the dates that we can hold.
std::optional<TDateTime> DateFromNumber(double julianDay)
{
    const double value = julianDay - JulianDayOfDayZero;
    if (!(value >= MinDateTime && value < MaxDateTime + 1))
        return std::nullopt;
    return FromLinear(value);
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

void detail::SQLiteRelease::operator()(sqlite3* db) const noexcept
{
    // Statements still open keep the connection until they are finalised.
    sqlite3_close_v2(db);
}

void detail::SQLiteRelease::operator()(sqlite3_stmt* statement) const noexcept
{
    sqlite3_finalize(statement);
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
    FErrorMessage = MessageOf(FHandle.get());
    FHandle.reset();
    throw EDatabaseError(UnicodeString(context) + u": " + FErrorMessage);
}

void TSQLiteDatabase::Connect(bool fromImage, ByteView image)
{
    FErrorMessage.clear();
    if (!fromImage) {
        // A connection and its queries are used by one thread at a time, so SQLite need not lock each call.
        const int flags
            = SQLITE_OPEN_NOMUTEX | (FReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(FFileName.string().c_str(), &db, flags, nullptr);
        FHandle.reset(db);
        if (rc != SQLITE_OK)
            Fail(u"Cannot open the database");
    } else {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        FHandle.reset(db);
        if (rc != SQLITE_OK)
            Fail(u"Cannot open the database");
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(std::max<sqlite3_uint64>(image.size(), 1)));
        if (!copy)
            Fail(u"Cannot open the database image");
        std::memcpy(copy, image.data(), image.size());
        const unsigned flags = SQLITE_DESERIALIZE_FREEONCLOSE
            | (FReadOnly ? SQLITE_DESERIALIZE_READONLY : SQLITE_DESERIALIZE_RESIZEABLE);
        const auto size = static_cast<sqlite3_int64>(image.size());
        if (sqlite3_deserialize(FHandle.get(), "main", copy, size, size, flags) != SQLITE_OK)
            Fail(u"Cannot open the database image");
    }
    Configure();
}

void TSQLiteDatabase::Configure()
{
    // The file is outside input: nothing in it or in a query may load code, and its schema is not trusted
    // to call functions with side effects.
    sqlite3_db_config(FHandle.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(FHandle.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(FHandle.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_set_authorizer(FHandle.get(), Authorize, nullptr);
    // SQLite reads the file lazily; reading its schema now tells a damaged file at once.
    if (sqlite3_exec(FHandle.get(), "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(u"Cannot read the database");
}

void TSQLiteDatabase::Disconnect()
{
    const std::vector<TSQLiteQuery*> queries = FQueries;
    for (TSQLiteQuery* query : queries)
        query->Close();
    FHandle.reset();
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
    FHandle.reset();
    TComponent::Dispose();
}

// --- Query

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

void TSQLiteQuery::SetParams(std::vector<Variant> value)
{
    Close();
    FParams = std::move(value);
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
    FStatement.reset();
    FHasRow = false;
    throw EDatabaseError(FErrorMessage);
}

void TSQLiteQuery::Prepare()
{
    sqlite3* db = FDatabase->Handle();
    // SQLite would end the text at a zero and drop what follows unseen.
    if (FSQL.find(u'\0') != UnicodeString::npos)
        Fail(u"The query holds a zero character");
    const RawByteString sql = UnicodeToUtf8(FSQL);
    const char* tail = nullptr;
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), 0, &statement, &tail);
    FStatement.reset(statement);
    if (prepared != SQLITE_OK)
        Fail(MessageOf(db));
    if (!FStatement)
        Fail(u"The query holds no statement");
    // Only blanks and comments may follow the statement.
    sqlite3_stmt* next = nullptr;
    const char* end = sql.data() + sql.size();
    const int rc = sqlite3_prepare_v3(db, tail, static_cast<int>(end - tail), 0, &next, nullptr);
    const std::unique_ptr<sqlite3_stmt, detail::SQLiteRelease> following(next);
    if (rc != SQLITE_OK || following)
        Fail(u"A query is one statement: text follows it");
    if (FDatabase->ReadOnly() && !sqlite3_stmt_readonly(FStatement.get()))
        Fail(u"The database is open read-only: the query must only read");
    BindParams();
}

void TSQLiteQuery::BindParams()
{
    sqlite3_stmt* statement = FStatement.get();
    const int count = std::min(sqlite3_bind_parameter_count(statement), static_cast<int>(FParams.size()));
    for (int i = 0; i < count; ++i) {
        const Variant& value = FParams[static_cast<std::size_t>(i)];
        int rc = SQLITE_OK;
        if (value.IsUnassignedOrNull())
            rc = sqlite3_bind_null(statement, i + 1);
        else if (value.IsBoolean())
            rc = sqlite3_bind_int64(statement, i + 1, value.AsBoolean() ? 1 : 0);
        else if (value.IsInteger())
            rc = sqlite3_bind_int64(statement, i + 1, value.AsInt64());
        else if (value.IsFloat())
            rc = sqlite3_bind_double(statement, i + 1, value.AsDouble());
        else {
            const RawByteString text = UnicodeToUtf8(value.AsString());
            rc = sqlite3_bind_text64(statement, i + 1, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            Fail(MessageOf(FDatabase->Handle()));
    }
}

bool TSQLiteQuery::Step()
{
    // A statement that failed is gone; the query reads again once it is reopened.
    if (!FStatement)
        throw EDatabaseError(u"The query failed before (" + FErrorMessage + u"): close and open it again");
    const int rc = sqlite3_step(FStatement.get());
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
    const int columns = sqlite3_column_count(FStatement.get());
    std::vector<UnicodeString> names;
    names.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        names.push_back(Utf8ToUnicode(sqlite3_column_name(FStatement.get(), c)));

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
            AddField(names[static_cast<std::size_t>(c)], ColumnType(FStatement.get(), c, FHasRow));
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
    FStatement.reset();
    FHasRow = false;
    FRowsRead = 0;
}

bool TSQLiteQuery::InternalFirst()
{
    if (FRowsRead != 1) {
        sqlite3_reset(FStatement.get());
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
    return column < 0 || sqlite3_column_type(FStatement.get(), column) == SQLITE_NULL;
}

Variant TSQLiteQuery::GetFieldValue(const TField& field) const
{
    const int column = FHasRow ? ColumnOf(field) : -1;
    if (column < 0)
        return Variant::Null();
    // The column's value is read once; the value calls do not go through the statement again.
    sqlite3_value* cell = sqlite3_column_value(FStatement.get(), column);
    const TFieldType type = field.DataType();
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: {
        const std::int64_t value = sqlite3_value_int64(cell);
        if (type == ftBoolean)
            return Variant(value != 0);
        if (IsDateType(type))
            if (auto date = DateFromNumber(static_cast<double>(value)))
                return Variant::FromDateTime(*date);
        return Variant(value);
    }
    case SQLITE_FLOAT: {
        const double value = sqlite3_value_double(cell);
        if (IsDateType(type))
            if (auto date = DateFromNumber(value))
                return Variant::FromDateTime(*date);
        return Variant(value);
    }
    case SQLITE_TEXT: {
        const UnicodeView text = DecodeText(cell, FText);
        TDateTime date = 0;
        if (IsDateType(type) && ParseIsoDateTime(text, type, date))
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
    isNull = column < 0 || sqlite3_column_type(FStatement.get(), column) == SQLITE_NULL;
    if (isNull)
        return {};
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(FStatement.get(), column));
    const int size = sqlite3_column_bytes(FStatement.get(), column);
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
