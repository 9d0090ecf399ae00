/*
 * Keeps a monster's body in step with its count. A change is stored in InitNum first, then pooled
 * tentacles are added or retracted one by one, and a single refresh derives thickness, head
 * height, head model and number from the result. FindBody has to run first, because it fills the
 * pointers and foot points that the other methods read. Derived avatars join in through the
 * virtual hooks.
 */
#include "game/runner/MonsterBody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TransformTweens.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/AdjustModel.h"
#include "game/runner/BaseTentacle.h"
#include "game/runner/FootPoint.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

bool IsSkinMaterial(const std::string& name) {
    const auto& skins = DataContral::Config.Skins;
    return std::find(skins.begin(), skins.end(), name) != skins.end();
}

}  // namespace

// Fills in whatever it finds even when it returns false, so the refresh methods still test their
// pointers before use.
bool MonsterBody::FindBody(Transform& t) {
    Head = t.Find("HeadObj/Head");
    HeadModel = t.Find("HeadObj/Head/Model");
    Tip = t.Find("HeadObj/Head/Tip");
    if (Transform* num = t.Find("HeadObj/Head/Tip/Num"))
        TipNum = num->GetGameObject().GetComponent<engine::TextMesh>();
    Points.clear();
    if (Transform* points = t.Find("Points")) {
        for (Transform* child : points->GetChildren()) {
            // Children without a FootPoint are skipped, so a position in Points counts foot
            // points, not children. Tentacles use that position as their index.
            if (auto* foot = child->GetGameObject().GetComponent<FootPoint>())
                Points.push_back(foot);
        }
    }
    Tentacles.clear();
    TentaclePosSign = 1;
    HeadMeshes.clear();
    m_HeadRenderers.clear();
    if (HeadModel != nullptr) {
        auto renderers = HeadModel->GetGameObject().GetComponentsInChildren<engine::MeshRenderer>();
        // Starts at 1: the first renderer found under the model is left out and never takes the
        // skin.
        for (size_t i = 1; i < renderers.size(); ++i)
            m_HeadRenderers.push_back(renderers[i]);
    }
    return Head != nullptr && HeadModel != nullptr && Tip != nullptr && TipNum != nullptr &&
           Points.size() >= static_cast<size_t>(Const::MaxTentacleNum + Const::DefaultTentacleNum);
}

// Returns early while the skin list or the saved game is absent and leaves m_HeadRenderers
// unsorted, so a later call can still do the sorting.
void MonsterBody::SelectSkin() {
    const auto& skins = DataContral::Config.Skins;
    if (skins.empty() || !DataContral::Player)
        return;
    if (!m_HeadRenderers.empty()) {
        // Only the skin-coloured shell takes the skin; eyes, teeth and horns keep their look. The
        // authored material tells them apart, so this waits until the skin list is loaded.
        for (engine::MeshRenderer* r : m_HeadRenderers) {
            if (IsSkinMaterial(r->GetMaterial()))
                HeadMeshes.push_back(r);
        }
        // Emptied so that the sorting happens once: another pass would read the skin already worn
        // instead of the authored material and add the same meshes again.
        m_HeadRenderers.clear();
    }
    // A negative index is raised to 0 before the cast, which would turn -1 into a huge size_t;
    // ConfigEntry handles an index past the end.
    const int index = DataContral::GetCurrentWorldData().CurrentSkinIndex;
    SkinMat = ConfigEntry(skins, static_cast<size_t>(std::max(index, 0)), "Skins");
    for (auto& tentacle : Tentacles) {
        if (tentacle && tentacle->MeshRenderer != nullptr)
            tentacle->MeshRenderer->SetMaterial(SkinMat);
    }
    for (engine::MeshRenderer* r : HeadMeshes)
        r->SetMaterial(SkinMat);
    OnSkinSelected();
}

// Takes a tentacle from the pool, lists it and dresses it in the current thickness and skin. It is
// in Tentacles before Init has run, so callers must call Init on the result; null means nothing
// was added.
BaseTentacle* MonsterBody::Creat() {
    engine::Component& avatar = GetAvatar();
    Transform* spawned = GameServices::Pool().GetResources(kTentacle, &avatar.GetTransform());
    if (spawned == nullptr)
        return nullptr;
    auto* tentacle = spawned->GetGameObject().GetComponent<BaseTentacle>();
    if (tentacle == nullptr) {
        engine::Log::Error(std::string(avatar.GetTypeName()) + ": the pooled '" + kTentacle +
                           "' has no BaseTentacle");
        return nullptr;
    }
    Tentacles.emplace_back(tentacle);
    tentacle->SetWide(GetWide(), true);
    if (tentacle->MeshRenderer != nullptr && !SkinMat.empty())
        tentacle->MeshRenderer->SetMaterial(SkinMat);
    return tentacle;
}

