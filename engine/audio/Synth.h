// The effect generator: renders authored voices to mono samples (-1..1). Deterministic: the same
// voice renders the same samples on every machine, so the build's files can be checked.
#pragma once

#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SynthVoice.h"

namespace engine {

/// Mixes the voice into out from sample offset (plus its own delay), growing out as needed;
/// with wrap set, samples past the end fold back to the start (seamless loops).
void MixVoice(const SynthVoice& voice, int sampleRate, std::vector<float>& out, size_t offset,
              bool wrap = false);
/// Every layer of the effect mixed, scaled down only if it would clip.
std::vector<float> RenderEffect(const SoundEffectDef& effect, int sampleRate);
/// Scales the samples so their peak is at most limit.
void LimitPeak(std::vector<float>& samples, float limit);

}  // namespace engine
