// The sound bank's loader: a bank with a mistake is refused with the place of the mistake, so a
// typo in content is found at build time rather than heard as silence.
#include <gtest/gtest.h>

#include "engine/audio/SoundBank.h"

namespace engine::testing {
namespace {

// A voice that parses, so a case built on it can fail only through the mistake it adds.
constexpr const char* kVoice = R"({"wave": "sine", "freq": 440, "sustain": 0.1})";

// Wraps effect entries in the "effects" object and appends further top-level keys after a comma.
// The comma is added only when rest has text, because a trailing comma is not valid JSON: Bank("")
// gives {"effects": {}}.
std::string Bank(const std::string& effects, const std::string& rest = "") {
    return std::string(R"({"effects": {)") + effects + "}" + (rest.empty() ? "" : ", " + rest) + "}";
}

TEST(SoundBankTest, ReadsEffectsMusicAndMixSettings) {
    std::string error;
    auto bank = SoundBank::Parse(
        Bank(std::string(R"("ping": {"volume": 0.5, "pitchJitter": 2, "layers": [)") + kVoice + "]}",
             R"("crossfade": 0.5, "buttonClick": "ping",
                                         "drumKit": {"k": )" +
                 std::string(kVoice) + R"(},
                                         "music": {"Loop": {"scenes": ["S1", "S2"], "bpm": 90, "tracks": [
                                             {"drums": true, "steps": "k . | k ."}]}})"),
        &error);
    // Stops here on a refusal, since bank is dereferenced from the next line on, and prints the
    // loader's message.
    ASSERT_TRUE(bank) << error;
    const SoundEffectDef* ping = bank->FindEffect("ping");
    ASSERT_NE(ping, nullptr);
    EXPECT_FLOAT_EQ(ping->Volume, 0.5f);
    EXPECT_FLOAT_EQ(ping->PitchJitter, 2.0f);
    ASSERT_EQ(ping->Layers.size(), 1u);
    EXPECT_EQ(ping->Layers[0].Wave, SynthWave::Sine);
    EXPECT_FLOAT_EQ(bank->Crossfade, 0.5f);
    EXPECT_EQ(bank->ButtonClick, "ping");
    // The lookup gives a pointer to the name, null when no music lists the scene, so it is checked
    // before it is read.
    ASSERT_NE(bank->FindMusicForScene("S2"), nullptr);
    EXPECT_EQ(*bank->FindMusicForScene("S2"), "Loop");
    EXPECT_EQ(bank->FindMusicForScene("S3"), nullptr);
    // The five tokens of "k . | k ." become four steps, so a bar line takes up no time.
    EXPECT_EQ(bank->Music.at("Loop").Tracks[0].Steps, (std::vector<std::string>{"k", ".", "k", "."}))
        << "bar lines are for the reader";
}

TEST(SoundBankTest, AMistakeIsRefusedWithItsPlace) {
    struct Case {
        std::string text;
        // Part of the expected message: the path to the bad value or the wording of the complaint.
        const char* mentions;
    };
    // A std::string, because the literals around it are joined with + and two char pointers cannot
    // be added.
    const std::string voice = kVoice;
    const Case cases[] = {
        {"[", "not JSON"},
        {Bank(R"("a": {"layers": [{"wave": "sawtooth"}]})"), "a.layers[0].wave"},
        {Bank(R"("a": {"layers": [{"freq": -3}]})"), "a.layers[0].freq"},
        {Bank(R"("a": {"layers": [{"frq": 3}]})"), "unknown field \"frq\""},
        {Bank(R"("a": {"layers": []})"), "a.layers"},
        {Bank(R"("a": {"layers": [{"attack": 0, "sustain": 0, "decay": 0}]})"), "no length"},
        {Bank(R"("a": {"layers": [{"duty": 1.5}]})"), "duty"},
        {Bank(R"("a": {"volume": "loud", "layers": [)" + voice + "]}"), "a.volume"},
        {Bank(R"("a": {"layers": [)" + voice + "]}", R"("buttonClick": "b")"), "buttonClick"},
        {Bank("", R"("music": {"m": {"tracks": [{"drums": true, "steps": "k"}]}})"), "no drum \"k\""},
        {Bank("", R"("music": {"m": {"tracks": [{"steps": "C4"}]}})"), "needs a voice"},
        {Bank("", R"("music": {"m": {"bpm": 0, "tracks": [{"drums": true, "steps": "."}]}})"), "bpm"},
        {Bank(R"("a": {"layers": [)" + voice + "]}",
              R"("music": {"a": {"tracks": [{"drums": true, "steps": "."}]}})"),
         "same name"},
        {R"({"effects": []})", "bank.effects"},
    };
    // Each case starts with an empty error, so a message from the case before cannot satisfy the
    // search.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SoundBank::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

}  // namespace
}  // namespace engine::testing
