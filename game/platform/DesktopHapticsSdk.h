// DesktopHapticsSdk: the haptics plug-in of the desktop build; it logs each pattern it plays and
// rumbles the first haptic device when there is one.
#pragma once

#include "game/platform/HapticPattern.h"

namespace game {

class DesktopHapticsSdk {
public:
    void Play(HapticPattern pattern);
};

}  // namespace game
