// Fixture for the UI tests: a clean engine with content, input and every component type the
// shipped panel and effect templates name.
#pragma once

#include "engine/anim/AnimComponents.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/foundation/FoundationComponents.h"
#include "game/ui/EffectsComponents.h"
#include "game/ui/GameUiComponents.h"
#include "tests/support/EngineTest.h"

namespace game::testing {

class UiTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::InstallContent();
        engine::Input::Install();
        engine::RegisterRenderComponents();
        engine::RegisterUiComponents();
        engine::RegisterAnimComponents();
        RegisterFoundationComponents();
        RegisterGameUiComponents();
        RegisterEffectsComponents();
    }
};

}  // namespace game::testing
