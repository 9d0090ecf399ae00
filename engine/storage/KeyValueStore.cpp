#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Why an open attempt failed: an unreadable file is moved aside, anything else (a lock held by
// another process, a missing permission on the folder) must leave the file alone.
enum class OpenResult { Ok, Unreadable, Failed };

bool IsUnreadableCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* insertEvent = nullptr;
    std::string path;
    std::string movedAside;
    std::string lastError;

    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&select, &upsert, &insertEvent}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db != nullptr)
            sqlite3_close(db);
        db = nullptr;
    }

    OpenResult Fail(int code) {
        lastError = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        return IsUnreadableCode(code) ? OpenResult::Unreadable : OpenResult::Failed;
    }

    bool Exec(const char* sql, int* code = nullptr) {
        char* message = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        if (code != nullptr)
            *code = rc;
        if (rc != SQLITE_OK) {
            lastError = message != nullptr ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    // Runs a pragma that answers one text row and returns that text ("" on failure, code set).
    std::string PragmaText(const char* sql, int* code) {
        sqlite3_stmt* stmt = nullptr;
        std::string answer;
        *code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (*code == SQLITE_OK) {
            *code = sqlite3_step(stmt);
            if (*code == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
                *code = SQLITE_OK;
            }
        }
        if (*code != SQLITE_OK)
            lastError = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        return answer;
    }

    OpenResult TryOpen() {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            return Fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);

        // WAL with synchronous=NORMAL: a commit is one append to the log without an fsync; a killed
        // process never loses a committed transaction and never leaves a torn one (only a power
        // cut can drop the last commits, and even then the file stays consistent).
        std::string mode = PragmaText("PRAGMA journal_mode=WAL", &rc);
        if (rc != SQLITE_OK)
            return Fail(rc);
        if (mode != "wal") {
            lastError = "journal mode " + mode + " instead of wal";
            return OpenResult::Failed;
        }
        if (!Exec("PRAGMA synchronous=NORMAL", &rc))
            return Fail(rc);

        std::string check = PragmaText("PRAGMA quick_check", &rc);
        if (rc != SQLITE_OK)
            return Fail(rc);
        if (check != "ok") {
            // The report lists every damaged page; its first line says enough for the log.
            size_t eol = check.find('\n');
            lastError = "quick_check: " + check.substr(0, eol) + (eol != std::string::npos ? " ..." : "");
            return OpenResult::Unreadable;
        }

        if (!Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                  "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time TEXT, name TEXT);",
                  &rc)) {
            return Fail(rc);
        }

        // A database of another shape (a kv table without these columns) is not our save file.
        struct {
            sqlite3_stmt** stmt;
            const char* sql;
        } statements[] = {
            {&select, "SELECT value FROM kv WHERE key = ?1"},
            {&upsert,
             "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
             "excluded.value"},
            {&insertEvent,
             "INSERT INTO events(time, name) VALUES(strftime('%Y-%m-%dT%H:%M:%fZ', 'now'), ?1)"},
        };
        for (auto& s : statements) {
            rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
            if (rc != SQLITE_OK) {
                lastError = sqlite3_errmsg(db);
                return OpenResult::Unreadable;
            }
        }
        return OpenResult::Ok;
    }

    bool MoveAside() {
        namespace fs = std::filesystem;
        std::string target = path + ".unreadable-" + TimeStamp();
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec); ++n)
            target = path + ".unreadable-" + TimeStamp() + "-" + std::to_string(n);
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error("save: cannot move the unreadable database " + path + " aside: " + ec.message());
            return false;
        }
        // The companions belong to the moved file; a fresh database must not pick them up.
        for (const char* suffix : {"-wal", "-shm"}) {
            if (fs::exists(path + suffix, ec))
                fs::rename(path + suffix, target + suffix, ec);
            if (ec) {
                Log::Error("save: cannot move " + path + suffix + " aside: " + ec.message());
                return false;
            }
        }
        movedAside = target;
        return true;
    }

    bool Reset(sqlite3_stmt* stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return true;
    }
};

