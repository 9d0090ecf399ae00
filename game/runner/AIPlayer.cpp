/*
 * Runs a rival whose strength is InitNum. Awake finds its parts and its destination, and Start
 * calls ResetNum, which writes the number, spawns pooled tentacles on the foot points and sets the
 * head's height and model. StartRun waits WaitTime and then Run moves the rival to TargetPos, once
 * or back and forth. On contact the strengths are compared: a weaker player is hit, otherwise the
 * rival hides and its number goes to the player.
 */
#include "game/runner/AIPlayer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TransformTweens.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/Palette.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/AdjustModel.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/FootPoint.h"
#include "game/runner/Player.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

constexpr const char* kTentacle = "Tentacl_UV";

// Counts as rank 0 while no player data is loaded.
int NumRank() {
    return DataContral::Player ? DataContral::GetCurrentWorld().Num.GetRank() : 0;
}

}  // namespace

void AIPlayer::Awake() {
    Transform& t = GetTransform();
    Head = t.Find("Head");
    HeadModel = t.Find("Head/Model");
    Tip = t.Find("Tip");
    if (Tip != nullptr)
        Sprite = Tip->GetGameObject().GetComponent<engine::SpriteRenderer>();
    if (Transform* num = t.Find("Tip/Num"))
        Num = num->GetGameObject().GetComponent<engine::TextMesh>();
    Points.clear();
    if (Transform* points = t.Find("Points"))
        ToolManager::AddChildrenToList(*points, Points);
    Tentacles.clear();
    m_Collider = GetGameObject().GetComponent<engine::Collider>();
    // The world position is copied now because EndPoint is a child and moves along with the rival.
    // Without one, the destination is the rival's own place.
    if (Transform* end = t.Find("EndPoint"))
        TargetPos = end->GetPosition();
    else
        TargetPos = t.GetPosition();
    TentaclePosSign = 1;
    Green = engine::Color{0.0f, 200.0f / 255.0f, 33.0f / 255.0f, 1.0f};
    Red = engine::Color{250.0f / 255.0f, 62.0f / 255.0f, 48.0f / 255.0f, 1.0f};
    if (Head == nullptr || HeadModel == nullptr || Tip == nullptr || Sprite == nullptr || Num == nullptr ||
        m_Collider == nullptr) {
        engine::Log::Error("AIPlayer '" + GetGameObject().GetName() +
                           "' needs a collider, Head/Model, Tip (sprite), Tip/Num and EndPoint");
    }
}

void AIPlayer::Start() {
    ResetNum(InitNum);
}

float AIPlayer::GetWide() const {
    // The clamp keeps the result between 0 and 1, and the casts prevent an integer division that
    // would give 0 for everything below the maximum.
    return static_cast<float>(std::clamp(InitNum, 0, Const::MaxTentacleNum)) /
           static_cast<float>(Const::MaxTentacleNum);
}

// Counts the leading thresholds that num has reached, so the list must be ascending. With
// thresholds 0, 10 and 30, num 12 reaches two and gives index 1; num 40 reaches three, but at rank
// 0 the index 2 is capped to 1. An empty list gives 0.
int AIPlayer::GetModelIndex(int num, int rank) {
    const auto& lvs = DataContral::Config.EvolutionaryLVs;
    int a = 0;
    while (a < static_cast<int>(lvs.size()) && lvs[static_cast<size_t>(a)] <= num)
        ++a;
    return std::max(0, std::min(a - 1, rank + 1));
}

void AIPlayer::ResetNum(int num) {
    // The label, the tentacle count and the head height follow num, while GetWide and RefreshModel
    // read InitNum.
    if (Num != nullptr)
        Num->SetText(std::to_string(num));
    int count = std::max(num, 0) + Const::DefaultTentacleNum;
    if (count > static_cast<int>(Points.size())) {
        engine::Log::Error("AIPlayer '" + GetGameObject().GetName() + "' has " +
                           std::to_string(Points.size()) + " foot points for " + std::to_string(count) +
                           " tentacles");
        // Each tentacle needs a foot point of its own, so the count is cut to the points there
        // are; the loop below indexes Points without a further check.
        count = static_cast<int>(Points.size());
    }
    for (int i = 0; i < count; ++i) {
        BaseTentacle* tentacle = Creat();
        if (tentacle == nullptr)
            break;
        tentacle->Init(Head, &GetTransform(), i, Points[static_cast<size_t>(i)], GetRandomInitPos());
    }
    const float wide = GetWide();
    for (auto& tentacle : Tentacles) {
        if (tentacle)
            tentacle->SetWide(wide, false);
    }
    // Height grows linearly up to 70: a num of 35 lies halfway between MinH and MaxH, anything
    // above 70 stays at MaxH and a negative one at MinH.
    const float h =
        Const::MinH + (Const::MaxH - Const::MinH) * std::clamp(static_cast<float>(num) / 70.0f, 0.0f, 1.0f);
    if (Head != nullptr)
        Head->SetLocalPosition(Vector3(0.0f, h, 0.0f));
    OldH = h;
    RefreshModel();
}

BaseTentacle* AIPlayer::Creat() {
    Transform* spawned = GameServices::Pool().GetResources(kTentacle, &GetTransform());
    if (spawned == nullptr)
        return nullptr;
    auto* tentacle = spawned->GetGameObject().GetComponent<BaseTentacle>();
    if (tentacle == nullptr) {
        engine::Log::Error(std::string("AIPlayer: the pooled '") + kTentacle + "' has no BaseTentacle");
        return nullptr;
    }
    // Recorded before the caller runs Init, so Tentacles also holds this one when ResetNum goes
    // over the list to set the widths.
    Tentacles.emplace_back(tentacle);
    tentacle->SetWide(GetWide(), true);
    // Rivals always wear the first skin, whatever the player has chosen.
    const auto& skins = DataContral::Config.Skins;
    if (tentacle->MeshRenderer != nullptr && !skins.empty())
        tentacle->MeshRenderer->SetMaterial(skins.front());
    return tentacle;
}

