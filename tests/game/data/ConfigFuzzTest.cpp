// Random and mutated byte strings through the configuration decoder: no crash, and a failed
// decode leaves the previous tables in place. Run under the asan preset this also catches reads
// past the input. The libFuzzer target in fuzz/ does the same for longer runs.
#include <fstream>
#include <random>
#include <sstream>

#include "game/data/GameConfigurationsCodec.h"
#include "tests/game/data/DataTest.h"

namespace game::testing {
namespace {

std::string Mutate(std::string bytes, std::mt19937& rng) {
    int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        size_t at = bytes.empty() ? 0 : rng() % bytes.size();
        switch (rng() % 6) {
            case 0:
                if (!bytes.empty())
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8)));
                break;
            case 1:
                if (!bytes.empty())
                    bytes[at] = static_cast<char>(rng());
                break;
            case 2:
                bytes.insert(at, 1, static_cast<char>(rng()));
                break;
            case 3:
                if (!bytes.empty())
                    bytes.erase(at, 1 + rng() % 16);
                break;
            case 4:
                bytes.resize(at);  // truncate
                break;
            case 5:  // large or negative-looking varints where lengths are expected
                bytes.insert(at, std::string("\x12\xff\xff\xff\xff\x0f", 6));
                break;
        }
    }
    return bytes;
}

TEST(ConfigFuzzTest, RandomAndMutatedBytesNeverCrashTheDecoder) {
    std::ifstream in(std::string(POLYPOD_CONTENT_DIR) + "/StreamingAssets/GameConfigurations.bin",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream shipped;
    shipped << in.rdbuf();
    const std::string seed = shipped.str();
    ASSERT_GT(seed.size(), 100u);

    std::mt19937 rng(20240611);
    int decoded = 0;
    int failed = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string bytes;
        if (i % 2 == 0) {
            bytes.resize(rng() % 64);
            for (char& b : bytes)
                b = static_cast<char>(rng());
        } else {
            bytes = Mutate(seed, rng);
        }
        GameConfigurations c;
        c.m_SpeedData.push_back({-7, 1, 2});
        if (GameConfigurationsCodec::Decode(bytes, c)) {
            ++decoded;
        } else {
            ++failed;
            ASSERT_EQ(c.m_SpeedData.size(), 1u);
            ASSERT_EQ(c.m_SpeedData[0].Lv, -7);
        }
    }
    // Both outcomes must have been exercised for the run to mean anything.
    EXPECT_GT(decoded, 1000);
    EXPECT_GT(failed, 1000);
}

}  // namespace
}  // namespace game::testing
