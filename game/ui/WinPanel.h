// WinPanel: the reward of a won run. A swinging pointer picks a factor of 2 to 5 for the payout,
// the collect button pays it out with a coin shower, the skin progress grows by one step with a
// preview, and the game moves on to the next level (through the new-skin popup when a skin was
// completed).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class WinPanel : public BasePanel {
    POLYPOD_COMPONENT(WinPanel)
public:
    /// "Root/Multiple/Point": the swinging pointer, swung by its TweenAnimation.
    engine::Ref<engine::Transform> Point;
    /// "Root/Get": collect.
    engine::Ref<engine::Button> Get;
    /// "Root/Money/Num": the base reward.
    engine::Ref<engine::Text> Num;
    /// "Root/Get/Num": the multiplied reward.
    engine::Ref<engine::Text> MultipleNum;
    /// "Root/Progress/ProgressValue": the skin progress in percent.
    engine::Ref<engine::Text> ProgressValue;
    /// The base reward, truncated to a whole number.
    float Money = 0.0f;
    /// Money times the factor under the pointer.
    float MultipleMoney = 0.0f;
    /// The pointer's signed angle from upright, last measured.
    float EulerAngles = 0.0f;
    /// Set once collect was pressed: the factor freezes.
    bool IsFinish = false;
    /// "Root/Win": the celebration when there is no skin progress to show.
    engine::Ref<engine::Transform> WinEffect;
    bool AddSkinProgress = false;
    /// "Root/Show": the frame of the skin preview.
    engine::Ref<engine::Transform> Show;

    void Awake() override;
    void Init() override;
    void Update() override;
    void Close() override;

    /// money: the reward (shown rounded, paid truncated); addSkinProgress: a won runner level.
    void SetMoney(float money, bool addSkinProgress);
    void RefreshProgress();
    /// Loading panel, save with Level + 1, the "level" event, then the transition scene.
    void NextLevel();
    void GetCB();

    /// The payout factor for a pointer angle in degrees from upright (either side).
    static int GetMultiple(float angle);
    /// The signed angle from upright of a local z rotation in [0, 360).
    static float GetSignedAngle(float z);

    /// Seconds from collect to the next step (after the coin shower has credited).
    static constexpr float kNextDelay = 1.5f;

private:
    /// The factor under the pointer into MultipleMoney and the button's number.
    void ReadPointer();

    engine::Ref<engine::Transform> m_ProgressGroup;
    int m_ShownMultiple = 0;  // the factor under the pointer last frame (0 before the first)
};

}  // namespace game
