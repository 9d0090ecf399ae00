/*
 * Start attaches the logging handler to the Button on its own object, and does nothing without
 * one.
 */
#include "game/tutorial/TutorialTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace game {

void TutorialTest::Start() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, [] { engine::Log::Info("11111"); });
}

}  // namespace game
