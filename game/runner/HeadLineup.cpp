#include "game/runner/HeadLineup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/data/DataContral.h"
#include "game/runner/AdjustModel.h"

namespace game {

namespace {

constexpr const char* kName = "HeadLineup";
constexpr int kColumns = 3;
// Each stage at the size it has when the monster reaches it: the last is about 2.6 times the
// first; the cell leaves room for its horns and spikes.
constexpr float kCell = 5.2f;
// Away from the world, seen by a camera of its own drawn over the scene's.
const engine::Vector3 kStage(0.0f, -6000.0f, 0.0f);
constexpr int kLayer = 21;
constexpr float kCameraDistance = 30.0f;
constexpr float kCameraDepth = 50.0f;
// Turned to the camera and a little down, so the horns on top read.
constexpr float kTurn = 180.0f;
constexpr float kTilt = -15.0f;

}  // namespace

bool HeadLineup::Toggle(const engine::Transform& headModel, const engine::Camera& camera) {
    if (engine::GameObject* shown = engine::GameObject::Find(kName)) {
        engine::Destroy(shown);
        return false;
    }
    engine::GameObject* root = engine::GameObject::Create(kName);
    root->GetTransform().SetPosition(kStage);
    const int count = headModel.GetChildCount();
    const int rows = (count + kColumns - 1) / kColumns;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy =
            engine::Instantiate(headModel.GetChild(i)->GetGameObject(), &root->GetTransform());
        engine::Transform& t = copy->GetTransform();
        const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * kCell;
        const float y = ((rows - 1) * 0.5f - static_cast<float>(i / kColumns)) * kCell;
        t.SetLocalEulerAngles(engine::Vector3(kTilt, kTurn, 0.0f));
        const auto& starts = DataContral::Config.EvolutionaryLVs;
        if (auto* adjust = copy->GetComponent<AdjustModel>();
            adjust && static_cast<size_t>(i) < starts.size())
            adjust->RefreshModel(starts[static_cast<size_t>(i)]);
        // The carrier's rise with the count is the avatar's business, not the lineup's.
        t.SetLocalPosition(engine::Vector3(x, y, 0.0f));
        for (engine::Transform* node : copy->GetComponentsInChildren<engine::Transform>(true))
            node->GetGameObject().SetLayer(kLayer);
        copy->SetActive(true);
    }
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->GetTransform().SetParent(&root->GetTransform(), false);
    eye->GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, -kCameraDistance));
    auto* view = eye->AddComponent<engine::Camera>();
    view->SetFieldOfView(camera.GetFieldOfView());
    view->SetFitAspect(camera.GetFitAspect());
    view->SetBackgroundColor(engine::Color{0.93f, 0.91f, 1.0f, 1.0f});
    view->SetCullingMask(1 << kLayer);
    view->SetDepth(kCameraDepth);
    return true;
}

}  // namespace game
