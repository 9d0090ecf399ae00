/*
 * Plays tutorial steps in order and draws their hints. StartTutorial begins the step at index;
 * Update polls it, ends it, begins the next and then runs the per-frame callback a step may have
 * installed. Steps share one banner, mask, click relay and callback, so each End has to clean up
 * before the next Begin. Hint nodes are held as Refs that may be empty, and the methods skip those
 * that are.
 */
#include "game/tutorial/TutorialPanel.h"

#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/ToolManager.h"
#include "game/tutorial/BaseTutorial.h"
#include "game/tutorial/CamEventPermeate.h"
#include "game/tutorial/EventPermeate.h"

namespace game {

namespace {

// A path that is not found gives an empty Ref, which callers test before use.
engine::Ref<engine::GameObject> FindChild(const engine::Transform& root, const char* path) {
    engine::Transform* t = root.Find(path);
    return engine::Ref<engine::GameObject>(t ? &t->GetGameObject() : nullptr);
}

template <class T>
T* ComponentAt(const engine::Ref<engine::GameObject>& node, const char* path) {
    if (!node)
        return nullptr;
    engine::Transform* t = node->GetTransform().Find(path);
    return t ? t->GetGameObject().GetComponent<T>() : nullptr;
}

// UI rectangles get their local position from the layout, so a UI node is placed through its
// anchored position; other nodes are placed directly.
void PlaceAt(engine::GameObject& node, const engine::Vector3& world) {
    engine::Transform& t = node.GetTransform();
    auto* rect = node.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        t.SetPosition(world);
        return;
    }
    // Applied first so that the local position read below is the one the layout gives for the
    // current anchored position.
    rect->Apply();
    const engine::Transform* parent = t.GetParent();
    const engine::Vector3 wanted = parent ? parent->InverseTransformPoint(world) : world;
    // Anchored and local position differ by an offset, so the node is shifted by the difference
    // rather than set outright. With a local position of (100, 50), a wanted (120, 80) and an
    // anchored (0, -10), the shift is (20, 30) and the new anchored position (20, 20).
    const engine::Vector3 delta = wanted - t.GetLocalPosition();
    rect->SetAnchoredPosition(rect->GetAnchoredPosition() + engine::Vector2(delta.x, delta.y));
}

}  // namespace

// InfoRoot is not looked up here: it is a field filled through Visit.
void TutorialPanel::Awake() {
    const engine::Transform& root = GetTransform();
    ClickRoot = FindChild(root, "ClickRoot");
    FocusHand = FindChild(root, "ClickRoot/Hand");
    MoveRoot = FindChild(root, "MoveRoot");
    MoveHand = FindChild(root, "MoveRoot/MoveHand");
    ClickInfo = FindChild(root, "InfoRoot/Info");
    Mask = FindChild(root, "Mask");
    if (ClickRoot)
        m_Relay = ClickRoot->GetComponentInChildren<EventPermeate>(true);
    SetShown(ClickRoot, false);
    SetShown(ClickInfo, false);
    SetShown(MoveRoot, false);
    SetShown(Mask, false);
}

void TutorialPanel::Start() {
    BasePanel::Start();
    SetCurrentSortLayer(kSortLayer);
}

void TutorialPanel::SetShown(const engine::Ref<engine::GameObject>& node, bool shown) {
    if (node)
        node->SetActive(shown);
}

// index is not reset. After a sequence of three steps it stands at 3, which is where the first
// step of a later call lands. With nothing left to play, cb runs before this call returns.
void TutorialPanel::StartTutorial(std::vector<std::shared_ptr<BaseTutorial>> steps,
                                  std::function<void()> cb) {
    for (auto& step : steps)
        tutorials.push_back(std::move(step));
    finishCb = std::move(cb);
    if (index < static_cast<int>(tutorials.size()))
        StartCurrent();
    else
        Finish();
}

void TutorialPanel::StartCurrent() {
    isPlaying = true;
    currentTutorial = tutorials[static_cast<size_t>(index)];
    currentTutorial->Begin();
}

void TutorialPanel::Finish() {
    isPlaying = false;
    currentTutorial.reset();
    // Cleared before the call: the sequence ends once, and the action may close this panel.
    auto cb = std::move(finishCb);
    finishCb = nullptr;
    if (cb)
        cb();
}

