#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Why an open attempt failed: an unreadable file, another program's database and a damaged save are
// moved aside (the damaged one after its rows were read); anything else (a lock held by another
// process, a missing permission on the folder) must leave the file alone.
enum class OpenResult { Ok, Unreadable, Foreign, Damaged, Failed };

// Marks the file as a Polypod save ("Poly") and names the layout of its tables.
constexpr int kApplicationId = 0x506F6C79;
constexpr int kSchemaVersion = 1;

// What a save may hold before it was marked: the two tables and the key's unique index.
bool IsOwnSchemaEntry(const std::string& type, const std::string& name) {
    return (type == "table" && (name == "kv" || name == "events")) ||
           (type == "index" && name == "sqlite_autoindex_kv_1");
}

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
    // The mark CheckOwnership found: a save that already carries it is opened without a write.
    bool marked = false;
    // Keys whose stored row could not be read this session: writing them would replace a record
    // that may still be on disk with whatever the game fell back to.
    std::set<std::string> unreadKeys;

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

    int PragmaInt(const char* sql, int* code) {
        std::string text = PragmaText(sql, code);
        return *code == SQLITE_OK ? std::atoi(text.c_str()) : 0;
    }

    // The column names of a table, comma-separated ("" when it does not exist).
    std::string Columns(const char* table) {
        std::string sql = std::string("SELECT group_concat(name) FROM pragma_table_info('") + table + "')";
        int rc = SQLITE_OK;
        return PragmaText(sql.c_str(), &rc);
    }

    // Decides, before anything is written, whether the file is ours. A file written by this game
    // carries its mark; one from before the mark is recognised by holding nothing but our tables.
    OpenResult CheckOwnership() {
        int rc = SQLITE_OK;
        int appId = PragmaInt("PRAGMA application_id", &rc);
        if (rc != SQLITE_OK)
            return Fail(rc);
        int version = PragmaInt("PRAGMA user_version", &rc);
        if (rc != SQLITE_OK)
            return Fail(rc);
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr);
        if (rc != SQLITE_OK)
            return Fail(rc);
        std::string others;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            auto text = [&](int i) {
                const unsigned char* t = sqlite3_column_text(stmt, i);
                return std::string(t != nullptr ? reinterpret_cast<const char*>(t) : "");
            };
            if (!IsOwnSchemaEntry(text(0), text(1)))
                others += (others.empty() ? "" : ", ") + text(1);
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            return Fail(rc);
        if (appId != 0 && appId != kApplicationId) {
            lastError = "application_id " + std::to_string(appId) + " belongs to another program";
            return OpenResult::Foreign;
        }
        if (version > kSchemaVersion) {
            lastError = "written by a newer version (schema " + std::to_string(version) + ")";
            return OpenResult::Foreign;
        }
        if (!others.empty()) {
            lastError = "holds tables that are not ours (" + others + ")";
            return OpenResult::Foreign;
        }
        std::string kv = Columns("kv"), events = Columns("events");
        if ((!kv.empty() && kv != "key,value") || (!events.empty() && events != "id,time,name")) {
            lastError = "its tables have other columns (kv: " + kv + "; events: " + events + ")";
            return OpenResult::Foreign;
        }
        marked = appId == kApplicationId && version == kSchemaVersion && !kv.empty() && !events.empty();
        return OpenResult::Ok;
    }

    // One transaction: on a fresh file the first write creates the log and syncs its header, and
    // each further commit would be one more append before the first record is even written.
    bool MarkAndCreateTables(int* code) {
        const std::string sql = "BEGIN IMMEDIATE; PRAGMA application_id=" + std::to_string(kApplicationId) +
                                "; PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                "; CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                                "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time TEXT, name "
                                "TEXT); COMMIT";
        if (Exec(sql.c_str(), code))
            return true;
        std::string error = lastError;
        Exec("ROLLBACK");
        lastError = error;
        return false;
    }

    OpenResult TryOpen() {
        marked = false;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK)
            return Fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // Until the file is known to be ours and sound, closing must not fold a -wal into it: a
        // file that is moved aside is kept exactly as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        OpenResult owner = CheckOwnership();
        if (owner != OpenResult::Ok)
            return owner;

        // The full check, not the quick one: a damaged key index passes the quick check and then
        // hides a record that is still in the table. The save is small, so this costs little.
        std::string check = PragmaText("PRAGMA integrity_check", &rc);
        if (rc != SQLITE_OK)
            return Fail(rc);
        if (check != "ok") {
            lastError = "integrity_check: " + check;
            return OpenResult::Damaged;
        }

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
        if (!marked && !MarkAndCreateTables(&rc))
            return Fail(rc);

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
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return OpenResult::Ok;
    }

    struct Salvage {
        std::vector<Entry> entries;
        std::vector<std::pair<std::string, std::string>> events;  // time, name
        int duplicates = 0;
        bool complete = true;
    };

    // Reads what rows a damaged file still gives, scanning the tables themselves rather than the
    // key index (the index may be the damaged part). For a key found twice the older row wins.
    Salvage ReadRows() {
        Salvage out;
        std::set<std::string> seen;
        auto scan = [&](const char* sql, auto&& row) {
            sqlite3_stmt* stmt = nullptr;
            int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                auto text = [&](int i) {
                    const char* t = static_cast<const char*>(sqlite3_column_blob(stmt, i));
                    return std::string(t != nullptr ? t : "",
                                       static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
                };
                row(text);
                rc = SQLITE_OK;
            }
            if (rc != SQLITE_DONE)
                out.complete = false;
            sqlite3_finalize(stmt);
        };
        scan("SELECT key, value FROM kv NOT INDEXED ORDER BY rowid", [&](auto&& text) {
            std::string key = text(0);
            if (!seen.insert(key).second) {
                ++out.duplicates;
                return;
            }
            out.entries.emplace_back(std::move(key), text(1));
        });
        scan("SELECT time, name FROM events ORDER BY id",
             [&](auto&& text) { out.events.emplace_back(text(0), text(1)); });
        return out;
    }

    bool WriteSalvage(const Salvage& rows) {
        if (!Exec("BEGIN IMMEDIATE"))
            return false;
        bool ok = true;
        for (const Entry& e : rows.entries) {
            sqlite3_bind_text(upsert, 1, e.first.data(), static_cast<int>(e.first.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(upsert, 2, e.second.data(), static_cast<int>(e.second.size()),
                              SQLITE_TRANSIENT);
            ok = ok && sqlite3_step(upsert) == SQLITE_DONE;
            Reset(upsert);
        }
        sqlite3_stmt* stmt = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "INSERT INTO events(time, name) VALUES(?1, ?2)", -1, &stmt,
                                      nullptr) == SQLITE_OK;
        for (const auto& [time, name] : rows.events) {
            if (!ok)
                break;
            sqlite3_bind_text(stmt, 1, time.data(), static_cast<int>(time.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(stmt) == SQLITE_DONE;
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        if (ok && Exec("COMMIT"))
            return true;
        Exec("ROLLBACK");
        return false;
    }

    bool MoveAside(const char* tag) {
        namespace fs = std::filesystem;
        std::string stem = path + "." + tag + "-" + TimeStamp();
        std::string target = stem;
        std::error_code ec;
        for (int n = 2; fs::exists(target, ec); ++n)
            target = stem + "-" + std::to_string(n);
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error("save: cannot move " + path + " aside: " + ec.message());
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

    // A damaged save: its rows are read first, the file is then kept aside as it was found, and
    // what could be read goes into a fresh store, so no record the file still held is replaced by
    // a default.
    OpenResult Recover() {
        std::string finding = lastError;
        const std::string header = "*** in database main ***\n";
        if (size_t at = finding.find(header); at != std::string::npos)
            finding.erase(at, header.size());
        size_t eol = finding.find('\n');  // the report lists every fault; the first says enough
        if (eol != std::string::npos)
            finding = finding.substr(0, eol) + " ...";
        Salvage rows = ReadRows();
        Close();
        if (!MoveAside("damaged"))
            return OpenResult::Failed;
        OpenResult result = TryOpen();
        if (result != OpenResult::Ok)
            return result;
        std::string outcome;
        if (!WriteSalvage(rows)) {
            outcome = "its records could not be written back, starting from defaults";
        } else if (rows.entries.empty()) {
            outcome = "no record could be read, starting from defaults";
        } else {
            outcome = "recovered " + std::to_string(rows.entries.size()) + " records (";
            for (size_t i = 0; i < rows.entries.size(); ++i)
                outcome += (i > 0 ? ", " : "") + rows.entries[i].first;
            outcome += ")";
            if (!rows.complete)
                outcome += ", the rest was unreadable";
            if (rows.duplicates > 0)
                outcome += ", dropped " + std::to_string(rows.duplicates) + " later duplicates";
        }
        Log::Error("save: " + path + " failed its check (" + finding + "); the original is kept as " +
                   movedAside + "; " + outcome);
        return OpenResult::Ok;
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

    d.unreadKeys.clear();
    OpenResult result = d.TryOpen();
    if (result == OpenResult::Unreadable || result == OpenResult::Foreign) {
        std::string reason = d.lastError;
        d.Close();
        if (!d.MoveAside(result == OpenResult::Foreign ? "foreign" : "unreadable"))
            return false;
        Log::Error(
            "save: " + path +
            (result == OpenResult::Foreign ? " is not a Polypod save (" : " is not a readable database (") +
            reason + "); kept as " + d.movedAside + ", starting from defaults");
        result = d.TryOpen();
    } else if (result == OpenResult::Damaged) {
        result = d.Recover();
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
        Log::Error("save: cannot read " + key + ": " + sqlite3_errmsg(d.db) +
                   "; it will not be written over");
        d.unreadKeys.insert(key);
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
        if (d.unreadKeys.count(e.first) != 0)
            continue;  // logged when the read failed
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