void MonsterBody::AddTentacle() {
    if (GetTentacleCount() >= static_cast<int>(Points.size()))
        return;  // no foot point left for it
    BaseTentacle* tentacle = Creat();
    if (tentacle == nullptr)
        return;
    // Creat has already appended the tentacle, so the new index is the count less one: with 12
    // before, it takes foot point 12. This relies on indices 0 to 11 being the ones in use.
    const int index = GetTentacleCount() - 1;
    tentacle->Init(Head, &GetAvatar().GetTransform(), index, Points[static_cast<size_t>(index)],
                   GetRandomInitPos());
}

// Searches by CurrentIndex because list order and foot order can differ: ReleaseTentacle appends
// its replacement at the end. Giving up the highest index keeps the rest contiguous from 0, which
// AddTentacle needs.
void MonsterBody::RemoveTentacle() {
    const int last = GetTentacleCount() - 1;
    for (size_t i = 0; i < Tentacles.size(); ++i) {
        BaseTentacle* tentacle = Tentacles[i].Get();
        if (tentacle != nullptr && tentacle->CurrentIndex == last) {
            // The raw pointer was taken beforehand, since the erase destroys the Ref it came from
            // and shifts the later entries.
            Tentacles.erase(Tentacles.begin() + static_cast<std::ptrdiff_t>(i));
            tentacle->TakeBack(false);
            return;
        }
    }
}

// Swaps one tentacle for a fresh one on the same index and foot point, so InitNum stays as it is
// and no refresh is needed.
void MonsterBody::ReleaseTentacle(BaseTentacle* tentacle, int index, FootPoint* point) {
    auto it = std::find(Tentacles.begin(), Tentacles.end(), engine::Ref<BaseTentacle>(tentacle));
    if (it != Tentacles.end())
        Tentacles.erase(it);
    if (BaseTentacle* fresh = Creat())
        fresh->Init(Head, &GetAvatar().GetTransform(), index, point, Vector3(0.0f));
}

Vector3 MonsterBody::GetRandomInitPos() {
    TentaclePosSign = -TentaclePosSign;
    const Vector3 p = GetAvatar().GetTransform().GetPosition();
    const int a = engine::Random::Range(-1, 1);
    const float r = engine::Random::Range(0.5f, 1.0f);
    return PlaceInitPos(p, static_cast<float>(a), r * static_cast<float>(TentaclePosSign));
}

Vector3 MonsterBody::PlaceInitPos(const Vector3& p, float dx, float dz) {
    return Vector3(p.x + dx, 0.0f, p.z + dz);
}

void MonsterBody::ResetNum() {
    for (int i = GetTentacleCount(); i > 0; --i)
        RemoveTentacle();
    // Set before the tentacles are made, because Creat reads the thickness from InitNum. A saved
    // count of 10 gives 12 tentacles, fewer if the foot points run out.
    InitNum = GetSavedNum();
    const int count = GetTentaclesFor(InitNum);
    for (int index = 0; index < count && index < static_cast<int>(Points.size()); ++index) {
        if (BaseTentacle* tentacle = Creat())
            tentacle->Init(Head, &GetAvatar().GetTransform(), index, Points[static_cast<size_t>(index)],
                           GetRandomInitPos());
    }
    OnNumRefresh(true);
}

void MonsterBody::AdjustNum(int num) {
    const int old = InitNum;
    const int next = old + num;
    // Stored before the hooks and Creat run, so both see the new count.
    InitNum = std::max(next, 0);
    if (next <= 0) {
        OnCountEmptied();
        return;
    }
    if (num != 0)
        OnCountChanging(num);
    // Counts above the cap change the number and the head, not the tentacles.
    if (num > 0) {
        // From 45 to 55 this is 50 - 45 = 5 new tentacles; from 60 to 70 it is 50 - 50 = 0.
        const int k = std::min(Const::MaxTentacleNum, InitNum) - std::min(Const::MaxTentacleNum, old);
        for (int i = 0; i < k; ++i)
            AddTentacle();
    }
    if (num < 0) {
        // The same difference reversed: from 55 to 45 it retracts 50 - 45 = 5, though the count
        // fell by 10.
        const int k = std::min(Const::MaxTentacleNum, old) - std::min(Const::MaxTentacleNum, InitNum);
        for (int i = 0; i < k; ++i)
            RemoveTentacle();
    }
    OnNumRefresh(false);
}

