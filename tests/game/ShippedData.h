// ShippedData: the data layer as the boot loads it, for fixtures that run over the shipped content.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "game/data/DataContral.h"
#include "game/data/GameConfigurationsCodec.h"

namespace game::testing {

/// The shipped tables (built under contentDir by configtool), decoded into config.
inline void ReadShippedTables(const std::string& contentDir, GameConfigurations& config) {
    std::ifstream in(contentDir + "/StreamingAssets/GameConfigurations.bin", std::ios::binary);
    ASSERT_TRUE(in) << "GameConfigurations.bin was not built";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ASSERT_TRUE(GameConfigurationsCodec::Decode(bytes.str(), config));
}

/// The shipped tables into DataContral.
inline void LoadShippedTables(const std::string& contentDir) {
    GameConfigurations config;
    ReadShippedTables(contentDir, config);
    if (::testing::Test::HasFatalFailure())
        return;
    DataContral::SetExcleData(std::move(config));
}

/// The tuning record, the shipped tables and fresh save records.
inline void LoadShippedData(const std::string& contentDir) {
    ASSERT_TRUE(DataContral::LoadResourcesConfig());
    LoadShippedTables(contentDir);
    if (::testing::Test::HasFatalFailure())
        return;
    DataContral::LoadRecords();
}

}  // namespace game::testing
