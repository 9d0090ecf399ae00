/*
 * Checks that a created GameObject reports the name it was given.
 */
#include "tests/support/EngineTest.h"
#include "engine/core/GameObject.h"
using engine::testing::EngineTest;
TEST_F(EngineTest, Smoke) { auto* go = engine::GameObject::Create("a"); EXPECT_EQ(go->GetName(), "a"); }
