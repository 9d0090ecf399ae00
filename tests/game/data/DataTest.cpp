#include "tests/game/data/DataTest.h"

#include <fstream>
#include <sstream>

#include "game/data/GameConfigurationsCodec.h"

namespace game::testing {

void DataTest::LoadShippedTables() {
    std::ifstream in(std::string(POLYPOD_CONTENT_DIR) + "/StreamingAssets/GameConfigurations.bin",
                     std::ios::binary);
    ASSERT_TRUE(in) << "GameConfigurations.bin was not built";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    GameConfigurations config;
    ASSERT_TRUE(GameConfigurationsCodec::Decode(bytes.str(), config));
    DataContral::SetExcleData(std::move(config));
}

}  // namespace game::testing
