// One SQLite save file: a key-value table of JSON texts and an append-only table of design events.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    using Entry = std::pair<std::string, std::string>;

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// Opens (or creates) the database at path and marks it as ours (application_id, user_version).
    /// Before anything is written, the file is checked: one that is not a readable database is
    /// renamed to "<path>.unreadable-<time>", another program's database (or a newer version's) to
    /// "<path>.foreign-<time>", both untouched, with their -wal/-shm companions, and a fresh store
    /// is made in its place. One that fails the full integrity check has its rows read first, is
    /// renamed to "<path>.damaged-<time>" as it was, and what could be read is written into the
    /// fresh store. One error line says what was found and what was kept. False when no database
    /// could be opened at all.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    const std::string& GetPath() const;
    /// Where the last Open moved an unreadable file, empty if it did not.
    const std::string& GetMovedAsidePath() const;

    bool HasKey(const std::string& key);
    /// The stored text, or nothing when the key is absent (or the store is closed). A key whose row
    /// cannot be read is logged and, for the rest of the session, left out of every write, so a
    /// fallback never replaces a record that may still be on disk.
    std::optional<std::string> Load(const std::string& key);
    std::string Load(const std::string& key, const std::string& defaultValue);
    /// Writes one value in its own transaction; false (with an error line) when it did not commit.
    bool Save(const std::string& key, const std::string& value);
    /// Writes every entry, in order, in one transaction: all of them or none (keys that could not
    /// be read are left out).
    bool SaveBatch(const std::vector<Entry>& entries);
    /// Appends a design event stamped with the current UTC time.
    bool AppendEvent(const std::string& name);
    /// The event names in the order they were appended.
    std::vector<std::string> GetEventNames();
    /// True when SQLite's integrity check reports "ok".
    bool CheckIntegrity();

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
