/*
 * Ties the fixture's table loading to the compiled-in content directory.
 */
#include "tests/game/data/DataTest.h"

#include "tests/game/ShippedData.h"

namespace game::testing {

void DataTest::LoadShippedTables() {
    // Qualified because the plain name finds this member, which takes no argument.
    game::testing::LoadShippedTables(POLYPOD_CONTENT_DIR);
}

}  // namespace game::testing
