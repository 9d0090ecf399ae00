// The save store of the running game: the key-value operations over the one save database.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

namespace engine {

/// Opens the save database on first use at GetDefaultPath() and keeps it open until Close or
/// Engine::Reset. Every operation is safe to call when the database could not be opened: reads
/// find nothing and writes return false.
class Storage {
public:
    /// The persistent data path set by --data-dir when it is not "."; otherwise
    /// $XDG_DATA_HOME/polypod (an absolute XDG_DATA_HOME only), else ~/.local/share/polypod.
    static std::string GetDataDirectory();
    /// GetDataDirectory() + "/save.db".
    static std::string GetDefaultPath();

    static bool HasKey(const std::string& key);
    static std::optional<std::string> Load(const std::string& key);
    static std::string Load(const std::string& key, const std::string& defaultValue);
    static bool Save(const std::string& key, const std::string& value);
    /// All entries in one transaction, in the given order.
    static bool SaveBatch(const std::vector<KeyValueStore::Entry>& entries);
    static bool AppendEvent(const std::string& name);

    /// Called after every write that committed; the web build copies the save folder to the
    /// browser's storage then. Survives Close and Engine::Reset.
    static void SetCommitHook(std::function<void()> hook);

    /// The open store (opening it if needed); the analytics backend and tests reach the events here.
    static KeyValueStore& GetStore();
    /// Closes the database; the next operation opens it again, at the then current path.
    static void Close();
};

}  // namespace engine