KeyValueStore::KeyValueStore() : m_Impl(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::Open(const std::string& path) {
    Close();
    Impl& d = *m_Impl;
    d.path = path;
    d.movedAside.clear();

    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    if (ec) {
        Log::Error("save: cannot create the folder " + parent.string() + ": " + ec.message());
        return false;
    }

    OpenResult result = d.TryOpen();
    if (result == OpenResult::Unreadable) {
        std::string reason = d.lastError;
        d.Close();
        if (!d.MoveAside())
            return false;
        Log::Error("save: " + path + " is not a readable database (" + reason + "); kept as " + d.movedAside +
                   ", starting from defaults");
        result = d.TryOpen();
    }
    if (result != OpenResult::Ok) {
        Log::Error("save: cannot open " + path + ": " + d.lastError);
        d.Close();
        return false;
    }
    return true;
}

void KeyValueStore::Close() {
    m_Impl->Close();
}
bool KeyValueStore::IsOpen() const {
    return m_Impl->db != nullptr;
}
const std::string& KeyValueStore::GetPath() const {
    return m_Impl->path;
}
const std::string& KeyValueStore::GetMovedAsidePath() const {
    return m_Impl->movedAside;
}

bool KeyValueStore::HasKey(const std::string& key) {
    return Load(key).has_value();
}

std::optional<std::string> KeyValueStore::Load(const std::string& key) {
    Impl& d = *m_Impl;
    if (d.db == nullptr)
        return std::nullopt;
    sqlite3_bind_text(d.select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> value;
    int rc = sqlite3_step(d.select);
    if (rc == SQLITE_ROW) {
        const char* text = static_cast<const char*>(sqlite3_column_blob(d.select, 0));
        int size = sqlite3_column_bytes(d.select, 0);
        value = std::string(text != nullptr ? text : "", static_cast<size_t>(size));
    } else if (rc != SQLITE_DONE) {
        Log::Error("save: cannot read " + key + ": " + sqlite3_errmsg(d.db));
    }
    d.Reset(d.select);
    return value;
}

std::string KeyValueStore::Load(const std::string& key, const std::string& defaultValue) {
    std::optional<std::string> value = Load(key);
    return value ? *value : defaultValue;
}

bool KeyValueStore::Save(const std::string& key, const std::string& value) {
    return SaveBatch({{key, value}});
}

bool KeyValueStore::SaveBatch(const std::vector<Entry>& entries) {
    Impl& d = *m_Impl;
    if (d.db == nullptr) {
        Log::Error("save: no open database; nothing written");
        return false;
    }
    if (!d.Exec("BEGIN IMMEDIATE")) {
        Log::Error("save: cannot begin a transaction: " + d.lastError);
        return false;
    }
    for (const Entry& e : entries) {
        sqlite3_bind_text(d.upsert, 1, e.first.data(), static_cast<int>(e.first.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(d.upsert, 2, e.second.data(), static_cast<int>(e.second.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(d.upsert);
        d.Reset(d.upsert);
        if (rc != SQLITE_DONE) {
            Log::Error("save: cannot write " + e.first + ": " + sqlite3_errmsg(d.db));
            d.Exec("ROLLBACK");
            return false;
        }
    }
    if (!d.Exec("COMMIT")) {
        Log::Error("save: cannot commit: " + d.lastError);
        d.Exec("ROLLBACK");
        return false;
    }
    return true;
}

bool KeyValueStore::AppendEvent(const std::string& name) {
    Impl& d = *m_Impl;
    if (d.db == nullptr)
        return false;
    sqlite3_bind_text(d.insertEvent, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(d.insertEvent);
    d.Reset(d.insertEvent);
    if (rc != SQLITE_DONE) {
        Log::Error("save: cannot append the event " + name + ": " + sqlite3_errmsg(d.db));
        return false;
    }
    return true;
}

std::vector<std::string> KeyValueStore::GetEventNames() {
    std::vector<std::string> names;
    Impl& d = *m_Impl;
    if (d.db == nullptr)
        return names;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(d.db, "SELECT name FROM events ORDER BY id", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            names.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    return names;
}

bool KeyValueStore::CheckIntegrity() {
    Impl& d = *m_Impl;
    if (d.db == nullptr)
        return false;
    int rc = SQLITE_OK;
    return d.PragmaText("PRAGMA integrity_check", &rc) == "ok" && rc == SQLITE_OK;
}

}  // namespace engine
