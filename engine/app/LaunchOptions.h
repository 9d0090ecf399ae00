// The polypod binary's development options, parsed once at start-up and readable afterwards (the
// bot reads --autoplay); the game itself reads no options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Screen.h"

namespace engine {

class LaunchOptions {
public:
    bool Headless = false;
    /// Frames to run before exiting; nothing = until quit (or the script's end, headless).
    std::optional<int> Frames;
    std::string ScriptFile;
    std::string DataDir;
    std::string ContentDir;
    std::optional<uint64_t> Seed;
    int Width = 540;  // window size in screen points (headless: the screen in pixels)
    int Height = 960;
    /// A simulated notch and home bar (pixels), to check the layout of phones that have them.
    ScreenInsets SafeArea;
    bool Autoplay = false;
    /// Headless: the fixed length of every frame in seconds, to play at a slow phone's rate.
    float FrameTime = 1.0f / 60.0f;
    /// Development aids on in a release build (Application::IsDebugBuild).
    bool Debug = false;
    /// How well the bot plays, 0 to 1 (1: its best).
    float AutoplaySkill = 1.0f;
    std::string ReportFile;
    bool Help = false;

    struct ParseResult;
    /// Parses the arguments after the program name. An unknown option or a bad value gives an
    /// error naming it.
    static ParseResult Parse(const std::vector<std::string>& args);
    static std::string GetHelpText();

    /// The options of this run (defaults until the binary sets them).
    static const LaunchOptions& Current();
    static void SetCurrent(LaunchOptions options);
};

struct LaunchOptions::ParseResult {
    LaunchOptions options;
    std::string error;
    bool Ok() const { return error.empty(); }
};

}  // namespace engine
