// The music generator: renders a loop of note and drum patterns to mono samples whose end joins
// its start without a click (notes that ring past the end fold back to the beginning).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"

namespace engine {

/// "A4" -> 440 Hz, "C#5", "Bb2"; nothing for a token that is not a note.
std::optional<float> NoteFrequency(const std::string& token);
/// Seconds of one step of the loop.
double MusicStepSeconds(const MusicDef& music);
/// The loop: as many steps as its longest track (shorter tracks repeat), peak-normalised to 0.9.
/// Unknown notes are skipped (the bank loader already refused unknown drums).
std::vector<float> RenderMusic(const MusicDef& music, const std::map<std::string, SynthVoice>& drumKit,
                               int sampleRate);

}  // namespace engine
