// Player: the runner avatar, a head carried by stepping tentacles. It owns the count, the
// tentacles and foot points, the head's height and evolution model, the thickness, the skin, the
// number over the head and the camera's target offset.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/runner/BasePlayer.h"
#include "game/runner/TentacleOwner.h"

namespace engine {
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class BaseTentacle;
class FootPoint;

class Player : public BasePlayer, public TentacleOwner {
    POLYPOD_COMPONENT(Player)
public:
    static inline engine::Ref<Player> Inst;

    /// The count, never negative: min(InitNum, 50) + 2 tentacles; the tip shows InitNum + 1.
    int InitNum = 0;
    engine::Transform* Head = nullptr;
    engine::Transform* HeadObj = nullptr;
    engine::Transform* HeadModel = nullptr;
    engine::Transform* Tip = nullptr;
    engine::TextMesh* TipNum = nullptr;
    std::vector<engine::MeshRenderer*> HeadMeshes;
    std::vector<FootPoint*> Points;
    /// Live tentacles in creation order.
    std::vector<engine::Ref<BaseTentacle>> Tentacles;
    std::string SkinMat;
    int TentaclePosSign = 1;
    float OldH = 0.0f;
    int CurrentHeadIndex = -1;
    engine::Vector3 CamOffset{0.0f};
    engine::Tween iChangeH;
    bool IsInit = false;
    bool IsWin = false;
    float Multiple = 1.0f;
    engine::Ref<engine::Transform> TargetTra;
    float CamScale = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Init() override;
    engine::Vector3 GetPlayerTop() override;

    void SelectSkin();
    void AddTentacle();
    void RemoveTentacle(bool hasDeadTentacles);
    void ReleaseTentacle(BaseTentacle* tentacle, int index, FootPoint* point) override;
    /// The ground point under pos (layer 12, from 10 above, 20 down), or pos without ground.
    /// It reads no avatar state, so bodies in scenes without an avatar can use it too.
    static engine::Vector3 GetPlanePos(const engine::Vector3& pos);
    void RefreshOffset(bool isInit);
    void GetHeadH();
    void OnNumRefresh(bool isInit);
    void ResetNum();
    /// Signed change of the count: tentacles added or retracted, then one refresh; a count that
    /// reaches 0 or less fails the level instead.
    void AdjustNum(int num);
    void RefreshHeadH(bool isInit);
    engine::Vector3 GetRandomInitPos();

    // The level's ending.
    /// The finish line: input off, glide to the centre line and 10 on, side view, attack control.
    void End();
    void Fail();
    void Finish();
    void SetMultiple(float m) { Multiple = m; }
    /// Knocked back 5 units away from pos (horizontally), landing inside the lateral bound.
    void Hit(const engine::Vector3& pos);

    /// clamp(InitNum, 0, 50) / 50.
    float GetWide() const;
    /// MinH + (MaxH - MinH) * clamp(InitNum / 70, 0, 1).
    float GetHeadHeight() const;
    /// up * CamHs[n / 10] + back * (n * 0.5 / 10), n tentacle objects.
    static engine::Vector3 GetCamOffsetFor(int tentacles);
    /// min(a - 1, rank + 1) with a the leading EvolutionaryLVs entries <= num.
    static int GetHeadModelIndex(int num, int rank);
    int GetTentacleCount() const { return static_cast<int>(Tentacles.size()); }

private:
    BaseTentacle* Creat();
    void RefreshModel();
    void RefreshWide();
    void ChangeOffset(const engine::Vector3& h, float time, std::function<void()> action);
    void TweenHeadTo(float height, std::function<void()> then);

    bool m_FailPending = false;
    // Head renderers not yet sorted into HeadMeshes.
    std::vector<engine::MeshRenderer*> m_HeadRenderers;
};

}  // namespace game
