/*
 * Imitates a start that finishes later: Initialize notes the frame and Tick calls the listener on
 * a following one, while level notifications only reach the log.
 */
#include "game/platform/DesktopPublisherSdk.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void DesktopPublisherSdk::AddReadyListener(std::function<void()> listener) {
    m_ReadyListener = std::move(listener);
}

void DesktopPublisherSdk::Initialize() {
    // A repeated call keeps the first frame, so readiness is not pushed back.
    if (m_InitFrame < 0)
        m_InitFrame = engine::Time::GetFrameCount();
}

void DesktopPublisherSdk::Tick() {
    if (m_Ready || m_InitFrame < 0 || engine::Time::GetFrameCount() <= m_InitFrame)
        return;
    // Set before the call, so a Tick made from inside the listener returns at once.
    m_Ready = true;
    if (m_ReadyListener)
        m_ReadyListener();
}

void DesktopPublisherSdk::NotifyLevelStarted(int64_t level) {
    engine::Log::Info("Publisher:LevelStarted:" + std::to_string(level));
}

void DesktopPublisherSdk::NotifyLevelCompleted(int64_t level) {
    engine::Log::Info("Publisher:LevelCompleted:" + std::to_string(level));
}

void DesktopPublisherSdk::NotifyLevelFailed(int64_t level) {
    engine::Log::Info("Publisher:LevelFailed:" + std::to_string(level));
}

}  // namespace game