Vector3 AIPlayer::GetRandomInitPos() {
    // The sign flips on each call, so successive tentacles start on alternate sides along Z. Awake
    // sets it to 1, which makes the first offset negative. The factor r keeps each start at least
    // half of PlayerScale away from the centre on that axis.
    TentaclePosSign = -TentaclePosSign;
    const Vector3 p = GetTransform().GetPosition();
    const int k = engine::Random::Range(-1, 1);
    const float r = engine::Random::Range(0.5f, 1.0f);
    return Vector3(p.x + static_cast<float>(k), 0.0f,
                   p.z + r * static_cast<float>(TentaclePosSign) * Const::PlayerScale);
}

void AIPlayer::RefreshModel() {
    if (HeadModel == nullptr || HeadModel->GetChildCount() == 0)
        return;
    int s = GetModelIndex(InitNum, NumRank());
    if (s >= HeadModel->GetChildCount()) {
        engine::Log::Error("AIPlayer '" + GetGameObject().GetName() + "' has no head stage " +
                           std::to_string(s));
        // Falls back to the last stage, so the GetChild below gets a valid index.
        s = HeadModel->GetChildCount() - 1;
    }
    ToolManager::SetAllChildActiveState(*HeadModel, false, {s});
    if (auto* model = HeadModel->GetChild(s)->GetGameObject().GetComponent<AdjustModel>())
        model->RefreshModel(InitNum);
    ToolManager::SetLocalPositionY(
        *HeadModel, std::clamp(static_cast<float>(InitNum) / Const::MaxTentacleNum, 0.0f, 1.0f));
    const auto& tips = DataContral::Config.TipHs;
    // A stage beyond the end of the list uses its last height.
    if (Tip != nullptr && !tips.empty())
        ToolManager::SetLocalPositionY(*Tip, tips[std::min(static_cast<size_t>(s), tips.size() - 1)]);
}

void AIPlayer::StartRun() {
    // The delayed action can fire after the rival is destroyed, so it holds a checked Ref instead
    // of a bare pointer.
    engine::Ref<AIPlayer> self(this);
    ToolManager::inst()->DoAction(WaitTime, [self] {
        if (self)
            self->Run();
    });
}

void AIPlayer::Run() {
    // Written as a negation so that NaN is refused along with zero and negative speeds; the speed
    // is a divisor below.
    if (!(Speed > 0.0f)) {
        engine::Log::Error("AIPlayer '" + GetGameObject().GetName() + "' has speed " + std::to_string(Speed) +
                           " and stays where it is");
        return;
    }
    m_Running = true;
    Transform& t = GetTransform();
    m_WalkFrom = t.GetPosition();
    m_WalkStartTime = static_cast<float>(engine::Time::GetTime());
    const float d = engine::Distance(t.GetPosition(), TargetPos);
    // Distance over speed gives the duration, so 12 units at speed 4 take 3 seconds. Linear easing
    // keeps that pace constant along the way.
    auto walk = engine::DOMove(t, TargetPos, d / Speed).SetEase(engine::Ease::Linear);
    // -1 repeats without end, and Yoyo runs every second pass backwards, so the rival returns the
    // way it came.
    if (Patrol)
        walk.SetLoops(-1, engine::LoopType::Yoyo);
}

void AIPlayer::RefreshTipColor(int num) {
    // An equal number is shown as beatable, matching the comparison in OnTriggerEnter.
    const bool tooStrong = num < InitNum;
    if (Sprite != nullptr)
        Sprite->SetColor(Palette::Map(tooStrong ? Red : Green));
    // A mark beside the number says the same without colour: a cross to avoid, a tick to beat.
    if (Num != nullptr) {
        // Keeps the text before the first space, so "12 ✕" becomes "12" again and marks do not
        // pile up. Without a space, find returns npos and substr keeps the whole text.
        std::string label = Num->GetText().substr(0, Num->GetText().find(' '));
        Num->SetText(label + (tooStrong ? " ✕" : " ✔"));
    }
}

void AIPlayer::OnTriggerEnter(engine::Collider&) {
    Player* player = Player::Inst.Get();
    if (player == nullptr)
        return;
    // Only a strictly weaker player is hit; with equal numbers the rival loses.
    if (player->InitNum < InitNum) {
        player->Hit(GetTransform().GetPosition());
        return;
    }
    Hide();
    GameSounds::Play(GameSounds::RivalBeaten);
    // The player receives the rival's full number, which is still readable because Hide only
    // deactivates the object.
    player->AdjustNum(InitNum);
}

void AIPlayer::Hide() {
    if (m_Collider != nullptr)
        m_Collider->SetEnabled(false);
    if (Head != nullptr) {
        if (Transform* effect = GameServices::Pool().GetResources("Death", nullptr))
            effect->SetPosition(Head->GetPosition());
    }
    GetGameObject().SetActive(false);
}

void AIPlayer::ReleaseTentacle(BaseTentacle* tentacle, int index, FootPoint* point) {
    // Removes the entry by identity, since new tentacles are appended and a position in the list
    // does not match index. The replacement takes over the same index and foot point, which keeps
    // the number of tentacles steady unless the spawn fails.
    std::erase_if(Tentacles, [tentacle](const engine::Ref<BaseTentacle>& t) { return t.Get() == tentacle; });
    if (BaseTentacle* fresh = Creat())
        fresh->Init(Head, &GetTransform(), index, point, Vector3(0.0f));
}

}  // namespace game
