// Random and mutated byte strings through the configuration decoder: no crash, and a failed
// decode leaves the previous tables in place. Run under the asan preset this also catches reads
// past the input. The libFuzzer target in fuzz/ does the same for longer runs.
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "game/data/GameConfigurationsCodec.h"
#include "tests/game/ShippedData.h"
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

// Tables edited the way a broken build or a hand edit breaks them: numbers that are not finite,
// negative or huge, and tables cut short. Whatever the check lets through is playable: every
// number finite, no negative price, a row for every upgrade level.
TEST(ConfigFuzzTest, TablesWithNonFiniteNumbersOrShortTablesAreRefused) {
    GameConfigurations base;
    ASSERT_NO_FATAL_FAILURE(ReadShippedTables(POLYPOD_CONTENT_DIR, base));
    ASSERT_TRUE(GameConfigurationsCodec::Check(base));

    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              -1.0f,
                              -0.0f,
                              3e38f,
                              std::numeric_limits<float>::denorm_min()};
    std::mt19937 rng(20261225);
    auto pick = [&](auto& table, auto&& edit) {
        if (table.empty())
            return;
        switch (rng() % 4) {
            case 0:
                table.resize(rng() % (table.size() + 1));  // cut short
                break;
            default:
                edit(table[rng() % table.size()]);
        }
    };
    auto number = [&] {
        return rng() % 2 == 0 ? specials[rng() % std::size(specials)]
                              : static_cast<float>(rng() % 2000) - 100;
    };
    int accepted = 0;
    int refused = 0;
    for (int i = 0; i < 20000; ++i) {
        GameConfigurations c = base;
        for (int e = 1 + static_cast<int>(rng() % 3); e > 0; --e) {
            auto editRow = [&](auto& row) {
                if constexpr (requires { row.Consume; }) {
                    (rng() % 2 == 0 ? row.Value : row.Consume) = number();
                } else {
                    row.Value = number();
                }
            };
            switch (rng() % 4) {
                case 0:
                    pick(c.m_LevelData, editRow);
                    break;
                case 1:
                    pick(c.m_NumData, editRow);
                    break;
                case 2:
                    pick(c.m_SpeedData, editRow);
                    break;
                default:
                    pick(c.m_WidthData, editRow);
                    break;
            }
        }
        // Through the wire format, as the game reads it.
        GameConfigurations decoded;
        ASSERT_TRUE(GameConfigurationsCodec::Decode(GameConfigurationsCodec::Encode(c), decoded));
        std::string error;
        if (!GameConfigurationsCodec::Check(decoded, &error)) {
            ++refused;
            ASSERT_FALSE(error.empty());
            continue;
        }
        ++accepted;
        auto playable = [](const auto& table, bool priced) {
            if (priced && table.size() < 36)
                return false;
            for (const auto& row : table) {
                if (!std::isfinite(row.Value))
                    return false;
                if constexpr (requires { row.Consume; }) {
                    if (!std::isfinite(row.Consume) || row.Consume < 0)
                        return false;
                }
            }
            return true;
        };
        ASSERT_TRUE(playable(decoded.m_LevelData, false) && playable(decoded.m_NumData, true) &&
                    playable(decoded.m_SpeedData, true) && playable(decoded.m_WidthData, true))
            << "edit " << i << " passed the check";
    }
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace game::testing
