/*
 * Wraps SQLite's C functions, reached through pointers that api() binds on first use, in objects
 * that close and finalize what they hold. Database opens the file and prepares Statements; a
 * Statement takes its bindings, is stepped row by row and read column by column, and can be reset
 * for another round. Failures in opening, preparing, stepping and exec are thrown as DatabaseError
 * with SQLite's own message.
 */
#include "index/sqlite.h"

#include <sqlite3.h>

#include "formats/lazy_library.h"

namespace archive {

namespace {

// SQLite's functions, bound when the first database is opened.
struct SqliteApi {
    decltype(&sqlite3_open_v2) open;
    decltype(&sqlite3_close_v2) close;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_free) free;
    decltype(&sqlite3_prepare_v2) prepare;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_step) step;
    decltype(&sqlite3_reset) reset;
    decltype(&sqlite3_clear_bindings) clearBindings;
    decltype(&sqlite3_bind_int64) bindInt64;
    decltype(&sqlite3_bind_text) bindText;
    decltype(&sqlite3_bind_blob) bindBlob;
    decltype(&sqlite3_bind_null) bindNull;
    decltype(&sqlite3_column_type) columnType;
    decltype(&sqlite3_column_int64) columnInt64;
    decltype(&sqlite3_column_text) columnText;
    decltype(&sqlite3_column_blob) columnBlob;
    decltype(&sqlite3_column_bytes) columnBytes;
    decltype(&sqlite3_busy_timeout) busyTimeout;
    decltype(&sqlite3_last_insert_rowid) lastInsertRowid;
};

bool bindAll(LazyLibrary& lib, SqliteApi& a) {
    return lib.bind(a.open, "sqlite3_open_v2") && lib.bind(a.close, "sqlite3_close_v2") &&
           lib.bind(a.errmsg, "sqlite3_errmsg") && lib.bind(a.exec, "sqlite3_exec") &&
           lib.bind(a.free, "sqlite3_free") && lib.bind(a.prepare, "sqlite3_prepare_v2") &&
           lib.bind(a.finalize, "sqlite3_finalize") && lib.bind(a.step, "sqlite3_step") &&
           lib.bind(a.reset, "sqlite3_reset") && lib.bind(a.clearBindings, "sqlite3_clear_bindings") &&
           lib.bind(a.bindInt64, "sqlite3_bind_int64") && lib.bind(a.bindText, "sqlite3_bind_text") &&
           lib.bind(a.bindBlob, "sqlite3_bind_blob") && lib.bind(a.bindNull, "sqlite3_bind_null") &&
           lib.bind(a.columnType, "sqlite3_column_type") && lib.bind(a.columnInt64, "sqlite3_column_int64") &&
           lib.bind(a.columnText, "sqlite3_column_text") && lib.bind(a.columnBlob, "sqlite3_column_blob") &&
           lib.bind(a.columnBytes, "sqlite3_column_bytes") && lib.bind(a.busyTimeout, "sqlite3_busy_timeout") &&
           lib.bind(a.lastInsertRowid, "sqlite3_last_insert_rowid");
}

// The functions, or a DatabaseError saying why the library is not there.
const SqliteApi& api() {
    static LazyLibrary lib(kSqliteSoname);
    static SqliteApi bound{};
    // Statics are initialised once, even with several threads calling; after a failure `ready`
    // stays false and each later call throws again.
    static const bool ready = bindAll(lib, bound);
    if (!ready) throw DatabaseError("can't load " + std::string(kSqliteSoname) + ", which keeps the index (" + lib.error() + ")");
    return bound;
}

// A wait of this long for another kelmot writing the same index.
constexpr int kBusyMilliseconds = 10000;

}  // namespace

Statement::Statement(Statement&& other) noexcept : db_(other.db_), statement_(other.statement_) {
    // Only one of the two may finalize the statement; the destructor skips a null one.
    other.statement_ = nullptr;
}

Statement::~Statement() {
    if (statement_ != nullptr) api().finalize(statement_);
}

