// DesktopAnalyticsSdk: keeps design events in the save database's events table.
#pragma once

#include <string>

namespace game {

class DesktopAnalyticsSdk {
public:
    /// Appends the event; a failed write is logged and the game goes on.
    void DesignEvent(const std::string& name);
};

}  // namespace game
