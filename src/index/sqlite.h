// The archive index's database: SQLite (Debian's libsqlite3), opened with
// dlopen the first time an index is read or written, so that a run without
// an index never loads it. A database and its statements are owned
// values; whatever SQLite refuses comes back as a DatabaseError, whose
// text says what and where.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace archive {

// Debian's libsqlite3-0.
inline constexpr const char* kSqliteSoname = "libsqlite3.so.0";

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1, as in SQL's ?1.
    Statement& bind(int at, std::int64_t value);
    Statement& bind(int at, std::string_view text);
    Statement& bind(int at, const char* text) { return bind(at, std::string_view(text)); }
    Statement& bind(int at, const std::string& text) { return bind(at, std::string_view(text)); }
    Statement& bind(int at, const std::optional<std::string>& text);
    Statement& bindBlob(int at, std::span<const u8> bytes);
    Statement& bindNull(int at);

    // The next row (true) or the end (false).
    bool step();
    // Runs it to the end, its rows let go; then ready to bind and run again.
    void run();
    void reset();

    // Columns count from 0.
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::string text(int column) const;
    std::optional<std::string> maybeText(int column) const;
    std::span<const u8> blob(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

class Database {
public:
    enum class Mode { Read, Write };
    // Opens (for Write: creates when missing) the database at `path`;
    // DatabaseError when the library or the file cannot be opened.
    Database(const std::string& path, Mode mode);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Runs statements that take no parameters and give no rows.
    void exec(const std::string& sql);
    Statement prepare(std::string_view sql);
    std::int64_t lastInsertId() const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    sqlite3* db_ = nullptr;
};


// A transaction: committed by commit(), rolled back when left otherwise.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace archive
