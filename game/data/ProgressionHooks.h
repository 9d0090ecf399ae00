// The calls the progression models make into the panels and the event hub, installed by those
// subsystems when they start. An unset hook is skipped.
#pragma once

#include <functional>
#include <string>

namespace game {

struct ProgressionHooks {
    /// MainPanel.RefreshEvolutionProgress (it calls WorldModel::GetProgress again).
    std::function<void()> RefreshEvolutionProgress;
    /// Raises Events.OnAdvanced with an empty argument array.
    std::function<void()> RaiseAdvanced;
    /// Opens the evolution panel and calls its Init(isUnlock).
    std::function<void(bool isUnlock)> OpenEvolutionPanel;
    /// UIRoot.GetNumStr; until the UI root installs it, a whole-number rendering is used.
    std::function<std::string(double num, int index)> GetNumStr;
};

}  // namespace game
