// polypod: the game. Options are for development and testing; the game itself reads none.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/modules/Modules.h"
#include "engine/app/HeadlessShell.h"
#include "engine/app/LaunchOptions.h"
#include "engine/app/ProjectSettings.h"
#include "engine/app/RenderHooks.h"
#ifdef __EMSCRIPTEN__
#include "engine/app/WebShell.h"
#else
#include "engine/app/WindowShell.h"
#endif
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StartupTimeline.h"
#include "engine/input/ScriptPlayer.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFolderLock.h"
#include "game/bot/AutoPlayer.h"

namespace fs = std::filesystem;

namespace {

// Returned for a bad command line, a missing content folder, a data folder that cannot be made and
// a data folder another run holds.
constexpr int kUsageExitCode = 2;

// The content folder the build installs beside the binary.
std::string DefaultContentDir(const char* argv0) {
    // The link to the running binary comes first because argv[0] may be a bare name; that is used
    // only when the link cannot be read.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        exe = fs::path(argv0 != nullptr ? argv0 : "polypod");
    // A binary at /opt/polypod/polypod gives /opt/polypod/content. A bare "polypod" has an empty
    // parent path, so the result becomes ./content.
    fs::path dir = exe.parent_path();
    return ((dir.empty() ? fs::path(".") : dir) / "content").string();
}

// $XDG_DATA_HOME/polypod, else ~/.local/share/polypod, else ./polypod-data.
std::string DefaultDataDir() {
    // Only an absolute path counts: a relative or empty XDG_DATA_HOME falls through to HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return (fs::path(xdg) / "polypod").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return (fs::path(home) / ".local" / "share" / "polypod").string();
    }
    // Relative, so without either variable the save depends on the folder the game is started
    // from.
    return "polypod-data";
}

// The null device draws nothing: headless runs get the frame counts a window would.
engine::RenderHooks MakeRenderHooks(bool null) {
    using engine::Renderer;
    // Only Initialize differs between the two kinds. The other hooks go through the same static
    // Renderer, which works with whichever device was started.
    engine::RenderHooks hooks;
    if (null)
        hooks.Initialize = [] { return Renderer::InitializeNull(); };
    else
        hooks.Initialize = [] { return Renderer::Initialize(); };
    hooks.DrawFrame = [](int width, int height) { Renderer::RenderFrame(width, height); };
    hooks.GetDrawCalls = [] { return Renderer::GetDrawCalls(); };
    hooks.GetCounts = [] {
        const engine::RenderStats& stats = Renderer::GetStats();
        return engine::FrameCounts{stats.drawCalls, stats.batches, stats.triangles};
    };
    hooks.Screenshot = [](const std::string& file) { Renderer::RequestScreenshot(file); };
    hooks.Shutdown = [] { Renderer::Shutdown(); };
    return hooks;
}

}  // namespace

// Settles options and folders first, then the engine's global state, then modules, scene and
// shell. Each later stage reads what an earlier one set, so the early returns all come before any
// scene loads.
int main(int argc, char** argv) {
    engine::StartupTimeline::Mark("main");
    // With argc 0 the range is empty rather than starting past its end; otherwise the program name
    // is skipped.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    engine::LaunchOptions::ParseResult parsed = engine::LaunchOptions::Parse(args);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "polypod: %s\n\n%s", parsed.error.c_str(),
                     engine::LaunchOptions::GetHelpText().c_str());
        return kUsageExitCode;
    }
    engine::LaunchOptions options = parsed.options;
    if (options.Help) {
        std::fputs(engine::LaunchOptions::GetHelpText().c_str(), stdout);
        return 0;
    }

    // Taken before the default is filled in, since afterwards the two cases look alike; it decides
    // whether the error below suggests --content.
    const bool contentGiven = !options.ContentDir.empty();
    if (!contentGiven)
        options.ContentDir = DefaultContentDir(argc > 0 ? argv[0] : nullptr);
    // With an error code the filesystem calls report failure through their results instead of
    // throwing out of main.
    std::error_code ec;
    if (!fs::is_directory(options.ContentDir, ec)) {
        engine::Log::Error("content folder '" + options.ContentDir + "' does not exist" +
                           (contentGiven ? "" : " (give one with --content DIR)"));
        return kUsageExitCode;
    }
    if (options.DataDir.empty())
        options.DataDir = DefaultDataDir();
    // The result of creating is not looked at, because an existing folder is no failure. The check
    // below decides, and it also catches a plain file in the folder's place.
    fs::create_directories(options.DataDir, ec);
    if (!fs::is_directory(options.DataDir, ec)) {
        engine::Log::Error("cannot create the data folder '" + options.DataDir + "'");
        return kUsageExitCode;
    }
    // Two games on one save would overwrite each other's progress: the second one stops here.
    engine::DataFolderLock dataLock;
    // The folder has to exist by now. The lock object is declared outside this if so that it lasts
    // until main returns, not just for the test.
    if (std::string why; !dataLock.Acquire(options.DataDir, why)) {
        engine::Log::Error(why + "; exiting so that neither loses its progress");
        return kUsageExitCode;
    }

    // The options and both paths are published before the modules, the input script and the boot
    // scene are loaded.
    engine::LaunchOptions::SetCurrent(options);
    engine::Application::SetContentPath(options.ContentDir);
    engine::Application::SetPersistentDataPath(options.DataDir);
    if (options.Debug)
        engine::Application::SetDebugBuild(true);
    // Tests whether a seed was given, not its value, so --seed 0 also seeds. It comes before the
    // scene loads, so random draws made during loading follow the seed too.
    if (options.Seed)
        engine::Random::InitState(*options.Seed);

    // Component types must be registered before anything creates them: the bot just below and the
    // boot scene further down.
    polypod::RegisterModules();
    if (options.Autoplay)
        game::AutoPlayer::Create().Skill = options.AutoplaySkill;

    // On the heap: the web build's run outlives main().
    std::unique_ptr<engine::ScriptPlayer> player;
    // Without a script the player stays null, and the shells are handed that null. A script that
    // fails to load ends the run here with the player's own exit code.
    if (!options.ScriptFile.empty()) {
        player = std::make_unique<engine::ScriptPlayer>();
        if (!player->LoadFile(options.ScriptFile))
            return player->GetExitCode();
    }

    // The boot scene's name comes from the project settings in the content folder, so another
    // --content can start another scene.
    const engine::ProjectSettings project = engine::ProjectSettings::Load(options.ContentDir);
    engine::SceneManager::LoadScene(project.GetBootScene());

    if (options.Headless) {
        // Counting costs the frame builder's time; only a report asks for it.
        const engine::RenderHooks counter = MakeRenderHooks(true);
        // Both pointers are only lent: player and counter stay alive in main until Run returns.
        // Without a report file the hooks are null and no frames are built for counting.
        return engine::HeadlessShell::Run(options, player.get(),
                                          options.ReportFile.empty() ? nullptr : &counter);
    }
#ifdef __EMSCRIPTEN__
    // Ownership moves into the shell, because the player must survive main's return.
    return engine::WebShell::Run(options, std::move(player), MakeRenderHooks(false));
#else
    // The player is lent here, as main still owns it when Run comes back.
    return engine::WindowShell::Run(options, player.get(), MakeRenderHooks(false));
#endif
}
