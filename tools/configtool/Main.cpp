// configtool --tables DIR --out FILE: the upgrade tables as GameConfigurations.bin.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/data/GameConfigurationsCodec.h"
#include "tools/configtool/ConfigTool.h"

int main(int argc, char** argv) {
    std::string tables;
    std::string out;
    // Takes arguments as flag and value pairs. A last flag without a value is not read, so
    // "--tables DIR --out" leaves out empty and ends in the usage text.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tables") == 0) {
            tables = argv[i + 1];
        } else if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        }
    }
    if (tables.empty() || out.empty()) {
        std::fprintf(stderr, "usage: configtool --tables DIR --out FILE\n");
        return 2;
    }
    game::GameConfigurations config;
    std::string error;
    // The order matters: ReadTables fills config before Encode uses it, and a failed read skips
    // the write, leaving an existing output file alone.
    if (!tools::ConfigTool::ReadTables(tables, config, error) ||
        !tools::ConfigTool::WriteFile(out, game::GameConfigurationsCodec::Encode(config), error)) {
        std::fprintf(stderr, "configtool: %s\n", error.c_str());
        return 1;
    }
    std::printf("configtool: %zu level, %zu num, %zu speed, %zu width rows -> %s\n",
                config.m_LevelData.size(), config.m_NumData.size(), config.m_SpeedData.size(),
                config.m_WidthData.size(), out.c_str());
    return 0;
}
