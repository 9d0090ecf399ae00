// BaseTentacle: a pooled stepping tentacle. Every frame its bone chain is laid along a Bezier
// curve from the head, arching up, down onto a point planted on the ground; when its foot point
// has moved too far from that point it lets go, the owner plants a fresh one, and it shrinks back
// into the head and returns to the pool.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/BezierCurve.h"
#include "engine/tween/Tween.h"
#include "game/runner/TentacleChain.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace game {

class FootPoint;

class BaseTentacle : public engine::Behaviour {
    POLYPOD_COMPONENT(BaseTentacle)
public:
    /// The five shaping points (children of "Points").
    std::vector<engine::Transform*> Points;
    /// The driven bones, head to tip (children 1.. of "Bones").
    std::vector<engine::Transform*> Bones;
    engine::Ref<engine::Transform> CurrentHead;
    engine::Ref<FootPoint> EndPoint;
    /// The planted point, world space.
    engine::Vector3 CurrentPoint{0.0f};
    int CurrentIndex = 0;
    engine::SkinnedMeshRenderer* MeshRenderer = nullptr;
    std::string InitMat;
    /// Extension along the curve: 0 inside the head, 1 reaching the planted point.
    float Scale = 0.0f;
    bool IsConnect = false;
    engine::BezierCurve bezier{5};
    float OldWide = 0.0f;
    engine::Ref<engine::Transform> Parent;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Plants on InitPos (under the foot point when it is zero) and grows out of the head.
    void Init(engine::Transform* head, engine::Transform* parent, int index, FootPoint* endPoint,
              engine::Vector3 InitPos);
    /// Lets go (asking the owner for a replacement when needRefresh), shrinks, returns to the pool.
    virtual int TakeBack(bool needRefresh);
    /// Thickness from the owner's width value (0..1): at once on creation, else with a bounce.
    void SetWide(float value, bool isCreat);

    /// MinWide + clamp(value, 0, 1) * (MaxWide - MinWide).
    static float GetWideScale(float value);

private:
    void UpdatePos();
    static engine::Vector3 GetV3(const engine::Vector3& start, const engine::Vector3& end, float xz, float y);
    void ScaleLeg(float to, std::vector<float> rest);

    engine::Tween m_ScaleTween;
    TentacleChain m_Chain;
};

}  // namespace game
