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
};

}  // namespace game
