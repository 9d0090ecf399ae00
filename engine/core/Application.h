// The application: version, frame rate, content and data folders, focus and quit, file reads.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A file read that completes at the start of a later frame; a routine can co_await it.
class FileReadRequest {
public:
    bool IsDone() const;
    bool HasError() const;
    /// Why the read failed ("no such file"), empty when it succeeded.
    const std::string& GetError() const;
    /// The file's bytes once done.
    const std::string& GetBytes() const;

    struct State;
    explicit FileReadRequest(std::shared_ptr<State> state) : m_State(std::move(state)) {}

private:
    std::shared_ptr<State> m_State;
};

class Application {
public:
    /// The game's version from the build ("0.1.0").
    static std::string GetVersion();
    static void SetTargetFrameRate(int framesPerSecond);
    static int GetTargetFrameRate();

    /// The content root (scenes, resources, StreamingAssets).
    static void SetContentPath(std::string path);
    static const std::string& GetContentPath();
    static std::string GetStreamingAssetsPath();
    /// Where the saved game lives.
    static void SetPersistentDataPath(std::string path);
    static const std::string& GetPersistentDataPath();

    /// Reads a whole file now. Only a regular file is read: a folder, a device or a pipe at the
    /// path is an error like a missing file. On failure returns false with "PATH: why" in error.
    static bool ReadFile(const std::string& path, std::string& bytes, std::string& error);
    /// Starts reading a file (as ReadFile); the result is there from the next frame on.
    static FileReadRequest ReadFileAsync(const std::string& path);
    /// Completes every pending read; called by the frame loop.
    static void ServiceReads();

    /// The system's preferred locales, most wanted first ("en-US", "zh-CN"); the shells fill it.
    static void SetPreferredLocales(std::vector<std::string> locales);
    static const std::vector<std::string>& GetPreferredLocales();

    /// True in a development build: built without NDEBUG, or run with --debug. Development aids
    /// (debug panels, cheat keys) check it; a release build played as shipped has them off.
    static bool IsDebugBuild();
    static void SetDebugBuild(bool debug);

    /// The shells report focus changes here; behaviours hear them at the end of the frame.
    static void NotifyFocus(bool focused);
    static bool IsFocused();
    /// Asks the shell to stop after this frame.
    static void Quit();
    static bool IsQuitRequested();

    /// The focus changes reported since the last call, oldest first; the frame loop delivers them.
    static std::vector<bool> TakeFocusChanges();
    static void Reset();
};

}  // namespace engine
