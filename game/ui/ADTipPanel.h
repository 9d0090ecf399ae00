// ADTipPanel: the advertisement tip screen; a panel with no behaviour of its own.
#pragma once

#include "game/ui/BasePanel.h"

namespace game {

class ADTipPanel : public BasePanel {
    POLYPOD_COMPONENT(ADTipPanel)
};

}  // namespace game
