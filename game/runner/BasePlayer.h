// BasePlayer: the runner avatar's movement along the track (world Z) and sideways (world X):
// acceleration toward a target speed, a lateral target kept inside a bound, and a heading that
// turns toward the direction of travel.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/runner/PlayerSpeedPreset.h"

namespace game {

class BasePlayer : public engine::Behaviour {
public:
    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("m_PlayerSpeed", m_PlayerSpeed);
        v("m_CustomPlayerSpeed", m_CustomPlayerSpeed);
        v("m_AccelerationSpeed", m_AccelerationSpeed);
        v("m_DecelerationSpeed", m_DecelerationSpeed);
        v("m_HorizontalSpeedFactor", m_HorizontalSpeedFactor);
        v("m_AutoMoveForward", m_AutoMoveForward);
    }

    /// Clears the stop flag.
    virtual void Init();
    /// One movement step of the frame's delta time; nothing while stopped.
    virtual void Move();
    /// The avatar's position raised by 2.
    virtual engine::Vector3 GetPlayerTop();
    virtual void ResetPlayer();

    /// Caches the transform and its start position and sets the speeds from rest.
    void Initialize();
    /// Const::PlayerMoveSpeed times (the speed upgrade's value + 1).
    float GetDefaultSpeed() const;
    /// From rest toward the current default speed (after a speed purchase).
    void ResetSpeed();
    /// Moves the lateral target by 4 units per unit of drag, inside the bound.
    void SetDeltaPosition(float normalizedDeltaPosition);
    void CancelMovement() { m_HasInput = false; }
    void SetMaxXPosition(float levelWidth) { m_MaxXPosition = levelWidth; }
    void Stop();
    void Recovery() { IsStop = false; }

    bool GetHasInput() const { return m_HasInput; }
    float GetSpeed() const { return m_Speed; }
    float GetTargetSpeed() const { return m_TargetSpeed; }
    float GetTargetPosition() const { return m_TargetPosition; }
    float GetXPos() const { return m_XPos; }
    float GetZPos() const { return m_ZPos; }
    /// Track coordinates written from outside the movement step (the knock-back glide).
    void SetXPos(float x) { m_XPos = x; }
    void SetZPos(float z) { m_ZPos = z; }
    void SetTargetPosition(float x) { m_TargetPosition = x; }
    bool GetAutoMoveForward() const { return m_AutoMoveForward; }
    void SetAutoMoveForward(bool on) { m_AutoMoveForward = on; }

    /// Lateral bound: the target stays in [-m_MaxXPosition, m_MaxXPosition]; 0 until set.
    float m_MaxXPosition = 0.0f;
    bool m_ReportedNoWidth = false;
    bool IsStop = false;

protected:
    PlayerSpeedPreset m_PlayerSpeed = PlayerSpeedPreset::Medium;
    float m_CustomPlayerSpeed = 10.0f;
    float m_AccelerationSpeed = 10.0f;
    float m_DecelerationSpeed = 20.0f;
    float m_HorizontalSpeedFactor = 0.5f;
    bool m_AutoMoveForward = true;

    engine::Transform* m_Transform = nullptr;
    engine::Vector3 m_StartPosition{0.0f};
    engine::Vector3 m_LastPosition{0.0f};
    bool m_HasInput = false;
    float m_XPos = 0.0f;
    float m_ZPos = 0.0f;
    float m_TargetPosition = 0.0f;
    float m_Speed = 0.0f;
    float m_TargetSpeed = 0.0f;

private:
    void Accelerate(float deltaTime, float targetSpeed);
    void Decelerate(float deltaTime, float targetSpeed);
};

}  // namespace game
