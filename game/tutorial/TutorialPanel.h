// TutorialPanel: runs a sequence of tutorial steps one after another and offers the hints they
// show: the scrolling banner, the info box, the pointing hand with its click relay, the moving
// hand and the darkening mask. Drawn at sorting order 98.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/ui/BasePanel.h"

namespace game {

class BaseTutorial;
class CamEventPermeate;
class EventPermeate;

class TutorialPanel : public BasePanel {
    POLYPOD_COMPONENT(TutorialPanel)
public:
    static constexpr int kSortLayer = 98;

    void Visit(engine::FieldVisitor& v) override {
        BasePanel::Visit(v);
        v("InfoRoot", InfoRoot);
    }
    /// Finds the hint nodes by path and hides them.
    void Awake() override;
    void Start() override;
    /// Own set-up: the tutorial panel is the one kept on top, so it does not move itself.
    void Init() override {}
    void Update() override;

    /// Appends the steps, keeps cb for the end and starts the step at index; a sequence with no
    /// step left finishes at once.
    void StartTutorial(std::vector<std::shared_ptr<BaseTutorial>> steps, std::function<void()> cb);

    void ShowInfoScrollBanner(const std::string& info, bool changeInfoPos);
    void HideInfoScrollBanner();
    void ShowInfo(const std::string& info, std::function<void()> action);
    void CloseInfo();
    /// Shows the pointing hand (and the mask for a world target) and hands t and action to the relay.
    void SetTarget(bool isui, bool isRotate, engine::GameObject* t, std::function<void()> action);
    void RevokeTarget(bool isui);
    /// Places the pointing hand (and its focus ring) at a UI position (screen pixels).
    void MoveFocus(const engine::Vector3& pos);
    void FocusTo(const engine::Vector3& pos) { MoveFocus(pos); }
    void SetUpdataCB(std::function<void()> action) { OnUpdate = std::move(action); }
    /// Shows the mask and the moving hand; between world points the hand loops from start to end.
    void StartHandMove(bool isUi, const engine::Vector3& start, const engine::Vector3& end);
    /// World points read again every frame, so the sweep stays with a target that moves (the
    /// running avatar) instead of sliding off screen as the camera follows it.
    using WorldPoint = std::function<engine::Vector3()>;
    void StartHandMove(WorldPoint start, WorldPoint end);
    void EndHandMove();

    /// The relay on the main camera while a world target is set.
    CamEventPermeate* GetCameraRelay() const { return m_CameraRelay.Get(); }
    EventPermeate* GetRelay() const { return m_Relay.Get(); }

    std::vector<std::shared_ptr<BaseTutorial>> tutorials;
    int index = 0;
    bool isPlaying = false;
    std::shared_ptr<BaseTutorial> currentTutorial;
    std::function<void()> finishCb;
    std::function<void()> OnUpdate;

    engine::Ref<engine::GameObject> ClickRoot;
    engine::Ref<engine::GameObject> FocusHand;
    engine::Ref<engine::GameObject> MoveRoot;
    engine::Ref<engine::GameObject> MoveHand;
    engine::Ref<engine::GameObject> ClickInfo;
    engine::Ref<engine::GameObject> InfoRoot;
    engine::Ref<engine::GameObject> Mask;

private:
    void StartCurrent();
    void Finish();
    void HandLoop(WorldPoint start, WorldPoint end);
    void SetShown(const engine::Ref<engine::GameObject>& node, bool shown);

    engine::Ref<EventPermeate> m_Relay;
    engine::Ref<CamEventPermeate> m_CameraRelay;
};

}  // namespace game
