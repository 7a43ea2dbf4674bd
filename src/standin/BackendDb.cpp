#include "standin/BackendDb.h"

#include "standin/BackendSecrets.h"

#include <sqlite3.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bm {

namespace {
// Runs at each open, so every statement is IF NOT EXISTS. A table that is already there keeps its
// columns: changing one here does not alter existing files.
const char* const Schema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    display_name TEXT,
    avatar_url TEXT,
    country TEXT,
    credits INTEGER NOT NULL DEFAULT 0,
    created INTEGER NOT NULL,
    last_login INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS identities (
    kind TEXT NOT NULL,
    key TEXT NOT NULL,
    player_id TEXT NOT NULL REFERENCES players(id),
    PRIMARY KEY (kind, key)
);
CREATE TABLE IF NOT EXISTS sessions (
    ticket_hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players(id),
    created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS user_data (
    player_id TEXT NOT NULL REFERENCES players(id),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    permission TEXT NOT NULL,
    updated INTEGER NOT NULL,
    PRIMARY KEY (player_id, key)
);
CREATE TABLE IF NOT EXISTS statistics (
    player_id TEXT NOT NULL REFERENCES players(id),
    name TEXT NOT NULL,
    value INTEGER NOT NULL,
    updated INTEGER NOT NULL,
    PRIMARY KEY (player_id, name)
);
CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (name, value DESC, updated);
CREATE TABLE IF NOT EXISTS social_accounts (
    id TEXT PRIMARY KEY,
    device_hash TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS social_tokens (
    token_hash TEXT PRIMARY KEY,
    social_id TEXT NOT NULL REFERENCES social_accounts(id),
    created INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS data_versions (
    player_id TEXT PRIMARY KEY REFERENCES players(id),
    version INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS function_state (
    player_id TEXT NOT NULL REFERENCES players(id),
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY (player_id, key)
);
)sql";

// The schema's version in the file's header. 0: identities in clear, as the
// first databases kept them; 1: identities hashed.
constexpr int HashedIdentities = 1;

// Call it directly after the failing call, since sqlite3_errmsg describes the connection's latest
// error.
[[noreturn]] void Fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}
} // namespace

SqlStatement::SqlStatement(sqlite3* d, std::string_view sql) : db(d) {
    // The length is passed, so the SQL needs no terminating NUL. With no tail pointer, only the
    // first statement in the text is compiled.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        Fail(db, "prepare");
}

SqlStatement::~SqlStatement() { sqlite3_finalize(stmt); }

void SqlStatement::BindOne(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be bound and be gone before
    // Step.
    if (sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        Fail(db, "bind");
}

void SqlStatement::BindOne(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt, index, value) != SQLITE_OK) Fail(db, "bind");
}

void SqlStatement::BindOne(int index, std::nullptr_t) {
    if (sqlite3_bind_null(stmt, index) != SQLITE_OK) Fail(db, "bind");
}

void SqlStatement::BindOne(int index, const std::optional<std::string>& value) {
    // An empty string that is present stays text; only an absent value becomes NULL.
    if (value)
        BindOne(index, std::string_view(*value));
    else
        BindOne(index, nullptr);
}

bool SqlStatement::Step() {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db, "step");
}

void SqlStatement::Run() {
    while (Step()) {}
}

int64_t SqlStatement::Int(int column) const { return sqlite3_column_int64(stmt, column); }

std::string SqlStatement::Text(int column) const {
    // Fetch the text before its byte count, so that the count is that of the UTF-8 form. The
    // explicit length keeps embedded NUL bytes. NULL reads as an empty string; MaybeText tells the
    // two apart.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

std::optional<std::string> SqlStatement::MaybeText(int column) const {
    if (IsNull(column)) return std::nullopt;
    return Text(column);
}

bool SqlStatement::IsNull(int column) const { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }

BackendDb::BackendDb(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. It carries the message and
        // still has to be closed.
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open the database " + path + ": " + why);
    }
    // Waits up to 2000 ms for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db, 2000);
    // A constructor that throws runs no destructor: a file that opens but is no
    // database must not leave its handle behind.
    try {
        // Foreign key enforcement belongs to the connection, not the file, and cannot be switched
        // inside a transaction, so it is set here at each open.
        Exec("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
        Exec(Schema);
        HashClearIdentities();
    } catch (...) {
        sqlite3_close(db);
        db = nullptr;
        throw;
    }
}

std::string StoredIdentityKey(std::string_view kind, std::string_view key) {
    // Lookups must pass their key through here too, or they miss the stored hash.
    return kind == "social" ? std::string(key) : Sha256Hex(key);
}

void BackendDb::HashClearIdentities() {
    int version = 0;
    {
        // The block finalizes the query, so its read is not still open during the rewrite and the
        // checkpoint.
        SqlStatement q(db, "PRAGMA user_version");
        if (q.Step()) version = static_cast<int>(q.Int(0));
    }
    // Hashing a second time would produce keys that no lookup matches. A new file reads 0, finds
    // no rows to change and is stamped 1.
    if (version >= HashedIdentities) return;
    // The clear texts must not stay behind in freed space or in the journal.
    Exec("PRAGMA secure_delete = ON");
    // The keys and the version commit together, so a failure leaves clear keys with version 0 and
    // the next open can start again.
    InTransaction([&] {
        // Rows are collected first because the update changes the key being scanned, and a changed
        // row could turn up again.
        std::vector<std::pair<std::string, std::string>> clear;
        {
            SqlStatement q(db, "SELECT kind, key FROM identities WHERE kind != 'social'");
            while (q.Step()) clear.emplace_back(q.Text(0), q.Text(1));
        }
        for (const auto& [kind, key] : clear)
            SqlStatement(db, "UPDATE identities SET key = ?1 WHERE kind = ?2 AND key = ?3")
                .Bind(StoredIdentityKey(kind, key), kind, key)
                .Run();
        Exec(("PRAGMA user_version = " + std::to_string(HashedIdentities)).c_str());
    });
    // Must follow the commit: SQLite refuses a checkpoint while this connection has a write
    // transaction open.
    Exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Statements from Query must be gone by now, as sqlite3_close refuses to close a connection that
// still has any.
BackendDb::~BackendDb() { sqlite3_close(db); }

void BackendDb::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database: " + why);
    }
}

void BackendDb::Bracket(const char* begin, const std::function<void()>& fn, const char* undo, const char* end) {
    Exec(begin);
    try {
        fn();
    } catch (...) {
        Exec(undo);
        throw;
    }
    Exec(end);
}

void BackendDb::InTransaction(const std::function<void()>& fn) {
    // The mutex is not recursive, so fn must not call InTransaction again; nested work uses
    // InSavepoint. BEGIN IMMEDIATE takes the write lock before fn runs.
    std::lock_guard guard(lock);
    Bracket("BEGIN IMMEDIATE", fn, "ROLLBACK", "COMMIT");
}

void BackendDb::InSavepoint(const std::function<void()>& fn) {
    // ROLLBACK TO undoes the writes but keeps the savepoint open, hence the RELEASE after it.
    // Nested uses may share the name, since SQLite picks the innermost.
    Bracket("SAVEPOINT step", fn, "ROLLBACK TO step; RELEASE step", "RELEASE step");
}

} // namespace bm
