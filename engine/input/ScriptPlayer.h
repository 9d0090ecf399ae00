// Plays a scripted-input file: feeds pointer, key, focus and quit events through InputFeed, one
// step before each frame, in both the headless and the windowed face.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/ScriptParser.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

enum class ScriptStatus { Running, Finished, Failed };

class ScriptPlayer {
public:
    /// Screen centre of a UI element in pixels (origin bottom-left), or nothing when the object is
    /// not an element on screen. Registered once by the UI module; survives Engine::Reset.
    using ElementLocator = std::function<std::optional<Vector2>(GameObject&)>;
    static void SetElementLocator(ElementLocator locator);
    static bool HasElementLocator();
    /// Where the registered locator puts the object; nothing without a locator or off screen.
    static std::optional<Vector2> LocateElement(GameObject& object);

    /// Process exit code of a run whose script failed (bad line, missing path, waitfor timeout).
    static constexpr int kFailureExitCode = 2;

    /// Loads the script; false (logged, status Failed) when the file is missing or a line is bad.
    bool LoadFile(const std::string& path);
    bool Load(std::string_view text, const std::string& name);

    /// Where `screenshot FILE` goes (the windowed shell's renderer); unset, the command logs that
    /// there is nothing to capture.
    void SetScreenshotHandler(std::function<void(const std::string& file)> handler);

    /// Runs the script up to the next command that needs a frame to pass; call once before each
    /// frame. Commands that feed input (down, move, up, drag steps, key, click) each take a frame,
    /// so a press and a release never fall in the same frame. Returns the status afterwards:
    /// Running means "step a frame and call again".
    ScriptStatus Advance();

    ScriptStatus GetStatus() const { return m_Status; }
    /// 0 while running or finished, kFailureExitCode after a failure.
    int GetExitCode() const { return m_Status == ScriptStatus::Failed ? kFailureExitCode : 0; }
    /// True once `quit` was played.
    bool QuitRequested() const { return m_Quit; }
    const std::string& GetError() const { return m_Error; }
    const std::vector<ScriptCommand>& GetCommands() const { return m_Commands; }

private:
    enum class Step { Next, Frame };
    Step Run(const ScriptCommand& c);
    void Fail(const ScriptCommand& c, const std::string& what);
    Vector2 ToPixels(Vector2 fraction) const;

    std::string m_Name;
    std::vector<ScriptCommand> m_Commands;
    size_t m_Index = 0;
    // Progress of the current command.
    bool m_Started = false;
    int m_Phase = 0;
    double m_StartTime = 0;
    int m_FramesLeft = 0;
    Vector2 m_ClickAt{0.0f};
    Vector2 m_Pointer{0.0f};  // last pixel position fed

    ScriptStatus m_Status = ScriptStatus::Failed;  // nothing loaded yet
    bool m_Quit = false;
    std::string m_Error = "no script loaded";
    std::function<void(const std::string&)> m_Screenshot;
};

}  // namespace engine
