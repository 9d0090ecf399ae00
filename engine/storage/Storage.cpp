/*
 * Routes the key-value calls through one process-wide KeyValueStore that is opened lazily. Opened
 * makes the single open attempt, and the write calls here pass their result on to Committed, which
 * runs the commit hook on success. Close, called directly or from the engine's reset hook, rearms
 * that attempt.
 */
#include "engine/storage/Storage.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct StorageState {
    KeyValueStore store;
    bool tried = false;  // one open attempt per session, so a broken folder logs once, not per call
};

// Registers the reset hook on first use only. The hook's Close comes back through here, where
// hooked is already true.
StorageState& State() {
    static StorageState state;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { Storage::Close(); });
    }
    return state;
}

KeyValueStore& Opened() {
    StorageState& s = State();
    if (!s.tried) {
        s.tried = true;
        s.store.Open(Storage::GetDefaultPath());
    }
    return s.store;
}

std::function<void()>& CommitHook() {
    static std::function<void()> hook;
    return hook;
}

// ok is computed before the call, so the store's write has finished when the hook runs. An empty
// hook is skipped.
bool Committed(bool ok) {
    if (ok && CommitHook())
        CommitHook()();
    return ok;
}

}  // namespace

void Storage::SetCommitHook(std::function<void()> hook) {
    CommitHook() = std::move(hook);
}

std::string Storage::GetDataDirectory() {
    const std::string& persistent = Application::GetPersistentDataPath();
    if (!persistent.empty() && persistent != ".")
        return persistent;
    // XDG says a relative value is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset or empty value also falls through to HOME; /data gives /data/polypod.
    if (xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/polypod";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share/polypod";
    Log::Error("save: neither XDG_DATA_HOME nor HOME is an absolute path; saving in the current folder");
    return ".";
}

std::string Storage::GetDefaultPath() {
    return GetDataDirectory() + "/save.db";
}

bool Storage::HasKey(const std::string& key) {
    return Opened().HasKey(key);
}
std::optional<std::string> Storage::Load(const std::string& key) {
    return Opened().Load(key);
}
std::string Storage::Load(const std::string& key, const std::string& defaultValue) {
    return Opened().Load(key, defaultValue);
}
bool Storage::Save(const std::string& key, const std::string& value) {
    return Committed(Opened().Save(key, value));
}
bool Storage::SaveBatch(const std::vector<KeyValueStore::Entry>& entries) {
    return Committed(Opened().SaveBatch(entries));
}
bool Storage::AppendEvent(const std::string& name) {
    return Committed(Opened().AppendEvent(name));
}
// Writes made directly on the returned store bypass Committed, so they do not run the commit hook.
KeyValueStore& Storage::GetStore() {
    return Opened();
}

void Storage::Close() {
    StorageState& s = State();
    s.store.Close();
    // Cleared even after a failed open, so the next operation gets a new attempt.
    s.tried = false;
}

}  // namespace engine
