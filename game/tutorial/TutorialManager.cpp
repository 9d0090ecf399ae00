/*
 * Opens the tutorial panel, gives it the first-run steps and closes it when they are done. hasShow
 * guards the whole span and is cleared by the finish action.
 */
#include "game/tutorial/TutorialManager.h"

#include "engine/core/Log.h"
#include "game/tutorial/BaseTutorial.h"
#include "game/tutorial/FirstRunSequence.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

std::vector<std::shared_ptr<BaseTutorial>> TutorialManager::FirstStartSequence(TutorialPanel& panel) {
    return FirstRunSequence::Build(panel);
}

void TutorialManager::GameFirstStartTutorial() {
    if (hasShow)
        return;
    if (!UIRoot::Inst) {
        engine::Log::Error("TutorialManager: no UI root to open the tutorial panel on");
        return;
    }
    // Set before the panel is added, so a nested call made while it opens returns early.
    hasShow = true;
    engine::Log::Info("TutorialManager: the first-run tutorial starts");
    TutorialPanel* panel = UIRoot::Inst->Add<TutorialPanel>();
    if (panel == nullptr) {
        hasShow = false;  // the template is missing (logged by the UI root)
        return;
    }
    // The finish action looks the UI root up again, because it runs long after this call and the
    // root may be gone by then.
    panel->StartTutorial(FirstStartSequence(*panel), [] {
        if (UIRoot::Inst)
            UIRoot::Inst->Close<TutorialPanel>();
        hasShow = false;
    });
}

}  // namespace game