void MonsterBody::OnNumRefresh(bool isInit) {
    RefreshWide();
    RefreshHeadH(isInit);
    RefreshModel();
    OnBodyRefreshed(isInit);
    if (TipNum != nullptr)
        TipNum->SetText(std::to_string(GetTipNumber()));
    if (HeadModel != nullptr) {
        Vector3 p = HeadModel->GetLocalPosition();
        // A count of 25 lifts the model by 0.5 and 50 or more by 1, in local units on top of the
        // head's own height.
        p.y = engine::Clamp01(static_cast<float>(InitNum) / Const::MaxTentacleNum);
        HeadModel->SetLocalPosition(p);
    }
}

int MonsterBody::GetSavedNum() {
    return DataContral::Player ? DataContral::GetCurrentWorld().Num.GetLV() : 0;
}

int MonsterBody::GetTentaclesFor(int num) {
    return std::min(num, Const::MaxTentacleNum) + Const::DefaultTentacleNum;
}

float MonsterBody::GetWide() const {
    return static_cast<float>(engine::Clamp(InitNum, 0, Const::MaxTentacleNum)) / Const::MaxTentacleNum;
}

// Height runs up to a count of 70 while thickness and tentacles stop at 50, so between the two the
// head alone still responds. A count of 35 lies halfway from MinH to MaxH.
float MonsterBody::GetHeadHeight() const {
    return Const::MinH + (Const::MaxH - Const::MinH) * engine::Clamp01(static_cast<float>(InitNum) / 70.0f);
}

void MonsterBody::RefreshWide() {
    const float wide = GetWide();
    for (auto& tentacle : Tentacles) {
        if (tentacle)
            tentacle->SetWide(wide, false);
    }
}

// The initial call places the head directly. Later calls go past the target for 0.2 seconds and
// settle on it in another 0.2; a loss that leaves h at or above OldH still takes the HAdd branch.
void MonsterBody::RefreshHeadH(bool isInit) {
    if (Head == nullptr)
        return;
    const float h = GetHeadHeight();
    if (isInit) {
        Head->SetLocalPosition(Vector3(0.0f, h, 0.0f));
        OldH = h;
        return;
    }
    // OldH stays the initial height: the bounce's direction compares with the level start.
    engine::CompleteTweens(*Head);
    const float bounce = h >= OldH ? h + Const::HAdd : h - Const::HLess;
    // The callback runs after this method has returned, so it holds a Ref and tests it in case the
    // head is gone.
    engine::Ref<Transform> head(Head);
    engine::DOLocalMoveY(*Head, bounce, 0.2f).OnComplete([head, h] {
        if (!head)
            return;
        engine::CompleteTweens(*head);
        engine::DOLocalMoveY(*head, h, 0.2f);
    });
}

// With levels {0, 10, 30}, a count of 40 passes three entries and asks for model 2, but rank 0
// limits it to 1. A count below the first entry would give -1, which becomes 0. The scan stops at
// the first larger entry, so the list must ascend.
int MonsterBody::GetHeadModelIndex(int num, int rank) {
    const auto& lvs = DataContral::Config.EvolutionaryLVs;
    int a = 0;
    while (a < static_cast<int>(lvs.size()) && lvs[static_cast<size_t>(a)] <= num)
        ++a;
    return std::max(0, std::min(a - 1, rank + 1));
}

void MonsterBody::RefreshModel() {
    if (HeadModel == nullptr || HeadModel->GetChildCount() == 0)
        return;
    const int rank = DataContral::Player ? DataContral::GetCurrentWorld().Num.GetRank() : 0;
    int i = GetHeadModelIndex(InitNum, rank);
    if (i >= HeadModel->GetChildCount()) {
        engine::Log::Error(std::string(GetAvatar().GetTypeName()) + ": no head model " + std::to_string(i) +
                           "; showing the last");
        i = HeadModel->GetChildCount() - 1;
    }
    // CurrentHeadIndex starts at -1, so the first refresh also counts as a change and plays the
    // effect.
    if (i != CurrentHeadIndex) {
        CurrentHeadIndex = i;
        if (Transform* effect = GameServices::Pool().GetResources("Upgrade", Head))
            effect->SetPosition(Head->GetPosition());
    }
    ToolManager::SetAllChildActiveState(*HeadModel, false, {i});
    // Runs on every refresh, not just on a change of model, since it depends on the count itself.
    if (auto* adjust = HeadModel->GetChild(i)->GetGameObject().GetComponent<AdjustModel>())
        adjust->RefreshModel(InitNum);
    if (Tip != nullptr && !DataContral::Config.TipHs.empty()) {
        Vector3 p = Tip->GetLocalPosition();
        p.y = ConfigEntry(DataContral::Config.TipHs, static_cast<size_t>(i), "TipHs");
        Tip->SetLocalPosition(p);
    }
}

}  // namespace game
