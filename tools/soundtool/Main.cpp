// soundtool: renders every effect and music loop of the sound bank to "<name>.wav" in the output
// folder, then touches "rendered.stamp" for the build. Exit code 1 on a bad bank or a write error.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/MusicSynth.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"

namespace fs = std::filesystem;

namespace {

// Returns the exit code as well, so main can end with it directly; 2 marks a wrong command line,
// apart from 1 for a failed run.
int Usage() {
    std::fputs("usage: soundtool --bank FILE --out DIR\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string bankPath, outDir;
    // Steps over flag and value pairs. An unknown flag stops the run, while a last flag with no
    // value is skipped and leaves its path empty for the check below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--bank")
            bankPath = argv[i + 1];
        else if (flag == "--out")
            outDir = argv[i + 1];
        else
            return Usage();
    }
    if (bankPath.empty() || outDir.empty())
        return Usage();
    std::string error;
    std::optional<engine::SoundBank> bank = engine::SoundBank::LoadFile(bankPath, &error);
    if (!bank) {
        std::fprintf(stderr, "soundtool: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // Shared by both loops, so effects and music land in the same folder at the bank's sample
    // rate. It reports the failing path itself, and callers just need to exit on false.
    auto write = [&](const std::string& name, const std::vector<float>& samples) {
        const std::string path = (fs::path(outDir) / (name + ".wav")).string();
        if (!engine::WriteWav(path, samples, bank->SampleRate)) {
            std::fprintf(stderr, "soundtool: cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    };
    for (const auto& [name, effect] : bank->Effects) {
        if (!write(name, engine::RenderEffect(effect, bank->SampleRate)))
            return 1;
    }
    for (const auto& [name, music] : bank->Music) {
        // Music also needs the bank's drum kit, which all loops share.
        if (!write(name, engine::RenderMusic(music, bank->DrumKit, bank->SampleRate)))
            return 1;
    }
    // Comes after both loops because a failed render returns early, which leaves any earlier stamp
    // untouched.
    std::ofstream((fs::path(outDir) / "rendered.stamp").string(), std::ios::trunc)
        << bank->Effects.size() << " effects, " << bank->Music.size() << " loops\n";
    std::printf("soundtool: %zu effects and %zu music loops\n", bank->Effects.size(), bank->Music.size());
    return 0;
}