Statement& Statement::bind(int at, std::int64_t value) {
    api().bindInt64(statement_, at, value);
    return *this;
}

Statement& Statement::bind(int at, std::string_view text) {
    // SQLITE_TRANSIENT has SQLite copy the text during the call, so the caller's string may go
    // before step().
    api().bindText(statement_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bind(int at, const std::optional<std::string>& text) {
    return text ? bind(at, std::string_view(*text)) : bindNull(at);
}

Statement& Statement::bindBlob(int at, std::span<const u8> bytes) {
    // An empty blob is still a blob, not NULL.
    static const u8 none = 0;
    api().bindBlob(statement_, at, bytes.empty() ? &none : bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int at) {
    api().bindNull(statement_, at);
    return *this;
}

bool Statement::step() {
    const int status = api().step(statement_);
    if (status == SQLITE_ROW) return true;
    if (status == SQLITE_DONE) return false;
    // The message is copied before the reset, which is itself an SQLite call and may replace it.
    const std::string why = api().errmsg(db_);
    api().reset(statement_);
    throw DatabaseError(why);
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    api().reset(statement_);
    // sqlite3_reset keeps the old bindings; clearing them makes a parameter that is not bound
    // again NULL instead of last round's value.
    api().clearBindings(statement_);
}

bool Statement::isNull(int column) const { return api().columnType(statement_, column) == SQLITE_NULL; }

std::int64_t Statement::integer(int column) const { return api().columnInt64(statement_, column); }

std::string Statement::text(int column) const {
    const auto* chars = reinterpret_cast<const char*>(api().columnText(statement_, column));
    // The length is asked for after the text, since columnText may first convert the value to
    // UTF-8. NULL gives an empty string here; maybeText() tells the two apart.
    return chars == nullptr ? std::string() : std::string(chars, static_cast<std::size_t>(api().columnBytes(statement_, column)));
}

std::optional<std::string> Statement::maybeText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

std::span<const u8> Statement::blob(int column) const {
    // The span points into SQLite's own memory and is good only until the next step(), reset() or
    // the statement's end, so copy what must last. NULL and an empty blob both give an empty span.
    const auto* bytes = static_cast<const u8*>(api().columnBlob(statement_, column));
    return {bytes, bytes == nullptr ? 0 : static_cast<std::size_t>(api().columnBytes(statement_, column))};
}

Database::Database(const std::string& path, Mode mode) : path_(path) {
    const SqliteApi& a = api();
    const int flags = mode == Mode::Write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (a.open(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 usually hands out a handle even when it fails, to carry the message. It
        // must be closed here, after the text is copied, because a constructor that throws gets no
        // destructor call.
        const std::string why = db_ != nullptr ? a.errmsg(db_) : "out of memory";
        a.close(db_);
        db_ = nullptr;
        throw DatabaseError(why);
    }
    a.busyTimeout(db_, kBusyMilliseconds);
}

Database::~Database() {
    // sqlite3_close_v2 allows for statements still alive: the connection is freed once the last of
    // them is finalized.
    if (db_ != nullptr) api().close(db_);
}

void Database::exec(const std::string& sql) {
    char* why = nullptr;
    if (api().exec(db_, sql.c_str(), nullptr, nullptr, &why) == SQLITE_OK) return;
    const std::string message = why != nullptr ? why : api().errmsg(db_);
    // SQLite allocated the message, so SQLite frees it, once copied; null is allowed.
    api().free(why);
    throw DatabaseError(message);
}

Statement Database::prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in `sql` is compiled; the null last argument means the rest is not
    // reported.
    if (api().prepare(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw DatabaseError(api().errmsg(db_));
    return Statement(db_, statement);
}

std::int64_t Database::lastInsertId() const { return api().lastInsertRowid(db_); }

Transaction::~Transaction() {
    if (done_) return;
    // An exception leaving a destructor would end the program.
    try {
        db_.exec("ROLLBACK");
    } catch (const DatabaseError&) {
        // Nothing more to undo: SQLite rolls a failed transaction back itself.
    }
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Set only after COMMIT worked: if exec throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace archive
