/*
 * Drives a runner forward along z at a ramped speed while steering x towards a dragged target, and
 * turns it to face its travel. SetDeltaPosition gathers the drag into m_TargetPosition; Move,
 * which works in frame time, turns that into m_XPos and m_ZPos and writes them to the transform.
 * Those stored values are authoritative: Move takes only the height from the transform. Initialize
 * has to run before ResetPlayer, which returns to the start position it records.
 */
#include "game/runner/BasePlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"

namespace game {

void BasePlayer::Init() {
    IsStop = false;
}

void BasePlayer::Move() {
    if (IsStop)
        return;
    engine::Transform& t = m_Transform != nullptr ? *m_Transform : GetTransform();
    const float dt = engine::Time::GetDeltaTime();
    if (m_AutoMoveForward || m_HasInput) {
        if (m_Speed > m_TargetSpeed)
            Decelerate(dt, m_TargetSpeed);
        else if (m_Speed < m_TargetSpeed)
            Accelerate(dt, m_TargetSpeed);
    } else {
        m_Speed = std::max(m_Speed - m_DecelerationSpeed * dt, 0.0f);
    }
    const float d = m_Speed * dt;
    m_ZPos += d;
    if (m_HasInput) {
        // The sideways step is tied to the forward distance, so a standing runner does not steer.
        // h is both the blend fraction and the cap: with h = 0.05, a gap of 2 gives 0.1 and is cut
        // to 0.05, while a gap of 0.5 gives 0.025 and passes.
        const float h = d * m_HorizontalSpeedFactor;
        const float w = (m_XPos + (m_TargetPosition - m_XPos) * engine::Clamp(h, 0.0f, 1.0f)) - m_XPos;
        m_XPos += engine::Clamp(w, -h, h);
    }
    t.SetPosition(engine::Vector3(m_XPos, t.GetPosition().y, m_ZPos));

    const engine::Vector3 p = t.GetPosition();
    const engine::Vector3 moved = p - m_LastPosition;
    // Below about 0.00001 units of travel there is no usable direction to turn to.
    if (engine::Dot(moved, moved) >= 9.9999994e-11f) {
        const engine::Vector3 u = engine::SafeNormalize(moved);
        const engine::Vector3 f = t.GetForward();
        // The turn closes a fraction d of the gap, so a faster runner turns sooner.
        const engine::Vector3 heading = f + (u - f) * engine::Clamp(d, 0.0f, 1.0f);
        // Travel straight against the heading would cancel it out; keep the old one then.
        if (engine::Dot(heading, heading) > 1e-10f)
            t.SetForward(heading);
    }
    m_LastPosition = p;
}

engine::Vector3 BasePlayer::GetPlayerTop() {
    return GetTransform().GetPosition() + engine::Vec3::Up() * 2.0f;
}

void BasePlayer::ResetPlayer() {
    engine::Transform& t = m_Transform != nullptr ? *m_Transform : GetTransform();
    t.SetPosition(m_StartPosition);
    m_TargetPosition = 0.0f;
    m_XPos = 0.0f;
    m_ZPos = m_StartPosition.z;
    // Moved along with the position, or the next Move would take the jump back to the start for
    // travel and turn towards it.
    m_LastPosition = t.GetPosition();
    m_HasInput = false;
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
}

void BasePlayer::Initialize() {
    m_Transform = &GetTransform();
    m_StartPosition = m_Transform->GetPosition();
    m_ReportedNoWidth = false;
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
}

float BasePlayer::GetDefaultSpeed() const {
    float upgrade = 0.0f;
    // Without player data the upgrade stays 0, which gives the base speed; an upgrade of 0.2 gives
    // 1.2 times that.
    if (DataContral::Player)
        upgrade = DataContral::GetCurrentWorld().Speed.GetValue();
    return Const::PlayerMoveSpeed * (upgrade + 1.0f);
}

void BasePlayer::ResetSpeed() {
    m_Speed = 0.0f;
    m_TargetSpeed = GetDefaultSpeed();
}

void BasePlayer::SetDeltaPosition(float normalizedDeltaPosition) {
    // Said once a level: a map without its width would otherwise log it every frame of the drag.
    if (m_MaxXPosition == 0.0f && !m_ReportedNoWidth) {
        m_ReportedNoWidth = true;
        engine::Log::Error(
            "Player cannot move because SetMaxXPosition has never been called or Level Width is 0. If you "
            "are in the LevelEditor scene, ensure a level has been loaded in the LevelEditor Window!");
    }
    // With a limit of 3 and the target at 2.5, a drag of 0.25 asks for 3.5 and stops at 3.
    m_TargetPosition =
        engine::Clamp(m_TargetPosition + 4.0f * normalizedDeltaPosition, -m_MaxXPosition, m_MaxXPosition);
    m_HasInput = true;
}

void BasePlayer::Stop() {
    // Halts Move at once without braking. m_Speed is kept, so clearing IsStop alone resumes at the
    // old speed.
    IsStop = true;
    m_TargetPosition = 0.0f;
}

void BasePlayer::Accelerate(float deltaTime, float targetSpeed) {
    // The min prevents overshoot: a step from 3.9 to 4.1 with a target of 4 ends at 4.
    m_Speed = std::min(m_Speed + m_AccelerationSpeed * deltaTime, targetSpeed);
}

void BasePlayer::Decelerate(float deltaTime, float targetSpeed) {
    m_Speed = std::max(m_Speed - m_DecelerationSpeed * deltaTime, targetSpeed);
}

}  // namespace game
