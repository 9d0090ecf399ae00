// libFuzzer entry: any bytes through the configuration decoder; a failure must leave the output alone.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/data/GameConfigurationsCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::GameConfigurations c;
    c.m_NumData.push_back({-7, 1, 2});
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!game::GameConfigurationsCodec::Decode(bytes, c) &&
        (c.m_NumData.size() != 1 || c.m_NumData[0].Lv != -7)) {
        std::abort();
    }
    if (game::GameConfigurationsCodec::Decode(bytes, c)) {
        // What decodes must survive a round trip unchanged in size.
        game::GameConfigurations again;
        if (!game::GameConfigurationsCodec::Decode(game::GameConfigurationsCodec::Encode(c), again) ||
            again.m_NumData.size() != c.m_NumData.size() ||
            again.m_WidthData.size() != c.m_WidthData.size()) {
            std::abort();
        }
    }
    return 0;
}