void TutorialPanel::Update() {
    if (isPlaying && currentTutorial && currentTutorial->IsFinish()) {
        // A second owner keeps the step alive until its End has returned, whatever happens to
        // currentTutorial meanwhile.
        std::shared_ptr<BaseTutorial> done = currentTutorial;
        done->End();
        // One step at most is passed per frame, so three steps whose conditions already hold take
        // three updates.
        ++index;
        if (index < static_cast<int>(tutorials.size()))
            StartCurrent();
        else
            Finish();
    }
    // Runs after the step change, so a step begun in this frame already gets its callback.
    if (OnUpdate) {
        auto update = OnUpdate;  // a copy: the callback may replace itself
        update();
    }
}

// Slides the banner to x = -380 in half a second. With changeInfoPos it first jumps to x = 0, so
// the slide is seen again; without it the slide starts wherever the banner stands, which is no
// travel at all if it already rests at -380.
void TutorialPanel::ShowInfoScrollBanner(const std::string& info, bool changeInfoPos) {
    if (!ClickInfo)
        return;
    ClickInfo->SetActive(true);
    if (auto* rect = ClickInfo->GetComponent<engine::RectTransform>()) {
        if (changeInfoPos)
            rect->SetAnchoredPosition({0.0f, rect->GetAnchoredPosition().y});
        engine::DOAnchorPos(*rect, {-380.0f, rect->GetAnchoredPosition().y}, 0.5f);
    } else {
        engine::Transform& banner = ClickInfo->GetTransform();
        if (changeInfoPos)
            banner.SetLocalPosition(engine::Vector3(0.0f));
        engine::DOLocalMoveX(banner, -380.0f, 0.5f);
    }
    if (auto* text = ComponentAt<engine::Text>(ClickInfo, "Text"))
        text->SetText(info);
}

void TutorialPanel::HideInfoScrollBanner() {
    SetShown(ClickInfo, false);
}

void TutorialPanel::ShowInfo(const std::string& info, std::function<void()> action) {
    if (!InfoRoot)
        return;
    InfoRoot->SetActive(true);
    if (auto* text = ComponentAt<engine::Text>(InfoRoot, "Image/Info"))
        text->SetText(info);
    // The listener is added to those already on the button; CloseInfo has to run before the next
    // ShowInfo, or the earlier action would fire too.
    if (auto* button = ComponentAt<engine::Button>(InfoRoot, "BackGround"))
        button->onClick.AddListener(std::move(action));
}

void TutorialPanel::CloseInfo() {
    if (!InfoRoot)
        return;
    InfoRoot->SetActive(false);
    // Removes every listener on the button, not just the one ShowInfo added.
    if (auto* button = ComponentAt<engine::Button>(InfoRoot, "BackGround"))
        button->onClick.RemoveAllListeners();
}

// A UI target uses the relay found under ClickRoot; a world target gets a relay component added to
// the main camera for as long as it is set. RevokeTarget must be given the same isui, since it
// clears only the matching relay.
void TutorialPanel::SetTarget(bool isui, bool isRotate, engine::GameObject* t, std::function<void()> action) {
    if (!isui)
        SetShown(Mask, true);
    SetShown(ClickRoot, true);
    if (ClickRoot) {
        // Absolute, so a rotated step does not leave the next one turned.
        ClickRoot->GetTransform().SetLocalEulerAngles({0.0f, isRotate ? 180.0f : 0.0f, 0.0f});
        if (engine::Transform* focus = ClickRoot->GetTransform().Find("Focus"))
            focus->GetGameObject().SetActive(isui);
    }
    if (isui) {
        if (m_Relay) {
            m_Relay->target = t;
            m_Relay->ClickCB = std::move(action);
        }
        return;
    }
    if (engine::Camera* camera = engine::Camera::GetMain()) {
        // The previous relay goes at once, so the camera does not carry two that would both answer
        // a click.
        if (m_CameraRelay)
            engine::DestroyImmediate(m_CameraRelay.Get());
        m_CameraRelay = camera->GetGameObject().AddComponent<CamEventPermeate>();
        m_CameraRelay->target = t;
        m_CameraRelay->ClickCB = std::move(action);
    }
}

