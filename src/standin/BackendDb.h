#pragma once
// The local back end's database: one SQLite file, the schema, and statements
// whose values are always bound parameters, never spliced into the SQL text.
// One connection, used by one call at a time; each call runs in one transaction.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace bm {

class SqlStatement {
public:
    SqlStatement(sqlite3* db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    /// Binds the parameters ?1, ?2, ... in order.
    template <typename... A>
    SqlStatement& Bind(const A&... values) {
        int index = 1;
        (BindOne(index++, values), ...);
        return *this;
    }
    /// Steps once: true while there is a row to read.
    bool Step();
    /// Steps to the end, for statements that return no rows.
    void Run();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    std::optional<std::string> MaybeText(int column) const;
    bool IsNull(int column) const;

private:
    void BindOne(int index, std::string_view value);
    void BindOne(int index, const std::string& value) { BindOne(index, std::string_view(value)); }
    void BindOne(int index, const char* value) { BindOne(index, std::string_view(value)); }
    void BindOne(int index, int64_t value);
    void BindOne(int index, int value) { BindOne(index, static_cast<int64_t>(value)); }
    void BindOne(int index, std::nullptr_t);
    void BindOne(int index, const std::optional<std::string>& value);
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

/// The key an identity is stored under. A custom id or a device id logs into
/// the account, so only its hash is kept, as with session tickets; a social
/// account's id names a row of its own table and is kept as it is.
std::string StoredIdentityKey(std::string_view kind, std::string_view key);

class BackendDb {
public:
    /// Opens (or creates) the file and brings the schema up to date, hashing
    /// the identities of a database that holds them in clear.
    explicit BackendDb(const std::string& path);
    ~BackendDb();
    BackendDb(const BackendDb&) = delete;
    BackendDb& operator=(const BackendDb&) = delete;

    SqlStatement Query(std::string_view sql) { return SqlStatement(db, sql); }

    /// Runs fn inside one transaction, alone on the connection: committed when
    /// fn returns, rolled back when it throws (and the exception passes on).
    void InTransaction(const std::function<void()>& fn);
    /// Inside a transaction: undoes what fn wrote when it throws.
    void InSavepoint(const std::function<void()>& fn);

private:
    void Exec(const char* sql);
    void HashClearIdentities();
    /// Runs `begin`, fn, then `end`; when fn throws, `undo` instead of `end`, and the exception passes on.
    void Bracket(const char* begin, const std::function<void()>& fn, const char* undo, const char* end);
    sqlite3* db = nullptr;
    std::mutex lock;
};

} // namespace bm
