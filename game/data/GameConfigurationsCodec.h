// Binding between GameConfigurations and its Protocol Buffers file "GameConfigurations.bin".
#pragma once

#include <string>

#include "game/data/GameConfigurations.h"

namespace game {

class GameConfigurationsCodec {
public:
    /// Decodes one GameConfigurations message. On failure returns false, sets error and leaves out
    /// untouched. Absent fields read as 0, absent tables as empty, unknown fields are skipped.
    static bool Decode(const std::string& bytes, GameConfigurations& out, std::string* error = nullptr);
    static std::string Encode(const GameConfigurations& config);
    /// Whether decoded tables can be played: every number finite, no negative price, and rows 0 to
    /// the highest upgrade level in each upgrade table. On failure returns false and names the
    /// first fault in error.
    static bool Check(const GameConfigurations& config, std::string* error = nullptr);
};

}  // namespace game
