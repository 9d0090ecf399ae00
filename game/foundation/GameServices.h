// GameServices: the one boundary through which the runner, the progression models and the free
// roam call the layers above them (panels, effects pool, SDK bridge, tutorial). The app's module
// set installs the real set once at start-up; tests install fakes the same way. A call into a
// service that is not installed is an error line naming it, and does nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/foundation/IEffectsPool.h"
#include "game/foundation/IPanels.h"
#include "game/foundation/ISdkBridge.h"
#include "game/foundation/ITutorial.h"

namespace game {

class GameServices {
public:
    struct Set {
        std::shared_ptr<IPanels> Panels;
        std::shared_ptr<IEffectsPool> Pool;
        std::shared_ptr<ISdkBridge> Sdk;
        std::shared_ptr<ITutorial> Tutorial;
    };

    /// Replaces the whole set.
    static void Install(Set set);
    /// The installed service, else a stand-in that logs the first call and does nothing (the pool
    /// gives nothing, numbers are written whole).
    static IPanels& Panels();
    static IEffectsPool& Pool();
    static ISdkBridge& Sdk();
    static ITutorial& Tutorial();

    /// The names of the services not installed: "Panels", "Pool", "Sdk", "Tutorial".
    static std::vector<std::string> Missing();
    /// One error line per missing service, naming it and when it was found missing; true when
    /// the set is complete.
    static bool CheckInstalled(const std::string& when);
    /// Uninstalls everything.
    static void ResetForTests();
};

}  // namespace game
