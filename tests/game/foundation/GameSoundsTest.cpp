// The game's sounds against the shipped bank: every name the game plays exists, gates ring by
// their number, and the files the build rendered are what the generator makes of the bank now.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/MusicSynth.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"
#include "game/foundation/GameSounds.h"

namespace game {
namespace {

const std::string kContent = POLYPOD_CONTENT_DIR;

engine::SoundBank ShippedBank() {
    std::string error;
    std::optional<engine::SoundBank> bank =
        engine::SoundBank::LoadFile(kContent + "/" + engine::SoundBank::kPath, &error);
    // A bank that fails to load is reported with its error, and an empty one is returned so that
    // the caller can carry on; its lookups then fail as well.
    if (!bank)
        ADD_FAILURE() << error;
    return bank ? *bank : engine::SoundBank();
}

// Reads in binary mode, so no line-end translation alters the bytes. A file that can't be opened
// gives an empty string, which then differs from the rendered sound.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(GameSoundsTest, EveryEffectTheGamePlaysIsInTheShippedBank) {
    const engine::SoundBank bank = ShippedBank();
    for (const std::string& name : GameSounds::All())
        EXPECT_NE(bank.FindEffect(name), nullptr) << name;
    // The button sounds are named by the bank itself, so these two check that it agrees with its
    // own effects.
    EXPECT_NE(bank.FindEffect(bank.ButtonClick), nullptr);
    EXPECT_NE(bank.FindEffect(bank.ButtonRefused), nullptr);
    for (const char* scene : {"S1", "S2", "S3", "S4", "S5", "Play"})
        EXPECT_NE(bank.FindMusicForScene(scene), nullptr) << scene << " has no music";
}

TEST(GameSoundsTest, AGateRingsHigherTheMoreItAddsAndLowerTheMoreItTakes) {
    struct Case {
        float value;
        float semitones;
    };
    // Each doubling of the size adds 3 semitones, up to 12: 10 gives 3 * log2(10) = 9.966, and 200
    // is held at 12. Negative values mirror this downwards, and sizes of 1 or less leave the pitch
    // alone.
    for (const Case c : {Case{1, 0}, Case{2, 3}, Case{4, 6}, Case{10, 9.966f}, Case{16, 12}, Case{200, 12},
                         Case{-1, 0}, Case{-2, -3}, Case{-50, -12}, Case{0, 0}, Case{0.5f, 0}}) {
        EXPECT_NEAR(12.0f * std::log2(GameSounds::GatePitch(c.value)), c.semitones, 1e-3f) << c.value;
    }
}

TEST(GameSoundsTest, TheRenderedFilesAreWhatTheGeneratorMakesOfTheBank) {
    const engine::SoundBank bank = ShippedBank();
    const std::string folder = kContent + "/" + engine::SoundBank::kRenderedFolder + "/";
    for (const auto& [name, effect] : bank.Effects) {
        // Compared byte for byte, so rendering must give the same result on every run. EXPECT_TRUE
        // keeps the sound data out of the failure message.
        EXPECT_TRUE(FileBytes(folder + name + ".wav") ==
                    engine::EncodeWav(engine::RenderEffect(effect, bank.SampleRate), bank.SampleRate))
            << name << ".wav is stale or missing";
    }
    for (const auto& [name, music] : bank.Music) {
        const std::vector<float> loop = engine::RenderMusic(music, bank.DrumKit, bank.SampleRate);
        EXPECT_TRUE(FileBytes(folder + name + ".wav") == engine::EncodeWav(loop, bank.SampleRate))
            << name << ".wav is stale or missing";
        // One sample per step of the rate, so the count divided by the rate is the loop's length;
        // the cast keeps the fraction.
        const double seconds = static_cast<double>(loop.size()) / bank.SampleRate;
        EXPECT_GT(seconds, 6.0) << name << ": a loop short enough to grate";
        EXPECT_LT(seconds, 30.0) << name;
    }
}

}  // namespace
}  // namespace game
