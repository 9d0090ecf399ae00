/*
 * Holds the application-wide settings and requests in a single AppState and reads whole files.
 * ReadFileAsync only queues a request; the read happens inside the next ServiceReads call, on the
 * thread that calls it. Focus changes are queued in the same manner until TakeFocusChanges
 * collects them. The state has no lock, so its callers must keep to one thread.
 */
#include "engine/core/Application.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef POLYPOD_VERSION
#define POLYPOD_VERSION "0.0.0"
#endif

namespace engine {

struct FileReadRequest::State {
    std::string path;
    bool done = false;
    std::string error;
    std::string bytes;
};

// False for a request without a state. GetError and GetBytes have no such check and need one that
// came from ReadFileAsync.
bool FileReadRequest::IsDone() const {
    return m_State && m_State->done;
}
// Also false while the read is pending, so success means IsDone is true and this is false.
bool FileReadRequest::HasError() const {
    return m_State && !m_State->error.empty();
}
const std::string& FileReadRequest::GetError() const {
    return m_State->error;
}
const std::string& FileReadRequest::GetBytes() const {
    return m_State->bytes;
}

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

struct AppState {
    int targetFrameRate = -1;
    bool debugBuild = kDebugBuild;
    std::string contentPath = "content";
    std::string dataPath = ".";
    std::vector<std::string> locales;  // the system's, kept across resets
    std::vector<std::shared_ptr<FileReadRequest::State>> reads;
    std::vector<bool> focusChanges{true};  // the first frame tells behaviours they have focus
    bool focused = true;
    bool quitRequested = false;
};

// Created on first use, so other files' static initialisers can call Application too.
AppState& State() {
    static AppState state;
    return state;
}

void ReadNow(FileReadRequest::State& r) {
    Application::ReadFile(r.path, r.bytes, r.error);
    // Set after a failed read as well, so that whoever waits for the request is released and can
    // look at the error.
    r.done = true;
}

}  // namespace

// bytes is assigned only after a complete read, so a failure leaves the caller's old contents in
// place.
bool Application::ReadFile(const std::string& path, std::string& bytes, std::string& error) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A missing path passes this test on purpose: opening it below then fails and supplies the
    // reason.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = path + ": not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The standard does not require a failed open to set errno, so 0 is reported as a missing
        // file.
        error = path + ": " + std::strerror(errno != 0 ? errno : ENOENT);
        return false;
    }
    std::ostringstream out;
    out << in.rdbuf();
    // The input stream is tested, not out: copying an empty file sets the fail bit on out, yet it
    // is a valid read of zero bytes.
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    bytes = std::move(out).str();
    return true;
}

std::string Application::GetVersion() {
    return POLYPOD_VERSION;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}
int Application::GetTargetFrameRate() {
    return State().targetFrameRate;
}
bool Application::IsDebugBuild() {
    return State().debugBuild;
}
void Application::SetDebugBuild(bool debug) {
    State().debugBuild = debug;
}
void Application::SetContentPath(std::string path) {
    State().contentPath = std::move(path);
}
const std::string& Application::GetContentPath() {
    return State().contentPath;
}
std::string Application::GetStreamingAssetsPath() {
    return State().contentPath + "/StreamingAssets";
}
void Application::SetPersistentDataPath(std::string path) {
    State().dataPath = std::move(path);
}
const std::string& Application::GetPersistentDataPath() {
    return State().dataPath;
}

void Application::SetPreferredLocales(std::vector<std::string> locales) {
    State().locales = std::move(locales);
}
const std::vector<std::string>& Application::GetPreferredLocales() {
    return State().locales;
}

FileReadRequest Application::ReadFileAsync(const std::string& path) {
    auto state = std::make_shared<FileReadRequest::State>();
    state->path = path;
    State().reads.push_back(state);
    return FileReadRequest(state);
}

void Application::ServiceReads() {
    std::vector<std::shared_ptr<FileReadRequest::State>> reads;
    // Takes the whole queue at once, so a request made after this point waits for the next call.
    // Shared ownership lets the caller keep the result after this list is gone.
    reads.swap(State().reads);
    for (auto& r : reads)
        ReadNow(*r);
}

void Application::NotifyFocus(bool focused) {
    State().focused = focused;
    // Every report is kept, so losing and regaining focus within one frame delivers both changes,
    // while IsFocused shows only the latest.
    State().focusChanges.push_back(focused);
}

bool Application::IsFocused() {
    return State().focused;
}
void Application::Quit() {
    State().quitRequested = true;
}
bool Application::IsQuitRequested() {
    return State().quitRequested;
}

std::vector<bool> Application::TakeFocusChanges() {
    std::vector<bool> changes;
    changes.swap(State().focusChanges);
    return changes;
}

// The content path, data path and locales survive. Pending reads are dropped, so their requests
// stay not done, and a debug setting made at run time returns to the build's default.
void Application::Reset() {
    AppState& s = State();
    s.reads.clear();
    s.focusChanges = {true};
    s.focused = true;
    s.quitRequested = false;
    s.targetFrameRate = -1;
    s.debugBuild = kDebugBuild;
}

}  // namespace engine