void TutorialPanel::RevokeTarget(bool isui) {
    SetShown(Mask, false);
    SetShown(ClickRoot, false);
    if (!isui) {
        if (m_CameraRelay)
            engine::DestroyImmediate(m_CameraRelay.Get());
        m_CameraRelay.Reset();
    } else if (m_Relay) {
        // Dropping the callback matters as much as dropping the target: it captures the step that
        // set it, which may not live as long as the panel.
        m_Relay->target = nullptr;
        m_Relay->ClickCB = nullptr;
    }
}

void TutorialPanel::MoveFocus(const engine::Vector3& pos) {
    if (FocusHand)
        PlaceAt(*FocusHand, pos);
    if (ClickRoot) {
        if (engine::Transform* focus = ClickRoot->GetTransform().Find("Focus"))
            PlaceAt(focus->GetGameObject(), pos);
    }
}

// For a UI move only the nodes are shown and both points are ignored. World points are wrapped in
// getters that return the same value each time.
void TutorialPanel::StartHandMove(bool isUi, const engine::Vector3& start, const engine::Vector3& end) {
    if (isUi) {
        SetShown(Mask, true);
        SetShown(MoveRoot, true);
        return;
    }
    StartHandMove([start] { return start; }, [end] { return end; });
}

void TutorialPanel::StartHandMove(WorldPoint start, WorldPoint end) {
    SetShown(Mask, true);
    SetShown(MoveRoot, true);
    HandLoop(std::move(start), std::move(end));
}

// The loop restarts itself from its own tweens, so hiding the nodes is not enough; the tweens on
// the transform and on the image have to be killed as well.
void TutorialPanel::EndHandMove() {
    if (MoveHand) {
        engine::KillTweens(MoveHand->GetTransform());
        if (auto* image = MoveHand->GetComponent<engine::Image>())
            engine::KillTweens(*image);
    }
    SetShown(MoveRoot, false);
    SetShown(Mask, false);
}

// Plays one round and starts the next from its last completion: 0.6 s of popping up at the start
// point, then 2 s of sweeping to the end point while the image fades, 2.6 s in all.
void TutorialPanel::HandLoop(WorldPoint start, WorldPoint end) {
    if (!MoveHand)
        return;
    engine::Transform& hand = MoveHand->GetTransform();
    auto* image = MoveHand->GetComponent<engine::Image>();
    // Leftover tweens from an earlier call are stopped first, otherwise two loops would move the
    // same hand.
    engine::KillTweens(hand);
    if (image != nullptr) {
        engine::KillTweens(*image);
        // Undoes the fade of the previous round, which left the image at alpha 0.
        image->SetColor(engine::Color::White());
    }
    PlaceAt(*MoveHand, ToolManager::GetUIPos(start()));
    hand.SetLocalScale(engine::Vector3(0.0f));
    // The callbacks run in later frames, when the panel or the hand may be gone, so they hold Refs
    // and test them.
    engine::Ref<TutorialPanel> self(this);
    engine::Ref<engine::Image> fade(image);
    engine::Ref<engine::GameObject> handObject = MoveHand;
    // While the hand pops up it stays on the start point.
    engine::DOScale(hand, 1.0f, 0.6f)
        .SetEase(engine::Ease::OutBack)
        .OnUpdate([handObject, start] {
            if (handObject)
                PlaceAt(*handObject, ToolManager::GetUIPos(start()));
        })
        .OnComplete([self, fade, handObject, start, end] {
            if (!self || !handObject)
                return;
            if (fade)
                engine::DOFade(*fade, 0.0f, 2.0f).SetEase(engine::Ease::InCubic);
            // The sweep's progress is tweened, the points are projected anew each frame.
            auto progress = std::make_shared<float>(0.0f);
            // The sweep is a plain value tween, so it is tied to the hand's transform by
            // SetTarget; that is how KillTweens on the transform stops it too. At t = 0.5,
            // projected points at x = 200 and x = 600 put the hand at x = 400.
            engine::Tween::To([progress] { return *progress; },
                              [progress, handObject, start, end](float t) {
                                  *progress = t;
                                  if (handObject)
                                      PlaceAt(*handObject, engine::Lerp(ToolManager::GetUIPos(start()),
                                                                        ToolManager::GetUIPos(end()), t));
                              },
                              1.0f, 2.0f)
                .SetTarget(&handObject->GetTransform())
                .SetEase(engine::Ease::OutCubic)
                .OnComplete([self, start, end] {
                    if (self)
                        self->HandLoop(start, end);
                });
        });
}

}  // namespace game
