// MonsterBody: the body the runner avatar and the free-roam avatar share: the count, the stepping
// tentacles on their foot points, the thickness, the head's height and evolution model, the skin
// and the number over the head. The avatars fill in what they do differently through the hooks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/runner/TentacleOwner.h"

namespace engine {
class MeshRenderer;
class TextMesh;
class Transform;
}  // namespace engine

namespace game {

class BaseTentacle;
class FootPoint;

class MonsterBody : public TentacleOwner {
public:
    /// The count, never negative: min(InitNum, 50) + 2 tentacles.
    int InitNum = 0;
    engine::Transform* Head = nullptr;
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

    void SelectSkin();
    void ResetNum();
    void AddTentacle();
    /// Takes back the tentacle on the highest foot index.
    void RemoveTentacle();
    void ReleaseTentacle(BaseTentacle* tentacle, int index, FootPoint* point) override;
    /// Signed change of the count: tentacles added or retracted (up to the cap of 50), then one
    /// refresh; a result of 0 or less is stored as 0 and only OnCountEmptied follows.
    void AdjustNum(int num);
    void OnNumRefresh(bool isInit);
    void RefreshWide();
    void RefreshHeadH(bool isInit);
    void RefreshModel();
    engine::Vector3 GetRandomInitPos();

    /// The pooled effect a tentacle is spawned from.
    static constexpr const char* kTentacle = "Tentacl_UV";
    /// The count ResetNum starts from: the current world's upgrade level, 0 with no saved game.
    static int GetSavedNum();
    /// The tentacles a body of count num has: min(num, 50) + 2.
    static int GetTentaclesFor(int num);

    /// clamp(InitNum, 0, 50) / 50.
    float GetWide() const;
    /// MinH + (MaxH - MinH) * clamp(InitNum / 70, 0, 1).
    float GetHeadHeight() const;
    /// min(a - 1, rank + 1) with a the leading EvolutionaryLVs entries <= num.
    static int GetHeadModelIndex(int num, int rank);
    int GetTentacleCount() const { return static_cast<int>(Tentacles.size()); }

protected:
    /// The avatar component this body belongs to (its transform carries the tentacles).
    virtual engine::Component& GetAvatar() = 0;

    /// Where a new tentacle starts, dx and dz off the body's position p.
    virtual engine::Vector3 PlaceInitPos(const engine::Vector3& p, float dx, float dz);
    /// The count changed by num (not 0) and stays above 0; runs before tentacles are added or removed.
    virtual void OnCountChanging(int /*num*/) {}
    /// The count fell to 0 or below (it is stored as 0); no refresh follows.
    virtual void OnCountEmptied() {}
    /// Inside OnNumRefresh, after the model and before the number over the head.
    virtual void OnBodyRefreshed(bool /*isInit*/) {}
    /// The number shown over the head.
    virtual int GetTipNumber() const { return InitNum; }
    /// The end of SelectSkin, once SkinMat is set and worn.
    virtual void OnSkinSelected() {}

    /// Looks up the head, model, tip, number and foot points under the avatar t and gathers the
    /// head renderers; false when any is missing or fewer than 52 foot points stand under "Points".
    bool FindBody(engine::Transform& t);

    // Content lists are trusted, but a short one must not read past its end.
    template <class T>
    static const T& ConfigEntry(const std::vector<T>& list, size_t i, const char* what) {
        if (i >= list.size()) {
            engine::Log::Error(std::string("Config.") + what + " has no entry " + std::to_string(i) +
                               "; using its last");
            return list.back();
        }
        return list[i];
    }

private:
    BaseTentacle* Creat();

    // Head renderers not yet sorted into HeadMeshes (the skin list decides which take the skin).
    std::vector<engine::MeshRenderer*> m_HeadRenderers;
};

}  // namespace game
