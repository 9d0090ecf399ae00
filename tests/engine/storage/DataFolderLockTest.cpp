/*
 * Checks that a data folder admits one lock holder at a time, that a refused caller gets the
 * reason in why, and that the folder is free again once the holder's scope ends.
 */
#include "engine/storage/DataFolderLock.h"

#include <gtest/gtest.h>

#include "tests/engine/storage/TempDir.h"

namespace engine::testing {
namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndReleasedWithItsHolder) {
    TempDir dir;
    std::string why;
    {
        DataFolderLock first;
        ASSERT_TRUE(first.Acquire(dir.Path().string(), why)) << why;
        DataFolderLock second;
        // Both locks live in this process, so the refusal must work between two objects, not just
        // between two programs.
        EXPECT_FALSE(second.Acquire(dir.Path().string(), why));
        EXPECT_NE(why.find("another Polypod is running"), std::string::npos) << why;
        EXPECT_FALSE(second.IsHeld());

        TempDir other;  // another folder is another lock
        DataFolderLock elsewhere;
        EXPECT_TRUE(elsewhere.Acquire(other.Path().string(), why)) << why;
    }
    DataFolderLock after;
    EXPECT_TRUE(after.Acquire(dir.Path().string(), why)) << why;

    DataFolderLock nowhere;
    EXPECT_FALSE(nowhere.Acquire(dir.File("missing/folder"), why));
    EXPECT_NE(why.find("cannot open"), std::string::npos) << why;
}

}  // namespace
}  // namespace engine::testing
