// FailPanel: the end of a lost run; retry plays the same level again.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class FailPanel : public BasePanel {
    POLYPOD_COMPONENT(FailPanel)
public:
    /// "Root/Multiple/Point".
    engine::Ref<engine::Transform> Point;
    /// "Root/Get": retry.
    engine::Ref<engine::Button> Get;
    /// "Root/Money/Num": the amount shown.
    engine::Ref<engine::Text> Num;
    /// The amount shown; nothing is credited on a failure.
    float Money = 0.0f;

    void Awake() override;
    void Init() override;
    void Close() override;

    void SetMoney(float money);
    void GetCB();
};

}  // namespace game
